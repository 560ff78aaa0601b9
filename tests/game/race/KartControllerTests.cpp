// The kart controller: the grid, the race start and the throttle, the smoothing of target speed
// and force, the computer drivers' adjustments, driving by the grounded fraction, the closing
// brake, the rescue of a stuck kart, the race time, the events of its properties, and the tilt
// limiter.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "game/race/VehicleManager.h"
#include "scriptapi/Graphics/Renderer.h"
#include "tests/game/race/RaceTestSupport.h"

using Ormel::Material;

namespace racetest
{
using namespace Game;
using Lines = std::vector<std::string>;

namespace
{
// Holds the ground that the karts of one test share. The test framework builds a new fixture for
// each test, so the pointer starts out null each time.
class KartControllerTest : public RaceTest
{
protected:
    // A kart on the ground, settled on its springs and started, standing braked.
    Kart GridKart(bool computerDriven, Vector3f position = Vector3f(0, 0.7f, 0))
    {
        // The ground is made on the first call only. A test that asks for several karts puts them
        // all on the same one.
        if (m_Ground == nullptr)
            m_Ground = MakeGround("RA");
        Kart kart = MakeKart("Kart", position, computerDriven);
        RunFor(0.5);
        return kart;
    }
    // Reads the first wheel for the whole kart, which is enough as long as the brake is applied
    // equally to all wheels. The grid test checks that.
    static float Brake(const Kart& kart) { return kart.colliders[0]->GetBrakeTorque(); }
    static Vector3f Velocity(const Kart& kart) { return kart.body->GetVelocity(); }

    Ormel::GameObject* m_Ground = nullptr;
};
} // namespace

// The flames, the stats and the health listener are all put in place before the first frame,
// because the kart picks them up when it starts. Set afterwards, they would miss the values and
// the event checked here.
TEST_F(KartControllerTest, OnTheGridAKartStandsBrakedWithItsStatsAndItsTurboFlamesOut)
{
    Ormel::GameObject* flames = nullptr;
    Kart kart = MakeKart("Kart", Vector3f(0, 0.7f, 0), false);
    flames = Make("Turbo", Vector3f(0, 1, -1), {}, kart.object);
    Ormel::GameObject* flame = Make("Flame", Vector3f(0, 1, -1), {kClassParticleSystem}, flames);
    Ormel::GameObject* spare = Make("Spare", Vector3f(0, 1, -1), {kClassParticleSystem}, flames);
    // An inactive flame must be collected too, which is why the effect count below is 2 and not 1.
    spare->SetActive(false);
    Native<ParticleSystem>(flame)->Play();
    Native<ParticleSystem>(spare)->Play();
    kart.car->turboEffect = Twin<OrmelEngine::Transform>(flames->GetTransform());
    kart.car->properties->speed = 1.2f;
    kart.car->properties->acceleration = 1.5f;
    kart.car->properties->health = 0.75f;
    // A stale value that start-up has to overwrite: the turbo speed is expected to be 1.2, the
    // record's speed, and not 9.
    kart.car->_turboVel = 9.0f;
    Subscribe(kart.car->_healthChange, EventRecorder::Make("health")->Handler<brevix::ActionOf<float>>("OnFloat", 1));
    RunFrame(0.02);

    Car* car = kart.car;
    EXPECT_EQ(car->get_maxVel(), 1.2f);
    EXPECT_EQ(car->get_turboVel(), 1.2f);
    EXPECT_EQ(car->get_force(), 1.5f);
    EXPECT_EQ(car->get_turboForce(), 1.5f);
    // The target speed is the record's speed times GM::maxVel: 1.2 * 5 = 6. The force target stays
    // 0 because nobody is on the throttle yet.
    EXPECT_FLOAT_EQ(car->cVel, 6.0f);
    EXPECT_EQ(car->cForce, 0.0f);
    EXPECT_EQ(car->get_health(), 0.75f);
    // Exactly one event is expected, carrying the record's health.
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"health 0.75"}));
    ASSERT_EQ(car->turbosEffects->Count(), 2);
    EXPECT_FALSE(Native<ParticleSystem>(flame)->IsPlaying());
    EXPECT_FALSE(Native<ParticleSystem>(spare)->IsPlaying());
    // Braked by 10000 at the start, closing in on 100000 since.
    EXPECT_GE(Brake(kart), 10000.0f);
    // One step adds (100000 - 10000) * 0.02 * 0.1 = 180, giving 10180, and a second gives about
    // 10360. The bound of 10400 therefore leaves room for two physics steps in the frame, but not
    // for three.
    EXPECT_LT(Brake(kart), 10400.0f);
    for (WheelCollider* wheel : kart.colliders)
        EXPECT_EQ(wheel->GetBrakeTorque(), Brake(kart));
}

// Calls FixedUpdate by hand so that exactly one step passes between checks and each smoothing
// formula can be compared with its exact result.
TEST_F(KartControllerTest, EachPhysicsStepSmoothsForceAndSpeedAndClosesTheBrakeWhileNothingDrives)
{
    Kart kart = GridKart(false);
    Car* car = kart.car;
    // Read here and not assumed to be 10000, because the brake has already been closing during the
    // half second in which the kart settled.
    float brake = Brake(kart);
    car->sForce = 0.0f;
    car->sVel = 0.0f;
    car->FixedUpdate();
    EXPECT_EQ(car->sForce, 0.0f);
    EXPECT_FLOAT_EQ(car->sVel, 5.0f * 0.04f);
    // 10 % a second of the gap to 100000.
    EXPECT_FLOAT_EQ(Brake(kart), brake + (100000.0f - brake) * 0.02f * 0.1f);

    // The throttle releases the brake and sets the target force at once. The smoothed force
    // follows only in the next step, by 2 % of the gap: 8 * 0.02 = 0.16.
    car->Accelerate();
    EXPECT_EQ(Brake(kart), 0.0f);
    EXPECT_FLOAT_EQ(car->cForce, 8.0f);
    car->FixedUpdate();
    EXPECT_FLOAT_EQ(car->sForce, 8.0f * 0.02f);
    // The speed closes 4 % of its gap per step: from 0.2 towards 5 it gains 4.8 * 0.04 and reaches
    // 0.392.
    EXPECT_FLOAT_EQ(car->sVel, 0.2f + (5.0f - 0.2f) * 0.04f);
    EXPECT_EQ(Brake(kart), 0.0f) << "the throttle leaves the brake alone";
}

// The target is (speed + aIVelMulti + distAcc) * 5, with a floor of 0. The rows give 1.05 * 5 =
// 5.25, then 0.2 * 5 = 1, and then -0.6, which would be -3 and is held at 0.
TEST_F(KartControllerTest, AComputerDriversTargetSpeedFollowsTheRankingsAdjustmentsAndIsNeverNegative)
{
    Kart kart = GridKart(true);
    Car* car = kart.car;
    struct Case
    {
        float speed, aIVelMulti, distAcc, expectedTarget;
    };
    for (const Case& c : {Case{1.0f, 0.1f, -0.05f, 5.25f}, Case{1.0f, -0.5f, -0.3f, 1.0f},
                          Case{0.2f, -0.5f, -0.3f, 0.0f}})
    {
        SCOPED_TRACE(c.expectedTarget);
        car->properties->speed = c.speed;
        car->cVel = c.speed * GM::maxVel;
        GM::aIVelMulti = c.aIVelMulti;
        car->distAcc = c.distAcc;
        // The target itself is not exposed, so it is read back from one smoothing step out of a
        // known speed. From 2 the three rows end at 2.13, 1.96 and 1.92.
        car->sVel = 2.0f;
        car->FixedUpdate();
        EXPECT_FLOAT_EQ(car->sVel, 2.0f + (c.expectedTarget - 2.0f) * 0.04f);
    }
    // The player's kart keeps its own target whatever the ranking says.
    car->ai = false;
    // The ranking adjustments of the last row, -0.5 and -0.3, are still in place. Moving towards
    // the full 5 shows that they are ignored once the kart is not computer driven.
    car->cVel = 5.0f;
    car->sVel = 2.0f;
    car->FixedUpdate();
    EXPECT_FLOAT_EQ(car->sVel, 2.0f + 3.0f * 0.04f);
}

// The same start is given to three karts, and only the one with both control and ground contact
// may gain speed.
TEST_F(KartControllerTest, TheDriveScalesWithTheWheelsOnTheGroundAndStopsWhileControlIsOff)
{
    struct Case
    {
        const char* what;
        bool control;
        bool inTheAir;
    };
    float x = 0.0f;
    for (const Case& c : {Case{"driving", true, false}, Case{"control off", false, false},
                          Case{"in the air", true, true}})
    {
        SCOPED_TRACE(c.what);
        x += 10.0f;
        // A height of 60 keeps the kart falling through both the settling time and the measured
        // half second.
        Kart kart = GridKart(true, c.inTheAir ? Vector3f(x, 60, 0) : Vector3f(x, 0.7f, 0));
        GM::s_controlEnabled = c.control;
        Raise(GM::Start);
        // Expected in all three cases: lost control or lost contact cuts the drive that reaches
        // the body, not the throttle setting.
        EXPECT_EQ(kart.car->cForce, 8.0f);
        RunFor(0.5);
        float forward = Velocity(kart).z;
        if (c.inTheAir)
        {
            EXPECT_EQ(kart.wheels->get_grounded(), 0.0f);
        }
        if (c.control && !c.inTheAir)
            EXPECT_GT(forward, 0.5f);
        else
            EXPECT_LT(std::fabs(forward), 0.1f);
        // The flag is static and would outlive this pass. Destroying the kart likewise keeps it
        // from answering the next GM::Start.
        GM::s_controlEnabled = true;
        DestroyObjectHighLevel(kart.object);
        RunFrame(0.02);
    }
}

TEST_F(KartControllerTest, AnEffectThatTakesTheGripLetsTheKartGlideAlongItsMotion)
{
    Kart kart = GridKart(true);
    Raise(GM::Start);
    kart.car->set_powerUpEffect(AddScript<PowerUpActive>(Make("Ice", Vector3f(0, 0, 0))));
    kart.car->get_powerUpEffect()->descriptor = NewObject<EffectDescriptor>();
    kart.car->get_powerUpEffect()->descriptor->drift = 0.05f;
    // The motion is purely sideways while the smoothed speed is set high. Any drive along the
    // kart's own axis would show up in z, which must stay near 0.
    kart.body->SetVelocity(Vector3f(2, 0, 0));
    kart.car->sVel = 10.0f;
    // Sideways, and no force along the kart: the kart keeps its motion (the tyres hold it back).
    RunFor(0.2);
    EXPECT_GT(Velocity(kart).x, 0.5f);
    EXPECT_LT(std::fabs(Velocity(kart).z), 0.2f);
}

// A touch before the start is remembered but moves nothing. The start then applies it without
// waiting for a new touch event.
TEST_F(KartControllerTest, TheThrottleFollowsTheWheelTouchOnceTheRaceHasStarted)
{
    Kart kart = GridKart(false);
    Car* car = kart.car;
    Subscribe(GM::TouchWheel, Handler<brevix::ActionOf<bool>>(Car::StaticClass(), car, "SetTouch", 1));
    Raise(GM::TouchWheel, true);
    EXPECT_EQ(car->cForce, 0.0f) << "not started";
    EXPECT_GT(Brake(kart), 9000.0f);
    Raise(GM::Start);
    EXPECT_TRUE(car->started);
    EXPECT_EQ(car->cForce, 8.0f) << "already touching";
    EXPECT_EQ(Brake(kart), 0.0f);
    Vector3f center = kart.body->GetCenterOfMass();
    EXPECT_EQ(center.x + center.y + center.z, 0.0f);
    Raise(GM::TouchWheel, false);
    EXPECT_EQ(car->cForce, 0.0f);
    Raise(GM::TouchWheel, true);
    EXPECT_EQ(car->cForce, 8.0f);
    // Destroyed, the kart leaves the race start.
    DestroyObjectHighLevel(kart.object);
    RunFrame(0.02);
    // A delegate becomes null when its last handler is removed, so this shows that the destroyed
    // kart unsubscribed. A handler left behind would be called on a dead kart at the next start.
    EXPECT_EQ(GM::Start, nullptr);
}

TEST_F(KartControllerTest, AKartStuckForMoreThanFourSecondsWithThePointerHeldGoesBackToItsCheckpoint)
{
    Kart kart = GridKart(false);
    // Placed well away from the kart and turned by 90 degrees, so the checks can tell that both
    // the position and the heading were taken from the checkpoint.
    Ormel::GameObject* checkpoint = Make("CP03", Vector3f(20, 0.7f, 20));
    checkpoint->GetTransform()->SetLocalEulerAngles(Vector3f(0, 90, 0));
    kart.car->set_currentNode(Node::Create(Twin<OrmelEngine::Transform>(checkpoint->GetTransform())));
    Subscribe(GM::SetWheelRotation,
              EventRecorder::Make("wheel")->Handler<brevix::ActionOf<OrmelEngine::Vector3>>("OnVector", 1));
    Raise(GM::Start);
    auto position = [&] { return kart.object->GetTransform()->GetWorldPosition(); };

    // Not held: never rescued.
    RunFor(4.5);
    EXPECT_LT(position().x, 1.0f);
    // Held: after 4 s of standing, and not before.
    HoldPointer(true);
    // 3.9 s and then 0.2 s more bracket the limit of 4 s. The 4.5 s spent standing without the
    // pointer held must not count, or the rescue would come at once.
    RunFor(3.9);
    EXPECT_LT(position().x, 1.0f);
    RunFor(0.2);
    EXPECT_NEAR(position().x, 20.0f, 0.3f);
    EXPECT_NEAR(position().z, 20.0f, 0.3f);
    EXPECT_NEAR(kart.object->GetTransform()->GetLocalEulerAngles().y, 90.0f, 2.0f);
    EXPECT_LT(Magnitude(Velocity(kart)), 1.0f);
    // The stuck time starts again from zero at the rescue. If it kept its value, the kart would be
    // put back over and over.
    EXPECT_LT(kart.car->trappedTime, 0.2f);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"wheel (1, 0, 0)"}));

    // Under an effect it is never rescued.
    kart.car->set_powerUpEffect(AddScript<PowerUpActive>(Make("Anchor", Vector3f(0, 0, 0))));
    kart.car->get_powerUpEffect()->descriptor = NewObject<EffectDescriptor>();
    kart.car->RepositionAt(Twin<OrmelEngine::Transform>(m_Ground->GetTransform()));
    // Cleared after RepositionAt, so that anything recorded by that direct call is not taken for a
    // rescue. The pointer is still held, which leaves the effect as the reason why 5 s pass
    // without one.
    EventRecorder::Lines().clear();
    RunFor(5.0);
    EXPECT_TRUE(EventRecorder::Lines().empty());
}

TEST_F(KartControllerTest, TheRaceTimeRunsWithTheRaceClockUntilTheKartFinishes)
{
    Kart kart = GridKart(true);
    RunFor(1.0);
    EXPECT_EQ(kart.car->properties->time, 0.0f);
    // Setting the start time is what lets the kart's clock run; the second simulated before it
    // adds nothing. The tolerance of 0.03 covers one frame of 0.02 s more or less.
    GM::startTime = 1.0f;
    RunFor(1.0);
    EXPECT_NEAR(kart.car->properties->time, 1.0f, 0.03f);
    kart.car->finishedRace = true;
    RunFor(1.0);
    EXPECT_NEAR(kart.car->properties->time, 1.0f, 0.03f);
}

// The setters raise their event on each call, even when the value stays the same, so listeners
// must cope with repeats. Disqualification works the other way round: the kart listens to its own
// event and sets its flag there.
TEST_F(KartControllerTest, LapsDriversAndDisqualificationRaiseTheKartsEvents)
{
    Car* car = MakeMarker("Kart", Vector3f(0, 0, 0));
    EventRecorder* recorder = EventRecorder::Make("kart");
    Subscribe(car->newLap, recorder->Handler<NewLap>("OnInt", 1));
    Subscribe(car->SetAICallBack, recorder->Handler<brevix::ActionOf<bool>>("OnBool", 1));
    car->set_lap(1);
    car->set_lap(1);
    car->set_AI(false);
    car->set_AI(false);
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"kart 1", "kart 1", "kart false", "kart false"}));
    EXPECT_FALSE(car->get_AI());
    Raise(car->Disqualify);
    EXPECT_TRUE(car->get_disqualified());
}

TEST_F(KartControllerTest, ADisqualifiedKartsMarkerFadesToHalfOpacityOnItsOwnMaterial)
{
    Car* car = MakeMarker("Kart", Vector3f(0, 0, 0));
    auto* kart = static_cast<Ormel::GameObject*>(PPtrToObject(car->get_gameObject()->GetInstanceID()));
    Ormel::GameObject* marker = Make("Marker", Vector3f(0, 5, 0), {kClassMeshRenderer}, kart);
    auto* shared = static_cast<Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
    m_Made.push_back(shared->GetInstanceID());
    // The color channels differ, so the checks can tell that the fade changes alpha alone.
    shared->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));
    Native<MeshRenderer>(marker)->SetMaterialAt(shared->GetInstanceID(), 0);
    car->minimap = Twin<OrmelEngine::Transform>(marker->GetTransform());

    Raise(car->Disqualify);
    EXPECT_TRUE(car->get_disqualified());
    RunFor(0.5);
    OrmelEngine::Color halfway = Twin<OrmelEngine::Renderer>(Native<MeshRenderer>(marker))->get_material()->get_color();
    // After half of the fade, alpha must lie strictly between 1 and 0.5. The bounds accept any
    // easing curve but not a jump to the end value.
    EXPECT_LT(halfway.a, 1.0f);
    EXPECT_GT(halfway.a, 0.5f);
    // The kit's default second.
    RunFor(0.6);
    OrmelEngine::Color faded = Twin<OrmelEngine::Renderer>(Native<MeshRenderer>(marker))->get_material()->get_color();
    // Compared exactly: the fade has to land on its target and not stop a frame short of it.
    EXPECT_EQ(faded.a, 0.5f);
    EXPECT_EQ(faded.r, 0.2f);
    EXPECT_EQ(faded.b, 0.6f);
    EXPECT_EQ(shared->GetColor(FastPropertyName("_Color")).a, 1.0f) << "the shared material stays";

    // Without a marker there is nothing to fade.
    Car* unmarked = MakeMarker("Unmarked", Vector3f(5, 0, 0));
    // The flag must be set even when there is no marker, so the missing marker may not break off
    // the handler.
    Raise(unmarked->Disqualify);
    EXPECT_TRUE(unmarked->get_disqualified());
}

// Angles read back as 0 to 360, so the allowed range is 0 to 50 together with 310 to 360. Below
// 180 the limit is 50 (60 becomes 50), above it 310 (300 and 200 both become 310), and yaw is left
// alone.
TEST_F(KartControllerTest, TheTiltLimiterHoldsPitchAndRollWithinFiftyDegreesOnceTheRaceHasStarted)
{
    Ormel::GameObject* body = Make("Body", Vector3f(0, 5, 0));
    auto* limiter = AddScript<ConservationOfAngularMomentum>(body);
    Transform* transform = body->GetTransform();
    transform->SetLocalEulerAngles(Vector3f(60, 0, 0));
    RunFrame(0.02);
    EXPECT_NEAR(transform->GetLocalEulerAngles().x, 60.0f, 0.01f) << "waits for the start";
    Raise(GM::Start);
    EXPECT_TRUE(limiter->get_enabled());
    struct Case
    {
        Vector3f set, expected;
        bool written;
    };
    for (const Case& c : {Case{Vector3f(60, 20, 0), Vector3f(50, 20, 0), true},
                          Case{Vector3f(300, 0, 0), Vector3f(310, 0, 0), true},
                          Case{Vector3f(0, 0, 200), Vector3f(0, 0, 310), true},
                          Case{Vector3f(0, 0, 60), Vector3f(0, 0, 50), true},
                          Case{Vector3f(359, 0, 0), Vector3f(359, 0, 0), false},
                          Case{Vector3f(10, 45, 355), Vector3f(10, 45, 355), false}})
    {
        transform->SetLocalEulerAngles(c.set);
        // Cleared after the test's own write, so that the flag reports only what the limiter does.
        // Angles within range must not be written back: 359 is a tilt of one degree and stays
        // untouched.
        transform->SetHasChanged(false);
        limiter->FixedUpdate();
        Vector3f angles = transform->GetLocalEulerAngles();
        EXPECT_NEAR(angles.x, c.expected.x, 0.01f) << c.set.x << " " << c.set.z;
        EXPECT_NEAR(angles.y, c.expected.y, 0.01f);
        EXPECT_NEAR(angles.z, c.expected.z, 0.01f);
        EXPECT_EQ(transform->GetHasChanged(), c.written);
    }
    DestroyObjectHighLevel(body);
    RunFrame(0.02);
    EXPECT_EQ(GM::Start, nullptr);
}
} // namespace racetest
