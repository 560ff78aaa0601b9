// One frame of the player, step by step: a trace of every hook, the behaviour managers,
// the delayed-call passes and the graphics device shows the frame's order; and the frame's
// refusals (re-entry, a lost device), the pause, focus and quit messages, the start-up's
// version line and the loop's allocations after warm-up.

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Physics2D/IPhysics2D.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/iOS/ScreenManager.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/IMGUI/FakeGUIBehaviour.h"
#include "scriptapi/Core/Application.h"
#include "support/EngineAllocationCounter.h"
#include "support/OperatorNewCounter.h"

// Drives PlayerLoop frame by frame on a fake clock and compares what a frame did with what it
// should do. The recording hooks, the probe behaviours, the delayed calls and the recording device
// append to one list, s_Trace, so the order across these parts can be read from it. The fixture
// installs device, clock and probes, runs three warm-up frames and clears the trace; a test then
// fills hooks, calls Advance and reads the trace, the log or the frame record copied at the
// present. Tests of the start-up's own hooks take them from g_StartupLoopHooks, because the
// fixture empties the live ones.
extern std::string g_StartupConsole;
// Must still hold just the start-up's steps while the tests run; main clears it after the last
// test to record the clean-up.
extern std::vector<std::string> g_EngineSteps;
extern PlayerLoopHooks g_StartupLoopHooks;

namespace
{
std::vector<std::string> s_Trace;

void Trace(const std::string& step)
{
    s_Trace.push_back(step);
}

// The user data is the step's text itself, not a copy. The callers pass string literals, which
// outlive the delay between scheduling and the pass.
void TraceDelayedCall(Object*, void* userData)
{
    Trace(static_cast<const char*>(userData));
}

// A behaviour in the Update, FixedUpdate and LateUpdate managers, or with listOnly in the
// update-manager list alone; it traces its calls and schedules the delayed calls that
// show each pass. It takes the slot of a class no library of the player implements.
class ProbeBehaviour : public Behaviour
{
    // The probe is created through the class id kClassOffMeshLink, so this declaration, the
    // message handlers and the ORMEL_IMPLEMENT_CLASS line near the end of the file belong
    // together.
    ORMEL_DECLARE_OBJECT(OffMeshLink, Behaviour)
public:
    ProbeBehaviour(MemoryLabel label, ObjectCreationMode mode)
        : Behaviour(label, mode), m_UpdateNode(this), m_FixedNode(this), m_LateNode(this), m_ListNode(this)
    {
    }

    // Reads listOnly at the moment of adding. Changing the flag afterwards would leave the
    // behaviour in the managers it already joined, while its Update would trace as the other kind.
    void AddToManager() override
    {
        if (listOnly)
        {
            GetUpdateManager().AddBehaviour(m_ListNode, 0);
            return;
        }
        GetBehaviourManager().AddBehaviour(m_UpdateNode, 0);
        GetFixedBehaviourManager().AddBehaviour(m_FixedNode, 0);
        GetLateBehaviourManager().AddBehaviour(m_LateNode, 0);
    }
    // Unlinks all four nodes whatever listOnly says, so it does not depend on the flag still
    // having the value it had when the nodes were added.
    void RemoveFromManager() override
    {
        m_UpdateNode.RemoveFromList();
        m_FixedNode.RemoveFromList();
        m_LateNode.RemoveFromList();
        m_ListNode.RemoveFromList();
    }
    void Update() override
    {
        if (listOnly)
        {
            Trace("UpdateManager");
            return;
        }
        Trace("Update");
        // LateUpdate schedules with the same mode bits. The expected frame therefore has one
        // dynamic pass after Update and another after LateUpdate.
        Schedule("dynamic pass", DelayedCallManager::kRunDynamicFrameRate);
    }
    void FixedUpdate() override
    {
        Trace("FixedUpdate");
        // Scheduled anew in each fixed step, so a frame with two steps shows "fixed pass" twice,
        // each time after that step's physics.
        Schedule("fixed pass", DelayedCallManager::kRunFixedFrameRate);
    }
    void LateUpdate() override
    {
        Trace("LateUpdate");
        Schedule("dynamic pass", DelayedCallManager::kRunDynamicFrameRate);
    }

    // Ties the call to this probe through its instance id, with both times zero, so the matching
    // pass of the same frame runs it. The cast drops const only to fit the void pointer;
    // TraceDelayedCall reads the text back as const.
    void Schedule(const char* what, int modeBits)
    {
        if (scheduleCalls)
            GetDelayedCallManagerPtr()->CallDelayed(TraceDelayedCall, GetInstanceID(), (void*)what, nullptr, modeBits,
                                                    0.0f, 0.0f);
    }

    static void OnPause(Object*, int, MessageData& data) { Trace(data.GetData<bool>() ? "pause true" : "pause false"); }
    static void OnFocus(Object*, int, MessageData& data) { Trace(data.GetData<bool>() ? "focus true" : "focus false"); }
    // Cancels from inside the message handler, while the quit is still being announced to the
    // behaviours.
    static void OnQuit(Object*, int, MessageData&)
    {
        Trace("quit");
        if (s_CancelQuit)
            GetInputManager().CancelQuit();
    }
    // The parameter kind given here must fit what the handler reads: pause and focus call
    // GetData<bool>, while quit reads nothing.
    static void InitializeClass()
    {
        RegisterMessageHandler(kClassOffMeshLink, kApplicationPause, OnPause, kMessageParameterBool);
        RegisterMessageHandler(kClassOffMeshLink, kApplicationFocus, OnFocus, kMessageParameterBool);
        RegisterMessageHandler(kClassOffMeshLink, kApplicationQuit, OnQuit, kMessageParameterNone);
    }

    bool listOnly = false;
    // Switched off where the delayed calls would disturb the test: during the warm-up, in the
    // timing test and in the allocation test.
    bool scheduleCalls = true;
    // Shared by both probes. TearDown resets it, so that a later quit is not cancelled by
    // accident.
    static bool s_CancelQuit;

private:
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedNode;
    BehaviourListNode m_LateNode;
    BehaviourListNode m_ListNode;
};
bool ProbeBehaviour::s_CancelQuit = false;

// Lets a test decide whether the device is valid, whether it can recover and whether it presents
// at the end of the frame, and traces the calls that bound a frame. BeginFrame and EndFrame go to
// the base class first, so its call log stays complete.
class RecordingDevice : public RecordingGfxDevice
{
public:
    // The loop allocates nothing once warm: the log keeps only the frame under way.
    RecordingDevice() { SetCallKeeping(kKeepFrameCalls); }

    bool IsValidState() override { return valid; }
    // A successful recovery also makes the device valid, so the check before the rendering of the
    // same frame passes.
    bool RecoverInvalidState() override
    {
        Trace("RecoverInvalidState");
        if (recovers)
            valid = true;
        return recovers;
    }
    bool PresentsAtFrameEnd() override { return ready; }
    void BeginFrame() override
    {
        RecordingGfxDevice::BeginFrame();
        Trace("BeginFrame");
    }
    void EndFrame() override
    {
        RecordingGfxDevice::EndFrame();
        Trace("EndFrame");
    }
    void PresentFrame(const void*) override
    {
        Trace("Present");
        // The frame record is zeroed by the present: read it as the shell's present hook does.
        presentedFixedSteps = GetPlayerFrameStats().fixedStepCount;
        // Keeps a copy of the whole record, so a test can still read the sections after the frame
        // has ended.
        presentedStats = GetPlayerFrameStats();
    }

    bool valid = true;
    bool recovers = true;
    bool ready = true;
    // Stays at -1 until a frame has been presented, which no real step count can equal.
    int presentedFixedSteps = -1;
    PlayerFrameStats presentedStats = {};
};

// Seconds. The value only grows, across tests as well, so the engine never sees its clock run
// backwards; only Advance moves it.
double s_Clock = 100.0;
double FakeClock()
{
    return s_Clock;
}

// Pairs a slot with its name. The slot is a pointer to member, so one table serves whichever
// PlayerLoopHooks object it is applied to.
struct NamedHook
{
    PlayerLoopHook PlayerLoopHooks::*slot;
    const char* name;
};
// Takes the slot and the text from one word, so a table entry cannot trace under another hook's
// name.
#define PLAYER_HOOK(name) {&PlayerLoopHooks::name, #name}
// The order here means nothing for the frame; the expected order is in ExpectedFrame. A new hook
// needs an entry here to be recorded and a line there to be expected.
const NamedHook kHooks[] = {
    PLAYER_HOOK(AnimatorFixedApplyHook), PLAYER_HOOK(AnimatorApplyHook), PLAYER_HOOK(AnimatorEvaluateHook),
    PLAYER_HOOK(AnimatorFixedEvaluateHook), PLAYER_HOOK(PhysicsFixedStepHook), PLAYER_HOOK(PhysicsInterpolateHook),
    PLAYER_HOOK(PhysicsStoppedTimeHook), PLAYER_HOOK(PhysicsFramePassHook), PLAYER_HOOK(PhysicsPreStepHook),
    PLAYER_HOOK(Physics2DInterpolateHook), PLAYER_HOOK(Physics2DFixedStepHook), PLAYER_HOOK(NavigationUpdateHook),
    PLAYER_HOOK(LegacyAnimationSampleHook), PLAYER_HOOK(LegacyAnimationUpdateHook), PLAYER_HOOK(CanvasWorldBatchHook),
    PLAYER_HOOK(CanvasCameraBatchHook), PLAYER_HOOK(CanvasOverlayRenderHook), PLAYER_HOOK(CanvasPreUpdateHook),
    PLAYER_HOOK(CanvasCameraPlacementHook), PLAYER_HOOK(CanvasWillRenderHook), PLAYER_HOOK(ProceduralTextureUpdateHook),
    PLAYER_HOOK(RendererSceneFlagPassHook), PLAYER_HOOK(RendererSceneCleanupHook),
    PLAYER_HOOK(RenderTexturePoolReleaseHook), PLAYER_HOOK(TextLayoutCacheExpireHook),
    PLAYER_HOOK(IMGUIProcessEventQueueHook), PLAYER_HOOK(IMGUIRepaintHook), PLAYER_HOOK(ShellNotificationsHook),
    PLAYER_HOOK(GameCenterResultHook), PLAYER_HOOK(ParticleSystemBeginUpdateHook),
    PLAYER_HOOK(ParticleSystemEndUpdateHook), PLAYER_HOOK(LegacyParticlesUpdateHook), PLAYER_HOOK(RendererUpdateHook),
    PLAYER_HOOK(SkinnedMeshUpdateHook), PLAYER_HOOK(RenderCamerasHook), PLAYER_HOOK(ShaderFlushPendingUnloadsHook),
};
#undef PLAYER_HOOK

// One recording function per slot: the slot's index picks the name.
template <size_t Index>
void RecordHook()
{
    // A hook takes no argument and cannot be told which slot it sits in. The index is therefore a
    // template parameter, and each slot gets a function of its own.
    Trace(kHooks[Index].name);
}
// Expands to one assignment for each index. Index 0, for example, puts RecordHook<0> into
// AnimatorFixedApplyHook, and that function traces the name of entry 0.
template <size_t... Index>
void FillHooks(std::index_sequence<Index...>)
{
    ((GetPlayerLoopHooks().*(kHooks[Index].slot) = RecordHook<Index>), ...);
}

// Looks the key up by its name. The tests use this key because it moves the "Horizontal" axis that
// AxisProbe reads.
int RightKey()
{
    return KeyCodeFromName("right");
}

// Gives each test a fresh loop state, empty hooks, a recording device, the fake clock and two
// probes on one active game object. One probe sits in the three behaviour managers, the other in
// the update-manager list. TearDown has to undo all of it, because hooks, device, clock and input
// belong to the whole process.
class PlayerLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetPlayerLoopState();
        GetPlayerLoopHooks() = PlayerLoopHooks();
        // Fetched before the recording device takes its place; TearDown needs it to give the
        // engine its own device back.
        m_StartupDevice = PeekGfxDevice();
        m_Device = new RecordingDevice();
        SetGfxDevice(m_Device);
        SetIsWorldPlaying(true);
        TimeManager::SetRealtimeClock(FakeClock);
        GetTimeManager().SetTimeScale(1.0f);
        GetTimeManager().ResetTime();

        m_GameObject = CreateGameObjectWithComponentsAndFlags("Probe", false, 0, "Transform", nullptr);
        m_Probe = static_cast<ProbeBehaviour*>(CreateAndAddComponent(*m_GameObject, kClassOffMeshLink, nullptr));
        m_ListProbe = static_cast<ProbeBehaviour*>(CreateAndAddComponent(*m_GameObject, kClassOffMeshLink, nullptr));
        // Must be set before the game object is activated, because AddToManager chooses the lists
        // by this flag.
        m_ListProbe->listOnly = true;
        m_GameObject->Activate();
        // Past the first and the resume frame, which advance time in their own way.
        m_Probe->scheduleCalls = false;
        for (int i = 0; i < 3; ++i)
            Advance(0.02);
        // Calls are scheduled again only after the warm-up, so none from those frames is still
        // waiting when the test starts.
        m_Probe->scheduleCalls = true;
        s_Trace.clear();
    }
    void TearDown() override
    {
        // Releases the key and ends the input frame, so neither the held key nor its change
        // reaches the next test.
        GetInputManager().SetKeyState(RightKey(), false);
        GetInputManager().InputEndFrame();
        DestroyObjectHighLevel(m_GameObject);
        GetPlayerLoopHooks() = PlayerLoopHooks();
        // The order matters: the engine gets its own device back before the recording one is
        // deleted, so the current device never points to freed memory.
        SetGfxDevice(m_StartupDevice);
        delete m_Device;
        TimeManager::SetRealtimeClock(nullptr);
        SetIsWorldPlaying(true);
        GetTimeManager().SetTimeScale(1.0f);
        ProbeBehaviour::s_CancelQuit = false;
    }

    // Moves the clock first and then runs one frame, which therefore sees exactly this much time
    // pass. The result is PlayerLoop's own: false when a lost device made it skip the frame.
    static bool Advance(double seconds)
    {
        s_Clock += seconds;
        return PlayerLoop();
    }

    // What the frame traces, given the fixed steps it took, with or without the hooks
    // and while playing or not.
    static std::vector<std::string> ExpectedFrame(int fixedSteps, bool hooks, bool playing, bool stoppedTime)
    {
        std::vector<std::string> steps;
        // Adds a hook's name only when the hooks are filled. The probes' steps and the device's
        // calls are pushed directly, since they happen either way.
        auto hook = [&](const char* name) {
            if (hooks)
                steps.push_back(name);
        };
        hook("ProceduralTextureUpdateHook");
        hook("RendererSceneFlagPassHook");
        hook("RenderTexturePoolReleaseHook");
        hook("TextLayoutCacheExpireHook");
        if (hooks)
            steps.push_back("CanvasPreUpdateHook (axis 0)");
        // When the world plays, the input step has already run and the pressed key moved the axis
        // to 1. When it does not play, no input is read and the axis stays 0.
        steps.push_back(playing ? "pre-fixed pass (axis 1)" : "pre-fixed pass (axis 0)");
        if (stoppedTime)
            hook("PhysicsStoppedTimeHook");
        hook("ShellNotificationsHook");
        // The pre-step belongs to the frame, not to each step: two fixed steps give one
        // PhysicsPreStepHook but two FixedUpdate entries. While not playing, the loop body is
        // skipped even if the frame counted fixed steps.
        for (int step = 0; playing && step < fixedSteps; ++step)
        {
            if (step == 0)
                hook("PhysicsPreStepHook");
            steps.push_back("FixedUpdate");
            hook("AnimatorFixedEvaluateHook");
            hook("LegacyAnimationUpdateHook");
            hook("PhysicsFixedStepHook");
            hook("Physics2DFixedStepHook");
            hook("AnimatorFixedApplyHook");
            steps.push_back("fixed pass");
        }
        if (playing)
        {
            hook("PhysicsInterpolateHook");
            hook("Physics2DInterpolateHook");
        }
        hook("IMGUIProcessEventQueueHook");
        hook("NavigationUpdateHook");
        // Update and LateUpdate run with their delayed passes whether or not the world plays; only
        // the animation and physics work around them depends on it.
        steps.push_back("Update");
        steps.push_back("dynamic pass");
        if (playing)
        {
            hook("AnimatorEvaluateHook");
            hook("LegacyAnimationUpdateHook");
            hook("AnimatorApplyHook");
        }
        hook("ParticleSystemBeginUpdateHook");
        steps.push_back("LateUpdate");
        steps.push_back("dynamic pass");
        // Legacy particles skip frames whose delta time is below 0.0001 s.
        if (!stoppedTime)
            hook("LegacyParticlesUpdateHook");
        if (playing)
            hook("PhysicsFramePassHook");
        hook("ParticleSystemEndUpdateHook");
        hook("RendererUpdateHook");
        hook("SkinnedMeshUpdateHook");
        // Comes from the second probe, the one with listOnly set. It shows that this list runs
        // after the renderers and skinned meshes are updated and before the canvas work.
        steps.push_back("UpdateManager");
        hook("CanvasCameraPlacementHook");
        hook("CanvasWillRenderHook");
        hook("CanvasWorldBatchHook");
        hook("CanvasCameraBatchHook");
        steps.push_back("BeginFrame");
        hook("RenderCamerasHook");
        hook("CanvasOverlayRenderHook");
        hook("IMGUIRepaintHook");
        // The key still counts as pressed this late in the frame, because the frame's input is
        // ended only afterwards.
        steps.push_back("end-of-frame pass (key down)");
        steps.push_back("EndFrame");
        steps.push_back("Present");
        hook("RendererSceneCleanupHook");
        hook("ShaderFlushPendingUnloadsHook");
        hook("GameCenterResultHook");
        return steps;
    }

    RecordingDevice* m_Device = nullptr;
    GfxDevice* m_StartupDevice = nullptr;
    Ormel::GameObject* m_GameObject = nullptr;
    ProbeBehaviour* m_Probe = nullptr;
    ProbeBehaviour* m_ListProbe = nullptr;
};

// The passes that run before and after the frame's input are told apart by the axis
// value: a key that went down before the frame moves its axis in the frame's input step.
void AxisProbe(Object*, void* userData)
{
    // With the text "pre-fixed pass" and the axis at 1 this traces "pre-fixed pass (axis 1)", the
    // form ExpectedFrame builds.
    Trace(std::string(static_cast<const char*>(userData)) + " (axis " +
          IntToString((int)GetInputManager().GetAxisRaw("Horizontal")) + ")");
}
void KeyProbe(Object*, void* userData)
{
    Trace(std::string(static_cast<const char*>(userData)) +
          (GetInputManager().GetKeyDown(RightKey()) ? " (key down)" : " (key up)"));
}
// Hook slots take no arguments, so this wrapper supplies the text. The null object is fine because
// AxisProbe ignores it.
void CanvasPreUpdateAxis()
{
    AxisProbe(nullptr, (void*)"CanvasPreUpdateHook");
}

// Work that takes a known time by the clock the frame record reads.
uint64_t CoarseNanoseconds()
{
    // The coarse clock advances in the kernel's ticks. Measuring the work with the same clock as
    // the record makes ten milliseconds here at least ten there, which the lower bounds in the
    // test rely on.
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    // The seconds are widened to 64 bits before the multiplication, which would overflow 32 bits
    // from the fifth second on.
    return (uint64_t)now.tv_sec * 1000000000u + (uint64_t)now.tv_nsec;
}
// Spins until the time has passed. The duration is a template parameter, so Work<10> is a plain
// function without arguments and fits a hook slot.
template <int Milliseconds>
void Work()
{
    uint64_t start = CoarseNanoseconds();
    while (CoarseNanoseconds() - start < Milliseconds * 1000000ull)
    {
    }
}
void WorkInDelayedCall(Object*, void*)
{
    Work<10>();
}
} // namespace

TEST_F(PlayerLoopTest, OneFrameRunsItsStepsInTheFixedOrder)
{
    struct Case
    {
        const char* what;
        bool hooks;
        bool playing;
        float timeScale;
    };
    // Each case changes one thing against the first. The empty slots must leave the rest of the
    // order as it is, and stopped time must swap the legacy particle update for
    // PhysicsStoppedTimeHook.
    const Case cases[] = {
        {"every hook filled", true, true, 1.0f},
        {"no hook filled: empty slots are skipped", false, true, 1.0f},
        {"not playing: fixed steps consumed, no fixed work, no input", true, false, 1.0f},
        {"time stopped", true, true, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GetPlayerLoopHooks() = PlayerLoopHooks();
        if (c.hooks)
        {
            FillHooks(std::make_index_sequence<std::size(kHooks)>());
            // Has to follow FillHooks, which fills this slot too and would overwrite it.
            GetPlayerLoopHooks().CanvasPreUpdateHook = CanvasPreUpdateAxis;
        }
        SetIsWorldPlaying(c.playing);
        GetTimeManager().SetTimeScale(c.timeScale);
        // Pressed before the frame starts, so the passes ahead of the input step still read axis 0
        // and those behind it read 1.
        GetInputManager().SetKeyState(RightKey(), true);
        DelayedCallManager& calls = *GetDelayedCallManagerPtr();
        // Both calls are scheduled again in each case: one for the pass before the fixed steps,
        // one for the pass at the end of the frame.
        calls.CallDelayed(AxisProbe, m_Probe->GetInstanceID(), (void*)"pre-fixed pass", nullptr,
                          DelayedCallManager::kRunStartupFrame, 0.0f, 0.0f);
        calls.CallDelayed(KeyProbe, m_Probe->GetInstanceID(), (void*)"end-of-frame pass", nullptr,
                          DelayedCallManager::kEndOfFrame, 0.0f, 0.0f);
        s_Trace.clear();

        ASSERT_TRUE(Advance(0.05));
        // The count is read from the frame and not assumed: 0.05 s hold two and a half steps of
        // 0.02 s, so time left over from earlier frames can make it two or three.
        int steps = m_Device->presentedFixedSteps;
        if (c.timeScale > 0.0f)
        {
            EXPECT_GE(steps, 2) << "0.05 s hold two fixed steps of 0.02 s";
        }
        // The whole trace is compared, so a step that is missing, doubled or moved fails, as does
        // one that should not run in this case.
        EXPECT_EQ(s_Trace, ExpectedFrame(steps, c.hooks, c.playing, c.timeScale == 0.0f));
        EXPECT_FALSE(GetInputManager().GetKeyDown(RightKey())) << "the frame's input ends with the frame";

        GetInputManager().SetKeyState(RightKey(), false);
        SetIsWorldPlaying(true);
        GetTimeManager().SetTimeScale(1.0f);
        GetPlayerLoopHooks() = PlayerLoopHooks();
        // A plain frame between the cases processes the released key and the restored time scale,
        // so the next press counts as a new one.
        Advance(0.02);
    }
}

// Each section of the frame record takes the time of its own work and none of the untimed
// work next to it. The record is read at the present; the render section, timed past the
// present, shows in the next frame's record.
TEST_F(PlayerLoopTest, FrameRecordSectionsTakeTheirOwnWorkAndNotTheirNeighbours)
{
    // Ten milliseconds of own work against sixty beside it. A section that takes its neighbour in
    // reads at least 70 ms, while a clean one has 60 ms of room for waits.
    const uint64_t ownWork = 10000000u;
    const uint64_t neighbourWork = 60000000u;
    struct Case
    {
        const char* what;
        PlayerLoopHook PlayerLoopHooks::*timed;
        PlayerLoopHook PlayerLoopHooks::*untimed;
        uint64_t PlayerFrameStats::*section;
        uint64_t PlayerFrameStats::*beside;
    };
    // Each row puts the work next to a border between two sections. A null timed hook means that
    // the own work runs as a delayed call, and a null beside means that no second section is
    // checked.
    const Case cases[] = {
        {"physics, then the untimed fixed apply", &PlayerLoopHooks::PhysicsFixedStepHook,
         &PlayerLoopHooks::AnimatorFixedApplyHook, &PlayerFrameStats::physicsTicks, &PlayerFrameStats::delayedCallTicks},
        {"fixed animation, after the untimed pre-step", &PlayerLoopHooks::AnimatorFixedEvaluateHook,
         &PlayerLoopHooks::PhysicsPreStepHook, &PlayerFrameStats::animationTicks, &PlayerFrameStats::fixedBehaviourTicks},
        {"animation, then the untimed particle start", &PlayerLoopHooks::AnimatorEvaluateHook,
         &PlayerLoopHooks::ParticleSystemBeginUpdateHook, &PlayerFrameStats::animationTicks,
         &PlayerFrameStats::behaviourTicks},
        {"skinning, after the untimed renderer update", &PlayerLoopHooks::SkinnedMeshUpdateHook,
         &PlayerLoopHooks::RendererUpdateHook, &PlayerFrameStats::skinningTicks, &PlayerFrameStats::renderTicks},
        {"delayed calls, after the untimed navigation", nullptr, &PlayerLoopHooks::NavigationUpdateHook,
         &PlayerFrameStats::delayedCallTicks, &PlayerFrameStats::behaviourTicks},
        {"render, then the untimed scene cleanup", &PlayerLoopHooks::CanvasOverlayRenderHook,
         &PlayerLoopHooks::RendererSceneCleanupHook, &PlayerFrameStats::renderTicks, nullptr},
    };
    // The probe's own delayed calls would otherwise add to the delayed-call section, which one row
    // measures.
    m_Probe->scheduleCalls = false;
    // The sections are wall time: a process that waits for a core inside a section (a machine
    // running more programs than it has cores) adds that wait to it, but never takes time away.
    // A section that takes its neighbour's work in reads that work in every frame, so a case is
    // judged on the shortest of up to three frames.
    const int kFrames = 3;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PlayerFrameStats stats;
        for (int frame = 0; frame < kFrames; ++frame)
        {
            // Emptied in each round, so no work from the round or case before is still installed.
            GetPlayerLoopHooks() = PlayerLoopHooks();
            if (c.timed != nullptr)
                GetPlayerLoopHooks().*c.timed = Work<10>;
            else
                GetDelayedCallManagerPtr()->CallDelayed(WorkInDelayedCall, m_Probe->GetInstanceID(), nullptr, nullptr,
                                                        DelayedCallManager::kRunDynamicFrameRate, 0.0f, 0.0f);
            GetPlayerLoopHooks().*c.untimed = Work<60>;
            ASSERT_TRUE(Advance(0.02));
            // The fixed hooks run once for each step. With two steps their work would count twice
            // and the upper bounds would no longer fit.
            ASSERT_EQ(m_Device->presentedFixedSteps, 1);
            if (c.section == &PlayerFrameStats::renderTicks)
            {
                // The render section closes only after its own present, so a second frame with
                // empty hooks brings the value out without adding work to it.
                GetPlayerLoopHooks() = PlayerLoopHooks();
                ASSERT_TRUE(Advance(0.02));
            }
            stats = m_Device->presentedStats;
            // Waiting can only lengthen a section, so the lower bound must hold in every round;
            // the upper bounds are judged on the last round alone.
            EXPECT_GE(stats.*c.section, ownWork);
            // Stops at the first round that meets both upper bounds. If none does, the checks
            // after the loop report the numbers of the third.
            if (stats.*c.section < ownWork + neighbourWork && (c.beside == nullptr || stats.*c.beside < neighbourWork))
                break;
        }
        EXPECT_LT(stats.*c.section, ownWork + neighbourWork);
        if (c.beside != nullptr)
        {
            EXPECT_LT(stats.*c.beside, neighbourWork);
        }
    }
}

TEST_F(PlayerLoopTest, AFrameStartedInsideAFrameIsRefusedAndTheOuterFrameGoesOn)
{
    static bool s_InnerResult = false;
    // Calls the loop from the middle of a running frame, ahead of Update, so the trace also shows
    // whether the outer frame carries on after the refusal.
    GetPlayerLoopHooks().NavigationUpdateHook = [] { s_InnerResult = PlayerLoop(); };
    LogRecorder log;
    int frame = GetTimeManager().GetFrameCount();
    EXPECT_TRUE(Advance(0.02));
    // The refused call returns true, the same as a frame that ran. Only the log and the frame
    // count tell the two apart.
    EXPECT_TRUE(s_InnerResult);
    EXPECT_EQ(GetTimeManager().GetFrameCount(), frame + 1);
    ASSERT_EQ(log.Count(), 1u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, "PlayerLoop called recursively!");
    EXPECT_EQ(log.GetMessages()[0].mode, kLogModeError);
    // One Update, not two: the inner call ran no scripts of its own.
    EXPECT_EQ(std::count(s_Trace.begin(), s_Trace.end(), "Update"), 1);
    EXPECT_EQ(s_Trace.back(), "Present");

    // The flag was cleared: the next frame runs.
    GetPlayerLoopHooks().NavigationUpdateHook = nullptr;
    s_Trace.clear();
    EXPECT_TRUE(Advance(0.02));
    EXPECT_EQ(std::count(s_Trace.begin(), s_Trace.end(), "Update"), 1);
}

TEST_F(PlayerLoopTest, ALostDeviceSkipsTheWholeFrameUnlessItRecovers)
{
    LogRecorder log;
    int frame = GetTimeManager().GetFrameCount();
    m_Device->valid = false;
    m_Device->recovers = false;
    // A frame skipped at its start is the case in which the loop returns false.
    EXPECT_FALSE(Advance(0.02));
    EXPECT_EQ(s_Trace, std::vector<std::string>{"RecoverInvalidState"}) << "no script ran, nothing rendered";
    EXPECT_EQ(GetTimeManager().GetFrameCount(), frame) << "time did not advance";
    ASSERT_EQ(log.Count(), 1u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, "Skipped frame because GfxDevice is in invalid state (device lost)");

    log.Clear();
    s_Trace.clear();
    m_Device->recovers = true;
    EXPECT_TRUE(Advance(0.02));
    // The recovery is tried before anything else in the frame, and the same frame then runs in
    // full.
    EXPECT_EQ(s_Trace.front(), "RecoverInvalidState");
    EXPECT_EQ(std::count(s_Trace.begin(), s_Trace.end(), "Update"), 1);
    EXPECT_TRUE(log.Empty()) << log.Texts();

    // Lost between the scripts and the rendering: only the rendering is skipped.
    static RecordingDevice* s_Device = m_Device;
    // This hook is the last one before BeginFrame, so the device is valid when the frame starts
    // and lost when the rendering is about to begin.
    GetPlayerLoopHooks().CanvasCameraBatchHook = [] {
        s_Device->valid = false;
        s_Device->recovers = false;
    };
    GetPlayerLoopHooks().RenderCamerasHook = [] { Trace("RenderCamerasHook"); };
    s_Trace.clear();
    // The scripts did run, so the frame counts as done and the loop returns true although nothing
    // was rendered.
    EXPECT_TRUE(Advance(0.02));
    ASSERT_EQ(log.Count(), 1u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text,
              "Skipped rendering frame because GfxDevice is in invalid state (device lost)");
    EXPECT_EQ(std::count(s_Trace.begin(), s_Trace.end(), "RenderCamerasHook"), 0);
    EXPECT_EQ(std::count(s_Trace.begin(), s_Trace.end(), "LateUpdate"), 1);
}

TEST_F(PlayerLoopTest, ADeviceNotReadyPresentsOnlyUntilTheFirstPresentAndAfterAResolutionChange)
{
    m_Device->ready = false;
    // The warm-up frames already presented on a ready device. Without this second reset the next
    // present would not be the first.
    ResetPlayerLoopState();
    auto presents = [] { return std::count(s_Trace.begin(), s_Trace.end(), "Present"); };
    Advance(0.02);
    EXPECT_EQ(presents(), 1) << "nothing was presented before";
    s_Trace.clear();
    Advance(0.02);
    EXPECT_EQ(presents(), 0) << "the frame stays pending";
    s_Trace.clear();
    Advance(0.02);
    // The pending frame is presented when the next frame starts, and this one is not.
    EXPECT_EQ(presents(), 1);
    EXPECT_EQ(s_Trace.front(), "Present");

    GetScreenManager().RequestResolution(320, 480, 0, -1);
    Advance(0.02);
    s_Trace.clear();
    // The frame before this one takes the request in, and its trace is cleared. Only this frame
    // must present at its own end although the device is still not ready.
    Advance(0.02);
    EXPECT_EQ(s_Trace.back(), "Present") << "a resolution change makes the next frame count as the first";
}

TEST_F(PlayerLoopTest, NothingIsAllocatedByTheLoopAfterWarmUp)
{
    static int s_HookCalls = 0;
    // Counts calls instead of tracing names: building a string for each hook could allocate and
    // would be charged to the loop.
    for (const NamedHook& hook : kHooks)
        GetPlayerLoopHooks().*(hook.slot) = [] { ++s_HookCalls; };
    m_Probe->scheduleCalls = false;
    // These frames let the containers and pools grow to the size that a frame of 0.05 s needs
    // before the counting starts.
    for (int i = 0; i < 3; ++i)
        Advance(0.05);
    // Adds up the blocks in use over the engine's allocators. It finds memory that is kept, but
    // not a block that is allocated and freed in between; the two allocation counters cover that.
    auto liveBlocks = [] {
        long blocks = 0;
        MemoryManager& memory = GetMemoryManager();
        for (int i = 0; i < memory.GetAllocatorCount(); ++i)
            blocks += memory.GetAllocatorAt(i)->GetBlockCount();
        return blocks;
    };
    // The probes still trace, so the list gets its room now; growing during the measured frames
    // would count as an allocation.
    s_Trace.reserve(4096);
    long blocksBefore = liveBlocks();
    int64_t newsBefore = OperatorNewCount();
    long engineAllocationsBefore = EngineAllocationCount();
    ASSERT_GT(engineAllocationsBefore, 0) << "the start-up's allocations were counted: the wrapping is in place";
    for (int i = 0; i < 5; ++i)
        Advance(0.05);
    EXPECT_EQ(OperatorNewCount() - newsBefore, 0);
    EXPECT_EQ(EngineAllocationCount() - engineAllocationsBefore, 0);
    EXPECT_EQ(liveBlocks() - blocksBefore, 0);
    // Five frames of 0.05 s hold 0.25 s, which is twelve steps of 0.02 s; ten is the bound, so
    // that a loop that did nothing cannot pass.
    EXPECT_GE(std::count(s_Trace.begin(), s_Trace.end(), "FixedUpdate"), 10) << "the frames did run";
    EXPECT_GE(s_HookCalls, 5 * 30);
}

TEST_F(PlayerLoopTest, PauseStatesAndTheirMessages)
{
    struct Step
    {
        int request;
        int state;
        std::vector<std::string> messages;
    };
    // The rows build on each other: each request meets the state the row before it left. A silent
    // pause does not replace a normal one, resuming from a silent pause still sends "pause false",
    // and the unknown request 7 changes nothing.
    const Step steps[] = {
        {kPlayerPaused, kPlayerPaused, {"pause true"}},
        {kPlayerPausedWithoutNotification, kPlayerPaused, {}},
        {kPlayerRunning, kPlayerRunning, {"pause false"}},
        {kPlayerRunning, kPlayerRunning, {}},
        {kPlayerPausedWithoutNotification, kPlayerPausedWithoutNotification, {}},
        {kPlayerRunning, kPlayerRunning, {"pause false"}},
        {7, kPlayerRunning, {}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.request);
        s_Trace.clear();
        SetPlayerPause(step.request);
        EXPECT_EQ(GetPlayerState(), step.state);
        // Each of the two probes on the game object gets the message.
        std::vector<std::string> expected;
        // Doubles each entry: {"pause true"} becomes "pause true" twice, once for each probe.
        for (const std::string& message : step.messages)
            expected.insert(expected.end(), {message, message});
        EXPECT_EQ(s_Trace, expected);
    }
}

TEST_F(PlayerLoopTest, RunInBackgroundFromScriptsIsStoredAndTurningItOnResumes)
{
    // The player loop hands Application.runInBackground's internal call in itself.
    PlayerSettings& settings = *GetPlayerSettingsPtr();
    bool saved = settings.runInBackground;
    settings.runInBackground = false;
    SetPlayerPause(kPlayerPaused);
    // The stored setting is already false, so this is the case without a change, tried while the
    // player is paused.
    OrmelEngine::Application::set_runInBackground(false);
    EXPECT_EQ(GetPlayerState(), kPlayerPaused) << "unchanged: nothing happens";
    s_Trace.clear();
    // Switching the setting on resumes a paused player at once and sends the usual message,
    // without a call to SetPlayerPause.
    OrmelEngine::Application::set_runInBackground(true);
    EXPECT_TRUE(settings.runInBackground);
    EXPECT_EQ(GetPlayerState(), kPlayerRunning);
    EXPECT_EQ(s_Trace, (std::vector<std::string>{"pause false", "pause false"}));

    SetPlayerPause(kPlayerPaused);
    OrmelEngine::Application::set_runInBackground(false);
    EXPECT_FALSE(settings.runInBackground);
    EXPECT_EQ(GetPlayerState(), kPlayerPaused) << "turning it off does not pause";
    // Leaves the player running for the next test, since TearDown does not touch the pause state.
    SetPlayerPause(kPlayerRunning);
    settings.runInBackground = saved;
}

TEST_F(PlayerLoopTest, FocusMessagesGoOnlyToContentNewerThan261f3)
{
    BuildSettings& build = GetBuildSettings();
    int32_t version = build.versionNumber;
    struct Case
    {
        const char* version;
        bool sent;
    };
    // The bound itself is excluded: 2.6.1f3 gets no message, and neither does content without a
    // version.
    for (const Case& c : {Case{"4.6.3p1", true}, Case{"2.6.1f3", false}, Case{"", false}})
    {
        SCOPED_TRACE(c.version);
        // Drops the decision remembered from the case before; otherwise the first version would
        // settle all three.
        ResetPlayerLoopState();
        build.versionNumber = (int32_t)ParseVersionString(c.version);
        s_Trace.clear();
        SetPlayerFocus(false);
        // Decided at the first call: a later version change does not count.
        build.versionNumber = (int32_t)ParseVersionString(c.sent ? "2.0.0" : "4.6.3p1");
        SetPlayerFocus(true);
        std::vector<std::string> expected;
        // Both probes hear of each change, so two calls give four messages.
        if (c.sent)
            expected = {"focus false", "focus false", "focus true", "focus true"};
        EXPECT_EQ(s_Trace, expected);
    }
    build.versionNumber = version;
}

TEST_F(PlayerLoopTest, AScriptThatCancelsTheQuitKeepsThePlayerRunning)
{
    ProbeBehaviour::s_CancelQuit = true;
    // A cancelled quit returns false and leaves neither a stopped state nor a pending request
    // behind, as the next two checks show.
    EXPECT_FALSE(PlayerQuit(true, false));
    EXPECT_EQ(GetPlayerState(), kPlayerRunning);
    EXPECT_FALSE(GetInputManager().GetQuitRequested());
    // Both probes are told, although the first one asked to cancel already.
    EXPECT_EQ(s_Trace, (std::vector<std::string>{"quit", "quit"}));
    s_Trace.clear();
    EXPECT_TRUE(Advance(0.02));
    EXPECT_EQ(std::count(s_Trace.begin(), s_Trace.end(), "Update"), 1) << "frames go on";
}

TEST_F(PlayerLoopTest, TheStartUpsRenderingHooksUpdateTheRenderersAndRenderEveryCameraOnceAFrame)
{
    ASSERT_EQ(g_StartupLoopHooks.RendererUpdateHook, &UpdateAllRenderers);
    ASSERT_NE(g_StartupLoopHooks.RenderCamerasHook, nullptr);
    // Just these two slots are filled, so the render targets recorded in the frame come from the
    // camera pass alone and not from other start-up hooks.
    GetPlayerLoopHooks().RendererUpdateHook = g_StartupLoopHooks.RendererUpdateHook;
    GetPlayerLoopHooks().RenderCamerasHook = g_StartupLoopHooks.RenderCamerasHook;
    RecordingGfxDevice::FillCapabilities(gGraphicsCaps);

    // A screen camera, a camera drawing into a texture, and a renderer that moves.
    Ormel::GameObject* screen = CreateGameObjectWithComponents("Screen", "Transform", "Camera", nullptr);
    Ormel::GameObject* textured = CreateGameObjectWithComponents("Textured", "Transform", "Camera", nullptr);
    auto* texture = static_cast<RenderTexture*>(CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
    texture->AfterLoad(kAfterLoadDefault);
    // Sends this camera's picture to the texture, while the other one keeps drawing to the back
    // buffer.
    textured->QueryComponent<Camera>()->SetTargetBuffers(texture);
    Ormel::GameObject* moving = CreateGameObjectWithComponents("Moving", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    auto* renderer = moving->QueryComponent<MeshRenderer>();

    for (int frame = 0; frame < 2; ++frame)
    {
        // Setting the position before each frame makes the renderer's transform data stale again,
        // so each round has something to update.
        moving->GetTransform()->SetLocalPosition(Vector3f((float)frame, 0.0f, 0.0f));
        ASSERT_TRUE(renderer->IsTransformInfoOutOfDate());
        ASSERT_TRUE(Advance(0.02));
        EXPECT_FALSE(renderer->IsQueuedForTransformUpdate()) << frame;
        EXPECT_FALSE(renderer->IsTransformInfoOutOfDate()) << frame;
        // The texture's camera, then the screen's, once each.
        std::vector<GfxCall> targets = m_Device->GetCalls().Calls("SetRenderTargets");
        ASSERT_EQ(targets.size(), 2u) << frame;
        // The device log keeps call arguments as raw bytes. Argument 1 holds the pointer to the
        // colour surface, which is read back here to tell the two cameras apart.
        EXPECT_EQ(*reinterpret_cast<RenderSurfaceBase* const*>(targets[0].Bytes(1)), texture->GetColorSurface());
        EXPECT_EQ(*reinterpret_cast<RenderSurfaceBase* const*>(targets[1].Bytes(1)), m_Device->GetBackBufferColorSurface());
        // Each camera loads its view once; its loops load it again around their drawing.
        EXPECT_GE(m_Device->GetCalls().Count("SetViewMatrix"), 2) << frame;
    }
    DestroyObjectHighLevel(moving);
    DestroyObjectHighLevel(textured);
    DestroyObjectHighLevel(screen);
    // Destroyed after the camera that draws into it, so no camera is left with a missing target.
    DestroyObjectHighLevel(texture);
}

// The start-up's GUI hooks are the manager's passes: the frame's click reaches OnGUI before
// Update, a used click leaves the queue, and the repaint after the cameras clears the input
// reset flag, so the frame's input survives. Without a repaint the flag resets the input at the
// frame's end.
TEST_F(PlayerLoopTest, TheStartUpsGUIHooksRunTheInputPassAndTheRepaintWhichKeepsTheInputFromBeingReset)
{
    ASSERT_EQ(g_StartupLoopHooks.IMGUIProcessEventQueueHook, &IMGUIProcessInputEvents);
    ASSERT_EQ(g_StartupLoopHooks.IMGUIRepaintHook, &IMGUIRepaint);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.IMGUIProcessEventQueueHook = g_StartupLoopHooks.IMGUIProcessEventQueueHook;
    hooks.IMGUIRepaintHook = g_StartupLoopHooks.IMGUIRepaintHook;
    // The hooks work on the GUI manager, so it must exist before the frame runs; it is destroyed
    // again at the end of the test.
    CreateIMGUIManager();
    imguitest::FakeGUIBehaviour gui("gui");
    gui.body = [](GUIState&, InputEvent& event) {
        if (event.GetType() == kMouseDown)
        {
            Trace("OnGUI uses the click");
            // Marking the event as used is what takes it out of the queue; events of other kinds
            // pass through untouched.
            event.type = kUsed;
        }
    };
    GetIMGUIManager().AddBehaviour(gui.GetGUINode());
    imguitest::GUICalls().clear();

    InputEvent click;
    click.type = kMouseDown;
    GetInputEventQueue().Push(click);
    GetInputManager().SetKeyState(RightKey(), true);
    // Asks for the input to be reset at the end of the frame. Whether the repaint withdraws this
    // request is what both halves of the test look at.
    GetInputManager().SetResetInputAtFrameEnd(true);
    ASSERT_TRUE(Advance(0.02));
    const auto clicked = std::find(s_Trace.begin(), s_Trace.end(), "OnGUI uses the click");
    ASSERT_NE(clicked, s_Trace.end());
    EXPECT_LT(clicked - s_Trace.begin(), std::find(s_Trace.begin(), s_Trace.end(), "Update") - s_Trace.begin());
    EXPECT_EQ(imguitest::GUICalls(), (std::vector<std::string>{"gui:1:8", "gui:1:0", "gui:1:8", "gui:1:7"}));
    EXPECT_FALSE(GetInputManager().GetResetInputAtFrameEnd());
    // The key is still down after the first frame, and the second half needs it that way to show a
    // real reset.
    EXPECT_TRUE(GetInputManager().GetKey(RightKey()));

    // With the slot empty nothing withdraws the request, so this frame is the counter-check to the
    // first one.
    hooks.IMGUIRepaintHook = nullptr;
    GetInputManager().SetResetInputAtFrameEnd(true);
    ASSERT_TRUE(Advance(0.02));
    EXPECT_FALSE(GetInputManager().GetResetInputAtFrameEnd());
    EXPECT_FALSE(GetInputManager().GetKey(RightKey())) << "the flag reset the input at the frame's end";
    DestroyIMGUIManager();
}

// A renderer seen in frame 1 and out of view from frame 2 is told it became invisible when
// frame 3 starts; the frame's renderers without a component go when the frame has rendered.
TEST_F(PlayerLoopTest, TheStartUpsRendererSceneHooksTellRenderersWhatTheyBecameAndDropTheFramesRenderers)
{
    ASSERT_NE(g_StartupLoopHooks.RendererSceneFlagPassHook, nullptr);
    ASSERT_NE(g_StartupLoopHooks.RendererSceneCleanupHook, nullptr);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    // Takes the whole set, because flag pass, culling, rendering and clean-up have to work
    // together for the visibility to change.
    hooks = g_StartupLoopHooks;
    RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
    Ormel::GameObject* screen = CreateGameObjectWithComponents("Screen", "Transform", "Camera", nullptr);
    Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->SetBounds(AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    Ormel::GameObject* box = CreateGameObjectWithComponents("Box", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    box->QueryComponent<MeshFilter>()->SetSharedMesh(mesh->GetInstanceID());
    // Ten units in front of the camera at the origin; the move to -10 later puts the box behind
    // it.
    box->GetTransform()->SetLocalPosition(Vector3f(0, 0, 10));
    auto* renderer = box->QueryComponent<MeshRenderer>();

    ASSERT_TRUE(Advance(0.02));
    EXPECT_TRUE(renderer->IsVisibleInScene());
    box->GetTransform()->SetLocalPosition(Vector3f(0, 0, -10));
    // An entry without a component, added between two frames. It must last until the rendering and
    // be gone when Advance returns, which the count of 0 confirms.
    GetRendererScene().GetIntermediateRenderers().AddRenderer(new MeshIntermediateRenderer());
    ASSERT_TRUE(Advance(0.02));
    // The flag pass at the start of this frame still works with what the frame before saw, so the
    // change shows one frame late.
    EXPECT_TRUE(renderer->IsVisibleInScene()) << "seen in the frame before";
    EXPECT_EQ(GetRendererScene().GetIntermediateRenderers().GetRendererCount(), 0u);
    ASSERT_TRUE(Advance(0.02));
    EXPECT_FALSE(renderer->IsVisibleInScene());
    // Empties the slots before the objects are destroyed, so no start-up hook is left for whatever
    // runs next.
    hooks = PlayerLoopHooks();
    DestroyObjectHighLevel(box);
    DestroyObjectHighLevel(mesh);
    DestroyObjectHighLevel(screen);
}

TEST(PlayerStartup, TheNeighboursStartUpStepsRanAtTheirPoints)
{
    // The shader language entry directly follows LoadBuiltinShadersHook because that step looks at
    // the global sheet itself: the sheet already exists when the built-in shaders are loaded.
    EXPECT_EQ(g_EngineSteps, (std::vector<std::string>{"CreateTemporaryRenderTexturePoolHook", "CreateIMGUIManagerHook",
                                                      "LoadBuiltinShadersHook", "shader language up",
                                                      "SendHardwareReportHook", "SetGUIDefaultFontHook"}))
        << g_StartupConsole;
}

TEST(PlayerStartup, TheLoops2DHooksReachWhatever2DModuleIsRegistered)
{
    // Stands in for the 2D module and only counts how often each entry is reached.
    struct Recording2D : IPhysics2D
    {
        int fixedSteps = 0;
        int interpolations = 0;
        void FixedUpdate() override { ++fixedSteps; }
        void Interpolate() override { ++interpolations; }
    } recording;
    ASSERT_NE(g_StartupLoopHooks.Physics2DFixedStepHook, nullptr);
    ASSERT_NE(g_StartupLoopHooks.Physics2DInterpolateHook, nullptr);
    IPhysics2D* running = GetPhysics2DModule();
    EXPECT_NE(running, nullptr) << "the 2D module starts with the classes";
    // The hooks were installed long before this module was registered. That the calls reach it
    // shows that they look the module up at each call.
    SetPhysics2DModule(&recording);
    g_StartupLoopHooks.Physics2DFixedStepHook();
    g_StartupLoopHooks.Physics2DInterpolateHook();
    // Without a module the entries do nothing.
    SetPhysics2DModule(nullptr);
    g_StartupLoopHooks.Physics2DFixedStepHook();
    g_StartupLoopHooks.Physics2DInterpolateHook();
    // The recording module is a local, so the running one must be back in place before the
    // function returns.
    SetPhysics2DModule(running);
    EXPECT_EQ(recording.fixedSteps, 1);
    EXPECT_EQ(recording.interpolations, 1);
}

TEST(PlayerStartup, TheVersionLineIsPrintedOnceAndAMissingMainDataStopsTheStart)
{
    size_t first = g_StartupConsole.find("Initialize engine version: 4.6.3p1 (3b41c07d95e2)\n");
    ASSERT_NE(first, std::string::npos) << g_StartupConsole;
    // Searches again from just behind the first match, so a second version line anywhere later
    // would be found.
    EXPECT_EQ(g_StartupConsole.find("Initialize engine version", first + 1), std::string::npos);

    ConsoleCapture console;
    // Called again after the start-up has already done it, this succeeds and prints nothing.
    EXPECT_TRUE(InitializeEngineGraphics());
    EXPECT_EQ(console.GetText(), "");

    // Neither folder exists, so the start stops at the missing file. The message is all the
    // console holds, which also shows that the version line is not printed again.
    EXPECT_FALSE(PlayerInitEngineNoGraphics("/nonexistent/Data", "/nonexistent"));
    EXPECT_EQ(console.GetText(), "No mainData file was found, quitting player!\n");
}

// Names InitializeClass as the class's set-up function, which is how the pause, focus and quit
// handlers get registered.
ORMEL_IMPLEMENT_CLASS(ProbeBehaviour, ProbeBehaviour::InitializeClass, nullptr, nullptr);

TEST_F(PlayerLoopTest, TheStartUpsParticleHooksUpdateTheListedSystemsEveryFrame)
{
    ASSERT_NE(g_StartupLoopHooks.ParticleSystemBeginUpdateHook, nullptr);
    ASSERT_EQ(g_StartupLoopHooks.ParticleSystemEndUpdateHook, &ParticleSystem::EndUpdateAll);
    // Begin and end are installed as a pair, because the end hook completes the update that the
    // begin hook started.
    GetPlayerLoopHooks().ParticleSystemBeginUpdateHook = g_StartupLoopHooks.ParticleSystemBeginUpdateHook;
    GetPlayerLoopHooks().ParticleSystemEndUpdateHook = g_StartupLoopHooks.ParticleSystemEndUpdateHook;
    Ormel::GameObject* gameObject = CreateGameObjectWithComponents("Sparks", "Transform", nullptr);
    std::string error;
    auto* system = static_cast<ParticleSystem*>(AddComponentByClassName(*gameObject, "ParticleSystem", error));
    ASSERT_NE(system, nullptr) << error;
    // No particles by rate, so the one from Emit is the only one and index 0 refers to it.
    system->GetEmissionModule().rate.scalar = 0.0f;
    system->Play();
    system->Emit(1);
    system->GetParticles().velocity[0] = Vector3f(0, 0, 1);
    // Half a second: long enough to outlast the two frames of 0.02 s below and short enough to run
    // out in the loop after them.
    system->GetParticles().lifetime[0] = 0.5f;
    ASSERT_TRUE(Advance(0.02));
    ASSERT_TRUE(Advance(0.02));
    // The frame's update ran and was finished by the end hook: no job is left pending.
    EXPECT_GT(system->GetTime(), 0.0f);
    EXPECT_GT(system->GetParticles().position[0].z, 0.0f);
    EXPECT_FALSE(ParticleSystem::HasPendingJobs());
    // Stopped and empty, the end hook retires it.
    system->Stop();
    // Forty frames of 0.02 s are 0.8 s, more than the particle's life of 0.5 s. The bound ends the
    // loop if the system never stops.
    for (int frame = 0; frame < 40 && system->IsPlaying(); ++frame)
        ASSERT_TRUE(Advance(0.02));
    EXPECT_FALSE(system->IsPlaying());
    // The index -1 says that the system is no longer in the list of updated systems, not merely
    // that it has stopped playing.
    EXPECT_EQ(system->GetListIndex(), -1);
    DestroyObjectHighLevel(gameObject);
}
