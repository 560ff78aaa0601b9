// The demo level "Canvas images demo" in the player, headless on OpenGL ES 3 over Mesa: images of
// the level's own sprites drawn simple, with their aspect kept, sliced with a shadow, tiled and
// filled horizontally and radially (one with an outline). The third frame matches its reference
// picture; then three right-arrow presses and a space are fed through the shell's in-process
// input source to the demo's key script: the radial fills read 0.6, their direction is flipped,
// only those three images were rebuilt, and a later frame matches a second reference. Both tests
// share the one player of the process, the second going on from where the first left it.

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Classes/InputDevices.h"
#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "scriptapi/ui/Image.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_canvas_images_scene
{
namespace
{
const int kWidth = 256;
const int kHeight = 160;
const int kFirstFrames = 3;
const int kRightArrowKey = 275;
const int kSpaceKey = 32;
// A second texture coordinate no image writes: a renderer that keeps it was not given new vertices.
const float kUntouched = -12345.0f;

const char* const kRadial[] = {"Images Overlay/Filled Radial90", "Images Overlay/Filled Radial180",
                               "Images Overlay/Filled Radial360"};
const char* const kOthers[] = {"Images Overlay/Simple", "Images Overlay/Preserved", "Images Overlay/Sliced",
                               "Images Overlay/Tiled", "Images Overlay/Filled Horizontal"};

PlayerOnDemoLevel* StartedPlayer()
{
    return StartedProcessPlayer("Canvas images demo", kWidth, kHeight, kFirstFrames);
}

OrmelEngine::UI::Image* ImageAt(const char* path)
{
    Transform* transform = FindGameObjectByPath(path);
    if (transform == nullptr)
        return nullptr;
    auto* behaviour = transform->GetGameObject()->QueryComponent<BrevixBehaviour>();
    return behaviour != nullptr ? static_cast<OrmelEngine::UI::Image*>(behaviour->GetScriptObject()) : nullptr;
}

void Press(InputDeviceSource* source, PlayerOnDemoLevel* player, int key)
{
    source->KeyDown(key);
    ShellProcessInput();
    player->Frames(1);
    source->KeyUp(key);
    ShellProcessInput();
    player->Frames(1);
}
} // namespace

TEST(PlayerCanvasImagesScene, TheFrameShowsEveryKindOfImageAsTheReferenceDoes)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    PlayerFrame frame;
    ASSERT_TRUE(player->ReadFrame("canvas_images_demo", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/canvas_images_demo_frame.png", "canvas_images_demo");
    // The sliced frame with its shadow: 9 quads and their shadow copies.
    auto* sliced = Find<UI::CanvasRenderer>("Images Overlay/Sliced");
    ASSERT_NE(sliced, nullptr);
    EXPECT_EQ(sliced->GetVertexCount(), 72);
    auto* outlined = Find<UI::CanvasRenderer>("Images Overlay/Filled Radial360");
    ASSERT_NE(outlined, nullptr);
    EXPECT_EQ(outlined->GetVertexCount(), 2 * 20) << "two cut quarters, each with its four outline copies";
}

TEST(PlayerCanvasImagesScene, ArrowsRaiseTheRadialFillsAndSpaceFlipsThemRebuildingOnlyThose)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    std::vector<UI::CanvasRenderer*> others;
    for (const char* path : kOthers)
    {
        UI::CanvasRenderer* renderer = Find<UI::CanvasRenderer>(path);
        ASSERT_TRUE(renderer != nullptr && renderer->GetVertexCount() > 0) << path;
        const_cast<UI::UIVertex*>(renderer->GetVertices())[0].uv1 = Vector2f(kUntouched, kUntouched);
        others.push_back(renderer);
    }
    std::vector<UI::CanvasRenderer*> radial;
    for (const char* path : kRadial)
    {
        UI::CanvasRenderer* renderer = Find<UI::CanvasRenderer>(path);
        ASSERT_TRUE(renderer != nullptr && renderer->GetVertexCount() > 0) << path;
        const_cast<UI::UIVertex*>(renderer->GetVertices())[0].uv1 = Vector2f(kUntouched, kUntouched);
        radial.push_back(renderer);
        ASSERT_NEAR(ImageAt(path)->get_fillAmount(), 0.3f, 1e-6) << path;
    }

    auto owned = std::make_unique<InputDeviceSource>((float)kHeight);
    InputDeviceSource* source = owned.get();
    ShellSetInputSource(std::move(owned));
    for (int press = 0; press < 3; ++press)
        Press(source, player, kRightArrowKey);
    Press(source, player, kSpaceKey);
    ShellSetInputSource(nullptr);
    player->Frames(1);

    for (size_t i = 0; i < radial.size(); ++i)
    {
        OrmelEngine::UI::Image* image = ImageAt(kRadial[i]);
        ASSERT_NE(image, nullptr);
        EXPECT_NEAR(image->get_fillAmount(), 0.6f, 1e-5) << kRadial[i];
        EXPECT_FALSE(image->get_fillClockwise()) << kRadial[i];
        EXPECT_NE(radial[i]->GetVertices()[0].uv1.x, kUntouched) << kRadial[i] << " was rebuilt";
    }
    for (size_t i = 0; i < others.size(); ++i)
        EXPECT_EQ(others[i]->GetVertices()[0].uv1.x, kUntouched) << kOthers[i] << " was not rebuilt";

    PlayerFrame frame;
    ASSERT_TRUE(player->ReadFrame("canvas_images_demo_keys", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/canvas_images_demo_keys_frame.png", "canvas_images_demo_keys");
}

} // namespace player_canvas_images_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunSharedPlayerSceneTests(argc, argv);
}
