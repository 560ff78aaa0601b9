/*
 * Serves a byte stream in 256-byte blocks, backed by one contiguous buffer for reading or writing,
 * or by separately allocated blocks for writing. Acquiring a block yields its begin and end
 * pointers, and the writers create storage on demand in whole blocks. FinishWriting must therefore
 * come last, to cut the stream to its true length.
 */
#include "Runtime/Core/Transfer/MemoryCacheReader.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Allocator/MemoryManager.h"

void MemoryCacheReader::ReadRange(void* destination, size_t position, size_t size)
{
    size_t length = m_Buffer->size();
    // A position at or past the end gives 0, so the subtraction cannot wrap. With 300 bytes,
    // reading 100 at 250 copies 50 and zeroes the other 50.
    size_t available = position < length ? std::min(size, length - position) : 0;
    if (available > 0)
        memcpy(destination, m_Buffer->data() + position, available);
    if (available < size)
        memset(static_cast<uint8_t*>(destination) + available, 0, size - available);
}

void MemoryCacheReader::AcquireBlock(size_t block, const uint8_t*& begin, const uint8_t*& end)
{
    ++m_BlocksInUse;
    size_t start = block * kMemoryCacheBlockSize;
    size_t length = m_Buffer->size();
    if (start >= length)
    {
        begin = end = nullptr;
        return;
    }
    begin = m_Buffer->data() + start;
    // The last block may be short: of 300 bytes, block 1 spans 44.
    end = begin + std::min(kMemoryCacheBlockSize, length - start);
}

bool MemoryCacheWriter::FinishWriting(size_t size)
{
    if (size > m_Buffer->capacity())
        m_Buffer->reserve(size);
    m_Buffer->resize_uninitialized(size);
    if (m_Buffer->owns_data())
        m_Buffer->shrink_to_fit();
    return true;
}

void MemoryCacheWriter::AcquireBlock(size_t block, uint8_t*& begin, uint8_t*& end)
{
    ++m_BlocksInUse;
    size_t needed = block * kMemoryCacheBlockSize + kMemoryCacheBlockSize;
    // Growth can move the buffer, so pointers from an earlier block must not be used after this.
    if (m_Buffer->capacity() < needed)
        m_Buffer->reserve(std::max(needed, m_Buffer->capacity() * 2));
    if (m_Buffer->size() < needed)
        m_Buffer->resize_uninitialized(needed);
    begin = m_Buffer->data() + block * kMemoryCacheBlockSize;
    end = begin + kMemoryCacheBlockSize;
}

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemoryLabel label)
    : m_Length(0), m_BlocksInUse(0), m_Label(label), m_Blocks(kMemFile)
{
    m_Blocks.reserve(256);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    ResizeBlocks(0);
}

void BlockMemoryCacheWriter::ResizeBlocks(size_t count)
{
    while (m_Blocks.size() > count)
    {
        FreeWithLabel(m_Blocks.back(), m_Label);
        m_Blocks.pop_back();
    }
    if (m_Blocks.capacity() < count)
        m_Blocks.reserve(std::max(count, m_Blocks.capacity() * 2));
    while (m_Blocks.size() < count)
        m_Blocks.push_back(static_cast<uint8_t*>(
            MallocWithLabel(kMemoryCacheBlockSize, 16, m_Label, kAllocateOptionNone, "", __LINE__)));
}

bool BlockMemoryCacheWriter::FinishWriting(size_t size)
{
    m_Length = size;
    // Size 0 still keeps one block, and 256 keeps two.
    ResizeBlocks(size / kMemoryCacheBlockSize + 1);
    return true;
}

void BlockMemoryCacheWriter::AcquireBlock(size_t block, uint8_t*& begin, uint8_t*& end)
{
    ++m_BlocksInUse;
    // Taking the larger count keeps later blocks alive when a new stream starts again at block 0.
    ResizeBlocks(std::max(m_Blocks.size(), block + 1));
    begin = m_Blocks[block];
    end = begin + kMemoryCacheBlockSize;
}
