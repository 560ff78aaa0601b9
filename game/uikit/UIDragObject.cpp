/*
 * Moves a target transform with the finger, then lets it glide on and, if asked, keeps it within
 * its panel. OnPress fixes a plane in the world, OnDrag measures movement as the shift between
 * hits of the touch's ray on that plane, and LateUpdate spends what is left as momentum once the
 * finger is up. Wheel input joins the same momentum through mScroll. Move is the one path by which
 * drags and glides shift the target, and mBounds, held in the panel's space, has to be current
 * before the panel is asked to constrain anything.
 */
#include "game/uikit/UIDragObject.h"

#include <cmath>

#include "game/GameScripts.h"
#include "game/uikit/RealTime.h"
#include "game/uikit/SpringPosition.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIRect.h"
#include "game/uikit/UIScrollView.h"
#include "game/uikit/UIWidget.h"
#include "game/uikit/VEXAMath.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Math/Matrix4x4.h"
#include "scriptapi/Math/Quaternion.h"

namespace Game
{
namespace uidragobject_detail
{
bool IsSet(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

// The four world corners of a widget or a panel; none for any other rectangle.
brevix::Array<OrmelEngine::Vector3>* WorldCornersOf(UIRect* rect)
{
    // The casts are valid only after these runtime type checks. A null result makes UpdateBounds
    // measure the target's widgets instead.
    if (brevix::IsInstanceOf(rect, UIWidget::StaticClass()))
        return static_cast<UIWidget*>(rect)->get_worldCorners();
    if (brevix::IsInstanceOf(rect, UIPanel::StaticClass()))
        return static_cast<UIPanel*>(rect)->get_worldCorners();
    return nullptr;
}
} // namespace uidragobject_detail

void UIDragObject::ctor()
{
    BrevixBehaviour::ctor();
    dragEffect = DragEffect::MomentumAndSpring;
    // Scaled by 0.01 in OnDrag, so this stands for 0.35 of each movement.
    momentumAmount = 35.0f;
    // The zero in z keeps drags from changing the target's depth.
    scale = OrmelEngine::Vector3{1, 1, 0};
}

void UIDragObject::OnEnable()
{
    using uidragobject_detail::IsSet;
    // Converts the single wheel factor into a vector once: a factor of 2 with the default scale
    // gives (2, 2, 0). Zeroing it keeps the next enable from overwriting scrollMomentum.
    if (scrollWheelFactor != 0.0f)
    {
        scrollMomentum = scale * scrollWheelFactor;
        scrollWheelFactor = 0.0f;
    }
    // The class also runs in edit mode, so the playing check keeps this automatic choice out of
    // the edited scene.
    if (OrmelEngine::Application::get_isPlaying() && !IsSet(contentRect) && IsSet(target))
    {
        UIWidget* w = target->GetComponent<UIWidget>();
        if (IsSet(w))
            contentRect = w;
    }
}

void UIDragObject::CancelMovement()
{
    // Move adds to mTargetPos rather than to the actual position when there is a panel, so a stale
    // value would make the target jump on the next movement.
    mTargetPos = uidragobject_detail::IsSet(target) ? target->get_position() : OrmelEngine::Vector3{0, 0, 0};
    mMomentum = OrmelEngine::Vector3{0, 0, 0};
    mScroll = OrmelEngine::Vector3{0, 0, 0};
}

void UIDragObject::CancelSpring()
{
    if (!uidragobject_detail::IsSet(target))
        return;
    SpringPosition* sp = target->GetComponent<SpringPosition>();
    if (uidragobject_detail::IsSet(sp))
        sp->set_enabled(false);
}

// Starts at the target's parent, so a panel on the target itself is not chosen. When none is found
// the restriction is switched off for good, which spares the callers that test it from using a
// null mPanel.
void UIDragObject::FindPanel()
{
    mPanel = uidragobject_detail::IsSet(target) ? UIPanel::Find(target->get_parent()) : nullptr;
    if (!uidragobject_detail::IsSet(mPanel))
        restrictWithinPanel = false;
}

// Requires mPanel. The box is measured in the panel's own space, where the clipping limits can be
// compared with it.
void UIDragObject::UpdateBounds()
{
    using OrmelEngine::Vector3;
    brevix::Array<Vector3>* corners = uidragobject_detail::IsSet(contentRect)
                                          ? uidragobject_detail::WorldCornersOf(contentRect)
                                          : nullptr;
    if (corners != nullptr)
    {
        const OrmelEngine::Matrix4x4 toPanel = mPanel->get_cachedTransform()->get_worldToLocalMatrix();
        mBounds = OrmelEngine::Bounds{};
        // Starts the box as a point on the first corner. Growing it from the origin instead would
        // stretch corners at x 100 to 200 into a box from 0 to 200.
        mBounds.m_Center = toPanel.MultiplyPoint3x4((*corners)[0]);
        for (int i = 1; i < 4; ++i)
            mBounds.Encapsulate(toPanel.MultiplyPoint3x4((*corners)[i]));
        return;
    }
    mBounds = VEXAMath::CalculateRelativeWidgetBounds(mPanel->get_cachedTransform(), target);
}

void UIDragObject::OnPress(bool pressed)
{
    using OrmelEngine::Vector3;
    using uidragobject_detail::IsSet;
    if (!VEXATools::GetActive(this) || !IsSet(target))
        return;
    if (pressed)
    {
        // The first finger keeps the drag; further presses are ignored until it lifts.
        if (mPressed)
            return;
        mTouchID = UICamera::currentTouchID;
        mPressed = true;
        mStarted = false;
        CancelMovement();
        // The panel comes first, because FindPanel may clear restrictWithinPanel and UpdateBounds
        // needs the panel.
        if (restrictWithinPanel && !IsSet(mPanel))
            FindPanel();
        if (restrictWithinPanel)
            UpdateBounds();
        CancelSpring();
        // The drag plane faces along the panel's own axis, so a tilted panel is dragged along its
        // surface; without a panel it faces the camera.
        const OrmelEngine::Quaternion turn =
            IsSet(mPanel) ? mPanel->get_cachedTransform()->get_rotation()
                          : brevix::NotNull(UICamera::currentCamera)->get_transform()->get_rotation();
        mPlane.ctor(turn * Vector3{0, 0, -1}, UICamera::lastWorldPosition);
        return;
    }
    if (!mPressed || mTouchID != UICamera::currentTouchID)
        return;
    mPressed = false;
    // The spring effect allows the content past the edge during the drag and pulls it back only
    // now. When that happens the momentum is dropped, so the glide does not work against the
    // spring.
    if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring)
    {
        if (mPanel->ConstrainTargetToBounds(target, mBounds, false))
            CancelMovement();
    }
}

// The delta in pixels is ignored; the touch position is projected onto the plane, so the target
// keeps up with the finger in world space.
void UIDragObject::OnDrag(OrmelEngine::Vector2 delta)
{
    using OrmelEngine::Vector3;
    (void)delta;
    if (!mPressed || mTouchID != UICamera::currentTouchID || !VEXATools::GetActive(this) ||
        !uidragobject_detail::IsSet(target))
        return;
    UICamera::MouseOrTouch* touch = brevix::NotNull(UICamera::currentTouch);
    touch->clickNotification = UICamera::ClickNotification::BasedOnDelta;
    const OrmelEngine::Ray ray =
        brevix::NotNull(UICamera::currentCamera)->ScreenPointToRay(Vector3{touch->pos.x, touch->pos.y, 0});
    float dist = 0.0f;
    // A ray that misses the plane leaves mLastPos as it was, so the next hit covers the whole gap.
    if (!mPlane.Raycast(ray, dist))
        return;
    const Vector3 cur = ray.GetPoint(dist);
    Vector3 offset = cur - mLastPos;
    mLastPos = cur;
    // mLastPos may still come from an earlier drag: if that ended at x 5 and this one begins at x
    // 1, the raw offset would throw the target by -4.
    if (!mStarted)
    {
        // The first event only anchors the drag, whatever the distance from the press point.
        mStarted = true;
        offset = Vector3{0, 0, 0};
    }
    if (offset.x != 0.0f || offset.y != 0.0f)
    {
        // The scale applies along the target's own axes, so (1, 0, 0) ties a rotated target to its
        // local x rather than to the world's.
        offset = target->InverseTransformDirection(offset);
        offset.Scale(scale);
        offset = target->TransformDirection(offset);
    }
    // With the default amount, each event adds 0.35 * 0.67, about 0.23 of the offset, so a
    // movement of 10 adds some 2.3 to the momentum.
    if (dragEffect != DragEffect::None)
        mMomentum = Vector3::Lerp(mMomentum, mMomentum + offset * (0.01f * momentumAmount), 0.67f);
    const Vector3 before = target->get_localPosition();
    Move(offset);
    if (restrictWithinPanel)
    {
        // Shifts the box by the movement that really took place, after rounding, which saves
        // measuring the content on each drag event.
        mBounds.set_center(mBounds.get_center() + (target->get_localPosition() - before));
        // The effects without a spring stop hard at the edge, so they are constrained at once
        // during the drag.
        if (dragEffect != DragEffect::MomentumAndSpring && mPanel->ConstrainTargetToBounds(target, mBounds, true))
            CancelMovement();
    }
}

void UIDragObject::Move(OrmelEngine::Vector3 worldDelta)
{
    if (uidragobject_detail::IsSet(mPanel))
    {
        // Holds the unrounded position, so small glide steps are not lost. From a whole position
        // at scale one, three steps of 0.4 give 0.4, 0.8 and 1.2, shown as 0, 1 and 1.
        mTargetPos = mTargetPos + worldDelta;
        target->set_position(mTargetPos);
        OrmelEngine::Vector3 pos = target->get_localPosition();
        pos.x = std::round(pos.x);
        pos.y = std::round(pos.y);
        target->set_localPosition(pos);
        UIScrollView* sv = mPanel->get_gameObject()->GetComponent<UIScrollView>();
        if (uidragobject_detail::IsSet(sv))
            sv->CallUpdateScrollbars(true);
        return;
    }
    target->set_position(target->get_position() + worldDelta);
}

void UIDragObject::OnScroll(float delta)
{
    // Stored as a negative push because LateUpdate subtracts it. With scrollMomentum at (2, 2, 0),
    // a delta of 0.1 puts -0.01 in x and y, which then adds to the momentum.
    if (VEXATools::GetActive(this))
        mScroll = mScroll - scrollMomentum * (delta * 0.05f);
}

void UIDragObject::LateUpdate()
{
    using OrmelEngine::Vector3;
    using uidragobject_detail::IsSet;
    if (!IsSet(target))
        return;
    const float dt = RealTime::get_deltaTime();
    mMomentum = mMomentum - mScroll;
    // The push fades over several frames and feeds the momentum in each of them, which smooths a
    // single turn of the wheel.
    mScroll = VEXAMath::SpringLerp(mScroll, Vector3{0, 0, 0}, 20.0f, dt);
    if (mPressed)
    {
        // Keeps the stored position in step while the finger is down, so the glide starts from
        // where the target is.
        mTargetPos = target->get_position();
    }
    else
    {
        // Below this the target counts as at rest, and the panel work is skipped as well.
        if (mMomentum.get_magnitude() < 0.0001f)
            return;
        if (!IsSet(mPanel))
            FindPanel();
        Move(VEXAMath::SpringDampen(mMomentum, 9.0f, dt));
        if (restrictWithinPanel && IsSet(mPanel))
        {
            // Unlike OnDrag, a glide does not shift mBounds along with the target, so the box is
            // measured again after each step.
            UpdateBounds();
            // If the panel had to correct the target, the glide ends. Otherwise a spring left from
            // an earlier correction is switched off, as it would pull against the glide.
            if (mPanel->ConstrainTargetToBounds(target, mBounds, dragEffect == DragEffect::None))
                CancelMovement();
            else
                CancelSpring();
        }
    }
    // Called only for its effect on mMomentum. While the finger is down this is what wears the
    // momentum away, so holding still before letting go leaves little or no glide.
    VEXAMath::SpringDampen(mMomentum, 9.0f, dt);
}

BREVIX_DEFINE_CLASS(UIDragObject, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIDragObject", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIDragObject;
    using OrmelEngine::Serialization::StoredField;
    d.AddField("target", &Self::target, kFieldPublic);
    d.AddField("scrollMomentum", &Self::scrollMomentum, kFieldPublic);
    d.AddField("restrictWithinPanel", &Self::restrictWithinPanel, kFieldPublic);
    d.AddField("contentRect", &Self::contentRect, kFieldPublic);
    d.AddField("dragEffect", &Self::dragEffect, kFieldPublic);
    d.AddField("momentumAmount", &Self::momentumAmount, kFieldPublic);
    StoredField(d.AddField("scale", &Self::scale, kFieldFamily));
    // Still stored, though hidden in the inspector, so that OnEnable can read a saved factor and
    // convert it.
    StoredField(d.AddField("scrollWheelFactor", &Self::scrollWheelFactor, kFieldFamily))
        .customAttributes.push_back(CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    // State of the current drag or glide, not worth saving; OnPress sets up most of it anew.
    d.AddField("mPlane", &Self::mPlane, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mTargetPos", &Self::mTargetPos, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mLastPos", &Self::mLastPos, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mPanel", &Self::mPanel, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mMomentum", &Self::mMomentum, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mScroll", &Self::mScroll, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mBounds", &Self::mBounds, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mTouchID", &Self::mTouchID, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mStarted", &Self::mStarted, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mPressed", &Self::mPressed, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_dragMovement>("get_dragMovement", kProperty);
    d.AddMethod<&Self::set_dragMovement>("set_dragMovement", kProperty, {"value"});
    d.AddMethod<&Self::CancelMovement>("CancelMovement", kMethodPublic);
    d.AddMethod<&Self::CancelSpring>("CancelSpring", kMethodPublic);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodPrivate);
    d.AddMethod<&Self::OnPress>("OnPress", kMethodPrivate, {"pressed"});
    d.AddMethod<&Self::OnDrag>("OnDrag", kMethodPrivate, {"delta"});
    d.AddMethod<&Self::OnScroll>("OnScroll", kMethodPrivate, {"delta"});
    d.AddMethod<&Self::LateUpdate>("LateUpdate", kMethodPrivate);
    // In edit mode LateUpdate runs too, but it returns early while there is no momentum.
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    d.AddAttribute(
        CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Interaction/Drag Object"}, {}, {}, {}});
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::UIDragObjectDragEffect, Game::kGameImage, "", "UIDragObject+DragEffect")
{
    BREVIX_ENUM_VALUE(Game::UIDragObjectDragEffect, None);
    BREVIX_ENUM_VALUE(Game::UIDragObjectDragEffect, Momentum);
    BREVIX_ENUM_VALUE(Game::UIDragObjectDragEffect, MomentumAndSpring);
}
