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
