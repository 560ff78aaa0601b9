#pragma once
// The canvas images demo's key script: each right-arrow press raises the fill amount of the three
// radially filled images by a tenth, space flips their direction. Only those images are marked
// for a rebuild; the others keep what they drew.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/ui/Image.h"

namespace Demo
{
struct CanvasImagesKeys : OrmelEngine::BrevixBehaviour
{
    static constexpr float kFillStep = 0.1f;

    // Stored: the radially filled images.
    OrmelEngine::UI::Image* radial90;
    OrmelEngine::UI::Image* radial180;
    OrmelEngine::UI::Image* radial360;

    void Update();
    BREVIX_CLASS(CanvasImagesKeys)
};
} // namespace Demo
