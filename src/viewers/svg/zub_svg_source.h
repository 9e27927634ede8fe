#pragma once

// Where the SVG view takes a drawing from: files, web addresses, and
// drawings held in memory under a name of their own, so that a drawing that
// arrived as a stream (a protected one among them) is never written to disk
// and a second view (the overview) can still open it by its name.

#include <QByteArray>
#include <QString>

#include <memory>

class TSvgDom;

// An "http:" or "https:" address (any case).
bool IsSvgAddress(const QString &name);

// Whether data read from a file is SVG content: 1000 bytes or more are taken
// as they are; less must be an XML file (starting with an XML declaration)
// or must decompress (gzip or zlib) into one.
bool IsSvgFileContent(const QByteArray &data);

// Keeps the drawing in memory, with the password it is read with (for
// enciphered content), and returns its name ("svgmem:<n>.svg"); the name
// stays valid until it is released.
QString KeepSvgInMemory(const QByteArray &data, const QString &password = QString());
// False when no drawing is kept under that name.
bool FindSvgInMemory(const QString &name, QByteArray &data, QString &password);
void ReleaseSvgInMemory(const QString &name);

// Reads the drawing (also gzip-compressed). With a password, content that
// is not a drawing is taken as enciphered with the file cipher and
// deciphered in memory first. Raises QKException with a message naming the
// source when the content cannot be deciphered or is no SVG drawing.
std::shared_ptr<TSvgDom> ReadSvgDocument(
    const QByteArray &data, const QString &password, const QString &sourceName);
