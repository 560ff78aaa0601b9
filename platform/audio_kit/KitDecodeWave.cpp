// Our own readers of WAV (PCM and float, little-endian chunks) and AIFF / AIFC (big-endian
// PCM, "sowt" little-endian PCM, "fl32" floats). Every chunk size is checked against the
// bytes that are there: a chunk that runs past the end, a data chunk before its format, or a
// format the data cannot hold is damage (21); a known container with an unknown coding is 25.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio_kit/KitDecoders.h"
#include "platform/audio_kit/KitInternal.h"

namespace kit_wave
{
// Each byte is widened to unsigned before the shift, since a top byte of 0x80 or more would not
// fit a signed int. The bytes 10 27 00 00 give 10000.
uint32_t ReadLE32(const uint8_t* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }
uint16_t ReadLE16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
// The same value from the opposite order: 00 00 27 10 gives 10000.
uint32_t ReadBE32(const uint8_t* p) { return (uint32_t)p[3] | (uint32_t)p[2] << 8 | (uint32_t)p[1] << 16 | (uint32_t)p[0] << 24; }
uint16_t ReadBE16(const uint8_t* p) { return (uint16_t)(p[1] | p[0] << 8); }

// Exactly `size` bytes, or 21 when the data ends first (a header cut short).
FmodResult ReadExact(audiokit::ByteSource& source, void* buffer, uint32_t size)
{
    uint32_t got = 0;
    const FmodResult result = source.Read(buffer, size, &got);
    // The count decides, not the code: a source that reports its end together with the last bytes
    // asked for has still delivered them.
    if (got == size)
        return kFmodOk;
    // Other codes, such as data that has not arrived yet, reach the caller unchanged and are not
    // taken for damage.
    return result == kFmodErrFileEof || result == kFmodOk ? kFmodErrFileBad : result;
}

FmodResult Skip(audiokit::ByteSource& source, uint64_t bytes)
{
    // Added in 64 bits, so a huge chunk size cannot wrap round to a position inside the file.
    // Landing exactly on the end is allowed; the next header read then fails.
    const uint64_t target = (uint64_t)source.Position() + bytes;
    if (target > source.Size())
        return kFmodErrFileBad;
    return source.Seek((uint32_t)target) == kFmodOk ? kFmodOk : kFmodErrFileBad;
}

// PCM frames of a known layout from `dataOffset`, `dataSize` bytes.
class KitPcmFileDecoder final : public audiokit::Decoder
{
public:
    KitPcmFileDecoder(audiokit::ByteSource* source, const audiokit::DecodedFormat& format, uint32_t dataOffset,
                      uint32_t dataSize, bool bigEndian, bool unsigned8)
        : m_Source(source), m_DataOffset(dataOffset), m_DataSize(dataSize), m_BigEndian(bigEndian), m_Unsigned8(unsigned8)
    {
        // The format has to be stored first, because FrameBytes reads it. The openers refuse
        // unknown formats and zero channels beforehand, so the divisor is never 0. A trailing part
        // of a frame is left out: 1003 bytes of 16-bit stereo make 250 frames.
        m_Format = format;
        m_Format.frames = dataSize / FrameBytes();
    }
    ~KitPcmFileDecoder() override { audiokit::KitDelete(m_Source); }
    FmodResult Decode(float* out, uint32_t frames, uint32_t* got) override
    {
        *got = 0;
        const uint32_t frameBytes = FrameBytes();
        uint8_t bytes[4096 + 8];
        while (*got < frames)
        {
            // Frames are counted against the data chunk, not the file, so chunks that follow the
            // data are never played as sound.
            const uint64_t left = m_Format.frames - m_Read;
            if (left == 0)
                return kFmodErrFileEof;
            // Whole frames that fit 4096 bytes: six channels of 32 bits take 24 bytes a frame, so
            // at most 170 frames or 4080 bytes are read at a time.
            const uint32_t count =
                (uint32_t)std::min<uint64_t>({(uint64_t)(frames - *got), 4096 / frameBytes, left});
            uint32_t read = 0;
            const FmodResult result = m_Source->Read(bytes + m_Pending, count * frameBytes - m_Pending, &read);
            read += m_Pending;
            const uint32_t whole = read / frameBytes;
            audiokit::PcmToFloats(bytes, m_Format.format, m_BigEndian, m_Unsigned8, out + (size_t)*got * m_Format.channels,
                                  (size_t)whole * m_Format.channels);
            // A download may stop inside a frame: its start waits for the rest.
            m_Pending = read - whole * frameBytes;
            std::memmove(bytes, bytes + whole * frameBytes, m_Pending);
            *got += whole;
            m_Read += whole;
            // A source that ends while frames are still owed is damaged. After the last frame it
            // is the ordinary end, reported even if the request was just filled, so the caller has
            // to use *got whatever the code.
            if (result == kFmodErrFileEof)
                return m_Read < m_Format.frames ? kFmodErrFileBad : kFmodErrFileEof;
            if (result != kFmodOk)
                return result;
        }
        return kFmodOk;
    }
    // Also places a new decoder: MakePcmDecoder calls it before handing the decoder out.
    FmodResult Rewind() override
    {
        m_Read = 0;
        m_Pending = 0;
        return m_Source->Seek(m_DataOffset);
    }
    FmodResult Seek(uint64_t frame) override
    {
        // A frame past the end is held to the end, where the next Decode reports the end of the
        // file. This also keeps the byte offset within the data size, so the cast below loses
        // nothing. With 16-bit stereo data at byte 44, frame 1000 is at byte 4044.
        frame = std::min(frame, m_Format.frames);
        m_Read = frame;
        m_Pending = 0;
        return m_Source->Seek(m_DataOffset + (uint32_t)(frame * FrameBytes()));
    }

private:
    uint32_t FrameBytes() const { return (uint32_t)(audiokit::BytesPerSample(m_Format.format) * m_Format.channels); }

    audiokit::ByteSource* m_Source;
    // Where the first frame starts, counted from the start of the source; Rewind and Seek both
    // work from it.
    uint32_t m_DataOffset;
    uint32_t m_DataSize;
    bool m_BigEndian;
    bool m_Unsigned8;
    // The next frame to hand out, counted from the start of the data. Decode advances it and Seek
    // sets it, so it has to move together with the source's position.
    uint64_t m_Read = 0;
    uint32_t m_Pending = 0;
};

int32_t PcmFormatOfBits(int32_t bits, bool isFloat)
{
    // Floats are taken in 32 bits only. Other widths, such as 64-bit floats or 12-bit integers,
    // give kFmodFormatNone, which both openers turn into damage.
    if (isFloat)
        return bits == 32 ? kFmodFormatPcmFloat : kFmodFormatNone;
    switch (bits)
    {
    case 8: return kFmodFormatPcm8;
    case 16: return kFmodFormatPcm16;
    case 24: return kFmodFormatPcm24;
    case 32: return kFmodFormatPcm32;
    default: return kFmodFormatNone;
    }
}

// The layout is one the mixer takes: 1-6 channels, a rate it can resample.
bool PlausibleLayout(int32_t channels, double rate)
{
    return channels >= 1 && channels <= audiokit::kMaxInputChannels && rate >= 100.0 && rate <= 768000.0;
}

// Ends an opening that failed before a decoder took the source over. After that point the decoder
// has to be deleted instead, or the source would be deleted twice.
audiokit::Decoder* Finish(audiokit::ByteSource* source, FmodResult code, FmodResult* result)
{
    audiokit::KitDelete(source);
    *result = code;
    return nullptr;
}

audiokit::Decoder* MakePcmDecoder(audiokit::ByteSource* source, const audiokit::DecodedFormat& format,
                                  uint32_t offset, uint32_t size, bool bigEndian, bool unsigned8, FmodResult* result)
{
    audiokit::Decoder* decoder = audiokit::KitNew<KitPcmFileDecoder>(source, format, offset, size, bigEndian, unsigned8);
    if (decoder == nullptr)
        return Finish(source, kFmodErrMemory, result);
    *result = decoder->Rewind();
    // The decoder owns the source by now, so deleting the decoder is enough; the code from Rewind
    // is already in *result.
    if (*result != kFmodOk)
    {
        audiokit::KitDelete(decoder);
        return nullptr;
    }
    return decoder;
}

// IEEE 754 80-bit extended, as AIFF stores its rate; 0 for what no rate can be.
double ExtendedToDouble(const uint8_t* p)
{
    // The exponent is stored with 16383 added, and the 64-bit mantissa carries its leading 1
    // explicitly, hence the 63 taken off below. For 44100 the bytes start 40 0E AC 44: the
    // exponent is 15, and 0xAC44 shifted up by 48 bits is scaled by 2^-48, back to 44100.
    const int32_t exponent = ((p[0] & 0x7F) << 8 | p[1]) - 16383;
    uint64_t mantissa = 0;
    for (int i = 0; i < 8; ++i)
        mantissa = mantissa << 8 | p[2 + i];
    // Negative numbers, infinities and exponents far outside any rate become 0, which
    // PlausibleLayout then refuses.
    if ((p[0] & 0x80) != 0 || exponent < -64 || exponent > 64)
        return 0.0;
    return std::ldexp((double)mantissa, exponent - 63);
}
} // namespace kit_wave

namespace audiokit
{
// Walks the chunks after the 12-byte header, remembering the format until the data chunk arrives.
// On success the decoder returned owns the source; on each failure the source is deleted and
// *result holds the code.
Decoder* OpenWaveDecoder(ByteSource* source, FmodResult* result)
{
    uint8_t header[12];
    if (FmodResult read = kit_wave::ReadExact(*source, header, 12))
        return kit_wave::Finish(source, read, result);
    DecodedFormat format;
    format.type = kFmodSoundTypeWav;
    bool haveFormat = false;
    bool isFloat = false;
    for (;;)
    {
        uint8_t chunk[8];
        // The loop has no end of its own: a file without a data chunk runs out of headers here and
        // is reported as damage.
        if (FmodResult read = kit_wave::ReadExact(*source, chunk, 8))
            return kit_wave::Finish(source, read, result);
        const uint32_t size = kit_wave::ReadLE32(chunk + 4);
        const uint32_t start = source->Position();
        // A data chunk is let through, because its size may be a placeholder; it is checked once
        // the real length is worked out.
        if ((uint64_t)start + size > source->Size() && std::memcmp(chunk, "data", 4) != 0)
            return kit_wave::Finish(source, kFmodErrFileBad, result);
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            uint8_t fmt[40] = {};
            if (size < 16)
                return kit_wave::Finish(source, kFmodErrFileBad, result);
            // At most 40 bytes are read, and a shorter chunk leaves the rest zero. Whatever lies
            // beyond is passed over by the Skip at the end of the loop.
            if (FmodResult read = kit_wave::ReadExact(*source, fmt, std::min<uint32_t>(size, sizeof(fmt))))
                return kit_wave::Finish(source, read, result);
            uint16_t tag = kit_wave::ReadLE16(fmt);
            // The extensible form names its coding in the first two bytes of its sub-format.
            if (tag == 0xFFFE && size >= 26)
                tag = kit_wave::ReadLE16(fmt + 24);
            format.channels = kit_wave::ReadLE16(fmt + 2);
            format.frequency = (float)kit_wave::ReadLE32(fmt + 4);
            format.bits = kit_wave::ReadLE16(fmt + 14);
            if (tag != 1 && tag != 3)
                return kit_wave::Finish(source, kFmodErrFormat, result);
            isFloat = tag == 3;
            format.format = kit_wave::PcmFormatOfBits(format.bits, isFloat);
            // The frame size in the file has to match the one the decoder will step by: 6 bytes
            // for 24-bit stereo. Samples padded to wider containers are therefore refused.
            const uint16_t blockAlign = kit_wave::ReadLE16(fmt + 12);
            if (format.format == kFmodFormatNone || !kit_wave::PlausibleLayout(format.channels, format.frequency) ||
                blockAlign != BytesPerSample(format.format) * format.channels)
                return kit_wave::Finish(source, kFmodErrFileBad, result);
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (!haveFormat)
                return kit_wave::Finish(source, kFmodErrFileBad, result);
            // Writers that could not know the length leave it at its largest: the data runs to
            // the end of the file.
            uint32_t dataSize = size;
            // A size of 0 is treated the same way. With the data starting at byte 44 of a
            // 10044-byte file, 10000 bytes are played.
            if (size == 0xFFFFFFFFu || size == 0)
                dataSize = source->Size() - start;
            if ((uint64_t)start + dataSize > source->Size())
                return kit_wave::Finish(source, kFmodErrFileBad, result);
            // WAV stores 8-bit samples unsigned and wider ones signed, hence the flag for PCM8
            // alone.
            return kit_wave::MakePcmDecoder(source, format, start, dataSize, false, format.format == kFmodFormatPcm8, result);
        }
        // Chunks are padded to an even length, and what was already read is taken off: an unread
        // chunk of 25 bytes skips 26, while a format chunk of 50 bytes, 40 of them read, skips 10.
        if (FmodResult skipped = kit_wave::Skip(*source, (uint64_t)size + (size & 1) - (source->Position() - start)))
            return kit_wave::Finish(source, skipped, result);
    }
}

// Walks the chunks as OpenWaveDecoder does, but with big-endian sizes and the format in COMM and
// the samples in SSND. The source's ownership follows the same rule.
Decoder* OpenAiffDecoder(ByteSource* source, FmodResult* result)
{
    uint8_t header[12];
    if (FmodResult read = kit_wave::ReadExact(*source, header, 12))
        return kit_wave::Finish(source, read, result);
    const bool compressedForm = std::memcmp(header + 8, "AIFC", 4) == 0;
    DecodedFormat format;
    format.type = kFmodSoundTypeAiff;
    bool haveFormat = false;
    bool littleEndian = false;
    uint32_t announcedFrames = 0;
    for (;;)
    {
        uint8_t chunk[8];
        if (FmodResult read = kit_wave::ReadExact(*source, chunk, 8))
            return kit_wave::Finish(source, read, result);
        const uint32_t size = kit_wave::ReadBE32(chunk + 4);
        const uint32_t start = source->Position();
        // There is no exception for the sample chunk here: SSND must state its true size.
        if ((uint64_t)start + size > source->Size())
            return kit_wave::Finish(source, kFmodErrFileBad, result);
        if (std::memcmp(chunk, "COMM", 4) == 0)
        {
            uint8_t comm[22] = {};
            // The common fields take 18 bytes; AIFC adds the four-character coding after them. The
            // coding's name, which may follow, is not read and gets skipped.
            if (size < 18 || (compressedForm && size < 22))
                return kit_wave::Finish(source, kFmodErrFileBad, result);
            if (FmodResult read = kit_wave::ReadExact(*source, comm, compressedForm ? 22 : 18))
                return kit_wave::Finish(source, read, result);
            format.channels = kit_wave::ReadBE16(comm);
            announcedFrames = kit_wave::ReadBE32(comm + 2);
            format.bits = kit_wave::ReadBE16(comm + 6);
            const double rate = kit_wave::ExtendedToDouble(comm + 8);
            bool isFloat = false;
            if (compressedForm)
            {
                // "sowt" changes only the byte order. "NONE" is plain big-endian PCM, as in a file
                // that is not AIFC.
                if (std::memcmp(comm + 18, "sowt", 4) == 0)
                    littleEndian = true;
                else if (std::memcmp(comm + 18, "fl32", 4) == 0 || std::memcmp(comm + 18, "FL32", 4) == 0)
                    isFloat = true;
                else if (std::memcmp(comm + 18, "NONE", 4) != 0)
                    return kit_wave::Finish(source, kFmodErrFormat, result);
            }
            format.format = kit_wave::PcmFormatOfBits(format.bits, isFloat);
            if (format.format == kFmodFormatNone || !kit_wave::PlausibleLayout(format.channels, rate))
                return kit_wave::Finish(source, kFmodErrFileBad, result);
            format.frequency = (float)rate;
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "SSND", 4) == 0)
        {
            uint8_t ssnd[8];
            // The size is tested before 8 is taken off it below; a smaller one would wrap round to
            // a huge number.
            if (!haveFormat || size < 8)
                return kit_wave::Finish(source, kFmodErrFileBad, result);
            if (FmodResult read = kit_wave::ReadExact(*source, ssnd, 8))
                return kit_wave::Finish(source, read, result);
            // The samples start this many bytes after the 8-byte SSND header, so an offset that
            // leaves the chunk is damage.
            const uint32_t offset = kit_wave::ReadBE32(ssnd);
            if (offset > size - 8)
                return kit_wave::Finish(source, kFmodErrFileBad, result);
            const uint32_t frameBytes = (uint32_t)(BytesPerSample(format.format) * format.channels);
            // The smaller of what COMM announced and what the chunk holds. 1000 frames of 4 bytes
            // in a chunk of 4010 bytes: 4002 are there, 4000 are used. The product is 64 bits
            // wide, so a large frame count cannot wrap.
            const uint64_t dataSize = std::min<uint64_t>((uint64_t)announcedFrames * frameBytes, size - 8 - offset);
            // AIFF keeps 8-bit samples signed, so the unsigned flag is false at every width.
            return kit_wave::MakePcmDecoder(source, format, start + 8 + offset, (uint32_t)dataSize, !littleEndian, false, result);
        }
        if (FmodResult skipped = kit_wave::Skip(*source, (uint64_t)size + (size & 1) - (source->Position() - start)))
            return kit_wave::Finish(source, skipped, result);
    }
}
} // namespace audiokit
