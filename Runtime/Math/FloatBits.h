#pragma once
// Floats compared bit for bit: a write of the same bits changes nothing, while 0 and -0, or two
// NaNs of different patterns, are different values to whoever reads them back.
#include <bit>
#include <cstdint>

#include "Runtime/Math/Vector4.h"

[[gnu::always_inline]] inline bool SameBits(float a, float b)
{
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

inline bool SameBits(const Vector4f& a, const Vector4f& b)
{
    return (int)SameBits(a.x, b.x) & (int)SameBits(a.y, b.y) & (int)SameBits(a.z, b.z) & (int)SameBits(a.w, b.w);
}
