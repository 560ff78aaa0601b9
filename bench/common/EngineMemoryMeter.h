#pragma once
// The bytes a benchmark holds through the engine's allocation entry points: live now, and
// at their peak since the last reset, from every thread. A program gets the meter by
// linking bench/common/EngineMemoryMeter.cpp with the link options that route the entry
// points through it (ormel_bench_meter_engine_memory in bench/CMakeLists.txt).
// A block is counted at the size it was asked for, from its allocation to its release.
#include <cstdint>

namespace ormel::bench
{
int64_t EngineMemoryLive();
int64_t EngineMemoryPeak();
// The peak starts again from the bytes live now.
void ResetEngineMemoryPeak();
} // namespace ormel::bench
