// The constant force: its place among the fixed updates (order -1, before scripts of the
// default order), the error without a body in every fixed step, nothing on a kinematic body,
// the four forces and torques on a body in the world's and the body's own space, switching it
// off and on, and its stored form.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Physics/ConstantForce.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Physics/JointTestSupport.h"

namespace
{
const char* const kRequiresRigidbody = "ConstantForce requires a Rigidbody component, but non is present.";

// Stands for a script of the default order with a FixedUpdate: runs the test's action there.
class FixedProbe : public Behaviour
{
    ORMEL_DECLARE_OBJECT(NetworkView, Behaviour)
public:
    FixedProbe(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_Node(this) {}
    ~FixedProbe() override { m_Node.RemoveFromList(); }
    void AddToManager() override { GetFixedBehaviourManager().AddBehaviour(m_Node, 0); }
    void RemoveFromManager() override { GetFixedBehaviourManager().RemoveBehaviour(m_Node); }
    void FixedUpdate() override
    {
        if (onFixedUpdate)
            onFixedUpdate();
    }

    std::function<void()> onFixedUpdate;

private:
    BehaviourListNode m_Node;
};
} // namespace

ORMEL_IMPLEMENT_CLASS(FixedProbe, nullptr, nullptr, nullptr);

namespace
{
// The probe borrows the network view's class, whose real implementation these programs link
// too: it enters again once every static initialiser has run, so that it is the class made.
void ReenterFixedProbe()
{
    AddClassImplementation(FixedProbe::kClassID,
                           ClassImplementation{&ProduceObject<FixedProbe>, (int32_t)sizeof(FixedProbe), nullptr, nullptr, nullptr});
}
const bool s_FixedProbeReentered = (AddStartupCallback(ReenterFixedProbe, nullptr, 0), true);
} // namespace

class ConstantForceTest : public JointKindTest
{
protected:
    void SetUp() override
    {
        JointKindTest::SetUp();
        m_RunFixedBehaviours = true;
    }
    // A constant force read from its stored form onto the game object.
    ConstantForce* AddForce(Ormel::GameObject& gameObject, const StoredConstantForceValues& values)
    {
        return Load<ConstantForce>(gameObject, StoredConstantForce(0, values));
    }
};

TEST_F(ConstantForceTest, ItRunsBeforeScriptsOfTheDefaultOrderAndWithoutABodyLogsInEveryFixedStep)
{
    Ormel::GameObject* gameObject = MakeGameObject("Loose", Vector3f(0, 0, 0));
    LogRecorder log;
    ConstantForce* force = AddForce(*gameObject, StoredConstantForceValues());
    auto* probe = static_cast<FixedProbe*>(CreateAndAddComponent(*gameObject, FixedProbe::kClassID, nullptr));
    std::vector<int> seenByScript;
    probe->onFixedUpdate = [&] { seenByScript.push_back(log.CountContaining(kRequiresRigidbody)); };
    for (int i = 0; i < 3; ++i)
        RunStep();
    EXPECT_EQ(seenByScript, (std::vector<int>{1, 2, 3})) << "the force's error comes first in each step";
    ASSERT_EQ(log.CountContaining(kRequiresRigidbody), 3);
    for (const LoggedMessage& message : log.GetMessages())
    {
        EXPECT_EQ(message.mode & kLogModeError, (uint32_t)kLogModeError);
        EXPECT_EQ(message.instanceID, force->GetInstanceID());
    }

    // Off, it adds nothing and says nothing; on again, it rejoins the fixed list before the
    // script.
    force->SetEnabled(false);
    EXPECT_FALSE(force->IsInFixedUpdateList());
    RunStep();
    EXPECT_EQ(log.CountContaining(kRequiresRigidbody), 3);
    force->SetEnabled(true);
    EXPECT_TRUE(force->IsInFixedUpdateList());
    seenByScript.clear();
    RunStep();
    EXPECT_EQ(seenByScript, (std::vector<int>{4}));
}

TEST_F(ConstantForceTest, OnAKinematicBodyNothingHappensAndNothingIsLogged)
{
    Rigidbody* body = MakeBody("Kinematic", Vector3f(0, 2, 0));
    body->SetIsKinematic(true);
    StoredConstantForceValues values;
    values.force = Vector3f(0, 100, 0);
    values.relativeTorque = Vector3f(5, 0, 0);
    LogRecorder log;
    AddForce(*body->GetGameObject(), values);
    for (int i = 0; i < 10; ++i)
        RunStep();
    EXPECT_TRUE(log.Empty()) << log.Texts();
    EXPECT_TRUE(Near(WorldPosition(*body), Vector3f(0, 2, 0)));
    EXPECT_LT(AngleBetween(body->GetGameObject()->GetTransform()->GetWorldRotation(), Quaternionf::identity()), 1e-5f);
}

TEST_F(ConstantForceTest, AForceEqualToGravityKeepsABodyOfMass1Floating)
{
    Rigidbody* body = MakeBody("Balloon", Vector3f(0, 5, 0));
    Rigidbody* dropped = MakeBody("Stone", Vector3f(3, 5, 0));
    StoredConstantForceValues values;
    values.force = Vector3f(0, 9.81f, 0);
    AddForce(*body->GetGameObject(), values);
    // Switched off, it adds nothing: its body falls like the stone.
    values.enabled = 0;
    Rigidbody* sinking = MakeBody("Sinker", Vector3f(6, 5, 0));
    AddForce(*sinking->GetGameObject(), values);
    for (int i = 0; i < 50; ++i)
        RunStep();
    EXPECT_NEAR(WorldPosition(*body).y, 5.0f, 0.01f);
    EXPECT_LT(WorldPosition(*dropped).y, 2.0f);
    EXPECT_NEAR(WorldPosition(*sinking).y, WorldPosition(*dropped).y, 1e-4f);
}

TEST_F(ConstantForceTest, ForcesAndTorquesActInTheWorldsOrTheBodysOwnSpace)
{
    // A second of unit force or torque on a body of mass 1 and unit inertia, without gravity or drag:
    // the velocity or spin reached is the vector, turned with the body for the relative ones.
    const Quaternionf turned = AxisTurn(Vector3f(0, 1, 0), 1.5707964f) * AxisTurn(Vector3f(1, 0, 0), 0.5f);
    struct Case
    {
        const char* name;
        Vector3f StoredConstantForceValues::*field;
        bool relative;
        bool torque;
    } cases[] = {
        {"force", &StoredConstantForceValues::force, false, false},
        {"relative force", &StoredConstantForceValues::relativeForce, true, false},
        {"torque", &StoredConstantForceValues::torque, false, true},
        {"relative torque", &StoredConstantForceValues::relativeTorque, true, true},
    };
    for (const Case& c : cases)
        for (const Quaternionf& rotation : {Quaternionf::identity(), turned})
        {
            SCOPED_TRACE(c.name);
            RestartTime();
            Rigidbody* body = MakeBody(c.name, Vector3f(0, 0, 0));
            body->GetGameObject()->GetTransform()->SetWorldRotation(rotation);
            body->SetUseGravity(false);
            body->SetDrag(0.0f);
            body->SetAngularDrag(0.0f);
            body->GetActor()->SetMassSpaceInertiaTensor(physkit::Vec3{1, 1, 1});
            StoredConstantForceValues values;
            values.*c.field = Vector3f(0, 0, 1);
            AddForce(*body->GetGameObject(), values);
            for (int i = 0; i < 50; ++i)
                RunStep();
            Vector3f expected = c.relative ? RotateVectorByQuat(rotation, Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
            Vector3f reached = c.torque ? body->GetAngularVelocity() : body->GetVelocity();
            EXPECT_TRUE(Near(reached, expected, 0.02f))
                << reached.x << " " << reached.y << " " << reached.z;
            DestroyObjectHighLevel(body->GetGameObject());
        }
}

TEST_F(ConstantForceTest, TheStoredFormHoldsTheBehaviourAndTheFourVectors)
{
    Rigidbody* body = MakeBody("Pushed", Vector3f(0, 0, 0));
    StoredConstantForceValues values;
    values.force = Vector3f(1, 2, 3);
    values.relativeForce = Vector3f(4, 5, 6);
    values.torque = Vector3f(7, 8, 9);
    values.relativeTorque = Vector3f(10, 11, 12);
    ConstantForce* force = AddForce(*body->GetGameObject(), values);
    EXPECT_TRUE(Near(force->GetRelativeTorque(), Vector3f(10, 11, 12)));
    TypeTree tree;
    EXPECT_EQ(StoredFields(*force, tree),
              (std::vector<std::string>{"m_GameObject:PPtr<GameObject>:65601", "m_Enabled:UInt8:257",
                                        "m_Force:Vector3f:2097152", "m_RelativeForce:Vector3f:2097152",
                                        "m_Torque:Vector3f:2097152", "m_RelativeTorque:Vector3f:2097152"}));
    dynamic_array<uint8_t> stored = StoredConstantForce(0, values);
    dynamic_array<uint8_t> written;
    WriteObjectToBuffer(*force, written, kNoTransferFlags);
    ASSERT_EQ(written.size(), stored.size());
    EXPECT_EQ(std::memcmp(written.data() + 8, stored.data() + 8, stored.size() - 8), 0);

    // A reset leaves nothing to push with.
    force->Reset();
    EXPECT_TRUE(Near(force->GetForce(), Vector3f(0, 0, 0)));
    EXPECT_TRUE(Near(force->GetRelativeTorque(), Vector3f(0, 0, 0)));
}
