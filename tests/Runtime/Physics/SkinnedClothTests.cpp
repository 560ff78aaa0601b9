// Skinned cloth on a skinned mesh renderer, fed through the physics module's hand-over: reset
// values and coefficients grown to the welded vertices, the pose it starts on when enabled and
// the distances released over a tenth of a second, the drag and inertia of a moving root, a
// replaced mesh built anew at the hand-over, and the write-back into the root's frame.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/RecordingVertexBuffers.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Physics/ClothTestSupport.h"

namespace
{
bool SameCoefficients(const physkit::ClothConstrainCoefficients& a, const physkit::ClothConstrainCoefficients& b)
{
    return a.maxDistance == b.maxDistance && a.maxDistanceBias == b.maxDistanceBias &&
           a.collisionSphereRadius == b.collisionSphereRadius && a.collisionSphereDistance == b.collisionSphereDistance;
}
} // namespace

TEST_F(ClothTest, ASkinnedClothResetsItsScalesAndGrowsItsCoefficientsToTheWeldedVertices)
{
    Ormel::GameObject* gameObject = MakeGameObject("Character", Vector3f(0.0f, 0.0f, 0.0f));
    const physkit::ClothConstrainCoefficients stored{0.3f, 0.1f, 0.2f, 0.4f};
    Ormel::SkinnedCloth* cloth = AddSkinnedCloth(*gameObject, MakeMesh(GridSpec(10, 2.0f)), [&](Ormel::SkinnedCloth& c) {
        EXPECT_EQ(c.GetWorldVelocityScale(), 0.5f);
        EXPECT_EQ(c.GetWorldAccelerationScale(), 1.0f);
        c.GetCoefficients().assign(60, stored);
    });
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    EXPECT_EQ(cloth->GetSimulationVertexCount(), 100u);
    // It meets nothing of the scenes: its spheres are its collisions.
    EXPECT_NE(cloth->GetKitCloth()->GetFlags() & physkit::kClothDisableCollision, 0u);
    const std::vector<physkit::ClothConstrainCoefficients>& coefficients = cloth->GetCoefficients();
    ASSERT_EQ(coefficients.size(), 100u);
    for (size_t v = 0; v < coefficients.size(); ++v)
        EXPECT_TRUE(SameCoefficients(coefficients[v], v < 60 ? stored : physkit::ClothConstrainCoefficients{0.05f, 0.0f, 0.5f, 0.0f}))
            << v;
    // A skinned cloth is drawn by its renderer: it keeps the map and no attributes of its own.
    EXPECT_EQ(cloth->GetRenderToSimulationMap().size(), 100u);
    EXPECT_TRUE(cloth->GetUV0().empty());

    cloth->SetWorldVelocityScale(3.0f);
    cloth->SetWorldAccelerationScale(4.0f);
    cloth->SetThickness(0.7f);
    cloth->Reset();
    EXPECT_EQ(cloth->GetWorldVelocityScale(), 0.5f);
    EXPECT_EQ(cloth->GetWorldAccelerationScale(), 1.0f);
    EXPECT_EQ(cloth->GetThickness(), 0.2f);
}

TEST_F(ClothTest, AnEnabledSkinnedClothStartsOnThePoseAndIsLetGoOverATenthOfASecond)
{
    const ClothMeshSpec spec = GridSpec(5, 1.0f);
    Ormel::GameObject* gameObject = MakeGameObject("Character", Vector3f(0.0f, 0.0f, 0.0f));
    Ormel::SkinnedCloth* cloth = AddSkinnedCloth(*gameObject, MakeMesh(spec), [](Ormel::SkinnedCloth& c) {
        c.GetCoefficients().assign(25, physkit::ClothConstrainCoefficients{0.5f, 0.0f, 0.0f, 0.0f});
    });
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    SkinnedMeshRenderer* renderer = gameObject->QueryComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(renderer->GetCloth(), cloth->GetInstanceID());
    cloth->SetEnabled(false);
    EXPECT_EQ(renderer->GetCloth(), 0);
    cloth->SetEnabled(true);
    EXPECT_EQ(renderer->GetCloth(), cloth->GetInstanceID());
    EXPECT_EQ(cloth->GetBlendWeight(), 0.0f);

    // Held by distances scaled to 0: every vertex is written back where the skinning put it.
    std::vector<SkinnedVertex> buffer = SkinnedBuffer(spec);
    SkinnedFrame(0.025, {{cloth, &buffer}}, false);
    for (size_t v = 0; v < buffer.size(); ++v)
        EXPECT_TRUE(Near(buffer[v].position, spec.positions[v], 1e-4f)) << v;

    // A quarter of the distance a frame.
    const float weights[] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (float weight : weights)
    {
        buffer = SkinnedBuffer(spec);
        SkinnedFrame(0.025, {{cloth, &buffer}});
        EXPECT_EQ(cloth->GetBlendWeight(), weight);
    }
    // Let go, the cloth sags under gravity as far as the full distance and no further.
    for (int i = 0; i < 40; ++i)
    {
        buffer = SkinnedBuffer(spec);
        SkinnedFrame(0.025, {{cloth, &buffer}});
    }
    for (size_t v = 0; v < buffer.size(); ++v)
    {
        const float sag = spec.positions[v].y - buffer[v].position.y;
        EXPECT_GT(sag, 0.25f) << v;
        EXPECT_LT(Magnitude(buffer[v].position - spec.positions[v]), 0.5f + 1e-3f) << v;
    }
}

TEST_F(ClothTest, ARootMovingAtConstantSpeedDragsTheClothWithoutInertia)
{
    const ClothMeshSpec spec = GridSpec(3, 1.0f);
    const Vector3f external(0.5f, -2.0f, 1.0f);
    struct Case
    {
        const char* name;
        Vector3f velocity;
    } cases[] = {{"standing still", Vector3f(0, 0, 0)}, {"moving", Vector3f(4.0f, 0.0f, -3.0f)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ormel::GameObject* gameObject = MakeGameObject("Character", Vector3f(0.0f, 0.0f, 0.0f));
        Ormel::SkinnedCloth* cloth = AddSkinnedCloth(*gameObject, MakeMesh(spec));
        cloth->SetExternalAcceleration(external);
        ASSERT_NE(cloth->GetKitCloth(), nullptr);
        std::vector<SkinnedVertex> buffer = SkinnedBuffer(spec);
        Vector3f position(0.0f, 0.0f, 0.0f);
        for (int frame = 0; frame < 4; ++frame)
        {
            position += c.velocity * 0.025f;
            gameObject->GetTransform()->SetWorldPosition(position);
            buffer = SkinnedBuffer(spec);
            SkinnedFrame(0.025, {{cloth, &buffer}});
        }
        // The velocity term is minus the root's velocity: the drag works against the motion.
        const Vector3f drag = -c.velocity * Magnitude(c.velocity) * 0.5f;
        if (c.velocity.x == 0.0f)
        {
            EXPECT_TRUE(Near(cloth->GetAppliedAcceleration(), external, 0.0f));
        }
        else
        {
            EXPECT_TRUE(Near(cloth->GetAppliedAcceleration(), external + drag, 0.01f));
        }
    }
}

TEST_F(ClothTest, AReplacedMeshBuildsTheSkinnedClothAnewAtTheNextHandOver)
{
    const ClothMeshSpec small = GridSpec(3, 1.0f), large = GridSpec(4, 1.0f);
    Ormel::GameObject* gameObject = MakeGameObject("Character", Vector3f(0.0f, 0.0f, 0.0f));
    Ormel::SkinnedCloth* cloth = AddSkinnedCloth(*gameObject, MakeMesh(small));
    std::vector<SkinnedVertex> buffer = SkinnedBuffer(small);
    SkinnedFrame(0.025, {{cloth, &buffer}});
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    EXPECT_EQ(cloth->GetKitCloth()->GetNumberOfParticles(), 9u);

    gameObject->QueryComponent<SkinnedMeshRenderer>()->SetMesh(MakeMesh(large)->GetInstanceID());
    buffer = SkinnedBuffer(large);
    SkinnedFrame(0.025, {{cloth, &buffer}});
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    EXPECT_EQ(cloth->GetKitCloth()->GetNumberOfParticles(), 16u);
    EXPECT_EQ(cloth->GetRenderToSimulationMap().size(), 16u);
    EXPECT_EQ(cloth->GetCoefficients().size(), 16u);
    // One cloth, in one scene.
    int cloths = 0;
    for (physkit::Scene* scene : GetClothSceneSlots())
        cloths += scene != nullptr ? scene->GetClothCount() : 0;
    EXPECT_EQ(cloths, 1);
    for (size_t v = 0; v < buffer.size(); ++v)
        EXPECT_LT(Magnitude(buffer[v].position - large.positions[v]), 0.1f) << v;
}

TEST_F(ClothTest, TheWriteBackTurnsVerticesIntoTheRootsFrameAndKeepsTheTangentsFourthComponent)
{
    ClothMeshSpec spec = GridSpec(3, 2.0f);
    Ormel::GameObject* gameObject = MakeGameObject("Character", Vector3f(0.0f, 0.0f, 0.0f));
    Ormel::SkinnedCloth* cloth = AddSkinnedCloth(*gameObject, MakeMesh(spec));
    // A quarter turn about y: the inverse carries x to z.
    gameObject->GetTransform()->SetWorldRotation(Quaternionf(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)));
    cloth->SetEnabled(false);
    cloth->SetEnabled(true);
    std::vector<SkinnedVertex> buffer = SkinnedBuffer(spec);
    SkinnedFrame(0.025, {{cloth, &buffer}}, false);
    for (size_t v = 0; v < buffer.size(); ++v)
    {
        const Vector3f& p = spec.positions[v];
        EXPECT_TRUE(Near(buffer[v].position, Vector3f(-p.z, p.y, p.x), 1e-4f)) << v;
        EXPECT_TRUE(Near(buffer[v].normal, Vector3f(0.0f, 1.0f, 0.0f), 1e-4f)) << v;
        EXPECT_NEAR(buffer[v].tangent.x, 0.0f, 1e-5f);
        EXPECT_NEAR(buffer[v].tangent.z, 1.0f, 1e-5f);
        EXPECT_EQ(buffer[v].tangent.w, -1.0f);
    }
}

TEST_F(ClothTest, TheClothPassSkinsTheRendererFeedsItsClothAndWritesTheSimulationBack)
{
    RecordingGfxDevice device;
    GfxDevice* previousDevice = PeekGfxDevice();
    SetGfxDevice(&device);
    const bool wasPlaying = IsWorldPlaying();
    SetIsWorldPlaying(true);

    // A grid skinned to one bone that stands 3 above the character: the skin lifts it by 3.
    const ClothMeshSpec spec = GridSpec(4, 1.0f);
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    m_Meshes.push_back(mesh->GetInstanceID());
    mesh->GetSkin().resize_initialized(spec.positions.size());
    for (BoneInfluence& influence : mesh->GetSkin())
        influence.weight[0] = 1.0f;
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    mesh->GetBindPoses().push_back(identity);
    mesh->SetVertices(spec.positions.data(), (uint32_t)spec.positions.size());
    mesh->SetNormals(spec.normals.data(), (uint32_t)spec.normals.size());
    ASSERT_TRUE(mesh->SetTriangles(spec.indices.data(), (uint32_t)spec.indices.size(), 0, kPrimitiveTriangles, 0));

    Ormel::GameObject* character = MakeGameObject("Character", Vector3f(0.0f, 0.0f, 0.0f));
    Ormel::GameObject* bone = MakeGameObject("Bone", Vector3f(0.0f, 3.0f, 0.0f), character);
    Ormel::SkinnedCloth* cloth = AddSkinnedCloth(*character, mesh);
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    SkinnedMeshRenderer* renderer = character->QueryComponent<SkinnedMeshRenderer>();
    renderer->SetBones({PPtr<Transform>(bone->GetTransform())});
    renderer->OnBecameVisibleHandler();
    ASSERT_NE(renderer->GetCloth(), 0);

    // The frame's pass leaves it to the cloth's; that one pins the enabled cloth to the pose.
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
    EXPECT_EQ(device.GetCalls().Count("SkinMesh"), 0);
    m_FrameTime += 0.02;
    m_Time->SetTime(m_FrameTime);
    GetPhysicsModule()->StepClothScenes();
    EXPECT_EQ(device.GetCalls().Count("SkinMesh"), 1);
    ASSERT_NE(renderer->GetSkinVBO(), nullptr);
    int stride = 0;
    const uint8_t* written = static_cast<const uint8_t*>(
        static_cast<BufferedVBO*>(renderer->GetSkinVBO())->GetChannelData(kShaderChannelVertex, stride));
    ASSERT_NE(written, nullptr);
    for (size_t v = 0; v < spec.positions.size(); ++v)
    {
        Vector3f position;
        std::memcpy(&position, written + v * (size_t)stride, sizeof(position));
        EXPECT_TRUE(Near(position, spec.positions[v] + Vector3f(0.0f, 3.0f, 0.0f), 1e-3f)) << v;
    }
    // The renderer's buffer goes with the device it came from.
    DestroyObjectHighLevel(cloth);
    DestroyObjectHighLevel(renderer);
    SetIsWorldPlaying(wasPlaying);
    SetGfxDevice(previousDevice);
}
