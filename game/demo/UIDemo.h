#pragma once
// The UI demo's script: on each press of the right arrow the radial fills grow by a tenth (up to
// whole), and on each press of space the flipped picture turns to the next flip (none,
// horizontal, vertical, both, and round again).
#include "game/GameScripts.h"
#include "game/uikit/UITexture.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
using Game::kGameImage;

struct UIDemoKeys : OrmelEngine::BrevixBehaviour
{
    // Stored: the radial fills and the flipped picture.
    brevix::Array<Game::UITexture*>* radials;
    Game::UITexture* flipped;

    void Update();
    BREVIX_CLASS(UIDemoKeys)
};
} // namespace Demo
