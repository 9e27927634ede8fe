/*
 * Drives the combo boxes, number fields and price field through their setters and simulated keys,
 * then compares what they show with what they give back. The two often differ: a price is shown
 * with padded decimals but returned in a short form with a point, and a combo box shows a text but
 * returns its token. Tests that need languages or price settings first build a project
 * configuration and hand it to the widget, and only then set a value. Many widgets get a parent
 * window, because some of the combo boxes ignore SetValue without one.
 */
#include "controls/zub_price_edit.h"
#include "controls/zub_value_edits.h"

#include "catalogue/zub_prices.h"
#include "config/zub_config.h"
#include "config/zub_dictionary_overrides.h"
#include "foundation/core/zub_exception.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <limits>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// A project with the document languages DE, EN and FR and, unless empty, a
// current currency.
std::unique_ptr<TZubConfigExe> MakeValueConfig(const QString &currency = QString())
{
    // Each call uses its own new folder, so settings written by one test do not reach another. The
    // caller owns the configuration and passes a plain pointer to the widgets; declaring it before
    // them makes it outlive them.
    auto config = std::make_unique<TZubConfigExe>();
    const QString path = zubtest::NewFolder() + u"/katalog.qkk"_s;
    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(config->OpenConfigFile(path, true));
    config->WriteStrings(u"DATABASE\\Doku\\LANGUAGES"_s, { u"DE"_s, u"EN"_s, u"FR"_s });
    if (!currency.isEmpty())
        config->WriteString(u"USER\\Preis\\aktwkz"_s, currency);
    return config;
}

QStringList ValueItemTexts(const QComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts.append(box.itemText(i));
    return texts;
}

} // namespace

// --- tokens with texts --------------------------------------------------------------

TEST(ComboTokenTextEdit, AssignTokenTexts_RefusesUnevenOrRepeatedListsAndKeepsTheOldOnes)
{
    QWidget window;
    TQKComboTokenTextEdit box(&window);
    // The leading exclamation marks of the texts are not part of what is shown: "!!Text anzeigen"
    // becomes the entry "Text anzeigen". The lists set here are the ones both refused calls must
    // leave alone.
    box.AssignTokenTexts(
        { u"0"_s, u"1"_s }, { u"!!Text anzeigen"_s, u"!!Icon anzeigen"_s }, u"DE"_s);
    try {
        // One token against two texts is refused with its own message, different from the one for
        // a repeated token. FAIL is reached only if the call does not throw.
        box.AssignTokenTexts({ u"a"_s }, { u"x"_s, u"y"_s }, u"DE"_s);
        FAIL() << "uneven lists taken";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Ungültige Übergabewerte."_s);
    }
    try {
        box.AssignTokenTexts({ u"a"_s, u"a"_s }, { u"x"_s, u"y"_s }, u"DE"_s);
        FAIL() << "a repeated token taken";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Die Übergabewerte sind nicht eindeutig."_s);
    }
    // Both checks have to come before the old entries are touched, otherwise a refused call would
    // leave the box empty or half filled.
    EXPECT_EQ(box.Tokens(), QStringList({ u"0"_s, u"1"_s }));
    EXPECT_EQ(ValueItemTexts(box), QStringList({ u"Text anzeigen"_s, u"Icon anzeigen"_s }));

    // Changing the display mode rewrites the entries already in the box, and the tokens stay the
    // same. An index past the end, here 2 with two entries, gives an empty text.
    box.SetDisplayMode(TQKComboTokenTextEdit::dmTokenAndText);
    EXPECT_EQ(box.GetItemText(1), u"1 Icon anzeigen"_s);
    box.SetDisplayMode(TQKComboTokenTextEdit::dmToken);
    EXPECT_EQ(ValueItemTexts(box), QStringList({ u"0"_s, u"1"_s }));
    EXPECT_TRUE(box.GetItemText(2).isEmpty());
}

TEST(ComboTokenTextEdit, SetValue_SelectsTheTokenElseTheFirstEntryAndNeedsAParent)
{
    QWidget window;
    TQKComboTokenTextEdit box(&window);
    box.SetValue(u"x"_s);
    EXPECT_EQ(box.currentIndex(), -1) << "an empty box selects nothing";
    EXPECT_TRUE(box.GetValue().isEmpty());

    // The first token is empty, so the fallback to entry 0 for the unknown token 7 selects the
    // empty entry. Token 1 is selected before that, which makes the move visible.
    box.SetTokenTexts({ QString(), u"0"_s, u"1"_s }, { QString(), u"Text"_s, u"Icon"_s });
    box.SetValue(u"1"_s);
    EXPECT_EQ(box.GetValue(), u"1"_s);
    box.SetValue(u"7"_s);
    EXPECT_EQ(box.currentIndex(), 0);
    // Inserting at 1 puts the new entry between the empty one and token 0, and the token and text
    // lists must shift together.
    box.InsertItem(1, u"2"_s, u"Beides"_s);
    EXPECT_EQ(box.IndexOfToken(u"2"_s), 1);
    EXPECT_EQ(box.itemText(1), u"Beides"_s);

    TQKComboTokenTextEdit orphan;
    orphan.SetTokenTexts({ u"0"_s, u"1"_s }, { u"a"_s, u"b"_s });
    // Entry 0 is selected by hand first. If the value were taken, the box would move to entry 1.
    orphan.setCurrentIndex(0);
    orphan.SetValue(u"1"_s);
    EXPECT_EQ(orphan.GetValue(), u"0"_s) << "without a parent the value is ignored";
}

// --- languages ----------------------------------------------------------------------

TEST(ComboSprachEdit, UnlistedCode_IsShownAndGivenBack)
{
    const auto config = MakeValueConfig();
    QWidget window;
    TQKComboSprachEdit box(&window);
    box.LoadLanguages(config.get(), u"DE"_s);
    ASSERT_EQ(box.Tokens(), QStringList({ u"DE"_s, u"EN"_s, u"FR"_s }));
    // Just the code and the space after it are compared, so the check does not depend on the name
    // of the language.
    EXPECT_TRUE(box.itemText(0).startsWith(u"DE "_s)) << box.itemText(0).toStdString();

    box.SetValue(u"EN"_s);
    EXPECT_EQ(box.GetValue(), u"EN"_s);
    // A code missing from the list must not be lost when a record is shown and saved again. No
    // entry is selected, yet the box keeps the code, returns it and shows it as the placeholder.
    // The next listed code has to clear that placeholder.
    box.SetValue(u"XX"_s);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.GetValue(), u"XX"_s);
    EXPECT_EQ(box.GetDisplayText(), u"XX"_s);
    EXPECT_EQ(box.placeholderText(), u"XX"_s);
    box.SetValue(u"FR"_s);
    EXPECT_EQ(box.GetValue(), u"FR"_s);
    EXPECT_TRUE(box.placeholderText().isEmpty());
}

TEST(ComboSprachEditP_Sprach, EmptyValue_IsTheNoLanguageEntry)
{
    const auto config = MakeValueConfig();
    QWidget window;
    TQKComboSprachEditP_Sprach box(&window);
    box.LoadLanguages(config.get(), u"DE"_s);
    // Three document languages and the added entry for no language make four. Its token is "--",
    // but GetValue turns it into an empty string, so the dashes do not reach the stored data.
    ASSERT_EQ(box.count(), 4);
    EXPECT_EQ(box.GetToken(0), u"--"_s);
    EXPECT_EQ(box.itemText(0), u"-- (Keine Sprache)"_s);
    // EN is selected first so that the return to entry 0 is a real change.
    box.SetValue(u"EN"_s);
    EXPECT_EQ(box.GetValue(), u"EN"_s);
    box.SetValue(QString());
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_TRUE(box.GetValue().isEmpty());
}

// --- order kinds --------------------------------------------------------------------

TEST(ComboNrSprachBox, Selection_ByNumberDefaultAndFirstEntry)
{
    QWidget window;
    TQKComboNrSprachBox box(&window);
    // With nothing selected the box returns -1, so -1 cannot serve as the number of an entry.
    EXPECT_EQ(box.GetValue(), -1);
    const auto names = [](const QString &de, const QString &en) {
        TZubMultiSprache value;
        value.SetText(u"DE"_s, de);
        if (!en.isEmpty())
            value.SetText(u"EN"_s, en);
        return value;
    };
    // AddItem returns the index of the new entry, which is separate from its number: number 5 gets
    // index 2. The last argument marks a default kind. Two entries carry it, and the first of
    // them, index 1, is the one that counts.
    EXPECT_EQ(box.AddItem(1, names(u"Bestellung"_s, u"Order"_s), false), 0);
    EXPECT_EQ(box.AddItem(2, names(u"Anfrage"_s, u"Enquiry"_s), true), 1);
    EXPECT_EQ(box.AddItem(5, names(u"Angebot"_s, QString()), true), 2);
    EXPECT_EQ(ValueItemTexts(box), QStringList({ u"Bestellung"_s, u"Anfrage"_s, u"Angebot"_s }));
    EXPECT_EQ(box.DefaultIndex(), 1);

    box.SelectValue(5);
    EXPECT_EQ(box.GetValue(), 5);
    // The two setters differ for a missing number. SelectValue(9) goes to the default kind, number
    // 2, while SetValue(9) goes to the first entry, number 1.
    box.SelectValue(9);
    EXPECT_EQ(box.GetValue(), 2) << "a missing number selects the first default kind";
    box.SetValue(9);
    EXPECT_EQ(box.GetValue(), 1) << "SetValue falls back to the first entry";
    box.SetValue(5);
    EXPECT_EQ(box.currentIndex(), 2);

    box.SetLanguage(u"EN"_s);
    // A kind without a text in the chosen language shows an empty entry. It does not fall back to
    // German, and it stays in the list so that the indexes keep matching.
    EXPECT_EQ(ValueItemTexts(box), QStringList({ u"Order"_s, u"Enquiry"_s, QString() }));

    // Clearing must also forget the default kind, or the next SelectValue(9) would still find one.
    box.ClearItems();
    box.AddItem(1, names(u"Bestellung"_s, QString()), false);
    box.SelectValue(9);
    EXPECT_EQ(box.GetValue(), -1) << "no default kind: nothing selected";
}

// --- yes / no -----------------------------------------------------------------------

struct BooleanCase {
    // The name becomes part of the test name, where googletest accepts letters, digits and
    // underscores, so it cannot simply repeat the text.
    const char *name;
    QString text;
    QString value;
};

class BooleanSelectValues : public testing::TestWithParam<BooleanCase>
{
};

TEST_P(BooleanSelectValues, SetValue_ReadsTheTextAsABoolean)
{
    QWidget window;
    TQKBooleanSelect box(&window);
    box.SetValue(GetParam().text);
    EXPECT_EQ(box.GetValue(), GetParam().value);
    // A box with no selection would also return an empty value, so the index is needed to show
    // that the empty entry itself is selected.
    if (GetParam().text.isEmpty()) {
        EXPECT_EQ(box.currentIndex(), 0);
    }
}

// English and German words count alike, in either case for the letters y, j and x. A text that is
// not recognised, such as abc, means no. Only an empty text stays empty, as a third state next to
// yes and no.
INSTANTIATE_TEST_SUITE_P(Texts, BooleanSelectValues,
    testing::Values(BooleanCase { "one", u"1"_s, u"1"_s }, BooleanCase { "Y", u"Y"_s, u"1"_s },
        BooleanCase { "y", u"yes"_s, u"1"_s }, BooleanCase { "J", u"Ja"_s, u"1"_s },
        BooleanCase { "j", u"j"_s, u"1"_s }, BooleanCase { "X", u"X"_s, u"1"_s },
        BooleanCase { "x", u"x"_s, u"1"_s }, BooleanCase { "T", u"true"_s, u"1"_s },
        BooleanCase { "W", u"wahr"_s, u"1"_s }, BooleanCase { "zero", u"0"_s, u"0"_s },
        BooleanCase { "N", u"N"_s, u"0"_s }, BooleanCase { "n", u"nein"_s, u"0"_s },
        BooleanCase { "other", u"abc"_s, u"0"_s }, BooleanCase { "empty", QString(), QString() }),
    [](const testing::TestParamInfo<BooleanCase> &info) { return std::string(info.param.name); });

TEST(BooleanSelect, Entries_EmptyYesNoAndWithoutTheEmptyEntry)
{
    QWidget window;
    TQKBooleanSelect box(&window);
    EXPECT_EQ(ValueItemTexts(box), QStringList({ QString(), u"Ja"_s, u"Nein"_s }));
    box.SetValue(u"1"_s);
    // The language call rebuilds the entries, here without the empty one, so Ja moves from index 1
    // to 0 and Nein from 2 to 1. Values must be found by meaning and not by a fixed index.
    box.SetLanguage(u"DE"_s, false);
    EXPECT_EQ(ValueItemTexts(box), QStringList({ u"Ja"_s, u"Nein"_s }));
    box.SetValue(u"0"_s);
    EXPECT_EQ(box.GetValue(), u"0"_s);
    box.SetValue(QString());
    EXPECT_EQ(box.currentIndex(), -1) << "no empty entry: nothing selected";
    EXPECT_TRUE(box.GetValue().isEmpty());

    TQKBooleanSelect orphan;
    orphan.SetValue(u"1"_s);
    EXPECT_TRUE(orphan.GetValue().isEmpty()) << "without a parent the value is ignored";
}

// --- free text with proposals -------------------------------------------------------

TEST(LookupComboBox, ClosingTheListWithoutAPick_KeepsTheTypedText)
{
    QWidget window;
    auto *box = new TQKLookupComboBox(&window);
    box->addItems({ u"Schraube"_s, u"Mutter"_s });
    box->setGeometry(10, 10, 200, 28);
    window.show();
    EXPECT_EQ(box->maxVisibleItems(), 20);
    box->setFocus();
    box->setEditText(QString());
    QTest::keyClicks(box->lineEdit(), u"Scheibe"_s);
    box->showPopup();
    // Moving through the open list must not change the typed text until an entry is picked. Escape
    // therefore leaves Scheibe, and neither the typing nor the closed list counts as a
    // modification.
    QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Escape);
    EXPECT_EQ(box->currentText(), u"Scheibe"_s);
    EXPECT_FALSE(box->IsModified());

    // The spy starts after the cancelled attempt, so its count covers the pick below and later
    // actions up to the check.
    QSignalSpy changed(box, &TQKLookupComboBox::UserChanged);
    box->showPopup();
    QTest::keyClick(box->view(), Qt::Key_Down);
    // The second Down ends on Mutter, the last of the two entries, and Return picks it. One pick
    // gives exactly one UserChanged signal.
    QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Return);
    EXPECT_FALSE(box->view()->isVisible());
    EXPECT_EQ(box->currentText(), u"Mutter"_s);
    EXPECT_TRUE(box->IsModified());
    EXPECT_EQ(changed.count(), 1);

    // a typed text confirmed with Return stays a text, not a new proposal
    box->setEditText(QString());
    QTest::keyClicks(box->lineEdit(), u"Scheibe"_s);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    // An editable QComboBox by default appends a text confirmed with Return to its list, which
    // would make three entries here.
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentText(), u"Scheibe"_s);
}

// --- integer ------------------------------------------------------------------------

TEST(IntegerEdit, Typing_RefusesLettersAndKeepsALoneMinus)
{
    QWidget window;
    auto *edit = new TQKIntegerEdit(&window);
    window.show();
    edit->setFocus();
    EXPECT_EQ(edit->GetValue(), u"0"_s);
    // The initial 0 gives way to the typed digits, so the text is 12 and not 012. After the
    // refused letter the caret must still be at the end, since the 3 typed next has to give 123.
    QTest::keyClicks(edit, u"12"_s);
    QTest::keyClicks(edit, u"a"_s);
    EXPECT_EQ(edit->text(), u"12"_s) << "a letter is undone";
    QTest::keyClicks(edit, u"3"_s);
    EXPECT_EQ(edit->GetValue(), u"123"_s);

    // Allowing an empty value also clears the field, although it held 123.
    edit->SetAllowEmpty(true);
    EXPECT_TRUE(edit->text().isEmpty());
    // A lone minus has to stay in the text, or a negative number could not be typed from the left.
    // It is not yet a number, so the value is empty if empty is allowed and 0 if not. With the 7
    // it becomes -7.
    QTest::keyClicks(edit, u"-"_s);
    EXPECT_EQ(edit->text(), u"-"_s);
    EXPECT_TRUE(edit->GetValue().isEmpty());
    edit->SetAllowEmpty(false);
    edit->setText(u"-"_s);
    EXPECT_EQ(edit->GetValue(), u"0"_s);
    QTest::keyClicks(edit, u"7"_s);
    EXPECT_EQ(edit->GetValue(), u"-7"_s);
}

TEST(IntegerEdit, SetValue_TakesIntegersOnly)
{
    TQKIntegerEdit edit;
    // Blanks around the number are dropped, but a text that is partly a number, such as 4x, is
    // refused as a whole and not cut to 4.
    edit.SetValue(u" 42 "_s);
    EXPECT_EQ(edit.GetValue(), u"42"_s);
    edit.SetValue(u"4x"_s);
    EXPECT_EQ(edit.text(), u"0"_s);
    // The largest 32-bit value is 2147483647, so this text does not fit and becomes 0 and not a
    // cut-off number. The lowest value, -2147483648, still fits and is checked at the end.
    edit.SetValue(u"99999999999"_s);
    EXPECT_EQ(edit.GetValue(), u"0"_s) << "beyond 32 bits";
    edit.SetAllowEmpty(true);
    edit.SetValue(u"abc"_s);
    EXPECT_TRUE(edit.GetValue().isEmpty());
    edit.SetValue(u"-2147483648"_s);
    EXPECT_EQ(edit.GetValue(), u"-2147483648"_s);
}

TEST(PictureEdit, Button_IsReportedAndKeepsTheTextFree)
{
    QWidget window;
    auto *edit = new TQKPictureEdit(&window);
    edit->setGeometry(0, 0, 200, 28);
    window.show();
    QSignalSpy clicked(edit, &TQKPictureEdit::ButtonClicked);
    QTest::mouseClick(edit->Button(), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(edit->Button()->text(), u"..."_s);
    EXPECT_LE(edit->Button()->geometry().right(), edit->width());
    // The right text margin must be at least as wide as the button, otherwise a long text would
    // run underneath it.
    EXPECT_GE(edit->textMargins().right(), edit->Button()->width());
}

// --- price --------------------------------------------------------------------------

namespace
{

// What the edit shows for a price with the given integer digits and
// decimals, in its own decimal character and number of decimals.
QString Shown(const TQKPriceEdit &edit, const QString &integer, const QString &fraction)
{
    // The expected text is built from the edit's own settings because the tests that use it do not
    // fix them. With a comma and two decimals, 12 and 5 give 12,50. Padding does not shorten a
    // fraction that is already longer.
    return integer + edit.DecimalChar() + fraction.leftJustified(edit.Decimals(), u'0');
}

struct PriceCase {
    const char *name;
    QString text;
    QString stored;
};

class PriceEditValues : public testing::TestWithParam<PriceCase>
{
};

} // namespace

TEST_P(PriceEditValues, SetValue_ThenGetValue_GivesTheStoredForm)
{
    const auto config = MakeValueConfig();
    QWidget window;
    TQKPriceEdit edit(&window);
    edit.SetPriceField(u"PREISE"_s, u"P_PREIS"_s, config.get());
    edit.SetValue(GetParam().text);
    // Validity is checked first, because GetValue throws for a text that is not a valid price.
    EXPECT_TRUE(edit.IsValueValid()) << edit.ValidationMessage().toStdString();
    EXPECT_EQ(edit.GetValue(), GetParam().stored);
}

// The stored form uses a point whatever was typed, and a currency after the number is dropped.
// Zero and an empty text both become 0.00, while 7 stays without decimals and 1234.5678 keeps all
// four.
INSTANTIATE_TEST_SUITE_P(Texts, PriceEditValues,
    testing::Values(PriceCase { "comma", u"12,5"_s, u"12.5"_s },
        PriceCase { "point", u"12.5"_s, u"12.5"_s },
        PriceCase { "currencyAfter", u"12.5 EUR"_s, u"12.5"_s },
        PriceCase { "zero", u"0"_s, u"0.00"_s },
        PriceCase { "zeroDecimals", u"0,000"_s, u"0.00"_s },
        PriceCase { "empty", QString(), u"0.00"_s },
        PriceCase { "negative", u"-3,25"_s, u"-3.25"_s },
        PriceCase { "fourDecimals", u"1234.5678"_s, u"1234.5678"_s },
        PriceCase { "whole", u"7"_s, u"7"_s }),
    [](const testing::TestParamInfo<PriceCase> &info) { return std::string(info.param.name); });

TEST(PriceEdit, Display_PadsTheConfiguredDecimalsAndShowsTheCurrency)
{
    const auto config = MakeValueConfig(u"USD"_s);
    QWidget window;
    TQKPriceEdit edit(&window);
    edit.SetPriceField(u"PREISE"_s, u"P_PREIS"_s, config.get());
    EXPECT_EQ(edit.CurrencySymbol(), u"USD"_s);
    edit.SetValue(u"12,5"_s);
    EXPECT_EQ(edit.text(), Shown(edit, u"12"_s, u"5"_s));
    edit.SetValue(u"12.5 USD"_s);
    EXPECT_EQ(edit.GetValue(), u"12.5"_s);
    // The currency belongs to the display text and not to the editable text, so typing in the
    // field does not have to work around it.
    EXPECT_EQ(edit.GetDisplayText(), Shown(edit, u"12"_s, u"5"_s) + u" USD"_s);
    edit.SetValue(u"0"_s);
    // With an empty fraction the helper fills all the decimals with zeros.
    EXPECT_EQ(edit.text(), Shown(edit, u"0"_s, QString()));
}

TEST(PriceEdit, FieldConfiguration_DecimalsCharacterAndCountryCurrency)
{
    const auto config = MakeValueConfig(u"EUR"_s);
    TLandCodeRecs countries;
    // The current currency is EUR and the field will name CH, so CHF can come only from this
    // country table.
    countries.AddSimple(u"DE"_s, u"EUR"_s, QString(), u"DE"_s, true);
    countries.AddSimple(u"CH"_s, u"CHF"_s, QString(), u"DE"_s, true);
    countries.SaveToConfig(*config, QString::fromUtf16(UserLandCodesKey));
    const QString key = DictionaryFieldKey(u"PREISE"_s, u"P_PREIS"_s) + u"\\TypeConfiguration\\"_s;
    // The system settings and the default currency are both switched off for this field, so that
    // the three decimals, the comma and the country code below take effect.
    config->WriteBool(key + u"PriceUseOsSettings"_s, false);
    config->WriteInteger(key + u"PriceDecCount"_s, 3);
    config->WriteString(key + u"PriceDecChar"_s, u","_s);
    config->WriteBool(key + u"PriceUseDefCurr"_s, false);
    config->WriteString(key + u"PriceLandCode"_s, u"CH"_s);
    // The caches are cleared after the last write and before SetPriceField reads the settings, so
    // that older cached answers cannot hide them.
    config->ClearCaches();

    QWidget window;
    TQKPriceEdit edit(&window);
    edit.SetPriceField(u"PREISE"_s, u"P_PREIS"_s, config.get());
    EXPECT_EQ(edit.Decimals(), 3);
    EXPECT_EQ(edit.DecimalChar(), u',');
    EXPECT_EQ(edit.CurrencySymbol(), u"CHF"_s);
    edit.SetValue(u"12.5"_s);
    EXPECT_EQ(edit.text(), u"12,500"_s);
    EXPECT_EQ(edit.GetValue(), u"12.5"_s);
    // Three decimals are a rule for the display. The stored price keeps all five, so loading and
    // saving a record does not round it.
    edit.SetValue(u"7.12345"_s);
    EXPECT_EQ(edit.GetValue(), u"7.12345"_s) << "a stored price keeps every decimal typed";
}

TEST(PriceEdit, ThousandSeparators_AreRefusedVisiblyNeverStoredAsZero)
{
    const auto config = MakeValueConfig();
    QWidget window;
    auto *edit = new TQKPriceEdit(&window);
    edit->SetPriceField(u"PREISE"_s, u"P_PREIS"_s, config.get());
    edit->setGeometry(0, 0, 160, 28);
    window.show();
    QSignalSpy validity(edit, &TQKPriceEdit::ValidationChanged);

    // Given by the owner (an imported or stored text).
    edit->SetValue(u"1.234,56"_s);
    EXPECT_FALSE(edit->IsValueValid());
    EXPECT_EQ(edit->text(), u"1.234,56"_s) << "the text stays for the user to correct";
    EXPECT_TRUE(edit->ValidationMessage().contains(u"1.234,56"_s));
    EXPECT_EQ(edit->toolTip(), edit->ValidationMessage());
    EXPECT_NE(edit->palette().color(QPalette::Base), QPalette().color(QPalette::Base));
    // An invalid text must not quietly become a price such as 0, so reading it throws. Callers
    // have to ask IsValueValid before GetValue.
    EXPECT_THROW(edit->GetValue(), QKException);
    // The refused text reports the change of validity once, with false as its argument.
    ASSERT_EQ(validity.count(), 1);
    EXPECT_FALSE(validity.at(0).at(0).toBool());

    // Typed by the user.
    edit->setFocus();
    edit->clear();
    // An empty field counts as a valid price, so clearing it ends the invalid state before the
    // next text is typed.
    EXPECT_TRUE(edit->IsValueValid());
    // Up to 1,234 the typed text still reads as a number with a decimal comma. The point after it
    // makes a second separator, and the text is refused.
    QTest::keyClicks(edit, u"1,234.56"_s);
    EXPECT_FALSE(edit->IsValueValid());
    EXPECT_THROW(edit->GetValue(), QKException);
    edit->clear();
    QTest::keyClicks(edit, u"1234,56"_s);
    EXPECT_TRUE(edit->IsValueValid());
    EXPECT_EQ(edit->GetValue(), u"1234.56"_s);
    // The base colour must return to the normal one when the text is valid again.
    EXPECT_EQ(edit->palette().color(QPalette::Base), QPalette().color(QPalette::Base));
}

TEST(PriceEdit, SetPriceField_RefusesAnUndescribedFieldAndKeepsItsSettings)
{
    const auto config = MakeValueConfig(u"CHF"_s);
    QWidget window;
    TQKPriceEdit edit(&window);
    edit.SetPriceField(u"PREISE"_s, u"P_PREIS"_s, config.get());
    edit.SetValue(u"3,5"_s);
    // The new field has to be checked before anything is taken over. Otherwise the edit would hold
    // the name of one field with the currency or decimals of another.
    EXPECT_THROW(edit.SetPriceField(u"PREISE"_s, u"P_NICHTDA"_s, config.get()), QKException);
    EXPECT_EQ(edit.FieldName(), u"P_PREIS"_s);
    EXPECT_EQ(edit.CurrencySymbol(), u"CHF"_s);
    EXPECT_EQ(edit.GetValue(), u"3.5"_s);
}

TEST(PriceEdit, ShortestPriceText_DropsTrailingZeros)
{
    // Zero is the exception that keeps two decimals; other prices lose their trailing zeros, and a
    // whole number also its point. The smallest step tested, six decimals, must come out in full
    // and not in exponent form.
    EXPECT_EQ(ShortestPriceText(0), u"0.00"_s);
    EXPECT_EQ(ShortestPriceText(TPrice::Parse(u"12.50")), u"12.5"_s);
    EXPECT_EQ(ShortestPriceText(12), u"12"_s);
    EXPECT_EQ(ShortestPriceText(TPrice::Parse(u"-0.000001")), u"-0.000001"_s);
}
