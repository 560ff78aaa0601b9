#pragma once
// UIDraggableCamera and UIDragCamera: a camera panned over a UI larger than the screen instead
// of moving the UI. The draggable camera sits on the camera and moves it against the finger, with
// momentum, wheel movement and its view kept within the bounds of the widgets under a chosen
// root; the drag camera sits on the widgets the user touches and hands their press, drag and
// wheel events on to it.
#include "game/uikit/UIDragObject.h"
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Bounds.h"
#include "scriptapi/Math/Vector2.h"

namespace OrmelEngine
{
struct Camera;
struct Transform;
} // namespace OrmelEngine

namespace Game
{
struct UIRoot;

struct UIDraggableCamera : OrmelEngine::BrevixBehaviour
{
    using DragEffect = UIDragObjectDragEffect;

    OrmelEngine::Transform* rootForBounds;
    OrmelEngine::Vector2 scale;
    float scrollWheelFactor;
    DragEffect dragEffect;
    bool smoothDragStart;
    float momentumAmount;
    OrmelEngine::Camera* mCam;
    OrmelEngine::Transform* mTrans;
    bool mPressed;
    OrmelEngine::Vector2 mMomentum;
    OrmelEngine::Bounds mBounds;
    float mScroll;
    UIRoot* mRoot;
    bool mDragStarted;

    void ctor();
    OrmelEngine::Vector2 get_currentMomentum() { return mMomentum; }
    void set_currentMomentum(OrmelEngine::Vector2 value) { mMomentum = value; }
    void Start();
    bool ConstrainToBounds(bool immediate);
    void Press(bool isPressed);
    void Drag(OrmelEngine::Vector2 delta);
    void Scroll(float delta);
    void Update();
    BREVIX_CLASS(UIDraggableCamera)

private:
    OrmelEngine::Vector3 CalculateConstrainOffset();
    void DisableSpring();
};

struct UIDragCamera : OrmelEngine::BrevixBehaviour
{
    UIDraggableCamera* draggableCamera;

    void Awake();
    void OnPress(bool isPressed);
    void OnDrag(OrmelEngine::Vector2 delta);
    void OnScroll(float delta);
    BREVIX_CLASS(UIDragCamera)

private:
    bool Forwards();
};
} // namespace Game
