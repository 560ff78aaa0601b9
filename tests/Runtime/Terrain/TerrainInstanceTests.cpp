// The terrain instance: its defaults and setters, renderer sets per camera (the layer test, sets
// unused for more than 100 frames, a moved terrain), the terrain asset's changes (a flush at
// once, the others pending until the cull), trees added to cached renderers and height samples.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "tests/Runtime/Terrain/TreeRendererTestSupport.h"

// Gives each test a terrain object, a time manager and, through MakeInstance, one terrain instance
// on that object. GetRenderers works for the render manager's current camera, and the age of a
// renderer set is counted in frames, so tests steer the cache by switching cameras and calling
// Frames.
class TerrainInstanceTest : public ForestTest
{
protected:
    void SetUp() override
    {
        ForestTest::SetUp();
        // A time manager that already exists is used as it is. The flag records that this one was
        // made here, so TearDown removes only its own.
        if (GetTimeManagerPtr() == nullptr)
        {
            m_OwnTime = true;
            SetManagerInContext(kTimeManagerSlot, CreateGameManagerFromCode(kClassTimeManager));
        }
        m_Terrain = MakeGameObject("Terrain");
    }
    void TearDown() override
    {
        // The instance goes first, while its game object, the camera and the time manager still
        // exist.
        m_Instance.reset();
        if (m_OwnTime)
        {
            // The pointer is fetched before the slot is emptied, since the slot is where it is
            // found. Emptying comes before deleting, so nobody can look up a deleted manager.
            Object* time = GetTimeManagerPtr();
            SetManagerInContext(kTimeManagerSlot, nullptr);
            DeleteObject(time);
        }
        ForestTest::TearDown();
    }
    // The reference is good until the next MakeInstance or TearDown, which destroys the instance
    // behind it.
    TerrainInstance& MakeInstance(TerrainData* data)
    {
        m_Instance = std::make_unique<TerrainInstance>(m_Terrain);
        m_Instance->SetTerrainData(PPtr<TerrainData>(data));
        return *m_Instance;
    }
    // Each Update counts as one frame in the age of the renderer sets.
    static void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            GetTimeManager().Update();
    }

    Ormel::GameObject* m_Terrain = nullptr;
    std::unique_ptr<TerrainInstance> m_Instance;
    bool m_OwnTime = false;
};

TEST_F(TerrainInstanceTest, ANewInstanceHoldsTheDefaultsAndTheSettersKeepTheirRules)
{
    // The defaults and setters are tried on an instance without terrain data.
    TerrainInstance instance(m_Terrain);
    EXPECT_EQ(instance.GetHeightmapPixelError(), 5.0f);
    EXPECT_EQ(instance.GetBasemapDistance(), 1000.0f);
    EXPECT_EQ(instance.GetDetailObjectDistance(), 80.0f);
    EXPECT_EQ(instance.GetTreeDistance(), 5000.0f);
    EXPECT_EQ(instance.GetTreeBillboardDistance(), 50.0f);
    EXPECT_EQ(instance.GetTreeCrossFadeLength(), 5.0f);
    EXPECT_EQ(instance.GetTreeMaximumFullLODCount(), 50);
    EXPECT_EQ(instance.GetDetailObjectDensity(), 1.0f);
    EXPECT_EQ(instance.GetLightmapIndex(), -1);
    EXPECT_EQ(instance.GetEditorRenderFlags(), 7);
    EXPECT_TRUE(instance.GetCastShadows());
    EXPECT_TRUE(instance.GetDrawTreesAndFoliage());
    EXPECT_TRUE(instance.GetCollectDetailPatches());
    EXPECT_EQ(instance.GetHeightmapMaximumLOD(), 0);
    // The size is capped at 1024, and the density below is held between 0 and 1.
    instance.SetLightmapSize(2048);
    EXPECT_EQ(instance.GetLightmapSize(), 1024);
    instance.SetDetailObjectDensity(1.5f);
    EXPECT_EQ(instance.GetDetailObjectDensity(), 1.0f);
    instance.SetDetailObjectDensity(-2.0f);
    EXPECT_EQ(instance.GetDetailObjectDensity(), 0.0f);
    // Neighbours: left, top, right, bottom; one way.
    TerrainInstance a(m_Terrain), b(m_Terrain), c(m_Terrain), d(m_Terrain);
    // Only the instance called is linked: a becomes its left neighbour, but a's own right
    // neighbour stays null. A two-way link takes a call on each side.
    instance.SetNeighbors(&a, &b, &c, &d);
    EXPECT_EQ(instance.GetLeftNeighbor(), &a);
    EXPECT_EQ(instance.GetTopNeighbor(), &b);
    EXPECT_EQ(instance.GetRightNeighbor(), &c);
    EXPECT_EQ(instance.GetBottomNeighbor(), &d);
    EXPECT_EQ(a.GetRightNeighbor(), nullptr);
}

// Follows the cache through everything that empties it: age, a move and OnDisable. GetRenderers
// both finds or makes the current camera's set and marks it as used in this frame;
// CollectUnusedRenderers then drops by that mark.
TEST_F(TerrainInstanceTest, CamerasGetTheirOwnSetsWhichGoWhenUnusedMovedOrFlushed)
{
    TerrainData* data = MakeForest();
    TerrainInstance& instance = MakeInstance(data);
    // A layer the camera does not see: no set.
    m_Terrain->SetLayer(5);
    // Clears only bit 5, the terrain's layer, so every other layer stays visible.
    m_Camera->SetCullingMask(~(1u << 5));
    EXPECT_EQ(instance.GetRenderers(), nullptr);
    EXPECT_TRUE(instance.GetRendererCache().empty());
    m_Camera->SetCullingMask(~0u);
    RendererCacheEntry* first = instance.GetRenderers();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->camera, m_Camera);
    EXPECT_NE(first->terrain, nullptr);
    EXPECT_NE(first->trees, nullptr);
    EXPECT_NE(first->details, nullptr);
    EXPECT_EQ(instance.GetRenderers(), first) << "the same camera, the same set";
    EXPECT_EQ(instance.FindTerrainRenderer(), first->terrain);

    // A second camera; the first stops drawing the terrain.
    Camera* other = static_cast<Camera*>(CreateAndAddComponent(*MakeGameObject("Other"), kClassCamera, nullptr));
    // The first camera's set was last used at frame 0 of this count and is not asked for again. It
    // is 50 frames old when the second set is made, 100 at the first collection and 101 at the
    // second; only more than 100 drops it.
    Frames(50);
    GetRenderManager().SetCurrentCamera(other);
    ASSERT_NE(instance.GetRenderers(), nullptr);
    EXPECT_EQ(instance.GetRendererCache().size(), 2u);
    Frames(50);
    instance.GetRenderers();
    instance.CollectUnusedRenderers();
    EXPECT_EQ(instance.GetRendererCache().size(), 2u) << "100 frames unused: kept";
    Frames(1);
    // Renews the second camera's mark, so its age is 0 at the collection. The pointer first is
    // dead once its set is dropped.
    instance.GetRenderers();
    instance.CollectUnusedRenderers();
    ASSERT_EQ(instance.GetRendererCache().size(), 1u) << "101 frames: dropped";
    EXPECT_EQ(instance.GetRendererCache()[0].camera, other);

    // Standing still keeps the sets; any move drops them.
    instance.CheckPosition();
    EXPECT_EQ(instance.GetRendererCache().size(), 1u);
    // A thousandth of a unit is enough: the position is compared without a tolerance that would
    // hide so small a move.
    m_Terrain->GetTransform()->SetLocalPosition(Vector3f(0.0f, 0.001f, 0.0f));
    instance.CheckPosition();
    EXPECT_TRUE(instance.GetRendererCache().empty());

    // The lightmap index reaches every cached renderer.
    RendererCacheEntry* entry = instance.GetRenderers();
    instance.SetLightmapIndex(6);
    EXPECT_EQ(entry->terrain->GetLightmapIndex(), 6);
    EXPECT_EQ(entry->trees->GetLightmapIndex(), 6);
    EXPECT_EQ(entry->details->GetLightmapIndex(), 6);
    instance.OnDisable();
    EXPECT_TRUE(instance.GetRendererCache().empty());
}

TEST_F(TerrainInstanceTest, TheSameDensityAgainKeepsTheBuiltDetailPatchesAndAnotherOneDropsThem)
{
    for (const char* name : {"Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
                             "Hidden/TerrainEngine/Details/Vertexlit", "Hidden/TerrainEngine/Details/WavingDoublePass"})
        MakeMaterial(databuilder::FindTerrainShaderText(name).c_str(), name);
    Texture2D* grass = Keep(static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault)));
    grass->Reset();
    grass->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
    // 4 x 4 pixels of four bytes are the 64 bytes filled.
    std::fill(grass->GetRawImageData(), grass->GetRawImageData() + 64, (uint8_t)200);
    // Two by two patches of 8 x 8 samples of grass, two a sample.
    TerrainData* data = MakeForest();
    DetailDatabase& details = data->GetDetailDatabase();
    DetailPrototype prototype;
    prototype.prototypeTexture = PPtr<Texture2D>(grass);
    prototype.renderMode = 2;
    details.GetDetailPrototypes().push_back(prototype);
    // The count is per side, so 2 gives the 2 * 2 = 4 patches, and 8 samples a side give each
    // patch 64 counts for its one layer.
    details.SetPatchCount(2);
    details.SetPatchSamples(8);
    details.GetPatches().resize(4);
    for (DetailPatch& patch : details.GetPatches())
    {
        // Layer 0 is the single prototype added above.
        patch.layerIndices = {0};
        patch.numberOfObjects.assign(64, (uint8_t)2);
    }
    // The patches and prototypes were filled in directly, so these two calls come after the last
    // edit and before a renderer uses the data.
    details.CheckStoredPatches();
    details.RefreshPrototypes();

    TerrainInstance& instance = MakeInstance(data);
    RendererCacheEntry* entry = instance.GetRenderers();
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->details, nullptr);
    // Without collection every patch is built.
    entry->details->Render(*m_Camera, 0, false, 80.0f, instance.GetDetailObjectDensity());
    m_Camera->GetIntermediateRenderers().Clear(0);
    // The argument is the render mode, 2 as in the prototype. The map is held by reference, so the
    // checks after each density change see the renderer's current content.
    const DetailPatchMeshMap& meshes = entry->details->GetPatchMeshes(2);
    ASSERT_EQ(meshes.size(), 4u);
    ASSERT_NE(meshes.at(0).mesh, nullptr);
    // Kept to compare addresses: the same mesh object after the setters means it was not built
    // again. It must not be used once the patches are dropped.
    const Mesh* built = meshes.at(0).mesh;

    // 1.5 is stored as 1, the density the patches were built with: nothing is reset.
    instance.SetDetailObjectDensity(1.5f);
    instance.SetDetailObjectDensity(1.0f);
    ASSERT_EQ(meshes.size(), 4u) << "the same density resets nothing";
    EXPECT_EQ(meshes.at(0).mesh, built);
    // The setter only empties the map; nothing has been rendered since, so no patch is built again
    // yet.
    instance.SetDetailObjectDensity(0.5f);
    EXPECT_TRUE(meshes.empty()) << "another density drops the built patches";
}

TEST_F(TerrainInstanceTest, AFlushHappensAtOnceAndOtherChangesWaitForTheCull)
{
    TerrainData* data = MakeForest();
    // Without a tree there would be no spatial tree whose builds can be counted.
    Plant(data, {Vector2f(10.0f, 500.0f)});
    TerrainInstance& instance = MakeInstance(data);
    ASSERT_NE(instance.GetRenderers(), nullptr);
    // The flush takes the Heightmap bit with it: the sets are gone, and new ones will be made from
    // the current heights, so nothing stays pending.
    instance.OnTerrainChanged(TerrainChangedFlags::FlushEverythingImmediately | TerrainChangedFlags::Heightmap);
    EXPECT_TRUE(instance.GetRendererCache().empty());
    EXPECT_EQ(instance.GetPendingChanges(), 0);

    RendererCacheEntry* entry = instance.GetRenderers();
    // The serial tells one tree renderer from another, and the build count tells how often this
    // one has built its spatial tree. Together they separate a replaced renderer from one that was
    // updated.
    const uint64_t renderer = entry->trees->GetSerial();
    const uint32_t builds = entry->trees->GetTreeBuilds();
    instance.OnTerrainChanged(TerrainChangedFlags::Heightmap);
    instance.OnTerrainChanged(TerrainChangedFlags::DelayedHeightmapUpdate);
    EXPECT_EQ(instance.GetPendingChanges(), TerrainChangedFlags::Heightmap | TerrainChangedFlags::DelayedHeightmapUpdate);
    EXPECT_EQ(entry->trees->GetTreeBuilds(), builds) << "nothing before the cull";
    // Marked patch errors show the delayed step, a spatial tree built again the heightmap's.
    for (TerrainPatch& patch : entry->terrain->GetPatches())
        patch.error = -1.0f;
    instance.ApplyPendingChanges();
    EXPECT_EQ(instance.GetPendingChanges(), 0);
    EXPECT_EQ(entry->trees->GetSerial(), renderer);
    // Two changes were pending, yet the spatial tree is built just once, and in the same renderer.
    EXPECT_EQ(entry->trees->GetTreeBuilds(), builds + 1);
    for (const TerrainPatch& patch : entry->terrain->GetPatches())
        EXPECT_NE(patch.error, -1.0f);
}

// A tree renderer made without trees has no spatial tree to add to. So the first tree replaces the
// renderer in every cached set, while a later one is put into the existing tree.
TEST_F(TerrainInstanceTest, TheFirstTreeRebuildsTheCachedTreeRenderersAndTheSecondIsHandedOver)
{
    TerrainData* data = MakeForest();
    TerrainInstance& instance = MakeInstance(data);
    // Two cameras' sets.
    Camera* other = static_cast<Camera*>(CreateAndAddComponent(*MakeGameObject("Other"), kClassCamera, nullptr));
    // GetRenderers only makes the current camera's set, so each camera is made current once.
    GetRenderManager().SetCurrentCamera(other);
    ASSERT_NE(instance.GetRenderers(), nullptr);
    GetRenderManager().SetCurrentCamera(m_Camera);
    ASSERT_NE(instance.GetRenderers(), nullptr);
    ASSERT_EQ(instance.GetRendererCache().size(), 2u);
    // Both sets exist by now, so this finds the test camera's one. The entry stays in place below
    // while its tree renderer is replaced, which is why the renderer is read through it each time.
    RendererCacheEntry* entry = instance.GetRenderers();
    const uint64_t befores[2] = {instance.GetRendererCache()[0].trees->GetSerial(),
                                 instance.GetRendererCache()[1].trees->GetSerial()};
    EXPECT_EQ(entry->trees->GetRoot(), nullptr);
    TreeInstance tree;
    tree.position = Vector3f(0.25f, 0.0f, 0.5f);
    instance.AddTreeInstance(tree);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_NE(instance.GetRendererCache()[i].trees->GetSerial(), befores[i])
            << "every cached set gets a new renderer: " << i;
        EXPECT_NE(instance.GetRendererCache()[i].trees->GetRoot(), nullptr);
    }
    const uint64_t rebuilt = entry->trees->GetSerial();
    const uint32_t builds = entry->trees->GetTreeBuilds();
    ASSERT_NE(entry->trees->GetRoot(), nullptr);
    tree.position = Vector3f(0.75f, 0.0f, 0.5f);
    instance.AddTreeInstance(tree);
    EXPECT_EQ(entry->trees->GetSerial(), rebuilt) << "the second is handed over";
    EXPECT_EQ(entry->trees->GetTreeBuilds(), builds) << "and joins the tree";
    // Two trees still fit in the root node, so its list shows both.
    EXPECT_EQ(entry->trees->GetRoot()->instances.size(), 2u);
    // The place is x and z in fractions of the terrain. A radius of 0.01 around 0.25 reaches the
    // first tree but not the one at 0.75, so one remains, and the renderer is kept.
    instance.RemoveTrees(Vector2f(0.25f, 0.5f), 0.01f, -1);
    EXPECT_EQ(entry->trees->GetSerial(), rebuilt);
    EXPECT_EQ(entry->trees->GetRoot()->instances.size(), 1u);
}

// World positions become fractions by taking off the terrain's position and dividing by its size,
// here 16 * 2 = 32 by 16 * 3 = 48. The two axes differ in scale and slope, so mixing them up would
// give another height.
TEST_F(TerrainInstanceTest, SamplingAtTheTerrainsOwnOriginReadsTheFirstSample)
{
    TerrainData* data = MakeTerrainData(0, [](int x, int y) { return (int16_t)(1000 + 300 * x + 70 * y); },
                                        Vector3f(2.0f, 50.0f, 3.0f));
    TerrainInstance& instance = MakeInstance(data);
    m_Terrain->GetTransform()->SetLocalPosition(Vector3f(100.0f, 7.0f, 200.0f));
    EXPECT_FLOAT_EQ(instance.SampleHeight(Vector3f(100.0f, 0.0f, 200.0f)), data->GetHeightmap().GetInterpolatedHeight(0.0f, 0.0f));
    // (116 - 100) / 32 and (224 - 200) / 48 are both 0.5, which is sample 8, 8: 1000 + 2400 + 560
    // = 3960, or 3960 / 32766 * 50 = 6.04 units. The terrain's own height of 7 is not part of the
    // result.
    EXPECT_FLOAT_EQ(instance.SampleHeight(Vector3f(116.0f, 0.0f, 224.0f)), data->GetHeightmap().GetInterpolatedHeight(0.5f, 0.5f));
}
