#pragma once
// The UI values demo's board script: the slider's stored change delegate calls `Feed`, which
// sets the stepped progress bar and the vertical scroll bar to the slider's value; `Start` logs
// the sound-volume slider's starting value and sends the sprite off on its spring, whose single
// arrival `Arrived` logs. Each line reads "UIValuesDemo: <what>".
#include "game/GameScripts.h"
#include "game/uikit/UIProgressBar.h"
#include "game/uikit/UIScrollBar.h"
#include "game/uikit/UISlider.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Vector3.h"

namespace Demo
{
struct UIValuesDemo : OrmelEngine::BrevixBehaviour
{
    // Stored: the bars fed by the slider, the sound-volume slider, the sprite the spring pulls
    // and where to.
    Game::UIProgressBar* progress;
    Game::UIScrollBar* scrollBar;
    Game::UISlider* volume;
    OrmelEngine::GameObject* sprite;
    OrmelEngine::Vector3 springTarget;

    void Start();
    void Feed();
    void Arrived();
    BREVIX_CLASS(UIValuesDemo)
};
} // namespace Demo
