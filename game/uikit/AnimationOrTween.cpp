/*
 * Describes the direction and condition enums to the script runtime, each value under its C++
 * name.
 */
#include "game/uikit/AnimationOrTween.h"

#include "game/GameScripts.h"

BREVIX_DEFINE_ENUM(Game::AnimationOrTween::Direction, Game::kGameImage, "AnimationOrTween", "Direction")
{
    BREVIX_ENUM_VALUE(Game::AnimationOrTween::Direction, Reverse);
    BREVIX_ENUM_VALUE(Game::AnimationOrTween::Direction, Toggle);
    BREVIX_ENUM_VALUE(Game::AnimationOrTween::Direction, Forward);
}

BREVIX_DEFINE_ENUM(Game::AnimationOrTween::EnableCondition, Game::kGameImage, "AnimationOrTween", "EnableCondition")
{
    BREVIX_ENUM_VALUE(Game::AnimationOrTween::EnableCondition, DoNothing);
    BREVIX_ENUM_VALUE(Game::AnimationOrTween::EnableCondition, EnableThenPlay);
}

// These values must keep the numbers of Direction, -1, 0 and 1, because ActiveAnimation casts a
// condition straight to a direction; renumbering one enum alone would switch objects off after the
// wrong playback.
BREVIX_DEFINE_ENUM(Game::AnimationOrTween::DisableCondition, Game::kGameImage, "AnimationOrTween", "DisableCondition")
{
    BREVIX_ENUM_VALUE(Game::AnimationOrTween::DisableCondition, DisableAfterReverse);
    BREVIX_ENUM_VALUE(Game::AnimationOrTween::DisableCondition, DoNotDisable);
    BREVIX_ENUM_VALUE(Game::AnimationOrTween::DisableCondition, DisableAfterForward);
}
