#pragma once
// UIScrollView: makes the contents of a clipping panel on the same object draggable. Moving the
// contents moves the object's transform and shifts the panel's clip offset the other way, so the
// window stays put on screen while the contents slide under it. After a drag the view coasts on
// its momentum, springs or snaps the contents back inside the window, turns the wheel into
// movement, drives up to two scroll bars (and follows them when the user moves one) and can
// place the contents at a chosen edge or corner. Touches reach it through `UIDragScrollView`s on
// the widgets inside it.
#include "game/uikit/BetterList.h"
#include "game/uikit/UIWidgetTypes.h"
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Bounds.h"
#include "scriptapi/Math/Plane.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct Transform;
}

namespace Game
{
struct UIPanel;
struct UIProgressBar;

enum class UIScrollViewMovement : int32_t
{
    Horizontal = 0,
    Vertical = 1,
    Unrestricted = 2,
    Custom = 3
};
enum class UIScrollViewDragEffect : int32_t
{
    None = 0,
    Momentum = 1,
    MomentumAndSpring = 2
};
enum class UIScrollViewShowCondition : int32_t
{
    Always = 0,
    OnlyIfNeeded = 1,
    WhenDragging = 2
};

struct UIScrollView : OrmelEngine::BrevixBehaviour
{
    using Movement = UIScrollViewMovement;
    using DragEffect = UIScrollViewDragEffect;
    using ShowCondition = UIScrollViewShowCondition;
    struct OnDragNotification : brevix::DelegateOf<void()>
    {
        BREVIX_CLASS(OnDragNotification)
    };

    // No touch drags the view.
    static constexpr int32_t kNoDrag = -10;

    // Every enabled scroll view.
    static BetterList<UIScrollView*>* list;

    Movement movement;
    DragEffect dragEffect;
    bool restrictWithinPanel;
    bool disableDragIfFits;
    bool smoothDragStart;
    bool iOSDragEmulation;
    float scrollWheelFactor;
    float momentumAmount;
    UIProgressBar* horizontalScrollBar;
    UIProgressBar* verticalScrollBar;
    ShowCondition showScrollBars;
    OrmelEngine::Vector2 customMovement;
    UIWidgetPivot contentPivot;
    OnDragNotification* onDragStarted;
    OnDragNotification* onDragFinished;
    OnDragNotification* onMomentumMove;
    OnDragNotification* onStoppedMoving;
    // Legacy fields, folded into `movement` and `contentPivot` when the view wakes.
    OrmelEngine::Vector3 scale;
    OrmelEngine::Vector2 relativePositionOnReset;

    OrmelEngine::Transform* mTrans;
    UIPanel* mPanel;
    OrmelEngine::Plane mPlane;
    OrmelEngine::Vector3 mLastPos;
    bool mPressed;
    OrmelEngine::Vector3 mMomentum;
    float mScroll;
    OrmelEngine::Bounds mBounds;
    bool mCalculatedBounds;
    bool mShouldMove;
    bool mIgnoreCallbacks;
    int32_t mDragID;
    OrmelEngine::Vector2 mDragStartOffset;
    bool mDragStarted;

    void ctor();

    UIPanel* get_panel() { return mPanel; }
    bool get_isDragging() { return mPressed && mDragStarted; }
    bool get_canMoveHorizontally()
    {
        return movement == Movement::Horizontal || movement == Movement::Unrestricted ||
               (movement == Movement::Custom && customMovement.x != 0.0f);
    }
    bool get_canMoveVertically()
    {
        return movement == Movement::Vertical || movement == Movement::Unrestricted ||
               (movement == Movement::Custom && customMovement.y != 0.0f);
    }
    OrmelEngine::Vector3 get_currentMomentum() { return mMomentum; }
    void set_currentMomentum(OrmelEngine::Vector3 value);

    // Virtual slots (through the object's class in the Call forms).
    OrmelEngine::Bounds get_bounds();
    bool get_shouldMoveHorizontally();
    bool get_shouldMoveVertically();
    bool get_shouldMove();
    void Start();
    void UpdateScrollbars(bool recalculateBounds);
    void SetDragAmount(float x, float y, bool updateScrollbars);
    void MoveRelative(OrmelEngine::Vector3 relative);

    bool RestrictWithinBounds(bool instant);
    bool RestrictWithinBounds(bool instant, bool horizontal, bool vertical);
    void DisableSpring();
    void UpdateScrollbars();
    void InvalidateBounds() { mCalculatedBounds = false; }
    void ResetPosition();
    void UpdatePosition();
    void OnScrollBar();
    void MoveAbsolute(OrmelEngine::Vector3 absolute);
    void Press(bool pressed);
    void Drag();
    void Scroll(float delta);

    void Awake();
    void OnEnable();
    void OnDisable();
    void LateUpdate();

    OrmelEngine::Bounds CallBounds();
    bool CallShouldMoveHorizontally();
    bool CallShouldMoveVertically();
    bool CallShouldMove();
    void CallUpdatePosition();
    void CallUpdateScrollbars();
    void CallUpdateScrollbars(bool recalculateBounds);
    void CallSetDragAmount(float x, float y, bool updateScrollbars);
    void CallMoveRelative(OrmelEngine::Vector3 relative);
    BREVIX_CLASS(UIScrollView)

private:
    // One bar set from the contents' overhang, with the bars' callbacks ignored meanwhile.
    void UpdateScrollbar(UIProgressBar* slider, float contentMin, float contentMax, float contentSize, float viewSize,
                         bool inverted);
    void Notify(OnDragNotification* callback);
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIScrollViewMovement)
BREVIX_ENUM_DECL(Game::UIScrollViewDragEffect)
BREVIX_ENUM_DECL(Game::UIScrollViewShowCondition)
