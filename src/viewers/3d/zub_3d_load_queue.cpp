/*
 * Keeps waiting loads in order of arrival, without owning them, and starts the next when the head
 * leaves.
 */
#include "viewers/3d/zub_3d_load_queue.h"

#include <QDeadlineTimer>

bool T3DLoadQueue::Add(I3DQueuedLoad *load)
{
    if (!m_loads.contains(load))
        m_loads.append(load);
    return m_loads.first() == load;
}

void T3DLoadQueue::Remove(I3DQueuedLoad *load, bool startNext)
{
    // Must be read before the removal. When a waiting load leaves, the head is still at work, so
    // nothing may be started.
    const bool wasHead = !m_loads.isEmpty() && m_loads.first() == load;
    m_loads.removeAll(load);
    if (startNext && wasHead && !m_loads.isEmpty())
        m_loads.first()->StartLoad();
}

bool T3DLoadQueue::Contains(const I3DQueuedLoad *load) const
{
    for (const I3DQueuedLoad *queued : m_loads) {
        if (queued == load)
            return true;
    }
    return false;
}

bool T3DLoadQueue::WaitUntil(
    const std::function<bool()> &done, const std::function<void()> &step) const
{
    const QDeadlineTimer deadline(m_timeout);
    // The deadline is checked only between steps, so step must return by itself.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        step();
    }
    return true;
}
