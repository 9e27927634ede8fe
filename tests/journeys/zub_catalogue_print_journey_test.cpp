// Printing the catalogue: on the catalogue page the user opens the print menu
// and chooses "Katalog drucken...". The dialog offers the current assembly
// with everything below it and the catalogue's own layout; the user keeps
// them (or takes the program's default layout), chooses the languages and
// clicks OK. The run shows its pages in the preview, from which the user
// writes a PDF file, read back: every page numbered, the contents and the
// keyword index with the pages where the assemblies and parts stand, an
// outline entry per assembly and index.

#include "zub_journey_helpers.h"

#include "app/widgets/zub_parts_list_page.h"
#include "print/runs/widgets/zub_catalog_print_run.h"
#include "print/widgets/zub_preview_form.h"
#include "print/zub_preview_device.h"

#include "demo/zub_demo_layouts.h"

#include "ui/zub_interaction.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class CataloguePrintJourney : public TProgramTest
{
protected:
    void TearDown() override
    {
        SetNonInteractive(true);
        TProgramTest::TearDown();
    }
};

// The dialog on the current assembly: the user sets it up (the layout, the
// languages), looks and clicks OK; the preview, once the run is done,
// writes the PDF file through its PDF button. The dialog's state as the
// user found it in seen: range, checked languages, layout.
struct TCataloguePrint {
    QString File;
    QStringList Seen;
    int PreviewPages = 0;
};

class CataloguePrintThroughTheDialog : public CataloguePrintJourney
{
protected:
    TCataloguePrint PrintCatalogue(
        const QString &name, const std::function<void(TFormCatalogPrint &)> &setUp)
    {
        StartProgram();
        TMainPartsListPage *page = FirstPartsListPage(*window);
        EXPECT_NE(page, nullptr);
        Settle();
        SetNonInteractive(false);
        TCataloguePrint print;
        print.File = folder + u"/"_s + name + u".pdf"_s;
        WhenModal<TFormCatalogPrint>([&](TFormCatalogPrint &dialog) {
            print.Seen << (dialog.CurrentButton()->isChecked() ? u"current"_s : u"whole"_s);
            int checked = 0;
            for (int i = 0; i < dialog.LanguageList()->count(); ++i)
                checked += dialog.LanguageList()->item(i)->checkState() == Qt::Checked ? 1 : 0;
            print.Seen << QString::number(checked) << dialog.LayoutCombo()->currentText();
            setUp(dialog);
            QDir().mkpath(QString::fromUtf8(ZUB_JOURNEY_PICTURES));
            dialog.grab().save(
                QString::fromUtf8(ZUB_JOURNEY_PICTURES) + u"/"_s + name + u"_dialog.png"_s);
            auto *user = new QTimer(qApp);
            user->setInterval(20);
            QObject::connect(user, &QTimer::timeout, qApp, [&, user] {
                auto *preview
                    = qobject_cast<TFormQKZubPreview *>(QApplication::activeModalWidget());
                if (preview == nullptr || !preview->isVisible())
                    return;
                user->stop();
                user->deleteLater();
                print.PreviewPages = preview->Device().GetPageCount();
                const QString file = print.File;
                WhenModal<QFileDialog>([file](QFileDialog &save) {
                    auto *edit = save.findChild<QLineEdit *>(u"fileNameEdit"_s);
                    auto *buttons = save.findChild<QDialogButtonBox *>();
                    ASSERT_NE(edit, nullptr);
                    ASSERT_NE(buttons, nullptr);
                    edit->setFocus();
                    edit->setText(file);
                    QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
                });
                QTest::mouseClick(preview->findChild<QToolButton *>(u"btnPDF"_s), Qt::LeftButton);
                print.Seen << (QFile::exists(print.File) ? u"written"_s : u"missing"_s);
                preview->grab().toImage().save(QString::fromUtf8(ZUB_JOURNEY_PICTURES) + u"/"_s
                        + name + u"_preview.png"_s,
                    "PNG");
                QTest::mouseClick(
                    preview->findChild<QToolButton *>(u"btnClose"_s), Qt::LeftButton);
            });
            user->start();
            QTest::mouseClick(dialog.Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        ChooseFromMenu(*window, u"MenuItemPrintMain"_s, u"MenuItemPrintCatalogue"_s);
        EXPECT_TRUE(WaitUntil([&] {
            return print.Seen.size() == 4 && QApplication::activeModalWidget() == nullptr;
        })) << print.Seen.join(u'|').toStdString();
        Settle();
        return print;
    }
};

// The outline of a PDF as "title@page" lines (pages from 1), indented by level.
QStringList OutlineOf(QPdfDocument &pdf)
{
    QPdfBookmarkModel model;
    model.setDocument(&pdf);
    QStringList lines;
    std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int depth) {
        for (int r = 0; r < model.rowCount(parent); ++r) {
            const QModelIndex index = model.index(r, 0, parent);
            lines.append(QString(depth * 2, u' ')
                + index.data(int(QPdfBookmarkModel::Role::Title)).toString().trimmed() + u'@'
                + QString::number(index.data(int(QPdfBookmarkModel::Role::Page)).toInt() + 1));
            walk(index, depth + 1);
        }
    };
    walk(QModelIndex(), 0);
    return lines;
}

// The text of a PDF page as a reader sees it: the characters that stand on
// one line, left to right, the texts of separate table cells (more than a
// wide gap apart) joined by " | "; lines top to bottom. Blanks are left out
// (the reader's spacing of glyphs varies), so texts compare without them.
QStringList VisualLines(QPdfDocument &pdf, int page)
{
    struct TChar {
        QChar Char;
        QRectF Box;
    };
    std::vector<TChar> chars;
    const int count = int(pdf.getSelectionAtIndex(page, 0, 1 << 20).text().size());
    for (int i = 0; i < count; ++i) {
        const QPdfSelection one = pdf.getSelectionAtIndex(page, i, 1);
        const QString text = one.text();
        if (text.size() == 1 && !text.at(0).isSpace() && !one.boundingRectangle().isEmpty())
            chars.push_back({ text.at(0), one.boundingRectangle() });
    }
    std::stable_sort(chars.begin(), chars.end(), [](const TChar &a, const TChar &b) {
        return a.Box.center().y() < b.Box.center().y();
    });
    std::vector<std::vector<TChar>> lines;
    for (const TChar &c : chars) {
        const bool sameLine = !lines.empty()
            && c.Box.center().y() - lines.back().front().Box.center().y()
                < std::max(c.Box.height(), lines.back().front().Box.height()) / 2;
        if (!sameLine)
            lines.emplace_back();
        lines.back().push_back(c);
    }
    QStringList result;
    for (std::vector<TChar> &line : lines) {
        std::stable_sort(line.begin(), line.end(),
            [](const TChar &a, const TChar &b) { return a.Box.left() < b.Box.left(); });
        QString text;
        for (size_t i = 0; i < line.size(); ++i) {
            if (i > 0) {
                const qreal gap = line[i].Box.left() - line[i - 1].Box.right();
                if (gap > 5.0)
                    text += u" | "_s;
            }
            text += line[i].Char;
        }
        result << text;
    }
    return result;
}

TEST_F(CataloguePrintThroughTheDialog, CurrentAssemblyWithTheDefaultLayoutThroughThePreviewIntoAPdf)
{
    // the program's default layout, a variant of the catalogue's own
    const TCataloguePrint print
        = PrintCatalogue(u"catalogue_print"_s, [](TFormCatalogPrint &dialog) {
              dialog.LayoutCombo()->setFocus();
              QTest::keyClick(dialog.LayoutCombo(), Qt::Key_Home);
          });
    EXPECT_EQ(print.Seen.mid(0, 3),
        QStringList({ u"current"_s, u"1"_s, ZubDemo::CatalogueLayoutName() }));
    ASSERT_EQ(print.Seen.value(3), u"written"_s);

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(print.File), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), print.PreviewPages);
    ASSERT_GT(pdf.pageCount(), 1);
    for (int p = 0; p < pdf.pageCount(); ++p) {
        const QString text = pdf.getAllText(p).text().remove(QRegularExpression(u"\\s"_s));
        EXPECT_TRUE(text.endsWith(u"Seite%1von%2"_s.arg(p + 1).arg(pdf.pageCount())))
            << p << text.toStdString();
    }
    EXPECT_EQ(VisualLines(pdf, 0).value(0), u"Inhaltsverzeichnis"_s);
    EXPECT_EQ(VisualLines(pdf, pdf.pageCount() - 1).value(0), u"Stichwortverzeichnis"_s);
    EXPECT_GE(OutlineOf(pdf).size(), 1) << "an outline entry for the assembly printed";
    SavePicture(u"catalogue_print"_s);
    pdf.close();

    // the next print offers the layout picked; the user cancels
    QString offered;
    WhenModal<TFormCatalogPrint>([&](TFormCatalogPrint &dialog) {
        offered = dialog.LayoutCombo()->currentText();
        QTest::mouseClick(dialog.Buttons()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    ChooseFromMenu(*window, u"MenuItemPrintMain"_s, u"MenuItemPrintCatalogue"_s);
    ASSERT_TRUE(WaitUntil(
        [&] { return !offered.isEmpty() && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(offered, u"Standardlayout"_s);
}

// The catalogue's own layout, in German and English: the title page in
// each language, the contents whose page numbers are the pages the
// assemblies start on, the parts lists, the keyword index whose pages are
// those the parts' rows stand on, the page index; the outline lists the
// assemblies and the indexes.
TEST_F(CataloguePrintThroughTheDialog, TheCataloguesOwnLayoutWithItsSectionsAndBookmarks)
{
    const TCataloguePrint print
        = PrintCatalogue(u"catalogue_print_stored"_s, [](TFormCatalogPrint &dialog) {
              // English as the second print language
              QListWidget *languages = dialog.LanguageList();
              for (int i = 0; i < languages->count(); ++i) {
                  QListWidgetItem *item = languages->item(i);
                  if (item->data(Qt::UserRole).toString() != u"EN"_s)
                      continue;
                  const QRect rect = languages->visualItemRect(item);
                  QTest::mouseClick(languages->viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() + rect.height() / 2, rect.center().y()));
              }
          });
    EXPECT_EQ(print.Seen.mid(0, 3),
        QStringList({ u"current"_s, u"1"_s, ZubDemo::CatalogueLayoutName() }));
    ASSERT_EQ(print.Seen.value(3), u"written"_s);

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(print.File), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), print.PreviewPages);
    const int count = pdf.pageCount();
    ASSERT_GT(count, 4);
    // every page's text lines without blanks; the table pages read as a reader sees them
    QList<QStringList> plain;
    for (int p = 0; p < count; ++p) {
        QStringList lines;
        for (QString line : pdf.getAllText(p).text().split(u'\n')) {
            line.remove(QRegularExpression(u"\\s"_s));
            if (!line.isEmpty())
                lines << line;
        }
        plain << lines;
    }
    // the outline: the assemblies, then the two indexes at the pages they start
    const QStringList outline = OutlineOf(pdf);
    ASSERT_EQ(outline.size(), 12) << outline.join(u'|').toStdString();
    EXPECT_TRUE(outline.first().startsWith(u"310010"_s));
    const auto startOf = [&](const QString &section) {
        const auto found = std::find_if(outline.begin(), outline.end(),
            [&](const QString &line) { return line.startsWith(section + u'@'); });
        return found == outline.end() ? -1 : found->section(u'@', 1).toInt() - 1;
    };
    const int keywordStart = startOf(u"Stichwortverzeichnis"_s);
    const int pageIndexStart = startOf(u"Seitenverzeichnis"_s);
    ASSERT_GT(keywordStart, 2);
    ASSERT_GT(pageIndexStart, keywordStart);
    // the contents, the keyword index and the page index as a reader sees them
    QList<QStringList> pages = plain;
    pages[2] = VisualLines(pdf, 2);
    for (int p = keywordStart; p < count; ++p)
        pages[p] = VisualLines(pdf, p);
    // every page but the title pages numbered
    for (int p = 2; p < count; ++p)
        EXPECT_EQ(pages[p].value(pages[p].size() - 1), u"Seite%1von%2"_s.arg(p + 1).arg(count))
            << pages[p].mid(0, 3).join(u'/').toStdString();
    EXPECT_EQ(pages[keywordStart].first(), u"Stichwortverzeichnis"_s);
    EXPECT_EQ(pages[pageIndexStart].first(), u"Seitenverzeichnis"_s);
    // the title page once in each print language
    EXPECT_EQ(plain[0].first(), u"Ersatzteilkatalog"_s);
    EXPECT_EQ(plain[1].first(), u"Sparepartscatalogue"_s);

    // the contents: every entry's page is the page that entry heads
    ASSERT_EQ(pages[2].first(), u"Inhaltsverzeichnis"_s);
    int entries = 0;
    static const QRegularExpression assemblyNumber(u"\\b31\\d{4}\\b"_s);
    for (const QString &line : pages[2].mid(2, pages[2].size() - 3)) {
        const QStringList cells = line.split(u" | "_s);
        bool ok = false;
        const int page = cells.last().toInt(&ok);
        ASSERT_TRUE(ok && page >= 1 && page <= count) << line.toStdString();
        const QString heading = pages[page - 1].first();
        const QRegularExpressionMatch number = assemblyNumber.match(line);
        if (number.hasMatch())
            EXPECT_TRUE(heading.contains(number.captured())) << line.toStdString();
        else
            EXPECT_EQ(heading, cells.value(cells.size() - 2)) << line.toStdString();
        ++entries;
    }
    EXPECT_EQ(entries, 12) << "the ten assemblies of the machine and the two indexes";

    // the keyword index: every keyword with the parts-list pages whose rows show it
    int keywords = 0;
    int checkedPages = 0;
    for (int p = keywordStart; p < pageIndexStart; ++p) {
        EXPECT_EQ(pages[p].first(), u"Stichwortverzeichnis"_s) << pages[p].mid(0, 4).join(u'/').toStdString();
        for (const QString &line : pages[p].mid(2, pages[p].size() - 3)) {
            const QStringList cells = line.split(u" | "_s);
            ASSERT_EQ(cells.size(), 2) << line.toStdString();
            // a row of a parts list: position, material number, the text,
            // the quantity (not beginning with the text's digits) and its unit
            const QRegularExpression row(u"^\\d+\\d{3}\\.\\d{3}\\.\\d{2}"_s
                + QRegularExpression::escape(cells.first()) + u"([1-9]\\d*|0)(,\\d+)?(Stk|m|l)"_s);
            QStringList expected;
            for (int q = 3; q < keywordStart; ++q) {
                if (std::any_of(plain[q].begin() + 1, plain[q].end(),
                        [&](const QString &text) { return row.match(text).hasMatch(); }))
                    expected << QString::number(q + 1);
            }
            EXPECT_EQ(cells.last(), expected.join(u","_s)) << line.toStdString();
            checkedPages += int(expected.size());
            ++keywords;
        }
    }
    EXPECT_GT(keywords, 50);
    EXPECT_GT(checkedPages, keywords) << "keywords on several pages";

    // the page index lists the parts-list pages with their chapters
    ASSERT_EQ(pages.last().first(), u"Seitenverzeichnis"_s);
    EXPECT_TRUE(pages.last().contains(u"5 | MaschineDM200"_s)) << pages.last().join(u'/').toStdString();
    SavePicture(u"catalogue_print_stored"_s);
    pdf.close();
}

// The whole catalogue with its own layout: the keyword index lists every
// page a keyword's rows stand on, a list too long for its line wrapped into
// the lines below it (Druckschalter stands in several machines); the
// contents list no chapter "0" for the catalogue's root.
TEST_F(CataloguePrintThroughTheDialog, WholeCatalogue_KeywordPagesWrapCompletely)
{
    const TCataloguePrint print
        = PrintCatalogue(u"catalogue_print_whole"_s, [](TFormCatalogPrint &dialog) {
              // once the dialog is laid out: a click on the choice's circle
              EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
              QRadioButton *whole = dialog.WholeButton();
              QTest::mouseClick(whole, Qt::LeftButton, {}, QPoint(8, whole->height() / 2));
          });
    ASSERT_EQ(print.Seen.value(3), u"written"_s);
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(print.File), QPdfDocument::Error::None);
    const int count = pdf.pageCount();
    ASSERT_GT(count, 50) << "every machine of the catalogue";
    QList<QStringList> plain;
    for (int p = 0; p < count; ++p) {
        QStringList lines;
        for (QString line : pdf.getAllText(p).text().split(u'\n')) {
            line.remove(QRegularExpression(u"\\s"_s));
            if (!line.isEmpty())
                lines << line;
        }
        plain << lines;
    }
    const QStringList outline = OutlineOf(pdf);
    const auto startOf = [&](const QString &section) {
        const auto found = std::find_if(outline.begin(), outline.end(),
            [&](const QString &line) { return line.trimmed().startsWith(section + u'@'); });
        return found == outline.end() ? -1 : found->section(u'@', 1).toInt() - 1;
    };
    const int keywordStart = startOf(u"Stichwortverzeichnis"_s);
    const int pageIndexStart = startOf(u"Seitenverzeichnis"_s);
    ASSERT_GT(keywordStart, 2) << outline.join(u'|').toStdString();
    ASSERT_GT(pageIndexStart, keywordStart);

    // the keyword entries: a line of two cells starts one, a line of one
    // cell carries on its page list
    std::vector<std::pair<QString, QString>> entries;
    QStringList wrapped;
    for (int p = keywordStart; p < pageIndexStart; ++p) {
        const QStringList lines = VisualLines(pdf, p);
        for (const QString &line : lines.mid(2, lines.size() - 3)) {
            const QStringList cells = line.split(u" | "_s);
            if (cells.size() == 2)
                entries.emplace_back(cells[0], cells[1]);
            else if (!entries.empty() && cells.size() == 1
                && QRegularExpression(u"^[\\d,]+$"_s).match(cells[0]).hasMatch()) {
                entries.back().second += (entries.back().second.endsWith(u',') ? u""_s : u","_s) + cells[0];
                wrapped << entries.back().first;
            }
            else
                ADD_FAILURE() << line.toStdString();
        }
    }
    ASSERT_GT(entries.size(), 50u);
    for (const QString &keyword : { u"Druckschalter"_s, u"Drehstrommotor"_s, u"Kabelkanal"_s }) {
        const auto found = std::find_if(entries.begin(), entries.end(),
            [&](const auto &entry) { return entry.first == keyword; });
        ASSERT_NE(found, entries.end()) << keyword.toStdString();
        const QRegularExpression row(u"^\\d+\\d{3}\\.\\d{3}\\.\\d{2}"_s
            + QRegularExpression::escape(keyword) + u"([1-9]\\d*|0)(,\\d+)?(Stk|m|l)"_s);
        QStringList expected;
        for (int q = 0; q < keywordStart; ++q) {
            if (std::any_of(plain[q].begin() + std::min<qsizetype>(1, plain[q].size()),
                    plain[q].end(), [&](const QString &text) { return row.match(text).hasMatch(); }))
                expected << QString::number(q + 1);
        }
        EXPECT_EQ(found->second, expected.join(u","_s)) << keyword.toStdString();
    }
    EXPECT_TRUE(wrapped.contains(u"Druckschalter"_s)) << wrapped.join(u'|').toStdString();
    // the column headers whole: a word that is too wide for its column
    // prints smaller, it is not broken across lines
    int headed = 0;
    for (int p = 0; p < keywordStart; ++p) {
        const QString text = plain[p].join(u'\n');
        for (const auto &[start, word] : { std::pair { u"Materialnumm"_s, u"Materialnummer"_s },
                 std::pair { u"Meng"_s, u"Menge"_s } })
            EXPECT_EQ(text.count(start), text.count(word)) << p << " " << word.toStdString();
        headed += text.contains(u"Materialnummer"_s) ? 1 : 0;
    }
    EXPECT_GT(headed, 10);
    // no chapter "0": the contents and headings name no root chapter
    for (int p = 0; p < keywordStart; ++p)
        EXPECT_NE(plain[p].value(0), u"0"_s) << p;
    SavePicture(u"catalogue_print_whole"_s);
    pdf.close();
}

} // namespace
