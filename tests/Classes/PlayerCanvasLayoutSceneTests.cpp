// The demo level "Canvas layout demo" in the player, headless on OpenGL ES 3 over Mesa: a column,
// a row, a grid of seven tiles, a fitted row and an enveloping square, laid out by the canvas
// UI's layout components on an overlay that a canvas scaler scales with the screen's height. The
// third frame matches the reference picture of its screen size (800 x 600, or 1280 x 720 when
// built with ORMEL_CANVAS_LAYOUT_WIDE) and the laid-out rects are where the layout puts them.
// At 800 x 600 a space is then fed through the shell's in-process input source: the key script
// adds an eighth tile, and the next frame, laid out again, matches a second reference. Last the
// window is resized to 1200 x 900: the scaler takes the new height and the tiles answer where they
// are drawn then.

#include <cmath>
#include <memory>
#include <string>

#include "Classes/InputDevices.h"
#include "Classes/OrmelAppController.h"
#include "Classes/ShellRendering.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/RectTransformUtility.h"
#include "Runtime/iOS/ScreenManager.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_canvas_layout_scene
{
namespace
{
#ifdef ORMEL_CANVAS_LAYOUT_WIDE
const int kWidth = 1280;
const int kHeight = 720;
const char* const kFrameName = "canvas_layout_demo_wide";
#else
const int kWidth = 800;
const int kHeight = 600;
const char* const kFrameName = "canvas_layout_demo";
#endif
const int kFirstFrames = 3;
const int kSpaceKey = 32;
// Scaled to the screen's height: canvas units are 600 high.
const float kScale = (float)kHeight / 600.0f;
const float kCanvasWidth = (float)kWidth / kScale;

PlayerOnDemoLevel* StartedPlayer()
{
    return StartedProcessPlayer("Canvas layout demo", kWidth, kHeight, kFirstFrames);
}

void ExpectRect(const char* path, Vector2f position, Vector2f size)
{
    auto* rect = Find<UI::RectTransform>(path);
    ASSERT_NE(rect, nullptr) << path;
    EXPECT_NEAR(rect->GetAnchoredPosition().x, position.x, 0.01f) << path;
    EXPECT_NEAR(rect->GetAnchoredPosition().y, position.y, 0.01f) << path;
    EXPECT_NEAR(rect->GetSizeDelta().x, size.x, 0.01f) << path;
    EXPECT_NEAR(rect->GetSizeDelta().y, size.y, 0.01f) << path;
}
} // namespace

TEST(PlayerCanvasLayoutScene, TheFrameIsLaidOutForItsScreenAsTheReferenceShows)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    auto* canvas = Find<UI::Canvas>("Layout Overlay");
    ASSERT_NE(canvas, nullptr);
    EXPECT_NEAR(canvas->GetScaleFactor(), kScale, 1e-4);

    // The column's bars from the top inside the padding, as wide as the panel inside it.
    ExpectRect("Layout Overlay/Column/Bar 1", Vector2f(110, -30), Vector2f(200, 40));
    ExpectRect("Layout Overlay/Column/Bar 3", Vector2f(110, -170), Vector2f(200, 80));
    // The row's 500 (or more) units inside its padding shared 1:2:1:2:1 after the spacing.
    const float rowInner = 0.65f * kCanvasWidth - 20.0f - 40.0f;
    ExpectRect("Layout Overlay/Row/Cell 2", Vector2f(10 + rowInner / 7 + 10 + rowInner / 7, -40),
               Vector2f(2 * rowInner / 7, 60));
    // The seventh tile starts the third row.
    ExpectRect("Layout Overlay/Grid/Tile 7", Vector2f(45, -205), Vector2f(70, 70));
    // The fitted row: its children, their spacing and its padding.
    ExpectRect("Layout Overlay/Fitted Row", Vector2f(130, 80), Vector2f(188, 76));
    // The square envelops the window, as high as the window is wide.
    const float windowWidth = 0.24f * kCanvasWidth;
    ExpectRect("Layout Overlay/Aspect Window/Envelope", Vector2f(0, 0), Vector2f(0, windowWidth - 90));

    PlayerFrame frame;
    ASSERT_TRUE(player->ReadFrame(kFrameName, frame));
    ExpectLikeReference(frame, std::string(ORMEL_TEST_DATA "/player/") + kFrameName + "_frame.png", kFrameName);
}

#ifndef ORMEL_CANVAS_LAYOUT_WIDE
TEST(PlayerCanvasLayoutScene, SpaceAddsAnEighthTileThatTheGridLaysOut)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(FindGameObjectByPath("Layout Overlay/Grid/Tile 8"), nullptr);

    auto owned = std::make_unique<InputDeviceSource>((float)kHeight);
    InputDeviceSource* source = owned.get();
    ShellSetInputSource(std::move(owned));
    source->KeyDown(kSpaceKey);
    ShellProcessInput();
    player->Frames(1);
    source->KeyUp(kSpaceKey);
    ShellProcessInput();
    ShellSetInputSource(nullptr);
    player->Frames(1);

    auto* grid = Find<UI::RectTransform>("Layout Overlay/Grid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetChildCount(), 8);
    ExpectRect("Layout Overlay/Grid/Tile 8", Vector2f(125, -205), Vector2f(70, 70));
    ExpectRect("Layout Overlay/Grid/Tile 7", Vector2f(45, -205), Vector2f(70, 70));

    PlayerFrame frame;
    ASSERT_TRUE(player->ReadFrame("canvas_layout_demo_keys", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/canvas_layout_demo_keys_frame.png", "canvas_layout_demo_keys");
}

TEST(PlayerCanvasLayoutScene, AResizedWindowRescalesTheCanvasAndItsTilesAnswerWhereTheyAreDrawn)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    auto* canvas = Find<UI::Canvas>("Layout Overlay");
    auto* tile = Find<UI::RectTransform>("Layout Overlay/Grid/Tile 7");
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(tile, nullptr);
    const Vector3f before = tile->GetWorldPosition();

    // As the desktop's user makes the window 1200 x 900: the next tick's rebuild, then frames.
    ShellResizeScreen(1200, 900);
    RecreateMainSurfaceIfNeeded(true);
    player->Frames(2);
    EXPECT_EQ(GetScreenManager().GetWidth(), 1200);
    EXPECT_EQ(GetScreenManager().GetHeight(), 900);
    EXPECT_NEAR(canvas->GetScaleFactor(), 900.0f / 600.0f, 1e-4) << "the scaler follows the new height";
    // The grid lays the tile out as before in canvas units, which are larger pixels now: the
    // tile's centre moved, and a point there is inside it while its old centre is not.
    ExpectRect("Layout Overlay/Grid/Tile 7", Vector2f(45, -205), Vector2f(70, 70));
    const Vector3f after = tile->GetWorldPosition();
    EXPECT_GT(std::abs(after.y - before.y), 35.0f) << "the tile moved with the screen";
    EXPECT_TRUE(UI::RectangleContainsScreenPoint(tile, Vector2f(after.x, after.y), nullptr));
    EXPECT_FALSE(UI::RectangleContainsScreenPoint(tile, Vector2f(before.x, before.y), nullptr));
    PlayerFrame frame;
    ASSERT_TRUE(player->ReadFrame("canvas_layout_demo_1200x900", frame, 1200, 900));

    ShellResizeScreen(kWidth, kHeight);
    RecreateMainSurfaceIfNeeded(true);
    player->Frames(1);
    EXPECT_NEAR(canvas->GetScaleFactor(), kScale, 1e-4);
}
#endif

} // namespace player_canvas_layout_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunSharedPlayerSceneTests(argc, argv);
}
