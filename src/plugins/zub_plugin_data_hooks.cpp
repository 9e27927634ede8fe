// The plug-ins' data hooks (records and lists at named points, the simple
// basket, text lookups), search texts, tables delivered line by line, import
// checks and the update hooks.

#include "plugins/zub_plugin_manager.h"

#include "plugins/plugins_logging.h"
#include "plugins/zub_plugin_buffers.h"
#include "plugins/zub_plugin_hook_helpers.h"

#include "model/zub_record.h"
#include "foundation/containers/zub_null_based_string.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_list.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

constexpr int HookNameCopyLength = 400;
constexpr int ListItemsReserve = 1000;
constexpr int ListResultReserve = 100000;

// The lines of a text joined by CR LF; a trailing separator ends no line.
QStringList SplitCrLfLines(const QString &text)
{
    if (text.isEmpty())
        return QStringList();
    QStringList lines = text.split(CrLf);
    if (lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// Gives memory the plug-in returned back to its release slot.
void ReleaseToPlugin(const TPlugin &plugin, void *data)
{
    if (auto release = plugin.Entry<TZubReleaseProc>(ZUB_SLOT_RELEASE_TEXT))
        release(data);
    else if (data)
        qCWarning(lcPlugins) << "plug-in" << plugin.FileName()
                             << "returned memory but has no release entry";
}

// The items of a NullBasedString a plug-in returned; a broken one gives none.
QStringList PluginList(const char16_t *list)
{
    QStringList items;
    try {
        NullBasedStringToList(list, items);
    } catch (const std::exception &e) {
        qCWarning(lcPlugins) << "plug-in list unreadable:" << GetExceptionMessage(e);
        items.clear();
    }
    return items;
}

} // namespace

// ---------------------------------------------------------------------------
// Record and list hooks

bool TAPIPluginManager::CallRecordHook(const QString &hookName, TZubRecord *record)
{
    if (!record)
        return false;
    for (TPlugin *plugin : Snapshot()) {
        auto fn = plugin->Entry<TZubRecordHookProc>(ZUB_SLOT_RECORD_HOOK);
        if (!fn)
            continue;
        const TNullBasedString buffer(RecordToBuffer(*record));
        char16_t *changed = nullptr;
        const bool answer = fn(WideArg(hookName), buffer.get(), &changed) != 0;
        if (changed) {
            try {
                TZubRecord changes;
                BufferToRecord(changed, changes);
                for (int i = 0; i < changes.FieldCount(); ++i) {
                    const TZubField *field = changes.GetField(i);
                    record->SetValue(field->Name(), field->Value());
                }
            } catch (const std::exception &e) {
                qCWarning(lcPlugins)
                    << "record hook" << hookName << "changes unreadable:" << GetExceptionMessage(e);
            }
            ReleaseToPlugin(*plugin, changed);
        }
        if (answer)
            return true;
    }
    return false;
}

bool TAPIPluginManager::CallListHook(const QString &hookName, QStringList &list)
{
    const QString name = hookName.left(HookNameCopyLength - 1);
    for (TPlugin *plugin : Snapshot()) {
        auto fn = plugin->Entry<TZubListHookProc>(ZUB_SLOT_LIST_HOOK);
        if (!fn)
            continue;
        const QString joined = JoinLines(list);
        TPluginPresetBuffer items(joined, joined.size() + ListItemsReserve);
        TPluginPresetBuffer result(joined, joined.size() + ListResultReserve);
        char16_t *resultAddress = result.Data();
        const bool answer
            = fn(WideArg(name), items.Data(), items.Capacity(), &resultAddress, result.Capacity())
            != 0;
        // only the host's buffer is read, wherever the variable points now
        list = SplitCrLfLines(result.Text());
        if (answer)
            return true;
    }
    return false;
}

bool TAPIPluginManager::BeginSimpleBasketTransfer()
{
    return Any<TZubSimpleBasketProc>(ZUB_SLOT_BEGIN_SIMPLE_BASKET);
}

bool TAPIPluginManager::SimpleBasketRecordsTransferred()
{
    return Any<TZubSimpleBasketProc>(ZUB_SLOT_SIMPLE_BASKET_TRANSFERRED);
}

bool TAPIPluginManager::EndSimpleBasketTransfer()
{
    return Any<TZubSimpleBasketProc>(ZUB_SLOT_END_SIMPLE_BASKET);
}

bool TAPIPluginManager::LookupText(
    const QString &key, const QString &key2, const QString &key3, QString &text)
{
    bool answer = false;
    ForEachEntry<TZubLookupTextProc>(ZUB_SLOT_LOOKUP_TEXT, [&](TZubLookupTextProc fn) {
        TPluginTextBuffer buffer(PluginTextCapacity);
        answer
            = fn(WideArg(key), WideArg(key2), WideArg(key3), buffer.Data(), buffer.Capacity()) != 0;
        if (answer)
            text = buffer.Text();
        return !answer;
    });
    return answer;
}

// ---------------------------------------------------------------------------
// Search and import

bool TAPIPluginManager::ChangeSearchTexts(
    const QString &text1, const QString &text2, bool &flag, QString &value1, QString &value2)
{
    bool answer = false;
    ForEachEntry<TZubChangeSearchTextsProc>(
        ZUB_SLOT_CHANGE_SEARCH_TEXTS, [&](TZubChangeSearchTextsProc fn) {
            // one capacity for both, room for the longer value at least
            const qsizetype capacity = std::max<qsizetype>(
                PluginTextCapacity, std::max(value1.size(), value2.size()) + 1);
            TPluginPresetBuffer buffer2(value2, capacity);
            TPluginPresetBuffer buffer1(value1, capacity);
            ZubBool changedFlag = flag ? ZUB_TRUE : ZUB_FALSE;
            const int32_t size = buffer1.Capacity();
            answer = fn(WideArg(text1), WideArg(text2), buffer2.Data(), buffer1.Data(),
                         &changedFlag, size)
                != 0;
            if (answer) {
                value2 = buffer2.Text();
                value1 = buffer1.Text();
                flag = changedFlag != 0;
            }
            return true;
        });
    return answer;
}

int TAPIPluginManager::FindTablePlugin(const QString &tableName)
{
    for (int index = 0; index < PluginCount(); ++index) {
        if (Single<TZubFindTableProc>(index, ZUB_SLOT_FIND_TABLE, false, WideArg(tableName)))
            return index;
    }
    return -1;
}

int TAPIPluginManager::OpenPluginTable(int pluginIndex, const QString &tableName)
{
    return Single<TZubOpenTableProc>(pluginIndex, ZUB_SLOT_OPEN_TABLE, -1, WideArg(tableName));
}

bool TAPIPluginManager::PluginTableAtEnd(int pluginIndex, int handle)
{
    return Single<TZubTableAtEndProc>(pluginIndex, ZUB_SLOT_TABLE_AT_END, true, int32_t(handle));
}

bool TAPIPluginManager::ReadPluginTableLine(int pluginIndex, int handle, QString &line)
{
    line.clear();
    TPlugin *plugin = GetPlugin(pluginIndex);
    auto fn = plugin ? plugin->Entry<TZubReadTableLineProc>(ZUB_SLOT_READ_TABLE_LINE) : nullptr;
    if (!fn)
        return false;
    TPluginTextBuffer buffer(PluginTextCapacity);
    if (fn(int32_t(handle), buffer.Data(), buffer.Capacity()) == 0)
        return false;
    line = buffer.Text();
    return true;
}

bool TAPIPluginManager::ClosePluginTable(int pluginIndex, int handle)
{
    return Single<TZubCloseTableProc>(pluginIndex, ZUB_SLOT_CLOSE_TABLE, false, int32_t(handle));
}

bool TAPIPluginManager::CheckImportRow(const QString &text1, const QString &text2,
    const QString &text3, QStringList *lines, const QString &text4)
{
    bool answer = true;
    ForEachEntry<TZubCheckImportRowProc>(ZUB_SLOT_CHECK_IMPORT_ROW, [&](TZubCheckImportRowProc fn) {
        TPluginTextBuffer buffer(PluginTextCapacity);
        answer = fn(WideArg(text1), WideArg(text2), WideArg(text4), WideArg(text3), buffer.Data(),
                     buffer.Capacity())
            != 0;
        if (lines)
            *lines = SplitCrLfLines(buffer.Text());
        return true;
    });
    return answer;
}

bool ReadPluginTable(TAPIPluginManager *manager, const QString &tableName, QStringList &lines)
{
    if (!manager)
        return true;
    const int index = manager->FindTablePlugin(tableName);
    if (index < 0)
        return true;
    const int handle = manager->OpenPluginTable(index, tableName);
    if (handle == -1)
        return false;
    QString line;
    while (!manager->PluginTableAtEnd(index, handle)) {
        // a plug-in that cannot deliver a line before its end would
        // otherwise be asked for ever
        if (!manager->ReadPluginTableLine(index, handle, line))
            break;
        lines.append(line);
    }
    manager->ClosePluginTable(index, handle);
    return true;
}

// ---------------------------------------------------------------------------
// Updates

int TAPIPluginManager::AskPluginValue(int pluginIndex, int code, const QString &text)
{
    return Single<TZubAskValueProc>(
        pluginIndex, ZUB_SLOT_ASK_VALUE, -1, int32_t(code), WideArg(text));
}

int TAPIPluginManager::AskPluginsValue(int code, const QString &text)
{
    if (code == -1)
        return 1;
    int answer = 1;
    ForEachEntry<TZubAskValueProc>(ZUB_SLOT_ASK_VALUE, [&](TZubAskValueProc fn) {
        const int value = fn(int32_t(code), WideArg(text));
        if (value != -1)
            answer = value;
        return true;
    });
    return answer;
}

namespace
{

enum class TUpdateLines { Replace, Append };

// One update step through the plug-ins in load order while they answer
// true. After a refusal, with releaseSkipped, later plug-ins' release slots
// are given null.
bool RunUpdateStep(const std::vector<TPlugin *> &plugins, int slot, const QString &path,
    QStringList *lines, TUpdateLines mode, bool releaseSkipped)
{
    bool answer = true;
    for (TPlugin *plugin : plugins) {
        auto fn = plugin->Entry<TZubUpdateStepProc>(slot);
        if (!fn)
            continue;
        if (!answer) {
            if (!releaseSkipped)
                break;
            ReleaseToPlugin(*plugin, nullptr);
            continue;
        }
        char16_t *messages = nullptr;
        answer = fn(WideArg(path), &messages) != 0;
        if (messages) {
            const QStringList items = PluginList(messages);
            if (lines) {
                if (mode == TUpdateLines::Replace)
                    *lines = items;
                else
                    lines->append(items);
            }
        }
        ReleaseToPlugin(*plugin, messages);
    }
    return answer;
}

} // namespace

bool TAPIPluginManager::BeforeUpdateImport(const QString &folder, QStringList *lines)
{
    return RunUpdateStep(
        Snapshot(), ZUB_SLOT_BEFORE_UPDATE_IMPORT, folder, lines, TUpdateLines::Replace, true);
}

bool TAPIPluginManager::AfterUpdateImport(const QString &folder, QStringList *lines)
{
    return RunUpdateStep(
        Snapshot(), ZUB_SLOT_AFTER_UPDATE_IMPORT, folder, lines, TUpdateLines::Replace, true);
}

bool TAPIPluginManager::BeforeUnpackUpdate(const QString &archiveFile, QStringList *lines)
{
    return RunUpdateStep(
        Snapshot(), ZUB_SLOT_BEFORE_UNPACK_UPDATE, archiveFile, lines, TUpdateLines::Append, false);
}

bool TAPIPluginManager::AfterUnpackUpdate(const QString &folder, QStringList *lines)
{
    return RunUpdateStep(
        Snapshot(), ZUB_SLOT_AFTER_UNPACK_UPDATE, folder, lines, TUpdateLines::Append, false);
}

bool TAPIPluginManager::DocumentCopied(const QString &source, const QString &target,
    const QString &password, QStringList *lines, const QString &name)
{
    bool answer = true;
    ForEachEntry<TZubDocumentCopiedProc>(ZUB_SLOT_DOCUMENT_COPIED, [&](TZubDocumentCopiedProc fn) {
        TPluginTextBuffer buffer(PluginTextCapacity);
        answer = fn(WideArg(source), WideArg(target), WideArg(name), WideArg(password),
                     buffer.Data(), buffer.Capacity())
            != 0;
        if (lines)
            *lines = SplitCrLfLines(buffer.Text());
        return true;
    });
    return answer;
}

bool TAPIPluginManager::PluginRunsUpdate()
{
    for (TPlugin *plugin : Snapshot()) {
        if (plugin->HasEntry(ZUB_SLOT_RUNS_UPDATE) || plugin->HasEntry(ZUB_SLOT_RUN_UPDATE))
            return true;
    }
    return false;
}

int TAPIPluginManager::RunPluginUpdate(bool &flag1, bool &flag2)
{
    int result = 0;
    ForEachEntry<TZubRunUpdateProc>(ZUB_SLOT_RUN_UPDATE, [&](TZubRunUpdateProc fn) {
        ZubBool first = flag1 ? ZUB_TRUE : ZUB_FALSE;
        ZubBool second = flag2 ? ZUB_TRUE : ZUB_FALSE;
        result = fn(&first, &second);
        flag1 = first != 0;
        flag2 = second != 0;
        return false;
    });
    return result;
}

bool TAPIPluginManager::UseProxySettingsOfPlugin()
{
    bool answer = false;
    ForEachEntry<TZubUseProxySettingsProc>(
        ZUB_SLOT_USE_PROXY_SETTINGS, [&](TZubUseProxySettingsProc fn) {
            answer = fn() != 0;
            return false;
        });
    return answer;
}
