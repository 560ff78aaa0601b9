#pragma once
// Byte streams in memory: a reader over a byte buffer and a writer that fills one, both in
// blocks of 256 bytes. Objects written into a buffer this way can be read back, copied or
// placed in a serialized file.

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Transfer/CacheReaderBase.h"
#include "Runtime/Core/Transfer/CacheWriterBase.h"

const size_t kMemoryCacheBlockSize = 256;

class MemoryCacheReader : public CacheReaderBase
{
public:
    // The buffer is the caller's and must not change while it is read.
    explicit MemoryCacheReader(const dynamic_array<uint8_t>& buffer) : m_Buffer(&buffer), m_BlocksInUse(0) {}

    void ReadRange(void* destination, size_t position, size_t size) override;
    void AcquireBlock(size_t block, const uint8_t*& begin, const uint8_t*& end) override;
    void ReleaseBlock(size_t) override { --m_BlocksInUse; }
    size_t GetBlockSize() const override { return kMemoryCacheBlockSize; }
    const char* GetStreamName() const override { return "MemoryStream"; }
    size_t GetLength() const override { return m_Buffer->size(); }
    const uint8_t* GetAddressOfMemory() const override { return m_Buffer->data(); }

    int GetBlocksInUse() const { return m_BlocksInUse; }

private:
    const dynamic_array<uint8_t>* m_Buffer;
    int m_BlocksInUse;
};

class MemoryCacheWriter : public CacheWriterBase
{
public:
    // Fills the caller's buffer, growing it by at least doubling.
    explicit MemoryCacheWriter(dynamic_array<uint8_t>& buffer) : m_Buffer(&buffer), m_BlocksInUse(0) {}

    // The buffer's length becomes size, and owned memory is trimmed to it.
    bool FinishWriting(size_t size) override;
    void AcquireBlock(size_t block, uint8_t*& begin, uint8_t*& end) override;
    void ReleaseBlock(size_t) override { --m_BlocksInUse; }
    size_t GetBlockSize() const override { return kMemoryCacheBlockSize; }
    const char* GetStreamName() const override { return "MemoryStream"; }
    size_t GetLength() const override { return m_Buffer->size(); }

    int GetBlocksInUse() const { return m_BlocksInUse; }

private:
    dynamic_array<uint8_t>* m_Buffer;
    int m_BlocksInUse;
};

// A writer into 256-byte blocks that never moves written bytes. The blocks stay for the
// next stream: cloning writes one object after another into the same writer, each from
// block 0, and reads each back through the blocks (MemoryCacherReadBlocks).
class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    explicit BlockMemoryCacheWriter(MemoryLabel label);
    ~BlockMemoryCacheWriter() override;
    BlockMemoryCacheWriter(const BlockMemoryCacheWriter&) = delete;
    BlockMemoryCacheWriter& operator=(const BlockMemoryCacheWriter&) = delete;

    // The length becomes size; the blocks are cut to size / 256 + 1.
    bool FinishWriting(size_t size) override;
    void AcquireBlock(size_t block, uint8_t*& begin, uint8_t*& end) override;
    void ReleaseBlock(size_t) override { --m_BlocksInUse; }
    size_t GetBlockSize() const override { return kMemoryCacheBlockSize; }
    const char* GetStreamName() const override { return "MemoryStream"; }
    // The finished length; 0 until FinishWriting.
    size_t GetLength() const override { return m_Length; }

    const uint8_t* const* GetBlocks() const { return m_Blocks.data(); }
    size_t GetBlockCount() const { return m_Blocks.size(); }
    int GetBlocksInUse() const { return m_BlocksInUse; }

private:
    void ResizeBlocks(size_t count);

    size_t m_Length;
    int m_BlocksInUse;
    MemoryLabel m_Label;
    dynamic_array<uint8_t*> m_Blocks;
};
