// The collider base: where a collider's shape lives (the nearest active body at or above it,
// or a static actor of its own) and how it follows bodies added and destroyed, re-parenting,
// layers, enabling and activation; trigger flags and what triggers do to a body's mass; the
// errors that leave a collider without a shape; continuous-collision skeletons; materials on
// shapes; a ray cast against one collider.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>

#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Physics/KitConversions.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Physics/PhysicsTestSupport.h"

namespace
{
// NaN is false in every ordered comparison, so a range check such as `x < min` does not catch it.
// The cases that pass it need a real finiteness test.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// World position, not the position relative to the actor. The shape is dereferenced unchecked, so
// callers must first assert that the collider has one.
Vector3f ShapePosition(const Collider& collider)
{
    return FromKit(collider.GetShape()->GetGlobalPose().position);
}

// True only for a shape on a non-dynamic actor with no body attached. The null test comes first
// and short-circuits, so a collider without a shape gives false instead of a crash.
bool IsStatic(const Collider& collider)
{
    return collider.GetShape() != nullptr && !collider.GetShape()->GetActor().IsDynamic() &&
           collider.GetAttachedRigidbody() == nullptr;
}

// The position is in the actor's own space, so the expected values do not depend on where the body
// stands in the world. The body must have an actor.
Vector3f CentreOfMass(Rigidbody& body)
{
    return FromKit(body.GetActor()->GetCMassLocalPose().position);
}
} // namespace

using ColliderTest = PhysicsTest;

// The three objects stand at heights 0, 1 and 2, so the shape's local height tells which body
// carries it: 1 under the middle body, 2 under the root.
TEST_F(ColliderTest, AShapeGoesOnTheNearestBodyAboveAndIsStaticWithoutOne)
{
    Rigidbody* root = MakeBody("Root", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody* middle = MakeBody("Middle", Vector3f(0.0f, 1.0f, 0.0f), root->GetGameObject());
    Ormel::GameObject* leaf = MakeGameObject("Leaf", Vector3f(0.0f, 2.0f, 0.0f), middle->GetGameObject());
    BoxCollider* box = AddCollider<BoxCollider>(*leaf);
    ASSERT_NE(box->GetShape(), nullptr);
    EXPECT_EQ(box->GetAttachedRigidbody(), middle);
    EXPECT_TRUE(Near(FromKit(box->GetShape()->GetLocalPose().position), Vector3f(0.0f, 1.0f, 0.0f)));

    // A body being destroyed is passed over: the walk goes on to the root.
    DestroyObjectHighLevel(middle);
    // The shape is fetched again through the collider after each change, since moving to another
    // body may replace it and leave an old pointer dangling.
    ASSERT_NE(box->GetShape(), nullptr);
    EXPECT_EQ(box->GetAttachedRigidbody(), root);
    EXPECT_TRUE(Near(FromKit(box->GetShape()->GetLocalPose().position), Vector3f(0.0f, 2.0f, 0.0f)));

    // The last body gone, a static box stays where the collider is.
    int staticShapes = GetDynamicsScene()->GetStaticShapeCount();
    DestroyObjectHighLevel(root);
    ASSERT_TRUE(IsStatic(*box));
    EXPECT_TRUE(Near(ShapePosition(*box), Vector3f(0.0f, 2.0f, 0.0f)));
    // The count was taken while the box still hung on the root's dynamic actor, so exactly one
    // more static shape means that the box moved over once.
    EXPECT_EQ(GetDynamicsScene()->GetStaticShapeCount(), staticShapes + 1);
    EXPECT_EQ(box->GetShape()->GetActor().userData, nullptr) << "a static actor of its own";
}

// The opposite order to the test above: the collider exists first, on a static actor, and the body
// arrives later on its parent.
TEST_F(ColliderTest, ABodyAddedAtRunTimeTakesTheShapesBelowIt)
{
    Ormel::GameObject* parent = MakeGameObject("Kart", Vector3f(5.0f, 0.0f, 0.0f));
    Ormel::GameObject* child = MakeGameObject("Bumper", Vector3f(5.0f, 0.0f, 2.0f), parent);
    SphereCollider* sphere = AddCollider<SphereCollider>(*child);
    ASSERT_TRUE(IsStatic(*sphere));
    // Taken after the sphere has made its static shape, so the later drop by one shows that this
    // shape was taken away and not left as a second copy in the scene.
    int staticShapes = GetDynamicsScene()->GetStaticShapeCount();

    Rigidbody* body = AddBody(*parent);
    ASSERT_NE(sphere->GetShape(), nullptr);
    EXPECT_EQ(sphere->GetAttachedRigidbody(), body);
    EXPECT_EQ(GetDynamicsScene()->GetStaticShapeCount(), staticShapes - 1) << "the static actor went with it";
    // World (5, 0, 2) less the body's (5, 0, 0) gives the local offset (0, 0, 2).
    EXPECT_TRUE(Near(FromKit(sphere->GetShape()->GetLocalPose().position), Vector3f(0.0f, 0.0f, 2.0f)));
}

TEST_F(ColliderTest, ReParentingMovesTheShapeToAnotherBodyAndUnderTheSameBodyKeepsIt)
{
    Rigidbody* first = MakeBody("First", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody* second = MakeBody("Second", Vector3f(10.0f, 0.0f, 0.0f));
    // An object without a body, itself below the first one. Moving the part under it changes the
    // parent but not the nearest body above.
    Ormel::GameObject* plain = MakeGameObject("Plain", Vector3f(0.0f, 3.0f, 0.0f), first->GetGameObject());
    Ormel::GameObject* part = MakeGameObject("Part", Vector3f(0.0f, 1.0f, 0.0f), first->GetGameObject());
    BoxCollider* box = AddCollider<BoxCollider>(*part);
    physkit::Shape* shape = box->GetShape();
    ASSERT_EQ(box->GetAttachedRigidbody(), first);

    // With the world position kept, the part stays at (0, 1, 0), so its pose relative to the first
    // body is unchanged too. The pointer comparison shows that the same shape lives on.
    part->GetTransform()->SetParent(plain->GetTransform(), kWorldPositionStays);
    EXPECT_EQ(box->GetShape(), shape) << "still below the same body: nothing is made anew";
    EXPECT_EQ(box->GetAttachedRigidbody(), first);

    part->GetTransform()->SetParent(second->GetGameObject()->GetTransform(), kWorldPositionStays);
    ASSERT_NE(box->GetShape(), nullptr);
    EXPECT_EQ(box->GetAttachedRigidbody(), second);
    // The old body must give the shape up, otherwise the collider would count on two actors at
    // once.
    EXPECT_EQ(first->GetActor()->GetShapeCount(), 0);
    // The part is still at world (0, 1, 0) and the second body at (10, 0, 0), which leaves (-10,
    // 1, 0) between them.
    EXPECT_TRUE(Near(FromKit(box->GetShape()->GetLocalPose().position), Vector3f(-10.0f, 1.0f, 0.0f)));

    part->GetTransform()->SetParent(nullptr, kWorldPositionStays);
    EXPECT_TRUE(IsStatic(*box));
}

// The collision group has the same number as the layer. Comparing the shape pointer before and
// after tells an update in place from a shape that was made again.
TEST_F(ColliderTest, ALayerChangeMovesTheShapeToItsGroupWithoutMakingItAnew)
{
    Ormel::GameObject* wall = MakeGameObject("Wall", Vector3f());
    BoxCollider* box = AddCollider<BoxCollider>(*wall);
    physkit::Shape* shape = box->GetShape();
    EXPECT_EQ(shape->GetGroup(), 0);
    wall->SetLayer(9);
    EXPECT_EQ(box->GetShape(), shape);
    EXPECT_EQ(shape->GetGroup(), 9);

    // A collider made on a layer starts in its group.
    Ormel::GameObject* other = MakeGameObject("Other", Vector3f());
    other->SetLayer(4);
    EXPECT_EQ(AddCollider<SphereCollider>(*other)->GetShape()->GetGroup(), 4);
}

// Three ways to have no shape: the collider's own enabled flag, the activity of its game object,
// and a disabled state that was already stored when the collider was loaded.
TEST_F(ColliderTest, ADisabledColliderOrAnInactiveGameObjectHasNoShape)
{
    Rigidbody* body = MakeBody("Body", Vector3f());
    CapsuleCollider* capsule = AddCollider<CapsuleCollider>(*body->GetGameObject());
    ASSERT_NE(capsule->GetShape(), nullptr);
    capsule->SetEnabled(false);
    EXPECT_EQ(capsule->GetShape(), nullptr);
    // The collider's pointer alone is not enough: a shape that was forgotten but not removed would
    // still be on the actor and go on colliding.
    EXPECT_EQ(body->GetActor()->GetShapeCount(), 0);
    capsule->SetEnabled(true);
    EXPECT_NE(capsule->GetShape(), nullptr);

    body->GetGameObject()->SetActive(false);
    EXPECT_EQ(capsule->GetShape(), nullptr);
    // Body and collider come back together here. The collider has to end up on the body's actor
    // and not on a static one of its own.
    body->GetGameObject()->SetActive(true);
    ASSERT_NE(capsule->GetShape(), nullptr);
    EXPECT_EQ(capsule->GetAttachedRigidbody(), body) << "on the body's actor back in the main scene";
    EXPECT_TRUE(body->IsInMainScene());

    Ormel::GameObject* stored = MakeGameObject("Stored", Vector3f());
    // A stored collider is tied to its game object by instance ID. With enabled at 0 the load must
    // finish without ever leaving a shape behind.
    StoredColliderPart disabled;
    disabled.gameObject = stored->GetInstanceID();
    disabled.enabled = 0;
    BoxCollider* box = Load<BoxCollider>(*stored, StoredBoxCollider(disabled, Vector3f(1, 1, 1), Vector3f()));
    EXPECT_FALSE(box->GetEnabled());
    EXPECT_EQ(box->GetShape(), nullptr);
}

// The mask 0x47 picks bits 0 to 2 (value 7), set on a trigger, and bit 6 (value 64), set as well
// when ray casts are not to hit triggers. 7 | 64 is the whole mask, so nothing else in it can be
// set unnoticed.
TEST_F(ColliderTest, TriggerShapesCarryTheTriggerFlagsAndAreHiddenFromRayCastsWhenTriggersAreNotHit)
{
    Ormel::GameObject* gate = MakeGameObject("Gate", Vector3f());
    BoxCollider* box = AddCollider<BoxCollider>(*gate);
    EXPECT_EQ(box->GetShape()->GetFlags() & 0x47u, 0u);
    box->SetIsTrigger(true);
    EXPECT_EQ(box->GetShape()->GetFlags() & 0x47u, 7u);

    // The box is a trigger already, so the next call repeats its value. A setter that returned
    // early on an unchanged value could leave the shape without the flag for the new setting.
    m_Manager->SetRaycastsHitTriggers(false);
    box->SetIsTrigger(true);
    EXPECT_EQ(box->GetShape()->GetFlags() & 0x47u, 7u | 64u);
    Ormel::GameObject* stored = MakeGameObject("Stored", Vector3f());
    StoredColliderPart trigger;
    trigger.gameObject = stored->GetInstanceID();
    trigger.isTrigger = 1;
    // The loading path has to read the manager's setting too, not just the setter.
    SphereCollider* sphere = Load<SphereCollider>(*stored, StoredSphereCollider(trigger, 0.5f, Vector3f()));
    EXPECT_EQ(sphere->GetShape()->GetFlags() & 0x47u, 7u | 64u);
    box->SetIsTrigger(false);
    EXPECT_EQ(box->GetShape()->GetFlags() & 0x47u, 0u) << "a solid shape is seen by ray casts again";
    // Puts the setting back to the state the first checks relied on. The checks above are all
    // EXPECT, which do not return on failure, so this line is still reached when one of them
    // fails.
    m_Manager->SetRaycastsHitTriggers(true);
}

// Solid shapes decide where the body's mass sits and how it resists turning. The amount of mass
// stays at 1 throughout, whatever the number of shapes.
TEST_F(ColliderTest, ATriggerChangesTheBodysMassDistributionAndNeverAddsToIt)
{
    Rigidbody* body = MakeBody("Body", Vector3f());
    BoxCollider* centre = AddCollider<BoxCollider>(*body->GetGameObject());
    Ormel::GameObject* side = MakeGameObject("Side", Vector3f(2.0f, 0.0f, 0.0f), body->GetGameObject());
    BoxCollider* offset = AddCollider<BoxCollider>(*side);
    // Two equal boxes at x = 0 and x = 2 balance at x = 1.
    EXPECT_TRUE(Near(CentreOfMass(*body), Vector3f(1.0f, 0.0f, 0.0f), 1e-4f));
    physkit::Vec3 twoBoxes = body->GetActor()->GetMassSpaceInertiaTensor();
    EXPECT_FLOAT_EQ(body->GetActor()->GetMass(), 1.0f);

    // No explicit update follows: the setter itself must recompute the distribution. About y, a
    // mass of 1 spread over both unit boxes gives 2 * (0.5 * 2 / 12 + 0.5 * 1) = 1.17, and one box
    // alone gives 2 / 12 = 0.17, well below half.
    offset->SetIsTrigger(true);
    EXPECT_TRUE(Near(CentreOfMass(*body), Vector3f(0.0f, 0.0f, 0.0f), 1e-4f));
    EXPECT_LT(body->GetActor()->GetMassSpaceInertiaTensor().y, twoBoxes.y * 0.5f);
    EXPECT_FLOAT_EQ(body->GetActor()->GetMass(), 1.0f) << "the body's mass is kept";

    // A trigger made on the body leaves the distribution as it is.
    Ormel::GameObject* far = MakeGameObject("Far", Vector3f(0.0f, 0.0f, -3.0f), body->GetGameObject());
    StoredColliderPart trigger;
    trigger.gameObject = far->GetInstanceID();
    trigger.isTrigger = 1;
    Load<SphereCollider>(*far, StoredSphereCollider(trigger, 1.0f, Vector3f()));
    // Forces a recompute with the trigger in place. Without it the check could pass merely because
    // nothing had been worked out again; a counted sphere at z = -3 would pull the centre away
    // from the origin.
    body->UpdateMassDistribution();
    EXPECT_TRUE(Near(CentreOfMass(*body), Vector3f(0.0f, 0.0f, 0.0f), 1e-4f));

    // Only triggers: the stored mass at the body's origin with a unit inertia.
    centre->SetIsTrigger(true);
    EXPECT_TRUE(Near(CentreOfMass(*body), Vector3f(0.0f, 0.0f, 0.0f)));
    // The centre was at the origin before as well, so it is the inertia that shows the fallback: a
    // leftover from the single unit box would be about 0.17 on each axis, not 1.
    physkit::Vec3 inertia = body->GetActor()->GetMassSpaceInertiaTensor();
    EXPECT_TRUE(Near(Vector3f(inertia.x, inertia.y, inertia.z), Vector3f(1.0f, 1.0f, 1.0f)));
}

// Bad input arrives by two paths with different outcomes. A load leaves the collider without a
// shape; a setter keeps the old value and the live shape. On both, a bad centre gives the pose
// message and a bad size, radius or height gives the other one.
TEST_F(ColliderTest, PosesAndDescriptorsTheKitCannotTakeLeaveNoShapeAndSayWhy)
{
    Rigidbody* body = MakeBody("Body", Vector3f());
    Ormel::GameObject* child = MakeGameObject("Child", Vector3f(0.0f, 1.0f, 0.0f), body->GetGameObject());
    StoredColliderPart part;
    part.gameObject = child->GetInstanceID();
    // The load is held as a function so that building the table creates nothing. Each collider is
    // made inside the loop, while that row's recorder is listening.
    struct Case
    {
        const char* what;
        std::function<Collider*()> load;
        const char* line;
    };
    // Both texts are compared whole in the loops below, so changing a single character of the
    // logged message fails the test.
    const char* invalidPose = "Invalid parameter because it was infinity or nan.";
    const char* illegal = "This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.";
    const Case cases[] = {
        {"centre not a number",
         [&] { return Load<BoxCollider>(*child, StoredBoxCollider(part, Vector3f(1, 1, 1), Vector3f(kNaN, 0, 0))); },
         invalidPose},
        {"centre infinite",
         [&] { return Load<SphereCollider>(*child, StoredSphereCollider(part, 1.0f, Vector3f(0, kInfinity, 0))); },
         invalidPose},
        {"size not a number",
         [&] { return Load<BoxCollider>(*child, StoredBoxCollider(part, Vector3f(1, kNaN, 1), Vector3f())); }, illegal},
        {"radius infinite", [&] { return Load<SphereCollider>(*child, StoredSphereCollider(part, kInfinity, Vector3f())); },
         illegal},
        {"height not a number",
         [&] { return Load<CapsuleCollider>(*child, StoredCapsuleCollider(part, 0.5f, kNaN, 1, Vector3f())); }, illegal},
    };
    for (const Case& c : cases)
    {
        // Must stand before the load, since it has to catch what the load logs. A new recorder for
        // each row keeps the count of one from including earlier rows.
        LogRecorder log;
        Collider* collider = c.load();
        EXPECT_EQ(collider->GetShape(), nullptr) << c.what;
        ASSERT_EQ(log.Count(), 1u) << c.what << "\n" << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].text, c.line) << c.what;
        EXPECT_EQ(log.GetMessages()[0].instanceID, collider->GetInstanceID()) << c.what;
        // Removes the row's collider so that the next one starts on a child with none. The shape
        // count of 0 after the loop then shows that no failed load left anything on the body's
        // actor.
        DestroyObjectHighLevel(collider);
    }
    EXPECT_EQ(body->GetActor()->GetShapeCount(), 0);

    // A live shape keeps its pose when a new centre cannot be placed.
    BoxCollider* box = AddCollider<BoxCollider>(*child);
    {
        LogRecorder log;
        box->SetCenter(Vector3f(0.0f, kNaN, 0.0f));
        EXPECT_EQ(log.CountContaining(invalidPose), 1) << log.Texts();
    }
    // Unlike a failed load, a failed setter leaves the shape alive, still at the child's offset of
    // (0, 1, 0) from the body.
    ASSERT_NE(box->GetShape(), nullptr);
    EXPECT_TRUE(Near(FromKit(box->GetShape()->GetLocalPose().position), Vector3f(0.0f, 1.0f, 0.0f)));
    EXPECT_TRUE(std::isfinite(box->GetCenter().y)) << "the setter keeps the old centre";

    // Run-time sizes, radii, heights and centres that are not finite: the loading path's
    // message, the old value kept, the shape as it was.
    SphereCollider* sphere = AddCollider<SphereCollider>(*MakeGameObject("Ball", Vector3f(5, 0, 0)));
    CapsuleCollider* capsule = AddCollider<CapsuleCollider>(*MakeGameObject("Pill", Vector3f(-5, 0, 0)));
    // Remembered from the live collider, so the final check compares with the actual default
    // instead of a number written here.
    const float capsuleHeight = capsule->GetHeight();
    // Like the load table, but each row also names its collider, whose bounds are compared around
    // the call.
    struct Setter
    {
        const char* what;
        Collider* collider;
        std::function<void()> set;
        const char* line;
    };
    const Setter setters[] = {
        {"box size NaN", box, [&] { box->SetSize(Vector3f(1, kNaN, 1)); }, illegal},
        {"sphere radius infinite", sphere, [&] { sphere->SetRadius(kInfinity); }, illegal},
        {"sphere centre NaN", sphere, [&] { sphere->SetCenter(Vector3f(kNaN, 0, 0)); }, invalidPose},
        {"capsule radius NaN", capsule, [&] { capsule->SetRadius(kNaN); }, illegal},
        {"capsule height infinite", capsule, [&] { capsule->SetHeight(-kInfinity); }, illegal},
        {"capsule centre infinite", capsule, [&] { capsule->SetCenter(Vector3f(0, 0, kInfinity)); }, invalidPose},
    };
    for (const Setter& c : setters)
    {
        SCOPED_TRACE(c.what);
        // Bounds are compared exactly, without a tolerance, because a shape that nothing touched
        // returns the very same numbers. One corner value for each axis is enough to notice a
        // resize or a move.
        const physkit::Bounds before = c.collider->GetShape()->GetWorldBounds();
        LogRecorder log;
        c.set();
        ASSERT_EQ(log.Count(), 1u) << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].text, c.line);
        EXPECT_EQ(log.GetMessages()[0].instanceID, c.collider->GetInstanceID());
        const physkit::Bounds after = c.collider->GetShape()->GetWorldBounds();
        EXPECT_EQ(after.min.x, before.min.x);
        EXPECT_EQ(after.max.y, before.max.y);
        EXPECT_EQ(after.max.z, before.max.z);
    }
    // Read after all the rows have run, so a value kept by one rejected call must also survive the
    // calls that follow it. These are the defaults, since none of the setters was given a usable
    // value.
    EXPECT_EQ(box->GetSize().y, 1.0f);
    EXPECT_EQ(sphere->GetRadius(), 0.5f);
    EXPECT_EQ(capsule->GetRadius(), 0.5f);
    EXPECT_EQ(capsule->GetHeight(), capsuleHeight);
    EXPECT_EQ(capsule->GetCenter().z, 0.0f);
}

// A refusal is simulated through a switch in the kit. It stays on for every actor requested until
// it is cleared, so the game objects are made first and only the collider and body creations meet
// it.
TEST_F(ColliderTest, AnActorTheKitCannotMakeIsReported)
{
    const char* line = "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";
    Ormel::GameObject* wall = MakeGameObject("Wall", Vector3f());
    Ormel::GameObject* kart = MakeGameObject("Kart", Vector3f());
    StoredColliderPart part;
    part.gameObject = wall->GetInstanceID();
    physkit::SetKitRefusesActors(true);
    LogRecorder log;
    BoxCollider* box = Load<BoxCollider>(*wall, StoredBoxCollider(part, Vector3f(1, 1, 1), Vector3f()));
    EXPECT_EQ(box->GetShape(), nullptr);
    EXPECT_EQ(log.CountContaining(line), 1) << log.Texts();
    // The message must point at the collider that failed, so that whoever reads the log can find
    // the object.
    EXPECT_EQ(log.GetMessages().back().instanceID, box->GetInstanceID());

    // A body without an actor cannot carry the shape either.
    log.Clear();
    AddBody(*kart);
    SphereCollider* sphere = AddCollider<SphereCollider>(*kart);
    EXPECT_EQ(sphere->GetShape(), nullptr);
    // At least one and not exactly one: the body and the collider are both created after the log
    // was cleared, and each may report the line.
    EXPECT_GE(log.CountContaining(line), 1) << log.Texts();
    physkit::SetKitRefusesActors(false);
    // Switching the collider off and on asks for its shape again, now that the kit accepts actors.
    sphere->SetEnabled(false);
    sphere->SetEnabled(true);
    EXPECT_NE(sphere->GetShape(), nullptr);
}

TEST_F(ColliderTest, ContinuousCollisionGivesShapesSkeletonsAndTheDynamicFlagForMode2)
{
    Rigidbody* body = MakeBody("Body", Vector3f());
    BoxCollider* box = AddCollider<BoxCollider>(*body->GetGameObject());
    box->SetSize(Vector3f(2.0f, 4.0f, 6.0f));
    physkit::Sdk* sdk = GetPhysicsSDK();
    // The count covers the whole SDK, so it is taken as a baseline and later compared by
    // difference instead of being expected to start at 0.
    int skeletons = sdk->GetCCDSkeletonCount();
    EXPECT_EQ(box->GetShape()->GetCCDSkeleton(), nullptr);

    body->SetCollisionDetectionMode(Rigidbody::kContinuous);
    physkit::CCDSkeleton* skeleton = box->GetShape()->GetCCDSkeleton();
    ASSERT_NE(skeleton, nullptr);
    // Plain continuous mode gives the shape a skeleton but not the 0x2000 flag; that one comes
    // with the dynamic mode below.
    EXPECT_EQ(box->GetShape()->GetFlags() & 0x2000u, 0u);
    // Half the half extents (1, 2, 3): the box's eight corners in the order of its mesh.
    const float expected[8][3] = {{0.5f, -1, -1.5f}, {0.5f, -1, 1.5f}, {0.5f, 1, -1.5f}, {0.5f, 1, 1.5f},
                                  {-0.5f, -1, -1.5f}, {-0.5f, -1, 1.5f}, {-0.5f, 1, -1.5f}, {-0.5f, 1, 1.5f}};
    // The order is fixed because the triangles index into it: x runs slowest, from plus to minus,
    // then y and z from minus to plus. Index 5 is 4 + 1: x minus, y minus, z plus, so (-0.5, -1,
    // 1.5).
    ASSERT_EQ(skeleton->GetVertices().size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(Near(FromKit(skeleton->GetVertices()[i]), Vector3f(expected[i][0], expected[i][1], expected[i][2])))
            << i;
    // Twelve triangles, two for each face. The first pair, 0 1 3 and 0 3 2, covers the face at x =
    // 0.5. The order within a triangle counts as well, since it sets which way the triangle faces.
    EXPECT_EQ(skeleton->GetTriangles(), (std::vector<uint32_t>{0, 1, 3, 0, 3, 2, 3, 7, 6, 3, 6, 2, 1, 5, 7, 1, 7, 3,
                                                              4, 6, 7, 4, 7, 5, 1, 0, 4, 5, 1, 4, 4, 0, 2, 4, 2, 6}));
    EXPECT_EQ(sdk->GetCCDSkeletonCount(), skeletons + 1);

    body->SetCollisionDetectionMode(Rigidbody::kContinuousDynamic);
    EXPECT_EQ(box->GetShape()->GetFlags() & 0x2000u, 0x2000u);
    // Added while the mode is already on, so these two must get their skeletons as they are made,
    // where the box got its own when the mode changed.
    SphereCollider* sphere = AddCollider<SphereCollider>(*body->GetGameObject());
    CapsuleCollider* capsule = AddCollider<CapsuleCollider>(*body->GetGameObject());
    // Changes the size after the skeleton exists. The skeleton has to follow, so its pointer is
    // fetched only afterwards: the default radius 0.5 would put the poles at 0.25, radius 2 puts
    // them at 1.
    sphere->SetRadius(2.0f);
    physkit::CCDSkeleton* octahedron = sphere->GetShape()->GetCCDSkeleton();
    ASSERT_NE(octahedron, nullptr);
    EXPECT_EQ(octahedron->GetVertices().size(), 6u);
    // Eight triangles: four fan out from the bottom pole 0 over the ring 1 to 4, and four close
    // the ring to the top pole 5.
    EXPECT_EQ(octahedron->GetTriangles(),
              (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4}));
    EXPECT_TRUE(Near(FromKit(octahedron->GetVertices()[0]), Vector3f(0.0f, -1.0f, 0.0f))) << "radius 2 at 0.5";
    EXPECT_TRUE(Near(FromKit(octahedron->GetVertices()[5]), Vector3f(0.0f, 1.0f, 0.0f)));
    physkit::CCDSkeleton* pill = capsule->GetShape()->GetCCDSkeleton();
    ASSERT_NE(pill, nullptr);
    // Two poles, 0 and 9, and two rings of four, 1 to 4 below and 5 to 8 above. That makes 4 + 8 +
    // 4 = 16 triangles, the middle eight forming the band between the rings.
    EXPECT_EQ(pill->GetVertices().size(), 10u);
    EXPECT_EQ(pill->GetTriangles(),
              (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3,
                                     3, 7, 8, 3, 8, 4, 4, 8, 5, 4, 5, 1, 9, 6, 5, 9, 7, 6, 9, 8, 7, 9, 5, 8}));
    // Radius 0.5 and height 1 leave 0.00001 between the caps: r 0.25, h 0.000005.
    EXPECT_NEAR(pill->GetVertices()[0].y, -0.250005f, 1e-6f);
    // The tolerance of 1e-6 is smaller than the offset of 5e-6, so a pill whose two rings had
    // collapsed into one plane would fail here.
    EXPECT_TRUE(Near(FromKit(pill->GetVertices()[1]), Vector3f(-0.25f, -0.000005f, 0.0f), 1e-6f));
    EXPECT_TRUE(Near(FromKit(pill->GetVertices()[8]), Vector3f(0.0f, 0.000005f, 0.25f), 1e-6f));
    EXPECT_NEAR(pill->GetVertices()[9].y, 0.250005f, 1e-6f);

    body->SetCollisionDetectionMode(Rigidbody::kDiscrete);
    EXPECT_EQ(box->GetShape()->GetCCDSkeleton(), nullptr);
    // Only the box's pointer is checked directly. Returning to the baseline covers the sphere's
    // and the capsule's skeletons as well.
    EXPECT_EQ(sdk->GetCCDSkeletonCount(), skeletons) << "every skeleton released";
}

TEST_F(ColliderTest, MaterialsReachTheShapeAndKindsWithoutThemSaySo)
{
    Ormel::GameObject* floor = MakeGameObject("Floor", Vector3f());
    BoxCollider* box = AddCollider<BoxCollider>(*floor);
    EXPECT_EQ(box->GetShape()->GetMaterial(), 0) << "the default material";
    PhysicMaterial* ice = MakeMaterial();
    // Makes sure that the new index differs from the default 0, so the comparison below cannot
    // pass with the shape's material unchanged.
    ASSERT_GT(ice->GetMaterialIndex(), 2);
    box->SetMaterial(PPtr<PhysicMaterial>(ice));
    EXPECT_EQ(box->GetShape()->GetMaterial(), ice->GetMaterialIndex());

    auto* wheel = AddCollider<WheelCollider>(*floor);
    // Started after the wheel was added, so that whatever its creation logs is not counted and the
    // first message is the setter's.
    LogRecorder log;
    wheel->SetMaterial(PPtr<PhysicMaterial>(ice));
    EXPECT_EQ(log.CountContaining("Setting the Material property is not supported for Colliders of type WheelCollider."),
              1)
        << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].instanceID, wheel->GetInstanceID());
    EXPECT_EQ(wheel->GetMaterial(), PPtr<PhysicMaterial>(ice)) << "stored all the same";
    // The setter keeps the material in memory, yet the wheel's stored fields must not name it. The
    // search is for a substring, so a longer field path that contains the name fails too.
    TypeTree tree;
    for (const std::string& field : StoredFields(*wheel, tree))
        EXPECT_EQ(field.find("m_Material"), std::string::npos) << "kinds without materials store none";
}

// The crate is 2 deep and centred at z = 5, so its near face is at z = 4. A ray from the origin
// along z hits there, its normal pointing back at the origin, and a reach of 3 falls short.
TEST_F(ColliderTest, ARayCastAgainstOneColliderAndTheBoundsOfItsShape)
{
    Ormel::GameObject* crate = MakeGameObject("Crate", Vector3f(0.0f, 0.0f, 5.0f));
    BoxCollider* box = AddCollider<BoxCollider>(*crate);
    box->SetSize(Vector3f(2.0f, 2.0f, 2.0f));
    RaycastHit hit{};
    // An infinite distance is a valid reach here, not rejected input.
    ASSERT_TRUE(box->ClosestRaycast(Ray(Vector3f(), Vector3f(0.0f, 0.0f, 1.0f)), std::numeric_limits<float>::infinity(), hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_TRUE(Near(hit.point, Vector3f(0.0f, 0.0f, 4.0f), 1e-3f));
    EXPECT_TRUE(Near(hit.normal, Vector3f(0.0f, 0.0f, -1.0f), 1e-3f));
    EXPECT_FALSE(box->ClosestRaycast(Ray(Vector3f(), Vector3f(0.0f, 0.0f, 1.0f)), 3.0f, hit));

    AABB bounds = box->GetBounds();
    EXPECT_TRUE(Near(bounds.m_Center, Vector3f(0.0f, 0.0f, 5.0f)));
    // The extent is half the size: 2 / 2 = 1.
    EXPECT_TRUE(Near(bounds.m_Extent, Vector3f(1.0f, 1.0f, 1.0f)));
    // Without a shape the ray cast must report a miss, and the bounds shrink to a point at the
    // crate's place instead of falling back to the world origin.
    box->SetEnabled(false);
    EXPECT_FALSE(box->ClosestRaycast(Ray(Vector3f(), Vector3f(0.0f, 0.0f, 1.0f)), FLT_MAX, hit));
    bounds = box->GetBounds();
    EXPECT_TRUE(Near(bounds.m_Center, Vector3f(0.0f, 0.0f, 5.0f)));
    EXPECT_TRUE(Near(bounds.m_Extent, Vector3f(0.0f, 0.0f, 0.0f)));
}
