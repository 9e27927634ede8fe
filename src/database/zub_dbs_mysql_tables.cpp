// The MySQL driver's tables: create statements from the data dictionary
// (InnoDB, utf8mb4), the indexes, the replacement of a table by a copy built
// under a prefixed name, and what the driver base learns of a table's
// columns and indexes.

#include "database/zub_dbs_mysql.h"

#include "database/zub_dbs_mysql_logging.h"
#include "database/zub_mysql_client.h"

#include "model/zub_data_dictionary.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

// --- field information -----------------------------------------------------------------

void TZubDbsDataBaseMySQLDAC::LoadFieldInfos(const QString &table)
{
    // The first query returns no rows, since 1=2 is false; it is run for the column descriptions
    // in its result. The second supplies the collations, which those descriptions are then matched
    // with by upper-case column name.
    try {
        const std::unique_ptr<TMySQLDACAbfrageObjekt> columns
            = NewQuery(u"select * from "_s + SqlTable(table) + u" WHERE 1=2"_s);
        const std::vector<TMySQLColumn> described = columns->Statement().ResultColumns();

        // The collations of all columns at once.
        QHash<QString, QString> collations;
        const std::unique_ptr<TMySQLDACAbfrageObjekt> query = NewQuery(
            u"select COLUMN_NAME, COLLATION_NAME from INFORMATION_SCHEMA.COLUMNS where TABLE_SCHEMA = database() and TABLE_NAME = :table"_s);
        query->Statement().SetText(u"table"_s, TableSqlName(table).toUtf8());
        query->Open();
        for (; !query->Eof(); query->Next()) {
            const QByteArray *name = query->Value(0);
            const QByteArray *collation = query->Value(1);
            // COLLATION_NAME is NULL for columns without a character set, such as int or longblob.
            // They get no entry, so the lookup further down yields an empty text and they count as
            // case-sensitive.
            if (name && collation)
                collations.insert(
                    QString::fromUtf8(*name).toUpper(), QString::fromUtf8(*collation));
        }

        for (const TMySQLColumn &column : described) {
            TZubFeldTyp type = FeldTyp::String;
            int size = 0;
            // For text, Length is in bytes: with m_bytesPerChar 4, a length of 160 gives a size of
            // 40. Binary columns keep their byte length. std::max guards the division against a
            // value of 0.
            if (column.IsString()) {
                // Widths in characters (see GetFieldInfo).
                size = int(column.IsBinary()
                        ? column.Length
                        : column.Length / unsigned(std::max(1, m_bytesPerChar)));
            } else if (column.IsLob()) {
                type = column.IsBinary() ? FeldTyp::Blob : FeldTyp::Memo;
                size = column.IsBinary() ? 0 : 1000000000;
            } else if (column.IsInteger()) {
                type = FeldTyp::Integer;
            }
            const QString name = column.Name.toUpper();
            // MySQL marks case-insensitive collations by "_ci" in the name: utf8mb4_general_ci
            // matches, utf8mb4_bin does not.
            const bool caseInsensitive = collations.value(name).toLower().contains(u"_ci"_s);
            // The key is the table as the caller spelled it, a dot and the upper-case column name,
            // so a lookup must use the same spelling of the table.
            FieldInfoMap().Put(table + u'.' + name, type, caseInsensitive, size);
        }
    } catch (const std::exception &e) {
        // What was read so far stays.
        qCDebug(lcDatabaseMySQL) << "field information of" << table
                                 << "incomplete:" << GetExceptionMessage(e);
    }
}

bool TZubDbsDataBaseMySQLDAC::TableExists(const QString &table)
{
    // The names are compared here and not in the SQL, ignoring case, so "Kunden" also finds a
    // table the server lists as "kunden". The search covers just the database the connection has
    // selected.
    const std::unique_ptr<TMySQLDACAbfrageObjekt> query = NewQuery(
        u"select TABLE_NAME from INFORMATION_SCHEMA.TABLES where TABLE_SCHEMA = database()"_s);
    query->Open();
    for (; !query->Eof(); query->Next()) {
        const QByteArray *name = query->Value(0);
        if (name && QString::fromUtf8(*name).compare(table, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

namespace
{

// The rows of SHOW INDEX: per index its name and its columns in order, the
// indexes in the order of their first row.
struct TIndexRows {
    // Names and Columns run in parallel: Columns[i] belongs to the index Names[i], so entries must
    // be added to both together.
    QStringList Names;
    QList<QStringList> Columns;
};

// SHOW INDEX delivers one row per index column. The rows (PRIMARY, A), (PRIMARY, B), (T1, C)
// become Names = PRIMARY, T1 and Columns = [A, B], [C]. The query must already be open.
TIndexRows ReadIndexRows(TMySQLDACAbfrageObjekt &query)
{
    TIndexRows indexes;
    const int keyColumn = query.FieldIndex(u"Key_Name"_s);
    const int nameColumn = query.FieldIndex(u"Column_name"_s);
    for (; !query.Eof(); query.Next()) {
        const QByteArray *key = query.Value(keyColumn);
        const QByteArray *column = query.Value(nameColumn);
        const QString name = key ? QString::fromUtf8(*key) : QString();
        qsizetype position = indexes.Names.indexOf(name);
        if (position < 0) {
            indexes.Names.append(name);
            indexes.Columns.append(QStringList());
            position = indexes.Names.size() - 1;
        }
        // A NULL column name is kept as an empty text, so the columns after it hold their place in
        // the index.
        indexes.Columns[position].append(column ? QString::fromUtf8(*column) : QString());
    }
    return indexes;
}

} // namespace

// Adds to the list without clearing it and skips names already there, so a caller can collect the
// indexes of several tables. GetIndexes, in contrast, starts with an empty list.
bool TZubDbsDataBaseMySQLDAC::GetIndexNames(const QString &table, QStringList &list)
{
    const std::unique_ptr<TMySQLDACAbfrageObjekt> query
        = NewQuery(u"SHOW INDEX FROM "_s + SqlTable(table));
    query->Open();
    for (const QString &name : ReadIndexRows(*query).Names) {
        if (!list.contains(name))
            list.append(name);
    }
    return true;
}

bool TZubDbsDataBaseMySQLDAC::GetIndexes(const QString &table, QStringList &list)
{
    const std::unique_ptr<TMySQLDACAbfrageObjekt> query
        = NewQuery(u"SHOW INDEX FROM "_s + SqlTable(table));
    query->Open();
    const TIndexRows indexes = ReadIndexRows(*query);
    // Cleared after the rows are read, so an exception from the query leaves the caller's list as
    // it was. An index on A and B becomes the one entry "A,B".
    list.clear();
    for (const QStringList &columns : indexes.Columns)
        list.append(columns.join(u','));
    return true;
}

// --- create statements ---------------------------------------------------------------------

QString TZubDbsDataBaseMySQLDAC::ColumnTypeText(const TZubDataBaseField &field) const
{
    // The collation decides how the server compares and sorts the column, and with it whether
    // "abc" and "ABC" collide in a unique index. LoadFieldInfos reads this choice back from the
    // collation's name.
    const QString charset = field.IsCaseInsensitive()
        ? u"CHARACTER SET utf8mb4 COLLATE "_s + CaseInsensitiveCollation()
        : u"CHARACTER SET utf8mb4 COLLATE utf8mb4_bin"_s;
    switch (field.Type()) {
    case FeldTyp::Memo:
    case FeldTyp::Zusatzgrafik:
    case FeldTyp::Aufzaehlungsliste:
        // The long types carry no default, because MySQL refuses a literal default for text and
        // blob columns. They are therefore declared without "not null" too, unlike the types
        // below.
        return u"longtext "_s + charset;
    case FeldTyp::Blob:
        return u"longblob"_s;
    case FeldTyp::Boolean:
        return u"varchar(1) "_s + charset + u" not null default '0'"_s;
    case FeldTyp::Integer:
        return u"int not null default 0"_s;
    default:
        // A case-sensitive field of size 40 gives "varchar(40) CHARACTER SET utf8mb4 COLLATE
        // utf8mb4_bin not null default ''".
        return u"varchar("_s + QString::number(field.Size()) + u") "_s + charset
            + u" not null default ''"_s;
    }
}

QString TZubDbsDataBaseMySQLDAC::CreateIndexSql(
    const TZubDataBaseTable &table, int indexPosition, const QString &prefix) const
{
    // The index is named after the table without the prefix, followed by its position, while "on"
    // names the prefixed table. MySQL keeps index names per table, so a copy can carry the same
    // index names as the table it is to replace.
    const TZubDataBaseIndex *index = table.GetIndex(indexPosition);
    return (index->Unique ? u"create unique index "_s : u"create index "_s) + SqlTable(table.Name)
        + QString::number(indexPosition) + u" on "_s + SqlTable(prefix + table.Name) + u" ("_s
        + FieldList(index->Fields) + u')';
}

void TZubDbsDataBaseMySQLDAC::ExecuteOrScript(
    const QStringList &lines, bool scriptOnly, QStringList *script)
{
    // In a script the statement stands between two empty lines, and its last line ends with a
    // semicolon. Sent to the server, it goes as one statement without the semicolon. Script mode
    // without a list does nothing.
    if (scriptOnly) {
        if (!script)
            return;
        script->append(QString());
        for (int i = 0; i < lines.size(); ++i)
            script->append(lines.at(i) + (i == lines.size() - 1 ? u";"_s : QString()));
        script->append(QString());
        return;
    }
    Connection().Execute(lines.join(u"\r\n"_s));
}

void TZubDbsDataBaseMySQLDAC::CreateTable(
    const TZubDataBaseTable &table, QStringList *messages, double, const QString &prefix)
{
    // Runs the statements directly instead of collecting a script; the unnamed double has no
    // effect here.
    CreateTableScript(table, messages, false, nullptr, prefix);
}

void TZubDbsDataBaseMySQLDAC::CreateTableScript(const TZubDataBaseTable &table,
    QStringList *problems, bool scriptOnly, QStringList *script, const QString &prefix)
{
    const QString fullName = prefix + table.Name;
    const QString sqlName = SqlTable(fullName);
    // Limits in characters: each may take the session's widest character.
    const int limit = mysqldac::MaxRowBytes / std::max(1, m_bytesPerChar);
    // The list may already hold messages from earlier tables. Creation stops just when
    // CheckFieldLengths adds new ones, and it stops before the old table is dropped.
    const qsizetype before = problems ? problems->size() : 0;
    CheckFieldLengths(table, limit, limit, mysqldac::MaxRowBytes, problems);
    if (problems && problems->size() > before)
        throw QKDBException(problems->join(u"\r\n"_s));

    try {
        // The drop fails when the table does not exist yet, which is normal for a first creation,
        // so the error is logged and the create goes on. If the drop failed for another reason,
        // the create below reports it.
        ExecuteOrScript({ u"drop table "_s + sqlName }, scriptOnly, script);
    } catch (const std::exception &e) {
        qCDebug(lcDatabaseMySQL) << "drop before create:" << GetExceptionMessage(e);
    }

    QStringList lines { u"create table "_s + sqlName + u" ("_s };
    for (int i = 0; i < table.FieldCount(); ++i) {
        const TZubDataBaseField &field = *table.GetField(i);
        // The name goes into the statement unquoted.
        CheckPlainSqlName(field.Name());
        lines.append((i > 0 ? u","_s : QString()) + field.Name() + u' ' + ColumnTypeText(field));
    }
    const QString primaryKey = PrimaryKeyClause(table);
    if (!primaryKey.isEmpty())
        lines.append(primaryKey);
    lines.append(u")"_s);
    if (m_supportTransactions) {
        // Without InnoDB the table is still created, with the server's default engine and a
        // message in problems. The comparison is strict: 5.6.0 itself gets no ROW_FORMAT clause.
        if (HasInnoDB()) {
            lines.append(CompareVersions(MySQLVersionNumber(m_serverVersion), u"5.6.0"_s) > 0
                    ? u"engine = InnoDB, ROW_FORMAT=DYNAMIC"_s
                    : u"engine = InnoDB"_s);
        } else if (problems) {
            problems->append(fullName + u": "_s
                + TranslateW(u"!!Datenbank unterstützt keine Transaktionstabellen"_s));
        }
    }
    lines.append(u"CHARACTER SET utf8mb4 COLLATE utf8mb4_bin"_s);
    ExecuteOrScript(lines, scriptOnly, script);

    for (int i = 0; i < table.IndexCount(); ++i) {
        // The primary key is already part of the create statement. Skipped indexes keep their
        // number: if index 0 is the primary key, the next one still gets the suffix 1.
        if (IsPrimaryIndex(table.GetIndex(i), &table))
            continue;
        ExecuteOrScript({ CreateIndexSql(table, i, prefix) }, scriptOnly, script);
    }
}

void TZubDbsDataBaseMySQLDAC::DropTable(const QString &table, const QString &prefix)
{
    // What is remembered about fields and tables is dropped first, so it is gone even if the
    // statement fails.
    FieldInfoMap().Clear();
    ForgetTables();
    Connection().Execute(u"drop table if exists "_s + SqlTable(prefix + table));
}

bool TZubDbsDataBaseMySQLDAC::ReplaceTableByCopy(const QString &table, const QString &prefix)
{
    TMySQLConnection &connection = Connection();
    const QString target = SqlTable(table);
    // The old table has to go first, because a rename to a name in use fails. The copy must be
    // complete by now: from here on it holds the only data this method keeps.
    connection.Execute(u"drop table if exists "_s + target);
    connection.Execute(u"alter table "_s + SqlTable(prefix + table) + u" rename to "_s + target);
    QStringList indexes;
    GetIndexNames(table, indexes);
    const QString lowerPrefix = prefix.toLower();
    for (const QString &index : std::as_const(indexes)) {
        // MySQL ignores case in index names, so the lower-case form still finds the index. The
        // primary key has the fixed name PRIMARY and cannot be renamed.
        const QString lower = index.toLower();
        if (lower == u"primary"_s)
            continue;
        // An index named exactly like the prefix is left alone, as nothing would remain of its
        // name. With the prefix "neu_", "neu_kunden1" becomes "kunden1".
        if (lower.size() > lowerPrefix.size() && lower.startsWith(lowerPrefix)) {
            CheckPlainSqlName(index);
            connection.Execute(u"alter table "_s + target + u" rename index "_s + lower + u" to "_s
                + lower.mid(lowerPrefix.size()));
        }
    }
    return true;
}
