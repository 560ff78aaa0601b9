/*
 * Drives a legacy animation or an animator by hand. The static Play forms that take every option
 * meet in PlayOn, which readies the object, finds or adds its driver and calls the member Play;
 * that sets direction and start time and enables the behaviour. Update then moves the playback by
 * unscaled time until it reaches its end, and EndPlayback turns the driver off, reports and may
 * deactivate the object. mLastDirection links these steps, since it decides where a playback
 * starts, what counts as its end and whether the disable rule applies. Where both sources are set,
 * playback uses mAnim and leaves mAnimator alone.
 */
#include "game/uikit/ActiveAnimation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/GameScripts.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Animation/AnimationState.h"
#include "scriptapi/Core/Time.h"

namespace Game
{
namespace activeanimation_detail
{
// The engine's own conversion decides whether an object counts as there, so the tests below do not
// rest on the raw pointer alone.
inline bool Present(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

// Null and zero length count alike: either means every state to ForEachState, an unnamed start to
// Play and no message to EndPlayback.
inline bool IsEmpty(brevix::String* text)
{
    return text == nullptr || text->length == 0;
}

inline bool SameText(brevix::String* a, brevix::String* b)
{
    // A null matches only another null, and the length reads below never meet one.
    if (a == nullptr || b == nullptr)
        return a == b;
    // Comparing lengths first keeps the two UTF-8 conversions for strings that could still be
    // equal.
    return a->length == b->length && brevix::ToUtf8(a) == brevix::ToUtf8(b);
}
} // namespace activeanimation_detail

// Doubles as a guard: while it is set, another driver that ends skips its handlers and message but
// still applies its disable rule.
ActiveAnimation* ActiveAnimation::current;

void ActiveAnimation::ctor()
{
    BrevixBehaviour::ctor();
    onFinished = EventDelegate::NewList();
    // Toggle stands for nothing played yet: Reset and Finish then leave a legacy animation alone,
    // and a first Play with Toggle runs forward.
    mLastDirection = Direction::Toggle;
    // Toggle has the same number as DoNotDisable, so the object stays on after a playback unless a
    // caller asks otherwise.
    mDisableDirection = Direction::Toggle;
    mClip = brevix::Intern(u"");
}

// The visitor returns true to stop the walk, as get_isPlaying does at the first state still
// moving; visitors that must reach every match return false. mAnim is used unchecked, so callers
// test it first.
template <class F>
void ActiveAnimation::ForEachState(brevix::String* name, F&& visit)
{
    const bool all = activeanimation_detail::IsEmpty(name);
    for (int32_t i = 0, count = mAnim->GetStateCount(); i < count; ++i)
    {
        OrmelEngine::AnimationState* state = mAnim->GetStateAtIndex(i);
        if (all || activeanimation_detail::SameText(state->get_name(), name))
            if (visit(state))
                return;
    }
}

float ActiveAnimation::get_playbackTime()
{
    if (!activeanimation_detail::Present(mAnimator))
        return 0.0f;
    // The clamp lets get_isPlaying compare exactly: a state that ran on to 1.03 reads as 1, and
    // one taken back to -0.02 reads as 0.
    return std::clamp(mAnimator->GetCurrentAnimatorStateInfo(0).get_normalizedTime(), 0.0f, 1.0f);
}

bool ActiveAnimation::get_isPlaying()
{
    if (!activeanimation_detail::Present(mAnim))
    {
        if (!activeanimation_detail::Present(mAnimator))
            return false;
        const float t = get_playbackTime();
        // An animator is playing until it reaches the end its direction leads to. At time 0 a
        // reverse playback is over while a forward one has yet to run; Toggle is judged as
        // forward.
        if (mLastDirection == Direction::Reverse)
            return t != 0.0f;
        return t != 1.0f;
    }
    bool playing = false;
    // One state with room left in the last direction is enough. A state already at its end leaves
    // the result false and the walk goes on to the next.
    ForEachState(nullptr, [&](OrmelEngine::AnimationState* state) {
        if (!mAnim->IsPlaying(state->get_name()))
            return false;
        if (mLastDirection == Direction::Forward)
            playing = state->get_time() < state->get_length();
        else if (mLastDirection == Direction::Reverse)
            playing = state->get_time() > 0.0f;
        else
            playing = true;
        return playing;
    });
    return playing;
}

bool ActiveAnimation::PrepareObject(OrmelEngine::GameObject* go, AnimationOrTween::EnableCondition enableBeforePlay)
{
    if (VEXATools::GetActive(go))
        return true;
    // An inactive object that may not be woken makes PlayOn return null before a driver is added
    // or changed.
    if (enableBeforePlay != AnimationOrTween::EnableCondition::EnableThenPlay)
        return false;
    VEXATools::SetActive(go, true);
    // The panels draw the newly active widgets in this same frame.
    brevix::Array<UIPanel*>* panels = go->GetComponentsInChildren<UIPanel>();
    for (UIPanel* panel : *panels)
        panel->Refresh();
    return true;
}

ActiveAnimation* ActiveAnimation::Driver(OrmelEngine::GameObject* go, AnimationOrTween::DisableCondition disableCondition)
{
    ActiveAnimation* aa = go->GetComponent<ActiveAnimation>();
    if (aa == nullptr)
        aa = go->AddComponent<ActiveAnimation>();
    // The cast relies on both enums sharing their numbers: DisableAfterForward (1) becomes
    // Forward, and DoNotDisable (0) becomes Toggle, which EndPlayback reads as no rule.
    aa->mDisableDirection = static_cast<Direction>(disableCondition);
    // Delegates left from an earlier playback are dropped.
    aa->onFinished->Clear();
    return aa;
}

// isAnimator must match the real type of anim, because the static casts below check nothing. The
// source is stored before the member Play runs, as that picks its branch by which source is
// present.
ActiveAnimation* ActiveAnimation::PlayOn(OrmelEngine::Behaviour* anim, bool isAnimator, brevix::String* clipName,
                                        Direction playDirection, AnimationOrTween::EnableCondition enableBeforePlay,
                                        AnimationOrTween::DisableCondition disableCondition)
{
    OrmelEngine::GameObject* go = brevix::NotNull(anim)->get_gameObject();
    if (!PrepareObject(go, enableBeforePlay))
        return nullptr;
    ActiveAnimation* aa = Driver(go, disableCondition);
    if (isAnimator)
        aa->mAnimator = static_cast<OrmelEngine::Animator*>(anim);
    else
        aa->mAnim = static_cast<OrmelEngine::Animation*>(anim);
    aa->Play(clipName, playDirection);
    // The first pose shows at once.
    if (activeanimation_detail::Present(aa->mAnim))
        aa->mAnim->Sample();
    else if (activeanimation_detail::Present(aa->mAnimator))
        aa->mAnimator->Update(0.0f);
    return aa;
}

ActiveAnimation* ActiveAnimation::Play(OrmelEngine::Animation* anim, brevix::String* clipName, Direction playDirection,
                                       AnimationOrTween::EnableCondition enableBeforePlay,
                                       AnimationOrTween::DisableCondition disableCondition)
{
    return PlayOn(anim, false, clipName, playDirection, enableBeforePlay, disableCondition);
}

ActiveAnimation* ActiveAnimation::Play(OrmelEngine::Animator* anim, brevix::String* clipName, Direction playDirection,
                                       AnimationOrTween::EnableCondition enableBeforePlay,
                                       AnimationOrTween::DisableCondition disableCondition)
{
    return PlayOn(anim, true, clipName, playDirection, enableBeforePlay, disableCondition);
}

// Leaves the object's activity alone: an inactive one stays off and the result is null, and an
// active one is not switched off at the end.
ActiveAnimation* ActiveAnimation::Play(OrmelEngine::Animation* anim, brevix::String* clipName, Direction playDirection)
{
    return Play(anim, clipName, playDirection, AnimationOrTween::EnableCondition::DoNothing,
                AnimationOrTween::DisableCondition::DoNotDisable);
}

ActiveAnimation* ActiveAnimation::Play(OrmelEngine::Animation* anim, Direction playDirection)
{
    // The null name starts the animation without naming a clip and applies the direction to all
    // its states.
    return Play(anim, nullptr, playDirection, AnimationOrTween::EnableCondition::DoNothing,
                AnimationOrTween::DisableCondition::DoNotDisable);
}

void ActiveAnimation::Play(brevix::String* clipName, Direction playDirection)
{
    // Toggle is resolved before anything uses it: Forward turns into Reverse, and Reverse or a
    // fresh driver into Forward. A started playback therefore has a definite direction.
    if (playDirection == Direction::Toggle)
        playDirection = mLastDirection != Direction::Forward ? Direction::Forward : Direction::Reverse;
    // The enum's numbers serve as signs: Reverse gives -1 and Forward 1.
    const float sign = static_cast<float>(static_cast<int32_t>(playDirection));
    if (activeanimation_detail::Present(mAnim))
    {
        // The engine must not advance it: this driver moves and samples it.
        set_enabled(true);
        mAnim->set_enabled(false);
        // A clip that is already running is not started again, so it can turn round from where it
        // stands.
        if (activeanimation_detail::IsEmpty(clipName))
        {
            if (!mAnim->get_isPlaying())
                mAnim->Play();
        }
        else if (!mAnim->IsPlaying(clipName))
            mAnim->Play(clipName);
        ForEachState(clipName, [&](OrmelEngine::AnimationState* state) {
            // Taking the magnitude first makes the sign depend on the new direction alone: a speed
            // of -1.5 played forward becomes 1.5, and played in reverse stays -1.5.
            state->set_speed(std::fabs(state->get_speed()) * sign);
            // Only a state resting at the end it would run towards is moved to the opposite one. A
            // 2 second clip turned back at 0.5 keeps 0.5 and runs over just that part. The exact
            // comparisons work because Update and Finish store exactly 0 or the length at the
            // ends.
            if (playDirection == Direction::Reverse && state->get_time() == 0.0f)
                state->set_time(state->get_length());
            else if (playDirection == Direction::Forward && state->get_time() == state->get_length())
                state->set_time(0.0f);
            return false;
        });
        mLastDirection = playDirection;
        // Arms one report for this playback; EndPlayback clears it.
        mNotify = true;
        mAnim->Sample();
    }
    else if (activeanimation_detail::Present(mAnimator))
    {
        // The same state played again while it runs turns round without restarting.
        if (get_enabled() && get_isPlaying() && activeanimation_detail::SameText(mClip, clipName))
        {
            // This is enough to turn the animator round, since Update takes the sign of its time
            // step from mLastDirection.
            mLastDirection = playDirection;
            return;
        }
        set_enabled(true);
        mNotify = true;
        mLastDirection = playDirection;
        mClip = clipName;
        // The start is a normalised time, 0 for forward and 1 for reverse, and Update moves away
        // from it.
        mAnimator->Play(clipName, 0, playDirection == Direction::Forward ? 0.0f : 1.0f);
    }
}

// Goes back to the end the playback started from: time 0 after forward, the full length after
// reverse. Neither the enabled state nor mNotify changes, so a driver still running carries on
// from there.
void ActiveAnimation::Reset()
{
    if (activeanimation_detail::Present(mAnim))
    {
        if (mLastDirection == Direction::Toggle)
            return;
        ForEachState(nullptr, [&](OrmelEngine::AnimationState* state) {
            state->set_time(mLastDirection == Direction::Forward ? 0.0f : state->get_length());
            return false;
        });
    }
    else if (activeanimation_detail::Present(mAnimator))
        mAnimator->Play(mClip, 0, mLastDirection == Direction::Reverse ? 1.0f : 0.0f);
}

// Moves the time to the end without reporting it. A driver that is still enabled finds the end in
// a later Update and goes through EndPlayback as usual.
void ActiveAnimation::Finish()
{
    if (activeanimation_detail::Present(mAnim))
    {
        if (mLastDirection == Direction::Toggle)
            return;
        ForEachState(nullptr, [&](OrmelEngine::AnimationState* state) {
            state->set_time(mLastDirection == Direction::Forward ? state->get_length() : 0.0f);
            return false;
        });
    }
    else if (activeanimation_detail::Present(mAnimator))
        mAnimator->Play(mClip, 0, mLastDirection == Direction::Forward ? 1.0f : 0.0f);
}

void ActiveAnimation::Start()
{
    // Once the delegate list is usable the legacy receiver is dropped, so the end is not announced
    // through both.
    if (activeanimation_detail::Present(eventReceiver) && EventDelegate::IsValid(onFinished))
    {
        eventReceiver = nullptr;
        callWhenFinished = nullptr;
    }
}

void ActiveAnimation::Update()
{
    const float delta = OrmelEngine::Time::get_unscaledDeltaTime();
    // A frame without elapsed time moves nothing and cannot end a playback.
    if (delta == 0.0f)
        return;
    if (activeanimation_detail::Present(mAnim))
    {
        // Stays false only when no playing state has room left, so with several clips the last to
        // reach its end decides.
        bool playing = false;
        ForEachState(nullptr, [&](OrmelEngine::AnimationState* state) {
            if (!mAnim->IsPlaying(state->get_name()))
                return false;
            // The speed carries the sign set by Play, so a reverse playback moves by a negative
            // amount. At time 0.04, speed -1 and a step of 0.1 the sum is -0.06, which is stored
            // as 0 and counts as ended.
            const float movement = state->get_speed() * delta;
            state->set_time(state->get_time() + movement);
            if (movement >= 0.0f)
            {
                if (state->get_time() < state->get_length())
                    playing = true;
                else
                    state->set_time(state->get_length());
            }
            else if (state->get_time() > 0.0f)
                playing = true;
            else
                state->set_time(0.0f);
            return false;
        });
        // Sampling comes before the early return and after the times are limited, so the exact end
        // pose is applied in the last step too.
        mAnim->Sample();
        if (playing)
            return;
    }
    else if (activeanimation_detail::Present(mAnimator))
    {
        // Play gives an animator no signed speed, so the direction goes into the step itself.
        mAnimator->Update(mLastDirection == Direction::Reverse ? -delta : delta);
        if (get_isPlaying())
            return;
        mAnimator->set_enabled(false);
    }
    else
    {
        // With neither source present the driver goes idle and reports nothing.
        set_enabled(false);
        return;
    }
    EndPlayback();
}

// Runs once Update finds no movement left. The disable rule is tested last: with
// DisableAfterForward, a handler that starts a reverse playback sets mLastDirection to Reverse,
// the rule no longer matches and the object stays on.
void ActiveAnimation::EndPlayback()
{
    // Turned off before the handlers run, so that one calling Play can enable the driver again and
    // have it stay enabled.
    set_enabled(false);
    if (!mNotify)
        return;
    // Cleared before the handlers for the same reason: a playback started by one of them sets it
    // anew and gets its own report.
    mNotify = false;
    if (current == nullptr)
    {
        // A handler that throws must not leave the report marked as running, or no later end
        // would be reported.
        struct Restore
        {
            ~Restore() { ActiveAnimation::current = nullptr; }
        } restore;
        current = this;
        EventDelegate::Execute(onFinished);
        if (activeanimation_detail::Present(eventReceiver) && !activeanimation_detail::IsEmpty(callWhenFinished))
            eventReceiver->SendMessage(callWhenFinished, OrmelEngine::SendMessageOptions::DontRequireReceiver);
    }
    // Read after the handlers ran: one that started a new playback decides with its own.
    if (mDisableDirection != Direction::Toggle && mLastDirection == mDisableDirection)
        VEXATools::SetActive(get_gameObject(), false);
}

BREVIX_DEFINE_CLASS(ActiveAnimation, OrmelEngine::BrevixBehaviour, kGameImage, "", "ActiveAnimation", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = ActiveAnimation;
    using Dir = AnimationOrTween::Direction;
    using Enable = AnimationOrTween::EnableCondition;
    using Disable = AnimationOrTween::DisableCondition;
    // Marks the playback state that is not serialized; Play and its helpers fill it at run time.
    constexpr uint16_t kRunTime = kFieldPrivate | kFieldNotSerialized;
    d.AddStaticField("current", &Self::current, kFieldPublic);
    d.AddField("onFinished", &Self::onFinished);
    d.AddField("eventReceiver", &Self::eventReceiver);
    d.AddField("callWhenFinished", &Self::callWhenFinished);
    d.AddField("mAnim", &Self::mAnim, kRunTime);
    d.AddField("mLastDirection", &Self::mLastDirection, kRunTime);
    d.AddField("mDisableDirection", &Self::mDisableDirection, kRunTime);
    d.AddField("mNotify", &Self::mNotify, kRunTime);
    d.AddField("mAnimator", &Self::mAnimator, kRunTime);
    d.AddField("mClip", &Self::mClip, kRunTime);
    d.AddCtor<&Self::ctor>();
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_playbackTime>("get_playbackTime", kProperty);
    d.AddMethod<&Self::get_isPlaying>("get_isPlaying", kProperty);
    using PlayAnimation = Self* (*)(OrmelEngine::Animation*, String*, Dir, Enable, Disable);
    using PlayAnimator = Self* (*)(OrmelEngine::Animator*, String*, Dir, Enable, Disable);
    using PlayClip = Self* (*)(OrmelEngine::Animation*, String*, Dir);
    using PlayAll = Self* (*)(OrmelEngine::Animation*, Dir);
    // Five overloads share the name Play, so each cast picks one by its exact signature. A changed
    // parameter list must be changed in the matching alias and in the name list too.
    d.AddMethod<static_cast<PlayAnimation>(&Self::Play)>(
        "Play", kMethodPublic, {"anim", "clipName", "playDirection", "enableBeforePlay", "disableCondition"});
    d.AddMethod<static_cast<PlayAnimator>(&Self::Play)>(
        "Play", kMethodPublic, {"anim", "clipName", "playDirection", "enableBeforePlay", "disableCondition"});
    d.AddMethod<static_cast<PlayClip>(&Self::Play)>("Play", kMethodPublic, {"anim", "clipName", "playDirection"});
    d.AddMethod<static_cast<PlayAll>(&Self::Play)>("Play", kMethodPublic, {"anim", "playDirection"});
    d.AddMethod<static_cast<void (Self::*)(String*, Dir)>(&Self::Play)>("Play", kMethodPublic,
                                                                       {"clipName", "playDirection"});
    d.AddMethod<&Self::Reset>("Reset", kMethodPublic);
    d.AddMethod<&Self::Finish>("Finish", kMethodPublic);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}
} // namespace Game
