#pragma once
// UITweener: the kit's tween base class, as far as the kit starts tweens: the fields a start
// resets, the step per second that follows the duration, sampling at a factor, and Begin, which
// finds or adds a tweener of a type on a game object and restarts it. Playing over time,
// easing curves other than linear, finish notifications and the tweener classes come with the
// kit's tweens.
#include <cmath>
#include <cstdint>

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
    OrmelEngine::GameObject* eventReceiver;
    brevix::String* callWhenFinished;
    bool mStarted;
    float mStartTime;
    // The duration the step was last computed for.
    float mDuration;
    float mAmountPerDelta;
    float mFactor;

    void ctor();
    // 1 / duration (1000 for a duration of 0 or less) with the sign of the previous step, recomputed
    // when the duration changed since the last call.
    float get_amountPerDelta();
    float get_tweenFactor() { return mFactor; }
    // The factor clamped to 0 ... 1, shaped by the easing and the curve, applied through OnUpdate.
    void Sample(float factor, bool isFinished);
    // What a tweener class changes at the shaped factor; the base changes nothing.
    void OnUpdate(float, bool) {}
    void CallOnUpdate(float factor, bool isFinished);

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
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UITweenerMethod)
BREVIX_ENUM_DECL(Game::UITweenerStyle)
