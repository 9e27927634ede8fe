/*
 * Hands freed heap pages back to the system during a long print, and runs a slab allocator for
 * small objects. Allocate rounds the size up to a size class and takes a slot from that class's
 * first open block; Free finds the block from the object's address and releases it once it is
 * empty. A full block is in no list and returns to one with its next freed slot. One mutex guards
 * the lists, the block heads and the count.
 */
#include "print/zub_print_memory.h"

#include "foundation/system/zub_process_memory.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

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
    // Restarted after the trimming, so the time it took does not count towards the next interval.
    m_sinceReturn.restart();
}

// --- page lifetime blocks ---------------------------------------------------------------------

namespace
{

// Objects are kept in slots of a multiple of SlotStep bytes; each size has
// its own blocks. A block starts at a multiple of its size, so a slot finds
// its block's head by masking its address.
constexpr std::size_t SlotStep = 16;

struct TBlockHead {
    TBlockHead *Next = nullptr;
    TBlockHead *Previous = nullptr;
    // free slots of the block, linked through their first bytes
    void *FreeSlots = nullptr;
    std::size_t Used = 0;
    std::size_t SlotBytes = 0;
};

struct TFreeSlot {
    TFreeSlot *Next;
};

// Rounded up so that the first slot, and so each later one, lies on a 16-byte boundary: with
// 8-byte pointers the head's 40 bytes become 48.
constexpr std::size_t HeadBytes = (sizeof(TBlockHead) + SlotStep - 1) / SlotStep * SlotStep;

struct TSizeClass {
    // the blocks with a free slot
    TBlockHead *Open = nullptr;
};

struct TBlocks {
    std::mutex Lock;
    TSizeClass Classes[TPageLifetimeBlocks::MaxBytes / SlotStep + 1];
    int Count = 0;
};

TBlocks &Blocks()
{
    // never destroyed: objects may be freed by static destructors
    static TBlocks *blocks = new TBlocks;
    return *blocks;
}

void Unlink(TSizeClass &sizeClass, TBlockHead *block)
{
    if (block->Previous)
        block->Previous->Next = block->Next;
    else if (sizeClass.Open == block)
        sizeClass.Open = block->Next;
    if (block->Next)
        block->Next->Previous = block->Previous;
    block->Next = block->Previous = nullptr;
}

void LinkFirst(TSizeClass &sizeClass, TBlockHead *block)
{
    block->Previous = nullptr;
    block->Next = sizeClass.Open;
    if (sizeClass.Open)
        sizeClass.Open->Previous = block;
    sizeClass.Open = block;
}

TBlockHead *NewBlock(std::size_t slotBytes)
{
    // Aligning the block to its own size is what lets Free mask an address. aligned_alloc wants a
    // size that is a multiple of the alignment, which equal values meet.
    void *memory = std::aligned_alloc(TPageLifetimeBlocks::BlockBytes, TPageLifetimeBlocks::BlockBytes);
    if (!memory)
        throw std::bad_alloc();
    auto *block = new (memory) TBlockHead;
    block->SlotBytes = slotBytes;
    // the slots linked from the last to the first, so that the first is given first
    auto *base = static_cast<char *>(memory);
    const std::size_t slots = (TPageLifetimeBlocks::BlockBytes - HeadBytes) / slotBytes;
    for (std::size_t i = slots; i-- > 0;) {
        auto *slot = reinterpret_cast<TFreeSlot *>(base + HeadBytes + i * slotBytes);
        slot->Next = static_cast<TFreeSlot *>(block->FreeSlots);
        block->FreeSlots = slot;
    }
    return block;
}

} // namespace

void *TPageLifetimeBlocks::Allocate(std::size_t bytes)
{
    if (bytes == 0 || bytes > MaxBytes)
        return ::operator new(bytes);
    // A request for 40 bytes gets a slot of 48 and class 3.
    const std::size_t slotBytes = (bytes + SlotStep - 1) / SlotStep * SlotStep;
    TBlocks &blocks = Blocks();
    const std::lock_guard<std::mutex> guard(blocks.Lock);
    TSizeClass &sizeClass = blocks.Classes[slotBytes / SlotStep];
    TBlockHead *block = sizeClass.Open;
    if (!block) {
        block = NewBlock(slotBytes);
        ++blocks.Count;
        LinkFirst(sizeClass, block);
    }
    auto *slot = static_cast<TFreeSlot *>(block->FreeSlots);
    block->FreeSlots = slot->Next;
    ++block->Used;
    // A block leaves the list with its last slot, so a block found in Open has a free one and
    // needs no test above.
    if (!block->FreeSlots)
        Unlink(sizeClass, block);
    return slot;
}

void TPageLifetimeBlocks::Free(void *object, std::size_t bytes) noexcept
{
    if (!object)
        return;
    // The size has to fall on the same side of this test as in Allocate, since it alone tells heap
    // objects from slots. For a slot the block's head then supplies the exact size.
    if (bytes == 0 || bytes > MaxBytes) {
        ::operator delete(object);
        return;
    }
    TBlocks &blocks = Blocks();
    const std::lock_guard<std::mutex> guard(blocks.Lock);
    // With blocks of 0x40000 bytes, an object at 0x51230 belongs to the block at 0x40000.
    auto *block = reinterpret_cast<TBlockHead *>(
        reinterpret_cast<std::uintptr_t>(object) & ~std::uintptr_t(BlockBytes - 1));
    TSizeClass &sizeClass = blocks.Classes[block->SlotBytes / SlotStep];
    // Read before the slot is put back, because afterwards the block no longer looks full.
    const bool wasFull = !block->FreeSlots;
    auto *slot = static_cast<TFreeSlot *>(object);
    slot->Next = static_cast<TFreeSlot *>(block->FreeSlots);
    block->FreeSlots = slot;
    --block->Used;
    if (block->Used == 0) {
        if (!wasFull)
            Unlink(sizeClass, block);
        block->~TBlockHead();
        std::free(block);
        --blocks.Count;
        return;
    }
    if (wasFull)
        LinkFirst(sizeClass, block);
}

int TPageLifetimeBlocks::BlockCount()
{
    TBlocks &blocks = Blocks();
    const std::lock_guard<std::mutex> guard(blocks.Lock);
    return blocks.Count;
}
