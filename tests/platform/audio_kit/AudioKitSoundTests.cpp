// The kit's sounds on their own: streams kept full by the streaming thread, and sample locks
// over the sound's own format.

#include <chrono>
#include <thread>

#include "support/AudioFixtures.h"
#include "tests/platform/audio_kit/AudioKitTestSupport.h"

namespace
{
// Builds sounds from bytes in memory and checks what comes back against the samples that went in.
// A stream is pulled through the mixer and compared frame by frame, an MPEG file is opened under
// two suggested types, and a raw sound is locked, written, unlocked and locked again. FromMemory
// serves the WAV streams, while the raw sound comes from the fixture's Sound16.
class KitSoundTest : public KitSystemFixture
{
protected:
    // The expectation does not stop the test, so a caller that needs the sound must check the
    // pointer itself.
    FmodSound* FromMemory(const std::string& bytes, uint32_t mode, FmodResult expected = kFmodOk)
    {
        FmodCreateSoundExInfo info = {};
        info.cbsize = sizeof(info);
        info.length = (uint32_t)bytes.size();
        FmodSound* sound = nullptr;
        EXPECT_EQ(FmodSystemCreateSound(m_System, bytes.data(), kFmodOpenMemory | kFmodLoopOff | kFmod2D | mode, &info,
                                        &sound),
                  expected);
        return sound;
    }
};

TEST_F(KitSoundTest, TheStreamingThreadKeepsALongStreamPlayingFrameForFrame)
{
    // Longer than the stream's ring, mixed by the clock's blocks with the thread filling between.
    const std::vector<float> tone = SineFixture(1, 48000, 300.0f, 60000);
    FmodSound* sound = FromMemory(EncodeWavFixture(1, 48000, 16, false, tone), kFmodCreateStream);
    ASSERT_NE(sound, nullptr);
    uint32_t frames = 0;
    FmodSoundGetLength(sound, &frames, kFmodTimeUnitPcm);
    EXPECT_EQ(frames, 60000u);
    // SetUp turned manual mixing on; it is off only while the loop below plays.
    FmodTestSetManualMixing(false);
    Play(sound, nullptr, false);
    std::vector<float> heard;
    // Each pass takes 1000 frames, 20.8 ms of sound, after a sleep of 5 ms, so the stream can be
    // drained about four times faster than real time. Sixty passes reach the 60000 frames.
    while (heard.size() < tone.size())
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::vector<float> block = Mix(1000);
        // The mix is interleaved stereo; the left side alone is enough for a mono tone.
        for (size_t i = 0; i < block.size(); i += 2)
            heard.push_back(block[i]);
    }
    FmodTestSetManualMixing(true);
    int wrong = 0;
    // The WAV holds 16 bits, so the tone is rounded the same way before the exact comparison: 0.5
    // becomes 16384 / 32768. One dropped or repeated frame would put the rest out of step.
    for (size_t i = 0; i < tone.size(); ++i)
        wrong += heard[i] != (float)std::lrint(tone[i] * 32768.0f) / 32768.0f;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(FmodSoundRelease(sound), kFmodOk);
}

TEST_F(KitSoundTest, TheHardwareDecoderTypeOpensMpegAndXmaIsRefused)
{
    const std::string mp3 = EncodeMp3Fixture(1, 48000, SineFixture(1, 48000, 440.0f, 9600));
    FmodCreateSoundExInfo info = {};
    info.cbsize = sizeof(info);
    info.length = (uint32_t)mp3.size();
    info.suggestedSoundType = kFmodSoundTypeAudioQueue;
    FmodSound* sound = nullptr;
    ASSERT_EQ(FmodSystemCreateSound(m_System, mp3.data(), kFmodOpenMemory | kFmodCreateStream | kFmod2D, &info, &sound),
              kFmodOk);
    int32_t type = 0;
    int32_t channels = 0;
    FmodSoundGetFormat(sound, &type, nullptr, &channels, nullptr);
    // The sound reports what its data is, not the type that was suggested.
    EXPECT_EQ(type, kFmodSoundTypeMpeg);
    EXPECT_EQ(channels, 1);
    FmodSoundRelease(sound);
    info.suggestedSoundType = kFmodSoundTypeXma;
    EXPECT_EQ(FmodSystemCreateSound(m_System, mp3.data(), kFmodOpenMemory | kFmod2D, &info, &sound), kFmodErrFormat);
}

TEST_F(KitSoundTest, LocksCoverTheSoundInItsFormatAndWrapPastTheEnd)
{
    // Each value names its index, so 9500 can only be sample 95.
    std::vector<int16_t> samples(100);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (int16_t)(i * 100);
    FmodSound* sound = Sound16(samples, 1);
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstLength = 0;
    uint32_t secondLength = 0;
    // Offsets and lengths are bytes. The sound has 200, so 20 from 190 give samples 95 to 99 and
    // then, wrapped, samples 0 to 4.
    ASSERT_EQ(FmodSoundLock(sound, 190, 20, &first, &second, &firstLength, &secondLength), kFmodOk);
    EXPECT_EQ(firstLength, 10u);
    EXPECT_EQ(secondLength, 10u);
    EXPECT_EQ(static_cast<int16_t*>(first)[0], 9500);
    EXPECT_EQ(static_cast<int16_t*>(second)[0], 0);
    static_cast<int16_t*>(second)[1] = -1234;
    void* again[2];
    uint32_t lengths[2];
    EXPECT_EQ(FmodSoundLock(sound, 0, 2, &again[0], &again[1], &lengths[0], &lengths[1]), kFmodErrInvalidParam)
        << "one lock at a time";
    ASSERT_EQ(FmodSoundUnlock(sound, first, second, firstLength, secondLength), kFmodOk);
    ASSERT_EQ(FmodSoundLock(sound, 0, 1000, &first, &second, &firstLength, &secondLength), kFmodOk);
    EXPECT_EQ(firstLength, 200u) << "cut to the sound";
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(static_cast<int16_t*>(first)[1], -1234) << "the unlock committed the write";
    ASSERT_EQ(FmodSoundUnlock(sound, first, second, firstLength, secondLength), kFmodOk);
    // 200 is one past the last byte. The earlier lock is already released, so only the offset can
    // be refused.
    EXPECT_EQ(FmodSoundLock(sound, 200, 2, &first, &second, &firstLength, &secondLength), kFmodErrInvalidParam)
        << "an offset outside the sound";
    FmodSound* stream =
        FromMemory(EncodeWavFixture(1, 48000, 16, false, std::vector<float>(100, 0.1f)), kFmodCreateStream);
    EXPECT_EQ(FmodSoundLock(stream, 0, 2, &first, &second, &firstLength, &secondLength), kFmodErrUnsupported);
}
} // namespace
