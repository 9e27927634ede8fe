/*
 * Computes the text of one virtual field from the schematic keys of a basket line. The bracketed
 * name is stripped and compared with the known names. The plan title comes straight from the
 * loaded schematic, while the two property fields go through one shared reader that differs only
 * in table and key pair. That reader borrows the loaded schematic to translate its texts.
 */
#include "schematics/zub_edocu_order_fields.h"

#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "schematics/zub_edocu_schematic.h"

using namespace Qt::StringLiterals;

bool IsBracketedFieldName(const QString &name)
{
    // The length test rejects "[]", so a stripped name is empty only when the input was not
    // bracketed.
    return name.size() > 2 && name.startsWith(u'[') && name.endsWith(u']');
}

QString StripFieldBrackets(const QString &name)
{
    // For "[AB]", size 4, this takes 2 characters from index 1 and gives "AB".
    return IsBracketedFieldName(name) ? name.mid(1, name.size() - 2) : QString();
}

QString GetEDocuFieldText(TZubDbsBase &database, const QString &fieldName, const QString &schema,
    const QString &schemaVer, const QString &itemType, const QString &itemId, const QString &partNo,
    const QString &partVer, const QString &language)
{
    TEDocuSchematic schematic;
    schematic.Load(database, schema, schemaVer);
    const QString inner = StripFieldBrackets(fieldName);
    if (inner == EDocuOrderFields::PlanTitle)
        return schematic.GetPlanTitle(database, language);
    if (inner == EDocuOrderFields::ItemProperties)
        return GetEDocuDataLines(
            u"EITEMDATA"_s, database, schematic, schema, schemaVer, { itemType, itemId }, language);
    if (inner == EDocuOrderFields::PartProperties)
        return GetEDocuDataLines(
            u"EPARTDATA"_s, database, schematic, schema, schemaVer, { partNo, partVer }, language);
    return QString();
}

QString GetEDocuDataLines(const QString &table, TZubDbsBase &database, TEDocuSchematic &schematic,
    const QString &schema, const QString &schemaVer, const QStringList &keys,
    const QString &language)
{
    // Key names pair with the values by position: schema, version, then the two entries of keys. A
    // table other than EPARTDATA gets the item columns.
    const QStringList keyNames = table == u"EPARTDATA"_s
        ? QStringList { u"ED_SCHEMA"_s, u"ED_SCHEMAVER"_s, u"ED_PARTNO"_s, u"ED_PARTVER"_s }
        : QStringList { u"ED_SCHEMA"_s, u"ED_SCHEMAVER"_s, u"ED_ITEMTYPE"_s, u"ED_ITEMID"_s };
    TZubRecords rows;
    database.ReadRecords(rows, table, QStringList { schema, schemaVer } + keys, keyNames);
    // The order is that of text, so "10" comes before "2".
    rows.Sort({ u"ED_SORT"_s });
    QStringList lines;
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        lines.append(schematic.TranslateText(database, row.ValueOrEmpty(u"ED_KEY"_s), language)
            + u": "_s
            + schematic.TranslateText(database, row.ValueOrEmpty(u"ED_VALUE"_s), language));
    }
    // The separator stands only between lines; without rows the result is empty.
    return lines.join(u"\r\n"_s);
}
