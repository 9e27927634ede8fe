// The parsers that find the files a document refers to (HTML pages with
// their frames, XML files with their style sheets): any page is read without
// a fault, each file at most once, and no file outside the document's folder.

#include "documents/zub_doku_parsers.h"

#include "zub_fuzz_seeds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace
{

// Made at the first call and shared by all inputs; the folder is removed when the static object is
// destroyed at a normal exit.
QTemporaryDir &Root()
{
    static QTemporaryDir root;
    return root;
}

QString Docs()
{
    return Root().filePath(u"docs"_s);
}

void Write(const QString &path, const QByteArray &bytes)
{
    // Creates the missing parent folders, so a path such as docs/xsl/main.xsl needs no preparation
    // by the caller.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static int fakeArgc = 1;
    static char name[] = "fuzz_doku_parsers";
    static char *fakeArgv[] = { name, nullptr };
    static QCoreApplication app(fakeArgc, fakeArgv);
    // Pages and style sheets the fuzzed document may name.
    Write(Docs() + u"/left.htm"_s,
        "<html><body><img src=\"l.png\"><iframe src=\"doc.htm\"></iframe>"
        "<iframe src=\"right.htm\"></iframe></body></html>");
    // left.htm and right.htm name each other, and left.htm also names doc.htm, the fuzzed page. A
    // parser that followed every reference without remembering what it has read would not come to
    // an end.
    Write(Docs() + u"/right.htm"_s, "<html><frameset><frame src=\"left.htm\"></frameset></html>");
    Write(Docs() + u"/xsl/main.xsl"_s,
        "<?xml version=\"1.0\"?><xsl:stylesheet version=\"1.0\" "
        "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:include href=\"part.xsl\"/>"
        "</xsl:stylesheet>");
    // The same kind of circle for style sheets: main.xsl includes part.xsl, which imports main.xsl
    // again.
    Write(Docs() + u"/xsl/part.xsl"_s,
        "<?xml version=\"1.0\"?><xsl:stylesheet version=\"1.0\" "
        "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:import href=\"main.xsl\"/>"
        "</xsl:stylesheet>");
    // Lies beside the docs folder, not in it. It really exists, so a reference such as
    // ../outside.xsl has something to find.
    Write(Root().filePath(u"outside.xsl"_s), "<?xml version=\"1.0\"?><x/>");

    // The first byte chooses the kind: even HTML, odd XML.
    zubfuzz::WriteSeedsIfEmpty(*argc, *argv,
        {
            { u"frames"_s,
                "\x00<html><frameset><frame src=\"left.htm\"><frame src=\"RIGHT.HTM\">"
                "</frameset></html>" },
            { u"page"_s,
                QByteArray("\x00", 1)
                    + "<html><head><script src=\"js/run.js\"></script><link rel=\"stylesheet\" "
                      "href=\"style.css?v=1\"></head><body background=\"b.gif\"><img "
                      "src=\"..\\pic\\a.gif#x\"><object data=\"player.swf?movie=part.xvl\">"
                      "<param name=\"movie\" value=\"m.swf\"></object><video src=\"v.mp4\" "
                      "poster=\"p.png\"></video><img src=\"file:///etc/passwd\"></body></html>" },
            { u"xml"_s,
                "\x01<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/xsl\" "
                "href=\"xsl/main.xsl\"?>\n<?xml-stylesheet href=\"look.css\"?>\n"
                "<!DOCTYPE d SYSTEM \"d.dtd\">\n<d/>" },
            { u"xml_outside"_s,
                "\x01<?xml version=\"1.0\"?>\n<?xml-stylesheet href=\"../outside.xsl\"?>\n"
                "<?xml-stylesheet href='/dev/zero'?><d/>" },
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool xml = data[0] & 1;
    // The HTML input must be called doc.htm, since left.htm refers to it by that name and so
    // closes a circle through the fuzzed page.
    const QString document = Docs() + (xml ? u"/doc.xml"_s : u"/doc.htm"_s);
    Write(document, QByteArray(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1)));

    // Canonical, because the temporary folder may itself lie behind a symbolic link. The closing
    // slash keeps a neighbour such as docs2 from passing as docs. The folder exists since the
    // start-up; for a missing one the path would be empty and the prefix just a slash, which every
    // absolute path has.
    const QString inside = QDir(Docs()).canonicalPath() + u'/';
    QHash<QString, int> reads;
    TQKFileParser parser;
    parser.SetReader([&reads, &inside](const QString &fileName) -> std::optional<QByteArray> {
        // Counted by the name as the parser passes it, so two spellings of one file count
        // separately.
        if (++reads[fileName] > 1)
            zubfuzz::Fault("a file was read twice");
        // Links and .. are resolved before the comparison. A file that does not exist has an empty
        // canonical path and faults as well, so the parser may ask only for files that are there.
        if (!QFileInfo(fileName).canonicalFilePath().startsWith(inside))
            zubfuzz::Fault("a file outside the document folder was read");
        return ReadPlainDokuFile(fileName);
    });
    parser.Parse(document);
    parser.References();
    return 0;
}
