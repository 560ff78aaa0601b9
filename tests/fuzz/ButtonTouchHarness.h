#pragma once
// Drives the game framework's touch table and a touch button with touch streams from outside:
// frames of any number of touches (more than the five the table reads), any finger
// identifiers (those of 5 and more share one slot), positions over and beside the button, and
// phases in any order. After the stream every finger it used is ended, one a frame; one idle
// update later the button must be back to Normal without a click. A crash, a hang, a read out
// of bounds, a slot list longer than five, or a button elsewhere than Normal is a fault. The
// fuzz target and the corpus test run the same code, in a process started as the player
// starts it (support/GameProcess.h).
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ButtonTouchReport
{
    // What broke a promise; empty when none.
    std::string fault;
    // Frames run, the closing ones included, and the clicks seen.
    int frames = 0;
    int clicks = 0;
};

// Input: frames of a count byte (its low four bits: the touches of the frame, up to 15) and
// four bytes a touch: the finger identifier (signed), x and y in fours of pixels over a window
// of 1000 x 500 with the button in its middle, and the phase (modulo 5). A frame cut short
// ends the stream.
ButtonTouchReport RunButtonTouchInput(const uint8_t* data, size_t size);

std::vector<std::pair<const char*, std::vector<uint8_t>>> ButtonTouchSeeds();
