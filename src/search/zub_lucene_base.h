#pragma once

// The full-text index of the documentation: a Lucene index in a folder,
// written and read through our wrapper jar "QKJava/zq_lucenedll.jar" in the
// program folder. Two engines share TQKLuceneBase: TQKLucene calls the jar's
// static methods through the VM in the process, TQKLuceneExtWorker writes
// through a Java child process fed with line commands.
//
// Documents carry "key", "content" and "modified" (decimal milliseconds since
// 1970 UTC, whole seconds).

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

// Result codes of the engines: 0 success; 3 nothing to read (the folder holds
// no index yet), which readers count as success; 1000 the jar is missing or
// not accepted; 1 the child engine's child ended or did not start. Other
// values are the jar's own (see java/src/zq/QKLuceneIndex.java).
inline constexpr int kLuceneOk = 0;
inline constexpr int kLuceneNoIndex = 3;
inline constexpr int kLuceneChildFailed = 1;
inline constexpr int kLuceneNotAvailable = 1000;

// 0 and 3.
bool IsResultOk(int code);

// --- the jar ------------------------------------------------------------------

// "QKJava/zq_lucenedll.jar", below the program folder.
QString FullTextJarRelativePath();
// Its full path (or the one a test set).
QString FullTextJarPath();
// Puts another jar path in place (empty: the program folder's again) and
// forgets what IsLuceneAvailable found.
void SetFullTextJarPath(const QString &path);
// The CRC-32 values of the jars this program accepts: the one built with it.
QList<quint32> AcceptedFullTextJarCrcs();
void SetAcceptedFullTextJarCrcs(const QList<quint32> &values);
// The jar exists and its CRC-32 is accepted; tested once and remembered.
bool IsLuceneAvailable();
// Registers the jar for the class path of the VM in the process; call at
// program start, before the VM is created.
void RegisterFullTextJar();

// The wrapper's classes: the index class with the static methods, and the
// main class of the child process.
inline constexpr char kLuceneIndexClass[] = "zq/QKLuceneIndex";
inline constexpr char kLuceneStreamMainClass[] = "zq.QKLuceneStream";

// --- times --------------------------------------------------------------------

// A local date-time as milliseconds since 1970 UTC, rounded to whole seconds.
qint64 DateTimeToJavaMillis(const QDateTime &time);
// Decimal milliseconds back to a local date-time; an empty or non-numeric
// text gives an invalid date-time.
QDateTime JavaMillisToDateTime(const QString &millis);

// --- the engines' base --------------------------------------------------------

class TQKLuceneBase : public QObject
{
    Q_OBJECT

public:
    explicit TQKLuceneBase(QObject *owner = nullptr);
    ~TQKLuceneBase() override;

    // Opens (counting nested calls) a write session; a result code.
    virtual int OpenForWrite(bool create) = 0;
    virtual bool AddFile(const QString &key, const QString &fileName) = 0;
    virtual bool AddText(const QString &key, const QString &text, const QDateTime &modified) = 0;
    // Ends one level of the write session; the last one closes the index.
    virtual int CloseWrite() = 0;
    virtual void GetLastError(QString &text) = 0;

    // Eight upper-case hexadecimal digits of a process-wide counter, unique
    // per engine object.
    const QString &InstanceId() const { return m_instanceId; }
    const QString &IndexPath() const { return m_indexPath; }
    void SetIndexPath(const QString &path) { m_indexPath = path; }
    const QString &Password() const { return m_password; }
    void SetPassword(const QString &password) { m_password = password; }
    int WriteSessionCount() const { return m_writeSessions; }
    int LastResult() const { return m_lastResult; }

    // The initialization arguments: version (2, 3 with a password), the
    // cipher name ("AES/CBC/PKCS5Padding" with a password, else empty).
    int InitVersion() const;
    QString InitCipher() const;

protected:
    int m_writeSessions = 0;
    int m_lastResult = 0;

private:
    QString m_instanceId;
    QString m_indexPath;
    QString m_password;
};
