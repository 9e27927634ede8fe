/*
 * Feeds a generic graph walk with parts-list rows. Build keeps the database pointer and starts the
 * run with a TAB-joined key of number and version. For a key, CreateIterator splits it again,
 * reads the rows of that assembly and sorts them, and LoadFromRecord turns a row into an edge from
 * a source key to a target key. Target keys have the same form as the key CreateIterator takes,
 * and that is what lets the walk go down from level to level. Without a stored database there are
 * no iterators, so Build has to come first.
 */
#include "authoring/zub_assembly_graph.h"

#include "authoring/authoring_logging.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_utils.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace
{

bool IsHeadRow(const TZubRecord &row)
{
    return TZubDbs::IsModuleHeadRecord(row);
}

} // namespace

void SortAssemblyRows(TZubRecords &rows, double databaseVersion)
{
    std::vector<std::unique_ptr<TZubRecord>> items;
    // Extracting hands over ownership row by row and leaves the container empty, so the sorted
    // rows can go back into the same container.
    while (rows.Count() > 0)
        items.push_back(rows.Extract(0));
    // Below 4.6 the Sequence key stays empty in every entry, so the first comparison ties and
    // K_LFDNR alone decides.
    const bool bySequence = databaseVersion >= 4.6;
    // natural keys made once per row
    struct TKeyed {
        QString Sequence;
        QString Running;
        std::unique_ptr<TZubRecord> Row;
    };
    std::vector<TKeyed> keyed;
    keyed.reserve(items.size());
    for (auto &item : items) {
        TKeyed entry;
        if (bySequence)
            entry.Sequence = MakeNaturalSortKey(item->ValueOrEmpty(u"K_SEQNR"_s)).toUpper();
        entry.Running = MakeNaturalSortKey(item->ValueOrEmpty(u"K_LFDNR"_s)).toUpper();
        entry.Row = std::move(item);
        keyed.push_back(std::move(entry));
    }
    // The sort is stable: rows with equal keys keep the order in which they were read.
    std::stable_sort(keyed.begin(), keyed.end(), [](const TKeyed &a, const TKeyed &b) {
        const int bySeq = a.Sequence.compare(b.Sequence);
        if (bySeq != 0)
            return bySeq < 0;
        return a.Running.compare(b.Running) < 0;
    });
    const auto head = std::find_if(
        keyed.begin(), keyed.end(), [](const TKeyed &entry) { return IsHeadRow(*entry.Row); });
    // Only the rows in front of the head row shift, by one place: a, b, H, c becomes H, a, b, c. A
    // second head row would stay where the sort put it.
    if (head != keyed.end())
        std::rotate(keyed.begin(), head, head + 1);
    for (auto &entry : keyed)
        rows.Add(std::move(entry.Row));
}

// ---------------------------------------------------------------------------

void TIteratorRecordsOfBaugruppe::LoadAssemblyRows(
    TZubDbs &database, const QString &number, bool applyFilter, const QString &version)
{
    TZubRecords rows;
    QString level;
    database.ReadModuleRows(level, &rows, applyFilter, true, number, version);
    SortAssemblyRows(rows, database.GetConfig().GetDatabaseVersion());
    // The rows are read and sorted in a local container first, so a read that throws leaves the
    // previous rows and index untouched.
    m_records = std::move(rows);
    // -1 stands before the first row; GetSubAssemblyPosition returns false there.
    m_index = -1;
}

bool TIteratorRecordsOfBaugruppe::IsSubAssemblyRow(int index) const
{
    if (index < 0 || index >= m_records.Count())
        return false;
    const TZubRecord &row = *m_records.GetRecord(index);
    const bool pointsSomewhere
        = !row.ValueOrEmpty(u"K_SACH"_s).isEmpty() || !row.ValueOrEmpty(u"K_SVER"_s).isEmpty();
    return pointsSomewhere && !IsHeadRow(row);
}

bool TIteratorRecordsOfBaugruppe::GetSubAssemblyPosition(int &position)
{
    position = -1;
    if (!IsSubAssemblyRow(m_index))
        return false;
    position = 0;
    // The position counts from 1 and skips other rows: with head, sub-assembly, plain part,
    // sub-assembly, the row at index 3 gets position 2.
    for (int i = 0; i <= m_index; ++i) {
        if (IsSubAssemblyRow(i))
            ++position;
    }
    return true;
}

bool TIteratorRecordsOfBaugruppe::HasHeadRow()
{
    for (int i = 0; i < m_records.Count(); ++i) {
        if (IsHeadRow(*m_records.GetRecord(i)))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------

void TDirectedGraphBaugruppeNode::LoadFromRecord(const TZubRecord &record)
{
    SourceKey = TabJoin2(record.ValueOrEmpty(u"K_VARI"_s), record.ValueOrEmpty(u"K_VER"_s));
    RunningNumber = record.ValueOrEmpty(u"K_LFDNR"_s);
    const QString number = record.ValueOrEmpty(u"K_SACH"_s);
    const QString version = record.ValueOrEmpty(u"K_SVER"_s);
    TargetKey = TabJoin2(number, version);
    // The two parts are tested instead of TargetKey, because two empty parts joined by a TAB do
    // not give an empty key.
    Leaf = number.isEmpty() && version.isEmpty();
    Cycle = false;
    Start = false;
    // The node owns a copy, so it does not depend on how long the iterator keeps its rows.
    SetRecord(std::make_unique<TZubRecord>(record));
}

bool TDirectedGraphBaugruppeNode::IsValid() const
{
    const TZubRecord *record = GetRecord();
    // The start node has no record, so its Start flag has to vouch for it.
    return record ? record->FieldCount() > 0 : Start;
}

// ---------------------------------------------------------------------------

TDirectedGraphBaugruppe::TDirectedGraphBaugruppe()
{
    m_preOrder = false;
}

void TDirectedGraphBaugruppe::Build(
    TZubDbs *database, const QString &number, bool &abort, const QString &version)
{
    m_database = database;
    Run(TabJoin2(number, version), abort);
}

void TDirectedGraphBaugruppe::GetPathText(QString &text)
{
    text.clear();
    for (const QString &key : Path()) {
        QString number;
        QString version;
        TabSplit(key, number, version);
        // The version is dropped, so two versions of one number look alike in the text.
        text += u'/' + number;
    }
}

std::unique_ptr<TStringDirectedGraphNode> TDirectedGraphBaugruppe::CreateNode()
{
    return std::make_unique<TDirectedGraphBaugruppeNode>();
}

void TDirectedGraphBaugruppe::InitStartNode(
    TStringDirectedGraphNode &node, const QString &key, bool &abort)
{
    node.SourceKey.clear();
    node.TargetKey = key;
    node.Start = true;
    node.Leaf = false;
    node.Cycle = false;
    node.RunningNumber.clear();
    node.SetRecord(nullptr);
    abort = false;
}

std::unique_ptr<TZubRecordsIterator> TDirectedGraphBaugruppe::CreateIterator(const QString &key)
{
    if (!m_database)
        return nullptr;
    QString number;
    QString version;
    TabSplit(key, number, version);
    auto iterator = std::make_unique<TIteratorRecordsOfBaugruppe>();
    try {
        iterator->LoadAssemblyRows(*m_database, number, m_applyFilter, version);
    } catch (const std::exception &failure) {
        // An assembly that cannot be read leaves only a debug line; the exception stops here and
        // does not end the whole walk.
        qCDebug(lcAuthoring).noquote()
            << "rows of" << number << version << "not read:" << GetExceptionMessage(failure);
        return nullptr;
    }
    return iterator;
}
