// The character controller: what its kit controller receives (slope limit as a cosine,
// sizes under the scale, the capsule's centre), the trigger it refuses, the hits it sends and
// to whom, a handler that disables it mid-move, root motion with gravity, the vertical speed
// that landing and moves by hand reset, its own write-back, its stored form and a descriptor
// the kit refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Colliders.h"
#include "platform/physics_kit/PhysicsKitController.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Physics/PhysicsTestSupport.h"

namespace
{
struct HeardHit
{
    std::string receiver;
    CharacterController* controller;
    std::string collider;
    Vector3f point;
    Vector3f normal;
    Vector3f direction;
    float length;
    bool scriptObject;
};

// Stands for a script that handles "OnControllerColliderHit": keeps what each hit carried and
// runs the test's action. It takes the slot of a class no library of the program implements.
class HitListener : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(WorldParticleCollider, Ormel::Component)
public:
    HitListener(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static std::vector<HeardHit>& Heard()
    {
        static std::vector<HeardHit> heard;
        return heard;
    }
    std::function<void(HitListener&)> onHit;
};

void HearHit(Object* receiver, int, MessageData& data)
{
    auto& listener = *static_cast<HitListener*>(receiver);
    const auto& record = *reinterpret_cast<const ControllerColliderHitRecord*>((uintptr_t)data.data);
    HitListener::Heard().push_back(HeardHit{listener.GetGameObject()->GetName(), record.controller,
                                            record.collider->GetGameObject()->GetName(), record.point, record.normal,
                                            record.moveDirection, record.moveLength, data.scriptParameter != nullptr});
    if (listener.onHit)
        listener.onHit(listener);
}

void RegisterHitListener()
{
    RegisterMessageHandler(HitListener::kClassID, kControllerColliderHit, HearHit, kMessageParameterScriptObject);
}
} // namespace

ORMEL_IMPLEMENT_CLASS(HitListener, RegisterHitListener, nullptr, nullptr);

class CharacterControllerTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        HitListener::Heard().clear();
        // The ground's top at y = 0.
        Ormel::GameObject* ground = MakeGameObject("Ground", Vector3f(0, -1, 0));
        AddCollider<BoxCollider>(*ground)->SetSize(Vector3f(100, 2, 100));
    }
    void TearDown() override
    {
        physkit::SetKitRecording(false);
        physkit::ClearKitRecord();
        PhysicsTest::TearDown();
    }
    // A controller of radius 0.5 and height 2 standing on the ground at x, z (its centre at
    // y = 1.06), loaded from the values.
    CharacterController* MakeController(const char* name, float x, StoredControllerValues values = {})
    {
        Ormel::GameObject* gameObject = MakeGameObject(name, Vector3f(x, 1.06f, 0));
        return Load<CharacterController>(*gameObject, StoredCharacterController(gameObject->GetInstanceID(), values));
    }
    HitListener* Listen(Ormel::GameObject& gameObject)
    {
        return static_cast<HitListener*>(CreateAndAddComponent(gameObject, HitListener::kClassID, nullptr));
    }
    static float Y(const Collider& c) { return c.GetGameObject()->GetTransform()->GetWorldPosition().y; }
    static float X(const Collider& c) { return c.GetGameObject()->GetTransform()->GetWorldPosition().x; }
    // The next frame, delta seconds later.
    void NextFrame(double delta)
    {
        m_FrameTime += delta;
        m_Time->SetTime(m_FrameTime);
    }
};

TEST_F(CharacterControllerTest, TheKitGetsTheSlopeAsACosineAndTheCapsuleUnderTheScale)
{
    physkit::ClearKitRecord();
    physkit::SetKitRecording(true);
    struct Case
    {
        float degrees;
        float cosine;
    } cases[] = {{45.0f, 0.70710677f}, {90.0f, 0.0f}, {120.0f, 0.0f}, {0.0f, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.degrees);
        StoredControllerValues values;
        values.slopeLimit = c.degrees;
        values.center = Vector3f(0, 0.5f, 0);
        CharacterController* controller = MakeController("Walker", 3.0f, values);
        ASSERT_NE(controller->GetController(), nullptr);
        const physkit::CapsuleControllerDesc& desc = physkit::GetKitRecord().controllersCreated.back();
        EXPECT_EQ(desc.slopeLimit, c.cosine);
        EXPECT_EQ(desc.upDirection, 1);
        EXPECT_EQ(desc.climbingMode, physkit::kControllerClimbConstrained);
        EXPECT_EQ(desc.interactionFlag, physkit::kControllerInteractionUseFilter);
        EXPECT_FLOAT_EQ(desc.skinWidth, 0.05f);
        EXPECT_FLOAT_EQ(desc.stepOffset, 0.3f);
        EXPECT_FLOAT_EQ(desc.radius, 0.5f);
        EXPECT_FLOAT_EQ(desc.height, 1.0f);
        EXPECT_FLOAT_EQ((float)desc.position.y, 1.56f) << "the world position of the centre";
        EXPECT_EQ(desc.userData, controller);
        DestroyObjectHighLevel(controller->GetGameObject());
    }

    // Under a scale: radius from x and z, height from y less the caps; both floored.
    CharacterController* controller = MakeController("Scaled", 0.0f);
    physkit::Controller* kit = controller->GetController();
    struct Scale
    {
        Vector3f scale;
        float radius;
        float height;
    } scales[] = {{Vector3f(2, 1, 1), 1.0f, 0.00001f}, {Vector3f(1, 3, -1.5f), 0.75f, 4.5f}, {Vector3f(0, 0, 0), 0.00001f, 0.00001f}};
    for (const Scale& s : scales)
    {
        controller->GetGameObject()->GetTransform()->SetLocalScale(s.scale);
        EXPECT_FLOAT_EQ(kit->GetRadius(), s.radius);
        EXPECT_FLOAT_EQ(kit->GetHeight(), s.height);
    }
    controller->GetGameObject()->GetTransform()->SetLocalScale(Vector3f(1, 1, 1));
    controller->SetRadius(0.25f);
    EXPECT_FLOAT_EQ(kit->GetRadius(), 0.25f);
    EXPECT_FLOAT_EQ(kit->GetHeight(), 1.5f);
    AABB bounds = controller->GetBounds();
    EXPECT_TRUE(Near(bounds.m_Center, Vector3f(0, 1.06f, 0)));
    EXPECT_TRUE(Near(bounds.m_Extent, Vector3f(0.25f, 1.0f, 0.25f)));
    // Nothing to fit to: radius 0.5 and height 2, through the setters.
    controller->ResetDefaults();
    EXPECT_EQ(controller->GetRadius(), 0.5f);
    EXPECT_EQ(controller->GetHeight(), 2.0f);
    EXPECT_FLOAT_EQ(kit->GetRadius(), 0.5f);
}

TEST_F(CharacterControllerTest, ATriggerIsRefusedAndALoadedControllerIsEnabled)
{
    CharacterController* controller = MakeController("Walker", 0.0f);
    EXPECT_TRUE(controller->GetEnabled()) << "nothing stored says otherwise";
    ASSERT_NE(controller->GetShape(), nullptr);
    EXPECT_EQ(controller->GetShape()->userData, controller);
    LogRecorder log;
    controller->SetIsTrigger(true);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.GetMessages()[0].text, "A Character Controller cannot be a trigger.");
    EXPECT_EQ(log.GetMessages()[0].instanceID, controller->GetInstanceID());
    EXPECT_FALSE(controller->GetIsTrigger());
    EXPECT_FALSE(controller->GetShape()->GetFlag(physkit::kShapeFlagTrigger));

    TypeTree tree;
    EXPECT_EQ(StoredFields(*controller, tree),
              (std::vector<std::string>{"m_GameObject:PPtr<GameObject>:65601", "m_Height:float:2048",
                                        "m_Radius:float:2048", "m_SlopeLimit:float:2048", "m_StepOffset:float:2048",
                                        "m_SkinWidth:float:2048", "m_MinMoveDistance:float", "m_Center:Vector3f:2097152"}));
    EXPECT_EQ(tree.m_Version, 2);

    // A descriptor the kit refuses leaves no controller, and moves do nothing.
    StoredControllerValues refused;
    refused.skinWidth = -1.0f;
    log.Clear();
    CharacterController* broken = MakeController("Broken", 5.0f, refused);
    EXPECT_EQ(broken->GetController(), nullptr);
    EXPECT_EQ(broken->GetShape(), nullptr);
    EXPECT_GE(log.CountContaining("invalid capsule controller descriptor"), 1);
    EXPECT_EQ(broken->Move(Vector3f(1, 0, 0)), 0u);
    EXPECT_EQ(X(*broken), 5.0f);
}

TEST_F(CharacterControllerTest, HitsReachTheGameObjectOnlyWhenSomethingHandlesThem)
{
    Ormel::GameObject* wall = MakeGameObject("Wall", Vector3f(3, 2, 0));
    AddCollider<BoxCollider>(*wall)->SetSize(Vector3f(1, 4, 10));
    CharacterController* controller = MakeController("Walker", 0.0f);
    // Nothing handles them: nothing is kept for later either (the ground was touched).
    EXPECT_EQ(controller->Move(Vector3f(1, -0.1f, 0)), (uint32_t)CharacterController::kCollidedBelow);
    Listen(*controller->GetGameObject());
    EXPECT_EQ(controller->Move(Vector3f(0, 0.5f, 0)), 0u);
    EXPECT_TRUE(HitListener::Heard().empty());
    EXPECT_EQ(controller->Move(Vector3f(0, -1, 0)), (uint32_t)CharacterController::kCollidedBelow);
    ASSERT_EQ(HitListener::Heard().size(), 1u);
    HitListener::Heard().clear();

    // Sideways into the wall: the side pass meets it, the down pass the ground.
    uint32_t flags = controller->Move(Vector3f(3, -0.1f, 0));
    EXPECT_EQ(flags, (uint32_t)(CharacterController::kCollidedSides | CharacterController::kCollidedBelow));
    EXPECT_NEAR(X(*controller), 2.5f - 0.5f - 0.05f, 0.01f);
    ASSERT_EQ(HitListener::Heard().size(), 2u) << "the wall and the ground, once each";
    const HeardHit& hit = HitListener::Heard()[0];
    EXPECT_EQ(hit.receiver, "Walker");
    EXPECT_EQ(hit.controller, controller);
    EXPECT_EQ(hit.collider, "Wall");
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-3f);
    EXPECT_TRUE(Near(hit.direction, Vector3f(1, 0, 0)));
    EXPECT_NEAR(hit.length, 3.0f, 1e-5f);
    EXPECT_FALSE(hit.scriptObject) << "no scripting side to make one";
    const HeardHit& ground = HitListener::Heard()[1];
    EXPECT_EQ(ground.collider, "Ground");
    EXPECT_TRUE(Near(ground.direction, Vector3f(0, -1, 0)));
    EXPECT_NEAR(ground.length, 0.1f + 0.3f, 1e-5f) << "the move's part down and the step taken back";

    // Another controller in the way stops the move but is not reported.
    HitListener::Heard().clear();
    CharacterController* other = MakeController("Other", -3.0f);
    controller->Move(Vector3f(-4, 0, 0));
    EXPECT_GT(X(*controller), -3.0f + 1.0f);
    for (const HeardHit& heard : HitListener::Heard())
        EXPECT_NE(heard.collider, "Other");
    (void)other;
}

TEST_F(CharacterControllerTest, AHandlerThatDisablesTheControllerEndsTheMoveWhereItStarted)
{
    Ormel::GameObject* wall = MakeGameObject("Wall", Vector3f(3, 2, 0));
    AddCollider<BoxCollider>(*wall)->SetSize(Vector3f(1, 4, 10));
    CharacterController* controller = MakeController("Walker", 0.0f);
    Listen(*controller->GetGameObject())->onHit = [controller](HitListener&) { controller->SetEnabled(false); };
    const Vector3f before = controller->GetGameObject()->GetTransform()->GetWorldPosition();
    controller->Move(Vector3f(3, 0, 0));
    EXPECT_EQ(HitListener::Heard().size(), 1u) << "the rest are not sent";
    EXPECT_EQ(controller->GetController(), nullptr);
    EXPECT_TRUE(Near(controller->GetGameObject()->GetTransform()->GetWorldPosition(), before));
    controller->SetEnabled(true);
    EXPECT_NE(controller->GetController(), nullptr);
}

TEST_F(CharacterControllerTest, RootMotionFallsByGravityOrFollowsTheAnimationAndLandingStopsTheFall)
{
    StoredControllerValues values;
    CharacterController* controller = MakeController("Walker", 0.0f, values);
    Transform* transform = controller->GetGameObject()->GetTransform();
    transform->SetWorldPosition(Vector3f(0, 20, 0));
    m_Manager->SetGravity(Vector3f(0, -10, 0));

    // Weight 1: gravity drives the fall and the animation's height is ignored; the controller's
    // own write-back does not stop it.
    NextFrame(0.1);
    RootMotionData motion{Vector3f(0.5f, 3.0f, 0), Quaternionf(0, 0.70710677f, 0, 0.70710677f), 1.0f, false};
    controller->ApplyRootMotion(motion);
    EXPECT_TRUE(motion.didApply);
    EXPECT_NEAR(controller->GetVerticalSpeed(), -1.0f, 1e-5f);
    EXPECT_NEAR(transform->GetWorldPosition().y, 20.0f - 0.1f, 1e-4f);
    EXPECT_NEAR(transform->GetWorldPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(transform->GetWorldRotation().y, 0.70710677f, 1e-5f);
    NextFrame(0.1);
    motion.didApply = false;
    controller->ApplyRootMotion(motion);
    EXPECT_NEAR(controller->GetVerticalSpeed(), -2.0f, 1e-5f);
    EXPECT_NEAR(transform->GetWorldPosition().y, 20.0f - 0.1f - 0.2f, 1e-4f);

    // Weight 0: the animation's height as it is.
    NextFrame(0.1);
    RootMotionData animated{Vector3f(0, 0.25f, 0), Quaternionf::identity(), 0.0f, false};
    const float height = transform->GetWorldPosition().y;
    controller->ApplyRootMotion(animated);
    EXPECT_NEAR(transform->GetWorldPosition().y, height + 0.25f, 1e-4f);

    // Moving the transform by hand puts the controller there and stops the fall.
    EXPECT_LT(controller->GetVerticalSpeed(), 0.0f);
    transform->SetWorldPosition(Vector3f(0, 1.5f, 0));
    EXPECT_EQ(controller->GetVerticalSpeed(), 0.0f);
    EXPECT_NEAR((float)controller->GetController()->GetPosition().y, 1.5f, 1e-5f);

    // Falling onto the ground: landing (flag 4) stops the fall.
    for (int frame = 0; frame < 20; ++frame)
    {
        NextFrame(0.05);
        RootMotionData still{Vector3f(0, 0, 0), Quaternionf::identity(), 1.0f, false};
        controller->ApplyRootMotion(still);
    }
    EXPECT_NEAR(Y(*controller), 1.05f, 0.01f);
    EXPECT_EQ(controller->GetVerticalSpeed(), 0.0f);

    // A disabled controller takes no root motion.
    controller->SetEnabled(false);
    RootMotionData ignored{Vector3f(1, 0, 0), Quaternionf::identity(), 1.0f, false};
    controller->ApplyRootMotion(ignored);
    EXPECT_FALSE(ignored.didApply);
}
