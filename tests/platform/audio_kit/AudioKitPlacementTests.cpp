// The 3D mix heard in what the mixer writes: pan level, spread and cone against the levels their
// definitions give (worked out here from angles, not from the mixer's own terms), the Doppler
// shift against the moving-source formula, a surround sound folded down to stereo, and the 3D
// reverb's tail.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/platform/audio_kit/AudioKitTestSupport.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

float Unattenuated(FmodChannel*, float)
{
    return 1.0f;
}

// The balance of one point at pan p: left min(1, 1 - p), right min(1, 1 + p).
struct Levels
{
    double left, right;
};
Levels Balance(double pan)
{
    return {std::min(1.0, 1.0 - pan), std::min(1.0, 1.0 + pan)};
}

class AudioKitPlacement : public KitSystemFixture
{
protected:
    void SetUp() override
    {
        KitSystemFixture::SetUp();
        ASSERT_EQ(FmodSystemSet3DRolloffCallback(m_System, Unattenuated), kFmodOk);
        Listen({0, 0, 0}, {0, 0, 0});
    }
    void Listen(FmodVector position, FmodVector velocity)
    {
        const FmodVector forward = {0, 0, 1}, up = {0, 1, 0};
        ASSERT_EQ(FmodSystemSet3DListenerAttributes(m_System, 0, &position, &velocity, &forward, &up), kFmodOk);
    }
    // The mean square of each side over the next frames.
    Levels Energy(uint32_t frames)
    {
        const std::vector<float> out = Mix(frames);
        Levels energy = {0, 0};
        for (uint32_t i = 0; i < frames; ++i)
        {
            energy.left += (double)out[2 * i] * out[2 * i];
            energy.right += (double)out[2 * i + 1] * out[2 * i + 1];
        }
        return {energy.left / frames, energy.right / frames};
    }
};

TEST_F(AudioKitPlacement, PanLevelSpreadAndConeShareTheEnergyAsTheirDefinitionsSay)
{
    // A source at azimuth a (degrees clockwise from the listener's front), as a mono or a stereo
    // sound whose left side alone sounds; constant 1, so each side's level is its gain.
    struct Case
    {
        const char* what;
        int channels;
        double azimuth, panLevel, spread, pan2D;
        // Cone: inside and outside angles, outside volume, and the angle between the cone's
        // axis and the way to the listener.
        double inside, outside, outsideVolume, offAxis;
    };
    const Case kCases[] = {
        {"hard right, pan level 1", 1, 90, 1, 0, 0, 360, 360, 1, 0},
        {"hard right, pan level 0: a 2D sound", 1, 90, 0, 0, 0, 360, 360, 1, 0},
        {"hard right, pan level 0, 2D pan left", 1, 90, 0, 0, -1, 360, 360, 1, 0},
        {"hard right, pan level 0.25", 1, 90, 0.25, 0, 0, 360, 360, 1, 0},
        {"hard right, spread 90", 1, 90, 1, 90, 0, 360, 360, 1, 0},
        {"hard right, spread 180", 1, 90, 1, 180, 0, 360, 360, 1, 0},
        {"ahead, spread 90", 1, 0, 1, 90, 0, 360, 360, 1, 0},
        {"30 degrees left, spread 60", 1, -30, 1, 60, 0, 360, 360, 1, 0},
        {"stereo ahead, spread 0", 2, 0, 1, 0, 0, 360, 360, 1, 0},
        {"stereo ahead, spread 180", 2, 0, 1, 180, 0, 360, 360, 1, 0},
        {"stereo ahead, spread 90", 2, 0, 1, 90, 0, 360, 360, 1, 0},
        {"ahead, listener behind the cone", 1, 0, 1, 0, 0, 90, 180, 0.2, 180},
        {"ahead, listener on the cone's axis", 1, 0, 1, 0, 0, 90, 180, 0.2, 0},
        {"ahead, halfway between the cones", 1, 0, 1, 0, 0, 90, 180, 0.2, 67.5},
        {"ahead, at the outer cone's edge", 1, 0, 1, 0, 0, 90, 180, 0.2, 90},
        {"right, behind the cone, pan level 0.5", 1, 90, 0.5, 0, 0, 0, 0, 0.5, 180},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        std::vector<float> samples(8000 * c.channels, 0.0f);
        for (size_t i = 0; i < samples.size(); i += c.channels)
            samples[i] = 1.0f;
        FmodChannel* channel = Play(SoundFloat(samples, c.channels, kFmod3D | kFmod3DCustomRolloff));
        const double a = c.azimuth * kPi / 180.0;
        const FmodVector at = {(float)(4 * std::sin(a)), 0, (float)(4 * std::cos(a))};
        ASSERT_EQ(FmodChannelSet3DAttributes(channel, &at, nullptr), kFmodOk);
        ASSERT_EQ(FmodChannelSet3DPanLevel(channel, (float)c.panLevel), kFmodOk);
        ASSERT_EQ(FmodChannelSet3DSpread(channel, (float)c.spread), kFmodOk);
        ASSERT_EQ(FmodChannelSetPan(channel, (float)c.pan2D), kFmodOk);
        ASSERT_EQ(FmodChannelSet3DConeSettings(channel, (float)c.inside, (float)c.outside, (float)c.outsideVolume),
                  kFmodOk);
        // The cone's axis turned off the way back to the listener by the case's angle.
        const double back = a + kPi, off = c.offAxis * kPi / 180.0;
        const FmodVector axis = {(float)std::sin(back + off), 0, (float)std::cos(back + off)};
        ASSERT_EQ(FmodChannelSet3DConeOrientation(channel, &axis), kFmodOk);

        // What the definitions give. The cone: whole inside half the inner angle, the outside
        // volume beyond half the outer one, linear in the angle between.
        double cone = 1.0;
        if (c.offAxis >= c.outside / 2)
            cone = c.outsideVolume;
        else if (c.offAxis > c.inside / 2)
            cone = 1.0 + (c.outsideVolume - 1.0) * (c.offAxis - c.inside / 2) / (c.outside / 2 - c.inside / 2);
        // The spread opens two points at half the spread either side of the source.
        const double half = c.spread / 2 * kPi / 180.0;
        const Levels first = Balance(std::sin(a - half)), second = Balance(std::sin(a + half));
        Levels spatial;
        if (c.channels == 1)
            spatial = {(first.left + second.left) / 2, (first.right + second.right) / 2};
        else
        {
            // The left of the pair is the first point, at a level from 1/2 (together) to 1 (apart).
            const double pair = (1 + std::fabs(std::sin(half))) / 2;
            spatial = {pair * first.left, pair * first.right};
        }
        const Levels flat = c.channels == 1 ? Balance(c.pan2D) : Levels{Balance(c.pan2D).left, 0.0};
        const double left = c.panLevel * cone * spatial.left + (1 - c.panLevel) * flat.left;
        const double right = c.panLevel * cone * spatial.right + (1 - c.panLevel) * flat.right;

        const Levels energy = Energy(1024);
        EXPECT_NEAR(energy.left, left * left, 1e-4) << "left level " << left;
        EXPECT_NEAR(energy.right, right * right, 1e-4) << "right level " << right;
        FmodChannelStop(channel);
    }
}

TEST_F(AudioKitPlacement, AMovingSourceOrListenerShiftsThePitchAsTheDopplerFormulaGives)
{
    // 480 Hz, 100 frames a cycle: 48 whole cycles loop without a seam.
    std::vector<float> sine(4800);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = (float)std::sin(2 * kPi * (double)i / 100.0);
    struct Case
    {
        const char* what;
        float sourceSpeed, listenerSpeed, level, scale;
    };
    // Speeds along the line between them, positive toward the other.
    const Case kCases[] = {
        {"still", 0, 0, 1, 1},
        {"source closing at 34", 34, 0, 1, 1},
        {"source leaving at 34", -34, 0, 1, 1},
        {"listener closing at 17", 0, 17, 1, 1},
        {"both closing, Doppler level 2", 20, 10, 2, 1},
        {"source closing, Doppler scale 0.5", 40, 0, 1, 0.5f},
        {"source closing, Doppler level 0", 34, 0, 0, 1},
    };
    const double c = 340.0;
    for (const Case& k : kCases)
    {
        SCOPED_TRACE(k.what);
        ASSERT_EQ(FmodSystemSet3DSettings(m_System, k.scale, 1.0f, 1.0f), kFmodOk);
        // Listener at the origin, the source 10 ahead.
        Listen({0, 0, 0}, {0, 0, k.listenerSpeed});
        FmodChannel* channel = Play(SoundFloat(sine, 1, kFmod3D | kFmod3DCustomRolloff | kFmodLoopNormal));
        const FmodVector at = {0, 0, 10}, velocity = {0, 0, -k.sourceSpeed};
        ASSERT_EQ(FmodChannelSet3DAttributes(channel, &at, &velocity), kFmodOk);
        ASSERT_EQ(FmodChannelSet3DDopplerLevel(channel, k.level), kFmodOk);
        const double factor = k.scale * k.level;
        const double expected = 480.0 * (c + factor * k.listenerSpeed) / (c - factor * k.sourceSpeed);
        // One second; rising zero crossings count the cycles heard.
        const std::vector<float> out = Mix(48000);
        int rising = 0;
        for (size_t i = 1; i < 48000; ++i)
            rising += out[2 * (i - 1)] < 0.0f && out[2 * i] >= 0.0f;
        EXPECT_NEAR(rising, expected, expected * 0.01) << "expected " << expected << " Hz";
        FmodChannelStop(channel);
    }
}

// A 16-bit PCM WAV of `channels` interleaved channels, `frames` frames, each channel its value.
std::string SurroundWav(const std::vector<int16_t>& values, uint32_t frames)
{
    const uint32_t channels = (uint32_t)values.size();
    std::string wav = "RIFF";
    auto put = [&wav](uint32_t word, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav += (char)(word >> (8 * i) & 0xFF);
    };
    put(36 + frames * channels * 2, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(48000, 4);
    put(48000 * channels * 2, 4);
    put(channels * 2, 2);
    put(16, 2);
    wav += "data";
    put(frames * channels * 2, 4);
    for (uint32_t i = 0; i < frames; ++i)
        for (int16_t value : values)
            put((uint16_t)value, 2);
    return wav;
}

TEST_F(AudioKitPlacement, ASurroundClipFoldsDownToStereoWithItsCentreInBothSides)
{
    // 5.1 in the WAV order L R C LFE BL BR; a stereo device hears the centre and each surround
    // at -3 dB, the surrounds each on its own side, and no LFE.
    const double k = std::sqrt(0.5);
    struct Case
    {
        int channel;
        double left, right;
    };
    const Case kCases[] = {{0, 1, 0}, {1, 0, 1}, {2, k, k}, {3, 0, 0}, {4, k, 0}, {5, 0, k}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel);
        std::vector<int16_t> values(6, 0);
        values[c.channel] = 16384;
        const std::string wav = SurroundWav(values, 4800);
        FmodCreateSoundExInfo info = {};
        info.cbsize = sizeof(info);
        info.length = (uint32_t)wav.size();
        FmodSound* sound = nullptr;
        ASSERT_EQ(FmodSystemCreateSound(m_System, wav.data(), kFmodOpenMemory | kFmod2D | kFmodLoopOff, &info, &sound),
                  kFmodOk);
        int32_t channels = 0;
        FmodSoundGetFormat(sound, nullptr, nullptr, &channels, nullptr);
        ASSERT_EQ(channels, 6);
        FmodChannel* channel = Play(sound);
        const std::vector<float> out = Mix(256);
        EXPECT_NEAR(out[200], 0.5 * c.left, 1e-4);
        EXPECT_NEAR(out[201], 0.5 * c.right, 1e-4);
        FmodChannelStop(channel);
        FmodSoundRelease(sound);
    }
}

TEST_F(AudioKitPlacement, AReverbHeardAtTheListenerLeavesATailThatASendOfMinus10000DoesNotFeed)
{
    FmodReverb* reverb = nullptr;
    ASSERT_EQ(FmodSystemCreateReverb(m_System, &reverb), kFmodOk);
    FmodReverbProperties hall = {};
    hall.environment = -1;
    hall.room = -1000;
    hall.decayTime = 1.5f;
    hall.decayHFRatio = 0.8f;
    hall.reflections = -1000;
    hall.reflectionsDelay = 0.01f;
    hall.reverb = 0;
    hall.reverbDelay = 0.01f;
    hall.hfReference = 5000;
    hall.lfReference = 250;
    hall.diffusion = 100;
    hall.density = 100;
    ASSERT_EQ(FmodReverbSetProperties(reverb, &hall), kFmodOk);
    const FmodVector place = {0, 0, 0};
    ASSERT_EQ(FmodReverbSet3DAttributes(reverb, &place, 5, 10), kFmodOk);
    ASSERT_EQ(FmodReverbSetActive(reverb, true), kFmodOk);

    // A 0.1 s burst; everything after 4800 frames is the reverb's.
    const std::vector<int16_t> burst = Sine16(4800);
    auto tail = [&](int32_t room) {
        FmodChannel* channel = Play(Sound16(burst, 1), nullptr, true);
        const FmodReverbChannelProperties send = {0, room, 0, nullptr};
        EXPECT_EQ(FmodChannelSetReverbProperties(channel, &send), kFmodOk);
        FmodChannelSetPaused(channel, false);
        const std::vector<float> out = Mix(48000);
        double energy = 0.0;
        for (size_t i = 2 * 4800; i < out.size(); ++i)
            energy += (double)out[i] * out[i];
        // A second of silence lets the tail die before the next case.
        Mix(48000 * 2);
        return energy;
    };
    // First, while the reverb has never been fed: exactly nothing.
    EXPECT_EQ(tail(-10000), 0.0) << "a channel that sends nothing";
    const double whole = tail(0);
    EXPECT_GT(whole, 1.0) << "the tail after the dry signal";
    // Half way between the distances the zone weighs 0.5: half the amplitude, a quarter of the
    // energy.
    Listen({7.5f, 0, 0}, {0, 0, 0});
    const double half = tail(0);
    EXPECT_GT(half, 0.15 * whole);
    EXPECT_LT(half, 0.35 * whole);
    Listen({10.5f, 0, 0}, {0, 0, 0});
    EXPECT_EQ(tail(0), 0.0) << "beyond the outer distance";
    Listen({0, 0, 0}, {0, 0, 0});
    FmodReverbSetActive(reverb, false);
    EXPECT_EQ(tail(0), 0.0) << "an inactive reverb";
}
} // namespace
