#pragma once
// The byte source of a serialized file on disk: the file kept open, and a few blocks of it
// cached. A block stays while a reader holds it; of the blocks nobody holds, the least
// recently used is evicted once more than the maximum are cached. Reads of whole blocks
// bypass the cache.

#include <string>
#include <vector>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Transfer/CacheReaderBase.h"

class FileCacherRead : public CacheReaderBase
{
public:
    // The serialized files use blocks of 7168 bytes, 2 of them. A file that cannot be
    // opened is reported; the reader is made all the same and holds nothing.
    FileCacherRead(const std::string& path, size_t blockSize, int maximumBlockCount);
    ~FileCacherRead() override;

    void ReadRange(void* destination, size_t position, size_t size) override;
    void AcquireBlock(size_t block, const uint8_t*& begin, const uint8_t*& end) override;
    void ReleaseBlock(size_t block) override;
    size_t GetBlockSize() const override { return m_BlockSize; }
    const char* GetStreamName() const override { return m_Path.c_str(); }
    size_t GetLength() const override { return m_FileLength; }

    int GetCachedBlockCount() const { return (int)m_Blocks.size(); }
    bool IsBlockCached(size_t block) const;

private:
    struct CachedBlock
    {
        uint8_t* data;
        size_t block;
        int32_t lockCount;
        uint32_t useStamp;
    };

    // The valid bytes of a block: fewer than the block size for the last one.
    size_t BlockBytes(size_t block) const;
    CachedBlock* FindBlock(size_t block);
    // Frees the least recently used block that nobody holds, if any.
    void EvictBlock();
    // size bytes at position into destination; a short read is zero-filled, reported once
    // with the file's name and marks the source failed.
    void ReadFromFile(void* destination, size_t position, size_t size);

    std::string m_Path;
    std::vector<CachedBlock> m_Blocks;
    size_t m_BlockSize;
    int m_MaximumBlockCount;
    size_t m_FileLength;
    uint32_t m_UseCounter;
    File m_File;
};
