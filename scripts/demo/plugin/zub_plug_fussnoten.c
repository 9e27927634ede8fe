/*
 * ZubPlugFussnoten: the footnotes of a catalogue's parts-list prints, as a
 * vendor ships them with a catalogue. A sample plug-in of the viewer's
 * plug-in SDK: copy this folder and build it against the SDK (README.md).
 *
 * What it does:
 *  - The catalogue names its footnote file in its project file, under
 *    PLUGINS\Fussnoten\Datei (relative to the project file's folder). A
 *    catalogue without that key gets nothing from the plug-in: no footnotes,
 *    no field to choose, no menu command.
 *  - The footnote file (UTF-8) holds one footnote a line:
 *        module <TAB> version <TAB> text
 *    "*" as module or version stands for every one; "|" in the text starts a
 *    new line of the footnote; lines that start with "#" are comments.
 *  - Print layouts get the field [FUSSNOTEN].[TEXT] in their footnote tables
 *    (slots 100 to 102): the parts-list print shows a parts list's footnotes
 *    there (slots 104 to 107), one record per footnote, split by lines where
 *    a page is full.
 *  - The menu command "Optionen > Fußnoten drucken" (GetMenuItem) switches
 *    the footnotes on and off; its check mark shows the state (slot 41).
 *
 * Everything is plain C on the viewer's user-interface thread; no memory
 * crosses the boundary, so the plug-in needs no release slot.
 */
#include "zub_plugin_sdk.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_NOTES 64
#define MAX_LINES 16
#define MAX_TEXT 240
#define MAX_KEY 64
#define MAX_PATH_BYTES 4096

typedef struct TFootnote {
    char16_t Module[MAX_KEY];
    char16_t Version[MAX_KEY];
    int32_t LineCount;
    char16_t Lines[MAX_LINES][MAX_TEXT];
} TFootnote;

static TFootnote notes[MAX_NOTES];
static int32_t noteCount;
/* the project file the footnotes were read for ("" before the first read) */
static char loadedFor[MAX_PATH_BYTES];
static int loaded;
/* the footnotes of the catalogue are printed (the menu command's state) */
static int printing = 1;
/* the footnotes of the module being printed, as indexes into notes */
static int32_t moduleNotes[MAX_NOTES];
static int32_t moduleNoteCount;
static char16_t currentModule[MAX_KEY];
static char16_t currentVersion[MAX_KEY];

static const char FileKey[] = "PLUGINS\\Fussnoten\\Datei";

/* ---- texts ----------------------------------------------------------- */

static size_t Length16(const char16_t *text)
{
    size_t n = 0;
    while (text && text[n])
        ++n;
    return n;
}

static int Same16(const char16_t *a, const char16_t *b)
{
    size_t n = Length16(a);
    return n == Length16(b) && (n == 0 || memcmp(a, b, n * sizeof(char16_t)) == 0);
}

/* Copies the text when it fits the buffer with its zero; else the buffer
 * holds an empty text (the SDK's rule). */
static void Copy16(char16_t *buffer, int32_t size, const char16_t *text)
{
    size_t n = Length16(text);
    if (!buffer || size <= 0)
        return;
    if (n + 1 > (size_t)size) {
        buffer[0] = 0;
        return;
    }
    if (n)
        memcpy(buffer, text, n * sizeof(char16_t));
    buffer[n] = 0;
}

/* UTF-8 bytes [from, to) as UTF-16 into out (capacity size, zero ended);
 * characters beyond the capacity are dropped. */
static void Utf8To16(const char *from, const char *to, char16_t *out, size_t size)
{
    size_t at = 0;
    const unsigned char *p = (const unsigned char *)from;
    const unsigned char *end = (const unsigned char *)to;
    while (p < end && at + 2 < size) {
        uint32_t c = *p++;
        int more = 0;
        if (c >= 0xF0) {
            c &= 0x07;
            more = 3;
        } else if (c >= 0xE0) {
            c &= 0x0F;
            more = 2;
        } else if (c >= 0xC0) {
            c &= 0x1F;
            more = 1;
        } else if (c >= 0x80) {
            c = 0xFFFD; /* a stray continuation byte */
        }
        while (more-- > 0 && p < end && (*p & 0xC0) == 0x80)
            c = (c << 6) | (*p++ & 0x3F);
        if (c >= 0x10000) {
            c -= 0x10000;
            out[at++] = (char16_t)(0xD800 + (c >> 10));
            out[at++] = (char16_t)(0xDC00 + (c & 0x3FF));
        } else {
            out[at++] = (char16_t)c;
        }
    }
    out[at] = 0;
}

static int Matches(const char16_t *pattern, const char16_t *value)
{
    return (pattern[0] == u'*' && pattern[1] == 0) || Same16(pattern, value);
}

/* ---- the footnote file ----------------------------------------------- */

/* A line of the file: module, version, text with "|" between its lines. */
static void AddNote(char *line)
{
    char *tab1 = strchr(line, '\t');
    char *tab2 = tab1 ? strchr(tab1 + 1, '\t') : NULL;
    if (noteCount >= MAX_NOTES || !tab2)
        return;
    TFootnote *note = &notes[noteCount];
    memset(note, 0, sizeof *note);
    Utf8To16(line, tab1, note->Module, MAX_KEY);
    Utf8To16(tab1 + 1, tab2, note->Version, MAX_KEY);
    const char *text = tab2 + 1;
    while (*text && note->LineCount < MAX_LINES) {
        const char *bar = strchr(text, '|');
        const char *end = bar ? bar : text + strlen(text);
        Utf8To16(text, end, note->Lines[note->LineCount++], MAX_TEXT);
        if (!bar)
            break;
        text = bar + 1;
    }
    if (note->LineCount > 0)
        ++noteCount;
}

/* The footnote file's name as the catalogue gives it, relative to the
 * project file's folder; it must stay inside that folder (a name that
 * starts with a slash is taken below the folder too). */
static int FootnoteFile(const char *project, char *path, size_t size)
{
    char name[1024];
    char value[1] = { 0 };
    name[0] = 0;
    ZubApiGetConfig(101, FileKey, value, (int32_t)sizeof value, name, (int32_t)sizeof name);
    if (!name[0] || strstr(name, ".."))
        return 0;
    for (char *c = name; *c; ++c)
        if (*c == '\\')
            *c = '/';
    const char *slash = strrchr(project, '/');
    size_t folder = slash ? (size_t)(slash - project) : 0;
    if (!slash || folder + 1 + strlen(name) + 1 > size)
        return 0;
    memcpy(path, project, folder);
    path[folder] = '/';
    strcpy(path + folder + 1, name);
    return 1;
}

/* Reads the footnotes of the open catalogue, once per project file. */
static void Load(void)
{
    char project[MAX_PATH_BYTES];
    char value[1] = { 0 };
    project[0] = 0;
    ZubApiGetConfig(19, "", value, (int32_t)sizeof value, project, (int32_t)sizeof project);
    if (loaded && strcmp(project, loadedFor) == 0)
        return;
    loaded = 1;
    snprintf(loadedFor, sizeof loadedFor, "%s", project);
    noteCount = 0;
    moduleNoteCount = 0;
    char path[MAX_PATH_BYTES];
    if (!project[0] || !FootnoteFile(project, path, sizeof path))
        return;
    FILE *file = fopen(path, "rb");
    if (!file)
        return;
    char line[4096];
    while (fgets(line, (int)sizeof line, file)) {
        size_t n = strlen(line);
        while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r'))
            line[--n] = 0;
        /* a byte order mark at the start */
        char *start = line;
        if ((unsigned char)start[0] == 0xEF && (unsigned char)start[1] == 0xBB
            && (unsigned char)start[2] == 0xBF)
            start += 3;
        if (start[0] && start[0] != '#')
            AddNote(start);
    }
    fclose(file);
}

static int HasFootnotes(void)
{
    Load();
    return noteCount > 0;
}

/* The footnotes of the module: those whose module and version match. */
static void SelectModule(const char16_t *module, const char16_t *version)
{
    Load();
    Copy16(currentModule, MAX_KEY, module);
    Copy16(currentVersion, MAX_KEY, version);
    moduleNoteCount = 0;
    if (!printing)
        return;
    for (int32_t i = 0; i < noteCount; ++i)
        if (Matches(notes[i].Module, currentModule) && Matches(notes[i].Version, currentVersion))
            moduleNotes[moduleNoteCount++] = i;
}

static const TFootnote *ModuleNote(
    const char16_t *module, const char16_t *version, int32_t index)
{
    if (!Same16(module, currentModule) || !Same16(version, currentVersion))
        SelectModule(module, version);
    return index >= 0 && index < moduleNoteCount ? &notes[moduleNotes[index]] : NULL;
}

/* ---- virtual field of print layouts ---------------------------------- */

/* The field exists whenever the plug-in is loaded (the viewer asks once per
 * process); it is offered only where the catalogue has footnotes. */
static int32_t VirtualFieldCount(void)
{
    return 1;
}

static int IsGerman(const char16_t *language)
{
    return !language || !language[0] || (language[0] == u'D' && language[1] == u'E');
}

static void VirtualFieldInfo(int32_t fieldNo, char16_t *table, char16_t *field,
    char16_t *tableCaption, char16_t *fieldCaption, const char16_t *language, int32_t size)
{
    if (fieldNo != 0)
        return;
    Copy16(table, size, u"FUSSNOTEN");
    Copy16(field, size, u"TEXT");
    Copy16(tableCaption, size, IsGerman(language) ? u"Fußnoten" : u"Footnotes");
    Copy16(fieldCaption, size, IsGerman(language) ? u"Fußnotentext" : u"Footnote text");
}

/* The field belongs in footnote tables (data type 4) of a catalogue with
 * footnotes. */
static ZubBool VirtualFieldAvailable(int32_t fieldNo, int32_t type, int32_t flag, int32_t kind)
{
    (void)flag;
    (void)kind;
    return fieldNo == 0 && type == 4 && HasFootnotes() ? ZUB_TRUE : ZUB_FALSE;
}

static ZubBool CheckVirtualField(const char16_t *table, const char16_t *field)
{
    return Same16(table, u"FUSSNOTEN") && Same16(field, u"TEXT") ? ZUB_TRUE : ZUB_FALSE;
}

/* ---- the footnotes of the parts-list print --------------------------- */

/* A parts list's print starts: the file may have changed since. */
static void PartsListPrintStart(const char16_t *text1, const char16_t *text2)
{
    (void)text1;
    (void)text2;
    loaded = 0;
    currentModule[0] = 0;
    currentVersion[0] = 0;
}

/* The number of footnotes of the module. */
static int32_t FootnoteCount(const char16_t *module, const char16_t *version)
{
    SelectModule(module, version);
    return moduleNoteCount;
}

/* The number of lines of footnote n of the module. */
static int32_t FootnoteLines(const char16_t *module, const char16_t *version, int32_t n)
{
    const TFootnote *note = ModuleNote(module, version, n);
    return note ? note->LineCount : 0;
}

/* Lines first to last (-1: to the end) of footnote n, joined by CR LF. */
static void FootnoteText(const char16_t *field, const char16_t *version, const char16_t *module,
    const char16_t *language, const char16_t *table, int32_t n, int32_t last, int32_t first,
    char16_t *buffer, int32_t size)
{
    (void)language;
    Copy16(buffer, size, u"");
    const TFootnote *note = ModuleNote(module, version, n);
    if (!note || !CheckVirtualField(table, field))
        return;
    if (last < 0 || last >= note->LineCount)
        last = note->LineCount - 1;
    if (first < 0)
        first = 0;
    char16_t text[MAX_LINES * (MAX_TEXT + 2)];
    size_t at = 0;
    for (int32_t i = first; i <= last; ++i) {
        if (at) {
            text[at++] = u'\r';
            text[at++] = u'\n';
        }
        size_t length = Length16(note->Lines[i]);
        memcpy(text + at, note->Lines[i], length * sizeof(char16_t));
        at += length;
    }
    text[at] = 0;
    Copy16(buffer, size, text);
}

/* ---- the menu command ------------------------------------------------ */

static void TogglePrinting(void)
{
    printing = !printing;
    currentModule[0] = 0;
    currentVersion[0] = 0;
}

/* Shown only for a catalogue with footnotes; checked while they print. */
static void MenuCommandState(TZubMenuProc command, ZubBool *enabled, ZubBool *visible, ZubBool *checked)
{
    if (command != &TogglePrinting)
        return;
    const int has = HasFootnotes();
    *visible = has ? ZUB_TRUE : ZUB_FALSE;
    *enabled = has ? ZUB_TRUE : ZUB_FALSE;
    *checked = has && printing ? ZUB_TRUE : ZUB_FALSE;
}

/* ---- the exports ----------------------------------------------------- */

ZUB_EXPORT const char *GetFileVersionText(void)
{
    return "6.0";
}

ZUB_EXPORT void SetUTF8Mode(int32_t mode)
{
    (void)mode;
}

ZUB_EXPORT void InitW(ZubWindowHandle app, TPluginEntryTable *table)
{
    (void)app;
    ZUB_SET_ENTRY(table, ZUB_SLOT_VIRTUAL_FIELD_COUNT, &VirtualFieldCount);
    ZUB_SET_ENTRY(table, ZUB_SLOT_VIRTUAL_FIELD_INFO, &VirtualFieldInfo);
    ZUB_SET_ENTRY(table, ZUB_SLOT_VIRTUAL_FIELD_AVAILABLE, &VirtualFieldAvailable);
    ZUB_SET_ENTRY(table, ZUB_SLOT_CHECK_VIRTUAL_FIELD, &CheckVirtualField);
    ZUB_SET_ENTRY(table, ZUB_SLOT_PARTS_LIST_PRINT_START, &PartsListPrintStart);
    ZUB_SET_ENTRY(table, ZUB_SLOT_MODULE_PRINT_VALUE, &FootnoteCount);
    ZUB_SET_ENTRY(table, ZUB_SLOT_NOTE_PRINT_VALUE, &FootnoteLines);
    ZUB_SET_ENTRY(table, ZUB_SLOT_NOTE_PRINT_TEXT, &FootnoteText);
    ZUB_SET_ENTRY(table, ZUB_SLOT_MENU_COMMAND_STATE, &MenuCommandState);
}

/* The menu command: the texts are UTF-8 (SetUTF8Mode is exported). */
ZUB_EXPORT TZubMenuProc GetMenuItem(const char **mainMenu, const char **subMenu, const char **hint)
{
    *mainMenu = "!!Optionen";
    *subMenu = "!!Fußnoten drucken";
    *hint = "";
    return &TogglePrinting;
}
