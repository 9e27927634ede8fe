// Printing the parts list: the print button of the catalogue page's parts
// list lays the list out through the page engine and writes it as a PDF file
// with bookmarks, when the user chooses a PDF file in the print dialog.

#include "zub_journey_helpers.h"

#include "app/widgets/zub_parts_list_page.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "print/widgets/zub_engine_output.h"

#include "ui/zub_interaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QLabel>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrinter>
#include <QRegularExpression>
#include <QTableView>
#include <QTextDocumentFragment>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class PrintJourney : public TProgramTest
{
protected:
    void TearDown() override
    {
        SetNonInteractive(true);
        SetPrintOutputChooser({});
        TProgramTest::TearDown();
    }

    TMainPartsListPage *CatalogPage() const { return FirstPartsListPage(*window); }
};

// The user's part in the question what to print: a click on the choice
// whose text holds the words, once the question shows.
void ChooseWhenAsked(const QString &words, QStringList &seen)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, words, &seen] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || !dialog->isVisible())
            return;
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            seen << button->text();
            if (button->isVisible() && button->isEnabled()
                && button->text().startsWith(words)) {
                timer->stop();
                timer->deleteLater();
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
    });
    timer->start();
}

} // namespace

TEST_F(PrintJourney, PartsListPrintsIntoAPdfFileWithBookmarks)
{
    StartProgram();
    TMainPartsListPage *page = CatalogPage();
    ASSERT_NE(page, nullptr);
    TFormStdStueckListe *list = page->PartsList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return list->Frame()->RowCount() > 0; }));
    QString assembly;
    QString version;
    ASSERT_TRUE(page->GetCurrentModule(assembly, version));

    // the user's answer in the print dialog: a PDF file
    const QString file = folder + u"/partslist.pdf"_s;
    QStringList asked;
    SetPrintOutputChooser([&](QWidget *, const QString &title) {
        asked << title;
        TPrintOutputChoice choice;
        choice.PdfFile = file;
        return choice;
    });
    auto *print = qobject_cast<QAbstractButton *>(list->ToolbarControl(u"SpeedButtonPrint"_s));
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(print->isVisible() && print->isEnabled());
    // with drawings the program asks what to print: the list
    SetNonInteractive(false);
    QStringList choices;
    if (list->SheetCount() > 0)
        ChooseWhenAsked(u"Aktuelle Stückliste"_s, choices);
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(file); })) << choices.join(u'|').toStdString();
    Settle();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(assembly)) << asked[0].toStdString();

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
    ASSERT_GE(pdf.pageCount(), 1);
    EXPECT_NEAR(pdf.pagePointSize(0).width(), 595, 1);
    QString text;
    for (int p = 0; p < pdf.pageCount(); ++p)
        text += pdf.getAllText(p).text() + u'\n';
    EXPECT_TRUE(text.contains(assembly)) << text.toStdString();
    // the list's captions and its first row's texts
    QTableView *grid = list->Frame()->GridListe();
    int checked = 0;
    for (int c = 1; c < grid->model()->columnCount() && checked < 3; ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const QString value = QTextDocumentFragment::fromHtml(
            grid->model()->index(0, c).data().toString()).toPlainText();
        if (value.isEmpty() || value.size() > 12 || value.contains(QRegularExpression(u"\\s"_s)))
            continue;
        EXPECT_TRUE(text.contains(value)) << value.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0);
    QPdfBookmarkModel outline;
    outline.setDocument(&pdf);
    ASSERT_GE(outline.rowCount(), 1);
    const QModelIndex last = outline.index(outline.rowCount() - 1, 0);
    EXPECT_EQ(last.data(int(QPdfBookmarkModel::Role::Title)).toString(), u"Stückliste"_s);
    SavePicture(u"print_parts_list_pdf"_s);

    // the first page of the file as the user would see it
    const QImage first = pdf.render(0, QSize(595, 842));
    EXPECT_FALSE(first.isNull());
    first.save(QString::fromUtf8(ZUB_JOURNEY_PICTURES) + u"/print_parts_list_pdf_page1.png"_s);
    pdf.close();

    // the drawing shown and the list: the drawing on a page of its own first
    ASSERT_GT(list->SheetCount(), 0);
    QFile::remove(file);
    ChooseWhenAsked(u"Aktuelle Zeichnung und Stückliste"_s, choices);
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(file); })) << choices.join(u'|').toStdString();
    Settle();
    ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
    ASSERT_GE(pdf.pageCount(), 2);
    outline.setDocument(nullptr);
    outline.setDocument(&pdf);
    ASSERT_GE(outline.rowCount(), 2);
    EXPECT_EQ(outline.index(0, 0).data(int(QPdfBookmarkModel::Role::Title)).toString(),
        u"Zeichnung 1"_s);
    EXPECT_EQ(outline.index(0, 0).data(int(QPdfBookmarkModel::Role::Page)).toInt(), 0);
    EXPECT_EQ(outline.index(1, 0).data(int(QPdfBookmarkModel::Role::Page)).toInt(), 1);
    // the drawing's page carries ink below its heading
    const QImage drawing = pdf.render(0, QSize(595, 842));
    int ink = 0;
    for (int y = 100; y < 800; y += 2)
        for (int x = 20; x < 575; x += 2)
            ink += qGray(drawing.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(ink, 100);
    drawing.save(QString::fromUtf8(ZUB_JOURNEY_PICTURES) + u"/print_parts_list_pdf_drawing.png"_s);
}
