// The demo level "Particles demo" in the player, headless on OpenGL ES 3 over Mesa: the seeded
// sparks play from the level's load, and on a clock that moves 1/60 s a frame frame 60 matches
// its reference picture. The sparks show above the emitter and none below it, and the
// background stays where nothing is drawn.

#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_particle_scene
{
namespace
{
const int kWidth = 240;
const int kHeight = 180;
const double kFrameSeconds = 1.0 / 60.0;

double s_ParticleClock = 50.0;
double ParticleClock()
{
    return s_ParticleClock;
}
} // namespace

TEST(PlayerParticleScene, TheSparksRiseAsTheReferenceShowsAtFrame60)
{
    TimeManager::SetRealtimeClock(ParticleClock);
    {
        PlayerOnDemoLevel player("Particles demo", kWidth, kHeight);
        ASSERT_TRUE(player.Started());
        ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
        ParticleSystem* sparks = Find<ParticleSystem>("Sparks");
        Camera* camera = Find<Camera>("Particles Camera");
        ASSERT_TRUE(sparks != nullptr && camera != nullptr);
        EXPECT_TRUE(sparks->IsPlaying());
        for (int frame = 1; frame <= 60; ++frame)
        {
            s_ParticleClock += kFrameSeconds;
            player.Frames(1);
        }
        ParticleSystem::SyncJobs();
        // 12 a second over one second, none dead yet (they live 2 s).
        EXPECT_GE(sparks->GetParticleCount(), 11u);
        EXPECT_LE(sparks->GetParticleCount(), 13u);
        PlayerFrame picture;
        ASSERT_TRUE(player.ReadFrame("particles_60", picture));
        ExpectLikeReference(picture, ORMEL_TEST_DATA "/player/particles_60.png", "particles_60");

        // Lit above the emitter (1.5 below the middle), the background below it.
        auto rowOf = [&](float y) {
            return (int)((1.0f - camera->WorldToViewportPoint(Vector3f(0.0f, y, 0.0f)).y) * kHeight);
        };
        int above = 0;
        for (int y = rowOf(1.0f); y < rowOf(-1.2f); ++y)
            for (int x = kWidth / 2 - 8; x < kWidth / 2 + 8; ++x)
                above = std::max(above, picture.Sum(x, y));
        EXPECT_GT(above, 400) << "the sparks";
        const int background = picture.Sum(2, kHeight - 2);
        for (int y = rowOf(-2.2f); y < kHeight; ++y)
            EXPECT_NEAR(picture.Sum(kWidth / 2, y), background, 3) << "nothing below the emitter, row " << y;
    }
    TimeManager::SetRealtimeClock(nullptr);
}

} // namespace player_particle_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
