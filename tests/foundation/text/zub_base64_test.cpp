#include "foundation/text/zub_base64.h"

#include "foundation/core/zub_exception.h"

#include "support/zub_test_support.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace
{

struct Vector {
    const char *name;
    QByteArray data;
    QByteArray text;
};

void PrintTo(const Vector &v, std::ostream *os)
{
    *os << v.name;
}

class Base64Vectors : public ::testing::TestWithParam<Vector>
{
};

TEST_P(Base64Vectors, EncodeAndDecode)
{
    EXPECT_EQ(Base64Encode(GetParam().data), GetParam().text);
    EXPECT_EQ(Base64Decode(GetParam().text), GetParam().data);
}

// RFC 4648, section 10, and the three-, two- and five-byte cases.
INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Vectors,
    ::testing::Values(Vector { "Empty", "", "" }, Vector { "f", "f", "Zg==" },
        Vector { "fo", "fo", "Zm8=" }, Vector { "foo", "foo", "Zm9v" },
        Vector { "foob", "foob", "Zm9vYg==" }, Vector { "fooba", "fooba", "Zm9vYmE=" },
        Vector { "foobar", "foobar", "Zm9vYmFy" }, Vector { "abc", "abc", "YWJj" },
        Vector { "ab", "ab", "YWI=" }, Vector { "abcde", "abcde", "YWJjZGU=" },
        Vector { "HighBytes", QByteArray("\xFF\xFE\x00", 3), "//4A" }),
    [](const ::testing::TestParamInfo<Vector> &info) { return std::string(info.param.name); });

TEST(Base64Decode, BadLength_Raises)
{
    for (const QByteArray &text : { QByteArray("YWJjZ"), QByteArray("YWI"), QByteArray("=") }) {
        try {
            Base64Decode(text);
            ADD_FAILURE() << text.constData();
        } catch (const QKException &e) {
            EXPECT_EQ(e.WideMessage(), u"Base64: Incorrect string format"_s);
        }
    }
}

TEST(Base64Decode, UnknownCharacters_CountAs63)
{
    // "/" is 63; so is every character outside the alphabet, including the
    // URL-safe "-" and "_", blanks, line breaks and "=" before the last group.
    const QByteArray slashes = Base64Decode("Zg//Zm8=");
    EXPECT_EQ(Base64Decode("Zg==Zm8="), slashes);
    EXPECT_EQ(Base64Decode("Zg-_Zm8="), slashes);
    EXPECT_EQ(Base64Decode("Zg\r\nZm8="), slashes);
    EXPECT_EQ(Base64Decode("////"), QByteArray("\xFF\xFF\xFF"));
    EXPECT_EQ(Base64Decode("!@#\xE4"), QByteArray("\xFF\xFF\xFF"));
    // Only the last group's padding shortens the result.
    EXPECT_EQ(Base64Decode("YW=j"), QByteArray("a"));
    EXPECT_EQ(Base64Decode("YWJ="), QByteArray("ab"));
}

TEST(Base64, RealBinaryFile_MatchesTheBase64Tool)
{
    const QString binary = QCoreApplication::applicationFilePath();
    QProcess tool;
    tool.start(u"base64"_s, { u"-w0"_s, binary });
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0);
    const QByteArray expected = tool.readAllStandardOutput();
    ASSERT_GT(expected.size(), 1000);

    const QString text = FileToBase64(binary);
    EXPECT_EQ(text.toLatin1(), expected);

    QFile original(binary);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    const QString copy = zubtest::ScratchDir() + u"/copy.bin"_s;
    Base64ToFile(text, copy);
    QFile written(copy);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll() == bytes);

    QProcess decode;
    decode.start(u"base64"_s, { u"-d"_s });
    decode.write(Base64Encode(bytes));
    decode.closeWriteChannel();
    ASSERT_TRUE(decode.waitForFinished(60000));
    EXPECT_TRUE(decode.readAllStandardOutput() == bytes);
}

TEST(Base64, Streams_ReadFromStartAndRewindAfterWriting)
{
    QByteArray data("0123456789");
    QBuffer in(&data);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    in.seek(7);
    EXPECT_EQ(StreamToBase64(&in), QString::fromLatin1(data.toBase64()));

    QByteArray target("head:");
    QBuffer out(&target);
    ASSERT_TRUE(out.open(QIODevice::ReadWrite));
    out.seek(5);
    Base64ToStream(u"YWJj"_s, &out);
    EXPECT_EQ(target, QByteArray("head:abc"));
    EXPECT_EQ(out.pos(), 0);
}

TEST(Base64, Files_RaiseWithTheFileName)
{
    const QString missing = zubtest::ScratchDir() + u"/no/such/file.bin"_s;
    try {
        FileToBase64(missing);
        FAIL() << "no error";
    } catch (const QKException &e) {
        EXPECT_TRUE(e.WideMessage().contains(missing)) << e.what();
    }
    EXPECT_THROW(Base64ToFile(u"YWJj"_s, missing), QKException);

    // A text of a bad length leaves an existing file as it was.
    const QString existing = zubtest::ScratchDir() + u"/keep.txt"_s;
    Base64ToFile(u"YWJj"_s, existing);
    EXPECT_THROW(Base64ToFile(u"YWJ"_s, existing), QKException);
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("abc"));
}

} // namespace
