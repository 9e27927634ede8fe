#pragma once

// Bringing a copy of a file up to date: the copy is replaced only when it
// differs from its source by date or by its first bytes as a text reader
// sees them.

#include <QString>

// Copies source over target unless the target has the same date and starts
// the same (then false). A missing target is copied and false returned.
// The copy keeps the source's last-write time.
bool CopyFileIfChanged(const QString &source, const QString &target);
