// Audio clips over the kit: sound types and modes, every decoder's fixture mixed back against
// its source, streams with their instances, the samples as floats, and what damaged or
// undecodable data leaves behind.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "support/AudioFixtures.h"
#include "tests/Runtime/Audio/AudioTestSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
// Loads clips from encoded fixtures, then checks what they report, what they mix to and what their
// samples read back as. SetUp starts the manager that loading and mixing depend on. Clip makes a
// clip and hands it the bytes; Play opens a channel, unpauses it and keeps the left half of the
// stereo mix. Plays end up in one shared mix, so a test that loops over cases must release a
// clip's sounds before the next case plays. Clips stay listed in the fixture and are deleted
// before the base TearDown runs.
class AudioClipTest : public AudioManagerFixture
{
protected:
    void SetUp() override
    {
        AudioManagerFixture::SetUp();
        Start();
    }
    void TearDown() override
    {
        // Clips go first, while the manager that SetUp started is still up; the base TearDown must
        // stay last.
        for (AudioClip* clip : m_Clips)
            DeleteObject(clip);
        AudioManagerFixture::TearDown();
    }
    // The new clip is empty and belongs to the fixture, so a test must not delete it. The name
    // "Fixture" is part of the log texts that the sample tests look for; a test that needs another
    // name sets it before loading.
    AudioClip* NewClip()
    {
        auto* clip = static_cast<AudioClip*>(CreateObjectOfClass(kClassAudioClip, 0, kMemAudio, kCreateObjectDefault));
        clip->SetName("Fixture");
        m_Clips.push_back(clip);
        return clip;
    }
    // `stream` 0 asks for a clip decoded on load and 1 for one kept compressed or streamed. `type`
    // 0 names no type and leaves it to be found from the data, as the AIFF cases do. The clip is
    // returned even when loading fails, so callers check GetSound() first.
    AudioClip* Clip(const std::string& bytes, int32_t stream, int32_t type, bool threeD = false)
    {
        AudioClip* clip = NewClip();
        clip->InitFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), threeD, false, stream, false,
                             type, 0);
        return clip;
    }
    // The left channel of `frames` frames of the clip played from its start.
    std::vector<float> Play(AudioClip* clip, uint32_t frames)
    {
        FmodChannel* channel = clip->CreateChannel();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a vector. After a failure the mix still runs and the
        // caller's comparison fails too.
        EXPECT_NE(channel, nullptr);
        if (channel != nullptr)
            FmodChannelSetPaused(channel, false);
        const std::vector<float> mixed = Mix(frames);
        std::vector<float> left(frames);
        // The mix is interleaved stereo: the left sample of frame 3 is at index 6.
        for (uint32_t i = 0; i < frames; ++i)
            left[i] = mixed[2 * i];
        return left;
    }

    // Stops what the clip plays, so that the next case mixes alone.
    static void ReleaseAll(AudioClip* clip) { clip->ReleaseSounds(); }

    // The clips NewClip made, owned here until TearDown deletes them.
    std::vector<AudioClip*> m_Clips;
};

// What a float becomes after storage in `bits` bits: rounded to the nearest step and held within
// the signed range. With 8 bits the scale is 128, so 0.3 gives 38.4, then 38, then 0.296875, while
// 1.0 gives 128, is held at 127 and returns 0.9921875.
float Quantised(float value, int bits)
{
    // The shift is unsigned because 32 bits shift by 31, which a signed int cannot hold.
    const double scale = (double)(1u << (bits - 1));
    return (float)(std::clamp(std::lrint((double)value * scale), (long)-scale, (long)(scale - 1)) / scale);
}

// The largest difference between the mix and the source after the lag (0 ... 5000 frames)
// that fits best, over frames 4000 ... 20000 of the source.
float ErrorAfterDelay(const std::vector<float>& mixed, const std::vector<float>& source, int channels)
{
    // `mixed` needs at least 25000 values, since the last index read is 19999 + 5000. `source` is
    // interleaved and stepped by `channels`, so its left channel is compared. The tone repeats
    // about every 109 frames, so several lags can fit; the result measures the shape of the
    // signal, not the length of the delay.
    float best = 1e9f;
    for (size_t lag = 0; lag <= 5000; ++lag)
    {
        float worst = 0.0f;
        // A lag is dropped as soon as its error reaches the best so far. That cannot change the
        // minimum, and it spares most of the 16000 comparisons for lags that fit badly.
        for (size_t i = 4000; i < 20000 && worst < best; ++i)
            worst = std::max(worst, std::fabs(mixed[i + lag] - source[i * channels]));
        best = std::min(best, worst);
    }
    return best;
}

// The two functions answer different questions: "ogg" has a type, 14, and is still not a supported
// file. The text is matched without regard to case and as a whole, so "song.mp3" gives 0 where
// "MP3" gives 13.
TEST(AudioClipTypes, ExtensionsGiveTheKitTypesAndOnlyPlayableOnesAreSupported)
{
    const struct
    {
        const char* text;
        int32_t type;
        bool supported;
    } kCases[] = {{"MP3", 13, true},    {"mp2", 13, true},    {"it", 10, true},  {"ogg", 14, false},
                  {"", 0, false},       {"wav", 20, true},    {"xm", 21, true},  {"S3M", 17, true},
                  {"mod", 12, true},    {"song.mp3", 0, false}, {"aiff", 0, false}};
    for (const auto& c : kCases)
    {
        EXPECT_EQ(AudioTypeFromExtension(c.text), c.type) << c.text;
        EXPECT_EQ(IsSupportedAudioFile(c.text), c.supported) << c.text;
    }
}

// The same stream value leads to different modes by type: 1 keeps WAV and MPEG as compressed
// samples but turns Vorbis into a stream.
TEST_F(AudioClipTest, TheModeFollowsTheLoadKindAndTypeAndTheFormatIsReadBack)
{
    const std::vector<float> tone = SineFixture(1, 48000, 440.0f, 24000);
    const std::string wav = EncodeWavFixture(1, 48000, 16, false, tone);
    const std::string ogg = EncodeVorbisFixture(2, 44100, SineFixture(2, 44100, 440.0f, 22050));
    const std::string mp3 = EncodeMp3Fixture(1, 48000, tone);
    // `bytes` refers to the strings above, which must outlive the table. The four modes share the
    // bits 0x4008852: the two compressed cases add 0x200, the streamed one adds 0x80, and MPEG
    // adds a further 0x4000. The streamed clip alone still holds its encoded bytes after loading.
    const struct
    {
        const char* name;
        const std::string& bytes;
        int32_t stream;
        int32_t type;
        uint32_t mode;
        bool keepsBytes;
        int32_t format, channels, bits, frequency;
    } kCases[] = {
        {"wav decoded on load", wav, 0, 20, 0x4008852, false, 2, 1, 16, 48000},
        {"wav compressed", wav, 1, 20, 0x4008A52, false, 2, 1, 16, 48000},
        {"vorbis streamed", ogg, 1, 14, 0x40088D2, true, 2, 2, 16, 44100},
        {"mpeg compressed", mp3, 1, 13, 0x400CA52, false, kFmodFormatMpeg, 1, 16, 48000},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        AudioClip* clip = Clip(c.bytes, c.stream, c.type, true);
        ASSERT_NE(clip->GetSound(), nullptr) << m_Manager->GetLastKitError();
        EXPECT_EQ(clip->ComputeSoundMode(), c.mode);
        EXPECT_EQ(!clip->GetAudioData().empty(), c.keepsBytes);
        EXPECT_EQ(clip->GetFormat(), c.format);
        EXPECT_EQ(clip->GetChannelCount(), c.channels);
        EXPECT_EQ(clip->GetBitsPerSample(), c.bits);
        EXPECT_EQ(clip->GetFrequency(), c.frequency);
        EXPECT_TRUE(clip->Is3D());
        // 0 is the state after a load that worked; the test of damaged data expects 3.
        EXPECT_EQ(clip->GetLoadState(), 0);
    }
}

// 24000 frames at 48000 Hz are the half second expected below. Samples are compared with ==, so
// the mix may neither resample nor scale them.
TEST_F(AudioClipTest, PcmFixturesReportTheirLengthAndMixExactlyToTheirSource)
{
    const std::vector<float> tone = SineFixture(1, 48000, 440.0f, 24000);
    const struct
    {
        const char* name;
        std::string bytes;
        // The depth the source is quantised to before comparing; 0 marks float data, which must
        // come back unchanged.
        int bits;
        int32_t stream;
    } kCases[] = {
        {"wav 16", EncodeWavFixture(1, 48000, 16, false, tone), 16, 0},
        {"wav 8", EncodeWavFixture(1, 48000, 8, false, tone), 8, 0},
        {"wav 24", EncodeWavFixture(1, 48000, 24, false, tone), 24, 0},
        {"wav 32", EncodeWavFixture(1, 48000, 32, false, tone), 32, 0},
        {"wav float", EncodeWavFixture(1, 48000, 32, true, tone), 0, 0},
        {"aiff 8", EncodeAiffFixture(1, 48000, 8, tone), 8, 0},
        {"aiff 16", EncodeAiffFixture(1, 48000, 16, tone), 16, 0},
        {"aiff 24", EncodeAiffFixture(1, 48000, 24, tone), 24, 0},
        {"aiff 16 compressed", EncodeAiffFixture(1, 48000, 16, tone), 16, 1},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        AudioClip* clip = Clip(c.bytes, c.stream, 0);
        ASSERT_NE(clip->GetSound(), nullptr) << m_Manager->GetLastKitError();
        EXPECT_EQ(clip->GetSampleCount(), 24000u);
        EXPECT_FLOAT_EQ(clip->GetLengthSeconds(), 0.5f);
        const std::vector<float> mixed = Play(clip, 24000);
        // Mismatches are counted and checked once, so a broken decoder gives one failure and not
        // 24000.
        int wrong = 0;
        for (size_t i = 0; i < tone.size(); ++i)
            wrong += mixed[i] != (c.bits == 0 ? tone[i] : Quantised(tone[i], c.bits));
        EXPECT_EQ(wrong, 0);
        ReleaseAll(clip);
    }
}

// Lossy decoders cannot match sample for sample, so the left channel is compared at its best lag
// with an error below 0.05.
TEST_F(AudioClipTest, CompressedFixturesMixToTheirSourceAfterTheDecoderDelay)
{
    const std::vector<float> mono = SineFixture(1, 48000, 440.0f, 48000);
    const std::vector<float> stereo = SineFixture(2, 48000, 440.0f, 48000);
    const struct
    {
        const char* name;
        std::string bytes;
        int32_t stream;
        int32_t type;
        int channels;
    } kCases[] = {
        {"vorbis decoded", EncodeVorbisFixture(2, 48000, stereo), 0, 14, 2},
        {"vorbis streamed", EncodeVorbisFixture(2, 48000, stereo), 1, 14, 2},
        {"mp3 decoded", EncodeMp3Fixture(1, 48000, mono), 0, 13, 1},
        {"mp3 compressed", EncodeMp3Fixture(1, 48000, mono), 1, 13, 1},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        AudioClip* clip = Clip(c.bytes, c.stream, c.type);
        ASSERT_NE(clip->GetSound(), nullptr) << m_Manager->GetLastKitError();
        // The encoders pad to whole blocks: the length is the source's or a little more.
        EXPECT_GE(clip->GetSampleCount(), 47000u);
        EXPECT_LE(clip->GetSampleCount(), 51000u);
        // The tolerance of 0.002 s is 96 frames at this rate.
        EXPECT_NEAR(clip->GetLengthSeconds(), (float)clip->GetSampleCount() / 48000.0f, 0.002f);
        // 30000 frames cover the 25000 that ErrorAfterDelay may index.
        const std::vector<float> mixed = Play(clip, 30000);
        EXPECT_LT(ErrorAfterDelay(mixed, c.channels == 2 ? stereo : mono, c.channels), 0.05f);
        ReleaseAll(clip);
    }
}

// A module has no source signal to compare with, so the test asks for a plausible length and a mix
// that is not silent, both decoded whole and with stream mode 1.
TEST_F(AudioClipTest, TheTrackerModuleIsAudibleForItsLength)
{
    for (int32_t stream : {0, 1})
    {
        AudioClip* clip = Clip(EncodeModFixture(), stream, 12);
        ASSERT_NE(clip->GetSound(), nullptr) << m_Manager->GetLastKitError();
        EXPECT_EQ(clip->GetType(), 12);
        EXPECT_GT(clip->GetLengthSeconds(), 0.5f);
        EXPECT_LT(clip->GetLengthSeconds(), 3.0f);
        // 24000 frames are 0.5 s, less than the length just checked, so the energy is taken while
        // the module still plays.
        const std::vector<float> mixed = Play(clip, 24000);
        double energy = 0.0;
        for (float s : mixed)
            energy += (double)s * s;
        // The root mean square of the left channel; silence would give 0.
        EXPECT_GT(std::sqrt(energy / mixed.size()), 0.01) << "stream mode " << stream;
        ReleaseAll(clip);
    }
}

TEST_F(AudioClipTest, StreamsFromAFileAtItsOffsetPlayTheRangeOnly)
{
    const std::vector<float> tone = SineFixture(1, 48000, 440.0f, 4800);
    const std::string wav = EncodeWavFixture(1, 48000, 16, false, tone);
    // A writable array, because mkstemp replaces the six X characters in place with the name it
    // chose.
    char path[] = "/tmp/ormel-audio-resourceXXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    // The WAV lies between 100 bytes of 'x' and 50 of 'y'. A reader that ignored the offset would
    // meet 'x' where the header belongs.
    const std::string image = std::string(100, 'x') + wav + std::string(50, 'y');
    ASSERT_EQ(write(file, image.data(), image.size()), (ssize_t)image.size());
    close(file);
    AudioClip* clip = NewClip();
    clip->SetStreamMode(AudioClip::kStreamFromResource);
    clip->SetType(20);
    clip->SetResource(path, 100, wav.size());
    clip->Set3D(false);
    // The clip is set up field by field here and not through InitFromMemory, so the mode, type and
    // range must be in place before this call.
    ASSERT_TRUE(clip->PrepareSound()) << m_Manager->GetLastKitError();
    EXPECT_EQ(clip->ComputeSoundMode() & kFmodCreateStream, (uint32_t)kFmodCreateStream);
    EXPECT_EQ(clip->GetSampleCount(), 4800u);
    // Preparing a streamed clip already opens its first instance; Play then uses it.
    EXPECT_EQ(clip->GetInstances().size(), 1u);
    const std::vector<float> mixed = Play(clip, 4800);
    int wrong = 0;
    for (size_t i = 0; i < tone.size(); ++i)
        wrong += mixed[i] != Quantised(tone[i], 16);
    EXPECT_EQ(wrong, 0); 
    // The stream that reads the file is let go before the file's name is removed.
    ReleaseAll(clip);
    unlink(path);
}

// A stream has one play position, so plays that overlap need a sound each. An instance whose
// channel has stopped is taken again before another is opened.
TEST_F(AudioClipTest, PlaysOfAStreamedClipShareItsInstancesWhenTheyAreFree)
{
    AudioClip* clip = Clip(EncodeVorbisFixture(1, 48000, SineFixture(1, 48000, 440.0f, 48000)), 1, 14);
    ASSERT_EQ(clip->GetInstances().size(), 1u);
    // Takes the instance that loading made.
    FmodChannel* first = clip->CreateChannel();
    ASSERT_NE(first, nullptr);
    FmodChannelSetPaused(first, false);
    FmodChannel* second = clip->CreateChannel();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(clip->GetInstances().size(), 2u) << "the first instance is busy";
    EXPECT_NE(clip->GetInstances()[0].sound, clip->GetInstances()[1].sound);
    // Frees instance 0, the one the third play is expected to get.
    FmodChannelStop(first);
    FmodChannel* third = clip->CreateChannel();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(clip->GetInstances().size(), 2u) << "the stopped instance serves again";
    EXPECT_EQ(clip->GetInstances()[0].channel, third);
    // Both play at once, each from its own start.
    FmodChannelSetPaused(second, false);
    FmodChannelSetPaused(third, false);
    // Nothing was mixed before this call, so both plays begin at its frame 0 and add up in phase.
    const std::vector<float> mixed = Mix(2000);
    // Frame 1000 lies 9.1667 periods into the tone, where the sine is 0.866. Two plays of
    // amplitude 0.5 add to 0.866, while one alone would give 0.433, outside the tolerance of 0.2.
    EXPECT_NEAR(mixed[2 * 1000], 2.0f * 0.5f * std::sin(6.2831853f * 440.0f * (1000.0f + 0.0f) / 48000.0f), 0.2f);
    ReleaseAll(clip);
}

// Offsets and counts are in frames. What does not fit is dropped with a message, and the part that
// fits is still copied.
TEST_F(AudioClipTest, SamplesAreCutToTheClipAndConvertedInItsFormat)
{
    const std::vector<float> silence(50, 0.0f);
    AudioClip* clip = Clip(EncodeWavFixture(1, 48000, 16, false, silence), 0, 20);
    ASSERT_EQ(clip->GetSampleCount(), 50u);
    std::vector<float> data(100);
    // These values fall between the 16-bit steps, so truncating differs from rounding: data[1] is
    // about 65.86 steps, which must be stored as 65 and not 66.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = 0.001f * (float)(i + 1) + 0.00001f;
    {
        LogRecorder log;
        // From frame 10 of 50 there is room for 40 frames, so 60 of the 100 are discarded.
        clip->SetData(data.data(), 100, 10);
        EXPECT_EQ(log.CountContaining("Data too long to fit the audioclip: Fixture. 60 sample(s) discarded"), 1)
            << log.Texts();
    }
    // -9 cannot come out of a 16-bit clip, so an entry that still holds it was not written.
    std::vector<float> back(100, -9.0f);
    {
        LogRecorder log;
        clip->GetData(back.data(), 100, 0);
        EXPECT_EQ(log.CountContaining("Data longer than the AudioClip: Fixture. 50 sample(s) copied"), 1) << log.Texts();
    }
    // The frames before the write offset keep the fixture's silence.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(back[i], 0.0f) << i;
    for (int i = 10; i < 50; ++i)
        EXPECT_EQ(back[i], std::trunc(data[i - 10] * 32768.0f) / 32768.0f) << "16 bits truncate; frame " << i;
    EXPECT_EQ(back[50], -9.0f) << "only the clip's frames are copied";

    AudioClip* floats = Clip(EncodeWavFixture(1, 48000, 32, true, silence), 0, 20);
    // 40 frames from frame 5 end at 45, inside the clip, so nothing is cut.
    floats->SetData(data.data(), 40, 5);
    floats->GetData(back.data(), 40, 5);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(back[i], data[i]) << "floats are copied; frame " << i;
}

// The positive end has one step less than the negative: in 8 bits 1.0 would be 128, which does not
// fit and is held at 127, while -1.0 is exactly -128. Wrapping would turn full scale into its
// opposite sign.
TEST_F(AudioClipTest, FullScaleSamplesSaturateInsteadOfWrapping)
{
    const struct
    {
        int bits;
        float top;
    } kCases[] = {{8, 127.0f / 128.0f}, {16, 32767.0f / 32768.0f}, {24, 8388607.0f / 8388608.0f}};
    for (const auto& c : kCases)
    {
        AudioClip* clip = Clip(EncodeWavFixture(1, 48000, c.bits, false, std::vector<float>(8, 0.0f)), 0, 20);
        // Exact full scale both ways, then values well beyond it.
        const float in[4] = {1.0f, -1.0f, 3.0f, -7.0f};
        float out[4] = {};
        clip->SetData(in, 4, 0);
        clip->GetData(out, 4, 0);
        EXPECT_EQ(out[0], c.top) << c.bits;
        EXPECT_EQ(out[1], -1.0f) << c.bits;
        EXPECT_EQ(out[2], c.top) << c.bits;
        EXPECT_EQ(out[3], -1.0f) << c.bits;
    }
}

TEST_F(AudioClipTest, StreamsRefuseSampleAccessAndRangesOutsideTheSoundFailTheLock)
{
    AudioClip* stream = Clip(EncodeVorbisFixture(1, 48000, SineFixture(1, 48000, 440.0f, 4800)), 1, 14);
    float samples[16] = {};
    {
        LogRecorder log;
        // Each call logs one error and returns; the order of the calls is the order of the
        // messages checked below.
        stream->SetData(samples, 16, 0);
        stream->GetData(samples, 16, 0);
        ASSERT_EQ(log.Count(), 2u) << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].text, "Cannot set data on streamed sample");
        EXPECT_EQ(log.GetMessages()[1].text, "Cannot get data from streamed sample");
        EXPECT_EQ(log.GetMessages()[0].instanceID, stream->GetInstanceID());
        EXPECT_EQ(log.GetMessages()[0].mode & kLogModeError, (uint32_t)kLogModeError);
    }
    // 0.25 is exactly 8192 steps of 16 bits, so it reads back without any loss.
    AudioClip* clip = Clip(EncodeWavFixture(1, 48000, 16, false, std::vector<float>(50, 0.25f)), 0, 20);
    {
        LogRecorder log;
        samples[0] = 7.0f;
        // Frame 60 lies beyond the 50 of the clip, so the lock itself fails and the marker 7 stays
        // in the buffer.
        clip->GetData(samples, 4, 60);
        ASSERT_EQ(log.Count(), 1u) << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].text, FmodErrorString(kFmodErrInvalidParam));
        EXPECT_EQ(samples[0], 7.0f) << "nothing is read";
    }
    // A range that starts inside and runs past the end continues at the start.
    float wrapped[4] = {};
    // Reads frames 48 and 49, then 0 and 1.
    clip->GetData(wrapped, 4, 48);
    for (float value : wrapped)
        EXPECT_EQ(value, 0.25f);
}

// A failed load still leaves an object that can be asked: no sound, no channel and a sample count
// of 0. Data that no decoder takes gives the format error, and data of a known format with broken
// contents gives the bad file error.
TEST_F(AudioClipTest, UndecodableAndDamagedDataLeaveTheClipSilentWithTheKitError)
{
    const std::string wav = EncodeWavFixture(1, 48000, 16, false, SineFixture(1, 48000, 440.0f, 1000));
    const std::string aiff = EncodeAiffFixture(2, 48000, 16, SineFixture(2, 48000, 440.0f, 1000));
    std::string hugeData = wav;
    // The low three bytes of the data chunk's little-endian size: it now claims 8355711 bytes
    // where 2000 follow.
    hugeData[40] = hugeData[41] = hugeData[42] = 0x7F;
    std::string badChannels = wav;
    // The low byte of the channel count, 0x40 being 64.
    badChannels[22] = 0x40;
    std::string hugeChunk = aiff;
    // The high byte of the first chunk's size. AIFF stores sizes big-endian, so this one byte
    // makes the chunk far longer than the file.
    hugeChunk[16] = 0x7F;
    const struct
    {
        const char* name;
        std::string bytes;
        int32_t type;
        FmodResult code;
    } kCases[] = {
        {"xma", EncodeXmaWavFixture(), kFmodSoundTypeXma, kFmodErrFormat},
        {"xma by its header", EncodeXmaWavFixture(), 0, kFmodErrFormat},
        {"wav cut in its header", wav.substr(0, 30), 20, kFmodErrFileBad},
        {"wav data past the end", hugeData, 20, kFmodErrFileBad},
        {"wav of 64 channels", badChannels, 20, kFmodErrFileBad},
        {"aiff chunk past the end", hugeChunk, 0, kFmodErrFileBad},
        {"noise", std::string(3000, '\x55'), 0, kFmodErrFormat},
        {"vorbis cut short", EncodeVorbisFixture(1, 48000, std::vector<float>(4000, 0.1f)).substr(0, 60), 14,
         kFmodErrFileBad},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        LogRecorder log;
        AudioClip* clip = Clip(c.bytes, 0, c.type);
        EXPECT_EQ(clip->GetSound(), nullptr);
        EXPECT_EQ(clip->GetLoadState(), 3);
        // Read before CreateChannel is called, so the code is the one the load left.
        EXPECT_EQ(m_Manager->GetLastKitErrorCode(), c.code);
        EXPECT_EQ(clip->CreateChannel(), nullptr);
        EXPECT_EQ(clip->GetSampleCount(), 0u);
    }
}

TEST_F(AudioClipTest, AClipLongerThanASampleHoldsIsRefusedFromItsHeaderByNameAndSize)
{
    // Ten plays of a pattern of 64 rows at speed 31 and tempo 32 (2.5 × 31 ÷ 32 s a row): 1550 s
    // of stereo at 48000 Hz, more samples than a sound decoded whole may hold.
    const std::string module = EncodeModFixture(10, 31, 32);
    // 1550 s × 48000 Hz is 74400000 frames, and two channels make 148800000 samples. The limit in
    // the message, 134217728, is 2 to the power of 27 and counts samples, not frames.
    LogRecorder log;
    AudioClip* clip = NewClip();
    // The name must be set before loading, because the refusal is logged during InitFromMemory;
    // Clip() would load under the name "Fixture".
    clip->SetName("Long");
    clip->InitFromMemory(reinterpret_cast<const uint8_t*>(module.data()), module.size(), false, false, 0, false, 0, 0);
    EXPECT_EQ(clip->GetSound(), nullptr);
    EXPECT_EQ(m_Manager->GetLastKitErrorCode(), kFmodErrTooLong);
    EXPECT_EQ(log.CountContaining("The audio clip \"Long\" is too long to decode whole: 74400000 frames of 2 "
                                  "channel(s), 148800000 samples (at most 134217728)"),
              1)
        << log.Texts();
    // Streamed, the same module is not decoded whole and plays.
    AudioClip* streamed = NewClip();
    streamed->InitFromMemory(reinterpret_cast<const uint8_t*>(module.data()), module.size(), false, false, 1, false, 0,
                             0);
    EXPECT_NE(streamed->GetSound(), nullptr);
}
} // namespace
