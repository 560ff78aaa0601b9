/*
 * Resizes a widget by following the pointer's ray on the widget's own plane. OnDragStart records
 * that plane, the hit point and the widget's position and size; OnDrag measures from those
 * records, converts the movement into the widget's axes and leaves the limits to
 * VEXAMath::ResizeWidget. The records count while mDragging is set, so OnDrag does nothing before
 * a successful OnDragStart.
 */
#include "game/uikit/UIDragResize.h"

#include "game/GameScripts.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIWidget.h"
#include "game/uikit/VEXAMath.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Math/Quaternion.h"

namespace Game
{
void UIDragResize::ctor()
{
    BrevixBehaviour::ctor();
    pivot = UIWidgetPivot::BottomRight;
    minWidth = 100;
    minHeight = 100;
    maxWidth = 100000;
    maxHeight = 100000;
}

void UIDragResize::OnDragStart()
{
    if (!OrmelEngine::Object::op_Implicit(target))
        return;
    brevix::Array<OrmelEngine::Vector3>* corners = target->get_worldCorners();
    // Three corners fix the plane. It isn't rebuilt during the drag, so resizing or moving the
    // widget can't shift the surface the pointer is measured on.
    mPlane.ctor((*corners)[0], (*corners)[1], (*corners)[3]);
    const OrmelEngine::Ray ray = UICamera::get_currentRay();
    float dist = 0.0f;
    if (!mPlane.Raycast(ray, dist))
        return;
    mRayPos = ray.GetPoint(dist);
    mLocalPos = target->get_cachedTransform()->get_localPosition();
    mWidth = target->get_width();
    mHeight = target->get_height();
    mDragging = true;
}

void UIDragResize::OnDrag(OrmelEngine::Vector2 delta)
{
    using OrmelEngine::Vector3;
    (void)delta;
    if (!mDragging || !OrmelEngine::Object::op_Implicit(target))
        return;
    const OrmelEngine::Ray ray = UICamera::get_currentRay();
    float dist = 0.0f;
    if (!mPlane.Raycast(ray, dist))
        return;
    OrmelEngine::Transform* t = target->get_cachedTransform();
    // Back to the starting state first: ResizeWidget must see the size from the drag's start, as
    // the movement below is the total since then.
    t->set_localPosition(mLocalPos);
    target->set_width(mWidth);
    target->set_height(mHeight);
    // Moving the transform in world space and reading its local position back turns the movement
    // into parent units: with a parent scale of 2, 10 world units become 5. The inverse rotation
    // then gives widget axes, so for a widget turned 90 degrees about z, (0, 30) becomes (30, 0).
    t->set_position(t->get_position() + (ray.GetPoint(dist) - mRayPos));
    const Vector3 moved = OrmelEngine::Quaternion::Inverse(t->get_localRotation()) * (t->get_localPosition() - mLocalPos);
    t->set_localPosition(mLocalPos);
    VEXAMath::ResizeWidget(target, pivot, moved.x, moved.y, minWidth, minHeight, maxWidth, maxHeight);
}

BREVIX_DEFINE_CLASS(UIDragResize, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIDragResize", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIDragResize;
    d.AddField("target", &Self::target, kFieldPublic);
    d.AddField("pivot", &Self::pivot, kFieldPublic);
    d.AddField("minWidth", &Self::minWidth, kFieldPublic);
    d.AddField("minHeight", &Self::minHeight, kFieldPublic);
    d.AddField("maxWidth", &Self::maxWidth, kFieldPublic);
    d.AddField("maxHeight", &Self::maxHeight, kFieldPublic);
    d.AddField("mPlane", &Self::mPlane, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mRayPos", &Self::mRayPos, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mLocalPos", &Self::mLocalPos, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mWidth", &Self::mWidth, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mHeight", &Self::mHeight, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mDragging", &Self::mDragging, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::OnDragStart>("OnDragStart", kMethodPrivate);
    d.AddMethod<&Self::OnDrag>("OnDrag", kMethodPrivate, {"delta"});
    d.AddMethod<&Self::OnDragEnd>("OnDragEnd", kMethodPrivate);
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(),
                                   {"VEXA/Interaction/Drag-Resize Widget"}, {}, {}, {}});
}
} // namespace Game
