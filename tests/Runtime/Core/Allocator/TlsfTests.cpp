/*
 * Exercises the TLSF heap on memory the tests own: the smallest pool, size rounding, merging of
 * freed neighbours, reallocation and a long random workload. Heap pairs a buffer with the handle
 * created inside it, and Walk sums up the blocks found there. The tests call tlsf_check for
 * structural damage, expecting 0, while pointers, sizes and fill bytes show whether the blocks
 * themselves are right.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/tlsf/tlsf.h"

namespace
{
// The handle points into the buffer, so a copied Heap would still refer to the original's memory.
// memory must stay declared before tlsf, because members are initialised in that order. tlsf is
// null when the pool is refused.
struct Heap
{
    // The extra word covers sizes that are not a multiple of 8, and uint64_t elements give the
    // pool its 8-byte alignment.
    explicit Heap(size_t bytes) : memory(bytes / 8 + 1), tlsf(tlsf_create(memory.data(), bytes)) {}
    std::vector<uint64_t> memory;
    tlsf_t tlsf;
};

struct WalkTotals
{
    int freeBlocks = 0;
    int usedBlocks = 0;
    size_t freeBytes = 0;
};

// Called by tlsf_walk for each block; user carries the WalkTotals that Walk passed in.
void CountBlocks(void*, size_t size, int used, void* user)
{
    WalkTotals* totals = (WalkTotals*)user;
    if (used)
        ++totals->usedBlocks;
    else
    {
        ++totals->freeBlocks;
        totals->freeBytes += size;
    }
}

WalkTotals Walk(tlsf_t tlsf)
{
    WalkTotals totals;
    tlsf_walk(tlsf, CountBlocks, &totals);
    return totals;
}
}

TEST(Tlsf, RefusesPoolsBelowTheMinimumAndServesTheSmallestBlockAtIt)
{
    Heap tooSmall(kTlsfMinimumPoolSize - 1);
    EXPECT_EQ(tooSmall.tlsf, nullptr);

    Heap smallest(kTlsfMinimumPoolSize);
    ASSERT_NE(smallest.tlsf, nullptr);
    // One block of the minimum size uses up the whole pool, so even a single further byte is
    // refused.
    void* only = tlsf_malloc(smallest.tlsf, 24);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(tlsf_malloc(smallest.tlsf, 1), nullptr);
    EXPECT_EQ(tlsf_check(smallest.tlsf), 0);
}

TEST(Tlsf, RoundsSizesToEightBytesWithAMinimumOf24)
{
    Heap heap(65536);
    struct Case
    {
        // 25 goes up to 32 and 100 to 104, while 1000 is already a multiple of 8 and stays.
        size_t request;
        size_t blockSize;
    } cases[] = {{0, 24}, {1, 24}, {24, 24}, {25, 32}, {100, 104}, {1000, 1000}};
    for (const Case& c : cases)
    {
        void* block = tlsf_malloc(heap.tlsf, c.request);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ((uintptr_t)block % 8, 0u);
        EXPECT_EQ(tlsf_block_size(block), c.blockSize) << c.request;
    }
    EXPECT_EQ(tlsf_check(heap.tlsf), 0);
}

TEST(Tlsf, FreedNeighboursMergeBackIntoOneArea)
{
    Heap heap(65536);
    WalkTotals empty = Walk(heap.tlsf);
    ASSERT_EQ(empty.freeBlocks, 1);

    void* a = tlsf_malloc(heap.tlsf, 1000);
    void* b = tlsf_malloc(heap.tlsf, 2000);
    void* c = tlsf_malloc(heap.tlsf, 3000);
    tlsf_free(heap.tlsf, a);
    tlsf_free(heap.tlsf, c);
    WalkTotals holes = Walk(heap.tlsf);
    // c merged with the free space behind it, so b separates just two free areas: a's hole and the
    // tail.
    EXPECT_EQ(holes.usedBlocks, 1);
    EXPECT_EQ(holes.freeBlocks, 2);
    EXPECT_EQ(tlsf_check(heap.tlsf), 0);

    tlsf_free(heap.tlsf, b);
    WalkTotals merged = Walk(heap.tlsf);
    EXPECT_EQ(merged.usedBlocks, 0);
    EXPECT_EQ(merged.freeBlocks, 1);
    // Equal byte counts show that the space for the block headers came back as well.
    EXPECT_EQ(merged.freeBytes, empty.freeBytes);
    EXPECT_EQ(tlsf_check(heap.tlsf), 0);
}

TEST(Tlsf, ReallocateGrowsInPlaceIntoAFreeNeighbourAndMovesOtherwise)
{
    Heap heap(65536);
    char* a = (char*)tlsf_malloc(heap.tlsf, 64);
    memset(a, 'a', 64);
    // Only free space follows a, so it can grow from 64 to 512 bytes without moving.
    EXPECT_EQ(tlsf_realloc(heap.tlsf, a, 512), a);

    // Takes the space right behind a, so the next growth has to move it.
    char* b = (char*)tlsf_malloc(heap.tlsf, 64);
    char* moved = (char*)tlsf_realloc(heap.tlsf, a, 4096);
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, a);
    EXPECT_EQ(std::string(moved, 64), std::string(64, 'a'));

    EXPECT_EQ(tlsf_realloc(heap.tlsf, moved, 100), moved);
    EXPECT_EQ(tlsf_block_size(moved), 104u);
    // 1 MiB can never fit in a 64 KiB heap. The failed call leaves b allocated and the structure
    // intact.
    EXPECT_EQ(tlsf_realloc(heap.tlsf, b, 1 << 20), nullptr);
    EXPECT_EQ(tlsf_check(heap.tlsf), 0);
}

TEST(Tlsf, RandomWorkloadKeepsContentsAndStructure)
{
    Heap heap(1 << 20);
    // The fixed seed repeats the same sequence on each run, so a failing step can be reproduced.
    std::mt19937 random(7);
    struct Live
    {
        unsigned char* block;
        size_t size;
        unsigned char fill;
    };
    std::vector<Live> live;
    for (int step = 0; step < 4000; ++step)
    {
        // 0 allocates, 1 frees and 2 reallocates; with nothing live, the step allocates whatever
        // was drawn.
        int action = (int)(random() % 3);
        if (action == 0 || live.empty())
        {
            size_t size = 1 + random() % 3000;
            unsigned char* block = (unsigned char*)tlsf_malloc(heap.tlsf, size);
            // A full heap is a valid outcome here, so the step is simply dropped.
            if (block == nullptr)
                continue;
            unsigned char fill = (unsigned char)random();
            memset(block, fill, size);
            live.push_back({block, size, fill});
            continue;
        }
        size_t index = random() % live.size();
        Live& entry = live[index];
        // Each live block is filled with one byte value, so a write from a neighbouring block or
        // the heap's own bookkeeping shows up as a mismatch.
        for (size_t i = 0; i < entry.size; ++i)
            ASSERT_EQ(entry.block[i], entry.fill);
        if (action == 1)
        {
            tlsf_free(heap.tlsf, entry.block);
            live.erase(live.begin() + (ptrdiff_t)index);
        }
        else
        {
            size_t size = 1 + random() % 6000;
            unsigned char* moved = (unsigned char*)tlsf_realloc(heap.tlsf, entry.block, size);
            // A failed reallocation leaves the old block valid, so the entry stays as it was.
            if (moved == nullptr)
                continue;
            // Only the smaller of the two sizes is preserved: growing from 100 to 300 bytes keeps
            // 100, and the rest is undefined until the refill below.
            for (size_t i = 0; i < std::min(size, entry.size); ++i)
                ASSERT_EQ(moved[i], entry.fill);
            memset(moved, entry.fill, size);
            entry.block = moved;
            entry.size = size;
        }
        if (step % 200 == 0)
        {
            ASSERT_EQ(tlsf_check(heap.tlsf), 0) << "step " << step;
        }
    }
    for (Live& entry : live)
        tlsf_free(heap.tlsf, entry.block);
    EXPECT_EQ(tlsf_check(heap.tlsf), 0);
    // With everything freed, the heap must have merged back into a single area, however the blocks
    // were scattered.
    EXPECT_EQ(Walk(heap.tlsf).freeBlocks, 1);
}
