#pragma once
// The UI tweens demo's script: it stops the game's clock (time scale 0) when the screen wakes, so
// that what moves on the screen is what the kit's tweeners drive on unscaled time, and gives the
// clock back its earlier scale when the screen goes.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
struct UITweensDemo : OrmelEngine::BrevixBehaviour
{
    // The time scale found on waking, put back on leaving.
    float mTimeScaleBefore;

    void Awake();
    void OnDestroy();
    BREVIX_CLASS(UITweensDemo)
};
} // namespace Demo
