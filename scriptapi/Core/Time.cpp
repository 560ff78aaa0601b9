/*
 * Gives scripts the engine's clocks and the two settings that steer them. Each accessor takes the
 * callable from its slot and invokes it at once, so no value is cached on this side and two reads
 * in a row are two native calls. The class description then publishes the same accessors under
 * their property names.
 */
#include "scriptapi/Core/Time.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<float()> s_GetTime("OrmelEngine.Time::get_time()");
InternalCallSlot<float()> s_GetDeltaTime("OrmelEngine.Time::get_deltaTime()");
InternalCallSlot<float()> s_GetUnscaledTime("OrmelEngine.Time::get_unscaledTime()");
InternalCallSlot<float()> s_GetUnscaledDeltaTime("OrmelEngine.Time::get_unscaledDeltaTime()");
InternalCallSlot<float()> s_GetFixedDeltaTime("OrmelEngine.Time::get_fixedDeltaTime()");
// A setter's call name spells out its parameter type. The text has to agree with the slot's C++
// signature, because the compiler checks only the signature.
InternalCallSlot<void(float)> s_SetFixedDeltaTime("OrmelEngine.Time::set_fixedDeltaTime(System.Single)");
InternalCallSlot<float()> s_GetTimeScale("OrmelEngine.Time::get_timeScale()");
InternalCallSlot<void(float)> s_SetTimeScale("OrmelEngine.Time::set_timeScale(System.Single)");
InternalCallSlot<int32_t()> s_GetFrameCount("OrmelEngine.Time::get_frameCount()");
InternalCallSlot<float()> s_GetRealtimeSinceStartup("OrmelEngine.Time::get_realtimeSinceStartup()");
}

float Time::get_time() { return s_GetTime.Get()(); }
float Time::get_deltaTime() { return s_GetDeltaTime.Get()(); }
float Time::get_unscaledTime() { return s_GetUnscaledTime.Get()(); }
float Time::get_unscaledDeltaTime() { return s_GetUnscaledDeltaTime.Get()(); }
float Time::get_fixedDeltaTime() { return s_GetFixedDeltaTime.Get()(); }
// The value is passed on as given, with no clamping on this side. By the range stated in the
// header, setting 20 would read back as 10.
void Time::set_fixedDeltaTime(float value) { s_SetFixedDeltaTime.Get()(value); }
float Time::get_timeScale() { return s_GetTimeScale.Get()(); }
// A refused value is not reported to the caller; reading the scale back is how a script finds out.
void Time::set_timeScale(float value) { s_SetTimeScale.Get()(value); }
int32_t Time::get_frameCount() { return s_GetFrameCount.Get()(); }
float Time::get_realtimeSinceStartup() { return s_GetRealtimeSinceStartup.Get()(); }

BREVIX_DEFINE_CLASS(Time, brevix::Object, kEngineImage, kEngineNamespace, "Time", kStaticClassFlags)
{
    using namespace brevix;
    AddBinding<&Time::get_time>(d, "get_time", kMethodPublic | kMethodSpecialName);
    AddBinding<&Time::get_deltaTime>(d, "get_deltaTime", kMethodPublic | kMethodSpecialName);
    AddBinding<&Time::get_unscaledTime>(d, "get_unscaledTime", kMethodPublic | kMethodSpecialName);
    AddBinding<&Time::get_unscaledDeltaTime>(d, "get_unscaledDeltaTime", kMethodPublic | kMethodSpecialName);
    AddBinding<&Time::get_fixedDeltaTime>(d, "get_fixedDeltaTime", kMethodPublic | kMethodSpecialName);
    // Setters also give their parameter a name, which getters have no use for.
    AddBinding<&Time::set_fixedDeltaTime>(d, "set_fixedDeltaTime", kMethodPublic | kMethodSpecialName, {"value"});
    AddBinding<&Time::get_timeScale>(d, "get_timeScale", kMethodPublic | kMethodSpecialName);
    AddBinding<&Time::set_timeScale>(d, "set_timeScale", kMethodPublic | kMethodSpecialName, {"value"});
    AddBinding<&Time::get_frameCount>(d, "get_frameCount", kMethodPublic | kMethodSpecialName);
    AddBinding<&Time::get_realtimeSinceStartup>(d, "get_realtimeSinceStartup", kMethodPublic | kMethodSpecialName);
}
} // namespace OrmelEngine
