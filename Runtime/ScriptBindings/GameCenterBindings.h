#pragma once
// What the shell calls of Game Center's script side.

// Makes the scripts the receiver of the shell's Game Center answers: queued results invoke
// GameCenterPlatform's entry points by name, records arrive as its Gc records, and
// leaderboard contents reach the GcLeaderboard that asked. The shell installs it before the
// first frame; tests that drive the platform install it too.
void InstallGameCenterScriptAnswers();
