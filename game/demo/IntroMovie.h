#pragma once
// The intro movie demo's script: at its start it plays the bundle's movie "QvLogoMov.mov" over
// the whole screen on black, a tap ending it (CancelOnInput), as the game's first scene does;
// the player's frames wait for the movie and then go on.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
using Game::kGameImage;

struct IntroMovie : OrmelEngine::BrevixBehaviour
{
    void Start();
    BREVIX_CLASS(IntroMovie)
};
} // namespace Demo
