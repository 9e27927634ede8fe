// The host's callbacks in every plug-in's entry table. Each one that names an
// event does nothing and answers false without a manager or without that
// event. None lets an exception reach the plug-in: it is logged and the
// callback answers its neutral value.

#include "plugins/zub_plugin_manager.h"

#include "plugins/plugins_logging.h"
#include "plugins/zub_plugin_buffers.h"
#include "plugins/zub_plugin_hook_helpers.h"

#include "model/zub_navigation_path.h"
#include "model/zub_record.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_language_packs.h"
#include "ui/zub_translate.h"

namespace
{

template <class R, class Body> R GuardedLogged(const char *name, R neutral, Body body) noexcept
{
    try {
        return body();
    } catch (const std::exception &e) {
        qCWarning(lcPlugins) << "host callback" << name << "failed:" << GetExceptionMessage(e);
    } catch (...) {
        qCWarning(lcPlugins) << "host callback" << name << "failed";
    }
    return neutral;
}

template <class Body> void GuardedVoid(const char *name, Body body) noexcept
{
    GuardedLogged(name, 0, [&] {
        body();
        return 0;
    });
}

// Copies the answer; needed receives the capacity it takes.
bool Answer(const QString &text, char16_t *buffer, int32_t size, int32_t *needed)
{
    qsizetype need = 0;
    const bool fits = CopyTextToBuffer(text, buffer, size, &need);
    if (needed)
        *needed = int32_t(std::min<qsizetype>(need, INT32_MAX));
    return fits;
}

// The manager when it has the event.
template <class Event> TAPIPluginManager *ManagerWith(Event TAPIPluginManager::*event)
{
    TAPIPluginManager *manager = GetGlobalApiPluginManager();
    return manager && manager->*event ? manager : nullptr;
}

ZubBool GetAppParamCallback(const char16_t *name, char16_t *buffer, int32_t size, int32_t *needed)
{
    ClearTextBuffer(buffer, size);
    if (needed)
        *needed = 0;
    return GuardedLogged("get application parameter", ZUB_FALSE, [&] {
        TAPIPluginManager *manager = ManagerWith(&TAPIPluginManager::OnGetAppParam);
        if (!manager)
            return ZUB_FALSE;
        QString value;
        const bool result = manager->OnGetAppParam(WideTextOf(name), value);
        const bool fits = Answer(value, buffer, size, needed);
        return ToZubBool(fits && result);
    });
}

void ShowRelInfoCallback(const TApiRowRecordEx *record)
{
    GuardedVoid("show related information", [&] {
        TAPIPluginManager *manager = ManagerWith(&TAPIPluginManager::OnShowRelInfoEvent);
        if (!manager || !record)
            return;
        auto text = [record](const char16_t *const &field) {
            return ApiRecordHasField(record, &field) ? WideTextOf(field) : QString();
        };
        // the texts in the order of the data: the first nine text fields,
        // the two that follow the path lists, the last eleven text fields
        QStringList texts;
        texts << text(record->Text1) << text(record->Text2);
        for (int i = 0; i < 7; ++i)
            texts << text(record->Value[i]); // Value3 ... Value9
        texts << text(record->Value1) << text(record->Value2);
        for (int i = 7; i < 18; ++i)
            texts << text(record->Value[i]); // Value10 ... Value20
        TRelInfoData data;
        data.Section = texts.at(0);
        for (int position = 1; position < texts.size(); ++position)
            data.SetKey(position, texts.at(position));
        auto list = [record](const char16_t *const &field) {
            return ApiRecordHasField(record, &field) ? field : nullptr;
        };
        ApiPathToNavigationPath(list(record->PathModules), list(record->PathVersions),
            list(record->PathRows), data.Path);
        manager->OnShowRelInfoEvent(manager, data);
    });
}

int32_t TextNumberCallback(const char16_t *, const char16_t *germanText)
{
    return GuardedLogged("text number", int32_t(-1),
        [&] { return int32_t(GetTextNumber(QString(), WideTextOf(germanText))); });
}

ZubBool TextByNumberCallback(
    const char16_t *language, int32_t number, char16_t *buffer, int32_t size, int32_t *needed)
{
    ClearTextBuffer(buffer, size);
    if (needed)
        *needed = 0;
    return GuardedLogged("text by number", ZUB_FALSE, [&] {
        QString text;
        const QString code = WideTextOf(language);
        GetTextByNumber(code, number, text);
        // the language packs answer a mark for a missing text: none here
        if (text.isEmpty()
            || IsMissingTextMark(text, (code.isEmpty() ? GetLanguage() : code).toUpper()))
            return ZUB_FALSE;
        return ToZubBool(Answer(text, buffer, size, needed));
    });
}

void FilterChangedCallback()
{
    GuardedVoid("filter changed", [] {
        if (TAPIPluginManager *manager = ManagerWith(&TAPIPluginManager::OnChangeFilter))
            manager->OnChangeFilter(manager);
    });
}

ZubBool MainSelectionCallback(const TApiPanelRecord *choice)
{
    GuardedVoid("main selection", [&] {
        TAPIPluginManager *manager = ManagerWith(&TAPIPluginManager::OnHauptAuswahlSelect);
        if (!manager || !choice)
            return;
        auto text = [choice](const char16_t *const &field) {
            return ApiRecordHasField(choice, &field) ? WideTextOf(field) : QString();
        };
        TStartDlgInfo info;
        if (ApiRecordHasField(choice, &choice->Window))
            info.Window = choice->Window;
        info.Text1 = text(choice->Text1);
        info.Text2 = text(choice->Text2);
        info.Text3 = text(choice->Text3);
        info.Text4 = text(choice->Text4);
        manager->OnHauptAuswahlSelect(manager, info);
    });
    return ZUB_FALSE;
}

void BusyIndicatorCallback(ZubBool enable)
{
    GuardedVoid("busy indicator", [&] {
        if (TAPIPluginManager *manager = ManagerWith(&TAPIPluginManager::OnEnableKittLight))
            manager->OnEnableKittLight(manager, enable != 0);
    });
}

void ProgressCallback(int32_t position, int32_t maxValue)
{
    GuardedVoid("progress", [&] {
        if (TAPIPluginManager *manager = ManagerWith(&TAPIPluginManager::OnProgressStatusBar))
            manager->OnProgressStatusBar(manager, position, maxValue);
    });
}

ZubBool ExecuteForPageCallback(int32_t index, int32_t subIndex, const char16_t *action,
    const char16_t *param1, const char16_t *param2, const char16_t *param3, const char16_t *param4,
    const char16_t *param5)
{
    return GuardedLogged("execute for page", ZUB_FALSE, [&] {
        TAPIPluginManager *manager = ManagerWith(&TAPIPluginManager::OnExecuteForPage);
        if (!manager)
            return ZUB_FALSE;
        const QStringList params = { WideTextOf(param1), WideTextOf(param2), WideTextOf(param3),
            WideTextOf(param4), WideTextOf(param5) };
        return ToZubBool(
            manager->OnExecuteForPage(manager, index, subIndex, WideTextOf(action), params));
    });
}

ZubBool OrderCommandCallback(int32_t code, const char16_t *text)
{
    return GuardedLogged("order command", ZUB_FALSE, [&] {
        TAPIPluginManager *manager = ManagerWith(&TAPIPluginManager::OnOrderCommand);
        if (!manager)
            return ZUB_FALSE;
        return ToZubBool(manager->OnOrderCommand(manager, code, WideTextOf(text)));
    });
}

ZubBool AddToBasket(const char16_t *const *records, ZubBool withHistory, ZubBool showQuantityDialog,
    const TNavigationPath *path)
{
    TAPIPluginManager *manager = ManagerWith(&TAPIPluginManager::OnAddBasket);
    if (!manager || !records)
        return ZUB_FALSE;
    TZubRecords list;
    ListToRecords(records, list);
    return ToZubBool(manager->OnAddBasket(
        manager, list, withHistory != 0, showQuantityDialog != 0, path, boPlugin));
}

ZubBool AddToBasketCallback(
    const char16_t *const *records, ZubBool withHistory, ZubBool showQuantityDialog)
{
    return GuardedLogged("add to basket", ZUB_FALSE,
        [&] { return AddToBasket(records, withHistory, showQuantityDialog, nullptr); });
}

ZubBool AddToBasketWithPathCallback(const char16_t *const *records, ZubBool withHistory,
    ZubBool showQuantityDialog, const char16_t *modules, const char16_t *versions)
{
    return GuardedLogged("add to basket with path", ZUB_FALSE, [&] {
        if (!records)
            return ZUB_FALSE;
        TNavigationPath path;
        path.FromNullBasedStrings(modules, versions, nullptr);
        return AddToBasket(records, withHistory, showQuantityDialog, &path);
    });
}

// Type checks: each callback has the type the SDK gives its slot.
constexpr TZubGetAppParamCallback CheckGetAppParam = &GetAppParamCallback;
constexpr TZubShowRelInfoCallback CheckShowRelInfo = &ShowRelInfoCallback;
constexpr TZubTextNumberCallback CheckTextNumber = &TextNumberCallback;
constexpr TZubTextByNumberCallback CheckTextByNumber = &TextByNumberCallback;
constexpr TZubFilterChangedCallback CheckFilterChanged = &FilterChangedCallback;
constexpr TZubMainSelectionCallback CheckMainSelection = &MainSelectionCallback;
constexpr TZubBusyIndicatorCallback CheckBusyIndicator = &BusyIndicatorCallback;
constexpr TZubProgressCallback CheckProgress = &ProgressCallback;
constexpr TZubExecuteForPageCallback CheckExecuteForPage = &ExecuteForPageCallback;
constexpr TZubOrderCommandCallback CheckOrderCommand = &OrderCommandCallback;
constexpr TZubAddToBasketCallback CheckAddToBasket = &AddToBasketCallback;
constexpr TZubAddToBasketWithPathCallback CheckAddToBasketWithPath = &AddToBasketWithPathCallback;

template <class Fn> void PutPluginEntry(TPlugin &plugin, int slot, Fn fn)
{
    plugin.SetEntry(slot, reinterpret_cast<void (*)()>(fn));
}

} // namespace

void WriteHostCallbacks(TPlugin &plugin)
{
    PutPluginEntry(plugin, ZUB_SLOT_GET_APP_PARAM, CheckGetAppParam);
    PutPluginEntry(plugin, ZUB_SLOT_SHOW_REL_INFO, CheckShowRelInfo);
    PutPluginEntry(plugin, ZUB_SLOT_TEXT_NUMBER, CheckTextNumber);
    PutPluginEntry(plugin, ZUB_SLOT_TEXT_BY_NUMBER, CheckTextByNumber);
    PutPluginEntry(plugin, ZUB_SLOT_FILTER_CHANGED, CheckFilterChanged);
    PutPluginEntry(plugin, ZUB_SLOT_MAIN_SELECTION, CheckMainSelection);
    PutPluginEntry(plugin, ZUB_SLOT_BUSY_INDICATOR, CheckBusyIndicator);
    PutPluginEntry(plugin, ZUB_SLOT_PROGRESS, CheckProgress);
    PutPluginEntry(plugin, ZUB_SLOT_EXECUTE_FOR_PAGE, CheckExecuteForPage);
    PutPluginEntry(plugin, ZUB_SLOT_ORDER_COMMAND, CheckOrderCommand);
    PutPluginEntry(plugin, ZUB_SLOT_ADD_TO_BASKET, CheckAddToBasket);
    PutPluginEntry(plugin, ZUB_SLOT_ADD_TO_BASKET_WITH_PATH, CheckAddToBasketWithPath);
}
