// The record chooser and the reusable texts against a real H2 catalogue.

#include "controls/zub_reusable_texts.h"

#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_drivers.h"
#include "java_test_util.h"
#include "support/zub_h2_project.h"
#include "support/zub_test_files.h"
#include "ui/widgets/zub_string_grid.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// SPRACHE holds, in German (the database language) and English:
//   the reusable text TXA "Schraube M8" used by five fields (five rows per language)
//   the reusable text TXB "Schraubenmutter" used by one field
//   plain texts without id "Schraube M10", "Scheibe"
//   the reusable text TXC only in English "Schraubstock"
class ReusableTextsH2 : public testing::Test
{
protected:
    // H2 is a Java database, so the virtual machine has to exist before the first SetUp connects.
    // Once for the whole suite is enough.
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
        QString projectPath;
        {
            // The inner block ends the writer's life before m_config opens the same project file.
            TZubConfigXMLFast project;
            projectPath = zubtest::BeginH2Project(project, m_tmp.path());
            project.WriteStrings(u"VIEWER\\LANGUAGES"_s, { u"DE"_s, u"EN"_s });
            // FR is a database language without a single row in the test data. Several tests rely
            // on it to see that such a language still turns up in a value.
            project.WriteStrings(u"DATABASE\\LANGUAGES"_s, { u"DE"_s, u"EN"_s, u"FR"_s });
            project.EndCache();
        }
        ASSERT_TRUE(m_config.OpenConfigFile(projectPath, true));
        // German is set before connecting; it is the language in which the chooser is expected to
        // list its texts.
        m_config.SetDataBaseSprache(u"DE"_s);
        dbs.SetConfig(&m_config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        const QStringList tables { u"SPRACHE"_s, u"KEYVALUE"_s, u"MAT"_s };
        QStringList errors;
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0));

        // Fields A1 to A5 each get a German and an English row under one id, so TXA has ten rows
        // but must appear as one text.
        for (int i = 1; i <= 5; ++i) {
            AddText(u"MAT.M_TEXTNR"_s, u"A%1"_s.arg(i), u"DE"_s, u"Schraube M8"_s, u"TXA"_s);
            AddText(u"MAT.M_TEXTNR"_s, u"A%1"_s.arg(i), u"EN"_s, u"screw M8"_s, u"TXA"_s);
        }
        AddText(u"MAT.M_TEXTNR"_s, u"B1"_s, u"DE"_s, u"Schraubenmutter"_s, u"TXB"_s);
        AddText(u"MAT.M_TEXTNR"_s, u"B1"_s, u"EN"_s, u"nut"_s, u"TXB"_s);
        AddText(u"MAT.M_TEXTNR"_s, u"C1"_s, u"DE"_s, u"Schraube M10"_s, QString());
        AddText(u"MAT.M_TEXTNR"_s, u"C2"_s, u"DE"_s, u"Scheibe"_s, QString());
        // "Schraubstock" contains the search text "schrau" but has no German row, so a search that
        // ignored the language would list it.
        AddText(u"MAT.M_TEXTNR"_s, u"D1"_s, u"EN"_s, u"Schraubstock"_s, u"TXC"_s);
    }

    void TearDown() override
    {
        // Runner and chooser are static and outlive the fixture, while the lambdas the tests
        // install may capture locals by reference. Left in place, they would refer to dead
        // variables in the next test.
        TSearchTextIDGrid::SetEditDialogRunner(nullptr);
        TQKSprachEditWithTextId::SetChooser(nullptr);
        dbs.SetConnected(false);
    }

    void AddText(const QString &field, const QString &number, const QString &language,
        const QString &text, const QString &id)
    {
        // An empty id marks a plain text that belongs to one field only; a shared id ties rows of
        // several fields and languages together.
        TZubRecord row;
        row.SetValue(u"S_FELD"_s, field);
        row.SetValue(u"S_TEXTNR"_s, number);
        row.SetValue(u"S_SPRACH"_s, language);
        row.SetValue(u"S_BENENN"_s, text);
        row.SetValue(u"S_TEXTID"_s, id);
        dbs.InsertRecord(u"SPRACHE"_s, row);
    }

    // The chooser as ChooseTextId prepares it.
    std::unique_ptr<TSearchTextIDGrid> NewChooser()
    {
        // The chooser has no parent, so the unique_ptr alone owns it. It works on the fixture's
        // dbs and, as a local of the test, is gone before TearDown disconnects.
        auto chooser = std::make_unique<TSearchTextIDGrid>(nullptr, &dbs);
        chooser->SetMinSearchLength(4);
        return chooser;
    }

    // Types the text and lets the delay run out, then reads every row.
    static void Search(TSearchTextIDGrid &chooser, const QString &text)
    {
        chooser.SearchEdit()->setText(text);
        // Setting the text only starts the delay. The timer's end is called directly, so no test
        // waits for real time. An ASSERT in this helper leaves the helper, not the calling test.
        ASSERT_TRUE(chooser.IsSearchPending());
        chooser.SearchTimerElapsed();
        chooser.FillFromQuery(0);
    }

    // The keys (text ids) of the rows.
    static QStringList Keys(TSearchTextIDGrid &chooser)
    {
        QStringList keys;
        for (int row = 0; row < chooser.ResultCount(); ++row) {
            // GetSelectedKey answers for the selected row, so each row is selected in turn.
            // Afterwards the last row stays selected; a test that needs another one must select it
            // again.
            chooser.Grid()->SelectRow(row);
            keys.append(chooser.GetSelectedKey());
        }
        return keys;
    }

    static QStringList Shown(TSearchTextIDGrid &chooser, int column)
    {
        // Reads the cells directly and so, unlike Keys, leaves the selection alone.
        QStringList texts;
        for (int row = 0; row < chooser.ResultCount(); ++row)
            texts.append(chooser.Grid()->GetCellText(row, column, true));
        return texts;
    }

    // Members are destroyed in reverse order: first dbs, then the configuration it points to, and
    // last the directory that holds the project. Keep this order when adding members.
    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/reusable-texts-XXXXXX"_s };
    TZubConfigExe m_config;
    TZubDbsExe dbs;
};

TEST_F(ReusableTextsH2, ChooserListsEachReusableTextOnceInTheDatabaseLanguage)
{
    auto chooser = NewChooser();
    Search(*chooser, u"schrau"_s);
    EXPECT_FALSE(chooser->IsSearching());
    // TXA once for its five fields; the plain "Schraube M10" and the English
    // "Schraubstock" never.
    EXPECT_EQ(Shown(*chooser, 1), (QStringList { u"Schraube M8"_s, u"Schraubenmutter"_s }));
    EXPECT_EQ(Keys(*chooser), (QStringList { u"TXA"_s, u"TXB"_s }));
    EXPECT_FALSE(chooser->NoResultPanel()->isVisibleTo(chooser.get()));
    chooser->Grid()->SelectRow(1);
    EXPECT_EQ(chooser->GetSelectedKey(), u"TXB"_s);
}

TEST_F(ReusableTextsH2, UpperCaseTextFindsMixedCaseAndEmptyResultShowsThePanel)
{
    auto chooser = NewChooser();
    // Only "Schraubenmutter" contains "schrauben"; in "Schraube M8" a blank follows the e, so TXA
    // drops out.
    Search(*chooser, u"SCHRAUBEN"_s);
    EXPECT_EQ(Keys(*chooser), (QStringList { u"TXB"_s }));
    // "Scheibe" is in the table but has no id, so it does not count as a hit and the result is
    // empty.
    Search(*chooser, u"Scheibe"_s);
    EXPECT_EQ(chooser->ResultCount(), 0);
    EXPECT_TRUE(chooser->NoResultPanel()->isVisibleTo(chooser.get()));
}

TEST_F(ReusableTextsH2, ShortTextShowsTheMinimumPanelAndStartsNoQuery)
{
    auto chooser = NewChooser();
    chooser->SearchEdit()->setText(u"Sch"_s);
    // Three characters are one short of the minimum of 4, yet the delay starts as usual. The
    // length is judged only when it ends, and then the panel appears instead of a query.
    EXPECT_TRUE(chooser->IsSearchPending());
    EXPECT_FALSE(chooser->IsSearching());
    chooser->SearchTimerElapsed();
    EXPECT_FALSE(chooser->IsSearching());
    EXPECT_TRUE(chooser->MinLengthPanel()->isVisibleTo(chooser.get()));
    // The fourth character restarts the delay; only its end starts the query.
    chooser->SearchEdit()->setText(u"Schr"_s);
    EXPECT_TRUE(chooser->IsSearchPending());
    EXPECT_FALSE(chooser->IsSearching());
    chooser->SearchTimerElapsed();
    EXPECT_TRUE(chooser->IsSearching());
    EXPECT_FALSE(chooser->MinLengthPanel()->isVisibleTo(chooser.get()));
    // The button for a new text is hidden while the query runs and returns once the rows are read,
    // here TXA and TXB.
    EXPECT_FALSE(chooser->NewTextButton()->isVisibleTo(chooser.get()));
    chooser->FillFromQuery(0);
    EXPECT_EQ(chooser->ResultCount(), 2);
    EXPECT_TRUE(chooser->NewTextButton()->isVisibleTo(chooser.get()));
    // Blanks only: nothing starts and no panel shows.
    chooser->SearchEdit()->setText(u"   "_s);
    chooser->SearchTimerElapsed();
    EXPECT_FALSE(chooser->IsSearching());
    EXPECT_FALSE(chooser->MinLengthPanel()->isVisibleTo(chooser.get()));
    EXPECT_FALSE(chooser->NoResultPanel()->isVisibleTo(chooser.get()));
}

TEST_F(ReusableTextsH2, RowLimitAndKeystrokeStopTheRunningQuery)
{
    auto chooser = NewChooser();
    // "Schraube" matches TXA and TXB, so a limit of 1 cuts the result short. The query must also
    // be closed then, not left waiting for the second row.
    chooser->SetMaxRows(1);
    Search(*chooser, u"Schraube"_s);
    EXPECT_EQ(chooser->ResultCount(), 1);
    EXPECT_FALSE(chooser->IsSearching());

    chooser->SetMaxRows(INT_MAX);
    // The added blank makes the text differ from the last search; QLineEdit reports no change when
    // it is given the text it already holds.
    chooser->SearchEdit()->setText(u"Schraube"_s + u" "_s);
    chooser->SearchTimerElapsed();
    ASSERT_TRUE(chooser->IsSearching());
    chooser->FillFromQuery(1000000); // one slice reads at least one row
    // Typing during a running query ends it, drops the rows read so far and starts the delay anew,
    // so rows of the old text never mix with those of the new one.
    chooser->SearchEdit()->setText(u"Schraubenm"_s);
    EXPECT_FALSE(chooser->IsSearching());
    EXPECT_EQ(chooser->ResultCount(), 0);
    EXPECT_TRUE(chooser->IsSearchPending());
}

TEST_F(ReusableTextsH2, CancelledSearchWithoutRowsShowsTheNoResultPanel)
{
    auto chooser = NewChooser();
    chooser->SearchEdit()->setText(u"Schraube"_s);
    chooser->SearchTimerElapsed();
    ASSERT_TRUE(chooser->IsSearching());
    // No FillFromQuery call came before, so the cancelled query has delivered no row and the empty
    // result shows its panel.
    chooser->CancelButton()->click();
    EXPECT_FALSE(chooser->IsSearching());
    EXPECT_TRUE(chooser->NoResultPanel()->isVisibleTo(chooser.get()));
}

TEST_F(ReusableTextsH2, NewTextStoresItsIdWithEveryDatabaseLanguage)
{
    auto chooser = NewChooser();
    chooser->SearchEdit()->setText(u"Bolzen"_s);
    QString shownText;
    // The runner takes the place of the modal dialog: it fills in the English text, presses OK and
    // returns the result. It runs inside NewText, so the captured text can be checked right after
    // that call.
    TSearchTextIDGrid::SetEditDialogRunner([&](TFormEditTextId &dialog) {
        shownText = dialog.TextEdit()->Editor()->text();
        EXPECT_EQ(dialog.TextEdit()->EditorType(), MemoCtrl) << "a text of several lines";
        // The dialog offers the three database languages, not just the two of the viewer.
        EXPECT_EQ(dialog.TextEdit()->Value().Languages(),
            (QStringList { u"DE"_s, u"EN"_s, u"FR"_s }));
        dialog.TextEdit()->SetLanguageText(u"EN"_s, u"bolt"_s);
        return dialog.ClickOk();
    });
    chooser->NewText();
    EXPECT_EQ(shownText, u"Bolzen"_s);
    ASSERT_EQ(chooser->ResultCount(), 1);
    const QString id = chooser->GetSelectedKey();
    // The new text gets a generated id of 32 characters, which the new row in the chooser carries
    // as its key.
    EXPECT_EQ(id.size(), 32);

    TZubMultiSprache stored;
    ASSERT_TRUE(dbs.LoadTextById(stored, id));
    EXPECT_EQ(stored.GetText(u"DE"_s), u"Bolzen"_s);
    EXPECT_EQ(stored.GetText(u"EN"_s), u"bolt"_s);
    // Nothing was entered for French, but the language is stored all the same.
    EXPECT_TRUE(stored.HasLanguage(u"FR"_s));

    // Editing keeps the id and rewrites the shown row.
    TSearchTextIDGrid::SetEditDialogRunner([&](TFormEditTextId &dialog) {
        EXPECT_EQ(dialog.GetTextId(), id);
        EXPECT_EQ(dialog.TextEdit()->Value().GetText(u"EN"_s), u"bolt"_s);
        dialog.TextEdit()->SetLanguageText(u"DE"_s, u"Bolzen lang"_s);
        return dialog.ClickOk();
    });
    // The action's state is refreshed by this call, so it must come before the check, and again
    // after SetEditAllowed below.
    chooser->UpdateButtons();
    EXPECT_TRUE(chooser->EditAction()->isEnabled());
    chooser->EditText();
    // Row 0 shows the new German text without another search.
    EXPECT_EQ(chooser->Grid()->GetCellText(0, 1, true), u"Bolzen lang"_s);

    chooser->SetEditAllowed(false);
    chooser->UpdateButtons();
    EXPECT_FALSE(chooser->EditAction()->isEnabled());
}

// A reusable text is one text for every field that uses it: editing it through
// the chooser changes the rows of all five fields, in the edited language only.
TEST_F(ReusableTextsH2, EditingASharedTextChangesEveryRowOfItsId)
{
    auto chooser = NewChooser();
    Search(*chooser, u"Schraube M8"_s);
    ASSERT_EQ(Keys(*chooser), QStringList { u"TXA"_s });
    chooser->Grid()->SelectRow(0);
    TSearchTextIDGrid::SetEditDialogRunner([&](TFormEditTextId &dialog) {
        dialog.TextEdit()->SetLanguageText(u"DE"_s, u"Schraube M8 verzinkt"_s);
        return dialog.ClickOk();
    });
    chooser->UpdateButtons();
    chooser->EditText();

    // Reads the table itself and not the chooser, one entry for each row in the form "A1=screw
    // M8". The result is sorted because the query gives no order.
    const auto texts = [&](const QString &id, const QString &language) {
        TZubRecords rows;
        dbs.ReadRecords(rows, u"SPRACHE"_s, { id, language }, { u"S_TEXTID"_s, u"S_SPRACH"_s });
        QStringList found;
        for (int i = 0; i < rows.Count(); ++i)
            found.append(rows.GetRecord(i)->ValueOrEmpty(u"S_TEXTNR"_s) + u'='
                + rows.GetRecord(i)->ValueOrEmpty(u"S_BENENN"_s));
        found.sort();
        return found;
    };
    QStringList german;
    QStringList english;
    for (int i = 1; i <= 5; ++i) {
        german.append(u"A%1=Schraube M8 verzinkt"_s.arg(i));
        english.append(u"A%1=screw M8"_s.arg(i));
    }
    EXPECT_EQ(texts(u"TXA"_s, u"DE"_s), german);
    EXPECT_EQ(texts(u"TXA"_s, u"EN"_s), english);
    // The row of another id must not change along with TXA.
    EXPECT_EQ(texts(u"TXB"_s, u"DE"_s), QStringList { u"B1=Schraubenmutter"_s });
}

TEST_F(ReusableTextsH2, BindingDisablesTheEditorAndConvertingBackKeepsTheTexts)
{
    TQKSprachEditWithTextId edit;
    edit.SetDbs(&dbs);
    TZubMultiSprache plain;
    plain.SetText(u"DE"_s, u"eigener Text"_s);
    edit.AssignValue(plain);
    ASSERT_NE(edit.IdButton(), nullptr);
    // The button's caption tells the state: "id" for a plain text, "ID" once the value is bound to
    // a reusable one.
    EXPECT_EQ(edit.IdButton()->text(), u"id"_s);
    EXPECT_TRUE(edit.IdMenu()->actions().at(3)->isEnabled());

    int changes = 0;
    QObject::connect(&edit, &TQKSprachEdit::Changed, &edit, [&] { ++changes; });
    // Stands in for the chooser window and picks TXA at once.
    TQKSprachEditWithTextId::SetChooser([](TQKSprachEditWithTextId &) { return u"TXA"_s; });
    edit.AssignReusableText();
    // Id, languages and texts all change, yet listeners hear of it once.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(edit.Value().TextId(), u"TXA"_s);
    // TXA has no French row, but the bound value still lists every database language.
    EXPECT_EQ(edit.Value().Languages(), (QStringList { u"DE"_s, u"EN"_s, u"FR"_s }));
    EXPECT_EQ(edit.Value().GetText(u"EN"_s), u"screw M8"_s);
    EXPECT_EQ(edit.GetLanguage(), u"DE"_s);
    EXPECT_EQ(edit.Editor()->text(), u"Schraube M8"_s);
    EXPECT_EQ(edit.IdButton()->text(), u"ID"_s);
    EXPECT_FALSE(edit.Editor()->isEnabled());
    EXPECT_FALSE(edit.IdMenu()->actions().at(3)->isEnabled());
    EXPECT_TRUE(edit.GetReadOnly());

    // Only the id goes. The texts that came with TXA stay as the value's own, and the editor can
    // be used again.
    edit.ConvertToNormalText();
    EXPECT_TRUE(edit.Value().TextId().isEmpty());
    EXPECT_EQ(edit.Value().GetText(u"EN"_s), u"screw M8"_s);
    EXPECT_EQ(edit.IdButton()->text(), u"id"_s);
    EXPECT_TRUE(edit.Editor()->isEnabled());
    EXPECT_FALSE(edit.Editor()->isReadOnly());

    // An id without rows empties the texts and keeps the id the value had.
    edit.ConvertToReusableText();
    // ConvertToReusableText has given the value a fresh id of its own. It is kept here because the
    // failed binding below must leave it in place while the texts are emptied.
    const QString ownId = edit.Value().TextId();
    EXPECT_EQ(ownId.size(), 32);
    edit.BindTextId(u"NOSUCHID"_s);
    EXPECT_EQ(edit.Value().TextId(), ownId);
    EXPECT_TRUE(edit.Value().IsEmpty());
}

TEST_F(ReusableTextsH2, OnlyTextIdAllowedKeepsAPlainValueReadOnly)
{
    TQKSprachEditWithTextId edit;
    edit.SetDbs(&dbs);
    edit.SetIsOnlyTextIdAllowed(true);
    TZubMultiSprache plain;
    plain.SetText(u"DE"_s, u"eigener Text"_s);
    // The plain value is still accepted and shown; what the setting prevents is editing it.
    edit.AssignValue(plain);
    EXPECT_TRUE(edit.Editor()->isReadOnly());
    EXPECT_FALSE(edit.IdMenu()->actions().at(2)->isEnabled());
}

} // namespace
