// The legacy emitters: the frame's emission by rate and in one shot with the room it sets aside,
// the limit of 16250, short frames, the script's emission without the emitter's motion, local
// space, the streams seeded again after a level load, the ellipsoid emitter's points and
// tangential velocity, the mesh emitter's vertices, scaled normals, strips and short
// sub-meshes, the animator's ageing, damping, growth, colours, freeze and autodestruction, and
// the world collider's bounces, energy loss, kills and messages.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Misc/IRaycast.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/WorldParticleCollider.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Particles/ParticleCollisionProbe.h"

namespace
{
class LegacyEmitterTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (InstanceID id : m_Made)
            if (Object* object = PPtrToObject(id))
                DestroyObjectHighLevel(object);
    }
    // An ellipsoid emitter on an active game object at position, of one emission rate and one
    // energy.
    EllipsoidParticleEmitter* Make(float emission, float energy, const Vector3f& position = Vector3f(0, 0, 0))
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponents("Smoke", "Transform", nullptr);
        m_Made.push_back(gameObject->GetInstanceID());
        gameObject->GetTransform()->SetWorldPosition(position);
        std::string error;
        auto* emitter =
            static_cast<EllipsoidParticleEmitter*>(AddComponentByClassName(*gameObject, "EllipsoidParticleEmitter", error));
        EXPECT_NE(emitter, nullptr) << error;
        emitter->SetMinEmission(emission);
        emitter->SetMaxEmission(emission);
        emitter->SetMinEnergy(energy);
        emitter->SetMaxEnergy(energy);
        return emitter;
    }
    std::vector<InstanceID> m_Made;
};
} // namespace

TEST_F(LegacyEmitterTest, TheRateEmitsPerFrameWithItsRemainderAndSetsRoomAsideForWhatLivesAtOnce)
{
    EllipsoidParticleEmitter* emitter = Make(8.0f, 3.0f);
    EXPECT_TRUE(emitter->IsLinked());
    ParticleEmitter::UpdateAll(0.25f);
    EXPECT_EQ(emitter->GetParticleCount(), 2);
    EXPECT_EQ(emitter->GetCapacity(), 24u);
    ParticleEmitter::UpdateAll(0.25f);
    EXPECT_EQ(emitter->GetParticleCount(), 4);

    // 1.5 a frame: the remainder carries, 1, 2, 1, 2.
    EllipsoidParticleEmitter* halves = Make(6.0f, 3.0f);
    std::vector<int> counts;
    for (int frame = 0; frame < 4; ++frame)
    {
        const int before = halves->GetParticleCount();
        ParticleEmitter::UpdateAll(0.25f);
        counts.push_back(halves->GetParticleCount() - before);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 2}));

    // A frame shorter than 0.0001 s updates no emitter.
    const int now = emitter->GetParticleCount();
    ParticleEmitter::UpdateAll(0.00005f);
    EXPECT_EQ(emitter->GetParticleCount(), now);
}

// An emitter sets its particles' storage aside when it is made (for its settings then: the
// defaults, 50 a second living 3 s), so that its first emission takes no memory; turned down to
// 8 a second before its first frame, it still emits into the room its first emission sets aside
// (24), never into the larger storage.
TEST_F(LegacyEmitterTest, StorageSetAsideWhenMadeLeavesTheRoomToTheFirstEmission)
{
    EllipsoidParticleEmitter* emitter = Make(8.0f, 3.0f);
    ASSERT_GE(emitter->GetParticles().capacity(), 150u) << "set aside when made";
    const Particle* storage = emitter->GetParticles().data();
    std::vector<int> counts;
    for (int frame = 0; frame < 15; ++frame)
    {
        ParticleEmitter::UpdateAll(0.25f);
        counts.push_back(emitter->GetParticleCount());
    }
    // No animator ages them: 2 a frame until the room is full.
    EXPECT_EQ(counts, (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 24, 24, 24}));
    EXPECT_EQ(emitter->GetCapacity(), 24u);
    EXPECT_EQ(emitter->GetParticles().data(), storage) << "the first emissions grew nothing";

    // The script's emission goes past the room, which grows to what it holds.
    emitter->Emit(6);
    EXPECT_EQ(emitter->GetParticleCount(), 30);
    EXPECT_EQ(emitter->GetCapacity(), 30u);
    ParticleEmitter::UpdateAll(0.25f);
    EXPECT_EQ(emitter->GetParticleCount(), 30) << "the rate fills no more than the room";
}

TEST_F(LegacyEmitterTest, OneShotsBurstOnceAndTheLimitHolds)
{
    EllipsoidParticleEmitter* burst = Make(20.4f, 3.0f);
    burst->SetOneShot(true);
    ParticleEmitter::UpdateAll(0.1f);
    EXPECT_EQ(burst->GetParticleCount(), 20);
    ParticleEmitter::UpdateAll(0.1f);
    EXPECT_EQ(burst->GetParticleCount(), 20) << "nothing more while any lives";

    // 20000 living at once: 16251 set aside, never more than 16250 held.
    EllipsoidParticleEmitter* dense = Make(10000.0f, 2.0f);
    for (int frame = 0; frame < 5; ++frame)
        ParticleEmitter::UpdateAll(1.0f);
    EXPECT_EQ(dense->GetCapacity(), 16251u);
    EXPECT_EQ(dense->GetParticleCount(), ParticleEmitter::kMaxParticles);
}

TEST_F(LegacyEmitterTest, TheScriptsEmissionTakesNoShareOfTheMotionAndLocalEmittersEmitAtTheirOrigin)
{
    EllipsoidParticleEmitter* emitter = Make(0.0f, 3.0f);
    emitter->SetEllipsoid(Vector3f(0, 0, 0));
    emitter->SetEmitterVelocityScale(1.0f);
    ParticleEmitter::UpdateAll(0.1f);
    emitter->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(5, 0, 0));
    emitter->Emit(10);
    ASSERT_EQ(emitter->GetParticleCount(), 10);
    for (const Particle& particle : emitter->GetParticles())
    {
        EXPECT_EQ(Magnitude(particle.velocity), 0.0f);
        EXPECT_EQ(particle.position.x, 5.0f);
    }
    // The frame's emission takes its share: moved by 1 in 0.1 s at scale 1, 10 a second.
    emitter->SetMinEmission(100.0f);
    emitter->SetMaxEmission(100.0f);
    emitter->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(6, 0, 0));
    ParticleEmitter::UpdateAll(0.1f);
    ASSERT_GT(emitter->GetParticleCount(), 10);
    EXPECT_NEAR(emitter->GetParticles().back().velocity.x, 10.0f, 1e-3f);

    EllipsoidParticleEmitter* local = Make(0.0f, 3.0f, Vector3f(4, 0, 0));
    local->SetUseWorldSpace(false);
    local->SetEllipsoid(Vector3f(0, 0, 0));
    local->Emit(3);
    EXPECT_EQ(Magnitude(local->GetParticles()[0].position), 0.0f) << "in its own space, at its origin";
}

TEST_F(LegacyEmitterTest, AfterALevelLoadTheSameEmittersEmitTheSameParticles)
{
    auto run = [&]() {
        GetGlobalCallbacks()[kGlobalCallbackDidLoadLevel].Invoke();
        EllipsoidParticleEmitter* emitter = Make(40.0f, 3.0f);
        ParticleEmitter::UpdateAll(0.1f);
        std::vector<float> values;
        for (const Particle& particle : emitter->GetParticles())
            values.insert(values.end(), {particle.position.x, particle.position.y, particle.size});
        DestroyObjectHighLevel(emitter->GetGameObject());
        m_Made.clear();
        return values;
    };
    const std::vector<float> first = run();
    ASSERT_EQ(first.size(), 12u);
    EXPECT_EQ(run(), first);
}

TEST_F(LegacyEmitterTest, EllipsoidsPlaceTheirPointsAndAddTangentialVelocity)
{
    struct Case
    {
        Vector3f ellipsoid;
        float minRange;
    } cases[] = {{Vector3f(0, 0, 0), 0.0f}, {Vector3f(1, 2, 3), 1.0f}, {Vector3f(1, 2, 3), 0.0f}};
    for (const Case& c : cases)
    {
        EllipsoidParticleEmitter* emitter = Make(0.0f, 3.0f, Vector3f(1, 1, 1));
        emitter->SetEllipsoid(c.ellipsoid);
        emitter->SetMinEmitterRange(c.minRange);
        emitter->Emit(200);
        for (const Particle& particle : emitter->GetParticles())
        {
            const Vector3f o = particle.position - Vector3f(1, 1, 1);
            if (c.ellipsoid.x == 0.0f)
            {
                EXPECT_EQ(Magnitude(o), 0.0f) << "at the emitter";
                continue;
            }
            // (x/a)^2 + (y/b)^2 + (z/c)^2: 1 on the surface, at most 1 inside.
            const float e = o.x * o.x + o.y * o.y / 4.0f + o.z * o.z / 9.0f;
            if (c.minRange == 1.0f)
                EXPECT_NEAR(e, 1.0f, 1e-4f);
            else
                EXPECT_LE(e, 1.0f + 1e-4f);
        }
    }

    // Tangential velocity x at an offset (0, 0, z > 0), (0, 0, 2) among them: (o.z, 0, -o.x) / |(o.x, o.z)| = (1, 0, 0); the y
    // term divides by |(o.x, o.y)| = 0 and adds nothing.
    EllipsoidParticleEmitter* emitter = Make(0.0f, 3.0f);
    emitter->SetEllipsoid(Vector3f(0, 0, 2));
    emitter->SetMinEmitterRange(1.0f);
    emitter->SetTangentVelocity(Vector3f(1, 5, 0));
    emitter->Emit(300);
    int checked = 0;
    for (const Particle& particle : emitter->GetParticles())
    {
        if (particle.position.z < 0.01f)
            continue;
        ++checked;
        EXPECT_NEAR(Magnitude(particle.velocity - Vector3f(1, 0, 0)), 0.0f, 1e-3f);
    }
    EXPECT_GT(checked, 0);
}

namespace
{
Mesh* LegacyMesh(const std::vector<Vector3f>& positions, const std::vector<Vector3f>& normals,
                 const std::vector<uint16_t>& indices, MeshTopology topology)
{
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->SetVertices(positions.data(), (uint32_t)positions.size());
    if (!normals.empty())
        mesh->SetNormals(normals.data(), (uint32_t)normals.size());
    EXPECT_TRUE(mesh->SetTriangles(indices.data(), (uint32_t)indices.size(), 0, topology, Mesh::kIndices16Bit));
    return mesh;
}

MeshParticleEmitter* MakeMeshEmitter(std::vector<InstanceID>& made, Mesh* mesh, const Vector3f& scale = Vector3f(1, 1, 1))
{
    Ormel::GameObject* gameObject = CreateGameObjectWithComponents("Sprinkler", "Transform", nullptr);
    made.push_back(gameObject->GetInstanceID());
    made.push_back(mesh->GetInstanceID());
    gameObject->GetTransform()->SetLocalScale(scale);
    std::string error;
    auto* emitter = static_cast<MeshParticleEmitter*>(AddComponentByClassName(*gameObject, "MeshParticleEmitter", error));
    EXPECT_NE(emitter, nullptr) << error;
    emitter->SetMesh(mesh);
    return emitter;
}
} // namespace

TEST_F(LegacyEmitterTest, MeshEmittersWalkTheirVerticesAndSendParticlesAlongScaledNormals)
{
    const std::vector<Vector3f> square = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    // Systematic on 4 vertices, 6 particles: 0, 1, 2, 3, 0, 1, and 2 kept for the next call.
    MeshParticleEmitter* systematic =
        MakeMeshEmitter(m_Made, LegacyMesh(square, {}, {0, 1, 2, 2, 1, 3}, kPrimitiveTriangles));
    systematic->SetSystematic(true);
    systematic->SetNormalVelocity(3.0f, 3.0f);
    systematic->Emit(6);
    const int order[6] = {0, 1, 2, 3, 0, 1};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_NEAR(Magnitude(systematic->GetParticles()[(size_t)i].position - square[(size_t)order[i]]), 0.0f, 1e-6f);
        EXPECT_EQ(Magnitude(systematic->GetParticles()[(size_t)i].velocity), 0.0f) << "no normals: no normal speed";
    }
    EXPECT_EQ(systematic->GetNextSystematicVertex(), 2);

    // Scaled by (2, 1, 1): positions scaled, the normal (1, 1, 0) turned by the inverse
    // transpose to (0.5, 1, 0), perpendicular to the scaled surface.
    const float h = 0.70710677f;
    MeshParticleEmitter* scaled = MakeMeshEmitter(
        m_Made, LegacyMesh({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{h, h, 0}, {h, h, 0}, {h, h, 0}}, {0, 1, 2}, kPrimitiveTriangles),
        Vector3f(2, 1, 1));
    scaled->SetSystematic(true);
    scaled->SetNormalVelocity(1.0f, 1.0f);
    scaled->Emit(1);
    const Particle& first = scaled->GetParticles()[0];
    EXPECT_NEAR(Magnitude(first.position - Vector3f(2, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(Magnitude(first.velocity - Normalize(Vector3f(0.5f, 1, 0))), 0.0f, 1e-5f);
}

TEST_F(LegacyEmitterTest, DegenerateStripsAndShortSubMeshesEmitWithoutReadingPastTheirIndices)
{
    const std::vector<Vector3f> corners = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    struct Case
    {
        std::vector<uint16_t> indices;
        MeshTopology topology;
        // Particles on the mesh (else at the emitter).
        bool onMesh;
    } cases[] = {
        {{0, 0, 0, 0, 0}, kPrimitiveTriangleStrip, true},
        {{0, 1, 1, 1, 2}, kPrimitiveTriangleStrip, true},
        {{0, 1}, kPrimitiveTriangleStrip, false},
        {{0, 1, 2}, kPrimitiveTriangles, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.indices.size());
        MeshParticleEmitter* emitter = MakeMeshEmitter(m_Made, LegacyMesh(corners, {}, c.indices, c.topology));
        emitter->SetInterpolateTriangles(true);
        emitter->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(0, 0, 5));
        emitter->Emit(50);
        ASSERT_EQ(emitter->GetParticleCount(), 50);
        for (const Particle& particle : emitter->GetParticles())
        {
            const Vector3f p = particle.position - Vector3f(0, 0, 5);
            if (!c.onMesh)
            {
                EXPECT_EQ(Magnitude(p), 0.0f);
                continue;
            }
            // Within the triangle (x, y >= 0, x + y <= 1).
            EXPECT_GE(p.x, -1e-5f);
            EXPECT_GE(p.y, -1e-5f);
            EXPECT_LE(p.x + p.y, 1.0f + 1e-5f);
        }
    }
}

// ---- Animator -------------------------------------------------------------------------------------

namespace
{
ParticleAnimator* AnimatorOn(ParticleEmitter& emitter)
{
    std::string error;
    auto* animator =
        static_cast<ParticleAnimator*>(AddComponentByClassName(*emitter.GetGameObject(), "ParticleAnimator", error));
    EXPECT_NE(animator, nullptr) << error;
    return animator;
}
} // namespace

TEST_F(LegacyEmitterTest, TheAnimatorAgesDampsGrowsAndColoursItsEmittersParticles)
{
    EllipsoidParticleEmitter* emitter = Make(0.0f, 3.0f);
    emitter->SetEllipsoid(Vector3f(0, 0, 0));
    emitter->SetSizes(1.0f, 1.0f);
    emitter->SetVelocities(Vector3f(4, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    ParticleAnimator* animator = AnimatorOn(*emitter);
    animator->SetDamping(1.7f);
    EXPECT_EQ(animator->GetDamping(), 1.0f) << "damping above 1 is 1";
    animator->SetDamping(0.5f);
    animator->SetSizeGrow(1.0f);
    animator->SetAnimatesColor(false);
    emitter->Emit(2);
    // One particle with 0.01 s left goes at a frame of 0.02 s before anything else changes.
    emitter->GetParticles()[1].energy = 0.01f;
    emitter->GetParticles()[1].position = Vector3f(100, 0, 0);
    ParticleEmitter::UpdateAll(1.0f);
    ASSERT_EQ(emitter->GetParticleCount(), 1);
    const Particle& particle = emitter->GetParticles()[0];
    EXPECT_NEAR(particle.velocity.x, 2.0f, 1e-5f) << "damping 0.5 halves the speed in a second";
    EXPECT_NEAR(particle.position.x, 2.0f, 1e-5f);
    EXPECT_NEAR(particle.size, 2.0f, 1e-5f) << "size grow 1 doubles it in a second";
    EXPECT_EQ(particle.color.r, 255);
    EXPECT_EQ(particle.color.a, 255) << "without colour animation the emitter's white stays";
    // The size margin: the largest start size times 2 ^ the longest energy.
    EXPECT_NEAR(emitter->GetPrivateInfo().maxParticleSize, 8.0f, 1e-4f);
    EXPECT_NEAR(emitter->GetPrivateInfo().boundsMax.x, 2.0f, 1e-5f);

    // Colour animation: a newborn particle nearly the first colour, a dying one the last.
    animator->SetAnimatesColor(true);
    animator->SetColor(0, ColorRGBA32(255, 0, 0, 255));
    animator->SetColor(4, ColorRGBA32(0, 0, 255, 255));
    emitter->ClearParticles();
    emitter->Emit(1);
    ParticleEmitter::UpdateAll(0.0002f);
    EXPECT_GT(emitter->GetParticles()[0].color.r, 240);

    // Stopped: nothing ages or moves, nor do the bounds change; the margin is the emitter's own,
    // which no growth widens then.
    animator->SetStopSimulation(true);
    const Particle before = emitter->GetParticles()[0];
    const PrivateParticleInfo info = emitter->GetPrivateInfo();
    ParticleEmitter::UpdateAll(0.5f);
    EXPECT_EQ(emitter->GetParticles()[0].energy, before.energy);
    EXPECT_EQ(emitter->GetParticles()[0].position.x, before.position.x);
    EXPECT_EQ(emitter->GetPrivateInfo().maxParticleSize, 1.0f);
    EXPECT_EQ(emitter->GetPrivateInfo().boundsMax.x, info.boundsMax.x);
}

TEST_F(LegacyEmitterTest, AnAutodestructingOneShotGoesTheFrameAfterItsLastParticleWithoutEmittingAgain)
{
    auto* delayed = static_cast<DelayedCallManager*>(
        CreateObjectOfClass(kClassDelayedCallManager, 0, kMemManager, kCreateObjectDefault));
    const bool wasPlaying = IsWorldPlaying();
    SetIsWorldPlaying(true);
    EllipsoidParticleEmitter* emitter = Make(5.0f, 0.5f);
    emitter->SetOneShot(true);
    AnimatorOn(*emitter)->SetAutodestruct(true);
    const InstanceID gameObject = emitter->GetGameObject()->GetInstanceID();
    ParticleEmitter::UpdateAll(0.1f);
    EXPECT_EQ(emitter->GetParticleCount(), 5);
    // Their energy runs out within the next second: the emitter does not burst again.
    ParticleEmitter::UpdateAll(1.0f);
    EXPECT_EQ(emitter->GetParticleCount(), 0);
    delayed->Update(DelayedCallManager::kRunDynamicFrameRate);
    ASSERT_NE(PPtrToObject(gameObject), nullptr) << "gone only the frame after";
    ParticleEmitter::UpdateAll(0.1f);
    EXPECT_EQ(emitter->GetParticleCount(), 0);
    delayed->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(PPtrToObject(gameObject), nullptr);
    SetIsWorldPlaying(wasPlaying);
    DeleteObject(delayed);
}

// ---- World collider -------------------------------------------------------------------------------

namespace
{
// A floor at y = 0 facing up, named by one collider; counts the rays cast.
class LegacyFloorRaycast : public IRaycast
{
public:
    explicit LegacyFloorRaycast(InstanceID collider) : m_Collider(collider) {}
    size_t BatchIntersect(const BatchedRaycast*, size_t, BatchedRaycastResult*, uint32_t, bool) override { return 0; }
    bool Raycast(const Ray& ray, float maxDistance, CastResult& hit, uint32_t layerMask) override
    {
        ++casts;
        lastMask = layerMask;
        const Vector3f origin = ray.m_Origin, direction = ray.m_Direction;
        if (!(direction.y < 0.0f) || origin.y < 0.0f)
            return false;
        const float distance = -origin.y / direction.y;
        if (distance > maxDistance)
            return false;
        hit.point = origin + direction * distance;
        hit.normal = Vector3f(0, 1, 0);
        hit.colliderInstanceID = m_Collider;
        hit.rigidbodyInstanceID = m_Collider;
        return true;
    }
    int casts = 0;
    uint32_t lastMask = 0;

private:
    InstanceID m_Collider;
};

WorldParticleCollider* ColliderOn(ParticleEmitter& emitter)
{
    std::string error;
    auto* collider = static_cast<WorldParticleCollider*>(
        AddComponentByClassName(*emitter.GetGameObject(), "WorldParticleCollider", error));
    EXPECT_NE(collider, nullptr) << error;
    return collider;
}

// Particles of the emitter placed at height, falling at speed, with energy left.
void Falling(ParticleEmitter& emitter, int count, float height, float speed, float energy)
{
    emitter.ClearParticles();
    emitter.Emit(count);
    for (Particle& particle : emitter.GetParticles())
    {
        particle.position = Vector3f(0, height, 0);
        particle.velocity = Vector3f(0, -speed, 0);
        particle.energy = energy;
        particle.size = 1.0f;
    }
}
} // namespace

TEST_F(LegacyEmitterTest, TheWorldColliderBouncesParticlesOffTheFloorAndKillsTheSpentAndTheSlow)
{
    Ormel::GameObject* floor = CreateGameObjectWithComponents("Floor", "Transform", nullptr);
    m_Made.push_back(floor->GetInstanceID());
    std::string error;
    ASSERT_NE(AddComponentByClassName(*floor, "NetworkView", error), nullptr) << error;
    LegacyFloorRaycast raycast(floor->GetTransform()->GetInstanceID());
    IRaycast* previous = GetRaycastInterface();
    SetRaycastInterface(&raycast);

    EllipsoidParticleEmitter* emitter = Make(0.0f, 5.0f, Vector3f(3, 7, 0));
    emitter->SetUseWorldSpace(true);
    // Only the collider moves the particles: nothing is emitted and there is no animator.
    emitter->SetEmit(false);
    WorldParticleCollider* collider = ColliderOn(*emitter);
    collider->SetCollidesWith(0x5u);
    // The frame of 0.1 s moved it from 0.9 to -0.1: a hit at the origin, leaving at half the
    // speed upwards, 0.51 x its size above the hit.
    Falling(*emitter, 1, -0.1f, 10.0f, 5.0f);
    ParticleEmitter::UpdateAll(0.1f);
    ASSERT_EQ(emitter->GetParticleCount(), 1);
    EXPECT_NEAR(emitter->GetParticles()[0].velocity.y, 5.0f, 1e-4f);
    EXPECT_NEAR(emitter->GetParticles()[0].position.y, 0.51f, 1e-5f);
    EXPECT_EQ(raycast.lastMask, 0x5u);

    struct Case
    {
        const char* what;
        float energyLoss, minKill, speed, energy;
        bool survives;
    };
    const Case cases[] = {
        {"a loss of 1 kills one with 0.8 s left", 1.0f, 0.0f, 10.0f, 0.8f, false},
        {"a loss of 1 spares one with 1.2 s left", 1.0f, 0.0f, 10.0f, 1.2f, true},
        {"bounced to 1.9, below a kill speed of 2", 0.0f, 2.0f, 3.8f, 5.0f, false},
        {"bounced to 2.1, above a kill speed of 2", 0.0f, 2.0f, 4.2f, 5.0f, true},
    };
    for (const Case& c : cases)
    {
        collider->SetCollisionEnergyLoss(c.energyLoss);
        collider->SetMinKillVelocity(c.minKill);
        Falling(*emitter, 1, -0.01f, c.speed, c.energy);
        ParticleEmitter::UpdateAll(0.1f);
        EXPECT_EQ(emitter->GetParticleCount(), c.survives ? 1 : 0) << c.what;
    }

    // Barely moving, even inside the floor: no ray.
    collider->SetCollisionEnergyLoss(0.0f);
    collider->SetMinKillVelocity(0.0f);
    Falling(*emitter, 1, -1.0f, 0.00005f, 5.0f);
    const int casts = raycast.casts;
    ParticleEmitter::UpdateAll(0.1f);
    EXPECT_EQ(raycast.casts, casts);
    EXPECT_EQ(emitter->GetParticles()[0].position.y, -1.0f);

    // Twenty hits on the floor in one frame through the emitter's update: twenty message pairs,
    // and the survivors widen the bounds.
    collider->SetSendCollisionMessage(true);
    ASSERT_NE(AddComponentByClassName(*emitter->GetGameObject(), "NetworkView", error), nullptr) << error;
    ParticleCollisionProbe::Received().clear();
    Falling(*emitter, 20, -0.1f, 10.0f, 5.0f);
    emitter->GetPrivateInfo().boundsMax = Vector3f(-1000, -1000, -1000);
    ParticleEmitter::UpdateAll(0.1f);
    ASSERT_EQ(emitter->GetParticleCount(), 20);
    const std::vector<std::string>& received = ParticleCollisionProbe::Received();
    EXPECT_EQ(std::count(received.begin(), received.end(), "Smoke from Floor"), 20);
    EXPECT_EQ(std::count(received.begin(), received.end(), "Floor from Smoke"), 20);
    EXPECT_EQ(received.size(), 40u);
    EXPECT_NEAR(emitter->GetPrivateInfo().boundsMax.y, 0.51f, 1e-5f);

    // Without physics nothing collides.
    SetRaycastInterface(nullptr);
    Falling(*emitter, 1, -0.1f, 10.0f, 5.0f);
    ParticleEmitter::UpdateAll(0.1f);
    EXPECT_EQ(emitter->GetParticles()[0].position.y, -0.1f);
    SetRaycastInterface(previous);
}

TEST_F(LegacyEmitterTest, ALocalSpaceColliderCastsInTheWorldAndStoresInTheEmittersFrame)
{
    Ormel::GameObject* floor = CreateGameObjectWithComponents("Floor", "Transform", nullptr);
    m_Made.push_back(floor->GetInstanceID());
    LegacyFloorRaycast raycast(floor->GetTransform()->GetInstanceID());
    IRaycast* previous = GetRaycastInterface();
    SetRaycastInterface(&raycast);
    // Turned half a turn about z and lifted by 2: local "up" falls in the world.
    EllipsoidParticleEmitter* emitter = Make(0.0f, 5.0f, Vector3f(0, 2, 0));
    emitter->GetGameObject()->GetTransform()->SetLocalScale(Vector3f(3, 3, 3));
    emitter->GetGameObject()->GetTransform()->SetWorldRotation(Quaternionf(0, 0, 1, 0));
    emitter->SetUseWorldSpace(false);
    emitter->SetEmit(false);
    ColliderOn(*emitter);
    // Local y 2.1 is world y -0.1 (the scale plays no part); moving at local +10 in y.
    Falling(*emitter, 1, 2.1f, -10.0f, 5.0f);
    ParticleEmitter::UpdateAll(0.1f);
    EXPECT_EQ(raycast.casts, 1);
    const Particle& particle = emitter->GetParticles()[0];
    EXPECT_NEAR(particle.velocity.y, -5.0f, 1e-4f) << "upwards in the world is down in the emitter's frame";
    EXPECT_NEAR(particle.position.y, 2.0f - 0.51f, 1e-4f);
    EXPECT_NEAR(particle.position.x, 0.0f, 1e-4f);
    SetRaycastInterface(previous);
}
