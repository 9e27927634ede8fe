/*
 * The hooks plug-in: offers the data, search, table and update entries. The
 * test sets each slot's answer and the plug-in's tag; the entries mark what
 * they hand back with the tag, so that a test sees which plug-in changed
 * what. Memory it hands back is counted until the host releases it. Copies
 * of the library under other names are separate plug-ins.
 */
#include "plugins/sdk/zub_plugin_sdk.h"

#include <stdlib.h>
#include <string.h>

/* The entries installed by InitW answer the host with canned data: each handler that offers a
   configurable result looks it up in answers by its own slot number, and the texts it produces
   carry the tag. Record and update entries hand back heap blocks from Allocate that the host
   returns through Release, while the other text entries write into buffers the host supplies. All
   state is static and InitW resets none of it, so tag, answers and counters carry over between
   calls. */
static TPluginEntryTable *entryTable;
/* Indexed by slot and zero until HooksSetAnswer is called. For ZUB_SLOT_READ_TABLE_LINE the number
   is not a return value but how many lines the table has. */
static int32_t answers[ZUB_ENTRY_TABLE_SLOTS];
static int32_t calls[ZUB_ENTRY_TABLE_SLOTS];
static char16_t tag[16];
static int32_t outstanding;
static int32_t nullReleases;
static int32_t tableLines;

ZUB_EXPORT const char *GetFileVersionText(void)
{
    return "6.0";
}

/* ---- texts ----------------------------------------------------------- */

static size_t Length(const char16_t *text)
{
    size_t length = 0;
    while (text && text[length])
        ++length;
    return length;
}

/* The block is zero-filled, and the count rises here so that Release can bring it down again.
   Every block handed to the host has to come from here, or outstanding no longer balances. */
static void *Allocate(size_t characters)
{
    ++outstanding;
    return calloc(characters, sizeof(char16_t));
}

static void Release(void *data)
{
    /* A null release is counted apart and leaves outstanding alone, since no block came back. */
    if (!data) {
        ++nullReleases;
        return;
    }
    --outstanding;
    free(data);
}

/* Appends a text, never beyond size - 1 characters. */
static size_t Append(char16_t *out, size_t at, size_t size, const char16_t *text)
{
    /* Needs at below size on entry, because the closing zero is written even when nothing fits.
       The returned index is that of this zero, so the next Append overwrites it and the texts join
       up. */
    for (size_t i = 0; text && text[i] && at + 1 < size; ++i)
        out[at++] = text[i];
    out[at] = 0;
    return at;
}

/* ---- entries ---------------------------------------------------------- */

/* Record hook: the value of the field NAME gets the tag appended. */
static ZubBool RecordHook(const char16_t *hookName, const char16_t *record, char16_t **changed)
{
    (void)hookName;
    ++calls[ZUB_SLOT_RECORD_HOOK];
    const char16_t *at = record;
    /* The record is a run of items, each a lead character, a text and a zero; names and values
       alternate and an empty item ends the list. A name without a value stops the walk. */
    while (at && *at) {
        const char16_t *name = at + 1;
        at = name + Length(name) + 1;
        if (!*at)
            break;
        const char16_t *value = at + 1;
        at = value + Length(value) + 1;
        static const char16_t nameField[] = { 'N', 'A', 'M', 'E', 0 };
        /* The length is compared first so that memcmp stays within the name and a longer name
           beginning with NAME does not match. */
        if (Length(name) == 4 && memcmp(name, nameField, 4 * sizeof(char16_t)) == 0) {
            /* The fixed part takes 9 characters: two lead characters, the four of NAME, two item
               zeros and the list's zero. With value "AB" and tag "X" the size is 13 and 12 are
               used. */
            const size_t size = Length(value) + Length(tag) + 10;
            char16_t *out = Allocate(size);
            out[0] = 's';
            /* Append returns the index of the zero; the + 1 steps over it so that it stays as the
               end of the name item. */
            size_t put = Append(out, 1, size, nameField) + 1;
            out[put++] = 's';
            put = Append(out, put, size, value);
            put = Append(out, put, size, tag);
            out[put + 1] = 0;
            *changed = out;
        }
    }
    return (ZubBool)answers[ZUB_SLOT_RECORD_HOOK];
}

/* List hook: every line with the tag appended, joined by CR LF. */
static ZubBool ListHook(const char16_t *hookName, char16_t *items, int32_t itemsSize,
    char16_t **result, int32_t resultSize)
{
    (void)hookName;
    (void)itemsSize;
    ++calls[ZUB_SLOT_LIST_HOOK];
    static const char16_t crlf[] = { '\r', '\n', 0 };
    char16_t *out = *result;
    size_t at = 0;
    const char16_t *line = items;
    /* With tag "X", the items "a", CR LF, "b" become "aX", CR LF, "bX", CR LF. The last line gets
       a CR LF too, and an empty line in the middle still yields the tag. */
    while (line && *line) {
        const char16_t *end = line;
        while (*end && *end != '\r')
            ++end;
        for (const char16_t *c = line; c < end && at + 1 < (size_t)resultSize; ++c)
            out[at++] = *c;
        out[at] = 0;
        at = Append(out, at, (size_t)resultSize, tag);
        at = Append(out, at, (size_t)resultSize, crlf);
        line = *end ? end + 2 : end;
    }
    /* Ends the result as an empty text when there were no items and the loop never ran. */
    out[at] = 0;
    return (ZubBool)answers[ZUB_SLOT_LIST_HOOK];
}

/* Shared by the three update entries, which differ only in the slot whose counter and answer they
   use. Tag "X" and path "a.z" give the item "sX: a.z", followed by the item's zero and the list's
   zero. */
static ZubBool UpdateStep(int slot, const char16_t *path, char16_t **messages)
{
    ++calls[slot];
    static const char16_t separator[] = { ':', ' ', 0 };
    /* one item: "tag: path" */
    const size_t size = Length(tag) + Length(path) + 6;
    char16_t *text = Allocate(size);
    text[0] = 's';
    size_t at = Append(text, 1, size, tag);
    at = Append(text, at, size, separator);
    at = Append(text, at, size, path);
    text[at + 1] = 0;
    *messages = text;
    return (ZubBool)answers[slot];
}

static ZubBool BeforeImport(const char16_t *path, char16_t **messages)
{
    return UpdateStep(ZUB_SLOT_BEFORE_UPDATE_IMPORT, path, messages);
}

static ZubBool AfterImport(const char16_t *path, char16_t **messages)
{
    return UpdateStep(ZUB_SLOT_AFTER_UPDATE_IMPORT, path, messages);
}

static ZubBool BeforeUnpack(const char16_t *path, char16_t **messages)
{
    return UpdateStep(ZUB_SLOT_BEFORE_UNPACK_UPDATE, path, messages);
}

static ZubBool FindTable(const char16_t *name)
{
    (void)name;
    ++calls[ZUB_SLOT_FIND_TABLE];
    return (ZubBool)answers[ZUB_SLOT_FIND_TABLE];
}

static int32_t OpenTable(const char16_t *name)
{
    (void)name;
    /* There is a single read position, so opening again starts over at the first line; the handle
       is 7 whatever the name. */
    tableLines = 0;
    return 7;
}

static ZubBool TableAtEnd(int32_t handle)
{
    /* With an answer of 2 this gives 0 until two lines are read, then -1. A foreign handle counts
       as at the end, and so does a table whose answer was never set. */
    return (ZubBool)(handle != 7 || tableLines >= answers[ZUB_SLOT_READ_TABLE_LINE] ? -1 : 0);
}

static ZubBool ReadTableLine(int32_t handle, char16_t *buffer, int32_t size)
{
    /* A refused read does not advance the position. */
    if (handle != 7 || size < 8)
        return ZUB_FALSE;
    /* Counted before the digit is formed, so the first line reads tag plus 1 and the tenth tag
       plus 0. The end is not checked here; that is left to TableAtEnd. */
    ++tableLines;
    size_t at = Append(buffer, 0, (size_t)size, tag);
    buffer[at++] = (char16_t)('0' + tableLines % 10);
    buffer[at] = 0;
    return ZUB_TRUE;
}

static ZubBool CloseTable(int32_t handle)
{
    ++calls[ZUB_SLOT_CLOSE_TABLE];
    return (ZubBool)(handle == 7 ? -1 : 0);
}

/* Search values get the tag appended, the flag is turned over. */
static ZubBool ChangeSearchTexts(const char16_t *text1, const char16_t *text2, char16_t *value2,
    char16_t *value1, ZubBool *flag, int32_t size)
{
    (void)text1;
    (void)text2;
    ++calls[ZUB_SLOT_CHANGE_SEARCH_TEXTS];
    /* Both values are extended in place, with size as the capacity of each, whatever answer is
       returned. */
    Append(value1, Length(value1), (size_t)size, tag);
    Append(value2, Length(value2), (size_t)size, tag);
    *flag = (ZubBool)(*flag ? 0 : -1);
    return (ZubBool)answers[ZUB_SLOT_CHANGE_SEARCH_TEXTS];
}

static ZubBool LookupText(
    const char16_t *key, const char16_t *key2, const char16_t *key3, char16_t *buffer, int32_t size)
{
    (void)key2;
    (void)key3;
    ++calls[ZUB_SLOT_LOOKUP_TEXT];
    size_t at = Append(buffer, 0, (size_t)size, tag);
    Append(buffer, at, (size_t)size, key);
    return (ZubBool)answers[ZUB_SLOT_LOOKUP_TEXT];
}

static ZubBool CheckImportRow(const char16_t *text1, const char16_t *text2, const char16_t *text4,
    const char16_t *text3, char16_t *buffer, int32_t size)
{
    (void)text2;
    (void)text3;
    (void)text4;
    ++calls[ZUB_SLOT_CHECK_IMPORT_ROW];
    static const char16_t crlf[] = { '\r', '\n', 0 };
    size_t at = Append(buffer, 0, (size_t)size, tag);
    at = Append(buffer, at, (size_t)size, text1);
    Append(buffer, at, (size_t)size, crlf);
    return (ZubBool)answers[ZUB_SLOT_CHECK_IMPORT_ROW];
}

static ZubBool DocumentCopied(const char16_t *source, const char16_t *target, const char16_t *name,
    const char16_t *password, char16_t *buffer, int32_t size)
{
    (void)source;
    (void)target;
    (void)password;
    ++calls[ZUB_SLOT_DOCUMENT_COPIED];
    size_t at = Append(buffer, 0, (size_t)size, tag);
    Append(buffer, at, (size_t)size, name);
    return (ZubBool)answers[ZUB_SLOT_DOCUMENT_COPIED];
}

static int32_t AskValue(int32_t code, const char16_t *text)
{
    (void)code;
    (void)text;
    ++calls[ZUB_SLOT_ASK_VALUE];
    return answers[ZUB_SLOT_ASK_VALUE];
}

ZUB_EXPORT void InitW(ZubWindowHandle app, TPluginEntryTable *table)
{
    (void)app;
    /* Kept so that HooksRemove can later clear slots in the host's own table. */
    entryTable = table;
    ZUB_SET_ENTRY(table, ZUB_SLOT_RELEASE_TEXT, &Release);
    ZUB_SET_ENTRY(table, ZUB_SLOT_RECORD_HOOK, &RecordHook);
    ZUB_SET_ENTRY(table, ZUB_SLOT_LIST_HOOK, &ListHook);
    ZUB_SET_ENTRY(table, ZUB_SLOT_BEFORE_UPDATE_IMPORT, &BeforeImport);
    ZUB_SET_ENTRY(table, ZUB_SLOT_AFTER_UPDATE_IMPORT, &AfterImport);
    ZUB_SET_ENTRY(table, ZUB_SLOT_BEFORE_UNPACK_UPDATE, &BeforeUnpack);
    ZUB_SET_ENTRY(table, ZUB_SLOT_FIND_TABLE, &FindTable);
    ZUB_SET_ENTRY(table, ZUB_SLOT_OPEN_TABLE, &OpenTable);
    ZUB_SET_ENTRY(table, ZUB_SLOT_TABLE_AT_END, &TableAtEnd);
    ZUB_SET_ENTRY(table, ZUB_SLOT_READ_TABLE_LINE, &ReadTableLine);
    ZUB_SET_ENTRY(table, ZUB_SLOT_CLOSE_TABLE, &CloseTable);
    ZUB_SET_ENTRY(table, ZUB_SLOT_CHANGE_SEARCH_TEXTS, &ChangeSearchTexts);
    ZUB_SET_ENTRY(table, ZUB_SLOT_LOOKUP_TEXT, &LookupText);
    ZUB_SET_ENTRY(table, ZUB_SLOT_CHECK_IMPORT_ROW, &CheckImportRow);
    ZUB_SET_ENTRY(table, ZUB_SLOT_ASK_VALUE, &AskValue);
    ZUB_SET_ENTRY(table, ZUB_SLOT_DOCUMENT_COPIED, &DocumentCopied);
}

/* ---- what the test sets and reads --------------------------------------- */

ZUB_EXPORT void HooksSetTag(const char16_t *text)
{
    /* Keeps at most 15 characters; a null text clears the tag. */
    size_t at = 0;
    for (; text && text[at] && at + 1 < sizeof tag / sizeof tag[0]; ++at)
        tag[at] = text[at];
    tag[at] = 0;
}

ZUB_EXPORT void HooksSetAnswer(int32_t slot, int32_t answer)
{
    /* Slot 0 and numbers outside the table are ignored without notice. */
    if (slot > 0 && slot < ZUB_ENTRY_TABLE_SLOTS)
        answers[slot] = answer;
}

/* Takes an entry out of the table. */
ZUB_EXPORT void HooksRemove(int32_t slot)
{
    if (entryTable && slot > 0 && slot < ZUB_ENTRY_TABLE_SLOTS)
        entryTable->Slot[slot] = 0;
}

ZUB_EXPORT int32_t HooksCalls(int32_t slot)
{
    /* -1 marks an invalid slot. Opening a table, asking for its end and reading a line are not
       counted, so their slots stay at 0. */
    return slot > 0 && slot < ZUB_ENTRY_TABLE_SLOTS ? calls[slot] : -1;
}

/* Memory handed to the host and not released yet. */
ZUB_EXPORT int32_t HooksOutstanding(void)
{
    return outstanding;
}

ZUB_EXPORT int32_t HooksNullReleases(void)
{
    return nullReleases;
}
