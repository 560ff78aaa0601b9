// Box, sphere and capsule colliders: the dimensions the kit gets under the lossy world scale,
// the capsule's axis, the defaults of a reset without anything to fit to, setters that follow
// a live shape at once, transforms that move and resize the shape, and the stored forms.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Core/Transfer/MemoryObjectTransfer.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/KitConversions.h"
#include "tests/Runtime/Physics/PhysicsTestSupport.h"

namespace
{
bool SameRotation(const physkit::Quat& a, const Quaternionf& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

Vector3f LocalPosition(const Collider& collider)
{
    return FromKit(collider.GetShape()->GetLocalPose().position);
}
} // namespace

class PrimitiveColliderTest : public PhysicsTest
{
protected:
    // A game object whose lossy world scale is the given one.
    Ormel::GameObject* Scaled(const Vector3f& scale)
    {
        Ormel::GameObject* gameObject = MakeGameObject("Scaled", Vector3f());
        gameObject->GetTransform()->SetLocalScale(scale);
        m_Part.gameObject = gameObject->GetInstanceID();
        return gameObject;
    }
    StoredColliderPart m_Part;
};

TEST_F(PrimitiveColliderTest, TheKitGetsTheDimensionsUnderTheAbsoluteWorldScale)
{
    struct BoxCase
    {
        Vector3f size, scale, halfExtents;
    };
    for (const BoxCase& c : {BoxCase{{2, 4, 6}, {1, -1, 0.5f}, {1, 2, 1.5f}}, BoxCase{{-2, 4, -6}, {1, 1, 1}, {1, 2, 3}},
                             BoxCase{{0, 0, 0}, {1, 1, 1}, {0, 0, 0}}})
    {
        BoxCollider* box = Load<BoxCollider>(*Scaled(c.scale), StoredBoxCollider(m_Part, c.size, Vector3f()));
        ASSERT_NE(box->GetShape(), nullptr) << "a box of size 0 is accepted too";
        EXPECT_TRUE(Near(FromKit(box->GetShape()->GetDimensions()), c.halfExtents));
        EXPECT_TRUE(Near(box->GetKitHalfExtents(), c.halfExtents));
    }

    struct SphereCase
    {
        float radius;
        Vector3f scale;
        float kitRadius;
    };
    for (const SphereCase& c : {SphereCase{0.5f, {1, 3, 2}, 1.5f}, SphereCase{0.5f, {-4, 1, 1}, 2.0f},
                                SphereCase{-1.0f, {1, 1, 1}, 1.0f}, SphereCase{0.5f, {0, 0, 0}, 0.00001f}})
    {
        SphereCollider* sphere = Load<SphereCollider>(*Scaled(c.scale), StoredSphereCollider(m_Part, c.radius, Vector3f()));
        ASSERT_NE(sphere->GetShape(), nullptr);
        EXPECT_FLOAT_EQ(sphere->GetShape()->GetRadius(), c.kitRadius) << c.radius;
    }

    struct CapsuleCase
    {
        float radius, height;
        int32_t direction;
        Vector3f scale;
        float kitRadius, kitHeight;
    };
    // The radius comes from x and z, the height from y, whatever the direction.
    for (const CapsuleCase& c : {CapsuleCase{0.5f, 1.0f, 1, {2, 1, 1}, 1.0f, 0.00001f},
                                 CapsuleCase{0.5f, 10.0f, 0, {3, 1, 1}, 1.5f, 7.0f},
                                 CapsuleCase{0.5f, 10.0f, 2, {1, 0.5f, 2}, 1.0f, 3.0f},
                                 CapsuleCase{0.5f, -4.0f, 1, {1, -1, 1}, 0.5f, 3.0f}})
    {
        CapsuleCollider* capsule = Load<CapsuleCollider>(
            *Scaled(c.scale), StoredCapsuleCollider(m_Part, c.radius, c.height, c.direction, Vector3f()));
        ASSERT_NE(capsule->GetShape(), nullptr);
        EXPECT_FLOAT_EQ(capsule->GetShape()->GetRadius(), c.kitRadius) << c.height;
        EXPECT_FLOAT_EQ(capsule->GetShape()->GetHeight(), c.kitHeight) << c.height;
    }
    // A negative radius is floored, never handed on.
    CapsuleCollider* thin = Load<CapsuleCollider>(*Scaled(Vector3f(1, 1, 1)),
                                                  StoredCapsuleCollider(m_Part, -1.0f, 2.0f, 1, Vector3f()));
    ASSERT_NE(thin->GetShape(), nullptr);
    EXPECT_FLOAT_EQ(thin->GetShape()->GetRadius(), 0.00001f);
}

TEST_F(PrimitiveColliderTest, TheCapsuleLiesAlongItsDirection)
{
    EXPECT_TRUE(SameRotation(ToKit(CapsuleCollider::AxisRotation(0)), Quaternionf(0, 0, 0.70710677f, 0.70710677f)));
    EXPECT_TRUE(SameRotation(ToKit(CapsuleCollider::AxisRotation(2)), Quaternionf(0.70710677f, 0, 0, 0.70710677f)));
    for (int32_t other : {1, 3, -1})
        EXPECT_TRUE(SameRotation(ToKit(CapsuleCollider::AxisRotation(other)), Quaternionf(1, 0, 0, -4.371139e-08f)));

    // Radius 0.5 and height 3 along x: the caps' centres lie 2 apart on x.
    CapsuleCollider* lying =
        Load<CapsuleCollider>(*Scaled(Vector3f(1, 1, 1)), StoredCapsuleCollider(m_Part, 0.5f, 3.0f, 0, Vector3f(0, 1, 0)));
    ASSERT_NE(lying->GetShape(), nullptr);
    EXPECT_TRUE(SameRotation(lying->GetShape()->GetGlobalPose().rotation, Quaternionf(0, 0, 0.70710677f, 0.70710677f)));
    AABB bounds = lying->GetBounds();
    EXPECT_TRUE(Near(bounds.m_Center, Vector3f(0, 1, 0)));
    EXPECT_TRUE(Near(bounds.m_Extent, Vector3f(1.5f, 0.5f, 0.5f), 1e-4f));

    // On a body the turn is part of the shape's pose in the body's frame.
    Rigidbody* body = MakeBody("Body", Vector3f());
    m_Part.gameObject = body->GetGameObject()->GetInstanceID();
    CapsuleCollider* upright =
        Load<CapsuleCollider>(*body->GetGameObject(), StoredCapsuleCollider(m_Part, 0.5f, 3.0f, 2, Vector3f()));
    ASSERT_NE(upright->GetShape(), nullptr);
    physkit::Quat rotation = upright->GetShape()->GetLocalPose().rotation;
    EXPECT_NEAR(rotation.x, 0.70710677f, 1e-6f);
    EXPECT_NEAR(rotation.w, 0.70710677f, 1e-6f);
    EXPECT_NEAR(upright->GetBounds().m_Extent.z, 1.5f, 1e-4f);
}

TEST_F(PrimitiveColliderTest, ResetDefaultsWithNothingToFitToTakesTheDefaultsThroughTheSetters)
{
    Ormel::GameObject* bare = MakeGameObject("Bare", Vector3f());
    BoxCollider* box = AddCollider<BoxCollider>(*bare);
    SphereCollider* sphere = AddCollider<SphereCollider>(*bare);
    m_Part.gameObject = bare->GetInstanceID();
    CapsuleCollider* capsule = Load<CapsuleCollider>(*bare, StoredCapsuleCollider(m_Part, 3.0f, 9.0f, 2, Vector3f(1, 1, 1)));
    box->SetSize(Vector3f(3, 3, 3));
    box->SetCenter(Vector3f(1, 1, 1));
    sphere->SetRadius(2.0f);

    box->ResetDefaults();
    sphere->ResetDefaults();
    capsule->ResetDefaults();
    EXPECT_TRUE(Near(box->GetSize(), Vector3f(1, 1, 1)));
    EXPECT_TRUE(Near(box->GetCenter(), Vector3f(0, 0, 0)));
    EXPECT_TRUE(Near(FromKit(box->GetShape()->GetDimensions()), Vector3f(0.5f, 0.5f, 0.5f))) << "the shape follows";
    EXPECT_FLOAT_EQ(sphere->GetRadius(), 0.5f);
    EXPECT_FLOAT_EQ(sphere->GetShape()->GetRadius(), 0.5f);
    EXPECT_FLOAT_EQ(capsule->GetRadius(), 0.5f);
    EXPECT_FLOAT_EQ(capsule->GetHeight(), 1.0f);
    EXPECT_TRUE(Near(capsule->GetCenter(), Vector3f(0, 0, 0)));
    EXPECT_EQ(capsule->GetDirection(), 2) << "the direction is not the reset's";
}

TEST_F(PrimitiveColliderTest, SettingTheSameCentreStoresNothingNewButRePosesAndUpdatesTheMass)
{
    Rigidbody* body = MakeBody("Body", Vector3f());
    BoxCollider* own = AddCollider<BoxCollider>(*body->GetGameObject());
    own->SetCenter(Vector3f(0.0f, 0.0f, 2.0f));
    EXPECT_TRUE(Near(LocalPosition(*own), Vector3f(0.0f, 0.0f, 2.0f)));
    physkit::Actor* actor = body->GetActor();
    EXPECT_TRUE(Near(FromKit(actor->GetCMassLocalPose().position), Vector3f(0.0f, 0.0f, 2.0f), 1e-4f));

    // The kit's shape and centre of mass moved behind the collider's back: the same centre
    // puts both where the collider says.
    own->GetShape()->SetLocalPose(physkit::Pose());
    actor->SetCMassOffsetLocalPosition(physkit::Vec3{5.0f, 5.0f, 5.0f});
    own->SetCenter(Vector3f(0.0f, 0.0f, 2.0f));
    EXPECT_TRUE(Near(LocalPosition(*own), Vector3f(0.0f, 0.0f, 2.0f)));
    EXPECT_TRUE(Near(FromKit(actor->GetCMassLocalPose().position), Vector3f(0.0f, 0.0f, 2.0f), 1e-4f));

    // Below the body the centre is taken under the child's rotation and scale.
    Ormel::GameObject* child = MakeGameObject("Child", Vector3f(0.0f, 1.0f, 0.0f), body->GetGameObject());
    child->GetTransform()->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    SphereCollider* sphere = AddCollider<SphereCollider>(*child);
    sphere->SetCenter(Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Near(LocalPosition(*sphere), Vector3f(2.0f, 1.0f, 0.0f)));
    EXPECT_FLOAT_EQ(sphere->GetShape()->GetRadius(), 1.0f);
}

TEST_F(PrimitiveColliderTest, TransformChangesMoveAndResizeTheShape)
{
    Ormel::GameObject* wall = MakeGameObject("Wall", Vector3f(1.0f, 0.0f, 0.0f));
    BoxCollider* box = AddCollider<BoxCollider>(*wall);
    box->SetCenter(Vector3f(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(Near(FromKit(box->GetShape()->GetGlobalPose().position), Vector3f(1.0f, 1.0f, 0.0f)));
    wall->GetTransform()->SetWorldPosition(Vector3f(4.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Near(FromKit(box->GetShape()->GetGlobalPose().position), Vector3f(4.0f, 1.0f, 0.0f)));
    wall->GetTransform()->SetLocalScale(Vector3f(2.0f, 3.0f, 4.0f));
    EXPECT_TRUE(Near(FromKit(box->GetShape()->GetDimensions()), Vector3f(1.0f, 1.5f, 2.0f)));
    EXPECT_TRUE(Near(FromKit(box->GetShape()->GetGlobalPose().position), Vector3f(4.0f, 3.0f, 0.0f)));

    Rigidbody* body = MakeBody("Body", Vector3f());
    Ormel::GameObject* arm = MakeGameObject("Arm", Vector3f(1.0f, 0.0f, 0.0f), body->GetGameObject());
    CapsuleCollider* capsule = AddCollider<CapsuleCollider>(*arm);
    arm->GetTransform()->SetLocalPosition(Vector3f(3.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Near(LocalPosition(*capsule), Vector3f(3.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(Near(FromKit(body->GetActor()->GetCMassLocalPose().position), Vector3f(3.0f, 0.0f, 0.0f), 1e-4f))
        << "a shape below its body moves the body's centre of mass";
    arm->GetTransform()->SetLocalScale(Vector3f(2.0f, 4.0f, 2.0f));
    EXPECT_FLOAT_EQ(capsule->GetShape()->GetRadius(), 1.0f);
    EXPECT_FLOAT_EQ(capsule->GetShape()->GetHeight(), 2.0f);
}

TEST_F(PrimitiveColliderTest, ACollidersShapeFollowsItsParentsLaterScalePositionAndRotationIntoTheWorld)
{
    // A unit box one to the right of its parent, the parent scaled, moved and turned after the
    // box's shape was made: rays along z, before and after a step of the world, find the box
    // where the hierarchy puts it now. The box stands on its own (a static actor), and again
    // under a kinematic body added to the parent afterwards, as a UI panel adds one to its root:
    // there each change moves the body's centre of mass after the move to the parent's pose was
    // asked for, and the step must still put the body at that pose.
    for (bool kinematicParent : {false, true})
    {
        SCOPED_TRACE(kinematicParent ? "under a kinematic body" : "static");
        Ormel::GameObject* root = MakeGameObject("Root", Vector3f());
        Ormel::GameObject* field = MakeGameObject("Field", Vector3f(1.0f, 0.0f, 0.0f), root);
        BoxCollider* box = AddCollider<BoxCollider>(*field);
        if (kinematicParent)
        {
            Rigidbody* body = AddBody(*root);
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
        }
        ASSERT_NE(box->GetShape(), nullptr);
        ASSERT_EQ(box->GetAttachedRigidbody() != nullptr, kinematicParent);
        struct Ray2
        {
            float x, y;
            bool hits;
        };
        auto expectRays = [&](std::initializer_list<Ray2> rays, const char* after) {
            for (int stepped = 0; stepped < 2; ++stepped)
            {
                for (const Ray2& r : rays)
                {
                    RaycastHit hit;
                    bool hits = m_Manager->RaycastClosest(Ray(Vector3f(r.x, r.y, -10.0f), Vector3f(0.0f, 0.0f, 1.0f)), hit,
                                                          100.0f, -1) &&
                                hit.collider == box;
                    EXPECT_EQ(hits, r.hits) << after << (stepped ? ", stepped" : "") << ": the ray at (" << r.x << ", "
                                            << r.y << ")";
                }
                RunStep();
            }
        };
        expectRays({{1.3f, 0.0f, true}, {2.5f, 0.0f, false}}, "made");

        // Four times larger: the box's middle at 4, its half width 2; only the new size reaches
        // (5.5, 1.5), and the old place and size are gone.
        root->GetTransform()->SetLocalScale(Vector3f(4.0f, 4.0f, 4.0f));
        EXPECT_TRUE(Near(FromKit(box->GetShape()->GetDimensions()), Vector3f(2.0f, 2.0f, 2.0f)));
        expectRays({{5.5f, 1.5f, true}, {1.3f, 0.0f, false}}, "scaled up");

        // A quarter: the middle at 0.25, half width 0.125, where neither the unit box nor the
        // large one reaches.
        root->GetTransform()->SetLocalScale(Vector3f(0.25f, 0.25f, 0.25f));
        expectRays({{0.3f, 0.0f, true}, {5.5f, 1.5f, false}}, "scaled down");

        // Moved and turned a quarter about z: the box's middle goes to (10, 1).
        root->GetTransform()->SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f));
        root->GetTransform()->SetWorldPosition(Vector3f(10.0f, 0.0f, 0.0f));
        root->GetTransform()->SetLocalRotation(Quaternionf(0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f)));
        expectRays({{10.0f, 1.3f, true}, {11.0f, 0.0f, false}}, "moved and turned");
        DestroyObjectHighLevel(root);
    }
}

TEST_F(PrimitiveColliderTest, TheStoredFormsDescribeThemselvesAndWriteWhatTheyRead)
{
    Ormel::GameObject* holder = MakeGameObject("Holder", Vector3f());
    m_Part.gameObject = holder->GetInstanceID();
    m_Part.isTrigger = 1;
    struct Case
    {
        Collider* collider;
        dynamic_array<uint8_t> stored;
        int version;
        std::vector<std::string> fields;
    };
    const std::vector<std::string> base = {"m_Material:PPtr<PhysicMaterial>:2048", "m_IsTrigger:bool:2048",
                                           "m_Enabled:bool:257"};
    auto with = [&](std::vector<std::string> own) {
        std::vector<std::string> all = base;
        all.insert(all.end(), own.begin(), own.end());
        return all;
    };
    dynamic_array<uint8_t> boxForm = StoredBoxCollider(m_Part, Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    dynamic_array<uint8_t> sphereForm = StoredSphereCollider(m_Part, 7.0f, Vector3f(8, 9, 10));
    dynamic_array<uint8_t> capsuleForm = StoredCapsuleCollider(m_Part, 1.0f, 4.0f, 0, Vector3f(1, 2, 3));
    Case cases[] = {
        {Load<BoxCollider>(*holder, boxForm), boxForm, 2, with({"m_Size:Vector3f:2099200", "m_Center:Vector3f:2097152"})},
        {Load<SphereCollider>(*holder, sphereForm), sphereForm, 2,
         with({"m_Radius:float:2048", "m_Center:Vector3f:2097152"})},
        {Load<CapsuleCollider>(*holder, capsuleForm), capsuleForm, 1,
         with({"m_Radius:float:2048", "m_Height:float:2048", "m_Direction:int", "m_Center:Vector3f:2097152"})},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.collider->GetClassName());
        EXPECT_TRUE(c.collider->GetIsTrigger());
        TypeTree tree;
        std::vector<std::string> fields = StoredFields(*c.collider, tree);
        EXPECT_EQ(tree.m_Version, c.version);
        ASSERT_FALSE(fields.empty());
        EXPECT_EQ(std::vector<std::string>(fields.begin() + 1, fields.end()), c.fields);
        dynamic_array<uint8_t> written;
        WriteObjectToBuffer(*c.collider, written, kNoTransferFlags);
        EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), std::vector<uint8_t>(c.stored.begin(), c.stored.end()));
    }
}
