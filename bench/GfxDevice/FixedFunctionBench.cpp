// The fixed-function path of the OpenGL ES devices on the recording implementation.
//
// A key hit: finding the generated program of a known key among 64 in the device kind's
// cache, against std::map::find over the same keys compared as bytes (goal: within 1.5x).
//
// Draws: 10,000 draws of one unchanged mesh through the OpenGL ES 3 device (the key built,
// the program found and applied, matrices and attributes compared, the draw), against the
// draw's own GL calls made 10,000 times through the function table (binding the index
// buffer, the draw, unbinding it) (goal: within 3x). The recorder must see only those calls:
// nothing redundant. Ratios are printed last.

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GLES/FixedFunctionProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GLESCaps.h"
#include "Runtime/GfxDevice/GLES/GLESDeviceState.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "bench/common/RatioMain.h"
#include "support/GLESRecorder.h"

namespace
{
const int kKeys = 64;
const int kDraws = 10000;
// The recorder keeps every call; it is emptied this often on both sides.
const int kDrawsBetweenClears = 1000;

std::vector<FixedFunctionState> MakeKeys()
{
    std::vector<FixedFunctionState> keys;
    for (int i = 0; i < kKeys; ++i)
    {
        GLESDeviceState state;
        state.textureUnitsInUse = 1 + i % 4;
        for (int unit = 0; unit < state.textureUnitsInUse; ++unit)
        {
            state.textureUnits[unit].dimension = 2;
            state.textureUnits[unit].colorCombiner = 0x01010100u + (uint32_t)(i / 4);
            state.textureUnits[unit].alphaCombiner = 0x01010100u;
            SetTexGenModeGLES(state.textureUnits[unit], 0);
        }
        state.alphaTestFunc = (uint8_t)(i % 2 == 0 ? 0 : 5);
        keys.push_back(BuildFixedFunctionState(state, 0));
    }
    return keys;
}

struct BytesLess
{
    bool operator()(const FixedFunctionState& a, const FixedFunctionState& b) const
    {
        return std::memcmp(&a, &b, sizeof(a)) < 0;
    }
};

void FixedFunctionKeyHit(benchmark::State& state)
{
    GLESRecorder recorder(GLESProfile::GLES30());
    InitGLES30Caps(gGraphicsCaps);
    std::unique_ptr<GfxDeviceGLES30> device(new GfxDeviceGLES30());
    const std::vector<FixedFunctionState> keys = MakeKeys();
    FixedFunctionProgramCache& cache = GetFixedFunctionProgramCache(kGfxRendererOpenGLES30);
    for (const FixedFunctionState& key : keys)
        cache.Get(key, 300);
    if (cache.GetProgramCount() != (size_t)kKeys)
        state.SkipWithError("the keys are not distinct");
    recorder.Clear();
    for (auto _ : state)
    {
        for (const FixedFunctionState& key : keys)
            benchmark::DoNotOptimize(cache.Get(key, 300));
    }
    if (!recorder.Calls().empty())
        state.SkipWithError("a hit made a GL call");
    state.SetItemsProcessed(state.iterations() * kKeys);
    device.reset();
}

void StdMapFindOfTheSameKeys(benchmark::State& state)
{
    const std::vector<FixedFunctionState> keys = MakeKeys();
    std::map<FixedFunctionState, int, BytesLess> map;
    for (int i = 0; i < kKeys; ++i)
        map.emplace(keys[(size_t)i], i);
    for (auto _ : state)
    {
        for (const FixedFunctionState& key : keys)
            benchmark::DoNotOptimize(map.find(key));
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}

void DrawsOfOneUnchangedMesh(benchmark::State& state)
{
    GLESRecorder recorder(GLESProfile::GLES30());
    InitGLES30Caps(gGraphicsCaps);
    std::unique_ptr<GfxDeviceGLES30> device(new GfxDeviceGLES30());
    SetGfxDevice(device.get());
    const float positions[12] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    VertexBufferData vertices;
    vertices.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    vertices.streams[0].channelMask = 1u << kShaderChannelVertex;
    vertices.streams[0].stride = 12;
    vertices.buffer = reinterpret_cast<const uint8_t*>(positions);
    vertices.bufferSize = sizeof(positions);
    vertices.vertexCount = 4;
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    IndexBufferData indexData;
    indexData.indices = indices;
    indexData.count = 6;
    VBO* vbo = device->CreateVBO();
    vbo->UpdateVertexData(vertices);
    vbo->UpdateIndexData(indexData);
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 1);
    vbo->DrawVBO(channels, 0, 6, kPrimitiveTriangles, 0, 4);
    recorder.Clear();
    for (auto _ : state)
    {
        for (int i = 0; i < kDraws; ++i)
        {
            vbo->DrawVBO(channels, 0, 6, kPrimitiveTriangles, 0, 4);
            if ((i + 1) % kDrawsBetweenClears == 0)
            {
                if (recorder.Calls().size() != 3u * kDrawsBetweenClears)
                    state.SkipWithError("a draw made a call beyond its own three");
                recorder.Clear();
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
    device->DeleteVBO(vbo);
    SetGfxDevice(nullptr);
    device.reset();
}

void TheDrawsOwnCallsThroughTheTable(benchmark::State& state)
{
    GLESRecorder recorder(GLESProfile::GLES30());
    GLuint buffer = 0;
    gGL.glGenBuffers(1, &buffer);
    recorder.Clear();
    for (auto _ : state)
    {
        for (int i = 0; i < kDraws; ++i)
        {
            gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
            gGL.glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
            gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
            if ((i + 1) % kDrawsBetweenClears == 0)
                recorder.Clear();
        }
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}

BENCHMARK(StdMapFindOfTheSameKeys);
BENCHMARK(FixedFunctionKeyHit);
BENCHMARK(TheDrawsOwnCallsThroughTheTable)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawsOfOneUnchangedMesh)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"FixedFunctionKeyHit", "StdMapFindOfTheSameKeys", 1.5},
                                        {"DrawsOfOneUnchangedMesh", "TheDrawsOwnCallsThroughTheTable", 3.0}});
}
