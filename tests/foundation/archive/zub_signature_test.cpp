// Detached Ed25519 signatures and signed update packages: a known test
// vector, altered bytes and other keys, and package archives built with the
// zip writer.

#include "foundation/archive/zub_signature.h"
#include "foundation/archive/zub_zip.h"

#include "support/zub_test_files.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// The first test vector of RFC 8032 (an empty message).
const QByteArray VectorSecret
    = QByteArray::fromHex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
const QByteArray VectorPublic
    = QByteArray::fromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
const QByteArray VectorSignature = QByteArray::fromHex(
    "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9"
    "b46bd25bf5f0595bbe24655141438e7a100b");

const QByteArray OtherSecret = QByteArray(32, '\x11');

// Bytes that do not compress, so that they stand in the archive as they are.
QByteArray Noise()
{
    QByteArray bytes;
    quint32 x = 2463534242u;
    for (int i = 0; i < 4096; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes.append(char(x & 0xff));
    }
    return bytes;
}

void Write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A package folder with two files (one in a sub-folder), its manifest
// signed with the key, zipped.
QString BuildPackage(const QByteArray &secret, const QStringList &extra = {})
{
    const QString folder = zubtest::NewFolder();
    Write(folder + u"/MAT.xml"_s, Noise());
    Write(folder + u"/Daten/mat1.xml"_s, "<DATA/>");
    WritePackageManifest(folder, { u"MAT.xml"_s, u"Daten/mat1.xml"_s }, secret);
    QStringList files = { u"MAT.xml"_s, u"Daten/mat1.xml"_s, PackageManifestName.toString(),
        PackageManifestSignatureName.toString() };
    for (const QString &name : extra) {
        Write(folder + u'/' + name, "extra");
        files.append(name);
    }
    QStringList full;
    for (const QString &file : std::as_const(files))
        full.append(folder + u'/' + file);
    const QString archive = zubtest::NewFolder() + u"/update_7.zip"_s;
    EXPECT_TRUE(ZipFiles(full, folder, archive));
    return archive;
}

} // namespace

TEST(Signature, KnownVectorAndAlteredInput)
{
    EXPECT_EQ(Ed25519PublicKeyOf(VectorSecret), VectorPublic);
    EXPECT_EQ(SignDetached(QByteArray(), VectorSecret), VectorSignature);
    EXPECT_TRUE(VerifyDetachedSignature(QByteArray(), VectorSignature, VectorPublic));

    const QByteArray message = "zq_update";
    const QByteArray signature = SignDetached(message, VectorSecret);
    EXPECT_TRUE(VerifyDetachedSignature(message, signature, VectorPublic));
    QByteArray flipped = message;
    flipped[2] = char(flipped[2] ^ 1);
    EXPECT_FALSE(VerifyDetachedSignature(flipped, signature, VectorPublic));
    EXPECT_FALSE(VerifyDetachedSignature(message, signature, Ed25519PublicKeyOf(OtherSecret)));
    EXPECT_FALSE(VerifyDetachedSignature(message, signature.left(63), VectorPublic));
    EXPECT_FALSE(VerifyDetachedSignature(message, signature, VectorPublic.left(31)));
}

TEST(Signature, SignedFilesAndTheProgramKey)
{
    const QString file = zubtest::NewFolder() + u"/zq_update.exe"_s;
    Write(file, "#!/bin/sh\nexit 0\n");
    QString error;
    EXPECT_FALSE(VerifySignedFile(file, VectorPublic, &error));
    EXPECT_FALSE(error.isEmpty());
    SignFile(file, VectorSecret);
    EXPECT_TRUE(VerifySignedFile(file, VectorPublic));

    // The built-in key is a setting of 32 bytes.
    const QByteArray builtIn = UpdateSignerPublicKey();
    EXPECT_EQ(builtIn.size(), kEd25519PublicKeyLength);
    EXPECT_THROW(SetUpdateSignerPublicKey(QByteArray(31, '\0')), std::exception);
    SetUpdateSignerPublicKey(VectorPublic);
    EXPECT_EQ(UpdateSignerPublicKey(), VectorPublic);
    SetUpdateSignerPublicKey(builtIn);
    EXPECT_EQ(UpdateSignerPublicKey(), builtIn);
}

TEST(Signature, PackagesAreCheckedInsideTheArchive)
{
    const QString good = BuildPackage(VectorSecret);
    QString error;
    EXPECT_TRUE(VerifySignedPackage(good, VectorPublic, &error)) << error.toStdString();
    EXPECT_FALSE(VerifySignedPackage(good, Ed25519PublicKeyOf(OtherSecret), &error));

    // A file the manifest does not list.
    EXPECT_FALSE(
        VerifySignedPackage(BuildPackage(VectorSecret, { u"extra.txt"_s }), VectorPublic, &error));
    EXPECT_TRUE(error.contains(u"extra.txt"_s)) << error.toStdString();

    // One byte of a stored file changed: its hash no longer matches (or its
    // data no longer reads).
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf(Noise().mid(1000, 32));
    ASSERT_GT(at, 0);
    bytes[at + 1] = char(bytes[at + 1] ^ 0x40);
    file.seek(0);
    file.write(bytes);
    file.close();
    EXPECT_FALSE(VerifySignedPackage(good, VectorPublic, &error));

    // No manifest at all.
    const QString folder = zubtest::NewFolder();
    Write(folder + u"/MAT.xml"_s, "<MAT/>");
    const QString plain = folder + u"/plain.zip"_s;
    ASSERT_TRUE(ZipFiles({ folder + u"/MAT.xml"_s }, folder, plain));
    EXPECT_FALSE(VerifySignedPackage(plain, VectorPublic, &error));
}
