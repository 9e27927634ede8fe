// Search-hit labels, local server addresses and word-location files.

#include "documents/zub_doku_words.h"
#include "foundation/archive/zub_compression.h"
#include "foundation/archive/zub_crypt.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(FormatSearchHitText, MarksHitsAndEscapes)
{
    struct Row {
        QString plain, marked;
        bool bold;
        QString expected;
    };
    const Row rows[] = {
        { u"Pumpe <A>"_s, QString(), true, u"<html>Pumpe&#160;&#60;A&#62;</html>"_s },
        { QString(), u"@SUCH@x@/SUCH@"_s, true, u"<html></html>"_s },
        { u"Die Pumpe"_s, u"die @SUCH@Pumpe@/SUCH@ l\u00e4uft"_s, true,
            u"<html>...die&#160;<b>Pumpe</b>&#160;l&#228;uft...</html>"_s },
        { u"Die Pumpe"_s, u"die @SUCH@Pumpe@/SUCH@"_s, false,
            u"<html>...die&#160;Pumpe...</html>"_s },
    };
    for (const Row &row : rows) {
        QString html;
        FormatSearchHitText(row.plain, row.marked, row.bold, html);
        EXPECT_EQ(html, row.expected) << row.marked.toStdString();
    }
}

TEST(DokuServerUrls, PortsAndPaths)
{
    QString out;
    RemoveUrlPort(u"http://localhost:3001/a.pdf"_s, out);
    EXPECT_EQ(out, u"http://localhost/a.pdf"_s);
    RemoveUrlPort(u"handbuch.pdf"_s, out);
    EXPECT_EQ(out, u"handbuch.pdf"_s);
    RemoveUrlPort(u"http://host/a:b.pdf"_s, out);
    EXPECT_EQ(out, u"http://host/a:b.pdf"_s);

    EXPECT_TRUE(IsLocalDokuServerUrl(u"http://127.0.0.1:3000/x.pdf"_s));
    EXPECT_FALSE(IsLocalDokuServerUrl(u"http://example.com/x.pdf"_s));
    EXPECT_FALSE(IsLocalDokuServerUrl(u"/home/x.pdf"_s));

    LocalDokuServerUrlToPath(u"http://127.0.0.1:3000/docs/sub/x.pdf"_s, out);
    EXPECT_EQ(out, u"docs\\sub\\x.pdf"_s);
    LocalDokuServerUrlToPath(u"http://example.com/docs/x.pdf"_s, out);
    EXPECT_TRUE(out.isEmpty());
}

TEST(WordLocationFileName, BesideOrMirrored)
{
    EXPECT_EQ(WordLocationFileName(u"/pool"_s, u"/pool/sub/a.pdf"_s), u"/pool/sub/a.pdf.xml"_s);
    EXPECT_EQ(WordLocationFileName(u"/pool"_s, u"sub\\a.pdf"_s), u"/pool/sub/a.pdf.xml"_s);
    EXPECT_EQ(WordLocationFileName(u"/pool"_s, u"/other/a.pdf"_s), u"/pool/other/a.pdf.xml"_s);
    EXPECT_EQ(WordLocationFileName(u"/pool"_s, u"C:\\Docs\\a.pdf"_s), u"/pool/C/Docs/a.pdf.xml"_s);
    EXPECT_TRUE(WordLocationFileName(u"/pool"_s, u"http://host/a.pdf"_s).isEmpty());
}

namespace
{

const QByteArray WordsXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<words>
  <w values="Pumpe" locations="1,0,0;2,5,0"/>
  <w values="Ventil" locations="1,1,0"/>
  <w values="Rot" locations="1,3,7"/>
  <w values="Motor" locations="2,6,0"/>
</words>
)";

class WordFiles : public testing::Test
{
protected:
    QString Pool() const { return m_folder; }
    QString Doc() const { return m_folder + u"/manual.pdf"_s; }
    QString Plain() const { return Doc() + u".xml"_s; }
    QString Packed() const { return Doc() + u".xmlz"_s; }

    QStringList Find(const QString &text, const QString &key = QString())
    {
        QStringList result { u"stale"_s };
        ReadWordLocationsIn(Pool(), Doc(), key, result, text);
        return result;
    }

    static void Age(const QString &file, int seconds)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(
            QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
    }

    QString m_folder = zubtest::NewFolder();
};

} // namespace

TEST_F(WordFiles, WordsAndPhrases)
{
    zubtest::WriteBytes(Plain(), WordsXml);
    EXPECT_EQ(Find(u"PUMPE"_s), (QStringList { u"1,0,0"_s, u"2,5,0"_s }));
    EXPECT_EQ(Find(u"rot"_s), (QStringList { u"1,3,7"_s }));
    EXPECT_TRUE(Find(u"Pump"_s).isEmpty());
    // consecutive stored words of one page; an index without a word is skipped
    EXPECT_EQ(Find(u"pumpe ventil"_s), (QStringList { u"1,0,12"_s }));
    EXPECT_EQ(Find(u"Ventil Rot"_s), (QStringList { u"1,1,10"_s }));
    EXPECT_EQ(Find(u"pumpe motor"_s), (QStringList { u"2,5,11"_s }));
    EXPECT_TRUE(Find(u"pumpe rot"_s).isEmpty());
    EXPECT_TRUE(Find(u"motor pumpe"_s).isEmpty());
    EXPECT_TRUE(Find(u"rot motor"_s).isEmpty()); // the next word is on another page
}

TEST_F(WordFiles, MissingOrForeignFileGivesNothing)
{
    EXPECT_TRUE(Find(u"Pumpe"_s).isEmpty());
    zubtest::WriteBytes(Plain(), "<other><w values=\"Pumpe\" locations=\"1,0,0\"/></other>");
    EXPECT_TRUE(Find(u"Pumpe"_s).isEmpty());
}

TEST_F(WordFiles, CompressedCopyWinsOnlyWhenNewer)
{
    zubtest::WriteBytes(Plain(), "<words><w values=\"Alt\" locations=\"9,9,9\"/></words>");
    Age(Plain(), -3600);
    for (int kind : { int(ckGzip), int(ckZlibDefault) }) {
        const QString source = m_folder + u"/new.xml"_s;
        zubtest::WriteBytes(source, WordsXml);
        CompressFile(source, Packed(), kind);
        Age(Packed(), -60);
        EXPECT_EQ(Find(u"ventil"_s), (QStringList { u"1,1,0"_s })) << kind;
        EXPECT_TRUE(Find(u"alt"_s).isEmpty()) << kind;
    }
    Age(Packed(), -7200);
    EXPECT_EQ(Find(u"alt"_s), (QStringList { u"9,9,9"_s }));
    QFile::remove(Plain());
    EXPECT_EQ(Find(u"ventil"_s), (QStringList { u"1,1,0"_s }));
}

TEST_F(WordFiles, EncipheredCopies)
{
    const QString key = u"geheim"_s;
    const QString source = m_folder + u"/source.xml"_s;
    zubtest::WriteBytes(source, WordsXml);
    EncryptFile(source, Plain(), key);
    EXPECT_EQ(Find(u"motor"_s, key), (QStringList { u"2,6,0"_s }));
    Age(Plain(), -3600);

    // compressed, then enciphered
    const QString packedPlain = m_folder + u"/packed.bin"_s;
    CompressFile(source, packedPlain, ckGzip);
    EncryptFile(packedPlain, Packed(), key);
    Age(Packed(), -60);
    zubtest::WriteBytes(Plain(), "<words/>");
    Age(Plain(), -3600);
    EXPECT_EQ(Find(u"pumpe ventil"_s, key), (QStringList { u"1,0,12"_s }));

    // enciphered, then compressed
    const QString ciphered = m_folder + u"/ciphered.bin"_s;
    EncryptFile(source, ciphered, key);
    CompressFile(ciphered, Packed(), ckZlibDefault);
    Age(Packed(), -60);
    EXPECT_EQ(Find(u"rot"_s, key), (QStringList { u"1,3,7"_s }));
}
