/*
 * A test plug-in, built several times with different exports:
 *   PLUG_VERSION "x.y"   exports GetFileVersionText answering it
 *   PLUG_UTF8            exports SetUTF8Mode
 *   PLUG_NO_INIT         exports no InitW
 *   PLUG_MENU_UTF8       the menu texts are UTF-8, else Windows-1252
 *   PLUG_BROKEN          needs a function no library has, so it cannot be
 *                        loaded with every symbol bound
 * Besides the plug-in exports it has "Test" exports for the tests.
 */
#include "plugins/sdk/zub_plugin_sdk.h"

static TPluginEntryTable *entryTable;
static int32_t initCount;
static int32_t utf8Mode = -1;
static ZubWindowHandle appHandle;
static int32_t menuCommandRuns;

#ifdef PLUG_VERSION
ZUB_EXPORT const char *GetFileVersionText(void)
{
    return PLUG_VERSION;
}
#endif

#ifdef PLUG_UTF8
ZUB_EXPORT void SetUTF8Mode(int32_t mode)
{
    utf8Mode = mode;
}
#endif

#ifdef PLUG_BROKEN
void zub_test_function_nobody_has(void);
#endif

#ifndef PLUG_NO_INIT
ZUB_EXPORT void InitW(ZubWindowHandle app, TPluginEntryTable *table)
{
#ifdef PLUG_BROKEN
    zub_test_function_nobody_has();
#endif
    appHandle = app;
    entryTable = table;
    ++initCount;
}
#endif

static void MenuCommand(void)
{
    ++menuCommandRuns;
}

ZUB_EXPORT TZubMenuProc GetMenuItem(const char **mainMenu, const char **subMenu, const char **hint)
{
#ifdef PLUG_MENU_UTF8
    *mainMenu = "Extras \xC3\xBC";
    *subMenu = "W\xC3\xBCrfel";
#else
    *mainMenu = "Extras \xFC";
    *subMenu = "W\xFCrfel";
#endif
    *hint = "Hint";
    return &MenuCommand;
}

ZUB_EXPORT TPluginEntryTable *TestEntryTable(void)
{
    return entryTable;
}

ZUB_EXPORT int32_t TestInitCount(void)
{
    return initCount;
}

ZUB_EXPORT int32_t TestUtf8Mode(void)
{
    return utf8Mode;
}

ZUB_EXPORT ZubWindowHandle TestAppHandle(void)
{
    return appHandle;
}

ZUB_EXPORT int32_t TestMenuCommandRuns(void)
{
    return menuCommandRuns;
}
