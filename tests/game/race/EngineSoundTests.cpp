// The engine sound and the listener: the loops started at the end of the kart's first frame at
// random places in their clips, their volumes and pitch from the curves and both effect volumes
// every 0.1 s, the fade at the end of the race, the wheel's one-shots, and where the race is
// heard from.
#include <gtest/gtest.h>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "game/framework/SoundEffectInGame.h"
#include "game/race/CarAudio.h"
#include "game/race/VehicleManager.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Transform.h"
#include "tests/game/race/RaceTestSupport.h"
#include "tests/Runtime/Audio/TimedClip.h"

namespace racetest
{
using namespace Game;
using OrmelEngine::Vector3;

namespace
{
class EngineSoundTest : public RaceTest
{
protected:
    enum Source
    {
        kMotor,
        kDesc,
        kAcc,
        kDacc
    };
    // A kart standing still for its sound: the engine rises from 0.2 to 1 with the speed and its
    // pitch from 0.5 to 2.5, the coasting falls from 1 to 0. Each source has a clip of its own
    // length (2, 3, 1 and 1 s), set before the kart wakes, as a prefab holds them.
    CarAudio* MakeSoundingKart(bool computerDriven)
    {
        Ormel::GameObject* kart = Make("Kart", Vector3f(0, 0, 0));
        kart->SetActive(false);
        m_Car = AddScript<Car>(kart);
        m_Car->ai = computerDriven;
        m_Car->properties = VehicleProperties::Create(Text("Kart"), 0, Text("CHS-001"), Text("ESC-001"),
                                                      Text("WHL-001"), 1.0f, 1.0f, 1.0f);
        CarAudio* audio = AddScript<CarAudio>(kart);
        OrmelEngine::AudioSource** fields[] = {&audio->motor, &audio->desc, &audio->acc, &audio->dacc};
        const float lengths[] = {2.0f, 3.0f, 1.0f, 1.0f};
        for (int i = 0; i < 4; ++i)
        {
            Ormel::GameObject* holder = Make("Source", Vector3f(0, 0, 0), {kClassAudioSource}, kart);
            m_Sources[i] = Native<AudioSource>(holder);
            auto* clip = MakeTimedClip(lengths[i]);
            m_Made.push_back(clip->GetInstanceID());
            m_Sources[i]->SetClip(clip->GetInstanceID());
            // The engine and coasting sources loop, as the prefab sets them; played once from a
            // random place they would end in real time while a slow run is still checking them.
            m_Sources[i]->SetLoop(i == kMotor || i == kDesc);
            *fields[i] = Twin<OrmelEngine::AudioSource>(m_Sources[i]);
        }
        audio->motorCurve = Curve(0.2f, 1.0f);
        audio->motorPitch = Curve(0.5f, 2.5f);
        audio->desacelerationCurve = Curve(1.0f, 0.0f);
        kart->SetActive(true);
        m_Car->set_enabled(false);
        LeaveRaceStart(m_Car);
        return audio;
    }
    Car* m_Car = nullptr;
    AudioSource* m_Sources[4] = {};
};
} // namespace

TEST_F(EngineSoundTest, TheLoopsStartAfterTheFirstFrameAndFollowTheSpeedAndBothVolumesEveryTenthOfASecond)
{
    SoundEffectInGame::volume = 0.5f;
    OrmelEngine::PlayerPrefs::SetFloat(Text("SoundVolume"), 0.8f);
    MakeSoundingKart(false);
    // Each loop starts somewhere in its clip.
    EXPECT_LT(m_Sources[kMotor]->GetTime(), 2.0f);
    EXPECT_LT(m_Sources[kDesc]->GetTime(), 3.0f);
    EXPECT_LT(m_Sources[kAcc]->GetTime(), 1.0f);
    EXPECT_EQ(m_Sources[kDacc]->GetTime(), 0.0f);
    EXPECT_FALSE(m_Sources[kMotor]->IsPlaying());

    m_Car->set_velNormal(0.5f);
    RunFrame(0.02);
    EXPECT_TRUE(m_Sources[kMotor]->IsPlaying());
    EXPECT_TRUE(m_Sources[kDesc]->IsPlaying());
    EXPECT_FALSE(m_Sources[kAcc]->IsPlaying());
    // Started at once, the repeating call first catches up on the second it counts as overdue.
    RunFor(1.2);
    // Effects 0.5 × general 0.8.
    EXPECT_FLOAT_EQ(m_Sources[kMotor]->GetVolume(), 0.6f * 0.4f);
    EXPECT_FLOAT_EQ(m_Sources[kMotor]->GetPitch(), 1.5f);
    EXPECT_FLOAT_EQ(m_Sources[kDesc]->GetVolume(), 0.5f * 0.4f);

    // A new speed every frame is taken up three times in 0.3 s.
    OrmelEngine::PlayerPrefs::SetFloat(Text("SoundVolume"), 1.0f);
    int updates = 0;
    for (int frame = 1; frame <= 15; ++frame)
    {
        float volume = m_Sources[kMotor]->GetVolume();
        m_Car->set_velNormal(0.9f + (float)frame * 0.005f);
        RunFrame(0.02);
        updates += m_Sources[kMotor]->GetVolume() != volume ? 1 : 0;
    }
    EXPECT_EQ(updates, 3);
    m_Car->set_velNormal(1.0f);
    RunFor(0.12);
    EXPECT_FLOAT_EQ(m_Sources[kMotor]->GetVolume(), 1.0f * 0.5f);
    EXPECT_FLOAT_EQ(m_Sources[kMotor]->GetPitch(), 2.5f);
    EXPECT_FLOAT_EQ(m_Sources[kDesc]->GetVolume(), 0.0f);

    // Silenced, the loops keep running.
    SoundEffectInGame::volume = 0.0f;
    RunFor(0.12);
    EXPECT_EQ(m_Sources[kMotor]->GetVolume(), 0.0f);
    EXPECT_TRUE(m_Sources[kMotor]->IsPlaying());
    EXPECT_TRUE(m_Sources[kDesc]->IsPlaying());
}

TEST_F(EngineSoundTest, TheRaceStartPlaysTheAccelerationAndTheRaceEndFadesTheEngineInOneSecond)
{
    CarAudio* audio = MakeSoundingKart(true);
    m_Car->set_velNormal(1.0f);
    RunFor(1.2);
    ASSERT_FLOAT_EQ(m_Sources[kMotor]->GetVolume(), 1.0f);
    audio->set_enabled(false);
    Raise(GM::Start);
    EXPECT_TRUE(audio->get_enabled());
    EXPECT_TRUE(m_Sources[kAcc]->IsPlaying());

    Raise(GM::EndRace);
    m_Car->set_velNormal(0.0f);
    RunFor(0.5);
    float halfway = m_Sources[kMotor]->GetVolume();
    EXPECT_GT(halfway, 0.4f);
    EXPECT_LT(halfway, 0.6f);
    EXPECT_FLOAT_EQ(m_Sources[kMotor]->GetPitch(), 2.5f) << "the speed is no longer followed";
    EXPECT_EQ(m_Sources[kDesc]->GetVolume(), 0.0f) << "the coasting keeps its last volume";
    RunFor(0.6);
    EXPECT_EQ(m_Sources[kMotor]->GetVolume(), 0.0f);
    RunFor(0.3);
    EXPECT_EQ(m_Sources[kMotor]->GetVolume(), 0.0f);
    EXPECT_EQ(m_Sources[kDesc]->GetVolume(), 0.0f);
}

TEST_F(EngineSoundTest, APressOnTheWheelPlaysTheAccelerationOrElseTheAlternativeOnlyForThePlayer)
{
    struct Case
    {
        const char* what;
        bool computer, accOn, daccOn, press;
        bool accPlays, daccPlays;
    };
    const Case cases[] = {
        {"press", false, true, true, true, true, false},
        {"release", false, true, true, false, false, false},
        {"acc off", false, false, true, true, false, true},
        {"both off", false, false, false, true, false, false},
        {"computer", true, true, true, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CarAudio* audio = MakeSoundingKart(c.computer);
        m_Sources[kAcc]->SetEnabled(c.accOn);
        m_Sources[kDacc]->SetEnabled(c.daccOn);
        Raise(GM::TouchWheel, c.press);
        EXPECT_EQ(m_Sources[kAcc]->IsPlaying(), c.accPlays);
        EXPECT_EQ(m_Sources[kDacc]->IsPlaying(), c.daccPlays);
        // Gone, the kart's sound leaves the race's events.
        DestroyObjectHighLevel(static_cast<Ormel::GameObject*>(PPtrToObject(audio->get_gameObject()->GetInstanceID())));
        RunFrame(0.02);
        EXPECT_EQ(GM::TouchWheel, nullptr);
        EXPECT_EQ(GM::EndRace, nullptr);
    }
}

TEST_F(EngineSoundTest, TheListenerHangsUnderTheCameraRigThenOnThePlayersKartOnceTheOpeningIsOver)
{
    Ormel::GameObject* rig = Make("Rig", Vector3f(5, 6, 7));
    rig->GetTransform()->SetLocalEulerAngles(Vector3f(30, 0, 0));
    GM::mainCar = MakeMarker("Player", Vector3f(1, 0, 2), false);
    GM::mainCar->get_transform()->set_eulerAngles(Vector3{0.0f, 90.0f, 0.0f});
    Ormel::GameObject* listener = Make("Listener", Vector3f(0, 0, 0));
    listener->GetTransform()->SetLocalEulerAngles(Vector3f(0, 45, 0));
    listener->SetActive(false);
    auto* setup = AddScript<ListennerSetup>(listener);
    setup->gameCam = Twin<OrmelEngine::Transform>(rig->GetTransform());
    listener->SetActive(true);

    OrmelEngine::Transform* self = setup->get_transform();
    auto expectHung = [&](OrmelEngine::Transform* parent, Vector3 place) {
        EXPECT_EQ(self->get_parent(), parent);
        Vector3 local = self->get_localPosition();
        EXPECT_NEAR(local.x, place.x, 1e-5f);
        EXPECT_NEAR(local.y, place.y, 1e-5f);
        EXPECT_NEAR(local.z, place.z, 1e-5f);
        OrmelEngine::Quaternion rotation = self->get_localRotation();
        EXPECT_NEAR(rotation.w, 1.0f, 1e-6f);
    };
    expectHung(setup->gameCam, Vector3{0.0f, 0.5f, 0.5f});
    Raise(GM::EndStartAnimation);
    expectHung(GM::mainCar->get_transform(), Vector3{0.0f, 0.5f, 0.2f});

    DestroyObjectHighLevel(listener);
    RunFrame(0.02);
    EXPECT_EQ(GM::EndStartAnimation, nullptr);
}
} // namespace racetest
