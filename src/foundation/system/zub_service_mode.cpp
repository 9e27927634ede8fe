#include "foundation/system/zub_service_mode.h"

#include "foundation/core/foundation_logging.h"
#include "foundation/core/zub_exception.h"
#include "platform/zub_service_control.h"
#include "platform/zub_system_info.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QTextStream>

#include <atomic>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace
{

QMutex g_serviceModeMutex;
bool g_decided = false;
std::atomic<bool> g_serviceMode = false;
QString g_serviceName;
QString g_displayName;
std::unique_ptr<TQKService> g_service;
TServiceUnitOptions g_unitOptions;

// The parameter is the switch name behind "-", "/" or "\", any case.
bool IsExactSwitch(const QString &parameter, QStringView name)
{
    if (parameter.size() != name.size() + 1)
        return false;
    const QChar lead = parameter.front();
    return (lead == u'-' || lead == u'/' || lead == u'\\')
        && QStringView(parameter).mid(1).compare(name, Qt::CaseInsensitive) == 0;
}

// A parameter after the program file is the switch.
bool HasExactSwitch(const QStringList &arguments, QStringView name)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (IsExactSwitch(arguments.at(i), name))
            return true;
    }
    return false;
}

void Print(FILE *stream, const QString &text)
{
    QTextStream out(stream);
    out << text << Qt::endl;
}

} // namespace

QString MakeServiceName(const QString &name)
{
    QString result = name;
    return result.replace(u' ', u'_');
}

TServiceStart DecideServiceStart(const QStringList &arguments, const QString &serviceName,
    const QProcessEnvironment &environment)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (IsExactSwitch(arguments.at(i), u"install"))
            return TServiceStart::Install;
        if (IsExactSwitch(arguments.at(i), u"uninstall"))
            return TServiceStart::Uninstall;
    }
    if (HasExactSwitch(arguments, u"daemon"))
        return TServiceStart::Daemon;
    // Started by our unit: systemd marks every service start with an
    // invocation id, and the unit names the service it was written for.
    if (!environment.value(u"INVOCATION_ID"_s).isEmpty() && !serviceName.isEmpty()
        && environment.value(QString::fromLatin1(kServiceNameVariable)) == serviceName)
        return TServiceStart::Daemon;
    return TServiceStart::Desktop;
}

void SetServiceUnitOptions(const TServiceUnitOptions &options)
{
    QMutexLocker locker(&g_serviceModeMutex);
    g_unitOptions = options;
}

TServiceUnitOptions ServiceUnitOptions()
{
    QMutexLocker locker(&g_serviceModeMutex);
    return g_unitOptions;
}

bool InitServiceMode(
    const QString &serviceName, const QString &displayName, const QStringList &arguments)
{
    QMutexLocker locker(&g_serviceModeMutex);
    if (g_decided) {
        qCWarning(lcFoundation) << "the service mode is already decided";
        return g_serviceMode;
    }
    g_decided = true;
    g_displayName = displayName;
    g_serviceName = MakeServiceName(serviceName);
    const TServiceStart start
        = DecideServiceStart(arguments, g_serviceName, QProcessEnvironment::systemEnvironment());
    // Programs this process starts must not take themselves for the service.
    qunsetenv(kServiceNameVariable);
    if (start == TServiceStart::Desktop)
        return false;
    // No desk: windows are created offscreen, and nothing waits for a user.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_service = std::make_unique<TQKService>(g_serviceName, g_displayName, start, arguments);
    g_serviceMode = true;
    qCInfo(lcFoundation) << "running in service mode as" << g_serviceName;
    return true;
}

bool IsServiceMode()
{
    return g_serviceMode;
}

QString GetServiceName()
{
    QMutexLocker locker(&g_serviceModeMutex);
    return g_serviceName;
}

QString GetServiceDisplayName()
{
    QMutexLocker locker(&g_serviceModeMutex);
    return g_displayName;
}

TQKService *GetQKService()
{
    QMutexLocker locker(&g_serviceModeMutex);
    return g_service.get();
}

// ---------------------------------------------------------------------------

TQKService::TQKService(const QString &serviceName, const QString &displayName, TServiceStart start,
    const QStringList &arguments, QObject *parent)
    : QObject(parent)
    , m_serviceName(MakeServiceName(serviceName))
    , m_displayName(displayName)
    , m_start(start)
    , m_arguments(arguments)
{
}

TQKService::~TQKService() = default;

int TQKService::Run()
{
    if (m_start == TServiceStart::Install || m_start == TServiceStart::Uninstall) {
        const bool silent = HasExactSwitch(m_arguments, u"SILENT");
        try {
            if (m_start == TServiceStart::Install) {
                Install();
                if (!silent)
                    Print(stdout, u"Service installed successfully: %1"_s.arg(UnitFilePath()));
            } else {
                Uninstall();
                if (!silent)
                    Print(stdout, u"Service uninstalled successfully: %1"_s.arg(UnitFilePath()));
            }
            return 0;
        } catch (const std::exception &e) {
            Print(stderr, GetExceptionMessage(e));
            return 1;
        }
    }
    if (!QCoreApplication::instance()) {
        Print(stderr, u"The service cannot run without the application object"_s);
        return 1;
    }
    TStopSignalWatcher watcher;
    connect(&watcher, &TStopSignalWatcher::StopRequested, this, [this](int signalNumber) {
        qCInfo(lcFoundation) << "stop requested by signal" << signalNumber;
        Stop();
    });
    m_running = true;
    const int exitCode = QCoreApplication::exec();
    m_running = false;
    return exitCode;
}

void TQKService::Stop()
{
    if (!m_running)
        return;
    m_running = false;
    if (OnServiceStopped)
        OnServiceStopped(this);
    QCoreApplication::quit();
}

QString TQKService::UnitFilePath() const
{
    const TServiceUnitOptions options = ServiceUnitOptions();
    QString folder = options.unitFolder;
    if (folder.isEmpty())
        folder = options.systemService ? SystemUnitFolder() : DefaultUserUnitFolder();
    return folder + u'/' + SystemdUnitFileName(m_serviceName);
}

void TQKService::Install()
{
    const TServiceUnitOptions options = ServiceUnitOptions();
    TSystemdUnit unit;
    unit.unitFileName = SystemdUnitFileName(m_serviceName);
    unit.description
        = m_description.isEmpty() ? m_displayName : m_displayName + u": "_s + m_description;
    unit.execStart = { QCoreApplication::applicationFilePath(), u"-daemon"_s };
    unit.environment = { u"QT_QPA_PLATFORM=offscreen"_s,
        QString::fromLatin1(kServiceNameVariable) + u'=' + m_serviceName };
    unit.systemService = options.systemService;
    if (options.systemService) {
        // The daemon never runs with the machine's full rights.
        quint32 uid = 0;
        if (options.runAsUser.isEmpty() || !LookupAccountId(QString(), options.runAsUser, &uid))
            throw QKException(u"A system service needs an existing ordinary account to run as"_s);
        if (uid == 0)
            throw QKException(u"The service must not run as %1"_s.arg(options.runAsUser));
        unit.user = options.runAsUser;
    }
    QString error;
    const QString folder = QFileInfo(UnitFilePath()).path();
    if (!WriteSystemdUnit(folder, unit, &error))
        throw QKException(u"The service cannot be installed: %1"_s.arg(error));
}

void TQKService::Uninstall()
{
    QString error;
    const QFileInfo file(UnitFilePath());
    if (!RemoveSystemdUnit(file.path(), file.fileName(), &error))
        throw QKException(u"The service cannot be removed: %1"_s.arg(error));
}

void TQKService::SetDescription(const QString &text)
{
    m_description = text;
    if (!QCoreApplication::instance() || !QFileInfo::exists(UnitFilePath()))
        return;
    try {
        Install();
    } catch (const std::exception &e) {
        qCDebug(lcFoundation) << "description not written:" << GetExceptionMessage(e);
    }
}

#include "moc_zub_service_mode.cpp"
