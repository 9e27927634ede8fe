#include "search/zub_hit_buffer.h"

#include "foundation/core/zub_clock.h"

#include <algorithm>

void TSearchHitBuffer::Add(const QString &kVari, const QString &kVer, const QString &kLfdnr)
{
    m_hits.append(kVari + u'\t' + kVer + u'\t' + kLfdnr);
}

bool TSearchHitBuffer::FlushDue(int gridRows) const
{
    if (m_hits.isEmpty())
        return false;
    if (ClockMs() - m_lastFlushMs >= IntervalMs)
        return true;
    return m_hits.size() >= std::min(BatchLimit, std::max(0, gridRows));
}

void TSearchHitBuffer::Flushed()
{
    m_lastFlushMs = ClockMs();
    m_hits.clear();
}

void TSearchHitBuffer::SplitHit(const QString &hit, QString &kVari, QString &kVer, QString &kLfdnr)
{
    const QStringList parts = hit.split(u'\t');
    kVari = parts.value(0);
    kVer = parts.value(1);
    kLfdnr = parts.value(2);
}
