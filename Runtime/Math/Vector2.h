#pragma once
// Two floats: screen and touch positions, UV coordinates, sizes.

struct Vector2f
{
    float x, y;

    Vector2f() = default;
    Vector2f(float inX, float inY) : x(inX), y(inY) {}
};
