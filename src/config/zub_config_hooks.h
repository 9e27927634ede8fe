#pragma once

// What the configuration layer needs from the layers above it: the error
// details window, the main window, the end of the program, opening a file
// that another process may hold, and the personal folder. Texts are
// translated with TranslateW and message boxes go through the message sink of
// ui/zub_interaction.h. The defaults give the non-interactive answer (log the
// text, ask nothing), as in daemon mode and in tests; the application installs
// its own hooks at start-up with SetConfigHooks.

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>

class QFile;

class IZubConfigHooks
{
public:
    virtual ~IZubConfigHooks();

    // The error details window with the errors of one file. Default: logged.
    virtual void ShowErrorList(const QString &fileName, const QStringList &errors);

    // Brings the main window back from the minimised state. Default: nothing.
    virtual void RestoreMainWindow();

    // Asks the application to end normally. Default: QCoreApplication::quit().
    virtual void TerminateApplication();

    // Opens a file that another process may hold, waiting for it where the
    // application can. Raises QKException when the file cannot be opened.
    // Default: OpenLockedFile of config/zub_locked_file.h with the wait
    // question allowed (it is not asked in non-interactive mode); ReadOnly
    // reads, Truncate creates, any other write mode reads and writes.
    virtual std::unique_ptr<QFile> OpenLockedFile(
        const QString &fileName, QIODevice::OpenMode mode);

    // The folder for per-user files, given the user's documents folder as
    // default and whether the personal folder set for the installation is to
    // be consulted. Default: GetPersonalDir.
    virtual QString PersonalDir(const QString &defaultDir, bool usePersonalDirSetting);
};

// The hooks in force (never null).
IZubConfigHooks &ConfigHooks();

// Installs hooks (not owned; they must outlive their use); nullptr restores
// the defaults.
void SetConfigHooks(IZubConfigHooks *hooks);
