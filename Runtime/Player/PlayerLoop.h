#pragma once
// One frame of the engine in its fixed order: time, background loading, input, the fixed
// steps, script updates, animation, particles, audio, plug-in messages, canvases and
// rendering; the rendering half of a frame; the presentation bookkeeping; the frame's
// timing record; and the player's pause and focus state. Main thread only.

#include <cstdint>

struct PlayerFrameStats
{
    // Sums over the current frame's sections, in nanoseconds of the coarse monotonic clock:
    // its resolution is the kernel's tick (1 to 4 ms), so a short section adds 0 or a tick
    // and the sums are right on average over frames.
    uint64_t fixedBehaviourTicks;
    uint64_t physicsTicks;
    uint64_t behaviourTicks;
    // Every delayed-call pass of the frame except the end-of-frame pass.
    uint64_t delayedCallTicks;
    uint64_t skinningTicks;
    uint64_t animationTicks;
    // Render, end-of-frame calls, end of frame and present.
    uint64_t renderTicks;
    // Fixed steps taken by the last frame.
    int32_t fixedStepCount;
};

// Player states.
enum PlayerState
{
    kPlayerRunning = 0,
    kPlayerPausedWithoutNotification = 1,
    // Paused with "OnApplicationPause", or quitting.
    kPlayerPaused = 2
};

// Runs one frame. True when the frame ran or was refused as recursive ("PlayerLoop called
// recursively!"); false when it was skipped because the graphics device is lost.
bool PlayerLoop();
// The rendering half of a frame; the loop calls it with present = false and presents
// after the end-of-frame calls.
void PlayerRenderFrame(bool present);
// The frame's rendering once more, from the state it was rendered in, into the back buffer,
// nothing advancing: for a reader of the screen in a headless run that let the frame's own
// drawing be skipped (the shell's unread frames). The world's and the screen-space cameras' canvas
// batches are handed to the cameras again, since a camera lets go of them once it has rendered.
void PlayerRedrawFrame();
const PlayerFrameStats& GetPlayerFrameStats();
// Nothing in this system sets it: -1.
int32_t GetTargetFrameRate();

int32_t GetPlayerState();
// The quit path sets the state without the pause transitions.
void SetPlayerState(int32_t state);
// 0 resumes, 1 pauses silently, 2 pauses with "OnApplicationPause" (true); a resume from
// 2 or 1 sends "OnApplicationPause" (false) too. 1 never lowers 2. Nothing before the
// build settings exist.
void SetPlayerPause(int32_t state);
// "OnApplicationFocus" to every active game object, when the content's engine version is
// later than 2.6.1f3 (decided once, at the first call).
void SetPlayerFocus(bool focused);
// The internal call of Application.runInBackground: stores the flag; turning it on resumes.
void SetRunInBackground(bool enabled);

// Forgets the loop's flags, the state and the focus decision (a new process's values).
void ResetPlayerLoopState();
