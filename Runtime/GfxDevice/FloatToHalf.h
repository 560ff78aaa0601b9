#pragma once
// The graphics devices' converters of floats to half floats, over one process-wide table
// built on first use.

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/HalfFloat.h"

inline const FloatToHalfTable& GetFloatToHalfTable()
{
    // Built once, before the first conversion, whichever thread converts first.
    static const FloatToHalfTable table = [] {
        FloatToHalfTable built = {};
        BuildFloatToHalfTable(built);
        return built;
    }();
    return table;
}

inline uint16_t FloatToHalf(float value)
{
    return ConvertFloatToHalf(GetFloatToHalfTable(), value);
}

inline void FloatToHalfArray(uint16_t* destination, const float* source, size_t count)
{
    const FloatToHalfTable& table = GetFloatToHalfTable();
    for (size_t i = 0; i < count; ++i)
        destination[i] = ConvertFloatToHalf(table, source[i]);
}
