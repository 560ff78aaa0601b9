// One fixed step of 3D physics over a scene of 1,000 sleeping bodies resting on the ground
// and 50 awake ones moving freely, against a bare Bullet step of the same world: the same
// shapes (each body a box inside a compound, as the kit holds them), the same sleeping and
// awake bodies, one variable step of 0.02 s. What the fixed step adds is the kit's
// bookkeeping around the step and the engine's write-back of the awake bodies' poses into
// their transforms in hierarchy order; the kit's step alone (BM_KitStep) shows which of the
// two costs what.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "support/EngineStart.h"
#include "bench/common/RatioMain.h"

namespace
{
const int kSleepingCount = 1000;
const int kAwakeCount = 50;
const float kStep = 0.02f;
const float kHalfSize = 0.5f;

// Where body i of the scene stands: the sleeping ones on a grid on the ground, the awake
// ones in a row far above it.
btVector3 PlaceOf(int i)
{
    if (i < kSleepingCount)
        return btVector3((float)(i % 40) * 2.0f, kHalfSize, (float)(i / 40) * 2.0f);
    return btVector3((float)(i - kSleepingCount) * 3.0f, 50.0f, 0.0f);
}

// The engine's scene: game objects with rigid bodies whose actors carry a box.
struct EngineScene
{
    PhysicsManager* manager = nullptr;

    EngineScene()
    {
        SetManagerInContext(kTimeManagerSlot, CreateGameManagerFromCode(kClassTimeManager));
        manager = static_cast<PhysicsManager*>(CreateGameManagerFromCode(kClassPhysicsManager));
        SetManagerInContext(kPhysicsManagerSlot, manager);
        manager->AfterLoad(kAfterLoadDefault);

        physkit::BoxShapeDesc ground;
        ground.dimensions = physkit::Vec3{200.0f, 0.5f, 200.0f};
        physkit::ActorDesc groundActor;
        groundActor.globalPose.position = physkit::Vec3{0.0f, -0.5f, 0.0f};
        groundActor.shapes.push_back(&ground);
        GetDynamicsScene()->CreateActor(groundActor);

        physkit::BoxShapeDesc box;
        box.dimensions = physkit::Vec3{kHalfSize, kHalfSize, kHalfSize};
        for (int i = 0; i < kSleepingCount + kAwakeCount; ++i)
        {
            Ormel::GameObject* gameObject = CreateGameObjectWithComponentsAndFlags("Body", true, 0, "Transform", nullptr);
            btVector3 place = PlaceOf(i);
            gameObject->GetTransform()->SetWorldPosition(Vector3f(place.x(), place.y(), place.z()));
            auto* body = static_cast<Rigidbody*>(CreateAndAddComponent(*gameObject, kClassRigidbody, nullptr));
            body->GetActor()->CreateShape(box);
            body->SetMass(1.0f);
            if (i < kSleepingCount)
                body->Sleep();
            else
            {
                body->SetUseGravity(false);
                body->SetVelocity(Vector3f(1.0f, 0.0f, 0.0f));
            }
        }
    }
};

// The same world on Bullet alone.
struct BareWorld
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    btRigidBody* Add(float mass, const btVector3& halfSize, const btVector3& place)
    {
        auto box = std::make_unique<btBoxShape>(halfSize);
        auto compound = std::make_unique<btCompoundShape>(true, 1);
        compound->addChildShape(btTransform::getIdentity(), box.get());
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f)
            inertia = btVector3(1, 1, 1);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), place));
        world.addRigidBody(body.get());
        shapes.push_back(std::move(box));
        shapes.push_back(std::move(compound));
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }

    BareWorld()
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        Add(0.0f, btVector3(200.0f, 0.5f, 200.0f), btVector3(0, -0.5f, 0));
        for (int i = 0; i < kSleepingCount + kAwakeCount; ++i)
        {
            btRigidBody* body = Add(1.0f, btVector3(kHalfSize, kHalfSize, kHalfSize), PlaceOf(i));
            if (i < kSleepingCount)
                body->forceActivationState(ISLAND_SLEEPING);
            else
            {
                body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
                body->setGravity(btVector3(0, 0, 0));
                body->setLinearVelocity(btVector3(1, 0, 0));
            }
        }
    }
    ~BareWorld()
    {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }
};

EngineScene* s_Engine = nullptr;
BareWorld* s_Bare = nullptr;

void BM_FixedStep(benchmark::State& state)
{
    for (auto _ : state)
        s_Engine->manager->FixedStep();
}
BENCHMARK(BM_FixedStep)->Unit(benchmark::kMicrosecond);

void BM_KitStep(benchmark::State& state)
{
    for (auto _ : state)
    {
        GetDynamicsScene()->Simulate(kStep);
        GetDynamicsScene()->FetchResults(true);
    }
}
BENCHMARK(BM_KitStep)->Unit(benchmark::kMicrosecond);

void BM_BareBulletStep(benchmark::State& state)
{
    for (auto _ : state)
        s_Bare->world.stepSimulation(kStep, 0);
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    s_Engine = new EngineScene();
    s_Bare = new BareWorld();
    int result = ormel::bench::RunWithRatios(argc, argv, {{"BM_FixedStep", "BM_BareBulletStep", 1.3}});
    // The bare world goes while the kit's allocator, which Bullet's memory goes through, is
    // still installed.
    delete s_Bare;
    return result;
}
