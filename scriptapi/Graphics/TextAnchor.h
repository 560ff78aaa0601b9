#pragma once
// OrmelEngine.TextAnchor and OrmelEngine.TextAlignment: where a text block is anchored to its
// position, and how its lines are aligned within the block.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace OrmelEngine
{
enum class TextAnchor : int32_t
{
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

enum class TextAlignment : int32_t
{
    Left = 0,
    Center = 1,
    Right = 2
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::TextAnchor)
BREVIX_ENUM_DECL(OrmelEngine::TextAlignment)
