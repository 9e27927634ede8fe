#pragma once

// Encrypted configuration values and section signatures.
//
// An encrypted value is a text value whose key carries the integer attribute
// "Version" (missing = 0):
//   0  IDEA in 8-bit cipher feedback; the plain bytes are the signature prefix
//      followed by the value in Windows-1252; stored as Base64.
//   1  Blowfish in 64-bit cipher feedback without padding over the value's
//      UTF-16 little-endian bytes; stored as upper-case hexadecimal (an empty
//      value as an empty text).
// Any other version raises "Unknown Version-ID for Encryption".
//
// A section signature covers every descendant key of a section: its path,
// its value and its attributes. The classic form (mode 0) is Base64 text in a
// value key (by convention the sub-key "Pruefsumme", which the signature
// leaves out); the INET form (mode 1) is upper-case hexadecimal text in the
// section's attribute "PruefsummeINET". The classic form ignores the order of
// sibling keys, the INET form does not; both see letter case.
//
// The key material is a set of settings whose defaults are built in; an
// installation gives its own in the file of zub_config_key_file.h, read at
// start-up. Values and signatures written under other key material cannot be
// read or verified. A deciphered value is never logged.

#include <QByteArray>
#include <QString>

class IZubConfigNat;

// The key material of encrypted values and signatures.
struct TZubConfigKeyMaterial {
    // The key text of cipher version 0 and of the classic signature (83 bytes).
    QByteArray KeyText;
    // Put in front of every version-0 plain text and signature text (24 bytes).
    QByteArray SignaturePrefix;
    // Key and vector of cipher version 1 (16 and 8 bytes).
    QByteArray BlowfishKey;
    QByteArray BlowfishVector;
    // The Blowfish key of the INET signature (16 bytes); empty means the
    // Blowfish default key of the foundation (CryptDefaultKey).
    QByteArray SignatureKey;
    // The Ed25519 public key that signs the catalogue's updates (32 bytes);
    // empty keeps the program's own key.
    QByteArray UpdateKey;
};

// The built-in defaults of the settings.
TZubConfigKeyMaterial BuiltInConfigKeyMaterial();
// The key material in force.
TZubConfigKeyMaterial ConfigKeyMaterial();
// Raises QKException when a piece has the wrong length.
void CheckConfigKeyMaterial(const TZubConfigKeyMaterial &material);
// Replaces the key material; raises QKException (nothing changed) when a
// piece has the wrong length.
void SetConfigKeyMaterial(const TZubConfigKeyMaterial &material);

// The cipher versions of encrypted values.
namespace ConfigCipher
{
inline constexpr int Automatic = -1; // by the database version
inline constexpr int Idea = 0;
inline constexpr int Blowfish = 1;
} // namespace ConfigCipher

// The signature forms.
namespace SignatureMode
{
inline constexpr int Classic = 0;
inline constexpr int Inet = 1;
} // namespace SignatureMode

// The attribute that holds the INET signature of a section.
inline constexpr QStringView InetSignatureAttribute = u"PruefsummeINET";
// The value key that by convention holds the classic signature.
inline constexpr QStringView SignatureValueName = u"Pruefsumme";

// The IDEA building blocks of cipher version 0 and the classic signature.
namespace zubidea
{
// The 16-byte key made from a key text: the first 128 bits of its SHA-1.
QByteArray KeyFromText(const QByteArray &keyText);
// One block enciphered (16-byte key, 8-byte block) in electronic code book.
QByteArray EncryptBlock(const QByteArray &key16, const QByteArray &block8);
// The vector used when none is given: the encryption of eight bytes 0xFF.
QByteArray DefaultVector(const QByteArray &key16);
// 8-bit cipher feedback in place; the output has the input's length.
void Cfb8Encrypt(QByteArray &data, const QByteArray &key16, const QByteArray &vector8);
void Cfb8Decrypt(QByteArray &data, const QByteArray &key16, const QByteArray &vector8);
} // namespace zubidea

// The version that automatic choice takes: 0 below database version 4.2,
// else 1.
int EncryptionVersionFor(double databaseVersion);

// The stored text of a value and back (versions 0 and 1). A version-0 text
// that is not Base64 raises the decoder's error, a version-1 text with a pair
// that is not hexadecimal the conversion error.
QString EncryptConfigText(const QString &text, int version);
QString DecryptConfigText(const QString &stored, int version);

// Reads and writes an encrypted value through any configuration interface.
// A stored text equal to the default comes back unchanged (a missing value
// gives the default in plain). Writing with ConfigCipher::Automatic takes
// the database version of a TZubConfig, else DATABASE\Version; an unknown
// version raises before anything is written. Value and "Version" reach the
// file in one batch.
QString ReadEncryptedValue(IZubConfigNat &config, const QString &key, const QString &defaultValue);
void WriteEncryptedValue(
    IZubConfigNat &config, const QString &key, const QString &text, int version);

// The signature text of a section's current content in the mode.
QString SectionSignatureText(IZubConfigNat &config, const QString &section, int mode);
