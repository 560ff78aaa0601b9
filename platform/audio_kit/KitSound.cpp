// Sounds: made from memory, a file or the caller's file callbacks through the decoders, or
// filled by the caller's PCM reader; held as samples (floats under the sample-data memory
// type), compressed samples or streams; their sample locks; and playing one on a channel.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/audio_kit/KitDecoders.h"
#include "platform/audio_kit/KitInternal.h"

namespace
{
// A path handed as UTF-16 (with the Unicode bit) in UTF-8.
std::string KitPathOf(const char* name, uint32_t mode)
{
    // Without the Unicode bit the bytes are taken as they stand, up to the first zero byte.
    if ((mode & kFmodUnicode) == 0)
        return name;
    std::string path;
    // The UTF-16 units are read byte by byte, low byte first, so the name needs no 2-byte
    // alignment. It must end in a zero unit (two zero bytes), the only thing that ends the loop
    // normally.
    const auto* units = reinterpret_cast<const uint8_t*>(name);
    for (size_t i = 0;; i += 2)
    {
        uint32_t code = (uint32_t)units[i] | (uint32_t)units[i + 1] << 8;
        if (code == 0)
            break;
        if (code >= 0xD800 && code < 0xDC00)
        {
            const uint32_t low = (uint32_t)units[i + 2] | (uint32_t)units[i + 3] << 8;
            // A high surrogate without a low one after it makes the whole path empty. If the high
            // surrogate is the last unit, the terminator is read as its partner and fails this
            // test, so nothing past the terminator is read.
            if (low < 0xDC00 || low >= 0xE000)
                return std::string();
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The extra step of i skips the low unit, which the loop would otherwise
            // encode a second time.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        if (code < 0x80)
            path += (char)code;
        else if (code < 0x800)
        {
            // Two bytes, five bits then six: 0xE9 becomes C3 A9.
            path += (char)(0xC0 | code >> 6);
            path += (char)(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            // Three bytes, four bits then six and six: 0x20AC becomes E2 82 AC.
            path += (char)(0xE0 | code >> 12);
            path += (char)(0x80 | (code >> 6 & 0x3F));
            path += (char)(0x80 | (code & 0x3F));
        }
        else
        {
            path += (char)(0xF0 | code >> 18);
            path += (char)(0x80 | (code >> 12 & 0x3F));
            path += (char)(0x80 | (code >> 6 & 0x3F));
            path += (char)(0x80 | (code & 0x3F));
        }
    }
    return path;
}

// Decodes the whole sound into its samples; a user sound keeps its announced length, silent
// where its reader gave nothing.
// The length of the last sound refused as too long, per thread: sounds load on the loading
// thread and the main thread alike.
thread_local uint64_t t_RefusedFrames = 0;
thread_local int32_t t_RefusedChannels = 0;

// Notes the refused length for FmodSoundGetRefusedLength and returns the error, so a caller can
// refuse in one statement. The note is per thread and must be read on the thread whose load
// failed.
FmodResult KitRefuseLength(uint64_t frames, int32_t channels)
{
    t_RefusedFrames = frames;
    t_RefusedChannels = channels;
    return kFmodErrTooLong;
}

// Decodes until the decoder reports the end of the file, growing the buffer as needed. The samples
// are interleaved floats whatever the source format. On success the sound owns the buffer; on
// failure it has been freed here and the sound's samples are left untouched.
FmodResult KitDecodeWhole(FmodSound& sound, audiokit::Decoder& decoder, bool user)
{
    const int32_t channels = decoder.Format().channels;
    // Refused from the header's length, before anything is allocated.
    if (decoder.Format().frames * (uint64_t)channels > audiokit::kMaxDecodedSamples)
        return KitRefuseLength(decoder.Format().frames, channels);
    // The announced length is only a starting size. With none announced the buffer starts at 4096
    // frames and doubles to 8192, 16384 and so on, up to the sample limit.
    uint64_t capacity = std::max<uint64_t>(decoder.Format().frames, 4096);
    capacity = std::min<uint64_t>(capacity, audiokit::kMaxDecodedSamples / (uint64_t)channels);
    float* samples = static_cast<float*>(audiokit::KitAllocate(sizeof(float) * capacity * channels, kFmodMemorySampleData));
    if (samples == nullptr)
        return kFmodErrMemory;
    uint64_t frames = 0;
    for (;;)
    {
        // Decode needs room to write into, so a full buffer grows even when the announced length
        // has been reached but the end has not yet been reported.
        if (frames == capacity)
        {
            if (capacity * (uint64_t)channels >= audiokit::kMaxDecodedSamples)
            {
                // A header that gave no length, or less than the data holds.
                audiokit::KitFree(samples, kFmodMemorySampleData);
                // The full length is not known at this point, so the length noted is one frame
                // more than was decoded.
                return KitRefuseLength(frames + 1, channels);
            }
            capacity = std::min<uint64_t>(capacity * 2, audiokit::kMaxDecodedSamples / (uint64_t)channels);
            float* grown = static_cast<float*>(
                audiokit::KitReallocate(samples, sizeof(float) * capacity * channels, kFmodMemorySampleData));
            if (grown == nullptr)
            {
                // The old block is still held when growing it fails, which is why the result went
                // into a separate pointer.
                audiokit::KitFree(samples, kFmodMemorySampleData);
                return kFmodErrMemory;
            }
            samples = grown;
        }
        uint32_t got = 0;
        // One round asks for at most 1,048,576 frames, so the count fits the 32-bit parameter
        // however large the buffer is.
        const uint32_t ask = (uint32_t)std::min<uint64_t>(capacity - frames, 1u << 20);
        const FmodResult result = decoder.Decode(samples + frames * channels, ask, &got);
        // The frames are counted before the result is looked at, because a call may deliver the
        // last ones together with the end of the file.
        frames += got;
        if (result == kFmodErrFileEof)
            break;
        if (result != kFmodOk)
        {
            audiokit::KitFree(samples, kFmodMemorySampleData);
            // Nothing here waits and tries again, so data that is not ready ends the load as a bad
            // file.
            return result == kFmodErrFileNotReady ? kFmodErrFileBad : result;
        }
    }
    if (user)
    {
        // With 48000 frames announced and 30000 delivered, the last 18000 are zeroed and the sound
        // still counts 48000. The buffer has room for this, since its capacity starts no lower
        // than the announced length.
        std::fill(samples + frames * channels, samples + decoder.Format().frames * channels, 0.0f);
        frames = decoder.Format().frames;
    }
    sound.samples = samples;
    sound.frames = (uint32_t)frames;
    return kFmodOk;
}

// The frames an MPEG decoder gives in all, found by decoding them; back at the start after.
FmodResult KitCountFrames(audiokit::Decoder& decoder, uint32_t* frames)
{
    float scratch[8192];
    // Whole frames that fit the scratch buffer: 4096 for stereo, 1365 for six channels (8190 of
    // the 8192 floats).
    const uint32_t perRound = 8192 / (uint32_t)decoder.Format().channels;
    uint64_t total = 0;
    for (;;)
    {
        uint32_t got = 0;
        const FmodResult result = decoder.Decode(scratch, perRound, &got);
        total += got;
        // The sound keeps its length in 32 bits, so a longer count is an error rather than a
        // wrapped number.
        if (total > UINT32_MAX)
            return kFmodErrFileBad;
        if (result == kFmodErrFileEof)
            break;
        if (result != kFmodOk)
            return result == kFmodErrFileNotReady ? kFmodErrFileBad : result;
    }
    *frames = (uint32_t)total;
    // The count has used the decoder up to its end; a stream goes on to play from this same
    // decoder and has to begin at the first frame.
    return decoder.Rewind();
}

// Ends a failed creation: frees what the sound holds, then the sound, and passes the result
// through so the caller can return it directly. Only for a sound not yet in the system's list,
// because it does not unlink it.
FmodResult KitFailCreate(FmodSystem& system, FmodSound* sound, FmodResult result)
{
    audiokit::FreeSoundData(system, *sound);
    audiokit::KitDelete(sound);
    return result;
}

// A float sample of the locked buffer in the sound's format, the inverse of PcmToFloat.
void KitFloatToPcm(float value, int32_t format, uint8_t* at)
{
    // Full scale is a power of two, one step more than the largest positive integer, so each case
    // clamps again after rounding. For 16 bits, 0.5 gives 16384, -1.0 gives -32768, and 1.0 gives
    // 32768, which is held at 32767.
    const double v = std::clamp((double)value, -1.0, 1.0);
    switch (format)
    {
    case kFmodFormatPcm8: at[0] = (uint8_t)(int8_t)std::clamp(std::lrint(v * 128.0), -128l, 127l); return;
    case kFmodFormatPcm16:
    {
        const int16_t s = (int16_t)std::clamp(std::lrint(v * 32768.0), -32768l, 32767l);
        std::memcpy(at, &s, 2);
        return;
    }
    case kFmodFormatPcm24:
    {
        const int32_t s = (int32_t)std::clamp(std::lrint(v * 8388608.0), -8388608l, 8388607l);
        // Low byte first: 0.5 is 0x400000 and is stored as 00 00 40.
        at[0] = (uint8_t)s;
        at[1] = (uint8_t)(s >> 8);
        at[2] = (uint8_t)(s >> 16);
        return;
    }
    case kFmodFormatPcm32:
    {
        // llrint is used because long has 32 bits on some platforms, and 1.0 scales to 2147483648,
        // one more than such a long can hold.
        const int32_t s = (int32_t)std::clamp(std::llrint(v * 2147483648.0), (long long)INT32_MIN, (long long)INT32_MAX);
        std::memcpy(at, &s, 4);
        return;
    }
    // Other formats get the float itself, not the clamped copy, so values beyond full scale
    // survive a lock and unlock.
    default: std::memcpy(at, &value, 4); return;
    }
}

// The size a lock works in: encoded bytes for a compressed sound, otherwise the size in the
// sound's own format and not that of the floats held. 1000 stereo frames of 16 bits count as 4000
// bytes, though their floats take 8000.
uint32_t KitSoundBytes(const FmodSound& sound)
{
    if (sound.kind == audiokit::kSoundCompressed)
        return sound.encodedSize;
    const uint64_t bytes = (uint64_t)sound.frames * (uint64_t)sound.channels * (uint64_t)audiokit::BytesPerSample(sound.format);
    return (uint32_t)std::min<uint64_t>(bytes, UINT32_MAX);
}
} // namespace

// Builds a sound in stages: check the arguments, open a byte source, open a decoder on it (a user
// sound has its reader as decoder and no source), then keep the result as a stream, compressed
// data or decoded samples. Failures after the sound is allocated go through KitFailCreate, and the
// caller's pointer stays null until everything has succeeded.
FmodResult FmodSystemCreateSound(FmodSystem* system, const char* nameOrData, uint32_t mode,
                                 FmodCreateSoundExInfo* info, FmodSound** sound)
{
    if (system == nullptr || sound == nullptr)
        return kFmodErrInvalidParam;
    *sound = nullptr;
    // A result other than zero is returned at once, which relies on kFmodOk being zero. The
    // caller's pointer has been cleared by then.
    if (FmodResult injected = audiokit::InjectedFailure("FmodSystemCreateSound"))
        return injected;
    std::lock_guard<std::recursive_mutex> hold(system->lock);
    if (!system->initialized)
        return kFmodErrNotReady;
    // The caller states the size of its structure; a different size would mean a different layout,
    // so none of its other fields are read.
    if (info != nullptr && info->cbsize != (int32_t)sizeof(FmodCreateSoundExInfo))
        return kFmodErrInvalidParam;
    const bool user = (mode & kFmodOpenUser) != 0;
    const bool memory = (mode & (kFmodOpenMemory | kFmodOpenMemoryPoint)) != 0;
    const bool raw = (mode & kFmodOpenRaw) != 0;
    const bool stream = (mode & kFmodCreateStream) != 0;
    // The compressed bit is ignored for streams, raw data and user sounds. It is a request only:
    // further down, a sound that turns out not to be MPEG is decoded whole instead.
    const bool compressed = !stream && !raw && !user && (mode & kFmodCreateCompressedSample) != 0;
    const int32_t suggested = info != nullptr ? info->suggestedSoundType : kFmodSoundTypeUnknown;
    if (suggested == kFmodSoundTypeXma)
        return kFmodErrFormat;
    // A null name passes for a user sound, which has no source to open, and for a memory sound of
    // length zero.
    if (!user && nameOrData == nullptr && (!memory || info == nullptr || info->length > 0))
        return kFmodErrInvalidParam;
    // Memory data has its length only in the info, and a user sound its channels, rate and format,
    // so neither can go on without it.
    if ((memory || user) && info == nullptr)
        return kFmodErrInvalidParam;

    FmodSound* created = audiokit::KitNew<FmodSound>();
    if (created == nullptr)
        return kFmodErrMemory;
    created->system = system;
    created->mode = mode;
    created->userData = info != nullptr ? info->userData : nullptr;
    FmodResult result = kFmodOk;
    audiokit::Decoder* decoder = nullptr;
    if (user)
    {
        if (info->numChannels < 1 || info->numChannels > audiokit::kMaxInputChannels || info->defaultFrequency <= 0)
            return KitFailCreate(*system, created, kFmodErrInvalidParam);
        if (audiokit::BytesPerSample(info->format) == 0)
            return KitFailCreate(*system, created, kFmodErrFormat);
        decoder = audiokit::NewPcmReaderDecoder(created, *info, &result);
    }
    else
    {
        audiokit::ByteSource* source = nullptr;
        if (memory)
            source = audiokit::NewMemorySource(reinterpret_cast<const uint8_t*>(nameOrData) + info->fileOffset, info->length);
        else if (info != nullptr && info->userOpen != nullptr)
            source = audiokit::NewCallbackSource(nameOrData, info->userOpen, info->userClose, info->userRead,
                                                 info->userSeek, &result);
        else
            source = audiokit::NewFileSource(KitPathOf(nameOrData, mode).c_str(), info != nullptr ? info->fileOffset : 0,
                                             info != nullptr ? info->length : 0, &result);
        // A source may be null with the result still at kFmodOk; that is reported as out of
        // memory, so a failure never returns success. The decoder check below does the same.
        if (source == nullptr)
            return KitFailCreate(*system, created, result != kFmodOk ? result : kFmodErrMemory);
        if (compressed || (stream && memory))
        {
            // The kit keeps its own copy of what it decodes while playing.
            uint32_t size = 0;
            created->encoded = audiokit::ReadWholeSource(*source, UINT32_MAX, &size, &result);
            created->encodedSize = size;
            audiokit::KitDelete(source);
            if (created->encoded == nullptr)
                return KitFailCreate(*system, created, result);
            // The first source is gone; the decoder now reads from the sound's own copy, which
            // therefore has to live as long as the decoder does.
            source = audiokit::NewMemorySource(created->encoded, size);
            if (source == nullptr)
                return KitFailCreate(*system, created, kFmodErrMemory);
        }
        // The source is not deleted here after this call, whether it succeeds or not: it is handed
        // over to OpenDecoder.
        decoder = audiokit::OpenDecoder(source, suggested, raw, info, &result);
    }
    if (decoder == nullptr)
        return KitFailCreate(*system, created, result != kFmodOk ? result : kFmodErrMemory);
    // A reference into the decoder, so the fields are copied out before a branch below deletes the
    // decoder or hands it on.
    const audiokit::DecodedFormat& format = decoder->Format();
    created->type = format.type;
    created->format = format.format;
    created->bits = format.bits;
    created->channels = format.channels;
    created->frequency = format.frequency;
    // The header's length for now. The accurate count of an MPEG stream, the count for a
    // compressed sample and the whole decode each replace it.
    created->frames = (uint32_t)std::min<uint64_t>(format.frames, UINT32_MAX);
    if (stream)
    {
        // Counting decodes the entire stream once, so it is done only when accurate time is asked
        // for.
        if ((mode & kFmodAccurateTime) != 0 && created->type == kFmodSoundTypeMpeg)
            result = KitCountFrames(*decoder, &created->frames);
        if (result == kFmodOk)
            result = audiokit::MakeStream(*system, *created, decoder);
        else
            audiokit::KitDelete(decoder);
    }
    else if (compressed && created->type == kFmodSoundTypeMpeg)
    {
        created->kind = audiokit::kSoundCompressed;
        created->format = kFmodFormatMpeg;
        // This decoder serves only to learn the format and the length. What the sound keeps is the
        // encoded copy, and FmodSystemPlaySound starts decoding for each play.
        result = KitCountFrames(*decoder, &created->frames);
        audiokit::KitDelete(decoder);
    }
    else
    {
        result = KitDecodeWhole(*created, *decoder, user);
        // The decoder goes before the encoded copy, which it may be reading from when a compressed
        // sample was asked for but the data is not MPEG.
        audiokit::KitDelete(decoder);
        audiokit::KitFree(created->encoded, kFmodMemorySampleData);
        created->encoded = nullptr;
        created->encodedSize = 0;
    }
    if (result != kFmodOk)
        return KitFailCreate(*system, created, result);
    // Linked in only once complete, at the head of the list, so a failed creation has nothing to
    // unlink.
    created->nextOfSystem = system->sounds;
    system->sounds = created;
    *sound = created;
    return kFmodOk;
}

// Gives the length last refused on the calling thread, or zeros if there was none. A later success
// does not clear it, so it has meaning only right after a kFmodErrTooLong.
FmodResult FmodSoundGetRefusedLength(uint64_t* frames, int32_t* channels)
{
    if (frames == nullptr || channels == nullptr)
        return kFmodErrInvalidParam;
    *frames = t_RefusedFrames;
    *channels = t_RefusedChannels;
    return kFmodOk;
}

FmodResult FmodSoundRelease(FmodSound* sound)
{
    if (sound == nullptr)
        return kFmodErrInvalidParam;
    if (FmodResult injected = audiokit::InjectedFailure("FmodSoundRelease"))
        return injected;
    FmodSystem& system = *sound->system;
    std::lock_guard<std::recursive_mutex> hold(system.lock);
    // Channels are released first because their slots point at the sound. The loop does not stop
    // at the first match, since a sample can be playing on several channels.
    for (int32_t i = 0; i < system.maxChannels; ++i)
        if (system.channels[i].inUse && system.channels[i].sound == sound)
            audiokit::ReleaseChannelSlot(system, system.channels[i]);
    // Walking the links rather than the sounds lets the head of the list be removed in the same
    // way as any other entry.
    for (FmodSound** link = &system.sounds; *link != nullptr; link = &(*link)->nextOfSystem)
        if (*link == sound)
        {
            *link = sound->nextOfSystem;
            break;
        }
    audiokit::FreeSoundData(system, *sound);
    audiokit::KitDelete(sound);
    return kFmodOk;
}

// Changes the sound's own mode. FmodSystemPlaySound copies the mode into the slot, so the new bits
// are taken up by plays started afterwards. A sound in 3D with looping off, given kFmodLoopNormal,
// becomes 3D with looping on.
FmodResult FmodSoundSetMode(FmodSound* sound, uint32_t mode)
{
    if (sound == nullptr)
        return kFmodErrInvalidParam;
    if (FmodResult injected = audiokit::InjectedFailure("FmodSoundSetMode"))
        return injected;
    std::lock_guard<std::recursive_mutex> hold(sound->system->lock);
    // The loop bits replace each other; the others are added.
    if ((mode & (kFmodLoopOff | kFmodLoopNormal)) != 0)
        sound->mode &= ~(uint32_t)(kFmodLoopOff | kFmodLoopNormal);
    // 2D and 3D form a second such pair. Without either bit in the request, the present one stays.
    if ((mode & (kFmod2D | kFmod3D)) != 0)
        sound->mode &= ~(uint32_t)(kFmod2D | kFmod3D);
    sound->mode |= mode;
    return kFmodOk;
}

FmodResult FmodSoundGetMode(FmodSound* sound, uint32_t* mode)
{
    if (sound == nullptr || mode == nullptr)
        return kFmodErrInvalidParam;
    *mode = sound->mode;
    return kFmodOk;
}

FmodResult FmodSoundGetLength(FmodSound* sound, uint32_t* length, uint32_t unit)
{
    if (sound == nullptr || length == nullptr)
        return kFmodErrInvalidParam;
    switch (unit)
    {
    case kFmodTimeUnitPcm: *length = sound->frames; return kFmodOk;
    // Computed in double, so the multiplication cannot wrap, and cut to whole milliseconds: 66150
    // frames at 44100 Hz give 1500. A sound without a rate has length 0.
    case kFmodTimeUnitMs:
        *length = sound->frequency > 0.0f ? (uint32_t)((double)sound->frames * 1000.0 / (double)sound->frequency) : 0;
        return kFmodOk;
    // Each sample counts for at least two bytes, and a size beyond 32 bits is held at the maximum
    // instead of wrapping.
    case kFmodTimeUnitPcmBytes:
        *length = (uint32_t)std::min<uint64_t>((uint64_t)sound->frames * (uint64_t)sound->channels *
                                                   (uint64_t)std::max(audiokit::BytesPerSample(sound->format), 2),
                                               UINT32_MAX);
        return kFmodOk;
    default: return kFmodErrInvalidParam;
    }
}

// Null outputs are skipped, so a caller can ask for one value alone. A sound kept compressed
// reports kFmodFormatMpeg as its format.
FmodResult FmodSoundGetFormat(FmodSound* sound, int32_t* type, int32_t* format, int32_t* channels, int32_t* bits)
{
    if (sound == nullptr)
        return kFmodErrInvalidParam;
    if (type != nullptr)
        *type = sound->type;
    if (format != nullptr)
        *format = sound->format;
    if (channels != nullptr)
        *channels = sound->channels;
    if (bits != nullptr)
        *bits = sound->bits;
    return kFmodOk;
}

FmodResult FmodSoundGetUserData(FmodSound* sound, void** userData)
{
    if (sound == nullptr || userData == nullptr)
        return kFmodErrInvalidParam;
    *userData = sound->userData;
    return kFmodOk;
}

// Hands out a temporary copy of part of the sound, converted to its own format; FmodSoundUnlock
// writes it back. A range past the end wraps to the start and is given as two parts. Streams hold
// no full data and are refused.
FmodResult FmodSoundLock(FmodSound* sound, uint32_t offset, uint32_t length, void** first, void** second,
                         uint32_t* firstLength, uint32_t* secondLength)
{
    if (sound == nullptr || first == nullptr || second == nullptr || firstLength == nullptr || secondLength == nullptr)
        return kFmodErrInvalidParam;
    *first = *second = nullptr;
    *firstLength = *secondLength = 0;
    if (FmodResult injected = audiokit::InjectedFailure("FmodSoundLock"))
        return injected;
    std::lock_guard<std::recursive_mutex> hold(sound->system->lock);
    if (sound->kind == audiokit::kSoundStream)
        return kFmodErrUnsupported;
    const uint32_t total = KitSoundBytes(*sound);
    const uint32_t sampleBytes =
        sound->kind == audiokit::kSoundCompressed ? 1u : (uint32_t)audiokit::BytesPerSample(sound->format);
    // One lock at a time per sound. Offset and length must fall on whole samples, though not on
    // whole frames.
    if (sound->lockBuffer != nullptr || offset >= total || offset % sampleBytes != 0 || length % sampleBytes != 0)
        return kFmodErrInvalidParam;
    length = std::min(length, total);
    // The part before the wrap: with 1000 bytes in all, offset 900 and length 300, the head is 100
    // bytes and the other 200 come from the start.
    const uint32_t head = std::min(length, total - offset);
    // At least one byte, so a lock of length zero also has a buffer; a buffer that is not null is
    // what marks the sound as locked.
    uint8_t* buffer = static_cast<uint8_t*>(audiokit::KitAllocate(std::max(length, 1u), kFmodMemorySampleData));
    if (buffer == nullptr)
        return kFmodErrMemory;
    if (sound->kind == audiokit::kSoundCompressed)
    {
        std::memcpy(buffer, sound->encoded + offset, head);
        std::memcpy(buffer + head, sound->encoded, length - head);
    }
    else
        for (uint32_t at = 0; at < length; at += sampleBytes)
        {
            // The modulo does the wrapping: at 16 bits, offset 900 of 1000 and at 100 come to byte
            // 0, sample 0. Both parts lie end to end in the one buffer.
            const uint32_t index = ((offset + at) % total) / sampleBytes;
            KitFloatToPcm(sound->samples[index], sound->format, buffer + at);
        }
    sound->lockBuffer = buffer;
    sound->lockOffset = offset;
    sound->lockLength = length;
    *first = buffer;
    *firstLength = head;
    if (length > head)
    {
        *second = buffer + head;
        *secondLength = length - head;
    }
    return kFmodOk;
}

FmodResult FmodSoundUnlock(FmodSound* sound, void* first, void* second, uint32_t firstLength, uint32_t secondLength)
{
    if (sound == nullptr)
        return kFmodErrInvalidParam;
    std::lock_guard<std::recursive_mutex> hold(sound->system->lock);
    uint8_t* buffer = sound->lockBuffer;
    // The pointers and the total length must match the open lock. A refused call leaves the lock
    // in place, so the caller can try again.
    if (buffer == nullptr || first != buffer || firstLength + secondLength != sound->lockLength ||
        (second != nullptr && second != buffer + firstLength))
        return kFmodErrInvalidParam;
    const uint32_t total = KitSoundBytes(*sound);
    if (sound->kind == audiokit::kSoundCompressed)
    {
        std::memcpy(sound->encoded + sound->lockOffset, buffer, firstLength);
        std::memcpy(sound->encoded, buffer + firstLength, secondLength);
    }
    else
    {
        const uint32_t sampleBytes = (uint32_t)audiokit::BytesPerSample(sound->format);
        for (uint32_t at = 0; at < sound->lockLength; at += sampleBytes)
        {
            const uint32_t index = ((sound->lockOffset + at) % total) / sampleBytes;
            // Every sample in the range is written back, changed or not, so a float that was not
            // exact in the sound's format stays rounded to it.
            sound->samples[index] = audiokit::PcmToFloat(buffer + at, sound->format, false, false);
        }
    }
    audiokit::KitFree(buffer, kFmodMemorySampleData);
    sound->lockBuffer = nullptr;
    sound->lockLength = 0;
    return kFmodOk;
}

FmodResult FmodSoundGetDefaults(FmodSound* sound, float* frequency)
{
    if (sound == nullptr || frequency == nullptr)
        return kFmodErrInvalidParam;
    *frequency = sound->frequency;
    return kFmodOk;
}

FmodResult FmodSystemPlaySound(FmodSystem* system, int32_t index, FmodSound* sound, bool paused,
                               FmodChannel** channel)
{
    if (system == nullptr || sound == nullptr || channel == nullptr)
        return kFmodErrInvalidParam;
    *channel = nullptr;
    if (FmodResult injected = audiokit::InjectedFailure("FmodSystemPlaySound"))
        return injected;
    std::lock_guard<std::recursive_mutex> hold(system->lock);
    if (!system->initialized)
        return kFmodErrNotReady;
    // Index -1 names no channel and leaves the choice to TakeChannelSlot.
    if (sound->system != system || index < -1 || index >= system->maxChannels)
        return kFmodErrInvalidParam;
    const int32_t chosen = audiokit::TakeChannelSlot(*system, index, paused);
    audiokit::ChannelSlot& slot = system->channels[chosen];
    // The slot takes its own copy of the rate and mode, so changing them on the channel leaves the
    // sound as it was.
    slot.sound = sound;
    slot.frequency = sound->frequency;
    slot.mode = sound->mode;
    if (sound->kind != audiokit::kSoundSample)
    {
        // A stream plays on one channel at a time: a new play takes it from the old one.
        if (sound->kind == audiokit::kSoundStream)
            for (int32_t i = 0; i < system->maxChannels; ++i)
                if (i != chosen && system->channels[i].inUse && system->channels[i].sound == sound)
                    audiokit::ReleaseChannelSlot(*system, system->channels[i]);
        // Started only after the stream's old channel is released, so that two channels never hold
        // it together. If starting fails, the slot is given back and the caller's channel stays
        // null.
        if (FmodResult started = audiokit::StartDecodedChannel(*system, slot))
        {
            audiokit::ReleaseChannelSlot(*system, slot);
            return started;
        }
    }
    *channel = audiokit::ChannelHandle(*system, chosen);
    return kFmodOk;
}
