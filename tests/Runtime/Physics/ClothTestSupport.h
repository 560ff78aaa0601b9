#pragma once
// Cloth tests: meshes built channel by channel (a flat grid among them), cloths made on game
// objects as loading makes them, and frames run as the player loop runs the cloths' parts:
// the fixed behaviours' FixedUpdate before each fixed physics step, the late behaviours'
// LateUpdate, then the cloth hook.

#include <optional>
#include <vector>

#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/ClothRenderer.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "tests/Runtime/Physics/PhysicsTestSupport.h"

// A mesh's channels: positions and one sub-mesh of triangles, the rest when given.
struct ClothMeshSpec
{
    std::vector<Vector3f> positions;
    std::vector<uint32_t> indices;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uv0;
    std::vector<Vector2f> uv1;
    std::vector<ColorRGBA32> colors;
    std::vector<Vector4f> tangents;
};

// n × n vertices over a square of the side in the xz plane at height y, normals up, texture
// coordinates across the square; two triangles a cell, wound to face up.
inline ClothMeshSpec GridSpec(int n, float side, float y = 0.0f)
{
    ClothMeshSpec spec;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
        {
            const float u = (float)x / (float)(n - 1), v = (float)z / (float)(n - 1);
            spec.positions.push_back(Vector3f((u - 0.5f) * side, y, (v - 0.5f) * side));
            spec.normals.push_back(Vector3f(0.0f, 1.0f, 0.0f));
            spec.uv0.push_back(Vector2f(u, v));
        }
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x)
        {
            const uint32_t a = (uint32_t)(z * n + x), b = a + 1, c = a + (uint32_t)n, d = c + 1;
            spec.indices.insert(spec.indices.end(), {a, c, b, b, c, d});
        }
    return spec;
}

// One vertex of a skinned renderer's interleaved output buffer.
struct SkinnedVertex
{
    Vector3f position;
    Vector3f normal;
    Vector4f tangent;
};

class ClothTest : public PhysicsTest
{
protected:
    void TearDown() override
    {
        PhysicsTest::TearDown();
        for (InstanceID mesh : m_Meshes)
            if (Object* object = FindObjectByInstanceID(mesh))
                DestroyObjectHighLevel(object);
        m_Meshes.clear();
    }

    Mesh* MakeMesh(const ClothMeshSpec& spec)
    {
        auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
        m_Meshes.push_back(mesh->GetInstanceID());
        const uint32_t count = (uint32_t)spec.positions.size();
        mesh->SetVertices(spec.positions.data(), count);
        if (!spec.normals.empty())
            mesh->SetNormals(spec.normals.data(), count);
        if (!spec.uv0.empty())
            mesh->SetUV(0, spec.uv0.data(), count);
        if (!spec.uv1.empty())
            mesh->SetUV(1, spec.uv1.data(), count);
        if (!spec.colors.empty())
            mesh->SetColors32(spec.colors.data(), count);
        if (!spec.tangents.empty())
            mesh->SetTangents(spec.tangents.data(), count);
        EXPECT_TRUE(mesh->SetTriangles(spec.indices.data(), (uint32_t)spec.indices.size(), 0, kPrimitiveTriangles, 0));
        return mesh;
    }

    // An interactive cloth on the game object, built from the mesh once the settings are in,
    // as after loading.
    template <class Configure>
    Ormel::InteractiveCloth* AddInteractiveCloth(Ormel::GameObject& gameObject, Mesh* mesh, Configure configure)
    {
        auto* cloth = static_cast<Ormel::InteractiveCloth*>(CreateAndAddComponent(gameObject, kClassInteractiveCloth, nullptr));
        cloth->SetMesh(PPtr<Mesh>::FromInstanceID(mesh != nullptr ? mesh->GetInstanceID() : 0));
        configure(*cloth);
        cloth->AfterLoad(kAfterLoadDefault);
        return cloth;
    }
    Ormel::InteractiveCloth* AddInteractiveCloth(Ormel::GameObject& gameObject, Mesh* mesh)
    {
        return AddInteractiveCloth(gameObject, mesh, [](Ormel::InteractiveCloth&) {});
    }

    // A skinned mesh renderer with the mesh and a skinned cloth on the game object; the
    // configured cloth is built anew.
    template <class Configure>
    Ormel::SkinnedCloth* AddSkinnedCloth(Ormel::GameObject& gameObject, Mesh* mesh, Configure configure)
    {
        auto* renderer = static_cast<SkinnedMeshRenderer*>(CreateAndAddComponent(gameObject, kClassSkinnedMeshRenderer, nullptr));
        renderer->SetMesh(mesh->GetInstanceID());
        auto* cloth = static_cast<Ormel::SkinnedCloth*>(CreateAndAddComponent(gameObject, kClassSkinnedCloth, nullptr));
        configure(*cloth);
        cloth->Create();
        return cloth;
    }
    Ormel::SkinnedCloth* AddSkinnedCloth(Ormel::GameObject& gameObject, Mesh* mesh)
    {
        return AddSkinnedCloth(gameObject, mesh, [](Ormel::SkinnedCloth&) {});
    }
    // The renderer's output buffer holding the mesh's own vertices, tangents along x.
    static std::vector<SkinnedVertex> SkinnedBuffer(const ClothMeshSpec& spec)
    {
        std::vector<SkinnedVertex> buffer;
        for (size_t v = 0; v < spec.positions.size(); ++v)
            buffer.push_back({spec.positions[v], spec.normals.empty() ? Vector3f(0, 1, 0) : spec.normals[v],
                              Vector4f(1.0f, 0.0f, 0.0f, -1.0f)});
        return buffer;
    }
    // A rendered frame of the time: the late behaviours, then the renderer's hand-over through
    // the module and the cloth hook, which writes the simulated vertices back into the buffer.
    void SkinnedFrame(double delta, const std::vector<std::pair<Ormel::SkinnedCloth*, std::vector<SkinnedVertex>*>>& cloths,
                      bool lateUpdate = true)
    {
        m_FrameTime += delta;
        m_Time->SetTime(m_FrameTime);
        if (lateUpdate)
            GetLateBehaviourManager().Update();
        for (const auto& [cloth, buffer] : cloths)
            GetPhysicsModule()->SetSkinnedClothVertices(*cloth, &(*buffer)[0].position, &(*buffer)[0].normal,
                                                         &(*buffer)[0].tangent, sizeof(SkinnedVertex));
        GetPhysicsModule()->StepClothScenes();
    }

    // One fixed step of frame time: the cloths' FixedUpdate, then the physics step.
    void ClothStep()
    {
        m_FrameTime += m_Time->GetFixedDeltaTime();
        m_Time->SetTime(m_FrameTime);
        while (m_Time->StepFixed())
        {
            GetFixedBehaviourManager().Update();
            GetPhysicsModule()->FixedStep();
        }
        GetPhysicsModule()->InterpolateBodies();
    }
    void ClothSteps(int count)
    {
        for (int i = 0; i < count; ++i)
            ClothStep();
    }

    // The cloth's particles as the kit has them now.
    static std::vector<Vector3f> Particles(const Ormel::Cloth& cloth)
    {
        physkit::Cloth* kit = cloth.GetKitCloth();
        std::vector<physkit::Vec3> particles(kit != nullptr ? kit->GetNumberOfParticles() : 0);
        if (kit != nullptr)
            kit->GetPositions(particles.data());
        std::vector<Vector3f> out;
        for (const physkit::Vec3& p : particles)
            out.push_back(Vector3f(p.x, p.y, p.z));
        return out;
    }

    std::vector<InstanceID> m_Meshes;
};

// A pass that reads the channels of the mask, each from its default input.
inline VertexChannelMap Pass(uint32_t mask)
{
    VertexChannelMap map;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (mask & (1u << channel))
            map.Bind((ShaderChannel)channel, VertexChannelDefaultInput(channel));
    return map;
}

// Cloth renderers draw into the recording device.
class ClothRendererTest : public ClothTest
{
protected:
    void SetUp() override
    {
        m_Previous = PeekGfxDevice();
        SetGfxDevice(&device);
        ClothTest::SetUp();
    }
    void TearDown() override
    {
        ClothTest::TearDown();
        SetGfxDevice(m_Previous);
    }
    // A cloth of the mesh with a renderer on a game object at the position.
    ClothRenderer* MakeRenderedCloth(const ClothMeshSpec& spec, const Vector3f& position = Vector3f(0, 0, 0))
    {
        Ormel::GameObject* gameObject = MakeGameObject("Cloth", position);
        AddInteractiveCloth(*gameObject, MakeMesh(spec));
        return static_cast<ClothRenderer*>(CreateAndAddComponent(*gameObject, kClassClothRenderer, nullptr));
    }
    static Ormel::InteractiveCloth& ClothOf(ClothRenderer& renderer)
    {
        return *renderer.GetGameObject()->QueryComponent<Ormel::InteractiveCloth>();
    }
    int Uploads() const { return device.GetCalls().Count("VBO::UpdateVertexData"); }

    RecordingGfxDevice device;
    GfxDevice* m_Previous = nullptr;
};
