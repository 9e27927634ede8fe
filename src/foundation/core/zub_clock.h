#pragma once

// The program's clock for time-outs and waits: monotonic milliseconds. Code
// that measures a time-out reads it here, so that a test can put a clock of
// its own in its place and move time on by hand instead of waiting for it.
// Beside it the wall clock, for times the program writes (log file names and
// lines, time stamps of entries), replaceable the same way.

#include <QDateTime>
#include <QtGlobal>

#include <functional>

// Milliseconds on the monotonic clock (or the clock a test set).
qint64 ClockMs();

// Puts another clock in place; an empty function puts the steady clock back.
// Meant for tests; not for use while other threads measure time.
void SetClockSource(std::function<qint64()> source);

// The current local date and time (or the time a test set).
QDateTime ClockNow();

// Puts another wall clock in place; an empty function puts the system's back.
// Meant for tests; not for use while other threads read the time.
void SetNowSource(std::function<QDateTime()> source);

// A time-out measured on ClockMs(): started when made (or by Restart), it
// has expired once more than its length has passed. Length 0 or less: never.
class TClockTimeout
{
public:
    explicit TClockTimeout(qint64 lengthMs = 0);

    void Restart(qint64 lengthMs);
    qint64 LengthMs() const { return m_lengthMs; }
    qint64 ElapsedMs() const;
    bool HasExpired() const;
    // Milliseconds left, 0 once expired; -1 without a length.
    qint64 RemainingMs() const;

private:
    qint64 m_start;
    qint64 m_lengthMs;
};
