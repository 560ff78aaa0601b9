// The demo level "Canvas demo" in the player, headless on OpenGL ES 3 over Mesa: canvases of
// the three render modes, overlapping overlays with a nested canvas that sorts on its own, a
// canvas group at half alpha and a mask clipping two bars, every quad set by the level's
// scripts when the canvases are about to draw. The third frame matches its reference picture;
// then keys fed through the shell's in-process input source swap the two overlays (space) and
// raise the group's alpha (up arrow), and a later frame matches a second reference. Both tests
// share the one player of the process, each going on from where the one before left it. Last,
// super-sized screenshots of that frame hold the canvases of every mode, the camera's among them.

#include <cstdlib>
#include <memory>

#include "Classes/InputDevices.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_canvas_scene
{
namespace
{
const int kWidth = 256;
const int kHeight = 160;
const int kFirstFrames = 3;
const int kSpaceKey = 32;
const int kUpArrowKey = 273;

using Rgb = FrameRgb;
// The quads' colours as bytes, and the camera's background.
const Rgb kBackground{31, 33, 46};
const Rgb kRed{229, 51, 51};
const Rgb kBlue{51, 102, 242};
const Rgb kBadge{255, 242, 153};
const Rgb kYellow{255, 216, 25};
const Rgb kPurple{153, 63, 204};
const Rgb kWindow{204, 204, 216};

PlayerOnDemoLevel* StartedPlayer()
{
    return StartedProcessPlayer("Canvas demo", kWidth, kHeight, kFirstFrames);
}

// The colour over the background at that alpha.
Rgb Blended(Rgb colour, float alpha)
{
    auto mix = [&](int top, int under) { return (int)(top * alpha + under * (1.0f - alpha) + 0.5f); };
    return Rgb{mix(colour.r, kBackground.r), mix(colour.g, kBackground.g), mix(colour.b, kBackground.b)};
}

// Where the squares overlap, where the badge lies over the blue square, and a point in the
// faded bar.
const int kOverlapX = 80, kOverlapY = 60;
const int kBadgeX = 116, kBadgeY = 80;
const int kBarX = 40, kBarY = 140;
} // namespace

TEST(PlayerCanvasScene, TheFrameShowsTheCanvasesOfEveryModeAsTheReferenceDoes)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    PlayerFrame frame;
    ASSERT_TRUE(player->ReadFrame("canvas_demo", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/canvas_demo_frame.png", "canvas_demo");

    ExpectFrameColour(frame, 3, 3, kBackground, "the background");
    // The blue overlay above the red one; the badge's nested canvas above both.
    ExpectFrameColour(frame, 40, 90, kRed, "the red square alone");
    ExpectFrameColour(frame, kOverlapX, kOverlapY, kBlue, "the squares' overlap");
    ExpectFrameColour(frame, kBadgeX, kBadgeY, kBadge, "the badge over the blue square");
    // The group's half alpha over the background.
    ExpectFrameColour(frame, kBarX, kBarY, Blended(kYellow, 0.5f), "the faded bar", 4);
    // The mask window, the purple bar inside it and nothing of the bar outside it.
    ExpectFrameColour(frame, 200, 45, kWindow, "the mask window");
    ExpectFrameColour(frame, 180, 72, kPurple, "the purple bar in the window");
    ExpectFrameColour(frame, 155, 72, kBackground, "the purple bar outside the window");
    // The camera's canvas at the upper right and the world's green panel.
    const uint8_t* strip = PixelFromBottom(frame, 204, 144);
    EXPECT_TRUE(strip[1] > 150 && strip[2] > 150 && strip[0] < 80) << "the camera canvas's teal strip";
    int green = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const uint8_t* p = frame.At(x, y);
            green += p[1] > 170 && p[0] < 110 && p[2] < 120;
        }
    EXPECT_GT(green, 500) << "the world canvas's green panel";
}

TEST(PlayerCanvasScene, SpaceSwapsTheOverlaysAndTheUpArrowRaisesTheGroupsAlpha)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    UI::Canvas* back = Find<UI::Canvas>("Overlay Back");
    UI::Canvas* front = Find<UI::Canvas>("Overlay Front");
    UI::CanvasGroup* fader = Find<UI::CanvasGroup>("Overlay Panel/Fader");
    ASSERT_TRUE(back != nullptr && front != nullptr && fader != nullptr);
    ASSERT_EQ(back->GetSortingOrder(), 0);
    ASSERT_EQ(fader->GetAlpha(), 0.5f);

    auto owned = std::make_unique<InputDeviceSource>((float)kHeight);
    InputDeviceSource* source = owned.get();
    ShellSetInputSource(std::move(owned));
    source->KeyDown(kSpaceKey);
    source->KeyDown(kUpArrowKey);
    ShellProcessInput();
    player->Frames(1);
    source->KeyUp(kSpaceKey);
    source->KeyUp(kUpArrowKey);
    ShellProcessInput();
    player->Frames(2);
    ShellSetInputSource(nullptr);

    // One press each: the orders swapped once, the alpha raised once.
    EXPECT_EQ(back->GetSortingOrder(), 1);
    EXPECT_EQ(front->GetSortingOrder(), 0);
    EXPECT_EQ(fader->GetAlpha(), 0.75f);

    PlayerFrame frame;
    ASSERT_TRUE(player->ReadFrame("canvas_demo_keys", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/canvas_demo_keys_frame.png", "canvas_demo_keys");
    ExpectFrameColour(frame, kOverlapX, kOverlapY, kRed, "the squares' overlap");
    ExpectFrameColour(frame, kBadgeX, kBadgeY, kBadge, "the badge, still above both");
    ExpectFrameColour(frame, kBarX, kBarY, Blended(kYellow, 0.75f), "the faded bar", 4);
}

TEST(PlayerCanvasScene, ASuperSizedScreenshotHoldsTheCanvasesOfEveryModeTheCamerasToo)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    // Every tile is a render of its own, and the camera lets go of its canvas after each.
    for (int factor : {2, 3})
    {
        SCOPED_TRACE(factor);
        const std::string name = "canvas_demo_supersize" + std::to_string(factor);
        const std::string path = PlayerSceneOutputFolder() + "/player_" + name + ".png";
        RequestScreenshot(path, factor);
        player->Frames(1);
        WaitForScreenshotThread();
        PlayerFrame shot;
        ASSERT_TRUE(ReadTestPNG(path, shot.width, shot.height, shot.rgba)) << path;
        ASSERT_EQ(shot.width, kWidth * factor);
        ASSERT_EQ(shot.height, kHeight * factor);
        const uint8_t* strip = PixelFromBottom(shot, 204 * factor, 144 * factor);
        EXPECT_TRUE(strip[1] > 150 && strip[2] > 150 && strip[0] < 80) << "the camera canvas's teal strip";
        EXPECT_TRUE(NearColour(PixelFromBottom(shot, 40 * factor, 90 * factor), kRed)) << "the overlay's red square";
        if (factor == 2)
            ExpectLikeReference(shot, ORMEL_TEST_DATA "/player/canvas_demo_supersize2_frame.png", name);
    }
}

} // namespace player_canvas_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunSharedPlayerSceneTests(argc, argv);
}
