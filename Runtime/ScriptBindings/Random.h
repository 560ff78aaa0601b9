#pragma once
// The engine's one random number generator behind OrmelEngine.Random: xorshift-128 over
// four 32-bit words, seeded once at start-up from the calendar time in seconds, so that
// two processes started in the same second draw the same numbers. Main thread only.

#include <cstdint>

#include "Runtime/Math/Rand.h"

Rand& GetScriptingRand();

// The integer range of the script API: max excluded when min < max; (max, min] when
// min > max; min without a draw when they are equal. Differences and the modulo are taken
// in 32-bit unsigned arithmetic, so the widest ranges do not overflow.
int32_t RandomRangeInt(Rand& rand, int32_t min, int32_t max);
// u * min + (1 - u) * max for one draw u.
float RandomRangeFloat(Rand& rand, float min, float max);
