#pragma once

// A long print frees as much as it allocates: pages read back from the spool
// and written again, drawings decoded for the PDF file. The C library keeps
// what was freed for the next allocation, in holes between what stays, so
// the resident size would climb with the number of pages; these hand the
// free pages back to the system between pages and at the ends of the print's
// phases, where the program's trimming thread (zub_process_memory.h) would
// only come within its next second.

#include <QElapsedTimer>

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
