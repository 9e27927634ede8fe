/*
 * Packs files into zip archives and unpacks archives into a folder, using libzip. The packing
 * functions fill a TZipHelper and end in Pack, which removes the old archive, collects the entries
 * and hands them to WriteArchive; the unpacking function passes its helper to TUnpacker, which
 * compares the declared sizes with AllowedTotal before it writes the first entry. Progress,
 * messages and the Cancel flag run through the helper in both directions. While unpacking,
 * TEntryRefused costs a single entry, whereas QKException ends the run and reaches the caller;
 * Pack turns an exception from WriteArchive into a message and false. The unzip limit is shared
 * between calls and guarded by a mutex.
 */
#include "foundation/archive/zub_zip.h"

#include "foundation/core/foundation_logging.h"
#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_translate_hook.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"
#include "foundation/text/zub_format.h"
#include "platform/zub_atomic_file.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <zip.h>

#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;

namespace
{

constexpr qint64 ZipCopyChunkSize = 64 * 1024;
constexpr zip_uint32_t UnixFileTypeMask = 0170000;
constexpr zip_uint32_t UnixSymbolicLink = 0120000;

QString Tr(const QString &markedText)
{
    return TranslateMarkedText(markedText);
}

// The translated text with its "%s" filled with the value.
QString Tr(const QString &markedText, const QString &value)
{
    return WideFormat(TranslateMarkedText(markedText), value);
}

// Drops the archive without writing it. When packing fails, this releases the handle and the
// sources already added to it.
struct TZipDiscard {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using TZipArchive = std::unique_ptr<zip_t, TZipDiscard>;

struct TZipFileClose {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};
using TZipEntryFile = std::unique_ptr<zip_file_t, TZipFileClose>;

QString ErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to the error object, so it is copied before zip_error_fini releases it.
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString ErrorText(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

// ---- packing ----

struct TPackEntry {
    QString path;
    QString name;
};

// Gives the name an entry gets in the archive. With the root "/a/b", "/a/b/c/d.txt" becomes
// "c/d.txt", while "/a/x/y.txt" would be "../x/y.txt" and is stored as plain "y.txt".
QString StoredName(const QString &filePath, const QString &rootFolder)
{
    if (rootFolder.isEmpty())
        return QFileInfo(filePath).fileName();
    const QString relative = QDir(rootFolder).relativeFilePath(filePath);
    // relativeFilePath can also return an absolute path, for instance when file and root are on
    // different Windows drives. Testing for "../" with the slash keeps a name such as "..data" as
    // it is.
    if (relative == u".."_s || relative.startsWith(u"../"_s) || QDir::isAbsolutePath(relative))
        return QFileInfo(filePath).fileName();
    return relative;
}

// Turns the requested paths into absolute ones and expands folders recursively. A folder
// contributes only its files, so an empty one leaves no trace in the archive, and a path that does
// not exist is logged and skipped.
std::vector<TPackEntry> CollectEntries(const QStringList &files, const QString &rootFolder)
{
    std::vector<TPackEntry> entries;
    const auto add = [&](const QString &path) {
        entries.push_back({ path, StoredName(path, rootFolder) });
    };
    for (const QString &file : files) {
        if (file.isEmpty())
            continue;
        QString path = file;
        // Relative paths count from the root folder; without a root, absoluteFilePath below
        // resolves them against the current directory.
        if (!rootFolder.isEmpty() && QDir::isRelativePath(path))
            path = QDir(rootFolder).filePath(path);
        path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        const QFileInfo info(path);
        if (info.isDir()) {
            QDirIterator it(
                path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext())
                add(it.next());
        } else if (info.isFile()) {
            add(path);
        } else {
            qCWarning(lcFoundation) << "not packed, no such file:" << path;
        }
    }
    return entries;
}

// Shared by the two libzip callbacks during zip_close. It lives on the stack of WriteArchive, so
// it has to outlast that call.
struct TCallbackState {
    TZipHelper *helper = nullptr;
    int lastPercent = -1;
    QString error; // a callback that raised stops the run with its message
};

void ProgressCallback(zip_t *, double progress, void *userData)
{
    auto *state = static_cast<TCallbackState *>(userData);
    // libzip reports a fraction from 0 to 1: 0.375 becomes 37. Repeated values are dropped below,
    // so the helper hears of each step once.
    const int percent = qBound(0, int(progress * 100.0), 100);
    if (percent == state->lastPercent || !state->error.isEmpty())
        return;
    state->lastPercent = percent;
    // No exception may pass through the C code of libzip. It is caught and kept as text here,
    // CancelCallback then stops the run, and WriteArchive raises it again.
    try {
        state->helper->DoPercent(percent);
    } catch (const std::exception &e) {
        state->error = GetExceptionMessage(e);
    } catch (...) {
        state->error = u"?"_s;
    }
}

int CancelCallback(zip_t *, void *userData)
{
    const auto *state = static_cast<TCallbackState *>(userData);
    // A non-zero result makes zip_close give up, be it for the user's cancel or for an error in
    // the progress callback.
    return state->helper->Cancel || !state->error.isEmpty() ? 1 : 0;
}

void WriteArchive(
    TZipHelper &helper, const std::vector<TPackEntry> &entries, const QString &archiveName)
{
    // libzip writes no file for an archive without entries, so this is reported before it is
    // opened.
    if (entries.empty())
        throw QKException(Tr(u"!!Keine Dateien zum Packen gefunden"_s));
    int code = 0;
    TZipArchive archive(
        zip_open(QFile::encodeName(archiveName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive)
        throw QKException(ErrorText(code));

    for (const TPackEntry &entry : entries) {
        zip_error_t error;
        zip_error_init(&error);
        // Start 0 and length -1 stand for the whole file. Its data is read only in zip_close, so
        // the file has to remain in place until then.
        zip_source_t *source
            = zip_source_file_create(QFile::encodeName(entry.path).constData(), 0, -1, &error);
        if (!source) {
            const QString text = entry.path + u": "_s + ErrorText(&error);
            zip_error_fini(&error);
            throw QKException(text);
        }
        zip_error_fini(&error);
        // On success the archive takes over the source; on failure it still belongs to this code
        // and has to be freed. ZIP_FL_OVERWRITE lets an entry replace an earlier one of the same
        // stored name.
        if (zip_file_add(archive.get(), entry.name.toUtf8().constData(), source,
                ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
            < 0) {
            zip_source_free(source);
            throw QKException(
                entry.path + u": "_s + QString::fromUtf8(zip_strerror(archive.get())));
        }
    }

    TCallbackState state;
    state.helper = &helper;
    zip_register_progress_callback_with_state(
        archive.get(), 0.01, ProgressCallback, nullptr, &state);
    zip_register_cancel_callback_with_state(archive.get(), CancelCallback, nullptr, &state);
    // The actual compressing and writing happens here, and with it the callbacks. If it fails, the
    // archive is still open and the smart pointer discards it.
    if (zip_close(archive.get()) < 0) {
        // Asked before Cancel, because an error in a callback also ends zip_close through the
        // cancel callback and its own text would otherwise be lost.
        if (!state.error.isEmpty())
            throw QKException(state.error);
        if (helper.Cancel)
            throw QKException(Tr(u"!!Vorgang abgebrochen"_s));
        throw QKException(QString::fromUtf8(zip_strerror(archive.get())));
    }
    (void)archive.release(); // closed and freed by zip_close
    if (!QFileInfo(archiveName).isFile())
        throw QKException(Tr(u"!!Datei %s wurde nicht geschrieben"_s, archiveName));
}

bool Pack(TZipHelper &helper, const QStringList &files, const QString &rootFolder,
    const QString &archiveName)
{
    // Logs the reason, shows it to the user and yields the false that Pack returns.
    const auto fail = [&](const QString &reason) {
        qCWarning(lcFoundation) << "packing" << archiveName << "failed:" << reason;
        helper.DoMessage(Tr(u"!!Fehler beim packen: %s"_s, reason), zmfWarning);
        return false;
    };

    const QFileInfo old(archiveName);
    // exists() follows links and is false for one whose target is gone, so links are asked for
    // separately.
    if (old.exists() || old.isSymLink()) {
        // A write-protected file cannot be deleted on Windows, so the owner's write permission is
        // added first. Links are left out because setPermissions would change their target.
        if (old.isFile() && !old.isSymLink())
            QFile::setPermissions(archiveName, old.permissions() | QFile::WriteOwner);
        QFile::remove(archiveName);
        // A new QFileInfo is needed, since the old one may answer from its cache. A folder of that
        // name also ends up here, as QFile::remove does not delete folders.
        const QFileInfo still(archiveName);
        if (still.exists() || still.isSymLink())
            return fail(Tr(u"!!Die vorhandene Datei %s kann nicht ersetzt werden"_s, archiveName));
    }

    const QString folder = QFileInfo(archiveName).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(Tr(u"!!Verzeichnis %s konnte nicht angelegt werden"_s, folder));

    // Collected after the old archive is gone, so an archive lying inside the packed folder does
    // not take in its predecessor.
    const std::vector<TPackEntry> entries = CollectEntries(files, rootFolder);
    helper.DoMessage(Tr(u"!!Dateien werden gepackt"_s));
    try {
        WriteArchive(helper, entries, archiveName);
    } catch (const std::exception &e) {
        return fail(GetExceptionMessage(e));
    }
    helper.DoMessage(Tr(u"!!Packen beendet"_s));
    return true;
}

// ---- unpacking ----

bool IsSymbolicLink(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) < 0)
        return false;
    // For entries made on Unix the upper 16 bits hold the file mode. A link with mode 0120777
    // gives 0120777 & 0170000 = 0120000 and is recognized; a regular file with 0100644 gives
    // 0100000.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & UnixFileTypeMask) == UnixSymbolicLink;
}

// Outside is an answer for the caller to act on, while a folder that cannot be created raises
// TEntryRefused.
enum class TFolderResult { Ok, Outside };

// An entry that cannot be written where it belongs; the unpack goes on
// without it.
struct TEntryRefused {
    QString reason;
};

// Creates the folders of a relative path below the root one by one, so that
// no folder is ever made through a symbolic link that leads out of the root.
TFolderResult MakeFolderInside(const QString &root, const QString &relative)
{
    // The root has to be canonical, as Run makes it, because link targets are compared with it in
    // canonical form.
    QString current = root;
    for (const QString &part : relative.split(u'/', Qt::SkipEmptyParts)) {
        current += u'/' + part;
        const QFileInfo info(current);
        if (info.isSymLink()) {
            const QString target = info.canonicalFilePath();
            // canonicalFilePath is empty for a link whose target does not exist. A link is
            // accepted only if it leads to an existing folder within the root.
            if (target.isEmpty() || !IsInside(root, target) || !QFileInfo(target).isDir())
                return TFolderResult::Outside;
            continue;
        }
        if (info.isDir())
            continue;
        // Something that exists here is neither a folder nor a link, so it blocks the path. mkdir
        // is enough because the earlier rounds have ensured the parent: for "a/b" the folder "a"
        // comes first.
        if (info.exists() || !QDir().mkdir(current))
            throw TEntryRefused {
                Tr(u"!!Verzeichnis %s konnte nicht angelegt werden"_s, current)
            };
    }
    return TFolderResult::Ok;
}

std::mutex g_limitMutex;
// A negative value means that no limit is set, and AllowedTotal then uses kUnzipCeiling.
qint64 g_unzipLimit = -1;

// What an unpack into the folder may write: the setting, else the ceiling;
// never more than the file system has free.
qint64 AllowedTotal(const QString &folder);

QString TooLargeText(const QString &archiveName, zip_uint64_t declared, qint64 allowed)
{
    return WideFormat(
        TranslateMarkedText(u"!!Das Archiv %s wird nicht entpackt: es enthält %s, erlaubt sind %s"_s),
        { archiveName, FormatByteSize(qint64(declared)), FormatByteSize(allowed) });
}

// The sizes the archive's entries declare, added up.
zip_uint64_t DeclaredTotal(zip_t *archive)
{
    zip_uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        // An entry without a known size adds nothing to the sum. DeclaredSize gives 0 for it as
        // well, so ExtractEntry refuses it at its first byte.
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
            total += stat.size;
    }
    return total;
}

qint64 AllowedTotal(const QString &folder)
{
    qint64 allowed = UnzipLimit();
    if (allowed < 0)
        allowed = kUnzipCeiling;
    const QStorageInfo storage(folder);
    // With a limit of 1000 bytes and 600 free, 600 are allowed. If the file system gives no
    // answer, the limit or the ceiling alone decides.
    if (storage.isValid() && storage.bytesAvailable() >= 0)
        allowed = qMin(allowed, storage.bytesAvailable());
    return allowed;
}

// Carries the state of one unpacking run. Run does not reset the progress counters, so an object
// serves a single archive.
class TUnpacker
{
public:
    TUnpacker(TZipHelper &helper, QStringList *refused)
        : m_helper(helper)
        , m_refused(refused)
    {
    }

    // Returns true if at least one file was written and nothing was cancelled. Refused entries do
    // not change that, while an archive holding only folders gives false.
    bool Run(const QString &archiveName, const QString &targetFolder)
    {
        int code = 0;
        m_archive.reset(zip_open(QFile::encodeName(archiveName).constData(), ZIP_RDONLY, &code));
        if (!m_archive)
            throw QKException(Tr(u"!!Archiv %s kann nicht geöffnet werden"_s, archiveName) + u": "_s
                + ErrorText(code));
        // The folder has to exist before the next step, since canonicalFilePath returns an empty
        // string for a missing one.
        if (!QDir().mkpath(targetFolder))
            throw QKException(Tr(u"!!Verzeichnis %s konnte nicht angelegt werden"_s, targetFolder));
        m_root = QFileInfo(targetFolder).canonicalFilePath();

        const zip_int64_t count = zip_get_num_entries(m_archive.get(), 0);
        m_total = DeclaredTotal(m_archive.get());
        // Archives come from outside: what they declare must fit, and no
        // entry may write more than it declares (see ExtractEntry).
        const qint64 allowed = AllowedTotal(m_root);
        if (m_total > quint64(allowed))
            throw QKException(TooLargeText(archiveName, m_total, allowed));

        int extracted = 0;
        for (zip_int64_t i = 0; i < count && !m_helper.Cancel; ++i) {
            QString name;
            try {
                if (ExtractEntry(zip_uint64_t(i), name))
                    ++extracted;
            } catch (const TEntryRefused &refused) {
                Refuse(name, refused.reason);
            }
        }
        return extracted > 0 && !m_helper.Cancel;
    }

private:
    zip_uint64_t DeclaredSize(zip_uint64_t index) const
    {
        zip_stat_t stat;
        if (zip_stat_index(m_archive.get(), index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
            return stat.size;
        return 0;
    }

    // An entry that cannot be written: reported with its reason.
    void Refuse(const QString &name, const QString &reason)
    {
        qCWarning(lcFoundation) << "archive entry not unpacked:" << name << reason;
        if (m_refused)
            m_refused->append(name);
        m_helper.DoMessage(
            WideFormat(TranslateMarkedText(u"!!Eintrag %s wird nicht entpackt: %s"_s),
                { name, reason }),
            zmfWarning);
    }

    // For entries whose name or folder leads out of the target, and for symbolic links, which are
    // not unpacked at all.
    void Refuse(const QString &name)
    {
        qCWarning(lcFoundation) << "archive entry refused, it leads outside the target folder:"
                                << name;
        if (m_refused)
            m_refused->append(name);
        m_helper.DoMessage(
            Tr(u"!!Eintrag %s liegt außerhalb des Zielordners und wird nicht entpackt"_s, name),
            zmfWarning);
    }

    void ReportProgress()
    {
        // With 1500 of 4000 bytes done this gives 37. An archive whose sizes add up to 0 counts as
        // complete, which also avoids the division by zero.
        const int percent = m_total > 0 ? int(m_done * 100 / m_total) : 100;
        if (percent != m_lastPercent) {
            m_lastPercent = percent;
            m_helper.DoPercent(percent);
        }
    }

    QString EntryError(const QString &name, const QString &reason) const
    {
        return Tr(u"!!Fehler beim Entpacken von %s"_s, name) + u": "_s + reason;
    }

    // True when a file was written. Raises TEntryRefused for an entry that
    // cannot be written (name holds the entry's name then).
    bool ExtractEntry(zip_uint64_t index, QString &name)
    {
        const char *rawName = zip_get_name(m_archive.get(), index, ZIP_FL_ENC_GUESS);
        if (!rawName)
            throw QKException(QString::fromUtf8(zip_strerror(m_archive.get())));
        // Set before anything can raise TEntryRefused, because Run reports the entry under this
        // name.
        name = QString::fromUtf8(rawName);
        const bool isFolder = name.endsWith(u'/') || name.endsWith(u'\\');
        QString relative;
        // The checked relative form is used for every path from here on; the raw name serves only
        // for messages.
        if (!SafeRelativeName(name, relative) || IsSymbolicLink(m_archive.get(), index)) {
            Refuse(name);
            return false;
        }
        // Nothing is left to create for such a name, so it is passed over without a message.
        if (relative.isEmpty())
            return false;
        if (isFolder) {
            if (MakeFolderInside(m_root, relative) == TFolderResult::Outside)
                Refuse(name);
            return false;
        }
        const qsizetype slash = relative.lastIndexOf(u'/');
        // Creates the parent folders even if the archive has no entries for them: "a/b/c.txt"
        // first needs "a/b". A name without a slash lies directly in the root.
        if (slash > 0 && MakeFolderInside(m_root, relative.left(slash)) == TFolderResult::Outside) {
            Refuse(name);
            return false;
        }

        const QString path = m_root + u'/' + relative;
        const QFileInfo existing(path);
        if (existing.isSymLink())
            QFile::remove(path); // the link itself, never what it points to
        else if (existing.isDir())
            throw TEntryRefused { Tr(u"!!Ein Verzeichnis gleichen Namens ist vorhanden"_s) };

        TZipEntryFile entry(zip_fopen_index(m_archive.get(), index, 0));
        if (!entry)
            throw QKException(EntryError(name, QString::fromUtf8(zip_strerror(m_archive.get()))));
        QString readError;
        // The upper bound for this entry. Run has only compared the declared sizes with the
        // allowance, so the sum holds only if no entry exceeds its own.
        const zip_uint64_t declared = DeclaredSize(index);
        zip_uint64_t written = 0;
        bool oversized = false;
        // The callback returns false for several reasons, a read error, too much data, a failed
        // write or a cancel, so the variables outside record which one it was.
        const TSaveResult saved = SaveFileAtomically(path, [&](QIODevice &file) {
            QByteArray buffer(ZipCopyChunkSize, Qt::Uninitialized);
            for (;;) {
                const zip_int64_t got
                    = zip_fread(entry.get(), buffer.data(), zip_uint64_t(ZipCopyChunkSize));
                if (got < 0) {
                    readError = QString::fromUtf8(zip_file_strerror(entry.get()));
                    return false;
                }
                if (got == 0)
                    return true;
                written += zip_uint64_t(got);
                // Tested before the block is written: with 100 bytes declared, a first block of
                // 150 is not passed on to the file.
                if (written > declared) {
                    oversized = true;
                    return false;
                }
                if (file.write(buffer.constData(), got) != got)
                    return false;
                m_done += zip_uint64_t(got);
                ReportProgress();
                if (m_helper.Cancel)
                    return false;
            }
        });
        entry.reset();
        // Read errors and oversized data are asked for before the save result, which would show
        // only that the callback stopped.
        if (!readError.isEmpty())
            throw QKException(EntryError(name, readError));
        if (oversized)
            throw TEntryRefused { Tr(u"!!Der Eintrag ist größer als im Archiv angegeben"_s) };
        // A cancelled entry is not reported as refused; the loop in Run sees the flag and ends.
        if (saved.Cancelled())
            return false;
        if (!saved.Ok())
            throw TEntryRefused { saved.errorText };
        // An empty entry never reports inside the loop, so this call covers it.
        ReportProgress();

        zip_stat_t stat;
        if (zip_stat_index(m_archive.get(), index, 0, &stat) == 0
            && (stat.valid & ZIP_STAT_MTIME)) {
            // setFileTime needs an open file, and the time is set after saving because writing
            // would change it again. Failure here does not count against the entry.
            QFile written(path);
            if (written.open(QIODevice::ReadOnly))
                written.setFileTime(
                    QDateTime::fromSecsSinceEpoch(stat.mtime), QFileDevice::FileModificationTime);
        }
        return true;
    }

    TZipHelper &m_helper;
    // Belongs to the caller and may be null; it collects the names of the entries left out.
    QStringList *m_refused;
    TZipArchive m_archive;
    QString m_root;
    zip_uint64_t m_total = 0;
    zip_uint64_t m_done = 0;
    // Starts at -1 so that 0 percent is also reported.
    int m_lastPercent = -1;
};

} // namespace

void SetUnzipLimit(qint64 maxBytes)
{
    std::lock_guard lock(g_limitMutex);
    g_unzipLimit = maxBytes;
}

// Returns the raw setting, which may be negative; UnzipAllowance gives the figure that actually
// applies to a folder.
qint64 UnzipLimit()
{
    std::lock_guard lock(g_limitMutex);
    return g_unzipLimit;
}

qint64 UnzipAllowance(const QString &targetFolder)
{
    return AllowedTotal(targetFolder);
}

bool ArchiveFits(const QString &archiveName, qint64 allowed, QString *error)
{
    int code = 0;
    TZipArchive archive(zip_open(QFile::encodeName(archiveName).constData(), ZIP_RDONLY, &code));
    // An archive that cannot be opened gets no verdict on its size; Run tries to open it again and
    // raises the libzip error.
    if (!archive)
        return true;
    const zip_uint64_t declared = DeclaredTotal(archive.get());
    // A negative allowance fits nothing, not even an empty archive. It is tested first because the
    // cast would turn it into a huge number.
    if (allowed >= 0 && declared <= quint64(allowed))
        return true;
    if (error)
        *error = TooLargeText(archiveName, declared, qMax<qint64>(allowed, 0));
    return false;
}

// A progress bar takes precedence over OnPercent, while OnProgress is called in addition to
// either. The bar is hidden at 0 percent.
void TZipHelper::DoPercent(int percent)
{
    if (ProgressBar) {
        ProgressBar->SetMax(100);
        ProgressBar->SetPosition(percent);
        ProgressBar->SetVisible(percent > 0);
    } else if (OnPercent) {
        OnPercent(percent);
    }
    if (OnProgress)
        OnProgress(Cancel, percent, 100, QString());
}

void TZipHelper::DoMessage(const QString &text, int flag)
{
    if (OnMessage)
        OnMessage(Cancel, 0, flag, text, 0);
}

bool ZipFileList(const QStringList &files, const QString &rootFolder, const QString &archiveName,
    IQKProgressBar *progressBar, const TZipProgressEvent &onProgress,
    const TZipMessageEvent &onMessage)
{
    TZipHelper helper;
    helper.ProgressBar = progressBar;
    helper.OnProgress = onProgress;
    helper.OnMessage = onMessage;
    return Pack(helper, files, rootFolder, archiveName);
}

bool ZipFileArray(const std::vector<QString> &files, const QString &rootFolder,
    const TZipProgressEvent &onProgress, const TZipMessageEvent &onMessage,
    const QString &archiveName)
{
    return ZipFileList(QStringList(files.begin(), files.end()), rootFolder, archiveName, nullptr,
        onProgress, onMessage);
}

bool ZipFiles(const QStringList &files, const QString &rootFolder, const QString &archiveName,
    const TZipProgressEvent &onProgress, const TZipMessageEvent &onMessage)
{
    return ZipFileList(files, rootFolder, archiveName, nullptr, onProgress, onMessage);
}

bool UnzipArchive(const QString &archiveName, const QString &targetFolder,
    IQKProgressBar *progressBar, const TZipPercentEvent &onPercent,
    const TZipProgressEvent &onProgress, const TZipMessageEvent &onMessage,
    QStringList *refusedEntries)
{
    TZipHelper helper;
    helper.ProgressBar = progressBar;
    helper.OnPercent = onPercent;
    helper.OnProgress = onProgress;
    helper.OnMessage = onMessage;
    // The unpacker lasts for this one call, and its archive is closed at the end even if Run
    // raises.
    return TUnpacker(helper, refusedEntries).Run(archiveName, targetFolder);
}
