// Filter types and items: value checks by kind, offered and looked-up values,
// items of one table.

#include "catalogue/zub_filter_types.h"

#include "ui/zub_translate.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Runs the filter model without a database: Art decides what counts as a valid value, and
// AddValues passes on only values that are valid and not yet held. The two lists of a filter type,
// offered and looked-up, are filled through separate calls, and the second depends on what the
// first already holds.
TEST(FilterTyp, ValuesAreCheckedByKindAndComparedExactly)
{
    TZubFilterTyp date;
    date.Art = faDatum;
    EXPECT_TRUE(date.IsValidValue(u"20240131"_s));
    EXPECT_FALSE(date.IsValidValue(u"2024-01-31"_s));
    // Eight digits alone are not enough: day 00 fails, so the stamp must also be a real date.
    EXPECT_FALSE(date.IsValidValue(u"20240100"_s));
    QStringList values { u"2024-01-31"_s, u"20240131"_s, u"20240100"_s };
    date.RemoveInvalidValues(values);
    EXPECT_EQ(values, QStringList { u"20240131"_s });

    TZubFilterTyp stamp;
    stamp.Art = faDatumUhrzeit;
    EXPECT_TRUE(stamp.IsValidValue(u"20240131235959"_s));
    EXPECT_FALSE(stamp.IsValidValue(u"2024013123595"_s));
    EXPECT_FALSE(stamp.IsValidValue(u"20240100000000"_s));

    TZubFilterTyp number;
    // Art keeps its default here, which takes "12" and "-3" but drops "x"; the second "12" goes as
    // a duplicate.
    number.AddValues({ u"12"_s, u"x"_s, u"12"_s, u"-3"_s });
    EXPECT_EQ(number.FilterValue, (QStringList { u"12"_s, u"-3"_s }));

    TZubFilterTyp text;
    text.Art = faAlphaNumerisch;
    text.AddValues({ u"abc"_s, u"ABC"_s, u"abc"_s });
    EXPECT_EQ(text.FilterValue, (QStringList { u"abc"_s, u"ABC"_s }));
}

TEST(FilterTyp, LookupValuesSkipOfferedAndPanelTexts)
{
    TZubFilterTyp typ;
    typ.Art = faAlphaNumerisch;
    typ.AddPreValues({ u"A"_s, u"B"_s, u"A"_s });
    EXPECT_EQ(typ.PreValueCount(), 2);
    typ.AddLookupValue(u"A"_s);
    typ.AddLookupValue(QString());
    // The panel's own texts are passed in translated form, as that is the form the lookup has to
    // recognise and skip.
    typ.AddLookupValue(TranslateW(u"!!mehrere Werte"_s));
    typ.AddLookupValue(TranslateW(u"!!<Kein>"_s));
    typ.AddLookupValue(u"C"_s);
    typ.AddLookupValue(u"C"_s);
    EXPECT_EQ(typ.FilterLookupValues, QStringList { u"C"_s });
}

TEST(FilterItems, CopyItemsOfTableComparesTheTableExactly)
{
    TZubFilteritems items;
    for (const QString &table : { u"KATALOG"_s, u"MAT"_s, u"KATALOG"_s }) {
        auto item = std::make_unique<TZubFilterItem>();
        item->Tabelle = table;
        item->Von = table + u"_VON"_s;
        item->FilterText.SetText(u"DE"_s, u"Seriennummer"_s);
        items.Add(std::move(item));
    }
    TZubFilteritems copy;
    items.CopyItemsOfTable(copy, u"KATALOG"_s);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.GetItem(1)->FilterText.GetText(u"DE"_s), u"Seriennummer"_s);
    // The target still holds two items from the first call, so a count of 0 also shows that
    // copying empties it first.
    items.CopyItemsOfTable(copy, u"katalog"_s);
    EXPECT_EQ(copy.Count(), 0);
}

TEST(FilterName, TheLastAttachedNameCounts)
{
    QObject control;
    EXPECT_TRUE(GetAttachedFilterName(&control).isEmpty());
    AttachFilterName(&control, u"Serie"_s);
    AttachFilterName(&control, u"Datum"_s);
    EXPECT_EQ(GetAttachedFilterName(&control), u"Datum"_s);
}
