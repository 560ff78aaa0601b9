// The built-in effect units: their parameters and ranges, the bypass, and what each does to a
// mixed signal on the no-sound output.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/platform/audio_kit/AudioKitTestSupport.h"

namespace
{
typedef KitSystemFixture AudioKitEffects;

// Gives mono samples for a 48000 Hz rate, starting at phase zero: 3000 Hz takes 16 frames per
// period. The phase is computed from i in double each time, so no rounding error builds up along
// the buffer.
std::vector<float> SineAt(float frequency, uint32_t frames, float amplitude = 0.5f)
{
    std::vector<float> samples(frames);
    for (uint32_t i = 0; i < frames; ++i)
        samples[i] = amplitude * (float)std::sin(2.0 * M_PI * frequency * i / 48000.0);
    return samples;
}

// The root mean square of the left channel of frames [from, to).
float LeftRms(const std::vector<float>& stereo, uint32_t from, uint32_t to)
{
    // Summed in double, since thousands of small squares added in float would lose their low
    // digits.
    double sum = 0.0;
    for (uint32_t i = from; i < to; ++i)
        sum += (double)stereo[2 * i] * stereo[2 * i];
    // Needs to > from, as an empty range would divide by zero, and at least 2 * to floats in the
    // buffer.
    return (float)std::sqrt(sum / (to - from));
}

// Adds two helpers to the system fixture. A test makes a unit, sets its parameters, sends samples
// through it as often as it likes, and releases it itself.
class EffectFixture : public AudioKitEffects
{
protected:
    // Uses EXPECT because gtest's ASSERT macros cannot stand in a function that returns a value.
    // After a failed creation the caller gets whatever the call left in dsp, which starts as null.
    FmodDsp* Unit(int32_t type)
    {
        FmodDsp* dsp = nullptr;
        EXPECT_EQ(FmodSystemCreateDSPByType(m_System, type, &dsp), kFmodOk) << type;
        return dsp;
    }
    // The left channel of `frames` of the samples played through the unit (none: straight).
    std::vector<float> Through(FmodDsp* dsp, const std::vector<float>& samples, uint32_t frames)
    {
        // Started paused so that the unit is in the chain before the first frame is mixed.
        // Otherwise the head of the signal, where the impulse tests look, could slip past it.
        FmodChannel* channel = Play(SoundFloat(samples, 1), nullptr, true);
        if (dsp != nullptr)
        {
            EXPECT_EQ(FmodChannelAddDSP(channel, dsp), kFmodOk);
        }
        FmodChannelSetPaused(channel, false);
        const std::vector<float> out = Mix(frames);
        // The channel is stopped and the unit taken off it, so the same unit can go onto the next
        // call's channel. Its parameters stay as set, and so does any tail it holds.
        FmodChannelStop(channel);
        if (dsp != nullptr)
            FmodDspRemove(dsp);
        // The buffer is interleaved stereo: the left sample of frame i is at 2 * i, the right one
        // at 2 * i + 1.
        return out;
    }
};

TEST_F(EffectFixture, EachTypeStartsFromItsDefaultsAndRefusesIndicesAndValuesOutsideItsRanges)
{
    // count is the unit's number of parameters and so also the first index it must refuse; index
    // is the one parameter whose default and limits the row checks.
    struct Case
    {
        int32_t type;
        int32_t count;
        int32_t index;
        float defaultValue, low, high;
    };
    const Case cases[] = {
        {kFmodDspTypeLowPass, 2, 0, 5000.0f, 10.0f, 22000.0f},  {kFmodDspTypeHighPass, 2, 1, 1.0f, 1.0f, 10.0f},
        {kFmodDspTypeEcho, 5, 0, 500.0f, 10.0f, 5000.0f},       {kFmodDspTypeDistortion, 1, 0, 0.5f, 0.0f, 1.0f},
        {kFmodDspTypeChorus, 7, 4, 40.0f, 0.1f, 100.0f},        {kFmodDspTypeReverb, 14, 1, -10000.0f, -10000.0f, 0.0f},
        {kFmodDspTypeReverb, 14, 13, 250.0f, 20.0f, 10000.0f},
    };
    for (const Case& c : cases)
    {
        FmodDsp* dsp = Unit(c.type);
        ASSERT_NE(dsp, nullptr);
        int32_t type = 0;
        ASSERT_EQ(FmodDspGetType(dsp, &type), kFmodOk);
        EXPECT_EQ(type, c.type);
        float value = 0.0f;
        ASSERT_EQ(FmodDspGetParameter(dsp, c.index, &value), kFmodOk);
        EXPECT_FLOAT_EQ(value, c.defaultValue) << c.type << " " << c.index;
        // Both limits belong to the range. The low one is set last, so it is the value that must
        // survive the refusals below.
        EXPECT_EQ(FmodDspSetParameter(dsp, c.index, c.high), kFmodOk);
        EXPECT_EQ(FmodDspSetParameter(dsp, c.index, c.low), kFmodOk);
        // For the low pass these are 9, 22001 and NaN. NaN needs its own case because each
        // comparison with it is false, so a test for "below low or above high" would let it in.
        for (float refused : {c.low - 1.0f, c.high + 1.0f, NAN})
            EXPECT_EQ(FmodDspSetParameter(dsp, c.index, refused), kFmodErrInvalidParam) << c.type << " " << refused;
        // A refused value must leave the last accepted one in place, 10 for the low pass, rather
        // than being clamped or stored.
        FmodDspGetParameter(dsp, c.index, &value);
        EXPECT_FLOAT_EQ(value, c.low);
        // With two parameters the valid indices are 0 and 1, so 2 is the first one past the end.
        // The index is signed, hence the check of -1 too.
        EXPECT_EQ(FmodDspSetParameter(dsp, c.count, 0.0f), kFmodErrInvalidParam);
        EXPECT_EQ(FmodDspSetParameter(dsp, -1, 0.0f), kFmodErrInvalidParam);
        EXPECT_EQ(FmodDspRelease(dsp), kFmodOk);
    }
    FmodDsp* dsp = nullptr;
    EXPECT_EQ(FmodSystemCreateDSPByType(m_System, 4, &dsp), kFmodErrUnsupported);
    EXPECT_EQ(dsp, nullptr);
    EXPECT_EQ(FmodDspSetParameter(nullptr, 0, 1.0f), kFmodErrDspNotFound);
    // A unit of the caller's has no parameters.
    FmodDspDescription own = {"own", nullptr, nullptr};
    ASSERT_EQ(FmodSystemCreateDSP(m_System, &own, &dsp), kFmodOk);
    EXPECT_EQ(FmodDspSetParameter(dsp, 0, 1.0f), kFmodErrInvalidParam);
}

TEST_F(EffectFixture, ABypassedUnitOfEveryTypePassesItsInputSampleForSample)
{
    // Twice as long as the 2048 frames mixed, so the sound does not end inside the comparison.
    const std::vector<float> input = SineAt(3000.0f, 4096);
    // The reference takes the same route through channel and mixer without a unit, so a bypassed
    // unit can be compared for exact equality, with no tolerance for the mixer's own arithmetic.
    const std::vector<float> straight = Through(nullptr, input, 2048);
    for (int32_t type : {kFmodDspTypeLowPass, kFmodDspTypeHighPass, kFmodDspTypeEcho, kFmodDspTypeDistortion,
                         kFmodDspTypeChorus, kFmodDspTypeReverb})
    {
        FmodDsp* dsp = Unit(type);
        ASSERT_EQ(FmodDspSetBypass(dsp, true), kFmodOk);
        const std::vector<float> out = Through(dsp, input, 2048);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], straight[i]) << type << " at " << i;
        // Running, every type changes the signal (the echo and the reverb within the block).
        FmodDspSetBypass(dsp, false);
        // The default delay of 500 ms is 24000 frames, far beyond the 2048 mixed; 10 ms is 480
        // frames and falls inside.
        if (type == kFmodDspTypeEcho)
            FmodDspSetParameter(dsp, 0, 10.0f);
        // Parameter 1 defaults to -10000, which leaves the reverb silent. Parameter 8 is its delay
        // in seconds, so 0 brings the tail into the block.
        if (type == kFmodDspTypeReverb)
            for (int32_t index : {1, 6, 8})
                FmodDspSetParameter(dsp, index, 0.0f);
        const std::vector<float> heard = Through(dsp, input, 2048);
        // The largest deviation over both sides. One clearly changed sample is enough, measured
        // against an input amplitude of 0.5.
        float difference = 0.0f;
        for (size_t i = 0; i < heard.size(); ++i)
            difference = std::max(difference, std::fabs(heard[i] - straight[i]));
        EXPECT_GT(difference, 0.01f) << type;
        FmodDspRelease(dsp);
    }
}

TEST_F(EffectFixture, LowAndHighPassDampTheFarSideOfTheirCutoffAndKeepTheNearSide)
{
    // damped lies a factor of ten beyond the cutoff (500 to 5000 Hz, or 5000 to 500 Hz); kept lies
    // well on the passing side.
    struct Case
    {
        int32_t type;
        float cutoff;
        float damped;
        float kept;
    };
    const Case cases[] = {{kFmodDspTypeLowPass, 500.0f, 5000.0f, 100.0f},
                          {kFmodDspTypeHighPass, 5000.0f, 500.0f, 15000.0f}};
    for (const Case& c : cases)
    {
        FmodDsp* dsp = Unit(c.type);
        ASSERT_EQ(FmodDspSetParameter(dsp, 0, c.cutoff), kFmodOk);
        for (float frequency : {c.damped, c.kept})
        {
            const std::vector<float> input = SineAt(frequency, 9600);
            // The second half alone is measured, so the filter's settling at the start does not
            // count. The 4800 frames hold whole periods of each frequency used, for example ten of
            // 100 Hz, which keeps the RMS independent of phase.
            const float before = LeftRms(Through(nullptr, input, 9600), 4800, 9600);
            const float after = LeftRms(Through(dsp, input, 9600), 4800, 9600);
            // -20 dB is a tenth of the amplitude, -1 dB about 0.89 of it.
            const float decibels = 20.0f * std::log10(after / before);
            if (frequency == c.damped)
                EXPECT_LE(decibels, -20.0f) << c.type << " at " << frequency;
            else
                EXPECT_GT(decibels, -1.0f) << c.type << " at " << frequency;
        }
        FmodDspRelease(dsp);
    }
}

TEST_F(EffectFixture, EchoDistortionAndChorusShapeTheSignalByTheirParameters)
{
    // An impulse through a 10 ms echo: dry at 0, wet after 480 frames, then × the decay.
    std::vector<float> impulse(4800, 0.0f);
    impulse[0] = 0.5f;
    FmodDsp* echo = Unit(kFmodDspTypeEcho);
    // Parameter 0 is the delay in ms, 1 the decay per repeat, 3 the dry level and 4 the wet level.
    FmodDspSetParameter(echo, 0, 10.0f);
    FmodDspSetParameter(echo, 1, 0.5f);
    FmodDspSetParameter(echo, 3, 0.25f);
    FmodDspSetParameter(echo, 4, 1.0f);
    std::vector<float> out = Through(echo, impulse, 1500);
    // Dry 0.5 * 0.25 = 0.125, first echo 0.5 * 1 = 0.5, second echo 0.5 * 0.5 = 0.25. The zero at
    // frame 479 shows that the echo is not a frame early.
    EXPECT_FLOAT_EQ(out[0], 0.125f);
    EXPECT_FLOAT_EQ(out[2 * 480], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 960], 0.25f);
    EXPECT_EQ(out[2 * 479], 0.0f);

    // The soft clip: level 0 leaves the signal, 0.5 lifts 0.5 to 0.75 and keeps the sign.
    FmodDsp* distortion = Unit(kFmodDspTypeDistortion);
    const std::vector<float> levels = {0.5f, -0.5f, 0.25f};
    FmodDspSetParameter(distortion, 0, 0.0f);
    out = Through(distortion, levels, 3);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    FmodDspSetParameter(distortion, 0, 0.5f);
    out = Through(distortion, levels, 3);
    // The three results fit 3x / (1 + 2|x|): 1.5 / 2 = 0.75 for 0.5, and 0.75 / 1.5 = 0.5 for
    // 0.25. Indices 0, 2 and 4 are the left samples of the three frames.
    EXPECT_FLOAT_EQ(out[0], 0.75f);
    EXPECT_FLOAT_EQ(out[2], -0.75f);
    EXPECT_FLOAT_EQ(out[4], 3.0f * 0.25f / 1.5f);

    // A chorus without sweep: the dry part now and each tap the delay later.
    FmodDsp* chorus = Unit(kFmodDspTypeChorus);
    // Parameter 0 is the dry level, 1 to 3 the levels of the taps, 4 the delay in ms and 6 the
    // sweep depth. With two taps muted, one copy remains: 0.5 * 0.5 = 0.25 at once and 0.5 * 0.25
    // = 0.125 after 480 frames.
    FmodDspSetParameter(chorus, 0, 0.5f);
    FmodDspSetParameter(chorus, 1, 0.25f);
    FmodDspSetParameter(chorus, 2, 0.0f);
    FmodDspSetParameter(chorus, 3, 0.0f);
    FmodDspSetParameter(chorus, 4, 10.0f);
    FmodDspSetParameter(chorus, 6, 0.0f);
    out = Through(chorus, impulse, 1000);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_NEAR(out[2 * 480], 0.125f, 1e-6f);
    // Frame 200 lies between the dry impulse and the tap, where nothing may sound.
    EXPECT_NEAR(out[2 * 200], 0.0f, 1e-6f);
}

TEST_F(EffectFixture, TheReverbAddsADecayingTailAfterItsDelaysAndASilentRoomLeavesTheDrySignal)
{
    std::vector<float> impulse(48000, 0.0f);
    impulse[0] = 0.5f;
    FmodDsp* reverb = Unit(kFmodDspTypeReverb);
    // The default room is silent (-10000 mB): only the dry signal, at 0 mB.
    std::vector<float> out = Through(reverb, impulse, 9600);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    // Starts at frame 1 to leave out the dry impulse itself.
    EXPECT_LT(LeftRms(out, 1, 9600), 1e-5f);

    // A unit keeps its tail from block to block: a new one for the room.
    FmodDspRelease(reverb);
    reverb = Unit(kFmodDspTypeReverb);
    // Pairs of parameter index and value; the index is held as a float and cast back for the call.
    // The last pair sets the delay: 0.02 s * 48000 = 960 frames.
    const float settings[][2] = {{1, 0.0f}, {3, 1.0f}, {5, -10000.0f}, {6, 0.0f}, {7, 0.0f}, {8, 0.02f}};
    for (const auto& setting : settings)
        ASSERT_EQ(FmodDspSetParameter(reverb, (int32_t)setting[0], setting[1]), kFmodOk);
    out = Through(reverb, impulse, 48000);
    // Nothing before the reverb delay (960 frames), then a tail that falls.
    EXPECT_LT(LeftRms(out, 1, 950), 1e-6f);
    // The two windows cover 0.02 to 0.2 s and 0.6 to 0.8 s. Between them the tail has to fall by
    // more than 20 dB.
    const float early = LeftRms(out, 960, 9600);
    const float late = LeftRms(out, 28800, 38400);
    EXPECT_GT(early, 1e-4f);
    EXPECT_LT(late, early * 0.1f);
    // The RMS checks cover parts of the left side; this loop covers both sides to the end, so
    // feedback that ran away to infinity or NaN would show.
    for (float sample : out)
        ASSERT_TRUE(std::isfinite(sample));
}
} // namespace

namespace
{
// The distortion takes a wide path (16 or 8 lanes) on processors that have one: over blocks of
// every length (whole vectors and the rest) it gives what the portable path gives, within the
// refined reciprocal's last place.
TEST_F(EffectFixture, TheWideDistortionGivesWhatThePortableOneGives)
{
    if (!FmodTestWideEffects())
        GTEST_SKIP() << "this processor runs the portable paths only";
    // In stereo 7, 8 and 9 frames are 14, 16 and 18 floats: just below, exactly and just above 16
    // lanes. The lengths add up to 2428 frames, within the 4096 of input, and must stay within it.
    const uint32_t lengths[] = {1024, 7, 8, 9, 1, 333, 16, 1030};
    std::vector<float> input;
    // Interleaved stereo with peaks of at most 0.9. The i % 2 shifts the phase of the right side,
    // so lanes that mixed up the sides would be noticed.
    for (uint32_t i = 0; i < 2 * 4096; ++i)
        input.push_back(0.6f * (float)std::sin(0.0123 * i) + 0.3f * (float)std::sin(0.91 * i + (i % 2)));
    for (float level : {0.5f, 0.99f, 0.0f})
    {
        std::vector<float> outputs[2];
        for (int wide = 0; wide < 2; ++wide)
        {
            // Set before the unit is made and left alone through all its blocks, so each output
            // comes from one path: outputs[0] portable, outputs[1] wide.
            FmodTestAllowWideEffects(wide == 1);
            FmodDsp* dsp = Unit(kFmodDspTypeDistortion);
            FmodDspSetParameter(dsp, 0, level);
            uint32_t at = 0;
            for (uint32_t length : lengths)
            {
                // Filled with a value far from the signal, so a sample that just one of the paths
                // writes shows up as a difference.
                std::vector<float> out(2 * length, -9.0f);
                ASSERT_EQ(FmodTestRunDsp(dsp, input.data() + 2 * at, out.data(), length, 2), kFmodOk);
                outputs[wide].insert(outputs[wide].end(), out.begin(), out.end());
                at += length;
            }
            FmodDspRelease(dsp);
        }
        FmodTestAllowWideEffects(true);
        ASSERT_EQ(outputs[0].size(), outputs[1].size());
        // The tolerance is relative: 2e-7 for a sample of 0.5, and none at all where the portable
        // path gives exactly zero.
        for (size_t i = 0; i < outputs[0].size(); ++i)
            ASSERT_NEAR(outputs[1][i], outputs[0][i], 4e-7f * std::fabs(outputs[0][i])) << level << " at " << i;
    }
}
} // namespace
