#pragma once
// UIDragObject: lets the user drag a target transform along a plane with momentum, optionally
// kept inside its panel's clip window (snapped back at once, or sprung back after the release
// with MomentumAndSpring), and moved by the mouse wheel. With a panel the target's local x and y
// stay whole while the unrounded position is kept aside, so rounding never accumulates.
#include "platform/script_runtime/Describe.h"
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
struct UIRect;

enum class UIDragObjectDragEffect : int32_t
{
    None = 0,
    Momentum = 1,
    MomentumAndSpring = 2
};

struct UIDragObject : OrmelEngine::BrevixBehaviour
{
    using DragEffect = UIDragObjectDragEffect;

    OrmelEngine::Transform* target;
    OrmelEngine::Vector3 scrollMomentum;
    bool restrictWithinPanel;
    UIRect* contentRect;
    DragEffect dragEffect;
    float momentumAmount;
    OrmelEngine::Vector3 scale;
    // Legacy wheel factor, folded into `scrollMomentum` when enabled.
    float scrollWheelFactor;

    OrmelEngine::Plane mPlane;
    OrmelEngine::Vector3 mTargetPos;
    OrmelEngine::Vector3 mLastPos;
    UIPanel* mPanel;
    OrmelEngine::Vector3 mMomentum;
    OrmelEngine::Vector3 mScroll;
    OrmelEngine::Bounds mBounds;
    int32_t mTouchID;
    bool mStarted;
    bool mPressed;

    void ctor();
    OrmelEngine::Vector3 get_dragMovement() { return scale; }
    void set_dragMovement(OrmelEngine::Vector3 value) { scale = value; }
    void CancelMovement();
    void CancelSpring();

    void OnEnable();
    void OnDisable() { mStarted = false; }
    void OnPress(bool pressed);
    void OnDrag(OrmelEngine::Vector2 delta);
    void OnScroll(float delta);
    void LateUpdate();
    BREVIX_CLASS(UIDragObject)

private:
    void FindPanel();
    void UpdateBounds();
    void Move(OrmelEngine::Vector3 worldDelta);
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIDragObjectDragEffect)
