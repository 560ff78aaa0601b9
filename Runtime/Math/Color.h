#pragma once
// Colours as the renderer takes them: four floats, nominally 0 to 1 and never clamped
// here, and four bytes.

#include <cmath>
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

// One channel of a colour stored in gamma space (sRGB) carried into linear space: the sRGB
// curve up to 1, the plain 2.4 power from 1 on.
inline float GammaToLinearSpace(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    return std::pow(value, 2.4f);
}

// The way back: linear space into gamma space (sRGB), the plain 1/2.4 power above 1.
inline float LinearToGammaSpace(float value)
{
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return value * 12.92f;
    const float curved = std::pow(value, 0.41666f);
    return value <= 1.0f ? 1.055f * curved - 0.055f : curved;
}

// Red, green and blue; alpha is no colour and stays.
inline ColorRGBAf GammaToLinearSpace(const ColorRGBAf& color)
{
    return ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
}

inline ColorRGBAf LinearToGammaSpace(const ColorRGBAf& color)
{
    return ColorRGBAf(LinearToGammaSpace(color.r), LinearToGammaSpace(color.g), LinearToGammaSpace(color.b), color.a);
}

// The colour's brightness as lights are ranked by it; alpha does not count.
inline float Luminance(const ColorRGBAf& color)
{
    return 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
}
