// A frame of the game as a player sees it, on the game's bundle (the data builder's -game),
// headless on the OpenGL ES 3 device over Mesa at the phone's 1136 x 640, against the same
// frame's OpenGL ES calls replayed bare (bench/common/GLESFrameCapture.h: captured once through
// the entry-point table, prepared as a plain program, which must leave the engine's picture).
//
// Two programs of this source, one scene each (the engine starts once a process):
// - bench_game_race_frame: a circuit of the game ("StarRing") raced by the player's autopilot
//   (the race replay driving the HUD), five karts on the road, the HUD over them, the karts'
//   particles and sounds, mixed by the audio kit's no-sound output on the frame's thread as a
//   headless player mixes them. The race goes on through the measured frames and must still run
//   at their end.
// - bench_game_hub_frame: the hub ("InteractiveInterface") entered as after a race, on its
//   garage: the kart in the garage's 3D view with the garage's interface over it.
// A frame is what the player's display link runs: the clock a fixed step on, loading settled,
// the replay's actions, the input, the player loop, and glFinish. Every frame is rasterised (the
// headless player skips the frames nobody reads; this one draws them all).
//
// Besides the ratio, with every OpenGL ES entry point wrapped, the frame's own time outside the
// driver and its allocations outside it: the C heap on the frame's thread, the engine's
// allocation entry points and the collector (goal 0 each after the first frames, in every
// repetition; the race replay's own, which stands in for the player's hand, left out). Each
// repetition counts kCountedFrames frames, ten seconds of the race, and a run of the race must
// take in pick-ups' effects: the field meets its rows of coins in two stretches of some 200
// frames each between the lead frames and the paired timings, and the repetitions' 1,500 frames
// leave out of that only the few hundred the other benchmarks run, so that they always meet one
// of the stretches (a run that met none fails: it would not have measured what a pick-up costs).

#include <unistd.h>
#include <x86intrin.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Classes/InputDevices.h"
#include "Classes/Ormel/DisplayManager.h"
#include "Classes/OrmelAppController.h"
#include "Classes/RaceRecording.h"
#include "Classes/RaceReplay.h"
#include "Classes/ShellRendering.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/GfxDevice/GLES/GLESExtensionFunctions.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Misc/LevelFiles.h"
#include "Runtime/Misc/PreloadManager.h"
#include "bench/common/GLESFrameCapture.h"
#include "bench/common/HeapAllocationCounters.h"
#include "bench/common/PairedRatio.h"
#include "bench/common/RatioMain.h"
#include "game/GameScripts.h"
#include "game/frontend/UIManager.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/LoadCircuit.h"
#include "game/race/PickUpEffectPool.h"
#include "platform/apple/AVPlayer.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/RenderingSurface.h"
#include "platform/apple/RunLoop.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "support/EngineAllocationCounter.h"

#ifndef ORMEL_GAME_FRAME_HUB
#error "ORMEL_GAME_FRAME_HUB names the scene: 0 the race, 1 the hub"
#endif

namespace gameframe
{
namespace capture = ormel::bench::glescapture;

const int kWidth = 1136;
const int kHeight = 640;
constexpr bool kHub = ORMEL_GAME_FRAME_HUB != 0;
const char* const kName = kHub ? "bench_game_hub_frame" : "bench_game_race_frame";
const char* const kCircuit = "StarRing";
// The race's frames before the measured ones: the countdown, the start and the field spread
// along the road.
const int kRaceLeadFrames = 300;
// The paired timings: pairs of one frame and one replay, and the replays of one capture.
const int kPairs = 400;
const int kReplaysPerCapture = 16;
// The frames of a repetition of the engine's time and allocations.
const int kCountedFrames = 300;

// ---- The player --------------------------------------------------------------------------------

// The player's clock, a fixed step a frame whatever the frame costs, so that the game runs the
// same frames in every run.
double s_Now = 100.0;
double Clock()
{
    return s_Now;
}
double s_FrameSeconds = 1.0 / 30.0;
std::unique_ptr<RaceReplay> s_Replay;
InputDeviceSource* s_Input = nullptr;
// Whether a frame asked the player to stop.
bool s_Stopped = false;

// The display link's tick of the player with a frame driver: the media clock and the driver's
// clock a step on, loading settled, the replay's actions, the frame (input, rendering, the player
// loop, the present), the replay's look after it, then the main run loop's deliveries.
// What the replay allocates acting and looking (it finds the steering wheel, queues the finger's
// moves): it stands in for the player's hand, so the frame's counts leave it out.
struct ReplayAllocations
{
    size_t heap = 0;
    size_t collector = 0;
    int64_t engine = 0;
};
ReplayAllocations s_ReplayAllocations;

template <class Call>
void CountedReplayCall(Call call)
{
    const size_t heap = ormel::bench::ThreadHeapAllocationCount();
    const size_t collector = ormel::bench::CollectorBytes();
    const int64_t engine = EngineAllocationCount();
    call();
    s_ReplayAllocations.heap += ormel::bench::ThreadHeapAllocationCount() - heap;
    s_ReplayAllocations.collector += ormel::bench::CollectorBytes() - collector;
    s_ReplayAllocations.engine += EngineAllocationCount() - engine;
}

void Frame()
{
    if (s_Stopped)
        return;
    apple::AdvanceMediaClock(s_FrameSeconds);
    s_Now += s_FrameSeconds;
    GetPreloadManager().WaitForAll();
    if (s_Replay != nullptr)
        CountedReplayCall([] { s_Replay->BeforeFrame(); });
    s_Stopped = !RepaintTick(false, true);
    if (s_Replay != nullptr && !s_Stopped)
        CountedReplayCall([] { s_Replay->AfterFrame(); });
    apple::RunMainRunLoopOnce();
    gGL.glFinish();
}

bool FramesUntil(const std::function<bool()>& done, int frames)
{
    for (int frame = 0; frame < frames && !done() && !s_Stopped; ++frame)
        Frame();
    return done();
}

// The active object of that name below the root (the root included); null when none.
OrmelEngine::GameObject* FindBelow(OrmelEngine::Transform* root, const std::string& name)
{
    if (root == nullptr || !root->get_gameObject()->get_activeInHierarchy())
        return nullptr;
    if (brevix::ToUtf8(root->get_name()) == name)
        return root->get_gameObject();
    for (int32_t i = 0; i < root->get_childCount(); ++i)
        if (OrmelEngine::GameObject* found = FindBelow(root->GetChild(i), name))
            return found;
    return nullptr;
}

// A tap where the frontmost camera drawing the named object shows it; false when it is not on
// the screen.
bool TapOn(const char* name)
{
    OrmelEngine::GameObject* object = OrmelEngine::GameObject::Find(brevix::NewStringUtf8(name));
    if (object == nullptr)
        return false;
    OrmelEngine::Camera* front = nullptr;
    brevix::Array<OrmelEngine::Camera*>* cameras = OrmelEngine::Camera::get_allCameras();
    for (int32_t i = 0; cameras != nullptr && i < cameras->Count(); ++i)
    {
        OrmelEngine::Camera* camera = (*cameras)[i];
        if ((camera->get_cullingMask() & (1 << object->get_layer())) != 0 &&
            (front == nullptr || camera->get_depth() > front->get_depth()))
            front = camera;
    }
    if (front == nullptr)
        return false;
    const OrmelEngine::Vector3 at = front->WorldToScreenPoint(object->get_transform()->get_position());
    if (at.x < 0 || at.y < 0 || at.x >= (float)kWidth || at.y >= (float)kHeight)
        return false;
    s_Input->TouchBegan(0, Vector2f(at.x, at.y));
    Frame();
    Frame();
    s_Input->TouchEnded(0, Vector2f(at.x, at.y));
    Frame();
    return true;
}

bool RaceRuns()
{
    return Game::GM::cars != nullptr && Game::GM::mainCar != nullptr && !Game::GM::mainCar->finishedRace &&
           GetLoadedLevelName() == kCircuit;
}

// The scene reached and settled; false with the reason when it does not come.
bool ReachScene(std::string& error)
{
    if (kHub)
    {
        // As after a race: the hub opens on its menu, whose garage icon leads to the garage.
        Game::IM::startsIn = Game::StartPoint::Tournament;
        Game::LoadCircuit::Show(brevix::NewStringUtf8("InteractiveInterface"), nullptr);
        if (!FramesUntil([] { return GetLoadedLevelName() == "InteractiveInterface"; }, 600))
            return (error = "the hub did not come; the scene is " + GetLoadedLevelName(), false);
        FramesUntil([] { return false; }, 135);
        if (!TapOn("Icon Custom"))
            return (error = "the hub's garage icon is not on the screen", false);
        FramesUntil([] { return false; }, 110);
        return true;
    }
    if (!FramesUntil([] { return s_Replay->GetFrame() >= kRaceLeadFrames; }, 3000 + kRaceLeadFrames))
        return (error = std::string("the race on ") + kCircuit + " did not come; the scene is " + GetLoadedLevelName() +
                         (s_Stopped ? ", the player stopped" : ""),
                false);
    if (!RaceRuns() || Game::GM::cars->Count() != 5)
        return (error = "the race does not run with five karts", false);
    return true;
}

// ---- The benchmarks ------------------------------------------------------------------------------

std::string s_OutputFolder;
ImageBuffer s_CapturedPicture(kWidth, kHeight, kTexFormatRGBA32);
int s_FailedRuns = 0;

void Fail(benchmark::State& state, const char* message)
{
    ++s_FailedRuns;
    state.SkipWithError(message);
}

// A captured frame with no call the plain program cannot repeat: a frame that uploads glyphs or
// makes a buffer is passed over for the next one (a few tries).
bool CaptureSteadyFrame()
{
    for (int attempt = 0; attempt < 8; ++attempt)
        if (capture::CaptureFrame(Frame, kWidth, kHeight, s_CapturedPicture) && capture::UnsupportedCalls().empty())
            return true;
    return false;
}

void BM_GameFrame(benchmark::State& state)
{
    for (auto _ : state)
        Frame();
    if (s_Stopped || (!kHub && !RaceRuns()))
        Fail(state, kHub ? "the player stopped" : "the race ended within the measured frames");
    state.counters["frame_draws"] = (double)capture::CapturedDraws();
}

void BM_PlainGLESCallsOfTheFrame(benchmark::State& state)
{
    // Prepared again for each run from a frame captured now (the engine's frames in between
    // recycle the buffers a frame draws with).
    if (!CaptureSteadyFrame())
    {
        Fail(state, "no frame without calls the plain program cannot repeat");
        return;
    }
    const capture::PlainCall* calls = capture::BaselineCalls().data();
    const size_t count = capture::BaselineCalls().size();
    const GLESFunctions& real = capture::RealFunctions();
    for (auto _ : state)
    {
        capture::ReplayBaseline(calls, count);
        real.glFinish();
    }
    ImageBuffer picture(kWidth, kHeight, kTexFormatRGBA32);
    const bool drew = capture::BaselineDraws() == capture::CapturedDraws();
    const bool read = drew && capture::ReplayBaselineForPicture(kWidth, kHeight, picture);
    GetGfxDevice().InvalidateState();
    if (!drew)
        Fail(state, "the plain program's draws are not the frame's");
    else if (!read || capture::MatchingPixels(picture, s_CapturedPicture, kWidth, kHeight) < 0.999)
    {
        EncodePNGToFile(picture, s_OutputFolder + "/" + kName + "_plain.png");
        EncodePNGToFile(s_CapturedPicture, s_OutputFolder + "/" + kName + "_captured.png");
        Fail(state, "the plain program's picture (<program>_plain.png) differs from the engine's (<program>_captured.png)");
    }
    state.counters["draw_calls"] = (double)capture::BaselineDraws();
    state.counters["calls"] = (double)count;
}

// The latest time until which the race's pick-up effects show: it moves on with each frame that
// shows one (the effects shown in one frame share it).
float s_LastPickUpShownUntil = -1.0f;

// The frames of the repetitions that showed one.
int s_MeasuredPickUpFrames = 0;

// Whether the frame just run showed a pick-up's effect.
bool FrameShowedPickUp()
{
    Game::PickUpEffectPool* pool = Game::PickUpEffectPool::_instance;
    if (!OrmelEngine::Object::op_Implicit(pool))
        return false;
    bool shown = false;
    for (int32_t i = 0; i < pool->effects->get_Count(); ++i)
    {
        const float until = pool->effects->get_Item(i).hideAt;
        if (until > s_LastPickUpShownUntil)
        {
            s_LastPickUpShownUntil = until;
            shown = true;
        }
    }
    return shown;
}

// The frame with the driver's time and allocations taken out.
void BM_EngineTimeOutsideTheDriver(benchmark::State& state)
{
    FrameShowedPickUp();
    int pickUpFrames = 0;
    capture::BeginDriverTiming();
    uint64_t ticks = 0;
    const ReplayAllocations replayBefore = s_ReplayAllocations;
    const size_t heapBefore = ormel::bench::ThreadHeapAllocationCount();
    const size_t collectorBefore = ormel::bench::CollectorBytes();
    const int64_t engineBefore = EngineAllocationCount();
    for (auto _ : state)
    {
        const uint64_t start = __rdtsc();
        Frame();
        ticks += __rdtsc() - start;
        // Outside the timed part; it reads the pool's list and allocates nothing.
        pickUpFrames += FrameShowedPickUp() ? 1 : 0;
    }
    // Read before the counters are written: entering them in the state's map allocates.
    const size_t heapAfter = ormel::bench::ThreadHeapAllocationCount() - (s_ReplayAllocations.heap - replayBefore.heap);
    const size_t collectorAfter =
        ormel::bench::CollectorBytes() - (s_ReplayAllocations.collector - replayBefore.collector);
    const int64_t engineAfter = EngineAllocationCount() - (s_ReplayAllocations.engine - replayBefore.engine);
    const capture::DriverTotals driver = capture::EndDriverTiming();
    const double frames = (double)state.iterations();
    const double hookTicks = capture::HookTicksPerCall() * (double)driver.calls;
    const double perSecond = capture::TicksPerSecond();
    state.counters["engine_cpu_us_per_frame"] = ((double)(ticks - driver.ticks) - hookTicks) / perSecond * 1e6 / frames;
    state.counters["driver_us_per_frame"] = (double)driver.ticks / perSecond * 1e6 / frames;
    state.counters["engine_heap_allocations_per_frame"] =
        (double)(heapAfter - heapBefore - driver.heapAllocations) / frames;
    state.counters["engine_allocations_per_frame"] = (double)(engineAfter - engineBefore) / frames;
    state.counters["collector_bytes_per_frame"] = (double)(collectorAfter - collectorBefore) / frames;
    state.counters["pick_up_frames"] = (double)pickUpFrames;
    s_MeasuredPickUpFrames += pickUpFrames;
}

BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainGLESCallsOfTheFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineTimeOutsideTheDriver)->Unit(benchmark::kMillisecond)->Iterations(kCountedFrames);

// Marks around the frames that ORMEL_BENCH_TRACE_FRAMES=<n> runs after the scene has settled,
// for a debugger to break on (what those frames allocate, say); the program ends after them.
extern "C" __attribute__((noinline)) void GameFrameTraceBegin()
{
    asm volatile("");
}
extern "C" __attribute__((noinline)) void GameFrameTraceEnd()
{
    asm volatile("");
}

int Quiet(int, const char*, va_list)
{
    return 0;
}

std::string BuildBundle(const std::string& bundle)
{
    // The build gives the data builder's path from the program's own folder.
    std::filesystem::path builder(ORMEL_DATABUILDER_PROGRAM);
    if (builder.is_relative())
        builder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / builder;
    const std::string command = "'" + builder.string() + "' -game '" + bundle + "' > /dev/null";
    return std::system(command.c_str()) == 0 ? "" : "the data builder failed: " + command;
}
} // namespace gameframe

int main(int argc, char** argv)
{
    using namespace gameframe;
    // A folder of this process's own: two runs at once (the race's and another session's) must
    // not build their bundles and saves into one folder.
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / (std::string(kName) + "." + std::to_string(getpid()));
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work / "preferences");
    const std::string bundle = (work / "bundle").string();
    if (std::string error = BuildBundle(bundle); !error.empty())
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::filesystem::remove_all(work);
        return 1;
    }
    // A fresh save of the program's own.
    setenv("XDG_CONFIG_HOME", (work / "preferences").c_str(), 1);
    s_OutputFolder = std::filesystem::current_path().string();
    const std::string picture = s_OutputFolder + "/" + kName + ".png";
    // Mesa's rasteriser on the frame's own thread, as bench_frame_lit_scene has it.
    setenv("LP_NUM_THREADS", "0", 0);
    apple::LoadGLESDriver();
    EngineProcessSetup();
    StartScriptRuntime();
    // The player's log stays quiet unless ORMEL_BENCH_LOG is set (to see why a scene did not come).
    if (std::getenv("ORMEL_BENCH_LOG") == nullptr)
        SetConsoleOutputHook(Quiet);
    TimeManager::SetRealtimeClock(Clock);
    apple::SetRenderingAPIChoice(apple::kRenderingAPIOpenGLES3);
    apple::SetHeadlessGLESSurfaceSize(kWidth, kHeight);
    ShellInitEngineNoGraphics(bundle);
    ShellSetDrawableSize(kWidth, kHeight);
    ShellInitEngineGraphics();
    // Every frame is drawn, as on a device's screen.
    DisplaySkipUnreadFrames(false);
    if (!kHub)
    {
        RaceRecording recording;
        recording.seed = 1;
        recording.level = kCircuit;
        recording.endFrame = RaceRecording::kMaxFrame;
        s_Replay = std::make_unique<RaceReplay>(std::move(recording), "", "");
        s_Replay->SetAutopilot(true);
        s_Replay->Start();
        s_FrameSeconds = s_Replay->GetFrameSeconds();
    }
    ShellLoadFirstLevel();
    auto input = std::make_unique<InputDeviceSource>((float)kHeight);
    s_Input = input.get();
    ShellSetInputSource(std::move(input));
    std::string error;
    if (GetGfxDevice().GetRenderer() != kGfxRendererOpenGLES30 || gGLESExtensions == nullptr)
        error = "the player does not run on the OpenGL ES 3 device";
    else if (ReachScene(error))
    {
        ImageBuffer pixels(kWidth, kHeight, kTexFormatRGBA32);
        if (!GetGfxDevice().ReadbackImage(pixels, 0, 0, kWidth, kHeight, 0, 0) || !EncodePNGToFile(pixels, picture))
            error = "the frame cannot be written to " + picture;
        else if (const char* trace = std::getenv("ORMEL_BENCH_TRACE_FRAMES"); trace != nullptr)
        {
            FramesUntil([] { return false; }, 60);
            GameFrameTraceBegin();
            FramesUntil([] { return false; }, std::atoi(trace));
            GameFrameTraceEnd();
            error = "traced";
        }
        else if (capture::InstallHooks(error) && !CaptureSteadyFrame())
            error = "no frame can be captured and replayed: " + capture::UnsupportedCalls();
        capture::PrintCaptureSummary();
        std::printf("the frame's picture: %s\n", picture.c_str());
    }
    SetConsoleOutputHook(nullptr);
    if (!error.empty())
    {
        std::fprintf(stderr, "%s: %s\n", kName, error.c_str());
        s_Replay.reset();
        ShellShutdown();
        std::filesystem::remove_all(work);
        return 1;
    }
    // The benchmark's name as the library reports it, with its fixed frame count.
    std::string engine = "BM_EngineTimeOutsideTheDriver/iterations:";
    engine += std::to_string(kCountedFrames);
    const int result = ormel::bench::RunWithRatios(argc, argv, {{"BM_GameFrame", "BM_PlainGLESCallsOfTheFrame", 1.5}},
                                                   {{engine, "engine_heap_allocations_per_frame", 0.0, true},
                                                    {engine, "engine_allocations_per_frame", 0.0, true},
                                                    {engine, "collector_bytes_per_frame", 0.0, true}});
    if (!kHub && s_MeasuredPickUpFrames == 0)
    {
        std::fprintf(stderr, "%s: the measured frames took in no pick-up\n", kName);
        ++s_FailedRuns;
    }
    // The same ratio on paired timings: the load of a shared machine moves over seconds, and
    // the medians above are taken seconds apart. A pair is one frame against one replay of the
    // plain program, prepared again from a fresh capture every few pairs (untimed).
    int replays = 0;
    const ormel::bench::PairedTiming paired = ormel::bench::MeasurePairs(
        ormel::bench::Prepared([] { GetGfxDevice().InvalidateState(); }, [] { Frame(); }),
        ormel::bench::Prepared(
            [&replays] {
                if (replays++ % kReplaysPerCapture == 0 && !CaptureSteadyFrame())
                    ++s_FailedRuns;
            },
            [] {
                const std::vector<capture::PlainCall>& calls = capture::BaselineCalls();
                capture::ReplayBaseline(calls.data(), calls.size());
                capture::RealFunctions().glFinish();
            }),
        kPairs);
    if (s_Stopped || (!kHub && !RaceRuns()))
    {
        std::fprintf(stderr, "%s: %s\n", kName, kHub ? "the player stopped" : "the race ended within the paired frames");
        ++s_FailedRuns;
    }
    ormel::bench::ReportPairedRatio(argv[0], "BM_GameFrame", "BM_PlainGLESCallsOfTheFrame", paired, 1.5);
    ShellSetInputSource(nullptr);
    s_Replay.reset();
    ShellShutdown();
    TimeManager::SetRealtimeClock(nullptr);
    std::filesystem::remove_all(work);
    if (s_FailedRuns != 0)
    {
        std::fprintf(stderr, "%d run(s) failed their check\n", s_FailedRuns);
        return 1;
    }
    return result;
}
