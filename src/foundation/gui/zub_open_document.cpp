/*
 * Opens documents and addresses through the desktop and stops before files that could run as
 * programs. OpenDocument() passes web and mail addresses straight on and treats everything else as
 * a local file. When IsExecutableDocument() says yes, the installed question decides.
 */
#include "foundation/gui/zub_open_document.h"

#include "foundation/core/foundation_logging.h"
#include "foundation/system/zub_environment.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace
{

QMutex g_questionMutex;
TOpenExecutableQuestion g_question;

bool AskOpenExecutable(const QString &path)
{
    // The question is copied under the lock and called outside it, so a box that stays open does
    // not hold the mutex, and a question that installs another one does not deadlock.
    TOpenExecutableQuestion question;
    {
        QMutexLocker lock(&g_questionMutex);
        question = g_question;
    }
    if (!question) {
        qCWarning(lcFoundation) << "Not opening a file that could run as a program:" << path;
        return false;
    }
    return question(path);
}

// The cursor belongs to the screen of a GUI application and is set on its
// thread only.
bool CanSetCursor()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return qobject_cast<const QGuiApplication *>(app) != nullptr
        && QThread::currentThread() == app->thread();
}

} // namespace

void SetOpenExecutableQuestion(TOpenExecutableQuestion question)
{
    QMutexLocker lock(&g_questionMutex);
    g_question = std::move(question);
}

bool IsExecutableDocument(const QString &path)
{
    const QFileInfo info(path);
    // Folders usually carry the execute permission, which there means access, so they must be
    // sorted out before the permission test below.
    if (info.isDir())
        return false;
    // A link is judged by its own name and by its target's.
    for (const QFileInfo &name : { info, QFileInfo(info.canonicalFilePath()) }) {
        // suffix() is what follows the last dot: "plan.pdf.desktop" gives "desktop". A broken link
        // has an empty canonical path and so an empty second suffix.
        const QString suffix = name.suffix();
        if (suffix.compare(u"desktop"_s, Qt::CaseInsensitive) == 0 || IsExecutableExt(suffix))
            return true;
    }
    return info.exists() && info.isExecutable();
}

bool OpenDocument(const QString &path)
{
    if (path.isEmpty())
        return false;
    // The guard needs a name: a discarded result would put the old cursor back at once.
    const auto waitCursor = SetScreenCursor(QCursor(Qt::WaitCursor));

    for (const QString &scheme : { u"http:"_s, u"https:"_s, u"mailto:"_s }) {
        if (path.startsWith(scheme, Qt::CaseInsensitive))
            return QDesktopServices::openUrl(QUrl(path));
    }
    const QString file
        = path.startsWith(u"file:"_s, Qt::CaseInsensitive) ? QUrl(path).toLocalFile() : path;
    if (!QFileInfo::exists(file))
        return false;
    if (IsExecutableDocument(file) && !AskOpenExecutable(file))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
}

TScreenCursorGuard::TScreenCursorGuard(const QCursor &cursor)
{
    if (!CanSetCursor())
        return;
    QGuiApplication::setOverrideCursor(cursor);
    m_set = true;
}

TScreenCursorGuard::~TScreenCursorGuard()
{
    // Override cursors form a stack, so a guard that pushed none must not pop one. The application
    // is tested again because it may have gone since the constructor ran.
    if (m_set && CanSetCursor())
        QGuiApplication::restoreOverrideCursor();
}

std::shared_ptr<TScreenCursorGuard> SetScreenCursor(const QCursor &cursor)
{
    return std::make_shared<TScreenCursorGuard>(cursor);
}
