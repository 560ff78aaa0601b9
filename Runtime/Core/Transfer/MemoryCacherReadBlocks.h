#pragma once
// The byte source of a serialized file held in blocks of memory (a streamed web file):
// the caller's block addresses, not owned, and the length in bytes.

#include "Runtime/Core/Transfer/CacheReaderBase.h"

class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    // The serialized-file reader uses blocks of 102400 bytes, object cloning 256.
    MemoryCacherReadBlocks(const uint8_t* const* blocks, size_t length, size_t blockSize);

    void ReadRange(void* destination, size_t position, size_t size) override;
    void AcquireBlock(size_t block, const uint8_t*& begin, const uint8_t*& end) override;
    void ReleaseBlock(size_t) override {}
    size_t GetBlockSize() const override { return m_BlockSize; }
    const char* GetStreamName() const override { return "none"; }
    size_t GetLength() const override { return m_Length; }
    const uint8_t* GetAddressOfMemory() const override { return m_Length > 0 ? m_Blocks[0] : nullptr; }

private:
    const uint8_t* const* m_Blocks;
    size_t m_Length;
    size_t m_BlockSize;
};
