#pragma once

// Lists of catalogue rows with an order of their own (parts-list rows,
// chapters, document links, substitution items): each row carries an order
// key, a sort number from database version 4.6 on, else a five-digit sort
// text. When rows are inserted, moved or loaded with broken keys the keys are
// reassigned so that the rows keep their order while as few stored keys as
// possible change.

#include "catalogue/zub_datensatz.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TIntList;
class TZubDbsBase;

// Work-list markers: an entry that needs a key because it is new, or because
// it must be renumbered or its key is unusable.
inline constexpr qint32 OrderKeyNew = -1;
inline constexpr qint32 OrderKeyRenumber = -123;
inline constexpr qint32 MaxSortText = 99999;
inline constexpr qint32 MaxSortNumber = 2000000000;

// True when the catalogue database is of version 4.6 or higher: the order key
// is then a sort number.
bool UsesSequenceNumbers(TZubDbsBase &database);
// Gives every marked entry a key and repairs keys out of order, in place.
// Raises "Maximum Current Number encountered." when a key would exceed the
// mode's maximum; the list is then unchanged.
void AllocateSequenceNumbers(TIntList &list, bool numberMode);

class TZubDatenSatzListMitReihenfolge
{
public:
    TZubDatenSatzListMitReihenfolge() = default;
    TZubDatenSatzListMitReihenfolge(const TZubDatenSatzListMitReihenfolge &) = delete;
    TZubDatenSatzListMitReihenfolge &operator=(const TZubDatenSatzListMitReihenfolge &) = delete;
    virtual ~TZubDatenSatzListMitReihenfolge() = default;

    // The list owns its rows, in display order.
    int Count() const { return int(m_items.size()); }
    TZubDatenSatz *GetItem(int index) const { return m_items.at(size_t(index)).get(); }
    TZubDatenSatz *Add(std::unique_ptr<TZubDatenSatz> item);
    TZubDatenSatz *Insert(int index, std::unique_ptr<TZubDatenSatz> item);
    void Delete(int index);
    void Move(int from, int to);
    void Clear() { m_items.clear(); }

    // --- supplied by each list for its record class -----------------------------------
    virtual QString GetSortText(int index) const = 0;
    virtual int GetSortNumber(int index) const = 0;
    virtual void SetSortText(int index, const QString &text) = 0;
    virtual void SetSortNumber(int index, int number) = 0;
    virtual bool IsNewEntry(int index) const = 0;
    virtual bool IsRenumberEntry(int index) const = 0;
    virtual void SetNewEntry(int index, bool flag) = 0;
    virtual void SetRenumberEntry(int index, bool flag) = 0;

    // Keys in the form the database calls for; the optional outputs get every
    // entry's sort text or number. changed: an entry that had a usable key
    // got another one.
    void AllocateOrder(TZubDbsBase &database, QStringList *sortTexts, bool &changed,
        QList<int> *sortNumbers = nullptr);
    void AllocateSortNumbers(bool &changed);
    void AllocateSortTexts(bool &changed);
    bool ContainsSortText(const QString &text) const;
    // "@" and four digits for an entry being added: the count plus one, else
    // 1, 2, 3 … whichever no entry carries.
    QString NewTemporarySortText() const;

private:
    bool HasDuplicateSortText() const;
    std::vector<std::unique_ptr<TZubDatenSatz>> m_items;
};
