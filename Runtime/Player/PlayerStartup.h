#pragma once
// The player's start-up, first level and shut-down. The application shell drives it:
// PlayerInitEngineNoGraphics when launching has finished, PlayerInitEngineGraphics once
// the graphics device exists, PlayerLoadFirstLevel before the frames start, PlayerLoop
// (PlayerLoop.h) every frame, and PlayerQuit after a frame in which the quit was
// requested. Main thread only.

#include <string>

// The engine version the player prints and the content carries.
extern const char* const kPlayerEngineVersion;

// dataFolder holds "mainData" and the level files; applicationFolder holds "Data".
// Prints the reason on the console and answers false when the engine cannot start.
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder);
// Registers and initialises every class, numbers the messages, sets up the manager
// context's classes and creates the screen manager. Always true.
bool InitializeEngine();
bool PlayerInitEngineGraphics();
// Once per process ("Initialize engine version: ..."); later calls answer true at once.
bool InitializeEngineGraphics();
// Loads "mainData" with "sharedassets0.assets" as scene 0 on the loading thread while the
// main thread waits, then restarts time.
void PlayerLoadFirstLevel();

// Sends "OnApplicationQuit" to every active game object; false when a script cancelled
// the quit (and force is not set): the player then runs on with state 0. Otherwise stops
// the loading thread, frees the preload manager, with destroyWorld every object and the
// engine's structures, and the persistent manager; true.
bool PlayerQuit(bool destroyWorld, bool force);
// Every object of the process, game objects first, managers last (PlayerSettings too).
void DestroyAllObjects();
void EngineCleanup();
