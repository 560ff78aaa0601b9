// The circuits' random placers, copies dropped near some of their spots each lap, and the
// rotators that turn only while seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "game/race/RandomObjectPlacer.h"
#include "tests/game/race/PickUpTestSupport.h"

namespace racetest
{
using namespace Game;
using OrmelEngine::Vector3;

namespace
{
class PlacerTest : public PickUpTest
{
protected:
    struct Spot
    {
        Vector3f at;
        Vector3f scale;
    };
    // A placer of kind T over the spots, woken with the copies a lap it is given (or its default).
    template <class T>
    T* Placer(const std::vector<Spot>& spots, int itensPerLap = -1)
    {
        Ormel::GameObject* object = Make("Placer", Vector3f(0, 0, 0));
        object->Deactivate(kNormalDeactivate);
        for (const Spot& spot : spots)
            Make("Spot", spot.at, {}, object)->GetTransform()->SetLocalScale(spot.scale);
        T* placer = AddScript<T>(object);
        placer->item = Twin<OrmelEngine::GameObject>(m_Item);
        if (itensPerLap >= 0)
            placer->itensPerLap = itensPerLap;
        object->Activate();
        return placer;
    }
    // Each live copy with the spot it fell near; fails when one lies near none.
    std::vector<int> CheckCopies(const std::vector<Spot>& spots)
    {
        std::vector<int> found;
        for (Ormel::GameObject* copy : Named("Item(Clone)"))
        {
            Vector3f at = copy->GetTransform()->GetWorldPosition();
            int near = -1;
            for (size_t i = 0; i < spots.size(); ++i)
            {
                Vector3f flat = at - spots[i].at;
                flat.y = 0;
                if (Magnitude(flat) <= Magnitude(spots[i].scale) + 1e-4f)
                    near = (int)i;
            }
            EXPECT_GE(near, 0) << at.x << " " << at.z;
            if (near < 0)
                continue;
            // 0.15 above the ground found within 4 under the spot (the kit's ray stops within its
            // collision margin of the box), or at the spot's height.
            bool ground = spots[near].at.y + 1.0f <= 4.0f;
            EXPECT_NEAR(at.y, ground ? 0.15f : spots[near].at.y, ground ? 1e-2f : 1e-5f);
            if (Magnitude(spots[near].scale) == 0.0f)
            {
                EXPECT_EQ(at.x, spots[near].at.x);
                EXPECT_EQ(at.z, spots[near].at.z);
            }
            EXPECT_NEAR(std::fabs(copy->GetTransform()->GetWorldRotation().w), 1.0f, 1e-6f) << "upright";
            found.push_back(near);
        }
        std::sort(found.begin(), found.end());
        return found;
    }
    void SetUp() override
    {
        PickUpTest::SetUp();
        m_Item = MakePrefab("Item");
        LayerGround();
    }
    // The copies outlive their placer.
    static void ClearCopies()
    {
        for (Ormel::GameObject* copy : Named("Item(Clone)"))
            DestroyObjectHighLevel(copy);
    }
    Ormel::GameObject* m_Item = nullptr;
};
} // namespace

TEST_F(PlacerTest, EachLapDropsMinOfItensPerLapAndSpotsCopiesOntoTheGroundNeverTwoOnOneSpot)
{
    const std::vector<Spot> three = {{Vector3f(0, 2, 0), Vector3f(2, 0, 0)},
                                     {Vector3f(30, 1, 0), Vector3f(0, 0, 0)},
                                     {Vector3f(0, 10, 30), Vector3f(0, 1, 0)}};
    auto* placer = Placer<RandomObjectPlacer>(three);
    EXPECT_EQ(placer->itensPerLap, 4);
    EXPECT_EQ(placer->counter, 3);
    EXPECT_TRUE(Named("Item(Clone)").empty()) << "nothing before the first lap";
    Seed(9);
    for (int lap = 0; lap < 4; ++lap)
    {
        Raise(GM::NewLap);
        RunFrame(0.02);
        EXPECT_EQ(CheckCopies(three), (std::vector<int>{0, 1, 2})) << lap;
    }
    OrmelEngine::Object::DestroyImmediate(placer->get_gameObject());
    EXPECT_EQ(GM::NewLap, nullptr) << "the placer leaves the laps when it goes";
    ClearCopies();

    // Five spots far apart, two copies a lap: two distinct spots each lap, all of them in time.
    std::vector<Spot> five;
    for (int i = 0; i < 5; ++i)
        five.push_back({Vector3f(20.0f * (float)i, 1, -40), Vector3f(1, 1, 1)});
    auto* two = Placer<RandomObjectPlacer>(five, 2);
    std::set<int> used;
    for (int lap = 0; lap < 12; ++lap)
    {
        Raise(GM::NewLap);
        RunFrame(0.02);
        std::vector<int> spots = CheckCopies(five);
        ASSERT_EQ(spots.size(), 2u);
        EXPECT_NE(spots[0], spots[1]);
        used.insert(spots.begin(), spots.end());
        EXPECT_EQ(two->itens->get_Count(), 2);
    }
    EXPECT_EQ(used.size(), 5u);
    OrmelEngine::Object::DestroyImmediate(two->get_gameObject());
    ClearCopies();

    // The Nr kind places one a lap by default; a placer without spots never listens.
    auto* one = Placer<RandomObjectPlacerNr>(five);
    EXPECT_EQ(one->itensPerLap, 1);
    Raise(GM::NewLap);
    RunFrame(0.02);
    EXPECT_EQ(CheckCopies(five).size(), 1u);
    OrmelEngine::Object::DestroyImmediate(one->get_gameObject());
    Placer<RandomObjectPlacer>({});
    EXPECT_EQ(GM::NewLap, nullptr);
}

TEST_F(PlacerTest, RotatorsTurnOnlyWhileVisibleAboutTheWorldOrTheirOwnAxes)
{
    auto make = [&](auto* tag, const char* name) {
        using T = std::remove_pointer_t<decltype(tag)>;
        Ormel::GameObject* object = Make(name, Vector3f(0, 0, 0));
        Script(object)->set_eulerAngles(Vector3{90, 0, 0});
        T* rotator = AddScript<T>(object);
        EXPECT_EQ(rotator->speed, (Vector3{0, 1, 0}));
        rotator->speed = Vector3{0, 90, 0};
        return rotator;
    };
    SimpleRotate* world = make((SimpleRotate*)nullptr, "World");
    SimpleRotateSelf* self = make((SimpleRotateSelf*)nullptr, "Self");
    RunFrame(0.02);
    EXPECT_FALSE(world->get_enabled()) << "off until seen";
    EXPECT_FALSE(self->get_enabled());
    Vector3 up = world->get_transform()->get_up();
    Vector3 forward = self->get_transform()->get_forward();
    RunFor(0.5);
    ExpectNear(world->get_transform()->get_up(), up, 1e-5f, "not seen, not turned");

    for (OrmelEngine::BrevixBehaviour* rotator : {(OrmelEngine::BrevixBehaviour*)world, (OrmelEngine::BrevixBehaviour*)self})
        rotator->get_gameObject()->SendMessage(Text("OnBecameVisible"));
    RunFor(1.0);
    // A quarter turn in a second: about the world's vertical the tilted object's up swings round;
    // about its own up, its up stays and its forward swings round.
    ExpectNear(world->get_transform()->get_up(), Vector3{1, 0, 0} * (up.z > 0 ? 1.0f : -1.0f), 1e-3f, "world");
    ExpectNear(self->get_transform()->get_up(), up, 1e-3f, "self up");
    EXPECT_NEAR(Vector3::Dot(self->get_transform()->get_forward(), forward), 0.0f, 1e-3f);

    world->get_gameObject()->SendMessage(Text("OnBecameInvisible"));
    Vector3 stopped = world->get_transform()->get_up();
    RunFor(0.5);
    ExpectNear(world->get_transform()->get_up(), stopped, 1e-5f, "stops when unseen");
}
} // namespace racetest
