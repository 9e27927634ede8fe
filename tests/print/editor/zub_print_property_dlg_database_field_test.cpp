// The data-bound text editor offscreen: the kind it opens on for each form
// of stored text, what OK stores for a single kind and for a formatted text
// in layouts with and without print languages, the field list of a
// formatted text, and that cancel leaves the text as it was.

#include "print/editor/widgets/zub_print_property_dlg_database_field.h"

#include "print/editor/widgets/zub_print_property_dlg_database_field_help_dlg.h"

#include "print_editor_fixture.h"

#include "print/zub_print_layout_data_text.h"

#include "controls/zub_sprach_edit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace editortest;

namespace
{

// The field comes back as a unique_ptr and belongs to no text yet; the callers pass it straight
// into AddField, which takes it over. The kind goes into ValueTyp as a plain byte, so an
// enumerator such as tdkFunction and a number read from a test table both fit.
std::unique_ptr<TPrintPropertyTextDataField> Field(quint8 kind, const QString &value)
{
    auto field = std::make_unique<TPrintPropertyTextDataField>();
    field->ValueTyp = kind;
    field->Value = value;
    return field;
}

// Reads the entries in display order, so a comparison with a list checks wording, order and
// completeness at once: an extra entry fails as surely as a missing one.
QStringList Items(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

// Works on the text of the base fixture's Node. As set up here the layout has no print languages;
// the tests that need them change Root before they call Open, because the dialog reads the layout
// during Init.
class DataBaseFieldDlg : public TEditorDialogTest
{
protected:
    void SetUp() override
    {
        TEditorDialogTest::SetUp();
        // DE comes first and is the language the format edit reports as current later on. FR is
        // left out on purpose of this list, which lets a test store a text in a language the edit
        // does not offer.
        Config->WriteStrings(u"DATABASE\\LANGUAGES"_s, { u"DE"_s, u"EN"_s });
        Root->Kind = 1;
        Root->ControlFile = true;
        Root->PartProperties = true;
        Text = Node->Text;
        // Leaves no field and no format behind, so a test sees only what it adds itself.
        Text->Clear();
    }
    // Fills the dialog without showing it. Tests that click, type or compare geometry call show()
    // afterwards, while those that only read captions and indices do without. By default each kind
    // may be offered; a smaller mask narrows the chooser.
    void Open(TFormPrintPropertyDlgDataBaseField &dialog, quint32 kinds = tdbAll)
    {
        dialog.Init(*Text, true, 0, kinds, 8187);
    }

    // Borrowed from the object that holds it and not deleted here. One test points it at the text
    // of another object instead.
    TPrintPropertyTextData *Text = nullptr;
};

// One row of the start table: the stored text to build, and the chooser caption and notebook page
// it has to open on.
struct TStartCase {
    // Also becomes the suffix of the generated test name, so it must be unique and may hold only
    // characters that are valid in an identifier.
    const char *Name;
    // field kinds, one character each ("0" database, "1" function, ...)
    const char *Kinds;
    const char *Format;
    const char *Kind;
    // Page numbers are not the kind numbers: kind 0 opens page 1 and kind 1 page 2, while kind 5
    // opens page 5. Page 4, the formatted text, also switches on the checks of the field list.
    int Page;
};

class DataBaseFieldStart : public DataBaseFieldDlg, public testing::WithParamInterface<TStartCase>
{
};

TEST_P(DataBaseFieldStart, OpensOnTheKindOfTheStoredText)
{
    // Each character becomes one field, its kind being the distance from '0'. "01" gives a field
    // of kind 0 with value "V0" and one of kind 1 with value "V1"; an empty string adds none. Only
    // single digits work this way.
    for (const char *kind = GetParam().Kinds; *kind; ++kind)
        Text->AddField(Field(quint8(*kind - '0'), u"V"_s + QChar::fromLatin1(*kind)));
    Text->FormatString = QString::fromUtf8(GetParam().Format);
    // Zero stands for the language-neutral text, so the format that counts is the plain
    // FormatString and not one of the texts per language.
    Text->UserLanguage = 0;
    TFormPrintPropertyDlgDataBaseField dialog;
    Open(dialog);
    EXPECT_EQ(dialog.ComboArtX->currentText(), QString::fromUtf8(GetParam().Kind));
    EXPECT_EQ(dialog.Notebook->currentIndex(), GetParam().Page);
    // a formatted text lists every field, the first one selected
    if (GetParam().Page == 4) {
        // The length of Kinds is the number of fields added, because one character makes one
        // field.
        EXPECT_EQ(dialog.ListBoxFields->count(), int(strlen(GetParam().Kinds)));
        EXPECT_EQ(dialog.ListBoxFields->currentRow(), 0);
        EXPECT_NE(dialog.SelectedFieldEditor(), nullptr);
    }
}

// A lone field opens the page of its own kind only while the format is empty. The same function
// field opens page 2 without a format and page 4 with "Seite %1", and a second field leads to page
// 4 even without a format.
INSTANTIATE_TEST_SUITE_P(Texts, DataBaseFieldStart,
    testing::Values(TStartCase { "Empty", "", "", "Fester Text", 0 },
        TStartCase { "OneDatabaseField", "0", "", "Text aus Datenbank", 1 },
        TStartCase { "OneFunction", "1", "", "Funktion", 2 },
        TStartCase { "OneControlFileValue", "2", "", "Text aus Steuerdatei", 3 },
        TStartCase { "OnePartProperty", "5", "", "Text aus Teileeigenschaften", 5 },
        TStartCase { "OneFunctionWithFormat", "1", "Seite %1", "Formatiertes Feld", 4 },
        TStartCase { "TwoFields", "01", "", "Formatiertes Feld", 4 },
        // a single fixed-text field keeps its field in the list
        TStartCase { "OneFixedTextField", "3", "", "Formatiertes Feld", 4 }),
    [](const testing::TestParamInfo<TStartCase> &info) { return std::string(info.param.Name); });

// The text starts with UserLanguage -1 and has to end with 0, so the value checked after OK was
// written by the dialog and is not left over from the start.
TEST_F(DataBaseFieldDlg, OneDatabaseField_LoadedIntoItsPicker_OkStoresOneFieldWithLanguageZero)
{
    Text->AddField(Field(tdkDatabase, u"MAT.M_TEXT"_s));
    Text->UserLanguage = -1;
    TFormPrintPropertyDlgDataBaseField dialog;
    Open(dialog);
    EXPECT_EQ(dialog.ComboArtX->currentText(), u"Text aus Datenbank"_s);
    // The part properties come third here although their page is number 5. Position in the
    // chooser, page number and kind number are three different orders, which is why other tests
    // select a kind through findData and not by a fixed index.
    EXPECT_EQ(Items(dialog.ComboArtX),
        QStringList({ u"Fester Text"_s, u"Text aus Datenbank"_s, u"Text aus Teileeigenschaften"_s,
            u"Funktion"_s, u"Text aus Steuerdatei"_s, u"Formatiertes Feld"_s }));
    TFormPrintPropertyDlgDataBaseFieldHelpDlg *picker = dialog.FieldEditor(tdkDatabase);
    EXPECT_EQ(picker->EditDataBase->text(), u"MAT.M_TEXT"_s);
    // The picker's own top panel is not needed on this page, since ComboArtX already sets the
    // kind. isHidden reports an explicit hide even while the dialog is not on screen; isVisible
    // would be false for all widgets at this point.
    EXPECT_TRUE(picker->PanelTop->isHidden());

    dialog.show();
    // the page below the kind chooser
    EXPECT_GE(dialog.Notebook->y(), dialog.PanelTop->geometry().bottom());
    // With the old text selected, the first key replaces it; otherwise the typed name would be
    // added to "MAT.M_TEXT".
    picker->EditDataBase->selectAll();
    QTest::keyClicks(picker->EditDataBase, u"MAT.M_BENENNUNG"_s);
    // nothing before OK
    EXPECT_EQ(Text->GetField(0)->Value, u"MAT.M_TEXT"_s);
    ClickButton(dialog.ButtonPanel, btOK);
    EXPECT_EQ(dialog.result(), mrOk);
    // A second text without an owner takes in the stored form, so the checks below cover what is
    // written out and read back, not just the object in memory.
    TPrintPropertyTextData stored(u"Text"_s, nullptr, u"Text"_s);
    StoreAndRead(*Text, stored);
    EXPECT_EQ(stored.UserLanguage, 0);
    ASSERT_EQ(stored.GetFieldCount(), 1);
    EXPECT_EQ(stored.GetField(0)->ValueTyp, tdkDatabase);
    EXPECT_EQ(stored.GetField(0)->Value, u"MAT.M_BENENNUNG"_s);
    EXPECT_TRUE(stored.IsFormatEmpty());
}

TEST_F(DataBaseFieldDlg, KindsNotAllowed_AreNotOffered_NoSelectionCountsAsFixedText)
{
    TFormPrintPropertyDlgDataBaseField dialog;
    Open(dialog, tdbDatabase | tdbFunction);
    EXPECT_EQ(Items(dialog.ComboArtX), QStringList({ u"Text aus Datenbank"_s, u"Funktion"_s }));
    // Index -1 carries no kind. SelectedKind then falls back to the fixed text, and the notebook
    // follows to page 0, although the mask passed to Open does not offer that kind.
    dialog.ComboArtX->setCurrentIndex(-1);
    EXPECT_EQ(dialog.SelectedKind(), int(tdkFixedText));
    EXPECT_EQ(dialog.Notebook->currentIndex(), 0);
}

// The layout of the fixture has no print languages, so there is no neutral entry to choose. A
// format stored as neutral must still appear, and it does so as the text of the current language.
TEST_F(DataBaseFieldDlg, NotMultilingual_NeutralFormatMovesIntoTheLanguage_StoredWithMinusOne)
{
    Text->AddField(Field(tdkFunction, u"Page"_s));
    Text->AddField(Field(tdkFunction, u"AllPages"_s));
    Text->FormatString = u"%1 / %2"_s;
    Text->UserLanguage = 0;
    TFormPrintPropertyDlgDataBaseField dialog;
    Open(dialog);
    dialog.show();
    EXPECT_EQ(dialog.SelectedKind(), int(tdkFormatted));
    EXPECT_TRUE(dialog.GroupSprache->isHidden());
    EXPECT_TRUE(dialog.MemoFormat->isHidden());
    EXPECT_FALSE(dialog.SprachMemoFormat->isHidden());
    const QString language = dialog.SprachMemoFormat->GetLanguage();
    EXPECT_EQ(language, u"DE"_s);
    EXPECT_EQ(dialog.SprachMemoFormat->GetLanguageText(language), u"%1 / %2"_s);
    // A row is the placeholder number, which is the row index plus one, followed by the field.
    // Functions stand in braces under their caption, so the stored value "Page" reads
    // "Seitennummer"; a database field stands in square brackets.
    EXPECT_EQ(ListRows(dialog.ListBoxFields),
        QStringList({ u"%1 :{Seitennummer}"_s, u"%2 :{Gesamtseiten}"_s }));
    // a field of a formatted text is no fixed text here
    ASSERT_NE(dialog.SelectedFieldEditor(), nullptr);
    EXPECT_FALSE(Items(dialog.SelectedFieldEditor()->ComboArt).contains(u"Fester Text"_s));

    dialog.SprachMemoFormat->SetLanguageText(u"EN"_s, u"Page %1 of %2"_s);
    dialog.ClickOk();
    // -1 says that the format lies in the texts per language. The 0 the text started with would
    // keep pointing at the plain FormatString.
    EXPECT_EQ(Text->UserLanguage, -1);
    EXPECT_EQ(Text->FormatStringMulti.GetText(u"DE"_s), u"%1 / %2"_s);
    EXPECT_EQ(Text->FormatStringMulti.GetText(u"EN"_s), u"Page %1 of %2"_s);
    ASSERT_EQ(Text->GetFieldCount(), 2);
    EXPECT_EQ(Text->GetField(1)->Value, u"AllPages"_s);
}

// FR is stored in the text but is not among the configured languages, so the edit cannot hand it
// back. OK therefore has to merge the edited languages into the stored ones; replacing the whole
// set would lose "Page %1".
TEST_F(DataBaseFieldDlg, LanguagesTheEditLacks_KeepTheirTexts)
{
    Text->AddField(Field(tdkFunction, u"Page"_s));
    Text->FormatStringMulti.SetText(u"DE"_s, u"Seite %1"_s);
    Text->FormatStringMulti.SetText(u"FR"_s, u"Page %1"_s);
    Text->UserLanguage = -1;
    TFormPrintPropertyDlgDataBaseField dialog;
    Open(dialog);
    EXPECT_EQ(dialog.SprachMemoFormat->GetLanguageText(u"DE"_s), u"Seite %1"_s);
    dialog.SprachMemoFormat->SetLanguageText(u"DE"_s, u"S. %1"_s);
    dialog.ClickOk();
    EXPECT_EQ(Text->FormatStringMulti.GetText(u"DE"_s), u"S. %1"_s);
    EXPECT_EQ(Text->FormatStringMulti.GetText(u"FR"_s), u"Page %1"_s);
}

TEST_F(DataBaseFieldDlg, PrintLanguages_NeutralEntryShowsThePlainEdit_LanguageNumberIsStored)
{
    // Together these two give the layout print languages: the chooser gets the neutral entry and
    // one entry for each of the five languages.
    Root->Kind = 0;
    Root->Languages = 5;
    Text->AddField(Field(tdkDatabase, u"MAT.M_TEXT"_s));
    Text->FormatString = u"Nr. %1"_s;
    Text->UserLanguage = 0;
    TFormPrintPropertyDlgDataBaseField dialog;
    Open(dialog);
    dialog.show();
    EXPECT_EQ(Items(dialog.boxSprache),
        QStringList({ u"sprachneutral"_s, u"Sprache 1"_s, u"Sprache 2"_s, u"Sprache 3"_s,
            u"Sprache 4"_s, u"Sprache 5"_s }));
    EXPECT_EQ(dialog.boxSprache->currentIndex(), 0);
    EXPECT_FALSE(dialog.MemoFormat->isHidden());
    EXPECT_TRUE(dialog.SprachMemoFormat->isHidden());
    EXPECT_EQ(dialog.MemoFormat->text(), u"Nr. %1"_s);
    // the fields of a multilingual layout may be fixed texts
    EXPECT_TRUE(Items(dialog.SelectedFieldEditor()->ComboArt).contains(u"Fester Text"_s));

    // Leaving the neutral entry swaps the plain edit for the one with languages and carries "Nr.
    // %1" over into DE. The index is also the stored number: entry 2, "Sprache 2", ends up as
    // UserLanguage 2.
    dialog.boxSprache->setCurrentIndex(2);
    EXPECT_TRUE(dialog.MemoFormat->isHidden());
    EXPECT_EQ(dialog.SprachMemoFormat->GetLanguageText(u"DE"_s), u"Nr. %1"_s);
    dialog.ClickOk();
    EXPECT_EQ(Text->UserLanguage, 2);
    EXPECT_EQ(Text->FormatStringMulti.GetText(u"DE"_s), u"Nr. %1"_s);
}

TEST_F(DataBaseFieldDlg, FieldList_NewDeleteAndMove_EditorChangesRefreshTheRows)
{
    Text->AddField(Field(tdkFunction, u"Page"_s));
    Text->AddField(Field(tdkFunction, u"AllPages"_s));
    Text->FormatString = u"%1%2"_s;
    TFormPrintPropertyDlgDataBaseField dialog;
    Open(dialog);
    dialog.show();

    // down at the end does nothing; up swaps and keeps the field selected
    dialog.ListBoxFields->setCurrentRow(1);
    QTest::mouseClick(dialog.ButtonDown, Qt::LeftButton);
    EXPECT_EQ(ListRows(dialog.ListBoxFields),
        QStringList({ u"%1 :{Seitennummer}"_s, u"%2 :{Gesamtseiten}"_s }));
    // The fields change places but the placeholders stay with the rows. After the swap %1 stands
    // for the total page count, while the format "%1%2" itself is not rewritten.
    QTest::mouseClick(dialog.ButtonUp, Qt::LeftButton);
    EXPECT_EQ(ListRows(dialog.ListBoxFields),
        QStringList({ u"%1 :{Gesamtseiten}"_s, u"%2 :{Seitennummer}"_s }));
    EXPECT_EQ(dialog.ListBoxFields->currentRow(), 0);
    QTest::mouseClick(dialog.ButtonUp, Qt::LeftButton);
    EXPECT_EQ(dialog.ListBoxFields->item(0)->text(), u"%1 :{Gesamtseiten}"_s);
    // one picker per single kind and one for the selected field, whose
    // panel is the only one in the field's panel
    const auto pickers
        = [&] { return dialog.findChildren<TFormPrintPropertyDlgDataBaseFieldHelpDlg *>().size(); };
    // findChildren counts whatever still hangs below the dialog, so an editor left behind when the
    // selection changes would raise this figure and the panel count below.
    const auto fieldPanels
        = [&] { return dialog.PanelFormatField->findChildren<QWidget *>(u"PanelMain"_s).size(); };
    // Five single kinds have a picker of their own (fixed text, database, function, control file,
    // part properties), and the sixth belongs to the selected row.
    EXPECT_EQ(pickers(), 6);
    EXPECT_EQ(fieldPanels(), 1);

    // a new database field, typed into its picker
    QTest::mouseClick(dialog.ButtonNew, Qt::LeftButton);
    // The new field goes to the end of the list and becomes the selected one, so the editor
    // fetched next belongs to it and not to the row selected before.
    EXPECT_EQ(dialog.ListBoxFields->currentRow(), 2);
    TFormPrintPropertyDlgDataBaseFieldHelpDlg *picker = dialog.SelectedFieldEditor();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->SelectedKind(), int(tdkDatabase));
    QTest::keyClicks(picker->EditDataBase, u"MAT.M_TEXT"_s);
    // Checks only the start of the row, up to the typed name; what follows the name is left open.
    EXPECT_TRUE(dialog.ListBoxFields->item(2)->text().startsWith(u"%3 :[MAT.M_TEXT"_s))
        << dialog.ListBoxFields->item(2)->text().toStdString();
    // nothing before OK
    EXPECT_EQ(Text->GetFieldCount(), 2);

    // deleting selects the row above; the first row leaves none
    QTest::mouseClick(dialog.ButtonDelete, Qt::LeftButton);
    EXPECT_EQ(dialog.ListBoxFields->count(), 2);
    EXPECT_EQ(dialog.ListBoxFields->currentRow(), 1);
    dialog.ListBoxFields->setCurrentRow(0);
    QTest::mouseClick(dialog.ButtonDelete, Qt::LeftButton);
    EXPECT_EQ(dialog.ListBoxFields->currentRow(), -1);
    EXPECT_EQ(dialog.SelectedFieldEditor(), nullptr);
    // Deleting row 0 left no current row, so the remaining field has to be selected again before
    // the next click can delete it.
    dialog.ListBoxFields->setCurrentRow(0);
    QTest::mouseClick(dialog.ButtonDelete, Qt::LeftButton);
    EXPECT_EQ(dialog.ListBoxFields->count(), 0);
    EXPECT_EQ(dialog.SelectedFieldEditor(), nullptr);
    EXPECT_FALSE(dialog.LabelNoField->isHidden());
    // With no row selected, only the five pickers of the single kinds remain.
    EXPECT_EQ(pickers(), 5);
    EXPECT_EQ(fieldPanels(), 0);

    dialog.ClickOk();
    // An emptied list is a valid result: OK removes the two fields the text still held.
    EXPECT_EQ(Text->GetFieldCount(), 0);
}

TEST_F(DataBaseFieldDlg, EmptyText_FixedTextOk_StoresNoFieldsAndEmptyFormats)
{
    TFormPrintPropertyDlgDataBaseField dialog;
    Open(dialog);
    EXPECT_EQ(dialog.SelectedKind(), int(tdkFixedText));
    dialog.ClickOk();
    EXPECT_EQ(Text->GetFieldCount(), 0);
    EXPECT_TRUE(Text->FormatString.isEmpty());
    // Both are checked because the plain format and the texts per language are stored separately.
    EXPECT_TRUE(Text->IsFormatEmpty());
}

TEST_F(DataBaseFieldDlg, PrintLanguages_NeutralFixedText_IsStoredAsThePlainFormat)
{
    Root->Kind = 0;
    Root->Languages = 5;
    Text->FormatString = u"Hallo"_s;
    Text->UserLanguage = 0;
    TFormPrintPropertyDlgDataBaseField dialog;
    Open(dialog);
    dialog.show();
    // The fixed-text page brings its own language chooser, separate from the one beside the format
    // of a formatted text.
    TFormPrintPropertyDlgDataBaseFieldHelpDlg *picker = dialog.FieldEditor(tdkFixedText);
    EXPECT_EQ(picker->boxSprache->currentIndex(), 0);
    EXPECT_EQ(picker->EditStatic->toPlainText(), u"Hallo"_s);
    // Setting a text from code leaves the cursor at its start, so without this step the typed "
    // Welt" would land in front of "Hallo".
    picker->EditStatic->moveCursor(QTextCursor::End);
    QTest::keyClicks(picker->EditStatic, u" Welt"_s);
    dialog.ClickOk();
    EXPECT_EQ(Text->GetFieldCount(), 0);
    EXPECT_EQ(Text->UserLanguage, 0);
    EXPECT_EQ(Text->FormatString, u"Hallo Welt"_s);
}

// Begins with a database field, so the test also shows that changing the kind drops the old field
// on OK and leaves only the text.
TEST_F(DataBaseFieldDlg, FixedTextTyped_IsStoredAsTheFormat)
{
    Text->AddField(Field(tdkDatabase, u"MAT.M_TEXT"_s));
    TFormPrintPropertyDlgDataBaseField dialog;
    Open(dialog);
    dialog.show();
    dialog.ComboArtX->setCurrentIndex(dialog.ComboArtX->findData(int(tdkFixedText)));
    EXPECT_EQ(dialog.Notebook->currentIndex(), 0);
    TQKSprachEdit *edit = dialog.FieldEditor(tdkFixedText)->SprachEditStatic;
    edit->SetLanguageText(u"DE"_s, u"Hallo"_s);
    // The text was set from code and not typed, so it is handed over explicitly before OK collects
    // the result.
    dialog.FieldEditor(tdkFixedText)->ApplyToField();
    dialog.ClickOk();
    EXPECT_EQ(Text->GetFieldCount(), 0);
    EXPECT_EQ(Text->UserLanguage, -1);
    EXPECT_EQ(Text->FormatStringMulti.GetText(u"DE"_s), u"Hallo"_s);
}

TEST_F(DataBaseFieldDlg, DoEdit_OpensTheEditor_CancelLeavesTheText)
{
    // a page text of the layout: its node says which kinds it offers
    Text = (new TPrintDataTextObject(Root))->Text;
    // From here on Text means the page text created above, not the one SetUp chose and cleared, so
    // it has to be emptied as well.
    Text->Clear();
    Text->AddField(Field(tdkDatabase, u"MAT.M_TEXT"_s));
    // The callback must be in place before DoEdit, which does not return until the dialog closes;
    // the clicks happen while it waits.
    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<TFormPrintPropertyDlgDataBaseField *>(shown);
        ASSERT_NE(dialog, nullptr);
        dialog->ComboArtX->setCurrentIndex(dialog->ComboArtX->findData(int(tdkFunction)));
        ClickButton(dialog->ButtonPanel, btAbbrechen);
    });
    EXPECT_EQ(Text->DoEdit(QPoint()), mrCancel);
    ASSERT_EQ(Text->GetFieldCount(), 1);
    EXPECT_EQ(Text->GetField(0)->Value, u"MAT.M_TEXT"_s);

    // The second run needs a callback of its own, because each one serves a single dialog.
    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<TFormPrintPropertyDlgDataBaseField *>(shown);
        ASSERT_NE(dialog, nullptr);
        dialog->ComboArtX->setCurrentIndex(dialog->ComboArtX->findData(int(tdkFunction)));
        // Picks the first function of the list, which is stored as "Page".
        dialog->FieldEditor(tdkFunction)->ComboFunction->setCurrentIndex(0);
        ClickButton(dialog->ButtonPanel, btOK);
    });
    EXPECT_EQ(Text->DoEdit(QPoint()), mrOk);
    ASSERT_EQ(Text->GetFieldCount(), 1);
    EXPECT_EQ(Text->GetField(0)->ValueTyp, tdkFunction);
    EXPECT_EQ(Text->GetField(0)->Value, u"Page"_s);
}

} // namespace
