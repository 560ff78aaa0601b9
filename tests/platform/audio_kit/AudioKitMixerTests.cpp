// The mixer: volumes, delays on the clock, the group tree, DSP chains, 3D placement through the
// rolloff callback, pitch and loops, read back from the no-sound output.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "tests/platform/audio_kit/AudioKitTestSupport.h"

namespace
{
typedef KitSystemFixture AudioKitMixer;

TEST_F(AudioKitMixer, ARawSineAtHalfVolumeMixesToHalfTheSineOnBothSides)
{
    // 500 frames longer than what is mixed, so the channel is still alive when its position is
    // read below.
    const std::vector<int16_t> sine = Sine16(2000);
    FmodChannel* channel = Play(Sound16(sine, 1), nullptr, true);
    ASSERT_EQ(FmodChannelSetVolume(channel, 0.5f), kFmodOk);
    ASSERT_EQ(FmodChannelSetPaused(channel, false), kFmodOk);
    const std::vector<float> out = Mix(1500);
    for (uint32_t i = 0; i < 1500; ++i)
    {
        // A 16-bit sample of 16384 is 0.5 of full scale and comes out as 0.25. The tolerance is
        // one 16-bit step. Both sides get the full value, so a centred mono sound is not lowered
        // by panning.
        const float expected = 0.5f * sine[i] / 32768.0f;
        ASSERT_NEAR(out[2 * i], expected, 1.0f / 32768.0f) << i;
        ASSERT_NEAR(out[2 * i + 1], expected, 1.0f / 32768.0f) << i;
    }
    EXPECT_EQ(Clock(), 1500u);
    // A paused channel is silent and keeps its place.
    uint32_t position = 0;
    // The next 100 frames are mixed while the channel is paused, yet its position stays at 1500.
    FmodChannelSetPaused(channel, true);
    Mix(100);
    ASSERT_EQ(FmodChannelGetPosition(channel, &position), kFmodOk);
    EXPECT_EQ(position, 1500u);
}

TEST_F(AudioKitMixer, AStartDelayOnTheClockLeavesItsFramesSilentAndAStoppedChannelAnswersInvalidHandle)
{
    // Moves the clock off zero, so that a delay counted from now differs from one on the absolute
    // clock. Here start is 5800; taken as relative, it would leave the checked frames silent.
    Mix(1000);
    const std::vector<int16_t> sine = Sine16(20000);
    FmodChannel* channel = Play(Sound16(sine, 1), nullptr, true);
    const uint64_t start = Clock() + 4800;
    // The 64-bit clock value goes in as two halves, high word first; for 5800 they are 0 and 5800.
    ASSERT_EQ(FmodChannelSetDelay(channel, kFmodDelayDspClockStart, (uint32_t)(start >> 32), (uint32_t)start), kFmodOk);
    FmodChannelSetPaused(channel, false);
    // Blocks that end before, straddle and follow the start.
    const std::vector<float> out = Mix(4800 + 700);
    for (uint32_t i = 0; i < 4800; ++i)
        ASSERT_EQ(out[2 * i], 0.0f) << i;
    // Frame 4800 carries sine[0]: the sound waits during the delay instead of running on unheard.
    for (uint32_t i = 0; i < 700; ++i)
        ASSERT_NEAR(out[2 * (4800 + i)], sine[i] / 32768.0f, 1e-6f) << i;

    ASSERT_EQ(FmodChannelStop(channel), kFmodOk);
    // Preset to true, so that reading false proves the call writes its result even when it answers
    // with an error.
    bool playing = true;
    EXPECT_EQ(FmodChannelIsPlaying(channel, &playing), kFmodErrInvalidHandle);
    EXPECT_FALSE(playing);
    EXPECT_EQ(FmodChannelSetVolume(channel, 1.0f), kFmodErrInvalidHandle);
    EXPECT_EQ(FmodChannelStop(channel), kFmodErrInvalidHandle);
    EXPECT_STREQ(FmodErrorString(kFmodErrInvalidHandle),
                 "The handle is no longer valid: the channel finished and was reused.");
}

TEST_F(AudioKitMixer, APannedStereoSoundMixesEachSideByItsOwnGainFromAnyFrame)
{
    // Two sides of different content, each starting at 1 so that the first mixed frame reads
    // the side's gain; an odd length from an odd frame of the block.
    const uint32_t frames = 997, start = 7;
    std::vector<float> samples(2 * frames);
    for (uint32_t i = 0; i < frames; ++i)
    {
        // The sides differ in both frequency and sign, so swapped or mixed sides cannot pass the
        // comparison.
        samples[2 * i] = i == 0 ? 1.0f : 0.7f * std::sin(0.01f * (float)i);
        samples[2 * i + 1] = i == 0 ? 1.0f : -0.6f * std::cos(0.023f * (float)i);
    }
    FmodChannel* channel = Play(SoundFloat(samples, 2), nullptr, true);
    ASSERT_EQ(FmodChannelSetPan(channel, 0.5f), kFmodOk);
    // Sets the start to the seventh frame after the current clock, so the sound begins at an odd
    // offset within the mixed block.
    const uint64_t at = Clock() + start;
    ASSERT_EQ(FmodChannelSetDelay(channel, kFmodDelayDspClockStart, (uint32_t)(at >> 32), (uint32_t)at), kFmodOk);
    FmodChannelSetPaused(channel, false);
    // 7 silent frames, 997 of sound and 6 after its end, which must be silent again.
    const std::vector<float> out = Mix(start + frames + 6);
    // The sound's first sample is 1 on each side, so these two values are the gains themselves,
    // and the test need not know the pan law.
    const float left = out[2 * start], right = out[2 * start + 1];
    EXPECT_GT(left, 0.0f);
    EXPECT_GT(right, left) << "panned right";
    for (uint32_t i = 0; i < start + frames + 6; ++i)
    {
        const bool playing = i >= start && i < start + frames;
        // Compared exactly: each sample is one product with a gain that stays the same over the
        // whole sound. A ramp, or a different calculation for the odd frames at the edges, would
        // fail.
        ASSERT_EQ(out[2 * i], playing ? samples[2 * (i - start)] * left : 0.0f) << i;
        ASSERT_EQ(out[2 * i + 1], playing ? samples[2 * (i - start) + 1] * right : 0.0f) << i;
    }
}

TEST_F(AudioKitMixer, AnEndDelayAndTheSoundsEndFinishTheChannelAndItsSlotServesANewHandle)
{
    const std::vector<int16_t> sine = Sine16(3000);
    FmodSound* sound = Sound16(sine, 1);
    FmodChannel* ended = Play(sound);
    // The end is exclusive: counted from here, frame 299 is the last one heard and frame 300 the
    // first silent one.
    const uint64_t end = Clock() + 300;
    ASSERT_EQ(FmodChannelSetDelay(ended, kFmodDelayDspClockEnd, 0, (uint32_t)end), kFmodOk);
    const std::vector<float> out = Mix(600);
    EXPECT_NE(out[2 * 299], 0.0f);
    for (uint32_t i = 300; i < 600; ++i)
        ASSERT_EQ(out[2 * i], 0.0f) << i;
    bool playing = true;
    EXPECT_EQ(FmodChannelIsPlaying(ended, &playing), kFmodErrInvalidHandle);

    FmodChannel* runsOut = Play(sound);
    // Exactly the sound's length. The handle is dead once the last frame has been mixed, without a
    // further block.
    Mix(3000);
    EXPECT_EQ(FmodChannelIsPlaying(runsOut, &playing), kFmodErrInvalidHandle);
    // The slot is taken again: the old handle still answers 36, the new one runs.
    FmodChannel* again = Play(sound);
    EXPECT_NE(again, runsOut);
    EXPECT_EQ(FmodChannelIsPlaying(again, &playing), kFmodOk);
    EXPECT_TRUE(playing);
    // The output pointer is checked before the handle: with null the dead handle gives the
    // parameter error, with a valid pointer the handle error.
    EXPECT_EQ(FmodChannelGetVolume(runsOut, nullptr), kFmodErrInvalidParam);
    float volume = 0.0f;
    EXPECT_EQ(FmodChannelGetVolume(runsOut, &volume), kFmodErrInvalidHandle);

    // A looping sound wraps and keeps playing.
    FmodChannel* loop = Play(Sound16(Sine16(100), 1, 48000, kFmodLoopNormal));
    // Ten full rounds of 100 frames, so the position is back at 0 instead of stopping at the end
    // or counting on to 1000.
    Mix(1000);
    uint32_t position = 0;
    ASSERT_EQ(FmodChannelGetPosition(loop, &position), kFmodOk);
    EXPECT_EQ(position, 0u);
}

TEST_F(AudioKitMixer, EveryPlayOfASlotGetsAHandleNoEarlierPlayHad)
{
    FmodSound* sound = Sound16(Sine16(100), 1);
    std::vector<FmodChannel*> handles;
    // Each channel is stopped at once, which frees its slot for the next play. The new handle is
    // compared with all earlier ones, not just the last, so a handle that came round again within
    // 64 plays would be caught.
    for (int play = 0; play < 64; ++play)
    {
        FmodChannel* channel = Play(sound);
        for (FmodChannel* earlier : handles)
            ASSERT_NE(channel, earlier) << "play " << play;
        handles.push_back(channel);
        ASSERT_EQ(FmodChannelStop(channel), kFmodOk);
    }
    float volume = 0.0f;
    // Looks at the handles after all the plays, so an old one that a later play had brought back
    // to life would show.
    for (FmodChannel* handle : handles)
        EXPECT_EQ(FmodChannelGetVolume(handle, &volume), kFmodErrInvalidHandle);
}

TEST_F(AudioKitMixer, GroupVolumesMultiplyDownTheTreeAndAPausedGroupIsSilent)
{
    FmodChannelGroup* outer = nullptr;
    FmodChannelGroup* inner = nullptr;
    ASSERT_EQ(FmodSystemCreateChannelGroup(m_System, "outer", &outer), kFmodOk);
    ASSERT_EQ(FmodSystemCreateChannelGroup(m_System, "inner", &inner), kFmodOk);
    ASSERT_EQ(FmodChannelGroupAddGroup(outer, inner), kFmodOk);
    // A loop in the tree is refused.
    EXPECT_EQ(FmodChannelGroupAddGroup(inner, outer), kFmodErrInvalidParam);
    FmodChannelGroup* parent = nullptr;
    FmodChannelGroupGetParentGroup(inner, &parent);
    EXPECT_EQ(parent, outer);

    // With samples of constant 1, a mixed sample is simply the sum of the gains along each path.
    const std::vector<float> ones(2 * 4000, 1.0f);
    FmodSound* sound = SoundFloat(ones, 2);
    // One channel passes inner, outer and master: 0.5 * 0.5 * 0.8 = 0.2. The other goes straight
    // into the master: 0.8. Together they give 1.0.
    Play(sound, inner);
    Play(sound, m_Master);
    FmodChannelGroupSetVolume(outer, 0.5f);
    FmodChannelGroupSetVolume(inner, 0.5f);
    FmodChannelGroupSetVolume(m_Master, 0.8f);
    std::vector<float> out = Mix(64);
    EXPECT_FLOAT_EQ(out[0], (1.0f + 0.25f) * 0.8f);
    // Index 127 is the right sample of the last of 64 frames, so the gains hold to the end of the
    // block and on both sides.
    EXPECT_FLOAT_EQ(out[127], (1.0f + 0.25f) * 0.8f);

    // The channel sits in inner, one level below the paused group, so the pause has to reach down
    // the tree. The direct 0.8 remains.
    FmodChannelGroupSetPaused(outer, true);
    out = Mix(64);
    EXPECT_FLOAT_EQ(out[0], 0.8f);
    FmodChannelGroupSetPaused(outer, false);
    // Released, the group's channels and children play through the master group.
    ASSERT_EQ(FmodChannelGroupRelease(outer), kFmodOk);
    FmodChannelGroupGetParentGroup(inner, &parent);
    EXPECT_EQ(parent, m_Master);
    // The released group takes its 0.5 with it, and inner keeps its own: (1 + 0.5) * 0.8 = 1.2.
    // The result also shows that the mix is not clipped at 1.
    out = Mix(64);
    EXPECT_FLOAT_EQ(out[0], (1.0f + 0.5f) * 0.8f);
}

// Adding does not commute with doubling, so the result reveals the order of a chain. It also turns
// silence into a signal, which the quiet group's check relies on.
FmodResult AddOne(FmodDsp*, const float* in, float* out, uint32_t length, int32_t channels, int32_t*)
{
    for (uint32_t i = 0; i < length * (uint32_t)channels; ++i)
        out[i] = in[i] + 1.0f;
    return kFmodOk;
}

// Counts its calls in the int that the unit's user data points to, so a description using it must
// supply that pointer and keep the int alive.
FmodResult Double(FmodDsp* dsp, const float* in, float* out, uint32_t length, int32_t channels, int32_t*)
{
    void* user = nullptr;
    FmodDspGetUserData(dsp, &user);
    ++*static_cast<int*>(user);
    for (uint32_t i = 0; i < length * (uint32_t)channels; ++i)
        out[i] = in[i] * 2.0f;
    return kFmodOk;
}

TEST_F(AudioKitMixer, DspChainsRunInOrderOnChannelsAndGroupsAndBypassedUnitsAreSkipped)
{
    // Shared by both units made from twice, so it counts the doubling calls on the channel and on
    // the group together.
    int doubled = 0;
    FmodDspDescription addOne = {"add one", AddOne, nullptr};
    FmodDspDescription twice = {"double", Double, &doubled};
    FmodDsp* first = nullptr;
    FmodDsp* second = nullptr;
    FmodDsp* onGroup = nullptr;
    ASSERT_EQ(FmodSystemCreateDSP(m_System, &addOne, &first), kFmodOk);
    ASSERT_EQ(FmodSystemCreateDSP(m_System, &twice, &second), kFmodOk);
    ASSERT_EQ(FmodSystemCreateDSP(m_System, &twice, &onGroup), kFmodOk);
    FmodChannelGroup* group = nullptr;
    FmodSystemCreateChannelGroup(m_System, "effects", &group);

    const std::vector<float> quarter(4000, 0.25f);
    FmodChannel* channel = Play(SoundFloat(quarter, 1), group);
    ASSERT_EQ(FmodChannelAddDSP(channel, first), kFmodOk);
    ASSERT_EQ(FmodChannelAddDSP(channel, second), kFmodOk);
    EXPECT_EQ(FmodChannelAddDSP(channel, nullptr), kFmodErrDspNotFound);
    std::vector<float> out = Mix(32);
    // In the order added this is (0.25 + 1) * 2 = 2.5; reversed it would be 0.25 * 2 + 1 = 1.5.
    // The count of 1 shows that the 32 frames ran as one block.
    EXPECT_FLOAT_EQ(out[0], (0.25f + 1.0f) * 2.0f);
    EXPECT_EQ(doubled, 1);

    ASSERT_EQ(FmodChannelGroupAddDSP(group, onGroup), kFmodOk);
    FmodDspSetBypass(first, true);
    out = Mix(32);
    // With the adding unit bypassed, the channel doubles and then the group doubles: 0.25 * 2 * 2
    // = 1. The two calls raise the count from 1 to 3.
    EXPECT_FLOAT_EQ(out[1], 0.25f * 2.0f * 2.0f);
    EXPECT_EQ(doubled, 3);

    ASSERT_EQ(FmodDspRemove(second), kFmodOk);
    // Released while still on the group: the unit has to leave the chain too, as the unchanged
    // count after the next mix confirms.
    ASSERT_EQ(FmodDspRelease(onGroup), kFmodOk);
    out = Mix(32);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_EQ(doubled, 3);

    // A unit on a group that nothing plays into sounds through its silent parent all the same.
    FmodChannelGroup* quiet = nullptr;
    FmodChannelGroup* tail = nullptr;
    FmodDsp* fromSilence = nullptr;
    ASSERT_EQ(FmodSystemCreateChannelGroup(m_System, "quiet", &quiet), kFmodOk);
    ASSERT_EQ(FmodSystemCreateChannelGroup(m_System, "tail", &tail), kFmodOk);
    ASSERT_EQ(FmodChannelGroupAddGroup(quiet, tail), kFmodOk);
    ASSERT_EQ(FmodSystemCreateDSP(m_System, &addOne, &fromSilence), kFmodOk);
    ASSERT_EQ(FmodChannelGroupAddDSP(tail, fromSilence), kFmodOk);
    FmodChannelGroupSetVolume(quiet, 0.5f);
    // The unit makes 1 out of tail's silence and quiet halves it: 0.5 on top of the channel's
    // 0.25. A mixer that skipped groups without channels would give 0.25.
    out = Mix(32);
    EXPECT_FLOAT_EQ(out[0], 0.25f + 0.5f);
}

// 1 while a block is held inside the mixer, 2 once the test lets it go, 3 when it waited in vain.
std::atomic<int> s_HeldMixer{0};

// Passes the sound through unchanged, then keeps the mixing thread inside the block until the test
// sets 2. The state is atomic because the test thread and the mixing thread both use it.
FmodResult HoldTheMixer(FmodDsp*, const float* in, float* out, uint32_t length, int32_t inChannels,
                        int32_t* outChannels)
{
    std::memcpy(out, in, sizeof(float) * length * (size_t)inChannels);
    *outChannels = inChannels;
    s_HeldMixer = 1;
    // Gives up after 2000 waits of at least 1 ms, so a test that cannot let go fails with state 3
    // instead of hanging.
    for (int wait = 0; wait < 2000 && s_HeldMixer.load() != 2; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (s_HeldMixer.load() != 2)
        s_HeldMixer = 3;
    return kFmodOk;
}

TEST_F(AudioKitMixer, ThePauseIsAnsweredWhileTheMixerHoldsABlockAndNotForAChannelThatIsGone)
{
    FmodSound* sound = Sound16(Sine16(3000), 1);
    FmodChannel* channel = Play(sound);
    bool paused = true;
    ASSERT_EQ(FmodChannelGetPaused(channel, &paused), kFmodOk);
    EXPECT_FALSE(paused);
    ASSERT_EQ(FmodChannelSetPaused(channel, true), kFmodOk);
    ASSERT_EQ(FmodChannelGetPaused(channel, &paused), kFmodOk);
    EXPECT_TRUE(paused);
    FmodChannelSetPaused(channel, false);

    // A unit on the channel keeps the mixer inside a block on another thread: the pause is
    // answered before the block is let go.
    s_HeldMixer = 0;
    FmodDspDescription hold = {"hold", HoldTheMixer, nullptr};
    FmodDsp* dsp = nullptr;
    ASSERT_EQ(FmodSystemCreateDSP(m_System, &hold, &dsp), kFmodOk);
    ASSERT_EQ(FmodChannelAddDSP(channel, dsp), kFmodOk);
    // Mixes on a second thread, since the call does not return until the unit lets go. The samples
    // are not wanted, so no buffer is passed.
    std::thread mixer([this] { FmodSystemMixNoSound(m_System, 256, nullptr); });
    // Waits until the unit reports that it is inside the block; asking earlier would prove
    // nothing. Should it never get there, the check for 1 below fails.
    for (int wait = 0; wait < 2000 && s_HeldMixer.load() == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Preset to the wrong answer, so a call that wrote nothing would be noticed.
    paused = true;
    EXPECT_EQ(FmodChannelGetPaused(channel, &paused), kFmodOk);
    EXPECT_FALSE(paused);
    // Had the question waited for the block, the unit would have run out of waits and left 3 here.
    EXPECT_EQ(s_HeldMixer.load(), 1) << "the pause waited for the mixer";
    // Lets the block finish, and the join follows before the unit is removed, so the unit is not
    // taken away while its callback runs.
    s_HeldMixer = 2;
    mixer.join();
    FmodDspRemove(dsp);

    // Stopped, finished, and a handle whose slot serves a new channel.
    ASSERT_EQ(FmodChannelStop(channel), kFmodOk);
    EXPECT_EQ(FmodChannelGetPaused(channel, &paused), kFmodErrInvalidHandle);
    FmodChannel* runsOut = Play(sound);
    Mix(3000);
    EXPECT_EQ(FmodChannelGetPaused(runsOut, &paused), kFmodErrInvalidHandle);
    // The new channel starts paused, so its answer differs from that of the old one. The handle
    // error for runsOut shows that the old handle does not read the new channel's state.
    FmodChannel* again = Play(sound, nullptr, true);
    EXPECT_EQ(FmodChannelGetPaused(runsOut, &paused), kFmodErrInvalidHandle);
    ASSERT_EQ(FmodChannelGetPaused(again, &paused), kFmodOk);
    EXPECT_TRUE(paused);
    EXPECT_EQ(FmodChannelGetPaused(nullptr, &paused), kFmodErrInvalidHandle);
    EXPECT_EQ(FmodChannelGetPaused(again, nullptr), kFmodErrInvalidParam);
}

// The -1 cannot be a real distance, so it shows that the callback has not run since the last
// reset.
struct RolloffCall
{
    int calls = 0;
    float distance = -1.0f;
};
// Global because the callback is a plain function that receives just the channel and the distance.
// The test resets it before each mix whose calls it counts.
RolloffCall s_RolloffCall;

// The step is strict: a distance of exactly 2 still gives 1.
float HalfBeyondTwo(FmodChannel*, float distance)
{
    ++s_RolloffCall.calls;
    s_RolloffCall.distance = distance;
    return distance > 2.0f ? 0.5f : 1.0f;
}

TEST_F(AudioKitMixer, ThreeDChannelsTakeTheirAttenuationFromTheRolloffCallbackAndPanFromTheListener)
{
    ASSERT_EQ(FmodSystemSet3DRolloffCallback(m_System, HalfBeyondTwo), kFmodOk);
    // The listener looks along +z with +y up, which puts +x on the right.
    const FmodVector origin = {0, 0, 0}, forward = {0, 0, 1}, up = {0, 1, 0};
    ASSERT_EQ(FmodSystemSet3DListenerAttributes(m_System, 0, &origin, &origin, &forward, &up), kFmodOk);
    const std::vector<float> ones(4000, 1.0f);
    FmodChannel* channel = Play(SoundFloat(ones, 1, kFmod3D | kFmod3DCustomRolloff | kFmodLoopOff));
    const FmodVector ahead = {0, 0, 4};
    ASSERT_EQ(FmodChannelSet3DAttributes(channel, &ahead, nullptr), kFmodOk);
    // Reset after the position is set, so that just the calls made by the mix are counted: one for
    // the block of 16 frames, not one per frame.
    s_RolloffCall = RolloffCall();
    std::vector<float> out = Mix(16);
    EXPECT_EQ(s_RolloffCall.calls, 1);
    EXPECT_FLOAT_EQ(s_RolloffCall.distance, 4.0f);
    // Straight ahead, both sides get the full signal, leaving the callback's 0.5 for distance 4.
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
    float audibility = 0.0f;
    FmodChannelGetAudibility(channel, &audibility);
    EXPECT_FLOAT_EQ(audibility, 0.5f);

    // Straight to the listener's right: the left side falls silent.
    const FmodVector right = {1, 0, 0};
    // At distance 1 the callback gives 1, so the difference between the sides comes from the
    // panning alone.
    FmodChannelSet3DAttributes(channel, &right, nullptr);
    out = Mix(16);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 1.0f);

    // Without the custom-rolloff bit the kit's own inverse rolloff from the minimum distance.
    FmodChannel* plain = Play(SoundFloat(ones, 1, kFmod3D | kFmodLoopOff));
    // Stopped so that the next mix holds the plain channel by itself.
    FmodChannelStop(channel);
    const FmodVector far = {0, 0, 8};
    FmodChannelSet3DAttributes(plain, &far, nullptr);
    FmodChannelSet3DMinMaxDistance(plain, 2.0f, 100.0f);
    s_RolloffCall = RolloffCall();
    out = Mix(16);
    EXPECT_EQ(s_RolloffCall.calls, 0);
    // Minimum distance over distance: 2 / 8 = 0.25. The callback is still installed, and the count
    // of 0 shows that it was not asked.
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    // 2D channels have no 3D position.
    FmodChannel* flat = Play(SoundFloat(ones, 1));
    EXPECT_NE(FmodChannelSet3DAttributes(flat, &far, nullptr), kFmodOk);
}

TEST_F(AudioKitMixer, TheChannelFrequencyResamplesTheSound)
{
    // Each sample is its own index / 1000, so a mixed value tells which place in the sound was
    // read.
    std::vector<float> ramp(1000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = (float)i / 1000.0f;
    FmodChannel* channel = Play(SoundFloat(ramp, 1));
    // Half the output rate moves half a source frame per output frame: output frame 100 reads
    // source frame 50.
    ASSERT_EQ(FmodChannelSetFrequency(channel, 24000.0f), kFmodOk);
    const std::vector<float> out = Mix(101);
    EXPECT_FLOAT_EQ(out[2 * 100], 50.0f / 1000.0f);
    // Output frame 31 falls at source position 15.5, so the value must be interpolated halfway
    // between samples 15 and 16.
    EXPECT_NEAR(out[2 * 31], 15.5f / 1000.0f, 1e-6f);
    uint32_t position = 0;
    FmodChannelGetPosition(channel, &position);
    // After 101 frames the channel stands at 50.5; the position is reported in whole frames,
    // rounded down.
    EXPECT_EQ(position, 50u);
}
} // namespace
