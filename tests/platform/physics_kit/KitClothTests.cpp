// Cloth in the kit: cooked cloth meshes and what their reader refuses, the descriptor's checks,
// the receive buffers, gravity and acceleration, contacts with every kind of shape (and with
// none when collision is off or the groups do not meet), friction, pushes on bodies,
// attachments one-way and two-way and their tearing, tearing of the cloth up to its capacity,
// pressure, self-collision, constraint positions with their distances and spheres, and sleep.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics_kit/PhysicsKit.h"
#include "tests/platform/physics_kit/KitTestSupport.h"

using namespace physkit;

namespace
{
// One step is a sixtieth of a second. The expected falls and speeds further down are computed from
// this value, and 60 steps make one second.
const float kClothStep = 1.0f / 60.0f;
const float kGravity = 9.81f;

// A particle grid in the form the cooking takes: positions, and a flat list of corner indices,
// three per triangle. Indices are 16 bits wide, so a grid can address at most 65536 points.
struct Grid
{
    std::vector<Vec3> points;
    std::vector<uint16_t> triangles;
};

// n × n particles on the plane y = height, a square of the side centred on (x, z).
Grid MakeGrid(int n, float side, float height, float x = 0.0f, float z = 0.0f)
{
    // n must be at least 2, because the spacing divides by n - 1. With n = 5 and a side of 1 the
    // columns stand at x = -0.5, -0.25, 0, 0.25 and 0.5.
    Grid grid;
    // Points go in row by row with x running fastest, so particle (i, j) has the index j * n + i.
    // The tests rely on this order: 4 is the centre of a 3 × 3 grid and 40 the centre of a 9 × 9
    // one.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            grid.points.push_back(Vec3{x - side / 2 + side * (float)i / (float)(n - 1), height,
                                       z - side / 2 + side * (float)j / (float)(n - 1)});
    // There are (n - 1)² cells of two triangles, six indices each. A grid with n = 3 therefore has
    // 24 indices, the capacity the descriptor tests pass by hand.
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i)
        {
            auto at = [n](int a, int b) { return (uint16_t)(b * n + a); };
            // The corners run along z first and then along x, and z × x points to +y, so both
            // triangles face up. The first cell of a 3 × 3 grid gives 0, 3, 1 and 1, 3, 4.
            // Swapping two corners would turn the normals down and fail the test of the receive
            // buffers.
            grid.triangles.insert(grid.triangles.end(), {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j),
                                                         at(i, j + 1), at(i + 1, j + 1)});
        }
    return grid;
}

// A closed cube of side 1 about the origin, its faces split in 2 × 2 quads, wound outwards.
Grid MakeClosedCube()
{
    // Each face brings its own nine points, so points on the cube's edges and corners are
    // repeated: 54 points stand at 26 different places. The faces have 48 triangles together.
    Grid grid;
    auto add = [&grid](Vec3 origin, Vec3 u, Vec3 v) {
        // The base is taken before the face's points are appended, so that the indices below count
        // from the face's first point.
        const uint16_t base = (uint16_t)grid.points.size();
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                grid.points.push_back(Vec3{origin.x + u.x * i * 0.5f + v.x * j * 0.5f,
                                           origin.y + u.y * i * 0.5f + v.y * j * 0.5f,
                                           origin.z + u.z * i * 0.5f + v.z * j * 0.5f});
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
            {
                // a is the quad's corner, b lies one point along u, c one along v and d along
                // both. The triangles a, b, d and a, d, c then both have their normal along u × v,
                // which the signed volume in the pressure test depends on.
                uint16_t a = (uint16_t)(base + j * 3 + i), b = (uint16_t)(a + 1), c = (uint16_t)(a + 3), d = (uint16_t)(a + 4);
                grid.triangles.insert(grid.triangles.end(), {a, b, d, a, d, c});
            }
    };
    // Each face's u × v looks out of the cube.
    add(Vec3{-0.5f, -0.5f, 0.5f}, Vec3{1, 0, 0}, Vec3{0, 1, 0});
    add(Vec3{0.5f, -0.5f, -0.5f}, Vec3{-1, 0, 0}, Vec3{0, 1, 0});
    add(Vec3{0.5f, -0.5f, 0.5f}, Vec3{0, 0, -1}, Vec3{0, 1, 0});
    add(Vec3{-0.5f, -0.5f, -0.5f}, Vec3{0, 0, 1}, Vec3{0, 1, 0});
    add(Vec3{-0.5f, 0.5f, 0.5f}, Vec3{1, 0, 0}, Vec3{0, 0, -1});
    add(Vec3{-0.5f, -0.5f, -0.5f}, Vec3{1, 0, 0}, Vec3{0, 0, 1});
    return grid;
}

// The descriptor points into the grid's vectors and copies nothing, so the grid must stay alive
// and unchanged until the cooking has read it.
ClothMeshDesc MeshDesc(const Grid& grid, uint32_t flags)
{
    ClothMeshDesc desc;
    desc.numVertices = (uint32_t)grid.points.size();
    desc.numTriangles = (uint32_t)(grid.triangles.size() / 3);
    desc.pointStrideBytes = sizeof(Vec3);
    desc.triangleStrideBytes = 3 * sizeof(uint16_t);
    desc.points = grid.points.data();
    desc.triangles = grid.triangles.data();
    // The 16-bit flag is always added, because it has to agree with the index type of Grid and
    // with the triangle stride above. Tests that read a mesh's flags back must expect it too.
    desc.flags = flags | kClothMesh16BitIndices;
    return desc;
}

// Receive buffers of exactly their capacity, each followed by guard values that the kit must
// never touch.
struct ReceiveBuffers
{
    // Far above any vertex index in these tests, the largest of which is 80, so an index written
    // one place too far cannot be mistaken for the guard.
    static constexpr uint16_t kGuard = 0xBEEF;
    // The arrays are one element longer than the capacity given to the kit, and that last element
    // is the guard. Inside the initialisers the capacity names mean the parameters, so it does no
    // harm that the members of the same names are initialised after the vectors.
    ReceiveBuffers(uint32_t vertexCapacity, uint32_t indexCapacity)
        : positions(vertexCapacity + 1, Vec3{-7, -7, -7}), normals(vertexCapacity + 1, Vec3{-7, -7, -7}),
          indices(indexCapacity + 1, kGuard), parents(vertexCapacity + 1, kGuard), vertexCapacity(vertexCapacity),
          indexCapacity(indexCapacity)
    {
    }
    // The result holds raw pointers into this object, to the counters as well as the arrays. The
    // object must neither move nor die while a cloth may still write to it, which is why the
    // fixture keeps it on the heap.
    ClothMeshData Data()
    {
        ClothMeshData data;
        data.verticesPosBegin = positions.data();
        data.verticesNormalBegin = normals.data();
        data.verticesPosByteStride = data.verticesNormalByteStride = sizeof(Vec3);
        // The capacity stated here leaves out the guard element, so a writer that respects it can
        // never reach the guard.
        data.maxVertices = vertexCapacity;
        data.numVerticesPtr = &vertexCount;
        data.indicesBegin = indices.data();
        data.indicesByteStride = sizeof(uint16_t);
        data.maxIndices = indexCapacity;
        data.numIndicesPtr = &indexCount;
        data.parentIndicesBegin = parents.data();
        data.parentIndicesByteStride = sizeof(uint16_t);
        // Parents are counted per vertex, so they share the vertex capacity and not that of the
        // indices.
        data.maxParentIndices = vertexCapacity;
        data.numParentIndicesPtr = &parentCount;
        data.flags = kClothMeshData16BitIndices;
        return data;
    }
    // For the vectors the x component stands for the whole guard, as it is the first thing a write
    // past the end would hit. Exact comparison is right here, since -7 is held exactly in a float.
    bool GuardsKept() const
    {
        return positions.back().x == -7 && normals.back().x == -7 && indices.back() == kGuard && parents.back() == kGuard;
    }

    // These must not be resized after Data() has been called, or the pointers already handed out
    // would dangle.
    std::vector<Vec3> positions, normals;
    std::vector<uint16_t> indices, parents;
    uint32_t vertexCapacity, indexCapacity;
    // The counts start at 0 and are written through the pointers from Data(), so a count can also
    // show whether a cloth wrote at all. The sleep test sets one back to 0 for that purpose.
    uint32_t vertexCount = 0, indexCount = 0, parentCount = 0;
};

// For an empty list the result is FLT_MAX, so a check that the lowest point lies above some height
// would pass without any points.
float MinY(const std::vector<Vec3>& points)
{
    float least = FLT_MAX;
    for (const Vec3& p : points)
        least = std::min(least, p.y);
    return least;
}
} // namespace

// Adds to the common kit fixture the cooking library, receive buffers that live as long as the
// test, and helpers that turn a grid into a simulated cloth. The usual path is MakeGrid,
// MakeCloth, Steps and then a look at Positions or m_Buffers.
class KitClothTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without
        // cooking.
        ASSERT_TRUE(InitCooking(&m_Allocator, &m_Stream));
    }
    void TearDown() override
    {
        // Cooking was opened after the base class was set up and shares its allocator, so it is
        // closed first, before the base class tears down.
        CloseCooking();
        KitTest::TearDown();
    }
    ClothMesh* Cook(const Grid& grid, uint32_t flags = 0)
    {
        VectorStream stream;
        // EXPECT and not ASSERT, because the fatal macros can only be used in functions that
        // return void. The stream just written is then read back by the SDK.
        EXPECT_TRUE(CookClothMesh(MeshDesc(grid, flags), stream));
        return m_Sdk->CreateClothMesh(stream);
    }
    // A cloth of the grid with the flags and buffers of the capacity (the particle count when
    // 0); the other settings from the descriptor given, else a thickness of 0.05 and 8 passes.
    Cloth* MakeCloth(const Grid& grid, uint32_t flags = kClothGravity, uint32_t capacity = 0, uint32_t meshFlags = 0,
                     ClothDesc* adjust = nullptr)
    {
        ClothMesh* mesh = Cook(grid, meshFlags);
        if (mesh == nullptr)
            return nullptr;
        const uint32_t count = (uint32_t)grid.points.size();
        // Replacing the pointer frees the buffers of the cloth made before. That cloth must
        // already be released, or the next step would write to freed memory. The tests that loop
        // over cases therefore release the cloth, or its whole SDK, before they call this again.
        m_Buffers = std::make_unique<ReceiveBuffers>(capacity != 0 ? capacity : count, (uint32_t)grid.triangles.size());
        ClothDesc desc;
        desc.thickness = 0.05f;
        desc.solverIterations = 8;
        // A given descriptor replaces the two defaults above as a whole, so it must set its own
        // thickness if that matters. Its mesh, buffers, flags and user data are overwritten below.
        // Flags therefore have to come through the parameter, not through the descriptor.
        if (adjust != nullptr)
            desc = *adjust;
        desc.clothMesh = mesh;
        desc.meshData = m_Buffers->Data();
        desc.flags = flags;
        desc.userData = m_Buffers.get();
        Cloth* cloth = m_Scene->CreateCloth(desc);
        if (cloth != nullptr)
        {
            EXPECT_EQ(cloth->userData, m_Buffers.get()) << "the descriptor's user data";
        }
        return cloth;
    }
    Actor* MakeBox(const Vec3& halfExtents, const Pose& pose, uint16_t group = 0)
    {
        BoxShapeDesc box;
        box.dimensions = halfExtents;
        box.group = group;
        return MakeStatic(box, pose);
    }
    Actor* MakeKinematicBox(const Vec3& halfExtents, const Vec3& position)
    {
        BoxShapeDesc box;
        box.dimensions = halfExtents;
        BodyDesc body;
        body.mass = 1.0f;
        body.massSpaceInertia = Vec3{1, 1, 1};
        // Kinematic, so that the test alone moves the box, with MoveGlobalPosition, and the pull
        // of the cloth cannot shift it.
        body.flags = kBodyFlagsDefault | kBodyFlagKinematic;
        ActorDesc actorDesc;
        actorDesc.body = &body;
        actorDesc.shapes.push_back(&box);
        actorDesc.globalPose.position = position;
        return m_Scene->CreateActor(actorDesc);
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            Step(kClothStep);
    }
    // Asks the cloth itself and not the receive buffers, so the answer is also good while the
    // cloth sleeps and writes nothing. The size is taken afresh at each call, because tearing adds
    // particles.
    std::vector<Vec3> Positions(Cloth& cloth)
    {
        std::vector<Vec3> out(cloth.GetNumberOfParticles());
        cloth.GetPositions(out.data());
        return out;
    }

    // A member of the fixture, so it is destroyed only after TearDown has run. A cloth still alive
    // at the end of a test thus keeps valid buffers until the SDK has gone.
    std::unique_ptr<ReceiveBuffers> m_Buffers;
};

TEST_F(KitClothTest, ACookedClothMeshReadsBackAndEveryCutOrDamagedStreamIsRefused)
{
    const Grid grid = MakeGrid(3, 1.0f, 0.0f);
    VectorStream cooked;
    ASSERT_TRUE(CookClothMesh(MeshDesc(grid, kClothMeshTearable), cooked));
    // An untouched copy of the good stream, from which the cut and damaged ones below are made.
    const std::vector<uint8_t> whole = cooked.data;
    ClothMesh* mesh = m_Sdk->CreateClothMesh(cooked);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVertices().size(), 9u);
    EXPECT_EQ(mesh->GetTriangles(), grid.triangles);
    EXPECT_EQ(mesh->GetFlags(), (uint32_t)(kClothMeshTearable | kClothMesh16BitIndices));

    // Tries each length from nothing up to one byte short of the whole, so a check missing at any
    // single field of the reader would show up here.
    for (size_t length = 0; length < whole.size(); ++length)
    {
        VectorStream cut(std::vector<uint8_t>(whole.begin(), whole.begin() + (long)length));
        EXPECT_EQ(m_Sdk->CreateClothMesh(cut), nullptr) << length;
    }
    // Gives a copy of the good stream with some bytes overwritten at an offset. The length stays
    // the same, so a refusal comes from the content and not from a missing end.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> changed = whole;
        std::copy(bytes.begin(), bytes.end(), changed.begin() + (long)at);
        return changed;
    };
    // The offset 20 + 9 * 12 = 128 skips the nine points of 12 bytes that start at 20, and so
    // lands on the first triangle index. The value put there is out of range, as nine vertices
    // allow only the indices 0 to 8.
    const std::vector<uint8_t> damaged[] = {with(0, {'O', 'K', 'T', 'M'}), with(8, {0, 0x10, 0, 0}),
                                            with(12, {0xff, 0xff, 0, 0}), with(20, {0, 0, 0x80, 0x7f}),
                                            with(20 + 9 * 12, {9, 0})};
    for (const std::vector<uint8_t>& bytes : damaged)
    {
        VectorStream stream(bytes);
        size_t reports = m_Stream.reports.size();
        EXPECT_EQ(m_Sdk->CreateClothMesh(stream), nullptr);
        // Exactly one report is wanted for a refusal: none would hide the reason, and several
        // would mean that reading went on after the first error.
        EXPECT_EQ(m_Stream.reports.size(), reports + 1);
    }
    VectorStream asTriangles(whole);
    EXPECT_EQ(m_Sdk->CreateTriangleMesh(asTriangles), nullptr) << "a cloth mesh is no triangle mesh";
    // Only the one good stream left a mesh behind. The refused ones must not be counted.
    EXPECT_EQ(m_Sdk->GetClothMeshCount(), 1);

    ReceiveBuffers buffers(9, 24);
    ClothDesc desc;
    desc.clothMesh = mesh;
    desc.meshData = buffers.Data();
    Cloth* cloth = m_Scene->CreateCloth(desc);
    ASSERT_NE(cloth, nullptr);
    // This first release must leave the mesh in place, since the cloth still refers to it. Once
    // the cloth has gone, the same call further down takes effect.
    m_Sdk->ReleaseClothMesh(*mesh);
    EXPECT_EQ(m_Sdk->GetClothMeshCount(), 1) << "a mesh a cloth uses stays";
    m_Scene->ReleaseCloth(*cloth);
    m_Sdk->ReleaseClothMesh(*mesh);
    EXPECT_EQ(m_Sdk->GetClothMeshCount(), 0);
}

TEST_F(KitClothTest, TheDescriptorIsCheckedBeforeAnyClothIsMade)
{
    const Grid grid = MakeGrid(3, 1.0f, 0.0f);
    ClothMesh* mesh = Cook(grid);
    ClothMesh* tearableMesh = Cook(grid, kClothMeshTearable);
    ReceiveBuffers buffers(9, 24);
    // Each case spoils one field of an otherwise valid descriptor, so the refusal can only come
    // from that field. Lambdas without captures convert to the plain function pointer. The
    // capacities in the list are one short of the 9 vertices, 24 indices and 9 parents that the
    // grid needs.
    struct Case
    {
        const char* name;
        void (*change)(ClothDesc&);
    } cases[] = {
        {"a thickness of 0", [](ClothDesc& d) { d.thickness = 0.0f; }},
        {"a density of 0", [](ClothDesc& d) { d.density = 0.0f; }},
        {"bending above 1", [](ClothDesc& d) { d.bendingStiffness = 1.5f; }},
        {"stretching of 0", [](ClothDesc& d) { d.stretchingStiffness = 0.0f; }},
        {"damping below 0", [](ClothDesc& d) { d.dampingCoefficient = -0.1f; }},
        {"friction not a number", [](ClothDesc& d) { d.friction = std::nanf(""); }},
        {"negative pressure", [](ClothDesc& d) { d.pressure = -1.0f; }},
        {"a tear factor below 1", [](ClothDesc& d) { d.tearFactor = 0.5f; }},
        {"an attachment tear factor below 1", [](ClothDesc& d) { d.attachmentTearFactor = 0.99f; }},
        {"an attachment response above 1", [](ClothDesc& d) { d.attachmentResponseCoefficient = 2.0f; }},
        {"no solver iterations", [](ClothDesc& d) { d.solverIterations = 0; }},
        {"an acceleration not finite", [](ClothDesc& d) { d.externalAcceleration.y = INFINITY; }},
        {"group 32", [](ClothDesc& d) { d.collisionGroup = 32; }},
        {"an unknown flag", [](ClothDesc& d) { d.flags |= 1024; }},
        {"tearable on a mesh cooked otherwise", [](ClothDesc& d) { d.flags |= kClothTearable; }},
        {"no mesh", [](ClothDesc& d) { d.clothMesh = nullptr; }},
        {"room for fewer vertices", [](ClothDesc& d) { d.meshData.maxVertices = 8; }},
        {"room for fewer indices", [](ClothDesc& d) { d.meshData.maxIndices = 23; }},
        {"room for fewer parents", [](ClothDesc& d) { d.meshData.maxParentIndices = 8; }},
        {"no positions", [](ClothDesc& d) { d.meshData.verticesPosBegin = nullptr; }},
        {"a position stride short of a vector", [](ClothDesc& d) { d.meshData.verticesPosByteStride = 8; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that no change carries over to the next one.
        ClothDesc desc;
        desc.clothMesh = mesh;
        desc.meshData = buffers.Data();
        c.change(desc);
        size_t reports = m_Stream.reports.size();
        EXPECT_EQ(m_Scene->CreateCloth(desc), nullptr);
        EXPECT_EQ(m_Stream.reports.size(), reports + 1);
    }
    // The refused descriptors must leave nothing half made in the scene.
    EXPECT_EQ(m_Scene->GetClothCount(), 0);
    ClothDesc desc;
    desc.clothMesh = tearableMesh;
    desc.meshData = buffers.Data();
    desc.flags |= kClothTearable;
    // The lowest value allowed. Together with the refused 0.99 above it fixes the limit at 1, with
    // 1 included.
    desc.attachmentTearFactor = 1.0f;
    Cloth* cloth = m_Scene->CreateCloth(desc);
    ASSERT_NE(cloth, nullptr) << "a tear factor of exactly 1 is taken";
    EXPECT_EQ(m_Scene->GetClothCount(), 1);
    EXPECT_EQ(m_Scene->GetCloth(0), cloth);

    // Setters refuse what the check refuses, and keep the value they had.
    cloth->SetBendingStiffness(1.5f);
    cloth->SetThickness(-1.0f);
    cloth->SetTearFactor(0.5f);
    // The descriptor above left these three fields alone, so the values expected here are its
    // defaults.
    EXPECT_EQ(cloth->GetBendingStiffness(), 1.0f);
    EXPECT_EQ(cloth->GetThickness(), 0.01f);
    EXPECT_EQ(cloth->GetTearFactor(), 1.5f);
    Cloth* plain = nullptr;
    {
        ClothDesc other;
        other.clothMesh = mesh;
        // These buffers end with the inner block, so the cloth that writes to them is released
        // before the block closes.
        ReceiveBuffers more(9, 24);
        other.meshData = more.Data();
        plain = m_Scene->CreateCloth(other);
        ASSERT_NE(plain, nullptr);
        size_t reports = m_Stream.reports.size();
        // Tearing needs a mesh cooked for it, and the setter must hold to that just as the
        // creation does. The refused call leaves the old flags as a whole, which are the
        // descriptor's default of gravity alone.
        plain->SetFlags(kClothTearable);
        EXPECT_EQ(m_Stream.reports.size(), reports + 1) << "a mesh not cooked tearable cannot tear";
        EXPECT_EQ(plain->GetFlags(), (uint32_t)kClothGravity);
        m_Scene->ReleaseCloth(*plain);
    }
}

TEST_F(KitClothTest, ParticlesFallAtGravityAndTheReceiveBuffersGetEveryStep)
{
    const Grid grid = MakeGrid(4, 1.0f, 10.0f);
    Cloth* cloth = MakeCloth(grid);
    ASSERT_NE(cloth, nullptr);
    const int steps = 30;
    Steps(steps);
    // Each step adds g dt to the speed before it moves: after n steps the fall is
    // g dt² n (n + 1) / 2.
    const float fall = kGravity * kClothStep * kClothStep * steps * (steps + 1) / 2.0f;
    // With 30 steps the fall is 9.81 / 3600 * 465, about 1.267. The continuous formula g t² / 2
    // would give 1.226 for the same half second. The tolerance of 0.001 therefore tells the two
    // ways of integrating apart.
    ASSERT_EQ(m_Buffers->vertexCount, 16u);
    for (uint32_t i = 0; i < 16; ++i)
    {
        EXPECT_NEAR(m_Buffers->positions[i].y, 10.0f - fall, 1e-3f) << i;
        EXPECT_NEAR(m_Buffers->positions[i].x, grid.points[i].x, 1e-4f) << "the cloth keeps its shape";
        EXPECT_NEAR(m_Buffers->normals[i].y, 1.0f, 1e-4f) << "the triangles face up";
        // Nothing has torn, so each particle is its own parent.
        EXPECT_EQ(m_Buffers->parents[i], i);
    }
    EXPECT_EQ(m_Buffers->indexCount, (uint32_t)grid.triangles.size());
    EXPECT_TRUE(std::equal(grid.triangles.begin(), grid.triangles.end(), m_Buffers->indices.begin()));
    EXPECT_EQ(m_Buffers->parentCount, 16u);
    EXPECT_TRUE(m_Buffers->GuardsKept());

    // Without gravity only the cloth's own acceleration moves it, at the same rate.
    cloth->SetFlags(0);
    cloth->SetExternalAcceleration(Vec3{kGravity, 0.0f, 0.0f});
    const std::vector<Vec3> before = Positions(*cloth);
    Steps(1);
    const std::vector<Vec3> after = Positions(*cloth);
    // Still falling at the speed it had, and pushed along x.
    const float speed = kGravity * kClothStep * steps;
    // The speed is 9.81 * 30 / 60 = 4.905, so one step without gravity still lowers the cloth by
    // about 0.082. Along x the cloth starts from rest and moves by g dt², about 0.0027.
    EXPECT_NEAR(after[0].y, before[0].y - speed * kClothStep, 1e-4f);
    EXPECT_NEAR(after[0].x, before[0].x + kGravity * kClothStep * kClothStep, 1e-5f);
}

TEST_F(KitClothTest, AClothComesToRestOnEveryKindOfShapeAtItsThickness)
{
    const std::vector<Vec3> cubeCorners = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                                           {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
    const Grid ground = MakeGrid(2, 20.0f, 0.0f);
    struct Case
    {
        const char* name;
        // The height of the shape's top under the cloth's centre.
        float top;
    } cases[] = {{"box", 1.0f}, {"sphere", 1.0f}, {"capsule", 1.0f}, {"hull", 1.0f}, {"triangle mesh", 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each shape gets a fresh SDK. Releasing the old one also ends the scene and cloth of the
        // case before, while m_Buffers still holds that cloth's buffers. MakeCloth replaces them
        // only later.
        ReleaseSdk(m_Sdk);
        m_Sdk = CreateSdk(kKitVersion, &m_Allocator, &m_Stream, SdkDesc());
        SceneDesc sceneDesc;
        // The scene is not the one the fixture made, so gravity has to be given again, equal to
        // the constant used here.
        sceneDesc.gravity = Vec3{0.0f, -kGravity, 0.0f};
        sceneDesc.timestepMethod = kTimestepVariable;
        m_Scene = m_Sdk->CreateScene(sceneDesc);
        const std::string name = c.name;
        if (name == "box")
            MakeBox(Vec3{1, 1, 1}, Pose());
        else if (name == "sphere")
        {
            SphereShapeDesc sphere;
            sphere.radius = 1.0f;
            MakeStatic(sphere, Pose());
        }
        else if (name == "capsule")
        {
            CapsuleShapeDesc capsule;
            // The height is that of the straight part between the two caps. The top lies at 1.0 /
            // 2 + 0.5 = 1, as the table of cases says.
            capsule.radius = 0.5f;
            capsule.height = 1.0f;
            MakeStatic(capsule, Pose());
        }
        else if (name == "hull")
        {
            VectorStream stream;
            ConvexMeshDesc hull;
            hull.numVertices = 8;
            hull.pointStrideBytes = sizeof(Vec3);
            hull.points = cubeCorners.data();
            // Only the eight corners are given, with no faces, so the cooking has to build the
            // hull itself.
            hull.flags = kMeshFlagComputeConvex;
            ASSERT_TRUE(CookConvexMesh(hull, stream));
            ConvexShapeDesc shape;
            shape.meshData = m_Sdk->CreateConvexMesh(stream);
            MakeStatic(shape, Pose());
        }
        else
        {
            VectorStream stream;
            TriangleMeshDesc mesh;
            mesh.numVertices = 4;
            mesh.numTriangles = 2;
            mesh.pointStrideBytes = sizeof(Vec3);
            mesh.triangleStrideBytes = 6;
            mesh.points = ground.points.data();
            mesh.triangles = ground.triangles.data();
            mesh.flags = kMeshFlag16BitIndices;
            ASSERT_TRUE(CookTriangleMesh(mesh, stream));
            TriangleMeshShapeDesc shape;
            shape.meshData = m_Sdk->CreateTriangleMesh(stream);
            MakeStatic(shape, Pose());
        }
        // The cloth starts half a unit above the top with its centre particle, number 40, straight
        // over the origin. A side of 1.2 lets the edges hang down over the round shapes.
        const Grid grid = MakeGrid(9, 1.2f, c.top + 0.5f);
        Cloth* cloth = MakeCloth(grid, kClothGravity | kClothDamping);
        ASSERT_NE(cloth, nullptr);
        Steps(90);
        const std::vector<Vec3> rested = Positions(*cloth);
        // The centre particle rests on the top, a thickness above it.
        EXPECT_NEAR(rested[40].y, c.top + 0.05f, 0.02f);
        // The edges may droop below the top, so the limit is a full unit lower. A cloth that
        // nothing stopped would have fallen about 11 units in these 90 steps.
        EXPECT_GT(MinY(rested), c.top - 1.0f) << "nothing passed through";
        ASSERT_TRUE(m_Buffers->GuardsKept());
    }
}

TEST_F(KitClothTest, ClothPassesThroughWhatItMustNotMeet)
{
    // The box's top is at 0.5 and the cloth starts at 1. A cloth that is held rests just above
    // 0.5, while one that falls freely for 60 steps drops about 5 units. A lowest point below 0
    // thus separates the two clearly.
    struct Case
    {
        const char* name;
        uint32_t flags;
        bool groupsMeet;
        bool passes;
    } cases[] = {{"colliding", kClothGravity, true, false},
                 {"collision off", kClothGravity | kClothDisableCollision, true, true},
                 {"groups that do not meet", kClothGravity, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Actor* box = MakeBox(Vec3{2, 0.5f, 2}, Pose(), 3);
        // The scene is shared by the cases, so the pair of groups 3 and 0 is set each time, also
        // when it should meet. The box is in group 3 and the cloth keeps its default group.
        m_Scene->SetGroupCollisionFlag(3, 0, c.groupsMeet);
        Cloth* cloth = MakeCloth(MakeGrid(4, 1.0f, 1.0f), c.flags);
        ASSERT_NE(cloth, nullptr);
        Steps(60);
        EXPECT_EQ(MinY(Positions(*cloth)) < 0.0f, c.passes);
        // Released before the next case, whose MakeCloth frees the buffers this cloth writes to.
        m_Scene->ReleaseCloth(*cloth);
        m_Scene->ReleaseActor(*box);
    }
}

TEST_F(KitClothTest, FrictionHoldsAClothOnASlopeAndItsAbsenceLetsItSlide)
{
    for (float friction : {1.0f, 0.0f})
    {
        SCOPED_TRACE(friction);
        // A slope of 20 degrees about z, its top at y = 0.5 over the origin.
        Pose slope;
        // A rotation quaternion takes half the angle: 20 degrees are 0.34906585 radians, and sine
        // and cosine are taken of half of that.
        const float half = 0.5f * 0.34906585f;
        slope.rotation = Quat{0.0f, 0.0f, std::sin(half), std::cos(half)};
        Actor* box = MakeBox(Vec3{5, 0.5f, 5}, slope);
        ClothDesc desc;
        desc.friction = friction;
        desc.thickness = 0.05f;
        Cloth* cloth = MakeCloth(MakeGrid(3, 0.4f, 0.6f), kClothGravity, 0, 0, &desc);
        ASSERT_NE(cloth, nullptr);
        // The cloth starts level above a tilted face, so it first gets half a second to land. Only
        // movement after that counts as sliding.
        Steps(30);
        const float start = Positions(*cloth)[4].x;
        // Over this second a friction of 1 should hold, since a slope of 20 degrees needs only tan
        // 20° = 0.36. Without friction the cloth would slide about 1.6 along x, far beyond the 0.3
        // asked for.
        Steps(60);
        const float slid = std::fabs(Positions(*cloth)[4].x - start);
        if (friction > 0.0f)
            EXPECT_LT(slid, 0.01f);
        else
            EXPECT_GT(slid, 0.3f);
        m_Scene->ReleaseCloth(*cloth);
        m_Scene->ReleaseActor(*box);
    }
}

TEST_F(KitClothTest, TwoWayContactsAndAttachmentsPushBodiesAndOneWayOnesDoNot)
{
    struct Case
    {
        const char* name;
        bool attach;
        bool twoWay;
    } cases[] = {{"contact, one-way", false, false},
                 {"contact, two-way", false, true},
                 {"attachment, one-way", true, false},
                 {"attachment, two-way", true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A weightless-by-gravity body the cloth lands on or hangs from.
        BoxShapeDesc box;
        box.dimensions = Vec3{0.3f, 0.3f, 0.3f};
        BodyDesc body;
        body.mass = 0.1f;
        body.massSpaceInertia = Vec3{0.01f, 0.01f, 0.01f};
        // With gravity off, the cloth is the only thing that can change the body's speed. That is
        // why the one-way cases can ask for a speed of exactly 0.
        body.flags = kBodyFlagsDefault | kBodyFlagDisableGravity;
        ActorDesc actorDesc;
        actorDesc.body = &body;
        actorDesc.shapes.push_back(&box);
        Actor* actor = m_Scene->CreateActor(actorDesc);
        ASSERT_NE(actor, nullptr);
        ClothDesc desc;
        desc.thickness = 0.05f;
        desc.collisionResponseCoefficient = 1.0f;
        desc.attachmentResponseCoefficient = 1.0f;
        // Hanging: the grid's middle row passes through the box's top face.
        Cloth* cloth = MakeCloth(MakeGrid(5, 1.0f, c.attach ? 0.3f : 0.5f),
                                 kClothGravity | (c.twoWay && !c.attach ? (uint32_t)kClothCollisionTwoWay : 0u), 0, 0, &desc);
        ASSERT_NE(cloth, nullptr);
        if (c.attach)
        {
            // For an attachment the two-way choice belongs to this call, while for contacts it is
            // a flag of the cloth set at its creation. Each case turns on at most one of them, so
            // a push can come from one source only.
            EXPECT_TRUE(cloth->AttachToShape(*actor->GetShape(0), c.twoWay ? (uint32_t)kClothAttachmentTwoWay : 0u));
            EXPECT_GT(cloth->GetAttachedParticleCount(), 0u);
        }
        // In the contact cases the cloth has 0.15 to fall before its thickness meets the box,
        // which takes about 10 of the 40 steps. The rest is left for it to push.
        Steps(40);
        const float speed = actor->GetLinearVelocity().y;
        if (c.twoWay)
            EXPECT_LT(speed, -0.01f) << "the cloth pushes the body down";
        else
            EXPECT_EQ(speed, 0.0f);
        m_Scene->ReleaseCloth(*cloth);
        m_Scene->ReleaseActor(*actor);
    }
}

TEST_F(KitClothTest, AttachedParticlesFollowTheirShapeAndTearableAttachmentsLetGo)
{
    // Boxes around the two columns at x = -0.5 and x = 0.5.
    Actor* mover = MakeKinematicBox(Vec3{0.1f, 0.2f, 0.6f}, Vec3{-0.5f, 0.0f, 0.0f});
    ASSERT_NE(mover, nullptr);
    Actor* anchor = MakeBox(Vec3{0.1f, 0.2f, 0.6f}, Pose{Quat(), Vec3{0.5f, 0.0f, 0.0f}});

    ClothDesc desc;
    desc.thickness = 0.05f;
    desc.attachmentTearFactor = 1.5f;
    Cloth* cloth = MakeCloth(MakeGrid(5, 1.0f, 0.0f), kClothGravity, 0, 0, &desc);
    ASSERT_NE(cloth, nullptr);
    Shape& moving = *mover->GetShape(0);
    // Only the attachment to the moving box can tear. The one to the anchor gets no flags and has
    // to survive the pull.
    EXPECT_TRUE(cloth->AttachToShape(moving, kClothAttachmentTearable));
    EXPECT_TRUE(cloth->AttachToShape(*anchor->GetShape(0), 0));
    const uint32_t attached = cloth->GetAttachedParticleCount();
    EXPECT_EQ(attached, 10u) << "the two columns within the boxes";

    // Slowly: the held column goes with the box, exactly.
    for (int i = 1; i <= 10; ++i)
    {
        // The box moves 0.01 per step, slow enough for the free cloth to follow without stretching
        // to the tear factor.
        mover->MoveGlobalPosition(Vec3{-0.5f, 0.0f, 0.01f * (float)i});
        Step(kClothStep);
    }
    const std::vector<Vec3> held = Positions(*cloth);
    EXPECT_NEAR(held[0].z, -0.5f + 0.1f, 1e-4f);
    EXPECT_NEAR(held[0].x, -0.5f, 1e-4f);
    EXPECT_EQ(cloth->GetAttachedParticleCount(), attached);

    // Away fast: the cloth next to it stretches past the factor and the attachments let go,
    // the first of them at once; the fixed ones hold.
    mover->MoveGlobalPosition(Vec3{-3.0f, 0.0f, 0.1f});
    Step(kClothStep);
    EXPECT_LT(cloth->GetAttachedParticleCount(), attached);
    for (int i = 1; i <= 10; ++i)
    {
        mover->MoveGlobalPosition(Vec3{-3.0f - 0.5f * (float)i, 0.0f, 0.1f});
        Step(kClothStep);
    }
    // Five is the anchor's column, so the moving box has lost its whole column and the anchor
    // nothing.
    EXPECT_EQ(cloth->GetAttachedParticleCount(), 5u);
    const std::vector<Vec3> left = Positions(*cloth);
    for (int row = 0; row < 5; ++row)
        EXPECT_NEAR(left[(size_t)row * 5 + 4].x, 0.5f, 1e-4f) << "the fixed column stays";
}

TEST_F(KitClothTest, TearingSplitsParticlesUpToTheCapacityAndNamesTheirParents)
{
    // A strip held at both ends; one end is pulled far away at once.
    struct Case
    {
        const char* name;
        uint32_t flags;
        // How many particles the buffers can take beyond the 25 of the grid. The first case has
        // room to spare, so there an unchanged count comes from the missing flag and not from a
        // lack of space.
        uint32_t room;
    } cases[] = {{"not tearable", kClothGravity, 6}, {"room for 2", kClothGravity | kClothTearable, 2},
                 {"room for 40", kClothGravity | kClothTearable, 40}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Actor* mover = MakeKinematicBox(Vec3{0.1f, 0.3f, 1.2f}, Vec3{1.0f, 0.0f, 0.0f});
        Actor* anchor = MakeBox(Vec3{0.1f, 0.3f, 1.2f}, Pose{Quat(), Vec3{-1.0f, 0.0f, 0.0f}});
        ClothDesc desc;
        desc.thickness = 0.05f;
        desc.tearFactor = 1.2f;
        const Grid grid = MakeGrid(5, 2.0f, 0.0f);
        // The mesh is cooked tearable in all three cases, which leaves the cloth's own flag as the
        // only difference in whether it may tear.
        Cloth* cloth = MakeCloth(grid, c.flags, 25 + c.room, kClothMeshTearable, &desc);
        ASSERT_NE(cloth, nullptr);
        // Neither attachment may tear, so the strain has to be taken by the cloth between them.
        ASSERT_TRUE(cloth->AttachToShape(*mover->GetShape(0), 0));
        ASSERT_TRUE(cloth->AttachToShape(*anchor->GetShape(0), 0));
        // The ends go from 2 apart to 5, which is 2.5 times the rest length against a tear factor
        // of 1.2. That is enough to use up the smaller room.
        for (int i = 1; i <= 30; ++i)
        {
            mover->MoveGlobalPosition(Vec3{1.0f + 0.1f * (float)i, 0.0f, 0.0f});
            Step(kClothStep);
        }
        const uint32_t count = cloth->GetNumberOfParticles();
        if (c.flags & kClothTearable)
        {
            EXPECT_GT(count, 25u);
            EXPECT_LE(count, 25u + c.room);
        }
        else
            EXPECT_EQ(count, 25u);
        EXPECT_EQ(m_Buffers->vertexCount, count);
        EXPECT_EQ(m_Buffers->parentCount, count);
        // An original particle names itself. One made by a split gets a higher index than the
        // particle it came from, so following the parents always leads down to an original.
        for (uint32_t i = 0; i < count; ++i)
            EXPECT_TRUE(i < 25 ? m_Buffers->parents[i] == i : m_Buffers->parents[i] < i) << i;
        // After a tear the triangles point to the new particles as well, but never beyond the
        // number in use.
        for (uint32_t i = 0; i < m_Buffers->indexCount; ++i)
            EXPECT_LT(m_Buffers->indices[i], count);
        EXPECT_TRUE(m_Buffers->GuardsKept()) << "nothing written past the capacity";
        m_Scene->ReleaseCloth(*cloth);
        m_Scene->ReleaseActor(*mover);
        m_Scene->ReleaseActor(*anchor);
    }
}

TEST_F(KitClothTest, PressureGrowsOrShrinksAClosedClothTowardsItsShareOfTheRestVolume)
{
    // Without gravity, and with nothing to touch, only pressure and the cloth's own stiffness can
    // change the volume.
    m_Scene->SetGravity(Vec3{});
    auto volumeAfter = [this](uint32_t flags, float pressure) {
        ClothDesc desc;
        desc.pressure = pressure;
        // Soft enough to give way, so that the pressure shows as a clear change in volume.
        desc.stretchingStiffness = 0.3f;
        desc.dampingCoefficient = 0.2f;
        Cloth* cloth = MakeCloth(MakeClosedCube(), flags | kClothDamping, 0, 0, &desc);
        EXPECT_NE(cloth, nullptr);
        Steps(60);
        const std::vector<Vec3> points = Positions(*cloth);
        // The triangles belong to the mesh, which stays when its cloth is released, so the
        // reference is still good in the loop below. The positions were copied out before the
        // release for the same purpose.
        const std::vector<uint16_t>& triangles = cloth->GetClothMesh()->GetTriangles();
        m_Scene->ReleaseCloth(*cloth);
        // Sums a · (b × c) over the triangles, six times the signed volume of the tetrahedron each
        // one forms with the origin. As the faces are wound outwards, the sum is positive and
        // gives the enclosed volume. For the cube at rest it is 6, and so the volume is 1.
        double sixVolume = 0.0;
        for (size_t t = 0; t < triangles.size(); t += 3)
        {
            const Vec3 &a = points[triangles[t]], &b = points[triangles[t + 1]], &c = points[triangles[t + 2]];
            sixVolume += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
        }
        return (float)(sixVolume / 6.0);
    };
    EXPECT_NEAR(volumeAfter(0, 2.0f), 1.0f, 1e-4f) << "no pressure without the flag";
    // A pressure of 2 aims at twice the rest volume and 0.5 at half of it. The fabric resists
    // both, so the limits ask only for a clear move in the right direction.
    EXPECT_GT(volumeAfter(kClothPressure, 2.0f), 1.2f);
    EXPECT_LT(volumeAfter(kClothPressure, 0.5f), 0.9f);
}

TEST_F(KitClothTest, SelfCollisionKeepsTheThicknessBetweenLayers)
{
    for (bool self : {true, false})
    {
        SCOPED_TRACE(self);
        // Two squares in one mesh: the lower one lies on a box and hangs on it, the upper one
        // falls onto it.
        Grid grid = MakeGrid(5, 1.0f, 0.0f);
        const Grid upper = MakeGrid(5, 1.0f, 0.3f);
        for (const Vec3& p : upper.points)
            grid.points.push_back(p);
        // The upper square's particles follow the 25 of the lower one, so its indices are shifted
        // by 25. No triangle joins the two squares.
        for (uint16_t index : upper.triangles)
            grid.triangles.push_back((uint16_t)(index + 25));
        Actor* box = MakeBox(Vec3{2, 0.5f, 2}, Pose{Quat(), Vec3{0.0f, -0.5f, 0.0f}});
        ClothDesc desc;
        // The distance kept from shapes is much smaller than the one between layers, so the
        // resting height of the upper square shows which of the two held it up.
        desc.thickness = 0.02f;
        desc.selfCollisionThickness = 0.1f;
        Cloth* cloth = MakeCloth(grid, kClothGravity | kClothDamping | (self ? (uint32_t)kClothSelfCollision : 0u), 0, 0, &desc);
        ASSERT_NE(cloth, nullptr);
        // The box's top is at y = 0, where the lower square lies, so its 25 particles are
        // attached. The upper square, 0.3 higher, is out of reach and stays free to fall.
        ASSERT_TRUE(cloth->AttachToShape(*box->GetShape(0), 0));
        EXPECT_EQ(cloth->GetAttachedParticleCount(), 25u);
        Steps(60);
        const std::vector<Vec3> rested = Positions(*cloth);
        const float upperLowest = MinY(std::vector<Vec3>(rested.begin() + 25, rested.end()));
        // With self-collision the upper layer stops about 0.1 above the held one. Without it, the
        // layer falls through and rests on the box at the thickness of 0.02.
        if (self)
            EXPECT_GT(upperLowest, 0.08f);
        else
            EXPECT_LT(upperLowest, 0.03f);
        m_Scene->ReleaseCloth(*cloth);
        m_Scene->ReleaseActor(*box);
    }
}

TEST_F(KitClothTest, ConstraintPositionsHoldParticlesWithinTheirDistancesAndOutOfTheirSpheres)
{
    m_Scene->SetGravity(Vec3{});
    const Grid grid = MakeGrid(3, 1.0f, 0.0f);
    Cloth* cloth = MakeCloth(grid, 0);
    ASSERT_NE(cloth, nullptr);
    std::vector<Vec3> targets = grid.points;
    for (Vec3& p : targets)
        p.y += 1.0f;
    const std::vector<Vec3> normals(9, Vec3{0, 1, 0});
    std::vector<ClothConstrainCoefficients> coefficients(9);
    cloth->SetConstrainPositions(targets.data(), sizeof(Vec3));
    cloth->SetConstrainNormals(normals.data(), sizeof(Vec3));
    cloth->SetConstrainCoefficients(coefficients.data(), sizeof(ClothConstrainCoefficients));
    Step(kClothStep);
    std::vector<Vec3> now = Positions(*cloth);
    // Compared without a tolerance: a particle with no freedom must be put on its target, not just
    // drawn towards it.
    for (size_t i = 0; i < 9; ++i)
        EXPECT_TRUE(now[i].x == targets[i].x && now[i].y == targets[i].y && now[i].z == targets[i].z)
            << "a distance of 0 puts it on its position exactly";

    // Pulled down by acceleration: a particle goes no farther than its distance, from the
    // centre its bias moves along the normal.
    for (ClothConstrainCoefficients& c : coefficients)
    {
        c.maxDistance = 0.2f;
        c.maxDistanceBias = 0.5f;
    }
    cloth->SetConstrainCoefficients(coefficients.data(), sizeof(ClothConstrainCoefficients));
    cloth->SetExternalAcceleration(Vec3{0, -50, 0});
    Steps(30);
    // The bias of 0.5 times the distance of 0.2 lifts the centre by 0.1 along the normal, to 1.1.
    // The downward pull takes the particle 0.2 below that, so it ends at 0.9.
    now = Positions(*cloth);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_NEAR(now[i].y, targets[i].y + 0.1f - 0.2f, 1e-4f) << i;

    // A sphere behind the position keeps it out: centre 0.5 below, radius 0.45.
    for (ClothConstrainCoefficients& c : coefficients)
    {
        c.maxDistance = 1.0f;
        c.maxDistanceBias = 0.0f;
        c.collisionSphereRadius = 0.45f;
        c.collisionSphereDistance = 0.5f;
    }
    cloth->SetConstrainCoefficients(coefficients.data(), sizeof(ClothConstrainCoefficients));
    // The sphere's centre is at 0.5 and its top at 0.95. The distance of 1 alone would let the
    // particles sink to 0, so it is the sphere that has to stop them.
    Steps(30);
    now = Positions(*cloth);
    for (size_t i = 0; i < 9; ++i)
    {
        const float dx = now[i].x - targets[i].x, dy = now[i].y - (targets[i].y - 0.5f), dz = now[i].z - targets[i].z;
        EXPECT_GE(std::sqrt(dx * dx + dy * dy + dz * dz), 0.45f - 1e-4f) << i;
    }
}

TEST_F(KitClothTest, ARestingClothFallsAsleepAndWakesForBodiesAndTheHost)
{
    MakeBox(Vec3{2, 0.5f, 2}, Pose());
    Cloth* cloth = MakeCloth(MakeGrid(4, 1.0f, 0.6f), kClothGravity | kClothDamping);
    ASSERT_NE(cloth, nullptr);
    int steps = 0;
    // The limit of 600 steps, ten seconds, keeps the loop from running for ever if the cloth does
    // not settle. The check after it then reports the failure.
    while (!cloth->IsSleeping() && steps < 600)
    {
        Step(kClothStep);
        ++steps;
    }
    ASSERT_TRUE(cloth->IsSleeping());
    // Cleared by hand as a probe: if the count is still 0 after more steps, the kit did not write
    // to it.
    m_Buffers->vertexCount = 0;
    Steps(5);
    EXPECT_EQ(m_Buffers->vertexCount, 0u) << "a sleeping cloth writes nothing";

    // A body falling onto it wakes it.
    Actor* ball = MakeBody(Vec3{0.0f, 1.5f, 0.0f}, 1.0f);
    SphereShapeDesc sphere;
    sphere.radius = 0.2f;
    ASSERT_NE(ball->CreateShape(sphere), nullptr);
    // The ball's underside starts at 1.3 and the cloth lies near 0.55. The fall of 0.75 takes
    // about 23 steps, so the ball arrives within these 30.
    Steps(30);
    EXPECT_FALSE(cloth->IsSleeping());
    EXPECT_EQ(m_Buffers->vertexCount, 16u);
    m_Scene->ReleaseActor(*ball);

    // The host puts it to sleep; a static cloth does not move even awake.
    cloth->PutToSleep();
    EXPECT_TRUE(cloth->IsSleeping());
    // The cloth is made static and then woken, so that standing still can be put down to the flag
    // and not to sleep. The acceleration of 100 upwards would easily beat gravity if the cloth
    // were free.
    cloth->SetFlags(cloth->GetFlags() | kClothStatic);
    cloth->WakeUp(kDefaultWakeUpCounter);
    cloth->SetExternalAcceleration(Vec3{0, 100, 0});
    const std::vector<Vec3> before = Positions(*cloth);
    Steps(5);
    EXPECT_EQ(Positions(*cloth)[0].y, before[0].y);
    // The acceleration set above is still in force, so clearing the static flag is enough to make
    // the cloth rise.
    cloth->SetFlags(cloth->GetFlags() & ~(uint32_t)kClothStatic);
    Steps(5);
    EXPECT_GT(Positions(*cloth)[0].y, before[0].y);
}

TEST_F(KitClothTest, ReleasingAShapeLetsItsAttachmentsGoAndTheSdkReleasesLiveCloths)
{
    // The grid's spacing is 0.25 and the box reaches only 0.2 from the origin, so just the centre
    // particle lies inside it.
    Actor* anchor = MakeBox(Vec3{0.2f, 0.2f, 0.2f}, Pose());
    Cloth* cloth = MakeCloth(MakeGrid(5, 1.0f, 0.0f));
    ASSERT_NE(cloth, nullptr);
    ASSERT_TRUE(cloth->AttachToShape(*anchor->GetShape(0), kClothAttachmentTwoWay));
    Steps(5);
    EXPECT_GT(cloth->GetAttachedParticleCount(), 0u);
    // The cloth is still attached when the actor goes, so the release has to drop the attachments
    // too. Otherwise the next steps would follow a shape that no longer exists.
    m_Scene->ReleaseActor(*anchor);
    EXPECT_EQ(cloth->GetAttachedParticleCount(), 0u);
    Steps(5);
    EXPECT_LT(MinY(Positions(*cloth)), -0.01f) << "nothing holds it any more";
    // The SDK goes with the cloth and its mesh still alive (TearDown counts the memory).
}
