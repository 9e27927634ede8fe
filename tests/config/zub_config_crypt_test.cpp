// Encrypted configuration values and section signatures over a real project
// file. The IDEA cipher is checked against its published vector, the 8-bit
// cipher feedback and both signature forms against Crypto++'s own modes fed
// with independently made keys and texts.

#include "config/zub_config_crypt.h"

#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"

#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include "config_test_util.h"

#include <QCryptographicHash>

#include <cryptopp/blowfish.h>
#include <cryptopp/filters.h>
#include <cryptopp/idea.h>
#include <cryptopp/modes.h>

using namespace Qt::StringLiterals;
using namespace configtest;

namespace
{

using CryptoPP::byte;

// Crypto++ wants unsigned bytes where QByteArray gives char. The pointer looks into the array
// without copying, so it holds only while that array lives and stays unchanged.
const byte *Bytes(const QByteArray &data)
{
    return reinterpret_cast<const byte *>(data.constData());
}

// Crypto++'s own CFB mode with an 8-bit feedback.
QByteArray LibraryCfb8(const QByteArray &plain, const QByteArray &key, const QByteArray &iv)
{
    CryptoPP::CFB_Mode<CryptoPP::IDEA>::Encryption cipher;
    // FeedbackSize counts bytes, so 1 means 8-bit feedback. Left out, the mode would feed back
    // whole 8-byte blocks and give different bytes after the first one.
    cipher.SetKey(Bytes(key), size_t(key.size()),
        CryptoPP::MakeParameters(
            CryptoPP::Name::IV(), CryptoPP::ConstByteArrayParameter(Bytes(iv), size_t(iv.size())))(
            CryptoPP::Name::FeedbackSize(), 1));
    QByteArray out(plain.size(), '\0');
    cipher.ProcessData(reinterpret_cast<byte *>(out.data()), Bytes(plain), size_t(plain.size()));
    return out;
}

// The classic key and vector made here from their definitions: the first 128
// bits of the SHA-1 of the key text, and the key's IDEA image of eight 0xFF.
QByteArray ClassicKey()
{
    return QCryptographicHash::hash(ConfigKeyMaterial().KeyText, QCryptographicHash::Sha1).left(16);
}

QByteArray ClassicVector()
{
    const QByteArray key = ClassicKey();
    // ECB over one single block is the bare cipher without chaining, which is what the definition
    // of the vector asks for.
    CryptoPP::ECB_Mode<CryptoPP::IDEA>::Encryption cipher(Bytes(key), 16);
    const QByteArray ones(8, '\xFF');
    QByteArray out(8, '\0');
    cipher.ProcessData(reinterpret_cast<byte *>(out.data()), Bytes(ones), 8);
    return out;
}

// The padding adds 1 to 8 bytes, a full block when the text already fills its last one, so the
// result is a multiple of 8 bytes long and never empty.
QByteArray LibraryBlowfishEcbPkcs(const QByteArray &plain, const QByteArray &key)
{
    CryptoPP::ECB_Mode<CryptoPP::Blowfish>::Encryption cipher(Bytes(key), size_t(key.size()));
    std::string out;
    // The source owns the filter and the filter owns the sink, so nothing is deleted here. The
    // argument true pumps the whole text through, final padding included, inside the constructor;
    // out is therefore complete on the next line.
    CryptoPP::StringSource source(reinterpret_cast<const byte *>(plain.constData()),
        size_t(plain.size()), true,
        new CryptoPP::StreamTransformationFilter(cipher, new CryptoPP::StringSink(out),
            CryptoPP::StreamTransformationFilter::PKCS_PADDING));
    return QByteArray(out.data(), qsizetype(out.size()));
}

// Undoes the Blowfish form of an encrypted value. No FeedbackSize is given, so the feedback is a
// whole block, unlike the 8-bit IDEA form; the length stays that of the input.
QByteArray LibraryBlowfishCfbDecrypt(const QByteArray &cipherText)
{
    const TZubConfigKeyMaterial material = ConfigKeyMaterial();
    CryptoPP::CFB_Mode<CryptoPP::Blowfish>::Decryption cipher(
        Bytes(material.BlowfishKey), 16, Bytes(material.BlowfishVector));
    QByteArray out(cipherText.size(), '\0');
    cipher.ProcessData(
        reinterpret_cast<byte *>(out.data()), Bytes(cipherText), size_t(cipherText.size()));
    return out;
}

// Puts the built-in key material back when the test ends.
class RestoreKeyMaterial
{
public:
    // The key material is shared by the whole process. A destructor also runs when a test leaves
    // early through a failed ASSERT or an exception, so later tests do not inherit changed keys.
    ~RestoreKeyMaterial() { SetConfigKeyMaterial(BuiltInConfigKeyMaterial()); }
};

class ConfigCryptTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = NewFolder();
        // Must be set before the configuration is opened: the hook hands out the default folder as
        // long as this text is empty.
        hooks.personalDir = folder + u"/personal"_s;
        projectPath = folder + u"/katalog.qkk"_s;
        // The project file has to exist before Open() runs. The batch object is closed again by
        // the time this call returns.
        ChangeInBatch<TZubConfigXMLFast>(projectPath, [](TZubConfigXMLFast &project) {
            project.WriteString(u"VIEWER\\Kennung"_s, u"Demo"_s);
        });
        config = Open();
    }

    // Gives a further object over the same project file. Tests open one beside config to see what
    // another reader finds after a write. A failed open is reported, but the object is still
    // returned.
    std::unique_ptr<TZubConfigExe> Open()
    {
        auto opened = std::make_unique<TZubConfigExe>();
        EXPECT_TRUE(opened->OpenConfigFile(projectPath, true));
        return opened;
    }

    RecordingHooks hooks;
    QString folder;
    QString projectPath;
    // Declared last and so destroyed first, while the hooks it may call are still registered.
    std::unique_ptr<TZubConfigExe> config;
};

} // namespace

// --- IDEA, its key and its vector -----------------------------------------------------------

TEST(ConfigIdea, PublishedTestVector)
{
    const QByteArray key = QByteArray::fromHex("00010002000300040005000600070008");
    const QByteArray plain = QByteArray::fromHex("0000000100020003");
    // The block function is tested alone, without feedback or key derivation, so a failure here
    // points at the cipher itself.
    EXPECT_EQ(zubidea::EncryptBlock(key, plain).toHex(), QByteArray("11fbed2b01986de5"));
}

TEST(ConfigIdea, KeyAndVectorRules)
{
    // The key is the first 128 bits of the SHA-1 of the text ("abc" has a
    // published digest).
    EXPECT_EQ(zubidea::KeyFromText("abc").toHex(), QByteArray("a9993e364706816aba3e25717850c26c"));
    EXPECT_EQ(zubidea::KeyFromText(ConfigKeyMaterial().KeyText), ClassicKey());
    EXPECT_EQ(zubidea::DefaultVector(ClassicKey()), ClassicVector());
}

TEST(ConfigIdea, Cfb8MatchesTheLibrarysCfb8AndGoesBack)
{
    const QByteArray key = ClassicKey();
    const QByteArray iv = ClassicVector();
    // The lengths lie around the 8-byte block: nothing, a part, one byte short, exactly full, one
    // over, and many blocks with a rest. Feedback by the byte must keep every one of them without
    // padding.
    for (const int length : { 0, 1, 7, 8, 9, 100 }) {
        SCOPED_TRACE(length);
        QByteArray plain(length, '\0');
        // Gives a varied pattern that wraps at 256: 11, 48, 85 and so on, with 270 at i = 7 stored
        // as 14.
        for (int i = 0; i < length; ++i)
            plain[i] = char(i * 37 + 11);
        // Both cipher calls work in place, so plain is kept apart for the comparisons.
        QByteArray data = plain;
        zubidea::Cfb8Encrypt(data, key, iv);
        EXPECT_EQ(data.size(), length);
        EXPECT_EQ(data, LibraryCfb8(plain, key, iv));
        zubidea::Cfb8Decrypt(data, key, iv);
        EXPECT_EQ(data, plain);
    }
}

// --- encrypted values -----------------------------------------------------------------

TEST_F(ConfigCryptTest, WriteEncrypted_ChoosesTheCipherByDatabaseVersion_AndReadsBack)
{
    struct Case {
        double databaseVersion;
        int version;
    };
    // The cases stand on both sides of the switch: 4.1 still takes the IDEA form, 4.2 already
    // Blowfish.
    for (const Case &c : { Case { 4.1, 0 }, Case { 4.2, 1 }, Case { 6.1, 1 } }) {
        SCOPED_TRACE(c.databaseVersion);
        config->SetDatabaseVersion(c.databaseVersion);
        // No version is passed, so the database version decides. The umlaut tells the encodings
        // apart: one byte E4 in Windows-1252, E4 00 in UTF-16. The rounds share one key, so the
        // second must also replace the Version attribute of the first.
        config->WriteEncrypted(u"DATABASE\\MYSQL\\Passwort"_s, u"äbc"_s);
        auto reopened = Open();
        // The default -1 separates a missing attribute from a stored version 0.
        EXPECT_EQ(reopened->ReadAttributeInteger(u"DATABASE\\MYSQL\\Passwort"_s, u"Version"_s, -1),
            c.version);
        const QString stored = reopened->ReadString(u"DATABASE\\MYSQL\\Passwort"_s, QString());
        EXPECT_NE(stored, u"äbc"_s);
        EXPECT_EQ(reopened->ReadEncrypted(u"DATABASE\\MYSQL\\Passwort"_s, QString()), u"äbc"_s);
        if (c.version == 1) {
            // six bytes: the three characters in UTF-16 little-endian
            EXPECT_EQ(stored.size(), 12);
            // The hex decoder below takes both letter cases, so upper case needs a check of its
            // own.
            EXPECT_EQ(stored, stored.toUpper());
            // The length 6 must be given, since the text holds zero bytes and would otherwise end
            // after the first byte.
            EXPECT_EQ(LibraryBlowfishCfbDecrypt(QByteArray::fromHex(stored.toLatin1())),
                QByteArray("\xE4\0b\0c\0", 6));
        } else {
            // the prefix and the Windows-1252 bytes in 8-bit cipher feedback
            const QByteArray cipherText = QByteArray::fromBase64(stored.toLatin1());
            QByteArray plain = cipherText;
            zubidea::Cfb8Decrypt(plain, ClassicKey(), ClassicVector());
            // With a fixed key and vector, one plain text belongs to one cipher text. If the
            // library encrypts plain back to the stored bytes, our decryption was right.
            EXPECT_EQ(LibraryCfb8(plain, ClassicKey(), ClassicVector()), cipherText);
            // The literal is split because a hex escape takes in all hex digits that follow:
            // "\xE4bc" would be a single escape.
            EXPECT_EQ(plain,
                ConfigKeyMaterial().SignaturePrefix
                    + QByteArray("\xE4"
                                 "bc"));
        }
    }
}

TEST_F(ConfigCryptTest, EmptyText_IsEmptyInBlowfish_AndThePrefixAloneInIdea)
{
    // The third argument names the version directly, whatever the database version says.
    config->WriteEncrypted(u"VIEWER\\Leer1"_s, QString(), 1);
    // The default "x" would come back if the key had no value, so this shows that an empty text is
    // really stored.
    EXPECT_EQ(config->ReadString(u"VIEWER\\Leer1"_s, u"x"_s), QString());
    EXPECT_EQ(config->ReadEncrypted(u"VIEWER\\Leer1"_s, QString()), QString());

    config->WriteEncrypted(u"VIEWER\\Leer0"_s, QString(), 0);
    const QString stored = config->ReadString(u"VIEWER\\Leer0"_s, QString());
    // Feedback by the byte adds no padding, so with an empty text these 24 bytes are the prefix.
    // Reading must strip it and return an empty text, not the default.
    EXPECT_EQ(QByteArray::fromBase64(stored.toLatin1()).size(), 24);
    EXPECT_EQ(config->ReadEncrypted(u"VIEWER\\Leer0"_s, u"x"_s), QString());
}

TEST_F(ConfigCryptTest, MissingValue_GivesTheDefaultInPlain)
{
    EXPECT_EQ(config->ReadEncrypted(u"VIEWER\\Fehlt"_s, u"x"_s), u"x"_s);
    // The attribute creates the key and names the Blowfish form, but there is no stored text.
    // Reading must cope with that and not raise.
    config->WriteAttributeInteger(u"VIEWER\\Fehlt1"_s, u"Version"_s, 1);
    EXPECT_EQ(config->ReadEncrypted(u"VIEWER\\Fehlt1"_s, QString()), QString());
}

TEST_F(ConfigCryptTest, UnknownVersion_RaisesAndLeavesTheKeyUntouched)
{
    config->WriteEncrypted(u"VIEWER\\Geheim"_s, u"alt"_s, 1);
    const QString before = config->ReadString(u"VIEWER\\Geheim"_s, QString());
    // One version above and one below the known 0 and 1. The try block stands in for EXPECT_THROW
    // because the message text is checked too.
    for (const int version : { 2, -2 }) {
        try {
            config->WriteEncrypted(u"VIEWER\\Geheim"_s, u"neu"_s, version);
            ADD_FAILURE() << "no exception for version " << version;
        } catch (const QKException &e) {
            EXPECT_EQ(GetExceptionMessage(e), u"Unknown Version-ID for Encryption"_s);
        }
    }
    // Stored text, version attribute and decrypted value must all be the old ones, so the version
    // has to be refused before anything is written.
    auto reopened = Open();
    EXPECT_EQ(reopened->ReadString(u"VIEWER\\Geheim"_s, QString()), before);
    EXPECT_EQ(reopened->ReadAttributeInteger(u"VIEWER\\Geheim"_s, u"Version"_s, -1), 1);
    EXPECT_EQ(reopened->ReadEncrypted(u"VIEWER\\Geheim"_s, QString()), u"alt"_s);

    // On reading, the version comes from the attribute, so an unknown number there raises although
    // the stored text is intact.
    reopened->WriteAttributeInteger(u"VIEWER\\Geheim"_s, u"Version"_s, 7);
    EXPECT_THROW(reopened->ReadEncrypted(u"VIEWER\\Geheim"_s, QString()), QKException);
}

TEST_F(ConfigCryptTest, DamagedStoredTexts_Raise)
{
    config->WriteString(u"VIEWER\\Kaputt0"_s, u"abcde"_s); // no Base64 length
    EXPECT_THROW(config->ReadEncrypted(u"VIEWER\\Kaputt0"_s, QString()), QKException);
    // The length is even, so it is the G, no hex digit, that must be refused.
    config->WriteString(u"VIEWER\\Kaputt1"_s, u"0G12"_s);
    config->WriteAttributeInteger(u"VIEWER\\Kaputt1"_s, u"Version"_s, 1);
    EXPECT_THROW(config->ReadEncrypted(u"VIEWER\\Kaputt1"_s, QString()), EConvertError);
}

TEST_F(ConfigCryptTest, KeyMaterial_IsASetting_CheckedForItsLengths)
{
    // Has to stand before the first change of the key material, so that every way out of the test
    // restores it.
    RestoreKeyMaterial restore;
    config->WriteEncrypted(u"VIEWER\\A0"_s, u"wert"_s, 0);
    config->WriteEncrypted(u"VIEWER\\A1"_s, u"wert"_s, 1);

    TZubConfigKeyMaterial wrong = BuiltInConfigKeyMaterial();
    wrong.BlowfishVector.chop(1);
    // A vector one byte short is refused, and the material in use stays as it was.
    EXPECT_THROW(SetConfigKeyMaterial(wrong), QKException);
    EXPECT_EQ(ConfigKeyMaterial().BlowfishVector, BuiltInConfigKeyMaterial().BlowfishVector);

    TZubConfigKeyMaterial other = BuiltInConfigKeyMaterial();
    other.KeyText[0] = 'X';
    // Flipping one bit surely changes the key and keeps its length, so the length check lets it
    // pass.
    other.BlowfishKey[0] = char(other.BlowfishKey[0] ^ 1);
    SetConfigKeyMaterial(other);
    // The same object now reads with the new keys, so the material is looked up at the time of the
    // call and not kept from opening. A wrong key gives another text, not an exception.
    EXPECT_NE(config->ReadEncrypted(u"VIEWER\\A0"_s, QString()), u"wert"_s);
    EXPECT_NE(config->ReadEncrypted(u"VIEWER\\A1"_s, QString()), u"wert"_s);
    SetConfigKeyMaterial(BuiltInConfigKeyMaterial());
    EXPECT_EQ(config->ReadEncrypted(u"VIEWER\\A0"_s, QString()), u"wert"_s);
    EXPECT_EQ(config->ReadEncrypted(u"VIEWER\\A1"_s, QString()), u"wert"_s);
}

// --- section signatures ---------------------------------------------------------------

namespace
{

// Writes the section's content: b = "2", a = "v" with attribute x = 1, a\c =
// integer 5, in that document order.
void WriteSection(
    IZubConfigNat &config, const QString &section, bool aFirst, const QString &aName = u"a"_s)
{
    // New keys are appended, so in a fresh section the order of these calls becomes the document
    // order that the INET form depends on.
    const auto writeB = [&] { config.WriteString(section + u"\\b"_s, u"2"_s); };
    const auto writeA = [&] {
        config.WriteString(section + u'\\' + aName, u"v"_s);
        config.WriteAttribute(section + u'\\' + aName, u"x"_s, u"1"_s);
        config.WriteInteger(section + u'\\' + aName + u"\\c"_s, 5);
    };
    if (aFirst) {
        writeA();
        writeB();
    } else {
        writeB();
        writeA();
    }
}

} // namespace

TEST_F(ConfigCryptTest, Signatures_HaveTheDefinedForm)
{
    // Writing b first makes the two forms differ in order: the classic one must sort a before b,
    // the INET one must keep b in front.
    WriteSection(*config, u"VIEWER\\S"_s, false);
    const QByteArray prefix = ConfigKeyMaterial().SignaturePrefix;

    // Classic: sorted paths; a key with attributes shows them instead of its value.
    const QByteArray classicText = prefix + "|a->x|1|a\\c->5|b->2";
    EXPECT_EQ(config->GetSectionSignature(u"VIEWER\\S"_s, 0),
        QString::fromLatin1(LibraryCfb8(classicText, ClassicKey(), ClassicVector()).toBase64()));

    // INET: document order; the attributes follow the value.
    const QByteArray inetText = prefix + "|b->2|a->vx|1|a\\c->5";
    EXPECT_EQ(config->GetSectionSignature(u"VIEWER\\S"_s, 1),
        QString::fromLatin1(
            LibraryBlowfishEcbPkcs(inetText, ConfigKeyMaterial().SignatureKey).toHex().toUpper()));
}

TEST_F(ConfigCryptTest, SignSection_StoresBothForms_AndChecksThem)
{
    WriteSection(*config, u"VIEWER\\S"_s, false);
    // The classic signature is stored as a key inside the signed section, the INET one as an
    // attribute on the section itself.
    ASSERT_TRUE(config->SignSection(u"VIEWER\\S"_s, u"VIEWER\\S\\Pruefsumme"_s));

    auto reopened = Open();
    const QString classic = reopened->ReadString(u"VIEWER\\S\\Pruefsumme"_s, QString());
    const QString inet = reopened->ReadAttribute(u"VIEWER\\S"_s, u"PruefsummeINET"_s);
    // The section now contains its own signature, yet computing again gives the stored text. That
    // works only because the signature's own key is left out of the signed text.
    EXPECT_EQ(classic, reopened->GetSectionSignature(u"VIEWER\\S"_s, 0));
    EXPECT_EQ(inet, reopened->GetSectionSignature(u"VIEWER\\S"_s, 1));
    EXPECT_TRUE(reopened->CheckSectionSignature(u"VIEWER\\S"_s, u"VIEWER\\S\\Pruefsumme"_s));
    // Preset so that the check below proves that success clears the message.
    QString message = u"x"_s;
    EXPECT_TRUE(reopened->VerifySection(u"VIEWER\\S"_s, u"VIEWER\\S\\Pruefsumme"_s, message));
    EXPECT_EQ(message, QString());

    // Any change of a value or an attribute below the section breaks it.
    reopened->WriteAttribute(u"VIEWER\\S\\a"_s, u"x"_s, u"2"_s);
    EXPECT_FALSE(reopened->CheckSectionSignature(u"VIEWER\\S"_s, u"VIEWER\\S\\Pruefsumme"_s));
    EXPECT_FALSE(reopened->VerifySection(u"VIEWER\\S"_s, u"VIEWER\\S\\Pruefsumme"_s, message));
    EXPECT_EQ(message, u"VIEWER\\S\r\n"_s + TranslateW(u"!!Die Prüfsumme ist fehlerhaft!"_s));
}

TEST_F(ConfigCryptTest, SiblingOrderAndLetterCase_AffectTheFormsAsDefined)
{
    WriteSection(*config, u"VIEWER\\Plain"_s, false);
    WriteSection(*config, u"VIEWER\\Swapped"_s, true);
    WriteSection(*config, u"VIEWER\\Upper"_s, false, u"A"_s);
    const auto signature = [&](const QString &section, int mode) {
        return config->GetSectionSignature(u"VIEWER\\"_s + section, mode);
    };
    // Paths in the signed text start below the section, so sections of different names can be
    // compared. Sorting hides the swap from the classic form, while INET text starts with "|b->2"
    // in one and "|a->vx|1" in the other.
    EXPECT_EQ(signature(u"Swapped"_s, 0), signature(u"Plain"_s, 0));
    EXPECT_NE(signature(u"Swapped"_s, 1), signature(u"Plain"_s, 1));
    EXPECT_NE(signature(u"Upper"_s, 0), signature(u"Plain"_s, 0));
    EXPECT_NE(signature(u"Upper"_s, 1), signature(u"Plain"_s, 1));
}

TEST_F(ConfigCryptTest, Check_UsesTheInetAttributeWhenPresent_ElseTheClassicValue)
{
    WriteSection(*config, u"VIEWER\\S"_s, false);
    const QString valueKey = u"VIEWER\\S\\Pruefsumme"_s;
    ASSERT_TRUE(config->SignSection(u"VIEWER\\S"_s, valueKey));

    // A wrong classic value does not count while the INET attribute is there.
    config->WriteString(valueKey, u"falsch"_s);
    EXPECT_TRUE(config->CheckSectionSignature(u"VIEWER\\S"_s, valueKey));
    // Without the attribute the check falls back to the classic value, which is still the wrong
    // one from above.
    config->DeleteAttribute(u"VIEWER\\S"_s, u"PruefsummeINET"_s);
    EXPECT_FALSE(config->CheckSectionSignature(u"VIEWER\\S"_s, valueKey));
    config->WriteString(valueKey, config->GetSectionSignature(u"VIEWER\\S"_s, 0));
    EXPECT_TRUE(config->CheckSectionSignature(u"VIEWER\\S"_s, valueKey));

    // Without any signature the check fails.
    WriteSection(*config, u"VIEWER\\T"_s, false);
    EXPECT_FALSE(config->CheckSectionSignature(u"VIEWER\\T"_s, u"VIEWER\\T\\Pruefsumme"_s));
}

TEST_F(ConfigCryptTest, SignSection_InAWriteVariant_SignsTheVariantsSection)
{
    // Written by its full path while no write variant is set; with one set, the path would be
    // redirected.
    WriteSection(*config, u"Variants\\V1\\VIEWER\\S"_s, false);
    config->WriteVariant = u"V1"_s;
    ASSERT_TRUE(config->SignSection(u"VIEWER\\S"_s, u"VIEWER\\S\\Pruefsumme"_s));
    config->WriteVariant.clear();
    // Signing must not have created a section of the same name outside the variant.
    EXPECT_FALSE(config->KeyExists(u"VIEWER\\S"_s));
    // Full paths reach the variant's section directly. The signature still fits because it holds
    // paths relative to the section, not the variant's prefix.
    EXPECT_TRUE(config->CheckSectionSignature(
        u"Variants\\V1\\VIEWER\\S"_s, u"Variants\\V1\\VIEWER\\S\\Pruefsumme"_s));
}
