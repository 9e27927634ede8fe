#include "database/h2lock/zub_h2_lock_object.h"

#include "database/h2lock/h2lock_logging.h"

#include "config/zub_locked_file.h"
#include "foundation/core/zub_clock.h"
#include "foundation/io/zub_folders.h"
#include "foundation/io/zub_paths.h"
#include "foundation/io/zub_wide_files.h"
#include "foundation/system/zub_general.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <mutex>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace
{

// The program's clock (which a test may move on) with real sleeps.
class TSystemClock : public IH2LockClock
{
public:
    qint64 NowMs() override { return ClockMs(); }
    void Sleep(int ms) override { QThread::msleep(static_cast<unsigned long>(qMax(0, ms))); }
};

std::mutex g_idMutex;
QString g_processId;

const QString kSection = u"Database"_s;
const QString kActTemp = u"ActTemp"_s;
const QString kTempList = u"TempList"_s;

QString Join(const QString &folder, const QString &name)
{
    return folder + u'/' + name;
}

bool SamePath(const QString &a, const QString &b)
{
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

// One non-blocking attempt at the advisory lock of a file: the held file,
// or null while another holder's lock conflicts (or, for lfmRead, while the
// file is missing).
std::unique_ptr<QFile> TryLock(const QString &path, TLockedFileMode mode)
{
    return TryOpenLockedFile(path, mode);
}

// Whether some holder keeps the file locked: an existing file whose shared
// lock cannot be taken. A file whose lock is free was left by a process
// that has ended.
bool IsHeldByAnyone(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    try {
        if (TryLock(path, lfmRead) != nullptr)
            return false;
    } catch (const QKException &e) {
        qCDebug(lcDatabaseH2Lock).noquote() << "cannot probe" << path << e.WideMessage();
        return false;
    }
    return QFileInfo::exists(path);
}

// Whether the open file is still the one the path names.
bool IsSameFile(QFile &file, const QString &path)
{
    struct stat opened {
    };
    struct stat named {
    };
    return ::fstat(file.handle(), &opened) == 0
        && ::stat(QFile::encodeName(path).constData(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

} // namespace

IH2LockClock *SystemH2LockClock()
{
    static TSystemClock clock;
    return &clock;
}

QString MakeH2ProcessId(const QString &guid, const QString &userName)
{
    QString user = userName;
    user.replace(u'.', u'_');
    return MakeValidFileName(guid + u" ("_s + user + u')');
}

QString H2ProcessId()
{
    std::lock_guard guard(g_idMutex);
    if (g_processId.isEmpty())
        g_processId = MakeH2ProcessId(CreateGuidId(), GetCurrentUserName(false));
    return g_processId;
}

void SetH2ProcessId(const QString &id)
{
    std::lock_guard guard(g_idMutex);
    g_processId = id;
}

TH2LockObject::TH2LockObject()
    : m_clock(SystemH2LockClock())
{
}

TH2LockObject::~TH2LockObject()
{
    m_notice.reset();
    m_waitHandle.reset();
    m_lockHandle.reset();
    CloseMarker();
}

void TH2LockObject::SetDatabase(const QString &folder, const QString &name)
{
    m_dir = QDir::cleanPath(folder);
    m_dbName = name;
    m_tempDir.clear();
    m_waitForWritePath = Join(m_dir, m_dbName + u".waitforwrite.h2lck"_s);
}

QString TH2LockObject::LockFilePath(const QString &folder) const
{
    return Join(folder, m_dbName + u".h2lck"_s);
}

QString TH2LockObject::MarkerPath(const QString &folder, bool write) const
{
    return Join(
        folder, m_dbName + u'.' + H2ProcessId() + (write ? u".write.h2lck"_s : u".read.h2lck"_s));
}

QString TH2LockObject::TempInfoPath() const
{
    return Join(m_dir, m_dbName + u".tempdbs"_s);
}

bool TH2LockObject::HoldsLock() const
{
    return m_lockHandle != nullptr;
}

bool TH2LockObject::HoldsWaitFile() const
{
    return m_waitHandle != nullptr;
}

void TH2LockObject::Notify(TEvent event)
{
    if (m_observer)
        m_observer(event);
}

bool TH2LockObject::DatabaseExistsIn(const QString &folder) const
{
    if (!QFileInfo(folder).isDir())
        return false;
    // H2 2.x keeps a database in N.mv.db; older versions in N.h2.db or N.data.db.
    for (const QString &suffix : { u".mv.db"_s, u".h2.db"_s, u".data.db"_s })
        if (QFileInfo::exists(Join(folder, m_dbName + suffix)))
            return true;
    return false;
}

// Basic file operations ----------------------------------------------------

bool TH2LockObject::TryOpenShared(const QString &folder, THandle &handle, bool onlyIfPresent)
{
    handle.reset();
    const QString path = LockFilePath(folder);
    if (onlyIfPresent && !QFileInfo::exists(path))
        return true;
    for (int attempt = 1; attempt <= 6; ++attempt) {
        if (QFileInfo::exists(path))
            break;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            break;
        if (attempt == 6)
            throw QKException(u"H2 serialized: Cannot Create Lockfile: "_s + path);
        m_clock->Sleep(m_timing.CreateRetryMs);
    }
    handle = TryLock(path, lfmRead);
    return handle != nullptr;
}

bool TH2LockObject::TryOpenExclusive(const QString &folder, THandle &handle, bool raise)
{
    handle.reset();
    try {
        handle = TryLock(LockFilePath(folder), lfmReadWrite);
    } catch (const QKException &e) {
        if (raise)
            throw;
        qCDebug(lcDatabaseH2Lock).noquote() << "no exclusive lock in" << folder << e.WideMessage();
    }
    return handle != nullptr;
}

bool TH2LockObject::TryReadLock(bool readOnly)
{
    if (!readOnly)
        CreateOwnMarker(false);
    if (TryOpenShared(CurrentDir(), m_lockHandle, readOnly))
        return true;
    CloseMarker();
    return false;
}

bool TH2LockObject::TryWriteLock()
{
    CreateOwnMarker(true);
    if (TryOpenExclusive(CurrentDir(), m_lockHandle, true)) {
        m_exclusiveHeld = true;
        return true;
    }
    CloseMarker();
    return false;
}

bool TH2LockObject::CreateWaitForWriteFile()
{
    m_waitHandle = TryLock(m_waitForWritePath, lfmReadWrite);
    return m_waitHandle != nullptr;
}

bool TH2LockObject::IsWriterWaiting()
{
    if (m_waitHandle != nullptr)
        return true;
    return IsHeldByAnyone(m_waitForWritePath);
}

void TH2LockObject::CreateOwnMarker(bool write)
{
    CloseMarker();
    const QString path = MarkerPath(CurrentDir(), write);
    try {
        // Another process that removes stale markers may have deleted the
        // file between its creation here and the lock: then once more.
        for (int attempt = 0; attempt < 2 && m_markerHandle == nullptr; ++attempt) {
            m_markerHandle = TryLock(path, lfmReadWrite);
            if (m_markerHandle != nullptr && !IsSameFile(*m_markerHandle, path))
                m_markerHandle.reset();
        }
    } catch (const QKException &e) {
        qCDebug(lcDatabaseH2Lock).noquote() << "no marker" << path << e.WideMessage();
    }
    if (m_markerHandle != nullptr)
        m_markerPath = path;
}

void TH2LockObject::CloseMarker()
{
    if (m_markerHandle == nullptr)
        return;
    // The name holds this process's id: nobody else opens it.
    QFile::remove(m_markerPath);
    m_markerHandle.reset();
    m_markerPath.clear();
}

// Locking --------------------------------------------------------------------

void TH2LockObject::LockForRead(bool readOnly)
{
    // A hold of this object would block its own new lock.
    m_waitHandle.reset();
    m_lockHandle.reset();
    CloseMarker();
    m_exclusiveHeld = false;

    m_waitStart = m_clock->NowMs();
    m_waitReported = false;
    try {
        for (;;) {
            RefreshCurrentCopy(true);
            if (!IsWriterWaiting() && TryReadLock(readOnly))
                break;
            WaitStep();
        }
    } catch (...) {
        EndWait();
        m_lockHandle.reset();
        CloseMarker();
        throw;
    }
    EndWait();
}

void TH2LockObject::LockForWrite(bool readOnly)
{
    if (readOnly)
        throw QKException(TranslateW(u"!!Die Datenbank ist schreibgeschützt. Daten können nicht "
                                     u"gespeichert werden. Verzeichnis:"_s)
            + u' ' + m_dir);

    m_lockHandle.reset();
    CloseMarker();
    m_exclusiveHeld = false;

    m_waitStart = m_clock->NowMs();
    m_waitReported = false;
    try {
        if (m_waitHandle == nullptr) {
            while (IsWriterWaiting() || !CreateWaitForWriteFile())
                WaitStep();
        }
        // From now on no new reader starts, and the other processes give
        // their read locks up.
        Notify(TEvent::WaitFileHeld);

        m_waitStart = m_clock->NowMs();
        for (;;) {
            RefreshCurrentCopy(true);
            if (TryWriteLock())
                break;
            if (m_allowTempCopy && m_clock->NowMs() - m_waitStart > m_timing.TempCopyAfterMs)
                MakeTempCopy();
            WaitStep();
        }
    } catch (...) {
        EndWait();
        m_lockHandle.reset();
        CloseMarker();
        m_waitHandle.reset();
        m_exclusiveHeld = false;
        throw;
    }
    EndWait();
}

void TH2LockObject::WaitStep()
{
    if (!m_waitReported) {
        m_waitReported = true;
        qCInfo(lcDatabaseH2Lock).noquote()
            << "waiting for the database" << m_dbName << "in" << CurrentDir()
            << "that another process holds";
        Notify(TEvent::Waiting);
    }
    const qint64 waited = m_clock->NowMs() - m_waitStart;
    if (m_notice != nullptr) {
        switch (m_notice->Poll()) {
        case TWaitAnswer::Waiting:
            break;
        case TWaitAnswer::Continue:
            // The notice comes back after another full wait.
            m_notice.reset();
            m_waitStart = m_clock->NowMs();
            break;
        case TWaitAnswer::Stop:
        case TWaitAnswer::TimedOut:
            m_notice.reset();
            qCDebug(lcDatabaseH2Lock).noquote() << "the wait for" << CurrentDir() << "was stopped";
            throw EH2LockWaitAborted(
                TranslateW(u"!!Die Datenbank wird von einem anderen Benutzer exklusiv gesperrt!"_s)
                + u' ' + CurrentDir());
        }
    } else if (waited > m_timing.AskAfterMs) {
        if (!IsNonInteractive())
            m_notice = GetWaitPrompt()->ShowWaitNotice(TranslateW(u"!!Datenbank ist belegt"_s),
                BuildLockMessage(), m_timing.AnswerTimeoutMs);
        // Without a notice nobody can answer: the wait ends when the answer
        // time has passed too.
        if (m_notice == nullptr
            && waited > qint64(m_timing.AskAfterMs) + m_timing.AnswerTimeoutMs) {
            qCDebug(lcDatabaseH2Lock).noquote() << "gave up waiting for" << CurrentDir();
            throw EH2LockWaitAborted(
                TranslateW(u"!!Die Datenbank wird von einem anderen Benutzer exklusiv gesperrt!"_s)
                + u' ' + CurrentDir());
        }
    }
    m_clock->Sleep(m_timing.PollMs);
    if (m_notice != nullptr)
        GetWaitPrompt()->KeepAlive();
}

void TH2LockObject::EndWait()
{
    m_notice.reset();
}

void TH2LockObject::Unlock(bool shortWait)
{
    QString failure;
    if (m_lockHandle != nullptr) {
        if (shortWait) {
            m_clock->Sleep(m_timing.PollMs);
        } else if (m_exclusiveHeld) {
            // The H2 engine has closed the database once its lock file is gone.
            const QString engineLock = Join(CurrentDir(), m_dbName + u".lock.db"_s);
            int tests = 1;
            while (QFileInfo::exists(engineLock)) {
                if (tests >= m_timing.EngineCloseTests) {
                    failure = u"H2 serialized: Lockfile exists after close:"_s + engineLock;
                    break;
                }
                m_clock->Sleep(m_timing.RetryMs);
                ++tests;
            }
        }
    }
    m_waitHandle.reset();
    m_lockHandle.reset();
    CloseMarker();
    m_exclusiveHeld = false;
    if (!failure.isEmpty())
        throw QKException(failure);
}

// The waiting message -------------------------------------------------------

QStringList TH2LockObject::ListLockUsers(bool write)
{
    QStringList users;
    const QString own = H2ProcessId().toUpper();
    const QDir folder(CurrentDir());
    const QStringList names = folder.entryList(
        { m_dbName + (write ? u".*.write.h2lck"_s : u".*.read.h2lck"_s) }, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const QStringList parts = name.split(u'.');
        if (parts.size() <= 2)
            continue;
        const QString id = parts.at(parts.size() - 3);
        if (id.toUpper() == own)
            continue;
        const qsizetype open = id.indexOf(u" ("_s);
        if (open < 0)
            continue;
        // A marker whose lock is free was left by a process that has ended.
        if (!IsHeldByAnyone(folder.filePath(name)))
            continue;
        users.append(id.mid(open + 2, id.size() - open - 3));
    }
    return users;
}

int TH2LockObject::RemoveStaleMarkers()
{
    const QString own = H2ProcessId().toUpper();
    const QDir folder(m_dir);
    const QStringList names = folder.entryList(
        { m_dbName + u".*.read.h2lck"_s, m_dbName + u".*.write.h2lck"_s }, QDir::Files);
    int removed = 0;
    for (const QString &name : names) {
        const QStringList parts = name.split(u'.');
        if (parts.size() > 2 && parts.at(parts.size() - 3).toUpper() == own)
            continue;
        const QString path = folder.filePath(name);
        std::unique_ptr<QFile> held;
        try {
            held = TryLock(path, lfmReadWrite);
        } catch (const QKException &e) {
            qCDebug(lcDatabaseH2Lock).noquote() << "cannot examine" << path << e.WideMessage();
            continue;
        }
        // A marker whose process still runs is held; while this process holds
        // a free one, its name is safe to delete.
        if (held != nullptr && IsSameFile(*held, path) && QFile::remove(path))
            ++removed;
    }
    if (removed > 0)
        qCDebug(lcDatabaseH2Lock).noquote()
            << "removed" << removed << "markers of ended processes in" << m_dir;
    return removed;
}

QString TH2LockObject::BuildLockMessage()
{
    QString message
        = TranslateW(u"!!Die Datenbank wird von einem anderen Benutzer exklusiv gesperrt!"_s)
        + u"\r\n"_s + TranslateW(u"!!Es wird gewartet, bis die Sperre wieder aufgehoben wird."_s);
    QStringList entries;
    const QString writing = TranslateW(u"!!schreibend"_s);
    const QString reading = TranslateW(u"!!lesend"_s);
    for (const QString &user : ListLockUsers(true))
        entries.append(user + u" ("_s + writing + u')');
    for (const QString &user : ListLockUsers(false))
        entries.append(user + u" ("_s + reading + u')');
    if (!entries.isEmpty()) {
        message += u"\r\n\r\n"_s
            + TranslateW(u"!!Von folgenden Benutzern wird die Datenbank gesperrt:"_s);
        for (const QString &entry : entries)
            message += u"\r\n"_s + entry;
    }
    return message;
}

// Temporary copies -----------------------------------------------------------

void TH2LockObject::ReadTempInfo(QString &act, QStringList *list)
{
    act.clear();
    if (list != nullptr)
        list->clear();
    const QString path = TempInfoPath();
    if (!QFileInfo::exists(path))
        return;
    for (int attempt = 1;; ++attempt) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QStringList lines
                = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
            bool inSection = false;
            for (QString line : lines) {
                line = line.trimmed();
                if (line.startsWith(u'[') && line.endsWith(u']')) {
                    inSection
                        = line.mid(1, line.size() - 2).compare(kSection, Qt::CaseInsensitive) == 0;
                    continue;
                }
                const qsizetype equals = line.indexOf(u'=');
                if (!inSection || equals < 0)
                    continue;
                const QString key = line.left(equals).trimmed();
                const QString value = line.mid(equals + 1);
                if (key.compare(kActTemp, Qt::CaseInsensitive) == 0)
                    act = value;
                else if (list != nullptr && key.compare(kTempList, Qt::CaseInsensitive) == 0)
                    *list = value.split(u'|', Qt::SkipEmptyParts);
            }
            return;
        }
        if (!QFileInfo::exists(path))
            return;
        if (attempt == 6)
            throw QKException(u"H2 serialized: Cannot read file: "_s + path);
        m_clock->Sleep(m_timing.RetryMs);
    }
}

void TH2LockObject::WriteTempInfo(const QString &act, const QStringList &list)
{
    const QString path = TempInfoPath();
    for (int attempt = 1;; ++attempt) {
        try {
            if (!act.isEmpty() || !list.isEmpty()) {
                // Written whole and renamed into place: a reader never sees half of it.
                QSaveFile file(path);
                const QString text = u'[' + kSection + u"]\r\n"_s + kActTemp + u'=' + act
                    + u"\r\n"_s + kTempList + u'=' + list.join(u'|') + u"\r\n"_s;
                if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0
                    || !file.commit())
                    throw QKException(u"H2 serialized: Cannot write file: "_s + path + u": "_s
                        + file.errorString());
            } else {
                QFile::remove(path);
                if (QFileInfo::exists(path))
                    throw QKException(u"H2 serialized: Cannot delete file: "_s + path);
            }
            return;
        } catch (const QKException &) {
            if (attempt == 6)
                throw;
            m_clock->Sleep(m_timing.RetryMs);
        }
    }
}

bool TH2LockObject::RefreshCurrentCopy(bool update)
{
    const QString current = CurrentDir();
    QString act;
    ReadTempInfo(act, nullptr);
    QString path = act.isEmpty() ? m_dir : Join(m_dir, act);
    if (!act.isEmpty() && !DatabaseExistsIn(path)) {
        // The copy may be on its way; when it stays missing, the database
        // folder becomes current again.
        m_clock->Sleep(m_timing.MissingCopyGraceMs);
        if (!DatabaseExistsIn(path)) {
            try {
                RegisterTempCopy(m_dir);
            } catch (const QKException &e) {
                qCDebug(lcDatabaseH2Lock).noquote() << "cannot reset the copy:" << e.WideMessage();
            }
            path = m_dir;
        }
    }
    if (SamePath(path, current))
        return false;
    if (update)
        m_tempDir = SamePath(path, m_dir) ? QString() : QDir::cleanPath(path);
    return true;
}

void TH2LockObject::RegisterTempCopy(const QString &copyFolder)
{
    const QString folder = QDir::cleanPath(copyFolder);
    const QString rel = SamePath(folder, m_dir) ? QString() : folder.mid(m_dir.size() + 1);
    QString act;
    QStringList list;
    ReadTempInfo(act, &list);
    if (!rel.isEmpty() && !list.contains(rel, Qt::CaseInsensitive))
        list.append(rel);
    WriteTempInfo(rel, list);
}

void TH2LockObject::MakeTempCopy()
{
    THandle source;
    THandle main;
    if (!TryOpenShared(CurrentDir(), source, false))
        return;
    QString target;
    if (!m_tempDir.isEmpty() && TryOpenExclusive(m_dir, main, false)) {
        // The database folder is free again: the copy goes back there.
        target = m_dir;
    } else {
        for (int n = 1;; ++n) {
            target = Join(m_dir, m_dbName + u'.' + QString::number(n) + u".tmp"_s);
            if (!QFileInfo::exists(target))
                break;
        }
    }
    qCDebug(lcDatabaseH2Lock).noquote() << "copying" << CurrentDir() << "to" << target;
    CopyDatabaseTo(CurrentDir(), target);
    Notify(TEvent::TempCopyMade);
}

void TH2LockObject::CopyDatabaseTo(const QString &source, const QString &target)
{
    for (int attempt = 1;; ++attempt) {
        try {
            CopyDatabaseFiles(source, target);
            RegisterTempCopy(target);
            break;
        } catch (const std::exception &e) {
            if (attempt == 6)
                throw QKException(
                    u"H2 serialized: Cannot copy temp-database, cause:"_s + GetExceptionMessage(e));
            m_clock->Sleep(m_timing.RetryMs);
        }
    }
    m_tempDir = SamePath(target, m_dir) ? QString() : QDir::cleanPath(target);
}

void TH2LockObject::CopyDatabaseFiles(const QString &source, const QString &target)
{
    const bool existed = QFileInfo(target).isDir();
    try {
        if (existed) {
            DeleteDatabaseFiles(target);
            const QString engineLock = Join(target, m_dbName + u".lock.db"_s);
            QFile::remove(engineLock);
            if (QFileInfo::exists(engineLock))
                throw QKException(u"H2 serialized: Cannot delete LockFile: "_s + engineLock);
        }
        const QStringList names
            = QDir(source).entryList({ m_dbName + u".*.*"_s }, QDir::Files | QDir::Hidden);
        if (!QDir().mkpath(target))
            throw QKException(u"H2 serialized: Cannot create folder: "_s + target);
        for (const QString &name : names) {
            const QString suffix = name.mid(name.lastIndexOf(u'.')).toLower();
            if (suffix == u".h2lck"_s || suffix == u".tempdbs"_s)
                continue;
            CopyFileWithProgress(Join(source, name), Join(target, name), nullptr);
        }
        const QString lobs = Join(source, m_dbName + u".lobs.db"_s);
        if (QFileInfo(lobs).isDir()) {
            const QString lobsTarget = Join(target, m_dbName + u".lobs.db"_s);
            QDirIterator it(lobs, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                CopyFileWithProgress(
                    file, Join(lobsTarget, QDir(lobs).relativeFilePath(file)), nullptr);
            }
            QDir().mkpath(lobsTarget);
        }
    } catch (...) {
        if (!existed)
            QDir(target).removeRecursively();
        throw;
    }
}

void TH2LockObject::DeleteDatabaseFiles(const QString &folder)
{
    DeleteFiles(folder, m_dbName + u".h2.*"_s, false, false);
    QFile::remove(Join(folder, m_dbName + u".mv.db"_s));
    const QString lobs = Join(folder, m_dbName + u".lobs.db"_s);
    if (QFileInfo(lobs).isDir())
        DeleteFiles(lobs, u"*.lob.db"_s, true, true);
}

void TH2LockObject::DeleteTempCopy(const QString &name)
{
    QString act;
    QStringList list;
    ReadTempInfo(act, &list);
    if (!list.contains(name, Qt::CaseInsensitive) || name.compare(act, Qt::CaseInsensitive) == 0)
        return;
    const QString folder = Join(m_dir, name);
    if (!DatabaseExistsIn(folder)) {
        list.removeAll(name);
        WriteTempInfo(act, list);
        return;
    }
    THandle held;
    if (!TryOpenExclusive(folder, held, false))
        return; // some process still holds the copy
    list.removeAll(name);
    WriteTempInfo(act, list);
    DeleteDirectory(folder, true, false);
    held.reset();
    if (QFileInfo::exists(folder)) {
        ReadTempInfo(act, &list);
        if (!list.contains(name, Qt::CaseInsensitive))
            list.append(name);
        WriteTempInfo(act, list);
    }
}

void TH2LockObject::DeleteOldTempCopies()
{
    QString act;
    QStringList list;
    ReadTempInfo(act, &list);
    for (const QString &name : std::as_const(list))
        DeleteTempCopy(name);
}

void TH2LockObject::CopyBackToMain()
{
    if (m_tempDir.isEmpty() || IsWriterWaiting())
        return;
    THandle main;
    THandle copy;
    if (!TryOpenExclusive(m_dir, main, false) || !CreateWaitForWriteFile())
        return;
    try {
        if (TryOpenExclusive(CurrentDir(), copy, false))
            CopyDatabaseTo(CurrentDir(), m_dir);
    } catch (...) {
        m_waitHandle.reset();
        throw;
    }
    m_waitHandle.reset();
}

void TH2LockObject::Cleanup()
{
    if (m_lockHandle == nullptr && m_waitHandle == nullptr)
        RefreshCurrentCopy(true);
    CopyBackToMain();
    DeleteOldTempCopies();
}
