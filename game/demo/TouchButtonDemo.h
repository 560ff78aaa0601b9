#pragma once
// The touch button demo's indicator: it counts the clicks of the level's touch button and shows
// the count in its own colour, grey before the first, then green, then blue, in turn.
#include "game/GameScripts.h"
#include "game/framework/BasicButton.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
using Game::kGameImage;

struct TouchButtonDemo : OrmelEngine::BrevixBehaviour
{
    int32_t clicks;
    // The level's button, found at the start.
    Game::BasicButton* button;

    void Start();
    void OnClicked();
    BREVIX_CLASS(TouchButtonDemo)
};
} // namespace Demo
