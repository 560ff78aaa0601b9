#pragma once
// The first engine call of the process, made on the main thread before anything else of
// the engine runs: the calling thread becomes the main thread, the memory manager builds
// its allocators, and the registered start-up callbacks run. Later calls do nothing. An
// exit routine runs the memory manager's final maintenance and unregisters the main
// thread; the player runs the shutdown callbacks itself, once, at process end.

void EngineProcessSetup();
bool IsEngineProcessSetUp();
// The engine's shutdown, which every program that set the engine up runs before it returns:
// once and only after set-up, the classes' clean-up hooks (when nothing ran them yet; the
// procedural texture worker is joined there), the job scheduler's workers stopped and
// joined, the shutdown callbacks, the memory manager's final maintenance and the main
// thread's unregistration. The exit routine then has nothing left to do. A thread the engine
// started and its owner did not join by then is reported by name.
void EngineProcessTeardown();
