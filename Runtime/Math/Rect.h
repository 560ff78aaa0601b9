#pragma once
// A rectangle by its minimum corner and its size, as screens, viewports and UI use it.

struct Rectf
{
    float x, y, width, height;

    Rectf() = default;
    Rectf(float inX, float inY, float inWidth, float inHeight) : x(inX), y(inY), width(inWidth), height(inHeight) {}
};
