/*
 * The print plug-in: announces one print property key for layout roots,
 * shows its settings, and counts the notices of print runs; it also has one
 * virtual field ("[PLUG].[LATE]") that it fills only when the page is
 * finished; built with PLUG_NOTES it also has two footnotes of ten lines
 * for every module; it answers the heading function "PLUG.<field>" with
 * "Plug-in <field>". "Test" exports let the tests read what it received.
 */
#include "plugins/sdk/zub_plugin_sdk.h"

#include <string.h>

static const char16_t Key[] = u"PlugPrintKey";
static const char16_t Source[] = u"TPrintConfigBase";
static int32_t storeModes[16];
static int32_t storeCount;
static int32_t storeSourceWrong;
static int32_t storeKeyWrong;
static char16_t lastConfig[512];

ZUB_EXPORT const char *GetFileVersionText(void)
{
    return "6.0";
}

static size_t Length(const char16_t *text)
{
    size_t length = 0;
    while (text && text[length])
        ++length;
    return length;
}

static int Same(const char16_t *a, const char16_t *b)
{
    if (!a || !b)
        return 0;
    size_t n = Length(a);
    return n == Length(b) && memcmp(a, b, n * sizeof(char16_t)) == 0;
}

static void Copy(char16_t *out, int32_t size, const char16_t *text)
{
    int32_t i = 0;
    for (; text && text[i] && i + 1 < size; ++i)
        out[i] = text[i];
    if (size > 0)
        out[i] = 0;
}

static int32_t PropertyKeyCount(const char16_t *className)
{
    return (!className || Same(className, u"TPrintConfigBase")) ? 1 : 0;
}

static void PropertyKey(int32_t keyNo, char16_t *buffer, int32_t size)
{
    Copy(buffer, size, keyNo == 0 ? Key : u"");
}

static void PropertyText(
    const char16_t *key, const char16_t *config, char16_t *buffer, int32_t size)
{
    (void)config;
    Copy(buffer, size, Same(key, Key) ? u"Plug text" : u"");
}

static void StoreProperty(
    const char16_t *key, const char16_t *config, const char16_t *text, int32_t mode)
{
    if (!Same(key, Key))
        ++storeKeyWrong;
    if (!Same(text, Source))
        ++storeSourceWrong;
    if (storeCount < 16)
        storeModes[storeCount] = mode;
    ++storeCount;
    /* the configuration is a list of zero-terminated texts ending in an empty one */
    size_t at = 0;
    while (config && config[0] && at + 1 < sizeof lastConfig / sizeof lastConfig[0]) {
        size_t n = Length(config);
        for (size_t i = 0; i < n && at + 1 < sizeof lastConfig / sizeof lastConfig[0]; ++i)
            lastConfig[at++] = config[i];
        if (at + 1 < sizeof lastConfig / sizeof lastConfig[0])
            lastConfig[at++] = u'|';
        config += n + 1;
    }
    lastConfig[at] = 0;
}

static int32_t VirtualFieldCount(void)
{
#ifdef PLUG_KINDS
    return 3;
#else
    return 1;
#endif
}

static void VirtualFieldInfo(int32_t fieldNo, char16_t *table, char16_t *field,
    char16_t *tableCaption, char16_t *fieldCaption, const char16_t *language, int32_t size)
{
    (void)language;
#ifdef PLUG_KINDS
    /* a second field that parts-list layouts (kind 1) only may use */
    if (fieldNo == 1) {
        Copy(table, size, u"PLUG");
        Copy(field, size, u"KINDONE");
        Copy(tableCaption, size, u"Plug");
        Copy(fieldCaption, size, u"Kind one");
        return;
    }
    /* a third, late one with one-letter names, for parts-list layouts only */
    if (fieldNo == 2) {
        Copy(table, size, u"P");
        Copy(field, size, u"L");
        Copy(tableCaption, size, u"P");
        Copy(fieldCaption, size, u"L");
        return;
    }
#endif
    if (fieldNo != 0)
        return;
    Copy(table, size, u"PLUG");
    Copy(field, size, u"LATE");
    Copy(tableCaption, size, u"Plug");
    Copy(fieldCaption, size, u"Late");
}

static ZubBool CheckVirtualField(const char16_t *field, const char16_t *text)
{
    return ((Same(field, u"PLUG") && Same(text, u"LATE")) || (Same(field, u"P") && Same(text, u"L")))
        ? -1
        : 0;
}

#ifdef PLUG_KINDS
static ZubBool VirtualFieldAvailable(int32_t fieldNo, int32_t type, int32_t flag, int32_t kind)
{
    (void)type;
    (void)flag;
    return (fieldNo == 0 || kind == 1) ? -1 : 0;
}
#endif

#ifdef PLUG_NOTES
/* two footnotes of ten lines for every module */
static int32_t FootnoteCount(const char16_t *module, const char16_t *version)
{
    (void)module;
    (void)version;
    return 2;
}

static int32_t FootnoteLines(const char16_t *text, const char16_t *module, int32_t n)
{
    (void)text;
    (void)module;
    (void)n;
    return 10;
}
#endif

static void HeaderFunction(const char16_t *name, const char16_t *args, const char16_t *modules,
    const char16_t *versions, const char16_t *rows, const char16_t *t5, const char16_t *t4,
    const char16_t *t3, const char16_t *t2, const char16_t *t1, char16_t *buffer, int32_t size)
{
    (void)modules;
    (void)versions;
    (void)rows;
    (void)t5;
    (void)t4;
    (void)t3;
    (void)t2;
    (void)t1;
    if (!Same(name, u"PLUG")) {
        Copy(buffer, size, u"");
        return;
    }
    static const char16_t prefix[] = u"Plug-in ";
    char16_t text[128];
    const size_t head = Length(prefix);
    memcpy(text, prefix, head * sizeof(char16_t));
    Copy(text + head, (int32_t)(128 - head), args);
    Copy(buffer, size, text);
}

ZUB_EXPORT void InitW(ZubWindowHandle app, TPluginEntryTable *table)
{
    (void)app;
#ifdef PLUG_NOTES
    ZUB_SET_ENTRY(table, ZUB_SLOT_MODULE_PRINT_VALUE, &FootnoteCount);
    ZUB_SET_ENTRY(table, ZUB_SLOT_NOTE_PRINT_VALUE, &FootnoteLines);
#endif
    ZUB_SET_ENTRY(table, ZUB_SLOT_PROPERTY_KEY_COUNT, &PropertyKeyCount);
    ZUB_SET_ENTRY(table, ZUB_SLOT_PROPERTY_KEY, &PropertyKey);
    ZUB_SET_ENTRY(table, ZUB_SLOT_PROPERTY_TEXT, &PropertyText);
    ZUB_SET_ENTRY(table, ZUB_SLOT_STORE_PROPERTY, &StoreProperty);
    ZUB_SET_ENTRY(table, ZUB_SLOT_VIRTUAL_FIELD_COUNT, &VirtualFieldCount);
    ZUB_SET_ENTRY(table, ZUB_SLOT_VIRTUAL_FIELD_INFO, &VirtualFieldInfo);
    ZUB_SET_ENTRY(table, ZUB_SLOT_CHECK_VIRTUAL_FIELD, &CheckVirtualField);
    ZUB_SET_ENTRY(table, ZUB_SLOT_HEADER_FUNCTION, &HeaderFunction);
#ifdef PLUG_KINDS
    ZUB_SET_ENTRY(table, ZUB_SLOT_VIRTUAL_FIELD_AVAILABLE, &VirtualFieldAvailable);
#endif
}

ZUB_EXPORT int32_t TestStoreCount(void)
{
    return storeCount;
}

ZUB_EXPORT int32_t TestStoreMode(int32_t n)
{
    return n >= 0 && n < 16 ? storeModes[n] : -1;
}

/* calls with another key or another source text */
ZUB_EXPORT int32_t TestStoreWrong(void)
{
    return storeKeyWrong + storeSourceWrong;
}

ZUB_EXPORT const char16_t *TestLastConfig(void)
{
    return lastConfig;
}
