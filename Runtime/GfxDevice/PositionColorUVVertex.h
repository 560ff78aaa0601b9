#pragma once
// One vertex in the default layout of the position, colour and first texture coordinate
// channels (1, 4 and 8 set; 24 bytes), as dynamic buffers and meshes take it: what text
// layouts, line and trail strips, GUI textures, halos and lens flares write.

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

struct PositionColorUVVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(PositionColorUVVertex) == 24, "the default layout of position, colour and texture coordinate");
