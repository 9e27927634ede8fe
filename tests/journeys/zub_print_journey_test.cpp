// Printing the parts list: the print button of the catalogue page's parts
// list asks what to print; the user takes all drawings with the list, which
// the print run lays out through the parts-list layout into the preview. In
// the preview the user writes a PDF file, which Qt Pdf reads back: the
// drawings first, then the list, every page headed by the assembly and
// numbered in its footer.

#include "zub_journey_helpers.h"

#include "app/widgets/zub_parts_list_page.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "print/widgets/zub_preview_form.h"
#include "print/zub_preview_device.h"

#include "ui/zub_interaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>

#include <functional>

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
            if (button->isVisible() && button->isEnabled() && button->text().startsWith(words)) {
                timer->stop();
                timer->deleteLater();
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
    });
    timer->start();
}

// The user in the preview, once it shows: the steps, a picture, then Close.
void InPreview(const std::function<void(TFormQKZubPreview &)> &steps)
{
    auto *user = new QTimer(qApp);
    user->setInterval(20);
    QObject::connect(user, &QTimer::timeout, qApp, [user, steps] {
        auto *preview = qobject_cast<TFormQKZubPreview *>(QApplication::activeModalWidget());
        if (preview == nullptr || !preview->isVisible())
            return;
        user->stop();
        user->deleteLater();
        steps(*preview);
        QApplication::processEvents();
        const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
        QDir().mkpath(pictures);
        preview->grab().toImage().save(pictures + u"/print_parts_list_preview.png"_s, "PNG");
        QTest::mouseClick(preview->findChild<QToolButton *>(u"btnClose"_s), Qt::LeftButton);
    });
    user->start();
}

// The user at the save dialog: types the name and clicks Save.
void SaveAsWhenAsked(const QString &fileName)
{
    WhenModal<QFileDialog>([fileName](QFileDialog &dialog) {
        auto *edit = dialog.findChild<QLineEdit *>(u"fileNameEdit"_s);
        auto *buttons = dialog.findChild<QDialogButtonBox *>();
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(buttons, nullptr);
        edit->setFocus();
        edit->setText(fileName);
        QPushButton *save = buttons->button(QDialogButtonBox::Save);
        ASSERT_NE(save, nullptr);
        QTest::mouseClick(save, Qt::LeftButton);
    });
}

QString CellText(const QAbstractItemModel &model, int row, int column)
{
    return QTextDocumentFragment::fromHtml(model.index(row, column).data().toString())
        .toPlainText()
        .trimmed();
}

} // namespace

TEST_F(PrintJourney, AllDrawingsAndListThroughThePreviewIntoAPdfFile)
{
    StartProgram();
    TMainPartsListPage *page = CatalogPage();
    ASSERT_NE(page, nullptr);
    TFormStdStueckListe *list = page->PartsList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return list->Frame()->RowCount() > 0; }));
    // the heading the window shows over the list heads every printed page
    ASSERT_NE(list->HeaderLabel(), nullptr);
    const QString heading = QTextDocumentFragment::fromHtml(list->HeaderLabel()->text())
                                .toPlainText()
                                .split(u'\n')
                                .first()
                                .trimmed();
    ASSERT_FALSE(heading.isEmpty());
    const int sheets = list->SheetCount();
    ASSERT_GT(sheets, 0) << "the first assembly of the demo has drawings";

    auto *print = qobject_cast<QAbstractButton *>(list->ToolbarControl(u"SpeedButtonPrint"_s));
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(print->isVisible() && print->isEnabled());

    // the print button asks; the user takes every drawing with the list
    // (with one sheet: the drawing shown and the list)
    SetNonInteractive(false);
    QStringList choices;
    ChooseWhenAsked(
        sheets > 1 ? u"Alle Zeichnungen und Stückliste"_s : u"Aktuelle Zeichnung und Stückliste"_s,
        choices);
    const QString file = folder + u"/partslist.pdf"_s;
    QStringList seen;
    int previewPages = 0;
    InPreview([&](TFormQKZubPreview &preview) {
        previewPages = preview.Device().GetPageCount();
        seen << preview.windowTitle() << preview.PageText();
        // the PDF button, then the file's name in the save dialog
        SaveAsWhenAsked(file);
        QTest::mouseClick(preview.findChild<QToolButton *>(u"btnPDF"_s), Qt::LeftButton);
        seen << (QFile::exists(file) ? u"written"_s : u"missing"_s);
    });
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] {
        return !seen.isEmpty() && QApplication::activeModalWidget() == nullptr;
    })) << choices.join(u'|').toStdString();
    Settle();
    ASSERT_EQ(seen.size(), 3) << seen.join(u'|').toStdString();
    EXPECT_EQ(seen[2], u"written"_s);
    EXPECT_EQ(seen[1], u"1 / %1"_s.arg(previewPages));
    EXPECT_TRUE(seen[0].contains(heading))
        << seen[0].toStdString() << " / " << heading.toStdString();

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), previewPages);
    ASSERT_GT(pdf.pageCount(), sheets) << "the drawings, then the list";
    QStringList texts;
    for (int p = 0; p < pdf.pageCount(); ++p)
        texts.append(pdf.getAllText(p).text());
    // landscape pages, each headed by the assembly, numbered "Seite n von N"
    EXPECT_GT(pdf.pagePointSize(0).width(), pdf.pagePointSize(0).height());
    for (int p = 0; p < texts.size(); ++p) {
        EXPECT_TRUE(texts[p].contains(heading)) << p << texts[p].toStdString();
        EXPECT_TRUE(texts[p].contains(u"Seite %1 von %2"_s.arg(p + 1).arg(texts.size()))) << p;
    }
    // the list after the drawings: the first row's item number and material
    // are on a list page, not on a drawing page
    QTableView *grid = list->Frame()->GridListe();
    const QString listText = texts.mid(sheets > 1 ? sheets : 1).join(u'\n');
    int checked = 0;
    for (int c = 1; c < grid->model()->columnCount() && checked < 2; ++c) {
        const QString value = CellText(*grid->model(), 0, c);
        if (grid->isColumnHidden(c) || value.size() < 4
            || value.contains(QRegularExpression(u"\\s"_s)))
            continue;
        EXPECT_TRUE(listText.contains(value)) << value.toStdString();
        EXPECT_FALSE(texts[0].contains(value)) << value.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0);
    SavePicture(u"print_parts_list_pdf"_s);

    // the first page of the file as the user would see it: the drawing
    const QSize size = pdf.pagePointSize(0).toSize();
    const QImage drawing = pdf.render(0, size);
    ASSERT_FALSE(drawing.isNull());
    int ink = 0;
    for (int y = size.height() / 8; y < size.height() * 7 / 8; y += 2)
        for (int x = 20; x < size.width() - 20; x += 2)
            ink += qGray(drawing.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(ink, 100);
    drawing.save(QString::fromUtf8(ZUB_JOURNEY_PICTURES) + u"/print_parts_list_pdf_drawing.png"_s);
    pdf.close();
}
