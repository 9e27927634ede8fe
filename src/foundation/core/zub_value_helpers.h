#pragma once

// Small value helpers that nearly every unit uses, and the process-wide
// switch for data execution prevention.

#include <QString>
#include <QStringList>

// Truncation of x + 0.5 for x >= 0, else of x - 0.5 (2.5 gives 3, -2.5
// gives -3).
qint64 RoundHalfAwayFromZero(long double x);

inline bool IntToBool(int value)
{
    return value != 0;
}
inline int BoolToInt(bool value)
{
    return value ? 1 : 0;
}

// Saves the lines, each ended by CR LF, creating or overwriting the file:
// as UTF-16LE with byte-order mark when unicode is true, else as 8-bit text
// in the ANSI code page. Raises QKException when the file cannot be written.
void SaveWideStringsToFile(const QStringList &list, const QString &fileName, bool unicode);

// Data execution prevention. Non-executable data is the default here; what
// can weaken it for this process is the READ_IMPLIES_EXEC personality
// flag. SetProcessDep(true) clears that flag and returns 1 (0 when the
// system refuses); SetProcessDep(false) is refused and returns 0, since
// nothing in the program needs executable data. IsProcessDepOn() is true
// when the last call of SetProcessDep(true) succeeded and no refused
// SetProcessDep(false) came after it.
int SetProcessDep(bool enable);
bool IsProcessDepOn();
// SetProcessDep(true); the start-up calls it once, before any window.
int EnableProcessDep();
