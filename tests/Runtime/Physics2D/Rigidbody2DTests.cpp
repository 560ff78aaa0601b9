// Rigidbody2D: the stored mass whatever the shapes, fixed angles, sleeping modes, the checks
// on load, kinematic switches, the colliders it gathers and hands back, transform changes
// from outside the step (poses that are not finite refused) and the animator's root motion.

#include <cmath>
#include <limits>

#include "Runtime/Animation/RootMotionData.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Physics2DUtility.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Physics2D/Physics2DStoredForms.h"
#include "tests/Runtime/Physics2D/Physics2DTestSupport.h"

namespace rigidbody2_d
{
using Ormel::GameObject;

// Fixture for the tests below. Each of them builds a small scene, reads results straight from the
// Box2D body behind the component and steps the world when movement matters. The two helpers cover
// what a test may need before its first step: a body loaded from chosen stored values, and a world
// without gravity.
class Rigidbody2DTest : public Physics2DTest
{
protected:
    // Goes through the stored form and not through setters, so the values pass the checks made on
    // load. The cast holds because the class asked for is kClassRigidbody2D.
    Rigidbody2D* LoadBody(GameObject* gameObject, const StoredRigidbody2DValues& values)
    {
        return static_cast<Rigidbody2D*>(Load(gameObject, kClassRigidbody2D, StoredRigidbody2D(gameObject->GetInstanceID(), values)));
    }
    // Replaces the loaded settings by the defaults of StoredSettings2D with zero gravity. Tests
    // call it before stepping when a body has to stay put or keep its speed.
    void Weightless()
    {
        StoredSettings2D weightless;
        weightless.gravity = Vector2f(0.0f, 0.0f);
        LoadSettings(StoredPhysics2DSettings(weightless));
    }
};

TEST_F(Rigidbody2DTest, TheStoredMassHoldsWhateverTheShapesAndTriggersAddNothing)
{
    GameObject* crate = Make("Crate");
    // The body exists before the box, so the box's arrival is what could disturb the mass of 5.
    LoadBody(crate, {.mass = 5.0f});
    BoxCollider2D* box = static_cast<BoxCollider2D*>(CreateAndAddComponent(*crate, kClassBoxCollider2D, nullptr));
    box->SetSize(Vector2f(10.0f, 10.0f));
    b2Body* body = BodyOf(crate);
    EXPECT_FLOAT_EQ(body->GetMass(), 5.0f);
    // The shape's inertia scaled to the stored mass: m (w² + h²) / 12.
    EXPECT_NEAR(body->GetInertia(), 5.0f * 200.0f / 12.0f, 1e-2f);

    // The child has no body of its own, so its circle joins the crate's body. The ASSERT matters:
    // if the circle sat on another body, the unchanged mass below would prove nothing.
    GameObject* sensor = Make("Sensor");
    T(sensor)->SetParent(T(crate), kLocalPositionStays);
    T(sensor)->SetLocalPosition(Vector3f(30.0f, 0.0f, 0.0f));
    Load(sensor, kClassCircleCollider2D, StoredCircleCollider2D(sensor->GetInstanceID(), 5.0f, Vector2f(0.0f, 0.0f), true));
    ASSERT_EQ(Get<CircleCollider2D>(sensor)->GetFixture(0)->GetBody(), body);
    EXPECT_FLOAT_EQ(body->GetMass(), 5.0f);
    EXPECT_NEAR(body->GetInertia(), 5.0f * 200.0f / 12.0f, 1e-2f);
    // A trigger at x = 30 that counted would pull the centre of mass towards itself.
    EXPECT_NEAR(body->GetLocalCenter().x, 0.0f, 1e-5f);

    // The same circle as a solid moves the centre of mass and adds inertia, not mass.
    Get<CircleCollider2D>(sensor)->SetIsTrigger(false);
    EXPECT_FLOAT_EQ(body->GetMass(), 5.0f);
    // At equal density the areas are 100 for the box and 25π ≈ 78.5 for the circle, which puts the
    // centre near 30 × 78.5 / 178.5 ≈ 13.2. The bound of 10 leaves room and still rules out a
    // centre left at the box.
    EXPECT_GT(body->GetLocalCenter().x, 10.0f);
    EXPECT_GT(body->GetInertia(), 5.0f * 200.0f / 12.0f * 2.0f);

    // Without any solid shape the mass is still the stored one.
    GameObject* bare = Make("Bare");
    LoadBody(bare, {.mass = 3.0f});
    EXPECT_FLOAT_EQ(BodyOf(bare)->GetMass(), 3.0f);
    // With no shape to derive it from, the inertia is 1 and not 0, so the body can still be turned
    // by a torque.
    EXPECT_FLOAT_EQ(BodyOf(bare)->GetInertia(), 1.0f);
}

TEST_F(Rigidbody2DTest, AFixedAngleNeverTurns)
{
    GameObject* crate = Make("Crate");
    LoadBody(crate, {.fixedAngle = 1});
    CreateAndAddComponent(*crate, kClassBoxCollider2D, nullptr);
    b2Body* body = BodyOf(crate);
    // Box2D treats zero inertia as an infinite resistance to turning: torques and off-centre
    // impulses are multiplied by an inverse inertia of 0. That is why the angle can be compared
    // exactly further down.
    EXPECT_EQ(body->GetInertia(), 0.0f);
    body->ApplyTorque(100.0f, true);
    // The impulse acts away from the centre. With the arm (0.5, 0.5) it would give an angular
    // impulse of 0.5 × 5 = 2.5 to a body free to turn.
    body->ApplyLinearImpulse(b2Vec2(0.0f, 5.0f), b2Vec2(0.5f, 0.5f), true);
    // A ramp under one corner.
    GameObject* ramp = Make("Ramp", {kClassBoxCollider2D});
    T(ramp)->SetLocalPosition(Vector3f(0.6f, -1.0f, 0.0f));
    T(ramp)->SetLocalEulerAngles(Vector3f(0.0f, 0.0f, 40.0f));
    Step(60);
    EXPECT_EQ(body->GetAngle(), 0.0f);
    EXPECT_EQ(body->GetAngularVelocity(), 0.0f);
    // The transform is checked too, since the write-back after a step could bring in a turn the
    // body never had.
    EXPECT_NEAR(ZAngleOfRotation(T(crate)->GetWorldRotation()), 0.0f, 1e-6f);
}

TEST_F(Rigidbody2DTest, SleepingModesDecideHowABodyStartsAndWhetherItSleeps)
{
    GameObject* asleep = Make("Asleep");
    // Gravity is still on here. A body that was awake would have fallen during the five steps, so
    // an exact y of 0 shows that it was never simulated.
    LoadBody(asleep, {.sleepingMode = 2});
    EXPECT_FALSE(BodyOf(asleep)->IsAwake());
    Step(5);
    EXPECT_FALSE(BodyOf(asleep)->IsAwake());
    EXPECT_EQ(BodyOf(asleep)->GetPosition().y, 0.0f);

    // A falling body is never still enough to sleep, so gravity has to go before the other two
    // modes can be told apart.
    Weightless();
    GameObject* restless = Make("Restless");
    LoadBody(restless, {.sleepingMode = 0});
    GameObject* resting = Make("Resting");
    LoadBody(resting, {.sleepingMode = 1});
    EXPECT_TRUE(BodyOf(resting)->IsAwake());
    // Box2D puts a body to sleep after about half a second of rest. Sixty steps of 0.02 s are 1.2
    // s, enough for mode 1 to fall asleep and for mode 0 to show that it does not.
    Step(60);
    EXPECT_TRUE(BodyOf(restless)->IsAwake());
    EXPECT_FALSE(BodyOf(resting)->IsAwake());
}

TEST_F(Rigidbody2DTest, StoredValuesOutOfRangeLoadChecked)
{
    struct Case
    {
        const char* what;
        StoredRigidbody2DValues stored;
        // A plain function pointer, so the lambdas in the table must not capture anything. They
        // see only the body they are given.
        void (*check)(const Rigidbody2D&);
    };
    const Case cases[] = {
        {"interpolation 3, sleeping mode 3, detection 9", {.interpolate = 3, .sleepingMode = 3, .collisionDetection = 9},
         [](const Rigidbody2D& r) {
             // An unknown enum value falls back to one fixed mode and is not clamped to the
             // nearest: detection 9 becomes discrete, though 1 would be the closer valid value.
             EXPECT_EQ(r.GetInterpolation(), Rigidbody2D::kNoInterpolation);
             EXPECT_EQ(r.GetSleepingMode(), Rigidbody2D::kStartAwake);
             EXPECT_EQ(r.GetCollisionDetection(), Rigidbody2D::kDiscrete);
             EXPECT_TRUE(r.GetBody()->IsAwake());
         }},
        {"mass -1, drags out of range", {.mass = -1.0f, .linearDrag = kNaN, .angularDrag = -5.0f},
         [](const Rigidbody2D& r) {
             // A mass of zero or less would leave a dynamic body without a usable inverse mass, so
             // -1 is raised to the lower limit of 0.0001. The Box2D body must hold the same value
             // as the component.
             EXPECT_FLOAT_EQ(r.GetMass(), 0.0001f);
             EXPECT_FLOAT_EQ(r.GetBody()->GetMass(), 0.0001f);
             // Both kinds of bad drag end at 0: the one that is not a number and the negative one.
             EXPECT_EQ(r.GetLinearDrag(), 0.0f);
             EXPECT_EQ(r.GetAngularDrag(), 0.0f);
             EXPECT_EQ(r.GetBody()->GetAngularDamping(), 0.0f);
         }},
        {"huge values", {.mass = 2e6f, .gravityScale = -5e6f},
         [](const Rigidbody2D& r) {
             EXPECT_FLOAT_EQ(r.GetMass(), 1000000.0f);
             // The limit applies to the magnitude and the sign survives: -5e6 becomes -1e6, so the
             // body still falls upwards.
             EXPECT_FLOAT_EQ(r.GetGravityScale(), -1000000.0f);
         }},
        {"gravity scale not a number, odd flag bytes", {.gravityScale = kNaN, .fixedAngle = 7, .isKinematic = 2, .collisionDetection = 1},
         [](const Rigidbody2D& r) {
             // The fallback here is 1 and not 0 as for the drags, so a damaged value leaves the
             // body under normal gravity.
             EXPECT_FLOAT_EQ(r.GetGravityScale(), 1.0f);
             // Any non-zero byte counts as true, here 7 and 2.
             EXPECT_TRUE(r.GetFixedAngle());
             EXPECT_TRUE(r.GetIsKinematic());
             EXPECT_EQ(r.GetBody()->GetType(), b2_kinematicBody);
             EXPECT_TRUE(r.GetBody()->IsBullet());
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new game object for each case, so that no value carries over from the one before.
        GameObject* gameObject = Make("Loaded");
        c.check(*LoadBody(gameObject, c.stored));
    }
}

TEST_F(Rigidbody2DTest, BecomingKinematicStopsTheBodyAndDynamicAgainRestoresItsMass)
{
    GameObject* cart = Make("Cart");
    LoadBody(cart, {.mass = 4.0f});
    CreateAndAddComponent(*cart, kClassBoxCollider2D, nullptr);
    Rigidbody2D* rigidbody = Get<Rigidbody2D>(cart);
    b2Body* body = rigidbody->GetBody();
    // Speeds in both axes and a spin, so that each component has something to lose when the body
    // turns kinematic.
    body->SetLinearVelocity(b2Vec2(3.0f, 4.0f));
    body->SetAngularVelocity(2.0f);
    rigidbody->SetIsKinematic(true);
    EXPECT_EQ(body->GetType(), b2_kinematicBody);
    EXPECT_EQ(body->GetLinearVelocity().x, 0.0f);
    EXPECT_EQ(body->GetLinearVelocity().y, 0.0f);
    EXPECT_EQ(body->GetAngularVelocity(), 0.0f);
    Step();
    // Gravity is on, so an unchanged height shows that the kinematic body ignores it.
    EXPECT_EQ(body->GetPosition().y, 0.0f);

    rigidbody->SetIsKinematic(false);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    // Box2D drops the mass of a body that is not dynamic, so the stored 4 has to be applied again
    // on the way back. The body must also be awake, or it would hang in the air until something
    // touched it.
    EXPECT_FLOAT_EQ(body->GetMass(), 4.0f);
    EXPECT_TRUE(body->IsAwake());
}

TEST_F(Rigidbody2DTest, ARigidBodyGathersTheCollidersBelowItAndHandsThemOnWhenItGoes)
{
    GameObject* vehicle = Make("Vehicle", {kClassBoxCollider2D});
    GameObject* wheel = Make("Wheel", {kClassCircleCollider2D});
    T(wheel)->SetParent(T(vehicle), kLocalPositionStays);
    T(wheel)->SetLocalPosition(Vector3f(1.0f, -1.0f, 0.0f));
    BoxCollider2D* box = Get<BoxCollider2D>(vehicle);
    CircleCollider2D* circle = Get<CircleCollider2D>(wheel);
    // Colliders without a rigid body above them start on the shared ground body. This is the state
    // that the last checks of the test return to.
    ASSERT_EQ(box->GetFixture(0)->GetBody(), GetPhysics2DGroundBody());
    ASSERT_EQ(circle->GetFixture(0)->GetBody(), GetPhysics2DGroundBody());

    Rigidbody2D* rigidbody = static_cast<Rigidbody2D*>(CreateAndAddComponent(*vehicle, kClassRigidbody2D, nullptr));
    // A Box2D fixture belongs to one body for its whole life, so a collider that changes body gets
    // new fixtures. That is why each check asks for GetFixture(0) again and does not keep a
    // pointer.
    EXPECT_EQ(box->GetFixture(0)->GetBody(), rigidbody->GetBody());
    EXPECT_EQ(circle->GetFixture(0)->GetBody(), rigidbody->GetBody());
    EXPECT_EQ(circle->GetAttachedRigidbody(), rigidbody);

    // A rigid body of the wheel's own, removed again, hands the wheel back to the vehicle.
    Rigidbody2D* wheelBody = static_cast<Rigidbody2D*>(CreateAndAddComponent(*wheel, kClassRigidbody2D, nullptr));
    // The nearest rigid body wins: the wheel's own takes the circle, while the vehicle's body
    // stands further up the hierarchy.
    EXPECT_EQ(circle->GetFixture(0)->GetBody(), wheelBody->GetBody());
    DestroyObjectHighLevel(wheelBody);
    EXPECT_EQ(circle->GetFixture(0)->GetBody(), rigidbody->GetBody());

    // On an inactive game object the colliders lose their fixtures with the body.
    vehicle->SetActive(false);
    EXPECT_EQ(rigidbody->GetBody(), nullptr);
    EXPECT_EQ(box->GetFixtureCount(), 0);
    EXPECT_EQ(circle->GetFixtureCount(), 0);
    vehicle->SetActive(true);
    // An ASSERT, because the new body is used in the next line. It is also compared afresh, as the
    // one from before the deactivation is gone.
    ASSERT_NE(rigidbody->GetBody(), nullptr);
    EXPECT_EQ(circle->GetFixture(0)->GetBody(), rigidbody->GetBody());

    // Destroyed on an active game object, the colliders go to the ground body.
    DestroyObjectHighLevel(rigidbody);
    EXPECT_EQ(box->GetFixture(0)->GetBody(), GetPhysics2DGroundBody());
    EXPECT_EQ(circle->GetFixture(0)->GetBody(), GetPhysics2DGroundBody());
    // Only the ground body is left, so neither the wheel's body nor the vehicle's outlived its
    // component.
    EXPECT_EQ(World().GetBodyCount(), 1);
}

TEST_F(Rigidbody2DTest, MovingTransformsFromOutsideTheStepMovesTheBodies)
{
    Weightless();
    GameObject* parent = Make("Parent");
    GameObject* child = Make("Child");
    T(child)->SetParent(T(parent), kLocalPositionStays);
    T(child)->SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    LoadBody(child, {.interpolate = 1});
    // The first step alone may not give a previous pose; after two steps there is a pair to
    // interpolate between, which the ASSERT makes sure of.
    Step();
    Step();
    ASSERT_TRUE(Get<Rigidbody2D>(child)->GetMotionRecord().hasPreviousPose);

    // A parent moved by a script carries the child's body along and ends its interpolation.
    T(parent)->SetLocalPosition(Vector3f(0.0f, 10.0f, 0.0f));
    EXPECT_FLOAT_EQ(BodyOf(child)->GetPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(BodyOf(child)->GetPosition().y, 10.0f);
    // Had the record survived, the next interpolated frame would draw the child somewhere between
    // y = 0 and y = 10 instead of at its new place.
    EXPECT_FALSE(Get<Rigidbody2D>(child)->GetMotionRecord().hasPreviousPose);

    // The parent is not rotated, so the local 45 degrees are also the world angle, about 0.785
    // radians in the body.
    T(child)->SetLocalEulerAngles(Vector3f(0.0f, 0.0f, 45.0f));
    EXPECT_NEAR(BodyOf(child)->GetAngle(), 45.0f * kPhysics2DDegreesToRadians, 1e-5f);
}

TEST_F(Rigidbody2DTest, RootMotionDrivesKinematicAndDynamicBodies)
{
    Weightless();
    GameObject* puppet = Make("Puppet");
    LoadBody(puppet, {.isKinematic = 1});
    // The z of 3 and the weight of 1 play no part in the checks on the kinematic body, which takes
    // x, y and the turn about z.
    RootMotionData motion{Vector3f(1.0f, 2.0f, 3.0f), ZRotation(1.5f), 1.0f, false};
    MessageData data;
    // The message carries a pointer to motion, so didApply is set on this very object and the
    // second send below sees it.
    data.SetData(&motion, kMessageParameterAnimatorMove);
    puppet->SendMessageAny(kAnimatorMoveBuiltin, data);
    EXPECT_TRUE(motion.didApply);
    // No step has run: a kinematic body takes the new pose at once, while the dynamic one further
    // down gets speeds and moves in the next step.
    EXPECT_FLOAT_EQ(BodyOf(puppet)->GetPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(BodyOf(puppet)->GetPosition().y, 2.0f);
    EXPECT_NEAR(BodyOf(puppet)->GetAngle(), 1.5f, 1e-5f);

    // A motion already applied moves nothing more.
    puppet->SendMessageAny(kAnimatorMoveBuiltin, data);
    // Applied twice, the delta would have brought x to 2.
    EXPECT_FLOAT_EQ(BodyOf(puppet)->GetPosition().x, 1.0f);

    GameObject* runner = Make("Runner");
    Rigidbody2D* rigidbody = LoadBody(runner, {.angularDrag = 0.5f});
    b2Body* body = rigidbody->GetBody();
    // These speeds and the drag of 0.5 are what the motion must keep or give back: the fall along
    // y straight away, the spin and the drag after the turn.
    body->SetLinearVelocity(b2Vec2(0.0f, -3.0f));
    body->SetAngularVelocity(0.25f);
    // Across the transform's up axis the animation sets the speed; along it the simulation
    // keeps its own with gravity weight 1.
    RootMotionData run{Vector3f(0.1f, 0.5f, 0.0f), ZRotation(0.2f), 1.0f, false};
    rigidbody->AnimatorMove(run);
    EXPECT_TRUE(run.didApply);
    EXPECT_NEAR(body->GetLinearVelocity().x, 0.1f / 0.02f, 1e-4f);
    // The animation's own 0.5 along y would have meant 0.5 / 0.02 = 25.
    EXPECT_NEAR(body->GetLinearVelocity().y, -3.0f, 1e-4f);
    EXPECT_NEAR(body->GetAngularVelocity(), 0.2f / 0.02f, 1e-4f);
    // Damping is off during the turn so that it arrives in full. With 0.5, Box2D would scale the
    // speed of 10 by 1 / (1 + 0.02 × 0.5) to about 9.9, and the body would stop at 0.198 instead
    // of 0.2.
    EXPECT_EQ(body->GetAngularDamping(), 0.0f);
    EXPECT_TRUE(rigidbody->GetMotionRecord().angularOverride);

    // The next step turns the body to the target and ends the turn.
    Step();
    EXPECT_NEAR(body->GetAngle(), 0.2f, 1e-4f);
    EXPECT_FALSE(rigidbody->GetMotionRecord().angularOverride);
    // The spin returns to the 0.25 from before the motion and not to the 10 that drove the turn.
    EXPECT_FLOAT_EQ(body->GetAngularVelocity(), 0.25f);
    EXPECT_FLOAT_EQ(body->GetAngularDamping(), 0.5f);

    // A turn whose body a script put to sleep still ends with the next step.
    RootMotionData turn{Vector3f(0.0f, 0.0f, 0.0f), ZRotation(0.4f), 1.0f, false};
    rigidbody->AnimatorMove(turn);
    // The solver skips a sleeping body, so the end of the override cannot depend on the body
    // having been simulated. Otherwise the zero damping would stay for good.
    body->SetAwake(false);
    Step();
    EXPECT_FALSE(rigidbody->GetMotionRecord().angularOverride);
    EXPECT_FLOAT_EQ(body->GetAngularDamping(), 0.5f);

    // A delta, turn or weight that is not finite is refused for either kind of body, which
    // keeps its pose and speed; the motion counts as applied so nobody else moves by it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const b2Vec2 runnerVelocity = body->GetLinearVelocity();
    // One bad value in each entry and the rest valid, so each check has to catch its own: x, y,
    // the rotation and the gravity weight.
    const RootMotionData refused[] = {{Vector3f(nan, 0.0f, 0.0f), ZRotation(0.1f), 1.0f, false},
                                      {Vector3f(0.0f, infinity, 0.0f), ZRotation(0.1f), 1.0f, false},
                                      {Vector3f(0.1f, 0.0f, 0.0f), Quaternionf(nan, 0.0f, 0.0f, 1.0f), 1.0f, false},
                                      {Vector3f(0.1f, 0.0f, 0.0f), ZRotation(0.1f), nan, false}};
    for (const RootMotionData& given : refused)
    {
        for (GameObject* mover : {puppet, runner})
        {
            SCOPED_TRACE(mover->GetName());
            // Each mover gets its own copy, because the call sets didApply, and a motion already
            // applied would be skipped without a word in the log.
            RootMotionData bad = given;
            // A new recorder for each call, so the expected count is 1 and not a running total.
            LogRecorder log;
            Get<Rigidbody2D>(mover)->AnimatorMove(bad);
            EXPECT_EQ(log.CountContaining("cannot take a root motion"), 1) << log.Texts();
            EXPECT_TRUE(bad.didApply);
        }
        EXPECT_FLOAT_EQ(BodyOf(puppet)->GetPosition().x, 1.0f);
        EXPECT_FLOAT_EQ(BodyOf(puppet)->GetPosition().y, 2.0f);
        EXPECT_NEAR(BodyOf(puppet)->GetAngle(), 1.5f, 1e-5f);
        EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, runnerVelocity.x);
        EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, runnerVelocity.y);
    }
}

TEST_F(Rigidbody2DTest, APoseThatIsNotFiniteNeverReachesTheLibrary)
{
    GameObject* ground = Make("Ground", {kClassBoxCollider2D});
    GameObject* resting = Make("Resting", {kClassRigidbody2D, kClassBoxCollider2D});
    // The boxes are one unit high: the ground's top is at 0.5, and a box centred at y = 1 rests
    // exactly on it.
    T(resting)->SetLocalPosition(Vector3f(0.0f, 1.0f, 0.0f));
    GameObject* moved = Make("Moved", {kClassRigidbody2D, kClassBoxCollider2D});
    T(moved)->SetLocalPosition(Vector3f(5.0f, 0.0f, 0.0f));
    T(moved)->SetLocalEulerAngles(Vector3f(0.0f, 0.0f, 30.0f));
    Step(50);
    // The box must be at rest before any bad pose is given, or a later shift could not be blamed
    // on one.
    ASSERT_NEAR(T(resting)->GetWorldPosition().y, 1.0f, 0.02f);

    struct Case
    {
        const char* what;
        Vector3f position;
        Quaternionf rotation;
    };
    const Case cases[] = {
        {"position NaN", Vector3f(kNaN, 2.0f, 0.0f), Quaternionf::identity()},
        {"position infinite", Vector3f(1.0f, kInfinity, 0.0f), Quaternionf::identity()},
        {"rotation NaN", Vector3f(5.0f, 0.0f, 0.0f), Quaternionf(kNaN, 0.0f, 0.0f, 1.0f)},
    };
    for (const Case& bad : cases)
    {
        SCOPED_TRACE(bad.what);
        // Read inside the loop, since nothing holds the moved body up and it falls on during the
        // 20 steps of each pass.
        const b2Vec2 goodPosition = BodyOf(moved)->GetPosition();
        const float goodAngle = BodyOf(moved)->GetAngle();
        LogRecorder log;
        T(moved)->SetWorldPositionAndRotation(bad.position, bad.rotation);
        // Exactly one message, and it names the game object whose pose was refused.
        EXPECT_EQ(log.CountContaining("'Moved'"), 1) << log.Texts();
        EXPECT_FLOAT_EQ(BodyOf(moved)->GetPosition().x, goodPosition.x);
        EXPECT_FLOAT_EQ(BodyOf(moved)->GetPosition().y, goodPosition.y);
        EXPECT_FLOAT_EQ(BodyOf(moved)->GetAngle(), goodAngle);
        // Stepping on is the real test: a NaN inside Box2D could spread through contacts or the
        // collision tree to bodies that were never touched.
        Step(20);
        // The other body still rests on the static box, and the static box stays where it is.
        EXPECT_NEAR(T(resting)->GetWorldPosition().y, 1.0f, 0.02f);
        EXPECT_NEAR(T(resting)->GetWorldPosition().x, 0.0f, 0.02f);
        EXPECT_TRUE(std::isfinite(BodyOf(moved)->GetPosition().x) && std::isfinite(BodyOf(moved)->GetPosition().y));
        // The ground's box reaches from -0.5 to 0.5. The tolerance covers the small margin Box2D
        // adds around a fixture's bounds.
        EXPECT_NEAR(Get<BoxCollider2D>(ground)->GetFixture(0)->GetAABB(0).lowerBound.y, -0.5f, 0.02f);
    }

    // A collider without a body of its own lies on the shared static body: its shape keeps
    // its last form.
    GameObject* post = Make("Post", {kClassBoxCollider2D});
    T(post)->SetLocalPosition(Vector3f(-5.0f, 0.0f, 0.0f));
    // Created after the valid move, so it hears only what the bad one causes.
    LogRecorder log;
    T(post)->SetLocalPosition(Vector3f(kNaN, 0.0f, 0.0f));
    EXPECT_EQ(log.CountContaining("'Post'"), 1) << log.Texts();
    ASSERT_EQ(Get<BoxCollider2D>(post)->GetFixtureCount(), 1);
    // The centre at -5 less half a width gives -5.5, the edge from before the refused move.
    EXPECT_NEAR(Get<BoxCollider2D>(post)->GetFixture(0)->GetAABB(0).lowerBound.x, -5.5f, 0.02f);
    Step(20);
    EXPECT_NEAR(T(resting)->GetWorldPosition().y, 1.0f, 0.02f);
}

} // namespace rigidbody2_d
