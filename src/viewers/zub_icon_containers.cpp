/*
 * Loads row icons by name, keeps them for reuse, and sets up which icons a row shows and in what
 * order. Both containers look a name up first and load it only when it is new; the new icon's
 * index is also the place where its name goes into Names, so the two sequences have to grow and
 * shrink together. The order list is filled from the configuration and then sorted by position.
 * The last functions give the image module its assembly and part pictures, built-in defaults first
 * and configured ones after.
 */
#include "viewers/zub_icon_containers.h"

#include "viewers/viewers_logging.h"
#include "viewers/zub_picture_loading.h"

#include "config/zub_config.h"
#include "ui/zub_pictures.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

bool IsExistingFile(const QString &name)
{
    return !name.isEmpty() && QFileInfo(name).isFile();
}

} // namespace

// Resets the shared bookkeeping only. Each derived Clear calls this and then empties its own
// pictures, so that no name is left pointing at a missing icon.
void TIconContainer::Clear()
{
    Names.clear();
    Widest = 0;
}

// --- pictures -----------------------------------------------------------------------

int TIconContainerPictureList::Append(const QImage &picture)
{
    // The deep copy detaches the stored picture from the caller's pixels, whatever happens to them
    // later.
    m_pictures.push_back(picture.copy());
    Widest = std::max(Widest, picture.width());
    return int(m_pictures.size()) - 1;
}

// Stores the picture without recording the name. IconIndex does that afterwards, so go through
// IconIndex to keep Names in step with the pictures.
int TIconContainerPictureList::AddPng(const QString &, const QImage &png)
{
    try {
        return Append(png);
    } catch (...) {
        return -1;
    }
}

int TIconContainerPictureList::AddNamed(const QString &name)
{
    try {
        if (!HasNamedPicture(name))
            return -1;
        QImage picture;
        GetNamedPicture(name, picture);
        // A picture that comes back null counts as not found, so no empty slot is taken up.
        return picture.isNull() ? -1 : Append(picture);
    } catch (...) {
        return -1;
    }
}

int TIconContainerPictureList::AddFile(const QString &name)
{
    QImage png;
    if (!LoadPictureFileAsPng(name, png))
        return -1;
    return AddPng(name, png);
}

int TIconContainerPictureList::IconIndex(const QString &name, const QImage *png)
{
    int index = IndexOfName(name);
    if (index >= 0)
        return index;
    // A given PNG wins over a file of the same name, and a file wins over a picture of the image
    // module.
    if (png)
        index = AddPng(name, *png);
    else if (IsExistingFile(name))
        index = AddFile(name);
    else if (HasNamedPicture(name))
        index = AddNamed(name);
    // With three icons present, a new one gets index 3 and its name is inserted at 3. After a
    // failure nothing is recorded, so the next call for the name tries to load it again.
    if (index >= 0)
        Names.insert(index, name);
    return index;
}

void TIconContainerPictureList::AddIcons(const QStringList &names)
{
    for (const QString &name : names)
        IconIndex(name);
}

// The pointer leads into the vector: adding, removing or clearing pictures can invalidate it, so
// use or copy the picture before the container changes.
const QImage *TIconContainerPictureList::GetPicture(int index) const
{
    if (index < 0 || index >= int(m_pictures.size()))
        return nullptr;
    return &m_pictures[size_t(index)];
}

void TIconContainerPictureList::AssignPicture(const QString &name, QImage &picture)
{
    // A failed lookup passes -1 to GetPicture, which answers null, and the caller's picture stays.
    if (const QImage *stored = GetPicture(IconIndex(name)))
        picture = *stored;
}

void TIconContainerPictureList::Clear()
{
    TIconContainer::Clear();
    m_pictures.clear();
}

// Walks from the end so that an erase doesn't shift entries still to be visited. Indexes handed
// out earlier may change: with a file icon at 0 and a named one at 1, the named one moves to 0.
// Whether an icon is a file icon is decided by the file existing now, not when it was loaded.
void TIconContainerPictureList::RemoveFileIcons()
{
    for (int i = int(m_pictures.size()) - 1; i >= 0; --i) {
        if (i < Names.size() && IsExistingFile(Names.at(i))) {
            m_pictures.erase(m_pictures.begin() + i);
            Names.removeAt(i);
        }
    }
}

// --- image list ---------------------------------------------------------------------

int TIconContainerImgList::AddNamed(const QString &name)
{
    try {
        if (!HasNamedPicture(name))
            return -1;
        QImage png;
        GetNamedPng(name, png);
        return ImageList.Add(png);
    } catch (...) {
        return -1;
    }
}

int TIconContainerImgList::AddFile(const QString &name, bool transparent)
{
    if (!IsExistingFile(name))
        return -1;
    QImage png;
    if (!LoadPictureFileAsPng(name, png))
        return -1;
    // Flattening is needed only when the caller wants no transparency and the picture has an alpha
    // channel; other pictures go in as loaded.
    if (!transparent && png.hasAlphaChannel()) {
        QImage flat;
        FlattenPng(png, flat);
        png = flat;
    }
    return ImageList.Add(png);
}

// The transparent flag counts only on first load. A name already present returns its icon as it
// was stored, even when the flag differs this time.
int TIconContainerImgList::IconIndex(const QString &name, bool transparent)
{
    int index = IndexOfName(name);
    if (index >= 0)
        return index;
    if (IsExistingFile(name))
        index = AddFile(name, transparent);
    else
        index = AddNamed(name);
    if (index >= 0) {
        Names.insert(index, name);
        // Widest follows the width of the list here, not that of the single picture as in the
        // picture container.
        Widest = ImageList.Width();
    }
    return index;
}

// The PNG is owned by this call and freed on return, also when the name is already present and the
// picture goes unused. Null gives -1.
int TIconContainerImgList::AddPng(const QString &name, std::unique_ptr<QImage> png)
{
    if (!png)
        return -1;
    const int present = IndexOfName(name);
    if (present >= 0)
        return present;
    const int index = ImageList.Add(*png);
    Names.insert(index, name);
    Widest = ImageList.Width();
    return index;
}

void TIconContainerImgList::AddIcons(const QStringList &names)
{
    for (const QString &name : names)
        IconIndex(name, true);
}

// Drops icons and names before the size changes, so indexes obtained earlier no longer hold.
void TIconContainerImgList::Reset(int width, int height)
{
    Clear();
    ImageList.SetSize(width, height);
}

void TIconContainerImgList::Clear()
{
    TIconContainer::Clear();
    ImageList.Clear();
}

void TIconContainerImgList::RemoveFileIcons()
{
    for (int i = ImageList.Count() - 1; i >= 0; --i) {
        if (i < Names.size() && IsExistingFile(Names.at(i))) {
            ImageList.Delete(i);
            Names.removeAt(i);
        }
    }
}

// --- row-icon order -----------------------------------------------------------------

int IconKindByName(const QString &name)
{
    // The place in this list is the kind, so the order must stay: "IconPlugin" stands at 8 and has
    // to match ikPlugin. 255 still fits the quint8 that LoadIconOrder casts to.
    static const QStringList names = { u"IconBauteil"_s, u"IconRelInfo"_s, u"IconBestell"_s,
        u"IconHistory"_s, u"IconUpdate"_s, u"IconDoku"_s, u"IconEDocu"_s, u"IconNotiz"_s,
        u"IconPlugin"_s, u"IconAddData"_s };
    const qsizetype index = names.indexOf(name);
    return index < 0 ? 255 : int(index);
}

// The list owns the entry. Entries live on the heap, so the pointer survives further additions and
// sorting, but not Clear.
TQKIconOrder *TQKIconOrderList::Add()
{
    m_items.push_back(std::make_unique<TQKIconOrder>());
    return m_items.back().get();
}

int TQKIconOrderList::IndexOf(quint8 kind, int pluginIcon) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->Kind == kind && m_items[i]->PluginIcon == pluginIcon)
            return int(i);
    }
    return -1;
}

void TQKIconOrderList::SortByPosition()
{
    std::stable_sort(m_items.begin(), m_items.end(),
        [](const auto &a, const auto &b) { return a->Position < b->Position; });
}

void LoadIconOrder(TZubConfig &config, TQKIconOrderList &list, const TPluginIconLookup &pluginIcon)
{
    list.Clear();
    const QString root = u"VIEWER\\IconOrder"_s;
    for (const QString &name : config.ReadSubKeys(root)) {
        const QString key = root + u'\\' + name;
        const QStringList children = config.ReadSubKeys(key);
        // A key without sub-keys stands for one icon whose kind comes from its name, so
        // "IconNotiz" gives kind 7. A key with sub-keys yields plug-in icons, one per child that
        // can be resolved, whatever the key is called.
        if (children.isEmpty()) {
            TQKIconOrder *entry = list.Add();
            entry->SetKind(quint8(IconKindByName(name)));
            // A missing position reads as -1 and sorts ahead of the positions from 0 up.
            entry->SetPosition(config.ReadAttributeInteger(key, u"IconPosition"_s, -1));
            continue;
        }
        for (const QString &child : children) {
            const QString childKey = key + u'\\' + child;
            QString alias;
            // Without a lookup function, an alias or a known icon number, the child is left out
            // and the others still load.
            if (!pluginIcon || !config.ReadAttribute(childKey, u"IconPluginAlias"_s, alias))
                continue;
            const int icon = pluginIcon(alias);
            if (icon < 0)
                continue;
            TQKIconOrder *entry = list.Add();
            entry->SetKind(ikPlugin);
            entry->PluginIcon = icon;
            entry->SetPosition(config.ReadAttributeInteger(childKey, u"IconPosition"_s, -1));
        }
    }
    list.SortByPosition();
}

// --- default row icons ----------------------------------------------------------

namespace
{

// The assembly or the part picture of the image module.
void SetRowIcon(const QString &name, const QImage &picture)
{
    if (name.compare(u"ImgBaugruppe"_s, Qt::CaseInsensitive) == 0)
        SetAssemblyPicture(picture);
    else
        SetPartPicture(picture);
}

} // namespace

void LoadDefaultRowIcons(TZubConfig &config)
{
    for (const auto &[name, fallback] : { std::pair(u"ImgBaugruppe"_s, u"ImgBaugruppeDefault"_s),
             std::pair(u"ImgBauteil"_s, u"ImgBauteilDefault"_s) }) {
        if (HasNamedPicture(fallback)) {
            QImage picture;
            GetNamedPicture(fallback, picture);
            SetRowIcon(name, picture);
        }
    }
    // Runs after the defaults, because a configured icon that fails to load leaves the picture set
    // above in place.
    LoadConfiguredRowIcon(u"ImgBaugruppe"_s, config);
    LoadConfiguredRowIcon(u"ImgBauteil"_s, config);
}

void LoadConfiguredRowIcon(const QString &name, TZubConfig &config)
{
    QString key;
    QString fallback;
    if (name.compare(u"ImgBaugruppe"_s, Qt::CaseInsensitive) == 0) {
        key = u"BROVAN\\DefaultIcons\\Baugruppe"_s;
        fallback = u"ImgBaugruppeDefault"_s;
    } else if (name.compare(u"ImgBauteil"_s, Qt::CaseInsensitive) == 0) {
        key = u"BROVAN\\DefaultIcons\\Bauteil"_s;
        fallback = u"ImgBauteilDefault"_s;
    } else {
        return;
    }
    try {
        // A missing IsStandard counts as true: the key's value is then taken as a picture name,
        // otherwise it is read as a file name.
        const bool standard = config.ReadAttributeBool(key, u"IsStandard"_s, true);
        const QString value = standard ? config.ReadString(key, QString())
                                       : config.ReadFileNameNoDefault(key);
        QImage picture;
        bool ok = false;
        if (!value.isEmpty())
            ok = LoadPictureFromFileOrNamed(value, picture);
        // An empty or unloadable value falls back to the built-in picture; if that is missing too,
        // the current row icon stays.
        if (!ok && HasNamedPicture(fallback)) {
            GetNamedPicture(fallback, picture);
            ok = !picture.isNull();
        }
        if (!ok)
            return;
        if (!config.ReadAttributeBool(key, u"IsTransparent"_s, true) && picture.hasAlphaChannel()) {
            QImage flat;
            FlattenPng(picture, flat);
            picture = flat;
        }
        SetRowIcon(name, picture);
    } catch (const std::exception &e) {
        qCDebug(lcViewers) << "row icon not loaded" << name << e.what();
    }
}
