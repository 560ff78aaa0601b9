// The OpenGL ES 2 device's dynamic vertex buffer on its client-memory path: a chunk of 1,000
// vertices (position, colour and uv, 24 bytes each) taken, written and released, against
// memcpy of the same bytes in the same run (goal: within 1.3x). Ratios are printed last.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GLES20/DynamicVBOGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "bench/common/RatioMain.h"

namespace
{
const uint32_t kVertices = 1000;
const uint32_t kChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);

std::vector<uint8_t> SourceVertices()
{
    std::vector<uint8_t> bytes((size_t)kVertices * VertexChannelsDefaultStride(kChannels));
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (uint8_t)(i * 2654435761u >> 11);
    return bytes;
}

void ChunkTakenWrittenAndReleased(benchmark::State& state)
{
    // Client memory for vertices and indices: the buffer makes no GL object.
    gGraphicsCaps.dynamicGeometryInClientMemory = true;
    gGraphicsCaps.customIndicesInClientMemory = true;
    const std::vector<uint8_t> source = SourceVertices();
    DynamicGLES2VBO dynamic;
    for (auto _ : state)
    {
        void* vertices = nullptr;
        void* indices = nullptr;
        if (!dynamic.GetChunk(kChannels, kVertices, 0, 2, &vertices, &indices))
            state.SkipWithError("no chunk");
        std::memcpy(vertices, source.data(), source.size());
        dynamic.ReleaseChunk(kVertices, 0);
        benchmark::DoNotOptimize(vertices);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)source.size());
}

void MemcpyOfTheSameBytes(benchmark::State& state)
{
    const std::vector<uint8_t> source = SourceVertices();
    // As the chunk's memory: 32-byte aligned.
    void* destination = MallocWithLabel(source.size(), 32, kMemGfxDevice, 0, "", __LINE__);
    for (auto _ : state)
    {
        std::memcpy(destination, source.data(), source.size());
        benchmark::DoNotOptimize(destination);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)source.size());
    FreeWithLabel(destination, kMemGfxDevice);
}

BENCHMARK(MemcpyOfTheSameBytes);
BENCHMARK(ChunkTakenWrittenAndReleased);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    return ormel::bench::RunWithRatios(argc, argv, {{"ChunkTakenWrittenAndReleased", "MemcpyOfTheSameBytes", 1.3}});
}
