/*
 * Adds three signed packages to an update source that already has its list. A loop builds each
 * package in a temporary folder of its own, from a changed copy of the project file or from the
 * updater script, signs it and collects its list row. After the loop the rows are put behind the
 * existing list in one write and the list is signed again. Changes go into the copies, so the
 * edition keeps its own project file.
 */
#include "zub_demo_update_kinds.h"

#include "zub_demo_catalogue.h"
#include "zub_demo_update.h"

#include "config/zub_config.h"
#include "config/zub_config_batch.h"
#include "foundation/archive/zub_signature.h"
#include "foundation/core/zub_exception.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_parts_list_layout.h"
#include "update/zub_config_update.h"
#include "update/zub_program_update.h"
#include "update/zub_update_list.h"
#include "update/zub_update_sign_tool.h"
#include "update/zub_update_signing.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace
{

// The stand-in for the external updater: it records the settings it was
// handed and does nothing else.
const QByteArray StandInUpdater = R"sh(#!/bin/sh
# The demo catalogue's stand-in for the external updater zq_update.exe. The
# catalogue program starts it with the quoted name of the zq_update.ini it
# wrote into the updater folder. A real updater waits for the program
# (PROGID) to end, replaces its files and starts it again (ORGEXE, ORGPARAM).
# This one only records that it ran and what it was handed: a copy of that
# file in the user's data folder, named after the updater folder (the
# catalogue's identifier). It replaces no file and starts nothing.
set -e
ini="$1"
if [ ! -f "$ini" ]; then
    echo "zq_update: no settings file: $ini" >&2
    exit 2
fi
name=$(basename "$(dirname "$ini")")
data="${XDG_DATA_HOME:-$HOME/.local/share}/Vandrel"
mkdir -p "$data"
cp "$ini" "$data/.zq_update_$name.ini.part"
mv -f "$data/.zq_update_$name.ini.part" "$data/zq_update_$name.ini"
)sh";

// The package's project file: the edition's own, changed by the function.
void WriteProjectPackage(const QString &projectFile, const QString &packageFolder,
    const std::function<void(TZubConfig &)> &change)
{
    // QFile::copy does not overwrite, so the package folder has to be fresh.
    const QString packageProject = packageFolder + u'/' + ConfigUpdateFileName.toString();
    if (!QFile::copy(projectFile, packageProject))
        throw QKException(u"the demo update's project file cannot be written: "_s + packageProject);
    {
        // The block ends the configuration object's life before the kept copy is removed and the
        // caller signs the folder.
        TZubConfigExe config;
        config.OpenConfigFile(packageProject, true);
        zubconfig::InUpdate(config, [&] { change(config); });
    }
    // the copy the configuration keeps before it rewrites a file
    QFile::remove(packageFolder + u"/Zub.~qkk"_s);
}

// The parts list shows the column too, behind the others.
void AddPartsListColumn(TZubConfig &config, const QString &column, int width)
{
    // Read, change, write back: level points into the local levels, and the project file gets the
    // column with the final write.
    TStuecklistenDescription levels;
    config.ReadStuecklistenDescription(levels);
    TEbenenDaten *level = levels.GetStandardEbene();
    if (level == nullptr)
        throw QKException(u"the demo's project file has no parts-list level"_s);
    AddLevelField(*level, column, width, false);
    config.WriteStuecklistenDescription(levels);
}

void AddStatusColumn(TZubConfig &config)
{
    // Used by the configuration update and the structure update alike, so their status columns
    // cannot differ.
    AddPartsListColumn(config, ZubDemo::ConfigUpdateColumn(), 60);
}

// MAT gets the new field, described in the project file's data dictionary.
void AddDeliveryTimeField(TZubConfig &config)
{
    TZubDataBaseDescription dictionary;
    config.GetDataBaseDescription(dictionary);
    const QString table = u"MAT"_s;
    // The field belongs to the local dictionary; its captions have to be set before the table is
    // written back.
    TZubDataBaseField *field = dictionary.AddField(
        table, ZubDemo::StructureUpdateField(), QString(), 24, FeldTyp::String, 0, 1, false);
    field->UserCaption.SetText(u"DE"_s, ZubDemo::StructureUpdateCaption());
    field->UserCaption.SetText(u"EN"_s, u"Delivery time"_s);
    field->UserCaption.SetText(u"FR"_s, u"Délai de livraison"_s);
    // Writes back the MAT table alone, then adds the column under its full name, MAT.M_LIEFERZEIT.
    config.WriteTableDescription(*dictionary.FindTable(table));
    AddPartsListColumn(config, table + u'.' + ZubDemo::StructureUpdateField(), 90);
}

// One package and its list row. Number also selects the content and forms the zip name; Kind goes
// into the last column.
struct TKindPackage {
    QString Number;
    QString Kind;
    QString Description;
};

} // namespace

void WriteDemoUpdateKinds(const QString &projectFile, const QString &sourceFolder)
{
    QString identifier;
    {
        // A block of its own, so this configuration is gone before the project file is copied.
        TZubConfigExe config;
        config.OpenConfigFile(projectFile, false);
        identifier = config.ReadString(u"VIEWER\\Kennung"_s, u"XLV"_s);
    }
    const QByteArray key = ZubDemo::UpdateSigningKey();
    const QList<TKindPackage> packages {
        { ZubDemo::ConfigUpdateNumber(), u"C"_s, u"Stückliste mit Status"_s },
        { ZubDemo::StructureUpdateNumber(), u"C"_s, u"Neues Feld Lieferzeit im Material"_s },
        { ZubDemo::ProgramUpdateNumber(), u"A"_s, u"Neue Programmversion"_s },
    };
    QByteArray rows;
    // The data update is released on day 30, these on days 31, 32 and 33, so the dates rise in the
    // order of the list.
    int day = 31;
    for (const TKindPackage &package : packages) {
        const QDateTime released = ZubDemo::FixedTime().addDays(day++);
        QTemporaryDir folder;
        if (!folder.isValid())
            throw QKException(u"no temporary folder for the demo update"_s);
        // Chosen by number and not by kind, since two of the packages are of kind C.
        if (package.Number == ZubDemo::ConfigUpdateNumber()) {
            WriteProjectPackage(projectFile, folder.path(), AddStatusColumn);
        } else if (package.Number == ZubDemo::StructureUpdateNumber()) {
            // the vendor's project file of the structure update holds the
            // configuration update's change too
            WriteProjectPackage(projectFile, folder.path(), [](TZubConfig &config) {
                // Status first, so the delivery time stands behind it in the parts list.
                AddStatusColumn(config);
                AddDeliveryTimeField(config);
            });
        } else {
            const QString updater = folder.filePath(UpdaterFileName.toString());
            WriteDemoFile(updater, StandInUpdater);
            // Adds the execute bits to the existing ones, for example 0644 becomes 0755; without
            // them the script could not be started directly.
            QFile::setPermissions(updater,
                QFile::permissions(updater) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
            // signed like a vendor's updater: the program starts no other
            SignFile(updater, key);
        }
        const QString zipName = u"update_"_s + package.Number + u".zip"_s;
        SignUpdatePackage(folder.path(), sourceFolder + u'/' + zipName, key, released);
        // The same seven columns as in the header line from WriteDemoUpdateSource. Tabs separate
        // them, so a description must not contain one.
        rows += package.Number.toUtf8() + '\t' + identifier.toUtf8() + '\t'
            + released.toString(u"yyyyMMdd"_s).toUtf8() + '\t' + package.Description.toUtf8() + '\t'
            + zipName.toUtf8() + "\tJ\t" + package.Kind.toUtf8() + "\r\n";
    }

    // behind the data update in the list, then the list signed again
    const QString listFile = sourceFolder + u'/' + UpdateListFileName.toString();
    // The list is read whole and written anew through WriteDemoFile, so a failed write leaves the
    // old list in place. A second call for the same source would append the rows again.
    QFile list(listFile);
    if (!list.open(QIODevice::ReadOnly))
        throw QKException(u"the demo update list cannot be read: "_s + listFile);
    const QByteArray bytes = list.readAll();
    list.close();
    WriteDemoFile(listFile, bytes + rows);
    // The earlier signature was made over the shorter list and no longer fits.
    SignUpdateList(sourceFolder, key);
}
