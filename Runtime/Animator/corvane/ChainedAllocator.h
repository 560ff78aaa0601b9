#pragma once
// A bump allocator over a chain of blocks on the label "Animation", for constants that are
// built once and freed together: an allocation is a bounds test and a pointer bump, with no
// header and no free list; single allocations are never given back, only every block at
// once by Reset or destruction.
//
// A block is a header of three 64-bit words (next block, start of the usable area, usable
// capacity) and the usable area from the first 16-byte boundary after it: capacity + 39
// bytes in all. Blocks added on demand hold the block size, or the allocation when it is
// larger. AddBlock gives the chain a block of a size the caller knows (a stored constant's
// size), so that a whole constant lands in one contiguous block.
//
// One allocator belongs to one constant being built or read, on one thread at a time.

#include <cstddef>
#include <cstdint>

#include "Runtime/Animator/corvane/Allocator.h"

namespace corvane
{
namespace memory
{
class ChainedAllocator : public Allocator
{
public:
    explicit ChainedAllocator(uint64_t blockSize) : m_BlockSize(blockSize) {}
    ~ChainedAllocator() override { Reset(); }
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    // Rounds the position up to alignment in the tail block; a chain that is empty, or whose
    // tail lacks size + alignment - 1 bytes, gets a block first. Null (and nothing changed)
    // when that block cannot be had.
    void* Allocate(size_t size, size_t alignment) override;
    // Nothing: memory comes back only through Reset.
    void Deallocate(void*) override {}
    // Appends a block of size usable bytes (at least the block size unless the chain is
    // empty) and moves the position to its start; what the old tail had left is not used
    // again. 0, or a block that cannot be had, changes nothing.
    void AddBlock(size_t size);
    // Frees every block; the next allocation starts a fresh chain.
    void Reset();

    uint64_t GetBlockSize() const { return m_BlockSize; }
    // What the chain holds, first block first, for callers that check where a constant lies.
    size_t GetBlockCount() const;
    size_t GetBlockCapacity(size_t index) const;
    const uint8_t* GetBlockStart(size_t index) const;

private:
    struct Block
    {
        Block* next;
        uint8_t* start;
        uint64_t capacity;
    };
    static Block* MakeBlock(size_t capacity);
    const Block* BlockAt(size_t index) const;

    Block* m_Head = nullptr;
    Block* m_Tail = nullptr;
    uint8_t* m_Position = nullptr;
    uint64_t m_BlockSize;
};
} // namespace memory
} // namespace corvane
