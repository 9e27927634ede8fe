/*
 * Enciphers and deciphers configuration values and builds, stores and checks section signatures.
 * The key material sits in one mutex-guarded setting, and the ciphers work on copies that
 * ConfigKeyMaterial hands out. A write settles the cipher version, enciphers the text and stores
 * both in one update; a read takes the version first and lets it choose the way back. A signature
 * is a section's paths, values and attributes joined into one text and enciphered; a check builds
 * it again from the current content and compares. The TZubConfig methods pass their work to these
 * functions or to m_native.
 */
#include "config/zub_config_crypt.h"

#include "config/config_logging.h"
#include "config/zub_config.h"
#include "config/zub_config_batch.h"
#include "config/zub_config_nat_intf.h"

#include "model/zub_catalogue_schema.h"
#include "foundation/archive/zub_crypt.h"
#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_base64.h"
#include "foundation/text/zub_wide_strings.h"
#include "ui/zub_translate.h"

#include <QMutex>
#include <QMutexLocker>

#include <cryptopp/idea.h>
#include <cryptopp/misc.h>
#include <cryptopp/secblock.h>
#include <cryptopp/sha.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

constexpr int IdeaBlockSize = 8;
constexpr int IdeaKeySize = 16;

// The built-in key material (defaults of the settings).
constexpr char BuiltInKeyText[]
    = "Vandrel-Viewer/Konfiguration: Schluessel fuer verschluesselte Werte und Pruefsummen";
constexpr char BuiltInSignaturePrefix[] = "QKConfig-Pruefsumme-V1.0";
constexpr unsigned char BuiltInBlowfishKey[16] = { 0x3A, 0x91, 0xC4, 0x57, 0x0E, 0xB2, 0x6D, 0xF8,
    0x25, 0x7C, 0xE9, 0x40, 0x1B, 0xA6, 0xD3, 0x88 };
constexpr unsigned char BuiltInBlowfishVector[8]
    = { 0x5F, 0x12, 0xAB, 0x64, 0xC7, 0x39, 0xE0, 0x9D };

// The minus one leaves out the terminating null byte. Both lengths must agree with those in
// CheckConfigKeyMaterial, or the defaults could not be handed back to SetConfigKeyMaterial.
static_assert(sizeof(BuiltInKeyText) - 1 == 83);
static_assert(sizeof(BuiltInSignaturePrefix) - 1 == 24);

// The material is read and replaced only under the mutex. It starts as the built-in set, so
// ConfigKeyMaterial works before SetConfigKeyMaterial has ever run.
struct KeySettings {
    QMutex mutex;
    TZubConfigKeyMaterial material = BuiltInConfigKeyMaterial();
};

KeySettings &Settings()
{
    // A static local is created at the first call, and the language guards against two threads
    // creating it at once.
    static KeySettings settings;
    return settings;
}

const QString VersionAttribute = u"Version"_s;

// Being noreturn, it lets EncryptConfigText and DecryptConfigText end on this call without a
// return value. ConfigCipher::Automatic also ends here when it is passed to them unresolved.
[[noreturn]] void RaiseUnknownVersion()
{
    throw QKException(u"Unknown Version-ID for Encryption"_s);
}

// Overwrites the bytes before releasing them, since clear() alone leaves the old content in freed
// memory. The array must be the only owner of its buffer: data() detaches a shared one, and the
// wipe would then reach just the new copy.
void Wipe(QByteArray &data)
{
    if (!data.isEmpty())
        CryptoPP::SecureWipeBuffer(
            reinterpret_cast<CryptoPP::byte *>(data.data()), static_cast<size_t>(data.size()));
    data.clear();
}

// Wipes a buffer when it goes out of scope.
class TWipeOnExit
{
public:
    // Declare the guard after its buffer. Locals are destroyed in reverse order, and the buffer
    // must still exist when the destructor wipes it.
    explicit TWipeOnExit(QByteArray &data)
        : m_data(data)
    {
    }
    ~TWipeOnExit() { Wipe(m_data); }
    TWipeOnExit(const TWipeOnExit &) = delete;
    TWipeOnExit &operator=(const TWipeOnExit &) = delete;

private:
    QByteArray &m_data;
};

const CryptoPP::byte *Bytes(const QByteArray &data)
{
    return reinterpret_cast<const CryptoPP::byte *>(data.constData());
}

void RequireLength(const QByteArray &value, int length, const char *what)
{
    if (value.size() != length)
        throw QKException(TranslateW(u"!!Der Konfigurationsschlüssel %1 muss %2 Bytes lang sein"_s)
                              .arg(QString::fromLatin1(what))
                              .arg(length));
}

// The IDEA key and vector of the configuration key text.
struct TIdeaKey {
    QByteArray key;
    QByteArray vector;
    TIdeaKey()
    {
        // The vector is computed from the key, so the key comes first. An object already made
        // keeps its key when SetConfigKeyMaterial runs later.
        key = zubidea::KeyFromText(ConfigKeyMaterial().KeyText);
        vector = zubidea::DefaultVector(key);
    }
    ~TIdeaKey()
    {
        Wipe(key);
        Wipe(vector);
    }
    // A copy would share the buffers, and wiping one object would then detach instead of
    // overwriting the shared bytes.
    TIdeaKey(const TIdeaKey &) = delete;
    TIdeaKey &operator=(const TIdeaKey &) = delete;
};

// Encryption and decryption both come through here, because a value can be read back only with the
// same key, vector, mode and padding. The returned reference is the caller's own object, which
// allows the call to be chained.
TCrypt &SetUpValueCipher(TCrypt &crypt)
{
    const TZubConfigKeyMaterial material = ConfigKeyMaterial();
    crypt.SetKey128(material.BlowfishKey, material.BlowfishVector);
    crypt.SetCipherMode(TCryptMode::CFB);
    crypt.SetNoPadding(true);
    crypt.SetNoExtraBlock(true);
    return crypt;
}

double DatabaseVersionOf(IZubConfigNat &config)
{
    if (auto *object = dynamic_cast<TZubConfig *>(&config))
        return object->GetDatabaseVersion();
    // A configuration without this entry counts as being of the current version.
    return config.ReadFloat(u"DATABASE\\Version"_s, CurrentDatabaseVersion);
}

// Mode 0: without regard to letter case, then by character code.
bool ClassicOrder(const QString &a, const QString &b)
{
    // The second comparison settles paths that differ in letter case alone. Without it they would
    // count as equal, std::sort could leave them in either order, and the same content could give
    // two different classic signatures.
    const int byText = WideCompareText(a, b);
    return byText != 0 ? byText < 0 : WideCompareStr(a, b) < 0;
}

} // namespace

// --- key material ------------------------------------------------------------------

TZubConfigKeyMaterial BuiltInConfigKeyMaterial()
{
    TZubConfigKeyMaterial material;
    material.KeyText = QByteArray(BuiltInKeyText);
    material.SignaturePrefix = QByteArray(BuiltInSignaturePrefix);
    material.BlowfishKey = QByteArray(reinterpret_cast<const char *>(BuiltInBlowfishKey), 16);
    material.BlowfishVector = QByteArray(reinterpret_cast<const char *>(BuiltInBlowfishVector), 8);
    return material;
}

TZubConfigKeyMaterial ConfigKeyMaterial()
{
    TZubConfigKeyMaterial material;
    {
        // The lock covers just the copy. Callers work on their own set, so a change made meanwhile
        // cannot mix old and new pieces within it.
        QMutexLocker lock(&Settings().mutex);
        material = Settings().material;
    }
    // The default goes into the copy, not into the settings, where an empty key stays empty.
    if (material.SignatureKey.isEmpty())
        material.SignatureKey = CryptDefaultKey();
    return material;
}

void CheckConfigKeyMaterial(const TZubConfigKeyMaterial &material)
{
    RequireLength(material.KeyText, 83, "KeyText");
    RequireLength(material.SignaturePrefix, 24, "SignaturePrefix");
    RequireLength(material.BlowfishKey, 16, "BlowfishKey");
    RequireLength(material.BlowfishVector, 8, "BlowfishVector");
    // The two optional keys may be empty, which selects a default; a key that is given must have
    // the full length.
    if (!material.SignatureKey.isEmpty())
        RequireLength(material.SignatureKey, 16, "SignatureKey");
    if (!material.UpdateKey.isEmpty())
        RequireLength(material.UpdateKey, 32, "UpdateKey");
}

void SetConfigKeyMaterial(const TZubConfigKeyMaterial &material)
{
    // Checked before the lock is taken and before the assignment, so a wrong length leaves the
    // previous material in force.
    CheckConfigKeyMaterial(material);
    QMutexLocker lock(&Settings().mutex);
    Settings().material = material;
}

// --- IDEA ------------------------------------------------------------------------------

namespace zubidea
{

QByteArray KeyFromText(const QByteArray &keyText)
{
    CryptoPP::SHA1 sha;
    CryptoPP::SecByteBlock digest(CryptoPP::SHA1::DIGESTSIZE);
    sha.CalculateDigest(digest, Bytes(keyText), static_cast<size_t>(keyText.size()));
    // SHA-1 gives 20 bytes; the first 16 become the key and the last four are dropped.
    return QByteArray(reinterpret_cast<const char *>(digest.data()), IdeaKeySize);
}

QByteArray EncryptBlock(const QByteArray &key16, const QByteArray &block8)
{
    // ProcessBlock works on bare pointers and reads eight bytes whatever the array holds, so the
    // sizes must be checked here.
    if (key16.size() != IdeaKeySize || block8.size() != IdeaBlockSize)
        throw QKException(u"IDEA: key of 16 and block of 8 bytes expected"_s);
    CryptoPP::IDEA::Encryption cipher(Bytes(key16), IdeaKeySize);
    QByteArray out(IdeaBlockSize, Qt::Uninitialized);
    cipher.ProcessBlock(Bytes(block8), reinterpret_cast<CryptoPP::byte *>(out.data()));
    return out;
}

QByteArray DefaultVector(const QByteArray &key16)
{
    return EncryptBlock(key16, QByteArray(IdeaBlockSize, '\xFF'));
}

namespace
{

void Cfb8(QByteArray &data, const QByteArray &key16, const QByteArray &vector8, bool encrypt)
{
    if (key16.size() != IdeaKeySize || vector8.size() != IdeaBlockSize)
        throw QKException(u"IDEA: key of 16 and vector of 8 bytes expected"_s);
    // Decryption uses the encryption direction too: the cipher merely produces a key stream, and
    // the same XOR adds and removes it.
    CryptoPP::IDEA::Encryption cipher(Bytes(key16), IdeaKeySize);
    CryptoPP::SecByteBlock shift(Bytes(vector8), IdeaBlockSize);
    CryptoPP::SecByteBlock stream(IdeaBlockSize);
    auto *bytes = reinterpret_cast<CryptoPP::byte *>(data.data());
    // Each byte costs one block operation, of which the first output byte is used. Nothing is
    // padded, and empty data passes through unchanged.
    for (qsizetype i = 0; i < data.size(); ++i) {
        cipher.ProcessBlock(shift, stream);
        // Saved before the buffer is overwritten in place, as decryption still needs the cipher
        // byte for the feedback below.
        const CryptoPP::byte in = bytes[i];
        const CryptoPP::byte out = in ^ stream[0];
        bytes[i] = out;
        // Drops the oldest byte and appends the newest cipher byte: v0..v7 becomes v1..v7,c0. The
        // cipher byte is the output when encrypting and the input when decrypting; feeding back
        // the other one would make the two directions drift apart after the first byte.
        std::copy(shift.begin() + 1, shift.end(), shift.begin());
        shift[IdeaBlockSize - 1] = encrypt ? out : in;
    }
}

} // namespace

void Cfb8Encrypt(QByteArray &data, const QByteArray &key16, const QByteArray &vector8)
{
    Cfb8(data, key16, vector8, true);
}

void Cfb8Decrypt(QByteArray &data, const QByteArray &key16, const QByteArray &vector8)
{
    Cfb8(data, key16, vector8, false);
}

} // namespace zubidea

// --- encrypted values ---------------------------------------------------------------

int EncryptionVersionFor(double databaseVersion)
{
    // Versions are kept with one decimal; compare at that precision.
    return qRound(databaseVersion * 10) < 42 ? ConfigCipher::Idea : ConfigCipher::Blowfish;
}

QString EncryptConfigText(const QString &text, int version)
{
    if (version == ConfigCipher::Idea) {
        // With the 24-byte prefix, "abc" enters the cipher as 27 bytes, and an empty text still as
        // 24.
        QByteArray plain = ConfigKeyMaterial().SignaturePrefix + WideToCp1252(text);
        TWipeOnExit wipePlain(plain);
        TIdeaKey key;
        // Shares the buffer of plain until Cfb8 calls data(), which detaches it. The plain bytes
        // therefore stay in plain, where the guard wipes them.
        QByteArray cipher = plain;
        zubidea::Cfb8Encrypt(cipher, key.key, key.vector);
        return QString::fromLatin1(Base64Encode(cipher));
    }
    if (version == ConfigCipher::Blowfish) {
        TCrypt crypt;
        return SetUpValueCipher(crypt).EncryptWideString(text);
    }
    RaiseUnknownVersion();
}

QString DecryptConfigText(const QString &stored, int version)
{
    if (version == ConfigCipher::Idea) {
        QByteArray plain = Base64Decode(stored.toLatin1());
        TWipeOnExit wipePlain(plain);
        TIdeaKey key;
        zubidea::Cfb8Decrypt(plain, key.key, key.vector);
        const qsizetype prefix = ConfigKeyMaterial().SignaturePrefix.size();
        // The prefix is cut off by its length. The minimum keeps sliced() within range: ten
        // decoded bytes give min(24, 10) = 10 and so an empty text.
        return Cp1252ToWide(QByteArrayView(plain).sliced(std::min(prefix, plain.size())));
    }
    if (version == ConfigCipher::Blowfish) {
        TCrypt crypt;
        return SetUpValueCipher(crypt).DecryptWideString(stored);
    }
    RaiseUnknownVersion();
}

QString ReadEncryptedValue(IZubConfigNat &config, const QString &key, const QString &defaultValue)
{
    // A key without the attribute reads as version 0. Automatic (-1) is a choice for writing and
    // is refused here like any other number.
    const int version = config.ReadAttributeInteger(key, VersionAttribute, ConfigCipher::Idea);
    if (version != ConfigCipher::Idea && version != ConfigCipher::Blowfish)
        RaiseUnknownVersion();
    const QString stored = config.ReadString(key, defaultValue);
    // ReadString returns the default for a missing value. That text was never enciphered, so it
    // must leave before the decryption.
    if (version == ConfigCipher::Idea && WideToCp1252(stored) == WideToCp1252(defaultValue))
        return stored;
    return DecryptConfigText(stored, version);
}

void WriteEncryptedValue(
    IZubConfigNat &config, const QString &key, const QString &text, int version)
{
    // The resolved number is what gets stored, since ReadEncryptedValue accepts nothing but 0 and
    // 1.
    if (version == ConfigCipher::Automatic)
        version = EncryptionVersionFor(DatabaseVersionOf(config));
    const QString stored = EncryptConfigText(text, version);
    zubconfig::InUpdate(config, [&] {
        config.WriteString(key, stored);
        config.WriteAttributeInteger(key, VersionAttribute, version);
    });
}

// --- section signatures --------------------------------------------------------------

QString SectionSignatureText(IZubConfigNat &config, const QString &section, int mode)
{
    QStringList entries = config.ReadSubKeyPaths(section);
    // The signature's own key must stay out, or storing the signature would change the text it
    // covers. Just the direct sub-key matches; a path such as "A\Pruefsumme" remains included.
    entries.removeOne(SignatureValueName.toString());
    if (mode == SignatureMode::Classic)
        std::sort(entries.begin(), entries.end(), ClassicOrder);

    const TZubConfigKeyMaterial material = ConfigKeyMaterial();
    QByteArray text = material.SignaturePrefix;
    for (const QString &entry : std::as_const(entries)) {
        // An empty section stands for the top level, where a leading backslash would spoil the
        // path.
        const QString path = section.isEmpty() ? entry : section + u'\\' + entry;
        text += '|';
        text += WideToCp1252(entry);
        int type = 0;
        QString value;
        // An entry whose data cannot be read still counts with its path, as "|A->".
        if (!config.ReadRawData(path, type, value))
            value.clear();
        const QStringList attributes = config.ReadAttributes(path);
        // The two forms differ for entries with attributes. For value "5" and attribute lines x
        // and y, the classic text gets "|A->xy" and the INET text "|A->5xy".
        if (!attributes.isEmpty()) {
            if (mode == SignatureMode::Classic)
                value.clear();
            for (const QString &line : attributes)
                value += line;
        }
        text += "->";
        text += WideToCp1252(value);
    }

    if (mode == SignatureMode::Classic) {
        TIdeaKey key;
        // Enciphers the whole text in place, so the signature grows with the section.
        zubidea::Cfb8Encrypt(text, key.key, key.vector);
        return QString::fromLatin1(Base64Encode(text));
    }
    TCrypt crypt;
    crypt.SetKey128(material.SignatureKey, QByteArray(8, '\0'));
    crypt.SetCipherMode(TCryptMode::ECB);
    crypt.SetPadWithFixedByte(false);
    // The text goes back from Windows-1252 and enters the cipher as UTF-8, so a "ü" counts two
    // bytes here but one in the classic form.
    return QString::fromLatin1(crypt.EncryptString(Cp1252ToWide(text).toUtf8()));
}

QString IZubConfigNat::GetSectionSignature(const QString &section, int mode)
{
    return SectionSignatureText(*this, section, mode);
}

bool IZubConfigNat::CheckSectionSignature(const QString &section, const QString &valueKey)
{
    QString inet;
    // A non-empty INET signature decides alone; the classic one is looked at just when there is
    // none.
    ReadAttribute(section, InetSignatureAttribute.toString(), inet);
    if (!inet.isEmpty())
        return WideToCp1252(inet)
            == WideToCp1252(GetSectionSignature(section, SignatureMode::Inet));
    // A missing value key reads as empty and fails, because a computed signature holds at least
    // the enciphered prefix.
    const QString classic = ReadString(valueKey, QString());
    return WideToCp1252(classic)
        == WideToCp1252(GetSectionSignature(section, SignatureMode::Classic));
}

bool IZubConfigNat::SignSection(const QString &section, const QString &valueKey)
{
    // The classic signature is written before the INET one is computed: a value key with a name
    // other than "Pruefsumme" inside the section is part of the INET text. The INET attribute
    // belongs to the section itself, whose attributes are not covered, so storing it disturbs
    // neither form.
    zubconfig::InUpdate(*this, [&] {
        WriteString(valueKey, GetSectionSignature(section, SignatureMode::Classic));
        WriteAttribute(section, InetSignatureAttribute.toString(),
            GetSectionSignature(section, SignatureMode::Inet));
    });
    // Runs after the batch has ended and tests what can be read back, not what was meant to be
    // written.
    return CheckSectionSignature(section, valueKey);
}

// --- the configuration object -------------------------------------------------------

QString TZubConfig::ReadEncrypted(const QString &key, const QString &defaultValue)
{
    // Passing this object rather than m_native lets DatabaseVersionOf recognise a TZubConfig on
    // the writing side.
    return ReadEncryptedValue(*this, key, defaultValue);
}

void TZubConfig::WriteEncrypted(const QString &key, const QString &text, int version)
{
    WriteEncryptedValue(*this, key, text, version);
}

QString TZubConfig::GetSectionSignature(const QString &section, int mode)
{
    return m_native->GetSectionSignature(section, mode);
}

bool TZubConfig::CheckSectionSignature(const QString &section, const QString &valueKey)
{
    return m_native->CheckSectionSignature(section, valueKey);
}

bool TZubConfig::SignSection(const QString &section, const QString &valueKey)
{
    // Both paths go through WriteKey here, whereas the checking methods pass theirs unchanged.
    return m_native->SignSection(WriteKey(section), WriteKey(valueKey));
}

bool TZubConfig::VerifySection(const QString &section, const QString &valueKey, QString &message)
{
    // Cleared first, so that success never leaves an older message behind.
    message.clear();
    if (CheckSectionSignature(section, valueKey))
        return true;
    message = section + u"\r\n"_s + TranslateW(u"!!Die Prüfsumme ist fehlerhaft!"_s);
    return false;
}

bool TZubConfig::SectionVerifies(const QString &section)
{
    const QString valueKey = section + u'\\' + SignatureValueName.toString();
    QString inet;
    m_native->ReadAttribute(section, InetSignatureAttribute.toString(), inet);
    // An unsigned section is answered at once, without building a signature over all its entries.
    // With an INET signature present, the value key need not exist.
    if (inet.isEmpty() && !m_native->KeyExists(valueKey))
        return false;
    return m_native->CheckSectionSignature(section, valueKey);
}
