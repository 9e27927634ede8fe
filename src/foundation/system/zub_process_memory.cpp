#include "foundation/system/zub_process_memory.h"

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <stop_token>
#include <thread>

namespace
{

// The thread that gives the allocator's free pages back while the program
// runs; stopped and joined when the program ends.
class TFreeMemoryTrimmer
{
public:
    explicit TFreeMemoryTrimmer(const TProcessAllocatorSettings &settings)
        : m_thread([this, settings](std::stop_token stop) { Run(stop, settings); })
    {
    }

private:
    void Run(std::stop_token stop, const TProcessAllocatorSettings &settings)
    {
        TTrimMark trimmed;
        std::unique_lock lock(m_mutex);
        for (;;) {
            // wakes early only when the program ends
            m_wake.wait_for(lock, stop, settings.TrimInterval, [] { return false; });
            if (stop.stop_requested())
                return;
            const TTrimMark now { ::mallinfo2().fordblks, ProcessResidentBytes() };
            if (TrimIsDue(trimmed, now) && TrimFreeMemoryAbove(settings.TrimFreeBytes)) {
                trimmed = { now.Free, ProcessResidentBytes() };
                if (settings.AfterTrim)
                    settings.AfterTrim();
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::jthread m_thread;
};

} // namespace

bool ConfigureProcessAllocator(const TProcessAllocatorSettings &settings)
{
    // mallopt answers 1 on success; the values are ints to it
    bool ok = ::mallopt(M_ARENA_MAX, settings.ArenaMax) == 1;
    // a fixed mapping threshold also keeps the top's trim threshold at its
    // start value (128 KB) instead of rising with it
    ok = ::mallopt(M_MMAP_THRESHOLD, int(settings.MmapThreshold)) == 1 && ok;
    if (settings.TrimInterval.count() > 0) {
        static TFreeMemoryTrimmer trimmer(settings);
    }
    return ok;
}

bool TrimFreeMemoryAbove(std::size_t freeBytes)
{
    const struct mallinfo2 info = ::mallinfo2();
    if (info.fordblks <= freeBytes)
        return false;
    ::malloc_trim(0);
    return true;
}

bool TrimIsDue(const TTrimMark &last, const TTrimMark &now)
{
    // a trim walks every free block: only again when there is more to give
    // back than after the last one (more free room, or more of it touched
    // again)
    constexpr std::size_t step = std::size_t(4) << 20;
    return now.Free >= last.Free + step || now.Resident >= last.Resident + step;
}

std::size_t ProcessResidentBytes()
{
    std::size_t pages = 0;
    std::size_t resident = 0;
    FILE *statm = std::fopen("/proc/self/statm", "re");
    if (!statm)
        return 0;
    const bool read = std::fscanf(statm, "%zu %zu", &pages, &resident) == 2;
    std::fclose(statm);
    return read ? resident * std::size_t(::sysconf(_SC_PAGESIZE)) : 0;
}
