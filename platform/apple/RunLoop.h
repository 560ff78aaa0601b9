#pragma once
// The main run loop. The device's frameworks deliver their completions through it on the
// main thread; here its one source is the HTTP connections of web requests. The shell runs it
// between frames until the next frame is due, so whatever arrives reaches the engine on the
// main thread and never while a frame's scripts run.

#include <chrono>
#include <functional>

namespace apple
{
// Serves the run loop's sources until the deadline; sleeps when none is active.
void RunMainRunLoopUntil(std::chrono::steady_clock::time_point deadline);
// Serves what has arrived, without waiting.
void RunMainRunLoopOnce();
// Queues work for the next turn of the run loop, in order (the main thread's queue). Any
// thread may queue (the frameworks' completion threads do); the work runs on the main thread.
void PerformOnMainRunLoop(std::function<void()> work);
// Runs the work queued so far (each turn does so first).
void RunMainRunLoopPerforms();
} // namespace apple
