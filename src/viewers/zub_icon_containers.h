#pragma once

// Icons of grid and tree rows: containers that load each named icon once
// (a file name, or a picture of the image module), the row-icon order of
// the parts-list views, and the configured assembly and part icons.

#include "ui/zub_pictures_image_list.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TZubConfig;

class TIconContainer
{
public:
    TIconContainer() = default;
    virtual ~TIconContainer() = default;
    TIconContainer(const TIconContainer &) = delete;
    TIconContainer &operator=(const TIconContainer &) = delete;

    // The n-th name belongs to the n-th icon.
    QStringList Names;
    int Widest = 0;

    virtual void RemoveFileIcons() = 0;
    virtual void Clear();
    // Exact comparison; -1 when absent.
    int IndexOfName(const QString &name) const { return int(Names.indexOf(name)); }
};

// Pictures for owner-drawn cells.
class TIconContainerPictureList : public TIconContainer
{
public:
    int AddPng(const QString &name, const QImage &png);
    int AddNamed(const QString &name);
    int AddFile(const QString &name);
    // The index of the name, loading it on first use (the given PNG, else a
    // file of that name, else the image module's picture); -1 when there is
    // none, and then nothing is remembered.
    int IconIndex(const QString &name, const QImage *png = nullptr);
    void AddIcons(const QStringList &names);
    // Null when out of range.
    const QImage *GetPicture(int index) const;
    // The picture of the name (loaded on first use); an unknown name leaves
    // picture as it is.
    void AssignPicture(const QString &name, QImage &picture);
    int Count() const { return int(m_pictures.size()); }
    void Clear() override;
    void RemoveFileIcons() override;

private:
    int Append(const QImage &picture);
    std::vector<QImage> m_pictures;
};

// An image list of 16 x 16 for controls that draw from one.
class TIconContainerImgList : public TIconContainer
{
public:
    TPngImageList ImageList{ 16, 16 };

    int AddNamed(const QString &name);
    int AddFile(const QString &name, bool transparent);
    virtual int IconIndex(const QString &name, bool transparent);
    // Takes the PNG; a name already present keeps its icon and index.
    int AddPng(const QString &name, std::unique_ptr<QImage> png);
    void AddIcons(const QStringList &names);
    virtual void Reset(int width, int height);
    void Clear() override;
    void RemoveFileIcons() override;
};

// --- row-icon order ---------------------------------------------------------------

// The kind of a row icon by its name ("IconBauteil" 0 ... "IconAddData" 9),
// exact comparison; 255 for any other name.
int IconKindByName(const QString &name);

inline constexpr int ikPlugin = 8;

class TQKIconOrder
{
public:
    int Position = -1;
    quint8 Kind = 0;
    int PluginIcon = -1;
    void SetKind(quint8 kind) { Kind = kind; }
    void SetPosition(int position) { Position = position; }
};

class TQKIconOrderList
{
public:
    int Count() const { return int(m_items.size()); }
    TQKIconOrder *GetItem(int index) const { return m_items.at(index).get(); }
    TQKIconOrder *Add();
    void Clear() { m_items.clear(); }
    int IndexOf(quint8 kind, int pluginIcon) const;
    bool Contains(quint8 kind, int pluginIcon) const { return IndexOf(kind, pluginIcon) != -1; }
    // Ascending by position; equal positions keep their order.
    void SortByPosition();

private:
    std::vector<std::unique_ptr<TQKIconOrder>> m_items;
};

// The number of the plug-in icon an alias names, counted across all plug-ins;
// -1 when there is none.
using TPluginIconLookup = std::function<int(const QString &alias)>;

// Fills the list from the sub-keys of VIEWER\IconOrder, sorted by position.
void LoadIconOrder(TZubConfig &config, TQKIconOrderList &list,
    const TPluginIconLookup &pluginIcon = TPluginIconLookup());

// --- default row icons ----------------------------------------------------------

// "ImgBaugruppe" and "ImgBauteil" from their built-in defaults, then from the
// configuration.
void LoadDefaultRowIcons(TZubConfig &config);
// The image-module picture ("ImgBaugruppe" or "ImgBauteil") from
// BROVAN\DefaultIcons\Baugruppe or ...\Bauteil: a picture name (IsStandard)
// or a file, its transparency from IsTransparent.
void LoadConfiguredRowIcon(const QString &name, TZubConfig &config);
