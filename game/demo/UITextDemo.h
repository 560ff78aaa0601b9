#pragma once
// The UI text demo's script: each press of space counts one up on the score label ("Score: 1",
// "Score: 2", ...), and the right arrow switches the switching label between its first text and
// one of many letters the dynamic font has not drawn yet, which makes the font rebuild its
// texture.
#include "game/GameScripts.h"
#include "game/uikit/UILabel.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
using Game::kGameImage;

struct UITextDemoKeys : OrmelEngine::BrevixBehaviour
{
    // Stored: the score label, the label that switches and its two texts.
    Game::UILabel* score;
    Game::UILabel* switching;
    brevix::String* firstText;
    brevix::String* otherText;
    // Not stored: the presses of space so far.
    int32_t count;

    void Update();
    BREVIX_CLASS(UITextDemoKeys)
};
} // namespace Demo
