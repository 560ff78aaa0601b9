#pragma once
// The play direction and the enable and disable rules shared by the kit's animations and tweens.
// A disable rule is compared with the direction of the same number: the object goes off after a
// playback that ended in that direction.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace Game::AnimationOrTween
{
enum class Direction : int32_t
{
    Reverse = -1,
    Toggle = 0,
    Forward = 1
};

enum class EnableCondition : int32_t
{
    DoNothing = 0,
    EnableThenPlay = 1
};

enum class DisableCondition : int32_t
{
    DisableAfterReverse = -1,
    DoNotDisable = 0,
    DisableAfterForward = 1
};
} // namespace Game::AnimationOrTween

BREVIX_ENUM_DECL(Game::AnimationOrTween::Direction)
BREVIX_ENUM_DECL(Game::AnimationOrTween::EnableCondition)
BREVIX_ENUM_DECL(Game::AnimationOrTween::DisableCondition)
