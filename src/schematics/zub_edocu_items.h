#pragma once

// The small item and hotspot queries of the schematic page and its panels,
// and the hotspot drawing styles. Each query reads one table of one
// schematic (schema, schema version); an item is its item type and item id,
// a location a sheet and a hotspot id (EH_ID).

#include "viewers/widgets/zub_gear_link.h"

#include <QString>

class TCustom2DStringArray;
class TZubConfig;
class TZubDbsBase;

// EI_MAINSHEET and EI_MAINID of the item; false, with both emptied, for an
// empty item type or id, a missing row or an empty main sheet or id.
bool GetItemMainLocation(TZubDbsBase &database, const QString &schema, const QString &schemaVer,
    const QString &itemType, const QString &itemId, QString &sheet, QString &hotspotId);

// Two columns (sheet, hotspot id): the main location first when there is
// one, then every ELINKS location in the order the database gives them. The
// main location is also returned on its own (empty when there is none).
void GetItemAllLocations(TZubDbsBase &database, const QString &schema, const QString &schemaVer,
    const QString &itemType, const QString &itemId, TCustom2DStringArray &table, QString &mainSheet,
    QString &mainId);

// Only for an item with ELINKS locations (else the table stays empty): the
// main location when there is one, then the ELINKS locations in natural
// EL_LFDNR order.
void GetItemLocations(TZubDbsBase &database, const QString &schema, const QString &schemaVer,
    const QString &itemType, const QString &itemId, TCustom2DStringArray &table);

// The item's children (EI_ITEMTYPE, EI_ITEMID) in natural EI_SORT order.
void GetItemChildren(TZubDbsBase &database, const QString &schema, const QString &schemaVer,
    const QString &itemType, const QString &itemId, TCustom2DStringArray &table);

// The item's connections (EC_DESTTYPE, EC_DESTITEM) in natural EC_LFDNR order.
void GetItemConnections(TZubDbsBase &database, const QString &schema, const QString &schemaVer,
    const QString &itemType, const QString &itemId, TCustom2DStringArray &table);

// The item of an equipment hotspot; both empty for a missing hotspot or one
// with a link type (read from database version 5.5).
void GetHotspotItem(TZubDbsBase &database, const QString &schema, const QString &schemaVer,
    const QString &sheet, const QString &hotspotId, QString &itemType, QString &itemId);

// How the hotspots of schematic sheets are drawn: colours as Windows colour
// values (red in the low byte), styles as the drawing view's link styles.
struct THotspotStyles {
    int EquipmentColor = 0;
    TLinkStyle EquipmentStyle = lsRect;
    int EquipmentSelColor = 0;
    TLinkStyle EquipmentSelStyle = lsFull;
    int PageLinkColor = 0;
    TLinkStyle PageLinkStyle = lsRect;
    int PageLinkSelColor = 0;
    TLinkStyle PageLinkSelStyle = lsFull;
};

// A Windows colour value.
constexpr int WindowsRgb(int red, int green, int blue)
{
    return red | (green << 8) | (blue << 16);
}

// VIEWER\EDocu\HotspotStyles\{Betriebsmittel,PageLink}\{Color,Style,ColorSel,
// StyleSel}; a stored style outside the known ones counts as the default.
THotspotStyles ReadHotspotStyles(TZubConfig &config);
