#pragma once
// RealTime: the kit's unscaled clock, for animations and springs that must run while the game's
// time scale is 0: the engine's unscaled time and frame duration, passed on unchanged.
#include "platform/script_runtime/Describe.h"

namespace Game
{
struct RealTime : brevix::Object
{
    // Seconds since start, unaffected by the time scale.
    static float get_time();
    // Seconds since the previous frame, unaffected by the time scale.
    static float get_deltaTime();
    BREVIX_CLASS(RealTime)
};
} // namespace Game
