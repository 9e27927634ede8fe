/*
 * Reads the catalogue tree out of STRUKT in both directions. Matching S_VKNOTEN and S_VVER finds
 * the entry that leads to a node, so the code can climb from the configured roots to the node they
 * share. Matching S_KNOTEN and S_VER lists what stands in a node, which is filtered, then sorted,
 * then turned into pages. The climbing and descending walks take their reads as functions and so
 * do not depend on the database themselves. No state is kept between calls. Icons come from the
 * display object first and from the table ICONS second.
 */
#include "app/zub_catalog_structure.h"

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_filter.h"
#include "model/zub_record.h"
#include "catalogue/zub_value_pictures.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_sort.h"
#include "plugins/zub_plugin_manager.h"

#include <QBuffer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

const QString kStrukt = u"STRUKT"_s;

// A missing record reads as an empty string, the same as an empty field, so callers test only for
// emptiness.
QString Value(const TZubRecords &records, int index, const QString &field)
{
    const TZubRecord *record = records.GetRecord(index);
    return record != nullptr ? record->ValueOrEmpty(field) : QString();
}

// The version counts too: node "0" with a non-empty version is an ordinary node, and the climb
// goes on through it.
bool IsTopNode(const TStructureNode &node)
{
    return node.Node == u"0"_s && node.Version.isEmpty();
}

} // namespace

// With the margin a stored 4.8 that arrives as 4.7999999999 still passes, while 4.7 does not.
bool SchematicsAvailable(double databaseVersion)
{
    // the versions are stored with one decimal: compare with a margin
    return databaseVersion >= SchematicsVersion - 1e-9;
}

std::vector<TStructureNode> ReadStructureRoots(TZubConfig &config)
{
    std::vector<TStructureNode> roots;
    const QString single = u"DATABASE\\Rootknoten\\Struktur\\Knoten"_s;
    // The existence of the key decides, not its content. When it exists with both values empty,
    // the result is no root at all and the lists below are not consulted.
    if (config.KeyExists(single)) {
        TStructureNode root { config.ReadString(single, QString()),
            config.ReadString(u"DATABASE\\Rootknoten\\Struktur\\Ver"_s, QString()) };
        if (!root.Node.isEmpty() || !root.Version.isEmpty())
            roots.push_back(root);
        return roots;
    }
    const QStringList nodes = config.ReadStrings(u"DATABASE\\Rootknoten\\Struktur\\KnotenList"_s);
    const QStringList versions = config.ReadStrings(u"DATABASE\\Rootknoten\\Struktur\\VerList"_s);
    // The node list sets the number of roots. With three nodes and two versions the third root
    // gets an empty version; surplus versions are ignored.
    for (qsizetype i = 0; i < nodes.size(); ++i)
        roots.push_back({ nodes.at(i), i < versions.size() ? versions.at(i) : QString() });
    return roots;
}

bool HasStructureRoots(TZubConfig &config)
{
    return !ReadStructureRoots(config).empty();
}

// Judges the kind alone. StructurePageEntries also looks at the database version, so an "E" entry
// accepted here may still give no page.
bool IsPageKind(const QString &kind)
{
    return kind == u"K"_s || kind == u"D"_s || kind == u"E"_s;
}

std::vector<TStructureNode> StructurePathOf(
    const TStructureNode &root, const TStructureParentLookup &lookup)
{
    std::vector<TStructureNode> path;
    TStructureNode node = root;
    // The path built so far doubles as the list of visited nodes, which is what ends the loop when
    // entries form a cycle. The node is added before its parent is looked up, so a root that no
    // entry leads to still gives a path of one node.
    while (!IsTopNode(node) && !(node.Node.isEmpty() && node.Version.isEmpty())
        && std::find(path.begin(), path.end(), node) == path.end()) {
        // Inserting at the front turns the climb into top-down order: starting at C with parents
        // B, A and then "0", the path becomes A, B, C. CommonStructureRoot relies on this order,
        // as it compares paths from their start.
        path.insert(path.begin(), node);
        TStructureNode parent;
        if (!lookup(node, parent))
            break;
        node = parent;
    }
    return path;
}

TStructureNode CommonStructureRoot(
    const std::vector<TStructureNode> &roots, const TStructureParentLookup &lookup)
{
    const TStructureNode top { u"0"_s, QString() };
    if (roots.empty())
        return top;
    std::vector<std::vector<TStructureNode>> paths;
    size_t shortest = SIZE_MAX;
    for (const TStructureNode &root : roots) {
        paths.push_back(StructurePathOf(root, lookup));
        // The shortest path bounds the comparison below, so no path is indexed past its end. A
        // root that is itself the top node has an empty path, which makes the bound 0 and the
        // result "0".
        shortest = std::min(shortest, paths.back().size());
    }
    TStructureNode common = top;
    // Paths A, B, C and A, B, D agree at positions 0 and 1 and differ at 2, so the result is B. A
    // single root agrees with itself throughout and is returned unchanged, unless its path is
    // empty.
    for (size_t position = 0; position < shortest; ++position) {
        const TStructureNode &candidate = paths.front()[position];
        const bool shared = std::all_of(paths.begin(), paths.end(),
            [&](const std::vector<TStructureNode> &path) { return path[position] == candidate; });
        if (!shared)
            break;
        common = candidate;
    }
    return common;
}

TStructureNode GetCommonStructureRoot(TZubDbsBase &database)
{
    const auto lookup = [&database](const TStructureNode &node, TStructureNode &parent) {
        TZubRecords entries;
        database.ReadRecordsByLists(
            entries, kStrukt, { node.Node, node.Version }, { u"S_VKNOTEN"_s, u"S_VVER"_s });
        // When several entries lead to the same node, the first record returned decides which
        // parent the climb follows.
        if (entries.Count() == 0)
            return false;
        parent = { Value(entries, 0, u"S_KNOTEN"_s), Value(entries, 0, u"S_VER"_s) };
        return true;
    };
    return CommonStructureRoot(ReadStructureRoots(database.GetConfig()), lookup);
}

bool StructureTextLeadingTo(
    TZubDbsBase &database, const TStructureNode &node, const QString &language, QString &text)
{
    // Cleared first so that no old text survives. An entry without a text number still returns
    // true with an empty text; only a missing entry returns false.
    text.clear();
    TZubRecords entries;
    database.ReadRecordsByLists(
        entries, kStrukt, { node.Node, node.Version }, { u"S_VKNOTEN"_s, u"S_VVER"_s });
    if (entries.Count() == 0)
        return false;
    const QString textNumber = Value(entries, 0, u"S_TEXT"_s);
    if (!textNumber.isEmpty()) {
        TZubMultiSprache texts;
        database.ReadMultiLangText(texts, u"STRUKT.S_TEXT"_s, nullptr, textNumber);
        text = texts.GetText(language);
    }
    return true;
}

void SortStructureEntries(TZubRecords &records, double databaseVersion)
{
    // With fewer than two records there is nothing to order, and the missing fields are then not
    // added either.
    if (records.Count() < 2)
        return;
    // the sort needs the fields in every record
    const QStringList fields = databaseVersion < StructureSeqNrVersion - 1e-9
        ? QStringList { u"S_LFDNR"_s }
        : QStringList { u"S_SEQNR"_s, u"S_LFDNR"_s };
    for (int i = 0; i < records.Count(); ++i) {
        TZubRecord *record = records.GetRecord(i);
        for (const QString &field : fields) {
            if (!record->HasField(field))
                record->SetValue(field, QString());
        }
    }
    // One field means a database below 4.6, two mean 4.6 or later; the sort kinds in the second
    // call are given one per field.
    if (fields.size() == 1)
        records.Sort(fields);
    else
        records.SortTyped(fields, { SortNatural, SortNatural });
}

std::vector<TStructurePageEntry> StructurePageEntries(const TZubRecords &records,
    double databaseVersion,
    const std::function<TZubMultiSprache(const TZubRecords &, int)> &caption)
{
    const bool schematics = SchematicsAvailable(databaseVersion);
    std::vector<TStructurePageEntry> pages;
    for (int i = 0; i < records.Count(); ++i) {
        const QString kind = Value(records, i, u"S_TYP"_s);
        // Skipped entries leave no gap, so a page's position may differ from its record's index.
        // The caption function is therefore given the record index i.
        if (kind != u"K"_s && kind != u"D"_s && !(kind == u"E"_s && schematics))
            continue;
        TStructurePageEntry entry;
        entry.Kind = kind;
        if (caption)
            entry.Caption = caption(records, i);
        entry.KLfdnr = schematics ? Value(records, i, u"S_KLFDNR"_s) : QString();
        entry.Icon = Value(records, i, u"S_ICON"_s);
        entry.KVari = Value(records, i, u"S_KVARI"_s);
        entry.KVer = Value(records, i, u"S_KVER"_s);
        pages.push_back(std::move(entry));
    }
    return pages;
}

std::vector<TStructurePageEntry> ReadStructureLevel(
    TZubDbsBase &database, TAPIPluginManager *plugins, const TStructureNode &node)
{
    TZubRecords records;
    // Both node and version must be "$$"; any other pair is read from STRUKT.
    const bool fromPlugins
        = node.Node == PluginStructureNode && node.Version == PluginStructureNode;
    if (fromPlugins) {
        if (plugins != nullptr)
            plugins->GetPluginStructureRows(records);
        // Plug-in rows do not pass through ReadStructureEntries, so filtering and sorting are
        // repeated here in the same order. Without plug-ins the records stay empty and no pages
        // result.
        if (TZubFilter *filter = database.GetFilter();
            filter != nullptr && database.IsFilterActive())
            filter->FilterRecords(kStrukt, records);
        SortStructureEntries(records, database.GetConfig().GetDatabaseVersion());
    } else {
        ReadStructureEntries(database, node, records);
    }
    const double version = database.GetConfig().GetDatabaseVersion();
    return StructurePageEntries(records, version, [&](const TZubRecords &rows, int index) {
        TZubMultiSprache text;
        const QString textNumber = Value(rows, index, u"S_TEXT"_s);
        // The text number of a plug-in row is resolved by the plug-ins, not looked up among the
        // database's texts.
        if (fromPlugins) {
            if (plugins != nullptr)
                plugins->GetPluginNodeText(textNumber, text);
        } else if (!textNumber.isEmpty()) {
            database.ReadMultiLangText(text, u"STRUKT.S_TEXT"_s, nullptr, textNumber);
        }
        return text;
    });
}

std::vector<TStructureNode> ChoosableStructureNodes(
    const TStructureNode &root, const TStructureEntries &entries, int limit)
{
    std::vector<TStructureNode> found;
    std::vector<TStructureNode> visited;
    // Held in a std::function so that the lambda can call itself by name. The limit is tested on
    // entry and again in the loop below, so a full result stops reading on every level; a limit of
    // 0 reads nothing.
    const std::function<void(const TStructureNode &)> walk = [&](const TStructureNode &node) {
        if (int(found.size()) >= limit
            || std::find(visited.begin(), visited.end(), node) != visited.end())
            return;
        // Marked before its entries are read, so that an entry leading back to this node ends the
        // descent instead of recursing without end.
        visited.push_back(node);
        TZubRecords rows;
        entries(node, rows);
        for (int i = 0; i < rows.Count() && int(found.size()) < limit; ++i) {
            const TStructureNode target { Value(rows, i, u"S_VKNOTEN"_s),
                Value(rows, i, u"S_VVER"_s) };
            if (target.Node.isEmpty() && target.Version.isEmpty())
                continue;
            // A "B" node is collected but not entered, so choosable nodes beneath it are not found
            // through it. Entries of other kinds, pages included, are only passed through.
            if (Value(rows, i, u"S_TYP"_s) == u"B"_s)
                found.push_back(target);
            else
                walk(target);
        }
    };
    walk(root);
    return found;
}

void ReadStructureEntries(TZubDbsBase &database, const TStructureNode &node, TZubRecords &entries)
{
    // Emptied first so that a caller may reuse its records without mixing the entries of two
    // nodes.
    entries.Clear();
    database.ReadRecordsByLists(
        entries, kStrukt, { node.Node, node.Version }, { u"S_KNOTEN"_s, u"S_VER"_s });
    if (TZubFilter *filter = database.GetFilter(); filter != nullptr && database.IsFilterActive())
        filter->FilterRecords(kStrukt, entries);
    SortStructureEntries(entries, database.GetConfig().GetDatabaseVersion());
}

QColor StructureIconBackground()
{
    // the grey of an application's work space
    return QColor(0xAB, 0xAB, 0xAB);
}

QImage LoadStructureIcon(TVisObject *vis, TZubDbsBase *database, const QString &name)
{
    if (name.isEmpty())
        return QImage();
    QImage icon;
    const bool several = name.contains(u',') || name.contains(u';');
    if (vis != nullptr && vis->IsReady()) {
        if (several) {
            QString names = name;
            // Both separators are accepted in a name, but the list is handed on with commas only.
            names.replace(u';', u',');
            TQKPngs row;
            vis->GetValuePngs(row, QString(), false, 32, names, QString());
            if (row.Count() > 0) {
                const QColor background = StructureIconBackground();
                // The conversion to ARGB32 comes before the pixel loop because that loop treats
                // each scan line as QRgb values and needs an alpha channel to write to.
                icon = CombinePngs(row, 0, background).convertToFormat(QImage::Format_ARGB32);
                const QRgb key = background.rgba();
                for (int y = 0; y < icon.height(); ++y) {
                    auto *line = reinterpret_cast<QRgb *>(icon.scanLine(y));
                    for (int x = 0; x < icon.width(); ++x) {
                        // Only an exact match with the opaque background is cleared. Blended edge
                        // pixels keep their colour, while a pixel of an icon that has exactly this
                        // grey turns transparent too.
                        if (line[x] == key)
                            line[x] = qRgba(0, 0, 0, 0);
                    }
                }
            }
        } else {
            TQKPng picture;
            if (vis->GetIconPng(picture, name, false, -1))
                icon = picture.Image;
        }
    }
    // A null image has width 0 and so falls through to the database. A list of names that gave no
    // picture does too, and is then looked up as one whole name.
    if (icon.width() >= 1 || database == nullptr)
        return icon;
    // the picture stored under the name; none when it cannot be read
    try {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadWrite);
        if (database->ReadBlobToStream(u"ICONS"_s, { u"I_ICON"_s }, buffer, u"I_DATA"_s, { name })
            && !data.isEmpty()) {
            QImage stored;
            // Data that is no readable image leaves the icon null.
            if (stored.loadFromData(data))
                icon = stored.convertToFormat(QImage::Format_ARGB32);
        }
    } catch (const std::exception &) {
        icon = QImage();
    }
    return icon;
}
