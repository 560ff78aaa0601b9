#pragma once
// The legacy animation level's script: the cube's clip calls "OnStep" with a word at two
// times of each loop, and the script says so through the log, with the playing state's
// time, so that a reader (and its test) sees the events arrive in order.
#include "game/GameScripts.h"
#include "scriptapi/Animation/AnimationEvent.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
using Game::kGameImage;

struct StepLogger : OrmelEngine::BrevixBehaviour
{
    // Events heard so far.
    int32_t steps;

    void OnStep(OrmelEngine::AnimationEvent* event);
    BREVIX_CLASS(StepLogger)
};
} // namespace Demo
