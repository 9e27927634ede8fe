#pragma once

// What makes an update source trustworthy: the names an update list gives
// are checked before anything uses them, and the list itself is signed by
// the catalogue's vendor.
//
// Beside update.txt an update source holds the signed list "update.manifest":
//
//     ZUB-UPDATE-LIST 1
//     list<TAB><SHA-256 of update.txt>
//     row<TAB><number><TAB><kind><TAB><package><TAB><SHA-256 of the package><TAB><flags><TAB><size>
//     ...
//     sig<TAB><Ed25519 signature in hex of every byte above this line>
//
// The flags are a comma-separated list of "reinstall" (the number may be
// installed again, at or below one already installed) and "admin" (a program
// update that needs administrator rights). The size is the package's in
// bytes, the bound of its download (rows signed before it was given end
// after the flags). The vendor's tool zub-update-sign
// writes it; the update managers and the update import engine accept a list
// only when it verifies against one of the accepted keys.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TZubConfig;
class TZubUpdateItem;
class TZubUpdates;

inline constexpr QStringView UpdateListManifestName = u"update.manifest";
inline constexpr QStringView UpdateFlagReinstall = u"reinstall";
inline constexpr QStringView UpdateFlagAdmin = u"admin";

// The catalogue's own update keys: hexadecimal public keys under this
// section's "PublicKeys", trusted only while the section's signature verifies.
inline constexpr QStringView CatalogueUpdateSignerSection = u"BROVAN\\Update\\Signer";

// A plain name: letters, digits, '.', '-' and '_', not starting with '.'.
bool IsPlainUpdateName(const QString &name);
// The refusal of a name, naming the entry.
QString UpdateNameRefusal(const QString &name);
// The one check of every name that comes from an update list, a package or
// a server answer: the plain name as a path inside the folder. Raises
// QKException with UpdateNameRefusal for anything else.
QString ResolveUpdateName(const QString &name, const QString &folder);
// The same as a question: empty with the refusal in error.
QString TryResolveUpdateName(const QString &name, const QString &folder, QString *error);

// The keys an update list and its packages may be signed with. An
// installation whose key file gives its own "UpdateKey" trusts that key
// alone; one that gives none trusts the key built into the program and the
// keys of the catalogue's signed configuration (the demo's among them, as
// long as the catalogue lists it).
QList<QByteArray> AcceptedUpdateKeys(TZubConfig *config);
// The vendor's side: makes the keys the ones the catalogue's signed section
// lists, replacing those it listed, and signs the section. False when the
// section's signature cannot be made.
bool SetCatalogueUpdateKeys(TZubConfig &config, const QList<QByteArray> &publicKeys);

// The vendor's side: writes <folder>/update.manifest for <folder>/update.txt
// and the packages beside it. Raises QKException when the list cannot be
// read, a name is not plain or a package is missing.
void SignUpdateList(const QString &folder, const QByteArray &privateKey,
    const QStringList &reinstallNumbers = {}, const QStringList &adminNumbers = {});

// Checks the list loaded from updates.Folder before any row is shown: every
// number and package name plain, the manifest beside it signed by one of the
// keys, update.txt unchanged, every row signed with its kind and package.
// Fills each item's signed hash and flags. False with the reason in error.
bool VerifyUpdateList(TZubUpdates &updates, const QList<QByteArray> &keys, QString *error);

// The package file against its signed row: false with the reason in error
// when the row carries no hash or the file's hash differs.
bool VerifyPackageOfRow(const TZubUpdateItem &item, const QString &zipFile, QString *error);
