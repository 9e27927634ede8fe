#pragma once

// Lookups over the database object that windows of several kinds share: the
// usage lists (drawings and items of a module, the rows that use a
// material), the choice of a drawing from the drawing pool and a file name
// for an exported drawing, field layouts built from a table, a record filled
// from a query row. They hold no state.
//
// The out tables have 5 columns and one row per record found; the row of an
// excluded record stays empty.

#include "catalogue/zub_dbs_intf.h"

#include <QString>

class T2DStringArray;
class TStuecklistenFelder;
class TZubConfig;
class TZubDbsBase;
class TZubRecord;
class TZubRecords;

// The bits FindPoolDrawing answers: 2^r for r = 0 3D, 2 2D, 4 "PR", each
// doubled when the row's language differs from the wanted one.
namespace PoolBits
{
inline constexpr int Usage3D = 0x01;
inline constexpr int Usage3DOtherLanguage = 0x02;
inline constexpr int Usage2D = 0x04;
inline constexpr int Usage2DOtherLanguage = 0x08;
inline constexpr int UsagePR = 0x10;
inline constexpr int UsagePROtherLanguage = 0x20;
} // namespace PoolBits

// The pair (module "0", empty version) names no module.
bool NamesNoModule(const QString &module, const QString &version);
// The KATALOG row of the module itself: K_VARI = K_SACH and K_VER = K_SVER.
bool IsModuleHeadRow(const TZubRecord &record);

// The drawings (I_TIFFNAME, I_VER) of a module.
void ListModuleDrawings(TZubDbsBase &database, const QString &module, const QString &version,
    bool applyFilter, const QString &excludedDrawing, const QString &excludedVersion,
    T2DStringArray &table);
// The items (K_VARI, K_VER, K_LFDNR, K_MENGE, K_MENGEART) of a module; the
// head row goes into headRow when given.
void ListModuleItems(TZubDbsBase &database, const QString &module, const QString &version,
    TZubRecord *headRow, bool applyFilter, const QString &excludedItem,
    const QString &excludedVersion, T2DStringArray &table);
// The KATALOG rows that use a material, head rows left out.
void ListWhereUsed(TZubDbsBase &database, const QString &material, const QString &version,
    bool applyFilter, const QString &excludedItem, const QString &excludedVersion,
    T2DStringArray &table);

// Every field of the table but blobs, with captions in the viewer languages.
// An unknown table raises "Tabelle fehlt: %s".
void FillFieldsFromTable(TStuecklistenFelder &layout, const QString &table, TZubConfig &config);
// Only the program's own fields; an unknown table leaves the layout empty.
void FillInternalFieldsFromTable(
    TStuecklistenFelder &layout, const QString &table, TZubConfig &config);

// Empties the record, then sets for every layout field of the table the
// query's column of the same position under the field's name.
void ReadTableFieldsFromRow(TZubDbsBase &database, TZubQueryHandle query, const QString &table,
    TZubRecord &record, const TStuecklistenFelder &layout);
// The same from the query's row read once (AbfrageGetRecord), so that a row
// split into several tables is read from the database only once.
void ReadTableFieldsFromRow(const TZubRecord &row, const QString &table, TZubRecord &record,
    const TStuecklistenFelder &layout);

// The preferred pool drawing of the key: wanted usage "3D" prefers 3D, 2D,
// "PR"; empty prefers 2D, "PR", 3D; "PR" prefers "PR", 2D, 3D. A row in
// another language than the wanted one is never chosen (language-neutral
// rows are). Answers the bits of the rows found.
int FindPoolDrawing(TZubDbsBase &database, const QString &key, const QString &version,
    QString &imageType, QString &usage, QString &language, const QString &wantedUsage,
    const QString &wantedLanguage);
// An extension from catalogue data: only a short alphanumeric text is taken.
bool IsSafeImageType(const QString &type);
// A new file name for an exported drawing: the image type as extension ("?"
// looks it up in POOL; "tif" when none), in the folder or the temporary
// folder.
QString GetDrawingTempFileName(TZubDbsBase &database, const QString &key, const QString &version,
    const QString &imageType, const QString &folder, const QString &language,
    const QString &usage);

// Removes the records the active display filter rejects.
void ApplyDisplayFilter(TZubDbsBase &database, const QString &table, TZubRecords &records);
bool RecordHasFields(const TZubRecord *record);
