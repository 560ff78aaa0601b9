#pragma once
// A real audio clip of a given length for tests of code that only asks a clip its length:
// silence as a 16-bit mono WAV at 48000 Hz, decoded by the audio kit. Without an audio
// manager in its context slot one is made and started on the no-sound output, mixed by hand,
// and kept for the rest of the process.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "platform/audio_kit/AudioKitTesting.h"

inline AudioManager& TimedClipAudioManager()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
    {
        FmodTestSetManualMixing(true);
        manager = static_cast<AudioManager*>(CreateObjectOfClass(kClassAudioManager, 0, kMemManager, kCreateObjectDefault));
        SetManagerInContext(kAudioManagerSlot, manager);
    }
    if (manager->GetKitSystem() == nullptr)
        manager->AfterLoad(kAfterLoadDefault);
    return *manager;
}

// A 16-bit mono WAV of `frames` frames, every sample `value`.
inline std::string ConstantWav(uint32_t frames, uint32_t frequency, int16_t value)
{
    std::string wav = "RIFF";
    wav.reserve(44 + (size_t)frames * 2);
    auto put = [&wav](uint32_t word, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav += (char)(word >> (8 * i) & 0xFF);
    };
    put(36 + frames * 2, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(frequency, 4);
    put(frequency * 2, 4);
    put(2, 2);
    put(16, 2);
    wav += "data";
    put(frames * 2, 4);
    // The samples: the first one's two bytes, then what is written so far copied after itself
    // (a minute of sound is millions of samples, and a byte at a time took seconds under the
    // sanitizers).
    const size_t start = wav.size();
    const size_t total = (size_t)frames * 2;
    if (total == 0)
        return wav;
    wav.resize(start + total);
    wav[start] = (char)((uint16_t)value & 0xFF);
    wav[start + 1] = (char)((uint16_t)value >> 8);
    for (size_t filled = 2; filled < total; filled *= 2)
        std::memcpy(&wav[start + filled], &wav[start], std::min(filled, total - filled));
    return wav;
}

inline AudioClip* MakeTimedClip(float seconds, const char* name = "Clip")
{
    TimedClipAudioManager();
    const std::string wav = ConstantWav((uint32_t)std::lround(seconds * 48000.0f), 48000, 0);
    auto* clip = static_cast<AudioClip*>(CreateObjectOfClass(kClassAudioClip, 0, kMemAudio, kCreateObjectDefault));
    clip->SetName(name);
    clip->InitFromMemory(reinterpret_cast<const uint8_t*>(wav.data()), wav.size(), false, false,
                         AudioClip::kDecompressOnLoad, false, kFmodSoundTypeWav, 0);
    return clip;
}
