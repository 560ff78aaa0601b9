// The ray collider: the capsule the kit receives (radius, height, swept flag, a pose hanging
// down from the centre), the trigger's wider radius, the y scale alone stretching it, a body's
// mass untouched by it, its setters and stored form.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "tests/Runtime/Physics/PhysicsTestSupport.h"

// Builds ray colliders and compares the kit shape they yield with sizes and poses worked out by
// hand. The rule behind the numbers is that the capsule's middle lies half the length below the
// collider's centre, along the object's own y. The shape is fetched again after each change, so a
// check holds whether the collider edits its shape or replaces it. ShapeCentre and ShapeAxis read
// the kit's world pose.
class RaycastColliderTest : public PhysicsTest
{
protected:
    RaycastCollider* AddRay(Ormel::GameObject& gameObject, float length, const Vector3f& center)
    {
        auto* ray = AddCollider<RaycastCollider>(gameObject);
        ray->SetLength(length);
        ray->SetCenter(center);
        return ray;
    }
    // Where the kit's capsule is, and which way its axis points.
    static Vector3f ShapeCentre(const Collider& collider)
    {
        return FromKit(collider.GetShape()->GetGlobalPose().position);
    }
    static Vector3f ShapeAxis(const Collider& collider)
    {
        return RotateVectorByQuat(FromKit(collider.GetShape()->GetGlobalPose().rotation), Vector3f(0, 1, 0));
    }
};

TEST_F(RaycastColliderTest, AThinSweptCapsuleHangsDownFromTheCentre)
{
    // Centre y 1 less half of length 2 puts the middle at y 0, so the segment runs from 1 down to
    // -1.
    RaycastCollider* ray = AddRay(*MakeGameObject("Ray", Vector3f()), 2.0f, Vector3f(0, 1, 0));
    physkit::Shape* shape = ray->GetShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetType(), physkit::kShapeCapsule);
    EXPECT_FLOAT_EQ(shape->GetRadius(), 0.00001f);
    EXPECT_FLOAT_EQ(shape->GetHeight(), 2.0f);
    EXPECT_TRUE(Near(ShapeCentre(*ray), Vector3f(0, 0, 0)));
    EXPECT_TRUE(Near(ShapeAxis(*ray), Vector3f(0, -1, 0), 1e-6f)) << "turned half round about x";
    // A half turn about x has x = sin(pi/2) and w = cos(pi/2); the float nearest to pi/2 lies just
    // above it, hence a tiny negative w and not 0.
    physkit::Quat rotation = shape->GetGlobalPose().rotation;
    EXPECT_FLOAT_EQ(rotation.x, 1.0f);
    EXPECT_FLOAT_EQ(rotation.w, -4.371139e-08f);

    // A trigger made anew is wider; the y scale alone stretches it, whatever its sign.
    ray->SetIsTrigger(true);
    ray->ReCreate();
    EXPECT_FLOAT_EQ(ray->GetShape()->GetRadius(), 0.05f);
    // Height is length 2 times the size of the y scale: -3 gives 6, 0.5 gives 1, and 0 is held at
    // 0.00001. The x and z scales of 4 and 7 leave the radius alone.
    struct Case
    {
        Vector3f scale;
        float height;
    } cases[] = {{Vector3f(1, -3, 1), 6.0f}, {Vector3f(4, 0.5f, 7), 1.0f}, {Vector3f(1, 0, 1), 0.00001f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scale.y);
        ray->GetGameObject()->GetTransform()->SetLocalScale(c.scale);
        EXPECT_FLOAT_EQ(ray->GetShape()->GetHeight(), c.height);
        EXPECT_FLOAT_EQ(ray->GetShape()->GetRadius(), 0.05f);
    }

    // Moved, turned and re-centred: the segment's middle follows, hanging along the turned y.
    ray->GetGameObject()->GetTransform()->SetLocalScale(Vector3f(1, 1, 1));
    ray->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(5, 0, 0));
    // A quarter turn about z carries y to -x. The middle sits 3 - 1 = 2 along the local y, so it
    // lands at x 5 - 2, and the hanging axis -y turns to +x.
    ray->GetGameObject()->GetTransform()->SetWorldRotation(Quaternionf(0, 0, 0.70710677f, 0.70710677f));
    ray->SetCenter(Vector3f(0, 3, 0));
    EXPECT_TRUE(Near(ShapeCentre(*ray), Vector3f(5 - 2, 0, 0), 1e-4f));
    EXPECT_TRUE(Near(ShapeAxis(*ray), Vector3f(1, 0, 0), 1e-5f));
    ray->SetLength(4.0f);
    EXPECT_FLOAT_EQ(ray->GetShape()->GetHeight(), 4.0f);
}

TEST_F(RaycastColliderTest, ItNeverWeighsInItsBodysMassAndFollowsTheBodysFrame)
{
    Rigidbody* body = MakeBody("Kart", Vector3f(0, 5, 0));
    body->SetUseGravity(false);
    AddCollider<BoxCollider>(*body->GetGameObject());
    physkit::Actor* actor = body->GetActor();
    const physkit::Pose massBefore = actor->GetCMassLocalPose();
    const physkit::Vec3 inertiaBefore = actor->GetMassSpaceInertiaTensor();
    RaycastCollider* ray = AddRay(*MakeGameObject("Probe", Vector3f(2, 5, 0), body->GetGameObject()), 3.0f,
                                  Vector3f(0, 0, 0));
    ASSERT_EQ(&ray->GetShape()->GetActor(), actor);
    // The mass is changed once the probe is attached. If the probe counted, the centre of mass
    // would shift towards x 2; instead it stays put and the inertia only grows with the mass.
    body->SetMass(4.0f);
    EXPECT_TRUE(Near(FromKit(actor->GetCMassLocalPose().position), FromKit(massBefore.position)));
    EXPECT_NEAR(actor->GetMassSpaceInertiaTensor().x, inertiaBefore.x * 4.0f, 1e-4f);
    // This pose is in the body's frame: the probe is 2 to the side at the body's height, and half
    // of length 3 hangs the middle 1.5 lower.
    EXPECT_TRUE(Near(FromKit(ray->GetShape()->GetLocalPose().position), Vector3f(2, -1.5f, 0), 1e-5f));
    ray->GetGameObject()->GetTransform()->SetLocalPosition(Vector3f(-2, 0, 0));
    EXPECT_TRUE(Near(FromKit(ray->GetShape()->GetLocalPose().position), Vector3f(-2, -1.5f, 0), 1e-5f));
}

TEST_F(RaycastColliderTest, ItsStoredFormKeepsVersionOneAndReachesALiveShape)
{
    Ormel::GameObject* gameObject = MakeGameObject("Ray", Vector3f());
    StoredColliderPart part{gameObject->GetInstanceID()};
    auto* ray = Load<RaycastCollider>(*gameObject, StoredRaycastCollider(part, Vector3f(0, 2, 0), 2.0f));
    ASSERT_NE(ray->GetShape(), nullptr);
    EXPECT_TRUE(Near(ShapeCentre(*ray), Vector3f(0, 1, 0)));
    // New data is read over a collider that already has a shape. The shape is checked once
    // AfterLoad has run, and its middle is then at 0 - 2.5.
    ReadObjectFromBuffer(*ray, StoredRaycastCollider(part, Vector3f(0, 0, 0), 5.0f), kNoTransferFlags);
    ray->AfterLoad(kAfterLoadFromDisk);
    EXPECT_FLOAT_EQ(ray->GetShape()->GetHeight(), 5.0f);
    EXPECT_TRUE(Near(ShapeCentre(*ray), Vector3f(0, -2.5f, 0)));
    TypeTree tree;
    // Entries hold name, type and flags and are compared in order, so a renamed, moved or
    // reflagged field fails here.
    EXPECT_EQ(StoredFields(*ray, tree),
              (std::vector<std::string>{"m_GameObject:PPtr<GameObject>:65601", "m_Material:PPtr<PhysicMaterial>:2048",
                                        "m_IsTrigger:bool:2048", "m_Enabled:bool:257", "m_Center:Vector3f:2099200",
                                        "m_Length:float:2048"}));
    EXPECT_EQ(tree.m_Version, 1);

    // Fitted to nothing: length 1 from the origin.
    ray->ResetDefaults();
    EXPECT_EQ(ray->GetLength(), 1.0f);
    EXPECT_TRUE(Near(ray->GetCenter(), Vector3f(0, 0, 0)));
}
