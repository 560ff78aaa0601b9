#pragma once
// The display demo's camera script: at its start it asks the main display to render at a
// fraction of the screen's size ("divisor", 2 unless stored otherwise), so that the shell draws
// each frame into a smaller picture and stretches it over the screen when it presents.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
using Game::kGameImage;

struct RenderingResolution : OrmelEngine::BrevixBehaviour
{
    // Stored.
    int32_t divisor;

    void Start();
    BREVIX_CLASS(RenderingResolution)
};
} // namespace Demo
