/*
 * Moves a property or the pose of a game object between two ends while the base tweener steps it,
 * then registers each tween with the runtime. A step arrives in OnUpdate, which blends the ends by
 * the factor and writes the result to the target; the target is looked up when needed and kept.
 * Except for the size, transform and volume tweens, Begin starts the component once to read its
 * present value, then goes through BeginFrom, which starts it again and fills in the ends. The
 * helper templates find `from`, `to` and the cached fields by member name, so those names must
 * stay alike across the tweens.
 */
#include "game/uikit/UITweens.h"

#include <cmath>

#include "game/GameScripts.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/VEXAMath.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
namespace uitweens_detail
{
using OrmelEngine::Object;

// Uses the engine's own object test, which can say no for a pointer that is not null, such as a
// component that has been destroyed. Kept references to other components are tested with this for
// that reason.
inline bool Present(Object* object)
{
    return Object::op_Implicit(object);
}

// from × (1 − f) + to × f, not clamped: a curve that overshoots carries the value past `to`.
inline float Lerp(float from, float to, float f)
{
    // With from 10, to 20 and f 1.1 this gives -1 + 22 = 21, one past the end. Weighting both ends
    // makes f 0 give `from` and f 1 give `to`.
    return from * (1.0f - f) + to * f;
}

// The axes share one factor, so the value travels on the straight line between the ends, and past
// 1 it goes further along that line.
inline OrmelEngine::Vector3 Lerp(OrmelEngine::Vector3 from, OrmelEngine::Vector3 to, float f)
{
    return from * (1.0f - f) + to * f;
}

// The generic start, then the member's ends from the present value, then the end at once for a
// duration of 0 or less.
template <class T, class V>
T* BeginFrom(OrmelEngine::GameObject* go, float duration, V from, V to)
{
    // The ends are written after the start, so anything the start itself does still works with the
    // ends the component held before.
    T* comp = UITweener::Begin<T>(go, duration);
    comp->from = from;
    comp->to = to;
    // There is no time to step through, so the last sample is taken here with the finished flag
    // set, and the tween is then switched off. The ends must already be in place, because a sample
    // at 1 is meant to land on `to`.
    if (duration <= 0.0f)
    {
        comp->Sample(1.0f, true);
        comp->set_enabled(false);
    }
    return comp;
}

// Looks again whenever the kept camera is absent, so a camera that was destroyed and replaced is
// found on the next use. The result can still be absent when the object has no camera.
template <class T>
OrmelEngine::Camera* CachedCamera(T* self)
{
    if (!Present(self->mCam))
        self->mCam = self->template GetComponent<OrmelEngine::Camera>();
    return self->mCam;
}

// Same scheme as CachedCamera. Just the tween's own object is searched, while TweenAlpha and
// TweenColor may fall back to a child.
template <class T>
UIWidget* CachedWidget(T* self)
{
    if (!Present(self->mWidget))
        self->mWidget = self->template GetComponent<UIWidget>();
    return self->mWidget;
}

// The own transform lives as long as the tween does, so a null test is enough once it is kept.
template <class T>
OrmelEngine::Transform* CachedTransform(T* self)
{
    if (self->mTrans == nullptr)
        self->mTrans = self->get_transform();
    return self->mTrans;
}

// Asks the nearest table above to lay out again; without one the flag clears itself for good.
template <class T>
void UpdateTable(T* self)
{
    if (!self->updateTable)
        return;
    // The table found is kept, so the walk up the parents is repeated only after that table has
    // gone, not on each step.
    if (!Present(self->mTable))
    {
        self->mTable = VEXATools::FindInParents<UITable>(self->get_gameObject());
        if (!Present(self->mTable))
        {
            // With the flag off, later steps return at the top instead of searching the parents
            // again. A table added above afterwards is noticed only once the flag has been set
            // again.
            self->updateTable = false;
            return;
        }
    }
    self->mTable->set_repositionNow(true);
}

// Blends whole sizes as floats and rounds only the result: 100 to 201 at 0.25 gives 75 + 50.25 =
// 125.25, so 125 is set. Each step starts from the untouched ends, so rounding errors do not add
// up over the play.
template <class T>
void SizeUpdate(T* self, float factor)
{
    self->set_value(OrmelEngine::Mathf::RoundToInt(Lerp(static_cast<float>(self->from), static_cast<float>(self->to), factor)));
    // Asked for after the size is written, so the new size is already there to be laid out.
    UpdateTable(self);
}
} // namespace uitweens_detail

// TweenAlpha

void TweenAlpha::ctor()
{
    // Both ends start out equal, so a tween added without Begin, and with no ends set, holds full
    // alpha instead of fading. The other constructors that fill in ends follow the same idea.
    UITweener::ctor();
    from = 1.0f;
    to = 1.0f;
}

// The object itself comes first and its children second, so a tween on a plain parent can fade a
// rectangle below it. If neither has one, the result is absent and the search is made again on the
// next call.
UIRect* TweenAlpha::get_cachedRect()
{
    if (!uitweens_detail::Present(mRect))
    {
        mRect = GetComponent<UIRect>();
        if (!uitweens_detail::Present(mRect))
            mRect = GetComponentInChildren<UIRect>();
    }
    return mRect;
}

// A rectangle's alpha is the widget's or the panel's; without either, reads give 0 and writes do
// nothing.
float TweenAlpha::get_value()
{
    UIRect* rect = get_cachedRect();
    // The null test comes first so that the type test and the cast are given an object. The
    // rectangle's actual type then decides which alpha is read.
    if (rect != nullptr && brevix::IsInstanceOf(rect, UIWidget::StaticClass()))
        return static_cast<UIWidget*>(rect)->get_alpha();
    if (rect != nullptr && brevix::IsInstanceOf(rect, UIPanel::StaticClass()))
        return static_cast<UIPanel*>(rect)->get_alpha();
    return 0.0f;
}

void TweenAlpha::set_value(float value)
{
    UIRect* rect = get_cachedRect();
    // Tests the types in the same order as get_value, so a value that was read goes back to the
    // same target.
    if (rect != nullptr && brevix::IsInstanceOf(rect, UIWidget::StaticClass()))
        static_cast<UIWidget*>(rect)->set_alpha(value);
    else if (rect != nullptr && brevix::IsInstanceOf(rect, UIPanel::StaticClass()))
        static_cast<UIPanel*>(rect)->set_alpha(value);
}

void TweenAlpha::OnUpdate(float factor, bool)
{
    // Uses Mathf::Lerp and not the unclamped helper above, so what happens to a factor outside 0
    // to 1 is decided there.
    set_value(OrmelEngine::Mathf::Lerp(from, to, factor));
}

TweenAlpha* TweenAlpha::Begin(OrmelEngine::GameObject* go, float duration, float alpha)
{
    // This first start is made to get the component, which get_value needs to find the rectangle.
    // The value is read as an argument, before the body of BeginFrom starts the tween a second
    // time, so that second start cannot change the `from` being passed.
    TweenAlpha* comp = UITweener::Begin<TweenAlpha>(go, duration);
    return uitweens_detail::BeginFrom<TweenAlpha>(go, duration, comp->get_value(), alpha);
}

// TweenColor

void TweenColor::ctor()
{
    UITweener::ctor();
    from = OrmelEngine::Color{1, 1, 1, 1};
    to = OrmelEngine::Color{1, 1, 1, 1};
}

void TweenColor::Cache()
{
    // Set whatever the search finds, so an object with no target is searched once and not on every
    // read and write.
    mCached = true;
    mWidget = GetComponent<UIWidget>();
    if (OrmelEngine::Renderer* ren = get_renderer(); uitweens_detail::Present(ren))
        mMat = ren->get_material();
    mLight = get_light();
    // Children are searched only when the object itself has no widget, material or light, so a
    // child's widget cannot take the place of a target on the object.
    if (!uitweens_detail::Present(mWidget) && !uitweens_detail::Present(mMat) && !uitweens_detail::Present(mLight))
        mWidget = GetComponentInChildren<UIWidget>();
}

// One colour has to stand for up to three targets: the widget wins over the light, and the light
// over the material. With no target the answer is opaque black.
OrmelEngine::Color TweenColor::get_value()
{
    if (!mCached)
        Cache();
    if (uitweens_detail::Present(mWidget))
        return mWidget->get_color();
    if (uitweens_detail::Present(mLight))
        return mLight->get_color();
    if (uitweens_detail::Present(mMat))
        return mMat->get_color();
    return OrmelEngine::Color{0, 0, 0, 1};
}

// Unlike the read, a write goes to each target that is present, so a widget, a material and a
// light on the same object all take the colour.
void TweenColor::set_value(OrmelEngine::Color value)
{
    if (!mCached)
        Cache();
    if (uitweens_detail::Present(mWidget))
        mWidget->set_color(value);
    if (uitweens_detail::Present(mMat))
        mMat->set_color(value);
    if (uitweens_detail::Present(mLight))
    {
        mLight->set_color(value);
        // Alpha is not counted. {0, 0, 0, 1} sums to 0 and switches the light off; {0.1, 0, 0, 1}
        // sums to 0.1 and switches it on again, so a fade to or from black needs no separate
        // handling of the light.
        mLight->set_enabled(value.r + value.g + value.b > 0.01f);
    }
}

void TweenColor::OnUpdate(float factor, bool)
{
    set_value(OrmelEngine::Color::Lerp(from, to, factor));
}

TweenColor* TweenColor::Begin(OrmelEngine::GameObject* go, float duration, OrmelEngine::Color color)
{
    // Started twice for the same reason as in TweenAlpha::Begin. On a new component the read also
    // runs Cache, which settles the targets for the steps that follow.
    TweenColor* comp = UITweener::Begin<TweenColor>(go, duration);
    return uitweens_detail::BeginFrom<TweenColor>(go, duration, comp->get_value(), color);
}

// TweenFOV and TweenOrthoSize

void TweenFOV::ctor()
{
    UITweener::ctor();
    from = 45.0f;
    to = 45.0f;
}

OrmelEngine::Camera* TweenFOV::get_cachedCamera()
{
    return uitweens_detail::CachedCamera(this);
}

void TweenFOV::OnUpdate(float factor, bool)
{
    // The blend is not clamped: from 45 to 60 at a factor of 1.1 gives -4.5 + 66 = 61.5, so an
    // overshooting curve briefly widens the view past `to`.
    set_value(uitweens_detail::Lerp(from, to, factor));
}

TweenFOV* TweenFOV::Begin(OrmelEngine::GameObject* go, float duration, float to)
{
    // The camera is reached through the tween, so the component has to exist before the present
    // field of view can be read.
    TweenFOV* comp = UITweener::Begin<TweenFOV>(go, duration);
    return uitweens_detail::BeginFrom<TweenFOV>(go, duration, comp->get_value(), to);
}

void TweenOrthoSize::ctor()
{
    UITweener::ctor();
    from = 1.0f;
    to = 1.0f;
}

OrmelEngine::Camera* TweenOrthoSize::get_cachedCamera()
{
    return uitweens_detail::CachedCamera(this);
}

void TweenOrthoSize::OnUpdate(float factor, bool)
{
    set_value(uitweens_detail::Lerp(from, to, factor));
}

TweenOrthoSize* TweenOrthoSize::Begin(OrmelEngine::GameObject* go, float duration, float to)
{
    TweenOrthoSize* comp = UITweener::Begin<TweenOrthoSize>(go, duration);
    return uitweens_detail::BeginFrom<TweenOrthoSize>(go, duration, comp->get_value(), to);
}

// TweenHeight and TweenWidth

void TweenHeight::ctor()
{
    UITweener::ctor();
    from = 100;
    to = 100;
}

UIWidget* TweenHeight::get_cachedWidget()
{
    return uitweens_detail::CachedWidget(this);
}

void TweenHeight::OnUpdate(float factor, bool)
{
    uitweens_detail::SizeUpdate(this, factor);
}

TweenHeight* TweenHeight::Begin(UIWidget* widget, float duration, int32_t height)
{
    // The widget is already at hand and gives its height directly, so the single start inside
    // BeginFrom is enough here, and the same holds for TweenWidth::Begin.
    return uitweens_detail::BeginFrom<TweenHeight>(brevix::NotNull(widget)->get_gameObject(), duration, widget->get_height(),
                                                   height);
}

void TweenWidth::ctor()
{
    UITweener::ctor();
    from = 100;
    to = 100;
}

UIWidget* TweenWidth::get_cachedWidget()
{
    return uitweens_detail::CachedWidget(this);
}

void TweenWidth::OnUpdate(float factor, bool)
{
    uitweens_detail::SizeUpdate(this, factor);
}

TweenWidth* TweenWidth::Begin(UIWidget* widget, float duration, int32_t width)
{
    return uitweens_detail::BeginFrom<TweenWidth>(brevix::NotNull(widget)->get_gameObject(), duration, widget->get_width(),
                                                  width);
}

// TweenPosition

void TweenPosition::ctor()
{
    UITweener::ctor();
}

OrmelEngine::Transform* TweenPosition::get_cachedTransform()
{
    return uitweens_detail::CachedTransform(this);
}

void TweenPosition::Awake()
{
    // set_value does not look for the rectangle itself, so one added after this point is not moved
    // by its anchors. Without a rectangle the tween moves the transform.
    mRect = GetComponent<UIRect>();
}

OrmelEngine::Vector3 TweenPosition::get_value()
{
    // The two positions differ as soon as a parent is moved, turned or scaled, so `from` and `to`
    // have to be given in the space that worldSpace selects.
    return worldSpace ? get_cachedTransform()->get_position() : get_cachedTransform()->get_localPosition();
}

void TweenPosition::set_value(OrmelEngine::Vector3 value)
{
    // worldSpace rules out the anchored route because the offset below is worked out from the
    // local position. Present then also turns away a rectangle that has been destroyed since
    // Awake.
    if (mRect != nullptr && !worldSpace && uitweens_detail::Present(mRect) && mRect->get_isAnchored())
    {
        const OrmelEngine::Vector3 now = get_cachedTransform()->get_localPosition();
        // MoveRect is given an offset and not a destination: with the transform at (10, 20) and a
        // value of (25, 18) it receives 15 and -2.
        VEXAMath::MoveRect(mRect, value.x - now.x, value.y - now.y);
    }
    else if (worldSpace)
        get_cachedTransform()->set_position(value);
    else
        get_cachedTransform()->set_localPosition(value);
}

void TweenPosition::OnUpdate(float factor, bool)
{
    set_value(uitweens_detail::Lerp(from, to, factor));
}

TweenPosition* TweenPosition::Begin(OrmelEngine::GameObject* go, float duration, OrmelEngine::Vector3 pos)
{
    // This overload does not set worldSpace, so the present position is read, and `pos` is taken,
    // in whichever space the component has selected at that moment.
    TweenPosition* comp = UITweener::Begin<TweenPosition>(go, duration);
    return uitweens_detail::BeginFrom<TweenPosition>(go, duration, comp->get_value(), pos);
}

TweenPosition* TweenPosition::Begin(OrmelEngine::GameObject* go, float duration, OrmelEngine::Vector3 pos,
                                    bool worldSpace)
{
    TweenPosition* comp = UITweener::Begin<TweenPosition>(go, duration);
    // Has to come after the start, which supplies the component, and before get_value, which picks
    // the world or local position by this flag. Otherwise `from` could be in one space and `pos`
    // in another.
    comp->worldSpace = worldSpace;
    return uitweens_detail::BeginFrom<TweenPosition>(go, duration, comp->get_value(), pos);
}

// TweenRotation

OrmelEngine::Transform* TweenRotation::get_cachedTransform()
{
    return uitweens_detail::CachedTransform(this);
}

void TweenRotation::OnUpdate(float factor, bool)
{
    using OrmelEngine::Mathf;
    // The three angles are blended first and joined into a quaternion afterwards. Halfway from 350
    // to 10 an axis is therefore at 180, not at 0.
    set_value(OrmelEngine::Quaternion::Euler(Mathf::Lerp(from.x, to.x, factor), Mathf::Lerp(from.y, to.y, factor),
                                             Mathf::Lerp(from.z, to.z, factor)));
}

TweenRotation* TweenRotation::Begin(OrmelEngine::GameObject* go, float duration, OrmelEngine::Quaternion rot)
{
    TweenRotation* comp = UITweener::Begin<TweenRotation>(go, duration);
    // Both rotations are turned into Euler angles, so the path depends on the angles that
    // eulerAngles returns. Two rotations that look close can still be a long sweep apart.
    return uitweens_detail::BeginFrom<TweenRotation>(go, duration, comp->get_value().get_eulerAngles(),
                                                     rot.get_eulerAngles());
}

// TweenScale

void TweenScale::ctor()
{
    UITweener::ctor();
    from = OrmelEngine::Vector3{1, 1, 1};
    to = OrmelEngine::Vector3{1, 1, 1};
}

OrmelEngine::Transform* TweenScale::get_cachedTransform()
{
    return uitweens_detail::CachedTransform(this);
}

void TweenScale::OnUpdate(float factor, bool)
{
    set_value(uitweens_detail::Lerp(from, to, factor));
    // Follows the write for the same reason as in SizeUpdate, and has no effect unless updateTable
    // is set.
    uitweens_detail::UpdateTable(this);
}

TweenScale* TweenScale::Begin(OrmelEngine::GameObject* go, float duration, OrmelEngine::Vector3 scale)
{
    TweenScale* comp = UITweener::Begin<TweenScale>(go, duration);
    return uitweens_detail::BeginFrom<TweenScale>(go, duration, comp->get_value(), scale);
}

// TweenTransform

void TweenTransform::OnUpdate(float factor, bool isFinished)
{
    // Without an end there is no pose to move to, so the step changes nothing, the parent
    // included.
    if (!uitweens_detail::Present(to))
        return;
    // Taken once, while mTrans is still empty. Later steps have already moved the transform, so
    // reading the start from it again would let the start drift along with the motion.
    if (!uitweens_detail::Present(mTrans))
    {
        mTrans = get_transform();
        mPos = mTrans->get_position();
        mRot = mTrans->get_rotation();
        mScale = mTrans->get_localScale();
    }
    // Tested on each step, and both ends are read live, so the motion follows a `from` or `to`
    // that moves during play. If `from` is destroyed midway, the start falls back to the kept
    // pose.
    const bool hasFrom = uitweens_detail::Present(from);
    const OrmelEngine::Vector3 startPos = hasFrom ? from->get_position() : mPos;
    const OrmelEngine::Vector3 startScale = hasFrom ? from->get_localScale() : mScale;
    const OrmelEngine::Quaternion startRot = hasFrom ? from->get_rotation() : mRot;
    // Position and rotation are blended in world space but scale in local space, so under parents
    // of different scale the object can match the numbers of `to` without matching its apparent
    // size.
    mTrans->set_position(uitweens_detail::Lerp(startPos, to->get_position(), factor));
    mTrans->set_localScale(uitweens_detail::Lerp(startScale, to->get_localScale(), factor));
    // Slerp turns directly from one rotation to the other, unlike TweenRotation with its separate
    // angles.
    mTrans->set_rotation(OrmelEngine::Quaternion::Slerp(startRot, to->get_rotation(), factor));
    // The finished flag is used by no other OnUpdate here. The parent changes only after the pose
    // of this last step has been written.
    if (parentWhenFinished && isFinished)
        mTrans->set_parent(to);
}

TweenTransform* TweenTransform::Begin(OrmelEngine::GameObject* go, float duration, OrmelEngine::Transform* to)
{
    // A null `from` makes OnUpdate start from the pose it keeps itself; no pose is read at this
    // point.
    return Begin(go, duration, nullptr, to);
}

TweenTransform* TweenTransform::Begin(OrmelEngine::GameObject* go, float duration, OrmelEngine::Transform* from,
                                      OrmelEngine::Transform* to)
{
    // The ends are transforms that OnUpdate reads during play, so there is no present value to
    // fetch and no earlier start is needed.
    return uitweens_detail::BeginFrom<TweenTransform>(go, duration, from, to);
}

// TweenVolume

void TweenVolume::ctor()
{
    UITweener::ctor();
    from = 1.0f;
    to = 1.0f;
}

OrmelEngine::AudioSource* TweenVolume::get_audioSource()
{
    if (!uitweens_detail::Present(mSource))
    {
        mSource = get_audio();
        if (!uitweens_detail::Present(mSource))
            mSource = GetComponent<OrmelEngine::AudioSource>();
        if (!uitweens_detail::Present(mSource))
        {
            OrmelEngine::Debug::LogError(brevix::Intern(u"TweenVolume needs an AudioSource to work with"), this);
            // Switching the tween off keeps it from repeating the search and the error on each
            // step. The absent source is still returned, so callers have to test the result.
            set_enabled(false);
        }
    }
    return mSource;
}

float TweenVolume::get_value()
{
    OrmelEngine::AudioSource* source = get_audioSource();
    // A result of 0 can mean a silent source or no source at all; the caller cannot tell them
    // apart from the value.
    return uitweens_detail::Present(source) ? source->get_volume() : 0.0f;
}

void TweenVolume::set_value(float value)
{
    if (OrmelEngine::AudioSource* source = get_audioSource(); uitweens_detail::Present(source))
        source->set_volume(value);
}

void TweenVolume::OnUpdate(float factor, bool)
{
    set_value(uitweens_detail::Lerp(from, to, factor));
    // Relies on set_value having just run get_audioSource, which fills in mSource. The volume is
    // read back from the source: 0 to 1 at a factor of 0.005 gives 0.005 and the source is off,
    // while at 0.5 it is on.
    if (uitweens_detail::Present(mSource))
        mSource->set_enabled(mSource->get_volume() > 0.01f);
}

TweenVolume* TweenVolume::Begin(OrmelEngine::GameObject* go, float duration, float targetVolume)
{
    // No end sample here: with no time to play, the source keeps what the restart sampled.
    TweenVolume* comp = UITweener::Begin<TweenVolume>(go, duration);
    // If the object has no audio source, this read gives 0, logs the error and disables the tween
    // that was just started.
    comp->from = comp->get_value();
    comp->to = targetVolume;
    return comp;
}
} // namespace Game

namespace uitweens_describe
{
// The members' shared registration: ends, constructor, the overrides of the base's virtual
// members and the value property under both its names.
template <class T, class D>
void DescribeTween(D& d, const char* getAlias, const char* setAlias)
{
    using namespace brevix;
    // The field types come from T, so the same call serves float, integer, colour and vector ends.
    d.AddField("from", &T::from);
    d.AddField("to", &T::to);
    d.template AddCtor<&T::ctor>();
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.template AddMethod<&T::get_value>("get_value", kProperty);
    d.template AddMethod<&T::set_value>("set_value", kProperty, {"value"});
    // The aliases are bound to get_value and set_value themselves. TweenFOV, TweenOrthoSize,
    // TweenHeight and TweenWidth declare no such methods in C++, so there the alias exists only as
    // a registered name.
    d.template AddMethod<&T::get_value>(getAlias, kProperty);
    d.template AddMethod<&T::set_value>(setAlias, kProperty, {"value"});
    d.template AddMethod<&T::OnUpdate>("OnUpdate", kMethodFamily | kMethodVirtual, {"factor", "isFinished"});
    d.template AddMethod<&T::SetStartToCurrentValue>("SetStartToCurrentValue", kMethodPublic | kMethodVirtual);
    d.template AddMethod<&T::SetEndToCurrentValue>("SetEndToCurrentValue", kMethodPublic | kMethodVirtual);
}

// Kept apart from DescribeTween because TweenAlpha, TweenOrthoSize and TweenVolume do not declare
// these two methods, and naming them for those types would not compile.
template <class T, class D>
void DescribeValueSetters(D& d)
{
    d.template AddMethod<&T::SetCurrentValueToStart>("SetCurrentValueToStart", brevix::kMethodPublic);
    d.template AddMethod<&T::SetCurrentValueToEnd>("SetCurrentValueToEnd", brevix::kMethodPublic);
}

// Records the component type that a tween needs beside it. The camera and size tweens use that
// component without testing it, so they depend on the condition stated here.
template <class D>
void Require(D& d, brevix::Class* klass)
{
    d.AddAttribute(brevix::CustomAttribute{OrmelEngine::RequireComponent::StaticClass(), {}, {}, {klass}, {}});
}
} // namespace uitweens_describe

namespace Game
{
using uitweens_describe::DescribeTween;
using uitweens_describe::DescribeValueSetters;
using uitweens_describe::Require;
// The same flags as kProperty in DescribeTween, for the getters of cached targets that are
// registered class by class.
constexpr uint32_t kTweenProperty = brevix::kMethodPublic | brevix::kMethodSpecialName;

// The strings are separate from the C++ names: renaming a member in C++ leaves the registered name
// as it was, and a new member is not registered until it is added to its block.
BREVIX_DEFINE_CLASS(TweenAlpha, UITweener, kGameImage, "", "TweenAlpha", brevix::kTypePublic)
{
    DescribeTween<TweenAlpha>(d, "get_alpha", "set_alpha");
    // The rectangle is looked up again when needed, so it is marked as not serialized, while the
    // ends are registered without that mark.
    d.AddField("mRect", &TweenAlpha::mRect, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddMethod<&TweenAlpha::get_cachedRect>("get_cachedRect", kTweenProperty);
    d.AddMethod<&TweenAlpha::Begin>("Begin", brevix::kMethodPublic, {"go", "duration", "alpha"});
}

BREVIX_DEFINE_CLASS(TweenColor, UITweener, kGameImage, "", "TweenColor", brevix::kTypePublic)
{
    DescribeTween<TweenColor>(d, "get_color", "set_color");
    DescribeValueSetters<TweenColor>(d);
    // mCached shares these marks with the references it vouches for. If the flag were stored and
    // they were not, Cache would be skipped with no target found.
    constexpr uint16_t kRunTime = brevix::kFieldPrivate | brevix::kFieldNotSerialized;
    d.AddField("mCached", &TweenColor::mCached, kRunTime);
    d.AddField("mWidget", &TweenColor::mWidget, kRunTime);
    d.AddField("mMat", &TweenColor::mMat, kRunTime);
    d.AddField("mLight", &TweenColor::mLight, kRunTime);
    d.AddMethod<&TweenColor::Begin>("Begin", brevix::kMethodPublic, {"go", "duration", "color"});
}

BREVIX_DEFINE_CLASS(TweenFOV, UITweener, kGameImage, "", "TweenFOV", brevix::kTypePublic)
{
    Require(d, OrmelEngine::Camera::StaticClass());
    DescribeTween<TweenFOV>(d, "get_fov", "set_fov");
    DescribeValueSetters<TweenFOV>(d);
    d.AddField("mCam", &TweenFOV::mCam, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddMethod<&TweenFOV::get_cachedCamera>("get_cachedCamera", kTweenProperty);
    d.AddMethod<&TweenFOV::Begin>("Begin", brevix::kMethodPublic, {"go", "duration", "to"});
}

BREVIX_DEFINE_CLASS(TweenHeight, UITweener, kGameImage, "", "TweenHeight", brevix::kTypePublic)
{
    Require(d, UIWidget::StaticClass());
    DescribeTween<TweenHeight>(d, "get_height", "set_height");
    DescribeValueSetters<TweenHeight>(d);
    // Registered like the ends, without the marks of the cached fields, because it is a setting of
    // the tween and not something found at run time.
    d.AddField("updateTable", &TweenHeight::updateTable);
    d.AddField("mWidget", &TweenHeight::mWidget, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddField("mTable", &TweenHeight::mTable, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddMethod<&TweenHeight::get_cachedWidget>("get_cachedWidget", kTweenProperty);
    d.AddMethod<&TweenHeight::Begin>("Begin", brevix::kMethodPublic, {"widget", "duration", "height"});
}

BREVIX_DEFINE_CLASS(TweenOrthoSize, UITweener, kGameImage, "", "TweenOrthoSize", brevix::kTypePublic)
{
    Require(d, OrmelEngine::Camera::StaticClass());
    DescribeTween<TweenOrthoSize>(d, "get_orthoSize", "set_orthoSize");
    d.AddField("mCam", &TweenOrthoSize::mCam, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddMethod<&TweenOrthoSize::get_cachedCamera>("get_cachedCamera", kTweenProperty);
    d.AddMethod<&TweenOrthoSize::Begin>("Begin", brevix::kMethodPublic, {"go", "duration", "to"});
}

BREVIX_DEFINE_CLASS(TweenPosition, UITweener, kGameImage, "", "TweenPosition", brevix::kTypePublic)
{
    DescribeTween<TweenPosition>(d, "get_position", "set_position");
    DescribeValueSetters<TweenPosition>(d);
    d.AddField("worldSpace", &TweenPosition::worldSpace);
    d.AddField("mTrans", &TweenPosition::mTrans, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddField("mRect", &TweenPosition::mRect, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddMethod<&TweenPosition::get_cachedTransform>("get_cachedTransform", kTweenProperty);
    // No code here calls Awake, so this entry is what makes it known by name.
    d.AddMethod<&TweenPosition::Awake>("Awake", brevix::kMethodPrivate);
    using Begin3 = TweenPosition* (*)(OrmelEngine::GameObject*, float, OrmelEngine::Vector3);
    using Begin4 = TweenPosition* (*)(OrmelEngine::GameObject*, float, OrmelEngine::Vector3, bool);
    // Begin is overloaded, so the cast selects which function the template argument means; the
    // bare name would be ambiguous. Both are registered under one name and differ in their
    // parameters.
    d.AddMethod<static_cast<Begin3>(&TweenPosition::Begin)>("Begin", brevix::kMethodPublic, {"go", "duration", "pos"});
    d.AddMethod<static_cast<Begin4>(&TweenPosition::Begin)>("Begin", brevix::kMethodPublic,
                                                            {"go", "duration", "pos", "worldSpace"});
}

BREVIX_DEFINE_CLASS(TweenRotation, UITweener, kGameImage, "", "TweenRotation", brevix::kTypePublic)
{
    // The registered value is a quaternion while the ends are vectors of Euler angles; the tween's
    // own methods convert between the two.
    DescribeTween<TweenRotation>(d, "get_rotation", "set_rotation");
    DescribeValueSetters<TweenRotation>(d);
    d.AddField("mTrans", &TweenRotation::mTrans, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddMethod<&TweenRotation::get_cachedTransform>("get_cachedTransform", kTweenProperty);
    d.AddMethod<&TweenRotation::Begin>("Begin", brevix::kMethodPublic, {"go", "duration", "rot"});
}

BREVIX_DEFINE_CLASS(TweenScale, UITweener, kGameImage, "", "TweenScale", brevix::kTypePublic)
{
    DescribeTween<TweenScale>(d, "get_scale", "set_scale");
    DescribeValueSetters<TweenScale>(d);
    d.AddField("updateTable", &TweenScale::updateTable);
    d.AddField("mTrans", &TweenScale::mTrans, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddField("mTable", &TweenScale::mTable, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddMethod<&TweenScale::get_cachedTransform>("get_cachedTransform", kTweenProperty);
    d.AddMethod<&TweenScale::Begin>("Begin", brevix::kMethodPublic, {"go", "duration", "scale"});
}

BREVIX_DEFINE_CLASS(TweenTransform, UITweener, kGameImage, "", "TweenTransform", brevix::kTypePublic)
{
    using namespace brevix;
    constexpr uint16_t kRunTime = kFieldPrivate | kFieldNotSerialized;
    // Written out by hand because DescribeTween asks for get_value, set_value and the methods that
    // copy a value into an end, and this tween has none of them.
    d.AddField("from", &TweenTransform::from);
    d.AddField("to", &TweenTransform::to);
    d.AddField("parentWhenFinished", &TweenTransform::parentWhenFinished);
    // mTrans and the kept pose carry the same marks because they belong together: OnUpdate takes
    // the pose only while mTrans is absent.
    d.AddField("mTrans", &TweenTransform::mTrans, kRunTime);
    d.AddField("mPos", &TweenTransform::mPos, kRunTime);
    d.AddField("mRot", &TweenTransform::mRot, kRunTime);
    d.AddField("mScale", &TweenTransform::mScale, kRunTime);
    d.AddCtor<&TweenTransform::ctor>();
    d.AddMethod<&TweenTransform::OnUpdate>("OnUpdate", kMethodFamily | kMethodVirtual, {"factor", "isFinished"});
    using Begin3 = TweenTransform* (*)(OrmelEngine::GameObject*, float, OrmelEngine::Transform*);
    using Begin4 = TweenTransform* (*)(OrmelEngine::GameObject*, float, OrmelEngine::Transform*, OrmelEngine::Transform*);
    d.AddMethod<static_cast<Begin3>(&TweenTransform::Begin)>("Begin", kMethodPublic, {"go", "duration", "to"});
    d.AddMethod<static_cast<Begin4>(&TweenTransform::Begin)>("Begin", kMethodPublic, {"go", "duration", "from", "to"});
}

BREVIX_DEFINE_CLASS(TweenVolume, UITweener, kGameImage, "", "TweenVolume", brevix::kTypePublic)
{
    // Unlike the camera and size tweens, this one also copes with the component being absent, by
    // testing for it in its accessors.
    Require(d, OrmelEngine::AudioSource::StaticClass());
    DescribeTween<TweenVolume>(d, "get_volume", "set_volume");
    d.AddField("mSource", &TweenVolume::mSource, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddMethod<&TweenVolume::get_audioSource>("get_audioSource", kTweenProperty);
    d.AddMethod<&TweenVolume::Begin>("Begin", brevix::kMethodPublic, {"go", "duration", "targetVolume"});
}

BREVIX_DEFINE_CLASS(TweenWidth, UITweener, kGameImage, "", "TweenWidth", brevix::kTypePublic)
{
    // Matches the registration of TweenHeight entry by entry, so a member added to both tweens
    // needs a line in both blocks.
    Require(d, UIWidget::StaticClass());
    DescribeTween<TweenWidth>(d, "get_width", "set_width");
    DescribeValueSetters<TweenWidth>(d);
    d.AddField("updateTable", &TweenWidth::updateTable);
    d.AddField("mWidget", &TweenWidth::mWidget, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddField("mTable", &TweenWidth::mTable, brevix::kFieldPrivate | brevix::kFieldNotSerialized);
    d.AddMethod<&TweenWidth::get_cachedWidget>("get_cachedWidget", kTweenProperty);
    d.AddMethod<&TweenWidth::Begin>("Begin", brevix::kMethodPublic, {"widget", "duration", "width"});
}
} // namespace Game
