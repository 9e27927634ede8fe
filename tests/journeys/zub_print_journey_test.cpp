// Printing the parts list: the print button of the catalogue page's parts
// list asks what to print; the user takes all drawings with the list, which
// the print run lays out through the parts-list layout into the preview. In
// the preview the user writes a PDF file, which Qt Pdf reads back: the
// drawings first, then the list, every page headed by the assembly and
// numbered in its footer.

#include "zub_journey_helpers.h"
#include "zub_print_journey_helpers.h"

#include "app/widgets/zub_parts_list_page.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "print/editor/widgets/zub_print_layouts_form.h"
#include "print/editor/widgets/zub_print_object_properties.h"
#include "print/editor/widgets/zub_print_property_dlg_database_field.h"
#include "print/runs/zub_print_stk_liste.h"
#include "print/widgets/zub_preview_form.h"
#include "print/widgets/zub_print_dialog.h"
#include "print/widgets/zub_print_layout_choice_dialog.h"
#include "print/zub_print_layout_data_text.h"
#include "print/zub_print_layout_objects.h"
#include "print/zub_print_layout_structure.h"
#include "print/zub_preview_device.h"

#include "controls/zub_param_list_box.h"
#include "controls/zub_sprach_edit.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_translate.h"

#include "ui/zub_interaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTreeWidget>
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
    }, u"print_parts_list_preview"_s);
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
    // the list's column captions print in one size: none is shrunk to fit
    // a column too narrow for it
    {
        const int listPage = sheets > 1 ? sheets : 1;
        const QString pageText = texts[listPage];
        const auto heightOf = [&](const QString &caption) {
            const qsizetype at = pageText.indexOf(caption);
            if (at < 0)
                return 0.0;
            return pdf.getSelectionAtIndex(listPage, int(at), int(caption.size()))
                .boundingRectangle()
                .height();
        };
        const double reference = heightOf(u"Materialnummer"_s);
        const double unit = heightOf(u"Mengeneinheit"_s);
        ASSERT_GT(reference, 0) << pageText.toStdString();
        ASSERT_GT(unit, 0) << pageText.toStdString();
        EXPECT_GT(unit, 0.9 * reference) << "the caption Mengeneinheit prints shrunk";
    }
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

// The user's own parts-list layout: in the print layouts window the user
// copies the built-in parts-list layout, gives the copy's catalogue
// identifier line a title of its own and saves. The parts list's print then
// asks for the layout; the user picks the copy and, in the preview, prints
// into a file through the print dialog, with no printer installed. The file
// is a PDF with the title and the list's rows; the next print offers the
// copy first.
TEST_F(PrintJourney, CopiedLayoutPickedAndPrintedIntoAFileWithoutAPrinter)
{
    StartProgram();
    ChooseFromMenu(*window, u"Optionen1"_s, u"mnu_PrintLayouts"_s);
    TFormPrintLayouts *layouts = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        layouts = window->findChild<TFormPrintLayouts *>();
        return layouts && layouts->isVisible();
    }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(layouts));
    QTreeWidget *tree = layouts->TreeNodes;
    const auto clickNode = [&](const TPrintConfigBaseObject *node) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if (TFormPrintLayouts::NodeOf(*it) != node)
                continue;
            tree->scrollToItem(*it);
            QTest::mouseClick(
                tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(*it).center());
            Settle();
            return true;
        }
        return false;
    };
    const auto button = [&](const QString &name) {
        TQKControlButton *found = layouts->ButtonPanel->GetButtonByName(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    };
    SetNonInteractive(false);

    // the built-in parts-list layout copied under a name of the user's
    ASSERT_TRUE(clickNode(layouts->PartsListLayout()));
    const QString name = u"Ersatzteilliste"_s;
    bool named = false;
    WhenModal<TFormPrintLayoutName>([&](TFormPrintLayoutName &dialog) {
        dialog.EditName->setFocus();
        QTest::keyClick(dialog.EditName, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dialog.EditName, name);
        named = true;
        QTest::mouseClick(dialog.Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(button(u"btnCopyLayout"_s), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return named && QApplication::activeModalWidget() == nullptr; }));
    TPrintConfigBaseObject *copy = layouts->SelectedLayout();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, layouts->PartsListLayout());
    EXPECT_EQ(TPrintConfigList::LayoutName(*copy), name);

    // the identifier line of the copy's list page gets the title
    const QString identifier = TranslateW(u"!!Katalogkennung"_s);
    TPrintDataTextObject *line = nullptr;
    std::function<void(TPrintConfigBaseObject &, bool)> find = [&](TPrintConfigBaseObject &at,
                                                               bool onListPage) {
        for (int i = 0; i < at.GetChildCount() && !line; ++i) {
            TPrintConfigBaseObject &child = *at.GetChild(i);
            auto *page = dynamic_cast<TPrintPage *>(&child);
            auto *text = dynamic_cast<TPrintDataTextObject *>(&child);
            if (onListPage && text && text->Name() == identifier)
                line = text;
            else
                find(child, onListPage || (page && page->Name() == TranslateW(u"!!Stückliste"_s)));
        }
    };
    find(*copy, false);
    ASSERT_NE(line, nullptr) << "the demo names its catalogue identifier";
    ASSERT_TRUE(clickNode(line));
    auto *inspector = qobject_cast<TFormPrintObjectProperties *>(layouts->PropertyForm());
    ASSERT_NE(inspector, nullptr);
    const QString title = u"Ersatzteilliste der Werkstatt %1"_s;
    bool titled = false;
    WhenModal<TFormPrintPropertyDlgDataBaseField>([&](TFormPrintPropertyDlgDataBaseField &dialog) {
        QLineEdit *edit = dialog.SprachMemoFormat->Editor();
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, title);
        titled = true;
        QTest::mouseClick(dialog.ButtonPanel->GetButton(btOK), Qt::LeftButton);
    });
    {
        const int at = inspector->LineOfKey(u"Text"_s);
        ASSERT_GE(at, 0);
        TQKMyHTMLListBox *list = inspector->ParameterList->ListBox();
        list->scrollToItem(list->item(at));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->FirstLinkRect(at).center());
    }
    ASSERT_TRUE(WaitUntil([&] { return titled && QApplication::activeModalWidget() == nullptr; }));
    QTest::mouseClick(button(u"btnSave"_s), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(layouts->IsModified());
    layouts->close();
    Settle();

    TMainPartsListPage *page = CatalogPage();
    ASSERT_NE(page, nullptr);
    TFormStdStueckListe *list = page->PartsList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return list->Frame()->RowCount() > 0; }));
    auto *print = qobject_cast<QAbstractButton *>(list->ToolbarControl(u"SpeedButtonPrint"_s));
    ASSERT_NE(print, nullptr);

    // the list alone, with the copy picked from the layouts offered
    QStringList choices;
    QStringList offered;
    ChooseWhenAsked(u"Aktuelle Stückliste"_s, choices);
    WhenModal<TFormPrintLayoutChoice>([&](TFormPrintLayoutChoice &dialog) {
        QComboBox *combo = dialog.LayoutCombo();
        for (int i = 0; i < combo->count(); ++i)
            offered << combo->itemText(i);
        offered << u"first:"_s + combo->currentText();
        // the list of layouts stands below its caption
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto *caption = dialog.findChild<QLabel *>();
        EXPECT_TRUE(caption && combo->geometry().top() >= caption->geometry().bottom());
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_End);
        SaveWindowPicture(dialog, u"print_layout_choice"_s);
        QTest::mouseClick(dialog.Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    const QString file = folder + u"/printed_to_file.pdf"_s;
    QStringList seen;
    auto *user = new QTimer(qApp);
    user->setInterval(20);
    QObject::connect(user, &QTimer::timeout, qApp, [&, user] {
        auto *preview = qobject_cast<TFormQKZubPreview *>(QApplication::activeModalWidget());
        if (preview == nullptr || !preview->isVisible())
            return;
        user->stop();
        user->deleteLater();
        // the print dialog: no printer, the output into a file
        WhenModal<TFormQKPrintDialog>([&](TFormQKPrintDialog &dialog) {
            auto *buttons = dialog.findChild<QDialogButtonBox *>();
            ASSERT_NE(buttons, nullptr);
            QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
            seen << QString::number(dialog.PrinterCombo()->count())
                 << (ok->isEnabled() ? u"ok"_s : u"no ok"_s);
            QTest::mouseClick(dialog.ToFileBox(), Qt::LeftButton);
            seen << (ok->isEnabled() ? u"ok"_s : u"no ok"_s);
            SaveWindowPicture(dialog, u"print_dialog_to_file"_s);
            SaveAsWhenAsked(file);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        QTest::mouseClick(preview->findChild<QToolButton *>(u"btnPrint"_s), Qt::LeftButton);
        seen << (QFile::exists(file) ? u"written"_s : u"missing"_s);
        QTest::mouseClick(preview->findChild<QToolButton *>(u"btnClose"_s), Qt::LeftButton);
    });
    user->start();
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] {
        return seen.size() == 4 && QApplication::activeModalWidget() == nullptr;
    })) << choices.join(u'|').toStdString() << seen.join(u'|').toStdString();
    Settle();
    EXPECT_EQ(offered, QStringList({ TranslateW(u"!!Standardlayout"_s), name,
                           u"first:"_s + TranslateW(u"!!Standardlayout"_s) }));
    EXPECT_EQ(seen, QStringList({ u"0"_s, u"no ok"_s, u"ok"_s, u"written"_s }));

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
    ASSERT_GT(pdf.pageCount(), 0);
    QString text;
    for (int p = 0; p < pdf.pageCount(); ++p)
        text += pdf.getAllText(p).text() + u'\n';
    text.remove(QRegularExpression(u"\\s"_s));
    EXPECT_TRUE(text.contains(u"ErsatzteillistederWerkstatt"_s)) << text.left(300).toStdString();
    // the list's rows: the material numbers the grid shows
    QTableView *grid = list->Frame()->GridListe();
    int checked = 0;
    for (int c = 1; c < grid->model()->columnCount() && checked < 2; ++c) {
        const QString value = CellText(*grid->model(), 0, c);
        if (grid->isColumnHidden(c) || value.size() < 4
            || value.contains(QRegularExpression(u"\\s"_s)))
            continue;
        EXPECT_TRUE(text.contains(value)) << value.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0);
    for (int p = 0; p < pdf.pageCount(); ++p)
        pdf.render(p, pdf.pagePointSize(p).toSize() * 2)
            .save(QString::fromUtf8(ZUB_JOURNEY_PICTURES) + u"/print_to_file_page%1.png"_s.arg(p + 1));
    pdf.close();

    // the next print offers the copy first; the user cancels, nothing prints
    choices.clear();
    QString first;
    ChooseWhenAsked(u"Aktuelle Stückliste"_s, choices);
    WhenModal<TFormPrintLayoutChoice>([&](TFormPrintLayoutChoice &dialog) {
        first = dialog.LayoutCombo()->currentText();
        QTest::mouseClick(dialog.Buttons()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] {
        return !first.isEmpty() && QApplication::activeModalWidget() == nullptr;
    }));
    EXPECT_EQ(first, name);
    SavePicture(u"print_copied_layout"_s);
}
