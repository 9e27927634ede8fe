// The parts-list window's context menus, the plug-in entries of the grid menu
// from a real plug-in library, the row-icon hints and the print choice.

#include "partslist/widgets/zub_parts_list_output.h"
#include "partslist/widgets/zub_parts_list_print.h"
#include "partslist/widgets/zub_std_menus.h"
#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_menus.h"
#include "support/zub_test_support.h"
#include "zub_buttons_plugin.h"
#include "ui/widgets/zub_form.h"
#include "ui/zub_translate.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// Facts about the window go into the menu functions, and the tests check which entries end up
// visible, enabled or translated. Menu entries are found by name, and a missing name is a failure
// of its own, so it cannot pass for a hidden entry. The plug-in test loads the real library and
// triggers one of its entries, while the hint, print-choice and CSV tests call plain functions and
// compare their results.
bool Shown(const QMenu &menu, const char16_t *name)
{
    QAction *action = MenuItem(menu, QString::fromUtf16(name));
    EXPECT_NE(action, nullptr) << QString::fromUtf16(name).toStdString();
    return action && action->isVisible();
}

TEST(StdGridMenu, SeveralRowsHideRelatedInfoNotesAndUsage)
{
    QWidget owner;
    // The menu has both a parent and a unique_ptr. It is declared after the owner and so destroyed
    // first, which takes it off the owner's child list and avoids a second delete.
    std::unique_ptr<QMenu> menu(CreateGridMenu(&owner));
    TStdGridMenuFacts facts;
    facts.HasCurrentRow = facts.ListLoaded = facts.RelInfoAvailable = true;
    facts.NotesIcons = facts.UsagePageVisible = true;
    ApplyGridMenuState(*menu, facts);
    for (const char16_t *name : { u"MenuRelatedInfo", u"EditNotiz", u"menuVerwendung",
             u"SplitterCopy" })
        EXPECT_TRUE(Shown(*menu, name)) << QString::fromUtf16(name).toStdString();

    // Applied to the same menu again, so the entries shown a moment ago have to be hidden by the
    // new state.
    facts.Multi = true;
    ApplyGridMenuState(*menu, facts);
    for (const char16_t *name : { u"MenuRelatedInfo", u"EditNotiz", u"menuVerwendung",
             u"SplitterCopy" })
        EXPECT_FALSE(Shown(*menu, name)) << QString::fromUtf16(name).toStdString();
    // This entry is checked for being disabled, not for being hidden.
    EXPECT_FALSE(MenuItem(*menu, u"FocusPartinDrawing"_s)->isEnabled());
}

TEST(StdGridMenu, PrintingNotAllowedHidesPrintAndCopyEntries)
{
    QWidget owner;
    std::unique_ptr<QMenu> grid(CreateGridMenu(&owner));
    std::unique_ptr<QMenu> viewer(CreateViewerMenu(&owner));
    TStdGridMenuFacts gridFacts;
    // PrintAllowed is not set here, yet the print entries are expected, so its default has to
    // allow printing.
    gridFacts.PrintService = gridFacts.ExportAvailable = true;
    TStdViewerMenuFacts viewerFacts;
    viewerFacts.PrintService = viewerFacts.HasDrawings = true;
    ApplyGridMenuState(*grid, gridFacts);
    ApplyViewerMenuState(*viewer, viewerFacts);
    const char16_t *gridItems[] = { u"PrintCurrentList", u"menu_ClipboardGrid", u"miCopyToExcel" };
    const char16_t *viewerItems[]
        = { u"PrintActiveDrawing", u"MenuPrintAktuellenAusschnitt", u"menu_Clipboard" };
    for (const char16_t *name : gridItems)
        EXPECT_TRUE(Shown(*grid, name));
    for (const char16_t *name : viewerItems)
        EXPECT_TRUE(Shown(*viewer, name));

    // The print service and the export stay available, so the permission alone must hide the
    // entries.
    gridFacts.PrintAllowed = viewerFacts.PrintAllowed = false;
    ApplyGridMenuState(*grid, gridFacts);
    ApplyViewerMenuState(*viewer, viewerFacts);
    for (const char16_t *name : gridItems)
        EXPECT_FALSE(Shown(*grid, name)) << QString::fromUtf16(name).toStdString();
    for (const char16_t *name : viewerItems)
        EXPECT_FALSE(Shown(*viewer, name)) << QString::fromUtf16(name).toStdString();

    // without a print run or export writer their entries are hidden as well
    gridFacts = {};
    ApplyGridMenuState(*grid, gridFacts);
    EXPECT_FALSE(Shown(*grid, u"PrintCurrentList"));
    EXPECT_FALSE(Shown(*grid, u"miCopyToExcel"));
    EXPECT_TRUE(Shown(*grid, u"menu_ClipboardGrid"));
}

TEST(StdGridMenu, RowIconHints)
{
    EXPECT_EQ(RowIconHint(u"ImgNotiz"_s, {}, {}), TranslateW(u"!!Notizen vorhanden"_s));
    // Without this line the comparison above would also pass if both sides were empty.
    EXPECT_FALSE(RowIconHint(u"ImgNotiz"_s, {}, {}).isEmpty());
    EXPECT_EQ(RowIconHint(u"ImgHistory"_s, {}, {}), QString());
    // The two documentation icons each take their own text: ImgDoku the first, ImgEDocu the
    // second.
    EXPECT_EQ(RowIconHint(u"ImgDoku"_s, u"Handbuch"_s, u"Plan"_s), u"Handbuch"_s);
    EXPECT_EQ(RowIconHint(u"ImgEDocu"_s, u"Handbuch"_s, u"Plan"_s), u"Plan"_s);
}

TEST(StdGridMenu, PluginEntriesForThePartsListComeFromTheRealPlugin)
{
    // Form, manager and menu are destroyed in reverse order, so the menu with its plug-in entries
    // goes before the manager that loaded the plug-in.
    TZubForm form;
    TAPIPluginManager manager(&form);
    zubtest::LoadButtonsPlugin(manager);
    if (HasFatalFailure())
        return;

    std::unique_ptr<QMenu> menu(CreateGridMenu(&form));
    // Taken before loading, so this number is also the index of the first plug-in entry.
    const int builtIn = int(menu->actions().size());
    EXPECT_EQ(LoadPluginMenuItems(*menu, &manager), 2);
    // loading again replaces the plug-in entries instead of adding more
    EXPECT_EQ(LoadPluginMenuItems(*menu, &manager), 2);
    const QList<QAction *> actions = menu->actions();
    ASSERT_EQ(actions.size(), builtIn + 2);
    auto *first = qobject_cast<TQKDllMenuItem *>(actions[builtIn]);
    ASSERT_NE(first, nullptr);
    // The visible text is the translated one, while Caption keeps what the plug-in supplied.
    EXPECT_EQ(first->text(), u"Button 0"_s) << "translated by its plug-in";
    EXPECT_EQ(first->Caption(), u"Knopf 0"_s);
    EXPECT_EQ(first->PluginIndex(), 0);

    TPlugin *plugin = manager.GetPlugin(0);
    auto runs = reinterpret_cast<int32_t (*)()>(
        manager.GetPluginProc(plugin->Module(), "TestMenuRuns"));
    ASSERT_NE(runs, nullptr);
    // The plug-in never resets this counter, so the test compares the difference and not a fixed
    // number.
    const int32_t before = runs();
    first->trigger();
    EXPECT_EQ(runs(), before + 1);

    // Without a manager the old plug-in entries are still removed, and the menu is back to its
    // built-in size.
    EXPECT_EQ(LoadPluginMenuItems(*menu, nullptr), 0);
    EXPECT_EQ(menu->actions().size(), builtIn);
}

TEST(PrintChoice, FourEntriesWithOneSheetFiveWithSeveral)
{
    // The first value is the number of sheets. With a single sheet the fifth entry, all drawings
    // with the list, is left out.
    const QList<TPrintChoice> one = BuildPrintChoices({ 1, false, true }, {});
    ASSERT_EQ(one.size(), 4);
    EXPECT_EQ(one[2].Text, u"!!Aktuelle &Stückliste..."_s);
    EXPECT_TRUE(one[0].Enabled);

    const QList<TPluginPrintFunction> plugins { { 0, 3, u"Etiketten"_s, false } };
    const QList<TPrintChoice> several = BuildPrintChoices({ 3, true, false }, plugins);
    // Five built-in entries for three sheets and one from the plug-in, which is appended last.
    ASSERT_EQ(several.size(), 6);
    EXPECT_EQ(several[4].Text, u"!!Alle Zeichnungen und Stückliste..."_s);
    EXPECT_TRUE(several[4].Enabled);
    EXPECT_FALSE(several[0].Enabled) << "no current drawing while the overview shows";
    EXPECT_FALSE(several[1].Enabled);
    EXPECT_FALSE(several[3].Enabled);
    // -1 marks an entry that is not built in. Its plug-in function, here number 3, travels with
    // it, and so does the disabled state.
    EXPECT_EQ(several[5].Builtin, -1);
    EXPECT_EQ(several[5].Plugin.Number, 3);
    EXPECT_FALSE(several[5].Enabled);
}

TEST(PrintChoice, ListPrintsAtOnceOnlyWithoutDrawingsAndEnabledPluginFunctions)
{
    EXPECT_TRUE(PrintListWithoutAsking(0, {}));
    // A plug-in function that is disabled offers no choice, so it does not force a question.
    EXPECT_TRUE(PrintListWithoutAsking(0, { { 0, 0, u"x"_s, false } }));
    EXPECT_FALSE(PrintListWithoutAsking(0, { { 0, 0, u"x"_s, true } }));
    EXPECT_FALSE(PrintListWithoutAsking(1, {}));
    // The number is the index in the list from BuildPrintChoices: 4 is the entry for all drawings
    // with the parts list.
    const TPrintKinds all = PrintKindsOfChoice(4);
    EXPECT_TRUE(all.All && all.List && !all.Drawing);
    const TPrintKinds section = PrintKindsOfChoice(1);
    EXPECT_TRUE(section.Drawing && section.Section && !section.List);
}

} // namespace

// Checks the exact bytes of the export, with and without a header line.
TEST(PartsListCsv, QuotesEveryFieldAndKeepsOnlyTheGivenColumns)
{
    QStandardItemModel model(2, 4);
    model.setHorizontalHeaderLabels({ u"Icons"_s, u"Pos"_s, u"Text"_s, u"Hidden"_s });
    // The model takes ownership of the items. Columns 0 and 3 get none, only their header labels.
    model.setItem(0, 1, new QStandardItem(u"1"_s));
    model.setItem(0, 2, new QStandardItem(u"Schraube \"M8\"; verzinkt"_s));
    model.setItem(1, 1, new QStandardItem(u"2"_s));
    model.setItem(1, 2, new QStandardItem(u"Mutter\nÖse"_s));
    // Column 0 is in the list but absent from the expected text, because the 1 leaves it out.
    // Column 3 is absent because the list does not name it.
    const QByteArray csv = PartsListCsv(model, { 0, 1, 2 }, 1, true);
    // The text starts with the UTF-8 byte order mark. Quotes inside a field are doubled, a
    // semicolon needs nothing more than the quoting, and a line break in a field stays a bare \n
    // while rows end in \r\n.
    EXPECT_EQ(csv,
        QByteArray("\xEF\xBB\xBF")
            + u"\"Pos\";\"Text\"\r\n"
              "\"1\";\"Schraube \"\"M8\"\"; verzinkt\"\r\n"
              "\"2\";\"Mutter\nÖse\"\r\n"_s.toUtf8());
    // With 0 as the third argument the one listed column is kept, and false drops the header line.
    EXPECT_EQ(PartsListCsv(model, { 1 }, 0, false), QByteArray("\xEF\xBB\xBF\"1\"\r\n\"2\"\r\n"));
}
