// The render loops' draw-call batcher: draws of one pass and renderer kind gathered and
// drawn together, a single draw through its renderer, flushes on a change of pass or kind,
// and the draws that are never batched.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderLoops/DrawCallBatcher.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "support/CurrentRecordingDevice.h"
#include "tests/Runtime/Camera/DrawingTestSupport.h"
#include "tests/Runtime/Shaders/RuntimeShaderTestSupport.h"

namespace
{
// The x offset lands in m_Data[12], the first element of the fourth column, which is where the
// tests read it back to tell which draw a recorded matrix belongs to.
Matrix4x4f Translation(float x)
{
    Matrix4x4f matrix;
    Matrix4x4SetTranslate(matrix, Vector3f(x, 0, 0));
    return matrix;
}

// Fixture with two batchable passes, one mesh and one sprite shared by all the renderers it hands
// out. Members are built in declaration order, so the recording device exists before the passes
// and the batcher and outlives them. The batcher keeps gathered draws between calls, so a test
// flushes it before ending, while the renderers it was given still exist.
class DrawCalls : public ::testing::Test
{
protected:
    DrawCalls()
    {
        first->GetChannelMap() = PositionsOnly();
        second->GetChannelMap() = PositionsOnly();
        mesh = MakeMesh(ThreeTriangles());
        sprite = MakeObject<Sprite>();
        // 64 by 32 pixels at 32 pixels per unit gives a sprite 2 units wide and 1 high. With the
        // pivot in the middle, its left edge lies 1 unit left of its position.
        sprite->Initialize(Rectf(0, 0, 64, 32), Vector2f(0.5f, 0.5f), 32);
    }
    ~DrawCalls() override
    {
        // Game objects go before the mesh and sprite that their components refer to.
        for (Ormel::GameObject* gameObject : gameObjects)
            DestroyObjectHighLevel(gameObject);
        for (Object* object : {(Object*)mesh, (Object*)sprite})
            DestroyObjectHighLevel(object);
        for (ParticleSystemRenderer* particles : particleRenderers)
            DestroyObjectHighLevel(particles);
    }
    MeshRenderer* MeshDrawer()
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponents("Mesh", "MeshFilter", "MeshRenderer", nullptr);
        gameObjects.push_back(gameObject);
        gameObject->QueryComponent<MeshFilter>()->SetSharedMesh(mesh->GetInstanceID());
        return gameObject->QueryComponent<MeshRenderer>();
    }
    SpriteRenderer* SpriteDrawer()
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponents("Sprite", "SpriteRenderer", nullptr);
        gameObjects.push_back(gameObject);
        SpriteRenderer* renderer = gameObject->QueryComponent<SpriteRenderer>();
        renderer->SetSprite(sprite->GetInstanceID());
        return renderer;
    }
    // Made without a game object, so destroying the game objects does not reach it; it is kept in
    // a list of its own for the destructor.
    ParticleSystemRenderer* ParticleDrawer(ParticleSystemRenderer::RenderMode mode)
    {
        ParticleSystemRenderer* renderer = MakeObject<ParticleSystemRenderer>();
        renderer->SetRenderMode(mode);
        particleRenderers.push_back(renderer);
        return renderer;
    }

    CurrentRecordingDevice device;
    PassPtr first = MakePass();
    PassPtr second = MakePass();
    Mesh* mesh;
    Sprite* sprite;
    std::vector<Ormel::GameObject*> gameObjects;
    std::vector<ParticleSystemRenderer*> particleRenderers;
    DrawCallBatcher batcher;
};

// Device calls left out when a test compares the sequence of names. Names are matched whole:
// "SetWorldMatrix" is listed here, yet "SetWorldMatrixWithKind" still appears in the expected
// sequences.
const std::vector<std::string> kQuiet = {"AnyTexGenNeedsPosition", "AnyTexGenNeedsNormal", "SetWorldMatrix",
                                         "SetNormalizeAndFlip", "CreateVBO", "VBO::UpdateVertexData",
                                         "VBO::UpdateIndexData", "GetWorldMatrix", "GetDynamicVBO",
                                         "GetNextCPUFence", "InsertCPUFence", "SetInstanceScale"};
} // namespace

TEST_F(DrawCalls, OneEntryDrawsThroughItsRendererAndMoreThroughTheirBatch)
{
    MeshRenderer* a = MeshDrawer();
    MeshRenderer* b = MeshDrawer();
    batcher.Add(a, 1, first.get(), Translation(3), 4);
    EXPECT_EQ(batcher.GetEntryCount(), 1u);
    // Dropping the calls recorded so far leaves just those made by the flush.
    device.Calls().Clear();
    batcher.Flush();
    EXPECT_EQ(device.Calls().NamesExcept(kQuiet), (std::vector<std::string>{"SetWorldMatrixWithKind", "VBO::DrawVBO"}));
    EXPECT_EQ(device.Calls().Calls("SetWorldMatrixWithKind")[0].Matrix(0).m_Data[12], 3.0f);
    EXPECT_EQ(device.Calls().Calls("SetWorldMatrixWithKind")[0].Int(1), 4);
    EXPECT_EQ(device.Calls().Calls("VBO::DrawVBO")[0].Int(2), 4) << "sub-mesh 1";
    EXPECT_EQ(batcher.GetEntryCount(), 0u);
    // A flush forgets the pass as well as the entries, so the next Add starts a new batch instead
    // of being compared with the old one.
    EXPECT_EQ(batcher.GetPass(), nullptr);

    batcher.Add(a, 0, first.get(), Translation(1), 0);
    batcher.Add(b, 0, first.get(), Translation(2), 0);
    device.Calls().Clear();
    // Two entries of the same pass and kind share one chunk: both meshes are written into it, it
    // is released with its vertex total, and then a single matrix and a single draw serve them
    // both.
    batcher.Flush();
    EXPECT_EQ(device.Calls().NamesExcept(kQuiet),
              (std::vector<std::string>{"BeginDynamicBatching", "DynamicVBO::GetChunk", "DynamicBatchMesh",
                                        "DynamicBatchMesh", "EndDynamicBatching", "DynamicVBO::ReleaseChunk",
                                        "SetWorldMatrixWithKind", "DynamicVBO::DrawChunk"}));
    GfxCall release = device.Calls().Calls("DynamicVBO::ReleaseChunk")[0];
    // Both entries draw sub-mesh 0 of the same mesh, 3 vertices each, hence 3 + 3 = 6.
    EXPECT_EQ(release.Int(0), 6) << "both sub-meshes' vertices";

    // Sprites too, each placed by its own matrix.
    batcher.Add(SpriteDrawer(), 0, first.get(), Translation(10), 0);
    batcher.Add(SpriteDrawer(), 0, first.get(), Translation(20), 0);
    device.Calls().Clear();
    batcher.Flush();
    EXPECT_EQ(device.Calls().Count("DynamicBatchSprite"), 2);
    std::vector<float> vertices = device.Calls().Calls("DynamicVBO::ReleaseChunk")[0].Floats(2);
    // Two sprites of 4 vertices, 6 floats each, make 48 floats. The second sprite therefore starts
    // at index 4 * 6 = 24, and its left edge is 20 - 1 = 19.
    ASSERT_EQ(vertices.size(), 8u * 6);
    EXPECT_EQ(vertices[0], 9.0f) << "the first sprite's left edge: 2 units wide around x 10";
    EXPECT_EQ(vertices[4 * 6], 19.0f);
}

TEST_F(DrawCalls, AChangeOfPassOrKindFlushesTheGatheredDrawsFirst)
{
    MeshRenderer* a = MeshDrawer();
    MeshRenderer* b = MeshDrawer();
    batcher.Add(a, 0, first.get(), Translation(1), 0);
    device.Calls().Clear();
    // Same kind but another pass: the pending draw has to go out before this one is stored,
    // because one batch is drawn with one pass. Matrix x 1, not 2, shows that the older draw went
    // out.
    batcher.Add(b, 0, second.get(), Translation(2), 0);
    EXPECT_EQ(device.Calls().NamesExcept(kQuiet), (std::vector<std::string>{"SetWorldMatrixWithKind", "VBO::DrawVBO"}))
        << "the first pass's draw went out alone";
    EXPECT_EQ(device.Calls().Calls("SetWorldMatrixWithKind")[0].Matrix(0).m_Data[12], 1.0f);
    EXPECT_EQ(batcher.GetEntryCount(), 1u);
    EXPECT_EQ(batcher.GetPass(), second.get());

    device.Calls().Clear();
    // Now the pass stays the same and the renderer kind alone changes, so the flush can be put
    // down to the kind.
    batcher.Add(SpriteDrawer(), 0, second.get(), Translation(3), 0);
    EXPECT_EQ(device.Calls().Count("VBO::DrawVBO"), 1) << "a sprite after a mesh flushes the mesh";
    EXPECT_EQ(batcher.GetEntryCount(), 1u);
    batcher.Flush();
}

TEST_F(DrawCalls, DrawsUseTheChannelMapThePassApplicationAnswered)
{
    // A pass with programs answers its vertex program's channels, which its own map lacks.
    VertexChannelMap withNormals = PositionsOnly();
    withNormals.Bind(kShaderChannelNormal, 3);
    MeshRenderer* a = MeshDrawer();
    // This overload is given the channel map explicitly; the shorter one used below draws with the
    // pass's own map.
    batcher.Add(a, 0, first.get(), withNormals, Translation(1), 0);
    device.Calls().Clear();
    // Renderer, pass and kind are the same as before. Differing matrices do not split a batch, as
    // the first test shows, which leaves the channel map as the cause of the flush.
    batcher.Add(a, 0, first.get(), Translation(2), 0);
    const std::vector<GfxCall> draws = device.Calls().Calls("VBO::DrawVBO");
    ASSERT_EQ(draws.size(), 1u) << "another channel map flushes the draw gathered with the first";
    VertexChannelMap drawn;
    // The map was recorded as raw bytes, so its size is checked before it is copied into a real
    // object.
    ASSERT_EQ(draws[0].ByteCount(1), sizeof(drawn));
    std::memcpy(&drawn, draws[0].Bytes(1), sizeof(drawn));
    EXPECT_EQ(drawn.sourceMask, withNormals.sourceMask);
    EXPECT_NE(drawn.sourceMask, first->GetChannelMap().sourceMask);
    batcher.Flush();
}

TEST_F(DrawCalls, MeshParticlesUnbatchablePassesAndGeneratedCoordinatesDrawAtOnce)
{
    batcher.Add(ParticleDrawer(ParticleSystemRenderer::kRenderMesh), 0, first.get(), Translation(1), 0);
    EXPECT_EQ(batcher.GetEntryCount(), 0u);
    // The calls were not cleared beforehand, so this count covers everything since the fixture was
    // built.
    EXPECT_EQ(device.Calls().Count("SetWorldMatrixWithKind"), 1) << "placed and drawn at once";
    batcher.Add(ParticleDrawer(ParticleSystemRenderer::kRenderBillboard), 0, first.get(), Translation(2), 0);
    batcher.Add(ParticleDrawer(ParticleSystemRenderer::kRenderStretch), 0, first.get(), Translation(3), 0);
    // Billboard and stretched particles gather into one batch, so a difference between these two
    // render modes does not cause a flush.
    EXPECT_EQ(batcher.GetEntryCount(), 2u) << "billboards are batched";
    batcher.Flush();

    // From here on the name means this renderer and hides the fixture's Mesh, which MeshDrawer
    // still uses.
    MeshRenderer* mesh = MeshDrawer();
    first->SetCanBatch(false);
    device.Calls().Clear();
    batcher.Add(mesh, 0, first.get(), Translation(4), 0);
    EXPECT_EQ(batcher.GetEntryCount(), 0u);
    EXPECT_EQ(device.Calls().Count("VBO::DrawVBO"), 1);
    // Restored so that in the cases below texture generation is the one thing that can keep a draw
    // from being batched.
    first->SetCanBatch(true);

    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    struct Case
    {
        TexGenMode mode;
        bool atOnce;
    } cases[] = {{kTexGenObject, true}, {kTexGenCubeNormal, true}, {kTexGenSphereMap, true}, {kTexGenDisabled, false}};
    for (const Case& c : cases)
    {
        // The mode is device state, not an argument of Add, so it has to be set before the draw is
        // added. Each case overwrites the same unit, and the last one, with generation disabled,
        // shows that batching resumes after the earlier modes.
        device->SetTextureTransform(1, kTexDim2D, c.mode, true, identity.m_Data);
        device.Calls().Clear();
        batcher.Add(mesh, 0, first.get(), Translation(5), 0);
        EXPECT_EQ(device.Calls().Count("VBO::DrawVBO"), c.atOnce ? 1 : 0) << "texture generation " << c.mode;
        EXPECT_EQ(batcher.GetEntryCount(), c.atOnce ? 0u : 1u);
        // Draws the entry left by the disabled case; after the others the batch is already empty.
        batcher.Flush();
    }
}
