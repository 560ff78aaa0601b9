#pragma once
// The UI atlas demo's script: on each press of the right arrow the named icon shows the atlas's
// next icon (star, heart, gem and round again), and on each press of space the engine-sprite
// widget swaps its character.
#include "game/GameScripts.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UISprite.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
using Game::kGameImage;

struct UIAtlasDemoKeys : OrmelEngine::BrevixBehaviour
{
    // Stored: the icon named in turn, the names it goes through, and the character widget with
    // its two sprites.
    Game::UISprite* icon;
    brevix::Array<brevix::String*>* iconNames;
    Game::UI2DSprite* hero;
    OrmelEngine::Sprite* heroA;
    OrmelEngine::Sprite* heroB;

    void Update();
    BREVIX_CLASS(UIAtlasDemoKeys)
};
} // namespace Demo
