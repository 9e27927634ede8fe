/*
 * The host plug-in: a plug-in of the running program. It reads the program's
 * configuration and display texts through the API library the way a real
 * plug-in does, and answers the entries of the parts list, the search form
 * and the substitution display, so that a test finds its answers where the
 * user sees them:
 *  - the parts list hides KATALOG.K_MENGEART, reads MAT.M_STATUS with each
 *    row, claims MAT.M_BESTNR (caption "Bestellnummer (Plug-in)", text
 *    "<display text>|<M_STATUS>|<DATABASE\TYP>") and fills the bracketed
 *    field [PLUGFELD] with "plug:" and the material number;
 *  - hints leave out MAT.M_TEXTNR;
 *  - the search value typed as the alias the test set becomes the
 *    replacement, in the editor too;
 *  - every substitution set item gets one picture, whose clicks are counted.
 * Exports let the test set the alias and read how often each entry ran.
 */
#include "plugins/sdk/zub_plugin_sdk.h"

#include <stdlib.h>
#include <string.h>

static int32_t calls[ZUB_ENTRY_TABLE_SLOTS];
static char16_t alias[64];
static char16_t replacement[64];
static char16_t lastClickedSet[64];
static int32_t outstanding;

/* A 12 x 12 red square. */
static const unsigned char picture[] = { 0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00,
    0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x0c, 0x00, 0x00, 0x00, 0x0c, 0x08, 0x02,
    0x00, 0x00, 0x00, 0xd9, 0x17, 0xcb, 0xb0, 0x00, 0x00, 0x00, 0x13, 0x49, 0x44, 0x41, 0x54, 0x78,
    0xda, 0x63, 0x38, 0x21, 0x27, 0x47, 0x10, 0x31, 0x8c, 0x2a, 0x1a, 0x8c, 0x8a, 0x00, 0x3c, 0x4d,
    0x92, 0x41, 0xbb, 0xfa, 0x0d, 0x67, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42,
    0x60, 0x82 };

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

static int Equals(const char16_t *wide, const char *ascii)
{
    if (!wide)
        return *ascii == 0;
    while (*ascii && *wide == (unsigned char)*ascii) {
        ++wide;
        ++ascii;
    }
    return *wide == 0 && *ascii == 0;
}

static int SameText(const char16_t *left, const char16_t *right)
{
    const size_t length = Length(left);
    return length == Length(right) && memcmp(left, right, length * sizeof(char16_t)) == 0;
}

/* Appends a text, never beyond size - 1 characters. */
static size_t Append(char16_t *out, size_t at, size_t size, const char16_t *text)
{
    for (size_t i = 0; text && text[i] && at + 1 < size; ++i)
        out[at++] = text[i];
    out[at] = 0;
    return at;
}

static size_t AppendAscii(char16_t *out, size_t at, size_t size, const char *text)
{
    for (; *text && at + 1 < size; ++text)
        out[at++] = (unsigned char)*text;
    out[at] = 0;
    return at;
}

static void Keep(char16_t *target, size_t capacity, const char16_t *text)
{
    Append(target, 0, capacity, text);
}

/* The value of a field in a record buffer (name/value items), or null. */
static const char16_t *FieldValue(const char16_t *record, const char *name)
{
    const char16_t *at = record;
    while (at && *at) {
        const char16_t *fieldName = at + 1;
        at = fieldName + Length(fieldName) + 1;
        if (!*at)
            return NULL;
        const char16_t *value = at + 1;
        at = value + Length(value) + 1;
        if (Equals(fieldName, name))
            return value;
    }
    return NULL;
}

/* ---- the program, through the API library ------------------------------- */

#define HOST(type, index) ((type)ZubApiHostFunctions()->Entry[(index)])

/* A configuration value (request 101: a UTF-8 text) as ASCII into out. */
static void ReadConfig(const char *key, char *out, int32_t size)
{
    out[0] = 0;
    char value[1] = { 0 };
    ZubApiGetConfig(101, key, value, (int32_t)sizeof value, out, size);
}

/* The program's display text of a value in its database language. */
static void DisplayText(
    const char *table, const char *field, const char16_t *value, char16_t *buffer, int32_t size)
{
    buffer[0] = 0;
    if (!ZubApiHostFunctions())
        return;
    char16_t language[16];
    HOST(void (*)(char16_t *, int32_t), ZUB_API_GET_DATABASE_LANGUAGE)(language, 16);
    char16_t wideTable[32];
    char16_t wideField[32];
    AppendAscii(wideTable, 0, 32, table);
    AppendAscii(wideField, 0, 32, field);
    HOST(TZubApiGetDisplayText, ZUB_API_GET_DISPLAY_TEXT)
    (wideTable, wideField, value ? value : u"", language, buffer, size);
}

/* ---- entries ---------------------------------------------------------- */

static void Release(void *data)
{
    /* the picture is the plug-in's own constant */
    if (data && data != (void *)picture) {
        --outstanding;
        free(data);
    }
}

static void ListNames(const char16_t *place, char16_t **names)
{
    ++calls[ZUB_SLOT_LIST_NAMES];
    if (!Equals(place, "PARTS_LIST"))
        return;
    static const char hidden[] = "KATALOG.K_MENGEART";
    const size_t length = sizeof hidden - 1;
    char16_t *list = calloc(length + 3, sizeof(char16_t));
    ++outstanding;
    list[0] = 's';
    AppendAscii(list, 1, length + 2, hidden);
    /* the item's zero and the list's zero are there from calloc */
    *names = list;
}

static ZubBool PartsListLines(const char16_t *level, char16_t *buffer, int32_t size)
{
    (void)level;
    ++calls[ZUB_SLOT_PARTS_LIST_LINES];
    AppendAscii(buffer, 0, (size_t)size, "MAT.M_STATUS");
    return ZUB_TRUE;
}

static ZubBool Claims(const char16_t *level, const char16_t *table, const char16_t *field)
{
    (void)level;
    ++calls[ZUB_SLOT_SUPPLY_PARTS_LIST];
    return Equals(table, "MAT") && Equals(field, "M_BESTNR") ? ZUB_TRUE : ZUB_FALSE;
}

static ZubBool PartsListText(const char16_t *level, const char16_t *table, const char16_t *field,
    const char16_t *katalog, const char16_t *mat, const char16_t *preise, char16_t *buffer,
    int32_t size)
{
    (void)level;
    (void)katalog;
    (void)preise;
    ++calls[ZUB_SLOT_PARTS_LIST_TEXT];
    if (!Equals(table, "MAT") || !Equals(field, "M_BESTNR"))
        return ZUB_FALSE;
    char16_t display[256];
    DisplayText("MAT", "M_BESTNR", FieldValue(mat, "M_BESTNR"), display, 256);
    char type[64];
    ReadConfig("DATABASE\\TYP", type, (int32_t)sizeof type);
    size_t at = Append(buffer, 0, (size_t)size, display);
    at = AppendAscii(buffer, at, (size_t)size, "|");
    at = Append(buffer, at, (size_t)size, FieldValue(mat, "M_STATUS"));
    at = AppendAscii(buffer, at, (size_t)size, "|");
    AppendAscii(buffer, at, (size_t)size, type);
    return ZUB_TRUE;
}

static ZubBool PartsListCaption(const char16_t *level, const char16_t *table, const char16_t *field,
    char16_t *buffer, int32_t size)
{
    (void)level;
    ++calls[ZUB_SLOT_PARTS_LIST_TEXT2];
    if (!Equals(table, "MAT") || !Equals(field, "M_BESTNR"))
        return ZUB_FALSE;
    AppendAscii(buffer, 0, (size_t)size, "Bestellnummer (Plug-in)");
    return ZUB_TRUE;
}

static ZubBool ColumnValue(const char16_t *key, const char16_t *field, const char16_t *record,
    const char16_t *pathText, const char16_t *text2, char16_t *buffer, int32_t size)
{
    (void)key;
    (void)pathText;
    (void)text2;
    ++calls[ZUB_SLOT_COLUMN_VALUE];
    if (!Equals(field, "PLUGFELD"))
        return ZUB_FALSE;
    const size_t at = AppendAscii(buffer, 0, (size_t)size, "plug:");
    Append(buffer, at, (size_t)size, FieldValue(record, "M_MATNR"));
    return ZUB_TRUE;
}

static ZubBool FieldAllowed(const char16_t *name)
{
    ++calls[ZUB_SLOT_CHECK_TEXT];
    return Equals(name, "MAT.M_TEXTNR") ? ZUB_FALSE : ZUB_TRUE;
}

static ZubBool ChangeSearchTexts(const char16_t *table, const char16_t *field, char16_t *value,
    char16_t *editorText, ZubBool *updateEditor, int32_t size)
{
    (void)table;
    (void)field;
    ++calls[ZUB_SLOT_CHANGE_SEARCH_TEXTS];
    if (!alias[0] || !SameText(editorText, alias))
        return ZUB_FALSE;
    Append(value, 0, (size_t)size, replacement);
    Append(editorText, 0, (size_t)size, replacement);
    *updateEditor = ZUB_TRUE;
    return ZUB_TRUE;
}

static int32_t SubstIconCount(void)
{
    return 1;
}

static ZubBool SubstIconVisible(
    int32_t localNo, const char16_t *set, const char16_t *version, const char16_t *row)
{
    (void)set;
    (void)version;
    (void)row;
    ++calls[ZUB_SLOT_SUBST_ICON_VISIBLE];
    return localNo == 0 ? ZUB_TRUE : ZUB_FALSE;
}

static const void *SubstIconPng(int32_t localNo, const char16_t *set, const char16_t *version,
    const char16_t *row, char16_t *hint, int32_t size, int32_t *byteCount)
{
    (void)localNo;
    (void)version;
    (void)row;
    ++calls[ZUB_SLOT_SUBST_ICON_PNG];
    const size_t at = AppendAscii(hint, 0, (size_t)size, "Plug-in: ");
    Append(hint, at, (size_t)size, set);
    *byteCount = (int32_t)sizeof picture;
    return picture;
}

static int32_t SubstIconClicked(int32_t localNo, int32_t x, int32_t y, const char16_t *set,
    const char16_t *version, const char16_t *row)
{
    (void)localNo;
    (void)x;
    (void)y;
    (void)version;
    (void)row;
    ++calls[ZUB_SLOT_SUBST_ICON_CLICKED];
    Keep(lastClickedSet, sizeof lastClickedSet / sizeof lastClickedSet[0], set);
    return 1;
}

ZUB_EXPORT void InitW(ZubWindowHandle app, TPluginEntryTable *table)
{
    (void)app;
    ZUB_SET_ENTRY(table, ZUB_SLOT_RELEASE_TEXT, &Release);
    ZUB_SET_ENTRY(table, ZUB_SLOT_RELEASE_PICTURE, &Release);
    ZUB_SET_ENTRY(table, ZUB_SLOT_LIST_NAMES, &ListNames);
    ZUB_SET_ENTRY(table, ZUB_SLOT_PARTS_LIST_LINES, &PartsListLines);
    ZUB_SET_ENTRY(table, ZUB_SLOT_SUPPLY_PARTS_LIST, &Claims);
    ZUB_SET_ENTRY(table, ZUB_SLOT_PARTS_LIST_TEXT, &PartsListText);
    ZUB_SET_ENTRY(table, ZUB_SLOT_PARTS_LIST_TEXT2, &PartsListCaption);
    ZUB_SET_ENTRY(table, ZUB_SLOT_COLUMN_VALUE, &ColumnValue);
    ZUB_SET_ENTRY(table, ZUB_SLOT_CHECK_TEXT, &FieldAllowed);
    ZUB_SET_ENTRY(table, ZUB_SLOT_CHANGE_SEARCH_TEXTS, &ChangeSearchTexts);
    ZUB_SET_ENTRY(table, ZUB_SLOT_SUBST_ICON_COUNT, &SubstIconCount);
    ZUB_SET_ENTRY(table, ZUB_SLOT_SUBST_ICON_VISIBLE, &SubstIconVisible);
    ZUB_SET_ENTRY(table, ZUB_SLOT_SUBST_ICON_PNG, &SubstIconPng);
    ZUB_SET_ENTRY(table, ZUB_SLOT_SUBST_ICON_CLICKED, &SubstIconClicked);
}

/* ---- what the test sets and reads --------------------------------------- */

/* The search value typed as alias becomes the replacement. */
ZUB_EXPORT void HostSetSearchAlias(const char16_t *typed, const char16_t *replaced)
{
    Keep(alias, sizeof alias / sizeof alias[0], typed);
    Keep(replacement, sizeof replacement / sizeof replacement[0], replaced);
}

ZUB_EXPORT int32_t HostCalls(int32_t slot)
{
    return slot > 0 && slot < ZUB_ENTRY_TABLE_SLOTS ? calls[slot] : -1;
}

/* The set of the substitution picture clicked last (empty before a click). */
ZUB_EXPORT const char16_t *HostLastClickedSet(void)
{
    return lastClickedSet;
}

/* Memory handed to the host and not released yet. */
ZUB_EXPORT int32_t HostOutstanding(void)
{
    return outstanding;
}
