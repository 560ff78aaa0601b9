// The particle system renderer as a component: its mesh cache (single sub-meshes only, strips
// as triangle lists, slots emptied by deletion), its place in the renderer scene, the child
// systems it draws and their combined bounds, and the runs the batcher hands it: shared chunks
// of fewer than 5334 particles, one batched draw each, a refused chunk ending the draw.

#include <gtest/gtest.h>

#include <numeric>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Mesh.h"
#include "tests/Runtime/Particles/ParticleDrawTestSupport.h"

namespace
{
// Checks the particle renderer by calling it directly and reading back either its own state or
// what the fixture's device recorded. The helpers build small meshes and batch items. Systems are
// made and filled through the fixture, drawn with Render or RenderBatch, and then judged by the
// recorded calls and the quads. Because the expected counts are exact, recorded calls have to be
// cleared between draws that are counted separately.
Mesh* MakeParticleMesh(const std::vector<uint16_t>& indices, MeshTopology topology, int subMeshes = 1)
{
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    // Six corners because the strip used below has indices up to 5.
    const Vector3f corners[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {1, 2, 0}};
    mesh->SetVertices(corners, 6);
    // The count has to be set first, since the loop addresses each sub-mesh by its index; all of
    // them get the same indices.
    mesh->SetSubMeshCount((size_t)subMeshes, false);
    for (int s = 0; s < subMeshes; ++s)
        EXPECT_TRUE(mesh->SetTriangles(indices.data(), (uint32_t)indices.size(), (size_t)s, topology,
                                       Mesh::kIndices16Bit));
    return mesh;
}

// Items made here differ in nothing but their renderer, so where a run splits in the batch test
// comes from the particle counts and not from matrix, sub-mesh or transform type.
BatchInstanceData Item(ParticleSystemRenderer* renderer)
{
    BatchInstanceData item;
    Matrix4x4SetIdentity(item.matrix);
    item.renderer = renderer;
    item.subMeshIndex = 0;
    item.transformType = 0;
    return item;
}
} // namespace

using ParticleRendererTest = ParticleDrawScene;

TEST_F(ParticleRendererTest, OnlySingleSubMeshesAreCachedStripsAsTrianglesAndADeletedMeshEmptiesItsSlot)
{
    ParticleSystemRenderer* renderer = RendererOf(*MakeSystem());
    // Two sub-meshes, then a strip whose middle repeats an index (two degenerate triangles),
    // then a plain list.
    Mesh* twoParts = MakeParticleMesh({0, 1, 2}, kPrimitiveTriangles, 2);
    Mesh* strip = MakeParticleMesh({0, 1, 2, 3, 3, 4, 5}, kPrimitiveTriangleStrip);
    Mesh* list = MakeParticleMesh({0, 1, 2, 2, 1, 3}, kPrimitiveTriangles);
    // The rejected mesh goes first so that mesh slots and cache slots differ: mesh 1 lands in
    // cache slot 0 and mesh 2 in cache slot 1.
    renderer->SetMesh(0, twoParts);
    renderer->SetMesh(1, strip);
    renderer->SetMesh(2, list);
    renderer->RebuildMeshCache();

    EXPECT_EQ(renderer->GetCachedMesh(0), strip) << "packed to the front, the two-part mesh left out";
    EXPECT_EQ(renderer->GetCachedMesh(1), list);
    EXPECT_EQ(renderer->GetCachedMesh(2), nullptr);
    // Strip positions 0 and 1 give (0,1,2) and (1,2,3) turned back to (2,1,3); 2 and 3 repeat 3;
    // 4 gives (3,4,5).
    const dynamic_array<uint16_t>& triangles = renderer->GetCachedIndices(0);
    EXPECT_EQ(std::vector<uint16_t>(triangles.begin(), triangles.end()),
              (std::vector<uint16_t>{0, 1, 2, 2, 1, 3, 3, 4, 5}));
    EXPECT_EQ(renderer->GetCachedIndices(1).size(), 6u);

    // No rebuild follows, so the slot has to be emptied by the deletion itself. The list staying
    // at index 1 shows that deletion leaves a hole and does not repack.
    DestroyObjectHighLevel(strip);
    EXPECT_EQ(renderer->GetCachedMesh(0), nullptr) << "the deleted mesh's slot is empty";
    EXPECT_TRUE(renderer->GetCachedIndices(0).empty());
    EXPECT_EQ(renderer->GetCachedMesh(1), list) << "until the next load the others stay where they are";
    DestroyObjectHighLevel(twoParts);
    DestroyObjectHighLevel(list);
    EXPECT_EQ(renderer->GetCachedMesh(1), nullptr);
}

TEST_F(ParticleRendererTest, ARendererWithoutAParticleSystemStaysOutOfTheScene)
{
    Ormel::GameObject* bare = CreateGameObjectWithComponents("Bare", "Transform", "ParticleSystemRenderer", nullptr);
    Track(bare);
    ParticleSystem* system = MakeSystem();
    // Scene membership is read after this update, for both renderers, so the two differ just in
    // having a particle system.
    Renderer::UpdateAllRenderers();
    EXPECT_FALSE(bare->QueryComponent<ParticleSystemRenderer>()->IsInScene());
    EXPECT_TRUE(RendererOf(*system)->IsInScene());

    // Drawn with the identity: the quads carry their place; the bounds are the particles'
    // carried by the transform.
    RendererOf(*system)->SetLocalBounds(AABB(Vector3f(1, 0, 0), Vector3f(1, 1, 1)));
    // The local centre (1, 0, 0) moved by the system's place at z = 10 gives (1, 0, 10), although
    // worldMatrix stays the identity. The world bounds therefore can't be derived from
    // worldMatrix.
    const TransformInfo& info = RendererOf(*system)->GetUpdatedTransformInfo();
    EXPECT_TRUE(Matrix4x4IsIdentity(info.worldMatrix, 1e-6f));
    EXPECT_FLOAT_EQ(info.worldAABB.m_Center.x, 1.0f);
    EXPECT_FLOAT_EQ(info.worldAABB.m_Center.z, 10.0f);
}

TEST_F(ParticleRendererTest, ChildSystemsWithoutARendererAreDrawnInWorldSpaceAndOnesWithOneAreLeftOutWithTheirSubtree)
{
    ParticleSystem* root = MakeSystem(Vector3f(0, 0, 10));
    Transform* rootTransform = root->GetGameObject()->GetTransform();
    // The last argument decides whether the system gets its own renderer. Without one, the system
    // is drawn by the nearest renderer above it, which for the grandchild is drawnOwn's and not
    // the root's.
    ParticleSystem* child = MakeSystem(Vector3f(2, 0, 0), rootTransform, false);
    ParticleSystem* drawnOwn = MakeSystem(Vector3f(-2, 0, 0), rootTransform, true);
    ParticleSystem* grandchild = MakeSystem(Vector3f(0, 3, 0), drawnOwn->GetGameObject()->GetTransform(), false);
    FillAt(*root, Vector3f(0, 0, 0));
    FillAt(*child, Vector3f(0, 0, 0), 2);
    FillAt(*drawnOwn, Vector3f(0, 0, 0));
    FillAt(*grandchild, Vector3f(0, 0, 0));

    ParticleSystemRenderer* renderer = RendererOf(*root);
    // One particle of the root plus two of the child; drawnOwn's and the grandchild's would make
    // it five.
    EXPECT_EQ(renderer->CountParticlesWithChildren(), 3u);
    EXPECT_EQ(ParticleSystemRenderer::FindDrawingRenderer(*child), renderer);
    EXPECT_EQ(ParticleSystemRenderer::FindDrawingRenderer(*grandchild), RendererOf(*drawnOwn));
    renderer->Render(0, Channels());
    const std::vector<ParticleQuadVertex> quads = Quads();
    ASSERT_EQ(quads.size(), 12u);
    // The centres in view space: the root's at (0, 0, -10), the child's carried to world (2, 0, 10).
    std::vector<float> centres;
    for (size_t q = 0; q < quads.size(); q += 4)
    {
        // Corners 0 and 2 of a quad are opposite, so their midpoint is the particle's centre.
        const Vector3f centre = (quads[q].position + quads[q + 2].position) * 0.5f;
        EXPECT_NEAR(centre.z, -10.0f, 1e-4f);
        centres.push_back(centre.x);
    }
    EXPECT_EQ(centres, (std::vector<float>{0.0f, 2.0f, 2.0f}));

    // Bounds: the root's own box in its frame, a world-space child's carried into it.
    child->GetMainSettings().moveWithTransform = false;
    root->GetRunState().boundsMin = Vector3f(-0.5f, -0.5f, -0.5f);
    root->GetRunState().boundsMax = Vector3f(0.5f, 0.5f, 0.5f);
    child->GetRunState().boundsMin = Vector3f(1, -1, 9);
    child->GetRunState().boundsMax = Vector3f(3, 1, 11);
    grandchild->GetRunState().boundsMax = Vector3f(100, 100, 100);
    renderer->CombineBounds();
    const AABB bounds = renderer->GetLocalAABB();
    // In x the root's -0.5 to 0.5 joined with the child's 1 to 3 gives -0.5 to 3: centre 1.25,
    // extent 1.75.
    EXPECT_NEAR(bounds.m_Center.x, 1.25f, 1e-5f);
    EXPECT_NEAR(bounds.m_Extent.x, 1.75f, 1e-5f);
    EXPECT_NEAR(bounds.m_Center.z, 0.0f, 1e-5f);
    EXPECT_NEAR(bounds.m_Extent.y, 1.0f, 1e-5f) << "the grandchild under its own renderer adds nothing";
}

// A particle takes four vertices and two triangles, so a full chunk is 5333 * 4 = 21332 vertices,
// and 6000 particles leave 667 * 4 = 2668 for a second one.
TEST_F(ParticleRendererTest, RunsShareChunksOfFewerThan5334ParticlesAndALargeSystemDrawsAloneInChunks)
{
    struct Case
    {
        std::vector<size_t> systems;
        std::vector<int64_t> chunkVertices;
        // One batched draw for each shared chunk: triangles, vertices, objects.
        std::vector<std::vector<int64_t>> stats;
    } cases[] = {
        {{2000, 2000, 2000}, {16000, 8000}, {{8000, 16000, 2}}},
        {{6000}, {21332, 2668}, {}},
        {{100, 6000, 100}, {400, 21332, 2668, 400}, {}},
        {{1000, 1000, 3000}, {20000}, {{10000, 20000, 3}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.systems.size());
        std::vector<BatchInstanceData> items;
        for (size_t count : c.systems)
        {
            ParticleSystem* system = MakeSystem();
            FillAt(*system, Vector3f(0, 0, 0), count);
            items.push_back(Item(RendererOf(*system)));
        }
        // Cleared for each case, as the counts below cover a single RenderBatch call.
        Device().GetCalls().Clear();
        ParticleSystemRenderer::RenderBatch(items.data(), items.size(), Channels());
        EXPECT_EQ(ChunkVertexCounts(), c.chunkVertices);
        std::vector<std::vector<int64_t>> stats;
        for (const GfxCall& call : Device().GetCalls().Calls("AddBatchingStats"))
            stats.push_back({call.Int(0), call.Int(1), call.Int(2)});
        EXPECT_EQ(stats, c.stats);
        EXPECT_EQ(Device().GetCalls().Count("DynamicVBO::DrawChunk"), (int)c.chunkVertices.size());
        EXPECT_EQ(Quads().size(), (size_t)std::accumulate(c.chunkVertices.begin(), c.chunkVertices.end(), int64_t(0)));
    }
}

TEST_F(ParticleRendererTest, ARefusedChunkEndsTheDrawAndMeshModeNeverJoinsARun)
{
    ParticleSystem* system = MakeSystem();
    // 6000 particles need two chunks, so going on after the refusal would show as extra GetChunk
    // calls: four instead of two over both draws.
    FillAt(*system, Vector3f(0, 0, 0), 6000);
    Device().SetChunkFailure(true);
    RendererOf(*system)->Render(0, Channels());
    const BatchInstanceData item = Item(RendererOf(*system));
    ParticleSystemRenderer::RenderBatch(&item, 1, Channels());
    EXPECT_EQ(Device().GetCalls().Count("DynamicVBO::GetChunk"), 2) << "one refused chunk each, nothing retried";
    EXPECT_EQ(Device().GetCalls().Count("DynamicVBO::DrawChunk"), 0);
    Device().SetChunkFailure(false);

    // Checked before the mode changes, so the refusal below is down to mesh mode alone.
    EXPECT_TRUE(RendererOf(*system)->CanJoinDrawRun());
    RendererOf(*system)->SetRenderMode(ParticleSystemRenderer::kRenderMesh);
    EXPECT_FALSE(RendererOf(*system)->CanJoinDrawRun());
}
