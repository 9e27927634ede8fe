// The enumeration editors of the display filter panel and of the column
// filter control against a real H2 catalogue.

#include "controls/zub_filter_control.h"
#include "controls/zub_filter_panel.h"

#include "catalogue/zub_filter.h"
#include "controls/zub_enum_edits.h"
#include "controls/zub_enum_set_edits.h"

#include "zub_values_h2_fixture.h"

using namespace Qt::StringLiterals;

namespace
{

// Adds what the filter editors need to the catalogue of the base fixture: a link for the set
// field, and a filter with one type that a panel can edit.
class FilterEnumsH2 : public valuestest::ValuesH2
{
protected:
    void SetUp() override
    {
        // The base class prepares the database, so it has to run before the record is inserted.
        ValuesH2::SetUp();
        TZubRecord link;
        // Ties the field MAT.M_SET to E1. The set editors get their entries through this record,
        // so it must be there before a panel or a control is set up on that field.
        link.SetValue(u"E_FELD"_s, u"MAT.M_SET"_s);
        link.SetValue(u"E_VALUE"_s, u"E1"_s);
        dbs.InsertRecord(u"ENUMLINK"_s, link);
    }

    // A panel for a filter type of the kind over the field, with the values.
    TQKFilterPanel *Panel(quint8 kind, const QString &field, const QStringList &values)
    {
        // The type and its item are handed over to the filter by move, so they are completed first
        // and reached through the filter afterwards.
        auto typ = std::make_unique<TZubFilterTyp>();
        typ->Filtername = u"Farbe"_s;
        typ->Art = kind;
        typ->FilterAktiv = true;
        typ->FilterValue = values;
        auto item = std::make_unique<TZubFilterItem>();
        item->Tabelle = u"MAT"_s;
        item->Von = field;
        typ->Items.Add(std::move(item));
        filter.AddFilterTyp(std::move(typ));
        // The window is the parent and deletes the panel; the tests must not.
        auto *panel = new TQKFilterPanel(&window);
        // Database, index and filter are set before AddFilterTyp, which builds the row editor from
        // them. The index is fixed at 0, so a test calls this function once.
        panel->SetDatabase(&m_config, &dbs, nullptr);
        panel->SetFilterIndex(0);
        panel->SetFilter(&filter);
        panel->AddFilterTyp(*filter.GetFilterTyp(0));
        return panel;
    }

    QWidget window;
    TZubFilter filter;
};

TEST_F(FilterEnumsH2, EnumerationPanelShowsTheValueAndTakesTheChosenToken)
{
    TQKFilterPanel *panel = Panel(faAufzaehlung, u"M_ENUM"_s, { u"T1"_s });
    auto *combo = qobject_cast<TQKEnumComboBox *>(panel->GetRowEditor());
    ASSERT_NE(combo, nullptr);
    // The combo keeps the token T1 as its value and shows the enumeration's text for it.
    EXPECT_EQ(combo->GetValue(), u"T1"_s);
    EXPECT_EQ(combo->currentText(), u"Grün"_s);

    panel->ApplyEditorValue();
    EXPECT_FALSE(filter.Modified()) << "the same value is no change";
    // Choosing an entry changes the combo alone. The filter gets the new token when
    // ApplyEditorValue runs.
    combo->SetValue(u"T2"_s);
    panel->ApplyEditorValue();
    EXPECT_EQ(filter.GetFilterTyp(0)->FilterValue, QStringList { u"T2"_s });
    EXPECT_TRUE(filter.Modified());
    // The empty entry means no filter value: the list becomes empty and does not hold an empty
    // text.
    combo->SetValue(QString());
    panel->ApplyEditorValue();
    EXPECT_TRUE(filter.GetFilterTyp(0)->FilterValue.isEmpty());
}

TEST_F(FilterEnumsH2, SetPanelShowsTheTokensAndTakesThemBackUnwrapped)
{
    TQKFilterPanel *panel = Panel(faAufzaehlungsliste, u"M_SET"_s, { u"T0"_s, u"T2"_s });
    auto *combo = qobject_cast<TQKEnumCheckComboBox *>(panel->GetRowEditor());
    ASSERT_NE(combo, nullptr);
    // The filter stores bare tokens as a list, the combo works on one wrapped string. The panel
    // converts T0, T2 to that string when loading and back when applying.
    EXPECT_EQ(combo->GetValue(), u"<SOE>T0</SOE><SOE>T2</SOE>"_s);
    combo->SetChecked(u"<SOE>T1</SOE>"_s, true);
    panel->ApplyEditorValue();
    // The new token goes to the end, so the order is T0, T2, T1 and not that of the enumeration.
    // Tokens that were there before keep their places.
    EXPECT_EQ(filter.GetFilterTyp(0)->FilterValue, (QStringList { u"T0"_s, u"T2"_s, u"T1"_s }));
    EXPECT_TRUE(filter.Modified());
}

TEST_F(FilterEnumsH2, ColumnFilterOffersOnlyTheEnumerationValuesOfTheRows)
{
    TQKFilterControl control;
    control.Setup(&dbs, nullptr, FeldTyp::Aufzaehlung, u"MAT"_s, u"M_ENUM"_s, u"DE"_s);
    auto *combo = qobject_cast<TQKEnumComboBox *>(control.Editor());
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 4) << "the empty entry and three values";
    // T1 is in no row and disappears, and the empty entry is replaced by the three special ones,
    // which leaves 3 + 2 = 5 entries.
    control.SetValues({ u"T0"_s, u"T2"_s });
    QStringList tokens;
    for (int i = 0; i < combo->count(); ++i)
        tokens.append(combo->GetToken(i));
    EXPECT_EQ(
        tokens, (QStringList { u"<Kein>"_s, u"<Leer>"_s, u"<Nicht leer>"_s, u"T0"_s, u"T2"_s }));
    EXPECT_EQ(combo->itemText(3), u"Rot"_s);

    // The same control is set up for another field type. This replaces its editor, so the combo
    // from above must not be used any more.
    control.Setup(&dbs, nullptr, FeldTyp::Aufzaehlungsliste, u"MAT"_s, u"M_SET"_s, u"DE"_s);
    auto *check = qobject_cast<TQKEnumCheckComboBox *>(control.Editor());
    ASSERT_NE(check, nullptr);
    // T1 occurs in both rows but gives one entry. With T2 that makes two real entries, 3 + 2 = 5
    // in total.
    control.SetValues({ u"<SOE>T1</SOE>"_s, u"<SOE>T2</SOE><SOE>T1</SOE>"_s });
    QStringList texts;
    for (int i = 0; i < check->ItemCount(); ++i)
        texts.append(check->ItemText(i));
    EXPECT_EQ(texts.mid(0, 3), (QStringList { u"<Kein>"_s, u"<Leer>"_s, u"<Nicht leer>"_s }));
    EXPECT_EQ(texts.size(), 5);
    // "Rot" is the text of T0, which none of the rows contains.
    EXPECT_FALSE(texts.contains(u"Rot"_s));
}

} // namespace
