/*
 * The menus-and-windows test plug-in: the test arms the slots it wants, sets
 * per slot an answer and texts, and reads back how often each slot was
 * called, the last text argument and what the host gave back. Copies of the
 * library under other names are separate plug-ins with their own state.
 */
#include "plugins/sdk/zub_plugin_sdk.h"

#include <stdlib.h>
#include <string.h>

/* Every per-slot array below is indexed directly by the host's slot number, so one number finds an
   entry's answer, texts, counters and kept arguments. An entry must use its own slot number
   throughout. */
#define SLOTS ZUB_ENTRY_TABLE_SLOTS
/* Counts units with the closing zero, so a text keeps at most 255 of them: char16_t units in the
   16-bit arrays, bytes in utf8Texts. */
#define TEXT_MAX 256

/* Null until InitW has run. The pointer itself is kept, so arming a slot later writes straight
   into the table InitW was given. */
static TPluginEntryTable *entryTable;
/* What an answer means depends on the entry: a plain result, a count of items, a set of bits, the
   base of a handle or the one number that matches. */
static int32_t answers[SLOTS];
static int32_t calls[SLOTS];
/* Set by UiSetTexts and read by the entries. SetParam also writes here: texts2[43] is the current
   value of the named parameter. */
static char16_t texts[SLOTS][TEXT_MAX];
static char16_t texts2[SLOTS][TEXT_MAX];
static char utf8Texts[SLOTS][TEXT_MAX];
/* One text per slot. Entries with a second text worth keeping borrow the row of another slot:
   HotspotHint uses 61, ChangeOrderText 17 and OrderDetailsEx 42. The entries for 61 and 42 keep no
   text themselves, so nothing is overwritten. */
static char16_t arguments[SLOTS][TEXT_MAX];
static int32_t intArguments[SLOTS];
static int32_t seen[SLOTS]; /* a value the host handed in, per slot */
/* One counter for all kinds of block: the functions that allocate for the host raise it, the four
   release entries lower it. Balanced use brings it back to 0. */
static int32_t live; /* blocks handed out and not released */
static int32_t releases[SLOTS];
/* The functions this plug-in can offer, by slot. A null element makes UiArm refuse the slot, and
   filling the array does not yet change the host's table. */
static void *impl[SLOTS];

/* Declared early because Register calls it, while its body has to follow the row and order entries
   at the end. */
static void RegisterRowSlots(void);

/* a 2x1 PNG picture: red, green */
static const unsigned char PngData[] = { 137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68,
    82, 0, 0, 0, 2, 0, 0, 0, 1, 8, 6, 0, 0, 0, 244, 34, 127, 138, 0, 0, 0, 14, 73, 68, 65, 84, 120,
    156, 99, 248, 207, 192, 240, 31, 4, 1, 16, 248, 3, 253, 78, 149, 193, 111, 0, 0, 0, 0, 73, 69,
    78, 68, 174, 66, 96, 130 };

/* a 2x2 bitmap: blue */
static const uint32_t BitmapPixels[4] = { 0xff0000ff, 0xff0000ff, 0xff0000ff, 0xff0000ff };
/* Static, so the bitmap entries hand out its address and leave live alone. It must not reach a
   release entry, since those call free. */
static const TZubBitmap Bitmap = { sizeof(TZubBitmap), 2, 2, 8, BitmapPixels };

/* ---- helpers ------------------------------------------------------------ */

static int32_t Length16(const char16_t *text)
{
    /* A null text counts as empty, which lets Copy16 and its callers pass optional arguments on
       without a test of their own. */
    int32_t n = 0;
    while (text && text[n])
        ++n;
    return n;
}

/* Copies as much as fits and closes the text with a zero: size 4 and "abcdef" give "abc". A null
   text empties the buffer; a null buffer or a size below 1 writes nothing. The size counts
   char16_t units, not bytes. */
static void Copy16(char16_t *buffer, int32_t size, const char16_t *text)
{
    int32_t length = Length16(text);
    if (!buffer || size <= 0)
        return;
    if (length >= size)
        length = size - 1;
    /* Skips memcpy for an empty text, because the pointer may then be null and memcpy must not get
       a null pointer even for zero bytes. */
    if (length > 0)
        memcpy(buffer, text, (size_t)length * sizeof(char16_t));
    buffer[length] = 0;
}

static void Keep(int slot, const char16_t *argument)
{
    /* Replaces what an earlier call kept, so a reader sees the latest call's text, cut to 255
       units. */
    Copy16(arguments[slot], TEXT_MAX, argument);
}

/* Keeps "first<separator>second" as the slot's argument. */
static void KeepPair(int slot, const char16_t *first, char16_t separator, const char16_t *second)
{
    char16_t both[TEXT_MAX];
    int32_t n;
    Copy16(both, TEXT_MAX, first);
    n = Length16(both);
    /* The separator overwrites the closing zero of the first text, so there must be room for a new
       one. With 254 units the separator lands at 254 and Copy16 gets size 1, enough for the zero
       at 255. With 255 units the first text stays alone. */
    if (n < TEXT_MAX - 1) {
        both[n] = separator;
        Copy16(both + n + 1, TEXT_MAX - n - 1, second);
    }
    Keep(slot, both);
}

static const void *NewPng(int32_t *byteCount)
{
    /* A fresh heap copy for each call, because ReleasePicture frees what it is given and the
       static array could not be freed. */
    void *data = malloc(sizeof PngData);
    memcpy(data, PngData, sizeof PngData);
    *byteCount = (int32_t)sizeof PngData;
    ++live;
    return data;
}

/* A NullBasedString of the slot's two texts as items (none when empty). */
static char16_t *NewList(int slot)
{
    const char16_t *items[2] = { texts[slot], texts2[slot] };
    /* Starts at 1 for the zero that closes the list. Each filled item adds its length and 2 more,
       for the leading s and its own zero. "ab" with an empty second text gives 1 + 4 = 5 units: s,
       a, b, 0, 0. */
    size_t total = 1;
    for (int i = 0; i < 2; ++i)
        if (items[i][0])
            total += (size_t)Length16(items[i]) + 2;
    char16_t *list = malloc(total * sizeof(char16_t));
    size_t at = 0;
    for (int i = 0; i < 2; ++i) {
        /* The same test as in the size count above; the two must agree or the writes would run
           past the block. An empty first text with a filled second gives a list of one item. */
        if (!items[i][0])
            continue;
        list[at++] = u's';
        int32_t n = Length16(items[i]);
        memcpy(list + at, items[i], (size_t)n * sizeof(char16_t));
        at += (size_t)n;
        list[at++] = 0;
    }
    list[at] = 0;
    /* Total is still 1 only when both texts are empty. The first zero was written before realloc,
       which keeps it, so just the second has to be set. */
    if (total == 1) { /* an empty list is two zeros */
        list = realloc(list, 2 * sizeof(char16_t));
        list[1] = 0;
    }
    ++live;
    return list;
}

/* A record list of one record: field texts[slot] = texts2[slot]. */
static char16_t **NewRecordList(int slot)
{
    /* One record pointer and a null that ends the list; ReleaseRecordList walks until it meets
       that null. */
    char16_t **list = malloc(2 * sizeof(char16_t *));
    int32_t n1 = Length16(texts[slot]), n2 = Length16(texts2[slot]);
    /* The 5 covers two leading s marks, two text ends and the closing zero. "a" and "bc" give 1 +
       2 + 5 = 8 units: s, a, 0, s, b, c, 0, 0. Unlike in NewList, an empty text keeps its place,
       so field and value cannot swap roles. */
    char16_t *record = malloc((size_t)(n1 + n2 + 5) * sizeof(char16_t));
    size_t at = 0;
    record[at++] = u's';
    memcpy(record + at, texts[slot], (size_t)n1 * sizeof(char16_t));
    at += (size_t)n1;
    record[at++] = 0;
    record[at++] = u's';
    memcpy(record + at, texts2[slot], (size_t)n2 * sizeof(char16_t));
    at += (size_t)n2;
    record[at++] = 0;
    record[at] = 0;
    list[0] = record;
    list[1] = 0;
    /* The pointer array and its record count as one block, matching the single step down in
       ReleaseRecordList. */
    ++live;
    return list;
}

/* ---- release slots -------------------------------------------------- */

static void ReleaseText(void *data)
{
    /* Counted under the release slot, not under the slot that made the block, so a test can tell
       which way of releasing the host chose. */
    ++releases[ZUB_SLOT_RELEASE_TEXT];
    --live;
    free(data);
}

/* Frees the records before the array that points to them. This is the counterpart of
   NewRecordList; a plain free of the list would leave the record behind. */
static void ReleaseRecordList(void *data)
{
    char16_t **list = data;
    ++releases[ZUB_SLOT_RELEASE_RECORD_LIST];
    --live;
    for (size_t i = 0; list && list[i]; ++i)
        free(list[i]);
    free(list);
}

/* Takes a single malloc block, such as the text CurrentPosition hands out, and has its own counter
   apart from ReleaseText. */
static void ReleaseDocumentText(void *data)
{
    ++releases[ZUB_SLOT_RELEASE_DOCUMENT_TEXT];
    --live;
    free(data);
}

/* For blocks from NewPng. The pictures given out as TZubBitmap are static and do not belong here. */
static void ReleasePicture(void *data)
{
    ++releases[ZUB_SLOT_RELEASE_PICTURE];
    --live;
    free(data);
}

/* ---- generic entries (slot given by a wrapper) ---------------------- */

#define VOID_ENTRY(slot)                                                                           \
    static void Void##slot(void)                                                                   \
    {                                                                                              \
        ++calls[slot];                                                                             \
    }
/* A table entry is called without its slot number, so each slot needs a function of its own with
   the number built in: BOOL_ENTRY(18) makes Bool18. The argument must be a plain number, as it is
   pasted into the name. */
#define BOOL_ENTRY(slot)                                                                           \
    static ZubBool Bool##slot(void)                                                                \
    {                                                                                              \
        ++calls[slot];                                                                             \
        return (ZubBool)answers[slot];                                                             \
    }
/* Returns the answer in full width, so it also suits slots that report a count, such as 230, whose
   answer limits Picture as well. */
#define INT_ENTRY(slot)                                                                            \
    static int32_t Int##slot(void)                                                                 \
    {                                                                                              \
        ++calls[slot];                                                                             \
        return answers[slot];                                                                      \
    }

/* Each function made here also needs its line in Register; without it UiArm answers 0 for the
   slot. */
BOOL_ENTRY(18)
BOOL_ENTRY(20)
BOOL_ENTRY(98)
VOID_ENTRY(143)
INT_ENTRY(265)
VOID_ENTRY(32)
VOID_ENTRY(86)
VOID_ENTRY(90)
VOID_ENTRY(38)
INT_ENTRY(230)
INT_ENTRY(129)
BOOL_ENTRY(87)
BOOL_ENTRY(31)
INT_ENTRY(47)

/* ---- menu commands and texts ------------------------------------------ */

static void MenuCommand(void)
{
    /* Slot 0 serves as the counter of the command itself. UiArm refuses slot 0, so no table entry
       shares it, and UiCalls(0) tells how often the command ran. */
    ++calls[0];
}

/* Each loaded copy of the library has its own MenuCommand, so the comparison below also shows
   whether the host asked about this copy's command. */
static void MenuCommandState(
    TZubMenuProc command, ZubBool *enabled, ZubBool *visible, ZubBool *checked)
{
    ++calls[41];
    /* Taken before the flags are changed, so it shows what the host passed in. This plug-in's
       command, enabled and visible but not checked, gives 1 + 2 + 4 = 7. */
    seen[41] = (command == MenuCommand ? 1 : 0) | (*enabled ? 2 : 0) | (*visible ? 4 : 0)
        | (*checked ? 8 : 0);
    /* The two bits work independently: answer 3 checks and disables the item, 0 leaves the host's
       values as they are. */
    if (answers[41] & 1)
        *checked = ZUB_TRUE;
    if (answers[41] & 2)
        *enabled = ZUB_FALSE;
}

/* Appends "!" to the text, or puts the slot's UTF-8 text in its place. */
static void TranslateText(char *buffer, int32_t size)
{
    ++calls[22];
    if (utf8Texts[22][0]) {
        /* strncpy adds no zero when the source fills the count, hence the explicit one after it.
           It also pads a short text with zeros up to size - 1, so the buffer must really have the
           given size, and size must be at least 1. */
        strncpy(buffer, utf8Texts[22], (size_t)size - 1);
        buffer[size - 1] = 0;
        return;
    }
    size_t n = strlen(buffer);
    /* Needs room for the mark and the moved zero. With size 6, "abcd" becomes "abcd!" while
       "abcde" stays unchanged. */
    if ((int32_t)n + 1 < size) {
        buffer[n] = '!';
        buffer[n + 1] = 0;
    }
}

/* The text comes in as 16-bit units and the reply goes out as bytes. The reply is the one set by
   UiSetUtf8, whatever text was asked for; the request can be read back through UiArgument(35). */
static void PluginTextUtf8(const char16_t *text, char *buffer, int32_t size)
{
    ++calls[35];
    Keep(35, text);
    strncpy(buffer, utf8Texts[35], (size_t)size - 1);
    buffer[size - 1] = 0;
}

/* ---- start-up, shutdown, main window ---------------------------------- */

static ZubBool CheckVersion(const char16_t *version)
{
    ++calls[76];
    Keep(76, version);
    return (ZubBool)answers[76];
}

/* Can veto but not permit: answer 0 writes false, any other answer leaves the host's value alone.
   Arming the slot with 0 therefore blocks closing. */
static void CloseQuery(ZubBool flag, ZubBool *canClose)
{
    ++calls[39];
    seen[39] = flag;
    if (!answers[39])
        *canClose = ZUB_FALSE;
}

/* Reads the command line and leaves the buffer unchanged, although the host passes it as writable. */
static int32_t CommandLine(char16_t *commandLine, int32_t size)
{
    (void)size;
    ++calls[115];
    Keep(115, commandLine);
    return answers[115];
}

static void WindowHandle(const char16_t *name, ZubWindowHandle handle)
{
    ++calls[25];
    Keep(25, name);
    /* Cut to 32 bits, so a test has to compare it with the handle's low 32 bits. */
    seen[25] = (int32_t)handle;
}

static void MonitorChanged(int32_t monitor)
{
    ++calls[167];
    intArguments[167] = monitor;
}

static void PluginsText(const char16_t *text, const char16_t *text2)
{
    (void)text2;
    ++calls[196];
    Keep(196, text);
}

/* Bit 0 of the answer hides the item and bit 1 checks it. Unset bits leave the host's values, and
   enabled is not touched at all. */
static void MenuItemState(
    const char16_t *name, ZubBool *visible, ZubBool *enabled, ZubBool *checked)
{
    ++calls[157];
    Keep(157, name);
    (void)enabled;
    if (answers[157] & 1)
        *visible = ZUB_FALSE;
    if (answers[157] & 2)
        *checked = ZUB_TRUE;
}

/* The text is written even when the answer is false, so the result and the buffer can be tested
   separately. */
static ZubBool StatusText(char16_t *buffer, int32_t size)
{
    ++calls[262];
    Copy16(buffer, size, texts[262]);
    return (ZubBool)answers[262];
}

/* The one size holds for both buffers, so each must have room for that many units. */
static ZubBool RootNode(char16_t *module, char16_t *version, int32_t size)
{
    ++calls[237];
    Copy16(module, size, texts[237]);
    Copy16(version, size, texts2[237]);
    return (ZubBool)answers[237];
}

/* Makes a new list on each call and does not look at the answer. The host has to give it back
   through the record list release for live to return to its old value. */
static char16_t **StructureRows(void)
{
    ++calls[266];
    return NewRecordList(266);
}

static void NodeText(const char16_t *node, char16_t *languages, char16_t *textBuffer, int32_t size)
{
    ++calls[267];
    Keep(267, node);
    Copy16(languages, size, texts[267]);
    Copy16(textBuffer, size, texts2[267]);
}

static const void *Picture(int32_t no, int32_t *byteCount, char16_t *name, int32_t nameSize)
{
    ++calls[231];
    /* The limit is the answer of slot 230, the picture count, so that slot has to be armed first.
       With answer 2, numbers 0 and 1 give a picture and 2 gives null; the refused call is counted
       too. */
    if (no >= answers[230])
        return 0;
    Copy16(name, nameSize, texts[231]);
    return NewPng(byteCount);
}

static void ButtonState(int32_t buttonNo, ZubBool *enabled, ZubBool *visible)
{
    (void)visible;
    /* Shares row 33 with ToolButtonBitmap: that entry counts its calls there, this one stores the
       last button number. It always disables the button and leaves visible alone. */
    seen[33] = buttonNo;
    *enabled = ZUB_FALSE;
}

static ZubBool ToolButtonBitmap(int32_t no, char16_t *caption, char16_t *hint, int32_t size,
    TZubMenuProc *command, const TZubBitmap **bitmap, int32_t *numGlyphs,
    TZubButtonStateProc *state)
{
    ++calls[33];
    /* The answer is the number of buttons. A caller that asks from 0 until it gets false makes one
       call more than there are buttons, and the last call leaves its output arguments unwritten. */
    if (no >= answers[33])
        return ZUB_FALSE;
    Copy16(caption, size, texts[33]);
    Copy16(hint, size, texts2[33]);
    *command = MenuCommand;
    *bitmap = &Bitmap;
    *numGlyphs = 2;
    *state = ButtonState;
    return ZUB_TRUE;
}

/* Works like ToolButtonBitmap but hands out a heap picture that must be released, and a null state
   procedure, so the host also meets a button without one. */
static const void *ToolButtonPng(int32_t no, char16_t *caption, char16_t *hint, int32_t size,
    TZubMenuProc *command, int32_t *byteCount, TZubButtonStateProc *state)
{
    ++calls[154];
    if (no >= answers[154])
        return 0;
    Copy16(caption, size, texts[154]);
    Copy16(hint, size, texts2[154]);
    *command = MenuCommand;
    *state = 0;
    return NewPng(byteCount);
}

/* Sets the flag to true and fills both buffers before answering, so a false result still comes
   with written outputs. */
static ZubBool MainSelectionStart(const char16_t *module, const char16_t *version, ZubBool *flag,
    char16_t *node, int32_t nodeSize, char16_t *nodeVersion, int32_t nodeVersionSize)
{
    (void)version;
    ++calls[30];
    Keep(30, module);
    *flag = ZUB_TRUE;
    Copy16(node, nodeSize, texts[30]);
    Copy16(nodeVersion, nodeVersionSize, texts2[30]);
    return (ZubBool)answers[30];
}

static ZubBool ShowMainSelection(const TApiPanelRecord *panel)
{
    ++calls[88];
    Keep(88, panel->Text1);
    /* The window goes to seen, cut to 32 bits; of the record's texts Text1 is kept. */
    seen[88] = (int32_t)panel->Window;
    return (ZubBool)answers[88];
}

/* ---- plug-in forms ---------------------------------------------------- */

static int32_t FormCount(const char16_t *kind)
{
    ++calls[181];
    Keep(181, kind);
    /* The same count for every kind; the kind asked for last can be read back. */
    return answers[181];
}

static intptr_t CreateForm(const char16_t *kind, int32_t formNo)
{
    ++calls[182];
    Keep(182, kind);
    /* The id carries the form number: answer 100 makes form 2 into 102. Answer 0 makes creation
       fail for every form number. No object stands behind the id. */
    return answers[182] ? (intptr_t)(answers[182] + formNo) : 0;
}

static void FreeForm(intptr_t formId)
{
    ++calls[183];
    /* Nothing to free, as an id is a mere number. It is kept so that a test can match it with the
       one CreateForm gave. */
    seen[183] = (int32_t)formId;
}

static void FormParent(intptr_t formId, ZubWindowHandle parent)
{
    ++calls[184];
    seen[184] = (int32_t)formId;
    /* Two numbers come in, so the form id goes to seen and the parent to intArguments. */
    intArguments[184] = (int32_t)parent;
}

static void FormCaption(
    const char16_t *kind, int32_t param, char16_t *languages, char16_t *textBuffer, int32_t size)
{
    ++calls[186];
    Keep(186, kind);
    intArguments[186] = param;
    Copy16(languages, size, texts[186]);
    Copy16(textBuffer, size, texts2[186]);
}

/* Claims a file for the form number given as the answer. */
static ZubBool ClaimDocument(const char16_t *kind, int32_t formNo, const char16_t *fileName)
{
    (void)kind;
    ++calls[202];
    Keep(202, fileName);
    /* With answer 2 the file is claimed for form number 2 alone. The kind plays no part. */
    return formNo == answers[202] ? ZUB_TRUE : ZUB_FALSE;
}

/* Ignores the form and lists the slot's own two texts. The list is a new heap block each time,
   even when it is empty. */
static void HitPositions(intptr_t formId, const char16_t *text, char16_t **names)
{
    (void)formId;
    ++calls[205];
    Keep(205, text);
    *names = NewList(205);
}

static ZubBool CurrentPosition(intptr_t formId, char16_t **text)
{
    (void)formId;
    ++calls[206];
    /* Sized to the text, so Copy16 cuts nothing off. An empty text still gives a block of one zero
       and the result true; the answer is not used. */
    int32_t n = Length16(texts[206]);
    char16_t *copy = malloc((size_t)(n + 1) * sizeof(char16_t));
    Copy16(copy, n + 1, texts[206]);
    *text = copy;
    ++live;
    return ZUB_TRUE;
}

/* ---- related-information pages ---------------------------------------- */

static void PageInfo(int32_t pageNo, char16_t *buffer, int32_t size)
{
    ++calls[48];
    /* The page number is kept, but the same text is written for every page. */
    intArguments[48] = pageNo;
    Copy16(buffer, size, texts[48]);
}

/* Says yes for every page, unlike HasData254, where the test chooses the result by the answer. */
static ZubBool HasData56(intptr_t page)
{
    (void)page;
    ++calls[56];
    return ZUB_TRUE;
}

static ZubBool HasData254(intptr_t page)
{
    (void)page;
    ++calls[254];
    return (ZubBool)answers[254];
}

static void PageData(intptr_t page, const TApiRowRecordEx *record)
{
    (void)page;
    ++calls[55];
    Keep(55, record->Text1);
}

/* The parameter b comes before a. The two fixed sizes differ, so a host that mixes them up gets
   200 and 300 the wrong way round. */
static ZubBool PageSize(intptr_t page, int32_t *b, int32_t *a)
{
    (void)page;
    ++calls[161];
    *a = 300;
    *b = 200;
    return ZUB_TRUE;
}

/* the page's life and texts: the handle is the answer of slot 49 plus the
 * page number; what the host handed in is kept per slot */
static intptr_t PageCreate(int32_t pageNo)
{
    ++calls[49];
    intArguments[49] = pageNo;
    /* With answer 500, page 3 gets the handle 503; with answer 0 creation fails. The later page
       entries that store the handle in seen can thus be traced back to a page number. */
    return answers[49] ? (intptr_t)(answers[49] + pageNo) : 0;
}

static void PageFree(intptr_t page)
{
    ++calls[50];
    seen[50] = (int32_t)page;
}

/* Keeps the handle beside the text, so a test can check that the text reached the right page. */
static void PageText1(intptr_t page, const char16_t *text)
{
    ++calls[51];
    seen[51] = (int32_t)page;
    Keep(51, text);
}

static void PageText2(intptr_t page, const char16_t *text)
{
    ++calls[52];
    seen[52] = (int32_t)page;
    Keep(52, text);
}

/* seen: 1 when a parent window was handed in, 0 for none */
static int32_t PageShow(intptr_t page, ZubWindowHandle parent)
{
    (void)page;
    ++calls[53];
    seen[53] = parent ? 1 : 0;
    return answers[53];
}

/* Mirrors PageShow: the parent is noted as present or not, and the two slots have separate answers
   and counters. */
static int32_t PageHide(intptr_t page, ZubWindowHandle parent)
{
    (void)page;
    ++calls[54];
    seen[54] = parent ? 1 : 0;
    return answers[54];
}

/* keeps "name=value" */
static void PageTexts(intptr_t page, const char16_t *text2, const char16_t *text1)
{
    (void)page;
    ++calls[95];
    /* The parameter order is the reverse of the kept order: text1 "a" and text2 "b" are kept as
       "a=b". */
    KeepPair(95, text1, u'=', text2);
}

/* Gives the same text for whichever name is asked; the name can be read back. */
static void PageGetText(intptr_t page, const char16_t *text, char16_t *buffer, int32_t size)
{
    (void)page;
    ++calls[96];
    Keep(96, text);
    Copy16(buffer, size, texts[96]);
}

static void PageValue(intptr_t page, int32_t value)
{
    (void)page;
    ++calls[97];
    seen[97] = value;
}

/* ---- document links and chapter documents ----------------------------- */

static ZubBool DocLinkHint(const char16_t *t1, const char16_t *t2, const char16_t *t3,
    const char16_t *t4, const char16_t *t5, const char16_t *t6, const char16_t *t7, ZubBool flag,
    char16_t *buffer, int32_t size, ZubBool *askDatabase)
{
    (void)t2, (void)t3, (void)t4, (void)t5, (void)t6, (void)t7, (void)flag;
    ++calls[166];
    Keep(166, t1);
    Copy16(buffer, size, texts[166]);
    /* The bits are independent. Answer 2 returns false and still clears askDatabase, 1 returns
       true and leaves it, 3 does both. The hint is written in each case. */
    if (answers[166] & 2)
        *askDatabase = ZUB_FALSE;
    return (answers[166] & 1) ? ZUB_TRUE : ZUB_FALSE;
}

static char16_t **DocLinks(const char16_t *t1, const char16_t *t2, const char16_t *t3,
    const char16_t *t4, const char16_t *t5, const char16_t *t6, const char16_t *t7, ZubBool flag,
    ZubBool *askDatabase)
{
    (void)t1, (void)t2, (void)t3, (void)t4, (void)t5, (void)t6, (void)t7, (void)flag;
    ++calls[168];
    if (answers[168] & 2)
        *askDatabase = ZUB_FALSE;
    /* Without bit 0 no list is made, so live stays as it was. With it, the host gets a record list
       to give back. */
    return (answers[168] & 1) ? NewRecordList(168) : 0;
}

/* Appends the slot's text to the password in the buffer. */
static ZubBool DocumentPassword(const char16_t *key1, const char16_t *key2, const char16_t *key3,
    const char16_t *fileName, char16_t *buffer, int32_t size)
{
    (void)key2, (void)key3, (void)fileName;
    ++calls[240];
    Keep(240, key1);
    /* The buffer must already hold a closed text. With size 16 and "abc" in it, the addition
       starts at 3 and has 13 units left, its zero included. */
    int32_t n = Length16(buffer);
    Copy16(buffer + n, size - n, texts[240]);
    return (ZubBool)answers[240];
}

/* ---- exports ---------------------------------------------------------- */

ZUB_EXPORT const char *GetFileVersionText(void)
{
    return "6.0";
}

/* Ties each function to its slot. The number must be the one the function uses for its own
   counters, or a test would read the wrong row. The casts drop the type, so the compiler cannot
   notice a function whose parameters do not fit the slot. */
static void Register(void)
{
    impl[18] = (void *)Bool18;
    impl[20] = (void *)Bool20;
    impl[98] = (void *)Bool98;
    impl[143] = (void *)Void143;
    impl[265] = (void *)Int265;
    impl[32] = (void *)Void32;
    impl[86] = (void *)Void86;
    impl[90] = (void *)Void90;
    impl[38] = (void *)Void38;
    impl[230] = (void *)Int230;
    impl[129] = (void *)Int129;
    impl[87] = (void *)Bool87;
    impl[31] = (void *)Bool31;
    impl[47] = (void *)Int47;
    impl[41] = (void *)MenuCommandState;
    impl[22] = (void *)TranslateText;
    impl[35] = (void *)PluginTextUtf8;
    impl[76] = (void *)CheckVersion;
    impl[39] = (void *)CloseQuery;
    impl[115] = (void *)CommandLine;
    impl[25] = (void *)WindowHandle;
    impl[167] = (void *)MonitorChanged;
    impl[196] = (void *)PluginsText;
    impl[157] = (void *)MenuItemState;
    impl[262] = (void *)StatusText;
    impl[237] = (void *)RootNode;
    impl[266] = (void *)StructureRows;
    impl[267] = (void *)NodeText;
    impl[231] = (void *)Picture;
    impl[33] = (void *)ToolButtonBitmap;
    impl[154] = (void *)ToolButtonPng;
    impl[30] = (void *)MainSelectionStart;
    impl[88] = (void *)ShowMainSelection;
    impl[181] = (void *)FormCount;
    impl[182] = (void *)CreateForm;
    impl[183] = (void *)FreeForm;
    impl[184] = (void *)FormParent;
    impl[186] = (void *)FormCaption;
    impl[202] = (void *)ClaimDocument;
    impl[205] = (void *)HitPositions;
    impl[206] = (void *)CurrentPosition;
    impl[48] = (void *)PageInfo;
    impl[56] = (void *)HasData56;
    impl[254] = (void *)HasData254;
    impl[55] = (void *)PageData;
    impl[161] = (void *)PageSize;
    impl[49] = (void *)PageCreate;
    impl[50] = (void *)PageFree;
    impl[51] = (void *)PageText1;
    impl[52] = (void *)PageText2;
    impl[53] = (void *)PageShow;
    impl[54] = (void *)PageHide;
    impl[95] = (void *)PageTexts;
    impl[96] = (void *)PageGetText;
    impl[97] = (void *)PageValue;
    impl[166] = (void *)DocLinkHint;
    impl[168] = (void *)DocLinks;
    impl[240] = (void *)DocumentPassword;
    /* Release entries also reach the host's table only through UiArm, so a test that checks UiLive
       must arm the matching release slot too. */
    impl[ZUB_SLOT_RELEASE_TEXT] = (void *)ReleaseText;
    impl[ZUB_SLOT_RELEASE_RECORD_LIST] = (void *)ReleaseRecordList;
    impl[ZUB_SLOT_RELEASE_DOCUMENT_TEXT] = (void *)ReleaseDocumentText;
    impl[ZUB_SLOT_RELEASE_PICTURE] = (void *)ReleasePicture;
    RegisterRowSlots();
}

/* Must run before any UiArm. It prepares this plug-in's own list and leaves the table unchanged,
   so no slot is filled until the test asks for it. */
ZUB_EXPORT void InitW(ZubWindowHandle app, TPluginEntryTable *table)
{
    (void)app;
    entryTable = table;
    Register();
}

/* Gives out the same address that MenuCommandState compares with and the tool buttons return as
   their command. */
ZUB_EXPORT TZubMenuProc GetMenuCommand(void)
{
    return MenuCommand;
}

/* Puts the slot's entry into the table with an answer; false when this
 * plug-in has no entry for the slot. */
ZUB_EXPORT int32_t UiArm(int32_t slot, int32_t answer)
{
    /* The range tests come before impl is indexed, so a number outside the table is refused
       without being looked up. */
    if (!entryTable || slot <= 0 || slot >= SLOTS || !impl[slot])
        return 0;
    /* Stored before the table entry, so the first call through the slot already finds its answer.
       Arming a slot again just changes the answer: counters and texts stay, and nothing here sets
       them back. */
    answers[slot] = answer;
    entryTable->Slot[slot] = (uintptr_t)impl[slot];
    return 1;
}

ZUB_EXPORT void UiSetTexts(int32_t slot, const char16_t *text, const char16_t *text2)
{
    /* Does not ask for an entry in impl, because some texts belong to slots without one:
       OrderDetailsEx builds its list of changes from slot 66. A null text clears the old one; a
       slot out of range is ignored. */
    if (slot > 0 && slot < SLOTS) {
        Copy16(texts[slot], TEXT_MAX, text);
        Copy16(texts2[slot], TEXT_MAX, text2);
    }
}

ZUB_EXPORT void UiSetUtf8(int32_t slot, const char *text)
{
    if (slot > 0 && slot < SLOTS) {
        /* Copies at most 255 bytes; the line after it closes a text that was cut. Null is stored
           as an empty text, which makes TranslateText go back to appending its mark. */
        strncpy(utf8Texts[slot], text ? text : "", TEXT_MAX - 1);
        utf8Texts[slot][TEXT_MAX - 1] = 0;
    }
}

ZUB_EXPORT int32_t UiCalls(int32_t slot)
{
    /* Accepts slot 0, unlike the setters, because MenuCommand counts there. Out of range gives -1,
       which cannot be mistaken for a count of 0. */
    return slot >= 0 && slot < SLOTS ? calls[slot] : -1;
}

ZUB_EXPORT int32_t UiSeen(int32_t slot)
{
    return slot >= 0 && slot < SLOTS ? seen[slot] : -1;
}

ZUB_EXPORT int32_t UiIntArgument(int32_t slot)
{
    return slot >= 0 && slot < SLOTS ? intArguments[slot] : -1;
}

ZUB_EXPORT const char16_t *UiArgument(int32_t slot)
{
    /* Points into the array itself, so the next call of that entry changes the text behind the
       pointer. A caller that wants to compare two calls must copy the first. */
    return slot >= 0 && slot < SLOTS ? arguments[slot] : 0;
}

ZUB_EXPORT int32_t UiReleases(int32_t slot)
{
    return slot >= 0 && slot < SLOTS ? releases[slot] : -1;
}

/* Blocks handed to the host and not given back. */
ZUB_EXPORT int32_t UiLive(void)
{
    return live;
}

/* ---- row icons, print layouts, orders --------------------------------- */

INT_ENTRY(125)
INT_ENTRY(100)
INT_ENTRY(67)

static ZubBool IconVisible(int32_t localNo, const TApiRowRecord *row)
{
    ++calls[126];
    intArguments[126] = localNo;
    /* Of the row just the view letter is kept, enough to tell which row the host asked about. */
    Keep(126, row->ViewLetter);
    return (ZubBool)answers[126];
}

/* Each call makes a new picture block, so a host that asks once per row has as many blocks to give
   back. */
static const void *IconPng(int32_t localNo, const TApiRowRecord *row, ZubBool general,
    char16_t *hint, int32_t size, int32_t *byteCount)
{
    (void)row;
    ++calls[195];
    intArguments[195] = localNo;
    seen[195] = general;
    Copy16(hint, size, texts[195]);
    return NewPng(byteCount);
}

/* Returns the shared static bitmap: no block is counted and none has to be released. */
static const TZubBitmap *IconBitmap(
    int32_t localNo, const TApiRowRecord *row, ZubBool general, char16_t *hint, int32_t size)
{
    (void)row, (void)general;
    ++calls[128];
    intArguments[128] = localNo;
    Copy16(hint, size, texts[128]);
    return &Bitmap;
}

/* The tool buttons of a place: answers[247] buttons, each with the caption
 * texts[247] and a PNG picture; the place asked for is kept. */
static ZubBool PlaceButton(const char16_t *place, int32_t buttonNo, char16_t *caption,
    int32_t size, const void **data, int32_t *byteCount)
{
    ++calls[247];
    Keep(247, place);
    intArguments[247] = buttonNo;
    /* Place and number are kept before this test, so the request that ends the list can be read
       back as well. */
    if (buttonNo >= answers[247])
        return ZUB_FALSE;
    Copy16(caption, size, texts[247]);
    *data = NewPng(byteCount);
    return ZUB_TRUE;
}

static ZubBool HotspotHintPath(const char16_t *key, const char16_t *key2, const char16_t *t7,
    const char16_t *t6, const char16_t *t5, const char16_t *t4, const char16_t *t3, char16_t *hint,
    int32_t size, const char16_t *pathText)
{
    (void)key2, (void)t7, (void)t6, (void)t5, (void)t4, (void)t3, (void)pathText;
    ++calls[273];
    Keep(273, key);
    /* The hint buffer is optional; the answer is returned with or without it. */
    if (hint)
        Copy16(hint, size, texts[273]);
    return (ZubBool)answers[273];
}

static ZubBool HotspotHint(const char16_t *key, const char16_t *key2, const char16_t *t7,
    const char16_t *t6, const char16_t *t5, const char16_t *t4, const char16_t *t3, char16_t *hint,
    int32_t size)
{
    (void)key2, (void)t6, (void)t5, (void)t4, (void)t3;
    ++calls[60];
    Keep(60, key);
    /* Row 61 is free for this because RedirectLink keeps no text, so UiArgument(61) gives the t7
       of the last hint request. */
    Copy16(arguments[61], TEXT_MAX, t7);
    if (hint)
        Copy16(hint, size, texts[60]);
    return (ZubBool)answers[60];
}

static ZubBool RedirectLinkPath(const char16_t *key, const char16_t *key2, const char16_t *t7,
    const char16_t *t6, const char16_t *t5, const char16_t *t4, const char16_t *t3,
    char16_t *target1, char16_t *target2, char16_t *target3, int32_t size, const char16_t *pathText)
{
    (void)key, (void)key2, (void)t7, (void)t6, (void)t5, (void)t4, (void)t3, (void)pathText;
    ++calls[274];
    Copy16(target1, size, texts[274]);
    Copy16(target2, size, texts2[274]);
    /* A fixed third text, so a test can tell all three targets apart although a slot has just two
       texts. */
    Copy16(target3, size, u"3");
    return (ZubBool)answers[274];
}

/* The variant without pathText. It has its own texts, answer and counter, so a test sees which of
   the two the host called. */
static ZubBool RedirectLink(const char16_t *key, const char16_t *key2, const char16_t *t7,
    const char16_t *t6, const char16_t *t5, const char16_t *t4, const char16_t *t3,
    char16_t *target1, char16_t *target2, char16_t *target3, int32_t size)
{
    (void)key, (void)key2, (void)t7, (void)t6, (void)t5, (void)t4, (void)t3;
    ++calls[61];
    Copy16(target1, size, texts[61]);
    Copy16(target2, size, texts2[61]);
    Copy16(target3, size, u"3");
    return (ZubBool)answers[61];
}

static int32_t ColumnCount(const char16_t *table)
{
    ++calls[275];
    Keep(275, table);
    return answers[275];
}

static void Column(const char16_t *table, int32_t localNo, char16_t *text1, char16_t *text2,
    const char16_t *language, uint8_t *flag, int32_t size)
{
    (void)table;
    ++calls[276];
    intArguments[276] = localNo;
    /* Keeps the language and not the table; the table can be checked through ColumnCount, which
       keeps it under slot 275. */
    Keep(276, language);
    Copy16(text1, size, texts[276]);
    Copy16(text2, size, texts2[276]);
    *flag = 1;
}

static ZubBool ColumnValue(const char16_t *key, const char16_t *field, const char16_t *record,
    const char16_t *pathText, const char16_t *text2, char16_t *buffer, int32_t size)
{
    (void)field, (void)record, (void)pathText, (void)text2;
    ++calls[277];
    Keep(277, key);
    Copy16(buffer, size, texts[277]);
    return (ZubBool)answers[277];
}

static void VirtualFieldInfo(int32_t fieldNo, char16_t *table, char16_t *field,
    char16_t *tableCaption, char16_t *fieldCaption, const char16_t *language, int32_t size)
{
    (void)fieldNo, (void)language;
    ++calls[102];
    Copy16(table, size, texts[102]);
    Copy16(field, size, texts2[102]);
    /* Fixed captions, as the slot's two texts already serve for the table and field names. */
    Copy16(tableCaption, size, u"Tabelle");
    Copy16(fieldCaption, size, u"Feld");
}

static void VirtualFieldValueEx(const char16_t *field, const char16_t *text3, int32_t flag,
    int32_t context, const char16_t *table, const char16_t *record, const char16_t *text2,
    int32_t n2, int32_t n1, char16_t *buffer, int32_t size)
{
    (void)text3, (void)flag, (void)context, (void)table, (void)record, (void)text2, (void)n2;
    ++calls[138];
    Keep(138, field);
    /* The parameters come as n2, then n1; the second of them is the one kept. */
    intArguments[138] = n1;
    Copy16(buffer, size, texts[138]);
}

static void VirtualFieldValue(const char16_t *field, const char16_t *text3, int32_t flag,
    int32_t context, const char16_t *table, const char16_t *record, const char16_t *text2,
    char16_t *buffer, int32_t size)
{
    (void)text3, (void)flag, (void)context, (void)table, (void)record, (void)text2;
    ++calls[103];
    Keep(103, field);
    Copy16(buffer, size, texts[103]);
}

static int32_t VirtualFieldLines(const char16_t *field, const char16_t *text3, int32_t flag,
    int32_t context, const char16_t *table, const char16_t *record, const char16_t *text2)
{
    (void)field, (void)text3, (void)flag, (void)context, (void)table, (void)record, (void)text2;
    ++calls[139];
    return answers[139];
}

static int32_t PropertyKeyCount(const char16_t *className)
{
    ++calls[147];
    Keep(147, className);
    return answers[147];
}

static void PropertyKey(int32_t keyNo, char16_t *buffer, int32_t size)
{
    ++calls[148];
    /* Number 0 gives the first text and every other number the second, so an answer of 2 in slot
       147 fits the two keys that can be set. */
    Copy16(buffer, size, keyNo == 0 ? texts[148] : texts2[148]);
}

static int32_t EditProperty(
    int32_t x, int32_t y, const char16_t *key, const char16_t *config, char16_t **changed)
{
    (void)x, (void)y, (void)config;
    ++calls[151];
    /* A new list is handed out on each call, whatever the answer, so the block has to be released
       even when the edit reports 0. */
    Keep(151, key);
    *changed = NewList(151);
    return answers[151];
}

static ZubBool ConfirmOrderAction(const char16_t *orderText, int32_t action)
{
    ++calls[9];
    Keep(9, orderText);
    intArguments[9] = action;
    return (ZubBool)answers[9];
}

static void OrderFieldInfo(int32_t fieldNo, char16_t *section, char16_t *name, char16_t *caption,
    char16_t *columnCaption, const char16_t *language, int32_t size)
{
    ++calls[68];
    Keep(68, language);
    char16_t numbered[TEXT_MAX];
    /* Cuts the name to 253 units, so that the digit at 253 and the zero at 254 still fit into the
       array. */
    Copy16(numbered, TEXT_MAX - 2, texts2[68]);
    int32_t n = Length16(numbered);
    /* Gives every field its own name from a single text: "name" becomes "name0" for field 0 and
       "name2" for field 2. The digit holds for field numbers 0 to 9. */
    numbered[n] = (char16_t)(u'0' + fieldNo);
    numbered[n + 1] = 0;
    Copy16(section, size, texts[68]);
    Copy16(name, size, numbered);
    Copy16(caption, size, u"caption");
    Copy16(columnCaption, size, numbered);
}

/* The value of a field is its name and, with the flag, a star. */
static void OrderFieldValue(const char16_t *section, const char16_t *name, const char16_t *record,
    const char16_t *record2, char16_t *buffer, int32_t size, ZubBool flag)
{
    (void)section, (void)record;
    ++calls[69];
    seen[69] = record2 ? 1 : 0;
    Copy16(buffer, size, name);
    if (flag) {
        int32_t n = Length16(buffer);
        /* The star is added only with room for it and the zero: "name2" becomes "name2*" with size
           7 and stays as it is with size 6. */
        if (n + 1 < size) {
            buffer[n] = u'*';
            buffer[n + 1] = 0;
        }
    }
}

/* 0: empties the text; 1: puts the slot's 8-bit text in; 2: leaves it. */
static void ChangeOrderText(const char16_t *text1, const char16_t *text2, const char16_t *text4,
    const char16_t *current, char *buffer, int32_t size)
{
    (void)text2, (void)text4;
    ++calls[16];
    Keep(16, text1);
    /* Row 17 takes the current text, as row 16 already holds text1; this plug-in has no entry for
       slot 17. */
    Copy16(arguments[17], TEXT_MAX, current);
    if (answers[16] == 0)
        buffer[0] = 0;
    else if (answers[16] == 1) {
        strncpy(buffer, utf8Texts[16], (size_t)size - 1);
        buffer[size - 1] = 0;
    }
}

static void ChangeOrderText2(const char16_t *text1, const char16_t *text2, const char16_t *text4,
    const char16_t *current, char *buffer, int32_t size, int32_t value)
{
    (void)text1, (void)text2, (void)text4, (void)current;
    ++calls[70];
    intArguments[70] = value;
    /* Here 0 leaves the text alone and any other answer replaces it, whereas in ChangeOrderText 0
       empties the text. */
    if (answers[70]) {
        strncpy(buffer, utf8Texts[70], (size_t)size - 1);
        buffer[size - 1] = 0;
    }
}

static ZubBool OrderDetailsEx(const char16_t *field1, const char16_t *field2, const char16_t *lines,
    const char16_t *text1, ZubBool flag1, ZubBool flag2, const char16_t *text2, char16_t *details,
    char16_t *note, int32_t size, const char16_t *record, char16_t **changed)
{
    (void)field2, (void)text1, (void)flag1, (void)flag2, (void)text2, (void)record;
    ++calls[65];
    Keep(65, lines);
    /* Row 42 is free for field1 because OrderDetails keeps no text. UiArgument(42) therefore tells
       about this entry, while UiCalls(42) counts the other one. */
    Copy16(arguments[42], TEXT_MAX, field1);
    Copy16(details, size, texts[65]);
    /* Both texts of slot 65 are used up by the details and the note, so the changes come from the
       texts of slot 66. That list is made on every call, an empty one when no text is set. */
    Copy16(note, size, texts2[65]);
    *changed = NewList(66);
    return (ZubBool)answers[65];
}

/* Counts and answers, but writes neither buffer; with both slots armed, the counters show which of
   the two the host prefers. */
static ZubBool OrderDetails(const char16_t *field1, const char16_t *field2, const char16_t *lines,
    const char16_t *text1, ZubBool flag1, ZubBool flag2, const char16_t *text2, char16_t *details,
    char16_t *note, int32_t size)
{
    (void)field1, (void)field2, (void)lines, (void)text1, (void)flag1, (void)flag2, (void)text2;
    (void)details, (void)note, (void)size;
    ++calls[42];
    return (ZubBool)answers[42];
}

/* Answer bit 0: the result; bit 1: hand back changes (the slot's texts as
 * field and value). */
static ZubBool ChangeRecord(const char16_t *table, const char16_t *record2, char16_t **changed)
{
    (void)record2;
    ++calls[123];
    Keep(123, table);
    /* Without bit 1 the host's pointer is left as it was and no block is made. Answer 3 gives
       changes and true, 2 gives changes with a false result. */
    if (answers[123] & 2)
        *changed = NewList(123);
    return (answers[123] & 1) ? ZUB_TRUE : ZUB_FALSE;
}

/* ---- basket: field visibility, additions, quantity, options, labels ---- */

/* Answer 0 hides, 1 shows, 2 keeps the host's default; the key is kept. */
static ZubBool OrderFlag(const char16_t *text, ZubBool defaultValue, ZubBool flag)
{
    ++calls[64];
    Keep(64, text);
    seen[64] = flag ? 1 : 0;
    if (answers[64] == 2)
        return defaultValue;
    return answers[64] ? ZUB_TRUE : ZUB_FALSE;
}

/* Hands the lines back (texts[77] replaces the first line when set); the
 * first flag is kept in seen. */
static ZubBool OrderRows(const char16_t *t1, const char16_t *t2, const char16_t *t3,
    const char16_t *lines, char16_t *output, int32_t size, ZubBool flag2, ZubBool flag1,
    const char16_t *record, char16_t **changed)
{
    (void)t2, (void)t3, (void)flag2, (void)record, (void)changed;
    ++calls[77];
    Keep(77, t1);
    seen[77] = flag1 ? 1 : 0;
    /* Copies all lines first, so the output is complete even when no replacement is set or it does
       not fit. */
    Copy16(output, size, lines);
    if (texts[77][0]) {
        int32_t n = Length16(texts[77]);
        const char16_t *rest = lines;
        /* Stops at the first carriage return and keeps it as part of the rest: "a", CR, LF, "b"
           with the text "X" becomes "X", CR, LF, "b". The rest is read from lines after the output
           was written, so the two must be separate buffers. */
        while (*rest && *rest != u'\r')
            ++rest;
        if (n < size) {
            memcpy(output, texts[77], (size_t)n * sizeof(char16_t));
            Copy16(output + n, size - n, rest);
        }
    }
    return (ZubBool)answers[77];
}

/* Puts texts[122] into the quantity when set; keeps the quantity it got. */
static ZubBool OrderEdit(const char16_t *t1, const char16_t *t2, const char16_t *t3,
    const char16_t *lines, char16_t *value, int32_t valueSize, char16_t *output, int32_t outputSize,
    ZubBool flag1, ZubBool flag2, ZubBool flag3, const char16_t *record, char16_t **changed)
{
    (void)t1, (void)t2, (void)t3, (void)flag1, (void)flag3, (void)record, (void)changed;
    ++calls[122];
    /* Has to come before the replacement below, otherwise the kept text would be the new quantity
       instead of the one the host passed. */
    Keep(122, value);
    seen[122] = flag2 ? 1 : 0;
    Copy16(output, outputSize, lines);
    if (texts[122][0])
        Copy16(value, valueSize, texts[122]);
    return (ZubBool)answers[122];
}

/* The answer's bit 0 is the result, bit 1 the dialog switch, bit 2 the
 * switch that skips the question; the presets are seen as bits 0-6 (F1-F7). */
static ZubBool OrderOptions(
    ZubBool *f1, ZubBool *f2, ZubBool *f7, ZubBool *f6, ZubBool *f5, ZubBool *f4, ZubBool *f3)
{
    /* The parameters arrive as f1, f2, then f7 down to f3. Sorting the pointers here makes bit 0
       stand for f1 and bit 6 for f7. */
    ZubBool *flags[7] = { f1, f2, f3, f4, f5, f6, f7 };
    /* The loop adds bits to this value, so those of an earlier call must be cleared first. It has
       to read the presets before f1 and f2 are overwritten: f1 and f3 set give 1 + 4 = 5. */
    seen[121] = 0;
    for (int i = 0; i < 7; ++i)
        seen[121] |= (*flags[i] ? 1 : 0) << i;
    ++calls[121];
    *f1 = (answers[121] & 2) ? ZUB_TRUE : ZUB_FALSE;
    *f2 = (answers[121] & 4) ? ZUB_TRUE : ZUB_FALSE;
    return (answers[121] & 1) ? ZUB_TRUE : ZUB_FALSE;
}

static int32_t OrderRowItemCount(void)
{
    ++calls[117];
    return answers[117];
}

/* Caption texts[118], name texts2[118]; the position moves by the answer. */
static void OrderRowItem(int32_t itemNo, const char16_t *text, int32_t *b, int32_t *a,
    char16_t *buf1, char16_t *buf2, int32_t size)
{
    (void)text;
    ++calls[118];
    /* The item number is kept, and both coordinates move by the same amount: answer 5 turns a =
       10, b = 20 into 15 and 25. The caption goes to buf2 and the name to buf1, against the order
       of the parameters. */
    seen[118] = itemNo;
    *a += answers[118];
    *b += answers[118];
    Copy16(buf2, size, texts[118]);
    Copy16(buf1, size, texts2[118]);
}

/* The order channel: caption texts[11] (offered while answers[11] is not 0),
 * the picture (answers[156] not 0), the check mode answers[13]; a run keeps
 * its first text (the order id) and its second in texts2[12]. */
static ZubBool OrderButtonCaption(char16_t *buffer, int32_t size)
{
    ++calls[11];
    Copy16(buffer, size, texts[11]);
    return (ZubBool)answers[11];
}

static void RunOrderButton(const char16_t *text, const char16_t *text2)
{
    ++calls[12];
    Keep(12, text);
    Copy16(texts2[12], TEXT_MAX, text2);
}

static int32_t OrderButtonKind(void)
{
    ++calls[13];
    return answers[13];
}

/* The order window's handle: seen[24] tells whether it was one. */
static ZubBool OrderWindowHandle(ZubWindowHandle handle)
{
    ++calls[24];
    seen[24] = handle != 0;
    return (ZubBool)answers[24];
}

/* Hides the control whose id is answers[14]. */
static ZubBool OrderOptionOff(int32_t option, ZubBool flag)
{
    (void)flag;
    ++calls[14];
    /* Any option but the one in the answer gets false, so exactly one id is affected at a time. */
    return option == answers[14] ? ZUB_TRUE : ZUB_FALSE;
}

static ZubBool OrderButtonPicture(const TZubBitmap **bitmap)
{
    ++calls[156];
    *bitmap = &Bitmap;
    /* The bitmap pointer is set even with answer 0, so the result alone tells whether a picture is
       offered. */
    return (ZubBool)answers[156];
}

/* One named parameter: name texts[43], value texts2[43]; setting it (while
 * answers[44] is not 0) replaces the value. */
static int Same16(const char16_t *a, const char16_t *b)
{
    int32_t i = 0;
    /* A null text equals nothing, not even another null. */
    if (!a || !b)
        return 0;
    for (; a[i] && a[i] == b[i]; ++i)
        ;
    /* The loop ends at the first difference or at the end of a, so equality here means that both
       texts ended together. "ab" and "abc" stop at index 2, where 0 differs from c. Upper and
       lower case count as different. */
    return a[i] == b[i];
}

static void GetParam(const char16_t *name, char16_t *buffer, int32_t size)
{
    ++calls[43];
    Keep(43, name);
    /* An unknown name clears the buffer, so no old content can be taken for a value. */
    Copy16(buffer, size, Same16(name, texts[43]) ? texts2[43] : u"");
}

static ZubBool SetParam(const char16_t *name, const char16_t *value)
{
    ++calls[44];
    Keep(44, name);
    /* The name is kept before this test, so a refused attempt can be read back too. Both the
       answer and the name must allow the change. */
    if (!answers[44] || !Same16(name, texts[43]))
        return ZUB_FALSE;
    /* Writes to the place GetParam reads from, so the host gets the new value back on its next
       query. */
    Copy16(texts2[43], TEXT_MAX, value);
    return ZUB_TRUE;
}

/* The value of the named parameter as the host left it. */
ZUB_EXPORT const char16_t *UiParamValue(void)
{
    return texts2[43];
}

/* Calls the host's order command (slot 10); -1 when the host gave none. */
ZUB_EXPORT int32_t UiOrderCommand(int32_t code, const char16_t *text)
{
    /* Looked up on each call instead of once in InitW, so a command that the host enters later is
       found as well. */
    TZubOrderCommandCallback command = entryTable
        ? ZUB_GET_ENTRY(entryTable, ZUB_SLOT_ORDER_COMMAND, TZubOrderCommandCallback)
        : 0;
    if (!command)
        return -1;
    /* Reduced to 1 or 0, which keeps the host's refusal apart from the -1 for a missing command. */
    return command(code, text) ? 1 : 0;
}

/* The module a print layout prints, with its version and the sheet flag. */
static void PrintModule(const char16_t *module, const char16_t *version, ZubBool flag)
{
    ++calls[153];
    intArguments[153] = flag;
    /* Module "m" and version "2" are kept as "m/2", so a single UiArgument call checks both. */
    KeepPair(153, module, u'/', version);
}

/* The second half of Register, under the same rule for slot numbers. No slot appears in both
   halves; one that did would end up with the function entered here, since Register calls this
   last. */
static void RegisterRowSlots(void)
{
    impl[153] = (void *)PrintModule;
    impl[125] = (void *)Int125;
    impl[126] = (void *)IconVisible;
    impl[195] = (void *)IconPng;
    impl[247] = (void *)PlaceButton;
    impl[128] = (void *)IconBitmap;
    impl[273] = (void *)HotspotHintPath;
    impl[60] = (void *)HotspotHint;
    impl[274] = (void *)RedirectLinkPath;
    impl[61] = (void *)RedirectLink;
    impl[275] = (void *)ColumnCount;
    impl[276] = (void *)Column;
    impl[277] = (void *)ColumnValue;
    impl[100] = (void *)Int100;
    impl[102] = (void *)VirtualFieldInfo;
    impl[138] = (void *)VirtualFieldValueEx;
    impl[103] = (void *)VirtualFieldValue;
    impl[139] = (void *)VirtualFieldLines;
    impl[147] = (void *)PropertyKeyCount;
    impl[148] = (void *)PropertyKey;
    impl[151] = (void *)EditProperty;
    impl[9] = (void *)ConfirmOrderAction;
    impl[11] = (void *)OrderButtonCaption;
    impl[12] = (void *)RunOrderButton;
    impl[13] = (void *)OrderButtonKind;
    impl[14] = (void *)OrderOptionOff;
    impl[24] = (void *)OrderWindowHandle;
    impl[156] = (void *)OrderButtonPicture;
    impl[43] = (void *)GetParam;
    impl[44] = (void *)SetParam;
    impl[67] = (void *)Int67;
    impl[68] = (void *)OrderFieldInfo;
    impl[69] = (void *)OrderFieldValue;
    impl[16] = (void *)ChangeOrderText;
    impl[70] = (void *)ChangeOrderText2;
    impl[65] = (void *)OrderDetailsEx;
    impl[42] = (void *)OrderDetails;
    impl[123] = (void *)ChangeRecord;
    impl[64] = (void *)OrderFlag;
    impl[77] = (void *)OrderRows;
    impl[122] = (void *)OrderEdit;
    impl[121] = (void *)OrderOptions;
    impl[117] = (void *)OrderRowItemCount;
    impl[118] = (void *)OrderRowItem;
}
