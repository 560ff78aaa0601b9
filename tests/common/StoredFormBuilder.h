#pragma once
// Stored bytes written field by field, as a binary transfer lays them out: values in the
// running platform's byte order, alignment to 4 from the start of the object, and object
// references as two 32-bit words (0, 0 for none). Tests and fuzz seeds build the stored form
// of an object with values its own setters would refuse: damaged data as a file could hold it.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "Runtime/Core/Containers/DynamicArray.h"

class StoredFormBuilder
{
public:
    StoredFormBuilder& Int(int32_t value) { return Raw(&value, sizeof(value)); }
    StoredFormBuilder& UInt(uint32_t value) { return Raw(&value, sizeof(value)); }
    StoredFormBuilder& Float(float value) { return Raw(&value, sizeof(value)); }
    StoredFormBuilder& Floats(std::initializer_list<float> values)
    {
        for (float value : values)
            Float(value);
        return *this;
    }
    StoredFormBuilder& Byte(uint8_t value) { return Raw(&value, sizeof(value)); }
    // A string: its length, its bytes, then alignment.
    StoredFormBuilder& String(const char* text)
    {
        Int((int32_t)std::strlen(text));
        Raw(text, std::strlen(text));
        return Align();
    }
    // In memory a reference is the instance identifier and 0; in a file (file, path).
    StoredFormBuilder& Reference(int32_t first = 0, int32_t second = 0) { return Int(first).Int(second); }
    StoredFormBuilder& Align()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    const dynamic_array<uint8_t>& Bytes() const { return m_Bytes; }

private:
    StoredFormBuilder& Raw(const void* data, size_t size)
    {
        size_t at = m_Bytes.size();
        // Resizing keeps the exact size asked for: the room doubles here, or a stored form of
        // many values is copied once a value.
        if (at + size > m_Bytes.capacity())
            m_Bytes.reserve(std::max(at + size, m_Bytes.capacity() * 2));
        m_Bytes.resize_initialized(at + size, 0);
        std::memcpy(m_Bytes.data() + at, data, size);
        return *this;
    }

    dynamic_array<uint8_t> m_Bytes;
};
