#pragma once
// The canvas graphics demo's key script: "m" shows the graphic of the rotated mask (which only
// wrote the stencil), "n" switches the inner of the two nested masks off, so the image under it
// is clipped by the outer mask alone once its material is rebuilt.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/ui/Mask.h"

namespace Demo
{
struct CanvasGraphicsKeys : OrmelEngine::BrevixBehaviour
{
    // Stored: the mask whose graphic "m" shows and the mask "n" switches off.
    OrmelEngine::UI::Mask* hiddenMask;
    OrmelEngine::UI::Mask* innerMask;

    void Update();
    BREVIX_CLASS(CanvasGraphicsKeys)
};
} // namespace Demo
