// The computer drivers' target point: where it starts, its walk along the racing line, the jump
// back to a kart that fell behind, the last sample held until the next lap, its schedule, and
// the searches on the race's main path.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/GameCode/TimeManager.h"

#include "game/race/AITarget.h"
#include "tests/game/race/RaceTestSupport.h"

namespace racetest
{
using namespace Game;
using OrmelEngine::Vector3;

namespace
{
class ComputerDriverTest : public RaceTest
{
protected:
    // Samples one unit apart along +z from the origin.
    static brevix::Array<Vector3>* StraightLine(int samples)
    {
        auto* path = brevix::NewArray<Vector3>((uint64_t)samples);
        for (int i = 0; i < samples; ++i)
            (*path)[i] = Vector3{0.0f, 0.0f, (float)i};
        return path;
    }
    static void MoveTo(Car* car, float z) { car->get_transform()->set_position(Vector3{0.0f, 0.0f, z}); }
    static float TargetZ(AITarget* target) { return target->get_transform()->get_position().z; }
};
} // namespace

TEST_F(ComputerDriverTest, TheTargetStartsOnTheSampleNearestOneUnitAheadOfItsKart)
{
    Car* car = MakeMarker("Kart", Vector3f(0, 0, 10));
    car->get_transform()->set_eulerAngles(Vector3{0.0f, 180.0f, 0.0f});
    AITarget* target = AITarget::Create(StraightLine(100), car->get_transform());
    EXPECT_EQ(brevix::ToUtf8(target->get_gameObject()->get_name()), "AITarget_Kart");
    // Facing -z: one unit ahead is sample 9.
    EXPECT_EQ(target->get_index(), 9);
    EXPECT_EQ(TargetZ(target), 9.0f);
    EXPECT_TRUE(target->get_transform()->get_parent() == nullptr);
}

TEST_F(ComputerDriverTest, TheTargetWalksOnWhileNearerThanThreeAndJumpsBackBeyondFive)
{
    Car* car = MakeMarker("Kart", Vector3f(0, 0, 10));
    AITarget* target = AITarget::Create(StraightLine(100), car->get_transform());
    ASSERT_EQ(target->get_index(), 11);
    // Point by point until the target is at least 3 away.
    target->Calculate();
    EXPECT_EQ(target->get_index(), 13);
    EXPECT_EQ(TargetZ(target), 13.0f);
    EXPECT_EQ(target->get_distance(), 3.0f);
    // 5 away: neither moves on nor jumps.
    MoveTo(car, 8.0f);
    target->Calculate();
    EXPECT_EQ(target->get_index(), 13);
    // Past 5 away: back to the sample one unit ahead of the kart.
    MoveTo(car, 30.0f);
    target->Calculate();
    EXPECT_EQ(target->get_index(), 31);
    EXPECT_EQ(TargetZ(target), 31.0f);
    MoveTo(car, 7.9f);
    target->Calculate();
    EXPECT_EQ(target->get_index(), 9);
}

TEST_F(ComputerDriverTest, AtTheLastSampleTheTargetStaysUntilTheKartsNextLapSendsItToTheFirst)
{
    // A closed line: 100 samples one unit apart round a circle, the last next to the first.
    const float radius = 100.0f / (2.0f * 3.14159265f);
    auto* loop = brevix::NewArray<Vector3>(100);
    for (int i = 0; i < 100; ++i)
    {
        float angle = 2.0f * 3.14159265f * (float)i / 100.0f;
        (*loop)[i] = Vector3{radius * std::sin(angle), 0.0f, radius * std::cos(angle)};
    }
    Car* car = MakeMarker("Kart", Vector3f((*loop)[98].x, 0, (*loop)[98].z));
    AITarget* target = AITarget::Create(loop, car->get_transform());
    target->set_car(car);
    for (int i = 0; i < 3; ++i)
    {
        target->Calculate();
        EXPECT_EQ(target->get_index(), 99);
    }
    car->set_lap(4);
    EXPECT_EQ(target->get_index(), 0);
    EXPECT_EQ(target->get_transform()->get_position().x, (*loop)[99].x) << "the target moves at the next update";
    // From the first sample on, until it is 3 ahead again.
    target->Calculate();
    EXPECT_EQ(target->get_index(), 2);
    EXPECT_GE(target->get_distance(), 3.0f);
}

TEST_F(ComputerDriverTest, TheTargetIsMovedFourTimesASecondFromARandomFirstUpdate)
{
    Car* car = MakeMarker("Kart", Vector3f(0, 0, 10));
    AITarget* target = AITarget::Create(StraightLine(200), car->get_transform());
    RunFrame(0.02);
    ASSERT_TRUE(target->IsInvoking(Text("Calculate")));
    double started = GetTimeManager().GetCurTime();
    std::vector<double> updates;
    target->_distance = -1.0f;
    for (int frame = 0; frame < 100; ++frame)
    {
        RunFrame(0.02);
        if (target->get_distance() != -1.0f)
        {
            updates.push_back(GetTimeManager().GetCurTime() - started);
            target->_distance = -1.0f;
        }
    }
    ASSERT_GE(updates.size(), 4u);
    EXPECT_LE(updates.front(), 1.02);
    for (size_t i = 1; i < updates.size(); ++i)
        EXPECT_NEAR(updates[i] - updates[i - 1], 0.25, 0.021) << i;
}

TEST_F(ComputerDriverTest, TheMainPathSearchesGiveTheFirstNearestSampleAndNothingWithoutPath)
{
    auto* path = brevix::NewArray<Vector3>(4);
    (*path)[0] = Vector3{0, 0, 0};
    (*path)[1] = Vector3{2, 0, 0};
    (*path)[2] = Vector3{4, 0, 0};
    (*path)[3] = Vector3{2, 0, 0};
    GM::s_mainPath = path;
    EXPECT_EQ(AITarget::FindClosestIndexOnMainPath(Vector3{2.2f, 0, 0}), 1);
    EXPECT_EQ(AITarget::FindClosestIndexOnMainPath(Vector3{9, 0, 0}), 2);
    EXPECT_EQ(AITarget::FindClosestPoint(Vector3{3.1f, 1, 0}).x, 4.0f);
    for (brevix::Array<Vector3>* none : {static_cast<brevix::Array<Vector3>*>(nullptr), brevix::NewArray<Vector3>(0)})
    {
        GM::s_mainPath = none;
        EXPECT_EQ(AITarget::FindClosestIndexOnMainPath(Vector3{1, 2, 3}), -1);
        Vector3 point = AITarget::FindClosestPoint(Vector3{1, 2, 3});
        EXPECT_EQ(point.x + point.y + point.z, 0.0f);
    }
    // A target on an empty line has no sample to stand on.
    Car* car = MakeMarker("Kart", Vector3f(0, 0, 0));
    EXPECT_EQ(RaisedBy([&] { AITarget::Create(brevix::NewArray<Vector3>(0), car->get_transform()); }),
              kIndexOutOfRange);
}
} // namespace racetest
