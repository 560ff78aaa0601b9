/*
 * Gives each test a fresh system that moves on when the test asks for frames. SetUp creates it,
 * picks the output and only then starts it; the sound helpers wrap sample vectors, Play puts them
 * on a channel, and Mix returns the next frames. The driver, failure and mixing settings belong to
 * no system, so SetUp sets them before creating one.
 */
#pragma once
// A started kit system on the no-sound output, mixed by hand, and raw PCM sounds for it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio_kit/AudioKit.h"
#include "platform/audio_kit/AudioKitTesting.h"

// A derived fixture with its own SetUp must call this one first, since the helpers all use
// m_System.
class KitSystemFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failure left by an earlier test could otherwise hit the calls below.
        FmodTestClearFailures();
        FmodTestSetDrivers(0, 0, kFmodSpeakerModeStereo);
        FmodTestSetManualMixing(true);
        ASSERT_EQ(FmodSystemCreate(&m_System), kFmodOk);
        // The output must be chosen before the start; a running system refuses it.
        ASSERT_EQ(FmodSystemSetOutput(m_System, kFmodOutputNoSound), kFmodOk);
        ASSERT_EQ(FmodSystemInit(m_System, 32, 0, nullptr), kFmodOk);
        ASSERT_EQ(FmodSystemGetMasterChannelGroup(m_System, &m_Master), kFmodOk);
    }
    void TearDown() override
    {
        FmodSystemRelease(m_System);
        FmodTestClearFailures();
        FmodTestSetDrivers(-1, 0, kFmodSpeakerModeStereo);
    }

    // A 16-bit sound from the samples (interleaved by channel count).
    FmodSound* Sound16(const std::vector<int16_t>& samples, int32_t channels, int32_t rate = 48000,
                       uint32_t mode = kFmodLoopOff)
    {
        FmodCreateSoundExInfo info = {};
        info.cbsize = sizeof(info);
        // The length is in bytes: 100 mono samples give 200.
        info.length = (uint32_t)(samples.size() * sizeof(int16_t));
        info.numChannels = channels;
        info.defaultFrequency = rate;
        info.format = kFmodFormatPcm16;
        FmodSound* sound = nullptr;
        EXPECT_EQ(FmodSystemCreateSound(m_System, reinterpret_cast<const char*>(samples.data()),
                                        kFmodOpenMemory | kFmodOpenRaw | kFmod2D | mode, &info, &sound),
                  kFmodOk);
        return sound;
    }
    // Unlike Sound16 this adds no 2D flag, so the caller's mode decides. A mode passed in also
    // replaces the default kFmodLoopOff.
    FmodSound* SoundFloat(const std::vector<float>& samples, int32_t channels, uint32_t mode = kFmodLoopOff)
    {
        FmodCreateSoundExInfo info = {};
        info.cbsize = sizeof(info);
        info.length = (uint32_t)(samples.size() * sizeof(float));
        info.numChannels = channels;
        info.defaultFrequency = 48000;
        info.format = kFmodFormatPcmFloat;
        FmodSound* sound = nullptr;
        EXPECT_EQ(FmodSystemCreateSound(m_System, reinterpret_cast<const char*>(samples.data()),
                                        kFmodOpenMemory | kFmodOpenRaw | mode, &info, &sound),
                  kFmodOk);
        return sound;
    }
    FmodChannel* Play(FmodSound* sound, FmodChannelGroup* group = nullptr, bool paused = false)
    {
        FmodChannel* channel = nullptr;
        // Starts paused so that the group is set before the first frame is mixed. Passing paused
        // as true leaves the caller time for more settings.
        EXPECT_EQ(FmodSystemPlaySound(m_System, -1, sound, true, &channel), kFmodOk);
        if (group != nullptr)
        {
            EXPECT_EQ(FmodChannelSetChannelGroup(channel, group), kFmodOk);
        }
        FmodChannelSetPaused(channel, paused);
        return channel;
    }
    // Interleaved stereo frames.
    std::vector<float> Mix(uint32_t frames)
    {
        // Room for two channels only; a test that restarts the system with more needs its own
        // buffer.
        std::vector<float> out(frames * 2, -99.0f);
        EXPECT_EQ(FmodSystemMixNoSound(m_System, frames, out.data()), kFmodOk);
        return out;
    }
    uint64_t Clock()
    {
        // The clock comes in two halves: high 1 and low 0 make 4294967296.
        uint32_t high = 0, low = 0;
        FmodSystemGetDSPClock(m_System, &high, &low);
        return (uint64_t)high << 32 | low;
    }

    FmodSystem* m_System = nullptr;
    FmodChannelGroup* m_Master = nullptr;
};

// A mono 440 Hz tone at 48000 frames a second. The default amplitude peaks near 26214, and up to 1
// the values fit 16 bits.
inline std::vector<int16_t> Sine16(uint32_t frames, float amplitude = 0.8f)
{
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i)
        samples[i] = (int16_t)std::lround(amplitude * 32767.0f * std::sin(2.0 * M_PI * 440.0 * i / 48000.0));
    return samples;
}
