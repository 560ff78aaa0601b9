#pragma once
// The canvas demo's scripts. Each element of the level carries a CanvasQuad: when the canvases
// are about to draw (Canvas.willRenderCanvases) it hands its canvas renderer one quad over its
// rect transform's rectangle in its colour. A quad marked as a mask clips the quads below it
// that are marked as clipped: they draw with a copy of the default material that only passes
// where the mask wrote the stencil. CanvasDemoKeys answers the keys: space swaps the sorting
// orders of the two overlay canvases, the up arrow raises the group's alpha by a quarter.
#include "game/GameScripts.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Canvas.h"
#include "scriptapi/Graphics/CanvasRenderer.h"
#include "scriptapi/Graphics/Material.h"

namespace Demo
{
using Game::kGameImage;

struct CanvasQuad : OrmelEngine::BrevixBehaviour
{
    // Stored: the quad's colour; whether it is a mask, or clipped by the mask above it.
    OrmelEngine::Color colour;
    bool mask;
    bool clipped;
    // The subscribed handler, the vertex list refilled each time and the clipped material.
    OrmelEngine::Canvas::WillRenderCanvases* fill;
    brevix::List<OrmelEngine::UIVertex>* vertices;
    OrmelEngine::Material* clippedMaterial;

    void ctor();
    void OnEnable();
    void OnDisable();
    void Start();
    void FillQuad();
    BREVIX_CLASS(CanvasQuad)
};

struct CanvasDemoKeys : OrmelEngine::BrevixBehaviour
{
    // Stored: the overlays whose orders space swaps, and the group the up arrow raises.
    OrmelEngine::Canvas* back;
    OrmelEngine::Canvas* front;
    OrmelEngine::CanvasGroup* fader;

    void Update();
    BREVIX_CLASS(CanvasDemoKeys)
};
} // namespace Demo
