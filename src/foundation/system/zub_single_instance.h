#pragma once

// One running viewer per instance name. A second start whose command line
// carries a link ("LINK:", "KAPLINK:") or an instance name ("AppName:") hands
// its command line to the running viewer and ends; without them any number of
// viewers run side by side.
//
// The running viewer holds the instance lock named from the base name
// ("XLVVIEWER") and the instance name, and answers on the channel named from
// "BRINGTOFRONT" and the instance name (TSingleInstanceServer). A second start
// asks it to come to the front, waits for its answer and then sends the
// command-line block: the parameters from the program file on, each as UTF-8
// with a closing NUL byte, then two more zero bytes.

#include <QObject>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <memory>

class TInstanceLock;
class TLocalChannelServer;
class QTimer;

struct TSingleInstanceNames {
    QString mutexName; // base name + instance name
    QString messageName; // "BRINGTOFRONT" + instance name
    quint32 messageId = 0; // the number both instances compute for the message name
};

// How long a second start waits for the running viewer's answer.
inline constexpr int kHandOverTimeoutMs = 5000;

// The names for a base name and the "AppName:" value of the command line
// (parameter 0 is the program file and is not searched).
TSingleInstanceNames MakeSingleInstanceNames(const QString &baseName, const QStringList &arguments);

// The message number for a message name: the same in every process, and the
// same for names that differ only in case.
quint32 RegisterInstanceMessage(const QString &messageName);

// Builds and keeps the process's names (call once, before the other calls).
void PrepareSingleInstance(const QString &baseName);
void PrepareSingleInstance(const QString &baseName, const QStringList &arguments);
// The names kept by PrepareSingleInstance.
TSingleInstanceNames SingleInstanceNames();

// True when the command line was handed to a running viewer (with force: when
// a running viewer was told to come to the front); the caller then ends.
// Every failure (no running viewer, no answer in time, another user's
// channel) gives false and the caller starts normally.
bool ForwardToRunningInstance(
    const QString &messageName, const QStringList &switchNames, bool force);
// The same with the names, the command line and the wait given.
bool ForwardToRunningInstance(const TSingleInstanceNames &names, const QStringList &switchNames,
    bool force, const QStringList &arguments, int timeoutMs = kHandOverTimeoutMs);

// The answering side, owned by the main window: takes the instance lock,
// answers a second start's request to come to the front and receives its
// command line. While another viewer holds the lock it keeps trying, so that a
// viewer that started beside the first answers once the first has ended.
class TSingleInstanceServer : public QObject
{
    Q_OBJECT
public:
    explicit TSingleInstanceServer(QObject *parent = nullptr);
    ~TSingleInstanceServer() override;

    // Connect the signals before starting.
    void Start();
    void Start(const TSingleInstanceNames &names);
    void Stop();

    bool HoldsLock() const;
    bool IsAnswering() const;

    // Commands are taken from this user only (the effective user id unless
    // set otherwise).
    void SetAllowedUserId(uid_t uid);
    // How often a viewer without the lock tries to take it over.
    void SetTakeOverInterval(int ms);

Q_SIGNALS:
    // A second start asked this viewer to come to the front.
    void BringToFrontRequested();
    // The command line of a second start, from its program file on.
    void CommandLineReceived(const QStringList &parameters);

private:
    void TryTakeOver();
    void BeginAnswering();

    TSingleInstanceNames m_names;
    std::unique_ptr<TInstanceLock> m_lock;
    TLocalChannelServer *m_channel;
    QTimer *m_takeOverTimer;
};
