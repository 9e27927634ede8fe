#pragma once

// An in-memory model for the 3D gear tests: groups and parts built by hand,
// a load state the test sets, and the selection the gear makes.

#include "viewers/3d/zub_3d_model.h"

#include <QMap>

#include <memory>
#include <vector>

namespace zubtest
{

class TFakeNode : public I3DNode
{
public:
    TFakeNode(bool group, const QString &name, const QString &id = QString())
        : group(group)
        , name(name)
        , id(id)
    {
    }

    bool IsGroup() const override { return group; }
    QString Name() const override { return name; }
    QString Id() const override { return id; }
    QString CustomProperty(const QString &section, const QString &key) const override
    {
        return properties.value(section + u'/' + key);
    }
    bool Visible() const override { return visible; }
    void SetVisible(bool value) override { visible = value; }
    QList<I3DNode *> Parents() const override { return parents; }
    QList<I3DNode *> Children() const override { return children; }
    int Alpha() const override { return alpha; }
    void SetAlpha(int value) override { alpha = value; }

    bool group;
    int alpha = -1;
    QString name;
    QString id;
    QMap<QString, QString> properties;
    bool visible = true;
    QList<I3DNode *> parents;
    QList<I3DNode *> children;
};

class TFakeModel : public I3DModel
{
public:
    // A group or part below the parent (none: a root group).
    TFakeNode *Add(TFakeNode *parent, bool group, const QString &name)
    {
        nodes.push_back(std::make_unique<TFakeNode>(group, name, QString::number(nodes.size())));
        TFakeNode *node = nodes.back().get();
        if (parent) {
            node->parents.append(parent);
            if (group)
                parent->children.append(node);
        } else {
            roots.append(node);
        }
        return node;
    }

    T3DLoadState LoadState() const override { return state; }
    int LoadError() const override { return error; }
    QList<I3DNode *> RootGroups() const override { return roots; }
    void ClearSelection() override { selection.clear(); }
    void Select(I3DNode *node, const QString &path) override
    {
        selection.append(node);
        selectedPaths.append(path);
    }
    QList<I3DNode *> Selection() const override { return selection; }
    QString SelectionPath() const override { return selectionPath; }
    QString ViewerVersion() const override { return version; }
    void SetAllVisible(bool visible) override
    {
        for (const auto &node : nodes)
            node->visible = visible;
    }

    std::vector<std::unique_ptr<TFakeNode>> nodes;
    QList<I3DNode *> roots;
    T3DLoadState state = T3DLoadState::Loaded;
    int error = 0;
    QList<I3DNode *> selection;
    QStringList selectedPaths;
    QString selectionPath;
    QString version;
};

} // namespace zubtest
