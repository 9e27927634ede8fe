/*
 * The echo plug-in: hands what the host gives it back, through its own
 * memory and through the host's callbacks, so that the tests see the data
 * cross the boundary both ways. Plain C against the SDK header.
 */
#include "plugins/sdk/zub_plugin_sdk.h"

#include <stdlib.h>
#include <string.h>

static TPluginEntryTable *entryTable;
static int32_t releases;

static void Release(void *data)
{
    ++releases;
    free(data);
}

ZUB_EXPORT const char *GetFileVersionText(void)
{
    return "6.0";
}

ZUB_EXPORT void InitW(ZubWindowHandle app, TPluginEntryTable *table)
{
    (void)app;
    entryTable = table;
    ZUB_SET_ENTRY(table, ZUB_SLOT_RELEASE_TEXT, &Release);
}

/* The number of characters of a NullBasedString, its closing zero included. */
static size_t NullBasedLength(const char16_t *list)
{
    size_t at = 0;
    while (list[at] != 0) {
        while (list[at] != 0)
            ++at;
        ++at;
    }
    return at + 1;
}

static char16_t *CopyNullBased(const char16_t *list)
{
    const size_t length = NullBasedLength(list);
    char16_t *copy = malloc(length * sizeof(char16_t));
    if (copy)
        memcpy(copy, list, length * sizeof(char16_t));
    return copy;
}

/* A copy in the plug-in's memory, given back through the release slot. */
ZUB_EXPORT char16_t *EchoBuffer(const char16_t *buffer)
{
    return buffer ? CopyNullBased(buffer) : NULL;
}

/* A buffer whose first item does not start with 's'. */
ZUB_EXPORT char16_t *EchoBrokenBuffer(void)
{
    static const char16_t broken[] = { 's', 'A', 0, 'x', 'B', 0, 0 };
    char16_t *copy = malloc(sizeof broken);
    if (copy)
        memcpy(copy, broken, sizeof broken);
    return copy;
}

ZUB_EXPORT int32_t EchoReleases(void)
{
    return releases;
}

/* Appends an item to a growing NullBasedString. */
static size_t Append(char16_t *out, size_t at, const char16_t *text)
{
    out[at++] = 's';
    if (text == NULL) {
        static const char16_t nil[] = { '<', 'n', 'i', 'l', '>', 0 };
        text = nil;
    }
    while (*text)
        out[at++] = *text++;
    out[at++] = 0;
    return at;
}

/* The texts of a row record in the order of its fields in memory, as the
 * plug-in reads them; a path list is given as its first item. */
ZUB_EXPORT char16_t *EchoRowRecordFields(const TApiRowRecord *record)
{
    char16_t *out = calloc(4096, sizeof(char16_t));
    if (!out)
        return NULL;
    const char16_t *const *field = &record->ViewLetter;
    const size_t count = (record->Size - sizeof(uintptr_t)) / sizeof(void *);
    size_t at = 0;
    for (size_t i = 0; i < count; ++i) {
        const char16_t *text = field[i];
        if (text && text[0] == 's'
            && (field + i == &record->PathModules || field + i == &record->PathVersions
                || field + i == &record->PathRows))
            ++text; /* the first item of a path list */
        at = Append(out, at, text);
    }
    out[at] = 0;
    return out;
}

/* Adds the records to the basket through the host (with a path when modules
 * are given). */
ZUB_EXPORT ZubBool EchoAddToBasket(const char16_t *const *records, ZubBool withHistory,
    const char16_t *modules, const char16_t *versions)
{
    if (modules) {
        TZubAddToBasketWithPathCallback add = ZUB_GET_ENTRY(
            entryTable, ZUB_SLOT_ADD_TO_BASKET_WITH_PATH, TZubAddToBasketWithPathCallback);
        return add ? add(records, withHistory, ZUB_FALSE, modules, versions) : ZUB_FALSE;
    }
    TZubAddToBasketCallback add
        = ZUB_GET_ENTRY(entryTable, ZUB_SLOT_ADD_TO_BASKET, TZubAddToBasketCallback);
    return add ? add(records, withHistory, ZUB_FALSE) : ZUB_FALSE;
}

/* Shows related information for a copy of the record whose size field says
 * size. */
ZUB_EXPORT void EchoShowRelInfo(const TApiRowRecordEx *record, uintptr_t size)
{
    TApiRowRecordEx copy = *record;
    copy.Size = size;
    TZubShowRelInfoCallback show
        = ZUB_GET_ENTRY(entryTable, ZUB_SLOT_SHOW_REL_INFO, TZubShowRelInfoCallback);
    if (show)
        show(&copy);
}

/* Chooses a structure node in the main selection. */
ZUB_EXPORT ZubBool EchoMainSelection(const char16_t *node, const char16_t *version, uintptr_t size)
{
    static const char16_t empty[] = { 0 };
    TApiPanelRecord choice = { size, 7, empty, empty, node, version };
    TZubMainSelectionCallback select
        = ZUB_GET_ENTRY(entryTable, ZUB_SLOT_MAIN_SELECTION, TZubMainSelectionCallback);
    return select ? select(&choice) : 1;
}

ZUB_EXPORT ZubBool EchoAppParam(
    const char16_t *name, char16_t *buffer, int32_t size, int32_t *needed)
{
    TZubGetAppParamCallback get
        = ZUB_GET_ENTRY(entryTable, ZUB_SLOT_GET_APP_PARAM, TZubGetAppParamCallback);
    return get ? get(name, buffer, size, needed) : 1;
}

ZUB_EXPORT ZubBool EchoTextByNumber(
    const char16_t *language, int32_t number, char16_t *buffer, int32_t size, int32_t *needed)
{
    TZubTextByNumberCallback get
        = ZUB_GET_ENTRY(entryTable, ZUB_SLOT_TEXT_BY_NUMBER, TZubTextByNumberCallback);
    return get ? get(language, number, buffer, size, needed) : 1;
}

ZUB_EXPORT int32_t EchoTextNumber(const char16_t *text)
{
    TZubTextNumberCallback get
        = ZUB_GET_ENTRY(entryTable, ZUB_SLOT_TEXT_NUMBER, TZubTextNumberCallback);
    return get ? get(NULL, text) : -2;
}

ZUB_EXPORT void EchoEvents(void)
{
    TZubBusyIndicatorCallback busy
        = ZUB_GET_ENTRY(entryTable, ZUB_SLOT_BUSY_INDICATOR, TZubBusyIndicatorCallback);
    TZubProgressCallback progress
        = ZUB_GET_ENTRY(entryTable, ZUB_SLOT_PROGRESS, TZubProgressCallback);
    TZubFilterChangedCallback filter
        = ZUB_GET_ENTRY(entryTable, ZUB_SLOT_FILTER_CHANGED, TZubFilterChangedCallback);
    busy(ZUB_TRUE);
    progress(3, 10);
    filter();
    busy(ZUB_FALSE);
}

ZUB_EXPORT ZubBool EchoExecuteForPage(int32_t index, const char16_t *action)
{
    static const char16_t p[] = { 'p', 0 };
    TZubExecuteForPageCallback run
        = ZUB_GET_ENTRY(entryTable, ZUB_SLOT_EXECUTE_FOR_PAGE, TZubExecuteForPageCallback);
    return run(index, index + 1, action, p, NULL, p, NULL, p);
}

/* Through the API library. */
ZUB_EXPORT int32_t EchoTranslate(const char16_t *text, char16_t *buffer, int32_t size)
{
    return ZubApiTranslate(text, buffer, size);
}

static void EchoMenuCommand(void) { }

ZUB_EXPORT ZubBool EchoAddMenu(void)
{
    return ZubApiAddMenu("Extras", "Echo \xE2\x82\xAC", "", &EchoMenuCommand);
}

/* Frees a record buffer of the host through the host function record. */
ZUB_EXPORT ZubBool EchoFreeHostBuffer(void *buffer)
{
    const TExportFunktionRecordW *host = ZubApiHostFunctions();
    if (!host || host->Entry[0] <= ZUB_API_FREE_BUFFER * sizeof(void *))
        return ZUB_FALSE;
    TZubReleaseProc release = (TZubReleaseProc)host->Entry[ZUB_API_FREE_BUFFER];
    if (!release)
        return ZUB_FALSE;
    release(buffer);
    return ZUB_TRUE;
}
