#include "Runtime/Player/PlayerLoop.h"

#include <time.h>

#include <cmath>

#include "Runtime/Misc/IAudio.h"
#include "Runtime/Brevix/ScriptingInvocation.h"
#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Scene/PluginMessageQueue.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/ModuleRegistration.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Core/WebFile/WebFileDecoder.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Scene/GameObjectQueries.h"
#include "Runtime/iOS/ScreenManager.h"

namespace
{
PlayerLoopHooks s_Hooks = {};
PlayerFrameStats s_FrameStats = {};
bool s_InLoop = false;
bool s_FramePendingPresent = false;
bool s_PresentedOnce = false;
int32_t s_PlayerState = kPlayerRunning;
// -1 not decided yet, else whether focus messages are sent.
int s_SendFocusMessages = -1;

// Times the frame's sections for the frame record. One reading of the clock serves as the
// end of a section and the start of the next one that follows it directly; sections after
// untimed work start with a reading of their own. The source is the coarse monotonic clock,
// which the vDSO answers from memory in a few nanoseconds; its resolution is the kernel's
// tick, so a single short section reads as 0 or one tick and the sums are right on
// average over frames.
class SectionClock
{
public:
    void Start() { m_Start = Now(); }
    // Adds the time since the last reading to field; the next section starts here.
    void Lap(uint64_t& field)
    {
        uint64_t now = Now();
        field += now - m_Start;
        m_Start = now;
    }

private:
    static uint64_t Now()
    {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        return (uint64_t)now.tv_sec * 1000000000u + (uint64_t)now.tv_nsec;
    }

    uint64_t m_Start = 0;
};

// The in-loop flag is cleared on every exit, also by unwinding.
class InLoopScope
{
public:
    InLoopScope() { s_InLoop = true; }
    ~InLoopScope() { s_InLoop = false; }
};

void DelayedCallPass(DelayedCallManager* manager, int modeBits)
{
    if (manager != nullptr)
        manager->Update(modeBits);
}

// A delayed-call pass as a section of the frame record: right after a timed section it
// starts at that section's last reading, otherwise at a reading of its own. A pass with
// nothing scheduled reads no clock: it is one test of an empty set, far below the clock's
// resolution. The frame looks the manager up once for all its passes.
void TimedDelayedCallPass(DelayedCallManager* manager, SectionClock& clock, int modeBits, bool followsTimedSection)
{
    if (manager == nullptr || manager->GetScheduledCallCount() == 0)
        return;
    if (!followsTimedSection)
        clock.Start();
    manager->Update(modeBits);
    clock.Lap(s_FrameStats.delayedCallTicks);
}

// A behaviour pass as a section of the frame record. A manager without members is not
// walked and reads no clock; returns whether the section was timed.
bool TimedBehaviourPass(BaseBehaviourManager& manager, SectionClock& clock, uint64_t& field)
{
    if (!manager.HasMembers())
        return false;
    clock.Start();
    manager.Update();
    clock.Lap(field);
    return true;
}

void Present(GfxDevice* device)
{
    // A requested screenshot reads the finished frame before it goes to the screen.
    if (device != nullptr && IsScreenshotPending())
        CaptureScreenshotIfPending();
    if (device != nullptr)
        device->PresentFrame(nullptr);
    s_FramePendingPresent = false;
    s_FrameStats = PlayerFrameStats();
}

void SendBoolToAllActiveGameObjects(const MessageIdentifier& message, bool value)
{
    MessageData data;
    data.SetData(value, kMessageParameterBool);
    SendMessageToAllActiveGameObjects(message, data);
}

// OrmelEngine.SendMouseEvents.DoSendMouseEvents (mouse-used flag, 1), when the script API
// has it. Without the immediate-mode GUI nothing has used the mouse.
void SendMouseEventsToScripts()
{
    ScriptingManager* scripting = GetScriptingManagerPtr();
    if (scripting == nullptr || scripting->GetCommonClasses().doSendMouseEvents == nullptr)
        return;
    ScriptingInvocation invocation(scripting->GetCommonClasses().doSendMouseEvents);
    // While the GUI holds the mouse no OnMouse message is sent.
    const IMGUIManager* gui = GetIMGUIManagerPtr();
    invocation.AddInt(gui != nullptr && gui->GetMouseUsed() ? 1 : 0);
    invocation.AddInt(1);
    invocation.Call();
}

void UpdateMouseInsideScreen()
{
    InputManager* input = GetInputManagerPtr();
    ScreenManager* screen = GetScreenManagerPtr();
    if (input == nullptr || screen == nullptr)
        return;
    const Vector2f& position = input->GetMousePosition();
    bool inside = position.x >= 0.0f && position.x <= (float)screen->GetWidth() && position.y >= 0.0f &&
                  position.y <= (float)screen->GetHeight();
    screen->SetCursorInsideWindow(inside);
}

void NetworkUpdate(int slot)
{
    if (GameManager* manager = static_cast<GameManager*>(GetManagerPtrFromContext(slot)))
        manager->FrameUpdate();
}
} // namespace

PlayerLoopHooks& GetPlayerLoopHooks()
{
    return s_Hooks;
}

const PlayerFrameStats& GetPlayerFrameStats()
{
    return s_FrameStats;
}

int32_t GetTargetFrameRate()
{
    return -1;
}

bool PlayerLoop()
{
    if (s_InLoop)
    {
        ReportLogMessage("PlayerLoop called recursively!", 0, __FILE__, __LINE__, kLogModeError, 0, 0);
        return true;
    }
    InLoopScope inLoop;
    const PlayerLoopHooks& hooks = s_Hooks;

    GfxDevice* device = PeekGfxDevice();
    if (device != nullptr && !device->IsValidState())
    {
        s_FramePendingPresent = false;
        if (!device->RecoverInvalidState())
        {
            ReportLogMessage("Skipped frame because GfxDevice is in invalid state (device lost)", 0, __FILE__,
                             __LINE__, kLogModeInfo, 0, 0);
            return false;
        }
    }
    auto deviceValid = [device] { return device == nullptr || device->IsValidState(); };

    CallPlayerLoopHook(hooks.ProceduralTextureUpdateHook);
    UpdateMouseInsideScreen();

    bool presentsAtFrameEnd = device == nullptr || device->PresentsAtFrameEnd();
    if (!presentsAtFrameEnd)
    {
        if (s_FramePendingPresent)
            Present(device);
        device->ResetFrameStats();
    }
    const bool playing = IsWorldPlaying();

    TimeManager* time = GetTimeManagerPtr();
    if (time != nullptr)
        time->Update();
    UpdateWebFileDecoders();
    if (PreloadManager* preload = GetPreloadManagerPtr())
        preload->UpdateMainThread();
    CallPlayerLoopHook(hooks.RendererSceneFlagPassHook);
    CallPlayerLoopHook(hooks.RenderTexturePoolReleaseHook);
    CallPlayerLoopHook(hooks.TextLayoutCacheExpireHook);
    CallPlayerLoopHook(hooks.CanvasPreUpdateHook);

    InputManager* input = GetInputManagerPtr();
    if (playing && input != nullptr)
        input->ProcessInput(time != nullptr ? time->GetDeltaTime() : 0.0f);
    SectionClock clock;
    DelayedCallManager* const delayedCalls = GetDelayedCallManagerPtr();
    TimedDelayedCallPass(delayedCalls, clock, DelayedCallManager::kRunStartupFrame, false);
    if (time != nullptr && std::fabs(time->GetTimeScale()) < 1e-6f)
        CallPlayerLoopHook(hooks.PhysicsStoppedTimeHook);
    CallPlayerLoopHook(hooks.ShellNotificationsHook);

    // The fixed steps: while not playing the fixed clock still catches up, nothing runs.
    IAudio* audio = GetAudioModule();
    int fixedSteps = 0;
    while (time != nullptr && time->StepFixed())
    {
        ++fixedSteps;
        if (!playing)
            continue;
        if (fixedSteps == 1)
            CallPlayerLoopHook(hooks.PhysicsPreStepHook);
        if (audio != nullptr)
            audio->FixedUpdate();
        // The animation section that follows times from here either way.
        if (!TimedBehaviourPass(GetFixedBehaviourManager(), clock, s_FrameStats.fixedBehaviourTicks))
            clock.Start();
        CallPlayerLoopHook(hooks.AnimatorFixedEvaluateHook);
        CallPlayerLoopHook(hooks.LegacyAnimationUpdateHook);
        clock.Lap(s_FrameStats.animationTicks);
        CallPlayerLoopHook(hooks.PhysicsFixedStepHook);
        CallPlayerLoopHook(hooks.Physics2DFixedStepHook);
        clock.Lap(s_FrameStats.physicsTicks);
        CallPlayerLoopHook(hooks.AnimatorFixedApplyHook);
        TimedDelayedCallPass(delayedCalls, clock, DelayedCallManager::kRunFixedFrameRate, false);
    }
    s_FrameStats.fixedStepCount = fixedSteps;

    if (playing)
    {
        CallPlayerLoopHook(hooks.PhysicsInterpolateHook);
        CallPlayerLoopHook(hooks.Physics2DInterpolateHook);
    }
    CallPlayerLoopHook(hooks.IMGUIProcessEventQueueHook);
    if (playing)
    {
        BuildSettings* build = GetBuildSettingsPtr();
        if (build != nullptr && build->usesOnMouseEvents)
            SendMouseEventsToScripts();
    }
    CallPlayerLoopHook(hooks.NavigationUpdateHook);
    const bool behavioursTimed = TimedBehaviourPass(GetBehaviourManager(), clock, s_FrameStats.behaviourTicks);
    TimedDelayedCallPass(delayedCalls, clock, DelayedCallManager::kRunDynamicFrameRate, behavioursTimed);
    if (playing)
    {
        clock.Start();
        CallPlayerLoopHook(hooks.AnimatorEvaluateHook);
        CallPlayerLoopHook(hooks.LegacyAnimationUpdateHook);
        CallPlayerLoopHook(hooks.AnimatorApplyHook);
        clock.Lap(s_FrameStats.animationTicks);
        NetworkUpdate(kNetworkManagerSlot);
        NetworkUpdate(kMasterServerInterfaceSlot);
    }
    CallPlayerLoopHook(hooks.ParticleSystemBeginUpdateHook);
    const bool lateTimed = TimedBehaviourPass(GetLateBehaviourManager(), clock, s_FrameStats.behaviourTicks);
    TimedDelayedCallPass(delayedCalls, clock, DelayedCallManager::kRunDynamicFrameRate, lateTimed);
    if (audio != nullptr)
        audio->Update();
    if (time == nullptr || time->GetDeltaTime() >= 1e-4f)
        CallPlayerLoopHook(hooks.LegacyParticlesUpdateHook);
    if (playing && deviceValid())
        CallPlayerLoopHook(hooks.PhysicsFramePassHook);
    CallPlayerLoopHook(hooks.ParticleSystemEndUpdateHook);
    CallPlayerLoopHook(hooks.RendererUpdateHook);
    if (deviceValid())
    {
        clock.Start();
        CallPlayerLoopHook(hooks.SkinnedMeshUpdateHook);
        clock.Lap(s_FrameStats.skinningTicks);
    }
    DeliverPluginMessages(GetPluginMessageQueue());
    UpdateManager& updates = GetUpdateManager();
    if (updates.HasMembers())
        updates.Update();
    if (audio != nullptr && deviceValid())
        audio->UpdateVideoTextures();
    CallPlayerLoopHook(hooks.CanvasCameraPlacementHook);
    CallPlayerLoopHook(hooks.CanvasWillRenderHook);
    CallPlayerLoopHook(hooks.CanvasWorldBatchHook);
    CallPlayerLoopHook(hooks.CanvasCameraBatchHook);

    // The present zeroes the record; the render section's time goes into the next one.
    clock.Start();
    PlayerRenderFrame(false);
    DelayedCallPass(delayedCalls, DelayedCallManager::kEndOfFrame);
    if (device != nullptr)
        device->EndFrame();
    // Presented when the device was ready; otherwise only before anything was shown.
    if (presentsAtFrameEnd || !s_PresentedOnce)
        Present(device);
    s_PresentedOnce = true;
    clock.Lap(s_FrameStats.renderTicks);
    CallPlayerLoopHook(hooks.RendererSceneCleanupHook);

    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        if (screen->ApplyPendingResolutionChange())
        {
            s_FramePendingPresent = false;
            s_PresentedOnce = false;
        }
    }
    if (input != nullptr)
    {
        input->InputEndFrame();
        if (input->GetResetInputAtFrameEnd())
        {
            input->ResetInputState();
            input->SetResetInputAtFrameEnd(false);
        }
    }
    GetInputEventQueue().Clear();
    CallPlayerLoopHook(hooks.ShaderFlushPendingUnloadsHook);

    GetMemoryManager().FrameMaintenance(false);
    CallPlayerLoopHook(hooks.GameCenterResultHook);
    if (presentsAtFrameEnd && device != nullptr)
        device->ResetFrameStats();
    return true;
}

void PlayerRenderFrame(bool present)
{
    GfxDevice* device = PeekGfxDevice();
    while (device != nullptr)
    {
        if (!device->IsInsideFrame())
            device->BeginFrame();
        if (device->IsValidState())
            break;
        if (!device->RecoverInvalidState())
        {
            ReportLogMessage("Skipped rendering frame because GfxDevice is in invalid state (device lost)", 0,
                             __FILE__, __LINE__, kLogModeInfo, 0, 0);
            return;
        }
    }
    const PlayerLoopHooks& hooks = s_Hooks;
    CallPlayerLoopHook(hooks.RenderCamerasHook);
    CallPlayerLoopHook(hooks.CanvasOverlayRenderHook);
    CallPlayerLoopHook(hooks.IMGUIRepaintHook);
    s_FramePendingPresent = true;
    if (present)
    {
        if (device != nullptr)
        {
            device->EndFrame();
            if (IsScreenshotPending())
                CaptureScreenshotIfPending();
            device->PresentFrame(nullptr);
        }
        s_FramePendingPresent = false;
    }
}

void PlayerRedrawFrame()
{
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr || !device->IsValidState())
        return;
    const bool inside = device->IsInsideFrame();
    if (!inside)
        device->BeginFrame();
    const PlayerLoopHooks& hooks = s_Hooks;
    CallPlayerLoopHook(hooks.CanvasWorldBatchHook);
    CallPlayerLoopHook(hooks.CanvasCameraBatchHook);
    CallPlayerLoopHook(hooks.RenderCamerasHook);
    CallPlayerLoopHook(hooks.CanvasOverlayRenderHook);
    CallPlayerLoopHook(hooks.IMGUIRepaintHook);
    if (!inside)
        device->EndFrame();
}

int32_t GetPlayerState()
{
    return s_PlayerState;
}

void SetPlayerState(int32_t state)
{
    s_PlayerState = state;
}

void SetPlayerPause(int32_t state)
{
    if (state < kPlayerRunning || state > kPlayerPaused)
        return;
    if (state == s_PlayerState || (s_PlayerState == kPlayerPaused && state == kPlayerPausedWithoutNotification) ||
        GetBuildSettingsPtr() == nullptr)
        return;
    if (IAudio* audio = GetAudioModule())
        audio->SetPause(state != kPlayerRunning);
    if (TimeManager* time = GetTimeManagerPtr())
        time->MarkResumeFrame();

    if (state == kPlayerPaused)
    {
        if (ScreenManager* screen = GetScreenManagerPtr())
        {
            screen->SetCursorInsideWindow(false);
            screen->SetLockCursor(false);
        }
        s_PlayerState = state;
        SendBoolToAllActiveGameObjects(kApplicationPause, true);
    }
    else if (state == kPlayerPausedWithoutNotification)
        s_PlayerState = state;
    else
    {
        s_PlayerState = state;
        SendBoolToAllActiveGameObjects(kApplicationPause, false);
    }
}

void SetPlayerFocus(bool focused)
{
    BuildSettings* build = GetBuildSettingsPtr();
    if (build == nullptr)
        return;
    if (s_SendFocusMessages < 0)
        s_SendFocusMessages = (uint32_t)build->versionNumber > ParseVersionString("2.6.1f3") ? 1 : 0;
    if (s_SendFocusMessages == 1)
        SendBoolToAllActiveGameObjects(kApplicationFocus, focused);
}

void SetRunInBackground(bool enabled)
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr || settings->runInBackground == enabled)
        return;
    settings->runInBackground = enabled;
    if (enabled)
        SetPlayerPause(kPlayerRunning);
}

namespace
{
// Application.runInBackground's internal call is the loop's own: it may resume the player.
const InternalCallRegistration kPlayerLoopInternalCalls[] = {
    {"OrmelEngine.Application::set_runInBackground", reinterpret_cast<const void*>(&SetRunInBackground)},
};
const bool s_PlayerLoopInternalCallsHandedIn =
    (AddInternalCallList(kPlayerLoopInternalCalls, sizeof(kPlayerLoopInternalCalls) / sizeof(kPlayerLoopInternalCalls[0])),
     true);
} // namespace

void ResetPlayerLoopState()
{
    s_FrameStats = PlayerFrameStats();
    s_InLoop = false;
    s_FramePendingPresent = false;
    s_PresentedOnce = false;
    s_PlayerState = kPlayerRunning;
    s_SendFocusMessages = -1;
}
