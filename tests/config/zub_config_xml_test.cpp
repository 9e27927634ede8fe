// The DOM-based configuration file: the shared file format (checked against the
// golden files of the fast class, in both directions), compressed and
// enciphered files, the skeleton of a new file, key names, deletions, batches
// and reloads.

#include "config/zub_config_xml.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/archive/zub_compression.h"
#include "foundation/archive/zub_crypt.h"

#include "config_golden_cases.h"
#include "config_test_util.h"

#include <QBuffer>
#include <QThread>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace configtest;

namespace
{

// The skeleton ends with a line break after the closing tag, while a file saved after a change
// ends with the tag itself. The batch test below relies on this difference to tell whether a file
// was written again.
const QByteArray SkeletonBytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                 "<VANDREL Version=\"1.1\">\r\n</VANDREL>\r\n";

// The fast class hands an attribute back through a reference parameter; this turns it into a
// return value that can be compared in a single expression.
QString ValueOf(TZubConfigXMLFast &config, const QString &key, const QString &name)
{
    QString value;
    config.ReadAttribute(key, name, value);
    return value;
}

// --- the shared format: golden files of the fast class ------------------------------

// A row named after its golden folder below tests/config/data.
struct CrossCase : NamedRow {
    // Runs inside one batch, so the whole set of changes reaches the file in a single save.
    std::function<void(TZubConfigXML &)> write;
    // Reads the file through both classes.
    std::function<void(TZubConfigXML &)> checkDom;
    // Kept apart from checkDom because the checks take different classes; a row may also test more
    // through one class than through the other, as "typed_values" does.
    std::function<void(TZubConfigXMLFast &)> checkFast;
};

using ConfigXmlCrossTest = testing::TestWithParam<CrossCase>;

// The same changes made through the document give the very bytes the fast
// class writes; the fast class reads what the document wrote, and the document
// reads the fast class's file.
TEST_P(ConfigXmlCrossTest, WritesTheFastClassGoldenFileAndReadsIt)
{
    const CrossCase &c = GetParam();
    const QString golden = GoldenFile(c.name);
    const QString path = NewFolder() + u"/golden.cfg"_s;
    // The file written here stays at the path, and the fast class opens it next. That covers the
    // direction from document to fast class.
    EXPECT_EQ(ChangeInBatch<TZubConfigXML>(path, c.write), ReadBytes(golden));

    TZubConfigXMLFast fast;
    fast.OpenFile(path);
    c.checkFast(fast);

    // The golden file is copied into a scratch folder first, so that no access through the class
    // can change the reference data.
    const QString copy = NewFolder() + u"/from_fast.cfg"_s;
    WriteBytes(copy, ReadBytes(golden));
    TZubConfigXML dom;
    dom.OpenFile(copy);
    ASSERT_TRUE(dom.Loaded());
    c.checkDom(dom);
    // Loading the golden file and turning the document back into bytes must change nothing, not
    // even line breaks or escapes.
    EXPECT_EQ(dom.DocumentBytes(), ReadBytes(golden));
}

// The empty key stands for the root element, and so does the root's tag name "VANDREL". The
// attribute Note contains both a line break and the literal text "&lt;". Both have to be escaped
// in the file, because an XML parser turns a raw line break in an attribute into a blank and would
// read a bare "&lt;" as "<".
INSTANTIATE_TEST_SUITE_P(Files, ConfigXmlCrossTest,
    testing::Values(
        CrossCase { "typed_values", WriteTypedValues,
            [](TZubConfigXML &c) {
                CheckTypedValues(c);
                EXPECT_EQ(c.ReadAttribute(QString(), u"ProgVersion"_s), u"6.1.0.12"_s);
                EXPECT_EQ(c.ReadAttribute(u"TEXT\\Markup"_s, u"Note"_s), u"x<y\r\nz &lt;"_s);
                EXPECT_EQ(c.ReadAttributes(u"WINDOW\\Rect\\TRect0"_s),
                    (QStringList { u"Top|20"_s, u"Left|10"_s, u"Right|310"_s, u"Bottom|220"_s }));
                EXPECT_EQ(c.ReadSubKeys(u"VANDREL"_s),
                    (QStringList { u"VIEWER"_s, u"TEXT"_s, u"WINDOW"_s, u"EMPTY"_s }));
            },
            CheckTypedValuesFast },
        CrossCase { "list_escapes", WriteListEscapes, CheckListEscapes, CheckListEscapes }),
    RowName);

// A hand-edited file: the document keeps comments and processing instructions
// and writes the rest in the file layout; the fast class reads the result.
TEST(ConfigXmlGolden, ForeignFile_KeepsCommentsAndReadsBackThroughTheFastClass)
{
    const QString path = NewFolder() + u"/foreign.xml"_s;
    WriteBytes(path, ReadBytes(zubtest::DataFile(u"foreign_file/input.qkk"_s)));
    {
        TZubConfigXML config;
        config.OpenFile(path);
        ASSERT_TRUE(config.Loaded());
        // The root has a name of its own here. Key paths start below the root, so the reads that
        // follow work without naming it.
        EXPECT_EQ(config.RootElement().tagName(), u"PROJEKT"_s);
        EXPECT_EQ(config.ReadString(u"VIEWER\\Kennung"_s, QString()), u"Demo & <Test>"_s);
        EXPECT_EQ(config.ReadString(u"VIEWER/Titel"_s, QString()), u"Zeile 1\r\nZeile 2"_s);
        EXPECT_EQ(config.ReadString(u"VIEWER\\Roh"_s, QString()), u"<b>fett</b>"_s);
        EXPECT_EQ(config.ReadInteger(u"VIEWER\\Anzahl"_s, 0), 3);
        EXPECT_EQ(
            config.ReadStrings(u"VIEWER\\Liste"_s), (QStringList { u"eins"_s, u"zwei|drei"_s }));
        EXPECT_EQ(config.ReadAttribute(u"VIEWER"_s, u"Hinweis"_s), u"a&b \"c\""_s);
        // One change is needed to have the file saved. Everything else in the expected file shows
        // what the document does with content it was not asked to touch.
        config.WriteString(u"VIEWER\\Neu"_s, u"ja"_s);
    }
    ExpectGoldenBytes(ReadBytes(path), zubtest::DataFile(u"dom_foreign_file/expected.xml"_s));
    const QString lint = XmlLintErrors(path);
    EXPECT_TRUE(lint.isEmpty()) << lint.toStdString();

    TZubConfigXMLFast fast;
    fast.OpenFile(path);
    EXPECT_EQ(fast.ReadString(u"VIEWER\\Kennung"_s, QString()), u"Demo & <Test>"_s);
    EXPECT_EQ(fast.ReadInteger(u"VIEWER\\Anzahl"_s, 0), 3);
    EXPECT_EQ(fast.ReadString(u"VIEWER\\Neu"_s, QString()), u"ja"_s);
}

// The document type declaration is written back; its entities are resolved
// while reading.
TEST(ConfigXmlGolden, DocumentType_IsKeptAndItsEntitiesResolved)
{
    const QString path = NewFolder() + u"/typed.xml"_s;
    // The entity is used both in an attribute and in a value, and the file has a bare line feed
    // and no encoding, so one save shows how each of these is brought into the file layout.
    WriteBytes(path,
        "<?xml version=\"1.0\"?>\n<!DOCTYPE R [<!ENTITY firma \"M&#252;ller &amp; S\">]>\n"
        "<R Von=\"&firma;\"><A>s&firma;</A></R>");
    TZubConfigXML config;
    config.OpenFile(path);
    EXPECT_EQ(config.ReadString(u"A"_s, QString()), u"Müller & S"_s);
    config.WriteString(u"B"_s, u"neu"_s);
    // The character reference in the entity's declaration is resolved to "ü", while "&amp;" stays
    // as it was, since XML replaces general entities only where the entity is used. Both uses of
    // &firma; are written out as text, so the values no longer depend on the declaration.
    EXPECT_EQ(ReadBytes(path),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                   "<!DOCTYPE R [<!ENTITY firma \"Müller &amp; S\">]>\r\n"
                   "<R Von=\"Müller &amp; S\">\r\n<A>sMüller &amp; S</A>\r\n<B>sneu</B>\r\n</R>"));
    TZubConfigXML reread;
    reread.OpenFile(path);
    EXPECT_EQ(reread.ReadAttribute(QString(), u"Von"_s), u"Müller & S"_s);
}

// A value split by a CDATA section is read whole, every piece in its place.
TEST(ConfigXmlValues, ValueSplitByCData_IsReadWhole)
{
    const QString path = NewFolder() + u"/split.xml"_s;
    WriteBytes(path, "<?xml version=\"1.0\"?>\n<R><A>sVor <![CDATA[<b> & ]]>nach</A></R>");
    TZubConfigXML config;
    config.OpenFile(path);
    // The value is made of three nodes: text, CDATA section, text. The type letter s stands only
    // in front of the first, so the pieces have to be joined before it is taken off.
    EXPECT_EQ(config.ReadString(u"A"_s, QString()), u"Vor <b> & nach"_s);
}

// A key that has sub-keys but no text of its own takes a value before them.
TEST(ConfigXmlValues, ValueOnAKeyWithSubKeys_IsStoredBeforeThem)
{
    const QString path = NewFolder() + u"/sub.xml"_s;
    WriteBytes(path, "<?xml version=\"1.0\"?><R><A><B>sb</B></A></R>");
    TZubConfigXML config;
    config.OpenFile(path);
    // The new text node has to go in front of the element B. The fast class then reads the saved
    // file to show that it finds the value of A there and still finds B.
    config.WriteString(u"A"_s, u"a"_s);
    EXPECT_EQ(config.ReadString(u"A"_s, QString()), u"a"_s);
    TZubConfigXMLFast fast;
    fast.OpenFile(path);
    EXPECT_EQ(fast.ReadString(u"A"_s, QString()), u"a"_s);
    EXPECT_EQ(fast.ReadString(u"A\\B"_s, QString()), u"b"_s);
}

TEST(ConfigXmlValues, RawMode_StoresValuesWithoutTypeLetter)
{
    const QString path = NewFolder() + u"/raw.xml"_s;
    TZubConfigXML config;
    // Raw mode is for files whose values carry no type letter. It must be on for reading as well
    // as for writing, because the file itself does not say which way it was written.
    config.SetRawMode(true);
    config.OpenFile(path);
    config.WriteString(u"Teil\\Nummer"_s, u"4711"_s);
    config.WriteInteger(u"Teil\\Menge"_s, 3);
    EXPECT_TRUE(ReadBytes(path).contains("<Nummer>4711</Nummer>"));
    int type = -1;
    QString text;
    EXPECT_TRUE(config.ReadRawData(u"Teil\\Nummer"_s, type, text));
    // Raw text has no letter that could name a type, so the value is reported as a string although
    // it consists of digits.
    EXPECT_EQ(type, cvtString);
    EXPECT_EQ(text, u"4711"_s);
    EXPECT_EQ(config.ReadInteger(u"Teil\\Menge"_s, 0), 3);
    EXPECT_EQ(config.ReadSubKeyValues(u"Teil"_s), (QStringList { u"4711"_s, u"3"_s }));

    config.SetRawMode(false);
    // With raw mode off, the first character counts as the type letter. The "4" of "4711" names no
    // type, so the read falls back to the default and ReadRawData reports failure.
    EXPECT_EQ(config.ReadString(u"Teil\\Nummer"_s, u"DEF"_s), u"DEF"_s);
    EXPECT_FALSE(config.ReadRawData(u"Teil\\Nummer"_s, type, text));
    config.WriteString(u"Teil\\Name"_s, u"Schraube"_s);
    // ReadSubKeyValues takes off the first character without checking it: "4711" becomes "711" and
    // "3" becomes empty. Only the value written after raw mode was switched off comes back whole.
    EXPECT_EQ(
        config.ReadSubKeyValues(u"Teil"_s), (QStringList { u"711"_s, QString(), u"Schraube"_s }));
}

TEST(ConfigXmlValues, WriteRawData_RejectsAnUnknownType)
{
    const QString path = NewFolder() + u"/type.xml"_s;
    TZubConfigXML config;
    config.OpenFile(path);
    try {
        config.WriteRawData(u"K"_s, 4, u"x"_s);
        FAIL() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Unbekannter Typ in TZubConfigXML.WriteRawData"_s);
    }
    // The type is checked before the key is created, so a rejected call leaves no empty element
    // behind.
    EXPECT_FALSE(config.KeyExists(u"K"_s));
}

// A typed read of a value of another type fails both ways: the default comes back.
TEST(ConfigXmlValues, ReadOfAnotherType_GivesTheDefault)
{
    for (const bool fast : { false, true }) {
        SCOPED_TRACE(fast ? "fast file" : "DOM file");
        const QString path = NewFolder() + u"/types.qkk"_s;
        // Just one of these two pointers is set in each pass, and the choice by fast further down
        // must match it.
        std::unique_ptr<TZubConfigXML> dom;
        std::unique_ptr<TZubConfigXMLFast> quick;
        const auto write = [&](const QString &key, int type, const QString &text) {
            if (fast)
                quick->WriteRawData(key, type, text);
            else
                dom->WriteRawData(key, type, text);
        };
        if (fast) {
            quick = std::make_unique<TZubConfigXMLFast>();
            quick->OpenFile(path);
        } else {
            dom = std::make_unique<TZubConfigXML>();
            dom->OpenFile(path);
        }
        // Both keys hold the same text, so the stored type alone decides whether a read succeeds:
        // "5" stored as a string is not converted to an integer, nor the integer to a string.
        write(u"Text"_s, cvtString, u"5"_s);
        write(u"Number"_s, cvtInteger, u"5"_s);
        const int fromText
            = fast ? quick->ReadInteger(u"Text"_s, -1) : dom->ReadInteger(u"Text"_s, -1);
        const QString fromNumber = fast ? quick->ReadString(u"Number"_s, u"DEF"_s)
                                        : dom->ReadString(u"Number"_s, u"DEF"_s);
        EXPECT_EQ(fromText, -1);
        EXPECT_EQ(fromNumber, u"DEF"_s);
    }
}

// --- compressed and enciphered files --------------------------------------------------

struct StorageCase : NamedRow {
    bool compressed;
    // An empty password means that the file is not enciphered.
    QString password;
};

using ConfigXmlStorageTest = testing::TestWithParam<StorageCase>;

// What the file holds once deciphered and decompressed.
QByteArray PlainContent(const QString &path, const QString &password)
{
    QByteArray data;
    if (password.isEmpty()) {
        data = ReadBytes(path);
    } else {
        // The buffer writes straight into data, so after this block data holds the deciphered
        // bytes, which may still be compressed.
        QBuffer target(&data);
        target.open(QIODevice::WriteOnly);
        EXPECT_TRUE(DecryptFileToStream(path, &target, password));
    }
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // Deciphering has to come first, since a file that is both compressed and enciphered does not
    // show that it is compressed until the cipher is off. Decompressing works in place on the
    // buffer, so the plain text ends up in data, which lies under it.
    if (IsCompressedStream(&buffer)) {
        EXPECT_TRUE(DecompressMemoryStream(&buffer, IsGzipStream(&buffer)));
    }
    return data;
}

TEST_P(ConfigXmlStorageTest, RoundTrip_SkeletonAndValues)
{
    const StorageCase &c = GetParam();
    const QString path = NewFolder() + u"/order.xml"_s;
    {
        TZubConfigXML config;
        // Compression, password and root name are set before OpenFile, because OpenFile finds no
        // file and at once stores the skeleton in the form they ask for.
        config.SetCompressed(c.compressed);
        config.SetPassword(c.password);
        config.CreateNew(u"ORDER"_s);
        config.OpenFile(path);
        ASSERT_TRUE(config.Loaded());
        const QByteArray stored = ReadBytes(path);
        // The opening bytes of compressed data can be seen only without a password, as the cipher
        // hides them. The root tag is readable only if neither compression nor cipher is in use.
        EXPECT_EQ(stored.startsWith("x\x9C"), c.compressed && c.password.isEmpty());
        EXPECT_EQ(stored.contains("<ORDER"), !c.compressed && c.password.isEmpty());
        EXPECT_EQ(PlainContent(path, c.password),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ORDER "
            "Version=\"1.1\">\r\n</ORDER>\r\n");
        config.WriteString(u"Kopf\\Kunde"_s, u"Müller & Söhne"_s);
        config.WriteAttribute(u"Kopf"_s, u"Datum"_s, u"2024-05-01"_s);
    }
    // The umlauts stand unescaped in UTF-8 and only the ampersand is replaced. The line break that
    // ended the skeleton is gone after the first change.
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                "<ORDER Version=\"1.1\">\r\n<Kopf Datum=\"2024-05-01\">\r\n"
                                "<Kunde>sMüller &amp; Söhne</Kunde>\r\n</Kopf>\r\n</ORDER>";
    EXPECT_EQ(PlainContent(path, c.password), expected);

    // Compression is recognised whatever the flag says; the password is needed.
    TZubConfigXML reader;
    reader.SetPassword(c.password);
    reader.OpenFile(path);
    ASSERT_TRUE(reader.Loaded());
    EXPECT_EQ(reader.ReadString(u"Kopf\\Kunde"_s, QString()), u"Müller & Söhne"_s);
    EXPECT_EQ(reader.ReadAttribute(u"Kopf"_s, u"Datum"_s), u"2024-05-01"_s);

    if (!c.password.isEmpty()) {
        // Neither a missing nor a wrong password raises. The caller learns of the failure only
        // through Loaded(), and the document has no root element.
        for (const QString &other : { QString(), u"falsch"_s }) {
            TZubConfigXML wrong;
            wrong.SetPassword(other);
            EXPECT_NO_THROW(wrong.OpenFile(path));
            EXPECT_FALSE(wrong.Loaded()) << other.toStdString();
            EXPECT_TRUE(wrong.RootElement().isNull());
        }
    }
}

// The four rows are all combinations of the two settings, so the order of compressing and
// enciphering is covered too.
INSTANTIATE_TEST_SUITE_P(Kinds, ConfigXmlStorageTest,
    testing::Values(StorageCase { "plain", false, QString() },
        StorageCase { "compressed", true, QString() },
        StorageCase { "enciphered", false, u"Geheim"_s },
        StorageCase { "compressed_and_enciphered", true, u"Geheim"_s }),
    RowName);

TEST(ConfigXmlStorage, GzipFile_IsRead)
{
    const QString path = NewFolder() + u"/hotspots.xml"_s;
    WriteBytes(path, "<?xml version=\"1.0\"?>\n<H><P>s1</P></H>");
    // The file is compressed behind the object's back and no setting is made on it, so the gzip
    // form must be recognised from the content alone.
    CompressFileInPlace(path, ckGzip);
    TZubConfigXML config;
    config.OpenFile(path);
    ASSERT_TRUE(config.Loaded());
    EXPECT_EQ(config.ReadString(u"P"_s, QString()), u"1"_s);
}

// --- new, foreign and broken files -------------------------------------------------------

TEST(ConfigXmlFile, MissingFile_GetsTheSkeletonInANewFolder)
{
    // Two levels of folders are missing here, and OpenFile has to create both before it can store
    // the file.
    const QString path = NewFolder() + u"/neu/unter/user.cfg"_s;
    TZubConfigXML config;
    config.OpenFile(path);
    EXPECT_TRUE(config.Loaded());
    EXPECT_EQ(ReadBytes(path), SkeletonBytes);
    EXPECT_EQ(config.RootElement().tagName(), u"VANDREL"_s);
    EXPECT_EQ(config.ReadAttribute(QString(), u"Version"_s), u"1.1"_s);
    EXPECT_TRUE(config.ReadSubKeys(u"VANDREL"_s).isEmpty());
}

struct NotXmlCase : NamedRow {
    QByteArray content;
};

using ConfigXmlNotXmlTest = testing::TestWithParam<NotXmlCase>;

// Such a file loads nothing, raises nothing and leaves the document as it was.
TEST_P(ConfigXmlNotXmlTest, LoadsAsFalse)
{
    RecordingHooks hooks;
    const QString folder = NewFolder();
    const QString good = folder + u"/good.xml"_s;
    const QString bad = folder + u"/bad.xml"_s;
    WriteBytes(bad, GetParam().content);

    // This object has had no document before, so after the failed load there is no root element to
    // work on.
    TZubConfigXML fresh;
    EXPECT_NO_THROW(fresh.OpenFile(bad));
    EXPECT_FALSE(fresh.Loaded());
    EXPECT_TRUE(fresh.RootElement().isNull());
    // Nothing to write into: the file stays as it is.
    fresh.WriteString(u"A"_s, u"x"_s);
    // Without a root WriteString reports the problem as a message and returns; it does not raise.
    EXPECT_EQ(hooks.errors, QStringList { u"Entry cannot be added."_s });
    EXPECT_EQ(ReadBytes(bad), GetParam().content);

    TZubConfigXML loaded;
    loaded.OpenFile(good);
    loaded.WriteString(u"A"_s, u"x"_s);
    // The second object already holds a good document. Loaded() tells only how the last load went,
    // so it is false while the old document still answers reads.
    EXPECT_NO_THROW(loaded.LoadFile(bad));
    EXPECT_FALSE(loaded.Loaded());
    EXPECT_EQ(loaded.ReadString(u"A"_s, QString()), u"x"_s);
    // Content that is not XML is passed over without an error list, unlike XML that starts
    // properly and then breaks off.
    EXPECT_TRUE(hooks.errorLists.isEmpty());
}

// The binary row needs its explicit length of 8: it starts with a zero byte, at which a plain C
// string would end, leaving the same case as the empty row. In the third row 36 blanks come first,
// so the five characters of "<?xml" end at byte 41, just beyond the 40 in the row's name.
INSTANTIATE_TEST_SUITE_P(Contents, ConfigXmlNotXmlTest,
    testing::Values(NotXmlCase { "empty", QByteArray() },
        NotXmlCase { "binary", QByteArray("\x00\x01\x02\xFF\xFE<?x", 8) },
        NotXmlCase {
            "declaration_after_40_bytes", QByteArray(36, ' ') + "<?xml version=\"1.0\"?><R/>" },
        NotXmlCase { "plain_text", "Teilenummer;Menge\n4711;3\n" }),
    RowName);

TEST(ConfigXmlFile, BrokenXml_RaisesShowsTheErrorsAndKeepsTheDocument)
{
    RecordingHooks hooks;
    const QString folder = NewFolder();
    const QString bad = folder + u"/kaputt.xml"_s;
    WriteBytes(bad, "<?xml version=\"1.0\"?>\n<R><A>sx</R>");
    TZubConfigXML config;
    // A good document with a value is set up first, to show that a later failure does not disturb
    // it.
    config.OpenFile(folder + u"/good.xml"_s);
    config.WriteString(u"A"_s, u"kept"_s);
    try {
        config.LoadFile(bad);
        FAIL() << "no exception";
    } catch (const EZubConfigXMLParseError &e) {
        EXPECT_EQ(e.WideMessage(), u"Fehler in Datei: kaputt.xml"_s);
    }
    EXPECT_FALSE(config.Loaded());
    EXPECT_EQ(config.ReadString(u"A"_s, QString()), u"kept"_s);
    ASSERT_EQ(hooks.errorLists.size(), 1);
    // The list has two entries: the parser's message, which starts with the file name and the
    // line, and the full path. The line is 2 because the element with the wrong closing tag
    // follows the declaration's line break.
    ASSERT_EQ(hooks.errorLists.first().size(), 2);
    EXPECT_TRUE(hooks.errorLists.first().at(0).contains(u"kaputt.xml, 2:"_s))
        << hooks.errorLists.first().at(0).toStdString();
    EXPECT_EQ(hooks.errorLists.first().at(1), bad);

    // This switches off only the display. The exception still comes, and the number of recorded
    // lists stays at 1.
    config.SetShowErrors(false);
    EXPECT_THROW(config.LoadFile(bad), EZubConfigXMLParseError);
    EXPECT_EQ(hooks.errorLists.size(), 1);
}

TEST(ConfigXmlFile, QkkFile_IsBackedUpBeforeEveryWrite)
{
    const QString path = NewFolder() + u"/Projekt.QKK"_s;
    TZubConfigXML config;
    config.OpenFile(path);
    config.WriteString(u"A"_s, u"1"_s);
    // The state after the first write is what the second write must save as the backup. A backup
    // left by an earlier write has to be replaced, or it would hold older content.
    const QByteArray first = ReadBytes(path);
    config.WriteString(u"A"_s, u"2"_s);
    // Cutting off three characters keeps the dot, so "Projekt.QKK" gives "Projekt.~qkk". The file
    // is far smaller than the 500 bytes the fast class asks for, so the document class backs up
    // whatever the size.
    EXPECT_EQ(ReadBytes(path.left(path.size() - 3) + u"~qkk"_s), first);
}

TEST(ConfigXmlFile, ReadOnlyFile_IsNotWritten)
{
    const QString path = NewFolder() + u"/fest.xml"_s;
    WriteBytes(path, "<?xml version=\"1.0\"?><R><A>s1</A></R>");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    TZubConfigXML config;
    config.OpenFile(path);
    EXPECT_TRUE(config.IsReadOnly());
    // The fast class raises in this case. Here the change is made in memory only and the file is
    // left out without a word, so callers that need to know must ask IsReadOnly() first.
    EXPECT_NO_THROW(config.WriteString(u"A"_s, u"2"_s));
    EXPECT_EQ(config.ReadString(u"A"_s, QString()), u"2"_s);
    EXPECT_EQ(ReadBytes(path), "<?xml version=\"1.0\"?><R><A>s1</A></R>");
    // An object without a file counts as read-only, since there is nothing it could write to.
    EXPECT_TRUE(TZubConfigXML().IsReadOnly());
}

// --- key names and paths ------------------------------------------------------------------

struct KeyCase : NamedRow {
    QString key;
    QString message;
};

using ConfigXmlKeyTest = testing::TestWithParam<KeyCase>;

TEST_P(ConfigXmlKeyTest, InvalidName_RaisesAndWritesNothing)
{
    const QString path = NewFolder() + u"/keys.xml"_s;
    TZubConfigXML config;
    config.OpenFile(path);
    const QByteArray before = ReadBytes(path);
    // Values and attributes create missing keys alike, so both ways have to check the names.
    for (const auto &write : std::initializer_list<std::function<void()>> {
             [&] { config.WriteString(GetParam().key, u"x"_s); },
             [&] { config.WriteAttribute(GetParam().key, u"a"_s, u"x"_s); } }) {
        try {
            write();
            ADD_FAILURE() << "no exception";
        } catch (const QKException &e) {
            EXPECT_EQ(e.WideMessage(), GetParam().message);
        }
    }
    // Each key in the rows starts with the valid name "Gut". It must not exist afterwards, so the
    // whole path is checked before its first element is created.
    EXPECT_FALSE(config.KeyExists(u"Gut"_s));
    EXPECT_EQ(ReadBytes(path), before);
}

// A digit is refused as the first character of a name, and so is "Ü" in that place, while the
// other rows have the bad character inside a name. The message quotes the character and the key
// just as the caller passed it, with "/" or "\" unchanged. The blank has a wording of its own.
INSTANTIATE_TEST_SUITE_P(Names, ConfigXmlKeyTest,
    testing::Values(KeyCase { "digit_first", u"Gut\\1abc"_s,
                        u"TZubConfigXML: Key darf kein 1 Zeichen enthalten: Gut\\1abc"_s },
        KeyCase { "blank", u"Gut/Zwei Worte"_s,
            u"TZubConfigXML: Key darf keine Leerzeichen enthalten: Gut/Zwei Worte"_s },
        KeyCase { "greater", u"Gut\\a>b"_s,
            u"TZubConfigXML: Key darf kein > Zeichen enthalten: Gut\\a>b"_s },
        KeyCase { "less", u"Gut\\a<b"_s,
            u"TZubConfigXML: Key darf kein < Zeichen enthalten: Gut\\a<b"_s },
        KeyCase { "umlaut_first", u"Gut\\Übersicht"_s,
            u"TZubConfigXML: Key darf kein Ü Zeichen enthalten: Gut\\Übersicht"_s },
        KeyCase { "ampersand_inside", u"Gut\\a&b"_s,
            u"TZubConfigXML: Key darf kein & Zeichen enthalten: Gut\\a&b"_s },
        KeyCase { "quote_inside", u"Gut\\a\"b"_s,
            u"TZubConfigXML: Key darf kein \" Zeichen enthalten: Gut\\a\"b"_s }),
    RowName);

TEST(ConfigXmlKeys, SlashesAndEmptyNames_ReachTheSameElement)
{
    const QString path = NewFolder() + u"/paths.xml"_s;
    TZubConfigXML config;
    config.OpenFile(path);
    config.WriteString(u"A/B\\C"_s, u"x"_s);
    EXPECT_EQ(config.ReadString(u"A\\B\\C"_s, QString()), u"x"_s);
    // Empty names at the start, in the middle and at the end are skipped, and both kinds of slash
    // separate names, so this path comes down to A, B and C.
    EXPECT_EQ(config.ReadString(u"\\A\\\\B/C\\"_s, QString()), u"x"_s);
    EXPECT_EQ(config.ReadSubKeys(u"A"_s), QStringList { u"B"_s });
    EXPECT_TRUE(config.KeyExists(u"A/B"_s));
    EXPECT_EQ(config.ReadSubKeys(QString()), QStringList { u"A"_s });
}

// Callers change the document directly; a lookup never answers with an
// element that is no longer in it.
TEST(ConfigXmlKeys, ElementRemovedThroughTheDocument_IsNotFound)
{
    const QString path = NewFolder() + u"/direct.xml"_s;
    TZubConfigXML config;
    config.OpenFile(path);
    config.WriteString(u"A\\B\\C"_s, u"x"_s);
    // The lookup before the removal is needed: it gives the object the chance to remember the
    // element, and only then can the later check show that such a memory is not trusted blindly.
    EXPECT_TRUE(config.KeyExists(u"A\\B\\C"_s));
    QDomElement a = config.FindElement(u"A"_s);
    // QDom nodes are handles to shared data, so removing the child through this copy changes the
    // document of config itself. C is still attached to the removed B, so having a parent is not
    // enough to prove that it belongs to the document.
    a.removeChild(config.FindElement(u"A\\B"_s));
    EXPECT_FALSE(config.KeyExists(u"A\\B\\C"_s));
    // B and C have to be created anew under A; a write into the detached elements would not show
    // up in the document.
    config.WriteString(u"A\\B\\C"_s, u"y"_s);
    EXPECT_EQ(config.ReadString(u"A\\B\\C"_s, QString()), u"y"_s);
}

// --- deletions, sub-keys, copies ----------------------------------------------------------------

QStringList NodeShapes(const QDomElement &element)
{
    QStringList shapes;
    // Gives each child node as a short word: an element by its name, a single line break as "LF"
    // and anything else as "?". In the document a break is just "\n"; the "\r" comes in when the
    // file is written.
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling())
        shapes.append(node.isElement()      ? node.nodeName()
                : node.nodeValue() == u"\n" ? u"LF"_s
                                            : u"?"_s);
    return shapes;
}

TEST(ConfigXmlDelete, DeleteKey_RemovesTheLineBreakBeforeIt)
{
    const QString path = NewFolder() + u"/delete.xml"_s;
    TZubConfigXML config;
    config.OpenFile(path);
    // Within the batch the document is changed but not saved and read again, so the nodes seen
    // below are the ones the writes and the deletion left behind.
    config.BeginCaching();
    config.WriteString(u"A"_s, u"a"_s);
    config.WriteString(u"B\\X"_s, u"b"_s);
    config.WriteString(u"C"_s, u"c"_s);
    EXPECT_EQ(NodeShapes(config.RootElement()),
        (QStringList { u"LF"_s, u"A"_s, u"LF"_s, u"B"_s, u"LF"_s, u"C"_s, u"LF"_s }));
    // Between two elements stands one line break. If only the element went, the breaks before and
    // after B would meet and leave an empty line in the file.
    config.DeleteKey(u"B"_s);
    EXPECT_EQ(NodeShapes(config.RootElement()),
        (QStringList { u"LF"_s, u"A"_s, u"LF"_s, u"C"_s, u"LF"_s }));
    config.EndCaching();

    // Outside a batch the file is written and read again.
    config.DeleteKey(u"A"_s);
    EXPECT_EQ(ReadBytes(path),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<VANDREL Version=\"1.1\">\r\n"
        "<C>sc</C>\r\n</VANDREL>");
    EXPECT_FALSE(config.KeyExists(u"A"_s));

    // The root stays, emptied, so the file can still be read.
    config.DeleteKey(QString());
    // A new object reads the file from scratch: it must count as loaded, which an empty file would
    // not.
    TZubConfigXML reread;
    reread.OpenFile(path);
    EXPECT_TRUE(reread.Loaded());
    EXPECT_EQ(reread.RootElement().tagName(), u"VANDREL"_s);
    EXPECT_TRUE(reread.ReadSubKeys(QString()).isEmpty());
}

TEST(ConfigXmlSubKeys, WriteSubKeys_CreatesTheListedAndDeletesTheOthers)
{
    const QString path = NewFolder() + u"/sub.xml"_s;
    TZubConfigXML config;
    config.OpenFile(path);
    config.WriteString(u"L\\Alt"_s, u"weg"_s);
    config.WriteString(u"L\\Bleibt"_s, u"da"_s);
    // Alt goes because it is not in the list, Neu is created empty, and Bleibt keeps the value it
    // already had.
    config.WriteSubKeys(u"L"_s, { u"Bleibt"_s, u"Neu"_s });
    EXPECT_EQ(config.ReadSubKeys(u"L"_s), (QStringList { u"Bleibt"_s, u"Neu"_s }));
    EXPECT_EQ(config.ReadString(u"L\\Bleibt"_s, QString()), u"da"_s);
    TZubConfigXMLFast fast;
    fast.OpenFile(path);
    EXPECT_EQ(fast.ReadSubKeys(u"L"_s), (QStringList { u"Bleibt"_s, u"Neu"_s }));
}

TEST(ConfigXmlCopy, CopyKeyFrom_ReplacesSubKeysAndCopiesValuesAndAttributes)
{
    const QString folder = NewFolder();
    TZubConfigXML source;
    source.OpenFile(folder + u"/source.xml"_s);
    source.WriteString(u"F\\Name"_s, u"Filter 1"_s);
    source.WriteAttribute(u"F"_s, u"Aktiv"_s, u"1"_s);
    // The attribute is written first and creates the key with its parents. The integer then goes
    // into the same element, which has to keep the attribute.
    source.WriteAttribute(u"F\\Feld\\Teil"_s, u"Op"_s, u"="_s);
    source.WriteInteger(u"F\\Feld\\Teil"_s, 7);

    TZubConfigXML target;
    target.OpenFile(folder + u"/target.xml"_s);
    // F in the source has an attribute but no value, so the target's own value stays and gets the
    // attribute Aktiv beside it. The sub-key Alt is removed, as the source has none of that name.
    target.WriteString(u"F"_s, u"eigen"_s);
    target.WriteString(u"F\\Alt"_s, u"weg"_s);
    target.CopyKeyFrom(source, u"F"_s);

    TZubConfigXML reread;
    reread.OpenFile(folder + u"/target.xml"_s);
    EXPECT_EQ(reread.ReadSubKeys(u"F"_s), (QStringList { u"Name"_s, u"Feld"_s }));
    EXPECT_EQ(reread.ReadString(u"F"_s, QString()), u"eigen"_s);
    EXPECT_EQ(reread.ReadString(u"F\\Name"_s, QString()), u"Filter 1"_s);
    EXPECT_EQ(reread.ReadAttribute(u"F"_s, u"Aktiv"_s), u"1"_s);
    EXPECT_EQ(reread.ReadInteger(u"F\\Feld\\Teil"_s, 0), 7);
    EXPECT_EQ(reread.ReadAttribute(u"F\\Feld\\Teil"_s, u"Op"_s), u"="_s);
}

// --- attributes and texts
// ---------------------------------------------------------------------------

TEST(ConfigXmlAttributes, TabAndControlCharacter_StoredEscapedAndDropped)
{
    const QString path = NewFolder() + u"/attr.xml"_s;
    TZubConfigXML config;
    config.OpenFile(path);
    config.WriteAttribute(u"A"_s, u"N"_s, u"a\tb\u0007c"_s);
    // The tab is stored as a character reference because a parser would turn a raw one in an
    // attribute into a blank. The character U+0007 is not allowed in XML 1.0 at all and is
    // dropped.
    EXPECT_TRUE(ReadBytes(path).contains("<A N=\"a&#x09;bc\">"));
    // Before the reload the value already reads as it will afterwards, so the dropped character
    // does not linger in memory until the file is read again.
    EXPECT_EQ(config.ReadAttribute(u"A"_s, u"N"_s), u"a\tbc"_s);
    config.Reload();
    EXPECT_EQ(config.ReadAttribute(u"A"_s, u"N"_s), u"a\tbc"_s);
    EXPECT_EQ(config.ReadAttributeInteger(u"A"_s, u"N"_s, -1), -1);
    TZubConfigXMLFast fast;
    fast.OpenFile(path);
    EXPECT_EQ(ValueOf(fast, u"A"_s, u"N"_s), u"a\tbc"_s);
}

TEST(ConfigXmlTexts, EscapeAttributeValue)
{
    EXPECT_EQ(TZubConfigXML::EscapeAttributeValue(u"\"&'<>"_s), u"&quot;&amp;&apos;&lt;&gt;"_s);
    // Tab, line feed and carriage return are the only control characters XML 1.0 allows and become
    // references; the other three vanish without a substitute.
    EXPECT_EQ(TZubConfigXML::EscapeAttributeValue(u"\t\n\r\u0001\u000B\u001F"_s),
        u"&#x09;&#x0A;&#x0D;"_s);
    // These two code points are not allowed in XML either, but they are replaced by a visible
    // character instead of being dropped.
    EXPECT_EQ(TZubConfigXML::EscapeAttributeValue(u"a\uFFFEb\uFFFFc"_s), u"a¿b¿c"_s);
    // A surrogate pair stays; a lone surrogate cannot be written.
    const QString pair = QString::fromUcs4(U"\U0001F527");
    // Surrogates have to be looked at in pairs: the two halves of a valid pair pass through, while
    // 0xD800 followed by "y" has no partner and is left out.
    EXPECT_EQ(TZubConfigXML::EscapeAttributeValue(u"x"_s + pair + QChar(0xD800) + u"y"_s),
        u"x"_s + pair + u"y"_s);
}

TEST(ConfigXmlTexts, DecodeEntitiesAndAttributeNodeValues)
{
    EXPECT_EQ(TZubConfigXML::DecodeEntities(u"a;b"_s), u"a;b"_s);
    // Decoding goes over the text just once: "&amp;lt;" becomes "&lt;" and is not decoded further
    // to "<". Character references are accepted with and without a leading zero.
    EXPECT_EQ(TZubConfigXML::DecodeEntities(u"&amp;lt;&lt;&#x0D;&#xA;&#x09;&quot;&apos;"_s),
        u"&lt;<\r\n\t\"'"_s);

    QDomDocument document;
    QDomElement element = document.createElement(u"E"_s);
    element.setAttribute(u"v"_s, u" a&amp;b\n"_s);
    // Besides decoding the entity, GetAttrValue trims the value at both ends, so the blank before
    // and the line feed after it are gone.
    EXPECT_EQ(TZubConfigXML::GetAttrValue(element.attributeNode(u"v"_s)), u"a&b"_s);
}

// --- batches and reloads
// ----------------------------------------------------------------------------

TEST(ConfigXmlBatch, ChangesAreWrittenAtTheEndOfTheOuterBatch)
{
    const QString path = NewFolder() + u"/batch.xml"_s;
    {
        TZubConfigXML config;
        config.OpenFile(path);
        config.BeginCaching();
        config.BeginCaching();
        config.WriteString(u"A"_s, u"1"_s);
        config.EndCaching();
        // The inner EndCaching has only reduced the depth, so the file is still the skeleton that
        // OpenFile stored.
        EXPECT_EQ(ReadBytes(path), SkeletonBytes);
        config.EndCaching();
        EXPECT_TRUE(ReadBytes(path).contains("<A>s1</A>"));

        // The end of a batch writes even without a change.
        WriteBytes(path, SkeletonBytes);
        config.BeginCaching();
        config.EndCaching();
        EXPECT_NE(ReadBytes(path), SkeletonBytes);

        // Freed inside a batch: the batch ends with a save.
        config.BeginCaching();
        config.WriteString(u"B"_s, u"2"_s);
    }
    // The object is gone by now, so the value can only have been saved by its destructor.
    EXPECT_TRUE(ReadBytes(path).contains("<B>s2</B>"));
}

TEST(ConfigXmlBatch, AnotherWriter_IsSeenAfterTheReloadInterval)
{
    const QString path = NewFolder() + u"/reload.xml"_s;
    TZubConfigXML config;
    config.OpenFile(path);
    config.WriteString(u"A"_s, u"alt"_s);
    {
        TZubConfigXML other;
        other.OpenFile(path);
        other.WriteString(u"A"_s, u"neu"_s);
    }
    // The other object's change is already on the disk, but the last load is too recent for
    // another look at the file, so the read is still answered from memory.
    EXPECT_EQ(config.ReadString(u"A"_s, QString()), u"alt"_s);
    // an interval below zero: any time since the last load is past it, so
    // the test needs no wait
    config.SetReloadInterval(-1);
    EXPECT_EQ(config.ReadString(u"A"_s, QString()), u"neu"_s);
}

} // namespace
