/*
 * Holds a result in memory as a forward cursor and turns named markers into "?". The cursor's
 * current row is the front of a deque and Next drops it, so a passed row cannot be read again.
 * RewriteNamedMarkers scans the text once, left to right, and decides at each position what is
 * copied whole.
 */
#include "database/zub_sql_session.h"

TZubSqlRowsCursor::TZubSqlRowsCursor(std::vector<TZubSqlColumn> columns, std::deque<TRow> rows)
    : m_columns(std::move(columns))
    , m_rows(std::move(rows))
{
}

// Counting the dropped row keeps RecordCount steady: 5 rows after two calls give 2 + 3. At the end
// nothing is counted.
void TZubSqlRowsCursor::Next()
{
    if (m_rows.empty())
        return;
    m_rows.pop_front();
    ++m_passed;
}

QString TZubSqlRowsCursor::FieldName(int index) const
{
    return index >= 0 && index < int(m_columns.size()) ? m_columns.at(size_t(index)).Name
                                                       : QString();
}

// The index is checked against the row itself, so a row shorter than the column list gives null.
QVariant TZubSqlRowsCursor::FieldValue(int index) const
{
    if (m_rows.empty() || index < 0 || index >= int(m_rows.front().size()))
        return QVariant();
    return m_rows.front().at(size_t(index));
}

namespace
{
bool IsNameStart(QChar ch)
{
    return ch.isLetter() || ch == u'_';
}

bool IsNamePart(QChar ch)
{
    return ch.isLetterOrNumber() || ch == u'_' || ch == u'$' || ch == u'#';
}
} // namespace

QString RewriteNamedMarkers(const QString &sql, QStringList *names)
{
    if (names)
        names->clear();
    QString result;
    result.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = sql.at(i);
        // String literals and quoted names are copied whole ('' and "" stay
        // inside them).
        if (ch == u'\'' || ch == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == ch) {
                    if (j + 1 < n && sql.at(j + 1) == ch) {
                        // A doubled quote is skipped as a pair and the literal goes on; an
                        // unclosed literal is copied to the end of the text.
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const qsizetype end = j < n ? j + 1 : n;
            result += sql.mid(i, end - i);
            i = end;
            continue;
        }
        if (ch == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            result += sql.mid(i, j - i);
            i = j;
            continue;
        }
        if (ch == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            qsizetype j = sql.indexOf(u"*/", i + 2);
            j = j < 0 ? n : j + 2;
            result += sql.mid(i, j - i);
            i = j;
            continue;
        }
        if (ch == u':') {
            // Both colons are copied at once, else the second would start a marker in "a::b".
            if (i + 1 < n && sql.at(i + 1) == u':') {
                result += u"::";
                i += 2;
                continue;
            }
            if (i + 1 < n && IsNameStart(sql.at(i + 1))) {
                qsizetype j = i + 1;
                while (j < n && IsNamePart(sql.at(j)))
                    ++j;
                // A name used twice is listed twice, once for each "?".
                if (names)
                    names->append(sql.mid(i + 1, j - i - 1));
                result += u'?';
                i = j;
                continue;
            }
        }
        result += ch;
        ++i;
    }
    return result;
}
