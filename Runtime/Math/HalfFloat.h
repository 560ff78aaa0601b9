#pragma once
// 32-bit floats to 16-bit half floats through two 256-entry tables indexed by the float's
// exponent: the half's exponent bits (base) and how far the float's mantissa moves down
// (shift). Vertex and texture data stored at half precision go through it. The result is
// truncated toward zero, never rounded: the conversion is a look-up and a shift.

#include <cstdint>
#include <cstring>

struct FloatToHalfTable
{
    uint16_t base[256];
    uint8_t shift[256];
    // 0 until BuildFloatToHalfTable has filled the table.
    uint8_t built;
};

void BuildFloatToHalfTable(FloatToHalfTable& table);

// The table must be built.
inline uint16_t ConvertFloatToHalf(const FloatToHalfTable& table, float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof(bits));
    uint32_t exponent = (bits >> 23) & 0xFF;
    return (uint16_t)(table.base[exponent] | ((bits >> 16) & 0x8000) | ((bits & 0x007FFFFF) >> table.shift[exponent]));
}
