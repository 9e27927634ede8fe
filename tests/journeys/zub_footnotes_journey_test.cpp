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
    // file; the texts of its pages.
    QStringList PrintList(const QString &name, const QString &picture)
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
        QStringList texts;
        for (int p = 0; p < pdf.pageCount(); ++p)
            texts.append(pdf.getAllText(p).text());
        pdf.close();
        return texts;
    }
};

// The lines of the demo's footnotes.
QStringList FootnoteLines()
{
    QStringList lines;
    for (const QString &note : ZubDemo::Footnotes())
        lines += note.split(u'|');
    return lines;
}

// Whether the text holds the line, whatever the line breaks of the page.
bool Holds(QString text, QString line)
{
    static const QRegularExpression space(u"\\s+"_s);
    return text.replace(space, u" "_s).contains(line.replace(space, u" "_s));
}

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

    const QStringList pages = PrintList(u"with_footnotes"_s, u"footnotes_print_preview"_s);
    ASSERT_GE(pages.size(), 2) << "the list, then the footnotes";
    // the footnote table on the last page: its heading and every line, in
    // the order of the file
    const QString last = pages.last();
    EXPECT_TRUE(last.contains(u"Fußnoten"_s)) << last.toStdString();
    qsizetype at = 0;
    for (const QString &line : FootnoteLines()) {
        EXPECT_TRUE(Holds(last, line)) << line.toStdString() << "\n" << last.toStdString();
        const qsizetype found = last.indexOf(line.left(20));
        EXPECT_GE(found, at) << line.toStdString();
        at = qMax(at, found);
    }
    // every page numbered, the footnotes' page too
    for (int p = 0; p < pages.size(); ++p)
        EXPECT_TRUE(pages[p].contains(u"Seite %1 von %2"_s.arg(p + 1).arg(pages.size()))) << p;
    // the list pages carry none of them
    for (int p = 0; p + 1 < pages.size(); ++p)
        EXPECT_FALSE(Holds(pages[p], FootnoteLines().first())) << p;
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
    const QStringList without = PrintList(u"without_footnotes"_s, u"footnotes_off_print_preview"_s);
    ASSERT_FALSE(without.isEmpty());
    EXPECT_EQ(without.size(), pages.size() - 1) << "no footnote page";
    for (const QString &text : without)
        EXPECT_FALSE(Holds(text, FootnoteLines().first()));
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
