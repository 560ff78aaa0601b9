// The track's pick-ups laid out again each lap: the slots of an item segment, a layout's children
// on its unit grid and their copies on a segment, the choice of layouts along the lap, a layout
// array that is empty, the diamond of the lap, and turbo boxes touched, hung over the path and
// dropped back onto it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "game/frontend/GT.h"
#include "game/race/ItenPlacement.h"
#include "game/race/ItenSegment.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "tests/game/race/PickUpTestSupport.h"

namespace racetest
{
using namespace Game;
using OrmelEngine::Vector3;

namespace
{
// Layouts are prefabs whose children mark places on a unit grid; segments copy those children onto
// their own grid, and a SegmentManager picks the layouts each lap. The helpers build the first
// two, and Held turns a segment's content into one letter so that a lap reads as a string.
class ItemBoxTest : public PickUpTest
{
protected:
    void SetUp() override
    {
        PickUpTest::SetUp();
        // The list is static and outlives a test. Cleared on both sides, it cannot hand a manager
        // segments that belonged to an earlier test.
        SegmentManager::segments = nullptr;
    }
    void TearDown() override
    {
        SegmentManager::segments = nullptr;
        if (PhysicsManager* physics = GetPhysicsManagerPtr())
            physics->SetGravity(m_Gravity);
        PickUpTest::TearDown();
    }

    // A layout prefab whose children sit at the given places of its unit grid.
    ItenSegmentDefinition* Layout(const std::string& name, const std::vector<std::pair<std::string, Vector3f>>& children)
    {
        Ormel::GameObject* layout = MakePrefab(name);
        // Children are made at world places while the arguments are relative to the layout, so the
        // prefab's own position is added.
        Vector3f origin = layout->GetTransform()->GetWorldPosition();
        for (const auto& [childName, at] : children)
            Make(childName, origin + at, {}, layout);
        return AddScript<ItenSegmentDefinition>(layout);
    }
    ItenSegment* Segment(Vector3f at, float distX, float distZ)
    {
        ItenSegment* segment = AddScript<ItenSegment>(Make("Segment", at));
        segment->distX = distX;
        segment->distZ = distZ;
        // The script already has a grid for its default size of 1 by 1 when it is added; without
        // this call the new width and length would not reach the slots.
        segment->CalculatePoints();
        return segment;
    }
    static std::string Held(ItenSegment* segment)
    {
        if (segment->objs->get_Count() == 0)
            return "E";
        std::string name = brevix::ToUtf8(segment->objs->get_Item(0)->get_name());
        // Copies carry "(Clone)" after the name. Any other name is returned whole, so an
        // unexpected object stands out in the lap's string.
        return name == "Coin(Clone)" ? "C" : name == "Power(Clone)" ? "P" : name;
    }

    // Read when the fixture is constructed, before a test body can change gravity, and put back in
    // TearDown.
    Vector3f m_Gravity = GetPhysicsManagerPtr() != nullptr ? GetPhysicsManagerPtr()->GetGravity() : Vector3f(0, -9.81f, 0);
};
} // namespace

TEST_F(ItemBoxTest, ASegmentsSlotsLieCentredOnItAndCurveAndCurveYBendThemIntoParabolas)
{
    ItenSegment* segment = AddScript<ItenSegment>(Make("Segment", Vector3f(5, 0, 5)));
    ASSERT_EQ(segment->grid->GetLength(0), 4);
    ASSERT_EQ(segment->grid->GetLength(1), 16);
    // Width and length 1 by default: a quarter between lines and a sixteenth between slots.
    ExpectNear(At(segment->grid, 0, 0), Vector3{-0.375f, 0, -0.46875f}, 1e-6f, "default first");
    ExpectNear(At(segment->grid, 3, 15), Vector3{0.375f, 0, 0.46875f}, 1e-6f, "default last");

    struct Row
    {
        float curve, curveY;
        // The sideways and upward bend at the first and the last slot.
        float firstX, lastX, firstY, lastY;
    };
    // The ends bend unequally: with a curve of 2 the first slot moves by 0.765625, which is 7/8
    // squared, and the last by 1. That fits half the curve times the square of (slot - 7) / 8, so
    // the turning point is slot 7 and not the middle.
    const Row rows[] = {{0, 0, 0, 0, 0, 0},
                        {2, 0, 0.765625f, 1.0f, 0, 0},
                        {-2, 0, -0.765625f, -1.0f, 0, 0},
                        {0, 2, 0, 0, 0.765625f, 1.0f},
                        {0, -2, 0, 0, -0.765625f, -1.0f}};
    // Four wide and sixteen long makes every step exactly 1, so the flat slots are line - 1.5 and
    // slot - 7.5.
    segment->distX = 4;
    segment->distZ = 16;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "curve " << row.curve << ", curveY " << row.curveY);
        segment->curve = row.curve;
        segment->curveY = row.curveY;
        segment->CalculatePoints();
        for (int l = 0; l < 4; ++l)
        {
            ExpectNear(At(segment->grid, l, 0), Vector3{(float)l - 1.5f + row.firstX, row.firstY, -7.5f}, 1e-6f);
            ExpectNear(At(segment->grid, l, 15), Vector3{(float)l - 1.5f + row.lastX, row.lastY, 7.5f}, 1e-6f);
        }
        if (row.curve == 0 && row.curveY == 0)
            for (int l = 0; l < 4; ++l)
                for (int s = 0; s < 16; ++s)
                    ExpectNear(At(segment->grid, l, s), Vector3{(float)l - 1.5f, 0, (float)s - 7.5f}, 1e-6f, "flat");
    }
    EXPECT_EQ(RaisedBy([&] { At(segment->grid, 4, 0); }), kIndexOutOfRange);
    EXPECT_EQ(RaisedBy([&] { At(segment->grid, 0, 16); }), kIndexOutOfRange);
}

TEST_F(ItemBoxTest, ALayoutsChildrenTakeTheirNearestSlotsAndTheirCopiesTurnAQuarterFromTheSegment)
{
    // "Early" lies exactly on slot (0, 0) and "Late" 0.05 beside it. Both are nearest that slot,
    // and the later child replaces the earlier even though it fits less well.
    ItenSegmentDefinition* layout = Layout("Layout", {{"Middle", Vector3f(0, 0, 0)},
                                                      {"Early", Vector3f(-1.5f, 0, -7.5f)},
                                                      {"Late", Vector3f(-1.45f, 0, -7.45f)},
                                                      {"Far", Vector3f(1.6f, 0, 7.4f)}});
    EXPECT_TRUE(layout->rotate);
    EXPECT_EQ(layout->grid, nullptr);

    // Twice the unit grid in both directions, away from the origin and turned, so unit positions,
    // local positions and world positions all differ.
    ItenSegment* segment = Segment(Vector3f(10, 0, 20), 8, 32);
    segment->get_transform()->set_eulerAngles(Vector3{0, 30, 0});
    segment->SetSegment(layout->get_gameObject());
    ASSERT_NE(layout->grid, nullptr) << "built on first use";

    std::map<std::string, std::pair<int, int>> slots;
    for (int l = 0; l < 4; ++l)
        for (int s = 0; s < 16; ++s)
        {
            Pair* pair = At(layout->grid, l, s);
            EXPECT_EQ(pair->l, l);
            EXPECT_EQ(pair->s, s);
            ExpectNear(pair->p, Vector3{(float)l - 1.5f, 0, (float)s - 7.5f}, 0.0f);
            if (pair->t != nullptr)
                slots[brevix::ToUtf8(pair->t->get_name())] = {l, s};
        }
    // Halfway between lines 1 and 2 and slots 7 and 8: the lower line, then the lower slot. The
    // later of two children nearest one slot fills it.
    const std::map<std::string, std::pair<int, int>> expected = {{"Middle", {1, 7}}, {"Late", {0, 0}}, {"Far", {3, 15}}};
    // "Early" is missing because a slot holds one child; this is also why the segment below gets
    // three copies from four children.
    EXPECT_EQ(slots, expected);

    ASSERT_EQ(segment->objs->get_Count(), 3);
    for (int i = 0; i < 3; ++i)
    {
        OrmelEngine::GameObject* copy = segment->objs->get_Item(i);
        std::string name = brevix::ToUtf8(copy->get_name());
        std::string original = name.substr(0, name.find('('));
        SCOPED_TRACE(name);
        ASSERT_EQ(slots.count(original), 1u);
        auto [l, s] = slots[original];
        OrmelEngine::Transform* placed = copy->get_transform();
        EXPECT_EQ(placed->get_parent(), segment->get_transform());
        // Stretched onto the segment's own slots: 2 between lines, 2 between slots.
        ExpectNear(placed->get_localPosition(), At(segment->grid, l, s), 1e-4f);
        ExpectNear(placed->get_localPosition(), Vector3{2.0f * (float)l - 3.0f, 0, 2.0f * (float)s - 15.0f}, 1e-4f);
        // The segment's 30 degrees plus the quarter turn of a layout whose rotate is true.
        EXPECT_NEAR(placed->get_eulerAngles().y, 120.0f, 1e-3f);
    }

    // Clear takes the copies away.
    segment->Clear();
    // The list empties at once, while the copies themselves leave the scene by the end of a frame,
    // so one is run before looking for them.
    EXPECT_EQ(segment->objs->get_Count(), 0);
    RunFrame(0.02);
    EXPECT_TRUE(Named("Middle(Clone)").empty());
}

TEST_F(ItemBoxTest, EachLapRefillsTheSegmentsInPathOrderWithCoinChancesFallingAlongARunOfCoins)
{
    std::vector<Vector3> path;
    // One point per unit, so a point's index equals its z and the closest point of a segment at z
    // = 10 * k is simply 10 * k.
    for (int z = 0; z <= 70; ++z)
        path.push_back(Vector3{0, 0, (float)z});
    SetMainPath(path);
    ItenSegmentDefinition* coins = Layout("Coin", {{"Coin", Vector3f(0, 0, 0)}});
    ItenSegmentDefinition* power = Layout("Power", {{"Power", Vector3f(0, 0, 0)}});
    // Made against the lap's order; one destroyed before the manager starts.
    std::vector<ItenSegment*> made;
    // Made from the far end backwards, so creation order is the reverse of the path's and the
    // manager has to sort. The segment for k = 6 is made first and must end up last, which is what
    // made[5 - i] checks.
    for (int k = 6; k >= 1; --k)
        made.push_back(Segment(Vector3f(0.5f, 0, 10.0f * (float)k), 4, 16));
    ItenSegment* gone = Segment(Vector3f(0, 0, 35), 4, 16);
    auto* manager = AddScript<SegmentManager>(Make("Segments", Vector3f(0, 0, 0)));
    manager->segmentCoins = brevix::NewArray<OrmelEngine::GameObject*>(1);
    (*manager->segmentCoins)[0] = coins->get_gameObject();
    manager->segmentPower = brevix::NewArray<OrmelEngine::GameObject*>(1);
    (*manager->segmentPower)[0] = power->get_gameObject();
    // The destroyed segment registered itself before it went, so the manager has to leave it out:
    // six remain of seven.
    OrmelEngine::Object::DestroyImmediate(gone->get_gameObject());
    RunFrame(0.02);
    ASSERT_NE(manager->seg, nullptr);
    ASSERT_EQ(manager->seg->Count(), 6);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ((*manager->seg)[i]->closestPoint, 10 * (i + 1));
        EXPECT_EQ((*manager->seg)[i], made[5 - i]);
    }
    EXPECT_EQ(SegmentManager::segments, nullptr) << "the next scene starts a new list";
    EXPECT_EQ(manager->seg->Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Held((*manager->seg)[i]), "E") << "empty until the first lap";

    // The lap's layouts, one letter a segment: coins, power-ups or nothing.
    auto laps = [&](int count) {
        std::vector<std::string> seen;
        for (int lap = 0; lap < count; ++lap)
        {
            Raise(GM::NewLap);
            std::string kinds;
            for (int i = 0; i < 6; ++i)
                kinds += Held((*manager->seg)[i]);
            seen.push_back(kinds);
            // Copies replaced by a refill go away when a frame ends. A frame every hundred laps
            // clears them out without running 4000 frames; the letters come from the segments'
            // lists and need none.
            if (lap % 100 == 99)
                RunFrame(0.02);
        }
        return seen;
    };
    // A fixed seed makes the random run, and so the counts below, the same each time.
    Seed(11);
    std::vector<std::string> seen = laps(4000);
    // The chance of coins for the k-th segment of a run of coins from the lap's start.
    const double chances[] = {0.5, 0.5, 0.3, 0.1, 0.0};
    for (int k = 0; k < 5; ++k)
    {
        // Laps are filtered by a prefix of k coins, which gives the chance under that condition.
        // Four coins in a row happen in 0.5 * 0.5 * 0.3 * 0.1 = 0.0075 of the laps, about 30 of
        // 4000, enough for the minimum of 10.
        std::string run(k, 'C');
        int counted = 0, hits = 0;
        for (const std::string& kinds : seen)
            if (kinds.compare(0, k, run) == 0)
            {
                ++counted;
                hits += kinds[k] == 'C';
            }
        SCOPED_TRACE(k);
        ASSERT_GT(counted, 10);
        double share = (double)hits / counted;
        // Four standard deviations of a share over that many laps: at a chance of 0.5 over 4000
        // laps about 0.032. The floor of 0.01 keeps the tolerance above zero where the chance
        // itself is 0.
        double spread = 4.0 * std::sqrt(std::max(chances[k] * (1 - chances[k]), 0.01) / counted);
        EXPECT_NEAR(share, chances[k], spread);
    }
    // Coins, coins, nothing: the threshold keeps 30; coins after that bring it back to 50.
    for (const auto& [before, chance] : std::vector<std::pair<std::string, double>>{{"CCE", 0.3}, {"CCEC", 0.5}})
    {
        int counted = 0, hits = 0;
        for (const std::string& kinds : seen)
            if (kinds.compare(0, before.size(), before) == 0)
            {
                ++counted;
                hits += kinds[before.size()] == 'C';
            }
        SCOPED_TRACE(before);
        ASSERT_GT(counted, 20);
        EXPECT_NEAR((double)hits / counted, chance, 4.0 * std::sqrt(chance * (1 - chance) / counted));
    }
    // Never two power-up segments in a row; after one, coins or nothing.
    int afterPower = 0, coinsAfterPower = 0;
    for (const std::string& kinds : seen)
    {
        // Searched within a lap and not across two, so a lap may begin with power-ups after one
        // that ended with them.
        EXPECT_EQ(kinds.find("PP"), std::string::npos) << kinds;
        for (size_t i = 0; i + 1 < kinds.size(); ++i)
            if (kinds[i] == 'P')
            {
                ++afterPower;
                coinsAfterPower += kinds[i + 1] == 'C';
            }
    }
    EXPECT_GT(afterPower, 100);
    // More than none and fewer than all: coins and nothing must both occur after a power-up
    // segment.
    EXPECT_GT(coinsAfterPower, 0);
    EXPECT_LT(coinsAfterPower, afterPower);

    // In cups the power-up branch places nothing.
    GT::Game = TypeGame::Cups;
    std::vector<std::string> cups = laps(300);
    // One letter is looked for at a time, so joining the laps cannot create a false match at their
    // seams.
    std::string all;
    for (const std::string& kinds : cups)
        all += kinds;
    EXPECT_EQ(all.find('P'), std::string::npos);
    EXPECT_NE(all.find('C'), std::string::npos);
    EXPECT_NE(all.find('E'), std::string::npos);
}

TEST_F(ItemBoxTest, AnEmptyLayoutArrayStopsTheLapsRefillAtThatSegmentAndLaterSegmentsKeepTheirPickUps)
{
    SetMainPath({Vector3{0, 0, 0}, Vector3{0, 0, 100}});
    ItenSegmentDefinition* coins = Layout("Coin", {{"Coin", Vector3f(0, 0, 0)}});
    std::vector<ItenSegment*> segments;
    auto* manager = AddScript<SegmentManager>(Make("Segments", Vector3f(0, 0, 0)));
    manager->segmentCoins = brevix::NewArray<OrmelEngine::GameObject*>(1);
    (*manager->segmentCoins)[0] = coins->get_gameObject();
    // The coin array has a layout and this one has none, so a lap fails at the first segment where
    // the power-up branch draws from it.
    manager->segmentPower = brevix::NewArray<OrmelEngine::GameObject*>(0);
    // The list is filled by hand, so NewLap can be called before a frame has started the manager.
    manager->seg = brevix::NewArray<ItenSegment*>(6);
    for (int i = 0; i < 6; ++i)
        (*manager->seg)[i] = Segment(Vector3f(0, 0, 10.0f * (float)i), 4, 16);

    Seed(5);
    bool shown = false;
    // Whether and where a lap fails is random. Laps that do not fail are skipped, and one that
    // fails at the last segment has no later segments to check, so tries go on until an earlier
    // one fails.
    for (int attempt = 0; attempt < 50 && !shown; ++attempt)
    {
        // Every segment holds last lap's coins.
        std::vector<OrmelEngine::GameObject*> before;
        for (int i = 0; i < 6; ++i)
        {
            ItenSegment* segment = (*manager->seg)[i];
            segment->Clear();
            segment->SetSegment(coins->get_gameObject());
            // Kept to compare identity: a refilled segment again holds one coin, but a different
            // object.
            before.push_back(segment->objs->get_Item(0));
        }
        std::string raised = RaisedBy([&] { manager->NewLap(); });
        if (raised.empty())
            continue;
        EXPECT_EQ(raised, kIndexOutOfRange);
        // The failing segment is the last one the lap touched: emptied, and nothing placed.
        int failed = -1;
        // Segments before the failure were emptied or refilled, so they differ as well. The last
        // one that differs is where the lap stopped.
        for (int i = 0; i < 6; ++i)
        {
            ItenSegment* segment = (*manager->seg)[i];
            if (segment->objs->get_Count() != 1 || segment->objs->get_Item(0) != before[i])
                failed = i;
        }
        ASSERT_GE(failed, 0);
        // The segment is cleared before its layout is chosen, so the exception leaves it empty
        // instead of with its old coins.
        EXPECT_EQ((*manager->seg)[failed]->objs->get_Count(), 0);
        RunFrame(0.02);
        EXPECT_FALSE(Alive(before[failed]));
        for (int i = failed + 1; i < 6; ++i)
        {
            ItenSegment* segment = (*manager->seg)[i];
            ASSERT_EQ(segment->objs->get_Count(), 1) << i;
            EXPECT_EQ(segment->objs->get_Item(0), before[i]);
            EXPECT_TRUE(Alive(before[i]));
        }
        shown = failed < 5;
    }
    EXPECT_TRUE(shown);
}

TEST_F(ItemBoxTest, OneDiamondALapAtARandomSpotThePreviousOneGoneCollectedOrNot)
{
    GM::diamond = Twin<OrmelEngine::GameObject>(MakePrefab("Diamond"));
    // No spot: nothing listens to the laps.
    AddScript<SecondaryCoinPlacement>(Make("NoSpots", Vector3f(0, 0, 0)));
    RunFrame(0.02);
    // A placement without children does not subscribe, so the event is still empty after the frame
    // in which it starts.
    EXPECT_EQ(GM::NewLap, nullptr);

    Ormel::GameObject* spots = Make("Spots", Vector3f(0, 0, 0));
    const std::vector<Vector3f> places = {Vector3f(10, 1, 0), Vector3f(0, 1, 10), Vector3f(-10, 1, 0)};
    for (const Vector3f& at : places)
        Make("Spot", at, {}, spots);
    auto* placement = AddScript<SecondaryCoinPlacement>(spots);
    // A value other than 1, to show that starting overwrites it.
    placement->diamondsPerLap = 5;
    RunFrame(0.02);
    EXPECT_EQ(placement->diamondsPerLap, 1) << "one a lap whatever the scene says";
    EXPECT_TRUE(Named("Diamond(Clone)").empty()) << "none before the first lap";

    Seed(3);
    std::set<int> used;
    for (int lap = 0; lap < 20; ++lap)
    {
        // The placement's list then holds an object that is already destroyed, and the next lap
        // must get past it and still place one.
        if (lap == 5)
            OrmelEngine::Object::Destroy(placement->diamonds->get_Item(0)); // collected
        Raise(GM::NewLap);
        // Destruction of the previous diamond completes in this frame; counted before it, the old
        // one could still be found beside the new.
        RunFrame(0.02);
        std::vector<Ormel::GameObject*> diamonds = Named("Diamond(Clone)");
        ASSERT_EQ(diamonds.size(), 1u) << lap;
        Vector3f at = diamonds[0]->GetTransform()->GetWorldPosition();
        int spot = -1;
        for (size_t i = 0; i < places.size(); ++i)
            if (Magnitude(at - places[i]) < 1e-5f)
                spot = (int)i;
        ASSERT_GE(spot, 0);
        used.insert(spot);
    }
    EXPECT_EQ(used.size(), 3u);

    // A single spot always gets it.
    // The diamond outlives its placement.
    OrmelEngine::Object::DestroyImmediate(placement->get_gameObject());
    // The event and the leftover diamonds are cleared by hand, or the counts for the single spot
    // would include them.
    GM::NewLap = nullptr;
    for (Ormel::GameObject* diamond : Named("Diamond(Clone)"))
        DestroyObjectHighLevel(diamond);
    Ormel::GameObject* single = Make("Single", Vector3f(0, 0, 0));
    Make("Spot", Vector3f(4, 2, 4), {}, single);
    AddScript<SecondaryCoinPlacement>(single);
    RunFrame(0.02);
    for (int lap = 0; lap < 5; ++lap)
    {
        Raise(GM::NewLap);
        RunFrame(0.02);
        std::vector<Ormel::GameObject*> diamonds = Named("Diamond(Clone)");
        ASSERT_EQ(diamonds.size(), 1u);
        EXPECT_LT(Magnitude(diamonds[0]->GetTransform()->GetWorldPosition() - Vector3f(4, 2, 4)), 1e-5f);
    }
}

TEST_F(ItemBoxTest, ATouchedTurboBoxHangsOverThePathForASecondThenFallsUnderGravityAndRests)
{
    GetPhysicsManagerPtr()->SetGravity(Vector3f(0, -4, 0));
    SetMainPath({Vector3{0, 2, 30}});
    AddScript<ItenPlacement>(Make("Placement", Vector3f(0, 0, 0)));
    Ormel::GameObject* object = Make("Turbo", Vector3f(5, 1, 5), {kClassBoxCollider});
    BoxCollider* collider = Native<BoxCollider>(object);
    collider->SetIsTrigger(true);
    TurboIten* box = AddScript<TurboIten>(object);
    auto height = [&] { return box->get_transform()->get_position().y; };
    auto touch = [&] {
        // Anything at all: here the ground's collider.
        Twin<OrmelEngine::GameObject>(object)->SendMessage(
            Text("OnTriggerEnter"), Twin<OrmelEngine::Collider>(Native<BoxCollider>(MakeGround("RA"))),
            OrmelEngine::SendMessageOptions::RequireReceiver);
    };

    // At the start it takes its place: 20 above the path point.
    RunFrame(0.02);
    ExpectNear(box->get_transform()->get_position(), Vector3{0, 22, 30}, 1e-5f);
    // From 22 down to 2.3 is 19.7 units, which takes sqrt(2 * 19.7 / 4), about 3.14 s. With a
    // second of hanging before it that is 4.14 s, so 4.5 is enough to come to rest.
    RunFor(4.5);
    ASSERT_NEAR(height(), 2.3f, 1e-5f) << "resting 0.3 above the point";

    touch();
    EXPECT_FALSE(collider->GetEnabled());
    RunFrame(0.02);
    RunFrame(0.02);
    EXPECT_NEAR(height(), 22.0f, 1e-5f);
    // Together with the two frames before, 0.94 s since the touch: still inside the second of
    // hanging. The next 0.12 s carry it to 1.06 s, past the start of the fall.
    RunFor(0.9);
    EXPECT_NEAR(height(), 22.0f, 1e-5f) << "hanging for a second";
    EXPECT_FALSE(collider->GetEnabled());
    RunFor(0.12);
    EXPECT_TRUE(collider->GetEnabled()) << "touchable from the start of the fall";
    // Free fall under g = 4: 2 units after its first second of falling, resting after 3.1 s.
    RunFor(0.98);
    // At about one second of falling the box moves 4 units a second, 0.08 a frame, so the
    // tolerance of 0.25 allows the fall to have begun some three frames sooner or later.
    EXPECT_NEAR(height(), 20.0f, 0.25f);
    // About three seconds into the fall the box is still above its rest; the 0.2 s after that pass
    // the 3.14 s at which it arrives.
    RunFor(2.0);
    EXPECT_GT(height(), 2.3f);
    RunFor(0.2);
    EXPECT_NEAR(height(), 2.3f, 1e-5f);
    ExpectNear(box->get_transform()->get_position(), Vector3{0, 2.3f, 30}, 1e-5f);
}

TEST_F(ItemBoxTest, WithoutAPlacementATurboBoxStaysWhereItIsAndOnceTouchedKeepsItsColliderOff)
{
    SetMainPath({Vector3{0, 2, 30}});
    Ormel::GameObject* object = Make("Turbo", Vector3f(5, 1, 5), {kClassBoxCollider});
    Native<BoxCollider>(object)->SetIsTrigger(true);
    // The path exists but no ItenPlacement does, so the box has a point to go to and nothing that
    // sends it there.
    TurboIten* box = AddScript<TurboIten>(object);
    RunFor(0.5);
    ExpectNear(box->get_transform()->get_position(), Vector3{5, 1, 5}, 0.0f);
    // Touched through the physics step by a body that is no kart.
    Ormel::GameObject* ball = Make("Ball", Vector3f(5, 1, 5), {kClassSphereCollider, kClassRigidbody});
    Native<Rigidbody>(ball)->SetIsKinematic(true);
    RunFor(0.1);
    EXPECT_FALSE(Native<BoxCollider>(object)->GetEnabled());
    DestroyObjectHighLevel(ball);
    // Twice the second after which a placed box gets its collider back, and with the ball gone no
    // new touch can be what keeps it off.
    RunFor(2.0);
    EXPECT_FALSE(Native<BoxCollider>(object)->GetEnabled());
    ExpectNear(box->get_transform()->get_position(), Vector3{5, 1, 5}, 0.0f);
}
} // namespace racetest
