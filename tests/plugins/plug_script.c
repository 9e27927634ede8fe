/*
 * The scripted plug-in: the test chooses which slots it fills, with which
 * kind of entry and which answer, and reads back how often each kind was
 * called. Copies of the library under other names are separate plug-ins.
 */
#include "plugins/sdk/zub_plugin_sdk.h"

#include <string.h>

enum Kind {
    KindVoid, /* void (void) */
    KindBool, /* ZubBool (void) */
    KindInt, /* int32_t (void) */
    KindBoolTexts, /* ZubBool (const char16_t *, const char16_t *) */
    KindItem, /* int32_t (int32_t local): answer * 1000 + local */
    KindNamedText, /* void (const char16_t *name, char16_t *buffer, int32_t size) */
    KindLevel, /* int32_t (char16_t *buffer, int32_t size): writes the text, answers the answer */
    KindBoolText, /* ZubBool (char16_t *buffer, int32_t size): writes the text */
    KindText, /* void (char16_t *buffer, int32_t size) */
    KindCount
};

static TPluginEntryTable *entryTable;
static int32_t answers[KindCount];
static int32_t calls[KindCount];
static char16_t text[256];
static char16_t lastArgument[512];

static void WriteText(char16_t *buffer, int32_t size)
{
    int32_t length = 0;
    while (text[length])
        ++length;
    if (size <= 0)
        return;
    if (length >= size)
        length = size - 1;
    memcpy(buffer, text, (size_t)length * sizeof(char16_t));
    buffer[length] = 0;
}

static void KeepArgument(const char16_t *argument)
{
    int32_t i = 0;
    if (argument)
        for (; argument[i] && i < 511; ++i)
            lastArgument[i] = argument[i];
    lastArgument[i] = 0;
}

static void VoidEntry(void)
{
    ++calls[KindVoid];
}

static ZubBool BoolEntry(void)
{
    ++calls[KindBool];
    return (ZubBool)answers[KindBool];
}

static int32_t IntEntry(void)
{
    ++calls[KindInt];
    return answers[KindInt];
}

static ZubBool BoolTextsEntry(const char16_t *first, const char16_t *second)
{
    (void)second;
    ++calls[KindBoolTexts];
    KeepArgument(first);
    return (ZubBool)answers[KindBoolTexts];
}

static int32_t ItemEntry(int32_t local)
{
    ++calls[KindItem];
    return answers[KindItem] * 1000 + local;
}

static void NamedTextEntry(const char16_t *name, char16_t *buffer, int32_t size)
{
    ++calls[KindNamedText];
    KeepArgument(name);
    WriteText(buffer, size);
}

static int32_t LevelEntry(char16_t *buffer, int32_t size)
{
    ++calls[KindLevel];
    WriteText(buffer, size);
    return answers[KindLevel];
}

static ZubBool BoolTextEntry(char16_t *buffer, int32_t size)
{
    ++calls[KindBoolText];
    WriteText(buffer, size);
    return (ZubBool)answers[KindBoolText];
}

static void TextEntry(char16_t *buffer, int32_t size)
{
    ++calls[KindText];
    WriteText(buffer, size);
}

ZUB_EXPORT const char *GetFileVersionText(void)
{
    return "6.0";
}

ZUB_EXPORT void InitW(ZubWindowHandle app, TPluginEntryTable *table)
{
    (void)app;
    entryTable = table;
}

/* Puts the entry of the kind into the slot with its answer. */
ZUB_EXPORT void ScriptArm(int32_t slot, int32_t kind, int32_t answer)
{
    if (!entryTable || kind < 0 || kind >= KindCount)
        return;
    answers[kind] = answer;
    switch (kind) {
    case KindVoid:
        ZUB_SET_ENTRY(entryTable, slot, &VoidEntry);
        break;
    case KindBool:
        ZUB_SET_ENTRY(entryTable, slot, &BoolEntry);
        break;
    case KindInt:
        ZUB_SET_ENTRY(entryTable, slot, &IntEntry);
        break;
    case KindBoolTexts:
        ZUB_SET_ENTRY(entryTable, slot, &BoolTextsEntry);
        break;
    case KindItem:
        ZUB_SET_ENTRY(entryTable, slot, &ItemEntry);
        break;
    case KindNamedText:
        ZUB_SET_ENTRY(entryTable, slot, &NamedTextEntry);
        break;
    case KindLevel:
        ZUB_SET_ENTRY(entryTable, slot, &LevelEntry);
        break;
    case KindBoolText:
        ZUB_SET_ENTRY(entryTable, slot, &BoolTextEntry);
        break;
    case KindText:
        ZUB_SET_ENTRY(entryTable, slot, &TextEntry);
        break;
    default:
        break;
    }
}

ZUB_EXPORT void ScriptClearSlot(int32_t slot)
{
    if (entryTable)
        ZUB_SET_ENTRY(entryTable, slot, 0);
}

ZUB_EXPORT void ScriptSetText(const char16_t *value)
{
    int32_t i = 0;
    for (; value && value[i] && i < 255; ++i)
        text[i] = value[i];
    text[i] = 0;
}

ZUB_EXPORT int32_t ScriptCalls(int32_t kind)
{
    return kind >= 0 && kind < KindCount ? calls[kind] : -1;
}

ZUB_EXPORT const char16_t *ScriptLastArgument(void)
{
    return lastArgument;
}
