// The print preview: the user searches the parts, prints the hits from the
// result grid's context menu and looks at the list printer's pages in the
// preview, zooming with clicks on the page and the zoom buttons; the whole
// schematic printed from the main window's print menu shows its sheets in
// the preview, stepped with the page buttons.

#include "zub_journey_helpers.h"
#include "zub_print_journey_helpers.h"

#include "print/widgets/zub_preview_form.h"
#include "search/widgets/zub_search_result_grid.h"
#include "search/widgets/zub_std_suche.h"
#include "app/widgets/zub_std_suche_und_pdf.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_interaction.h"

#include "controls/zub_edit_controls.h"
#include "controls/zub_tool_bar.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class PreviewJourney : public TProgramTest
{
protected:
    void TearDown() override
    {
        SetNonInteractive(true);
        TProgramTest::TearDown();
    }

    // The parts search for the term; the result grid once it has hits.
    TFormSearchResultGrid *SearchParts(const QString &text)
    {
        TFormStdSuche *parts = OpenPartsSearch(*window);
        if (parts == nullptr)
            return nullptr;
        QWidget *edit = EditControlGetControl(parts->Editors().front().Editor);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, text);
        if (!WaitUntil([parts] { return parts->OKBtn->isEnabled(); }))
            return nullptr;
        QTest::mouseClick(parts->OKBtn, Qt::LeftButton);
        if (!WaitUntil([parts] { return parts->GetRowCount() > 0 && !parts->IsBusy(); }))
            return nullptr;
        Settle();
        return parts->ResultGrid();
    }

    // Answers the preview once it shows with the user's steps, then closes
    // it; the picture of the preview is saved under the name.
    void InPreview(const QString &picture, const std::function<void(TFormQKZubPreview &)> &steps)
    {
        zubtest::InPreview(steps, picture);
    }

    static QToolButton *Button(TFormQKZubPreview &preview, const QString &name)
    {
        return preview.findChild<QToolButton *>(name);
    }
};

} // namespace

TEST_F(PreviewJourney, SearchResultsPrint_OpensThePreviewToStepAndZoom)
{
    StartProgram();
    TFormSearchResultGrid *results = SearchParts(u"S*"_s);
    ASSERT_NE(results, nullptr) << "the parts search found nothing";
    TQKStringGrid *grid = results->Grid();
    const int hits = grid->model()->rowCount();
    // the printed list holds the columns with text, not the pictures' ones
    EXPECT_EQ(results->ResultPrintJob().Captions,
        (QStringList { u"Benennung"_s, u"Baugruppe"_s }));

    // a click on the first hit, then its context menu
    const QModelIndex cell = grid->model()->index(0, grid->model()->columnCount() - 1);
    const QPoint at = grid->visualRect(cell).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
    Settle();
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no context menu";
    QAction *print = menu->findChild<QAction *>(u"menuPrint"_s);
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(print->isEnabled());

    // the user in the preview, once it shows
    SetNonInteractive(false);
    QStringList seen;
    int pages = 0;
    InPreview(u"print_preview_search_results"_s, [&](TFormQKZubPreview &preview) {
        seen << preview.PageText() << preview.ZoomText();
        pages = preview.Device().GetPageCount();
        // a left click on the page zooms in, the zoom-out button out again
        QTest::mouseClick(preview.PaintBox(), Qt::LeftButton, {}, QPoint(30, 30));
        seen << preview.ZoomText();
        QTest::mouseClick(preview.PaintBox(), Qt::LeftButton, {}, QPoint(30, 30));
        seen << preview.ZoomText();
        QTest::mouseClick(Button(preview, u"btnZoomOut"_s), Qt::LeftButton);
        seen << preview.ZoomText();
    });
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(print).center());
    ASSERT_TRUE(WaitUntil([&] { return !seen.isEmpty() && QApplication::activeModalWidget() == nullptr; }));
    Settle();

    ASSERT_GE(pages, 1);
    EXPECT_EQ(seen,
        QStringList({ u"1 / %1"_s.arg(pages), u"75 %"_s, u"100 %"_s, u"150 %"_s, u"100 %"_s }))
        << hits << " hits";
    SavePicture(u"print_preview_closed"_s);
}

TEST_F(PreviewJourney, WholeSchematicFromThePrintMenu_StepsThroughItsSheets)
{
    StartProgram();
    int schematics = -1;
    for (int i = 0; i < int(window->Pages().size()); ++i)
        if (window->Pages()[size_t(i)]->Kind == u"E"_s)
            schematics = i;
    ASSERT_GE(schematics, 0) << "the demo catalogue has a schematics page";
    QTest::mouseClick(window->Pages()[size_t(schematics)]->ToolButton, Qt::LeftButton);
    Settle();

    // the print menu of the menu bar, then its entry for the whole schematic
    auto *printMenu = window->findChild<QMenu *>(u"MenuItemPrintMain"_s);
    ASSERT_NE(printMenu, nullptr);
    auto *bar = window->findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(printMenu->menuAction()).center());
    Settle();
    ASSERT_TRUE(printMenu->isVisible());
    auto *complete = window->findChild<QAction *>(u"MenuItemPrintEDocuComplete"_s);
    ASSERT_NE(complete, nullptr);
    ASSERT_TRUE(complete->isVisible() && complete->isEnabled());

    SetNonInteractive(false);
    QStringList seen;
    InPreview(u"print_preview_schematic"_s, [&](TFormQKZubPreview &preview) {
        seen << preview.PageText();
        for (const QString &name : { u"btnNext"_s, u"btnPrevious"_s, u"btnLast"_s, u"btnFirst"_s }) {
            QTest::mouseClick(Button(preview, name), Qt::LeftButton);
            seen << preview.PageText();
        }
        QTest::mouseClick(Button(preview, u"btnZoomIn"_s), Qt::LeftButton);
        seen << preview.ZoomText();
    });
    QTest::mouseClick(
        printMenu, Qt::LeftButton, {}, printMenu->actionGeometry(complete).center());
    ASSERT_TRUE(WaitUntil([&] { return !seen.isEmpty() && QApplication::activeModalWidget() == nullptr; }));
    Settle();
    EXPECT_EQ(seen,
        QStringList({ u"1 / 2"_s, u"2 / 2"_s, u"1 / 2"_s, u"2 / 2"_s, u"1 / 2"_s, u"100 %"_s }));
}
