#pragma once
// Lays out a blob: one contiguous block in which structures point to each other by
// self-relative offsets instead of addresses, so that it can be copied or moved as plain
// bytes. A blob transfer walks a structure's fields: it stores each value at the fill
// position of the block being filled, and at each pointer stores the offset to data it
// then places further down the buffer in a block of its own.
//
// An offset is counted from the offset field's own first byte to the first byte of the
// pointed-to block; 0 is null. It is 8 bytes wide for the running program's layout and for
// the 64-bit targets, 4 bytes otherwise. In the running program's layout an offset field
// takes 16 bytes: the offset and a second word, left 0, where the program's offset
// pointers keep their target's address.

#include <cstddef>
#include <cstdint>
#include <deque>

#include "Runtime/Core/Containers/DynamicArray.h"

class BlobWriter
{
public:
    // Multi-byte values and offsets are written byte-swapped (big-endian).
    static constexpr uint32_t kSwapEndianess = 0x200;
    // The target platform value of the running program's own layout.
    static constexpr int32_t kNativeLayout = -2;
    // The three fields of a location record for a null pointer.
    static constexpr uint64_t kNullLocation = 0xfffff;

    // One open block.
    struct Block
    {
        uint64_t position;     // of its first byte in the buffer
        uint64_t fillOffset;   // of the next value, inside the block
        const void* source;    // the structure in memory the block copies
        uint64_t size;
    };

    // Where an offset field went, for ShareIdenticalData.
    struct Location
    {
        uint64_t field;          // buffer offset of the offset field
        uint64_t target;         // buffer offset where the pointed-to block starts
        uint64_t bufferLength;   // the buffer's length before that block
    };

    BlobWriter() = default;

    // Writes into buffer, which the caller owns. Sharing of identical data is off.
    void Init(dynamic_array<uint8_t>& buffer, uint32_t options, int32_t targetPlatform);

    // Opens a block of size bytes at the end of the buffer at the given alignment (a power
    // of two); the new bytes, the gap before the block included, are 0.
    void WriteData(size_t size, const void* source, size_t alignment);
    // Closes the top block, once its last field has been visited.
    void CloseBlock();

    // Stores the offset field for a pointer at the top block's fill position; a non-null
    // pointer's data must then be opened with WriteData at the same alignment, and the
    // next value visited opens it. location, when given, receives where it all went.
    void WriteOffset(bool nonNull, Location* location, size_t alignment);
    // With sharing on, replaces the block just written by a reference to identical earlier
    // bytes at a multiple of alignment, and cuts the buffer back.
    void ShareIdenticalData(const Location& location, size_t alignment);

    // The blob transfer's store of one value: opens (and afterwards closes) a block of its
    // own when the start-new-block flag is set; aligns the fill position, stores the bytes
    // (swapped when swapping) and advances the fill offset.
    void WriteValue(const void* value, size_t size, size_t alignment);
    // Rounds the top block's fill offset up so that the next value's buffer position is a
    // multiple of alignment; the blob transfer does this before each offset field (8).
    void AlignFillOffset(size_t alignment);

    bool IsNativeLayout() const { return m_TargetPlatform == kNativeLayout; }
    BlobWriter& Self() { return *this; }

    bool StartsNewBlock() const { return m_StartNewBlock; }
    // 8 or 4.
    size_t OffsetWidth() const { return m_WideOffsets ? 8 : 4; }
    // Sharing of identical data is off unless switched on here; the engine never does.
    void SetShareIdenticalData(bool share) { m_ShareIdenticalData = share; }
    size_t GetOpenBlockCount() const { return m_Blocks.size(); }
    const Block& GetTopBlock() const { return m_Blocks.back(); }

private:
    // Writes size bytes at buffer offset position, swapped when swapping; nothing beyond
    // the buffer's end is ever written.
    void Store(uint64_t position, const void* bytes, size_t size);

    dynamic_array<uint8_t>* m_Buffer = nullptr;
    uint32_t m_Options = 0;
    int32_t m_TargetPlatform = kNativeLayout;
    bool m_StartNewBlock = true;
    bool m_ShareIdenticalData = false;
    bool m_WideOffsets = true;
    bool m_Swap = false;
    // 32-byte records, 16 to a 512-byte chunk.
    std::deque<Block> m_Blocks;
};
