#include "tests/fuzz/AudioDecodeHarness.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/WebRequest/WWW.h"
#include "platform/audio_kit/AudioKit.h"
#include "platform/audio_kit/AudioKitTesting.h"

namespace audiofuzz_detail
{
FmodSystem* KitSystem()
{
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

// A request whose download the input makes.
class FuzzedRequest : public WWW
{
public:
    FuzzedRequest() : WWW(false, 0, 0) {}
    std::string bytes;
    size_t arrived = 0;
    float progress = 0.0f;

    const uint8_t* GetData() override { return reinterpret_cast<const uint8_t*>(bytes.data()); }
    const uint8_t* GetPartialData() override { return GetData(); }
    int32_t GetSize() override { return (int32_t)arrived; }
    int32_t GetPartialSize() override { return GetSize(); }
    double GetETA() override { return 0.0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() override { return progress; }
    float GetUploadProgress() override { return 1.0f; }
    std::string GetUrl() override { return "http://127.0.0.1/fuzz.mp3"; }
    bool IsDataComplete() override { return arrived == bytes.size(); }
    void AbortDecoder() override {}
    int GetKind() const override { return kKindDownload; }
    bool IsDownloadDone() override { return IsDataComplete(); }
};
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
        volatile uint8_t sum = 0;
        for (uint32_t i = 0; i < firstLength; ++i)
            sum = (uint8_t)(sum + static_cast<uint8_t*>(first)[i]);
        FmodSoundUnlock(sound, first, second, firstLength, secondLength);
    }
    FmodChannel* channel = nullptr;
    if (FmodSystemPlaySound(system, -1, sound, false, &channel) == kFmodOk)
    {
        FmodChannelSetFrequency(channel, 48000.0f * (float)(1 + (selector >> 5)) / 3.0f);
        FmodSystemMixNoSound(system, 3000, nullptr);
        FmodChannelSetPosition(channel, report.frames / 2);
        FmodSystemMixNoSound(system, 1000, nullptr);
    }
    FmodSoundRelease(sound);
    return report;
}

int ReadWebStream(const uint8_t* data, size_t size)
{
    auto* request = new audiofuzz_detail::FuzzedRequest();
    request->bytes.assign(reinterpret_cast<const char*>(data), size);
    const char* name = reinterpret_cast<const char*>(static_cast<WWW*>(request));
    int answered = 0;
    uint32_t fileSize = 0;
    void* handle = nullptr;
    void* user = nullptr;
    // Each byte steers one step: what arrives, the progress, a read or a seek.
    bool open = false;
    char buffer[512];
    for (size_t i = 0; i < size; ++i)
    {
        const uint8_t step = data[i];
        switch (step & 3)
        {
        case 0: request->arrived = std::min(size, request->arrived + (step >> 2) * 7); break;
        case 1: request->progress = (float)(step >> 2) / 40.0f; break;
        case 2:
            if (!open)
                open = WebStreamOpen(name, 0, &fileSize, &handle, &user) == kFmodOk;
            else
            {
                uint32_t read = 0;
                answered += WebStreamRead(handle, buffer, (uint32_t)(step >> 2) * 9, &read, user) == kFmodOk;
            }
            break;
        default:
            if (open)
                answered += WebStreamSeek(handle, (uint32_t)(step >> 2) * 13, user) == kFmodOk;
            break;
        }
    }
    if (open)
        WebStreamClose(handle, user);
    request->Release();
    return answered;
}
