// The modules that place and move particles: the shape module's points, directions, mesh
// sampling, axes and bounds; rotation over lifetime and by speed; velocity over lifetime; the
// velocity limit; force over lifetime with the closed forms of its effect.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Misc/WindZoneSource.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Particles/ParticleTestSupport.h"

namespace
{
// n particles at the origin heading along +z at speed, seeds 1, 2 ..., aged age of 10 s lives.
void Particles(ParticleBuffer& particles, size_t n, float speed = 1.0f, float age = 0.0f)
{
    particles.Resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        particles.position[i] = Vector3f(0, 0, 0);
        particles.velocity[i] = Vector3f(0, 0, speed);
        particles.animatedVelocity[i] = Vector3f(0, 0, 0);
        particles.rotation[i] = 0.0f;
        if (particles.UsesRotationalSpeed())
            particles.rotationalSpeed[i] = 0.0f;
        if (particles.UsesAxisOfRotation())
            particles.axisOfRotation[i] = Vector3f(0, 1, 0);
        particles.size[i] = 1.0f;
        particles.color[i] = ColorRGBA32(255, 255, 255, 255);
        particles.randomSeed[i] = (uint32_t)i + 1;
        particles.startLifetime[i] = 10.0f;
        particles.lifetime[i] = 10.0f - age;
    }
}

Matrix4x4f Identity()
{
    Matrix4x4f m;
    Matrix4x4SetIdentity(m);
    return m;
}

Mesh* TwoTriangleMesh()
{
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    // Triangle 0 of area 0.5, triangle 1 of area 1 (twice as large), apart from each other.
    const Vector3f corners[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {10, 0, 0}, {12, 0, 0}, {10, 1, 0}};
    const uint16_t indices[6] = {0, 1, 2, 3, 4, 5};
    mesh->SetVertices(corners, 6);
    EXPECT_TRUE(mesh->SetTriangles(indices, 6, 0, kPrimitiveTriangles, Mesh::kIndices16Bit));
    mesh->RecalculateBounds();
    return mesh;
}

MinMaxCurve Constant(float value)
{
    MinMaxCurve curve;
    curve.SetScalar(value);
    return curve;
}
} // namespace

using ParticleShapeTest = ParticleSceneTest;

TEST_F(ParticleShapeTest, VolumesKeepWithinTheirShapeAndConesWithinTheirSpread)
{
    struct Case
    {
        int type;
        bool randomDirection;
    } cases[] = {{ShapeModule::kSphere, false},      {ShapeModule::kSphereShell, false}, {ShapeModule::kHemiSphere, false},
                 {ShapeModule::kCone, false},        {ShapeModule::kConeShell, false},   {ShapeModule::kConeVolume, false},
                 {ShapeModule::kConeVolumeShell, false}, {ShapeModule::kCone, true},     {ShapeModule::kBox, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        ShapeModule shape;
        shape.type = c.type;
        shape.radius = 2.0f;
        shape.angle = 30.0f;
        shape.length = 3.0f;
        shape.randomDirection = c.randomDirection;
        shape.ResetSeed(77);
        ParticleBuffer particles;
        Particles(particles, 2000, 4.0f);
        ParticleSystemRunState state;
        shape.Start(state, particles, Identity(), 0);
        std::set<int> octants;
        for (size_t i = 0; i < particles.Count(); ++i)
        {
            const Vector3f p = particles.position[i], v = particles.velocity[i];
            EXPECT_NEAR(Magnitude(v), 4.0f, 1e-4f) << "the speed stays";
            const float flat = std::sqrt(p.x * p.x + p.y * p.y);
            switch (c.type)
            {
            case ShapeModule::kSphere:
                EXPECT_LE(Magnitude(p), 2.0f + 1e-4f);
                break;
            case ShapeModule::kSphereShell:
                EXPECT_NEAR(Magnitude(p), 2.0f, 1e-4f);
                break;
            case ShapeModule::kHemiSphere:
                EXPECT_GE(p.z, 0.0f);
                EXPECT_LE(Magnitude(p), 2.0f + 1e-4f);
                break;
            case ShapeModule::kCone:
            case ShapeModule::kConeShell:
                EXPECT_EQ(p.z, 0.0f);
                EXPECT_LE(flat, 2.0f + 1e-4f);
                if (c.type == ShapeModule::kConeShell)
                {
                    EXPECT_NEAR(flat, 2.0f, 1e-4f);
                }
                // Within the 30-degree spread, also for random directions.
                EXPECT_GE(v.z / 4.0f, std::cos(30.0f * 3.14159265f / 180.0f) - 1e-4f);
                break;
            case ShapeModule::kConeVolume:
            case ShapeModule::kConeVolumeShell:
                EXPECT_GE(p.z, 0.0f);
                EXPECT_LE(p.z, 3.0f + 1e-4f) << "moved up to the length along the direction";
                break;
            default:
                EXPECT_LE(std::fabs(p.x), 0.5f);
                break;
            }
            octants.insert((v.x > 0) + 2 * (v.y > 0) + 4 * (v.z > 0));
        }
        if (c.type == ShapeModule::kBox)
        {
            EXPECT_EQ(octants.size(), 8u) << "a box with random directions shoots everywhere";
        }
    }
}

TEST_F(ParticleShapeTest, MeshShapesSampleVerticesEvenlyAndTrianglesByAreaAndWithoutAMeshDrawNothing)
{
    ParticleSystem* system = Make();
    ShapeModule& shape = system->GetShapeModule();
    shape.type = ShapeModule::kMesh;
    // No mesh: the particles stay at the placement's origin heading where the initial module
    // sent them, and the stream is left alone.
    shape.AwakeMesh(*system);
    shape.ResetSeed(5);
    const ParticleRandom before = shape.random;
    ParticleBuffer particles;
    Particles(particles, 10);
    ParticleSystemRunState state;
    shape.Start(state, particles, Identity(), 0);
    EXPECT_EQ(shape.random.x, before.x);
    EXPECT_EQ(shape.random.w, before.w);
    EXPECT_EQ(Magnitude(particles.position[3]), 0.0f);
    EXPECT_EQ(particles.velocity[3].z, 1.0f);

    Mesh* mesh = TwoTriangleMesh();
    shape.m_Mesh = mesh;
    shape.AwakeMesh(*system);
    ASSERT_EQ(shape.GetMeshTriangleCount(), 2u);
    const size_t n = 30000;
    for (int mode : {0, 2, 1})
    {
        SCOPED_TRACE(mode);
        shape.placementMode = mode;
        Particles(particles, n);
        shape.Start(state, particles, Identity(), 0);
        std::map<int, int> counts;
        int onBigTriangle = 0;
        for (size_t i = 0; i < n; ++i)
        {
            const Vector3f p = particles.position[i];
            if (mode == 0)
                ++counts[(int)std::lround(p.x) * 10 + (int)std::lround(p.y)];
            onBigTriangle += p.x >= 9.99f ? 1 : 0;
        }
        if (mode == 0)
        {
            ASSERT_EQ(counts.size(), 6u) << "every vertex comes";
            for (const auto& [vertex, count] : counts)
                EXPECT_NEAR(count, (int)n / 6, (int)n / 60) << vertex;
        }
        else
        {
            // The triangle of twice the area comes twice as often.
            EXPECT_NEAR((double)onBigTriangle / n, 2.0 / 3.0, 0.02);
        }
    }
    // A change of the mesh reaches the module: one triangle left, then none, and without
    // triangles nothing is drawn from the stream again.
    const uint16_t one[3] = {3, 4, 5};
    ASSERT_TRUE(mesh->SetTriangles(one, 3, 0, kPrimitiveTriangles, Mesh::kIndices16Bit));
    EXPECT_EQ(shape.GetMeshTriangleCount(), 1u);
    ASSERT_TRUE(mesh->SetTriangles(one, 0, 0, kPrimitiveTriangles, Mesh::kIndices16Bit));
    EXPECT_EQ(shape.GetMeshTriangleCount(), 0u);
    const ParticleRandom unchanged = shape.random;
    Particles(particles, 4);
    shape.Start(state, particles, Identity(), 0);
    EXPECT_EQ(shape.random.w, unchanged.w);
    EXPECT_EQ(Magnitude(particles.position[2]), 0.0f);
    // Deleting the mesh leaves nothing to emit from.
    ASSERT_TRUE(mesh->SetTriangles(one, 3, 0, kPrimitiveTriangles, Mesh::kIndices16Bit));
    EXPECT_EQ(shape.GetMeshTriangleCount(), 1u);
    DestroyObjectHighLevel(mesh);
    EXPECT_EQ(shape.GetMeshTriangleCount(), 0u);
}

TEST_F(ParticleShapeTest, AxesComeFromTheDirectionTheOffsetOrUp)
{
    struct Case
    {
        int type;
        float radius;
        Vector3f axis;
    } cases[] = {
        // A cone of angle 0 shoots along z: the axis comes from the offset, perpendicular to it.
        {ShapeModule::kCone, 2.0f, Vector3f(0, 0, 0)},
        // A box of no size at the origin: up.
        {ShapeModule::kBox, 0.0f, Vector3f(0, 1, 0)},
    };
    for (const Case& c : cases)
    {
        ShapeModule shape;
        shape.type = c.type;
        shape.angle = 0.0f;
        shape.radius = c.radius;
        shape.boxX = shape.boxY = shape.boxZ = 0.0f;
        ParticleBuffer particles;
        particles.EnableAxisOfRotation();
        Particles(particles, 50);
        ParticleSystemRunState state;
        shape.Start(state, particles, Identity(), 0);
        for (size_t i = 0; i < particles.Count(); ++i)
        {
            const Vector3f axis = particles.axisOfRotation[i];
            EXPECT_NEAR(Magnitude(axis), 1.0f, 1e-5f);
            if (c.type == ShapeModule::kBox)
            {
                EXPECT_NEAR(Magnitude(axis - c.axis), 0.0f, 1e-6f);
            }
            else if (SqrMagnitude(particles.position[i]) > 0.01f)
            {
                EXPECT_NEAR(Dot(axis, particles.position[i]), 0.0f, 1e-4f);
            }
        }
    }
}

TEST_F(ParticleShapeTest, TheBoundsFollowTheShapeAndTheDistancesCovered)
{
    struct Case
    {
        int type;
        bool randomDirection;
        Vector3f min, max;
    } cases[] = {
        // Radius 1, scale 2: a sphere -2 .. 2 widened by b = 3 along every direction.
        {ShapeModule::kSphere, false, Vector3f(-5, -5, -5), Vector3f(5, 5, 5)},
        // A cone of 30 degrees stays above its base: x within +-(2 + 3 sin 30).
        {ShapeModule::kCone, false, Vector3f(-3.5f, -3.5f, 0), Vector3f(3.5f, 3.5f, 3)},
        // A box shoots along +z only.
        {ShapeModule::kBox, false, Vector3f(-1, -1, -1), Vector3f(1, 1, 4)},
        // Hemispheres open upwards.
        {ShapeModule::kHemiSphere, false, Vector3f(-5, -5, 0), Vector3f(5, 5, 5)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        ShapeModule shape;
        shape.type = c.type;
        shape.radius = 1.0f;
        shape.angle = 30.0f;
        shape.randomDirection = c.randomDirection;
        Vector3f min, max;
        shape.CalculateBounds(min, max, Vector3f(2, 2, 2), 1.0f, 3.0f);
        EXPECT_NEAR(Magnitude(min - c.min), 0.0f, 1e-4f) << min.x << " " << min.y << " " << min.z;
        EXPECT_NEAR(Magnitude(max - c.max), 0.0f, 1e-4f) << max.x << " " << max.y << " " << max.z;
    }
}

// ---- Rotation, velocity, limit and force ---------------------------------------------------------

using ParticleMotionTest = ParticleSceneTest;

TEST_F(ParticleMotionTest, RotationModulesAddTheirSpeedsFromZeroEachStepAndNothingWithoutTheArray)
{
    RotationModule rotation;
    RotationBySpeedModule bySpeed;
    rotation.curve = Constant(2.0f);
    bySpeed.curve = Constant(0.5f);
    ParticleBuffer particles;
    Particles(particles, 4);
    rotation.Update(particles, 0, 4);
    bySpeed.Update(particles, 0, 4);
    EXPECT_FALSE(particles.UsesRotationalSpeed()) << "no array, no speed";

    ParticleSystem* system = MakeQuiet();
    system->GetRotationModule().SetEnabled(true);
    system->GetRotationModule().curve = Constant(2.0f);
    system->GetRotationBySpeedModule().SetEnabled(true);
    system->GetRotationBySpeedModule().curve = Constant(0.5f);
    system->Emit(3);
    for (int frame = 0; frame < 3; ++frame)
    {
        const float before = system->GetParticles().rotation[0];
        system->Update(0.02f);
        ASSERT_TRUE(system->GetParticles().UsesRotationalSpeed());
        EXPECT_FLOAT_EQ(system->GetParticles().rotationalSpeed[0], 2.5f) << "the sum, never accumulated";
        EXPECT_NEAR(system->GetParticles().rotation[0] - before, 2.5f * 0.02f, 1e-6f);
    }

    // The closed form of a constant speed c over normalised age a: L x c x a.
    Particles(particles, 1, 1.0f, 2.5f);
    rotation.UpdateProcedural(particles);
    EXPECT_NEAR(particles.rotation[0], 10.0f * 2.0f * 0.25f, 1e-5f);
}

TEST_F(ParticleMotionTest, VelocityOverLifetimeMovesWithoutAccumulatingInItsOwnSpace)
{
    ParticleSystem* system = MakeQuiet();
    VelocityModule& velocity = system->GetVelocityModule();
    velocity.SetEnabled(true);
    system->Emit(1);
    system->GetParticles().velocity[0] = Vector3f(0, 0, 1);
    const Vector3f start = system->GetParticles().position[0];
    system->Update(0.5f);
    EXPECT_NEAR(Magnitude(system->GetParticles().position[0] - start - Vector3f(0.5f, 0.5f, 1.0f)), 0.0f, 1e-4f)
        << "(1, 1, 1) a second on top of the velocity";

    // x = 2 alone moves a still particle 2 x its age.
    velocity.x = Constant(2.0f);
    velocity.y = velocity.z = Constant(0.0f);
    system->GetParticles().velocity[0] = Vector3f(0, 0, 0);
    const Vector3f from = system->GetParticles().position[0];
    system->Update(0.75f);
    EXPECT_NEAR(system->GetParticles().position[0].x - from.x, 1.5f, 1e-4f);

    // A local-space system turned a quarter about y, the velocity given in world space: the
    // particle drifts along world +x.
    system->GetGameObject()->GetTransform()->SetLocalEulerAngles(Vector3f(0, 90, 0));
    velocity.x = Constant(1.0f);
    velocity.inWorldSpace = true;
    const Vector3f local = system->GetParticles().position[0];
    system->Update(0.5f);
    const Vector3f world =
        system->GetGameObject()->GetTransform()->TransformDirection(system->GetParticles().position[0] - local);
    EXPECT_NEAR(Magnitude(world - Vector3f(0.5f, 0, 0)), 0.0f, 1e-4f);

    // Three curves random between constants, x between 0 and 1: one value a particle for its
    // life.
    VelocityModule random;
    for (MinMaxCurve* axis : {&random.x, &random.y, &random.z})
    {
        axis->SetState(kMinMaxRandomBetweenConstants);
        MakeConstantCurve(axis->minCurve, 0.0f);
        MakeConstantCurve(axis->maxCurve, axis == &random.x ? 1.0f : 0.0f);
        axis->RebuildTwoSegmentForms();
    }
    ParticleBuffer particles;
    ParticleSystemMainSettings settings;
    ParticleSystemRunState state;
    std::set<float> values;
    for (float age : {0.0f, 3.0f, 9.0f})
    {
        Particles(particles, 2, 0.0f, age);
        random.Update(settings, state, particles, 0, 2);
        values.insert(particles.animatedVelocity[0].x);
        EXPECT_NE(particles.animatedVelocity[0].x, particles.animatedVelocity[1].x);
    }
    EXPECT_EQ(values.size(), 1u);
}

TEST_F(ParticleMotionTest, TheLimitCutsOrDampsTheExcessAndNeverRaises)
{
    struct Case
    {
        bool separate;
        float dampen;
        Vector3f velocity;
        Vector3f limited;
    } cases[] = {
        {false, 1.0f, Vector3f(10, 0, 0), Vector3f(4, 0, 0)},
        {false, 0.5f, Vector3f(0, 10, 0), Vector3f(0, 7, 0)},
        {false, 0.0f, Vector3f(0, 0, 10), Vector3f(0, 0, 10)},
        {false, 1.0f, Vector3f(0, 3, 0), Vector3f(0, 3, 0)},
        {false, 1.0f, Vector3f(0, 0, 0), Vector3f(0, 0, 0)},
        {true, 1.0f, Vector3f(-6, 1, 0), Vector3f(-2, 1, 0)},
    };
    for (const Case& c : cases)
    {
        ClampVelocityModule limit;
        limit.separateAxis = c.separate;
        limit.dampen = c.dampen;
        limit.magnitude = Constant(4.0f);
        limit.x = limit.y = limit.z = Constant(2.0f);
        ParticleBuffer particles;
        Particles(particles, 1);
        particles.velocity[0] = c.velocity;
        ParticleSystemMainSettings settings;
        ParticleSystemRunState state;
        limit.Update(settings, state, particles, 0, 1);
        EXPECT_NEAR(Magnitude(particles.velocity[0] - c.limited), 0.0f, 1e-5f)
            << c.velocity.x << " " << c.velocity.y << " " << c.velocity.z << " dampen " << c.dampen;
    }
}

TEST_F(ParticleMotionTest, ForceAddsItsAccelerationPerStepAndItsClosedFormOverTheAge)
{
    ForceModule force;
    force.x = Constant(0.0f);
    force.y = Constant(-9.81f);
    force.z = Constant(0.0f);
    ParticleSystemMainSettings settings;
    ParticleSystemRunState state;
    ParticleBuffer particles;
    for (float age : {0.0f, 7.0f})
    {
        Particles(particles, 1, 0.0f, age);
        force.Update(settings, state, particles, 0, 1, 0.01f);
        EXPECT_NEAR(particles.velocity[0].y, -0.0981f, 1e-6f) << age;
    }
    // The closed form over normalised age a of a life L: L a f and L^2 a^2 f / 2.
    Particles(particles, 1, 0.0f, 4.0f);
    force.UpdateProcedural(settings, state, particles);
    EXPECT_NEAR(particles.velocity[0].y, 10.0f * 0.4f * -9.81f, 1e-3f);
    EXPECT_NEAR(particles.position[0].y, 100.0f * 0.16f * -9.81f / 2.0f, 1e-3f);

    // New randoms every step only with "randomizePerFrame", in both random states.
    for (int16_t randomState : {kMinMaxRandomBetweenCurves, kMinMaxRandomBetweenConstants})
        for (bool perFrame : {false, true})
        {
            ForceModule random;
            for (MinMaxCurve* axis : {&random.x, &random.y, &random.z})
            {
                axis->SetState(randomState);
                MakeConstantCurve(axis->minCurve, -1.0f);
                MakeConstantCurve(axis->maxCurve, 1.0f);
                axis->RebuildTwoSegmentForms();
            }
            random.randomizePerFrame = perFrame;
            Vector3f changes[2];
            for (Vector3f& change : changes)
            {
                Particles(particles, 1, 0.0f, 1.0f);
                random.Update(settings, state, particles, 0, 1, 1.0f);
                change = particles.velocity[0];
            }
            EXPECT_EQ(Magnitude(changes[0] - changes[1]) > 1e-6f, perFrame) << randomState << " " << perFrame;
        }
}

namespace
{
class FixedWindZones : public IWindZoneSource
{
public:
    void GetWindZones(dynamic_array<WindZoneState>& out) const override
    {
        out.clear();
        for (const WindZoneState& zone : zones)
            out.push_back(zone);
    }
    std::vector<WindZoneState> zones;
};

ParticleWindZone Zone(int mode, const Vector3f& position, float radius, const Vector3f& direction = Vector3f(1, 0, 0))
{
    return ParticleWindZone{position, direction, mode, radius, 2.0f};
}
} // namespace

TEST_F(ParticleMotionTest, WindZonesPushWithinTheirReachAndTheirPulseFollowsTheClock)
{
    ExternalForcesModule wind;
    ParticleSystemMainSettings settings;
    settings.moveWithTransform = false;
    ParticleSystemRunState state;
    state.boundsMin = Vector3f(-1, -1, -1);
    state.boundsMax = Vector3f(1, 1, 1);
    struct Case
    {
        ParticleWindZone zone;
        Vector3f particle;
        float multiplier;
        Vector3f change;
    } cases[] = {
        // The sphere misses the bounds: nothing, though the particle lies within its radius.
        {Zone(1, Vector3f(5, 0, 0), 3.0f), Vector3f(4, 0, 0), 1.0f, Vector3f(0, 0, 0)},
        // Touching the bounds: towards the centre, (1 - k^2) of the strength; none at the centre
        // or at the radius.
        {Zone(1, Vector3f(3, 0, 0), 2.5f), Vector3f(3, 0, 0), 1.0f, Vector3f(0, 0, 0)},
        {Zone(1, Vector3f(3, 0, 0), 2.5f), Vector3f(0.5f, 0, 0), 1.0f, Vector3f(0, 0, 0)},
        {Zone(1, Vector3f(3, 0, 0), 2.5f), Vector3f(1.75f, 0, 0), 1.0f, Vector3f(2.0f * 0.75f * 0.5f, 0, 0)},
        // Directional along its axis; a multiplier of 0 stills it.
        {Zone(0, Vector3f(0, 0, 0), 0.0f), Vector3f(9, 9, 9), 1.0f, Vector3f(1, 0, 0)},
        {Zone(0, Vector3f(0, 0, 0), 0.0f), Vector3f(0, 0, 0), 0.0f, Vector3f(0, 0, 0)},
        {Zone(1, Vector3f(3, 0, 0), 2.5f), Vector3f(1.75f, 0, 0), 0.0f, Vector3f(0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        state.windZones.clear();
        state.windZones.push_back(c.zone);
        wind.multiplier = c.multiplier;
        ParticleBuffer particles;
        Particles(particles, 1, 0.0f);
        particles.position[0] = c.particle;
        wind.Update(settings, state, particles, 0, 1, 0.5f);
        EXPECT_NEAR(Magnitude(particles.velocity[0] - c.change), 0.0f, 1e-5f)
            << "mode " << c.zone.mode << " at " << c.particle.x << " multiplier " << c.multiplier;
    }

    // A system in local space turned a quarter about y: a wind along world +x pushes along world
    // +x all the same.
    settings.moveWithTransform = true;
    Matrix4x4SetTR(state.localToWorld, Vector3f(0, 0, 0), Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f));
    Matrix4x4SetTRInverse(state.worldToLocal, Vector3f(0, 0, 0), Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f));
    state.windZones.clear();
    state.windZones.push_back(Zone(0, Vector3f(0, 0, 0), 0.0f));
    wind.multiplier = 1.0f;
    ParticleBuffer particles;
    Particles(particles, 1, 0.0f);
    wind.Update(settings, state, particles, 0, 1, 0.5f);
    const Vector3f v = particles.velocity[0];
    const Vector3f world(state.localToWorld.Get(0, 0) * v.x + state.localToWorld.Get(0, 1) * v.y +
                             state.localToWorld.Get(0, 2) * v.z,
                         state.localToWorld.Get(1, 0) * v.x + state.localToWorld.Get(1, 1) * v.y +
                             state.localToWorld.Get(1, 2) * v.z,
                         state.localToWorld.Get(2, 0) * v.x + state.localToWorld.Get(2, 1) * v.y +
                             state.localToWorld.Get(2, 2) * v.z);
    EXPECT_NEAR(Magnitude(world - Vector3f(1, 0, 0)), 0.0f, 1e-5f);

    // The pulse: main x (magnitude x (cos t + cos 0.375t + cos 0.05t) x 0.333 + 1), t = time x
    // pi x frequency; at t = pi with main 2 and magnitude 0.5, 2.12333.
    FixedWindZones zones;
    zones.zones.push_back(WindZoneState{Vector3f(1, 2, 3), Vector3f(0, 0, 1), 1, 4.0f, 2.0f, 0.5f, 0.5f});
    IWindZoneSource* previous = SetWindZoneSource(&zones);
    wind.Prepare(state, 2.0);
    SetWindZoneSource(previous);
    ASSERT_EQ(state.windZones.size(), 1u);
    EXPECT_NEAR(state.windZones[0].strength, 2.12333f, 1e-4f);
    EXPECT_EQ(state.windZones[0].mode, 1);
    EXPECT_EQ(state.windZones[0].radius, 4.0f);
    wind.Release(state);
    EXPECT_TRUE(state.windZones.empty());
}

TEST_F(ParticleMotionTest, CurvesInTheirFastFormGiveTheCurvesValuesAtEachAge)
{
    // A curve from 0 to 2 over the life: at age a it gives 2a, through the fast form the
    // velocity and force steps take for curves without randoms.
    KeyframeTpl<float> keys[2];
    KeyframeInit(keys[0], 0.0f, 0.0f);
    KeyframeInit(keys[1], 2.0f, 1.0f);
    keys[0].outSlope = keys[1].inSlope = 2.0f;
    VelocityModule velocity;
    ForceModule force;
    for (MinMaxCurve* curve : {&velocity.x, &velocity.y, &velocity.z, &force.x, &force.y, &force.z})
    {
        curve->maxCurve.SetKeys(keys, 2);
        curve->SetState(kMinMaxCurve);
        ASSERT_TRUE(curve->RebuildTwoSegmentForms());
    }
    ParticleSystemMainSettings settings;
    ParticleSystemRunState state;
    // More particles than one chunk of ages, ages 0 to 1 in no order.
    const size_t n = 700;
    ParticleBuffer particles;
    Particles(particles, n, 0.0f);
    for (size_t i = 0; i < n; ++i)
        particles.lifetime[i] = 10.0f * (1.0f - (float)((i * 37) % 101) / 100.0f);
    velocity.Update(settings, state, particles, 0, n);
    force.Update(settings, state, particles, 0, n, 0.5f);
    for (size_t i = 0; i < n; ++i)
    {
        const float a = (float)((i * 37) % 101) / 100.0f;
        EXPECT_NEAR(particles.animatedVelocity[i].y, 2.0f * a, 1e-4f) << i;
        EXPECT_NEAR(particles.velocity[i].z, 2.0f * a * 0.5f, 1e-4f) << i;
    }
}

TEST_F(ParticleMotionTest, TheFastFormStepsGiveEveryParticleExactlyItsOwnCurveValue)
{
    // Three different three-key curves with their splits inside the life; particles in no order
    // of age, with a count and a first particle that leave runs shorter than the registers hold,
    // and particles without a start, not yet born and of no number among them. Each comes out
    // as the curve's fast form at its own age, to the bit.
    VelocityModule velocity;
    ForceModule force;
    const float middles[3] = {0.25f, 0.6f, 0.45f};
    MinMaxCurve* velocityAxes[3] = {&velocity.x, &velocity.y, &velocity.z};
    MinMaxCurve* forceAxes[3] = {&force.x, &force.y, &force.z};
    for (int k = 0; k < 3; ++k)
        for (MinMaxCurve* curve : {velocityAxes[k], forceAxes[k]})
        {
            KeyframeTpl<float> keys[3];
            KeyframeInit(keys[0], -1.0f + (float)k, 0.0f);
            KeyframeInit(keys[1], 3.0f, middles[k]);
            KeyframeInit(keys[2], 0.5f * (float)k, 1.0f);
            curve->maxCurve.SetKeys(keys, 3);
            curve->SetState(kMinMaxCurve);
            ASSERT_TRUE(curve->RebuildTwoSegmentForms());
        }
    ParticleSystemMainSettings settings;
    ParticleSystemRunState state;
    for (size_t n : {3u, 21u, 37u})
    {
        const size_t first = 2;
        ParticleBuffer particles;
        Particles(particles, n, 0.0f);
        for (size_t i = 0; i < n; ++i)
            particles.lifetime[i] = 10.0f * (float)((i * 53) % 97) / 96.0f;
        if (n > 10)
        {
            particles.startLifetime[5] = 0.0f;
            particles.lifetime[7] = 12.0f;
            particles.lifetime[9] = NAN;
        }
        velocity.Update(settings, state, particles, first, n);
        force.Update(settings, state, particles, first, n, 0.02f);
        for (size_t i = 0; i < n; ++i)
        {
            float age = particles.startLifetime[i] > 0.0f
                            ? (particles.startLifetime[i] - particles.lifetime[i]) / particles.startLifetime[i]
                            : 1.0f;
            age = age > 0.0f ? (age < 1.0f ? age : 1.0f) : 0.0f;
            for (int k = 0; k < 3; ++k)
            {
                const float expectedVelocity = i < first ? 0.0f : velocityAxes[k]->maxFast.Evaluate(age);
                const float expectedForce = i < first ? 0.0f : forceAxes[k]->maxFast.Evaluate(age) * 0.02f;
                EXPECT_EQ((&particles.animatedVelocity[i].x)[k], expectedVelocity) << n << " " << i << " " << k;
                EXPECT_EQ((&particles.velocity[i].x)[k], expectedForce) << n << " " << i << " " << k;
            }
        }
    }
}
