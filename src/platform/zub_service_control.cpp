#include "platform/zub_service_control.h"

#include "platform/platform_logging.h"
#include "platform/zub_atomic_file.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace
{

// Specifiers ("%n") would be expanded by systemd in almost every setting.
QString EscapeSpecifiers(QString text)
{
    return text.replace(u'%', u"%%"_s);
}

// One word of a command line or environment assignment, double-quoted with
// C-style escapes, so that blanks, quotes and backslashes keep their meaning.
QString QuoteWord(const QString &word, bool inCommandLine)
{
    QString quoted = u"\""_s;
    for (const QChar c : word) {
        if (c == u'\\' || c == u'"')
            quoted += u'\\';
        if (c == u'\n') {
            quoted += u"\\n"_s;
            continue;
        }
        if (inCommandLine && c == u'$') {
            quoted += u"$$"_s; // no environment variable expansion
            continue;
        }
        quoted += c;
    }
    quoted += u'"';
    return EscapeSpecifiers(quoted);
}

QString SingleLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text.trimmed();
}

} // namespace

QString SystemdUnitFileName(const QString &serviceName)
{
    if (serviceName.isEmpty())
        return QString();
    QString name;
    const QByteArray utf8 = serviceName.toUtf8();
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8.at(i));
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
            || (byte >= '0' && byte <= '9') || byte == '_' || byte == '-' || byte == ':'
            || (byte == '.' && i > 0);
        if (plain)
            name += QLatin1Char(char(byte));
        else
            name += u"\\x"_s + QString::number(byte, 16).rightJustified(2, u'0');
    }
    return name + u".service"_s;
}

QString RenderSystemdUnit(const TSystemdUnit &unit)
{
    QStringList command;
    for (const QString &word : unit.execStart)
        command += QuoteWord(word, true);

    QString text;
    text += u"# Written by the program's \"install\" switch; \"uninstall\" removes it.\n"_s;
    text += u"[Unit]\n"_s;
    text += u"Description="_s + EscapeSpecifiers(SingleLine(unit.description)) + u'\n';
    if (unit.systemService) {
        text += u"Wants=network-online.target\n"_s;
        text += u"After=network-online.target\n"_s;
    }
    text += u"\n[Service]\n"_s;
    text += u"Type=exec\n"_s;
    text += u"ExecStart="_s + command.join(u' ') + u'\n';
    for (const QString &assignment : unit.environment)
        text += u"Environment="_s + QuoteWord(assignment, false) + u'\n';
    if (!unit.user.isEmpty())
        text += u"User="_s + EscapeSpecifiers(unit.user) + u'\n';
    text += u"\n[Install]\n"_s;
    text += unit.systemService ? u"WantedBy=multi-user.target\n"_s : u"WantedBy=default.target\n"_s;
    return text;
}

QString DefaultUserUnitFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + u"/systemd/user"_s;
}

QString SystemUnitFolder()
{
    return u"/etc/systemd/system"_s;
}

bool WriteSystemdUnit(const QString &folder, const TSystemdUnit &unit, QString *error)
{
    if (unit.unitFileName.isEmpty() || unit.unitFileName.contains(u'/')
        || unit.execStart.isEmpty()) {
        if (error)
            *error = u"No service name or program given for the unit file"_s;
        return false;
    }
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = u"Cannot create the folder %1"_s.arg(folder);
        return false;
    }
    const QString path = folder + u'/' + unit.unitFileName;
    const TSaveResult saved = SaveFileAtomically(path, RenderSystemdUnit(unit).toUtf8());
    if (!saved.Ok()) {
        if (error)
            *error = saved.errorText;
        return false;
    }
    qCDebug(lcPlatform) << "wrote unit file" << path;
    return true;
}

bool RemoveSystemdUnit(const QString &folder, const QString &unitFileName, QString *error)
{
    QFile file(folder + u'/' + unitFileName);
    if (unitFileName.isEmpty() || unitFileName.contains(u'/') || !file.exists()) {
        if (error)
            *error = u"The service is not installed (%1 not found)"_s.arg(file.fileName());
        return false;
    }
    if (!file.remove()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

namespace
{

int g_signalPipe[2] = { -1, -1 };
constexpr std::array<int, 2> kStopSignals = { SIGTERM, SIGINT };
struct sigaction g_previous[kStopSignals.size()];

void OnStopSignal(int signalNumber)
{
    const int savedErrno = errno;
    const char byte = char(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

TStopSignalWatcher::TStopSignalWatcher(QObject *parent)
    : QObject(parent)
{
    if (g_signalPipe[0] >= 0) {
        qCWarning(lcPlatform) << "a stop signal watcher is already active";
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) {
        qCWarning(lcPlatform) << "cannot create the stop signal pipe";
        g_signalPipe[0] = g_signalPipe[1] = -1;
        return;
    }
    ::fcntl(g_signalPipe[0], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        if (::read(g_signalPipe[1], &byte, 1) == 1)
            Q_EMIT StopRequested(int(byte));
    });
    for (size_t i = 0; i < kStopSignals.size(); ++i) {
        struct sigaction action {
        };
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(kStopSignals[i], &action, &g_previous[i]);
    }
    m_active = true;
}

TStopSignalWatcher::~TStopSignalWatcher()
{
    if (!m_active)
        return;
    for (size_t i = 0; i < kStopSignals.size(); ++i)
        ::sigaction(kStopSignals[i], &g_previous[i], nullptr);
    delete m_notifier;
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
}

#include "moc_zub_service_control.cpp"
