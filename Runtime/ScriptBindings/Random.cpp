#include "Runtime/ScriptBindings/Random.h"

#include <ctime>

Rand& GetScriptingRand()
{
    // Made on first use, which the process's start-up reaches before any script runs.
    static Rand rand(static_cast<uint32_t>(time(nullptr)));
    return rand;
}

namespace
{
// The engine's seeding happens when the process starts, not at the first draw.
struct SeedAtStartUp
{
    SeedAtStartUp() { GetScriptingRand(); }
} s_SeedAtStartUp;
}

int32_t RandomRangeInt(Rand& rand, int32_t min, int32_t max)
{
    uint32_t low = static_cast<uint32_t>(min);
    uint32_t high = static_cast<uint32_t>(max);
    if (min < max)
        return static_cast<int32_t>(low + rand.Get() % (high - low));
    if (min > max)
        return static_cast<int32_t>(low - rand.Get() % (low - high));
    return min;
}

float RandomRangeFloat(Rand& rand, float min, float max)
{
    float t = rand.GetFloat();
    return t * min + (1.0f - t) * max;
}
