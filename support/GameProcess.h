#pragma once
// A process started as the player starts it before its first level, without a data folder
// (every manager made from code), with the script manager over the engine's script API and the
// game's scripts; and frames of the player's own loop on a clock the caller advances. The race
// tests, the race fuzz harness's corpus test and the race benchmarks run the game's scripts on
// it.

namespace ormel::support
{
// The start-up's console lines are kept off standard output.
void StartGameProcess(int argc, char** argv);
// The same for a test program, whose frames nobody looks at: the headless surface the frames
// are drawn into is kUnreadSurfaceSide pixels square. Mesa's rasteriser fills every pixel of a
// camera's clear and of each draw that the surface holds, and at the shell's 480 x 720 that
// filling took nine tenths of the front-end tests' time in the release build; the engine makes
// the same calls at any surface size (a camera's rectangle comes from the window, not from the
// surface). What a test reads back it draws into a render texture of its own.
void StartGameTestProcess(int argc, char** argv);
constexpr int kUnreadSurfaceSide = 64;
// The player's quit, joining every thread the engine started, after a collection that
// finalizes what the scripts let go of.
void EndGameProcess();

// The frame clock starts again, past the first two frames, which advance time in their own
// way: game time is then 0.02 s and follows the clock, at a time scale of 1 and a fixed step of
// 0.02 s.
void RestartGameClock();
// Advances the clock by the seconds and runs one frame, then the pending finalizers, as the
// shell's frame step does.
void RunFrame(double seconds);
// Frames of the given length until the game time has advanced by the seconds.
void RunFor(double seconds, double frame = 0.02);
} // namespace ormel::support
