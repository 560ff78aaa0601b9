// The legacy particle renderer as a component on the recording device: its stored form and
// checks, its visibility and bounds from the emitter, and its draw: 36-byte vertices in view
// space drawn with the identity view (restored after), the sheet's tiles over a particle's life,
// the plane axes from the camera, the size limit, local-space emitters and the mode-2 sort that
// reorders the emitter's array.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleRenderer.h"
#include "tests/Runtime/Particles/ParticleDrawTestSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
class LegacyRendererTest : public ParticleDrawScene
{
protected:
    // An ellipsoid emitter that emits nothing by itself and its renderer, on an active game
    // object at the position.
    void Make(const Vector3f& position = Vector3f(0, 0, 0))
    {
        Ormel::GameObject* gameObject =
            CreateGameObjectWithComponents("Embers", "Transform", "EllipsoidParticleEmitter", "ParticleRenderer", nullptr);
        Track(gameObject);
        gameObject->GetTransform()->SetWorldPosition(position);
        emitter = gameObject->QueryComponent<EllipsoidParticleEmitter>();
        renderer = gameObject->QueryComponent<ParticleRenderer>();
        ASSERT_TRUE(emitter != nullptr && renderer != nullptr);
        emitter->SetEmit(false);
    }
    // A still, white, unturned particle of size 1 halfway through a life of 2 s.
    Particle& Add(const Vector3f& position)
    {
        Particle p = {};
        p.position = position;
        p.size = 1.0f;
        p.energy = 1.0f;
        p.startEnergy = 2.0f;
        p.color = ColorRGBA32(255, 255, 255, 255);
        emitter->GetParticles().push_back(p);
        return emitter->GetParticles().back();
    }
    std::vector<LegacyParticleVertex> Vertices()
    {
        std::vector<LegacyParticleVertex> vertices;
        for (const GfxCall& release : Device().GetCalls().Calls("DynamicVBO::ReleaseChunk"))
        {
            const size_t count = release.ByteCount(2) / sizeof(LegacyParticleVertex);
            const size_t at = vertices.size();
            vertices.resize(at + count);
            if (count > 0)
                std::memcpy(&vertices[at], release.Bytes(2), count * sizeof(LegacyParticleVertex));
        }
        return vertices;
    }
    void Draw()
    {
        Device().GetCalls().Clear();
        renderer->Render(0, Channels(kLegacyParticleChannels));
    }

    EllipsoidParticleEmitter* emitter = nullptr;
    ParticleRenderer* renderer = nullptr;
};

void ExpectNear(const Vector3f& actual, const Vector3f& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}
} // namespace

TEST_F(LegacyRendererTest, TheStoredFormKeepsItsOrderAndAReadIsChecked)
{
    Make();
    TypeTree tree;
    BuildTypeTreeOfObject(*renderer, tree, kNoTransferFlags);
    EXPECT_EQ(std::string(tree.m_Type.c_str()), "ParticleRenderer");
    EXPECT_EQ(tree.m_Version, 2);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name.c_str());
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 6, names.end()),
              (std::vector<std::string>{"m_CameraVelocityScale", "m_StretchParticles", "m_LengthScale", "m_VelocityScale",
                                        "m_MaxParticleSize", "UV Animation"}));
    const TypeTree& sheet = tree.m_Children.back();
    EXPECT_EQ(std::string(sheet.m_Type.c_str()), "UVAnimation");
    std::vector<std::string> sheetFields;
    for (const TypeTree& child : sheet.m_Children)
        sheetFields.push_back(child.m_Name.c_str());
    EXPECT_EQ(sheetFields, (std::vector<std::string>{"x Tile", "y Tile", "cycles"}));

    struct Case
    {
        float maxSize;
        int xTile, yTile;
        float cycles;
        float maxSizeRead;
        int xRead, yRead;
        float cyclesRead;
        size_t frames;
    };
    const Case cases[] = {
        {0.25f, 4, 2, 1.0f, 0.25f, 4, 2, 1.0f, 8},
        {-1.0f, 1, 0, -2.0f, 0.0f, 1, 1, 0.0f, 0},
        {NAN, -3, 5, NAN, 0.0f, 1, 5, 0.0f, 5},
        {1.0f, 1 << 12, 1 << 12, 1.0f, 1.0f, 1 << 12, 1 << 12, 1.0f, 0},
    };
    auto lone = [] {
        return static_cast<ParticleRenderer*>(
            CreateObjectOfClass(kClassParticleRenderer, 0, kMemBaseObject, kCreateObjectDefault));
    };
    for (const Case& c : cases)
    {
        ParticleRenderer* writer = lone();
        ParticleRenderer& written = *writer;
        written.SetMaxParticleSize(c.maxSize);
        written.SetRenderMode(3);
        written.SetLengthScale(4.0f);
        ParticleRenderer::UVAnimation& stored = written.GetUVAnimation();
        stored.xTile = c.xTile;
        stored.yTile = c.yTile;
        stored.cycles = c.cycles;
        const ByteBuffer bytes = WriteStream(written);
        ParticleRenderer* read = lone();
        bool outOfBounds = true;
        EXPECT_EQ(ReadStream(*read, bytes, kNoTransferFlags, &outOfBounds), bytes.size());
        EXPECT_FALSE(outOfBounds);
        read->AfterLoad(kAfterLoadFromDisk);
        EXPECT_EQ(read->GetRenderMode(), 3);
        EXPECT_EQ(read->GetLengthScale(), 4.0f);
        EXPECT_EQ(read->GetMaxParticleSize(), c.maxSizeRead) << c.maxSize;
        EXPECT_EQ(read->GetUVAnimation().xTile, c.xRead) << c.xTile;
        EXPECT_EQ(read->GetUVAnimation().yTile, c.yRead) << c.yTile;
        EXPECT_EQ(read->GetUVAnimation().cycles, c.cyclesRead) << c.cycles;
        EXPECT_EQ(read->GetUVFrames().size(), c.frames) << "a sheet of more tiles than a texture holds draws as one";
        DeleteObject(read);
        DeleteObject(writer);
    }

    // The same check on what the renderer holds.
    renderer->SetMaxParticleSize(-4.0f);
    renderer->GetUVAnimation().yTile = -1;
    renderer->CheckConsistency();
    EXPECT_EQ(renderer->GetMaxParticleSize(), 0.0f);
    EXPECT_EQ(renderer->GetUVAnimation().yTile, 1);

    renderer->Reset();
    EXPECT_EQ(renderer->GetMaxParticleSize(), 0.25f);
    EXPECT_EQ(renderer->GetLengthScale(), 2.0f);
    EXPECT_EQ(renderer->GetRenderMode(), 0);
    EXPECT_EQ(renderer->GetUVAnimation().cycles, 1.0f);
    EXPECT_TRUE(renderer->GetUVFrames().empty());
}

TEST_F(LegacyRendererTest, ItIsDrawableWhileItsEmitterHasParticlesWithTheEmittersBoundsAndAMargin)
{
    Make(Vector3f(0, 0, 10));
    EXPECT_FALSE(renderer->IsDrawable()) << "made invisible";
    emitter->Update(0.02f);
    EXPECT_TRUE(renderer->IsInUpdateList()) << "the emitter's frame lists it";
    Renderer::UpdateAllRenderers();
    EXPECT_FALSE(renderer->IsDrawable());
    EXPECT_FALSE(renderer->IsInScene());

    Add(Vector3f(0, 0, 10));
    emitter->Update(0.02f);
    Renderer::UpdateAllRenderers();
    EXPECT_TRUE(renderer->IsDrawable());
    EXPECT_TRUE(renderer->IsInScene());
    emitter->GetParticles().clear();
    emitter->Update(0.02f);
    Renderer::UpdateAllRenderers();
    EXPECT_FALSE(renderer->IsDrawable()) << "the last particle gone";
    EXPECT_FALSE(renderer->IsInScene());

    // World space: the emitter's box grown by maxParticleSize x 0.7071 on every side is the world
    // box; the local one follows through the transform's pose.
    Transform* transform = renderer->GetGameObject()->GetTransform();
    transform->SetWorldRotation(EulerToQuaternion(Vector3f(0, 1.5707964f, 0)));
    PrivateParticleInfo& info = emitter->GetPrivateInfo();
    info.boundsMin = Vector3f(-1, 0, 9);
    info.boundsMax = Vector3f(1, 2, 11);
    info.maxParticleSize = 2.0f;
    info.useWorldSpace = true;
    renderer->UpdateTransformInfo();
    const TransformInfo& world = renderer->GetTransformInfo();
    EXPECT_TRUE(Matrix4x4IsIdentity(world.worldMatrix, 1e-6f)) << "the quads are built in view space";
    ExpectNear(world.worldAABB.m_Center, Vector3f(0, 1, 10), "world centre");
    ExpectNear(world.worldAABB.m_Extent, Vector3f(1 + 1.4142135f, 1 + 1.4142135f, 1 + 1.4142135f), "world extent");
    ExpectNear(world.localAABB.m_Center, Vector3f(0, 1, 0), "local centre, back through the pose");

    // Local space: the box is the local one, carried out by the pose (a quarter turn about y
    // takes local x onto world -z).
    info.useWorldSpace = false;
    info.boundsMin = Vector3f(1, 0, 0);
    info.boundsMax = Vector3f(3, 0, 0);
    info.maxParticleSize = 0.0f;
    renderer->UpdateTransformInfo();
    ExpectNear(renderer->GetTransformInfo().localAABB.m_Center, Vector3f(2, 0, 0), "local centre");
    ExpectNear(renderer->GetTransformInfo().worldAABB.m_Center, Vector3f(0, 0, 8), "world centre carried");
    ExpectNear(renderer->GetTransformInfo().worldAABB.m_Extent, Vector3f(0, 0, 1), "world extent carried");

    // Stretched backward: each moving particle's tail widens the box; a still one adds nothing.
    renderer->SetRenderMode(kLegacyStretchedBackward);
    renderer->SetLengthScale(2.0f);
    renderer->SetVelocityScale(0.5f);
    info.boundsMin = Vector3f(0, 0, 0);
    info.boundsMax = Vector3f(0, 0, 0);
    Add(Vector3f(0, 0, 0)).velocity = Vector3f(2, 0, 0);
    Add(Vector3f(0, 0, 0));
    renderer->UpdateTransformInfo();
    // Tail = p - v (0.5 + 2 x 1 / 2) = (-3, 0, 0).
    ExpectNear(renderer->GetTransformInfo().localAABB.m_Center, Vector3f(-1.5f, 0, 0), "tail centre");
    ExpectNear(renderer->GetTransformInfo().localAABB.m_Extent, Vector3f(1.5f, 0, 0), "tail extent");

    // Without an emitter both boxes are zero.
    Ormel::GameObject* bare = CreateGameObjectWithComponents("Bare", "Transform", "ParticleRenderer", nullptr);
    Track(bare);
    auto* alone = bare->QueryComponent<ParticleRenderer>();
    alone->UpdateTransformInfo();
    ExpectNear(alone->GetTransformInfo().worldAABB.m_Extent, Vector3f(0, 0, 0), "no emitter");
    alone->SetNeedsUpdate(true);
    Renderer::UpdateAllRenderers();
    EXPECT_FALSE(alone->IsInUpdateList());
    EXPECT_FALSE(alone->IsInScene());
}

TEST_F(LegacyRendererTest, QuadsAreDrawnInViewSpaceWithTheIdentityViewWhichIsRestoredAfter)
{
    Make();
    Particle& red = Add(Vector3f(0, 0, 10));
    red.color = ColorRGBA32(255, 0, 0, 128);
    Add(Vector3f(2, 1, 10));
    const Matrix4x4f view = camera->GetWorldToCameraMatrix();
    Draw();

    const std::vector<GfxCall> chunks = Device().GetCalls().Calls("DynamicVBO::GetChunk");
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].Int(0), (int64_t)kLegacyParticleChannels);
    EXPECT_EQ(chunks[0].Int(1), 8);
    const std::vector<LegacyParticleVertex> vertices = Vertices();
    ASSERT_EQ(vertices.size(), 8u);
    ExpectNear(vertices[0].position, Vector3f(-0.5f, 0.5f, -10), "q0");
    ExpectNear(vertices[2].position, Vector3f(0.5f, -0.5f, -10), "q2");
    ExpectNear(vertices[7].position, Vector3f(1.5f, 0.5f, -10), "the second's q3");
    const Vector2f uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (size_t v = 0; v < 8; ++v)
    {
        ExpectNear(vertices[v].normal, Vector3f(0, 0, 1), "normal");
        EXPECT_EQ(vertices[v].uv.x, uvs[v % 4].x);
        EXPECT_EQ(vertices[v].uv.y, uvs[v % 4].y);
    }
    auto rgba = [](ColorRGBA32 c) { return std::vector<int>{c.r, c.g, c.b, c.a}; };
    EXPECT_EQ(rgba(vertices[3].color), (std::vector<int>{255, 0, 0, 128}));
    EXPECT_EQ(rgba(vertices[4].color), (std::vector<int>{255, 255, 255, 255}));

    // The draw's view is the identity; the camera's comes back after it.
    const std::vector<std::string> names =
        Device().GetCalls().NamesExcept({"DynamicVBO::GetChunk", "DynamicVBO::ReleaseChunk", "SetWorldMatrix"});
    const std::vector<GfxCall> views = Device().GetCalls().Calls("SetViewMatrix");
    ASSERT_EQ(views.size(), 2u);
    EXPECT_TRUE(Matrix4x4IsIdentity(views[0].Matrix(0), 1e-6f));
    EXPECT_TRUE(Matrix4x4CompareApproximately(views[1].Matrix(0), view, 1e-6f));
    auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_LT(at("SetViewMatrix"), at("DynamicVBO::DrawChunk"));
    EXPECT_EQ(names.back(), "SetViewMatrix");

    // A refused chunk draws nothing and leaves the view alone.
    Device().SetChunkFailure(true);
    Draw();
    EXPECT_EQ(Device().GetCalls().Count("DynamicVBO::DrawChunk"), 0);
    EXPECT_EQ(Device().GetCalls().Count("SetViewMatrix"), 0);
    Device().SetChunkFailure(false);
    // No particles, nothing asked of the device.
    emitter->GetParticles().clear();
    Draw();
    EXPECT_EQ(Device().GetCalls().Count("DynamicVBO::GetChunk"), 0);
}

TEST_F(LegacyRendererTest, ASheetsTileFollowsTheLifeAndPlaneQuadsTakeTheirAxesFromTheCamera)
{
    Make();
    // 4 x 2 tiles, one cycle: tile 0 when new (energy above the start), 4 at half life, 7 about
    // to die; with cycles 0 always tile 0.
    struct Case
    {
        float cycles;
        float energy;
        Vector2f q3;
    };
    const Case cases[] = {
        {1.0f, 2.5f, {0.0f, 0.5f}},
        {1.0f, 1.0f, {0.0f, 0.0f}},
        {1.0f, 0.01f, {0.75f, 0.0f}},
        {0.0f, 0.01f, {0.0f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        renderer->SetUVAnimation(4, 2, c.cycles);
        emitter->GetParticles().clear();
        Add(Vector3f(0, 0, 10)).energy = c.energy;
        Draw();
        const std::vector<LegacyParticleVertex> vertices = Vertices();
        ASSERT_EQ(vertices.size(), 4u);
        EXPECT_FLOAT_EQ(vertices[3].uv.x, c.q3.x) << c.energy;
        EXPECT_FLOAT_EQ(vertices[3].uv.y, c.q3.y) << c.energy;
        EXPECT_FLOAT_EQ(vertices[1].uv.x, c.q3.x + 0.25f) << "q1 is the tile's top right";
        EXPECT_FLOAT_EQ(vertices[1].uv.y, c.q3.y + 0.5f);
    }

    // The camera looks along +z: the vertical quad's A is world +x, B world +y; the horizontal
    // quad lies in x and z.
    renderer->SetUVAnimation(1, 1, 1.0f);
    struct Plane
    {
        int mode;
        Vector3f q0, q1;
    };
    const Plane planes[] = {
        {kLegacyVerticalQuad, {-0.5f, 0.5f, -10.0f}, {0.5f, 0.5f, -10.0f}},
        {kLegacyHorizontalQuad, {-0.5f, 0.0f, -10.5f}, {0.5f, 0.0f, -10.5f}},
        {kLegacyBillboard, {-0.5f, 0.5f, -10.0f}, {0.5f, 0.5f, -10.0f}},
        {9, {0, 0, 0}, {0, 0, 0}},
    };
    emitter->GetParticles().clear();
    Add(Vector3f(0, 0, 10));
    for (const Plane& plane : planes)
    {
        renderer->SetRenderMode(plane.mode);
        Draw();
        const std::vector<LegacyParticleVertex> vertices = Vertices();
        ASSERT_EQ(vertices.size(), 4u);
        ExpectNear(vertices[0].position, plane.q0, "q0 of mode " + std::to_string(plane.mode));
        ExpectNear(vertices[1].position, plane.q1, "q1 of mode " + std::to_string(plane.mode));
    }
}

TEST_F(LegacyRendererTest, TheSizeLimitHoldsAtAnyDepthAndLocalEmittersDrawWhereTheirTransformIs)
{
    Make();
    renderer->SetMaxParticleSize(0.25f);
    // A huge particle close to the camera: a quarter of the view's width at its depth.
    const float viewWidthAtOne = 2.0f * std::tan(30.0f * 3.14159265f / 180.0f) * (1024.0f / 768.0f);
    for (float depth : {1.0f, 4.0f})
    {
        emitter->GetParticles().clear();
        Add(Vector3f(0, 0, depth)).size = 100.0f;
        Draw();
        const std::vector<LegacyParticleVertex> vertices = Vertices();
        ASSERT_EQ(vertices.size(), 4u);
        EXPECT_NEAR(vertices[1].position.x - vertices[0].position.x, 0.25f * viewWidthAtOne * depth, 1e-3f) << depth;
    }

    // Local space: particles in the emitter's frame, drawn through its rotation and position
    // (never its scale); the sort uses the same frame.
    emitter->SetUseWorldSpace(false);
    emitter->GetPrivateInfo().useWorldSpace = false;
    Transform* transform = emitter->GetGameObject()->GetTransform();
    transform->SetWorldPosition(Vector3f(0, 0, 10));
    transform->SetWorldRotation(EulerToQuaternion(Vector3f(0, 1.5707964f, 0)));
    transform->SetLocalScale(Vector3f(3, 3, 3));
    emitter->GetParticles().clear();
    Add(Vector3f(0, 0, 1));
    Draw();
    const std::vector<LegacyParticleVertex> vertices = Vertices();
    ASSERT_EQ(vertices.size(), 4u);
    // Local +z turned a quarter about y is world +x: the centre at world (1, 0, 10).
    ExpectNear((vertices[0].position + vertices[2].position) * 0.5f, Vector3f(1, 0, -10), "local centre");
}

TEST_F(LegacyRendererTest, SortedBillboardsReorderTheEmittersArrayFarthestFirst)
{
    Make();
    renderer->SetRenderMode(kLegacySortedBillboard);
    const float depths[] = {5, 20, 10, 20, 1};
    for (int i = 0; i < 5; ++i)
        Add(Vector3f((float)i, 0, depths[i]));
    Draw();
    std::vector<float> order;
    for (const Particle& p : emitter->GetParticles())
        order.push_back(p.position.x);
    EXPECT_EQ(order, (std::vector<float>{1, 3, 2, 0, 4})) << "equal depths keep their order";
    // The quads follow the sorted array; drawing again keeps it.
    const std::vector<LegacyParticleVertex> vertices = Vertices();
    ASSERT_EQ(vertices.size(), 20u);
    EXPECT_NEAR(vertices[0].position.z, -20.0f, 1e-4f);
    EXPECT_NEAR(vertices[16].position.z, -1.0f, 1e-4f);
    Draw();
    order.clear();
    for (const Particle& p : emitter->GetParticles())
        order.push_back(p.position.x);
    EXPECT_EQ(order, (std::vector<float>{1, 3, 2, 0, 4}));

    // Unsorted modes keep the array as it is.
    renderer->SetRenderMode(kLegacyBillboard);
    std::swap(emitter->GetParticles()[0], emitter->GetParticles()[4]);
    Draw();
    EXPECT_EQ(emitter->GetParticles()[0].position.x, 4.0f);
}
