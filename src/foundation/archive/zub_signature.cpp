/*
 * Signs byte arrays, files and update packages with Ed25519 through Crypto++ and checks them
 * again, reading packages with libzip. The file and package routines reduce to SignDetached and
 * VerifyDetachedSignature: a package is covered by signing its manifest, whose SHA-256 values then
 * vouch for the separate entries. The signing side raises QKException, while the checking side
 * returns false and passes a reason through SignatureFailure. The verify functions take the public
 * key as a parameter, so a caller fetches the current one with UpdateSignerPublicKey first. That
 * key is the only shared state, and g_keyMutex guards it.
 */
#include "foundation/archive/zub_signature.h"

#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_translate_hook.h"
#include "foundation/text/zub_format.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QSet>

#include <cryptopp/osrng.h>
#include <cryptopp/xed25519.h>

#include <zip.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// The key the program's updates are signed with.
const char BuiltInUpdateSignerKey[]
    = "9086bff5083ec592d763a1c202ab45d10e2cdb5c4c019089f2be6ae93a57b94f";

// Guards g_signerKey; the getter returns its copy while the lock is still held.
QMutex g_keyMutex;
QByteArray g_signerKey = QByteArray::fromHex(BuiltInUpdateSignerKey);

// The Crypto++ constructors used below take a bare pointer without a length, so a shorter key
// would make them read past the end of the array. That is why this check has to come before them.
void CheckLength(const QByteArray &key, int length)
{
    if (key.size() != length)
        throw QKException(WideFormat(
            TranslateMarkedText(u"!!Der Schlüssel muss %d Bytes lang sein"_s), { length }));
}

// The pointer belongs to the byte array and holds only while the array lives unchanged.
const CryptoPP::byte *Bytes(const QByteArray &data)
{
    return reinterpret_cast<const CryptoPP::byte *>(data.constData());
}

// Always returns false, so that a check can store its reason and leave in one return statement;
// error may be null.
bool SignatureFailure(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// zip_discard closes without writing anything back, which suits an archive opened only for
// reading.
struct TZipCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct TZipFileCloser {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

// An entry's name as the package lists it: "/" separators.
QString EntryName(const char *name)
{
    return QString::fromUtf8(name).replace(u'\\', u'/');
}

// Reads one entry whole (the manifest and its signature are small) or
// streams it through the hash; false when the entry's data is damaged.
bool ReadEntry(zip_t *archive, zip_uint64_t index, QByteArray *data, QCryptographicHash *hash)
{
    std::unique_ptr<zip_file_t, TZipFileCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        return false;
    // The buffer is reused for each block, so hashing a large entry needs no more memory than a
    // small one.
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t read = zip_fread(entry.get(), buffer.data(), zip_uint64_t(buffer.size()));
        // libzip compares the CRC when it reaches the end of the data, so the loop has to read on
        // until 0 for damage to show up as a negative result.
        if (read < 0)
            return false;
        if (read == 0)
            return true;
        if (data) {
            // Caps what is kept in memory at 16 MiB (16777216 bytes): with 16777000 bytes
            // collected, a block of 1000 would make 16778000 and the entry is given up. Data that
            // is only hashed has no such cap, since nothing of it is kept.
            if (data->size() + read > 16 * 1024 * 1024)
                return false;
            data->append(buffer.constData(), qsizetype(read));
        }
        if (hash)
            hash->addData(QByteArrayView(buffer.constData(), qsizetype(read)));
    }
}

} // namespace

QByteArray UpdateSignerPublicKey()
{
    QMutexLocker lock(&g_keyMutex);
    return g_signerKey;
}

bool IsBuiltInUpdateSignerKey()
{
    QMutexLocker lock(&g_keyMutex);
    // Compares the values, so setting the built-in key explicitly also gives true.
    return g_signerKey == QByteArray::fromHex(BuiltInUpdateSignerKey);
}

void SetUpdateSignerPublicKey(const QByteArray &key32)
{
    // Checked before the lock and the assignment, so a rejected key leaves the current one in
    // place.
    CheckLength(key32, kEd25519PublicKeyLength);
    QMutexLocker lock(&g_keyMutex);
    g_signerKey = key32;
}

bool VerifyDetachedSignature(
    const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey)
{
    // The sizes are tested first because the verifier reads the key through a bare pointer.
    if (publicKey.size() != kEd25519PublicKeyLength || signature.size() != kEd25519SignatureLength)
        return false;
    try {
        CryptoPP::ed25519::Verifier verifier(Bytes(publicKey));
        return verifier.VerifyMessage(
            Bytes(message), size_t(message.size()), Bytes(signature), size_t(signature.size()));
    } catch (const CryptoPP::Exception &) {
        // A Crypto++ exception counts as a failed check, so callers have just one negative result
        // to handle.
        return false;
    }
}

bool VerifySignedFile(const QString &fileName, const QByteArray &publicKey, QString *error)
{
    QFile file(fileName);
    QFile signatureFile(fileName + DetachedSignatureExt.toString());
    if (!file.open(QIODevice::ReadOnly))
        return SignatureFailure(error,
            WideFormat(
                TranslateMarkedText(u"!!Datei %s kann nicht geöffnet werden"_s), { fileName }));
    if (!signatureFile.open(QIODevice::ReadOnly))
        return SignatureFailure(error,
            WideFormat(
                TranslateMarkedText(u"!!Die Signatur %s fehlt"_s), { signatureFile.fileName() }));
    // Asks for one byte more than a signature has: a file of 70 bytes yields 65 here and fails the
    // length test. Reading just 64 would cut off the surplus and accept the file.
    const QByteArray signature = signatureFile.read(kEd25519SignatureLength + 1);
    if (!VerifyDetachedSignature(file.readAll(), signature, publicKey))
        return SignatureFailure(error,
            WideFormat(TranslateMarkedText(u"!!Die Signatur von %s ist ungültig"_s), { fileName }));
    return true;
}

QByteArray SignDetached(const QByteArray &message, const QByteArray &privateKey)
{
    CheckLength(privateKey, kEd25519PrivateKeyLength);
    CryptoPP::ed25519::Signer signer(Bytes(privateKey));
    // Ed25519 signatures are deterministic; the generator is there because the SignMessage
    // interface asks for one.
    CryptoPP::AutoSeededRandomPool random;
    // Sized in advance, since SignMessage writes its 64 bytes through the bare pointer.
    QByteArray signature(kEd25519SignatureLength, '\0');
    signer.SignMessage(random, Bytes(message), size_t(message.size()),
        reinterpret_cast<CryptoPP::byte *>(signature.data()));
    return signature;
}

QByteArray Ed25519PublicKeyOf(const QByteArray &privateKey)
{
    CheckLength(privateKey, kEd25519PrivateKeyLength);
    CryptoPP::ed25519::Signer signer(Bytes(privateKey));
    // The signer derives the public key from the seed when it is constructed. The cast is needed
    // to reach it, as GetPrivateKey returns a more general type.
    const auto &key = static_cast<const CryptoPP::ed25519PrivateKey &>(signer.GetPrivateKey());
    // Copies the bytes out, because the pointer leads into the local signer.
    return QByteArray(
        reinterpret_cast<const char *>(key.GetPublicKeyBytePtr()), kEd25519PublicKeyLength);
}

namespace
{

void WriteWhole(const QString &fileName, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw QKException(WideFormat(
            TranslateMarkedText(u"!!Datei %s kann nicht erstellt werden"_s), { fileName }));
}

} // namespace

void SignFile(const QString &fileName, const QByteArray &privateKey)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw QKException(WideFormat(
            TranslateMarkedText(u"!!Datei %s kann nicht geöffnet werden"_s), { fileName }));
    WriteWhole(
        fileName + DetachedSignatureExt.toString(), SignDetached(file.readAll(), privateKey));
}

QByteArray Sha256Hex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

void WritePackageManifest(
    const QString &folder, const QStringList &relativeFiles, const QByteArray &privateKey)
{
    QByteArray manifest;
    for (const QString &relative : relativeFiles) {
        QFile file(QDir(folder).filePath(relative));
        if (!file.open(QIODevice::ReadOnly))
            throw QKException(
                WideFormat(TranslateMarkedText(u"!!Datei %s kann nicht geöffnet werden"_s),
                    { file.fileName() }));
        // Gives a line such as 64 hex digits, a tab, "bin/a.dll" and a newline. QString(relative)
        // makes a copy because replace changes the string in place.
        manifest += Sha256Hex(file.readAll()) + '\t'
            + QString(relative).replace(u'\\', u'/').toUtf8() + '\n';
    }
    const QString manifestName = QDir(folder).filePath(PackageManifestName.toString());
    // Written only after all files have been hashed, so an unreadable file raises before the
    // folder is touched. The signature covers exactly these bytes, and any later edit of the
    // manifest, even to a line end, makes it invalid.
    WriteWhole(manifestName, manifest);
    WriteWhole(QDir(folder).filePath(PackageManifestSignatureName.toString()),
        SignDetached(manifest, privateKey));
}

bool VerifySignedPackage(const QString &archiveName, const QByteArray &publicKey, QString *error)
{
    const QString damaged = WideFormat(
        TranslateMarkedText(u"!!Das Updatepaket %s ist beschädigt"_s), { archiveName });
    int code = 0;
    std::unique_ptr<zip_t, TZipCloser> archive(
        zip_open(QFile::encodeName(archiveName).constData(), ZIP_RDONLY, &code));
    if (!archive)
        return SignatureFailure(error, damaged);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    const zip_int64_t manifestIndex
        = zip_name_locate(archive.get(), PackageManifestName.toString().toUtf8().constData(), 0);
    const zip_int64_t signatureIndex = zip_name_locate(
        archive.get(), PackageManifestSignatureName.toString().toUtf8().constData(), 0);
    const QString unsigned_ = WideFormat(
        TranslateMarkedText(u"!!Das Updatepaket %s ist nicht signiert"_s), { archiveName });
    // zip_name_locate gives -1 for a name it does not find. A package lacking either entry is
    // reported as unsigned rather than damaged.
    if (manifestIndex < 0 || signatureIndex < 0)
        return SignatureFailure(error, unsigned_);
    QByteArray manifest;
    QByteArray signature;
    if (!ReadEntry(archive.get(), zip_uint64_t(manifestIndex), &manifest, nullptr)
        || !ReadEntry(archive.get(), zip_uint64_t(signatureIndex), &signature, nullptr))
        return SignatureFailure(error, damaged);
    const QString invalid = WideFormat(
        TranslateMarkedText(u"!!Die Signatur des Updatepakets %s ist ungültig"_s), { archiveName });
    // Has to come before the parsing below: until the signature matches, the names and hashes in
    // the manifest prove nothing.
    if (!VerifyDetachedSignature(manifest, signature, publicKey))
        return SignatureFailure(error, invalid);

    // The listed files and their hashes.
    QHash<QString, QByteArray> listed;
    for (const QByteArray &line : manifest.split('\n')) {
        // The newline that ends the last line leaves an empty piece after the split.
        if (line.isEmpty())
            continue;
        const qsizetype tab = line.indexOf('\t');
        // Covers both a line without a tab (-1) and one without a hash before it (0).
        if (tab <= 0)
            return SignatureFailure(error, invalid);
        const QString name = QString::fromUtf8(line.mid(tab + 1));
        // A second line for the same name would replace the first hash on insert, so the manifest
        // is rejected instead.
        if (listed.contains(name))
            return SignatureFailure(error, invalid);
        listed.insert(name, line.left(tab).toLower());
    }

    QSet<QString> seen;
    for (zip_int64_t index = 0; index < count; ++index) {
        if (index == manifestIndex || index == signatureIndex)
            continue;
        const char *rawName = zip_get_name(archive.get(), zip_uint64_t(index), 0);
        if (!rawName)
            return SignatureFailure(error, damaged);
        const QString name = EntryName(rawName);
        if (name.endsWith(u'/'))
            continue; // a folder entry holds no data
        const auto it = listed.constFind(name);
        // A repeated entry is refused even if its content matches, so each listed name stands for
        // exactly one entry.
        if (it == listed.cend() || seen.contains(name))
            return SignatureFailure(error,
                WideFormat(
                    TranslateMarkedText(u"!!Die Datei %s des Updatepakets ist nicht signiert"_s),
                    { name }));
        seen.insert(name);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!ReadEntry(archive.get(), zip_uint64_t(index), nullptr, &hash))
            return SignatureFailure(error, damaged);
        // toHex gives lower-case digits, which is why the listed hash was lowered when it was
        // stored.
        if (hash.result().toHex() != *it)
            return SignatureFailure(error,
                WideFormat(
                    TranslateMarkedText(u"!!Die Datei %s des Updatepakets wurde verändert"_s),
                    { name }));
    }
    // Each name in seen is unique and comes from listed, so equal sizes mean that nothing is
    // missing. With 3 files listed and 2 seen, one is absent.
    if (seen.size() != listed.size())
        return SignatureFailure(error,
            WideFormat(
                TranslateMarkedText(u"!!Dem Updatepaket %s fehlen Dateien"_s), { archiveName }));
    return true;
}
