// One player frame of an empty scene against a bare loop making as many calls through
// empty function pointers as the frame has steps, with and without the back-buffer clear and
// depth discard that the OpenGL ES 3 device makes of every frame, and one frame of a scene
// with 10,000 behaviours that have Update against 10,000 virtual calls.

#include <vector>

#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Serialize/GlobalManagerLoading.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "bench/common/CountingBehaviour.h"
#include "bench/common/RatioMain.h"
#include "bench/common/VirtualCallBaseline.h"

namespace
{
constexpr int kBehaviourCount = 10000;
// The frame's numbered steps, with one fixed step of seven; the modules' hooks are filled
// with empty functions.
constexpr int kFrameSteps = 43 + 7;
long s_Calls = 0;

ORMEL_BENCH_COUNTING_BEHAVIOUR(s_Calls)

[[gnu::noinline]] void EmptyStep()
{
    benchmark::ClobberMemory();
}

// Each frame advances the clock by one fixed step.
double s_Clock = 0.0;
double BenchClock()
{
    return s_Clock;
}

void RunFrames(benchmark::State& state)
{
    const int framesBefore = GetTimeManager().GetFrameCount();
    for (auto _ : state)
    {
        s_Clock += 0.02;
        PlayerLoop();
    }
    if (GetTimeManager().GetFrameCount() - framesBefore != (int)state.iterations())
        state.SkipWithError("a frame did not run");
}

// The frames must have updated every behaviour once each.
void ExpectUpdates(benchmark::State& state, long callsBefore, int behaviours)
{
    ormel::bench::ExpectCalls(state, s_Calls - callsBefore, (long)state.iterations() * behaviours, "Update");
}

void BM_EmptyFunctionPointers(benchmark::State& state)
{
    std::vector<void (*)()> steps(kFrameSteps, EmptyStep);
    for (auto _ : state)
        for (void (*step)() : steps)
        {
            benchmark::DoNotOptimize(step);
            step();
        }
}

// Any frame on the OpenGL ES 3 device clears the back buffer when it begins and discards its
// depth when it ends; the driver's share of an empty frame is that. The same calls, straight
// to GL on the same context, after the empty steps.
void BM_EmptyFunctionPointersAndFrameClear(benchmark::State& state)
{
    std::vector<void (*)()> steps(kFrameSteps, EmptyStep);
    GLint viewport[4] = {0, 0, 0, 0};
    gGL.glGetIntegerv(GL_VIEWPORT, viewport);
    GLint framebuffer = 0;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    const GLenum depth = framebuffer == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
    for (auto _ : state)
    {
        gGL.glViewport(0, 0, 4096, 4096);
        gGL.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gGL.glClearStencil(0);
        gGL.glClearDepthf(1.0f);
        gGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        gGL.glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        for (void (*step)() : steps)
        {
            benchmark::DoNotOptimize(step);
            step();
        }
        gGL.glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
    }
}

void BM_PlayerLoopEmptyScene(benchmark::State& state)
{
    long callsBefore = s_Calls;
    RunFrames(state);
    ExpectUpdates(state, callsBefore, 0);
}

void BM_VirtualCalls(benchmark::State& state)
{
    long callsBefore = s_Calls;
    ormel::bench::RunVirtualUpdateCalls(state, kBehaviourCount, s_Calls);
    ExpectUpdates(state, callsBefore, kBehaviourCount);
}

void BM_PlayerLoop10000Behaviours(benchmark::State& state)
{
    std::vector<Ormel::GameObject*> gameObjects;
    for (int i = 0; i < kBehaviourCount; ++i)
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponentsAndFlags("behaviour", false, 0, "Transform", nullptr);
        CreateAndAddComponent(*gameObject, CountingBehaviour::kClassID, nullptr);
        gameObject->Activate();
        gameObjects.push_back(gameObject);
    }
    long callsBefore = s_Calls;
    RunFrames(state);
    ExpectUpdates(state, callsBefore, kBehaviourCount);
    for (Ormel::GameObject* gameObject : gameObjects)
        DestroyObjectHighLevel(gameObject);
}

BENCHMARK(BM_EmptyFunctionPointers);
BENCHMARK(BM_EmptyFunctionPointersAndFrameClear);
BENCHMARK(BM_PlayerLoopEmptyScene);
BENCHMARK(BM_VirtualCalls);
BENCHMARK(BM_PlayerLoop10000Behaviours);

int Quiet(int, const char*, va_list)
{
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    // The player's start-up without a data folder: every manager is made from code.
    EngineProcessSetup();
    StartScriptRuntime();
    new PathNamePersistentManager();
    SetConsoleOutputHook(Quiet);
    InitializeEngine();
    RegisterCountingBehaviour();
    InitializeEngineGraphics();
    PlayerLoadGlobalManagers("mainData");
    SetConsoleOutputHook(nullptr);
    InitializeGfxDevice();
    for (PlayerLoopHook PlayerLoopHooks::*slot :
         {&PlayerLoopHooks::AnimatorFixedApplyHook, &PlayerLoopHooks::AnimatorApplyHook,
          &PlayerLoopHooks::AnimatorEvaluateHook, &PlayerLoopHooks::AnimatorFixedEvaluateHook,
          &PlayerLoopHooks::PhysicsFixedStepHook, &PlayerLoopHooks::PhysicsInterpolateHook,
          &PlayerLoopHooks::PhysicsFramePassHook, &PlayerLoopHooks::PhysicsPreStepHook,
          &PlayerLoopHooks::Physics2DInterpolateHook, &PlayerLoopHooks::Physics2DFixedStepHook,
          &PlayerLoopHooks::NavigationUpdateHook, &PlayerLoopHooks::LegacyAnimationUpdateHook,
          &PlayerLoopHooks::CanvasWorldBatchHook, &PlayerLoopHooks::CanvasCameraBatchHook,
          &PlayerLoopHooks::CanvasOverlayRenderHook, &PlayerLoopHooks::CanvasPreUpdateHook,
          &PlayerLoopHooks::CanvasCameraPlacementHook, &PlayerLoopHooks::CanvasWillRenderHook})
        GetPlayerLoopHooks().*slot = EmptyStep;
    TimeManager::SetRealtimeClock(BenchClock);
    GetTimeManager().ResetTime();

    int result = ormel::bench::RunWithRatios(argc, argv,
                                             {{"BM_PlayerLoopEmptyScene", "BM_EmptyFunctionPointersAndFrameClear", 3.0},
                                              {"BM_PlayerLoopEmptyScene", "BM_EmptyFunctionPointers"},
                                              {"BM_PlayerLoop10000Behaviours", "BM_VirtualCalls", 3.0}});
    PlayerQuit(true, true);
    EngineProcessTeardown();
    return result;
}
