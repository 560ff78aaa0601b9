// The demo level "Terrain demo" in the player, headless on OpenGL ES 3 over Mesa: the script
// Terrain stored in the level builds its terrain instance from its settings when it is enabled
// at load, the terrain manager lists it, and on a clock that moves 1/60 s a frame (so that the
// grass waves and the wind blows the same way every run) frame 30 matches its reference
// picture: hills with their splats, grass and trees under the sun, the sky above them.

#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Misc/ITerrainManager.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_terrain_scene
{
namespace
{
const int kWidth = 320;
const int kHeight = 200;
const double kFrameSeconds = 1.0 / 60.0;

double s_TerrainClock = 50.0;
double TerrainClock()
{
    return s_TerrainClock;
}
} // namespace

TEST(PlayerTerrainScene, TheHillsWithTheirSplatsGrassAndTreesShowAsTheReferenceAtFrame30)
{
    TimeManager::SetRealtimeClock(TerrainClock);
    {
        PlayerOnDemoLevel player("Terrain demo", kWidth, kHeight);
        ASSERT_TRUE(player.Started());
        ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
        Camera* camera = Find<Camera>("Terrain Camera");
        ASSERT_NE(camera, nullptr);
        ITerrainManager* manager = GetTerrainManager();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->GetActiveTerrainList().size(), 1u) << "the stored Terrain joined the manager's list";
        TerrainInstance* terrain = manager->GetActiveTerrain();
        ASSERT_NE(terrain, nullptr);
        EXPECT_EQ(terrain->GetGameObject()->GetName(), std::string("Terrain"));
        TerrainData* data = terrain->GetTerrainData().Resolve();
        ASSERT_NE(data, nullptr) << "the stored terrain data reached the instance";
        EXPECT_EQ(data->GetHeightmap().GetWidth(), 257);
        EXPECT_EQ(data->GetSplatDatabase().GetSplatCount(), 4);
        EXPECT_FALSE(data->GetTreeDatabase().GetInstances().empty());

        for (int frame = 1; frame <= 30; ++frame)
        {
            s_TerrainClock += kFrameSeconds;
            player.Frames(1);
        }
        PlayerFrame picture;
        ASSERT_TRUE(player.ReadFrame("terrain_30", picture));
        ExpectLikeReference(picture, ORMEL_TEST_DATA "/player/terrain_30.png", "terrain_30");

        // The sky's clear colour along the top row, the ground (not the sky) along the bottom.
        const int sky = picture.Sum(kWidth / 2, 0);
        int groundLikeSky = 0;
        for (int x = 0; x < kWidth; x += 8)
            groundLikeSky += std::abs(picture.Sum(x, kHeight - 1) - sky) <= 6;
        EXPECT_EQ(groundLikeSky, 0) << "the terrain covers the bottom of the frame";
    }
    TimeManager::SetRealtimeClock(nullptr);
}

} // namespace player_terrain_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
