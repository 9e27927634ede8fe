// The generated field editor against a real H2 catalogue and the program's
// own data dictionary, with user fields of every type added to MAT.

#include "controls/zub_edit_controls.h"

#include "authoring/zub_edit_settings.h"
#include "controls_test_helpers.h"
#include "foundation/core/zub_exception.h"
#include "controls/zub_date_edits.h"
#include "controls/zub_enum_edits.h"
#include "controls/zub_enum_set_edits.h"
#include "controls/zub_price_edit.h"
#include "controls/zub_reusable_texts.h"
#include "controls/zub_sprach_edit.h"
#include "controls/zub_value_edits.h"
#include "ui/zub_translate.h"
#include "zub_values_h2_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// The field editor's services as the program registers them.
TQKEditControlServices AuthoringServices()
{
    TQKEditControlServices services;
    services.IsValueListField = UsesValueListEditor;
    services.IsSortedValueListField = ValueListIsSorted;
    services.FillValueList = FillValueList;
    services.ValueListDisplayText = ValueListText;
    services.IsOrderDateField = IsOrderDateField;
    return services;
}

class EditControlH2 : public valuestest::ValuesH2
{
protected:
    void SetUp() override
    {
        ValuesH2::SetUp();
        if (HasFatalFailure())
            return;
        TZubDataBaseDescription dictionary;
        m_config.GetDataBaseDescription(dictionary);
        const auto add = [&](const QString &field, TZubFeldTyp type, int size) {
            return dictionary.AddField(
                u"MAT"_s, field, QString(), size, type, FieldFlag::Default, 0, false);
        };
        add(u"M_BOOL"_s, FeldTyp::Boolean, 1);
        add(u"M_INT"_s, FeldTyp::Integer, 10);
        add(u"M_FLOAT"_s, FeldTyp::Float, 12);
        add(u"M_PATH"_s, FeldTyp::Path, 80);
        add(u"M_PRICE"_s, FeldTyp::Preis, 12);
        add(u"M_DATE"_s, FeldTyp::Datum, 8);
        add(u"M_STAMP14"_s, FeldTyp::DatumMitUhrzeit, 14);
        add(u"M_MEMO"_s, FeldTyp::Memo, 200);
        add(u"M_BLOB"_s, FeldTyp::Blob, 0);
        add(u"M_PIC"_s, FeldTyp::Zusatzgrafik, 100);
        add(u"M_ENUM"_s, FeldTyp::Aufzaehlung, 20);
        add(u"M_SET"_s, FeldTyp::Aufzaehlungsliste, 100);
        static_cast<TEnumTypeConfig *>(add(u"M_ENUMLB"_s, FeldTyp::Aufzaehlung, 20)->TypeConfig())
            ->EnumListBox
            = true;
        static_cast<TSoEnumTypeConfig *>(
            add(u"M_SETLB"_s, FeldTyp::Aufzaehlungsliste, 100)->TypeConfig())
            ->SoEnumListBox
            = true;
        m_config.WriteDataBaseDescription(dictionary);
        for (const QString &field : { u"MAT.M_SET"_s, u"MAT.M_ENUMLB"_s, u"MAT.M_SETLB"_s }) {
            TZubRecord link;
            link.SetValue(u"E_FELD"_s, field);
            link.SetValue(u"E_VALUE"_s, u"E1"_s);
            dbs.InsertRecord(u"ENUMLINK"_s, link);
        }
        m_config.WriteStrings(
            u"DATABASE\\Bestellung\\Versandart\\DE"_s, { u"Post"_s, u"Spedition"_s });
        m_config.WriteStrings(u"DATABASE\\LANGUAGES"_s, { u"DE"_s, u"EN"_s });
        m_config.WriteBool(u"VIEWER\\DateUseOsSettings"_s, false);
        m_config.WriteString(u"VIEWER\\DateMultiSprachMask\\DE"_s, u"dd\".\"MM\".\"yyyy"_s);
        m_config.WriteString(u"VIEWER\\DateMultiSprachTimeMask\\DE"_s, u"HH\":\"mm\":\"ss"_s);
        SetEditControlServices(AuthoringServices());
        m_form.resize(500, 400);
    }

    void TearDown() override
    {
        SetEditControlServices({});
        ValuesH2::TearDown();
    }

    TQKEditControl *Create(const QString &tableField, TQKEditControlKind kind, const QString &value,
        bool multiSelect = false)
    {
        const QStringList parts = tableField.split(u'.');
        return new TQKEditControl(&m_form, &dbs, nullptr, parts[0], parts[1], u"DE"_s, u"DE"_s,
            value, &m_form, kind, multiSelect, u"DE"_s);
    }

    static QString Value(const TQKEditControl *editor)
    {
        QString text;
        EditControlGetValue(editor, text);
        return text;
    }

    QWidget m_form;
};

QString Soe(const QStringList &tokens)
{
    QString text;
    for (const QString &token : tokens)
        text += u"<SOE>"_s + token + u"</SOE>"_s;
    return text;
}

struct TControlCase {
    const char *name;
    QString field;
    TQKEditControlKind kind;
    bool multiSelect;
    const char *controlClass;
    QString initial;
    QString next;
};

// One row per field type, kind and special field: the control made, the
// initial value read back, then a second value set and read back, all in
// stored form.
TEST_F(EditControlH2, ControlAndStoredValueRoundTripPerTypeKindAndSpecialField)
{
    const TControlCase cases[] = {
        { "BooleanSearch", u"MAT.M_BOOL"_s, ekSearch, false, "TQKBooleanSelect", QString(),
            u"0"_s },
        { "BooleanFastSearch", u"MAT.M_BOOL"_s, ekFastSearch, false, "TQKBooleanSelect", u"1"_s,
            QString() },
        { "BooleanRecord", u"MAT.M_BOOL"_s, ekRecordEdit, false, "QCheckBox", u"1"_s, u"0"_s },
        { "BooleanOrder", u"MAT.M_BOOL"_s, ekOrder, false, "QCheckBox", u"0"_s, u"1"_s },
        { "Integer", u"MAT.M_INT"_s, ekRecordEdit, false, "TQKIntegerEdit", u"42"_s, u"-7"_s },
        { "IntegerEmpty", u"MAT.M_INT"_s, ekSearch, false, "TQKIntegerEdit", QString(), u"3"_s },
        { "FloatOrderItemInput", u"MAT.M_FLOAT"_s, ekOrderItemInput, false, "TQKButtonEdit",
            u"1.5"_s, u"2,25"_s },
        { "FloatOrderItem", u"MAT.M_FLOAT"_s, ekOrderItem, false, "QLineEdit", u"1.5"_s, u"x"_s },
        { "Path", u"MAT.M_PATH"_s, ekRecordEdit, false, "QLineEdit", u"a/b.pdf"_s, u"c"_s },
        { "PriceWithValue", u"MAT.M_PRICE"_s, ekRecordEdit, false, "TQKPriceEdit", u"12.5"_s,
            u"0.00"_s },
        // Both empty: the initial value equals the country's substitute text.
        { "PriceEmpty", u"MAT.M_PRICE"_s, ekRecordEdit, false, "QLineEdit", QString(), u"7"_s },
        { "DateSearch", u"MAT.M_DATE"_s, ekSearch, false, "TQKSearchDateEdit", u"2024????"_s,
            u"20240131"_s },
        { "DateRecord", u"MAT.M_DATE"_s, ekRecordEdit, false, "TQKDateEdit", u"20240131"_s,
            u"19991231"_s },
        { "StampSearch", u"MAT.M_STAMP14"_s, ekSearch, false, "TQKSearchDateTimeEdit",
            u"20240131235959"_s, QString() },
        { "StampOrder", u"MAT.M_STAMP14"_s, ekOrder, false, "TQKDateTimeEdit", u"20240131235959"_s,
            u"20000101000000"_s },
        { "MemoRecord", u"MAT.M_MEMO"_s, ekRecordEdit, false, "TQKMemoEdit", u"lang"_s, u"neu"_s },
        { "MemoSearch", u"MAT.M_MEMO"_s, ekSearch, false, "QLineEdit", u"lang*"_s, u"x"_s },
        { "Picture", u"MAT.M_PIC"_s, ekRecordEdit, false, "TQKPictureEdit", u"a.png"_s,
            u"b.png"_s },
        { "EnumCombo", u"MAT.M_ENUM"_s, ekRecordEdit, false, "TQKEnumComboBox", u"T1"_s, u"T2"_s },
        { "EnumMultiSearch", u"MAT.M_ENUM"_s, ekSearch, true, "TQKEnumCheckComboBox",
            Soe({ u"T2"_s, u"T0"_s }), Soe({ u"T1"_s }) },
        { "EnumListBox", u"MAT.M_ENUMLB"_s, ekRecordEdit, false, "TQKEnumListBox", u"T2"_s,
            u"T0"_s },
        { "EnumListBoxMulti", u"MAT.M_ENUMLB"_s, ekSearch, true, "TQKEnumCheckListBox",
            Soe({ u"T1"_s }), Soe({ u"T0"_s, u"T2"_s }) },
        { "EnumListFastSearch", u"MAT.M_ENUMLB"_s, ekFastSearch, false, "TQKEnumComboBox", u"T0"_s,
            u"T1"_s },
        { "SetCombo", u"MAT.M_SET"_s, ekRecordEdit, false, "TQKEnumCheckComboBox",
            Soe({ u"T1"_s, u"T0"_s }), QString() },
        { "SetListBox", u"MAT.M_SETLB"_s, ekRecordEdit, false, "TQKEnumCheckListBox",
            Soe({ u"T2"_s }), Soe({ u"T0"_s }) },
        { "MultilingualSearch", u"MAT.M_TEXTNR"_s, ekSearch, false, "QLineEdit", u"Schr*"_s,
            u"x"_s },
        { "MultilingualOrder", u"MAT.M_TEXTNR"_s, ekOrder, false, "QLineEdit", u"abc"_s, u"x"_s },
        { "MissingField", u"MAT.M_NOSUCH"_s, ekOrderItemInput, false, "TQKButtonEdit", u"frei"_s,
            u"x"_s },
        { "ShowIcon", u"ENUM.E_SHOWICON"_s, ekRecordEdit, false, "TQKComboTokenTextEdit", u"1"_s,
            u"2"_s },
        { "PoolLanguage", u"POOL.P_SPRACH"_s, ekRecordEdit, false, "TQKComboSprachEditP_Sprach",
            u"EN"_s, QString() },
        { "DocumentLanguage", u"DOKU.D_SPRACH"_s, ekSearch, false, "TQKComboSprachEdit", u"DE"_s,
            u"EN"_s },
        { "OrderKind", u"BEST_H.B_ART"_s, ekOrder, false, "TQKComboNrSprachBox", u"1"_s, u"2"_s },
        { "Shipping", u"BEST_H.B_VERSAND"_s, ekOrder, false, "QComboBox", u"Post"_s,
            u"Spedition"_s },
        { "ValueList", u"KATALOG.K_EBENE"_s, ekRecordEdit, false, "QComboBox", u"Frei"_s,
            u"Anders"_s },
        { "OrderDate", u"BEST_H.B_DATUM"_s, ekOrder, false, "TQKDateEdit", u"20230704"_s,
            u"20240101"_s },
        { "Fulltext", u"DOKU.$$FulltextField$$"_s, ekSearch, false, "TQKButtonEdit", u"+Motor"_s,
            u"x"_s },
    };
    for (const TControlCase &c : cases) {
        SCOPED_TRACE(c.name);
        TQKEditControl *editor = Create(c.field, c.kind, c.initial, c.multiSelect);
        QWidget *control = EditControlGetControl(editor);
        ASSERT_NE(control, nullptr);
        EXPECT_STREQ(control->metaObject()->className(), c.controlClass);
        EXPECT_EQ(control->parentWidget(), &m_form);
        EXPECT_FALSE(control->isHidden());
        EXPECT_TRUE(control->isEnabled());
        EXPECT_EQ(Value(editor), c.initial);
        EditControlSetValue(editor, c.next);
        EXPECT_EQ(Value(editor), c.next);
        EditControlFree(editor);
        delete control;
    }
}

TEST_F(EditControlH2, BlobFieldRaisesBeforeAnyControlExists)
{
    try {
        Create(u"MAT.M_BLOB"_s, ekRecordEdit, QString());
        FAIL() << "no exception";
    } catch (const QKException &error) {
        EXPECT_EQ(error.WideMessage(), u"QKEditControls: Blob Field encountered"_s);
    }
    EXPECT_TRUE(m_form.findChildren<QWidget *>().isEmpty());
}

// A record edit shows the texts of the text number in every language; its
// value is the text in the data language.
TEST_F(EditControlH2, MultilingualRecordFieldLoadsItsTextsAndGivesTheDataLanguageText)
{
    AddText(u"MAT.M_TEXTNR"_s, u"500"_s, u"DE"_s, u"Schraube"_s);
    TQKEditControl *editor = Create(u"MAT.M_TEXTNR"_s, ekRecordEdit, u"500"_s);
    auto *edit = qobject_cast<TQKSprachEditWithTextId *>(EditControlGetControl(editor));
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(editor->IsPlainText());
    EXPECT_EQ(Value(editor), u"Schraube"_s);
    TZubMultiSprache *value = EditControlGetMultiSprache(editor);
    ASSERT_NE(value, nullptr);
    // The missing database language is there, with an empty text.
    EXPECT_TRUE(value->HasLanguage(u"EN"_s));
    EXPECT_TRUE(value->GetText(u"EN"_s).isEmpty());
    EXPECT_EQ(edit->GetLanguage(), u"DE"_s);
    EXPECT_TRUE(EditControlValueFitsField(editor));
    value->SetText(u"EN"_s, QString(60, u'x'));
    EXPECT_FALSE(EditControlValueFitsField(editor));
    delete editor;
}

TEST_F(EditControlH2, DisplayTextsOfTheYesNoComboAndTheEnumerationCombo)
{
    TQKEditControl *yesNo = Create(u"MAT.M_BOOL"_s, ekSearch, u"1"_s);
    QString text;
    EditControlGetDisplayText(yesNo, text);
    EXPECT_EQ(text, TranslateW(u"!!Ja"_s));
    EditControlSetDisplayText(yesNo, TranslateW(u"!!Nein"_s));
    EXPECT_EQ(Value(yesNo), u"0"_s);
    EditControlSetDisplayText(yesNo, u"vielleicht"_s);
    EXPECT_EQ(Value(yesNo), QString());

    TQKEditControl *box = Create(u"MAT.M_BOOL"_s, ekRecordEdit, u"1"_s);
    EditControlGetDisplayText(box, text);
    EXPECT_EQ(text, u"1"_s);

    TQKEditControl *enumeration = Create(u"MAT.M_ENUM"_s, ekRecordEdit, u"T2"_s);
    EditControlGetDisplayText(enumeration, text);
    EXPECT_EQ(text, u"Blau <b>"_s);
    EditControlSetDisplayText(enumeration, u"Rot"_s);
    EXPECT_EQ(Value(enumeration), u"T0"_s);
    EditControlSetDisplayText(enumeration, u"unbekannt"_s);
    EXPECT_EQ(Value(enumeration), u"T0"_s);
    delete yesNo;
    delete box;
    delete enumeration;
}

TEST_F(EditControlH2, ValueListsOfCheckControlsUseThePattern)
{
    TQKEditControl *set = Create(u"MAT.M_ENUM"_s, ekSearch, Soe({ u"T2"_s, u"T0"_s }), true);
    QStringList list;
    EditControlGetValueList(set, list, u"E_TOKEN = '%s'"_s);
    EXPECT_EQ(list, (QStringList { u"E_TOKEN = 'T2'"_s, u"E_TOKEN = 'T0'"_s }));

    // A single-choice enumeration appends nothing; other fields their value.
    TQKEditControl *single = Create(u"MAT.M_ENUM"_s, ekSearch, u"T1"_s);
    list.clear();
    EditControlGetValueList(single, list, u"%s"_s);
    EXPECT_TRUE(list.isEmpty());
    TQKEditControl *number = Create(u"MAT.M_INT"_s, ekSearch, u"5"_s);
    EditControlGetValueList(number, list, u"x%s"_s);
    EXPECT_EQ(list, QStringList { u"5"_s });
    delete set;
    delete single;
    delete number;
}

TEST_F(EditControlH2, OrderKindFallsBackToTheDefaultKindAndShippingStartsWithTwoBlanks)
{
    TQKEditControl *kind = Create(u"BEST_H.B_ART"_s, ekOrder, u"abc"_s);
    EXPECT_EQ(Value(kind), u"0"_s);
    EditControlSetValue(kind, u"2"_s);
    EditControlSetValue(kind, u"99"_s);
    EXPECT_EQ(Value(kind), u"0"_s);

    TQKEditControl *shipping = Create(u"BEST_H.B_VERSAND"_s, ekOrder, QString());
    auto *combo = qobject_cast<QComboBox *>(EditControlGetControl(shipping));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->itemText(0), u"  "_s);
    EXPECT_EQ(combo->currentIndex(), -1);
    delete kind;
    delete shipping;
}

TEST_F(EditControlH2, MaximumLengthByKind)
{
    TZubDataBaseDescription dictionary;
    m_config.GetDataBaseDescription(dictionary);
    const int orderValueSize = dictionary.FindField(u"SBDETAIL"_s, u"B_VALUE"_s)->Size();
    ASSERT_NE(orderValueSize, 80);
    const std::pair<TQKEditControlKind, int> cases[]
        = { { ekRecordEdit, 80 }, { ekOrderItem, orderValueSize },
              { ekOrderItemInput, orderValueSize }, { ekSearch, 32767 } };
    for (const auto &[kind, length] : cases) {
        SCOPED_TRACE(int(kind));
        TQKEditControl *editor = Create(u"MAT.M_PATH"_s, kind, QString());
        EXPECT_EQ(qobject_cast<QLineEdit *>(EditControlGetControl(editor))->maxLength(), length);
        delete editor;
    }
}

TEST_F(EditControlH2, ReadOnlyStateOfPriceEditorAndCheckCombo)
{
    TQKEditControl *price = Create(u"MAT.M_PRICE"_s, ekRecordEdit, u"3"_s);
    TQKEditControl *set = Create(u"MAT.M_SET"_s, ekRecordEdit, QString());
    TQKEditControl *text = Create(u"MAT.M_PATH"_s, ekRecordEdit, QString());
    EXPECT_TRUE(EditControlIsReadOnly(price));
    EXPECT_TRUE(EditControlIsReadOnly(set));
    EditControlSetReadOnly(set, false);
    EXPECT_TRUE(set->Control()->isEnabled());
    EXPECT_FALSE(EditControlIsReadOnly(text));
    EditControlSetReadOnly(text, true);
    EXPECT_TRUE(qobject_cast<QLineEdit *>(text->Control())->isReadOnly());
    delete price;
    delete set;
    delete text;
}

// With auto-completion on, a search field asks the form for suggestions
// through the field editor and shows them under the edit on the form.
TEST_F(EditControlH2, SearchFieldWithAutoCompletionShowsTheFormsSuggestions)
{
    m_config.WriteBool(u"DATABASE\\Suche\\AutoCompletion"_s, true);
    auto *panel = new QWidget(&m_form);
    panel->setGeometry(10, 10, 300, 100);
    auto *editor = new TQKEditControl(&m_form, &dbs, nullptr, u"MAT"_s, u"M_MATNR"_s, u"DE"_s,
        u"DE"_s, QString(), panel, ekSearch, false, u"DE"_s);
    auto *edit = qobject_cast<TQKStringEditAutoComplete *>(EditControlGetControl(editor));
    ASSERT_NE(edit, nullptr);
    edit->setGeometry(5, 5, 150, 22);
    QString asked;
    EditControlSetOnGetSuggestions(editor,
        [&](QStringList &values, const QString &table, const QString &field, const QString &typed) {
            asked = table + u"."_s + field + u":"_s + typed;
            values = { u"M8x20"_s, u"M8x25"_s };
            return true;
        });
    zubtest::ShowActive(m_form);
    EditControlSetFocus(editor);
    QTest::keyClicks(edit, u"M8"_s);
    EXPECT_EQ(asked, u"MAT.M_MATNR:M8"_s);
    TQKAutoCompleteListBox *list = edit->List();
    ASSERT_TRUE(list->IsShowing());
    EXPECT_EQ(list->parentWidget(), &m_form);
    EXPECT_EQ(list->pos(), QPoint(15, 37));

    // Down in the edit goes through the field editor's key handling.
    QTest::keyClick(edit, Qt::Key_Down);
    ASSERT_TRUE(list->hasFocus());
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(Value(editor), u"M8"_s);
    EXPECT_FALSE(list->IsShowing());
    delete editor;
}

} // namespace
