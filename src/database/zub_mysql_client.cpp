/*
 * Runs SQL with named parameters through the MariaDB client library, which knows only positional
 * ones. A statement's text is first rewritten with "?" markers, then prepared on an open
 * connection, and a table from marker position to name links the two forms. Values are stored
 * under their names and bound anew at each execution, so they persist from one run to the next
 * until they are changed or cleared. Result rows are copied out as bytes before execution returns.
 * Library errors become exceptions, and their text is copied before the handle that holds it is
 * freed.
 */
#include "database/zub_mysql_client.h"

#include "database/zub_dbs_mysql_logging.h"

#include <errmsg.h>
#include <mysql.h>

#include <algorithm>

using namespace Qt::StringLiterals;

// --- named markers ---------------------------------------------------------------

namespace
{

// Only ASCII letters count, so an accented letter or umlaut after the colon does not start a
// marker, and one inside a name ends it.
bool IsNameStart(QChar ch)
{
    const char16_t c = ch.unicode();
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool IsNamePart(QChar ch)
{
    const char16_t c = ch.unicode();
    return IsNameStart(ch) || (c >= u'0' && c <= u'9') || c == u'$' || c == u'#';
}

} // namespace

// One pass from left to right in which each branch consumes a whole token, so a colon inside a
// literal, quoted name or comment never reaches the marker branch. "a = :x AND b = ':y'" becomes
// "a = ? AND b = ':y'" with the single marker "x".
TMySQLPositionalSql ToPositionalParameters(const QString &sql)
{
    TMySQLPositionalSql result;
    result.Text.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Copies up to and including the closing quote; a backslash escapes the
    // next character inside string literals, as in MySQL's default mode.
    const auto copyQuoted = [&](QChar quote, bool backslash) {
        result.Text += sql.at(i++);
        while (i < n) {
            const QChar ch = sql.at(i);
            result.Text += ch;
            ++i;
            // The escaped character is copied unseen, so the quote in 'a\'b' does not end the
            // literal. Names in backticks have no such escape, and there a backslash is an
            // ordinary character.
            if (backslash && ch == u'\\' && i < n) {
                result.Text += sql.at(i++);
            } else if (ch == quote) {
                // In 'it''s' the first inner quote is followed by another, so both are copied and
                // the literal goes on. An unclosed literal runs to the end of the text.
                if (i < n && sql.at(i) == quote) {
                    result.Text += sql.at(i++); // a doubled quote
                } else {
                    return;
                }
            }
        }
    };
    while (i < n) {
        const QChar ch = sql.at(i);
        if (ch == u'\'' || ch == u'"') {
            copyQuoted(ch, true);
        } else if (ch == u'`') {
            // MySQL takes "--" as a comment only when white space follows, so "5--3" remains
            // arithmetic and is copied character by character.
            copyQuoted(ch, false);
        } else if (ch == u'#'
            || (ch == u'-' && i + 2 < n && sql.at(i + 1) == u'-' && sql.at(i + 2).isSpace())) {
            const qsizetype end = sql.indexOf(u'\n', i);
            // The line break stays outside the comment and is copied by the next turn of the loop;
            // without it the following line would join the comment.
            const qsizetype stop = end < 0 ? n : end;
            result.Text += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (ch == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const qsizetype end = sql.indexOf(u"*/"_s, i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            result.Text += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (ch == u':' && i + 1 < n && sql.at(i + 1) == u':') {
            result.Text += u"::"_s;
            // The colon must not follow a name character: "a:b" stays as it is, while "a=:b"
            // yields the marker "b". The "::" branch has to come before this one, or the second
            // colon of "::b" would start a marker.
            i += 2;
        } else if (ch == u':' && i + 1 < n && IsNameStart(sql.at(i + 1))
            && (i == 0 || !IsNamePart(sql.at(i - 1)))) {
            qsizetype end = i + 1;
            while (end < n && IsNamePart(sql.at(end)))
                ++end;
            result.Markers.append(sql.mid(i + 1, end - i - 1));
            result.Text += u'?';
            i = end;
        } else {
            result.Text += ch;
            ++i;
        }
    }
    return result;
}

// --- columns and rows ------------------------------------------------------------

bool TMySQLColumn::IsString() const
{
    return Type == MYSQL_TYPE_VARCHAR || Type == MYSQL_TYPE_VAR_STRING || Type == MYSQL_TYPE_STRING;
}

bool TMySQLColumn::IsLob() const
{
    return Type == MYSQL_TYPE_TINY_BLOB || Type == MYSQL_TYPE_MEDIUM_BLOB
        || Type == MYSQL_TYPE_LONG_BLOB || Type == MYSQL_TYPE_BLOB;
}

// MYSQL_TYPE_LONG is the 32-bit INT; the 64-bit type is left out. Unsigned columns pass as well,
// so a value can reach 4294967295, beyond a signed int; the sign is told by Flags.
bool TMySQLColumn::IsInteger() const
{
    return Type == MYSQL_TYPE_TINY || Type == MYSQL_TYPE_SHORT || Type == MYSQL_TYPE_INT24
        || Type == MYSQL_TYPE_LONG;
}

int TMySQLRows::ColumnIndex(const QString &name) const
{
    for (size_t i = 0; i < Columns.size(); ++i) {
        // The first match wins when a join returns two columns of the same name.
        if (Columns[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QString MySQLVersionNumber(const QString &serverVersion)
{
    qsizetype end = 0;
    while (end < serverVersion.size()
        && (serverVersion.at(end).isDigit() || serverVersion.at(end) == u'.'))
        ++end;
    QString number = serverVersion.left(end);
    // Dots left at the end are dropped, so "5.0.-log" gives "5.0". A text that starts with neither
    // a digit nor a dot gives an empty number.
    while (number.endsWith(u'.'))
        number.chop(1);
    return number;
}

// --- connection -----------------------------------------------------------------

TMySQLConnection::TMySQLConnection() = default;

TMySQLConnection::~TMySQLConnection()
{
    Close();
}

void TMySQLConnection::Raise() const
{
    throw EMySQLError(QString::fromUtf8(mysql_error(m_handle)), mysql_errno(m_handle));
}

void TMySQLConnection::Open(const TParams &params)
{
    // An open connection is given up first, even if the new login then fails.
    Close();
    MYSQL *handle = mysql_init(nullptr);
    if (handle == nullptr)
        throw EMySQLError(u"MySQL: out of memory"_s, CR_OUT_OF_MEMORY);
    // No file of the client machine may be read by a server's request, and
    // a lost connection is reported rather than silently reopened (it would
    // lose the session's transaction and settings).
    const unsigned int noLocalFiles = 0;
    const my_bool noReconnect = 0;
    // The options act on the login that follows, so they have to be set between mysql_init and
    // mysql_real_connect.
    mysql_optionsv(handle, MYSQL_OPT_LOCAL_INFILE, &noLocalFiles);
    mysql_optionsv(handle, MYSQL_OPT_RECONNECT, &noReconnect);
    mysql_optionsv(handle, MYSQL_SET_CHARSET_NAME, params.CharacterSet.constData());
    const QByteArray host = params.Host.toUtf8();
    const QByteArray user = params.User.toUtf8();
    const QByteArray password = params.Password.toUtf8();
    const QByteArray database = params.Database.toUtf8();
    // An empty host is passed as null, which the library takes as the local machine, and an empty
    // database as null, which selects none. A negative port becomes 0, the library's default port.
    if (mysql_real_connect(handle, host.isEmpty() ? nullptr : host.constData(), user.constData(),
            password.constData(), database.isEmpty() ? nullptr : database.constData(),
            unsigned(std::max(0, params.Port)), nullptr, 0)
        == nullptr) {
        // The message lives inside the handle, so it is copied before mysql_close frees it.
        // m_handle is set only after a successful login, which keeps IsOpen false on this path.
        const EMySQLError error(QString::fromUtf8(mysql_error(handle)), mysql_errno(handle));
        mysql_close(handle);
        throw error;
    }
    m_handle = handle;
}

void TMySQLConnection::Close()
{
    if (m_handle == nullptr)
        return;
    mysql_close(m_handle);
    m_handle = nullptr;
}

void TMySQLConnection::Execute(const QString &sql)
{
    if (m_handle == nullptr)
        throw EMySQLError(u"MySQL: not connected"_s, CR_SERVER_GONE_ERROR);
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(m_handle, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        Raise();
    // A statement that returns rows anyway: they are read and dropped.
    if (MYSQL_RES *result = mysql_store_result(m_handle))
        mysql_free_result(result);
}

std::unique_ptr<TMySQLStatement> TMySQLConnection::Prepare(const QString &sql)
{
    return std::make_unique<TMySQLStatement>(*this, sql);
}

void TMySQLConnection::Commit()
{
    if (m_handle == nullptr || mysql_commit(m_handle) != 0)
        Raise();
}

void TMySQLConnection::Rollback()
{
    if (m_handle == nullptr || mysql_rollback(m_handle) != 0)
        Raise();
}

int TMySQLConnection::SessionCharacterWidth() const
{
    if (m_handle == nullptr)
        return 1;
    MY_CHARSET_INFO info {};
    mysql_get_character_set_info(m_handle, &info);
    // The result is at least 1, so a byte width can be divided by it; utf8mb4 gives 4.
    return info.mbmaxlen > 0 ? int(info.mbmaxlen) : 1;
}

// --- statements -------------------------------------------------------------------

TMySQLStatement::TMySQLStatement(TMySQLConnection &connection, const QString &sql)
    : m_sql(sql)
{
    if (!connection.IsOpen())
        throw EMySQLError(u"MySQL: not connected"_s, CR_SERVER_GONE_ERROR);
    const TMySQLPositionalSql positional = ToPositionalParameters(sql);
    for (const QString &marker : positional.Markers) {
        // A repeated name shares one value: "a = :x OR b = :y OR c = :x" gives the names x, y and
        // the marker table 0, 1, 0, with two values for three markers.
        qsizetype index = m_names.indexOf(marker);
        if (index < 0) {
            m_names.append(marker);
            index = m_names.size() - 1;
        }
        m_markerNames.push_back(int(index));
    }
    m_values.resize(size_t(m_names.size()));
    m_handle = mysql_stmt_init(connection.Handle());
    if (m_handle == nullptr)
        throw EMySQLError(u"MySQL: out of memory"_s, CR_OUT_OF_MEMORY);
    const QByteArray text = positional.Text.toUtf8();
    if (mysql_stmt_prepare(m_handle, text.constData(), static_cast<unsigned long>(text.size()))
        != 0) {
        const EMySQLError error(
            QString::fromUtf8(mysql_stmt_error(m_handle)), mysql_stmt_errno(m_handle));
        // The destructor does not run when the constructor throws, so the handle is closed here,
        // after its message has been copied.
        mysql_stmt_close(m_handle);
        m_handle = nullptr;
        throw error;
    }
    // Every marker the server found must be one of ours: a "?" of its own
    // would leave a parameter without a value.
    if (mysql_stmt_param_count(m_handle) != m_markerNames.size()) {
        mysql_stmt_close(m_handle);
        m_handle = nullptr;
        throw EMySQLError(
            u"MySQL: the statement has markers without a name: "_s + sql, CR_UNKNOWN_ERROR);
    }
    // With this attribute mysql_stmt_store_result works out the longest value of each column, from
    // which FetchRows sizes its buffers.
    const my_bool updateMaxLength = 1;
    mysql_stmt_attr_set(m_handle, STMT_ATTR_UPDATE_MAX_LENGTH, &updateMaxLength);
}

TMySQLStatement::~TMySQLStatement()
{
    // After the connection closed the library only frees the statement.
    if (m_handle != nullptr)
        mysql_stmt_close(m_handle);
}

void TMySQLStatement::Raise() const
{
    throw EMySQLError(QString::fromUtf8(mysql_stmt_error(m_handle)), mysql_stmt_errno(m_handle));
}

int TMySQLStatement::IndexOf(const QString &name) const
{
    const qsizetype index = m_names.indexOf(name);
    if (index < 0)
        throw QKDBException(u"MySQL: the statement has no parameter "_s + name);
    return int(index);
}

// The kind, not the length, decides about null: empty bytes are sent as an empty text.
void TMySQLStatement::SetText(const QString &name, const QByteArray &bytes)
{
    TParam &param = m_values[size_t(IndexOf(name))];
    param.Kind = TParam::Text;
    param.Bytes = bytes;
}

void TMySQLStatement::SetBlob(const QString &name, const QByteArray &bytes)
{
    TParam &param = m_values[size_t(IndexOf(name))];
    param.Kind = TParam::Blob;
    param.Bytes = bytes;
}

void TMySQLStatement::SetNull(const QString &name)
{
    TParam &param = m_values[size_t(IndexOf(name))];
    param.Kind = TParam::Null;
    param.Bytes.clear();
}

void TMySQLStatement::ClearParameters()
{
    for (TParam &param : m_values)
        param = TParam();
}

quint64 TMySQLStatement::Execute(TMySQLRows *rows)
{
    const size_t count = m_markerNames.size();
    // The binds hold raw pointers into lengths, nulls and the stored values. The vectors get their
    // full size up front and are not resized, so the pointers hold until the statement has run.
    std::vector<MYSQL_BIND> binds(count);
    std::vector<unsigned long> lengths(count);
    std::vector<my_bool> nulls(count);
    for (size_t i = 0; i < count; ++i) {
        // Markers of the same name reach the same value here, so their binds point to the same
        // bytes.
        TParam &param = m_values[size_t(m_markerNames[i])];
        MYSQL_BIND &bind = binds[i];
        bind = MYSQL_BIND();
        nulls[i] = param.Kind == TParam::Null;
        lengths[i] = static_cast<unsigned long>(param.Bytes.size());
        bind.buffer_type = param.Kind == TParam::Null ? MYSQL_TYPE_NULL
            : param.Kind == TParam::Blob              ? MYSQL_TYPE_BLOB
                                                      : MYSQL_TYPE_STRING;
        bind.buffer = param.Bytes.data();
        bind.buffer_length = lengths[i];
        bind.length = &lengths[i];
        bind.is_null = &nulls[i];
    }
    if (count > 0 && mysql_stmt_bind_param(m_handle, binds.data()) != 0)
        Raise();
    if (mysql_stmt_execute(m_handle) != 0)
        Raise();
    // The count is taken before FetchRows, because storing a result changes what the library
    // reports. For a statement with rows it may be -1, which is returned as 0.
    const quint64 affected = mysql_stmt_affected_rows(m_handle);
    // Rows are fetched even when the caller wants none, since an unread result would block the
    // connection for the next statement. Without a result, the caller's rows are left untouched.
    if (mysql_stmt_field_count(m_handle) > 0) {
        TMySQLRows discard;
        FetchRows(rows != nullptr ? *rows : discard);
    }
    return affected == static_cast<quint64>(-1) ? 0 : affected;
}

namespace
{

void DescribeColumns(MYSQL_RES *metadata, std::vector<TMySQLColumn> &columns)
{
    columns.clear();
    // A statement that yields no result has no metadata and ends with an empty list.
    if (metadata == nullptr)
        return;
    const unsigned count = mysql_num_fields(metadata);
    const MYSQL_FIELD *fields = mysql_fetch_fields(metadata);
    for (unsigned i = 0; i < count; ++i) {
        TMySQLColumn column;
        column.Name = QString::fromUtf8(fields[i].name, int(fields[i].name_length));
        column.Type = int(fields[i].type);
        column.Length = fields[i].length;
        column.CharsetNr = fields[i].charsetnr;
        column.Flags = fields[i].flags;
        columns.push_back(column);
    }
}

// Frees the result's metadata and the statement's rows when the scope ends.
struct TResultScope {
    MYSQL_STMT *Statement;
    MYSQL_RES *Metadata;
    ~TResultScope()
    {
        if (Metadata != nullptr)
            mysql_free_result(Metadata);
        mysql_stmt_free_result(Statement);
    }
};

} // namespace

std::vector<TMySQLColumn> TMySQLStatement::ResultColumns()
{
    std::vector<TMySQLColumn> columns;
    MYSQL_RES *metadata = mysql_stmt_result_metadata(m_handle);
    DescribeColumns(metadata, columns);
    if (metadata != nullptr)
        mysql_free_result(metadata);
    return columns;
}

void TMySQLStatement::FetchRows(TMySQLRows &rows)
{
    rows.Rows.clear();
    TResultScope scope { m_handle, mysql_stmt_result_metadata(m_handle) };
    if (scope.Metadata == nullptr)
        Raise();
    // All rows come over first: the connection is then free for the next
    // statement while the caller still reads these rows.
    if (mysql_stmt_store_result(m_handle) != 0)
        Raise();
    DescribeColumns(scope.Metadata, rows.Columns);
    // The longest lengths are filled in by mysql_stmt_store_result, so the fields are read only
    // after it.
    const MYSQL_FIELD *fields = mysql_fetch_fields(scope.Metadata);
    const size_t count = rows.Columns.size();
    std::vector<MYSQL_BIND> binds(count);
    std::vector<QByteArray> buffers(count);
    std::vector<unsigned long> lengths(count);
    std::vector<my_bool> nulls(count);
    std::vector<my_bool> errors(count);
    // A column whose longest value has 500 bytes gets a buffer of 501, one of 10 gets 65. The
    // buffers are sized before binding and not resized later, since the library writes into them
    // on every fetch.
    for (size_t i = 0; i < count; ++i) {
        // Texts, numbers and blobs alike are read as bytes; the library
        // writes numbers as decimal text.
        buffers[i].resize(qsizetype(std::max<unsigned long>(fields[i].max_length, 64) + 1));
        MYSQL_BIND &bind = binds[i];
        bind = MYSQL_BIND();
        bind.buffer_type = MYSQL_TYPE_STRING;
        bind.buffer = buffers[i].data();
        bind.buffer_length = static_cast<unsigned long>(buffers[i].size());
        bind.length = &lengths[i];
        bind.is_null = &nulls[i];
        bind.error = &errors[i];
    }
    if (count > 0 && mysql_stmt_bind_result(m_handle, binds.data()) != 0)
        Raise();
    for (;;) {
        const int status = mysql_stmt_fetch(m_handle);
        if (status == MYSQL_NO_DATA)
            break;
        // Truncation is no failure here: the value that did not fit is fetched again below.
        if (status != 0 && status != MYSQL_DATA_TRUNCATED)
            Raise();
        // The row starts with nulls throughout, so skipping a null column leaves it null, while an
        // empty value is stored as an empty byte array.
        TMySQLRows::TRow row(count);
        for (size_t i = 0; i < count; ++i) {
            if (nulls[i])
                continue;
            // The library reports the full length even when it cut the value, so a length above
            // the buffer's marks the truncated column.
            if (lengths[i] <= binds[i].buffer_length) {
                row[i] = QByteArray(buffers[i].constData(), qsizetype(lengths[i]));
                continue;
            }
            // Longer than the buffer: the whole value once more.
            QByteArray value(qsizetype(lengths[i]), Qt::Uninitialized);
            unsigned long length = 0;
            MYSQL_BIND bind = MYSQL_BIND();
            bind.buffer_type = MYSQL_TYPE_STRING;
            bind.buffer = value.data();
            bind.buffer_length = static_cast<unsigned long>(value.size());
            bind.length = &length;
            // This reads column i of the current row again from offset 0, so it has to happen
            // before the next mysql_stmt_fetch moves on.
            if (mysql_stmt_fetch_column(m_handle, &bind, unsigned(i), 0) != 0)
                Raise();
            value.truncate(qsizetype(std::min<unsigned long>(length, value.size())));
            row[i] = value;
        }
        rows.Rows.push_back(std::move(row));
    }
}
