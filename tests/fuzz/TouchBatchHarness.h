#pragma once
// Drives the touch bridge and the touch-emulated mouse with touch batches from outside: up to
// 200 fingers a batch, phases in any order (ends before begins, unknown phases), fingers on
// ignored, main-view-measured and other views, empty or partial all-touches sets, frames
// closed in between. Whatever the bytes, the counts stay within 0..128, every reported touch
// has a valid phase, finger id and finite position, and every queued mouse event is a
// button, move or drag event.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct TouchBatchFuzzReport
{
    int batches = 0;
    int frames = 0;
    int mostTouchesReported = 0;
    // A count, phase, id, position or event out of bounds: a fault.
    bool fault = false;
};

// The engine needs its process set-up, an input manager in its slot and a screen manager:
// this makes them once (a test program that already set the engine up keeps its own).
void PrepareTouchBatchEngine(bool engineAlreadySetUp);
TouchBatchFuzzReport RunTouchBatchInput(const uint8_t* data, size_t size);

// Seed inputs by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> TouchBatchSeeds();
