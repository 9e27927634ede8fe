#include "search/zub_hit_buffer.h"

#include "foundation/core/zub_clock.h"

#include <algorithm>

using namespace Qt::StringLiterals;

void TSearchHitBuffer::Add(const QString &kVari, const QString &kVer, const QString &kLfdnr)
{
    // one text made at its size
    QString hit;
    hit.reserve(kVari.size() + kVer.size() + kLfdnr.size() + 2);
    hit.append(kVari).append(u'\t').append(kVer).append(u'\t').append(kLfdnr);
    m_hits.append(std::move(hit));
}

bool TSearchFlushThrottle::Due(int buffered, int gridRows) const
{
    if (buffered <= 0)
        return false;
    if (ClockMs() - m_lastFlushMs >= m_intervalMs)
        return true;
    return buffered >= std::min(m_batchLimit, std::max(0, gridRows));
}

void TSearchFlushThrottle::Flushed()
{
    m_lastFlushMs = ClockMs();
}

bool TSearchHitBuffer::FlushDue(int gridRows) const
{
    return m_throttle.Due(int(m_hits.size()), gridRows);
}

void TSearchHitBuffer::Flushed()
{
    m_throttle.Flushed();
    m_hits.clear();
}

void TSearchHitBuffer::SplitHit(const QString &hit, QString &kVari, QString &kVer, QString &kLfdnr)
{
    // the first three parts between tabs (a missing one null), as a split
    // at the tabs gives them, without the list of every part
    QString *const parts[] = { &kVari, &kVer, &kLfdnr };
    qsizetype from = 0;
    for (QString *part : parts) {
        if (from > hit.size()) {
            *part = QString();
            continue;
        }
        qsizetype tab = hit.indexOf(u'\t', from);
        if (tab < 0)
            tab = hit.size();
        *part = QStringView(hit).mid(from, tab - from).toString();
        // a part the split gives is never null, also an empty one
        if (part->isNull())
            *part = u""_s;
        from = tab + 1;
    }
}
