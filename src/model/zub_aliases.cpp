/*
 * Translates the physical names of catalogue tables and fields into English aliases. Constant
 * tables hold the pairs, two build functions turn them into maps and add the numbered order fields
 * by loop, and each map is built once, on the first call of its accessor. GetTableAlias and
 * GetFieldAlias search these maps and hand back the name itself when nothing is found, so their
 * callers need no error path. Filling and searching go through the same case folding and the same
 * builder for field keys; if the two sides differed, entries would exist that no lookup reaches.
 */
#include "model/zub_aliases.h"

#include "foundation/system/zub_general.h"

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace
{

// One name with its alias, used for tables and for fields alike. The pointers refer to string
// literals, which live as long as the program, so an entry owns nothing and can be copied freely.
struct TAliasEntry {
    // The physical name. For a field it stands without its table, which is put in front only when
    // the map is filled.
    const char16_t *Name;
    // The text handed out as it stands, spelling and case included. An alias may equal the name,
    // as for WEBPOOL or B_KEY.
    const char16_t *Alias;
};

// clang-format off
const TAliasEntry TableAliasEntries[] = {
    {u"POOLENTRY", u"TableDrawingVariants"},
    {u"POOL", u"TableDrawings"},
    {u"LINKS", u"TableHotspots"},
    {u"IMAGES", u"TableModuleDrawings"},
    {u"MAT", u"TableMaterial"},
    {u"SPRACHE", u"TableLanguageTexts"},
    {u"KATALOG", u"TableModuleStruct"},
    {u"DOKU", u"TableDocuments"},
    {u"KAPITEL", u"TableDocumentStruct"},
    {u"DOKULINK", u"TableDocuOnParts"},
    {u"NOTIZ", u"TableNotes"},
    {u"BEST_H", u"TableOrderHeader"},
    {u"BESTELL", u"TableOrder"},
    {u"SBDETAIL", u"TableShopBasketDetail"},
    {u"SBADR", u"TableShopBasketAddresses"},
    {u"PREISE", u"TablePrices"},
    {u"HISTORY", u"TableHistory"},
    {u"S_CHAIN", u"TableSubstitutionChain"},
    {u"S_SET", u"TableSubstitutionSet"},
    {u"S_ITEMS", u"TableSubstitutionItems"},
    {u"STRUKT", u"TableStructStartDialog"},
    {u"ICONS", u"TableIcon"},
    {u"USERGROUP", u"TableUserGroup"},
    {u"GROUPENTRY", u"TableGroupEntries"},
    {u"GROUPFUNC", u"TableGroupFunctions"},
    {u"WEBPOOL", u"WEBPOOL"},
    {u"KEYVALUE", u"TableKeyValues"},
    {u"CUSTPROP", u"TableCustomProperties"},
    {u"TREEID", u"TableTreeKeyId"},
    {u"TREEMOD", u"TableTreeModules"},
    {u"ENUM", u"TableEnumerations"},
    {u"ENUMLINK", u"TableEnumToFieldLink"},
    {u"ESTRUCT", u"SchematicStruct"},
    {u"ESCHEMAENTRY", u"SchematicEntries"},
    {u"ESCHEMAHEAD", u"SchematicHead"},
    {u"ETRANS", u"SchematicTranslation"},
    {u"ETREE", u"SchematicTree"},
    {u"ESHEET", u"SchematicSheets"},
    {u"EHOTSPOT", u"SchematicHotspots"},
    {u"EITEMS", u"SchematicItems"},
    {u"EITEMDATA", u"SchematicItemData"},
    {u"ELINKS", u"SchematicLinks"},
    {u"ECONNECTIONS", u"SchematicConnections"},
    {u"EMECHLINK", u"SchematicMechanicLink"},
    {u"EPARTLINK", u"SchematicPartLinks"},
    {u"EPARTS", u"SchematicParts"},
    {u"EPARTDATA", u"SchematicPartData"},
};

// The fields of one table. The grouping matters because one field name can have different aliases
// in different tables: D_NR is DocuNumber in DOKU but Docu in DOKULINK.
struct TFieldAliasGroup {
    // The physical table name, not its alias. It becomes the first half of each key, and
    // BuildFieldAliases also compares it with BEST_H and BESTELL to decide where numbered fields
    // are added.
    const char16_t *Table;
    // An initializer_list only refers to its elements. The groups are written in place in a static
    // table, so the arrays behind them live as long as that table; a group filled inside a
    // function and returned from it would refer to elements that are gone.
    std::initializer_list<TAliasEntry> Fields;
};

// An alias does not lead back to a single field: OrderIsAllowedFlag stands for M_BESTFLAG in MAT
// and for K_BESTFLAG in KATALOG. HISTORY and WEBPOOL have a table alias but no group here, and
// STRUKT, TREEID and TREEMOD list no T_STAMP, so lookups of those fields return the field name.
// The numbered fields of BEST_H and BESTELL are not listed either, because BuildFieldAliases
// generates them.
const TFieldAliasGroup FieldAliasGroups[] = {
    {u"MAT", {
        {u"M_MATNR", u"Material"},
        {u"M_VER", u"MaterialVersion"},
        {u"M_TEXTNR", u"MaterialDenomination"},
        {u"M_BESTNR", u"MaterialOrderNumber"},
        {u"M_BESTFLAG", u"OrderIsAllowedFlag"},
        {u"M_STATUS", u"MaterialState"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"KATALOG", {
        {u"K_VARI", u"ParentModule"},
        {u"K_VER", u"ParentModuleVersion"},
        {u"K_LFDNR", u"PlaceInParent"},
        {u"K_SACH", u"ChildModule"},
        {u"K_SVER", u"ChildModuleVersion"},
        {u"K_MATNR", u"ChildMaterialKey"},
        {u"K_MVER", u"ChildMaterialKeyVersion"},
        {u"K_POS", u"ItemNumber"},
        {u"K_EBENE", u"PartListType"},
        {u"K_SEQNR", u"SequenceNrInParent"},
        {u"K_MENGE", u"Quantity"},
        {u"K_MENGEART", u"QuantityUnit"},
        {u"K_ART", u"IsModuleFlag"},
        {u"K_BESTFLAG", u"OrderIsAllowedFlag"},
        {u"K_BMK", u"ReferenceDesignator"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"SPRACHE", {
        {u"S_FELD", u"DatabaseField"},
        {u"S_SPRACH", u"LanguageAbbreviation"},
        {u"S_TEXTNR", u"TextId"},
        {u"S_BENENN", u"Text"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"IMAGES", {
        {u"I_TIFFNAME", u"Module"},
        {u"I_VER", u"ModuleVersion"},
        {u"I_BLATT", u"PageNumber"},
        {u"I_IMAGES", u"Drawing"},
        {u"I_PVER", u"DrawingVersion"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"POOLENTRY", {
        {u"PE_IMAGES", u"Drawing"},
        {u"PE_VER", u"DrawingVersion"},
        {u"PE_BEM", u"DrawingRemark"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"POOL", {
        {u"P_IMAGES", u"Drawing"},
        {u"P_VER", u"DrawingVersion"},
        {u"P_SPRACH", u"LanguageAbbreviation"},
        {u"P_USAGE", u"UsageType"},
        {u"P_DATA", u"DrawingData"},
        {u"P_IMGTYPE", u"ImageType"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"LINKS", {
        {u"L_IMAGES", u"Drawing"},
        {u"L_VER", u"DrawingVersion"},
        {u"L_SPRACH", u"LanguageAbbreviation"},
        {u"L_USAGE", u"UsageType"},
        {u"L_LFDNR", u"UniqueNumber"},
        {u"L_KOORD_L", u"LeftHotspotPosition"},
        {u"L_KOORD_O", u"TopHotspotPosition"},
        {u"L_KOORD_R", u"RightHotspotPosition"},
        {u"L_KOORD_U", u"BottomHotspotPosition"},
        {u"L_ART", u"HotspotType"},
        {u"L_TEXT", u"RefText"},
        {u"L_TEXTVER", u"RefTextVersion"},
        {u"L_EXTINFO", u"AdditonalInfo"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"DOKU", {
        {u"D_SPRACH", u"DocuLanguage"},
        {u"D_NR", u"DocuNumber"},
        {u"D_VER", u"DocuVersion"},
        {u"D_TITEL", u"DocuTitle"},
        {u"D_FILE", u"DocuFile"},
        {u"D_NOFULTXT", u"NoFullTextFlag"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"KAPITEL", {
        {u"K_SPRACH", u"ParentChapterLanguage"},
        {u"K_KNOTEN", u"ParentChapter"},
        {u"K_KNVER", u"ParentChapterVersion"},
        {u"K_LFDNR", u"PlaceInParent"},
        {u"K_VSPRACH", u"ChildChapterLanguage"},
        {u"K_VKNOTEN", u"ChildChapter"},
        {u"K_VKNVER", u"ChildChapterVersion"},
        {u"K_TEXT", u"ChildTitle"},
        {u"K_KAP", u"ChildIsChapterFlag"},
        {u"K_SEQNR", u"SequenceNrInParent"},
        {u"K_DSPRACH", u"DocuLanguage"},
        {u"K_NR", u"Docu"},
        {u"K_NRVER", u"DocuVersion"},
        {u"K_SEITE", u"DocuPage"},
        {u"K_FETT", u"ShowBoldFlag"},
        {u"K_EXTVIEW", u"ExternalViewFlag"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"DOKULINK", {
        {u"D_KVARI", u"Module"},
        {u"D_KVER", u"ModuleVersion"},
        {u"D_MATNR", u"Material"},
        {u"D_MVER", u"MaterialVersion"},
        {u"D_SPRACH", u"ParentChapterLanguage"},
        {u"D_KNOTEN", u"ParentChapter"},
        {u"D_KNVER", u"ParentChapterVersion"},
        {u"D_LFDNR", u"PlaceInParent"},
        {u"D_SEQNR", u"SequenceNrInParent"},
        {u"D_VSPRACH", u"ChildChapterLanguage"},
        {u"D_VKNOTEN", u"ChildChapter"},
        {u"D_VKNVER", u"ChildChapterVersion"},
        {u"D_DSPRACH", u"DocuLanguage"},
        {u"D_NR", u"Docu"},
        {u"D_VER", u"DocuVersion"},
        {u"D_SEITE", u"DocuPage"},
        {u"D_TEXT", u"DocuTitle"},
        {u"D_KAP", u"ChildIsChapterFlag"},
        {u"D_EXTVIEW", u"ExternalViewFlag"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"NOTIZ", {
        {u"N_SPRACH", u"NoteLanguage"},
        {u"N_TYP", u"NoteType"},
        {u"N_STATUS", u"NoteState"},
        {u"N_KVARI", u"Reference"},
        {u"N_KVER", u"ReferenceVersion"},
        {u"N_DVER", u"DocuVersion"},
        {u"N_KLFDNR", u"ReferencePlaceInParent"},
        {u"N_LFDNR", u"UniqueNumber"},
        {u"N_TITEL", u"NoteTitle"},
        {u"N_TEXT", u"NoteText"},
        {u"N_CATEGORY", u"NoteCategory"},
        {u"N_ATTACH", u"NoteAttachment"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"BEST_H", {
        {u"B_SATZID", u"OrderNumber"},
        {u"B_USER", u"OrderUser"},
        {u"B_BDATUM", u"OrderDate"},
        {u"B_DATUM", u"ShippingDate"},
        {u"B_BETREFF", u"Concern"},
        {u"B_ART", u"OrderType"},
        {u"B_VERSAND", u"ShippingType"},
        {u"B_BEMERK", u"Remark"},
        {u"B_EMPFADRID", u"IdReceiverAddr"},
        {u"B_RECHADRID", u"IdBillingAddr"},
        {u"B_ABSADRID", u"IdSenderAddr"},
        {u"B_LIEFADRID", u"IdShippingAddr"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"BESTELL", {
        {u"B_SATZID", u"OrderNumber"},
        {u"B_USER", u"OrderUser"},
        {u"B_KVARI", u"Module"},
        {u"B_KVER", u"ModuleVersion"},
        {u"B_KLFDNR", u"PlaceInModule"},
        {u"T_STAMP", u"TimeStamp"},
        {u"B_SCHEMA", u"SchemaNumber"},
        {u"B_SCHEMAVER", u"SchemaVersion"},
        {u"B_ITEMTYPE", u"SchemaItemType"},
        {u"B_ITEMID", u"SchemaItemId"},
        {u"B_PARTNO", u"PartNumber"},
        {u"B_PARTVER", u"PartVersion"},
        {u"B_QUANTITY", u"Quantity"},
        {u"B_PRICE", u"Price"},
        {u"B_WKZ", u"CurrencyAbbreviation"},
        {u"B_ADDDATA", u"AdditionalData"},
        {u"B_TYP", u"OrderPosType"},
    }},
    {u"SBDETAIL", {
        {u"B_SATZID", u"OrderNumber"},
        {u"B_USER", u"OrderUser"},
        {u"B_LFDNR", u"UniqueNumber"},
        {u"B_KEY", u"B_KEY"},
        {u"B_VALUE", u"B_VALUE"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"SBADR", {
        {u"A_ID", u"CustomerId"},
        {u"A_NAME", u"Name"},
        {u"A_NAME2", u"NameLine2"},
        {u"A_CONTACT", u"Contact"},
        {u"A_STREET", u"Street"},
        {u"A_ZIP", u"ZIP"},
        {u"A_CITY", u"City"},
        {u"A_STATE", u"State"},
        {u"A_COUNTRY", u"Country"},
        {u"A_PHONE", u"Phone"},
        {u"A_FAX", u"Fax"},
        {u"A_EMAIL", u"Email"},
        {u"A_URL", u"www"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"PREISE", {
        {u"P_MATNR", u"Material"},
        {u"P_MVER", u"MaterialVersion"},
        {u"P_WKZ", u"Currency"},
        {u"P_PREIS", u"Price"},
        {u"P_IDKEY", u"LanguageAbbreviation"},
        {u"P_EORDERNO", u"SchemaOrderNumber"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"TREEID", {
        {u"T_ID", u"Id"},
        {u"T_VARI", u"Module"},
        {u"T_VER", u"ModuleVersion"},
    }},
    {u"TREEMOD", {
        {u"T_PARENT", u"ParentId"},
        {u"T_CHILD", u"ChildId"},
    }},
    {u"S_CHAIN", {
        {u"SC_VARI", u"SourceModule"},
        {u"SC_VER", u"SourceModuleVersion"},
        {u"SC_LFDNR", u"SourceModuleLfdNr"},
        {u"SC_MATNR", u"SourceMaterial"},
        {u"SC_MVER", u"SourceMaterialVersion"},
        {u"SC_ST_SOURCE", u"SourceSet"},
        {u"SC_ST_SOURCE_VER", u"SourceSetVersion"},
        {u"SC_BACKFLAG", u"SubstitutionDirection"},
        {u"SC_ST_DEST", u"DestinationSet"},
        {u"SC_ST_DEST_VER", u"DestinationSetVersion"},
        {u"SC_ST_DEST_SORT", u"DestinationSort"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"S_SET", {
        {u"ST_ST_NR", u"Set"},
        {u"ST_VER", u"SetVersion"},
        {u"ST_BESTFLAG", u"OrderIsAllowedFlag"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"S_ITEMS", {
        {u"SI_ST_NR", u"Set"},
        {u"SI_ST_VER", u"SetVersion"},
        {u"SI_LFDNR", u"UniqueNumber"},
        {u"SI_MATNR", u"ItemMaterial"},
        {u"SI_MVER", u"ItemMaterialVersion"},
        {u"SI_MENGE", u"Quantity"},
        {u"SI_MENGEART", u"QuantityUnit"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"STRUKT", {
        {u"S_KNOTEN", u"ParentNode"},
        {u"S_VER", u"ParentNodeVersion"},
        {u"S_LFDNR", u"PlaceInParentNode"},
        {u"S_VKNOTEN", u"ChildNode"},
        {u"S_VVER", u"ChildNodeVersion"},
        {u"S_TEXT", u"NodeName"},
        {u"S_TYP", u"NodeType"},
        {u"S_ICON", u"NodeIcon"},
        {u"S_KVARI", u"Reference"},
        {u"S_KVER", u"ReferenceVersion"},
        {u"S_KLFDNR", u"PlaceInReference"},
        {u"S_SEQNR", u"SequenceNrInParent"},
    }},
    {u"ICONS", {
        {u"I_ICON", u"GraphicName"},
        {u"I_DATA", u"GraphicData"},
        {u"I_INETDATA", u"GraphicDataIZQ"},
        {u"I_HINT", u"Hint"},
        {u"I_DATAPRT", u"GraphicDataPrint"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"ENUM", {
        {u"E_NAME", u"EnumId"},
        {u"E_TOKEN", u"EnumValue"},
        {u"E_TEXT", u"EnumText"},
        {u"E_ICONDATA", u"GraficData"},
        {u"E_SHOWICON", u"ShowGraficFlag"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"ENUMLINK", {
        {u"E_FELD", u"EnumId"},
        {u"E_VALUE", u"EnumValue"},
        {u"E_DEFAULT", u"EnumDefaultValue"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"USERGROUP", {
        {u"U_UGID", u"UserOrGroupId"},
        {u"U_TYPE", u"UserType"},
        {u"U_NAME", u"UserName"},
        {u"U_INACTIVE", u"UserInactive"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"GROUPENTRY", {
        {u"G_GID", u"GroupId"},
        {u"G_UID", u"UserId"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"GROUPFUNC", {
        {u"F_UGID", u"GroupId"},
        {u"F_FID", u"FunctionId"},
        {u"F_ALLOW", u"FunctionAllowedFlag"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"KEYVALUE", {
        {u"KV_KEY", u"Key"},
        {u"KV_VALUE", u"Value"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"CUSTPROP", {
        {u"C_KVARI", u"Module"},
        {u"C_KVER", u"ModuleVersion"},
        {u"C_KLFDNR", u"PlaceInModule"},
        {u"C_MATNR", u"Material"},
        {u"C_MVER", u"MaterialVersion"},
        {u"C_KEY", u"Key"},
        {u"C_SPRACH", u"Language"},
        {u"C_TEXT", u"Text"},
        {u"C_DATATYPE", u"DataType"},
        {u"C_DATA", u"BinaryData"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"ESTRUCT", {
        {u"ES_KEY", u"Key"},
        {u"ES_KEYVER", u"KeyVersion"},
        {u"ES_LFDNR", u"PlaceInParentNode"},
        {u"ES_KEYDEST", u"ChildKey"},
        {u"ES_KEYDESTVER", u"ChildKeyVersion"},
        {u"ES_DESTSCHEMAENTRY", u"SchematicEntry"},
        {u"ES_DESTSCHEMAENTRYVER", u"SchematicEntryVersion"},
        {u"ES_TITLE", u"Title"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"ESCHEMAENTRY", {
        {u"EH_SCHEMAENTRY", u"SchematicGroupNo"},
        {u"EH_SCHEMAENTRYVER", u"SchematicGroupNoVersion"},
        {u"EH_LANG", u"Language"},
        {u"EH_SCHEMA", u"SchematicNo"},
        {u"EH_SCHEMAVER", u"SchematicNoVersion"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"ESCHEMAHEAD", {
        {u"EH_SCHEMA", u"SchematicNo"},
        {u"EH_SCHEMAVER", u"SchematicNoVersion"},
        {u"EH_TITLE", u"Title"},
        {u"EH_DATAVER", u"DataVersion"},
        {u"EH_LANGS", u"Languages"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"ETREE", {
        {u"ET_SCHEMA", u"SchematicNo"},
        {u"ET_SCHEMAVER", u"SchematicNoVersion"},
        {u"ET_KEY", u"ChapterKey"},
        {u"ET_LFDNR", u"PlaceInChapter"},
        {u"ET_DESTKEY", u"ChildChapter"},
        {u"ET_DESTSHEET", u"Sheet"},
        {u"ET_TITLE", u"Title"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"ESHEET", {
        {u"ES_SCHEMA", u"SchematicNo"},
        {u"ES_SCHEMAVER", u"SchematicNoVersion"},
        {u"ES_SHEET", u"Sheet"},
        {u"ES_TITLE", u"Title"},
        {u"ES_TYPE", u"Type"},
        {u"ES_NAME", u"Name"},
        {u"ES_DATA", u"GraphicData"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"EHOTSPOT", {
        {u"EH_SCHEMA", u"SchematicNo"},
        {u"EH_SCHEMAVER", u"SchematicNoVersion"},
        {u"EH_SHEET", u"Sheet"},
        {u"EH_LFDNR", u"PlaceInSheet"},
        {u"EH_LEFT", u"PositionLeft"},
        {u"EH_TOP", u"PositionTop"},
        {u"EH_RIGHT", u"PositionRight"},
        {u"EH_BOTTOM", u"PositionBottom"},
        {u"EH_ID", u"IDHotSpot"},
        {u"EH_ITEMTYPE", u"ItemType"},
        {u"EH_ITEMID", u"ItemID"},
        {u"EH_LINKTYPE", u"LinkType"},
        {u"EH_DESTSHEET", u"DestinationSheet"},
        {u"EH_DESTZOOM", u"DestinationZoom"},
        {u"EH_DESTTOP", u"DestinationTop"},
        {u"EH_DESTLEFT", u"DestinationLeft"},
        {u"EH_DESCRIPTION", u"DescriptionHotspot"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"EITEMS", {
        {u"EI_SCHEMA", u"SchematicNo"},
        {u"EI_SCHEMAVER", u"SchematicNoVersion"},
        {u"EI_ITEMTYPE", u"ItemType"},
        {u"EI_ITEMID", u"ItemID"},
        {u"EI_SORT", u"SortOrder"},
        {u"EI_PARENTTYPE", u"ItemTypeParent"},
        {u"EI_PARENTID", u"ItemIDParent"},
        {u"EI_MAINSHEET", u"MainPositionSheet"},
        {u"EI_MAINID", u"MainPositionHotspotID"},
        {u"EI_NAME", u"Name"},
        {u"EI_NODECAPTION", u"TitleInTree"},
        {u"EI_DESCRIPTION", u"Description"},
        {u"EI_ISSUBITEM", u"ChildElementFlag"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"EITEMDATA", {
        {u"ED_SCHEMA", u"SchematicNo"},
        {u"ED_SCHEMAVER", u"SchematicNoVersion"},
        {u"ED_ITEMTYPE", u"ItemType"},
        {u"ED_ITEMID", u"ItemID"},
        {u"ED_KEY", u"Key"},
        {u"ED_VALUE", u"Value"},
        {u"ED_SORT", u"SortOrder"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"ELINKS", {
        {u"EL_SCHEMA", u"SchematicNo"},
        {u"EL_SCHEMAVER", u"SchematicNoVersion"},
        {u"EL_ITEMTYPE", u"ItemType"},
        {u"EL_ITEMID", u"ItemID"},
        {u"EL_LFDNR", u"PlaceInLinks"},
        {u"EL_DESTSHEET", u"SheetDest"},
        {u"EL_DESTID", u"HotspotDest"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"ECONNECTIONS", {
        {u"EC_SCHEMA", u"SchematicNo"},
        {u"EC_SCHEMAVER", u"SchematicNoVersion"},
        {u"EC_ITEMTYPE", u"ItemTypeSource"},
        {u"EC_ITEMID", u"ItemIDSource"},
        {u"EC_LFDNR", u"PlaceInConnections"},
        {u"EC_DESTTYPE", u"ItemTypeDest"},
        {u"EC_DESTITEM", u"ItemIDDest"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"EPARTLINK", {
        {u"EP_SCHEMA", u"SchematicNo"},
        {u"EP_SCHEMAVER", u"SchematicNoVersion"},
        {u"EP_ITEMTYPE", u"ItemType"},
        {u"EP_ITEMID", u"ItemID"},
        {u"EP_LFDNR", u"PlaceInParts"},
        {u"EP_PARTNO", u"PartNo"},
        {u"EP_PARTVER", u"PartNoVersion"},
        {u"EP_QUANT", u"Quantity"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"EPARTS", {
        {u"EP_SCHEMA", u"SchematicNo"},
        {u"EP_SCHEMAVER", u"SchematicNoVersion"},
        {u"EP_PARTNO", u"PartNo"},
        {u"EP_PARTVER", u"PartNoVersion"},
        {u"EP_VISIBLEPARTNO", u"VisiblePartNo"},
        {u"EP_DESCRIPTION", u"Description"},
        {u"EP_LINKPARTNO", u"LinkToMechPartNo"},
        {u"EP_LINKPARTNOVER", u"LinkToMechPartNoVersion"},
        {u"EP_ORDERNO", u"OrderNo"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"EPARTDATA", {
        {u"ED_SCHEMA", u"SchematicNo"},
        {u"ED_SCHEMAVER", u"SchematicNoVersion"},
        {u"ED_PARTNO", u"PartNo"},
        {u"ED_PARTVER", u"PartNoVersion"},
        {u"ED_KEY", u"Key"},
        {u"ED_VALUE", u"Value"},
        {u"ED_SORT", u"SortOrder"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"EMECHLINK", {
        {u"EM_SCHEMA", u"SchematicNo"},
        {u"EM_SCHEMAVER", u"SchematicNoVersion"},
        {u"EM_LFDNR", u"PlaceInMechLinks"},
        {u"EM_KVARI", u"Module"},
        {u"EM_KVER", u"ModuleVersion"},
        {u"T_STAMP", u"TimeStamp"},
    }},
    {u"ETRANS", {
        {u"ET_SCHEMA", u"SchematicNo"},
        {u"ET_SCHEMAVER", u"SchematicNoVersion"},
        {u"ET_TEXTID", u"TextID"},
        {u"ET_LANG", u"Language"},
        {u"ET_TEXT", u"Text"},
        {u"T_STAMP", u"TimeStamp"},
    }},
};
// clang-format on

// The address groups of the order header: prefix + n for n = 1 to 20.
struct TAddressGroup {
    // The number follows directly, so B_EMPF and 3 give B_EMPF3. Listed fields such as B_EMPFADRID
    // begin the same way but go on with letters, so they do not collide with the generated names.
    const char16_t *Prefix;
    // The start of the alias. Sender with the fifth suffix gives SenderZIP for B_ABS5, and from
    // field 13 on the number itself appears, as in SenderField13.
    const char16_t *Stem;
};

// Each row yields twenty entries, eighty in all. A further address block with the same field
// layout needs only a new row here, since the loop in BuildFieldAliases walks the whole array.
const TAddressGroup OrderAddressGroups[] = {
    { u"B_EMPF", u"Receiver" },
    { u"B_ABS", u"Sender" },
    { u"B_RECH", u"BillAddr" },
    { u"B_LIEF", u"ShipAddr" },
};

// The suffixes of address fields 1 to 12; fields 13 to 20 are "Field" + n.
const char16_t *const AddressSuffixes[] = { u"Name", u"NameLine2", u"Contact", u"Street", u"ZIP",
    u"City", u"Country", u"Phone", u"Fax", u"Email", u"wwww", u"CustomerId" };

// The one place that decides when two keys are equal. Add stores the folded form and Find searches
// with it, so mat, Mat and MAT meet in the same entry. A change here takes effect on both sides
// together.
QString FoldKey(const QString &key)
{
    return key.toCaseFolded();
}

// Copies the pairs in the order of the array, which fixes the positions that Find reports: MAT is
// the fifth row and gets position 4. A row inserted further up shifts the positions of those after
// it.
TMyMapTables BuildTableAliases()
{
    TMyMapTables map;
    for (const TAliasEntry &entry : TableAliasEntries)
        map.Add(QString::fromUtf16(entry.Name), QString::fromUtf16(entry.Alias));
    return map;
}

// Walks the groups in order and joins each field with its table. Generated entries directly follow
// the listed ones of their table, so the map holds the 13 listed fields of BEST_H, then its 80
// address fields, and only then the first field of BESTELL.
TMyMapFields BuildFieldAliases()
{
    TMyMapFields map;
    for (const TFieldAliasGroup &group : FieldAliasGroups) {
        // Converted once per group, as the same string serves the listed fields, the generated
        // ones and the comparisons below.
        const QString table = QString::fromUtf16(group.Table);
        for (const TAliasEntry &entry : group.Fields)
            map.AddTableField(
                table, QString::fromUtf16(entry.Name), QString::fromUtf16(entry.Alias));
        // An exact comparison with the group's own name. If the table were renamed in the array
        // but not here, the code would still compile and the address fields would silently lose
        // their aliases.
        if (table == u"BEST_H") {
            for (const TAddressGroup &address : OrderAddressGroups) {
                // Counts from 1 because the number is part of the physical field name: B_EMPF1 to
                // B_EMPF20, with no B_EMPF0.
                for (int n = 1; n <= 20; ++n) {
                    // The limit 12 is the length of AddressSuffixes and must change together with
                    // it, or the index would run past the end. Field 1 takes index 0, so B_EMPF1
                    // becomes ReceiverName; B_LIEF12 takes index 11 and becomes
                    // ShipAddrCustomerId; B_RECH13 has no word of its own and becomes
                    // BillAddrField13.
                    const QString suffix = n <= 12 ? QString::fromUtf16(AddressSuffixes[n - 1])
                                                   : u"Field"_s + QString::number(n);
                    map.AddTableField(table,
                        QString::fromUtf16(address.Prefix) + QString::number(n),
                        QString::fromUtf16(address.Stem) + suffix);
                }
            }
        } else if (table == u"BESTELL") {
            // The order positions have twenty numbered fields without individual meanings in their
            // aliases, so one pattern covers them: B_FELD1 is OrderPosField1 and B_FELD20 is
            // OrderPosField20.
            for (int n = 1; n <= 20; ++n) {
                map.AddTableField(table, u"B_FELD"_s + QString::number(n),
                    u"OrderPosField"_s + QString::number(n));
            }
        }
    }
    return map;
}

} // namespace

// ---------------------------------------------------------------------------
// TMapStringString

void TMapStringString::Add(const QString &key, const QString &value)
{
    // Only the index uses the folded key. The list keeps the key as it was given, so Key returns
    // the original spelling.
    const QString folded = FoldKey(key);
    // The check makes the first occurrence win, since QHash::insert would replace the stored
    // position. After adding MAT with A and then mat with B, Count is 2, but a search for either
    // spelling gives position 0 and A; the second pair can be reached only by its index.
    if (!m_firstIndex.contains(folded))
        m_firstIndex.insert(folded, int(m_keys.size()));
    // Both lists grow together, so one index fits both. The appends come after the size was read
    // above: at that moment the size is the position the new key is about to take, and read later
    // it would be one too high.
    m_keys.append(key);
    m_values.append(value);
}

// Stores a field under its combined key, for example MAT.M_MATNR. Duplicates follow the same rule
// as in Add, per table and field together, so T_STAMP can occur in many tables without one hiding
// another.
void TMapStringString::AddTableField(
    const QString &table, const QString &field, const QString &value)
{
    // The key comes from the same function that GetFieldAlias uses. Joining the parts by hand in
    // one of the two places would risk keys that no longer match.
    Add(MakeTableFieldNameW(table, field), value);
}

// Reports through both the return value and the reference. Position 0 is a valid hit, so test the
// result for being negative, not for being zero.
int TMapStringString::Find(const QString &key, QString &value) const
{
    // One hash lookup instead of a walk through the list; the hash holds positions only, and the
    // text is fetched from m_values.
    const auto it = m_firstIndex.constFind(FoldKey(key));
    if (it == m_firstIndex.constEnd()) {
        // Clears what the caller's variable held before, so that an old alias cannot be taken for
        // the result of a failed search.
        value.clear();
        return -1;
    }
    // The position came from Add and entries are not removed, so it lies within the list.
    value = m_values.at(*it);
    return *it;
}

// ---------------------------------------------------------------------------

const TMyMapTables &TableAliasMap()
{
    // Built on the first call and not at program start. The language runs the initialiser once,
    // even when several threads arrive together, and later calls only return the finished map.
    static const TMyMapTables map = BuildTableAliases();
    return map;
}

// Separate from the table map, so asking for table aliases alone does not build the much larger
// field map. The reference stays valid until the static objects are destroyed at program end.
const TMyMapFields &FieldAliasMap()
{
    static const TMyMapFields map = BuildFieldAliases();
    return map;
}

// Expects a physical name in any case: mat gives TableMaterial. A name without an entry, such as
// USERSETTINGS, comes back unchanged, including its upper and lower case.
QString GetTableAlias(const QString &table)
{
    QString alias;
    // The map is searched by physical name only, so passing an alias such as TableMaterial counts
    // as a miss and returns it as it is. The test for an empty alias keeps an entry without text
    // from producing a nameless table.
    if (TableAliasMap().Find(table, alias) < 0 || alias.isEmpty())
        return table;
    return alias;
}

// Needs the physical table name as well, because the field alone is ambiguous: K_VER is
// ParentModuleVersion in KATALOG. With the alias TableModuleStruct as the table, the key would not
// be found and K_VER would come back.
QString GetFieldAlias(const QString &table, const QString &field)
{
    QString alias;
    // Both a miss and an empty alias fall back to the bare field name, without the table in front,
    // so the result has the same form as an alias and can take its place.
    if (FieldAliasMap().Find(MakeTableFieldNameW(table, field), alias) < 0 || alias.isEmpty())
        return field;
    return alias;
}
