// A buffered vertex buffer's copy of a mesh: 65,535 vertices in two streams (positions and
// normals in one, colour and uv in the other), checked and copied by CopyVertexData, against
// memcpy of the same bytes in the same run (goal: within 1.5x). Ratios are printed last.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "bench/common/RatioMain.h"
#include "support/CopyingVBO.h"

namespace
{
// Both benchmarks build the same Mesh and move its 2,359,260 bytes once per iteration, so their
// byte rates compare directly. CopyVertexDataOfTwoStreams hands the mesh's description to a
// CopyingVBO, while MemcpyOfTheSameBytes copies the two streams to destinations laid out the same
// way. main sets up the thread and the memory manager first, because the baseline allocates by
// label, and then runs the pair for its ratio.
const int kVertexCount = 65535;
const uint8_t kFirstStride = 24;
const uint8_t kSecondStride = 12;

struct Mesh
{
    std::vector<uint8_t> bytes;
    VertexBufferData data;

    // data.buffer points into bytes, so a Mesh must not be copied and bytes must not be resized
    // after construction.
    Mesh() : bytes((size_t)kVertexCount * (kFirstStride + kSecondStride))
    {
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = (uint8_t)(i * 2654435761u >> 11);
        // Each entry gives stream, byte offset, format and dimension. A normal starts after three
        // 4-byte floats at 12 and ends at 24, the first stride; uv starts after the 4-byte colour
        // and ends at 12, the second.
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        data.channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat, 3};
        data.channels[kShaderChannelColor] = {1, 0, kChannelFormatColor, 1};
        data.channels[kShaderChannelTexCoord0] = {1, 4, kChannelFormatFloat, 2};
        data.streams[0] = {.channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal),
                           .offset = 0,
                           .stride = kFirstStride};
        data.streams[1] = {.channelMask = (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0),
                           .offset = (uint32_t)kVertexCount * kFirstStride,
                           .stride = kSecondStride};
        data.buffer = bytes.data();
        data.bufferSize = (uint32_t)bytes.size();
        data.vertexCount = kVertexCount;
    }
};

void CopyVertexDataOfTwoStreams(benchmark::State& state)
{
    Mesh mesh;
    CopyingVBO vbo;
    for (auto _ : state)
    {
        vbo.UpdateVertexData(mesh.data);
        benchmark::DoNotOptimize(vbo.GetVertexData());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)mesh.bytes.size());
}

void MemcpyOfTheSameBytes(benchmark::State& state)
{
    Mesh mesh;
    // As the copy's: 32-byte aligned, each stream at a 16-byte boundary.
    void* destination = MallocWithLabel(mesh.bytes.size() + 32, 32, kMemVertexData, 0, "", __LINE__);
    // 65,535 * 24 is 1,572,840, which is 8 past a multiple of 16, so the second stream starts at
    // 1,572,848. The 32 spare bytes in the allocation cover this gap, which is at most 15.
    uint8_t* second = (uint8_t*)destination + (((size_t)kVertexCount * kFirstStride + 15) & ~(size_t)15);
    for (auto _ : state)
    {
        memcpy(destination, mesh.bytes.data(), (size_t)kVertexCount * kFirstStride);
        memcpy(second, mesh.bytes.data() + (size_t)kVertexCount * kFirstStride, (size_t)kVertexCount * kSecondStride);
        benchmark::DoNotOptimize(destination);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)mesh.bytes.size());
    FreeWithLabel(destination, kMemVertexData);
}

BENCHMARK(MemcpyOfTheSameBytes);
BENCHMARK(CopyVertexDataOfTwoStreams);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    return ormel::bench::RunWithRatios(argc, argv, {{"CopyVertexDataOfTwoStreams", "MemcpyOfTheSameBytes", 1.5}});
}
