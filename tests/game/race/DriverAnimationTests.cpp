// The driver's animations and the kart's start animation: the gesture at the start and the wait
// for the race, the turning poses by the smoothed angle and their way back, the turbo pose, the
// impacts by side and the daze, the celebration of a gained place, a driver short of clips, and
// the kart rocking on the grid until the race starts.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Physics/Rigidbody.h"
#include "game/race/PlayerAnimation.h"
#include "game/race/TorqueLook.h"
#include "game/race/VehicleManager.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/race/RaceTestSupport.h"

namespace racetest
{
using namespace Game;
using OrmelEngine::Vector3;
using Lines = std::vector<std::string>;
using State = PlayerAnimation::State;

namespace
{
const std::initializer_list<const char*> kEveryClip = {
    "Start_Race", "Right_Turn", "Left_Turn",    "Right_Turn_B", "Left_Turn_B",  "Idle",
    "Turbo",      "Beat",       "Front_Impact", "Right_Impact", "Left_Impact", "Dazed_Attack"};

class DriverAnimationTest : public RaceTest
{
protected:
    // A kart standing for its driver, whose steering is off so that the test sets the angle
    // it publishes; top speed 1 × GM.maxVel. The driver model is a child with the clips named,
    // none for a kart without a driver.
    PlayerAnimation* MakeDriver(std::initializer_list<const char*> clips, bool withDriver = true)
    {
        m_Car = MakeMarker("Kart", Vector3f(3, 0, 4), false);
        LeaveRaceStart(m_Car);
        m_Car->properties = VehicleProperties::Create(Text("Kart"), 0, Text("CHS-001"), Text("ESC-001"),
                                                      Text("WHL-001"), 1.0f, 1.0f, 1.0f);
        auto* kart = static_cast<Ormel::GameObject*>(PPtrToObject(m_Car->get_gameObject()->GetInstanceID()));
        m_Look = AddScript<TorqueLook>(kart);
        m_Look->set_enabled(false);
        if (withDriver)
        {
            m_Animation = Native<Animation>(Make("Driver", Vector3f(3, 0.5f, 4), {kClassAnimation}, kart));
            for (const char* name : clips)
            {
                auto* clip = static_cast<AnimationClip*>(
                    CreateObjectOfClass(kClassAnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
                clip->SetName(name);
                m_Made.push_back(clip->GetInstanceID());
                m_Animation->AddClip(clip->GetInstanceID());
            }
            m_Car->anim = Twin<OrmelEngine::Animation>(m_Animation);
        }
        return AddScript<PlayerAnimation>(kart);
    }
    // The requests the driver's animation played since the last call.
    Lines Played()
    {
        Lines lines;
        const auto& history = m_Animation->GetHistory();
        for (size_t i = m_Seen; i < history.size(); ++i)
            lines.push_back((history[i].queued ? "queued " : "faded ") + history[i].clip);
        m_Seen = history.size();
        return lines;
    }
    void Place(int32_t place)
    {
        if (GM::positionsDic == nullptr)
            GM::positionsDic = brevix::Dictionary<Car*, int32_t>::Create();
        GM::positionsDic->set_Item(m_Car, place);
    }
    // One frame of the driver by hand, the steering at `published` and the smoothed angle
    // starting at `smoothed`.
    void Steer(PlayerAnimation* driver, float published, float smoothed)
    {
        m_Look->_angle = published;
        driver->angle = smoothed;
        driver->Update();
    }

    Car* m_Car = nullptr;
    TorqueLook* m_Look = nullptr;
    Animation* m_Animation = nullptr;
    size_t m_Seen = 0;
};
} // namespace

TEST_F(DriverAnimationTest, TheDriverGesturesAtTheStartAndWaitsForTheRaceWhichHeJoinsOnce)
{
    PlayerAnimation* driver = MakeDriver(kEveryClip);
    EXPECT_EQ(driver->state, State::front);
    RunFrame(0.02);
    EXPECT_FALSE(driver->get_enabled());
    EXPECT_EQ(Played(), (Lines{"faded Start_Race"}));
    EXPECT_EQ(driver->anim, m_Car->anim);
    EXPECT_NE(driver->aright, nullptr);
    EXPECT_NE(driver->turbo, nullptr);

    Place(2);
    Raise(GM::Start);
    EXPECT_TRUE(driver->get_enabled());
    EXPECT_EQ(driver->oldPos, 2);
    EXPECT_EQ(driver->startTime, OrmelEngine::Time::get_time());
    // It left the race start: a second one changes nothing.
    Place(3);
    Raise(GM::Start);
    EXPECT_EQ(driver->oldPos, 2);

    // A kart with no driver model at all animates nothing and fails at nothing.
    LogRecorder log;
    PlayerAnimation* none = MakeDriver({}, false);
    Place(0);
    RunFrame(0.02);
    Raise(GM::Start);
    RunFor(0.1);
    EXPECT_TRUE(none->get_enabled());
    EXPECT_EQ(none->anim, nullptr);
    EXPECT_EQ(log.Count(), 0u) << log.GetMessages()[0].text;

    // Added alone, the driver brings the kart, its body and its steering along.
    Ormel::GameObject* bare = Make("Bare", Vector3f(0, 50, 0));
    AddScript<PlayerAnimation>(bare);
    auto* scripted = Twin<OrmelEngine::GameObject>(bare);
    EXPECT_NE(scripted->GetComponent<Car>(), nullptr);
    EXPECT_NE(scripted->GetComponent<TorqueLook>(), nullptr);
    EXPECT_NE(bare->QueryComponent(kClassRigidbody), nullptr);
}

TEST_F(DriverAnimationTest, TheDriverLeansBeyondASmoothedSevenAndAHalfAndComesBackThroughTheTurnsWayOut)
{
    PlayerAnimation* driver = MakeDriver(kEveryClip);
    RunFrame(0.02);
    Played();
    struct Step
    {
        const char* what;
        float published, smoothed;
        State before, after;
        Lines played;
    };
    const Step steps[] = {
        {"exactly 7.5", 7.5f, 7.5f, State::front, State::front, {}},
        {"exactly -7.5", -7.5f, -7.5f, State::front, State::front, {}},
        // 7.5 + (40 - 7.5) × 0.02 × 2.
        {"past 7.5", 40.0f, 7.5f, State::front, State::right, {"faded Right_Turn"}},
        {"still right", 40.0f, 20.0f, State::right, State::right, {}},
        {"back to 7.5", 7.5f, 7.5f, State::right, State::right, {}},
        {"centred", 0.0f, 0.0f, State::right, State::front, {"faded Right_Turn_B", "queued Idle"}},
        {"left", -40.0f, -7.5f, State::front, State::left, {"faded Left_Turn"}},
        {"straight from the left to the right", 40.0f, 7.5f, State::left, State::right, {"faded Right_Turn"}},
        {"left again", -40.0f, -30.0f, State::right, State::left, {"faded Left_Turn"}},
        {"centred from the left", 1.0f, 1.0f, State::left, State::front, {"faded Left_Turn_B", "queued Idle"}},
        {"centred after a turbo", 0.0f, 0.0f, State::turbo, State::front, {"faded Idle"}},
        {"centred after a hit", 0.0f, 0.0f, State::damage, State::front, {"faded Idle"}},
        {"smoothed short of the turn", 40.0f, 0.0f, State::front, State::front, {}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        driver->state = step.before;
        Steer(driver, step.published, step.smoothed);
        EXPECT_EQ(driver->state, step.after);
        EXPECT_EQ(Played(), step.played);
    }
    EXPECT_FLOAT_EQ(driver->angle, 40.0f * 0.04f);
}

TEST_F(DriverAnimationTest, AtTurboSpeedTheTurboPoseHoldsAndTheTurnsWait)
{
    // Top speed is 5: the pose comes when the whole part of the speed is above 5.25.
    PlayerAnimation* driver = MakeDriver(kEveryClip);
    RunFrame(0.02);
    Played();
    struct Step
    {
        float speed;
        State before, after;
        Lines played;
    };
    const Step steps[] = {
        {6.9f, State::front, State::turbo, {"faded Turbo"}},
        {6.9f, State::turbo, State::turbo, {}},
        {5.99f, State::turbo, State::right, {"faded Right_Turn"}},
        {6.0f, State::right, State::turbo, {"faded Turbo"}},
        {6.0f, State::left, State::turbo, {"faded Turbo"}},
        {8.0f, State::damage, State::damage, {}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.speed);
        driver->state = step.before;
        m_Car->set_velMag(step.speed);
        Steer(driver, 40.0f, 20.0f);
        EXPECT_EQ(driver->state, step.after);
        EXPECT_EQ(Played(), step.played);
        if (step.speed >= 6.0f)
        {
            EXPECT_EQ(driver->angle, 20.0f) << "the angle is not followed at turbo speed";
        }
    }

    // A driver without the pose keeps his and still does not turn.
    PlayerAnimation* plain = MakeDriver({"Right_Turn", "Left_Turn", "Idle"});
    m_Seen = 0;
    RunFrame(0.02);
    m_Car->set_velMag(7.0f);
    Steer(plain, 40.0f, 20.0f);
    EXPECT_EQ(plain->state, State::front);
    EXPECT_EQ(Played(), Lines{});
}

TEST_F(DriverAnimationTest, AHitPlaysTheImpactOfItsSideAndADazeFreezesThePosesForItsTime)
{
    PlayerAnimation* driver = MakeDriver(kEveryClip);
    // Turned a quarter to the right: the kart's own axes are not the world's.
    m_Car->get_transform()->set_eulerAngles(Vector3{0.0f, 90.0f, 0.0f});
    RunFrame(0.02);
    Played();
    struct Case
    {
        Vector3 local;
        const char* clip;
        bool turned;
    };
    // The ties are exact only on a kart facing the world's way.
    const Case cases[] = {
        {{0, 0, 2}, "Front_Impact", true},  {{0, 0, -2}, "Front_Impact", true}, {{2, 0, 1}, "Right_Impact", true},
        {{-2, 0, -1}, "Left_Impact", true}, {{1, 0, 1}, "Right_Impact", false}, {{-1, 0, -1}, "Left_Impact", false},
        {{0, 2, 0}, "Left_Impact", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.clip);
        m_Car->get_transform()->set_eulerAngles(Vector3{0.0f, c.turned ? 90.0f : 0.0f, 0.0f});
        driver->state = State::left;
        driver->dTime = 0.0f;
        driver->CollisionPosition(m_Car->get_transform()->TransformPoint(c.local));
        EXPECT_EQ(driver->state, State::damage);
        EXPECT_EQ(driver->dTime, 1.0f);
        EXPECT_EQ(Played(), Lines{std::string("faded ") + c.clip});
    }

    // While the hit lasts, nothing changes the pose; the time runs out frame by frame.
    for (int frame = 0; frame < 49; ++frame)
        Steer(driver, 40.0f, 40.0f);
    EXPECT_EQ(driver->state, State::damage);
    EXPECT_EQ(Played(), Lines{});
    EXPECT_NEAR(driver->dTime, 0.02f, 1e-4f);

    driver->Damage(2.5f);
    EXPECT_EQ(driver->dTime, 2.5f);
    EXPECT_EQ(driver->state, State::damage);
    EXPECT_EQ(Played(), Lines{"faded Dazed_Attack"});

    // A driver without those clips is still hit.
    PlayerAnimation* plain = MakeDriver({"Idle"});
    m_Seen = 0;
    RunFrame(0.02);
    plain->CollisionPosition(m_Car->get_transform()->TransformPoint(Vector3{0, 0, 3}));
    EXPECT_EQ(plain->state, State::damage);
    plain->state = State::front;
    plain->Damage(1.5f);
    EXPECT_EQ(plain->state, State::damage);
    EXPECT_EQ(plain->dTime, 1.5f);
    EXPECT_EQ(Played(), Lines{});
}

TEST_F(DriverAnimationTest, AGainedPlaceIsCelebratedAfterTheFirstTenSecondsUnlessItIsLostFirst)
{
    PlayerAnimation* driver = MakeDriver(kEveryClip);
    RunFrame(0.02);
    Played();
    Place(3);
    Raise(GM::Start);
    brevix::String* beat = Text("BeatAnim");

    // Within the first ten seconds a gain is only noted.
    Place(2);
    RunFrame(0.02);
    EXPECT_FALSE(driver->IsInvoking(beat));
    EXPECT_EQ(driver->oldPos, 2);

    driver->startTime -= 10.0f;
    Place(1);
    RunFrame(0.02);
    EXPECT_TRUE(driver->IsInvoking(beat));
    RunFor(0.5);
    // A further gain does not put it off.
    Place(0);
    RunFor(0.2);
    EXPECT_EQ(Played(), Lines{});
    RunFor(0.06);
    EXPECT_EQ(Played(), Lines{"faded Beat"});
    EXPECT_FALSE(driver->IsInvoking(beat));
    EXPECT_GT(driver->dTime, 0.9f);

    // A place gained and lost again before the celebration: none.
    RunFor(1.0);
    Place(2);
    RunFrame(0.02);
    Place(1);
    RunFrame(0.02);
    EXPECT_TRUE(driver->IsInvoking(beat));
    Place(3);
    RunFrame(0.02);
    EXPECT_FALSE(driver->IsInvoking(beat));
    RunFor(1.0);
    EXPECT_EQ(Played(), Lines{});
}

TEST_F(DriverAnimationTest, ADriverWithoutTheRightTurnNeverComesBackToTheFrontByAngle)
{
    PlayerAnimation* driver = MakeDriver({"Left_Turn", "Left_Turn_B", "Idle", "Turbo"});
    RunFrame(0.02);
    Steer(driver, -40.0f, -7.5f);
    EXPECT_EQ(driver->state, State::left);
    EXPECT_EQ(Played(), Lines{"faded Left_Turn"});
    Steer(driver, 0.0f, 0.0f);
    EXPECT_EQ(driver->state, State::left);
    m_Car->set_velMag(7.0f);
    Steer(driver, 0.0f, 0.0f);
    m_Car->set_velMag(0.0f);
    Steer(driver, 0.0f, 0.0f);
    Steer(driver, 30.0f, 30.0f);
    EXPECT_EQ(driver->state, State::turbo);
    EXPECT_EQ(Played(), Lines{"faded Turbo"});
}

TEST_F(DriverAnimationTest, OnTheGridTheKartRocksItsCentreOfMassBackFastAndForwardSlowlyUntilTheStart)
{
    Ormel::GameObject* kart = Make("Kart", Vector3f(0, 0, 0), {kClassRigidbody});
    auto* body = Native<Rigidbody>(kart);
    body->SetUseGravity(false);
    auto* rocking = AddScript<VehicleStartAnimation>(kart);
    RunFrame(0.02);
    // Each frame the centre of mass moves its share (frame × speed) toward the target it had.
    std::vector<std::pair<float, float>> targets;
    for (int frame = 0; frame < 100; ++frame)
    {
        Vector3 center = rocking->center;
        float speed = rocking->speed;
        if (targets.empty() || targets.back().first != center.z)
            targets.emplace_back(center.z, speed);
        float before = body->GetCenterOfMass().z;
        RunFrame(0.02);
        EXPECT_NEAR(body->GetCenterOfMass().z, before + (center.z - before) * 0.02f * speed, 1e-6f) << frame;
        EXPECT_EQ(body->GetCenterOfMass().x, 0.0f);
    }
    // Two seconds hold at least two swaps of 0.4 to 1 s.
    ASSERT_GE(targets.size(), 3u);
    for (size_t i = 0; i < targets.size(); ++i)
    {
        bool rear = i % 2 == 0;
        EXPECT_FLOAT_EQ(targets[i].first, rear ? -0.08f : 0.04f);
        EXPECT_EQ(targets[i].second, rear ? 10.0f : 2.0f);
    }

    Raise(GM::Start);
    RunFrame(0.02);
    Vector3f held = body->GetCenterOfMass();
    RunFor(1.0);
    EXPECT_EQ(body->GetCenterOfMass().z, held.z);
    EXPECT_EQ(kart->QueryComponent(kClassBrevixBehaviour), nullptr) << "the component is gone";
    EXPECT_EQ(GM::Start, nullptr);
}
} // namespace racetest
