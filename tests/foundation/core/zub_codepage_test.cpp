#include "foundation/core/zub_codepage.h"

#include "support/zub_test_support.h"

#include <QProcess>

namespace
{

// Runs iconv from the code page to UTF-8 over the input; -c drops the bytes
// iconv does not accept instead of stopping.
QString Iconv(const QString &codePage, const QByteArray &input)
{
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"),
        { QStringLiteral("-c"), QStringLiteral("-f"), codePage, QStringLiteral("-t"),
            QStringLiteral("UTF-8") });
    if (!iconv.waitForStarted())
        return QString();
    iconv.write(input);
    iconv.closeWriteChannel();
    iconv.waitForFinished();
    return QString::fromUtf8(iconv.readAllStandardOutput());
}

} // namespace

TEST(Cp1252, Table_AgreesWithIconvForEveryByteItAccepts)
{
    // one line per byte (but LF itself): a line iconv leaves empty holds a
    // byte it rejects
    QByteArray input;
    QList<int> bytes;
    for (int byte = 0; byte < 256; ++byte) {
        if (byte == '\n')
            continue;
        bytes << byte;
        input.append(char(byte));
        input.append('\n');
    }
    const QStringList lines = Iconv(QStringLiteral("WINDOWS-1252"), input).split(u'\n');
    ASSERT_EQ(lines.size(), bytes.size() + 1);
    int accepted = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const QString &expected = lines.at(i);
        if (expected.isEmpty())
            continue;
        ++accepted;
        ASSERT_EQ(expected.size(), 1) << "byte " << bytes.at(i);
        EXPECT_EQ(
            Cp1252ByteToWide(static_cast<unsigned char>(bytes.at(i))), expected.at(0).unicode())
            << "byte " << bytes.at(i);
    }
    // iconv knows the published code page: everything but the five gaps
    EXPECT_GE(accepted, 250);
    EXPECT_EQ(Cp1252ByteToWide('\n'), u'\n');
}

TEST(Cp1252, UnassignedBytes_MapToThemselvesAndBack)
{
    for (const unsigned char byte : { 0x81, 0x8D, 0x8F, 0x90, 0x9D }) {
        EXPECT_EQ(Cp1252ByteToWide(byte), char16_t(byte));
        EXPECT_EQ(static_cast<unsigned char>(WideCharToCp1252(char16_t(byte))), byte);
    }
}

TEST(Cp1252, EveryByteString_SurvivesTheRoundTrip)
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    EXPECT_EQ(WideToCp1252(Cp1252ToWide(all)), all);
    EXPECT_EQ(AnsiToWide(all), Cp1252ToWide(all));
}

TEST(Cp1252, CharactersOutsideThePage_BecomeQuestionMarks)
{
    EXPECT_EQ(WideToCp1252(QStringLiteral("€")), QByteArray("\x80"));
    EXPECT_EQ(WideToCp1252(QStringLiteral("Жx\u0080")), QByteArray("?x?"));
    EXPECT_EQ(WideToAnsi(QStringLiteral("Ÿ")), QByteArray("\x9F"));
    EXPECT_FALSE(IsCp1252Char(u'Ж'));
    EXPECT_TRUE(IsCp1252Char(u'\0'));
    EXPECT_EQ(WideToCp1252(QString(QChar(u'\0'))), QByteArray(1, '\0'));
    // a character beyond U+FFFF is one character; a lone surrogate is one too
    EXPECT_EQ(WideToCp1252(QStringLiteral("a\U0001D11Eb")), QByteArray("a?b"));
    EXPECT_EQ(WideToCp1252(QString(QChar(0xD834)) + u'x'), QByteArray("?x"));
}

TEST(Cp850, OemConversions_AgreeWithIconv)
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    const QString oemChars = Iconv(QStringLiteral("CP850"), all);
    ASSERT_EQ(oemChars.size(), 256);

    // OEM to ANSI: the Windows-1252 byte of each OEM character.
    EXPECT_EQ(OemToAnsiText(all), WideToCp1252(oemChars));
    // ANSI to OEM: back to the OEM byte wherever Windows-1252 has the
    // character.
    const QByteArray ansi = OemToAnsiText(all);
    const QByteArray back = AnsiToOemText(ansi);
    for (int byte = 0; byte < 256; ++byte) {
        if (IsCp1252Char(oemChars.at(byte).unicode())) {
            EXPECT_EQ(static_cast<unsigned char>(back.at(byte)), byte) << "byte " << byte;
        }
    }
    EXPECT_EQ(AnsiToOemText("\xE4\x80"), QByteArray("\x84?")); // ä, € (not in 850)
}
