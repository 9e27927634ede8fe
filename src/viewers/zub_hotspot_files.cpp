/*
 * Fills a table of link areas from SEN text with fixed columns or from hotspot XML, and formats a
 * single link back into a SEN line. Both sources end in the same row layout, with coordinates kept
 * as text; SEN rows leave the second and third columns empty. The two SEN readers clear the table
 * and share one line parser, whereas the XML reader appends to what is there.
 */
#include "viewers/zub_hotspot_files.h"

#include "viewers/viewers_logging.h"

#include "config/zub_config_xml.h"
#include "foundation/io/zub_text_files.h"
#include "foundation/text/zub_format.h"
#include "foundation/text/zub_string_utils.h"
#include "model/zub_sen_line.h"
#include "ui/zub_translate.h"

#include <QDomElement>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

// The column count is set before any row is added; both Add methods pass their values in the
// column order.
THotSpotLinksArray::THotSpotLinksArray()
{
    SetColCount(ColumnCount);
}

void THotSpotLinksArray::AddSenRow(const QString &text, const QString &art, const QString &left,
    const QString &top, const QString &right, const QString &bottom)
{
    AddRow({ text, QString(), QString(), art, left, top, right, bottom });
}

void THotSpotLinksArray::AddXmlRow(const QString &text, const QString &textVer,
    const QString &extInfo, const QString &art, const QString &left, const QString &top,
    const QString &right, const QString &bottom)
{
    AddRow({ text, textVer, extInfo, art, left, top, right, bottom });
}

namespace
{

// The SEN columns, zero-based.
constexpr int SenTypeColumn = 20;
// The type is the single character at index 20, and everything from index 21 on is text.
constexpr int SenTextColumn = 21;

// A bad line is reported and skipped, and reading goes on with the next. errors may be null, in
// which case the messages are dropped.
void ReadSenLines(TUnicodeFileReader &reader, THotSpotLinksArray &table, QStringList *errors)
{
    const auto report = [errors](const QString &message) {
        if (errors)
            errors->append(message);
    };
    int lineNumber = 0;
    while (!reader.Eof()) {
        const QString line = reader.ReadLine();
        ++lineNumber;

        // mid() past the end gives an empty string, so a line of 21 characters or fewer ends up
        // here as too short, as does one whose text is all blanks.
        QString text = TrimBlanks(line.mid(SenTextColumn));
        if (text.isEmpty()) {
            report(WideFormat(TranslateW(u"!!Zeile %d in SEN-Datei zu kurz"_s), lineNumber));
            continue;
        }
        // The table therefore does not hold such a text as it stood: {A} becomes (A).
        text.replace(u'{', u'(').replace(u'}', u')');

        QString coords[4];
        // Only trailing blanks are removed; leading ones reach the number check as they are.
        for (int i = 0; i < 4; ++i)
            coords[i] = TrimBlanksRight(line.mid(i * SenFieldWidth, SenFieldWidth));
        // Lower-case n and g are accepted and stored in upper case.
        const QString type = TrimBlanksRight(line.mid(SenTypeColumn, 1)).toUpper();

        bool numbers = true;
        for (const QString &value : coords)
            numbers = numbers && IsIntegerText(value);
        if (!numbers) {
            report(TranslateW(u"!!Koordinaten sind keine Zahlen"_s) + u": "_s
                + WideFormat(u"%s, %s, %s, %s"_s, coords[0], coords[1], coords[2], coords[3]));
            continue;
        }
        // Checked after the coordinates, so a line with both faults gets only the coordinate
        // message.
        if (type != u"N"_s && type != u"G"_s) {
            report(TranslateW(u"!!Unbekannter Link-Typ"_s) + u": "_s + type);
            continue;
        }
        table.AddSenRow(text, type, coords[0], coords[1], coords[2], coords[3]);
    }
}

} // namespace

void ReadSenFile(const QString &fileName, THotSpotLinksArray &table, QStringList *errors)
{
    // Cleared before the file is looked for: a missing file leaves an empty table and no message.
    table.Clear();
    if (!QFileInfo(fileName).isFile())
        return;
    TUnicodeFileReader reader(fileName);
    ReadSenLines(reader, table, errors);
}

void ReadSenStream(QIODevice *stream, THotSpotLinksArray &table, QStringList *errors)
{
    table.Clear();
    TUnicodeFileReader reader;
    reader.Open(stream);
    ReadSenLines(reader, table, errors);
}

// Rows are appended without clearing, so several files can be gathered in one table. If loading
// fails, the table stays as it was.
void ReadHotspotXml(const QString &fileName, THotSpotLinksArray &table)
{
    // The reader would create a missing file; a missing hotspot file adds nothing.
    if (!QFileInfo(fileName).isFile()) {
        qCDebug(lcViewers) << "no hotspot file" << fileName;
        return;
    }
    TZubConfigXML xml;
    xml.LoadFile(fileName);
    if (!xml.Loaded())
        return;

    // The order must match the parameters of AddXmlRow, since values are passed on by index.
    static const QString names[THotSpotLinksArray::ColumnCount] = { u"Text"_s, u"TextVer"_s,
        u"ExtInfo"_s, u"Art"_s, u"Left"_s, u"Top"_s, u"Right"_s, u"Bottom"_s };

    // Every element below the document element, in document order.
    const QDomElement root = xml.RootElement();
    QDomElement element = root.firstChildElement();
    while (!element.isNull()) {
        if (element.tagName() == u"Hotspot"_s) {
            // Fresh for each hotspot: a child that is absent leaves an empty string, and of
            // repeated children the last one wins.
            QString values[THotSpotLinksArray::ColumnCount];
            for (QDomElement child = element.firstChildElement(); !child.isNull();
                 child = child.nextSiblingElement()) {
                for (int i = 0; i < THotSpotLinksArray::ColumnCount; ++i) {
                    if (child.tagName() == names[i])
                        values[i] = child.text();
                }
            }
            table.AddXmlRow(values[0], values[1], values[2], values[3], values[4], values[5],
                values[6], values[7]);
        }
        // Next in document order: the first child, else the next sibling of
        // this element or of its nearest ancestor below the root.
        QDomElement next = element.firstChildElement();
        // For a root holding A, with child B, and then C, the walk goes A, B, C: B has neither
        // child nor sibling, so the search climbs to A and finds C. After C it climbs to the root
        // and stops with a null element, which ends the outer loop. Hotspots nested in other
        // elements, even in another hotspot, are found this way.
        for (QDomElement up = element; next.isNull() && up != root;
             up = up.parentNode().toElement())
            next = up.nextSiblingElement();
        element = next;
    }
}

QString FormatSenLine(const QString &left, const QString &top, const QString &right,
    const QString &bottom, const QString &art, const QString &text)
{
    // Turns text into a coordinate within the SEN range; text that IsDigitsText rejects becomes 0.
    const auto number = [](const QString &value) {
        if (!IsDigitsText(value))
            return 0;
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        // more digits than any number holds lies past the field's either end
        if (!ok)
            return value.startsWith(u'-') ? SenCoordinateMin : SenCoordinateMax;
        // Clamped while still 64 bits wide: 4294967297 cast straight to int would come out as 1
        // instead of the upper limit.
        return int(std::clamp<qlonglong>(n, SenCoordinateMin, SenCoordinateMax));
    };
    bool clamped = false;
    const QString line = FormatSenLine(
        number(left), number(top), number(right), number(bottom), art, text, &clamped);
    if (clamped)
        qCWarning(lcViewers) << "hotspot" << text << "brought into the SEN range:" << left << top
                             << right << bottom;
    return line;
}
