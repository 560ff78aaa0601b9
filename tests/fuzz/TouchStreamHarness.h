#pragma once
// The touch-stream fuzz target: an input is a run of frames, each a touch count (taken modulo
// 13, so up to 12 touches) followed by that many seven-byte touches: a 16-bit finger identifier,
// a phase (modulo 5) and two 16-bit coordinates (modulo 1000, less 100, so some fall off the
// 800 x 600 screen). The frames are fed one by one through the shell's touch table to the touch
// input module over a canvas of event triggers (a button, a scroll view holding an item without
// handlers) and a graphic without any. Random identifiers, endings without beginnings, one
// identifier twice in a frame and cancels mid-drag must neither fault nor raise out of Process;
// after a last frame that lifts every finger still down the module holds no pointer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fuzztouches
{
struct TouchStreamReport
{
    int32_t frames = 0;
    // A frame cut inside a touch: the cut frame is dropped.
    bool truncated = false;
    bool threw = false;
    int32_t pointersLeft = 0;
    // The most pointers the module held at once.
    int32_t mostPointers = 0;
};

// Makes the canvas, the triggers and the event system; once per process, on an engine whose
// script runtime is started.
void MakeTouchScene();
void DestroyTouchScene();

TouchStreamReport RunTouchStream(const uint8_t* data, size_t size);

// A tap, a drag, a two-finger tap, twelve touches, an ending without a beginning, one finger
// twice in a frame, a cancel mid-drag and random identifiers.
std::vector<std::pair<std::string, std::vector<uint8_t>>> MakeTouchStreamSeeds();
} // namespace fuzztouches
