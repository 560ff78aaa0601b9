#pragma once
// The streams a web-file decoder writes the data part of a download into: the data
// decompressed or stored, kept in 100 KiB memory blocks or written into the download cache
// (FileStreamDiskCache.h). The data begins with the directory of the contained files.

#include <lzma.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Threads/Mutex.h"

// Memory streams keep the data in blocks of this size, so no single allocation grows with
// the file; the directory is read from the first block.
const size_t kWebFileBlockSize = 102400;
// Output of one decoding step of the compressed streams.
const size_t kWebFileDecompressBufferSize = 262144;
// The 5 property bytes and the 8-byte uncompressed size before the LZMA-coded bytes.
const size_t kLzmaHeaderSize = 13;
// Sizes announced by a download are trusted up to this many bytes of data: a larger one is
// refused before any memory is taken for it.
const uint64_t kWebFileMaxDataSize = uint64_t(512) << 20;

struct FileStreamEntry
{
    std::string name;
    uint64_t end = 0;
    // The blocks holding the data, null when the data is not held in memory.
    uint8_t** blocks = nullptr;
    uint64_t start = 0;
};

// A contained file's name becomes a file in a cache folder: it must stay a plain name
// inside it. Refused: empty, absolute, any "." or ".." or empty component, and the names
// the cache keeps for itself ("__lock", "__info").
bool IsContainedFileNameSafe(const std::string& name);

// Copies count bytes from position of the data held in blocks of kWebFileBlockSize.
void CopyFromWebFileBlocks(uint8_t* const* blocks, uint64_t position, void* destination, size_t count);

class FileStream
{
public:
    enum Kind
    {
        kCompressedMemory = 0,
        kCompressedDiskCache = 1,
        kUncompressedMemory = 2,
        kUncompressedDiskCache = 3
    };

    FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Offered every file of the directory, its range in the data.
    virtual void AddFile(const std::string& name, uint64_t start, uint64_t end);
    virtual ~FileStream();
    // The download has ended: finish the directory, check the CRC, release decoding state.
    virtual void Complete() = 0;
    // The decoder gave up.
    virtual void Abort() = 0;
    virtual void Feed(const uint8_t* bytes, size_t count) = 0;
    virtual int GetKind() const = 0;
    virtual uint64_t GetTotalSize() const = 0;
    virtual uint64_t GetAvailableSize() const = 0;

    // Reads the directory from the start of the data. Every name, offset and size must
    // lie within the bytes given, every file within the total size, every name be safe.
    bool ReadDirectory(const uint8_t* bytes, size_t count);
    bool CheckCRC();
    // Reads the directory again from the first block, when there is one. With clearError,
    // a failure that left no error before is forgiven: the directory may still be arriving.
    bool UpdateDirectory(bool clearError);

    const std::string& GetError() const { return m_Error; }
    bool HasError() const { return !m_Error.empty(); }
    void SetError(const std::string& error) { m_Error = error; }
    void SetExpectedCRC(uint32_t crc) { m_ExpectedCRC = crc; }
    uint32_t GetExpectedCRC() const { return m_ExpectedCRC; }
    Mutex& GetMutex() { return m_Mutex; }
    // Hold the mutex while reading the entries of a stream still being written.
    const std::vector<FileStreamEntry>& GetEntries() const { return m_Entries; }
    // The block table of the memory streams, null for the others or before the first data.
    uint8_t** GetBlocks() const { return m_Blocks; }

protected:
    // The memory streams' AddFile: an entry with the block table once the file is complete.
    void AddFileInMemory(const std::string& name, uint64_t start, uint64_t end);
    // ReadDirectory without touching the error text.
    bool ParseDirectory(const uint8_t* bytes, size_t count);
    // Memory streams: writes at position into the blocks, taking each block on first use.
    // A block that cannot be had is reported and fails the stream.
    bool WriteToBlocks(uint64_t position, const uint8_t* bytes, size_t count);
    // Makes the block table for the total size (no blocks yet).
    bool AllocateBlockTable(uint64_t totalSize);
    void FreeBlocks();

    std::vector<FileStreamEntry> m_Entries;
    Mutex m_Mutex;
    std::string m_Error;
    uint32_t m_ExpectedCRC;
    uint8_t** m_Blocks;
    size_t m_BlockCount;
};

// The LZMA-alone data of an "OrmelWeb" file, decoded with liblzma's raw LZMA1 decoder.
class CompressedFileStream : public FileStream
{
public:
    CompressedFileStream();
    ~CompressedFileStream() override;
    void Feed(const uint8_t* bytes, size_t count) override;
    uint64_t GetTotalSize() const override { return m_TotalSize; }
    uint64_t GetAvailableSize() const override { return m_ProducedSize; }
    // Stores count new bytes of the output buffer at the produced size.
    virtual void WriteDecompressed(size_t count) = 0;

protected:
    void ReleaseDecoder();

    bool m_DecoderReady;
    bool m_DecoderEnded;
    lzma_stream m_Lzma;
    uint64_t m_TotalSize;
    // Read by the main thread while the decoding thread writes.
    std::atomic<uint64_t> m_ProducedSize;
    uint8_t* m_OutputBuffer;

private:
    // From the 13 header bytes of the data; false with the stream's error set.
    bool SetUpDecoder(const uint8_t* header, size_t count);
};

class CompressedFileStreamMemory : public CompressedFileStream
{
public:
    ~CompressedFileStreamMemory() override;
    void AddFile(const std::string& name, uint64_t start, uint64_t end) override;
    void Complete() override;
    void Abort() override;
    int GetKind() const override { return kCompressedMemory; }
    void WriteDecompressed(size_t count) override;
};

// The data of an "OrmelRaw" file, complete file size minus header size bytes.
class UncompressedFileStream : public FileStream
{
public:
    explicit UncompressedFileStream(uint64_t expectedSize);
    ~UncompressedFileStream() override;
    void AddFile(const std::string& name, uint64_t start, uint64_t end) override;
    void Complete() override;
    void Abort() override {}
    void Feed(const uint8_t* bytes, size_t count) override;
    int GetKind() const override { return kUncompressedMemory; }
    uint64_t GetTotalSize() const override { return m_ExpectedSize; }
    uint64_t GetAvailableSize() const override { return m_ReceivedSize; }

protected:
    // Counts the bytes as received; false (after the message) when they pass the expected
    // size and must not be stored.
    bool CountReceived(size_t count);

    uint64_t m_ExpectedSize;
    std::atomic<uint64_t> m_ReceivedSize;
};

// The LZMA decoder's 8 MiB work block is kept for the next download; freed at shutdown.
void FreeKeptLzmaBlock();
