// Menu commands and texts, the hooks of start-up, shutdown and the main
// window, plug-in forms, document views and related-information pages,
// against three copies of the menus-and-windows test plug-in (plug_ui.c).

#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_global_params.h"
#include "plugins/zub_plugin_menus.h"

#include "plugin_test_support.h"
#include "plugin_ui_support.h"
#include "support/zub_test_files.h"

#include "model/zub_multi_sprache.h"
#include "model/zub_navigation_path.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/gui/zub_wide_gui.h"

using namespace Qt::StringLiterals;
using namespace plugtest;

namespace
{

// Static, because the message box handler is a plain function pointer without a context. A test
// clears it before use.
QStringList &Messages()
{
    static QStringList texts;
    return texts;
}

int RecordMessage(QObject *, const QString &text, const QString &, int)
{
    Messages().append(text);
    return IDOK;
}

using UiPlugins = UiPluginFixture;

} // namespace

// ---------------------------------------------------------------------------
// Menu commands and texts

TEST_F(UiPlugins, MenuCommandState_UntouchedThenChangedInLoadOrder)
{
    TQKDllMenuItem item;
    // The item belongs to plug-in B, index 1. That matters further down, where every plug-in with
    // the state entry is asked, but only B recognises the command as its own.
    item.SetPluginIndex(1);
    item.SetCaption(u"Bestellen"_s);
    item.SetCommand(MenuCommandOf(1));
    int outsideUpdates = 0;
    // This handler counts how often the item also runs an update assigned from outside, next to
    // asking the plug-ins.
    item.OnAssignedUpdate = [&](QObject *) { ++outsideUpdates; };

    // No plug-in has the state entry yet, so the item keeps its preset state: enabled, visible and
    // not checked.
    item.ActionUpdate();
    EXPECT_TRUE(item.isEnabled());
    EXPECT_TRUE(item.isVisible());
    EXPECT_FALSE(item.isChecked());
    EXPECT_EQ(outsideUpdates, 1);

    // A checks it; B sees A's value and leaves it
    Arm(0, ZUB_SLOT_MENU_COMMAND_STATE, 1);
    // A plug-in has an entry only once it is armed; the last argument sets how the entry answers.
    // The letters A, B and C stand for the indexes 0, 1 and 2.
    Arm(1, ZUB_SLOT_MENU_COMMAND_STATE, 0);
    item.ActionUpdate();
    EXPECT_TRUE(item.isChecked());
    EXPECT_TRUE(item.isEnabled());
    EXPECT_EQ(Seen(0, ZUB_SLOT_MENU_COMMAND_STATE), 2 | 4) << "A: B's command, preset state";
    // Bit 1 marks the plug-in's own command and bit 8 the check. A saw 6, B saw 15, so the state
    // is handed on from one plug-in to the next and each does not start from the presets.
    EXPECT_EQ(Seen(1, ZUB_SLOT_MENU_COMMAND_STATE), 1 | 2 | 4 | 8) << "B: its own, A's check";

    item.trigger();
    // Slot 0 of the counters holds the runs of the menu command.
    EXPECT_EQ(Calls(1, 0), 1) << "the command ran once";
    EXPECT_EQ(item.Caption(), u"Bestellen"_s);
    EXPECT_EQ(item.PluginIndex(), 1);
}

TEST_F(UiPlugins, TranslatePluginText_UmlautsRoundTripThroughUtf8)
{
    Arm(0, ZUB_SLOT_TRANSLATE_TEXT, 0);
    // Without a fixed text the test plug-in sends back what it received with "!" added, which
    // proves the way in as well as the way out.
    EXPECT_EQ(manager->TranslatePluginText(u"Größe ändern"_s, 0), u"Größe ändern!"_s);
    SetUtf8(0, ZUB_SLOT_TRANSLATE_TEXT, "Maße für Bügel");
    EXPECT_EQ(manager->TranslatePluginText(u"Dimensions"_s, 0), u"Maße für Bügel"_s);

    // no entry, no plug-in: the text unchanged
    EXPECT_EQ(manager->TranslatePluginText(u"Größe"_s, 1), u"Größe"_s);
    // An index beyond the loaded plug-ins is treated like a missing entry, so callers need no
    // range check of their own.
    EXPECT_EQ(manager->TranslatePluginText(u"Größe"_s, 7), u"Größe"_s);
}

TEST_F(UiPlugins, TranslatePluginText_TextBeyondTheBufferStaysUntranslated)
{
    Arm(0, ZUB_SLOT_TRANSLATE_TEXT, 0);
    // 2,000 umlauts are 4,000 bytes: no room for the terminator
    const QString tooLong(2000, u'ä');
    EXPECT_EQ(manager->TranslatePluginText(tooLong, 0), tooLong);
    // The text is turned away before the call, so the plug-in does not see a cut one.
    EXPECT_EQ(Calls(0, ZUB_SLOT_TRANSLATE_TEXT), 0);
    // one less fits
    const QString fits(1999, u'ä');
    // The longest case that works: 1,999 umlauts are 3,998 bytes, "!" makes 3,999 and the
    // terminator fills the 4,000.
    EXPECT_EQ(manager->TranslatePluginText(fits, 0), fits + u'!');
}

TEST_F(UiPlugins, PluginTextUtf8_FirstNonEmptyText)
{
    Arm(1, ZUB_SLOT_PLUGIN_TEXT_UTF8, 0);
    Arm(2, ZUB_SLOT_PLUGIN_TEXT_UTF8, 0);
    SetUtf8(2, ZUB_SLOT_PLUGIN_TEXT_UTF8, "Äpfel");
    // Empty for different reasons: A has no entry, while B has one and answers with an empty text.
    // GetFirstPluginText passes over both.
    EXPECT_EQ(manager->GetPluginTextUtf8(u"KEY"_s, 0), QString());
    EXPECT_EQ(manager->GetPluginTextUtf8(u"KEY"_s, 1), QString());
    EXPECT_EQ(manager->GetPluginTextUtf8(u"KEY"_s, 2), u"Äpfel"_s);
    EXPECT_EQ(Argument(2, ZUB_SLOT_PLUGIN_TEXT_UTF8), u"KEY"_s);
    EXPECT_EQ(GetFirstPluginText(manager.get(), u"KEY"_s), u"Äpfel"_s);
    // B and C were each asked twice, once directly and once by GetFirstPluginText, which had to
    // get past B to reach C.
    EXPECT_EQ(CallsOf(ZUB_SLOT_PLUGIN_TEXT_UTF8), (std::vector<int> { 0, 2, 2 }));

    // the named hooks reach the manager's data hooks
    TZubRecord record;
    // None of the plug-ins offers these hooks, so the manager itself answers false.
    EXPECT_FALSE(ApiValidateRecForPriceImport(manager.get(), &record));
    EXPECT_FALSE(ApiBeginSimpleBasketTransfer(manager.get()));
}

// ---------------------------------------------------------------------------
// Start-up and shutdown

TEST_F(UiPlugins, CloseQuery_StopsAtTheFirstNo)
{
    Arm(0, ZUB_SLOT_CLOSE_QUERY, 1);
    Arm(1, ZUB_SLOT_CLOSE_QUERY, 0);
    Arm(2, ZUB_SLOT_CLOSE_QUERY, 1);
    bool canClose = true;
    manager->AskCloseQuery(true, canClose);
    EXPECT_FALSE(canClose);
    // B's no settles the question, and C is not asked although it would agree.
    EXPECT_EQ(CallsOf(ZUB_SLOT_CLOSE_QUERY), (std::vector<int> { 1, 1, 0 }));
    EXPECT_EQ(Seen(0, ZUB_SLOT_CLOSE_QUERY), -1) << "the flag passed as true";

    // everybody agrees
    Arm(1, ZUB_SLOT_CLOSE_QUERY, 1);
    // Set again because the refusal left it false.
    canClose = true;
    manager->AskCloseQuery(true, canClose);
    EXPECT_TRUE(canClose);
    // The counters keep running over both rounds: A and B were asked a second time, C for the
    // first time.
    EXPECT_EQ(CallsOf(ZUB_SLOT_CLOSE_QUERY), (std::vector<int> { 2, 2, 1 }));
}

TEST_F(UiPlugins, CheckPluginVersions_MessageForMissingEntryAndRefusal)
{
    // B accepts the version with -1 and C refuses with 0; A has no such entry, which counts as a
    // refusal too. That makes two.
    Arm(1, ZUB_SLOT_CHECK_VERSION, -1);
    Arm(2, ZUB_SLOT_CHECK_VERSION, 0);
    Messages().clear();
    SetWideMessageBoxHandler(&RecordMessage);
    const int refused = manager->CheckPluginVersions(u"7.2.1"_s);
    // Taken away before the checks, so no later message box ends up in this list.
    SetWideMessageBoxHandler(nullptr);
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(Messages(),
        (QStringList { u" Plug-in \"ZubPlugUiA.so\" need newer main program version"_s,
            u" Plug-in \"ZubPlugUiC.so\" need newer main program version"_s }));
    EXPECT_EQ(Argument(1, ZUB_SLOT_CHECK_VERSION), u"7.2.1"_s);
    EXPECT_EQ(manager->PluginCount(), 3) << "the plug-ins stay loaded";
}

TEST_F(UiPlugins, StartDialogueAndStop_SingleAndVeto)
{
    EXPECT_FALSE(manager->HasPluginStartScreen(0));
    Arm(0, ZUB_SLOT_START_DIALOGUE, -1);
    // The presence of the entry is answer enough. The dialogue itself runs only through
    // RunPluginStartDialogue.
    EXPECT_TRUE(manager->HasPluginStartScreen(0));
    EXPECT_EQ(Calls(0, ZUB_SLOT_START_DIALOGUE), 0) << "only looked at";
    EXPECT_TRUE(manager->RunPluginStartDialogue(0));
    EXPECT_FALSE(manager->RunPluginStartDialogue(1));
    EXPECT_FALSE(manager->AskStopStartup(0));
    Arm(2, ZUB_SLOT_STOP_STARTUP, -1);
    EXPECT_TRUE(manager->AskStopStartup(2));

    // With no plug-in to object the start dialogue is confirmed.
    EXPECT_TRUE(manager->ConfirmStartDialogue());
    // A's 0 is a veto, so B, which would agree, is not asked any more.
    Arm(0, ZUB_SLOT_CONFIRM_START_DIALOGUE, 0);
    Arm(1, ZUB_SLOT_CONFIRM_START_DIALOGUE, -1);
    EXPECT_FALSE(manager->ConfirmStartDialogue());
    EXPECT_EQ(Calls(1, ZUB_SLOT_CONFIRM_START_DIALOGUE), 0);

    Arm(0, ZUB_SLOT_COMMAND_LINE, 1);
    Arm(2, ZUB_SLOT_COMMAND_LINE, 4);
    // The answers 1 and 4 come back as the single value 5, so the command line went to both
    // plug-ins and not just to the first.
    EXPECT_EQ(manager->SendCommandLine(u"LINK:E\t12"_s), 5);
    EXPECT_EQ(Argument(2, ZUB_SLOT_COMMAND_LINE), u"LINK:E\t12"_s);
}

// ---------------------------------------------------------------------------
// The main window

TEST_F(UiPlugins, StatusText_TheLastPluginAsked)
{
    QString text = u"before"_s;
    EXPECT_FALSE(manager->GetStatusText(text));
    EXPECT_EQ(text, u"before"_s) << "nobody asked";

    Arm(0, ZUB_SLOT_STATUS_TEXT, 0);
    SetTexts(0, ZUB_SLOT_STATUS_TEXT, u"first"_s);
    Arm(1, ZUB_SLOT_STATUS_TEXT, -1);
    SetTexts(1, ZUB_SLOT_STATUS_TEXT, u"second"_s);
    // C would answer true as well, but has no text set. If it were asked after B, the text would
    // not stay "second".
    Arm(2, ZUB_SLOT_STATUS_TEXT, -1);
    // A's false moves the question on and B's true ends it, so A's text "first" does not get
    // through.
    EXPECT_TRUE(manager->GetStatusText(text));
    EXPECT_EQ(text, u"second"_s);
    EXPECT_EQ(CallsOf(ZUB_SLOT_STATUS_TEXT), (std::vector<int> { 1, 1, 0 }));
}

TEST_F(UiPlugins, RootNode_FallsBackToTheConfiguredRoot)
{
    // Writes a project file with the given root node and opens it again as the program's
    // configuration. An empty argument leaves its key out of the file, which is not the same as
    // storing an empty value.
    auto project = [](const QString &module, const QString &version) {
        const QString path = zubtest::NewFolder() + u"/katalog.qkk"_s;
        {
            // The inner block destroys the writer before the same file is opened for reading.
            TZubConfigXMLFast file;
            file.OpenFile(path);
            file.BeginCache();
            file.WriteString(u"VIEWER\\Kennung"_s, u"P"_s);
            if (!module.isEmpty())
                file.WriteString(u"DATABASE\\Rootknoten\\KVARI"_s, module);
            if (!version.isEmpty())
                file.WriteString(u"DATABASE\\Rootknoten\\KVER"_s, version);
            file.EndCache();
        }
        auto config = std::make_unique<TZubConfigExe>();
        EXPECT_TRUE(config->OpenConfigFile(path, true));
        return config;
    };
    QString module;
    QString version;
    const auto unset = project(QString(), QString());
    // Without a plug-in answer and without the two keys the root is module "0" with no version.
    GetCatalogueRootNode(manager.get(), *unset, module, version);
    EXPECT_EQ(module, u"0"_s);
    EXPECT_EQ(version, QString());

    const auto config = project(u"ROOT-1"_s, u"02"_s);
    // A answers false but has filled in both texts; they must not replace the configured node.
    Arm(0, ZUB_SLOT_ROOT_NODE, 0);
    SetTexts(0, ZUB_SLOT_ROOT_NODE, u"NOT"_s, u"THIS"_s);
    GetCatalogueRootNode(manager.get(), *config, module, version);
    EXPECT_EQ(module, u"ROOT-1"_s);
    EXPECT_EQ(version, u"02"_s);

    Arm(1, ZUB_SLOT_ROOT_NODE, -1);
    SetTexts(1, ZUB_SLOT_ROOT_NODE, u"P-ROOT"_s, u"07"_s);
    // C would answer too, but the first true answer decides, so its counter stays at 0.
    Arm(2, ZUB_SLOT_ROOT_NODE, -1);
    GetCatalogueRootNode(manager.get(), *config, module, version);
    EXPECT_EQ(module, u"P-ROOT"_s);
    EXPECT_EQ(version, u"07"_s);
    EXPECT_EQ(Calls(2, ZUB_SLOT_ROOT_NODE), 0);
    // No manager is allowed as well and leads straight to the configured root.
    GetCatalogueRootNode(nullptr, *config, module, version);
    EXPECT_EQ(module, u"ROOT-1"_s);
}

TEST_F(UiPlugins, MainWindowAnswers_CombinedAsEachOperationSays)
{
    // update decision: the first answer of 0 or more
    EXPECT_EQ(manager->GetUpdateDecision(), -1);
    // A negative answer means no decision. A's -1 is passed over, B's 1 is taken, and C's 0, which
    // would also count, is not asked for.
    Arm(0, ZUB_SLOT_UPDATE_DECISION, -1);
    Arm(1, ZUB_SLOT_UPDATE_DECISION, 1);
    Arm(2, ZUB_SLOT_UPDATE_DECISION, 0);
    EXPECT_EQ(manager->GetUpdateDecision(), 1);
    EXPECT_EQ(Calls(2, ZUB_SLOT_UPDATE_DECISION), 0);

    // own main selection: the last answer counts
    Arm(0, ZUB_SLOT_HAS_MAIN_SELECTION, -1);
    // A says yes and B, asked after it, says no; the later no wins.
    Arm(1, ZUB_SLOT_HAS_MAIN_SELECTION, 0);
    EXPECT_FALSE(manager->HasPluginMainSelection());
    Arm(1, ZUB_SLOT_SHOW_MAIN_SELECTION, -1);
    Arm(2, ZUB_SLOT_SHOW_MAIN_SELECTION, 0);
    EXPECT_TRUE(manager->ShowPluginMainSelection(0x42, u"ROOT"_s, u"01"_s));
    EXPECT_EQ(Argument(1, ZUB_SLOT_SHOW_MAIN_SELECTION), u"ROOT"_s);
    EXPECT_EQ(Seen(1, ZUB_SLOT_SHOW_MAIN_SELECTION), 0x42);
    EXPECT_EQ(Calls(2, ZUB_SLOT_SHOW_MAIN_SELECTION), 0) << "only the first with the entry";

    // the start node of the main selection
    EXPECT_FALSE(manager->HasMainSelectionStart());
    Arm(2, ZUB_SLOT_MAIN_SELECTION_START, -1);
    SetTexts(2, ZUB_SLOT_MAIN_SELECTION_START, u"NODE"_s, u"03"_s);
    // Starts as false, so the true below has to come from the plug-in.
    bool flag = false;
    QString node;
    QString nodeVersion;
    EXPECT_TRUE(manager->HasMainSelectionStart());
    EXPECT_TRUE(manager->GetMainSelectionStart(u"ROOT"_s, u"01"_s, flag, node, nodeVersion));
    EXPECT_TRUE(flag);
    EXPECT_EQ(node, u"NODE"_s);
    EXPECT_EQ(nodeVersion, u"03"_s);

    // menu item states: every plug-in changes them in turn
    bool visible = true, enabled = true, checked = false;
    // With no entry in any plug-in the call reports false and leaves the three flags as they were
    // passed in.
    EXPECT_FALSE(manager->GetMenuItemState(u"mnuPrint"_s, visible, enabled, checked));
    Arm(0, ZUB_SLOT_MENU_ITEM_STATE, 1);
    Arm(2, ZUB_SLOT_MENU_ITEM_STATE, 2);
    EXPECT_TRUE(manager->GetMenuItemState(u"mnuPrint"_s, visible, enabled, checked));
    EXPECT_FALSE(visible);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(checked);

    // notices reach every plug-in with the entry
    Arm(0, ZUB_SLOT_WINDOW_HANDLE, 0);
    Arm(2, ZUB_SLOT_WINDOW_HANDLE, 0);
    manager->SetPluginWindowHandle(u"MAINWINDOW"_s, 0x77);
    // B lacks the entry and is simply skipped; a notice needs no answer and so does not stop at a
    // plug-in.
    EXPECT_EQ(CallsOf(ZUB_SLOT_WINDOW_HANDLE), (std::vector<int> { 1, 0, 1 }));
    EXPECT_EQ(Argument(2, ZUB_SLOT_WINDOW_HANDLE), u"MAINWINDOW"_s);
    EXPECT_EQ(Seen(2, ZUB_SLOT_WINDOW_HANDLE), 0x77);
    Arm(1, ZUB_SLOT_PLUGINS_TEXT, 0);
    manager->NotifyPluginsText(1, u"ROOT"_s, u"01"_s);
    manager->NotifyPluginsText(0, u"ROOT"_s, u"01"_s);
    EXPECT_EQ(Argument(1, ZUB_SLOT_PLUGINS_TEXT), u"ROOT"_s);
}

TEST_F(UiPlugins, StructureRowsAndNodeTexts)
{
    Arm(1, ZUB_SLOT_STRUCTURE_ROWS, 0);
    SetTexts(1, ZUB_SLOT_STRUCTURE_ROWS, u"S_VARI"_s, u"B-1"_s);
    Arm(2, ZUB_SLOT_STRUCTURE_ROWS, 0);
    Arm(0, ZUB_SLOT_RELEASE_RECORD_LIST, 0);
    Arm(1, ZUB_SLOT_RELEASE_RECORD_LIST, 0);
    TZubRecords records;
    // A row from before that the call has to remove: one record is left at the end, and it is the
    // plug-in's.
    records.Add(TZubRecord());
    manager->GetPluginStructureRows(records);
    ASSERT_EQ(records.Count(), 1);
    EXPECT_EQ(records.GetRecord(0)->Value(u"S_VARI"_s), u"B-1"_s);
    EXPECT_EQ(CallsOf(ZUB_SLOT_STRUCTURE_ROWS), (std::vector<int> { 0, 1, 0 }));
    // The plug-in that built the list gets it back, and exactly once. The next check shows that
    // nothing it handed out is still alive.
    EXPECT_EQ(Releases(1, ZUB_SLOT_RELEASE_RECORD_LIST), 1);
    EXPECT_EQ(Live(1), 0);

    Arm(0, ZUB_SLOT_NODE_TEXT, 0);
    // Languages and texts are two parallel lists with tabs between the items: DE goes with "Rad",
    // EN with "Wheel".
    SetTexts(0, ZUB_SLOT_NODE_TEXT, u"DE\tEN"_s, u"Rad\tWheel"_s);
    Arm(2, ZUB_SLOT_NODE_TEXT, 0);
    SetTexts(2, ZUB_SLOT_NODE_TEXT, u"FR"_s, u"Roue"_s);
    // An old language that must be gone afterwards. The texts of A and C are then gathered in load
    // order into the emptied object.
    TZubMultiSprache text;
    text.SetText(u"IT"_s, u"stale"_s);
    manager->GetPluginNodeText(u"N1"_s, text);
    EXPECT_EQ(text.Languages(), (QStringList { u"DE"_s, u"EN"_s, u"FR"_s }));
    EXPECT_EQ(text.Texts(), (QStringList { u"Rad"_s, u"Wheel"_s, u"Roue"_s }));

    QString state = u"x"_s;
    // Nobody has this entry, yet the answer is true, and the state is cleared instead of keeping
    // "x".
    EXPECT_TRUE(manager->GetStructureNodeState(u"N"_s, u"1"_s, 0, u"P"_s, u"1"_s, state));
    EXPECT_EQ(state, QString());
}

TEST_F(UiPlugins, PicturesAndToolButtons_EachPictureReleasedOnce)
{
    Arm(0, ZUB_SLOT_PICTURE_COUNT, 2);
    Arm(0, ZUB_SLOT_PICTURE, 0);
    Arm(0, ZUB_SLOT_RELEASE_PICTURE, 0);
    SetTexts(0, ZUB_SLOT_PICTURE, u"SHOP_LOGO"_s);
    EXPECT_EQ(manager->PluginPictureCount(0), 2);
    EXPECT_EQ(manager->PluginPictureCount(1), 0);
    QString name;
    QImage png;
    // Pictures are numbered from 0, so with two of them number 1 is the last and number 2 is
    // refused.
    EXPECT_TRUE(manager->GetPluginPicture(0, 1, name, png));
    EXPECT_EQ(name, u"SHOP_LOGO"_s);
    EXPECT_EQ(png.size(), QSize(2, 1));
    EXPECT_EQ(png.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_FALSE(manager->GetPluginPicture(0, 2, name, png)) << "beyond the pictures";
    // One release for the one picture delivered; the refused request produced nothing to give
    // back.
    EXPECT_EQ(Releases(0, ZUB_SLOT_RELEASE_PICTURE), 1);
    EXPECT_EQ(Live(0), 0);

    // bitmap buttons: numbered until the plug-in says no
    Arm(1, ZUB_SLOT_TOOL_BUTTON_BITMAP, 1);
    SetTexts(1, ZUB_SLOT_TOOL_BUTTON_BITMAP, u"Shop"_s, u"Zum Shop"_s);
    TPluginToolButton button;
    ASSERT_TRUE(manager->GetToolButtonBitmap(1, 0, button));
    // The refused call leaves the button as the call before filled it, since the checks below
    // still read button 0.
    EXPECT_FALSE(manager->GetToolButtonBitmap(1, 1, button));
    EXPECT_EQ(button.Caption, u"Shop"_s);
    EXPECT_EQ(button.Hint, u"Zum Shop"_s);
    EXPECT_EQ(button.NumGlyphs, 2);
    EXPECT_EQ(button.Picture.size(), QSize(2, 2));
    EXPECT_EQ(button.Picture.pixel(1, 1), qRgb(0, 0, 255));
    bool enabled = true, visible = true;
    // The state comes from the plug-in through the button itself: both flags go in as true and
    // only enabled is switched off.
    AskToolButtonState(button, 0, enabled, visible);
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(visible);
    button.Command();
    EXPECT_EQ(Calls(1, 0), 1);

    // PNG buttons need the release entry
    Arm(2, ZUB_SLOT_TOOL_BUTTON_PNG, 1);
    // Without a way to give the picture back the manager does not even ask for it, as the count of
    // 0 confirms.
    EXPECT_FALSE(manager->GetToolButtonPng(2, 0, button));
    EXPECT_EQ(Calls(2, ZUB_SLOT_TOOL_BUTTON_PNG), 0);
    Arm(2, ZUB_SLOT_RELEASE_PICTURE, 0);
    SetTexts(2, ZUB_SLOT_TOOL_BUTTON_PNG, u"Karte"_s);
    ASSERT_TRUE(manager->GetToolButtonPng(2, 0, button));
    EXPECT_EQ(button.Caption, u"Karte"_s);
    EXPECT_EQ(button.Picture.size(), QSize(2, 1));
    // The same object held the bitmap button before, which had a state function. A PNG button must
    // not inherit it.
    EXPECT_EQ(button.State, nullptr);
    EXPECT_EQ(Releases(2, ZUB_SLOT_RELEASE_PICTURE), 1);
    EXPECT_EQ(Live(2), 0);
}

TEST_F(UiPlugins, ToolButtons_CollectedPerPluginBitmapsFirstAndTranslated)
{
    Arm(0, ZUB_SLOT_TOOL_BUTTON_PNG, 1);
    Arm(0, ZUB_SLOT_RELEASE_PICTURE, 0);
    // A offers two bitmap buttons and one PNG button, so the list has to show both kinds and their
    // order.
    Arm(0, ZUB_SLOT_TOOL_BUTTON_BITMAP, 2);
    Arm(0, ZUB_SLOT_TRANSLATE_TEXT, 0);
    SetTexts(0, ZUB_SLOT_TOOL_BUTTON_BITMAP, u"Karte"_s, u"Hinweis"_s);
    Arm(2, ZUB_SLOT_TOOL_BUTTON_BITMAP, 1);
    QStringList seen;
    for (const TPluginToolButtonEntry &entry : CollectPluginToolButtons(manager.get()))
        seen.append(u"%1/%2 %3 %4 %5"_s.arg(entry.PluginIndex)
                        .arg(entry.ButtonNo)
                        .arg(entry.Button.Caption, entry.Button.Hint)
                        .arg(entry.Button.Picture.width()));
    // Each kind is numbered from 0, which is why "0/0" appears twice. A's translation adds "!"
    // even to the empty texts of its PNG button, giving "! !", whereas C has no translation and
    // keeps its texts empty.
    EXPECT_EQ(seen,
        (QStringList { u"0/0 Karte! Hinweis! 2"_s, u"0/1 Karte! Hinweis! 2"_s, u"0/0 ! ! 2"_s,
            u"2/0   2"_s }));
    EXPECT_EQ(Live(0), 0);
    EXPECT_TRUE(CollectPluginToolButtons(nullptr).isEmpty());
}

TEST(PluginBitmaps, BrokenBitmap_GivesNoPicture)
{
    const uint32_t pixels[1] = { 0xffffffff };
    // The record gives its own size first, then width, height, bytes per row and the pixels. One
    // pixel of 4 bytes needs a row of 4.
    const TZubBitmap good = { sizeof(TZubBitmap), 1, 1, 4, pixels };
    EXPECT_EQ(ImageFromPluginBitmap(&good).size(), QSize(1, 1));
    // Two pixels need 8 bytes a row and only 4 are given. Reading on would run past the single
    // pixel in the array, so the bitmap is refused.
    const TZubBitmap narrowStride = { sizeof(TZubBitmap), 2, 1, 4, pixels };
    EXPECT_TRUE(ImageFromPluginBitmap(&narrowStride).isNull());
    // A record that claims only 8 bytes is shorter than the structure, so the fields behind that
    // point cannot be relied on.
    const TZubBitmap shortRecord = { 8, 1, 1, 4, pixels };
    EXPECT_TRUE(ImageFromPluginBitmap(&shortRecord).isNull());
    EXPECT_TRUE(ImageFromPluginBitmap(nullptr).isNull());
}

// ---------------------------------------------------------------------------
// Plug-in forms and document views

TEST_F(UiPlugins, Forms_CountCreateCaptionAndParent)
{
    Arm(0, ZUB_SLOT_FORM_COUNT, 2);
    Arm(2, ZUB_SLOT_FORM_COUNT, 1);
    // The sum over all plug-ins: 2 from A, none from B, which has no entry, and 1 from C.
    EXPECT_EQ(manager->FormCount(u"MAIN_FORM"_s), 3);
    EXPECT_EQ(manager->PluginFormCount(u"MAIN_FORM"_s, 1), 0);
    EXPECT_EQ(Argument(2, ZUB_SLOT_FORM_COUNT), u"MAIN_FORM"_s);

    EXPECT_EQ(manager->CreatePluginForm(u"MAIN_FORM"_s, 0, 1), 0) << "no entry";
    // The test plug-in adds the form number to this value, so form 1 gets the handle 101 and can
    // be told from form 0.
    Arm(0, ZUB_SLOT_CREATE_FORM, 100);
    Arm(0, ZUB_SLOT_FORM_PARENT, 0);
    Arm(0, ZUB_SLOT_FREE_FORM, 0);
    const intptr_t form = manager->CreatePluginForm(u"MAIN_FORM"_s, 0, 1);
    EXPECT_EQ(form, 101);
    // A form handle means something only to the plug-in that made it, so the plug-in index goes
    // along with it in every call.
    manager->SetPluginFormParent(0, form, 0x99);
    EXPECT_EQ(Seen(0, ZUB_SLOT_FORM_PARENT), 101);
    EXPECT_EQ(IntArgument(0, ZUB_SLOT_FORM_PARENT), 0x99);
    manager->FreePluginForm(0, form);
    EXPECT_EQ(Seen(0, ZUB_SLOT_FREE_FORM), 101);

    Arm(0, ZUB_SLOT_FORM_CAPTION, 0);
    SetTexts(0, ZUB_SLOT_FORM_CAPTION, u"DE\tEN"_s, u"Händler\tDealer"_s);
    TZubMultiSprache caption;
    caption.SetText(u"FR"_s, u"stale"_s);
    // The caption object is emptied first, so the French text is gone, and the last argument is
    // passed through to the plug-in.
    manager->GetPluginFormCaption(u"MAIN_FORM"_s, 0, caption, 5);
    EXPECT_EQ(caption.GetText(u"DE"_s), u"Händler"_s);
    EXPECT_EQ(caption.GetText(u"EN"_s), u"Dealer"_s);
    EXPECT_FALSE(caption.HasLanguage(u"FR"_s));
    EXPECT_EQ(IntArgument(0, ZUB_SLOT_FORM_CAPTION), 5);
}

TEST_F(UiPlugins, FindDocumentPlugin_TheLaterPluginGetsTheView)
{
    // Preset to 7 to show that a search without a result sets both outputs to -1 and does not
    // leave them alone.
    int plugin = 7;
    int formNo = 7;
    EXPECT_FALSE(manager->FindDocumentPlugin(u"/doc/a.xyz"_s, plugin, formNo));
    EXPECT_EQ(plugin, -1);
    EXPECT_EQ(formNo, -1);

    // A claims with form 1 of 2, C with form 0 of 1, B has forms but no claim
    Arm(0, ZUB_SLOT_FORM_COUNT, 2);
    Arm(0, ZUB_SLOT_CLAIM_DOCUMENT, 1);
    Arm(1, ZUB_SLOT_FORM_COUNT, 3);
    Arm(2, ZUB_SLOT_FORM_COUNT, 1);
    Arm(2, ZUB_SLOT_CLAIM_DOCUMENT, 0);
    EXPECT_TRUE(manager->FindDocumentPlugin(u"/doc/a.xyz"_s, plugin, formNo));
    EXPECT_EQ(plugin, 2);
    EXPECT_EQ(formNo, 0);
    // A was asked once for each of its forms, with a no for form 0 and a yes for form 1. The
    // search then went on to C, whose claim replaced A's.
    EXPECT_EQ(Calls(0, ZUB_SLOT_CLAIM_DOCUMENT), 2);
    EXPECT_EQ(Argument(2, ZUB_SLOT_CLAIM_DOCUMENT), u"/doc/a.xyz"_s);

    // C's claim gone: A's stands
    Arm(2, ZUB_SLOT_CLAIM_DOCUMENT, 5);
    // C now claims only form 5, but it has a single form, number 0, so no question to it can match
    // and A's form 1 is the result.
    EXPECT_TRUE(manager->FindDocumentPlugin(u"/doc/a.xyz"_s, plugin, formNo));
    EXPECT_EQ(plugin, 0);
    EXPECT_EQ(formNo, 1);
}

TEST_F(UiPlugins, DocumentView_ReturnedTextsGoBackOnce)
{
    Arm(1, ZUB_SLOT_DOC_HIT_POSITIONS, 0);
    Arm(1, ZUB_SLOT_DOC_CURRENT_POSITION, 0);
    Arm(1, ZUB_SLOT_RELEASE_TEXT, 0);
    Arm(1, ZUB_SLOT_RELEASE_DOCUMENT_TEXT, 0);
    SetTexts(1, ZUB_SLOT_DOC_HIT_POSITIONS, u"p1"_s, u"p2"_s);
    SetTexts(1, ZUB_SLOT_DOC_CURRENT_POSITION, u"page 3"_s);
    // The view ties the plug-in index to a form handle, so the calls on it need neither.
    TPluginDocumentView view = manager->DocumentView(1, 55);
    EXPECT_EQ(view.CollectHitPositions(u"Rad"_s), (QStringList { u"p1"_s, u"p2"_s }));
    QString position;
    EXPECT_TRUE(view.GetCurrentPosition(position));
    EXPECT_EQ(position, u"page 3"_s);
    // The plug-in has two release entries for texts. Each one is used exactly once here, so the
    // texts are neither lost nor given back twice.
    EXPECT_EQ(Releases(1, ZUB_SLOT_RELEASE_TEXT), 1);
    EXPECT_EQ(Releases(1, ZUB_SLOT_RELEASE_DOCUMENT_TEXT), 1);
    EXPECT_EQ(Live(1), 0);
    // no entry, no form: nothing
    EXPECT_FALSE(view.CanPrint());
    // A form handle of 0 ends the call before the plug-in is reached, and the counter stays at the
    // one call made above.
    EXPECT_TRUE(manager->DocumentView(1, 0).CollectHitPositions(u"Rad"_s).isEmpty());
    EXPECT_EQ(Calls(1, ZUB_SLOT_DOC_HIT_POSITIONS), 1);
}

// ---------------------------------------------------------------------------
// Related-information pages

namespace
{

// One row of the table below: the item text and what must come out of it. The name also becomes
// the name of the test.
struct RelInfoCase {
    const char *name;
    QString items;
    TRelatedInfoEntryOptions options;
    int actWidth;
    int actHeight;
    // Found by GoogleTest through the argument type; a failing row is printed by its name and not
    // as raw bytes.
    friend void PrintTo(const RelInfoCase &row, std::ostream *out) { *out << row.name; }
};

class RelInfoPageItems : public ::testing::TestWithParam<RelInfoCase>
{
};

} // namespace

TEST_P(RelInfoPageItems, Parsed)
{
    const TPluginRelInfoPageInfo info = ParseRelInfoPageInfo(GetParam().items);
    EXPECT_EQ(info.Options, GetParam().options);
    EXPECT_EQ(info.ActWidth, GetParam().actWidth);
    EXPECT_EQ(info.ActHeight, GetParam().actHeight);
}

// Without any items a page is a common entry. An explicit Options list wins, and the separate
// flags are then ignored. Without it the flags build the set: IsJXVisible=Y gives reoKeldmar,
// DefaultVisible=true gives reoDefVisible, and IsCommonInfo=0 takes the common entry away. A
// missing actual size falls back to the minimum, so the width becomes 200, while the height given
// as 90 stands against its minimum of 80.
INSTANTIATE_TEST_SUITE_P(Cases, RelInfoPageItems,
    ::testing::Values(RelInfoCase { "Empty_CommonEntryOnly", QString(), { reoCommonEntry }, 0, 0 },
        RelInfoCase { "OptionsIgnoreTheFlags",
            u"Options=[reoTreeVisible,reoNotInViewer]\tIsJXVisible=1\tDefaultVisible=J"_s,
            { reoTreeVisible, reoNotInViewer }, 0, 0 },
        RelInfoCase { "FlagsWithoutOptions",
            u"IsJXVisible=Y\tDefaultVisible=true\tIsCommonInfo=0"_s, { reoKeldmar, reoDefVisible },
            0, 0 },
        RelInfoCase { "ActSizeFromTheMinimum", u"DefMinWidth=200\tDefMinHeight=80\tActHeight=90"_s,
            { reoCommonEntry }, 200, 90 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RelInfoPageTexts, TextsAndVersions)
{
    // Items are separated by tabs, and each is a name and its value with "=" between them. The
    // backslashes within the section key are part of the value.
    const TPluginRelInfoPageInfo info = ParseRelInfoPageInfo(
        u"SectionKey=DATABASE\\RelatedInfo\\Stueckliste\tBaseKey=Shop\tDisplayText=Händler"
        "\tDefPercentWidth=30\tMinDBVersion=2.5\tMaxDBVersion=4"_s);
    EXPECT_EQ(info.SectionKey, u"DATABASE\\RelatedInfo\\Stueckliste"_s);
    EXPECT_EQ(info.BaseKey, u"Shop"_s);
    EXPECT_EQ(info.DisplayText, u"Händler"_s);
    EXPECT_EQ(info.DefPercentWidth, 30);
    EXPECT_DOUBLE_EQ(info.MinDBVersion, 2.5);
    EXPECT_DOUBLE_EQ(info.MaxDBVersion, 4);
    // Without a limit of its own a page ends at the largest 32-bit integer, which in practice
    // leaves the database version open upwards.
    EXPECT_DOUBLE_EQ(ParseRelInfoPageInfo(QString()).MaxDBVersion, 2147483647);
}

namespace
{

// Writes each registration as plug-in, page and base key, so one comparison covers the content and
// the order.
class RecordingRegistry : public IZubRelInfoPageRegistry
{
public:
    void RegisterPluginPage(
        const TPluginRelInfoPageInfo &info, int pluginIndex, int pageNo) override
    {
        pages.append(u"%1:%2:%3"_s.arg(pluginIndex).arg(pageNo).arg(info.BaseKey));
    }
    QStringList pages;
};

} // namespace

TEST_F(UiPlugins, RelInfoPages_RegisteredAndAsked)
{
    Arm(0, ZUB_SLOT_REL_INFO_PAGE_COUNT, 2);
    Arm(0, ZUB_SLOT_REL_INFO_PAGE_INFO, 0);
    SetTexts(0, ZUB_SLOT_REL_INFO_PAGE_INFO, u"BaseKey=A"_s);
    Arm(2, ZUB_SLOT_REL_INFO_PAGE_COUNT, 1);
    RecordingRegistry registry;
    manager->RegisterPluginRelInfoPages(registry);
    // C has a page but no entry describing it. The page is registered all the same, with an empty
    // base key, hence "2:0:" with nothing behind it.
    EXPECT_EQ(registry.pages, (QStringList { u"0:0:A"_s, u"0:1:A"_s, u"2:0:"_s }));
    // Pages are asked for in ascending order, so the last number A saw is 1.
    EXPECT_EQ(IntArgument(0, ZUB_SLOT_REL_INFO_PAGE_INFO), 1);

    // the newer has-data entry is preferred
    Arm(1, ZUB_SLOT_REL_INFO_HAS_DATA, 0);
    // Armed with 0, the older entry leads to true and the newer one to false, so the result alone
    // shows which of them was used.
    EXPECT_TRUE(manager->RelInfoPageHasData(1, 5));
    Arm(1, ZUB_SLOT_REL_INFO_HAS_DATA2, 0);
    EXPECT_FALSE(manager->RelInfoPageHasData(1, 5));
    // Still 1 from the first question: with the newer entry present the older one is not called in
    // addition.
    EXPECT_EQ(Calls(1, ZUB_SLOT_REL_INFO_HAS_DATA), 1);
    EXPECT_EQ(Calls(1, ZUB_SLOT_REL_INFO_HAS_DATA2), 1);

    Arm(1, ZUB_SLOT_REL_INFO_DATA, 0);
    TApiRowValuesEx values;
    values[0] = u"v1"_s;
    manager->SetRelInfoPageData(1, 5, u"T1"_s, u"T2"_s, values, nullptr);
    EXPECT_EQ(Argument(1, ZUB_SLOT_REL_INFO_DATA), u"T1"_s);
    // a name and its value reach the page, the value first as the entry takes them
    Arm(1, ZUB_SLOT_REL_INFO_TEXTS, 0);
    manager->SetRelInfoPageTexts(1, 5, u"Name"_s, u"Wert"_s);
    EXPECT_EQ(Calls(1, ZUB_SLOT_REL_INFO_TEXTS), 1);
    EXPECT_EQ(Argument(1, ZUB_SLOT_REL_INFO_TEXTS), u"Name=Wert"_s);
    int a = 0, b = 0;
    // A has no size entry, so the call reports false; only B delivers a size, 300 by 200.
    EXPECT_FALSE(manager->GetRelInfoPageSize(0, 5, a, b));
    Arm(1, ZUB_SLOT_REL_INFO_SIZE, 0);
    EXPECT_TRUE(manager->GetRelInfoPageSize(1, 5, a, b));
    EXPECT_EQ(a, 300);
    EXPECT_EQ(b, 200);
}

// ---------------------------------------------------------------------------
// Document links and chapter documents

TEST_F(UiPlugins, DocLinkHints_JoinedAndTheDatabaseSkipped)
{
    const QStringList keys { u"M1"_s, u"01"_s };
    bool askDatabase = true;
    QString hint;
    // No plug-in has the entry, so there is no hint and the database is still to be asked.
    EXPECT_FALSE(manager->GetPluginDocLinkHint(keys, false, askDatabase, hint));
    EXPECT_TRUE(askDatabase);

    Arm(0, ZUB_SLOT_DOC_LINK_HINT, 1);
    SetTexts(0, ZUB_SLOT_DOC_LINK_HINT, u"Hinweis A"_s);
    // B answers 2 where A and C answer 1, and its text must stay out of the joined hint.
    Arm(1, ZUB_SLOT_DOC_LINK_HINT, 2);
    SetTexts(1, ZUB_SLOT_DOC_LINK_HINT, u"not shown"_s);
    Arm(2, ZUB_SLOT_DOC_LINK_HINT, 1);
    SetTexts(2, ZUB_SLOT_DOC_LINK_HINT, u"Hinweis C"_s);
    EXPECT_TRUE(manager->GetPluginDocLinkHint(keys, false, askDatabase, hint));
    // The hints follow the load order with CR LF between them, and there is no empty line where B
    // was left out.
    EXPECT_EQ(hint, u"Hinweis A\r\nHinweis C"_s);
    EXPECT_FALSE(askDatabase);
    EXPECT_EQ(Argument(2, ZUB_SLOT_DOC_LINK_HINT), u"M1"_s);

    Arm(0, ZUB_SLOT_DOC_LINKS, 1);
    Arm(0, ZUB_SLOT_RELEASE_RECORD_LIST, 0);
    SetTexts(0, ZUB_SLOT_DOC_LINKS, u"D_NR"_s, u"4711"_s);
    Arm(1, ZUB_SLOT_DOC_LINKS, 0);
    TZubRecords links;
    // Set again because the hint call turned it off. A's answer 1 and B's 0 leave it on this time.
    askDatabase = true;
    manager->GetPluginDocLinks(links, keys, false, askDatabase);
    ASSERT_EQ(links.Count(), 1);
    EXPECT_EQ(links.GetRecord(0)->Value(u"D_NR"_s), u"4711"_s);
    EXPECT_TRUE(askDatabase);
    // The links have been copied out by now, so A's list can go back to it, once.
    EXPECT_EQ(Releases(0, ZUB_SLOT_RELEASE_RECORD_LIST), 1);
    EXPECT_EQ(Live(0), 0);
}

TEST_F(UiPlugins, DocumentPassword_OneBufferForAll)
{
    QString result;
    EXPECT_FALSE(
        manager->GetDocumentPassword(u"K1"_s, u"K2"_s, result, u"pw"_s, u"/d/a.pdf"_s, u"K3"_s));
    // Even without an answer the result holds the password that was passed in, so callers can use
    // it either way.
    EXPECT_EQ(result, u"pw"_s);

    // Each plug-in adds its digit to the shared buffer. A is the only one to answer true, so the
    // buffer is copied as "pw1"; B and C extend it to "pw123", but answer false, and nothing more
    // is taken over.
    Arm(0, ZUB_SLOT_DOCUMENT_PASSWORD, -1);
    SetTexts(0, ZUB_SLOT_DOCUMENT_PASSWORD, u"1"_s);
    Arm(1, ZUB_SLOT_DOCUMENT_PASSWORD, 0);
    SetTexts(1, ZUB_SLOT_DOCUMENT_PASSWORD, u"2"_s);
    Arm(2, ZUB_SLOT_DOCUMENT_PASSWORD, 0);
    SetTexts(2, ZUB_SLOT_DOCUMENT_PASSWORD, u"3"_s);
    EXPECT_TRUE(
        manager->GetDocumentPassword(u"K1"_s, u"K2"_s, result, u"pw"_s, u"/d/a.pdf"_s, u"K3"_s));
    EXPECT_EQ(result, u"pw1"_s) << "taken only after a true answer";
    // Now the last one agrees as well, and its yes takes over the whole buffer, including the "2"
    // of B, which still answers false.
    Arm(2, ZUB_SLOT_DOCUMENT_PASSWORD, -1);
    EXPECT_TRUE(
        manager->GetDocumentPassword(u"K1"_s, u"K2"_s, result, u"pw"_s, u"/d/a.pdf"_s, u"K3"_s));
    EXPECT_EQ(result, u"pw123"_s) << "each sees what the one before left";

    // With no plug-in to ask, the last argument comes back as the answer, true as true and false
    // as false.
    EXPECT_TRUE(manager->AllowChapterPrint(u"K1"_s, u"K2"_s, u"K3"_s, true));
    EXPECT_FALSE(manager->AllowChapterPrint(u"K1"_s, u"K2"_s, u"K3"_s, false));
    // One plug-in that says no is enough to forbid printing the document.
    Arm(0, ZUB_SLOT_ALLOW_DOCUMENT_PRINT, 0);
    EXPECT_FALSE(manager->AllowDocumentPrint());
}
