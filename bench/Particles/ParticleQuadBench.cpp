// 5333 billboards (a full chunk) generated into vertex memory, against a memcpy of the same
// 5333 x 4 x 52 bytes (goal: at most 4x). Ratios are printed last.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
const size_t kChunkParticles = 5333;

// Holds the input and the output of the quad generation, built before the timed loop. The output
// has four vertices a particle, 21,332 in all, and each pass overwrites them.
struct QuadScene
{
    QuadScene() : arrays(kChunkParticles), out(kChunkParticles * 4)
    {
        particles.Resize(kChunkParticles);
        for (size_t i = 0; i < kChunkParticles; ++i)
        {
            // The particles spread over x from 0 to 7.2, y from 0 to 3 and z from 10 to 16, so all
            // lie in front of the camera.
            particles.position[i] = Vector3f((float)(i % 73) * 0.1f, (float)(i % 31) * 0.1f, 10.0f + (float)(i % 7));
            particles.velocity[i] = Vector3f(0, 1, 0);
            particles.animatedVelocity[i] = Vector3f(0, 0, 0);
            particles.rotation[i] = (float)i * 0.01f;
            particles.size[i] = 0.5f;
            arrays.color[i] = ColorRGBA32(255, 200, 100, 255);
            arrays.size[i] = 0.5f;
        }
        // A camera at the origin looking along +z, its size limit not reached.
        Matrix4x4f view;
        Matrix4x4SetIdentity(view);
        // View space looks along -z, so a particle at z = 10 lands at -10. The check after the
        // loop in BillboardChunk relies on this sign.
        view.Get(2, 2) = -1.0f;
        settings.particleToView = view;
        settings.limitDepth = -0.77f;
        SetParticleQuadBasis(settings, view, 1.0f);
    }
    ParticleBuffer particles;
    ParticleDrawArrays arrays;
    ParticleQuadSettings settings;
    std::vector<ParticleQuadVertex> out;
};

void BillboardChunk(benchmark::State& state)
{
    QuadScene scene;
    for (auto _ : state)
    {
        GenerateParticleQuads(scene.settings, scene.particles, scene.arrays, 0, kChunkParticles, scene.out.data());
        benchmark::DoNotOptimize(scene.out.data());
        benchmark::ClobberMemory();
    }
    // Particle 0 lies at depth 10 with a size of 0.5, so its first corner must have a negative z.
    // The negated form also rejects a NaN.
    if (!(scene.out[0].position.z < 0.0f))
        state.SkipWithError("the quads are not in view space");
    state.SetItemsProcessed(state.iterations() * kChunkParticles);
}

void CopyChunk(benchmark::State& state)
{
    // The size is taken from the vertex type, so the copy keeps moving as many bytes as the quads
    // fill if the layout changes.
    const size_t bytes = kChunkParticles * 4 * sizeof(ParticleQuadVertex);
    // Both buffers are filled here, so their memory has been touched before timing starts.
    std::vector<uint8_t> source(bytes, 7), target(bytes);
    for (auto _ : state)
    {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kChunkParticles);
}

BENCHMARK(BillboardChunk)->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyChunk)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    return ormel::bench::RunWithRatios(argc, argv, {{"BillboardChunk", "CopyChunk", 4.0}});
}
