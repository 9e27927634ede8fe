// The ODBC session: environment and connection handles, prepared commands
// with bound values, results read column by column (long values in pieces),
// transactions, the driver manager's list of drivers and the
// connection-string rules.

#include "database/zub_odbc.h"

#include "database/database_logging.h"

#include "foundation/core/zub_exception.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <limits>

using namespace Qt::StringLiterals;

// Strings go to the driver by reinterpreting QString's UTF-16 buffer in place. With a 4-byte
// SQLWCHAR, Wide and FromWide would read garbage, so such a build stops here.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the wide ODBC calls must take UTF-16");

namespace
{

// The pointer refers to the string's own zero-terminated buffer, so the string must stay alive and
// unchanged during the call. The callers pass SQL_NTS and rely on that terminator.
const SQLWCHAR *Wide(const QString &text)
{
    return reinterpret_cast<const SQLWCHAR *>(text.utf16());
}

// The length counts UTF-16 units, not bytes. InfoText, which gets bytes from the driver manager,
// halves them first.
QString FromWide(const SQLWCHAR *text, qsizetype length)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(text), length);
}

// The diagnostic records of a handle, one line each.
QString Diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    QStringList lines;
    if (handle == SQL_NULL_HANDLE)
        return QString();
    // Diagnostic records count from 1, and SQLGetDiagRecW fails once the number is past the last
    // record. The upper bound ends the loop after 49 records even if a driver keeps answering.
    for (SQLSMALLINT record = 1; record < 50; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR message[2048] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRecW(type, handle, record, state, &native, message,
            SQLSMALLINT(std::size(message)), &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        // For a message that did not fit, the reported length is the full one, not the copied one.
        // A message of 3000 units leaves 2047 in the buffer plus the terminator, so the length is
        // cut to 2047 to stay inside the array.
        lines.append(FromWide(message, qMin<qsizetype>(length, qsizetype(std::size(message)) - 1)));
    }
    return lines.join(u'\n');
}

// Raises the handle's diagnostics when the call failed.
void Check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, const char *call)
{
    // SQL_NO_DATA is no failure: an UPDATE or DELETE that matches no row returns it, and so does a
    // fetch past the last row. Callers that care about it test rc themselves.
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA)
        return;
    QString text = Diagnostics(type, handle);
    // A handle may carry no diagnostic record, so the message then names the call and its return
    // code.
    if (text.isEmpty())
        text = u"ODBC: %1 failed (%2)"_s.arg(QLatin1StringView(call)).arg(rc);
    throw QKDBException(text);
}

SQLHENV NewEnvironment()
{
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        throw QKDBException(u"ODBC: the driver manager cannot allocate an environment"_s);
    // The ODBC version has to be declared before a connection handle can be allocated from this
    // environment.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return env;
}

// Keywords are written without quoting, so a ";", "=" or brace in one would change the structure
// of the connection string. A keyword of blanks only is refused too.
bool IsPlainKeyword(const QString &keyword)
{
    if (keyword.trimmed().isEmpty())
        return false;
    for (const QChar ch : keyword) {
        if (!(ch.isLetterOrNumber() || ch == u'_' || ch == u' '))
            return false;
    }
    return true;
}

} // namespace

// --- connection strings ---------------------------------------------------------

QString OdbcQuoteValue(const QString &value)
{
    // Inside braces only "}" needs care, because a single one would end the value: "a}b;c" becomes
    // "{a}}b;c}", which ParseOdbcConnectionString reads back as "a}b;c".
    QString quoted = value;
    quoted.replace(u'}', u"}}"_s);
    return u'{' + quoted + u'}';
}

QString BuildOdbcConnectionString(const TZubOdbcAttributes &attributes)
{
    QStringList parts;
    for (const auto &attribute : attributes) {
        if (attribute.second.isEmpty())
            continue;
        // The keyword is checked only after the empty-value test, so an attribute without a value
        // is skipped whatever its keyword looks like.
        if (!IsPlainKeyword(attribute.first))
            throw QKException(u"ODBC: invalid connection keyword "_s + attribute.first);
        parts.append(attribute.first + u'=' + OdbcQuoteValue(attribute.second));
    }
    return parts.join(u';');
}

// One pass over the text, one attribute per round, with i at the start of a keyword.
// "Server=db1;PWD={x;}}y}" gives Server with "db1" and PWD with "x;}y": the semicolon in braces
// does not split, and the doubled brace becomes one.
TZubOdbcAttributes ParseOdbcConnectionString(const QString &text)
{
    TZubOdbcAttributes attributes;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype equals = text.indexOf(u'=', i);
        // Text left over without a "=" ends the parsing, and the attributes read so far are
        // returned.
        if (equals < 0)
            break;
        const QString keyword = text.mid(i, equals - i).trimmed();
        qsizetype j = equals + 1;
        while (j < n && text.at(j) == u' ')
            ++j;
        QString value;
        if (j < n && text.at(j) == u'{') {
            ++j;
            while (j < n) {
                if (text.at(j) == u'}') {
                    // Two closing braces in a row stand for one character of the value; a single
                    // one ends it.
                    if (j + 1 < n && text.at(j + 1) == u'}') {
                        value += u'}';
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text.at(j);
                ++j;
            }
            // Whatever stands between the closing brace and the next semicolon is ignored.
            const qsizetype semicolon = text.indexOf(u';', j);
            i = semicolon < 0 ? n : semicolon + 1;
        } else {
            // A plain value runs up to the next semicolon, so a "=" inside it belongs to the
            // value: "DSN=a=b" gives "a=b".
            const qsizetype semicolon = text.indexOf(u';', j);
            const qsizetype end = semicolon < 0 ? n : semicolon;
            value = text.mid(j, end - j).trimmed();
            i = semicolon < 0 ? n : semicolon + 1;
        }
        if (!keyword.isEmpty())
            attributes.append({ keyword, value });
    }
    return attributes;
}

// --- installed drivers ------------------------------------------------------------

QStringList ListOdbcDrivers()
{
    QStringList names;
    SQLHENV env = SQL_NULL_HENV;
    // A missing or broken driver manager is no error for the caller: it is logged and the list
    // stays empty.
    try {
        env = NewEnvironment();
    } catch (const QKException &e) {
        qCDebug(lcDatabase) << "ODBC drivers:" << e.WideMessage();
        return names;
    }
    // The driver manager keeps the position of the listing in the environment: the first call
    // starts it, the later ones must ask for the next entry or they would get the first one again.
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLWCHAR description[512] = {};
        SQLWCHAR attributes[2048] = {};
        SQLSMALLINT descriptionLength = 0;
        SQLSMALLINT attributesLength = 0;
        const SQLRETURN rc = SQLDriversW(env, direction, description,
            SQLSMALLINT(std::size(description)), &descriptionLength, attributes,
            SQLSMALLINT(std::size(attributes)), &attributesLength);
        if (!SQL_SUCCEEDED(rc))
            break;
        // Same cut as for diagnostics: a name longer than the buffer reports its full length, so
        // at most 511 units are taken.
        names.append(FromWide(description,
            qMin<qsizetype>(descriptionLength, qsizetype(std::size(description)) - 1)));
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return names;
}

// The outer loop runs over the candidates, so their order is the order of preference, whatever
// order the driver manager lists its drivers in.
QString FindOdbcDriver(const QStringList &candidates)
{
    const QStringList installed = ListOdbcDrivers();
    for (const QString &candidate : candidates) {
        for (const QString &name : installed) {
            if (name.compare(candidate, Qt::CaseInsensitive) == 0)
                return name;
        }
    }
    return QString();
}

// --- session internals -------------------------------------------------------------

struct TZubOdbcSession::TPrivate {
    // The environment outlives single connections: Close leaves it in place, Open reuses it and
    // the session's destructor frees it.
    SQLHENV Env = SQL_NULL_HENV;
    SQLHDBC Dbc = SQL_NULL_HDBC;
    // Close sets this to false before it disconnects, so that statements still held by commands
    // and cursors stop using their handles.
    bool Connected = false;
    // Counts the connections: a statement of an earlier one is gone.
    quint64 Generation = 0;
    TZubOdbcSession *Owner = nullptr;
};

namespace
{

using TConnection = TZubOdbcSession::TPrivate;

// A statement handle of one connection; freed with its last user unless the
// connection that owned it is gone (disconnecting freed it then).
struct TStatement {
    // Shared with the session, so a command or cursor that outlives the session can still ask
    // whether its connection exists.
    std::shared_ptr<TConnection> Connection;
    SQLHSTMT Handle = SQL_NULL_HSTMT;
    quint64 Generation = 0;
    // Counts the runs: a cursor of an earlier run has lost its rows.
    quint64 Run = 0;

    // Connected alone is not enough. After a close and a new Open it is true again, while the old
    // statement handle died with the earlier connection; the generation tells the two apart.
    bool Valid() const
    {
        return Handle != SQL_NULL_HSTMT && Connection->Connected
            && Connection->Generation == Generation;
    }
    // Closes the open result but keeps the statement prepared, so the command can be executed
    // again.
    void CloseResult()
    {
        if (Valid())
            SQLFreeStmt(Handle, SQL_CLOSE);
    }
    ~TStatement()
    {
        // Disconnecting already freed the statements of that connection, so freeing such a handle
        // again would be a double free.
        if (Valid())
            SQLFreeHandle(SQL_HANDLE_STMT, Handle);
    }
};

std::shared_ptr<TStatement> NewStatement(const std::shared_ptr<TConnection> &connection)
{
    if (!connection->Connected)
        throw QKDBException(u"ODBC: not connected"_s);
    auto statement = std::make_shared<TStatement>();
    statement->Connection = connection;
    statement->Generation = connection->Generation;
    // If the allocation fails, the handle stays null and Valid is false, so the destructor of the
    // half-built statement frees nothing.
    Check(SQLAllocHandle(SQL_HANDLE_STMT, connection->Dbc, &statement->Handle), SQL_HANDLE_DBC,
        connection->Dbc, "SQLAllocHandle");
    return statement;
}

// The kind decides how TOdbcCursor reads a column: integers as 64-bit numbers, binaries as bytes,
// and everything else as text, including Float, Numeric, DateTime and Other. An unknown driver
// type therefore still arrives as readable text.
TZubSqlColumnKind ColumnKind(SQLSMALLINT dataType, SQLULEN size, SQLSMALLINT digits)
{
    switch (dataType) {
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT:
        return TZubSqlColumnKind::Integer;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return TZubSqlColumnKind::Float;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return TZubSqlColumnKind::Numeric;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
        // "varchar(max)" comes as a text without a size.
        return size == 0 ? TZubSqlColumnKind::LongText : TZubSqlColumnKind::Text;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
        return TZubSqlColumnKind::LongText;
    case SQL_BINARY:
    case SQL_VARBINARY:
        return size == 0 ? TZubSqlColumnKind::LongBinary : TZubSqlColumnKind::Binary;
    case SQL_LONGVARBINARY:
        return TZubSqlColumnKind::LongBinary;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATETIME:
        return TZubSqlColumnKind::DateTime;
    default:
        Q_UNUSED(digits);
        return TZubSqlColumnKind::Other;
    }
}

// Reads one long value in pieces; null for SQL null.
QVariant ReadPieces(SQLHSTMT handle, SQLUSMALLINT column, SQLSMALLINT cType, int terminator)
{
    QByteArray collected;
    // One buffer is reused for all pieces, and SQLGetData continues where the previous call for
    // the same column stopped. The terminator argument is the number of bytes the driver spends on
    // the closing zero of each piece: 2 for wide text, 1 for 8-bit text, 0 for binary.
    char buffer[32768];
    const SQLLEN room = SQLLEN(sizeof(buffer));
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(handle, column, cType, buffer, room, &indicator);
        // The value was already delivered completely, which is how a value ends when its last
        // piece came without a known length.
        if (rc == SQL_NO_DATA)
            break;
        Check(rc, SQL_HANDLE_STMT, handle, "SQLGetData");
        if (indicator == SQL_NULL_DATA)
            return QVariant();
        // The indicator gives the bytes that were left before this call. If they fit beside the
        // terminator, this is the last piece. A wide text of 40000 bytes first reports 40000 and
        // gives 32766, then reports 7234 and ends here.
        if (indicator != SQL_NO_TOTAL && indicator <= room - terminator) {
            collected.append(buffer, qsizetype(indicator));
            break;
        }
        // A full piece carries the terminator at its end, which must not get into the value.
        collected.append(buffer, qsizetype(room - terminator));
        if (rc == SQL_SUCCESS)
            break;
    }
    if (cType == SQL_C_WCHAR) {
        QString text = QString::fromUtf16(
            reinterpret_cast<const char16_t *>(collected.constData()), collected.size() / 2);
        // An empty text in the database must stay different from SQL null, so a null QString is
        // replaced by an empty one.
        if (text.isNull())
            text = QStringLiteral("");
        return text;
    }
    return collected;
}

class TOdbcCursor : public TZubSqlRowsCursor
{
public:
    TOdbcCursor(
        std::shared_ptr<TStatement> statement, std::vector<TZubSqlColumn> columns, bool textAs8Bit)
        : TZubSqlRowsCursor(std::move(columns), {})
        , m_statement(std::move(statement))
        , m_run(m_statement->Run)
        , m_textAs8Bit(textAs8Bit)
    {
        // The first row is read at once, so a cursor whose m_rows is empty after construction has
        // no rows at all.
        FetchOne();
    }
    ~TOdbcCursor() override { Finish(); }

    void Next() override
    {
        TZubSqlRowsCursor::Next();
        // Rows are fetched one at a time and only when the stored ones are used up. After FetchAll
        // the rows are already in memory and nothing more is asked of the driver.
        if (m_rows.empty())
            FetchOne();
    }
    // The count is only known once the result has been read to its end, so this loads all
    // remaining rows into memory.
    int RecordCount() override
    {
        FetchAll();
        return TZubSqlRowsCursor::RecordCount();
    }
    void FetchAll()
    {
        while (!m_done)
            FetchOne();
    }

private:
    void Finish()
    {
        // A cursor may close only the result of its own run. If the command was executed again,
        // the handle already serves the newer result, and closing it here would take that one
        // away.
        if (!m_done && m_statement->Run == m_run)
            m_statement->CloseResult();
        m_done = true;
    }

    void FetchOne()
    {
        if (m_done)
            return;
        // After a new run or a disconnect the remaining rows are lost. The cursor then simply
        // ends, without an error and without touching the handle.
        if (m_statement->Run != m_run || !m_statement->Valid()) {
            m_done = true;
            return;
        }
        const SQLHSTMT handle = m_statement->Handle;
        const SQLRETURN rc = SQLFetch(handle);
        if (rc == SQL_NO_DATA) {
            Finish();
            return;
        }
        Check(rc, SQL_HANDLE_STMT, handle, "SQLFetch");
        TRow row;
        row.reserve(m_columns.size());
        for (size_t i = 0; i < m_columns.size(); ++i) {
            // ODBC numbers columns from 1. They are read from left to right because many drivers
            // allow SQLGetData only in ascending order.
            const auto column = SQLUSMALLINT(i + 1);
            switch (m_columns[i].Kind) {
            case TZubSqlColumnKind::Integer: {
                SQLBIGINT value = 0;
                SQLLEN indicator = 0;
                Check(SQLGetData(handle, column, SQL_C_SBIGINT, &value, 0, &indicator),
                    SQL_HANDLE_STMT, handle, "SQLGetData");
                row.push_back(indicator == SQL_NULL_DATA ? QVariant() : QVariant(qint64(value)));
                break;
            }
            case TZubSqlColumnKind::Binary:
            case TZubSqlColumnKind::LongBinary:
                row.push_back(ReadPieces(handle, column, SQL_C_BINARY, 0));
                break;
            case TZubSqlColumnKind::Text:
            case TZubSqlColumnKind::LongText:
                row.push_back(m_textAs8Bit ? ReadPieces(handle, column, SQL_C_CHAR, 1)
                                           : ReadPieces(handle, column, SQL_C_WCHAR, 2));
                break;
            default:
                // Numerics, floats and dates are fetched as the driver's text, so a decimal keeps
                // all its digits instead of being rounded to a double.
                row.push_back(ReadPieces(handle, column, SQL_C_WCHAR, 2));
                break;
            }
        }
        // The row is stored only when all its columns were read; an error in the middle leaves no
        // partial row behind.
        m_rows.push_back(std::move(row));
    }

    std::shared_ptr<TStatement> m_statement;
    quint64 m_run;
    bool m_textAs8Bit;
    bool m_done = false;
};

// The memory of one bound value, alive until the run ends.
struct TBound {
    // The driver gets pointers to these members and reads them during SQLExecute, so the object
    // must not move or die between binding and execution.
    QByteArray Data;
    SQLINTEGER Integer = 0;
    SQLLEN Indicator = 0;
};

void BindParam(SQLHSTMT handle, SQLUSMALLINT position, const TZubSqlParam &param, TBound &bound)
{
    // The defaults fit wide text; the other kinds replace what differs. The C type describes the
    // memory handed over, the SQL type what the server sees, and the driver converts between them.
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLSMALLINT sqlType = SQL_WVARCHAR;
    SQLULEN columnSize = 1;
    SQLPOINTER data = nullptr;
    SQLLEN bufferLength = 0;
    const bool isNull = param.Value.isNull();
    switch (param.Kind) {
    case TZubSqlParam::WideText:
    case TZubSqlParam::Text: {
        const QString text = param.Value.toString();
        bound.Data = QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        const qint64 length = text.size();
        // The larger of declared size and actual length, and at least 1: size 50 with "abc" gives
        // 50, size 2 with "abc" gives 3, and an empty text without a size gives 1.
        columnSize = SQLULEN(qMax<qint64>(qMax<qint64>(param.Size, length), 1));
        // The column size chooses between the normal and the long type: 4000 characters still go
        // as SQL_WVARCHAR, 4001 as SQL_WLONGVARCHAR.
        if (param.Kind == TZubSqlParam::WideText)
            sqlType = columnSize > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
        else
            sqlType = columnSize > 8000 ? SQL_LONGVARCHAR : SQL_VARCHAR;
        break;
    }
    case TZubSqlParam::Text8Bit: {
        // The bytes go out unchanged; the caller must already have them in the client character
        // set.
        bound.Data = param.Value.toByteArray();
        cType = SQL_C_CHAR;
        columnSize = SQLULEN(qMax<qint64>(qMax<qint64>(param.Size, bound.Data.size()), 1));
        sqlType = columnSize > 8000 ? SQL_LONGVARCHAR : SQL_VARCHAR;
        break;
    }
    case TZubSqlParam::Integer: {
        cType = SQL_C_LONG;
        sqlType = SQL_INTEGER;
        columnSize = 10;
        if (!isNull) {
            bool ok = false;
            // Text is accepted with blanks around it, so " 42 " becomes 42. Anything that is no
            // number or does not fit into 32 bits, such as 2147483648, raises here instead of
            // being cut off silently.
            const qlonglong number = param.Value.typeId() == QMetaType::QString
                ? param.Value.toString().trimmed().toLongLong(&ok)
                : param.Value.toLongLong(&ok);
            if (!ok || number < std::numeric_limits<SQLINTEGER>::min()
                || number > std::numeric_limits<SQLINTEGER>::max()) {
                throw QKException(u"\"%1\" ist keine gültige Ganzzahl für den Parameter %2"_s.arg(
                    param.Value.toString(), param.Name));
            }
            bound.Integer = SQLINTEGER(number);
        }
        data = &bound.Integer;
        break;
    }
    case TZubSqlParam::Binary: {
        bound.Data = param.Value.toByteArray();
        cType = SQL_C_BINARY;
        columnSize = SQLULEN(qMax<qint64>(qMax<qint64>(param.Size, bound.Data.size()), 1));
        sqlType = columnSize > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY;
        break;
    }
    }
    if (param.Kind != TZubSqlParam::Integer) {
        // data() of an empty array still points to a buffer.
        data = bound.Data.data();
        bufferLength = SQLLEN(bound.Data.size());
    }
    // The indicator carries either the null mark or the length in bytes. For wide text that is
    // twice the number of UTF-16 units: "abc" gives 6.
    bound.Indicator = isNull
        ? SQL_NULL_DATA
        : (param.Kind == TZubSqlParam::Integer ? 0 : SQLLEN(bound.Data.size()));
    Check(SQLBindParameter(handle, position, SQL_PARAM_INPUT, cType, sqlType, columnSize, 0, data,
              bufferLength, &bound.Indicator),
        SQL_HANDLE_STMT, handle, "SQLBindParameter");
}

// Runs the statements of a batch that follow the first one; their errors
// raise.
void DrainResults(SQLHSTMT handle)
{
    // In a batch, later statements may report their errors only when their result is asked for.
    // Without this loop an error in the second statement would go unnoticed.
    for (;;) {
        const SQLRETURN rc = SQLMoreResults(handle);
        if (rc == SQL_NO_DATA)
            break;
        Check(rc, SQL_HANDLE_STMT, handle, "SQLMoreResults");
    }
}

class TOdbcCommand : public IZubSqlCommand
{
public:
    TOdbcCommand(TZubOdbcSession &session, const std::shared_ptr<TConnection> &connection,
        const QString &sql)
        : m_session(session)
        , m_sql(sql)
        , m_statement(NewStatement(connection))
    {
        // The driver knows only "?" markers. m_markers keeps the names in the order of those
        // positions, and Execute uses it to put the values in place; SqlText still returns the
        // text as given.
        m_driverSql = session.NamedMarkers() ? RewriteNamedMarkers(sql, &m_markers) : sql;
        Check(SQLPrepareW(m_statement->Handle, const_cast<SQLWCHAR *>(Wide(m_driverSql)), SQL_NTS),
            SQL_HANDLE_STMT, m_statement->Handle, "SQLPrepare");
    }

    const QString &SqlText() const override { return m_sql; }
    QStringList MarkerNames() const override { return m_markers; }
    qint64 RowsAffected() const override { return m_rowsAffected; }

    std::unique_ptr<IZubSqlCursor> Execute(const TZubSqlParams &params, bool buffered) override
    {
        // This test has to come before m_session is used. Destroying the session closes its
        // connection, so a command that outlived it raises here and never reaches the dangling
        // reference.
        if (!m_statement->Valid())
            throw QKDBException(u"ODBC: the command's connection is closed"_s);
        const SQLHSTMT handle = m_statement->Handle;
        // The run is counted up before the result is closed. Cursors of the previous run then see
        // that their rows are gone and leave the handle alone.
        ++m_statement->Run;
        SQLFreeStmt(handle, SQL_CLOSE);
        // The earlier bindings point into the TBound memory of the previous call, which no longer
        // exists.
        SQLFreeStmt(handle, SQL_RESET_PARAMS);
        m_rowsAffected = -1;

        std::vector<const TZubSqlParam *> order;
        // The session's marker setting must be the same as when the command was prepared, because
        // m_markers was filled, or left empty, at that time.
        if (m_session.NamedMarkers()) {
            // Values are matched by name without case, and the first match wins. Markers "b, a"
            // with parameters a, b bind b at position 1 and a at position 2. A parameter no marker
            // names is ignored; a marker without a parameter raises.
            for (const QString &marker : std::as_const(m_markers)) {
                const TZubSqlParam *found = nullptr;
                for (const TZubSqlParam &param : params) {
                    if (param.Name.compare(marker, Qt::CaseInsensitive) == 0) {
                        found = &param;
                        break;
                    }
                }
                if (!found)
                    throw QKDBException(u"ODBC: no value for the marker :"_s + marker);
                order.push_back(found);
            }
        } else {
            for (const TZubSqlParam &param : params)
                order.push_back(&param);
        }
        // Sized once before binding: growing the vector later would move the elements and break
        // the addresses already given to the driver.
        std::vector<TBound> bound(order.size());
        for (size_t i = 0; i < order.size(); ++i)
            BindParam(handle, SQLUSMALLINT(i + 1), *order[i], bound[i]);
        // ODBC takes 0 as no time limit, and negative settings are treated the same way.
        SQLSetStmtAttr(handle, SQL_ATTR_QUERY_TIMEOUT,
            reinterpret_cast<SQLPOINTER>(SQLULEN(qMax(0, m_session.QueryTimeout()))), 0);

        Check(SQLExecute(handle), SQL_HANDLE_STMT, handle, "SQLExecute");
        SQLSMALLINT columnCount = 0;
        Check(SQLNumResultCols(handle, &columnCount), SQL_HANDLE_STMT, handle, "SQLNumResultCols");
        // No result columns means the statement returned no rows to read. The caller gets a null
        // cursor and finds the count in RowsAffected.
        if (columnCount == 0) {
            SQLLEN rows = -1;
            // The count must be taken before DrainResults, since SQLMoreResults moves on to the
            // next statement. RowsAffected therefore speaks of the first statement of a batch.
            if (SQL_SUCCEEDED(SQLRowCount(handle, &rows)))
                m_rowsAffected = rows;
            try {
                DrainResults(handle);
            } catch (...) {
                SQLFreeStmt(handle, SQL_CLOSE);
                // The first statement has already run, so its changes may be waiting for a commit
                // even though a later one failed.
                m_session.NoteStatementRun(false);
                throw;
            }
            SQLFreeStmt(handle, SQL_CLOSE);
            m_session.NoteStatementRun(false);
            return nullptr;
        }
        m_session.NoteStatementRun(true);
        std::vector<TZubSqlColumn> columns;
        for (SQLSMALLINT i = 1; i <= columnCount; ++i) {
            SQLWCHAR name[512] = {};
            SQLSMALLINT nameLength = 0;
            SQLSMALLINT dataType = 0;
            SQLULEN size = 0;
            SQLSMALLINT digits = 0;
            SQLSMALLINT nullable = 0;
            Check(SQLDescribeColW(handle, SQLUSMALLINT(i), name, SQLSMALLINT(std::size(name)),
                      &nameLength, &dataType, &size, &digits, &nullable),
                SQL_HANDLE_STMT, handle, "SQLDescribeCol");
            TZubSqlColumn column;
            column.Name
                = FromWide(name, qMin<qsizetype>(nameLength, qsizetype(std::size(name)) - 1));
            column.Kind = ColumnKind(dataType, size, digits);
            column.Size = qint64(size);
            column.Scale = digits;
            columns.push_back(column);
        }
        // The cursor shares the statement handle. Without buffering its unread rows last only
        // until this command is executed again or the connection closes.
        auto cursor = std::make_unique<TOdbcCursor>(
            m_statement, std::move(columns), m_session.TextAs8Bit());
        if (buffered) {
            cursor->FetchAll();
            // The other results of the batch are not read.
            ++m_statement->Run;
            SQLFreeStmt(handle, SQL_CLOSE);
        }
        return cursor;
    }

private:
    TZubOdbcSession &m_session;
    QString m_sql;
    QString m_driverSql;
    QStringList m_markers;
    std::shared_ptr<TStatement> m_statement;
    qint64 m_rowsAffected = -1;
};

} // namespace

// --- session -------------------------------------------------------------------------

TZubOdbcSession::TZubOdbcSession()
    : d(std::make_shared<TPrivate>())
{
    d->Owner = this;
}

TZubOdbcSession::~TZubOdbcSession()
{
    // Connection before environment: ODBC refuses to free an environment that still has connection
    // handles.
    Close();
    d->Owner = nullptr;
    if (d->Env != SQL_NULL_HENV) {
        SQLFreeHandle(SQL_HANDLE_ENV, d->Env);
        d->Env = SQL_NULL_HENV;
    }
}

void TZubOdbcSession::Open(const QString &connectionString, int loginTimeoutSeconds)
{
    // Opening an open session first ends the old connection, including a rollback of its
    // uncommitted work when autocommit is off.
    Close();
    if (d->Env == SQL_NULL_HENV)
        d->Env = NewEnvironment();
    SQLHDBC dbc = SQL_NULL_HDBC;
    Check(SQLAllocHandle(SQL_HANDLE_DBC, d->Env, &dbc), SQL_HANDLE_ENV, d->Env, "SQLAllocHandle");
    // The login timeout only has an effect if it is set before connecting; 0 means no limit of its
    // own.
    SQLSetConnectAttrW(dbc, SQL_ATTR_LOGIN_TIMEOUT,
        reinterpret_cast<SQLPOINTER>(SQLULEN(qMax(0, loginTimeoutSeconds))), 0);
    SQLWCHAR out[1024] = {};
    SQLSMALLINT outLength = 0;
    // SQL_DRIVER_NOPROMPT keeps the driver from showing a dialog, so an incomplete connection
    // string fails instead of waiting for input.
    const SQLRETURN rc
        = SQLDriverConnectW(dbc, nullptr, const_cast<SQLWCHAR *>(Wide(connectionString)), SQL_NTS,
            out, SQLSMALLINT(std::size(out)), &outLength, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        // The diagnostics belong to the handle and must be read before it is freed.
        QString text = Diagnostics(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        if (text.isEmpty())
            text = u"ODBC: the connection failed"_s;
        throw QKDBException(text);
    }
    // The handle is stored only after a successful connect, so Close never has to deal with one
    // that is half open.
    d->Dbc = dbc;
    d->Connected = true;
    ++d->Generation;
    m_pendingChanges = false;
    // A new ODBC connection starts with autocommit on, so only the other setting has to be passed
    // on. This also applies a SetAutoCommit made while the session was closed.
    if (!m_autoCommit) {
        SQLSetConnectAttrW(d->Dbc, SQL_ATTR_AUTOCOMMIT,
            reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_AUTOCOMMIT_OFF)), 0);
    }
}

void TZubOdbcSession::Close()
{
    if (!d->Connected)
        return;
    // The state changes before the handles go. From here on Valid is false for every statement of
    // this connection, and none of them frees a handle that SQLDisconnect frees.
    d->Connected = false;
    ++d->Generation;
    m_pendingChanges = false;
    // An open transaction ends without its changes.
    if (!m_autoCommit)
        SQLEndTran(SQL_HANDLE_DBC, d->Dbc, SQL_ROLLBACK);
    SQLDisconnect(d->Dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, d->Dbc);
    d->Dbc = SQL_NULL_HDBC;
}

bool TZubOdbcSession::IsOpen() const
{
    return d->Connected;
}

std::unique_ptr<IZubSqlCommand> TZubOdbcSession::Prepare(const QString &sql)
{
    // The command gets its own share of the connection state and can thus detect later that the
    // connection was closed.
    return std::make_unique<TOdbcCommand>(*this, d, sql);
}

void TZubOdbcSession::ExecuteDirect(const QString &sql)
{
    const std::shared_ptr<TStatement> statement = NewStatement(d);
    const SQLHSTMT handle = statement->Handle;
    SQLSetStmtAttr(handle, SQL_ATTR_QUERY_TIMEOUT,
        reinterpret_cast<SQLPOINTER>(SQLULEN(qMax(0, m_queryTimeout))), 0);
    const SQLRETURN rc = SQLExecDirectW(handle, const_cast<SQLWCHAR *>(Wide(sql)), SQL_NTS);
    // Noted before the result is checked, since a failed batch may already have changed something.
    // Whether the text returned rows is not examined, so with autocommit off even a plain query
    // counts as a pending change here.
    NoteStatementRun(false);
    Check(rc, SQL_HANDLE_STMT, handle, "SQLExecDirect");
    if (rc != SQL_NO_DATA)
        DrainResults(handle);
}

void TZubOdbcSession::SetAutoCommit(bool on)
{
    // The driver is asked first. If it refuses, Check raises and m_autoCommit keeps the value that
    // matches the connection. Without a connection the setting is just remembered for Open.
    if (d->Connected && on != m_autoCommit) {
        Check(
            SQLSetConnectAttrW(d->Dbc, SQL_ATTR_AUTOCOMMIT,
                reinterpret_cast<SQLPOINTER>(SQLULEN(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
                0),
            SQL_HANDLE_DBC, d->Dbc, "SQLSetConnectAttr");
    }
    m_autoCommit = on;
    // Switching autocommit on makes ODBC commit the open transaction, so nothing is pending any
    // more.
    if (on)
        m_pendingChanges = false;
}

void TZubOdbcSession::Commit()
{
    if (!d->Connected)
        throw QKDBException(u"ODBC: not connected"_s);
    Check(SQLEndTran(SQL_HANDLE_DBC, d->Dbc, SQL_COMMIT), SQL_HANDLE_DBC, d->Dbc, "SQLEndTran");
    // Reached only after a successful commit; if Check raises, the changes still count as pending.
    m_pendingChanges = false;
}

void TZubOdbcSession::Rollback()
{
    if (!d->Connected)
        throw QKDBException(u"ODBC: not connected"_s);
    Check(SQLEndTran(SQL_HANDLE_DBC, d->Dbc, SQL_ROLLBACK), SQL_HANDLE_DBC, d->Dbc, "SQLEndTran");
    m_pendingChanges = false;
}

void TZubOdbcSession::NoteStatementRun(bool hadResult)
{
    // With autocommit on, each statement is committed by itself, so nothing can be pending. A
    // statement that returned rows is not taken for a change.
    if (!m_autoCommit && !hadResult)
        m_pendingChanges = true;
}

namespace
{
QString InfoText(SQLHDBC dbc, SQLUSMALLINT what)
{
    SQLWCHAR text[512] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(dbc, what, text, SQLSMALLINT(sizeof(text)), &length)))
        return QString();
    // Unlike SQLDescribeColW, SQLGetInfoW measures buffer and result in bytes: a reported length
    // of 20 means 10 UTF-16 units.
    return FromWide(text, qMin<qsizetype>(length / 2, qsizetype(std::size(text)) - 1));
}
} // namespace

QString TZubOdbcSession::ServerVersionText() const
{
    return d->Connected ? InfoText(d->Dbc, SQL_DBMS_VER) : QString();
}

QString TZubOdbcSession::ClientVersionText() const
{
    return d->Connected ? InfoText(d->Dbc, SQL_DRIVER_VER) : QString();
}
