#pragma once
// The UI buttons demo's board script: the sprite buttons' stored click lists call `Clicked`, which
// writes the clicked button's name (read through UIButton.current) into the label; the toggles'
// stored change lists call `Toggled`. Each call logs "UIButtonsDemo: <what>".
#include "game/GameScripts.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UILabel.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
struct UIButtonsDemo : OrmelEngine::BrevixBehaviour
{
    // Stored: the label the clicks write into.
    Game::UILabel* label;
    // Stored: the first button, whose click list names this board back, as the front end's
    // screens and their buttons name each other.
    Game::UIButton* play;

    void Clicked();
    void Toggled();
    BREVIX_CLASS(UIButtonsDemo)
};
} // namespace Demo
