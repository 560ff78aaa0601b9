// The first rendered scene: the player on the demo level "Level1" (a camera before a quad with
// vertex colours, drawn by a mesh renderer with the unlit "_Color" shader), headless for three
// frames; the back buffer read into a PNG matches the reference picture.

#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

TEST(PlayerQuadScene, ThreeFramesOfLevel1LookLikeTheReference)
{
    PlayerOnDemoLevel player("Level1", 160, 120);
    ASSERT_TRUE(player.Started());
    EXPECT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    player.Frames(3);
    PlayerFrame frame;
    ASSERT_TRUE(player.ReadFrame("level1", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/level1_frame.png", "level1");
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
