/*
 * Serves delimited text as cells by column and row, in two ways. TQKIntText loads the lines into
 * memory and splits one on each cell request, while TQKIntBigText holds just the current record
 * and the file positions where records start. Both split through SplitRecord, join lines while a
 * quoted field is open and finish a cell in FieldAt. In the big reader a request for a cell or a
 * count can move the stream and the current row, so it is not a plain read. WriteTable and
 * ReadInto are a pair of their own, based on SeparatorChar and QuoteChar.
 */
#include "exchange/zub_table_readers.h"

#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_list.h"
#include "foundation/text/zub_string_utils.h"

#include <QIODevice>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace
{

bool IsLineBreak(QChar ch)
{
    return ch == u'\r' || ch == u'\n';
}

} // namespace

// --- TQKIntBase ---------------------------------------------------------------

TQKIntBase::~TQKIntBase() = default;

bool TQKIntBase::IsRowEmpty(int row)
{
    const int columns = ColCount();
    for (int column = 0; column < columns; ++column) {
        if (!GetCell(column, row).isEmpty())
            return false;
    }
    return true;
}

bool TQKIntBase::AllTextsEmpty(const QStringList &list)
{
    return std::all_of(
        list.cbegin(), list.cend(), [](const QString &text) { return text.isEmpty(); });
}

// --- TQKIntBaseText -------------------------------------------------------------

void TQKIntBaseText::SetSeparator(const QString &text)
{
    // SplitRecord uses the whole separator text, WriteTable and ReadInto only its first character:
    // "||" gives '|'. An empty text leaves the previous SeparatorChar in place.
    AsciiOptions.Separator = text;
    if (!text.isEmpty())
        SeparatorChar = text.at(0);
}

void TQKIntBaseText::SetQuoted(bool quoted)
{
    AsciiOptions.Quoted = quoted;
}

bool TQKIntBaseText::QuoteCharIsBlank() const
{
    // A blank or control character as QuoteChar means that cells are not quoted; WriteTable and
    // SplitWritten then use backslash escapes.
    return QuoteChar.unicode() <= 0x20;
}

// Makes a cell fit on one line without quotes. With ';' as separator, "a;b" becomes "a\;b", a
// backslash is doubled and a line break becomes a backslash and "n".
QString TQKIntBaseText::EscapeCell(const QString &cell, QChar separator)
{
    const bool plain = std::none_of(cell.cbegin(), cell.cend(),
        [separator](QChar ch) { return ch == u'\\' || IsLineBreak(ch) || ch == separator; });
    if (plain)
        return cell;
    QString escaped;
    escaped.reserve(cell.size() + 8);
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const QChar ch = cell.at(i);
        if (IsLineBreak(ch)) {
            escaped += u"\\n"_s;
            // A break character directly behind another is swallowed, so CR LF gives one escape
            // and not two.
            if (i + 1 < cell.size() && IsLineBreak(cell.at(i + 1)))
                ++i;
        } else if (ch == u'\\') {
            escaped += u"\\\\"_s;
        } else if (ch == separator) {
            escaped += u'\\';
            escaped += ch;
        } else {
            escaped += ch;
        }
    }
    return escaped;
}

// Works in one pass from the left, so a doubled backslash followed by "n" gives a backslash and
// "n", not a line break. Replacing the escapes one kind after another would confuse the two.
QString TQKIntBaseText::UnescapeCell(const QString &cell, QChar separator)
{
    if (!cell.contains(u'\\'))
        return cell;
    QString text;
    text.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const QChar ch = cell.at(i);
        // A single backslash at the end of the cell has no partner and is kept as text.
        if (ch != u'\\' || i + 1 >= cell.size()) {
            text += ch;
            continue;
        }
        const QChar next = cell.at(i + 1);
        if (next == u'\\' || next == separator) {
            text += next;
            ++i;
        } else if (next == u'n') {
            // Whichever break the cell had when it was escaped, it comes back as CrLf.
            text += CrLf;
            ++i;
        } else {
            text += ch;
        }
    }
    return text;
}

bool TQKIntBaseText::WriteTable(const QString &fileName, const TCustom2DStringArray &table)
{
    TUnicodeFileWriter writer(fileName, WriteEncoding);
    const bool quoted = !QuoteCharIsBlank();
    const QString quote(QuoteChar);
    for (int row = 0; row < table.RowCount(); ++row) {
        QStringList cells = table.GetRow(row);
        for (QString &cell : cells) {
            if (quoted) {
                // Inner quotes are doubled before the outer ones are added, otherwise the outer
                // ones would be doubled too. With '"' as QuoteChar, the cell 5" is written as
                // "5""".
                cell.replace(quote, quote + quote);
                cell = quote + cell + quote;
            } else {
                cell = EscapeCell(cell, SeparatorChar);
            }
        }
        writer.WriteLine(cells.join(SeparatorChar));
    }
    writer.Close();
    return true;
}

// Tells whether a line ends outside quotes. In "a""b the first quote opens, the doubled one is
// skipped as text and none closes, so ReadInto has to add the next line. Without quoting a line is
// complete by itself, since EscapeCell leaves no line break in a cell.
bool TQKIntBaseText::IsRecordComplete(const QString &record) const
{
    if (QuoteCharIsBlank())
        return true;
    bool inside = false;
    for (qsizetype i = 0; i < record.size(); ++i) {
        if (record.at(i) != QuoteChar)
            continue;
        if (!inside)
            inside = true;
        else if (i + 1 < record.size() && record.at(i + 1) == QuoteChar)
            ++i;
        else
            inside = false;
    }
    return !inside;
}

QStringList TQKIntBaseText::SplitWritten(const QString &record) const
{
    QStringList fields;
    if (!QuoteCharIsBlank()) {
        SplitString(fields, record, QString(SeparatorChar), true, QuoteChar);
        return fields;
    }
    // escaped cells: a separator behind a backslash belongs to the cell
    QString field;
    for (qsizetype i = 0; i < record.size(); ++i) {
        const QChar ch = record.at(i);
        if (ch == u'\\' && i + 1 < record.size()) {
            // The backslash is kept along with its partner, because UnescapeCell still has to see
            // the pair. "a\;b;c" gives the cells "a;b" and "c".
            field += ch;
            field += record.at(++i);
        } else if (ch == SeparatorChar) {
            fields.append(UnescapeCell(field, SeparatorChar));
            field.clear();
        } else {
            field += ch;
        }
    }
    // The last field has no separator behind it. An empty record therefore gives one empty cell,
    // and a separator at the end gives an empty last cell.
    fields.append(UnescapeCell(field, SeparatorChar));
    return fields;
}

void TQKIntBaseText::ReadInto(const QString &fileName, TCustom2DStringArray &table)
{
    table.Clear();
    table.SetColCount(0);
    TUnicodeFileReader reader(fileName, false);
    while (!reader.Eof()) {
        QString record = reader.ReadLine();
        while (!IsRecordComplete(record) && !reader.Eof())
            record += CrLf + reader.ReadLine();
        table.AddRow(SplitWritten(record));
        if (MaxRows >= 1 && table.RowCount() > MaxRows)
            break;
    }
}

void TQKIntBaseText::SplitRecord(const QString &line, QStringList &fields, bool &balanced) const
{
    SplitStringEx(fields, line, AsciiOptions.Separator, false,
        AsciiOptions.Quoted ? QChar(u'"') : QChar(0), balanced);
}

QString TQKIntBaseText::FieldAt(const QStringList &fields, int column) const
{
    // Rows may be shorter than the table is wide; a column they lack reads as empty.
    if (column < 0 || column >= fields.size())
        return QString();
    return AsciiOptions.MultiLine ? DecodeLineEscapes(fields.at(column)) : fields.at(column);
}

// --- TQKIntText -------------------------------------------------------------------

int TQKIntText::ColCount()
{
    if (Lines.isEmpty())
        return 0;
    QStringList fields;
    // The first line alone sets the column count; further cells of a longer row can still be read
    // through GetCell.
    SplitString(fields, Lines.constFirst(), AsciiOptions.Separator, true);
    return int(fields.size());
}

int TQKIntText::RowCount()
{
    return int(Lines.size());
}

QString TQKIntText::GetCell(int column, int row)
{
    if (row < 0 || row >= Lines.size())
        return QString();
    QStringList fields;
    bool balanced = true;
    SplitRecord(Lines.at(row), fields, balanced);
    return FieldAt(fields, column);
}

void TQKIntText::Open(const QString &fileName)
{
    Lines.clear();
    TUnicodeFileReader reader(fileName, AsciiOptions.AnsiAsUTF8);
    // The limit counts lines before quoted ones are joined: 10 lines of which two form one record
    // leave 9 rows.
    while (!reader.Eof() && (MaxRows <= 0 || Lines.size() < MaxRows))
        Lines.append(reader.ReadLine());
    Messages.append(reader.Errors());
    // Joining has to come before the trimming, since an empty line may lie inside a quoted field
    // that is still open.
    if (AsciiOptions.Quoted)
        JoinQuotedLines();
    if (DeleteEmptyRows)
        DropTrailingEmptyRows();
}

void TQKIntText::JoinQuotedLines()
{
    QStringList fields;
    qsizetype i = 0;
    while (i + 1 < Lines.size()) {
        bool balanced = true;
        SplitRecord(Lines.at(i), fields, balanced);
        if (balanced) {
            ++i;
            continue;
        }
        // The index stays where it is, so the joined line is tested again and can take in further
        // lines until its quotes balance. A quote that is never closed takes in the rest of the
        // file.
        Lines[i] += CrLf + Lines.at(i + 1);
        Lines.removeAt(i + 1);
    }
}

void TQKIntText::DropTrailingEmptyRows()
{
    // One line is kept even if it is empty, which matches RowCount of TQKIntBigText.
    while (Lines.size() > 1 && IsRowEmpty(int(Lines.size()) - 1))
        Lines.removeLast();
}

// --- TBigTextFileReader -----------------------------------------------------------

void TBigTextFileReader::SetPosition(qint64 position)
{
    if (position == GetPosition())
        return;
    // The reader notices a move of its stream by the stream's position
    // alone: a target where the stream happens to stand already (behind the
    // block read last) is reached through a step elsewhere first.
    QIODevice *stream = Stream();
    if (stream->pos() == position) {
        // The step goes to 0, or to 1 when the target is 0, so it differs from the target in
        // either case. GetPosition() is called between the two seeks so that the reader meets the
        // changed position.
        stream->seek(position == 0 ? 1 : 0);
        (void)GetPosition();
        stream = Stream();
    }
    stream->seek(position);
}

// --- TQKIntBigText ------------------------------------------------------------------

TQKIntBigText::~TQKIntBigText() = default;

// In these fields -1 means not known yet; m_lastRow in particular stays -1 until the end of the
// data has been found.
void TQKIntBigText::Reset()
{
    m_currentRow = -1;
    m_lastRow = -1;
    m_lastNonEmptyRow = -1;
    m_colCountCache = -1;
    m_currentCells.clear();
    m_rowStarts = { 0 };
}

void TQKIntBigText::Close()
{
    m_reader.reset();
    Reset();
}

void TQKIntBigText::Open(const QString &fileName)
{
    // Closing first also drops the row starts of the previous file, which would be wrong positions
    // in the new one.
    Close();
    m_reader = std::make_unique<TBigTextFileReader>(fileName, AsciiOptions.AnsiAsUTF8);
    // the first record starts behind the byte-order mark
    m_rowStarts = { m_reader->GetPosition() };
    if (!m_reader->Eof())
        GotoRow(0);
}

// Reads the next record from the current position and raises the counter to its row number, so
// callers pass the number of the row before it.
void TQKIntBigText::ParseRecord(int &counter, QStringList &fields)
{
    ++counter;
    const qint64 start = m_reader->GetPosition();
    QString line = m_reader->ReadLine();
    // m_rowStarts has to stay without gaps, with entry i as the start of row i. A known row adds
    // nothing, the next new one is appended, and a row beyond that is an error.
    if (counter == m_rowStarts.size())
        m_rowStarts.append(start);
    else if (counter > m_rowStarts.size())
        throw QKException(u"BigFile Parser error"_s);
    bool balanced = true;
    SplitRecord(line, fields, balanced);
    while (!balanced && !m_reader->Eof()) {
        line += CrLf + m_reader->ReadLine();
        // The whole record is split again after each added line, because an open quote changes how
        // the rest is divided.
        SplitRecord(line, fields, balanced);
    }
    if (DeleteEmptyRows && counter > m_lastNonEmptyRow && !AllTextsEmpty(fields))
        m_lastNonEmptyRow = counter;
}

// Makes the given row current. A row behind the last one leads to the last row instead, so callers
// have to compare m_currentRow with the row they asked for.
void TQKIntBigText::GotoRow(int index)
{
    if (!m_reader || index < 0)
        return;
    if (m_lastRow >= 0 && index > m_lastRow)
        index = m_lastRow;
    // The start of this row is known, so it is reached with one seek. The row before it is set as
    // current because ParseRecord counts up.
    if (index < m_rowStarts.size()) {
        m_reader->SetPosition(m_rowStarts.at(index));
        m_currentRow = index - 1;
        ParseRecord(m_currentRow, m_currentCells);
    } else {
        // on from the last record known, each record parsed once
        const int known = int(m_rowStarts.size()) - 1;
        // The seek is skipped when the reader already stands in front of the last known record.
        if (m_currentRow != known - 1 || m_reader->GetPosition() != m_rowStarts.at(known)) {
            m_reader->SetPosition(m_rowStarts.at(known));
            m_currentRow = known - 1;
        }
        while (!m_reader->Eof()) {
            ParseRecord(m_currentRow, m_currentCells);
            // Rows count from 0, so with MaxRows = 10 row 9 is the last.
            if (m_reader->Eof() || (MaxRows > 0 && m_currentRow >= MaxRows - 1)) {
                m_lastRow = m_currentRow;
                break;
            }
            if (m_currentRow >= index)
                break;
        }
    }
    if (DeleteEmptyRows && m_lastRow < 0 && m_currentRow >= m_lastNonEmptyRow) {
        // the rest of the file decides whether rows after this one count
        const qint64 back = m_reader->GetPosition();
        int counter = m_currentRow;
        QStringList scratch;
        // The scan parses into a scratch list and counts in a variable of its own, so the current
        // row and its cells stay valid. It also records the starts of the rows it passes, which
        // makes later jumps to them direct.
        while (!m_reader->Eof() && (MaxRows <= 0 || counter < MaxRows - 1))
            ParseRecord(counter, scratch);
        m_lastRow = counter;
        m_reader->SetPosition(back);
    }
}

QString TQKIntBigText::GetCell(int column, int row)
{
    if (row != m_currentRow)
        GotoRow(row);
    // Still a different row after GotoRow means that the row does not exist, or that no file is
    // open.
    if (row != m_currentRow)
        return QString();
    return FieldAt(m_currentCells, column);
}

int TQKIntBigText::ColCount()
{
    if (m_colCountCache < 0) {
        m_colCountCache = 0;
        // The widest of at least the first 31 rows counts, or of more when MaxRows is above 30.
        // Wider rows further down do not change the result, which is kept until Reset.
        const int last = std::max(30, MaxRows);
        for (int row = 0; row <= last; ++row) {
            GotoRow(row);
            if (m_currentRow != row)
                break;
            m_colCountCache = std::max(m_colCountCache, int(m_currentCells.size()));
        }
    }
    return m_colCountCache;
}

int TQKIntBigText::RowCount()
{
    // No row has this number, so GotoRow reads on to the end of the file or to MaxRows and thereby
    // sets m_lastRow.
    if (m_lastRow < 0)
        GotoRow(std::numeric_limits<int>::max());
    if (DeleteEmptyRows)
        return m_lastRow < 0 ? 0 : std::max(m_lastNonEmptyRow, 0) + 1;
    return m_lastRow + 1;
}
