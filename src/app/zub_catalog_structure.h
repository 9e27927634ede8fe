#pragma once

// The catalogue structure as the main window reads it (table STRUKT): the
// configured structure roots, the common root of several roots, and the
// entries of one structure node that become the window's pages.
//
// A structure node holds entries (rows with S_KNOTEN, S_VER); each entry
// leads to a node (S_VKNOTEN, S_VVER) and has a kind (S_TYP): "K" a
// catalogue of assemblies, "D" documentation, "E" schematics, "B" a node the
// main selection may choose; the other kinds are inner nodes.

#include "model/zub_multi_sprache.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <functional>
#include <vector>

class TAPIPluginManager;
class TVisObject;
class TZubConfig;
class TZubDbsBase;
class TZubRecords;

// A structure node and its version.
struct TStructureNode {
    QString Node;
    QString Version;
    bool operator==(const TStructureNode &other) const
    {
        return Node == other.Node && Version == other.Version;
    }
};

// The node and version that stand for the plug-ins' own structure.
inline constexpr QStringView PluginStructureNode = u"$$";

// From which database version the entries carry S_SEQNR, and from which
// schematics (and with them S_KLFDNR) exist.
inline constexpr double StructureSeqNrVersion = 4.6;
inline constexpr double SchematicsVersion = 4.8;
bool SchematicsAvailable(double databaseVersion);

// The configured roots: DATABASE\Rootknoten\Struktur\Knoten with ...\Ver when
// the key exists (one root, unless both values are empty), otherwise the
// parallel lists ...\KnotenList and ...\VerList, one root per line.
std::vector<TStructureNode> ReadStructureRoots(TZubConfig &config);
bool HasStructureRoots(TZubConfig &config);

// "K", "D" and "E".
bool IsPageKind(const QString &kind);

// The entry that leads to a node (S_VKNOTEN, S_VVER): false when none does;
// otherwise the node that entry stands in (S_KNOTEN, S_VER).
using TStructureParentLookup
    = std::function<bool(const TStructureNode &node, TStructureNode &parent)>;

// The path from the top down to the root: each step upwards follows the
// entry that leads to the node; it ends at the node "0" with an empty
// version (not part of the path), at an empty node and version, where no
// entry leads further, or where a node comes round again (a cycle).
std::vector<TStructureNode> StructurePathOf(
    const TStructureNode &root, const TStructureParentLookup &lookup);
// The last node all roots' paths share from their start; "0" with an empty
// version when they differ at once or there is no root.
TStructureNode CommonStructureRoot(
    const std::vector<TStructureNode> &roots, const TStructureParentLookup &lookup);
// The same for the configured roots, the entries read from STRUKT.
TStructureNode GetCommonStructureRoot(TZubDbsBase &database);
// The text (S_TEXT) in the language of the first STRUKT entry that leads to
// the node (S_VKNOTEN, S_VVER); false when there is no such entry.
bool StructureTextLeadingTo(
    TZubDbsBase &database, const TStructureNode &node, const QString &language, QString &text);

// One entry of a structure node that becomes a page.
struct TStructurePageEntry {
    QString Kind;
    TZubMultiSprache Caption;
    QString Icon;
    QString KVari;
    QString KVer;
    QString KLfdnr;
};

// Orders the entries of a node: below database version 4.6 by S_LFDNR as
// text, from it by S_SEQNR and then S_LFDNR in natural order.
void SortStructureEntries(TZubRecords &records, double databaseVersion);

// The entries that give pages, in the records' order: "K", "D", and "E" only
// while schematics exist; S_KLFDNR is read only from version 4.8. The
// caption of an entry comes from the function (the entry's record).
std::vector<TStructurePageEntry> StructurePageEntries(const TZubRecords &records,
    double databaseVersion,
    const std::function<TZubMultiSprache(const TZubRecords &, int)> &caption);

// The entries of the node as pages: read (the plug-ins' own structure for
// "$$"), display-filtered, ordered and chosen as above. Database errors
// raise.
std::vector<TStructurePageEntry> ReadStructureLevel(
    TZubDbsBase &database, TAPIPluginManager *plugins, const TStructureNode &node);

// The entries of a node (rows of STRUKT with S_KNOTEN, S_VER) in their order.
using TStructureEntries = std::function<void(const TStructureNode &node, TZubRecords &entries)>;
// The nodes of kind "B" below the root, depth first in entry order, at most
// limit of them; a node met twice is not followed again.
std::vector<TStructureNode> ChoosableStructureNodes(
    const TStructureNode &root, const TStructureEntries &entries, int limit);
// The entries of the node read from STRUKT and ordered for the database.
void ReadStructureEntries(TZubDbsBase &database, const TStructureNode &node, TZubRecords &entries);

// The colour a combined icon is drawn on (and that becomes transparent).
QColor StructureIconBackground();

// An entry's icon: several names (separated by "," or ";") drawn side by side
// 32 pixels high on the background colour, which is then made transparent;
// one name the display object's picture of it; when that gives nothing, the
// picture stored under the name in ICONS (I_DATA). Null when none is found.
QImage LoadStructureIcon(TVisObject *vis, TZubDbsBase *database, const QString &name);
