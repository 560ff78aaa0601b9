#pragma once
// Drives the stored forms of the animator's constants with bytes from outside: the first byte
// picks the avatar or the controller, the rest is read through the binary reader as the
// asset's size field, constant and table of strings. A constant the checks accept is written
// again and read back, and must then give the same bytes once more. An accepted controller's
// state machines then run a few updates on an animator's runtime records, with parameters,
// delta times and goto requests drawn from the input, each followed by the layers' evaluation
// with no clip bound: every time they give must be a number, no clip may be reported played,
// and every record must go back to the allocator. The fuzz target and the corpus test run the
// same code.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct AnimatorConstantFuzzReport
{
    bool accepted = false;
    // A written and read-back constant gave other bytes when written again.
    bool unstable = false;
    // A state machine gave a time, duration-derived step or blend factor that is not finite.
    bool nonFiniteTime = false;
    // The layers, with no clip bound, reported a clip played.
    bool phantomClip = false;
    // The runtime records did not all go back to their allocator.
    bool unbalanced = false;
};

AnimatorConstantFuzzReport EvaluateAnimatorConstantInput(const uint8_t* data, size_t size);

// Seed inputs that reach the working paths, by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> AnimatorConstantSeeds();
