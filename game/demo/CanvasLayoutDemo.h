#pragma once
// The canvas layout demo's key script: each space press copies the grid's last tile, names it
// by its place, colours it white and puts it in the grid, whose layout then takes it in.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/ui/Image.h"
#include "scriptapi/ui/LayoutGroup.h"

namespace Demo
{
struct CanvasLayoutKeys : OrmelEngine::BrevixBehaviour
{
    // Stored: the grid and the tile copied.
    OrmelEngine::UI::GridLayoutGroup* grid;
    OrmelEngine::UI::Image* tile;

    void Update();
    BREVIX_CLASS(CanvasLayoutKeys)
};
} // namespace Demo
