#pragma once

// The hits of a running parts search wait here before they reach the grid:
// the first hit shows at once, later ones in batches of at most
// min(27, rows shown) hits or after a second, so that adding rows does not
// slow the search. The time comes from the program clock (ClockMs), which
// tests replace.

#include <QList>
#include <QString>
#include <QStringList>

// When buffered hits of a running search go to the grid: something is
// buffered and either the interval has passed since the last flush or the
// buffer holds at least min(batch limit, rows shown) hits. So the first hits
// show one by one and the batches then grow with the grid up to the limit.
class TSearchFlushThrottle
{
public:
    explicit TSearchFlushThrottle(qint64 intervalMs, int batchLimit = 27)
        : m_intervalMs(intervalMs)
        , m_batchLimit(batchLimit)
    {
    }

    bool Due(int buffered, int gridRows) const;
    // A flush went through now.
    void Flushed();

private:
    qint64 m_intervalMs;
    int m_batchLimit;
    qint64 m_lastFlushMs = 0;
};

class TSearchHitBuffer
{
public:
    static constexpr int BatchLimit = 27;
    static constexpr qint64 IntervalMs = 1000;

    // A hit: its three keys K_VARI, K_VER and K_LFDNR.
    void Add(const QString &kVari, const QString &kVer, const QString &kLfdnr);
    bool IsEmpty() const { return m_hits.isEmpty(); }
    int Count() const { return int(m_hits.size()); }
    // The buffered hits in their order, each its three keys.
    const QList<QStringList> &Hits() const { return m_hits; }

    // Whether a throttled flush runs now: something is buffered and either
    // a second has passed since the last flush or the buffer holds at least
    // min(BatchLimit, gridRows) hits.
    bool FlushDue(int gridRows) const;
    // After a flush went through: the time is taken and the buffer emptied.
    void Flushed();
    // Between searches.
    void Clear() { m_hits.clear(); }

private:
    QList<QStringList> m_hits;
    TSearchFlushThrottle m_throttle { IntervalMs, BatchLimit };
};
