/*
 * The plug-in SDK of the catalogue viewer: what a plug-in library and the
 * viewer share. Plain C (C11 or later, or C++).
 *
 * A plug-in is a shared library named "ZubPlug*.so" (letter case ignored) in
 * the program folder. It exports, with C linkage and the platform's native
 * calling convention:
 *
 *   const char *GetFileVersionText(void);        required, "6.0" or higher
 *   void InitW(ZubWindowHandle app, TPluginEntryTable *table);   required
 *   void SetUTF8Mode(int32_t mode);              optional
 *   TZubMenuProc GetMenuItem(const char **mainMenu, const char **subMenu,
 *                            const char **hint); optional
 *
 * The viewer loads the library, calls SetUTF8Mode(1) when it is exported
 * (from then on the plug-in's 8-bit texts are UTF-8, else Windows-1252), then
 * InitW with the plug-in's entry table: the viewer has written its callbacks
 * into the table, the plug-in writes the addresses of the entries it offers
 * into the other slots and may keep the table for its whole lifetime. Then the
 * viewer asks GetMenuItem for one menu command.
 *
 * Conventions of every slot and record:
 *  - Every slot and record entry is pointer-sized; a table or record begins
 *    with its size in bytes (a number of entries times the pointer size), so
 *    a reader only takes entries that lie below the size.
 *  - Booleans are 16 bits wide: -1 (ZUB_TRUE) for true, 0 for false; any
 *    other value than 0 reads as true.
 *  - Texts are zero-terminated UTF-16 (char16_t) unless a slot says 8-bit.
 *    Text arguments are valid for the call only; a null text is empty.
 *  - A buffer always travels with its capacity in characters (terminator
 *    included). A text that fits is copied with its terminator. One that
 *    does not fit is not copied: the buffer holds an empty text, a Boolean
 *    result is false and, where the call has a "needed" out-argument, that
 *    receives the capacity the text would need.
 *  - A list of texts is a NullBasedString: per item the character 's', the
 *    item's characters and a zero, one more zero after the last item (an
 *    empty list is two zeros).
 *  - A record is a NullBasedString of alternating field names and values; a
 *    record list is an array of pointers to such records ending with a null
 *    pointer.
 *  - Memory goes back to the side that gave it: what the viewer hands out is
 *    released through the host function record (ZubApiHostFunctions), what a
 *    plug-in returns through its release slots (66, 133, 134, 155).
 *  - No C++ exception may leave a plug-in's entry; the viewer's callbacks
 *    never let one escape either.
 *  - Everything is called on the viewer's user-interface thread.
 */
#ifndef ZUB_PLUGIN_SDK_H
#define ZUB_PLUGIN_SDK_H

#include <stddef.h>
#include <stdint.h>

#ifndef __cplusplus
#include <uchar.h>
#endif

#define ZUB_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* ---- values ---------------------------------------------------------- */

typedef int16_t ZubBool;
#define ZUB_TRUE ((ZubBool)-1)
#define ZUB_FALSE ((ZubBool)0)

/* A window handle of the viewer (0 for none). */
typedef uintptr_t ZubWindowHandle;

/* A menu command of a plug-in. */
typedef void (*TZubMenuProc)(void);

/* ---- the exports of a plug-in ---------------------------------------- */

#define ZUB_PLUGIN_MIN_VERSION "6.0"

struct TPluginEntryTable;
typedef const char *(*TZubGetFileVersionTextProc)(void);
typedef void (*TZubInitWProc)(ZubWindowHandle app, struct TPluginEntryTable *table);
typedef void (*TZubSetUTF8ModeProc)(int32_t mode);
typedef TZubMenuProc (*TZubGetMenuItemProc)(
    const char **mainMenu, const char **subMenu, const char **hint);

/* ---- the entry table ------------------------------------------------- */

#define ZUB_ENTRY_TABLE_SLOTS 285

/* Slot[0] holds the table's size in bytes (ZUB_ENTRY_TABLE_SIZE), written by
 * the viewer; Slot[n] (1 to 284) the address of a function or 0. */
typedef struct TPluginEntryTable {
    uintptr_t Slot[ZUB_ENTRY_TABLE_SLOTS];
} TPluginEntryTable;

#define ZUB_ENTRY_TABLE_SIZE (ZUB_ENTRY_TABLE_SLOTS * sizeof(void *))

#define ZUB_SET_ENTRY(table, slot, function) ((table)->Slot[(slot)] = (uintptr_t)(function))
#define ZUB_GET_ENTRY(table, slot, type)                                                           \
    ((slot) > 0 && (size_t)(slot) * sizeof(uintptr_t) < (size_t)(table)->Slot[0]                   \
            ? (type)(table)->Slot[(slot)]                                                          \
            : (type)0)

/* ---- records --------------------------------------------------------- */

/* A row of a view: "K" parts-list rows (Value1-Value7 are K_VARI, K_VER,
 * K_LFDNR, K_SACH, K_SVER, K_MATNR, K_MVER), "D" document rows (Value8 to
 * Value19). The path lists are NullBasedStrings of the navigation path's
 * modules, versions and parts-list rows; null unless the path has two or more
 * entries. No field is null except the path lists. */
typedef struct TApiRowRecord {
    uintptr_t Size; /* 24 entries */
    const char16_t *ViewLetter;
    const char16_t *Value1;
    const char16_t *Value2;
    const char16_t *Value3;
    const char16_t *Value4;
    const char16_t *Value5;
    const char16_t *Value6;
    const char16_t *Value7;
    const char16_t *Value9;
    const char16_t *Value10;
    const char16_t *Value11;
    const char16_t *Value13;
    const char16_t *Value14;
    const char16_t *Value15;
    const char16_t *Value17;
    const char16_t *Value18;
    const char16_t *Value19;
    const char16_t *PathModules;
    const char16_t *PathVersions;
    const char16_t *PathRows;
    const char16_t *Value8;
    const char16_t *Value12;
    const char16_t *Value16;
} TApiRowRecord;

/* The row record with more values. Value3 to Value20 follow Text2 in order. */
typedef struct TApiRowRecordEx {
    uintptr_t Size; /* 26 entries */
    const char16_t *Text1;
    const char16_t *Text2;
    const char16_t *Value[18]; /* Value3 ... Value20 */
    const char16_t *PathModules;
    const char16_t *PathVersions;
    const char16_t *Value1;
    const char16_t *Value2;
    const char16_t *PathRows;
} TApiRowRecordEx;

/* Handed to the entry that shows the plug-in's main selection in a panel of
 * the viewer; a plug-in hands one back through slot 89 with its choice in
 * Text3 (structure node) and Text4 (its version). */
typedef struct TApiPanelRecord {
    uintptr_t Size; /* 6 entries */
    ZubWindowHandle Window;
    const char16_t *Text1;
    const char16_t *Text2;
    const char16_t *Text3;
    const char16_t *Text4;
} TApiPanelRecord;

/* ---- a plug-in window inside a panel of the viewer --------------------
 * The viewer hands the plug-in a panel as ZubWindowHandle: a pointer to a
 * TZubPanelHost. Its Widget is the panel (a QWidget*), the parent of the
 * plug-in's top window, which must be the panel's first child widget. The
 * plug-in registers the notices it wants with Attach; every notice is
 * skipped while the panel has no child widget. Window handles of controls
 * are QWidget* as ZubWindowHandle. */
typedef struct TZubPluginWindowProcs {
    uintptr_t Size; /* 6 entries */
    void *Context;
    /* Focus request; flags bit 0: backwards, bit 1: the focus is inside the
     * plug-in window and moves on. Answers the control to focus, or 0. */
    ZubWindowHandle (*FocusRequest)(void *context, int32_t flags);
    /* Idle notice; done 1 when the viewer's idle processing is done. */
    void (*Idle)(void *context, int32_t done);
    /* Queued: the panel's client size changed. */
    void (*Resized)(void *context, int32_t width, int32_t height);
    /* Queued: Return was pressed inside the plug-in window. */
    void (*ReturnPressed)(void *context);
} TZubPluginWindowProcs;

typedef struct TZubPanelHost {
    uintptr_t Size; /* 9 entries */
    void *Widget;
    /* Registers (or with null, withdraws) the plug-in's notices; copied. */
    void (*Attach)(struct TZubPanelHost *host, const TZubPluginWindowProcs *procs);
    /* Raises the panel's plug-in event; answers 0. */
    intptr_t (*Event)(struct TZubPanelHost *host, intptr_t wParam, intptr_t lParam);
    /* The host control that gets the focus when it leaves the plug-in window:
     * which 0 first, 1 last, 2 after the active control, 3 before it; 0 for none. */
    ZubWindowHandle (*HostFocus)(struct TZubPanelHost *host, int32_t which);
    /* The plug-in is idle; *done (0 or 1) may be changed by the host. */
    void (*Idle)(struct TZubPanelHost *host, int32_t *done);
    /* Sets the panel's bounds to (0, 0, width, height). */
    void (*SetSize)(struct TZubPanelHost *host, int32_t width, int32_t height);
    /* Clicks the default button of the panel's form. */
    void (*PressDefaultButton)(struct TZubPanelHost *host);
    void *Reserved;
} TZubPanelHost;

/* True when the record's size covers the field. */
#define ZUB_RECORD_HAS_FIELD(record, field)                                                        \
    ((size_t)((const char *)&(record)->field - (const char *)(record)) < (size_t)(record)->Size)

/* ---- host callbacks: slots the viewer fills before InitW ------------- */

#define ZUB_SLOT_GET_APP_PARAM 34
#define ZUB_SLOT_SHOW_REL_INFO 57
#define ZUB_SLOT_TEXT_NUMBER 62
#define ZUB_SLOT_TEXT_BY_NUMBER 63
#define ZUB_SLOT_FILTER_CHANGED 74
#define ZUB_SLOT_MAIN_SELECTION 89
#define ZUB_SLOT_BUSY_INDICATOR 91
#define ZUB_SLOT_PROGRESS 92
#define ZUB_SLOT_EXECUTE_FOR_PAGE 120
#define ZUB_SLOT_ADD_TO_BASKET 137
#define ZUB_SLOT_ADD_TO_BASKET_WITH_PATH 197
#define ZUB_SLOT_ORDER_COMMAND 10

/* A named application value into the buffer. */
typedef ZubBool (*TZubGetAppParamCallback)(
    const char16_t *name, char16_t *buffer, int32_t size, int32_t *needed);
/* Shows related information for the row: its 22 texts are, in order, Text1,
 * Text2, Value3 ... Value9, Value1, Value2, Value10 ... Value20; its path
 * comes from the path lists (the rows only when the size covers PathRows). */
typedef void (*TZubShowRelInfoCallback)(const TApiRowRecordEx *record);
/* The number of a German text in the language packs, -1 when unknown. */
typedef int32_t (*TZubTextNumberCallback)(const char16_t *reserved, const char16_t *germanText);
/* The text of a number in a language; false when there is none or it does
 * not fit. */
typedef ZubBool (*TZubTextByNumberCallback)(
    const char16_t *language, int32_t number, char16_t *buffer, int32_t size, int32_t *needed);
typedef void (*TZubFilterChangedCallback)(void);
/* Always false. */
typedef ZubBool (*TZubMainSelectionCallback)(const TApiPanelRecord *choice);
typedef void (*TZubBusyIndicatorCallback)(ZubBool enable);
typedef void (*TZubProgressCallback)(int32_t position, int32_t maxValue);
typedef ZubBool (*TZubExecuteForPageCallback)(int32_t index, int32_t subIndex,
    const char16_t *action, const char16_t *param1, const char16_t *param2, const char16_t *param3,
    const char16_t *param4, const char16_t *param5);
/* Adds the records (a null-terminated record list) to the basket; false for
 * no list. */
typedef ZubBool (*TZubAddToBasketCallback)(
    const char16_t *const *records, ZubBool withHistory, ZubBool showQuantityDialog);
typedef ZubBool (*TZubAddToBasketWithPathCallback)(const char16_t *const *records,
    ZubBool withHistory, ZubBool showQuantityDialog, const char16_t *modules,
    const char16_t *versions);
/* Hands a command code to the order window, which runs it before the call
 * returns: 2000 export with the save dialog, 2010 silent export (the file
 * from and back into the parameter "ApiParamExportSilenceFilename"), 3000
 * reload the basket, 3010 delete the current order list without a question,
 * 3050 print, 4000 send by e-mail, 5000 import with the open dialog, 6000
 * take the basket data of the parameter "ApiParamImportBasketData". The text
 * is handed on with the code. False when no order window takes the code or
 * the code is unknown. */
typedef ZubBool (*TZubOrderCommandCallback)(int32_t code, const char16_t *text);

/* ---- release slots a plug-in offers for memory it returns ------------ */

#define ZUB_SLOT_RELEASE_TEXT 66
#define ZUB_SLOT_RELEASE_RECORD_LIST 133
#define ZUB_SLOT_RELEASE_DOCUMENT_TEXT 134
#define ZUB_SLOT_RELEASE_PICTURE 155

typedef void (*TZubReleaseProc)(void *data);

/* ---- plug-in entries the viewer calls (a selection; 0 = not offered) - */

/* Catalogue row filter: the last plug-in's answer for a key (KATALOG rows of
 * the level that slot 2 names). */
#define ZUB_SLOT_ASK_FOR_KEY 1
typedef ZubBool (*TZubAskForKeyProc)(const char16_t *key, const char16_t *key2);
/* The level text into the buffer; answers the number of characters written. */
#define ZUB_SLOT_KEY_LEVEL 2
typedef int32_t (*TZubKeyLevelProc)(char16_t *buffer, int32_t size);
/* User notes switched off. */
#define ZUB_SLOT_NOTES_SUPPRESSED 6
typedef ZubBool (*TZubNotesSuppressedProc)(void);
/* A named parameter of the plug-in into the buffer (empty: none). */
#define ZUB_SLOT_GET_PARAM 43
typedef void (*TZubGetParamProc)(const char16_t *name, char16_t *buffer, int32_t size);
/* Gives the plug-in a named parameter; true when it took it. */
#define ZUB_SLOT_SET_PARAM 44
typedef ZubBool (*TZubSetParamProc)(const char16_t *name, const char16_t *value);
/* Display filter: the plug-in filters rows; a row (record) of a table is
 * visible; the filter's fields, "TABLE.FIELD" lines separated by CR. */
#define ZUB_SLOT_HAS_FILTER 71
typedef ZubBool (*TZubHasFilterProc)(void);
#define ZUB_SLOT_RECORD_VISIBLE 72
typedef ZubBool (*TZubRecordVisibleProc)(const char16_t *table, const char16_t *record);
#define ZUB_SLOT_FILTER_ITEMS 73
typedef ZubBool (*TZubFilterItemsProc)(char16_t *buffer, int32_t size);
/* Java archives of the plug-in, separated by "|". */
#define ZUB_SLOT_JAVA_ARCHIVES 111
typedef void (*TZubJavaArchivesProc)(char16_t *buffer, int32_t size);

/* ---- the API library (libzubapi.so) ---------------------------------- */

/* The viewer's configuration: a request code (see the viewer's
 * documentation), key and value as 8-bit texts (UTF-8), the answer into out.
 * value is in and out for the requests that answer through it. */
typedef int32_t (*TZubGetConfigCallback)(
    uint32_t request, const char *key, char *value, int32_t valueSize, char *out, int32_t outSize);
/* Translates a marked German text into the user's language; answers the
 * length of the translation in characters, which fits when below size. */
typedef int32_t (*TZubTranslateCallback)(const char16_t *text, char16_t *buffer, int32_t size);
/* Adds a menu command of a plug-in to the viewer's menu (8-bit texts). */
typedef void (*TZubAddMenuCallback)(
    const char *mainMenu, const char *subMenu, const char *hint, TZubMenuProc command);

/* The host function record: pointer-sized entries, Entry[0] the size in bytes.
 * An entry is 0 where the viewer does not offer it. */
#define ZUB_API_RECORD_ENTRIES 107
typedef struct TExportFunktionRecordW {
    uintptr_t Entry[ZUB_API_RECORD_ENTRIES];
} TExportFunktionRecordW;
#define ZUB_API_RECORD_SIZE (ZUB_API_RECORD_ENTRIES * sizeof(void *))

/* Release entries of the host function record. */
#define ZUB_API_FREE_BUFFER 1 /* void (void *buffer): record buffers, NullBasedStrings */
#define ZUB_API_FREE_RECORD_LIST 2 /* void (char16_t **list) */
#define ZUB_API_FREE_TEXT 57 /* void (char16_t *text): new wide texts */
#define ZUB_API_FREE_BUFFER_REF 78 /* void (void **buffer) */

/* What the viewer calls. */
ZUB_EXPORT void StartupApi(
    const char *folder, void *instance, ZubWindowHandle appWindow, int32_t mode);
ZUB_EXPORT void ShutdownApi(void);
ZUB_EXPORT void SetCallbackGetConfig(TZubGetConfigCallback callback);
ZUB_EXPORT void SetCallbackTranslateW(TZubTranslateCallback callback);
ZUB_EXPORT void SetCallbackAddMenue(TZubAddMenuCallback callback);
/* Copies the record (at most its own size); the caller's copy may go. */
ZUB_EXPORT void SetExportFunktionRecordW(const TExportFunktionRecordW *record, int32_t size);

/* What plug-ins call. Between StartupApi and ShutdownApi only; outside that
 * every call answers its neutral value. */
ZUB_EXPORT ZubBool ZubApiIsStarted(void);
/* The folder (8-bit, empty when none) and the values StartupApi was given. */
ZUB_EXPORT const char *ZubApiFolder(void);
ZUB_EXPORT ZubWindowHandle ZubApiAppWindow(void);
ZUB_EXPORT int32_t ZubApiMode(void);
/* The host function record, or null. */
ZUB_EXPORT const TExportFunktionRecordW *ZubApiHostFunctions(void);
/* The configuration callback; 0 and empty texts without one. */
ZUB_EXPORT int32_t ZubApiGetConfig(
    uint32_t request, const char *key, char *value, int32_t valueSize, char *out, int32_t outSize);
/* The translation callback; -1 without one (the buffer then holds an empty
 * text when it has room). */
ZUB_EXPORT int32_t ZubApiTranslate(const char16_t *text, char16_t *buffer, int32_t size);
/* Hands a menu command to the viewer; false without a callback. */
ZUB_EXPORT ZubBool ZubApiAddMenu(
    const char *mainMenu, const char *subMenu, const char *hint, TZubMenuProc command);

/* ==== host function record: entries and their types =====================
 * (block of the host function record; the release entries are above)
 * Entry[n] holds the function of record offset 4 * n of the original 32-bit
 * record. Conventions of these entries:
 *  - Lists of key names, key values, field names and sort fields are
 *    NullBasedStrings; a record is a record buffer (alternating field names
 *    and values); a record list a null-terminated array of record buffers.
 *  - What an entry returns (record buffers, record lists, NullBasedStrings,
 *    new wide texts) belongs to the caller, who gives it back through
 *    ZUB_API_FREE_BUFFER, ZUB_API_FREE_RECORD_LIST, ZUB_API_FREE_TEXT or
 *    ZUB_API_FREE_BUFFER_REF, exactly once.
 *  - Buffer, Size: a caller's buffer of Size characters; the text is copied
 *    with its zero when it fits, otherwise the buffer holds an empty text.
 *    Entries with an integer result answer the text's full length, so a
 *    result >= Size means "too small".
 *  - Without a database every database entry answers its neutral value (0,
 *    null, false; ZUB_API_QUERY_EOF and ZUB_API_FITS_FIELD_LENGTH true), and
 *    so does an entry whose operation failed; the failure's text is added
 *    to the message list (ZUB_API_GET_MESSAGES).
 *  - An int32_t result of an operation without a value of its own (start
 *    transaction, next row, close a query, the setters) is 1 when it was
 *    done, 0 when not.
 *  - A query handle is pointer-sized; 0 is a query without rows. */
typedef uintptr_t ZubQueryHandle;

#define ZUB_API_START_TRANSACTION 3 /* int32_t (void) */
#define ZUB_API_COMMIT 4 /* int32_t (void) */
#define ZUB_API_ROLLBACK 5 /* int32_t (void) */
#define ZUB_API_SET_CONNECTED 6 /* void (ZubBool open) */
#define ZUB_API_IS_CONNECTED 7 /* ZubBool (void) */
#define ZUB_API_SET_CHANGE_EVENTS_ENABLED 8 /* int32_t (ZubBool) */
#define ZUB_API_GET_CHANGE_EVENTS_ENABLED 9 /* ZubBool (void) */
#define ZUB_API_SET_STRUCTURE_UPDATING 10 /* int32_t (ZubBool) */
#define ZUB_API_IS_STRUCTURE_UPDATING 11 /* ZubBool (void) */
#define ZUB_API_READ_RECORDS 12 /* TZubApiReadRecords */
#define ZUB_API_READ_ALL_RECORDS 13 /* char16_t **(const char16_t *table) */
#define ZUB_API_READ_RECORD 14 /* TZubApiReadRecord: null when no row */
#define ZUB_API_READ_BLOB_TO_FILE 15 /* TZubApiReadBlobToFile */
#define ZUB_API_WRITE_BLOB_FROM_FILE 16 /* TZubApiWriteBlobFromFile */
#define ZUB_API_CREATE_TABLE 17 /* void (const char16_t *table) */
#define ZUB_API_CREATE_QUERY 18 /* TZubApiCreateQuery */
#define ZUB_API_CREATE_RANGE_QUERY 19 /* TZubApiCreateRangeQuery */
#define ZUB_API_CREATE_TABLE_QUERY 20 /* ZubQueryHandle (table, sortFields) */
#define ZUB_API_CREATE_KEY_QUERY 21 /* ZubQueryHandle (table, keyNames, keyValues) */
#define ZUB_API_QUERY_NEXT 22 /* int32_t (ZubQueryHandle) */
#define ZUB_API_QUERY_EOF 23 /* ZubBool (ZubQueryHandle) */
#define ZUB_API_QUERY_CLOSE 24 /* int32_t (ZubQueryHandle) */
#define ZUB_API_QUERY_RECORD_COUNT 25 /* int32_t (ZubQueryHandle) */
#define ZUB_API_QUERY_GET_RECORD 26 /* char16_t *(ZubQueryHandle) */
#define ZUB_API_INSERT_RECORD 27 /* void (table, record) */
#define ZUB_API_UPDATE_RECORDS 28 /* void (table, keyNames, keyValues, record) */
#define ZUB_API_DELETE_WHERE 29 /* void (table, keyNames, keyValues) */
#define ZUB_API_DELETE_ALL 30 /* void (table) */
#define ZUB_API_GET_FIELD_INFO 31 /* TZubApiGetFieldInfo */
#define ZUB_API_TABLE_EXISTS 32 /* ZubBool (table) */
#define ZUB_API_RECORD_EXISTS 33 /* ZubBool (table, keyNames, keyValues) */
#define ZUB_API_SET_CONNECT_EVENT_ENABLED 34 /* int32_t (ZubBool) */
#define ZUB_API_GET_CONNECT_EVENT_ENABLED 35 /* ZubBool (void) */
#define ZUB_API_GET_TRANSACTION_LEVEL 36 /* int32_t (void) */
#define ZUB_API_CONSTANT_FALSE 37 /* ZubBool (void): always false */
#define ZUB_API_DELETE_WHERE_LIKE 38 /* void (table, keyNames, keyValues) */
#define ZUB_API_FITS_FIELD_LENGTH 39 /* ZubBool (value, table, field) */
#define ZUB_API_SET_LOGIN 40 /* void (user, password): reconnects */
#define ZUB_API_GET_LOGIN_PASSWORD 41 /* int32_t (buffer, size) */
#define ZUB_API_GET_LOGIN_USER 42 /* int32_t (buffer, size) */
#define ZUB_API_READ_RECORDS_LIMITED 43 /* TZubApiReadRecords, no limit */
#define ZUB_API_CREATE_RANGE_QUERY_LIMITED 44 /* TZubApiCreateRangeQueryLimited */
#define ZUB_API_CREATE_TABLE_QUERY_LIMITED 45 /* ZubQueryHandle (table, sorts, int32_t) */
#define ZUB_API_GET_FIELD_INFO_EX 46 /* TZubApiGetFieldInfoEx */
#define ZUB_API_REFRESH_MAIN_WINDOW 47 /* int32_t (void) */
#define ZUB_API_TRUNCATE_TO_FIELD_LENGTH 48 /* TZubApiTruncateToFieldLength */
#define ZUB_API_CONSTANT_TRUE 49 /* ZubBool (void): always true */
#define ZUB_API_NO_OPERATION 50 /* void (intptr_t) */
#define ZUB_API_GET_DB_FIELD_NAME 51 /* TZubApiTextToBuffer */
#define ZUB_API_GET_DB_TABLE_NAME 52 /* TZubApiTextToBuffer */
#define ZUB_API_ESCAPE_LIKE_TEXT 53 /* TZubApiTextToBufferVoid */
#define ZUB_API_TO_STORAGE_TEXT 54 /* TZubApiTextToBufferVoid */
#define ZUB_API_CREATE_SQL_QUERY 55 /* ZubQueryHandle (sql, parameterNames, parameterValues) */
#define ZUB_API_READ_RECORDS_IGNORE_CASE 56 /* TZubApiReadRecordsIgnoreCase */
#define ZUB_API_QUERY_FIELD_BY_NAME 58 /* char16_t *(ZubQueryHandle, field): new text */
#define ZUB_API_QUERY_FIELD_BY_INDEX 59 /* char16_t *(ZubQueryHandle, int32_t): new text */
#define ZUB_API_INSERT_RECORDS 60 /* void (table, const char16_t *const *list) */
#define ZUB_API_GET_JAVA_VM 62 /* void *(void): the JavaVM, created on first use */
#define ZUB_API_GET_DATABASE_LANGUAGE 63 /* void (buffer, size) */
#define ZUB_API_GET_DOCUMENT_LANGUAGE 64 /* void (buffer, size) */
#define ZUB_API_TRANSLATE_TEXT 65 /* void (text, language, buffer, size) */
#define ZUB_API_GET_FIELD_INFO_FULL 66 /* TZubApiGetFieldInfoFull */
#define ZUB_API_SET_NO_TIME_STAMP 67 /* int32_t (ZubBool) */
#define ZUB_API_GET_NO_TIME_STAMP 68 /* ZubBool (void) */
#define ZUB_API_UPDATE_RECORDS_LIKE 69 /* void (table, keyNames, keyValues, record) */
#define ZUB_API_READ_RECORDS_LIMITED_EX 70 /* TZubApiReadRecordsLimited */
#define ZUB_API_CREATE_KEY_QUERY_LIMITED 71 /* ZubQueryHandle (table, names, values, int32_t) */
/* 72: stores a global parameter, void (name, NullBasedString list); see
 * TZubSetApiGlobalParamProc. */
#define ZUB_API_SET_GLOBAL_PARAM 72
#define ZUB_API_GET_GLOBAL_PARAM 73 /* ZubBool (name, char16_t *destination, int32_t bytes) */
#define ZUB_API_CONSTANT_FALSE_2 74 /* ZubBool (void): always false */
#define ZUB_API_SELECT_PARTS_LIST_ENTRIES 75 /* TZubApiSelectEntries */
#define ZUB_API_GET_CAPABILITIES 76 /* int32_t (void): low byte only */
#define ZUB_API_SELECT_PARTS_LIST_ENTRIES_TREE 77 /* TZubApiSelectEntriesWithTree */
#define ZUB_API_GET_MESSAGES 79 /* ZubBool (char16_t **list): a new NullBasedString */
#define ZUB_API_RELEASE_PICTURE 80 /* void (const void *data) */
#define ZUB_API_GET_DISPLAY_TEXT 81 /* TZubApiGetDisplayText */
#define ZUB_API_GET_ENUM_PICTURE 82 /* TZubApiGetEnumPicture */
#define ZUB_API_GET_ENUM_TEXT 83 /* TZubApiGetEnumText */
#define ZUB_API_GET_HTML_TEXT 84 /* TZubApiFourTexts with a flag: TZubApiGetHtmlText */
#define ZUB_API_GET_PRINT_TEXT 85 /* TZubApiFourTexts */
#define ZUB_API_GET_ENUM_TEXT_2 86 /* TZubApiFourTexts */
#define ZUB_API_GET_ENUM_TEXTS 87 /* TZubApiGetEnumTexts */
#define ZUB_API_GET_RECORD_COUNT 88 /* int32_t (table) */
#define ZUB_API_NEW_BASKET 89 /* int32_t (void) */
#define ZUB_API_EXPORT_BASKET 90 /* ZubBool (const char16_t *text) */
#define ZUB_API_DELETE_BASKET 91 /* void (void) */
#define ZUB_API_GET_DRIVER_TEXT 92 /* TZubApiTextToBufferVoid */
#define ZUB_API_GET_DATABASE_TYPES 93 /* void (char16_t **keys, char16_t **captions, ZubBool) */
#define ZUB_API_IS_DATABASE_AVAILABLE 95 /* ZubBool (void) */
#define ZUB_API_SEND_BASKET 97 /* void (void) */
#define ZUB_API_READ_TABLE_INDEXES 98 /* ZubBool (table, intptr_t, intptr_t) */
#define ZUB_API_ORDER_BASKET 99 /* ZubBool (const char16_t **text1, const char16_t **text2) */
#define ZUB_API_GET_DB_OTHER_NAME 100 /* TZubApiTextToBuffer */
#define ZUB_API_REPLACE_TABLE_BY_COPY 101 /* ZubBool (table, prefix) */
#define ZUB_API_CREATE_TABLE_FOR_VERSION 102 /* void (table, text, double version) */
#define ZUB_API_INSERT_RECORD_EX 103 /* void (table, record, text) */
#define ZUB_API_INSERT_RECORDS_EX 104 /* void (table, list, text) */
#define ZUB_API_TRANSLATE_TEXT_EX 105 /* void (text, language, ZubBool, buffer, size) */
#define ZUB_API_GET_MAX_BLOB_SIZE 106 /* int32_t (void) */

typedef const char16_t *ZubText;
typedef char16_t **(*TZubApiReadRecords)(ZubText table, ZubText keyNames, ZubText keyValues);
typedef char16_t *(*TZubApiReadRecord)(ZubText table, ZubText keyNames, ZubText keyValues);
typedef ZubBool (*TZubApiReadBlobToFile)(ZubText table, ZubText keyNames, ZubText keyValues,
    ZubText field, ZubText fileName, intptr_t unused);
typedef void (*TZubApiWriteBlobFromFile)(
    ZubText table, ZubText keyNames, ZubText keyValues, ZubText field, ZubText fileName);
typedef ZubQueryHandle (*TZubApiCreateQuery)(
    ZubText table, ZubText keyNames, ZubText keyValues, ZubText sortFields);
typedef ZubQueryHandle (*TZubApiCreateRangeQuery)(
    ZubText table, ZubText fieldNames, ZubText fromValues, ZubText toValues, ZubText sortFields);
typedef ZubQueryHandle (*TZubApiCreateRangeQueryLimited)(ZubText table, ZubText fieldNames,
    ZubText fromValues, ZubText toValues, ZubText sortFields, int32_t maxRows);
typedef ZubBool (*TZubApiGetFieldInfo)(ZubText table, ZubText field, int32_t *type, int32_t *size);
typedef ZubBool (*TZubApiGetFieldInfoEx)(
    ZubText table, ZubText field, int32_t *type, int32_t *size, ZubBool inCharacters);
typedef ZubBool (*TZubApiGetFieldInfoFull)(ZubText table, ZubText field, int32_t *type,
    int32_t *size, ZubBool *caseInsensitive, ZubBool inCharacters);
/* The value is cut in place to the field's length (the rest zero-filled);
 * nothing is written beyond its incoming text. */
typedef void (*TZubApiTruncateToFieldLength)(
    char16_t *value, ZubText table, ZubText field, ZubBool keepEnd);
typedef int32_t (*TZubApiTextToBuffer)(ZubText text, char16_t *buffer, int32_t size);
typedef void (*TZubApiTextToBufferVoid)(ZubText text, char16_t *buffer, int32_t size);
typedef char16_t **(*TZubApiReadRecordsIgnoreCase)(
    ZubText table, ZubText keyNames, ZubText keyValues, int32_t ignoreCase);
typedef char16_t **(*TZubApiReadRecordsLimited)(
    ZubText table, ZubText keyNames, ZubText keyValues, int32_t maxRows);
typedef char16_t **(*TZubApiSelectEntries)(ZubText caption, ZubText title, ZubText text1,
    ZubText text2, const char16_t *const *rows1, const char16_t *const *rows2, int32_t flag);
/* text3 and text4 are in/out buffers of size characters each. */
typedef char16_t **(*TZubApiSelectEntriesWithTree)(ZubText caption, ZubText title, ZubText text1,
    ZubText text2, ZubBool flag, char16_t *text3, char16_t *text4, int32_t size,
    const char16_t *const *rows);
typedef int32_t (*TZubApiGetDisplayText)(
    ZubText table, ZubText field, ZubText text1, ZubText text2, char16_t *buffer, int32_t size);
/* data and size point into the host's picture memory (valid until the next
 * call or ZUB_API_RELEASE_PICTURE); both 0 when the picture is no PNG. */
typedef void (*TZubApiGetEnumPicture)(
    ZubText table, ZubText field, int32_t number, ZubBool flag, const void **data, int32_t *size);
typedef int32_t (*TZubApiGetEnumText)(
    ZubText text1, ZubText text2, ZubBool flag, char16_t *buffer, int32_t size);
typedef int32_t (*TZubApiGetHtmlText)(ZubText text1, ZubText text2, ZubText text3, ZubText text4,
    ZubBool flag, char16_t *buffer, int32_t size);
typedef int32_t (*TZubApiFourTexts)(
    ZubText text1, ZubText text2, ZubText text3, ZubText text4, char16_t *buffer, int32_t size);
typedef void (*TZubApiGetEnumTexts)(
    ZubText values, ZubText text, char16_t **list1, char16_t **list2);

/* ==== plug-in entries: data hooks, search, table reading, updates ========
 * (block of the data hooks) */

/* A record hook: the record buffer; the plug-in may set *changed to a
 * record buffer of changed fields in its memory (released through slot 66). */
#define ZUB_SLOT_RECORD_HOOK 93
typedef ZubBool (*TZubRecordHookProc)(ZubText hookName, ZubText record, char16_t **changed);
/* A list hook: the lines joined by CR LF in a buffer of itemsSize
 * characters; the plug-in writes its lines, joined by CR LF, into *result,
 * a host buffer of resultSize characters. */
#define ZUB_SLOT_LIST_HOOK 94
typedef ZubBool (*TZubListHookProc)(
    ZubText hookName, char16_t *items, int32_t itemsSize, char16_t **result, int32_t resultSize);
#define ZUB_SLOT_SIMPLE_BASKET_TRANSFERRED 163
#define ZUB_SLOT_BEGIN_SIMPLE_BASKET 164
#define ZUB_SLOT_END_SIMPLE_BASKET 165
typedef ZubBool (*TZubSimpleBasketProc)(void);
/* The text of a database text lookup; answer true to replace it. */
#define ZUB_SLOT_LOOKUP_TEXT 220
typedef ZubBool (*TZubLookupTextProc)(
    ZubText key, ZubText key2, ZubText key3, char16_t *buffer, int32_t size);
/* Changes the two search values (buffers preset with them) and the flag. */
#define ZUB_SLOT_CHANGE_SEARCH_TEXTS 162
typedef ZubBool (*TZubChangeSearchTextsProc)(
    ZubText text1, ZubText text2, char16_t *value2, char16_t *value1, ZubBool *flag, int32_t size);
/* Tables a plug-in delivers line by line. */
#define ZUB_SLOT_FIND_TABLE 169
typedef ZubBool (*TZubFindTableProc)(ZubText tableName);
#define ZUB_SLOT_OPEN_TABLE 170
typedef int32_t (*TZubOpenTableProc)(ZubText tableName);
#define ZUB_SLOT_TABLE_AT_END 171
typedef ZubBool (*TZubTableAtEndProc)(int32_t handle);
#define ZUB_SLOT_READ_TABLE_LINE 172
typedef ZubBool (*TZubReadTableLineProc)(int32_t handle, char16_t *buffer, int32_t size);
#define ZUB_SLOT_CLOSE_TABLE 173
typedef ZubBool (*TZubCloseTableProc)(int32_t handle);
/* Checks an imported row; lines (CR LF) into the buffer. */
#define ZUB_SLOT_CHECK_IMPORT_ROW 179
typedef ZubBool (*TZubCheckImportRowProc)(
    ZubText text1, ZubText text2, ZubText text4, ZubText text3, char16_t *buffer, int32_t size);
/* Updates. */
#define ZUB_SLOT_ASK_VALUE 23
typedef int32_t (*TZubAskValueProc)(int32_t code, ZubText text);
/* The plug-in may set *messages to a NullBasedString in its memory
 * (released through slot 66). */
#define ZUB_SLOT_BEFORE_UPDATE_IMPORT 200
#define ZUB_SLOT_AFTER_UPDATE_IMPORT 201
#define ZUB_SLOT_BEFORE_UNPACK_UPDATE 221
#define ZUB_SLOT_AFTER_UNPACK_UPDATE 222
typedef ZubBool (*TZubUpdateStepProc)(ZubText path, char16_t **messages);
/* A document of an update was copied; lines (CR LF) into the buffer. */
#define ZUB_SLOT_DOCUMENT_COPIED 224
typedef ZubBool (*TZubDocumentCopiedProc)(
    ZubText source, ZubText target, ZubText name, ZubText password, char16_t *buffer, int32_t size);
#define ZUB_SLOT_RUNS_UPDATE 252
#define ZUB_SLOT_USE_PROXY_SETTINGS 253
typedef ZubBool (*TZubUseProxySettingsProc)(void);
#define ZUB_SLOT_RUN_UPDATE 264
typedef int32_t (*TZubRunUpdateProc)(ZubBool *flag1, ZubBool *flag2);

#ifdef __cplusplus
}
#endif

/* ---- menus, start-up, main window, forms, row icons, print layouts,
 * orders: the entries of zub_plugin_sdk_ui.h --------------------------- */
#include "zub_plugin_sdk_ui.h"

#endif /* ZUB_PLUGIN_SDK_H */
