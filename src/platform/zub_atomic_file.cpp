/*
 * Replaces a file through QSaveFile and reports the outcome as an errno value with a text. The
 * byte array overload wraps its data in a writer and takes the same path as the other: open, set
 * the mode, write, commit. errno is cleared before the steps whose failure is reported, since
 * ErrnoOr would otherwise pick up the code of an earlier call.
 */
#include "platform/zub_atomic_file.h"

#include "platform/platform_logging.h"
#include "platform/zub_errno.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace
{

TSaveResult Failure(int error, const QSaveFile &file)
{
    QString text = file.errorString();
    // When the device recorded no error of its own, the errno value supplies the text.
    if (text.isEmpty() || file.error() == QFileDevice::NoError)
        text = QString::fromLocal8Bit(std::strerror(error));
    qCDebug(lcPlatform) << "saving" << file.fileName() << "failed:" << text;
    return TSaveResult { error, text };
}

} // namespace

bool TSaveResult::Cancelled() const
{
    return error == ECANCELED;
}

TSaveResult SaveFileAtomically(
    const QString &fileName, const TSaveWriter &write, const TAtomicSaveOptions &options)
{
    QSaveFile file(fileName);
    file.setDirectWriteFallback(options.directWriteFallback);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return Failure(ErrnoOr(EACCES), file);
    if (options.mode >= 0)
        ::fchmod(file.handle(), mode_t(options.mode));
    // A writer that raises leaves the temporary file to QSaveFile, which
    // removes it: the old file stays.
    errno = 0;
    if (!write(file)) {
        // A writer that returns false without a device error counts as cancelled.
        TSaveResult result { ECANCELED, {} };
        if (file.error() != QFileDevice::NoError)
            result = Failure(ErrnoOr(EIO), file);
        file.cancelWriting();
        return result;
    }
    errno = 0;
    if (!file.commit())
        return Failure(ErrnoOr(EIO), file);
    return {};
}

TSaveResult SaveFileAtomically(
    const QString &fileName, const QByteArray &bytes, const TAtomicSaveOptions &options)
{
    return SaveFileAtomically(
        fileName,
        [&bytes](QIODevice &target) { return target.write(bytes) == bytes.size(); },
        options);
}
