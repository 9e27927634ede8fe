/*
 * Blowfish encryption through Crypto++ for devices, byte arrays, texts and whole files. Byte and
 * text calls wrap their data in QBuffers and go through the stream routines, so chunking and
 * padding are decided in one place. A stream routine copies the current key and vector, builds a
 * fresh Engine, and passes chunks through it in order, because the engine carries its chaining
 * state from one chunk to the next. The process-wide key settings are read and changed under a
 * mutex. The free functions at the end configure a TCrypt for the file cipher and add the handling
 * of source and target files.
 */
#include "foundation/archive/zub_crypt.h"

#include "foundation/core/foundation_logging.h"
#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_device_copy.h"
#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_file_save.h"
#include "foundation/core/zub_translate_hook.h"
#include "foundation/text/zub_string_utils.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QMutex>
#include <QMutexLocker>
#include <QStringEncoder>

#include <cryptopp/blowfish.h>
#include <cryptopp/misc.h>
#include <cryptopp/modes.h>
#include <cryptopp/secblock.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// Blowfish's block length in bytes, which is also the length of the vector and the most padding
// that is ever added.
constexpr int BlockSize = 8;
// Must stay a multiple of BlockSize: in ECB and CBC Process rejects a partial block, and padding
// is added to the last chunk only.
constexpr qint64 CipherChunkSize = 4096;

// The built-in key material (defaults of the settings below).
constexpr unsigned char BuiltInDefaultKey[16] = { 0x85, 0xF1, 0x80, 0xD7, 0xF5, 0x0B, 0x59, 0x5D,
    0x3C, 0x88, 0x00, 0x14, 0x69, 0xD2, 0x4A, 0xDC };
constexpr unsigned char BuiltInDefaultVector[8]
    = { 0xAD, 0x08, 0x36, 0xE3, 0x9D, 0x3C, 0x02, 0x29 };
constexpr unsigned char BuiltInFileKey[16] = { 0x96, 0xF9, 0x4A, 0x61, 0x5C, 0x5F, 0x68, 0xC0, 0x77,
    0x9E, 0x53, 0x1B, 0x0E, 0xEB, 0x7F, 0xB5 };

// The process-wide defaults, shared by all threads. Hold the mutex for every access to the three
// arrays.
struct KeySettings {
    QMutex mutex;
    QByteArray defaultKey { reinterpret_cast<const char *>(BuiltInDefaultKey), 16 };
    QByteArray defaultVector { reinterpret_cast<const char *>(BuiltInDefaultVector), 8 };
    QByteArray fileKey { reinterpret_cast<const char *>(BuiltInFileKey), 16 };
};

// The object is created on the first call; C++ makes this initialisation thread-safe, so callers
// need no set-up step.
KeySettings &Settings()
{
    static KeySettings settings;
    return settings;
}

// what: the marked name of the value ("!!der Vektor").
void RequireLength(const QByteArray &value, int length, const QString &what)
{
    if (value.size() != length)
        throw QKException(TranslateMarkedText(u"!!Blowfish: %1 muss %2 Bytes lang sein"_s)
                              .arg(TranslateMarkedText(what))
                              .arg(length));
}

// Puts an engine message into the translated form used here, so that callers of TCrypt only have
// to deal with QKException.
QString EngineError(const CryptoPP::Exception &e)
{
    return TranslateMarkedText(u"!!Blowfish: %1"_s).arg(QString::fromUtf8(e.what()));
}

CryptoPP::SecByteBlock ToBlock(const QByteArray &bytes)
{
    return CryptoPP::SecByteBlock(reinterpret_cast<const CryptoPP::byte *>(bytes.constData()),
        static_cast<size_t>(bytes.size()));
}

// Overwrites the bytes before releasing them, with a routine the compiler does not optimise away.
// The non-const data() detaches first, so another QByteArray sharing the content keeps it.
void WipeBytes(QByteArray &data)
{
    if (!data.isEmpty())
        CryptoPP::SecureWipeBuffer(
            reinterpret_cast<CryptoPP::byte *>(data.data()), static_cast<size_t>(data.size()));
    data.clear();
}

// A sequential device such as a pipe or socket cannot seek and is used from where it stands.
void Rewind(QIODevice *device)
{
    if (!device->isSequential())
        device->seek(0);
}

} // namespace

QByteArray CryptDefaultKey()
{
    QMutexLocker lock(&Settings().mutex);
    // The returned copy is made before the lock is released, so a setter on another thread cannot
    // change it under the caller.
    return Settings().defaultKey;
}

QByteArray CryptDefaultVector()
{
    QMutexLocker lock(&Settings().mutex);
    return Settings().defaultVector;
}

void SetCryptDefaultKey(const QByteArray &key16, const QByteArray &vector8)
{
    // Both lengths are checked before either value is stored, so a wrong vector does not leave a
    // new key beside the old vector.
    RequireLength(key16, 16, u"!!der Standardschlüssel"_s);
    RequireLength(vector8, 8, u"!!der Standardvektor"_s);
    QMutexLocker lock(&Settings().mutex);
    Settings().defaultKey = key16;
    Settings().defaultVector = vector8;
}

QByteArray FileCipherKey()
{
    QMutexLocker lock(&Settings().mutex);
    return Settings().fileKey;
}

void SetFileCipherKey(const QByteArray &key16)
{
    RequireLength(key16, 16, u"!!der Dateischlüssel"_s);
    QMutexLocker lock(&Settings().mutex);
    Settings().fileKey = key16;
}

// Characters that are not hex digits are skipped, so separators are allowed. With size 2, "A1-B2"
// gives A1 B2; "A1-B" gives A1 00 and false, because B has no partner.
bool HexToBytes(const QString &text, QByteArray &buffer, int size)
{
    QByteArray digits;
    for (const QChar c : text.toUpper()) {
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))
            digits += static_cast<char>(c.unicode());
    }
    buffer.fill('\0', std::max(size, 0));
    const int pairs = std::min<qsizetype>(std::max(size, 0), digits.size() / 2);
    for (int i = 0; i < pairs; ++i)
        buffer[i] = static_cast<char>(HexPairValue(digits.at(2 * i), digits.at(2 * i + 1)));
    // An odd digit matters only if the conversion got as far as it. "A1B2C" with size 1 stops
    // after A1, with one whole pair still unused, and returns true; with size 2 only the C is
    // left, and the result is false.
    return digits.size() % 2 == 0 || pairs < digits.size() / 2;
}

// One run of the engine: a fresh key schedule with the key and vector that
// ApplyKey prepared. Crypto++ wipes its state when the object goes.
struct TCrypt::Engine {
    std::unique_ptr<CryptoPP::SymmetricCipher> cipher;

    // Key and vector are checked before the cipher is built, so a missing one gives a clear
    // message. ECB does not chain blocks and therefore takes no vector. Crypto++ errors leave as
    // QKException.
    Engine(TCryptMode mode, bool encrypt, const CryptoPP::SecByteBlock &key,
        const CryptoPP::SecByteBlock &iv)
    {
        if (key.empty())
            throw QKException(TranslateMarkedText(u"!!Blowfish: Key not set"_s));
        if (mode != TCryptMode::ECB && iv.size() != BlockSize)
            throw QKException(TranslateMarkedText(u"!!Blowfish: IV not set"_s));
        try {
            cipher = Make(mode, encrypt);
            if (mode == TCryptMode::ECB)
                cipher->SetKey(key, key.size());
            else
                cipher->SetKeyWithIV(key, key.size(), iv, iv.size());
        } catch (const CryptoPP::Exception &e) {
            throw QKException(EngineError(e));
        }
    }

    // Crypto++ has a separate class for each mode and direction; the common base class lets
    // Process ignore which one it drives.
    static std::unique_ptr<CryptoPP::SymmetricCipher> Make(TCryptMode mode, bool encrypt)
    {
        using CryptoPP::Blowfish;
        switch (mode) {
        case TCryptMode::ECB:
            if (encrypt)
                return std::make_unique<CryptoPP::ECB_Mode<Blowfish>::Encryption>();
            return std::make_unique<CryptoPP::ECB_Mode<Blowfish>::Decryption>();
        case TCryptMode::CBC:
            if (encrypt)
                return std::make_unique<CryptoPP::CBC_Mode<Blowfish>::Encryption>();
            return std::make_unique<CryptoPP::CBC_Mode<Blowfish>::Decryption>();
        case TCryptMode::CFB:
            // Full 64-bit feedback.
            if (encrypt)
                return std::make_unique<CryptoPP::CFB_Mode<Blowfish>::Encryption>();
            return std::make_unique<CryptoPP::CFB_Mode<Blowfish>::Decryption>();
        case TCryptMode::OFB:
            if (encrypt)
                return std::make_unique<CryptoPP::OFB_Mode<Blowfish>::Encryption>();
            return std::make_unique<CryptoPP::OFB_Mode<Blowfish>::Decryption>();
        }
        // Reached only by a value outside the enumeration, since each named mode returns above.
        throw QKException(TranslateMarkedText(u"!!Blowfish: Unbekannte Betriebsart"_s));
    }

    // ECB and CBC report a mandatory block size of 8; CFB and OFB work as stream ciphers, report 1
    // and accept input of any length.
    bool IsBlockMode() const { return cipher->MandatoryBlockSize() > 1; }

    // Output has the input's length; padding is the caller's business. Successive calls continue
    // one cipher run, so the chunks of a stream must arrive in order and go through the same
    // Engine.
    QByteArray Process(const QByteArray &input)
    {
        QByteArray output(input.size(), Qt::Uninitialized);
        if (input.isEmpty())
            return output;
        if (IsBlockMode() && input.size() % BlockSize != 0)
            throw QKException(TranslateMarkedText(
                u"!!Blowfish: Die Datenlänge ist kein Vielfaches der Blockgröße (%1 Bytes)"_s)
                                  .arg(input.size()));
        try {
            cipher->ProcessData(reinterpret_cast<CryptoPP::byte *>(output.data()),
                reinterpret_cast<const CryptoPP::byte *>(input.constData()),
                static_cast<size_t>(input.size()));
        } catch (const CryptoPP::Exception &e) {
            throw QKException(EngineError(e));
        }
        return output;
    }
};

// Holds one slot per key length and the vector, plus the copies the engine is built from. Changes
// to a slot or to iv take effect once ApplyKey has copied them.
struct TCrypt::Keys {
    CryptoPP::SecByteBlock key128;
    CryptoPP::SecByteBlock key160 { 20 };
    CryptoPP::SecByteBlock key64 { 8 };
    CryptoPP::SecByteBlock iv;
    // What ApplyKey handed to the engine.
    CryptoPP::SecByteBlock engineKey;
    CryptoPP::SecByteBlock engineIv;

    Keys()
    {
        // A SecByteBlock created with a size leaves its memory uninitialised, so the two sized
        // slots are zeroed here. key128 starts empty and is filled by the TCrypt constructor.
        std::fill(key160.begin(), key160.end(), 0);
        std::fill(key64.begin(), key64.end(), 0);
    }

    CryptoPP::SecByteBlock &Slot(TCryptKeyChoice choice)
    {
        switch (choice) {
        case TCryptKeyChoice::Key160:
            return key160;
        case TCryptKeyChoice::Key64:
            return key64;
        case TCryptKeyChoice::Key128:
            break;
        }
        return key128;
    }

    static CryptoPP::SecByteBlock Vector(const QByteArray &vector)
    {
        RequireLength(vector, BlockSize, u"!!der Vektor"_s);
        return ToBlock(vector);
    }

    // Unlike Vector, accepts any length. "abc" gives 61 62 63 00 00 00 00 00, an empty text eight
    // zero bytes, and from a longer text the bytes after the eighth are ignored.
    static CryptoPP::SecByteBlock VectorFromText(const QByteArray &ivText)
    {
        CryptoPP::SecByteBlock block(BlockSize);
        std::fill(block.begin(), block.end(), 0);
        std::copy_n(
            ivText.constData(), std::min<qsizetype>(ivText.size(), BlockSize), block.begin());
        return block;
    }
};

TCrypt::TCrypt()
    : m_keys(std::make_unique<Keys>())
{
    SetDefaultKey();
}

TCrypt::~TCrypt() = default;

// Called by UseKey and again at the start of each stream operation, so every run begins with the
// stored vector and not with the chaining state of the run before.
void TCrypt::ApplyKey()
{
    m_keys->engineKey = m_keys->Slot(m_keyChoice);
    m_keys->engineIv = m_keys->iv;
}

// All key setters end here. Both the key length and the vector are checked before anything is
// stored; if either raises, the previous key, vector and choice remain in force.
void TCrypt::UseKey(
    TCryptKeyChoice choice, const QByteArray &key, const QByteArray &vector, TVectorForm form)
{
    switch (choice) {
    case TCryptKeyChoice::Key128:
        RequireLength(key, 16, u"!!der 128-Bit-Schlüssel"_s);
        break;
    case TCryptKeyChoice::Key160:
        RequireLength(key, 20, u"!!der 160-Bit-Schlüssel"_s);
        break;
    case TCryptKeyChoice::Key64:
        RequireLength(key, 8, u"!!der 64-Bit-Schlüssel"_s);
        break;
    }
    m_keys->iv = form == TVectorForm::Text ? Keys::VectorFromText(vector) : Keys::Vector(vector);
    m_keys->Slot(choice) = ToBlock(key);
    m_keyChoice = choice;
    ApplyKey();
}

void TCrypt::SetKey128WithIVText(const QByteArray &key16, const QByteArray &ivText)
{
    UseKey(TCryptKeyChoice::Key128, key16, ivText, TVectorForm::Text);
}

void TCrypt::SetKey128(const QByteArray &key16, const QByteArray &vector8)
{
    UseKey(TCryptKeyChoice::Key128, key16, vector8, TVectorForm::Bytes);
}

void TCrypt::SetKey64(const QByteArray &key8, const QByteArray &vector8)
{
    UseKey(TCryptKeyChoice::Key64, key8, vector8, TVectorForm::Bytes);
}

void TCrypt::SetKey160WithIVText(const QByteArray &key20, const QByteArray &ivText)
{
    UseKey(TCryptKeyChoice::Key160, key20, ivText, TVectorForm::Text);
}

void TCrypt::SetKey160(const QByteArray &key20, const QByteArray &vector8)
{
    UseKey(TCryptKeyChoice::Key160, key20, vector8, TVectorForm::Bytes);
}

void TCrypt::SetIV(const QByteArray &vector8)
{
    // Keeps the key and the key choice. Both copies are set, so the engine's vector matches the
    // stored one without a call to ApplyKey.
    m_keys->iv = Keys::Vector(vector8);
    m_keys->engineIv = m_keys->iv;
}

void TCrypt::SetDefaultKey()
{
    SetKey128(CryptDefaultKey(), CryptDefaultVector());
}

void TCrypt::SetNoPadding(bool on)
{
    m_noPadding = on;
    // These two are cleared whichever way padding is switched, so a caller who wants either of
    // them must set it after this call.
    m_padWithFixedByte = false;
    m_noExtraBlock = false;
}

void TCrypt::EncryptStream(QIODevice *source, QIODevice *target)
{
    ApplyKey();
    Rewind(source);
    Rewind(target);
    QByteArray current = ReadDeviceBlock(source, CipherChunkSize);
    // An empty source ends here before padding is added; otherwise it would produce a whole block
    // of pad bytes.
    if (current.isEmpty())
        return;
    Engine engine(m_mode, true, m_keys->engineKey, m_keys->engineIv);
    for (;;) {
        // Reads one chunk ahead: only when the next read is empty is the current chunk known to be
        // the last, and only the last may be padded.
        QByteArray next = ReadDeviceBlock(source, CipherChunkSize);
        if (next.isEmpty())
            break;
        WriteDeviceBytes(target, engine.Process(current));
        WipeBytes(current);
        current = std::move(next);
    }
    // The last chunk with its padding.
    if (!m_noPadding) {
        // Always 1 to 8. Three bytes in the last block get 5 pad bytes; a full last block gets 8,
        // so that deciphering always finds a pad count, unless m_noExtraBlock turns those 8 into
        // 0.
        int padCount = BlockSize - static_cast<int>(current.size() % BlockSize);
        if (padCount == BlockSize && m_noExtraBlock)
            padCount = 0;
        // The pad count itself is the pad value unless a fixed byte is set: 3 data bytes are
        // followed by 05 05 05 05 05, or by five times m_padByte.
        const char pad = static_cast<char>(m_padWithFixedByte ? m_padByte : padCount);
        current.append(padCount, pad);
    }
    WriteDeviceBytes(target, engine.Process(current));
    WipeBytes(current);
}

void TCrypt::DecryptStream(QIODevice *source, QIODevice *target)
{
    ApplyKey();
    Rewind(source);
    Rewind(target);
    Engine engine(m_mode, false, m_keys->engineKey, m_keys->engineIv);
    // The last block is held back until the end, where the padding goes.
    QByteArray pending;
    for (;;) {
        QByteArray chunk = ReadDeviceBlock(source, CipherChunkSize);
        if (chunk.isEmpty())
            break;
        pending += engine.Process(chunk);
        WipeBytes(chunk);
        // Writes everything except the last 8 bytes, since the next chunk may turn out to be
        // empty. A first chunk of 4096 bytes writes 4088 and keeps 8; a second makes 4104, writes
        // 4096 and again keeps 8.
        if (pending.size() > BlockSize) {
            WriteDeviceBytes(target, pending.left(pending.size() - BlockSize));
            pending.remove(0, pending.size() - BlockSize);
        }
    }
    if (pending.isEmpty())
        return;
    // With m_noExtraBlock a full last block was not padded, so its last byte may be data and
    // nothing is removed.
    if (!m_noPadding && !m_noExtraBlock) {
        const int last = static_cast<unsigned char>(pending.back());
        if (m_padWithFixedByte) {
            // The pad count is not stored: the last byte is taken for it.
            if (last >= 1 && last <= pending.size())
                pending.chop(last);
        } else {
            // The range test comes first because it keeps cend() - last inside the array. A last
            // byte of 05 requires the last five bytes all to be 05; a last byte of 08 removes the
            // whole held-back block. By now earlier chunks are already in the target, so a failure
            // here leaves it partly written.
            const bool valid = last >= 1 && last <= pending.size()
                && std::all_of(pending.cend() - last, pending.cend(),
                    [last](char c) { return static_cast<unsigned char>(c) == last; });
            if (!valid) {
                WipeBytes(pending);
                throw QKException(TranslateMarkedText(u"!!Blowfish: Ungültige Auffüllbytes"_s));
            }
            pending.chop(last);
        }
    }
    WriteDeviceBytes(target, pending);
    WipeBytes(pending);
}

namespace
{

// What the stream routine writes when it reads the bytes.
template <typename TRun> QByteArray RunOverBytes(QByteArray &input, TRun run)
{
    QBuffer source(&input);
    source.open(QIODevice::ReadOnly);
    QByteArray output;
    QBuffer target(&output);
    target.open(QIODevice::WriteOnly);
    run(&source, &target);
    return output;
}

} // namespace

QByteArray TCrypt::EncryptBytes(const QByteArray &plain)
{
    // QBuffer needs a non-const array, hence the local one; the caller's plain stays unchanged.
    QByteArray input = plain;
    const QByteArray output = RunOverBytes(
        input, [this](QIODevice *source, QIODevice *target) { EncryptStream(source, target); });
    WipeBytes(input);
    return output;
}

QByteArray TCrypt::DecryptBytes(const QByteArray &cipher)
{
    QByteArray input = cipher;
    return RunOverBytes(
        input, [this](QIODevice *source, QIODevice *target) { DecryptStream(source, target); });
}

QByteArray TCrypt::EncryptString(const QByteArray &plain)
{
    if (plain.isEmpty())
        return {};
    return EncryptBytes(plain).toHex().toUpper();
}

QByteArray TCrypt::DecryptString(const QByteArray &hex)
{
    if (hex.size() < 2 || hex.size() % 2 != 0)
        return {};
    QByteArray cipher;
    cipher.reserve(hex.size() / 2);
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        const int value = HexPairValue(
            static_cast<unsigned char>(hex.at(i)), static_cast<unsigned char>(hex.at(i + 1)));
        if (value < 0)
            return {};
        cipher += static_cast<char>(value);
    }
    QByteArray plain = DecryptBytes(cipher);
    // At most one block's worth of pad bytes is taken off. "ABC" with pad byte 0 deciphers to ABC
    // and five zero bytes, and the loop removes those five.
    const char pad = static_cast<char>(m_padByte);
    for (int left = FixedPadLeft(); left > 0 && plain.endsWith(pad); --left)
        plain.chop(1);
    return plain;
}

int TCrypt::FixedPadLeft() const
{
    return !m_noPadding && m_padWithFixedByte ? BlockSize : 0;
}

QString TCrypt::EncryptWideString(const QString &plain)
{
    if (plain.isEmpty())
        return {};
    // The byte order is fixed to little-endian without a byte order mark, matching how
    // DecryptWideString puts the characters together on any platform.
    QByteArray bytes = QStringEncoder(QStringConverter::Utf16LE).encode(plain);
    const QByteArray cipher = EncryptBytes(bytes);
    WipeBytes(bytes);
    return QString::fromLatin1(cipher.toHex().toUpper());
}

QString TCrypt::DecryptWideString(const QString &hex)
{
    QByteArray cipher;
    cipher.reserve(hex.size() / 2);
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        const int value = HexPairValue(hex.at(i).unicode(), hex.at(i + 1).unicode());
        if (value < 0)
            throw EConvertError(TranslateMarkedText(u"!!'%1' ist kein gültiger Hexadezimalwert"_s)
                                    .arg(hex.mid(i, 2)));
        cipher += static_cast<char>(value);
    }
    QByteArray plain = DecryptBytes(cipher);
    QString result(plain.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < result.size(); ++i) {
        // Low byte first: 41 00 becomes U+0041. The casts to unsigned char stop a byte of 80 or
        // above from being sign-extended into the other half of the character.
        result[i] = QChar(static_cast<char16_t>(static_cast<unsigned char>(plain.at(2 * i))
            | (static_cast<unsigned char>(plain.at(2 * i + 1)) << 8)));
    }
    WipeBytes(plain);
    // The pad bytes come in pairs after UTF-16 text: whole characters.
    const QChar pad(static_cast<char16_t>(m_padByte | (m_padByte << 8)));
    // Half the byte limit, because each character takes two bytes. "AB" is 4 bytes plus 4 pad
    // bytes of 0, so two NUL characters are removed.
    for (int left = FixedPadLeft() / 2; left > 0 && result.endsWith(pad); --left)
        result.chop(1);
    return result;
}

// ---------------------------------------------------------------------------
// The file cipher

namespace
{

// The key is the file key; the password supplies only the vector. A new TCrypt pads with a fixed
// byte, so that is switched off to get pad counts, which DecryptStream can check. Enciphering and
// deciphering share this set-up and must keep doing so, or existing files become unreadable.
void SetUpFileCipher(TCrypt &crypt, const QString &password)
{
    crypt.SetCipherMode(TCryptMode::CBC);
    crypt.SetKey128WithIVText(FileCipherKey(), WideToAnsi(password));
    crypt.SetNoPadding(false);
    crypt.SetPadWithFixedByte(false);
    crypt.SetNoExtraBlock(false);
}

// Removes an existing target, clearing its read-only flag first; false when it
// is still there afterwards.
bool RemoveTarget(const QString &target)
{
    // exists() follows links and reports false for a link whose destination is gone; isSymLink()
    // catches that case, so the link is removed too.
    if (!QFileInfo::exists(target) && !QFileInfo(target).isSymLink())
        return true;
    QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    QFile::remove(target);
    // The results of the two calls above are not needed: whether the path is free is what decides.
    return !QFileInfo::exists(target) && !QFileInfo(target).isSymLink();
}

// Source and target name the same file (removing the target would lose the source).
bool SameFile(const QString &source, const QString &target)
{
    // Canonical paths resolve links and relative parts, so different spellings of one file match.
    // The path is empty for a file that does not exist, and two missing files must not count as
    // the same.
    const QString canonical = QFileInfo(source).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(target).canonicalFilePath();
}

void OpenCipherSource(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly))
        throw QKException(TranslateMarkedText(u"!!Datei %1 kann nicht geöffnet werden: %2"_s)
                              .arg(file.fileName(), file.errorString()));
}

} // namespace

void EncryptStream(QIODevice *source, QIODevice *target, const QString &password)
{
    TCrypt crypt;
    SetUpFileCipher(crypt, password);
    crypt.EncryptStream(source, target);
}

bool DecryptStream(QIODevice *source, QIODevice *target, const QString &password)
{
    TCrypt crypt;
    SetUpFileCipher(crypt, password);
    crypt.DecryptStream(source, target);
    return true;
}

void EncryptFile(const QString &source, const QString &target, const QString &password)
{
    if (!QFileInfo(source).isFile())
        return;
    // Must come before RemoveTarget, which would otherwise delete the only copy of the source.
    if (SameFile(source, target)) {
        EncryptFileInPlace(source, password);
        return;
    }
    if (!RemoveTarget(target))
        return;
    QFile input(source);
    OpenCipherSource(input);
    SaveFileOrRaise(target, [&](QIODevice &output) {
        EncryptStream(&input, &output, password);
        return true;
    });
    // Set after saving, since writing gives the target a new time. If the target cannot be
    // reopened it just keeps that time; the enciphered content is already complete.
    const QDateTime modified = QFileInfo(source).lastModified();
    QFile stamped(target);
    if (stamped.open(QIODevice::ReadWrite))
        stamped.setFileTime(modified, QFileDevice::FileModificationTime);
}

void EncryptFileInPlace(const QString &fileName, const QString &password)
{
    if (!QFileInfo(fileName).isFile())
        return;
    // The whole result is collected in memory first, so an error while reading or enciphering
    // leaves the file as it was. The inner block closes the input before the file is replaced.
    QByteArray enciphered;
    {
        QFile input(fileName);
        OpenCipherSource(input);
        QBuffer buffer(&enciphered);
        buffer.open(QIODevice::WriteOnly);
        EncryptStream(&input, &buffer, password);
    }
    SaveFileOrRaise(fileName, enciphered);
}

// Output goes to the target while deciphering runs, so if this raises, the target may already hold
// the first part of the content.
bool DecryptFileToStream(const QString &fileName, QIODevice *target, const QString &password)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    QFile input(fileName);
    OpenCipherSource(input);
    return DecryptStream(&input, target, password);
}

bool DecryptFile(const QString &source, const QString &target, const QString &password)
{
    try {
        // The order matters: the source must exist and differ from the target before RemoveTarget
        // deletes anything.
        if (!QFileInfo(source).isFile() || SameFile(source, target) || !RemoveTarget(target))
            return false;
        QFile input(source);
        OpenCipherSource(input);
        return SaveFileOrRaise(target, [&](QIODevice &output) {
            return DecryptStream(&input, &output, password);
        });
    } catch (const std::exception &e) {
        // Unlike EncryptFile, errors end here: the reason goes to the log and the caller sees only
        // false.
        qCWarning(lcFoundation) << "Deciphering failed:" << GetExceptionMessage(e);
        return false;
    }
}
