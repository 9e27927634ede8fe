/*
 * Exercises Blowfish enciphering at three levels: byte arrays and hexadecimal strings through
 * TCrypt objects, streams held in memory, and real files in a scratch folder. Tables of cases
 * drive two parameterized tests, one comparing cipher text with published vectors and one
 * comparing lengths under various padding settings. The stream helpers FileCipher and FileDecipher
 * also provide the expected bytes for several file tests. The default key, default vector and file
 * key are settings shared by the whole process, so the test that replaces them has to put them
 * back before other tests run.
 */
#include "foundation/archive/zub_crypt.h"
#include "foundation/core/zub_exception.h"

#include "support/zub_drip_device.h"
#include "support/zub_test_files.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>

using namespace Qt::StringLiterals;
using zubtest::ReadBytes;
using zubtest::WriteBytes;

namespace
{
QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

QByteArray Encrypt(TCrypt &crypt, const QByteArray &plain)
{
    return crypt.EncryptBytes(plain);
}

// Runs the free function EncryptStream, which takes a password, unlike the TCrypt method of the
// same name. Its result depends on the current file key as well as on the password.
QByteArray FileCipher(const QByteArray &plain, const QString &password)
{
    // QBuffer needs a pointer to a modifiable array, hence the copy of the const parameter. The
    // copy must outlive the buffer that refers to it, which the order of declaration ensures.
    QByteArray input = plain;
    QBuffer source(&input);
    source.open(QIODevice::ReadOnly);
    QByteArray output;
    QBuffer target(&output);
    target.open(QIODevice::WriteOnly);
    EncryptStream(&source, &target, password);
    return output;
}

QByteArray FileDecipher(const QByteArray &cipher, const QString &password)
{
    QByteArray input = cipher;
    QBuffer source(&input);
    source.open(QIODevice::ReadOnly);
    QByteArray output;
    QBuffer target(&output);
    target.open(QIODevice::WriteOnly);
    // EXPECT is used because an ASSERT contains a plain return and does not compile in a function
    // that returns a value. After a failure the output is still returned, so the caller's
    // comparison runs too.
    EXPECT_TRUE(DecryptStream(&source, &target, password));
    return output;
}

// Gives reproducible test bytes: 3, 10, 17 and so on, wrapping from 255 at index 36 to 6 at index
// 37. As 7 is odd, 256 consecutive bytes are all different, so 8-byte blocks swapped or repeated
// within that span would show. The array starts uninitialized because the loop writes each byte.
QByteArray Pattern(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return data;
}

} // namespace

// Published Blowfish vectors (Eric Young's set): ECB with 64-bit keys; CBC,
// CFB-64 and OFB-64 over the 29 bytes "7654321 Now is the time for " + NUL.
struct VectorCase {
    // Becomes the last part of the test's name, so it must be unique in the table and consist of
    // letters and digits.
    const char *name;
    TCryptMode mode;
    // Hexadecimal digits; their number selects the key setter, with 16 digits giving 8 bytes and
    // 32 digits giving 16.
    const char *key;
    const char *iv;
    const char *plain;
    bool zeroPadding; // pad with zero bytes (the CBC vector), else no padding
    // Must be written in upper case, because the test converts the actual cipher text to
    // upper-case digits before comparing.
    const char *cipher;
};

// GoogleTest finds this overload through the namespace of VectorCase and prints the name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const VectorCase &c, std::ostream *os)
{
    *os << c.name;
}

class BlowfishVectors : public ::testing::TestWithParam<VectorCase>
{
};

TEST_P(BlowfishVectors, EncryptsAndDecryptsKnownVector)
{
    const VectorCase &c = GetParam();
    TCrypt crypt;
    const QByteArray key = Hex(c.key);
    const QByteArray iv = c.iv[0] ? Hex(c.iv) : QByteArray(8, '\0');
    if (key.size() == 8)
        crypt.SetKey64(key, iv);
    else
        crypt.SetKey128(key, iv);
    crypt.SetCipherMode(c.mode);
    crypt.SetNoPadding(!c.zeroPadding);
    // In the CBC case, 29 bytes of plain text get three zero bytes to fill the fourth block, which
    // makes 32 bytes or 64 digits of cipher text.
    if (c.zeroPadding) {
        crypt.SetPadWithFixedByte(true);
        crypt.SetPadByte(0);
    }
    const QByteArray plain = Hex(c.plain);
    const QByteArray cipher = Encrypt(crypt, plain);
    EXPECT_EQ(cipher.toHex().toUpper(), QByteArray(c.cipher));

    // The expected text grows by the difference in size, 32 - 29 = 3 zero bytes for the CBC case.
    // The other cases must return exactly what was put in.
    QByteArray expectedPlain = plain;
    if (c.zeroPadding) // the zero pad bytes cannot be told from data
        expectedPlain.append(cipher.size() - plain.size(), '\0');
    EXPECT_EQ(crypt.DecryptBytes(cipher), expectedPlain);
}

// The CFB and OFB results share their first eight bytes, E73214A2822139CA, since both modes
// combine the first block with the enciphered vector. They part from the second block on, where
// CFB feeds back cipher text and OFB feeds back its key stream.
INSTANTIATE_TEST_SUITE_P(TCrypt, BlowfishVectors,
    ::testing::Values(VectorCase { "EcbZeroKey", TCryptMode::ECB, "0000000000000000", "",
                          "0000000000000000", false, "4EF997456198DD78" },
        VectorCase { "EcbOnesKey", TCryptMode::ECB, "FFFFFFFFFFFFFFFF", "", "FFFFFFFFFFFFFFFF",
            false, "51866FD5B85ECB8A" },
        VectorCase { "EcbMixedKey", TCryptMode::ECB, "3000000000000000", "", "1000000000000001",
            false, "7D856F9A613063F2" },
        VectorCase { "EcbFedcKey", TCryptMode::ECB, "FEDCBA9876543210", "", "0123456789ABCDEF",
            false, "0ACEAB0FC6A0A28D" },
        VectorCase { "Cbc", TCryptMode::CBC, "0123456789ABCDEFF0E1D2C3B4A59687", "FEDCBA9876543210",
            "37363534333231204E6F77206973207468652074696D6520666F722000", true,
            "6B77B4D63006DEE605B156E27403979358DEB9E7154616D959F1652BD5FF92CC" },
        VectorCase { "Cfb64", TCryptMode::CFB, "0123456789ABCDEFF0E1D2C3B4A59687",
            "FEDCBA9876543210", "37363534333231204E6F77206973207468652074696D6520666F722000", false,
            "E73214A2822139CAF26ECF6D2EB9E76E3DA3DE04D1517200519D57A6C3" },
        VectorCase { "Ofb64", TCryptMode::OFB, "0123456789ABCDEFF0E1D2C3B4A59687",
            "FEDCBA9876543210", "37363534333231204E6F77206973207468652074696D6520666F722000", false,
            "E73214A2822139CA62B343CC5B65587310DD908D0C241B2263C2CF80DA" }),
    [](const ::testing::TestParamInfo<VectorCase> &info) { return std::string(info.param.name); });

// Padding: cipher length and what deciphering gives back.
struct PaddingCase {
    const char *name;
    TCryptMode mode;
    int inputSize;
    // Applies the options of one case after the mode is set. It is a plain function pointer, so
    // the lambdas in the table must not capture anything.
    void (*setUp)(TCrypt &);
    int cipherSize;
    int decipheredSize;
};

void PrintTo(const PaddingCase &c, std::ostream *os)
{
    *os << c.name;
}

class TCryptPadding : public ::testing::TestWithParam<PaddingCase>
{
};

TEST_P(TCryptPadding, CipherAndDecipheredLengths)
{
    const PaddingCase &c = GetParam();
    TCrypt crypt;
    // No key is set, so these cases run with the default key and vector; the lengths do not depend
    // on either.
    crypt.SetCipherMode(c.mode);
    c.setUp(crypt);
    const QByteArray plain = Pattern(c.inputSize);
    const QByteArray cipher = Encrypt(crypt, plain);
    EXPECT_EQ(cipher.size(), c.cipherSize);
    const QByteArray back = crypt.DecryptBytes(cipher);
    // Stops the test on a wrong size, because the checks below work out the leftover pad bytes
    // from it.
    ASSERT_EQ(back.size(), c.decipheredSize);
    EXPECT_EQ(back.left(plain.size()), plain);
    // Whatever is left over is pad bytes of the fixed value 0.
    EXPECT_EQ(back.mid(plain.size()), QByteArray(back.size() - plain.size(), '\0'));
}

// Input that already fills its blocks gets a further block, so 16 bytes become 24, unless
// SetNoExtraBlock keeps them at 16. Empty input stays empty. The ECB case enciphers 8195 bytes,
// adds 5 pad bytes to reach 8200, and must lose exactly those 5 again. CFB and OFB can work
// without padding, which keeps 13 and 4099 bytes at their length.
INSTANTIATE_TEST_SUITE_P(TCrypt, TCryptPadding,
    ::testing::Values(
        // The default pads with the fixed byte 0, which stays behind.
        PaddingCase { "DefaultFiveBytes", TCryptMode::CBC, 5, [](TCrypt &) {}, 8, 8 },
        PaddingCase { "DefaultWholeBlock", TCryptMode::CBC, 16, [](TCrypt &) {}, 24, 24 },
        PaddingCase { "DefaultEmpty", TCryptMode::CBC, 0, [](TCrypt &) {}, 0, 0 },
        PaddingCase { "FixedZeroByte", TCryptMode::CBC, 5,
            [](TCrypt &c) { c.SetPadWithFixedByte(true); }, 8, 8 },
        // The padding of PKCS #5 leaves no pad bytes behind.
        PaddingCase { "Pkcs5FiveBytes", TCryptMode::CBC, 5,
            [](TCrypt &c) { c.SetPadWithFixedByte(false); }, 8, 5 },
        PaddingCase { "Pkcs5WholeBlock", TCryptMode::CBC, 16,
            [](TCrypt &c) { c.SetPadWithFixedByte(false); }, 24, 16 },
        PaddingCase { "NoExtraBlock", TCryptMode::CBC, 16,
            [](TCrypt &c) { c.SetNoExtraBlock(true); }, 16, 16 },
        PaddingCase {
            "CfbNoPadding", TCryptMode::CFB, 13, [](TCrypt &c) { c.SetNoPadding(true); }, 13, 13 },
        PaddingCase { "OfbNoPadding", TCryptMode::OFB, 4099,
            [](TCrypt &c) { c.SetNoPadding(true); }, 4099, 4099 },
        PaddingCase { "EcbAcrossChunks", TCryptMode::ECB, 4096 * 2 + 3,
            [](TCrypt &c) { c.SetPadWithFixedByte(false); }, 4096 * 2 + 8, 4096 * 2 + 3 },
        PaddingCase { "CfbPadded", TCryptMode::CFB, 13,
            [](TCrypt &c) { c.SetPadWithFixedByte(false); }, 16, 13 }),
    [](const ::testing::TestParamInfo<PaddingCase> &info) { return std::string(info.param.name); });

// Both options are switched on first, so that the false values afterwards can only come from
// SetNoPadding.
TEST(TCrypt, NoPadding_ResetsPaddingOptions)
{
    TCrypt crypt;
    crypt.SetPadWithFixedByte(true);
    crypt.SetNoExtraBlock(true);
    crypt.SetNoPadding(true);
    EXPECT_FALSE(crypt.PadWithFixedByte());
    EXPECT_FALSE(crypt.NoExtraBlock());
}

// These defaults are part of the storage format: a reader created without any settings depends on
// them, as the next test shows.
TEST(TCrypt, Defaults_AreThoseOfTheStoredValues)
{
    TCrypt crypt;
    EXPECT_EQ(crypt.CipherMode(), TCryptMode::CBC);
    EXPECT_TRUE(crypt.PadWithFixedByte());
    EXPECT_EQ(crypt.PadByte(), 0);
    EXPECT_FALSE(crypt.NoPadding());
    EXPECT_FALSE(crypt.NoExtraBlock());
}

// Text enciphered the default way (fixed pad byte 0), as stored values of
// existing installations are, reads back with a default object.
TEST(TCrypt, FixedPadText_ReadsBackWithADefaultObject)
{
    // The writer states each option while the reader states none, so a changed default breaks this
    // test. "Geheim" has 6 bytes and is padded with two zero bytes, which the string functions
    // must remove again for the comparison to hold.
    TCrypt writer;
    writer.SetCipherMode(TCryptMode::CBC);
    writer.SetPadWithFixedByte(true);
    writer.SetPadByte(0);
    const QByteArray hex = writer.EncryptString("Geheim"_ba);
    const QString wideHex = writer.EncryptWideString(u"Kennwort"_s);
    TCrypt reader;
    EXPECT_EQ(reader.DecryptString(hex), "Geheim"_ba);
    EXPECT_EQ(reader.DecryptWideString(wideHex), u"Kennwort"_s);
}

TEST(TCrypt, Pkcs5_PadBytesThatDifferRaise)
{
    // One block of plain text whose last bytes look like padding but are not
    // all the same: 3 bytes claimed, one of them 2.
    TCrypt crypt;
    crypt.SetPadWithFixedByte(false);
    // Without the extra block, the 8 handmade bytes are enciphered as one block with their own
    // ending. The option is switched off again before deciphering, so that the ending is judged as
    // ordinary PKCS #5 padding.
    crypt.SetNoExtraBlock(true);
    const QByteArray cipher = Encrypt(crypt, QByteArray("abcde\x02\x03\x03", 8));
    crypt.SetNoExtraBlock(false);
    EXPECT_THROW(crypt.DecryptBytes(cipher), QKException);
    // The same block with equal pad bytes deciphers to its first five bytes.
    crypt.SetNoExtraBlock(true);
    const QByteArray good = Encrypt(crypt, QByteArray("abcde\x03\x03\x03", 8));
    crypt.SetNoExtraBlock(false);
    EXPECT_EQ(crypt.DecryptBytes(good), "abcde"_ba);
}

// A pipe that has nothing yet is waited for, not taken for ended.
TEST(TCrypt, SequentialSource_IsReadToItsEnd)
{
    TCrypt crypt;
    crypt.SetPadWithFixedByte(false);
    // The pieces have 13, 5000 and 12 bytes, so their ends fall inside cipher blocks. Padding may
    // be added only after the last of the 5025 bytes, not whenever a read comes back short.
    zubtest::TDripDevice source({ "erster Teil, ", QByteArray(5000, 'x'), "letzter Teil" });
    QByteArray cipher;
    QBuffer target(&cipher);
    target.open(QIODevice::WriteOnly);
    crypt.EncryptStream(&source, &target);
    EXPECT_EQ(crypt.DecryptBytes(cipher), "erster Teil, " + QByteArray(5000, 'x') + "letzter Teil");
}

TEST(TCrypt, Decrypt_RejectsDamagedCipherText)
{
    TCrypt crypt;
    crypt.SetPadWithFixedByte(false);
    // The 16 bytes of text fill two blocks and padding adds a third, giving 24 bytes; cutting off
    // 3 leaves 21, which is not a multiple of 8.
    const QByteArray cipher = Encrypt(crypt, "some secret text"_ba);
    // A partial block and a block that does not end in valid padding.
    EXPECT_THROW(crypt.DecryptBytes(cipher.left(cipher.size() - 3)), QKException);
    // Changing one cipher byte scrambles the whole last block, which held nothing but padding. A
    // scrambled block can still end in valid padding by chance, about once in 256, so another text
    // or key here may need another change.
    QByteArray damaged = cipher;
    damaged[damaged.size() - 1] = static_cast<char>(damaged.back() ^ 0x55);
    EXPECT_THROW(crypt.DecryptBytes(damaged), QKException);
    // ECB and CBC cannot leave a partial block unpadded.
    crypt.SetNoPadding(true);
    EXPECT_THROW(Encrypt(crypt, "12345"_ba), QKException);
}

TEST(TCrypt, Strings_HexadecimalForm)
{
    TCrypt crypt;
    EXPECT_EQ(crypt.EncryptString(QByteArray()), QByteArray());
    const QByteArray hex = crypt.EncryptString("Passwort"_ba);
    // "Passwort" fills one block, so a second one is added: 16 bytes, written as 32 digits.
    EXPECT_EQ(hex.size(), 32);
    EXPECT_EQ(hex, hex.toUpper());
    EXPECT_EQ(crypt.DecryptString(hex), "Passwort"_ba);
    EXPECT_EQ(crypt.DecryptString(hex.toLower()), "Passwort"_ba);
    // Odd length, too short and not hexadecimal all count as empty.
    EXPECT_EQ(crypt.DecryptString("ABC"_ba), QByteArray());
    EXPECT_EQ(crypt.DecryptString("A"_ba), QByteArray());
    // The length stays at 32 digits, so the refusal here can only come from the two characters
    // that are not digits.
    EXPECT_EQ(crypt.DecryptString(hex.left(30) + "ZZ"), QByteArray());

    const QString wide = u"Grüße € 日本"_s;
    const QString wideHex = crypt.EncryptWideString(wide);
    EXPECT_EQ(crypt.DecryptWideString(wideHex), wide);
    EXPECT_EQ(crypt.EncryptWideString(QString()), QString());
    // Unlike DecryptString, which answers unreadable digits with an empty result,
    // DecryptWideString raises an exception for this input.
    EXPECT_THROW(crypt.DecryptWideString(wideHex.left(4) + u"G1"_s), QKException);
}

TEST(TCrypt, WideString_ConfigurationValueForm)
{
    // Encrypted configuration values: CFB without padding, the text's
    // UTF-16LE bytes, two digits per byte.
    TCrypt crypt;
    crypt.SetCipherMode(TCryptMode::CFB);
    crypt.SetNoPadding(true);
    crypt.SetNoExtraBlock(true);
    const QString hex = crypt.EncryptWideString(u"abc"_s);
    // Three characters of two bytes each, at two digits per byte, give 12 digits, because nothing
    // is padded.
    EXPECT_EQ(hex.size(), 12);
    EXPECT_EQ(crypt.DecryptWideString(hex), u"abc"_s);
    // A lone last digit is ignored, like an odd last byte.
    EXPECT_EQ(crypt.DecryptWideString(hex + u"7"_s), u"abc"_s);
    // Ten digits are five bytes, that is two whole characters and half of a third, which is
    // dropped. Cutting the end does not disturb earlier characters, since CFB deciphers each byte
    // from cipher text up to that point.
    EXPECT_EQ(crypt.DecryptWideString(hex.left(10)), u"ab"_s);
}

TEST(TCrypt, VectorText_ZeroFilledOrCut)
{
    const QByteArray key = Hex("00112233445566778899AABBCCDDEEFF");
    TCrypt fromText;
    TCrypt fromBytes;
    fromText.SetKey128WithIVText(key, "abc"_ba);
    // The explicit length of 8 keeps the zero bytes, which would otherwise end the text after
    // "abc". Both objects share the key, so equal cipher text means equal vectors.
    fromBytes.SetKey128(key, QByteArray("abc\0\0\0\0\0", 8));
    EXPECT_EQ(Encrypt(fromText, "payload"_ba), Encrypt(fromBytes, "payload"_ba));

    fromText.SetKey128WithIVText(key, "abcdefghXYZ"_ba);
    fromBytes.SetKey128(key, "abcdefgh"_ba);
    EXPECT_EQ(Encrypt(fromText, "payload"_ba), Encrypt(fromBytes, "payload"_ba));
}

// Each call starts again from the set vector instead of chaining on from the previous call.
// SetDefaultKey also restores the default vector, or the last comparison would fail after SetIV.
TEST(TCrypt, Calls_AreIndependent)
{
    TCrypt crypt;
    const QByteArray first = Encrypt(crypt, "same text"_ba);
    EXPECT_EQ(Encrypt(crypt, "same text"_ba), first);
    crypt.SetIV("12345678"_ba);
    EXPECT_NE(Encrypt(crypt, "same text"_ba), first);
    crypt.SetDefaultKey();
    EXPECT_EQ(Encrypt(crypt, "same text"_ba), first);
}

TEST(TCrypt, KeySettings_ReplaceBuiltInValues)
{
    const QByteArray key = CryptDefaultKey();
    const QByteArray vector = CryptDefaultVector();
    ASSERT_EQ(key.size(), 16);
    ASSERT_EQ(vector.size(), 8);
    TCrypt builtIn;
    const QByteArray before = Encrypt(builtIn, "value"_ba);

    // Between replacing a setting and restoring it there are only EXPECT checks. A failed ASSERT
    // would return early and leave the changed key in place for the tests that follow.
    SetCryptDefaultKey(Hex("0123456789ABCDEFF0E1D2C3B4A59687"), Hex("FEDCBA9876543210"));
    TCrypt configured;
    EXPECT_NE(Encrypt(configured, "value"_ba), before);
    SetCryptDefaultKey(key, vector);

    EXPECT_THROW(SetCryptDefaultKey("short"_ba, vector), QKException);
    EXPECT_THROW(SetFileCipherKey("short"_ba), QKException);

    const QByteArray fileKey = FileCipherKey();
    const QByteArray withBuiltIn = FileCipher("document"_ba, u"pw"_s);
    SetFileCipherKey(Hex("00112233445566778899AABBCCDDEEFF"));
    // The password is the same in both calls, so the difference comes from the file key alone.
    EXPECT_NE(FileCipher("document"_ba, u"pw"_s), withBuiltIn);
    SetFileCipherKey(fileKey);
    EXPECT_EQ(FileCipher("document"_ba, u"pw"_s), withBuiltIn);
}

TEST(HexToBytes, ConvertsPairsIntoZeroFilledBuffer)
{
    // The last argument fixes the size of the buffer in bytes. Separators are skipped, and three
    // bytes in a buffer of four leave a zero at the end. Surplus digits are cut off and still
    // count as success. An odd digit gives false, yet the complete pairs before it are kept.
    QByteArray buffer;
    EXPECT_TRUE(HexToBytes(u"0a-1B 2c"_s, buffer, 4));
    EXPECT_EQ(buffer, Hex("0A1B2C00"));
    EXPECT_TRUE(HexToBytes(u"0102030405"_s, buffer, 2));
    EXPECT_EQ(buffer, Hex("0102"));
    EXPECT_FALSE(HexToBytes(u"ABC"_s, buffer, 4));
    EXPECT_EQ(buffer, Hex("AB000000"));
}

TEST(FileCipher, Sizes_WholePadBlock)
{
    EXPECT_EQ(FileCipher(Pattern(16), u"geheim"_s).size(), 24);
    EXPECT_EQ(FileCipher(Pattern(15), u"geheim"_s).size(), 16);
    EXPECT_EQ(FileCipher(QByteArray(), u"geheim"_s).size(), 0);
    // The sizes lie around the 8-byte block and on both sides of 4096, where mistakes in reading
    // piece by piece would show. Getting back the exact length also proves that no pad bytes
    // remain.
    for (const int size : { 1, 7, 8, 4095, 4096, 4097, 3 * 4096 + 5 }) {
        const QByteArray plain = Pattern(size);
        EXPECT_EQ(FileDecipher(FileCipher(plain, u"geheim"_s), u"geheim"_s), plain) << size;
    }
    // The password text is the vector: another one gives another cipher text.
    EXPECT_NE(FileCipher(Pattern(16), u"geheim"_s), FileCipher(Pattern(16), u"anders"_s));
}

TEST(FileCipher, PdfDocument_RoundTripIsByteIdentical)
{
    const QString dir = zubtest::ScratchDir();
    const QString pdf = dir + u"/manual.pdf"_s;
    {
        // The inner scope ends the painter first and then the writer, so the PDF is complete on
        // disk before it is read.
        QPdfWriter writer(pdf);
        writer.setTitle(u"Ersatzteilkatalog"_s);
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 100), u"Ersatzteilkatalog – Seite 1"_s);
        painter.drawRect(QRectF(200, 200, 2000, 1000));
        writer.newPage();
        painter.drawText(QPointF(100, 100), u"Seite 2"_s);
    }
    const QByteArray original = ReadBytes(pdf);
    ASSERT_TRUE(original.startsWith("%PDF"));

    const QString crypt = dir + u"/manual.pdf.crypt"_s;
    const QString back = dir + u"/manual-back.pdf"_s;
    // A time three days back differs clearly from the time of writing, so the later check shows
    // that the target took over the source's time. It compares whole seconds because file systems
    // store fractions differently.
    const QDateTime stamp = QDateTime::currentDateTime().addDays(-3);
    {
        // The time can only be set on an open file, and ReadWrite opens it without emptying it.
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    EncryptFile(pdf, crypt, u"Katalog2024"_s);
    const QByteArray cipher = ReadBytes(crypt);
    // Padding adds between 1 and 8 bytes: a size of 16 gives (2 + 1) * 8 = 24, and 15 gives (1 +
    // 1) * 8 = 16.
    EXPECT_EQ(cipher.size(), (original.size() / 8 + 1) * 8);
    EXPECT_FALSE(cipher.contains("%PDF"));
    EXPECT_EQ(QFileInfo(crypt).lastModified().toSecsSinceEpoch(), stamp.toSecsSinceEpoch());

    // An existing read-only target is replaced.
    WriteBytes(back, "old");
    QFile::setPermissions(back, QFile::ReadOwner);
    ASSERT_TRUE(DecryptFile(crypt, back, u"Katalog2024"_s));
    EXPECT_EQ(ReadBytes(back), original);

    QByteArray streamed;
    QBuffer buffer(&streamed);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(DecryptFileToStream(crypt, &buffer, u"Katalog2024"_s));
    EXPECT_EQ(streamed, original);

    // In place, and back again.
    const QString inPlace = dir + u"/inplace.pdf"_s;
    WriteBytes(inPlace, original);
    EncryptFileInPlace(inPlace, u"Katalog2024"_s);
    // The same content, key and password give the same bytes whichever function did the work, as
    // nothing random enters the cipher text.
    EXPECT_EQ(ReadBytes(inPlace), cipher);
}

TEST(FileCipher, Failures_ReportedByResult)
{
    const QString dir = zubtest::ScratchDir();
    const QString target = dir + u"/out.bin"_s;
    QByteArray sink;
    QBuffer buffer(&sink);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_FALSE(DecryptFile(dir + u"/missing.crypt"_s, target, u"pw"_s));
    EXPECT_FALSE(DecryptFileToStream(dir + u"/missing.crypt"_s, &buffer, u"pw"_s));
    // EncryptFile returns no result to check; a missing source shows only in the absence of a
    // target. Later checks on the same path rely on it still not existing.
    EncryptFile(dir + u"/missing.pdf"_s, target, u"pw"_s);
    EXPECT_FALSE(QFileInfo::exists(target));
    EncryptFileInPlace(dir + u"/missing.pdf"_s, u"pw"_s);
    EXPECT_FALSE(QFileInfo::exists(dir + u"/missing.pdf"_s));

    // Source and target the same file: nothing is lost.
    const QString same = dir + u"/same.bin"_s;
    WriteBytes(same, "plain content"_ba);
    // The 13 bytes are not whole cipher blocks, so deciphering fails and the content must survive.
    // EncryptFile with equal paths succeeds and leaves the enciphered form in the file.
    EXPECT_FALSE(DecryptFile(same, same, u"pw"_s));
    EXPECT_EQ(ReadBytes(same), "plain content"_ba);
    EncryptFile(same, same, u"pw"_s);
    EXPECT_EQ(ReadBytes(same), FileCipher("plain content"_ba, u"pw"_s));

    // A truncated file fails and leaves no partial target behind.
    const QString damaged = dir + u"/damaged.crypt"_s;
    // 100 bytes encipher to 104; the first 60 are seven whole blocks and half of another.
    WriteBytes(damaged, FileCipher(Pattern(100), u"pw"_s).left(60));
    EXPECT_FALSE(DecryptFile(damaged, target, u"pw"_s));
    EXPECT_FALSE(QFileInfo::exists(target));
    // Damage raises an exception here, whereas DecryptFile reports it as false. False from
    // DecryptFileToStream was the answer to a missing source above, so callers have to handle
    // both.
    EXPECT_THROW(DecryptFileToStream(damaged, &buffer, u"pw"_s), QKException);
}
