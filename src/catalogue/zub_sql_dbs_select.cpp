/*
 * Fills a select's joins, result fields and where condition for the catalogue's queries. The join
 * methods build an on condition from fixed key columns and hand it to AppendJoin, while the field
 * methods add to Fields and, given a search text, to Where. A multilingual field takes a new
 * alias, joins SPRACHE under it and then shows and searches S_BENENN through that alias. Aliases
 * come from the join count, so each has to be taken right before the join that uses it. Only the
 * fallback part of the language join needs the database's SQL dialect, because it embeds
 * sub-selects as finished text.
 */
#include "catalogue/zub_sql_dbs_select.h"

#include "catalogue/zub_dbs_base.h"
#include "model/zub_field_types.h"
#include "model/zub_parts_list_layout.h"
#include "catalogue/zub_sql_statement.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_utils.h"

using namespace Qt::StringLiterals;

namespace
{

const QString And = u"and"_s;
const QString Or = u"or"_s;
const QString Upper = u"upper"_s;

} // namespace

// --- joins on fixed key fields --------------------------------------------------------

void TSqlDbsSelect::AppendJoin(quint8 joinType, const QString &fromTable, const QString &joinTable,
    const QString &alias, const TSqlCondition &on)
{
    auto join = std::make_unique<TSqlJoin>();
    // SetJoin clones the condition, so the caller's local one may go out of scope afterwards.
    join->SetJoin(joinType, fromTable, joinTable, alias, on);
    Joins.Add(std::move(join));
}

// The result changes only when a join is added: with two joins present, each call for "s" gives
// "s2", and after the next join "s3". Taking two aliases of one letter before appending the first
// join would give both tables the same name.
QString TSqlDbsSelect::NewAlias(QChar letter) const
{
    return QString(letter) + QString::number(Joins.Count());
}

void TSqlDbsSelect::AddMatJoin(const QString &katalog, const QString &matAlias, bool inner)
{
    TSqlCondition on;
    on.AddFieldComparison(QString(), katalog, u"K_MATNR"_s, u"="_s, matAlias, u"M_MATNR"_s);
    on.AddFieldComparison(And, katalog, u"K_MVER"_s, u"="_s, matAlias, u"M_VER"_s);
    // The inner join drops catalogue rows without a matching MAT row; the left outer join keeps
    // them with nulls in the MAT columns.
    AppendJoin(inner ? jtInner : jtLeftOuter, katalog, u"MAT"_s, matAlias, on);
}

// Uses the key pairs of AddMatJoin in the other direction: MAT is already in the select and
// KATALOG is attached to it. A MAT row comes back once for each KATALOG row that carries its keys.
void TSqlDbsSelect::AddKatalogJoin(
    const QString &matAlias, const QString &katalogAlias, quint8 joinType)
{
    TSqlCondition on;
    on.AddFieldComparison(QString(), matAlias, u"M_MATNR"_s, u"="_s, katalogAlias, u"K_MATNR"_s);
    on.AddFieldComparison(And, matAlias, u"M_VER"_s, u"="_s, katalogAlias, u"K_MVER"_s);
    AppendJoin(joinType, matAlias, u"KATALOG"_s, katalogAlias, on);
}

void TSqlDbsSelect::AddPriceJoin(const QString &, const QString &matAlias,
    const QString &priceAlias, const QString &currencyKey, const QString &priceKey)
{
    TSqlCondition on;
    on.AddFieldComparison(QString(), matAlias, u"M_MATNR"_s, u"="_s, priceAlias, u"P_MATNR"_s);
    on.AddFieldComparison(And, matAlias, u"M_VER"_s, u"="_s, priceAlias, u"P_MVER"_s);
    // Currency and price key belong in the on condition. In Where they would also remove the
    // materials that have no such price, which the outer join is there to keep.
    on.AddValueComparison(And, priceAlias, u"P_WKZ"_s, u"="_s, currencyKey);
    on.AddValueComparison(And, priceAlias, u"P_IDKEY"_s, u"="_s, priceKey);
    AppendJoin(jtLeftOuter, matAlias, u"PREISE"_s, priceAlias, on);
}

void TSqlDbsSelect::AddDokulinkJoin(const QString &table, const QString &dokulinkAlias)
{
    TSqlCondition on;
    on.AddFieldComparison(QString(), table, u"D_SPRACH"_s, u"="_s, dokulinkAlias, u"D_VSPRACH"_s);
    on.AddFieldComparison(And, table, u"D_KNOTEN"_s, u"="_s, dokulinkAlias, u"D_VKNOTEN"_s);
    on.AddFieldComparison(And, table, u"D_KNVER"_s, u"="_s, dokulinkAlias, u"D_VKNVER"_s);
    AppendJoin(jtLeftOuter, table, u"DOKULINK"_s, dokulinkAlias, on);
}

void TSqlDbsSelect::AddKapitelJoin(const QString &table, const QString &kapitelAlias)
{
    TSqlCondition on;
    on.AddFieldComparison(QString(), table, u"D_SPRACH"_s, u"="_s, kapitelAlias, u"K_DSPRACH"_s);
    on.AddFieldComparison(And, table, u"D_NR"_s, u"="_s, kapitelAlias, u"K_NR"_s);
    on.AddFieldComparison(And, table, u"D_VER"_s, u"="_s, kapitelAlias, u"K_NRVER"_s);
    AppendJoin(jtLeftOuter, table, u"KAPITEL"_s, kapitelAlias, on);
}

// The left side names DOKULINK itself, not an alias, so that table has to be in the select under
// its own name. After AddDokulinkJoin this means that its alias was "DOKULINK".
void TSqlDbsSelect::AddDokuJoinFromDokulink(const QString &dokuAlias)
{
    TSqlCondition on;
    on.AddFieldComparison(
        QString(), u"DOKULINK"_s, u"D_DSPRACH"_s, u"="_s, dokuAlias, u"D_SPRACH"_s);
    on.AddFieldComparison(And, u"DOKULINK"_s, u"D_NR"_s, u"="_s, dokuAlias, u"D_NR"_s);
    on.AddFieldComparison(And, u"DOKULINK"_s, u"D_VER"_s, u"="_s, dokuAlias, u"D_VER"_s);
    AppendJoin(jtLeftOuter, u"DOKULINK"_s, u"DOKU"_s, dokuAlias, on);
}

// As with DOKULINK above, KAPITEL has to be reachable under its own table name here.
void TSqlDbsSelect::AddDokuJoinFromKapitel(const QString &dokuAlias)
{
    TSqlCondition on;
    on.AddFieldComparison(
        QString(), u"KAPITEL"_s, u"K_DSPRACH"_s, u"="_s, dokuAlias, u"D_SPRACH"_s);
    on.AddFieldComparison(And, u"KAPITEL"_s, u"K_NR"_s, u"="_s, dokuAlias, u"D_NR"_s);
    on.AddFieldComparison(And, u"KAPITEL"_s, u"K_NRVER"_s, u"="_s, dokuAlias, u"D_VER"_s);
    AppendJoin(jtLeftOuter, u"KAPITEL"_s, u"DOKU"_s, dokuAlias, on);
}

void TSqlDbsSelect::JoinKapitelToDoku()
{
    SetFromTable(u"DOKU"_s);
    TSqlCondition on;
    on.AddFieldComparison(QString(), u"KAPITEL"_s, u"K_DSPRACH"_s, u"="_s, u"DOKU"_s, u"D_SPRACH"_s);
    on.AddFieldComparison(And, u"KAPITEL"_s, u"K_NR"_s, u"="_s, u"DOKU"_s, u"D_NR"_s);
    on.AddFieldComparison(And, u"KAPITEL"_s, u"K_NRVER"_s, u"="_s, u"DOKU"_s, u"D_VER"_s);
    // The alias equals the table name, so fields and conditions address this join simply as
    // KAPITEL.
    AppendJoin(jtLeftOuter, u"DOKU"_s, u"KAPITEL"_s, u"KAPITEL"_s, on);
}

void TSqlDbsSelect::AddEnumJoin(
    const QString &table, const QString &enumAlias, const QString &enumName, const QString &field)
{
    TSqlCondition on;
    // Tokens are compared within one enumeration only. The name is tested in the on condition so
    // that a row whose token has no ENUM entry still stays in the result.
    on.AddValueComparison(QString(), enumAlias, u"E_NAME"_s, u"="_s, enumName);
    on.AddFieldComparison(And, enumAlias, u"E_TOKEN"_s, u"="_s, table, field);
    AppendJoin(jtLeftOuter, table, u"ENUM"_s, enumAlias, on);
}

// --- the language join ----------------------------------------------------------------

void TSqlDbsSelect::AddLanguageJoin(const QString &table, const QString &tableAlias,
    const QString &spracheAlias, const QString &field, const QString &language,
    TZubDbsBase &database, bool fallback)
{
    // S_FELD is compared with the real table name and field, such as "ENUM.E_TEXT", whereas the
    // key comparison below uses the alias the table has in this select.
    const QString textField = table + u'.' + field;
    TSqlCondition on;
    auto key = std::make_unique<TSqlCondition>();
    key->AddFieldComparison(QString(), tableAlias, field, u"="_s, spracheAlias, u"S_TEXTNR"_s);
    on.AddCondition(QString(), std::move(key));

    // The languages are alternatives in a group of their own. Since "and" binds more strongly than
    // "or", leaving out the nesting would let a fallback alternative match without the text
    // number.
    auto texts = std::make_unique<TSqlCondition>();
    auto wanted = std::make_unique<TSqlCondition>();
    wanted->AddValueComparison(QString(), spracheAlias, u"S_SPRACH"_s, u"="_s, language);
    wanted->AddValueComparison(And, spracheAlias, u"S_FELD"_s, u"="_s, textField);
    // An empty text counts as missing, so it is not joined and does not keep a fallback from being
    // used.
    wanted->AddValueComparison(And, spracheAlias, u"S_BENENN"_s, u"<>"_s, QString());
    texts->AddCondition(QString(), std::move(wanted));

    TZubConfig &config = database.GetConfig();
    if (fallback && config.HasFallbackLanguages()) {
        QStringList fallbacks = config.GetFallbackLanguages();
        // The wanted language already has its alternative; as its own fallback it would demand
        // that its text both exists and does not exist.
        fallbacks.removeAll(language);
        // one writer for the sub-selects of every fallback language
        std::unique_ptr<TZubSqlStatement> statement;
        // Languages that take precedence over the one being handled; it grows by one with each
        // pass.
        QStringList before { language };
        for (const QString &other : fallbacks) {
            auto group = std::make_unique<TSqlCondition>();
            group->AddValueComparison(QString(), spracheAlias, u"S_FELD"_s, u"="_s, textField);
            group->AddValueComparison(And, spracheAlias, u"S_SPRACH"_s, u"="_s, other);
            group->AddValueComparison(And, spracheAlias, u"S_BENENN"_s, u"<>"_s, QString());

            // does the text exist in the wanted language or an earlier fallback?
            TSqlSelect sub;
            // For wanted language A with fallbacks B and C, the group for B holds if no text
            // exists in A, and the group for C if none exists in A or B. Thus at most one language
            // supplies the text of a row.
            sub.SetFromTable(u"SPRACHE"_s);
            sub.Fields.AddField(u"SPRACHE"_s, u"S_FELD"_s);
            // The sub-select refers to tableAlias of the outer query, which ties it to the text
            // number of the current row.
            sub.Where.AddFieldComparison(
                QString(), u"SPRACHE"_s, u"S_TEXTNR"_s, u"="_s, tableAlias, field);
            sub.Where.AddValueComparison(And, u"SPRACHE"_s, u"S_FELD"_s, u"="_s, textField);
            auto earlier = std::make_unique<TSqlCondition>();
            for (const QString &code : before)
                earlier->AddValueComparison(Or, u"SPRACHE"_s, u"S_SPRACH"_s, u"="_s, code);
            // The "or" list of languages is nested as one item, so the field and text number tests
            // apply to every language in it.
            sub.Where.AddCondition(And, std::move(earlier));
            sub.Where.AddValueComparison(And, u"SPRACHE"_s, u"S_BENENN"_s, u"<>"_s, QString());
            // Created only when a fallback is really needed, so an unknown database kind raises
            // the exception only in that case.
            if (!statement) {
                const TZubSqlStatementClass statementClass
                    = GetSqlStatementClass(database.GetDataBaseTyp());
                if (!statementClass)
                    throw QKException(u"No SQL dialect for the database kind "_s
                        + database.GetDataBaseTyp());
                statement = statementClass();
                // The callbacks hold references to database, which is sound because the statement
                // does not outlive this call.
                statement->OnConvertValue
                    = [&](const QString &v) { return database.EncodeValue(v); };
                statement->OnConvertPattern
                    = [&](const QString &v) { return database.EncodeLikePattern(v); };
                statement->OnMapFieldName
                    = [&](const QString &n) { return database.GetPhysicalFieldName(n); };
                statement->OnMapTableName
                    = [&](const QString &n) { return database.GetPhysicalTableName(n); };
                statement->OnLikeSuffix
                    = [&](const QString &op) { return database.GetLikeEscape(op); };
            }
            const QString text = statement->BuildStatement(&database, sub, true, true);
            auto notEarlier = std::make_unique<TSqlCondition>();
            // The condition keeps its own copy of the text and its parameters, so building the
            // next sub-select with the same statement does not change it. The connector is dropped
            // for the first item of a group.
            notEarlier->AddExists(And, text, statement->Parameters);
            notEarlier->ToggleNot();
            group->AddCondition(And, std::move(notEarlier));

            texts->AddCondition(Or, std::move(group));
            // Must follow the sub-select: added earlier, the language would exclude itself.
            before.append(other);
        }
    }
    on.AddCondition(And, std::move(texts));
    // With the language tests in the on condition, a row without a text in any of these languages
    // is kept and its S_BENENN is null.
    AppendJoin(jtLeftOuter, tableAlias, u"SPRACHE"_s, spracheAlias, on);
}

// --- fields and their search ----------------------------------------------------------

void TSqlDbsSelect::AddTextSearch(
    const QString &spracheAlias, const QString &searchText, bool upper)
{
    if (searchText.isEmpty())
        return;
    const QString connector = Where.Count() > 0 ? And : QString();
    // Two apostrophes ask for rows without a text. The null test is needed besides the empty one,
    // because the outer join yields null where no SPRACHE row matched.
    if (searchText == u"''"_s) {
        auto group = std::make_unique<TSqlCondition>();
        group->AddValueComparison(QString(), spracheAlias, u"S_BENENN"_s, u"="_s, QString());
        group->AddIsNull(Or, spracheAlias, u"S_BENENN"_s);
        Where.AddCondition(connector, std::move(group));
        return;
    }
    const QString function = upper ? Upper : QString();
    // The function goes on both sides, so an upper-cased column is compared with an upper-cased
    // pattern. The "and" is ignored if this is the first condition.
    Where.AddFunctionComparison(
        And, function, spracheAlias, u"S_BENENN"_s, u"like"_s, function, searchText);
}

void TSqlDbsSelect::AddField(TZubDbsBase &database, const QString &tableAlias,
    const TStuecklistenFeld &field, const QString &searchText, QString &outAlias,
    QString &outField)
{
    // A multilingual field holds only a text number, so the text is shown and searched through a
    // SPRACHE join of its own, with fallback languages switched on.
    if (field.MultiLanguage) {
        const QString alias = NewAlias(u's');
        AddLanguageJoin(field.GetTableName(), tableAlias, alias, field.GetFieldName(),
            field.Language, database, true);
        Fields.AddField(alias, u"S_BENENN"_s);
        outAlias = alias;
        outField = u"S_BENENN"_s;
        AddTextSearch(alias, searchText, true);
        return;
    }
    AddPlainField(database, tableAlias, field, searchText, outAlias, outField, true);
}

void TSqlDbsSelect::AddSearchField(TZubDbsBase &database, const QString &tableAlias,
    const TStuecklistenFeld &field, const QString &searchText)
{
    // The names of the result column are not needed by this caller and are dropped.
    QString alias;
    QString name;
    AddField(database, tableAlias, field, searchText, alias, name);
}

void TSqlDbsSelect::AddPlainField(TZubDbsBase &database, const QString &tableAlias,
    const TStuecklistenFeld &field, const QString &searchText, QString &outAlias,
    QString &outField, bool skipTimeStamp)
{
    const QString name = field.GetFieldName();
    Fields.AddField(tableAlias, name);
    outAlias = tableAlias;
    outField = name;
    // With skipTimeStamp the column T_STAMP is still selected, but a search text for it has no
    // effect.
    if (skipTimeStamp && name == u"T_STAMP"_s)
        return;
    AddSearchCondition(database, tableAlias, field, searchText);
}

void TSqlDbsSelect::AddSearchCondition(TZubDbsBase &database, const QString &tableAlias,
    const TStuecklistenFeld &field, const QString &searchText)
{
    if (searchText.isEmpty())
        return;
    const QString table = field.GetTableName();
    const QString name = field.GetFieldName();
    QString function;
    QString op;
    if (field.ExactSearch) {
        // Memo and enumeration columns are searched with "like" even when an exact search is
        // configured.
        op = IsNotMemoOrEnumField(database, table, name) ? u"="_s : u"like"_s;
    } else {
        // Upper is limited to string columns and to search texts with letters; elsewhere the
        // function would change nothing in the comparison.
        if (IsStringField(database, table, name) && !HasNoLetters(searchText))
            function = Upper;
        op = IsNotIntegerField(database, table, name) ? u"like"_s : u"="_s;
    }
    // Several searches on one field widen the result: "a" and then "b" become one group (field = a
    // or field = b), which is joined to the rest by "and".
    if (field.SearchDisjunctive) {
        auto comparison = std::make_unique<TSqlSimpleCondition>();
        comparison->SetFunctionComparison(function, table, name, op, function, searchText);
        // The comparison is stored under the same table name that is looked up here; if the two
        // differed, each value would open a group of its own and the values would be joined by
        // "and".
        if (TSqlCondition *existing = Where.FindGroupOfField(table, name)) {
            existing->AddComparison(Or, std::move(comparison));
        } else {
            auto group = std::make_unique<TSqlCondition>();
            group->AddComparison(QString(), std::move(comparison));
            Where.AddCondition(And, std::move(group));
        }
        return;
    }
    Where.AddFunctionComparison(And, function, tableAlias, name, op, function, searchText);
}

void TSqlDbsSelect::AddTextField(const QString &spracheAlias, const QString &searchText)
{
    Fields.AddField(spracheAlias, u"S_BENENN"_s);
    // The column is wrapped in upper only if the search text has letters, unlike in AddField,
    // which always asks for it.
    AddTextSearch(spracheAlias, searchText, !HasNoLetters(searchText));
}

void TSqlDbsSelect::AddEnumTextField(TZubDbsBase &database, const QString &table,
    const TStuecklistenFeld &field, const QString &searchText, const QString &enumName,
    QString &outAlias, QString &outField)
{
    const QString enumAlias = NewAlias(u'e');
    AddEnumJoin(table, enumAlias, enumName, field.GetFieldName());
    // Taken after the ENUM join, so the number has moved on: with two joins at the start the
    // aliases are "e2" and "s3".
    const QString alias = NewAlias(u's');
    // The text belongs to the ENUM row, so the SPRACHE join starts from enumAlias and not from the
    // table of the field.
    AddLanguageJoin(u"ENUM"_s, enumAlias, alias, u"E_TEXT"_s, field.Language, database, true);
    Fields.AddField(alias, u"S_BENENN"_s);
    AddTextSearch(alias, searchText, !HasNoLetters(searchText));
    outAlias = alias;
    outField = u"S_BENENN"_s;
}

// --- field types ----------------------------------------------------------------------

namespace
{

bool FieldType(TZubDbsBase &database, const QString &table, const QString &field, quint8 &type)
{
    int size = 0;
    bool caseInsensitive = false;
    type = 0;
    // Size and case rule are discarded, so it does not matter in which unit the size is counted.
    return database.GetFieldInfo(table, field, type, size, caseInsensitive, false);
}

} // namespace

bool TSqlDbsSelect::IsNotIntegerField(
    TZubDbsBase &database, const QString &table, const QString &field)
{
    quint8 type = 0;
    // The result is not tested; the type starts as 0, which is String in the data dictionary and
    // therefore not an integer.
    FieldType(database, table, field, type);
    return type != FeldTyp::Integer;
}

bool TSqlDbsSelect::IsNotMemoOrEnumField(
    TZubDbsBase &database, const QString &table, const QString &field)
{
    quint8 type = 0;
    FieldType(database, table, field, type);
    return type != FeldTyp::Memo && type != FeldTyp::Aufzaehlung
        && type != FeldTyp::Aufzaehlungsliste;
}

bool TSqlDbsSelect::IsStringField(TZubDbsBase &database, const QString &table, const QString &field)
{
    quint8 type = 0;
    // The result has to be tested here, because the preset type 0 would make a missing field look
    // like a string.
    return FieldType(database, table, field, type) && type == FeldTyp::String;
}
