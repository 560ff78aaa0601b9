#pragma once
// Meshes on the recording device: a fixture that installs the device, keeps the capability
// record as it found it and frees the meshes a test makes; a physics module that records
// what meshes ask of it; and helpers that give a mesh vertices and read them back.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Misc/IPhysics.h"
#include "Runtime/Misc/ModuleInterfaces.h"

inline const uint32_t kPosition = 1u << kShaderChannelVertex;
inline const uint32_t kNormal = 1u << kShaderChannelNormal;
inline const uint32_t kColor = 1u << kShaderChannelColor;
inline const uint32_t kUV0 = 1u << kShaderChannelTexCoord0;
inline const uint32_t kUV1 = 1u << kShaderChannelTexCoord1;
inline const uint32_t kTangent = 1u << kShaderChannelTangent;

inline void ExpectVector(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-5f)
{
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(actual[axis], expected[axis], tolerance) << "axis " << axis;
}

inline void ExpectBox(const AABB& box, const Vector3f& center, const Vector3f& extent)
{
    ExpectVector(box.m_Center, center);
    ExpectVector(box.m_Extent, extent);
}

// A vertex's skinning: four weights and the bones they are of.
inline BoneInfluence Influence(std::vector<float> weights, std::vector<int32_t> bones)
{
    BoneInfluence influence;
    for (int i = 0; i < 4; ++i)
    {
        influence.weight[i] = weights[i];
        influence.boneIndex[i] = bones[i];
    }
    return influence;
}

// One vertex's channel as floats.
inline std::vector<float> Values(const Mesh& mesh, ShaderChannel channel, uint32_t vertex)
{
    float values[4];
    GetVertexChannelValues(mesh.GetVertexData(), channel, vertex, values);
    return std::vector<float>(values, values + 4);
}

class MeshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Caps = gGraphicsCaps;
        m_Previous = PeekGfxDevice();
        SetGfxDevice(&device);
    }
    void TearDown() override
    {
        for (Mesh* mesh : m_Meshes)
            if (mesh != nullptr)
                DeleteObject(mesh);
        SetGfxDevice(m_Previous);
        gGraphicsCaps = m_Caps;
    }

    // A mesh as code makes one.
    Mesh* NewMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
        m_Meshes.push_back(mesh);
        return mesh;
    }
    // Frees a mesh NewMesh made, ahead of the test's end.
    void DeleteMesh(Mesh* mesh)
    {
        for (Mesh*& made : m_Meshes)
            if (made == mesh)
                made = nullptr;
        DeleteObject(mesh);
    }
    // A mesh with the channels, positions as given and every other channel at its default.
    Mesh* MeshWithPositions(const std::vector<Vector3f>& positions, uint32_t channels = kPosition)
    {
        Mesh* mesh = NewMesh();
        SetPositions(*mesh, positions, channels);
        return mesh;
    }
    static void SetPositions(Mesh& mesh, const std::vector<Vector3f>& positions, uint32_t channels = kPosition)
    {
        mesh.ResizeVertices((uint32_t)positions.size(), channels | kPosition);
        mesh.InitChannelsToDefault(0, (uint32_t)positions.size(), channels | kPosition);
        for (uint32_t v = 0; v < positions.size(); ++v)
        {
            const float values[4] = {positions[v].x, positions[v].y, positions[v].z, 0};
            SetVertexChannelValues(mesh.GetVertexData(), kShaderChannelVertex, v, values);
        }
    }
    static bool SetIndices(Mesh& mesh, const std::vector<uint32_t>& indices, size_t subMesh = 0,
                           MeshTopology topology = kPrimitiveTriangles, uint32_t flags = 0)
    {
        return mesh.SetTriangles(indices.data(), (uint32_t)indices.size(), subMesh, topology, flags);
    }
    static std::vector<uint32_t> Triangles(const Mesh& mesh)
    {
        dynamic_array<uint32_t> triangles;
        mesh.GetTriangles(triangles);
        return std::vector<uint32_t>(triangles.begin(), triangles.end());
    }
    static std::vector<uint16_t> IndexBuffer(const Mesh& mesh)
    {
        const IndexContainer& bytes = mesh.GetIndexBuffer();
        std::vector<uint16_t> indices(bytes.size() / 2);
        std::memcpy(indices.data(), bytes.data(), indices.size() * 2);
        return indices;
    }

    RecordingGfxDevice device;

private:
    GraphicsCaps m_Caps;
    GfxDevice* m_Previous = nullptr;
    std::vector<Mesh*> m_Meshes;
};

// The physics module as meshes see it: each call it gets is kept as a line, and the physics
// meshes and streams it hands out are numbered addresses that no one reads.
class RecordingPhysics : public IPhysics
{
public:
    RecordingPhysics() { SetPhysicsModule(this); }
    ~RecordingPhysics() override { SetPhysicsModule(nullptr); }

    std::vector<std::string> calls;
    // What cooking a mesh answers; null when cooking fails.
    bool cookingFails = false;

    static void* Handle(uintptr_t number) { return reinterpret_cast<void*>(number * 16); }

    void* CreateCollisionMesh(bool convex, MemoryStream& stream) override
    {
        calls.push_back(std::string("create ") + (convex ? "convex" : "triangle") + " from " + Name(&stream));
        return Handle(convex ? 2 : 1);
    }
    void ReleaseTriangleMesh(physkit::TriangleMesh* mesh) override { calls.push_back("release triangle " + Name(mesh)); }
    void ReleaseConvexMesh(physkit::ConvexMesh* mesh) override { calls.push_back("release convex " + Name(mesh)); }
    void* CreateCookedMesh(Mesh&, bool convex, const Matrix4x4f& matrix, int flags) override
    {
        calls.push_back(std::string("cook ") + (convex ? "convex" : "triangle") +
                        (Matrix4x4IsIdentity(matrix, 1e-6f) ? " identity " : " scaled ") + std::to_string(flags));
        return cookingFails ? nullptr : Handle(convex ? 4 : 3);
    }
    MemoryStream* CookMeshToNewStream(Mesh&, bool convex) override
    {
        calls.push_back(std::string("stream ") + (convex ? "convex" : "triangle"));
        return static_cast<MemoryStream*>(Handle(convex ? 6 : 5));
    }
    void DeleteMemoryStream(MemoryStream* stream) override { calls.push_back("delete " + Name(stream)); }

    // What meshes never call.
    void SetRigidbodyState(Rigidbody&, const RigidbodyState&) override {}
    void GetRigidbodyState(Rigidbody&, RigidbodyState&) override {}
    Vector3f GetRigidbodyVelocity(Rigidbody&) override { return Vector3f(0, 0, 0); }
    Vector3f GetGravity() override { return Vector3f(0, 0, 0); }
    void SetCapsuleColliderHeight(CapsuleCollider&, float) override {}
    void CollisionToScript(const ContactRecord&, Collision&) override {}
    PPtr<PhysicMaterial> GetColliderMaterial(Collider&) override { return PPtr<PhysicMaterial>(); }
    PPtr<Mesh> GetMeshColliderMesh(MeshCollider&) override { return PPtr<Mesh>(); }
    bool CookMeshToStream(Mesh&, bool, const Matrix4x4f&, int, MemoryStream&) override { return false; }
    void ReleaseHeightField(physkit::HeightField*) override {}
    physkit::HeightField* CreateHeightField(const physkit::HeightFieldDesc&) override { return nullptr; }
    void SetSkinnedClothVertices(Ormel::SkinnedCloth&, const void*, const void*, const void*, size_t) override {}
    void SimulateZeroTime() override {}
    void RestoreBodyTransforms() override {}
    void FixedStep() override {}
    void InterpolateBodies() override {}
    void StepClothScenes() override {}

private:
    // "#n" for the n-th handle.
    static std::string Name(const void* handle) { return "#" + std::to_string(reinterpret_cast<uintptr_t>(handle) / 16); }
};
