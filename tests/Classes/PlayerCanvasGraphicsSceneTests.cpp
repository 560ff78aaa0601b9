// The demo level "Canvas graphics demo" in the player, headless on OpenGL ES 3 over Mesa: raw
// images of the level's own textures drawn by the canvas UI's graphics, clipped by a turned mask
// that only writes the stencil and by two nested masks, and one image in a canvas group at half
// alpha. The third frame matches its reference picture; then "m" (show the turned mask's
// graphic) and "n" (switch the inner mask off) are fed through the shell's in-process input
// source, and a later frame matches a second reference. Both tests share the one player of the
// process, the second going on from where the first left it.

#include <cstdlib>
#include <memory>

#include "Classes/InputDevices.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_canvas_graphics_scene
{
namespace
{
const int kWidth = 256;
const int kHeight = 160;
const int kFirstFrames = 3;
const int kMKey = 109;
const int kNKey = 110;

using Rgb = FrameRgb;
const Rgb kBackground{31, 33, 46};
const Rgb kHiddenMaskGraphic{242, 204, 51};
const Rgb kOuterWindow{140, 153, 178};

PlayerOnDemoLevel* StartedPlayer()
{
    return StartedProcessPlayer("Canvas graphics demo", kWidth, kHeight, kFirstFrames);
}

// Where the turned mask shows beside its narrower checker; where the gradient runs beyond the
// inner window but inside the outer one; where the checker reaches beyond the turned mask.
const int kBesideCheckerX = 95, kBesideCheckerY = 88;
const int kBeyondInnerX = 150, kBeyondInnerY = 92;
const int kAboveMaskX = 68, kAboveMaskY = 140;
} // namespace

TEST(PlayerCanvasGraphicsScene, TheFrameShowsRawImagesUnderMasksAsTheReferenceDoes)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    PlayerFrame frame;
    ASSERT_TRUE(player->ReadFrame("canvas_graphics_demo", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/canvas_graphics_demo_frame.png", "canvas_graphics_demo");

    ExpectFrameColour(frame, 3, 3, kBackground, "the background");
    ExpectFrameColour(frame, kBesideCheckerX, kBesideCheckerY, kBackground, "the turned mask's hidden graphic");
    ExpectFrameColour(frame, kAboveMaskX, kAboveMaskY, kBackground, "the checker beyond the turned mask");
    ExpectFrameColour(frame, kBeyondInnerX, kBeyondInnerY, kOuterWindow, "the outer window beside the inner one");
    ASSERT_NE(Find<UI::CanvasRenderer>("Graphics Overlay/Rotated Mask"), nullptr);
    EXPECT_TRUE(Find<UI::CanvasRenderer>("Graphics Overlay/Rotated Mask")->GetIsMask());
}

TEST(PlayerCanvasGraphicsScene, MShowsTheMaskGraphicAndNUnclipsTheInnerWindowsChildren)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    UI::CanvasRenderer* inner = Find<UI::CanvasRenderer>("Graphics Overlay/Outer Window/Inner Window");
    ASSERT_NE(inner, nullptr);
    ASSERT_TRUE(inner->GetIsMask());

    auto owned = std::make_unique<InputDeviceSource>((float)kHeight);
    InputDeviceSource* source = owned.get();
    ShellSetInputSource(std::move(owned));
    source->KeyDown(kMKey);
    source->KeyDown(kNKey);
    ShellProcessInput();
    player->Frames(1);
    source->KeyUp(kMKey);
    source->KeyUp(kNKey);
    ShellProcessInput();
    player->Frames(2);
    ShellSetInputSource(nullptr);
    EXPECT_FALSE(inner->GetIsMask());

    PlayerFrame frame;
    ASSERT_TRUE(player->ReadFrame("canvas_graphics_demo_keys", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/canvas_graphics_demo_keys_frame.png",
                        "canvas_graphics_demo_keys");
    ExpectFrameColour(frame, kBesideCheckerX, kBesideCheckerY, kHiddenMaskGraphic, "the turned mask's graphic, shown");
    ExpectFrameColour(frame, kAboveMaskX, kAboveMaskY, kBackground, "the checker still clipped");
    ExpectFrameColour(frame, kBeyondInnerX, kBeyondInnerY, kOuterWindow, "the gradient clipped by the outer window", 3,
                      false);
}

} // namespace player_canvas_graphics_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunSharedPlayerSceneTests(argc, argv);
}
