// The kit's shapes after creation and their surfaces: sizes and poses changed in place and
// refused where the descriptor's check would refuse them, skeletons that sweep fast bodies,
// ray casts against one shape, and materials combined at each contact by the larger mode,
// static friction until a surface slides, and anisotropic friction along a direction.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/physics_kit/PhysicsKit.h"
#include "tests/platform/physics_kit/KitTestSupport.h"

using namespace physkit;

namespace
{
// A NaN compares false with every number, so a check written as "refuse if below 0" would let it
// through; the refusal cases below need a value like that as well as an infinite one.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

// Takes degrees and halves the angle while converting, hence 360 rather than 180: 90 degrees gives
// a half angle of 0.785 and the quaternion (0, 0, 0.707, 0.707). Sine and cosine of one angle keep
// it at unit length, which the pose setters insist on.
Quat AboutZ(float degrees)
{
    float half = degrees * 3.14159265f / 360.0f;
    return Quat{0.0f, 0.0f, std::sin(half), std::cos(half)};
}

// An octahedron of the radius about the origin, wound as the engine winds it.
struct Octahedron
{
    // Vertex 0 is the bottom, 1 to 4 run round the middle at -x, -z, +x and +z, and 5 is the top.
    // Four triangles fan out from the bottom and four from the top. For triangle 0, 1, 2 the cross
    // product of its edges (0 to 1, then 0 to 2) points to (-, -, -), which is outward; new
    // triangles must keep that order.
    explicit Octahedron(float r)
        : vertices{0, -r, 0, -r, 0, 0, 0, 0, -r, r, 0, 0, 0, 0, r, 0, r, 0},
          triangles{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4}
    {
    }
    // The returned mesh borrows the two vectors' storage, so the octahedron must outlive it and
    // its vectors must not be resized meanwhile. Both strides are 12 bytes: three 4-byte floats
    // for a point, three 4-byte indices for a triangle.
    SimpleTriangleMesh Mesh() const
    {
        SimpleTriangleMesh mesh;
        mesh.numVertices = 6;
        mesh.numTriangles = 8;
        mesh.pointStrideBytes = 12;
        mesh.triangleStrideBytes = 12;
        mesh.points = vertices.data();
        mesh.triangles = triangles.data();
        return mesh;
    }
    // Flat x, y, z triples: vertex i starts at element 3 * i, so element 4 is the y of vertex 1.
    std::vector<float> vertices;
    std::vector<uint32_t> triangles;
};
} // namespace

TEST_F(KitTest, ShapesChangeSizeAndPoseInPlaceAndRefuseWhatTheirDescriptorWouldRefuse)
{
    Actor* body = MakeBody(Vec3{1.0f, 0.0f, 0.0f});
    BoxShapeDesc boxDesc;
    boxDesc.dimensions = Vec3{0.0f, 0.0f, 0.0f};
    Shape* box = body->CreateShape(boxDesc);
    ASSERT_NE(box, nullptr) << "a box of size 0 is a box";
    // Dimensions are half extents: with the body at z 0, a z dimension of 3 puts the top of the
    // bounds at 3, not 1.5.
    box->SetDimensions(Vec3{1.0f, 2.0f, 3.0f});
    EXPECT_FLOAT_EQ(box->GetWorldBounds().max.z, 3.0f);
    // The setter takes a world pose and stores it relative to the body: world x 4 less the body's
    // x 1 leaves a local x of 3. The quarter turn lays the y half extent of 2 along x, so the
    // bounds end at 4 + 2 = 6.
    box->SetGlobalPose(Pose{AboutZ(90.0f), Vec3{4.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(box->GetLocalPose().position.x, 3.0f, 1e-5f);
    EXPECT_NEAR(box->GetWorldBounds().max.x, 6.0f, 1e-4f) << "turned: its y extent lies along x";

    SphereShapeDesc sphereDesc;
    sphereDesc.radius = 0.5f;
    Shape* sphere = body->CreateShape(sphereDesc);
    CapsuleShapeDesc capsuleDesc;
    Shape* capsule = body->CreateShape(capsuleDesc);
    capsule->SetRadius(0.25f);
    // A height of 0 is accepted for a capsule, whereas a sphere radius of 0 is among the refusals
    // below.
    capsule->SetHeight(0.0f);
    EXPECT_FLOAT_EQ(capsule->GetRadius(), 0.25f);
    EXPECT_FLOAT_EQ(capsule->GetHeight(), 0.0f);

    // Taken after the last accepted change, so that the checks at the end can show the refused
    // poses left nothing behind.
    const Pose goodPose = box->GetLocalPose();
    struct Refusal
    {
        const char* what;
        std::function<void()> call;
    };
    // The 1e20 case is finite, but its square, 1e40, is beyond the largest float of about 3.4e38.
    // Two cases call a setter that does not fit the kind of shape: a radius on a box and a height
    // on a sphere.
    const Refusal refusals[] = {
        {"box not a number", [&] { box->SetDimensions(Vec3{kNaN, 1.0f, 1.0f}); }},
        {"box infinite", [&] { box->SetDimensions(Vec3{1.0f, kInfinity, 1.0f}); }},
        {"box negative", [&] { box->SetDimensions(Vec3{1.0f, 1.0f, -1.0f}); }},
        {"box past a square", [&] { box->SetDimensions(Vec3{1e20f, 1.0f, 1.0f}); }},
        {"radius of a box", [&] { box->SetRadius(1.0f); }},
        {"sphere radius 0", [&] { sphere->SetRadius(0.0f); }},
        {"height of a sphere", [&] { sphere->SetHeight(1.0f); }},
        {"capsule height not a number", [&] { capsule->SetHeight(kNaN); }},
        {"pose not a number", [&] { box->SetLocalPose(Pose{Quat{}, Vec3{kNaN, 0.0f, 0.0f}}); }},
        {"rotation not of unit length", [&] { box->SetLocalPose(Pose{Quat{0.0f, 0.0f, 0.0f, 2.0f}, Vec3{}}); }},
        {"global pose infinite", [&] { box->SetGlobalPose(Pose{Quat{}, Vec3{0.0f, kInfinity, 0.0f}}); }},
    };
    for (const Refusal& refusal : refusals)
    {
        // Counted afresh before each call, so a case must add exactly one report of its own; a
        // silent refusal and a doubled report both fail.
        size_t reports = m_Stream.reports.size();
        refusal.call();
        EXPECT_EQ(m_Stream.reports.size(), reports + 1) << refusal.what;
    }
    // The refused box sizes carry a y of 1 or infinity, so a setter that stored its values before
    // checking them would no longer show 2 here.
    EXPECT_FLOAT_EQ(box->GetDimensions().y, 2.0f);
    EXPECT_FLOAT_EQ(box->GetLocalPose().position.x, goodPose.position.x);
    EXPECT_FLOAT_EQ(sphere->GetRadius(), 0.5f);
    EXPECT_FLOAT_EQ(capsule->GetHeight(), 0.0f);
}

TEST_F(KitTest, SkeletonsCopyTheirMeshAndStayWhileAShapeUsesThem)
{
    Octahedron octahedron(0.5f);
    SimpleTriangleMesh outOfRange = octahedron.Mesh();
    // The bad indices and vertices go into copies, because the untouched octahedron is used again
    // below for the skeleton that must succeed.
    std::vector<uint32_t> badTriangles = octahedron.triangles;
    // Six vertices make 0 to 5 the valid indices, so 6 is the first one out of range.
    badTriangles[5] = 6;
    outOfRange.triangles = badTriangles.data();
    std::vector<float> badVertices = octahedron.vertices;
    badVertices[4] = kNaN;
    SimpleTriangleMesh notANumber = octahedron.Mesh();
    notANumber.points = badVertices.data();
    SimpleTriangleMesh empty = octahedron.Mesh();
    // The triangle pointer stays set, so it is the count of 0 alone that makes this mesh
    // unacceptable.
    empty.numTriangles = 0;
    for (const SimpleTriangleMesh* mesh : {&outOfRange, &notANumber, &empty})
        EXPECT_EQ(m_Sdk->CreateCCDSkeleton(*mesh), nullptr);
    // An absolute count: one report for each of the three refused meshes, and none from anything
    // earlier in the test.
    EXPECT_EQ(m_Stream.reports.size(), 3u);

    CCDSkeleton* skeleton = m_Sdk->CreateCCDSkeleton(octahedron.Mesh());
    ASSERT_NE(skeleton, nullptr);
    ASSERT_EQ(skeleton->GetVertices().size(), 6u);
    EXPECT_FLOAT_EQ(skeleton->GetVertices()[5].y, 0.5f);
    EXPECT_EQ(skeleton->GetTriangles(), octahedron.triangles);

    Actor* body = MakeBody(Vec3{});
    SphereShapeDesc shapeDesc;
    shapeDesc.ccdSkeleton = skeleton;
    Shape* shape = body->CreateShape(shapeDesc);
    EXPECT_EQ(shape->GetCCDSkeleton(), skeleton);
    // Creating the shape took the reference; the test makes no separate call for it.
    EXPECT_EQ(skeleton->GetReferenceCount(), 1);
    size_t reports = m_Stream.reports.size();
    // Releasing a skeleton in use is refused with a report, and the skeleton survives. The shape
    // has to go first, which drops the reference, and then the same call succeeds.
    m_Sdk->ReleaseCCDSkeleton(*skeleton);
    EXPECT_EQ(m_Stream.reports.size(), reports + 1) << "still used";
    EXPECT_EQ(m_Sdk->GetCCDSkeletonCount(), 1);
    body->ReleaseShape(*shape);
    m_Sdk->ReleaseCCDSkeleton(*skeleton);
    EXPECT_EQ(m_Sdk->GetCCDSkeletonCount(), 0);
    // The SDK releases what is left with it: the fixture's allocator counts it back.
    m_Sdk->CreateCCDSkeleton(octahedron.Mesh());
}

TEST_F(KitTest, ASkeletonStopsAFastBodyAtAWallItWouldPassThroughInOneStep)
{
    m_Sdk->SetParameter(kParamContinuousCollision, 1.0f);
    // At radius 0.1 the skeleton lies well inside the bullet's sphere of radius 0.2.
    Octahedron octahedron(0.1f);
    CCDSkeleton* skeleton = m_Sdk->CreateCCDSkeleton(octahedron.Mesh());
    BoxShapeDesc wallShape;
    // A half thickness of 0.05 puts the wall between x 4.95 and 5.05. A bullet at speed 300 covers
    // 6 units in a step of 0.02, so it can go from 0 to beyond the wall without ever overlapping
    // it at the end of a step.
    wallShape.dimensions = Vec3{0.05f, 5.0f, 5.0f};
    wallShape.group = 4;
    MakeStatic(wallShape, Pose{Quat{}, Vec3{5.0f, 0.0f, 0.0f}});
    // Copied from the wall so that size and group match; the trigger flag is the difference, and
    // it stands in the bullet's path ahead of the wall.
    BoxShapeDesc triggerShape = wallShape;
    triggerShape.shapeFlags |= kShapeFlagTrigger;
    MakeStatic(triggerShape, Pose{Quat{}, Vec3{2.0f, 0.0f, 0.0f}});

    struct Case
    {
        const char* what;
        bool skeleton;
        uint16_t group;
        bool stops;
    };
    for (const Case& c : {Case{"no skeleton", false, 0, false}, Case{"skeleton", true, 0, true},
                          Case{"a group the wall's does not meet", true, 3, false}})
    {
        // Clears the pair 3 and 4 alone, so a bullet of group 0 still meets the wall's group 4.
        // Repeating it for each case changes nothing.
        m_Scene->SetGroupCollisionFlag(3, 4, false);
        Actor* bullet = MakeBody(Vec3{0.0f, 0.0f, 0.0f}, 1.0f, kBodyFlagsDefault | kBodyFlagDisableGravity);
        SphereShapeDesc shape;
        shape.radius = 0.2f;
        shape.group = c.group;
        shape.ccdSkeleton = c.skeleton ? skeleton : nullptr;
        bullet->CreateShape(shape);
        bullet->SetLinearVelocity(Vec3{300.0f, 0.0f, 0.0f});
        Step(0.02f);
        // Further steps after the one that reaches the wall, so a bullet that was held at first
        // and then slipped through would also be caught.
        for (int i = 0; i < 5; ++i)
            Step(0.02f);
        float x = bullet->GetGlobalPosition().x;
        if (c.stops)
            EXPECT_LT(x, 5.0f) << c.what;
        else
            EXPECT_GT(x, 5.0f) << c.what;
        // An infinite position would satisfy the comparison x > 5 above, so it needs a check of
        // its own.
        EXPECT_TRUE(std::isfinite(x)) << c.what;
        m_Scene->ReleaseActor(*bullet);
    }
}

TEST_F(KitTest, ARayCastAgainstOneShapeFindsItsNearSide)
{
    Actor* body = MakeBody(Vec3{0.0f, 0.0f, 5.0f}, 1.0f, kBodyFlagsDefault | kBodyFlagDisableGravity);
    BoxShapeDesc shapeDesc;
    Shape* box = body->CreateShape(shapeDesc);
    // The direction has unit length, so the hit distance can be compared directly with the z of
    // the impact.
    Ray ray{Vec3{0.0f, 0.0f, 0.0f}, Vec3{0.0f, 0.0f, 1.0f}};
    RaycastHit hit;
    // The box is centred at z 5 and its near face is at 4, a default half extent of 1. The normal
    // there points back towards the ray's origin, hence z -1.
    ASSERT_TRUE(box->Raycast(ray, FLT_MAX, kRaycastAllHints, hit, false));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.worldImpact.z, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.worldNormal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.shape, box);
    // The same ray limited to 3 ends before the face at 4, so the range must be honoured and not
    // just the direction.
    EXPECT_FALSE(box->Raycast(ray, 3.0f, kRaycastAllHints, hit, false));
    ray.direction = Vec3{0.0f, 1.0f, 0.0f};
    EXPECT_FALSE(box->Raycast(ray, FLT_MAX, kRaycastAllHints, hit, false));
}

// A box on a ground tilted by 30 degrees, whose slope needs a friction of 0.577 to hold.
TEST_F(KitTest, FrictionCombinesByTheLargerModeAndHoldsUntilTheBoxSlides)
{
    struct Case
    {
        float boxStatic, boxDynamic;
        CombineMode boxMode;
        float groundFriction;
        CombineMode groundMode;
        float push;
        bool slides;
    };
    // The last two rows share the same surfaces and differ in the push alone: at rest the static
    // 0.8 holds the box, while once moving the dynamic 0.2 is too little to stop it.
    const Case cases[] = {
        {0.8f, 0.8f, kCombineAverage, 0.8f, kCombineAverage, 0.0f, false},
        {0.8f, 0.8f, kCombineAverage, 0.1f, kCombineAverage, 0.0f, true},  // average 0.45
        {0.8f, 0.8f, kCombineAverage, 0.1f, kCombineMax, 0.0f, false},     // the ground's max wins
        {0.8f, 0.8f, kCombineMin, 0.1f, kCombineAverage, 0.0f, true},      // the box's min wins
        {0.9f, 0.9f, kCombineMultiply, 0.9f, kCombineAverage, 0.0f, false}, // 0.81
        {0.7f, 0.7f, kCombineMultiply, 0.7f, kCombineAverage, 0.0f, true}, // 0.49
        {0.8f, 0.2f, kCombineMax, 0.0f, kCombineAverage, 0.0f, false},     // at rest: static 0.8
        {0.8f, 0.2f, kCombineMax, 0.0f, kCombineAverage, 3.0f, true},      // sliding: dynamic 0.2
    };
    const float angle = 30.0f;
    const Quat tilt = AboutZ(angle);
    const float radians = angle * 3.14159265f / 180.0f;
    // The ground's normal, the y axis turned by the tilt: (-0.5, 0.866, 0). Downhill is the turned
    // x axis reversed, (-0.866, -0.5, 0), because a positive turn about z raises the +x side.
    const Vec3 up{-std::sin(radians), std::cos(radians), 0.0f};
    const Vec3 downhill{-std::cos(radians), -std::sin(radians), 0.0f};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.boxStatic << "/" << c.boxDynamic << " mode " << c.boxMode << " on "
                                        << c.groundFriction << " mode " << c.groundMode << " pushed " << c.push);
        MaterialDesc groundMaterial;
        groundMaterial.staticFriction = groundMaterial.dynamicFriction = c.groundFriction;
        groundMaterial.frictionCombineMode = c.groundMode;
        MaterialDesc boxMaterial;
        boxMaterial.staticFriction = c.boxStatic;
        boxMaterial.dynamicFriction = c.boxDynamic;
        boxMaterial.frictionCombineMode = c.boxMode;
        Material* groundSurface = m_Scene->CreateMaterial(groundMaterial);
        Material* boxSurface = m_Scene->CreateMaterial(boxMaterial);

        BoxShapeDesc groundShape;
        groundShape.dimensions = Vec3{20.0f, 0.5f, 5.0f};
        groundShape.materialIndex = groundSurface->GetMaterialIndex();
        Actor* ground = MakeStatic(groundShape, Pose{tilt, Vec3{}});
        // One unit along the normal is the ground's half thickness of 0.5 plus the box's 0.5, so
        // the faces touch from the start and no drop disturbs the box.
        Vec3 start{up.x * 1.0f, up.y * 1.0f, 0.0f};
        Actor* box = MakeBody(start);
        box->SetGlobalOrientation(tilt);
        BoxShapeDesc boxShape;
        boxShape.dimensions = Vec3{0.5f, 0.5f, 0.5f};
        boxShape.materialIndex = boxSurface->GetMaterialIndex();
        box->CreateShape(boxShape);
        box->SetLinearVelocity(Vec3{downhill.x * c.push, downhill.y * c.push, 0.0f});
        // 75 steps of 0.02 make 1.5 seconds. The rows that must hold have a push of 0, so their
        // limit comes to 0.05, enough for settling but not for a slide.
        for (int i = 0; i < 75; ++i)
            Step(0.02f);
        float moved = Distance(box->GetGlobalPosition(), start);
        if (c.slides)
            EXPECT_GT(moved, 0.5f);
        else
            EXPECT_LT(moved, c.push * 0.5f + 0.05f);
        // The actors go before the materials their shapes refer to by index, and the next row
        // starts with neither.
        m_Scene->ReleaseActor(*box);
        m_Scene->ReleaseActor(*ground);
        m_Scene->ReleaseMaterial(*groundSurface);
        m_Scene->ReleaseMaterial(*boxSurface);
    }
}

// The combine mode is set on the ball's material alone and must prevail over the ground's default:
// restitutions of 1 and 0 give 0 under min and 1 under max. The last row has full restitution but
// drops from 0.15; impact speed grows with the root of the height, so it lands at about 0.27 of
// the speed of the 2.0 drop and must not bounce.
TEST_F(KitTest, RestitutionCombinesAndSlowImpactsDoNotBounce)
{
    struct Case
    {
        float ball, ground;
        CombineMode mode;
        float dropHeight;
        bool bounces;
    };
    for (const Case& c : {Case{1.0f, 1.0f, kCombineAverage, 2.0f, true}, Case{1.0f, 0.0f, kCombineMin, 2.0f, false},
                          Case{1.0f, 0.0f, kCombineMax, 2.0f, true}, Case{0.0f, 0.0f, kCombineAverage, 2.0f, false},
                          Case{1.0f, 1.0f, kCombineAverage, 0.15f, false}})
    {
        SCOPED_TRACE(testing::Message() << c.ball << " " << c.ground << " mode " << c.mode << " from " << c.dropHeight);
        MaterialDesc groundMaterial;
        groundMaterial.restitution = c.ground;
        MaterialDesc ballMaterial;
        ballMaterial.restitution = c.ball;
        ballMaterial.restitutionCombineMode = c.mode;
        Material* groundSurface = m_Scene->CreateMaterial(groundMaterial);
        Material* ballSurface = m_Scene->CreateMaterial(ballMaterial);
        BoxShapeDesc groundShape;
        groundShape.dimensions = Vec3{5.0f, 0.5f, 5.0f};
        groundShape.materialIndex = groundSurface->GetMaterialIndex();
        // Places the ground's top face at y 0, so a ball of radius 0.5 rests with its centre at
        // 0.5 and starts with a gap of exactly the drop height.
        Actor* ground = MakeStatic(groundShape, Pose{Quat{}, Vec3{0.0f, -0.5f, 0.0f}});
        Actor* ball = MakeBody(Vec3{0.0f, 0.5f + c.dropHeight, 0.0f});
        SphereShapeDesc ballShape;
        ballShape.radius = 0.5f;
        ballShape.materialIndex = ballSurface->GetMaterialIndex();
        ball->CreateShape(ballShape);
        float highestAfterTouch = 0.0f;
        bool touched = false;
        for (int i = 0; i < 100; ++i)
        {
            Step(0.02f);
            float y = ball->GetGlobalPosition().y;
            // Contact is taken as the centre coming within 0.1 of its resting height. Even the
            // lowest drop starts above that, at 0.65, so the fall itself is not counted in the
            // highest point.
            touched = touched || y < 0.6f;
            if (touched)
                highestAfterTouch = std::max(highestAfterTouch, y);
        }
        // Without a touch the highest point would stay 0 and the no-bounce check would pass for
        // nothing.
        ASSERT_TRUE(touched);
        // A bounce must regain over half the drop, a height of 1.5 for a drop of 2, which leaves
        // room for losses in the solver.
        if (c.bounces)
            EXPECT_GT(highestAfterTouch, 0.5f + c.dropHeight * 0.5f);
        else
            EXPECT_LT(highestAfterTouch, 0.6f);
        m_Scene->ReleaseActor(*ball);
        m_Scene->ReleaseActor(*ground);
        m_Scene->ReleaseMaterial(*groundSurface);
        m_Scene->ReleaseMaterial(*ballSurface);
    }
}

TEST_F(KitTest, AnAnisotropicSurfaceSlidesAlongItsDirectionAndHoldsAcrossIt)
{
    MaterialDesc groundMaterial;
    Material* groundSurface = m_Scene->CreateMaterial(groundMaterial);
    BoxShapeDesc groundShape;
    groundShape.dimensions = Vec3{50.0f, 0.5f, 50.0f};
    groundShape.materialIndex = groundSurface->GetMaterialIndex();
    MakeStatic(groundShape, Pose{Quat{}, Vec3{0.0f, -0.5f, 0.0f}});
    // Slippery along the box's own z axis, rough across; the box is turned a quarter about y,
    // so its z axis lies along the world's x axis.
    MaterialDesc skid;
    // The plain frictions act across the direction and the V ones along it. The direction is given
    // in the box's own space, so it turns with the box.
    skid.staticFriction = skid.dynamicFriction = 1.0f;
    skid.staticFrictionV = skid.dynamicFrictionV = 0.0f;
    skid.anisotropyDirection = Vec3{0.0f, 0.0f, 1.0f};
    skid.flags = kMaterialFlagAnisotropic;
    Material* skidSurface = m_Scene->CreateMaterial(skid);
    ASSERT_NE(skidSurface, nullptr);

    // Drops a fresh box, lets it settle, sends it off at the given velocity and returns how far it
    // got. The box is released before returning, so the second run meets an empty ground.
    auto slide = [&](const Vec3& velocity) {
        Actor* box = MakeBody(Vec3{0.0f, 0.51f, 0.0f});
        // Half of a quarter turn, as a quaternion needs: pi / 4 about y carries the box's z axis
        // onto the world's +x.
        float half = 3.14159265f / 4.0f;
        box->SetGlobalOrientation(Quat{0.0f, std::sin(half), 0.0f, std::cos(half)});
        BoxShapeDesc shape;
        shape.dimensions = Vec3{0.5f, 0.5f, 0.5f};
        shape.materialIndex = skidSurface->GetMaterialIndex();
        box->CreateShape(shape);
        // The box starts 0.01 above its resting height; these steps let it come into contact
        // before the velocity is set, so friction acts from the start of the slide.
        for (int i = 0; i < 5; ++i)
            Step(0.02f);
        box->SetLinearVelocity(velocity);
        for (int i = 0; i < 50; ++i)
            Step(0.02f);
        // Measured from the settled height of 0.5 rather than the starting 0.51, so the small drop
        // does not count as sliding.
        float moved = Distance(box->GetGlobalPosition(), Vec3{0.0f, 0.5f, 0.0f});
        m_Scene->ReleaseActor(*box);
        return moved;
    };
    // One second at speed 3 without friction covers about 3, above the 2.5 asked for. Across, a
    // friction of 0.5 under a gravity of 9.81 would stop the box after 9 / (2 * 4.9), about 0.92,
    // well short of 1.5.
    float along = slide(Vec3{3.0f, 0.0f, 0.0f});
    float across = slide(Vec3{0.0f, 0.0f, 3.0f});
    EXPECT_GT(along, 2.5f) << "friction along: the average of 0 and 0";
    EXPECT_LT(across, 1.5f) << "friction across: the average of 1 and 0";
}
