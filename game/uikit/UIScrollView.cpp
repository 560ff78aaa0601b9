/*
 * Scrolls a panel's content by moving the transform and shifting the panel's clip window by the
 * opposite amount, so the window stays put on screen. Press and Drag turn touches into moves and
 * momentum, Scroll queues wheel movement, and LateUpdate plays out both after release, with
 * RestrictWithinBounds pulling the content back inside. These moves go through MoveRelative, which
 * refreshes the bars; a bar moved by the user acts the other way, through OnScrollBar into
 * SetDragAmount. mIgnoreCallbacks keeps the two directions from feeding each other. mShouldMove
 * gates dragging and coasting, and measured bounds stay cached until mCalculatedBounds is cleared.
 */
#include "game/uikit/UIScrollView.h"

#include <cmath>

#include "game/GameScripts.h"
#include "game/uikit/EventDelegate.h"
#include "game/uikit/FastCalls.h"
#include "game/uikit/RealTime.h"
#include "game/uikit/SpringPanel.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UIProgressBar.h"
#include "game/uikit/UIScrollBar.h"
#include "game/uikit/VEXAMath.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/Call.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Math/MathCommon.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Math/Vector4.h"

namespace Game
{
// Shared by all views: OnEnable adds a view and OnDisable takes it out. Null until Views() is
// first called, so use Views() where the list may not exist yet.
BetterList<UIScrollView*>* UIScrollView::list;

namespace uiscrollview_detail
{
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;

inline bool IsSet(OrmelEngine::Object* object)
{
    return ObjectExists(object);
}

// Halves away from zero, as the kit rounds positions.
float RoundAway(float v)
{
    return std::round(v);
}

BetterList<UIScrollView*>* Views()
{
    if (UIScrollView::list == nullptr)
        UIScrollView::list = BetterList<UIScrollView*>::Create();
    return UIScrollView::list;
}

// The view calls its own form of a virtual member directly while the object's class keeps it.
[[gnu::always_inline]] inline bool KeepsOwn(brevix::Object* self, const brevix::Method* base)
{
    return KeepsOwnSlot(self, base);
}

// The bounds through the view's class, in the callers of this file: a coasting frame asks three
// times, and the view's own getter answers from its cache once it has measured.
[[gnu::always_inline]] inline OrmelEngine::Bounds BoundsThroughClass(UIScrollView* view)
{
    // An override in a derived class has to win, so the cache shortcut is taken only while the
    // class keeps this getter. The shortcut repeats get_bounds' own test: if the caching rule
    // changes there, it must change here too.
    const brevix::Method* base = BREVIX_METHOD(UIScrollView, "get_bounds", 0);
    if (KeepsOwn(view, base))
        return view->mCalculatedBounds ? view->mBounds : view->get_bounds();
    return brevix::CallOverride<OrmelEngine::Bounds>(view, base);
}

// What a coasting frame reads of vectors and boxes, worked out in place with the same arithmetic
// as the math types' own members (which are calls): a box's corners (centre less or plus the
// extents), a length, and Mathf.Clamp01 and Mathf.RoundToInt.
inline Vector3 MinOf(const OrmelEngine::Bounds& b)
{
    return Vector3{b.m_Center.x - b.m_Extents.x, b.m_Center.y - b.m_Extents.y, b.m_Center.z - b.m_Extents.z};
}

inline Vector3 MaxOf(const OrmelEngine::Bounds& b)
{
    return Vector3{b.m_Center.x + b.m_Extents.x, b.m_Center.y + b.m_Extents.y, b.m_Center.z + b.m_Extents.z};
}

inline float Magnitude(const Vector3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

inline float Clamp01(float v)
{
    if (v < 0.0f)
        return 0.0f;
    if (v > 1.0f)
        return 1.0f;
    // Not a number fails both tests and comes back unchanged.
    return v;
}

inline int32_t RoundToInt(float v)
{
    return OrmelEngine::SaturatingToInt(std::round(v));
}

// Whether a size overhangs a window by a whole unit once rounded: RoundToInt(d) > 0, which holds
// exactly from d = 0.5 on (halves round away from zero; not a number rounds to 0).
inline bool Overhangs(float size, float window)
{
    // A size of 100.5 overhangs a window of 100, while 100.4 does not, so a sliver under half a
    // unit makes neither axis count as scrollable.
    return size - window >= 0.5f;
}

// Whether announcing a change of a bar would reach no handler but the view's own (bound, not
// one-shot), which ignores its bars while the view writes to them: then the announcement does
// nothing at all, and the view leaves it out (with the bar's active test that only it needed).
// A list with any other entry, or none that is bound yet, is announced as always.
inline bool OnlyTheViewHears(EventDelegate::List* list, UIScrollView* view)
{
    if (list == nullptr || list->_size == 0)
        return true;
    if (list->_size != 1)
        return false;
    const EventDelegate* entry = (*list->_items)[0];
    return entry != nullptr && entry->mCached && entry->mThunk != nullptr && !entry->oneShot &&
           entry->mTarget == view && entry->mThunkMethod == BREVIX_METHOD(UIScrollView, "OnScrollBar", 0);
}

// The bars' change callbacks are ignored while the view writes to them, and listened to again
// on every way out: a handler that throws must not leave the view deaf to its bars for good.
struct IgnoreCallbacks
{
    explicit IgnoreCallbacks(bool& flag) : m_Flag(flag) { m_Flag = true; }
    ~IgnoreCallbacks() { m_Flag = false; }
    // Not copyable: the destructor of a copy would clear the flag while the first guard is still
    // meant to hold it.
    IgnoreCallbacks(const IgnoreCallbacks&) = delete;
    IgnoreCallbacks& operator=(const IgnoreCallbacks&) = delete;

private:
    // A reference to the view's own flag, so the guard must end before the view does.
    bool& m_Flag;
};
} // namespace uiscrollview_detail

void UIScrollView::ctor()
{
    BrevixBehaviour::ctor();
    movement = Movement::Horizontal;
    dragEffect = DragEffect::MomentumAndSpring;
    restrictWithinPanel = true;
    smoothDragStart = true;
    // Takes effect only together with MomentumAndSpring; see the halved offset in Drag.
    iOSDragEmulation = true;
    // Zero switches the wheel off: Scroll then returns before it touches anything.
    scrollWheelFactor = 0.25f;
    momentumAmount = 35.0f;
    showScrollBars = ShowCondition::OnlyIfNeeded;
    customMovement = OrmelEngine::Vector2{1.0f, 0.0f};
    contentPivot = UIWidgetPivot::TopLeft;
    // A leftover setting that Awake turns into `movement`. This default, x of 1 and y of 0, turns
    // into Horizontal, the same as the default set above.
    scale = OrmelEngine::Vector3{1.0f, 0.0f, 0.0f};
    mDragID = kNoDrag;
}

// Raising mShouldMove is what makes the value count, since LateUpdate returns before its coasting
// step while the flag is down. A zero momentum therefore still leads to the stopping branch there,
// which announces onStoppedMoving.
void UIScrollView::set_currentMomentum(OrmelEngine::Vector3 value)
{
    mMomentum = value;
    mShouldMove = true;
}

// The box is measured relative to the view's own transform, so moving the view does not make the
// cached box stale; a change of the content does. That is why MoveRelative can refresh the bars
// without measuring again.
OrmelEngine::Bounds UIScrollView::get_bounds()
{
    if (!mCalculatedBounds)
    {
        mCalculatedBounds = true;
        mTrans = get_transform();
        mBounds = VEXAMath::CalculateRelativeWidgetBounds(mTrans, mTrans);
    }
    return mBounds;
}

bool UIScrollView::get_shouldMoveHorizontally()
{
    // Extents are half sizes, hence the doubling. With a soft clip the faded border on both sides
    // counts as unusable: content of 95 with a softness of 4 becomes 103 and no longer fits a
    // panel 100 wide.
    float size = uiscrollview_detail::BoundsThroughClass(this).m_Extents.x * 2.0f;
    if (mPanel->get_clipping() == UIDrawCallClipping::SoftClip)
        size += mPanel->get_clipSoftness().x * 2.0f;
    return uiscrollview_detail::Overhangs(size, mPanel->get_width());
}

bool UIScrollView::get_shouldMoveVertically()
{
    // The same test as the horizontal one, with the height and the y softness.
    float size = uiscrollview_detail::BoundsThroughClass(this).m_Extents.y * 2.0f;
    if (mPanel->get_clipping() == UIDrawCallClipping::SoftClip)
        size += mPanel->get_clipSoftness().y * 2.0f;
    return uiscrollview_detail::Overhangs(size, mPanel->get_height());
}

bool UIScrollView::get_shouldMove()
{
    // Unless the view was told to stay still when its content fits, it can be dragged whatever the
    // size, and nothing is measured.
    if (!disableDragIfFits)
        return true;
    if (!uiscrollview_detail::IsSet(mPanel))
        mPanel = GetComponent<UIPanel>();
    // The clip region holds the window's centre in x and y and its size in z and w. With centre 0
    // and width 100 the edges are -50 and 50, so content from -60 to 40 sticks out on the left and
    // the view moves.
    const OrmelEngine::Vector4 clip = mPanel->get_finalClipRegion();
    const OrmelEngine::Bounds b = uiscrollview_detail::BoundsThroughClass(this);
    const OrmelEngine::Vector3 bmin = b.get_min();
    const OrmelEngine::Vector3 bmax = b.get_max();
    const float hx = clip.z == 0.0f ? static_cast<float>(OrmelEngine::Screen::get_width()) : clip.z * 0.5f;
    const float hy = clip.w == 0.0f ? static_cast<float>(OrmelEngine::Screen::get_height()) : clip.w * 0.5f;
    // An overhang counts only along an axis the movement setting allows; content that is too tall
    // does not make a horizontal view move.
    if (get_canMoveHorizontally())
    {
        if (bmin.x < clip.x - hx)
            return true;
        if (bmax.x > clip.x + hx)
            return true;
    }
    if (get_canMoveVertically())
    {
        if (bmin.y < clip.y - hy)
            return true;
        if (bmax.y > clip.y + hy)
            return true;
    }
    return false;
}

void UIScrollView::Awake()
{
    using OrmelEngine::Vector2;
    mTrans = get_transform();
    mPanel = GetComponent<UIPanel>();
    // Press, Drag and LateUpdate skip RestrictWithinBounds when the panel's clipping is None, so a
    // panel without clipping gets a mode that still constrains the content.
    if (uiscrollview_detail::IsSet(mPanel) && mPanel->get_clipping() == UIDrawCallClipping::None)
        mPanel->set_clipping(UIDrawCallClipping::ConstrainButDontClip);
    // Turns the stored `scale` into `movement`. Scale (0, 1) gives Vertical and (1, 1)
    // Unrestricted; anything else, such as (0.5, 1), becomes Custom with that pair as
    // customMovement. A scale of about zero means there is nothing to convert, and `movement`
    // stands.
    if (movement != Movement::Custom && scale.get_sqrMagnitude() > 0.001f)
    {
        if (scale.x == 1.0f && scale.y == 0.0f)
            movement = Movement::Horizontal;
        else if (scale.x == 0.0f && scale.y == 1.0f)
            movement = Movement::Vertical;
        else if (scale.x == 1.0f && scale.y == 1.0f)
            movement = Movement::Unrestricted;
        else
        {
            movement = Movement::Custom;
            customMovement = Vector2{scale.x, scale.y};
        }
        // Cleared so that a later Awake on the saved object leaves `movement` as it was set since.
        scale = OrmelEngine::Vector3{0, 0, 0};
    }
    if (contentPivot == UIWidgetPivot::TopLeft && relativePositionOnReset != Vector2{0, 0})
    {
        // The second stored setting is turned into a pivot in the same way and then cleared. Its y
        // runs opposite to the pivot's, hence 1 - y, the same flip ResetPosition makes. It applies
        // only while contentPivot still has its default, so a pivot chosen since is kept.
        contentPivot = VEXAMath::GetPivot(Vector2{relativePositionOnReset.x, 1.0f - relativePositionOnReset.y});
        relativePositionOnReset = Vector2{0, 0};
    }
}

void UIScrollView::OnEnable()
{
    uiscrollview_detail::Views()->Add(this);
}

void UIScrollView::OnDisable()
{
    uiscrollview_detail::Views()->Remove(this);
}

void UIScrollView::Start()
{
    using uiscrollview_detail::IsSet;
    // The class also runs in edit mode, where the bars must be neither hooked up nor hidden.
    if (!OrmelEngine::Application::get_isPlaying())
        return;
    // The handler is bound to OnScrollBar through the same method entry that OnlyTheViewHears
    // compares with; bound in another way, the view's own handler would not be recognised and the
    // quiet path would be lost.
    auto onBar = [this](UIProgressBar* bar, bool shown) {
        EventDelegate::Add(bar->onChange, brevix::NewDelegate<EventDelegate::Callback>(
                                              this, BREVIX_METHOD(UIScrollView, "OnScrollBar", 0)));
        bar->set_alpha(shown ? 1.0f : 0.0f);
    };
    // Sets the starting alpha at once instead of fading. A WhenDragging bar also starts visible if
    // its axis overhangs, and LateUpdate fades it out from there.
    if (IsSet(horizontalScrollBar))
        onBar(horizontalScrollBar, showScrollBars == ShowCondition::Always || CallShouldMoveHorizontally());
    if (IsSet(verticalScrollBar))
        onBar(verticalScrollBar, showScrollBars == ShowCondition::Always || CallShouldMoveVertically());
}

bool UIScrollView::RestrictWithinBounds(bool instant)
{
    return RestrictWithinBounds(instant, true, true);
}

// Asks the panel for the offset that would bring the content back to the window, then either
// starts a spring towards that place or jumps there. Returns true when a correction was needed,
// even if the spring has only just begun and the content has not arrived. A false `horizontal` or
// `vertical` leaves that axis as it is.
bool UIScrollView::RestrictWithinBounds(bool instant, bool horizontal, bool vertical)
{
    using OrmelEngine::Vector2;
    using OrmelEngine::Vector3;
    const OrmelEngine::Bounds b = uiscrollview_detail::BoundsThroughClass(this);
    const Vector3 bmin = uiscrollview_detail::MinOf(b);
    const Vector3 bmax = uiscrollview_detail::MaxOf(b);
    Vector3 constraint = mPanel->CallCalculateConstrainOffset(Vector2{bmin.x, bmin.y}, Vector2{bmax.x, bmax.y});
    if (!horizontal)
        constraint.x = 0.0f;
    if (!vertical)
        constraint.y = 0.0f;
    // Compared as a squared length, so offsets up to about 0.316 units are left alone: 0.3 on one
    // axis gives 0.09 and returns false. Without this slack a tiny remainder would restart the
    // spring over and over.
    if (constraint.x * constraint.x + constraint.y * constraint.y + constraint.z * constraint.z <= 0.1f)
        return false;
    if (!instant && dragEffect == DragEffect::MomentumAndSpring)
    {
        // The target is rounded to whole units in x and y so that the content comes to rest on
        // whole coordinates.
        Vector3 pos = mTrans->get_localPosition() + constraint;
        pos.x = uiscrollview_detail::RoundAway(pos.x);
        pos.y = uiscrollview_detail::RoundAway(pos.y);
        SpringPanel::Begin(mPanel->get_gameObject(), pos, 13.0f)->strength = 8.0f;
    }
    else
    {
        CallMoveRelative(constraint);
        // Momentum is dropped only on an axis that was really corrected: a view stopped at its
        // left edge may go on coasting vertically.
        if (std::fabs(constraint.x) > 0.01f)
            mMomentum.x = 0.0f;
        if (std::fabs(constraint.y) > 0.01f)
            mMomentum.y = 0.0f;
        if (std::fabs(constraint.z) > 0.01f)
            mMomentum.z = 0.0f;
        mScroll = 0.0f;
    }
    return true;
}

// Called before a press, a wheel step or a direct positioning takes over; a spring still running
// would pull the content away from where they put it.
void UIScrollView::DisableSpring()
{
    SpringPanel* sp = GetComponent<SpringPanel>();
    if (uiscrollview_detail::IsSet(sp))
        sp->set_enabled(false);
}

void UIScrollView::UpdateScrollbars()
{
    // Goes through the class, so a derived view that overrides only the one-argument form is
    // reached from here too.
    CallUpdateScrollbars(true);
}

// Writes the window's place in the content to each bar that exists. `recalculateBounds` is for
// callers whose content may have changed; MoveRelative passes false because a move leaves the box
// as it is.
void UIScrollView::UpdateScrollbars(bool recalculateBounds)
{
    using uiscrollview_detail::IsSet;
    if (!IsSet(mPanel))
        return;
    const bool horizontal = IsSet(horizontalScrollBar);
    const bool vertical = IsSet(verticalScrollBar);
    if (!horizontal && !vertical)
    {
        // With no bar to update, the measuring is put off until someone asks for the bounds.
        if (recalculateBounds)
            mCalculatedBounds = false;
        return;
    }
    if (recalculateBounds)
    {
        // Cleared before the test, so the test and the bounds read below both see the new content;
        // whichever asks first measures, and the other reads the cache.
        mCalculatedBounds = false;
        mShouldMove = CallShouldMove();
    }
    const OrmelEngine::Bounds b = uiscrollview_detail::BoundsThroughClass(this);
    const OrmelEngine::Vector3 bmin = uiscrollview_detail::MinOf(b);
    const OrmelEngine::Vector3 bmax = uiscrollview_detail::MaxOf(b);
    const bool soft = mPanel->get_clipping() == UIDrawCallClipping::SoftClip;
    // The window's half size on one axis: a whole, even size, less the softness. Half of an even
    // whole number is whole, so it needs no rounding of its own.
    auto halfView = [soft](float size, float softness) {
        // A window of 101.4 rounds to 101, drops to 100 and gives a half of 50; with a softness of
        // 4 that becomes 46.
        int32_t n = uiscrollview_detail::RoundToInt(size);
        if ((n & 1) != 0)
            n -= 1;
        float half = static_cast<float>(n) * 0.5f;
        if (soft)
            half -= softness;
        return half;
    };
    // An axis with no extent is skipped, which also keeps UpdateScrollbar from dividing by a
    // content size of zero.
    if (horizontal && bmin.x < bmax.x)
    {
        const OrmelEngine::Vector4 clip = mPanel->get_finalClipRegion();
        const float half = halfView(clip.z, mPanel->get_clipSoftness().x);
        UpdateScrollbar(horizontalScrollBar, (clip.x - half) - bmin.x, bmax.x - (clip.x + half), bmax.x - bmin.x,
                        half * 2.0f, false);
    }
    if (vertical && bmin.y < bmax.y)
    {
        const OrmelEngine::Vector4 clip = mPanel->get_finalClipRegion();
        const float half = halfView(clip.w, mPanel->get_clipSoftness().y);
        UpdateScrollbar(verticalScrollBar, (clip.y - half) - bmin.y, bmax.y - (clip.y + half), bmax.y - bmin.y,
                        half * 2.0f, true);
    }
}

void UIScrollView::UpdateScrollbar(UIProgressBar* slider, float contentMin, float contentMax, float contentSize,
                                   float viewSize, bool inverted)
{
    using uiscrollview_detail::Clamp01;
    uiscrollview_detail::IgnoreCallbacks ignoring(mIgnoreCallbacks);
    float contentPadding;
    const bool fits = !(viewSize < contentSize);
    float cMin;
    float cMax;
    if (!fits)
    {
        // Dragging past an edge shrinks the bar. With the same content of 300 and a window at -50
        // to 50, contentMin is -50 and clamps to 0 while the other share grows to 0.833, so the
        // value is 0 and the size 0.167 instead of the 0.333 it has at the edge.
        cMin = Clamp01(contentMin / contentSize);
        cMax = Clamp01(contentMax / contentSize);
    }
    else
    {
        // When the content fits, the arguments are negative where there is a gap, so the sign is
        // turned to get the empty share on each side.
        cMin = Clamp01(-contentMin / contentSize);
        cMax = Clamp01(-contentMax / contentSize);
    }
    contentPadding = cMin + cMax;
    float value;
    // A vertical bar counts from the top while the low edge is the bottom. With the window at the
    // content's top the hidden share is all below, cMin / contentPadding is 1 and the value 0. The
    // 0.001 test avoids a division by next to nothing when no share is left on either side.
    if (inverted)
        value = contentPadding > 0.001f ? 1.0f - cMin / contentPadding : 0.0f;
    else
        value = contentPadding > 0.001f ? cMin / contentPadding : 1.0f;
    const bool quiet = uiscrollview_detail::OnlyTheViewHears(slider->onChange, this);
    // The exact class is compared first as a quick way past the walk through base classes. A plain
    // progress bar or slider has no bar size, so it is given the value alone.
    const bool scrollBar =
        slider->klass == UIScrollBar::StaticClass() || brevix::IsInstanceOf(slider, UIScrollBar::StaticClass());
    if (fits && contentSize > 0.0f)
    {
        cMin = Clamp01(cMin / contentSize);
        cMax = Clamp01(cMax / contentSize);
    }
    const float size = 1.0f - (fits && contentSize > 0.0f ? cMin + cMax : contentPadding);
    // Nobody else hears the bar: its value and size are written together, redrawn once.
    if (quiet && scrollBar)
    {
        static_cast<UIScrollBar*>(slider)->MoveValueAndSize(value, size);
        return;
    }
    if (quiet)
        slider->MoveValue(value);
    else
        slider->set_value(value);
    // A handler of the value's change may have changed the listeners: asked again.
    if (scrollBar)
        static_cast<UIScrollBar*>(slider)->SetBarSize(size, !uiscrollview_detail::OnlyTheViewHears(slider->onChange, this));
}

// Places the window by shares of the scroll range: x runs from 0 at the left to 1 at the right, y
// from 0 at the top to 1 at the bottom. With updateScrollbars false the content moves with the
// clip window; with true only the clip window is set and the bars are refreshed.
void UIScrollView::SetDragAmount(float x, float y, bool updateScrollbars)
{
    using OrmelEngine::Mathf;
    using OrmelEngine::Vector2;
    if (!uiscrollview_detail::IsSet(mPanel))
        mPanel = GetComponent<UIPanel>();
    DisableSpring();
    const OrmelEngine::Bounds b = uiscrollview_detail::BoundsThroughClass(this);
    const OrmelEngine::Vector3 bmin = b.get_min();
    const OrmelEngine::Vector3 bmax = b.get_max();
    // An empty box in either direction gives no range to place the window in, so nothing is moved.
    if (bmin.x == bmax.x || bmin.y == bmax.y)
        return;
    OrmelEngine::Vector4 clip = mPanel->get_finalClipRegion();
    const float hx = clip.z * 0.5f;
    const float hy = clip.w * 0.5f;
    // These are the window centres at each end of the range. Content from 0 to 300 and a window
    // 100 wide give 50 and 250, so x = 0.5 centres the window on 150. A softness of 10 widens the
    // range to 40 and 260, which lets the content's edge clear the faded border.
    float left = bmin.x + hx;
    float right = bmax.x - hx;
    float bottom = bmin.y + hy;
    float top = bmax.y - hy;
    if (mPanel->get_clipping() == UIDrawCallClipping::SoftClip)
    {
        const Vector2 soft = mPanel->get_clipSoftness();
        left -= soft.x;
        right += soft.x;
        bottom -= soft.y;
        top += soft.y;
    }
    const float ox = Mathf::Lerp(left, right, x);
    const float oy = Mathf::Lerp(top, bottom, y);
    const bool h = get_canMoveHorizontally();
    const bool v = get_canMoveVertically();
    if (!updateScrollbars)
    {
        // The transform moves against the window: going from a centre of 50 to 150 moves the
        // content by -100 while the clip offset grows by 100, so the window stays where it was on
        // screen.
        OrmelEngine::Vector3 pos = mTrans->get_localPosition();
        if (h)
            pos.x += clip.x - ox;
        if (v)
            pos.y += clip.y - oy;
        mTrans->set_localPosition(pos);
    }
    // An axis the view may not move along keeps its present centre.
    if (h)
        clip.x = ox;
    if (v)
        clip.y = oy;
    // The offset is kept relative to the base region, so the base centre is taken off the wanted
    // one.
    const OrmelEngine::Vector4 base = mPanel->get_baseClipRegion();
    mPanel->set_clipOffset(Vector2{clip.x - base.x, clip.y - base.y});
    // While a finger is dragging, the bars are refreshed from the cached bounds instead of a new
    // measurement.
    if (updateScrollbars)
        CallUpdateScrollbars(mDragID == kNoDrag);
}

void UIScrollView::ResetPosition()
{
    if (!VEXATools::GetActive(this))
        return;
    // Two steps are needed: the first call moves the content and the clip window to the pivot, and
    // the second finds the same centre again and refreshes the bars, which the first leaves out.
    // The bounds are cleared beforehand so that both work from the current content.
    mCalculatedBounds = false;
    const OrmelEngine::Vector2 pv = VEXAMath::GetPivotOffset(contentPivot);
    CallSetDragAmount(pv.x, 1.0f - pv.y, false);
    CallSetDragAmount(pv.x, 1.0f - pv.y, true);
}

void UIScrollView::UpdatePosition()
{
    using uiscrollview_detail::IsSet;
    if (mIgnoreCallbacks || (!IsSet(horizontalScrollBar) && !IsSet(verticalScrollBar)))
        return;
    uiscrollview_detail::IgnoreCallbacks ignoring(mIgnoreCallbacks);
    // Measures the content again and puts it back at the shares the bars already show, so content
    // that grew or shrank keeps its relative place. The bars are rewritten last, because their
    // size depends on the new measurement.
    mCalculatedBounds = false;
    const OrmelEngine::Vector2 pv = VEXAMath::GetPivotOffset(contentPivot);
    // A missing bar has no share to give, so the reset pivot decides that axis.
    const float x = IsSet(horizontalScrollBar) ? horizontalScrollBar->get_value() : pv.x;
    const float y = IsSet(verticalScrollBar) ? verticalScrollBar->get_value() : 1.0f - pv.y;
    CallSetDragAmount(x, y, false);
    CallUpdateScrollbars(true);
}

void UIScrollView::OnScrollBar()
{
    using uiscrollview_detail::IsSet;
    // Set while the view itself writes to its bars; without this test each move would come back as
    // a new positioning request.
    if (mIgnoreCallbacks)
        return;
    uiscrollview_detail::IgnoreCallbacks ignoring(mIgnoreCallbacks);
    // A missing bar counts as 0 here, the left or top end, not as the pivot that UpdatePosition
    // uses. The bars are not refreshed, since their values are what is being followed.
    const float x = IsSet(horizontalScrollBar) ? horizontalScrollBar->get_value() : 0.0f;
    const float y = IsSet(verticalScrollBar) ? verticalScrollBar->get_value() : 0.0f;
    CallSetDragAmount(x, y, false);
}

// The clip offset lives in the moving transform's space, so it must take the opposite step. For a
// move of 10 in x the position goes from 0 to 10 and the offset from 0 to -10; changing one
// without the other would drag the window along with the content.
void UIScrollView::MoveRelative(OrmelEngine::Vector3 relative)
{
    mTrans->set_localPosition(mTrans->get_localPosition() + relative);
    OrmelEngine::Vector2 co = mPanel->get_clipOffset();
    co.x -= relative.x;
    co.y -= relative.y;
    mPanel->set_clipOffset(co);
    CallUpdateScrollbars(false);
}

void UIScrollView::MoveAbsolute(OrmelEngine::Vector3 absolute)
{
    // Converting two points and taking their difference cancels the view's own position, which
    // leaves a displacement and not a place.
    CallMoveRelative(mTrans->InverseTransformPointDifference(absolute, OrmelEngine::Vector3{0, 0, 0}));
}

void UIScrollView::Notify(OnDragNotification* callback)
{
    if (callback != nullptr)
        callback->Invoke();
}

void UIScrollView::Press(bool pressed)
{
    using OrmelEngine::Vector2;
    using OrmelEngine::Vector3;
    // Reset ahead of the early returns below, so the next drag takes a new start offset even if
    // this press goes no further.
    if (smoothDragStart && pressed)
    {
        mDragStarted = false;
        mDragStartOffset = Vector2{0, 0};
    }
    if (!VEXATools::GetActive(this))
        return;
    // Only the finger that owns the drag ends it; lifting another one leaves mDragID alone.
    if (!pressed && mDragID == UICamera::currentTouchID)
        mDragID = kNoDrag;
    mCalculatedBounds = false;
    mShouldMove = CallShouldMove();
    if (!mShouldMove)
        return;
    mPressed = pressed;
    if (pressed)
    {
        // A press catches a coasting view: momentum, pending wheel movement and the spring all
        // stop before the new drag begins.
        mMomentum = Vector3{0, 0, 0};
        mScroll = 0.0f;
        DisableSpring();
        mLastPos = UICamera::lastWorldPosition;
        // The drag plane passes through the touched point and faces along the view's own z axis,
        // so Drag can follow the finger at the content's depth even when the view is rotated.
        mPlane.ctor(mTrans->get_rotation() * Vector3{0, 0, -1}, mLastPos);
        Vector2 co = mPanel->get_clipOffset();
        // The offset and the position are rounded separately, so they must round alike. With
        // halves going away from zero, 12.5 becomes 13 and -12.5 becomes -13, and their sum stays
        // 0; rounding halves upwards would give 13 and -12 and shift the window by a unit.
        co.x = uiscrollview_detail::RoundAway(co.x);
        co.y = uiscrollview_detail::RoundAway(co.y);
        mPanel->set_clipOffset(co);
        Vector3 v = mTrans->get_localPosition();
        v.x = uiscrollview_detail::RoundAway(v.x);
        v.y = uiscrollview_detail::RoundAway(v.y);
        mTrans->set_localPosition(v);
        return;
    }
    // With DragEffect::None the content jumps back at once, since no momentum is left to carry on
    // from the drag.
    if (restrictWithinPanel && mPanel->get_clipping() != UIDrawCallClipping::None)
        RestrictWithinBounds(dragEffect == DragEffect::None, get_canMoveHorizontally(), get_canMoveVertically());
    Notify(onDragFinished);
    // Usually LateUpdate announces the stop, once the motion has died down. This covers a handler
    // just called that lowered mShouldMove, for instance through a new measurement, after which
    // LateUpdate would return without announcing it.
    if (!mShouldMove)
        Notify(onStoppedMoving);
}

void UIScrollView::Drag()
{
    using OrmelEngine::Vector2;
    using OrmelEngine::Vector3;
    if (!VEXATools::GetActive(this) || !mShouldMove)
        return;
    // The first touch to drag takes the drag until Press sees it lifted.
    if (mDragID == kNoDrag)
        mDragID = UICamera::currentTouchID;
    UICamera::MouseOrTouch* touch = brevix::NotNull(UICamera::currentTouch);
    touch->clickNotification = UICamera::ClickNotification::BasedOnDelta;
    if (smoothDragStart && !mDragStarted)
    {
        mDragStarted = true;
        // The distance the finger travelled before the drag was recognised is taken off every
        // later position, so the content does not jump. With a total delta of 12 and the finger at
        // 112, the drag starts from 100.
        mDragStartOffset = touch->totalDelta;
        Notify(onDragStarted);
    }
    const Vector2 p = smoothDragStart ? touch->pos - mDragStartOffset : touch->pos;
    const OrmelEngine::Ray ray = brevix::NotNull(UICamera::currentCamera)->ScreenPointToRay(Vector3{p.x, p.y, 0});
    float dist = 0.0f;
    // When the ray misses the plane, mLastPos stays as it was, so the next hit covers the whole
    // distance since the last good one.
    if (!mPlane.Raycast(ray, dist))
        return;
    const Vector3 cur = ray.GetPoint(dist);
    Vector3 offset = cur - mLastPos;
    mLastPos = cur;
    if (offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f)
    {
        // The axis filter works in the view's local space, so a rotated view still slides along
        // its own axes; the result goes back to world space for MoveAbsolute.
        offset = mTrans->InverseTransformDirection(offset);
        switch (movement)
        {
        case Movement::Horizontal:
            offset.y = 0.0f;
            offset.z = 0.0f;
            break;
        case Movement::Vertical:
            offset.x = 0.0f;
            offset.z = 0.0f;
            break;
        case Movement::Unrestricted:
            offset.z = 0.0f;
            break;
        case Movement::Custom:
            offset = Vector3{offset.x * customMovement.x, offset.y * customMovement.y, 0.0f};
            break;
        }
        offset = mTrans->TransformDirection(offset);
    }
    // Momentum is blended 67% of the way to itself plus a scaled offset. With the default amount
    // of 35, an offset of 10 adds 10 * 0.35 * 0.67, about 2.3. With None it stays zero, so nothing
    // coasts after release.
    if (dragEffect == DragEffect::None)
        mMomentum = Vector3{0, 0, 0};
    else
        mMomentum = Vector3::Lerp(mMomentum, mMomentum + offset * (0.01f * momentumAmount), 0.67f);
    if (!iOSDragEmulation || dragEffect != DragEffect::MomentumAndSpring)
    {
        MoveAbsolute(offset);
    }
    else
    {
        const OrmelEngine::Bounds b = uiscrollview_detail::BoundsThroughClass(this);
        const Vector3 bmin = b.get_min();
        const Vector3 bmax = b.get_max();
        const Vector3 constraint =
            mPanel->CallCalculateConstrainOffset(Vector2{bmin.x, bmin.y}, Vector2{bmax.x, bmax.y});
        // Beyond one unit outside the window the drag feels heavier: the content follows at half
        // the finger's speed, and the momentum is halved at each such step so that release does
        // not throw it far out.
        if (constraint.get_magnitude() > 1.0f)
        {
            MoveAbsolute(offset * 0.5f);
            mMomentum = mMomentum * 0.5f;
        }
        else
        {
            MoveAbsolute(offset);
        }
    }
    // MomentumAndSpring is left out because it lets the finger pull the content past the edge; the
    // spring brings it back after release. The other effects hold the content at the edge during
    // the drag.
    if (restrictWithinPanel && mPanel->get_clipping() != UIDrawCallClipping::None &&
        dragEffect != DragEffect::MomentumAndSpring)
        RestrictWithinBounds(true, get_canMoveHorizontally(), get_canMoveVertically());
}

void UIScrollView::Scroll(float delta)
{
    if (!VEXATools::GetActive(this) || scrollWheelFactor == 0.0f)
        return;
    DisableSpring();
    mShouldMove = CallShouldMove();
    // Turning the wheel the other way drops what is still pending. With 0.5 pending, a delta of -1
    // and a factor of 0.25 the result is -0.25 and not 0.25, so the view reverses at once. Zero
    // counts as positive.
    const float scrollSign = mScroll < 0.0f ? -1.0f : 1.0f;
    const float deltaSign = delta < 0.0f ? -1.0f : 1.0f;
    if (scrollSign != deltaSign)
        mScroll = 0.0f;
    mScroll += delta * scrollWheelFactor;
}

// Fades the bars first, then moves a released view by its momentum and wheel scroll until both run
// out. The fade comes before the mShouldMove test so that bars can still fade after the view has
// stopped.
void UIScrollView::LateUpdate()
{
    using OrmelEngine::Vector3;
    using uiscrollview_detail::IsSet;
    if (!OrmelEngine::Application::get_isPlaying())
        return;
    const float delta = RealTime::get_deltaTime();
    const bool hasH = IsSet(horizontalScrollBar);
    const bool hasV = IsSet(verticalScrollBar);
    if (showScrollBars != ShowCondition::Always && (hasH || hasV))
    {
        bool vertical = false;
        bool horizontal = false;
        // Each axis is asked only when its bar is there to show it.
        if (showScrollBars != ShowCondition::WhenDragging || mDragID != kNoDrag ||
            uiscrollview_detail::Magnitude(mMomentum) > 0.01f)
        {
            vertical = hasV && CallShouldMoveVertically();
            horizontal = hasH && CallShouldMoveHorizontally();
        }
        auto fade = [delta](UIProgressBar* bar, bool shown) {
            const float was = bar->get_alpha();
            // Bars appear twice as fast as they vanish, in about a sixth of a second against a
            // third. At 60 frames a second that is a step of 0.1 up or 0.05 down.
            const float alpha = uiscrollview_detail::Clamp01(was + (shown ? delta * 6.0f : -delta * 3.0f));
            // Once the alpha has reached 0 or 1 the clamp gives the same number back, and the bar
            // is not touched again.
            if (was != alpha)
                bar->set_alpha(alpha);
        };
        if (hasV)
            fade(verticalScrollBar, vertical);
        if (hasH)
            fade(horizontalScrollBar, horizontal);
    }
    if (!mShouldMove)
        return;
    if (!mPressed)
    {
        if (uiscrollview_detail::Magnitude(mMomentum) > 0.0001f || mScroll != 0.0f)
        {
            // Without a pending wheel scroll the wheel's step is nothing and the scroll stays 0, so
            // a plain coasting frame skips both.
            if (mScroll != 0.0f)
            {
                // Each frame a twentieth of the pending scroll goes into the momentum, along the
                // axes the view may use, and the pending part itself eases towards zero.
                const float s = mScroll * 0.05f;
                Vector3 wheel;
                switch (movement)
                {
                case Movement::Horizontal:
                    wheel = Vector3{s, 0, 0};
                    break;
                case Movement::Vertical:
                    wheel = Vector3{0, s, 0};
                    break;
                case Movement::Unrestricted:
                    wheel = Vector3{s, s, 0};
                    break;
                default:
                    wheel = Vector3{s * customMovement.x, s * customMovement.y, 0};
                    break;
                }
                mMomentum = mMomentum - mTrans->TransformDirection(wheel);
                mScroll = VEXAMath::SpringLerp(mScroll, 0.0f, 20.0f, delta);
            }
            // The wheel's share has to be in the momentum by now, so that it moves the content in
            // this same frame.
            const Vector3 offset = VEXAMath::SpringDampen(mMomentum, 9.0f, delta);
            MoveAbsolute(offset);
            // Without the spring effect this stops the view at the edge even though `instant` is
            // false; with it, the spring is started as soon as coasting carries the content
            // outside.
            if (restrictWithinPanel && mPanel->get_clipping() != UIDrawCallClipping::None)
                RestrictWithinBounds(false, get_canMoveHorizontally(), get_canMoveVertically());
            Notify(onMomentumMove);
        }
        else
        {
            mScroll = 0.0f;
            mMomentum = Vector3{0, 0, 0};
            SpringPanel* sp = GetComponent<SpringPanel>();
            // A spring is still bringing the content back, so the view has not stopped yet.
            // mShouldMove stays up and the test is made again next frame, which delays
            // onStoppedMoving until the spring is done.
            if (IsSet(sp) && sp->get_enabled())
                return;
            // Lowered before the announcement, so it is made once per stop, and a handler that
            // starts a new movement is not undone afterwards.
            mShouldMove = false;
            Notify(onStoppedMoving);
        }
    }
    else
    {
        // While the view is held, a pending wheel scroll is dropped and the damped offset is not
        // applied: the finger alone moves the content.
        mScroll = 0.0f;
        VEXAMath::SpringDampen(mMomentum, 9.0f, delta);
    }
}

OrmelEngine::Bounds UIScrollView::CallBounds()
{
    return uiscrollview_detail::BoundsThroughClass(this);
}

bool UIScrollView::CallShouldMoveHorizontally()
{
    // The lookup goes by name and parameter count, so both must match the registration at the end
    // of the class definition.
    const brevix::Method* base = BREVIX_METHOD(UIScrollView, "get_shouldMoveHorizontally", 0);
    if (uiscrollview_detail::KeepsOwn(this, base))
        return get_shouldMoveHorizontally();
    return brevix::CallOverride<bool>(this, base);
}

bool UIScrollView::CallShouldMoveVertically()
{
    const brevix::Method* base = BREVIX_METHOD(UIScrollView, "get_shouldMoveVertically", 0);
    if (uiscrollview_detail::KeepsOwn(this, base))
        return get_shouldMoveVertically();
    return brevix::CallOverride<bool>(this, base);
}

bool UIScrollView::CallShouldMove()
{
    // Always sent through the object's class, without the shortcut its horizontal and vertical
    // siblings take; a derived view's own rule for when to move is used by Press, Scroll and
    // UpdateScrollbars alike.
    return brevix::CallOverride<bool>(this, BREVIX_METHOD(UIScrollView, "get_shouldMove", 0));
}

void UIScrollView::CallUpdatePosition()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIScrollView, "UpdatePosition", 0));
}

void UIScrollView::CallUpdateScrollbars()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIScrollView, "UpdateScrollbars", 0));
}

void UIScrollView::CallUpdateScrollbars(bool recalculateBounds)
{
    // The parameter count of 1 tells this form from the one without arguments, which has a slot of
    // its own. A derived class can replace either one separately.
    const brevix::Method* base = BREVIX_METHOD(UIScrollView, "UpdateScrollbars", 1);
    if (uiscrollview_detail::KeepsOwn(this, base))
        UpdateScrollbars(recalculateBounds);
    else
        brevix::CallOverride<void>(this, base, recalculateBounds);
}

void UIScrollView::CallSetDragAmount(float x, float y, bool updateScrollbars)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIScrollView, "SetDragAmount", 3), x, y, updateScrollbars);
}

void UIScrollView::CallMoveRelative(OrmelEngine::Vector3 relative)
{
    // The shortcut matters here, since each step of a drag and each coasting frame passes through
    // this call.
    const brevix::Method* base = BREVIX_METHOD(UIScrollView, "MoveRelative", 1);
    if (uiscrollview_detail::KeepsOwn(this, base))
        MoveRelative(relative);
    else
        brevix::CallOverride<void>(this, base, relative);
}

BREVIX_DEFINE_DELEGATE(UIScrollView::OnDragNotification, kGameImage, "", "UIScrollView+OnDragNotification")

BREVIX_DEFINE_CLASS(UIScrollView, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIScrollView", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIScrollView;
    using OrmelEngine::Serialization::StoredField;
    // These two private fields are stored all the same, because Awake needs their saved values to
    // convert them, but they are kept out of the inspector so nobody sets them anew.
    auto storedHidden = [](Field& field) {
        StoredField(field).customAttributes.push_back(
            CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    };
    d.AddStaticField("list", &Self::list, kFieldPublic);
    d.AddField("movement", &Self::movement, kFieldPublic);
    d.AddField("dragEffect", &Self::dragEffect, kFieldPublic);
    d.AddField("restrictWithinPanel", &Self::restrictWithinPanel, kFieldPublic);
    d.AddField("disableDragIfFits", &Self::disableDragIfFits, kFieldPublic);
    d.AddField("smoothDragStart", &Self::smoothDragStart, kFieldPublic);
    d.AddField("iOSDragEmulation", &Self::iOSDragEmulation, kFieldPublic);
    d.AddField("scrollWheelFactor", &Self::scrollWheelFactor, kFieldPublic);
    d.AddField("momentumAmount", &Self::momentumAmount, kFieldPublic);
    d.AddField("horizontalScrollBar", &Self::horizontalScrollBar, kFieldPublic);
    d.AddField("verticalScrollBar", &Self::verticalScrollBar, kFieldPublic);
    d.AddField("showScrollBars", &Self::showScrollBars, kFieldPublic);
    d.AddField("customMovement", &Self::customMovement, kFieldPublic);
    d.AddField("contentPivot", &Self::contentPivot, kFieldPublic);
    d.AddField("onDragStarted", &Self::onDragStarted, kFieldPublic | kFieldNotSerialized);
    d.AddField("onDragFinished", &Self::onDragFinished, kFieldPublic | kFieldNotSerialized);
    d.AddField("onMomentumMove", &Self::onMomentumMove, kFieldPublic | kFieldNotSerialized);
    d.AddField("onStoppedMoving", &Self::onStoppedMoving, kFieldPublic | kFieldNotSerialized);
    storedHidden(d.AddField("scale", &Self::scale, kFieldPrivate));
    storedHidden(d.AddField("relativePositionOnReset", &Self::relativePositionOnReset, kFieldPrivate));
    // The fields from here on are working state that is not saved; Awake, Press and the measuring
    // fill them again.
    d.AddField("mTrans", &Self::mTrans, kFieldFamily | kFieldNotSerialized);
    d.AddField("mPanel", &Self::mPanel, kFieldFamily | kFieldNotSerialized);
    d.AddField("mPlane", &Self::mPlane, kFieldFamily | kFieldNotSerialized);
    d.AddField("mLastPos", &Self::mLastPos, kFieldFamily | kFieldNotSerialized);
    d.AddField("mPressed", &Self::mPressed, kFieldFamily | kFieldNotSerialized);
    d.AddField("mMomentum", &Self::mMomentum, kFieldFamily | kFieldNotSerialized);
    d.AddField("mScroll", &Self::mScroll, kFieldFamily | kFieldNotSerialized);
    d.AddField("mBounds", &Self::mBounds, kFieldFamily | kFieldNotSerialized);
    d.AddField("mCalculatedBounds", &Self::mCalculatedBounds, kFieldFamily | kFieldNotSerialized);
    d.AddField("mShouldMove", &Self::mShouldMove, kFieldFamily | kFieldNotSerialized);
    d.AddField("mIgnoreCallbacks", &Self::mIgnoreCallbacks, kFieldFamily | kFieldNotSerialized);
    d.AddField("mDragID", &Self::mDragID, kFieldFamily | kFieldNotSerialized);
    d.AddField("mDragStartOffset", &Self::mDragStartOffset, kFieldFamily | kFieldNotSerialized);
    d.AddField("mDragStarted", &Self::mDragStarted, kFieldFamily | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();

    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kVirtual = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    d.AddMethod<&Self::get_panel>("get_panel", kProperty);
    d.AddMethod<&Self::get_isDragging>("get_isDragging", kProperty);
    d.AddMethod<&Self::get_bounds>("get_bounds", kVirtual | kMethodSpecialName);
    d.AddMethod<&Self::get_canMoveHorizontally>("get_canMoveHorizontally", kProperty);
    d.AddMethod<&Self::get_canMoveVertically>("get_canMoveVertically", kProperty);
    d.AddMethod<&Self::get_shouldMoveHorizontally>("get_shouldMoveHorizontally", kVirtual | kMethodSpecialName);
    d.AddMethod<&Self::get_shouldMoveVertically>("get_shouldMoveVertically", kVirtual | kMethodSpecialName);
    d.AddMethod<&Self::get_shouldMove>("get_shouldMove",
                                       kMethodFamily | kMethodVirtual | kMethodNewSlot | kMethodSpecialName);
    d.AddMethod<&Self::get_currentMomentum>("get_currentMomentum", kProperty);
    d.AddMethod<&Self::set_currentMomentum>("set_currentMomentum", kProperty, {"value"});
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodFamily | kMethodVirtual | kMethodNewSlot);
    // The cast picks the overload. Both forms share one name and are told apart by their number of
    // parameters.
    d.AddMethod<static_cast<bool (Self::*)(bool)>(&Self::RestrictWithinBounds)>("RestrictWithinBounds", kMethodPublic,
                                                                               {"instant"});
    d.AddMethod<static_cast<bool (Self::*)(bool, bool, bool)>(&Self::RestrictWithinBounds)>(
        "RestrictWithinBounds", kMethodPublic, {"instant", "horizontal", "vertical"});
    d.AddMethod<&Self::DisableSpring>("DisableSpring", kMethodPublic);
    // The panel's two hooks go through the object's class too.
    d.AddMethod<static_cast<void (Self::*)()>(&Self::UpdateScrollbars)>("UpdateScrollbars", kVirtual);
    d.AddMethod<static_cast<void (Self::*)(bool)>(&Self::UpdateScrollbars)>("UpdateScrollbars", kVirtual,
                                                                            {"recalculateBounds"});
    d.AddMethod<&Self::SetDragAmount>("SetDragAmount", kVirtual, {"x", "y", "updateScrollbars"});
    d.AddMethod<&Self::MoveRelative>("MoveRelative", kVirtual, {"relative"});
    d.AddMethod<&Self::InvalidateBounds>("InvalidateBounds", kMethodPublic);
    d.AddMethod<&Self::ResetPosition>("ResetPosition", kMethodPublic)
        .customAttributes.push_back(
            CustomAttribute{OrmelEngine::ContextMenu::StaticClass(), {"Reset Clipping Position"}, {}, {}, {}});
    d.AddMethod<&Self::UpdatePosition>("UpdatePosition", kVirtual);
    d.AddMethod<&Self::OnScrollBar>("OnScrollBar", kMethodPublic);
    d.AddMethod<&Self::MoveAbsolute>("MoveAbsolute", kMethodPublic, {"absolute"});
    d.AddMethod<&Self::Press>("Press", kMethodPublic, {"pressed"});
    d.AddMethod<&Self::Drag>("Drag", kMethodPublic);
    d.AddMethod<&Self::Scroll>("Scroll", kMethodPublic, {"delta"});
    d.AddMethod<&Self::LateUpdate>("LateUpdate", kMethodPrivate);
    // Edit mode runs the lifecycle methods too, which is why Start and LateUpdate test for
    // playing. Awake has no such test, so old settings are converted in the editor as well.
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    // Most methods use mPanel without a null test and rely on the panel being on the same object.
    d.AddAttribute(CustomAttribute{OrmelEngine::RequireComponent::StaticClass(), {}, {}, {UIPanel::StaticClass()}});
    d.AddAttribute(
        CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Interaction/Scroll View"}, {}, {}, {}});
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::UIScrollViewMovement, Game::kGameImage, "", "UIScrollView+Movement")
{
    // Drag keeps only the local x of an offset and the wheel acts on x; Vertical does the same
    // with y.
    BREVIX_ENUM_VALUE(Game::UIScrollViewMovement, Horizontal);
    BREVIX_ENUM_VALUE(Game::UIScrollViewMovement, Vertical);
    BREVIX_ENUM_VALUE(Game::UIScrollViewMovement, Unrestricted);
    // Multiplies a drag's local x and y by customMovement, so (1, 0.5) follows the finger fully
    // sideways and at half speed vertically.
    BREVIX_ENUM_VALUE(Game::UIScrollViewMovement, Custom);
}

BREVIX_DEFINE_ENUM(Game::UIScrollViewDragEffect, Game::kGameImage, "", "UIScrollView+DragEffect")
{
    // The content follows the finger, stops at the edge and does not coast.
    BREVIX_ENUM_VALUE(Game::UIScrollViewDragEffect, None);
    // Coasts after release but is held at the edge, with no overshoot.
    BREVIX_ENUM_VALUE(Game::UIScrollViewDragEffect, Momentum);
    // May be pulled or thrown past the edge and springs back; the one effect for which
    // RestrictWithinBounds starts a SpringPanel.
    BREVIX_ENUM_VALUE(Game::UIScrollViewDragEffect, MomentumAndSpring);
}

BREVIX_DEFINE_ENUM(Game::UIScrollViewShowCondition, Game::kGameImage, "", "UIScrollView+ShowCondition")
{
    // LateUpdate leaves the alpha alone in this mode, so a bar keeps the 1 that Start gave it.
    BREVIX_ENUM_VALUE(Game::UIScrollViewShowCondition, Always);
    BREVIX_ENUM_VALUE(Game::UIScrollViewShowCondition, OnlyIfNeeded);
    // Also keeps the bars up while the view coasts, until its momentum falls to 0.01.
    BREVIX_ENUM_VALUE(Game::UIScrollViewShowCondition, WhenDragging);
}
