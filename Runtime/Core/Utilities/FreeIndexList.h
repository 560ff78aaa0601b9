#pragma once
// Hands out small integer identifiers and takes them back; the identifier released last
// is handed out next. Index 0 is never handed out. Used from one thread.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Allocator/STLAllocator.h"

class FreeIndexList
{
public:
    FreeIndexList();

    uint32_t Allocate();
    void Release(uint32_t index);

private:
    // Entry i of a free index holds the next free index.
    std::vector<uint32_t, stl_allocator<uint32_t, kMemDynamicArray>> m_Next;
    uint32_t m_Head;
};
