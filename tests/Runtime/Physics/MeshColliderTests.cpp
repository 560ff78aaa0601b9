// Collision meshes: the byte stream cooked meshes pass through, the extraction of a mesh's
// collision data, its cooking (scaled, mirrored, a single triangle), and the mesh collider:
// one shared cooked mesh for unscaled colliders, meshes of their own for scaled ones and once
// the mesh changed, the mesh's destruction, retries on transform changes, loaded settings
// that re-create the shape, the mesh filter's mesh on reset and its stored form.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/MeshCooking.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Physics/PhysicsTestSupport.h"

namespace
{
const char* const kNonAccessible = "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible";
const char* const kNonTriangle = "Failed to extract collision data: non-triangle mesh.";

// A unit square on y = 0 from (0, 0) to (1, 1) in x and z, facing up; vertex 4 repeats vertex 0.
const std::vector<Vector3f> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 0, 0}};

// Room for the vertices comes first and defaults next, then each position is written over them.
// The order matters: the writes go into storage that the resize has made. An empty list leaves a
// mesh with no vertices.
void SetPositions(Mesh& mesh, const std::vector<Vector3f>& positions)
{
    // The mesh takes channels as a mask of bits, while the write in the loop takes the channel's
    // number.
    const uint32_t position = 1u << kShaderChannelVertex;
    mesh.ResizeVertices((uint32_t)positions.size(), position);
    mesh.InitChannelsToDefault(0, (uint32_t)positions.size(), position);
    for (uint32_t v = 0; v < positions.size(); ++v)
    {
        const float values[4] = {positions[v].x, positions[v].y, positions[v].z, 0};
        SetVertexChannelValues(mesh.GetVertexData(), kShaderChannelVertex, v, values);
    }
}

// Copies into a std::vector so that GoogleTest can compare the indices with a literal list and
// print both when they differ.
std::vector<uint16_t> Indices(const dynamic_array<uint16_t>& indices)
{
    return std::vector<uint16_t>(indices.begin(), indices.end());
}

std::vector<uint16_t> Indices(const physkit::TriangleMesh& mesh)
{
    return mesh.GetTriangles();
}
} // namespace

// Every mesh made through the fixture is noted by instance ID and destroyed at the end, and the
// kit's recording lets a test count cookings and read their flags. Recording starts only when a
// test calls StartRecording.
class MeshColliderTest : public PhysicsTest
{
protected:
    void TearDown() override
    {
        PhysicsTest::TearDown();
        // The IDs are looked up because a test may have destroyed a mesh itself; an ID that finds
        // nothing is passed over, where a kept pointer would dangle.
        for (InstanceID mesh : m_Meshes)
            if (Object* object = FindObjectByInstanceID(mesh))
                DestroyObjectHighLevel(object);
        // The recording belongs to the kit and not to the test, so it is switched off and emptied,
        // or it would run on into the next test.
        physkit::SetKitRecording(false);
        physkit::ClearKitRecord();
    }
    // A mesh with the positions and one sub-mesh of the indices.
    Mesh* MakeMesh(const std::vector<Vector3f>& positions, const std::vector<uint32_t>& indices,
                   MeshTopology topology = kPrimitiveTriangles)
    {
        auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
        m_Meshes.push_back(mesh->GetInstanceID());
        SetPositions(*mesh, positions);
        // Without indices the mesh keeps its vertices and gets no triangles, which is how a test
        // makes a mesh that gives no shape yet.
        if (!indices.empty())
        {
            EXPECT_TRUE(mesh->SetTriangles(indices.data(), (uint32_t)indices.size(), 0, topology, 0));
        }
        return mesh;
    }
    // The second triangle begins with vertex 4, the copy of vertex 0, so the square exercises
    // welding: five positions go in and four remain. Both triangles are wound to face up.
    Mesh* MakeSquare() { return MakeMesh(kSquare, {0, 2, 1, 4, 3, 2}); }
    MeshCollider* AddMeshCollider(Ormel::GameObject& gameObject, Mesh* mesh)
    {
        auto* collider = AddCollider<MeshCollider>(gameObject);
        // The collider is added before it has this mesh, so the setter is what makes the shape. A
        // null mesh becomes ID 0, meaning none.
        collider->SetSharedMesh(mesh != nullptr ? mesh->GetInstanceID() : 0);
        return collider;
    }
    static void StartRecording()
    {
        // Emptied before it is switched on, so that counts in a test begin at zero.
        physkit::ClearKitRecord();
        physkit::SetKitRecording(true);
    }
    // Refers to the live record, so each call also shows the meshes cooked since the last one.
    static const std::vector<physkit::KitRecord::MeshCooking>& Cooked() { return physkit::GetKitRecord().meshesCooked; }

    std::vector<InstanceID> m_Meshes;
};

TEST(MemoryStream, GrowsByAPageOrTwiceTheStoreAndReadsOnlyWhatWasWritten)
{
    // Capacity grows only once a store reaches it: 10 + 4086 = 4096 fills the first page exactly
    // and adds another, while 10 + 4085 = 4095 fits. The added room is a page for the 4086-byte
    // store and twice the store, 10000, for the 5000-byte one.
    struct Case
    {
        uint32_t initial;
        size_t first;
        size_t second;
        uint32_t capacity;
    } cases[] = {
        {4096, 10, 4086, 8192},   // reaching the capacity exactly grows it by a page
        {4096, 10, 4085, 4096},   // below it, in place
        {0, 5000, 0, 10000},      // a large store grows by twice itself
        {0, 1, 0, 4096},
    };
    // Larger than the largest store below, so no case reads past the end of the source.
    std::vector<uint8_t> bytes(6000, 0xab);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.first + c.second);
        MemoryStream stream(nullptr, c.initial);
        stream.StoreBuffer(bytes.data(), c.first);
        // For the cases whose second size is 0 this store must change neither the length nor the
        // capacity.
        stream.StoreBuffer(bytes.data(), c.second);
        EXPECT_EQ(stream.GetCapacity(), c.capacity);
        EXPECT_EQ(stream.GetWrittenLength(), c.first + c.second);
        // The alignment has to hold for the buffer in use after any growth, not just for the first
        // one.
        EXPECT_EQ((uintptr_t)stream.GetBuffer() % 16, 0u);
        EXPECT_FALSE(stream.HasFailed());
    }

    // Ten bytes written into room for 4096: the eleventh is not there to read.
    MemoryStream stream(nullptr, 4096);
    // Four, two and four bytes make the ten that the reads below rely on.
    stream.StoreDword(0x01020304).StoreWord(0x0506).StoreFloat(1.5f);
    uint8_t buffer[16] = {};
    // A read that asks for too much is refused whole and leaves the position at 0, so the correct
    // reads that follow still start at the first value.
    EXPECT_FALSE(stream.ReadBuffer(buffer, 11));
    EXPECT_EQ(stream.GetReadPosition(), 0u);
    EXPECT_FALSE(stream.ReadBuffer(buffer, SIZE_MAX)) << "a size that would wrap the position";
    EXPECT_EQ(stream.ReadDword(), 0x01020304u);
    EXPECT_EQ(stream.ReadWord(), 0x0506u);
    EXPECT_EQ(stream.ReadFloat(), 1.5f);
    EXPECT_EQ(stream.ReadDword(), 0u) << "past the end: zero, and nothing read";
    EXPECT_EQ(stream.GetReadPosition(), 10u);

    // A caller's buffer is read as it stands and never freed; storing moves into one of its own.
    uint8_t callers[4] = {9, 8, 7, 6};
    // A buffer handed in counts as already written, here 4 bytes, so the byte stored later makes
    // the length 5.
    MemoryStream reader(callers, sizeof(callers));
    EXPECT_EQ(reader.ReadByte(), 9);
    reader.StoreByte(5);
    EXPECT_NE(reader.GetBuffer(), callers);
    EXPECT_EQ(reader.GetWrittenLength(), 5u);
    EXPECT_EQ(callers[3], 6);

    // A store that would carry the stream past 32 bits is refused, and the stream says so.
    reader.StoreBuffer(callers, (size_t)UINT32_MAX);
    EXPECT_TRUE(reader.HasFailed());
    EXPECT_EQ(reader.GetWrittenLength(), 5u);
}

TEST_F(MeshColliderTest, ExtractionTurnsStripsIntoTrianglesWeldsAndRefusesWhatItCannotTake)
{
    // The same three arrays serve every extraction in this test, so each successful call has to
    // replace what the one before left in them.
    dynamic_array<Vector3f> vertices;
    dynamic_array<uint16_t> triangles, remap;

    // A strip of 5 indices is 3 triangles, the second wound the other way; the repeated
    // position welds onto the first, which names it from then on.
    Mesh* strip = MakeMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {2, 0, 0}, {0, 0, 0}}, {0, 1, 2, 3, 4},
                           kPrimitiveTriangleStrip);
    LogRecorder log;
    ASSERT_TRUE(ExtractCollisionData(*strip, vertices, triangles, remap));
    // The strip 0 1 2 3 4 gives (0, 1, 2), (1, 2, 3) and (2, 3, 4). The middle one is turned to
    // (2, 1, 3) so that all three face the same way.
    EXPECT_EQ(Indices(triangles), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3, 2, 3, 4}));
    EXPECT_EQ(vertices.size(), 5u);
    EXPECT_EQ(Indices(remap), (std::vector<uint16_t>{0, 1, 2, 3, 4, 0})) << "a later copy of a position is the first";
    // Vertex 5 is welded onto vertex 0, so the first triangle (5, 1, 2) becomes (0, 1, 2). The
    // other two, (1, 2, 2) and (2, 2, 3), name vertex 2 twice and have no area.
    const std::vector<uint32_t> degenerate = {5, 1, 2, 2, 3};
    EXPECT_TRUE(strip->SetTriangles(degenerate.data(), 5, 0, kPrimitiveTriangleStrip, 0));
    ASSERT_TRUE(ExtractCollisionData(*strip, vertices, triangles, remap));
    EXPECT_EQ(Indices(triangles), (std::vector<uint16_t>{0, 1, 2})) << "the two degenerate triangles are dropped";
    EXPECT_EQ(log.Count(), 0u);

    // What is refused, and with which message.
    Mesh* empty = MakeMesh({}, {});
    Mesh* offline = MakeSquare();
    // Only the vertex memory goes; the triangles are still there, so the refusal comes from the
    // vertices alone.
    offline->GetVertexData().Deallocate();
    Mesh* lines = MakeMesh(kSquare, {0, 1, 1, 2}, kPrimitiveLines);
    Mesh* quads = MakeMesh(kSquare, {0, 1, 2, 3}, kPrimitiveQuads);
    Mesh* points = MakeMesh(kSquare, {0, 1, 2}, kPrimitivePoints);
    // Only a file can name a vertex the mesh does not have: written past the setter's check.
    Mesh* beyond = MakeSquare();
    // The square has vertices 0 to 4, which makes 5 the first index that names nothing.
    reinterpret_cast<uint16_t*>(beyond->GetIndexBuffer().data())[1] = 5;
    struct Case
    {
        const char* name;
        Mesh* mesh;
        const char* message;
    } cases[] = {
        {"no vertices", empty, nullptr},
        {"vertices not in memory", offline, kNonAccessible},
        {"lines", lines, kNonTriangle},
        {"quads", quads, kNonTriangle},
        {"points", points, kNonTriangle},
        {"an index past the vertices", beyond, "an index names a vertex the mesh does not have"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.Clear();
        EXPECT_FALSE(ExtractCollisionData(*c.mesh, vertices, triangles, remap));
        // A null message stands for a refusal that logs nothing: a mesh without vertices is not an
        // error.
        if (c.message == nullptr)
            EXPECT_EQ(log.Count(), 0u);
        else
        {
            ASSERT_EQ(log.Count(), 1u);
            EXPECT_EQ(log.CountContaining(c.message), 1);
            EXPECT_EQ(log.GetMessages()[0].instanceID, c.mesh->GetInstanceID());
        }
        // Cooking has to refuse the same meshes, and before it writes: a stream with a partial
        // mesh in it could be taken for a cooked one.
        MemoryStream stream(nullptr, 0);
        Matrix4x4f identity;
        Matrix4x4SetIdentity(identity);
        EXPECT_FALSE(CookMeshToStream(*c.mesh, false, identity, 0, stream));
        EXPECT_EQ(stream.GetWrittenLength(), 0u);
    }
}

TEST_F(MeshColliderTest, CookingScalesMirrorsAndDoublesASingleTriangle)
{
    Mesh* triangle = MakeMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2});
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    StartRecording();
    // The kind of mesh returned follows the convex argument, a TriangleMesh for false and a
    // ConvexMesh for true, and the cast has to match it.
    auto* single = static_cast<physkit::TriangleMesh*>(CreateCookedMesh(*triangle, false, identity, 0));
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(Indices(*single), (std::vector<uint16_t>{0, 1, 2, 0, 1, 2})) << "two identical triangles";
    ASSERT_EQ(Cooked().size(), 1u);
    EXPECT_EQ(Cooked()[0].triangles, 2u);
    EXPECT_EQ(Cooked()[0].flags, (uint32_t)physkit::kMeshFlag16BitIndices);

    // Mirrored by (-1, 1, 2): every vertex through the scale, each triangle turned over.
    Matrix4x4f mirror;
    Matrix4x4SetIdentity(mirror);
    mirror.Get(0, 0) = -1.0f;
    mirror.Get(2, 2) = 2.0f;
    auto* mirrored = static_cast<physkit::TriangleMesh*>(CreateCookedMesh(*triangle, false, mirror, 6));
    ASSERT_NE(mirrored, nullptr);
    EXPECT_EQ(Cooked().back().flags, 3u);
    // The triangle (0, 1, 2) becomes (0, 2, 1), since mirroring on one axis would otherwise leave
    // it facing the wrong way. It is doubled here as well.
    EXPECT_EQ(Indices(*mirrored), (std::vector<uint16_t>{0, 2, 1, 0, 2, 1}));
    // Vertex 1 at (0, 0, 1) has z doubled to 2, and vertex 2 at (1, 0, 0) has x turned to -1.
    EXPECT_EQ(mirrored->GetVertices()[1].z, 2.0f);
    EXPECT_EQ(mirrored->GetVertices()[2].x, -1.0f);

    auto* hull = static_cast<physkit::ConvexMesh*>(CreateCookedMesh(*MakeSquare(), true, identity, 0));
    ASSERT_NE(hull, nullptr);
    EXPECT_TRUE(Cooked().back().convex);
    EXPECT_EQ(Cooked().back().flags, (uint32_t)physkit::kMeshFlagComputeConvex);
    // Four and not five: the square's repeated corner is welded before the hull is made.
    EXPECT_EQ(hull->GetVertices().size(), 4u);

    // A stream cooked through the module's new-stream operation makes the same mesh.
    IPhysics* physics = GetPhysicsModule();
    MemoryStream* stream = physics->CookMeshToNewStream(*triangle, false);
    ASSERT_NE(stream, nullptr);
    // Making a mesh reads the stream to its end, which is why a second attempt on the same stream
    // finds no header.
    auto* again = static_cast<physkit::TriangleMesh*>(physics->CreateCollisionMesh(false, *stream));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Indices(*again), Indices(*single));
    LogRecorder log;
    EXPECT_EQ(physics->CreateCollisionMesh(true, *stream), nullptr) << "read to its end";
    EXPECT_EQ(log.CountContaining("CreateConvexMesh: the stream ends inside the header"), 1);
    // The stream was made by the module and is given back to it, not deleted here.
    physics->DeleteMemoryStream(stream);
    // No collider holds these meshes, so the test owns them and has to release each one, the hull
    // through its own call.
    for (physkit::TriangleMesh* mesh : {single, mirrored, again})
        physics->ReleaseTriangleMesh(mesh);
    physics->ReleaseConvexMesh(hull);
}

TEST_F(MeshColliderTest, UnscaledCollidersShareOneCookedMeshAndScaledOnesCookTheirOwn)
{
    Mesh* mesh = MakeSquare();
    // Recording begins before the first collider, so the single cooking that both share is
    // counted.
    StartRecording();
    MeshCollider* first = AddMeshCollider(*MakeGameObject("First", Vector3f(0, 0, 0)), mesh);
    MeshCollider* second = AddMeshCollider(*MakeGameObject("Second", Vector3f(5, 0, 0)), mesh);
    ASSERT_NE(first->GetShape(), nullptr);
    ASSERT_NE(second->GetShape(), nullptr);
    EXPECT_EQ(Cooked().size(), 1u) << "cooked once";
    EXPECT_TRUE(first->UsesSharedPhysicsMesh());
    // The shared cooked mesh is kept with the Mesh itself, and both shapes must point to that very
    // one.
    EXPECT_EQ(first->GetShape()->GetTriangleMesh(), mesh->GetPhysicsShapes().triangleMesh);
    EXPECT_EQ(second->GetShape()->GetTriangleMesh(), mesh->GetPhysicsShapes().triangleMesh);
    EXPECT_EQ(first->GetBuiltFromMesh(), mesh->GetInstanceID());

    // Mirrored on x: a mesh of its own, flipped.
    Ormel::GameObject* mirroredObject = MakeGameObject("Mirrored", Vector3f(10, 0, 0));
    // The scale is set before the collider is added, so its first shape is already built mirrored.
    mirroredObject->GetTransform()->SetLocalScale(Vector3f(-1, 1, 1));
    MeshCollider* mirrored = AddMeshCollider(*mirroredObject, mesh);
    ASSERT_NE(mirrored->GetShape(), nullptr);
    EXPECT_FALSE(mirrored->UsesSharedPhysicsMesh());
    EXPECT_EQ(Cooked().back().flags, 3u);
    EXPECT_NE(mirrored->GetShape()->GetTriangleMesh(), mesh->GetPhysicsShapes().triangleMesh);

    // Scaling the first cooks it a mesh of its own; back to 1 it takes the shared one again.
    physkit::Sdk* sdk = GetPhysicsSDK();
    // This starting count includes the shared mesh and the mirrored collider's own; the
    // comparisons below are relative to it.
    int meshes = sdk->GetTriangleMeshCount();
    // Changing the scale is enough to rebuild the shape. Vertex 2 at (1, 0, 1) then has z = 2 in
    // the collider's own mesh.
    first->GetGameObject()->GetTransform()->SetLocalScale(Vector3f(2, 2, 2));
    EXPECT_FALSE(first->UsesSharedPhysicsMesh());
    EXPECT_EQ(first->GetShape()->GetTriangleMesh()->GetVertices()[2].z, 2.0f);
    EXPECT_EQ(sdk->GetTriangleMeshCount(), meshes + 1);
    first->GetGameObject()->GetTransform()->SetLocalScale(Vector3f(1, 1, 1));
    EXPECT_TRUE(first->UsesSharedPhysicsMesh());
    EXPECT_EQ(sdk->GetTriangleMeshCount(), meshes) << "its own mesh went back to the kit";

    // Once the mesh changes after cooking, new colliders cook privately.
    mesh->SetChannelsDirty(1u << kShaderChannelVertex, false);
    MeshCollider* late = AddMeshCollider(*MakeGameObject("Late", Vector3f(0, 5, 0)), mesh);
    ASSERT_NE(late->GetShape(), nullptr);
    EXPECT_FALSE(late->UsesSharedPhysicsMesh());
    EXPECT_TRUE(second->UsesSharedPhysicsMesh()) << "existing shapes stay as they are";
    DestroyObjectHighLevel(late->GetGameObject());
    DestroyObjectHighLevel(mirroredObject);
    // The late collider added one mesh and took it away again; the mirrored one's mesh was in the
    // starting count, so the total ends one below it.
    EXPECT_EQ(sdk->GetTriangleMeshCount(), meshes - 1) << "destroyed colliders give their own meshes back";
}

TEST_F(MeshColliderTest, DestroyingTheMeshTakesTheShapeAndAShapelessColliderTriesAgainOnEveryMove)
{
    Mesh* mesh = MakeSquare();
    MeshCollider* collider = AddMeshCollider(*MakeGameObject("Ground", Vector3f()), mesh);
    ASSERT_NE(collider->GetShape(), nullptr);
    LogRecorder log;
    DestroyObjectHighLevel(mesh);
    EXPECT_EQ(collider->GetShape(), nullptr);
    // A move makes a collider without a shape try again. With its mesh gone it must find nothing
    // and log nothing.
    collider->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(1, 0, 0));
    EXPECT_EQ(collider->GetShape(), nullptr);
    EXPECT_EQ(collider->GetBuiltFromMesh(), 0);
    EXPECT_EQ(log.Count(), 0u) << log.Texts();

    // A mesh without triangles gives no shape until it has some and the transform moves.
    Mesh* growing = MakeMesh(kSquare, {});
    collider->SetSharedMesh(growing->GetInstanceID());
    EXPECT_EQ(collider->GetShape(), nullptr);
    // The mesh is remembered as the one last built from even though no shape came of it.
    EXPECT_EQ(collider->GetBuiltFromMesh(), growing->GetInstanceID());
    const std::vector<uint32_t> one = {0, 2, 1};
    EXPECT_TRUE(growing->SetTriangles(one.data(), 3, 0, kPrimitiveTriangles, 0));
    collider->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(2, 0, 0));
    ASSERT_NE(collider->GetShape(), nullptr);
    // The triangle spans x from 0 to 1 and the object stands at x = 2, so the middle of the bounds
    // is 2.5.
    EXPECT_NEAR(collider->GetBounds().m_Center.x, 2.5f, 1e-4f);

    // A mesh that cannot be cooked says so at each try.
    growing->GetVertexData().Deallocate();
    // The kit has its own copy of the cooked mesh, so the shape can be made again although the
    // Mesh's vertices are no longer in memory.
    collider->ReCreate();
    EXPECT_NE(collider->GetShape(), nullptr) << "a new shape on the kit mesh it has";
    Mesh* offline = MakeSquare();
    offline->GetVertexData().Deallocate();
    // Cleared so that the two messages counted below are those of the setter and of the move, one
    // for each try.
    log.Clear();
    collider->SetSharedMesh(offline->GetInstanceID());
    collider->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(3, 0, 0));
    EXPECT_EQ(collider->GetShape(), nullptr);
    EXPECT_EQ(log.CountContaining(kNonAccessible), 2);
}

TEST_F(MeshColliderTest, LoadedSettingsRemakeTheShapeAndResetTakesTheFiltersMesh)
{
    Mesh* mesh = MakeSquare();
    Ormel::GameObject* gameObject = MakeGameObject("Ground", Vector3f());
    // Stores the game object's real ID, so the form written at the end can be compared from the
    // first byte on.
    auto stored = [&](uint8_t smooth, uint8_t convex) {
        return StoredMeshCollider(StoredColliderPart{gameObject->GetInstanceID()}, smooth, convex, mesh->GetInstanceID());
    };
    auto* collider = Load<MeshCollider>(*gameObject, stored(0, 0));
    ASSERT_NE(collider->GetShape(), nullptr);
    EXPECT_EQ(collider->GetShape()->GetType(), physkit::kShapeMesh);
    // Each case changes one setting from the state before it, starting from both off, so each
    // reload has a difference to act on. The last case returns to both off, which is the form the
    // written bytes are compared with.
    struct Case
    {
        uint8_t smooth;
        uint8_t convex;
        physkit::ShapeType type;
        uint32_t meshFlags;
    } cases[] = {{0, 1, physkit::kShapeConvex, 0},
                 {1, 1, physkit::kShapeConvex, physkit::kMeshShapeSmoothSphereCollisions},
                 {1, 0, physkit::kShapeMesh, physkit::kMeshShapeSmoothSphereCollisions},
                 {0, 0, physkit::kShapeMesh, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.smooth * 2 + c.convex);
        ReadObjectFromBuffer(*collider, stored(c.smooth, c.convex), kNoTransferFlags);
        // Reading replaces only the stored fields; the shape that matches them is made in this
        // call, so the checks have to come after it.
        collider->AfterLoad(kAfterLoadFromDisk);
        ASSERT_NE(collider->GetShape(), nullptr);
        EXPECT_EQ(collider->GetShape()->GetType(), c.type);
        EXPECT_EQ(collider->GetShape()->GetMeshFlags(), c.meshFlags);
    }
    TypeTree tree;
    EXPECT_EQ(StoredFields(*collider, tree),
              (std::vector<std::string>{"m_GameObject:PPtr<GameObject>:65601", "m_Material:PPtr<PhysicMaterial>:2048",
                                        "m_IsTrigger:bool:2048", "m_Enabled:bool:257",
                                        "m_SmoothSphereCollisions:bool", "m_Convex:bool", "m_Mesh:PPtr<Mesh>"}));
    dynamic_array<uint8_t> written;
    WriteObjectToBuffer(*collider, written, kNoTransferFlags);
    const dynamic_array<uint8_t> expected = stored(0, 0);
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_EQ(std::memcmp(written.data(), expected.data(), expected.size()), 0);

    // Reset with no mesh takes the filter's, and the shape follows at once.
    Ormel::GameObject* filtered = MakeGameObject("Filtered", Vector3f(0, 3, 0));
    auto* filter = static_cast<MeshFilter*>(CreateAndAddComponent(*filtered, kClassMeshFilter, nullptr));
    // The filter needs its mesh before the collider is added, because the collider takes it in the
    // reset that comes with adding.
    filter->SetSharedMesh(mesh->GetInstanceID());
    auto* fromFilter = AddCollider<MeshCollider>(*filtered);
    EXPECT_EQ(fromFilter->GetSharedMesh(), mesh->GetInstanceID());
    EXPECT_NE(fromFilter->GetShape(), nullptr);
}

TEST_F(MeshColliderTest, ABoxFallsOntoAMeshColliderAndRests)
{
    // Two triangles make a floor ten units wide, both wound to face up towards the falling box.
    Mesh* mesh = MakeMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    AddMeshCollider(*MakeGameObject("Ground", Vector3f()), mesh);
    Rigidbody* body = MakeBody("Box", Vector3f(0, 2, 0));
    AddCollider<BoxCollider>(*body->GetGameObject());
    for (int i = 0; i < 100; ++i)
        RunStep();
    // The box is one unit high, so at rest on y = 0 its centre lies at 0.5.
    EXPECT_NEAR(WorldPosition(*body).y, 0.5f, 0.05f);
    RaycastHit hit;
    // The ray comes down at (3, -1) in x and z, clear of the box at the origin, and meets the
    // floor 5 units below its start. There x is greater than z, which is the side of the diagonal
    // covered by the first triangle (0, 2, 1), hence face 0.
    ASSERT_TRUE(m_Manager->RaycastClosest(Ray(Vector3f(3, 5, -1), Vector3f(0, -1, 0)), hit, 100.0f, -5));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_EQ(hit.faceID, 0u);
}
