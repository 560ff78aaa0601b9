#pragma once
// The overlay demo's camera script: the camera's picture goes through the image effect's
// material into the screen, and immediate-mode lines are drawn over it with the lines'
// material, whose vertices are already in clip space: a yellow frame inset by a tenth of the
// screen and a cyan diagonal from its lower left to its upper right corner.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/RenderTexture.h"

namespace Demo
{
using Game::kGameImage;

struct ScreenOverlay : OrmelEngine::BrevixBehaviour
{
    // Stored.
    OrmelEngine::Material* effect;
    OrmelEngine::Material* lines;

    void OnRenderImage(OrmelEngine::RenderTexture* source, OrmelEngine::RenderTexture* destination);
    BREVIX_CLASS(ScreenOverlay)
};
} // namespace Demo
