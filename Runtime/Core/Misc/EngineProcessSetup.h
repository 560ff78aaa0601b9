#pragma once
// The first engine call of the process, made on the main thread before anything else of
// the engine runs: the calling thread becomes the main thread, the memory manager builds
// its allocators, and the registered start-up callbacks run. Later calls do nothing. An
// exit routine runs the memory manager's final maintenance and unregisters the main
// thread; the engine's shutdown (below) runs before it.

void EngineProcessSetup();
bool IsEngineProcessSetUp();
// The engine's shutdown, which every program that set the engine up runs before it returns:
// once and only after set-up, the classes' clean-up hooks (when nothing ran them yet; the
// procedural texture worker is joined there), the job scheduler's workers stopped and
// joined, and the shutdown callbacks. A thread the engine started and its owner did not join
// by then is reported by name. The memory manager's final maintenance and the main thread's
// unregistration stay with the exit routine, after the program's static objects have given
// their engine memory back.
void EngineProcessTeardown();
