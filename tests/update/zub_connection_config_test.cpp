// The connection settings of a transfer direction through real project and
// user configuration files: defaults, saving and loading with enciphered
// passwords, the "file:" address rule and the settings a catalogue delivers.

#include "update/zub_connection_config.h"

#include "update_test_util.h"

using namespace Qt::StringLiterals;
using updatetest::TProjectFiles;
using zubtest::NamedRow;
using zubtest::RowName;

namespace
{

const QString DownloadKey = u"USER\\Update\\Download"_s;

TEST(ConnectionConfig, EmptyConfigurationGivesTheDefaults)
{
    const TProjectFiles files;
    TConnectionConfig connection;
    EXPECT_FALSE(connection.IsLoaded());
    connection.Load(*files.Open(), UpdateConnectionKey.toString(), umDownload);
    EXPECT_TRUE(connection.IsLoaded());
    EXPECT_EQ(connection.DirectionKey(), u"\\Download"_s);
    EXPECT_EQ(connection.BaseKey(), u"USER\\Update"_s);
    EXPECT_EQ(connection.Protocol, wpHttp);
    EXPECT_TRUE(connection.GetWithCert());
    EXPECT_EQ(connection.FtpUserId, u"anonymous"_s);
    EXPECT_EQ(connection.FtpPort, u"21"_s);
    EXPECT_TRUE(connection.FtpPassive);
    EXPECT_FALSE(connection.HttpWithProxy);
    EXPECT_TRUE(connection.HttpUrl.isEmpty());
}

// Every value set to something other than its default.
TConnectionConfig FilledConnection()
{
    TConnectionConfig c;
    c.Protocol = wpFtp;
    c.HttpUrl = u"https://updates.example/katalog"_s;
    c.HttpUserId = u"kunde"_s;
    c.HttpPassword = u"Http-Geheimnis-1"_s;
    c.HttpWithCert = false;
    c.HttpProxyAutoDetect = true;
    c.HttpWithProxy = true;
    c.HttpProxyHost = u"proxy"_s;
    c.HttpProxyPort = u"3128"_s;
    c.HttpProxyUserId = u"proxyuser"_s;
    c.HttpProxyPassword = u"Proxy-Geheimnis-2"_s;
    c.CaFile = u"/etc/own-ca.pem"_s;
    c.FtpServer = u"ftp.example"_s;
    c.FtpUserId = u"ftpuser"_s;
    c.FtpPassword = u"Ftp-Geheimnis-3"_s;
    c.FtpPort = u"2121"_s;
    c.FtpFolder = u"/pub"_s;
    c.FtpPassive = false;
    c.FtpAllowPlainLogin = true;
    c.FtpProxyAutoDetect = true;
    c.FtpWithProxy = true;
    c.FtpProxyHost = u"ftpproxy"_s;
    c.FtpProxyPort = u"8021"_s;
    c.FtpProxyUserId = u"ftpproxyuser"_s;
    c.FtpProxyPassword = u"FtpProxy-Geheimnis-4"_s;
    c.FileFolder = u"\\\\server\\updates"_s;
    return c;
}

void ExpectSameValues(const TConnectionConfig &a, const TConnectionConfig &b)
{
    EXPECT_EQ(a.Protocol, b.Protocol);
    EXPECT_EQ(a.HttpUrl, b.HttpUrl);
    EXPECT_EQ(a.HttpUserId, b.HttpUserId);
    EXPECT_EQ(a.HttpPassword, b.HttpPassword);
    EXPECT_EQ(a.HttpWithCert, b.HttpWithCert);
    EXPECT_EQ(a.HttpProxyAutoDetect, b.HttpProxyAutoDetect);
    EXPECT_EQ(a.HttpWithProxy, b.HttpWithProxy);
    EXPECT_EQ(a.HttpProxyHost, b.HttpProxyHost);
    EXPECT_EQ(a.HttpProxyPort, b.HttpProxyPort);
    EXPECT_EQ(a.HttpProxyUserId, b.HttpProxyUserId);
    EXPECT_EQ(a.HttpProxyPassword, b.HttpProxyPassword);
    EXPECT_EQ(a.FtpServer, b.FtpServer);
    EXPECT_EQ(a.FtpUserId, b.FtpUserId);
    EXPECT_EQ(a.FtpPassword, b.FtpPassword);
    EXPECT_EQ(a.FtpPort, b.FtpPort);
    EXPECT_EQ(a.FtpFolder, b.FtpFolder);
    EXPECT_EQ(a.FtpPassive, b.FtpPassive);
    EXPECT_EQ(a.FtpAllowPlainLogin, b.FtpAllowPlainLogin);
    EXPECT_EQ(a.CaFile, b.CaFile);
    EXPECT_EQ(a.FtpProxyAutoDetect, b.FtpProxyAutoDetect);
    EXPECT_EQ(a.FtpWithProxy, b.FtpWithProxy);
    EXPECT_EQ(a.FtpProxyHost, b.FtpProxyHost);
    EXPECT_EQ(a.FtpProxyPort, b.FtpProxyPort);
    EXPECT_EQ(a.FtpProxyUserId, b.FtpProxyUserId);
    EXPECT_EQ(a.FtpProxyPassword, b.FtpProxyPassword);
    EXPECT_EQ(a.FileFolder, b.FileFolder);
}

TEST(ConnectionConfig, SavedValuesComeBackAndNoPasswordIsStoredInClear)
{
    const TProjectFiles files;
    TConnectionConfig saved = FilledConnection();
    QString userFile;
    {
        const auto config = files.Open();
        saved.Save(*config, UpdateConnectionKey.toString(), umDownload);
        userFile = config->GetUserFileName();
    }
    TConnectionConfig loaded;
    loaded.Load(*files.Open(), UpdateConnectionKey.toString(), umDownload);
    ExpectSameValues(loaded, saved);

    const QByteArray stored = zubtest::ReadBytes(userFile);
    ASSERT_TRUE(stored.contains("ftp.example")) << "the values are in the user file";
    for (const QString &secret : { saved.HttpPassword, saved.HttpProxyPassword, saved.FtpPassword,
             saved.FtpProxyPassword }) {
        EXPECT_FALSE(stored.contains(secret.toUtf8())) << secret.toStdString();
        EXPECT_FALSE(zubtest::ReadBytes(files.ProjectPath).contains(secret.toUtf8()));
    }

    TConnectionConfig upload;
    upload.Load(*files.Open(), UpdateConnectionKey.toString(), umUpload);
    EXPECT_EQ(upload.Protocol, wpHttp) << "the upload direction has values of its own";
}

TEST(ConnectionConfig, UploadValuesLiveBelowTheirOwnKey)
{
    const TProjectFiles files;
    TConnectionConfig upload;
    upload.Protocol = wpFile;
    upload.FileFolder = u"/srv/outgoing"_s;
    upload.Save(*files.Open(), UpdateConnectionKey.toString(), umUpload);
    EXPECT_EQ(upload.DirectionKey(), u"\\Upload"_s);

    const auto config = files.Open();
    EXPECT_EQ(config->ReadInteger(u"USER\\Update\\Upload\\Protocol"_s, -1), int(wpFile));
    EXPECT_FALSE(config->KeyExists(u"USER\\Update\\Protocol"_s)) << "not below the base key";

    TConnectionConfig download;
    download.Load(*config, UpdateConnectionKey.toString(), umDownload);
    EXPECT_EQ(download.Protocol, wpHttp);
    TConnectionConfig loaded;
    loaded.Load(*config, UpdateConnectionKey.toString(), umUpload);
    EXPECT_EQ(loaded.FileFolder, u"/srv/outgoing"_s);
}

struct FileUrlCase : NamedRow {
    QString url;
    bool becomesFolder;
    QString folder;
};

class FileUrlTest : public testing::TestWithParam<FileUrlCase>
{
};

TEST_P(FileUrlTest, FileAddressBecomesAFolderSourceForGood)
{
    const FileUrlCase &c = GetParam();
    const TProjectFiles files;
    files.Open()->WriteString(DownloadKey + u"\\Http\\URL"_s, c.url);
    TConnectionConfig connection;
    connection.Load(*files.Open(), UpdateConnectionKey.toString(), umDownload);

    const auto config = files.Open();
    if (c.becomesFolder) {
        EXPECT_EQ(connection.Protocol, wpFile);
        EXPECT_TRUE(connection.HttpUrl.isEmpty());
        EXPECT_EQ(connection.FileFolder, c.folder);
        EXPECT_EQ(config->ReadInteger(DownloadKey + u"\\Protocol"_s, -1), 2);
        EXPECT_TRUE(config->ReadString(DownloadKey + u"\\Http\\URL"_s, u"x"_s).isEmpty());
        EXPECT_EQ(config->ReadString(DownloadKey + u"\\File\\Folder"_s, QString()), c.folder);
    } else {
        EXPECT_EQ(connection.Protocol, wpHttp);
        EXPECT_EQ(connection.HttpUrl, c.url);
        EXPECT_FALSE(config->KeyExists(DownloadKey + u"\\Protocol"_s)) << "nothing written";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FileUrlTest,
    testing::Values(
        FileUrlCase { "unix_folder", u"file:///srv/updates/"_s, true, u"\\srv\\updates"_s },
        FileUrlCase {
            "upper_case_drive", u"FILE://C:/Updates/Katalog"_s, true, u"C:\\Updates\\Katalog"_s },
        FileUrlCase {
            "backslashes", u"File:\\\\\\\\server\\share"_s, true, u"\\\\server\\share"_s },
        FileUrlCase { "scheme_only", u"file://"_s, false, QString() },
        FileUrlCase { "http", u"http://updates.example/file/"_s, false, QString() }),
    RowName);

TEST(ConnectionConfig, UserValuesHoldUntilTheDeliveredKeyChanges)
{
    const QString delivered = u"BROVAN\\Update\\Connection"_s;
    const QString userKey = u"USER\\Update\\Connection"_s;
    const TProjectFiles files;
    files.Open()->WriteString(delivered + u"\\Download\\Http\\URL"_s, u"http://delivered/a"_s);

    TConnectionConfig connection;
    connection.LoadFollowingDelivered(*files.Open(), delivered, umDownload, userKey);
    EXPECT_EQ(connection.HttpUrl, u"http://delivered/a"_s) << "no user values yet";
    EXPECT_EQ(connection.BaseKey(), userKey);

    connection.HttpUrl = u"http://mine/b"_s;
    connection.HttpPassword = u"geheim"_s;
    connection.SaveWithSnapshot(*files.Open(), delivered, umDownload, userKey);

    TConnectionConfig following;
    following.FtpPassive = false;
    following.LoadFollowingDelivered(*files.Open(), delivered, umDownload, userKey);
    EXPECT_EQ(following.HttpUrl, u"http://mine/b"_s) << "the delivered key did not change";
    EXPECT_EQ(following.HttpPassword, u"geheim"_s);
    EXPECT_FALSE(following.FtpPassive) << "passive mode keeps its value";

    files.Open()->WriteString(delivered + u"\\Download\\Http\\URL"_s, u"http://delivered/c"_s);
    following.LoadFollowingDelivered(*files.Open(), delivered, umDownload, userKey);
    EXPECT_EQ(following.HttpUrl, u"http://delivered/c"_s) << "an update changed the delivered key";
}

} // namespace
