// The display filter dialog and its panels over a real project and a real
// user configuration file: saving on OK and "Übernehmen", nothing on Cancel,
// the active types on top, locked and hidden types, the editors per kind and
// the date check.

#include "controls/zub_filter_dialog.h"

#include "catalogue/zub_dbs_exe.h"
#include "config/zub_api_global_params.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "controls/zub_filter_panel.h"
#include "controls/zub_filter_value_editor.h"
#include "controls/zub_value_edits.h"
#include "ui/widgets/zub_button_panel.h"

#include "config_test_util.h"
#include "dialog_driver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace configtest;

namespace
{

// Filter types of the project (name, kind, switches):
//   0 Serie     numbers, captioned "Seriennummer"
//   1 Ausf      texts, a drop-down list of the presets A, B
//   2 Datum     dates, a lookup combo
//   3 Nur       switch only, preset X
//   4 Markt     texts, hidden by the user's state
//   5 Freigabe  yes/no
// The user's state: Ausf active with A, Freigabe active with 1.
class FilterDialogTest : public testing::Test
{
protected:
    // Builds the state in the order the program needs it: the project file first, then the
    // configuration opened from it, then the user's file, and last the database and the owner form
    // that refer to the configuration.
    void SetUp() override
    {
        folder = NewFolder();
        hooks.personalDir = folder + u"/personal"_s;
        projectPath = folder + u"/katalog.qkk"_s;
        ChangeInBatch<TZubConfigXMLFast>(projectPath, [](TZubConfigXMLFast &project) {
            project.WriteString(u"VIEWER\\Kennung"_s, u"Demo"_s);
            // dates as dd.MM.yyyy, whatever the system's format
            project.WriteBool(u"VIEWER\\DateUseOsSettings"_s, false);
            // Has to match the number of define calls below, which use the indexes 0 to 5.
            project.WriteAttribute(u"DATABASE\\SNRFilter"_s, u"Count"_s, u"6"_s);
            // Writes the kind and the name of one type and returns its section, so that the caller
            // can add switches below it. For n = 1 the section is "DATABASE\SNRFilter\Filter1".
            const auto define = [&](int n, const QString &name, int kind) {
                const QString d = u"DATABASE\\SNRFilter\\Filter"_s + QString::number(n);
                project.WriteAttribute(d, u"Art"_s, QString::number(kind));
                project.WriteString(d + u"\\Filtername"_s, name);
                return d;
            };
            define(0, u"Serie"_s, faNumerisch);
            const QString ausf = define(1, u"Ausf"_s, faAlphaNumerisch);
            project.WriteBool(ausf + u"\\FilterCombo"_s, true);
            project.WriteStrings(ausf + u"\\FilterPreValues"_s, { u"A"_s, u"B"_s });
            const QString datum = define(2, u"Datum"_s, faDatum);
            project.WriteBool(datum + u"\\FilterComboLookup"_s, true);
            const QString nur = define(3, u"Nur"_s, faBoolean);
            project.WriteStrings(nur + u"\\FilterPreValues"_s, { u"X"_s });
            define(4, u"Markt"_s, faAlphaNumerisch);
            define(5, u"Freigabe"_s, faDatentypBoolean);
            // The number in a user section is the index of the type in the project: Filter1 is
            // Ausf, Filter4 is Markt and Filter5 is Freigabe.
            project.WriteBool(u"USER\\SNRFilter\\Filter1\\FilterAktiv"_s, true);
            project.WriteStrings(u"USER\\SNRFilter\\Filter1\\FilterValue"_s, { u"A"_s });
            project.WriteBool(u"USER\\SNRFilter\\Filter4\\FilterHidden"_s, true);
            project.WriteBool(u"USER\\SNRFilter\\Filter5\\FilterAktiv"_s, true);
            project.WriteStrings(u"USER\\SNRFilter\\Filter5\\FilterValue"_s, { u"1"_s });
        });
        config = std::make_unique<TZubConfigExe>();
        ASSERT_TRUE(config->OpenConfigFile(projectPath, true));
        ASSERT_TRUE(config->OpenUserFile());
        TZubMultiSprache caption;
        // The caption is stored for the viewer's language, which is asked from the open
        // configuration, so it cannot be written in the batch above.
        caption.SetText(config->GetViewerLanguage(), u"Seriennummer"_s);
        config->WriteMultiSprache(u"DATABASE\\SNRFilter\\Filter0\\FilterText"_s, caption);
        // the user's file as the program left it
        TZubFilter state;
        // Loading and saving once through TZubFilter writes the user's state in the form that
        // VerifyUserState accepts later in Saved.
        state.LoadFromConfig(config.get(), nullptr);
        ASSERT_TRUE(state.SaveUserState(*config, TZubFilter::UserStateSection.toString()));

        // The database, the owner form and each dialog share this one configuration object, so a
        // change written to it in a test is seen by the dialog opened afterwards.
        dbs.SetConfig(config.get());
        owner.SetConfig(config.get());
        owner.SetDbs(&dbs);
    }

    void TearDown() override
    {
        // Both hooks are global and outlive the fixture. They are reset here and not in the tests,
        // because TearDown also runs after a failed assertion.
        TQKFilterPanel::SetValueEditorRunner(nullptr);
        SetApiGlobalParamReader(nullptr);
    }

    // The panels exist once the configuration is set, so a test must change the configuration or
    // install its hooks before it calls this.
    std::unique_ptr<TFormSetViewerFilter> Open()
    {
        auto dialog = std::make_unique<TFormSetViewerFilter>(&owner);
        dialog->SetConfig(config.get());
        return dialog;
    }

    // Lists the panels in their order in the dialog. The names are those of the filter types and
    // not the captions: the first type gives "Serie" although its panel shows "Seriennummer".
    static QStringList Names(const TFormSetViewerFilter &dialog)
    {
        QStringList names;
        for (TQKFilterPanel *panel : dialog.Panels())
            names.append(GetAttachedFilterName(panel));
        return names;
    }

    // Looks the panel up by the name of its type. An unknown name is reported as a failure of the
    // test and gives null. The result is valid until the dialog reloads its panels.
    static TQKFilterPanel *Panel(const TFormSetViewerFilter &dialog, const QString &name)
    {
        for (TQKFilterPanel *panel : dialog.Panels())
            if (GetAttachedFilterName(panel) == name)
                return panel;
        ADD_FAILURE() << "no panel " << name.toStdString();
        return nullptr;
    }

    // The user's state as a fresh object reads it from the files on disk.
    const TZubFilterTyp &Saved(const QString &name)
    {
        // A second configuration object reads the files again, so a value that was changed in
        // memory but not saved does not pass. The returned reference points into savedFilter,
        // which the next call loads anew, so it has to be used before that call.
        reread = std::make_unique<TZubConfigExe>();
        EXPECT_TRUE(reread->OpenConfigFile(projectPath, true));
        EXPECT_TRUE(reread->OpenUserFile());
        EXPECT_TRUE(TZubFilter::VerifyUserState(*reread, TZubFilter::UserStateSection.toString()));
        savedFilter.LoadFromConfig(reread.get(), nullptr);
        return *savedFilter.FindFilterTyp(name);
    }

    RecordingHooks hooks;
    QString folder;
    QString projectPath;
    // Declared before the database and the owner form, which keep a plain pointer to it. Members
    // are destroyed in reverse order, so it outlives both.
    std::unique_ptr<TZubConfigExe> config;
    TZubDbsExe dbs;
    TZubForm owner;
    std::unique_ptr<TZubConfigExe> reread;
    TZubFilter savedFilter;
};

TEST_F(FilterDialogTest, ShowsVisibleTypesActiveOnTopCaptionedByTextOrName)
{
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), u"Anzeigefilter setzen"_s);
    // The active types Ausf (1) and Freigabe (5) come first, then the inactive ones by index.
    // Markt is hidden by the user's state and gets no panel.
    EXPECT_EQ(Names(*dialog),
        (QStringList { u"Ausf"_s, u"Freigabe"_s, u"Serie"_s, u"Datum"_s, u"Nur"_s }));
    // The type has a caption text; Ausf on the next line has none and falls back to its name.
    EXPECT_EQ(Panel(*dialog, u"Serie"_s)->FilterName(), u"Seriennummer"_s);
    EXPECT_EQ(Panel(*dialog, u"Ausf"_s)->FilterName(), u"Ausf"_s);
    EXPECT_TRUE(Panel(*dialog, u"Ausf"_s)->IsExpanded());
    EXPECT_FALSE(Panel(*dialog, u"Serie"_s)->IsExpanded());
    EXPECT_TRUE(Panel(*dialog, u"Ausf"_s)->ExtText().contains(u"Deaktivieren"_s));
    // The search is case sensitive, so the capital A tells the two links apart: "Deaktivieren"
    // contains "aktivieren" but not "Aktivieren".
    EXPECT_TRUE(Panel(*dialog, u"Serie"_s)->ExtText().contains(u"Aktivieren"_s));
    EXPECT_NE(dialog->ButtonPanel()->GetButtonByName(u"btnDisableAll"_s), nullptr);
}

TEST_F(FilterDialogTest, CancelLeavesTheUserFileByteIdenticalAndTheDatabaseFilterUntouched)
{
    // Taken before the dialog opens, so that writing while it opens would be noticed as well.
    const QByteArray before = ReadBytes(config->GetUserFileName());
    QSignalSpy changed(dbs.GetFilter(), &TZubFilter::Changed);
    auto dialog = Open();
    // Sends the signal of the link in the panel header, which is what a click on it does.
    Q_EMIT Panel(*dialog, u"Serie"_s)->ExtTextLinkClick(u"act"_s);
    // The dialog edits a filter of its own. This proves that there is a change to throw away;
    // without it the comparison below would pass for the wrong reason.
    EXPECT_TRUE(dialog->OwnFilter().FindFilterTyp(u"Serie"_s)->FilterAktiv);
    dialog->DisableAll();
    dialog->ButtonPanel()->GetButton(btAbbrechen)->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // The dialog is destroyed before the comparison, so a write during its destruction would also
    // show.
    dialog.reset();
    EXPECT_EQ(ReadBytes(config->GetUserFileName()), before);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(FilterDialogTest, OkSavesTheEditedStateAndAnnouncesTheChange)
{
    QSignalSpy changed(dbs.GetFilter(), &TZubFilter::Changed);
    // Stands in for showing the value editor modally: the panel passes the editor to this
    // function, which plays the user's input and returns.
    TQKFilterPanel::SetValueEditorRunner([](TFormEdFilter &editor) {
        EXPECT_EQ(editor.Kind(), faNumerisch);
        editor.ed_value()->setText(u"42"_s);
        editor.Btn_neuClick();
        editor.ed_value()->setText(u"43"_s);
        editor.Btn_neuClick();
        // closed with Escape: the values are taken all the same
        editor.reject();
    });
    auto dialog = Open();
    TQKFilterPanel *serie = Panel(*dialog, u"Serie"_s);
    serie->ToggleActive();
    auto *edit = qobject_cast<TQKPictureEdit *>(serie->GetRowEditor());
    ASSERT_NE(edit, nullptr);
    // The field shows a summary and not the values: "<Kein>" for an empty list, "mehrere Werte"
    // once 42 and 43 are in it.
    EXPECT_EQ(edit->text(), u"<Kein>"_s);
    // The runner is called within the click, so the new summary can be checked on the next line
    // without waiting for events.
    edit->Button()->click();
    EXPECT_EQ(edit->text(), u"mehrere Werte"_s);

    auto *ausf = qobject_cast<QComboBox *>(Panel(*dialog, u"Ausf"_s)->GetRowEditor());
    ASSERT_NE(ausf, nullptr);
    EXPECT_EQ(ausf->currentText(), u"A"_s);
    ausf->setCurrentIndex(ausf->findText(u"B"_s));

    dialog->ButtonPanel()->GetButton(btOK)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Two types were changed, but the database filter announces the whole edit with a single
    // signal.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(dbs.GetFilter()->Modified());

    // Read completely before Saved is called for the next type, because that call reloads the
    // object behind this reference.
    const TZubFilterTyp &savedSerie = Saved(u"Serie"_s);
    EXPECT_TRUE(savedSerie.FilterAktiv);
    EXPECT_EQ(savedSerie.FilterValue, (QStringList { u"42"_s, u"43"_s }));
    EXPECT_EQ(Saved(u"Ausf"_s).FilterValue, QStringList { u"B"_s });
    // A type that was not touched keeps its value when the others are saved.
    EXPECT_EQ(Saved(u"Freigabe"_s).FilterValue, QStringList { u"1"_s });
}

TEST_F(FilterDialogTest, ApplySavesAndReloadsWithTheActiveTypesOnTop)
{
    auto dialog = Open();
    Panel(*dialog, u"Nur"_s)->ToggleActive();
    // switching a switch-only type on takes its presets as values
    EXPECT_EQ(dialog->OwnFilter().FindFilterTyp(u"Nur"_s)->FilterValue, QStringList { u"X"_s });
    // A type that is a mere switch has nothing to enter, so its panel stays without rows even when
    // it is active.
    EXPECT_EQ(Panel(*dialog, u"Nur"_s)->RowCount(), 0);
    Panel(*dialog, u"Ausf"_s)->ToggleActive();
    dialog->ButtonPanel()->GetButton(btUebernehmen)->click();
    // Apply sorts the panels again. The active types Nur (3) and Freigabe (5) lead, then Serie
    // (0), Ausf (1) and Datum (2) follow; within both groups the index decides.
    EXPECT_EQ(Names(*dialog),
        (QStringList { u"Nur"_s, u"Freigabe"_s, u"Serie"_s, u"Ausf"_s, u"Datum"_s }));
    // The state was saved and read again, so the dialog's own filter has no open changes.
    EXPECT_FALSE(dialog->OwnFilter().Modified());
    EXPECT_TRUE(Saved(u"Nur"_s).FilterAktiv);
    EXPECT_EQ(Saved(u"Nur"_s).FilterValue, QStringList { u"X"_s });
    EXPECT_FALSE(Saved(u"Ausf"_s).FilterAktiv);
}

TEST_F(FilterDialogTest, LockedTypeIsReadOnlyAndSurvivesDeactivateAll)
{
    // Answers the one parameter that names the locked types and returns false for all others. It
    // has to be installed before the dialog opens, because the panels take over the lock when they
    // are built.
    SetApiGlobalParamReader([](const QString &name, QStringList &values) {
        if (name != u"LockedFilter"_s)
            return false;
        values = { u"Freigabe"_s };
        return true;
    });
    auto dialog = Open();
    TQKFilterPanel *locked = Panel(*dialog, u"Freigabe"_s);
    ASSERT_TRUE(locked->ReadOnly());
    EXPECT_EQ(locked->ExtText(), u"Nicht veränderbar"_s);
    EXPECT_FALSE(locked->ExtLabel()->text().contains(u"<a "_s)) << "no link to click";
    // The text uses the disabled colour of the panel's palette, so the lock is visible although
    // the label itself carries no link.
    EXPECT_EQ(locked->ExtLabel()->palette().color(QPalette::WindowText),
        locked->palette().color(QPalette::Disabled, QPalette::WindowText));
    EXPECT_FALSE(locked->GetRowEditor()->isEnabled());
    // Has no effect on a locked type, even when called directly and not through the link.
    locked->ToggleActive();
    EXPECT_TRUE(dialog->OwnFilter().FindFilterTyp(u"Freigabe"_s)->FilterAktiv);

    // Switches off the active types that are not locked: Ausf goes off, Freigabe stays on. The
    // file is checked as well, since a lock that held in memory alone would be lost on saving.
    dialog->ButtonPanel()->GetButtonByName(u"btnDisableAll"_s)->click();
    EXPECT_TRUE(dialog->OwnFilter().FindFilterTyp(u"Freigabe"_s)->FilterAktiv);
    EXPECT_FALSE(dialog->OwnFilter().FindFilterTyp(u"Ausf"_s)->FilterAktiv);
    ASSERT_TRUE(dialog->Apply());
    EXPECT_TRUE(Saved(u"Freigabe"_s).FilterAktiv);
    EXPECT_FALSE(Saved(u"Ausf"_s).FilterAktiv);
}

TEST_F(FilterDialogTest, WrongDateStopsApplyWithTheFormatMessage)
{
    const QByteArray before = ReadBytes(config->GetUserFileName());
    auto dialog = Open();
    TQKFilterPanel *datum = Panel(*dialog, u"Datum"_s);
    // The project switches FilterComboLookup on for this type, hence a combo that remembers
    // earlier input and has a delete button beside it.
    auto *combo = qobject_cast<TQKLookupComboBox *>(datum->GetRowEditor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), u"<Kein>"_s);
    ASSERT_NE(datum->LookupDeleteButton(), nullptr);

    // Wrong in two ways: there is no month 13, and the year contains a letter.
    combo->setEditText(u"31.13.20x4"_s);
    {
        // Captures the messages inside this block alone, so the later calls of Apply log as usual.
        zubtest::TUiLogCapture log;
        EXPECT_FALSE(dialog->Apply());
        // The two spaces in the text belong to the message and must stay. The format at its end is
        // the fixed one, because the project turns the system's format off.
        EXPECT_TRUE(log.Lines.join(u'\n').contains(
            u"Die Eingabe entspricht nicht dem  vorgesehenen Datumsformat: dd.MM.yyyy"_s))
            << log.Lines.join(u'\n').toStdString();
    }
    EXPECT_EQ(ReadBytes(config->GetUserFileName()), before);

    // a date in the display form is stored as a stamp and remembered
    const TZubFilterTyp &typ = *dialog->OwnFilter().FindFilterTyp(u"Datum"_s);
    EXPECT_EQ(datum->StoredToDisplay(typ, u"20240131"_s), u"31.01.2024"_s);
    combo->setEditText(u"31.01.2024"_s);
    ASSERT_TRUE(dialog->Apply());
    EXPECT_EQ(Saved(u"Datum"_s).FilterValue, QStringList { u"20240131"_s });
    // (opening the project replaces the remembered values by the project's;
    // the reload below reads them from the same configuration)
    EXPECT_EQ(typ.FilterLookupValues, QStringList { u"20240131"_s });

    // the delete button forgets the value and the remembered values
    dialog->Reload();
    // Reload builds new panels, so the panel and its combo have to be fetched again before they
    // are used.
    datum = Panel(*dialog, u"Datum"_s);
    combo = qobject_cast<TQKLookupComboBox *>(datum->GetRowEditor());
    // The one remembered date is the whole list. "<Kein>" is a text of the edit field and no
    // entry, which is why the count falls to 0 after deleting.
    EXPECT_EQ(combo->count(), 1);
    static_cast<QToolButton *>(datum->LookupDeleteButton())->click();
    EXPECT_EQ(combo->currentText(), u"<Kein>"_s);
    EXPECT_EQ(combo->count(), 0);
    ASSERT_TRUE(dialog->Apply());
    EXPECT_TRUE(Saved(u"Datum"_s).FilterValue.isEmpty());
    EXPECT_TRUE(dialog->OwnFilter().FindFilterTyp(u"Datum"_s)->FilterLookupValues.isEmpty());
}

TEST_F(FilterDialogTest, ComboShowsNoneForSeveralValues_NoneChoosesNoValue)
{
    // Filter1 is Ausf. Written before the dialog opens, so that its combo starts with two values
    // although it can show a single one.
    config->WriteStrings(u"USER\\SNRFilter\\Filter1\\FilterValue"_s, { u"A"_s, u"B"_s });
    auto dialog = Open();
    auto *ausf = qobject_cast<QComboBox *>(Panel(*dialog, u"Ausf"_s)->GetRowEditor());
    EXPECT_EQ(ausf->currentText(), u"<Kein>"_s);
    // The combo shows "<Kein>", and applying it replaces A and B by an empty list. The shown text
    // itself must not end up as a value.
    ASSERT_TRUE(dialog->Apply());
    EXPECT_TRUE(Saved(u"Ausf"_s).FilterValue.isEmpty()) << "\"<Kein>\" is no filter value";
}

TEST_F(FilterDialogTest, FilterCommandOfTheFormsOpensTheDialog)
{
    InstallFilterDialogServices();
    int shown = 0;
    // Has to be registered before the command runs, because the modal dialog blocks
    // EditDisplayFilter until it is closed from in here.
    zubtest::WhenModalShown([&shown](QWidget *dialog) {
        auto *filterDialog = qobject_cast<TFormSetViewerFilter *>(dialog);
        ASSERT_NE(filterDialog, nullptr);
        ++shown;
        // Changes the dialog's own filter directly, since the editing in the panels is covered by
        // other tests. OK then hands the result on and ends the modal loop.
        filterDialog->OwnFilter().FindFilterTyp(u"Serie"_s)->FilterAktiv = true;
        filterDialog->OwnFilter().FindFilterTyp(u"Serie"_s)->FilterValue = { u"7"_s };
        filterDialog->btnOKClick();
    });
    // Modal dialogs need the interactive mode; the mode is put back right after the call, as it is
    // global.
    SetNonInteractive(false);
    dbs.GetFilter()->LoadFromConfig(config.get(), nullptr);
    EXPECT_TRUE(owner.EditDisplayFilter(dbs.GetFilter(), config.get()));
    ResetInteractionMode();
    SetZubFormFilterServices(nullptr);
    // Without this count the test could not tell a dialog that was confirmed from one that was
    // never shown.
    EXPECT_EQ(shown, 1);
    // The value reaches the filter object that was passed in, not just the dialog's copy.
    EXPECT_EQ(dbs.GetFilter()->FindFilterTyp(u"Serie"_s)->FilterValue, QStringList { u"7"_s });
}

} // namespace
