// The demo level "UI atlas demo" in the player, headless on OpenGL ES 3 over Mesa: a UI kit
// screen drawn from the atlas the data builder packed, its trimmed margins kept as paddings. At
// 640 x 480 (the lower left of a 1024 x 768 surface) the frame matches its reference picture,
// the animation held on its first frame (its time is the wall clock's). Then the right arrow
// names the next icon and space swaps the engine-sprite character, both through the shell's
// in-process input source; the screen grows to 1024 x 768, which moves the anchored icon and
// stretches the background again, and the whole surface matches a second reference.

#include <memory>
#include <string>
#include <vector>

#include "Classes/ShellRendering.h"
#include "game/demo/UIAtlasDemo.h"
#include "game/uikit/UIAnchor.h"
#include "game/uikit/UISpriteAnimation.h"
#include "game/uikit/UIStretch.h"
#include "scriptapi/Core/Transform.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_u_i_atlas_scene
{
namespace
{
const int kSurfaceWidth = 1024;
const int kSurfaceHeight = 768;
const int kWidth = 640;
const int kHeight = 480;
const int kSpaceKey = 32;
const int kRightArrowKey = 275;

using Rgb = FrameRgb;
const Rgb kClearColour{20, 20, 26};
const Rgb kRim{30, 120, 130};
const Rgb kMiddle{24, 36, 52};
const Rgb kStar{250, 210, 40};
const Rgb kHeroA{90, 110, 240};
const Rgb kHeroB{180, 80, 200};
const Rgb kButtonMiddle{210, 225, 250};

// The main view changes size, as when the device turns: the screen reports the view's pixels
// (the size the shell asked for at start-up is let go) and the cameras draw into that much of
// the back buffer, whose lower left is read.
void Resize(int width, int height)
{
    ShellRequestResolution(0, 0);
    ShellSetDrawableSize(width, height);
}

PlayerOnDemoLevel* StartedPlayer()
{
    std::unique_ptr<PlayerOnDemoLevel>& player = ProcessPlayer();
    if (player == nullptr)
    {
        player = std::make_unique<PlayerOnDemoLevel>("UI atlas demo", kSurfaceWidth, kSurfaceHeight);
        if (player->Started())
        {
            Resize(kWidth, kHeight);
            player->Frames(3);
        }
    }
    return player->Started() ? player.get() : nullptr;
}

template <class T>
T* Only()
{
    brevix::Array<OrmelEngine::Object*>* found = OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<T>());
    return found != nullptr && found->Count() == 1 ? static_cast<T*>((*found)[0]) : nullptr;
}

// The pixel at UI position (x, y) of a screen of that size: its middle is (0, 0), y up.
void ExpectColour(const PlayerFrame& frame, int width, int height, int x, int y, Rgb colour, const char* what)
{
    ExpectFrameColour(frame, width / 2 + x, height / 2 + y, colour, what);
}

OrmelEngine::Vector3 LocalPosition(OrmelEngine::Component* component)
{
    return component->get_transform()->get_localPosition();
}
} // namespace

TEST(PlayerUIAtlasScene, TheFrameShowsTheAtlasSpritesTheEngineSpriteAndTheAnchoredIcon)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    auto* animation = Only<Game::UISpriteAnimation>();
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->get_frames(), 4) << "the walk_ frames of the packed atlas";
    animation->set_framesPerSecond(0);
    animation->Reset();
    player->Frames(2);

    // The packed records keep the trimmed margins: the heart's disc sits right and low.
    Game::UIAtlas* atlas = Only<Game::UIAtlas>();
    ASSERT_NE(atlas, nullptr);
    Game::UISpriteData* heart = atlas->GetSprite(brevix::NewStringUtf8("icon_heart"));
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(std::vector<int32_t>({heart->width, heart->height, heart->paddingLeft, heart->paddingBottom,
                                    heart->paddingRight, heart->paddingTop}),
              std::vector<int32_t>({13, 13, 8, 3, 3, 8}));
    Game::UISpriteData* button = atlas->GetSprite(brevix::NewStringUtf8("button"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->get_hasBorder());
    EXPECT_FALSE(button->get_hasPadding());

    auto* anchor = Only<Game::UIAnchor>();
    auto* stretch = Only<Game::UIStretch>();
    ASSERT_NE(anchor, nullptr);
    ASSERT_NE(stretch, nullptr);
    EXPECT_FALSE(anchor->get_enabled()) << "placed once";
    const OrmelEngine::Vector3 corner = LocalPosition(anchor);
    EXPECT_NEAR(corner.x, kWidth / 2 - 40, 0.01f);
    EXPECT_NEAR(corner.y, kHeight / 2 - 40, 0.01f);
    EXPECT_EQ(stretch->mSprite->get_width(), kWidth - 40);
    EXPECT_EQ(stretch->mSprite->get_height(), kHeight - 40);

    PlayerFrame frame;
    ASSERT_TRUE(player->ReadFrame("ui_atlas_demo", frame, kWidth, kHeight));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/ui_atlas_demo_frame.png", "ui_atlas_demo");
    ExpectColour(frame, kWidth, kHeight, -315, 0, kClearColour, "outside the stretched background");
    ExpectColour(frame, kWidth, kHeight, -298, 0, kRim, "the background's sliced rim");
    ExpectColour(frame, kWidth, kHeight, 0, 0, kMiddle, "the background's middle");
    ExpectColour(frame, kWidth, kHeight, -200, 120, kButtonMiddle, "the button's middle");
    ExpectColour(frame, kWidth, kHeight, 280, 200, kStar, "the anchored star at the top right");
    ExpectColour(frame, kWidth, kHeight, -128, -64, kHeroA, "the character");
}

TEST(PlayerUIAtlasScene, KeysNameTheIconAndSwapTheCharacterAndAResizeMovesTheAnchoredIcon)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    auto* keys = Only<Demo::UIAtlasDemoKeys>();
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(brevix::ToUtf8(keys->icon->get_spriteName()), "icon_gem");
    ASSERT_EQ(keys->hero->get_sprite2D(), keys->heroA);

    auto owned = std::make_unique<InputDeviceSource>((float)kHeight);
    InputDeviceSource* source = owned.get();
    ShellSetInputSource(std::move(owned));
    PressKey(source, player, kRightArrowKey);
    EXPECT_EQ(brevix::ToUtf8(keys->icon->get_spriteName()), "icon_star") << "round to the first";
    EXPECT_TRUE(keys->icon->get_isValid());
    PressKey(source, player, kSpaceKey);
    ShellSetInputSource(nullptr);
    EXPECT_EQ(keys->hero->get_sprite2D(), keys->heroB);

    auto* anchor = Only<Game::UIAnchor>();
    auto* stretch = Only<Game::UIStretch>();
    ASSERT_NE(anchor, nullptr);
    ASSERT_NE(stretch, nullptr);
    Resize(kSurfaceWidth, kSurfaceHeight);
    player->Frames(3);
    const OrmelEngine::Vector3 corner = LocalPosition(anchor);
    EXPECT_NEAR(corner.x, kSurfaceWidth / 2 - 40, 0.01f) << "the anchored icon followed the resize";
    EXPECT_NEAR(corner.y, kSurfaceHeight / 2 - 40, 0.01f);
    EXPECT_FALSE(anchor->get_enabled()) << "still placed only on a resize";
    EXPECT_EQ(stretch->mSprite->get_width(), kSurfaceWidth - 40);
    EXPECT_EQ(stretch->mSprite->get_height(), kSurfaceHeight - 40);

    PlayerFrame frame;
    ASSERT_TRUE(player->ReadFrame("ui_atlas_demo_resized", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/ui_atlas_demo_resized_frame.png", "ui_atlas_demo_resized");
    ExpectColour(frame, kSurfaceWidth, kSurfaceHeight, 472, 344, kStar, "the anchored star at the new corner");
    ExpectColour(frame, kSurfaceWidth, kSurfaceHeight, 280, 200, kMiddle, "where the star was");
    ExpectColour(frame, kSurfaceWidth, kSurfaceHeight, 30, 120, kStar, "the icon named anew");
    ExpectColour(frame, kSurfaceWidth, kSurfaceHeight, -120, -60, kHeroB, "the other character");
}

} // namespace player_u_i_atlas_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunSharedPlayerSceneTests(argc, argv);
}
