/*
 * Turns arbitrary bytes into collision meshes and uses what results, aborting through Require when
 * a check fails. CookCollisionMesh goes through an engine mesh: it extracts, cooks into a stream
 * and reads that stream back, while ReadCookedStream gives the bytes straight to the kit. Both end
 * in the same Use functions, which check a mesh, put it to work in the dynamics scene and release
 * it, so the mesh is gone when they return. The engine must be started first.
 */
#include "tests/fuzz/CollisionMeshHarness.h"

#include <cmath>
#include <cstdlib>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "platform/physics_kit/PhysicsKit.h"
#include "support/EngineStart.h"
#include "tests/fuzz/MeshDataHarness.h"

namespace
{
// A broken promise of the cooking code: the fuzzer stops on it as on a crash.
void Require(bool condition)
{
    if (!condition)
        abort();
}

template <class Index>
void RequireTriangles(const std::vector<physkit::Vec3>& vertices, const std::vector<Index>& triangles)
{
    // The empty tests are needed beside the remainder test, since a list of 0 indices passes 0 % 3
    // == 0.
    Require(!vertices.empty() && !triangles.empty() && triangles.size() % 3 == 0);
    for (Index index : triangles)
        Require((size_t)index < vertices.size());
    // Squares are tested, not the coordinates alone: as a float 1e20 is finite, but its square
    // passes the limit of about 3.4e38 and becomes infinite.
    for (const physkit::Vec3& v : vertices)
        Require(std::isfinite(v.x * v.x) && std::isfinite(v.y * v.y) && std::isfinite(v.z * v.z));
}

// A static actor with a shape on the kit mesh, a ray down through its bounds, and everything
// released again.
void UseKitMesh(physkit::ShapeDesc& shape)
{
    physkit::Scene* scene = GetDynamicsScene();
    Require(scene != nullptr);
    physkit::ActorDesc desc;
    desc.shapes.push_back(&shape);
    physkit::Actor* actor = scene->CreateActor(desc);
    // Shapes too large to compute with are refused by the kit's checks, which is fine.
    if (actor == nullptr)
        return;
    physkit::Shape* made = actor->GetShape(0);
    physkit::Bounds bounds = made->GetWorldBounds();
    // Bounds from (0, 0, 0) to (2, 3, 4) give a ray from (1, 4, 2) straight down: the middle in x
    // and z, one unit above the top.
    physkit::Ray ray{physkit::Vec3{(bounds.min.x + bounds.max.x) * 0.5f, bounds.max.y + 1.0f,
                                   (bounds.min.z + bounds.max.z) * 0.5f},
                     physkit::Vec3{0.0f, -1.0f, 0.0f}};
    physkit::RaycastHit hit;
    // A miss is accepted, as a ray through the centre of the bounds can pass a mesh with a gap
    // there; only a hit has a distance to check.
    if (made->Raycast(ray, 1e6f, physkit::kRaycastAllHints, hit, false))
        Require(std::isfinite(hit.distance) && hit.distance >= 0.0f);
    // Has to come before the caller releases the mesh, which the actor's shape still refers to.
    scene->ReleaseActor(*actor);
}

void UseTriangleMesh(physkit::TriangleMesh& mesh)
{
    RequireTriangles(mesh.GetVertices(), mesh.GetTriangles());
    physkit::TriangleMeshShapeDesc shape;
    shape.meshData = &mesh;
    shape.meshFlags = physkit::kMeshShapeSmoothSphereCollisions;
    UseKitMesh(shape);
    // Read before the release, while the mesh still exists; zero shows that the actor's shape has
    // let go of it, or that no actor was made.
    Require(mesh.GetReferenceCount() == 0);
    GetPhysicsSDK()->ReleaseTriangleMesh(mesh);
}

// A cloth on the cloth mesh, with receive buffers for twice its particles and triangles (a
// cloth mesh may tear), stepped a few times in the main scene; the positions the kit writes
// stay numbers, its counts within the buffers.
void UseClothMesh(physkit::ClothMesh& mesh)
{
    RequireTriangles(mesh.GetVertices(), mesh.GetTriangles());
    physkit::Scene* scene = GetDynamicsScene();
    Require(scene != nullptr);
    const uint32_t particles = (uint32_t)mesh.GetVertices().size() * 2;
    const uint32_t indices = (uint32_t)mesh.GetTriangles().size() * 2;
    std::vector<physkit::Vec3> positions(particles), normals(particles);
    std::vector<uint16_t> triangles(indices), parents(particles);
    // The kit writes these counts through the pointers below, so they and the buffers must stay in
    // place, without resizing, until the cloth is released.
    uint32_t vertexCount = 0, indexCount = 0, parentCount = 0;
    physkit::ClothDesc desc;
    desc.clothMesh = &mesh;
    desc.meshData.verticesPosBegin = positions.data();
    desc.meshData.verticesPosByteStride = sizeof(physkit::Vec3);
    desc.meshData.verticesNormalBegin = normals.data();
    desc.meshData.verticesNormalByteStride = sizeof(physkit::Vec3);
    desc.meshData.maxVertices = particles;
    desc.meshData.numVerticesPtr = &vertexCount;
    desc.meshData.indicesBegin = triangles.data();
    desc.meshData.indicesByteStride = sizeof(uint16_t);
    desc.meshData.maxIndices = indices;
    desc.meshData.numIndicesPtr = &indexCount;
    desc.meshData.parentIndicesBegin = parents.data();
    desc.meshData.parentIndicesByteStride = sizeof(uint16_t);
    desc.meshData.maxParentIndices = particles;
    desc.meshData.numParentIndicesPtr = &parentCount;
    // Must agree with the uint16_t element type and stride of the index buffers above.
    desc.meshData.flags = physkit::kClothMeshData16BitIndices;
    desc.flags = physkit::kClothGravity | physkit::kClothSelfCollision |
                 ((mesh.GetFlags() & physkit::kClothMeshTearable) ? physkit::kClothTearable : 0u);
    desc.tearFactor = 1.01f;
    // Coordinates too large to compute with are refused by the kit's checks, which is fine.
    if (physkit::Cloth* cloth = scene->CreateCloth(desc))
    {
        for (int step = 0; step < 3; ++step)
        {
            scene->Simulate(1.0f / 60.0f);
            scene->FlushStream();
            scene->FetchResults(true);
        }
        // The counts are bounded first because the loop below reads triangles up to indexCount; a
        // larger count would run past the buffer.
        Require(vertexCount <= particles && indexCount <= indices && parentCount <= particles);
        for (uint32_t i = 0; i < indexCount; ++i)
            Require(triangles[i] < vertexCount);
        scene->ReleaseCloth(*cloth);
    }
    Require(mesh.GetReferenceCount() == 0);
    GetPhysicsSDK()->ReleaseClothMesh(mesh);
}

void UseConvexMesh(physkit::ConvexMesh& mesh)
{
    RequireTriangles(mesh.GetVertices(), mesh.GetTriangles());
    physkit::ConvexShapeDesc shape;
    shape.meshData = &mesh;
    UseKitMesh(shape);
    GetPhysicsSDK()->ReleaseConvexMesh(mesh);
}

// The matrix and kind must change together: 0 goes with the identity, 6 with the x flip, 2 with
// the stretch. Options of 3 set both bits and give the flip alone, as it is tested first.
Matrix4x4f ScaleMatrix(uint8_t options, int& kind)
{
    Matrix4x4f matrix;
    Matrix4x4SetIdentity(matrix);
    kind = 0;
    if (options & kCookMirrored)
    {
        matrix.Get(0, 0) = -1.0f;
        kind = 6;
    }
    else if (options & kCookScaled)
    {
        matrix.Get(0, 0) = 2.0f;
        matrix.Get(1, 1) = 0.5f;
        matrix.Get(2, 1) = 0.25f;
        kind = 2;
    }
    return matrix;
}
} // namespace

CollisionMeshReport CookCollisionMesh(const uint8_t* data, size_t size)
{
    CollisionMeshReport report;
    const uint8_t options = size > 0 ? data[0] : 0;
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    // An input of one byte is all options and leaves an empty record; the tests on size keep size
    // - 1 from wrapping to a huge length at 0.
    ReadStoredMesh(size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0, *mesh);
    if (options & kCookAfterLoad)
    {
        mesh->AfterLoadThreaded();
        mesh->AfterLoad(kAfterLoadFromDisk);
    }

    dynamic_array<Vector3f> vertices;
    dynamic_array<uint16_t> triangles, remap;
    report.extracted = ExtractCollisionData(*mesh, vertices, triangles, remap);
    if (report.extracted)
    {
        report.vertices = vertices.size();
        report.triangleIndices = triangles.size();
        Require(triangles.size() % 3 == 0 && vertices.size() <= mesh->GetVertexCount());
        for (uint16_t index : triangles)
            Require(index < vertices.size());
        // The remap has one entry per stored vertex, naming the vertex kept for it: 5 vertices cut
        // to 4 need 5 entries, each 0 to 3. Empty is accepted too.
        Require(remap.empty() || remap.size() == mesh->GetVertexCount());
        for (uint16_t kept : remap)
            Require(kept < vertices.size());
    }

    int kind = 0;
    const Matrix4x4f scale = ScaleMatrix(options, kind);
    for (bool convex : {false, true})
    {
        // A new stream for each pass, so the hull's bytes do not follow the triangles' and a
        // refusal can be checked for length 0.
        MemoryStream stream(nullptr, 0);
        const bool cooked = CookMeshToStream(*mesh, convex, scale, kind, stream);
        (convex ? report.cookedHull : report.cookedTriangles) = cooked;
        // Nothing cooks of what does not extract, and a refusal writes nothing.
        Require(report.extracted || !cooked);
        if (!cooked)
        {
            Require(stream.GetWrittenLength() == 0);
            continue;
        }
        // What the kit cooked, the kit reads back.
        void* made = CreateCollisionMesh(convex, stream);
        Require(made != nullptr);
        // The void pointer carries no type, so the cast has to follow the same flag that
        // CreateCollisionMesh was given.
        if (convex)
            UseConvexMesh(*static_cast<physkit::ConvexMesh*>(made));
        else
            UseTriangleMesh(*static_cast<physkit::TriangleMesh*>(made));
    }
    // The meshes its own after-load step made go with it.
    DeleteObject(mesh);
    return report;
}

std::vector<uint8_t> WriteCollisionMesh(uint8_t options, Mesh& mesh)
{
    std::vector<uint8_t> bytes = WriteMeshData(mesh);
    bytes.insert(bytes.begin(), options);
    return bytes;
}

CookedStreamReport ReadCookedStream(const uint8_t* data, size_t size)
{
    CookedStreamReport report;
    std::vector<uint8_t> bytes(data, data + size);
    {
        // Each reader starts at the first byte on its own stream; a shared one would be left
        // wherever the reader before it stopped.
        MemoryStream stream(bytes.data(), (uint32_t)bytes.size());
        physkit::TriangleMesh* mesh = GetPhysicsSDK()->CreateTriangleMesh(stream);
        report.triangleMesh = mesh != nullptr;
        if (mesh != nullptr)
            UseTriangleMesh(*mesh);
    }
    {
        MemoryStream stream(bytes.data(), (uint32_t)bytes.size());
        physkit::ConvexMesh* mesh = GetPhysicsSDK()->CreateConvexMesh(stream);
        report.convexMesh = mesh != nullptr;
        if (mesh != nullptr)
            UseConvexMesh(*mesh);
    }
    {
        MemoryStream stream(bytes.data(), (uint32_t)bytes.size());
        physkit::ClothMesh* mesh = GetPhysicsSDK()->CreateClothMesh(stream);
        report.clothMesh = mesh != nullptr;
        if (mesh != nullptr)
            UseClothMesh(*mesh);
    }
    return report;
}

void StartEngineForCollisionMeshes()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    ormel::bench::StartEngineWithClasses();
}
