#pragma once
// Streamed binary transfers over memory: values in the machine's (little-endian) byte
// order, strings as a 32-bit byte length, the bytes and zero padding to a multiple of 4.
// Reading past the end never fails: the missing bytes read as zeros and the reader
// remembers that it ran out.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Runtime/Serialize/TransferBase.h"

class CachedWriter
{
public:
    void Write(const void* data, size_t size)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_Data.insert(m_Data.end(), bytes, bytes + size);
    }
    size_t GetPosition() const { return m_Data.size(); }
    const std::vector<uint8_t>& GetData() const { return m_Data; }

private:
    std::vector<uint8_t> m_Data;
};

class CachedReader
{
public:
    CachedReader(const void* data, size_t size) : m_Data(static_cast<const uint8_t*>(data)), m_Size(size) {}

    void Read(void* out, size_t size)
    {
        if (size <= m_Size - m_Position)
        {
            std::memcpy(out, m_Data + m_Position, size);
            m_Position += size;
        }
        else
            ReadSlow(out, size);
    }
    // The path across the end of the data: what is there is copied, the rest is zeros.
    void ReadSlow(void* out, size_t size)
    {
        size_t available = m_Size - m_Position;
        size_t copied = size < available ? size : available;
        std::memcpy(out, m_Data + m_Position, copied);
        std::memset(static_cast<uint8_t*>(out) + copied, 0, size - copied);
        m_Position += copied;
        if (copied < size)
            m_OutOfBounds = true;
    }
    size_t GetPosition() const { return m_Position; }
    size_t GetRemaining() const { return m_Size - m_Position; }
    bool IsOutOfBounds() const { return m_OutOfBounds; }
    void MarkOutOfBounds() { m_OutOfBounds = true; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
    bool m_OutOfBounds = false;
};

class BinaryWriteTransfer : public TransferBase
{
public:
    explicit BinaryWriteTransfer(uint32_t flags = kNoTransferFlags) : TransferBase(flags) {}

    template <class T>
    void WriteValue(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        m_Cache.Write(&value, sizeof(T));
    }
    void WriteRaw(const void* data, size_t size) { m_Cache.Write(data, size); }
    // Zero bytes up to the next multiple of 4.
    void Align()
    {
        static const uint8_t kZeros[3] = {0, 0, 0};
        size_t padding = (4 - m_Cache.GetPosition() % 4) % 4;
        m_Cache.Write(kZeros, padding);
    }

    CachedWriter& GetCachedWriter() { return m_Cache; }
    const std::vector<uint8_t>& GetData() const { return m_Cache.GetData(); }

private:
    CachedWriter m_Cache;
};

class BinaryReadTransfer : public TransferBase
{
public:
    BinaryReadTransfer(const void* data, size_t size, uint32_t flags = kNoTransferFlags)
        : TransferBase(flags), m_Cache(data, size)
    {
    }

    template <class T>
    void ReadValue(T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        m_Cache.Read(&value, sizeof(T));
    }
    void ReadRaw(void* data, size_t size) { m_Cache.Read(data, size); }
    // Skips to the next multiple of 4.
    void Align()
    {
        uint8_t padding[3];
        m_Cache.Read(padding, (4 - m_Cache.GetPosition() % 4) % 4);
    }

    CachedReader& GetCachedReader() { return m_Cache; }
    bool IsOutOfBounds() const { return m_Cache.IsOutOfBounds(); }

    // The number of entries of the external-reference table of the file being read; the
    // serialized-file reader sets it. Object references that name a file outside the
    // table read as no object.
    int32_t GetExternalReferenceCount() const { return m_ExternalReferenceCount; }
    void SetExternalReferenceCount(int32_t count) { m_ExternalReferenceCount = count; }

private:
    CachedReader m_Cache;
    int32_t m_ExternalReferenceCount = 0;
};

inline void StreamedBinaryWriteString(BinaryWriteTransfer& writer, std::string_view text)
{
    writer.WriteValue<int32_t>((int32_t)text.size());
    writer.WriteRaw(text.data(), text.size());
    writer.Align();
}

// A length that runs past the end of the data reads what is there and marks the reader
// out of bounds, without making room for the length.
inline void StreamedBinaryReadString(BinaryReadTransfer& reader, std::string& text)
{
    int32_t length = 0;
    reader.ReadValue(length);
    CachedReader& cache = reader.GetCachedReader();
    size_t size = length > 0 ? (size_t)length : 0;
    if (size > cache.GetRemaining())
    {
        size = cache.GetRemaining();
        cache.MarkOutOfBounds();
    }
    text.resize(size);
    reader.ReadRaw(text.data(), size);
    reader.Align();
}

template <class Strings>
void StreamedBinaryWriteStringArray(BinaryWriteTransfer& writer, const Strings& strings)
{
    writer.WriteValue<int32_t>((int32_t)strings.size());
    for (const auto& text : strings)
        StreamedBinaryWriteString(writer, text);
}

// Each element takes at least four bytes, so a count beyond what the data can hold
// stops at the end of the data.
inline void StreamedBinaryReadStringArray(BinaryReadTransfer& reader, std::vector<std::string>& strings)
{
    int32_t count = 0;
    reader.ReadValue(count);
    strings.clear();
    for (int32_t i = 0; i < count && !reader.IsOutOfBounds(); ++i)
    {
        strings.emplace_back();
        StreamedBinaryReadString(reader, strings.back());
    }
}
