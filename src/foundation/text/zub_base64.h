#pragma once

// Base64 of the program: the standard alphabet with "=" padding and no line
// breaks. The decoder is lenient: it rejects only a length that is not a
// multiple of 4; every character outside "A"-"Z", "a"-"z", "0"-"9" and "+"
// counts as 63.

#include <QByteArray>
#include <QString>

class QIODevice;

QByteArray Base64Encode(const QByteArray &data);

// Raises QKException("Base64: Incorrect string format") for a bad length.
QByteArray Base64Decode(const QByteArray &text);

// The Base64 text of all bytes of the stream, read from position 0.
QString StreamToBase64(QIODevice *stream);

// The Base64 text of the whole file; raises QKException when it cannot be
// opened.
QString FileToBase64(const QString &fileName);

// Decodes the text and writes the bytes at the stream's current position;
// the position is then set to 0.
void Base64ToStream(const QString &text, QIODevice *stream);

// Creates or overwrites the file with the decoded bytes; raises QKException
// when it cannot be written.
void Base64ToFile(const QString &text, const QString &fileName);
