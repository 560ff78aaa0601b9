#include "game/uikit/UITweener.h"

#include <algorithm>
#include <cmath>

#include "game/GameScripts.h"
#include "platform/script_runtime/Call.h"

namespace Game
{
namespace
{
// The curve every start gives a tweener: from (0, 0) to (1, 1), leaving and arriving with slope 1.
OrmelEngine::AnimationCurve* StartCurve()
{
    auto* keys = brevix::NewArray<OrmelEngine::Keyframe>(2);
    (*keys)[0].ctor_tangents(0.0f, 0.0f, 0.0f, 1.0f);
    (*keys)[1].ctor_tangents(1.0f, 1.0f, 1.0f, 0.0f);
    auto* curve = brevix::New<OrmelEngine::AnimationCurve>();
    curve->ctor_keys(keys);
    return curve;
}
} // namespace

void UITweener::ctor()
{
    BrevixBehaviour::ctor();
    method = UITweenerMethod::Linear;
    style = UITweenerStyle::Once;
    animationCurve = StartCurve();
    ignoreTimeScale = true;
    duration = 1.0f;
    mDuration = 0.0f;
    mAmountPerDelta = 1000.0f;
}

float UITweener::get_amountPerDelta()
{
    if (mDuration != duration)
    {
        mDuration = duration;
        const float step = duration > 0.0f ? 1.0f / duration : 1000.0f;
        mAmountPerDelta = std::fabs(step) * (mAmountPerDelta < 0.0f ? -1.0f : 1.0f);
    }
    return mAmountPerDelta;
}

void UITweener::Sample(float factor, bool isFinished)
{
    // Not a number counts as the start, as the engine's clamp gives it.
    float val = std::isnan(factor) ? 0.0f : std::clamp(factor, 0.0f, 1.0f);
    // Only linear easing is here; the other easings come with the kit's tweens and shape the
    // factor before the curve does.
    if (animationCurve != nullptr)
        val = animationCurve->Evaluate(val);
    CallOnUpdate(val, isFinished);
}

void UITweener::CallOnUpdate(float factor, bool isFinished)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UITweener, "OnUpdate", 2), factor, isFinished);
}

void UITweener::Restart(UITweener* tweener, float duration)
{
    tweener->mStarted = false;
    tweener->duration = duration;
    tweener->mFactor = 0.0f;
    tweener->mAmountPerDelta = std::fabs(tweener->get_amountPerDelta());
    tweener->style = UITweenerStyle::Once;
    tweener->animationCurve = StartCurve();
    tweener->eventReceiver = nullptr;
    tweener->callWhenFinished = nullptr;
    tweener->set_enabled(true);
    if (duration <= 0.0f)
    {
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
    d.AddField("eventReceiver", &UITweener::eventReceiver);
    d.AddField("callWhenFinished", &UITweener::callWhenFinished);
    d.AddField("mStarted", &UITweener::mStarted, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mStartTime", &UITweener::mStartTime, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mDuration", &UITweener::mDuration, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mAmountPerDelta", &UITweener::mAmountPerDelta, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mFactor", &UITweener::mFactor, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&UITweener::ctor>();
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&UITweener::get_amountPerDelta>("get_amountPerDelta", kProperty);
    d.AddMethod<&UITweener::get_tweenFactor>("get_tweenFactor", kProperty);
    d.AddMethod<&UITweener::Sample>("Sample", kMethodPublic, {"factor", "isFinished"});
    d.AddMethod<&UITweener::OnUpdate>("OnUpdate", kMethodFamily | kMethodVirtual | kMethodNewSlot, {"factor", "isFinished"});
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
