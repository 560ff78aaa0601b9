#pragma once
// The UI input demo's script: the field's submit adds the submitted value as a new line of the
// chat list and logs "UIInputDemo: submit <value>".
#include "game/GameScripts.h"
#include "game/uikit/UIInput.h"
#include "game/uikit/UITextList.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
struct UIInputDemoChat : OrmelEngine::BrevixBehaviour
{
    // Stored: the field and the chat list.
    Game::UIInput* input;
    Game::UITextList* chat;

    void Start();
    void OnSubmit();
    BREVIX_CLASS(UIInputDemoChat)
};
} // namespace Demo
