/*
 * A plug-in with two tool buttons for the parts list: button 0 enabled and
 * pressed, button 1 disabled and hidden. It counts the clicks and keeps the
 * record of the last one. It also has one row icon, shown on rows with a
 * material, that keeps the material text it was last asked with and the
 * running number of the row last clicked.
 */
#include "plugins/sdk/zub_plugin_sdk.h"
#include "plugins/sdk/zub_plugin_sdk_ui.h"

#include <string.h>

/* InitW puts the addresses of the callbacks below into the host's entry table, and the host then
   calls them through those slots. The place callbacks compare the place name first and answer 0
   for anything but PARTS_LIST. What happens in a callback is noted in file-level statics, and the
   exported Test functions hand these out, so a test can look them up by name and compare. Nothing
   resets the statics, so the counts run on for as long as the library stays loaded. */
static TPluginEntryTable *entryTable;
static int32_t clicks[2];
static int32_t stateCalls;
static int32_t releases;

/* a 2x1 PNG picture: red, green */
static const unsigned char PngData[] = { 137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68,
    82, 0, 0, 0, 2, 0, 0, 0, 1, 8, 6, 0, 0, 0, 244, 34, 127, 138, 0, 0, 0, 14, 73, 68, 65, 84, 120,
    156, 99, 248, 207, 192, 240, 31, 4, 1, 16, 248, 3, 253, 78, 149, 193, 111, 0, 0, 0, 0, 73, 69,
    78, 68, 174, 66, 96, 130 };

/* Exact comparison, where a null place counts as no match. */
static int IsPartsList(const char16_t *place)
{
    static const char16_t wanted[] = u"PARTS_LIST";
    int i = 0;
    for (; wanted[i]; ++i) {
        /* A shorter name fails here on its own terminator, so nothing behind its end is read. */
        if (!place || place[i] != wanted[i])
            return 0;
    }
    /* Rejects longer names: for PARTS_LIST2 the loop passes, but place[10] is '2'. */
    return place[i] == 0;
}

static int32_t ButtonCount(const char16_t *place)
{
    return IsPartsList(place) ? 2 : 0;
}

static ZubBool Button(const char16_t *place, int32_t buttonNo, char16_t *caption, int32_t size,
    const void **data, int32_t *byteCount)
{
    /* A refused call leaves caption, data and byteCount untouched. */
    if (!IsPartsList(place) || buttonNo < 0 || buttonNo > 1 || size < 10)
        return 0;
    static const char16_t text[] = u"Knopf 0";
    memcpy(caption, text, sizeof text);
    /* Index 6 is the digit after "Knopf ". The range check above keeps it to one character, so
       button 1 gets "Knopf 1". */
    caption[6] = (char16_t)(u'0' + buttonNo);
    *data = PngData;
    *byteCount = (int32_t)sizeof PngData;
    return 1;
}

/* The picture handed out is static data, so there is nothing to free and the call is only counted. */
static void ReleasePicture(void *data)
{
    (void)data;
    ++releases;
}

static ZubBool ButtonState(const char16_t *place, int32_t buttonNo, const char16_t *record,
    ZubBool *enabled, ZubBool *visible, ZubBool *pressed)
{
    (void)record;
    if (!IsPartsList(place))
        return 0;
    /* Counted for each answered call, so one pass over two buttons adds 2. The button number is
       not checked: any number but 0 reports all three states as off. */
    ++stateCalls;
    *enabled = buttonNo == 0;
    *visible = buttonNo == 0;
    *pressed = buttonNo == 0;
    return 1;
}

static ZubBool ButtonClicked(const char16_t *place, int32_t buttonNo, const char16_t *record)
{
    (void)record;
    /* The range check must come before the count, because clicks has just two elements. */
    if (!IsPartsList(place) || buttonNo < 0 || buttonNo > 1)
        return 0;
    ++clicks[buttonNo];
    return 1;
}

static int32_t menuRuns;

/* The command gets no arguments, so both menu entries share one counter and cannot be told apart
   by it. */
static void MenuCommand(void)
{
    ++menuRuns;
}

static int32_t MenuCount(const char16_t *place)
{
    return IsPartsList(place) ? 2 : 0;
}

static ZubBool MenuItem(
    const char16_t *place, int32_t itemNo, char16_t *caption, int32_t size, TZubMenuProc *command)
{
    if (!IsPartsList(place) || itemNo < 0 || itemNo > 1 || size < 10)
        return 0;
    /* Same wording as the button captions, so Translate handles both. */
    static const char16_t text[] = u"Knopf 0";
    memcpy(caption, text, sizeof text);
    caption[6] = (char16_t)(u'0' + itemNo);
    *command = &MenuCommand;
    return 1;
}

static void Translate(char *buffer, int32_t size)
{
    /* "Knopf n" becomes "Button n" */
    if (size > 9 && strncmp(buffer, "Knopf ", 6) == 0) {
        /* The digit has to be saved first, as the copy overwrites index 6 with a space. */
        char n = buffer[6];
        /* Writes 9 bytes with the terminator, hence the size check above. The second space, at
           index 7, is the place for the digit: "Knopf 1" becomes "Button 1". */
        memcpy(buffer, "Button  ", 9);
        buffer[7] = n;
    }
}

static int32_t iconClicks;
static char16_t iconText[128];
static char16_t iconClickRow[32];

static size_t TextLength(const char16_t *text)
{
    size_t n = 0;
    while (text && text[n])
        ++n;
    return n;
}

/* Cuts the text to capacity - 1 units and always terminates it, so capacity must be at least 1. A
   null or empty source clears the target. */
static void CopyText(char16_t *to, const char16_t *from, size_t capacity)
{
    size_t n = TextLength(from);
    if (n >= capacity)
        n = capacity - 1;
    /* memcpy must not get a null pointer, even for zero bytes. */
    if (n > 0)
        memcpy(to, from, n * sizeof(char16_t));
    to[n] = 0;
}

static int32_t IconCount(void)
{
    return 1;
}

static ZubBool IconVisible(int32_t localNo, const TApiRowRecord *row)
{
    if (localNo != 0 || !row)
        return 0;
    /* Stored before the visibility is decided, so a row that shows no icon also replaces the text. */
    CopyText(iconText, row->Value8, sizeof iconText / sizeof iconText[0]);
    return TextLength(row->Value6) > 0;
}

static void IconClicked(int32_t localNo, int32_t x, int32_t y, const TApiRowRecord *row)
{
    (void)x;
    (void)y;
    if (localNo != 0 || !row)
        return;
    ++iconClicks;
    CopyText(iconClickRow, row->Value3, sizeof iconClickRow / sizeof iconClickRow[0]);
}

static const void *IconPng(int32_t localNo, const TApiRowRecord *row, ZubBool general,
    char16_t *hint, int32_t size, int32_t *byteCount)
{
    static const char16_t text[] = u"Plug-in Symbol";
    (void)localNo;
    (void)row;
    (void)general;
    /* The hint takes 15 units with its terminator and is written from size 16 on. With less room
       the hint stays untouched, but the picture is still returned. */
    if (size > (int32_t)(sizeof text / sizeof text[0]))
        memcpy(hint, text, sizeof text);
    *byteCount = (int32_t)sizeof PngData;
    return PngData;
}

ZUB_EXPORT const char *GetFileVersionText(void)
{
    return "6.0";
}

ZUB_EXPORT void InitW(ZubWindowHandle app, TPluginEntryTable *table)
{
    (void)app;
    /* The slots hold plain integers, so the compiler cannot check a callback against its slot.
       Each signature must match the one the host calls through. */
    entryTable = table;
    table->Slot[ZUB_SLOT_PLACE_BUTTON_COUNT] = (uintptr_t)&ButtonCount;
    table->Slot[ZUB_SLOT_PLACE_BUTTON] = (uintptr_t)&Button;
    table->Slot[ZUB_SLOT_RELEASE_PICTURE] = (uintptr_t)&ReleasePicture;
    table->Slot[ZUB_SLOT_PLACE_BUTTON_STATE] = (uintptr_t)&ButtonState;
    table->Slot[ZUB_SLOT_PLACE_BUTTON_CLICKED] = (uintptr_t)&ButtonClicked;
    table->Slot[ZUB_SLOT_TRANSLATE_TEXT] = (uintptr_t)&Translate;
    table->Slot[ZUB_SLOT_PLACE_MENU_COUNT] = (uintptr_t)&MenuCount;
    table->Slot[ZUB_SLOT_PLACE_MENU_ITEM] = (uintptr_t)&MenuItem;
    table->Slot[ZUB_SLOT_ICON_COUNT] = (uintptr_t)&IconCount;
    table->Slot[ZUB_SLOT_ICON_VISIBLE] = (uintptr_t)&IconVisible;
    table->Slot[ZUB_SLOT_ICON_CLICKED] = (uintptr_t)&IconClicked;
    table->Slot[ZUB_SLOT_ICON_PNG] = (uintptr_t)&IconPng;
}

ZUB_EXPORT int32_t TestClicks(int32_t buttonNo)
{
    /* -1 marks a number out of range and so differs from a button without clicks. */
    return buttonNo >= 0 && buttonNo < 2 ? clicks[buttonNo] : -1;
}

ZUB_EXPORT int32_t TestStateCalls(void)
{
    return stateCalls;
}

ZUB_EXPORT int32_t TestMenuRuns(void)
{
    return menuRuns;
}

ZUB_EXPORT int32_t TestIconClicks(void)
{
    return iconClicks;
}

ZUB_EXPORT const char16_t *TestIconText(void)
{
    /* This is the live buffer, not a copy: the next IconVisible call for a row changes what the
       caller sees. */
    return iconText;
}

ZUB_EXPORT const char16_t *TestIconClickRow(void)
{
    return iconClickRow;
}
