/*
 * Each Update adds a signed step to mFactor, lets the play style wrap, reflect or end it, and
 * hands it to Sample, which shapes it and passes it to the tween class. The sign of
 * mAmountPerDelta is the direction, so its magnitude may be recomputed but the sign has to
 * survive. mStarted marks that the delay has been turned into a start time; clearing it makes the
 * next Update wait out the delay again. Only style Once reaches Finish, which applies the end
 * value, disables the tweener and then runs the handlers, one report at a time across all
 * tweeners.
 */
#include "game/uikit/UITweener.h"

#include <algorithm>
#include <cmath>

#include "game/GameScripts.h"
#include "scriptapi/Core/Time.h"
#include "platform/script_runtime/Call.h"

namespace Game
{
namespace
{
// The curve every start gives a tweener: from (0, 0) to (1, 1), leaving and arriving with slope 1.
OrmelEngine::AnimationCurve* StartCurve()
{
    // Two keys joined by equal slopes of 1 form a straight line, so 0.3 evaluates to 0.3 and the
    // easing method's result passes through unchanged. Each call builds a new curve, so tweeners
    // do not share one.
    auto* keys = brevix::NewArray<OrmelEngine::Keyframe>(2);
    (*keys)[0].ctor_tangents(0.0f, 0.0f, 0.0f, 1.0f);
    (*keys)[1].ctor_tangents(1.0f, 1.0f, 1.0f, 0.0f);
    auto* curve = brevix::New<OrmelEngine::AnimationCurve>();
    curve->ctor_keys(keys);
    return curve;
}
} // namespace

UITweener* UITweener::current;

void UITweener::ctor()
{
    BrevixBehaviour::ctor();
    method = UITweenerMethod::Linear;
    style = UITweenerStyle::Once;
    animationCurve = StartCurve();
    ignoreTimeScale = true;
    duration = 1.0f;
    onFinished = EventDelegate::NewList();
    // Differs from the duration of 1 set above, so the first get_amountPerDelta computes the real
    // step; the 1000 below mainly supplies a positive sign, meaning forward.
    mDuration = 0.0f;
    mAmountPerDelta = 1000.0f;
}

float UITweener::get_amountPerDelta()
{
    if (mDuration != duration)
    {
        mDuration = duration;
        const float step = duration > 0.0f ? 1.0f / duration : 1000.0f;
        // The old sign is carried over: changing the duration to 0.5 while running backwards turns
        // a step of -1 into -2.
        mAmountPerDelta = std::fabs(step) * (mAmountPerDelta < 0.0f ? -1.0f : 1.0f);
    }
    return mAmountPerDelta;
}

void UITweener::set_tweenFactor(float value)
{
    // std::clamp would let a NaN through, because its comparisons are false for one. Nothing is
    // applied to the target here; that waits for the next Sample.
    mFactor = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

void UITweener::Play(bool forward)
{
    // mFactor is not reset, so a tween turned round midway runs back from where it is. The Update
    // below takes the first step within this call, or starts the delay.
    const float step = std::fabs(get_amountPerDelta());
    mAmountPerDelta = forward ? step : -step;
    set_enabled(true);
    Update();
}

void UITweener::Toggle()
{
    // Above 0 the direction flips, whichever it was; at 0 there is no way back, so the tween goes
    // forward.
    if (mFactor > 0.0f)
        mAmountPerDelta = -get_amountPerDelta();
    else
        mAmountPerDelta = std::fabs(get_amountPerDelta());
    set_enabled(true);
}

void UITweener::ResetToBeginning()
{
    mStarted = false;
    // The beginning depends on the direction: a tween running in reverse starts from 1.
    mFactor = get_amountPerDelta() < 0.0f ? 1.0f : 0.0f;
    Sample(mFactor, false);
}

void UITweener::RemoveOnFinished(EventDelegate* del)
{
    if (onFinished != nullptr)
        EventDelegate::Remove(onFinished, del);
    if (mTemp != nullptr)
        EventDelegate::Remove(mTemp, del);
}

void UITweener::Reset()
{
    // Once a tween has started, its end points are not overwritten with the target's current
    // value.
    if (!mStarted)
    {
        CallSetStartToCurrentValue();
        CallSetEndToCurrentValue();
    }
}

float UITweener::BounceLogic(float val)
{
    // Four parabolas that meet at 1, dipping in between to 0.75, 0.9375 and 0.984375, like a ball
    // settling. For 0.5 the second applies: 0.5 - 0.545454 is about -0.0455, which gives about
    // 0.0156 + 0.75 = 0.766.
    if (val < 0.363636f)
        return 7.5625f * val * val;
    if (val < 0.727272f)
    {
        val -= 0.545454f;
        return 7.5625f * val * val + 0.75f;
    }
    if (val < 0.90909f)
    {
        val -= 0.818181f;
        return 7.5625f * val * val + 0.9375f;
    }
    val -= 0.9545454f;
    return 7.5625f * val * val + 0.984375f;
}

void UITweener::Sample(float factor, bool isFinished)
{
    // Not a number counts as the start, as the engine's clamp gives it.
    float val = std::isnan(factor) ? 0.0f : std::clamp(factor, 0.0f, 1.0f);
    constexpr float kHalfPi = 1.5707964f;
    constexpr float kTwoPi = 6.2831855f;
    const auto sine = [](float x) { return static_cast<float>(std::sin(static_cast<double>(x))); };
    switch (method)
    {
    case UITweenerMethod::EaseIn:
        // At 0.5 the steeper form gives 0.25 and the sine form about 0.293.
        val = steeperCurves ? val * val : 1.0f - sine(kHalfPi * (1.0f - val));
        break;
    case UITweenerMethod::EaseOut:
        if (steeperCurves)
        {
            const float rest = 1.0f - val;
            val = 1.0f - rest * rest;
        }
        else
            val = sine(kHalfPi * val);
        break;
    case UITweenerMethod::EaseInOut:
        if (steeperCurves)
        {
            const float w = val * 2.0f - 1.0f;
            const float rest = 1.0f - std::fabs(w);
            // Two mirrored halves that meet at 0.5. For 0.25, w is -0.5 and rest 0.5, giving -0.75
            // * 0.5 + 0.5 = 0.125.
            val = (w < 0.0f ? -1.0f : 1.0f) * (1.0f - rest * rest) * 0.5f + 0.5f;
        }
        else
            val -= sine(kTwoPi * val) / kTwoPi;
        break;
    case UITweenerMethod::BounceIn:
        // Used directly, the bounces fall near factor 1; BounceOut mirrors the curve, which puts
        // them near 0.
        val = BounceLogic(val);
        break;
    case UITweenerMethod::BounceOut:
        val = 1.0f - BounceLogic(1.0f - val);
        break;
    default:
        break;
    }
    // The result is not clamped again, so a curve that overshoots can hand OnUpdate a value
    // outside 0 to 1.
    if (animationCurve != nullptr)
        val = animationCurve->Evaluate(val);
    CallOnUpdate(val, isFinished);
}

void UITweener::Update()
{
    const float delta = ignoreTimeScale ? OrmelEngine::Time::get_unscaledDeltaTime() : OrmelEngine::Time::get_deltaTime();
    const float now = ignoreTimeScale ? OrmelEngine::Time::get_unscaledTime() : OrmelEngine::Time::get_time();
    if (!mStarted)
    {
        mStarted = true;
        // Taken from the same clock as the comparison below, so the delay follows ignoreTimeScale
        // too.
        mStartTime = now + delay;
    }
    if (now < mStartTime)
        return;
    mFactor += get_amountPerDelta() * delta;
    if (style == UITweenerStyle::Loop)
    {
        if (mFactor > 1.0f)
            mFactor -= std::floor(mFactor);
    }
    else if (style == UITweenerStyle::PingPong)
    {
        if (mFactor > 1.0f)
        {
            // The overshoot is reflected: 1.25 becomes 0.75 and the step turns negative. Dropping
            // whole units keeps the factor in range after a very long frame, so 2.3 becomes 0.7.
            mFactor = 1.0f - (mFactor - std::floor(mFactor));
            mAmountPerDelta = -mAmountPerDelta;
        }
        else if (mFactor < 0.0f)
        {
            mFactor = -mFactor;
            mFactor -= std::floor(mFactor);
            mAmountPerDelta = -mAmountPerDelta;
        }
    }
    // The limits are strict, so a factor of exactly 1 ends only on the next step that carries it
    // past. A duration of 0 ends on the first Update after the delay.
    if (style == UITweenerStyle::Once && (duration == 0.0f || mFactor > 1.0f || mFactor < 0.0f))
    {
        Finish();
        return;
    }
    Sample(mFactor, false);
}

void UITweener::Finish()
{
    mFactor = std::isnan(mFactor) ? 0.0f : std::clamp(mFactor, 0.0f, 1.0f);
    Sample(mFactor, true);
    // Disabled before the handlers run, so a handler that calls Play leaves the tweener enabled.
    if (duration == 0.0f || (mFactor == 1.0f && mAmountPerDelta > 0.0f) || (mFactor == 0.0f && mAmountPerDelta < 0.0f))
        set_enabled(false);
    // A tweener that ends inside another's report has its end value applied but runs no handlers
    // and sends no message.
    if (current != nullptr)
        return;
    current = this;
    // A handler that throws must not leave the report marked as running (every later end would
    // then go unreported) nor lose the entries of the list it was taken from.
    struct Restore
    {
        UITweener* self;
        ~Restore()
        {
            if (EventDelegate::List* ran = self->mTemp)
            {
                self->mTemp = nullptr;
                if (self->onFinished == nullptr)
                    self->onFinished = EventDelegate::NewList();
                // Entries still in the list that ran go back behind those the handlers added
                // meanwhile.
                for (int32_t i = 0; i < ran->get_Count(); ++i)
                    if (EventDelegate* entry = ran->get_Item(i); entry != nullptr)
                        EventDelegate::Add(self->onFinished, entry, entry->oneShot);
            }
            UITweener::current = nullptr;
        }
    } restore{this};
    if (onFinished != nullptr)
    {
        // Handlers that add to onFinished change the fresh list, not the one being run, so a new
        // entry waits for the next end.
        mTemp = onFinished;
        onFinished = EventDelegate::NewList();
        EventDelegate::Execute(mTemp);
    }
    if (OrmelEngine::Object::op_Implicit(eventReceiver) && callWhenFinished != nullptr && callWhenFinished->length > 0)
        eventReceiver->SendMessage(callWhenFinished, this, OrmelEngine::SendMessageOptions::DontRequireReceiver);
}

void UITweener::CallOnUpdate(float factor, bool isFinished)
{
    // OnUpdate is not a C++ virtual, so a plain call would reach the empty base version; the
    // runtime looks up the tween class's override instead.
    brevix::CallOverride<void>(this, BREVIX_METHOD(UITweener, "OnUpdate", 2), factor, isFinished);
}

void UITweener::CallSetStartToCurrentValue()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UITweener, "SetStartToCurrentValue", 0));
}

void UITweener::CallSetEndToCurrentValue()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UITweener, "SetEndToCurrentValue", 0));
}

void UITweener::Restart(UITweener* tweener, float duration)
{
    tweener->mStarted = false;
    tweener->duration = duration;
    tweener->mFactor = 0.0f;
    // Must follow the duration assignment, so that the step is computed for the new duration.
    // Handlers in onFinished, the delay and the easing method survive a restart; only the legacy
    // receiver and message are cleared.
    tweener->mAmountPerDelta = std::fabs(tweener->get_amountPerDelta());
    tweener->style = UITweenerStyle::Once;
    tweener->animationCurve = StartCurve();
    tweener->eventReceiver = nullptr;
    tweener->callWhenFinished = nullptr;
    tweener->set_enabled(true);
    if (duration <= 0.0f)
    {
        // This bypasses Finish, so no handler is told of the end.
        tweener->Sample(1.0f, true);
        tweener->set_enabled(false);
    }
}

BREVIX_DEFINE_CLASS(UITweener, OrmelEngine::BrevixBehaviour, kGameImage, "", "UITweener",
                    brevix::kTypePublic | brevix::kTypeAbstract)
{
    using namespace brevix;
    d.AddField("method", &UITweener::method);
    d.AddField("style", &UITweener::style);
    d.AddField("animationCurve", &UITweener::animationCurve);
    d.AddField("ignoreTimeScale", &UITweener::ignoreTimeScale);
    d.AddField("delay", &UITweener::delay);
    d.AddField("duration", &UITweener::duration);
    d.AddField("steeperCurves", &UITweener::steeperCurves);
    d.AddField("tweenGroup", &UITweener::tweenGroup);
    d.AddField("onFinished", &UITweener::onFinished);
    d.AddField("eventReceiver", &UITweener::eventReceiver);
    d.AddField("callWhenFinished", &UITweener::callWhenFinished);
    d.AddField("mStarted", &UITweener::mStarted, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mStartTime", &UITweener::mStartTime, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mDuration", &UITweener::mDuration, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mAmountPerDelta", &UITweener::mAmountPerDelta, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mFactor", &UITweener::mFactor, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mTemp", &UITweener::mTemp, kFieldPrivate | kFieldNotSerialized);
    d.AddStaticField("current", &UITweener::current, kFieldPublic);
    d.AddCtor<&UITweener::ctor>();
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&UITweener::get_amountPerDelta>("get_amountPerDelta", kProperty);
    d.AddMethod<&UITweener::get_tweenFactor>("get_tweenFactor", kProperty);
    d.AddMethod<&UITweener::set_tweenFactor>("set_tweenFactor", kProperty, {"value"});
    d.AddMethod<&UITweener::get_direction>("get_direction", kProperty);
    d.AddMethod<static_cast<void (UITweener::*)(bool)>(&UITweener::Play)>("Play", kMethodPublic, {"forward"});
    d.AddMethod<static_cast<void (UITweener::*)()>(&UITweener::Play)>("Play", kMethodPublic);
    d.AddMethod<&UITweener::PlayForward>("PlayForward", kMethodPublic);
    d.AddMethod<&UITweener::PlayReverse>("PlayReverse", kMethodPublic);
    d.AddMethod<&UITweener::Toggle>("Toggle", kMethodPublic);
    d.AddMethod<&UITweener::ResetToBeginning>("ResetToBeginning", kMethodPublic);
    d.AddMethod<&UITweener::Sample>("Sample", kMethodPublic, {"factor", "isFinished"});
    d.AddMethod<&UITweener::BounceLogic>("BounceLogic", kMethodFamily | kMethodStatic, {"val"});
    using SetCallback = void (UITweener::*)(EventDelegate::Callback*);
    using SetDelegate = void (UITweener::*)(EventDelegate*);
    d.AddMethod<static_cast<SetCallback>(&UITweener::SetOnFinished)>("SetOnFinished", kMethodPublic, {"del"});
    d.AddMethod<static_cast<SetDelegate>(&UITweener::SetOnFinished)>("SetOnFinished", kMethodPublic, {"del"});
    d.AddMethod<static_cast<SetCallback>(&UITweener::AddOnFinished)>("AddOnFinished", kMethodPublic, {"del"});
    d.AddMethod<static_cast<SetDelegate>(&UITweener::AddOnFinished)>("AddOnFinished", kMethodPublic, {"del"});
    d.AddMethod<&UITweener::RemoveOnFinished>("RemoveOnFinished", kMethodPublic, {"del"});
    d.AddMethod<&UITweener::Start>("Start", kMethodFamily | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&UITweener::Update>("Update", kMethodPrivate);
    d.AddMethod<&UITweener::OnDisable>("OnDisable", kMethodPrivate);
    d.AddMethod<&UITweener::Reset>("Reset", kMethodPrivate);
    // The names and parameter counts of these three overridable methods must match the lookups in
    // the Call... helpers above.
    d.AddMethod<&UITweener::OnUpdate>("OnUpdate", kMethodFamily | kMethodVirtual | kMethodNewSlot, {"factor", "isFinished"});
    d.AddMethod<&UITweener::SetStartToCurrentValue>("SetStartToCurrentValue", kMethodPublic | kMethodVirtual | kMethodNewSlot);
    d.AddMethod<&UITweener::SetEndToCurrentValue>("SetEndToCurrentValue", kMethodPublic | kMethodVirtual | kMethodNewSlot);
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::UITweenerMethod, Game::kGameImage, "", "UITweener+Method")
{
    BREVIX_ENUM_VALUE(Game::UITweenerMethod, Linear);
    BREVIX_ENUM_VALUE(Game::UITweenerMethod, EaseIn);
    BREVIX_ENUM_VALUE(Game::UITweenerMethod, EaseOut);
    BREVIX_ENUM_VALUE(Game::UITweenerMethod, EaseInOut);
    BREVIX_ENUM_VALUE(Game::UITweenerMethod, BounceIn);
    BREVIX_ENUM_VALUE(Game::UITweenerMethod, BounceOut);
}

BREVIX_DEFINE_ENUM(Game::UITweenerStyle, Game::kGameImage, "", "UITweener+Style")
{
    BREVIX_ENUM_VALUE(Game::UITweenerStyle, Once);
    BREVIX_ENUM_VALUE(Game::UITweenerStyle, Loop);
    BREVIX_ENUM_VALUE(Game::UITweenerStyle, PingPong);
}
