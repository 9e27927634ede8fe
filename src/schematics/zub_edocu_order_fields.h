#pragma once

// The virtual schematic fields of basket lines and quotation data: besides
// real tables, a column may name the virtual table "[EDOCU_ORDER_FIELDS]"
// with one of its bracketed fields, computed here from the schematic keys the
// basket line carries:
//   [SBV_PLAN_TITLE]  the plan title of the schematic
//   [SBV_BMK_PROPS]   the item's property lines (EITEMDATA)
//   [SBV_PART_PROPS]  the part's property lines (EPARTDATA)
// Any other name gives an empty text.

#include <QString>
#include <QStringList>

class TEDocuSchematic;
class TZubDbsBase;

namespace EDocuOrderFields
{
inline const QString Table = QStringLiteral("EDOCU_ORDER_FIELDS");
inline const QString PlanTitle = QStringLiteral("SBV_PLAN_TITLE");
inline const QString ItemProperties = QStringLiteral("SBV_BMK_PROPS");
inline const QString PartProperties = QStringLiteral("SBV_PART_PROPS");
} // namespace EDocuOrderFields

// Longer than two characters, "[" first and "]" last.
bool IsBracketedFieldName(const QString &name);
// The name without its brackets; empty when it is not bracketed.
QString StripFieldBrackets(const QString &name);

// The text of a virtual field for one schematic part of an item.
QString GetEDocuFieldText(TZubDbsBase &database, const QString &fieldName, const QString &schema,
    const QString &schemaVer, const QString &itemType, const QString &itemId, const QString &partNo,
    const QString &partVer, const QString &language);

// The property lines "key: value" of an item (table EITEMDATA, keys item type
// and id) or a part (EPARTDATA, keys part number and version), in ED_SORT
// text order, translated through the access object, joined by CR LF.
QString GetEDocuDataLines(const QString &table, TZubDbsBase &database, TEDocuSchematic &schematic,
    const QString &schema, const QString &schemaVer, const QStringList &keys,
    const QString &language);
