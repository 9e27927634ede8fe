#pragma once

// The one way the program replaces a file as a whole. The bytes go to a
// temporary file in the same folder, which takes the file's place only when
// everything was written; a write that fails or is abandoned leaves the old
// file as it was, and a reader never sees half a file.
//
// Results follow the platform's rule: 0 or an errno value, with the system's
// text beside it. The foundation turns a failure into its exception
// (foundation/core/zub_file_save.h).

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

struct TAtomicSaveOptions {
    // Where the folder cannot hold the temporary file (no write right on the
    // folder, only on the file), the file is rewritten in place instead.
    bool directWriteFallback = false;
    // The permission bits of the new file (e.g. 0600); -1 keeps those of the
    // file it replaces, or the default ones for a new file.
    int mode = -1;
};

struct TSaveResult {
    // 0, an errno value, or ECANCELED when the writer abandoned the save.
    int error = 0;
    // The system's description of the failure; empty on success.
    QString errorText;

    bool Ok() const { return error == 0; }
    bool Cancelled() const;
};

// Writes the content into the device it is given; false abandons the save.
// A writer may also raise: the old file then stays and the exception passes on.
using TSaveWriter = std::function<bool(QIODevice &target)>;

TSaveResult SaveFileAtomically(
    const QString &fileName, const TSaveWriter &write, const TAtomicSaveOptions &options = {});
TSaveResult SaveFileAtomically(
    const QString &fileName, const QByteArray &bytes, const TAtomicSaveOptions &options = {});
