/*
 * Fades a colour one step at a time and describes the tween types to the script runtime.
 * TweenRunner takes a record by value, checks ValidTarget, then calls TweenValue with a growing
 * fraction and finally with 1. Each call blends the two stored colours and raises the result on
 * the record's callback event. Copies of a record share that event through the m_Target pointer,
 * so the first listener must be added before the record is handed to StartTween.
 */
#include "scriptapi/ui/ColorTween.h"

#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine::UI::CoroutineTween
{
// The event is made on the first call, so ValidTarget stays false, and the runner's coroutine ends
// at once, until a listener has been added. Later calls add to the same event.
void ColorTween::AddOnChangedCallback(Events::OrmelActionOf<Color>* callback)
{
    if (m_Target == nullptr)
    {
        m_Target = brevix::New<ColorTweenCallback>();
        m_Target->ctor();
    }
    m_Target->AddListener(callback);
}

void ColorTween::TweenValue(float floatPercentage)
{
    // StartTween calls this without asking ValidTarget when its host is inactive, so a record with
    // no listener must be harmless here.
    if (m_Target == nullptr)
        return;
    // The runner clamps its fraction already; this covers direct callers. A fraction of 1.5 gives
    // exactly the end value.
    const float t = floatPercentage < 0.0f ? 0.0f : (floatPercentage > 1.0f ? 1.0f : floatPercentage);
    Color colour{m_StartColor.r + (m_TargetColor.r - m_StartColor.r) * t,
                 m_StartColor.g + (m_TargetColor.g - m_StartColor.g) * t,
                 m_StartColor.b + (m_TargetColor.b - m_StartColor.b) * t,
                 m_StartColor.a + (m_TargetColor.a - m_StartColor.a) * t};
    // Every channel is blended first, then the mode puts back those that must not move. With alpha
    // going from 1 to 0 and t at 0.5, All and Alpha raise 0.5 while RGB raises 1.
    if (m_TweenMode == ColorTweenMode::Alpha)
    {
        colour.r = m_StartColor.r;
        colour.g = m_StartColor.g;
        colour.b = m_StartColor.b;
    }
    else if (m_TweenMode == ColorTweenMode::RGB)
        colour.a = m_StartColor.a;
    m_Target->Invoke(colour);
}

BREVIX_DEFINE_INTERFACE(ITweenValue, kEngineImage, kUITweenNamespace, "ITweenValue")
{
    using namespace brevix;
    d.AddAbstractMethod<void(float)>("TweenValue", {"floatPercentage"});
    d.AddAbstractMethod<bool()>("get_ignoreTimeScale", {}, kMethodPublic | kMethodSpecialName);
    d.AddAbstractMethod<float()>("get_duration", {}, kMethodPublic | kMethodSpecialName);
    d.AddAbstractMethod<bool()>("ValidTarget");
}

BREVIX_DEFINE_CLASS(ColorTweenCallback, Events::OrmelEventOf<Color>, kEngineImage, kUITweenNamespace,
                    "ColorTween+ColorTweenCallback", brevix::kTypePublic | brevix::kTypeSerializable)
{
    d.AddCtor<&ColorTweenCallback::ctor>();
}

BREVIX_DEFINE_VALUETYPE(ColorTween, kEngineImage, kUITweenNamespace, "ColorTween", kValueTypeFlags)
{
    using namespace brevix;
    using Self = ColorTween;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // Marks the four methods that ITweenValue declares; names and signatures must match the
    // interface's description. The setters are outside the interface and use kProperty.
    constexpr uint32_t kImplementation = kMethodPublic | kMethodVirtual | kMethodFinal | kMethodNewSlot;
    d.AddInterface(ITweenValue::StaticClass());
    d.AddField("m_Target", &Self::m_Target, kFieldPrivate);
    d.AddField("m_StartColor", &Self::m_StartColor, kFieldPrivate);
    d.AddField("m_TargetColor", &Self::m_TargetColor, kFieldPrivate);
    d.AddField("m_TweenMode", &Self::m_TweenMode, kFieldPrivate);
    d.AddField("m_Duration", &Self::m_Duration, kFieldPrivate);
    d.AddField("m_IgnoreTimeScale", &Self::m_IgnoreTimeScale, kFieldPrivate);
    d.AddMethod<&Self::get_startColor>("get_startColor", kProperty);
    d.AddMethod<&Self::set_startColor>("set_startColor", kProperty, {"value"});
    d.AddMethod<&Self::get_targetColor>("get_targetColor", kProperty);
    d.AddMethod<&Self::set_targetColor>("set_targetColor", kProperty, {"value"});
    d.AddMethod<&Self::get_tweenMode>("get_tweenMode", kProperty);
    d.AddMethod<&Self::set_tweenMode>("set_tweenMode", kProperty, {"value"});
    d.AddMethod<&Self::get_duration>("get_duration", kImplementation | kMethodSpecialName);
    d.AddMethod<&Self::set_duration>("set_duration", kProperty, {"value"});
    d.AddMethod<&Self::get_ignoreTimeScale>("get_ignoreTimeScale", kImplementation | kMethodSpecialName);
    d.AddMethod<&Self::set_ignoreTimeScale>("set_ignoreTimeScale", kProperty, {"value"});
    d.AddMethod<&Self::GetDuration>("GetDuration", kMethodPublic);
    d.AddMethod<&Self::GetIgnoreTimescale>("GetIgnoreTimescale", kMethodPublic);
    d.AddMethod<&Self::AddOnChangedCallback>("AddOnChangedCallback", kMethodPublic, {"callback"});
    d.AddMethod<&Self::ValidTarget>("ValidTarget", kImplementation);
    d.AddMethod<&Self::TweenValue>("TweenValue", kImplementation, {"floatPercentage"});
}
} // namespace OrmelEngine::UI::CoroutineTween

BREVIX_DEFINE_ENUM(OrmelEngine::UI::CoroutineTween::ColorTweenMode, OrmelEngine::kEngineImage,
                   OrmelEngine::UI::kUITweenNamespace, "ColorTween+ColorTweenMode")
{
    BREVIX_ENUM_VALUE(OrmelEngine::UI::CoroutineTween::ColorTweenMode, All);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::CoroutineTween::ColorTweenMode, RGB);
    BREVIX_ENUM_VALUE(OrmelEngine::UI::CoroutineTween::ColorTweenMode, Alpha);
}

BREVIX_GENERIC_INSTANCE(OrmelEngine::UI::CoroutineTween::TweenRunner<OrmelEngine::UI::CoroutineTween::ColorTween>)
