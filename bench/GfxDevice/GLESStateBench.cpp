// Binding unchanged render states on the OpenGL ES 3 device: 1,000,000 SetBlendState and
// SetDepthState calls of the states already bound, through the device interface, against a
// loop of the bare pointer compares that decide it (goal: within 2x), and against two empty
// out-of-line virtual calls through a base, which is what reaching a device costs (goal:
// within 1.25x: the interface filters an unchanged state before any call). The device runs
// on the recording implementation, which must see no GL call. Ratios are printed last.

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

// The calls alone: two out-of-line virtual calls that return at once, through a base, as
// the engine reaches the device.
struct StateSetter
{
    virtual ~StateSetter() = default;
    virtual void SetBlend(const void* state, float alphaRef) = 0;
    virtual void SetDepth(const void* state) = 0;
};

struct EmptyStateSetter : StateSetter
{
    [[gnu::noinline]] void SetBlend(const void*, float) override {}
    [[gnu::noinline]] void SetDepth(const void*) override {}
};

struct CountingStateSetter : StateSetter
{
    [[gnu::noinline]] void SetBlend(const void*, float) override { ++calls; }
    [[gnu::noinline]] void SetDepth(const void*) override { ++calls; }
    long calls = 0;
};

// Chosen at run time, so that the compiler cannot see which setter it calls.
volatile bool s_CountCalls = false;

void TwoEmptyVirtualCalls(benchmark::State& state)
{
    std::unique_ptr<StateSetter> setter;
    if (s_CountCalls)
        setter = std::make_unique<CountingStateSetter>();
    else
        setter = std::make_unique<EmptyStateSetter>();
    StateSetter* target = setter.get();
    int blendObject = 0, depthObject = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kCalls; ++i)
        {
            benchmark::DoNotOptimize(target);
            target->SetBlend(&blendObject, 0.5f);
            target->SetDepth(&depthObject);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}

BENCHMARK(BarePointerCompares);
BENCHMARK(TwoEmptyVirtualCalls);
BENCHMARK(UnchangedStatesThroughTheDevice);
} // namespace

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"UnchangedStatesThroughTheDevice", "BarePointerCompares", 2.0},
                                        {"UnchangedStatesThroughTheDevice", "TwoEmptyVirtualCalls", 1.25}});
}
