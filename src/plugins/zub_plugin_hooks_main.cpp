// The plug-ins' part in the program's start, its main window and its closing.

#include "plugins/plugins_logging.h"
#include "plugins/zub_plugin_hook_helpers.h"
#include "plugins/zub_plugin_manager.h"

#include "config/zub_config_nat_intf.h"
#include "model/zub_multi_sprache.h"
#include "model/zub_record.h"
#include "foundation/gui/zub_wide_gui.h"

#include <QCoreApplication>
#include <QFile>

using namespace Qt::StringLiterals;

namespace
{

// The node texts of the main selection's start.
constexpr int MainSelectionTextCapacity = 1000;
// Tool buttons asked of one plug-in at most, per kind.
constexpr int MaxToolButtonsOfAKind = 1000;

} // namespace

// ---------------------------------------------------------------------------
// Start-up and shutdown

bool TAPIPluginManager::HasPluginStartScreen(int pluginIndex) const
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    return plugin && plugin->HasEntry(ZUB_SLOT_START_DIALOGUE);
}

bool TAPIPluginManager::RunPluginStartDialogue(int pluginIndex)
{
    return Single<TZubBoolProc>(pluginIndex, ZUB_SLOT_START_DIALOGUE, false);
}

bool TAPIPluginManager::AskStopStartup(int pluginIndex)
{
    return Single<TZubBoolProc>(pluginIndex, ZUB_SLOT_STOP_STARTUP, false);
}

int TAPIPluginManager::CheckPluginVersions(const QString &programVersion)
{
    int refused = 0;
    for (TPlugin *plugin : Snapshot()) {
        auto fn = plugin->Entry<TZubCheckVersionProc>(ZUB_SLOT_CHECK_VERSION);
        if (fn && fn(WideArg(programVersion)) != 0)
            continue;
        ++refused;
        const QString text = u" Plug-in \"%1\" need newer main program version"_s.arg(
            QFile::decodeName(plugin->FileName()));
        qCWarning(lcPlugins) << text;
        WideMessageBox(parent(), text, QCoreApplication::applicationName(), MB_OK | MB_ICONERROR);
    }
    return refused;
}

bool TAPIPluginManager::ConfirmStartDialogue()
{
    return VetoChain<TZubBoolProc>(ZUB_SLOT_CONFIRM_START_DIALOGUE);
}

void TAPIPluginManager::NotifyAfterOpen()
{
    Broadcast<TZubVoidProc>(ZUB_SLOT_AFTER_OPEN);
}

void TAPIPluginManager::NotifyStartScreenShown()
{
    Broadcast<TZubIntResultProc>(ZUB_SLOT_START_SCREEN_SHOWN);
}

void TAPIPluginManager::AskCloseQuery(bool flag, bool &canClose)
{
    ZubBool canCloseFlag = ToZubBool(canClose);
    ForEachEntry<TZubCloseQueryProc>(ZUB_SLOT_CLOSE_QUERY, [&](TZubCloseQueryProc fn) {
        if (canCloseFlag == 0)
            return false;
        fn(ToZubBool(flag), &canCloseFlag);
        return canCloseFlag != 0;
    });
    canClose = canCloseFlag != 0;
}

void TAPIPluginManager::NotifyClosing()
{
    Broadcast<TZubVoidProc>(ZUB_SLOT_CLOSING);
}

int TAPIPluginManager::SendCommandLine(const QString &commandLine)
{
    int answer = 0;
    ForEachEntry<TZubCommandLineProc>(ZUB_SLOT_COMMAND_LINE, [&](TZubCommandLineProc fn) {
        // each plug-in gets a fresh copy in a buffer of its own
        TPluginTextBuffer buffer(PluginTextCapacity);
        CopyTextToBuffer(QStringView(commandLine).left(PluginTextCapacity - 1), buffer.Data(),
            buffer.Capacity());
        answer |= fn(buffer.Data(), int32_t(buffer.Capacity()));
        return true;
    });
    return answer;
}

// ---------------------------------------------------------------------------
// The main window and its pages

void TAPIPluginManager::SetPluginWindowHandle(const QString &name, ZubWindowHandle handle)
{
    Broadcast<TZubWindowHandleProc>(ZUB_SLOT_WINDOW_HANDLE, WideArg(name), handle);
}

void TAPIPluginManager::NotifyMonitorChanged(int monitorNo)
{
    Broadcast<TZubIntProc>(ZUB_SLOT_MONITOR_CHANGED, int32_t(monitorNo));
}

void TAPIPluginManager::NotifyFilterLoaded()
{
    Broadcast<TZubVoidProc>(ZUB_SLOT_FILTER_LOADED);
}

void TAPIPluginManager::NotifySettingsChanged()
{
    Broadcast<TZubVoidProc>(ZUB_SLOT_SETTINGS_CHANGED);
}

void TAPIPluginManager::NotifyDatabaseStateChanged()
{
    Broadcast<TZubVoidProc>(ZUB_SLOT_DATABASE_STATE);
}

void TAPIPluginManager::NotifyPluginsText(
    int pluginIndex, const QString &text, const QString &text2)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    if (auto fn = plugin ? plugin->Entry<TZubTwoTextsProc>(ZUB_SLOT_PLUGINS_TEXT) : nullptr)
        fn(WideArg(text), WideArg(text2));
}

bool TAPIPluginManager::GetMenuItemState(
    const QString &name, bool &visible, bool &enabled, bool &checked)
{
    ZubBool visibleFlag = ToZubBool(visible);
    ZubBool enabledFlag = ToZubBool(enabled);
    ZubBool checkedFlag = ToZubBool(checked);
    const int called = Broadcast<TZubMenuItemStateProc>(
        ZUB_SLOT_MENU_ITEM_STATE, WideArg(name), &visibleFlag, &enabledFlag, &checkedFlag);
    visible = visibleFlag != 0;
    enabled = enabledFlag != 0;
    checked = checkedFlag != 0;
    return called > 0;
}

bool TAPIPluginManager::GetStatusText(QString &text)
{
    bool answer = false;
    bool asked = false;
    QString last;
    ForEachEntry<TZubBoolTextProc>(ZUB_SLOT_STATUS_TEXT, [&](TZubBoolTextProc fn) {
        TPluginTextBuffer buffer(PluginTextCapacity);
        answer = fn(buffer.Data(), int32_t(buffer.Capacity())) != 0;
        last = buffer.Text();
        asked = true;
        return !answer;
    });
    if (asked)
        text = last;
    return answer;
}

bool TAPIPluginManager::GetRootNode(int pluginIndex, QString &module, QString &version)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubRootNodeProc>(ZUB_SLOT_ROOT_NODE) : nullptr;
    if (!fn)
        return false;
    TPluginTextBuffer moduleBuffer(PluginTextCapacity);
    TPluginTextBuffer versionBuffer(PluginTextCapacity);
    if (fn(moduleBuffer.Data(), versionBuffer.Data(), int32_t(moduleBuffer.Capacity())) == 0)
        return false;
    module = moduleBuffer.Text();
    version = versionBuffer.Text();
    return true;
}

void TAPIPluginManager::GetPluginStructureRows(TZubRecords &records)
{
    for (TPlugin *plugin : Snapshot()) {
        auto fn = plugin->Entry<TZubRecordListProc>(ZUB_SLOT_STRUCTURE_ROWS);
        if (!fn)
            continue;
        // only the first plug-in with the entry
        records.Clear();
        if (char16_t **list = fn())
            TakePluginRecordList(*plugin, list, records);
        return;
    }
}

void TAPIPluginManager::GetPluginNodeText(const QString &nodeText, TZubMultiSprache &multiText)
{
    multiText.Clear();
    ForEachEntry<TZubNodeTextProc>(ZUB_SLOT_NODE_TEXT, [&](TZubNodeTextProc fn) {
        TPluginTextBuffer languages(PluginTextCapacity);
        TPluginTextBuffer texts(PluginTextCapacity);
        fn(WideArg(nodeText), languages.Data(), texts.Data(), int32_t(languages.Capacity()));
        AddMultiTexts(multiText, languages.Text(), texts.Text());
        return true;
    });
}

bool TAPIPluginManager::GetStructureNodeState(
    const QString &, const QString &, int, const QString &, const QString &, QString &text)
{
    text.clear();
    return true;
}

int TAPIPluginManager::PluginPictureCount(int pluginIndex)
{
    return Single<TZubIntResultProc>(pluginIndex, ZUB_SLOT_PICTURE_COUNT, 0);
}

bool TAPIPluginManager::GetPluginPicture(int pluginIndex, int no, QString &name, QImage &png)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubPictureProc>(ZUB_SLOT_PICTURE) : nullptr;
    if (!fn)
        return false;
    TPluginTextBuffer nameBuffer(PluginTextCapacity);
    int32_t byteCount = 0;
    const void *data
        = fn(int32_t(no), &byteCount, nameBuffer.Data(), int32_t(nameBuffer.Capacity()));
    if (!data)
        return false;
    name = nameBuffer.Text();
    png = TakePluginPng(*plugin, data, byteCount);
    return true;
}

int TAPIPluginManager::GetUpdateDecision()
{
    int decision = -1;
    ForEachEntry<TZubIntResultProc>(ZUB_SLOT_UPDATE_DECISION, [&](TZubIntResultProc fn) {
        const int answer = fn();
        if (answer >= 0)
            decision = answer;
        return answer < 0;
    });
    return decision;
}

bool TAPIPluginManager::GetToolButtonBitmap(
    int pluginIndex, int buttonNo, TPluginToolButton &button)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn
        = plugin ? plugin->Entry<TZubToolButtonBitmapProc>(ZUB_SLOT_TOOL_BUTTON_BITMAP) : nullptr;
    if (!fn)
        return false;
    TPluginTextBuffer caption(PluginTextCapacity);
    TPluginTextBuffer hint(PluginTextCapacity);
    TZubMenuProc command = nullptr;
    const TZubBitmap *bitmap = nullptr;
    int32_t numGlyphs = 1;
    TZubButtonStateProc state = nullptr;
    if (fn(int32_t(buttonNo), caption.Data(), hint.Data(), int32_t(caption.Capacity()), &command,
            &bitmap, &numGlyphs, &state)
        == 0)
        return false;
    button.Caption = caption.Text();
    button.Hint = hint.Text();
    button.Command = command;
    button.Picture = ImageFromPluginBitmap(bitmap);
    button.NumGlyphs = numGlyphs > 0 ? numGlyphs : 1;
    button.State = state;
    return true;
}

bool TAPIPluginManager::GetToolButtonPng(int pluginIndex, int buttonNo, TPluginToolButton &button)
{
    TPlugin *plugin = GetPlugin(pluginIndex);
    // the PNG data must go back to the plug-in
    auto fn = plugin && plugin->HasEntry(ZUB_SLOT_RELEASE_PICTURE)
        ? plugin->Entry<TZubToolButtonPngProc>(ZUB_SLOT_TOOL_BUTTON_PNG)
        : nullptr;
    if (!fn)
        return false;
    TPluginTextBuffer caption(PluginTextCapacity);
    TPluginTextBuffer hint(PluginTextCapacity);
    TZubMenuProc command = nullptr;
    int32_t byteCount = 0;
    TZubButtonStateProc state = nullptr;
    const void *data = fn(int32_t(buttonNo), caption.Data(), hint.Data(),
        int32_t(caption.Capacity()), &command, &byteCount, &state);
    if (!data)
        return false;
    button.Caption = caption.Text();
    button.Hint = hint.Text();
    button.Command = command;
    button.Picture = TakePluginPng(*plugin, data, byteCount);
    button.NumGlyphs = 1;
    button.State = state;
    return true;
}

QList<TPluginToolButtonEntry> CollectPluginToolButtons(TAPIPluginManager *manager)
{
    QList<TPluginToolButtonEntry> buttons;
    if (!manager)
        return buttons;
    for (int index = 0; index < manager->PluginCount(); ++index) {
        for (const bool png : { false, true }) {
            for (int buttonNo = 0;; ++buttonNo) {
                if (buttonNo >= MaxToolButtonsOfAKind) {
                    qCWarning(lcPlugins) << "plug-in" << index << "offers more than"
                                         << MaxToolButtonsOfAKind << "tool buttons";
                    break;
                }
                TPluginToolButtonEntry entry;
                entry.PluginIndex = index;
                entry.ButtonNo = buttonNo;
                const bool found = png
                    ? manager->GetToolButtonPng(index, buttonNo, entry.Button)
                    : manager->GetToolButtonBitmap(index, buttonNo, entry.Button);
                if (!found)
                    break;
                entry.Button.Caption = manager->TranslatePluginText(entry.Button.Caption, index);
                entry.Button.Hint = manager->TranslatePluginText(entry.Button.Hint, index);
                buttons.append(entry);
            }
        }
    }
    return buttons;
}

// ---------------------------------------------------------------------------
// Start dialogue and main selection

bool TAPIPluginManager::HasMainSelectionStart() const
{
    for (const auto &plugin : m_plugins) {
        if (plugin->HasEntry(ZUB_SLOT_MAIN_SELECTION_START))
            return true;
    }
    return false;
}

bool TAPIPluginManager::GetMainSelectionStart(
    const QString &module, const QString &version, bool &flag, QString &node, QString &nodeVersion)
{
    bool answer = false;
    ForEachEntry<TZubMainSelectionStartProc>(
        ZUB_SLOT_MAIN_SELECTION_START, [&](TZubMainSelectionStartProc fn) {
            ZubBool flagValue = ToZubBool(flag);
            TPluginTextBuffer nodeBuffer(MainSelectionTextCapacity);
            TPluginTextBuffer versionBuffer(MainSelectionTextCapacity);
            answer = fn(WideArg(module), WideArg(version), &flagValue, nodeBuffer.Data(),
                         int32_t(nodeBuffer.Capacity()), versionBuffer.Data(),
                         int32_t(versionBuffer.Capacity()))
                != 0;
            if (answer) {
                node = nodeBuffer.Text();
                nodeVersion = versionBuffer.Text();
                flag = flagValue != 0;
            }
            return false; // only the first plug-in with the entry
        });
    return answer;
}

bool TAPIPluginManager::HasPluginMainSelection()
{
    return LastAnswer<TZubBoolProc>(ZUB_SLOT_HAS_MAIN_SELECTION, false);
}

bool TAPIPluginManager::ShowPluginMainSelection(
    ZubWindowHandle panel, const QString &text, const QString &text2)
{
    bool answer = false;
    ForEachEntry<TZubShowMainSelectionProc>(
        ZUB_SLOT_SHOW_MAIN_SELECTION, [&](TZubShowMainSelectionProc fn) {
            TApiPanelRecord record;
            FillApiPanelRecord(record, panel, text, text2);
            answer = fn(&record) != 0;
            FreeApiPanelRecord(record);
            return false; // only the first plug-in with the entry
        });
    return answer;
}

// ---------------------------------------------------------------------------
// The catalogue's root node

void GetCatalogueRootNode(
    TAPIPluginManager *manager, IZubConfigNat &config, QString &module, QString &version)
{
    if (manager) {
        for (int index = 0; index < manager->PluginCount(); ++index) {
            if (manager->GetRootNode(index, module, version))
                return;
        }
    }
    module = config.ReadString(u"DATABASE\\Rootknoten\\KVARI"_s, u"0"_s);
    version = config.ReadString(u"DATABASE\\Rootknoten\\KVER"_s, QString());
}
