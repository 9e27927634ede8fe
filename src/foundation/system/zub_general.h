#pragma once

// Small routines many parts of the program share: pairs such as "key=value",
// the dotted table and field references of the catalogue ("MAT.M_TEXTNR"),
// running numbers of key fields, special catalogue keys, the logged-on user,
// the installation's system id and the path of a document's local copy.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
struct QMetaObject;

// The name used when no user name can be found at all.
inline constexpr char16_t DefaultUserName[] = u"XLV-Default-User";

// ---------------------------------------------------------------------------
// Pairs and names

// The parts before and after the first occurrence of the separator; both empty
// when it does not occur.
void SplitAtChar(QString &before, QString &after, const QString &text, QChar separator);
void SplitAnsiAtChar(QByteArray &before, QByteArray &after, const QByteArray &text, char separator);

// Splits at "." into up to three parts: firstTwo = part 1 + "." + part 2 (part 1
// alone when part 2 is empty), third = part 3 (empty when missing).
void SplitDottedName(QString &firstTwo, QString &third, const QString &text);
// Like SplitDottedName; isV tells whether the third part is "V" (the variable
// form of a field).
void SplitQualifiedNameV(QString &firstTwo, bool &isV, const QString &text);

// More than 2 characters, starting with "[" and ending with "]".
bool IsBracketed(const QString &text);
// The text between the brackets, trimmed of blanks; other texts unchanged.
QString Unbracket(const QString &text);
// The part before the first "." or the part after it is bracketed.
bool HasBracketedPart(const QByteArray &text);
bool HasBracketedPart(const QString &text);
// "[MAT].[M_TEXTNR]" -> "MAT.M_TEXTNR"; texts without bracketed parts unchanged.
QString NormalizeQualifiedName(const QString &text);

QByteArray MakeTableFieldName(const QByteArray &table, const QByteArray &field);
QString MakeTableFieldNameW(const QString &table, const QString &field);
QString MakeQualifiedName(const QString &table, const QString &field, bool withV);

// The running-number text of key fields: at least five digits, leading zeros.
QString LfdNrToStr(int number);

// The value list of a data-dictionary field: the first "," counts as ";", and
// the text is split at ";".
void SplitValueList(const QString &text, QStringList &list);

// True when the class or one of its ancestors is named exactly so; QObject,
// the root, is never compared.
bool ClassNameInherits(const QMetaObject *metaObject, const char *className);
bool ObjectInheritsFromName(const QObject *object, const char *className);

// ---------------------------------------------------------------------------
// User and installation

// The logged-on user and domain of the workstation service. Linux has no such
// service: both stay empty and the result is false.
bool GetWorkstationUser(QString &user, QString &domain);
// The logged-on user's name, with withDomain preceded by the domain and "\"
// (never a lone "\"). Never raises; the last resort is DefaultUserName.
QString GetCurrentUserName(bool withDomain, bool computerAsDomain = false);

// Where the system id lives: value "SystemId" of the key
// "SOFTWARE\Vandrel\Viewer\System" of the current user.
struct TSystemIdStore {
    // Creates the key when missing; the stored id, empty when there is none.
    std::function<QString()> read;
    // Stores the id; raises QKException when it cannot.
    std::function<void(const QString &)> write;
};
// Replaces the store. Without one, the id is kept in the key store (the
// registry stand-in). An empty store brings back that default.
void SetSystemIdStore(TSystemIdStore store);
// The installation's id: 32 upper-case hexadecimal digits. With create, a new
// id is made and stored when there is none yet; the same id is returned on
// every later call, also from other processes of the same user.
QString GetSystemId(bool create);

// ---------------------------------------------------------------------------
// Files

// The path of the local copy of a document below the base folder (the document
// converters keep their converted copies there): the source itself plus the
// extension when it lies below the base, otherwise the base + the source
// path without ":" + the extension. Empty for an http(s) address or an empty
// path. The result is normalised; a source whose copy would leave the base
// folder (through "..") raises QKException.
QString MakeLocalCopyPath(const QString &source, const QString &baseDir, const QString &extension);
