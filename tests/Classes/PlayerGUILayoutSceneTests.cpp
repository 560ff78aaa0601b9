// The demo level "GUI layout demo" in the player, headless on OpenGL ES 3 over Mesa: a script's
// OnGUI lays out, in the built-in skin, an area with a title, two buttons, a toggle, a slider, a
// text field and a scroll view showing both bars, and a draggable layout window sized by its
// content. The third frame matches its reference picture; then a click recorded through the
// shell's in-process input source (one touch down and up on the toggle, a frame apart) flips the
// toggle, and the next frame matches a second reference; a press dragged off the toggle leaves
// it, the area's and the window's buttons set the slider, and a drag of the window's title moves
// the window where a drag of its body does not. The tests share the one player of the process,
// each going on from where the one before left it.

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "Classes/InputDevices.h"
#include "game/demo/GUILayoutDemo.h"
#include "scriptapi/Core/Object.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_g_u_i_layout_scene
{
namespace
{
const int kWidth = 360;
const int kHeight = 240;
const int kFirstFrames = 3;
// Places from the top left as the GUI lays out; touches are placed from the bottom left.
Vector2f ScreenPlace(float x, float y)
{
    return Vector2f(x, (float)kHeight - y);
}
// The middle of the toggle's row; a point of its background right of its text.
const float kToggleX = 100.0f, kToggleY = 82.0f;
const int kToggleFillX = 180;
// The toggle's fill, off and on, in the built-in skin.
const FrameRgb kToggleOff{70, 70, 70};
const FrameRgb kToggleOn{50, 80, 140};

// One finger's press at a place, moved through the others, and its release at the last, each
// step a frame of its own.
void Gesture(PlayerOnDemoLevel& player, std::initializer_list<Vector2f> places)
{
    auto owned = std::make_unique<InputDeviceSource>((float)kHeight);
    InputDeviceSource* source = owned.get();
    ShellSetInputSource(std::move(owned));
    const Vector2f* last = nullptr;
    for (const Vector2f& place : places)
    {
        if (last == nullptr)
            source->TouchBegan(0, place);
        else
            source->TouchMoved(0, place);
        ShellProcessInput();
        player.Frames(1);
        last = &place;
    }
    source->TouchEnded(0, *last);
    ShellProcessInput();
    player.Frames(1);
    ShellSetInputSource(nullptr);
}

PlayerOnDemoLevel* StartedPlayer()
{
    return StartedProcessPlayer("GUI layout demo", kWidth, kHeight, kFirstFrames);
}

Demo::GUILayoutDemo* LayoutDemo()
{
    brevix::Array<OrmelEngine::Object*>* found =
        OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<Demo::GUILayoutDemo>());
    return found != nullptr && found->Count() == 1 ? static_cast<Demo::GUILayoutDemo*>((*found)[0]) : nullptr;
}

// The runs of rows, from the top, in which the columns between the two places hold a light
// pixel (text), each as its first and last row.
std::vector<std::pair<int, int>> TextRows(const PlayerFrame& frame, int fromX, int toX, int fromY, int toY)
{
    std::vector<std::pair<int, int>> runs;
    for (int y = fromY; y < toY; ++y)
    {
        bool light = false;
        for (int x = fromX; x < toX && !light; ++x)
            light = frame.Sum(x, y) > 3 * 170;
        if (light && !runs.empty() && runs.back().second == y - 1)
            runs.back().second = y;
        else if (light)
            runs.push_back({y, y});
    }
    return runs;
}
} // namespace

TEST(PlayerGUILayoutScene, TheFrameShowsTheLaidOutControlsAsTheReferenceDoes)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    Demo::GUILayoutDemo* demo = LayoutDemo();
    ASSERT_NE(demo, nullptr);
    EXPECT_FALSE(demo->toggled);
    // The layout window keeps its place and width and grows from its stored 40 pixels to the
    // height of what its function lays out.
    EXPECT_EQ(demo->windowRect.m_XMin, 214.0f);
    EXPECT_EQ(demo->windowRect.m_YMin, 24.0f);
    EXPECT_EQ(demo->windowRect.m_Width, 130.0f);
    EXPECT_GT(demo->windowRect.m_Height, 60.0f);
    // The stored scroll position is within the view's range, so the view keeps it.
    EXPECT_EQ(demo->scrollPosition.x, 16.0f);
    EXPECT_EQ(demo->scrollPosition.y, 12.0f);
    PlayerFrame frame;
    ASSERT_TRUE(player->ReadFrame("gui_layout_demo", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/gui_layout_demo_frame.png", "gui_layout_demo");
    ExpectFrameColour(frame, kToggleFillX, kHeight - (int)kToggleY, kToggleOff, "the toggle, off");

    // The built-in window style draws the title in a band of its own: inside the frame, the
    // title's line and the first control's line (the label) are apart by a few empty rows.
    const OrmelEngine::Rect w = demo->windowRect;
    const std::vector<std::pair<int, int>> rows =
        TextRows(frame, (int)w.m_XMin + 10, (int)(w.m_XMin + w.m_Width) - 10, (int)w.m_YMin + 6, (int)w.m_YMin + 50);
    ASSERT_GE(rows.size(), 2u) << "the title and the label";
    EXPECT_GE(rows[0].first, (int)w.m_YMin + 6) << "the title inside the window";
    EXPECT_GE(rows[1].first - rows[0].second, 6) << "rows " << rows[0].first << "-" << rows[0].second << " then "
                                                   << rows[1].first << "-" << rows[1].second;
}

TEST(PlayerGUILayoutScene, ARecordedClickOnTheToggleFlipsItBetweenTwoFrames)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    Demo::GUILayoutDemo* demo = LayoutDemo();
    ASSERT_NE(demo, nullptr);
    ASSERT_FALSE(demo->toggled);

    Gesture(*player, {ScreenPlace(kToggleX, kToggleY)});
    EXPECT_TRUE(demo->toggled);

    PlayerFrame frame;
    ASSERT_TRUE(player->ReadFrame("gui_layout_demo_click", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/gui_layout_demo_click_frame.png", "gui_layout_demo_click");
    ExpectFrameColour(frame, kToggleFillX, kHeight - (int)kToggleY, kToggleOn, "the toggle, on");

    // Pressed again and dragged off before the release, it stays on.
    Gesture(*player, {ScreenPlace(kToggleX, kToggleY), ScreenPlace(kToggleX, kToggleY + 60.0f)});
    EXPECT_TRUE(demo->toggled);
}

TEST(PlayerGUILayoutScene, TheAreasButtonAndTheWindowsButtonSetTheSlider)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    Demo::GUILayoutDemo* demo = LayoutDemo();
    ASSERT_NE(demo, nullptr);
    ASSERT_EQ(demo->sliderValue, 3.0f);
    // "More" in the area's row, then "Middle" in the window.
    Gesture(*player, {ScreenPlace(150.0f, 52.0f)});
    EXPECT_EQ(demo->sliderValue, 4.0f);
    Gesture(*player, {ScreenPlace(279.0f, 86.0f)});
    EXPECT_EQ(demo->sliderValue, 5.0f);
}

TEST(PlayerGUILayoutScene, TheWindowFollowsADragOfItsTitleAndNotOfItsBody)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    Demo::GUILayoutDemo* demo = LayoutDemo();
    ASSERT_NE(demo, nullptr);
    const OrmelEngine::Rect before = demo->windowRect;
    // Below the title band, on the label: nothing moves.
    Gesture(*player, {ScreenPlace(before.m_XMin + 20.0f, before.m_YMin + 30.0f), ScreenPlace(before.m_XMin, before.m_YMin + 60.0f)});
    EXPECT_EQ(demo->windowRect.m_XMin, before.m_XMin);
    EXPECT_EQ(demo->windowRect.m_YMin, before.m_YMin);

    Gesture(*player, {ScreenPlace(before.m_XMin + 20.0f, before.m_YMin + 6.0f), ScreenPlace(before.m_XMin + 10.0f, before.m_YMin + 20.0f),
                      ScreenPlace(before.m_XMin - 10.0f, before.m_YMin + 46.0f)});
    EXPECT_EQ(demo->windowRect.m_XMin, before.m_XMin - 30.0f);
    EXPECT_EQ(demo->windowRect.m_YMin, before.m_YMin + 40.0f);
    EXPECT_EQ(demo->windowRect.m_Width, before.m_Width) << "the layout keeps its size";
}

} // namespace player_g_u_i_layout_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunSharedPlayerSceneTests(argc, argv);
}
