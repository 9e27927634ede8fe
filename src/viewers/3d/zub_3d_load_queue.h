#pragma once

// Only one model of a viewer loads at a time in the process: the gears that
// want to load wait in a queue, the head loads, and when it has finished or
// failed the next one starts. Every wait ends at the latest after the
// queue's time-out, so a load that never finishes cannot hang the program.

#include <QList>

#include <chrono>
#include <functional>

// A gear as the queue sees it.
class I3DQueuedLoad
{
public:
    virtual ~I3DQueuedLoad() = default;
    // Hands the stored file to the viewer (the gear has become the head).
    virtual void StartLoad() = 0;
};

class T3DLoadQueue
{
public:
    static constexpr std::chrono::milliseconds DefaultTimeout { 120000 };

    // Appends the gear; true when it is the head now and must start loading
    // itself.
    bool Add(I3DQueuedLoad *load);
    // Removes the gear; with startNext, when it was the head and others wait,
    // the new head starts loading.
    void Remove(I3DQueuedLoad *load, bool startNext);
    bool IsEmpty() const { return m_loads.isEmpty(); }
    bool Contains(const I3DQueuedLoad *load) const;
    I3DQueuedLoad *Head() const { return m_loads.isEmpty() ? nullptr : m_loads.first(); }

    std::chrono::milliseconds Timeout() const { return m_timeout; }
    void SetTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // Runs step until done gives true or the time-out has run out; false on
    // the time-out.
    bool WaitUntil(const std::function<bool()> &done, const std::function<void()> &step) const;

private:
    QList<I3DQueuedLoad *> m_loads;
    std::chrono::milliseconds m_timeout = DefaultTimeout;
};
