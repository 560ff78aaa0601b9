// The demo level "Legacy particles demo" in the player, headless on OpenGL ES 3 over Mesa: the
// legacy emitter's embers fall from the level's load, and on a clock that moves 1/60 s a frame
// frame 60 matches its reference picture. By then the first embers have bounced off the floor
// and none lies below it; the embers show in the middle and the background stays above them.

#include <algorithm>
#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleRenderer.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_legacy_particle_scene
{
namespace
{
const int kWidth = 240;
const int kHeight = 180;
const double kFrameSeconds = 1.0 / 60.0;
const float kFloorTop = -1.5f;

double s_LegacyParticleClock = 50.0;
double LegacyParticleClock()
{
    return s_LegacyParticleClock;
}
} // namespace

TEST(PlayerLegacyParticleScene, TheEmbersFallAndBounceAsTheReferenceShowsAtFrame60)
{
    TimeManager::SetRealtimeClock(LegacyParticleClock);
    {
        PlayerOnDemoLevel player("Legacy particles demo", kWidth, kHeight);
        ASSERT_TRUE(player.Started());
        ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
        auto* embers = Find<EllipsoidParticleEmitter>("Embers");
        auto* renderer = Find<ParticleRenderer>("Embers");
        Camera* camera = Find<Camera>("Legacy Particles Camera");
        ASSERT_TRUE(embers != nullptr && renderer != nullptr && camera != nullptr);
        for (int frame = 1; frame <= 60; ++frame)
        {
            s_LegacyParticleClock += kFrameSeconds;
            player.Frames(1);
        }
        // 30 to 40 a second over one second, none spent yet (they live 2 to 3 s).
        EXPECT_GE(embers->GetParticleCount(), 28);
        EXPECT_LE(embers->GetParticleCount(), 42);
        EXPECT_TRUE(renderer->IsDrawable());
        int bounced = 0;
        for (const Particle& p : embers->GetParticles())
        {
            EXPECT_GE(p.position.y, kFloorTop) << "an ember below the floor";
            if (p.velocity.y > 0.0f && p.position.y < kFloorTop + 1.0f)
                ++bounced;
        }
        EXPECT_GT(bounced, 0) << "the first embers have bounced off the floor";

        PlayerFrame picture;
        ASSERT_TRUE(player.ReadFrame("legacy_particles_60", picture));
        ExpectLikeReference(picture, ORMEL_TEST_DATA "/player/legacy_particles_60.png", "legacy_particles_60");

        // Lit around the emitter's middle, the background high above it.
        auto rowOf = [&](float y) {
            return (int)((1.0f - camera->WorldToViewportPoint(Vector3f(0.0f, y, 0.0f)).y) * kHeight);
        };
        int lit = 0;
        for (int y = rowOf(1.5f); y < rowOf(kFloorTop); ++y)
            for (int x = kWidth / 2 - 20; x < kWidth / 2 + 20; ++x)
                lit = std::max(lit, picture.Sum(x, y));
        EXPECT_GT(lit, 400) << "the embers";
        const int background = picture.Sum(2, 2);
        for (int y = 0; y < rowOf(3.2f); ++y)
            EXPECT_NEAR(picture.Sum(kWidth / 2, y), background, 3) << "nothing high above the emitter, row " << y;
    }
    TimeManager::SetRealtimeClock(nullptr);
}

} // namespace player_legacy_particle_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
