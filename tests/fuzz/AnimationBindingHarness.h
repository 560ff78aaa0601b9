#pragma once
// Drives the curve bindings with bytes from outside: a curve attribute name offered to every
// registered custom binding for both kinds of curve (and bound to a renderer when taken), and
// the generic bindings and constant curves of a clip made for the animator, united into an
// animation set and bound by an animator with and without a transform hierarchy to a small
// scene, its defaults read and values written through every handle. The fuzz target and the
// corpus test run the same code.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct AnimationBindingFuzzReport
{
    // Custom bindings that took the name.
    int namesTaken = 0;
    // Bindings of the set, and handles the hierarchy's animator bound.
    int setBindings = 0;
    int boundHandles = 0;
};

// Input: the name's length (8 bits) and the name; the clip's animated curve count (16 bits),
// its constant count (8 bits) and that many floats; then the rest as 16-byte generic bindings.
AnimationBindingFuzzReport EvaluateAnimationBindingInput(const uint8_t* data, size_t size);

// Seed inputs that reach the working paths, by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> AnimationBindingSeeds();
