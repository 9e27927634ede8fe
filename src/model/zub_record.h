#pragma once

// One row of named field values, as the database layer reads and writes it,
// and ordered lists of rows. Every value is wide text; the empty text stands
// for no value (database NULL). Typed access converts on the fly and never
// fails: invalid numbers read as 0, invalid dates as the date-time 0 (a null
// QDateTime).
//
// Field names are folded once: a name holding a lower-case ASCII letter a-z is
// stored and looked up upper-cased; any other name is kept as it is and
// compared exactly.

#include "foundation/containers/zub_sort.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The name as records store and look it up: a-z upper-cased when it holds one.
QString FoldFieldName(const QString &name);

// Raises the message "The field <name> does not exist".
[[noreturn]] void RaiseFieldMissing(const QString &name);

class TZubField
{
public:
    TZubField() = default;
    TZubField(const QString &name, const QString &value);
    TZubField(const TZubField &) = default;
    TZubField &operator=(const TZubField &) = default;
    TZubField(TZubField &&) noexcept = default;
    TZubField &operator=(TZubField &&) noexcept = default;
    ~TZubField() = default;

    const QString &Name() const { return m_name; }
    const QString &Value() const { return m_value; }

    // Upper-cased when it holds a-z. A record holds each name once: a field
    // of a record keeps a name no other of its fields has.
    void SetName(const QString &name);
    void SetValue(const QString &value) { m_value = value; }
    // "1" or "0".
    void SetBoolean(bool value);
    // With "." as decimal separator.
    void SetFloat(double value);
    void SetInt64(qint64 value);

    // True when the first character is one of 1 J T W X Y (either case).
    bool AsBoolean() const;
    // "," or "." as separator; 0 when the text is no number.
    double AsFloat() const;
    // 0 when the text is not a whole number.
    qint64 AsInt64() const;
    // T_STAMP: the hex stamp decoded. Other fields: yyyy-mm-dd, yyyymmdd,
    // yyyymmddThhnnss or yyyymmddhhnnss; a null date-time for anything else.
    QDateTime AsDateTime() const;

    // Copies name and value.
    void Assign(const TZubField &other);

private:
    QString m_name;
    QString m_value;
};

class TZubRecord
{
public:
    TZubRecord() = default;
    // Deep copies (see Assign).
    TZubRecord(const TZubRecord &other);
    TZubRecord &operator=(const TZubRecord &other);
    TZubRecord(TZubRecord &&) noexcept = default;
    TZubRecord &operator=(TZubRecord &&) noexcept = default;
    ~TZubRecord() = default;

    // Setters change the field of that name, or append a new field.
    void SetValue(const QString &name, const QString &value);
    void SetBoolValue(const QString &name, bool value);
    void SetInt64Value(const QString &name, qint64 value);
    void SetFloatValue(const QString &name, double value);
    // "yyyymmddThhnnss"; the date-time 0 (a null date-time) is stored empty.
    void SetDateTimeValue(const QString &name, const QDateTime &value);

    // The field or nullptr; with mustExist a missing field raises the
    // missing-field message.
    TZubField *FieldByName(const QString &name, bool mustExist = false);
    const TZubField *FieldByName(const QString &name, bool mustExist = false) const;
    // The value of a field that must exist.
    const QString &Value(const QString &name) const;
    // The value, empty when the field is missing.
    QString ValueOrEmpty(const QString &name) const;

    bool HasField(const QString &name) const;
    // Position of the name compared exactly (not folded); -1 when missing.
    int IndexOfField(const QString &name) const;
    int FieldCount() const { return int(m_fields.size()); }
    // An index out of range raises the list's index error.
    TZubField *GetField(int index);
    const TZubField *GetField(int index) const;

    // Removes the field; a missing one raises with mustExist.
    void DeleteField(const QString &name, bool mustExist = false);
    // Puts the field's name and value at a position, in place of the one
    // there.
    void ReplaceField(int index, std::unique_ptr<TZubField> field);
    // Removes all fields and clears the update flag.
    void Clear();
    // All fields become copies of the other's, in its order; the update flag
    // becomes the other's IsUpdated.
    void Assign(const TZubRecord &other);

    void SetUpdated(bool updated) { m_updated = updated; }
    // The flag, or a T_STAMP of "UPD".
    bool IsUpdated() const;
    // A T_STAMP of "DEL".
    bool IsDeleted() const;

    // The values of the named fields in order; a missing field raises.
    void GetValues(const QStringList &names, QStringList &values) const;
    // As GetValues, a missing field giving an empty value unless mustExist.
    void GetValuesOrEmpty(const QStringList &names, QStringList &values, bool mustExist) const;
    // Same length, and every named field exists with the value at the same
    // position (case-sensitive).
    bool ValuesEqual(const QStringList &names, const QStringList &values) const;
    // Every name is a field (exact comparison).
    bool HasFields(const QStringList &names) const;
    // For every name, both records hold the same value; a missing field counts
    // as the empty value.
    bool SameValuesOn(const TZubRecord &other, const QStringList &names) const;
    // Record comparison over the fields of both records. skipNames (or
    // nullptr) and, with skipTimeStamp, T_STAMP are left out. A field missing
    // on one side counts as the empty value, or is left out with
    // ignoreMissing.
    bool SameValues(const TZubRecord &other, const QStringList *skipNames, bool skipTimeStamp,
        bool ignoreMissing = false) const;
    bool SameValues(const TZubRecord &other, const QStringList &skipNames, bool skipTimeStamp,
        bool ignoreMissing = false) const;

    // "NAME = value; NAME = value" for debugging.
    QString AsText() const;

private:
    // The fields live in blocks that never move, the newest first, freed
    // with the record: a field's address holds while the record grows (a
    // caller may keep it), and a record's copy takes one block, not one
    // object a field.
    struct TFieldBlock;
    struct TFieldBlockFree {
        void operator()(TFieldBlock *block) const noexcept;
    };
    using TFieldBlockPtr = std::unique_ptr<TFieldBlock, TFieldBlockFree>;
    static TFieldBlockPtr NewBlock(int capacity, TFieldBlockPtr older);
    // Room for one more field in the newest block (a new block when full).
    void *FieldSlot();

    int FoldedIndex(const QString &name) const;
    TZubField &FieldForWriting(const QString &name);
    bool OneWaySame(const TZubRecord &other, const QStringList *skipNames, bool skipTimeStamp,
        bool ignoreMissing, bool &presenceDiffers) const;

    // in their order
    std::vector<TZubField *> m_fields;
    TFieldBlockPtr m_blocks;
    bool m_updated = false;
    // a field put in by ReplaceField repeats another one's name
    bool m_namesRepeat = false;
};

class TZubRecords
{
public:
    TZubRecords() = default;
    // Deep copies.
    TZubRecords(const TZubRecords &other);
    TZubRecords &operator=(const TZubRecords &other);
    TZubRecords(TZubRecords &&) noexcept = default;
    TZubRecords &operator=(TZubRecords &&) noexcept = default;
    ~TZubRecords() = default;

    // Appends a record the list now owns; returns its index.
    int Add(std::unique_ptr<TZubRecord> record);
    // Appends a copy.
    int Add(const TZubRecord &record);
    // Appends a copy of each record of the other list; with skipExisting, one
    // for which IndexOfRecord finds an equal record here is left out.
    void AddCopies(const TZubRecords &other, bool skipExisting);
    // Clears, then appends copies of all records of the other list.
    void Assign(const TZubRecords &other);
    void Clear();
    // Index errors raise the list's index error.
    void Delete(int index);
    // Removes a record without freeing it; the caller owns it.
    std::unique_ptr<TZubRecord> Extract(int index);

    int Count() const { return int(m_records.size()); }
    TZubRecord *GetRecord(int index);
    const TZubRecord *GetRecord(int index) const;

    // Nothing happens when either index is out of range.
    void Exchange(int first, int second);
    // Nothing happens when both are equal, from is out of range or to is
    // negative; a target at or beyond the end moves the record last.
    void Move(int from, int to);
    // Moves every record, first to last, to the end of the target; this list
    // is left empty.
    void MoveAllTo(TZubRecords &target);

    // The first record at or after start holding all fields of the given
    // record with equal values; -1 when none.
    int IndexOfRecord(const TZubRecord &record, int start = 0) const;
    // The first record at or after start (a negative start counts as 0) for
    // which ValuesEqual holds; -1 when none or when start is beyond the end.
    int IndexOfValues(const QStringList &names, const QStringList &values, int start = 0) const;
    int IndexOfValueList(const QStringList &names, const QStringList &values, int start = 0) const
    {
        return IndexOfValues(names, values, start);
    }

    // Sorts by the field names; descending applies to the first name only.
    // A record without one of the fields raises the missing-field message.
    void Sort(const QStringList &names, bool descending = false);
    // Sorts ascending, each name with its compare kind (TSortCompareType).
    void SortTyped(const QStringList &names, const QList<quint8> &kinds);

private:
    friend class TZubRecordSortObject;
    std::vector<std::unique_ptr<TZubRecord>> m_records;
};

// The sort of a record list by up to 256 field names, each with its own
// direction and compare kind.
class TZubRecordSortObject : public TSortObject
{
public:
    static constexpr int MaxNames = 256;

    // Flags and kinds not given are ascending and 0; names beyond the 256th
    // are not used.
    TZubRecordSortObject(TZubRecords &records, const QStringList &names,
        const QList<bool> &descending = {}, const QList<quint8> &kinds = {});

    void Exchange(int first, int second) override;
    int Compare(int first, int second) override;
    int Count() override;

private:
    TZubRecords &m_records;
    QStringList m_names;
    QList<bool> m_descending;
    QList<quint8> m_kinds;
};
