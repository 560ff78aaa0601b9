#pragma once
// Drives the animation curves with bytes from outside: a stored curve as the binary transfer
// reads it (any number of keys, out of order, at equal times, infinite or not numbers), read
// as a float, a Vector3f and a quaternion curve, then evaluated at the times that follow
// and at the times the keys make interesting, and changed by adding a key and scaling time.
// The fuzz target and the corpus test run the same code.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct CurveFuzzReport
{
    // Keys of the float curve as read.
    int keys = 0;
    // Evaluations made, and how many of the float ones gave a finite value.
    int evaluations = 0;
    int finite = 0;
};

// Input: the stored curve's length in bytes (32 bits), the stored curve, then times (floats).
CurveFuzzReport EvaluateCurveInput(const uint8_t* data, size_t size);

// Seed inputs that reach the working paths, by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> CurveSeeds();
