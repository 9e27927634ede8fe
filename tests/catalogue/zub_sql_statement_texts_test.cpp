#include "catalogue/zub_sql_statement.h"

#include "catalogue/zub_sql_test_fixture.h"

#include "support/zub_test_support.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace zubsqltest;

// The whole texts every dialect writes for a table of selects, in each of its
// three forms (the trace's with line breaks and values inline, the one that
// runs with markers, the sub-select's with placeholders), with the values
// they collect, against the texts kept in data/sql_texts/texts.json: the
// writer's texts stay the same character for character, blanks included.

namespace
{

using TSelectMaker = std::function<std::unique_ptr<TSqlSelect>()>;

// Keys of a list as alternatives: the rows of a parts list by their
// assembly and a padded list of positions, ordered.
std::unique_ptr<TSqlSelect> KeyList()
{
    auto select = std::make_unique<TSqlSelect>();
    select->SetFromTable(u"KATALOG"_s);
    select->Where.AddValueComparison(QString(), u"KATALOG"_s, u"K_VARI"_s, u"="_s, u"4711"_s);
    select->Where.AddValueComparison(u"and"_s, u"KATALOG"_s, u"K_VER"_s, u"="_s, u"1"_s);
    select->Where.AddPaddedAlternatives(u"and"_s, u"KATALOG"_s, u"K_LFDNR"_s,
        { u"1"_s, u"2"_s, u"3"_s, u"10"_s, u"11"_s });
    select->OrderBy.AddField(u"KATALOG"_s, u"K_LFDNR"_s, omAscending);
    return select;
}

// The text of a multilingual field in the wanted language or a fallback
// that has one: a left join of SPRACHE whose "on" holds nested groups and a
// negated exists with the sub-select's own values.
std::unique_ptr<TSqlSelect> Multilingual(TZubSqlStatement &subWriter)
{
    auto select = std::make_unique<TSqlSelect>();
    select->SetFromTable(u"MAT"_s);
    select->Distinct = true;
    select->Fields.AddFields(u"MAT"_s, { u"M_MATNR"_s, u"M_VER"_s });
    select->Fields.AddField(u"s0"_s, u"S_BENENN"_s);

    TSqlSelect sub;
    sub.SetFromTable(u"SPRACHE"_s);
    sub.Fields.AddField(u"SPRACHE"_s, u"S_FELD"_s);
    sub.Where.AddFieldComparison(
        QString(), u"SPRACHE"_s, u"S_TEXTNR"_s, u"="_s, u"MAT"_s, u"M_TEXT"_s);
    sub.Where.AddValueComparison(u"and"_s, u"SPRACHE"_s, u"S_FELD"_s, u"="_s, u"MAT.M_TEXT"_s);
    auto earlier = std::make_unique<TSqlCondition>();
    earlier->AddValueComparison(u"or"_s, u"SPRACHE"_s, u"S_SPRACH"_s, u"="_s, u"DE"_s);
    sub.Where.AddCondition(u"and"_s, std::move(earlier));
    sub.Where.AddValueComparison(u"and"_s, u"SPRACHE"_s, u"S_BENENN"_s, u"<>"_s, QString());
    const QString subText = subWriter.BuildStatement(nullptr, sub, true, true);

    TSqlCondition on;
    auto key = std::make_unique<TSqlCondition>();
    key->AddFieldComparison(QString(), u"MAT"_s, u"M_TEXT"_s, u"="_s, u"s0"_s, u"S_TEXTNR"_s);
    on.AddCondition(QString(), std::move(key));
    auto texts = std::make_unique<TSqlCondition>();
    auto wanted = std::make_unique<TSqlCondition>();
    wanted->AddValueComparison(QString(), u"s0"_s, u"S_SPRACH"_s, u"="_s, u"DE"_s);
    wanted->AddValueComparison(u"and"_s, u"s0"_s, u"S_FELD"_s, u"="_s, u"MAT.M_TEXT"_s);
    wanted->AddValueComparison(u"and"_s, u"s0"_s, u"S_BENENN"_s, u"<>"_s, QString());
    texts->AddCondition(QString(), std::move(wanted));
    auto fallback = std::make_unique<TSqlCondition>();
    fallback->AddValueComparison(QString(), u"s0"_s, u"S_FELD"_s, u"="_s, u"MAT.M_TEXT"_s);
    fallback->AddValueComparison(u"and"_s, u"s0"_s, u"S_SPRACH"_s, u"="_s, u"EN"_s);
    auto notEarlier = std::make_unique<TSqlCondition>();
    notEarlier->AddExists(u"and"_s, subText, subWriter.Parameters);
    notEarlier->ToggleNot();
    fallback->AddCondition(u"and"_s, std::move(notEarlier));
    texts->AddCondition(u"or"_s, std::move(fallback));
    on.AddCondition(u"and"_s, std::move(texts));
    auto join = std::make_unique<TSqlJoin>();
    join->SetJoin(jtLeftOuter, u"MAT"_s, u"SPRACHE"_s, u"s0"_s, on);
    select->Joins.Add(std::move(join));
    select->Where.AddFunctionComparison(
        QString(), u"upper"_s, u"s0"_s, u"S_BENENN"_s, u"like"_s, u"upper"_s, u"schr*"_s);
    return select;
}

// Missing values and odd names: nulls on either side, the empty value,
// quoted exact patterns, apostrophes, backslashes and letters beyond ASCII in
// values and names, an inner join without conditions, a negated group, a
// comparison without an operator and a count.
std::unique_ptr<TSqlSelect> NullsAndOddNames()
{
    auto select = std::make_unique<TSqlSelect>();
    select->SetFromTable(u"Maß_Tabelle"_s);
    select->Fields.AddField(u"Maß_Tabelle"_s, u"Größe"_s);
    select->Fields.AddField(u"X"_s, u"ROWNUM"_s);
    auto join = std::make_unique<TSqlJoin>();
    join->SetJoin(jtInner, u"Maß_Tabelle"_s, u"KATALOG"_s, u"K'A"_s, TSqlCondition());
    select->Joins.Add(std::move(join));
    auto left = std::make_unique<TSqlJoin>();
    TSqlCondition on;
    on.AddIsNull(QString(), u"K'A"_s, u"K_POS"_s);
    left->SetJoin(jtLeft, u"KATALOG"_s, u"MAT"_s, QString(), on);
    select->Joins.Add(std::move(left));

    select->Where.AddIsNull(QString(), u"Maß_Tabelle"_s, u"Größe"_s);
    select->Where.AddValueComparison(u"or"_s, u"Maß_Tabelle"_s, u"K_SACH"_s, u"="_s, u"''"_s);
    select->Where.AddValueComparison(
        u"and"_s, u"Maß_Tabelle"_s, u"K_BEM"_s, u"<>"_s, u"O'Brien \\ Ärger"_s);
    select->Where.AddFunctionComparison(
        u"and"_s, u"upper"_s, u"KATALOG"_s, u"K_TEXT"_s, u"like"_s, u"upper"_s, u"'exakt*'"_s);
    select->Where.AddFunctionComparison(
        u"and"_s, QString(), u"KATALOG"_s, u"K_TEXT"_s, u"LIKE"_s, u"lower"_s, u"a?b*"_s);
    auto negated = std::make_unique<TSqlCondition>();
    negated->AddValueComparison(QString(), u"KATALOG"_s, u"K_ART"_s, u">="_s, u"7"_s);
    auto nullRight = std::make_unique<TSqlSimpleCondition>();
    nullRight->Left.SetField(u"KATALOG"_s, u"K_MENGE"_s);
    nullRight->Operator = u"is not"_s;
    nullRight->Right.SetNull();
    negated->AddComparison(u"or"_s, std::move(nullRight));
    negated->ToggleNot();
    select->Where.AddCondition(u"and"_s, std::move(negated));
    auto noOperator = std::make_unique<TSqlSimpleCondition>();
    noOperator->Left.SetField(u"KATALOG"_s, u"K_POS"_s);
    noOperator->Right.SetValue(u"1"_s);
    select->Where.AddComparison(u"and"_s, std::move(noOperator));
    select->OrderBy.AddField(u"Maß_Tabelle"_s, u"Größe"_s, omDescending);
    select->OrderBy.AddField(u"KATALOG"_s, u"K_TEXT"_s, omNone);
    select->OrderBy.SetCaseSensitive(1, false);
    select->RowLimit = 100;
    return select;
}

// H2 compares case-insensitive columns a second time with case: "=" and
// "like", the field on either side, "upper" on one or both sides.
std::unique_ptr<TSqlSelect> CaseInsensitiveColumns()
{
    auto select = std::make_unique<TSqlSelect>();
    select->SetFromTable(u"KATALOG"_s);
    auto mat = std::make_unique<TSqlJoin>();
    TSqlCondition on;
    on.AddFieldComparison(QString(), u"KATALOG"_s, u"K_MATNR"_s, u"="_s, u"M"_s, u"M_MATNR"_s);
    mat->SetJoin(jtLeftOuter, u"KATALOG"_s, u"MAT"_s, u"M"_s, on);
    select->Joins.Add(std::move(mat));
    select->Where.AddValueComparison(QString(), u"KATALOG"_s, u"K_SACH"_s, u"="_s, u"Ab'1"_s);
    select->Where.AddFunctionComparison(
        u"and"_s, QString(), u"M"_s, u"M_TEXT"_s, u"like"_s, QString(), u"Sch*"_s);
    select->Where.AddFunctionComparison(
        u"and"_s, QString(), u"M"_s, u"M_TEXT"_s, u"like"_s, QString(), u"'Genau'"_s);
    select->Where.AddFunctionComparison(
        u"and"_s, u"upper"_s, u"KATALOG"_s, u"K_SACH"_s, u"="_s, u"upper"_s, u"x1"_s);
    select->Where.AddFunctionComparison(
        u"and"_s, u"lower"_s, u"KATALOG"_s, u"K_SACH"_s, u"="_s, QString(), u"x2"_s);
    auto valueLeft = std::make_unique<TSqlSimpleCondition>();
    valueLeft->Left.SetValue(u"Z9"_s);
    valueLeft->Operator = u"="_s;
    valueLeft->Right.SetField(u"KATALOG"_s, u"K_SACH"_s);
    select->Where.AddComparison(u"or"_s, std::move(valueLeft));
    select->Where.AddValueComparison(u"and"_s, u"KATALOG"_s, u"K_POS"_s, u"="_s, u"7"_s);
    select->RowLimit = 1;
    return select;
}

struct TWritten {
    QString Text;
    QStringList Parameters;
};

TWritten Write(const QString &kind, const TSqlSelect &select, int form)
{
    auto statement = GetSqlStatementClass(kind)();
    PlugIn(*statement);
    statement->OnLikeSuffix = [](const QString &op) { return u" escape '\\' "_s + op; };
    statement->OnMapAliasName = [](const QString &name) { return u"a_"_s + name.toLower(); };
    TFixedFieldInfo info;
    info.CaseInsensitive.insert(u"KATALOG.K_SACH"_s, true);
    info.CaseInsensitive.insert(u"MAT.M_TEXT"_s, true);
    info.CaseInsensitive.insert(u"KATALOG.K_POS"_s, false);
    statement->SetLineBreaks(form == 0);
    TWritten written;
    written.Text = statement->BuildStatement(&info, select, form != 0, form == 2);
    written.Parameters = statement->Parameters;
    return written;
}

QJsonObject ReadExpected()
{
    QFile file(zubtest::DataFile(u"sql_texts/texts.json"_s));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

TEST(SqlStatementTexts, EveryDialectAndForm_WritesTheKeptTexts)
{
    const QJsonObject expected = ReadExpected();
    ASSERT_FALSE(expected.isEmpty()) << "data/sql_texts/texts.json not read";
    auto subWriter = GetSqlStatementClass(u"H2Database"_s)();
    PlugIn(*subWriter);
    const std::vector<std::pair<QString, std::unique_ptr<TSqlSelect>>> selects = [&] {
        std::vector<std::pair<QString, std::unique_ptr<TSqlSelect>>> made;
        made.emplace_back(u"Fixed"_s, FixedSelect(u"C:\\x'1"_s));
        made.emplace_back(u"KeyList"_s, KeyList());
        made.emplace_back(u"Multilingual"_s, Multilingual(*subWriter));
        made.emplace_back(u"NullsAndOddNames"_s, NullsAndOddNames());
        made.emplace_back(u"CaseInsensitiveColumns"_s, CaseInsensitiveColumns());
        auto count = FixedSelect();
        count->CountOnly = true;
        made.emplace_back(u"Count"_s, std::move(count));
        return made;
    }();
    const QStringList kinds { u"H2Database"_s, u"ADOMSSQL"_s, u"OracleNative"_s,
        u"MySQLNative"_s };
    const QStringList forms { u"trace"_s, u"markers"_s, u"placeholders"_s };
    int compared = 0;
    for (const auto &[name, select] : selects) {
        for (const QString &kind : kinds) {
            for (int form = 0; form < forms.size(); ++form) {
                const QString key = name + u'/' + kind + u'/' + forms.at(form);
                const TWritten written = Write(kind, *select, form);
                const QJsonObject kept = expected.value(key).toObject();
                ASSERT_FALSE(kept.isEmpty()) << "no kept text for " << key.toStdString();
                EXPECT_EQ(written.Text, kept.value(u"text"_s).toString()) << key.toStdString();
                QStringList keptParameters;
                for (const QJsonValue &value : kept.value(u"parameters"_s).toArray())
                    keptParameters.append(value.toString());
                EXPECT_EQ(written.Parameters, keptParameters) << key.toStdString();
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, expected.size()) << "kept texts without a case";
}
