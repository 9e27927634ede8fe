/*
 * Answers questions about the items and hotspots of a schematic by turning database rows into
 * small two-column tables. The table queries share one path: empty the result, read the rows by
 * key, sort them where order matters, then copy two fields of each row. Both location queries also
 * rely on GetItemMainLocation for the row they put in front. The hotspot styles are separate from
 * this and come from the configuration, with a default for each value. Nothing read is kept
 * between calls.
 */
#include "schematics/zub_edocu_items.h"

#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/containers/zub_sort.h"
#include "schematics/zub_edocu_schematic.h"

using namespace Qt::StringLiterals;

namespace
{

// Any prefix other than EL gets the EC names. The order has to stay schema, version, type, id,
// because callers pass their key values in that order. The lists are static, so the returned
// reference stays valid.
const QStringList &ItemKeyNames(const QString &prefix)
{
    static const QStringList el { u"EL_SCHEMA"_s, u"EL_SCHEMAVER"_s, u"EL_ITEMTYPE"_s,
        u"EL_ITEMID"_s };
    static const QStringList ec { u"EC_SCHEMA"_s, u"EC_SCHEMAVER"_s, u"EC_ITEMTYPE"_s,
        u"EC_ITEMID"_s };
    return prefix == u"EL"_s ? el : ec;
}

// Setting the column count here gives even an empty result its two columns.
void ResetTable(TCustom2DStringArray &table)
{
    table.Clear();
    table.SetColCount(2);
}

void AddRows(TCustom2DStringArray &table, const TZubRecords &rows, const QString &first,
    const QString &second)
{
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        table.AddRow({ row.ValueOrEmpty(first), row.ValueOrEmpty(second) });
    }
}

// Natural order compares digits as numbers: 1, 10, 2 becomes 1, 2, 10.
void SortNaturally(TZubRecords &rows, const QString &field)
{
    rows.SortTyped({ field }, { quint8(SortNatural) });
}

void ReadLinkRows(TZubDbsBase &database, const QString &schema, const QString &schemaVer,
    const QString &itemType, const QString &itemId, TZubRecords &rows)
{
    database.ReadRecords(
        rows, u"ELINKS"_s, { schema, schemaVer, itemType, itemId }, ItemKeyNames(u"EL"_s));
}

// The range is tested before the cast, so a stored number outside lsNone to lsFull never becomes a
// TLinkStyle.
TLinkStyle StyleOf(int value, TLinkStyle fallback)
{
    return value >= lsNone && value <= lsFull ? TLinkStyle(value) : fallback;
}

} // namespace

bool GetItemMainLocation(TZubDbsBase &database, const QString &schema, const QString &schemaVer,
    const QString &itemType, const QString &itemId, QString &sheet, QString &hotspotId)
{
    // Emptying the results first makes every early return below leave them empty. The inputs are
    // references read after this, so a caller must not pass the same string as input and result.
    sheet.clear();
    hotspotId.clear();
    if (itemType.isEmpty() || itemId.isEmpty())
        return false;
    TZubRecord row;
    if (!database.ReadRecord(row, u"EITEMS"_s, { schema, schemaVer, itemType, itemId },
            { u"EI_SCHEMA"_s, u"EI_SCHEMAVER"_s, u"EI_ITEMTYPE"_s, u"EI_ITEMID"_s }))
        return false;
    const QString mainSheet = row.ValueOrEmpty(u"EI_MAINSHEET"_s);
    const QString mainId = row.ValueOrEmpty(u"EI_MAINID"_s);
    // half a location is none: the caller gets both or nothing
    if (mainSheet.isEmpty() || mainId.isEmpty())
        return false;
    sheet = mainSheet;
    hotspotId = mainId;
    return true;
}

void GetItemAllLocations(TZubDbsBase &database, const QString &schema, const QString &schemaVer,
    const QString &itemType, const QString &itemId, TCustom2DStringArray &table, QString &mainSheet,
    QString &mainId)
{
    ResetTable(table);
    // Runs before the test for an empty item because it also empties mainSheet and mainId, which
    // would otherwise keep the caller's old values.
    if (GetItemMainLocation(database, schema, schemaVer, itemType, itemId, mainSheet, mainId))
        table.AddRow({ mainSheet, mainId });
    if (itemType.isEmpty() || itemId.isEmpty())
        return;
    TZubRecords rows;
    ReadLinkRows(database, schema, schemaVer, itemType, itemId, rows);
    // Duplicates are not removed. With the main location S1/H1 and the link rows S1/H1 and S2/H4
    // the table has three rows.
    AddRows(table, rows, u"EL_DESTSHEET"_s, u"EL_DESTID"_s);
}

void GetItemLocations(TZubDbsBase &database, const QString &schema, const QString &schemaVer,
    const QString &itemType, const QString &itemId, TCustom2DStringArray &table)
{
    ResetTable(table);
    TZubRecords rows;
    ReadLinkRows(database, schema, schemaVer, itemType, itemId, rows);
    if (rows.Count() == 0)
        return;
    // Sorting comes before the main location is added, so that location stays in front whatever
    // its number.
    SortNaturally(rows, u"EL_LFDNR"_s);
    QString sheet;
    QString hotspotId;
    if (GetItemMainLocation(database, schema, schemaVer, itemType, itemId, sheet, hotspotId))
        table.AddRow({ sheet, hotspotId });
    AddRows(table, rows, u"EL_DESTSHEET"_s, u"EL_DESTID"_s);
}

// Finds the children by their parent fields and goes down one level only; a caller that wants the
// whole tree calls it again for each child.
void GetItemChildren(TZubDbsBase &database, const QString &schema, const QString &schemaVer,
    const QString &itemType, const QString &itemId, TCustom2DStringArray &table)
{
    ResetTable(table);
    TZubRecords rows;
    database.ReadRecords(rows, u"EITEMS"_s, { schema, schemaVer, itemType, itemId },
        { u"EI_SCHEMA"_s, u"EI_SCHEMAVER"_s, u"EI_PARENTTYPE"_s, u"EI_PARENTID"_s });
    SortNaturally(rows, u"EI_SORT"_s);
    AddRows(table, rows, u"EI_ITEMTYPE"_s, u"EI_ITEMID"_s);
}

void GetItemConnections(TZubDbsBase &database, const QString &schema, const QString &schemaVer,
    const QString &itemType, const QString &itemId, TCustom2DStringArray &table)
{
    ResetTable(table);
    TZubRecords rows;
    database.ReadRecords(
        rows, u"ECONNECTIONS"_s, { schema, schemaVer, itemType, itemId }, ItemKeyNames(u"EC"_s));
    SortNaturally(rows, u"EC_LFDNR"_s);
    AddRows(table, rows, u"EC_DESTTYPE"_s, u"EC_DESTITEM"_s);
}

void GetHotspotItem(TZubDbsBase &database, const QString &schema, const QString &schemaVer,
    const QString &sheet, const QString &hotspotId, QString &itemType, QString &itemId)
{
    itemType.clear();
    itemId.clear();
    TZubRecords rows;
    database.ReadRecords(rows, u"EHOTSPOT"_s, { schema, schemaVer, sheet, hotspotId },
        { u"EH_SCHEMA"_s, u"EH_SCHEMAVER"_s, u"EH_SHEET"_s, u"EH_ID"_s });
    if (rows.Count() == 0)
        return;
    // If several rows share the key, the first one decides.
    const TZubRecord &row = *rows.GetRecord(0);
    // In an older database the link type is not looked at, so each hotspot found there yields its
    // item.
    const bool linkTypes
        = EDocuVersionAtLeast(database.GetConfig(), EDocuVersion::HotspotLinkTypes);
    if (linkTypes && !row.ValueOrEmpty(u"EH_LINKTYPE"_s).isEmpty())
        return;
    itemType = row.ValueOrEmpty(u"EH_ITEMTYPE"_s);
    itemId = row.ValueOrEmpty(u"EH_ITEMID"_s);
}

THotspotStyles ReadHotspotStyles(TZubConfig &config)
{
    const QString equipment = u"VIEWER\\EDocu\\HotspotStyles\\Betriebsmittel\\"_s;
    const QString pageLink = u"VIEWER\\EDocu\\HotspotStyles\\PageLink\\"_s;
    THotspotStyles styles;
    // The colour defaults are red in the low byte: (255, 255, 0) gives 255 + 65280 = 65535. Stored
    // colours are taken as they are; only styles are checked against a range.
    styles.EquipmentColor = config.ReadInteger(equipment + u"Color"_s, WindowsRgb(255, 255, 0));
    styles.EquipmentStyle = StyleOf(config.ReadInteger(equipment + u"Style"_s, lsRect), lsRect);
    styles.EquipmentSelColor
        = config.ReadInteger(equipment + u"ColorSel"_s, WindowsRgb(255, 128, 128));
    styles.EquipmentSelStyle
        = StyleOf(config.ReadInteger(equipment + u"StyleSel"_s, lsFull), lsFull);
    styles.PageLinkColor = config.ReadInteger(pageLink + u"Color"_s, WindowsRgb(0, 255, 255));
    styles.PageLinkStyle = StyleOf(config.ReadInteger(pageLink + u"Style"_s, lsRect), lsRect);
    // By default a selected page link keeps the colour of an unselected one, so only the style,
    // lsFull instead of lsRect, tells them apart.
    styles.PageLinkSelColor = config.ReadInteger(pageLink + u"ColorSel"_s, WindowsRgb(0, 255, 255));
    styles.PageLinkSelStyle = StyleOf(config.ReadInteger(pageLink + u"StyleSel"_s, lsFull), lsFull);
    return styles;
}
