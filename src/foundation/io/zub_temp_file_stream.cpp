#include "foundation/io/zub_temp_file_stream.h"

#include "foundation/core/foundation_logging.h"
#include "foundation/core/zub_exception.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

[[noreturn]] void RaiseCreateError(const QString &fileName)
{
    throw EStreamError(QStringLiteral("Datei %1 kann nicht erstellt werden").arg(fileName));
}

// Unlinks the existing entry of that name so that a new file can take its
// place; false when it is a folder, when another stream holds it (its lock
// cannot be taken) or when it cannot be unlinked.
bool ReleaseExisting(const QByteArray &name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st;
        const bool inUse
            = ::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        bool released = false;
        if (!inUse)
            released = ::unlink(name.constData()) == 0;
        ::close(fd);
        return released;
    }
    // A link (never followed) or an entry we may not read: unlink the name
    // itself when we are allowed to.
    return errno != ENOENT ? ::unlink(name.constData()) == 0 : true;
}

} // namespace

TTempFileStream::TTempFileStream(const QString &fileName, bool shareRead)
    : m_fileName(fileName)
{
    if (fileName.isEmpty())
        RaiseCreateError(fileName);
    const QByteArray name = QFile::encodeName(fileName);
    int fd = -1;
    // Another process may create the name again between unlink and create.
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && (errno != EEXIST || !ReleaseExisting(name)))
            break;
    }
    if (fd < 0) {
        qCDebug(lcFoundation) << "cannot create temporary file" << fileName << errno;
        RaiseCreateError(fileName);
    }
    if (::flock(fd, (shareRead ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0
        || !open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(name.constData());
        RaiseCreateError(fileName);
    }
    m_handle = fd;
}

TTempFileStream::~TTempFileStream()
{
    close();
    const QByteArray name = QFile::encodeName(m_fileName);
    struct stat st;
    if (::lstat(name.constData(), &st) == 0)
        ::unlink(name.constData());
}
