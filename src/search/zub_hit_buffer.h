#pragma once

// The hits of a running parts search wait here before they reach the grid:
// the first hit shows at once, later ones a second apart or in full batches
// of BatchLimit hits, so that adding rows does not slow the search: each
// batch pays for its reads, the grid's insertion and the count told, so a
// search that is done within the second shows its hits in two batches. The
// time comes from the program clock (ClockMs), which tests replace.

#include <QString>
#include <QStringList>

// When buffered hits of a running search go to the grid: something is
// buffered and either the interval has passed since the last flush or the
// buffer holds at least min(batch limit, rows shown) hits. So the first hits
// show one by one and the batches then grow with the grid up to the limit.
// With grow false the batches do not grow with the grid: after the first
// hit into an empty grid a flush waits for the interval or a full batch.
class TSearchFlushThrottle
{
public:
    explicit TSearchFlushThrottle(qint64 intervalMs, int batchLimit = 27, bool grow = true)
        : m_intervalMs(intervalMs)
        , m_batchLimit(batchLimit)
        , m_grow(grow)
    {
    }

    bool Due(int buffered, int gridRows) const;
    // A flush went through now.
    void Flushed();

private:
    qint64 m_intervalMs;
    int m_batchLimit;
    bool m_grow;
    qint64 m_lastFlushMs = 0;
};

class TSearchHitBuffer
{
public:
    static constexpr int BatchLimit = 1000;
    static constexpr qint64 IntervalMs = 1000;

    // The three keys joined by tabs.
    void Add(const QString &kVari, const QString &kVer, const QString &kLfdnr);
    bool IsEmpty() const { return m_hits.isEmpty(); }
    int Count() const { return int(m_hits.size()); }
    const QStringList &Hits() const { return m_hits; }

    // Whether a throttled flush runs now: something is buffered and the
    // grid is empty, a second has passed since the last flush or the buffer
    // holds BatchLimit hits.
    bool FlushDue(int gridRows) const;
    // After a flush went through: the time is taken and the buffer emptied.
    void Flushed();
    // Between searches.
    void Clear() { m_hits.clear(); }

    // Splits a buffered hit into its keys.
    static void SplitHit(const QString &hit, QString &kVari, QString &kVer, QString &kLfdnr);

private:
    QStringList m_hits;
    TSearchFlushThrottle m_throttle { IntervalMs, BatchLimit, false };
};
