/*
 * Opens the bytes after the selector as a sound on one system shared by all inputs. A refused
 * sound ends the run with its result code; an accepted one has its length, format and first
 * samples read and is then played by explicit mixing calls. The sound is released before
 * returning, while the system stays for the next input.
 */
#include "tests/fuzz/AudioDecodeHarness.h"

#include <algorithm>
#include <vector>

#include "platform/audio_kit/AudioKit.h"
#include "platform/audio_kit/AudioKitTesting.h"

namespace audiofuzz_detail
{
FmodSystem* KitSystem()
{
    // Built on the first call and kept for the life of the process, so later inputs skip the
    // setup.
    static FmodSystem* s_System = [] {
        FmodTestSetManualMixing(true);
        FmodSystem* system = nullptr;
        FmodSystemCreate(&system);
        FmodSystemSetOutput(system, kFmodOutputNoSound);
        FmodSystemInit(system, 8, 0, nullptr);
        return system;
    }();
    return s_System;
}

} // namespace audiofuzz_detail

AudioDecodeReport DecodeSoundFromMemory(const uint8_t* data, size_t size)
{
    AudioDecodeReport report;
    if (size == 0)
        return report;
    static const int32_t kTypes[] = {kFmodSoundTypeUnknown, kFmodSoundTypeWav, kFmodSoundTypeAiff, kFmodSoundTypeOggVorbis,
                                     kFmodSoundTypeMpeg,    kFmodSoundTypeMod, kFmodSoundTypeXm,   kFmodSoundTypeXma};
    static const uint32_t kKinds[] = {kFmodOpenMemory, kFmodOpenMemory | kFmodCreateCompressedSample,
                                      kFmodOpenMemory | kFmodCreateStream | kFmodLoopNormal,
                                      kFmodOpenMemory | kFmodCreateStream | kFmodAccurateTime};
    // Selector 0x6A, for example, has 2 in its low three bits (AIFF), 1 in the next two
    // (compressed sample) and 3 in the top three, which sets the playing frequency to 64000.
    const uint8_t selector = data[0];
    FmodCreateSoundExInfo info = {};
    info.cbsize = (int32_t)sizeof(info);
    info.length = (uint32_t)std::min<size_t>(size - 1, UINT32_MAX);
    info.suggestedSoundType = kTypes[selector & 7];
    FmodSystem* system = audiofuzz_detail::KitSystem();
    FmodSound* sound = nullptr;
    // The kit copies what it keeps: the bytes are the input's own.
    std::vector<uint8_t> bytes(data + 1, data + size);
    report.result = FmodSystemCreateSound(system, reinterpret_cast<const char*>(bytes.data()),
                                          kKinds[(selector >> 3) & 3] | kFmod2D, &info, &sound);
    if (report.result != kFmodOk)
        return report;
    FmodSoundGetLength(sound, &report.frames, kFmodTimeUnitPcm);
    uint32_t milliseconds = 0;
    FmodSoundGetLength(sound, &milliseconds, kFmodTimeUnitMs);
    FmodSoundGetFormat(sound, &report.type, nullptr, nullptr, nullptr);
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstLength = 0;
    uint32_t secondLength = 0;
    if (FmodSoundLock(sound, 0, 4096, &first, &second, &firstLength, &secondLength) == kFmodOk)
    {
        // Being volatile, the sum forces every locked byte to be really read, so a wrong length
        // shows up as a bad access.
        volatile uint8_t sum = 0;
        for (uint32_t i = 0; i < firstLength; ++i)
            sum = (uint8_t)(sum + static_cast<uint8_t*>(first)[i]);
        FmodSoundUnlock(sound, first, second, firstLength, secondLength);
    }
    FmodChannel* channel = nullptr;
    if (FmodSystemPlaySound(system, -1, sound, false, &channel) == kFmodOk)
    {
        // The top three bits give 16000 to 128000 in steps of 16000.
        FmodChannelSetFrequency(channel, 48000.0f * (float)(1 + (selector >> 5)) / 3.0f);
        FmodSystemMixNoSound(system, 3000, nullptr);
        // Jumps to the middle after some mixing, so seeking is tried on a channel already in use;
        // 3000 frames give position 1500.
        FmodChannelSetPosition(channel, report.frames / 2);
        FmodSystemMixNoSound(system, 1000, nullptr);
    }
    FmodSoundRelease(sound);
    return report;
}

