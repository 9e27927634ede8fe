#pragma once

// Service mode: the same executable run by the system's service manager as a
// daemon, without a user at the desk (unattended database and update work).
// The mode is decided once, first thing at start-up, and never changes.
//
// Service mode holds when the command line carries "install" or "uninstall"
// (behind "-", "/" or "\", any case: write or remove the unit file), the
// switch "daemon", or when the process was started by the unit that "install"
// wrote (systemd's INVOCATION_ID together with the unit's own variable
// naming this service). The daemon runs as an ordinary user, offscreen and
// without dialogs.

#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The variable the unit file sets to the service name.
inline constexpr char kServiceNameVariable[] = "ZUB_SERVICE_NAME";

enum class TServiceStart {
    Desktop,
    Install,
    Uninstall,
    Daemon,
};

// The service name as registered: blanks become "_".
QString MakeServiceName(const QString &name);

// How the process starts, from the command line and the environment.
TServiceStart DecideServiceStart(const QStringList &arguments, const QString &serviceName,
    const QProcessEnvironment &environment);

// Where "install" writes the unit file and what kind of service it is. By
// default a service of the user's own service manager, in the user's unit
// folder; a system service needs an ordinary account to run as.
struct TServiceUnitOptions {
    QString unitFolder; // empty: the user's or the system's unit folder
    bool systemService = false;
    QString runAsUser; // required for a system service; never root
};

void SetServiceUnitOptions(const TServiceUnitOptions &options);
TServiceUnitOptions ServiceUnitOptions();

class TQKService;

// Decides the mode (see above), keeps the names and, in service mode, creates
// the service object and makes sure the Qt platform is offscreen. Call once,
// before the application object exists. Returns the mode.
bool InitServiceMode(
    const QString &serviceName, const QString &displayName, const QStringList &arguments);
// The decided mode (false before InitServiceMode).
bool IsServiceMode();
QString GetServiceName();
QString GetServiceDisplayName();
// The service object; nullptr outside service mode.
TQKService *GetQKService();

// The service as the service manager sees it.
class TQKService : public QObject
{
    Q_OBJECT
public:
    TQKService(const QString &serviceName, const QString &displayName, TServiceStart start,
        const QStringList &arguments, QObject *parent = nullptr);
    ~TQKService() override;

    // True between the start and the stop request.
    bool Running() const { return m_running; }

    // Called after a stop request has been accepted.
    std::function<void(TQKService *sender)> OnServiceStopped;

    // With "install"/"uninstall": writes or removes the unit file and returns
    // the exit code (a confirmation is printed unless "SILENT" is given).
    // Otherwise runs the application's event loop until the service manager
    // asks the service to stop. Needs the application object.
    int Run();

    // The description the unit file shows; rewrites an installed unit file.
    void SetDescription(const QString &text);

    // Writes or removes the unit file; throw QKException on failure.
    void Install();
    void Uninstall();
    QString UnitFilePath() const;

    // The stop request: clears Running, tells OnServiceStopped and ends the
    // event loop.
    void Stop();

private:
    QString m_serviceName;
    QString m_displayName;
    QString m_description;
    TServiceStart m_start;
    QStringList m_arguments;
    bool m_running = false;
};
