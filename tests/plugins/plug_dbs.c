/*
 * The database plug-in: reaches the viewer's catalogue database the way a
 * real plug-in does, through the host function record that libzubapi.so
 * hands out, and writes what it saw into a report. Everything the host
 * returns is given back through the record's release entries; the plug-in's
 * own buffers are its own.
 */
#include "plugins/sdk/zub_plugin_sdk.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const TExportFunktionRecordW *host;

#define ENTRY(type, index) ((type)host->Entry[(index)])

ZUB_EXPORT const char *GetFileVersionText(void)
{
    return "6.0";
}

ZUB_EXPORT void InitW(ZubWindowHandle app, TPluginEntryTable *table)
{
    (void)app;
    (void)table;
}

/* ---- the plug-in's own texts ------------------------------------------ */

/* A NullBasedString of ASCII items, ended by a null item; the caller frees it. */
static char16_t *List(const char *const *items)
{
    size_t length = 1;
    for (const char *const *item = items; *item; ++item)
        length += strlen(*item) + 2;
    char16_t *list = malloc(length * sizeof(char16_t));
    size_t at = 0;
    for (const char *const *item = items; *item; ++item) {
        list[at++] = 's';
        for (const char *c = *item; *c; ++c)
            list[at++] = (unsigned char)*c;
        list[at++] = 0;
    }
    list[at] = 0;
    return list;
}

static char16_t *Wide(const char *text)
{
    const size_t length = strlen(text);
    char16_t *wide = malloc((length + 1) * sizeof(char16_t));
    for (size_t i = 0; i <= length; ++i)
        wide[i] = (unsigned char)text[i];
    return wide;
}

static int Equals(const char16_t *wide, const char *ascii)
{
    while (*ascii && *wide == (unsigned char)*ascii) {
        ++wide;
        ++ascii;
    }
    return *wide == 0 && *ascii == 0;
}

/* The value of a field in a record buffer (name/value items), or null. */
static const char16_t *FieldValue(const char16_t *record, const char *name)
{
    const char16_t *at = record;
    while (at && *at) {
        const char16_t *fieldName = at + 1;
        at = fieldName;
        while (*at)
            ++at;
        ++at;
        if (!*at)
            return NULL;
        const char16_t *value = at + 1;
        at = value;
        while (*at)
            ++at;
        ++at;
        if (Equals(fieldName, name))
            return value;
    }
    return NULL;
}

/* ---- the report ----------------------------------------------------------- */

static char16_t *report;
static int32_t reportSize;
static int32_t reportLength;

static void Put(const char16_t *text)
{
    for (; text && *text && reportLength + 1 < reportSize; ++text)
        report[reportLength++] = *text;
    report[reportLength] = 0;
}

static void PutAscii(const char *text)
{
    for (; *text && reportLength + 1 < reportSize; ++text)
        report[reportLength++] = (unsigned char)*text;
    report[reportLength] = 0;
}

static void PutNumber(const char *label, long number)
{
    char text[64];
    snprintf(text, sizeof text, "%s=%ld;", label, number);
    PutAscii(text);
}

/* ---- the scenario ------------------------------------------------------- */

static const char *const keyNumber[] = { "T_NR", NULL };

static void Insert(const char16_t *table, const char *number, const char *name)
{
    const char *const items[] = { "T_NR", number, "T_NAME", name, NULL };
    char16_t *record = List(items);
    ENTRY(void (*)(ZubText, ZubText), ZUB_API_INSERT_RECORD)(table, record);
    free(record);
}

static int32_t RecordListCount(char16_t **list)
{
    int32_t count = 0;
    while (list && list[count])
        ++count;
    return count;
}

static int32_t MessageCount(void)
{
    char16_t *messages = NULL;
    ENTRY(ZubBool(*)(char16_t **), ZUB_API_GET_MESSAGES)(&messages);
    int32_t count = 0;
    for (const char16_t *at = messages; at && *at; ++at) {
        ++count;
        while (*at)
            ++at;
    }
    ENTRY(void (*)(void *), ZUB_API_FREE_BUFFER)(messages);
    return count;
}

/* Runs the scenario on the table TEIL; false without the host record. */
ZUB_EXPORT ZubBool DbsScenario(char16_t *buffer, int32_t size)
{
    host = ZubApiHostFunctions();
    report = buffer;
    reportSize = size;
    reportLength = 0;
    if (!host || size <= 0)
        return ZUB_FALSE;
    report[0] = 0;

    char16_t *teil = Wide("TEIL");
    char16_t *keys = List(keyNumber);
    char16_t *noKeys = List((const char *const[]) { NULL });

    Insert(teil, "1", "Welle");
    Insert(teil, "2", "Lager");
    PutNumber("insertMessages", MessageCount());

    /* update: the row with T_NR 2 gets another name */
    {
        char16_t *values = List((const char *const[]) { "2", NULL });
        char16_t *record = List((const char *const[]) { "T_NAME", "Nabe", NULL });
        ENTRY(void (*)(ZubText, ZubText, ZubText, ZubText), ZUB_API_UPDATE_RECORDS)
        (teil, keys, values, record);
        free(record);
        free(values);
    }

    /* query with next and record count */
    {
        char16_t *numberField = Wide("T_NR");
        ZubQueryHandle query
            = ENTRY(ZubQueryHandle(*)(ZubText, ZubText), ZUB_API_CREATE_TABLE_QUERY)(teil, keys);
        PutNumber("count", ENTRY(int32_t(*)(ZubQueryHandle), ZUB_API_QUERY_RECORD_COUNT)(query));
        PutAscii("rows=");
        while (!ENTRY(ZubBool(*)(ZubQueryHandle), ZUB_API_QUERY_EOF)(query)) {
            char16_t *number = ENTRY(char16_t *(*)(ZubQueryHandle, ZubText),
                ZUB_API_QUERY_FIELD_BY_NAME)(query, numberField);
            Put(number);
            ENTRY(void (*)(char16_t *), ZUB_API_FREE_TEXT)(number);
            PutAscii(":");
            char16_t *record
                = ENTRY(char16_t *(*)(ZubQueryHandle), ZUB_API_QUERY_GET_RECORD)(query);
            Put(FieldValue(record, "T_NAME"));
            ENTRY(void (*)(void *), ZUB_API_FREE_BUFFER)(record);
            PutAscii(",");
            ENTRY(int32_t(*)(ZubQueryHandle), ZUB_API_QUERY_NEXT)(query);
        }
        PutAscii(";");
        PutNumber("close", ENTRY(int32_t(*)(ZubQueryHandle), ZUB_API_QUERY_CLOSE)(query));
        free(numberField);
    }

    /* a missing row: not there, read as nil; a present one */
    {
        char16_t *missing = List((const char *const[]) { "9", NULL });
        char16_t *present = List((const char *const[]) { "1", NULL });
        TZubApiReadRecord readRecord = ENTRY(TZubApiReadRecord, ZUB_API_READ_RECORD);
        ZubBool (*exists)(ZubText, ZubText, ZubText)
            = ENTRY(ZubBool(*)(ZubText, ZubText, ZubText), ZUB_API_RECORD_EXISTS);
        PutNumber("exists9", exists(teil, keys, missing));
        PutNumber("exists1", exists(teil, keys, present));
        char16_t *record = readRecord(teil, keys, missing);
        PutAscii(record ? "read9=found;" : "read9=nil;");
        ENTRY(void (*)(void *), ZUB_API_FREE_BUFFER)(record);
        record = readRecord(teil, keys, present);
        PutAscii("read1=");
        Put(FieldValue(record, "T_NAME"));
        PutAscii(";");
        ENTRY(void (*)(void **), ZUB_API_FREE_BUFFER_REF)((void **)&record);

        char16_t **list = ENTRY(TZubApiReadRecords, ZUB_API_READ_RECORDS)(teil, keys, missing);
        PutNumber("list9", list ? RecordListCount(list) : -1);
        ENTRY(void (*)(char16_t **), ZUB_API_FREE_RECORD_LIST)(list);
        list = ENTRY(char16_t **(*)(ZubText), ZUB_API_READ_ALL_RECORDS)(teil);
        PutNumber("all", RecordListCount(list));
        ENTRY(void (*)(char16_t **), ZUB_API_FREE_RECORD_LIST)(list);
        list = ENTRY(TZubApiReadRecordsLimited, ZUB_API_READ_RECORDS_LIMITED_EX)(
            teil, noKeys, noKeys, 1);
        PutNumber("limited", RecordListCount(list));
        ENTRY(void (*)(char16_t **), ZUB_API_FREE_RECORD_LIST)(list);
        free(present);
        free(missing);
    }

    /* a write that fails reports into the message list */
    {
        char16_t *nosuch = Wide("NOSUCH");
        Insert(nosuch, "3", "Bolzen");
        PutNumber("failedInsertMessages", MessageCount() > 0);
        free(nosuch);
    }

    /* delete, count, names into small and large buffers */
    {
        char16_t *values = List((const char *const[]) { "1", NULL });
        ENTRY(void (*)(ZubText, ZubText, ZubText), ZUB_API_DELETE_WHERE)(teil, keys, values);
        free(values);
        PutNumber("after", ENTRY(int32_t(*)(ZubText), ZUB_API_GET_RECORD_COUNT)(teil));
        char16_t name[8] = { '#', '#', 0 };
        TZubApiTextToBuffer tableName = ENTRY(TZubApiTextToBuffer, ZUB_API_GET_DB_TABLE_NAME);
        PutNumber("small", tableName(teil, name, 4));
        PutAscii("smallText=");
        Put(name);
        PutAscii(";");
        PutNumber("large", tableName(teil, name, 8));
        PutAscii("largeText=");
        Put(name);
        PutAscii(";");
    }

    free(noKeys);
    free(keys);
    free(teil);
    return ZUB_TRUE;
}
