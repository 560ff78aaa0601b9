#pragma once
// OrmelEngine.UI.CoroutineTween: colour fades without an animator. A ColorTween record describes
// one fade (start and target colour, the channels that move, duration, time base, and the
// callback that receives each colour); a TweenRunner plays at most one record at a time as a
// coroutine on its host component. A new tween stops the running one where it is; on a host
// whose game object is inactive the end value is applied at once.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Core/OrmelAction.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Events/OrmelEvent.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/ui/UICommon.h"

namespace OrmelEngine::UI::CoroutineTween
{
inline constexpr const char* kNoContainer = "Coroutine container not configured... did you forget to call Init?";

// The operations a tween record offers its runner: TweenValue(fraction), ignoreTimeScale,
// duration, ValidTarget().
struct ITweenValue : brevix::Object
{
    BREVIX_CLASS(ITweenValue)
};

enum class ColorTweenMode : int32_t
{
    All = 0,
    RGB = 1,
    Alpha = 2
};

struct ColorTweenCallback : Events::OrmelEventOf<Color>
{
    void ctor() { OrmelEventOf<Color>::ctor(); }
    BREVIX_CLASS(ColorTweenCallback)
};

struct ColorTween
{
    ColorTweenCallback* m_Target;
    Color m_StartColor;
    Color m_TargetColor;
    ColorTweenMode m_TweenMode;
    float m_Duration;
    bool m_IgnoreTimeScale;

    Color get_startColor() { return m_StartColor; }
    void set_startColor(Color value) { m_StartColor = value; }
    Color get_targetColor() { return m_TargetColor; }
    void set_targetColor(Color value) { m_TargetColor = value; }
    ColorTweenMode get_tweenMode() { return m_TweenMode; }
    void set_tweenMode(ColorTweenMode value) { m_TweenMode = value; }
    float get_duration() { return m_Duration; }
    void set_duration(float value) { m_Duration = value; }
    bool get_ignoreTimeScale() { return m_IgnoreTimeScale; }
    void set_ignoreTimeScale(bool value) { m_IgnoreTimeScale = value; }
    float GetDuration() { return m_Duration; }
    bool GetIgnoreTimescale() { return m_IgnoreTimeScale; }

    // The callback made on the first listener.
    void AddOnChangedCallback(Events::OrmelActionOf<Color>* callback);
    bool ValidTarget() { return m_Target != nullptr; }
    // The colour at the fraction (clamped to 0 to 1) of the channels the mode moves, the others
    // the start colour's, raised on the callback.
    void TweenValue(float floatPercentage);
    BREVIX_VALUETYPE(ColorTween)
};

template <class T>
struct TweenRunner : brevix::Object
{
    BrevixBehaviour* m_CoroutineContainer;
    brevix::IEnumerator* m_Tween;

    static TweenRunner* Create()
    {
        auto* runner = brevix::New<TweenRunner>();
        return runner;
    }
    void ctor() {}
    void Init(BrevixBehaviour* coroutineContainer) { m_CoroutineContainer = coroutineContainer; }

    // One step a frame: the elapsed time (unscaled when the record ignores the time scale) over
    // the duration, then the end value.
    static brevix::Enumerator Start(T tweenInfo)
    {
        if (!tweenInfo.ValidTarget())
            co_return;
        float elapsed = 0.0f;
        while (elapsed < tweenInfo.get_duration())
        {
            elapsed += tweenInfo.get_ignoreTimeScale() ? Time::get_unscaledDeltaTime() : Time::get_deltaTime();
            float fraction = elapsed / tweenInfo.get_duration();
            fraction = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
            tweenInfo.TweenValue(fraction);
            co_yield nullptr;
        }
        tweenInfo.TweenValue(1.0f);
    }

    void StartTween(T info)
    {
        if (!OrmelEngine::Object::op_Implicit(m_CoroutineContainer))
        {
            Debug::LogWarning(brevix::NewStringUtf8(kNoContainer));
            return;
        }
        if (m_Tween != nullptr)
        {
            m_CoroutineContainer->StopCoroutine(m_Tween);
            m_Tween = nullptr;
        }
        if (!brevix::NotNull(m_CoroutineContainer->get_gameObject())->get_activeInHierarchy())
        {
            info.TweenValue(1.0f);
            return;
        }
        m_Tween = Start(info).AsEnumerator();
        m_CoroutineContainer->StartCoroutine(m_Tween);
    }

    static brevix::Class* StaticClass()
    {
        static brevix::Class* const k = brevix::GenericInstance<TweenRunner, brevix::Object>(
            kEngineImage, kUITweenNamespace, "TweenRunner`1", brevix::kTypePublic, {brevix::ClassOf<T>()});
        return k;
    }
    static void BrevixDescribe(brevix::ClassBuilder<TweenRunner>& d)
    {
        using namespace brevix;
        d.AddField("m_CoroutineContainer", &TweenRunner::m_CoroutineContainer, kFieldFamily);
        d.AddField("m_Tween", &TweenRunner::m_Tween, kFieldFamily);
        d.template AddCtor<&TweenRunner::ctor>();
        d.template AddMethod<&TweenRunner::Init>("Init", kMethodPublic, {"coroutineContainer"});
        d.template AddMethod<&TweenRunner::StartTween>("StartTween", kMethodPublic, {"info"});
    }
};
} // namespace OrmelEngine::UI::CoroutineTween

BREVIX_ENUM_DECL(OrmelEngine::UI::CoroutineTween::ColorTweenMode)
