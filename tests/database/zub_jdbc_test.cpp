// The JDBC wrappers against H2 in memory.

#include "database/java/zub_jdbc.h"

#include "database/java/zub_jni_values.h"
#include "foundation/core/zub_memory_stream.h"
#include "java_test_util.h"

#include <QBuffer>

using namespace Qt::StringLiterals;

namespace
{

int g_databaseNumber = 0;

// A connection to a fresh in-memory database of its own.
class Jdbc : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        m_connection = std::make_unique<TJDBCConnection>();
        m_connection->URL = u"jdbc:h2:mem:zubtest%1;DB_CLOSE_DELAY=-1"_s.arg(++g_databaseNumber);
        m_connection->User = u"sa"_s;
        m_connection->Password = u"geheim"_s;
        m_connection->SetActive(true);
        ASSERT_TRUE(m_connection->Active());
    }

    void TearDown() override
    {
        m_statements.clear();
        m_connection.reset();
        const TOpenJdbcObjects open = OpenJdbcObjects();
        EXPECT_EQ(open.Connections, 0);
        EXPECT_EQ(open.Statements, 0);
        EXPECT_EQ(open.PreparedStatements, 0);
        EXPECT_EQ(open.ResultSets, 0);
    }

    TJDBCConnection &Db() { return *m_connection; }

    // Table T with the ids 1..count and names "n<id>".
    void MakeNumbers(int count)
    {
        Db().ExecuteSQL(u"CREATE TABLE T(ID INT PRIMARY KEY, NAME VARCHAR(40))"_s);
        auto insert = Db().PrepareStatement(u"INSERT INTO T VALUES(?, ?)"_s);
        for (int id = 1; id <= count; ++id) {
            insert->SetInt(0, id);
            insert->SetString(1, u"n%1"_s.arg(id));
            ASSERT_EQ(insert->ExecuteUpdate(), 1);
        }
    }

    // The result of a query; its statement (which JDBC closes together with
    // its results) is kept until the test ends.
    std::unique_ptr<TJDBCResultSet> Query(const QString &sql)
    {
        m_statements.push_back(Db().PrepareStatement(sql));
        return m_statements.back()->ExecuteQuery();
    }

private:
    std::unique_ptr<TJDBCConnection> m_connection;
    std::vector<std::unique_ptr<TJDBCPreparedStatement>> m_statements;
};

TEST_F(Jdbc, RoundTripOfStringIntegerAndBlobParameters)
{
    Db().ExecuteSQL(u"CREATE TABLE PARTS(ID INT PRIMARY KEY, NAME VARCHAR(100), PIC BLOB)"_s);
    QByteArray picture(100000, '\0');
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char(i % 251);
    struct TRow {
        qint32 Id;
        QString Name;
        QByteArray Blob;
    };
    const TRow rows[] = {
        { 1, u"Schraube M8×20 ä€😀"_s, picture },
        { -2147483647 - 1, QString(), QByteArray("\0\1\2", 3) },
        { 2147483647, u"leer"_s, QByteArray() },
    };

    auto insert = Db().PrepareStatement(u"INSERT INTO PARTS(ID, NAME, PIC) VALUES(?, ?, ?)"_s);
    EXPECT_EQ(insert->SQL(), u"INSERT INTO PARTS(ID, NAME, PIC) VALUES(?, ?, ?)"_s);
    for (const TRow &row : rows) {
        insert->SetInt(0, row.Id);
        insert->SetString(1, row.Name);
        QBuffer blob;
        blob.setData(row.Blob);
        blob.open(QIODevice::ReadOnly);
        insert->SetBlob(2, &blob);
        EXPECT_EQ(insert->ExecuteUpdate(), 1);
    }
    insert.reset();

    auto result = Query(u"SELECT ID, NAME, PIC FROM PARTS ORDER BY ID"_s);
    TFastMemoryStream stream;
    stream.write(QByteArray(200000, 'x')); // a reused stream
    for (const TRow *row : { &rows[1], &rows[0], &rows[2] }) {
        ASSERT_FALSE(result->IsEof());
        EXPECT_EQ(result->GetInt(0), row->Id);
        EXPECT_EQ(result->GetString(1), row->Name);
        EXPECT_EQ(result->GetStringByName(u"NAME"_s), row->Name);
        result->GetBlob(u"PIC"_s, &stream);
        EXPECT_EQ(stream.Data(), row->Blob);
        result->Next();
    }
    EXPECT_TRUE(result->IsEof());
    result.reset();

    // The empty name is an empty string, not NULL.
    auto nulls = Query(u"SELECT COUNT(*) FROM PARTS WHERE NAME IS NULL"_s);
    EXPECT_EQ(nulls->GetInt(0), 0);
}

TEST_F(Jdbc, NullReadsAsEmptyAndZero)
{
    auto result
        = Query(u"SELECT CAST(NULL AS VARCHAR) S, CAST(NULL AS INT) I, CAST(NULL AS BLOB) B"_s);
    EXPECT_EQ(result->GetString(0), QString());
    EXPECT_EQ(result->GetInt(1), 0);
    TFastMemoryStream stream;
    stream.write("old");
    result->GetBlob(u"B"_s, &stream);
    EXPECT_EQ(stream.Size(), 0);

    result->Close();
    EXPECT_EQ(result->GetString(0), QString());
    EXPECT_EQ(result->GetInt(1), 0);
}

TEST_F(Jdbc, RecordCountKeepsTheCursorRow)
{
    MakeNumbers(5);
    auto result = Query(u"SELECT ID FROM T ORDER BY ID"_s);
    result->Next();
    result->Next();
    ASSERT_EQ(result->GetInt(0), 3);
    EXPECT_EQ(result->RecordCount(), 5);
    EXPECT_EQ(result->GetInt(0), 3);
    ASSERT_TRUE(result->Next());
    EXPECT_EQ(result->GetInt(0), 4);

    // Counted once, also after the cursor moved on.
    result->Next();
    EXPECT_FALSE(result->Next());
    EXPECT_EQ(result->RecordCount(), 5);

    // Counted at the end, the cursor stays behind the last row.
    auto atEnd = Query(u"SELECT ID FROM T ORDER BY ID"_s);
    while (atEnd->Next()) { }
    EXPECT_EQ(atEnd->RecordCount(), 5);
    EXPECT_TRUE(atEnd->IsEof());
    EXPECT_FALSE(atEnd->Next());
}

TEST_F(Jdbc, RecordCountOfFreshMetadataResultLeavesItBeforeTheFirstRow)
{
    MakeNumbers(1);
    Db().ExecuteSQL(u"CREATE TABLE U(X INT)"_s);
    // H2 2.x lists its INFORMATION_SCHEMA tables as well.
    QStringList names;
    for (auto all = Db().GetTables(); !all->IsEof(); all->Next())
        names << all->GetStringByName(u"TABLE_SCHEM"_s) + u"."_s
                + all->GetStringByName(u"TABLE_NAME"_s);
    ASSERT_TRUE(names.contains(u"PUBLIC.T"_s));
    ASSERT_TRUE(names.contains(u"PUBLIC.U"_s));

    auto tables = Db().GetTables();
    EXPECT_EQ(tables->RecordCount(), names.size());
    ASSERT_FALSE(tables->IsEof()); // the first step lands on the first row
    EXPECT_EQ(tables->GetStringByName(u"TABLE_SCHEM"_s) + u"."_s
            + tables->GetStringByName(u"TABLE_NAME"_s),
        names.first());
}

TEST_F(Jdbc, EmptyResultIsEofAtOnce)
{
    MakeNumbers(2);
    auto result = Query(u"SELECT ID FROM T WHERE ID > 99"_s);
    EXPECT_TRUE(result->IsEof());
    EXPECT_EQ(result->RecordCount(), 0);
    EXPECT_TRUE(result->IsEof());
    EXPECT_EQ(result->FieldCount(), 1);
}

TEST_F(Jdbc, SyntaxErrorBecomesJniExceptionWithH2Code)
{
    try {
        Db().ExecuteSQL(u"SELEC 1"_s);
        ADD_FAILURE() << "no error";
    } catch (const EQKJNIException &e) {
        EXPECT_EQ(e.ErrorCode, 42001);
        EXPECT_EQ(e.JavaClassName, u"java/sql/SQLException"_s);
        EXPECT_TRUE(e.WideMessage().startsWith(
            u"JNI-Exception: org.h2.jdbc.JdbcSQLSyntaxErrorException: "_s))
            << e.what();
    }
    // The statement of the failed execution was closed.
    EXPECT_EQ(OpenJdbcObjects().Statements, 0);

    try {
        Db().PrepareStatement(u"SELECT * FROM NO_SUCH_TABLE"_s);
        ADD_FAILURE() << "no error";
    } catch (const EQKJNIException &e) {
        EXPECT_EQ(e.ErrorCode, 42104); // table not found (H2 2.x)
    }
    EXPECT_EQ(OpenJdbcObjects().PreparedStatements, 0);

    // The connection goes on working.
    MakeNumbers(1);
    EXPECT_EQ(Query(u"SELECT COUNT(*) FROM T"_s)->GetInt(0), 1);
}

TEST_F(Jdbc, PositionsCountFromZero)
{
    auto statement = Db().PrepareStatement(u"SELECT ? + 1, ?"_s);
    statement->SetInt(0, 41);
    statement->SetString(1, u"zwei"_s);
    auto result = statement->ExecuteQuery();
    EXPECT_EQ(result->GetInt(0), 42);
    EXPECT_EQ(result->GetString(1), u"zwei"_s);
    EXPECT_THROW(result->GetString(2), EQKJNIException);
}

TEST_F(Jdbc, ColumnTypesNamesAndSizes)
{
    Db().ExecuteSQL(u"CREATE TABLE TYPES(C_VARCHAR VARCHAR(40), C_CHAR CHAR(3), C_SMALL SMALLINT, "
                    u"C_TINY TINYINT, C_INT INT, C_BIG BIGINT, C_DOUBLE DOUBLE PRECISION, "
                    u"C_REAL REAL, C_DECIMAL DECIMAL(10, 2), C_NUMERIC NUMERIC(10, 2), C_BOOL "
                    u"BOOLEAN, C_DATE DATE, C_TIME TIME, C_STAMP TIMESTAMP, "
                    u"C_BIN BINARY(4), C_VARBIN VARBINARY(10), C_BLOB BLOB, C_CLOB CLOB, "
                    u"C_ARRAY INT ARRAY)"_s);
    auto result = Query(u"SELECT * FROM TYPES"_s);
    EXPECT_EQ(result->FieldType(0), ftUnknown) << "no metadata yet";
    const QList<TFieldType> expected { ftWideString, ftWideString, ftSmallint, ftSmallint,
        ftInteger, ftInteger, ftFloat, ftFloat, ftCurrency, ftInteger, ftBoolean, ftDate, ftTime,
        ftTimeStamp, ftBytes, ftVarBytes, ftBlob, ftMemo, ftArray };
    ASSERT_EQ(result->FieldCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result->GetFieldType(i), expected[i]) << result->FieldName(i).toStdString();
        EXPECT_EQ(result->FieldType(i), expected[i]);
    }
    EXPECT_EQ(result->FieldName(0), u"C_VARCHAR"_s);
    EXPECT_EQ(result->FieldSize(0), 40);
    EXPECT_EQ(result->FieldSize(1), 3);
    EXPECT_THROW(result->GetFieldType(expected.size()), QKException);
}

TEST_F(Jdbc, HasFieldFindsFirstAndLastColumnExactly)
{
    auto result = Query(u"SELECT 1 AS FIRST_COL, 2 AS MIDDLE, 3 AS LAST_COL"_s);
    EXPECT_TRUE(result->HasField(u"FIRST_COL"_s));
    EXPECT_TRUE(result->HasField(u"LAST_COL"_s));
    EXPECT_FALSE(result->HasField(u"last_col"_s));
    EXPECT_FALSE(result->HasField(u"OTHER"_s));
}

TEST_F(Jdbc, DuplicateColumnNamesAreMadeUnique)
{
    MakeNumbers(1);
    auto result = Query(u"SELECT A.ID, B.ID, A.NAME, B.NAME, 5 AS \"id\" FROM T A, T B"_s);
    EXPECT_EQ(result->GetFieldNames(),
        (QStringList { u"ID"_s, u"ID_1"_s, u"NAME"_s, u"NAME_1"_s, u"ID_2"_s }));
    // Built once, owned by the result.
    EXPECT_EQ(&result->GetFieldNames(), &result->GetFieldNames());
}

TEST_F(Jdbc, NextResultOfAStatementKeepsItsColumnsUnlessTheirNumberChanged)
{
    Db().ExecuteSQL(u"CREATE TABLE C(ID INT, PIC BLOB)"_s);
    Db().ExecuteSQL(u"INSERT INTO C VALUES(1, X'01')"_s);
    auto statement = Db().PrepareStatement(u"SELECT * FROM C"_s);
    const QStringList before { u"ID"_s, u"PIC"_s };
    {
        auto first = statement->ExecuteQuery();
        EXPECT_EQ(first->GetFieldType(1), ftBlob);
        EXPECT_EQ(first->GetFieldNames(), before);
    }
    {
        auto second = statement->ExecuteQuery();
        EXPECT_EQ(second->GetFieldNames(), before);
        EXPECT_EQ(second->GetFieldType(0), ftInteger);
        EXPECT_EQ(second->GetFieldType(1), ftBlob);
    }
    // a column more: the names and types are read again
    Db().ExecuteSQL(u"ALTER TABLE C ADD COLUMN NAME VARCHAR(10)"_s);
    auto third = statement->ExecuteQuery();
    EXPECT_EQ(third->GetFieldNames(), (QStringList { u"ID"_s, u"PIC"_s, u"NAME"_s }));
    EXPECT_EQ(third->GetFieldType(2), ftWideString);
    third.reset();
    statement.reset();
}

TEST_F(Jdbc, ReconnectClosesTheOldConnectionFirst)
{
    // Without DB_CLOSE_DELAY the memory database ends with its last connection.
    Db().URL = u"jdbc:h2:mem:zubreconnect"_s;
    Db().SetActive(true);
    Db().ExecuteSQL(u"CREATE TABLE GONE(X INT)"_s);
    EXPECT_EQ(OpenJdbcObjects().Connections, 1);
    Db().SetActive(true);
    EXPECT_EQ(OpenJdbcObjects().Connections, 1);
    EXPECT_THROW(Db().ExecuteSQL(u"INSERT INTO GONE VALUES(1)"_s), EQKJNIException);

    Db().SetActive(false);
    EXPECT_FALSE(Db().Active());
    EXPECT_EQ(OpenJdbcObjects().Connections, 0);
    EXPECT_THROW(Db().ExecuteSQL(u"SELECT 1"_s), QKException);
}

TEST_F(Jdbc, FailedConnectLeavesItDisconnected)
{
    Db().URL = u"jdbc:nosuchdriver:x"_s;
    EXPECT_THROW(Db().SetActive(true), EQKJNIException);
    EXPECT_FALSE(Db().Active());
    EXPECT_EQ(OpenJdbcObjects().Connections, 0);
}

TEST_F(Jdbc, MetadataOfTablesIndexesAndVersion)
{
    MakeNumbers(1);
    Db().ExecuteSQL(u"CREATE INDEX IDX_T_NAME ON T(NAME)"_s);
    auto tables = Db().GetTables();
    EXPECT_TRUE(tables->HasField(u"TABLE_SCHEM"_s));
    QStringList publicTables;
    for (; !tables->IsEof(); tables->Next()) {
        EXPECT_EQ(tables->GetStringByName(u"TABLE_TYPE"_s), u"BASE TABLE"_s);
        if (tables->GetStringByName(u"TABLE_SCHEM"_s) == u"PUBLIC"_s)
            publicTables << tables->GetStringByName(u"TABLE_NAME"_s);
    }
    EXPECT_EQ(publicTables, QStringList { u"T"_s });
    tables.reset();

    auto indexes = Db().GetIndexInfo(u"T"_s);
    QStringList columns;
    while (!indexes->IsEof()) {
        columns << indexes->GetStringByName(u"INDEX_NAME"_s) + u":"_s
                + indexes->GetStringByName(u"COLUMN_NAME"_s);
        indexes->Next();
    }
    EXPECT_TRUE(columns.contains(u"IDX_T_NAME:NAME"_s)) << columns.join(u' ').toStdString();
    EXPECT_EQ(columns.size(), 2);
    indexes.reset();

    EXPECT_TRUE(Db().GetDatabaseProductVersion().startsWith(u"2.1.214"_s));
}

// Table R of count rows with a column of each kind the catalogue reads: texts
// with NULLs, empty ones and several scripts, numbers, dates, a flag, a
// blob and a long text.
void MakeRows(TJDBCConnection &db, int count)
{
    db.ExecuteSQL(u"CREATE TABLE R(ID INT PRIMARY KEY, NAME VARCHAR(40), AMOUNT DECIMAL(10, 2), "
                  u"THE_DAY DATE, STAMP TIMESTAMP, FLAG BOOLEAN, RATE DOUBLE PRECISION, PIC BLOB, "
                  u"NOTE CLOB)"_s);
    auto insert = db.PrepareStatement(u"INSERT INTO R SELECT X, "
        u"CASEWHEN(MOD(X, 7) = 0, NULL, CASEWHEN(MOD(X, 5) = 0, '', "
        u"CONCAT(?, X))), X * 1.25 - 3, DATEADD(DAY, X, DATE '2024-02-27'), "
        u"DATEADD(SECOND, X * 61, TIMESTAMP '2024-12-31 23:59:00'), MOD(X, 2) = 0, "
        u"CASEWHEN(MOD(X, 3) = 0, NULL, X / 8.0), X'0102', "
        u"CASEWHEN(MOD(X, 4) = 0, NULL, REPEAT('Zeile ', MOD(X, 11))) "
        u"FROM SYSTEM_RANGE(1, ?)"_s);
    insert->SetString(0, u"Schraube ä€😀 ねじ винт "_s);
    insert->SetInt(1, count);
    ASSERT_EQ(insert->ExecuteUpdate(), count);
}

// Each row's texts cell by cell, as GetString reads them.
QList<QStringList> ReadCellByCell(TJDBCResultSet &result, const std::vector<jboolean> &read)
{
    QList<QStringList> rows;
    for (; !result.IsEof(); result.Next()) {
        QStringList row;
        for (size_t c = 0; c < read.size(); ++c)
            row.append(read[c] ? result.GetString(int(c)) : QString());
        rows.append(row);
    }
    return rows;
}

QList<QStringList> ReadByRows(TJDBCResultSet &result, const std::vector<jboolean> &read)
{
    QList<QStringList> rows;
    for (; !result.IsEof(); result.Next()) {
        QStringList row;
        for (const QString &text : result.GetRowStrings(read))
            row.append(text);
        rows.append(row);
    }
    return rows;
}

// The texts and whether each is null, for comparing NULL with empty.
QStringList Marked(const QList<QStringList> &rows)
{
    QStringList marked;
    for (const QStringList &row : rows) {
        QStringList cells;
        for (const QString &cell : row)
            cells.append(cell.isNull() ? u"<null>"_s : u'[' + cell + u']');
        marked.append(cells.join(u'|'));
    }
    return marked;
}

const std::vector<jboolean> kAllButBlob { JNI_TRUE, JNI_TRUE, JNI_TRUE, JNI_TRUE, JNI_TRUE,
    JNI_TRUE, JNI_TRUE, JNI_FALSE, JNI_TRUE };

// Results of as many rows as none, one, one batch, one row more and many
// batches: read by rows, each text is the one the cell read gives.
class JdbcRowStrings : public Jdbc, public ::testing::WithParamInterface<int>
{
};

TEST_P(JdbcRowStrings, EqualTheCellReads)
{
    const int count = GetParam();
    MakeRows(Db(), count);
    const QString sql = u"SELECT * FROM R ORDER BY ID"_s;
    auto byCells = Query(sql);
    const QList<QStringList> expected = ReadCellByCell(*byCells, kAllButBlob);
    ASSERT_EQ(expected.size(), count);
    auto byRows = Query(sql);
    const QList<QStringList> read = ReadByRows(*byRows, kAllButBlob);
    EXPECT_EQ(Marked(read), Marked(expected));
    EXPECT_TRUE(byRows->IsEof());
    EXPECT_FALSE(byRows->Next());
    EXPECT_EQ(byRows->RecordCount(), count);
    if (count >= 35) {
        // the kinds of value seen as they are: NULL, empty, numbers, dates
        EXPECT_TRUE(read[34][1].isNull());
        EXPECT_TRUE(read[4][1].isEmpty() && !read[4][1].isNull());
        EXPECT_EQ(read[0][1], u"Schraube ä€😀 ねじ винт 1"_s);
        EXPECT_EQ(read[0][2], u"-1.75"_s);
        EXPECT_EQ(read[0][3], u"2024-02-28"_s);
        EXPECT_EQ(read[0][4], u"2025-01-01 00:00:01"_s);
        EXPECT_EQ(read[1][5], u"TRUE"_s);
        EXPECT_TRUE(read[2][6].isNull());
        EXPECT_TRUE(read[0][7].isNull()) << "the blob is not read";
        EXPECT_EQ(read[3][1], u"Schraube ä€😀 ねじ винт 4"_s);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, JdbcRowStrings, ::testing::Values(0, 1, 8, 9, 600),
    [](const ::testing::TestParamInfo<int> &info) {
        return "Rows" + std::to_string(info.param);
    });

// Texts that repeat from row to row and from column to column, beside texts
// of the same length that differ, empty texts and NULLs: each cell read by
// rows is the one the cell read gives, also across the batches' bounds.
TEST_F(Jdbc, RowStrings_RepeatedTextsStayEachCellsOwn)
{
    Db().ExecuteSQL(u"CREATE TABLE P(ID INT PRIMARY KEY, A VARCHAR(20), B VARCHAR(20), "
                    u"C VARCHAR(20), D VARCHAR(20))"_s);
    Db().ExecuteSQL(u"INSERT INTO P SELECT X, "
                    // the same for runs of rows, then one of equal length
                    u"CASEWHEN(MOD(X / 3, 2) = 0, 'AB', 'CD'), "
                    // the row's A, or its own text of A's length
                    u"CASEWHEN(MOD(X, 4) = 0, 'XY', CASEWHEN(MOD(X / 3, 2) = 0, 'AB', 'CD')), "
                    // empty and NULL by turns, now and then A's text
                    u"CASEWHEN(MOD(X, 3) = 0, NULL, CASEWHEN(MOD(X, 3) = 1, '', "
                    u"CASEWHEN(MOD(X / 3, 2) = 0, 'AB', 'CD'))), "
                    // the number as text: the last row's length, another text
                    u"CAST(MOD(X, 10) AS VARCHAR) FROM SYSTEM_RANGE(1, 60)"_s);
    const std::vector<jboolean> read(5, JNI_TRUE);
    const QString sql = u"SELECT ID, A, B, C, D FROM P ORDER BY ID"_s;
    auto byCells = Query(sql);
    const QList<QStringList> expected = ReadCellByCell(*byCells, read);
    ASSERT_EQ(expected.size(), 60);
    auto byRows = Query(sql);
    const QList<QStringList> rows = ReadByRows(*byRows, read);
    EXPECT_EQ(Marked(rows), Marked(expected));
    EXPECT_EQ(Marked({ rows[3], rows[4], rows[5] }),
        (QStringList { u"[4]|[CD]|[XY]|[]|[4]"_s, u"[5]|[CD]|[CD]|[CD]|[5]"_s,
            u"[6]|[AB]|[AB]|<null>|[6]"_s }));
}

TEST_F(Jdbc, RowStrings_AnotherReadOfARowReadAheadReadsThatRow)
{
    MakeRows(Db(), 100);
    const QString sql = u"SELECT ID, NAME, PIC FROM R ORDER BY ID"_s;
    const std::vector<jboolean> read { JNI_TRUE, JNI_TRUE, JNI_FALSE };
    auto result = Query(sql);
    // three rows of the first batch of eight, the fourth read by cell
    for (int row = 1; row <= 3; ++row, result->Next())
        ASSERT_EQ(result->GetRowStrings(read)[0], QString::number(row));
    EXPECT_EQ(result->GetInt(0), 4);
    EXPECT_EQ(result->GetString(1), u"Schraube ä€😀 ねじ винт 4"_s);
    TFastMemoryStream stream;
    result->GetBlob(u"PIC"_s, &stream);
    EXPECT_EQ(stream.Data(), QByteArray("\1\2", 2));
    // the rest row by row again, cell by cell now
    QList<int> ids;
    for (; !result->IsEof(); result->Next())
        ids.append(result->GetRowStrings(read)[0].toInt());
    EXPECT_EQ(ids.size(), 97);
    EXPECT_EQ(ids.first(), 4);
    EXPECT_EQ(ids.last(), 100);

    // counted in the middle of a batch: the cursor stays on its row
    auto counted = Query(sql);
    counted->GetRowStrings(read);
    counted->Next();
    EXPECT_EQ(counted->RecordCount(), 100);
    EXPECT_EQ(counted->GetRowStrings(read)[0], u"2"_s);
    counted->Next();
    EXPECT_EQ(counted->GetInt(0), 3);

    // counted on the last row of a batch that reached the end: the cursor
    // stays there and steps past it
    auto small = Query(u"SELECT ID, NAME, PIC FROM R WHERE ID <= 3 ORDER BY ID"_s);
    for (int row = 1; row < 3; ++row) {
        small->GetRowStrings(read);
        small->Next();
    }
    EXPECT_EQ(small->GetRowStrings(read)[0], u"3"_s);
    EXPECT_EQ(small->RecordCount(), 3);
    EXPECT_EQ(small->GetInt(0), 3);
    EXPECT_FALSE(small->Next());
    EXPECT_TRUE(small->IsEof());
}

TEST_F(Jdbc, BindAddressOfH2IsLoopback)
{
    QString previous;
    SetJavaSystemProperty(u"h2.bindAddress"_s, u"localhost"_s, previous);
    EXPECT_EQ(previous, u"localhost"_s);
}

} // namespace
