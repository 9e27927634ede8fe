#pragma once

// The settings of one transfer direction (download or upload): the protocol
// and the HTTP, FTP, proxy and file-system values that go with it, read from
// and written to the configuration below a base key and the direction's key.
// Updates use the base key USER\Update with the direction download, so their
// values live in the user configuration file. Passwords are stored
// enciphered by the configuration object.

#include <QString>

class TZubConfig;

enum TConnectionConfigType { umNoDef, umDownload, umUpload };

// The transfer protocols, stored as 0, 1 and 2.
enum TQKebCopyProtocol { wpHttp = 0, wpFtp = 1, wpFile = 2 };

// The base key under which updates keep their connection.
inline constexpr QStringView UpdateConnectionKey = u"USER\\Update";

class TConnectionConfig
{
public:
    TConnectionConfig() = default;
    virtual ~TConnectionConfig() = default;
    TConnectionConfig(const TConnectionConfig &) = default;
    TConnectionConfig &operator=(const TConnectionConfig &) = default;

    // Sets the direction, remembers the base key, turns a "file:" address
    // into the file protocol (below), then reads every value; missing keys
    // give the defaults (HTTP, certificates checked, FTP user "anonymous" on
    // port "21" in passive mode). A password of an unknown cipher version
    // raises.
    //
    // A base URL that holds "file:" and two slashes (any case, "/" or "\")
    // names a folder: the configuration is changed for good to protocol 2
    // with that folder ("\" separators) in File\Folder and an empty URL.
    virtual void Load(TZubConfig &config, const QString &baseKey, TConnectionConfigType direction);
    // Sets the direction, remembers the base key and writes every value, in
    // one batch of changes.
    virtual void Save(TZubConfig &config, const QString &baseKey, TConnectionConfigType direction);
    // Settings a catalogue delivers under a key of its own and the user may
    // override under a user key: while the delivered key is unchanged since
    // the user saved (its copy below USER\CDORG is equal), the user key is
    // read, else the delivered key. FtpPassive, FtpProxyUserId and
    // FtpProxyPassword keep their values; no "file:" rule.
    virtual void LoadFollowingDelivered(TZubConfig &config, const QString &deliveredKey,
        TConnectionConfigType direction, const QString &userKey);
    // Copies the delivered key below USER\CDORG, then saves under the user
    // key: the user's values hold until an update changes the delivered key.
    virtual void SaveWithSnapshot(TZubConfig &config, const QString &deliveredKey,
        TConnectionConfigType direction, const QString &userKey);

    // Sets the direction and its key ("\Download", "\Upload"; umNoDef keeps
    // the key).
    void SetDirection(TConnectionConfigType direction);
    TConnectionConfigType Direction() const { return m_direction; }
    const QString &DirectionKey() const { return m_directionKey; }
    const QString &BaseKey() const { return m_baseKey; }
    bool IsLoaded() const { return m_loaded; }

    QString GetHttpUserId() const { return HttpUserId; }
    QString GetHttpPassword() const { return HttpPassword; }
    bool GetWithCert() const { return HttpWithCert; }
    // The address of a source reached without encryption, an "http:"
    // address or an FTP server with the anonymous login; empty for any other.
    QString PlainSource() const;

    // The values; the web client and the settings dialog use them directly.
    // Ports are texts; the web client uses only those that are numbers.
    TQKebCopyProtocol Protocol = wpHttp;
    QString HttpUrl;
    QString HttpUserId;
    QString HttpPassword;
    bool HttpWithCert = true;
    bool HttpProxyAutoDetect = false;
    bool HttpWithProxy = false;
    QString HttpProxyHost;
    QString HttpProxyPort;
    QString HttpProxyUserId;
    QString HttpProxyPassword;
    // PEM certificates of the authorities that HTTPS and FTPS servers are
    // checked against instead of the system's (an own authority); empty:
    // the system's.
    QString CaFile;
    QString FtpServer;
    QString FtpUserId;
    QString FtpPassword;
    QString FtpPort;
    QString FtpFolder;
    bool FtpPassive = false;
    // A login with a password may be sent over FTP without TLS; off, such a
    // login needs a server that offers TLS.
    bool FtpAllowPlainLogin = false;
    bool FtpProxyAutoDetect = false;
    bool FtpWithProxy = false;
    QString FtpProxyHost;
    QString FtpProxyPort;
    QString FtpProxyUserId;
    QString FtpProxyPassword;
    // As stored ("\" separators).
    QString FileFolder;

private:
    // The key of the values: base key and direction key.
    QString ValuesKey(const QString &baseKey) const { return baseKey + m_directionKey; }
    void ApplyFileUrlRule(TZubConfig &config, const QString &key);
    // Every value but those LoadFollowingDelivered leaves alone.
    void ReadValues(TZubConfig &config, const QString &key);

    TConnectionConfigType m_direction = umNoDef;
    QString m_directionKey;
    QString m_baseKey;
    bool m_loaded = false;
};
