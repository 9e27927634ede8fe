/*
 * Decides at start-up whether the user's database must live in a private "ZUB<n>" folder, and
 * prepares that folder. RunLocalFolderStep picks the folder, points the configuration at it and
 * leaves the file work to an IZubLocalDatabaseFiles, which answers whether a copy is needed,
 * whether one is present, and does the copying. TZubLocalDatabaseFiles does this for H2 and
 * compares file names and permissions without opening the database. The file operations in use and
 * the price updater are process-wide statics, so they have to be set before the step that should
 * use them.
 */
#include "app/zub_local_folder_step.h"

#include "app/app_logging.h"

#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_folders.h"
#include "foundation/io/zub_paths.h"
#include "foundation/io/zub_wide_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace
{

const QString kH2Kind = u"H2Database"_s;
const QString kLocalName = u"ZQLocal"_s;

std::unique_ptr<IZubLocalDatabaseFiles> &FilesSlot()
{
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static std::unique_ptr<IZubLocalDatabaseFiles> files
        = std::make_unique<TZubLocalDatabaseFiles>();
    return files;
}

TZubLocalDatabaseFiles::TPriceUpdater &PriceUpdaterSlot()
{
    static TZubLocalDatabaseFiles::TPriceUpdater updater;
    return updater;
}

QString Normalized(const QString &folder)
{
    QString path = StoredPathToNative(folder);
    // Stops at one character so that the root "/" survives; "/data/user//" becomes "/data/user".
    // Callers append u'/' and a name, and DeleteLocalDir needs the last path part to be non-empty.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// The local database's own files in the folder ("ZQLocal.*.*").
QStringList LocalFiles(const QString &folder)
{
    // The pattern wants two dots: "ZQLocal.mv.db" matches, "ZQLocal.db" does not. QDir::Files
    // keeps the folder "ZQLocal.lobs.db" out, which is why CopyLocalDatabase handles it
    // separately.
    return QDir(folder).entryList({ kLocalName + u".*.*"_s }, QDir::Files | QDir::Hidden);
}

bool IsH2(TZubConfig &config)
{
    return config.GetDatabaseType().compare(kH2Kind, Qt::CaseInsensitive) == 0;
}

} // namespace

bool TZubLocalDatabaseFiles::NeedsLocalDatabaseCopy(TZubConfig &config)
{
    const QString folder
        = Normalized(config.GetH2LocalDirectory(config.GetH2DataDirectory(u"Data"_s)));
    if (folder.isEmpty())
        return false;
    // The folder test counts for every database kind; the test of single files below is for H2
    // only. An H2 folder without matching files needs no copy.
    if (!IsDirectoryWritable(folder))
        return true;
    if (!IsH2(config))
        return false;
    const QStringList files = LocalFiles(folder);
    // A file marked read-only: no write permission for its owner (so the mark
    // counts for every user, root included).
    return std::any_of(files.cbegin(), files.cend(), [&](const QString &name) {
        return !(QFileInfo(folder + u'/' + name).permissions() & QFileDevice::WriteOwner);
    });
}

// One of the three file names is enough. For other database kinds the answer is false, so
// RunLocalFolderStep then takes its copy branch, where CopyLocalDatabase returns at once.
bool TZubLocalDatabaseFiles::LocalDatabasePresent(TZubConfig &config, const QString &folder)
{
    if (!IsH2(config))
        return false;
    const QString base = Normalized(folder) + u'/' + kLocalName;
    return QFileInfo::exists(base + u".mv.db"_s) || QFileInfo::exists(base + u".data.db"_s)
        || QFileInfo::exists(base + u".h2.db"_s);
}

void TZubLocalDatabaseFiles::CopyLocalDatabase(
    TZubConfig &config, const QString &source, const QString &target)
{
    if (!IsH2(config))
        return;
    const QString from = Normalized(source);
    const QString to = Normalized(target);
    for (const QString &name : LocalFiles(from))
        CopyFileWithProgress(from + u'/' + name, to + u'/' + name, nullptr);
    // The first listing does not descend into folders, so the large objects need a second pass.
    // Without such a folder the list is empty and nothing is copied.
    const QString lobs = u"/"_s + kLocalName + u".lobs.db"_s;
    for (const QString &name : QDir(from + lobs).entryList({ u"*.db"_s }, QDir::Files))
        CopyFileWithProgress(from + lobs + u'/' + name, to + lobs + u'/' + name, nullptr);
}

void TZubLocalDatabaseFiles::CopyLocalPricesIfNewer(
    TZubConfig &config, const QString &source, const QString &target)
{
    if (!IsH2(config))
        return;
    // Calling an empty std::function would throw, so a missing updater is only logged.
    if (const TPriceUpdater &updater = PriceUpdaterSlot())
        updater(config, Normalized(source), Normalized(target));
    else
        qCInfo(lcApp) << "no price updater: the local prices stay as they are";
}

void TZubLocalDatabaseFiles::SetPriceUpdater(TPriceUpdater updater)
{
    // Replaces the updater for all instances; an empty function switches price updates off.
    PriceUpdaterSlot() = std::move(updater);
}

IZubLocalDatabaseFiles &LocalDatabaseFiles()
{
    // The reference holds only until SetLocalDatabaseFiles replaces the object, so don't keep it
    // across that call.
    return *FilesSlot();
}

void SetLocalDatabaseFiles(std::unique_ptr<IZubLocalDatabaseFiles> files)
{
    // Null brings the default back, so the slot is never empty and LocalDatabaseFiles can
    // dereference it unchecked.
    FilesSlot() = files ? std::move(files) : std::make_unique<TZubLocalDatabaseFiles>();
}

TZubLocalFolderResult RunLocalFolderStep(TZubConfig &config, bool deleteLocalFolder,
    const TZubTraceFunction &trace, IZubLocalDatabaseFiles &files)
{
    TZubLocalFolderResult result;
    result.cdStart = config.ReadBool(u"VIEWER\\CD-Start"_s, false);
    config.CdStart = result.cdStart;
    // The files are examined only when the setting has not already decided; config.CdStart and
    // result.cdStart are kept equal.
    if (!result.cdStart) {
        result.cdStart = files.NeedsLocalDatabaseCopy(config);
        config.CdStart = result.cdStart;
    }

    result.userFolder = Normalized(config.GetUserPath());
    trace(u"User path = %1"_s.arg(result.userFolder), 0);
    // With neither reason for a local folder the step ends here: localFolder stays empty and the
    // configured database folder is untouched.
    if (!result.cdStart && !config.ReadBool(u"VIEWER\\UserDBAllwaysInLocaleProfile"_s, false))
        return result;

    QString localFolder;
    QString previousLocalFolder;
    // Tells the handler below whether the configuration was already redirected. A failure before
    // that, such as in mkpath, must not write the still empty previousLocalFolder.
    bool localFolderSet = false;
    try {
        bool copyNeeded = false;
        if (deleteLocalFolder) {
            trace(u"Delete local: yes"_s, 0);
            // Takes the first free number: with ZUB1 and ZUB3 present it is ZUB2. Existing folders
            // are not touched, and the new one is empty, so a copy is always due.
            for (int n = 1;; ++n) {
                localFolder = result.userFolder + u"/ZUB"_s + QString::number(n);
                if (!QFileInfo::exists(localFolder))
                    break;
            }
            if (!QDir().mkpath(localFolder))
                throw QKException(u"Cannot create the folder %1"_s.arg(localFolder));
            copyNeeded = true;
        } else {
            localFolder = result.userFolder + u"/ZUB1"_s;
            trace(u"User path = %1"_s.arg(localFolder), 0);
            if (!QFileInfo::exists(localFolder)) {
                trace(u"User path does not exists"_s, 0);
                if (!QDir().mkpath(localFolder))
                    throw QKException(u"Cannot create the folder %1"_s.arg(localFolder));
                copyNeeded = true;
            }
        }
        result.localFolder = localFolder;
        if (!copyNeeded) {
            trace(u"Copy local: 0"_s, 0);
            // An existing ZUB1 may still lack a database, so the folder alone does not prove that
            // an earlier copy was made.
            copyNeeded = !files.LocalDatabasePresent(config, localFolder);
            trace(u"Copy local: %1"_s.arg(copyNeeded ? u"True"_s : u"False"_s), 0);
        }

        // Has to be read before SetH2LocalDirectory, which overwrites it; afterwards source and
        // target would be the same folder.
        const QString source = config.GetH2LocalDirectory(u"Data"_s);
        trace(u"Set local dir"_s, 0);
        previousLocalFolder = source;
        config.SetH2LocalDirectory(localFolder);
        localFolderSet = true;
        if (copyNeeded) {
            if (config.IsUserConfigFileNew()) {
                config.SetViewerLanguage(config.GetViewerLanguage());
                config.SetDokuSprache(config.GetDokuSprache());
                config.SetDataBaseSprache(config.GetDataBaseSprache());
            }
            // QDir takes an empty path as the current directory, so copying from an empty source
            // would search there.
            if (!source.isEmpty()) {
                trace(u"Copy local db"_s, 0);
                files.CopyLocalDatabase(config, source, localFolder);
                // Reached only when the copy did not throw, so a failed step leaves it false.
                result.copied = true;
            }
        } else {
            trace(u"Copy local db if newer"_s, 0);
            files.CopyLocalPricesIfNewer(config, source, localFolder);
        }
    } catch (const std::exception &e) {
        qCWarning(lcApp).noquote() << "the local folder step failed:" << GetExceptionMessage(e);
        trace(u"Error"_s, 2);
        result.failed = true;
        // The folder can be missing here when mkpath itself failed. The path is cleared only after
        // the removal, which needs it.
        if (!localFolder.isEmpty() && QFileInfo::exists(localFolder)) {
            trace(u"Delete temp dir"_s, 0);
            DeleteLocalDir(localFolder);
        }
        result.localFolder.clear();
        // The database must not be looked for in the folder just removed.
        if (localFolderSet)
            config.SetH2LocalDirectory(previousLocalFolder);
    }
    return result;
}

// The name check comes before anything is removed: "ZUB12" passes, while "ZUB", "zub1" and "ZUB1a"
// are refused with false. A folder with a valid name that is already gone counts as success.
bool DeleteLocalDir(const QString &folder)
{
    static const QRegularExpression localName(u"^ZUB[0-9]+$"_s);
    const QFileInfo info(Normalized(folder));
    if (folder.isEmpty() || !localName.match(info.fileName()).hasMatch()) {
        qCWarning(lcApp).noquote() << "not a local folder of the program, left alone:" << folder;
        return false;
    }
    if (!info.exists())
        return true;
    return DeleteDirectory(info.absoluteFilePath(), true, false);
}
