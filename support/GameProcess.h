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
