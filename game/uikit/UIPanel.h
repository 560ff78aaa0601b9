#pragma once
// UIPanel as far as its draw calls and widgets read it: the clipping mode, the clip rectangle it
// hands to its draw calls each frame, the softness, the render queue settings, the sorting order,
// the nearest panel above it, its depth, its world-to-local matrix and the list of its widgets.
// Batching, the clip region, visibility tests and making panels come with the panel's own work:
// until then every widget counts as visible to its panel, Find only looks upwards, and sorting
// and rebuilding keep the widgets in the order they joined.
#include "game/uikit/BetterList.h"
#include "game/uikit/UIDrawCallTypes.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Math/Matrix4x4.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector4.h"

namespace Game
{
struct UIWidget;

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
    bool widgetsAreStatic;
    int32_t mDepth;
    OrmelEngine::Matrix4x4 worldToLocal;
    BetterList<UIWidget*>* widgets;

    void ctor();

    int32_t get_depth() { return mDepth; }
    bool get_hasCumulativeClipping() { return get_clipCount() != 0; }
    void AddWidget(UIWidget* w);
    void RemoveWidget(UIWidget* w);
    bool IsVisible(UIWidget* w);
    void SortWidgets() {}
    void RebuildAllDrawCalls() {}
    // The nearest panel on the transform or above it.
    static UIPanel* Find(OrmelEngine::Transform* trans, bool createIfMissing, int32_t layer);
    // Lower depth first, then the lower instance identifier.
    static int32_t CompareFunc(UIPanel* a, UIPanel* b);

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
