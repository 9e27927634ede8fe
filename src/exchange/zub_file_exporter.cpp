/*
 * Supplies the default behaviour of export writers and the delimited text writer built on it. The
 * text writer opens a file in the chosen encoding, gathers values in m_values, joins them into a
 * line on WriteLine and enciphers the file after closing it. A small table at the end answers
 * which quotation export types exist and are offered.
 */
#include "exchange/zub_file_exporter.h"

#include "foundation/archive/zub_crypt.h"
#include "foundation/io/zub_text_files.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

// --- TFileExporter ------------------------------------------------------------------

TFileExporter::TFileExporter() = default;
TFileExporter::~TFileExporter() = default;

// Default for writers that do not take records: the call is refused through the result, not by an
// exception.
bool TFileExporter::WriteRecord(const QStringList &, const QStringList &)
{
    return false;
}

bool TFileExporter::WriteField(const QString &, const QString &)
{
    return false;
}

void TFileExporter::AddFieldName(const QString &name)
{
    if (!m_fieldNames.contains(name))
        m_fieldNames.append(name);
}

void TFileExporter::AddNamedValue(const QString &, const QString &) { }

void TFileExporter::AddValue(const QString &) { }

// Call it once the file is complete and closed; an empty password leaves the file as it is.
void TFileExporter::EncipherFinishedFile(const QString &fileName) const
{
    if (!m_password.isEmpty())
        EncryptFileInPlace(fileName, m_password);
}

// --- TFileExportTxtUnicode ----------------------------------------------------------

TFileExportTxtUnicode::TFileExportTxtUnicode() = default;
TFileExportTxtUnicode::~TFileExportTxtUnicode() = default;

void TFileExportTxtUnicode::SetUnicode(bool on)
{
    m_unicode = on;
    if (on)
        m_utf8 = m_ansi = false;
}

void TFileExportTxtUnicode::SetUtf8(bool on)
{
    m_utf8 = on;
    if (on)
        m_unicode = m_ansi = false;
}

void TFileExportTxtUnicode::SetAnsi(bool on)
{
    m_ansi = on;
    if (on)
        m_unicode = m_utf8 = false;
}

bool TFileExportTxtUnicode::Open()
{
    // With all three flags off, as after SetUnicode(false) on a new writer, the text is written as
    // ANSI.
    const quint8 mode = m_unicode ? TextModeUtf16LE : m_utf8 ? TextModeUtf8Bom : TextModeAnsi;
    m_writer = std::make_unique<TUnicodeFileWriter>(GetFileName(), mode);
    return m_writer != nullptr;
}

void TFileExportTxtUnicode::Close()
{
    // Remembered before the writer is released, so that a second Close, or one without Open, does
    // not encipher the file again.
    const bool wasOpen = m_writer != nullptr;
    if (m_writer)
        m_writer->Close();
    m_writer.reset();
    if (wasOpen)
        EncipherFinishedFile(GetFileName());
}

// Values are joined in the order they were added, and the list is emptied for the next line; with
// no values an empty line is written.
bool TFileExportTxtUnicode::WriteLine()
{
    if (!m_writer)
        return false;
    m_writer->WriteLine(m_values.join(m_separator));
    m_values.clear();
    return true;
}

bool TFileExportTxtUnicode::WriteRecord(const QStringList &names, const QStringList &values)
{
    // The names set the number of columns: three names with the one value "1" and separator "|"
    // give "1||", and surplus values are dropped. Values added earlier but not yet written stand
    // in front.
    for (qsizetype i = 0; i < names.size(); ++i)
        AddNamedValue(names.at(i), i < values.size() ? values.at(i) : QString());
    return WriteLine();
}

// Delimited text has no place for the name; the order of the calls decides the column.
void TFileExportTxtUnicode::AddNamedValue(const QString &, const QString &value)
{
    m_values.append(value);
}

void TFileExportTxtUnicode::AddValue(const QString &value)
{
    m_values.append(value);
}

// --- export types -------------------------------------------------------------------

namespace
{

struct TExportType {
    const char16_t *Caption;
    bool Offered;
};

// The position in this table is the index both functions below take, so reordering rows changes
// the meaning of existing indexes.
constexpr TExportType ExportTypes[] = {
    { u"HTML", true },
    { u"XML", false },
    { u"!!Text", true },
};

} // namespace

QString ExportTypeCaption(int index)
{
    if (index < 0 || index >= int(std::size(ExportTypes)))
        return QString();
    return TranslateW(QString::fromUtf16(ExportTypes[index].Caption));
}

bool IsExportTypeOffered(int index)
{
    return index >= 0 && index < int(std::size(ExportTypes)) && ExportTypes[index].Offered;
}
