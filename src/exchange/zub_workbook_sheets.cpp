/*
 * Turns one worksheet of a workbook file into texts by cell, and writes a new one-sheet workbook
 * from texts. ReadWorkbookSheet looks at the first bytes of the file and hands over to
 * ReadXlsxSheet, which follows the relationships of the zip package to the sheet's XML, or to
 * ReadXlsSheet, which asks FreeXL cell by cell. Both give a TSheetContent with cells keyed by
 * 1-based row and column and an absolute used range. Unusable files end in a QKException.
 * TWorkbookWriter goes the other way: construct it, set cells, then call Save once; the library
 * works in a scratch directory until then.
 */
#include "exchange/zub_workbook_sheets.h"

#include "exchange/zub_excel_files.h"

#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_file_save.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <freexl.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// The most one part of a workbook may unpack to; a bigger one is refused
// rather than filling the memory.
constexpr qint64 kMaxPartSize = 1024LL * 1024 * 1024;

// Being noreturn, it can end a function that returns a value, and code after a failed check may
// rely on the check having held.
[[noreturn]] void RaiseNoWorkbook(const QString &fileName, const QString &detail)
{
    throw QKException(TranslateW(u"!!Die Datei ist keine lesbare Arbeitsmappe: "_s) + fileName
        + u"\r\n"_s + detail);
}

[[noreturn]] void RaiseSheetNotFound(const QString &sheetName)
{
    throw QKException(u"Excel worksheet "_s + sheetName + u" not found"_s);
}

// A number as a spreadsheet shows it without a format: whole numbers without
// a decimal point, others with up to 15 significant digits.
QString NumberText(double value)
{
    // The bound keeps the cast to qint64 in range and the digits exact: 42.0 gives "42", while
    // 1e15 goes on to the general form and gives "1e+15". Infinity and NaN fail isfinite and never
    // reach the cast.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // Fifteen digits hide binary rounding: 0.1 + 0.2 gives "0.3", not "0.30000000000000004".
    return QString::number(value, 'g', 15);
}

// --- XLSX --------------------------------------------------------------------

// The parts of a zip package, read whole.
class TZipParts
{
public:
    // Opens the package or throws, so a constructed object holds a valid handle and the other
    // methods need not check it.
    explicit TZipParts(const QString &fileName)
        : m_fileName(fileName)
    {
        int error = 0;
        m_zip = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &error);
        if (!m_zip) {
            zip_error_t zipError;
            zip_error_init_with_code(&zipError, error);
            const QString detail = QString::fromUtf8(zip_error_strerror(&zipError));
            zip_error_fini(&zipError);
            RaiseNoWorkbook(fileName, detail);
        }
    }
    // Discarding closes the archive without writing anything back, which fits a package opened
    // read-only.
    ~TZipParts() { zip_discard(m_zip); }
    // The handle has one owner; a copy would discard it a second time.
    TZipParts(const TZipParts &) = delete;
    TZipParts &operator=(const TZipParts &) = delete;

    bool Has(const QString &name) const
    {
        // Part names are compared without regard to case, here and in Read, so a part found by Has
        // is also found by Read.
        return zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
    }

    // Returns the unpacked bytes of a part. A missing part throws, so callers ask Has first where
    // a part is optional.
    QByteArray Read(const QString &name) const
    {
        const zip_int64_t index = zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
        if (index < 0)
            RaiseNoWorkbook(m_fileName, name);
        zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
        if (!file)
            RaiseNoWorkbook(m_fileName, QString::fromUtf8(zip_strerror(m_zip)));
        QByteArray bytes;
        char block[65536];
        zip_int64_t got = 0;
        while ((got = zip_fread(file, block, sizeof block)) > 0) {
            // The limit is checked against the bytes really unpacked, before they are appended, so
            // it does not depend on a size the archive states.
            if (bytes.size() + got > kMaxPartSize) {
                zip_fclose(file);
                RaiseNoWorkbook(m_fileName, name);
            }
            bytes.append(block, qsizetype(got));
        }
        // The part is closed before the error check, so that the throw below does not leave it
        // open.
        zip_fclose(file);
        // The loop ends with 0 at the end of the part and with a negative count on a read error;
        // in the second case the bytes so far are incomplete and are not returned.
        if (got < 0)
            RaiseNoWorkbook(m_fileName, name);
        return bytes;
    }

private:
    QString m_fileName;
    zip_t *m_zip = nullptr;
};

// The relationship id of an element: the attribute "id" of the
// relationships namespace, whatever its prefix.
QString RelationshipId(const QXmlStreamAttributes &attributes)
{
    // The name compared is the one without prefix, so "r:id" matches. A plain "id" has no
    // namespace and is passed over. Any non-empty namespace is accepted.
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
            return attribute.value().toString();
    }
    return QString();
}

// Type is a URI of which callers compare just the end; Target is a part name inside the package,
// without a leading slash once resolved.
struct TRelationship {
    QString Type;
    QString Target;
};

// The relationships in a ".rels" part, by id; targets resolved against the
// folder of the part they belong to ("" for the package).
QHash<QString, TRelationship> ReadRelationshipsPart(
    const TZipParts &zip, const QString &relsName, const QString &folder)
{
    QHash<QString, TRelationship> relationships;
    // A missing ".rels" part is no error: the result is empty and the caller decides whether it
    // can go on.
    if (!zip.Has(relsName))
        return relationships;
    QXmlStreamReader xml(zip.Read(relsName));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        // External targets point outside the package, so they can't be read as parts.
        if (attributes.value(u"TargetMode"_s) == u"External")
            continue;
        // A target with a leading slash counts from the package root and just loses the slash.
        // Others are relative: "worksheets/sheet1.xml" with folder "xl/" gives
        // "xl/worksheets/sheet1.xml", and cleanPath resolves any "../".
        const QString target = attributes.value(u"Target"_s).toString();
        relationships.insert(attributes.value(u"Id"_s).toString(),
            { attributes.value(u"Type"_s).toString(),
                target.startsWith(u'/') ? target.mid(1)
                                        : QDir::cleanPath(folder + target) });
    }
    return relationships;
}

// The relationships of a part ("xl/workbook.xml": "xl/_rels/workbook.xml.rels").
QHash<QString, TRelationship> ReadRelationships(const TZipParts &zip, const QString &part)
{
    // For a part without a slash lastIndexOf gives -1, so the folder is empty and mid(0) keeps the
    // whole name: "a.xml" leads to "_rels/a.xml.rels".
    const qsizetype slash = part.lastIndexOf(u'/');
    const QString folder = part.left(slash + 1);
    return ReadRelationshipsPart(
        zip, folder + u"_rels/"_s + part.mid(slash + 1) + u".rels"_s, folder);
}

// Compares only the end of the type, because the transitional and strict variants of the format
// start their type URIs differently. Empty when no relationship matches.
QString TargetOfType(const QHash<QString, TRelationship> &relationships, QStringView typeEnd)
{
    for (const TRelationship &relationship : relationships) {
        if (relationship.Type.endsWith(typeEnd))
            return relationship.Target;
    }
    return QString();
}

// Texts of the XML schema's escapes "_xHHHH_" (a CR is stored as "_x000D_").
QString DecodeXmlEscapes(QString text)
{
    // Most texts hold no escape; this returns them without running the expression.
    if (!text.contains(u"_x"_s))
        return text;
    static const QRegularExpression escape(u"_x([0-9A-Fa-f]{4})_"_s);
    QString decoded;
    qsizetype from = 0;
    // Matches do not overlap, which is what makes an escaped underscore work: in "_x005F_x000D_"
    // the first seven characters become "_", and the remaining "x000D_" no longer starts with an
    // underscore. The result is the literal text "_x000D_", not a CR.
    for (QRegularExpressionMatchIterator it = escape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        decoded += QStringView(text).mid(from, match.capturedStart() - from);
        decoded += QChar(char16_t(match.captured(1).toUShort(nullptr, 16)));
        from = match.capturedEnd();
    }
    decoded += QStringView(text).mid(from);
    return decoded;
}

// The text of a string item (<si> or <is>) at its start element: its own
// <t>, or the <t> of its runs; phonetic runs are no part of it.
QString ReadStringItem(QXmlStreamReader &xml)
{
    // Remembered so that the loop stops at the matching end tag for both element names. The reader
    // is left on that end tag, and the caller goes on with the next element.
    const QString itemName = xml.name().toString();
    QString text;
    // Counts the open phonetic elements; a <t> met while it is above 0 is a reading aid and not
    // cell text.
    int phonetic = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Run elements are not skipped but simply walked through, so the <t> inside each run
            // is appended in document order.
            if (xml.name() == u"rPh")
                ++phonetic;
            else if (xml.name() == u"t" && phonetic == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"rPh")
                --phonetic;
            else if (xml.name() == itemName)
                break;
        }
    }
    return DecodeXmlEscapes(text);
}

// Cells refer to these strings by position, so an empty item must still take its place in the
// list. Without such a part the list is empty.
QStringList ReadSharedStrings(const TZipParts &zip, const QString &part)
{
    QStringList strings;
    if (part.isEmpty() || !zip.Has(part))
        return strings;
    QXmlStreamReader xml(zip.Read(part));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            strings.append(ReadStringItem(xml));
    }
    return strings;
}

// "BC12" into column 55 and row 12 (1-based); false for another form.
bool ParseCellReference(QStringView reference, int &row, int &column)
{
    // Letters are digits of a base-26 number without zero. For "BC12": B gives 2, then C gives 2 *
    // 26 + 3 = 55, and the rest "12" is the row.
    qsizetype i = 0;
    column = 0;
    while (i < reference.size() && reference.at(i).isLetter()) {
        column = column * 26 + (reference.at(i).toUpper().unicode() - u'A' + 1);
        ++i;
    }
    bool ok = false;
    row = reference.mid(i).toInt(&ok);
    // Refuses "12" (no letters), "BC" (no row), "BC0" and "$A$1". The two outputs have been
    // changed by then, so they mean something only when the result is true.
    return i > 0 && ok && row > 0 && column > 0;
}

// The absolute address of a range reference as the sheet's <dimension>
// gives it ("A1:C3" or "B2").
QString AbsoluteAddressOf(QStringView reference)
{
    // "B2" gives "$B$2" and "A1:C3" gives "$A$1:$C$3". If either end can't be parsed the result is
    // empty, which ReadSheetXml takes as no stated range.
    const qsizetype colon = reference.indexOf(u':');
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    if (!ParseCellReference(colon < 0 ? reference : reference.left(colon), firstRow, firstColumn))
        return QString();
    if (colon < 0)
        return AbsoluteRangeAddress(firstRow, firstColumn, firstRow, firstColumn);
    if (!ParseCellReference(reference.mid(colon + 1), lastRow, lastColumn))
        return QString();
    return AbsoluteRangeAddress(firstRow, firstColumn, lastRow, lastColumn);
}

// One <c> at its start element.
TSheetCell ReadCell(QXmlStreamReader &xml, const QStringList &sharedStrings)
{
    // Must be read before the loop moves on: the attributes belong to the reader's current start
    // element.
    const QString type = xml.attributes().value(u"t"_s).toString();
    QString value;
    QString inlineText;
    bool hasValue = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"v") {
                value = xml.readElementText();
                // Tells a cell with a value element from one that has just a style or a formula;
                // the latter comes back empty and not failed.
                hasValue = true;
            } else if (xml.name() == u"is") {
                inlineText = ReadStringItem(xml);
                hasValue = true;
            } else {
                // Skips other children such as the formula <f> with their content, so that nothing
                // inside them is taken for the value or the end of the cell.
                xml.skipCurrentElement();
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"c") {
            break;
        }
    }
    TSheetCell cell;
    if (!hasValue)
        return cell;
    if (type == u"s") {
        bool ok = false;
        const int index = value.toInt(&ok);
        // An index outside the shared strings marks the cell as failed instead of ending the whole
        // read.
        if (ok && index >= 0 && index < sharedStrings.size())
            cell.Text = sharedStrings.at(index);
        else
            cell.Failed = true;
    } else if (type == u"inlineStr") {
        cell.Text = inlineText;
    } else if (type == u"str") {
        // The stored text result of a formula; it stands in the cell itself and not in the shared
        // strings.
        cell.Text = DecodeXmlEscapes(value);
    } else if (type == u"b") {
        cell.Text = value.trimmed() == u"1" ? u"True"_s : u"False"_s;
    } else if (type == u"e") {
        cell.Failed = true; // an error value (#DIV/0!, #N/A) has no text
    } else {
        // No type, or "n", means a number. The cell's style is not consulted, so a date appears as
        // its serial number: 45000 and not a calendar date.
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            cell.Text = NumberText(number);
        else
            cell.Failed = true;
    }
    return cell;
}

// Walks the sheet once and stores the cells that have text or failed; a cell not in the map is
// empty. Throws with just the XML error, to which the caller adds the file name.
TSheetContent ReadSheetXml(const QByteArray &bytes, const QStringList &sharedStrings)
{
    TSheetContent content;
    QXmlStreamReader xml(bytes);
    QString dimension;
    int row = 0;
    int column = 0;
    int minRow = 0, minColumn = 0, maxRow = 0, maxColumn = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"dimension") {
            dimension = xml.attributes().value(u"ref"_s).toString();
        } else if (xml.name() == u"row") {
            bool ok = false;
            const int number = xml.attributes().value(u"r"_s).toInt(&ok);
            // The row number is optional in the format. A row without one follows the previous:
            // after row 4 comes 5.
            row = ok ? number : row + 1;
            column = 0;
        } else if (xml.name() == u"c") {
            int cellRow = 0, cellColumn = 0;
            // A cell without a usable reference takes the column after the previous cell in its
            // row. The separate variables keep a failed parse from overwriting the running
            // position.
            if (ParseCellReference(xml.attributes().value(u"r"_s), cellRow, cellColumn)) {
                row = cellRow;
                column = cellColumn;
            } else {
                ++column;
            }
            const TSheetCell cell = ReadCell(xml, sharedStrings);
            if (cell.Text.isEmpty() && !cell.Failed)
                continue;
            content.Cells.insert({ row, column }, cell);
            // Rows and columns count from 1, so 0 can mean that no cell has been stored yet.
            minRow = minRow == 0 ? row : std::min(minRow, row);
            minColumn = minColumn == 0 ? column : std::min(minColumn, column);
            maxRow = std::max(maxRow, row);
            maxColumn = std::max(maxColumn, column);
        }
    }
    // The loop also ends on malformed XML, so this check is what keeps half a sheet from passing
    // as a whole one.
    if (xml.hasError())
        throw QKException(xml.errorString());
    // the used range the sheet states, else the one its cells span
    content.UsedAddress = AbsoluteAddressOf(dimension);
    // A sheet with no stated range and no stored cells keeps an empty address.
    if (content.UsedAddress.isEmpty() && maxRow > 0)
        content.UsedAddress = AbsoluteRangeAddress(minRow, minColumn, maxRow, maxColumn);
    return content;
}

// Goes from the package relationships to the workbook part, from there to the list of sheets, and
// by the chosen sheet's relationship id to its XML. An empty sheet name asks for the active sheet.
TSheetContent ReadXlsxSheet(const QString &fileName, const QString &sheetName)
{
    const TZipParts zip(fileName);
    const QString workbook
        = TargetOfType(ReadRelationshipsPart(zip, u"_rels/.rels"_s, QString()), u"/officeDocument");
    const QString workbookPart = workbook.isEmpty() ? u"xl/workbook.xml"_s : workbook;
    if (!zip.Has(workbookPart)) {
        // A binary workbook is a zip package as well, so it gets this far; it is told apart here
        // to give a clearer message.
        if (zip.Has(u"xl/workbook.bin"_s))
            throw QKException(TranslateW(
                u"!!Arbeitsmappen im Binärformat (XLSB) können nicht gelesen werden: "_s)
                + fileName);
        RaiseNoWorkbook(fileName, workbookPart);
    }
    const QHash<QString, TRelationship> relationships = ReadRelationships(zip, workbookPart);

    // the sheets in their order, and the active one
    QList<std::pair<QString, QString>> sheets; // name, relationship id
    // Stays 0, the first sheet, when the workbook names no active tab.
    int activeTab = 0;
    QXmlStreamReader xml(zip.Read(workbookPart));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"sheet")
            sheets.append({ xml.attributes().value(u"name"_s).toString(),
                RelationshipId(xml.attributes()) });
        else if (xml.name() == u"workbookView" && xml.attributes().hasAttribute(u"activeTab"_s))
            activeTab = xml.attributes().value(u"activeTab"_s).toInt();
    }
    if (sheets.isEmpty())
        RaiseNoWorkbook(fileName, workbookPart);
    int sheet = -1;
    if (sheetName.isEmpty()) {
        // The clamp keeps a stated tab beyond the list usable: tab 7 of 3 sheets becomes index 2.
        sheet = std::clamp(activeTab, 0, int(sheets.size()) - 1);
    } else {
        for (int i = 0; i < sheets.size(); ++i) {
            // Names must match exactly, including upper and lower case.
            if (sheets.at(i).first == sheetName)
                sheet = i;
        }
        if (sheet < 0)
            RaiseSheetNotFound(sheetName);
    }
    // An unknown relationship id yields an empty record, so a missing relationship and a missing
    // part end in the same error.
    const TRelationship target = relationships.value(sheets.at(sheet).second);
    if (target.Target.isEmpty() || !zip.Has(target.Target))
        RaiseNoWorkbook(fileName, sheets.at(sheet).first);
    const QStringList sharedStrings
        = ReadSharedStrings(zip, TargetOfType(relationships, u"/sharedStrings"));
    // An XML error from the sheet names no file; it is raised again here with the file name in
    // front.
    try {
        return ReadSheetXml(zip.Read(target.Target), sharedStrings);
    } catch (const QKException &e) {
        RaiseNoWorkbook(fileName, e.WideMessage());
    }
}

// --- XLS ----------------------------------------------------------------------

class TFreeXl
{
public:
    // Throws when the file can't be opened, so a constructed object holds an open workbook.
    explicit TFreeXl(const QString &fileName)
    {
        if (freexl_open(QFile::encodeName(fileName).constData(), &m_handle) != FREEXL_OK) {
            m_handle = nullptr;
            RaiseNoWorkbook(fileName, u"XLS"_s);
        }
    }
    ~TFreeXl()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    TFreeXl(const TFreeXl &) = delete;
    TFreeXl &operator=(const TFreeXl &) = delete;
    // The handle stays owned by this object and must not be closed by the caller.
    const void *Handle() const { return m_handle; }

private:
    const void *m_handle = nullptr;
};

TSheetContent ReadXlsSheet(const QString &fileName, const QString &sheetName)
{
    const TFreeXl xls(fileName);
    unsigned int sheetCount = 0;
    if (freexl_get_info(xls.Handle(), FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK
        || sheetCount == 0)
        RaiseNoWorkbook(fileName, u"XLS"_s);
    // The library does not tell which sheet was active when the workbook was
    // saved: the first one stands for it.
    int sheet = sheetName.isEmpty() ? 0 : -1;
    // Does not run for an empty name, since the sheet is then already 0; otherwise it stops at the
    // first exact match.
    for (unsigned short i = 0; sheet < 0 && i < sheetCount; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(xls.Handle(), i, &name) == FREEXL_OK
            && QString::fromUtf8(name) == sheetName)
            sheet = i;
    }
    if (sheet < 0)
        RaiseSheetNotFound(sheetName);
    unsigned int rows = 0;
    unsigned short columns = 0;
    // The order matters: FreeXL reports dimensions and cell values for the sheet selected last.
    if (freexl_select_active_worksheet(xls.Handle(), (unsigned short)sheet) != FREEXL_OK
        || freexl_worksheet_dimensions(xls.Handle(), &rows, &columns) != FREEXL_OK)
        RaiseNoWorkbook(fileName, u"XLS"_s);
    TSheetContent content;
    // The dimensions are counts from the top left cell, so the range starts at A1 even if the
    // first rows are blank: 5 rows and 3 columns give "$A$1:$C$5".
    if (rows > 0 && columns > 0)
        content.UsedAddress = AbsoluteRangeAddress(1, 1, int(rows), int(columns));
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            TSheetCell cell;
            if (freexl_get_cell_value(xls.Handle(), row, column, &value) != FREEXL_OK) {
                // One unreadable cell is marked as failed; the rest of the sheet is still read.
                cell.Failed = true;
            } else {
                switch (value.type) {
                case FREEXL_CELL_NULL:
                    // Continues the column loop, not the switch, so an empty cell is never
                    // inserted.
                    continue;
                case FREEXL_CELL_INT:
                    cell.Text = QString::number(value.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    cell.Text = NumberText(value.value.double_value);
                    break;
                default: // texts, and dates and times as ISO texts
                    cell.Text = QString::fromUtf8(value.value.text_value);
                    break;
                }
            }
            // FreeXL counts from 0, the map from 1: its cell (0, 0) is stored as (1, 1).
            content.Cells.insert({ int(row) + 1, int(column) + 1 }, cell);
        }
    }
    return content;
}

} // namespace

// Rows and columns count from 1. A range of a single cell is written without a colon: (2, 2, 2, 2)
// gives "$B$2", (1, 1, 3, 3) gives "$A$1:$C$3".
QString AbsoluteRangeAddress(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    const QString first
        = u'$' + ExcelColumnLetters(firstColumn) + u'$' + QString::number(firstRow);
    if (firstRow == lastRow && firstColumn == lastColumn)
        return first;
    return first + u":$"_s + ExcelColumnLetters(lastColumn) + u'$' + QString::number(lastRow);
}

// Decides by content, so a workbook with the wrong file extension is still read by the right
// branch.
TSheetContent ReadWorkbookSheet(const QString &fileName, const QString &sheetName)
{
    // Opening the file here first lets a missing or locked file be reported with the system's
    // reason, not as an unreadable workbook.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw QKException(
            TranslateW(u"!!Datei kann nicht geöffnet werden: "_s) + fileName + u"\r\n"_s
            + file.errorString());
    // A shorter file just gives fewer bytes; it then matches neither signature and ends in the
    // error below.
    const QByteArray start = file.read(8);
    file.close();
    if (start.startsWith("PK"))
        return ReadXlsxSheet(fileName, sheetName);
    if (start.startsWith("\xD0\xCF\x11\xE0"))
        return ReadXlsSheet(fileName, sheetName);
    RaiseNoWorkbook(fileName, QString());
}

// --- writing ------------------------------------------------------------------

TWorkbookError::TWorkbookError(const QString &message)
    : m_message(message)
    , m_utf8(message.toUtf8())
{
}

// The sheet and the format belong to the workbook and are freed with it, so neither pointer may be
// used after the workbook has been closed.
struct TWorkbookWriter::Private {
    QTemporaryDir scratch;
    QString scratchFile;
    lxw_workbook *workbook = nullptr;
    lxw_worksheet *sheet = nullptr;
    lxw_format *text = nullptr;
};

TWorkbookWriter::TWorkbookWriter()
    : d(std::make_unique<Private>())
{
    if (!d->scratch.isValid())
        throw TWorkbookError(d->scratch.errorString());
    d->scratchFile = d->scratch.filePath(u"workbook.xlsx"_s);
    const QByteArray tmp = QFile::encodeName(d->scratch.path());
    lxw_workbook_options options {};
    // Sends the library's own temporary files to the scratch directory as well, so they go away
    // together with it.
    options.tmpdir = const_cast<char *>(tmp.constData());
    d->workbook = workbook_new_opt(QFile::encodeName(d->scratchFile).constData(), &options);
    if (!d->workbook)
        throw TWorkbookError(u"workbook_new"_s);
    d->sheet = workbook_add_worksheet(d->workbook, nullptr);
    d->text = workbook_add_format(d->workbook);
    if (!d->sheet || !d->text)
        throw TWorkbookError(u"workbook_add_worksheet"_s);
    // The text format makes a spreadsheet keep entries such as "007" as typed when the cell is
    // edited later.
    format_set_num_format(d->text, "@");
}

TWorkbookWriter::~TWorkbookWriter()
{
    // Closing is the library's way to free a workbook, and it also writes the file. Without a Save
    // that file lands in the scratch directory, which is removed right after, when d is destroyed.
    if (d->workbook)
        workbook_close(d->workbook);
}

// Column and row count from 0, column first, while the library takes the row first. Not to be
// called after Save.
void TWorkbookWriter::SetCellText(int column, int row, const QString &text)
{
    QString value = text;
    // Spreadsheet cells break lines with a single LF. The pair has to go first: replacing CR alone
    // at the start would turn "a\r\nb" into two line breaks.
    value.replace(u"\r\n"_s, u"\n"_s);
    value.replace(u'\r', u'\n');
    const QByteArray utf8 = value.toUtf8();
    // An empty text is written as a blank cell, which still carries the text format.
    const lxw_error error = value.isEmpty()
        ? worksheet_write_blank(d->sheet, lxw_row_t(row), lxw_col_t(column), d->text)
        : worksheet_write_string(
            d->sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(), d->text);
    // The library refuses, among others, positions outside the sheet and texts longer than a cell
    // may hold.
    if (error != LXW_NO_ERROR)
        throw TWorkbookError(QString::fromUtf8(lxw_strerror(error)));
}

void TWorkbookWriter::Save(const QString &fileName)
{
    // Closing frees the workbook even when it fails, so the pointer is cleared beforehand;
    // otherwise the destructor would close it again. This also means a writer can be saved only
    // once.
    lxw_workbook *workbook = std::exchange(d->workbook, nullptr);
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        throw TWorkbookError(QString::fromUtf8(lxw_strerror(error)));
    QFile written(d->scratchFile);
    if (!written.open(QIODevice::ReadOnly))
        throw TWorkbookError(written.errorString());
    // The target is not touched until the workbook has been completely written to the scratch file
    // and opened again; an error before that leaves an existing file as it was.
    SaveFileOrRaise(fileName, written.readAll());
}
