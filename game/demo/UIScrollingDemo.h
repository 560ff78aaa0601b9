#pragma once
// The UI scrolling demo's script: at start it centres the carousel once more and listens to the list's stop and the carousel's
// centring, logging "UIScrollingDemo: list stopped" and "UIScrollingDemo: centred <card>".
#include "game/GameScripts.h"
#include "game/uikit/UICenterOnChild.h"
#include "game/uikit/UIScrollView.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
struct UIScrollingDemo : OrmelEngine::BrevixBehaviour
{
    // Stored: the list and the carousel's centring.
    Game::UIScrollView* list;
    Game::UICenterOnChild* carousel;

    void Start();
    void Stopped();
    void Centred(OrmelEngine::GameObject* go);
    BREVIX_CLASS(UIScrollingDemo)
};
} // namespace Demo
