#pragma once

// File handling shared by the configuration classes: the read-only test, the
// backup copy of a project file and the write that replaces a file as a whole.

#include <QByteArray>
#include <QString>

namespace zubconfig
{

// The file has the read-only attribute or this process cannot write it; a
// file that does not exist counts as read-only.
bool IsReadOnlyFile(const QString &fileName);

// A project file (extension ".qkk" in any letter case) of more than
// `largerThan` bytes is copied to the same name with the extension ".~qkk",
// replacing an older copy. A failed copy is only logged.
void BackupProjectFile(const QString &fileName, qint64 largerThan);

// Replaces the file's content as a whole: the bytes go to a temporary file in
// the same folder, which then takes the file's place, so a failed write
// leaves the old file. With directWriteFallback a folder that cannot hold the
// temporary file lets the file be rewritten in place. False with the reason
// in error when the file could not be written.
bool ReplaceFileContent(
    const QString &fileName, const QByteArray &data, bool directWriteFallback, QString &error);

} // namespace zubconfig
