// The demo level "Text layout demo" in the player, headless on OpenGL ES 3 over Mesa: the GUI
// layer draws a GUI text with bold, italic, colour and size markup, and a text mesh three
// centred lines. Three frames match the reference picture; the markup's colours show inside
// the GUI text's rectangle, and the text mesh's lines are three bands centred on the screen.

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/GUI/GUIText.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Scene/GameObject.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_text_layout_scene
{
namespace
{
const int kWidth = 320;
const int kHeight = 200;

// The text mesh's cream, the caption's orange and light blue.
bool IsCream(const uint8_t* p)
{
    return p[0] > 200 && p[1] > 190 && p[2] > 140 && p[2] < p[0] - 20;
}
bool IsOrange(const uint8_t* p)
{
    return p[0] > 200 && p[1] > 110 && p[1] < 190 && p[2] < 90;
}
bool IsLightBlue(const uint8_t* p)
{
    return p[2] > 200 && p[1] > 170 && p[0] < 140;
}
} // namespace

TEST(PlayerTextLayoutScene, TheFrameShowsTheMarkupAndTheCentredLinesAsTheReferenceDoes)
{
    PlayerOnDemoLevel player("Text layout demo", kWidth, kHeight);
    ASSERT_TRUE(player.Started());
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    Camera* camera = Find<Camera>("Text Camera");
    GUIText* caption = Find<GUIText>("Rich Caption");
    TextMesh* lines = Find<TextMesh>("Centred Lines");
    ASSERT_TRUE(camera != nullptr && caption != nullptr && lines != nullptr);

    player.Frames(3);
    PlayerFrame frame;
    ASSERT_TRUE(player.ReadFrame("text_layout", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/text_layout_frame.png", "text_layout");

    // The caption's colour markup: orange and light blue pixels, all inside its rectangle (rows
    // from the bottom there).
    const Rectf text = caption->GetScreenRect(camera->GetRenderRectangle(true));
    ASSERT_GT(text.width, 100.0f);
    int orange = 0, blue = 0, outside = 0;
    int creamTop = kHeight, creamBottom = -1, creamLeft = kWidth, creamRight = -1;
    std::vector<int> creamRows(kHeight, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const uint8_t* p = frame.At(x, y);
            const int fromBottom = kHeight - 1 - y;
            const bool within =
                x >= text.x && x < text.x + text.width && fromBottom >= text.y && fromBottom < text.y + text.height;
            if (IsOrange(p) || IsLightBlue(p))
            {
                ++(IsOrange(p) ? orange : blue);
                outside += within ? 0 : 1;
            }
            if (IsCream(p) && !within)
            {
                ++creamRows[y];
                creamTop = std::min(creamTop, y);
                creamBottom = std::max(creamBottom, y);
                creamLeft = std::min(creamLeft, x);
                creamRight = std::max(creamRight, x);
            }
        }
    EXPECT_GT(orange, 20);
    EXPECT_GT(blue, 10);
    EXPECT_EQ(outside, 0);

    // The text mesh: centred on the screen's middle column, in three bands of rows.
    ASSERT_GE(creamBottom, creamTop);
    EXPECT_NEAR((creamLeft + creamRight) / 2.0f, kWidth / 2.0f, 3.0f);
    int bands = 0;
    for (int y = creamTop; y <= creamBottom; ++y)
        if (creamRows[y] > 0 && (y == creamTop || creamRows[y - 1] == 0))
            ++bands;
    EXPECT_EQ(bands, 3);
}

} // namespace player_text_layout_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
