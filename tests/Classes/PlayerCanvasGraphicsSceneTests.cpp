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

namespace
{
const int kWidth = 256;
const int kHeight = 160;
const int kFirstFrames = 3;
const int kMKey = 109;
const int kNKey = 110;

struct Rgb
{
    int r, g, b;
};
const Rgb kBackground{31, 33, 46};
const Rgb kHiddenMaskGraphic{242, 204, 51};
const Rgb kOuterWindow{140, 153, 178};

std::unique_ptr<PlayerOnDemoLevel>& ThePlayer()
{
    static std::unique_ptr<PlayerOnDemoLevel> player;
    return player;
}

PlayerOnDemoLevel* StartedPlayer()
{
    std::unique_ptr<PlayerOnDemoLevel>& player = ThePlayer();
    if (player == nullptr)
    {
        player = std::make_unique<PlayerOnDemoLevel>("Canvas graphics demo", kWidth, kHeight);
        if (player->Started())
            player->Frames(kFirstFrames);
    }
    return player->Started() ? player.get() : nullptr;
}

const uint8_t* PixelFromBottom(const PlayerFrame& frame, int x, int y)
{
    return frame.At(x, kHeight - 1 - y);
}

bool Near(const uint8_t* p, Rgb colour, int within = 3)
{
    return std::abs(p[0] - colour.r) <= within && std::abs(p[1] - colour.g) <= within &&
           std::abs(p[2] - colour.b) <= within;
}

void ExpectColour(const PlayerFrame& frame, int x, int y, Rgb colour, const char* what, bool expected = true)
{
    const uint8_t* p = PixelFromBottom(frame, x, y);
    EXPECT_EQ(Near(p, colour), expected) << what << " at (" << x << ", " << y << "): " << (int)p[0] << ", "
                                         << (int)p[1] << ", " << (int)p[2] << (expected ? " instead of " : " is ")
                                         << colour.r << ", " << colour.g << ", " << colour.b;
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

    ExpectColour(frame, 3, 3, kBackground, "the background");
    ExpectColour(frame, kBesideCheckerX, kBesideCheckerY, kBackground, "the turned mask's hidden graphic");
    ExpectColour(frame, kAboveMaskX, kAboveMaskY, kBackground, "the checker beyond the turned mask");
    ExpectColour(frame, kBeyondInnerX, kBeyondInnerY, kOuterWindow, "the outer window beside the inner one");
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
    ExpectColour(frame, kBesideCheckerX, kBesideCheckerY, kHiddenMaskGraphic, "the turned mask's graphic, shown");
    ExpectColour(frame, kAboveMaskX, kAboveMaskY, kBackground, "the checker still clipped");
    ExpectColour(frame, kBeyondInnerX, kBeyondInnerY, kOuterWindow, "the gradient clipped by the outer window",
                 false);
}

int main(int argc, char** argv)
{
    const int result = RunPlayerSceneTests(argc, argv);
    ThePlayer().reset();
    return result;
}
