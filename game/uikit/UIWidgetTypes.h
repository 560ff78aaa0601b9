#pragma once
// UIWidget.Pivot: the point of a widget's rectangle that sits at its transform's position.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace Game
{
enum class UIWidgetPivot : int32_t
{
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIWidgetPivot)
