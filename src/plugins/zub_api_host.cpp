#include "plugins/zub_api_host.h"

#include "plugins/plugins_logging.h"
#include "plugins/zub_plugin_buffers.h"
#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_records.h"

#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include <QFile>

#include <cstring>

namespace
{

TExportFunktionRecordW &TheHostFunctionRecord()
{
    static TExportFunktionRecordW record;
    return record;
}

} // namespace

int32_t TranslateCallback(const char16_t *text, char16_t *buffer, int32_t size) noexcept
{
    if (buffer && size > 0)
        buffer[0] = 0;
    try {
        const QString translation = TranslateW(WideTextOf(text));
        CopyTextToBuffer(translation, buffer, size);
        return int32_t(std::min<qsizetype>(translation.size(), INT32_MAX));
    } catch (const std::exception &e) {
        qCWarning(lcPlugins) << "translation for a plug-in failed:" << GetExceptionMessage(e);
    } catch (...) {
        qCWarning(lcPlugins) << "translation for a plug-in failed";
    }
    return 0;
}

void AddMenueCallback(
    const char *mainMenu, const char *subMenu, const char *hint, TZubMenuProc command) noexcept
{
    try {
        if (TAPIPluginManager *manager = GetGlobalApiPluginManager()) {
            auto text = [](const char *bytes) { return QString::fromUtf8(bytes ? bytes : ""); };
            manager->DoNewMenuItem(text(mainMenu), text(subMenu), text(hint), command);
        }
    } catch (const std::exception &e) {
        qCWarning(lcPlugins) << "menu command of a plug-in failed:" << GetExceptionMessage(e);
    } catch (...) {
        qCWarning(lcPlugins) << "menu command of a plug-in failed";
    }
}

void RegisterApiCallbacks()
{
    constexpr TZubGetConfigCallback getConfig = &GetConfigCallback;
    constexpr TZubTranslateCallback translate = &TranslateCallback;
    constexpr TZubAddMenuCallback addMenu = &AddMenueCallback;
    SetCallbackGetConfig(getConfig);
    SetCallbackTranslateW(translate);
    SetCallbackAddMenue(addMenu);

    TExportFunktionRecordW &record = TheHostFunctionRecord();
    std::memset(&record, 0, sizeof record);
    record.Entry[0] = ZUB_API_RECORD_SIZE;
    FillHostFunctionRecord(record);
    SetExportFunktionRecordW(&record, int32_t(sizeof record));
}

void StartPluginApi(const QString &folder, quintptr instance, ZubWindowHandle appWindow, int mode)
{
    const QByteArray folderBytes = QFile::encodeName(folder);
    StartupApi(folderBytes.constData(), reinterpret_cast<void *>(instance), appWindow, mode);
    RegisterApiCallbacks();
}

void ShutdownPluginApi()
{
    ShutdownApi();
    std::memset(&TheHostFunctionRecord(), 0, sizeof(TExportFunktionRecordW));
}

const TExportFunktionRecordW &HostFunctionRecord()
{
    return TheHostFunctionRecord();
}
