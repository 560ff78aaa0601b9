// The built-in filters: their clamps after loading, their settings on the kit units'
// parameters, the reverb presets, and the unit's bypass following the component.

#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "tests/Runtime/Audio/AudioTestSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Drives the filter and reverb zone components against real kit units and reads back what reached
// them. Settings go into a component, pass through storing, reading and CheckConsistency where
// ranges matter, and reach the unit on Update or on enabling. Some objects stand alone and are
// made by Loose; others are components of a game object, where being active and enabled decides
// whether a unit runs. Both kinds are listed in the fixture and destroyed before the manager is
// torn down.
class AudioFilters : public AudioManagerFixture
{
protected:
    void SetUp() override
    {
        AudioManagerFixture::SetUp();
        Start();
    }
    void TearDown() override
    {
        // Destroying a game object takes its components with it, so a component found through
        // QueryComponent must not be put in m_Loose as well.
        for (Ormel::GameObject* gameObject : m_Made)
            DestroyObjectHighLevel(gameObject);
        for (Object* object : m_Loose)
            DeleteObject(object);
        AudioManagerFixture::TearDown();
    }
    // Makes a component without a game object. The cast is unchecked, so `classID` must be the
    // class of T. The fixture deletes the object.
    template <class T>
    T* Loose(ClassID classID)
    {
        auto* filter = static_cast<T*>(CreateObjectOfClass(classID, 0, kMemAudio, kCreateObjectDefault));
        m_Loose.push_back(filter);
        return filter;
    }
    // A filter read from the stored form of `written`, checked as loading checks it.
    template <class T>
    T* Reread(ClassID classID, T& written)
    {
        T* filter = Loose<T>(classID);
        // Starts as true, so the check below passes only if reading clears it.
        bool outOfBounds = true;
        ReadStream(*filter, WriteStream(written), kNoTransferFlags, &outOfBounds);
        EXPECT_FALSE(outOfBounds);
        // Reading alone keeps the stored values; this step brings them into range.
        filter->CheckConsistency();
        return filter;
    }
    static float Parameter(FmodDsp* dsp, int32_t index)
    {
        // If the call fails the value stays NaN, which equals nothing, so the caller's comparison
        // fails as well.
        float value = std::numeric_limits<float>::quiet_NaN();
        EXPECT_EQ(FmodDspGetParameter(dsp, index, &value), kFmodOk);
        return value;
    }
    static bool Bypassed(FmodDsp* dsp)
    {
        bool bypass = false;
        EXPECT_EQ(FmodDspGetBypass(dsp, &bypass), kFmodOk);
        return bypass;
    }

    // Objects that own their components, destroyed first.
    std::vector<Ormel::GameObject*> m_Made;
    // Components that belong to no game object, deleted one by one.
    std::vector<Object*> m_Loose;
};

TEST_F(AudioFilters, StoredSettingsOutsideTheirRangesAreHeldAfterLoading)
{
    // The delay is held at its lower bound, 0 becoming 0.1, and the rate at its upper, 25 becoming
    // 20.
    auto* chorus = Loose<AudioChorusFilter>(kClassAudioChorusFilter);
    chorus->SetDelay(0.0f);
    chorus->SetRate(25.0f);
    auto* readChorus = Reread(kClassAudioChorusFilter, *chorus);
    EXPECT_FLOAT_EQ(readChorus->GetDelay(), 0.1f);
    EXPECT_FLOAT_EQ(readChorus->GetRate(), 20.0f);

    // 4294967295 has the bits of -1 and is held at the low end, 10, not at 5000 as a large
    // unsigned number would be.
    for (uint32_t stored : {4294967295u, 6000u})
    {
        auto* echo = Loose<AudioEchoFilter>(kClassAudioEchoFilter);
        echo->SetDelay(stored);
        EXPECT_EQ(Reread(kClassAudioEchoFilter, *echo)->GetDelay(), stored == 6000u ? 5000u : 10u);
    }

    // A low-pass curve stored empty gets one key at 1 - cutoff / 22000.
    auto* written = Loose<AudioLowPassFilter>(kClassAudioLowPassFilter);
    // 11000 of 22000 makes the expected key 1 - 0.5 = 0.5, at time 0.
    written->SetCutoffFrequency(11000.0f);
    written->GetLowpassLevelCurve().SetKeys(nullptr, 0);
    // Read by hand and not through Reread, so that the curve can be seen still empty before
    // CheckConsistency adds the key.
    auto* readLowPass = Loose<AudioLowPassFilter>(kClassAudioLowPassFilter);
    bool outOfBounds = true;
    ReadStream(*readLowPass, WriteStream(*written), kNoTransferFlags, &outOfBounds);
    EXPECT_FALSE(outOfBounds);
    EXPECT_EQ(readLowPass->GetLowpassLevelCurve().GetKeyCount(), 0);
    readLowPass->CheckConsistency();
    ASSERT_EQ(readLowPass->GetLowpassLevelCurve().GetKeyCount(), 1);
    EXPECT_FLOAT_EQ(readLowPass->GetLowpassLevelCurve().GetKey(0).time, 0.0f);
    EXPECT_FLOAT_EQ(readLowPass->GetLowpassLevelCurve().GetKey(0).value, 0.5f);

    auto* reverb = Loose<AudioReverbFilter>(kClassAudioReverbFilter);
    // No stored form is involved here: a new filter starts at 10, and the check alone sets it to
    // 0.
    EXPECT_FLOAT_EQ(reverb->GetRoomRolloff(), 10.0f);
    reverb->CheckConsistency();
    EXPECT_FLOAT_EQ(reverb->GetRoomRolloff(), 0.0f);
}

// Setters change the component; Update is what carries the values to the unit, each under its
// parameter index.
TEST_F(AudioFilters, UpdateGivesEachSettingToItsParameterAndAReverbPresetReplacesItsFields)
{
    auto* echo = Loose<AudioEchoFilter>(kClassAudioEchoFilter);
    echo->SetDelay(250);
    FmodDsp* unit = echo->GetDsp();
    ASSERT_NE(unit, nullptr);
    echo->Update();
    EXPECT_FLOAT_EQ(Parameter(unit, 0), 250.0f);
    // This and the next two are values the test did not set, so they show the filter's defaults
    // arriving.
    EXPECT_FLOAT_EQ(Parameter(unit, 1), 0.5f);
    EXPECT_FLOAT_EQ(Parameter(unit, 3), 1.0f);
    EXPECT_FLOAT_EQ(Parameter(unit, 4), 1.0f);

    auto* reverb = Loose<AudioReverbFilter>(kClassAudioReverbFilter);
    // Set before the preset is chosen, to show which fields a preset leaves alone.
    reverb->SetDryLevel(-500.0f);
    reverb->SetReflectionsDelay(0.05f);
    reverb->SetReverbPreset(3);
    unit = reverb->GetDsp();
    reverb->Update();
    struct Expected
    {
        int32_t index;
        float value;
    };
    // Indices 0 and 6 still hold the -500 and 0.05 set above; the other six come from preset 3.
    const Expected fromPreset[] = {{0, -500.0f}, {1, -1000.0f}, {2, -454.0f}, {3, 0.4f},
                                   {5, -1646.0f}, {6, 0.05f},   {7, 53.0f},   {8, 0.003f}};
    for (const Expected& e : fromPreset)
        EXPECT_FLOAT_EQ(Parameter(unit, e.index), e.value) << e.index;
    // The user's own setting gives the filter's fields.
    reverb->SetReverbPreset(27);
    reverb->SetRoom(-2000.0f);
    reverb->Update();
    EXPECT_FLOAT_EQ(Parameter(unit, 1), -2000.0f);
    EXPECT_FLOAT_EQ(Parameter(unit, 2), -454.0f) << "what the last preset gave stays";
    // Entry 0 has the same flags and environment that the zone test finds in the record sent for
    // setting 27.
    EXPECT_EQ(ReverbPresetTable[1].room, -1000);
    EXPECT_EQ(ReverbPresetTable[0].flags, 0x33Fu);
    EXPECT_EQ(ReverbPresetTable[0].environment, -1);
}

// GetDspIfMade only reports a unit, while GetDsp makes one when there is none. A disabled
// component keeps its unit but bypasses it, and settings changed meanwhile are sent when it is
// enabled again.
TEST_F(AudioFilters, ADisabledFiltersUnitIsMadeOnRequestBypassedAndEnablingLetsItRunWithTheLaterSettings)
{
    // The list of component names ends at the nullptr.
    Ormel::GameObject* gameObject =
        CreateGameObjectWithComponentsAndFlags("Filtered", true, 0, "Transform", "AudioSource", "AudioDistortionFilter",
                                               nullptr);
    m_Made.push_back(gameObject);
    auto* filter = static_cast<AudioDistortionFilter*>(gameObject->QueryComponent(kClassAudioDistortionFilter));
    ASSERT_NE(filter, nullptr);
    FmodDsp* enabledUnit = filter->GetDspIfMade();
    ASSERT_NE(enabledUnit, nullptr) << "an enabled filter on an active object makes its unit";
    EXPECT_FALSE(Bypassed(enabledUnit));

    filter->SetEnabled(false);
    EXPECT_TRUE(Bypassed(enabledUnit));
    filter->SetDistortionLevel(0.25f);
    // 0.5 is the level sent while the filter was enabled; the new 0.25 is so far in the component
    // alone.
    EXPECT_FLOAT_EQ(Parameter(enabledUnit, 0), 0.5f) << "a later setting waits";
    filter->SetEnabled(true);
    EXPECT_FALSE(Bypassed(enabledUnit));
    EXPECT_FLOAT_EQ(Parameter(enabledUnit, 0), 0.25f);

    auto* loose = Loose<AudioHighPassFilter>(kClassAudioHighPassFilter);
    // Disabled before anyone asks for the unit, so the unit made later has to start out bypassed.
    loose->SetEnabled(false);
    EXPECT_EQ(loose->GetDspIfMade(), nullptr);
    FmodDsp* requested = loose->GetDsp();
    ASSERT_NE(requested, nullptr);
    EXPECT_TRUE(Bypassed(requested));

    // The kit's shutdown takes the units; the next request makes a new one.
    m_Manager->RestartKit();
    // Both unit pointers taken above belong to the kit that was shut down and must not be used
    // from here on; the filter has to be asked again.
    EXPECT_EQ(loose->GetDspIfMade(), nullptr);
    EXPECT_NE(loose->GetDsp(), nullptr);
}
// A preset fills in the whole record that GetProperties returns, while setting 27 builds it from
// the zone's own fields.
TEST_F(AudioFilters, AReverbZoneStartsFromPresetOneAndHoldsItsDistancesAndReferences)
{
    auto* zone = Loose<AudioReverbZone>(kClassAudioReverbZone);
    EXPECT_FLOAT_EQ(zone->GetMinDistance(), 10.0f);
    EXPECT_FLOAT_EQ(zone->GetMaxDistance(), 15.0f);
    EXPECT_EQ(zone->GetReverbPreset(), 1);
    const FmodReverbProperties one = zone->GetProperties();
    EXPECT_EQ(one.room, -1000);
    EXPECT_EQ(one.roomHF, -100);
    EXPECT_FLOAT_EQ(one.decayTime, 1.49f);
    EXPECT_FLOAT_EQ(one.decayHFRatio, 0.83f);
    EXPECT_EQ(one.reflections, -2602);
    EXPECT_FLOAT_EQ(one.reflectionsDelay, 0.007f);
    EXPECT_EQ(one.reverb, 200);
    EXPECT_FLOAT_EQ(one.reverbDelay, 0.011f);
    EXPECT_FLOAT_EQ(one.diffusion, 100.0f);
    EXPECT_FLOAT_EQ(one.density, 100.0f);
    EXPECT_FLOAT_EQ(one.hfReference, 5000.0f);
    EXPECT_FLOAT_EQ(one.lfReference, 250.0f);
    EXPECT_EQ(one.roomLF, 0);
    // The zone's own field agrees with the preset, not just the record built from it.
    EXPECT_EQ(zone->GetRoom(), -1000);

    // The user's own setting: stored and read back, held, and sent as its own record.
    auto* own = Loose<AudioReverbZone>(kClassAudioReverbZone);
    own->SetReverbPreset(27);
    own->SetHFReference(500.0f);
    // Both distances are negative, so each is raised to 0.
    own->SetMinDistance(-5.0f);
    own->SetMaxDistance(-2.0f);
    auto* read = Loose<AudioReverbZone>(kClassAudioReverbZone);
    bool outOfBounds = true;
    ReadStream(*read, WriteStream(*own), kNoTransferFlags, &outOfBounds);
    EXPECT_FALSE(outOfBounds);
    read->CheckConsistency();
    EXPECT_FLOAT_EQ(read->GetHFReference(), 1000.0f);
    EXPECT_FLOAT_EQ(read->GetMinDistance(), 0.0f);
    EXPECT_FLOAT_EQ(read->GetMaxDistance(), 0.0f);
    const FmodReverbProperties record = read->GetProperties();
    EXPECT_EQ(record.flags, 0x33Fu);
    EXPECT_EQ(record.environment, -1);
    // The record carries the value after the check, 1000, and not the 500 that was stored.
    EXPECT_FLOAT_EQ(record.hfReference, 1000.0f);
}

TEST_F(AudioFilters, DisablingAZoneDeactivatesItsReverbAndEnablingSendsItsPlaceAndPropertiesAgain)
{
    Ormel::GameObject* gameObject =
        CreateGameObjectWithComponentsAndFlags("Hall", true, 0, "Transform", "AudioReverbZone", nullptr);
    m_Made.push_back(gameObject);
    auto* zone = static_cast<AudioReverbZone*>(gameObject->QueryComponent(kClassAudioReverbZone));
    FmodReverb* reverb = zone->GetReverb();
    ASSERT_NE(reverb, nullptr);
    bool active = false;
    ASSERT_EQ(FmodReverbGetActive(reverb, &active), kFmodOk);
    EXPECT_TRUE(active);

    zone->SetEnabled(false);
    // Disabling keeps the reverb object and only makes it inactive, so the pointer stays good for
    // the checks below.
    EXPECT_EQ(zone->GetReverb(), reverb);
    FmodReverbGetActive(reverb, &active);
    EXPECT_FALSE(active);
    // Moved and given another preset while disabled; enabling must send both, or the reverb would
    // return at its old place with its old sound.
    gameObject->GetTransform()->SetLocalPosition(Vector3f(0, 0, 20));
    zone->SetReverbPreset(3);
    zone->SetEnabled(true);
    FmodReverbGetActive(reverb, &active);
    EXPECT_TRUE(active);
    FmodVector place = {};
    float inner = 0.0f, outer = 0.0f;
    ASSERT_EQ(FmodReverbGet3DAttributes(reverb, &place, &inner, &outer), kFmodOk);
    EXPECT_FLOAT_EQ(place.z, 20.0f);
    EXPECT_FLOAT_EQ(inner, 10.0f);
    EXPECT_FLOAT_EQ(outer, 15.0f);
    FmodReverbProperties sent = {};
    ASSERT_EQ(FmodReverbGetProperties(reverb, &sent), kFmodOk);
    // The same -454 that preset 3 gives the reverb filter as its parameter 2.
    EXPECT_EQ(sent.roomHF, -454);

    // The kit weighs the zone by the listener's place between its distances.
    struct Case
    {
        float listenerZ;
        float weight;
    };
    // The zone is at z = 20 with distances 10 and 15. A listener at 20 is inside the inner one and
    // gets 1; at 32.5 the distance is 12.5, and (15 - 12.5) / (15 - 10) is 0.5; at 40 the distance
    // is 20, beyond the outer one, which gives 0.
    for (const Case& c : {Case{20.0f, 1.0f}, Case{32.5f, 0.5f}, Case{40.0f, 0.0f}})
    {
        const FmodVector at = {0, 0, c.listenerZ};
        ASSERT_EQ(FmodSystemSet3DListenerAttributes(m_Manager->GetKitSystem(), 0, &at, nullptr, nullptr, nullptr),
                  kFmodOk);
        float weight = -1.0f;
        ASSERT_EQ(FmodReverbGetWeight(reverb, &weight), kFmodOk);
        EXPECT_FLOAT_EQ(weight, c.weight) << c.listenerZ;
    }
}
} // namespace
