// Coins and diamonds collected by the player's kart fly on the HUD to their counters: where the
// copy starts, how it flies and grows, when it goes; the chimes of a streak of coins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/Transform.h"
#include "game/framework/SoundEffectInGame.h"
#include "game/framework/SoundEffectsStatic.h"
#include "game/race/PickUpAnimations.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "tests/Runtime/Audio/TimedClip.h"
#include "tests/game/race/PowerUpTestSupport.h"

namespace racetest
{
using namespace Game;

namespace
{
using OrmelEngine::Vector3;

// Collects a coin or diamond by raising the race's event, then follows the flying copy from its
// start on the HUD to its counter. The fixture sets up a race camera, a HUD camera, a collected
// object and a counter at round positions, so that start and end points can be worked out by hand.
// Raising the event makes the copy and its tweens, and running frames moves it, lands it and
// removes it. Sounds are read back from the one-shot count and last clip of an audio source. Both
// animations fall silent after the race's end event, so tests raise that last.
class PickUpFlightTest : public PowerUpTest
{
protected:
    void SetUp() override
    {
        PowerUpTest::SetUp();
        m_Player = Player();
        // The race camera looks down +z at the collected object from 10 in front of it; the HUD
        // camera stands at x = 100 looking the same way, so a thing in the middle of the race's
        // view starts 9.5 (or 9.25) in front of the HUD camera.
        m_RaceCamera = Make("RaceCamera", Vector3f(0, 0, -10), {kClassCamera});
        m_HudCamera = Make("HudCamera", Vector3f(100, 0, 0), {kClassCamera});
        // The race camera is chosen by its index in the engine's camera list, so it is looked up
        // by object instead of assuming the order in which the two cameras were listed.
        brevix::Array<OrmelEngine::Camera*>* cameras = OrmelEngine::Camera::get_allCameras();
        for (int32_t i = 0; i < cameras->Count(); ++i)
            if ((*cameras)[i]->get_gameObject() == Twin<OrmelEngine::GameObject>(m_RaceCamera))
                GM::SetCamIndex(i);
        m_Collected = Make("Collected", Vector3f(0, 0, 0));
        // The flights scale up from this size: a coin doubles it to 1.0 and a diamond grows it by
        // 1.1 to 0.55, which the scale tween's target is checked against.
        m_Collected->GetTransform()->SetLocalScale(Vector3f(0.5f, 0.5f, 0.5f));
        m_Counter = Make("Counter", Vector3f(105, 2, 12));
        m_Arrival = Clip("Arrival");
        for (const char* name : {"Chime0", "Chime1", "Chime2", "Chime3"})
            m_Chimes.push_back(Clip(name));
        SoundEffectsStatic::volume = 0.5f;
        OrmelEngine::PlayerPrefs::SetFloat(brevix::Intern(u"SoundVolume"), 0.5f);
    }
    void TearDown() override
    {
        PowerUpTest::TearDown();
        // The volume is static and outlives the fixture, so it is put back to silence for whatever
        // runs next.
        SoundEffectsStatic::volume = 0.0f;
    }
    AudioClip* Clip(const char* name)
    {
        auto* clip = MakeTimedClip(1.0f, name);
        m_Made.push_back(clip->GetInstanceID());
        return clip;
    }
    // The coin animation on an object with its source; awake.
    CoinAnimation* MakeCoins()
    {
        Ormel::GameObject* object = Make("CoinAnimation", Vector3f(0, -50, 0), {kClassAudioSource});
        auto* coins = AddScript<CoinAnimation>(object);
        // Twin turns an engine-side object into the script-side one that script fields hold, and
        // Native goes the other way, so the two kinds of pointer are not interchangeable here.
        coins->coin = Twin<OrmelEngine::GameObject>(MakePrefab("FlyingCoin"));
        coins->dest = Twin<OrmelEngine::Transform>(m_Counter->GetTransform());
        coins->interfaceCam = Twin<OrmelEngine::Camera>(Native<Camera>(m_HudCamera));
        coins->audiosSources = Twin<OrmelEngine::AudioSource>(Native<AudioSource>(object));
        coins->coinClip = Twin<OrmelEngine::AudioClip>(m_Arrival);
        coins->coins = brevix::NewArray<OrmelEngine::AudioClip*>((int32_t)m_Chimes.size());
        for (size_t i = 0; i < m_Chimes.size(); ++i)
            (*coins->coins)[(int32_t)i] = Twin<OrmelEngine::AudioClip>(m_Chimes[i]);
        return coins;
    }
    // The chime the coin played, by its number; -1 for none.
    int Collect(CoinAnimation* coins)
    {
        AudioSource* source = Native<AudioSource>(NativeObject(coins));
        // The count before the event tells a new chime from an old one, because the last clip
        // alone would still name the previous coin's chime when nothing played.
        const int before = source->GetOneShotCount();
        Raise(GM::GotCoin, Twin<OrmelEngine::GameObject>(m_Collected));
        if (source->GetOneShotCount() == before)
            return -1;
        for (size_t i = 0; i < m_Chimes.size(); ++i)
            if (source->GetLastOneShotClip() == m_Chimes[i]->GetInstanceID())
                return (int)i;
        // Something did play but it was none of the chimes, for example the arrival sound. This
        // stays distinct from -1, so a wrong clip is not mistaken for silence.
        return -2;
    }
    static Ormel::GameObject* Flying(const char* name)
    {
        // Instantiated copies carry the prefab's name with "(Clone)" added. The result of Find is
        // used unchecked, so a test asserts Exists with the same name before calling this.
        return static_cast<Ormel::GameObject*>(
            PPtrToObject(OrmelEngine::GameObject::Find(brevix::NewStringUtf8(std::string(name) + "(Clone)"))->GetInstanceID()));
    }
    static bool Exists(const char* name)
    {
        return OrmelEngine::GameObject::Find(brevix::NewStringUtf8(std::string(name) + "(Clone)")) != nullptr;
    }
    static std::vector<Tween::iTween*> FlightTweens(Ormel::GameObject* object)
    {
        std::vector<Tween::iTween*> found;
        brevix::Array<Tween::iTween*>* tweens = Twin<OrmelEngine::GameObject>(object)->GetComponents<Tween::iTween>();
        for (Tween::iTween* tween : *tweens)
            found.push_back(tween);
        return found;
    }

    Kart m_Player{};
    Ormel::GameObject* m_RaceCamera = nullptr;
    Ormel::GameObject* m_HudCamera = nullptr;
    Ormel::GameObject* m_Collected = nullptr;
    Ormel::GameObject* m_Counter = nullptr;
    AudioClip* m_Arrival = nullptr;
    std::vector<AudioClip*> m_Chimes;
};

// Also compares scales, not just positions. The tolerance of 0.01 applies to each axis on its own.
void ExpectFlightAt(Vector3f at, Vector3f wanted, const std::string& what)
{
    EXPECT_NEAR(at.x, wanted.x, 0.01f) << what;
    EXPECT_NEAR(at.y, wanted.y, 0.01f) << what;
    EXPECT_NEAR(at.z, wanted.z, 0.01f) << what;
}
} // namespace

TEST_F(PickUpFlightTest, SixCoinsOfOneStreakClimbAndFallThroughFourChimesAndALaterStreakStartsAgain)
{
    CoinAnimation* coins = MakeCoins();
    // Past the first 2 s of the race, so that the first coin begins a streak of its own.
    RunFor(2.1);
    std::vector<int> played;
    for (int i = 0; i < 6; ++i)
    {
        played.push_back(Collect(coins));
        RunFor(0.2);
    }
    // The direction turns at the last chime without repeating it: 0, 1, 2, 3, then 2, 1. Coins
    // come 0.2 s apart, so the sixth falls 1.0 s after the first and all six belong to one streak.
    EXPECT_EQ(played, (std::vector<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(coins->dir, -1);
    // 2.5 s after the streak began, however many coins came between: chime 0 again, and the
    // step below 0 turns the way up at 1.
    RunFor(1.3);
    // Six waits of 0.2 s and one of 1.3 s put this coin 2.5 s after the first, though just 1.5 s
    // after the sixth.
    EXPECT_EQ(Collect(coins), 0);
    EXPECT_EQ(coins->coinIndex, 1);
    EXPECT_EQ(coins->dir, 1);
    EXPECT_EQ(Collect(coins), 1);
    EXPECT_FLOAT_EQ(Native<AudioSource>(NativeObject(coins))->GetLastOneShotVolume(), 0.5f) << "at the effects volume";
}

TEST_F(PickUpFlightTest, ACoinFliesFromWhereItWasSeenToItsCounterGrowingAndGoesJustAfter)
{
    CoinAnimation* coins = MakeCoins();
    RunFrame(0.02);
    Collect(coins);
    ASSERT_TRUE(Exists("FlyingCoin"));
    Ormel::GameObject* copy = Flying("FlyingCoin");
    ExpectFlightAt(copy->GetTransform()->GetWorldPosition(), Vector3f(100, 0, 9.5f), "seen in the middle, 9.5 before the HUD camera");
    std::vector<Tween::iTween*> tweens = FlightTweens(copy);
    // One tween moves the copy and the other scales it. Both run for the same half second, so it
    // reaches its full size as it arrives.
    ASSERT_EQ(tweens.size(), 2u);
    for (Tween::iTween* tween : tweens)
    {
        EXPECT_EQ(tween->easeType, Tween::EaseType::easeInCirc);
        EXPECT_FLOAT_EQ(tween->time, 0.5f);
    }
    AudioSource* source = Native<AudioSource>(NativeObject(coins));
    const int chimes = source->GetOneShotCount();
    // The two waits bracket the landing: the copy is still there at 0.48 s, and by 0.54 s it has
    // passed both the 0.5 s flight and its removal at 0.51 s.
    RunFor(0.48, 0.01);
    ASSERT_TRUE(Exists("FlyingCoin"));
    RunFor(0.06, 0.01);
    EXPECT_FALSE(Exists("FlyingCoin")) << "gone 0.51 s after it left";
    EXPECT_EQ(source->GetOneShotCount(), chimes + 1);
    EXPECT_EQ(source->GetLastOneShotClip(), m_Arrival->GetInstanceID()) << "the arrival sound when it lands";
}

TEST_F(PickUpFlightTest, ACopyEndsOneInFrontOfItsCounterAtItsGrownScale)
{
    struct Case
    {
        bool diamond;
        float depth;
        float growth;
    };
    // A diamond starts a quarter nearer the HUD camera than a coin and grows far less; the end
    // point is the same for both.
    for (Case c : {Case{false, 9.5f, 2.0f}, Case{true, 9.25f, 1.1f}})
    {
        const char* name = c.diamond ? "FlyingDiamond" : "FlyingCoin";
        if (c.diamond)
        {
            Ormel::GameObject* object = Make("DiamondAnimation", Vector3f(0, -60, 0));
            auto* diamonds = AddScript<DiamondAnimation>(object);
            diamonds->diamond = Twin<OrmelEngine::GameObject>(MakePrefab(name));
            diamonds->dest = Twin<OrmelEngine::Transform>(m_Counter->GetTransform());
            diamonds->interfaceCam = Twin<OrmelEngine::Camera>(Native<Camera>(m_HudCamera));
            diamonds->diamondClip = Twin<OrmelEngine::AudioClip>(m_Arrival);
            RunFrame(0.02);
            // Diamonds are announced by the player's kart with an amount, whereas coins come
            // through the race-wide GotCoin event.
            Raise(m_Player.car->_gotSecondaryCoin, 1, Twin<OrmelEngine::GameObject>(m_Collected));
        }
        else
        {
            MakeCoins();
            RunFrame(0.02);
            Raise(GM::GotCoin, Twin<OrmelEngine::GameObject>(m_Collected));
        }
        ASSERT_TRUE(Exists(name)) << name;
        Ormel::GameObject* copy = Flying(name);
        ExpectFlightAt(copy->GetTransform()->GetWorldPosition(), Vector3f(100, 0, c.depth), name);
        RunFor(0.49, 0.01);
        ASSERT_TRUE(Exists(name)) << name;
        // Easing in, it comes nearly all the way in the last frames.
        EXPECT_GT(copy->GetTransform()->GetWorldPosition().z, 12.0f) << name;
        int tweens = 0;
        for (Tween::iTween* tween : FlightTweens(copy))
        {
            const std::string type = brevix::ToUtf8(tween->type);
            if (type == "scale")
                ExpectFlightAt(Vector3f(tween->vector3To.x, tween->vector3To.y, tween->vector3To.z),
                           Vector3f(0.5f * c.growth, 0.5f * c.growth, 0.5f * c.growth), name);
            if (type == "move")
            {
                // The move keeps its destination as a boxed vector among the tween's arguments,
                // while the scale's target is read from vector3To. The counter's z of 12 becomes
                // 13.
                auto to = *static_cast<Vector3*>(brevix::Unbox(tween->tweenArguments->get_Item(brevix::Intern(u"position"))));
                ExpectFlightAt(Vector3f(to.x, to.y, to.z), Vector3f(105, 2, 13), std::string(name) + ": one in front of the counter");
            }
            tweens += type == "scale" || type == "move" ? 1 : 0;
        }
        EXPECT_EQ(tweens, 2) << name;
        RunFor(0.05, 0.01);
        EXPECT_FALSE(Exists(name)) << name;
        // The finished case's animation is removed, and a frame run, before the next case begins,
        // so that one kind of pick-up is set up at a time.
        OrmelEngine::Object::Destroy(OrmelEngine::GameObject::Find(brevix::Intern(c.diamond ? u"DiamondAnimation" : u"CoinAnimation")));
        RunFrame(0.02);
    }
}

TEST_F(PickUpFlightTest, ADiamondPlaysItsSoundWhereItWasAtTheRacesShareOfTheEffectsVolume)
{
    SoundEffectInGame::volume = 0.4f;
    Ormel::GameObject* object = Make("DiamondAnimation", Vector3f(0, -60, 0));
    auto* diamonds = AddScript<DiamondAnimation>(object);
    diamonds->diamond = Twin<OrmelEngine::GameObject>(MakePrefab("FlyingDiamond"));
    diamonds->dest = Twin<OrmelEngine::Transform>(m_Counter->GetTransform());
    diamonds->interfaceCam = Twin<OrmelEngine::Camera>(Native<Camera>(m_HudCamera));
    diamonds->diamondClip = Twin<OrmelEngine::AudioClip>(m_Arrival);
    RunFrame(0.02);
    // Moved off the origin so that a sound left at the default position would be noticed.
    m_Collected->GetTransform()->SetWorldPosition(Vector3f(1, 2, 3));
    Raise(m_Player.car->_gotSecondaryCoin, 1, Twin<OrmelEngine::GameObject>(m_Collected));
    OrmelEngine::GameObject* shot = OrmelEngine::GameObject::Find(brevix::Intern(u"One shot audio"));
    ASSERT_NE(shot, nullptr);
    Ormel::GameObject* native = static_cast<Ormel::GameObject*>(PPtrToObject(shot->GetInstanceID()));
    ExpectFlightAt(native->GetTransform()->GetWorldPosition(), Vector3f(1, 2, 3), "where it was collected");
    AudioSource* source = Native<AudioSource>(native);
    EXPECT_EQ(source->GetClip(), m_Arrival->GetInstanceID());
    // The two volumes multiply: 0.4 for the race times 0.5 for the effects gives 0.2.
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.4f * 0.5f);
    EXPECT_TRUE(source->IsPlaying());

    // After the finish diamonds no longer fly.
    RunFor(0.6);
    Raise(GM::EndRace);
    Raise(m_Player.car->_gotSecondaryCoin, 1, Twin<OrmelEngine::GameObject>(m_Collected));
    // The first diamond's copy had 0.6 s to land and go, longer than its flight, so a copy found
    // here could only come from the second event.
    EXPECT_FALSE(Exists("FlyingDiamond"));
}

TEST_F(PickUpFlightTest, ACoinWhileTheAnimationIsInactiveOrAfterTheFinishShowsAndPlaysNothing)
{
    CoinAnimation* coins = MakeCoins();
    RunFrame(0.02);
    coins->get_gameObject()->SetActive(false);
    Raise(GM::GotCoin, Twin<OrmelEngine::GameObject>(m_Collected));
    EXPECT_FALSE(Exists("FlyingCoin"));
    EXPECT_EQ(Native<AudioSource>(NativeObject(coins))->GetOneShotCount(), 0);
    // The ignored coin does not use up a step of the chimes either.
    EXPECT_EQ(coins->coinIndex, 0);
    // Switched on again before the finish, so that the silence that follows comes from the end of
    // the race and not from the inactive object.
    coins->get_gameObject()->SetActive(true);
    Raise(GM::EndRace);
    EXPECT_EQ(Collect(coins), -1);
    EXPECT_FALSE(Exists("FlyingCoin"));
}
} // namespace racetest
