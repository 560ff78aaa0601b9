#pragma once
// Drives clip sampling with clips made from bytes: a header of curve counts, the dense frame
// count, rate and start, then the key stream's words, the dense samples, the constant
// values, and the times to sample at. Every array is its own heap block of exactly its
// length, so a read past one is caught by the address checker. Each time is sampled whole
// and curve by curve from two memories, which must agree. The fuzz target and the corpus
// test run the same code.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct ClipSamplingFuzzReport
{
    // Times sampled.
    uint32_t samples = 0;
    // A whole-clip sample differed from the single-curve sample of some curve, or the stream
    // position left the stream.
    bool inconsistent = false;
};

ClipSamplingFuzzReport EvaluateClipSamplingInput(const uint8_t* data, size_t size);

// Seed inputs that reach the working paths, by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> ClipSamplingSeeds();
