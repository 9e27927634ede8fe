/*
 * Keeps the record of installed updates, checks new ones against it and prepares the folder for
 * update reports. RecordHighestInstalled stores one highest number for each kind of update, and
 * ReplayRefusal reads it back, so both build the key through HighestKey. Numbers are sorted and
 * compared in natural order.
 */
#include "update/zub_installed_updates.h"

#include "update/update_logging.h"
#include "update/zub_update_list.h"

#include "config/zub_config.h"
#include "config/zub_config_batch.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_path_copy.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

void StoreInstalledUpdates(TZubConfig &config, QStringList &numbers)
{
    // Sorts the caller's own list, which therefore has the stored order afterwards.
    zubupdate::SortNatural(numbers);
    zubconfig::InUpdate(
        config, [&] { config.WriteStrings(InstalledUpdatesKey.toString(), numbers); });
}

bool IsUpdateMarksOn(TZubConfig &config)
{
    const QString userKey = u"USER\\Update\\MitUpdateMarks"_s;
    // The user's value counts only while the catalogue permits the change and the user has stored
    // one; otherwise the catalogue's setting decides.
    if (config.ReadBool(u"BROVAN\\Update\\MitUpdateMarksCanUserChange"_s, true)
        && config.KeyExists(userKey))
        return config.ReadBool(userKey, false);
    return config.ReadBool(u"BROVAN\\Update\\MitUpdateMarks"_s, false);
}

QString GetUpdateReportFolder(TZubConfig &config)
{
    return QFileInfo(config.GetConfigFileName()).absolutePath() + u"/UpdateReports"_s;
}

void PrepareUpdateReportFolder(TZubConfig &config)
{
    const QString reports = GetUpdateReportFolder(config);
    if (!QDir().mkpath(reports)) {
        qCWarning(lcUpdate).noquote() << "the update report folder cannot be made:" << reports;
        return;
    }
    // Reports already present are left alone, so the shared ones are fetched only into an empty
    // folder.
    if (!IsDirectoryEmpty(reports))
        return;
    const QString store = config.ReadFileName(DestUpdateReportFolderKey.toString(), QString());
    if (store.isEmpty())
        return;
    const QString shared = store + u"/update"_s;
    if (!QFileInfo(shared).isDir() || IsDirectoryEmpty(shared))
        return;
    QStringList errors;
    if (!TQKPathCopy::CopyPath(shared, reports, nullptr, &errors)) {
        for (const QString &error : std::as_const(errors))
            qCWarning(lcUpdate).noquote() << "update report not copied:" << error;
    }
}

namespace
{

QString HighestKey(const QString &kind)
{
    // An empty kind shares its entry with kind D.
    return HighestInstalledKey.toString() + u'\\' + (kind.isEmpty() ? u"D"_s : kind);
}

} // namespace

void RecordHighestInstalled(TZubConfig &config, const QString &kind, const QString &number)
{
    const QString key = HighestKey(kind);
    const QString highest = config.ReadString(key, QString());
    // The mark only rises: with 9 stored, 10 replaces it and 8 does not.
    if (highest.isEmpty() || CompareNaturalTexts(number, highest) > 0)
        zubconfig::InUpdate(config, [&] { config.WriteString(key, number); });
}

QString ReplayRefusal(TZubConfig &config, const TZubUpdateItem &item)
{
    const QString highest = config.ReadString(HighestKey(item.UpdateType), QString());
    // An equal number is refused as well, unless the item is marked SignedReinstall. With nothing
    // recorded for the kind, every number passes.
    if (highest.isEmpty() || item.SignedReinstall || CompareNaturalTexts(item.Number, highest) > 0)
        return QString();
    return WideFormat(
        TranslateW(u"!!Das Update %s ist nicht neuer als das installierte Update %s"_s),
        { item.Number, highest });
}
