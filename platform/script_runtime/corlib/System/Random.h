#pragma once
// System.Random: the class library's subtractive generator, so that a seed gives the
// sequence scripts were written against.
#include "platform/script_runtime/Describe.h"

namespace brevix {

struct Random : Object {
    int32_t _inext;
    int32_t _inextp;
    Array<int32_t>* _seedArray; // 56 entries; entry 0 is unused

    // A new generator with its constructor run: seeded from the clock, or with a seed.
    static Random* Create();
    static Random* Create(int32_t seed);
    void ctor();
    void ctor_seed(int32_t seed);

    // [0, Int32.MaxValue).
    int32_t Next();
    // [0, maxValue); ArgumentOutOfRangeException for a negative maxValue.
    int32_t Next(int32_t maxValue);
    // [minValue, maxValue); ArgumentOutOfRangeException when minValue > maxValue.
    int32_t Next(int32_t minValue, int32_t maxValue);
    // [0, 1).
    double NextDouble();
    void NextBytes(Array<uint8_t>* buffer);

    double Sample(); // protected in the script class
    BREVIX_CLASS(Random)

private:
    int32_t InternalSample();
    double SampleForLargeRange();
};

} // namespace brevix
