#pragma once
// The player's meeting points with the scripting bridge: what start-up installs so that the
// loading thread may run script code and the unused-asset collection sees what scripts hold.

// For the player's start-up, once the script runtime runs: the loading thread attaches to
// the script runtime while it lives, and the unused-asset collection follows script
// references.
void InstallPlayerScripting();
// Undoes InstallPlayerScripting, for shut-down and tests.
void RemovePlayerScripting();
