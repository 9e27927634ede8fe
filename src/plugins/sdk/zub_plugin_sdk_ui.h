/*
 * The plug-in SDK, continued: the entries through which plug-ins take part in
 * the viewer's menus, start-up, shutdown and main window, host their own
 * forms, document views and related-information pages, decorate rows with
 * icons, add columns, virtual fields and print-layout properties, and act as
 * order channels. Included by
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

/* ---- row icons (numbered per plug-in from 0: the local number) --------- */

#define ZUB_SLOT_ICON_COUNT 125 /* int32_t (void) */
#define ZUB_SLOT_ICON_VISIBLE 126
typedef ZubBool (*TZubIconVisibleProc)(int32_t localNo, const TApiRowRecord *row);
/* x, y: the screen point of the cell. */
#define ZUB_SLOT_ICON_CLICKED 127
typedef void (*TZubIconClickedProc)(
    int32_t localNo, int32_t x, int32_t y, const TApiRowRecord *row);
/* The icon as PNG data (released through slot 155); general: without a row. */
#define ZUB_SLOT_ICON_PNG 195
typedef const void *(*TZubIconPngProc)(int32_t localNo, const TApiRowRecord *row, ZubBool general,
    char16_t *hint, int32_t size, int32_t *byteCount);
/* The icon as a bitmap, asked when the plug-in lacks slot 195 or 155. */
#define ZUB_SLOT_ICON_BITMAP 128
typedef const TZubBitmap *(*TZubIconBitmapProc)(
    int32_t localNo, const TApiRowRecord *row, ZubBool general, char16_t *hint, int32_t size);
#define ZUB_SLOT_ICON_IN_SEARCH 198
typedef ZubBool (*TZubIconNumberProc)(int32_t localNo);
/* A built-in row icon kind (0 to 7) hidden. */
#define ZUB_SLOT_BUILT_IN_ICON_HIDDEN 272 /* TZubIconNumberProc */

/* Substitution icons. */
#define ZUB_SLOT_SUBST_ICON_COUNT 241 /* int32_t (void) */
#define ZUB_SLOT_SUBST_ICON_VISIBLE 242
typedef ZubBool (*TZubSubstIconVisibleProc)(
    int32_t localNo, const char16_t *text1, const char16_t *text2, const char16_t *text3);
#define ZUB_SLOT_SUBST_ICON_PNG 243
typedef const void *(*TZubSubstIconPngProc)(int32_t localNo, const char16_t *text1,
    const char16_t *text2, const char16_t *text3, char16_t *hint, int32_t size, int32_t *byteCount);
#define ZUB_SLOT_SUBST_ICON_CLICKED 244
typedef int32_t (*TZubSubstIconClickedProc)(int32_t localNo, int32_t x, int32_t y,
    const char16_t *text1, const char16_t *text2, const char16_t *text3);

/* ---- links and hotspots ------------------------------------------------ */

/* Hint of a hotspot; with a null hint buffer the check of a redirection. */
#define ZUB_SLOT_HOTSPOT_HINT_PATH 273
typedef ZubBool (*TZubHotspotHintPathProc)(const char16_t *key, const char16_t *key2,
    const char16_t *t7, const char16_t *t6, const char16_t *t5, const char16_t *t4,
    const char16_t *t3, char16_t *hint, int32_t size, const char16_t *pathText);
#define ZUB_SLOT_HOTSPOT_HINT 60
typedef ZubBool (*TZubHotspotHintProc)(const char16_t *key, const char16_t *key2,
    const char16_t *t7, const char16_t *t6, const char16_t *t5, const char16_t *t4,
    const char16_t *t3, char16_t *hint, int32_t size);
/* The target of a redirected assembly link, three texts. */
#define ZUB_SLOT_REDIRECT_LINK_PATH 274
typedef ZubBool (*TZubRedirectLinkPathProc)(const char16_t *key, const char16_t *key2,
    const char16_t *t7, const char16_t *t6, const char16_t *t5, const char16_t *t4,
    const char16_t *t3, char16_t *target1, char16_t *target2, char16_t *target3, int32_t size,
    const char16_t *pathText);
#define ZUB_SLOT_REDIRECT_LINK 61
typedef ZubBool (*TZubRedirectLinkProc)(const char16_t *key, const char16_t *key2,
    const char16_t *t7, const char16_t *t6, const char16_t *t5, const char16_t *t4,
    const char16_t *t3, char16_t *target1, char16_t *target2, char16_t *target3, int32_t size);
/* A click (278) or double click (279) on a drawing link: view, key, t1 ... t10. */
#define ZUB_SLOT_LINK_CLICK 278
#define ZUB_SLOT_LINK_DOUBLE_CLICK 279
typedef ZubBool (*TZubLinkClickProc)(const char16_t *view, const char16_t *key, const char16_t *t1,
    const char16_t *t2, const char16_t *t3, const char16_t *t4, const char16_t *t5,
    const char16_t *t6, const char16_t *t7, const char16_t *t8, const char16_t *t9,
    const char16_t *t10);

/* ---- parts-list menus, tool buttons and entries ------------------------ */

#define ZUB_SLOT_PLACE_MENU_COUNT 215
typedef int32_t (*TZubPlaceCountProc)(const char16_t *place);
#define ZUB_SLOT_PLACE_MENU_ITEM 216
typedef ZubBool (*TZubPlaceMenuItemProc)(
    const char16_t *place, int32_t itemNo, char16_t *caption, int32_t size, TZubMenuProc *command);
#define ZUB_SLOT_PLACE_BUTTON_COUNT 246 /* TZubPlaceCountProc */
/* PNG data through *data (released through slot 155). */
#define ZUB_SLOT_PLACE_BUTTON 247
typedef ZubBool (*TZubPlaceButtonProc)(const char16_t *place, int32_t buttonNo, char16_t *caption,
    int32_t size, const void **data, int32_t *byteCount);
#define ZUB_SLOT_PLACE_BUTTON_STATE 248
typedef ZubBool (*TZubPlaceButtonStateProc)(const char16_t *place, int32_t buttonNo,
    const char16_t *record, ZubBool *s1, ZubBool *s2, ZubBool *s3);
#define ZUB_SLOT_PLACE_BUTTON_CLICKED 249
typedef ZubBool (*TZubPlaceButtonClickedProc)(
    const char16_t *place, int32_t buttonNo, const char16_t *record);
#define ZUB_SLOT_ENTRY_COUNT 217
typedef int32_t (*TZubEntryCountProc)(const char16_t *text1, const char16_t *text2);
#define ZUB_SLOT_ENTRY_INFO 218
typedef void (*TZubEntryInfoProc)(int32_t itemNo, const char16_t *text2, const char16_t *text1,
    char16_t *buffer, int32_t size, ZubBool *visible, ZubBool *flag);
#define ZUB_SLOT_ENTRY_ACTION 219
typedef void (*TZubEntryActionProc)(int32_t itemNo, const char16_t *text2, const char16_t *text1);
#define ZUB_SLOT_HANDLES_ROW 159
typedef ZubBool (*TZubRowProc)(const TApiRowRecord *row);
/* A text the plug-in keeps; copied, not released. */
#define ZUB_SLOT_ROW_TEXT 160
typedef const char16_t *(*TZubRowTextProc)(void);
#define ZUB_SLOT_CHECK_TEXT 26
typedef ZubBool (*TZubCheckTextProc)(const char16_t *text);

/* ---- catalogue data and columns ---------------------------------------- */

/* Names for a place: a NullBasedString through *names, released through 66. */
#define ZUB_SLOT_LIST_NAMES 233
typedef void (*TZubListNamesProc)(const char16_t *place, char16_t **names);
#define ZUB_SLOT_COLUMN_COUNT 275
typedef int32_t (*TZubColumnCountProc)(const char16_t *table);
#define ZUB_SLOT_COLUMN 276
typedef void (*TZubColumnProc)(const char16_t *table, int32_t localNo, char16_t *text1,
    char16_t *text2, const char16_t *language, uint8_t *flag, int32_t size);
#define ZUB_SLOT_COLUMN_VALUE 277
typedef ZubBool (*TZubColumnValueProc)(const char16_t *key, const char16_t *field,
    const char16_t *record, const char16_t *pathText, const char16_t *text2, char16_t *buffer,
    int32_t size);
#define ZUB_SLOT_HEADER_FUNCTION 256
typedef void (*TZubHeaderFunctionProc)(const char16_t *name, const char16_t *args,
    const char16_t *modules, const char16_t *versions, const char16_t *rows, const char16_t *t5,
    const char16_t *t4, const char16_t *t3, const char16_t *t2, const char16_t *t1,
    char16_t *buffer, int32_t size);
#define ZUB_SLOT_SUPPLY_PARTS_LIST 258
typedef ZubBool (*TZubThreeTextsBoolProc)(
    const char16_t *text1, const char16_t *text2, const char16_t *text3);
#define ZUB_SLOT_PARTS_LIST_TEXT 259
typedef ZubBool (*TZubPartsListTextProc)(const char16_t *text1, const char16_t *text2,
    const char16_t *text3, const char16_t *record3, const char16_t *record2,
    const char16_t *record1, char16_t *buffer, int32_t size);
#define ZUB_SLOT_PARTS_LIST_TEXT2 260
typedef ZubBool (*TZubPartsListText2Proc)(const char16_t *text1, const char16_t *text2,
    const char16_t *text3, char16_t *buffer, int32_t size);
#define ZUB_SLOT_TREE_SELECTION 261 /* TZubTwoTextsProc: module, version */
/* Lines separated by CR. */
#define ZUB_SLOT_PARTS_LIST_LINES 263
typedef ZubBool (*TZubTextLinesProc)(const char16_t *text, char16_t *buffer, int32_t size);
/* A changed record list (released through slot 133), or null. */
#define ZUB_SLOT_CHANGE_RECORDS 282
typedef char16_t **(*TZubChangeRecordsProc)(const char16_t *const *records);

/* ---- virtual fields and properties of print layouts ------------------- */

#define ZUB_SLOT_VIRTUAL_FIELD_COUNT 100 /* int32_t (void) */
#define ZUB_SLOT_VIRTUAL_FIELD_INFO 102
typedef void (*TZubVirtualFieldInfoProc)(int32_t fieldNo, char16_t *table, char16_t *field,
    char16_t *tableCaption, char16_t *fieldCaption, const char16_t *language, int32_t size);
#define ZUB_SLOT_VIRTUAL_FIELD_AVAILABLE 101
typedef ZubBool (*TZubVirtualFieldAvailableProc)(
    int32_t fieldNo, int32_t type, int32_t flag, int32_t kind);
/* The value of a virtual field for a record (a key/value string). */
#define ZUB_SLOT_VIRTUAL_FIELD_VALUE_EX 138
typedef void (*TZubVirtualFieldValueExProc)(const char16_t *field, const char16_t *text3,
    int32_t flag, int32_t context, const char16_t *table, const char16_t *record,
    const char16_t *text2, int32_t n2, int32_t n1, char16_t *buffer, int32_t size);
#define ZUB_SLOT_VIRTUAL_FIELD_VALUE 103
typedef void (*TZubVirtualFieldValueProc)(const char16_t *field, const char16_t *text3,
    int32_t flag, int32_t context, const char16_t *table, const char16_t *record,
    const char16_t *text2, char16_t *buffer, int32_t size);
#define ZUB_SLOT_VIRTUAL_FIELD_LINES 139
typedef int32_t (*TZubVirtualFieldLinesProc)(const char16_t *field, const char16_t *text3,
    int32_t flag, int32_t context, const char16_t *table, const char16_t *record,
    const char16_t *text2);
#define ZUB_SLOT_CHECK_VIRTUAL_FIELD 135
typedef ZubBool (*TZubCheckVirtualFieldProc)(const char16_t *field, const char16_t *text);
#define ZUB_SLOT_PRINT_DATA_FREED 136 /* void (void) */
#define ZUB_SLOT_PARTS_LIST_PRINT_START 107 /* TZubTwoTextsProc */
#define ZUB_SLOT_PRINT_MODULE 153
typedef void (*TZubPrintModuleProc)(const char16_t *text1, const char16_t *text2, ZubBool flag);
#define ZUB_SLOT_MODULE_PRINT_VALUE 104
typedef int32_t (*TZubModulePrintValueProc)(const char16_t *module, const char16_t *version);
#define ZUB_SLOT_NOTE_PRINT_VALUE 106
typedef int32_t (*TZubNotePrintValueProc)(const char16_t *text, const char16_t *module, int32_t n);
#define ZUB_SLOT_NOTE_PRINT_TEXT 105
typedef void (*TZubNotePrintTextProc)(const char16_t *text, const char16_t *t4, const char16_t *t3,
    const char16_t *t2, const char16_t *t1, int32_t n3, int32_t n2, int32_t n1, char16_t *buffer,
    int32_t size);

/* Properties: keys announced per class name (null: all classes); the layout's
 * values travel as a key/value string. */
#define ZUB_SLOT_PROPERTY_KEY_COUNT 147
typedef int32_t (*TZubPropertyKeyCountProc)(const char16_t *className);
#define ZUB_SLOT_PROPERTY_KEY 148
typedef void (*TZubPropertyKeyProc)(int32_t keyNo, char16_t *buffer, int32_t size);
#define ZUB_SLOT_PROPERTY_DEFAULT 149
typedef void (*TZubPropertyDefaultProc)(const char16_t *key, char16_t *buffer, int32_t size);
#define ZUB_SLOT_PROPERTY_TEXT 150
typedef void (*TZubPropertyTextProc)(
    const char16_t *key, const char16_t *config, char16_t *buffer, int32_t size);
/* Edits the property; changed values through *changed (released through 66).
 * 1: changed. */
#define ZUB_SLOT_EDIT_PROPERTY 151
typedef int32_t (*TZubEditPropertyProc)(
    int32_t x, int32_t y, const char16_t *key, const char16_t *config, char16_t **changed);
#define ZUB_SLOT_STORE_PROPERTY 152
typedef void (*TZubStorePropertyProc)(
    const char16_t *key, const char16_t *config, const char16_t *text, int32_t mode);

/* ---- basket, orders and order fields ----------------------------------- */

/* Veto on an order action (1 e-mail, 2 the order page's own step, 3 export). */
#define ZUB_SLOT_CONFIRM_ORDER_ACTION 9
typedef ZubBool (*TZubConfirmOrderActionProc)(const char16_t *orderText, int32_t action);
#define ZUB_SLOT_ORDER_BUTTON_CAPTION 11 /* TZubBoolTextProc */
#define ZUB_SLOT_ORDER_BUTTON_PICTURE 156
typedef ZubBool (*TZubOrderButtonPictureProc)(const TZubBitmap **bitmap);
#define ZUB_SLOT_ORDER_BUTTON_KIND 13 /* int32_t (void) */
#define ZUB_SLOT_RUN_ORDER_BUTTON 12 /* TZubTwoTextsProc */
#define ZUB_SLOT_ORDER_OPTION_OFF 14
typedef ZubBool (*TZubOrderOptionOffProc)(int32_t option, ZubBool flag);
#define ZUB_SLOT_ORDER_WINDOW_HANDLE 24
typedef ZubBool (*TZubOrderWindowHandleProc)(ZubWindowHandle handle);
#define ZUB_SLOT_ORDER_VALUE 284
typedef int32_t (*TZubTextIntProc)(const char16_t *text);
/* 8-bit texts in Windows-1252. */
#define ZUB_SLOT_ORDER_LIST_TEXT 15
typedef void (*TZubOrderListTextProc)(
    const char16_t *text1, const char16_t *text2, char *buffer, int32_t size);
#define ZUB_SLOT_CHECK_ORDER_TEXTS 17 /* TZubBoolTextsProc */
typedef ZubBool (*TZubBoolTextsProc)(const char16_t *text1, const char16_t *text2);
/* The buffer holds the current text (16) or is empty (70). */
#define ZUB_SLOT_CHANGE_ORDER_TEXT 16
typedef void (*TZubChangeOrderTextProc)(const char16_t *text1, const char16_t *text2,
    const char16_t *text4, const char16_t *current, char *buffer, int32_t size);
#define ZUB_SLOT_CHANGE_ORDER_TEXT2 70
typedef void (*TZubChangeOrderText2Proc)(const char16_t *text1, const char16_t *text2,
    const char16_t *text4, const char16_t *current, char *buffer, int32_t size, int32_t value);
#define ZUB_SLOT_ORDER_CHANNEL_COUNT 112 /* int32_t (void) */
#define ZUB_SLOT_ORDER_CHANNEL_INFO 113
typedef void (*TZubOrderChannelInfoProc)(
    int32_t channelNo, char16_t *buf1, char16_t *buf2, char16_t *buf3, int32_t size);
#define ZUB_SLOT_RUN_ORDER_CHANNEL 114
typedef void (*TZubRunOrderChannelProc)(const char16_t *t1, const char16_t *t5, const char16_t *t4,
    const char16_t *t3, const char16_t *t2);

/* The basket's order details: the detail lines joined with CR LF; the new
 * lines and the note come back in the two buffers (size characters each). */
#define ZUB_SLOT_ORDER_DETAILS_EX 65
typedef ZubBool (*TZubOrderDetailsExProc)(const char16_t *field1, const char16_t *field2,
    const char16_t *lines, const char16_t *text1, ZubBool flag1, ZubBool flag2,
    const char16_t *text2, char16_t *details, char16_t *note, int32_t size, const char16_t *record,
    char16_t **changed);
#define ZUB_SLOT_ORDER_DETAILS 42
typedef ZubBool (*TZubOrderDetailsProc)(const char16_t *field1, const char16_t *field2,
    const char16_t *lines, const char16_t *text1, ZubBool flag1, ZubBool flag2,
    const char16_t *text2, char16_t *details, char16_t *note, int32_t size);
#define ZUB_SLOT_ORDER_ROWS 77
typedef ZubBool (*TZubOrderRowsProc)(const char16_t *t1, const char16_t *t2, const char16_t *t3,
    const char16_t *lines, char16_t *output, int32_t size, ZubBool flag2, ZubBool flag1,
    const char16_t *record, char16_t **changed);
#define ZUB_SLOT_ORDER_EDIT 122
typedef ZubBool (*TZubOrderEditProc)(const char16_t *t1, const char16_t *t2, const char16_t *t3,
    const char16_t *lines, char16_t *value, int32_t valueSize, char16_t *output, int32_t outputSize,
    ZubBool flag1, ZubBool flag2, ZubBool flag3, const char16_t *record, char16_t **changed);
#define ZUB_SLOT_ORDER_FLAG 64
typedef ZubBool (*TZubOrderFlagProc)(const char16_t *text, ZubBool defaultValue, ZubBool flag);
/* The buffer holds the field's current text. */
#define ZUB_SLOT_ORDER_ROW_TEXT 116
typedef void (*TZubOrderRowTextProc)(
    int32_t n, const char16_t *text, const char16_t *text2, char16_t *buffer, int32_t size);
#define ZUB_SLOT_ORDER_ROW_ITEM_COUNT 117 /* int32_t (void) */
#define ZUB_SLOT_ORDER_ROW_ITEM 118
typedef void (*TZubOrderRowItemProc)(int32_t itemNo, const char16_t *text, int32_t *b, int32_t *a,
    char16_t *buf1, char16_t *buf2, int32_t size);
#define ZUB_SLOT_ORDER_TEXTS 119
typedef ZubBool (*TZubOrderTextsProc)(
    char16_t *text1, char16_t *text2, int32_t size, ZubBool *flag);
#define ZUB_SLOT_ORDER_OPTIONS 121
typedef ZubBool (*TZubOrderOptionsProc)(
    ZubBool *f1, ZubBool *f2, ZubBool *f7, ZubBool *f6, ZubBool *f5, ZubBool *f4, ZubBool *f3);
/* Changes to a record (the table's name at most 399 characters). */
#define ZUB_SLOT_CHANGE_RECORD 123
typedef ZubBool (*TZubChangeRecordProc)(
    const char16_t *table, const char16_t *record2, char16_t **changed);

/* Order fields: described per field number, valued per order row. */
#define ZUB_SLOT_ORDER_FIELD_COUNT 67 /* int32_t (void) */
#define ZUB_SLOT_ORDER_FIELD_INFO 68
typedef void (*TZubOrderFieldInfoProc)(int32_t fieldNo, char16_t *section, char16_t *name,
    char16_t *caption, char16_t *columnCaption, const char16_t *language, int32_t size);
#define ZUB_SLOT_ORDER_FIELD_VALUE 69
typedef void (*TZubOrderFieldValueProc)(const char16_t *section, const char16_t *name,
    const char16_t *record, const char16_t *record2, char16_t *buffer, int32_t size, ZubBool flag);

/* ---- plain entry types ----------------------------------------------- */

typedef void (*TZubVoidProc)(void);
typedef ZubBool (*TZubBoolProc)(void);
typedef int32_t (*TZubIntResultProc)(void);

#ifdef __cplusplus
}
#endif

#endif /* ZUB_PLUGIN_SDK_UI_H */
