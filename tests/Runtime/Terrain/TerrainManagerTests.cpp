// The terrain manager: the active list and the active terrain, the cull's layer test, the split
// distance the render flags choose, the distances that switch details and trees off, and the
// height samples navigation asks for.

#include <gtest/gtest.h>

#include <memory>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "tests/Runtime/Terrain/TreeRendererTestSupport.h"

// Runs the terrain manager against real terrain instances, game objects and the base fixture's
// camera. Tests make instances through the fixture and enable them so that they register with the
// manager. They then cull with a layer mask, directly or through the camera's own cull, and read
// back the manager's lists, the renderer cache and the camera's intermediate renderers. That queue
// keeps what a cull adds, so the tests that loop over settings empty it between rounds. Instances
// hold on to the manager's lists while enabled, which is why teardown frees them before anything
// else.
class TerrainManagerTest : public ForestTest
{
protected:
    void SetUp() override
    {
        ForestTest::SetUp();
        // A time manager may already be in the context. The flag records that this fixture made
        // one, so TearDown deletes that one and leaves a manager it found alone.
        if (GetTimeManagerPtr() == nullptr)
        {
            m_OwnTime = true;
            SetManagerInContext(kTimeManagerSlot, CreateGameManagerFromCode(kClassTimeManager));
        }
        // The cast gives null both for no manager and for one of another type. A fatal failure in
        // SetUp keeps the test body from running with a null pointer.
        m_Manager = dynamic_cast<TerrainManager*>(GetTerrainManager());
        ASSERT_NE(m_Manager, nullptr) << "the TerrainData class hook makes the manager";
    }
    void TearDown() override
    {
        m_Instances.clear();
        if (m_OwnTime)
        {
            // The pointer is fetched before the slot is emptied, because afterwards the context
            // has no time manager to hand back for deletion.
            Object* time = GetTimeManagerPtr();
            SetManagerInContext(kTimeManagerSlot, nullptr);
            DeleteObject(time);
        }
        ForestTest::TearDown();
    }
    TerrainInstance& MakeInstance(TerrainData* data, const char* name = "Terrain")
    {
        // The unique_ptr keeps the instance at a fixed address, so a reference returned earlier
        // stays valid when a later call makes the vector grow. It dangles once the element is
        // popped or the vector is cleared.
        m_Instances.push_back(std::make_unique<TerrainInstance>(MakeGameObject(name)));
        m_Instances.back()->SetTerrainData(PPtr<TerrainData>(data));
        return *m_Instances.back();
    }

    TerrainManager* m_Manager = nullptr;
    std::vector<std::unique_ptr<TerrainInstance>> m_Instances;
    bool m_OwnTime = false;
};

TEST_F(TerrainManagerTest, TheLastEnabledTerrainIsActiveUntilItIsDisabled)
{
    TerrainData* data = MakeForest();
    TerrainInstance& a = MakeInstance(data, "A");
    TerrainInstance& b = MakeInstance(data, "B");
    a.OnEnable();
    b.OnEnable();
    EXPECT_EQ(m_Manager->GetActiveTerrain(), &b);
    // Disabling the active terrain does not pass the role on to another listed one. A has to be
    // enabled again to get it.
    b.OnDisable();
    EXPECT_EQ(m_Manager->GetActiveTerrain(), nullptr) << "no active terrain although A stays listed";
    ASSERT_EQ(m_Manager->GetActiveTerrainList().size(), 1u);
    EXPECT_EQ(m_Manager->GetActiveTerrainList()[0], &a);
    // A second enable without a disable in between: it makes A active again but must not add a
    // second entry.
    a.OnEnable();
    EXPECT_EQ(m_Manager->GetActiveTerrain(), &a);
    EXPECT_EQ(m_Manager->GetActiveTerrainList().size(), 1u) << "listed once";
    EXPECT_TRUE(data->HasUser(a.GetGameObject()));

    // An instance freed while enabled leaves the lists.
    b.OnEnable();
    // The cull fills the second list, so freeing B below has to take it off both.
    m_Manager->CullTerrains(~0u);
    EXPECT_EQ(m_Manager->GetCulledTerrains().size(), 2u);
    // B was made last, so this destroys B, and the reference b must not be used from here on.
    m_Instances.pop_back();
    EXPECT_EQ(m_Manager->GetActiveTerrainList().size(), 1u);
    EXPECT_EQ(m_Manager->GetCulledTerrains().size(), 1u);
    EXPECT_EQ(m_Manager->GetActiveTerrain(), nullptr);
    a.OnDisable();
    EXPECT_TRUE(m_Manager->GetActiveTerrainList().empty());
}

TEST_F(TerrainManagerTest, ACameraCullsItsTerrainsBeforeItsSceneSoTheirPatchesTakePart)
{
    TerrainInstance& terrain = MakeInstance(MakeForest());
    terrain.OnEnable();
    Aim(Vector3f(500.0f, 300.0f, 500.0f), Vector3f(90.0f, 0.0f, 0.0f));
    // Starts from an empty queue, so that the count below comes from this cull alone.
    m_Camera->GetIntermediateRenderers().Clear(0);
    {
        CullResults results;
        m_Camera->Cull(results);
        ASSERT_EQ(m_Manager->GetCulledTerrains().size(), 1u);
        const size_t queued = m_Camera->GetIntermediateRenderers().GetRendererCount();
        EXPECT_GT(queued, 0u) << "the patches were queued by the cull";
        // This shows the order: patches queued after the scene was culled would still raise the
        // count above, but would be missing from the visible list.
        EXPECT_GT(results.visibleLists[kCameraIntermediateRenderers].size, 0) << "and culled with the scene";
    }
    m_Camera->GetIntermediateRenderers().Clear(0);
    // A camera that sees no layer culls no terrain.
    m_Camera->SetCullingMask(0);
    {
        CullResults results;
        m_Camera->Cull(results);
    }
    // The queue was emptied before the second cull, so zero means that this cull added nothing.
    EXPECT_EQ(m_Camera->GetIntermediateRenderers().GetRendererCount(), 0u);
    m_Camera->SetCullingMask(~0u);
    terrain.OnDisable();
}

TEST_F(TerrainManagerTest, ATerrainOnALayerTheMaskLacksIsLeftAlone)
{
    TerrainInstance& terrain = MakeInstance(MakeForest());
    terrain.GetGameObject()->SetLayer(5);
    terrain.OnEnable();
    // Asking for the renderers makes a cached set now, which gives the skipping cull something it
    // could wrongly drop.
    ASSERT_NE(terrain.GetRenderers(), nullptr);
    // Leaves two pieces of work open, a pending change here and a move on the next line. A cull
    // that handles the terrain uses up the first and notices the second.
    terrain.OnTerrainChanged(TerrainChangedFlags::Heightmap);
    terrain.GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));

    m_Manager->CullTerrains(~(1u << 5));
    EXPECT_TRUE(m_Manager->GetCulledTerrains().empty());
    EXPECT_EQ(terrain.GetPendingChanges(), TerrainChangedFlags::Heightmap) << "no pending changes applied";
    EXPECT_EQ(terrain.GetRendererCache().size(), 1u) << "no position check, no clean-up";

    // The reverse mask: bit 5 alone is set, so the same terrain is now culled and the postponed
    // work is done.
    m_Manager->CullTerrains(1u << 5);
    ASSERT_EQ(m_Manager->GetCulledTerrains().size(), 1u);
    EXPECT_EQ(terrain.GetPendingChanges(), 0);
    ASSERT_EQ(terrain.GetRendererCache().size(), 1u) << "the move dropped the old set, the cull made one";
    terrain.OnDisable();
}

TEST_F(TerrainManagerTest, TheBaseMapTakesOverBeyondItsDistanceUnlessOnlyTheHeightmapIsDrawn)
{
    TerrainInstance& terrain = MakeInstance(MakeForest());
    // The camera below sits at height 3000, far more than 10 from the patches, so by distance
    // alone the drawn ones would be far patches.
    terrain.SetBasemapDistance(10.0f);
    terrain.OnEnable();
    Aim(Vector3f(500.0f, 3000.0f, 500.0f), Vector3f(90.0f, 0.0f, 0.0f));
    // With the heightmap flag alone the distance is ignored and patches stay near. Adding the tree
    // flag is enough to bring the distance back into play.
    struct Case
    {
        int flags;
        bool near;
    } cases[] = {{kTerrainRenderHeightmap, true}, {kTerrainRenderHeightmap | kTerrainRenderTrees, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        terrain.SetEditorRenderFlags(c.flags);
        m_Manager->CullTerrains(~0u);
        TerrainRenderer* renderer = terrain.FindTerrainRenderer();
        ASSERT_NE(renderer, nullptr);
        int drawn = 0;
        for (const TerrainPatch& patch : renderer->GetPatches())
        {
            if (patch.state != TerrainPatch::kDrawn)
                continue;
            ++drawn;
            EXPECT_EQ((patch.flags & TerrainPatch::kNear) != 0, c.near);
        }
        // Guards the loop above, whose checks would pass unnoticed if no patch were drawn.
        EXPECT_GT(drawn, 0);
        m_Camera->GetIntermediateRenderers().Clear(0);
    }
    terrain.OnDisable();
}

TEST_F(TerrainManagerTest, ADistanceOf0_001DrawsNoTreesAndNoDetails)
{
    TerrainData* data = MakeForest();
    // A tree right below the camera, grass everywhere: any distance above 0.001 finds both.
    Plant(data, {Vector2f(0.0f, 500.0f)});
    Texture2D* grass = Keep(static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault)));
    grass->Reset();
    grass->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
    for (const char* name : {"Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
                             "Hidden/TerrainEngine/Details/Vertexlit", "Hidden/TerrainEngine/Details/WavingDoublePass"})
        MakeMaterial(databuilder::FindTerrainShaderText(name).c_str(), name);
    DetailDatabase& details = data->GetDetailDatabase();
    DetailPrototype prototype;
    prototype.prototypeTexture = PPtr<Texture2D>(grass);
    // The mode also picks the mesh list, which is why the last check in the loop reads
    // GetPatchMeshes(2).
    prototype.renderMode = 2;
    details.GetDetailPrototypes().push_back(prototype);
    // One patch of 8 by 8 samples needs 8 * 8 = 64 counts, here one object per sample. Layer index
    // 0 refers to the single prototype pushed above.
    details.SetPatchCount(1);
    details.SetPatchSamples(8);
    details.GetPatches().resize(1);
    details.GetPatches()[0].layerIndices = {0};
    details.GetPatches()[0].numberOfObjects.assign(64, (uint8_t)1);
    // Patches and prototypes were edited in place through references, so the database checks and
    // refreshes them before a terrain uses it.
    details.CheckStoredPatches();
    details.RefreshPrototypes();

    TerrainInstance& terrain = MakeInstance(data);
    terrain.SetCollectDetailPatches(false);
    terrain.OnEnable();
    // 0.001 is the limit itself and still counts as off, hence the strict comparison for drawn
    // below. 0.002 lies just above it.
    for (float distance : {0.001f, 0.002f})
    {
        SCOPED_TRACE(distance);
        terrain.Flush();
        terrain.SetTreeDistance(distance);
        // Billboards begin where trees end and there is no cross-fade, so a tree that is drawn is
        // a mesh and gives one node.
        terrain.SetTreeBillboardDistance(distance);
        terrain.SetTreeCrossFadeLength(0.0f);
        terrain.SetDetailObjectDistance(distance);
        m_Manager->CullTerrains(~0u);
        RendererCacheEntry* set = terrain.GetRenderers();
        ASSERT_NE(set, nullptr);
        dynamic_array<SceneNode> nodes(kMemTempAlloc);
        dynamic_array<AABB> bounds(kMemTempAlloc);
        m_Manager->AddTreeRenderersToCulling(nodes, bounds);
        const bool drawn = distance > 0.001f;
        EXPECT_EQ(nodes.size(), drawn ? 1u : 0u) << "the mesh tree below the camera";
        EXPECT_EQ(nodes.size(), bounds.size());
        EXPECT_EQ(set->details->GetPatchMeshes(2).empty(), !drawn) << "every patch built without collection";
        m_Camera->GetIntermediateRenderers().Clear(0);
    }
    terrain.OnDisable();
}

TEST_F(TerrainManagerTest, HeightsAreSampledOnTheTerrainEdgesIncludedAndNowhereElse)
{
    // Raw heights rise by 1000 per sample along x and stay level along z, so swapping the two axes
    // would give another height.
    TerrainData* slope = MakeTerrainData(0, [](int x, int) { return (int16_t)(x * 1000); }, Vector3f(2.0f, 600.0f, 2.0f));
    // An origin away from zero on each axis checks that x and z are taken relative to it and that
    // its y is added to the result, hence the 5 in both expected heights.
    const Vector3f origin(10.0f, 5.0f, -4.0f);
    const Vector3f size = slope->GetHeightmap().GetSize();
    float height = -1.0f;
    ASSERT_TRUE(m_Manager->SampleTerrainHeight(slope, origin, origin + Vector3f(size.x, 0.0f, size.z * 0.5f), height))
        << "u = 1 samples";
    EXPECT_NEAR(height, 5.0f + slope->GetHeightmap().GetInterpolatedHeight(1.0f, 0.5f), 1e-4f);
    ASSERT_TRUE(m_Manager->SampleTerrainHeight(slope, origin, origin, height)) << "u = 0 samples";
    EXPECT_NEAR(height, 5.0f, 1e-4f);
    // One point just past each of the four edges, then NaN. NaN compares false with any bound, so
    // a test that rejects u < 0 or u > 1 would let it through. The check has to ask whether u is
    // inside.
    const Vector3f outside[] = {Vector3f(size.x + 0.01f, 0, 1), Vector3f(-0.01f, 0, 1), Vector3f(1, 0, size.z + 0.01f),
                                Vector3f(1, 0, -0.01f), Vector3f(std::nanf(""), 0, 1)};
    for (const Vector3f& point : outside)
        EXPECT_FALSE(m_Manager->SampleTerrainHeight(slope, origin, origin + point, height));
    // An object that is no terrain data, none, and a terrain of no size (it divided by zero).
    EXPECT_FALSE(m_Manager->SampleTerrainHeight(m_Camera, origin, origin, height));
    EXPECT_FALSE(m_Manager->SampleTerrainHeight(nullptr, origin, origin, height));
    TerrainData* empty = MakeTerrainData("Empty");
    EXPECT_FALSE(m_Manager->SampleTerrainHeight(empty, Vector3f(0, 0, 0), Vector3f(0, 0, 0), height));
    // A scale of 0 in x and z gives a terrain with samples but no width. At its origin u would be
    // 0 / 0, which is NaN.
    TerrainData* flat = MakeTerrainData(0, [](int, int) { return (int16_t)0; }, Vector3f(0.0f, 1.0f, 0.0f));
    EXPECT_FALSE(m_Manager->SampleTerrainHeight(flat, Vector3f(0, 0, 0), Vector3f(0, 0, 0), height));
}
