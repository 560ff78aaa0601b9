#pragma once
// A rectangle by its minimum corner and its size, as screens, viewports and UI use it; and
// the same in whole pixels, as the renderer hands viewports to the graphics device.

#include <cstdint>

struct Rectf
{
    float x, y, width, height;

    Rectf() = default;
    Rectf(float inX, float inY, float inWidth, float inHeight) : x(inX), y(inY), width(inWidth), height(inHeight) {}
};

struct RectInt
{
    int32_t x, y, width, height;

    RectInt() = default;
    RectInt(int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight)
        : x(inX), y(inY), width(inWidth), height(inHeight)
    {
    }
    bool operator==(const RectInt& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool operator!=(const RectInt& other) const { return !(*this == other); }
};

// Cuts what lies left of or below 0 off a rectangle of pixels: a negative x is added to the
// width and becomes 0, and y likewise with the height.
inline void CutRectAtOrigin(int& x, int& y, int& width, int& height)
{
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
}
