#pragma once
// The canvas scrolling demo's script: CanvasScrollingLog logs, once a frame, the scroll view's
// content position and the slider's value as "CanvasScrolling: <content y> <slider value>", so a
// run shows how the content slides after a release.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/ui/Slider.h"

namespace Demo
{
struct CanvasScrollingLog : OrmelEngine::BrevixBehaviour
{
    // Stored: what is logged.
    OrmelEngine::RectTransform* content;
    OrmelEngine::UI::Slider* slider;

    void Update();
    BREVIX_CLASS(CanvasScrollingLog)
};
} // namespace Demo
