#pragma once
// Colours as the renderer takes them: four floats, nominally 0 to 1 and never clamped
// here, and four bytes.

#include <cstdint>

struct ColorRGBAf
{
    float r, g, b, a;

    ColorRGBAf() = default;
    ColorRGBAf(float inR, float inG, float inB, float inA = 1.0f) : r(inR), g(inG), b(inB), a(inA) {}
};

struct ColorRGBA32
{
    uint8_t r, g, b, a;

    ColorRGBA32() = default;
    ColorRGBA32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}
};

// A channel of 0 to 1 as a byte: 0 below 0 (and for NaN, which no comparison lets through),
// 255 above 1, else times 255 and rounded half up.
inline uint8_t NormalizedFloatToByte(float value)
{
    if (!(value >= 0.0f))
        return 0;
    if (value > 1.0f)
        return 255;
    return (uint8_t)(value * 255.0f + 0.5f);
}

inline ColorRGBA32 ColorToColor32(const ColorRGBAf& color)
{
    return ColorRGBA32(NormalizedFloatToByte(color.r), NormalizedFloatToByte(color.g), NormalizedFloatToByte(color.b),
                       NormalizedFloatToByte(color.a));
}
