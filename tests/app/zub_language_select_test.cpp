// The language switch: the pickers, the interface choice that moves the
// other pickers, what OK stores and answers, the sections that can be
// hidden and the flags.

#include "app/widgets/zub_language_select.h"

#include "shell_dialogs_test_util.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_translate.h"

#include <QGroupBox>
#include <QLabel>

#include <gtest/gtest.h>

using namespace shelltest;

namespace
{

// Opens the language dialog on a fresh project whose three language lists differ on purpose,
// changes pickers through their combo boxes and calls the OK routine directly. What was stored is
// read from the configuration, and a counter behind the price selection handler shows whether OK
// treated the choice as a change. The later tests use a picker alone and the table of flags.
class LanguageSwitchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        project = NewProject();
        TZubConfig &config = *project.config;
        // FR is missing from the database list, EN from the documentation list, and IT is found in
        // the database list alone. Each interface choice can therefore move one of the other
        // pickers and leave the other where it was.
        config.WriteStrings(QStringLiteral("VIEWER\\LANGUAGES"),
            { QStringLiteral("DE"), QStringLiteral("EN"), QStringLiteral("FR") });
        config.WriteStrings(QStringLiteral("DATABASE\\LANGUAGES"),
            { QStringLiteral("DE"), QStringLiteral("EN"), QStringLiteral("IT") });
        config.WriteStrings(QStringLiteral("DATABASE\\Doku\\LANGUAGES"),
            { QStringLiteral("DE"), QStringLiteral("FR") });
        config.WriteString(QStringLiteral("USER\\ViewerSprache"), QStringLiteral("DE"));
        config.WriteString(QStringLiteral("USER\\DataBaseSprache"), QStringLiteral("IT"));
        config.WriteString(QStringLiteral("USER\\DokuSprache"), QStringLiteral("DE"));
        SetReapplyPriceSelectionHandler([this](QWidget *) { ++priceReapplied; });
    }
    void TearDown() override
    {
        // The handler captures the fixture, so it must be taken back before the fixture is
        // destroyed. The interface language also outlives a test and is set back to DE.
        SetReapplyPriceSelectionHandler(nullptr);
        SetLanguage(QStringLiteral("DE"));
    }

    static void Choose(TFormSelectLanguage *picker, const QString &code)
    {
        // As the user does: through the combo box.
        const int index = picker->cbxSprache->findData(code);
        // An unknown code gives index -1, which would clear the combo box instead of choosing. The
        // assertion ends only this helper; the calling test goes on.
        ASSERT_GE(index, 0) << code.toStdString();
        picker->cbxSprache->setCurrentIndex(index);
    }

    Project project;
    int priceReapplied = 0;
};

} // namespace

TEST_F(LanguageSwitchTest, PickersAreFilledFromTheConfiguration)
{
    TFormStdSpracheSelect dialog(nullptr, project.config.get());
    EXPECT_EQ(dialog.InterfacePicker->cbxSprache->Codes(),
        (QStringList { QStringLiteral("DE"), QStringLiteral("EN"), QStringLiteral("FR") }));
    EXPECT_EQ(dialog.InterfacePicker->GetSelectedLanguage(), QStringLiteral("DE"));
    EXPECT_EQ(dialog.DatabasePicker->GetSelectedLanguage(), QStringLiteral("IT"));
    EXPECT_EQ(dialog.DocuPicker->GetSelectedLanguage(), QStringLiteral("DE"));
    // The languages' own names.
    EXPECT_EQ(dialog.InterfacePicker->cbxSprache->itemText(2), QStringLiteral("Français"));
    EXPECT_FALSE(dialog.InterfacePicker->Flagge->pixmap().isNull());
    // Embedded pickers show flag and combo box only, inside the group boxes.
    EXPECT_EQ(dialog.InterfacePicker->pnlMain->parentWidget(), dialog.pnlOberflaeche);
    EXPECT_EQ(dialog.DocuPicker->pnlMain->parentWidget(), dialog.pnlDoku);
    EXPECT_EQ(dialog.HelpContext(), 5003);
}

TEST_F(LanguageSwitchTest, InterfaceChoiceMovesTheOtherPickers)
{
    TFormStdSpracheSelect dialog(nullptr, project.config.get());
    // FR: the documentation list holds it, the database list does not.
    Choose(dialog.InterfacePicker, QStringLiteral("FR"));
    EXPECT_EQ(dialog.DocuPicker->GetSelectedLanguage(), QStringLiteral("FR"));
    EXPECT_EQ(dialog.DatabasePicker->GetSelectedLanguage(), QStringLiteral("IT"));
    // EN: the database list holds it (the hidden documentation section lacks it).
    Choose(dialog.InterfacePicker, QStringLiteral("EN"));
    EXPECT_EQ(dialog.DatabasePicker->GetSelectedLanguage(), QStringLiteral("EN"));
    // A picker that lacks the new language keeps its last choice, here FR from the step before,
    // and does not return to the stored DE.
    EXPECT_EQ(dialog.DocuPicker->GetSelectedLanguage(), QStringLiteral("FR"));
    // The other pickers do not move the interface picker.
    Choose(dialog.DatabasePicker, QStringLiteral("DE"));
    EXPECT_EQ(dialog.InterfacePicker->GetSelectedLanguage(), QStringLiteral("EN"));
}

// Rejected tells the caller that nothing has to be reloaded, although OK was pressed. The price
// selection is left alone too.
TEST_F(LanguageSwitchTest, OkWithoutChangeAnswersCancel)
{
    TFormStdSpracheSelect dialog(nullptr, project.config.get());
    dialog.OKBtnClick();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(priceReapplied, 0);
    EXPECT_EQ(project.config->GetDataBaseSprache(), QStringLiteral("IT"));
}

TEST_F(LanguageSwitchTest, OkStoresTheChangesAndAnswersOk)
{
    TFormStdSpracheSelect dialog(nullptr, project.config.get());
    Choose(dialog.DocuPicker, QStringLiteral("FR"));
    dialog.OKBtnClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(priceReapplied, 1);
    EXPECT_EQ(project.config->GetDokuSprache(), QStringLiteral("FR"));

    // Stored on disk: a new configuration object reads the choice back.
    TFormStdSpracheSelect second(nullptr, project.config.get());
    // Only the interface is chosen here. The database picker follows from IT to EN, and OK has to
    // store that indirect change as well.
    Choose(second.InterfacePicker, QStringLiteral("EN"));
    second.OKBtnClick();
    EXPECT_EQ(second.result(), QDialog::Accepted);
    EXPECT_EQ(project.config->GetViewerLanguage(), QStringLiteral("EN"));
    EXPECT_EQ(project.config->GetDataBaseSprache(), QStringLiteral("EN"));
    EXPECT_EQ(GetLanguage(), QStringLiteral("EN"));
    // A separate object that opens the files itself shows that the choice was written out and is
    // not just held in memory.
    TZubConfigExe reread;
    ASSERT_TRUE(reread.OpenConfigFile(project.config->GetConfigFileName(), true));
    ASSERT_TRUE(reread.OpenUserFile());
    EXPECT_EQ(reread.ReadString(QStringLiteral("USER\\DataBaseSprache"), QString()),
        QStringLiteral("EN"));
}

TEST_F(LanguageSwitchTest, SectionsAndTheDialogHeight)
{
    TFormStdSpracheSelect dialog(nullptr, project.config.get());
    EXPECT_TRUE(dialog.ShowsDatabaseLanguage());
    EXPECT_FALSE(dialog.ShowsDocuLanguage()); // hidden until the caller asks
    // Taken while only the database section shows, as the base for both comparisons below.
    const int withoutDocu = dialog.height();
    dialog.SetShowDocuLanguage(true);
    ASSERT_TRUE(dialog.ShowsDocuLanguage());
    // The section's 100 units and the gap of 8 are scaled separately. Scaling 108 at once could
    // round differently.
    EXPECT_EQ(dialog.height() - withoutDocu, dialog.ScaleValue(100) + dialog.ScaleValue(8));
    dialog.SetShowDatabaseLanguage(false);
    // The dialog is not shown in this test, so isVisible would be false for every section.
    // isHidden tells whether the section itself was hidden.
    EXPECT_TRUE(dialog.pnlDatenbankParent->isHidden());
    // Hiding one section takes away as much height as the other added, so both must be equally
    // tall.
    EXPECT_EQ(dialog.height(), withoutDocu);

    // Without documentation in the catalogue the section stays hidden.
    project.config->WriteBool(QStringLiteral("VIEWER\\MitDoku"), false);
    project.config->WriteBool(QStringLiteral("VIEWER\\WithDocuLang"), false);
    TFormStdSpracheSelect noDocu(nullptr, project.config.get());
    // Asking for the section is not enough when both settings say there is no documentation.
    noDocu.SetShowDocuLanguage(true);
    EXPECT_FALSE(noDocu.ShowsDocuLanguage());
    EXPECT_TRUE(noDocu.pnlDokuParent->isHidden());
    // This setting alone brings the section back; VIEWER\MitDoku is still false.
    project.config->WriteBool(QStringLiteral("VIEWER\\WithDocuLang"), true);
    TFormStdSpracheSelect withDocu(nullptr, project.config.get());
    withDocu.SetShowDocuLanguage(true);
    EXPECT_TRUE(withDocu.ShowsDocuLanguage());
}

TEST_F(LanguageSwitchTest, FlagsFollowTheSetting)
{
    {
        TFormStdSpracheSelect dialog(nullptr, project.config.get());
        EXPECT_FALSE(dialog.InterfacePicker->PanelFlagge->isHidden());
    }
    // Written before the second dialog is built, which then hides the flags of its pickers. The
    // first dialog, made without the setting, showed them.
    project.config->WriteBool(QStringLiteral("Global\\ShowLangFlags"), false);
    TFormStdSpracheSelect dialog(nullptr, project.config.get());
    EXPECT_TRUE(dialog.InterfacePicker->PanelFlagge->isHidden());
    EXPECT_TRUE(dialog.DatabasePicker->PanelFlagge->isHidden());
}

TEST(LanguagePicker, StandAloneSelection)
{
    TFormSelectLanguage picker;
    int changes = 0;
    picker.SetChangeHandler([&](TFormSelectLanguage *) { ++changes; });
    picker.SetupLanguagePicker(QStringLiteral("Titel"),
        { QStringLiteral("DE"), QStringLiteral("PL"), QStringLiteral("XX") }, QStringLiteral("PL"));
    EXPECT_EQ(picker.PanelTitel->Caption(), QStringLiteral("Titel"));
    EXPECT_EQ(picker.GetSelectedLanguage(), QStringLiteral("PL"));
    EXPECT_EQ(changes, 0); // setting up is no change of the user's
    // Exact codes only; a missing one keeps the selection.
    picker.SelectLanguage(QStringLiteral("de"));
    EXPECT_EQ(picker.GetSelectedLanguage(), QStringLiteral("PL"));
    picker.SelectLanguage(QStringLiteral("XX"));
    EXPECT_EQ(picker.GetSelectedLanguage(), QStringLiteral("XX"));
    // A code without a known language name is listed under the code itself.
    EXPECT_EQ(picker.cbxSprache->itemText(2), QStringLiteral("XX"));
    EXPECT_EQ(changes, 0);
    // Moving the combo box from entry 2 to entry 0 counts as the user's choice, unlike
    // SelectLanguage above, and calls the handler once.
    picker.cbxSprache->setCurrentIndex(0);
    EXPECT_EQ(changes, 1);
    // A current code not in the list selects nothing.
    picker.SetupLanguagePicker(QString(), { QStringLiteral("EN") }, QStringLiteral("FR"));
    EXPECT_TRUE(picker.GetSelectedLanguage().isEmpty());
}

TEST(LanguageFlags, IndexByCodeInAnyCase)
{
    EXPECT_EQ(TFormFlagList::Instance().Count(), 37);
    EXPECT_EQ(GetLanguageFlagIndex(QStringLiteral("DE")), 0);
    EXPECT_EQ(GetLanguageFlagIndex(QStringLiteral("fr")), 2);
    EXPECT_EQ(GetLanguageFlagIndex(QStringLiteral("FA")), 35);
    // The 37 pictures have the indexes 0 to 36. The last one stands for unknown codes and for no
    // code at all.
    EXPECT_EQ(GetLanguageFlagIndex(QStringLiteral("XX")), 36);
    EXPECT_EQ(GetLanguageFlagIndex(QString()), 36);
    QImage fr;
    QImage lower;
    GetLanguageFlag(QStringLiteral("FR"), fr);
    GetLanguageFlag(QStringLiteral("fr"), lower);
    EXPECT_EQ(fr.size(), QSize(64, 40));
    EXPECT_EQ(fr, lower);
    // Every language has a picture of its own (Hebrew has two codes).
    QSet<QByteArray> distinct;
    for (int i = 0; i < TFormFlagList::Instance().Count(); ++i) {
        const QImage &flag = TFormFlagList::Instance().Flag(i);
        // The set compares copies of the pixel bytes, so equal pictures fall together even when
        // they are separate images. One shared pair among 37 leaves 36.
        distinct.insert(
            QByteArray(reinterpret_cast<const char *>(flag.constBits()), flag.sizeInBytes()));
    }
    EXPECT_EQ(distinct.size(), 36);
}
