// The audio manager's update with 64 playing 3D sources (their 3D work each frame: position,
// velocity, cone direction and the listener-driven pan level and spread) against the same 64
// channels given their position and velocity by bare kit calls. Goal: at most 1.5.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "bench/common/RatioMain.h"
#include "platform/audio_kit/AudioKitTesting.h"
#include "support/EngineStart.h"

namespace
{
constexpr int kSources = 64;

// Filled once by MakeScene before the benchmarks run, and read by both without further checks.
// Entry i of `channels` belongs to the source at grid place i, which the bare loop depends on.
struct Scene
{
    AudioManager* manager = nullptr;
    TimeManager* time = nullptr;
    std::vector<AudioSource*> sources;
    std::vector<FmodChannel*> channels;
};
Scene s_Scene;

// Four seconds of a 16-bit mono tone, looping.
std::string ToneWav()
{
    const uint32_t frames = 48000 * 4;
    std::string wav = "RIFF";
    // Appends the low `bytes` bytes of a word, lowest first, as RIFF requires whatever the host's
    // byte order: put(48000, 4) gives 80 BB 00 00.
    auto put = [&wav](uint32_t word, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav += (char)(word >> (8 * i) & 0xFF);
    };
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of format chunk, 8 of data
    // header, then the samples. With 192,000 frames of 2 bytes that is 384,036.
    put(36 + frames * 2, 4);
    wav += "WAVEfmt ";
    // Two of the words pack a pair of 16-bit fields, the first in the low half: PCM format 1 with
    // 1 channel, and 2 bytes a frame with 16 bits a sample. Between them stand the sample rate and
    // the bytes per second, 48,000 * 2.
    for (uint32_t word : {16u, 1u | 1u << 16, 48000u, 96000u, 2u | 16u << 16})
        put(word, 4);
    wav += "data";
    put(frames * 2, 4);
    // Going through int16_t keeps a negative sample's two's complement bits, and uint16_t then
    // widens it without sign extension: -1 is written as FF FF.
    for (uint32_t i = 0; i < frames; ++i)
        put((uint16_t)(int16_t)(8000.0 * std::sin(0.05 * (double)i)), 2);
    return wav;
}

// The order matters: drivers and manual mixing are set before the audio manager is created and
// loaded, and both managers are in their context slots before the first game object is made.
void MakeScene()
{
    FmodTestSetDrivers(0, 0, kFmodSpeakerModeStereo);
    FmodTestSetManualMixing(true);
    s_Scene.manager =
        static_cast<AudioManager*>(CreateObjectOfClass(kClassAudioManager, 0, kMemManager, kCreateObjectDefault));
    SetManagerInContext(kAudioManagerSlot, s_Scene.manager);
    s_Scene.manager->AfterLoad(kAfterLoadDefault);
    s_Scene.time = static_cast<TimeManager*>(CreateGameManagerFromCode(kClassTimeManager));
    SetManagerInContext(kTimeManagerSlot, s_Scene.time);
    s_Scene.time->SetTime(0.02);
    CreateGameObjectWithComponentsAndFlags("Ears", true, 0, "Transform", "AudioListener", nullptr);
    const std::string wav = ToneWav();
    auto* clip = static_cast<AudioClip*>(CreateObjectOfClass(kClassAudioClip, 0, kMemAudio, kCreateObjectDefault));
    clip->InitFromMemory(reinterpret_cast<const uint8_t*>(wav.data()), wav.size(), true, false,
                         AudioClip::kDecompressOnLoad, false, kFmodSoundTypeWav, 0);
    for (int i = 0; i < kSources; ++i)
    {
        Ormel::GameObject* gameObject =
            CreateGameObjectWithComponentsAndFlags("Kart", true, 0, "Transform", "AudioSource", nullptr);
        // An 8 by 8 grid, 3 units apart: source 10 stands at (6, 0, 3). BareAttributes64Channels
        // repeats this formula, so change both together.
        gameObject->GetTransform()->SetLocalPosition(Vector3f((float)(i % 8) * 3.0f, 0.0f, (float)(i / 8) * 3.0f));
        auto* source = static_cast<AudioSource*>(gameObject->QueryComponent(kClassAudioSource));
        source->SetClip(clip->GetInstanceID());
        // Looping keeps the four-second tone from running out, so a source does not stop for lack
        // of samples during a long run.
        source->SetLoop(true);
        source->Play();
        s_Scene.sources.push_back(source);
        // The channel is read after Play, and the bare loop keeps using this stored pointer
        // without asking the source again.
        s_Scene.channels.push_back(source->GetChannel());
    }
    // The first update starts the scheduled sources; the runs measure the steady frames.
    s_Scene.manager->Update();
}

void ManagerUpdate64Sources(benchmark::State& state)
{
    // Nothing moves the sources between iterations, so each update repeats the work of a steady
    // frame.
    for (auto _ : state)
    {
        s_Scene.manager->Update();
        benchmark::ClobberMemory();
    }
}

void BareAttributes64Channels(benchmark::State& state)
{
    const FmodVector velocity = {0, 0, 0};
    for (auto _ : state)
    {
        for (int i = 0; i < kSources; ++i)
        {
            // The position is worked out inside the timed loop, so this small cost counts towards
            // the baseline. The zero velocity matches sources that stand still.
            const FmodVector position = {(float)(i % 8) * 3.0f, 0.0f, (float)(i / 8) * 3.0f};
            FmodChannelSet3DAttributes(s_Scene.channels[(size_t)i], &position, &velocity);
        }
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(ManagerUpdate64Sources);
BENCHMARK(BareAttributes64Channels);

int main(int argc, char** argv)
{
    // Classes must be registered before MakeScene creates objects from them, and the scene must
    // exist before a benchmark reads it.
    ormel::bench::StartEngineWithClasses();
    MakeScene();
    return ormel::bench::RunWithRatios(argc, argv, {{"ManagerUpdate64Sources", "BareAttributes64Channels", 1.5}});
}
