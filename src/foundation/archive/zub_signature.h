#pragma once

// Detached Ed25519 signatures: the one check by which the program trusts
// files it did not build itself, such as update packages and the external
// program updater.
//
// A signed file "<name>" travels with "<name>.sig", which holds the 64-byte
// signature of the file's bytes. An update package carries a manifest: the
// text file "zub_manifest.txt", one line "<SHA-256 in hex><TAB><path>" for
// every file of the package, and its signature "zub_manifest.sig". The
// manifest is checked inside the archive, before anything is unpacked.

#include <QByteArray>
#include <QString>
#include <QStringList>

inline constexpr int kEd25519PublicKeyLength = 32;
inline constexpr int kEd25519PrivateKeyLength = 32;
inline constexpr int kEd25519SignatureLength = 64;

// The manifest of a signed update package and its signature.
inline constexpr QStringView PackageManifestName = u"zub_manifest.txt";
inline constexpr QStringView PackageManifestSignatureName = u"zub_manifest.sig";
// The extension of a detached signature file.
inline constexpr QStringView DetachedSignatureExt = u".sig";

// The public key that signs updates and the program updater: a setting whose
// default is the key built into the program. The setter raises QKException
// for a key that is not 32 bytes long.
QByteArray UpdateSignerPublicKey();
void SetUpdateSignerPublicKey(const QByteArray &key32);
// True while the key is the one built into the program: the installation
// gives none of its own.
bool IsBuiltInUpdateSignerKey();

// True when the signature is the Ed25519 signature of the message under the
// public key. Keys and signatures of the wrong length give false.
bool VerifyDetachedSignature(
    const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey);
// The file and "<file>.sig" beside it; false with the reason in error when
// either cannot be read or the signature does not match.
bool VerifySignedFile(
    const QString &fileName, const QByteArray &publicKey, QString *error = nullptr);

// The signing side, for the package builder and the tests: the signature of
// the message under the 32-byte private key (seed), and the key's public key.
// Raise QKException for a key of the wrong length.
QByteArray SignDetached(const QByteArray &message, const QByteArray &privateKey);
QByteArray Ed25519PublicKeyOf(const QByteArray &privateKey);
// Writes "<file>.sig".
void SignFile(const QString &fileName, const QByteArray &privateKey);

// The SHA-256 of the bytes, lower-case hexadecimal.
QByteArray Sha256Hex(const QByteArray &bytes);

// Writes the manifest of the files (paths relative to the folder, "/" as
// separator) and its signature into the folder; the two names are then part
// of the package (the manifest does not list itself or its signature).
void WritePackageManifest(
    const QString &folder, const QStringList &relativeFiles, const QByteArray &privateKey);

// Checks a package archive before it is unpacked: the manifest's signature
// under the public key, every file entry of the archive listed with its
// hash, every listed file present, no entry twice. False with the reason in
// error; raises nothing.
bool VerifySignedPackage(
    const QString &archiveName, const QByteArray &publicKey, QString *error = nullptr);
