// The documentation's searches as a user meets them: on the documentation
// page the user types a word no document holds into the quick search bar and
// presses Enter; the bar says that nothing was found, right where the word
// was typed. On the search page's documentation tab a word that is found
// fills the result grid: its columns are as wide as what they show, the last
// one takes the rest of the grid, and a width the user drags a column to
// stays for the next search.

#include "zub_journey_helpers.h"

#include "controls/zub_edit_controls.h"
#include "database/java/zub_java_bridge.h"
#include "search/widgets/zub_search_result_grid.h"
#include "search/widgets/zub_std_suche_doku.h"
#include "app/widgets/zub_std_suche_und_pdf.h"
#include "search/zub_lucene_base.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_translate.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class DocuSearchJourney : public TProgramTest
{
protected:
    void SetUp() override
    {
        TProgramTest::SetUp();
        // the program finds its full-text jar in its own folder, which here
        // is the built zubviewer's, not the test's
        const QString jar = ProgramFolder() + u"/QKJava/zq_lucenedll.jar"_s;
        SetFullTextJarPath(jar);
        RegisterJavaJar(jar);
    }

    // Types the text into the documentation search's first field and starts
    // the search with its button; true once it has ended.
    bool SearchDocuments(TFormStdSucheDoku &docu, const QString &text)
    {
        if (docu.Editors().empty())
            return false;
        QWidget *edit = EditControlGetControl(docu.Editors().front().Editor);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keySequence(edit, QKeySequence::SelectAll);
        QTest::keyClicks(edit, text);
        if (!WaitUntil([&] { return docu.OKBtn->isEnabled(); }))
            return false;
        QTest::mouseClick(docu.OKBtn, Qt::LeftButton);
        const bool ended = WaitUntil([&] { return docu.GetRowCount() > 0 && !docu.IsBusy(); });
        Settle();
        return ended;
    }
};

TEST_F(DocuSearchJourney, QuickSearchThatFindsNothing_SaysSoInTheBar)
{
    StartProgram();
    // the user's window as wide as a common screen
    window->resize(1280, 800);
    Settle();
    ASSERT_NE(OpenPageOfKind<TZubForm>(*window, u"D"_s), nullptr);
    auto *counter = window->findChild<QLabel *>(u"pnlResultCount"_s);
    ASSERT_NE(counter, nullptr) << "the documentation page has no quick search bar";
    QWidget *bar = counter->parentWidget();
    ASSERT_TRUE(bar->isVisible());
    QLineEdit *term = nullptr;
    for (QLineEdit *edit : bar->findChildren<QLineEdit *>()) {
        if (edit->isVisible() && !edit->isReadOnly())
            term = edit;
    }
    ASSERT_NE(term, nullptr) << "the bar offers no field for the term";
    QTest::mouseClick(term, Qt::LeftButton);
    QTest::keyClicks(term, u"Xylophonkalibrierung"_s);
    QTest::keyClick(term, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return counter->isVisible(); }))
        << "the bar shows nothing after the search";
    Settle();
    EXPECT_EQ(counter->text(), TranslateW(u"!!Nichts gefunden"_s));
    EXPECT_EQ(counter->text(), u"Nichts gefunden"_s);
    // the whole text can be read, inside the window
    EXPECT_GE(counter->width(), counter->fontMetrics().horizontalAdvance(counter->text()));
    const QRect shown(counter->mapTo(window.get(), QPoint(0, 0)), counter->size());
    EXPECT_TRUE(window->rect().contains(shown))
        << shown.x() << ',' << shown.y() << ' ' << shown.width() << 'x' << shown.height();
    SavePicture(u"docu-quick-search-nothing-found"_s);

    // typing again takes the message away
    QTest::keyClick(term, Qt::Key_Backspace);
    EXPECT_FALSE(counter->isVisible());
}

// Enter in the field the user typed in starts the search, as the button does.
TEST_F(DocuSearchJourney, EnterInTheSearchField_StartsTheSearch)
{
    StartProgram();
    QTest::mouseClick(window->ButtonSearch(), Qt::LeftButton);
    Settle();
    auto *page = dynamic_cast<TFormStdSucheUndPdf *>(window->SearchPage());
    ASSERT_NE(page, nullptr);
    QTabWidget *tabs = page->PageControl();
    const int index = tabs->indexOf(page->TabSheet(TFormStdSucheUndPdf::TabDocu));
    ASSERT_GE(index, 0) << "the search page has no documentation tab";
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    Settle();
    TFormStdSucheDoku &docu = *page->DocuForm();
    ASSERT_FALSE(docu.Editors().empty());
    QWidget *edit = EditControlGetControl(docu.Editors().front().Editor);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, u"Inbetriebnahme"_s);
    ASSERT_TRUE(WaitUntil([&] { return docu.OKBtn->isEnabled(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(WaitUntil([&] { return docu.GetRowCount() > 0 && !docu.IsBusy(); }))
        << "Enter in the field did not search";
    Settle();
    SavePicture(u"docu-search-by-enter"_s);
}

TEST_F(DocuSearchJourney, ResultGrid_ColumnsFitTheirContent_TheUsersWidthStays)
{
    StartProgram();
    QTest::mouseClick(window->ButtonSearch(), Qt::LeftButton);
    Settle();
    auto *page = dynamic_cast<TFormStdSucheUndPdf *>(window->SearchPage());
    ASSERT_NE(page, nullptr);
    QTabWidget *tabs = page->PageControl();
    const int index = tabs->indexOf(page->TabSheet(TFormStdSucheUndPdf::TabDocu));
    ASSERT_GE(index, 0) << "the search page has no documentation tab";
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    Settle();
    TFormStdSucheDoku &docu = *page->DocuForm();
    ASSERT_TRUE(SearchDocuments(docu, u"Inbetriebnahme"_s)) << "no hit for a word of the manual";

    TQKStringGrid *grid = docu.ResultGrid()->Grid();
    QHeaderView *header = grid->header();
    QList<int> shown;
    for (int i = 0; i < header->count(); ++i) {
        if (!header->isSectionHidden(i))
            shown.append(i);
    }
    ASSERT_GE(shown.size(), 2);
    // every column but the last as wide as its caption and its content
    for (int i = 0; i + 1 < shown.size(); ++i) {
        const int column = shown.at(i);
        const QString caption = grid->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column))
            << caption.toStdString();
    }
    // the last one reaches the grid's right edge
    const int last = shown.last();
    EXPECT_GE(header->sectionViewportPosition(last) + header->sectionSize(last),
        grid->viewport()->width() - 1);

    // the user drags the border of the first column to the right
    const int first = shown.first();
    const int before = header->sectionSize(first);
    const int border = header->sectionViewportPosition(first) + before - 1;
    const QPoint from(border, header->height() / 2);
    const QPoint to(border + 60, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), header->viewport()->mapToGlobal(QPointF(to)),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(header->viewport(), &move);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, to);
    Settle();
    const int dragged = header->sectionSize(first);
    ASSERT_GT(dragged, before) << "the column's border did not move";

    // the next search keeps the user's width
    ASSERT_TRUE(SearchDocuments(docu, u"Inbetriebnahme"_s));
    EXPECT_EQ(header->sectionSize(first), dragged);
    SavePicture(u"docu-search-result-grid"_s);
}

} // namespace
