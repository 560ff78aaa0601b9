// The trail renderer: its defaults and stored record, points dropped as the object moves farther
// than the minimum distance and expiring after the trail's time, the strip drawn from the head
// at the object, bounds grown by the widths, autodestruct while the world plays, and its place
// in the renderers' update list.

#include <gtest/gtest.h>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Graphics/TrailRenderer.h"
#include "Runtime/Scene/CallDelayed.h"
#include "tests/Runtime/Graphics/StripTestSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

// Steps trail renderers by hand against a scene and a clock that the tests control. A test places
// an object, calls UpdateRenderer to drop or expire points, then reads the point list, the bounds
// or the vertices that Render sent to the recording device. Time comes from a TimeManager the
// fixture installs, so it has to be set before the update that should see it. A move changes just
// the transform: points follow at the next update, while a draw takes the head from the object at
// once.
class TrailRendererTest : public StripScene
{
protected:
    void SetUp() override
    {
        StripScene::SetUp();
        time = InstallManager<TimeManager>(kTimeManagerSlot, kClassTimeManager);
        // A point dropped by a test's first update is stamped 10 and, with the default time of 5,
        // lasts up to and including 15.
        time->SetTime(10.0);
    }
    void TearDown() override
    {
        SetIsWorldPlaying(false);
        // In this file just the autodestruct test installs this manager, but the removal runs
        // after every test.
        RemoveManager(kDelayedCallManagerSlot);
        StripScene::TearDown();
        // The clock goes last, after the scene and its trails, in the reverse order of SetUp.
        RemoveManager(kTimeManagerSlot);
    }
    void MoveTo(TrailRenderer* trail, const Vector3f& position)
    {
        trail->GetGameObject()->GetTransform()->SetWorldPosition(position);
    }
    TimeManager* time = nullptr;
};

TEST_F(TrailRendererTest, ResetGivesWhiteFadingToClearAndTheStoredRecordKeepsItsOrder)
{
    TrailRenderer* trail = Make<TrailRenderer>("TrailRenderer");
    // Keys 0 to 3 are opaque white and key 4 has zero alpha, so the whole fade lies between the
    // last two keys.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PackedColor(trail->GetColors()[i]), 0xFFFFFFFFu) << i;
    EXPECT_EQ(PackedColor(trail->GetColors()[4]), PackedColor(ColorRGBA32(255, 255, 255, 0)));
    EXPECT_EQ(trail->GetTime(), 5.0f);
    EXPECT_FLOAT_EQ(trail->GetMinVertexDistance(), 0.1f);
    EXPECT_TRUE(trail->GetPoints().empty());

    trail->SetStartWidth(3.0f);
    trail->SetEndWidth(0.25f);
    trail->SetColor(2, ColorRGBA32(1, 2, 3, 4));
    trail->SetAutodestruct(true);
    const ByteBuffer bytes = WriteStream(*trail);
    // Time, two widths, five colours, the distance, then the flag byte and nothing after it.
    const size_t tail = 4 + 4 + 4 + 5 * 4 + 4 + 1;
    // The trail's own fields are found by counting 37 bytes back from the end, so the length of
    // what is stored before them does not matter.
    ASSERT_GT(bytes.size(), tail);
    EXPECT_EQ(bytes[bytes.size() - 1], 1);
    float widths[2];
    // Skips the 4 bytes of the time to reach the two widths.
    std::memcpy(widths, &bytes[bytes.size() - tail + 4], sizeof(widths));
    EXPECT_EQ(widths[0], 3.0f);
    EXPECT_EQ(widths[1], 0.25f);
    uint32_t third;
    // 12 bytes of time and widths, then 8 for the colours 0 and 1, lead to colour 2.
    std::memcpy(&third, &bytes[bytes.size() - tail + 12 + 8], sizeof(third));
    EXPECT_EQ(third, PackedColor(ColorRGBA32(1, 2, 3, 4)));

    TrailRenderer* read = Make<TrailRenderer>("TrailRenderer");
    // A count equal to the size shows that reading takes in exactly what writing put out.
    EXPECT_EQ(ReadStream(*read, bytes), bytes.size());
    read->AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(read->GetEndWidth(), 0.25f);
    EXPECT_EQ(PackedColor(read->GetColors()[2]), PackedColor(ColorRGBA32(1, 2, 3, 4)));
    EXPECT_TRUE(read->GetAutodestruct());

    TypeTree tree;
    BuildTypeTreeOfObject(*trail, tree, 0);
    const TypeTree* colors = TypeTreeFindFieldByPath(tree, "m_Colors");
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colors->m_Type, "Gradient");
    ASSERT_EQ(colors->m_Children.size(), 5u);
    EXPECT_EQ(colors->m_Children.back().m_Name, "m_Color[4]");
    EXPECT_EQ(colors->m_Children.back().m_Type, "ColorRGBA");
    // The last field described matches the flag byte found last in the record.
    EXPECT_EQ(tree.m_Children.back().m_Name, "m_Autodestruct");
}

TEST_F(TrailRendererTest, PointsDropOnlyAfterMovesFartherThanTheMinimumDistance)
{
    TrailRenderer* trail = Make<TrailRenderer>("TrailRenderer", Vector3f(1, 2, 3));
    trail->UpdateRenderer();
    ASSERT_EQ(trail->GetPoints().size(), 1u) << "the first update after Reset drops one point";
    EXPECT_EQ(trail->GetPoints().front().position.x, 1.0f);
    trail->UpdateRenderer();
    EXPECT_EQ(trail->GetPoints().size(), 1u) << "standing still drops nothing";

    struct Step
    {
        // With a minimum of 0.1, 1.05 and 1.09 are too near the point at 1. 1.2 drops one, 1.25 is
        // just 0.05 from that newest point, and 1.4 is 0.2 away and drops the third. Measuring
        // from the oldest point instead would already add one at 1.25.
        float x;
        size_t points;
    } steps[] = {{1.05f, 1}, {1.09f, 1}, {1.2f, 2}, {1.25f, 2}, {1.4f, 3}};
    trail->SetMinVertexDistance(0.1f);
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.x);
        MoveTo(trail, Vector3f(step.x, 2, 3));
        trail->UpdateRenderer();
        EXPECT_EQ(trail->GetPoints().size(), step.points);
        // New points go in at the front, so back() is the first one dropped.
        EXPECT_EQ(trail->GetPoints().back().position.x, 1.0f) << "the oldest stays at the tail";
    }
    // Moving exactly the minimum distance (0.1 from the newest point at 0) drops none.
    TrailRenderer* exact = Make<TrailRenderer>("TrailRenderer");
    // Starting at the origin keeps the distance exactly 0.1f; from x = 1 the subtraction would
    // round it.
    exact->UpdateRenderer();
    MoveTo(exact, Vector3f(0.1f, 0, 0));
    exact->UpdateRenderer();
    EXPECT_EQ(exact->GetPoints().size(), 1u);
}

TEST_F(TrailRendererTest, PointsExpireOnlyOnceTheirTimeHasPassed)
{
    TrailRenderer* trail = Make<TrailRenderer>("TrailRenderer");
    trail->UpdateRenderer();
    // The clock moves before the update because the update stamps the new point: the two points
    // carry 10 and 12.
    time->SetTime(12.0);
    MoveTo(trail, Vector3f(1, 0, 0));
    trail->UpdateRenderer();
    ASSERT_EQ(trail->GetPoints().size(), 2u);
    time->SetTime(15.0);
    trail->UpdateRenderer();
    EXPECT_EQ(trail->GetPoints().size(), 2u) << "at exactly time + 5 the point stays";
    time->SetTime(15.5);
    // 15.5 is past 10 + 5 but not past 12 + 5, so just the older point goes.
    trail->UpdateRenderer();
    ASSERT_EQ(trail->GetPoints().size(), 1u);
    EXPECT_EQ(trail->GetPoints().front().time, 12.0f);
}

TEST_F(TrailRendererTest, NewPointsGrowTheBoundsByHalfTheWiderWidth)
{
    TrailRenderer* trail = Make<TrailRenderer>("TrailRenderer", Vector3f(4, 0, 0));
    trail->SetStartWidth(2.0f);
    trail->SetEndWidth(0.5f);
    trail->UpdateRenderer();
    MoveTo(trail, Vector3f(6, 1, 0));
    trail->UpdateRenderer();
    // The box started at the origin and took (4, 0, 0) and (6, 1, 0), each 1 on every side.
    const MinMaxAABB& bounds = trail->GetBounds();
    EXPECT_EQ(bounds.minimum.x, 0.0f);
    EXPECT_EQ(bounds.minimum.y, -1.0f);
    EXPECT_EQ(bounds.minimum.z, -1.0f);
    EXPECT_EQ(bounds.maximum.x, 7.0f);
    EXPECT_EQ(bounds.maximum.y, 2.0f);
    EXPECT_EQ(bounds.maximum.z, 1.0f);
    AABB world;
    trail->GetWorldAABB(world);
    // The middle of 0 and 7. The local box is the same one relative to the object at x = 6, hence
    // 3.5 - 6 = -2.5.
    EXPECT_EQ(world.m_Center.x, 3.5f);
    EXPECT_FLOAT_EQ(trail->GetTransformInfo().localAABB.m_Center.x, -2.5f) << "around the object's position";
}

TEST_F(TrailRendererTest, OnePointDrawsNothingAndTheHeadIsDrawnAtTheObject)
{
    TrailRenderer* trail = Make<TrailRenderer>("TrailRenderer", Vector3f(0, 0, 10));
    trail->UpdateRenderer();
    // A strip needs two points to span, so a single one sends no chunk.
    trail->Render(0, Channels());
    EXPECT_EQ(Chunks(), 0);

    MoveTo(trail, Vector3f(0, 2, 10));
    trail->UpdateRenderer();
    // Moved again without an update: the head follows the object, not the newest point.
    MoveTo(trail, Vector3f(0, 2.05f, 10));
    trail->Render(0, Channels());
    const std::vector<StripVertex> strip = Drawn();
    // Two points with two vertices each: the moved head takes the newest point's place instead of
    // adding a third.
    ASSERT_EQ(strip.size(), 4u);
    EXPECT_FLOAT_EQ(strip[0].position.y, 2.05f);
    EXPECT_FLOAT_EQ(strip[0].position.z, -10.0f);
    EXPECT_EQ(strip[0].uv.x, 0.0f) << "the head is the start";
    EXPECT_EQ(PackedColor(strip[0].color), 0xFFFFFFFFu);
    EXPECT_EQ(strip[3].position.y, 0.0f);
    // The tail samples the table's last stretch at fraction 255: 255 + (-255 x 255 >> 8) = 0.
    EXPECT_EQ(strip[3].color.a, 0);
    EXPECT_EQ(strip[3].color.r, 255);
    // The draw tightened the bounds to the drawn points, half the width around them.
    EXPECT_FLOAT_EQ(trail->GetBounds().maximum.y, 2.55f);
    // The width is 1 here, so the box runs from 0 - 0.5 to 2.05 + 0.5 in y.
    EXPECT_FLOAT_EQ(trail->GetBounds().minimum.y, -0.5f);
}

TEST_F(TrailRendererTest, ARefusedChunkOrNoCameraDrawsNothingAndLeavesTheBounds)
{
    TrailRenderer* trail = Make<TrailRenderer>("TrailRenderer", Vector3f(0, 0, 10));
    trail->UpdateRenderer();
    MoveTo(trail, Vector3f(0, 2, 10));
    trail->UpdateRenderer();
    // A copy, because the last draw in this test changes the trail's own box.
    const MinMaxAABB grown = trail->GetBounds();
    for (bool refuse : {true, false})
    {
        SCOPED_TRACE(refuse);
        Device().SetChunkFailure(refuse);
        // The first round has a camera but a refused chunk, the second a willing device but no
        // camera, so each cause is tried alone.
        Manager().SetCurrentCamera(refuse ? camera : nullptr);
        trail->Render(0, Channels());
        EXPECT_EQ(Device().GetCalls().Count("DynamicVBO::DrawChunk"), 0);
        // The updates grew the box from the origin's empty one: its z starts at 0.
        EXPECT_EQ(trail->GetBounds().minimum.z, grown.minimum.z) << "the update's box stays";
        EXPECT_EQ(trail->GetBounds().maximum.y, grown.maximum.y);
    }
    Device().SetChunkFailure(false);
    Manager().SetCurrentCamera(camera);
    trail->Render(0, Channels());
    EXPECT_EQ(Device().GetCalls().Count("DynamicVBO::DrawChunk"), 1);
    EXPECT_EQ(grown.minimum.z, 0.0f);
    // The points lie at z = 10, and half the width of 1 gives 9.5.
    EXPECT_EQ(trail->GetBounds().minimum.z, 9.5f) << "a draw tightens the box to its points";
}

TEST_F(TrailRendererTest, AutodestructTakesAnArmedTrailThatShrankWhileTheWorldPlays)
{
    DelayedCallManager* calls = InstallManager<DelayedCallManager>(kDelayedCallManagerSlot, kClassDelayedCallManager);
    // Runs both kinds of delayed call, so the test does not depend on which one the trail uses.
    const auto pass = [calls] {
        calls->Update(DelayedCallManager::kRunFixedFrameRate);
        calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    };
    SetIsWorldPlaying(true);
    TrailRenderer* never = Make<TrailRenderer>("TrailRenderer");
    never->SetAutodestruct(true);
    // The ID is kept rather than the pointer, since it can still be looked up after the object is
    // destroyed.
    const InstanceID neverObject = never->GetGameObject()->GetInstanceID();
    for (int i = 0; i < 3; ++i)
    {
        never->UpdateRenderer();
        pass();
    }
    EXPECT_NE(FindObjectByInstanceID(neverObject), nullptr) << "never had two points";

    for (bool playing : {false, true})
    {
        SCOPED_TRACE(playing);
        // The round before left the clock at 20, which would stamp the new points too late to
        // expire below.
        time->SetTime(10.0);
        SetIsWorldPlaying(playing);
        TrailRenderer* trail = Make<TrailRenderer>("TrailRenderer");
        trail->SetAutodestruct(true);
        const InstanceID object = trail->GetGameObject()->GetInstanceID();
        trail->UpdateRenderer();
        MoveTo(trail, Vector3f(1, 0, 0));
        trail->UpdateRenderer();
        EXPECT_TRUE(trail->IsArmed());
        time->SetTime(20.0);
        trail->UpdateRenderer();
        // Both points were stamped 10 and have expired, and the same update drops no new one for
        // the object standing still.
        EXPECT_TRUE(trail->GetPoints().empty());
        EXPECT_NE(FindObjectByInstanceID(object), nullptr) << "destroyed at the next pass, not at once";
        pass();
        EXPECT_EQ(FindObjectByInstanceID(object) == nullptr, playing);
    }
}

TEST_F(TrailRendererTest, TheTrailStaysInTheUpdateList)
{
    TrailRenderer* trail = Make<TrailRenderer>("TrailRenderer");
    for (int frame = 0; frame < 3; ++frame)
    {
        Renderer::UpdateAllRenderers();
        EXPECT_TRUE(trail->IsInUpdateList()) << frame;
    }
    // The object never moved, so one point is right, and it shows that the list did update the
    // trail.
    EXPECT_EQ(trail->GetPoints().size(), 1u);
}
