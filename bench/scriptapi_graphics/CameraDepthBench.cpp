// 10^6 reads of Camera.depth by script code through the binding (the script member, the slot's
// resolved call and the native call), against 10^6 direct native reads: the same native call
// made directly through its address, which converts the twin and reads the camera's value. The
// ratio is what the script API's binding adds to the native read. Goal: at most 1.5.
//
// For scale, the ratio against a read of the field in line by engine code that already holds
// the camera is reported too, without a goal: any call out of line costs several times that
// (the loop's sum is spilled across the call), whatever the binding does.
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "bench/common/RatioMain.h"
#include "bench/common/ScriptEngineStart.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Graphics/Camera.h"

namespace
{
constexpr int kReads = 1000000;
Camera* s_Camera;

OrmelEngine::Camera* ScriptCamera()
{
    return static_cast<OrmelEngine::Camera*>(ScriptObjectFor(s_Camera));
}

void InlineFieldReads(benchmark::State& state)
{
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kReads; ++i)
        {
            Camera* camera = s_Camera;
            // The camera may have changed between reads.
            benchmark::DoNotOptimize(camera);
            sum += camera->GetDepth();
        }
        benchmark::DoNotOptimize(sum);
    }
}

void NativeDepthReads(benchmark::State& state)
{
    using Read = float (*)(OrmelEngine::Camera*);
    const Read read = reinterpret_cast<Read>(brevix::ResolveInternalCall("OrmelEngine.Camera::get_depth()"));
    OrmelEngine::Camera* camera = ScriptCamera();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kReads; ++i)
        {
            Read call = read;
            benchmark::DoNotOptimize(call);
            sum += call(camera);
        }
        benchmark::DoNotOptimize(sum);
    }
}

void ScriptDepthReads(benchmark::State& state)
{
    OrmelEngine::Camera* camera = ScriptCamera();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kReads; ++i)
            sum += camera->get_depth();
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(InlineFieldReads)->Unit(benchmark::kMillisecond);
BENCHMARK(NativeDepthReads)->Unit(benchmark::kMillisecond);
BENCHMARK(ScriptDepthReads)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithScripts("Bench.dll");
    InitializeRenderManager();
    Ormel::GameObject* holder = CreateGameObjectWithComponents("Camera", "Transform", "Camera", nullptr);
    s_Camera = holder->QueryComponent<Camera>();
    s_Camera->SetDepth(2.0f);
    if (ScriptCamera()->get_depth() != 2.0f)
        return 1;
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"ScriptDepthReads", "NativeDepthReads", 1.5},
                                        {"ScriptDepthReads", "InlineFieldReads"}});
}
