#pragma once
// The byte sink below a CachedWriter: hands out writable fixed-size blocks, growing as
// needed, and is told the final length when the stream is complete.

#include <cstddef>
#include <cstdint>

class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() {}
    // The stream is complete with size bytes; true on success.
    virtual bool FinishWriting(size_t size) = 0;
    virtual void AcquireBlock(size_t block, uint8_t*& begin, uint8_t*& end) = 0;
    virtual void ReleaseBlock(size_t block) = 0;
    virtual size_t GetBlockSize() const = 0;
    virtual const char* GetStreamName() const = 0;
    virtual size_t GetLength() const = 0;
    // No sink of the engine keeps its bytes in one piece it could hand out: this reports
    // and returns null.
    virtual uint8_t* GetAddressOfMemory();
};
