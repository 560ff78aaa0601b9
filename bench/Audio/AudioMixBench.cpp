// One 1,024-frame block of 32 stereo voices at pitch 1 mixed by the kit through the audio
// manager's group tree (16 voices under "FX_UseVol", 16 under "NoFX_IgnoreVol", each with its
// own volume), against a plain loop summing the same 32 buffers with the same gains into one
// block. Goal: at most 2.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Audio/AudioManager.h"
#include "bench/common/RatioMain.h"
#include "platform/audio_kit/AudioKitTesting.h"
#include "support/EngineStart.h"

namespace
{
constexpr int kVoices = 32;
constexpr uint32_t kBlock = 1024;
// Long enough that no voice ends however many blocks a run mixes.
constexpr uint32_t kSoundFrames = 48000 * 4;

struct Voices
{
    std::vector<std::vector<float>> samples;
    std::vector<float> gains;
    AudioManager* manager = nullptr;
};
Voices s_Voices;

void MakeVoices()
{
    FmodTestSetDrivers(0, 0, kFmodSpeakerModeStereo);
    FmodTestSetManualMixing(true);
    s_Voices.manager =
        static_cast<AudioManager*>(CreateObjectOfClass(kClassAudioManager, 0, kMemManager, kCreateObjectDefault));
    SetManagerInContext(kAudioManagerSlot, s_Voices.manager);
    s_Voices.manager->AfterLoad(kAfterLoadDefault);
    s_Voices.manager->SetListenerVolume(0.8f);
    for (int voice = 0; voice < kVoices; ++voice)
    {
        std::vector<float> samples(2 * kSoundFrames);
        for (uint32_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.5f * (float)std::sin(0.001 * (double)(voice + 1) * (double)i);
        const float gain = 0.25f + 0.02f * (float)voice;
        FmodCreateSoundExInfo info = {};
        info.cbsize = sizeof(info);
        info.length = (uint32_t)(samples.size() * sizeof(float));
        info.numChannels = 2;
        info.defaultFrequency = 48000;
        info.format = kFmodFormatPcmFloat;
        FmodSound* sound = s_Voices.manager->CreateSound(reinterpret_cast<const char*>(samples.data()), info,
                                                         kFmodOpenMemory | kFmodOpenRaw | kFmod2D, false);
        FmodSoundSetMode(sound, kFmodLoopNormal);
        FmodChannel* channel = s_Voices.manager->PlaySound(sound, 1);
        FmodChannelSetChannelGroup(channel, voice % 2 == 0 ? s_Voices.manager->GetFXUseVolumeGroup()
                                                           : s_Voices.manager->GetNoFXIgnoreVolumeGroup());
        FmodChannelSetVolume(channel, gain);
        FmodChannelSetPaused(channel, false);
        // The group volumes the kit applies on the way down, folded into the plain loop's gain.
        s_Voices.gains.push_back(gain * (voice % 2 == 0 ? 0.8f : 1.0f));
        s_Voices.samples.push_back(std::move(samples));
    }
}

void GroupTreeMix32StereoVoices(benchmark::State& state)
{
    std::vector<float> out(2 * kBlock);
    FmodSystem* system = s_Voices.manager->GetKitSystem();
    for (auto _ : state)
    {
        FmodSystemMixNoSound(system, kBlock, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

void PlainSum32StereoBuffers(benchmark::State& state)
{
    std::vector<float> out(2 * kBlock);
    uint32_t position = 0;
    for (auto _ : state)
    {
        std::fill(out.begin(), out.end(), 0.0f);
        for (int voice = 0; voice < kVoices; ++voice)
        {
            const float* in = s_Voices.samples[voice].data() + 2 * (size_t)position;
            const float gain = s_Voices.gains[voice];
            for (uint32_t i = 0; i < 2 * kBlock; ++i)
                out[i] += in[i] * gain;
        }
        position = (position + kBlock) % (kSoundFrames - kBlock);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(GroupTreeMix32StereoVoices);
BENCHMARK(PlainSum32StereoBuffers);

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    MakeVoices();
    return ormel::bench::RunWithRatios(argc, argv, {{"GroupTreeMix32StereoVoices", "PlainSum32StereoBuffers", 2.0}});
}
