// The steering: the heading controller, its gains as a kart changes hands, the grid's weak pull,
// the computer driver's heading with the push of karts close by, the player's wheel blended with
// the racing line, the torque and the published angle on real physics, the camera switch, the
// wheels and columns that follow the angle, and the device's natural orientation.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Scene/Transform.h"
#include "game/race/AITarget.h"
#include "game/race/TorqueLook.h"
#include "game/race/WheelSincronize.h"
#include "platform/apple/DeviceInfo.h"
#include "scriptapi/iOS/Handheld.h"
#include "tests/game/race/RaceTestSupport.h"
#include "tests/game/race/VectorTestSupport.h"

namespace racetest
{
using namespace Game;
using OrmelEngine::Vector3;
using Lines = std::vector<std::string>;

namespace
{
brevix::Array<Vector3>* Path(std::initializer_list<Vector3> points)
{
    auto* path = brevix::NewArray<Vector3>(points.size());
    int i = 0;
    for (Vector3 point : points)
        (*path)[i++] = point;
    return path;
}

class SteeringTest : public RaceTest
{
protected:
    // A steered kart high in the air, facing +z, that no frame has run yet: its steering is
    // called by hand. Its target point is the one sample of its own racing line.
    TorqueLook* Hanging(const std::string& name, Vector3f position, bool computerDriven, Vector3 target)
    {
        Kart kart = MakeKart(name, position, computerDriven);
        m_Karts.push_back(kart);
        TorqueLook* look = AddScript<TorqueLook>(kart.object);
        look->aiTarget = AITarget::Create(Path({target}), kart.car->get_transform());
        return look;
    }
    // The race's karts, in order.
    static void Race(std::initializer_list<Car*> karts)
    {
        GM::cars = brevix::NewArray<Car*>(karts.size());
        int i = 0;
        for (Car* car : karts)
            (*GM::cars)[i++] = car;
    }

    std::vector<Kart> m_Karts;
};
} // namespace

TEST_F(SteeringTest, TheControllerIsProportionalButKeepsItsSumAndLastError)
{
    VectorPid* pid = VectorPid::Create(2.0f, 0.5f, 0.1f);
    // p·e + i·Σe·dt + d·Δe/dt.
    ExpectNear(pid->Update(Vector3{1.0f, 0.0f, -2.0f}, 0.5f), Vector3{2.0f + 0.25f + 0.2f, 0.0f, -4.0f - 0.5f - 0.4f});
    ExpectNear(pid->Update(Vector3{1.0f, 0.0f, -2.0f}, 0.5f), Vector3{2.0f + 0.5f, 0.0f, -4.0f - 1.0f});
    ExpectNear(pid->integral, Vector3{1.0f, 0.0f, -2.0f});
    ExpectNear(pid->lastError, Vector3{1.0f, 0.0f, -2.0f});
}

TEST_F(SteeringTest, EachChangeOfHandsStartsAFreshControllerAndMovesTheWheelAndCameraEvents)
{
    TorqueLook* look = Hanging("Kart", Vector3f(0, 50, 0), false, Vector3{0, 50, 10});
    Car* car = m_Karts[0].car;
    ASSERT_NE(look->headingController, nullptr);
    EXPECT_EQ(look->headingController->pFactor, 60.0f) << "as built";

    struct Case
    {
        bool ai;
        float gain;
    };
    for (const Case& c : {Case{true, 80.0f}, Case{false, 40.0f}, Case{true, 80.0f}})
    {
        SCOPED_TRACE(c.ai);
        VectorPid* before = look->headingController;
        before->Update(Vector3{1.0f, 2.0f, 3.0f}, 0.02f);
        car->set_AI(c.ai);
        VectorPid* now = look->headingController;
        ASSERT_NE(now, before);
        EXPECT_EQ(now->pFactor, c.gain);
        EXPECT_EQ(now->iFactor, 0.0f);
        EXPECT_EQ(now->dFactor, 0.0f);
        ExpectNear(now->integral, Vector3{0, 0, 0}, 0.0f);
        ExpectNear(now->lastError, Vector3{0, 0, 0}, 0.0f);

        // The wheel's heading reaches only the player's steering; the screen plane's y is world z.
        look->backDir = Vector3{0.25f, 0.0f, 0.25f};
        Raise(GM::SetWheelRotation, Vector3{1.0f, 0.5f, 7.0f});
        ExpectNear(look->backDir, c.ai ? Vector3{0.25f, 0.0f, 0.25f} : Vector3{1.0f, 0.0f, 0.5f}, 0.0f);
        look->SetWheelRotation(Vector3{-1.0f, 0.0f, 0.0f});
        if (c.ai)
            ExpectNear(look->backDir, Vector3{0.25f, 0.0f, 0.25f}, 0.0f);
        EXPECT_EQ(GM::SetCamera == nullptr, c.ai);
    }
}

TEST_F(SteeringTest, AComputerDriverHeadsForItsTargetPushedByTheKartsWithinFive)
{
    // Straight ahead is (0, 0, 1); karts to the side push by (5 - r)³ each, averaged, × 0.01.
    TorqueLook* look = Hanging("Kart", Vector3f(0, 50, 0), true, Vector3{0, 50, 10});
    Car* self = m_Karts[0].car;
    Car* near = MakeMarker("Near", Vector3f(3, 50, 0));
    Car* edge = MakeMarker("Edge", Vector3f(-5, 50, 0));
    Car* far = MakeMarker("Far", Vector3f(0, 50, -5.01f));
    struct Case
    {
        const char* what;
        std::initializer_list<Car*> karts;
        Vector3 direction;
    };
    const Case cases[] = {
        {"alone", {self}, Vector3{0, 0, 1}},
        {"one at 3", {near, self}, Vector3{-3.0f * 8.0f * 0.01f, 0, 1}},
        {"one at 3 and one at exactly 5", {self, near, edge}, Vector3{-3.0f * 8.0f / 2.0f * 0.01f, 0, 1}},
        {"one beyond 5", {self, far}, Vector3{0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Race(c.karts);
        look->FixedUpdate();
        ExpectNear(look->direction, c.direction);
    }
}

TEST_F(SteeringTest, ThePlayersWheelWeighsLessAndTheRacingLineMoreTheFasterTheKartGoes)
{
    // The wheel full right; the target straight ahead; top speed is 1 × GM.maxVel.
    TorqueLook* look = Hanging("Kart", Vector3f(0, 50, 0), false, Vector3{0, 50, 10});
    Car* car = m_Karts[0].car;
    look->SetWheelRotation(Vector3{1.0f, 0.0f, 0.0f});
    struct Case
    {
        float speedShare;
        int32_t speedPoint;
        Vector3 direction;
    };
    // s = half the speed share: d = wheel × (1 - s) + line × s × (0.8 below speed point 6, else 0.5).
    for (const Case& c : {Case{0.0f, 0, Vector3{1, 0, 0}}, Case{1.0f, 5, Vector3{0.5f, 0, 0.4f}},
                          Case{1.0f, 6, Vector3{0.5f, 0, 0.25f}}, Case{0.5f, 9, Vector3{0.75f, 0, 0.125f}}})
    {
        SCOPED_TRACE(c.speedPoint);
        GM::s_speedPoint = c.speedPoint;
        car->set_velMag(c.speedShare * GM::maxVel);
        look->FixedUpdate();
        ExpectNear(look->direction, c.direction);
    }
}

TEST_F(SteeringTest, ThePublishedAngleIsSignedByTheSideOfTheTargetAndHeldWithinForty)
{
    TorqueLook* look = Hanging("Kart", Vector3f(0, 50, 0), true, Vector3{0, 50, 10});
    Race({m_Karts[0].car});
    look->force = 1.0f;
    struct Case
    {
        Vector3 target;
        float grounded;
        float angle;
    };
    const float small = std::atan2(1.0f, 10.0f) * 57.29578f;
    const Case cases[] = {
        {Vector3{1, 50, 10}, 1.0f, small},
        {Vector3{-1, 50, 10}, 0.5f, -small},
        {Vector3{10, 50, 10}, 1.0f, 40.0f},
        // Behind, the side still chooses the sign.
        {Vector3{1, 50, -10}, 1.0f, 40.0f},
        {Vector3{-1, 50, -10}, 1.0f, -40.0f},
        // No wheel on the ground: no heading at all, which counts as 90 degrees to the left.
        {Vector3{1, 50, 10}, 0.0f, -40.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.angle);
        look->aiTarget->get_transform()->set_position(c.target);
        m_Karts[0].wheels->_grounded = c.grounded;
        look->FixedUpdate();
        EXPECT_NEAR(look->get_angle(), c.angle, 1e-3f);
    }
}

TEST_F(SteeringTest, TheTorqueTurnsTheKartTowardItsHeadingTenfoldWhileAnEffectTakesTheSteering)
{
    // Two karts in the air with the target ahead to the right; only the steering moves them,
    // through one physics step after it was called by hand.
    TorqueLook* free = Hanging("Free", Vector3f(0, 50, 0), true, Vector3{5, 50, 5});
    TorqueLook* held = Hanging("Held", Vector3f(20, 50, 0), true, Vector3{25, 50, 5});
    Race({m_Karts[0].car, m_Karts[1].car});
    auto* effect = AddScript<PowerUpActive>(Make("Ice", Vector3f(0, 0, 0)));
    effect->descriptor = NewObject<EffectDescriptor>();
    effect->descriptor->canTurn = false;
    m_Karts[1].car->set_powerUpEffect(effect);
    for (size_t i = 0; i < 2; ++i)
    {
        TorqueLook* look = i == 0 ? free : held;
        look->force = 1.0f;
        m_Karts[i].wheels->_grounded = 1.0f;
        look->FixedUpdate();
        // Nothing else of the karts runs in the step.
        look->set_enabled(false);
        m_Karts[i].car->set_enabled(false);
        m_Karts[i].wheels->set_enabled(false);
    }
    RunFrame(0.02);
    float freeTurn = m_Karts[0].body->GetAngularVelocity().y;
    float heldTurn = m_Karts[1].body->GetAngularVelocity().y;
    EXPECT_GT(freeTurn, 1e-4f) << "to the right";
    EXPECT_NEAR(heldTurn / freeTurn, 10.0f, 1e-3f);
    EXPECT_NEAR(m_Karts[0].body->GetAngularVelocity().x, 0.0f, 1e-6f) << "only about the vertical";
}

TEST_F(SteeringTest, OnTheGridKartsBarelyTurnAndTheStartGivesThemTheirForce)
{
    MakeGround("RA");
    GM::s_mainPath = Path({Vector3{0, 0, 0}, Vector3{0, 0, 100}});
    Kart kart = MakeKart("Kart", Vector3f(0, 0.7f, 0), false);
    TorqueLook* look = AddScript<TorqueLook>(kart.object);
    kart.car->set_AI(false);
    kart.car->torqueLookForce = 20.0f;
    Subscribe(GM::SetWheelRotation, EventRecorder::Make("wheel")->Handler<brevix::ActionOf<Vector3>>("OnVector", 1));
    RunFrame(0.02);
    EXPECT_EQ(look->force, 0.01f);
    // The wheel is turned to the kart's heading at its start, and that heading alone steers.
    EXPECT_EQ(EventRecorder::Lines(), (Lines{"wheel (0, 1, 0)"}));
    ASSERT_NE(look->aiTarget, nullptr);
    EXPECT_EQ(kart.car->get_aiTarget(), look->aiTarget);
    EXPECT_EQ(look->aiTarget->get_car(), kart.car);

    // Full right on the grid hardly turns the kart; after the start it does.
    Raise(GM::SetWheelRotation, Vector3{1.0f, 0.0f, 0.0f});
    RunFor(0.5);
    EXPECT_LT(std::fabs(kart.car->get_transform()->get_forward().x), 0.01f);
    Raise(GM::Start);
    EXPECT_EQ(look->force, 20.0f);
    RunFor(1.0);
    Vector3 forward = kart.car->get_transform()->get_forward();
    EXPECT_GT(forward.x, 0.2f) << "turned right";
    EXPECT_GT(forward.z, 0.0f) << "not spun round";
    EXPECT_GT(kart.car->get_transform()->get_up().y, 0.95f) << "on its wheels";
    EXPECT_GT(look->get_angle(), 0.0f);
}

TEST_F(SteeringTest, AKartWithNoWheelOnTheGroundGetsNoTorqueAndPublishesMinusForty)
{
    GM::s_mainPath = Path({Vector3{30, 60, 30}});
    Kart kart = MakeKart("Kart", Vector3f(0, 60, 0), true);
    TorqueLook* look = AddScript<TorqueLook>(kart.object);
    Race({kart.car});
    Raise(GM::Start);
    kart.car->torqueLookForce = 5.0f;
    look->StartRunning();
    RunFor(0.3);
    EXPECT_EQ(kart.wheels->get_grounded(), 0.0f);
    EXPECT_EQ(look->get_angle(), -40.0f);
    Vector3f spin = kart.body->GetAngularVelocity();
    EXPECT_EQ(spin.x + spin.y + spin.z, 0.0f);
}

TEST_F(SteeringTest, AnyCameraButTheFirstSwitchesTheSteeringOffAndTheFirstBackOn)
{
    GM::s_mainPath = Path({Vector3{0, 60, 10}});
    Kart kart = MakeKart("Kart", Vector3f(0, 60, 0), false);
    TorqueLook* look = AddScript<TorqueLook>(kart.object);
    kart.car->set_AI(false);
    kart.car->get_transform()->set_eulerAngles(Vector3{0.0f, 90.0f, 0.0f});
    RunFrame(0.02);
    Raise(GM::SetCamera, 2);
    EXPECT_FALSE(look->get_enabled());
    look->_angle = 12.0f;
    look->direction = Vector3{0.0f, 0.0f, 3.0f};
    RunFor(0.1);
    EXPECT_EQ(look->get_angle(), 12.0f) << "no steering while off";
    ExpectNear(look->direction, Vector3{0.0f, 0.0f, 3.0f}, 0.0f);

    Subscribe(GM::SetWheelRotation, EventRecorder::Make("wheel")->Handler<brevix::ActionOf<Vector3>>("OnVector", 1));
    Raise(GM::SetCamera, 0);
    EXPECT_TRUE(look->get_enabled());
    Vector3 forward = kart.car->get_transform()->get_forward();
    ExpectNear(look->direction, forward, 0.0f);
    ASSERT_EQ(EventRecorder::Lines().size(), 1u);
    EXPECT_NEAR(forward.x, 1.0f, 1e-3f);
    EXPECT_EQ(EventRecorder::Lines()[0].rfind("wheel (1, ", 0), 0u) << EventRecorder::Lines()[0];
}

TEST_F(SteeringTest, AWheelOnTheGroundAndASteeringColumnFollowTheAngleWhileTheSteeringIsOn)
{
    MakeGround("RA");
    GM::s_mainPath = Path({Vector3{0, 0, 0}, Vector3{0, 0, 100}});
    Kart kart = MakeKart("Kart", Vector3f(0, 0.7f, 0), true);
    TorqueLook* look = AddScript<TorqueLook>(kart.object);
    Race({kart.car});
    // A column that rolls about its own z from where it stood; a wheel on the ground and one
    // whose collider hangs in the air, each with its own probe (set up before it wakes).
    Ormel::GameObject* columnObject = Make("Column", Vector3f(0, 1, 0.5f), {}, kart.object);
    columnObject->GetTransform()->SetLocalEulerAngles(Vector3f(0, 0, 10));
    auto* column = AddScript<SyncronizeRotation>(columnObject);
    column->look = look;
    Ormel::GameObject* loose = Make("Loose", Vector3f(0, 40, 0), {kClassRigidbody});
    Ormel::GameObject* looseWheel = Make("LooseWheel", Vector3f(0, 40, 0), {kClassWheelCollider}, loose);
    std::vector<WheelSincronize*> wheels;
    std::vector<SyncronizeRotation*> steered;
    for (WheelCollider* collider : {kart.colliders[1], Native<WheelCollider>(looseWheel)})
    {
        Ormel::GameObject* model = Make("Model", Vector3f(0.8f, 0.7f, 1.1f), {}, kart.object);
        model->SetActive(false);
        EXPECT_NE(CreateAndAddComponent(*model, kClassAudioSource, nullptr), nullptr);
        wheels.push_back(AddScript<WheelSincronize>(model));
        wheels.back()->CorrespondingCollider = Twin<OrmelEngine::WheelCollider>(collider);
        steered.push_back(AddScript<SyncronizeRotation>(model));
        steered.back()->look = look;
        model->SetActive(true);
    }
    RunFor(0.5);
    ASSERT_TRUE(wheels[0]->CorrespondingCollider->get_isGrounded());
    ASSERT_FALSE(wheels[1]->CorrespondingCollider->get_isGrounded());
    EXPECT_NEAR(column->oRot, 10.0f, 1e-4f);
    EXPECT_EQ(steered[0]->ws, wheels[0]);
    EXPECT_EQ(column->ws, nullptr);

    // Called by hand after frames of 0.02 s, with the angle where the test puts it.
    auto follow = [&] {
        column->Update();
        for (SyncronizeRotation* rotation : steered)
            rotation->Update();
    };
    look->_angle = 30.0f;
    auto* columnTransform = column->get_transform();
    columnTransform->set_localEulerAngles(Vector3{0.0f, 0.0f, 10.0f});
    for (WheelSincronize* wheel : wheels)
        wheel->set_steerAngle(0.0f);
    look->set_enabled(false);
    follow();
    EXPECT_NEAR(columnTransform->get_localEulerAngles().z, 10.0f, 1e-4f) << "the steering is off";
    EXPECT_EQ(wheels[0]->get_steerAngle(), 0.0f);

    look->set_enabled(true);
    follow();
    // The column a tenth of the way to 10 + 30, the grounded wheel a fiftieth of the way to 30.
    EXPECT_NEAR(columnTransform->get_localEulerAngles().z, 13.0f, 1e-3f);
    EXPECT_NEAR(wheels[0]->get_steerAngle(), 0.6f, 1e-5f);
    EXPECT_EQ(wheels[1]->get_steerAngle(), 0.0f) << "in the air";
}

TEST_F(SteeringTest, OnlyTheFirstIPadsTheFirstMiniAndUnknownIPadsLieInLandscape)
{
    struct Case
    {
        const char* model;
        OrmelEngine::iPhoneGeneration generation;
        NaturalOrientation::TypeOrientation orientation;
    };
    using G = OrmelEngine::iPhoneGeneration;
    using O = NaturalOrientation::TypeOrientation;
    const Case cases[] = {
        {"iPad1,1", G::iPad1Gen, O::LANDSCAPE},      {"iPad2,1", G::iPad2Gen, O::LANDSCAPE},
        {"iPad3,1", G::iPad3Gen, O::LANDSCAPE},      {"iPad3,4", G::iPad4Gen, O::LANDSCAPE},
        {"iPad2,5", G::iPadMini1Gen, O::LANDSCAPE},  {"iPad99,1", G::iPadUnknown, O::LANDSCAPE},
        {"iPad4,1", G::iPad5Gen, O::PORTRAIT},       {"iPad4,4", G::iPadMini2Gen, O::PORTRAIT},
        {"iPhone7,2", G::iPhone6, O::PORTRAIT},      {"Desk", G::Unknown, O::PORTRAIT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.model);
        apple::SetDeviceModel(c.model);
        ASSERT_EQ(OrmelEngine::iPhone::get_generation(), c.generation);
        EXPECT_EQ(NaturalOrientation::GetDeviceDefaultOrientation(), c.orientation);
    }
    apple::SetDeviceModel("");
}
} // namespace racetest
