// The track ranking: checkpoint order, the graph, the smoothed route and its samples, laps
// through the checkpoints (skips, the wrong way, the new-lap sound), the periodic pass with its
// index walk, speed adjustments and places, and the checkpoint sets Setup refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Physics/Colliders.h"
#include "game/race/AITarget.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Math/Mathf.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/game/race/RaceTestSupport.h"

namespace racetest
{
using namespace Game;
using OrmelEngine::Mathf;
using Lines = std::vector<std::string>;

namespace
{
const std::vector<Vector3f> kSquare = {Vector3f(0, 0, 0), Vector3f(0, 0, 40), Vector3f(40, 0, 40), Vector3f(40, 0, 0)};

bool Near(OrmelEngine::Vector3 a, Vector3f b, float tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

class RaceRankingTest : public RaceTest
{
protected:
    // A track of the checkpoints with the race state set up on it.
    RaceRanking* Track(const std::vector<Vector3f>& positions, float pointDistance = 1.0f)
    {
        m_Checkpoints = MakeCheckpoints(positions);
        RaceRanking* ranking = MakeRanking(m_Checkpoints, pointDistance);
        GetGM()->Setup();
        return ranking;
    }
    // The karts of the race, the first the player's; the ranking's Start runs in the next
    // frame.
    std::vector<Car*> Field(std::vector<std::pair<Vector3f, bool>> karts)
    {
        std::vector<Car*> cars;
        GM::cars = brevix::NewArray<Car*>((uint64_t)karts.size());
        for (size_t i = 0; i < karts.size(); ++i)
        {
            cars.push_back(MakeMarker("Kart" + std::to_string(i), karts[i].first, karts[i].second));
            (*GM::cars)[i] = cars.back();
        }
        GM::mainCar = cars.front();
        RunFrame(0.02);
        return cars;
    }
    OrmelEngine::Collider* Checkpoint(int index)
    {
        return At(GM::get_checkPoints(), index)->GetComponent<OrmelEngine::Collider>();
    }
    static void Pass(Car* car, OrmelEngine::Collider* checkpoint) { Raise(GM::carInCheckpoint, car, checkpoint); }
    static Vector3f Sample(int index)
    {
        OrmelEngine::Vector3 v = At(GM::get_mainPath(), index);
        return Vector3f(v.x, v.y, v.z);
    }
    static void PlaceAt(Car* car, Vector3f position)
    {
        car->get_transform()->set_position(OrmelEngine::Vector3{position.x, position.y, position.z});
    }

    Ormel::GameObject* m_Checkpoints = nullptr;
};
} // namespace

TEST_F(RaceRankingTest, CheckpointsGoInOrdinalOrderOfTheirNamesAndEachNodeLeadsToTheNextTwo)
{
    m_Checkpoints = MakeCheckpoints({{"CP2", Vector3f(0, 0, 0)},
                                     {"CP10", Vector3f(0, 0, 30)},
                                     {"CP1", Vector3f(30, 0, 30)},
                                     {"CP3", Vector3f(30, 0, 0)},
                                     {"CP0", Vector3f(15, 0, -10)},
                                     {"CP4", Vector3f(40, 0, -10)}});
    RaceRanking* ranking = MakeRanking(m_Checkpoints);
    ranking->Setup();
    std::vector<std::string> order;
    for (OrmelEngine::Transform* waypoint : *ranking->get_Waypoints())
        order.push_back(Name(waypoint));
    EXPECT_EQ(order, (std::vector<std::string>{"CP0", "CP1", "CP10", "CP2", "CP3", "CP4"}));
    int n = (int)order.size();
    for (int i = 0; i < n; ++i)
    {
        brevix::Array<Node*>* nexts = At(ranking->nodes, i)->get_nexts();
        ASSERT_EQ(nexts->Count(), 2);
        EXPECT_EQ(Name((*nexts)[0]->get_node()), order[(i + 2) % n]) << i;
        EXPECT_EQ(Name((*nexts)[1]->get_node()), order[(i + 1) % n]) << i;
    }
}

TEST_F(RaceRankingTest, TheRouteStartsAndEndsAtTheFirstCheckpointAndItsClosingLegIsSmoothedLikeTheOthers)
{
    RaceRanking* ranking = Track(kSquare);
    EXPECT_EQ(ranking->get_Length(), 160.0f);
    const Vector3f start(0, 0.1f, 0);
    EXPECT_TRUE(Near(ranking->GetRoutePosition(0.0f), start, 1e-4f));
    EXPECT_TRUE(Near(ranking->GetRoutePosition(160.0f), start, 1e-4f));
    EXPECT_TRUE(Near(ranking->GetRoutePosition(320.0f), start, 1e-4f));
    // The middle of the first leg bulges 5 outwards; the closing leg's middle mirrors it
    // rather than standing still at the last checkpoint.
    EXPECT_TRUE(Near(ranking->GetRoutePosition(20.0f), Vector3f(-5, 0.1f, 20), 1e-3f));
    EXPECT_TRUE(Near(ranking->GetRoutePosition(140.0f), Vector3f(20, 0.1f, -5), 1e-3f));
    EXPECT_TRUE(Near(ranking->GetRoutePosition(-20.0f), Vector3f(20, 0.1f, -5), 1e-3f));

    // One sample a unit along the route, from one unit past the start.
    brevix::Array<OrmelEngine::Vector3>* path = ranking->get_mainPath();
    ASSERT_EQ(path->Count(), 160);
    EXPECT_TRUE(Near((*path)[19], Vector3f(-5, 0.1f, 20), 1e-3f));
    brevix::Array<float>* along = ranking->get_mainPathDistance();
    EXPECT_EQ((*along)[0], 0.0f);
    for (int k = 1; k < 160; ++k)
    {
        float step = (*along)[k] - (*along)[k - 1];
        ASSERT_GT(step, 0.5f) << k;
        ASSERT_LT(step, 1.5f) << k;
    }
}

TEST_F(RaceRankingTest, LapsCountAtTheStartFromEitherOfTheTwoCheckpointsBeforeIt)
{
    Track({Vector3f(0, 0, 0), Vector3f(0, 0, 20), Vector3f(0, 0, 40), Vector3f(20, 0, 40), Vector3f(40, 0, 40),
           Vector3f(40, 0, 0)});
    OrmelEngine::PlayerPrefs::SetFloat(Text("SoundVolume"), 0.5f);
    GM::laps = 3;
    std::vector<Car*> cars = Field({{Vector3f(0, 0, -2), false}, {Vector3f(2, 0, -2), true}});
    Car* player = cars[0];
    Car* rival = cars[1];
    Subscribe(GM::NewLap, EventRecorder::Make("new lap")->Handler<brevix::Action>("OnAction", 0));
    auto* source = Native<AudioSource>(m_Manager);
    // Every kart starts on the last checkpoint's node: the start line is the first it counts.
    EXPECT_EQ(player->get_currentNode()->get_node(), At(GM::get_checkPoints(), 5));

    Pass(player, Checkpoint(0));
    EXPECT_EQ(player->get_lap(), 1);
    EXPECT_EQ(player->get_pathIndex(), 0);
    // The wrong way through the start: not one of the two after checkpoint 1.
    Pass(player, Checkpoint(1));
    Pass(player, Checkpoint(0));
    EXPECT_EQ(player->get_lap(), 1);
    // One checkpoint skipped counts; two do not, and the kart goes on from where it was.
    Pass(player, Checkpoint(3));
    EXPECT_EQ(player->get_currentNode()->get_node(), At(GM::get_checkPoints(), 3));
    Pass(player, Checkpoint(0));
    EXPECT_EQ(player->get_lap(), 1);
    Pass(player, Checkpoint(5));
    Pass(player, Checkpoint(0));
    EXPECT_EQ(player->get_lap(), 2);
    for (int i : {1, 2, 3, 4, 5, 0})
        Pass(player, Checkpoint(i));
    EXPECT_EQ(player->get_lap(), 3);
    // A rival's laps raise nothing.
    Pass(rival, Checkpoint(0));
    EXPECT_EQ(rival->get_lap(), 1);
    // A collider that is no checkpoint is not looked at.
    Pass(player, Twin<OrmelEngine::Collider>(Native<BoxCollider>(MakeGround("RA"))));

    EXPECT_EQ(EventRecorder::Lines(), (Lines{"new lap", "new lap", "new lap"}));
    // The sound plays for laps 1 and 2, not for the lap that equals the race's laps.
    EXPECT_EQ(source->GetOneShotCount(), 2);
    EXPECT_EQ(source->GetLastOneShotVolume(), 0.5f);
}

TEST_F(RaceRankingTest, ThePassRunsFirstAfterOneSecondThenEveryQuarterOfGameTime)
{
    Track(kSquare);
    std::vector<Car*> cars = Field({{Vector3f(0, 0, 0), false}});
    cars[0]->distance = -1.0f;
    RunFor(0.96);
    EXPECT_EQ(cars[0]->distance, -1.0f);
    RunFor(0.06);
    EXPECT_NE(cars[0]->distance, -1.0f);
    cars[0]->distance = -1.0f;
    RunFor(0.2);
    EXPECT_EQ(cars[0]->distance, -1.0f);
    RunFor(0.06);
    EXPECT_NE(cars[0]->distance, -1.0f);
    // No pass while the game is paused.
    GetTimeManager().SetTimeScale(0.0f);
    cars[0]->distance = -1.0f;
    for (int i = 0; i < 30; ++i)
        RunFrame(0.02);
    EXPECT_EQ(cars[0]->distance, -1.0f);
}

TEST_F(RaceRankingTest, AKartFarFromItsSampleIsSearchedAgainExceptFromJustPastTheStartToTheLapsEnd)
{
    RaceRanking* ranking = Track(kSquare);
    std::vector<Car*> cars = Field({{Vector3f(0, 0, 0), false}, {Vector3f(0, 0, 0), true}});
    struct Case
    {
        int from;
        int expected;
    };
    for (const Case& c : {Case{30, 30}, Case{49, 49}, Case{50, 150}, Case{120, 150}})
    {
        SCOPED_TRACE(c.from);
        PlaceAt(cars[1], Sample(150));
        cars[1]->set_pathIndex(c.from);
        ranking->Calculate();
        // Found again at 150 or walked on by a step of less than 2 from it.
        if (c.expected == 150)
            EXPECT_NEAR(cars[1]->get_pathIndex(), 151, 1);
        else
            EXPECT_EQ(cars[1]->get_pathIndex(), c.expected);
    }
    // Near its sample a kart walks on to the first one at least 2 away.
    PlaceAt(cars[1], Sample(40));
    cars[1]->set_pathIndex(40);
    ranking->Calculate();
    int walked = cars[1]->get_pathIndex();
    EXPECT_GT(walked, 40);
    EXPECT_GE(Magnitude(Sample(walked) - Sample(40)), 2.0f);
    EXPECT_LT(Magnitude(Sample(walked - 1) - Sample(40)), 2.0f);
    EXPECT_EQ(cars[1]->distance, At(ranking->get_mainPathDistance(), walked));
}

TEST_F(RaceRankingTest, RandomFieldsRankAsTheirTrueProgressAlsoWithKartsAboutToCrossTheStartLine)
{
    // An odd lap length, so the last sample stops short of the line.
    RaceRanking* ranking = Track({Vector3f(0, 0, 0), Vector3f(0, 0, 40.3f), Vector3f(40, 0, 40.3f), Vector3f(40, 0, 0)});
    std::vector<Car*> cars = Field({{Vector3f(0, 0, 0), false}, {Vector3f(0, 0, 0), true}, {Vector3f(0, 0, 0), true},
                                    {Vector3f(0, 0, 0), true}, {Vector3f(0, 0, 0), true}});
    float length = ranking->get_Length();
    int samples = ranking->get_mainPath()->Count();
    std::mt19937 random(600);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int aboutToCross = 0;
    for (int field = 0; field < 600; ++field)
    {
        SCOPED_TRACE(field);
        // Progress along two laps, at least 10 apart; a kart stands on lap 1 or 2 at a distance
        // past the start line, up to 1.5 past it while its lap has not counted yet.
        std::vector<float> progress;
        while (progress.size() < cars.size())
        {
            float p = unit(random) < 0.3f ? length * (1.0f + (float)(progress.size() % 2)) - 3.0f + 4.5f * unit(random)
                                           : length * (1.0f + 2.0f * unit(random));
            bool apart = p >= length + 3.0f && p < 3.0f * length;
            for (float other : progress)
                apart = apart && std::fabs(other - p) >= 10.0f;
            if (apart)
                progress.push_back(p);
        }
        for (size_t i = 0; i < cars.size(); ++i)
        {
            int lap = (int)(progress[i] / length);
            float along = progress[i] - (float)lap * length;
            // Within the 3 before the line or the 1.5 past it before its trigger counts.
            if (along > length - 3.0f || along < 1.5f)
            {
                if (along < 1.5f)
                {
                    lap -= 1;
                    along += length;
                }
                ++aboutToCross;
            }
            OrmelEngine::Vector3 at = ranking->GetRoutePosition(along);
            PlaceAt(cars[i], Vector3f(at.x, at.y, at.z));
            cars[i]->_lap = lap;
            // Where the last pass left it: 6 behind, farther than a walk reaches.
            cars[i]->set_pathIndex(std::clamp((int)((along - 7.0f) / 1.0f), 0, samples - 1));
            progress[i] = (float)lap * length + along;
        }
        ranking->Calculate();
        std::vector<size_t> expected(cars.size());
        for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = i;
        std::sort(expected.begin(), expected.end(), [&](size_t a, size_t b) { return progress[a] > progress[b]; });
        for (size_t place = 0; place < expected.size(); ++place)
            ASSERT_EQ(At(GM::positions, (int)place), cars[expected[place]])
                << "place " << place << ", progress " << progress[expected[place]];
    }
    EXPECT_GT(aboutToCross, 300);
}

TEST_F(RaceRankingTest, ThePassAdjustsTheComputerDriversAroundThePlayerAndRanksByLapThenDistance)
{
    RaceRanking* ranking = Track(kSquare);
    std::vector<Car*> cars = Field({{Vector3f(0, 0, 0), false}, {Vector3f(0, 0, 0), true}, {Vector3f(0, 0, 0), true},
                                    {Vector3f(0, 0, 0), true}});
    struct Place
    {
        int sample;
        int lap;
    };
    const Place places[] = {{100, 1}, {20, 2}, {130, 1}, {60, 1}};
    for (int i = 0; i < 4; ++i)
    {
        PlaceAt(cars[i], Sample(places[i].sample));
        cars[i]->set_pathIndex(places[i].sample);
        cars[i]->_lap = places[i].lap;
    }
    float length = ranking->get_Length();
    auto progress = [&](Car* car) { return car->distance + length * (float)car->get_lap(); };
    for (bool tutorial : {false, true})
    {
        SCOPED_TRACE(tutorial);
        GM::inTutorial = tutorial;
        ranking->Calculate();
        float mean = (progress(cars[1]) + progress(cars[2]) + progress(cars[3])) / 3.0f;
        EXPECT_FLOAT_EQ(GM::medDistAI, mean);
        if (tutorial)
            EXPECT_EQ(GM::aIVelMulti, -0.05f);
        else
            EXPECT_FLOAT_EQ(GM::aIVelMulti, Mathf::Clamp((progress(cars[0]) - mean - 8.0f) * 0.01f, -0.5f, 0.2f));
        for (int i = 1; i < 4; ++i)
        {
            float expected = tutorial ? -0.3f : Mathf::Clamp((mean - progress(cars[i])) * 0.005f, -0.3f, 0.1f);
            EXPECT_FLOAT_EQ(cars[i]->distAcc, expected) << i;
        }
        // The player's own catch-up value is not written.
        EXPECT_EQ(cars[0]->distAcc, 0.0f);
        // Lap 2 first, then by distance along lap 1.
        std::vector<Car*> expected = {cars[1], cars[2], cars[0], cars[3]};
        for (int place = 0; place < 4; ++place)
        {
            EXPECT_EQ(At(GM::positions, place), expected[place]) << place;
            EXPECT_EQ(GM::GetPosition(expected[place]), place);
        }
        // Calculate walks each kart on; put them back for the second round.
        for (int i = 0; i < 4; ++i)
            cars[i]->set_pathIndex(places[i].sample);
    }
}

TEST_F(RaceRankingTest, WithoutComputerDrivenKartsTheMeanProgressIsZeroRatherThanNoNumber)
{
    RaceRanking* ranking = Track(kSquare);
    std::vector<Car*> cars = Field({{Vector3f(0, 0, 0), false}});
    PlaceAt(cars[0], Sample(100));
    cars[0]->set_pathIndex(100);
    ranking->Calculate();
    EXPECT_EQ(GM::medDistAI, 0.0f);
    EXPECT_FLOAT_EQ(GM::aIVelMulti, Mathf::Clamp((cars[0]->distance - 8.0f) * 0.01f, -0.5f, 0.2f));
    EXPECT_EQ(GM::aIVelMulti, 0.2f);
}

TEST_F(RaceRankingTest, CheckpointSetsThatMakeNoRouteAreRefusedWithScriptExceptions)
{
    // No checkpoint parent, and no object named "Checkpoints" to find one.
    RaceRanking* lost = MakeRanking(nullptr);
    EXPECT_EQ(RaisedBy([&] { lost->Setup(); }), kNullReference);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = 3.0e38f;
    struct Case
    {
        const char* what;
        std::vector<Vector3f> checkpoints;
        float pointDistance;
        const char* raised;
    };
    const std::string overflow = "OverflowException: Arithmetic operation resulted in an overflow.";
    const Case cases[] = {
        {"none", {}, 1.0f, kIndexOutOfRange},
        {"one", {Vector3f(1, 0, 1)}, 1.0f, kIndexOutOfRange},
        {"coincident", {Vector3f(5, 0, 5), Vector3f(5, 0, 5), Vector3f(5, 0, 5)}, 1.0f, kIndexOutOfRange},
        {"shorter than the spacing", {Vector3f(0, 0, 0), Vector3f(0, 0, 1)}, 5.0f, kIndexOutOfRange},
        {"not a number", {Vector3f(0, 0, 0), Vector3f(nan, 0, 10), Vector3f(10, 0, 10)}, 1.0f, overflow.c_str()},
        {"infinite lap", {Vector3f(0, 0, 0), Vector3f(huge, 0, 0), Vector3f(-huge, 0, 0)}, 1.0f, overflow.c_str()},
        {"no spacing", kSquare, 0.0f, overflow.c_str()},
        {"negative spacing", kSquare, -1.0f, overflow.c_str()},
        {"spacing not a number", kSquare, nan, overflow.c_str()},
        {"too many samples", kSquare, 1e-4f, overflow.c_str()},
    };
    // The physics kit refuses the checkpoints' triggers that are not finite, and says so.
    ConsoleCapture kitRefusals;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RaceRanking* ranking = MakeRanking(MakeCheckpoints(c.checkpoints), c.pointDistance);
        EXPECT_EQ(RaisedBy([&] { ranking->Setup(); }), c.raised);
    }
    // Spacings outside 0.1 to 5 that still make a route are taken.
    RaceRanking* wide = MakeRanking(MakeCheckpoints(kSquare), 8.0f);
    EXPECT_EQ(RaisedBy([&] { wide->Setup(); }), "");
    EXPECT_EQ(wide->get_mainPath()->Count(), 20);
}

TEST_F(RaceRankingTest, WithoutItsParentTheRankingFindsTheCheckpointsByName)
{
    MakeCheckpoints(kSquare);
    RaceRanking* ranking = MakeRanking(nullptr);
    ranking->Setup();
    EXPECT_EQ(Name(ranking->get_checkpointsParent()), "Checkpoints");
    EXPECT_EQ(ranking->get_Waypoints()->Count(), 4);
}
} // namespace racetest
