/*
 * Tests, backs up and replaces configuration files; both writing paths go through
 * SaveFileAtomically and judge the outcome by its TSaveResult. BackupProjectFile keeps failures to
 * itself, while ReplaceFileContent hands the reason to its caller.
 */
#include "config/zub_config_files.h"

#include "config/config_logging.h"
#include "foundation/core/zub_device_copy.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_wide_files.h"
#include "platform/zub_atomic_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace zubconfig
{

bool IsReadOnlyFile(const QString &fileName)
{
    const int attributes = WideFileGetAttr(fileName);
    return attributes < 0 || (attributes & faReadOnly) || !QFileInfo(fileName).isWritable();
}

void BackupProjectFile(const QString &fileName, qint64 largerThan)
{
    const QFileInfo info(fileName);
    if (info.suffix().compare(u"qkk"_s, Qt::CaseInsensitive) != 0 || !info.isFile()
        || info.size() <= largerThan)
        return;
    // The suffix length excludes the dot, so the dot stays: "plan.qkk" is cut to "plan." and
    // becomes "plan.~qkk".
    const QString backup = fileName.left(fileName.size() - info.suffix().size()) + u"~qkk"_s;
    // The copy goes to a temporary name and then takes the old backup's
    // place: a writer that dies meanwhile leaves the old backup whole.
    QFile source(fileName);
    TSaveResult saved { EACCES, source.errorString() };
    try {
        if (source.open(QIODevice::ReadOnly))
            saved = SaveFileAtomically(backup, [&source](QIODevice &target) {
                CopyDevice(&source, &target);
                return true;
            });
    } catch (const std::exception &e) {
        // An exception from the copy becomes an ordinary failed result, so a backup that fails
        // this way does not stop the caller.
        saved = TSaveResult { EIO, GetExceptionMessage(e) };
    }
    if (!saved.Ok()) {
        qCDebug(lcConfig) << "backup copy failed:" << backup << saved.errorText;
        return;
    }
    // The backup gets the project file's modification time. setFileTime needs an open file, and
    // ReadWrite opens it without truncating the copy just made.
    QFile copy(backup);
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(info.lastModified(), QFileDevice::FileModificationTime);
}

bool ReplaceFileContent(
    const QString &fileName, const QByteArray &data, bool directWriteFallback, QString &error)
{
    TAtomicSaveOptions options;
    options.directWriteFallback = directWriteFallback;
    const TSaveResult saved = SaveFileAtomically(fileName, data, options);
    if (!saved.Ok())
        error = saved.errorText;
    return saved.Ok();
}

} // namespace zubconfig
