#pragma once
// Answers in constant time whether a live block of an allocator starts at an address.
// Every 16-byte granule of an address window of 4 GiB maps to one bit, through a root
// table (address bits 25 to 31), a second level (bits 18 to 24), a third level (bits 13
// to 17) and leaves of 16 words (word: bits 9 to 12, bit: bits 4 to 8) with a count of
// the bits set. Tables are made on first need; a leaf is freed when its count drops to 0.
// Windows are kept for any number of upper address words.
//
// The table takes no lock: its owner serialises every call.

#include <cstddef>
#include <cstdint>

class AllocationPointerTable
{
public:
    AllocationPointerTable();
    ~AllocationPointerTable();

    AllocationPointerTable(const AllocationPointerTable&) = delete;
    AllocationPointerTable& operator=(const AllocationPointerTable&) = delete;

    // Both answer how the table's own memory changed, in bytes.
    ptrdiff_t Insert(const void* address);
    ptrdiff_t Remove(const void* address);
    bool Contains(const void* address) const;

    // The bytes the tables take now.
    size_t GetTableBytes() const { return m_TableBytes; }

    static constexpr size_t kRootTableBytes = 129 * 8;
    static constexpr size_t kSecondTableBytes = 129 * 8;
    static constexpr size_t kThirdTableBytes = 33 * 8;
    static constexpr size_t kLeafBytes = 17 * 8;

private:
    struct Leaf
    {
        uint32_t bits[16];
        int32_t liveCount;
    };

    struct Region
    {
        uint32_t highWord;
        void** root;
    };

    Region* FindRegion(uint32_t highWord) const;
    Region* AddRegion(uint32_t highWord);
    Leaf* FindLeaf(const void* address) const;

    static const int kInlineRegions = 4;

    Region m_InlineRegions[kInlineRegions];
    Region* m_Regions;
    int m_RegionCount;
    int m_RegionCapacity;
    mutable int m_LastRegion;
    size_t m_TableBytes;
};
