/*
 * Pans a camera from pointer and wheel input. Press, Drag and Scroll take the input, handed on by
 * UIDragCamera, and leave speed in mMomentum and mScroll; Update turns what is left into movement
 * after the release and lets it fade. Both Drag and Update may ask ConstrainToBounds to bring the
 * view back, which relies on mBounds having been measured beforehand. Start has to run before
 * Update, as it fetches the transform that Update moves.
 */
#include "game/uikit/UIDraggableCamera.h"

#include "game/GameScripts.h"
#include "game/uikit/RealTime.h"
#include "game/uikit/SpringPosition.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIRoot.h"
#include "game/uikit/VEXAMath.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"

namespace Game
{
namespace uidraggablecamera_detail
{
bool Exists(OrmelEngine::Object* o)
{
    return OrmelEngine::Object::op_Implicit(o);
}
} // namespace uidraggablecamera_detail

void UIDraggableCamera::ctor()
{
    scale = OrmelEngine::Vector2{1, 1};
    dragEffect = DragEffect::MomentumAndSpring;
    smoothDragStart = true;
    momentumAmount = 35.0f;
}

void UIDraggableCamera::Start()
{
    mCam = GetComponent<OrmelEngine::Camera>();
    mTrans = get_transform();
    mRoot = VEXATools::FindInParents<UIRoot>(get_gameObject());
    if (!uidraggablecamera_detail::Exists(rootForBounds))
    {
        const std::string path = brevix::ToUtf8(VEXATools::GetHierarchy(get_gameObject()));
        OrmelEngine::Debug::LogError(
            brevix::NewStringUtf8(path + " needs the 'Root For Bounds' parameter to be set"), this);
        // Update uses rootForBounds and mTrans without testing them, so the component is switched
        // off when there is nothing to measure.
        set_enabled(false);
    }
}

// Compares the camera's view with mBounds and returns how far the view has to be shifted, with the
// sign that callers subtract from the camera position. It doesn't measure the widgets itself, so
// mBounds must be current: Press and Update refresh it. With no root, no children or no camera the
// answer is zero, meaning no correction.
OrmelEngine::Vector3 UIDraggableCamera::CalculateConstrainOffset()
{
    using OrmelEngine::Vector2;
    using OrmelEngine::Vector3;
    using uidraggablecamera_detail::Exists;
    if (!Exists(rootForBounds) || rootForBounds->get_childCount() == 0 || !Exists(mCam))
        return Vector3{0, 0, 0};
    const OrmelEngine::Rect r = mCam->get_rect();
    const float w = (float)OrmelEngine::Screen::get_width();
    const float h = (float)OrmelEngine::Screen::get_height();
    // The camera's rect is in fractions of the screen, while ScreenToWorldPoint wants pixels: on a
    // 1280 wide screen an xMax of 0.5 becomes 640.
    const Vector3 bl = mCam->ScreenToWorldPoint(Vector3{r.get_xMin() * w, r.get_yMin() * h, 0});
    const Vector3 tr = mCam->ScreenToWorldPoint(Vector3{r.get_xMax() * w, r.get_yMax() * h, 0});
    const Vector3 mn = mBounds.get_min();
    const Vector3 mx = mBounds.get_max();
    const Vector2 o = VEXAMath::ConstrainRect(Vector2{mn.x, mn.y}, Vector2{mx.x, mx.y}, Vector2{bl.x, bl.y},
                                              Vector2{tr.x, tr.y});
    return Vector3{o.x, o.y, 0};
}

// Returns whether a correction was needed, not whether it is complete: with immediate false the
// view is still outside on return and a SpringPosition carries it back over later frames.
bool UIDraggableCamera::ConstrainToBounds(bool immediate)
{
    using uidraggablecamera_detail::Exists;
    if (!Exists(mTrans) || !Exists(rootForBounds))
        return false;
    const OrmelEngine::Vector3 offset = CalculateConstrainOffset();
    if (offset.get_sqrMagnitude() == 0.0f)
        return false;
    if (immediate)
    {
        mTrans->set_position(mTrans->get_position() - offset);
    }
    else
    {
        SpringPosition* sp = SpringPosition::Begin(get_gameObject(), mTrans->get_position() - offset, 13.0f);
        sp->ignoreTimeScale = true;
        // The target was computed from the world position, so the spring must work in world space
        // too. Ignoring the time scale matches Update, which runs on RealTime.
        sp->worldSpace = true;
    }
    return true;
}

void UIDraggableCamera::DisableSpring()
{
    SpringPosition* sp = GetComponent<SpringPosition>();
    if (uidraggablecamera_detail::Exists(sp))
        sp->set_enabled(false);
}

void UIDraggableCamera::Press(bool isPressed)
{
    if (isPressed)
        mDragStarted = false;
    if (!uidraggablecamera_detail::Exists(rootForBounds))
        return;
    mPressed = isPressed;
    if (isPressed)
    {
        // Drag clamps against these bounds without measuring again, so they are taken at the
        // press. Clearing momentum and stopping the spring lets a touch catch a moving camera.
        mBounds = VEXAMath::CalculateAbsoluteWidgetBounds(rootForBounds);
        mMomentum = OrmelEngine::Vector2{0, 0};
        mScroll = 0.0f;
        DisableSpring();
    }
    else if (dragEffect == DragEffect::MomentumAndSpring)
    {
        ConstrainToBounds(false);
    }
}

void UIDraggableCamera::Drag(OrmelEngine::Vector2 delta)
{
    using OrmelEngine::Vector2;
    if (smoothDragStart && !mDragStarted)
    {
        // The first event after a press is swallowed with its whole delta; movement begins with
        // the second.
        mDragStarted = true;
        return;
    }
    if (UICamera::currentTouch != nullptr)
        UICamera::currentTouch->clickNotification = UICameraClickNotification::BasedOnDelta;
    // A drag handed on before this camera started has no transform to move yet.
    if (!uidraggablecamera_detail::Exists(mTrans))
        return;
    if (uidraggablecamera_detail::Exists(mRoot))
        delta = delta * mRoot->get_pixelSizeAdjustment();
    // The camera goes against the pointer, so the content appears to follow it: 10 to the right at
    // scale 1 moves the camera by -10.
    const Vector2 offset{delta.x * -scale.x, delta.y * -scale.y};
    OrmelEngine::Vector3 pos = mTrans->get_localPosition();
    pos.x += offset.x;
    pos.y += offset.y;
    mTrans->set_localPosition(pos);
    // With an offset of 10 and momentumAmount 35 the target lies 3.5 higher, and the blend of 0.67
    // adds 2.345 for this event.
    mMomentum = Vector2::Lerp(mMomentum, mMomentum + offset * (0.01f * momentumAmount), 0.67f);
    // With the spring effect the view may leave the bounds during the drag, and Press(false) sends
    // it back. The other effects stop at the edge here.
    if (dragEffect != DragEffect::MomentumAndSpring && ConstrainToBounds(true))
    {
        mMomentum = Vector2{0, 0};
        mScroll = 0.0f;
    }
}

void UIDraggableCamera::Scroll(float delta)
{
    if (!get_enabled() || !VEXATools::GetActive(get_gameObject()))
        return;
    const float signScroll = mScroll < 0.0f ? -1.0f : 1.0f;
    const float signDelta = delta < 0.0f ? -1.0f : 1.0f;
    // Turning the wheel the other way drops what is left: from 0.3, a delta of -1 at factor 0.5
    // gives -0.5 instead of -0.2.
    if (signScroll != signDelta)
        mScroll = 0.0f;
    mScroll += delta * scrollWheelFactor;
}

void UIDraggableCamera::Update()
{
    using OrmelEngine::Vector2;
    const float dt = RealTime::get_deltaTime();
    if (mPressed)
    {
        DisableSpring();
        mScroll = 0.0f;
    }
    else
    {
        // Wheel speed feeds the momentum frame by frame until it fades: at scale 1 an mScroll of
        // 0.1 adds 2.
        mMomentum = mMomentum + Vector2{scale.x * mScroll * 20.0f, scale.y * mScroll * 20.0f};
        mScroll = VEXAMath::SpringLerp(mScroll, 0.0f, 20.0f, dt);
        if (mMomentum.get_magnitude() > 0.01f)
        {
            const Vector2 move = VEXAMath::SpringDampen(mMomentum, 9.0f, dt);
            OrmelEngine::Vector3 pos = mTrans->get_localPosition();
            pos.x += move.x;
            pos.y += move.y;
            mTrans->set_localPosition(pos);
            // The widgets are measured afresh because they may have changed since the press. If
            // the view is inside, a spring left from before is stopped so that it can't pull
            // against the movement.
            mBounds = VEXAMath::CalculateAbsoluteWidgetBounds(rootForBounds);
            if (!ConstrainToBounds(dragEffect == DragEffect::None))
                DisableSpring();
            return;
        }
        mScroll = 0.0f;
    }
    // The returned step isn't used: Drag moves a held camera, and this call just lets the momentum
    // fade, so a pause before the release weakens the throw.
    VEXAMath::SpringDampen(mMomentum, 9.0f, dt);
}

// ---- UIDragCamera -----------------------------------------------------------------------------

void UIDragCamera::Awake()
{
    if (!uidraggablecamera_detail::Exists(draggableCamera))
        draggableCamera = VEXATools::FindInParents<UIDraggableCamera>(get_gameObject());
}

// One gate for the three events, tested at each call, so disabling this component or losing the
// camera stops the forwarding at once.
bool UIDragCamera::Forwards()
{
    return get_enabled() && VEXATools::GetActive(get_gameObject()) &&
           uidraggablecamera_detail::Exists(draggableCamera);
}

void UIDragCamera::OnPress(bool isPressed)
{
    if (Forwards())
        draggableCamera->Press(isPressed);
}

void UIDragCamera::OnDrag(OrmelEngine::Vector2 delta)
{
    if (Forwards())
        draggableCamera->Drag(delta);
}

void UIDragCamera::OnScroll(float delta)
{
    if (Forwards())
        draggableCamera->Scroll(delta);
}

BREVIX_DEFINE_CLASS(UIDraggableCamera, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIDraggableCamera",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIDraggableCamera;
    d.AddField("rootForBounds", &Self::rootForBounds, kFieldPublic);
    d.AddField("scale", &Self::scale, kFieldPublic);
    d.AddField("scrollWheelFactor", &Self::scrollWheelFactor, kFieldPublic);
    d.AddField("dragEffect", &Self::dragEffect, kFieldPublic);
    d.AddField("smoothDragStart", &Self::smoothDragStart, kFieldPublic);
    d.AddField("momentumAmount", &Self::momentumAmount, kFieldPublic);
    d.AddField("mCam", &Self::mCam, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mTrans", &Self::mTrans, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mPressed", &Self::mPressed, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mMomentum", &Self::mMomentum, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mBounds", &Self::mBounds, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mScroll", &Self::mScroll, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mRoot", &Self::mRoot, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mDragStarted", &Self::mDragStarted, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_currentMomentum>("get_currentMomentum", kProperty);
    d.AddMethod<&Self::set_currentMomentum>("set_currentMomentum", kProperty, {"value"});
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::ConstrainToBounds>("ConstrainToBounds", kMethodPublic, {"immediate"});
    d.AddMethod<&Self::Press>("Press", kMethodPublic, {"isPressed"});
    d.AddMethod<&Self::Drag>("Drag", kMethodPublic, {"delta"});
    d.AddMethod<&Self::Scroll>("Scroll", kMethodPublic, {"delta"});
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddAttribute(CustomAttribute{OrmelEngine::RequireComponent::StaticClass(), {}, {},
                                   {OrmelEngine::Camera::StaticClass()}});
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(),
                                   {"VEXA/Interaction/Draggable Camera"}, {}, {}, {}});
}

BREVIX_DEFINE_CLASS(UIDragCamera, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIDragCamera", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIDragCamera;
    d.AddField("draggableCamera", &Self::draggableCamera, kFieldPublic);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnPress>("OnPress", kMethodPrivate, {"isPressed"});
    d.AddMethod<&Self::OnDrag>("OnDrag", kMethodPrivate, {"delta"});
    d.AddMethod<&Self::OnScroll>("OnScroll", kMethodPrivate, {"delta"});
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    d.AddAttribute(
        CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Interaction/Drag Camera"}, {}, {}, {}});
}
} // namespace Game
