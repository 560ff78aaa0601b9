#pragma once
// Writes a stream into a CacheWriterBase block by block. Values that fit in the block at
// hand with a byte to spare are copied inline; others go through the slow path, which
// splits them across blocks.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Transfer/CacheWriterBase.h"

class CachedWriter
{
public:
    CachedWriter() : m_Cursor(nullptr), m_BlockBegin(nullptr), m_BlockEnd(nullptr), m_Block(0), m_Sink(nullptr) {}
    CachedWriter(const CachedWriter&) = delete;
    CachedWriter& operator=(const CachedWriter&) = delete;

    // Starts at block 0 of the sink.
    void Begin(CacheWriterBase& sink);
    // Releases the block at hand and tells the sink the final length.
    bool End();

    void Write(const void* data, size_t size)
    {
        if ((size_t)(m_BlockEnd - m_Cursor) > size)
        {
            memcpy(m_Cursor, data, size);
            m_Cursor += size;
        }
        else
            WriteAcrossBlocks(static_cast<const uint8_t*>(data), size);
    }
    template <class T>
    void Write(const T& value)
    {
        Write(&value, sizeof(T));
    }
    // Zero bytes, one at a time, up to the next multiple of 4 from the start of the stream.
    void Align()
    {
        static const uint8_t zero = 0;
        while (((m_Cursor - m_BlockBegin) & 3) != 0)
            Write(&zero, 1);
    }

    size_t GetPosition() const { return (size_t)(m_Cursor - m_BlockBegin) + m_Block * m_Sink->GetBlockSize(); }
    CacheWriterBase* GetSink() const { return m_Sink; }

private:
    void WriteAcrossBlocks(const uint8_t* data, size_t size);
    // size is at most one block.
    void WriteSlow(const uint8_t* data, size_t size);

    uint8_t* m_Cursor;
    uint8_t* m_BlockBegin;
    uint8_t* m_BlockEnd;
    size_t m_Block;
    CacheWriterBase* m_Sink;
};
