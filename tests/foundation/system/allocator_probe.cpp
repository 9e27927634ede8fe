// Plays a program that sets up its allocator as the viewer does (or, with
// "--default", keeps glibc's defaults) and prints what the allocator did:
//   mapped=<bytes of a 4 MB block allocated after a first one was freed that
//          are mapped by themselves>
//   arenas=<arenas after eight threads allocated at the same time>
// With "--trim" (the settings without the trimming thread, which would trim
// at a time of its own) it prints
//   resident=<MB resident after 64 MB of small blocks were freed below one
//            kept block> untrimmed=<MB after a trim asked for more free
//   room than there is> trimmed=<MB after one asked for less>
//   answers=<the two trims' answers, 0 or 1> threads=<the process's threads:
//   1, no trimming thread was started>
// and with "--thread" resident=<MB before the same blocks were freed>
// trimmed=<MB once the trimming thread gave the room back>.
// Its own process, so that no earlier thread has made arenas already; it ends
// with the trimming thread running, which must let it end.

#include "foundation/system/zub_process_memory.h"

#include <malloc.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Keeps the compiler from dropping an allocation whose memory nobody reads.
void Keep(void *block)
{
    asm volatile("" : : "r"(block) : "memory");
}

// The bytes of a second large block that lie in their own mapping: glibc's
// default raises the mapping threshold to the first block's size when it is
// freed, so the second one then comes from the heap.
std::size_t MappedBytesOfSecondLargeBlock()
{
    constexpr std::size_t size = std::size_t(4) << 20;
    void *first = std::malloc(size);
    std::memset(first, 1, size);
    Keep(first);
    std::free(first);
    void *second = std::malloc(size);
    std::memset(second, 2, size);
    Keep(second);
    const std::size_t mapped = mallinfo2().hblkhd;
    std::free(second);
    return mapped;
}

// The number of arenas once eight threads, all alive together, allocated.
int ArenasAfterEightThreads()
{
    constexpr int threads = 8;
    std::latch allocated(threads);
    std::latch done(1);
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back([&] {
            void *block = std::malloc(1000);
            std::memset(block, 3, 1000);
            Keep(block);
            allocated.count_down();
            done.wait();
            std::free(block);
        });
    }
    allocated.wait();
    char *text = nullptr;
    std::size_t length = 0;
    FILE *stream = open_memstream(&text, &length);
    malloc_info(0, stream);
    std::fclose(stream);
    int arenas = 0;
    for (const char *at = text; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at)
        ++arenas;
    std::free(text);
    done.count_down();
    for (std::thread &worker : workers)
        worker.join();
    return arenas;
}

// The process's threads, from /proc/self/status.
int ThreadCount()
{
    FILE *status = std::fopen("/proc/self/status", "re");
    if (!status)
        return -1;
    char line[256];
    int threads = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "Threads: %d", &threads) == 1)
            break;
    std::fclose(status);
    return threads;
}

long Megabytes(std::size_t bytes)
{
    return long(bytes >> 20);
}

// 64 MB in blocks below the mapping threshold, freed below one kept block,
// which the heap's top cannot shrink past; answers the kept block and the
// resident bytes before the blocks were freed.
void *MakeFreeHoles(std::size_t *residentBeforeFree = nullptr)
{
    std::vector<void *> blocks;
    blocks.reserve(1024);
    for (int i = 0; i < 1024; ++i) {
        blocks.push_back(std::malloc(64 << 10));
        std::memset(blocks.back(), 4, 64 << 10);
    }
    // of a size no freed block has, so it comes from the heap's top
    void *kept = std::malloc(40000);
    Keep(kept);
    if (residentBeforeFree)
        *residentBeforeFree = ProcessResidentBytes();
    for (void *block : blocks)
        std::free(block);
    return kept;
}

// "--trim": the settings without the thread, and the trims called here.
int Trim()
{
    TProcessAllocatorSettings settings;
    settings.TrimInterval = std::chrono::milliseconds(0);
    if (!ConfigureProcessAllocator(settings))
        return 1;
    void *kept = MakeFreeHoles();
    const std::size_t resident = ProcessResidentBytes();
    // less free than asked for: nothing done
    const bool notDue = TrimFreeMemoryAbove(std::size_t(1) << 40);
    const std::size_t untrimmed = ProcessResidentBytes();
    const bool done = TrimFreeMemoryAbove(std::size_t(16) << 20);
    std::printf("resident=%ld untrimmed=%ld trimmed=%ld answers=%d%d threads=%d\n",
        Megabytes(resident), Megabytes(untrimmed), Megabytes(ProcessResidentBytes()),
        int(notDue), int(done), ThreadCount());
    std::free(kept);
    return 0;
}

// "--thread": the trimming thread, waking every millisecond, gives the holes
// back by itself; each of its trims wakes the wait, which ends once the
// resident size has fallen.
int TrimByThread()
{
    // static: the thread outlives this function and may still call back
    static std::mutex mutex;
    static std::condition_variable trimmedOnce;
    TProcessAllocatorSettings settings;
    settings.TrimInterval = std::chrono::milliseconds(1);
    settings.AfterTrim = [] {
        std::lock_guard lock(mutex);
        trimmedOnce.notify_all();
    };
    if (!ConfigureProcessAllocator(settings))
        return 1;
    // measured before the frees: the thread may trim at once after them
    std::size_t resident = 0;
    void *kept = MakeFreeHoles(&resident);
    {
        std::unique_lock lock(mutex);
        trimmedOnce.wait(lock,
            [resident] { return ProcessResidentBytes() + (std::size_t(24) << 20) <= resident; });
    }
    std::printf("resident=%ld trimmed=%ld\n", Megabytes(resident),
        Megabytes(ProcessResidentBytes()));
    std::free(kept);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::string(argv[1]) == "--trim")
        return Trim();
    if (argc > 1 && std::string(argv[1]) == "--thread")
        return TrimByThread();
    if (argc < 2 || std::string(argv[1]) != "--default") {
        if (!ConfigureProcessAllocator())
            return 1;
    }
    const std::size_t mapped = MappedBytesOfSecondLargeBlock();
    const int arenas = ArenasAfterEightThreads();
    std::printf("mapped=%zu arenas=%d\n", mapped, arenas);
    return 0;
}
