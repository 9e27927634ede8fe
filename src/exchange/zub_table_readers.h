#pragma once

// Table files as rows and columns of texts: the reader/writer base, and the
// delimited-text readers, one holding every line in memory and one that
// indexes the record starts of a big file and reads row by row.
//
// Cells are addressed by column and row, both from 0; a cell outside the
// table is empty.

#include "foundation/io/zub_text_files.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TCustom2DStringArray;

// The base of the table readers and writers.
class TQKIntBase
{
public:
    TQKIntBase() = default;
    virtual ~TQKIntBase();
    TQKIntBase(const TQKIntBase &) = delete;
    TQKIntBase &operator=(const TQKIntBase &) = delete;

    virtual int ColCount() = 0;
    virtual int RowCount() = 0;
    virtual QString GetCell(int column, int row) = 0;
    virtual void Open(const QString &fileName) = 0;
    virtual void Close() { }
    virtual bool WriteTable(const QString &fileName, const TCustom2DStringArray &table) = 0;
    virtual void ReadInto(const QString &fileName, TCustom2DStringArray &table) = 0;

    // Every cell of the row (columns 0 .. ColCount - 1) is empty.
    bool IsRowEmpty(int row);
    static bool AllTextsEmpty(const QStringList &list);

    // The most rows to read; 0 or less reads all.
    int MaxRows = 0;
    // Trailing rows whose cells are all empty are dropped (never row 0).
    bool DeleteEmptyRows = false;
    // What went wrong while reading: cells that did not convert, decoding
    // errors of a text file.
    QStringList Messages;
};

// How a delimited text file is read; the import dialogs copy it as a whole.
struct TQKAsciiImportOptions {
    // The text between fields.
    QString Separator = QStringLiteral("\t");
    // A field starting with a double quote runs to its closing quote and may
    // hold separators and line breaks; a doubled quote inside stands for one.
    bool Quoted = false;
    // The two characters backslash and n in a cell become CR LF.
    bool MultiLine = false;
    // A file without byte-order mark is UTF-8 rather than Windows-1252.
    bool AnsiAsUTF8 = false;
};

// The common base of the text readers: options, and writing and reading a
// whole table as a text file.
class TQKIntBaseText : public TQKIntBase
{
public:
    TQKAsciiImportOptions AsciiOptions;
    // The encoding WriteTable writes in (a TextFileMode).
    quint8 WriteEncoding = TextModeUtf8Bom;
    // The separator of WriteTable and ReadInto.
    QChar SeparatorChar = u'\t';
    // The quote character of WriteTable and ReadInto; a blank one (space or
    // control character) means no quoting: cells are escaped instead.
    QChar QuoteChar = u' ';

    // The separator of reading, and its first character for writing.
    void SetSeparator(const QString &text);
    void SetQuoted(bool quoted);

    // One line per table row, every column, joined by SeparatorChar, each
    // cell quoted or escaped; every line ends with CR LF. Always true.
    bool WriteTable(const QString &fileName, const TCustom2DStringArray &table) override;
    // Reads what WriteTable writes back into the table (cleared first).
    void ReadInto(const QString &fileName, TCustom2DStringArray &table) override;

    // A cell as WriteTable writes it without quote character: unchanged
    // unless it holds a backslash, a line break or the separator; then a line
    // break (CR or LF, with one CR or LF right after it) becomes "\n", a
    // backslash "\\" and the separator backslash + separator.
    static QString EscapeCell(const QString &cell, QChar separator);
    // Undoes EscapeCell; other backslashes stay as they are.
    static QString UnescapeCell(const QString &cell, QChar separator);

protected:
    bool QuoteCharIsBlank() const;
    // The line split at Separator, with double-quote fields when Quoted; no
    // empty field after a separator at the end. balanced is false when a
    // quoted field is still open at the end of the line.
    void SplitRecord(const QString &line, QStringList &fields, bool &balanced) const;
    // The field at the column, or empty; with MultiLine "\n" becomes CR LF.
    QString FieldAt(const QStringList &fields, int column) const;

private:
    // A record of ReadInto: its fields, split at unescaped separators (or
    // honouring the quote character).
    QStringList SplitWritten(const QString &record) const;
    bool IsRecordComplete(const QString &record) const;
};

// A delimited text file read whole into memory, one entry per record.
class TQKIntText : public TQKIntBaseText
{
public:
    // The fields of the first line, split without quotes; a separator at the
    // very end counts one more field. 0 without lines.
    int ColCount() override;
    int RowCount() override;
    QString GetCell(int column, int row) override;
    // Reads every line (up to MaxRows physical lines); joins the lines of a
    // quoted multi-line field with Quoted; drops trailing empty rows with
    // DeleteEmptyRows. The reader's decoding notes go to Messages.
    void Open(const QString &fileName) override;

    QStringList Lines;

protected:
    // Joins each line whose quoted field stays open with the next one.
    void JoinQuotedLines();
    void DropTrailingEmptyRows();
};

// The text-file reader with its byte position readable and settable. The
// position taken before ReadLine is the start of the line read.
class TBigTextFileReader : public TUnicodeFileReader
{
public:
    using TUnicodeFileReader::TUnicodeFileReader;

    qint64 GetPosition() const { return Position(); }
    void SetPosition(qint64 position);
};

// A big delimited text file read row by row: the start of every record met
// is kept, so a row read once is reached again by one seek; only one row's
// cells are in memory.
class TQKIntBigText : public TQKIntBaseText
{
public:
    ~TQKIntBigText() override;

    // The widest of rows 0 .. max(30, MaxRows), computed once.
    int ColCount() override;
    // Reads to the end once (or to MaxRows).
    int RowCount() override;
    QString GetCell(int column, int row) override;
    void Open(const QString &fileName) override;
    // Closes the file and forgets every index.
    void Close() override;

    // Makes the row the current one; a row beyond the end leaves the last.
    void GotoRow(int index);

    TBigTextFileReader *Reader() const { return m_reader.get(); }
    int CurrentRow() const { return m_currentRow; }
    const QStringList &CurrentCells() const { return m_currentCells; }
    int LastRow() const { return m_lastRow; }
    const QList<qint64> &RowStarts() const { return m_rowStarts; }

private:
    // Reads the record at the reader's position as record counter + 1 into
    // the list; a record that runs on in an open quote takes further lines.
    void ParseRecord(int &counter, QStringList &fields);
    void Reset();

    std::unique_ptr<TBigTextFileReader> m_reader;
    QList<qint64> m_rowStarts { 0 };
    int m_currentRow = -1;
    QStringList m_currentCells;
    int m_lastRow = -1;
    int m_lastNonEmptyRow = -1;
    int m_colCountCache = -1;
};
