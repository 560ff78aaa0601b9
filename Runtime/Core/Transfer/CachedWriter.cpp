/*
 * Streams bytes into a sink's blocks, holding one at a time: Begin acquires block 0, WriteSlow
 * changes blocks as the position advances, and End releases the last one before telling the sink
 * the final length.
 */
#include "Runtime/Core/Transfer/CachedWriter.h"

#include <algorithm>

void CachedWriter::Begin(CacheWriterBase& sink)
{
    m_Sink = &sink;
    m_Block = 0;
    m_Sink->AcquireBlock(0, m_BlockBegin, m_BlockEnd);
    m_Cursor = m_BlockBegin;
}

bool CachedWriter::End()
{
    size_t position = GetPosition();
    m_Sink->ReleaseBlock(m_Block);
    m_Cursor = m_BlockBegin = m_BlockEnd = nullptr;
    return m_Sink->FinishWriting(position);
}

void CachedWriter::WriteAcrossBlocks(const uint8_t* data, size_t size)
{
    size_t blockSize = m_Sink->GetBlockSize();
    while (size > 0)
    {
        size_t piece = std::min(size, blockSize);
        WriteSlow(data, piece);
        data += piece;
        size -= piece;
    }
}

void CachedWriter::WriteSlow(const uint8_t* data, size_t size)
{
    size_t blockSize = m_Sink->GetBlockSize();
    size_t after = GetPosition() + size;
    // A piece touches at most two blocks: with 16-byte blocks, 8 bytes at 12 put 4 here and 4 at
    // the start of the next.
    size_t first = std::min(size, (size_t)(m_BlockEnd - m_Cursor));
    memcpy(m_Cursor, data, first);
    size_t block = after / blockSize;
    // A piece that ends exactly on a boundary also acquires the next block.
    if (block != m_Block)
    {
        m_Sink->ReleaseBlock(m_Block);
        m_Block = block;
        m_Sink->AcquireBlock(block, m_BlockBegin, m_BlockEnd);
    }
    m_Cursor = m_BlockBegin + (after - block * blockSize);
    memcpy(m_BlockBegin, data + first, size - first);
}
