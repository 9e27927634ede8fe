#pragma once

// An update source in a folder, as a catalogue vendor fills it: update.txt
// and signed packages (a data package adds one material UPD-<number>), the
// packages signed with a test key that the program is given to trust.

#include "foundation/archive/zub_signature.h"
#include "foundation/archive/zub_zip.h"

#include "support/zub_test_files.h"

#include <QString>
#include <QStringList>

#include <vector>

#include <gtest/gtest.h>

namespace updatetest
{

inline const QByteArray PackageSigningKey = QByteArray(32, '\x3c');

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

    QString Folder;
};

} // namespace updatetest
