#pragma once
// The audio kit's sound creation from memory (WAV, AIFF, Ogg Vorbis, MPEG, the trackers) and
// the web clips' file callbacks over a download, driven by fuzzed bytes. The fuzz targets and
// the corpus test run the same code.

#include <cstddef>
#include <cstdint>

struct AudioDecodeReport
{
    // The kit's result of creating the sound (0: a sound was made and played).
    int32_t result = 0;
    uint32_t frames = 0;
    int32_t type = 0;
};

// The first byte chooses the load kind (sample, compressed sample, stream) and the suggested
// type; the rest is the sound. A made sound is measured, played for a few blocks, and a
// sample's data is locked, read and unlocked.
AudioDecodeReport DecodeSoundFromMemory(const uint8_t* data, size_t size);
// The bytes become a download arriving in pieces with a made-up progress, read and sought
// through the web file callbacks as the input's bytes steer; how many callbacks answered 0.
int ReadWebStream(const uint8_t* data, size_t size);
