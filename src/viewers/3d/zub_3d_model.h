#pragma once

// The model behind every 3D gear: a tree of groups (assemblies) and parts
// (shells, the surfaces inside a group) with names, identifiers, custom
// properties, visibility and a selection, loaded from a file by the model
// provider registered for the drawing's viewer kind. The gears bind the
// drawing's hotspot links to the groups of such a model.
//
// Of the model readers only the CGM one exists on this platform
// (zub_cgm_model.h); for XVL, JT and SMG files the running program registers
// no provider, and without one the facade shows that the viewer is not
// installed.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// One object of a model: a group or a part.
class I3DNode
{
public:
    virtual ~I3DNode() = default;

    virtual bool IsGroup() const = 0;
    virtual QString Name() const = 0;
    // The identifier of the object inside its model; with the name it tells
    // two uses of the same group apart.
    virtual QString Id() const = 0;
    // The custom property by section and key; empty when the object has none.
    virtual QString CustomProperty(const QString &section, const QString &key) const = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    // A group: the groups it is used in (several when it is used more than
    // once); a part: its group.
    virtual QList<I3DNode *> Parents() const = 0;
    // A group's groups, in order; a part has none.
    virtual QList<I3DNode *> Children() const = 0;
    // The opacity 0-255 of viewers that keep one per object (the 3D
    // composer); -1 for none.
    virtual int Alpha() const { return -1; }
    virtual void SetAlpha(int) { }
};

enum class T3DLoadState { Loading, Loaded, Failed };

// A loaded or loading model. The model belongs to the gear that opened it.
class I3DModel
{
public:
    virtual ~I3DModel() = default;

    // A model loads in the background; the gear waits for Loaded or Failed.
    virtual T3DLoadState LoadState() const = 0;
    // The reader's error number after a failed load.
    virtual int LoadError() const = 0;

    // The groups at the top of the model, in order.
    virtual QList<I3DNode *> RootGroups() const = 0;

    virtual void ClearSelection() = 0;
    // Adds the object to the selection; path is the selection path the
    // viewer shows for it (names separated by line feeds), or empty.
    virtual void Select(I3DNode *node, const QString &path) = 0;
    virtual QList<I3DNode *> Selection() const = 0;
    // The path of the last selected object, names separated by line feeds.
    virtual QString SelectionPath() const = 0;
    // Shows or hides every object.
    virtual void SetAllVisible(bool visible) = 0;
    // The version text of the reader behind the model ("7.1"); empty when
    // unknown.
    virtual QString ViewerVersion() const { return QString(); }
};

// Every object of the model, groups before their children, in order.
QList<I3DNode *> All3DNodes(const I3DModel &model);

// Opens a model file; null when the file cannot be opened at all.
using T3DModelProvider = std::function<std::unique_ptr<I3DModel>(const QString &fileName)>;

// The provider of a viewer kind (vkXvl, vkJt, vkCgm, vk3DVia of
// zub_viewer_kinds.h); an empty provider removes it.
void Register3DModelProvider(int viewerKind, T3DModelProvider provider);
bool Has3DModelProvider(int viewerKind);
// Null without a provider or when the provider cannot open the file.
std::unique_ptr<I3DModel> Open3DModel(int viewerKind, const QString &fileName);
