// Binding unchanged render states on the OpenGL ES 3 device: 1,000,000 SetBlendState and
// SetDepthState calls of the states already bound, through the device interface, against a
// loop of the bare pointer compares that decide it (goal: within 2x). The device runs on
// the recording implementation, which must see no GL call. Ratios are printed last.

#include <benchmark/benchmark.h>

#include <memory>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GLES/GLESCaps.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "bench/common/RatioMain.h"
#include "support/GLESRecorder.h"

namespace
{
const int kCalls = 1000000;

void UnchangedStatesThroughTheDevice(benchmark::State& state)
{
    GLESRecorder recorder;
    InitGLES30Caps(gGraphicsCaps);
    std::unique_ptr<GfxDevice> device(new GfxDeviceGLES30());
    GfxBlendState blendDescription;
    blendDescription.srcBlend = blendDescription.srcBlendAlpha = 5;
    blendDescription.dstBlend = blendDescription.dstBlendAlpha = 10;
    GfxDepthState depthDescription;
    const DeviceBlendState* blend = device->CreateBlendState(blendDescription);
    const DeviceDepthState* depth = device->CreateDepthState(depthDescription);
    device->SetBlendState(blend, 0.5f);
    device->SetDepthState(depth);
    recorder.Clear();

    GfxDevice* target = device.get();
    for (auto _ : state)
    {
        for (int i = 0; i < kCalls; ++i)
        {
            benchmark::DoNotOptimize(target);
            target->SetBlendState(blend, 0.5f);
            target->SetDepthState(depth);
        }
    }
    if (!recorder.Calls().empty())
        state.SkipWithError("an unchanged state reached GL");
    state.SetItemsProcessed(state.iterations() * kCalls);
}

// What the device keeps and compares against.
struct BoundStates
{
    const void* blend;
    float alphaRef;
    const void* depth;
};

void BarePointerCompares(benchmark::State& state)
{
    int blendObject = 0, depthObject = 0;
    BoundStates bound = {&blendObject, 0.5f, &depthObject};
    BoundStates* cache = &bound;
    const void* blend = &blendObject;
    const void* depth = &depthObject;
    long changes = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kCalls; ++i)
        {
            benchmark::DoNotOptimize(cache);
            if (cache->blend != blend || cache->alphaRef != 0.5f)
                ++changes;
            if (cache->depth != depth)
                ++changes;
        }
    }
    benchmark::DoNotOptimize(changes);
    state.SetItemsProcessed(state.iterations() * kCalls);
}

BENCHMARK(BarePointerCompares);
BENCHMARK(UnchangedStatesThroughTheDevice);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"UnchangedStatesThroughTheDevice", "BarePointerCompares", 2.0}});
}
