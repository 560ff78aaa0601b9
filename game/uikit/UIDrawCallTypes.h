#pragma once
// UIDrawCall.Clipping, which panels keep as their clipping mode: no clipping, soft clipping to
// the panel's rectangle, or a rectangle that only constrains (scrolling) and clips nothing.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace Game
{
enum class UIDrawCallClipping : int32_t
{
    None = 0,
    SoftClip = 3,
    ConstrainButDontClip = 4
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIDrawCallClipping)
