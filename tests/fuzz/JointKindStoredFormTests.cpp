// The spring, fixed, character and configurable joints and the constant forces of the
// serialized-file corpus read for real and put on bodies: what the kit cannot take makes no kit
// joint, what it takes makes one whose settings it checks again, and a world stepped with what
// was read (forces included) stays numbers.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/Joint.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/fuzz/PhysicsSeedSupport.h"
#include "tests/fuzz/SerializedFileSeeds.h"

TEST(JointKindStoredForms, DamagedJointsAndForcesMakeNoKitJointOrOneTheWorldStepsAsNumbers)
{
    ASSERT_NE(GetPhysicsSDK(), nullptr);
    std::vector<Object*> objects = ReadSeed("joint_kinds");
    ASSERT_EQ(objects.size(), 9u);
    LogRecorder log;
    SeedBodies held;
    held.Hold(objects);
    std::vector<Ormel::Joint*> joints;
    for (Object* object : objects)
        if (auto* joint = dynamic_pptr_cast<Ormel::Joint>(object))
            joints.push_back(joint);
        else
            ASSERT_NE(dynamic_pptr_cast<ConstantForce>(object), nullptr);
    ASSERT_EQ(joints.size(), 7u);
    // Not numbers, below zero or out of range: refused. Springs, drives and limits however
    // large: taken as the numbers they are.
    const bool made[7] = {false, true, false, false, true, false, true};
    for (size_t i = 0; i < joints.size(); ++i)
    {
        SCOPED_TRACE(joints[i]->GetClassName());
        EXPECT_EQ(joints[i]->GetKitJoint() != nullptr, made[i]) << i;
        if (joints[i]->GetKitJoint() == nullptr)
            continue;
        auto check = [&](auto desc) {
            ASSERT_TRUE(joints[i]->GetKitJoint()->SaveToDesc(desc));
            EXPECT_TRUE(desc.IsValid());
        };
        if (joints[i]->GetKitJoint()->GetType() == physkit::kJointDistance)
            check(physkit::DistanceJointDesc());
        else
            check(physkit::D6JointDesc());
    }
    // Each refusal is the kit's, reported.
    EXPECT_EQ(log.CountContaining("CreateJoint: invalid joint descriptor"), 4) << log.Texts();

    held.StepAndExpectNumbers(20);
    held.Release();
    EXPECT_EQ(GetDynamicsScene()->GetJointCount(), 0);
}
