#pragma once

// What tells whether a file was replaced or changed since it was last read:
// its identity (device, inode), size and modification time.

#include <QString>
#include <QtGlobal>

struct TFileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    quint64 inode = 0;
    quint64 device = 0;
    bool operator==(const TFileStamp &) const = default;
};

// The stamp of an open file; a stamp of a missing file when it cannot be read.
TFileStamp FileStampOf(int fd);
// The stamp of the file by name; a stamp of a missing file when there is none.
TFileStamp FileStampOf(const QString &path);
