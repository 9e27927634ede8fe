/*
 * Finds the assemblies that use a material, an assembly or a drawing, and stores the paths from a
 * root assembly down to it. Database reads supply the first-level rows; TUsageTreeCalcObject
 * queues their assemblies, climbs through KATALOG and collects parent-to-child edges. Once its
 * queue is empty, it walks these edges down from the root and fills the TUsageHierarchyObject that
 * TUsageTreeObject owns. An interrupted run keeps queue and edges in the calculation object, so
 * Continue can resume it; until the build the hierarchy stays empty. Totals are computed on demand
 * from the stored quantities and cached in the entries.
 */
#include "relatedinfo/zub_usage_hierarchy.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_filter.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_record.h"
#include "ui/zub_wait_cursor.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace
{

QString Katalog()
{
    return ZubTable::KATALOG.toString();
}

QString MarkerKey(QStringView marker)
{
    // Number and version both hold the marker, the same form that AddTop and AddEnd produce
    // through AddUsage, so the marker's entries can be looked up like those of a real assembly.
    return UsageKey(marker.toString(), marker.toString());
}

TUsageFirstLevelRow FirstLevelRowOf(const TZubRecord &row)
{
    // The values fill TUsageFirstLevelRow by position, so their order must match its members.
    return { row.ValueOrEmpty(u"K_VARI"_s), row.ValueOrEmpty(u"K_VER"_s),
        row.ValueOrEmpty(u"K_LFDNR"_s), row.ValueOrEmpty(u"K_MENGE"_s),
        row.ValueOrEmpty(u"K_MENGEART"_s) };
}

bool FilterInForce(TZubDbs &database, bool useFilter)
{
    // The null test is part of the answer, so callers may use GetFilter() without a check of their
    // own once this returned true.
    return useFilter && database.GetFilter() != nullptr && database.IsFilterActive();
}

} // namespace

QString UsageKey(const QString &number, const QString &version)
{
    return number + u'\t' + version;
}

void SplitUsageKey(const QString &key, QString &number, QString &version)
{
    // The first TAB separates the parts: "4711" TAB "A" gives "4711" and "A", while "0" TAB gives
    // "0" and an empty version, which IsCatalogueRoot accepts.
    const qsizetype tab = key.indexOf(u'\t');
    number = tab < 0 ? key : key.left(tab);
    version = tab < 0 ? QString() : key.mid(tab + 1);
}

bool IsCatalogueRoot(const QString &number, const QString &version)
{
    return number == UsageKeys::RootNumber && version.isEmpty();
}

// --- TUsageHierarchyObject -------------------------------------------------------------

TUsageHierarchyObjectData *TUsageHierarchyObject::UsageData(int index) const
{
    // The cast relies on AddUsage, which attaches a TUsageHierarchyObjectData to the entries it
    // adds. Data of another type must not be set on this hierarchy.
    return static_cast<TUsageHierarchyObjectData *>(GetData(index));
}

int TUsageHierarchyObject::AddUsage(const QString &parentNr, const QString &parentVer,
    const QString &row, const QString &childNr, const QString &childVer, const QString &quantity,
    const QString &unit)
{
    const QString parentKey = UsageKey(parentNr, parentVer);
    // Parent and row number identify an entry; child and quantity are not compared. When WalkDown
    // passes the same assembly again over another path, its rows are found here and not stored
    // twice, and the quantity stored first stays.
    const int found = FindUsage(parentKey, row);
    if (found >= 0)
        return found;
    const int index = Add(parentKey, UsageKey(childNr, childVer));
    auto data = std::make_unique<TUsageHierarchyObjectData>();
    data->Id = row;
    data->Menge = quantity;
    data->Mengeart = unit;
    SetData(index, std::move(data));
    return index;
}

int TUsageHierarchyObject::AddEnd(const QString &number, const QString &version, const QString &row,
    const QString &quantity, const QString &unit)
{
    const QString end = UsageKeys::EndMarker.toString();
    const int index = AddUsage(number, version, row, end, end, quantity, unit);
    // The data exists here: AddUsage has either just attached it or found the entry by the row
    // number in its data.
    UsageData(index)->IsEnd = true;
    return index;
}

int TUsageHierarchyObject::AddTop(const QString &number, const QString &version)
{
    const QString top = UsageKeys::TopMarker.toString();
    const int index = AddUsage(top, top, QString(), number, version, QString(), QString());
    UsageData(index)->IsTop = true;
    return index;
}

int TUsageHierarchyObject::FindUsage(const QString &parentKey, const QString &row) const
{
    QList<int> indexes;
    GetChildIndexes(parentKey, indexes);
    for (const int index : std::as_const(indexes)) {
        const TUsageHierarchyObjectData *data = UsageData(index);
        if (data != nullptr && data->Id == row)
            return index;
    }
    return -1;
}

int TUsageHierarchyObject::FindTop(const QString &number, const QString &version) const
{
    QList<int> indexes;
    GetTopIndexes(indexes);
    // The comparison covers number and version together, so a top with the same number but another
    // version does not match.
    const QString childKey = UsageKey(number, version);
    for (const int index : std::as_const(indexes)) {
        QString parent, child;
        GetEntry(index, parent, child);
        if (child == childKey)
            return index;
    }
    return -1;
}

void TUsageHierarchyObject::GetUsage(int index, QString &parentNr, QString &parentVer, QString &row,
    QString &childNr, QString &childVer, QString &quantity, QString &unit, bool &recursive) const
{
    QString parentKey, childKey;
    GetEntry(index, parentKey, childKey);
    SplitUsageKey(parentKey, parentNr, parentVer);
    SplitUsageKey(childKey, childNr, childVer);
    // An entry without data still yields its keys; the other outputs are then set to empty or
    // false, so no value from an earlier call remains in them.
    const TUsageHierarchyObjectData *data = UsageData(index);
    row = data ? data->Id : QString();
    quantity = data ? data->Menge : QString();
    unit = data ? data->Mengeart : QString();
    recursive = data && data->Recursive;
}

QString TUsageHierarchyObject::GetParentNr(int index) const
{
    QString parentKey, childKey, number, version;
    GetEntry(index, parentKey, childKey);
    SplitUsageKey(parentKey, number, version);
    return number;
}

QString TUsageHierarchyObject::GetParentVer(int index) const
{
    QString parentKey, childKey, number, version;
    GetEntry(index, parentKey, childKey);
    SplitUsageKey(parentKey, number, version);
    return version;
}

QString TUsageHierarchyObject::GetChildNr(int index) const
{
    QString parentKey, childKey, number, version;
    GetEntry(index, parentKey, childKey);
    SplitUsageKey(childKey, number, version);
    return number;
}

QString TUsageHierarchyObject::GetChildVer(int index) const
{
    QString parentKey, childKey, number, version;
    GetEntry(index, parentKey, childKey);
    SplitUsageKey(childKey, number, version);
    return version;
}

QString TUsageHierarchyObject::GetRow(int index) const
{
    const TUsageHierarchyObjectData *data = UsageData(index);
    return data ? data->Id : QString();
}

void TUsageHierarchyObject::GetTopIndexes(QList<int> &indexes) const
{
    // Tops are stored as ordinary children of the top marker, so a normal child lookup lists them.
    GetChildIndexes(MarkerKey(UsageKeys::TopMarker), indexes);
}

void TUsageHierarchyObject::GetEndIndexes(QList<int> &indexes) const
{
    indexes.clear();
    for (int i = 0; i < Count(); ++i) {
        const TUsageHierarchyObjectData *data = UsageData(i);
        // A recursive entry names a real assembly as its child, yet its path ends there just as at
        // an end entry, so both kinds count.
        if (data != nullptr && (data->IsEnd || data->Recursive))
            indexes.append(i);
    }
}

double TUsageHierarchyObject::GetQuantity(int index) const
{
    const TUsageHierarchyObjectData *data = UsageData(index);
    const QString menge = data ? data->Menge.trimmed() : QString();
    if (menge.isEmpty())
        return DefaultQuantity;
    // This pass separates text from numbers. A value with any other character, such as "x", yields
    // the default quantity, while one made of permitted characters goes on to the parser, even if
    // it turns out not to be a number.
    for (const QChar c : menge) {
        if (!(c.isDigit() && c.unicode() < 128) && c != u'+' && c != u',' && c != u'-' && c != u'.')
            return DefaultQuantity;
    }
    QString number = menge;
    // The C locale expects a point, so "2,5" becomes "2.5" and yields 2.5. "1.000,5" becomes
    // "1.000.5", does not parse and yields 0, not the default.
    number.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    return ok ? value : 0;
}

void TUsageHierarchyObject::SetRecursive(int index, bool recursive)
{
    if (TUsageHierarchyObjectData *data = UsageData(index))
        data->Recursive = recursive;
}

double TUsageHierarchyObject::GetTotal(int index)
{
    // One flag per entry marks those on the current descent. The vector is sized once, so no
    // entries may be added while the total is computed.
    std::vector<bool> visiting(size_t(Count()), false);
    return ComputeTotal(index, visiting);
}

double TUsageHierarchyObject::ComputeTotal(int index, std::vector<bool> &visiting)
{
    TUsageHierarchyObjectData *data = UsageData(index);
    if (data == nullptr)
        return 0;
    // The cached total belongs to the entry, so an assembly shared by several branches is not
    // summed again from the same entry.
    if (data->Total != TUsageHierarchyObjectData::NotComputed)
        return data->Total;
    // A path ends here with the default quantity as its value; the caller multiplies it by this
    // entry's own row quantity.
    if (data->IsEnd || data->Recursive)
        return data->Total = DefaultQuantity;
    // an entry met again below itself ends its path like a recursive one
    if (visiting[size_t(index)])
        return DefaultQuantity;
    visiting[size_t(index)] = true;
    QString parentKey, childKey;
    GetEntry(index, parentKey, childKey);
    // The rows of this entry's child are the entries whose parent key equals its child key. With a
    // default of 1, if A holds B twice and B holds the searched object 3 times, the entry for B
    // totals 3 * 1 = 3 and the entry for A totals 2 * 3 = 6.
    QList<int> below;
    GetChildIndexes(childKey, below);
    double total = 0;
    for (const int child : std::as_const(below)) {
        const double quantity = GetQuantity(child);
        // A row with quantity 0 adds nothing, so the branch below it need not be computed.
        if (quantity != 0)
            total += quantity * ComputeTotal(child, visiting);
    }
    // The flag covers the current descent only. Left set, it would make a later visit over a
    // sibling branch look like a loop.
    visiting[size_t(index)] = false;
    return data->Total = total;
}

void TUsageHierarchyObject::SetDefaultQuantity(double value)
{
    if (value == DefaultQuantity)
        return;
    // Cached totals have the old default worked in at their path ends and at rows without a usable
    // quantity. They must be dropped together with the change, or GetTotal would return sums for
    // the old value.
    for (int i = 0; i < Count(); ++i) {
        if (TUsageHierarchyObjectData *data = UsageData(i))
            data->Total = TUsageHierarchyObjectData::NotComputed;
    }
    DefaultQuantity = value;
}

// --- TUsageTreeItem --------------------------------------------------------------------

bool TUsageTreeItem::IsEnd() const
{
    return ChildVari == UsageKeys::EndMarker && ChildVer == UsageKeys::EndMarker;
}

bool TUsageTreeItem::IsTop() const
{
    return ParentVari == UsageKeys::TopMarker && ParentVer == UsageKeys::TopMarker;
}

bool TUsageTreeItem::IsNavigable() const
{
    // Both parts must be empty to rule a node out, so the catalogue root, "0" with an empty
    // version, stays navigable.
    return !IsEnd() && !(ChildVari.isEmpty() && ChildVer.isEmpty());
}

// --- first-level reads ------------------------------------------------------------------

void GetMaterialUsageRows(TZubDbs &database, const QString &number, const QString &version,
    bool useFilter, TUsageFirstLevel &rows)
{
    rows.clear();
    TZubRecords records;
    database.ReadUsageRows(number, version, records);
    // The filter removes rows from the record list itself, so the loop below copies what is left.
    if (FilterInForce(database, useFilter))
        database.GetFilter()->FilterRecords(Katalog(), records);
    for (int i = 0; i < records.Count(); ++i)
        rows.append(FirstLevelRowOf(*records.GetRecord(i)));
}

void GetAssemblyUsageRows(TZubDbs &database, const QString &number, const QString &version,
    TZubRecord *head, bool useFilter, TUsageFirstLevel &rows)
{
    rows.clear();
    if (IsCatalogueRoot(number, version))
        return;
    TZubRecords records;
    database.ReadRecords(records, Katalog(), { number, version }, { u"K_SACH"_s, u"K_SVER"_s });
    const bool filter = FilterInForce(database, useFilter);
    for (int i = 0; i < records.Count(); ++i) {
        const TZubRecord &row = *records.GetRecord(i);
        // The head row is handled before the filter, so the caller receives it even when the
        // filter would hide it, and it never counts as a usage.
        if (TZubDbs::IsModuleHeadRecord(row)) {
            if (head != nullptr)
                head->Assign(row);
            continue;
        }
        // A row must pass as a KATALOG row and, if it names a material, that material must pass as
        // well. Rows without K_MATNR skip the second test.
        if (filter
            && (!database.GetFilter()->RecordPasses(Katalog(), row)
                || (!row.ValueOrEmpty(u"K_MATNR"_s).isEmpty()
                    && !database.MaterialPassesFilter(row))))
            continue;
        rows.append(FirstLevelRowOf(row));
    }
}

void GetDrawingUsageRows(TZubDbs &database, const QString &number, const QString &version,
    bool useFilter, TUsageFirstLevel &rows)
{
    rows.clear();
    const QString images = ZubTable::IMAGES.toString();
    TZubRecords records;
    database.ReadRecords(records, images, { number, version }, { u"I_IMAGES"_s, u"I_PVER"_s });
    if (FilterInForce(database, useFilter))
        database.GetFilter()->FilterRecords(images, records);
    for (int i = 0; i < records.Count(); ++i) {
        const TZubRecord &row = *records.GetRecord(i);
        // The assembly is taken from I_TIFFNAME and I_VER, while the drawing was looked up by
        // I_IMAGES and I_PVER. Row, quantity and unit stay empty, so GetQuantity later answers
        // with the default for these entries.
        rows.append({ row.ValueOrEmpty(u"I_TIFFNAME"_s), row.ValueOrEmpty(u"I_VER"_s), QString(),
            QString(), QString() });
    }
}

bool GetMaterialLevel(TZubDbs &database, const QString &number, const QString &version,
    TZubRecord *row, QString &level, QString &assemblyNr, QString &assemblyVer)
{
    // The outputs are cleared before the read, so they are empty when no row is found; the
    // optional record is then left unchanged.
    level.clear();
    assemblyNr.clear();
    assemblyVer.clear();
    TZubRecords records;
    database.ReadRecords(records, Katalog(), { number, version, u"00000"_s },
        { u"K_MATNR"_s, u"K_MVER"_s, u"K_LFDNR"_s });
    if (records.Count() == 0)
        return false;
    const TZubRecord &found = *records.GetRecord(0);
    level = found.ValueOrEmpty(u"K_EBENE"_s);
    assemblyNr = found.ValueOrEmpty(u"K_VARI"_s);
    assemblyVer = found.ValueOrEmpty(u"K_VER"_s);
    if (row != nullptr)
        row->Assign(found);
    return true;
}

// --- TUsageTreeCalcHierarchyObject ------------------------------------------------------

void TUsageTreeCalcHierarchyObject::Add(TEdge edge)
{
    // at the lower bound of its key: equal keys newest first
    const auto at = std::lower_bound(m_edges.begin(), m_edges.end(), edge.ParentKey,
        [](const TEdge &stored, const QString &key) {
            return QStringView(stored.ParentKey).compare(QStringView(key), Qt::CaseSensitive) < 0;
        });
    // Inserting at the lower bound keeps equal keys adjacent, which FindNextEdge depends on. It
    // also shifts later positions, so indexes and references taken before an insertion no longer
    // hold.
    m_edges.insert(at, std::move(edge));
}

int TUsageTreeCalcHierarchyObject::FindFirstEdge(const QString &parentKey) const
{
    // The search must use the same case-sensitive order as Add. A lower bound may also land on the
    // next larger key, hence the equality test before its index is returned.
    const auto at = std::lower_bound(
        m_edges.begin(), m_edges.end(), parentKey, [](const TEdge &stored, const QString &key) {
            return QStringView(stored.ParentKey).compare(QStringView(key), Qt::CaseSensitive) < 0;
        });
    return at != m_edges.end() && at->ParentKey == parentKey ? int(at - m_edges.begin()) : -1;
}

int TUsageTreeCalcHierarchyObject::FindNextEdge(int index) const
{
    if (index < 0 || index + 1 >= Count())
        return -1;
    return m_edges[size_t(index + 1)].ParentKey == m_edges[size_t(index)].ParentKey ? index + 1
                                                                                    : -1;
}

// --- TUsageTreeCalcObject ---------------------------------------------------------------

void TUsageTreeCalcObject::Init(TUsageHierarchyObject *hierarchy,
    const TUsageFirstLevel &firstLevel, const QString &rootNr, const QString &rootVer,
    TZubDbs *database, bool useFilter)
{
    m_hierarchy = hierarchy;
    m_database = database;
    m_useFilter = useFilter;
    m_interrupted = false;
    m_stopKeys.clear();
    m_firstLevelParents.clear();
    m_done.clear();
    m_edges.Clear();
    // The root is a stop key: the climb records rows that belong to it but does not read upward
    // from it, and BuildHierarchy starts its walk there.
    m_stopKeys.insert(UsageKey(rootNr, rootVer));
    for (const TUsageFirstLevelRow &row : firstLevel) {
        const QString key = UsageKey(row.Vari, row.Ver);
        m_firstLevelParents.insert(key);
        // The empty child marks a row that holds the searched object itself; WalkDown turns it
        // into an end entry.
        m_edges.Add({ key, QString(), QString(), row.Lfdnr, row.Menge, row.Mengeart });
    }
    // The set merges first-level rows of the same assembly into one queue entry, though each row
    // keeps its own edge.
    m_queue = m_firstLevelParents;
}

bool TUsageTreeCalcObject::IsInterrupted()
{
    // A true answer is remembered until Run resets it, so the callback is not asked again within
    // the same run.
    if (!m_interrupted && OnInterrupt)
        m_interrupted = OnInterrupt();
    return m_interrupted;
}

bool TUsageTreeCalcObject::Run()
{
    m_interrupted = false;
    // the first step of a run (an assembly, or the build) is always made,
    // so that a run on a slow machine still gets on
    bool progressed = false;
    while (!m_queue.empty()) {
        if (progressed && IsInterrupted())
            return false;
        // The queue is a sorted set, so assemblies are taken in key order, not in the order they
        // were found. The result does not rest on that order, because the hierarchy is built after
        // the whole climb.
        const QString key = *m_queue.begin();
        m_queue.erase(m_queue.begin());
        progressed = true;
        ExpandKey(key);
    }
    // The build counts as a step of its own. If the run stops here, the queue is already empty, so
    // the next run goes straight to BuildHierarchy without asking.
    if (progressed && IsInterrupted())
        return false;
    BuildHierarchy();
    return true;
}

bool TUsageTreeCalcObject::IsStopKey(const QString &key) const
{
    QString number, version;
    SplitUsageKey(key, number, version);
    // The climb ends at an empty key, at the catalogue root or at the root given to Init. Edges
    // leading to such a key are still stored; it is just not read further.
    return (number.isEmpty() && version.isEmpty()) || IsCatalogueRoot(number, version)
        || m_stopKeys.count(key) > 0;
}

QStringList TUsageTreeCalcObject::ReadFields()
{
    QStringList fields;
    const bool filter = FilterInForce(*m_database, m_useFilter);
    if (filter) {
        QStringList active;
        const QStringList tables { Katalog() };
        m_database->GetFilter()->GetActiveFilterFields(m_database->GetConfig(), active, &tables);
        for (const QString &name : std::as_const(active)) {
            // Names may carry a table prefix, and the read wants bare fields, so "KATALOG.K_EBENE"
            // becomes "K_EBENE".
            const qsizetype dot = name.indexOf(u'.');
            fields.append(dot < 0 ? name : name.mid(dot + 1));
        }
        // the filter tells a KATALOG row by its keys
        fields << u"K_SACH"_s << u"K_SVER"_s;
    }
    fields << u"K_VARI"_s << u"K_VER"_s << u"K_LFDNR"_s << u"K_MENGE"_s << u"K_MENGEART"_s;
    fields.removeDuplicates();
    return fields;
}

void TUsageTreeCalcObject::ExpandKey(const QString &key)
{
    // Marking the key before the read lets an assembly be expanded once, however many paths lead
    // to it. This ends the climb on circular structures and keeps its edges from being stored
    // twice.
    if (!m_done.insert(key).second)
        return;
    if (IsStopKey(key))
        return;
    QString number, version;
    SplitUsageKey(key, number, version);
    TZubRecords rows;
    m_database->ReadRecordFields(
        rows, Katalog(), { number, version }, { u"K_SACH"_s, u"K_SVER"_s }, ReadFields());
    const bool filter = FilterInForce(*m_database, m_useFilter);
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        if (filter && !m_database->GetFilter()->RecordPasses(Katalog(), row))
            continue;
        const QString vari = row.ValueOrEmpty(u"K_VARI"_s);
        const QString ver = row.ValueOrEmpty(u"K_VER"_s);
        if (vari == number && ver == version)
            continue; // the assembly's own head row
        const QString parentKey = UsageKey(vari, ver);
        // The edge points down, opposite to the climb: the assembly found in the row is the parent
        // and the one being expanded is its child. That direction lets WalkDown follow the edges
        // from the root.
        m_edges.Add({ parentKey, number, version, row.ValueOrEmpty(u"K_LFDNR"_s),
            row.ValueOrEmpty(u"K_MENGE"_s), row.ValueOrEmpty(u"K_MENGEART"_s) });
        if (m_done.count(parentKey) == 0)
            m_queue.insert(parentKey);
    }
}

void TUsageTreeCalcObject::BuildHierarchy()
{
    if (OnBuildStart)
        OnBuildStart();
    TWaitCursor wait;
    m_hierarchy->Reset();
    std::set<QString> met;
    for (int i = 0; i < m_edges.Count(); ++i) {
        const QString parentKey = m_edges.Edge(i).ParentKey;
        // Edges are sorted by parent, so a parent with several rows appears several times in a
        // row; the set lets it start one walk only.
        if (!met.insert(parentKey).second)
            continue;
        // The stop keys hold just the root from Init. If no edge has it as parent, no top is added
        // and the hierarchy stays empty.
        if (m_stopKeys.count(parentKey) == 0)
            continue;
        QString number, version;
        SplitUsageKey(parentKey, number, version);
        m_hierarchy->AddTop(number, version);
        QStringList path { parentKey };
        bool recursion = false;
        WalkDown(number, version, path, recursion);
    }
}

void TUsageTreeCalcObject::WalkDown(
    const QString &number, const QString &version, QStringList &path, bool &recursion)
{
    recursion = false;
    for (int i = m_edges.FindFirstEdge(UsageKey(number, version)); i >= 0;
         i = m_edges.FindNextEdge(i)) {
        // The reference stays valid across the recursive call because no edges are added during
        // the build.
        const TUsageTreeCalcHierarchyObject::TEdge &edge = m_edges.Edge(i);
        if (edge.ChildNr.isEmpty() && edge.ChildVer.isEmpty()) {
            m_hierarchy->AddEnd(number, version, edge.Row, edge.Menge, edge.Mengeart);
            continue;
        }
        const QString childKey = UsageKey(edge.ChildNr, edge.ChildVer);
        // The path holds the keys from the root to the current assembly. If R holds A, A holds B
        // and B holds A, the path is R, A, B when A comes up again; that row is stored as
        // recursive and not followed, which ends the descent.
        if (path.contains(childKey)) {
            recursion = true;
            const int index = m_hierarchy->AddUsage(
                number, version, edge.Row, edge.ChildNr, edge.ChildVer, edge.Menge, edge.Mengeart);
            m_hierarchy->SetRecursive(index, true);
            break;
        }
        m_hierarchy->AddUsage(
            number, version, edge.Row, edge.ChildNr, edge.ChildVer, edge.Menge, edge.Mengeart);
        path.append(childKey);
        WalkDown(edge.ChildNr, edge.ChildVer, path, recursion);
        // The child's key is removed before the next row, so an assembly used in two sibling
        // branches is not taken for a recursion.
        path.removeLast();
        // A recursion found below is passed up through the shared flag, so the levels above stop
        // their loops too.
        if (recursion)
            break;
    }
}

// --- TUsageTreeObject -------------------------------------------------------------------

TUsageTreeObject::TUsageTreeObject() = default;
TUsageTreeObject::~TUsageTreeObject() = default;

void TUsageTreeObject::Clear()
{
    m_calc.reset();
    m_hierarchy.Reset();
}

void TUsageTreeObject::Start(TZubDbs &database, const TUsageFirstLevel &firstLevel,
    const QString &rootNr, const QString &rootVer)
{
    m_calc = std::make_unique<TUsageTreeCalcObject>();
    // The callbacks are copied, so replacing them on this object later has no effect on a
    // computation already started.
    m_calc->OnInterrupt = OnInterrupt;
    m_calc->OnBuildStart = OnBuildStart;
    m_calc->Init(&m_hierarchy, firstLevel, rootNr, rootVer, &database, UseFilter);
    // The calculation object is freed when the hierarchy is complete and kept after an
    // interruption; IsCalculating reads its state from that.
    if (m_calc->Run())
        m_calc.reset();
}

void TUsageTreeObject::CalcMaterialUsage(TZubDbs &database, const QString &number,
    const QString &version, const QString &rootNr, const QString &rootVer)
{
    TWaitCursor wait;
    Clear();
    TUsageFirstLevel firstLevel;
    GetMaterialUsageRows(database, number, version, UseFilter, firstLevel);
    Start(database, firstLevel, rootNr, rootVer);
}

void TUsageTreeObject::CalcAssemblyUsage(TZubDbs &database, const QString &number,
    const QString &version, const QString &rootNr, const QString &rootVer)
{
    TWaitCursor wait;
    Clear();
    // for the catalogue root nothing is computed
    if (IsCatalogueRoot(number, version))
        return;
    TUsageFirstLevel firstLevel;
    GetAssemblyUsageRows(database, number, version, nullptr, UseFilter, firstLevel);
    Start(database, firstLevel, rootNr, rootVer);
}

void TUsageTreeObject::CalcDrawingUsage(TZubDbs &database, const QString &number,
    const QString &version, const QString &rootNr, const QString &rootVer)
{
    TWaitCursor wait;
    Clear();
    TUsageFirstLevel firstLevel;
    // a drawing's users are always read with the display filter
    GetDrawingUsageRows(database, number, version, true, firstLevel);
    // UseFilter still decides whether the climb above the first level is filtered.
    Start(database, firstLevel, rootNr, rootVer);
}

void TUsageTreeObject::Continue(TZubDbs &database)
{
    if (!m_calc)
        return;
    // The calculation holds a plain pointer, so it is given the caller's database again before it
    // reads on. The filter choice made at the start stays in force.
    m_calc->SetDatabase(&database);
    if (m_calc->Run())
        m_calc.reset();
}

void TUsageTreeObject::GetChildIndexes(
    const QString &number, const QString &version, QList<int> &indexes)
{
    m_hierarchy.GetChildIndexes(UsageKey(number, version), indexes);
}

void TUsageTreeObject::GetParentIndexes(
    const QString &number, const QString &version, QList<int> &indexes)
{
    m_hierarchy.GetParentIndexes(UsageKey(number, version), indexes);
}

double TUsageTreeObject::GetTotalQuantity(
    const QString &number, const QString &version, double defaultQuantity)
{
    // The default must be set before the total is asked for, because a changed value discards the
    // cached totals.
    m_hierarchy.SetDefaultQuantity(defaultQuantity);
    QString parentKey;
    THierarchyFindParentSearchPosition position;
    // The total describes one unit of the entry's child, so an entry that has the assembly as its
    // child is looked up, not one that has it as parent. For the root this is its top entry. An
    // assembly absent from the hierarchy gives 0.
    const int index = m_hierarchy.FindFirstParent(UsageKey(number, version), parentKey, position);
    return index >= 0 ? m_hierarchy.GetTotal(index) : 0;
}
