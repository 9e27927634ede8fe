#pragma once

// Blowfish encryption of streams and texts (TCrypt) and the file cipher that
// enciphers catalogue documents under the program's file key.
//
// Blowfish runs as published: 64-bit blocks, big-endian halves, the standard
// key schedule. Every stream operation starts from a fresh key schedule and the
// stored vector, so consecutive calls are independent; the working state is
// wiped when the call ends.

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

enum class TCryptMode { ECB, CBC, CFB, OFB };

enum class TCryptKeyChoice { Key128, Key160, Key64 };

// The program's built-in key material. Each is a setting whose default is the
// built-in value; files and values enciphered under other values cannot be
// read back. The setters raise QKException for a value of the wrong length.
QByteArray CryptDefaultKey(); // 16 bytes
QByteArray CryptDefaultVector(); // 8 bytes
void SetCryptDefaultKey(const QByteArray &key16, const QByteArray &vector8);
QByteArray FileCipherKey(); // 16 bytes
void SetFileCipherKey(const QByteArray &key16);

// Converts hexadecimal text into size bytes: only the characters 0-9 and A-F
// of the upper-cased text count; the buffer is zero-filled first and at most
// size pairs are converted. False when a digit is left without its partner.
bool HexToBytes(const QString &text, QByteArray &buffer, int size);

class TCrypt
{
public:
    // CBC, the built-in 128-bit key and vector, padding with the fixed pad
    // byte 0: the form of the stored configuration values and files.
    // SetPadWithFixedByte(false) chooses the padding of PKCS #5.
    TCrypt();
    ~TCrypt();
    TCrypt(const TCrypt &) = delete;
    TCrypt &operator=(const TCrypt &) = delete;

    // Passes the chosen key and the vector to the engine.
    void ApplyKey();

    // The vector is the first 8 bytes of the text, zero-filled when shorter.
    void SetKey128WithIVText(const QByteArray &key16, const QByteArray &ivText);
    void SetKey128(const QByteArray &key16, const QByteArray &vector8);
    // SetKey64 and SetKey160 also choose their key for the following calls.
    void SetKey64(const QByteArray &key8, const QByteArray &vector8);
    void SetKey160WithIVText(const QByteArray &key20, const QByteArray &ivText);
    void SetKey160(const QByteArray &key20, const QByteArray &vector8);
    void SetIV(const QByteArray &vector8);
    // Back to the built-in 128-bit key and vector.
    void SetDefaultKey();

    // Texts: the cipher text is upper-case hexadecimal, two digits per byte;
    // an empty text gives an empty text.
    QByteArray EncryptString(const QByteArray &plain);
    // A text of odd length, shorter than 2 or not hexadecimal counts as empty.
    // With the fixed pad byte the pad bytes left at the end are removed.
    QByteArray DecryptString(const QByteArray &hex);
    // Enciphers the UTF-16 little-endian bytes of the text.
    QString EncryptWideString(const QString &plain);
    // Raises QKException for a pair that is not hexadecimal; a lone last digit
    // is ignored, and so is an odd last byte of the deciphered text. With the
    // fixed pad byte the pad characters left at the end are removed.
    QString DecryptWideString(const QString &hex);

    // The whole source (from its start) into the target (written from its
    // start), in chunks of 4,096 bytes; a pipe or socket is read to its end.
    // An empty source writes nothing. Raise QKException for cipher text that
    // does not decipher cleanly (PKCS #5 pad bytes that do not all hold the
    // pad count included).
    void EncryptStream(QIODevice *source, QIODevice *target);
    void DecryptStream(QIODevice *source, QIODevice *target);

    QByteArray EncryptBytes(const QByteArray &plain);
    QByteArray DecryptBytes(const QByteArray &cipher);

    TCryptMode CipherMode() const { return m_mode; }
    void SetCipherMode(TCryptMode mode) { m_mode = mode; }
    // Switching padding off also switches off the fixed pad byte and the
    // no-extra-block rule. Without padding the output has the input's length;
    // meant for CFB and OFB (ECB and CBC then need whole blocks).
    bool NoPadding() const { return m_noPadding; }
    void SetNoPadding(bool on);
    // Pads with PadByte instead of the pad count (the default). Deciphering
    // then removes as many bytes as the last byte says (none for pad byte 0).
    bool PadWithFixedByte() const { return m_padWithFixedByte; }
    void SetPadWithFixedByte(bool on) { m_padWithFixedByte = on; }
    unsigned char PadByte() const { return m_padByte; }
    void SetPadByte(unsigned char value) { m_padByte = value; }
    // No block is added when the input fills its last block, and deciphering
    // removes nothing.
    bool NoExtraBlock() const { return m_noExtraBlock; }
    void SetNoExtraBlock(bool on) { m_noExtraBlock = on; }
    TCryptKeyChoice KeyChoice() const { return m_keyChoice; }

private:
    struct Engine;
    // The key material, in memory that is wiped when it is freed.
    struct Keys;

    enum class TVectorForm { Bytes, Text };

    // Checks the key's length for the choice, takes the vector (8 bytes, or a
    // text as for SetKey128WithIVText), stores the key and makes it current.
    void UseKey(
        TCryptKeyChoice choice, const QByteArray &key, const QByteArray &vector, TVectorForm form);
    // How many pad bytes of the fixed pad byte a deciphered text may still
    // end with (0 unless the fixed pad byte is in use).
    int FixedPadLeft() const;

    std::unique_ptr<Keys> m_keys;
    TCryptMode m_mode = TCryptMode::CBC;
    bool m_noPadding = false;
    bool m_padWithFixedByte = true;
    unsigned char m_padByte = 0;
    bool m_noExtraBlock = false;
    TCryptKeyChoice m_keyChoice = TCryptKeyChoice::Key128;
};

// The file cipher: CBC under the file key, the password text as vector text,
// padding as in PKCS #5. The password only varies the first block: the file
// key is what protects the content.
void EncryptStream(QIODevice *source, QIODevice *target, const QString &password);
// Raises QKException for cipher text that does not decipher cleanly; true otherwise.
bool DecryptStream(QIODevice *source, QIODevice *target, const QString &password);
// Replaces the target (clearing its read-only flag); nothing when the source is
// missing or the target cannot be removed, in place when both are the same
// file. The target gets the source's modification time. File errors raise
// QKException.
void EncryptFile(const QString &source, const QString &target, const QString &password);
// When the file exists, replaces its content by the enciphered content.
void EncryptFileInPlace(const QString &fileName, const QString &password);
// False when the file is missing; raises QKException on a cipher error.
bool DecryptFileToStream(const QString &fileName, QIODevice *target, const QString &password);
// False when the source is missing, the target cannot be removed or is the
// source itself, or anything fails (no partial target is left then).
bool DecryptFile(const QString &source, const QString &target, const QString &password);
