/*
 * A slider whose foreground is a bar of variable length, drawn as a window that slides along the
 * track. The value places the window and mSize sets its length as a fraction of the track.
 * ForceUpdate turns the two into a draw region, and LocalToValue does the reverse for a position
 * on the track, so both must use the same half-length inset. Changes of size mark the bar dirty
 * and redraw it only while it is active. Upgrade converts older saved settings once.
 */
#include "game/uikit/UIScrollBar.h"

#include <algorithm>

#include "game/GameScripts.h"
#include "game/uikit/FastCalls.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "game/uikit/UIWidget.h"
#include "platform/script_runtime/corlib/ObsoleteAttribute.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "scriptapi/Physics2D/Collider2D.h"

namespace Game
{
namespace uiscrollbar_detail
{
inline bool IsSet(OrmelEngine::Object* object)
{
    return ObjectExists(object);
}
} // namespace uiscrollbar_detail

// A new bar fills its track and is already marked Upgraded, so Upgrade leaves its value and fill
// direction alone.
void UIScrollBar::ctor()
{
    UISlider::ctor();
    mSize = 1.0f;
    mDir = Direction::Upgraded;
}

void UIScrollBar::set_barSize(float value)
{
    SetBarSize(value, true);
}

// Clamps to 0..1 and stops if nothing changes. An inactive bar stores the size and stays dirty
// without being redrawn or announced.
void UIScrollBar::SetBarSize(float value, bool announce)
{
    const float c = std::clamp(value, 0.0f, 1.0f);
    if (c == mSize)
        return;
    mSize = c;
    mIsDirty = true;
    if (!IsActiveBar())
        return;
    // Announces only when no other notification is under way, which keeps a handler that sets the
    // size from starting another round.
    if (announce && current == nullptr && onChange != nullptr)
        Announce();
    CallForceUpdate();
}

// Changes both properties and reports whether the value moved; the size change itself is never
// announced here. If the clamped size is unchanged, this is a plain MoveValue.
bool UIScrollBar::MoveValueAndSize(float value, float size)
{
    const float c = std::clamp(size, 0.0f, 1.0f);
    if (c == mSize)
        return MoveValue(value);
    // A bar with a thumb, or an inactive one, takes the two separate steps, value first.
    if (uiscrollbar_detail::IsSet(thumb) || !IsActiveBar())
    {
        const bool moved = MoveValue(value);
        SetBarSize(size, false);
        return moved;
    }
    // Otherwise both fields are stored before a single redraw, so the bar is never drawn with the
    // new value and the old size.
    bool moved = false;
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    if (clamped != mValue)
    {
        // Compares what get_value reports, not the raw field, so a change that does not show in
        // the reported value returns false.
        const float before = get_value();
        mValue = clamped;
        moved = before != get_value();
    }
    mSize = c;
    mIsDirty = true;
    CallForceUpdate();
    return moved;
}

// Moves mScroll into mValue and folds mDir and mInverted into mFill. The Upgraded mark set last
// makes later calls return at once; without it a second call would overwrite the current value
// with the old one.
void UIScrollBar::Upgrade()
{
    if (mDir == Direction::Upgraded)
        return;
    mValue = mScroll;
    // A legacy vertical scroll bar ran from the top, unlike a legacy vertical slider.
    if (mDir == Direction::Horizontal)
        mFill = mInverted ? FillDirection::RightToLeft : FillDirection::LeftToRight;
    else
        mFill = mInverted ? FillDirection::BottomToTop : FillDirection::TopToBottom;
    mDir = Direction::Upgraded;
}

void UIScrollBar::OnStart()
{
    using uiscrollbar_detail::IsSet;
    UISlider::OnStart();
    // Only a foreground on a separate object with a collider of its own, 3D or 2D, is listened to.
    if (IsSet(mFG) && mFG->get_gameObject() != get_gameObject() &&
        (IsSet(mFG->GetComponent<OrmelEngine::Collider>()) || IsSet(mFG->GetComponent<OrmelEngine::Collider2D>())))
    {
        ListenAsForeground(mFG->get_gameObject());
        mFG->autoResizeBoxCollider = true;
    }
}

// Maps a local position to a value by the centre of the bar, which can travel only from half a bar
// inside one end to half a bar inside the other. For a track from 0 to 200 and size 0.2, lo is 20
// and hi is 180, so 60 gives 0.25, or 0.75 when inverted. The result is not clamped here: position
// 10 gives -0.0625.
float UIScrollBar::LocalToValue(OrmelEngine::Vector2 localPos)
{
    using OrmelEngine::Mathf;
    if (!uiscrollbar_detail::IsSet(mFG))
        return UIProgressBar::LocalToValue(localPos);
    const float h = std::clamp(mSize, 0.0f, 1.0f) * 0.5f;
    brevix::Array<OrmelEngine::Vector3>* c = mFG->get_localCorners();
    float lo;
    float hi;
    float p;
    if (get_isHorizontal())
    {
        lo = Mathf::Lerp((*c)[0].x, (*c)[2].x, h);
        hi = Mathf::Lerp((*c)[0].x, (*c)[2].x, 1.0f - h);
        p = localPos.x;
    }
    else
    {
        // Corners 0 and 1 are the bottom and top of the left side, 3 and 2 those of the right.
        lo = Mathf::Lerp((*c)[0].y, (*c)[1].y, h);
        hi = Mathf::Lerp((*c)[3].y, (*c)[2].y, 1.0f - h);
        p = localPos.y;
    }
    const float diff = hi - lo;
    // A bar as long as its track cannot move.
    if (diff == 0.0f)
        return get_value();
    return get_isInverted() ? (hi - p) / diff : (p - lo) / diff;
}

// Places the bar's window on the track. With size 0.2 and value 0.25 the half length is 0.1, the
// centre 0.3 and the window 0.2 to 0.4; the reversed directions mirror it to 0.6 to 0.8. The
// centre stays between h and 1 - h, so the window never leaves the track.
void UIScrollBar::ForceUpdate()
{
    using namespace OrmelEngine;
    if (!uiscrollbar_detail::IsSet(mFG))
    {
        UIProgressBar::ForceUpdate();
        return;
    }
    mIsDirty = false;
    const float h = std::clamp(mSize, 0.0f, 1.0f) * 0.5f;
    // Mathf.Lerp(h, 1 - h, value) in place: every frame a scroll view moves redraws its bars.
    const float centre = h + ((1.0f - h) - h) * std::clamp(get_value(), 0.0f, 1.0f);
    const float a = centre - h;
    const float b = centre + h;
    switch (mFill)
    {
    case FillDirection::LeftToRight: mFG->set_drawRegion(Vector4{a, 0, b, 1}); break;
    case FillDirection::RightToLeft: mFG->set_drawRegion(Vector4{1 - b, 0, 1 - a, 1}); break;
    case FillDirection::BottomToTop: mFG->set_drawRegion(Vector4{0, a, 1, b}); break;
    case FillDirection::TopToBottom: mFG->set_drawRegion(Vector4{0, 1 - b, 1, 1 - a}); break;
    }
    // Runs after the draw region is set, because the thumb goes to the middle of the area the
    // foreground draws. That point is local to the foreground and is converted to world space
    // first.
    if (uiscrollbar_detail::IsSet(thumb))
    {
        const Vector4 d = mFG->get_drawingDimensions();
        const Vector3 middle{(d.x + d.z) * 0.5f, (d.y + d.w) * 0.5f, 0.0f};
        SetThumbPosition(mFG->get_cachedTransform()->TransformPoint(middle));
    }
}

BREVIX_DEFINE_CLASS(UIScrollBar, UISlider, kGameImage, "", "UIScrollBar", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIScrollBar;
    using OrmelEngine::Serialization::StoredField;
    // These fields are not public, so they are marked as stored explicitly, and hidden in the
    // inspector. Upgrade depends on the stored mScroll and mDir.
    auto storedHidden = [](Field& field) {
        StoredField(field).customAttributes.push_back(
            CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    };
    storedHidden(d.AddField("mSize", &Self::mSize, kFieldFamily));
    storedHidden(d.AddField("mScroll", &Self::mScroll, kFieldPrivate));
    storedHidden(d.AddField("mDir", &Self::mDir, kFieldPrivate));
    d.AddCtor<&Self::ctor>();
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual;
    d.AddMethod<&Self::get_scrollValue>("get_scrollValue", kProperty)
        .customAttributes.push_back(ObsoleteFor("Use 'value' instead"));
    d.AddMethod<&Self::set_scrollValue>("set_scrollValue", kProperty, {"value"})
        .customAttributes.push_back(ObsoleteFor("Use 'value' instead"));
    d.AddMethod<&Self::get_barSize>("get_barSize", kProperty);
    d.AddMethod<&Self::set_barSize>("set_barSize", kProperty, {"value"});
    d.AddMethod<&Self::Upgrade>("Upgrade", kOverride);
    d.AddMethod<&Self::OnStart>("OnStart", kOverride);
    d.AddMethod<&Self::LocalToValue>("LocalToValue", kOverride, {"localPos"});
    d.AddMethod<&Self::ForceUpdate>("ForceUpdate", kOverride);
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    d.AddAttribute(
        CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Interaction/VEXA Scroll Bar"}, {}, {}, {}});
}
} // namespace Game

// Upgraded is no direction but the mark that mFill now decides. The values are saved with each
// bar, so renumbering them would change how saved bars are read.
BREVIX_DEFINE_ENUM(Game::UIScrollBarDirection, Game::kGameImage, "", "UIScrollBar+Direction")
{
    BREVIX_ENUM_VALUE(Game::UIScrollBarDirection, Horizontal);
    BREVIX_ENUM_VALUE(Game::UIScrollBarDirection, Vertical);
    BREVIX_ENUM_VALUE(Game::UIScrollBarDirection, Upgraded);
}
