#pragma once

// Hotspot files: the rectangles of a drawing that link its areas to
// parts-list positions ("N") or to other assemblies ("G").
//
// The SEN file is fixed-column text, one hotspot per line (columns counted
// from 1):
//   1-5 Left, 6-10 Top, 11-15 Right, 16-20 Bottom   integers, left-aligned
//                                                    (trailing blanks go)
//   21                                               link type, "N" or "G"
//   22 to the end                                    the link text, trimmed,
//                                                    "{" "}" become "(" ")"
// The program writes each line as "%5.5d%5.5d%5.5d%5.5d%s%s" in
// Windows-1252 (model/zub_sen_line.h), coordinates clamped to 0 … 99999. A byte-order mark selects UTF-8 or UTF-16 on reading.
//
// The XML variant, written by the image worker, holds one element "Hotspot"
// per hotspot anywhere below the document element, with the children Left,
// Top, Right, Bottom, Art, Text, TextVer and ExtInfo.
//
// Both are read into THotSpotLinksArray, one row per hotspot.

#include "foundation/containers/zub_2d_string_array.h"

#include <QString>
#include <QStringList>

class QIODevice;

// The table of a hotspot file; every cell is text, coordinates are decimal
// drawing pixels. Columns: 0 Text, 1 TextVer, 2 ExtInfo, 3 Art, 4 Left,
// 5 Top, 6 Right, 7 Bottom.
class THotSpotLinksArray : public TCustom2DStringArray
{
public:
    enum Column { ColText, ColTextVer, ColExtInfo, ColArt, ColLeft, ColTop, ColRight, ColBottom };
    static constexpr int ColumnCount = 8;

    THotSpotLinksArray();

    int GetRowCount() const { return RowCount(); }
    QString GetText(int row) const { return GetCell(ColText, row); }
    QString GetTextVer(int row) const { return GetCell(ColTextVer, row); }
    QString GetExtInfo(int row) const { return GetCell(ColExtInfo, row); }
    QString GetArt(int row) const { return GetCell(ColArt, row); }
    QString GetLeft(int row) const { return GetCell(ColLeft, row); }
    QString GetTop(int row) const { return GetCell(ColTop, row); }
    QString GetRight(int row) const { return GetCell(ColRight, row); }
    QString GetBottom(int row) const { return GetCell(ColBottom, row); }

    // A row of a SEN file: TextVer and ExtInfo stay empty.
    void AddSenRow(const QString &text, const QString &art, const QString &left, const QString &top,
        const QString &right, const QString &bottom);
    // A row of an XML hotspot file.
    void AddXmlRow(const QString &text, const QString &textVer, const QString &extInfo,
        const QString &art, const QString &left, const QString &top, const QString &right,
        const QString &bottom);
};

// Empties the table and, when the file exists, reads its lines. A line in
// error is skipped; its message goes to errors when given. A missing file
// leaves the table empty and reports nothing.
void ReadSenFile(const QString &fileName, THotSpotLinksArray &table, QStringList *errors = nullptr);
// The same from an open, seekable device the caller owns.
void ReadSenStream(QIODevice *stream, THotSpotLinksArray &table, QStringList *errors = nullptr);

// Appends the hotspots of an XML hotspot file to the table (rows already in
// it stay). A missing file adds nothing; XML that cannot be parsed raises the
// reader's error.
void ReadHotspotXml(const QString &fileName, THotSpotLinksArray &table);

// One SEN line as the program writes it: the four coordinates as five digits
// with leading zeros (0 for a text that is no integer, clamped to 0 … 99999
// so that the line reads back), the first character of the link type, then
// the text unchanged.
QString FormatSenLine(const QString &left, const QString &top, const QString &right,
    const QString &bottom, const QString &art, const QString &text);
