/*
 * Turns a hotspot table into an XML document, one element per row with the cells written as the
 * text they hold. The file variant renders the document into memory through the device variant
 * first and only then hands the bytes to the save routine, so an error while rendering leaves the
 * target file untouched.
 */
#include "viewers/zub_hotspot_xml.h"

#include "foundation/core/zub_file_save.h"
#include "viewers/zub_hotspot_files.h"

#include <QBuffer>
#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

void WriteHotspotXml(QIODevice *device, const THotSpotLinksArray &table)
{
    QXmlStreamWriter xml(device);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(u"Hotspots"_s);
    for (int row = 0; row < table.GetRowCount(); ++row) {
        xml.writeStartElement(u"Hotspot"_s);
        xml.writeTextElement(u"Left"_s, table.GetLeft(row));
        xml.writeTextElement(u"Top"_s, table.GetTop(row));
        xml.writeTextElement(u"Right"_s, table.GetRight(row));
        xml.writeTextElement(u"Bottom"_s, table.GetBottom(row));
        xml.writeTextElement(u"Art"_s, table.GetArt(row));
        xml.writeTextElement(u"Text"_s, table.GetText(row));
        xml.writeTextElement(u"TextVer"_s, table.GetTextVer(row));
        xml.writeTextElement(u"ExtInfo"_s, table.GetExtInfo(row));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
}

void WriteHotspotXmlFile(const QString &fileName, const THotSpotLinksArray &table)
{
    // The buffer appends straight to bytes, so the array holds the complete document once the
    // writer returns.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteHotspotXml(&buffer, table);
    SaveFileOrRaise(fileName, bytes);
}
