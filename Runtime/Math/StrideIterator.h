#pragma once
// Walks one vertex channel inside interleaved vertex memory: a pointer to the channel in the
// current vertex and the byte distance to the next vertex. A null pointer is an absent
// channel. The element type only says how the channel's bytes are presented: dereferencing
// needs the channel aligned for it (the layouts of the engine's channel tables are), and code
// that cannot know that copies through GetPointer.

#include <cstddef>
#include <cstdint>
#include <cstring>

template <class T>
class StrideIterator
{
public:
    StrideIterator() = default;
    StrideIterator(void* pointer, size_t stride) : m_Pointer(static_cast<uint8_t*>(pointer)), m_Stride(stride) {}
    StrideIterator(const void* pointer, size_t stride)
        : m_Pointer(static_cast<uint8_t*>(const_cast<void*>(pointer))), m_Stride(stride)
    {
    }

    T& operator*() const { return *reinterpret_cast<T*>(m_Pointer); }
    T* operator->() const { return reinterpret_cast<T*>(m_Pointer); }
    StrideIterator& operator++()
    {
        m_Pointer += m_Stride;
        return *this;
    }
    StrideIterator operator+(size_t count) const { return StrideIterator(m_Pointer + count * m_Stride, m_Stride); }
    bool operator==(const StrideIterator& other) const { return m_Pointer == other.m_Pointer; }
    bool operator!=(const StrideIterator& other) const { return m_Pointer != other.m_Pointer; }

    // The element index elements on, copied out: needs no alignment.
    T Load(size_t index) const
    {
        T value;
        std::memcpy(&value, m_Pointer + index * m_Stride, sizeof(T));
        return value;
    }

    uint8_t* GetPointer() const { return m_Pointer; }
    size_t GetStride() const { return m_Stride; }
    bool IsNull() const { return m_Pointer == nullptr; }

private:
    uint8_t* m_Pointer = nullptr;
    size_t m_Stride = 0;
};
