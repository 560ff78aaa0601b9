// The wheels: the staggered probe schedule and its start in each race, the grounded fraction and
// the visible wheels' heights, skid marks laid, attached and released, the surface particles by
// ground tag and only under the last wheel, rock zones, the brake over every wheel, and the
// skid marks' own end.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Graphics/TrailRenderer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "game/framework/SoundEffectInGame.h"
#include "game/race/SkidMarks.h"
#include "game/race/WheelSincronize.h"
#include "tests/game/race/RaceTestSupport.h"
#include "tests/Runtime/Audio/TimedClip.h"

namespace racetest
{
using namespace Game;
using Lines = std::vector<std::string>;

namespace
{
class WheelTest : public RaceTest
{
protected:
    // A kart whose wheels run alone (its controller switched off), settled on its springs; it
    // does not turn, so that sliding sideways never rolls it over.
    Kart WheelKart(Vector3f position, float settle = 0.5)
    {
        Kart kart = MakeKart("Kart", position);
        kart.car->set_enabled(false);
        kart.body->SetFreezeRotation(true);
        RunFor(settle);
        return kart;
    }
    // Keeps the kart sliding sideways at the speed for the seconds, frame by frame.
    static void Slide(const Kart& kart, float speed, double seconds)
    {
        double end = GetTimeManager().GetCurTime() + seconds;
        while (GetTimeManager().GetCurTime() < end - 0.001)
        {
            kart.body->SetVelocity(Vector3f(speed, 0, 0));
            RunFrame(0.02);
        }
    }
    static ParticleSystem* Effect(OrmelEngine::ParticleSystem* effect)
    {
        return static_cast<ParticleSystem*>(PPtrToObject(effect->GetInstanceID()));
    }
    static int SkidPieces()
    {
        brevix::Array<OrmelEngine::Object*>* found =
            OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<Skidmark>());
        return found->Count();
    }
};
} // namespace

TEST_F(WheelTest, EachKartProbesEveryWhileStaggeredAfterThePreviousAndEachRaceStartsTheStaggerAgain)
{
    MakeGround("RA");
    Kart first = MakeKart("First", Vector3f(0, 0.7f, 0));
    Kart second = MakeKart("Second", Vector3f(10, 0.7f, 0));
    first.car->set_enabled(false);
    second.car->set_enabled(false);
    RunFrame(0.005);
    EXPECT_FLOAT_EQ(WheelSincronizeUnited::startTime, 0.03f);
    // The time of each probe, seen as the position it writes.
    const OrmelEngine::Vector3 unset{1e6f, 1e6f, 1e6f};
    std::vector<double> probes[2];
    double started = GetTimeManager().GetCurTime();
    first.wheels->lastPosition = second.wheels->lastPosition = unset;
    for (int frame = 0; frame < 80; ++frame)
    {
        RunFrame(0.005);
        WheelSincronizeUnited* wheels[] = {first.wheels, second.wheels};
        for (int k = 0; k < 2; ++k)
            if (wheels[k]->lastPosition.x != unset.x)
            {
                probes[k].push_back(GetTimeManager().GetCurTime() - started);
                wheels[k]->lastPosition = unset;
            }
    }
    ASSERT_GE(probes[0].size(), 3u);
    ASSERT_GE(probes[1].size(), 3u);
    EXPECT_NEAR(probes[0][0], 0.015, 0.0051);
    EXPECT_NEAR(probes[1][0], 0.03, 0.0051);
    for (int k = 0; k < 2; ++k)
        for (size_t i = 1; i < probes[k].size(); ++i)
            EXPECT_NEAR(probes[k][i] - probes[k][i - 1], 0.12, 0.0051);

    // The next race's karts start from the first slot again, not after every kart made so far.
    MakeRanking(MakeCheckpoints({Vector3f(0, 0, 0), Vector3f(0, 0, 40), Vector3f(40, 0, 40)}))->set_enabled(false);
    GetGM()->Setup();
    MakeKart("Third", Vector3f(20, 0.7f, 0)).car->set_enabled(false);
    RunFrame(0.005);
    EXPECT_FLOAT_EQ(WheelSincronizeUnited::startTime, 0.015f);
}

TEST_F(WheelTest, OnTheGroundEveryWheelCountsAndTheVisibleWheelsSitOnItInTheAirTheyHangLow)
{
    MakeGround("RA");
    Kart grounded = WheelKart(Vector3f(0, 0.7f, 0), 1.0);
    EXPECT_EQ(grounded.wheels->get_grounded(), 1.0f);
    for (Transform* model : grounded.models)
        EXPECT_NEAR(model->GetWorldPosition().y, 0.4f, 0.06f) << "a radius above the ground";

    Kart flying = WheelKart(Vector3f(50, 80, 0), 1.0);
    EXPECT_EQ(flying.wheels->get_grounded(), 0.0f);
    // Towards its start height less twice the travel.
    for (Transform* model : flying.models)
        EXPECT_NEAR(model->GetLocalPosition().y, -0.6f, 0.05f);
    for (Wheel* wheel : *flying.wheels->wheels)
        EXPECT_FLOAT_EQ(wheel->initY, -0.3f);
}

TEST_F(WheelTest, SlidingWheelsLaySkidMarksThatFollowThemAndReleaseThemWhenTheyLeaveTheGround)
{
    MakeGround("RA");
    Kart kart = WheelKart(Vector3f(0, 0.7f, 0));
    EXPECT_EQ(SkidPieces(), 0);
    Slide(kart, 6.0f, 0.5);
    // Each probe of a sliding wheel more than 0.4 from its last slide lays a piece.
    EXPECT_GE(SkidPieces(), 4 * 3);
    for (Wheel* wheel : *kart.wheels->wheels)
    {
        ASSERT_NE(wheel->tire, nullptr);
        EXPECT_FALSE(wheel->tire->get_enabled()) << "attached pieces wait";
        auto* trail = static_cast<TrailRenderer*>(PPtrToObject(wheel->tire->trail->GetInstanceID()));
        EXPECT_EQ(trail->GetStartWidth(), 0.05f);
        EXPECT_EQ(trail->GetEndWidth(), 0.05f);
        EXPECT_FLOAT_EQ(wheel->skidmarkDist.y, -0.36f);
    }
    // The attached piece rides at the visible wheel's contact point.
    Wheel* first = At(kart.wheels->wheels, 0);
    OrmelEngine::Vector3 piece = first->tire->get_transform()->get_position();
    Vector3f model = kart.models[0]->GetWorldPosition();
    EXPECT_NEAR(piece.x, model.x, 1e-3f);
    EXPECT_NEAR(piece.y, model.y - 0.36f, 1e-3f);
    // Sliding on asphalt: the last wheel chose the asphalt particles, by the speed.
    ParticleSystem* asphalt = Effect(kart.wheels->effectAsphalt);
    EXPECT_EQ(kart.wheels->activeEffect, kart.wheels->effectAsphalt);
    EXPECT_TRUE(asphalt->GetEmissionEnabled());
    EXPECT_GT(asphalt->GetEmissionRate(), 5.0f);
    EXPECT_LE(asphalt->GetEmissionRate(), 10.0f);

    // Lifted off the ground: every mark released, the particles stopped.
    Skidmark* released = first->tire;
    kart.body->SetPosition(Vector3f(0, 60, 0));
    kart.body->SetVelocity(Vector3f(0, 0, 0));
    RunFor(0.2);
    EXPECT_EQ(kart.wheels->get_grounded(), 0.0f);
    for (Wheel* wheel : *kart.wheels->wheels)
        EXPECT_EQ(wheel->tire, nullptr);
    EXPECT_EQ(kart.wheels->activeEffect, nullptr);
    EXPECT_FALSE(asphalt->GetEmissionEnabled());
    EXPECT_TRUE(released->get_enabled());
    EXPECT_GT(released->startCount, 0.0f);
}

TEST_F(WheelTest, TheGroundTagUnderTheLastWheelChoosesTheParticles)
{
    struct Case
    {
        const char* tag;
        float slide;
        int effect; // 0 asphalt, 1 dirt, 2 wood, 3 water, -1 none
        bool emitting;
        float rateShare;
    };
    const Case cases[] = {
        {"RM", 6.0f, 0, true, 1.0f},   {"RA", 6.0f, 0, true, 1.0f},  {"RD", 6.0f, 1, true, 1.0f},
        {"RW", 6.0f, 2, true, 1.0f},   {"WR", 6.0f, 3, false, 1.0f}, {"RD", 0.0f, 1, true, 0.5f},
        {"WR", 0.0f, 3, false, 0.5f}, {"RA", 0.0f, -1, false, 0.0f}, {"OUT", 6.0f, -1, false, 0.0f},
    };
    float x = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.tag) + (c.slide > 0 ? " sliding" : " rolling"));
        x += 60.0f;
        MakeGround(c.tag, Vector3f(x, 0, 0), Vector3f(40, 1, 40));
        Kart kart = WheelKart(Vector3f(x, 0.7f, 0));
        if (c.slide > 0)
            Slide(kart, c.slide, 0.3);
        else
        {
            // Rolling straight on, without slip.
            for (int i = 0; i < 15; ++i)
            {
                kart.body->SetVelocity(Vector3f(0, 0, 4));
                RunFrame(0.02);
            }
        }
        OrmelEngine::ParticleSystem* effects[] = {kart.wheels->effectAsphalt, kart.wheels->effectDirt,
                                                  kart.wheels->effectWood, kart.wheels->effectWater};
        float baseRates[] = {10, 20, 30, 40};
        if (c.effect < 0)
        {
            EXPECT_EQ(kart.wheels->activeEffect, nullptr);
            continue;
        }
        EXPECT_EQ(kart.wheels->activeEffect, effects[c.effect]);
        ParticleSystem* chosen = Effect(effects[c.effect]);
        EXPECT_EQ(chosen->GetEmissionEnabled(), c.emitting);
        // The rate follows the speed, up to the base rate (half of it without sliding).
        EXPECT_GT(chosen->GetEmissionRate(), 0.0f);
        EXPECT_LE(chosen->GetEmissionRate(), baseRates[c.effect] * c.rateShare + 1e-3f);
        for (int other = 0; other < 4; ++other)
            if (other != c.effect)
            {
                EXPECT_FALSE(Effect(effects[other])->GetEmissionEnabled()) << other;
            }
    }
}

TEST_F(WheelTest, OnlyTheLastWheelPicksTheSurfaceEffect)
{
    MakeGround("RD");
    Kart kart = WheelKart(Vector3f(0, 0.7f, 0));
    // The last wheel no longer touches anything: the others slide, the effect stays as it was.
    kart.colliders.back()->SetEnabled(false);
    Slide(kart, 6.0f, 0.3);
    EXPECT_EQ(kart.wheels->get_grounded(), 0.75f);
    EXPECT_EQ(kart.wheels->activeEffect, nullptr);
    EXPECT_NE(At(kart.wheels->wheels, 0)->tire, nullptr) << "the others still lay marks";
    kart.colliders.back()->SetEnabled(true);
    Slide(kart, 6.0f, 0.3);
    EXPECT_EQ(kart.wheels->activeEffect, kart.wheels->effectDirt);
}

TEST_F(WheelTest, EveryEntryIntoARockZoneRaisesItsEventAndSpraysRocks)
{
    MakeGround("RA");
    Kart kart = WheelKart(Vector3f(0, 0.7f, 0));
    Subscribe(kart.wheels->rocksChange, EventRecorder::Make("rocks")->Handler<RocksChange>("OnBool", 1));
    // Two rock zones over each other: entered twice without leaving.
    for (int i = 0; i < 2; ++i)
    {
        Ormel::GameObject* zone = Make("Rocks", Vector3f(0, 0.5f, 10), {kClassBoxCollider});
        Native<BoxCollider>(zone)->SetSize(Vector3f(6, 3, 4));
        Native<BoxCollider>(zone)->SetIsTrigger(true);
        SetTag(zone, "RR");
    }
    Ormel::GameObject* other = Make("Coins", Vector3f(0, 0.5f, 20), {kClassBoxCollider});
    Native<BoxCollider>(other)->SetSize(Vector3f(6, 3, 4));
    Native<BoxCollider>(other)->SetIsTrigger(true);
    SetTag(other, "Oil");

    kart.body->SetPosition(Vector3f(0, 0.7f, 10));
    RunFor(0.1);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"rocks true", "rocks true"}));
    ParticleSystem* rocks = Effect(kart.wheels->rocks);
    EXPECT_TRUE(rocks->IsPlaying());
    EXPECT_TRUE(rocks->GetEmissionEnabled());
    kart.body->SetPosition(Vector3f(0, 0.7f, 20));
    RunFor(0.1);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"rocks true", "rocks true", "rocks false", "rocks false"}));
    EXPECT_FALSE(rocks->GetEmissionEnabled());
}

TEST_F(WheelTest, TheBrakeActsOnEveryWheel)
{
    MakeGround("RA");
    Kart kart = WheelKart(Vector3f(0, 0.7f, 0), 0.1);
    kart.wheels->set_Brake(250.0f);
    for (WheelCollider* wheel : kart.colliders)
        EXPECT_EQ(wheel->GetBrakeTorque(), 250.0f);
    kart.colliders[1]->SetBrakeTorque(7.0f);
    EXPECT_EQ(kart.wheels->get_Brake(), 250.0f) << "the first wheel's";
}

TEST_F(WheelTest, AReleasedSkidMarkGoesAfterThreeSecondsOnScreenOrAtItsFirstUnseenFrameAfterOne)
{
    struct Case
    {
        const char* what;
        double unseenFrom; // seconds after the release; < 0 never
        double goneBy;
    };
    for (const Case& c : {Case{"seen all along", -1.0, 3.0}, Case{"never seen", 0.0, 1.0},
                          Case{"seen, then not", 2.0, 2.0}})
    {
        SCOPED_TRACE(c.what);
        Ormel::GameObject* piece = Make("Skid", Vector3f(0, 0, 0), {kClassTrailRenderer});
        Skidmark* mark = AddScript<Skidmark>(piece);
        auto* trail = Native<TrailRenderer>(piece);
        mark->trail = Twin<OrmelEngine::TrailRenderer>(trail);
        RunFrame(0.02);
        EXPECT_FALSE(mark->get_enabled());
        trail->SetVisibleInScene(true);
        mark->Release();
        InstanceID id = piece->GetInstanceID();
        double released = GetTimeManager().GetCurTime();
        double lastAlive = 0.0;
        while (GetTimeManager().GetCurTime() - released < 4.0 && FindObjectByInstanceID(id) != nullptr)
        {
            double age = GetTimeManager().GetCurTime() - released;
            lastAlive = age;
            if (c.unseenFrom >= 0.0 && age >= c.unseenFrom - 1e-6)
                trail->SetVisibleInScene(false);
            RunFrame(0.02);
        }
        EXPECT_EQ(FindObjectByInstanceID(id), nullptr);
        // Gone in the first frame past the limit.
        EXPECT_GE(lastAlive, c.goneBy - 0.001) << lastAlive;
        EXPECT_LT(lastAlive, c.goneBy + 0.021) << lastAlive;
    }
}
} // namespace racetest


// ---- The per-wheel form --------------------------------------------------------------------------

namespace racetest
{
namespace
{
class WheelSincronizeTest : public RaceTest
{
protected:
    struct LegacyWheel
    {
        Kart kart;
        Ormel::GameObject* model;
        WheelSincronize* wheel;
        AudioSource* audio;
    };
    // A kart whose front-left visible wheel carries the per-wheel component, with a skid sound
    // of 2 s; the kart does not turn and its own wheel set stays off.
    LegacyWheel MakeLegacyWheel(Vector3f position, bool groundSound = false)
    {
        MakeGround("RA");
        LegacyWheel legacy;
        legacy.kart = MakeKart("Kart", position);
        legacy.kart.car->set_enabled(false);
        legacy.kart.wheels->set_enabled(false);
        legacy.kart.body->SetFreezeRotation(true);
        // Its fields are set before it wakes, as the scene's would be.
        legacy.model = legacy.kart.models[0]->GetGameObject();
        legacy.model->SetActive(false);
        legacy.audio = static_cast<AudioSource*>(CreateAndAddComponent(*legacy.model, kClassAudioSource, nullptr));
        auto* clip = MakeTimedClip(2.0f);
        m_Made.push_back(clip->GetInstanceID());
        legacy.audio->SetClip(clip->GetInstanceID());
        legacy.wheel = AddScript<WheelSincronize>(legacy.model);
        legacy.wheel->CorrespondingCollider = Twin<OrmelEngine::WheelCollider>(legacy.kart.colliders[0]);
        legacy.wheel->SlipPrefab = legacy.kart.wheels->slipObject;
        if (groundSound)
            AddScript<WheelGroundSound>(legacy.model);
        legacy.model->SetActive(true);
        return legacy;
    }
    static ParticleEmitter* Emitter(OrmelEngine::ParticleEmitter* emitter)
    {
        return static_cast<ParticleEmitter*>(PPtrToObject(emitter->GetInstanceID()));
    }
    static void Slide(const Kart& kart, float speed, double seconds)
    {
        double end = GetTimeManager().GetCurTime() + seconds;
        while (GetTimeManager().GetCurTime() < end - 0.001)
        {
            kart.body->SetVelocity(Vector3f(speed, 0, 0));
            RunFrame(0.02);
        }
    }
};
} // namespace

TEST_F(WheelSincronizeTest, AWakeningWheelSilencesItsSoundAndStartsItsOwnSwitchedOffEmitters)
{
    LegacyWheel legacy = MakeLegacyWheel(Vector3f(0, 0.7f, 0));
    EXPECT_FALSE(legacy.audio->GetEnabled());
    EXPECT_FLOAT_EQ(legacy.wheel->skidmarkDist.y, -0.36f);
    EXPECT_EQ(legacy.wheel->initY, 0.0f);
    RunFrame(0.02);
    EXPECT_FLOAT_EQ(legacy.wheel->pass, 0.2f);
    EXPECT_TRUE(legacy.wheel->IsInvoking(Text("CalculatePos")));
    for (OrmelEngine::ParticleEmitter* copy : {legacy.wheel->effectAsphalt, legacy.wheel->effectDirt,
                                               legacy.wheel->effectWood, legacy.wheel->effectWater})
        EXPECT_FALSE(Emitter(copy)->GetEmit());
    EXPECT_TRUE(Emitter(legacy.wheel->oEffectAsphalt)->GetEmit()) << "the prefab's own emitter is left as it is";
    RunFor(0.5);
    EXPECT_TRUE(legacy.wheel->get_isGrounded());
}

TEST_F(WheelSincronizeTest, ASlidingWheelLaysItsMarkSoundsItsSkidAndSpraysByTheGround)
{
    LegacyWheel legacy = MakeLegacyWheel(Vector3f(0, 0.7f, 0));
    SoundEffectInGame::set_Volume(0.8f);
    RunFor(0.5);
    Slide(legacy.kart, 6.0f, 0.4);
    WheelSincronize* wheel = legacy.wheel;
    ASSERT_NE(wheel->tire, nullptr);
    EXPECT_TRUE(wheel->tire->get_gameObject()->get_activeSelf()) << "active once the probe is over";
    float slip = std::fabs(wheel->hit.m_SidewaysSlip);
    ASSERT_GT(slip, 1.0f);
    // The skid sound: enabled, playing from somewhere in its clip, as loud as the slide.
    EXPECT_TRUE(legacy.audio->GetEnabled());
    EXPECT_TRUE(legacy.audio->IsPlaying());
    EXPECT_LE(legacy.audio->GetTime(), 2.0f);
    EXPECT_NEAR(legacy.audio->GetVolume(), std::min(1.0f, (slip - 1.0f) * 0.5f * 0.5f * 0.8f), 1e-4f);
    // Asphalt: emitting, energies of the prefab's times the slip squared, at most 20.
    ParticleEmitter* asphalt = Emitter(wheel->effectAsphalt);
    EXPECT_EQ(wheel->activeEffect, wheel->effectAsphalt);
    EXPECT_TRUE(asphalt->GetEmit());
    EXPECT_FLOAT_EQ(asphalt->GetMinEnergy(), std::min(20.0f, slip * slip * 1.0f));
    EXPECT_FLOAT_EQ(asphalt->GetMaxEnergy(), std::min(20.0f, slip * slip * 2.0f));
    // The mark and the emitter ride at the wheel's contact point.
    Vector3f contact = legacy.model->GetTransform()->GetWorldPosition() + Vector3f(0, -0.36f, 0);
    OrmelEngine::Vector3 mark = wheel->tire->get_transform()->get_position();
    EXPECT_NEAR(mark.y, contact.y, 1e-3f);
    EXPECT_NEAR(wheel->activeEffect->get_transform()->get_position().x, contact.x, 1e-3f);

    // In the air: silent, the mark released, the emitter off, the wheel hanging once its travel.
    Skidmark* released = wheel->tire;
    legacy.kart.body->SetPosition(Vector3f(0, 60, 0));
    legacy.kart.body->SetVelocity(Vector3f(0, 0, 0));
    RunFor(0.25);
    EXPECT_FALSE(wheel->get_isGrounded());
    EXPECT_FALSE(legacy.audio->GetEnabled());
    EXPECT_EQ(wheel->tire, nullptr);
    EXPECT_TRUE(released->get_enabled());
    EXPECT_EQ(wheel->activeEffect, nullptr);
    EXPECT_FALSE(asphalt->GetEmit());
    EXPECT_FLOAT_EQ(wheel->destY, -0.3f);
}

TEST_F(WheelSincronizeTest, WaterSendsABurstWithoutEmittingAndDirtSpraysAtHalfEnergyWithoutSliding)
{
    LegacyWheel legacy = MakeLegacyWheel(Vector3f(0, 0.7f, 0));
    RunFor(0.3);
    for (const char* tag : {"WR", "RD"})
    {
        SCOPED_TRACE(tag);
        bool water = tag[0] == 'W';
        // A new ground a little above the last one.
        MakeGround(tag, Vector3f(0, water ? 0.05f : 0.1f, 0), Vector3f(30, 1, 30));
        for (int i = 0; i < 15; ++i)
        {
            legacy.kart.body->SetVelocity(Vector3f(0, 0, 4));
            RunFrame(0.02);
        }
        ParticleEmitter* chosen = Emitter(water ? legacy.wheel->effectWater : legacy.wheel->effectDirt);
        EXPECT_EQ(chosen->GetEmit(), !water);
        // Water's burst and dirt's spray both leave particles: the burst at once, the spray by
        // the emitter's rate in the frames since.
        EXPECT_GT(chosen->GetParticleCount(), 0);
        // Half of the prefab's energies, times the speed's share of full speed.
        float base = water ? 4.0f : 2.0f;
        EXPECT_GT(chosen->GetMinEnergy(), 0.0f);
        EXPECT_LE(chosen->GetMinEnergy(), base * 0.5f + 1e-4f);
    }
}

TEST_F(WheelSincronizeTest, TheRollingSoundPlaysOnTheGroundAndPausesInTheAir)
{
    LegacyWheel legacy = MakeLegacyWheel(Vector3f(0, 0.7f, 0), true);
    RunFor(0.5);
    // The drop onto the ground counts as air, which disables the source; a disabled source
    // cannot play until a slip enables it again, as here.
    EXPECT_FALSE(legacy.audio->GetEnabled());
    legacy.audio->SetEnabled(true);
    RunFor(0.1);
    EXPECT_TRUE(legacy.audio->IsPlaying());
    legacy.kart.body->SetPosition(Vector3f(0, 60, 0));
    RunFor(0.3);
    EXPECT_FALSE(legacy.audio->IsPlaying());
}
} // namespace racetest
