#pragma once
// Reads bytes as the stored form of one of the global managers the player reads from
// "mainData" first (player settings, input manager, build settings, quality settings, tag
// manager), then does with it what start-up does: the consistency check, the after-load
// step, and the look-ups the engine makes of it. The fuzz target and the corpus test run
// the same code.

#include <cstddef>
#include <cstdint>

enum GlobalManagerStoredForm
{
    kStoredPlayerSettings = 0,
    kStoredInputManager = 1,
    kStoredBuildSettings = 2,
    kStoredQualitySettings = 3,
    kStoredTagManager = 4,
    kGlobalManagerStoredFormCount = 5
};

struct GlobalManagerReport
{
    bool outOfBounds = false;
    // Axes, levels, quality levels or sorting layers read.
    size_t elements = 0;
};

GlobalManagerReport ReadGlobalManagerStoredForm(GlobalManagerStoredForm form, const uint8_t* data, size_t size);
// The first byte picks the form (its value modulo the form count); the rest is the form.
GlobalManagerReport ReadTaggedGlobalManagerStoredForm(const uint8_t* data, size_t size);
// Points the preference store (read by the quality settings) at a file of the process's
// own, once per process.
void PrepareGlobalManagerHarness();
