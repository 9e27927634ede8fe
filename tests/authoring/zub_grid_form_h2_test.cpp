// The generated inputs, the record edit dialog and the table grid form on the
// demo catalogue in a real H2 database, offscreen. Message boxes go to a
// recording sink that answers with their default button.

#include "authoring/widgets/zub_edit_user_controls.h"
#include "authoring/widgets/zub_grid_form.h"
#include "authoring/widgets/zub_record_edit_dialog.h"

#include "authoring/zub_edit_settings.h"
#include "authoring/zub_material.h"
#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config.h"
#include "dialog_driver.h"
#include "support/zub_test_files.h"
#include "controls/zub_edit_controls.h"
#include "controls/zub_sprach_edit.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_interaction.h"
#include "zub_demo_h2.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// The key columns of MAT in the order in which key values are passed and returned: value 0 is
// M_MATNR, value 1 is M_VER.
const QStringList kGridFormMatKeys { u"M_MATNR"_s, u"M_VER"_s };
const QString kMandatory = u"Mussfelder dürfen nicht leer sein!"_s;

// Keeps message boxes from blocking the tests: each text is stored and an answer is returned at
// once. Tests that need another answer derive from it and override Message.
class TRecordingSink : public IQKMessageSink
{
public:
    int Message(
        const QString &text, TMsgDlgType, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton) override
    {
        Texts.append(text);
        return NonInteractiveMessageAnswer(buttons, defaultButton);
    }
    // Counts whole texts that are equal, so a message with variable parts has to be checked
    // through Texts instead.
    int Count(const QString &text) const { return int(Texts.count(text)); }
    QStringList Texts;
};

// The material grid: sorted by the key, the query limit remembered.
class TMatGridForm : public TZubGridForm
{
public:
    TMatGridForm()
    {
        TableName = u"MAT"_s;
        Grid->EmbedInto(this);
    }

    void OpenQuery(quint8 mode, int limit) override
    {
        Modes.append(mode);
        Limits.append(limit);
        // A negative limit means no limit and is passed on as 0, while 11 goes through as 11.
        // Limits above keeps the value as it came in, so tests can see the -1.
        Query = GetDbs()->CreateAbfrageSorted(u"MAT"_s, kGridFormMatKeys, limit < 0 ? 0 : limit);
    }

    QList<int> Posted;
    QList<int> Modes;
    QList<int> Limits;

protected:
    // Notes the message before handing it on, so a test can compare what was posted before
    // processEvents lets the form act on it.
    void PostFormMessage(int message) override
    {
        Posted.append(message);
        TZubGridForm::PostFormMessage(message);
    }
};

class GridFormDemo : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        // Installed before the base set-up, so that a message raised there is already recorded
        // instead of opening a box.
        SetMessageSink(&sink);
        ASSERT_NO_FATAL_FAILURE(TDemoH2Test::SetUp());
        host.SetConfig(&config);
        host.SetDbs(&dbs);
        TZubRecords all;
        dbs.ReadRecords(all, u"MAT"_s, {}, {});
        materials = all.Count();
        // The test that deletes rows 10 to 59 also reads the key of row 60, so there must be at
        // least 61 rows.
        ASSERT_GT(materials, 60);
    }

    void TearDown() override
    {
        // The callback uses this fixture and its form, so it is removed before the form is
        // destroyed. The base tear-down comes last, after everything here that works with the
        // database.
        dbs.SetOnChange(nullptr);
        form.reset();
        SetMessageSink(nullptr);
        TDemoH2Test::TearDown();
    }

    // The material form, told of every write.
    TMatGridForm &Form()
    {
        // Replaces an earlier form, so a reference returned before is invalid after a second call.
        form = std::make_unique<TMatGridForm>();
        form->SetConfig(&config);
        form->SetDbs(&dbs);
        form->SetActive(true);
        // Called during the write itself: the tests find the posted message right after a database
        // call, before any event is processed. A write without key values arrives as a null
        // pointer and is passed on as an empty list.
        dbs.SetOnChange([this](quint8 kind, const QString &table, const QStringList *keyValues,
                            const QStringList *, const TZubRecord *record) {
            if (form)
                form->DatabaseNotification(
                    kind, table, &dbs, keyValues ? *keyValues : QStringList(), record);
        });
        return *form;
    }

    // An edit field of MAT.
    static std::unique_ptr<TEditFeld> Field(const QString &field)
    {
        auto entry = std::make_unique<TEditFeld>();
        entry->SetName(u"MAT."_s + field);
        return entry;
    }

    std::unique_ptr<TMaterial> NewMaterial()
    {
        auto material = std::make_unique<TMaterial>();
        material->InitKeyFields(dbs);
        material->InitNew(dbs);
        return material;
    }

    TRecordingSink sink;
    // Gives the inputs and dialogs built without a grid form their configuration, database and
    // labels.
    TZubForm host;
    std::unique_ptr<TMatGridForm> form;
    int materials = 0;
};

// --- generated inputs --------------------------------------------------------------------

TEST_F(GridFormDemo, Inputs_WidthsBoldMandatoryLabelsAndLanguageTwinsStayInStep)
{
    // The order of adding gives the indexes used below: 0 the narrow field, 1 the wide one, 2 the
    // German text and 3 the English text.
    TEditFelder fields;
    auto narrow = Field(u"M_BESTNR"_s);
    narrow->Width = 10;
    narrow->StdWidth = false;
    narrow->Mandatory = true;
    fields.AddFeld(std::move(narrow));
    auto wide = Field(u"M_STATUS"_s);
    wide->Width = 200;
    wide->StdWidth = false;
    fields.AddFeld(std::move(wide));
    for (const QString &language : { u"DE"_s, u"EN"_s }) {
        auto text = Field(u"M_TEXTNR"_s);
        // Both inputs show the same column, each in a language of its own, which makes them twins.
        text->FollowDataLanguage = false;
        text->Language = language;
        fields.AddFeld(std::move(text));
    }
    QWidget container;
    TEditUserControls controls;
    controls.Init(&host, fields, &container);
    controls.Layout(true);
    ASSERT_EQ(controls.Count(), 4);

    // A painter needs a device, and a one-pixel image is enough to measure text in the font of the
    // editor.
    QImage scratch(1, 1, QImage::Format_ARGB32);
    QPainter painter(&scratch);
    const int thirty = TextWidthForChars(painter, *EditControlGetFont(controls.Editors[0]), 30);
    painter.end();
    // The four pixels are a tolerance on the measured width of 30 characters.
    EXPECT_GE(EditControlGetWidth(controls.Editors[0]), thirty - 4) << "10 configured: 30 wide";
    EXPECT_LE(EditControlGetWidth(controls.Editors[1]), 400) << "200 configured: at most 400 px";
    // The list of widths keeps the value above 400; the cap applies to the editor alone.
    EXPECT_GT(controls.Widths[1], 400);
    EXPECT_TRUE(qobject_cast<QLabel *>(host.GetLabel(0))->font().bold());
    EXPECT_FALSE(qobject_cast<QLabel *>(host.GetLabel(1))->font().bold());
    EXPECT_EQ(host.GetLabelName(2), u"MAT.M_TEXTNR"_s);

    // typing into the DE input of the text changes its EN twin
    auto *typed = EditControlGetControl(controls.Editors[2])->findChild<QLineEdit *>();
    ASSERT_NE(typed, nullptr);
    QTest::keyClicks(typed, u"Schraube"_s);
    // The twin shows EN but holds the texts of the other languages too, so what was typed into the
    // DE input is read from it under DE.
    const TZubMultiSprache *twin = EditControlGetMultiSprache(controls.Editors[3]);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->GetText(u"DE"_s), u"Schraube"_s);

    // nothing typed into a loaded record: the record stays as it was
    TMaterial material;
    material.InitKeyFields(dbs);
    TZubRecords all;
    dbs.ReadRecords(all, u"MAT"_s, {}, {});
    material.LoadFromRecord(dbs, *all.GetRecord(0), true);
    // A round trip through the inputs with no typing in between. If an input changed a value just
    // by showing it, the record would count as modified and be written for nothing.
    controls.RecordToControls(&dbs, material);
    controls.ControlsToRecord(&dbs, material, false);
    EXPECT_FALSE(material.IsModified());
}

TEST_F(GridFormDemo, Inputs_MultilingualShowTheDataLanguageUnlessAnotherIsChosen)
{
    const struct {
        // Following the data language wins over a chosen one, so the first case gives the data
        // language despite EN. An empty choice gives it too, and only the third case shows EN.
        bool follow;
        QString language;
    } cases[] = { { true, u"EN"_s }, { false, QString() }, { false, u"EN"_s } };
    TEditFelder fields;
    for (const auto &c : cases) {
        auto text = Field(u"M_TEXTNR"_s);
        text->FollowDataLanguage = c.follow;
        text->Language = c.language;
        fields.AddFeld(std::move(text));
    }
    QWidget container;
    TEditUserControls controls;
    controls.Init(&host, fields, &container);
    controls.Layout(true);
    ASSERT_EQ(controls.Count(), 3);

    const QString data = config.GetDataBaseSprache();
    // If the data language were EN, all three cases would give the same result and the test would
    // prove nothing.
    ASSERT_NE(data, u"EN"_s);
    QStringList languages;
    for (int i = 0; i < 3; ++i) {
        auto *edit = qobject_cast<TQKSprachEdit *>(EditControlGetControl(controls.Editors[i]));
        ASSERT_NE(edit, nullptr);
        languages += edit->GetLanguage();
    }
    EXPECT_EQ(languages, (QStringList { data, data, u"EN"_s }));
}

// --- the record edit dialog ----------------------------------------------------------------

class RecordDialogDemo : public GridFormDemo
{
protected:
    std::unique_ptr<TFormDatensatzRecordEdit> Dialog(
        const TZubDatenSatz &record, const TEditFelder &fields, quint8 mode)
    {
        // The fields go in by address below. The tests declare their list before the dialog, so it
        // outlives the dialog.
        auto dialog = std::make_unique<TFormDatensatzRecordEdit>(&host);
        dialog->RecordClass = [] { return std::make_unique<TMaterial>(); };
        dialog->SetRecord(record, &fields);
        dialog->SetMode(mode);
        return dialog;
    }
};

TEST_F(RecordDialogDemo, CanSave_EveryEmptyMandatoryFieldToldOnceAndTheKeyChecked)
{
    TEditFelder fields;
    for (const QString &name :
        { u"M_MATNR"_s, u"M_VER"_s, u"M_BESTNR"_s, u"M_STATUS"_s, u"M_TEXTNR"_s }) {
        auto entry = Field(name);
        // The two key fields are left out, which makes three mandatory fields, all empty in a new
        // record. That is the 3 expected from the sink.
        entry->Mandatory = name != u"M_MATNR"_s && name != u"M_VER"_s;
        fields.AddFeld(std::move(entry));
    }
    auto material = NewMaterial();
    material->SetFieldValue(u"MAT"_s, u"M_MATNR"_s, u"NEU-1"_s);
    auto dialog = Dialog(*material, fields, RecordEditMode::New);
    EXPECT_FALSE(dialog->CanSave());
    EXPECT_EQ(sink.Count(kMandatory), 3) << sink.Texts.join(u'|').toStdString();

    // one of two key fields is enough; none is refused unless allowed
    const struct {
        QString MatNr, Ver;
        bool AllowEmpty;
        bool KeyRefused;
    } cases[] = {
        { u"NEU-1"_s, QString(), false, false },
        { QString(), u"1"_s, false, false },
        { QString(), QString(), false, true },
        { QString(), QString(), true, false },
    };
    for (const auto &c : cases) {
        sink.Texts.clear();
        auto keyed = NewMaterial();
        keyed->SetFieldValue(u"MAT"_s, u"M_MATNR"_s, c.MatNr);
        keyed->SetFieldValue(u"MAT"_s, u"M_VER"_s, c.Ver);
        auto keyDialog = Dialog(*keyed, fields, RecordEditMode::New);
        // Set after the record is in the dialog; CanSave is what looks at it.
        keyDialog->AllowEmptyKey = c.AllowEmpty;
        // False in all four cases, since the three mandatory fields stay empty. What differs is
        // the message that tells the reason.
        EXPECT_FALSE(keyDialog->CanSave());
        EXPECT_EQ(sink.Count(u"Primärschlüssel darf nicht leer sein!"_s), c.KeyRefused ? 1 : 0)
            << c.MatNr.toStdString() << "/" << c.Ver.toStdString();
        // A refused key ends the check before the mandatory fields are looked at, so that case
        // reports none of them. In the other cases the key passes and all three are told.
        EXPECT_EQ(sink.Count(kMandatory), c.KeyRefused ? 0 : 3);
    }
}

TEST_F(RecordDialogDemo, SaveAndMore_StartsAgainFromTheTemplateAndStaysNew)
{
    TEditFelder fields;
    for (const QString &name : { u"M_MATNR"_s, u"M_VER"_s, u"M_BESTNR"_s })
        fields.AddFeld(Field(name));
    // The one field that may not be edited, for the check of the read-only state at the end.
    auto locked = Field(u"M_STATUS"_s);
    locked->Editing = false;
    fields.AddFeld(std::move(locked));
    auto material = NewMaterial();
    material->SetFieldValue(u"MAT"_s, u"M_MATNR"_s, u"NEU-1"_s);
    material->SetFieldValue(u"MAT"_s, u"M_BESTNR"_s, u"B-100"_s);
    auto dialog = Dialog(*material, fields, RecordEditMode::New);
    // Shown before PrepareShow, after which it is expected to be the default button.
    dialog->ButtonSaveAndMore->setVisible(true);
    dialog->PrepareShow();
    EXPECT_TRUE(dialog->ButtonSaveAndMore->isDefault());
    EXPECT_EQ(dialog->windowTitle(), u"Materialstamm bearbeiten"_s);
    EXPECT_EQ(dialog->TitleText(), u"Material anlegen"_s);
    EXPECT_EQ(dialog->HelpContext(), 8108);

    QStringList saved;
    // Takes the place of the write: it notes the number it was given and reports success through
    // ok, so that the dialog goes on to the next record.
    dialog->OnSaveAndMore = [&saved](TFormDatensatzRecordEdit *, TZubDatenSatz &record, bool &ok) {
        saved.append(record.GetFieldText(u"MAT"_s, u"M_MATNR"_s));
        ok = true;
    };
    const int matnr = dialog->Controls.IndexOfField(u"M_MATNR"_s);
    // Differs from the NEU-1 of the template, so the saved value and the restored one can be told
    // apart.
    EditControlSetValue(dialog->Controls.Editors[matnr], u"NEU-2"_s);
    dialog->SaveAndMoreClick();
    EXPECT_EQ(saved, QStringList { u"NEU-2"_s });
    QString shown;
    EditControlGetValue(dialog->Controls.Editors[matnr], shown);
    EXPECT_EQ(shown, u"NEU-1"_s) << "the inputs show the starting values again";
    EXPECT_EQ(dialog->Mode, RecordEditMode::New);
    EXPECT_EQ(dialog->TitleText(), u"Material anlegen"_s);

    // the field that is not to be edited is read-only in every editing mode
    const int status = dialog->Controls.IndexOfField(u"M_STATUS"_s);
    for (const quint8 mode :
        { RecordEditMode::Change, RecordEditMode::New, RecordEditMode::Copy }) {
        // PrepareShow follows each change of mode, and the read-only state is checked after both.
        dialog->SetMode(mode);
        dialog->PrepareShow();
        EXPECT_TRUE(dialog->Controls.IsReadOnly(status)) << int(mode);
        EXPECT_FALSE(dialog->Controls.IsReadOnly(matnr)) << int(mode);
    }
}

TEST_F(RecordDialogDemo, TooLong_SavedCutOnlyWhenTheUserSaysYes)
{
    TEditFelder fields;
    for (const QString &name : { u"M_MATNR"_s, u"M_VER"_s, u"M_TEXTNR"_s })
        fields.AddFeld(Field(name));
    auto material = NewMaterial();
    material->SetFieldValue(u"MAT"_s, u"M_MATNR"_s, u"NEU-1"_s);
    auto dialog = Dialog(*material, fields, RecordEditMode::New);
    const int text = dialog->Controls.IndexOfField(u"M_TEXTNR"_s);
    TZubMultiSprache longText;
    // 80 characters are more than the field takes, which the assertion on FitsLength confirms
    // before the saving is tried.
    longText.SetText(u"DE"_s, QString(80, u'X'));
    EditControlSetMultiSprache(dialog->Controls.Editors[text], longText);
    ASSERT_FALSE(dialog->Controls.FitsLength(text));

    EXPECT_FALSE(dialog->CanSave()) << "nobody answers: Cancel";
    // The key is filled and no field is mandatory, so the question about the length is the only
    // message.
    ASSERT_EQ(sink.Texts.size(), 1);
    EXPECT_TRUE(sink.Texts.first().startsWith(
        u"Folgende Felder sind zu lang und werden beim Speichern gekürzt:\r\n"_s
        + dialog->Controls.LabelCaption(text)));

    // Answers Yes and records nothing, so the texts in the fixture's sink stay as they are.
    struct TYes : TRecordingSink {
        int Message(const QString &, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) override
        {
            return mrYes;
        }
    } yes;
    SetMessageSink(&yes);
    const bool saved = dialog->CanSave();
    // Put back before the assertions: a failing ASSERT leaves the function, and the sink in use
    // would then be a destroyed local object.
    SetMessageSink(&sink);
    EXPECT_TRUE(saved);
    const TZubMultiSprache *kept = dialog->Record->GetFieldMultiLang(u"MAT"_s, u"M_TEXTNR"_s);
    ASSERT_NE(kept, nullptr);
    EXPECT_LT(kept->GetText(u"DE"_s).size(), 80);
    // Writing to the real table shows that the shortened text fits the column and not just the
    // dialog's own check.
    EXPECT_TRUE(dialog->Record->Save(dbs, true)) << "the cut text fits";
}

// --- the table grid form -------------------------------------------------------------------

TEST_F(GridFormDemo, Limit_ZeroLoadsEveryRowAndTheLimitIsOneAboveTheRows)
{
    TMatGridForm &grid = Form();
    // A configured 0 reaches OpenQuery as -1, which the form of this test turns into a query
    // without limit.
    config.WriteInteger(EditKeys::SelectLimit, 0);
    grid.ReloadGrid(0);
    EXPECT_EQ(grid.Limits.last(), -1);
    EXPECT_EQ(grid.Grid->Model->rowCount(), materials);
    config.WriteInteger(EditKeys::SelectLimit, 10);
    // One row more than the limit is asked for: 10 becomes 11. The eleventh row shows that the
    // table holds more than the limit.
    grid.ReloadGrid(0);
    EXPECT_EQ(grid.Limits.last(), 11);
    EXPECT_EQ(grid.Grid->Model->rowCount(), 11) << "ten rows and the limit row";
}

TEST_F(GridFormDemo, Search_TextsGetAStarIntegersAndQuotesStayEmptySearchShowsAll)
{
    TMatGridForm &grid = Form();
    grid.AllFields = true;
    grid.ReloadGrid(0);
    // An integer column of another table, added last, so its index is the count of fields minus
    // one.
    grid.AddColumn(u"KATALOG"_s, u"K_SEQNR"_s, true, 0, -1, {}, QString());
    TStuecklistenFelder columns;
    // The columns are clones in the order of the form's own fields, so one index serves for the
    // columns, the texts and SearchValues.
    for (int i = 0; i < grid.EditFields.Count(); ++i)
        columns.Add(grid.EditFields.GetFeld(i)->Clone());
    const int matnr = grid.EditFields.IndexOfTableField(u"MAT"_s, u"M_MATNR"_s);
    const int bestnr = grid.EditFields.IndexOfTableField(u"MAT"_s, u"M_BESTNR"_s);
    const int seqnr = grid.EditFields.Count() - 1;
    ASSERT_GE(matnr, 0);
    ASSERT_GE(bestnr, 0);
    QStringList texts;
    for (int i = 0; i < columns.Count(); ++i)
        texts.append(QString());
    // Three kinds of input: the text ab becomes ab*, two quotes stay as they are, and 12 in the
    // integer column gets no star.
    texts[matnr] = u"ab"_s;
    texts[bestnr] = u"''"_s;
    texts[seqnr] = u"12"_s;
    grid.Posted.clear();
    grid.ApplyColumnSearch(columns, texts);
    EXPECT_EQ(grid.SearchValues.value(matnr), u"ab*"_s);
    EXPECT_EQ(grid.SearchValues.value(bestnr), u"''"_s);
    EXPECT_EQ(grid.SearchValues.value(seqnr), u"12"_s);
    // Applying a search only posts a message. The query is opened in processEvents, with mode 1
    // for a search and mode 0 for showing all.
    EXPECT_EQ(grid.Posted, QList<int> { GridFormMessage::Search });
    grid.Modes.clear();
    QApplication::processEvents();
    EXPECT_EQ(grid.Modes, QList<int> { 1 });

    grid.Posted.clear();
    // With every text empty there is nothing to search for, so the form asks for all rows instead.
    grid.ApplyColumnSearch(columns, QStringList(texts.size(), QString()));
    EXPECT_EQ(grid.Posted, QList<int> { GridFormMessage::ShowAll });
    grid.Modes.clear();
    QApplication::processEvents();
    EXPECT_EQ(grid.Modes, QList<int> { 0 });
}

TEST_F(GridFormDemo, Deletes_FiftyInOneCommandAreOneMessageAndFiftyRemovals)
{
    TMatGridForm &grid = Form();
    grid.ReloadGrid(0);
    ASSERT_EQ(grid.Grid->Model->rowCount(), materials);
    grid.SetMultiSelect(true);
    QItemSelection rows;
    // Rows 10 to 59 are 50 rows, selected in one step so that the command sees them together.
    for (int row = 10; row < 60; ++row)
        rows.select(grid.Grid->Model->index(row, 0), grid.Grid->Model->index(row, 0));
    grid.Grid->Grid->selectionModel()->select(
        rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The first row below the selection. With the 50 rows above it gone it must move up to row 60
    // - 50 = 10.
    const QStringList kept = grid.Grid->Model->KeysOfRow(60);
    grid.Posted.clear();
    grid.DeleteRecords();
    EXPECT_TRUE(grid.Modified);
    EXPECT_EQ(grid.Posted, QList<int> { GridFormMessage::Deleted });
    // Every removal is queued, yet one message was posted for all of them. The grid works off the
    // queue when that message is handled, which is why the row count is still the old one here.
    EXPECT_EQ(grid.DeleteQueue.Received(), 50);
    EXPECT_EQ(grid.Grid->Model->rowCount(), materials) << "the grid changes after the command";
    QApplication::processEvents();
    EXPECT_EQ(grid.Grid->Model->rowCount(), materials - 50);
    EXPECT_EQ(grid.Grid->FindRow(kept), 10);
    EXPECT_EQ(grid.DeleteQueue.Count(), 0);
}

TEST_F(GridFormDemo, Updates_AChangedKeyReloadsAndFocusesTheRecord)
{
    TMatGridForm &grid = Form();
    grid.ReloadGrid(0);
    const QStringList old = grid.Grid->Model->KeysOfRow(3);
    TZubRecord changed;
    // The complete record is read, so that the update changes the number and leaves the other
    // columns as they were.
    ASSERT_TRUE(dbs.ReadRecordByLists(changed, u"MAT"_s, old, kGridFormMatKeys));
    changed.SetValue(u"M_MATNR"_s, u"ZZ-NEU"_s);
    grid.Posted.clear();
    // Written straight to the database and not through the form, so the grid learns of it from the
    // change callback alone.
    dbs.UpdateRecordByLists(u"MAT"_s, kGridFormMatKeys, nullptr, changed, old);
    EXPECT_EQ(grid.Posted, QList<int> { GridFormMessage::Updated });
    QApplication::processEvents();
    const int focused = grid.Grid->FocusedIndex();
    ASSERT_GE(focused, 0);
    // Just the number was changed, so the second key value is still the old version.
    EXPECT_EQ(grid.Grid->Model->KeysOfRow(focused), QStringList({ u"ZZ-NEU"_s, old.value(1) }));
    EXPECT_EQ(grid.Grid->FindRow(old), -1);
}

TEST_F(GridFormDemo, Edit_UnchangedWritesNothingAndATakenKeyIsRefused)
{
    TMatGridForm &grid = Form();
    grid.RecordClass = [] { return std::make_unique<TMaterial>(); };
    grid.ReloadGrid(0);
    grid.Grid->SelectRowIndex(2);
    // Arranged before EditRecord, because the modal dialog keeps that call from returning until
    // something closes it.
    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<TFormDatensatzRecordEdit *>(shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Mode, RecordEditMode::Change);
        dialog->OkClick();
    });
    grid.Posted.clear();
    grid.EditRecord();
    EXPECT_FALSE(grid.Modified);
    EXPECT_TRUE(grid.Posted.isEmpty()) << "nothing was written";
    EXPECT_EQ(grid.RecordBeforeEdit, nullptr);

    // the key of row 2 changed to that of row 3
    const QStringList other = grid.Grid->Model->KeysOfRow(3);
    TMaterial before;
    grid.LoadIntoRecordObject(before, grid.Grid->GetRecordOfRow(2));
    // EditRecord has cleared this member, as checked above, so the state during an edit is set up
    // by hand for the two checks.
    grid.RecordBeforeEdit = std::make_unique<TMaterial>();
    grid.RecordBeforeEdit->Assign(&dbs, before);
    TMaterial edited;
    edited.Assign(&dbs, before);
    edited.SetFieldValue(u"MAT"_s, u"M_MATNR"_s, other.value(0));
    edited.SetFieldValue(u"MAT"_s, u"M_VER"_s, other.value(1));
    // Starts as true, so a false can come from nothing but the check. It is set to true again
    // before the second one for the same reason.
    bool ok = true;
    grid.CheckChangedKey(nullptr, edited, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(sink.Count(u"Datensatz existiert bereits."_s), 1);
    ok = true;
    grid.CheckDuplicate(nullptr, edited, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(sink.Count(u"Datensatz ist bereits vorhanden."_s), 1);
    grid.RecordBeforeEdit.reset();
}

TEST_F(GridFormDemo, Deletes_BeyondAHundredStayUntilFocusedThenTheRowHidesItself)
{
    TMatGridForm &grid = Form();
    grid.ReloadGrid(0);
    // The keys are collected before the first delete, as they are needed to look for the rows
    // after these have left the grid.
    QList<QStringList> doomed;
    for (int row = 0; row < 105; ++row)
        doomed.append(grid.Grid->Model->KeysOfRow(row));
    dbs.StartTransaction();
    for (const QStringList &keys : std::as_const(doomed))
        dbs.DeleteWhereByLists(u"MAT"_s, kGridFormMatKeys, keys);
    dbs.Commit();
    // The queue is full at its capacity of 100, but Received goes on counting: 105 arrived, 100
    // were kept and 5 rows stay in the grid without a record.
    EXPECT_EQ(grid.DeleteQueue.Count(), TDbsNotificationInfoList::Capacity);
    EXPECT_EQ(grid.DeleteQueue.Received(), 105);
    QApplication::processEvents();
    EXPECT_EQ(grid.Grid->Model->rowCount(), materials - 100);

    // the queue kept the first hundred: the last five rows are left, and a
    // focused one goes
    const int left = grid.Grid->FindRow(doomed.last());
    ASSERT_GE(left, 0);
    // Focusing makes the grid notice that the record is gone; the row leaves once the events are
    // processed.
    grid.Grid->SelectRowIndex(left);
    QApplication::processEvents();
    EXPECT_EQ(grid.Grid->FindRow(doomed.last()), -1);
    int stillShown = 0;
    for (const QStringList &keys : std::as_const(doomed))
        stillShown += grid.Grid->FindRow(keys) >= 0 ? 1 : 0;
    // The focused row is gone for certain, and others of the five may have followed it. So the
    // number is only bounded, and the row count is checked against what is left: with 4 still
    // shown it is materials - 101.
    EXPECT_LT(stillShown, 5);
    EXPECT_EQ(grid.Grid->Model->rowCount(), materials - 105 + stillShown)
        << "only rows whose record is gone leave";
}

TEST_F(GridFormDemo, Deletes_RowsInUseAreKeptAfterTheQuestionOrRefusedAlone)
{
    TMatGridForm &grid = Form();
    grid.RecordClass = [] { return std::make_unique<TMaterial>(); };
    grid.ReloadGrid(0);
    grid.SetMultiSelect(true);
    int used = -1;
    int unused = -1;
    // Looks for one row of each kind and stops once both are found. A later row replaces an
    // earlier one of its kind, so the indexes are final only after the loop.
    for (int row = 0; row < grid.Grid->Model->rowCount() && (used < 0 || unused < 0); ++row) {
        TMaterial material;
        material.LoadByKey(dbs, grid.Grid->Model->KeysOfRow(row));
        (material.IsInUse(dbs) ? used : unused) = row;
    }
    ASSERT_GE(used, 0);
    ASSERT_GE(unused, 0);
    // The records are looked up by key after the deletes, when a row index may no longer mean the
    // same record.
    const QStringList usedKeys = grid.Grid->Model->KeysOfRow(used);
    const QStringList unusedKeys = grid.Grid->Model->KeysOfRow(unused);
    // Replaces the selection with exactly the given rows, so nothing selected earlier gets into
    // the next delete.
    const auto select = [&grid](const QList<int> &rows) {
        QItemSelection selection;
        for (int row : rows)
            selection.select(grid.Grid->Model->index(row, 0), grid.Grid->Model->index(row, 0));
        grid.Grid->Grid->selectionModel()->select(
            selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };

    // With no free row in the selection there is nothing to go on with, so the user is told and
    // not asked.
    select({ used });
    grid.DeleteRecords();
    EXPECT_EQ(
        sink.Count(
            u"Der Datensatz kann nicht gelöscht werden, da er noch woanders verwendet wird."_s),
        1);
    EXPECT_FALSE(grid.Modified);

    // together with a free one: the question (No by default) ends it, Yes
    // deletes the free one only
    select({ used, unused });
    // The sink answers with the default, No. The whole command ends, and the free row is kept as
    // well.
    grid.DeleteRecords();
    EXPECT_FALSE(grid.Modified);
    EXPECT_TRUE(dbs.RecordExistsByLists(u"MAT"_s, kGridFormMatKeys, unusedKeys));
    // Records through the base class, since the text of the question is checked, but returns Yes
    // in place of the default.
    struct TYes : TRecordingSink {
        int Message(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons,
            TMsgDlgBtn defaultButton) override
        {
            TRecordingSink::Message(text, kind, buttons, defaultButton);
            return mrYes;
        }
    } yes;
    SetMessageSink(&yes);
    // The two rows are still selected, as the refused command changed nothing, so the same delete
    // runs again with the other answer.
    grid.DeleteRecords();
    SetMessageSink(&sink);
    ASSERT_EQ(yes.Texts.size(), 1);
    EXPECT_TRUE(yes.Texts.first().contains(u"Wollen Sie das Löschen fortsetzen?"_s));
    EXPECT_TRUE(grid.Modified);
    EXPECT_FALSE(dbs.RecordExistsByLists(u"MAT"_s, kGridFormMatKeys, unusedKeys));
    EXPECT_TRUE(dbs.RecordExistsByLists(u"MAT"_s, kGridFormMatKeys, usedKeys));
}

TEST_F(GridFormDemo, New_SavedRecordIsInsertedReloadedAndFocused)
{
    TMatGridForm &grid = Form();
    grid.RecordClass = [] { return std::make_unique<TMaterial>(); };
    grid.ReloadGrid(0);
    // The handler fills in the key and confirms from within the modal dialog that NewRecord opens
    // below.
    zubtest::WhenModalShown([](QWidget *shown) {
        auto *dialog = qobject_cast<TFormDatensatzRecordEdit *>(shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Mode, RecordEditMode::New);
        EXPECT_FALSE(dialog->ButtonSaveAndMore->isHidden());
        const int matnr = dialog->Controls.IndexOfField(u"M_MATNR"_s);
        ASSERT_GE(matnr, 0);
        EditControlSetValue(dialog->Controls.Editors[matnr], u"000-NEU"_s);
        dialog->OkClick();
    });
    grid.NewRecord();
    // A refused save explains itself in a message box, so the recorded texts are printed if this
    // fails.
    ASSERT_TRUE(grid.Modified) << sink.Texts.join(u'|').toStdString();
    // The new row comes with a reload that is still waiting here; processEvents carries it out and
    // clears the flag.
    EXPECT_TRUE(grid.ReloadPending);
    QApplication::processEvents();
    EXPECT_FALSE(grid.ReloadPending);
    EXPECT_EQ(grid.Grid->Model->rowCount(), materials + 1);
    const int focused = grid.Grid->FocusedIndex();
    ASSERT_GE(focused, 0);
    // The focus is compared by key, so the test does not depend on where the sorting puts the new
    // row.
    EXPECT_EQ(grid.Grid->Model->KeysOfRow(focused).value(0), u"000-NEU"_s);
}

} // namespace
