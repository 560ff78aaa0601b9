/*
 * Keeps a sparse bitmap of block addresses, split by the upper 32 address bits into regions that
 * each own a tree of tables. Insert walks down from the region's root and makes what is missing,
 * while Remove and Contains share FindLeaf, which makes nothing and stops at the first gap. The
 * byte total in m_TableBytes moves with the tables and with a region array on the heap, and Insert
 * and Remove report their effect on it. Lookups also write the shared m_LastRegion hint, so even
 * Contains must not run beside another call.
 */
#include "Runtime/Core/Allocator/AllocationPointerTable.h"

#include <cstring>

#include "Runtime/Core/Allocator/LowLevelAllocator.h"

namespace
{
// The five index helpers cut the lower 32 bits into slots. For 0x12345670 they give root 9, second
// 13, third 2, word 11 and bit 7. The lowest four bits are dropped, so 0x12345678 lands on the
// same bit.
inline unsigned RootIndex(uintptr_t address) { return (unsigned)(address >> 25) & 127; }
inline unsigned SecondIndex(uintptr_t address) { return (unsigned)(address >> 18) & 127; }
inline unsigned ThirdIndex(uintptr_t address) { return (unsigned)(address >> 13) & 31; }
inline unsigned WordIndex(uintptr_t address) { return (unsigned)(address >> 9) & 15; }
inline unsigned BitIndex(uintptr_t address) { return (unsigned)(address >> 4) & 31; }
inline uint32_t HighWord(uintptr_t address) { return (uint32_t)((uint64_t)address >> 32); }

// Frees bottom up, because each table holds the sole pointers to the tables below it.
void FreeTables(void** root)
{
    for (int i = 0; i < 128; ++i)
    {
        void** second = (void**)root[i];
        if (second == nullptr)
            continue;
        for (int j = 0; j < 128; ++j)
        {
            void** third = (void**)second[j];
            if (third == nullptr)
                continue;
            for (int k = 0; k < 32; ++k)
                LowLevelAllocator::Free(third[k]);
            LowLevelAllocator::Free(third);
        }
        LowLevelAllocator::Free(second);
    }
    LowLevelAllocator::Free(root);
}
}

AllocationPointerTable::AllocationPointerTable()
    : m_Regions(m_InlineRegions), m_RegionCount(0), m_RegionCapacity(kInlineRegions), m_LastRegion(0), m_TableBytes(0)
{
    memset(m_InlineRegions, 0, sizeof(m_InlineRegions));
}

// Regions are released here and nowhere else, so until now their number can only grow. The array
// itself is freed only if AddRegion has moved it out of the inline storage.
AllocationPointerTable::~AllocationPointerTable()
{
    for (int i = 0; i < m_RegionCount; ++i)
        FreeTables(m_Regions[i].root);
    if (m_Regions != m_InlineRegions)
        LowLevelAllocator::Free(m_Regions);
}

// Returns a pointer into m_Regions, which holds only until AddRegion next grows the array.
AllocationPointerTable::Region* AllocationPointerTable::FindRegion(uint32_t highWord) const
{
    // The count check matters while the table is empty: the zeroed first inline entry would
    // otherwise match upper word 0 and yield a null root.
    if (m_LastRegion < m_RegionCount && m_Regions[m_LastRegion].highWord == highWord)
        return &m_Regions[m_LastRegion];
    for (int i = 0; i < m_RegionCount; ++i)
    {
        if (m_Regions[i].highWord == highWord)
        {
            m_LastRegion = i;
            return &m_Regions[i];
        }
    }
    return nullptr;
}

// Appends a region without looking for a duplicate, so the caller must have had null from
// FindRegion first.
AllocationPointerTable::Region* AllocationPointerTable::AddRegion(uint32_t highWord)
{
    // The root is taken before the array grows, so a failure of either allocation leaves the
    // regions and the byte total as they were.
    void** root = (void**)LowLevelAllocator::Calloc(1, kRootTableBytes);
    if (root == nullptr)
        return nullptr;
    if (m_RegionCount == m_RegionCapacity)
    {
        int capacity = m_RegionCapacity * 2;
        Region* regions = (Region*)LowLevelAllocator::Malloc(sizeof(Region) * (size_t)capacity);
        if (regions == nullptr)
        {
            LowLevelAllocator::Free(root);
            return nullptr;
        }
        memcpy(regions, m_Regions, sizeof(Region) * (size_t)m_RegionCount);
        // Inline storage is part of the object and was never added to m_TableBytes, so the first
        // growth from 4 to 8 entries only adds. Later growths also free the old array and take its
        // bytes off.
        if (m_Regions != m_InlineRegions)
        {
            LowLevelAllocator::Free(m_Regions);
            m_TableBytes -= sizeof(Region) * (size_t)m_RegionCapacity;
        }
        m_Regions = regions;
        m_RegionCapacity = capacity;
        m_TableBytes += sizeof(Region) * (size_t)capacity;
    }
    Region* region = &m_Regions[m_RegionCount++];
    region->highWord = highWord;
    region->root = root;
    m_TableBytes += kRootTableBytes;
    return region;
}

// If a table cannot be allocated, the address stays unrecorded and the result covers just the
// tables made up to that point. Those stay linked for a later call.
ptrdiff_t AllocationPointerTable::Insert(const void* address)
{
    uintptr_t value = (uintptr_t)address;
    size_t before = m_TableBytes;

    Region* region = FindRegion(HighWord(value));
    if (region == nullptr && (region = AddRegion(HighWord(value))) == nullptr)
        return (ptrdiff_t)(m_TableBytes - before);

    // A reference to the slot itself, so that a new table is linked into its parent by the same
    // assignment that receives it.
    void**& second = (void**&)region->root[RootIndex(value)];
    if (second == nullptr)
    {
        if ((second = (void**)LowLevelAllocator::Calloc(1, kSecondTableBytes)) == nullptr)
            return (ptrdiff_t)(m_TableBytes - before);
        m_TableBytes += kSecondTableBytes;
    }
    void**& third = (void**&)second[SecondIndex(value)];
    if (third == nullptr)
    {
        if ((third = (void**)LowLevelAllocator::Calloc(1, kThirdTableBytes)) == nullptr)
            return (ptrdiff_t)(m_TableBytes - before);
        m_TableBytes += kThirdTableBytes;
    }
    Leaf*& leaf = (Leaf*&)third[ThirdIndex(value)];
    if (leaf == nullptr)
    {
        if ((leaf = (Leaf*)LowLevelAllocator::Calloc(1, kLeafBytes)) == nullptr)
            return (ptrdiff_t)(m_TableBytes - before);
        m_TableBytes += kLeafBytes;
    }

    uint32_t mask = 1u << BitIndex(value);
    uint32_t& word = leaf->bits[WordIndex(value)];
    // Inserting an address twice must not raise liveCount twice, or the leaf would never reach
    // zero again.
    if ((word & mask) == 0)
    {
        word |= mask;
        ++leaf->liveCount;
    }
    return (ptrdiff_t)(m_TableBytes - before);
}

AllocationPointerTable::Leaf* AllocationPointerTable::FindLeaf(const void* address) const
{
    uintptr_t value = (uintptr_t)address;
    Region* region = FindRegion(HighWord(value));
    if (region == nullptr)
        return nullptr;
    void** second = (void**)region->root[RootIndex(value)];
    if (second == nullptr)
        return nullptr;
    void** third = (void**)second[SecondIndex(value)];
    if (third == nullptr)
        return nullptr;
    return (Leaf*)third[ThirdIndex(value)];
}

// An address that was not recorded changes nothing and gives 0. Otherwise the result is 0 or, when
// the leaf's last bit goes, minus kLeafBytes.
ptrdiff_t AllocationPointerTable::Remove(const void* address)
{
    uintptr_t value = (uintptr_t)address;
    Leaf* leaf = FindLeaf(address);
    if (leaf == nullptr)
        return 0;
    uint32_t mask = 1u << BitIndex(value);
    uint32_t& word = leaf->bits[WordIndex(value)];
    if ((word & mask) == 0)
        return 0;
    word &= ~mask;
    if (--leaf->liveCount != 0)
        return 0;

    // FindLeaf has just succeeded on this path, so none of these levels can be null. The slot is
    // cleared so that later lookups do not reach the freed leaf; the upper tables stay for reuse.
    Region* region = FindRegion(HighWord(value));
    void** second = (void**)region->root[RootIndex(value)];
    void** third = (void**)second[SecondIndex(value)];
    third[ThirdIndex(value)] = nullptr;
    LowLevelAllocator::Free(leaf);
    m_TableBytes -= kLeafBytes;
    return -(ptrdiff_t)kLeafBytes;
}

bool AllocationPointerTable::Contains(const void* address) const
{
    uintptr_t value = (uintptr_t)address;
    // Without this test 0x1008 would be answered with the bit of 0x1000, as both share one
    // granule.
    if ((value & 15) != 0)
        return false;
    const Leaf* leaf = FindLeaf(address);
    return leaf != nullptr && (leaf->bits[WordIndex(value)] & (1u << BitIndex(value))) != 0;
}
