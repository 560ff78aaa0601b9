/*
 * Gives each test its own audio manager, put in the context slot before the test body runs and
 * deleted after it. Driver count, speaker mode and manual mixing are set before the manager
 * exists. Start loads the manager and brings up its kit system, so it comes before KitState,
 * Constant and Mix.
 */
#pragma once
// An audio manager in its context slot over a kit with made-up drivers, mixed by hand.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "platform/audio_kit/AudioKitTesting.h"

class AudioManagerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FmodTestClearFailures();
        FmodTestSetDrivers(1, 0, kFmodSpeakerModeStereo);
        FmodTestSetManualMixing(true);
        m_Manager = static_cast<AudioManager*>(CreateObjectOfClass(kClassAudioManager, 0, kMemManager, kCreateObjectDefault));
        SetManagerInContext(kAudioManagerSlot, m_Manager);
    }
    void TearDown() override
    {
        DeleteObject(m_Manager);
        FmodTestClearFailures();
        FmodTestSetDrivers(-1, 0, kFmodSpeakerModeStereo);
    }
    void Start()
    {
        m_Manager->AfterLoad(kAfterLoadDefault);
        ASSERT_NE(m_Manager->GetKitSystem(), nullptr);
        ASSERT_NE(m_Manager->GetNoFXUseVolumeGroup(), nullptr);
    }
    FmodTestSystemState KitState()
    {
        FmodTestSystemState state = {};
        EXPECT_EQ(FmodTestGetSystemState(m_Manager->GetKitSystem(), &state), kFmodOk);
        return state;
    }
    // A mono sound of constant value, longer than any test mixes.
    FmodSound* Constant(float value, uint32_t frames = 200000)
    {
        std::vector<float> samples(frames, value);
        FmodCreateSoundExInfo info = {};
        info.cbsize = sizeof(info);
        // Length is in bytes: the default 200000 frames of 4-byte floats make 800000 bytes, about
        // 4.17 seconds at 48000 Hz.
        info.length = frames * sizeof(float);
        info.numChannels = 1;
        info.defaultFrequency = 48000;
        info.format = kFmodFormatPcmFloat;
        return m_Manager->CreateSound(reinterpret_cast<const char*>(samples.data()), info,
                                      kFmodOpenMemory | kFmodOpenRaw | kFmod2D, false);
    }
    std::vector<float> Mix(uint32_t frames)
    {
        // Two floats per frame match the stereo mode from SetUp. The -99 fill makes samples left
        // unwritten stand out from normal sound levels.
        std::vector<float> out(frames * 2, -99.0f);
        EXPECT_EQ(FmodSystemMixNoSound(m_Manager->GetKitSystem(), frames, out.data()), kFmodOk);
        return out;
    }

    AudioManager* m_Manager = nullptr;
};
