#pragma once
// UITweener: the base of the kit's tweens. It owns the timing (delay, duration, direction, scaled
// or unscaled time), the play style (once, loop, ping-pong), the easing (a fixed method, then an
// animation curve) and the end report (event delegates, then a legacy message by name). A tween
// class says only what a shaped factor means for its target, through OnUpdate.
#include <cmath>
#include <cstdint>

#include "game/uikit/AnimationOrTween.h"
#include "game/uikit/EventDelegate.h"
#include "scriptapi/Core/AnimationCurve.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
enum class UITweenerMethod : int32_t
{
    Linear = 0,
    EaseIn = 1,
    EaseOut = 2,
    EaseInOut = 3,
    BounceIn = 4,
    BounceOut = 5
};

enum class UITweenerStyle : int32_t
{
    Once = 0,
    Loop = 1,
    PingPong = 2
};

struct UITweener : OrmelEngine::BrevixBehaviour
{
    using Method = UITweenerMethod;
    using Style = UITweenerStyle;

    UITweenerMethod method;
    UITweenerStyle style;
    OrmelEngine::AnimationCurve* animationCurve;
    bool ignoreTimeScale;
    float delay;
    float duration;
    bool steeperCurves;
    int32_t tweenGroup;
    EventDelegate::List* onFinished;
    OrmelEngine::GameObject* eventReceiver;
    brevix::String* callWhenFinished;
    bool mStarted;
    float mStartTime;
    // The duration the step was last computed for.
    float mDuration;
    float mAmountPerDelta;
    float mFactor;
    // The list being run while an end is reported.
    EventDelegate::List* mTemp;

    // The tweener whose end is being reported, null otherwise.
    static UITweener* current;

    void ctor();
    // 1 / duration (1000 for a duration of 0 or less) with the sign of the previous step, recomputed
    // when the duration changed since the last call.
    float get_amountPerDelta();
    float get_tweenFactor() { return mFactor; }
    void set_tweenFactor(float value);
    AnimationOrTween::Direction get_direction()
    {
        return get_amountPerDelta() < 0.0f ? AnimationOrTween::Direction::Reverse : AnimationOrTween::Direction::Forward;
    }

    void Play(bool forward);
    void Play() { Play(true); }
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Toggle();
    void ResetToBeginning();
    // The factor clamped to 0 ... 1, shaped by the easing and the curve, applied through OnUpdate.
    void Sample(float factor, bool isFinished);
    static float BounceLogic(float val);

    void SetOnFinished(EventDelegate::Callback* del) { EventDelegate::Set(onFinished, del); }
    void SetOnFinished(EventDelegate* del) { EventDelegate::Set(onFinished, del); }
    void AddOnFinished(EventDelegate::Callback* del) { EventDelegate::Add(onFinished, del); }
    void AddOnFinished(EventDelegate* del) { EventDelegate::Add(onFinished, del); }
    // Drops the entry from the stored list and from a report in progress, so that an entry not
    // yet reached is neither called nor carried over.
    void RemoveOnFinished(EventDelegate* del);

    void Start() { Update(); }
    void Update();
    void OnDisable() { mStarted = false; }
    void Reset();

    // What a tweener class changes at the shaped factor; the base changes nothing.
    void OnUpdate(float, bool) {}
    void SetStartToCurrentValue() {}
    void SetEndToCurrentValue() {}
    void CallOnUpdate(float factor, bool isFinished);
    void CallSetStartToCurrentValue();
    void CallSetEndToCurrentValue();

    // The first T on the object whose group is 0 (the first T when that one is in group 0), else
    // a new T, restarted over the duration; a duration of 0 or less samples the end at once and
    // leaves the tweener disabled.
    template <class T>
    static T* Begin(OrmelEngine::GameObject* go, float duration)
    {
        T* comp = brevix::NotNull(go)->GetComponent<T>();
        if (comp != nullptr && comp->tweenGroup != 0)
        {
            comp = nullptr;
            for (T* candidate : *go->GetComponents<T>())
                if (OrmelEngine::Object::op_Implicit(candidate) && candidate->tweenGroup == 0)
                {
                    comp = candidate;
                    break;
                }
        }
        if (comp == nullptr)
            comp = go->AddComponent<T>();
        Restart(comp, duration);
        return comp;
    }

    BREVIX_CLASS(UITweener)

private:
    static void Restart(UITweener* tweener, float duration);
    void Finish();
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UITweenerMethod)
BREVIX_ENUM_DECL(Game::UITweenerStyle)
