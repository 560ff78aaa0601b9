// Cooked meshes in the kit: cooking into the kit's own stream format and reading it back,
// what the reader refuses of a damaged stream, hulls, shapes on meshes (collision, ray casts,
// contacts that name the mesh, mass), meshes kept while shapes use them, smoothed contacts
// on a mesh's inner edges and the swept capsule that weighs nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics_kit/KitRecord.h"
#include "platform/physics_kit/PhysicsKit.h"
#include "tests/platform/physics_kit/KitTestSupport.h"

using namespace physkit;

namespace
{
// A square of two triangles on y = 0 from -half to half.
const std::vector<Vec3> kSquare = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
// Both triangles share the diagonal from corner 0 to corner 2 and are wound to face up: for 0, 2,
// 1 the edges (10, 0, 10) and (10, 0, 0) cross to (0, 100, 0). Triangle 0 covers the half where x
// exceeds z, triangle 1 the half where z exceeds x, which the ray test relies on.
const std::vector<uint16_t> kSquareTriangles = {0, 2, 1, 0, 3, 2};

TriangleMeshDesc Desc16(const std::vector<Vec3>& vertices, const std::vector<uint16_t>& triangles, uint32_t flags = 0)
{
    TriangleMeshDesc desc;
    desc.numVertices = (uint32_t)vertices.size();
    // Three indices make a triangle, so six give 2; the division drops an incomplete last triple.
    desc.numTriangles = (uint32_t)(triangles.size() / 3);
    desc.pointStrideBytes = sizeof(Vec3);
    desc.triangleStrideBytes = 3 * sizeof(uint16_t);
    desc.points = vertices.data();
    desc.triangles = triangles.data();
    // The 16-bit flag is added whatever the caller passes, since the stride above is that of
    // 16-bit indices. A case with 32-bit indices has to replace flags, pointer and stride
    // together.
    desc.flags = flags | kMeshFlag16BitIndices;
    return desc;
}

ConvexMeshDesc HullDesc(const std::vector<Vec3>& points)
{
    ConvexMeshDesc desc;
    desc.numVertices = (uint32_t)points.size();
    desc.pointStrideBytes = sizeof(Vec3);
    // The descriptor points into the caller's vector and copies nothing, so the points have to
    // live until cooking has run.
    desc.points = points.data();
    // Points come without faces here; this flag asks the cooker to work out the hull itself.
    desc.flags = kMeshFlagComputeConvex;
    return desc;
}

std::vector<Vec3> CubePoints(float half)
{
    std::vector<Vec3> points;
    // Each of the three low bits of i picks the sign of one axis, so the eight values give eight
    // different corners. For i = 5, binary 101, the corner is (half, -half, half).
    for (int i = 0; i < 8; ++i)
        points.push_back(Vec3{(i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half});
    return points;
}

// Flattens each notification into two running lists: two entries in shapes for a shape pair, so
// entries 0 and 1 belong to the first pair, and one normal for a patch. The lists grow over steps
// until a test clears them.
class ContactLog : public ContactReport
{
public:
    void OnContactNotify(ContactPair& pair, uint32_t events) override
    {
        // The iterator has to be moved before it is read: GoNextPair before GetShape, GoNextPatch
        // before GetPatchNormal. Points are left unvisited because these tests need no more than
        // the normals.
        ContactStreamIterator it(pair.stream);
        while (it.GoNextPair())
        {
            shapes.push_back(it.GetShape(0));
            shapes.push_back(it.GetShape(1));
            while (it.GoNextPatch())
                normals.push_back(it.GetPatchNormal());
        }
        (void)events;
    }
    std::vector<Shape*> shapes;
    std::vector<Vec3> normals;
};
} // namespace

class KitMeshTest : public KitTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, so the SDK and scene are up before cooking starts; TearDown
        // undoes the two in the opposite order.
        KitTest::SetUp();
        ASSERT_TRUE(InitCooking(&m_Allocator, &m_Stream));
    }
    void TearDown() override
    {
        CloseCooking();
        KitTest::TearDown();
    }
    TriangleMesh* CookTriangles(const TriangleMeshDesc& desc)
    {
        VectorStream stream;
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed cook is
        // recorded and the call goes on to the loader. Callers check the returned mesh for null
        // themselves.
        EXPECT_TRUE(CookTriangleMesh(desc, stream));
        return m_Sdk->CreateTriangleMesh(stream);
    }
    ConvexMesh* CookHull(const std::vector<Vec3>& points)
    {
        VectorStream stream;
        EXPECT_TRUE(CookConvexMesh(HullDesc(points), stream));
        return m_Sdk->CreateConvexMesh(stream);
    }
    Actor* MakeMeshGround(TriangleMesh* mesh, uint32_t meshFlags = 0)
    {
        // The shape is placed with a default pose, so tests compare world positions directly with
        // the mesh's own coordinates.
        TriangleMeshShapeDesc shape;
        shape.meshData = mesh;
        shape.meshFlags = meshFlags;
        return MakeStatic(shape, Pose());
    }
};

TEST_F(KitMeshTest, CookedTrianglesReadBackAsCookedAndFlippingTurnsEachOver)
{
    // The same six indices as kSquareTriangles at twice the width, so the mesh read back has to
    // match the 16-bit case.
    const std::vector<uint32_t> wide = {0, 2, 1, 0, 3, 2};
    TriangleMeshDesc wideDesc = Desc16(kSquare, kSquareTriangles);
    // Without the 16-bit flag the indices are read as 32-bit, which is why the pointer and the
    // stride, now 12 bytes instead of 6, change along with it.
    wideDesc.flags = 0;
    wideDesc.triangles = wide.data();
    wideDesc.triangleStrideBytes = 3 * sizeof(uint32_t);
    struct Case
    {
        const char* name;
        TriangleMeshDesc desc;
        // The indices expected after reading back. Flipping swaps the last two corners of a
        // triangle: 0, 2, 1 becomes 0, 1, 2 and 0, 3, 2 becomes 0, 2, 3.
        std::vector<uint16_t> triangles;
    } cases[] = {
        {"16-bit", Desc16(kSquare, kSquareTriangles), {0, 2, 1, 0, 3, 2}},
        {"32-bit", wideDesc, {0, 2, 1, 0, 3, 2}},
        {"flipped", Desc16(kSquare, kSquareTriangles, kMeshFlagFlipNormals), {0, 1, 2, 0, 2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TriangleMesh* mesh = CookTriangles(c.desc);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->GetTriangles(), c.triangles);
        ASSERT_EQ(mesh->GetVertices().size(), 4u);
        EXPECT_EQ(mesh->GetVertices()[2].x, 5.0f);
        // The flags travel through the stream unchanged, so the flip flag is still seen on a mesh
        // whose triangles are already turned.
        EXPECT_EQ(mesh->GetFlags(), c.desc.flags);
        // Released in each pass, so the count after the loop shows that nothing is left behind.
        m_Sdk->ReleaseTriangleMesh(*mesh);
    }
    EXPECT_EQ(m_Sdk->GetTriangleMeshCount(), 0);
    EXPECT_TRUE(m_Stream.reports.empty());
}

TEST_F(KitMeshTest, CookingRefusesWhatItCannotTakeAndWritesNothing)
{
    // The square has vertices 0 to 3, so 4 is the first index out of range.
    const std::vector<uint16_t> beyond = {0, 1, 4};
    const std::vector<Vec3> notANumber = {{0, 0, 0}, {1, 0, 0}, {0, NAN, 1}};
    // 1e30 is a finite float, but its square, 1e60, is far beyond the largest float of about
    // 3.4e38. A plain check for finite coordinates would let it through.
    const std::vector<Vec3> huge = {{0, 0, 0}, {1, 0, 0}, {0, 1e30f, 1}};
    // Four distinct points, so it is their lying on one line and not their number that leaves them
    // without a hull.
    const std::vector<Vec3> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    struct Case
    {
        const char* name;
        TriangleMeshDesc desc;
    } triangleCases[] = {
        {"an index past the vertices", Desc16(kSquare, beyond)},
        {"a coordinate not a number", Desc16(notANumber, {0, 1, 2})},
        {"a coordinate whose square overflows", Desc16(huge, {0, 1, 2})},
        {"no triangles", Desc16(kSquare, {})},
        {"two vertices", Desc16({{0, 0, 0}, {1, 0, 0}}, {0, 1, 1})},
        {"an unknown flag", Desc16(kSquare, kSquareTriangles, 64)},
    };
    for (const Case& c : triangleCases)
    {
        SCOPED_TRACE(c.name);
        VectorStream stream;
        size_t reports = m_Stream.reports.size();
        EXPECT_FALSE(CookTriangleMesh(c.desc, stream));
        EXPECT_TRUE(stream.data.empty());
        EXPECT_EQ(m_Stream.reports.size(), reports + 1);
    }
    // One stream serves the remaining refusals and stays empty through all of them, which shows
    // that no refused call leaves even a header behind.
    VectorStream stream;
    EXPECT_FALSE(CookConvexMesh(HullDesc(line), stream)) << "points on a line span no hull";
    EXPECT_FALSE(CookConvexMesh(HullDesc(notANumber), stream));
    EXPECT_TRUE(stream.data.empty());

    CloseCooking();
    EXPECT_FALSE(CookTriangleMesh(Desc16(kSquare, kSquareTriangles), stream)) << "cooking not started";
    EXPECT_TRUE(stream.data.empty());
    // Cooking is started again so that TearDown closes it from the same state as after the other
    // tests.
    ASSERT_TRUE(InitCooking(&m_Allocator, &m_Stream));
}

TEST_F(KitMeshTest, TheReaderRefusesEveryCutAndDamagedStream)
{
    VectorStream cooked;
    ASSERT_TRUE(CookTriangleMesh(Desc16(kSquare, kSquareTriangles), cooked));
    const std::vector<uint8_t>& whole = cooked.data;
    // The layout the patches below depend on: a header of 20 bytes, four vertices of 12 bytes and
    // six indices of 2 bytes, 80 in all. Vertices begin at byte 20 and indices at byte 68; if the
    // format changes, this check fails before the offsets mislead.
    ASSERT_EQ(whole.size(), 20u + 4 * 12 + 6 * 2);

    // Every cut: nothing is made, and each is reported.
    for (size_t length = 0; length < whole.size(); ++length)
    {
        // Lengths run from 0 to 79, so the cuts fall inside the header, the vertices and the
        // indices as well as on the borders between them.
        VectorStream cut(std::vector<uint8_t>(whole.begin(), whole.begin() + (long)length));
        size_t reports = m_Stream.reports.size();
        EXPECT_EQ(m_Sdk->CreateTriangleMesh(cut), nullptr) << length;
        EXPECT_EQ(m_Stream.reports.size(), reports + 1) << length;
    }
    // Returns a patched copy and leaves the good stream alone, so each case carries a single
    // fault. The patch must fit inside the 80 bytes, because the copy does not grow the vector.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> changed = whole;
        std::copy(bytes.begin(), bytes.end(), changed.begin() + (long)at);
        return changed;
    };
    struct Case
    {
        const char* name;
        // Numbers are written low byte first. Each count is damaged in two ways, once past the
        // reader's own limit and once within it but beyond what the stream holds, so both guards
        // are exercised.
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"another magic", with(0, {'O', 'K', 'C', 'M'})},
        {"another version", with(4, {2, 0, 0, 0})},
        {"an unknown flag", with(8, {0x40, 0, 0, 0})},
        {"a vertex count past the limit", with(12, {1, 0, 1, 0})},
        {"more vertices than the stream holds", with(12, {0xff, 0xff, 0, 0})},
        {"a triangle count past the limit", with(16, {0, 0, 0, 0x7f})},
        {"more triangles than the stream holds", with(16, {0xff, 0xff, 0xff, 0})},
        {"no triangles", with(16, {0, 0, 0, 0})},
        {"a coordinate not a number", with(20, {0, 0, 0xc0, 0x7f})},
        {"an index past the vertices", with(20 + 48, {4, 0})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        VectorStream stream(c.bytes);
        size_t reports = m_Stream.reports.size();
        EXPECT_EQ(m_Sdk->CreateTriangleMesh(stream), nullptr);
        EXPECT_EQ(m_Stream.reports.size(), reports + 1);
    }
    // This stream is undamaged and loads as a triangle mesh, so the refusal can come only from its
    // being the wrong kind.
    VectorStream asHull(whole);
    EXPECT_EQ(m_Sdk->CreateConvexMesh(asHull), nullptr) << "a triangle mesh is not a convex one";
    EXPECT_EQ(m_Sdk->GetTriangleMeshCount() + m_Sdk->GetConvexMeshCount(), 0);
}

TEST_F(KitMeshTest, AHullHasTheOuterPointsFacingOutAndWeighsAsItsVolume)
{
    std::vector<Vec3> points = CubePoints(1.0f);
    // This point and the next lie strictly inside the cube and must vanish from the hull.
    points.push_back(Vec3{0.2f, 0.1f, -0.3f});
    points.push_back(Vec3{0.0f, 0.0f, 0.0f});
    ConvexMesh* hull = CookHull(points);
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->GetVertices().size(), 8u) << "inner points are not on the hull";
    // Six square faces of two triangles each make 12 triangles, or 36 indices.
    EXPECT_EQ(hull->GetTriangles().size(), 12u * 3);
    // Each face looks away from the centre.
    const std::vector<Vec3>& v = hull->GetVertices();
    const std::vector<uint16_t>& t = hull->GetTriangles();
    for (size_t i = 0; i < t.size(); i += 3)
    {
        Vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        Vec3 ab{b.x - a.x, b.y - a.y, b.z - a.z}, ac{c.x - a.x, c.y - a.y, c.z - a.z};
        // The cross product of two edges gives the normal by the winding. The origin lies inside
        // the cube, so a positive dot product with a corner means the face looks outward; here it
        // comes to 4, a normal of length 4 times a plane distance of 1.
        Vec3 n{ab.y * ac.z - ab.z * ac.y, ab.z * ac.x - ab.x * ac.z, ab.x * ac.y - ab.y * ac.x};
        EXPECT_GT(n.x * a.x + n.y * a.y + n.z * a.z, 0.0f) << i / 3;
    }

    // A body of the hull at density 1: a cube of side 2 weighs 8, 16/3 about each axis.
    ConvexShapeDesc shape;
    shape.meshData = hull;
    BodyDesc body;
    ActorDesc desc;
    desc.body = &body;
    desc.density = 1.0f;
    desc.shapes.push_back(&shape);
    Actor* actor = m_Scene->CreateActor(desc);
    ASSERT_NE(actor, nullptr);
    EXPECT_NEAR(actor->GetMass(), 8.0f, 1e-3f);
    // For a solid box the inertia about an axis is m (b² + c²) / 12, here 8 × (4 + 4) / 12 = 16/3.
    EXPECT_NEAR(actor->GetMassSpaceInertiaTensor().x, 16.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(actor->GetMassSpaceInertiaTensor().z, 16.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(actor->GetCMassLocalPose().position.x, 0.0f, 1e-5f);

    // A flat hull is a shape too, but has no volume to weigh.
    ConvexMesh* flat = CookHull({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}});
    ASSERT_NE(flat, nullptr);
    Actor* body2 = MakeBody(Vec3{5, 0, 0}, 2.0f);
    ConvexShapeDesc flatShape;
    flatShape.meshData = flat;
    ASSERT_NE(body2->CreateShape(flatShape), nullptr);
    // With no volume to spread mass over, the update reports failure and leaves the body's earlier
    // mass of 2 in place.
    EXPECT_FALSE(body2->UpdateMassFromShapes(1.0f, 0.0f));
    EXPECT_EQ(body2->GetMass(), 2.0f);
}

TEST_F(KitMeshTest, ABoxComesToRestOnAMeshAndRaysFindItsTriangles)
{
    TriangleMesh* mesh = CookTriangles(Desc16(kSquare, kSquareTriangles));
    ASSERT_NE(mesh, nullptr);
    Actor* ground = MakeMeshGround(mesh);
    ASSERT_NE(ground, nullptr);
    Shape* surface = ground->GetShape(0);
    EXPECT_EQ(surface->GetType(), kShapeMesh);
    EXPECT_EQ(surface->GetTriangleMesh(), mesh);
    Bounds bounds = surface->GetWorldBounds();
    EXPECT_NEAR(bounds.min.x, -5.0f, 1e-4f);
    EXPECT_NEAR(bounds.max.z, 5.0f, 1e-4f);

    ContactLog contacts;
    m_Scene->SetContactReport(&contacts);
    // Both actors are in group 0, and a pair of groups without flags is told nothing, so the log
    // would stay empty without this line.
    m_Scene->SetActorGroupPairFlags(0, 0, kNotifyOnTouch);
    // The box starts with its underside 0.5 above the mesh, over triangle 1. Two seconds of steps
    // leave ample time to fall and settle with its centre one half height, 0.5, above the ground.
    Actor* box = MakeBody(Vec3{1.0f, 1.0f, 2.0f});
    BoxShapeDesc boxShape;
    boxShape.dimensions = Vec3{0.5f, 0.5f, 0.5f};
    ASSERT_NE(box->CreateShape(boxShape), nullptr);
    for (int i = 0; i < 120; ++i)
        Step(1.0f / 60.0f);
    EXPECT_NEAR(box->GetGlobalPosition().y, 0.5f, 0.05f) << "rests on the mesh";
    ASSERT_FALSE(contacts.shapes.empty());
    // Either slot is accepted, as the test does not depend on which actor the pair lists first.
    EXPECT_TRUE(contacts.shapes[0] == surface || contacts.shapes[1] == surface) << "the contact names the mesh shape";

    // Straight down on each triangle: the hit names the triangle met.
    struct Case
    {
        // At (3, -2) x exceeds z, so the ray meets triangle 0; at (-3, 2) it is the other way
        // round and triangle 1 is met. Both start 5 above the plane.
        Vec3 origin;
        uint32_t face;
    } cases[] = {{{3, 5, -2}, 0}, {{-3, 5, 2}, 1}};
    for (const Case& c : cases)
    {
        RaycastHit hit;
        ASSERT_TRUE(surface->Raycast(Ray{c.origin, Vec3{0, -1, 0}}, 100.0f, kRaycastAllHints, hit, false));
        EXPECT_EQ(hit.faceID, c.face);
        EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
        EXPECT_NEAR(std::fabs(hit.worldNormal.y), 1.0f, 1e-4f);
    }
}

TEST_F(KitMeshTest, AMeshInUseStaysAndAShapeNeedsAMeshOfThisSdk)
{
    TriangleMesh* mesh = CookTriangles(Desc16(kSquare, kSquareTriangles));
    ConvexMesh* hull = CookHull(CubePoints(0.5f));
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(hull, nullptr);
    Actor* first = MakeMeshGround(mesh);
    Actor* second = MakeMeshGround(mesh);
    ASSERT_NE(second, nullptr);
    // Two shapes share one mesh, and each holds a reference of its own.
    EXPECT_EQ(mesh->GetReferenceCount(), 2);
    size_t reports = m_Stream.reports.size();
    // A release while references remain is refused with one report and is not carried out later:
    // the mesh is still there once both actors have gone, and has to be released again.
    m_Sdk->ReleaseTriangleMesh(*mesh);
    EXPECT_EQ(m_Sdk->GetTriangleMeshCount(), 1) << "still used";
    EXPECT_EQ(m_Stream.reports.size(), reports + 1);
    m_Scene->ReleaseActor(*first);
    m_Scene->ReleaseActor(*second);
    EXPECT_EQ(mesh->GetReferenceCount(), 0);
    m_Sdk->ReleaseTriangleMesh(*mesh);
    EXPECT_EQ(m_Sdk->GetTriangleMeshCount(), 0);

    // A released mesh, a foreign pointer or none at all: no shape.
    TriangleMeshShapeDesc noMesh;
    ConvexShapeDesc foreign;
    // The address of a local number, which belongs to no mesh of the SDK.
    foreign.meshData = reinterpret_cast<ConvexMesh*>(&reports);
    ConvexShapeDesc smoothHull;
    smoothHull.meshData = hull;
    // The hull itself is valid and still loaded, so the flag value is the one thing that can make
    // this descriptor invalid.
    smoothHull.meshFlags = 2;
    for (ShapeDesc* desc : std::vector<ShapeDesc*>{&noMesh, &foreign, &smoothHull})
        EXPECT_FALSE(desc->IsValid());
    // The SDK releases what is left.
}

TEST_F(KitMeshTest, AMeshFlaggedSmoothGivesARoundShapeOnAnInnerEdgeItsFaceNormal)
{
    // A low ridge along z: two faces meeting at x = 0 at a slight angle, and the mesh ends at z = 5.
    const std::vector<Vec3> ridge = {{-5, 0, -5}, {0, 0.5f, -5}, {5, 0, -5}, {-5, 0, 5}, {0, 0.5f, 5}, {5, 0, 5}};
    const std::vector<uint16_t> faces = {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4};
    TriangleMesh* mesh = CookTriangles(Desc16(ridge, faces));
    ASSERT_NE(mesh, nullptr);
    ContactLog contacts;
    m_Scene->SetContactReport(&contacts);
    // Both actors are in group 0; the flag is what makes the step report the normals.
    m_Scene->SetActorGroupPairFlags(0, 0, kNotifyOnTouch);

    struct Case
    {
        // The first two cases differ in this flag alone, so the change in the normal can be put
        // down to it.
        uint32_t meshFlags;
        // The crest is at y = 0.5 and the ball's radius is 0.5, so a centre at 0.98 sinks in by
        // 0.02. In the border case the surface height at x = 2.5 is 0.25 and the edge is 0.48 away
        // along z, again an overlap of 0.02.
        Vec3 at;
        // Each side rises 0.5 over 5, so a face's normal has an x part of about 0.0995, well past
        // the 0.05 asked for; an edge's own normal has an x part near 0.
        bool tilted;
    } cases[] = {
        {0, {0, 0.98f, 0}, false},
        {kMeshShapeSmoothSphereCollisions, {0, 0.98f, 0}, true},
        // At the mesh's end the edge is a border: its own normal stays.
        {kMeshShapeSmoothSphereCollisions, {2.5f, 0.25f, 5.48f}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.meshFlags);
        Actor* ground = MakeMeshGround(mesh, c.meshFlags);
        // Gravity is off, so the ball is still at the chosen overlap when the step finds its
        // contacts.
        Actor* ball = MakeBody(c.at, 1.0f, kBodyFlagsDefault | kBodyFlagDisableGravity);
        SphereShapeDesc sphere;
        sphere.radius = 0.5f;
        ASSERT_NE(ball->CreateShape(sphere), nullptr);
        // Drops the normals of the previous case, because the check below reads the first entry.
        contacts.normals.clear();
        // A step of time: contacts are smoothed as the step solves them.
        Step(1.0f / 60.0f);
        ASSERT_FALSE(contacts.normals.empty());
        Vec3 n = contacts.normals[0];
        if (c.tilted)
            EXPECT_GT(std::fabs(n.x), 0.05f) << "a face's normal leans off the ridge's crest";
        else
            EXPECT_LT(std::fabs(n.x), 0.01f) << n.x << " " << n.y << " " << n.z;
        // Ball and ground leave before the next case, so one ball meets one ground at a time; the
        // mesh stays loaded for reuse.
        m_Scene->ReleaseActor(*ball);
        m_Scene->ReleaseActor(*ground);
    }
}

TEST_F(KitMeshTest, ASweptCapsuleWeighsNothing)
{
    Actor* body = MakeBody(Vec3{}, 3.0f);
    BoxShapeDesc box;
    box.dimensions = Vec3{0.5f, 0.5f, 0.5f};
    ASSERT_NE(body->CreateShape(box), nullptr);
    ASSERT_TRUE(body->UpdateMassFromShapes(0.0f, 3.0f));
    // Kept as the yardstick from before the capsule is added. The same mass of 3 is asked for both
    // times, so a difference could come only from the capsule.
    Vec3 inertia = body->GetMassSpaceInertiaTensor();
    CapsuleShapeDesc line;
    line.radius = 0.2f;
    line.height = 4.0f;
    // Set well off the centre, so that a capsule that counted would pull the centre of mass below
    // y = 0 and raise the inertia about x.
    line.localPose.position = Vec3{0, -3, 0};
    line.flags = kCapsuleSweptShape;
    ASSERT_NE(body->CreateShape(line), nullptr);
    ASSERT_TRUE(body->UpdateMassFromShapes(0.0f, 3.0f));
    EXPECT_EQ(body->GetCMassLocalPose().position.y, 0.0f);
    EXPECT_FLOAT_EQ(body->GetMassSpaceInertiaTensor().x, inertia.x);
    CapsuleShapeDesc unknown;
    unknown.flags = 2;
    EXPECT_FALSE(unknown.IsValid());
}
