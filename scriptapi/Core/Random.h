#pragma once
// OrmelEngine.Random: draws from the engine's one generator (Runtime/ScriptBindings/Random.h).
// Float draws lie in [0, 1] with both ends reachable; Range(int, int) excludes max.
#include <cstdint>

#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct Random : brevix::Object
{
    // t * min + (1 - t) * max for one draw t; min > max is allowed.
    static float Range(float min, float max);
    static int32_t Range(int32_t min, int32_t max);
    static int32_t RandomRangeInt(int32_t min, int32_t max);
    static float get_value();
    static Vector2 get_insideUnitCircle();
    static void GetRandomUnitCircle(Vector2& output);
    static Vector3 get_onUnitSphere();
    static Quaternion get_rotation();
    BREVIX_CLASS(Random)
};
} // namespace OrmelEngine
