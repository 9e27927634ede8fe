/*
 * Reads a file's identity, size and modification time, by descriptor or by name, into a stamp that
 * can be compared. A failed call yields the default stamp, so two missing files compare equal.
 */
#include "platform/zub_file_stamp.h"

#include <QFile>

#include <sys/stat.h>

namespace
{

TFileStamp StampOfStatus(bool ok, const struct stat &st)
{
    TFileStamp stamp;
    if (ok) {
        stamp.exists = true;
        stamp.size = st.st_size;
        // Widened before multiplying; 2 s and 5 ns give 2000000005.
        stamp.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        stamp.inode = st.st_ino;
        stamp.device = st.st_dev;
    }
    return stamp;
}

} // namespace

TFileStamp FileStampOf(int fd)
{
    struct stat st {
    };
    const bool ok = ::fstat(fd, &st) == 0;
    return StampOfStatus(ok, st);
}

TFileStamp FileStampOf(const QString &path)
{
    struct stat st {
    };
    const bool ok = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    return StampOfStatus(ok, st);
}
