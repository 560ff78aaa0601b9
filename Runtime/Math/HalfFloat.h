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

// A 16-bit half float as a 32-bit float, exactly: the sign is kept (zero stays signed zero),
// subnormal halves become normal floats, infinities and not-a-number stay what they are
// (the payload moves up with the mantissa).
inline float HalfToFloat(uint16_t half)
{
    const uint32_t sign = (uint32_t)(half & 0x8000) << 16;
    const uint32_t exponent = (half >> 10) & 0x1F;
    const uint32_t mantissa = half & 0x3FF;
    uint32_t bits;
    if (exponent == 0x1F)
        bits = sign | 0x7F800000u | (mantissa << 13);
    else if (exponent != 0)
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    else if (mantissa == 0)
        bits = sign;
    else
    {
        // mantissa x 2^-24, exact in a float.
        const float value = (float)mantissa * 5.9604644775390625e-8f;
        std::memcpy(&bits, &value, sizeof(bits));
        bits |= sign;
    }
    float result;
    std::memcpy(&result, &bits, sizeof(result));
    return result;
}
