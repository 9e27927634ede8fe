#include "print/zub_print_memory.h"

#include "foundation/system/zub_process_memory.h"

void ReturnFreedMemory()
{
    TrimFreeMemoryAbove(0);
}

TFreedMemoryReturner::TFreedMemoryReturner()
{
    ReturnFreedMemory();
    m_sinceReturn.start();
}

void TFreedMemoryReturner::Tick()
{
    if (m_sinceReturn.elapsed() < IntervalMs)
        return;
    ReturnFreedMemory();
    m_sinceReturn.restart();
}
