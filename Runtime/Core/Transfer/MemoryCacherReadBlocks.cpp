/*
 * Presents the caller's separate memory blocks as one continuous stream, with range reads built on
 * the same block access that stream readers use.
 */
#include "Runtime/Core/Transfer/MemoryCacherReadBlocks.h"

#include <algorithm>

MemoryCacherReadBlocks::MemoryCacherReadBlocks(const uint8_t* const* blocks, size_t length, size_t blockSize)
    : m_Blocks(blocks), m_Length(length), m_BlockSize(blockSize)
{
}

void MemoryCacherReadBlocks::ReadRange(void* destination, size_t position, size_t size)
{
    ReadFromCacheBlockwise(*this, destination, position, size);
}

void MemoryCacherReadBlocks::AcquireBlock(size_t block, const uint8_t*& begin, const uint8_t*& end)
{
    // Only the blocks that hold bytes exist: a block past the end is empty.
    size_t start = block * m_BlockSize;
    if (start >= m_Length)
    {
        begin = end = nullptr;
        return;
    }
    begin = m_Blocks[block];
    // The last block is cut to the stream's length: 600 bytes in blocks of 256 leave 88 in block
    // 2.
    end = begin + std::min(m_BlockSize, m_Length - start);
}
