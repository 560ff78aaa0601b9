// The legacy particle renderer's quads: the sheet's tiles over a particle's life, the size limit
// as a share of the view's width, stretched quads forward and backward, and the switch to
// rotated plane quads that one rotated particle makes for the rest of the draw.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Particles/LegacyParticleGeometry.h"
#include "Runtime/Particles/ParticleEmitter.h"

namespace
{
Particle LegacyParticleAt(const Vector3f& position, float size, const Vector3f& velocity = Vector3f(0, 0, 0))
{
    Particle particle = {};
    particle.position = position;
    particle.velocity = velocity;
    particle.size = size;
    particle.energy = particle.startEnergy = 1.0f;
    return particle;
}

LegacyQuadSettings LegacySettings(int mode)
{
    LegacyQuadSettings settings;
    settings.mode = mode;
    Matrix4x4SetIdentity(settings.view);
    // A perspective view 20 wide at its far distance of 10: 4 wide at depth 2.
    settings.farClip = 10.0f;
    settings.maxWidthAtFar = 0.25f * 20.0f;
    return settings;
}

void ExpectCorner(const Vector3f& actual, const Vector3f& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}
} // namespace

TEST(LegacyParticleGeometry, SheetTilesFollowTheParticlesLife)
{
    int xTile = 4, yTile = 2;
    dynamic_array<LegacyUVFrame> frames;
    BuildLegacyUVFrames(xTile, yTile, frames);
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_FLOAT_EQ(frames[0].y, 0.5f) << "tile 0 is the top-left one";
    EXPECT_FLOAT_EQ(frames[4].x, 0.0f);
    EXPECT_FLOAT_EQ(frames[4].y, 0.0f) << "tile 4 starts the second row";
    EXPECT_FLOAT_EQ(frames[7].x, 0.75f);
    EXPECT_FLOAT_EQ(frames[7].width, 0.25f);

    struct Case
    {
        const char* what;
        float cycles, energy;
        int tile;
    };
    const Case cases[] = {
        {"new (energy above its start)", 1.0f, 1.2f, 0},
        {"half its life", 1.0f, 0.5f, 4},
        {"about to die", 1.0f, 0.01f, 7},
        {"no cycles", 0.0f, 0.5f, 0},
        {"two cycles at half life", 2.0f, 0.5f, 0},
        {"a start energy that is not a number", 1.0f, NAN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LegacyParticleTile(8, c.cycles, c.energy, 1.0f), c.tile) << c.what;

    int one = 0, rows = -3;
    BuildLegacyUVFrames(one, rows, frames);
    EXPECT_EQ(one, 1);
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(frames.empty()) << "one tile needs no table";
}

TEST(LegacyParticleGeometry, QuadsKeepTheirSizeLimitAndStretchAlongTheVelocity)
{
    std::vector<Vector3f> q(4);
    // A huge particle two units in front of the camera covers a quarter of the view's 4 units.
    const Particle close = LegacyParticleAt(Vector3f(0, 0, -2), 100.0f);
    BuildLegacyQuads(&close, 1, LegacySettings(kLegacyBillboard), q.data());
    EXPECT_NEAR(q[1].x - q[0].x, 1.0f, 1e-5f);
    EXPECT_NEAR(q[0].y - q[3].y, 1.0f, 1e-5f);

    // Stretched forward with length scale 2: 2 long from the particle forward, 1 wide.
    for (float speed : {0.5f, 5.0f, 500.0f})
    {
        const Particle moving = LegacyParticleAt(Vector3f(0, 0, -10), 1.0f, Vector3f(0, speed, 0));
        BuildLegacyQuads(&moving, 1, LegacySettings(kLegacyStretchedForward), q.data());
        ExpectCorner(q[0], Vector3f(-0.5f, 0, -10), "forward q0");
        ExpectCorner(q[1], Vector3f(-0.5f, 2, -10), "forward q1");
        ExpectCorner(q[2], Vector3f(0.5f, 2, -10), "forward q2");
        ExpectCorner(q[3], Vector3f(0.5f, 0, -10), "forward q3");
    }
    // Stretched backward at rest: the tail is the particle, the quad a point.
    const Particle resting = LegacyParticleAt(Vector3f(1, 2, -10), 1.0f);
    BuildLegacyQuads(&resting, 1, LegacySettings(kLegacyStretchedBackward), q.data());
    for (const Vector3f& corner : q)
        ExpectCorner(corner, Vector3f(1, 2, -10), "collapsed");
    // A mode of none of the six: every corner at the origin.
    BuildLegacyQuads(&resting, 1, LegacySettings(7), q.data());
    for (const Vector3f& corner : q)
        ExpectCorner(corner, Vector3f(0, 0, 0), "unknown mode");
}

TEST(LegacyParticleGeometry, OneRotatedParticleTurnsTheRestIntoRotatedQuads)
{
    std::vector<Particle> particles = {LegacyParticleAt(Vector3f(0, 0, -10), 1.0f),
                                       LegacyParticleAt(Vector3f(5, 0, -10), 1.0f),
                                       LegacyParticleAt(Vector3f(0, 0, -10), 1.0f),
                                       LegacyParticleAt(Vector3f(5, 0, -10), 1.0f)};
    particles[2].rotation = 1.5707964f;
    std::vector<Vector3f> q(16);
    BuildLegacyQuads(particles.data(), particles.size(), LegacySettings(kLegacyHorizontalQuad), q.data());
    // Unrotated plane quads: corners at p +- A s +- B s in x and z.
    ExpectCorner(q[4], Vector3f(4.5f, 0, -9.5f), "plane quad q0");
    ExpectCorner(q[6], Vector3f(5.5f, 0, -10.5f), "plane quad q2");
    // The rotated one, a quarter turn: q0 along B.
    ExpectCorner(q[8], Vector3f(0, 0, -9.5f), "rotated q0");
    // The last, unrotated, is now the diamond of corners at p +- A s and p +- B s.
    ExpectCorner(q[12], Vector3f(5.5f, 0, -10), "diamond q0");
    ExpectCorner(q[13], Vector3f(5, 0, -9.5f), "diamond q1");

    // Vertical quads face the camera about y; looking straight down they have no width.
    Vector3f a, b;
    LegacyPlaneAxes(kLegacyVerticalQuad, Vector3f(0.6f, 0, 0.8f), a, b);
    ExpectCorner(a, Vector3f(0.8f, 0, -0.6f), "vertical A");
    ExpectCorner(b, Vector3f(0, 1, 0), "vertical B");
    LegacyPlaneAxes(kLegacyVerticalQuad, Vector3f(0, -1, 0), a, b);
    ExpectCorner(a, Vector3f(0, 0, 0), "looking down");
}
