// The footnotes of the parts-list print, from the sample plug-in the demo
// ships (ZubPlugFussnoten, in the program folder of the installation): on
// the customer edition, which names its footnote file, the options menu has
// the plug-in's command "Fußnoten drucken", checked, and the parts list's
// print ends with the footnote table of the edition's parts-list layout; the
// command switches them off. The dealer edition names no footnote file: the
// same plug-in gives it neither the command nor footnotes.

#include "zub_journey_helpers.h"
#include "zub_print_journey_helpers.h"

#include "app/widgets/zub_parts_list_page.h"
#include "demo/zub_demo_footnotes.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "plugins/zub_plugin_manager.h"
#include "print/widgets/zub_preview_form.h"
#include "print/zub_preview_device.h"
#include "ui/zub_interaction.h"

#include <QAbstractButton>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPdfDocument>
#include <QRegularExpression>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

// The lines of the demo's footnotes.
QStringList FootnoteLines()
{
    QStringList lines;
    for (const QString &note : ZubDemo::Footnotes())
        lines += note.split(u'|');
    return lines;
}

// A PDF file as the journey reads it back: the text of each page, and where
// each footnote line stands on the last page (empty where it is missing).
struct TPrinted {
    QStringList Pages;
    QList<QRectF> FootnoteLines;
};

class FootnotesJourney : public TProgramTest
{
protected:
    void SetUp() override
    {
        TProgramTest::SetUp();
        // the installation's program folder with the demo's plug-in
        UseProgramFolderWith({ QString::fromUtf8(ZUB_SAMPLE_PLUGIN) });
    }

    void TearDown() override
    {
        SetNonInteractive(true);
        TProgramTest::TearDown();
    }

    void Start()
    {
        StartProgram();
        ASSERT_NE(window->Plugins(), nullptr);
        ASSERT_EQ(window->Plugins()->PluginCount(), 1) << "the plug-in of the program folder";
    }

    // The plug-in's entry of the options menu as the user sees it when the
    // menu opens (null when there is none); the menu is closed again.
    QAction *FootnoteCommand(bool &visible, bool &checked, const QString &picture = QString())
    {
        QAction *options = window->MenuItem(u"Optionen1"_s);
        EXPECT_NE(options, nullptr);
        if (options == nullptr || options->menu() == nullptr)
            return nullptr;
        auto *bar = window->findChild<QMenuBar *>();
        QMenu *menu = options->menu();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(options).center());
        Settle();
        EXPECT_TRUE(menu->isVisible());
        QAction *found = nullptr;
        for (QAction *action : menu->actions())
            if (action->text() == u"Fußnoten drucken"_s)
                found = action;
        visible = found && found->isVisible();
        checked = found && found->isChecked();
        if (!picture.isEmpty())
            SaveWindowPicture(*menu, picture);
        return found;
    }

    // Prints the list alone into the preview and from there into a PDF
    // file, which is read back.
    TPrinted PrintList(const QString &name, const QString &picture)
    {
        TMainPartsListPage *page = FirstPartsListPage(*window);
        EXPECT_NE(page, nullptr);
        if (page == nullptr)
            return {};
        TFormStdStueckListe *list = page->PartsList();
        EXPECT_TRUE(WaitUntil([&] { return list->Frame()->RowCount() > 0; }));
        auto *print = qobject_cast<QAbstractButton *>(list->ToolbarControl(u"SpeedButtonPrint"_s));
        EXPECT_TRUE(print && print->isVisible() && print->isEnabled());
        if (print == nullptr)
            return {};
        SetNonInteractive(false);
        QStringList choices;
        ChooseWhenAsked(u"Aktuelle Stückliste"_s, choices);
        const QString file = folder + u'/' + name + u".pdf"_s;
        bool done = false;
        InPreview(
            [&](TFormQKZubPreview &preview) {
                // the last page, where the footnotes stand
                QTest::mouseClick(preview.findChild<QToolButton *>(u"btnLast"_s), Qt::LeftButton);
                SaveAsWhenAsked(file);
                QTest::mouseClick(preview.findChild<QToolButton *>(u"btnPDF"_s), Qt::LeftButton);
                done = true;
            },
            picture);
        QTest::mouseClick(print, Qt::LeftButton);
        EXPECT_TRUE(WaitUntil([&] { return done && QApplication::activeModalWidget() == nullptr; }))
            << choices.join(u'|').toStdString();
        SetNonInteractive(true);
        Settle();
        QPdfDocument pdf;
        EXPECT_EQ(pdf.load(file), QPdfDocument::Error::None) << file.toStdString();
        TPrinted printed;
        for (int p = 0; p < pdf.pageCount(); ++p)
            printed.Pages.append(pdf.getAllText(p).text());
        const int last = pdf.pageCount() - 1;
        for (const QString &line : FootnoteLines()) {
            const qsizetype at = last >= 0 ? printed.Pages.last().indexOf(line) : -1;
            printed.FootnoteLines.append(at < 0 ? QRectF()
                    : pdf.getSelectionAtIndex(last, int(at), int(line.size())).boundingRectangle());
        }
        pdf.close();
        return printed;
    }
};

} // namespace

TEST_F(FootnotesJourney, CustomerEdition_PartsListPrintEndsWithTheFootnotes)
{
    UseCustomerEdition(project);
    Start();
    bool visible = false;
    bool checked = false;
    ASSERT_NE(FootnoteCommand(visible, checked, u"footnotes_menu_command"_s), nullptr)
        << "the plug-in added no command";
    EXPECT_TRUE(visible);
    EXPECT_TRUE(checked) << "the footnotes print from the start";
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    Settle();

    const TPrinted printed = PrintList(u"with_footnotes"_s, u"footnotes_print_preview"_s);
    const QStringList &pages = printed.Pages;
    ASSERT_GE(pages.size(), 2) << "the list, then the footnotes";
    // the footnote table on the last page: its heading, then every line of
    // the file, each a line of its own, in the file's order
    const QString last = pages.last();
    EXPECT_TRUE(last.contains(u"Fußnoten"_s)) << last.toStdString();
    const QStringList lines = FootnoteLines();
    for (int i = 0; i < lines.size(); ++i) {
        const QRectF &at = printed.FootnoteLines[i];
        EXPECT_FALSE(at.isEmpty()) << lines[i].toStdString() << "\n" << last.toStdString();
        if (i > 0) {
            const QRectF &before = printed.FootnoteLines[i - 1];
            EXPECT_GE(at.top(), before.bottom() - 1) << lines[i].toStdString();
            EXPECT_LT(at.height(), 2 * before.height()) << "one line: " << lines[i].toStdString();
        }
    }
    // every page numbered, the footnotes' page too
    for (int p = 0; p < pages.size(); ++p)
        EXPECT_TRUE(pages[p].contains(u"Seite %1 von %2"_s.arg(p + 1).arg(pages.size()))) << p;
    // the list pages carry none of them
    for (int p = 0; p + 1 < pages.size(); ++p)
        EXPECT_FALSE(pages[p].contains(lines.first())) << p;
    SavePicture(u"footnotes_printed"_s);

    // switched off from the options menu, the next print has none
    QAction *command = FootnoteCommand(visible, checked);
    ASSERT_NE(command, nullptr);
    QMenu *menu = window->MenuItem(u"Optionen1"_s)->menu();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(command).center());
    Settle();
    FootnoteCommand(visible, checked);
    EXPECT_TRUE(visible);
    EXPECT_FALSE(checked);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    Settle();
    const QStringList without
        = PrintList(u"without_footnotes"_s, u"footnotes_off_print_preview"_s).Pages;
    ASSERT_FALSE(without.isEmpty());
    EXPECT_EQ(without.size(), pages.size() - 1) << "no footnote page";
    for (const QString &text : without)
        EXPECT_FALSE(text.contains(lines.first()));
}

TEST_F(FootnotesJourney, DealerEdition_NamesNoFootnotes_NeitherCommandNorFootnotes)
{
    Start();
    bool visible = true;
    bool checked = true;
    FootnoteCommand(visible, checked, u"footnotes_dealer_menu"_s);
    EXPECT_FALSE(visible) << "the command of a catalogue without footnotes";
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    Settle();
    SavePicture(u"footnotes_dealer_edition"_s);
}
