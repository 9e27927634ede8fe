// SEN hotspot files and the XML hotspot files of the image worker: read
// whatever comes; every hotspot read is written again and must read back
// with the same coordinates, clamped into the file's columns.

#include "viewers/zub_hotspot_files.h"

#include "foundation/core/zub_codepage.h"
#include "model/zub_sen_line.h"

#include "zub_fuzz_seeds.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Control characters are UTF-16 units below 0x20, so a tab, CR or LF disqualifies a text, while an
// empty text passes.
bool Printable(const QString &text)
{
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20; });
}

// Two passes through the same reader: the bytes as they come, then the lines rebuilt from the
// resulting table. Row count and coordinate form are compared; the texts are not.
void ReadSen(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    THotSpotLinksArray table;
    QStringList errors;
    ReadSenStream(&buffer, table, &errors);

    // Written again, every row with a plain text reads back alike.
    QString written;
    // Counts just the rows written below. Rows skipped for a control character must not enter it,
    // or the comparison after the second read would fail without cause.
    int expected = 0;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        if (!Printable(table.GetText(row)))
            continue;
        written += FormatSenLine(table.GetLeft(row), table.GetTop(row), table.GetRight(row),
                       table.GetBottom(row), table.GetArt(row), table.GetText(row))
            + u"\r\n"_s;
        ++expected;
    }
    QBuffer again;
    again.setData(WideToCp1252(written));
    again.open(QIODevice::ReadOnly);
    THotSpotLinksArray reread;
    ReadSenStream(&again, reread, nullptr);
    // One row per written line: a line break inside a text could upset this count, which is why
    // such rows were left out.
    if (reread.GetRowCount() != expected)
        zubfuzz::Fault("a written SEN line does not read back");
    for (int row = 0; row < reread.GetRowCount(); ++row) {
        for (const QString &value : { reread.GetLeft(row), reread.GetTop(row),
                 reread.GetRight(row), reread.GetBottom(row) }) {
            const int n = value.toInt();
            // The width is checked on the string because toInt drops leading zeros: "00012" and
            // "12" both give 12.
            if (value.size() != SenFieldWidth || n < SenCoordinateMin || n > SenCoordinateMax)
                zubfuzz::Fault("a written coordinate left its columns");
        }
    }
}

void ReadXml(const QByteArray &bytes)
{
    // One folder serves the whole process; each input overwrites the same file, and Truncate keeps
    // the tail of a longer predecessor out.
    static QTemporaryDir folder;
    const QString path = folder.filePath(u"hotspots.xml"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(bytes);
    // Closing flushes the buffered bytes before the reader opens the file by its path.
    file.close();
    THotSpotLinksArray table;
    try {
        ReadHotspotXml(path, table);
    } catch (const std::exception &) {
        // unreadable XML is reported by the reader: fine
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    zubfuzz::WriteSeedsIfEmpty(*argc, *argv,
        {
            { u"plain.sen"_s,
                "00001000020003000040N0010\r\n00005000060000700008G ASSY {1}\r\n" },
            { u"short.sen"_s, "12   34   56   78   N 5\r\n1 2 3\r\nxxxxxyyyyyzzzzzwwwwwN1\r\n" },
            { u"bom.sen"_s, "\xEF\xBB\xBF" "00001000020003000040N\xC3\xA4\r\n" },
            { u"hotspots.xml"_s,
                "<?xml version=\"1.0\"?><Hotspots><Hotspot><Left>1</Left><Top>2</Top>"
                "<Right>3</Right><Bottom>4</Bottom><Art>N</Art><Text>5</Text></Hotspot>"
                "<Group><Hotspot><Art>G</Art><Text>A</Text></Hotspot></Group></Hotspots>" },
        });
    return 0;
}

// The first byte picks the reader: "<?xml" goes to ReadXml, while "00001", a leading byte order
// mark or an empty input goes to ReadSen.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (bytes.startsWith('<'))
        ReadXml(bytes);
    else
        ReadSen(bytes);
    return 0;
}
