/*
 * Supplies elapsed milliseconds and the current date and time, each replaceable by an injected
 * source. TClockTimeout measures against ClockMs, so it follows a replaced source. One mutex
 * guards both sources.
 */
#include "foundation/core/zub_clock.h"

#include <QElapsedTimer>

#include <mutex>

namespace
{

std::mutex g_mutex;
std::function<qint64()> g_source;
std::function<QDateTime()> g_nowSource;

qint64 SteadyMs()
{
    static const QElapsedTimer start = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return start.elapsed();
}

} // namespace

qint64 ClockMs()
{
    {
        std::lock_guard lock(g_mutex);
        // Called with g_mutex held, so a source must not call back into these functions.
        if (g_source)
            return g_source();
    }
    return SteadyMs();
}

void SetClockSource(std::function<qint64()> source)
{
    std::lock_guard lock(g_mutex);
    g_source = std::move(source);
}

QDateTime ClockNow()
{
    {
        std::lock_guard lock(g_mutex);
        if (g_nowSource)
            return g_nowSource();
    }
    return QDateTime::currentDateTime();
}

void SetNowSource(std::function<QDateTime()> source)
{
    std::lock_guard lock(g_mutex);
    g_nowSource = std::move(source);
}

TClockTimeout::TClockTimeout(qint64 lengthMs)
    : m_start(ClockMs())
    , m_lengthMs(lengthMs)
{
}

void TClockTimeout::Restart(qint64 lengthMs)
{
    m_start = ClockMs();
    m_lengthMs = lengthMs;
}

qint64 TClockTimeout::ElapsedMs() const
{
    return ClockMs() - m_start;
}

bool TClockTimeout::HasExpired() const
{
    // Strictly greater: a length of 100 expires at 101 ms, and 0 or less never expires.
    return m_lengthMs > 0 && ElapsedMs() > m_lengthMs;
}

qint64 TClockTimeout::RemainingMs() const
{
    // Here -1 stands for no limit.
    if (m_lengthMs <= 0)
        return -1;
    return qMax<qint64>(0, m_lengthMs - ElapsedMs());
}
