#pragma once
// Reads bytes as the stored form of an AnimationClip and uses the clip as the engine does:
// the checks and the reload, the range and length, event windows across the range and
// wrapped past its end, the rotation and position curves evaluated at the range's ends,
// every array of the muscle clip walked, and the clip written again (packing its rotations
// when it is compressed) and read back. With the resource-image form, three curves (a
// rotation, a position and a float curve) are read first with their keys in a fixed image of
// patterned floats, then the clip from the bytes that follow. The fuzz target and the corpus
// test run the same code.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

enum ClipStoredForm
{
    kClipFormPlain = 0,
    kClipFormAfterImageCurves = 1,
    kClipFormCount = 2
};

struct ClipStoredFormReport
{
    bool outOfBounds = false;
    size_t rotationCurves = 0;
    size_t events = 0;
    size_t eventsFired = 0;
    // Keys of the three image curves, together.
    size_t imageKeys = 0;
    // Values reached through the muscle clip's arrays.
    size_t muscleValues = 0;
    float length = 0.0f;
    // The clip written again read back within its bytes, with as many rotation curves.
    bool rewrittenReadsBack = true;
    static constexpr uint32_t kResourceImageBytes = 4096;
};

// Needs the engine's classes registered. The first byte picks the form (its value modulo 2).
ClipStoredFormReport ReadTaggedClipStoredForm(const uint8_t* data, size_t size);

// Seed inputs that reach the working paths, by name, tag byte first.
std::vector<std::pair<const char*, std::vector<uint8_t>>> ClipStoredFormSeeds();
