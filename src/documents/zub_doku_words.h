#pragma once

// Small routines of the documents: the label text of a full-text search hit,
// addresses of the local document server, and the word-location files that
// give the places of a word or phrase in a document.
//
// A word-location file is XML with the root element "words"; each child is
// one word with the attributes "values" (the word) and "locations" (places
// separated by ";", each "page,index,extra"). It lies beside a mirror of the
// document's path below the document folder; a compressed copy (gzip or
// zlib, enciphered with the document key for enciphered documents) may stand
// beside it under the same name followed by "z".

#include <QString>
#include <QStringList>

#include <QIODevice>

class TZubDbs;

// The HTML label of a search hit: the plain text, or, when a marked text is
// given, the marked text between "..." with the words between "@SUCH@" and
// "@/SUCH@" in bold (bold) or unmarked (not bold).
void FormatSearchHitText(
    const QString &plainText, const QString &markedText, bool bold, QString &html);

// An http URL that begins with "http://127.0.0.1".
bool IsLocalDokuServerUrl(const QString &text);
// The path of a local document-server URL after host and port, in stored
// form ("\" between folders); empty for other texts.
void LocalDokuServerUrlToPath(const QString &url, QString &path);
// The URL without the ":" and digits of its port; other texts unchanged.
void RemoveUrlPort(const QString &text, QString &result);

// The word-location file of a document (native path); empty for an http URL.
QString WordLocationFileName(const QString &documentFolder, const QString &documentFile);

// The places ("page,index,extra") of a word (compared without case) or of a
// phrase (words separated by blanks, consecutive on one page: the places are
// "page,index,length of the phrase"). Empty when the file is missing or not a
// words file. With a key the files are enciphered with the document key.
void ReadWordLocations(TZubDbs &database, const QString &documentFile, const QString &key,
    QStringList &result, const QString &searchText);
// The same with the document folder given (the reads above take it from the
// catalogue's configuration).
void ReadWordLocationsIn(const QString &documentFolder, const QString &documentFile,
    const QString &key, QStringList &result, const QString &searchText);
// The word file's contents from a device.
void ReadWordLocationsFrom(QIODevice &xml, QStringList &result, const QString &searchText);
