// 10^6 reads of Camera.depth by script code, through the binding (the slot's resolved call,
// the twin's conversion to the native camera, the read), against 10^6 reads of the native
// camera's depth by engine code holding the camera: the ratio is what the script API adds to
// the read. Goal: at most 1.5.
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "bench/common/RatioMain.h"
#include "bench/common/ScriptEngineStart.h"
#include "scriptapi/Graphics/Camera.h"

namespace
{
constexpr int kReads = 1000000;
Camera* s_Camera;

void NativeDepthReads(benchmark::State& state)
{
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kReads; ++i)
        {
            Camera* camera = s_Camera;
            // The camera may have changed between reads, as it may for engine code.
            benchmark::DoNotOptimize(camera);
            sum += camera->GetDepth();
        }
        benchmark::DoNotOptimize(sum);
    }
}

void ScriptDepthReads(benchmark::State& state)
{
    auto* camera = static_cast<OrmelEngine::Camera*>(ScriptObjectFor(s_Camera));
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kReads; ++i)
            sum += camera->get_depth();
        benchmark::DoNotOptimize(sum);
    }
}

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
    if (static_cast<OrmelEngine::Camera*>(ScriptObjectFor(s_Camera))->get_depth() != 2.0f)
        return 1;
    return ormel::bench::RunWithRatios(argc, argv, {{"ScriptDepthReads", "NativeDepthReads", 1.5}});
}
