#pragma once

// Writes a hotspot table as the XML hotspot file that ReadHotspotXml reads:
// a document element "Hotspots" with one "Hotspot" per row, each with the
// children Left, Top, Right, Bottom, Art, Text, TextVer and ExtInfo. The
// image worker answers hotspot requests with such a file.

#include <QString>

class QIODevice;
class THotSpotLinksArray;

// UTF-8 with an XML declaration.
void WriteHotspotXml(QIODevice *device, const THotSpotLinksArray &table);
// Replaces the file as a whole; raises when it cannot be written.
void WriteHotspotXmlFile(const QString &fileName, const THotSpotLinksArray &table);
