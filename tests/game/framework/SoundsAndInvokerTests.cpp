// The player's volumes on real audio sources (the effects volume re-applied on every read, the
// music volume silencing every music source, the race's factor), the named interface sounds
// with their one shared source, the slider's value text, and the real-time delayed invoker:
// the update it runs in, a paused game, identical items, and a callback that fails.
#include <gtest/gtest.h>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "game/framework/Invoker.h"
#include "game/framework/PlaySound.h"
#include "game/framework/SliderToText.h"
#include "game/framework/SoundEffectInGame.h"
#include "game/framework/SoundEffectsStatic.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/framework/TouchTestSupport.h"

namespace frameworktest
{
namespace soundsandinvokertest
{
using Game::MusicStatic;
using Game::SoundEffectInGame;
using Game::SoundEffectsStatic;
using OrmelEngine::PlayerPrefs;
using ormel::support::RunFor;
using ormel::support::RunFrame;

// Runs the volume components on real audio sources. The volumes and their SetVolume broadcasts are
// static and outlive a test, so SetUp and TearDown both reset them.
class SoundsTest : public TouchTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        SoundEffectsStatic::volume = 1.0f;
        SoundEffectsStatic::SetVolume = nullptr;
        // Music starts at 0 here, while the getter answers 1 when nothing is saved; the music test
        // relies on telling the two apart.
        MusicStatic::volume = 0.0f;
        MusicStatic::SetVolume = nullptr;
        SoundEffectInGame::volume = 0.0f;
        SoundEffectInGame::SetVolume = nullptr;
    }
    void TearDown() override
    {
        // Emptying the broadcasts drops handlers bound to this test's components, so that a later
        // test setting a volume does not call them.
        SoundEffectsStatic::SetVolume = MusicStatic::SetVolume = SoundEffectInGame::SetVolume = nullptr;
        SoundEffectInGame::volume = 1.0f;
        TouchTest::TearDown();
    }
    // An object with two audio sources and the volume component T, woken.
    template <class T>
    OrmelEngine::GameObject* Voiced(const char* name)
    {
        // Both sources exist before T is added, so waking T can reach both; the tests expect the
        // two volumes to be equal.
        Ormel::GameObject* holder = Make(name, Vector3f(0, 0, 0), {kClassAudioSource, kClassAudioSource});
        AddScript<T>(holder);
        return Script(holder);
    }
    static std::vector<float> Volumes(OrmelEngine::GameObject* holder)
    {
        std::vector<float> volumes;
        // The volumes are copied out, so a vector taken earlier does not follow later changes to
        // the sources.
        for (OrmelEngine::AudioSource* source : *holder->GetComponents<OrmelEngine::AudioSource>())
            volumes.push_back(source->get_volume());
        return volumes;
    }
    static brevix::String* Key(const char16_t* key) { return brevix::NewString(key); }
};

TEST_F(SoundsTest, ReadingTheEffectsVolumeReappliesItToEveryLiveComponentAndSavesIt)
{
    OrmelEngine::GameObject* a = Voiced<SoundEffectsStatic>("Effects A");
    OrmelEngine::GameObject* b = Voiced<SoundEffectsStatic>("Effects B");
    EXPECT_EQ(Volumes(a), (std::vector<float>{1.0f, 1.0f})) << "enabled at the static volume";
    // Written straight to the preferences, past set_Volume, so the static volume is still 1 until
    // the getter reads the saved value.
    PlayerPrefs::SetFloat(Key(u"SoundVolume"), 0.25f);
    // Only b is put out of step by hand. The read must then push 0.25 over 0.9 in b and over 1.0
    // in a; a getter that merely returned the saved number would fail both checks.
    for (OrmelEngine::AudioSource* source : *b->GetComponents<OrmelEngine::AudioSource>())
        source->set_volume(0.9f);
    EXPECT_EQ(SoundEffectsStatic::get_Volume(), 0.25f);
    EXPECT_EQ(Volumes(a), (std::vector<float>{0.25f, 0.25f}));
    EXPECT_EQ(Volumes(b), (std::vector<float>{0.25f, 0.25f}));
    // An immediate destroy takes effect before the next line, so no frame is needed. Only the
    // component goes: the sources stay on the object and keep their 0.25.
    OrmelEngine::Object::DestroyImmediate(a->GetComponent<SoundEffectsStatic>());
    SoundEffectsStatic::set_Volume(0.5f);
    EXPECT_EQ(Volumes(a), (std::vector<float>{0.25f, 0.25f})) << "a destroyed component left the broadcast";
    EXPECT_EQ(Volumes(b), (std::vector<float>{0.5f, 0.5f}));
}

TEST_F(SoundsTest, MusicAtZeroSilencesEveryMusicSourceAndTheRaceFactorScalesTheEffects)
{
    EXPECT_EQ(MusicStatic::get_Volume(), 1.0f) << "nothing saved";
    OrmelEngine::GameObject* music = Voiced<MusicStatic>("Music");
    // The getter above answered 1, yet a new component wakes at the static 0 from SetUp: reading
    // the music volume does not change what a component starts with.
    EXPECT_EQ(Volumes(music), (std::vector<float>{0.0f, 0.0f})) << "silent until something sets the music volume";
    MusicStatic::set_Volume(1.0f);
    // Joins after the first set, so the zero below has to reach an old and a new component alike.
    OrmelEngine::GameObject* more = Voiced<MusicStatic>("More music");
    EXPECT_EQ(Volumes(music), (std::vector<float>{1.0f, 1.0f}));
    MusicStatic::set_Volume(0.0f);
    EXPECT_EQ(Volumes(music), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(Volumes(more), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(MusicStatic::get_Volume(), 0.0f) << "saved";
    // The fallback of 1 differs from the expected 0, so this passes only if the key was really
    // written.
    EXPECT_EQ(PlayerPrefs::GetFloat(Key(u"MusicVolume"), 1.0f), 0.0f);

    OrmelEngine::GameObject* race = Voiced<SoundEffectInGame>("Race");
    SoundEffectInGame::set_Volume(1.0f);
    EXPECT_EQ(Volumes(race), (std::vector<float>{1.0f, 1.0f}));
    SoundEffectsStatic::set_Volume(0.0f);
    SoundEffectInGame::set_Volume(1.0f);
    EXPECT_EQ(Volumes(race), (std::vector<float>{0.0f, 0.0f})) << "the race factor over a silent effects volume";
    // The static effects volume is 0 from the step above, so the race setter has to take the saved
    // 0.8: 0.8 * 0.5 = 0.4. Halving a float is exact, which allows the plain comparison.
    PlayerPrefs::SetFloat(Key(u"SoundVolume"), 0.8f);
    SoundEffectInGame::set_Volume(0.5f);
    EXPECT_EQ(Volumes(race), (std::vector<float>{0.4f, 0.4f}));
}

TEST_F(SoundsTest, TheFirstSoundSavesTheDefaultVolumeAndAMissingClipIsRememberedAsNone)
{
    // Without a clip cache or a shared source, the Play below has to create both, whichever tests
    // ran before.
    Game::PlaySound::clips = nullptr;
    Game::PlaySound::audio = nullptr;
    EXPECT_FALSE(PlayerPrefs::HasKey(Key(u"SoundVolume")));
    Game::PlaySound::Play(Key(u"ButtonGeneric"));
    EXPECT_TRUE(PlayerPrefs::HasKey(Key(u"SoundVolume")));
    // The fallback is 0, so a 1 can only be the stored value.
    EXPECT_EQ(PlayerPrefs::GetFloat(Key(u"SoundVolume"), 0.0f), 1.0f);
    ASSERT_NE(Game::PlaySound::audio, nullptr);
    OrmelEngine::AudioSource* shared = Game::PlaySound::audio;
    // Play made this object itself, so the test adds its id to the fixture's list by hand.
    m_Made.push_back(shared->get_gameObject()->GetInstanceID());
    EXPECT_EQ(V(shared->get_gameObject()->get_name()), u"PlaySound");
    Game::PlaySound::Play(Key(u"ButtonGeneric"));
    EXPECT_EQ(Game::PlaySound::audio, shared) << "one shared source";
    EXPECT_EQ(Game::PlaySound::clips->get_Count(), 1);
    // A non-null marker that is never dereferenced. TryGetValue has to overwrite it with null;
    // starting from null would hide a lookup that wrote nothing.
    OrmelEngine::AudioClip* stored = reinterpret_cast<OrmelEngine::AudioClip*>(1);
    EXPECT_TRUE(Game::PlaySound::clips->TryGetValue(Key(u"ButtonGeneric"), stored));
    EXPECT_EQ(stored, nullptr) << "no resource: remembered as no clip, not looked up again";
    // The statics would otherwise still point at this test's source and cache when the next test
    // plays a sound.
    Game::PlaySound::clips = nullptr;
    Game::PlaySound::audio = nullptr;
}

TEST_F(SoundsTest, ASliderValueIsShownWithTwoDecimals)
{
    Ormel::GameObject* holder =
        CreateGameObjectWithComponentsAndFlags("Slider text", false, 0, "RectTransform", "CanvasRenderer", nullptr);
    m_Made.push_back(holder->GetInstanceID());
    OrmelEngine::GameObject* script = Script(holder);
    auto* text = script->AddComponent<OrmelEngine::UI::Text>();
    auto* shows = script->AddComponent<Game::SliderToText>();
    shows->text = text;
    // 0.125 is exact in binary and lies halfway between two results; 0.13 shows that a half rounds
    // away from zero, where rounding to even would give 0.12.
    for (auto [value, shown] : {std::pair{0.5f, u"0.50"}, std::pair{1.0f, u"1.00"}, std::pair{0.125f, u"0.13"},
                                std::pair{0.0f, u"0.00"}})
    {
        // The handler is called directly, so no slider is needed.
        shows->OnValueChange(value);
        EXPECT_EQ(V(text->get_text()), shown);
    }
}

// ---- The delayed invoker ---------------------------------------------------------------------

class InvokerTest : public TouchTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        m_Probe = Probe();
        Game::Invoker::_instance = nullptr;
        RunFrame(0.02);
    }
    void TearDown() override
    {
        // The pause test sets the scale to 0. Restoring it here also covers a test that stops
        // early, which would leave later ones paused.
        GetTimeManager().SetTimeScale(1.0f);
        // The engine's own null test also turns down an object already destroyed. The id has to be
        // taken before the static is cleared and before the base tears down.
        if (OrmelEngine::Object::op_Implicit(Game::Invoker::_instance))
            m_Made.push_back(Game::Invoker::_instance->get_gameObject()->GetInstanceID());
        Game::Invoker::_instance = nullptr;
        TouchTest::TearDown();
    }
    brevix::Action* Call(const char* method) { return ProbeHandler<brevix::Action>(m_Probe, method, 0); }

    FrameworkProbe* m_Probe = nullptr;
};

TEST_F(InvokerTest, ADelayOfZeroRunsInTheNextUpdateAndItemsComeDueWhileTheGameIsPaused)
{
    // Even an item due at once waits in the list until the invoker's update, so the caller never
    // sees its callback run inside the call.
    Game::Invoker::InvokeDelayed(Call("Hit"), 0.0f);
    EXPECT_TRUE(FrameworkProbe::Lines().empty()) << "not during the call";
    EXPECT_EQ(V(Game::Invoker::get_Instance()->get_gameObject()->get_name()), u"_QuorbaneInvoker");
    RunFrame(0.02);
    EXPECT_EQ(FrameworkProbe::Lines(), (std::vector<std::string>{"hit"}));
    RunFrame(0.02);
    EXPECT_EQ(FrameworkProbe::Lines().size(), 1u) << "once";

    GetTimeManager().SetTimeScale(0.0f);
    Game::Invoker::InvokeDelayed(Call("Hit"), 0.1f);
    // Game time stands still: frames of real time, 0.02 s each.
    for (int frame = 0; frame < 3; ++frame)
        RunFrame(0.02);
    // Three frames make 0.06 s, short of the 0.1 s delay.
    EXPECT_EQ(FrameworkProbe::Lines().size(), 1u);
    // Five more bring the total to 0.16 s, past the delay, so the item has run exactly once.
    for (int frame = 0; frame < 5; ++frame)
        RunFrame(0.02);
    EXPECT_EQ(FrameworkProbe::Lines().size(), 2u) << "the real-time clock runs while the game is paused";
}

TEST_F(InvokerTest, IdenticalItemsBothRunAnEmptyOneIsDroppedAndAFailureIsLoggedWhileTheRestRun)
{
    // The recorder has to exist before the frame in which the callback fails.
    LogRecorder log;
    Game::Invoker::InvokeDelayed(Call("Hit"), 0.0f);
    // The probe writes its line before it fails, so "fail" appears in the list and the second
    // "hit" proves that the items behind it still ran.
    Game::Invoker::InvokeDelayed(Call("Fail"), 0.0f);
    Game::Invoker::InvokeDelayed(nullptr, 0.0f);
    Game::Invoker::InvokeDelayed(Call("Hit"), 0.0f);
    RunFrame(0.02);
    EXPECT_EQ(FrameworkProbe::Lines(), (std::vector<std::string>{"hit", "fail", "hit"}));
    EXPECT_EQ(log.CountContaining("the probe fails on purpose"), 1);
    // The two "hit" items are equal, so a removal that took out every match, or skipped one, would
    // upset the lines or this count.
    EXPECT_EQ(Game::Invoker::get_Instance()->invokeList->get_Count(), 0) << "each removal takes one of them";
    // One more frame shows that nothing runs again, the failed item included.
    RunFrame(0.02);
    EXPECT_EQ(FrameworkProbe::Lines().size(), 3u);
}
} // namespace soundsandinvokertest
} // namespace frameworktest
