// Objects on the race's main path: the hopper beside the path at its height above the ground,
// round the loop and with no ground under it or under its next point, the chaser that steers
// away from karts once its first half second is over, and the preview of the road ahead.
#include <gtest/gtest.h>

#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "game/race/AITarget.h"
#include "game/race/FollowPath.h"
#include "tests/game/race/PickUpTestSupport.h"

namespace racetest
{
using namespace Game;
using OrmelEngine::Vector3;

namespace
{
class PathFollowTest : public PickUpTest
{
protected:
    // A line of points 10 apart along z from the origin to 30.
    static void LinePath() { SetMainPath({Vector3{0, 0, 0}, Vector3{0, 0, 10}, Vector3{0, 0, 20}, Vector3{0, 0, 30}}); }
    FollowPath* Hopper(Vector3f at)
    {
        FollowPath* hopper = AddScript<FollowPath>(Make("Hopper", at));
        RunFrame(0.02);
        return hopper;
    }
};
} // namespace

TEST_F(PathFollowTest, AHopperKeepsItsSideDistanceAndClampedHeightAndGoesOnFromTheLastPointToTheFirst)
{
    LayerGround();
    LinePath();
    struct Row
    {
        const char* what;
        Vector3f start;
        float mag, height;
    };
    const Row rows[] = {{"hovering 2 up, 2 aside", Vector3f(2, 2, 0), 2.0f, 0.75f},
                        {"lying on the ground", Vector3f(2, 0, 0), 2.0f, 0.25f},
                        {"on the path line", Vector3f(0, 0.5f, 0), 0.0f, 0.5f}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        FollowPath* hopper = Hopper(row.start);
        ASSERT_TRUE(Alive(hopper));
        EXPECT_NEAR(hopper->mag, row.mag, 1e-5f);
        EXPECT_NEAR(hopper->height, row.height, 1e-5f);
        EXPECT_EQ(hopper->length, 4);
        // 10 a second: round the loop of 30 out and 30 back in about 6 s; every destination
        // lies beside the path at the height above the ground.
        std::vector<int> indices = {hopper->closestIndex};
        for (int frame = 0; frame < 400; ++frame)
        {
            RunFrame(0.02);
            if (hopper->closestIndex != indices.back())
            {
                indices.push_back(hopper->closestIndex);
                // The kit's rays stop within a hair of the ground box.
                ExpectNear(hopper->dest, Vector3{row.mag, row.height, 10.0f * (float)hopper->closestIndex}, 2e-3f);
            }
            if (frame > 250)
            {
                Vector3 at = hopper->get_transform()->get_position();
                EXPECT_NEAR(at.x, row.mag, 3e-3f);
                EXPECT_NEAR(at.y, row.height, 3e-3f);
            }
        }
        ASSERT_GE(indices.size(), 5u);
        EXPECT_EQ(std::vector<int>(indices.begin(), indices.begin() + 5), (std::vector<int>{1, 2, 3, 0, 1}));
        OrmelEngine::Object::DestroyImmediate(hopper->get_gameObject());
    }
}

TEST_F(PathFollowTest, AHopperWithNoGroundUnderItGoesAtOnceAndOneWithNoneUnderItsNextPointHeadsForThePointRaised)
{
    // Ground with its top at -1, only under the first 15 units of the path.
    LayerGround(Vector3f(0, -1, 0), Vector3f(20, 1, 30));
    LinePath();
    FollowPath* outside = Hopper(Vector3f(0, 1, 40));
    EXPECT_FALSE(Alive(outside));

    FollowPath* hopper = Hopper(Vector3f(1, 0.5f, 0));
    ASSERT_TRUE(Alive(hopper));
    EXPECT_NEAR(hopper->height, 0.75f, 1e-5f);
    ASSERT_EQ(hopper->closestIndex, 1);
    float side = hopper->mag;
    ExpectNear(hopper->dest, Vector3{side, -1.0f + 0.75f, 10}, 2e-3f, "over ground");
    while (hopper->closestIndex == 1)
        RunFrame(0.02);
    ExpectNear(hopper->dest, Vector3{side, 0.75f, 20}, 1e-4f, "no ground: the point itself, raised");

    // A path of one point right under the hopper lets go after one lap of it.
    SetMainPath({Vector3{5, -1, 0}});
    FollowPath* stuck = Hopper(Vector3f(5, -0.5f, 0));
    RunFor(0.1);
    EXPECT_TRUE(Alive(stuck));
}

TEST_F(PathFollowTest, AChaserIgnoresKartsForHalfASecondThenSteersAwayFromThoseWithin5)
{
    SetMainPath({Vector3{0, 0, 0}, Vector3{0, 0, 10}, Vector3{0, 0, 20}, Vector3{0, 0, 30}});
    Car* near = MakeMarker("Near", Vector3f(100, 0, 0));
    Car* other = MakeMarker("Other", Vector3f(-100, 0, 0));
    auto* cars = brevix::NewArray<Car*>(2);
    (*cars)[0] = near;
    (*cars)[1] = other;
    GM::cars = cars;
    Ormel::GameObject* object = Make("Chaser", Vector3f(1, 1, 0));
    auto* chaser = AddScript<ObjectFollowPath>(object);
    RunFrame(0.02);
    ASSERT_NE(chaser->aiTarget, nullptr);
    // Its own offset from the path is added to the one it was given.
    ExpectNear(chaser->offset, Vector3{1, 2, 0}, 1e-5f);
    chaser->set_enabled(false);

    // One step by hand from a known place: the heading is toward the target and offset, less the
    // karts' push.
    auto step = [&](Vector3 nearAt, Vector3 otherAt) {
        OrmelEngine::Transform* self = chaser->get_transform();
        self->set_position(Vector3{1, 1, 0});
        near->get_transform()->set_position(nearAt);
        other->get_transform()->set_position(otherAt);
        Vector3 target = chaser->aiTarget->get_transform()->get_position();
        chaser->Update();
        return std::make_pair(chaser->direction, target + chaser->offset - Vector3{1, 1, 0});
    };
    auto [early, earlyAim] = step(Vector3{4, 1, 0}, Vector3{1, 1, 4});
    ExpectNear(early, earlyAim.get_normalized(), 1e-5f, "ignored at first");

    RunFor(0.6);
    struct Row
    {
        const char* what;
        Vector3 near, other;
        Vector3 avoid;
    };
    const Row rows[] = {{"one at 3: 0.2 toward it", Vector3{4, 1, 0}, Vector3{-100, 0, 0}, Vector3{0.2f, 0, 0}},
                        {"one at exactly 5: nothing", Vector3{6, 1, 0}, Vector3{-100, 0, 0}, Vector3{0, 0, 0}},
                        {"at 3 and at 4: the mean", Vector3{4, 1, 0}, Vector3{1, 1, 4}, Vector3{0.1f, 0, 0.05f}}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        auto [direction, aim] = step(row.near, row.other);
        ExpectNear(direction, (aim - row.avoid).get_normalized(), 1e-5f);
    }

    // The target goes with it.
    AITarget* target = chaser->aiTarget;
    OrmelEngine::Object::Destroy(chaser->get_gameObject());
    RunFrame(0.02);
    RunFrame(0.02);
    EXPECT_FALSE(Alive(target));
}

TEST_F(PathFollowTest, ThePreviewWaitsSwitchedOffThenLaysItsMarkersBesideThePathAheadOfThePlayersKart)
{
    LayerGround();
    std::vector<Vector3> path;
    for (int z = 0; z <= 60; ++z)
        path.push_back(Vector3{0, 0, (float)z});
    SetMainPath(path);
    Car* kart = MakeMarker("Player", Vector3f(1, 0.5f, 10), false);
    GM::mainCar = kart;
    Ormel::GameObject* object = Make("Preview", Vector3f(0, 0, 0));
    auto* preview = AddScript<PathPreview>(object);
    preview->pathPoints = brevix::NewArray<OrmelEngine::Transform*>(3);
    for (int k = 0; k < 3; ++k)
        (*preview->pathPoints)[k] = Script(Make("Marker", Vector3f(0, 0, 0)));
    RunFrame(0.02);
    EXPECT_FALSE(object->IsActive()) << "until something switches it on";
    ASSERT_NE(preview->positions, nullptr);
    EXPECT_EQ(preview->positions->Count(), PathPreview::kSamples);

    object->Activate();
    RunFor(3.0);
    Vector3 at = kart->get_transform()->get_position();
    float height = std::min(std::max(at.y, 0.25f), 0.75f);
    float lastZ = at.z;
    for (int k = 0; k < 3; ++k)
    {
        Vector3 marker = (*preview->pathPoints)[k]->get_position();
        SCOPED_TRACE(k);
        EXPECT_NEAR(marker.x, 1.0f, 0.01f);
        EXPECT_NEAR(marker.y, height, 0.01f);
        EXPECT_GT(marker.z, lastZ);
        lastZ = marker.z;
    }
    ExpectNear((*preview->pathPoints)[0]->get_position(), Vector3{1, height, 11}, 0.01f, "the first sample");
}
} // namespace racetest
