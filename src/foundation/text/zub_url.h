#pragma once

// %XX escapes of URLs in the two flavours the program meets: UTF-8 and
// Windows-1252. The hex digits written are upper case.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Keeps - . / 0-9 : A-Z \ _ a-z; every other character is written as its
// UTF-8 bytes in "%XX" form (a blank gives %20, "ä" %C3%A4).
QString UrlEncode(const QString &text);
// Keeps % . / 0-9 : A-Z \ _ a-z (existing escapes stay, "-" is escaped);
// every other byte is read as a Windows-1252 character and written as its
// UTF-8 bytes in "%XX" form.
QByteArray UrlEncodeLoose(QByteArrayView text);
// Keeps . / 0-9 : A-Z \ _ a-z; every other byte, "%" included, becomes "%XX"
// (no UTF-8).
QByteArray UrlEncodeBytes(QByteArrayView text);
// Replaces every "%XX" by the Windows-1252 character of the byte; a "%"
// with fewer than two characters after it is dropped with the rest. Two
// characters that are not hex raise EConvertError. With utf8 the result's
// bytes are then read as UTF-8 (%C3%A4 gives "ä"); bytes that are not valid
// UTF-8 keep their Windows-1252 reading.
QString UrlDecode(const QString &text, bool utf8);
// Both passed through UrlEncodeLoose, a leading "FILE:///" (any case)
// removed, then compared without case.
bool SameUrl(QByteArrayView a, QByteArrayView b);
// Each cut before its first "#", "\" turned into "/"; true when either
// contains the other.
bool UrlsOverlap(QByteArrayView a, QByteArrayView b);
