/*
 * Supplies the reporting fallbacks for sources and sinks that cannot expose their memory, and a
 * range read that copies each block's overlap with the requested range, holding one block at a
 * time and zero-filling what the blocks do not cover.
 */
#include "Runtime/Core/Transfer/CacheReaderBase.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/CacheWriterBase.h"

const uint8_t* CacheReaderBase::GetAddressOfMemory() const
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

uint8_t* CacheWriterBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}

bool ReadFromCacheBlockwise(CacheReaderBase& source, void* destination, size_t position, size_t size)
{
    // With size 0 at position 0, end - 1 would wrap around in the loop bound.
    if (size == 0)
        return !source.HasReadFailed();
    uint8_t* out = static_cast<uint8_t*>(destination);
    size_t blockSize = source.GetBlockSize();
    size_t end = position + size;
    size_t covered = position;
    for (size_t block = position / blockSize; block <= (end - 1) / blockSize; ++block)
    {
        const uint8_t* begin;
        const uint8_t* blockEnd;
        source.AcquireBlock(block, begin, blockEnd);
        size_t blockStart = block * blockSize;
        size_t from = std::max(position, blockStart);
        size_t to = std::min(end, blockStart + (size_t)(blockEnd - begin));
        if (to > from)
        {
            memcpy(out + (from - position), begin + (from - blockStart), to - from);
            covered = to;
        }
        source.ReleaseBlock(block);
        // A block shorter than needed ends the read. With full 16-byte blocks, 10 bytes from
        // position 10 come as 10 to 15, then 16 to 19.
        if (to < std::min(end, blockStart + blockSize))
            break;
    }
    if (covered < end)
    {
        memset(out + (covered - position), 0, end - covered);
        return false;
    }
    return !source.HasReadFailed();
}
