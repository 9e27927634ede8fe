#pragma once

// An update source in a folder, as a catalogue vendor fills it: update.txt
// and signed packages (a data package adds one material UPD-<number>), the
// packages signed with a test key that the program is given to trust.

#include "foundation/archive/zub_signature.h"
#include "foundation/archive/zub_zip.h"
#include "update/zub_update_list.h"
#include "update/zub_update_signing.h"

#include "support/zub_test_files.h"

#include <QFileInfo>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

#include <gtest/gtest.h>

namespace updatetest
{

inline const QByteArray PackageSigningKey = QByteArray(32, '\x3c');

// One row of a signed update list as a test writes it, hostile ones included.
struct TSignedRow {
    QString number;
    QString kind;
    QString package;
    QByteArray sha256;
    QString flags;
};

// The signed list update.manifest over the bytes of update.txt and the rows.
inline QByteArray ListManifest(
    const QByteArray &list, const std::vector<TSignedRow> &rows, const QByteArray &key)
{
    QByteArray manifest = "ZUB-UPDATE-LIST 1\nlist\t" + Sha256Hex(list) + '\n';
    for (const TSignedRow &row : rows)
        manifest += "row\t" + row.number.toUtf8() + '\t' + row.kind.toUtf8() + '\t'
            + row.package.toUtf8() + '\t' + row.sha256 + '\t' + row.flags.toUtf8() + '\n';
    return manifest + "sig\t" + SignDetached(manifest, key).toHex() + '\n';
}

// Signs the update.txt of the folder into its update.manifest: each row with
// the hash of its package in the folder (of nothing where it is missing).
inline void SignListInFolder(const QString &folder, const QByteArray &key)
{
    const QByteArray list = zubtest::ReadBytes(folder + QStringLiteral("/update.txt"));
    TZubUpdates updates;
    updates.Folder = folder;
    updates.Load();
    std::vector<TSignedRow> rows;
    for (int i = 0; i < updates.Count(); ++i) {
        TZubUpdateItem &item = updates.Items(i);
        const QString package = item.GetZipFileName();
        QByteArray bytes;
        if (!package.isEmpty() && QFileInfo::exists(folder + u'/' + package))
            bytes = zubtest::ReadBytes(folder + u'/' + package);
        rows.push_back({ item.Number, item.UpdateType, package,
            package.isEmpty() ? QByteArray() : Sha256Hex(bytes), QString() });
    }
    zubtest::WriteBytes(
        folder + u'/' + UpdateListManifestName.toString(), ListManifest(list, rows, key));
}

// The files of an update source (path "/name" -> bytes) with the signed
// list of their update.txt added: each row signed with the hash of its
// package among the files (of nothing where it is missing).
inline QHash<QByteArray, QByteArray> WithSignedList(
    QHash<QByteArray, QByteArray> files, const QByteArray &key)
{
    const QString folder = zubtest::NewFolder();
    const QByteArray list = files.value("/update.txt");
    zubtest::WriteBytes(folder + QStringLiteral("/update.txt"), list);
    TZubUpdates updates;
    updates.Folder = folder;
    updates.Load();
    std::vector<TSignedRow> rows;
    for (int i = 0; i < updates.Count(); ++i) {
        TZubUpdateItem &item = updates.Items(i);
        const QString package = item.GetZipFileName();
        rows.push_back({ item.Number, item.UpdateType, package,
            package.isEmpty() ? QByteArray() : Sha256Hex(files.value("/" + package.toUtf8())),
            QString() });
    }
    files.insert("/" + UpdateListManifestName.toString().toUtf8(), ListManifest(list, rows, key));
    return files;
}

struct TListEntry {
    QString number;
    QString kind;
};

class TUpdateSource
{
public:
    explicit TUpdateSource(const QString &folder = zubtest::NewFolder())
        : Folder(folder)
    {
    }

    void WriteList(const std::vector<TListEntry> &entries) const
    {
        QByteArray text
            = "UpdNr\tKatalogkennung\tDatum\tBeschreibung\tZipdatei\tverfuegbar\tTyp\r\n";
        for (const TListEntry &entry : entries)
            text += entry.number.toLatin1() + "\tXLV\t20260101\tUpdate " + entry.number.toLatin1()
                + "\tupdate_" + entry.number.toLatin1() + ".zip\tJ\t" + entry.kind.toLatin1()
                + "\r\n";
        zubtest::WriteBytes(Folder + QStringLiteral("/update.txt"), text);
        Sign();
    }

    // Zips the files of the folder with their signed manifest as
    // update_<number>.zip.
    void SignedZip(const QString &folder, const QStringList &files, const QString &number) const
    {
        WritePackageManifest(folder, files, PackageSigningKey);
        QStringList full;
        for (const QString &file : files)
            full.append(folder + u'/' + file);
        full.append(folder + u'/' + PackageManifestName.toString());
        full.append(folder + u'/' + PackageManifestSignatureName.toString());
        ASSERT_TRUE(ZipFiles(
            full, folder, Folder + QStringLiteral("/update_") + number + QStringLiteral(".zip")));
        Sign();
    }

    // A data package: the material UPD-<number> and the update's report.
    void DataPackage(const QString &number) const
    {
        const QString folder = zubtest::NewFolder();
        zubtest::WriteBytes(folder + QStringLiteral("/MAT.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<MAT><File Name=\"mat1.xml\"/></MAT>");
        zubtest::WriteBytes(folder + QStringLiteral("/mat1.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DATA><Record M_MATNR=\"UPD-"
                + number.toLatin1() + "\" M_VER=\"\" M_BESTNR=\"B\" T_STAMP=\"00000001\"/></DATA>");
        zubtest::WriteBytes(folder + QStringLiteral("/UpdateReport.html"),
            "<html>" + number.toLatin1() + "</html>");
        SignedZip(folder,
            { QStringLiteral("MAT.xml"), QStringLiteral("mat1.xml"),
                QStringLiteral("UpdateReport.html") },
            number);
    }

    // Signs update.txt and its packages as the vendor does; a package still
    // to come (or missing) is signed as empty.
    void Sign() const { SignListInFolder(Folder, PackageSigningKey); }

    QString Folder;
};

} // namespace updatetest
