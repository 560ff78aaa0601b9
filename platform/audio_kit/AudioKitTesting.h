#pragma once
// What tests set and read of the audio kit: made-up output drivers, failures of any operation
// with a chosen code, and the system's settings as the kit holds them. The iOS session record
// handed to FmodSystemInit is kept here for tests only; nothing else reads it.

#include <cstdint>

#include "platform/audio_kit/AudioKit.h"

// The session record of FmodSystemInit's driver data.
struct FmodIosDriverData
{
    int32_t sessionCategory;
    uint8_t forceSpeakerOutput;
    uint8_t forceMixWithOthers;
};

struct FmodTestSystemState
{
    bool initialized;
    int32_t output;
    int32_t speakerMode;
    int32_t outputChannels;
    uint32_t dspBufferLength;
    int32_t dspBufferCount;
    bool dspBufferSizeSet;
    int32_t maxChannels;
    uint32_t initFlags;
    bool hasDriverData;
    FmodIosDriverData driverData;
    uint32_t streamBufferSize;
    uint32_t streamBufferUnit;
    int32_t driver;
    float dopplerScale, distanceFactor, rolloffScale;
    FmodVector listenerPosition, listenerVelocity, listenerForward, listenerUp;
    bool hasSystemCallback;
    bool hasRolloffCallback;
};

// Drivers as the kit would find them; count -1 goes back to asking SDL2.
void FmodTestSetDrivers(int32_t count, uint32_t caps, int32_t speakerMode);
// Every call of the named operation (e.g. "FmodSystemInit") fails with the code until cleared
// (code 0); FmodTestClearFailures clears them all.
void FmodTestSetFailure(const char* operation, FmodResult code);
// Only the call of the operation whose ordinal (counted from 1) is `call` fails.
void FmodTestSetFailureOnCall(const char* operation, int32_t call, FmodResult code);
void FmodTestClearFailures();
// When set, FmodSystemUpdate mixes nothing by the wall clock: the no-sound output advances only
// through FmodSystemMixNoSound.
void FmodTestSetManualMixing(bool manual);
FmodResult FmodTestGetSystemState(FmodSystem* system, FmodTestSystemState* state);
// Calls the system callback as the kit does when the device list changes.
FmodResult FmodTestRaiseSystemCallback(FmodSystem* system, int32_t type);
// Blocks the kit holds through the memory callbacks, counted per memory type bit.
int64_t FmodTestLiveBlocks();
int64_t FmodTestBlocksOfType(uint32_t type);
// Runs the unit's read callback once over `frames` interleaved frames of `channels` from `in`
// into `out`, under the system's lock as the mixer does (a bypassed unit copies its input).
FmodResult FmodTestRunDsp(FmodDsp* dsp, const float* in, float* out, uint32_t frames, int32_t channels);
// Whether the effect units may take their wide paths (16 or 8 lanes) where the processor has
// them (the default); off, every unit runs its portable path.
void FmodTestAllowWideEffects(bool allowed);
// Whether the units run wide paths now.
bool FmodTestWideEffects();
