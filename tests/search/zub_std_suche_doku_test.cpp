// The documentation search page on the demo catalogue in a real H2 database:
// the query field in front of the configured fields, the message for a
// missing full-text index, hits from a real Lucene index in the grid, and
// the scope button without a chapter picker.

#include "search/widgets/zub_std_suche_doku.h"
#include "search/zub_docu_search.h"
#include "search/zub_lucene.h"
#include "search/widgets/zub_search_result_grid.h"
#include "ui/widgets/zub_string_grid.h"

#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "controls/zub_auto_complete.h"
#include "controls/zub_edit_control.h"
#include "ui/zub_app_events.h"

#include "java_test_util.h"
#include "support/zub_test_files.h"
#include "search_form_fixture.h"
#include "zub_demo_h2.h"
#include "zub_fulltext_test_util.h"

#include <QDateTime>
#include <QDir>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Runs the documentation search form against the demo database from the base fixture. A test first
// sets its index path, picker or settings, then builds the form with NewForm, enters a query, and
// reads grid, texts and buttons after ClickStart.
class StdSucheDokuTest : public zubtest::TDemoH2Test
{
protected:
    static void SetUpTestSuite()
    {
        // Runs once for the suite. The jar is chosen and registered before the Java VM is ensured,
        // since a JVM takes its class path when it is created.
        fulltexttest::UseBuiltJar();
        RegisterJavaJar(fulltexttest::BuiltJar());
        javatest::EnsureTestJavaVM();
    }

    void SetUp() override
    {
        fulltexttest::UseBuiltJar();
        TDemoH2Test::SetUp();
    }

    void TearDown() override
    {
        // Cleared ahead of the base teardown so that handlers registered during one test don't
        // carry over into the next.
        ZubAppEvents().Clear();
        TDemoH2Test::TearDown();
    }

    auto NewForm() { return searchtest::NewSearchForm<TFormStdSucheDoku>(demo); }

    // Every German document of the catalogue holds the word "Ventil".
    void WriteIndex(const QString &index)
    {
        QDir().mkpath(index);
        TZubRecords rows;
        dbs.ReadRecords(rows, u"DOKU"_s, {}, {});
        TQKLucene writer;
        writer.SetIndexPath(index);
        // A failing ASSERT here leaves only WriteIndex; the calling test goes on, with the index
        // path not yet written to the configuration.
        ASSERT_EQ(writer.OpenForWrite(true), 0);
        for (int i = 0; i < rows.Count(); ++i) {
            const TZubRecord &row = *rows.GetRecord(i);
            // The key joins three columns with tabs, so versions of one document stay apart: DE,
            // 10 and 1 give "DE", tab, "10", tab, "1".
            const QString key = row.ValueOrEmpty(u"D_SPRACH"_s) + u'\t'
                + row.ValueOrEmpty(u"D_NR"_s) + u'\t' + row.ValueOrEmpty(u"D_VER"_s);
            const bool german = row.ValueOrEmpty(u"D_SPRACH"_s) == u"DE"_s;
            // Rows in other languages get a text without the searched word, so a search for
            // "ventil" must return exactly the German rows.
            ASSERT_TRUE(writer.AddText(key, german ? u"Das Ventil pruefen"_s : u"Check"_s,
                QDateTime::currentDateTime()));
            germanDocs += german ? 1 : 0;
        }
        ASSERT_EQ(writer.CloseWrite(), 0);
        // Set only once the index is closed without error, so a form built afterwards finds a
        // complete index.
        config.WriteString(u"DATABASE\\Doku\\Volltext\\IndexPath"_s, index);
    }

    // Expected number of hits. GoogleTest builds a new fixture for each test, so it starts at 0;
    // WriteIndex adds to it, and a second call in one test would count the documents twice.
    int germanDocs = 0;
};

TEST_F(StdSucheDokuTest, QueryFieldComesFirstAndScopeNeedsAPicker)
{
    SetDokuPositionPicker({});
    const auto form = NewForm();
    ASSERT_FALSE(form->Editors().empty());
    EXPECT_EQ(form->Editors().front().FieldName, u"DOKU."_s + FulltextFieldName.toString());
    EXPECT_EQ(form->ComboSucheIn->text(), u"gesamte Dokumentation"_s);
    EXPECT_FALSE(form->ComboSucheIn->Button()->isEnabled());
    EXPECT_TRUE(form->OKBtn->isEnabled());
}

TEST_F(StdSucheDokuTest, FolderWithoutSegmentsShowsTheMissingIndexMessage)
{
    // The folder exists but holds no files, which is a different case from a path that does not
    // exist.
    const QString index = folder + u"/empty_index"_s;
    QDir().mkpath(index);
    config.WriteString(u"DATABASE\\Doku\\Volltext\\IndexPath"_s, index);
    const auto form = NewForm();
    ASSERT_TRUE(form->SetSearchValue(u"ventil"_s, u"DOKU."_s + FulltextFieldName.toString()));
    form->ClickStart();
    EXPECT_EQ(form->ResultGrid()->NotFoundText(),
        u"Es ist kein gültiger Lucene-Volltextindex vorhanden!"_s);
    EXPECT_EQ(form->GetRowCount(), 0);
}

TEST_F(StdSucheDokuTest, QueryFindsEachGermanDocumentOnceInTheGrid)
{
    WriteIndex(folder + u"/Lucene"_s);
    const auto form = NewForm();
    QStringList infoTexts;
    // Both callbacks are attached before the search starts, because the singular text and the
    // first count are interim states that the final form no longer shows.
    form->OnInfoTextChanged = [&](QObject *) { infoTexts.append(form->InfoText()); };
    int countShown = -1;
    QList<int> counts;
    form->OnCountChanged = [&](QObject *, int, int count) {
        countShown = count;
        counts.append(count);
    };
    ASSERT_TRUE(form->SetSearchValue(u"ventil"_s, u"DOKU."_s + FulltextFieldName.toString()));
    form->ClickStart();
    EXPECT_EQ(form->GetRowCount(), germanDocs);
    // the first hit is counted at once, the search ends with the full count
    ASSERT_GT(germanDocs, 1);
    // one hit in the singular
    EXPECT_TRUE(infoTexts.contains(u"1 Textstelle gefunden"_s)) << infoTexts.join(u" | "_s).toStdString();
    EXPECT_EQ(form->InfoText(), QString::number(germanDocs) + u" Textstellen gefunden"_s);
    EXPECT_EQ(countShown, germanDocs);
    // the first hit is in the grid when it is counted
    counts.removeAll(0);
    // Zero counts are dropped first, so 0, 1, 3 would leave 1, 3. The check must stop the test on
    // an empty list, because first() needs an element.
    ASSERT_FALSE(counts.isEmpty());
    EXPECT_EQ(counts.first(), 1);
    EXPECT_EQ(form->OKBtn->text(), u"Suche starten"_s);
    EXPECT_TRUE(form->Btn_Clear->isEnabled());
    EXPECT_FALSE(form->IsBusy());
}

TEST_F(StdSucheDokuTest, FoundWordColumnShowsTheContextOnlyWithTheSetting)
{
    WriteIndex(folder + u"/Lucene"_s);
    // Joins all cells of row 0, so the checks don't depend on which column holds the found word.
    const auto firstRow = [](TFormStdSucheDoku &form) {
        QStringList cells;
        const auto *grid = form.ResultGrid()->Grid();
        for (int column = 0; column < grid->GridModel()->columnCount(); ++column)
            cells << grid->GetCellText(0, column, true);
        return cells.join(u'|');
    };
    for (const bool inContext : { false, true }) {
        // Written before the form of this pass is built; both passes search the same index. For
        // "Das Ventil pruefen" the row must lack "pruefen" when the setting is off and contain it
        // when on.
        config.WriteBool(u"DATABASE\\Suche\\WordsInContext"_s, inContext);
        const auto form = NewForm();
        ASSERT_TRUE(form->SetSearchValue(u"ventil"_s, u"DOKU."_s + FulltextFieldName.toString()));
        form->ClickStart();
        ASSERT_EQ(form->GetRowCount(), germanDocs);
        // the context holds the words around the found one
        EXPECT_EQ(firstRow(*form).contains(u"pruefen"_s), inContext)
            << firstRow(*form).toStdString();
        EXPECT_TRUE(firstRow(*form).contains(u"Ventil"_s)) << firstRow(*form).toStdString();
    }
}

} // namespace
