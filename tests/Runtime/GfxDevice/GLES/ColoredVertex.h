#pragma once
// The vertex the Mesa frame tests draw with: a position and a colour of four bytes, as the
// vertex and colour channels lay them out.

#include <cstdint>

struct ColoredVertex
{
    float x, y, z;
    uint8_t rgba[4];
};
