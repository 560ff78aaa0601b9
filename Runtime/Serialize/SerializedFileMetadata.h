#pragma once
// The metadata block's fields in the byte order of the file: integers of 2, 4 or 8 bytes and
// zero-terminated strings. The reader checks every field against the end of the block; a
// string that meets the end first ends there.

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Transfer/BinaryReadTransfer.h"

template <class T>
T SwapBytes(T value)
{
    static_assert(std::is_integral_v<T>, "integers only");
    T swapped;
    const uint8_t* from = reinterpret_cast<const uint8_t*>(&value);
    uint8_t* to = reinterpret_cast<uint8_t*>(&swapped);
    for (size_t i = 0; i < sizeof(T); ++i)
        to[i] = from[sizeof(T) - 1 - i];
    return swapped;
}

class MetadataReader
{
public:
    MetadataReader(const uint8_t* data, size_t size, bool bigEndian)
        : m_Cursor(data), m_End(data + size), m_BigEndian(bigEndian)
    {
    }

    template <class T>
    bool Read(T& value)
    {
        if ((size_t)(m_End - m_Cursor) < sizeof(T))
            return false;
        memcpy(&value, m_Cursor, sizeof(T));
        m_Cursor += sizeof(T);
        if (m_BigEndian)
            value = SwapBytes(value);
        return true;
    }
    // 8-byte identifiers keep their low 32 bits: the first four bytes little-endian, the
    // last four big-endian.
    bool ReadLocalIdentifier(int32_t& identifier, bool wide)
    {
        if (!wide)
            return Read(identifier);
        int64_t value = 0;
        if (!Read(value))
            return false;
        identifier = (int32_t)(uint32_t)(uint64_t)value;
        return true;
    }
    bool ReadString(std::string& text) { return ReadCString(text, m_Cursor, m_End); }
    // Whether count entries of at least entrySize bytes each can still follow.
    bool HasRoomFor(uint64_t count, size_t entrySize) const { return count * entrySize <= (uint64_t)(m_End - m_Cursor); }

private:
    const uint8_t* m_Cursor;
    const uint8_t* m_End;
    bool m_BigEndian;
};

class MetadataWriter
{
public:
    MetadataWriter(dynamic_array<uint8_t>& out, bool bigEndian) : m_Out(out), m_BigEndian(bigEndian) {}

    template <class T>
    void Write(T value)
    {
        if (m_BigEndian)
            value = SwapBytes(value);
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
        for (size_t i = 0; i < sizeof(T); ++i)
            m_Out.push_back(bytes[i]);
    }
    void WriteString(const std::string& text)
    {
        for (char c : text)
            m_Out.push_back((uint8_t)c);
        m_Out.push_back(0);
    }

private:
    dynamic_array<uint8_t>& m_Out;
    bool m_BigEndian;
};
