// Search hits: the user searches on the search page, opens a hit in the
// result grid and lands on the page that shows it: a part in its assembly
// with its row selected and marked, a document on the documentation page at
// its chapter. The schematic search follows the schematic the schematics
// page shows.

#include "zub_program_fixture.h"

#include "app/widgets/zub_parts_list_page.h"
#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "controls/zub_edit_controls.h"
#include "controls/zub_tool_bar.h"
#include "database/java/zub_java_bridge.h"
#include "documents/widgets/zub_links_to_doku.h"
#include "documents/widgets/zub_pdf_reader_form.h"
#include "documents/zub_doku_position.h"
#include "model/zub_record.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "schematics/widgets/zub_edocu_search_form.h"
#include "search/widgets/zub_search_result_grid.h"
#include "search/widgets/zub_std_suche.h"
#include "search/widgets/zub_std_suche_doku.h"
#include "app/widgets/zub_std_suche_und_pdf.h"
#include "search/zub_lucene_base.h"
#include "search/zub_page_configuration.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_app_events.h"

#include <QApplication>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class SearchJourney : public TProgramTest
{
protected:
    // The demo offers the parts, documentation, substitution and schematic
    // searches; its full-text index is the one it ships with, read through
    // the jar in the program's own folder. Every test registers the jar: the
    // Java VM takes its class path once, in the first test of the process
    // that starts it.
    void SetUp() override
    {
        TProgramTest::SetUp();
        const QString jar = ProgramFolder() + u"/QKJava/zq_lucenedll.jar"_s;
        SetFullTextJarPath(jar);
        RegisterJavaJar(jar);
    }

    TFormStdSucheUndPdf *OpenSearchPage()
    {
        QTest::mouseClick(window->ButtonSearch(), Qt::LeftButton);
        Settle();
        EXPECT_EQ(window->CurrentTab(), int(TMainWindow::TabSearch));
        return dynamic_cast<TFormStdSucheUndPdf *>(window->SearchPage());
    }

    // Clicks the tab of the search page that holds the form.
    void ClickTab(TFormStdSucheUndPdf &page, TFormStdSucheUndPdf::TTab tab)
    {
        QTabWidget *tabs = page.PageControl();
        const int index = tabs->indexOf(page.TabSheet(tab));
        ASSERT_GE(index, 0);
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        Settle();
        ASSERT_EQ(tabs->currentIndex(), index);
    }

    // Types the text into the form's first search field and starts the
    // search with the start button; the search ends with hits.
    static void Search(TZubSuchFormWithResultGrid &form, QPushButton *start, const QString &text)
    {
        ASSERT_FALSE(form.Editors().empty());
        QWidget *edit = EditControlGetControl(form.Editors().front().Editor);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, text);
        // the start button comes alive when the window is idle again
        ASSERT_TRUE(WaitUntil([&] { return start->isEnabled(); }));
        QTest::mouseClick(start, Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return form.GetRowCount() > 0 && !form.IsBusy(); }))
            << "no hit for " << text.toStdString();
        Settle();
    }

    // Selects the first hit with a click and opens it with Enter.
    static void OpenFirstHit(TZubSuchFormWithResultGrid &form)
    {
        TQKStringGrid *grid = form.ResultGrid()->Grid();
        const QModelIndex cell = grid->model()->index(0, grid->model()->columnCount() - 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QTest::keyClick(grid, Qt::Key_Return);
        Settle();
    }

    template <class TPage> TPage *ShownPage()
    {
        if (window->CurrentTab() != TMainWindow::TabUserDefined || window->CurrentPage() < 0)
            return nullptr;
        return dynamic_cast<TPage *>(window->Pages()[size_t(window->CurrentPage())]->Form.data());
    }

    // The K_LFDNR of the parts list's selected rows.
    static QStringList SelectedRows(TMainPartsListPage &page)
    {
        TZubRecords records;
        page.PartsList()->GetSelectedRecords(records);
        QStringList rows;
        for (int i = 0; i < records.Count(); ++i)
            rows.append(records.GetRecord(i)->ValueOrEmpty(u"K_LFDNR"_s));
        return rows;
    }

    // The K_LFDNR of the rows the parts list shows in its marked colours.
    static QStringList MarkedRows(TMainPartsListPage &page)
    {
        const TFormZeichnungStueckliste &frame = *page.PartsList()->Frame();
        QStringList rows;
        for (int r = 0; r < frame.RowCount(); ++r) {
            const TStueckRow &row = *frame.GetRow(r);
            if (!row.DefaultColors && row.Background == QColor(255, 128, 128))
                rows.append(row.Value(PartsColumn::KLfdnr));
        }
        return rows;
    }
};

} // namespace

TEST_F(SearchJourney, PartsHit_OpensItsAssemblyWithTheRowSelectedAndMarked)
{
    // the picture shows the selected, marked row, which the flyer of
    // schematic items would cover
    SwitchOffRelInfoFlyer(project);
    StartProgram();
    TFormStdSucheUndPdf *page = OpenSearchPage();
    ASSERT_NE(page, nullptr);
    TFormStdSuche &parts = *page->PartsForm();
    Search(parts, parts.OKBtn, u"Sechskant*"_s);

    OpenFirstHit(parts);
    QString assembly;
    QString version;
    QString row;
    ASSERT_TRUE(parts.GetSelectedPart(assembly, version, row));
    auto *shown = ShownPage<TMainPartsListPage>();
    ASSERT_NE(shown, nullptr) << "the hit opened no parts-list page";
    EXPECT_EQ(shown->PartsList()->ModuleNumber, assembly);
    EXPECT_EQ(shown->PartsList()->ModuleVersion, version);
    EXPECT_EQ(SelectedRows(*shown), QStringList { row });
    // the parts list marks the entry the search page shows
    EXPECT_EQ(MarkedRows(*shown), QStringList { row });
    SavePicture(u"search-parts-hit"_s);
}

TEST_F(SearchJourney, TypedWord_FindsThePartsWhoseTextStartsWithIt)
{
    StartProgram();
    TFormStdSucheUndPdf *page = OpenSearchPage();
    ASSERT_NE(page, nullptr);
    TFormStdSuche &parts = *page->PartsForm();
    ASSERT_FALSE(parts.Editors().empty());
    // the user types the word into the text field and presses Enter
    QWidget *edit = EditControlGetControl(parts.Editors().front().Editor);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, u"Welle"_s);
    ASSERT_TRUE(WaitUntil([&] { return parts.OKBtn->isEnabled(); }));
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return parts.GetRowCount() > 0 && !parts.IsBusy(); }))
        << "no hit for Welle";
    Settle();
    // the demo's three shafts
    TQKStringGrid *grid = parts.ResultGrid()->Grid();
    int shafts = 0;
    QStringList rows;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            cells += grid->model()->index(r, c).data().toString();
        rows += cells.join(u" | "_s);
        if (cells.filter(QRegularExpression(u"(^|>)Welle"_s)).size() > 0)
            ++shafts;
    }
    EXPECT_EQ(parts.GetRowCount(), 3);
    EXPECT_EQ(shafts, 3) << rows.join(u"\n"_s).toStdString();
    // the titled columns: the part's text, then the assembly that holds it
    QStringList titles;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
        if (!title.isEmpty() && !grid->isColumnHidden(c))
            titles += title;
    }
    EXPECT_EQ(titles, (QStringList { u"Benennung"_s, u"Baugruppe"_s }));
    SavePicture(u"search-parts-word"_s);
}

TEST_F(SearchJourney, DocumentHit_OpensTheDocumentationPageAtItsChapter)
{
    StartProgram();
    TFormStdSucheUndPdf *page = OpenSearchPage();
    ASSERT_NE(page, nullptr);
    ClickTab(*page, TFormStdSucheUndPdf::TabDocu);
    TFormStdSucheDoku &docu = *page->DocuForm();
    // a word of a chapter of the operating manual
    Search(docu, docu.OKBtn, u"Inbetriebnahme"_s);

    OpenFirstHit(docu);
    QString word;
    QString language;
    QString version;
    QString number;
    ASSERT_TRUE(docu.GetSelectedDocument(word, language, version, number));
    auto *shown = ShownPage<TMainDokuPage>();
    ASSERT_NE(shown, nullptr) << "the hit opened no documentation page";
    // the chapter tree stands on the document's entry
    const TDokuKnotenObject *entry = shown->GetSelectedEntryData();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->DokuNr, number);
    EXPECT_EQ(entry->DokuSprache, language);
    EXPECT_EQ(entry->DokuVer, version);
    // the PDF shows the page that holds the word, the word marked on it
    auto *pdf = dynamic_cast<TFormPdfReaderHttp *>(shown->View());
    ASSERT_NE(pdf, nullptr) << "the hit's document shows in no PDF view";
    ASSERT_TRUE(WaitUntil([&] { return pdf->PageCount() > 0 && !shown->Hits().isEmpty(); }))
        << "the word was not found in the document";
    ASSERT_TRUE(WaitUntil([&] { return !pdf->IsPageJumpPending(); }));
    const int onScreen = pdf->CurrentPage();
    ASSERT_GE(onScreen, 0);
    EXPECT_TRUE(pdf->Document()->getAllText(onScreen).text().contains(u"Inbetriebnahme"_s))
        << "page " << onScreen << " does not hold the word";
    EXPECT_EQ(pdf->HighlightPage(), onScreen);
    EXPECT_FALSE(pdf->HighlightBoxes().isEmpty());
    // the page drawn (the view renders its pages on a thread of its own)
    EXPECT_TRUE(WaitUntil([this] { return ShowsPdfPage(*window); }))
        << "the PDF view shows no page";
    SavePicture(u"search-document-hit"_s);
}

TEST_F(SearchJourney, DocumentLinkOfAPart_OpensOnTheDocumentationPage)
{
    StartProgram();
    // a part with one data sheet: the documentation page shows the machine's
    // documents, data sheets included
    TZubRecords links;
    window->Dbs()->ReadRecords(links, u"DOKULINK"_s, {}, {});
    ASSERT_GT(links.Count(), 0);
    const TZubRecord &link = *links.GetRecord(0);
    const QString document = link.ValueOrEmpty(u"D_NR"_s);
    bool found = false;
    ZubAppEvents().OnCanShowDocument(nullptr, found, nullptr, nullptr,
        link.ValueOrEmpty(u"D_VER"_s), link.ValueOrEmpty(u"D_DSPRACH"_s), document);
    ASSERT_TRUE(found) << "no documentation page holds " << document.toStdString();

    // the parts list's document mark opens the links window, which goes to
    // the one link at once
    auto *partsPage = dynamic_cast<TMainPartsListPage *>(window->Pages()[0]->Form.data());
    ASSERT_NE(partsPage, nullptr);
    const TDokuLinkKey key { link.ValueOrEmpty(u"D_KVARI"_s), link.ValueOrEmpty(u"D_KVER"_s),
        link.ValueOrEmpty(u"D_MATNR"_s), link.ValueOrEmpty(u"D_MVER"_s), QString(), QString() };
    ASSERT_TRUE(ShowDokuLinks(partsPage->PartsList(), key, u"DE"_s));
    Settle();

    // on the documentation page, not in a window of its own
    auto *docu = ShownPage<TMainDokuPage>();
    ASSERT_NE(docu, nullptr) << "the link opened no documentation page";
    const TDokuKnotenObject *entry = docu->GetSelectedEntryData();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->DokuNr, document);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *other : windows)
        EXPECT_FALSE(other->isVisible() && other != window.get() && other->isWindow()
            && other->inherits("TFormShowDokuSingle"))
            << "a window of its own: " << other->metaObject()->className();
    SavePicture(u"document-link-of-a-part"_s);
}

// The events through which other windows open a path, a drawing or a part in
// a schematic reach the pages that can show them.
TEST_F(SearchJourney, AppEvents_OpenPathDrawingAndSchematicPart)
{
    StartProgram();
    TZubAppEvents &events = ZubAppEvents();
    auto *partsPage = dynamic_cast<TMainPartsListPage *>(window->Pages()[0]->Form.data());
    ASSERT_NE(partsPage, nullptr);
    const QString root = window->Pages()[0]->Key1;
    const QString version = window->Pages()[0]->Key2;

    // a path from the root into a sub-assembly, with a row of it
    TZubRecords rows;
    window->Dbs()->ReadRecords(rows, u"KATALOG"_s, { root, version }, { u"K_VARI"_s, u"K_VER"_s });
    QString sub;
    for (int i = 0; i < rows.Count() && sub.isEmpty(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        if (row.ValueOrEmpty(u"K_SACH"_s) != root && !row.ValueOrEmpty(u"K_SACH"_s).isEmpty())
            sub = row.ValueOrEmpty(u"K_SACH"_s);
    }
    ASSERT_FALSE(sub.isEmpty());
    TNavigationPath path;
    path.AddModule(root, version);
    path.AddModule(sub, version);
    EXPECT_TRUE(events.OnShowPath(nullptr, u"00002"_s, &path, QString(), QString()));
    Settle();
    EXPECT_EQ(window->CurrentPage(), 0);
    EXPECT_EQ(partsPage->PartsList()->ModuleNumber, sub);
    EXPECT_EQ(SelectedRows(*partsPage), QStringList { u"00002"_s });

    // the second sheet of an assembly with several, found by its drawing
    TZubRecords sheets;
    window->Dbs()->ReadRecords(sheets, u"IMAGES"_s, {}, {});
    QString drawing;
    QString assembly;
    for (int i = 0; i < sheets.Count() && drawing.isEmpty(); ++i) {
        const TZubRecord &sheet = *sheets.GetRecord(i);
        if (sheet.ValueOrEmpty(u"I_IMAGES"_s).endsWith(u"-2"_s)
            && window->ShowPartsListEntry(true, sheet.ValueOrEmpty(u"I_TIFFNAME"_s),
                sheet.ValueOrEmpty(u"I_VER"_s), QString(), QString(), QString())) {
            drawing = sheet.ValueOrEmpty(u"I_IMAGES"_s);
            assembly = sheet.ValueOrEmpty(u"I_TIFFNAME"_s);
        }
    }
    ASSERT_FALSE(drawing.isEmpty()) << "no assembly of the page has a second sheet";
    EXPECT_TRUE(events.OnShowImageEntry(nullptr, assembly, QString(), drawing, version));
    Settle();
    EXPECT_EQ(partsPage->PartsList()->ModuleNumber, assembly);
    EXPECT_EQ(partsPage->PartsList()->CurrentSheet(), 1);
    // with an entry the row is selected as well
    EXPECT_TRUE(events.OnShowImageEntry(nullptr, assembly, u"00001"_s, drawing, version));
    Settle();
    EXPECT_EQ(SelectedRows(*partsPage), QStringList { u"00001"_s });
    EXPECT_FALSE(events.OnShowImageEntry(nullptr, u"NO-SUCH"_s, QString(), drawing, version));

    // a part of a schematic the schematics page holds
    int schematics = -1;
    for (int i = 0; i < int(window->Pages().size()); ++i) {
        if (window->Pages()[size_t(i)]->Kind == u"E"_s)
            schematics = i;
    }
    ASSERT_GE(schematics, 0);
    TZubRecords parts;
    window->Dbs()->ReadRecords(parts, u"EPARTLINK"_s, {}, {});
    bool shown = false;
    for (int i = 0; i < parts.Count() && !shown; ++i) {
        const TZubRecord &part = *parts.GetRecord(i);
        bool held = false;
        events.OnCanShowSchematic(
            nullptr, held, part.ValueOrEmpty(u"EP_SCHEMA"_s), part.ValueOrEmpty(u"EP_SCHEMAVER"_s));
        if (!held)
            continue;
        events.OnShowPartInSchematic(nullptr, part.ValueOrEmpty(u"EP_SCHEMA"_s),
            part.ValueOrEmpty(u"EP_SCHEMAVER"_s), part.ValueOrEmpty(u"EP_PARTNO"_s),
            part.ValueOrEmpty(u"EP_PARTVER"_s));
        shown = true;
    }
    ASSERT_TRUE(shown) << "no part of a schematic the page holds";
    Settle();
    EXPECT_EQ(window->CurrentPage(), schematics);
    SavePicture(u"app-events-schematic-part"_s);
}

TEST_F(SearchJourney, SchematicSearch_FollowsTheShownSchematic)
{
    StartProgram();
    int schematics = -1;
    for (int i = 0; i < int(window->Pages().size()); ++i) {
        if (window->Pages()[size_t(i)]->Kind == u"E"_s)
            schematics = i;
    }
    ASSERT_GE(schematics, 0) << "the demo catalogue has a schematics page";
    // the schematic search was set to search all schematics
    auto *page = dynamic_cast<TFormStdSucheUndPdf *>(window->SearchPage());
    ASSERT_NE(page, nullptr);
    page->SetEDocuScope(QString(), QString(), QString());
    ASSERT_TRUE(page->EDocuForm()->ScopePosition().IsRoot());

    QTest::mouseClick(window->Pages()[size_t(schematics)]->ToolButton, Qt::LeftButton);
    Settle();
    ASSERT_EQ(window->CurrentPage(), schematics);

    // now it searches the schematic the page shows
    const TUserWindowListType &entry = *window->Pages()[size_t(schematics)];
    const TEDocuPosition &scope = page->EDocuForm()->ScopePosition();
    EXPECT_FALSE(scope.IsNode());
    EXPECT_EQ(scope.EntryKey(), entry.Key1);
    EXPECT_EQ(scope.EntryKeyVer(), entry.Key2);
    EXPECT_EQ(scope.EntryLfdNr(), entry.Key3);
    SavePicture(u"schematic-search-scope"_s);
}
