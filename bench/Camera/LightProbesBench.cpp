// Light-probe lookups: LightProbes::GetInterpolatedProbe for 10,000 objects, each starting from
// the cell its previous lookup ended in, as the forward loop does frame after frame; against a
// bare loop blending 4 × 27 floats per object with the same weights (goal: at most 2 times its
// time). Nine objects in ten lie inside the probes' hull, one in ten beyond it, where the
// outer cells solve their cubic. Ratios are printed last.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"
#include "support/LightProbeFixtures.h"

namespace
{
const int kObjectCount = 10000;
const int kSH = LightProbeCoefficients::kCount;

struct Fixture
{
    LightProbes* probes = nullptr;
    std::vector<Vector3f> positions;
    std::vector<int> cells;
    std::vector<float> weights;
    std::vector<int> corners;
    std::vector<float> output;

    Fixture()
    {
        ormel::bench::StartEngineWithClasses();
        const LightProbeFixture baked = MakeTetrahedronProbes();
        probes = static_cast<LightProbes*>(
            CreateObjectOfClass(kClassLightProbes, 0, kMemBaseObject, kCreateObjectDefault));
        probes->SetBakedData(baked.positions, baked.coefficients, baked.tetrahedra, baked.hullRays);
        std::mt19937 random(11);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int i = 0; i < kObjectCount; ++i)
        {
            // Barycentric weights inside the tetrahedron; every tenth object pushed out of it.
            float b[4], sum = 0.0f;
            for (float& value : b)
                sum += value = unit(random) + 0.05f;
            Vector3f p(0, 0, 0);
            for (int k = 0; k < 4; ++k)
                p += baked.positions[(size_t)k] * (b[k] / sum);
            if (i % 10 == 0)
                p *= 3.0f;
            positions.push_back(p);
        }
        cells.assign(kObjectCount, -1);
        weights.resize((size_t)kObjectCount * 4);
        output.resize((size_t)kObjectCount * kSH);
        // Every object's cell cached, and its weights and probes for the baseline.
        for (int i = 0; i < kObjectCount; ++i)
        {
            probes->GetInterpolatedProbe(positions[(size_t)i], nullptr, &output[(size_t)i * kSH], cells[(size_t)i],
                                         &weights[(size_t)i * 4]);
            const Tetrahedron& cell = probes->GetTetrahedra()[(size_t)cells[(size_t)i]];
            for (int k = 0; k < 4; ++k)
                corners.push_back(cell.indices[k] >= 0 ? cell.indices[k] : 0);
        }
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void GetInterpolatedProbe(benchmark::State& state)
{
    Fixture& f = GetFixture();
    float w[4];
    for (auto _ : state)
    {
        for (int i = 0; i < kObjectCount; ++i)
            f.probes->GetInterpolatedProbe(f.positions[(size_t)i], nullptr, &f.output[(size_t)i * kSH],
                                           f.cells[(size_t)i], w);
        benchmark::DoNotOptimize(f.output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

void BlendFourProbes(benchmark::State& state)
{
    Fixture& f = GetFixture();
    const LightProbeCoefficients* probes = f.probes->GetCoefficients().data();
    for (auto _ : state)
    {
        for (int i = 0; i < kObjectCount; ++i)
        {
            float* out = &f.output[(size_t)i * kSH];
            for (int j = 0; j < kSH; ++j)
                out[j] = 0.0f;
            for (int k = 0; k < 4; ++k)
            {
                const float* probe = probes[f.corners[(size_t)i * 4 + k]].sh;
                const float w = f.weights[(size_t)i * 4 + k];
                for (int j = 0; j < kSH; ++j)
                    out[j] += w * probe[j];
            }
        }
        benchmark::DoNotOptimize(f.output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

BENCHMARK(GetInterpolatedProbe);
BENCHMARK(BlendFourProbes);
} // namespace

int main(int argc, char** argv)
{
    return ormel::bench::RunWithRatios(argc, argv, {{"GetInterpolatedProbe", "BlendFourProbes", 2.0}});
}
