#pragma once
// Four floats: homogeneous points, matrix rows and columns, shader parameters.

struct Vector4f
{
    float x, y, z, w;

    Vector4f() = default;
    Vector4f(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
};
