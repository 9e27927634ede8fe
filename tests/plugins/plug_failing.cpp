// A test plug-in whose start-up fails: InitW fills its entry table, then
// raises. The host must catch it, keep the plug-in listed and go on.

#include "plugins/sdk/zub_plugin_sdk.h"

#include <stdexcept>

namespace
{
ZubBool HasFilter()
{
    return ZUB_TRUE;
}
} // namespace

extern "C" {

ZUB_EXPORT const char *GetFileVersionText(void)
{
    return "6.0";
}

ZUB_EXPORT void InitW(ZubWindowHandle, TPluginEntryTable *table)
{
    ZUB_SET_ENTRY(table, ZUB_SLOT_HAS_FILTER, &HasFilter);
    throw std::runtime_error("start-up failed");
}

ZUB_EXPORT TZubMenuProc GetMenuItem(const char **, const char **, const char **)
{
    // never reached: InitW failed before
    throw std::runtime_error("menu asked after a failed start");
}
}
