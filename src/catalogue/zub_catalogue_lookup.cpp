/*
 * Reads catalogue rows and turns them into display tables, field layouts, records and drawing file
 * names. The usage lists read rows by key, drop module head rows and filtered rows, and write the
 * rest into a string table whose row numbers follow the records. The field layouts come from the
 * data dictionary and later serve to pick one table's values out of a query row by position. The
 * drawing functions choose the best pool row for a usage and language and build a checked file
 * name. The functions keep no state between calls; database and configuration are passed in.
 */
#include "catalogue/zub_catalogue_lookup.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_filter.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

bool NamesNoModule(const QString &module, const QString &version)
{
    // Both conditions count: "0" with a version still names a module, and so does an empty module
    // number.
    return module == u"0"_s && version.isEmpty();
}

bool IsModuleHeadRow(const TZubRecord &record)
{
    // Number and version must both agree, so a row that places version A of an item in version B
    // of the same item is no head row.
    return record.ValueOrEmpty(u"K_VARI"_s) == record.ValueOrEmpty(u"K_SACH"_s)
        && record.ValueOrEmpty(u"K_VER"_s) == record.ValueOrEmpty(u"K_SVER"_s);
}

bool RecordHasFields(const TZubRecord *record)
{
    return record && record->FieldCount() > 0;
}

void ApplyDisplayFilter(TZubDbsBase &database, const QString &table, TZubRecords &records)
{
    // Without a filter, or with an inactive one, the records stay as they were read.
    const TZubFilter *filter = database.GetFilter();
    if (filter && filter->IsActive())
        filter->FilterRecords(table, records);
}

// --- usage lists ----------------------------------------------------------------------

void ListModuleDrawings(TZubDbsBase &database, const QString &module, const QString &version,
    bool applyFilter, const QString &excludedDrawing, const QString &excludedVersion,
    T2DStringArray &table)
{
    TZubRecords records;
    database.ReadRecords(
        records, u"IMAGES"_s, { module, version }, { u"I_IMAGES"_s, u"I_PVER"_s });
    if (applyFilter)
        ApplyDisplayFilter(database, u"IMAGES"_s, records);
    table.SetColCount(5);
    table.SetRowCount(records.Count());
    // With both exclusion keys empty nothing is excluded; otherwise a row must match number and
    // version to be skipped.
    const bool excluding = !excludedDrawing.isEmpty() || !excludedVersion.isEmpty();
    for (int i = 0; i < records.Count(); ++i) {
        const TZubRecord &record = *records.GetRecord(i);
        const QString drawing = record.ValueOrEmpty(u"I_TIFFNAME"_s);
        const QString drawingVersion = record.ValueOrEmpty(u"I_VER"_s);
        // Row i of the table belongs to record i, so skipping a drawing leaves its row unfilled
        // and does not move later rows up.
        if (excluding && drawing == excludedDrawing && drawingVersion == excludedVersion)
            continue;
        table.SetCell(0, i, drawing);
        table.SetCell(1, i, drawingVersion);
    }
}

namespace
{

void FillItemTable(TZubDbsBase &database, TZubRecords &records, bool applyFilter,
    const QString &excludedItem, const QString &excludedVersion, T2DStringArray &table)
{
    if (applyFilter)
        ApplyDisplayFilter(database, u"KATALOG"_s, records);
    table.SetColCount(5);
    table.SetRowCount(records.Count());
    const bool excluding = !excludedItem.isEmpty() || !excludedVersion.isEmpty();
    // The order here fixes the table's columns: K_VARI goes to column 0 and K_MENGEART to column
    // 4, matching the column count set above.
    static const QStringList columns { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s, u"K_MENGE"_s,
        u"K_MENGEART"_s };
    for (int i = 0; i < records.Count(); ++i) {
        const TZubRecord &record = *records.GetRecord(i);
        if (excluding && record.ValueOrEmpty(u"K_VARI"_s) == excludedItem
            && record.ValueOrEmpty(u"K_VER"_s) == excludedVersion)
            continue;
        for (int c = 0; c < columns.size(); ++c)
            table.SetCell(c, i, record.ValueOrEmpty(columns.at(c)));
    }
}

} // namespace

void ListModuleItems(TZubDbsBase &database, const QString &module, const QString &version,
    TZubRecord *headRow, bool applyFilter, const QString &excludedItem,
    const QString &excludedVersion, T2DStringArray &table)
{
    // Returns before anything is touched, so the table and headRow keep whatever the caller had in
    // them.
    if (NamesNoModule(module, version))
        return;
    TZubRecords records;
    database.ReadRecords(
        records, u"KATALOG"_s, { module, version }, { u"K_SACH"_s, u"K_SVER"_s });
    const TZubFilter *filter = database.GetFilter();
    const bool filtering = applyFilter && filter && filter->IsActive();
    // Runs backwards because Delete moves the later records down; going forwards would skip the
    // record after each deleted one.
    for (int i = records.Count() - 1; i >= 0; --i) {
        const TZubRecord &record = *records.GetRecord(i);
        if (IsModuleHeadRow(record)) {
            // The head row is handed out before the filter is tested, so a filter cannot hide it.
            // Should several rows qualify, the first in reading order remains, since it is
            // assigned last. The record reference must not be used after the Delete.
            if (headRow)
                headRow->Assign(record);
            records.Delete(i);
            continue;
        }
        if (!filtering)
            continue;
        // A row has to pass the filter for KATALOG and then the one for its material in MAT. If no
        // material record is found, the KATALOG result alone decides.
        bool listed = filter->RecordPasses(u"KATALOG"_s, record);
        if (listed) {
            TZubRecord material;
            if (database.ReadRecord(material, u"MAT"_s,
                    { record.ValueOrEmpty(u"K_MATNR"_s), record.ValueOrEmpty(u"K_MVER"_s) },
                    { u"M_MATNR"_s, u"M_VER"_s }))
                listed = filter->RecordPasses(u"MAT"_s, material);
        }
        if (!listed)
            records.Delete(i);
    }
    // the filter has been applied row by row already
    FillItemTable(database, records, false, excludedItem, excludedVersion, table);
}

void ListWhereUsed(TZubDbsBase &database, const QString &material, const QString &version,
    bool applyFilter, const QString &excludedItem, const QString &excludedVersion,
    T2DStringArray &table)
{
    TZubRecords records;
    database.ReadRecords(
        records, u"KATALOG"_s, { material, version }, { u"K_MATNR"_s, u"K_MVER"_s });
    // Head rows go first, whether or not a filter applies, so that a module's own entry does not
    // count as a use of the material. The loop runs backwards because of the deletions.
    for (int i = records.Count() - 1; i >= 0; --i) {
        if (IsModuleHeadRow(*records.GetRecord(i)))
            records.Delete(i);
    }
    FillItemTable(database, records, applyFilter, excludedItem, excludedVersion, table);
}

// --- field layouts --------------------------------------------------------------------

namespace
{

void FillFields(
    TStuecklistenFelder &layout, const QString &table, TZubConfig &config, bool internalOnly)
{
    // Cleared before the table is looked up, so the layout is empty even when the table is
    // missing. In that case the internal variant returns quietly, while the full one raises an
    // error.
    layout.Clear();
    IRefZubDataBaseDescription dictionary = config.GetDataBaseDescriptionRef();
    const TZubDataBaseTable *description = dictionary->GetDescription()->FindTable(table);
    if (!description) {
        if (internalOnly)
            return;
        throw QKException(WideFormat(TranslateW(u"!!Tabelle fehlt: %s"_s), { table }));
    }
    const QStringList languages = config.GetViewerLanguages(false);
    for (int i = 0; i < description->FieldCount(); ++i) {
        const TZubDataBaseField *field = description->GetField(i);
        // Blobs get no column, so positions in the layout can differ from those in the table
        // description. A query whose rows are read with ReadTableFieldsFromRow must select in
        // layout order.
        if (field->Type() == FeldTyp::Blob)
            continue;
        if (internalOnly && (field->Flags & FieldFlag::BuiltIn) == 0)
            continue;
        auto column = std::make_unique<TStuecklistenFeld>();
        // The table prefix is what ReadTableFieldsFromRow later uses to recognise the columns of
        // its table.
        column->SetName(table + u'.' + field->Name());
        field->GetCaptions(column->Caption, languages);
        column->MultiLanguage = field->MultiLanguage;
        column->Width = field->Size();
        if (field->MultiLanguage)
            column->Language = config.GetDataBaseSprache();
        layout.Add(std::move(column));
    }
}

} // namespace

void FillFieldsFromTable(TStuecklistenFelder &layout, const QString &table, TZubConfig &config)
{
    FillFields(layout, table, config, false);
}

void FillInternalFieldsFromTable(
    TStuecklistenFelder &layout, const QString &table, TZubConfig &config)
{
    FillFields(layout, table, config, true);
}

void ReadTableFieldsFromRow(TZubDbsBase &database, TZubQueryHandle query, const QString &table,
    TZubRecord &record, const TStuecklistenFelder &layout)
{
    TZubRecord row;
    database.AbfrageGetRecord(query, row);
    ReadTableFieldsFromRow(row, table, record, layout);
}

void ReadTableFieldsFromRow(const TZubRecord &row, const QString &table, TZubRecord &record,
    const TStuecklistenFelder &layout)
{
    // The target must not be the same object as row, which is still to be read.
    record.Clear();
    // The dot belongs to the prefix so that MAT does not also match a table whose name merely
    // begins with MAT.
    const QString prefix = table + u'.';
    for (int i = 0; i < layout.Count(); ++i) {
        const TStuecklistenFeld *column = layout.GetFeld(i);
        // The index counts all layout columns, including those of other tables. With the layout
        // KATALOG.K_VARI, MAT.M_MATNR and the table MAT, column 0 is skipped and M_MATNR is taken
        // from field 1 of the row. Columns beyond the end of a short row are left unset.
        if (!column->Name().startsWith(prefix) || i >= row.FieldCount())
            continue;
        record.SetValue(column->GetFieldName(), row.GetField(i)->Value());
    }
}

// --- the drawing pool -----------------------------------------------------------------

int FindPoolDrawing(TZubDbsBase &database, const QString &key, const QString &version,
    QString &imageType, QString &usage, QString &language, const QString &wantedUsage,
    const QString &wantedLanguage)
{
    // The outputs are reset first, so they are empty when no row fits and also when an unknown
    // usage raises the error below.
    imageType.clear();
    usage.clear();
    language.clear();
    // usages in the order of preference; 2D is the empty usage
    QStringList order;
    if (wantedUsage == u"3D"_s)
        order = { u"3D"_s, QString(), u"PR"_s };
    else if (wantedUsage.isEmpty())
        order = { QString(), u"PR"_s, u"3D"_s };
    else if (wantedUsage == u"PR"_s)
        order = { u"PR"_s, QString(), u"3D"_s };
    else
        throw QKException(u"Unknown Image-Usage"_s);

    TZubRecords rows;
    database.ReadRecords(rows, u"POOL"_s, { key, version }, { u"P_IMAGES"_s, u"P_VER"_s });
    int bits = 0;
    // Ranks run from 0 to 5 (2 * 2 + 1), so 6 lets the first fitting row win.
    int bestRank = 6;
    const TZubRecord *best = nullptr;
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        const QString rowUsage = row.ValueOrEmpty(u"P_USAGE"_s);
        const QString rowLanguage = row.ValueOrEmpty(u"P_SPRACH"_s);
        // Each usage owns two bits: 0 and 1 for 3D, 2 and 3 for the empty usage, 4 and 5 for PR.
        // The lower one stands for the wanted language, the upper one for any other, including
        // none. Rows with another usage are ignored.
        int power = -1;
        if (rowUsage == u"3D"_s)
            power = 0;
        else if (rowUsage.isEmpty())
            power = 2;
        else if (rowUsage == u"PR"_s)
            power = 4;
        if (power < 0)
            continue;
        if (rowLanguage != wantedLanguage)
            ++power;
        // Set before the language check, so the result also reports drawings in languages that
        // cannot be chosen. A nonzero result therefore does not prove that a row was picked.
        bits |= 1 << power;
        if (!rowLanguage.isEmpty() && rowLanguage != wantedLanguage)
            continue;
        // Usage outweighs language. When PR is wanted in "de", a row with empty usage and no
        // language ranks 2 * 1 + 1 = 3 and beats a 3D row in "de" with 2 * 2 + 0 = 4; the bits
        // returned are 8 + 1 = 9. On equal rank the earlier row stays.
        const int rank = 2 * int(order.indexOf(rowUsage)) + (rowLanguage.isEmpty() ? 1 : 0);
        if (rank < bestRank) {
            bestRank = rank;
            best = &row;
        }
    }
    if (best) {
        usage = best->ValueOrEmpty(u"P_USAGE"_s);
        language = best->ValueOrEmpty(u"P_SPRACH"_s);
        imageType = best->ValueOrEmpty(u"P_IMGTYPE"_s);
        // The type 2D is reported as empty, which GetDrawingTempFileName turns into the extension
        // tif.
        if (imageType == u"2D"_s)
            imageType.clear();
    }
    return bits;
}

bool IsSafeImageType(const QString &type)
{
    if (type.isEmpty() || type.size() > 8)
        return false;
    for (const QChar ch : type) {
        const char16_t c = ch.unicode();
        // Compares plain ASCII ranges, so accented letters, dots, blanks and path separators are
        // all refused: "jpeg" passes, "a/b" does not.
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    }
    return true;
}

QString GetDrawingTempFileName(TZubDbsBase &database, const QString &key, const QString &version,
    const QString &imageType, const QString &folder, const QString &language,
    const QString &usage)
{
    QString extension = imageType;
    // A question mark asks for the type stored in the pool, where language and usage must match
    // exactly. Only this stored value is trimmed; if no row is found, the type stays empty and
    // becomes tif below.
    if (extension == u"?"_s) {
        extension.clear();
        TZubRecord row;
        if (database.ReadRecord(row, u"POOL"_s, { key, version, language, usage },
                { u"P_IMAGES"_s, u"P_VER"_s, u"P_SPRACH"_s, u"P_USAGE"_s }))
            extension = row.ValueOrEmpty(u"P_IMGTYPE"_s).trimmed();
    }
    // The type comes from catalogue data: anything but a short alphanumeric
    // text could change where the file goes.
    if (!extension.isEmpty() && !IsSafeImageType(extension))
        throw QKException(
            WideFormat(TranslateW(u"!!Ungültiger Bildtyp: %s"_s), { extension }));
    if (extension.isEmpty())
        extension = u"tif"_s;
    if (folder.isEmpty())
        return MakeTempFileName(extension);
    QString base = folder;
    // Strips trailing separators of both kinds, so "/tmp//" becomes "/tmp", while the length test
    // keeps a lone "/" from becoming empty.
    while (base.size() > 1 && (base.endsWith(u'/') || base.endsWith(u'\\')))
        base.chop(1);
    return MakeRandomFileName(base, extension);
}
