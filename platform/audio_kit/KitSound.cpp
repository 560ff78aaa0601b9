// Sounds: raw PCM from memory (8, 16, 24 and 32-bit integers, floats) or user sounds of a given
// length, held as floats under the sample-data memory type; and playing one on a channel.

#include <cstring>

#include "platform/audio_kit/KitInternal.h"

namespace
{
int32_t KitBytesPerSample(int32_t format)
{
    switch (format)
    {
    case kFmodFormatPcm8: return 1;
    case kFmodFormatPcm16: return 2;
    case kFmodFormatPcm24: return 3;
    case kFmodFormatPcm32:
    case kFmodFormatPcmFloat: return 4;
    default: return 0;
    }
}

float KitSampleToFloat(const uint8_t* at, int32_t format)
{
    switch (format)
    {
    case kFmodFormatPcm8: return (float)((int32_t)at[0] - 128) / 128.0f;
    case kFmodFormatPcm16:
    {
        int16_t value;
        std::memcpy(&value, at, 2);
        return (float)value / 32768.0f;
    }
    case kFmodFormatPcm24:
    {
        const int32_t value = (int32_t)((uint32_t)at[0] << 8 | (uint32_t)at[1] << 16 | (uint32_t)at[2] << 24) >> 8;
        return (float)value / 8388608.0f;
    }
    case kFmodFormatPcm32:
    {
        int32_t value;
        std::memcpy(&value, at, 4);
        return (float)((double)value / 2147483648.0);
    }
    default:
    {
        float value;
        std::memcpy(&value, at, 4);
        return value;
    }
    }
}
} // namespace

FmodResult FmodSystemCreateSound(FmodSystem* system, const char* nameOrData, uint32_t mode,
                                 FmodCreateSoundExInfo* info, FmodSound** sound)
{
    if (system == nullptr || sound == nullptr)
        return kFmodErrInvalidParam;
    *sound = nullptr;
    if (FmodResult injected = audiokit::InjectedFailure("FmodSystemCreateSound"))
        return injected;
    std::lock_guard<std::recursive_mutex> hold(system->lock);
    if (!system->initialized)
        return kFmodErrNotReady;
    if (info != nullptr && info->cbsize != (int32_t)sizeof(FmodCreateSoundExInfo))
        return kFmodErrInvalidParam;
    // Decoders come with the clips: only raw PCM and sounds filled by their user are made here.
    const bool user = (mode & kFmodOpenUser) != 0;
    const bool rawMemory = (mode & (kFmodOpenMemory | kFmodOpenMemoryPoint)) != 0 && (mode & kFmodOpenRaw) != 0;
    if (!user && !rawMemory)
        return kFmodErrFormat;
    if (info == nullptr || info->numChannels < 1 || info->numChannels > audiokit::kMaxInputChannels ||
        info->defaultFrequency <= 0)
        return kFmodErrInvalidParam;
    const int32_t bytesPerSample = KitBytesPerSample(info->format);
    if (bytesPerSample == 0)
        return kFmodErrFormat;
    const uint64_t frameBytes = (uint64_t)bytesPerSample * (uint64_t)info->numChannels;
    const uint64_t frames = user ? info->length : info->length / frameBytes;
    if (rawMemory && info->length > 0 && nameOrData == nullptr)
        return kFmodErrInvalidParam;
    FmodSound* created = audiokit::KitNew<FmodSound>();
    if (created == nullptr)
        return kFmodErrMemory;
    created->system = system;
    created->mode = mode;
    created->type = kFmodSoundTypeRaw;
    created->format = info->format;
    created->channels = info->numChannels;
    created->frequency = (float)info->defaultFrequency;
    created->frames = (uint32_t)frames;
    const uint64_t count = frames * (uint64_t)info->numChannels;
    if (count > 0)
    {
        created->samples = static_cast<float*>(audiokit::KitAllocate(sizeof(float) * count, kFmodMemorySampleData));
        if (created->samples == nullptr)
        {
            audiokit::KitDelete(created);
            return kFmodErrMemory;
        }
        const uint8_t* data = reinterpret_cast<const uint8_t*>(nameOrData) + (rawMemory ? info->fileOffset : 0);
        for (uint64_t i = 0; i < count; ++i)
            created->samples[i] = rawMemory ? KitSampleToFloat(data + i * bytesPerSample, info->format) : 0.0f;
    }
    created->nextOfSystem = system->sounds;
    system->sounds = created;
    *sound = created;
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
    for (int32_t i = 0; i < system.maxChannels; ++i)
        if (system.channels[i].inUse && system.channels[i].sound == sound)
            audiokit::ReleaseChannelSlot(system, system.channels[i]);
    for (FmodSound** link = &system.sounds; *link != nullptr; link = &(*link)->nextOfSystem)
        if (*link == sound)
        {
            *link = sound->nextOfSystem;
            break;
        }
    audiokit::KitFree(sound->samples, kFmodMemorySampleData);
    audiokit::KitDelete(sound);
    return kFmodOk;
}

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

FmodResult FmodSoundGetLength(FmodSound* sound, uint32_t* frames)
{
    if (sound == nullptr || frames == nullptr)
        return kFmodErrInvalidParam;
    *frames = sound->frames;
    return kFmodOk;
}

FmodResult FmodSoundGetFormat(FmodSound* sound, int32_t* type, int32_t* format, int32_t* channels)
{
    if (sound == nullptr)
        return kFmodErrInvalidParam;
    if (type != nullptr)
        *type = sound->type;
    if (format != nullptr)
        *format = sound->format;
    if (channels != nullptr)
        *channels = sound->channels;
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
    if (sound->system != system || index < -1 || index >= system->maxChannels)
        return kFmodErrInvalidParam;
    int32_t chosen = index;
    if (chosen == -1)
    {
        uint64_t oldest = UINT64_MAX;
        for (int32_t i = 0; i < system->maxChannels; ++i)
        {
            const audiokit::ChannelSlot& slot = system->channels[i];
            if (!slot.inUse)
            {
                chosen = i;
                break;
            }
            if (slot.playOrder < oldest)
            {
                oldest = slot.playOrder;
                chosen = i;
            }
        }
    }
    audiokit::ChannelSlot& slot = system->channels[chosen];
    if (slot.inUse)
        audiokit::ReleaseChannelSlot(*system, slot);
    const uint64_t generation = slot.generation;
    slot = audiokit::ChannelSlot();
    slot.generation = generation;
    slot.inUse = true;
    slot.paused = paused;
    slot.sound = sound;
    slot.group = system->master;
    slot.frequency = sound->frequency;
    slot.mode = sound->mode;
    slot.playOrder = ++system->playCounter;
    *channel = audiokit::ChannelHandle(*system, chosen);
    return kFmodOk;
}
