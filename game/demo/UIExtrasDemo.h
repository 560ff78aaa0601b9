#pragma once
// The UI extras demo's script, on the info badge: a tap on the badge shows the tooltip with a hint
// ("Drag the board!") and logs "UIExtrasDemo: tooltip"; it holds the level's typewriter, tooltip
// and draggable camera for whoever looks.
#include "game/GameScripts.h"
#include "game/uikit/TypewriterEffect.h"
#include "game/uikit/UIDraggableCamera.h"
#include "game/uikit/UITooltip.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
struct UIExtrasDemo : OrmelEngine::BrevixBehaviour
{
    // Stored.
    Game::TypewriterEffect* typewriter;
    Game::UITooltip* tooltip;
    Game::UIDraggableCamera* boardCamera;

    void OnClick();
    BREVIX_CLASS(UIExtrasDemo)
};
} // namespace Demo
