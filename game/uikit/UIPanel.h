#pragma once
// UIPanel: turns the widgets below it into draw calls. It keeps its widgets sorted by depth,
// batches consecutive ones that share material, texture and shader, places the batches where
// the panel is and hands them render queues. Once per frame, after all game logic, the first
// enabled panel runs one pass over every panel in panel order (depth, then instance id) and then
// hands out render queues across all of them from 3000 upward.
//
// The other half of the class is its rectangle in its own space: with soft clipping, widgets
// outside it are culled and the draw calls fade their pixels at its edges; with
// ConstrainButDontClip it only bounds scrolling and dragging; without clipping it is the screen.
#include "game/uikit/BetterList.h"
#include "game/uikit/UIDrawCallTypes.h"
#include "game/uikit/UIRect.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Math/Bounds.h"
#include "scriptapi/Math/Matrix4x4.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"
#include "scriptapi/Math/Vector4.h"

namespace Game
{
struct UIWidget;
struct UIDrawCall;

struct UIPanel : UIRect
{
    enum class RenderQueue : int32_t
    {
        Automatic = 0,
        StartAt = 1,
        Explicit = 2
    };
    struct OnGeometryUpdated : brevix::DelegateOf<void()>
    {
        BREVIX_CLASS(OnGeometryUpdated)
    };
    struct OnClippingMoved : brevix::DelegateOf<void(UIPanel*)>
    {
        BREVIX_CLASS(OnClippingMoved)
    };

    // Every enabled panel, sorted by CompareFunc.
    static brevix::List<UIPanel*>* list;
    static brevix::Array<float>* mTemp;
    // Shared result of the corner queries: the next one overwrites it.
    static brevix::Array<OrmelEngine::Vector3>* mCorners;
    static int32_t mUpdateFrame;

    OnGeometryUpdated* onGeometryUpdated;
    bool showInPanelTool;
    bool generateNormals;
    bool widgetsAreStatic;
    bool cullWhileDragging;
    bool alwaysOnScreen;
    bool anchorOffset;
    RenderQueue renderQueue;
    int32_t startingRenderQueue;
    BetterList<UIWidget*>* widgets;
    BetterList<UIDrawCall*>* drawCalls;
    OrmelEngine::Matrix4x4 worldToLocal;
    // Centre x, centre y, half width, half height in the panel's space.
    OrmelEngine::Vector4 drawCallClipRange;
    OnClippingMoved* onClipMove;
    float mAlpha;
    UIDrawCallClipping mClipping;
    OrmelEngine::Vector4 mClipRange;
    OrmelEngine::Vector2 mClipSoftness;
    int32_t mDepth;
    int32_t mSortingOrder;
    bool mRebuild;
    bool mResized;
    OrmelEngine::Camera* mCam;
    OrmelEngine::Vector2 mClipOffset;
    float mCullTime;
    float mUpdateTime;
    int32_t mMatrixFrame;
    int32_t mAlphaFrameID;
    int32_t mLayer;
    OrmelEngine::Vector2 mMin;
    OrmelEngine::Vector2 mMax;
    bool mHalfPixelOffset;
    bool mSortWidgets;
    bool mUpdateScroll;
    UIPanel* mParentPanel;
    bool mForced;

    void ctor();

    // ---- Properties -------------------------------------------------------------------------
    int32_t get_depth() { return mDepth; }
    void set_depth(int32_t value);
    int32_t get_sortingOrder() { return mSortingOrder; }
    void set_sortingOrder(int32_t value);
    float get_alpha() { return mAlpha; }
    void set_alpha(float value);
    bool get_canBeAnchored() { return mClipping != UIDrawCallClipping::None; }
    static int32_t get_nextUnusedDepth();
    bool get_usedForUI();
    bool get_halfPixelOffset() { return mHalfPixelOffset; }
    OrmelEngine::Vector3 get_drawCallOffset();
    UIPanel* get_parentPanel() { return mParentPanel; }

    UIDrawCallClipping get_clipping() { return mClipping; }
    void set_clipping(UIDrawCallClipping value);
    // The soft-clipping panels among this one and the chain of panels above it.
    int32_t get_clipCount();
    bool get_hasClipping() { return mClipping == UIDrawCallClipping::SoftClip; }
    bool get_hasCumulativeClipping() { return get_clipCount() != 0; }
    OrmelEngine::Vector2 get_clipOffset() { return mClipOffset; }
    // Changes of 0.001 or less in both axes are ignored.
    void set_clipOffset(OrmelEngine::Vector2 value);
    OrmelEngine::Vector4 get_baseClipRegion() { return mClipRange; }
    void set_baseClipRegion(OrmelEngine::Vector4 value);
    // The clip region moved by the offset, sized as the window; inline, as the window's size: a
    // scroll view reads both several times every frame it moves.
    OrmelEngine::Vector4 get_finalClipRegion()
    {
        const OrmelEngine::Vector2 size = GetViewSize();
        if (mClipping != UIDrawCallClipping::None)
            return OrmelEngine::Vector4{mClipRange.x + mClipOffset.x, mClipRange.y + mClipOffset.y, size.x, size.y};
        return OrmelEngine::Vector4{0.0f, 0.0f, size.x, size.y};
    }
    OrmelEngine::Vector2 get_clipSoftness() { return mClipSoftness; }
    void set_clipSoftness(OrmelEngine::Vector2 value) { mClipSoftness = value; }
    float get_width() { return GetViewSize().x; }
    float get_height() { return GetViewSize().y; }
    brevix::Array<OrmelEngine::Vector3>* get_localCorners();
    brevix::Array<OrmelEngine::Vector3>* get_worldCorners();

    // ---- Operations -------------------------------------------------------------------------
    static int32_t CompareFunc(UIPanel* a, UIPanel* b);
    void SetDirty();
    void Invalidate(bool includeChildren);
    float CalculateFinalAlpha(int32_t frameID);
    void RebuildAllDrawCalls() { mRebuild = true; }
    void Refresh();
    void AddWidget(UIWidget* w);
    void RemoveWidget(UIWidget* w);
    void SortWidgets();
    UIDrawCall* FindDrawCall(UIWidget* w);
    void FillAllDrawCalls();
    bool FillDrawCall(UIDrawCall* dc);
    void UpdateDrawCalls();
    void UpdateSelf();
    void UpdateLayers();
    void UpdateWidgets();
    void FindParent();
    void ParentHasChanged();
    void InvalidateClipping();
    // The clip range's size, or the screen's without clipping.
    OrmelEngine::Vector2 GetViewSize()
    {
        if (mClipping != UIDrawCallClipping::None)
            return OrmelEngine::Vector2{mClipRange.z, mClipRange.w};
        return ScreenViewSize();
    }
    static OrmelEngine::Vector2 ScreenViewSize();
    OrmelEngine::Vector2 GetWindowSize();
    void UpdateTransformMatrix();
    bool IsVisible(OrmelEngine::Vector3 a, OrmelEngine::Vector3 b, OrmelEngine::Vector3 c, OrmelEngine::Vector3 d);
    bool IsVisible(OrmelEngine::Vector3 worldPos);
    bool IsVisible(UIWidget* w);
    bool Affects(UIWidget* w);
    brevix::Array<OrmelEngine::Vector3>* GetSides(OrmelEngine::Transform* relativeTo);
    void OnAnchor();
    void SetRect(float x, float y, float width, float height);
    OrmelEngine::Vector3 CalculateConstrainOffset(OrmelEngine::Vector2 min, OrmelEngine::Vector2 max);
    bool ConstrainTargetToBounds(OrmelEngine::Transform* target, OrmelEngine::Bounds& targetBounds, bool immediate);
    bool ConstrainTargetToBounds(OrmelEngine::Transform* target, bool immediate);
    static UIPanel* Find(OrmelEngine::Transform* trans);
    static UIPanel* Find(OrmelEngine::Transform* trans, bool createIfMissing);
    static UIPanel* Find(OrmelEngine::Transform* trans, bool createIfMissing, int32_t layer);

    // ---- Lifecycle --------------------------------------------------------------------------
    void Awake();
    void OnEnable();
    void OnStart();
    void OnInit();
    void OnDisable();
    void LateUpdate();

    // Virtual dispatch of the panel's own slot.
    OrmelEngine::Vector3 CallCalculateConstrainOffset(OrmelEngine::Vector2 min, OrmelEngine::Vector2 max);

    BREVIX_CLASS(UIPanel)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIPanel::RenderQueue)
