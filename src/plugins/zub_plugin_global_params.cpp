#include "plugins/zub_plugin_global_params.h"

#include "plugins/plugins_logging.h"
#include "plugins/zub_plugin_buffers.h"
#include "plugins/zub_plugin_manager.h"

#include "config/zub_api_global_params.h"
#include "foundation/containers/zub_null_based_string.h"
#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"

#include <cstring>

// ---------------------------------------------------------------------------
// The store

bool TApiGlobalParams::Get(const QString &name, QStringList &list) const
{
    list.clear();
    const auto found = m_params.constFind(name);
    if (found == m_params.constEnd())
        return false;
    list = *found;
    return true;
}

QString TApiGlobalParams::GetText(const QString &name) const
{
    const auto found = m_params.constFind(name);
    return found == m_params.constEnd() || found->isEmpty() ? QString() : found->constFirst();
}

void TApiGlobalParams::Set(const QString &name, const QStringList &list)
{
    m_params.insert(name, list);
}

namespace
{

TApiGlobalParams &Store()
{
    static TApiGlobalParams store;
    return store;
}

} // namespace

void InstallApiGlobalParams()
{
    SetApiGlobalParamReader(
        [](const QString &name, QStringList &values) { return Store().Get(name, values); });
}

TApiGlobalParams &ApiGlobalParams()
{
    return Store();
}

QString GetApiGlobalParamText(const QString &name)
{
    return ApiGlobalParams().GetText(name);
}

void SetApiGlobalParamCallback(const char16_t *name, const char16_t *list) noexcept
{
    try {
        QStringList items;
        NullBasedStringToList(list, items);
        ApiGlobalParams().Set(WideTextOf(name), items);
    } catch (const std::exception &e) {
        qCWarning(lcPlugins) << "global parameter of a plug-in not stored:"
                             << GetExceptionMessage(e);
    } catch (...) {
        qCWarning(lcPlugins) << "global parameter of a plug-in not stored";
    }
}

ZubBool GetApiGlobalParamCallback(
    const char16_t *name, void *destination, int32_t length, int32_t *needed) noexcept
{
    try {
        QStringList items;
        if (!ApiGlobalParams().Get(WideTextOf(name), items))
            return ZUB_FALSE;
        const TNullBasedString list = ListToNullBasedString(items);
        // the list's own length: its items, then the closing zero
        const char16_t *end = list.get();
        while (*end != 0) {
            while (*end != 0)
                ++end;
            ++end;
        }
        // an empty list is two zeros
        const qsizetype chars = items.isEmpty() ? 2 : qsizetype(end - list.get() + 1);
        const qsizetype bytes = chars * qsizetype(sizeof(char16_t));
        if (needed)
            *needed = int32_t(std::min<qsizetype>(bytes, INT32_MAX));
        if (!destination || length < bytes)
            return ZUB_FALSE;
        std::memcpy(destination, list.get(), size_t(bytes));
        return ZUB_TRUE;
    } catch (const std::exception &e) {
        qCWarning(lcPlugins) << "global parameter for a plug-in:" << GetExceptionMessage(e);
    } catch (...) {
        qCWarning(lcPlugins) << "global parameter for a plug-in failed";
    }
    return ZUB_FALSE;
}

// ---------------------------------------------------------------------------
// Named hooks

bool CallPluginRecordHook(IZubPluginDataHooks *manager, const QString &hookName, TZubRecord *record)
{
    return manager && record && manager->CallRecordHook(hookName, record);
}

bool CallPluginListHook(IZubPluginDataHooks *manager, const QString &hookName, QStringList *list)
{
    return manager && list && manager->CallListHook(hookName, *list);
}

bool ApiParamAddMustFieldsForPriceImport(IZubPluginDataHooks *manager, QByteArrayList *fields)
{
    if (!manager || !fields)
        return false;
    QStringList wide;
    for (const QByteArray &field : *fields)
        wide.append(Cp1252ToWide(field));
    const bool answer = CallPluginListHook(manager, HookAddMustFieldsForPriceImport, &wide);
    fields->clear();
    for (const QString &field : std::as_const(wide))
        fields->append(WideToCp1252(field));
    return answer;
}

bool ApiValidateRecForPriceImport(IZubPluginDataHooks *manager, TZubRecord *record)
{
    return CallPluginRecordHook(manager, HookValidateRecForPriceImport, record);
}

bool ApiTransferFixedRecForSimpleBasket(IZubPluginDataHooks *manager, TZubRecord *record)
{
    return CallPluginRecordHook(manager, HookTransferFixedRecForSimpleBasket, record);
}

bool ApiTransferEntryRecForSimpleBasket(IZubPluginDataHooks *manager, TZubRecord *record)
{
    return CallPluginRecordHook(manager, HookTransferEntryRecForSimpleBasket, record);
}

bool ApiBeginSimpleBasketTransfer(IZubPluginDataHooks *manager)
{
    return manager && manager->BeginSimpleBasketTransfer();
}

bool ApiSimpleBasketRecordsTransferred(IZubPluginDataHooks *manager)
{
    return manager && manager->SimpleBasketRecordsTransferred();
}

bool ApiEndSimpleBasketTransfer(IZubPluginDataHooks *manager)
{
    return manager && manager->EndSimpleBasketTransfer();
}

QString GetFirstPluginText(TAPIPluginManager *manager, const QString &text)
{
    if (!manager)
        return QString();
    for (int index = 0; index < manager->PluginCount(); ++index) {
        const QString answer = manager->GetPluginTextUtf8(text, index);
        if (!answer.isEmpty())
            return answer;
    }
    return QString();
}

void FindDocumentFile(IZubDocumentFiles *database, IZubPluginDataHooks *manager,
    const QString &language, const QString &number, const QString &version, QString &fileName)
{
    QString found;
    if (manager && manager->LookupText(language, number, version, found)) {
        fileName = found;
        return;
    }
    fileName.clear();
    if (database)
        database->GetDocumentFile(language, number, version, fileName);
}
