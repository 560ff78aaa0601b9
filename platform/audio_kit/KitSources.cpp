// Byte sources (memory, a file from an offset, the caller's file callbacks), the choice of a
// decoder by the data's signature, raw PCM and the caller's PCM reader.

#include <cstdio>
#include <cstring>

#include <libopenmpt/libopenmpt.h>

#include "platform/audio_kit/KitDecoders.h"
#include "platform/audio_kit/KitInternal.h"

namespace kit_sources
{
// Borrows the caller's bytes: there is no destructor to free them, so the buffer must stay valid
// as long as the source is read.
class KitMemorySource final : public audiokit::ByteSource
{
public:
    KitMemorySource(const uint8_t* data, uint32_t size) : m_Data(data), m_Size(size) {}
    FmodResult Read(void* buffer, uint32_t size, uint32_t* got) override
    {
        // Testing the position before subtracting keeps the unsigned difference from wrapping and
        // gives 0 at the end.
        const uint32_t count = m_Position < m_Size ? std::min(size, m_Size - m_Position) : 0;
        if (count > 0)
            std::memcpy(buffer, m_Data + m_Position, count);
        m_Position += count;
        *got = count;
        // A short read reports end of file together with its bytes. With 10 bytes and the position
        // at 8, a request for 4 yields 2 and kFmodErrFileEof, while a request for 2 yields 2 and
        // kFmodOk; the end then shows up on the next read.
        return count < size ? kFmodErrFileEof : kFmodOk;
    }
    FmodResult Seek(uint32_t position) override
    {
        // Seeking to exactly the size is allowed; the next non-empty read then reports the end.
        if (position > m_Size)
            return kFmodErrFileCouldNotSeek;
        m_Position = position;
        return kFmodOk;
    }
    uint32_t Position() const override { return m_Position; }
    uint32_t Size() const override { return m_Size; }

private:
    const uint8_t* m_Data;
    uint32_t m_Size;
    uint32_t m_Position = 0;
};

// Presents one region of an open file as a source of its own, with positions counted from
// m_Offset. The constructor does not seek, so the file must already stand at that offset;
// NewFileSource sees to this.
class KitFileSource final : public audiokit::ByteSource
{
public:
    KitFileSource(FILE* file, uint32_t offset, uint32_t size) : m_File(file), m_Offset(offset), m_Size(size) {}
    // The source owns the file once constructed; NewFileSource closes it itself only when no
    // source came to be.
    ~KitFileSource() override { std::fclose(m_File); }
    FmodResult Read(void* buffer, uint32_t size, uint32_t* got) override
    {
        // Capped by the region rather than the file, so bytes that follow the region are never
        // handed out.
        const uint32_t wanted = m_Position < m_Size ? std::min(size, m_Size - m_Position) : 0;
        const size_t count = wanted > 0 ? std::fread(buffer, 1, wanted, m_File) : 0;
        m_Position += (uint32_t)count;
        *got = (uint32_t)count;
        return count < size ? kFmodErrFileEof : kFmodOk;
    }
    FmodResult Seek(uint32_t position) override
    {
        // With an offset of 100, Seek(20) moves the file to byte 120. m_Position changes only
        // after the move succeeds, so a refused seek leaves it as it was.
        if (position > m_Size || std::fseek(m_File, (long)m_Offset + (long)position, SEEK_SET) != 0)
            return kFmodErrFileCouldNotSeek;
        m_Position = position;
        return kFmodOk;
    }
    uint32_t Position() const override { return m_Position; }
    uint32_t Size() const override { return m_Size; }

private:
    FILE* m_File;
    uint32_t m_Offset;
    uint32_t m_Size;
    uint32_t m_Position = 0;
};

// Owns the handle that the open callback returned and passes it, with the user data, to every
// later callback. The close, read and seek callbacks may each be null.
class KitCallbackSource final : public audiokit::ByteSource
{
public:
    KitCallbackSource(FmodFileCloseCallback close, FmodFileReadCallback read, FmodFileSeekCallback seek, void* handle,
                      void* userData, uint32_t size)
        : m_Close(close), m_Read(read), m_Seek(seek), m_Handle(handle), m_UserData(userData), m_Size(size)
    {
    }
    ~KitCallbackSource() override
    {
        if (m_Close != nullptr)
            m_Close(m_Handle, m_UserData);
    }
    FmodResult Read(void* buffer, uint32_t size, uint32_t* got) override
    {
        *got = 0;
        if (m_Read == nullptr)
            return kFmodErrFileEof;
        uint32_t count = 0;
        FmodResult result = m_Read(m_Handle, buffer, size, &count, m_UserData);
        // A callback that reports more than was asked for is cut back, so the count never exceeds
        // the caller's buffer.
        count = std::min(count, size);
        m_Position += count;
        *got = count;
        // The end of what arrived so far is not the end of a file still arriving.
        if (result == kFmodErrFileEof && m_Position < m_Size)
            return count > 0 ? kFmodOk : kFmodErrFileNotReady;
        // A short read that the callback calls a success becomes the end of the file, which gives
        // the same contract as the other sources: kFmodOk means the request was filled, apart from
        // the still-arriving case above.
        if (result == kFmodOk && count < size)
            result = kFmodErrFileEof;
        return result;
    }
    FmodResult Seek(uint32_t position) override
    {
        // Without a seek callback even Seek(0) fails. OpenDecoder seeks back after looking at the
        // head, so such a source can be opened through it only as raw.
        if (m_Seek == nullptr)
            return kFmodErrFileCouldNotSeek;
        const FmodResult result = m_Seek(m_Handle, position, m_UserData);
        if (result == kFmodOk)
            m_Position = position;
        return result;
    }
    uint32_t Position() const override { return m_Position; }
    uint32_t Size() const override { return m_Size; }

private:
    FmodFileCloseCallback m_Close;
    FmodFileReadCallback m_Read;
    FmodFileSeekCallback m_Seek;
    void* m_Handle;
    void* m_UserData;
    uint32_t m_Size;
    uint32_t m_Position = 0;
};

// Decodes headerless samples straight from the source, which it owns and deletes. Format and
// channel count are taken as given: the constructor divides by the frame size, so the format must
// have a known sample size and there must be at least one channel.
class KitRawDecoder final : public audiokit::Decoder
{
public:
    KitRawDecoder(audiokit::ByteSource* source, int32_t format, int32_t channels, float frequency) : m_Source(source)
    {
        m_Format.type = kFmodSoundTypeRaw;
        m_Format.format = format;
        m_Format.channels = channels;
        m_Format.bits = audiokit::BytesPerSample(format) * 8;
        m_Format.frequency = frequency;
        // Rounds down to whole frames: 10 bytes of 16-bit stereo, at 4 bytes a frame, count as 2
        // frames.
        m_Format.frames = source->Size() / (uint32_t)(audiokit::BytesPerSample(format) * channels);
    }
    ~KitRawDecoder() override { audiokit::KitDelete(m_Source); }
    FmodResult Decode(float* out, uint32_t frames, uint32_t* got) override
    {
        *got = 0;
        const uint32_t frameBytes = (uint32_t)(audiokit::BytesPerSample(m_Format.format) * m_Format.channels);
        uint8_t bytes[4096];
        while (*got < frames)
        {
            // Asks for whole frames, as many as fit the buffer. For 16-bit stereo that is 4096 / 4
            // = 1024 frames a round.
            const uint32_t want = std::min<uint32_t>(frames - *got, sizeof(bytes) / frameBytes) * frameBytes;
            uint32_t read = 0;
            const FmodResult result = m_Source->Read(bytes, want, &read);
            const uint32_t whole = read / frameBytes;
            // The output offset is in samples, hence frames times channels. 8-bit data is read as
            // unsigned here, unlike in the PCM reader below.
            audiokit::PcmToFloats(bytes, m_Format.format, false, true, out + (size_t)*got * m_Format.channels,
                                  (size_t)whole * m_Format.channels);
            *got += whole;
            // Checked after converting, so the last frames arrive together with the end-of-file
            // result; callers must use *got before they judge the result.
            if (result != kFmodOk)
                return result;
        }
        return kFmodOk;
    }
    FmodResult Rewind() override { return m_Source->Seek(0); }

private:
    audiokit::ByteSource* m_Source;
};

// Pulls samples from the caller's callback instead of a source. It keeps the sound pointer to pass
// to the callbacks and does not own it.
class KitPcmReaderDecoder final : public audiokit::Decoder
{
public:
    KitPcmReaderDecoder(FmodSound* sound, const FmodCreateSoundExInfo& info)
        : m_Sound(sound), m_Read(info.pcmReadCallback), m_SetPosition(info.pcmSetPositionCallback)
    {
        m_Format.type = kFmodSoundTypeUser;
        m_Format.format = info.format;
        m_Format.channels = info.numChannels;
        m_Format.bits = audiokit::BytesPerSample(info.format) * 8;
        m_Format.frequency = (float)info.defaultFrequency;
        // The length is in bytes: 176400 bytes of 16-bit stereo make 44100 frames. The division
        // needs a format of known size and a non-zero channel count, which must hold before
        // construction.
        m_Format.frames = info.length / (uint32_t)(audiokit::BytesPerSample(info.format) * info.numChannels);
    }
    FmodResult Decode(float* out, uint32_t frames, uint32_t* got) override
    {
        *got = 0;
        const int32_t sampleBytes = audiokit::BytesPerSample(m_Format.format);
        const uint32_t frameBytes = (uint32_t)(sampleBytes * m_Format.channels);
        uint8_t bytes[8192];
        while (*got < frames && m_Read != nullptr)
        {
            // The reader fills whole requests; the sound ends at its length.
            uint64_t left = m_Format.frames > m_Position ? m_Format.frames - m_Position : 0;
            if (left == 0)
                return kFmodErrFileEof;
            // The smallest of what the caller still wants, what fits the buffer (8192 / 4 = 2048
            // frames of 16-bit stereo) and what is left of the sound.
            const uint32_t count = (uint32_t)std::min<uint64_t>({(uint64_t)(frames - *got), sizeof(bytes) / frameBytes, left});
            // Whatever the callback leaves unwritten plays as silence. This relies on 8-bit data
            // being converted as signed below, where a zero byte gives 0.0; read as unsigned it
            // would give -1.0.
            std::memset(bytes, 0, (size_t)count * frameBytes);
            m_Read(m_Sound, bytes, count * frameBytes);
            audiokit::PcmToFloats(bytes, m_Format.format, false, false, out + (size_t)*got * m_Format.channels,
                                  (size_t)count * m_Format.channels);
            *got += count;
            m_Position += count;
        }
        // Falls short here only when there is no read callback; running out of frames returns
        // inside the loop.
        return *got < frames ? kFmodErrFileEof : kFmodOk;
    }
    FmodResult Rewind() override { return Seek(0); }
    // Replaces the decode-and-discard seek of the base class: it moves the position, clamped to
    // the end of the sound, and tells the callback the new frame so that the next read continues
    // from there.
    FmodResult Seek(uint64_t frame) override
    {
        m_Position = std::min<uint64_t>(frame, m_Format.frames);
        if (m_SetPosition != nullptr)
            m_SetPosition(m_Sound, 0, (uint32_t)m_Position, kFmodTimeUnitPcm);
        return kFmodOk;
    }

private:
    FmodSound* m_Sound;
    FmodPcmReadCallback m_Read;
    FmodPcmSetPositionCallback m_SetPosition;
    uint64_t m_Position = 0;
};

bool HasSignature(const uint8_t* head, uint32_t size, uint32_t at, const char* signature)
{
    const size_t length = std::strlen(signature);
    // The length test comes first, so a head shorter than the signature is never read past its
    // end.
    return size >= at + length && std::memcmp(head + at, signature, length) == 0;
}

bool LooksLikeMpeg(const uint8_t* head, uint32_t size)
{
    if (HasSignature(head, size, 0, "ID3"))
        return true;
    // Looks for a frame header at any offset: eleven set bits, then layer bits that are not the
    // reserved 00. FF FB matches, since FB & 06 is 02; FF F1, as in AAC streams, does not. Such a
    // pair can turn up by chance in other data, so OpenDecoder tries this last.
    for (uint32_t i = 0; i + 1 < size; ++i)
        if (head[i] == 0xFF && (head[i + 1] & 0xE0) == 0xE0 && (head[i + 1] & 0x06) != 0)
            return true;
    return false;
}

bool IsTrackerType(int32_t type)
{
    return type == kFmodSoundTypeIt || type == kFmodSoundTypeMod || type == kFmodSoundTypeS3m ||
           type == kFmodSoundTypeXm;
}

bool IsMpegType(int32_t type)
{
    return type == kFmodSoundTypeMpeg || type == kFmodSoundTypeAudioQueue;
}
} // namespace kit_sources

namespace audiokit
{
int32_t BytesPerSample(int32_t format)
{
    switch (format)
    {
    case kFmodFormatPcm8: return 1;
    case kFmodFormatPcm16: return 2;
    case kFmodFormatPcm24: return 3;
    case kFmodFormatPcm32:
    case kFmodFormatPcmFloat: return 4;
    // Zero marks a format without a fixed sample size. OpenDecoder uses it to refuse raw data, and
    // code that divides by the size must rule it out first.
    default: return 0;
    }
}

float PcmToFloat(const uint8_t* at, int32_t format, bool bigEndian, bool unsigned8)
{
    float value = 0.0f;
    PcmToFloats(at, format, bigEndian, unsigned8, &value, 1);
    return value;
}

// A loop of its own for each format and byte order: a decoder converts a whole buffer at a
// time, and a sound of minutes is millions of samples.
void PcmToFloats(const uint8_t* at, int32_t format, bool bigEndian, bool unsigned8, float* out, size_t count)
{
    // Where the sample's lowest byte and the following ones lie within its bytes.
    const size_t size = (size_t)BytesPerSample(format);
    // For big-endian 24-bit the size is 3, so b0, b1 and b2 are 2, 1 and 0. Offsets beyond the
    // sample size wrap around, but the loops for the smaller formats do not use them.
    const size_t b0 = bigEndian ? size - 1 : 0;
    const size_t b1 = bigEndian ? size - 2 : 1;
    const size_t b2 = bigEndian ? size - 3 : 2;
    const size_t b3 = bigEndian ? size - 4 : 3;
    switch (format)
    {
    case kFmodFormatPcm8:
        if (unsigned8)
            for (size_t i = 0; i < count; ++i)
                out[i] = (float)((int32_t)at[i] - 128) / 128.0f;
        else
            for (size_t i = 0; i < count; ++i)
                out[i] = (float)(int8_t)at[i] / 128.0f;
        return;
    case kFmodFormatPcm16:
        // The cast to int16_t brings in the sign: little-endian 00 80 is 0x8000, thus -32768 and
        // -1.0. Dividing by 32768 keeps the result from -1.0 to just under 1.0.
        for (size_t i = 0; i < count; ++i, at += 2)
            out[i] = (float)(int16_t)((uint16_t)at[b0] | (uint16_t)at[b1] << 8) / 32768.0f;
        return;
    case kFmodFormatPcm24:
        // The three bytes go into the top of a 32-bit word so that their sign bit lands in bit 31,
        // and the shift back down extends it. FF FF FF becomes 0xFFFFFF00 and then -1.
        for (size_t i = 0; i < count; ++i, at += 3)
            out[i] = (float)((int32_t)((uint32_t)at[b0] << 8 | (uint32_t)at[b1] << 16 | (uint32_t)at[b2] << 24) >> 8) /
                     8388608.0f;
        return;
    case kFmodFormatPcm32:
        for (size_t i = 0; i < count; ++i, at += 4)
            out[i] = (float)((double)(int32_t)((uint32_t)at[b0] | (uint32_t)at[b1] << 8 | (uint32_t)at[b2] << 16 |
                                               (uint32_t)at[b3] << 24) /
                             2147483648.0);
        return;
    case kFmodFormatPcmFloat:
        for (size_t i = 0; i < count; ++i, at += 4)
        {
            // Gathers the bytes lowest first, as a little-endian machine stores a float; copying
            // them also spares the input any alignment demand.
            const uint8_t b[4] = {at[b0], at[b1], at[b2], at[b3]};
            float value;
            std::memcpy(&value, b, 4);
            // Not-a-number and infinities would poison the whole mix.
            out[i] = std::isfinite(value) ? value : 0.0f;
        }
        return;
    default:
        for (size_t i = 0; i < count; ++i)
            out[i] = 0.0f;
        return;
    }
}

// The fallback for decoders without a seek of their own: it starts over and decodes up to the
// frame, throwing the samples away, so its cost grows with the distance from the start.
FmodResult Decoder::Seek(uint64_t frame)
{
    if (FmodResult result = Rewind())
        return result;
    float scratch[4096];
    // Frames that fit the scratch buffer. Stereo gives 2048, so a seek to frame 5000 decodes 2048,
    // 2048 and 904.
    const uint32_t perRound = (uint32_t)(4096 / std::max(m_Format.channels, 1));
    while (frame > 0)
    {
        uint32_t got = 0;
        const FmodResult result = Decode(scratch, (uint32_t)std::min<uint64_t>(frame, perRound), &got);
        frame -= got;
        // The end of the data arriving with the very last skipped frame still counts as a
        // successful seek; if frames remain, the target lies beyond the end.
        if (result != kFmodOk)
            return frame == 0 ? kFmodOk : result;
    }
    return kFmodOk;
}

ByteSource* NewMemorySource(const uint8_t* data, uint32_t size)
{
    return KitNew<kit_sources::KitMemorySource>(data, size);
}

ByteSource* NewFileSource(const char* path, uint32_t offset, uint32_t length, FmodResult* result)
{
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
    {
        *result = kFmodErrFileNotFound;
        return nullptr;
    }
    long total = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        total = std::ftell(file);
    // The order matters: the offset is checked against the total before it is subtracted, and the
    // sums are 64-bit so they cannot wrap. A file of 1000 bytes with offset 200 and length 900 is
    // refused, as 1100 exceeds 1000. The final seek puts the file where KitFileSource expects it.
    if (total < 0 || (uint64_t)offset > (uint64_t)total || (uint64_t)offset + length > (uint64_t)total ||
        (uint64_t)total - offset > UINT32_MAX || std::fseek(file, (long)offset, SEEK_SET) != 0)
    {
        std::fclose(file);
        *result = kFmodErrFileBad;
        return nullptr;
    }
    // A length of 0 means up to the end of the file: 1000 bytes from offset 200 give 800.
    const uint32_t size = length != 0 ? length : (uint32_t)((uint64_t)total - offset);
    ByteSource* source = KitNew<kit_sources::KitFileSource>(file, offset, size);
    if (source == nullptr)
    {
        std::fclose(file);
        *result = kFmodErrMemory;
    }
    return source;
}

ByteSource* NewCallbackSource(const char* name, FmodFileOpenCallback open, FmodFileCloseCallback close,
                              FmodFileReadCallback read, FmodFileSeekCallback seek, FmodResult* result)
{
    uint32_t size = 0;
    void* handle = nullptr;
    void* userData = nullptr;
    *result = open(name, 0, &size, &handle, &userData);
    // Nothing was opened, so the close callback is not called.
    if (*result != kFmodOk)
        return nullptr;
    ByteSource* source = KitNew<kit_sources::KitCallbackSource>(close, read, seek, handle, userData, size);
    if (source == nullptr)
    {
        // No source exists to close the handle in its destructor, so it is closed here.
        if (close != nullptr)
            close(handle, userData);
        *result = kFmodErrMemory;
    }
    return source;
}

// Reads from the current position to the end into a buffer that the caller must release with
// KitFree as kFmodMemorySampleData. Failures free the buffer and return null, and that includes
// kFmodErrFileNotReady from a source still arriving.
uint8_t* ReadWholeSource(ByteSource& source, uint32_t limit, uint32_t* size, FmodResult* result)
{
    *size = 0;
    // Sized from what the source says remains, but at least 256 because a callback may have given
    // no size. The inner min keeps the subtraction from wrapping if the position has passed the
    // size.
    uint32_t capacity = std::min<uint32_t>(std::max<uint32_t>(source.Size() - std::min(source.Size(), source.Position()), 256),
                                           limit);
    uint8_t* bytes = static_cast<uint8_t*>(KitAllocate(std::max<uint32_t>(capacity, 1), kFmodMemorySampleData));
    if (bytes == nullptr)
    {
        *result = kFmodErrMemory;
        return nullptr;
    }
    for (;;)
    {
        // Only an end-of-file result ends the loop, and a read that exactly fills the buffer
        // returns kFmodOk. A 1000-byte source therefore fills its first 1000 bytes, grows to 2000
        // if the limit allows, and meets the end on the next read.
        if (*size == capacity)
        {
            if (capacity >= limit)
            {
                KitFree(bytes, kFmodMemorySampleData);
                *result = kFmodErrFileBad;
                return nullptr;
            }
            // Doubled in 64 bits, since twice a large 32-bit capacity would wrap to a small one.
            capacity = (uint32_t)std::min<uint64_t>((uint64_t)capacity * 2, limit);
            uint8_t* grown = static_cast<uint8_t*>(KitReallocate(bytes, capacity, kFmodMemorySampleData));
            if (grown == nullptr)
            {
                KitFree(bytes, kFmodMemorySampleData);
                *result = kFmodErrMemory;
                return nullptr;
            }
            bytes = grown;
        }
        uint32_t got = 0;
        const FmodResult read = source.Read(bytes + *size, capacity - *size, &got);
        *size += got;
        if (read == kFmodErrFileEof)
            break;
        if (read != kFmodOk)
        {
            KitFree(bytes, kFmodMemorySampleData);
            *result = read;
            return nullptr;
        }
    }
    *result = kFmodOk;
    return bytes;
}

// Takes over the source whether or not it succeeds: the decoder deletes it later, or it is deleted
// here. *result is written only on failure.
Decoder* OpenRawDecoder(ByteSource* source, int32_t format, int32_t channels, float frequency, FmodResult* result)
{
    Decoder* decoder = KitNew<kit_sources::KitRawDecoder>(source, format, channels, frequency);
    if (decoder == nullptr)
    {
        KitDelete(source);
        *result = kFmodErrMemory;
    }
    return decoder;
}

Decoder* NewPcmReaderDecoder(FmodSound* sound, const FmodCreateSoundExInfo& info, FmodResult* result)
{
    Decoder* decoder = KitNew<kit_sources::KitPcmReaderDecoder>(sound, info);
    if (decoder == nullptr)
        *result = kFmodErrMemory;
    return decoder;
}

// Takes over the source: every refusal in this function deletes it, and otherwise it passes to the
// opener chosen. The caller must not use it afterwards.
Decoder* OpenDecoder(ByteSource* source, int32_t suggestedType, bool raw, const FmodCreateSoundExInfo* info,
                     FmodResult* result)
{
    *result = kFmodOk;
    if (raw)
    {
        // These checks also protect the division by the frame size in KitRawDecoder's constructor.
        if (info == nullptr || BytesPerSample(info->format) == 0 || info->numChannels < 1 ||
            info->numChannels > kMaxInputChannels || info->defaultFrequency <= 0)
        {
            KitDelete(source);
            *result = info == nullptr || BytesPerSample(info->format) != 0 ? kFmodErrInvalidParam : kFmodErrFormat;
            return nullptr;
        }
        return OpenRawDecoder(source, info->format, info->numChannels, (float)info->defaultFrequency, result);
    }
    uint8_t head[4096];
    uint32_t size = 0;
    const FmodResult read = source->Read(head, sizeof(head), &size);
    // End of file is fine here, as it just means the data is shorter than the head buffer; size
    // then bounds the signature tests.
    if (read != kFmodOk && read != kFmodErrFileEof)
    {
        KitDelete(source);
        *result = read;
        return nullptr;
    }
    // The decoders are to start from the first byte, so the bytes taken for the look are given
    // back.
    if (FmodResult back = source->Seek(0))
    {
        KitDelete(source);
        *result = back;
        return nullptr;
    }
    // The container signatures come before the suggested type, so a WAVE file suggested as MPEG
    // still opens as WAVE.
    if (kit_sources::HasSignature(head, size, 0, "RIFF") && kit_sources::HasSignature(head, size, 8, "WAVE"))
        return OpenWaveDecoder(source, result);
    if (kit_sources::HasSignature(head, size, 0, "FORM") && (kit_sources::HasSignature(head, size, 8, "AIFF") || kit_sources::HasSignature(head, size, 8, "AIFC")))
        return OpenAiffDecoder(source, result);
    if (kit_sources::HasSignature(head, size, 0, "OggS"))
        return OpenVorbisDecoder(source, result);
    if (kit_sources::IsMpegType(suggestedType))
        return OpenMpegDecoder(source, result);
    // A suggested tracker type skips the probe. Otherwise only a definite success counts, and a
    // probe that wants more data is taken as a no.
    const bool tracker = kit_sources::IsTrackerType(suggestedType) ||
                         openmpt_probe_file_header_without_filesize(OPENMPT_PROBE_FILE_HEADER_FLAGS_DEFAULT, head, size,
                                                                    openmpt_log_func_silent, nullptr,
                                                                    openmpt_error_func_ignore, nullptr, nullptr,
                                                                    nullptr) == OPENMPT_PROBE_FILE_HEADER_RESULT_SUCCESS;
    if (tracker)
        return OpenTrackerDecoder(source, suggestedType, result);
    // The weakest test, so it is used only when no type was suggested and everything above has
    // declined.
    if (suggestedType == kFmodSoundTypeUnknown && kit_sources::LooksLikeMpeg(head, size))
        return OpenMpegDecoder(source, result);
    KitDelete(source);
    *result = kFmodErrFormat;
    return nullptr;
}
} // namespace audiokit
