#pragma once
// The byte source below a CachedReader: a file, memory blocks or a buffer handing out
// fixed-size blocks. A cached reader keeps one block acquired and copies straight out of
// it; only values that cross a block come back here.

#include <cstddef>
#include <cstdint>

class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() {}
    // size bytes from position into destination.
    virtual void ReadRange(void* destination, size_t position, size_t size) = 0;
    // Makes the block of that index addressable: its first byte and the end of its valid
    // bytes (both equal for a block past the end). Counts one more block in use.
    virtual void AcquireBlock(size_t block, const uint8_t*& begin, const uint8_t*& end) = 0;
    virtual void ReleaseBlock(size_t block) = 0;
    virtual size_t GetBlockSize() const = 0;
    // The name messages use: a path, "MemoryStream" or "none".
    virtual const char* GetStreamName() const = 0;
    virtual size_t GetLength() const = 0;
    // The whole source when it lies in one piece in memory. Sources that cannot answer
    // report it and return null.
    virtual const uint8_t* GetAddressOfMemory() const;

    // Set, once reported, when the source gave fewer bytes than it holds by its length (a
    // file cut short or unreadable since it was opened). It stays set: every read of the
    // source after it is suspect.
    bool HasReadFailed() const { return m_ReadFailed; }

protected:
    void MarkReadFailed() { m_ReadFailed = true; }

private:
    bool m_ReadFailed = false;
};

// Reads [position, position + size) block by block through AcquireBlock and ReleaseBlock;
// bytes that lie past the source's blocks are zero. False when any byte of the range had
// to be made up that way, or the source failed to read.
bool ReadFromCacheBlockwise(CacheReaderBase& source, void* destination, size_t position, size_t size);
