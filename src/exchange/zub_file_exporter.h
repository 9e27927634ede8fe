#pragma once

// Export-file writers: the calling protocol every export writes through
// (open, an optional header line, one call per record, close) with its
// common settings, and the delimited text writer. A writer with a password
// enciphers the finished file with the program's file cipher.

#include <QString>
#include <QStringList>

#include <memory>

class TUnicodeFileWriter;

class TFileExporter
{
public:
    TFileExporter();
    virtual ~TFileExporter();
    TFileExporter(const TFileExporter &) = delete;
    TFileExporter &operator=(const TFileExporter &) = delete;

    virtual bool HasHeaderLine() { return false; }
    virtual void Prepare() { }
    virtual bool Open() = 0;
    virtual bool Execute() = 0;
    virtual void Close() = 0;
    virtual bool WriteLine() { return false; }
    virtual bool WriteRecord(const QStringList &names, const QStringList &values);
    virtual bool WriteField(const QString &name, const QString &value);
    // Appends the name unless the list holds it already (case-sensitive).
    virtual void AddFieldName(const QString &name);
    virtual void AddNamedValue(const QString &name, const QString &value);
    virtual void AddValue(const QString &value);
    virtual bool IsXML() { return false; }

    QString GetFileName() const { return m_fileName; }
    void SetFileName(const QString &fileName) { m_fileName = fileName; }
    QStringList &GetFieldNames() { return m_fieldNames; }
    void SetPassword(const QString &password) { m_password = password; }
    bool GetWriteEmptyPart() const { return m_writeEmptyPart; }
    void SetWriteEmptyPart(bool on) { m_writeEmptyPart = on; }

    // Joins the values of an array field.
    QString ArrayDelimiter;

protected:
    const QString &Password() const { return m_password; }
    // Enciphers the finished file in place when a password is set.
    void EncipherFinishedFile(const QString &fileName) const;

private:
    QString m_fileName;
    QStringList m_fieldNames;
    QString m_password;
    bool m_writeEmptyPart = false;
};

// Delimited text: the values of a line joined by the separator as they are,
// each line ending in CR LF; UTF-16 LE with mark, UTF-8 with mark or
// Windows-1252.
class TFileExportTxtUnicode : public TFileExporter
{
public:
    TFileExportTxtUnicode();
    ~TFileExportTxtUnicode() override;

    bool HasHeaderLine() override { return true; }
    // Creates the file anew (missing folders too); raises QKException when it
    // cannot be created.
    bool Open() override;
    bool Execute() override { return true; }
    // Closes the file, then enciphers it when a password is set.
    void Close() override;
    // False when the file is not open (the values stay).
    bool WriteLine() override;
    bool WriteRecord(const QStringList &names, const QStringList &values) override;
    void AddNamedValue(const QString &name, const QString &value) override;
    void AddValue(const QString &value) override;

    QString GetSeparator() const { return m_separator; }
    void SetSeparator(const QString &separator) { m_separator = separator; }
    // Setting one flag clears the other two; clearing one leaves the others.
    void SetUnicode(bool on);
    void SetUtf8(bool on);
    void SetAnsi(bool on);
    bool Unicode() const { return m_unicode; }
    bool Utf8() const { return m_utf8; }
    bool Ansi() const { return m_ansi; }

private:
    std::unique_ptr<TUnicodeFileWriter> m_writer;
    QString m_separator = QStringLiteral("|");
    QStringList m_values;
    bool m_unicode = true;
    bool m_utf8 = false;
    bool m_ansi = false;
};

// The quotation export types: "HTML", "XML" (not offered), "!!Text".
QString ExportTypeCaption(int index);
bool IsExportTypeOffered(int index);
