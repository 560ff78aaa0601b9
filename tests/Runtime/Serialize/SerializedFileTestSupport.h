/*
 * Opens serialized files for the tests, either over a byte buffer cut into block pointers or from
 * a path without resource images. WriteFile turns a writer's content into such a buffer, and the
 * two Put functions overwrite four bytes of it in place, which lets a test damage one stored field
 * between writing and reading.
 */
#pragma once
// Serialized files in memory and on disk for the reader's tests.

#include <string>
#include <vector>

#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

// Opens the bytes as memory blocks of the reader's block size; the buffer must outlive the
// file.
class MemoryFile
{
public:
    explicit MemoryFile(const ByteBuffer& bytes, uint32_t startOffset = 0) : m_Bytes(bytes), m_StartOffset(startOffset)
    {
        // The last block may be short: a buffer of two blocks and one byte gives three pointers,
        // and the size passed in Open tells where the data ends.
        for (size_t offset = 0; offset < m_Bytes.size(); offset += kSerializedFileMemoryBlockSize)
            m_Blocks.push_back(m_Bytes.data() + offset);
        // An empty buffer still gets one entry, so the block list has an element while the size is
        // 0.
        if (m_Blocks.empty())
            m_Blocks.push_back(m_Bytes.data());
    }
    bool Open(uint32_t options = 0) { return file.OpenFromMemoryBlocks(m_Blocks.data(), m_Bytes.size(), m_StartOffset, options); }

    SerializedFile file;

private:
    const ByteBuffer& m_Bytes;
    uint32_t m_StartOffset;
    std::vector<const uint8_t*> m_Blocks;
};

inline bool OpenFile(SerializedFile& file, const std::string& path, uint32_t options = 0)
{
    ResourceImage* none[kResourceImageGroupCount] = {nullptr, nullptr, nullptr};
    return file.OpenFromFile(path, none, kSerializedFileCacheBlockSize, kSerializedFileCacheBlockCount, options);
}

inline void PutBigEndian(ByteBuffer& bytes, size_t offset, uint32_t value)
{
    bytes[offset] = (uint8_t)(value >> 24);
    bytes[offset + 1] = (uint8_t)(value >> 16);
    bytes[offset + 2] = (uint8_t)(value >> 8);
    bytes[offset + 3] = (uint8_t)value;
}

inline void PutLittleEndian(ByteBuffer& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + (size_t)i] = (uint8_t)(value >> (8 * i));
}

inline ByteBuffer WriteFile(const SerializedFileWriter& writer)
{
    ByteBuffer bytes;
    writer.WriteToBuffer(bytes);
    return bytes;
}
