/*
 * Fills a growing byte buffer through a stack of open blocks. After Init, a non-null WriteOffset
 * sets the start-new-block flag, and the next WriteData or WriteValue places the pointed-to data
 * at the buffer's end; values written without the flag go to the top block's fill position. Blocks
 * hold buffer offsets, not addresses, so they stay valid when the buffer reallocates. Closing a
 * block resumes its parent where it left off.
 */
#include "Runtime/Core/Transfer/BlobWriter.h"

#include <cstring>

namespace
{
uint64_t RoundUp(uint64_t value, size_t alignment)
{
    // The cast precedes the complement so that the mask has 64 bits even where size_t is narrower.
    // 13 at alignment 8 becomes 20, then 16.
    return (value + alignment - 1) & ~(uint64_t)(alignment - 1);
}

bool HasWideOffsets(int32_t targetPlatform)
{
    switch (targetPlatform)
    {
    case BlobWriter::kNativeLayout:
    case 19:
    case 22:
    case 24:
    case 25:
        return true;
    default:
        return false;
    }
}
}

void BlobWriter::Init(dynamic_array<uint8_t>& buffer, uint32_t options, int32_t targetPlatform)
{
    m_Buffer = &buffer;
    m_Options = options;
    m_TargetPlatform = targetPlatform;
    m_StartNewBlock = true;
    m_ShareIdenticalData = false;
    m_WideOffsets = HasWideOffsets(targetPlatform);
    m_Swap = (options & kSwapEndianess) != 0;
    m_Blocks.clear();
}

void BlobWriter::WriteData(size_t size, const void* source, size_t alignment)
{
    uint64_t position = RoundUp(m_Buffer->size(), alignment);
    m_Blocks.push_back(Block{position, 0, source, size});
    size_t length = (size_t)(position + size);
    // Grown to exactly what the blob needs: the buffer's length is the blob's size.
    if (length > m_Buffer->capacity())
        m_Buffer->reserve(length);
    m_Buffer->resize_initialized(length, 0);
    m_StartNewBlock = false;
}

void BlobWriter::CloseBlock()
{
    if (!m_Blocks.empty())
        m_Blocks.pop_back();
}

void BlobWriter::Store(uint64_t position, const void* bytes, size_t size)
{
    if (position > m_Buffer->size() || size > m_Buffer->size() - position)
        return;
    uint8_t* destination = m_Buffer->data() + position;
    if (m_Swap)
    {
        // Swapping reverses the whole run, so a call must carry a single scalar: 01 02 03 04 is
        // stored as 04 03 02 01.
        const uint8_t* source = static_cast<const uint8_t*>(bytes);
        for (size_t i = 0; i < size; ++i)
            destination[i] = source[size - 1 - i];
    }
    else
        memcpy(destination, bytes, size);
}

void BlobWriter::WriteOffset(bool nonNull, Location* location, size_t alignment)
{
    m_StartNewBlock = nonNull;
    if (m_Blocks.empty())
        return;
    Block& top = m_Blocks.back();
    // Predicts where WriteData will put the block, so nothing else may grow the buffer in between.
    // A field at 16, a 36-byte buffer and alignment 8 give target 40 and offset 24.
    uint64_t target = RoundUp(m_Buffer->size(), alignment);
    uint64_t field = top.position + top.fillOffset;
    int64_t offset = nonNull ? (int64_t)(target - field) : 0;
    if (m_WideOffsets)
        Store(field, &offset, sizeof(int64_t));
    else
    {
        int32_t narrow = (int32_t)offset;
        Store(field, &narrow, sizeof(int32_t));
    }
    if (location != nullptr)
    {
        if (nonNull)
            *location = Location{field, target, m_Buffer->size()};
        else
            *location = Location{kNullLocation, kNullLocation, kNullLocation};
    }
    top.fillOffset += OffsetWidth();
    if (IsNativeLayout())
        top.fillOffset += 8;
}

void BlobWriter::ShareIdenticalData(const Location& location, size_t alignment)
{
    if (!m_ShareIdenticalData || location.target == kNullLocation || location.target == 0)
        return;
    const uint8_t* bytes = m_Buffer->data();
    uint64_t length = m_Buffer->size() - location.target;
    for (uint64_t p = 0; p < location.target; p += alignment)
    {
        if (memcmp(bytes + p, bytes + location.target, (size_t)length) != 0)
            continue;
        int64_t offset = (int64_t)p - (int64_t)location.field;
        if (m_WideOffsets)
            Store(location.field, &offset, sizeof(int64_t));
        else
        {
            int32_t narrow = (int32_t)offset;
            Store(location.field, &narrow, sizeof(int32_t));
        }
        // Also drops the alignment gap ahead of the block and whatever its nested blocks added
        // behind it.
        m_Buffer->resize_uninitialized((size_t)location.bufferLength);
        return;
    }
}

void BlobWriter::WriteValue(const void* value, size_t size, size_t alignment)
{
    // WriteData clears the flag, so it is read beforehand to know whether to close the block.
    bool ownBlock = m_StartNewBlock;
    if (ownBlock)
        WriteData(size, value, alignment);
    if (m_Blocks.empty())
        return;
    AlignFillOffset(alignment);
    Block& top = m_Blocks.back();
    Store(top.position + top.fillOffset, value, size);
    top.fillOffset += size;
    if (ownBlock)
        CloseBlock();
}

void BlobWriter::AlignFillOffset(size_t alignment)
{
    if (m_Blocks.empty())
        return;
    Block& top = m_Blocks.back();
    // The buffer position is what gets aligned: for alignment 8, a block at 4 filled to 2 moves on
    // to fill offset 4, which is position 8.
    top.fillOffset = RoundUp(top.position + top.fillOffset, alignment) - top.position;
}
