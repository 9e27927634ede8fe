#pragma once

// Where-used: in which assemblies of the catalogue structure a material, an
// assembly or a drawing is used, along every path from a root assembly down
// to it, and how many pieces one unit of each assembly contains.
//
// The structure is the parts-list table KATALOG: a row belongs to the
// assembly K_VARI/K_VER and names either a sub-assembly (K_SACH/K_SVER) or a
// material. A computation (TUsageTreeCalcObject) climbs from the searched
// object upward, one assembly at a time, storing every row it meets as an
// edge; it can stop between two assemblies and go on later, so that a
// window stays responsive on large catalogues. Once the climb is complete it
// builds, top-down from the root, a TUsageHierarchyObject in which every
// entry is one parts-list row on a path from the root to the searched
// object. TUsageTreeObject is the facade a window uses.
//
// Keys are number TAB version; the catalogue root is "0" with an empty
// version. The markers "_Top  " and "_End  " stand in for keys (marker TAB
// marker).

#include "relatedinfo/zub_string_hierarchy.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class TZubDbs;
class TZubRecord;

namespace UsageKeys
{
inline constexpr QStringView TopMarker = u"_Top  ";
inline constexpr QStringView EndMarker = u"_End  ";
inline constexpr QStringView RootNumber = u"0";
} // namespace UsageKeys

// number TAB version.
QString UsageKey(const QString &number, const QString &version);
// The two parts of a key (the version empty without TAB).
void SplitUsageKey(const QString &key, QString &number, QString &version);
// "0" with an empty version.
bool IsCatalogueRoot(const QString &number, const QString &version);

// The data of one hierarchy entry (one parts-list row).
class TUsageHierarchyObjectData : public TStringHierarchyData
{
public:
    static constexpr double NotComputed = -99;

    QString Id; // K_LFDNR
    QString Menge; // K_MENGE
    QString Mengeart; // K_MENGEART
    bool Recursive = false;
    bool IsEnd = false;
    bool IsTop = false;
    double Total = NotComputed; // cache of GetTotal
};

class TUsageHierarchyObject : public TStringHierarchyObject
{
public:
    double DefaultQuantity = 1;

    // Stores the row below the parent unless the parent already has an
    // entry with that row, whose index is returned then.
    int AddUsage(const QString &parentNr, const QString &parentVer, const QString &row,
        const QString &childNr, const QString &childVer, const QString &quantity,
        const QString &unit);
    // A row of the parent that holds the searched object itself.
    int AddEnd(const QString &number, const QString &version, const QString &row,
        const QString &quantity, const QString &unit);
    // The root of a path below the top marker.
    int AddTop(const QString &number, const QString &version);
    int FindUsage(const QString &parentKey, const QString &row) const;
    int FindTop(const QString &number, const QString &version) const;

    // Null for an entry without data.
    TUsageHierarchyObjectData *UsageData(int index) const;
    void GetUsage(int index, QString &parentNr, QString &parentVer, QString &row, QString &childNr,
        QString &childVer, QString &quantity, QString &unit, bool &recursive) const;
    QString GetParentNr(int index) const;
    QString GetParentVer(int index) const;
    QString GetChildNr(int index) const;
    QString GetChildVer(int index) const;
    QString GetRow(int index) const;

    void GetTopIndexes(QList<int> &indexes) const;
    // End and recursive entries, ascending.
    void GetEndIndexes(QList<int> &indexes) const;
    // The row's quantity: empty or not numeric the default quantity, a
    // number with "," or "." as decimal separator (0 when it does not parse).
    double GetQuantity(int index) const;
    void SetRecursive(int index, bool recursive);
    // How many searched objects one unit of the entry's child holds.
    double GetTotal(int index);
    // A new value forgets every computed total.
    void SetDefaultQuantity(double value);

private:
    double ComputeTotal(int index, std::vector<bool> &visiting);
};

// The kind of a node of the where-used tree.
enum TUsageItemType {
    utHierarchy = 0, // an assembly on a path
    utBaugruppeEndNode = 1, // the searched assembly
    utMaterial = 2, // the searched material
    utZeichnung = 3, // the searched drawing
    utRekursion = 4, // shown with the error picture
    utNone = 5, // nothing searched yet
};

// One node of the where-used tree view, made from a hierarchy entry.
class TUsageTreeItem
{
public:
    TUsageItemType ItemType = utHierarchy;
    QString ParentVari;
    QString ParentVer;
    QString ParentLfdnr;
    QString ChildVari;
    QString ChildVer;
    QString Menge;
    QString Mengeart;
    bool Recursive = false;
    int ImageIndex = -1;
    QString ItemText;
    bool ItemTextKnown = false;

    // Both child parts are the end marker.
    bool IsEnd() const;
    // Both parent parts are the top marker.
    bool IsTop() const;
    // Not an end, and a child key to open.
    bool IsNavigable() const;
};

// One row of a first-level table: the assembly that holds the searched
// object (a drawing's rows fill the assembly only).
struct TUsageFirstLevelRow {
    QString Vari;
    QString Ver;
    QString Lfdnr;
    QString Menge;
    QString Mengeart;
};
using TUsageFirstLevel = QList<TUsageFirstLevelRow>;

// The first level of a material: its KATALOG rows without head rows, with
// the display filter applied to KATALOG when asked and active.
void GetMaterialUsageRows(TZubDbs &database, const QString &number, const QString &version,
    bool useFilter, TUsageFirstLevel &rows);
// The first level of an assembly: the KATALOG rows naming it; its head row
// is copied into the record (when given) and left out. Nothing for the
// catalogue root. With the filter, rows it hides (also through their
// material) are left out.
void GetAssemblyUsageRows(TZubDbs &database, const QString &number, const QString &version,
    TZubRecord *head, bool useFilter, TUsageFirstLevel &rows);
// The first level of a drawing: the assemblies (I_TIFFNAME, I_VER) whose
// IMAGES rows show it.
void GetDrawingUsageRows(TZubDbs &database, const QString &number, const QString &version,
    bool useFilter, TUsageFirstLevel &rows);
// The material's own row of an assembly (K_LFDNR "00000"): its level and
// assembly; false without one.
bool GetMaterialLevel(TZubDbs &database, const QString &number, const QString &version,
    TZubRecord *row, QString &level, QString &assemblyNr, QString &assemblyVer);

// The edges met by one computation: parent key → (child key, row, quantity,
// unit), sorted by parent key, equal keys newest first. A row that holds the
// searched object itself has an empty child.
class TUsageTreeCalcHierarchyObject
{
public:
    struct TEdge {
        QString ParentKey;
        QString ChildNr;
        QString ChildVer;
        QString Row;
        QString Menge;
        QString Mengeart;
    };

    void Clear() { m_edges.clear(); }
    int Count() const { return int(m_edges.size()); }
    const TEdge &Edge(int index) const { return m_edges.at(size_t(index)); }
    void Add(TEdge edge);
    // The first edge of the parent key, -1 when none.
    int FindFirstEdge(const QString &parentKey) const;
    // The next edge of the same parent key, -1 past the last.
    int FindNextEdge(int index) const;

private:
    std::vector<TEdge> m_edges;
};

// One where-used computation, resumable between two assemblies.
class TUsageTreeCalcObject
{
public:
    // Asked before each queued assembly (except the first of a run, so
    // that every run makes progress): true stops the run there.
    std::function<bool()> OnInterrupt;
    // Raised before the hierarchy is rebuilt.
    std::function<void()> OnBuildStart;

    void Init(TUsageHierarchyObject *hierarchy, const TUsageFirstLevel &firstLevel,
        const QString &rootNr, const QString &rootVer, TZubDbs *database, bool useFilter);
    // True once the hierarchy is built; false when interrupted (queue, done
    // set and edges are kept for the next run).
    bool Run();
    void SetDatabase(TZubDbs *database) { m_database = database; }
    // The assemblies read so far.
    int ExpandedCount() const { return int(m_done.size()); }

private:
    bool IsInterrupted();
    bool IsStopKey(const QString &key) const;
    void ExpandKey(const QString &key);
    QStringList ReadFields();
    void BuildHierarchy();
    void WalkDown(
        const QString &number, const QString &version, QStringList &path, bool &recursion);

    TUsageHierarchyObject *m_hierarchy = nullptr;
    TZubDbs *m_database = nullptr;
    bool m_useFilter = false;
    bool m_interrupted = false;
    std::set<QString> m_stopKeys;
    std::set<QString> m_firstLevelParents;
    std::set<QString> m_done;
    std::set<QString> m_queue;
    TUsageTreeCalcHierarchyObject m_edges;
};

// The facade of the where-used window: the hierarchy and the running
// computation.
class TUsageTreeObject
{
public:
    TUsageTreeObject();
    ~TUsageTreeObject();
    TUsageTreeObject(const TUsageTreeObject &) = delete;
    TUsageTreeObject &operator=(const TUsageTreeObject &) = delete;

    bool UseFilter = false;
    std::function<bool()> OnInterrupt;
    std::function<void()> OnBuildStart;

    TUsageHierarchyObject &Hierarchy() { return m_hierarchy; }

    // Each starts a computation and returns once it finished or was
    // interrupted (IsCalculating tells which). Database errors pass.
    void CalcMaterialUsage(TZubDbs &database, const QString &number, const QString &version,
        const QString &rootNr, const QString &rootVer);
    void CalcAssemblyUsage(TZubDbs &database, const QString &number, const QString &version,
        const QString &rootNr, const QString &rootVer);
    void CalcDrawingUsage(TZubDbs &database, const QString &number, const QString &version,
        const QString &rootNr, const QString &rootVer);
    // Runs the computation on; frees it once it finished.
    void Continue(TZubDbs &database);
    bool IsCalculating() const { return bool(m_calc); }
    // Empties the hierarchy and drops a running computation.
    void Clear();

    void GetChildIndexes(const QString &number, const QString &version, QList<int> &indexes);
    void GetParentIndexes(const QString &number, const QString &version, QList<int> &indexes);
    double GetTotalQuantity(const QString &number, const QString &version, double defaultQuantity);

private:
    void Start(TZubDbs &database, const TUsageFirstLevel &firstLevel, const QString &rootNr,
        const QString &rootVer);

    TUsageHierarchyObject m_hierarchy;
    std::unique_ptr<TUsageTreeCalcObject> m_calc;
};
