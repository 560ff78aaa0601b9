/*
 * Forwards two static getters to the engine's unscaled clock and registers both with the script
 * runtime as static property accessors, so reading them needs no instance.
 */
#include "game/uikit/RealTime.h"

#include "game/GameScripts.h"
#include "scriptapi/Core/Time.h"

namespace Game
{
float RealTime::get_time()
{
    return OrmelEngine::Time::get_unscaledTime();
}

float RealTime::get_deltaTime()
{
    return OrmelEngine::Time::get_unscaledDeltaTime();
}

BREVIX_DEFINE_CLASS(RealTime, brevix::Object, kGameImage, "", "RealTime", brevix::kTypePublic)
{
    using namespace brevix;
    // The special-name flag marks property accessors, as opposed to plain methods.
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName | kMethodStatic;
    d.AddMethod<&RealTime::get_time>("get_time", kProperty);
    d.AddMethod<&RealTime::get_deltaTime>("get_deltaTime", kProperty);
}
} // namespace Game
