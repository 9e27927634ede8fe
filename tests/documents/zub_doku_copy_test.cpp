// Copying documents with the files they refer to: the parsers, the rule
// that maps references between two catalogue trees, ciphers, program
// documents and PDF files without PDFBox.

#include "documents/zub_doku_copy.h"
#include "documents/zub_doku_parsers.h"
#include "documents/zub_pdf_security.h"

#include "authoring/zub_authoring_services.h"

#include "foundation/archive/zub_crypt.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using zubtest::ReadBytes;
using zubtest::WriteBytes;

namespace
{

// A message as the user reads it.
QString T(const QString &text)
{
    // Expected messages take the same way through the translation as the program's own, so the
    // comparisons do not depend on the language that is set.
    return TranslateW(text);
}

// The literal's full length is kept, 17 bytes with both zero bytes. Made from a plain C string,
// the array would end at the first zero, after 7 bytes.
const QByteArray kGif = QByteArrayLiteral("GIF89a\x01\x00\x01\x00picture");

// Gives each test a new folder for its source and target trees; all paths in the tests are
// relative to it.
class DokuCopy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = zubtest::NewFolder();
        // No PDFBox unless a test sets it.
        SetPdfBoxJarPath(m_root + u"/no/pdfbox2.jar"_s);
    }
    // The path outlives the single test, so it is emptied again and does not reach tests that run
    // later.
    void TearDown() override { SetPdfBoxJarPath(QString()); }

    QString Path(const QString &relative) const { return m_root + u'/' + relative; }
    void Write(const QString &relative, const QByteArray &bytes) const
    {
        WriteBytes(Path(relative), bytes);
    }
    bool Exists(const QString &relative) const { return QFileInfo::exists(Path(relative)); }

    QString m_root;
};

} // namespace

// --- the tail rule ----------------------------------------------------------

struct TTailCase {
    const char *name;
    QString source;
    QString target;
    // The expected return value. When it is false, both heads are expected to be empty.
    bool heads;
    QString sourceHead;
    QString targetHead;
};

// GoogleTest finds this function through the type of its argument and prints a failed case by its
// name instead of its raw bytes.
void PrintTo(const TTailCase &c, std::ostream *os)
{
    *os << c.name;
}

class CommonPathTailTable : public ::testing::TestWithParam<TTailCase>
{
};

TEST_P(CommonPathTailTable, HeadsAreThePathsWithoutTheSharedFolderNames)
{
    const TTailCase &c = GetParam();
    QString sourceHead;
    QString targetHead;
    // For /d/Update/Doku/de and /c/Catalogue/Doku/de the shared tail is /Doku/de, which leaves
    // /d/Update and /c/Catalogue as heads. The heads are compared after a false result too.
    EXPECT_EQ(CommonPathTail(c.source, c.target, sourceHead, targetHead), c.heads);
    EXPECT_EQ(sourceHead, c.sourceHead);
    EXPECT_EQ(targetHead, c.targetHead);
}

// In the last case the heads differ in depth, one folder against three. The paths are compared
// from their ends, so this does not matter.
INSTANTIATE_TEST_SUITE_P(Cases, CommonPathTailTable,
    ::testing::Values(
        // "Update" and "Catalogue" end alike in "e": the tail starts at the
        // last "/" met, not where the letters stop agreeing.
        TTailCase { "SharedFolderNames", u"/d/Update/Doku/de"_s, u"/c/Catalogue/Doku/de"_s, true,
            u"/d/Update"_s, u"/c/Catalogue"_s },
        TTailCase { "NameEndsAlikeOnly", u"/d/xDoku"_s, u"/c/yDoku"_s, false, {}, {} },
        TTailCase { "NothingShared", u"/d/a"_s, u"/c/b"_s, false, {}, {} },
        // The same folder would make "/" the head of everything.
        TTailCase { "SameFolder", u"/d/Doku"_s, u"/d/Doku"_s, false, {}, {} },
        // One folder is the shared tail itself: its head would be nothing,
        // and a head of nothing takes in every file of the machine.
        TTailCase { "SourceIsTheTail", u"/Doku/de"_s, u"/c/Catalogue/Doku/de"_s, false, {}, {} },
        TTailCase { "TargetIsTheTail", u"/d/Update/Doku/de"_s, u"/Doku/de"_s, false, {}, {} },
        TTailCase { "LongerTarget", u"/u/Doku/de"_s, u"/srv/cat/v2/Doku/de"_s, true, u"/u"_s,
            u"/srv/cat/v2"_s }),
    [](const auto &info) { return std::string(info.param.name); });

// --- HTML pages -------------------------------------------------------------

TEST_F(DokuCopy, HtmlPage_TakesItsPictureFromTheSiblingFolderAlong)
{
    // Source and target folder share the tail Doku/de, so src maps to dst: ../../Pictures/a.gif is
    // src/Pictures/a.gif and arrives as dst/Pictures/a.gif. One level further up, outside.gif lies
    // above src and has no counterpart. BACK.GIF has to find the file back.gif despite the
    // different case.
    Write(u"src/Doku/de/page.htm"_s,
        "<html><head><script src=\"js/run.js\"></script>"
        "<link rel=\"stylesheet\" href=\"style.css\"></head>"
        "<body background=\"BACK.GIF\"><img src=\"../../Pictures/a.gif\">"
        "<img src=\"../../Pictures/gone.gif\">"
        "<img src=\"../../../outside.gif\">"
        "<img src=\"http://example.invalid/remote.gif\">"
        "<a href=\"other.htm\">link</a></body></html>");
    // The script and the style sheet each name a picture that does not exist. As neither file is
    // searched for references, the pictures must not turn up as missing either.
    Write(u"src/Doku/de/js/run.js"_s, "document.write('<img src=\"never.gif\">');");
    Write(u"src/Doku/de/style.css"_s, "body { background: url(css.gif) }");
    Write(u"src/Doku/de/back.gif"_s, kGif);
    Write(u"src/Pictures/a.gif"_s, kGif);
    // The file does exist, so its absence from the target comes from the mapping rule and not from
    // a missing source.
    Write(u"outside.gif"_s, kGif);
    Write(u"src/Doku/de/other.htm"_s, "<html></html>");

    QStringList messages;
    ASSERT_TRUE(CopyDokuWithReferences(Path(u"src/Doku/de/page.htm"_s),
        Path(u"dst/Doku/de/copy.htm"_s), true, QString(), &messages));

    // The page is copied byte for byte although it gets a new name. Its references are not
    // rewritten, so the other files must land at the same places relative to it.
    EXPECT_EQ(
        ReadBytes(Path(u"dst/Doku/de/copy.htm"_s)), ReadBytes(Path(u"src/Doku/de/page.htm"_s)));
    EXPECT_EQ(ReadBytes(Path(u"dst/Pictures/a.gif"_s)), kGif);
    EXPECT_TRUE(Exists(u"dst/Doku/de/js/run.js"_s));
    EXPECT_TRUE(Exists(u"dst/Doku/de/style.css"_s));
    EXPECT_TRUE(Exists(u"dst/Doku/de/back.gif"_s));
    // Links are not fetched by a browser, scripts do not run, the picture
    // outside both trees stays where it is.
    EXPECT_FALSE(Exists(u"dst/Doku/de/other.htm"_s));
    EXPECT_FALSE(Exists(u"dst/Doku/de/never.gif"_s));
    EXPECT_FALSE(Exists(u"dst/outside.gif"_s));
    // The whole list is compared: only the missing picture is reported, while the remote one, the
    // linked page and the picture outside are passed over without a message.
    EXPECT_EQ(messages,
        QStringList { T(u"!!Datei: %s wurde nicht gefunden"_s)
                          .replace(u"%s"_s, Path(u"src/Pictures/gone.gif"_s)) });
}

TEST_F(DokuCopy, HtmlFrames_AreParsedOnceEvenWhenTheyReferToEachOther)
{
    // The index frames both pages, and these frame each other. A parser that did not remember the
    // pages it has read would go round in circles.
    Write(u"src/index.html"_s,
        "<html><frameset><frame src=\"left.html\"><frame src=\"right.html\"></frameset></html>");
    Write(u"src/left.html"_s,
        "<html><body><img src=\"l.png\"><iframe src=\"right.html\"></iframe></body></html>");
    Write(u"src/right.html"_s,
        "<html><body><img src=\"r.png\"><iframe src=\"left.html\"></iframe></body></html>");
    Write(u"src/l.png"_s, "l");
    Write(u"src/r.png"_s, "r");

    TQKFileParser parser;
    parser.Parse(Path(u"src/index.html"_s));
    // Each file is listed once and in alphabetical order, though both pages are referred to twice.
    // The index is missing from the list because no page refers to it.
    EXPECT_EQ(parser.References(),
        QStringList({ Path(u"src/l.png"_s), Path(u"src/left.html"_s), Path(u"src/r.png"_s),
            Path(u"src/right.html"_s) }));
}

// A reader that counts how often each file is read.
struct TCountingReader {
    // Held through a shared pointer, so every copy of the reader function counts into the same
    // map, and the const method below can hand it out.
    std::shared_ptr<QMap<QString, int>> reads = std::make_shared<QMap<QString, int>>();
    TDokuFileReader Reader() const
    {
        // The function holds its own share of the map and stays valid even when the struct is
        // gone.
        return [reads = reads](const QString &fileName) {
            // Counted before the read, so an attempt that fails is counted too.
            ++(*reads)[fileName];
            return ReadPlainDokuFile(fileName);
        };
    }
};

TEST_F(DokuCopy, HtmlFrames_NinePagesFramingEachOtherAreEachReadOnce)
{
    QStringList pages;
    for (int i = 0; i < 9; ++i)
        pages.append(Path(u"src/p%1.htm"_s.arg(i)));
    // Every page frames all nine, itself included, which makes 81 frame references. Each page also
    // has a picture of its own, for which no file is written.
    for (int i = 0; i < 9; ++i) {
        QByteArray page = "<html><frameset>";
        for (int j = 0; j < 9; ++j)
            page += "<frame src=\"p" + QByteArray::number(j) + ".htm\">";
        WriteBytes(pages.at(i), page + "</frameset><img src=\"i" + QByteArray::number(i)
                + ".png\"></html>");
    }
    TCountingReader counter;
    TQKFileParser parser;
    parser.SetReader(counter.Reader());
    parser.Parse(pages.first());
    for (const QString &page : std::as_const(pages))
        EXPECT_EQ(counter.reads->value(page), 1) << page.toStdString();
    // Nine entries are just the pages, so the pictures were never asked of the reader.
    EXPECT_EQ(counter.reads->size(), 9);
    // every page and every page's picture
    EXPECT_EQ(parser.References().size(), 18);
}

TEST_F(DokuCopy, XmlFile_ReadsOnlyFilesInsideItsFolderAndUpToTheSizeLimit)
{
    Write(u"outside/secret.xsl"_s, "<?xml version=\"1.0\"?><secret/>");
    Write(u"src/ok.xsl"_s, "<?xml version=\"1.0\"?><ok/>");
    // The link lies in the right folder but leads out of it, so comparing the names alone would
    // not be enough; the place it points to counts.
    ASSERT_TRUE(QFile::link(Path(u"outside/secret.xsl"_s), Path(u"src/link.xsl"_s)));
    {
        // sparse: one byte over the limit costs no disk
        QFile huge(Path(u"src/huge.xsl"_s));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // One byte over the limit is the smallest size that has to be refused.
        ASSERT_TRUE(huge.resize(MaxDokuFileBytes + 1));
    }
    // Five style sheets are named: an endless device, a file outside the folder, a link to that
    // file, one that is too large and an ordinary one. Only the last may be read.
    Write(u"src/data.xml"_s,
        "<?xml version=\"1.0\"?>\n"
        "<?xml-stylesheet type=\"text/xsl\" href=\"/dev/zero\"?>\n"
        "<?xml-stylesheet type=\"text/xsl\" href=\"../outside/secret.xsl\"?>\n"
        "<?xml-stylesheet type=\"text/xsl\" href=\"link.xsl\"?>\n"
        "<?xml-stylesheet type=\"text/xsl\" href=\"huge.xsl\"?>\n"
        "<?xml-stylesheet type=\"text/xsl\" href=\"ok.xsl\"?>\n<data/>");

    TCountingReader counter;
    TQKFileParser parser;
    parser.SetReader(counter.Reader());
    parser.Parse(Path(u"src/data.xml"_s));
    // The keys of a QMap come sorted, so the comparison does not depend on the order of reading.
    // Refused files must not even reach the reader.
    EXPECT_EQ(counter.reads->keys(), QStringList({ Path(u"src/data.xml"_s), Path(u"src/ok.xsl"_s) }));
    // still listed: the copy decides what it takes along
    EXPECT_TRUE(parser.References().contains(Path(u"src/huge.xsl"_s)));
    // Joined into one text, so each check below finds its file wherever the message stands in the
    // list.
    const QString messages = parser.Messages().join(u'\n');
    EXPECT_TRUE(messages.contains(Path(u"outside/secret.xsl"_s))) << messages.toStdString();
    // The message names the link as the document refers to it, not the file it leads to.
    EXPECT_TRUE(messages.contains(Path(u"src/link.xsl"_s))) << messages.toStdString();
    EXPECT_TRUE(messages.contains(
        T(u"!!Datei ist zu groß zum Lesen:"_s) + u' ' + Path(u"src/huge.xsl"_s)))
        << messages.toStdString();
}

TEST_F(DokuCopy, ObjectParameters_NameFurtherFiles)
{
    // Three ways to name a file: the data attribute, the src of an embed element and a param
    // element. The data value gives two files, player.swf before the question mark and part.xvl as
    // the value of movie. The parameter is found as "movie" and as "Movie".
    Write(u"src/p.htm"_s,
        "<html><body><object data=\"player.swf?movie=part.xvl\"></object>"
        "<embed src=\"clip.avi\"><object><param name=\"Movie\" "
        "value=\"m.swf\"></object></body></html>");
    TQKFileParser parser;
    parser.Parse(Path(u"src/p.htm"_s));
    EXPECT_EQ(parser.References(),
        QStringList({ Path(u"src/clip.avi"_s), Path(u"src/m.swf"_s), Path(u"src/part.xvl"_s),
            Path(u"src/player.swf"_s) }));
}

TEST_F(DokuCopy, SoundAndMediaElements_NameTheirFiles)
{
    // The video element names two files, its source and its poster, so five elements give six
    // references.
    Write(u"src/m.htm"_s,
        "<html><body><bgsound src=\"b.wav\"><audio src=\"a.mp3\"></audio>"
        "<video src=\"v.mp4\" poster=\"v.png\"><source src=\"s.webm\">"
        "<track src=\"t.vtt\"></video></body></html>");
    TQKFileParser parser;
    parser.Parse(Path(u"src/m.htm"_s));
    QStringList references = parser.References();
    // Sorted here, so this test asks only which files are found and not in which order.
    references.sort();
    EXPECT_EQ(references,
        QStringList({ Path(u"src/a.mp3"_s), Path(u"src/b.wav"_s), Path(u"src/s.webm"_s),
            Path(u"src/t.vtt"_s), Path(u"src/v.mp4"_s), Path(u"src/v.png"_s) }));
}

// --- XML files --------------------------------------------------------------

TEST_F(DokuCopy, XmlFile_CopiesItsStylesheetAndTheIncludedOne_CssIsNotRead)
{
    // The document names three files itself; part.xsl is reached only through main.xsl, so the
    // style sheet has to be read as well.
    Write(u"src/Doku/data.xml"_s,
        "<?xml version=\"1.0\"?>\n"
        "<?xml-stylesheet type=\"text/xsl\" href=\"xsl/main.xsl\"?>\n"
        "<?xml-stylesheet type=\"text/css\" href=\"look.css\"?>\n"
        "<!DOCTYPE data SYSTEM \"data.dtd\">\n<data/>");
    Write(u"src/Doku/xsl/main.xsl"_s,
        "<?xml version=\"1.0\"?>\n"
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:include href=\"part.xsl\"/></xsl:stylesheet>");
    // Includes main.xsl in turn, so the parser must not read a style sheet again that it has
    // already seen. The name counts from the folder of the including file, here xsl.
    Write(u"src/Doku/xsl/part.xsl"_s,
        "<?xml version=\"1.0\"?>\n"
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:include href=\"main.xsl\"/></xsl:stylesheet>");
    // Were the style sheet read as XML, its missing header would be reported.
    Write(u"src/Doku/look.css"_s, "data { color: red }");
    Write(u"src/Doku/data.dtd"_s, "<!ELEMENT data EMPTY>");

    QStringList messages;
    ASSERT_TRUE(CopyDokuWithReferences(
        Path(u"src/Doku/data.xml"_s), Path(u"dst/Doku/data.xml"_s), true, QString(), &messages));
    for (const char *file : { "data.xml", "xsl/main.xsl", "xsl/part.xsl", "look.css", "data.dtd" })
        EXPECT_TRUE(Exists(u"dst/Doku/"_s + QLatin1StringView(file))) << file;
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(DokuCopy, XmlFile_WithoutHeaderOrEmpty_IsReportedAndStillCopied)
{
    Write(u"src/none.xml"_s, "<data/>");
    // The file holds nothing but the three bytes of a UTF-8 byte order mark. It is not empty on
    // disk, but is reported as having the length 0.
    Write(u"src/empty.xml"_s, "\xEF\xBB\xBF");
    QStringList messages;
    ASSERT_TRUE(CopyDokuWithReferences(
        Path(u"src/none.xml"_s), Path(u"dst/none.xml"_s), true, QString(), &messages));
    // Uses the same list again: messages are added to those of the first copy and do not replace
    // them.
    ASSERT_TRUE(CopyDokuWithReferences(
        Path(u"src/empty.xml"_s), Path(u"dst/empty.xml"_s), true, QString(), &messages));
    // A missing header gives two messages, the report with the file's name and then the text found
    // in the file.
    EXPECT_EQ(messages,
        QStringList({ T(u"!!Der XML-Header ist unvollständig oder fehlt in Datei:"_s) + u' '
                + Path(u"src/none.xml"_s),
            u"<data/>"_s, T(u"!!Datei hat die Länge 0:"_s) + u' ' + Path(u"src/empty.xml"_s) }));
    EXPECT_TRUE(Exists(u"dst/none.xml"_s));
}

// --- the copy operations ----------------------------------------------------

TEST_F(DokuCopy, MissingOrPatternSource_IsNotCopied)
{
    // Three sources that cannot be copied: a missing file, a name with a wildcard and a web
    // address.
    QStringList messages;
    EXPECT_FALSE(
        CopyDokuWithReferences(Path(u"gone.htm"_s), Path(u"t.htm"_s), true, {}, &messages));
    EXPECT_FALSE(CopyDokuWithReferences(Path(u"*.htm"_s), Path(u"t.htm"_s), true, {}, &messages));
    EXPECT_FALSE(
        CopyDokuWithReferences(u"http://127.0.0.1/a.htm"_s, Path(u"t.htm"_s), true, {}, &messages));
    // Only two messages for three refusals: the web address gives false without one. The wildcard
    // is not expanded; the name is reported as it was given.
    EXPECT_EQ(messages,
        QStringList({ T(u"!!Kann Datei %s nicht finden"_s).replace(u"%s"_s, Path(u"gone.htm"_s)),
            T(u"!!Kann Datei %s nicht finden"_s).replace(u"%s"_s, Path(u"*.htm"_s)) }));
}

TEST_F(DokuCopy, TargetThatCannotBeWritten_GivesFalseAndNamesTheFile)
{
    Write(u"src/a.htm"_s, "<html><body><img src=\"a.gif\"></body></html>");
    Write(u"src/a.gif"_s, kGif);
    // A file in the place of the folder stops the copy whatever rights the user has, which a
    // folder without write permission would not do for root.
    Write(u"blocked"_s, "a file where the target folder should be");
    QStringList messages;
    EXPECT_FALSE(CopyDokuWithReferences(
        Path(u"src/a.htm"_s), Path(u"blocked/a.htm"_s), true, {}, &messages));
    // The message names the source, not the target, and nothing is reported for the picture.
    EXPECT_EQ(messages,
        QStringList {
            T(u"!!Datei %s kann nicht kopiert werden"_s).replace(u"%s"_s, Path(u"src/a.htm"_s)) });
    // The deciphering copy also answers with false, here without a list for messages, while the
    // copy through the server throws instead.
    EXPECT_FALSE(CopyDokuDeciphered(Path(u"src/a.htm"_s), Path(u"blocked/a.htm"_s), {}, nullptr));
    EXPECT_THROW(
        CopyDokuThroughServer(Path(u"src/a.htm"_s), Path(u"blocked/a.htm"_s), {}, nullptr, {}),
        QKException);
}

TEST_F(DokuCopy, ProgramDocument_CopiesItsWholeFolderTree)
{
    // For a program the folder is taken as a whole: none of the other files is named anywhere, yet
    // those below Doc go along with their subfolders.
    Write(u"src/Doc/setup.exe"_s, "MZ");
    Write(u"src/Doc/data/a.cab"_s, "cab");
    Write(u"src/Doc/deep/er/b.ini"_s, "ini");
    // Lies beside the folder Doc and not in it, so it marks the upper end of what is copied.
    Write(u"src/other.txt"_s, "not below");
    ASSERT_TRUE(CopyDokuWithReferences(
        Path(u"src/Doc/setup.exe"_s), Path(u"dst/Prog/setup.exe"_s), true, {}, nullptr));
    // The folder is called Doc in the source and Prog in the target. The files keep their place
    // relative to the program, whatever the folder's name.
    EXPECT_EQ(ReadBytes(Path(u"dst/Prog/data/a.cab"_s)), "cab");
    EXPECT_EQ(ReadBytes(Path(u"dst/Prog/deep/er/b.ini"_s)), "ini");
    EXPECT_FALSE(Exists(u"dst/other.txt"_s));
}

TEST_F(DokuCopy, RtfDocument_IsCopiedAlone)
{
    Write(u"src/a.rtf"_s, "{\\rtf1 {\\field{\\*\\fldinst INCLUDEPICTURE \"b.gif\"}}}");
    // The picture exists, so its absence from the target shows that the field in the RTF text is
    // not followed.
    Write(u"src/b.gif"_s, kGif);
    QStringList messages;
    ASSERT_TRUE(
        CopyDokuWithReferences(Path(u"src/a.rtf"_s), Path(u"dst/a.rtf"_s), true, {}, &messages));
    EXPECT_FALSE(Exists(u"dst/b.gif"_s));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DokuCopy, Key_EnciphersPageAndPicture_DecipheredCopyGivesThemBack)
{
    const QByteArray page = "<html><body><img src=\"../../Pictures/a.gif\"></body></html>";
    Write(u"src/Doku/de/page.htm"_s, page);
    Write(u"src/Pictures/a.gif"_s, kGif);
    const QString key = u"doc-key"_s;
    // A key enciphers the files on their way to the target, the picture just as the page that
    // refers to it.
    ASSERT_TRUE(CopyDokuWithReferences(
        Path(u"src/Doku/de/page.htm"_s), Path(u"enc/Doku/de/page.htm"_s), true, key, nullptr));
    EXPECT_NE(ReadBytes(Path(u"enc/Doku/de/page.htm"_s)), page);
    EXPECT_NE(ReadBytes(Path(u"enc/Pictures/a.gif"_s)), kGif);

    // The enciphered page is read deciphered to find its picture.
    QStringList messages;
    ASSERT_TRUE(CopyDokuDeciphered(
        Path(u"enc/Doku/de/page.htm"_s), Path(u"plain/Doku/de/page.htm"_s), key, &messages));
    EXPECT_EQ(ReadBytes(Path(u"plain/Doku/de/page.htm"_s)), page);
    EXPECT_EQ(ReadBytes(Path(u"plain/Pictures/a.gif"_s)), kGif);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();

    // The update import keeps the files enciphered.
    ASSERT_TRUE(CopyDokuThroughServer(
        Path(u"enc/Doku/de/page.htm"_s), Path(u"upd/Doku/de/page.htm"_s), key, &messages, {}));
    // Compared with the enciphered files, not the plain ones. The picture has arrived too, so its
    // reference was found in the page although the page is passed on enciphered.
    EXPECT_EQ(
        ReadBytes(Path(u"upd/Doku/de/page.htm"_s)), ReadBytes(Path(u"enc/Doku/de/page.htm"_s)));
    EXPECT_EQ(ReadBytes(Path(u"upd/Pictures/a.gif"_s)), ReadBytes(Path(u"enc/Pictures/a.gif"_s)));
}

TEST_F(DokuCopy, PlainCopy_ReplacesADifferentTargetAndLeavesAnEqualOneAlone)
{
    Write(u"a.txt"_s, "new");
    Write(u"b.txt"_s, "old!");
    // An empty key makes this a plain copy, and the existing target is replaced without an error.
    CopyOrEncipherFile(Path(u"a.txt"_s), Path(u"b.txt"_s), QString());
    EXPECT_EQ(ReadBytes(Path(u"b.txt"_s)), "new");

    // A fixed time long ago: writing the file again would set the current time, so an unchanged
    // stamp shows that the equal target was not touched.
    const QDateTime stamp = QDateTime::fromSecsSinceEpoch(1500000000);
    QFile same(Path(u"b.txt"_s));
    // Qt sets a file's time only while the file is open. It is closed again before the copy, so
    // that no open handle is in the way.
    ASSERT_TRUE(same.open(QIODevice::ReadWrite));
    ASSERT_TRUE(same.setFileTime(stamp, QFileDevice::FileModificationTime));
    same.close();
    CopyOrEncipherFile(Path(u"a.txt"_s), Path(u"b.txt"_s), QString());
    EXPECT_EQ(QFileInfo(Path(u"b.txt"_s)).lastModified(), stamp);
}

TEST_F(DokuCopy, PdfWithoutPdfBox_IsCopiedAndReported)
{
    // Begins like a PDF file but is none, which does not matter here because no PDFBox looks into
    // it.
    Write(u"src/a.pdf"_s, "%PDF-1.4 not really");
    QStringList messages;
    ASSERT_TRUE(
        CopyDokuWithReferences(Path(u"src/a.pdf"_s), Path(u"dst/a.pdf"_s), false, {}, &messages));
    // Without PDFBox the copy still succeeds and the bytes stay as they are; what is lost is told
    // by a single message.
    EXPECT_EQ(ReadBytes(Path(u"dst/a.pdf"_s)), "%PDF-1.4 not really");
    EXPECT_EQ(messages, QStringList { T(u"!!PDF-Verschlüsselung nicht verfügbar"_s) });
}

TEST_F(DokuCopy, DocumentPool_CopiesThroughTheRegisteredCopy)
{
    Write(u"src/p.htm"_s, "<html><body><img src=\"img/a.gif\"></body></html>");
    Write(u"src/img/a.gif"_s, kGif);
    // Puts the document module's copy behind DocumentCopy(), through which the call below reaches
    // it.
    RegisterDocumentCopy();
    QStringList messages;
    // The result is kept and checked only after the registration is taken back. An ASSERT at this
    // point would leave the test early when the copy fails, and the copy would stay registered for
    // later tests.
    const bool copied
        = DocumentCopy().CopyDocument(Path(u"src/p.htm"_s), Path(u"pool/x(1).htm"_s), messages);
    SetDocumentCopy(nullptr);
    ASSERT_TRUE(copied);
    // The folders src and pool share no name, so the picture keeps its place relative to the page:
    // src/img/a.gif becomes pool/img/a.gif. The new name of the page plays no part in this.
    EXPECT_EQ(ReadBytes(Path(u"pool/img/a.gif"_s)), kGif);
}

TEST(DokuParsable, ExtensionsWithOrWithoutDot)
{
    // The leading dot is optional, and upper and lower case make no difference.
    for (const QString &ext :
        { u"html"_s, u".HTM"_s, u"rtf"_s, u"Xml"_s, u"doc"_s, u".docx"_s, u"docm"_s })
        EXPECT_TRUE(IsParsableDoku(ext)) << ext.toStdString();
    // The answer for xsl concerns a document of that type. A style sheet that an XML file refers
    // to is still read, as the tests above show. No extension at all gives false.
    for (const QString &ext : { u"pdf"_s, u"css"_s, u"xsl"_s, QString() })
        EXPECT_FALSE(IsParsableDoku(ext)) << ext.toStdString();
}
