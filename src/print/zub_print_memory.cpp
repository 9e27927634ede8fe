#include "print/zub_print_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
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
