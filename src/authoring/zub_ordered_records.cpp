/*
 * Keeps the order keys of a row list in step with the rows' positions. AllocateOrder chooses sort
 * numbers or sort texts by database version; both ways test whether a row needs a key, copy usable
 * keys and markers into a TIntList, let AllocateSequenceNumbers complete it and write the result
 * to the rows. That function fills a single block of marked entries with GapFill and leaves
 * several blocks or a broken order to RepairPass. Keys are reached through the virtual accessors,
 * so this logic is independent of the record class.
 */
#include "authoring/zub_ordered_records.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_number_lists.h"
#include "foundation/core/zub_exception.h"
#include "foundation/system/zub_general.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

[[noreturn]] void RaiseMaximum()
{
    throw QKException(u"Maximum Current Number encountered."_s);
}

// The step shrinks as the list grows so that a list numbered from scratch fits its key range: 999
// sort texts in steps of 10 end at 9990, 9999 in steps of 5 at 49995, and 99999 in steps of 1
// exactly at 99999.
qint64 StepFor(qsizetype entries, bool numberMode)
{
    if (entries < 1000)
        return numberMode ? 1000 : 10;
    if (entries < 10000)
        return numberMode ? 100 : 5;
    if (entries < 100000)
        return numberMode ? 10 : 1;
    return 1;
}

// Keys are worked on in 64 bits so that prev + step never wraps.
void RepairPass(std::vector<qint64> &keys, qint64 step, qint64 maximum)
{
    // One pass from the front: a key survives if it is greater than its predecessor, otherwise it
    // is replaced. With step 10, {10, -1, 20, -1} becomes {10, 15, 20, 30}: the midpoint inside
    // the list, a full step past the last key at the end.
    const size_t count = keys.size();
    if (count == 0)
        return;
    if (count == 1) {
        if (keys[0] < 0)
            keys[0] = step;
        return;
    }
    qint64 prev = 0;
    for (size_t i = 0; i < count; ++i) {
        if (keys[i] <= prev) {
            qint64 key;
            if (i == 0) {
                key = keys[1] <= 1 ? step : keys[1] / 2;
            } else if (i == count - 1) {
                key = prev + step;
                if (key > maximum)
                    RaiseMaximum();
            } else if (keys[i + 1] - prev > 1) {
                key = (keys[i + 1] + prev) / 2;
            } else {
                // This may go past the maximum without a check. Stored keys at or below the
                // maximum then count as too small in turn, so the pass reaches the last entry with
                // prev + step and raises there.
                key = prev + step;
            }
            if (key == 0)
                key = step;
            keys[i] = key;
        }
        prev = keys[i];
    }
}

// Needs exactly one block of marked entries and ascending keys around it; without a marked entry
// the search for start would run off the end.
void GapFill(std::vector<qint64> &keys, qint64 step, qint64 maximum)
{
    const qsizetype count = qsizetype(keys.size());
    qsizetype start = 0;
    while (keys[size_t(start)] >= 0)
        ++start;
    const qint64 prev = start > 0 ? keys[size_t(start - 1)] : 0;
    for (;;) {
        qsizetype nextIndex = -1;
        qint64 negatives = 0;
        for (qsizetype i = start; i < count; ++i) {
            if (keys[size_t(i)] < 0) {
                ++negatives;
            } else {
                nextIndex = i;
                break;
            }
        }
        if (nextIndex < 0) {
            for (qsizetype i = start, k = 1; i < count; ++i, ++k) {
                const qint64 key = prev + k * step;
                if (key > maximum)
                    RaiseMaximum();
                keys[size_t(i)] = key;
            }
            return;
        }
        // Even spacing between the neighbours: prev 10, next 20 and two marked entries give (20 -
        // 10 - 1) / 3 = 3, hence 13 and 16.
        const qint64 gap = (keys[size_t(nextIndex)] - prev - 1) / (negatives + 1);
        // No room: the following key is given up and joins the block, and the next round measures
        // up to the key after it. From {10, -1, 11, 30}, 11 is dropped and the gap (30 - 10 - 1) /
        // 3 = 6 gives 16 and 22. Each round uses up one key, so the loop ends.
        if (gap <= 0) {
            keys[size_t(nextIndex)] = OrderKeyNew;
            continue;
        }
        for (qsizetype i = start, k = 1; i < nextIndex; ++i, ++k)
            keys[size_t(i)] = prev + k * gap;
        return;
    }
}

} // namespace

bool UsesSequenceNumbers(TZubDbsBase &database)
{
    // The small tolerance keeps a version that floating-point rounding puts just under 4.6 on the
    // sort-number side.
    return database.GetConfig().GetDatabaseVersion() >= 4.6 - 1e-9;
}

void AllocateSequenceNumbers(TIntList &list, bool numberMode)
{
    std::vector<qint64> keys;
    keys.reserve(size_t(list.Count()));
    int runs = 0;
    bool inRun = false;
    for (qsizetype i = 0; i < list.Count(); ++i) {
        qint64 value = list.Get(i);
        if (value == OrderKeyRenumber)
            value = OrderKeyNew;
        // any other negative value is no key either
        if (value < 0)
            value = OrderKeyNew;
        if (value == OrderKeyNew) {
            if (!inRun)
                ++runs;
            inRun = true;
        } else {
            inRun = false;
        }
        keys.push_back(value);
    }

    bool sorted = true;
    // Starting from 0 makes a stored key of 0 count as out of order; valid keys begin at 1.
    qint64 last = 0;
    for (const qint64 key : keys) {
        if (key < 0)
            continue;
        if (key <= last) {
            sorted = false;
            break;
        }
        last = key;
    }

    const qint64 step = StepFor(list.Count(), numberMode);
    const qint64 maximum = numberMode ? MaxSortNumber : MaxSortText;
    if (runs > 1 || !sorted)
        RepairPass(keys, step, maximum);
    else if (runs == 1)
        GapFill(keys, step, maximum);
    else
        return;

    for (qsizetype i = 0; i < list.Count(); ++i)
        list.Put(i, qint32(keys[size_t(i)]));
}

// --- the list ---------------------------------------------------------------------------

TZubDatenSatz *TZubDatenSatzListMitReihenfolge::Add(std::unique_ptr<TZubDatenSatz> item)
{
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

TZubDatenSatz *TZubDatenSatzListMitReihenfolge::Insert(
    int index, std::unique_ptr<TZubDatenSatz> item)
{
    index = std::clamp(index, 0, Count());
    return m_items.insert(m_items.begin() + index, std::move(item))->get();
}

void TZubDatenSatzListMitReihenfolge::Delete(int index)
{
    if (index >= 0 && index < Count())
        m_items.erase(m_items.begin() + index);
}

void TZubDatenSatzListMitReihenfolge::Move(int from, int to)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    auto item = std::move(m_items[size_t(from)]);
    // The target is the row's final position, counted after its removal: moving 0 to 2 in A B C D
    // gives B C A D.
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + to, std::move(item));
}

bool TZubDatenSatzListMitReihenfolge::HasDuplicateSortText() const
{
    QSet<QString> seen;
    for (int i = 0; i < Count(); ++i) {
        const QString text = GetSortText(i);
        if (seen.contains(text))
            return true;
        seen.insert(text);
    }
    return false;
}

bool TZubDatenSatzListMitReihenfolge::ContainsSortText(const QString &text) const
{
    for (int i = 0; i < Count(); ++i) {
        if (GetSortText(i) == text)
            return true;
    }
    return false;
}

QString TZubDatenSatzListMitReihenfolge::NewTemporarySortText() const
{
    auto text = [](int number) { return QString::asprintf("@%4.4d", number); };
    QString candidate = text(Count() + 1);
    // Count() rows can block at most Count() numbers, so a free one is found. The @ keeps the text
    // from being read as a number, so AllocateSortTexts gives the row a real key.
    for (int number = 1; ContainsSortText(candidate); ++number)
        candidate = text(number);
    return candidate;
}

void TZubDatenSatzListMitReihenfolge::AllocateSortNumbers(bool &changed)
{
    changed = false;
    bool needed = HasDuplicateSortText();
    for (int i = 0; i < Count() && !needed; ++i)
        needed = IsNewEntry(i) || IsRenumberEntry(i) || GetSortNumber(i) <= 0;
    if (!needed)
        return;

    TIntList work;
    for (int i = 0; i < Count(); ++i) {
        if (IsRenumberEntry(i))
            work.Add(OrderKeyRenumber);
        else if (IsNewEntry(i))
            work.Add(OrderKeyNew);
        else if (GetSortNumber(i) <= MaxSortNumber)
            work.Add(GetSortNumber(i));
        else
            work.Add(OrderKeyRenumber);
    }
    TIntList before;
    before.AddList(work);
    AllocateSequenceNumbers(work, true);
    for (int i = 0; i < Count(); ++i) {
        // Marked entries are negative in the copy and do not count as changed; only the
        // replacement of a usable key does.
        if (before.Get(i) >= 0 && before.Get(i) != work.Get(i))
            changed = true;
        SetSortNumber(i, work.Get(i));
    }
}

void TZubDatenSatzListMitReihenfolge::AllocateSortTexts(bool &changed)
{
    changed = false;
    bool needed = HasDuplicateSortText();
    qint64 last = 0;
    bool ascending = true;
    for (int i = 0; i < Count(); ++i) {
        if (IsNewEntry(i) || IsRenumberEntry(i))
            needed = true;
        bool ok = false;
        const qint64 value = GetSortText(i).trimmed().toLongLong(&ok);
        if (!ok || value <= 0) {
            needed = true;
            continue;
        }
        if (value <= last)
            ascending = false;
        last = value;
    }
    if (!ascending)
        needed = true;
    if (!needed)
        return;

    TIntList work;
    for (int i = 0; i < Count(); ++i) {
        bool ok = false;
        const qint64 value = GetSortText(i).trimmed().toLongLong(&ok);
        if (IsRenumberEntry(i))
            work.Add(OrderKeyRenumber);
        else if (IsNewEntry(i))
            work.Add(OrderKeyNew);
        else if (ok && value >= 0 && value <= MaxSortText)
            work.Add(qint32(value));
        else
            work.Add(OrderKeyRenumber);
    }
    TIntList before;
    before.AddList(work);
    AllocateSequenceNumbers(work, false);
    for (int i = 0; i < Count(); ++i) {
        if (before.Get(i) >= 0 && before.Get(i) != work.Get(i))
            changed = true;
        SetSortText(i, LfdNrToStr(work.Get(i)));
    }
}

void TZubDatenSatzListMitReihenfolge::AllocateOrder(
    TZubDbsBase &database, QStringList *sortTexts, bool &changed, QList<int> *sortNumbers)
{
    if (UsesSequenceNumbers(database))
        AllocateSortNumbers(changed);
    else
        AllocateSortTexts(changed);
    // Runs after the allocation so that the final keys are reported. The outputs are appended to,
    // not cleared, and are filled even when no key had to change.
    for (int i = 0; i < Count(); ++i) {
        if (sortTexts)
            sortTexts->append(GetSortText(i));
        if (sortNumbers)
            sortNumbers->append(GetSortNumber(i));
    }
}
