/*
 * Stores records as ordered lists of named text fields and manages lists of such records, with
 * searching, comparing, copying and sorting. Typed setters turn values into text and typed getters
 * read them back. A record places its fields in chained memory blocks and keeps a vector of
 * pointers to them for order and access; lookups by name fold a-z to capitals and try a position
 * remembered from earlier lookups first. Record lists own their records, and the sort object
 * reaches them through index-based comparing and exchanging.
 */
#include "model/zub_record.h"

#include "model/zub_catalogue_schema.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/core/zub_exception.h"
#include "foundation/containers/zub_maps.h"
#include "foundation/text/zub_string_utils.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

using namespace Qt::StringLiterals;

// "Art_Nr" becomes "ART_NR". A name without small letters is returned as it is and, with QString's
// implicit sharing, keeps the same characters in memory, which lets SameFieldName recognise it by
// address alone.
QString FoldFieldName(const QString &name)
{
    if (!HasLowerAsciiLetter(name))
        return name;
    // Only a-z are folded, as field names are ASCII identifiers.
    QString folded = name;
    for (QChar &ch : folded) {
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - u'a' + u'A');
    }
    return folded;
}

void RaiseFieldMissing(const QString &name)
{
    // Callers in this class pass the folded name, so the message shows it the way a record would
    // hold it.
    throw QKException(u"The field "_s + name + u" does not exist"_s);
}

// ---------------------------------------------------------------------------
// TZubField

TZubField::TZubField(const QString &name, const QString &value)
    : m_name(FoldFieldName(name))
    , m_value(value)
{
}

void TZubField::SetName(const QString &name)
{
    // Folding here and in the constructor keeps held names in capitals; FoldedIndex relies on
    // that, as it folds just the name it is asked for.
    m_name = FoldFieldName(name);
}

void TZubField::SetBoolean(bool value)
{
    m_value = BoolToText(value);
}

void TZubField::SetFloat(double value)
{
    // Written with a point as decimal separator and read back by the matching StrToFloatDot in
    // AsFloat.
    m_value = FloatToStrDot(value);
}

void TZubField::SetInt64(qint64 value)
{
    m_value = QString::number(value);
}

bool TZubField::AsBoolean() const
{
    return TextToBool(m_value);
}

double TZubField::AsFloat() const
{
    return StrToFloatDot(m_value);
}

qint64 TZubField::AsInt64() const
{
    // Text that is no 64-bit integer, an empty one included, reads as 0, so a caller can't tell it
    // from a stored 0.
    if (!IsInt64Text(m_value))
        return 0;
    return m_value.toLongLong();
}

QDateTime TZubField::AsDateTime() const
{
    // The time stamp field holds its time in a hexadecimal form of its own, so the reading depends
    // on the field's name and not on its text. Other fields give an invalid QDateTime as the
    // default for unreadable text.
    if (m_name == TimeStampField)
        return HexStampToDateTime(m_value);
    return ParseDateTimeText(m_value, QDateTime());
}

void TZubField::Assign(const TZubField &other)
{
    if (&other == this)
        return;
    m_name = other.m_name;
    m_value = other.m_value;
}

// ---------------------------------------------------------------------------
// TZubRecord

struct TZubRecord::TFieldBlock {
    // Owns the block filled before this one, so the record's single pointer to the newest block
    // keeps the whole chain alive.
    TFieldBlockPtr Older;
    int Capacity = 0;
    // Counts the constructed fields from the start of the storage, those taken out by DeleteField
    // included; the deleter destroys exactly this many.
    int Used = 0;

    // the fields follow the head in the same allocation
    unsigned char *Storage() { return reinterpret_cast<unsigned char *>(this + 1); }
};

void TZubRecord::TFieldBlockFree::operator()(TFieldBlock *block) const noexcept
{
    // The fields were made by placement new in raw memory, so their destructors have to be called
    // by hand before the memory goes. Destroying the head afterwards releases Older, which runs
    // this deleter for the next block in the chain.
    for (int i = block->Used - 1; i >= 0; --i)
        std::launder(reinterpret_cast<TZubField *>(block->Storage() + size_t(i) * sizeof(TZubField)))
            ->~TZubField();
    block->~TFieldBlock();
    ::operator delete(block);
}

TZubRecord::TFieldBlockPtr TZubRecord::NewBlock(int capacity, TFieldBlockPtr older)
{
    // The fields start directly behind the head, so the head's size must be a multiple of their
    // alignment, or the first field would be misaligned.
    static_assert(sizeof(TFieldBlock) % alignof(TZubField) == 0);
    // One allocation for the head and room for the fields. No field is constructed yet: whoever
    // builds one in the storage has to raise Used.
    void *memory = ::operator new(sizeof(TFieldBlock) + size_t(capacity) * sizeof(TZubField));
    auto *block = new (memory) TFieldBlock;
    block->Capacity = capacity;
    block->Older = std::move(older);
    return TFieldBlockPtr(block);
}

// Gives raw memory for one more field and leaves Used unchanged, so a second call before the
// caller raises Used returns the same place.
void *TZubRecord::FieldSlot()
{
    if (!m_blocks || m_blocks->Used == m_blocks->Capacity) {
        // each new block as large as all fields before it
        const int capacity = std::max(8, int(m_fields.size()));
        // Full blocks are chained and not enlarged, so fields never move and pointers to them
        // survive adding more. Without deletions the blocks hold 8, 8, 16 and 32 fields, for 64 in
        // total.
        m_blocks = NewBlock(capacity, std::move(m_blocks));
        // Makes room for as many pointers as the new block has places, so that the push_back in
        // FieldForWriting doesn't have to reallocate.
        m_fields.reserve(m_fields.size() + size_t(capacity));
    }
    return m_blocks->Storage() + size_t(m_blocks->Used) * sizeof(TZubField);
}

TZubRecord::TZubRecord(const TZubRecord &other)
{
    Assign(other);
}

TZubRecord &TZubRecord::operator=(const TZubRecord &other)
{
    Assign(other);
    return *this;
}

namespace
{

// Where a name was found last: the records of one statement hold their
// fields in one order, and callers ask by the same name objects (literals,
// a layout's names) row after row. A slot by the address of the name's
// characters; a guess only, always compared, shared by the threads.
constexpr size_t FieldHintSlots = 512;
// Static storage starts these at 0, a usable guess for a first lookup. Only found positions are
// stored, so a hint is never negative.
std::atomic<int> fieldHints[FieldHintSlots];

std::atomic<int> &FieldHint(const QString &name)
{
    // Names that share their text share a slot; different texts may fall into the same slot and
    // overwrite each other's hint, which costs a search but gives no wrong result. The shift drops
    // the low three address bits, which tell little between allocations.
    const auto address = reinterpret_cast<quintptr>(name.constData());
    return fieldHints[(address >> 3) % FieldHintSlots];
}

// Two names alike to the character (as QString's == compares them), the
// many that differ in their length or share their text told at once.
inline bool SameFieldName(const QString &held, const QString &name)
{
    return held.size() == name.size()
        && (held.constData() == name.constData()
            || std::memcmp(held.constData(), name.constData(), size_t(held.size()) * sizeof(QChar))
                == 0);
}

} // namespace

int TZubRecord::FoldedIndex(const QString &name) const
{
    const int count = int(m_fields.size());
    std::atomic<int> &hint = FieldHint(name);
    // Relaxed order is enough because the number stands alone: whatever another thread stored, it
    // is checked against this record's count and name before use.
    const int guess = hint.load(std::memory_order_relaxed);
    // the guess answers only while every name is held once; a name equal to
    // a field's name as it is was folded already
    if (!m_namesRepeat && guess < count && SameFieldName(m_fields[size_t(guess)]->Name(), name))
        return guess;
    // most names come folded already: compared as they are, without a copy
    const QString folded = HasLowerAsciiLetter(name) ? FoldFieldName(name) : QString();
    // A null folded text means that the name had no small letters and is used itself. A name with
    // small letters never equals a held name, so it fails the guess above and is searched for each
    // time.
    const QString &wanted = folded.isNull() ? name : folded;
    // Searches from the front, so if a name is held twice the first field is found.
    for (int i = 0; i < count; ++i) {
        if (SameFieldName(m_fields[size_t(i)]->Name(), wanted)) {
            hint.store(i, std::memory_order_relaxed);
            return i;
        }
    }
    return -1;
}

// Finds the field or appends an empty one, which is how the setters create fields. The name is
// folded by the TZubField constructor, so SetValue("art", x) on an empty record makes the field
// ART.
TZubField &TZubRecord::FieldForWriting(const QString &name)
{
    const int index = FoldedIndex(name);
    if (index >= 0)
        return *m_fields[size_t(index)];
    void *slot = FieldSlot();
    auto *field = new (slot) TZubField(name, QString());
    // Raised after the constructor has succeeded: if that throws, the place isn't counted and the
    // deleter won't destroy a field that was never built.
    ++m_blocks->Used;
    m_fields.push_back(field);
    return *field;
}

void TZubRecord::SetValue(const QString &name, const QString &value)
{
    FieldForWriting(name).SetValue(value);
}

void TZubRecord::SetBoolValue(const QString &name, bool value)
{
    FieldForWriting(name).SetBoolean(value);
}

void TZubRecord::SetInt64Value(const QString &name, qint64 value)
{
    FieldForWriting(name).SetInt64(value);
}

void TZubRecord::SetFloatValue(const QString &name, double value)
{
    FieldForWriting(name).SetFloat(value);
}

void TZubRecord::SetDateTimeValue(const QString &name, const QDateTime &value)
{
    // A null time and one whose serial number is 0 are both stored as empty text, so "no date" has
    // a single form in the record.
    const bool isZero = value.isNull() || DateTimeToSerial(value) == 0.0;
    FieldForWriting(name).SetValue(isZero ? QString() : DateTimeToIsoBasic(value));
}

TZubField *TZubRecord::FieldByName(const QString &name, bool mustExist)
{
    // The search lives in the const overload. Casting const away is legitimate here because this
    // object itself isn't const.
    return const_cast<TZubField *>(std::as_const(*this).FieldByName(name, mustExist));
}

const TZubField *TZubRecord::FieldByName(const QString &name, bool mustExist) const
{
    const int index = FoldedIndex(name);
    if (index >= 0)
        return m_fields[size_t(index)];
    // Reached for missing names only. The folded name is built just for the message, so a
    // successful lookup doesn't pay for it.
    if (mustExist)
        RaiseFieldMissing(FoldFieldName(name));
    return nullptr;
}

const QString &TZubRecord::Value(const QString &name) const
{
    // With true a missing field throws, so the pointer is not null here. The result refers to the
    // field's own text and changes with it; copy it to keep it beyond a change or the record's
    // end.
    return FieldByName(name, true)->Value();
}

QString TZubRecord::ValueOrEmpty(const QString &name) const
{
    const TZubField *field = FieldByName(name);
    return field ? field->Value() : QString();
}

bool TZubRecord::HasField(const QString &name) const
{
    return FoldedIndex(name) >= 0;
}

int TZubRecord::IndexOfField(const QString &name) const
{
    // Compares the name exactly as given: with a field ART, "ART" is found and "art" is not, while
    // HasField finds both.
    for (int i = 0; i < int(m_fields.size()); ++i) {
        if (m_fields[size_t(i)]->Name() == name)
            return i;
    }
    return -1;
}

TZubField *TZubRecord::GetField(int index)
{
    return const_cast<TZubField *>(std::as_const(*this).GetField(index));
}

const TZubField *TZubRecord::GetField(int index) const
{
    if (index < 0 || index >= int(m_fields.size()))
        RaiseListIndexError(index);
    return m_fields[size_t(index)];
}

void TZubRecord::DeleteField(const QString &name, bool mustExist)
{
    const int index = FoldedIndex(name);
    if (index < 0) {
        if (mustExist)
            RaiseFieldMissing(FoldFieldName(name));
        return;
    }
    // its texts are freed now, its place with the record
    *m_fields[size_t(index)] = TZubField();
    // Only the pointer leaves the list. The emptied field stays constructed in its block and Used
    // is not lowered, since the place may lie between others and the deleter counts on it. The
    // emptying has to come first, as afterwards the index belongs to the next field.
    m_fields.erase(m_fields.begin() + index);
}

// The content moves into the field already at this position, so pointers to it stay valid and show
// the new name and value; the object passed in is freed on return.
void TZubRecord::ReplaceField(int index, std::unique_ptr<TZubField> field)
{
    if (index < 0 || index >= int(m_fields.size()))
        RaiseListIndexError(index);
    if (!field)
        throw QKException(u"ReplaceField: no field given"_s);
    for (int i = 0; i < int(m_fields.size()); ++i) {
        // Unlike the setters, this can bring in a name the record already holds. From then on
        // FoldedIndex ignores its hints, which might point to the second of the two, and searches
        // from the front. The flag stays set until Clear or Assign.
        if (i != index && m_fields[size_t(i)]->Name() == field->Name())
            m_namesRepeat = true;
    }
    *m_fields[size_t(index)] = std::move(*field);
}

void TZubRecord::Clear()
{
    // The pointers go before the blocks they point into.
    m_fields.clear();
    m_blocks.reset();
    m_updated = false;
    m_namesRepeat = false;
}

void TZubRecord::Assign(const TZubRecord &other)
{
    if (&other == this)
        return;
    const size_t count = other.m_fields.size();
    std::vector<TZubField *> copies;
    TFieldBlockPtr block;
    if (count > 0) {
        copies.reserve(count);
        // One block of exactly the needed size, so places left by deleted fields are not copied;
        // the next new field opens another block.
        block = NewBlock(int(count), nullptr);
        for (const TZubField *field : other.m_fields) {
            void *slot = block->Storage() + size_t(block->Used) * sizeof(TZubField);
            copies.push_back(new (slot) TZubField(*field));
            // Raised field by field, so that if a later copy throws, the block destroys just those
            // already built. This record is still untouched then, as its members are replaced
            // after the loop.
            ++block->Used;
        }
    }
    m_fields = std::move(copies);
    m_blocks = std::move(block);
    // Asks the method and not the member, so an update known from the time stamp alone becomes a
    // set flag in the copy and outlasts a change of the stamp there.
    m_updated = other.IsUpdated();
    m_namesRepeat = other.m_namesRepeat;
}

namespace
{

// The T_STAMP field or null; every copy of a record asks, so it is found
// without making the name's text.
const TZubField *TimeStampOf(const TZubRecord &record)
{
    for (int i = 0; i < record.FieldCount(); ++i) {
        const TZubField *field = record.GetField(i);
        if (field->Name() == TimeStampField)
            return field;
    }
    return nullptr;
}

} // namespace

bool TZubRecord::IsUpdated() const
{
    // Either sign is enough: the flag or the special value in the time stamp field. Deletion, by
    // contrast, is read from the stamp alone.
    if (m_updated)
        return true;
    const TZubField *stamp = TimeStampOf(*this);
    return stamp && stamp->Value() == TimeStampUpdated;
}

bool TZubRecord::IsDeleted() const
{
    const TZubField *stamp = TimeStampOf(*this);
    return stamp && stamp->Value() == TimeStampDeleted;
}

void TZubRecord::GetValues(const QStringList &names, QStringList &values) const
{
    GetValuesOrEmpty(names, values, true);
}

void TZubRecord::GetValuesOrEmpty(
    const QStringList &names, QStringList &values, bool mustExist) const
{
    // Emptied before the names are read, so names and values must be two different lists. If a
    // missing field throws, the values found before it remain in the list.
    values.clear();
    for (const QString &name : names) {
        const TZubField *field = FieldByName(name, mustExist);
        values.append(field ? field->Value() : QString());
    }
}

bool TZubRecord::ValuesEqual(const QStringList &names, const QStringList &values) const
{
    // Lists of different length are unequal. Two empty lists match whatever the record holds, as
    // there is nothing to compare.
    if (names.size() != values.size())
        return false;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const TZubField *field = FieldByName(names.at(i));
        if (!field || field->Value() != values.at(i))
            return false;
    }
    return true;
}

bool TZubRecord::HasFields(const QStringList &names) const
{
    // Uses IndexOfField, so the names have to be given in capitals to be found.
    return std::all_of(names.begin(), names.end(),
        [this](const QString &name) { return IndexOfField(name) >= 0; });
}

bool TZubRecord::SameValuesOn(const TZubRecord &other, const QStringList &names) const
{
    // A missing field counts as empty: a record without the field equals one that holds it with no
    // text.
    return std::all_of(names.begin(), names.end(),
        [&](const QString &name) { return ValueOrEmpty(name) == other.ValueOrEmpty(name); });
}

// Walks the fields of this record only; what just the other one holds goes unnoticed.
// presenceDiffers is set to true when a counterpart is missing and is never set back, so the
// caller initialises it.
bool TZubRecord::OneWaySame(const TZubRecord &other, const QStringList *skipNames,
    bool skipTimeStamp, bool ignoreMissing, bool &presenceDiffers) const
{
    for (const auto &field : m_fields) {
        const QString &name = field->Name();
        if (skipNames) {
            // Only the skip name is folded, as the held name already is.
            const bool skipped = std::any_of(skipNames->begin(), skipNames->end(),
                [&name](const QString &skip) { return FoldFieldName(skip) == name; });
            if (skipped)
                continue;
        }
        if (skipTimeStamp && name == TimeStampField)
            continue;
        const TZubField *counterpart = other.FieldByName(name);
        if (counterpart) {
            if (counterpart->Value() != field->Value())
                return false;
            continue;
        }
        presenceDiffers = true;
        // A missing counterpart is a difference only if the value has text and ignoreMissing is
        // off.
        if (!ignoreMissing && !field->Value().isEmpty())
            return false;
    }
    return true;
}

bool TZubRecord::SameValues(const TZubRecord &other, const QStringList *skipNames,
    bool skipTimeStamp, bool ignoreMissing) const
{
    const bool countDiffers = FieldCount() != other.FieldCount();
    bool presenceDiffers = false;
    if (!OneWaySame(other, skipNames, skipTimeStamp, ignoreMissing, presenceDiffers))
        return false;
    if (!countDiffers && !presenceDiffers)
        return true;
    // The other direction finds fields that only the other record holds. For {A=1, B empty}
    // against {A=1, C=2} the first pass accepts the empty B, and this one returns false at C
    // unless ignoreMissing is set. Its own note on presence is no longer needed.
    bool unused = false;
    return other.OneWaySame(*this, skipNames, skipTimeStamp, ignoreMissing, unused);
}

bool TZubRecord::SameValues(const TZubRecord &other, const QStringList &skipNames,
    bool skipTimeStamp, bool ignoreMissing) const
{
    return SameValues(other, &skipNames, skipTimeStamp, ignoreMissing);
}

QString TZubRecord::AsText() const
{
    QStringList parts;
    parts.reserve(qsizetype(m_fields.size()));
    for (const auto &field : m_fields)
        parts.append(field->Name() + u" = "_s + field->Value());
    return parts.join(u"; "_s);
}

// ---------------------------------------------------------------------------
// TZubRecords

TZubRecords::TZubRecords(const TZubRecords &other)
{
    Assign(other);
}

TZubRecords &TZubRecords::operator=(const TZubRecords &other)
{
    if (&other != this)
        Assign(other);
    return *this;
}

int TZubRecords::Add(std::unique_ptr<TZubRecord> record)
{
    if (!record)
        throw QKException(u"TZubRecords.Add: no record given"_s);
    m_records.push_back(std::move(record));
    return int(m_records.size()) - 1;
}

int TZubRecords::Add(const TZubRecord &record)
{
    // The copy is complete before the list grows, so the record given may be one of this list's
    // own.
    return Add(std::make_unique<TZubRecord>(record));
}

void TZubRecords::AddCopies(const TZubRecords &other, bool skipExisting)
{
    if (&other == this) {
        // Copies of the own records: every one is already here.
        if (!skipExisting) {
            // A separate copy is needed because Add may reallocate the vector that the loop below
            // would be running through.
            const TZubRecords copy(other);
            AddCopies(copy, false);
        }
        return;
    }
    for (const auto &record : other.m_records) {
        // Checks against the growing list, so equal records within the other list are added once.
        // A record already here counts as equal if it holds all fields of the new one with the
        // same values, even if it has more.
        if (skipExisting && IndexOfRecord(*record) >= 0)
            continue;
        Add(*record);
    }
}

void TZubRecords::Assign(const TZubRecords &other)
{
    if (&other == this)
        return;
    Clear();
    m_records.reserve(other.m_records.size());
    for (const auto &record : other.m_records)
        Add(*record);
}

void TZubRecords::Clear()
{
    // Frees the records from the last to the first.
    while (!m_records.empty())
        m_records.pop_back();
}

void TZubRecords::Delete(int index)
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    m_records.erase(m_records.begin() + index);
}

std::unique_ptr<TZubRecord> TZubRecords::Extract(int index)
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    // Taken out before the erase, which would otherwise free the record; the later ones then move
    // down by one.
    std::unique_ptr<TZubRecord> record = std::move(m_records[size_t(index)]);
    m_records.erase(m_records.begin() + index);
    return record;
}

TZubRecord *TZubRecords::GetRecord(int index)
{
    return const_cast<TZubRecord *>(std::as_const(*this).GetRecord(index));
}

const TZubRecord *TZubRecords::GetRecord(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_records[size_t(index)].get();
}

void TZubRecords::Exchange(int first, int second)
{
    // Positions out of range are ignored here, where GetRecord would raise. The swap exchanges
    // pointers, so the records keep their addresses.
    if (first < 0 || second < 0 || first >= Count() || second >= Count())
        return;
    std::swap(m_records[size_t(first)], m_records[size_t(second)]);
}

void TZubRecords::Move(int from, int to)
{
    if (from == to || from < 0 || from >= Count() || to < 0)
        return;
    std::unique_ptr<TZubRecord> record = std::move(m_records[size_t(from)]);
    m_records.erase(m_records.begin() + from);
    // The target counts in the list without the moved record and is cut to its end. Moving 0 to 2
    // in A, B, C leaves B, C, then inserts at 2 and gives B, C, A; a target of 9 gives the same.
    to = std::min(to, Count());
    m_records.insert(m_records.begin() + to, std::move(record));
}

void TZubRecords::MoveAllTo(TZubRecords &target)
{
    if (&target == this)
        return;
    for (auto &record : m_records)
        target.m_records.push_back(std::move(record));
    // The records now belong to the target; this removes the null pointers left behind.
    m_records.clear();
}

int TZubRecords::IndexOfRecord(const TZubRecord &record, int start) const
{
    QStringList names;
    QStringList values;
    for (int i = 0; i < record.FieldCount(); ++i) {
        names.append(record.GetField(i)->Name());
        values.append(record.GetField(i)->Value());
    }
    // A match needs the given fields with equal values, and further fields of the record found
    // don't matter. A record without fields therefore matches the first one from start on.
    return IndexOfValues(names, values, start);
}

int TZubRecords::IndexOfValues(const QStringList &names, const QStringList &values, int start) const
{
    for (int i = std::max(start, 0); i < Count(); ++i) {
        if (m_records[size_t(i)]->ValuesEqual(names, values))
            return i;
    }
    return -1;
}

void TZubRecords::Sort(const QStringList &names, bool descending)
{
    // The list holds one entry, so descending applies to the first name; the constructor fills up
    // the others as ascending.
    TZubRecordSortObject sorter(*this, names, { descending });
    sorter.Sort();
}

void TZubRecords::SortTyped(const QStringList &names, const QList<quint8> &kinds)
{
    TZubRecordSortObject sorter(*this, names, {}, kinds);
    sorter.Sort();
}

// ---------------------------------------------------------------------------
// TZubRecordSortObject

TZubRecordSortObject::TZubRecordSortObject(TZubRecords &records, const QStringList &names,
    const QList<bool> &descending, const QList<quint8> &kinds)
    : m_records(records)
    , m_names(names.mid(0, MaxNames))
{
    // Brings both lists to the length of the names, with ascending and kind 0 for missing entries,
    // so Compare can index all three without checks. Names beyond MaxNames take no part in
    // sorting.
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        m_descending.append(i < descending.size() && descending.at(i));
        m_kinds.append(i < kinds.size() ? kinds.at(i) : quint8(0));
    }
}

void TZubRecordSortObject::Exchange(int first, int second)
{
    m_records.Exchange(first, second);
}

int TZubRecordSortObject::Compare(int first, int second)
{
    const TZubRecord *a = m_records.GetRecord(first);
    const TZubRecord *b = m_records.GetRecord(second);
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        const QString &name = m_names.at(i);
        // An empty name is passed over, and the later names keep their own direction and kind
        // because the index still counts it.
        if (name.isEmpty())
            continue;
        // Value raises if a record lacks the field, so the records being compared need every sort
        // field.
        const int result = CompareTexts(a->Value(name), b->Value(name), m_kinds.at(i));
        // The first name with a difference decides; later ones matter only on a tie.
        if (result != 0)
            return m_descending.at(i) ? -result : result;
    }
    return 0;
}

int TZubRecordSortObject::Count()
{
    return m_records.Count();
}
