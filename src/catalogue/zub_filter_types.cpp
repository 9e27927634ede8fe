/*
 * Builds up and checks the value lists of the filter types, copies filter items and ties panel
 * controls to filter names. Chosen values pass through IsValidValue, which judges a text by the
 * type's Art, while offered values are only kept free of duplicates. Looked-up values are tested
 * against the offered ones when they are added, so the offered values have to be in place first.
 */
#include "catalogue/zub_filter_types.h"

#include "foundation/containers/zub_maps.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

QString FilterArtName(quint8 art)
{
    switch (art) {
    case faNumerisch: return TranslateW(u"!!Numerisch"_s);
    case faAlphaNumerisch: return TranslateW(u"!!AlphaNumerisch"_s);
    case faDatum: return TranslateW(u"!!Datum"_s);
    case faBoolean: return TranslateW(u"!!Boolean"_s);
    case faAufzaehlung: return TranslateW(u"!!Datentyp Aufzählung"_s);
    case faAufzaehlungsliste: return TranslateW(u"!!Datentyp Aufzählungsliste"_s);
    case faDatentypDatum: return TranslateW(u"!!Datentyp Datum"_s);
    case faDatentypBoolean: return TranslateW(u"!!Datentyp Boolean"_s);
    case faDatumUhrzeit: return TranslateW(u"!!Datentyp Datum mit Uhrzeit"_s);
    default: return QString();
    }
}

QString FilterItemTypName(quint8 typ)
{
    switch (typ) {
    case fiEinzelwerte: return TranslateW(u"!!Einzelwerte"_s);
    case fiBereichsgrenzen: return TranslateW(u"!!Bereichsgrenzen"_s);
    default: return QString();
    }
}

void TZubFilterItem::Assign(const TZubFilterItem &other)
{
    if (&other == this)
        return;
    Name = other.Name;
    FilterText = other.FilterText;
    Tabelle = other.Tabelle;
    Von = other.Von;
    Bis = other.Bis;
    Art = other.Art;
    Typ = other.Typ;
}

TZubFilterItem *TZubFilteritems::GetItem(int index) const
{
    // Tested before the cast below, since a negative index would turn into a huge size_t.
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_items[size_t(index)].get();
}

void TZubFilteritems::CopyItemsOfTable(TZubFilteritems &target, const QString &table) const
{
    // The target must be another list than this one, because the clearing would otherwise remove
    // the items the loop is about to copy.
    target.Clear();
    for (const auto &item : m_items)
        if (item->Tabelle == table)
            target.Add(std::make_unique<TZubFilterItem>(*item));
}

bool TZubFilterTyp::IsValidValue(const QString &text) const
{
    // The kinds that reach the default accept every text, even an empty one.
    switch (Art) {
    case faNumerisch: return IsInt64Text(text);
    case faDatum:
    case faDatentypDatum: return IsDateText(text);
    case faDatumUhrzeit: return IsDateTimeText(text);
    default: return true;
    }
}

void TZubFilterTyp::AddValue(const QString &text)
{
    // A duplicate or invalid text is dropped silently; a caller that must know compares ValueCount
    // before and after.
    if (!FilterValue.contains(text) && IsValidValue(text))
        FilterValue.append(text);
}

void TZubFilterTyp::AddValues(const QStringList &texts)
{
    for (const QString &text : texts)
        AddValue(text);
}

void TZubFilterTyp::AddPreValue(const QString &text)
{
    if (!FilterPreValues.contains(text))
        FilterPreValues.append(text);
}

void TZubFilterTyp::AddPreValues(const QStringList &texts)
{
    for (const QString &text : texts)
        AddPreValue(text);
}

void TZubFilterTyp::AddLookupValue(const QString &text)
{
    if (!FilterPreValues.contains(text) && !FilterLookupValues.contains(text)
        && IsRealFilterValue(text))
        FilterLookupValues.append(text);
}

void TZubFilterTyp::RemoveInvalidValues(QStringList &list) const
{
    // Running backwards keeps the indexes still to be visited valid when an entry is removed.
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (!IsValidValue(list.at(i)))
            list.removeAt(i);
}

bool IsRealFilterValue(const QString &text)
{
    // The comparison uses the current translation, so a placeholder text kept from another
    // language counts as a real value.
    return !text.isEmpty() && text != TranslateW(u"!!<Kein>"_s)
        && text != TranslateW(u"!!mehrere Werte"_s);
}

void AttachFilterName(QObject *control, const QString &filterName)
{
    // The control is the parent and deletes the object with itself. A second call adds another
    // object and leaves the first in place.
    auto *name = new TFilterNamenObject(control);
    name->FilterName = filterName;
}

QString GetAttachedFilterName(const QObject *component)
{
    if (!component)
        return QString();
    const QObjectList &children = component->children();
    // Children are kept in the order they were added, so searching from the end finds the latest
    // name. TFilterNamenObject has no Q_OBJECT macro, which rules out qobject_cast.
    for (qsizetype i = children.size() - 1; i >= 0; --i)
        if (const auto *name = dynamic_cast<const TFilterNamenObject *>(children.at(i)))
            return name->FilterName;
    return QString();
}
