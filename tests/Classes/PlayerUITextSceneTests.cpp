// The demo level "UI text demo" in the player, headless on OpenGL ES 3 over Mesa: kit labels in
// the bitmap font (markup colours, the score), the atlas font (its symbols) and the built-in
// dynamic font (an outline, a gradient, a line shrunk into its box). The third frame matches its
// reference picture. Then space, fed twice through the shell's in-process input source, counts
// the score up, refilling only the score's draw call; the right arrow switches the gradient line
// to the Greek alphabet, which the dynamic font's texture is rebuilt for, refilling the draw
// calls of every dynamic-font label and no other; a later frame matches a second reference.
// Both tests share the one player of the process, the second going on from where the first
// left it.

#include <memory>
#include <string>
#include <vector>

#include "Classes/InputDevices.h"
#include "game/demo/UITextDemo.h"
#include "game/uikit/UIDrawCall.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UIPanel.h"
#include "scriptapi/Graphics/Mesh.h"
#include "scriptapi/Graphics/Texture.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_u_i_text_scene
{
namespace
{
const int kWidth = 480;
const int kHeight = 320;
const int kFirstFrames = 3;
const int kSpaceKey = 32;
const int kRightArrowKey = 275;

using Rgb = FrameRgb;
const Rgb kBackground{26, 26, 36};

PlayerOnDemoLevel* StartedPlayer()
{
    return StartedProcessPlayer("UI text demo", kWidth, kHeight, kFirstFrames);
}

Demo::UITextDemoKeys* Keys()
{
    brevix::Array<OrmelEngine::Object*>* found =
        OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<Demo::UITextDemoKeys>());
    return found != nullptr && found->Count() == 1 ? static_cast<Demo::UITextDemoKeys*>((*found)[0]) : nullptr;
}

Game::UILabel* LabelNamed(const char* name)
{
    brevix::Array<OrmelEngine::Object*>* found =
        OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<Game::UILabel>());
    for (int32_t i = 0; found != nullptr && i < found->Count(); ++i)
        if (brevix::ToUtf8((*found)[i]->get_name()) == name)
            return static_cast<Game::UILabel*>((*found)[i]);
    return nullptr;
}

// The pixels within `within` of the colour in the band of UI rows [bottom, top) and columns
// [left, right): the screen's middle is (0, 0), y up, one UI pixel a pixel.
int CountNear(const PlayerFrame& frame, int left, int right, int bottom, int top, Rgb colour, int within = 40)
{
    int count = 0;
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x)
            count += NearColour(PixelFromBottom(frame, kWidth / 2 + x, kHeight / 2 + y), colour, within);
    return count;
}

// What each draw call's mesh holds (positions, texture coordinates, colours), in the panel's
// order.
std::vector<std::vector<float>> Geometry(Game::UIPanel* panel)
{
    std::vector<std::vector<float>> meshes;
    for (int32_t i = 0; i < panel->drawCalls->size; ++i)
    {
        std::vector<float> values;
        OrmelEngine::Mesh* mesh = (*panel->drawCalls->buffer)[i]->mMesh;
        for (const OrmelEngine::Vector3& v : *mesh->get_vertices())
            values.insert(values.end(), {v.x, v.y});
        for (const OrmelEngine::Vector2& uv : *mesh->get_uv())
            values.insert(values.end(), {uv.x, uv.y});
        for (const OrmelEngine::Color32& c : *mesh->get_colors32())
            values.insert(values.end(), {(float)c.r, (float)c.g, (float)c.b, (float)c.a});
        meshes.push_back(values);
    }
    return meshes;
}

std::vector<Game::UIDrawCall*> DrawCalls(Game::UIPanel* panel)
{
    return std::vector<Game::UIDrawCall*>(panel->drawCalls->buffer->begin(),
                                          panel->drawCalls->buffer->begin() + panel->drawCalls->size);
}

// Which of the calls changed between the two geometries.
std::vector<bool> Changed(const std::vector<std::vector<float>>& before, const std::vector<std::vector<float>>& after)
{
    std::vector<bool> changed;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        changed.push_back(before[i] != after[i]);
    return changed;
}
} // namespace

TEST(PlayerUITextScene, TheFrameShowsLabelsInEveryKindOfFontAsTheReferenceDoes)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    Game::UILabel* markup = LabelNamed("Markup");
    Game::UILabel* shrunk = LabelNamed("Shrunk");
    ASSERT_TRUE(markup != nullptr && shrunk != nullptr);
    EXPECT_EQ(brevix::ToUtf8(markup->get_processedText()), "[ff5050]Red[-], [60e060]green[-] and [6090ff]blue[-] text");
    // The long line keeps its size but is drawn smaller, on one line inside its box.
    EXPECT_EQ(shrunk->get_fontSize(), 24);
    EXPECT_LT(shrunk->mScale, 1.0f);
    EXPECT_LE(shrunk->get_printedSize().x, 220.0f);
    EXPECT_EQ(brevix::ToUtf8(shrunk->get_processedText()).find('\n'), std::string::npos);

    PlayerFrame frame;
    ASSERT_TRUE(player->ReadFrame("ui_text_demo", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/ui_text_demo_frame.png", "ui_text_demo");
    ExpectFrameColour(frame, 2, kHeight - 3, kBackground, "the background");
    // The markup colours each word of the title's row.
    EXPECT_GT(CountNear(frame, -230, 230, 118, 142, {255, 80, 80}), 20) << "red in the title";
    EXPECT_GT(CountNear(frame, -230, 230, 118, 142, {96, 224, 96}), 20) << "green in the title";
    EXPECT_GT(CountNear(frame, -230, 230, 118, 142, {96, 144, 255}), 20) << "blue in the title";
    // The outline's colour round the white letters.
    EXPECT_GT(CountNear(frame, -230, 230, 78, 106, {26, 51, 153}), 40) << "the outline";
    // The symbols' sprites: the smile's yellow and the heart's red.
    EXPECT_GT(CountNear(frame, -230, 230, 34, 70, {250, 210, 40}), 40) << "the smile";
    EXPECT_GT(CountNear(frame, -230, 230, 34, 70, {220, 50, 70}), 40) << "the heart";
    // The gradient goes from yellow at the top of its letters to red at their bottom.
    EXPECT_GT(CountNear(frame, -230, 230, 0, 20, {255, 235, 100}, 50), 10) << "the gradient's top";
    EXPECT_GT(CountNear(frame, -230, 230, -20, -2, {240, 110, 60}, 50), 10) << "the gradient's bottom";
    // The shrunk line stays inside its 220 pixels.
    EXPECT_GT(CountNear(frame, -110, 110, -130, -100, {190, 215, 255}, 50), 20) << "the shrunk line";
    EXPECT_EQ(CountNear(frame, -230, -112, -130, -100, {190, 215, 255}, 60), 0) << "left of its box";
    EXPECT_EQ(CountNear(frame, 112, 230, -130, -100, {190, 215, 255}, 60), 0) << "right of its box";
}

TEST(PlayerUITextScene, KeysCountTheScoreAndSwitchToNewGlyphsRefillingOnlyTheChangedLabelsCalls)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    Demo::UITextDemoKeys* keys = Keys();
    ASSERT_NE(keys, nullptr);
    auto* panel = keys->get_gameObject()->GetComponent<Game::UIPanel>();
    ASSERT_NE(panel, nullptr);
    const char* names[] = {"Markup", "Outlined", "Symbols", "Gradient", "Score", "Shrunk"};
    std::vector<Game::UILabel*> labels;
    for (const char* name : names)
    {
        labels.push_back(LabelNamed(name));
        ASSERT_NE(labels.back(), nullptr) << name;
    }
    // Each label in a draw call of its own: their fonts alternate.
    const std::vector<Game::UIDrawCall*> calls = DrawCalls(panel);
    ASSERT_EQ(calls.size(), labels.size());
    for (size_t i = 0; i < labels.size(); ++i)
        ASSERT_EQ(labels[i]->drawCall, calls[i]) << names[i];
    const std::vector<bool> dynamicCalls = {false, true, false, true, false, true};

    auto owned = std::make_unique<InputDeviceSource>((float)kHeight);
    InputDeviceSource* source = owned.get();
    ShellSetInputSource(std::move(owned));
    std::vector<std::vector<float>> before = Geometry(panel);
    PressKey(source, player, kSpaceKey);
    EXPECT_EQ(brevix::ToUtf8(keys->score->get_text()), "Score: 1");
    PressKey(source, player, kSpaceKey);
    EXPECT_EQ(brevix::ToUtf8(keys->score->get_text()), "Score: 2");
    EXPECT_EQ(DrawCalls(panel), calls) << "no rebuild of the batches";
    EXPECT_EQ(Changed(before, Geometry(panel)), std::vector<bool>({false, false, false, false, true, false}))
        << "only the score's call was refilled";

    before = Geometry(panel);
    PressKey(source, player, kRightArrowKey);
    ShellSetInputSource(nullptr);
    EXPECT_TRUE(brevix::Strings::Equals(keys->switching->get_text(), keys->otherText));
    EXPECT_EQ(DrawCalls(panel), calls);
    EXPECT_EQ(Changed(before, Geometry(panel)), dynamicCalls) << "the calls of every dynamic-font label, no other";

    PlayerFrame frame;
    ASSERT_TRUE(player->ReadFrame("ui_text_demo_keys", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/ui_text_demo_keys_frame.png", "ui_text_demo_keys");
    EXPECT_GT(CountNear(frame, -230, 230, 78, 106, {26, 51, 153}), 40) << "the outline after the rebuild";
    EXPECT_GT(CountNear(frame, -110, 110, -130, -100, {190, 215, 255}, 50), 20) << "the shrunk line after it";
    EXPECT_GT(CountNear(frame, -230, 230, -40, 30, {255, 235, 100}, 50), 10) << "the Greek letters' gradient";
}

} // namespace player_u_i_text_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunSharedPlayerSceneTests(argc, argv);
}
