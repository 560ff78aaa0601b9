// The panel's rectangle: its views, the per-frame panel-space bounds and visibility tests, its
// sides for anchoring, its own anchoring, the constraint of dragged content, and the lookup.
#include <cmath>

#include "game/GameScripts.h"
#include "game/uikit/FastCalls.h"
#include "game/uikit/RealTime.h"
#include "game/uikit/SpringPosition.h"
#include "game/uikit/UIDrawCall.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIWidget.h"
#include "game/uikit/VEXAMath.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/Call.h"
#include "platform/script_runtime/corlib/ObsoleteAttribute.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
using OrmelEngine::Transform;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
using OrmelEngine::Vector4;

namespace
{
// Leaves the decision whether an engine object counts as present to the engine's own conversion to
// bool, not to a pointer comparison. The code below uses it for anchor targets, relativeTo, the
// camera and the walks up the panel and transform chains. Arrays and component lookups are
// compared with nullptr.
bool ClipPresent(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}
} // namespace

// Marks everything derived from the clip rectangle as stale, for this panel and for the listed
// panels below it. Descendants are included because IsVisible(UIWidget*) also tests a widget
// against the panels above its own, so a moved clip changes what is visible in nested panels too.
void UIPanel::InvalidateClipping()
{
    mResized = true;
    // No frame has this number, so the next UpdateTransformMatrix recomputes the matrix and the
    // bounds even if it already ran in this frame.
    mMatrixFrame = -1;
    // A cull time of exactly 0 becomes 0.001. With any other value the time moves to 0.15 seconds
    // from now, so a call at time 12 sets 12.15 and repeated calls keep pushing it forward.
    mCullTime = mCullTime == 0.0f ? 0.001f : RealTime::get_time() + 0.15f;
    if (list == nullptr)
        return;
    // Only direct children are picked here; the recursive call takes care of theirs. The test
    // against this keeps a panel from recursing into itself.
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        UIPanel* p = list->get_Item(i);
        if (p != this && p->mParentPanel == this)
            p->InvalidateClipping();
    }
}

// Stays out of line because GetViewSize is inline in the header, which does not include VEXATools.
// The size is the raw screen size, without the root's pixel adjustment that GetWindowSize applies.
Vector2 UIPanel::ScreenViewSize()
{
    return VEXATools::get_screenSize();
}

// Scales the screen size by the root's adjustment for the current height. Both axes take the same
// factor, so the aspect ratio holds: 1280 by 720 with a factor of 1.5 gives 1920 by 1080. Without
// a root the raw screen size is returned.
Vector2 UIPanel::GetWindowSize()
{
    Vector2 size = VEXATools::get_screenSize();
    if (UIRoot* r = get_root(); r != nullptr)
    {
        const float adjustment = r->GetPixelSizeAdjustment(OrmelEngine::Mathf::RoundToInt(size.y));
        size.x *= adjustment;
        size.y *= adjustment;
    }
    return size;
}

// Refreshes worldToLocal, mMin and mMax, which the visibility tests read, at most once per frame.
// After the first call in a frame, further changes to the transform or the clip are not picked up
// until the next frame, unless InvalidateClipping resets mMatrixFrame.
void UIPanel::UpdateTransformMatrix()
{
    const int32_t frame = OrmelEngine::Time::get_frameCount();
    if (mMatrixFrame == frame)
        return;
    mMatrixFrame = frame;
    worldToLocal = get_cachedTransform()->get_worldToLocalMatrix();
    const Vector2 size = GetViewSize();
    const Vector2 half{size.x * 0.5f, size.y * 0.5f};
    // The offset moves the centre and leaves the size alone. A clip range of (10, 20, 200, 100)
    // with an offset of (5, 0) has its centre at (15, 20) and half sizes of 100 and 50, so mMin is
    // (-85, -30) and mMax is (115, 70).
    const Vector2 centre{mClipRange.x + mClipOffset.x, mClipRange.y + mClipOffset.y};
    mMin = Vector2{centre.x - half.x, centre.y - half.y};
    mMax = Vector2{centre.x + half.x, centre.y + half.y};
}

// Brings the four world corners into panel space, takes the axis-aligned box around them and
// checks whether it overlaps the panel's bounds. For a rotated quad this is conservative: its box
// can overlap although the quad itself does not. Neither alpha nor the clipping mode is looked at
// here; the callers have to do that.
bool UIPanel::IsVisible(Vector3 a, Vector3 b, Vector3 c, Vector3 d)
{
    UpdateTransformMatrix();
    a = worldToLocal.MultiplyPoint3x4(a);
    b = worldToLocal.MultiplyPoint3x4(b);
    c = worldToLocal.MultiplyPoint3x4(c);
    d = worldToLocal.MultiplyPoint3x4(d);
    // This scratch array is static, so it is shared by every panel and allocated once. Its
    // contents mean nothing after the call.
    if (mTemp == nullptr)
        mTemp = brevix::NewArray<float>(4);
    brevix::Array<float>& t = *mTemp;
    t[0] = a.x, t[1] = b.x, t[2] = c.x, t[3] = d.x;
    const float minX = OrmelEngine::Mathf::Min(mTemp), maxX = OrmelEngine::Mathf::Max(mTemp);
    // The same four slots are reused for y, so the x extremes must have been read before this
    // line.
    t[0] = a.y, t[1] = b.y, t[2] = c.y, t[3] = d.y;
    const float minY = OrmelEngine::Mathf::Min(mTemp), maxY = OrmelEngine::Mathf::Max(mTemp);
    // Boxes that only touch the bounds still count as visible, because the comparisons include
    // equality.
    return maxX >= mMin.x && maxY >= mMin.y && minX <= mMax.x && minY <= mMax.y;
}

// Tests a single world point. A panel with an alpha below 0.001 shows nothing, whatever its
// clipping. Points on the edge of the bounds are inside.
bool UIPanel::IsVisible(Vector3 worldPos)
{
    if (mAlpha < 0.001f)
        return false;
    // These two modes cut nothing off, so every point passes and the matrix update is skipped.
    if (mClipping == UIDrawCallClipping::None || mClipping == UIDrawCallClipping::ConstrainButDontClip)
        return true;
    UpdateTransformMatrix();
    const Vector3 pos = worldToLocal.MultiplyPoint3x4(worldPos);
    return pos.x >= mMin.x && pos.x <= mMax.x && pos.y >= mMin.y && pos.y <= mMax.y;
}

// A widget is visible only if it passes this panel and each panel above it that is tested. The
// widget must not be null: it is dereferenced without a check.
bool UIPanel::IsVisible(UIWidget* w)
{
    brevix::Array<Vector3>* corners = nullptr;
    for (UIPanel* p = this; ClipPresent(p); p = p->mParentPanel)
    {
        // A panel that does not cut off its widgets is skipped, unless the widget asks to be
        // hidden off screen; then it is tested against that panel's bounds as well.
        if ((p->mClipping == UIDrawCallClipping::None || p->mClipping == UIDrawCallClipping::ConstrainButDontClip) &&
            !w->hideIfOffScreen)
            continue;
        // The corners are fetched on first need and kept for the rest of the walk. They are in
        // world space, so the same four points serve every panel, each of which applies its own
        // matrix. If all panels are skipped, they are never requested.
        if (corners == nullptr)
            corners = w->get_worldCorners();
        if (!p->IsVisible((*corners)[0], (*corners)[1], (*corners)[2], (*corners)[3]))
            return false;
    }
    return true;
}

// Walks from this panel upward until it meets the panel that owns the widget. The result is true
// if the owner is this panel, or an ancestor reached while clipping is still in effect. A null
// widget or one without a panel gives false.
bool UIPanel::Affects(UIWidget* w)
{
    if (w == nullptr || w->panel == nullptr)
        return false;
    for (UIPanel* p = this; p != nullptr;)
    {
        if (p == w->panel)
            return true;
        // The ownership test comes first, so a panel's own widgets match even without clipping.
        // The count covers this panel and those above it, so zero means nothing further up clips
        // and the walk can end. If p does not clip but its parent does, the count is 1 and the
        // walk goes on.
        if (p->get_clipCount() == 0)
            return false;
        p = p->mParentPanel;
    }
    return false;
}

// Returns the midpoints of the left, top, right and bottom sides, in that order; OnAnchor indexes
// its arrays the same way. The points are in world space, or in the space of relativeTo if that is
// present.
brevix::Array<Vector3>* UIPanel::GetSides(Transform* relativeTo)
{
    if (mClipping != UIDrawCallClipping::None)
    {
        // The edges are worked out in panel space. With a range of (0, 0, 200, 100) and no offset,
        // the midpoints are (-100, 0), (0, 50), (100, 0) and (0, -50) before the transform to
        // world space.
        const float x0 = mClipOffset.x + mClipRange.x - 0.5f * mClipRange.z;
        const float y0 = mClipOffset.y + mClipRange.y - 0.5f * mClipRange.w;
        const float x1 = x0 + mClipRange.z;
        const float y1 = y0 + mClipRange.w;
        const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
        // The array is created once and refilled on later calls, so a caller that needs the points
        // for longer has to copy them.
        if (mSides == nullptr)
            mSides = brevix::NewArray<Vector3>(4);
        Transform* wt = get_cachedTransform();
        brevix::Array<Vector3>& sides = *mSides;
        sides[0] = wt->TransformPoint(Vector3{x0, cy, 0.0f});
        sides[1] = wt->TransformPoint(Vector3{cx, y1, 0.0f});
        sides[2] = wt->TransformPoint(Vector3{x1, cy, 0.0f});
        sides[3] = wt->TransformPoint(Vector3{cx, y0, 0.0f});
        if (ClipPresent(relativeTo))
            for (int32_t i = 0; i < 4; ++i)
                sides[i] = relativeTo->InverseTransformPoint(sides[i]);
        return mSides;
    }
    // Without clipping the camera's sides can stand in, shifted by the panel's world position.
    // They are changed in place in the array that VEXATools returned. The shift has to come before
    // the conversion, because the offset is a world position.
    if (anchorOffset && ClipPresent(mCam))
    {
        brevix::Array<Vector3>* sides = VEXATools::GetSides(mCam);
        const Vector3 offset = get_cachedTransform()->get_position();
        for (int32_t i = 0; i < 4; ++i)
        {
            (*sides)[i] = Vector3::op_Addition((*sides)[i], offset);
            if (ClipPresent(relativeTo))
                (*sides)[i] = relativeTo->InverseTransformPoint((*sides)[i]);
        }
        return sides;
    }
    return UIRect::GetSides(relativeTo);
}

// Computes the clip region from the four anchors. It first finds the edges in the parent's space,
// then converts them to the panel's own and stores them as centre and size. Without clipping there
// is no region to set, as the view is then the screen.
void UIPanel::OnAnchor()
{
    if (mClipping == UIDrawCallClipping::None)
        return;
    using OrmelEngine::Mathf;
    Transform* parent = get_cachedTransform()->get_parent();
    const Vector2 size = GetViewSize();
    const Vector3 offset = get_cachedTransform()->get_localPosition();
    float left, right, bottom, top;
    // If all four anchors share a target, one query for its sides serves them all. Otherwise each
    // side has to ask its own target.
    if (leftAnchor->target == bottomAnchor->target && leftAnchor->target == rightAnchor->target &&
        leftAnchor->target == topAnchor->target)
    {
        if (brevix::Array<Vector3>* sides = leftAnchor->GetSides(parent); sides != nullptr)
        {
            const brevix::Array<Vector3>& s = *sides;
            // The relative part picks a point between two opposite sides and the absolute part is
            // added to it. With sides at x -100 and 100, a relative value of 0.5 and an absolute
            // value of 10 give 0 + 10 = 10.
            left = VEXAMath::Lerp(s[0].x, s[2].x, leftAnchor->relative) + leftAnchor->absolute;
            right = VEXAMath::Lerp(s[0].x, s[2].x, rightAnchor->relative) + rightAnchor->absolute;
            bottom = VEXAMath::Lerp(s[3].y, s[1].y, bottomAnchor->relative) + bottomAnchor->absolute;
            top = VEXAMath::Lerp(s[3].y, s[1].y, topAnchor->relative) + topAnchor->absolute;
        }
        else
        {
            // A target without sides is treated as a point. The relative values then play no part,
            // and only the absolute ones spread the edges around it.
            const Vector3 p = GetLocalPos(leftAnchor, parent);
            left = p.x + leftAnchor->absolute;
            right = p.x + rightAnchor->absolute;
            bottom = p.y + bottomAnchor->absolute;
            top = p.y + topAnchor->absolute;
        }
    }
    else
    {
        // One side from its own anchor: across the sides' x (horizontal) or y (vertical).
        auto side = [&](UIRectAnchorPoint* anchor, bool horizontal, float fallback) {
            if (!ClipPresent(anchor->target))
                return fallback;
            if (brevix::Array<Vector3>* sides = anchor->GetSides(parent); sides != nullptr)
            {
                const brevix::Array<Vector3>& s = *sides;
                return (horizontal ? VEXAMath::Lerp(s[0].x, s[2].x, anchor->relative)
                                   : VEXAMath::Lerp(s[3].y, s[1].y, anchor->relative)) +
                       anchor->absolute;
            }
            const Vector3 p = GetLocalPos(anchor, parent);
            return (horizontal ? p.x : p.y) + anchor->absolute;
        };
        // The fallbacks are edges of the base clip region, for a side whose anchor has no target.
        left = side(leftAnchor, true, mClipRange.x - size.x * 0.5f);
        right = side(rightAnchor, true, mClipRange.x + size.x * 0.5f);
        bottom = side(bottomAnchor, false, mClipRange.y - size.y * 0.5f);
        top = side(topAnchor, false, mClipRange.y + size.y * 0.5f);
    }
    // The edges were found in the parent's space, while the base clip region is relative to the
    // panel and leaves out the clip offset, which get_finalClipRegion adds back. An anchored left
    // edge at 150, with the panel at 100 and a clip offset of 20, is stored as 30.
    left -= offset.x + mClipOffset.x;
    right -= offset.x + mClipOffset.x;
    bottom -= offset.y + mClipOffset.y;
    top -= offset.y + mClipOffset.y;
    // Keeps the size at 2 or more and no smaller than the softness, even if the anchors have
    // crossed. With right - left at -5 and a softness of 4 the width becomes 4. The centre stays
    // halfway between the two edges, so the added size goes to both sides equally.
    const float width = Mathf::Max(right - left, Mathf::Max(2.0f, mClipSoftness.x));
    const float height = Mathf::Max(top - bottom, Mathf::Max(2.0f, mClipSoftness.y));
    set_baseClipRegion(Vector4{Mathf::Lerp(left, right, 0.5f), Mathf::Lerp(bottom, top, 0.5f), width, height});
}

// Stores whole, even sizes of at least 2, so that half the size is whole too and the edges fall on
// whole coordinates around a whole centre.
void UIPanel::SetRect(float x, float y, float width, float height)
{
    // Adding 0.5 and taking the floor rounds to the nearest whole number.
    int32_t w = static_cast<int32_t>(std::floor(width + 0.5f));
    int32_t h = static_cast<int32_t>(std::floor(height + 0.5f));
    // Dropping the lowest bit rounds down to an even number: a width of 101.4 becomes 101 and then
    // 100. A width of 0.7 becomes 1, then 0, and the minimum below raises it to 2.
    w = (w >> 1) << 1;
    h = (h >> 1) << 1;
    if (w < 2)
        w = 2;
    if (h < 2)
        h = 2;
    set_baseClipRegion(Vector4{std::floor(x + 0.5f), std::floor(y + 0.5f), static_cast<float>(w), static_cast<float>(h)});
    // Sides that follow a target are given the new rectangle as well. OnAnchor derives the region
    // from the anchors, so with stale ones its next run would bring the old rectangle back.
    if (get_isAnchored())
    {
        Transform* t = get_cachedTransform()->get_parent();
        if (ClipPresent(leftAnchor->target))
            leftAnchor->SetHorizontal(t, x);
        if (ClipPresent(rightAnchor->target))
            rightAnchor->SetHorizontal(t, x + width);
        if (ClipPresent(bottomAnchor->target))
            bottomAnchor->SetVertical(t, y);
        if (ClipPresent(topAnchor->target))
            topAnchor->SetVertical(t, y + height);
    }
}

// Takes a box in the panel's space and returns the shift that brings it into line with the visible
// area. The callers add this shift to the position of the content. Its z is 0, so depth along that
// axis is left alone.
Vector3 UIPanel::CalculateConstrainOffset(Vector2 min, Vector2 max)
{
    const Vector4 cr = get_finalClipRegion();
    const float offsetX = cr.z * 0.5f, offsetY = cr.w * 0.5f;
    Vector2 minArea{cr.x - offsetX, cr.y - offsetY};
    Vector2 maxArea{cr.x + offsetX, cr.y + offsetY};
    // The area shrinks by the softness on each side, so that content comes to rest clear of the
    // faded border. A region 200 wide around 0 with a softness of 10 leaves -90 to 90. The other
    // modes fade nothing and use the full region.
    if (mClipping == UIDrawCallClipping::SoftClip)
    {
        minArea.x += mClipSoftness.x;
        minArea.y += mClipSoftness.y;
        maxArea.x -= mClipSoftness.x;
        maxArea.y -= mClipSoftness.y;
    }
    const Vector2 offset = VEXAMath::ConstrainRect(min, max, minArea, maxArea);
    return Vector3{offset.x, offset.y, 0.0f};
}

// Calls inside this class have to go through here instead of calling CalculateConstrainOffset
// directly, or an override in a derived class would be passed over.
Vector3 UIPanel::CallCalculateConstrainOffset(Vector2 min, Vector2 max)
{
    // A scroll view restricts its contents through this every frame it moves.
    const brevix::Method* base = BREVIX_METHOD(UIPanel, "CalculateConstrainOffset", 2);
    // If the object's class has not replaced the method, a plain C++ call is enough and the
    // costlier dispatch is avoided.
    if (KeepsOwnSlot(this, base))
        return CalculateConstrainOffset(min, max);
    return brevix::CallOverride<Vector3>(this, base, min, max);
}

// Moves the target so that its bounds fit the panel, and returns whether a move was needed. The
// bounds are in the panel's space, and the offset is added to the target's local position
// unchanged, so the target's parent should have the same axes and scale as the panel.
bool UIPanel::ConstrainTargetToBounds(Transform* target, OrmelEngine::Bounds& targetBounds, bool immediate)
{
    const Vector3 bmin = targetBounds.get_min(), bmax = targetBounds.get_max();
    const Vector3 offset = CallCalculateConstrainOffset(Vector2{bmin.x, bmin.y}, Vector2{bmax.x, bmax.y});
    if (offset.get_sqrMagnitude() <= 0.0f)
        return false;
    if (immediate)
    {
        // The caller's bounds move together with the target, so they still describe it afterwards.
        // In the spring branch they are left unchanged, because the target has not moved yet.
        target->set_localPosition(Vector3::op_Addition(target->get_localPosition(), offset));
        targetBounds.set_center(Vector3::op_Addition(targetBounds.get_center(), offset));
        // A spring left running from an earlier call would pull the target away from the position
        // just set.
        if (SpringPosition* sp = target->GetComponent<SpringPosition>(); sp != nullptr)
            sp->set_enabled(false);
    }
    else
    {
        SpringPosition* sp = SpringPosition::Begin(target->get_gameObject(),
                                                   Vector3::op_Addition(target->get_localPosition(), offset), 13.0f);
        sp->ignoreTimeScale = true;
        // The destination was built from the local position, so the spring must work in local
        // space too.
        sp->worldSpace = false;
    }
    return true;
}

// Measures the target's widgets in this panel's space first. The bounds are a local copy here, so
// the caller does not see the adjusted ones.
bool UIPanel::ConstrainTargetToBounds(Transform* target, bool immediate)
{
    OrmelEngine::Bounds bounds = VEXAMath::CalculateRelativeWidgetBounds(get_cachedTransform(), target);
    return ConstrainTargetToBounds(target, bounds, immediate);
}

UIPanel* UIPanel::Find(Transform* trans)
{
    return Find(trans, false, -1);
}

UIPanel* UIPanel::Find(Transform* trans, bool createIfMissing)
{
    return Find(trans, createIfMissing, -1);
}

// Searches from the given transform itself upward and returns the nearest panel. If there is none,
// the result is null, unless a UI may be created. The layer matters only in that case; the shorter
// overloads pass -1 for it.
UIPanel* UIPanel::Find(Transform* trans, bool createIfMissing, int32_t layer)
{
    Transform* last = nullptr;
    for (Transform* t = trans; ClipPresent(t); t = t->get_parent())
    {
        if (UIPanel* p = t->GetComponent<UIPanel>(); p != nullptr)
            return p;
        // Remembers the last present transform, which is the top of the hierarchy once the loop
        // ends. It stays null if trans was not present to begin with.
        last = t;
    }
    // The top of the hierarchy goes below the made UI's panel.
    return createIfMissing ? VEXATools::CreateUI(last, false, layer) : nullptr;
}

BREVIX_DEFINE_DELEGATE(UIPanel::OnGeometryUpdated, kGameImage, "", "UIPanel+OnGeometryUpdated")
BREVIX_DEFINE_DELEGATE(UIPanel::OnClippingMoved, kGameImage, "", "UIPanel+OnClippingMoved")

BREVIX_DEFINE_CLASS(UIPanel, UIRect, kGameImage, "", "UIPanel", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    // Stored with the panel, kept out of the inspector.
    auto storedHidden = [](Field& field) {
        StoredField(field).customAttributes.push_back(
            CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    };
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/UI/VEXA Panel"}, {}, {}, {}});
    d.AddStaticField("list", &UIPanel::list, kFieldPublic);
    d.AddStaticField("mTemp", &UIPanel::mTemp, kFieldPrivate);
    d.AddStaticField("mCorners", &UIPanel::mCorners, kFieldPrivate);
    d.AddStaticField("mUpdateFrame", &UIPanel::mUpdateFrame, kFieldPrivate);
    // Fields marked as not serialized hold working state, such as lists, cached matrices and frame
    // numbers, which has to be built up again at run time. Unmarked public fields, such as the
    // ones that follow, are settings.
    d.AddField("onGeometryUpdated", &UIPanel::onGeometryUpdated, kFieldPublic | kFieldNotSerialized);
    d.AddField("showInPanelTool", &UIPanel::showInPanelTool);
    d.AddField("generateNormals", &UIPanel::generateNormals);
    d.AddField("widgetsAreStatic", &UIPanel::widgetsAreStatic);
    d.AddField("cullWhileDragging", &UIPanel::cullWhileDragging);
    d.AddField("alwaysOnScreen", &UIPanel::alwaysOnScreen);
    d.AddField("anchorOffset", &UIPanel::anchorOffset);
    d.AddField("renderQueue", &UIPanel::renderQueue);
    d.AddField("startingRenderQueue", &UIPanel::startingRenderQueue);
    d.AddField("widgets", &UIPanel::widgets, kFieldPublic | kFieldNotSerialized);
    d.AddField("drawCalls", &UIPanel::drawCalls, kFieldPublic | kFieldNotSerialized);
    d.AddField("worldToLocal", &UIPanel::worldToLocal, kFieldPublic | kFieldNotSerialized);
    d.AddField("drawCallClipRange", &UIPanel::drawCallClipRange, kFieldPublic | kFieldNotSerialized);
    d.AddField("onClipMove", &UIPanel::onClipMove, kFieldPublic | kFieldNotSerialized);
    // These private fields hold the panel's settings behind its properties, so they need an
    // explicit mark to be stored. A new setting kept in a private field needs the same treatment.
    storedHidden(d.AddField("mAlpha", &UIPanel::mAlpha, kFieldPrivate));
    storedHidden(d.AddField("mClipping", &UIPanel::mClipping, kFieldPrivate));
    storedHidden(d.AddField("mClipRange", &UIPanel::mClipRange, kFieldPrivate));
    storedHidden(d.AddField("mClipSoftness", &UIPanel::mClipSoftness, kFieldPrivate));
    storedHidden(d.AddField("mDepth", &UIPanel::mDepth, kFieldPrivate));
    storedHidden(d.AddField("mSortingOrder", &UIPanel::mSortingOrder, kFieldPrivate));
    d.AddField("mRebuild", &UIPanel::mRebuild, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mResized", &UIPanel::mResized, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mCam", &UIPanel::mCam, kFieldPrivate | kFieldNotSerialized);
    // Stored like the settings above, but without the attribute that hides it from the inspector.
    StoredField(d.AddField("mClipOffset", &UIPanel::mClipOffset, kFieldPrivate));
    d.AddField("mCullTime", &UIPanel::mCullTime, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mUpdateTime", &UIPanel::mUpdateTime, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mMatrixFrame", &UIPanel::mMatrixFrame, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mAlphaFrameID", &UIPanel::mAlphaFrameID, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mLayer", &UIPanel::mLayer, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mMin", &UIPanel::mMin, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mMax", &UIPanel::mMax, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mHalfPixelOffset", &UIPanel::mHalfPixelOffset, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mSortWidgets", &UIPanel::mSortWidgets, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mUpdateScroll", &UIPanel::mUpdateScroll, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mParentPanel", &UIPanel::mParentPanel, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mForced", &UIPanel::mForced, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&UIPanel::ctor>();

    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual;
    d.AddMethod<&UIPanel::get_depth>("get_depth", kProperty);
    d.AddMethod<&UIPanel::set_depth>("set_depth", kProperty, {"value"});
    d.AddMethod<&UIPanel::get_sortingOrder>("get_sortingOrder", kProperty);
    d.AddMethod<&UIPanel::set_sortingOrder>("set_sortingOrder", kProperty, {"value"});
    d.AddMethod<&UIPanel::get_alpha>("get_alpha", kOverride | kMethodSpecialName);
    d.AddMethod<&UIPanel::set_alpha>("set_alpha", kOverride | kMethodSpecialName, {"value"});
    d.AddMethod<&UIPanel::get_canBeAnchored>("get_canBeAnchored", kOverride | kMethodSpecialName);
    d.AddMethod<&UIPanel::get_nextUnusedDepth>("get_nextUnusedDepth", kProperty | kMethodStatic);
    d.AddMethod<&UIPanel::get_usedForUI>("get_usedForUI", kProperty);
    d.AddMethod<&UIPanel::get_halfPixelOffset>("get_halfPixelOffset", kProperty);
    d.AddMethod<&UIPanel::get_drawCallOffset>("get_drawCallOffset", kProperty);
    d.AddMethod<&UIPanel::get_parentPanel>("get_parentPanel", kProperty);
    d.AddMethod<&UIPanel::get_clipping>("get_clipping", kProperty);
    d.AddMethod<&UIPanel::set_clipping>("set_clipping", kProperty, {"value"});
    d.AddMethod<&UIPanel::get_clipCount>("get_clipCount", kProperty);
    d.AddMethod<&UIPanel::get_hasClipping>("get_hasClipping", kProperty);
    d.AddMethod<&UIPanel::get_hasCumulativeClipping>("get_hasCumulativeClipping", kProperty);
    // An old name bound to the same function as get_hasCumulativeClipping, so scripts that still
    // use it get the same result. The clipRange accessors further down map to the base clip region
    // in the same way.
    d.AddMethod<&UIPanel::get_hasCumulativeClipping>("get_clipsChildren", kProperty)
        .customAttributes.push_back(CustomAttribute{ObsoleteAttribute::StaticClass(),
                                                    {"Use 'hasClipping' or 'hasCumulativeClipping' instead"}, {}, {}, {}});
    d.AddMethod<&UIPanel::get_clipOffset>("get_clipOffset", kProperty);
    d.AddMethod<&UIPanel::set_clipOffset>("set_clipOffset", kProperty, {"value"});
    d.AddMethod<&UIPanel::get_baseClipRegion>("get_baseClipRegion", kProperty);
    d.AddMethod<&UIPanel::set_baseClipRegion>("set_baseClipRegion", kProperty, {"value"});
    d.AddMethod<&UIPanel::get_baseClipRegion>("get_clipRange", kProperty)
        .customAttributes.push_back(CustomAttribute{ObsoleteAttribute::StaticClass(),
                                                    {"Use 'finalClipRegion' or 'baseClipRegion' instead"}, {}, {}, {}});
    d.AddMethod<&UIPanel::set_baseClipRegion>("set_clipRange", kProperty, {"value"})
        .customAttributes.push_back(CustomAttribute{ObsoleteAttribute::StaticClass(),
                                                    {"Use 'finalClipRegion' or 'baseClipRegion' instead"}, {}, {}, {}});
    d.AddMethod<&UIPanel::get_finalClipRegion>("get_finalClipRegion", kProperty);
    d.AddMethod<&UIPanel::get_clipSoftness>("get_clipSoftness", kProperty);
    d.AddMethod<&UIPanel::set_clipSoftness>("set_clipSoftness", kProperty, {"value"});
    d.AddMethod<&UIPanel::get_width>("get_width", kProperty);
    d.AddMethod<&UIPanel::get_height>("get_height", kProperty);
    d.AddMethod<&UIPanel::get_localCorners>("get_localCorners", kOverride | kMethodSpecialName);
    d.AddMethod<&UIPanel::get_worldCorners>("get_worldCorners", kOverride | kMethodSpecialName);

    d.AddMethod<&UIPanel::CompareFunc>("CompareFunc", kMethodPublic | kMethodStatic, {"a", "b"});
    d.AddMethod<&UIPanel::SetDirty>("SetDirty", kMethodPublic);
    d.AddMethod<&UIPanel::Invalidate>("Invalidate", kOverride, {"includeChildren"});
    d.AddMethod<&UIPanel::CalculateFinalAlpha>("CalculateFinalAlpha", kOverride, {"frameID"});
    d.AddMethod<&UIPanel::RebuildAllDrawCalls>("RebuildAllDrawCalls", kMethodPublic);
    d.AddMethod<&UIPanel::Refresh>("Refresh", kMethodPublic)
        .customAttributes.push_back(CustomAttribute{OrmelEngine::ContextMenu::StaticClass(), {"Force Refresh"}, {}, {}, {}});
    d.AddMethod<&UIPanel::AddWidget>("AddWidget", kMethodPublic, {"w"});
    d.AddMethod<&UIPanel::RemoveWidget>("RemoveWidget", kMethodPublic, {"w"});
    d.AddMethod<&UIPanel::SortWidgets>("SortWidgets", kMethodPublic);
    d.AddMethod<&UIPanel::FindDrawCall>("FindDrawCall", kMethodPublic, {"w"});
    d.AddMethod<&UIPanel::FillAllDrawCalls>("FillAllDrawCalls", kMethodPrivate);
    d.AddMethod<&UIPanel::FillDrawCall>("FillDrawCall", kMethodPublic, {"dc"});
    d.AddMethod<&UIPanel::UpdateDrawCalls>("UpdateDrawCalls", kMethodPublic);
    d.AddMethod<&UIPanel::UpdateSelf>("UpdateSelf", kMethodPrivate);
    d.AddMethod<&UIPanel::UpdateLayers>("UpdateLayers", kMethodPrivate);
    d.AddMethod<&UIPanel::UpdateWidgets>("UpdateWidgets", kMethodPrivate);
    d.AddMethod<&UIPanel::FindParent>("FindParent", kMethodPrivate);
    d.AddMethod<&UIPanel::ParentHasChanged>("ParentHasChanged", kOverride);
    d.AddMethod<&UIPanel::InvalidateClipping>("InvalidateClipping", kMethodPrivate);
    // ScreenViewSize and CallCalculateConstrainOffset have no entry in this table: they are
    // helpers for the C++ side only.
    d.AddMethod<&UIPanel::GetViewSize>("GetViewSize", kMethodPublic);
    d.AddMethod<&UIPanel::GetWindowSize>("GetWindowSize", kMethodPublic);
    d.AddMethod<&UIPanel::UpdateTransformMatrix>("UpdateTransformMatrix", kMethodPublic);
    // The casts choose one overload each; without them the address of an overloaded method would
    // be ambiguous as a template argument. ConstrainTargetToBounds and Find need them for the same
    // reason.
    d.AddMethod<static_cast<bool (UIPanel::*)(Vector3, Vector3, Vector3, Vector3)>(&UIPanel::IsVisible)>(
        "IsVisible", kMethodPublic, {"a", "b", "c", "d"});
    d.AddMethod<static_cast<bool (UIPanel::*)(Vector3)>(&UIPanel::IsVisible)>("IsVisible", kMethodPublic, {"worldPos"});
    d.AddMethod<static_cast<bool (UIPanel::*)(UIWidget*)>(&UIPanel::IsVisible)>("IsVisible", kMethodPublic, {"w"});
    d.AddMethod<&UIPanel::Affects>("Affects", kMethodPublic, {"w"});
    d.AddMethod<&UIPanel::GetSides>("GetSides", kOverride, {"relativeTo"});
    d.AddMethod<&UIPanel::OnAnchor>("OnAnchor", kMethodFamily | kMethodVirtual);
    d.AddMethod<&UIPanel::SetRect>("SetRect", kOverride, {"x", "y", "width", "height"});
    // Opens a virtual slot of its own instead of overriding one from UIRect.
    // CallCalculateConstrainOffset looks this method up by name, so the two strings have to stay
    // the same.
    d.AddMethod<&UIPanel::CalculateConstrainOffset>("CalculateConstrainOffset",
                                                    kMethodPublic | kMethodVirtual | kMethodNewSlot, {"min", "max"});
    d.AddMethod<static_cast<bool (UIPanel::*)(Transform*, OrmelEngine::Bounds&, bool)>(&UIPanel::ConstrainTargetToBounds)>(
        "ConstrainTargetToBounds", kMethodPublic, {"target", "targetBounds", "immediate"});
    d.AddMethod<static_cast<bool (UIPanel::*)(Transform*, bool)>(&UIPanel::ConstrainTargetToBounds)>(
        "ConstrainTargetToBounds", kMethodPublic, {"target", "immediate"});
    d.AddMethod<static_cast<UIPanel* (*)(Transform*)>(&UIPanel::Find)>("Find", kMethodPublic | kMethodStatic, {"trans"});
    d.AddMethod<static_cast<UIPanel* (*)(Transform*, bool)>(&UIPanel::Find)>("Find", kMethodPublic | kMethodStatic,
                                                                             {"trans", "createIfMissing"});
    d.AddMethod<static_cast<UIPanel* (*)(Transform*, bool, int32_t)>(&UIPanel::Find)>(
        "Find", kMethodPublic | kMethodStatic, {"trans", "createIfMissing", "layer"});
    d.AddMethod<&UIPanel::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&UIPanel::OnEnable>("OnEnable", kMethodFamily | kMethodVirtual);
    d.AddMethod<&UIPanel::OnStart>("OnStart", kMethodFamily | kMethodVirtual);
    d.AddMethod<&UIPanel::OnInit>("OnInit", kMethodFamily | kMethodVirtual);
    d.AddMethod<&UIPanel::OnDisable>("OnDisable", kMethodFamily | kMethodVirtual);
    d.AddMethod<&UIPanel::LateUpdate>("LateUpdate", kMethodPrivate);
}
} // namespace Game

// Stands outside the namespace, as does the matching declaration in the header. An enumerator
// added there needs an entry here as well.
BREVIX_DEFINE_ENUM(Game::UIPanel::RenderQueue, Game::kGameImage, "", "UIPanel+RenderQueue")
{
    BREVIX_ENUM_VALUE(Game::UIPanel::RenderQueue, Automatic);
    BREVIX_ENUM_VALUE(Game::UIPanel::RenderQueue, StartAt);
    BREVIX_ENUM_VALUE(Game::UIPanel::RenderQueue, Explicit);
}
