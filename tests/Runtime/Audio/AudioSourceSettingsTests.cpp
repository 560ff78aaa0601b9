// The audio source's settings: its defaults, their ranges, the consistency check and the
// rolloff that the kit's callback asks for.

#include <gtest/gtest.h>

#include "Runtime/Audio/AudioSource.h"
#include "tests/Runtime/Audio/AudioTestSupport.h"

namespace
{
// Works on a bare source without a game object, and starts the manager only in the test that needs
// its rolloff scale. m_Source holds a single source for TearDown to delete, so a test should call
// Source once: a second call would lose the first.
class AudioSourceSettings : public AudioManagerFixture
{
protected:
    void TearDown() override
    {
        DeleteObject(m_Source);
        AudioManagerFixture::TearDown();
    }
    AudioSource* Source()
    {
        m_Source = static_cast<AudioSource*>(CreateObjectOfClass(kClassAudioSource, 0, kMemAudio, kCreateObjectDefault));
        return m_Source;
    }
    AudioSource* m_Source = nullptr;
};

TEST_F(AudioSourceSettings, ANewSourceHasItsDefaultsAndTheCheckGivesItsCurves)
{
    AudioSource* source = Source();
    EXPECT_EQ(source->GetVolume(), 1.0f);
    EXPECT_EQ(source->GetPitch(), 1.0f);
    EXPECT_EQ(source->GetPriority(), 128);
    EXPECT_EQ(source->GetMinDistance(), 1.0f);
    EXPECT_EQ(source->GetMaxDistance(), 500.0f);
    EXPECT_EQ(source->GetRolloffMode(), AudioSource::kRolloffLogarithmic);
    EXPECT_TRUE(source->GetPlayOnAwake());
    // The curves are empty until CheckConsistency fills them, so code that reads them has to run
    // it first.
    EXPECT_EQ(source->GetRolloffCurve().GetKeyCount(), 0);
    source->CheckConsistency();
    const AnimationCurve& rolloff = source->GetRolloffCurve();
    ASSERT_EQ(rolloff.GetKeyCount(), 2);
    EXPECT_EQ(rolloff.GetKey(0).time, 0.0f);
    EXPECT_EQ(rolloff.GetKey(0).value, 1.0f);
    // Time 1 stands for the maximum distance, so the curve falls from full gain at the source to
    // silence there.
    EXPECT_EQ(rolloff.GetKey(1).time, 1.0f);
    EXPECT_EQ(rolloff.GetKey(1).value, 0.0f);
    ASSERT_EQ(source->GetPanLevelCurve().GetKeyCount(), 1);
    EXPECT_EQ(source->GetPanLevelCurve().GetKey(0).value, 1.0f);
    ASSERT_EQ(source->GetSpreadCurve().GetKeyCount(), 1);
    EXPECT_EQ(source->GetSpreadCurve().GetKey(0).value, 0.0f);
}

TEST_F(AudioSourceSettings, DistancesAndRangesHoldWhatTheSettersAreGiven)
{
    AudioSource* source = Source();
    source->SetMinDistance(10.0f);
    source->SetMaxDistance(4.0f);
    EXPECT_EQ(source->GetMaxDistance(), 10.0f) << "a maximum below the minimum stores the minimum";
    // Negative distances are held at 0.
    source->SetMinDistance(-2.0f);
    EXPECT_EQ(source->GetMinDistance(), 0.0f);
    source->SetMinDistance(20.0f);
    EXPECT_EQ(source->GetMaxDistance(), 20.0f) << "the maximum follows a minimum above it";
    source->SetPriority(900);
    // Priorities are held to the range 0 to 255 at both ends.
    EXPECT_EQ(source->GetPriority(), 255);
    source->SetPriority(-4);
    EXPECT_EQ(source->GetPriority(), 0);
    source->SetDopplerLevel(9.0f);
    EXPECT_EQ(source->GetDopplerLevel(), 5.0f);
    source->SetPan2D(-3.0f);
    EXPECT_EQ(source->GetPan2D(), -1.0f);
}

TEST_F(AudioSourceSettings, RolloffFollowsItsModeAndTheManagersScale)
{
    Start();
    AudioSource* source = Source();
    // Gives the source its rolloff curve, which the custom cases below read: at 5 of 10 units it
    // gives 0.5.
    source->CheckConsistency();
    // Logarithmic cases follow minimum / (minimum + scale * (distance - minimum)), so scale 2 at
    // distance 4 gives 1 / (1 + 2 * 3) = 1/7; within the minimum the gain is 1. Linear cases
    // follow (maximum - distance) / (maximum - minimum), held to 0 and 1: (11 - 6) / 10 = 0.5. An
    // unknown mode such as 7 leaves the sound unattenuated.
    const struct
    {
        int32_t mode;
        float minimum, maximum, scale, distance, gain;
    } kCases[] = {
        {AudioSource::kRolloffLogarithmic, 1, 500, 1, 4, 0.25f},
        {AudioSource::kRolloffLogarithmic, 1, 500, 1, 0.5f, 1.0f},
        {AudioSource::kRolloffLogarithmic, 1, 500, 2, 4, 1.0f / 7.0f},
        {AudioSource::kRolloffLinear, 1, 11, 1, 6, 0.5f},
        {AudioSource::kRolloffLinear, 1, 11, 1, 12, 0.0f},
        {AudioSource::kRolloffLinear, 1, 11, 1, 0, 1.0f},
        {AudioSource::kRolloffCustom, 1, 10, 1, 5, 0.5f},
        {AudioSource::kRolloffCustom, 1, 10, 1, 10, 0.0f},
        {7, 1, 10, 1, 5, 1.0f},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.distance);
        m_Manager->SetRolloffScale(c.scale);
        // The minimum goes first, because the setter of the maximum raises a value below the
        // minimum in force.
        source->SetMinDistance(c.minimum);
        source->SetMaxDistance(c.maximum);
        // Set last: the mode alone must reach what the kit's threads read.
        source->SetRolloffMode(c.mode);
        EXPECT_NEAR(source->GetRolloffGain(c.distance), c.gain, 1e-4f);
    }
}
} // namespace
