#pragma once

// Opening a file that other processes (other users, other instances of the
// program) may hold for a moment. The file is opened together with an
// advisory lock (flock) on it: readers share the lock, writers hold it
// alone, so a reader never sees a half-written file and two writers never
// mix. While another process holds the file, the open is tried again every
// 100 ms; after 20 seconds the caller either gets an exception or, when it
// allows a dialog and the program runs interactively, the user is asked
// (through the wait prompt of ui/zub_wait_prompt.h) whether to go on
// waiting. The lock lasts as long as the returned file stays open.

#include "foundation/core/zub_exception.h"

#include <QString>

#include <memory>

class QFile;

enum TLockedFileMode {
    // Read; others may read too, not write. A missing file counts as held.
    lfmRead = 0,
    // Read and write, alone; a missing file is created.
    lfmReadWrite = 1,
    // Read and write, alone; the file is created or cut to length 0.
    lfmCreate = 2,
};

// The wait for a file that another process holds has ended without the file.
class ELockedFileError : public QKException
{
public:
    using QKException::QKException;
};

// The times of the wait; settable for tests.
struct TLockedFileTiming {
    // Pause between two tries.
    int RetryIntervalMs = 100;
    // Waiting time before the exception or the question.
    int WaitBeforeAskMs = 20000;
    // Time the question waits for an answer (0: no limit).
    int AnswerTimeoutMs = 120000;
};
TLockedFileTiming LockedFileTiming();
void SetLockedFileTiming(const TLockedFileTiming &timing);

// Opens the file in the mode and returns it open (owned by the caller, who
// closes it and with it the lock). Raises QKException
// - at once, with the file name as message, when the file's folder does not
//   exist;
// - at once, with the system's reason, when the file cannot be opened for a
//   reason that waiting does not cure (no permission, a folder, ...);
// - ELockedFileError "!!Datei %s wird von anderer Anwendung gesperrt und kann
//   nicht geschrieben werden" (gelesen for lfmRead) when the wait ends: after the
//   waiting time without the dialog flag, in non-interactive mode or off the
//   main thread; or when the user stops the wait or leaves the question
//   unanswered past its time-out. Stopping also asks the application to end
//   (ConfigHooks().TerminateApplication()).
std::unique_ptr<QFile> OpenLockedFile(
    const QString &fileName, TLockedFileMode mode, bool showDialog = true);

// One try without waiting: the open file, or null while another process
// holds it (or, for lfmRead, while it is missing). Raises as above for the
// failures that waiting does not cure.
std::unique_ptr<QFile> TryOpenLockedFile(const QString &fileName, TLockedFileMode mode);
