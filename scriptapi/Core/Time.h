#pragma once
// OrmelEngine.Time: the game's clocks as scripts read them, and the two settings scripts
// may change (the time scale and the fixed timestep). Every member is its internal call.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace OrmelEngine
{
struct Time : brevix::Object
{
    static float get_time();
    static float get_deltaTime();
    static float get_unscaledTime();
    static float get_unscaledDeltaTime();
    static float get_fixedDeltaTime();
    // Clamped to 0.0001 ... 10 seconds.
    static void set_fixedDeltaTime(float value);
    static float get_timeScale();
    // 0 ... 100; any other value is refused with a logged error and the scale stays.
    static void set_timeScale(float value);
    static int32_t get_frameCount();
    static float get_realtimeSinceStartup();
    BREVIX_CLASS(Time)
};
} // namespace OrmelEngine
