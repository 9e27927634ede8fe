#pragma once

// The process's allocator settings, made once at the start of a program
// before its threads exist (the viewer's entry and the whole-catalogue print
// benchmark call the same function).
//
// glibc's defaults suit short programs badly: every thread that allocates
// may get its own arena (up to eight per core), each keeping what its thread
// freed; and the threshold above which a block is mapped by itself rises to
// the largest block freed, so that after the first large picture every
// later one comes from the heap and leaves a hole there when freed. A long
// run (a whole catalogue printed, many drawings shown) then holds far more
// memory than it uses. And the free room between blocks still in use stays
// resident until malloc_trim gives its pages back: a thread of the program
// does that once a second while there is much of it.

#include <chrono>
#include <cstddef>
#include <functional>

// The settings ConfigureProcessAllocator makes.
struct TProcessAllocatorSettings {
    int ArenaMax = 2; // arenas for all threads together
    // Blocks from this size on are mapped by themselves and given back to the
    // system when freed; a fixed value, no longer raised by frees.
    // (glibc then also keeps giving back free memory above 128 KB at the
    // heap's top at once, where its default raises that limit too.)
    std::size_t MmapThreshold = std::size_t(128) << 10;
    // Free memory inside the heaps (holes the top trim cannot reach) is given
    // back this often when there is more of it than TrimFreeBytes; no
    // trimming thread for an interval of 0.
    std::chrono::milliseconds TrimInterval { 1000 };
    std::size_t TrimFreeBytes = std::size_t(16) << 20;
    // Called on the trimming thread after each trim it made (none if empty).
    std::function<void()> AfterTrim;
};

// Applies the settings to the process's allocator and starts the trimming
// thread (once per process; it ends with the program); false when the
// allocator refused one of the settings (the others still apply).
bool ConfigureProcessAllocator(const TProcessAllocatorSettings &settings = {});

// Gives the free pages inside the allocator's heaps back to the system when
// more than freeBytes are free there; true when it did.
bool TrimFreeMemoryAbove(std::size_t freeBytes);

// The trimming thread's view after a trim and now: the allocator's free
// bytes and the process's resident bytes.
struct TTrimMark {
    std::size_t Free = 0;
    std::size_t Resident = 0;
};
// Whether the thread trims again: 4 MB more free or resident than after the
// last trim (a trim walks every free block, so not while nothing changed).
bool TrimIsDue(const TTrimMark &last, const TTrimMark &now);

// The process's resident memory in bytes (/proc/self/statm); 0 when it
// cannot be read.
std::size_t ProcessResidentBytes();
