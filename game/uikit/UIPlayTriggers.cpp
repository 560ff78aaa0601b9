/*
 * Turns UI events into playback: an animation, a group of tweeners or a sound. In the two playing
 * components with an end report, an event handler checks the trigger through Fires or a direct
 * comparison, then calls Play, which starts the playback and hooks OnFinished to it; OnFinished
 * passes the end to the component's own delegates through ReportEnd. Helper templates hold the
 * steps those two components share, and the static `current` of each class marks that a report is
 * under way. The sound component has no end report and filters repeated events with a flag. The
 * descriptions at the end register fields and methods by name with the script runtime, and the
 * delegate hooks depend on those names.
 */
#include "game/uikit/UIPlayTriggers.h"

#include "game/GameScripts.h"
#include "game/uikit/ActiveAnimation.h"
#include "game/uikit/AnnouncementScope.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIToggle.h"
#include "game/uikit/UITweener.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Animation/Animation.h"
#include "scriptapi/Animation/Animator.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Game
{
namespace uiplaytriggers_detail
{
using AnimationOrTween::Direction;
using AnimationOrTween::Trigger;

// Tests references through the engine's own conversion instead of a pointer comparison. Touches
// and `UIToggle::current` are compared with nullptr directly.
bool IsSet(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

// Flips a direction by its integer value, so it works only while opposite directions in the enum
// carry opposite numbers.
Direction Negated(Direction d)
{
    return static_cast<Direction>(-static_cast<int32_t>(d));
}

// The legacy end receiver goes when the delegate list can report the end itself.
template <class Self>
void DropLegacyReceiver(Self* self)
{
    // Both must hold: a receiver without a valid delegate list is kept, because it is then the
    // only one to hear of the end.
    if (IsSet(self->eventReceiver) && EventDelegate::IsValid(self->onFinished))
    {
        self->eventReceiver = nullptr;
        self->callWhenFinished = nullptr;
    }
}

// Looks the method up by name, with no parameters, on the object's runtime class. The name must
// match the one given in DescribeHandlers, so renaming a handler there means changing the string
// passed here too.
template <class Self>
EventDelegate::Callback* Bound(Self* self, const char* method)
{
    return brevix::NewDelegate<EventDelegate::Callback>(self, brevix::ClassFindMethod(self->klass, method, 0));
}

// After a re-enable the two-sided state follows the touch being processed, if any.
template <class Self>
void TakeActivationFromTouch(Self* self)
{
    // With no touch being processed, mActivated keeps the value it had, which may have just been
    // set by the OnHover call in OnEnable.
    UICamera::MouseOrTouch* touch = UICamera::currentTouch;
    if (touch == nullptr)
        return;
    OrmelEngine::GameObject* go = self->get_gameObject();
    // Press triggers compare with the object the touch went down on, hover triggers with the
    // object now under it. Other triggers leave mActivated alone.
    if (self->trigger == Trigger::OnPress || self->trigger == Trigger::OnPressTrue)
        self->mActivated = touch->pressed == go;
    if (self->trigger == Trigger::OnHover || self->trigger == Trigger::OnHoverTrue)
        self->mActivated = touch->current == go;
}

template <class Self>
void HookToggle(Self* self, bool add)
{
    // Objects without a UIToggle are skipped, so the same call serves both components wherever
    // they sit.
    UIToggle* toggle = self->template GetComponent<UIToggle>();
    if (!IsSet(toggle))
        return;
    // Bound makes a new delegate on each call, so the removal has to match by target and method,
    // not by delegate object. OnEnable adds and OnDisable removes, which keeps a disabled
    // component from hearing the toggle.
    if (add)
        EventDelegate::Add(toggle->onChange, Bound(self, "OnToggle"));
    else
        EventDelegate::Remove(toggle->onChange, Bound(self, "OnToggle"));
}

// Which side of a two-sided event plays for the trigger: the pair itself, its true side alone
// or its false side alone.
bool Fires(Trigger trigger, bool state, Trigger both, Trigger onTrue, Trigger onFalse)
{
    // With trigger OnHoverFalse and state false the last test passes and the caller plays its
    // false side; with state true no test passes. With OnHover both states pass.
    return trigger == both || (trigger == onTrue && state) || (trigger == onFalse && !state);
}

// The end report: the delegates, then the legacy message at most once per component.
template <class Self>
void ReportEnd(Self* self)
{
    // The scope must open before the delegates run: handlers read `current` to learn who is
    // reporting, and OnFinished checks it to refuse a nested report.
    AnnouncementScope<Self> reporting(Self::current, self);
    EventDelegate::Execute(self->onFinished);
    if (IsSet(self->eventReceiver) && !brevix::Strings::IsNullOrEmpty(self->callWhenFinished))
        self->eventReceiver->SendMessage(self->callWhenFinished, OrmelEngine::SendMessageOptions::DontRequireReceiver);
    // Cleared even when no message was sent, so later ends go to the delegate list alone.
    self->eventReceiver = nullptr;
}
} // namespace uiplaytriggers_detail

// ---- UIPlayAnimation ---------------------------------------------------------------------------

UIPlayAnimation* UIPlayAnimation::current;

void UIPlayAnimation::ctor()
{
    // The base constructor runs first, then the defaults that differ from zero are set. The list
    // must exist because Play reads its count without a null check.
    BrevixBehaviour::ctor();
    playDirection = AnimationOrTween::Direction::Forward;
    onFinished = EventDelegate::NewList();
}

void UIPlayAnimation::Awake()
{
    // The button's setting is copied once here; a later change on the button does not reach this
    // component. OnDragOver is the place that uses it.
    if (UIButton* button = GetComponent<UIButton>(); uiplaytriggers_detail::IsSet(button))
        dragHighlight = button->dragHighlight;
    uiplaytriggers_detail::DropLegacyReceiver(this);
}

void UIPlayAnimation::Start()
{
    using uiplaytriggers_detail::IsSet;
    mStarted = true;
    // The search runs only when neither kind was assigned. An animator is looked for first, and a
    // legacy animation only if none turns up.
    if (!IsSet(target) && !IsSet(animator))
        animator = GetComponentInChildren<OrmelEngine::Animator>();
    if (IsSet(animator))
    {
        // This component drives the animator from now on.
        if (animator->get_enabled())
            animator->set_enabled(false);
        return;
    }
    if (!IsSet(target))
        target = GetComponentInChildren<OrmelEngine::Animation>();
    // The legacy animation is switched off as well, so it does not run until Play hands it to
    // ActiveAnimation.
    if (IsSet(target) && target->get_enabled())
        target->set_enabled(false);
}

void UIPlayAnimation::OnEnable()
{
    // On the first enable Start has not run yet, so target and animator may still be unresolved.
    // From the next enable on, the hover state is replayed to catch up with a change missed while
    // disabled.
    if (mStarted)
        OnHover(UICamera::IsHighlighted(get_gameObject()));
    // Has to follow the OnHover call, so that the touch has the last word on mActivated.
    uiplaytriggers_detail::TakeActivationFromTouch(this);
    uiplaytriggers_detail::HookToggle(this, true);
}

void UIPlayAnimation::OnDisable()
{
    uiplaytriggers_detail::HookToggle(this, false);
}

void UIPlayAnimation::OnHover(bool isOver)
{
    // get_dualState is true only for OnHover and OnPress. For OnHover a repeated state is
    // therefore ignored, while OnHoverTrue plays again on each hover event with a true state.
    if (get_enabled() && uiplaytriggers_detail::Fires(trigger, isOver, Trigger::OnHover, Trigger::OnHoverTrue,
                                                      Trigger::OnHoverFalse))
        Play(isOver, get_dualState());
}

void UIPlayAnimation::OnPress(bool isPressed)
{
    if (get_enabled() && uiplaytriggers_detail::Fires(trigger, isPressed, Trigger::OnPress, Trigger::OnPressTrue,
                                                      Trigger::OnPressFalse))
        Play(isPressed, get_dualState());
}

void UIPlayAnimation::OnClick()
{
    // A click has no false side, so it plays forward each time and neither reads nor changes
    // mActivated.
    if (get_enabled() && trigger == Trigger::OnClick)
        Play(true, false);
}

void UIPlayAnimation::OnDoubleClick()
{
    if (get_enabled() && trigger == Trigger::OnDoubleClick)
        Play(true, false);
}

void UIPlayAnimation::OnSelect(bool isSelected)
{
    // The select triggers are not dual-state, so each selection event that passes plays, even when
    // it repeats the last state.
    if (get_enabled() && uiplaytriggers_detail::Fires(trigger, isSelected, Trigger::OnSelect, Trigger::OnSelectTrue,
                                                      Trigger::OnSelectFalse))
        Play(isSelected, get_dualState());
}

void UIPlayAnimation::OnToggle()
{
    // The delegate carries no arguments, so the toggle is taken from `UIToggle::current`. When
    // that is null there is no state to read and nothing plays.
    UIToggle* toggle = UIToggle::current;
    if (!get_enabled() || toggle == nullptr)
        return;
    const bool on = toggle->get_value();
    if (uiplaytriggers_detail::Fires(trigger, on, Trigger::OnActivate, Trigger::OnActivateTrue, Trigger::OnActivateFalse))
        Play(on, get_dualState());
}

void UIPlayAnimation::OnDragOver()
{
    if (!get_enabled() || !get_dualState())
        return;
    UICamera::MouseOrTouch* touch = UICamera::currentTouch;
    // Plays forward when the touch comes back over the object it is dragging, or when drag
    // highlighting is on for a press trigger. Passing true for onlyIfDifferent makes repeated
    // drag-over events harmless.
    if ((touch != nullptr && touch->dragged == get_gameObject()) || (dragHighlight && trigger == Trigger::OnPress))
        Play(true, true);
}

void UIPlayAnimation::OnDragOut()
{
    // While this object is still the hovered one the forward state stays; it plays back only once
    // the hover has moved elsewhere.
    if (get_enabled() && get_dualState() && UICamera::hoveredObject != get_gameObject())
        Play(false, true);
}

void UIPlayAnimation::OnDrop(OrmelEngine::GameObject*)
{
    UICamera::MouseOrTouch* touch = UICamera::currentTouch;
    // A drop of another object ends the forward state that OnDragOver may have set. When the touch
    // was dragging this very object the drop is ignored.
    if (get_enabled() && trigger == Trigger::OnPress && (touch == nullptr || touch->dragged != get_gameObject()))
        Play(false, true);
}

// With onlyIfDifferent the call is dropped if mActivated already equals forward; otherwise
// mActivated is updated before playing. Without it mActivated is left as it was, so a click does
// not disturb the hover or press state.
void UIPlayAnimation::Play(bool forward, bool onlyIfDifferent)
{
    using uiplaytriggers_detail::IsSet;
    if (!IsSet(target) && !IsSet(animator))
        return;
    if (onlyIfDifferent)
    {
        if (mActivated == forward)
            return;
        mActivated = forward;
    }
    // Clears the selection only if this object holds it, so another object's selection survives.
    if (clearSelection && UICamera::get_selectedObject() == get_gameObject())
        UICamera::set_selectedObject(nullptr);
    // playDirection names the direction of the true side. If it is Reverse, a true event plays
    // Reverse and a false event plays the negated direction, so the two sides swap.
    const AnimationOrTween::Direction dir = forward ? playDirection : uiplaytriggers_detail::Negated(playDirection);
    // The legacy animation wins when both target and animator are set.
    ActiveAnimation* anim =
        IsSet(target) ? ActiveAnimation::Play(target, clipName, dir, ifDisabledOnPlay, disableWhenFinished)
                      : ActiveAnimation::Play(animator, clipName, dir, ifDisabledOnPlay, disableWhenFinished);
    // No playback object means nothing was started, so there is nothing to reset and no end to
    // wait for.
    if (!IsSet(anim))
        return;
    if (resetOnPlay)
        anim->Reset();
    // Adding an equal callback again adds nothing: one report per playback at most.
    for (int32_t i = 0; i < onFinished->get_Count(); ++i)
        EventDelegate::Add(anim->onFinished, uiplaytriggers_detail::Bound(this, "OnFinished"), true);
}

void UIPlayAnimation::OnFinished()
{
    // An end that arrives while some UIPlayAnimation is already reporting is not reported, which
    // stops a handler from setting off a nested report.
    if (current == nullptr)
        uiplaytriggers_detail::ReportEnd(this);
}

// ---- UIPlayTween -------------------------------------------------------------------------------

UIPlayTween* UIPlayTween::current;

void UIPlayTween::ctor()
{
    BrevixBehaviour::ctor();
    playDirection = AnimationOrTween::Direction::Forward;
    onFinished = EventDelegate::NewList();
}

void UIPlayTween::Awake()
{
    uiplaytriggers_detail::DropLegacyReceiver(this);
}

void UIPlayTween::Start()
{
    mStarted = true;
    // Defaults to the component's own object. Play has the same fallback for calls made before
    // Start.
    if (!uiplaytriggers_detail::IsSet(tweenTarget))
        tweenTarget = get_gameObject();
}

void UIPlayTween::OnEnable()
{
    // Skipped on the first enable, before Start has settled tweenTarget.
    if (mStarted)
        OnHover(UICamera::IsHighlighted(get_gameObject()));
    uiplaytriggers_detail::TakeActivationFromTouch(this);
    uiplaytriggers_detail::HookToggle(this, true);
}

void UIPlayTween::OnDisable()
{
    uiplaytriggers_detail::HookToggle(this, false);
}

void UIPlayTween::OnHover(bool isOver)
{
    if (get_enabled() &&
        uiplaytriggers_detail::Fires(trigger, isOver, Trigger::OnHover, Trigger::OnHoverTrue, Trigger::OnHoverFalse))
    {
        // Here mActivated does not filter repeats: each hover event that passes Fires plays. It
        // only arms OnDragOut, and only for the two-sided OnHover trigger, so with OnHoverTrue
        // this handler leaves it false.
        mActivated = isOver && trigger == Trigger::OnHover;
        Play(isOver);
    }
}

void UIPlayTween::OnPress(bool isPressed)
{
    if (get_enabled() &&
        uiplaytriggers_detail::Fires(trigger, isPressed, Trigger::OnPress, Trigger::OnPressTrue, Trigger::OnPressFalse))
    {
        // Same arming as in OnHover: a press under OnPress lets a later drag-out play the tween
        // back, and the release disarms it.
        mActivated = isPressed && trigger == Trigger::OnPress;
        Play(isPressed);
    }
}

void UIPlayTween::OnClick()
{
    if (get_enabled() && trigger == Trigger::OnClick)
        Play(true);
}

void UIPlayTween::OnDoubleClick()
{
    if (get_enabled() && trigger == Trigger::OnDoubleClick)
        Play(true);
}

void UIPlayTween::OnSelect(bool isSelected)
{
    if (get_enabled() && uiplaytriggers_detail::Fires(trigger, isSelected, Trigger::OnSelect, Trigger::OnSelectTrue,
                                                      Trigger::OnSelectFalse))
    {
        // Set under the two-sided OnSelect as well, so dragging out of a selected object also
        // plays back.
        mActivated = isSelected && trigger == Trigger::OnSelect;
        Play(isSelected);
    }
}

void UIPlayTween::OnToggle()
{
    UIToggle* toggle = UIToggle::current;
    if (!get_enabled() || toggle == nullptr)
        return;
    const bool on = toggle->get_value();
    // The toggle state goes straight to Play; mActivated is not touched, so this event never arms
    // OnDragOut.
    if (uiplaytriggers_detail::Fires(trigger, on, Trigger::OnActivate, Trigger::OnActivateTrue, Trigger::OnActivateFalse))
        Play(on);
}

void UIPlayTween::OnDragOut()
{
    if (get_enabled() && mActivated)
    {
        // Disarmed before playing, so that a second drag-out does not play back again.
        mActivated = false;
        Play(false);
    }
}

// Polls the tweeners of the last Play until those in the group have stopped, then decides whether
// to switch the target off. It does nothing when no disabling is asked for or when no playback is
// being watched.
void UIPlayTween::Update()
{
    if (disableWhenFinished == AnimationOrTween::DisableCondition::DoNotDisable || mTweens == nullptr)
        return;
    bool properDirection = true;
    for (uint64_t i = 0; i < mTweens->Length(); ++i)
    {
        UITweener* tw = (*mTweens)[i];
        // A tweener that is gone or belongs to another group neither delays the decision nor
        // affects it.
        if (!uiplaytriggers_detail::IsSet(tw) || tw->tweenGroup != tweenGroup)
            continue;
        // One still running postpones the whole decision; mTweens is kept and the check starts
        // afresh on the next Update.
        if (tw->get_enabled())
            return;
        // The two enums are compared as integers, so their values must correspond. A single
        // tweener that ended in another direction keeps the target active.
        if (static_cast<int32_t>(tw->get_direction()) != static_cast<int32_t>(disableWhenFinished))
            properDirection = false;
    }
    if (properDirection)
        VEXATools::SetActive(tweenTarget, false);
    // Ends the watch whichever way it was decided; the next Play fills the array again.
    mTweens = nullptr;
}

// Starts the tweeners whose group equals tweenGroup and counts them in mActive. For example, with
// four tweeners found and three in the group, mActive becomes 3 and the third OnFinished brings it
// to 0 and reports.
void UIPlayTween::Play(bool forward)
{
    using uiplaytriggers_detail::IsSet;
    mActive = 0;
    OrmelEngine::GameObject* go = IsSet(tweenTarget) ? tweenTarget : get_gameObject();
    // An inactive target is played only under EnableThenPlay. It is activated before the tweeners
    // are collected and started.
    if (!VEXATools::GetActive(go))
    {
        if (ifDisabledOnPlay != AnimationOrTween::EnableCondition::EnableThenPlay)
            return;
        VEXATools::SetActive(go, true);
    }
    mTweens = includeChildren ? go->GetComponentsInChildren<UITweener>() : go->GetComponents<UITweener>();
    if (mTweens->Length() == 0)
    {
        if (disableWhenFinished != AnimationOrTween::DisableCondition::DoNotDisable)
            VEXATools::SetActive(tweenTarget, false);
        return;
    }
    // Under Reverse the event's sides swap: a true event plays the tweeners backward and a false
    // one forward.
    if (playDirection == AnimationOrTween::Direction::Reverse)
        forward = !forward;
    bool activated = false;
    for (uint64_t i = 0; i < mTweens->Length(); ++i)
    {
        UITweener* tw = (*mTweens)[i];
        if (tw->tweenGroup != tweenGroup)
            continue;
        // Checked again inside the loop, and done at most once per Play, in case the object is
        // inactive by the time a matching tweener is reached.
        if (!activated && !VEXATools::GetActive(go))
        {
            activated = true;
            VEXATools::SetActive(go, true);
        }
        ++mActive;
        // Toggle lets each tweener turn from its own state, so `forward` and the reset options are
        // not used in this branch.
        if (playDirection == AnimationOrTween::Direction::Toggle)
        {
            EventDelegate::Add(tw->onFinished, uiplaytriggers_detail::Bound(this, "OnFinished"), true);
            tw->Toggle();
        }
        else
        {
            // resetIfDisabled rewinds only tweeners that are not running; those in motion carry on
            // from where they are. The enabled state has to be read before Play, which may change
            // it.
            if (resetOnPlay || (resetIfDisabled && !tw->get_enabled()))
                tw->ResetToBeginning();
            // Hooked before Play, so that an end reported during that call would not be missed.
            EventDelegate::Add(tw->onFinished, uiplaytriggers_detail::Bound(this, "OnFinished"), true);
            tw->Play(forward);
        }
    }
}

void UIPlayTween::OnFinished()
{
    // The decrement stands first so that it happens even while another report is under way;
    // swapping the two tests would leave the count too high.
    if (--mActive == 0 && current == nullptr)
        uiplaytriggers_detail::ReportEnd(this);
}

// ---- UIPlaySound -------------------------------------------------------------------------------

float EffectsVolume()
{
    // The lookup runs once, on the first call, and its result is kept, including a null one.
    static const brevix::Method* const getVolume = [] {
        brevix::Class* k = brevix::FindClass("", "SoundEffectsStatic");
        return k != nullptr ? brevix::ClassFindMethod(k, "get_Volume", 0) : nullptr;
    }();
    if (getVolume != nullptr)
    {
        brevix::Object* exception = nullptr;
        // The getter is static, so it is invoked with no instance and no arguments. An exception
        // is caught in the out parameter and leads to the saved setting instead of reaching the
        // caller.
        brevix::Object* boxed = brevix::Invoke(getVolume, nullptr, nullptr, &exception);
        // Unbox yields an untyped pointer, so the cast holds only while the getter returns a
        // float.
        if (exception == nullptr && boxed != nullptr)
            return *static_cast<float*>(brevix::Unbox(boxed));
    }
    return OrmelEngine::PlayerPrefs::GetFloat(brevix::Intern(u"SoundVolume"), 1.0f);
}

void UIPlaySound::ctor()
{
    BrevixBehaviour::ctor();
    volume = 1.0f;
    pitch = 1.0f;
    // On by default, which means `volume` has no effect until this is turned off.
    FXVolume = true;
}

bool UIPlaySound::get_canPlay()
{
    if (!get_enabled())
        return false;
    // An object without a button may play; with one, the button must report itself enabled.
    UIButton* button = GetComponent<UIButton>();
    return !uiplaytriggers_detail::IsSet(button) || button->CallGetIsEnabled();
}

void UIPlaySound::OnHover(bool isOver)
{
    // Repeats are dropped only for OnMouseOver. Hover events true, true, false, true play twice:
    // the second is a repeat and the third merely resets mIsOver. The flag is updated before
    // get_canPlay, so it stays in step even when the sound may not play.
    if (trigger == Trigger::OnMouseOver)
    {
        if (mIsOver == isOver)
            return;
        mIsOver = isOver;
    }
    if (get_canPlay() && ((isOver && trigger == Trigger::OnMouseOver) || (!isOver && trigger == Trigger::OnMouseOut)))
        Play();
}

void UIPlaySound::OnPress(bool isPressed)
{
    // mIsOver serves as the pressed flag here. Press and hover can share it because a component
    // has one trigger, and each handler touches the flag only for its own.
    if (trigger == Trigger::OnPress)
    {
        if (mIsOver == isPressed)
            return;
        mIsOver = isPressed;
    }
    if (get_canPlay() && ((isPressed && trigger == Trigger::OnPress) || (!isPressed && trigger == Trigger::OnRelease)))
        Play();
}

void UIPlaySound::OnClick()
{
    if (get_canPlay() && trigger == Trigger::OnClick)
        Play();
}

void UIPlaySound::OnSelect(bool isSelected)
{
    // Selection is treated as hover. Gaining it counts only under the controller scheme, while
    // losing it is passed on under any scheme and so also resets mIsOver for OnMouseOver.
    if (get_canPlay() && (!isSelected || UICamera::currentScheme == UICameraControlScheme::Controller))
        OnHover(isSelected);
}

void UIPlaySound::Play()
{
    // The effects volume is read at each play, so a changed setting applies from the next sound.
    VEXATools::PlaySound(audioClip, FXVolume ? EffectsVolume() : volume, pitch);
}

// ---- Descriptions ------------------------------------------------------------------------------

namespace uiplaytriggers_detail
{
// Describes what the animation and tween components have in common. Self must have each of these
// members, which is why UIPlaySound, lacking several of them, describes itself separately.
template <class Self>
void DescribeHandlers(brevix::ClassBuilder<Self>& d)
{
    using namespace brevix;
    d.AddField("onFinished", &Self::onFinished, kFieldPublic);
    // Kept as a stored field although private, and hidden in the inspector; ReportEnd and
    // DropLegacyReceiver still work with its value.
    OrmelEngine::Serialization::StoredField(d.AddField("eventReceiver", &Self::eventReceiver, kFieldPrivate))
        .customAttributes.push_back(CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    OrmelEngine::Serialization::StoredField(d.AddField("callWhenFinished", &Self::callWhenFinished, kFieldPrivate))
        .customAttributes.push_back(CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    d.template AddCtor<&Self::ctor>();
    d.template AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.template AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.template AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.template AddMethod<&Self::OnDisable>("OnDisable", kMethodPrivate);
    d.template AddMethod<&Self::OnHover>("OnHover", kMethodPrivate, {"isOver"});
    d.template AddMethod<&Self::OnPress>("OnPress", kMethodPrivate, {"isPressed"});
    d.template AddMethod<&Self::OnClick>("OnClick", kMethodPrivate);
    d.template AddMethod<&Self::OnDoubleClick>("OnDoubleClick", kMethodPrivate);
    d.template AddMethod<&Self::OnSelect>("OnSelect", kMethodPrivate, {"isSelected"});
    // Bound finds this method by its text name and zero parameters, and OnFinished below in the
    // same way.
    d.template AddMethod<&Self::OnToggle>("OnToggle", kMethodPrivate);
    d.template AddMethod<&Self::OnDragOut>("OnDragOut", kMethodPrivate);
    d.template AddMethod<&Self::OnFinished>("OnFinished", kMethodPrivate);
}
} // namespace uiplaytriggers_detail

BREVIX_DEFINE_CLASS(UIPlayAnimation, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIPlayAnimation",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIPlayAnimation;
    // Marks per-run state that must not be saved with the component.
    constexpr uint32_t kRunTime = kFieldPrivate | kFieldNotSerialized;
    d.AddStaticField("current", &Self::current, kFieldPublic);
    d.AddField("target", &Self::target, kFieldPublic);
    d.AddField("animator", &Self::animator, kFieldPublic);
    d.AddField("clipName", &Self::clipName, kFieldPublic);
    d.AddField("trigger", &Self::trigger, kFieldPublic);
    d.AddField("playDirection", &Self::playDirection, kFieldPublic);
    d.AddField("resetOnPlay", &Self::resetOnPlay, kFieldPublic);
    d.AddField("clearSelection", &Self::clearSelection, kFieldPublic);
    d.AddField("ifDisabledOnPlay", &Self::ifDisabledOnPlay, kFieldPublic);
    d.AddField("disableWhenFinished", &Self::disableWhenFinished, kFieldPublic);
    uiplaytriggers_detail::DescribeHandlers(d);
    d.AddField("mStarted", &Self::mStarted, kRunTime);
    d.AddField("mActivated", &Self::mActivated, kRunTime);
    d.AddField("dragHighlight", &Self::dragHighlight, kRunTime);
    d.AddMethod<&Self::get_dualState>("get_dualState", kMethodPrivate | kMethodSpecialName);
    d.AddMethod<&Self::OnDragOver>("OnDragOver", kMethodPrivate);
    d.AddMethod<&Self::OnDrop>("OnDrop", kMethodPrivate, {"go"});
    // Play is overloaded, so each registration needs a cast to choose its signature. The
    // one-argument form passes true for onlyIfDifferent.
    d.AddMethod<static_cast<void (Self::*)(bool)>(&Self::Play)>("Play", kMethodPublic, {"forward"});
    d.AddMethod<static_cast<void (Self::*)(bool, bool)>(&Self::Play)>("Play", kMethodPublic,
                                                                      {"forward", "onlyIfDifferent"});
    d.AddAttribute(
        CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Interaction/Play Animation"}, {}, {}, {}});
}

BREVIX_DEFINE_CLASS(UIPlayTween, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIPlayTween", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIPlayTween;
    constexpr uint32_t kRunTime = kFieldPrivate | kFieldNotSerialized;
    d.AddStaticField("current", &Self::current, kFieldPublic);
    d.AddField("tweenTarget", &Self::tweenTarget, kFieldPublic);
    d.AddField("tweenGroup", &Self::tweenGroup, kFieldPublic);
    d.AddField("trigger", &Self::trigger, kFieldPublic);
    d.AddField("playDirection", &Self::playDirection, kFieldPublic);
    d.AddField("resetOnPlay", &Self::resetOnPlay, kFieldPublic);
    d.AddField("resetIfDisabled", &Self::resetIfDisabled, kFieldPublic);
    d.AddField("ifDisabledOnPlay", &Self::ifDisabledOnPlay, kFieldPublic);
    d.AddField("disableWhenFinished", &Self::disableWhenFinished, kFieldPublic);
    d.AddField("includeChildren", &Self::includeChildren, kFieldPublic);
    uiplaytriggers_detail::DescribeHandlers(d);
    d.AddField("mTweens", &Self::mTweens, kRunTime);
    d.AddField("mStarted", &Self::mStarted, kRunTime);
    d.AddField("mActive", &Self::mActive, kRunTime);
    d.AddField("mActivated", &Self::mActivated, kRunTime);
    // Needed by this class alone, since it watches its tweeners itself, while UIPlayAnimation
    // hands disableWhenFinished to ActiveAnimation.
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::Play>("Play", kMethodPublic, {"forward"});
    d.AddAttribute(
        CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Interaction/Play Tween"}, {}, {}, {}});
}

BREVIX_DEFINE_CLASS(UIPlaySound, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIPlaySound", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UIPlaySound;
    d.AddField("audioClip", &Self::audioClip, kFieldPublic);
    d.AddField("trigger", &Self::trigger, kFieldPublic);
    // Not serialized, as it tracks only the current hover or press.
    d.AddField("mIsOver", &Self::mIsOver, kFieldPrivate | kFieldNotSerialized);
    d.AddField("volume", &Self::volume, kFieldPublic);
    d.AddField("pitch", &Self::pitch, kFieldPublic);
    d.AddField("FXVolume", &Self::FXVolume, kFieldPublic);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::get_canPlay>("get_canPlay", kMethodPrivate | kMethodSpecialName);
    d.AddMethod<&Self::OnHover>("OnHover", kMethodPrivate, {"isOver"});
    d.AddMethod<&Self::OnPress>("OnPress", kMethodPrivate, {"isPressed"});
    d.AddMethod<&Self::OnClick>("OnClick", kMethodPrivate);
    d.AddMethod<&Self::OnSelect>("OnSelect", kMethodPrivate, {"isSelected"});
    d.AddMethod<&Self::Play>("Play", kMethodPublic);
    d.AddAttribute(
        CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/Interaction/Play Sound"}, {}, {}, {}});
}
} // namespace Game

// The numbers come from the enum in the header; a trigger added there needs its own line here to
// be described.
BREVIX_DEFINE_ENUM(Game::AnimationOrTween::Trigger, Game::kGameImage, "AnimationOrTween", "Trigger")
{
    using T = Game::AnimationOrTween::Trigger;
    BREVIX_ENUM_VALUE(T, OnClick);
    BREVIX_ENUM_VALUE(T, OnHover);
    BREVIX_ENUM_VALUE(T, OnPress);
    BREVIX_ENUM_VALUE(T, OnHoverTrue);
    BREVIX_ENUM_VALUE(T, OnHoverFalse);
    BREVIX_ENUM_VALUE(T, OnPressTrue);
    BREVIX_ENUM_VALUE(T, OnPressFalse);
    BREVIX_ENUM_VALUE(T, OnActivate);
    BREVIX_ENUM_VALUE(T, OnActivateTrue);
    BREVIX_ENUM_VALUE(T, OnActivateFalse);
    BREVIX_ENUM_VALUE(T, OnDoubleClick);
    BREVIX_ENUM_VALUE(T, OnSelect);
    BREVIX_ENUM_VALUE(T, OnSelectTrue);
    BREVIX_ENUM_VALUE(T, OnSelectFalse);
}

// The plus sign is the runtime's notation for a nested type: scripts see Trigger inside
// UIPlaySound, though the C++ enum stands at namespace level.
BREVIX_DEFINE_ENUM(Game::UIPlaySoundTrigger, Game::kGameImage, "", "UIPlaySound+Trigger")
{
    BREVIX_ENUM_VALUE(Game::UIPlaySoundTrigger, OnClick);
    BREVIX_ENUM_VALUE(Game::UIPlaySoundTrigger, OnMouseOver);
    BREVIX_ENUM_VALUE(Game::UIPlaySoundTrigger, OnMouseOut);
    BREVIX_ENUM_VALUE(Game::UIPlaySoundTrigger, OnPress);
    BREVIX_ENUM_VALUE(Game::UIPlaySoundTrigger, OnRelease);
    // No handler of UIPlaySound tests for Custom, so such a component sounds only when Play is
    // called directly.
    BREVIX_ENUM_VALUE(Game::UIPlaySoundTrigger, Custom);
}
