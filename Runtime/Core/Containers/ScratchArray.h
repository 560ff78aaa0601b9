#pragma once
// Room for a call's scratch values: inline (on the caller's stack) for up to InlineCount of
// them, in temporary memory beyond. The values are left uninitialised, as the caller writes
// them all before reading.

#include <cstddef>
#include <optional>

#include "Runtime/Core/Containers/DynamicArray.h"

template <class T, size_t InlineCount>
class ScratchArray
{
public:
    explicit ScratchArray(size_t count)
    {
        if (count > InlineCount)
        {
            m_Spill.emplace(kMemTempAlloc);
            m_Spill->resize_uninitialized(count);
            m_Data = m_Spill->data();
        }
    }
    ScratchArray(const ScratchArray&) = delete;
    ScratchArray& operator=(const ScratchArray&) = delete;

    T* data() { return m_Data; }
    T& operator[](size_t index) { return m_Data[index]; }

private:
    T m_Inline[InlineCount];
    // Made only when the values do not fit inline.
    std::optional<dynamic_array<T>> m_Spill;
    T* m_Data = m_Inline;
};
