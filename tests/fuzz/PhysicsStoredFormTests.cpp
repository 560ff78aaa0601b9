// The 3D physics seed of the serialized-file corpus read for real: stored values that are
// not numbers, huge or out of range come out as values the kit can take, and a world
// stepped under the settings read stays numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "tests/fuzz/SerializedFileHarness.h"
#include "tests/fuzz/SerializedFileSeeds.h"

namespace
{
bool Finite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

TEST(PhysicsStoredForms, DamagedSettingsAndBodiesReadAsValuesTheSimulationCanTake)
{
    ASSERT_NE(GetPhysicsSDK(), nullptr);
    SerializedFileSeeds seeds = MakeSerializedFileSeeds();
    const dynamic_array<uint8_t>* bytes = nullptr;
    for (const auto& [name, seed] : seeds)
        if (name == "physics")
            bytes = &seed;
    ASSERT_NE(bytes, nullptr);

    const uint8_t* block = bytes->data();
    SerializedFile file;
    ASSERT_TRUE(file.OpenFromMemoryBlocks(&block, bytes->size(), 0, 0));
    std::vector<Object*> objects;
    for (LocalIdentifierInFile identifier : {1, 2, 3, 4})
    {
        Object* object = nullptr;
        EXPECT_TRUE(file.ReadObject(identifier, 0, kCreateObjectDefault, true, &object)) << identifier;
        ASSERT_NE(object, nullptr);
        objects.push_back(object);
    }

    for (Object* object : {objects[0], objects[1]})
    {
        auto* manager = static_cast<PhysicsManager*>(object);
        EXPECT_TRUE(Finite(manager->GetGravity()));
        EXPECT_GE(manager->GetSolverIterationCount(), 1);
        EXPECT_LE(manager->GetSolverIterationCount(), 100);
        EXPECT_EQ(manager->GetLayerCollisionMatrix().size(), 32u);
    }
    for (int parameter : {1, 2, 3, 4, 7})
        EXPECT_TRUE(std::isfinite(GetPhysicsSDK()->GetParameter(parameter))) << parameter;
    for (Object* object : {objects[2], objects[3]})
    {
        auto* body = static_cast<Rigidbody*>(object);
        EXPECT_TRUE(std::isfinite(body->GetMass()) && body->GetMass() >= 0.0000001f);
        EXPECT_TRUE(std::isfinite(body->GetDrag()) && body->GetDrag() >= 0.0f);
        EXPECT_TRUE(std::isfinite(body->GetAngularDrag()) && body->GetAngularDrag() >= 0.0f);
        EXPECT_LE(body->GetInterpolation(), 2);
        EXPECT_EQ(body->GetConstraints() & ~126, 0);
    }

    // The settings go to the main scene; a body there falls and stays numbers.
    static_cast<PhysicsManager*>(objects[0])->AfterLoad(kAfterLoadDefault);
    physkit::Scene* scene = GetDynamicsScene();
    physkit::BodyDesc bodyDesc;
    bodyDesc.mass = static_cast<Rigidbody*>(objects[3])->GetMass();
    bodyDesc.massSpaceInertia = physkit::Vec3{1, 1, 1};
    bodyDesc.linearDamping = static_cast<Rigidbody*>(objects[3])->GetDrag();
    physkit::ActorDesc actorDesc;
    actorDesc.body = &bodyDesc;
    physkit::Actor* actor = scene->CreateActor(actorDesc);
    ASSERT_NE(actor, nullptr);
    for (int i = 0; i < 10; ++i)
    {
        scene->Simulate(0.02f);
        scene->FlushStream();
        scene->FetchResults(true);
    }
    physkit::Vec3 position = actor->GetGlobalPosition();
    EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z));
    scene->ReleaseActor(*actor);
    for (Object* object : objects)
        DeleteObject(object);
}
