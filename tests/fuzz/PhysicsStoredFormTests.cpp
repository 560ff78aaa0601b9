// The 3D physics seeds of the serialized-file corpus read for real: stored values that are
// not numbers, huge or out of range come out as values the kit can take or are refused with
// the collider's, the material's or the kit's error line, and a world stepped with what was
// read (joints included) stays numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/TerrainCollider.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/fuzz/PhysicsSeedSupport.h"
#include "tests/fuzz/SerializedFileHarness.h"
#include "tests/fuzz/SerializedFileSeeds.h"

namespace
{
// One component that is NaN or infinite fails the whole vector.
bool Finite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

// Reads the four objects of the "physics" seed straight from a SerializedFile, checks the values
// each came out with, then applies the first manager's settings and steps an actor built from the
// second body's mass and drag.
TEST(PhysicsStoredForms, DamagedSettingsAndBodiesReadAsValuesTheSimulationCanTake)
{
    ASSERT_NE(GetPhysicsSDK(), nullptr);
    SerializedFileSeeds seeds = MakeSerializedFileSeeds();
    // Points into seeds, which therefore has to outlive every use of the bytes. The loop below
    // binds by reference; with a copied pair this pointer would dangle as soon as the loop moved
    // on.
    const dynamic_array<uint8_t>* bytes = nullptr;
    for (const auto& [name, seed] : seeds)
        if (name == "physics")
            bytes = &seed;
    ASSERT_NE(bytes, nullptr);

    const uint8_t* block = bytes->data();
    SerializedFile file;
    ASSERT_TRUE(file.OpenFromMemoryBlocks(&block, bytes->size(), 0, 0));
    std::vector<Object*> objects;
    // Identifiers are read in rising order, so identifier n lands at objects[n - 1]. The unchecked
    // casts below depend on that: 1 and 2 are settings managers, 3 and 4 are bodies.
    for (LocalIdentifierInFile identifier : {1, 2, 3, 4})
    {
        Object* object = nullptr;
        EXPECT_TRUE(file.ReadObject(identifier, 0, kCreateObjectDefault, true, &object)) << identifier;
        // Stops the test on a failed read, since the code below calls straight through the
        // pointer.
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
        // Both halves are needed: NaN fails any comparison, but an infinite mass would pass the
        // lower bound alone.
        EXPECT_TRUE(std::isfinite(body->GetMass()) && body->GetMass() >= 0.0000001f);
        EXPECT_TRUE(std::isfinite(body->GetDrag()) && body->GetDrag() >= 0.0f);
        EXPECT_TRUE(std::isfinite(body->GetAngularDrag()) && body->GetAngularDrag() >= 0.0f);
        EXPECT_LE(body->GetInterpolation(), 2);
        // 126 has bits 1 to 6 set, and no other bit may survive the read: 6 passes, while 127
        // leaves 1 and 128 leaves 128.
        EXPECT_EQ(body->GetConstraints() & ~126, 0);
    }

    // The settings go to the main scene; a body there falls and stays numbers.
    static_cast<PhysicsManager*>(objects[0])->AfterLoad(kAfterLoadDefault);
    physkit::Scene* scene = GetDynamicsScene();
    physkit::BodyDesc bodyDesc;
    bodyDesc.mass = static_cast<Rigidbody*>(objects[3])->GetMass();
    // The actor desc lists no shapes from which an inertia could be worked out, so it is given
    // outright.
    bodyDesc.massSpaceInertia = physkit::Vec3{1, 1, 1};
    bodyDesc.linearDamping = static_cast<Rigidbody*>(objects[3])->GetDrag();
    physkit::ActorDesc actorDesc;
    // The actor desc only points at bodyDesc, so bodyDesc has to be alive when CreateActor reads
    // it.
    actorDesc.body = &bodyDesc;
    physkit::Actor* actor = scene->CreateActor(actorDesc);
    ASSERT_NE(actor, nullptr);
    // Ten steps of 0.02 make 0.2 seconds. Each step's results are fetched before the next one
    // starts, and the position is read only after the last fetch.
    for (int i = 0; i < 10; ++i)
    {
        scene->Simulate(0.02f);
        scene->FlushStream();
        scene->FetchResults(true);
    }
    physkit::Vec3 position = actor->GetGlobalPosition();
    EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z));
    // The actor was made directly in the scene, so it is released by hand. The objects were never
    // put on a game object and are deleted one by one.
    scene->ReleaseActor(*actor);
    for (Object* object : objects)
        DeleteObject(object);
}

// Works in passes: materials are loaded and checked first, then each collider is loaded on a body
// of its own and given a material, then all are stepped together over one ground. A collider left
// without a shape is an accepted outcome; a shape whose bounds are not finite is not.
TEST(PhysicsStoredForms, DamagedCollidersAndMaterialsNeverBringANumberThatIsNotOneIntoTheWorld)
{
    ASSERT_NE(GetPhysicsSDK(), nullptr);
    std::vector<Object*> objects = ReadSeed("colliders");
    ASSERT_EQ(objects.size(), 10u);
    // Made after the read and before the first after-load step, so the lines counted below come
    // from loading and later calls, not from ReadSeed.
    LogRecorder log;
    std::vector<PhysicMaterial*> materials;
    std::vector<Collider*> colliders;
    for (Object* object : objects)
        if (auto* material = dynamic_pptr_cast<PhysicMaterial>(object))
        {
            material->AfterLoad(kAfterLoadFromDisk);
            // Kept even when it has no kit material, because this list is also what gets deleted
            // at the end.
            materials.push_back(material);
            physkit::MaterialDesc desc;
            if (material->GetKitMaterial() == nullptr)
                continue;
            material->GetKitMaterial()->SaveToDesc(desc);
            // Friction has no upper limit here, so isfinite is what rules out infinity.
            EXPECT_TRUE(std::isfinite(desc.dynamicFriction) && desc.dynamicFriction >= 0.0f);
            // Needs no isfinite: NaN fails both comparisons and infinity fails the upper one.
            EXPECT_TRUE(desc.restitution >= 0.0f && desc.restitution <= 1.0f);
            EXPECT_TRUE(Finite(FromKit(desc.anisotropyDirection)));
        }
        else if (auto* collider = dynamic_pptr_cast<Collider>(object))
            colliders.push_back(collider);
    EXPECT_GE(log.CountContaining("Invalid physics material "), 1) << log.Texts();

    // Each collider on a body of its own above a static one of the same kind, dropped.
    std::vector<InstanceID> gameObjects;
    std::vector<Rigidbody*> bodies;
    // Holders stand at x = 0, 100, 200 and so on, so shapes of ordinary size do not touch their
    // neighbours.
    float x = 0.0f;
    for (Collider* collider : colliders)
    {
        Ormel::GameObject* holder = CreateGameObjectWithComponentsAndFlags("Holder", true, 0, "Transform", nullptr);
        gameObjects.push_back(holder->GetInstanceID());
        holder->GetTransform()->SetWorldPosition(Vector3f(x, 3.0f, 0.0f));
        x += 100.0f;
        // The body is on the holder before the collider's after-load step runs, so that step can
        // find it.
        bodies.push_back(static_cast<Rigidbody*>(CreateAndAddComponent(*holder, kClassRigidbody, nullptr)));
        holder->AppendComponent(collider);
        collider->AfterLoad(kAfterLoadFromDisk);
        holder->UpdateSupportedMessages();
        collider->SetMaterial(PPtr<PhysicMaterial>(materials[colliders.size() % materials.size()]));
        if (collider->GetShape() != nullptr)
        {
            physkit::Bounds bounds = collider->GetShape()->GetWorldBounds();
            EXPECT_TRUE(Finite(FromKit(bounds.min)) && Finite(FromKit(bounds.max))) << collider->GetClassName();
        }
    }
    // At least one refusal has to be logged; without this check the test would also pass if bad
    // parameters were dropped silently.
    EXPECT_GE(log.CountContaining("This collider has some illegal parameters."), 1) << log.Texts();

    physkit::Scene* scene = GetDynamicsScene();
    // A ground under them all, for the wheels to stand on.
    physkit::BoxShapeDesc groundShape;
    groundShape.dimensions = physkit::Vec3{1000.0f, 1.0f, 10.0f};
    physkit::ActorDesc groundDesc;
    // Even if the dimensions are full widths, the box reaches from x = -100 to 900. At least one
    // of the ten objects is a material, so at most nine holders stand over it, at 0 to 800.
    groundDesc.globalPose.position = physkit::Vec3{400.0f, 0.0f, 0.0f};
    groundDesc.shapes.push_back(&groundShape);
    physkit::Actor* ground = scene->CreateActor(groundDesc);
    ASSERT_NE(ground, nullptr);
    int wheels = 0;
    // The conditional binds looser than &&, so a collider adds 1 only when it is a wheel and also
    // has a shape. Expecting exactly 1 catches a good wheel that lost its shape as well as a
    // second wheel that gained one.
    for (Collider* collider : colliders)
        wheels += collider->GetClassID() == kClassWheelCollider && collider->GetShape() != nullptr ? 1 : 0;
    EXPECT_EQ(wheels, 1) << "the wheel the kit can take has its shape";
    for (int i = 0; i < 20; ++i)
    {
        scene->Simulate(0.02f);
        scene->FlushStream();
        scene->FetchResults(true);
    }
    // No game object holds the ground, so the cleanup below would leave it in the scene for later
    // tests.
    scene->ReleaseActor(*ground);
    for (Rigidbody* body : bodies)
    {
        ASSERT_NE(body->GetActor(), nullptr);
        EXPECT_TRUE(Finite(body->GetPosition()));
        EXPECT_TRUE(Finite(body->GetVelocity()));
        EXPECT_TRUE(Finite(body->GetCenterOfMass()));
    }
    // Holders are looked up by identifier, so one that is already gone is skipped. The colliders
    // go with their holders.
    for (InstanceID gameObject : gameObjects)
        if (Object* object = FindObjectByInstanceID(gameObject))
            DestroyObjectHighLevel(object);
    // Comes last because the colliders destroyed above were given one of these materials.
    for (PhysicMaterial* material : materials)
        DeleteObject(material);
}

// Puts four hinges and a terrain collider on bodies through SeedBodies, checks which hinges ended
// up with a kit joint, then steps the world and checks that releasing the holders leaves no joint
// behind.
TEST(PhysicsStoredForms, DamagedJointsMakeNoKitJointOrOneTheWorldStepsAsNumbers)
{
    ASSERT_NE(GetPhysicsSDK(), nullptr);
    std::vector<Object*> objects = ReadSeed("joints");
    ASSERT_EQ(objects.size(), 5u);
    LogRecorder log;
    // Its destructor releases the holders, so an ASSERT that returns early still clears the scene.
    SeedBodies held;
    // Runs every object's after-load step, whose results are checked below. The recorder has to
    // exist by now to catch the error lines.
    held.Hold(objects);
    std::vector<Ormel::HingeJoint*> hinges;
    for (Object* object : objects)
    {
        if (auto* hinge = dynamic_pptr_cast<Ormel::HingeJoint>(object))
            hinges.push_back(hinge);
        else
        {
            auto* terrain = dynamic_pptr_cast<TerrainCollider>(object);
            // Whatever is not a hinge has to be a terrain collider; with four hinges expected
            // among five objects, there is one.
            ASSERT_NE(terrain, nullptr);
            EXPECT_EQ(terrain->ResolveTerrainData(), nullptr) << "the file holds no terrain data";
            EXPECT_EQ(terrain->GetShape(), nullptr);
        }
    }
    ASSERT_EQ(hinges.size(), 4u);
    // Not numbers, frames beyond what squares to a float and break limits of 0 or below: the
    // kit refuses them. Drives and springs however huge: taken as the numbers they are.
    // Limits beyond a turn are clamped with the error.
    EXPECT_EQ(hinges[0]->GetKitJoint(), nullptr);
    EXPECT_EQ(hinges[1]->GetKitJoint(), nullptr);
    EXPECT_EQ(hinges[2]->GetKitJoint(), nullptr);
    EXPECT_NE(hinges[3]->GetKitJoint(), nullptr);
    // Counted over all hinges together; a line is not tied to the hinge that caused it.
    EXPECT_GE(log.CountContaining("Joint limits for hinge joint out of bounds."), 4) << log.Texts();
    for (Ormel::HingeJoint* hinge : hinges)
        if (hinge->GetKitJoint() != nullptr)
        {
            physkit::RevoluteJointDesc desc;
            // Read back from the live joint, so the check covers what the kit holds and not what
            // the component stored.
            ASSERT_TRUE(hinge->GetKitJoint()->SaveToDesc(desc));
            EXPECT_TRUE(desc.IsValid());
        }

    held.StepAndExpectNumbers(20);
    // Released by hand because the joint count is checked next, before the destructor would run.
    // The destructor's second call then finds empty lists and does nothing.
    held.Release();
    EXPECT_EQ(GetDynamicsScene()->GetJointCount(), 0);
}

TEST(PhysicsStoredForms, DamagedMeshRayAndCharacterCollidersMakeNoShapeOrOneOfNumbers)
{
    ASSERT_NE(GetPhysicsSDK(), nullptr);
    std::vector<Object*> objects = ReadSeed("controllers");
    ASSERT_EQ(objects.size(), 6u);
    LogRecorder log;
    std::vector<InstanceID> gameObjects;
    std::vector<Collider*> colliders;
    float x = 0.0f;
    for (Object* object : objects)
    {
        // Ray colliders hang from a body; the others stand on their own.
        Ormel::GameObject* holder = CreateGameObjectWithComponentsAndFlags("Holder", true, 0, "Transform", nullptr);
        gameObjects.push_back(holder->GetInstanceID());
        holder->GetTransform()->SetWorldPosition(Vector3f(x, 3.0f, 0.0f));
        x += 100.0f;
        if (object->GetClassID() == kClassRaycastCollider)
            CreateAndAddComponent(*holder, kClassRigidbody, nullptr);
        // Character controllers are held as colliders too, so all six objects go through the same
        // loading steps.
        auto* collider = static_cast<Collider*>(object);
        holder->AppendComponent(collider);
        collider->AfterLoad(kAfterLoadFromDisk);
        colliders.push_back(collider);
    }
    auto* meshCollider = dynamic_pptr_cast<MeshCollider>(objects[0]);
    ASSERT_NE(meshCollider, nullptr);
    EXPECT_EQ(meshCollider->GetShape(), nullptr) << "the mesh it names is not there";
    EXPECT_EQ(meshCollider->GetBuiltFromMesh(), 0);
    for (Object* object : {objects[4], objects[5]})
    {
        auto* controller = static_cast<CharacterController*>(object);
        // The component stays enabled without a kit controller, so Move has to cope with the null
        // one and return 0.
        EXPECT_TRUE(controller->GetEnabled());
        EXPECT_EQ(controller->GetController(), nullptr) << "the kit refuses such a capsule";
        EXPECT_EQ(controller->Move(Vector3f(1.0f, 0.0f, 0.0f)), 0u);
    }
    for (int i = 0; i < 20; ++i)
    {
        GetDynamicsScene()->Simulate(0.02f);
        GetDynamicsScene()->FlushStream();
        GetDynamicsScene()->FetchResults(true);
    }
    // Bounds are taken after the steps, so they also cover what stepping did to the shapes.
    for (Collider* collider : colliders)
        if (collider->GetShape() != nullptr)
        {
            physkit::Bounds bounds = collider->GetShape()->GetWorldBounds();
            EXPECT_TRUE(Finite(FromKit(bounds.min)) && Finite(FromKit(bounds.max))) << collider->GetClassName();
        }
    // The colliders were appended to these holders and go with them, so objects needs no deletion
    // of its own.
    for (InstanceID gameObject : gameObjects)
        if (Object* object = FindObjectByInstanceID(gameObject))
            DestroyObjectHighLevel(object);
}
