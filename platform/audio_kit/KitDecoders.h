#pragma once
// Where a sound's bytes come from and how they become float frames. A byte source reads
// memory, a file from an offset, or the caller's file callbacks; a decoder turns a source into
// interleaved float frames: WAV and AIFF (our own readers), Ogg Vorbis (libvorbis), MPEG
// layers 2 and 3 (libmpg123), IT, XM, S3M and MOD (libopenmpt), raw PCM, and sounds that the
// caller's PCM reader fills. Decoders trust no size in the data: whatever a header announces
// is checked against what the bytes hold, and damage gives a result code, never a read
// outside them.

#include <cstddef>
#include <cstdint>

#include "platform/audio_kit/AudioKit.h"

namespace audiokit
{
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    // Copies up to `size` bytes from the position: 0, or 22 at the end when fewer came, or 54
    // while bytes that will come are not there yet (a download), or another code.
    virtual FmodResult Read(void* buffer, uint32_t size, uint32_t* got) = 0;
    virtual FmodResult Seek(uint32_t position) = 0;
    virtual uint32_t Position() const = 0;
    // The whole size as far as it is known (an estimate for a download).
    virtual uint32_t Size() const = 0;
};

// Over bytes that stay valid as long as the source (not copied).
ByteSource* NewMemorySource(const uint8_t* data, uint32_t size);
// The file (UTF-8 path) from `offset`, `length` bytes of it (0: to its end); null with the
// code when it cannot be opened or the range is not in it.
ByteSource* NewFileSource(const char* path, uint32_t offset, uint32_t length, FmodResult* result);
// Through the caller's file callbacks, opened with the name; null with the open's code.
ByteSource* NewCallbackSource(const char* name, FmodFileOpenCallback open, FmodFileCloseCallback close,
                              FmodFileReadCallback read, FmodFileSeekCallback seek, FmodResult* result);
// Reads the rest of the source into a kit block (sample data); null with the code when it
// is larger than `limit` bytes or a read fails.
uint8_t* ReadWholeSource(ByteSource& source, uint32_t limit, uint32_t* size, FmodResult* result);

struct DecodedFormat
{
    int32_t type = kFmodSoundTypeUnknown;
    int32_t format = kFmodFormatPcm16;
    int32_t channels = 0;
    int32_t bits = 16;
    float frequency = 0.0f;
    // Frames as the data announces or the decoder estimates; 0 when unknown.
    uint64_t frames = 0;
};

class Decoder
{
public:
    virtual ~Decoder() = default;
    const DecodedFormat& Format() const { return m_Format; }
    // Up to `frames` frames of Format().channels interleaved floats: 0 (all asked came), 22
    // at the end (fewer came), 54 when the source has no more bytes yet, another code for
    // damage.
    virtual FmodResult Decode(float* out, uint32_t frames, uint32_t* got) = 0;
    // Back to the first frame.
    virtual FmodResult Rewind() = 0;
    // To the frame: Rewind and decoding up to it, unless the decoder knows better.
    virtual FmodResult Seek(uint64_t frame);

protected:
    DecodedFormat m_Format;
};

// Opens the decoder the data's signature names (the suggested type first when it names one
// we decode), taking the source; null with 25 for data of no format decoded here (XMA among
// them) and another code for damage. With `raw` the data is PCM of the record's format,
// channels and frequency.
Decoder* OpenDecoder(ByteSource* source, int32_t suggestedType, bool raw, const FmodCreateSoundExInfo* info,
                     FmodResult* result);
// Frames from the caller's PCM reader: `bytes` bytes of the record's format and channels.
Decoder* NewPcmReaderDecoder(FmodSound* sound, const FmodCreateSoundExInfo& info, FmodResult* result);

// The decoders of each family; the source is theirs from the call on, whatever the answer.
Decoder* OpenWaveDecoder(ByteSource* source, FmodResult* result);
Decoder* OpenAiffDecoder(ByteSource* source, FmodResult* result);
Decoder* OpenVorbisDecoder(ByteSource* source, FmodResult* result);
Decoder* OpenMpegDecoder(ByteSource* source, FmodResult* result);
Decoder* OpenTrackerDecoder(ByteSource* source, int32_t type, FmodResult* result);
Decoder* OpenRawDecoder(ByteSource* source, int32_t format, int32_t channels, float frequency, FmodResult* result);

int32_t BytesPerSample(int32_t format);
// A sample of the PCM format at `at` (8-bit as signed unless `unsigned8`).
float PcmToFloat(const uint8_t* at, int32_t format, bool bigEndian, bool unsigned8);
// `count` samples of the format from `at` into `out`, as PcmToFloat converts each.
void PcmToFloats(const uint8_t* at, int32_t format, bool bigEndian, bool unsigned8, float* out, size_t count);

// The frames and samples a decoded sound may hold at most (a damaged header asks for more).
constexpr uint64_t kMaxDecodedSamples = uint64_t{1} << 27;
} // namespace audiokit
