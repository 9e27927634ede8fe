/*
 * libzubapi.so: the API library between the viewer and its plug-ins. The
 * viewer starts it, registers its callbacks and its host function record;
 * plug-ins reach the viewer through it. It keeps its own copy of the record,
 * so the viewer's may go after the call. Everything runs on the viewer's
 * user-interface thread.
 */
#include "plugins/sdk/zub_plugin_sdk.h"

#include <string.h>

#define ZUB_API_FOLDER_CAPACITY 4096

static struct {
    int started;
    char folder[ZUB_API_FOLDER_CAPACITY];
    void *instance;
    ZubWindowHandle appWindow;
    int32_t mode;
    TZubGetConfigCallback getConfig;
    TZubTranslateCallback translate;
    TZubAddMenuCallback addMenu;
    int hasRecord;
    TExportFunktionRecordW record;
} api;

static void ClearState(void)
{
    memset(&api, 0, sizeof api);
}

ZUB_EXPORT void StartupApi(
    const char *folder, void *instance, ZubWindowHandle appWindow, int32_t mode)
{
    ClearState();
    if (folder) {
        /* a folder that does not fit is not kept half */
        const size_t length = strlen(folder);
        if (length < sizeof api.folder)
            memcpy(api.folder, folder, length + 1);
    }
    api.instance = instance;
    api.appWindow = appWindow;
    api.mode = mode;
    api.started = 1;
}

ZUB_EXPORT void ShutdownApi(void)
{
    ClearState();
}

ZUB_EXPORT void SetCallbackGetConfig(TZubGetConfigCallback callback)
{
    if (api.started)
        api.getConfig = callback;
}

ZUB_EXPORT void SetCallbackTranslateW(TZubTranslateCallback callback)
{
    if (api.started)
        api.translate = callback;
}

ZUB_EXPORT void SetCallbackAddMenue(TZubAddMenuCallback callback)
{
    if (api.started)
        api.addMenu = callback;
}

ZUB_EXPORT void SetExportFunktionRecordW(const TExportFunktionRecordW *record, int32_t size)
{
    if (!api.started)
        return;
    memset(&api.record, 0, sizeof api.record);
    api.hasRecord = 0;
    if (!record || size <= 0)
        return;
    /* the smaller of the size given and the record's own size field */
    size_t bytes = (size_t)size;
    if ((size_t)record->Entry[0] < bytes)
        bytes = (size_t)record->Entry[0];
    if (bytes > sizeof api.record)
        bytes = sizeof api.record;
    memcpy(&api.record, record, bytes);
    api.record.Entry[0] = bytes;
    api.hasRecord = 1;
}

ZUB_EXPORT ZubBool ZubApiIsStarted(void)
{
    return api.started ? ZUB_TRUE : ZUB_FALSE;
}

ZUB_EXPORT const char *ZubApiFolder(void)
{
    return api.folder;
}

ZUB_EXPORT ZubWindowHandle ZubApiAppWindow(void)
{
    return api.appWindow;
}

ZUB_EXPORT int32_t ZubApiMode(void)
{
    return api.mode;
}

ZUB_EXPORT const TExportFunktionRecordW *ZubApiHostFunctions(void)
{
    return api.hasRecord ? &api.record : NULL;
}

static void ClearBuffer(char *buffer, int32_t size)
{
    if (buffer && size > 0)
        buffer[0] = 0;
}

ZUB_EXPORT int32_t ZubApiGetConfig(
    uint32_t request, const char *key, char *value, int32_t valueSize, char *out, int32_t outSize)
{
    if (!api.getConfig) {
        ClearBuffer(out, outSize);
        return 0;
    }
    return api.getConfig(request, key, value, valueSize, out, outSize);
}

ZUB_EXPORT int32_t ZubApiTranslate(const char16_t *text, char16_t *buffer, int32_t size)
{
    if (!api.translate) {
        if (buffer && size > 0)
            buffer[0] = 0;
        return -1;
    }
    return api.translate(text, buffer, size);
}

ZUB_EXPORT ZubBool ZubApiAddMenu(
    const char *mainMenu, const char *subMenu, const char *hint, TZubMenuProc command)
{
    if (!api.addMenu)
        return ZUB_FALSE;
    api.addMenu(mainMenu, subMenu, hint, command);
    return ZUB_TRUE;
}
