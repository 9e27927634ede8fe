/*
 * The plug-in SDK, continued: the entries through which plug-ins take part in
 * the viewer's menus, start-up, shutdown and main window, host their own
 * forms, document views and related-information pages. Included by
 * zub_plugin_sdk.h; the conventions stated there hold for every entry here.
 *
 * Arguments are handed to an entry in the order listed; a buffer is followed
 * by its capacity (size, in characters for char16_t buffers, in bytes for
 * 8-bit ones) where the entry takes one. A form id or page handle a plug-in
 * returns is pointer-sized (intptr_t; 0 means none).
 */
#ifndef ZUB_PLUGIN_SDK_UI_H
#define ZUB_PLUGIN_SDK_UI_H

#ifdef __cplusplus
extern "C" {
#endif

/* A picture a plug-in hands over as a bitmap: 32-bit ARGB pixels (premultiplied
 * alpha not used), Stride bytes per row. The viewer copies it and does not
 * free it. */
typedef struct TZubBitmap {
    uintptr_t Size; /* 5 entries */
    intptr_t Width;
    intptr_t Height;
    intptr_t Stride;
    const uint32_t *Pixels;
} TZubBitmap;

/* ---- menu commands, parameters and texts ----------------------------- */

/* The state of a menu command of a plug-in; every plug-in may change the
 * three values (preset enabled, visible, unchecked). */
#define ZUB_SLOT_MENU_COMMAND_STATE 41
typedef void (*TZubMenuCommandStateProc)(
    TZubMenuProc command, ZubBool *enabled, ZubBool *visible, ZubBool *checked);
/* Translates the plug-in's own UTF-8 text in place (buffer of size bytes). */
#define ZUB_SLOT_TRANSLATE_TEXT 22
typedef void (*TZubTranslateTextProc)(char *buffer, int32_t size);
/* A text of the plug-in for a key, as UTF-8 into the buffer (empty on entry). */
#define ZUB_SLOT_PLUGIN_TEXT_UTF8 35
typedef void (*TZubPluginTextUtf8Proc)(const char16_t *text, char *buffer, int32_t size);

/* ---- start-up and shutdown ------------------------------------------- */

/* Set: the plug-in has a start screen of its own; called: it runs its start
 * dialogue, true when it did. */
#define ZUB_SLOT_START_DIALOGUE 18
#define ZUB_SLOT_STOP_STARTUP 20 /* true: end the program */
#define ZUB_SLOT_CHECK_VERSION 76 /* true: runs with this program version */
typedef ZubBool (*TZubCheckVersionProc)(const char16_t *programVersion);
#define ZUB_SLOT_CONFIRM_START_DIALOGUE 98 /* ZubBool (void) */
#define ZUB_SLOT_AFTER_OPEN 143 /* void (void) */
#define ZUB_SLOT_START_SCREEN_SHOWN 265 /* int32_t (void) */
/* Closing: may set *canClose to false (flag is true). */
#define ZUB_SLOT_CLOSE_QUERY 39
typedef void (*TZubCloseQueryProc)(ZubBool flag, ZubBool *canClose);
#define ZUB_SLOT_CLOSING 32 /* void (void) */
/* The command line in a buffer; the answers of all plug-ins are OR-ed. */
#define ZUB_SLOT_COMMAND_LINE 115
typedef int32_t (*TZubCommandLineProc)(char16_t *commandLine, int32_t size);

/* ---- the main window ------------------------------------------------- */

/* "MAINWINDOW" or "TREEIMAGEVIEWWINDOW" and the window's handle. */
#define ZUB_SLOT_WINDOW_HANDLE 25
typedef void (*TZubWindowHandleProc)(const char16_t *name, ZubWindowHandle handle);
#define ZUB_SLOT_MONITOR_CHANGED 167
typedef void (*TZubIntProc)(int32_t value);
#define ZUB_SLOT_FILTER_LOADED 86 /* void (void) */
#define ZUB_SLOT_SETTINGS_CHANGED 90 /* void (void) */
#define ZUB_SLOT_DATABASE_STATE 38 /* void (void) */
/* The catalogue root's assembly number and version. */
#define ZUB_SLOT_PLUGINS_TEXT 196
typedef void (*TZubTwoTextsProc)(const char16_t *text, const char16_t *text2);
/* A main-window menu item's state by its name. */
#define ZUB_SLOT_MENU_ITEM_STATE 157
typedef void (*TZubMenuItemStateProc)(
    const char16_t *name, ZubBool *visible, ZubBool *enabled, ZubBool *checked);
/* The status-bar text; true when it is the plug-in's. */
#define ZUB_SLOT_STATUS_TEXT 262
typedef ZubBool (*TZubBoolTextProc)(char16_t *buffer, int32_t size);
/* The catalogue's root node (module and version, each size characters). */
#define ZUB_SLOT_ROOT_NODE 237
typedef ZubBool (*TZubRootNodeProc)(char16_t *module, char16_t *version, int32_t size);
/* Structure rows: a record list, released through slot 133. */
#define ZUB_SLOT_STRUCTURE_ROWS 266
typedef char16_t **(*TZubRecordListProc)(void);
/* A node's texts: TAB-separated languages and texts. */
#define ZUB_SLOT_NODE_TEXT 267
typedef void (*TZubNodeTextProc)(
    const char16_t *nodeText, char16_t *languages, char16_t *texts, int32_t size);
#define ZUB_SLOT_PICTURE_COUNT 230 /* int32_t (void) */
/* PNG data of picture no (its byte count into *size, its name into the
 * buffer); released through slot 155. */
#define ZUB_SLOT_PICTURE 231
typedef const void *(*TZubPictureProc)(
    int32_t no, int32_t *byteCount, char16_t *name, int32_t nameSize);
/* 0 or more: the plug-in decides on the update ("1" suppresses it). */
#define ZUB_SLOT_UPDATE_DECISION 129 /* int32_t (void) */

/* A tool button's state, called on idle with its number. */
typedef void (*TZubButtonStateProc)(int32_t buttonNo, ZubBool *enabled, ZubBool *visible);
/* Tool button no as a bitmap; false when there is no such button. */
#define ZUB_SLOT_TOOL_BUTTON_BITMAP 33
typedef ZubBool (*TZubToolButtonBitmapProc)(int32_t buttonNo, char16_t *caption, char16_t *hint,
    int32_t size, TZubMenuProc *command, const TZubBitmap **bitmap, int32_t *numGlyphs,
    TZubButtonStateProc *state);
/* Tool button no as PNG data (released through slot 155); null: none. */
#define ZUB_SLOT_TOOL_BUTTON_PNG 154
typedef const void *(*TZubToolButtonPngProc)(int32_t buttonNo, char16_t *caption, char16_t *hint,
    int32_t size, TZubMenuProc *command, int32_t *byteCount, TZubButtonStateProc *state);

/* The node the plug-in chooses to start with (node and version, each of its
 * size). */
#define ZUB_SLOT_MAIN_SELECTION_START 30
typedef ZubBool (*TZubMainSelectionStartProc)(const char16_t *module, const char16_t *version,
    ZubBool *flag, char16_t *node, int32_t nodeSize, char16_t *nodeVersion,
    int32_t nodeVersionSize);
#define ZUB_SLOT_HAS_MAIN_SELECTION 87 /* ZubBool (void) */
/* Shows the plug-in's main selection in the panel of the record. */
#define ZUB_SLOT_SHOW_MAIN_SELECTION 88
typedef ZubBool (*TZubShowMainSelectionProc)(const TApiPanelRecord *panel);

/* ---- plug-in forms ("MAIN_FORM", "ORDER_FORM", "DOCU_FORM") ----------- */

#define ZUB_SLOT_FORM_COUNT 181
typedef int32_t (*TZubFormCountProc)(const char16_t *kind);
#define ZUB_SLOT_CREATE_FORM 182
typedef intptr_t (*TZubCreateFormProc)(const char16_t *kind, int32_t formNo);
#define ZUB_SLOT_FREE_FORM 183
typedef void (*TZubFormProc)(intptr_t formId);
/* The panel (0 for none) the form lives in. */
#define ZUB_SLOT_FORM_PARENT 184
typedef void (*TZubFormParentProc)(intptr_t formId, ZubWindowHandle parent);
/* PNG data of the form's picture (released through slot 155). */
#define ZUB_SLOT_FORM_PICTURE 185
typedef const void *(*TZubFormPictureProc)(intptr_t formId, int32_t *byteCount);
/* TAB-separated languages and texts of the form's caption. */
#define ZUB_SLOT_FORM_CAPTION 186
typedef void (*TZubFormCaptionProc)(
    const char16_t *kind, int32_t param, char16_t *languages, char16_t *texts, int32_t size);
#define ZUB_SLOT_FORM_ACTIVE 187
typedef void (*TZubFormFlagProc)(intptr_t formId, ZubBool flag);
typedef ZubBool (*TZubFormBoolProc)(intptr_t formId);
typedef int32_t (*TZubFormIntProc)(intptr_t formId);
typedef void (*TZubFormTextProc)(intptr_t formId, const char16_t *text);

/* The order page of a plug-in. */
#define ZUB_SLOT_ORDER_FORM_QUERY 188
typedef ZubBool (*TZubOrderFormQueryProc)(
    intptr_t formId, const char16_t *t3, const char16_t *t2, const char16_t *t1);
#define ZUB_SLOT_ORDER_FORM_ADD_ENTRY 189
typedef ZubBool (*TZubOrderFormAddEntryProc)(intptr_t formId, const char16_t *t5,
    const char16_t *t4, const char16_t *t3, const char16_t *t2, const char16_t *t1,
    const char16_t *t0, ZubBool flag1, ZubBool flag2, const char16_t *modules,
    const char16_t *versions);
#define ZUB_SLOT_ORDER_FORM_ADD_RECORDS 190
typedef ZubBool (*TZubOrderFormAddRecordsProc)(intptr_t formId, const char16_t *const *records,
    ZubBool flag2, ZubBool flag1, const char16_t *modules, const char16_t *versions);
#define ZUB_SLOT_ORDER_FORM_ADD_TEXTS 191
typedef ZubBool (*TZubOrderFormAddTextsProc)(intptr_t formId, const char16_t *t7,
    const char16_t *t6, const char16_t *t5, const char16_t *t4, const char16_t *t3,
    const char16_t *t2, const char16_t *t1, ZubBool flag);
#define ZUB_SLOT_ORDER_FORM_HAS_ENTRIES 192 /* TZubFormBoolProc */
#define ZUB_SLOT_ORDER_FORM_SHOW 193 /* TZubFormIntProc */
#define ZUB_SLOT_ORDER_FORM_APPLY_SETTINGS 194 /* TZubFormProc */

/* Document views: the form number that claims a file. */
#define ZUB_SLOT_CLAIM_DOCUMENT 202
typedef ZubBool (*TZubClaimDocumentProc)(
    const char16_t *kind, int32_t formNo, const char16_t *fileName);
#define ZUB_SLOT_OPEN_DOCUMENT 203
typedef ZubBool (*TZubFormOpenProc)(intptr_t formId, const char16_t *fileName);
#define ZUB_SLOT_DOC_SHOW 204 /* TZubFormProc */
/* Names: a NullBasedString returned through *names, released through slot 66. */
#define ZUB_SLOT_DOC_HIT_POSITIONS 205
typedef void (*TZubFormNamesProc)(intptr_t formId, const char16_t *text, char16_t **names);
/* A text returned through *text, released through slot 134. */
#define ZUB_SLOT_DOC_CURRENT_POSITION 206
typedef ZubBool (*TZubFormGetTextProc)(intptr_t formId, char16_t **text);
#define ZUB_SLOT_DOC_GO_TO_ANCHOR 207 /* TZubFormTextProc */
#define ZUB_SLOT_DOC_GO_TO_HIT 208 /* TZubFormTextProc */
#define ZUB_SLOT_DOC_TOOL_BAR_VISIBLE 209 /* TZubFormFlagProc */
#define ZUB_SLOT_DOC_CAN_PRINT 210 /* TZubFormBoolProc */
#define ZUB_SLOT_DOC_SHOW_VIEW 211 /* TZubFormFlagProc: shown or hidden */
#define ZUB_SLOT_DOC_SUPPORTS_HITS 212 /* TZubFormBoolProc */
#define ZUB_SLOT_DOC_PRINT 213 /* option, with dialogue */
typedef void (*TZubFormTwoFlagsProc)(intptr_t formId, ZubBool value, ZubBool flag);
#define ZUB_SLOT_DOC_PRINT_ENABLED 235 /* TZubFormFlagProc */

/* ---- related-information pages --------------------------------------- */

#define ZUB_SLOT_REL_INFO_PAGE_COUNT 47 /* int32_t (void) */
/* The page's TAB-separated Name=Value items. */
#define ZUB_SLOT_REL_INFO_PAGE_INFO 48
typedef void (*TZubPageInfoProc)(int32_t pageNo, char16_t *buffer, int32_t size);
#define ZUB_SLOT_REL_INFO_CREATE 49
typedef intptr_t (*TZubPageCreateProc)(int32_t pageNo);
#define ZUB_SLOT_REL_INFO_FREE 50
typedef void (*TZubPageProc)(intptr_t page);
#define ZUB_SLOT_REL_INFO_TEXT1 51
#define ZUB_SLOT_REL_INFO_TEXT2 52
typedef void (*TZubPageTextProc)(intptr_t page, const char16_t *text);
#define ZUB_SLOT_REL_INFO_SHOW 53
#define ZUB_SLOT_REL_INFO_HIDE 54
typedef int32_t (*TZubPageWindowProc)(intptr_t page, ZubWindowHandle parent);
#define ZUB_SLOT_REL_INFO_DATA 55
typedef void (*TZubPageDataProc)(intptr_t page, const TApiRowRecordEx *record);
#define ZUB_SLOT_REL_INFO_HAS_DATA 56
#define ZUB_SLOT_REL_INFO_HAS_DATA2 254 /* preferred over 56 */
typedef ZubBool (*TZubPageBoolProc)(intptr_t page);
#define ZUB_SLOT_REL_INFO_GET_TEXT 96
typedef void (*TZubPageGetTextProc)(
    intptr_t page, const char16_t *text, char16_t *buffer, int32_t size);
#define ZUB_SLOT_REL_INFO_TEXTS 95
typedef void (*TZubPageTextsProc)(intptr_t page, const char16_t *text2, const char16_t *text1);
#define ZUB_SLOT_REL_INFO_VALUE 97
typedef void (*TZubPageValueProc)(intptr_t page, int32_t value);
#define ZUB_SLOT_REL_INFO_SIZE 161
typedef ZubBool (*TZubPageSizeProc)(intptr_t page, int32_t *b, int32_t *a);

/* ---- document links, document printing, chapter documents ------------ */

/* Hint for a document link; *askDatabase (preset true) false: the viewer does
 * not look at the catalogue's own links. */
#define ZUB_SLOT_DOC_LINK_HINT 166
typedef ZubBool (*TZubDocLinkHintProc)(const char16_t *t1, const char16_t *t2, const char16_t *t3,
    const char16_t *t4, const char16_t *t5, const char16_t *t6, const char16_t *t7, ZubBool flag,
    char16_t *buffer, int32_t size, ZubBool *askDatabase);
/* Document links as a record list (released through slot 133), or null. */
#define ZUB_SLOT_DOC_LINKS 168
typedef char16_t **(*TZubDocLinksProc)(const char16_t *t1, const char16_t *t2, const char16_t *t3,
    const char16_t *t4, const char16_t *t5, const char16_t *t6, const char16_t *t7, ZubBool flag,
    ZubBool *askDatabase);
#define ZUB_SLOT_ALLOW_DOCUMENT_PRINT 31 /* ZubBool (void) */
#define ZUB_SLOT_DOCUMENT_SHOWN 223
typedef void (*TZubThreeKeysProc)(const char16_t *key1, const char16_t *key2, const char16_t *key3);
#define ZUB_SLOT_ALLOW_CHAPTER_PRINT 234
typedef ZubBool (*TZubThreeKeysBoolProc)(
    const char16_t *key1, const char16_t *key2, const char16_t *key3);
/* The password of a chapter's document; the buffer holds the current one. */
#define ZUB_SLOT_DOCUMENT_PASSWORD 240
typedef ZubBool (*TZubDocumentPasswordProc)(const char16_t *key1, const char16_t *key2,
    const char16_t *key3, const char16_t *fileName, char16_t *buffer, int32_t size);

/* ---- API global parameters (entries of the host function record) ---- */

/* Stores a copy of the list (a NullBasedString) under the name. */
typedef void (*TZubSetApiGlobalParamProc)(const char16_t *name, const char16_t *list);
/* Copies the list stored under the name, as a NullBasedString, into the
 * destination of length bytes. False when the name is not stored, or when
 * the list does not fit (the destination then stays as it was); *needed, when
 * given, receives the number of bytes the list takes. */
typedef ZubBool (*TZubGetApiGlobalParamProc)(
    const char16_t *name, void *destination, int32_t length, int32_t *needed);

/* ---- plain entry types ----------------------------------------------- */

typedef void (*TZubVoidProc)(void);
typedef ZubBool (*TZubBoolProc)(void);
typedef int32_t (*TZubIntResultProc)(void);

#ifdef __cplusplus
}
#endif

#endif /* ZUB_PLUGIN_SDK_UI_H */
