#include "config/zub_locked_file.h"

#include "config/config_logging.h"
#include "config/zub_config_hooks.h"
#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_format.h"
#include "foundation/text/zub_string_utils.h"
#include "platform/zub_file_lock.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/zub_wait_prompt.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <mutex>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

std::mutex g_timingMutex;
TLockedFileTiming g_timing;

bool IsWriteMode(TLockedFileMode mode)
{
    return mode != lfmRead;
}

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QKException CannotOpen(const QString &fileName, int error)
{
    return QKException(
        u"Die Datei \"%1\" kann nicht geöffnet werden: %2"_s.arg(fileName, SystemReason(error)));
}

// The errors that another process or a moment of waiting may cure.
bool MayPass(int error)
{
    switch (error) {
    case ENOENT: // a missing file to read, or a folder that was there a moment ago
    case EAGAIN:
    case EBUSY:
    case ETXTBSY:
    case EMFILE:
    case ENFILE:
        return true;
    default:
        return false;
    }
}

// The file system cannot lock this file at all (some network shares): the
// file is used without the lock rather than never.
bool LockingUnsupported(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL;
}

QString LockedText(const QString &fileName, TLockedFileMode mode)
{
    const QString text = IsWriteMode(mode)
        ? u"!!Datei %s wird von anderer Anwendung gesperrt und kann nicht geschrieben werden"_s
        : u"!!Datei %s wird von anderer Anwendung gesperrt und kann nicht gelesen werden"_s;
    return WideFormat(TranslateW(text), { fileName });
}

QString NoticeMessage(const QString &fileName, TLockedFileMode mode)
{
    const QString text = IsWriteMode(mode)
        ? u"!!Die Datei %s kann nicht zum schreiben geöffnet weden!"_s
        : u"!!Die Datei %s kann nicht zum lesen geöffnet weden!"_s;
    return WideFormat(TranslateW(text), { AbbreviateMiddle(fileName, 50) }) + u"\r\n"_s
        + TranslateW(u"!!Es wird gewartet, bis die Sperre wieder aufgehoben wird."_s);
}

bool OnMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

} // namespace

TLockedFileTiming LockedFileTiming()
{
    std::lock_guard guard(g_timingMutex);
    return g_timing;
}

void SetLockedFileTiming(const TLockedFileTiming &timing)
{
    std::lock_guard guard(g_timingMutex);
    g_timing = timing;
}

std::unique_ptr<QFile> TryOpenLockedFile(const QString &fileName, TLockedFileMode mode)
{
    const QByteArray name = QFile::encodeName(fileName);
    const int flags = O_CLOEXEC | (IsWriteMode(mode) ? O_RDWR | O_CREAT : O_RDONLY);
    int fd;
    do {
        fd = ::open(name.constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        if (MayPass(error))
            return nullptr;
        throw CannotOpen(fileName, error);
    }

    struct stat info {
    };
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        throw CannotOpen(fileName, EISDIR);
    }

    if (const int error = TryLockDescriptor(fd, !IsWriteMode(mode))) {
        if (error == EWOULDBLOCK) {
            ::close(fd);
            return nullptr;
        }
        if (!LockingUnsupported(error)) {
            ::close(fd);
            throw CannotOpen(fileName, error);
        }
        qCDebug(lcConfig).noquote() << "no lock on" << fileName << ':' << SystemReason(error);
    }

    // Cut only once the file is ours: a reader holding it keeps its content.
    if (mode == lfmCreate) {
        int cut;
        do {
            cut = ::ftruncate(fd, 0);
        } while (cut != 0 && errno == EINTR);
        if (cut != 0) {
            const int error = errno;
            ::close(fd);
            throw CannotOpen(fileName, error);
        }
    }

    auto file = std::make_unique<QFile>(fileName);
    const QIODevice::OpenMode openMode
        = IsWriteMode(mode) ? QIODevice::ReadWrite : QIODevice::ReadOnly;
    if (!file->open(fd, openMode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw QKException(u"Die Datei \"%1\" kann nicht geöffnet werden: %2"_s.arg(
            fileName, file->errorString()));
    }
    return file;
}

std::unique_ptr<QFile> OpenLockedFile(
    const QString &fileName, TLockedFileMode mode, bool showDialog)
{
    if (!QFileInfo(QFileInfo(fileName).absolutePath()).isDir())
        throw QKException(fileName);

    const TLockedFileTiming timing = LockedFileTiming();
    IQKWaitPrompt *prompt = GetWaitPrompt();
    // Measured on the program's clock, so that tests can move time on.
    TClockTimeout waited;
    std::unique_ptr<IQKWaitNotice> notice;
    for (;;) {
        if (std::unique_ptr<QFile> file = TryOpenLockedFile(fileName, mode))
            return file; // an open notice closes with it

        if (notice == nullptr && waited.ElapsedMs() > timing.WaitBeforeAskMs) {
            if (showDialog && !IsNonInteractive() && OnMainThread())
                notice = prompt->ShowWaitNotice(
                    TranslateW(u"!!Die Datei ist von einem anderen Benutzer gesperrt"_s),
                    NoticeMessage(fileName, mode), timing.AnswerTimeoutMs);
            if (notice == nullptr) {
                qCDebug(lcConfig).noquote() << "gave up waiting for" << fileName;
                throw ELockedFileError(LockedText(fileName, mode));
            }
        }

        if (notice != nullptr) {
            switch (notice->Poll()) {
            case TWaitAnswer::Waiting:
                break;
            case TWaitAnswer::Continue:
                notice.reset();
                waited.Restart(0);
                break;
            case TWaitAnswer::Stop:
                notice.reset();
                qCDebug(lcConfig).noquote() << "the user stopped waiting for" << fileName;
                ConfigHooks().TerminateApplication();
                throw ELockedFileError(LockedText(fileName, mode));
            case TWaitAnswer::TimedOut:
                notice.reset();
                qCDebug(lcConfig).noquote() << "no answer while waiting for" << fileName;
                throw ELockedFileError(LockedText(fileName, mode));
            }
        }

        QThread::msleep(static_cast<unsigned long>(qMax(1, timing.RetryIntervalMs)));
        if (OnMainThread())
            prompt->KeepAlive();
    }
}
