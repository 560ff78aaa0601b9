// The kit's system: result texts, failures tests inject, settings before and after init, and
// every block through the memory callbacks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include <SDL.h>

#include "tests/platform/audio_kit/AudioKitTestSupport.h"

namespace
{
// Drives the kit through its calls and the FmodTest hooks, then reads back results, state and the
// DSP clock. Tests of a running system share the fixture; those about startup, memory and
// real-time output build their own, because their settings must be in place before the system
// exists or starts. The clock counts mixed frames, so it measures progress whether the test, the
// SDL output or FmodSystemUpdate does the mixing. Callbacks and driver settings outlast a system,
// so the tests put them back at their end.
TEST(AudioKitResults, EveryCodeUpTo95HasItsOwnTextAndAnyOtherIsUnknown)
{
    EXPECT_STREQ(FmodErrorString(kFmodOk), "No errors.");
    std::map<std::string, int> seen;
    for (int code = 0; code < kFmodResultTextCount; ++code)
    {
        const std::string text = FmodErrorString(code);
        EXPECT_NE(text, "Unknown error.") << code;
        // The emplace fails when the text is already a key, and seen[text] then names the code
        // that had it first.
        EXPECT_TRUE(seen.emplace(text, code).second) << code << " repeats " << seen[text];
    }
    // 96 is the first code past the texts; -1 and 0x7FFFFFFF would be far outside a table indexed
    // without a range check.
    for (int code : {96, 200, -1, 0x7FFFFFFF})
        EXPECT_STREQ(FmodErrorString(code), "Unknown error.") << code;
}

// The alias makes these tests a suite of their own name on the shared fixture.
typedef KitSystemFixture AudioKitSystem;

TEST_F(AudioKitSystem, AnyOperationFailsWithTheCodeATestChose)
{
    FmodTestSetFailure("FmodChannelGroupSetVolume", 77);
    EXPECT_EQ(FmodChannelGroupSetVolume(m_Master, 0.5f), 77);
    // A failure set by name stays until it is lifted, so the second call fails too.
    EXPECT_EQ(FmodChannelGroupSetVolume(m_Master, 0.5f), 77);
    float volume = 0.0f;
    FmodChannelGroupGetVolume(m_Master, &volume);
    // The refused calls must not have touched the volume.
    EXPECT_EQ(volume, 1.0f);
    // Setting kFmodOk lifts the failure for this one function.
    FmodTestSetFailure("FmodChannelGroupSetVolume", kFmodOk);
    EXPECT_EQ(FmodChannelGroupSetVolume(m_Master, 0.5f), kFmodOk);

    // Only the second group fails.
    FmodTestSetFailureOnCall("FmodSystemCreateChannelGroup", 2, 43);
    FmodChannelGroup* group = nullptr;
    EXPECT_EQ(FmodSystemCreateChannelGroup(m_System, "a", &group), kFmodOk);
    EXPECT_EQ(FmodSystemCreateChannelGroup(m_System, "b", &group), 43);
    // The variable still held group "a", so null here means the failed call cleared it. The next
    // call succeeds, as the failure was for the second call alone.
    EXPECT_EQ(group, nullptr);
    EXPECT_EQ(FmodSystemCreateChannelGroup(m_System, "c", &group), kFmodOk);
    FmodTestClearFailures();
}

TEST_F(AudioKitSystem, SettingsOfTheOutputAreRefusedOnceTheSystemRuns)
{
    // SetUp has already started the system, so these four calls come too late.
    EXPECT_EQ(FmodSystemSetDSPBufferSize(m_System, 512, 4), kFmodErrInitialized);
    EXPECT_EQ(FmodSystemSetSpeakerMode(m_System, kFmodSpeakerModeQuad), kFmodErrInitialized);
    EXPECT_EQ(FmodSystemSetOutput(m_System, kFmodOutputSdl), kFmodErrInitialized);
    EXPECT_EQ(FmodSystemInit(m_System, 32, 0, nullptr), kFmodErrInitialized);
    const std::vector<int16_t> sine = Sine16(100);
    // Kept across the restart to test a handle that has outlived its system's run.
    FmodChannel* beforeClose = Play(Sound16(sine, 1));
    // Closed, it takes them and starts again on the new settings.
    ASSERT_EQ(FmodSystemClose(m_System), kFmodOk);
    ASSERT_EQ(FmodSystemSetDSPBufferSize(m_System, 512, 4), kFmodOk);
    ASSERT_EQ(FmodSystemSetSpeakerMode(m_System, kFmodSpeakerMode5Point1), kFmodOk);
    ASSERT_EQ(FmodSystemInit(m_System, 8, kFmodInitEnableProfile, nullptr), kFmodOk);
    // A channel of the earlier start names nothing in this one, not even the channel in its slot.
    FmodChannel* afterInit = Play(Sound16(sine, 1));
    bool playing = true;
    EXPECT_EQ(FmodChannelIsPlaying(beforeClose, &playing), kFmodErrInvalidHandle);
    EXPECT_EQ(FmodChannelIsPlaying(afterInit, &playing), kFmodOk);
    // Silences the system, so that the mix further down must be all zeros.
    FmodChannelStop(afterInit);
    FmodTestSystemState state = {};
    ASSERT_EQ(FmodTestGetSystemState(m_System, &state), kFmodOk);
    // The output was not set again after the close, so the choice made in SetUp has survived it.
    EXPECT_EQ(state.output, kFmodOutputNoSound);
    EXPECT_EQ(state.dspBufferLength, 512u);
    EXPECT_EQ(state.outputChannels, 6);
    EXPECT_EQ(state.initFlags, (uint32_t)kFmodInitEnableProfile);
    int32_t rate = 0, outputs = 0, inputs = 0;
    FmodSystemGetSoftwareFormat(m_System, &rate, nullptr, &outputs, &inputs);
    EXPECT_EQ(rate, 48000);
    EXPECT_EQ(outputs, 6);
    EXPECT_EQ(inputs, 6);
    // A mix longer than a buffer is mixed buffer by buffer.
    FmodChannelGroup* master = nullptr;
    FmodSystemGetMasterChannelGroup(m_System, &master);
    // 1300 frames over buffers of 512 are two whole ones and a part of 276. The fill of -1 makes
    // the final 0 proof that the last frame was written.
    std::vector<float> out(1300 * 6, -1.0f);
    ASSERT_EQ(FmodSystemMixNoSound(m_System, 1300, out.data()), kFmodOk);
    EXPECT_EQ(out.back(), 0.0f);
    // Starts at 1 so that the expected 0 must come from the call.
    uint32_t high = 1, low = 0;
    FmodSystemGetDSPClock(m_System, &high, &low);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(low, 1300u);
}

TEST(AudioKitSystemStart, WithoutADriverAutoDetectTakesTheNoSoundOutputWhichStillMixes)
{
    FmodTestSetDrivers(-1, 0, 0);
    FmodTestSetManualMixing(true);
    FmodSystem* system = nullptr;
    ASSERT_EQ(FmodSystemCreate(&system), kFmodOk);
    int32_t drivers = -1;
    // No window in a test: no device to play on.
    ASSERT_EQ(FmodSystemGetNumDrivers(system, &drivers), kFmodOk);
    EXPECT_EQ(drivers, 0);
    // No output was set, so the start has to choose one itself.
    ASSERT_EQ(FmodSystemInit(system, 4, 0, nullptr), kFmodOk);
    int32_t output = -1;
    FmodSystemGetOutput(system, &output);
    EXPECT_EQ(output, kFmodOutputNoSound);
    // Without a buffer the samples go nowhere, but the clock still moves on by 480.
    EXPECT_EQ(FmodSystemMixNoSound(system, 480, nullptr), kFmodOk);
    uint32_t high = 0, low = 0;
    FmodSystemGetDSPClock(system, &high, &low);
    EXPECT_EQ(low, 480u);
    FmodSystemRelease(system);
}

// The blocks now live, each with the type it was last given; this must be empty at the end.
std::map<void*, uint32_t> s_CountedBlocks;
// Allocations so far by type. Freeing does not lower it, so it also counts blocks that are already
// gone.
std::map<uint32_t, int> s_CountedAllocations;

void* CountingAlloc(uint32_t size, uint32_t type)
{
    void* block = std::malloc(size);
    s_CountedBlocks[block] = type;
    ++s_CountedAllocations[type];
    return block;
}
void* CountingRealloc(void* block, uint32_t size, uint32_t type)
{
    // The block may move, so its old address leaves the map first; if it stays in place the same
    // key is added again. A null block erases nothing, and realloc then acts as malloc.
    s_CountedBlocks.erase(block);
    void* moved = std::realloc(block, size);
    s_CountedBlocks[moved] = type;
    return moved;
}
void CountingFree(void* block, uint32_t type)
{
    // The count is checked before the lookup below, because operator[] would itself add an unknown
    // block.
    EXPECT_EQ(s_CountedBlocks.count(block), 1u);
    EXPECT_EQ(s_CountedBlocks[block], type) << "freed with the type it was allocated with";
    s_CountedBlocks.erase(block);
    std::free(block);
}

TEST(AudioKitMemory, EveryBlockGoesThroughTheCallbacksWithItsTypeAndComesBack)
{
    // Callbacks can be changed only while no block is live, so a leak from an earlier test would
    // spoil the next call.
    ASSERT_EQ(FmodTestLiveBlocks(), 0);
    ASSERT_EQ(FmodMemoryInitialize(nullptr, 0, CountingAlloc, CountingRealloc, CountingFree, kFmodMemoryAll), kFmodOk);
    // A memory pool is refused, and the callbacks just set stay in use, as the counts below show.
    EXPECT_EQ(FmodMemoryInitialize(reinterpret_cast<void*>(16), 4096, nullptr, nullptr, nullptr, 0),
              kFmodErrInvalidParam);
    FmodTestSetDrivers(0, 0, 2);
    FmodTestSetManualMixing(true);
    {
        FmodSystem* system = nullptr;
        ASSERT_EQ(FmodSystemCreate(&system), kFmodOk);
        ASSERT_EQ(FmodSystemInit(system, 16, 0, nullptr), kFmodOk);
        // Blocks are live: other callbacks would free them with the wrong hands.
        EXPECT_NE(FmodMemoryInitialize(nullptr, 0, nullptr, nullptr, nullptr, 0), kFmodOk);
        FmodChannelGroup* group = nullptr;
        FmodSystemCreateChannelGroup(system, "g", &group);
        std::vector<int16_t> samples(256, 1000);
        FmodCreateSoundExInfo info = {};
        info.cbsize = sizeof(info);
        // Bytes again: 256 samples of two bytes.
        info.length = 512;
        info.numChannels = 1;
        info.defaultFrequency = 48000;
        info.format = kFmodFormatPcm16;
        FmodSound* sound = nullptr;
        ASSERT_EQ(FmodSystemCreateSound(system, reinterpret_cast<const char*>(samples.data()),
                                        kFmodOpenMemory | kFmodOpenRaw, &info, &sound),
                  kFmodOk);
        FmodDspDescription description = {"none", nullptr, nullptr};
        FmodDsp* dsp = nullptr;
        FmodSystemCreateDSP(system, &description, &dsp);
        EXPECT_EQ(FmodTestBlocksOfType(kFmodMemorySampleData), 1);
        EXPECT_GT(s_CountedAllocations[kFmodMemoryDspBuffer], 0);
        EXPECT_GT(s_CountedAllocations[kFmodMemoryPersistent], 0);
        // Both sides count the same live blocks, so none was taken around the callbacks.
        EXPECT_EQ((int64_t)s_CountedBlocks.size(), FmodTestLiveBlocks());
        // A file that is not there, and a wrong record size.
        EXPECT_EQ(FmodSystemCreateSound(system, "no such file.mp3", 0, &info, &sound), kFmodErrFileNotFound);
        info.cbsize = 100;
        EXPECT_EQ(FmodSystemCreateSound(system, "x", kFmodOpenMemory | kFmodOpenRaw, &info, &sound),
                  kFmodErrInvalidParam);
        // The group, the sound and the DSP are not released one by one; the system must give back
        // their blocks with its own, and those of the two failed creations.
        FmodSystemRelease(system);
    }
    EXPECT_EQ(FmodTestLiveBlocks(), 0);
    EXPECT_TRUE(s_CountedBlocks.empty());
    // Possible again now that nothing is live. Otherwise later tests would keep allocating through
    // the counting callbacks.
    ASSERT_EQ(FmodMemoryInitialize(nullptr, 0, nullptr, nullptr, nullptr, 0), kFmodOk);
    FmodTestSetDrivers(-1, 0, 2);
}
} // namespace

namespace
{
TEST(AudioKitSdlOutput, TheOutputThreadMixesOnTheClock)
{
    // SDL2's dummy audio driver plays nowhere but calls the mixer in real time.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FmodTestSetDrivers(-1, 0, 2);
    FmodSystem* system = nullptr;
    ASSERT_EQ(FmodSystemCreate(&system), kFmodOk);
    ASSERT_EQ(FmodSystemSetOutput(system, kFmodOutputSdl), kFmodOk);
    ASSERT_EQ(FmodSystemSetDSPBufferSize(system, 256, 4), kFmodOk);
    ASSERT_EQ(FmodSystemInit(system, 4, 0, nullptr), kFmodOk);
    std::vector<float> ones(48000, 1.0f);
    FmodCreateSoundExInfo info = {};
    info.cbsize = sizeof(info);
    info.length = (uint32_t)(ones.size() * sizeof(float));
    info.numChannels = 1;
    info.defaultFrequency = 48000;
    info.format = kFmodFormatPcmFloat;
    FmodSound* sound = nullptr;
    ASSERT_EQ(FmodSystemCreateSound(system, reinterpret_cast<const char*>(ones.data()), kFmodOpenMemory | kFmodOpenRaw,
                                    &info, &sound),
              kFmodOk);
    FmodChannel* channel = nullptr;
    ASSERT_EQ(FmodSystemPlaySound(system, -1, sound, false, &channel), kFmodOk);
    // The no-sound stepping is refused on a real output.
    EXPECT_EQ(FmodSystemMixNoSound(system, 16, nullptr), kFmodErrUnsupported);
    uint32_t high = 0, low = 0;
    // 2048 frames are eight buffers of 256, about 43 ms. The limit of 200 waits, some two seconds,
    // makes an output that never mixes fail below instead of hanging the test.
    for (int wait = 0; wait < 200 && low < 2048; ++wait)
    {
        SDL_Delay(10);
        FmodSystemGetDSPClock(system, &high, &low);
    }
    EXPECT_GE(low, 2048u);
    uint32_t position = 0;
    FmodChannelGetPosition(channel, &position);
    // Only progress is checked: the output was already running when the sound started, so its
    // position need not match the clock.
    EXPECT_GT(position, 0u);
    EXPECT_EQ(FmodSystemRelease(system), kFmodOk);
    unsetenv("SDL_AUDIODRIVER");
}
} // namespace

namespace
{
TEST(AudioKitNoSoundOutput, TheUpdateMixesAsMuchAsTheWallClockPassed)
{
    FmodTestSetDrivers(0, 0, 2);
    // With manual mixing off, FmodSystemUpdate does the mixing itself, and this test never steps
    // the mixer by hand.
    FmodTestSetManualMixing(false);
    FmodSystem* system = nullptr;
    ASSERT_EQ(FmodSystemCreate(&system), kFmodOk);
    ASSERT_EQ(FmodSystemInit(system, 4, 0, nullptr), kFmodOk);
    SDL_Delay(30);
    ASSERT_EQ(FmodSystemUpdate(system), kFmodOk);
    uint32_t high = 0, low = 0;
    FmodSystemGetDSPClock(system, &high, &low);
    // At least the 30 ms slept, at most the one second caught up at once.
    EXPECT_GE(low, 48000u * 30u / 1000u);
    EXPECT_LE(low, 48000u);
    FmodSystemRelease(system);
    FmodTestSetManualMixing(true);
    FmodTestSetDrivers(-1, 0, 2);
}
} // namespace
