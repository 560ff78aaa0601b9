#pragma once
// UIPanel as far as its draw calls read it: the clipping mode, the clip rectangle it hands to
// its draw calls each frame, the softness, the render queue settings, the sorting order and the
// nearest panel above it. Collecting widgets, batching and computing the clip region come with
// the panel's own work.
#include "game/uikit/UIDrawCallTypes.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector4.h"

namespace Game
{
struct UIPanel : OrmelEngine::BrevixBehaviour
{
    enum class RenderQueue : int32_t
    {
        Automatic = 0,
        StartAt = 1,
        Explicit = 2
    };

    bool generateNormals;
    bool alwaysOnScreen;
    RenderQueue renderQueue;
    int32_t startingRenderQueue;
    // Centre x, centre y, half width, half height in the panel's space.
    OrmelEngine::Vector4 drawCallClipRange;
    UIDrawCallClipping mClipping;
    OrmelEngine::Vector2 mClipSoftness;
    int32_t mSortingOrder;
    UIPanel* mParentPanel;

    void ctor();

    UIDrawCallClipping get_clipping() { return mClipping; }
    void set_clipping(UIDrawCallClipping value) { mClipping = value; }
    // The soft-clipping panels among this one and the chain of panels above it.
    int32_t get_clipCount();
    bool get_hasClipping() { return mClipping == UIDrawCallClipping::SoftClip; }
    OrmelEngine::Vector2 get_clipSoftness() { return mClipSoftness; }
    void set_clipSoftness(OrmelEngine::Vector2 value) { mClipSoftness = value; }
    int32_t get_sortingOrder() { return mSortingOrder; }
    void set_sortingOrder(int32_t value) { mSortingOrder = value; }
    UIPanel* get_parentPanel() { return mParentPanel; }
    BREVIX_CLASS(UIPanel)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIPanel::RenderQueue)
