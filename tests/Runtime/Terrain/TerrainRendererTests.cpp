// The patch renderer: which patches a camera's distance draws under the maximum LOD, near
// patches with the splat passes and far ones with the base map, patches of infinite error split
// and rewritten, coarse neighbours split so that no drawn patch meets one two levels coarser
// (across terrain borders too), neighbours of fewer levels as missing sides, and a still camera
// that makes no new geometry.

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "tests/Runtime/Terrain/TerrainTestSupport.h"
#include "support/EngineAllocationCounter.h"
#include "support/OperatorNewCounter.h"
#include "tools/databuilder/TerrainShaders.h"

// Drives terrain renderers by hand through the steps of a frame. SelectPatches gives patches their
// state from a camera position and scale, RestrictNeighbours splits those that are too coarse,
// QueuePatches hands the drawn ones to the camera, and DrawQueued renders and empties that queue.
// Each step works on the states the earlier ones left in the patches, and some tests write those
// states themselves. The patches form a quadtree with level 0 the finest and the root last in the
// array. Queued entries point back to their renderer, so the queue is emptied before the renderers
// are destroyed.
class TerrainRendererTest : public TerrainDeviceTest
{
protected:
    void SetUp() override
    {
        TerrainDeviceTest::SetUp();
        // The data builder's shaders.
        for (const char* name : {"Diffuse", "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass",
                                 "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass"})
            MakeMaterial(databuilder::FindTerrainShaderText(name).c_str(), name);
        m_Camera = static_cast<Camera*>(CreateAndAddComponent(*MakeGameObject("Camera"), kClassCamera, nullptr));
    }
    void TearDown() override
    {
        m_Camera->GetIntermediateRenderers().Clear(0);
        m_Renderers.clear();
        TerrainDeviceTest::TearDown();
    }
    // Hills of the levels with the number of splats.
    TerrainData* MakeHills(int levels, int splats = 0)
    {
        // The remainder stays below 700, so heights reach at most 699 * 20 = 13980 and fit
        // int16_t. For example, x = 10 and y = 0 give 970 % 700 = 270, so a height of 5400.
        TerrainData* data = MakeTerrainData(levels, [](int x, int y) { return (int16_t)((x * 97 + y * 31) % 700 * 20); });
        data->GetSplatDatabase().SetAlphamapResolution(8);
        data->GetSplatDatabase().SetBaseMapResolution(8);
        data->GetSplatDatabase().GetSplatPrototypes().resize((size_t)splats);
        // Called after the splat settings are changed, so that the load step sees the final
        // resolutions and number of prototypes.
        data->AfterLoad(kAfterLoadFromDisk);
        return data;
    }
    TerrainRenderer& MakeRenderer(TerrainData* data, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f))
    {
        // The -1 is the lightmap index, which queued renderers report as 255. The unique_ptr keeps
        // addresses fixed, so the pointers given to SetNeighbours survive growth of the vector.
        m_Renderers.push_back(std::make_unique<TerrainRenderer>(PPtr<TerrainData>(data), position, -1));
        return *m_Renderers.back();
    }
    // The states of a level, row by row.
    static std::vector<int> States(TerrainRenderer& renderer, int level)
    {
        std::vector<int> states;
        // A level has 2^(levels - level) patches along a side: with 2 levels, level 0 has 4 and
        // level 2, the root, has 1. Patch (x, z) lands at index z * side + x.
        const int side = 1 << (renderer.GetLevels() - level);
        for (int z = 0; z < side; ++z)
            for (int x = 0; x < side; ++x)
                states.push_back(renderer.GetPatch(x, z, level)->state);
        return states;
    }
    static int CountDrawn(TerrainRenderer& renderer)
    {
        int drawn = 0;
        for (const TerrainPatch& patch : renderer.GetPatches())
            drawn += patch.state == TerrainPatch::kDrawn ? 1 : 0;
        return drawn;
    }
    // Every queued patch drawn, as the render loop would, then the list emptied.
    void DrawQueued()
    {
        IntermediateRenderers& list = m_Camera->GetIntermediateRenderers();
        VertexChannelMap channels;
        channels.Bind(kShaderChannelVertex, 0);
        for (size_t i = 0; i < list.GetRendererCount(); ++i)
            list.GetSceneNodesArray()[i].renderer->Render(0, channels);
        // Queueing adds to the list, so entries left here would be drawn again in the next frame
        // and spoil the counts.
        list.Clear(0);
    }
    // Overwrites what a selection left, so that a test can lay out the quadtree by hand or start
    // from a known state.
    static void SetStates(TerrainRenderer& renderer, int state)
    {
        for (TerrainPatch& patch : renderer.GetPatches())
            patch.state = state;
    }

    Camera* m_Camera = nullptr;
    std::vector<std::unique_ptr<TerrainRenderer>> m_Renderers;
};

TEST_F(TerrainRendererTest, TheMaximumLODLimitsHowFineTheDrawnPatchesGo)
{
    TerrainData* data = MakeHills(2);
    TerrainRenderer& renderer = MakeRenderer(data);
    // Levels 0, 1 and 2 hold 16 + 4 + 1 = 21 patches.
    ASSERT_EQ(renderer.GetPatches().size(), 21u);
    struct Case
    {
        int maximumLOD;
        int drawnLevel;
    };
    // A camera close by with a huge scale wants every patch split.
    for (const Case& c : {Case{5, 2}, Case{2, 2}, Case{1, 1}, Case{0, 0}, Case{-3, 0}})
    {
        SCOPED_TRACE(c.maximumLOD);
        renderer.SelectPatches(Vector3f(10.0f, 5.0f, 10.0f), 1e6f, c.maximumLOD, 0.0f);
        for (int level = 0; level <= 2; ++level)
        {
            // Patches above the drawn level are split and those below it hidden. For a maximum LOD
            // of 1 that means one split root, 4 drawn patches and 16 hidden ones.
            const int expected = level == c.drawnLevel ? TerrainPatch::kDrawn
                                 : level > c.drawnLevel ? TerrainPatch::kSplit
                                                        : TerrainPatch::kHidden;
            EXPECT_EQ(States(renderer, level), std::vector<int>((size_t)(1 << (2 * (2 - level))), expected)) << level;
        }
    }
    // Far away at a scale of 1 the root alone is fine enough.
    renderer.SelectPatches(Vector3f(1e5f, 0.0f, 0.0f), 1.0f, 0, 0.0f);
    EXPECT_EQ(renderer.GetPatches().back().state, TerrainPatch::kDrawn);
    EXPECT_EQ(CountDrawn(renderer), 1);
}

TEST_F(TerrainRendererTest, NearPatchesDrawTheSplatPassesAndFarOnesTheBaseMap)
{
    TerrainData* data = MakeHills(1, 5);
    TerrainRenderer& renderer = MakeRenderer(data, Vector3f(100.0f, 0.0f, 0.0f));
    struct Case
    {
        float splitDistance;
        size_t renderersPerPatch;
    };
    // Five splats take two passes, so a near patch queues two renderers and a far one a single
    // base map renderer. The 4 drawn patches make 8 entries, then 4.
    for (const Case& c : {Case{FLT_MAX, 2}, Case{0.0f, 1}})
    {
        SCOPED_TRACE(c.splitDistance);
        renderer.SelectPatches(Vector3f(0.0f, 0.0f, 0.0f), 1e6f, 0, c.splitDistance);
        ASSERT_EQ(CountDrawn(renderer), 4);
        for (const TerrainPatch& patch : renderer.GetPatches())
            if (patch.state == TerrainPatch::kDrawn)
            {
                EXPECT_EQ((patch.flags & TerrainPatch::kNear) != 0, c.splitDistance > 0.0f);
            }
        renderer.QueuePatches(m_Camera, 5, false, nullptr);
        IntermediateRenderers& list = m_Camera->GetIntermediateRenderers();
        ASSERT_EQ(list.GetRendererCount(), 4 * c.renderersPerPatch);
        for (size_t i = 0; i < list.GetRendererCount(); ++i)
        {
            const SceneNode& node = list.GetSceneNodesArray()[i];
            EXPECT_EQ(node.layer, 5);
            auto* queued = dynamic_cast<QuadTreeNodeRenderer*>(node.renderer);
            ASSERT_NE(queued, nullptr);
            EXPECT_EQ(queued->GetTerrainRenderer(), &renderer);
            EXPECT_EQ(queued->GetLightmapIndex(), 255) << "-1 as a byte";
            Ormel::Material* material = dynamic_pptr_cast<Ormel::Material>(queued->GetMaterial(0).Resolve());
            ASSERT_NE(material, nullptr);
            // A patch queues its passes next to each other, so even entries hold the first pass at
            // 1900 and odd ones the second at 1902.
            if (c.renderersPerPatch == 2)
                EXPECT_EQ(material->GetRenderQueue(), i % 2 == 0 ? 1900 : 1902) << "pass by pass";
            else
                EXPECT_STREQ(material->GetShader()->GetShaderName().c_str(), "Diffuse");
        }
        DrawQueued();
    }
}

TEST_F(TerrainRendererTest, APatchOfInfiniteErrorIsSplitAndRewrittenWheneverQueued)
{
    TerrainData* data = MakeHills(2);
    Heightmap& heightmap = data->GetHeightmap();
    // One patch per level, each the parent of the next: (2, 2, 0) halves to (1, 1, 1), which
    // halves to the root (0, 0, 2). The infinite error therefore forces a split the whole way
    // down.
    for (int index : {heightmap.GetPatchIndex(0, 0, 2), heightmap.GetPatchIndex(1, 1, 1), heightmap.GetPatchIndex(2, 2, 0)})
        heightmap.MarkPatch(index);
    TerrainRenderer& renderer = MakeRenderer(data);
    // Far away at a tiny scale every finite patch is fine enough.
    renderer.SelectPatches(Vector3f(1e4f, 0.0f, 1e4f), 1e-3f, 0, 0.0f);
    EXPECT_EQ(States(renderer, 2), std::vector<int>{TerrainPatch::kSplit});
    // Here 2 is drawn and 1 is split: (0, 0), (1, 0) and (0, 1) are drawn, while the marked (1, 1)
    // is split.
    EXPECT_EQ(States(renderer, 1), (std::vector<int>{2, 2, 2, 1}));
    EXPECT_EQ(renderer.GetPatch(2, 2, 0)->state, TerrainPatch::kDrawn) << "down to the maximum LOD";
    renderer.RestrictNeighbours();
    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        renderer.QueuePatches(m_Camera, 0, false, nullptr);
        // Read between queueing and drawing: queueing marks the vertices stale again although the
        // patch was written in the frame before.
        EXPECT_NE(renderer.GetPatch(2, 2, 0)->flags & TerrainPatch::kVerticesStale, 0);
        // In frame 0 the finite patch has not been drawn yet, so it is not checked. From then on
        // it must keep the vertices it has.
        if (frame > 0)
        {
            EXPECT_EQ(renderer.GetPatch(0, 0, 1)->flags & TerrainPatch::kVerticesStale, 0) << "finite and still";
        }
        DrawQueued();
        // 17 by 17 vertices, for 16 quads along a side.
        EXPECT_EQ(renderer.GetPatch(2, 2, 0)->geometry.vertexCount, 289);
    }
}

// Levels 3, drawn by hand: patch (3, 0, 0) meets (4, 0, 0), covered by (1, 0, 2) two levels up.
TEST_F(TerrainRendererTest, ANeighbourCoveredByItsGrandparentMakesTheGrandparentSplit)
{
    TerrainData* data = MakeHills(3);
    TerrainRenderer& renderer = MakeRenderer(data);
    SetStates(renderer, TerrainPatch::kHidden);
    renderer.GetPatch(0, 0, 3)->state = TerrainPatch::kSplit;
    // i & 1 and i >> 1 walk the four children in the order (0, 0), (1, 0), (0, 1), (1, 1).
    for (int i = 0; i < 4; ++i)
        renderer.GetPatch(i & 1, i >> 1, 2)->state = TerrainPatch::kDrawn;
    // Replaces the drawn state set just above. Going down one level at a time like this leaves
    // drawn patches that cover the ground once, without overlap.
    renderer.GetPatch(0, 0, 2)->state = TerrainPatch::kSplit;
    for (int i = 0; i < 4; ++i)
        renderer.GetPatch(i & 1, i >> 1, 1)->state = TerrainPatch::kDrawn;
    renderer.GetPatch(1, 0, 1)->state = TerrainPatch::kSplit;
    // The children of (1, 0, 1) start at x = 2, z = 0: the first child sits at twice its parent's
    // coordinates, one level down.
    for (int i = 0; i < 4; ++i)
        renderer.GetPatch(2 + (i & 1), i >> 1, 0)->state = TerrainPatch::kDrawn;

    renderer.RestrictNeighbours();
    // (4, 0, 0) halves to (2, 0, 1) and then to (1, 0, 2), which was drawn two levels coarser than
    // (3, 0, 0). Its children at level 1 are one level coarser, which is allowed.
    EXPECT_EQ(renderer.GetPatch(1, 0, 2)->state, TerrainPatch::kSplit);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(renderer.GetPatch(2 + (i & 1), i >> 1, 1)->state, TerrainPatch::kDrawn) << i;
    EXPECT_EQ(renderer.GetPatch(1, 1, 2)->state, TerrainPatch::kDrawn) << "far enough already";

    // Stitching: (3, 0, 0) meets (2, 0, 1) a level coarser on +x: that bit is clear.
    renderer.QueuePatches(m_Camera, 0, false, nullptr);
    // A set bit marks a side that needs no stitching: 1 is -x, 2 is +x, and 4 and 8 are the two z
    // sides. Here one z side is the terrain's border and the other meets (3, 1, 0) of the same
    // level, so both bits stay set.
    EXPECT_EQ(renderer.GetPatch(3, 0, 0)->edgeMask, 1 | 4 | 8);
    EXPECT_EQ(renderer.GetPatch(2, 0, 0)->edgeMask, 2 | 4 | 8) << "-x: (1, 0, 0) is covered by (0, 0, 1)";
    DrawQueued();
}

TEST_F(TerrainRendererTest, TheGrandparentOfANeighbourAcrossTheBorderSplitsToo)
{
    TerrainRenderer& west = MakeRenderer(MakeHills(2));
    // A level 0 patch is 16 wide and 4 of them make a side, so the east terrain starts at x = 64,
    // where the west one ends.
    TerrainRenderer& east = MakeRenderer(MakeHills(2), Vector3f(16.0f * 4.0f, 0.0f, 0.0f));
    // The second argument is the neighbour on +x and the fourth the one on -x. The link is made
    // from both sides.
    west.SetNeighbours(nullptr, &east, nullptr, nullptr);
    east.SetNeighbours(nullptr, nullptr, nullptr, &west);
    // The west terrain drawn finest, the east by its root.
    west.SelectPatches(Vector3f(0.0f, 0.0f, 0.0f), 1e6f, 0, 0.0f);
    SetStates(east, TerrainPatch::kHidden);
    east.GetPatches().back().state = TerrainPatch::kDrawn;
    // Restricting the west terrain changes states in the east one. The east root at level 2 meets
    // patches of level 0, so it is split into its four children at level 1.
    west.RestrictNeighbours();
    EXPECT_EQ(east.GetPatches().back().state, TerrainPatch::kSplit);
    EXPECT_EQ(States(east, 1), std::vector<int>(4, TerrainPatch::kDrawn));
}

TEST_F(TerrainRendererTest, ANeighbourOfFewerLevelsIsAMissingSide)
{
    TerrainRenderer& big = MakeRenderer(MakeHills(2));
    TerrainRenderer& small = MakeRenderer(MakeHills(0), Vector3f(64.0f, 0.0f, 0.0f));
    big.SetNeighbours(nullptr, &small, nullptr, nullptr);
    small.SetNeighbours(nullptr, nullptr, nullptr, &big);
    // A maximum LOD of 1 draws the big terrain at level 1, while the small one has a single patch
    // at level 0. There is no patch of the same level across the border to look up or split.
    big.SelectPatches(Vector3f(0.0f, 0.0f, 0.0f), 1e6f, 1, 0.0f);
    SetStates(small, TerrainPatch::kHidden);
    big.RestrictNeighbours();
    EXPECT_EQ(small.GetPatches().back().state, TerrainPatch::kHidden) << "untouched";
    big.QueuePatches(m_Camera, 0, false, nullptr);
    // 15 is 1 + 2 + 4 + 8, the four side bits together, so a missing neighbour counts the same as
    // one of equal level.
    EXPECT_EQ(big.GetPatch(1, 0, 1)->edgeMask, 15) << "+x: no neighbour at level 1, no stitching";
    DrawQueued();
}

TEST_F(TerrainRendererTest, AStillCameraMakesNoNewGeometry)
{
    TerrainRenderer& renderer = MakeRenderer(MakeHills(2));
    // Position, scale and split distance are the same on each call, so nothing that a patch's
    // geometry depends on changes between frames.
    auto frame = [&] {
        renderer.SelectPatches(Vector3f(5.0f, 10.0f, 5.0f), 40.0f, 0, 20.0f);
        renderer.RestrictNeighbours();
        renderer.QueuePatches(m_Camera, 0, false, nullptr);
        DrawQueued();
    };
    frame();
    // The counts run on through the test, so later frames are compared with the totals after the
    // first. Checking that the first frame uploaded something keeps this from comparing 0 with 0.
    const int uploads = m_Device->GetCalls().Count("VBO::UpdateVertexData");
    const int indexUploads = m_Device->GetCalls().Count("VBO::UpdateIndexData");
    EXPECT_GT(uploads, 0);
    std::vector<VBO*> buffers;
    // Buffers are remembered patch by patch, so a patch that was handed another one's buffer would
    // show up too.
    for (const TerrainPatch& patch : renderer.GetPatches())
        buffers.push_back(patch.vertexBuffer);
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(m_Device->GetCalls().Count("VBO::UpdateVertexData"), uploads);
    EXPECT_EQ(m_Device->GetCalls().Count("VBO::UpdateIndexData"), indexUploads);
    for (size_t i = 0; i < buffers.size(); ++i)
        EXPECT_EQ(renderer.GetPatches()[i].vertexBuffer, buffers[i]) << i;
    EXPECT_EQ(renderer.GetFreeBufferCount(), 0u);

    // Moving far away draws the root alone: the finer patches' buffers go to the free list.
    renderer.SelectPatches(Vector3f(1e5f, 0.0f, 1e5f), 40.0f, 0, 20.0f);
    renderer.QueuePatches(m_Camera, 0, false, nullptr);
    DrawQueued();
    EXPECT_GT(renderer.GetFreeBufferCount(), 0u);
    // Releasing empties the free list and also marks the root's vertices stale, so they are
    // written anew when it is next queued.
    renderer.ReleaseGeometry();
    EXPECT_EQ(renderer.GetFreeBufferCount(), 0u);
    EXPECT_NE(renderer.GetPatches().back().flags & TerrainPatch::kVerticesStale, 0);
}

// Once warmed up, a frame of a still camera (selection, restriction, queueing of splat and base
// map patches, drawing) takes no memory from any allocator.
TEST_F(TerrainRendererTest, AStillCameraAllocatesNothing)
{
    // Keeping a record of the calls would take memory itself, and the counters below would charge
    // it to the frame.
    m_Device->SetCallKeeping(RecordingGfxDevice::kKeepNoCalls);
    TerrainRenderer& renderer = MakeRenderer(MakeHills(2, 5));
    auto frame = [&] {
        renderer.SelectPatches(Vector3f(5.0f, 10.0f, 5.0f), 40.0f, 0, 20.0f);
        renderer.RestrictNeighbours();
        renderer.QueuePatches(m_Camera, 0, false, nullptr);
        DrawQueued();
    };
    frame();
    frame();
    // Two counters, because memory can come from the global operator new or from the engine's own
    // allocators.
    const int64_t heap = OperatorNewCount();
    const int64_t engine = EngineAllocationCount();
    frame();
    EXPECT_EQ(OperatorNewCount(), heap);
    EXPECT_EQ(EngineAllocationCount(), engine);
    // Both kinds of patch must have been drawn, or the unchanged counters would say nothing about
    // the splat path or the base map path.
    int near = 0, far = 0;
    for (const TerrainPatch& patch : renderer.GetPatches())
        if (patch.state == TerrainPatch::kDrawn)
            ((patch.flags & TerrainPatch::kNear) != 0 ? near : far) += 1;
    EXPECT_GT(near, 0);
    EXPECT_GT(far, 0);
}

// A mask left without a strip stores no indices in the patches that use it (what
// BuildPatchIndices writes for an empty list): those patches are drawn with nothing.
TEST_F(TerrainRendererTest, APatchWithoutIndicesDrawsNothing)
{
    TerrainRenderer& renderer = MakeRenderer(MakeHills(1));
    renderer.SelectPatches(Vector3f(5.0f, 10.0f, 5.0f), 1e6f, 0, 0.0f);
    renderer.QueuePatches(m_Camera, 0, false, nullptr);
    DrawQueued();
    const int draws = m_Device->GetCalls().Count("VBO::DrawVBO");
    // The split distance of 0 makes the 4 finest patches far ones, with one base map draw each.
    ASSERT_EQ(draws, 4);
    for (TerrainPatch& patch : renderer.GetPatches())
        if (patch.state == TerrainPatch::kDrawn)
        {
            // With a buffer in place, a draw that is missing below comes down to the index count.
            ASSERT_NE(patch.vertexBuffer, nullptr);
            // The selection and the neighbours stay as they were, so the next queueing has no
            // reason to rebuild the indices and the zero lasts until the draw.
            patch.geometry.indexCount = 0;
        }
    renderer.QueuePatches(m_Camera, 0, false, nullptr);
    DrawQueued();
    // The count is cumulative, so still being at 4 means that the second round added no draw.
    EXPECT_EQ(m_Device->GetCalls().Count("VBO::DrawVBO"), draws);
}
