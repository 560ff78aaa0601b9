#pragma once
// Working arrays that the render path fills every frame keep their memory from one frame to the
// next: a KeptArrayMemory made right after an empty local array lends it a block kept from an
// earlier use of an array of the same element type, and takes the block back, emptied, when the
// scope ends. A frame of the same scene then grows none of its working arrays once the first
// frame has. Uses nest (a camera rendered while another renders borrows the next block); each
// thread keeps its own blocks, at most kKeptArrayBlocks of a type. The blocks are heap memory of
// the array's label (never the temporary allocator's, whose blocks must go in order) and stay
// until the process ends.

#include <atomic>
#include <new>

#include "Runtime/Core/Containers/DynamicArray.h"

constexpr int kKeptArrayBlocks = 8;

template <class T>
class KeptArrayMemory
{
public:
    // The array must be empty and hold no memory; label is the kept block's label (the
    // array's own unless it is the temporary one).
    explicit KeptArrayMemory(dynamic_array<T>& array, MemoryLabel label = kMemDynamicArray) : m_Array(array)
    {
        Blocks& blocks = ThreadBlocks();
        if (blocks.free > 0)
        {
            --blocks.free;
            m_Array.swap(blocks.arrays()[blocks.free]);
        }
        else
            m_Array.set_memory_label(label);
    }
    ~KeptArrayMemory()
    {
        Blocks& blocks = ThreadBlocks();
        m_Array.clear();
        if (blocks.free < kKeptArrayBlocks && m_Array.owns_data())
        {
            m_Array.swap(blocks.arrays()[blocks.free]);
            ++blocks.free;
        }
    }
    KeptArrayMemory(const KeptArrayMemory&) = delete;
    KeptArrayMemory& operator=(const KeptArrayMemory&) = delete;

private:
    struct Blocks
    {
        // Arrays never destroyed: they outlive the memory manager's teardown at exit.
        alignas(dynamic_array<T>) unsigned char storage[sizeof(dynamic_array<T>) * kKeptArrayBlocks];
        int free = 0;
        Blocks* next = nullptr;
        dynamic_array<T>* arrays() { return std::launder(reinterpret_cast<dynamic_array<T>*>(storage)); }
    };
    static Blocks& ThreadBlocks()
    {
        thread_local Blocks* blocks = nullptr;
        if (blocks == nullptr)
        {
            blocks = new Blocks();
            for (int i = 0; i < kKeptArrayBlocks; ++i)
                new (blocks->arrays() + i) dynamic_array<T>(kMemDynamicArray);
            // Kept reachable from a global list, so that leak checks do not count the blocks of
            // threads that have ended.
            static std::atomic<Blocks*> all{nullptr};
            blocks->next = all.load(std::memory_order_relaxed);
            while (!all.compare_exchange_weak(blocks->next, blocks, std::memory_order_release, std::memory_order_relaxed))
            {
            }
        }
        return *blocks;
    }

    dynamic_array<T>& m_Array;
};
