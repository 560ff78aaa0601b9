// Packing and unpacking the 65,535 positions of a mesh at 16 bits, as a compressed mesh stores
// them at level 2, against plain scalar loops over 16-bit values: one that scales them back to
// floats, one that finds the range and quantises into them. Ratios are printed last.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/PackedBitVector.h"
#include "bench/common/RatioMain.h"

namespace
{
// Three floats to a position make 196,605 values. The rates count positions, not floats, in all
// four benchmarks.
const uint32_t kVertexCount = 65535;
const uint32_t kValueCount = kVertexCount * 3;
const int kBits = 16;

struct Fixture
{
    std::vector<float> positions;
    std::vector<float> decoded;
    std::vector<uint16_t> quantised;
    PackedFloatVector packed;

    Fixture() : positions(kValueCount), decoded(kValueCount), quantised(kValueCount)
    {
        // The fixed seed gives every run the same positions, so that timings from separate runs
        // compare.
        std::mt19937 random(53);
        std::uniform_real_distribution<float> value(-20.0f, 35.0f);
        for (float& element : positions)
            element = value(random);
        PackFloats(packed, positions.data(), 3, 3 * sizeof(float), kVertexCount, kBits, false);
        // Uses the range PackFloats found, so it must follow the packing. With a start of -20 and
        // a range of 55, 7.5 becomes 0.5 * 65535 = 32767.5, which the cast cuts to 32767.
        for (uint32_t i = 0; i < kValueCount; ++i)
            quantised[i] = (uint16_t)((positions[i] - packed.m_Start) / packed.m_Range * 65535.0f);
    }
};

// Built on the first call, which each benchmark makes before its timed loop, and then shared: both
// unpacking loops overwrite decoded.
Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void UnpackPositions(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
    {
        UnpackFloats(f.packed, f.decoded.data(), 3, 3 * sizeof(float), 0);
        // Makes the compiler treat the output as read, so it cannot drop the writes as unused.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}

void ScaleSixteenBitValues(benchmark::State& state)
{
    Fixture& f = GetFixture();
    // Undoes the fixture's quantising, with the division done once outside the loop. For a start
    // of -20 and a range of 55, 32767 comes back as about 7.4996.
    const float scale = f.packed.m_Range / 65535.0f;
    const float start = f.packed.m_Start;
    for (auto _ : state)
    {
        const uint16_t* in = f.quantised.data();
        float* out = f.decoded.data();
        for (uint32_t i = 0; i < kValueCount; ++i)
            out[i] = (float)in[i] * scale + start;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}

void PackPositions(benchmark::State& state)
{
    Fixture& f = GetFixture();
    // Lives outside the loop, so every iteration packs into the same vector.
    PackedFloatVector vector;
    for (auto _ : state)
    {
        PackFloats(vector, f.positions.data(), 3, 3 * sizeof(float), kVertexCount, kBits, false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}

void QuantiseToSixteenBits(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
    {
        const float* in = f.positions.data();
        // Starting from opposite infinities lets the first value replace both bounds.
        float smallest = std::numeric_limits<float>::infinity();
        float largest = -std::numeric_limits<float>::infinity();
        for (uint32_t i = 0; i < kValueCount; ++i)
        {
            smallest = std::min(smallest, in[i]);
            largest = std::max(largest, in[i]);
        }
        // Equal values would divide by zero; a scale of 0 turns them all into 0 instead.
        const float scale = largest > smallest ? 65535.0f / (largest - smallest) : 0.0f;
        // Overwrites the values ScaleSixteenBitValues reads, with the same formula up to float
        // rounding.
        uint16_t* out = f.quantised.data();
        for (uint32_t i = 0; i < kValueCount; ++i)
            out[i] = (uint16_t)((in[i] - smallest) * scale);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}

BENCHMARK(UnpackPositions);
BENCHMARK(ScaleSixteenBitValues);
BENCHMARK(PackPositions);
BENCHMARK(QuantiseToSixteenBits);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    // The strings must match the names registered with BENCHMARK: the measured function first,
    // then its baseline.
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"UnpackPositions", "ScaleSixteenBitValues", 2.0},
                                        {"PackPositions", "QuantiseToSixteenBits", 2.0}});
}
