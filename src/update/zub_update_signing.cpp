/*
 * Signs an update list by writing a manifest beside it, and checks lists and packages against such
 * a manifest. SignUpdateList records the hash of the list and a row for each item, then signs
 * these bytes; VerifyUpdateList checks signature, list hash and rows, and copies the signed values
 * into the items. VerifyPackageOfRow compares a package with the hash stored there, so the list
 * has to be verified first. Both sides refuse names that are not plain before they go on to the
 * manifest. AcceptedUpdateKeys supplies keys to verify with.
 */
#include "update/zub_update_signing.h"

#include "update/zub_update_list.h"

#include "config/zub_config.h"
#include "config/zub_config_crypt.h"
#include "foundation/archive/zub_signature.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_paths.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace
{

// Part of the signed bytes: VerifyUpdateList refuses a manifest that does not begin with exactly
// this line.
const QByteArray ManifestHeader = "ZUB-UPDATE-LIST 1\n";
const QByteArray SignatureTag = "sig\t";

QString SignFmt(const QString &marked, const QString &value)
{
    return WideFormat(TranslateW(marked), { value });
}

// Returns false so that a check can report and leave in one statement; a null error pointer drops
// the text.
bool Failure(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// A name shown in a message: control characters made visible.
QString Shown(const QString &name)
{
    QString shown;
    for (const QChar c : name) {
        // A tab, for example, is shown as "\x09", so it cannot disturb the layout of the message.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += u"\\x"_s + QString::number(c.unicode(), 16).rightJustified(2, u'0');
        else
            shown += c;
    }
    return shown;
}

bool ReadWhole(const QString &fileName, QByteArray &bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return true;
}

QByteArray FileSha256(const QString &fileName, bool *ok)
{
    // The file is hashed from the device without being held in memory whole. The result is
    // lower-case hex, the form the rows are compared in. Look at ok first: a file that did not
    // open still yields a hash, that of no data.
    QFile file(fileName);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    *ok = file.open(QIODevice::ReadOnly) && hash.addData(&file);
    return hash.result().toHex();
}

QString RowKey(const QString &number, const QString &kind, const QString &package)
{
    // The package name matches without regard to case, number and kind exactly: "12", "D" and
    // "Update_12.zip" give the key of "update_12.zip".
    return number + u'\t' + kind + u'\t' + package.toLower();
}

// The name used for an item's package; empty where the kind has none.
QString PackageOf(const TZubUpdateItem &item)
{
    // GetZipFileName may store the name it makes, so the item can change in spite of the const
    // reference. This needs an item that was not itself created const, as those held by
    // TZubUpdates are.
    return const_cast<TZubUpdateItem &>(item).GetZipFileName();
}

// Every number and package name of the list is plain.
bool CheckNames(TZubUpdates &updates, QString *error)
{
    for (int i = 0; i < updates.Count(); ++i) {
        const TZubUpdateItem &item = updates.Items(i);
        if (!IsPlainUpdateName(item.Number))
            return Failure(error, UpdateNameRefusal(item.Number));
        const QString package = PackageOf(item);
        // An empty package name is allowed, as a kind unknown to GetZipFileName may have no
        // package at all.
        if (!package.isEmpty() && !IsPlainUpdateName(package))
            return Failure(error, UpdateNameRefusal(package));
    }
    return true;
}

} // namespace

bool IsPlainUpdateName(const QString &name)
{
    // Refusing a leading dot rules out "." and "..". Together with the character set below, which
    // has no slash, backslash or colon, a plain name cannot lead to another folder or drive:
    // "update_12.zip" passes, "a/b.zip" does not.
    if (name.isEmpty() || name.startsWith(u'.'))
        return false;
    for (const QChar c : name) {
        // The ranges are written out because a general letter test would also let through letters
        // outside ASCII, such as "ä".
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')
            || (u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == u'_';
        if (!plain)
            return false;
    }
    return true;
}

QString UpdateNameRefusal(const QString &name)
{
    return SignFmt(u"!!Der Name \"%s\" der Updateliste ist unzulässig"_s, Shown(name));
}

QString TryResolveUpdateName(const QString &name, const QString &folder, QString *error)
{
    // ResolveInsideFolder is asked only about plain names. An empty path stands for either
    // refusal, and both give the same message.
    const QString path = IsPlainUpdateName(name) ? ResolveInsideFolder(name, folder) : QString();
    if (path.isEmpty() && error)
        *error = UpdateNameRefusal(name);
    return path;
}

QString ResolveUpdateName(const QString &name, const QString &folder)
{
    QString error;
    const QString path = TryResolveUpdateName(name, folder, &error);
    if (path.isEmpty())
        throw QKException(error);
    return path;
}

QList<QByteArray> AcceptedUpdateKeys(TZubConfig *config)
{
    // The signer's key is put in first, so the result holds at least one entry whatever the
    // catalogue says.
    QList<QByteArray> keys { UpdateSignerPublicKey() };
    // the installation's own key retires every other, the demo's included
    if (!config || !IsBuiltInUpdateSignerKey())
        return keys;
    const QString section = CatalogueUpdateSignerSection.toString();
    if (!config->KeyExists(section + u"\\PublicKeys"_s) || !config->CheckSectionSignature(section, section + u'\\' + SignatureValueName.toString()))
        return keys;
    for (const QString &hex : config->ReadStrings(section + u"\\PublicKeys"_s)) {
        const QByteArray key = QByteArray::fromHex(hex.trimmed().toLatin1());
        // An entry of the wrong length or a repeated key is passed over without a message; the
        // other entries still count.
        if (key.size() == kEd25519PublicKeyLength && !keys.contains(key))
            keys.append(key);
    }
    return keys;
}

bool SetCatalogueUpdateKeys(TZubConfig &config, const QList<QByteArray> &publicKeys)
{
    const QString section = CatalogueUpdateSignerSection.toString();
    QStringList hex;
    for (const QByteArray &key : publicKeys)
        hex.append(QString::fromLatin1(key.toHex()));
    // The keys must be written before the section is signed; the other way round the signature
    // would belong to the old values, and AcceptedUpdateKeys would ignore the section.
    config.WriteStrings(section + u"\\PublicKeys"_s, hex);
    return config.SignSection(section, section + u'\\' + SignatureValueName.toString());
}

void SignUpdateList(const QString &folder, const QByteArray &privateKey,
    const QStringList &reinstallNumbers, const QStringList &adminNumbers)
{
    TZubUpdates updates;
    updates.Folder = folder;
    if (!updates.Load())
        throw QKException(SignFmt(u"!!Die Updateliste %s kann nicht gelesen werden"_s,
            updates.ListFileName()));
    QString error;
    // Names are checked before a package file is opened by its name.
    if (!CheckNames(updates, &error))
        throw QKException(error);
    // The raw bytes are hashed, not the parsed cells, so a change to the header row, a line end or
    // the encoding also counts as a change to the list.
    QByteArray listBytes;
    if (!ReadWhole(updates.ListFileName(), listBytes))
        throw QKException(SignFmt(u"!!Die Updateliste %s kann nicht gelesen werden"_s,
            updates.ListFileName()));

    QByteArray manifest = ManifestHeader;
    manifest += "list\t" + Sha256Hex(listBytes) + '\n';
    for (int i = 0; i < updates.Count(); ++i) {
        TZubUpdateItem &item = updates.Items(i);
        const QString package = item.GetZipFileName();
        QByteArray hash;
        QByteArray size;
        // Without a package name, hash and size stay empty. The row keeps its tabs all the same,
        // so the reader finds seven cells.
        if (!package.isEmpty()) {
            bool ok = false;
            const QString packageFile = ResolveUpdateName(package, updates.Folder);
            hash = FileSha256(packageFile, &ok);
            if (!ok)
                throw QKException(SignFmt(u"!!Das Updatepaket %s fehlt"_s, package));
            size = QByteArray::number(QFileInfo(packageFile).size());
        }
        QStringList flags;
        if (reinstallNumbers.contains(item.Number))
            flags += UpdateFlagReinstall.toString();
        if (adminNumbers.contains(item.Number))
            flags += UpdateFlagAdmin.toString();
        // Cells in order: tag, number, kind, package, hash, flags joined by commas, size. The
        // package is the name in use, even when the list's cell was empty.
        manifest += "row\t" + item.Number.toUtf8() + '\t' + item.UpdateType.toUtf8() + '\t'
            + package.toUtf8() + '\t' + hash + '\t' + flags.join(u',').toUtf8() + '\t' + size
            + '\n';
    }
    // The signature covers the manifest up to and including the last line break before this line;
    // VerifyUpdateList has to cut at the same place.
    manifest += SignatureTag + SignDetached(manifest, privateKey).toHex() + '\n';

    QSaveFile file(NormalizePath(folder) + u'/' + UpdateListManifestName.toString());
    if (!file.open(QIODevice::WriteOnly) || file.write(manifest) != manifest.size()
        || !file.commit())
        throw QKException(SignFmt(u"!!Datei %s kann nicht erstellt werden"_s, file.fileName()));
}

bool VerifyUpdateList(TZubUpdates &updates, const QList<QByteArray> &keys, QString *error)
{
    // the reader drops NUL characters: a cell that holds one is refused as
    // the list gives it
    QByteArray raw;
    // An unreadable list is let past at this point; the hash comparison further down refuses it.
    if (ReadWhole(updates.ListFileName(), raw) && raw.contains('\0')) {
        for (const QByteArray &line : raw.split('\n')) {
            for (const QByteArray &cell : line.split('\t')) {
                if (cell.contains('\0'))
                    return Failure(error, UpdateNameRefusal(QString::fromLatin1(cell)));
            }
        }
    }
    if (!CheckNames(updates, error))
        return false;
    const QString manifestName
        = NormalizePath(updates.Folder, true) + u'/' + UpdateListManifestName.toString();
    const QString notSigned = TranslateW(u"!!Die Updateliste ist nicht signiert"_s);
    const QString invalid = TranslateW(u"!!Die Signatur der Updateliste ist ungültig"_s);
    QByteArray manifest;
    if (!ReadWhole(manifestName, manifest))
        return Failure(error, notSigned);
    // The position is that of the line break before the signature line. With nothing but the
    // 18-byte header in front, it is 17, and left(17 + 1) returns the header with its line break,
    // just what was signed.
    const qsizetype at = manifest.lastIndexOf('\n' + SignatureTag);
    if (!manifest.startsWith(ManifestHeader) || at < 0)
        return Failure(error, invalid);
    const QByteArray signedPart = manifest.left(at + 1);
    const QByteArray signature
        = QByteArray::fromHex(manifest.mid(at + 1 + SignatureTag.size()).trimmed());
    // One matching key is enough, and an empty key list verifies nothing.
    bool verified = false;
    for (const QByteArray &key : keys)
        verified = verified || VerifyDetachedSignature(signedPart, signature, key);
    if (!verified)
        return Failure(error, invalid);

    // Stays empty when the manifest has no list line; the comparison with the file's hash then
    // fails.
    QByteArray listHash;
    struct TRow {
        QByteArray hash;
        QStringList flags;
        qint64 size = -1;
    };
    QHash<QString, TRow> rows;
    for (const QByteArray &line : signedPart.mid(ManifestHeader.size()).split('\n')) {
        // The line break that ends the signed part makes split return an empty last piece.
        if (line.isEmpty())
            continue;
        const QList<QByteArray> cells = line.split('\t');
        if (cells.size() == 2 && cells.at(0) == "list") {
            listHash = cells.at(1);
        } else if ((cells.size() == 6 || cells.size() == 7) && cells.at(0) == "row") {
            // the package's size, where the row gives one (lists signed
            // before it was given have none)
            qint64 size = -1;
            // An empty seventh cell comes from a row without a package and keeps the size at -1,
            // like the older six-cell rows.
            if (cells.size() == 7 && !cells.at(6).isEmpty()) {
                bool ok = false;
                size = cells.at(6).toLongLong(&ok);
                // A number too large for qint64 also clears ok and makes the manifest invalid.
                if (!ok || size < 0)
                    return Failure(error, invalid);
            }
            // If two rows have the same key, the later one replaces the earlier. The hash is
            // lower-cased to match what FileSha256 returns.
            rows.insert(RowKey(QString::fromUtf8(cells.at(1)), QString::fromUtf8(cells.at(2)),
                            QString::fromUtf8(cells.at(3))),
                { cells.at(4).toLower(),
                    QString::fromUtf8(cells.at(5)).split(u',', Qt::SkipEmptyParts), size });
        } else {
            return Failure(error, invalid);
        }
    }
    QByteArray listBytes;
    if (!ReadWhole(updates.ListFileName(), listBytes) || Sha256Hex(listBytes) != listHash)
        return Failure(error, TranslateW(u"!!Die Updateliste wurde verändert"_s));
    for (int i = 0; i < updates.Count(); ++i) {
        TZubUpdateItem &item = updates.Items(i);
        // Signer and reader get the default kind and the made package name from the same code, so
        // their keys agree even where the list leaves those cells empty.
        const auto row = rows.constFind(RowKey(item.Number, item.UpdateType, PackageOf(item)));
        if (row == rows.cend())
            return Failure(
                error, SignFmt(u"!!Der Eintrag %s der Updateliste ist nicht signiert"_s, item.Number));
        // Items are filled one after another, and a later row can still fail. Use the signed
        // values only after the result is true.
        item.SignedSha256 = row->hash;
        item.SignedReinstall = row->flags.contains(UpdateFlagReinstall.toString());
        item.SignedNeedAdmin = row->flags.contains(UpdateFlagAdmin.toString());
        item.SignedSize = row->size;
    }
    return true;
}

bool VerifyPackageOfRow(const TZubUpdateItem &item, const QString &zipFile, QString *error)
{
    const QString name = QFileInfo(zipFile).fileName();
    // Empty for an item whose list has not been verified and for a row signed without a package.
    if (item.SignedSha256.isEmpty())
        return Failure(error, SignFmt(u"!!Das Updatepaket %s ist nicht signiert"_s, name));
    bool ok = false;
    const QByteArray hash = FileSha256(zipFile, &ok);
    // The content decides: the file's own name appears only in messages, so it may differ from the
    // package name in the list.
    if (!ok || hash != item.SignedSha256)
        return Failure(error,
            WideFormat(TranslateW(u"!!Das Updatepaket %s gehört nicht zum Update %s"_s),
                { name, item.Number }));
    return true;
}
