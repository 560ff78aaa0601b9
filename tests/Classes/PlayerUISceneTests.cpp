// The demo level "UI demo" in the player, headless on OpenGL ES 3 over Mesa: a UI kit screen
// of texture widgets drawn simple, sliced, tiled, advanced, flipped, as a bar and as radial
// sweeps, and a nested panel clipping a tiled strip softly. The third frame matches its
// reference picture; then three right-arrow presses and one space fed through the shell's
// in-process input source grow the sweeps from 0.3 to 0.6, refilling only their batch, turn the
// flipped picture, and a later frame matches a second reference. Both tests share the one
// player of the process, the second going on from where the first left it.

#include <cstdlib>
#include <memory>
#include <vector>

#include "Classes/InputDevices.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Graphics/Mesh.h"
#include "game/demo/UIDemo.h"
#include "game/uikit/UIDrawCall.h"
#include "game/uikit/UIPanel.h"
#include "scriptapi/Graphics/Mesh.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_u_i_scene
{
namespace
{
const int kWidth = 320;
const int kHeight = 200;
const int kFirstFrames = 3;
const int kSpaceKey = 32;
const int kRightArrowKey = 275;

using Rgb = FrameRgb;
const Rgb kBackground{31, 33, 46};
const Rgb kRed{220, 40, 40};
const Rgb kLight{240, 230, 190};
const Rgb kTeal{40, 150, 160};
const Rgb kOrange{235, 130, 30};
const Rgb kPale{170, 200, 240};

PlayerOnDemoLevel* StartedPlayer()
{
    return StartedProcessPlayer("UI demo", kWidth, kHeight, kFirstFrames);
}

// The pixel at UI position (x, y): the screen's middle is (0, 0), y up, one UI pixel a pixel.
const uint8_t* PixelAt(const PlayerFrame& frame, int x, int y)
{
    return PixelFromBottom(frame, kWidth / 2 + x, kHeight / 2 + y);
}

// Failures name the place in screen pixels from the bottom left.
void ExpectColour(const PlayerFrame& frame, int x, int y, Rgb colour, const char* what, int within = 3)
{
    ExpectFrameColour(frame, kWidth / 2 + x, kHeight / 2 + y, colour, what, within);
}

Demo::UIDemoKeys* Keys()
{
    brevix::Array<OrmelEngine::Object*>* found =
        OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<Demo::UIDemoKeys>());
    return found != nullptr && found->Count() == 1 ? static_cast<Demo::UIDemoKeys*>((*found)[0]) : nullptr;
}

// The positions each draw call's mesh holds, in the panel's order.
std::vector<std::vector<float>> Geometry(Game::UIPanel* panel)
{
    std::vector<std::vector<float>> meshes;
    for (int32_t i = 0; i < panel->drawCalls->size; ++i)
    {
        std::vector<float> positions;
        brevix::Array<OrmelEngine::Vector3>* vertices = (*panel->drawCalls->buffer)[i]->mMesh->get_vertices();
        for (const OrmelEngine::Vector3& v : *vertices)
            positions.insert(positions.end(), {v.x, v.y});
        meshes.push_back(positions);
    }
    return meshes;
}

std::vector<Game::UIDrawCall*> DrawCalls(Game::UIPanel* panel)
{
    return std::vector<Game::UIDrawCall*>(panel->drawCalls->buffer->begin(),
                                          panel->drawCalls->buffer->begin() + panel->drawCalls->size);
}
} // namespace

TEST(PlayerUIScene, TheFrameShowsEveryKindOfTextureWidgetAsTheReferenceDoes)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    PlayerFrame frame;
    ASSERT_TRUE(player->ReadFrame("ui_demo", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/ui_demo_frame.png", "ui_demo");

    ExpectColour(frame, -155, 95, kBackground, "the background");
    // The simple checker: its red cell at the bottom left; mirrored at the right end.
    ExpectColour(frame, -150, 32, kRed, "the simple checker's red corner");
    ExpectColour(frame, 150, 32, kRed, "the flipped checker's red corner, at its right");
    ExpectColour(frame, 106, 32, kTeal, "the flipped checker's other bottom corner");
    // The sliced frame keeps its border three texels wide whatever its size.
    ExpectColour(frame, -91, 55, kOrange, "the sliced frame's left border");
    ExpectColour(frame, -64, 55, kPale, "the sliced frame's middle");
    // The half bar of the frame ends in the middle of its widget.
    ExpectColour(frame, -140, -5, kPale, "the bar");
    ExpectColour(frame, -110, -5, kBackground, "past the bar's end");
    // The quarter sweep at 0.3 starts at the bottom edge; its top left stays empty.
    ExpectColour(frame, -80, -30, kRed, "the sweep's bottom-left cell");
    ExpectColour(frame, -86, 16, kBackground, "above the sweep");
    ExpectColour(frame, -70, -11, kBackground, "45 degrees up, past the sweep");
    // The clipped strip shows inside the clip panel and nothing beyond its softened edge.
    const uint8_t* inside = PixelAt(frame, 0, -68);
    EXPECT_GT(inside[0] + inside[1] + inside[2], 3 * 60) << "the strip inside the clip";
    ExpectColour(frame, 0, -93, kBackground, "below the clip, where the strip reaches");
    ExpectColour(frame, -120, -68, kBackground, "left of the clip, where the strip reaches");
}

TEST(PlayerUIScene, TheRightArrowGrowsTheSweepsAloneAndSpaceTurnsTheFlippedPicture)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    Demo::UIDemoKeys* keys = Keys();
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->radials->Count(), 4);
    auto* panel = keys->get_gameObject()->GetComponent<Game::UIPanel>();
    ASSERT_NE(panel, nullptr);
    for (Game::UITexture* radial : *keys->radials)
        ASSERT_FLOAT_EQ(radial->get_fillAmount(), 0.3f);
    Game::UIDrawCall* sweeps = (*keys->radials)[0]->drawCall;
    ASSERT_NE(sweeps, nullptr);
    for (Game::UITexture* radial : *keys->radials)
        ASSERT_EQ(radial->drawCall, sweeps) << "the sweeps share one batch";
    const std::vector<Game::UIDrawCall*> callsBefore = DrawCalls(panel);
    const std::vector<std::vector<float>> before = Geometry(panel);

    auto owned = std::make_unique<InputDeviceSource>((float)kHeight);
    InputDeviceSource* source = owned.get();
    ShellSetInputSource(std::move(owned));
    for (int press = 0; press < 3; ++press)
        PressKey(source, player, kRightArrowKey);

    for (Game::UITexture* radial : *keys->radials)
        EXPECT_NEAR(radial->get_fillAmount(), 0.6f, 1e-5f);
    // The same batches in the same order: no rebuild; only the sweeps' geometry changed.
    EXPECT_EQ(DrawCalls(panel), callsBefore);
    const std::vector<std::vector<float>> after = Geometry(panel);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
    {
        if (callsBefore[i] == sweeps)
            EXPECT_NE(after[i], before[i]) << "the sweeps were refilled";
        else
            EXPECT_EQ(after[i], before[i]) << "draw call " << i << " was left as it was";
    }

    PressKey(source, player, kSpaceKey);
    ShellSetInputSource(nullptr);
    EXPECT_EQ(keys->flipped->get_flip(), Game::UIBasicSpriteFlip::Vertically);

    PlayerFrame frame;
    ASSERT_TRUE(player->ReadFrame("ui_demo_keys", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/ui_demo_keys_frame.png", "ui_demo_keys");
    ExpectColour(frame, 106, 77, kRed, "the flipped checker's red corner, now at its top left");
    ExpectColour(frame, -70, -11, kLight, "the quarter sweep, at 0.6 past 45 degrees");
}

} // namespace player_u_i_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunSharedPlayerSceneTests(argc, argv);
}
