// The text-source picker offscreen: the kinds and functions each layout
// offers, the language entries of multilingual layouts and what they store
// in the bound field, the higher-level lookup of plug-in and picture
// fields, the fixed-text editors, and the settings of the lookup.

#include "print/editor/widgets/zub_print_property_dlg_database_field_help_dlg.h"

#include "print_editor_fixture.h"

#include "print/runs/zub_print_stk_liste.h"
#include "print/zub_print_catalog_layout.h"

#include "controls/zub_sprach_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace editortest;

namespace
{

// Fixture for the picker, which holds a pointer to the field and writes into it on each choice,
// without an OK button. A test sets up the layout in Root, fills the field, calls Load, operates
// the controls and then compares the field and the number of changes. The layout has to be set
// before Load, since the offered kinds, languages and functions are worked out from it.
class TextSourcePicker : public TEditorDialogTest
{
protected:
    void SetUp() override
    {
        // The base class has to go first: Config, written to right below, and Root, used by the
        // helpers, come from it.
        TEditorDialogTest::SetUp();
        Config->WriteStrings(u"DATABASE\\LANGUAGES"_s, { u"DE"_s, u"EN"_s });
        // The order of Elem0 and Elem1 is the order in which the picker lists the two categories.
        Config->WriteString(
            u"DATABASE\\RelatedInfo\\Stueckliste\\CommonInfo\\CustomProperties\\Elem0\\Key"_s,
            u"Gewicht"_s);
        Config->WriteString(
            u"DATABASE\\RelatedInfo\\Stueckliste\\CommonInfo\\CustomProperties\\Elem1\\Key"_s,
            u"Farbe"_s);
        picker.OnChange = [this](QObject *sender) {
            EXPECT_EQ(sender, &picker);
            ++changes;
        };
    }
    // A catalogue layout with five print languages.
    void Catalogue()
    {
        Root->Kind = 0;
        Root->Languages = 5;
        Root->ControlFile = true;
        Root->PartProperties = true;
    }
    // A parts-list layout: one language, part properties.
    void PartsList()
    {
        // Only these two members are set. Called after Catalogue() in the same test, it leaves
        // Languages at 5 and ControlFile on.
        Root->Kind = 1;
        Root->PartProperties = true;
    }
    // allowed is a bit mask of text kinds, and 63 sets the six lowest bits; the layout can still
    // take kinds away from it. group selects which functions are offered.
    void Load(quint8 allowed = 63, quint8 group = 0, bool higherLevel = true)
    {
        picker.LoadField(&field, Root, higherLevel, 0, 8187, allowed, group);
    }
    static QStringList Items(const QComboBox *combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts.append(combo->itemText(i));
        return texts;
    }
    // Goes by the kind stored with the entry, because positions shift when a layout leaves a kind
    // out. For a kind that is not offered findData() gives -1, which clears the selection.
    void ChooseKind(int kind) { picker.ComboArt->setCurrentIndex(picker.ComboArt->findData(kind)); }

    TFormPrintPropertyDlgDataBaseFieldHelpDlg picker;
    TPrintPropertyTextDataField field;
    int changes = 0;
};

TEST_F(TextSourcePicker, PartsListLayout_OffersNoControlFile_HidesLanguages_StoresEmptySprache)
{
    PartsList();
    field.Value = u"MAT.M_TEXT"_s;
    field.Sprache = u"EN"_s;
    Load();
    EXPECT_EQ(Items(picker.ComboArt),
        QStringList({ u"Text aus Datenbank"_s, u"Text aus Teileeigenschaften"_s, u"Fester Text"_s,
            u"Funktion"_s }));
    // The layout's restriction is taken out of the mask too, not just out of the list.
    EXPECT_EQ(picker.AllowedKinds, 63 & ~tdbControlFile);
    EXPECT_TRUE(picker.ComboSprache->isHidden());
    EXPECT_TRUE(picker.ComboSpracheProp->isHidden());
    // loading wrote nothing
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(field.Sprache, u"EN"_s);

    picker.EditDataBase->setText(u"MAT.M_BENENNUNG"_s);
    // Setting the text from code is not a user's edit, so the value is applied explicitly. Text
    // and language go into the field together and count as one change.
    picker.ApplyToField();
    EXPECT_EQ(field.Value, u"MAT.M_BENENNUNG"_s);
    EXPECT_EQ(field.Sprache, QString());
    EXPECT_EQ(changes, 1);

    // the fixed text: only the multilingual editor, stored with UserLanguage -1
    field.UserLanguage = 0;
    ChooseKind(tdkFixedText);
    EXPECT_EQ(field.ValueTyp, tdkFixedText);
    EXPECT_EQ(field.UserLanguage, -1);
    EXPECT_TRUE(picker.EditStatic->isHidden());
    EXPECT_FALSE(picker.SprachEditStatic->isHidden());
}

// The list holds the numbered print languages first and the configured codes after them. A number
// n sits at index n - 1, so the stored 4 selects index 3 and index 1 stores 2; with five numbers
// DE is at index 5 and EN at index 6, and these store the code itself.
TEST_F(TextSourcePicker, FivePrintLanguages_ComeBeforeTheCodes_SecondStoresTwo_CodeStoresCode)
{
    Catalogue();
    field.Value = u"[PLUG].[LOGO]"_s;
    field.Sprache = u"4"_s;
    Load();
    EXPECT_EQ(Items(picker.ComboSprache),
        QStringList({ u"Sprache 1"_s, u"Sprache 2"_s, u"Sprache 3"_s, u"Sprache 4"_s,
            u"Sprache 5"_s, u"DE"_s, u"EN"_s }));
    EXPECT_EQ(picker.ComboSprache->currentIndex(), 3);
    // a plug-in field: no higher-level lookup, a language in a multilingual layout
    EXPECT_FALSE(picker.CheckBoxAusRoot->isEnabled());
    EXPECT_FALSE(picker.CheckBoxAusRoot->isChecked());
    EXPECT_TRUE(picker.ComboSprache->isEnabled());

    picker.ComboSprache->setCurrentIndex(1);
    EXPECT_EQ(field.Sprache, u"2"_s);
    picker.ComboSprache->setCurrentIndex(6);
    EXPECT_EQ(field.Sprache, u"EN"_s);

    // a code loads back onto its entry
    TFormPrintPropertyDlgDataBaseFieldHelpDlg again;
    again.LoadField(&field, Root, true, 0, 8187, 63, 0);
    EXPECT_EQ(again.ComboSprache->currentIndex(), 6);
}

// One row of the table below. Name becomes part of the test's name, so it must be unique and
// consist of letters, digits and underscores. AusRootEnabled is the expected state of both the
// check box and the settings button.
struct TLookupCase {
    const char *Name;
    const char *Value;
    bool AusRootEnabled;
};

class TextSourceLookup : public TextSourcePicker, public testing::WithParamInterface<TLookupCase>
{
};

TEST_P(TextSourceLookup, HigherLevelLookupOnlyForCatalogueColumns)
{
    Catalogue();
    field.Value = QString::fromUtf8(GetParam().Value);
    // Set in each case, so the rows expecting false also show that the picker unchecks the box
    // although the field asks for the lookup.
    field.HigherLevel.AusRootKnoten = true;
    Load();
    EXPECT_EQ(picker.CheckBoxAusRoot->isEnabled(), GetParam().AusRootEnabled);
    EXPECT_EQ(picker.CheckBoxAusRoot->isChecked(), GetParam().AusRootEnabled);
    EXPECT_EQ(picker.ButtonEinstellungen->isEnabled(), GetParam().AusRootEnabled);
}

INSTANTIATE_TEST_SUITE_P(Tables, TextSourceLookup,
    testing::Values(TLookupCase { "Catalogue", "KATALOG.K_POS", true },
        TLookupCase { "Pictures", "IMAGES.B_NAME", false },
        TLookupCase { "Plugin", "[PLUG].[LOGO]", false },
        // one "[" alone is no plug-in table
        TLookupCase { "Bracket", "[.X", true }),
    [](const testing::TestParamInfo<TLookupCase> &info) { return std::string(info.param.Name); });

TEST_F(TextSourcePicker, Functions_FilterGroupOffersOnlyHierarchyInCatalogues)
{
    Catalogue();
    Load(63, 1);
    // The spelling is the identifier under which the function is stored and looked up, so it has
    // to stay as it is.
    EXPECT_EQ(picker.Functions(), QStringList({ u"Hirarchy"_s }));
    PartsList();
    Load(63, 1);
    EXPECT_TRUE(picker.Functions().isEmpty());
    // In group 0 the kind of layout makes no difference: the same number of functions, without the
    // one that belongs to group 1.
    for (int kind : { 0, 1, 2 }) {
        Root->Kind = kind;
        Load(63, 0);
        EXPECT_EQ(picker.Functions().size(), 13) << kind;
        EXPECT_FALSE(picker.Functions().contains(u"Hirarchy"_s));
    }

    // a function is stored by its name and loads back onto its entry
    field.ValueTyp = tdkFunction;
    field.Value = u"DateYear"_s;
    Load(63, 0);
    EXPECT_EQ(picker.Notebook->currentIndex(), int(tdkFunction));
    // value() gives an empty string for an index outside the list, so a function that was not
    // found fails the comparison instead of crashing.
    EXPECT_EQ(picker.Functions().value(picker.ComboFunction->currentIndex()), u"DateYear"_s);
    picker.ComboFunction->setCurrentIndex(0);
    EXPECT_EQ(field.Value, u"Page"_s);
}

// Merely opening the picker on such a field must not convert it. The display falls back to the
// database kind, while type and value stay until something is applied; then both change together,
// so that the new column name is not read as a control file entry.
TEST_F(TextSourcePicker, KindNotOffered_ShowsTheFirstAndKeepsTheFieldUntilAChange)
{
    PartsList();
    field.ValueTyp = tdkControlFile;
    field.Value = u"TITEL"_s;
    Load();
    EXPECT_EQ(picker.SelectedKind(), int(tdkDatabase));
    EXPECT_EQ(field.ValueTyp, tdkControlFile);
    EXPECT_EQ(field.Value, u"TITEL"_s);
    picker.EditDataBase->setText(u"KATALOG.K_POS"_s);
    picker.ApplyToField();
    EXPECT_EQ(field.ValueTyp, tdkDatabase);
    EXPECT_EQ(field.Value, u"KATALOG.K_POS"_s);
}

TEST_F(TextSourcePicker, PartProperties_ListTheCategories_StoreTheName)
{
    PartsList();
    field.ValueTyp = tdkPartProperty;
    field.Value = u"Farbe"_s;
    Load();
    EXPECT_EQ(Items(picker.ComboPropertyTypes), QStringList({ u"Gewicht"_s, u"Farbe"_s }));
    EXPECT_EQ(picker.ComboPropertyTypes->currentText(), u"Farbe"_s);
    // Picking an entry writes the field at once, without ApplyToField.
    picker.ComboPropertyTypes->setCurrentIndex(0);
    EXPECT_EQ(field.ValueTyp, tdkPartProperty);
    EXPECT_EQ(field.Value, u"Gewicht"_s);
    QTest::mouseClick(picker.CheckBoxAusRootProp, Qt::LeftButton);
    EXPECT_TRUE(field.HigherLevel.AusRootKnoten);
    // The settings button follows the check box immediately, just as the flag in the field does.
    EXPECT_TRUE(picker.ButtonEinstellungenProp->isEnabled());
}

// boxSprache has the neutral entry at 0, so its index equals UserLanguage. Neutral text lives in
// field.Value and is edited in EditStatic; text for a print language lives in ValueMulti and is
// edited in SprachEditStatic. Switching between them must carry over the text of the language the
// editor is showing, or the user's input would seem to vanish.
TEST_F(TextSourcePicker, FixedText_FromFirstPrintLanguageToNeutral_CarriesTheEditorLanguagesText)
{
    Catalogue();
    field.ValueTyp = tdkFixedText;
    field.UserLanguage = 1;
    field.ValueMulti.SetText(u"DE"_s, u"Ersatzteile"_s);
    Load();
    EXPECT_EQ(Items(picker.boxSprache),
        QStringList({ u"sprachneutral"_s, u"Sprache 1"_s, u"Sprache 2"_s, u"Sprache 3"_s,
            u"Sprache 4"_s, u"Sprache 5"_s }));
    EXPECT_EQ(picker.boxSprache->currentIndex(), 1);
    EXPECT_TRUE(picker.EditStatic->isHidden());
    // The rest of the test reads and writes the DE entry, so it makes no sense if the editor shows
    // another language.
    ASSERT_EQ(picker.SprachEditStatic->GetLanguage(), u"DE"_s);
    EXPECT_EQ(picker.SprachEditStatic->GetLanguageText(u"DE"_s), u"Ersatzteile"_s);

    picker.boxSprache->setCurrentIndex(0);
    EXPECT_FALSE(picker.EditStatic->isHidden());
    EXPECT_EQ(picker.EditStatic->toPlainText(), u"Ersatzteile"_s);
    EXPECT_EQ(field.UserLanguage, 0);
    EXPECT_EQ(field.Value, u"Ersatzteile"_s);

    // and back: the plain text goes into the editor's language
    picker.EditStatic->setPlainText(u"Teile"_s);
    picker.boxSprache->setCurrentIndex(2);
    EXPECT_EQ(field.UserLanguage, 2);
    EXPECT_EQ(field.ValueMulti.GetText(u"DE"_s), u"Teile"_s);
}

TEST_F(TextSourcePicker, ChooserButton_PassesTheArguments_TakesAnAnswer_IgnoresCancel)
{
    Catalogue();
    field.Value = u"MAT.M_TEXT"_s;
    picker.SetTables({ u"KATALOG"_s, u"MAT"_s });
    // Load() is not used because its context and options are fixed. Here they are 5 and 0x1FF0,
    // which shows up as 8176 in the recorded call, after the tables and the current value.
    picker.LoadField(&field, Root, true, 5, 0x1FF0, 63, 0);
    Root->ChooserAnswer = u"IMAGES.B_NAME"_s;
    QTest::mouseClick(picker.ButtonDataBase, Qt::LeftButton);
    EXPECT_EQ(Root->ChooserCalls, QStringList({ u"KATALOG,MAT|MAT.M_TEXT|8176|5"_s }));
    EXPECT_EQ(field.Value, u"IMAGES.B_NAME"_s);
    // The new table is judged straight away: a picture column has no higher-level lookup.
    EXPECT_FALSE(picker.CheckBoxAusRoot->isEnabled());

    // An empty answer stands for a cancelled chooser: neither the value nor the number of changes
    // may move.
    Root->ChooserAnswer.clear();
    const int before = changes;
    QTest::mouseClick(picker.ButtonDataBase, Qt::LeftButton);
    EXPECT_EQ(field.Value, u"IMAGES.B_NAME"_s);
    EXPECT_EQ(changes, before);
}

TEST_F(TextSourcePicker, Field_WrittenByThePicker_ReadsBackThroughItsStoredForm)
{
    Catalogue();
    Load();
    ChooseKind(tdkControlFile);
    // For this field setting the text is enough to reach the field; no ApplyToField follows before
    // it is saved.
    picker.EditSteuerFeld->setText(u"KATALOGTITEL"_s);
    const QString path = u"PRINT\\Objects\\o1\\Text\\Fields\\No1"_s;
    field.SaveToConfig(*Config, path);
    // Read into a new object, so that type and value can come only from the configuration.
    TPrintPropertyTextDataField stored;
    stored.LoadFromConfig(*Config, path);
    EXPECT_EQ(stored.ValueTyp, tdkControlFile);
    EXPECT_EQ(stored.Value, u"KATALOGTITEL"_s);
}

// The layouts' own choosers behind the picker's button: the parts-list
// layout adds IMAGES in the parts-list type context and always passes the
// default option word; the base layout has none.
TEST_F(TextSourcePicker, LayoutChoosers_PartsListAddsPicturesAndTheDefaultOptions)
{
    QStringList seen;
    quint32 options = 0;
    // The chooser is set for the whole program and captures local variables by reference, so it
    // has to be removed before the test ends.
    SetPrintFieldChooser([&](TZubConfig &, const QStringList &tables, const TVirtualUserTables &,
                             const QString &current, quint32 given, QString &result) {
        seen = tables;
        options = given;
        result = current + u"!"_s;
        return true;
    });
    auto *partsList = new TPrintConfigStkListe(List.get());
    EXPECT_EQ(partsList->ChooseDataField({ u"MAT"_s }, u"MAT.M_TEXT"_s, 3, pdcPartsListType),
        u"MAT.M_TEXT!"_s);
    EXPECT_EQ(seen, QStringList({ u"MAT"_s, u"IMAGES"_s }));
    // The 3 passed in does not arrive; the parts-list layout puts its own option word in its
    // place.
    EXPECT_EQ(options, 8187u);
    EXPECT_EQ(partsList->GetHelpDialogKind(), 1);
    partsList->ChooseDataField({ u"MAT"_s }, QString(), 3, pdcLayout);
    EXPECT_EQ(seen, QStringList({ u"MAT"_s }));

    TPrintConfigBase plain(nullptr);
    // The chooser is still installed here, so the empty result comes from the base layout itself.
    EXPECT_EQ(plain.ChooseDataField({ u"MAT"_s }, u"MAT.M_TEXT"_s, 3, pdcLayout), QString());
    SetPrintFieldChooser({});
    EXPECT_EQ(partsList->ChooseDataField({ u"MAT"_s }, u"MAT.M_TEXT"_s, 3, pdcLayout), QString());
}

// Radio is the object name that findChild() looks for, so it has to match the name of the button
// in the dialog; Type is the number stored for it.
struct TSettingsCase {
    const char *Name;
    const char *Radio;
    quint8 Type;
};

class HigherLevelSettings : public TEditorDialogTest,
                            public testing::WithParamInterface<TSettingsCase>
{
};

// All members start with recognisable values and type 3. Choosing another type must not drop the
// name or the correction, so that they are still there when the user switches back.
TEST_P(HigherLevelSettings, LoadShowsTheType_StoreKeepsTheOtherMembers)
{
    TPrintConfigDataFromHigherLevel settings;
    settings.AusRootKnoten = true;
    settings.Type = 3;
    settings.EbenenNo = 4;
    settings.TypeName = u"Baugruppe"_s;
    settings.TypeCorrection = -2;
    TFormPrintPropertyDlgDataBaseFieldHelpDlgEinstellungen dialog(nullptr, Config.get());
    dialog.LoadSettings(settings);
    EXPECT_TRUE(dialog.RadioButtonTyp->isChecked());
    EXPECT_EQ(dialog.ComboBoxTyp->currentText(), u"Baugruppe"_s);
    EXPECT_TRUE(dialog.SpinEditHigherLevelTypCorrection->isEnabled());
    EXPECT_FALSE(dialog.SpinEditEbene->isEnabled());

    dialog.findChild<QRadioButton *>(QString::fromUtf8(GetParam().Radio))->setChecked(true);
    // A disabled spin box still takes a value from code. The 7 may be stored just for type 2; the
    // other types keep the loaded 4.
    dialog.SpinEditEbene->setValue(7);
    TPrintConfigDataFromHigherLevel stored;
    dialog.StoreSettings(stored);
    EXPECT_EQ(stored.Type, GetParam().Type);
    EXPECT_TRUE(stored.AusRootKnoten);
    EXPECT_EQ(stored.EbenenNo, GetParam().Type == 2 ? 7 : 4);
    EXPECT_EQ(stored.TypeName, u"Baugruppe"_s);
    EXPECT_EQ(stored.TypeCorrection, -2);
    EXPECT_EQ(dialog.SpinEditEbene->isEnabled(), GetParam().Type == 2);
}

INSTANTIATE_TEST_SUITE_P(Types, HigherLevelSettings,
    testing::Values(TSettingsCase { "Root", "RadioButtonRoot", 0 },
        TSettingsCase { "InstallationPoint", "RadioButtonHighInstallationPoint", 1 },
        TSettingsCase { "Levels", "RadioButtonEbene", 2 },
        TSettingsCase { "PartsListType", "RadioButtonTyp", 3 }),
    [](const testing::TestParamInfo<TSettingsCase> &info) { return std::string(info.param.Name); });

TEST_F(TextSourcePicker, SettingsButton_OkStoresIntoTheField)
{
    Catalogue();
    // A catalogue column with the lookup switched on is needed, because the settings button is
    // disabled otherwise and would ignore the click.
    field.Value = u"KATALOG.K_POS"_s;
    field.HigherLevel.AusRootKnoten = true;
    Load();
    picker.show();
    // Registered before the click, since the click does not return until the modal dialog is
    // closed. The lambda presses OK itself; without that the test would hang.
    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog
            = qobject_cast<TFormPrintPropertyDlgDataBaseFieldHelpDlgEinstellungen *>(shown);
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->RadioButtonEbene, Qt::LeftButton);
        dialog->SpinEditEbene->setValue(2);
        ClickButton(dialog->ButtonPanel, btOK);
    });
    QTest::mouseClick(picker.ButtonEinstellungen, Qt::LeftButton);
    EXPECT_EQ(field.HigherLevel.Type, 2);
    EXPECT_EQ(field.HigherLevel.EbenenNo, 2);
    EXPECT_TRUE(field.HigherLevel.AusRootKnoten);
}

} // namespace
