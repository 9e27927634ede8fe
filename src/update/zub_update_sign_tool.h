#pragma once

// The vendor's side of a signed update source, behind the command-line tool
// zub-update-sign: a key pair, a signed package, a signed update list, a
// signed program updater. The demo catalogue generator signs its update
// source with the same routines.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class QTextStream;

// A key file holds the key as hexadecimal digits on one line.
// Raises QKException when the file cannot be read or holds no 32-byte key.
QByteArray ReadUpdateKeyFile(const QString &fileName);
// Makes a new key pair: the private key (readable by its owner only) and its
// public half. Raises QKException when a file cannot be written.
void MakeUpdateKeyPair(const QString &privateKeyFile, const QString &publicKeyFile);
// The same with a given private key (the demo's fixed key).
void WriteUpdateKeyPair(
    const QByteArray &privateKey, const QString &privateKeyFile, const QString &publicKeyFile);

// Signs every file below the folder with the package manifest and packs them
// (manifest included) into the archive. A valid file time is given to every
// file first, so that the same files always make the same archive. Raises
// QKException when the folder holds no file or the archive cannot be written.
void SignUpdatePackage(const QString &folder, const QString &archiveName,
    const QByteArray &privateKey, const QDateTime &fileTime = QDateTime());

// The tool: arguments without the program name; texts to out and err; the
// exit code (0 done, 1 failed, 2 wrong use).
int RunUpdateSignTool(const QStringList &arguments, QTextStream &out, QTextStream &err);
