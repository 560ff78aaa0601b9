/*
 * Serves cache blocks directly out of a byte buffer, without a copy. The reader gives pointers
 * into the existing bytes; the writer grows the buffer to cover the block asked for, and
 * FinishWriting cuts it to the size really written. Growing may move the bytes, so block pointers
 * taken earlier do not outlive it.
 */
#include "Runtime/Serialize/MemoryCacheReader.h"

#include <algorithm>
#include <cstring>

void MemoryCacheReader::ReadRange(void* destination, size_t position, size_t size)
{
    size_t length = m_Buffer->size();
    // Testing the position first keeps the unsigned subtraction from wrapping. Reading 4 bytes at
    // position 8 of 10 copies 2 and zeroes 2.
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
    // At least doubling keeps block-by-block writing from reallocating each time.
    if (m_Buffer->capacity() < needed)
        m_Buffer->reserve(std::max(needed, m_Buffer->capacity() * 2));
    if (m_Buffer->size() < needed)
        m_Buffer->resize_uninitialized(needed);
    begin = m_Buffer->data() + block * kMemoryCacheBlockSize;
    end = begin + kMemoryCacheBlockSize;
}
