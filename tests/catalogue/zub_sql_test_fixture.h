#pragma once

// The select that the dialect tests write: parts-list rows of one assembly
// with their material texts, a join with a value, a where condition with a
// nested "or" group, two order-by entries and a row limit.

#include "catalogue/zub_sql_field_info.h"
#include "catalogue/zub_sql_model.h"
#include "catalogue/zub_sql_statement.h"

#include <QMap>
#include <QString>

#include <memory>

namespace zubsqltest
{

using namespace Qt::StringLiterals;

// KATALOG rows of assembly A'100 whose position starts with 1 or is missing,
// with the text of material version 1; ordered by position and text.
inline std::unique_ptr<TSqlSelect> FixedSelect(const QString &assembly = u"A'100"_s)
{
    auto select = std::make_unique<TSqlSelect>();
    select->SetFromTable(u"KATALOG"_s);
    select->Fields.AddFields(u"KATALOG"_s, { u"K_SACH"_s, u"K_POS"_s });
    select->Fields.AddField(u"M"_s, u"M_TEXT"_s);

    TSqlCondition on;
    on.AddFieldComparison(QString(), u"KATALOG"_s, u"K_MATNR"_s, u"="_s, u"M"_s, u"M_MATNR"_s);
    on.AddValueComparison(u"and"_s, u"M"_s, u"M_VER"_s, u"="_s, u"1"_s);
    auto join = std::make_unique<TSqlJoin>();
    join->SetJoin(jtLeftOuter, u"KATALOG"_s, u"MAT"_s, u"M"_s, on);
    select->Joins.Add(std::move(join));

    select->Where.AddValueComparison(QString(), u"KATALOG"_s, u"K_SACH"_s, u"="_s, assembly);
    auto positions = std::make_unique<TSqlCondition>();
    positions->AddFunctionComparison(
        QString(), u"upper"_s, u"KATALOG"_s, u"K_POS"_s, u"like"_s, u"upper"_s, u"1*"_s);
    positions->AddIsNull(u"or"_s, u"KATALOG"_s, u"K_POS"_s);
    select->Where.AddCondition(u"and"_s, std::move(positions));

    select->OrderBy.AddField(u"KATALOG"_s, u"K_POS"_s, omAscending);
    select->OrderBy.AddField(u"M"_s, u"M_TEXT"_s, omDescending);
    select->OrderBy.SetCaseSensitive(1, false);
    select->RowLimit = 2;
    return select;
}

// The callbacks a driver plugs in: lower-case names, values as they are,
// "*" and "?" of patterns as "%" and "_".
inline void PlugIn(TZubSqlStatement &statement)
{
    const auto lower = [](const QString &name) { return name.toLower(); };
    statement.OnMapTableName = lower;
    statement.OnMapFieldName = lower;
    statement.OnConvertValue = [](const QString &value) { return value; };
    statement.OnConvertPattern = [](const QString &value) {
        QString pattern = value;
        return pattern.replace(u'*', u'%').replace(u'?', u'_');
    };
}

// Field information from a fixed table of "TABLE.FIELD" keys.
class TFixedFieldInfo : public IZubFieldInfoProvider
{
public:
    QMap<QString, bool> CaseInsensitive;
    QStringList Asked;

    bool GetFieldInfo(const QString &table, const QString &field, quint8 &fieldType, int &size,
        bool &caseInsensitive, bool) override
    {
        const QString key = table + u'.' + field;
        Asked.append(key);
        if (!CaseInsensitive.contains(key))
            return false;
        fieldType = 0;
        size = 20;
        caseInsensitive = CaseInsensitive.value(key);
        return true;
    }
};

} // namespace zubsqltest
