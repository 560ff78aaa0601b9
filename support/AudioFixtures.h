#pragma once
// Sound files for tests, fuzz seeds and benchmarks of the audio decoders, made by the test
// itself: WAV and AIFF written directly, Ogg Vorbis encoded with libvorbisenc, MP3 with LAME,
// and a one-sample MOD module written byte by byte. Samples are interleaved floats in -1 ... 1.

#include <cstdint>
#include <string>
#include <vector>

// bits 8, 16, 24 or 32 (integers), or 32 floats with `isFloat`.
std::string EncodeWavFixture(int channels, int rate, int bits, bool isFloat, const std::vector<float>& samples);
// Big-endian PCM of 8, 16 or 24 bits.
std::string EncodeAiffFixture(int channels, int rate, int bits, const std::vector<float>& samples);
std::string EncodeVorbisFixture(int channels, int rate, const std::vector<float>& samples);
std::string EncodeMp3Fixture(int channels, int rate, const std::vector<float>& samples);
// Four channels, one pattern of 64 rows at speed 1, one looped square-wave sample played on
// the first row: about 1.3 seconds of sound. With `orders`, the pattern plays that many times;
// row 0 sets the speed (ticks a row, 1 ... 31) and, when not 0, the tempo (32 ... 255).
std::string EncodeModFixture(int orders = 1, int speed = 1, int tempo = 0);
// A WAV whose format tag names the console codec (0x166) that no decoder here reads.
std::string EncodeXmaWavFixture();

// A sine of the frequency at the rate, `frames` frames of `channels` identical channels,
// amplitude 0.5.
std::vector<float> SineFixture(int channels, int rate, float frequency, uint32_t frames);
