#pragma once
// A growable vector of 32-bit integers on the engine's array. PushBack appends, growing the
// storage when it is full, and answers the vector, so appends chain.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"

class IntVector : public dynamic_array<int32_t>
{
public:
    using dynamic_array<int32_t>::dynamic_array;

    IntVector& PushBack(int32_t value)
    {
        push_back(value);
        return *this;
    }
};
