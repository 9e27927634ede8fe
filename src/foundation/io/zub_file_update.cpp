#include "foundation/io/zub_file_update.h"

#include "foundation/core/foundation_logging.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_text_files.h"
#include "foundation/io/zub_wide_files.h"

bool CopyFileIfChanged(const QString &source, const QString &target)
{
    const bool targetExists = WideFileExists(target);
    if (targetExists) {
        TUnicodeFileReader sourceReader(source);
        TUnicodeFileReader targetReader(target);
        if (sourceReader.FileDate() == targetReader.FileDate()
            && sourceReader.SameStart(targetReader.Stream()))
            return false;
    }
    // The copy keeps the source's date, as the comparison above relies on it.
    if (!WideCopyFile(source, target, false)) {
        qCWarning(lcFoundation, "copying %ls to %ls failed", qUtf16Printable(source),
            qUtf16Printable(target));
        return false;
    }
    return targetExists;
}
