// Plays a program that sets up its allocator as the viewer does (or, with
// "--default", keeps glibc's defaults) and prints what the allocator did:
//   mapped=<bytes of a 4 MB block allocated after a first one was freed that
//          are mapped by themselves>
//   arenas=<arenas after eight threads allocated at the same time>
// With "--trim" (the settings without the trimming thread, which would trim
// at a time of its own) it prints
//   resident=<MB resident after 64 MB of small blocks were freed below one
//            kept block> trimmed=<MB resident after TrimFreeMemoryAbove>
// Its own process, so that no earlier thread has made arenas already; it ends
// with the trimming thread running, which must let it end.

#include "foundation/system/zub_process_memory.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <latch>
#include <unistd.h>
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

// The process's resident memory in MB.
long ResidentMegabytes()
{
    long pages = 0;
    long resident = 0;
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm || std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = -1;
    if (statm)
        std::fclose(statm);
    return resident < 0 ? -1 : resident * ::sysconf(_SC_PAGESIZE) / (1 << 20);
}

int Trim()
{
    TProcessAllocatorSettings settings;
    settings.TrimInterval = std::chrono::milliseconds(0);
    if (!ConfigureProcessAllocator(settings))
        return 1;
    // 64 MB in blocks below the mapping threshold, one block after them kept:
    // the heap's top cannot shrink past it
    std::vector<void *> blocks;
    for (int i = 0; i < 1024; ++i) {
        blocks.push_back(std::malloc(64 << 10));
        std::memset(blocks.back(), 4, 64 << 10);
    }
    void *kept = std::malloc(100);
    Keep(kept);
    for (void *block : blocks)
        std::free(block);
    const long resident = ResidentMegabytes();
    TrimFreeMemoryAbove(std::size_t(16) << 20);
    std::printf("resident=%ld trimmed=%ld\n", resident, ResidentMegabytes());
    std::free(kept);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::string(argv[1]) == "--trim")
        return Trim();
    if (argc < 2 || std::string(argv[1]) != "--default") {
        if (!ConfigureProcessAllocator())
            return 1;
    }
    const std::size_t mapped = MappedBytesOfSecondLargeBlock();
    const int arenas = ArenasAfterEightThreads();
    std::printf("mapped=%zu arenas=%d\n", mapped, arenas);
    return 0;
}
