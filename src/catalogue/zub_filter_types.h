#pragma once

// The data of the catalogue display filter: a filter type is one criterion the
// user can set (its kind of values, the chosen values and the values offered
// for choice); its items name, per table, the row fields that the criterion is
// compared with. Beside them the small helpers the filter panel uses to tie
// its controls to filter types.

#include "model/zub_multi_sprache.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Kinds of a filter type (Art).
enum TZubFilterArt : quint8 {
    faNumerisch = 0,
    faAlphaNumerisch = 1,
    faDatum = 2,
    faBoolean = 3,
    faAufzaehlung = 4,
    faAufzaehlungsliste = 5,
    faDatentypDatum = 6,
    faDatentypBoolean = 7,
    faDatumUhrzeit = 8,
};

// Types of a filter item (Typ).
enum TZubFilterItemTyp : quint8 {
    fiEinzelwerte = 0, // the field Von holds one value or a list of values
    fiBereichsgrenzen = 1, // the fields Von and Bis hold the limits of a range
};

// The translated display name of a kind (empty for an unknown code) and of an
// item type.
QString FilterArtName(quint8 art);
QString FilterItemTypName(quint8 typ);

class TZubFilterItem
{
public:
    TZubFilterItem() = default;
    TZubFilterItem(const TZubFilterItem &other) { Assign(other); }
    TZubFilterItem &operator=(const TZubFilterItem &other)
    {
        Assign(other);
        return *this;
    }
    // Copies all fields, the caption through the multilingual text's copy.
    void Assign(const TZubFilterItem &other);

    QString Name;
    TZubMultiSprache FilterText;
    QString Tabelle;
    QString Von;
    QString Bis;
    quint8 Art = 0;
    quint8 Typ = fiEinzelwerte;
};

class TZubFilteritems
{
public:
    void Add(std::unique_ptr<TZubFilterItem> item) { m_items.push_back(std::move(item)); }
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    // An index out of range raises the list's index error.
    TZubFilterItem *GetItem(int index) const;
    // Empties the target and appends copies of the items whose Tabelle equals
    // the table exactly, in order.
    void CopyItemsOfTable(TZubFilteritems &target, const QString &table) const;

private:
    std::vector<std::unique_ptr<TZubFilterItem>> m_items;
};

class TZubFilterTyp
{
public:
    // Kind 0: a 64-bit integer; kinds 2 and 6: a date of 8 digits; kind 8: a
    // date and time of 14 characters; every other kind: true.
    bool IsValidValue(const QString &text) const;
    // Each text not yet chosen (exact comparison) that is a valid value.
    void AddValue(const QString &text);
    void AddValues(const QStringList &texts);
    // Each text not yet offered; no validity test.
    void AddPreValue(const QString &text);
    void AddPreValues(const QStringList &texts);
    // A real filter value that is neither offered nor looked up yet.
    void AddLookupValue(const QString &text);
    // Deletes, last to first, every entry that is not a valid value.
    void RemoveInvalidValues(QStringList &list) const;

    int ValueCount() const { return int(FilterValue.size()); }
    int PreValueCount() const { return int(FilterPreValues.size()); }
    bool HasPreValues() const { return !FilterPreValues.isEmpty(); }

    QString Filtername;
    bool FilterAktiv = false;
    TZubFilteritems Items;
    TZubMultiSprache FilterText;
    QStringList FilterValue;
    QStringList FilterPreValues;
    QStringList FilterLookupValues;
    quint8 Art = faNumerisch;
    bool FilterHidden = false;
    bool FilterComboLookup = false;
    bool FilterCombo = false;
    // 0 include: a row passes when it fits one of the chosen values;
    // 1 exclude: a row passes when it fits none of them.
    quint8 FilterLogic = 0;
};

// False for the empty text and for the panel's texts for no value and for
// several values (translated); true otherwise.
bool IsRealFilterValue(const QString &text);

// Remembers, on a panel control, the filter type the control edits.
class TFilterNamenObject : public QObject
{
public:
    explicit TFilterNamenObject(QObject *owner) : QObject(owner) { }
    QString FilterName;
};

// Per filter type, the filter panel's own state.
struct TFilterStateRec {
    QString Name;
    int Index = -1;
};

// Creates a name object owned by the control.
void AttachFilterName(QObject *control, const QString &filterName);
// The name of the last name object the component owns; empty when none.
QString GetAttachedFilterName(const QObject *component);
