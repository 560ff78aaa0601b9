#pragma once
// The UI inventory demo's script: it refills the cards of the level's wrap-content strip as they
// wrap ("Card <index>" on the card's label, the card tinted by its index) and logs each refill as
// "UIInventoryDemo: <wrap index> <real index>".
#include "game/GameScripts.h"
#include "game/uikit/UIWrapContent.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
struct UIInventoryDemo : OrmelEngine::BrevixBehaviour
{
    // Stored: the strip of cards.
    Game::UIWrapContent* strip;

    // Listens in Awake: the strip's first wrap, at its start, already refills every card.
    void Awake();
    void Refill(OrmelEngine::GameObject* go, int32_t wrapIndex, int32_t realIndex);
    BREVIX_CLASS(UIInventoryDemo)
};
} // namespace Demo
