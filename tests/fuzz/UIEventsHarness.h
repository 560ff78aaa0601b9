#pragma once
// Drives the UI kit's event camera with touch streams from outside: fingers with any
// identifiers and phases (an end without a beginning, one finger twice in a frame, a dozen at
// once), positions anywhere on the screen, pauses in the middle of a drag, and the camera's
// multi-touch switch. Every step goes through `ProcessTouches` of the event handler over two
// overlapping buttons. Once every finger the stream left down has ended, no pointer may still
// be pressed or dragged and no touch record may be left; the dispatch statics must be back at
// rest; any exception, crash or read out of bounds is a fault. The fuzz target and the corpus
// test run the same code, in a process started as the player starts it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct UIEventsReport
{
    // What broke a promise; empty when none.
    std::string fault;
    // Frames run and messages the buttons received.
    int frames = 0;
    int messages = 0;
};

// Input: a settings byte (bit 0: multi-touch off), then records of three bytes: an operation
// byte (bits 0 to 2 the phase 0..4 of a touch whose finger is bits 4 to 7; phase 5 ends the
// frame, 6 pauses the application, 7 ends the frame too), then x and y, each 0..255 across the
// 200-pixel screen. At most 12 touches a frame and 64 frames; what follows is ignored.
UIEventsReport RunUIEventsInput(const uint8_t* data, size_t size);

// Seed inputs by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> UIEventsSeeds();
