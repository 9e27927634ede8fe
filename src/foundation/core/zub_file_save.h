#pragma once

// The foundation's side of the one atomic file save (platform/zub_atomic_file.h):
// the same save, with a failure raised as the program's exception.

#include "platform/zub_atomic_file.h"

#include <QString>

// Replaces the file as a whole with what the writer writes. Raises QKException
// ("Datei ... kann nicht geschrieben werden: <reason>") when the file cannot
// be written; the old file then stays. False when the writer abandoned the
// save (nothing changed), true when the file was replaced.
bool SaveFileOrRaise(const QString &fileName, const TSaveWriter &write);
void SaveFileOrRaise(const QString &fileName, const QByteArray &bytes);
