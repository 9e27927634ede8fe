#pragma once

// Clocks the test moves by hand: while one lives, every time-out measured on
// the program's clock (foundation/core/zub_clock.h), or every time read from
// its wall clock, sees the test's time.

#include "foundation/core/zub_clock.h"

#include <atomic>
#include <memory>

namespace zubtest
{

class TManualClock
{
public:
    explicit TManualClock(qint64 startMs = 1000000)
        : m_now(std::make_shared<std::atomic<qint64>>(startMs))
        , m_step(std::make_shared<std::atomic<qint64>>(0))
    {
        SetClockSource([now = m_now, step = m_step] { return now->fetch_add(step->load()); });
    }
    ~TManualClock() { SetClockSource({}); }
    TManualClock(const TManualClock &) = delete;
    TManualClock &operator=(const TManualClock &) = delete;

    qint64 Now() const { return m_now->load(); }
    void Advance(qint64 ms) { m_now->fetch_add(ms); }
    // From now on every look at the clock moves it on by the step: a wait
    // then ends after a number of looks, not after a span of real time.
    void SetAutoStep(qint64 ms) { m_step->store(ms); }

private:
    std::shared_ptr<std::atomic<qint64>> m_now;
    std::shared_ptr<std::atomic<qint64>> m_step;
};

// A wall clock the test sets by hand: while it lives, ClockNow() answers its
// time.
class TManualNow
{
public:
    explicit TManualNow(const QDateTime &start)
        : m_now(std::make_shared<QDateTime>(start))
    {
        SetNowSource([now = m_now] { return *now; });
    }
    ~TManualNow() { SetNowSource({}); }
    TManualNow(const TManualNow &) = delete;
    TManualNow &operator=(const TManualNow &) = delete;

    QDateTime Now() const { return *m_now; }
    void Set(const QDateTime &time) { *m_now = time; }
    void AdvanceSeconds(qint64 seconds) { *m_now = m_now->addSecs(seconds); }

private:
    std::shared_ptr<QDateTime> m_now;
};

} // namespace zubtest
