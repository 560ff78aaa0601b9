// A dynamic batch of 200 meshes of 24 vertices (cubes of positions, normals and texture
// coordinates), each placed by its own matrix, written by the device's batching into the
// dynamic buffer's chunk, against a plain loop transforming the same vertices in the same
// run (goal: within 1.5x). The recording device keeps no calls. Ratios are printed last.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "bench/common/RatioMain.h"

namespace
{
const int kMeshCount = 200;
const int kVertexCount = 24;
const int kIndexCount = 36;
// Position, normal, texture coordinates.
const int kStride = 32;
const uint32_t kChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord0);

// The descriptors hold raw pointers into this object's own vectors, so the vectors must not be
// resized after construction, and a copied Cubes would still point at the original's memory.
struct Cubes
{
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    std::vector<Matrix4x4f> placements;
    VertexBufferData data;
    IndexBufferData indexData;

    Cubes() : vertices((size_t)kVertexCount * kStride / 4), indices(kIndexCount), placements(kMeshCount)
    {
        // Deterministic filler from -0.5 to 0.5 rather than real corners: vertex 1, float 2 gives
        // 13 % 11 = 2, so -0.3. Both benchmarks therefore read identical input in every run.
        for (int v = 0; v < kVertexCount; ++v)
            for (int k = 0; k < kStride / 4; ++k)
                vertices[(size_t)v * (kStride / 4) + k] = (float)((v * 7 + k * 3) % 11) * 0.1f - 0.5f;
        // Each face owns four consecutive vertices, so face 2 yields 8, 9, 10, 8, 10, 11; six
        // faces use exactly the 24 vertices and 36 indices.
        for (int face = 0; face < 6; ++face)
        {
            const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
            for (int i = 0; i < 6; ++i)
                indices[(size_t)face * 6 + i] = (uint16_t)(face * 4 + quad[i]);
        }
        // Mesh 2 lands at (2, 1, -4). With unit scale and a nearly unit quaternion, the upper 3x3
        // is practically a pure rotation, so it can turn normals without an inverse transpose.
        for (int m = 0; m < kMeshCount; ++m)
            Matrix4x4SetTRS(placements[(size_t)m], Vector3f((float)m, 0.5f * m, -2.0f * m),
                            Quaternionf(0.1f, 0.2f, 0.3f, 0.927f), Vector3f(1, 1, 1));
        // Byte offsets follow the interleaved floats: three for position end at 12, three for the
        // normal at 24, two for the coordinates at 32, which is the stride.
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        data.channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat, 3};
        data.channels[kShaderChannelTexCoord0] = {0, 24, kChannelFormatFloat, 2};
        data.streams[0] = {.channelMask = kChannels, .offset = 0, .stride = kStride};
        data.buffer = reinterpret_cast<const uint8_t*>(vertices.data());
        data.bufferSize = (uint32_t)(vertices.size() * 4);
        data.vertexCount = kVertexCount;
        indexData.indices = indices.data();
        indexData.count = kIndexCount;
    }
};

void DynamicBatchOf200Cubes(benchmark::State& state)
{
    Cubes cubes;
    RecordingGfxDevice device;
    device.SetCallKeeping(RecordingGfxDevice::kKeepNoCalls);
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 1);
    channels.Bind(kShaderChannelNormal, 3);
    channels.Bind(kShaderChannelTexCoord0, 5);
    for (auto _ : state)
    {
        // The totals announced here, 4800 vertices and 7200 indices, must cover the meshes
        // appended below; changing the loop means changing them too.
        device.BeginDynamicBatching(channels, kChannels, kMeshCount * kVertexCount, kMeshCount * kIndexCount,
                                    kPrimitiveTriangles);
        for (const Matrix4x4f& placement : cubes.placements)
            device.DynamicBatchMesh(placement, cubes.data, 0, kVertexCount, cubes.indexData, 0, kIndexCount);
        device.EndDynamicBatching(0);
        benchmark::ClobberMemory();
    }
    // Items are vertices, 4800 per iteration in both benchmarks, so their rates compare directly.
    state.SetItemsProcessed(state.iterations() * kMeshCount * kVertexCount);
}

// The same vertices through their matrices into one buffer, one vertex at a time.
void PlainLoopOverTheSameVertices(benchmark::State& state)
{
    Cubes cubes;
    std::vector<float> out((size_t)kMeshCount * kVertexCount * kStride / 4);
    for (auto _ : state)
    {
        float* write = out.data();
        // The write pointer runs on across meshes without a reset, filling all 38400 floats of the
        // buffer. No indices are touched here, whereas the batch is also handed 36 per mesh.
        for (const Matrix4x4f& m : cubes.placements)
            for (int v = 0; v < kVertexCount; ++v, write += kStride / 4)
            {
                const float* p = &cubes.vertices[(size_t)v * (kStride / 4)];
                for (int row = 0; row < 3; ++row)
                {
                    // Positions take the translation column; normals below leave it out, since
                    // moving a mesh must not change its directions.
                    write[row] = m.Get(row, 0) * p[0] + m.Get(row, 1) * p[1] + m.Get(row, 2) * p[2] + m.Get(row, 3);
                    write[3 + row] = m.Get(row, 0) * p[3] + m.Get(row, 1) * p[4] + m.Get(row, 2) * p[5];
                }
                write[6] = p[6];
                write[7] = p[7];
            }
        // Nothing reads the output, so without these two barriers the compiler could drop the
        // writes being timed.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMeshCount * kVertexCount);
}

BENCHMARK(PlainLoopOverTheSameVertices);
BENCHMARK(DynamicBatchOf200Cubes);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    // The strings must match the function names registered above; renaming a benchmark means
    // editing its entry here.
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"DynamicBatchOf200Cubes", "PlainLoopOverTheSameVertices", 1.5}});
}
