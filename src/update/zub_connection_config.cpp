/*
 * Moves connection values between the configuration and the fields of TConnectionConfig. Each load
 * and save first sets the direction, because the values lie below base key plus direction key,
 * such as USER\Update\Download. Load may rewrite a file address in the configuration before it
 * reads, while Save writes all fields in one batch. For settings a catalogue delivers, saving
 * stores a copy of the delivered key, and loading compares against that copy to choose between the
 * delivered and the user's values.
 */
#include "update/zub_connection_config.h"

#include "config/zub_config.h"
#include "config/zub_config_batch.h"
#include "config/zub_config_routines.h"
#include "foundation/io/zub_paths.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace
{

// The key of one value below the values' key.
QString Key(const QString &valuesKey, QStringView name)
{
    // Works on a copy, so the values' key can be used again: USER\Update\Download and Protocol
    // give USER\Update\Download\Protocol.
    return QString(valuesKey).append(u'\\').append(name);
}

// The address part that makes an update source a folder.
constexpr QStringView FileScheme = u"FILE:\\\\";

} // namespace

void TConnectionConfig::SetDirection(TConnectionConfigType direction)
{
    m_direction = direction;
    // With umNoDef on a fresh object the direction key is empty, and the values then lie directly
    // below the base key.
    if (direction == umDownload)
        m_directionKey = u"\\Download"_s;
    else if (direction == umUpload)
        m_directionKey = u"\\Upload"_s;
}

void TConnectionConfig::ApplyFileUrlRule(TZubConfig &config, const QString &key)
{
    QString url = config.ReadString(Key(key, u"Http\\URL"), QString());
    // With one kind of separator a single search finds the scheme, whichever slashes the user
    // typed.
    url.replace(u'/', u'\\');
    // Trailing separators go before the search, so a bare scheme without a folder shrinks to its
    // name and colon, is not found and leaves the configuration unchanged.
    while (url.endsWith(u'\\'))
        url.chop(1);
    const qsizetype at = url.indexOf(FileScheme, 0, Qt::CaseInsensitive);
    if (at < 0)
        return;
    const QString folder = url.remove(at, FileScheme.size());
    if (folder.isEmpty())
        return;
    // The three values depend on each other and change in one batch. As the URL is emptied, the
    // next load finds no scheme and writes nothing.
    zubconfig::InUpdate(config, [&] {
        config.WriteInteger(Key(key, u"Protocol"), wpFile);
        config.WriteString(Key(key, u"Http\\URL"), QString());
        config.WriteString(Key(key, u"File\\Folder"), folder);
    });
}

void TConnectionConfig::ReadValues(TZubConfig &config, const QString &key)
{
    Protocol = TQKebCopyProtocol(config.ReadInteger(Key(key, u"Protocol"), wpHttp));
    HttpUrl = config.ReadString(Key(key, u"Http\\URL"), QString());
    HttpUserId = config.ReadString(Key(key, u"Http\\UserId"), QString());
    HttpPassword = config.ReadEncrypted(Key(key, u"Http\\Password"), QString());
    HttpWithCert = config.ReadBool(Key(key, u"Http\\WithCert"), true);
    HttpProxyAutoDetect = config.ReadBool(Key(key, u"Http\\ProxyAutoDetect"), false);
    HttpWithProxy = config.ReadBool(Key(key, u"Http\\WithProxy"), false);
    HttpProxyHost = config.ReadString(Key(key, u"Http\\ProxyHost"), QString());
    HttpProxyPort = config.ReadString(Key(key, u"Http\\ProxyPort"), QString());
    HttpProxyUserId = config.ReadString(Key(key, u"Http\\ProxyUserId"), QString());
    HttpProxyPassword = config.ReadEncrypted(Key(key, u"Http\\ProxyPassword"), QString());
    CaFile = config.ReadString(Key(key, u"Http\\CaFile"), QString());
    FtpServer = config.ReadString(Key(key, u"Ftp\\Server"), QString());
    FtpUserId = config.ReadString(Key(key, u"Ftp\\UserId"), u"anonymous"_s);
    FtpPassword = config.ReadEncrypted(Key(key, u"Ftp\\Password"), QString());
    FtpPort = config.ReadString(Key(key, u"Ftp\\Port"), u"21"_s);
    FtpFolder = config.ReadString(Key(key, u"Ftp\\Folder"), QString());
    FtpAllowPlainLogin = config.ReadBool(Key(key, u"Ftp\\AllowPlainLogin"), false);
    FtpProxyAutoDetect = config.ReadBool(Key(key, u"Ftp\\ProxyAutoDetect"), false);
    FtpWithProxy = config.ReadBool(Key(key, u"Ftp\\WithProxy"), false);
    FtpProxyHost = config.ReadString(Key(key, u"Ftp\\ProxyHost"), QString());
    FtpProxyPort = config.ReadString(Key(key, u"Ftp\\ProxyPort"), QString());
    FileFolder = config.ReadString(Key(key, u"File\\Folder"), QString());
    // a catalogue's own source, named relative to its project file
    const bool driveName = FileFolder.size() > 1 && FileFolder.at(1) == u':';
    // Only a plain relative folder is resolved, against the folder of the project file: upd\src
    // with a project file in /opt/kat is looked up from /opt/kat. A value with a percent sign, a
    // drive name such as D:, a leading backslash or an absolute path stays as it is, and so does
    // any value while no project file name is known.
    if (!FileFolder.isEmpty() && !FileFolder.contains(u'%') && !driveName
        && !FileFolder.startsWith(u'\\') && QDir::isRelativePath(StoredPathToNative(FileFolder))
        && !config.GetConfigFileName().isEmpty())
        FileFolder = ResolveStoredPath(
            FileFolder, QFileInfo(config.GetConfigFileName()).absolutePath());
}

void TConnectionConfig::Load(
    TZubConfig &config, const QString &baseKey, TConnectionConfigType direction)
{
    // Must come before ValuesKey, which appends the direction key set here.
    SetDirection(direction);
    m_baseKey = baseKey;
    const QString key = ValuesKey(baseKey);
    // Runs before ReadValues, so the fields already receive the file protocol and the folder in
    // this load.
    ApplyFileUrlRule(config, key);
    ReadValues(config, key);
    // These three are read here and not in ReadValues, because LoadFollowingDelivered uses that
    // method as well and leaves them alone.
    FtpPassive = config.ReadBool(Key(key, u"Ftp\\Passive"), true);
    FtpProxyUserId = config.ReadString(Key(key, u"Ftp\\ProxyUserId"), QString());
    FtpProxyPassword = config.ReadEncrypted(Key(key, u"Ftp\\ProxyPassword"), QString());
    m_loaded = true;
}

void TConnectionConfig::Save(
    TZubConfig &config, const QString &baseKey, TConnectionConfigType direction)
{
    // Saving changes direction and base key of this object but not the loaded mark, which the two
    // load methods set.
    SetDirection(direction);
    m_baseKey = baseKey;
    const QString key = ValuesKey(baseKey);
    // The key names must match those in ReadValues and at the end of Load; a value written under
    // another name would be read back as its default.
    zubconfig::InUpdate(config, [&] {
        config.WriteInteger(Key(key, u"Protocol"), Protocol);
        config.WriteString(Key(key, u"Http\\URL"), HttpUrl);
        config.WriteString(Key(key, u"Http\\UserId"), HttpUserId);
        config.WriteEncrypted(Key(key, u"Http\\Password"), HttpPassword, -1);
        config.WriteBool(Key(key, u"Http\\WithCert"), HttpWithCert);
        config.WriteBool(Key(key, u"Http\\ProxyAutoDetect"), HttpProxyAutoDetect);
        config.WriteBool(Key(key, u"Http\\WithProxy"), HttpWithProxy);
        config.WriteString(Key(key, u"Http\\ProxyHost"), HttpProxyHost);
        config.WriteString(Key(key, u"Http\\ProxyPort"), HttpProxyPort);
        config.WriteString(Key(key, u"Http\\ProxyUserId"), HttpProxyUserId);
        config.WriteEncrypted(Key(key, u"Http\\ProxyPassword"), HttpProxyPassword, -1);
        config.WriteString(Key(key, u"Http\\CaFile"), CaFile);
        config.WriteString(Key(key, u"Ftp\\Server"), FtpServer);
        config.WriteString(Key(key, u"Ftp\\UserId"), FtpUserId);
        config.WriteEncrypted(Key(key, u"Ftp\\Password"), FtpPassword, -1);
        config.WriteString(Key(key, u"Ftp\\Port"), FtpPort);
        config.WriteString(Key(key, u"Ftp\\Folder"), FtpFolder);
        config.WriteBool(Key(key, u"Ftp\\AllowPlainLogin"), FtpAllowPlainLogin);
        config.WriteString(Key(key, u"File\\Folder"), FileFolder);
        config.WriteBool(Key(key, u"Ftp\\Passive"), FtpPassive);
        config.WriteBool(Key(key, u"Ftp\\ProxyAutoDetect"), FtpProxyAutoDetect);
        config.WriteBool(Key(key, u"Ftp\\WithProxy"), FtpWithProxy);
        config.WriteString(Key(key, u"Ftp\\ProxyHost"), FtpProxyHost);
        config.WriteString(Key(key, u"Ftp\\ProxyPort"), FtpProxyPort);
        config.WriteString(Key(key, u"Ftp\\ProxyUserId"), FtpProxyUserId);
        config.WriteEncrypted(Key(key, u"Ftp\\ProxyPassword"), FtpProxyPassword, -1);
    });
}

void TConnectionConfig::LoadFollowingDelivered(TZubConfig &config, const QString &deliveredKey,
    TConnectionConfigType direction, const QString &userKey)
{
    SetDirection(direction);
    m_baseKey = userKey;
    const QString delivered = ValuesKey(deliveredKey);
    // A leading backslash is dropped so that it does not double: \BROVAN\X\Download and
    // BROVAN\X\Download both give USER\CDORG\BROVAN\X\Download. This has to be the place that
    // CopyToCdOrg fills.
    const QString snapshot
        = u"USER\\CDORG\\"_s + (delivered.startsWith(u'\\') ? delivered.mid(1) : delivered);
    const bool unchanged = config.CompareKeys(delivered, snapshot);
    // One key supplies all values read here; the two are not mixed. A single changed delivered
    // value therefore sets aside the user's whole set.
    ReadValues(config, unchanged ? ValuesKey(userKey) : delivered);
    m_loaded = true;
}

void TConnectionConfig::SaveWithSnapshot(TZubConfig &config, const QString &deliveredKey,
    TConnectionConfigType direction, const QString &userKey)
{
    SetDirection(direction);
    // The copy is renewed together with the user's values. Without it the next
    // LoadFollowingDelivered could still see a difference and read the delivered key instead of
    // what was just saved.
    CopyToCdOrg(config, ValuesKey(deliveredKey));
    Save(config, userKey, direction);
}

QString TConnectionConfig::PlainSource() const
{
    // The prefix includes the colon, so an https: address does not match. Case and surrounding
    // blanks do not matter.
    if (Protocol == wpHttp && HttpUrl.trimmed().startsWith(u"http:"_s, Qt::CaseInsensitive))
        return HttpUrl.trimmed();
    // An empty user counts as anonymous. A login under another name falls through to the empty
    // answer, as the file protocol does.
    if (Protocol == wpFtp
        && (FtpUserId.isEmpty() || FtpUserId.compare(u"anonymous"_s, Qt::CaseInsensitive) == 0))
        return u"ftp://"_s + FtpServer + u':' + FtpPort + u'/' + FtpFolder;
    return QString();
}
