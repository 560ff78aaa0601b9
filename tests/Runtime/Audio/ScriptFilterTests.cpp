// Script behaviours whose scripts read audio: their units in a source's chain, played as the
// sound of a source without a clip and in the listener's group; the block the script gets, what
// mixes after it, and what happens when it throws, is disabled, is destroyed mid-play or outlives
// a kit restart.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/BrevixScript.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "platform/script_runtime/Runtime.h"
#include "support/AudioFixtures.h"
#include "tests/Runtime/Audio/AudioTestSupport.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace scriptfiltertest
{
// What the filter scripts were given, and what they write.
struct FilterRecord
{
    // Atomic because the last test polls it while another thread mixes. The fields below are
    // plain, so tests change or read them only while no such thread runs.
    std::atomic<int> calls{0};
    int32_t lastLength = 0;
    int32_t lastChannels = 0;
    const void* lastArray = nullptr;
    bool throws = false;
    // The script's block: each sample times the gain plus the offset.
    float gain = 1.0f;
    float offset = 0.0f;
};
// One record serves every probe instance, so a test reaches it without holding the script object.
// It outlives each test, which is why SetUp puts its settings back.
FilterRecord& Record()
{
    static FilterRecord record;
    return record;
}

struct FilterProbe : OrmelEngine::BrevixBehaviour
{
    void OnAudioFilterRead(brevix::Array<float>* data, int32_t channels)
    {
        FilterRecord& record = Record();
        // Counted before the possible raise, so a block whose script throws still counts as a
        // call.
        ++record.calls;
        record.lastLength = (int32_t)data->Length();
        record.lastChannels = channels;
        // Kept for its address alone: two calls with the same address were handed the same array.
        record.lastArray = data;
        if (record.throws)
            brevix::Raise(brevix::InvalidOperationException::StaticClass(), "the filter fails");
        // Length covers all channels, so one loop reaches every sample: 1024 stereo frames are
        // 2048 floats. With gain 1 and offset 0 the block stays as it was.
        for (int32_t i = 0; (uint64_t)i < data->Length(); ++i)
            (*data)[i] = (*data)[i] * record.gain + record.offset;
    }
    BREVIX_CLASS(FilterProbe)
};

BREVIX_DEFINE_CLASS(FilterProbe, OrmelEngine::BrevixBehaviour, bridgetest::kImage, "Tests", "AudioFilterProbe",
                    brevix::kTypePublic)
{
    d.AddMethod<&FilterProbe::OnAudioFilterRead>("OnAudioFilterRead", brevix::kMethodPublic, {"data", "channels"});
}
} // namespace scriptfiltertest

namespace
{
using scriptfiltertest::Record;

// Adds the audio module and helpers that build filtered game objects to the started manager. What
// the helpers make is kept in the three lists below and destroyed by TearDown.
class ScriptFilters : public AudioManagerFixture
{
protected:
    void SetUp() override
    {
        AudioManagerFixture::SetUp();
        // The module may already be up. The flag records whether this fixture made it, so TearDown
        // cleans up only its own.
        if (GetAudioModule() == nullptr)
        {
            InitializeAudioModule();
            m_InstalledModule = true;
        }
        Start();
        Record().calls = 0;
        Record().throws = false;
        Record().gain = 1.0f;
        Record().offset = 0.0f;
        Record().lastArray = nullptr;
    }
    void TearDown() override
    {
        // Game objects go first, while the clips, scripts and manager that their components refer
        // to still exist. The manager follows, and the module goes last.
        for (Ormel::GameObject* gameObject : m_Made)
            DestroyObjectHighLevel(gameObject);
        for (AudioClip* clip : m_Clips)
            DeleteObject(clip);
        for (BrevixScript* script : m_Scripts)
            DeleteObject(script);
        AudioManagerFixture::TearDown();
        if (m_InstalledModule)
            CleanupAudioModule();
    }
    // An active game object with the components and, last, a filter script behaviour.
    Ormel::GameObject* MakeFiltered(const char* name, std::initializer_list<ClassID> components)
    {
        auto* gameObject = static_cast<Ormel::GameObject*>(
            CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->Reset();
        gameObject->SetName(name);
        CreateAndAddComponent(*gameObject, kClassTransform, nullptr);
        for (ClassID component : components)
            CreateAndAddComponent(*gameObject, component, nullptr);
        auto* behaviour =
            static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
        // The script is set before Activate, so activation finds every component and the script in
        // place.
        behaviour->SetScript(PPtr<BrevixScript>(Script(scriptfiltertest::FilterProbe::StaticClass())));
        gameObject->Activate();
        m_Made.push_back(gameObject);
        return gameObject;
    }
    BrevixScript* Script(brevix::Class* klass)
    {
        // Each call makes a new script object, even for a class seen before, and the list owns it
        // until TearDown.
        m_Scripts.push_back(CreateBrevixScriptForClass(klass));
        return m_Scripts.back();
    }
    static BrevixBehaviour* Behaviour(Ormel::GameObject* gameObject)
    {
        return static_cast<BrevixBehaviour*>(gameObject->QueryComponent(kClassBrevixBehaviour));
    }
    static AudioSource* Source(Ormel::GameObject* gameObject)
    {
        return static_cast<AudioSource*>(gameObject->QueryComponent(kClassAudioSource));
    }
    AudioClip* ConstantClip(float value)
    {
        auto* clip = static_cast<AudioClip*>(CreateObjectOfClass(kClassAudioClip, 0, kMemAudio, kCreateObjectDefault));
        m_Clips.push_back(clip);
        // 96000 mono samples at 48000 Hz last two seconds, far more than the 3072 frames that the
        // longest clip test here mixes.
        const std::string wav = EncodeWavFixture(1, 48000, 32, true, std::vector<float>(96000, value));
        clip->InitFromMemory(reinterpret_cast<const uint8_t*>(wav.data()), wav.size(), false, false, 0, false,
                             kFmodSoundTypeWav, 0);
        return clip;
    }
    static bool Bypassed(FmodDsp* unit)
    {
        bool bypass = false;
        EXPECT_EQ(FmodDspGetBypass(unit, &bypass), kFmodOk);
        return bypass;
    }

    bool m_InstalledModule = false;
    std::vector<Ormel::GameObject*> m_Made;
    std::vector<AudioClip*> m_Clips;
    std::vector<BrevixScript*> m_Scripts;
};

TEST_F(ScriptFilters, ASourceWithoutAClipPlaysItsScriptFilterAndMixesWhatTheScriptWrites)
{
    Ormel::GameObject* gameObject = MakeFiltered("Synth", {kClassAudioSource});
    AudioSource* source = Source(gameObject);
    // With no clip the script's input is silence, so a mixed sample should be 0 * 1 + 0.5 = 0.5.
    Record().offset = 0.5f;
    source->Play();
    ASSERT_NE(source->GetChannel(), nullptr) << m_Manager->GetLastKitError();
    FmodDsp* unit = Behaviour(gameObject)->GetAudioCustomFilterIfCreated();
    ASSERT_NE(unit, nullptr);
    EXPECT_FALSE(Bypassed(unit)) << "the behaviour is enabled and in its managers";
    // The unit leads back to the behaviour's own filter record, and through it to the source that
    // is playing it.
    EXPECT_EQ(ScriptFilterOfUnit(unit), Behaviour(gameObject)->GetAudioCustomFilterRecord());
    EXPECT_EQ(ScriptFilterOfUnit(unit)->GetAttachedSource(), source);

    const std::vector<float> mixed = Mix(1024);
    EXPECT_EQ(Record().calls.load(), 1) << "one stereo block of 1024 frames";
    EXPECT_EQ(Record().lastLength, 2048);
    EXPECT_EQ(Record().lastChannels, 2);
    EXPECT_FLOAT_EQ(mixed[0], 0.5f);
    EXPECT_FLOAT_EQ(mixed[2047], 0.5f);
    // A block as long as the manager's filter array (the mixer's block times the larger of the
    // output and input channel counts) reuses that array; others get an array of their own size.
    const int32_t cached = m_Manager->GetScratchArrays().GetFilterCount();
    ASSERT_EQ(cached % 1024, 0);
    const int32_t channels = cached / 1024;
    std::vector<float> in((size_t)cached, 0.0f), out((size_t)cached);
    int32_t outChannels = 0;
    // The callback is called directly because the test needs a block of exactly the cached length.
    // The second call shows that the script gets the same array again.
    AudioCustomFilter::CustomFilterReadCallback(unit, in.data(), out.data(), 1024, channels, &outChannels);
    const void* firstArray = Record().lastArray;
    AudioCustomFilter::CustomFilterReadCallback(unit, in.data(), out.data(), 1024, channels, &outChannels);
    EXPECT_EQ(Record().lastArray, firstArray);
    EXPECT_EQ(Record().lastLength, cached);
    EXPECT_EQ(outChannels, channels);
    // The last sample is checked to show that the result was copied out over the whole block.
    EXPECT_FLOAT_EQ(out[(size_t)cached - 1], 0.5f);

    source->Stop(true);
    // Stopping detaches the source but leaves the unit in place, so the unit can still be asked
    // for its record.
    EXPECT_EQ(ScriptFilterOfUnit(unit)->GetAttachedSource(), nullptr);
    // Taken after the direct calls above, so a rise can come only from the mix that follows.
    const int calls = Record().calls;
    Mix(1024);
    EXPECT_EQ(Record().calls.load(), calls) << "a stopped source plays its filter no more";
}

TEST_F(ScriptFilters, AFilterActsOnItsSourcesClipAndAThrowingScriptLetsTheSoundThrough)
{
    Ormel::GameObject* gameObject = MakeFiltered("Filtered", {kClassAudioSource});
    AudioSource* source = Source(gameObject);
    source->SetClip(ConstantClip(0.25f)->GetInstanceID());
    Record().gain = 2.0f;
    source->Play();
    ASSERT_NE(source->GetChannel(), nullptr) << m_Manager->GetLastKitError();
    std::vector<float> mixed = Mix(1024);
    EXPECT_GT(Record().calls.load(), 0);
    // Index 1000 is the left sample of frame 500, since the mix is interleaved. The clip's 0.25
    // times the gain of 2 gives 0.5.
    EXPECT_NEAR(mixed[1000], 0.5f, 1e-5f) << "the script doubles the clip after the dry group";

    // The gain stays at 2, so hearing 0.25 and not 0.5 proves that the script's work was left out
    // of the mix.
    Record().throws = true;
    LogRecorder log;
    const int before = Record().calls;
    mixed = Mix(2048);
    const int blocks = Record().calls - before;
    // 2048 frames are two blocks of 1024. The second call shows that a throw does not switch the
    // filter off, and each throw is logged once.
    EXPECT_EQ(blocks, 2);
    EXPECT_EQ(log.CountContaining("the filter fails"), blocks) << log.Texts();
    // Index 3000 is frame 1500, in the second block, so the sound also survives a repeated
    // failure.
    EXPECT_NEAR(mixed[3000], 0.25f, 1e-5f) << "the clip goes on as it was";
}

TEST_F(ScriptFilters, DisablingBypassesTheUnitAndABlockThatStillArrivesPassesUnchanged)
{
    Ormel::GameObject* gameObject = MakeFiltered("Filtered", {kClassAudioSource});
    BrevixBehaviour* behaviour = Behaviour(gameObject);
    // Nothing plays in this test: the unit comes straight from the behaviour, and blocks are
    // handed to its callback by hand.
    FmodDsp* unit = behaviour->GetAudioCustomFilter();
    ASSERT_NE(unit, nullptr);
    EXPECT_FALSE(Bypassed(unit));
    behaviour->SetEnabled(false);
    EXPECT_TRUE(Bypassed(unit));

    Record().offset = 1.0f;
    // The inputs stay below 1 and the script's results below 2, so a 9 left in the output would
    // show that nothing was written.
    std::vector<float> in(512), out(512, 9.0f);
    // A ramp gives each sample its own value, so a shifted or swapped copy would fail the
    // comparison.
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = (float)i / 512.0f;
    int32_t outChannels = 0;
    // 512 floats are 256 frames of two channels. The bypass flag alone would not stop this direct
    // call, so the callback itself has to notice the disabled behaviour.
    EXPECT_EQ(AudioCustomFilter::CustomFilterReadCallback(unit, in.data(), out.data(), 256, 2, &outChannels), kFmodOk);
    EXPECT_EQ(Record().calls.load(), 0) << "a disabled behaviour's script is not called";
    EXPECT_EQ(outChannels, 2);
    EXPECT_EQ(out, in) << "the block passes as it came, not as the output held";

    behaviour->SetEnabled(true);
    EXPECT_FALSE(Bypassed(unit));
    EXPECT_EQ(AudioCustomFilter::CustomFilterReadCallback(unit, in.data(), out.data(), 256, 2, &outChannels), kFmodOk);
    EXPECT_EQ(Record().calls.load(), 1);
    // Sample 10 goes in as 10 / 512 = 0.01953125 and comes out as 1.01953125.
    EXPECT_FLOAT_EQ(out[10], in[10] + 1.0f);

    // A behaviour whose script reads no audio has no filter.
    auto* plain = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
    plain->SetScript(PPtr<BrevixScript>(Script(bridgetest::MyBehaviour::StaticClass())));
    EXPECT_EQ(plain->GetAudioCustomFilter(), nullptr);
}

TEST_F(ScriptFilters, TheListenersScriptFilterActsOnEverySourceThatKeepsListenerEffects)
{
    MakeFiltered("Ears", {kClassAudioListener});
    Ormel::GameObject* player = MakeFiltered("Player", {kClassAudioSource});
    // The source's own script passes its clip unchanged; the listener's doubles it.
    AudioSource* source = Source(player);
    source->SetClip(ConstantClip(0.125f)->GetInstanceID());
    Record().gain = 2.0f;
    // Both probes share one record and so one gain. With the player's probe off, the clip is
    // doubled once, 0.125 to 0.25; with both on it would reach 0.5.
    Behaviour(player)->SetEnabled(false);
    source->Play();
    const std::vector<float> mixed = Mix(1024);
    EXPECT_NEAR(mixed[500], 0.25f, 1e-5f);
}

TEST_F(ScriptFilters, AfterARestartEachUnitIsBypassedExactlyWhenItsBehaviourIsDisabled)
{
    BrevixBehaviour* enabled = Behaviour(MakeFiltered("On", {kClassAudioSource}));
    BrevixBehaviour* disabled = Behaviour(MakeFiltered("Off", {kClassAudioSource}));
    ASSERT_NE(enabled->GetAudioCustomFilter(), nullptr);
    ASSERT_NE(disabled->GetAudioCustomFilter(), nullptr);
    // Disabled after its unit was made, so the two units differ before the restart and the new
    // ones have to take their state from the behaviours.
    disabled->SetEnabled(false);

    m_Manager->RestartKit();
    ASSERT_NE(m_Manager->GetKitSystem(), nullptr);
    // Fetched again because the restart replaces the units. The IfCreated form is used so that the
    // check does not depend on a unit made by the asking.
    FmodDsp* on = enabled->GetAudioCustomFilterIfCreated();
    FmodDsp* off = disabled->GetAudioCustomFilterIfCreated();
    ASSERT_NE(on, nullptr) << "the restart makes the units again";
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(Bypassed(on));
    EXPECT_TRUE(Bypassed(off));
}

TEST_F(ScriptFilters, DestroyingTheBehaviourWhileItsSourcePlaysTheUnitStopsTheSourceFirst)
{
    Ormel::GameObject* gameObject = MakeFiltered("Synth", {kClassAudioSource});
    AudioSource* source = Source(gameObject);
    source->Play();
    ASSERT_NE(source->GetChannel(), nullptr);
    Mix(1024);
    // Blocks mixed on another thread meanwhile: the release waits for the block in progress, so
    // none runs on the destroyed behaviour.
    std::atomic<bool> stop{false};
    std::thread mixer([&] {
        std::vector<float> out(256 * 2);
        while (!stop)
            FmodSystemMixNoSound(m_Manager->GetKitSystem(), 256, out.data());
    });
    // The mix above ran on this thread, so waiting for five calls makes sure that the other thread
    // is really mixing when the behaviour is destroyed.
    while (Record().calls < 5)
        std::this_thread::yield();
    // Only the behaviour goes. The game object and its source stay alive, so the source can be
    // asked about its channel below.
    DestroyObjectHighLevel(Behaviour(gameObject));
    stop = true;
    // Joined before any check that could leave the test: destroying a joinable std::thread ends
    // the process, and the thread uses this function's locals by reference.
    mixer.join();
    EXPECT_EQ(source->GetChannel(), nullptr) << "the source stopped before its unit went";
    // Read after the join, when no other thread can still raise it.
    const int calls = Record().calls;
    Mix(1024);
    EXPECT_EQ(Record().calls.load(), calls);
}
} // namespace
