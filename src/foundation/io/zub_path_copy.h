#pragma once

// Copying a whole folder tree, with an optional progress bar and a list of
// entries to leave out (program updates, the update manager, the XML table
// import and the database lock files use it).

#include "foundation/core/zub_progress.h"

#include <QString>
#include <QStringList>

#include <functional>

// The entries callers leave out of a copy: the picture caches Windows and
// image browsers write into every folder.
inline const QStringList IgnoredCopyFiles
    = { QStringLiteral("thumbs.db"), QStringLiteral("pspspbrwsw.jbf") };

// The application's task-bar title, as far as a long copy shows its progress
// there. The window library registers its routines at start-up; until then a
// copy leaves the title alone.
struct TAppTitleHooks {
    std::function<QString()> GetApplicationTitle;
    std::function<void(const QString &)> SetApplicationTitle;
    // Sets the title only while the main window is minimised.
    std::function<void(const QString &)> SetApplicationTitleIfMinimized;
};
void SetAppTitleHooks(const TAppTitleHooks &hooks);

// Copies every file below a source folder to the same relative path below a
// target folder; missing target folders are created, existing files are
// overwritten, empty folders are not copied. A file that fails does not stop
// the copy: it is reported in the error list and the copy goes on with the
// next file. The application's messages are served after every file.
class TQKPathCopy
{
public:
    // Optional, not owned: shown while the copy runs, its maximum the scaled
    // total of bytes, its position the scaled bytes done.
    IQKProgressBar *ProgressBar = nullptr;
    // Entries below the source folder that are not copied: a file of that
    // relative path, or a folder of it with everything below it. Compared
    // without regard to letter case, like all names of catalogue data.
    QStringList Excluded;
    // Filled by Execute: one line per file that could not be copied, the
    // file's path and the reason.
    QStringList Errors;

    // True when every file was copied; false when a path is empty or any file
    // failed (a partial copy is never success).
    bool Execute(const QString &source, const QString &target);

    // Create a copier, fill it, run Execute. The error lines are added to
    // errors when given.
    static bool CopyPath(const QString &source, const QString &target,
        IQKProgressBar *progressBar = nullptr, QStringList *errors = nullptr);
    static bool CopyPathEx(const QString &source, const QString &target,
        const QStringList &excluded, IQKProgressBar *progressBar = nullptr,
        QStringList *errors = nullptr);

private:
    bool IsExcluded(const QString &relativePath) const;
};
