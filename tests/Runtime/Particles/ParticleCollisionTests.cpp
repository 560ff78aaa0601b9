// The collision module: planes from the set slots, the first touching plane, the response's
// bounce, damping, lifetime loss and kills, particles without normal speed; world collision on
// Bullet (a static box, one message pair per receiver a frame) and through a stand-in ray
// caster (the budget's windows, cached surfaces a particle moves away from or does not reach,
// an exact hit along the surface).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/IRaycast.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Particles/ParticleCollisionProbe.h"
#include "tests/Runtime/Particles/ParticleTestSupport.h"

namespace
{
bool NearVector(const Vector3f& a, const Vector3f& b, float tolerance = 1e-4f)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

Quaternionf AboutZ(float degrees)
{
    const float half = degrees * 0.5f * 3.14159265f / 180.0f;
    return Quaternionf(0.0f, 0.0f, std::sin(half), std::cos(half));
}

// Records the segments of every batch; answers each with the same surface when one is set.
class RecordingRaycast : public IRaycast
{
public:
    size_t BatchIntersect(const BatchedRaycast* segments, size_t count, BatchedRaycastResult* results, uint32_t,
                          bool staticOnly) override
    {
        batches.emplace_back(segments, segments + count);
        lastStaticOnly = staticOnly;
        if (!answers)
            return 0;
        for (size_t i = 0; i < count; ++i)
        {
            results[i].index = (int32_t)i;
            results[i].hit = surface;
        }
        return count;
    }
    bool Raycast(const Ray&, float, CastResult&, uint32_t) override { return false; }

    std::vector<std::vector<BatchedRaycast>> batches;
    bool lastStaticOnly = false;
    bool answers = false;
    CastResult surface{};
};
} // namespace

class ParticleCollisionTest : public ParticleSceneTest
{
protected:
    // A quiet system colliding with planes, one particle at position moving at velocity.
    ParticleSystem* MakeOnPlanes(const Vector3f& position, const Vector3f& velocity)
    {
        ParticleSystem* system = MakeQuiet("Sparks");
        system->GetCollisionModule().SetEnabled(true);
        system->GetCollisionModule().type = CollisionModule::kPlaneCollision;
        system->Emit(1);
        system->GetParticles().position[0] = position;
        system->GetParticles().velocity[0] = velocity;
        return system;
    }

    Transform* MakePlane(const char* name, const Vector3f& position, const Quaternionf& rotation)
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", nullptr);
        m_Made.push_back(gameObject->GetInstanceID());
        gameObject->GetTransform()->SetWorldPositionAndRotation(position, rotation);
        return gameObject->GetTransform();
    }
};

TEST_F(ParticleCollisionTest, OnlyTheSetPlaneSlotsArePreparedInTheSystemsSpace)
{
    ParticleSystem* system = MakeOnPlanes(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    // The system sits at (0, 1, 0); its particles live in its space.
    system->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(0, 1, 0));
    CollisionModule& collision = system->GetCollisionModule();
    collision.planes[0] = PPtr<Transform>();
    collision.planes[3] = PPtr<Transform>(MakePlane("Wall", Vector3f(2, 3, 0), AboutZ(90.0f)));
    ParticleSystemRunState& state = system->GetRunState();
    // An update takes the system's placement.
    system->Update(0.001f);
    collision.PreparePlanes(system->GetMainSettings(), state);
    ASSERT_EQ(state.preparedPlanes.size(), 1u);
    // Up turned 90 degrees about z faces -x; the wall's point (2, 2, 0) in the system's space.
    EXPECT_TRUE(NearVector(state.preparedPlanes[0].normal, Vector3f(-1, 0, 0)));
    EXPECT_NEAR(state.preparedPlanes[0].distance, 2.0f, 1e-5f);
    CollisionModule::FreePlanes(state);
    EXPECT_TRUE(state.preparedPlanes.empty());
}

TEST_F(ParticleCollisionTest, ThePlaneResponseFollowsBounceDampenLossAndKillSpeed)
{
    struct Case
    {
        float bounce, dampen, loss, minKillSpeed;
        bool survives;
        Vector3f velocity;
        float height;
    };
    // Falling at 10 with 1 along the floor, from 0.1 above it, in one step of 0.02 s: it
    // crosses the floor's radius 0.011 s before the step's end.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, true, Vector3f(1, 0, 0), 0.01f},  // the normal speed gone
        {1.0f, 0.0f, 0.0f, 0.0f, true, Vector3f(1, 10, 0), 0.12f}, // a mirror
        {2.0f, 0.0f, 0.0f, 0.0f, true, Vector3f(1, 20, 0), 0.23f}, // twice the normal speed
        {1.0f, 0.5f, 0.0f, 0.0f, true, Vector3f(0.5f, 5, 0), 0.065f},
        {1.0f, 0.0f, 1.0f, 0.0f, false, Vector3f(), 0.0f},  // all the lifetime at the first hit
        {0.0f, 0.0f, 0.0f, 5.0f, false, Vector3f(), 0.0f},  // slower than 5 after the bounce
        {1.0f, 0.0f, 0.5f, 0.0f, true, Vector3f(1, 10, 0), 0.12f},
    };
    for (const Case& c : cases)
    {
        ParticleSystem* system = MakeOnPlanes(Vector3f(0, 0.1f, 0), Vector3f(1, -10, 0));
        CollisionModule& collision = system->GetCollisionModule();
        collision.planes[0] = PPtr<Transform>(MakePlane("Floor", Vector3f(0, 0, 0), Quaternionf::identity()));
        collision.bounce = c.bounce;
        collision.dampen = c.dampen;
        collision.energyLossOnCollision = c.loss;
        collision.minKillSpeed = c.minKillSpeed;
        collision.collisionMessages = true;
        system->Update(0.02f);
        ASSERT_EQ(system->GetParticleCount(), c.survives ? 1u : 0u) << "bounce " << c.bounce << " loss " << c.loss;
        // Plane hits make no events.
        EXPECT_TRUE(system->GetParticles().GetCollisionEvents().GetCurrent().empty());
        if (!c.survives)
            continue;
        EXPECT_TRUE(NearVector(system->GetParticles().velocity[0], c.velocity)) << "bounce " << c.bounce;
        EXPECT_NEAR(system->GetParticles().position[0].y, c.height, 1e-4f) << "bounce " << c.bounce;
        // Half the start lifetime of 5 taken, besides the step.
        EXPECT_NEAR(system->GetParticles().lifetime[0], 5.0f - 0.02f - c.loss * 5.0f, 1e-4f);
    }
}

TEST_F(ParticleCollisionTest, OnlyTheFirstTouchingPlaneInSlotOrderCounts)
{
    for (bool floorFirst : {true, false})
    {
        ParticleSystem* system = MakeOnPlanes(Vector3f(0.1f, 0.1f, 0), Vector3f(-10, -10, 0));
        CollisionModule& collision = system->GetCollisionModule();
        Transform* floor = MakePlane("Floor", Vector3f(0, 0, 0), Quaternionf::identity());
        Transform* wall = MakePlane("Wall", Vector3f(0, 0, 0), AboutZ(-90.0f));
        collision.planes[1] = PPtr<Transform>(floorFirst ? floor : wall);
        collision.planes[4] = PPtr<Transform>(floorFirst ? wall : floor);
        system->Update(0.02f);
        ASSERT_EQ(system->GetParticleCount(), 1u);
        EXPECT_TRUE(NearVector(system->GetParticles().velocity[0], floorFirst ? Vector3f(-10, 10, 0) : Vector3f(10, -10, 0)))
            << (floorFirst ? "floor first" : "wall first");
    }
}

TEST_F(ParticleCollisionTest, ThePlaneRadiusIsInclusiveAndAParticleWithoutNormalSpeedIsLeftAsItIs)
{
    struct Case
    {
        float height;
        Vector3f velocity;
        Vector3f after;
    };
    const Case cases[] = {
        {0.01f, Vector3f(0, -1, 0), Vector3f(0, 1, 0)},     // exactly the radius above: detected
        {0.0101f, Vector3f(0, -1, 0), Vector3f(0, -1, 0)},  // just beyond it: not
        {0.005f, Vector3f(1, 0, 0), Vector3f(1, 0, 0)},     // within it, but along the floor
    };
    for (const Case& c : cases)
    {
        ParticleSystem* system = MakeOnPlanes(Vector3f(0, c.height, 0), c.velocity);
        CollisionModule& collision = system->GetCollisionModule();
        collision.planes[0] = PPtr<Transform>(MakePlane("Floor", Vector3f(0, 0, 0), Quaternionf::identity()));
        collision.PreparePlanes(system->GetMainSettings(), system->GetRunState());
        // No step: the particle is where it was put.
        collision.Update(*system, system->GetRunState(), system->GetParticles(), 0, 0.0f);
        EXPECT_TRUE(NearVector(system->GetParticles().velocity[0], c.after, 1e-6f)) << "at " << c.height;
        EXPECT_NEAR(system->GetParticles().position[0].y, c.height, 1e-6f);
        CollisionModule::FreePlanes(system->GetRunState());
    }
}

// ---- World collision through a stand-in ray caster -------------------------------------------

class ParticleWorldStandInTest : public ParticleCollisionTest
{
protected:
    void SetUp() override
    {
        m_Previous = GetRaycastInterface();
        SetRaycastInterface(&m_Raycast);
    }
    void TearDown() override
    {
        SetRaycastInterface(m_Previous);
        ParticleCollisionTest::TearDown();
    }

    ParticleSystem* MakeWorld(int32_t quality)
    {
        ParticleSystem* system = MakeQuiet("Sparks");
        system->GetInitialModule().maxNumParticles = 1000;
        CollisionModule& collision = system->GetCollisionModule();
        collision.SetEnabled(true);
        collision.type = CollisionModule::kWorldCollision;
        collision.quality = quality;
        return system;
    }

    // Every ray meets the floor y = 0 of a collider 7.
    void AnswerWithFloor()
    {
        m_Raycast.answers = true;
        m_Raycast.surface.point = Vector3f(0, 0, 0);
        m_Raycast.surface.normal = Vector3f(0, 1, 0);
        m_Raycast.surface.colliderInstanceID = 7;
        m_Raycast.surface.rigidbodyInstanceID = 7;
    }

    RecordingRaycast m_Raycast;
    IRaycast* m_Previous = nullptr;
};

TEST_F(ParticleWorldStandInTest, ABudgetOfTenTracesSuccessiveWindowsOfTheParticles)
{
    SetRayBudget(10);
    ParticleSystem* system = MakeWorld(1);
    system->Emit(25);
    for (size_t i = 0; i < 25; ++i)
    {
        system->GetParticles().position[i] = Vector3f((float)i, 0, 0);
        system->GetParticles().velocity[i] = Vector3f(0, 0, 0);
    }
    std::vector<std::pair<float, float>> windows;
    for (int frame = 0; frame < 4; ++frame)
    {
        m_Raycast.batches.clear();
        ParticleSystem::BeginUpdateAll(0.02f);
        ParticleSystem::EndUpdateAll();
        ASSERT_EQ(m_Raycast.batches.size(), 1u) << "one batch a frame";
        windows.emplace_back(m_Raycast.batches[0].front().start.x, m_Raycast.batches[0].back().start.x);
        EXPECT_EQ(m_Raycast.batches[0].size(), frame == 2 ? 5u : 10u);
        EXPECT_TRUE(m_Raycast.lastStaticOnly) << "the cache keeps static surfaces only";
    }
    EXPECT_EQ(windows, (std::vector<std::pair<float, float>>{{0, 9}, {10, 19}, {20, 24}, {0, 9}}));
}

TEST_F(ParticleWorldStandInTest, ACachedSurfaceStopsOnlyParticlesCrossingItWithinTheStep)
{
    // The floor y = 0 answers the one traced ray; the others of the same cell and direction
    // (cells 0.5 wide, 2 tall; moving mainly along -x) take it from the cache.
    AnswerWithFloor();
    ParticleSystem* system = MakeWorld(1);
    system->Emit(4);
    struct Start
    {
        Vector3f position, velocity;
    };
    const Start starts[] = {
        {Vector3f(0.3f, 0.2f, 0.25f), Vector3f(-1, -0.1f, 0)},    // traced: the floor lies beyond its step
        {Vector3f(0.3f, 0.5f, 0.25f), Vector3f(-1, 0.1f, 0)},     // moving away from it
        {Vector3f(0.3f, 0.5f, 0.25f), Vector3f(-1, -0.1f, 0)},    // its crossing lies after the step
        {Vector3f(0.3f, 0.001f, 0.25f), Vector3f(-1, -0.1f, 0)},  // crossing it within the step
    };
    for (size_t i = 0; i < 4; ++i)
    {
        system->GetParticles().position[i] = starts[i].position;
        system->GetParticles().velocity[i] = starts[i].velocity;
    }
    system->GetRunState().rayBudget = 1;
    system->Update(0.02f);
    ASSERT_EQ(m_Raycast.batches.size(), 1u);
    EXPECT_EQ(m_Raycast.batches[0].size(), 1u);
    EXPECT_EQ(system->GetCollisionModule().GetCache().size(), 1u);
    ASSERT_EQ(system->GetParticleCount(), 4u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(NearVector(system->GetParticles().velocity[i], starts[i].velocity)) << "particle " << i;
    EXPECT_TRUE(NearVector(system->GetParticles().velocity[3], Vector3f(-1, 0.1f, 0))) << "bounced";
    EXPECT_GT(system->GetParticles().position[3].y, 0.0f);
}

TEST_F(ParticleWorldStandInTest, AnExactHitAlongTheSurfaceLeavesTheParticleAsItIs)
{
    AnswerWithFloor();
    ParticleSystem* system = MakeWorld(0);
    system->Emit(1);
    system->GetParticles().position[0] = Vector3f(0, 0, 0);
    system->GetParticles().velocity[0] = Vector3f(2, 0, 0);
    system->GetRunState().rayBudget = 1;
    system->Update(0.02f);
    ASSERT_EQ(m_Raycast.batches.size(), 1u);
    EXPECT_FALSE(m_Raycast.lastStaticOnly);
    ASSERT_EQ(system->GetParticleCount(), 1u);
    EXPECT_TRUE(NearVector(system->GetParticles().velocity[0], Vector3f(2, 0, 0)));
    EXPECT_TRUE(NearVector(system->GetParticles().position[0], Vector3f(0.04f, 0, 0)));
}

// ---- World collision on Bullet -----------------------------------------------------------------

class ParticleBulletTest : public ParticleCollisionTest
{
protected:
    void SetUp() override
    {
        m_Time = static_cast<TimeManager*>(CreateGameManagerFromCode(kClassTimeManager));
        SetManagerInContext(kTimeManagerSlot, m_Time);
        m_Physics = static_cast<PhysicsManager*>(CreateGameManagerFromCode(kClassPhysicsManager));
        SetManagerInContext(kPhysicsManagerSlot, m_Physics);
        m_Physics->AfterLoad(kAfterLoadDefault);
        ParticleCollisionProbe::Received().clear();
    }
    void TearDown() override
    {
        ParticleCollisionTest::TearDown();
        SetManagerInContext(kPhysicsManagerSlot, nullptr);
        DeleteObject(m_Physics);
        SetManagerInContext(kTimeManagerSlot, nullptr);
        DeleteObject(m_Time);
        PhysicsManager::ResetSceneIfEmpty();
    }

    Ormel::GameObject* MakeBox(const char* name, const Vector3f& position, const Vector3f& size, bool body)
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", nullptr);
        m_Made.push_back(gameObject->GetInstanceID());
        gameObject->GetTransform()->SetWorldPosition(position);
        std::string error;
        if (body)
        {
            auto* rigidbody = static_cast<Rigidbody*>(AddComponentByClassName(*gameObject, "Rigidbody", error));
            EXPECT_NE(rigidbody, nullptr) << error;
            rigidbody->SetIsKinematic(true);
        }
        auto* box = static_cast<BoxCollider*>(AddComponentByClassName(*gameObject, "BoxCollider", error));
        EXPECT_NE(box, nullptr) << error;
        box->SetSize(size);
        return gameObject;
    }

    // count particles on a row above the box, falling at 5.
    ParticleSystem* MakeFalling(size_t count)
    {
        ParticleSystem* system = MakeQuiet("Sparks");
        system->GetInitialModule().maxNumParticles = 1000;
        CollisionModule& collision = system->GetCollisionModule();
        collision.SetEnabled(true);
        collision.type = CollisionModule::kWorldCollision;
        collision.quality = 0;
        system->Emit((int)count);
        for (size_t i = 0; i < count; ++i)
        {
            system->GetParticles().position[i] = Vector3f(-1.5f + 3.0f * (float)i / (float)count, 1.03f, 0);
            system->GetParticles().velocity[i] = Vector3f(0, -5, 0);
        }
        return system;
    }

    TimeManager* m_Time = nullptr;
    PhysicsManager* m_Physics = nullptr;
};

TEST_F(ParticleBulletTest, ParticlesFallingOnAStaticBoxBounceOffIt)
{
    MakeBox("Floor", Vector3f(0, 0, 0), Vector3f(4, 1, 4), false);
    ParticleSystem* system = MakeFalling(10);
    for (int frame = 0; frame < 20; ++frame)
    {
        ParticleSystem::BeginUpdateAll(0.02f);
        ParticleSystem::EndUpdateAll();
    }
    ASSERT_EQ(system->GetParticleCount(), 10u);
    for (size_t i = 0; i < 10; ++i)
    {
        // Met the top at 0.5 after 0.106 s and went back up at 5 for the rest of the 0.4 s.
        EXPECT_NEAR(system->GetParticles().velocity[i].y, 5.0f, 1e-3f) << i;
        EXPECT_NEAR(system->GetParticles().position[i].y, 0.5f + 5.0f * (0.4f - 0.106f), 0.01f) << i;
    }
}

TEST_F(ParticleBulletTest, TwoHundredHitsOnOneBodySendOneMessageEachWay)
{
    Ormel::GameObject* body = MakeBox("Body", Vector3f(0, 0, 0), Vector3f(4, 1, 4), true);
    std::string error;
    ASSERT_NE(AddComponentByClassName(*body, "NetworkView", error), nullptr) << error;
    ParticleSystem* system = MakeFalling(200);
    ASSERT_NE(AddComponentByClassName(*system->GetGameObject(), "NetworkView", error), nullptr) << error;
    system->GetCollisionModule().collisionMessages = true;
    // 0.106 s to the top: every particle hits in the sixth frame.
    for (int frame = 0; frame < 6; ++frame)
    {
        ParticleSystem::BeginUpdateAll(0.02f);
        ParticleSystem::EndUpdateAll();
    }
    EXPECT_EQ(ParticleCollisionProbe::Received(), (std::vector<std::string>{"Sparks from Body", "Body from Sparks"}));
    EXPECT_EQ(system->GetParticles().GetCollisionEvents().GetOther().size(), 200u);
    ParticleSystem::BeginUpdateAll(0.02f);
    ParticleSystem::EndUpdateAll();
    EXPECT_EQ(ParticleCollisionProbe::Received().size(), 2u) << "no hits, no messages";
}
