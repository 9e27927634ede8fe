#pragma once

// A long print frees as much as it allocates: pages read back from the spool
// and written again, drawings decoded for the PDF file. The C library keeps
// what was freed for the next allocation, in holes between what stays, so
// the resident size would climb with the number of pages; these hand the
// free pages back to the system between pages and at the ends of the print's
// phases, where the program's trimming thread (zub_process_memory.h) would
// only come within its next second.

#include <QElapsedTimer>

#include <cstddef>

// Returns the free pages of the C heap to the system, whatever their amount.
void ReturnFreedMemory();

// Returns the freed memory at most every IntervalMs of work: at a page or
// fill-in boundary, where nothing large is held.
class TFreedMemoryReturner
{
public:
    static constexpr qint64 IntervalMs = 500;

    // Returns the freed memory now and starts the interval.
    TFreedMemoryReturner();
    void Tick();

private:
    QElapsedTimer m_sinceReturn;
};

// The small objects that a long print keeps for each of its pages (a record
// for each page, what a layout attaches to it, the bookmarks, the fill-ins
// that wait for the page numbers) come from blocks of their own instead of
// the C heap: a long print makes them one by one
// among the much larger data of its pass, and once that is freed each of
// them would keep a page of the heap resident around it. A block goes back
// to the system when its last object is freed. Objects of up to MaxBytes;
// larger requests go to the C heap.
class TPageLifetimeBlocks
{
public:
    static constexpr std::size_t MaxBytes = 256;
    // big enough to be mapped by itself, not carved from the heap
    static constexpr std::size_t BlockBytes = std::size_t(256) << 10;

    static void *Allocate(std::size_t bytes);
    static void Free(void *object, std::size_t bytes) noexcept;
    // The blocks held now (for tests).
    static int BlockCount();
};

// A base whose objects (and those of its derived classes) come from the page
// lifetime blocks.
class TPageLifetimeObject
{
public:
    static void *operator new(std::size_t bytes) { return TPageLifetimeBlocks::Allocate(bytes); }
    static void operator delete(void *object, std::size_t bytes) noexcept
    {
        TPageLifetimeBlocks::Free(object, bytes);
    }
};
