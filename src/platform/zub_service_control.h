#pragma once

// What the system's service manager needs of the program: a systemd unit file
// written for it and removed again, and the stop request arriving as a
// termination signal.

#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;

// The content of a unit file for the program as a service.
struct TSystemdUnit {
    QString unitFileName; // from SystemdUnitFileName()
    QString description; // shown by the service manager
    QStringList execStart; // program file and its arguments
    QStringList environment; // "NAME=value" each
    QString user; // the account of a system service; empty for a user service
    bool systemService = false; // system manager (after the network is up) or the user's manager
};

// The unit file name for a service name: characters that systemd does not
// allow in unit names become "\xNN"; ".service" is appended. Empty for an
// empty name.
QString SystemdUnitFileName(const QString &serviceName);

// The unit file text.
QString RenderSystemdUnit(const TSystemdUnit &unit);

// The folders where the user's and the system's service manager look for units.
QString DefaultUserUnitFolder();
QString SystemUnitFolder();

// Writes the unit file into the folder (created when missing), replacing it
// atomically. False with a message on failure.
bool WriteSystemdUnit(const QString &folder, const TSystemdUnit &unit, QString *error);
// Removes the unit file. False with a message when it is not there or cannot
// be removed.
bool RemoveSystemdUnit(const QString &folder, const QString &unitFileName, QString *error);

// Turns the termination signals (SIGTERM from the service manager, SIGINT)
// into a Qt signal on the thread that created the watcher. One watcher at a
// time; the previous signal handling is restored when it is destroyed.
class TStopSignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit TStopSignalWatcher(QObject *parent = nullptr);
    ~TStopSignalWatcher() override;

    bool IsActive() const { return m_active; }

Q_SIGNALS:
    void StopRequested(int signalNumber);

private:
    QSocketNotifier *m_notifier = nullptr;
    bool m_active = false;
};
