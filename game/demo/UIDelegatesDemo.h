#pragma once
// The UI delegates demo's handler script: the button's event trigger calls `Tint` (the box turns
// orange) and `Echo` with the label's text as its stored parameter (the label then reads
// "Echo: <text>"); the button's forwarder sends its click here (`OnClick`), and `Start` adds a
// listener callable to the button (`Heard`). Each logs "UIDelegatesDemo: <what>".
#include "game/GameScripts.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UIWidget.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
struct UIDelegatesDemo : OrmelEngine::BrevixBehaviour
{
    // Stored: the box to tint, the label to change and the button the listener goes on.
    Game::UIWidget* box;
    Game::UILabel* label;
    OrmelEngine::GameObject* button;

    void Start();
    void Tint();
    void Echo(brevix::String* text);
    void OnClick();
    void Heard(OrmelEngine::GameObject* go);
    BREVIX_CLASS(UIDelegatesDemo)
};
} // namespace Demo
