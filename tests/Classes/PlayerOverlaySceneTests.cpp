// The demo level "Overlay" in the player, headless on OpenGL ES 3 over Mesa: the camera's
// script blits its picture of the coloured quad through an inverting image effect and draws
// immediate-mode lines over the result. Three frames match the reference picture; the
// background shows inverted, and the frame's yellow and the diagonal's cyan show unchanged
// where the lines run, so the lines were drawn after the effect.

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Camera/Camera.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_overlay_scene
{
namespace
{
const int kWidth = 200;
const int kHeight = 120;

// Whether a pixel within one of (x, y) is within 40 of the colour in each channel: a line one
// pixel wide falls on either side of a pixel edge.
bool NearColour(const PlayerFrame& frame, int x, int y, int r, int g, int b)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const uint8_t* pixel = frame.At(x + dx, y + dy);
            if (std::abs(pixel[0] - r) <= 40 && std::abs(pixel[1] - g) <= 40 && std::abs(pixel[2] - b) <= 40)
                return true;
        }
    return false;
}
} // namespace

TEST(PlayerOverlayScene, TheEffectInvertsThePictureAndTheLinesAreDrawnOverIt)
{
    PlayerOnDemoLevel player("Overlay", kWidth, kHeight);
    ASSERT_TRUE(player.Started());
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    Camera* camera = Find<Camera>("Overlay Camera");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(Find<BrevixBehaviour>("Overlay Camera"), nullptr);

    player.Frames(3);
    PlayerFrame frame;
    ASSERT_TRUE(player.ReadFrame("overlay", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/overlay_frame.png", "overlay");

    // The blue-grey background (0.2, 0.3, 0.4) inverted, outside the frame's lines.
    const uint8_t* corner = frame.At(3, 3);
    EXPECT_NEAR(corner[0], 204, 3);
    EXPECT_NEAR(corner[1], 178, 3);
    EXPECT_NEAR(corner[2], 153, 3);
    // The frame at a tenth of each side, the diagonal through the middle: their own colours.
    EXPECT_TRUE(NearColour(frame, kWidth / 10, kHeight / 2, 255, 230, 25)) << "the frame's left edge";
    EXPECT_TRUE(NearColour(frame, kWidth / 2, kHeight / 10, 255, 230, 25)) << "the frame's top edge";
    EXPECT_TRUE(NearColour(frame, kWidth / 2, kHeight / 2, 25, 230, 255)) << "the diagonal";
    // The quad's pale corner (white times the material's (1, 1, 0.5)) shows dark and bluish.
    const Vector3f pale = camera->WorldToViewportPoint(Vector3f(-1.8f, 2.8f, 0.0f));
    const uint8_t* inverted = frame.At((int)(pale.x * kWidth), (int)((1.0f - pale.y) * kHeight));
    EXPECT_LT(inverted[0], 60);
    EXPECT_GT(inverted[2], inverted[0] + 60);
}

} // namespace player_overlay_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
