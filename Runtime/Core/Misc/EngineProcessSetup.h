#pragma once
// The first engine call of the process, made on the main thread before anything else of
// the engine runs: the calling thread becomes the main thread, the memory manager builds
// its allocators, and the registered start-up callbacks run. Later calls do nothing. An
// exit routine runs the memory manager's final maintenance and unregisters the main
// thread; the player runs the shutdown callbacks itself, once, at process end.

void EngineProcessSetup();
bool IsEngineProcessSetUp();
// The player's end of the process, once and only after set-up: the shutdown callbacks,
// the memory manager's final maintenance and the main thread's unregistration. The exit
// routine then has nothing left to do. Threads the engine started must be joined first.
void EngineProcessTeardown();
