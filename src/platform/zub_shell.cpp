#include "platform/zub_shell.h"

#include "platform/platform_logging.h"
#include "platform/zub_system_info.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

QMutex g_cacheMutex;
TUrlCacheDeleter g_cacheDeleter;

bool HasScheme(const QString &file)
{
    if (file.startsWith(u'/'))
        return false;
    const QUrl url(file, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1;
}

bool OpenWithDesktop(const QUrl &url)
{
    // The desktop's handlers need the GUI application object.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    return QDesktopServices::openUrl(url);
}

int StartProgram(
    const QString &program, const QStringList &arguments, const QString &directory, bool elevated)
{
    QString executable = program;
    QStringList args = arguments;
    if (elevated && ::geteuid() != 0) {
        const QString pkexec = QStandardPaths::findExecutable(u"pkexec"_s);
        if (pkexec.isEmpty())
            return SE_ERR_ACCESSDENIED;
        args.prepend(program);
        executable = pkexec;
    }
    qint64 pid = 0;
    if (!QProcess::startDetached(executable, args, directory, &pid)) {
        qCDebug(lcPlatform) << "shell open: cannot start" << executable;
        return SE_ERR_ACCESSDENIED;
    }
    return SHELL_OPEN_SUCCESS;
}

} // namespace

int ProbeExecutable(const QString &program, QString *resolved)
{
    QString path = program;
    if (!program.contains(u'/')) {
        path = QStandardPaths::findExecutable(program);
        if (path.isEmpty())
            return ENOENT;
    }
    const QFileInfo info(path);
    if (!info.exists())
        return ENOENT;
    if (!info.isFile()
        || ::access(QFile::encodeName(info.absoluteFilePath()).constData(), X_OK) != 0)
        return EACCES;
    if (resolved)
        *resolved = info.absoluteFilePath();
    return 0;
}

int ShellOpen(const QString &file, const QString &verb, const QStringList &arguments,
    const QString &directory)
{
    if (file.isEmpty())
        return SE_ERR_FNF;
    const QString action = verb.toLower();
    const bool defaultAction = action.isEmpty() || action == u"open"_s;
    const bool elevated = action == u"runas"_s;

    if (HasScheme(file)) {
        if (!defaultAction)
            return SE_ERR_NOASSOC;
        return OpenWithDesktop(QUrl(file)) ? SHELL_OPEN_SUCCESS : SE_ERR_NOASSOC;
    }

    QString path = file;
    if (QFileInfo(path).isRelative()) {
        const QString base = directory.isEmpty() ? QDir::currentPath() : directory;
        const QString inBase = QDir(base).absoluteFilePath(path);
        if (QFileInfo::exists(inBase))
            path = inBase;
        else if (!path.contains(u'/'))
            path = QStandardPaths::findExecutable(path);
        else
            path.clear();
    }
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return SE_ERR_FNF;

    if (info.isDir()) {
        if (!defaultAction && action != u"explore"_s)
            return SE_ERR_NOASSOC;
        return OpenWithDesktop(QUrl::fromLocalFile(info.absoluteFilePath())) ? SHELL_OPEN_SUCCESS
                                                                             : SE_ERR_NOASSOC;
    }
    if (ProbeExecutable(info.absoluteFilePath()) == 0 && (defaultAction || elevated)) {
        const QString workDir = directory.isEmpty() ? QDir::currentPath() : directory;
        return StartProgram(info.absoluteFilePath(), arguments, workDir, elevated);
    }
    if (!defaultAction)
        return SE_ERR_NOASSOC;
    return OpenWithDesktop(QUrl::fromLocalFile(info.absoluteFilePath())) ? SHELL_OPEN_SUCCESS
                                                                         : SE_ERR_NOASSOC;
}

void SetUrlCacheDeleter(TUrlCacheDeleter deleter)
{
    QMutexLocker locker(&g_cacheMutex);
    g_cacheDeleter = std::move(deleter);
}

bool DeleteUrlCacheEntry(const QString &url)
{
    TUrlCacheDeleter deleter;
    {
        QMutexLocker locker(&g_cacheMutex);
        deleter = g_cacheDeleter;
    }
    if (deleter && deleter(url))
        return true;
    SetLastSystemError(ENOENT);
    return false;
}
