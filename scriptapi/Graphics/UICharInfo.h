#pragma once
// The records a text generator reports besides its vertices: OrmelEngine.UICharInfo (where a
// character's cursor stands and how wide the character is, 12 bytes) and
// OrmelEngine.UILineInfo (where a line starts and how high it is, 8 bytes). The native
// generator copies them raw into script lists and arrays, so their layouts are fixed.
#include <cstdint>

#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Math/Vector2.h"

namespace OrmelEngine
{
struct UICharInfo
{
    Vector2 cursorPos;
    float charWidth;
    BREVIX_VALUETYPE(UICharInfo)
};
static_assert(sizeof(UICharInfo) == 12, "the character record the generator copies");

struct UILineInfo
{
    int32_t startCharIdx;
    int32_t height;
    BREVIX_VALUETYPE(UILineInfo)
};
static_assert(sizeof(UILineInfo) == 8, "the line record the generator copies");
} // namespace OrmelEngine
