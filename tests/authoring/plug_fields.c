/*
 * A test plug-in with three virtual fields: MAT "PREIS" captioned "Preis",
 * MAT "NOCAP" without caption, and KATALOG "ANDERS".
 */
#include "plugins/sdk/zub_plugin_sdk.h"

#include <string.h>

struct Field {
    const char16_t *table;
    const char16_t *name;
    const char16_t *caption;
};

/* The position in this table is the field number, from 0 to FIELD_COUNT - 1. The count follows the
   table, so a new row needs no other change. */
static const struct Field fields[] = {
    { u"MAT", u"PREIS", u"Preis" },
    { u"MAT", u"NOCAP", u"" },
    { u"KATALOG", u"ANDERS", u"Anders" },
};
#define FIELD_COUNT ((int32_t)(sizeof(fields) / sizeof(fields[0])))

/* size counts char16_t units including the final zero. Longer text is cut: with size 4, "PREIS"
   becomes "PRE" and the zero. A null buffer or a size below 1 writes nothing. */
static void Copy16(char16_t *buffer, int32_t size, const char16_t *text)
{
    int32_t length = 0;
    if (!buffer || size <= 0)
        return;
    while (text[length] && length < size - 1)
        ++length;
    memcpy(buffer, text, (size_t)length * sizeof(char16_t));
    buffer[length] = 0;
}

static int32_t VirtualFieldCount(void)
{
    return FIELD_COUNT;
}

static void VirtualFieldInfo(int32_t fieldNo, char16_t *table, char16_t *field,
    char16_t *tableCaption, char16_t *fieldCaption, const char16_t *language, int32_t size)
{
    (void)language;
    /* For a number outside the table the buffers stay as they were. */
    if (fieldNo < 0 || fieldNo >= FIELD_COUNT)
        return;
    Copy16(table, size, fields[fieldNo].table);
    Copy16(field, size, fields[fieldNo].name);
    /* The table has no caption of its own, so its name is given again. */
    Copy16(tableCaption, size, fields[fieldNo].table);
    Copy16(fieldCaption, size, fields[fieldNo].caption);
}

ZUB_EXPORT const char *GetFileVersionText(void)
{
    return "6.0";
}

ZUB_EXPORT void InitW(ZubWindowHandle app, TPluginEntryTable *table)
{
    (void)app;
    ZUB_SET_ENTRY(table, ZUB_SLOT_VIRTUAL_FIELD_COUNT, VirtualFieldCount);
    ZUB_SET_ENTRY(table, ZUB_SLOT_VIRTUAL_FIELD_INFO, VirtualFieldInfo);
}
