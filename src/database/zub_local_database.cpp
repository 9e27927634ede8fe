// The local user database's files: read-only test, presence, copying into
// another folder, and bringing the price table over from another copy.

#include "database/zub_local_database.h"

#include "database/database_logging.h"
#include "database/h2lock/zub_login_info.h"
#include "database/zub_dbs_h2.h"
#include "database/zub_h2_tools.h"

#include "catalogue/zub_dbs_exe.h"
#include "catalogue/zub_prices.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_folders.h"
#include "foundation/io/zub_paths.h"
#include "foundation/io/zub_wide_files.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace
{

// Prefix of the configuration keys for the driver's user and password. It ends in a backslash
// because the key names are appended to it directly.
const QString H2Settings = u"DATABASE\\H2Database\\"_s;

QString LocalName()
{
    return QString::fromUtf16(localdb::Name);
}

// The kind is compared exactly, case included: "h2database" would not count as H2.
bool IsH2(TZubConfig &config)
{
    return config.GetDatabaseType() == QString::fromUtf16(localdb::H2Kind);
}

// cleanPath folds repeated separators, so "C:/data/" and "ZQLocal.mv.db" give
// "C:/data/ZQLocal.mv.db" whether or not the folder ends in a slash.
QString JoinPath(const QString &folder, const QString &name)
{
    return QDir::cleanPath(folder + u'/' + name);
}

// The files "ZQLocal.*.*" of the folder, names only.
QStringList LocalDatabaseFiles(const QString &folder)
{
    QStringList names;
    ListFilesEx(names, folder, LocalName() + u".*.*"_s, lmRelativeFlat);
    return names;
}

QString LobFolder(const QString &folder)
{
    return JoinPath(folder, LocalName() + u".lobs.db"_s);
}

// A null date counts as the earliest of all.
bool IsLater(const QDate &date, const QDate &than)
{
    // A missing date is never later, not even than another missing one, while a valid date beats a
    // missing one. Equal dates give false, so equal price stamps cause no copy.
    if (!date.isValid())
        return false;
    return !than.isValid() || date > than;
}

// Closing must not raise here: IsSourceTableNewer calls this before it restores the configured
// folder, and an exception would skip that step.
void Disconnect(TZubDbsExe &dbs)
{
    try {
        dbs.SetConnected(false);
    } catch (const std::exception &e) {
        qCDebug(lcDatabase) << "local database: closing failed:" << GetExceptionMessage(e);
    }
}

} // namespace

bool IsLocalDatabaseReadOnly(TZubConfig &config)
{
    const QString folder
        = NormalizePath(config.GetH2LocalDirectory(config.GetH2DataDirectory(u"Data"_s)));
    if (folder.isEmpty())
        return false;
    // An unwritable folder settles the question for every database kind; the attributes of single
    // files count only for H2.
    if (!IsDirectoryWritable(folder))
        return true;
    if (!IsH2(config))
        return false;
    const QStringList names = LocalDatabaseFiles(folder);
    for (const QString &name : names) {
        const int attributes = WideFileGetAttr(JoinPath(folder, name));
        // A negative answer carries no attributes and has to be ruled out before the bit test: -1
        // has all its bits set and would pass for read-only.
        if (attributes >= 0 && (attributes & faReadOnly))
            return true;
    }
    return false;
}

bool LocalDatabaseExists(const QString &folder)
{
    // The file of the H2 engine of today; files of an older engine are not
    // a database it can open.
    return QFileInfo(JoinPath(NormalizePath(folder), LocalName() + u".mv.db"_s)).isFile();
}

bool LocalDatabaseExistsFor(TZubConfig &config, const QString &folder)
{
    return IsH2(config) && LocalDatabaseExists(folder);
}

void CopyLocalDatabase(TZubConfig &config, const QString &source, const QString &target)
{
    if (!IsH2(config))
        return;
    const QString from = NormalizePath(source);
    const QString to = NormalizePath(target);
    for (const QString &name : LocalDatabaseFiles(from)) {
        const QString path = JoinPath(from, name);
        // The pattern "ZQLocal.*.*" also fits the folder "ZQLocal.lobs.db"; the isFile test keeps
        // it out of this loop, and its contents are copied below.
        if (QFileInfo(path).isFile())
            CopyFileWithProgress(path, JoinPath(to, name), nullptr);
    }
    const QString lobsFrom = LobFolder(from);
    if (!QFileInfo(lobsFrom).isDir())
        return;
    QStringList lobs;
    ListFilesEx(lobs, lobsFrom, u"*.db"_s, lmRelativeFlat);
    for (const QString &name : std::as_const(lobs)) {
        const QString path = JoinPath(lobsFrom, name);
        if (QFileInfo(path).isFile())
            CopyFileWithProgress(path, JoinPath(LobFolder(to), name), nullptr);
    }
}

void UpdateLocalPrices(TZubDbsBase *, TZubConfig &config, const QString &source, const QString &target)
{
    if (IsH2(config))
        CopyTableIfNewer(config, u"PREISE"_s, source, target);
}

void CopyTableIfNewer(
    TZubConfig &config, const QString &table, const QString &source, const QString &target)
{
    const QString from = NormalizePath(source);
    const QString to = NormalizePath(target);
    // This test is wider than LocalDatabaseExists: any name that starts with "ZQLocal" passes, not
    // just "ZQLocal.mv.db".
    if (!PathOrMaskExists(JoinPath(to, LocalName() + u'*')))
        return;
    if (!IsSourceTableNewer(config, table, from, to))
        return;
    // The user and the user password the driver opens the databases with.
    const QString user = config.ReadString(H2Settings + u"User"_s, QString::fromUtf16(h2::DefaultUser));
    QString userPassword = GetSecretStore()->ReadSecret(config, H2Settings + u"UserPassword"_s);
    if (userPassword.isEmpty())
        userPassword = QString::fromUtf16(h2::DefaultUserPassword);
    qCInfo(lcDatabase).noquote() << "local database: table" << table << "taken from" << from;
    // Both databases are given as the path without an extension, "<folder>/ZQLocal", because H2
    // appends ".mv.db" to the name itself.
    CopyH2Table(JoinPath(from, LocalName()), JoinPath(to, LocalName()), H2UrlPrefix(TH2Mode::h2Serialized, QString(), 0),
        user, userPassword, QString(), table);
}

// The database object opens the folder the configuration names, so the configuration is pointed at
// the source, then at the target, and set back at the end. While this runs, other readers of the
// same configuration see the temporary folder.
bool IsSourceTableNewer(
    TZubConfig &config, const QString &table, const QString &source, const QString &target)
{
    const QString remembered = config.GetH2LocalDirectory(target);
    bool result = false;
    TZubDbsExe dbs;
    try {
        dbs.SetConfig(&config);
        config.SetH2LocalDirectory(NormalizePath(source));
        dbs.SetConnected(true);
        if (dbs.IsConnected()) {
            // For tables other than PREISE this is the whole answer: rows in the source are
            // enough, and the target is not looked at.
            result = !dbs.IsTableEmpty(table);
            if (result && table.compare(u"PREISE"_s, Qt::CaseInsensitive) == 0) {
                const QDate sourceStamp = ReadPriceStamp(dbs);
                // One object serves both databases, so the source is closed before the folder
                // changes; its stamp has been read by then.
                Disconnect(dbs);
                // Compared with the database the rows would replace.
                config.SetH2LocalDirectory(NormalizePath(target));
                // A database that cannot be opened has no prices to keep.
                bool targetOpen = false;
                // This inner handler keeps a failing target apart from a failing source: result
                // stays true here, whereas the outer handler answers false.
                try {
                    dbs.SetConnected(true);
                    targetOpen = dbs.IsConnected();
                } catch (const std::exception &e) {
                    qCInfo(lcDatabase).noquote()
                        << "local database: the target cannot be opened:"
                        << GetExceptionMessage(e);
                }
                if (targetOpen) {
                    const QDate targetStamp = ReadPriceStamp(dbs);
                    qCDebug(lcDatabase)
                        << "local database: price stamps" << sourceStamp << targetStamp;
                    // A source stamp of 1 March against a target stamp of 15 January gives true;
                    // the reverse, or the same day twice, gives false.
                    result = IsLater(sourceStamp, targetStamp);
                }
            }
        }
    } catch (const std::exception &e) {
        qCInfo(lcDatabase).noquote() << "local database: the table" << table << "of" << source
                                     << "is not taken:" << GetExceptionMessage(e);
        // The reset is needed because result may already be true, for instance when the table has
        // rows but reading its stamp raises.
        result = false;
    }
    Disconnect(dbs);
    config.SetH2LocalDirectory(remembered);
    return result;
}
