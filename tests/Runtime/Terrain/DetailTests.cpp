// Detail objects: prototypes prepared as billboard quads or copies of a one-material mesh,
// instances placed by density and dither the same way every time, up to 50,000 vertices a
// mode, and the renderer's patch meshes per mode with their materials, collection and
// lightmap index.

#include <gtest/gtest.h>

#include <thread>
#include <type_traits>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Allocator/MemoryPool.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "support/EngineAllocationCounter.h"
#include "support/OperatorNewCounter.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Terrain/TerrainTestSupport.h"
#include "tools/databuilder/TerrainShaders.h"

// The fixture gives the tests a small green texture, a uniform meadow of it, a builder for single
// patch meshes and a camera. The helpers write prototypes and patches straight into the vectors of
// the DetailDatabase, so a test that changes them afterwards has to run the check, the refresh or
// a load step itself before it looks at the outcome.
class DetailTest : public TerrainDeviceTest
{
protected:
    void SetUp() override
    {
        TerrainDeviceTest::SetUp();
        // The data builder's shaders.
        for (const char* name : {"Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
                                 "Hidden/TerrainEngine/Details/Vertexlit", "Hidden/TerrainEngine/Details/WavingDoublePass"})
            MakeMaterial(databuilder::FindTerrainShaderText(name).c_str(), name);
        const uint8_t green[4] = {40, 200, 40, 255};
        m_Grass = Keep(static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault)));
        m_Grass->Reset();
        m_Grass->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
        // Texel i starts at byte 4 * i, so the 16 texels fill the 64 bytes of a 4 x 4 RGBA32
        // image.
        for (int i = 0; i < 16; ++i)
            std::copy(green, green + 4, m_Grass->GetRawImageData() + 4 * i);
    }
    // patches x patches patches of 8 x 8 samples, each sample the value, of one billboard
    // prototype of the render mode; a terrain 1600 units wide.
    TerrainData* MakeMeadow(int patches, int value, int mode = 0)
    {
        // Size 0 is a grid of 17 x 17 samples; its 16 cells of 100 units make the 1600 units that
        // Build passes on. The ground slopes along both axes, so an instance placed at the wrong
        // spot also gets the wrong height.
        TerrainData* data = MakeTerrainData(0, [](int x, int y) { return (int16_t)(x * 50 + y * 20); },
                                            Vector3f(100.0f, 600.0f, 100.0f));
        DetailDatabase& details = data->GetDetailDatabase();
        DetailPrototype prototype;
        prototype.prototypeTexture = PPtr<Texture2D>(m_Grass);
        prototype.renderMode = mode;
        details.GetDetailPrototypes().push_back(prototype);
        details.SetPatchCount(patches);
        details.SetPatchSamples(8);
        // Patches lie row by row: patch (x, z) is entry z * patches + x.
        details.GetPatches().resize((size_t)(patches * patches));
        for (DetailPatch& patch : details.GetPatches())
        {
            patch.layerIndices = {0};
            // One count per sample and layer: 8 x 8 samples of a single layer make 64. A count is
            // a byte, so the value has to stay within 0 to 255.
            patch.numberOfObjects.assign(64, (uint8_t)value);
        }
        // Both steps are run by hand because the vectors were filled directly: first the check
        // that the patches fit the counts and prototypes, then the preparation that gives the
        // prototypes their vertices and the atlas.
        details.CheckStoredPatches();
        details.RefreshPrototypes();
        return data;
    }
    Mesh* Build(TerrainData& data, int mode, float density, int x = 0, int z = 0)
    {
        // A patch that places nothing yields null, which is passed on as it is so that tests can
        // expect it.
        Mesh* mesh = data.GetDetailDatabase().BuildPatchMesh(x, z, mode, 1600.0f, 1600.0f, density);
        return mesh != nullptr ? Keep(mesh) : nullptr;
    }
    Camera* MakeCamera(const Vector3f& position)
    {
        Ormel::GameObject* gameObject = MakeGameObject("Camera");
        gameObject->GetTransform()->SetWorldPosition(position);
        return static_cast<Camera*>(CreateAndAddComponent(*gameObject, kClassCamera, nullptr));
    }

    Texture2D* m_Grass = nullptr;
};

TEST_F(DetailTest, ATexturePrototypeBecomesTheBillboardQuad)
{
    TerrainData* data = MakeMeadow(1, 1);
    const DetailPrototype& prototype = data->GetDetailDatabase().GetDetailPrototypes()[0];
    ASSERT_EQ(prototype.vertices.size(), 4u);
    EXPECT_EQ(prototype.vertices[1].y, 1.0f);
    EXPECT_EQ(prototype.vertices[2].x, 0.5f);
    // The two triangles share the diagonal from vertex 0 to vertex 2; vertices 0 and 3 are the
    // lower corners, 1 and 2 the upper ones.
    EXPECT_EQ(prototype.triangles, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));
    for (size_t lower : {0, 3})
    {
        const ColorRGBA32& c = prototype.colors[lower];
        EXPECT_EQ(std::vector<int>({c.r, c.g, c.b, c.a}), (std::vector<int>{160, 160, 160, 0}));
    }
    // Alpha differs between the lower and the upper corners, 0 against 255, while the lower colour
    // is a grey of 160.
    EXPECT_EQ(prototype.colors[1].a, 255);
    ASSERT_NE(data->GetDetailDatabase().GetAtlas(), nullptr);
    EXPECT_FALSE(data->GetDetailDatabase().IsDirty());
}

TEST_F(DetailTest, AMeshPrototypeNeedsARendererOfOneMaterial)
{
    Ormel::Material* material = MakeMaterial(R"(Shader "Test/Rock" { Properties { _MainTex ("T", 2D) = "white" {} } SubShader { Pass { } } })");
    Mesh* rock = Keep(static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault)));
    rock->Reset();
    // The mesh is one triangle with neither normals nor colours, so the values expected for those
    // below have to come from the preparation.
    const Vector3f vertices[3] = {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0)};
    const Vector2f uvs[3] = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 0)};
    const uint16_t triangle[3] = {0, 1, 2};
    rock->SetVertices(vertices, 3);
    rock->SetUV(0, uvs, 3);
    rock->SetTriangles(triangle, 3, 0, kPrimitiveTriangles, Mesh::kIndices16Bit);
    // The same mesh is tried with one material and with two. The second prefab is refused by
    // leaving its prototype without vertices and triangles; the prototype itself stays in the
    // list.
    for (int materials : {1, 2})
    {
        SCOPED_TRACE(materials);
        Ormel::GameObject* prefab = MakeGameObject("Rock");
        static_cast<MeshFilter*>(CreateAndAddComponent(*prefab, kClassMeshFilter, nullptr))->SetSharedMesh(rock->GetInstanceID());
        auto* renderer = static_cast<MeshRenderer*>(CreateAndAddComponent(*prefab, kClassMeshRenderer, nullptr));
        renderer->SetMaterialCount(materials);
        for (int i = 0; i < materials; ++i)
            renderer->SetMaterialAt(material->GetInstanceID(), i);
        // Fresh terrain data for each count keeps the prototype under test at index 0.
        TerrainData* data = MakeTerrainData();
        DetailPrototype prototype;
        prototype.prototype = PPtr<Ormel::GameObject>(prefab);
        // The prototype now takes its geometry from the prefab's mesh instead of a texture quad.
        prototype.usePrototypeMesh = 1;
        data->GetDetailDatabase().GetDetailPrototypes().push_back(prototype);
        data->GetDetailDatabase().RefreshPrototypes();
        const DetailPrototype& prepared = data->GetDetailDatabase().GetDetailPrototypes()[0];
        EXPECT_EQ(prepared.vertices.size(), materials == 1 ? 3u : 0u);
        EXPECT_EQ(prepared.triangles.size(), materials == 1 ? 3u : 0u);
        if (materials == 1)
        {
            EXPECT_EQ(prepared.normals[2].y, 1.0f) << "a mesh without normals stands up";
            EXPECT_EQ(prepared.colors[0].r, 255);
        }
    }
}

// Each instance is one quad: a sample of 3 at density 0.5 gives 1.5 plus the dither term,
// 2 where the dither entry is 33 or more (half of the 64), else 1.
TEST_F(DetailTest, InstancesFollowTheDensityAndTheDitherAndAreTheSameEveryTime)
{
    TerrainData* data = MakeMeadow(1, 3);
    EXPECT_EQ(Build(*data, 0, 0.0f), nullptr) << "density 0 places nothing";
    Mesh* half = Build(*data, 0, 0.5f);
    ASSERT_NE(half, nullptr);
    // Half of the 64 samples hold two instances and half hold one: 96 quads of 4 vertices, 384 in
    // all.
    EXPECT_EQ(half->GetVertexCount(), (32u * 2 + 32u * 1) * 4);
    Mesh* again = Build(*data, 0, 0.5f);
    ASSERT_NE(again, nullptr);
    std::vector<Vector3f> first(half->GetVertexCount()), second(again->GetVertexCount());
    half->GetVertices(first.data());
    again->GetVertices(second.data());
    for (size_t i = 0; i < first.size(); ++i)
    {
        // The comparison is exact, without a tolerance, because the two builds must arrive at the
        // very same positions and not merely at similar ones.
        ASSERT_EQ(first[i].x, second[i].x) << i;
        ASSERT_EQ(first[i].z, second[i].z) << i;
    }
    // Every instance stands inside its sample's cell of the patch, on the heightmap.
    for (size_t i = 0; i < first.size(); i += 4)
    {
        ASSERT_GE(first[i].x, 0.0f);
        ASSERT_LT(first[i].x, 1600.0f);
        // Dividing by the terrain's width turns the position into the 0 to 1 coordinates that
        // GetInterpolatedHeight takes.
        ASSERT_NEAR(first[i].y, data->GetHeightmap().GetInterpolatedHeight(first[i].x / 1600.0f, first[i].z / 1600.0f),
                    1e-3f);
    }
    EXPECT_EQ(Build(*data, 1, 1.0f), nullptr) << "no prototype of that mode";
}

TEST_F(DetailTest, APatchMeshStopsAt50000VerticesAMode)
{
    // 64 samples of 255 at density 1 ask for 16,320 quads, or 65,280 vertices. The limit cuts that
    // to 12,500 whole quads.
    TerrainData* data = MakeMeadow(1, 255);
    Mesh* full = Build(*data, 0, 1.0f);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->GetVertexCount(), 50000u);
}

TEST_F(DetailTest, TheRendererKeepsAnEntryPerPatchAndModeAndQueuesTheVisibleOnes)
{
    // 64 patches, each 200 units wide, with a prototype of mode 2 alone; modes 0 and 1 have
    // nothing to place, yet the renderer has a material for them too.
    TerrainData* data = MakeMeadow(8, 2, 2);
    DetailRenderer renderer(PPtr<TerrainData>(data), -1, Vector3f(0.0f, 0.0f, 0.0f));
    for (int mode = 0; mode < 3; ++mode)
    {
        ASSERT_NE(renderer.GetMaterial(mode), nullptr);
        EXPECT_EQ(renderer.GetMaterial(mode)->GetFloat(FastPropertyName("_Cutoff")), 0.375f) << mode;
        EXPECT_EQ(renderer.GetMaterial(mode)->GetHideFlags(), 13);
    }
    // Before the first patch (of 200 x 200 units) looking down at it: the far corner patch is
    // out of reach.
    Camera* camera = MakeCamera(Vector3f(100.0f, 100.0f, -200.0f));
    camera->GetGameObject()->GetTransform()->SetWorldRotation(FromToQuaternion(Vector3f(0, 0, 1), Vector3f(0, -0.5f, 1)));
    // The far plane lies beyond the whole terrain, whose far corner is about 2,340 units away.
    // What leaves patch 63 out is therefore the reach of 300 given to Render.
    camera->SetFar(5000.0f);
    // Patch 0 begins 200 units ahead of the camera and about 100 below it, so it is roughly 224
    // units away and within the reach of 300. Patch 63 starts at x and z 1400, more than 2,000
    // units off.
    renderer.Render(*camera, 3, true, 300.0f, 1.0f);
    EXPECT_EQ(renderer.GetPatchMeshes(2).count(0), 1u);
    EXPECT_EQ(renderer.GetPatchMeshes(2).count(63), 0u) << "collected: not built out of reach";
    for (int mode : {0, 1})
    {
        ASSERT_EQ(renderer.GetPatchMeshes(mode).count(0), 1u) << mode;
        const DetailPatchMesh& entry = renderer.GetPatchMeshes(mode).at(0);
        // An empty result is remembered as an entry of its own: built and noMesh are both set and
        // the mesh stays null.
        EXPECT_TRUE(entry.noMesh);
        EXPECT_TRUE(entry.built);
        EXPECT_EQ(entry.mesh, nullptr);
    }
    const DetailPatchMesh& near = renderer.GetPatchMeshes(2).at(0);
    ASSERT_NE(near.mesh, nullptr);
    EXPECT_TRUE(near.visible);
    // Render leaves its work in the camera's list of intermediate renderers, so the layer,
    // lightmap index and properties are read from there.
    IntermediateRenderers& list = camera->GetIntermediateRenderers();
    ASSERT_GE(list.GetRendererCount(), 1u);
    for (size_t i = 0; i < list.GetRendererCount(); ++i)
    {
        EXPECT_EQ(list.GetSceneNodesArray()[i].layer, 3);
        EXPECT_EQ(list.GetSceneNodesArray()[i].renderer->GetLightmapIndex(), 255) << "-1 as a byte";
        const PropertyBlock* block = list.GetSceneNodesArray()[i].renderer->GetCustomProperties();
        ASSERT_NE(block, nullptr);
        const float* wave = block->GetVector(FastPropertyName("_WaveAndDistance").index);
        ASSERT_NE(wave, nullptr);
        // The fourth component carries the square of the reach, 300 * 300 = 90,000.
        EXPECT_EQ(wave[3], 300.0f * 300.0f);
    }
    // The list is emptied by hand so that the nodes of one Render do not pile up with those of the
    // next.
    list.Clear(0);
    // The pointer is copied before the second Render because near refers to the live map entry;
    // read afterwards, near.mesh would show whatever that call left there.
    const Mesh* built = near.mesh;
    renderer.Render(*camera, 3, true, 300.0f, 1.0f);
    EXPECT_EQ(renderer.GetPatchMeshes(2).at(0).mesh, built) << "built once";
    list.Clear(0);

    // Without collection every patch is built, the far one too, though it is never visible.
    DetailRenderer everywhere(PPtr<TerrainData>(data), 0, Vector3f(0.0f, 0.0f, 0.0f));
    // The third argument turns collection off. Being built and being visible are separate: patch
    // 63 gets a mesh here but stays unmarked.
    everywhere.Render(*camera, 0, false, 300.0f, 1.0f);
    ASSERT_EQ(everywhere.GetPatchMeshes(2).count(63), 1u);
    EXPECT_NE(everywhere.GetPatchMeshes(2).at(63).mesh, nullptr);
    EXPECT_FALSE(everywhere.GetPatchMeshes(2).at(63).visible);
    list.Clear(0);
}

// The renderer's map nodes come from one registered "mempoolalloc" pool: a node given back is
// the next one handed out, and taking nodes from a bubble asks no allocator for memory.
TEST_F(DetailTest, PatchMapNodesComeFromARegisteredPool)
{
    typedef DetailPatchMeshMap::allocator_type::value_type Entry;
    static_assert(std::is_same_v<Entry, std::pair<const int, DetailPatchMesh>>);
    DetailPatchMeshMap warm;
    // The first node is taken before anything is counted, so that setting up the pool and its
    // first bubble does not show in the numbers compared below. The map stays alive until the end
    // of the test and keeps its block in use.
    warm[0].x = 1;
    const size_t pools = GetRegisteredMemoryPoolCount();
    ASSERT_GT(pools, 0u);
    MemoryPool* pool = nullptr;
    // The pool is recognised by its bubble size, its label and blocks large enough for an entry. A
    // map node holds links besides the entry, hence the comparison with >=.
    for (size_t i = 0; i < pools; ++i)
        if (GetRegisteredMemoryPool(i)->GetBubbleSize() == 32768 &&
            GetRegisteredMemoryPool(i)->GetMemoryLabel() == kMemPoolAlloc &&
            GetRegisteredMemoryPool(i)->GetBlockSize() >= (int)sizeof(Entry))
            pool = GetRegisteredMemoryPool(i);
    ASSERT_NE(pool, nullptr);

    // Both counters are read after the lookup and just before the maps are used, so a rise can
    // come from the node traffic alone.
    const int64_t heap = OperatorNewCount();
    const int64_t engine = EngineAllocationCount();
    DetailPatchMeshMap meshes;
    for (int key = 0; key < 8; ++key)
        meshes[key].x = key;
    // Only the address is kept. After the erase it is compared but not read through.
    const DetailPatchMesh* third = &meshes.at(3);
    meshes.erase(3);
    // A new key needs a new node, and the block freed by key 3 has to be the one it gets.
    meshes[100].x = 100;
    EXPECT_EQ(&meshes.at(100), third) << "the block given back is handed out next";
    EXPECT_EQ(OperatorNewCount(), heap);
    EXPECT_EQ(EngineAllocationCount(), engine);
    EXPECT_EQ(GetRegisteredMemoryPoolCount(), pools) << "one pool for every map";
}

// Stored patches that do not fit are reported naming the asset and place nothing.
TEST_F(DetailTest, PatchesThatDoNotFitAreReportedAndPlaceNothing)
{
    // Each case spoils a meadow that fits; damage is a plain function pointer, so the lambdas
    // below cannot capture anything.
    struct Case
    {
        const char* what;
        void (*damage)(DetailDatabase&);
        const char* message;
    };
    // The meadow has 2 x 2 patches of 64 counts and one prototype, index 0. A patch count of 3
    // would need 9 patches. A count of -2 squares to 4, exactly the number stored, so the sign has
    // to be looked at separately. Popping one count leaves 63 of 64, and layer 1 names a prototype
    // that does not exist. With 1 << 30 samples a side the product is 2 to the power of 60, far
    // outside 32 bits.
    const Case cases[] = {
        {"a patch count of other patches", [](DetailDatabase& d) { d.SetPatchCount(3); }, "detail patches for a patch count of 3"},
        {"a negative patch count", [](DetailDatabase& d) { d.SetPatchCount(-2); }, "for a patch count of -2"},
        {"short counts", [](DetailDatabase& d) { d.GetPatches()[1].numberOfObjects.pop_back(); }, "detail patch 1 does not fit"},
        {"a layer of no prototype", [](DetailDatabase& d) { d.GetPatches()[2].layerIndices = {1}; }, "detail patch 2 does not fit"},
        {"huge samples", [](DetailDatabase& d) { d.SetPatchSamples(1 << 30); }, "detail patch 0 does not fit"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TerrainData* data = MakeMeadow(2, 3);
        DetailDatabase& details = data->GetDetailDatabase();
        c.damage(details);
        // The recorder starts after the damage, so it holds the messages of the check below and
        // none from making the meadow.
        LogRecorder log;
        details.CheckStoredPatches();
        ASSERT_GE(log.Count(), 1u);
        EXPECT_NE(log.GetMessages()[0].text.find("'Island'"), std::string::npos) << log.Texts();
        EXPECT_NE(log.Texts().find(c.message), std::string::npos) << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].instanceID, data->GetInstanceID());
        for (int patch = 0; patch < 4; ++patch)
        {
            // The log itself tells which patches must be empty: a message about the patch count
            // condemns all four, one about a numbered patch just that patch. The others must still
            // build.
            const bool damagedPatch = log.Texts().find("detail patch " + std::to_string(patch)) != std::string::npos;
            const bool allGone = log.Texts().find("patch count") != std::string::npos;
            if (damagedPatch || allGone)
            {
                // Patch 3 is read as column 3 % 2 = 1, row 3 / 2 = 1.
                EXPECT_TRUE(details.IsPatchEmpty(patch % 2, patch / 2)) << patch;
                EXPECT_EQ(Build(*data, 0, 1.0f, patch % 2, patch / 2), nullptr) << patch;
            }
            else
            {
                EXPECT_NE(Build(*data, 0, 1.0f, patch % 2, patch / 2), nullptr) << patch;
            }
        }
    }
}

// After a load on the loading thread the details are prepared in the main thread's step;
// after any other load they wait to be drawn.
TEST_F(DetailTest, DetailsArePreparedAfterALoadOnTheLoadingThread)
{
    for (AfterLoadMode mode : {kAfterLoadFromDisk, (AfterLoadMode)(kAfterLoadFromDisk | kAfterLoadThreaded)})
    {
        SCOPED_TRACE(mode);
        TerrainData* data = MakeMeadow(1, 1);
        // MakeMeadow has already prepared the quad, so its vertices are removed; four of them
        // afterwards prove that the load prepared the prototype again.
        data->GetDetailDatabase().GetDetailPrototypes()[0].vertices.clear();
        data->AfterLoad(mode);
        const bool threaded = (mode & kAfterLoadThreaded) != 0;
        EXPECT_EQ(data->GetDetailDatabase().IsDirty(), !threaded);
        // The plain load leaves the vertices empty and the dirty flag set, the threaded one
        // restores all four and clears it.
        EXPECT_EQ(data->GetDetailDatabase().GetDetailPrototypes()[0].vertices.size(), threaded ? 4u : 0u);
    }
}

// A preloaded atlas is packed on the loading thread without an instance identifier and without
// reaching the device; the main thread's step after the load registers it, hidden and clamped,
// uploads it and maps the prototypes into its rectangles. A preload entry that does not resolve
// leaves the atlas to the main thread.
TEST_F(DetailTest, APreloadedAtlasIsPackedOnTheLoadingThreadAndRegisteredAfterwards)
{
    Texture2D* red = Keep(static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault)));
    red->Reset();
    red->InitTexture(8, 8, kTexFormatRGBA32, 0, 1);
    // All four channels become 200, but the red one is what the test reads back. The grass has a
    // red of 40, so a mix-up of the two rectangles would show.
    std::fill(red->GetRawImageData(), red->GetRawImageData() + 8 * 8 * 4, (uint8_t)200);
    for (bool resolves : {true, false})
    {
        SCOPED_TRACE(resolves);
        TerrainData* data = MakeTerrainData(0, [](int, int) { return (int16_t)0; });
        DetailDatabase& details = data->GetDetailDatabase();
        for (Texture2D* texture : {m_Grass, red})
        {
            DetailPrototype prototype;
            prototype.prototypeTexture = PPtr<Texture2D>(texture);
            details.GetDetailPrototypes().push_back(prototype);
        }
        // The preload entries stand in the order of the prototypes. In the second round the second
        // entry is null.
        details.GetPreloadTextureAtlasData() = {PPtr<Texture2D>(m_Grass), PPtr<Texture2D>(resolves ? red : nullptr)};
        // The count is taken before the load, since making the terrain data is not what is
        // measured.
        const int uploads = m_Device->GetCalls().Count("UploadTexture2D");
        std::thread loading([data] { data->AfterLoadThreaded(); });
        // Joining first means the atlas is inspected only once the loading step has ended.
        loading.join();
        Texture2D* atlas = details.GetAtlas();
        if (resolves)
        {
            ASSERT_NE(atlas, nullptr);
            EXPECT_EQ(atlas->GetInstanceID(), 0);
            // The atlas must be at least as wide as the 8-texel texture packed into it.
            EXPECT_GE(atlas->GetDataWidth(), 8);
            EXPECT_FALSE(atlas->IsUploaded());
            EXPECT_EQ(m_Device->GetCalls().Count("UploadTexture2D"), uploads) << "nothing reaches the device";
        }
        else
            EXPECT_EQ(atlas, nullptr);

        data->AfterLoad((AfterLoadMode)(kAfterLoadFromDisk | kAfterLoadThreaded));
        // Fetched again, because in the round with the unresolved entry the atlas does not exist
        // until this step.
        atlas = details.GetAtlas();
        ASSERT_NE(atlas, nullptr);
        EXPECT_NE(atlas->GetInstanceID(), 0);
        EXPECT_EQ(FindObjectByInstanceID(atlas->GetInstanceID()), atlas);
        EXPECT_EQ(atlas->GetHideFlags(), 13);
        EXPECT_TRUE(atlas->IsUploaded());
        EXPECT_FALSE(details.IsDirty());
        // Each prototype's quad covers its own texture's part of the atlas: the red one's
        // centre samples its red.
        const std::vector<Vector2f>& uvs = details.GetDetailPrototypes()[1].uvs;
        ASSERT_EQ(uvs.size(), 4u);
        // Vertices 0 and 2 are opposite corners, so their average is the middle of the rectangle,
        // away from borders where bilinear filtering could mix in a neighbour. The expected red is
        // 200 / 255, about 0.78.
        const Vector2f centre((uvs[0].x + uvs[2].x) * 0.5f, (uvs[0].y + uvs[2].y) * 0.5f);
        EXPECT_NEAR(atlas->GetPixelBilinear(0, centre.x, centre.y).r, 200.0f / 255.0f, 0.01f);
    }
}
