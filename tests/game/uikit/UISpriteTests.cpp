// The atlas sprite widget: the record it picks and keeps, a missing name, its pixel-perfect and
// least sizes, its drawing rectangle with paddings, an atlas's refresh reaching it; and the
// sprite animation's frames over unscaled time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/uikit/UISprite.h"
#include "game/uikit/UISpriteAnimation.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Texture.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace spritetest
{
using Game::UIAtlas;
using Game::UISprite;
using Game::UISpriteData;

// Builds atlases and sprites in code. The order in which records are passed matters, because a
// sprite without a name takes the first one.
class AtlasSprites : public UIKitTest
{
protected:
    // An atlas over a 256 x 256 texture with the records given.
    UIAtlas* Atlas(const std::vector<UISpriteData*>& records)
    {
        // Comes before MakeMaterial, which asks for one of these shaders by name.
        AddKitShaders();
        auto* atlas = MakeObject("Atlas")->AddComponent<UIAtlas>();
        OrmelEngine::Material* mat = MakeMaterial("Unlit/Transparent Colored");
        auto* tex = brevix::New<OrmelEngine::Texture2D>();
        tex->ctor_size(256, 256);
        // The texture is created directly and not through a fixture helper, so its id is noted by
        // hand.
        m_Made.push_back(tex->GetInstanceID());
        mat->set_mainTexture(tex);
        atlas->set_spriteMaterial(mat);
        for (UISpriteData* record : records)
            atlas->mSprites->Add(record);
        return atlas;
    }
    // All records start at the texture's corner and may overlap, since these tests look at sizes
    // and names and not at which pixels are drawn. Borders and paddings are added by the caller.
    static UISpriteData* Record(const char* name, int32_t w, int32_t h)
    {
        UISpriteData* data = UISpriteData::Create();
        data->name = Text(name);
        data->SetRect(0, 0, w, h);
        return data;
    }
    // With the default centre pivot the widget's rectangle lies evenly around zero: 100 by 50 runs
    // from -50 to 50 and from -25 to 25.
    UISprite* Sprite(int32_t w, int32_t h, Game::UIWidgetPivot pivot = Game::UIWidgetPivot::Center)
    {
        auto* s = MakeObject("Sprite")->AddComponent<UISprite>();
        s->set_pivot(pivot);
        s->SetDimensions(w, h);
        return s;
    }
    // Fills fresh lists directly, so the count belongs to this one call. A simple sprite is a
    // single quad and gives 4; a sprite without a record gives 0.
    static int32_t FilledVertices(UISprite* s)
    {
        auto* verts = Game::BetterList<OrmelEngine::Vector3>::Create();
        auto* uvs = Game::BetterList<OrmelEngine::Vector2>::Create();
        auto* cols = Game::BetterList<OrmelEngine::Color32>::Create();
        // Set by hand, because no panel has worked out the alpha before this direct call.
        s->finalAlpha = 1.0f;
        s->OnFill(verts, uvs, cols);
        return verts->size;
    }
};
} // namespace spritetest

using spritetest::AtlasSprites;
using Game::UIBasicSpriteFlip;
using Game::UIBasicSpriteType;
using Game::UISprite;
using Game::UISpriteData;

// An empty name is filled in from the atlas, but a name that was set on purpose is kept even when
// the atlas lacks it, so it can match again later.
TEST_F(AtlasSprites, AnUnnamedSpriteTakesTheFirstRecordAndAMissingNameDrawsNothing)
{
    Game::UIAtlas* atlas = Atlas({Record("first", 8, 8), Record("second", 4, 4)});
    UISprite* s = Sprite(20, 20);
    s->set_atlas(atlas);
    EXPECT_EQ(Utf8(s->get_spriteName()), "first");
    EXPECT_TRUE(s->get_isValid());
    EXPECT_EQ(s->get_material(), atlas->get_spriteMaterial());
    EXPECT_EQ(FilledVertices(s), 4);

    s->set_spriteName(Text("absent"));
    EXPECT_FALSE(s->get_isValid());
    EXPECT_EQ(FilledVertices(s), 0);
    // Without a record there is nothing to read the borders from, and the answer is four zeros
    // instead of an error.
    const OrmelEngine::Vector4 b = s->get_border();
    EXPECT_EQ(std::vector<float>({b.x, b.y, b.z, b.w}), std::vector<float>({0, 0, 0, 0}));
    EXPECT_EQ(Utf8(s->get_spriteName()), "absent") << "the name stays";
    s->MakePixelPerfect();
    EXPECT_EQ(s->get_width(), 20) << "no record, no new size";

    s->set_spriteName(Text("second"));
    EXPECT_TRUE(s->get_isValid());
}

TEST_F(AtlasSprites, PixelPerfectAndLeastSizesCountPaddingsAndThePixelSize)
{
    UISpriteData* padded = Record("padded", 31, 20);
    padded->paddingLeft = 1;
    UISpriteData* bordered = Record("bordered", 40, 40);
    bordered->SetBorder(5, 0, 6, 0);
    Game::UIAtlas* atlas = Atlas({padded, bordered});
    UISprite* s = Sprite(10, 10);
    s->set_atlas(atlas);
    // The width is 31 plus 1 of padding, so 32; the height has no padding and stays 20.
    s->MakePixelPerfect();
    EXPECT_EQ(std::vector<int32_t>({s->get_width(), s->get_height()}), std::vector<int32_t>({32, 20}));
    // The pixel size scales the padded size: 32 * 1.5 = 48 and 20 * 1.5 = 30.
    atlas->set_pixelSize(1.5f);
    s->MakePixelPerfect();
    EXPECT_EQ(std::vector<int32_t>({s->get_width(), s->get_height()}), std::vector<int32_t>({48, 30}));

    // Put back to 1 so that the borders below count at their plain size.
    atlas->set_pixelSize(1.0f);
    UISprite* sliced = Sprite(100, 100);
    sliced->set_atlas(atlas);
    // Named explicitly, as the atlas would otherwise hand out its first record, the padded one.
    sliced->set_spriteName(Text("bordered"));
    sliced->set_type(UIBasicSpriteType::Sliced);
    EXPECT_EQ(sliced->get_minWidth(), 12) << "11 across, rounded up to even";
    sliced->MakePixelPerfect();
    EXPECT_EQ(sliced->get_width(), 100) << "a sliced sprite with borders keeps its size";
}

TEST_F(AtlasSprites, TheDrawingRectangleLeavesOutThePaddingsScaledAndFlipped)
{
    UISpriteData* record = Record("icon", 30, 20);
    // Left 2, bottom 0, right 3, top 1. The full size is 35 by 21, and because both are odd, the
    // right and top paddings each count one more: 4 and 2.
    record->SetPadding(2, 0, 3, 1);
    Game::UIAtlas* atlas = Atlas({record});
    UISprite* s = Sprite(100, 50);
    s->set_atlas(atlas);
    // One record pixel is 100 / 35 units wide, about 2.857. Unflipped, the left edge is -50 + 2 *
    // 2.857 = -44.286 and the right edge 50 - 4 * 2.857 = 38.571. A horizontal flip swaps the two
    // paddings.
    const struct
    {
        UIBasicSpriteFlip flip;
        float x0, x1;
    } cases[] = {{UIBasicSpriteFlip::Nothing, -44.286f, 38.571f},
                 {UIBasicSpriteFlip::Horizontally, -50 + 4 * 100 / 35.0f, 50 - 2 * 100 / 35.0f}};
    for (const auto& c : cases)
    {
        s->set_flip(c.flip);
        const OrmelEngine::Vector4 d = s->get_drawingDimensions();
        EXPECT_NEAR(d.x, c.x0, 1e-3f);
        EXPECT_NEAR(d.z, c.x1, 1e-3f);
        // The bottom has no padding and so stays on the widget's edge; a horizontal flip leaves
        // both vertical edges alone.
        EXPECT_NEAR(d.y, -25.0f, 1e-3f);
        // The height scales by 50 / 21, so the top is 25 - 2 * 2.381 = 20.238.
        EXPECT_NEAR(d.w, 20.238f, 1e-3f);
    }
}

// The type follows from the record's borders. A name the atlas doesn't know has none to offer, so
// it ends up simple, and the name is still stored.
TEST_F(AtlasSprites, AddSpriteMakesASlicedChildForABorderedRecordElseASimpleOne)
{
    UISpriteData* bordered = Record("button", 40, 20);
    bordered->SetBorder(4, 4, 4, 4);
    Game::UIAtlas* atlas = Atlas({Record("icon", 8, 8), bordered});
    OrmelEngine::GameObject* parent = MakeObject("Parent");
    // A layer other than the default, to show that the child takes over its parent's.
    parent->set_layer(5);
    const struct
    {
        const char* name;
        UIBasicSpriteType type;
    } cases[] = {{"button", UIBasicSpriteType::Sliced}, {"icon", UIBasicSpriteType::Simple}, {"absent", UIBasicSpriteType::Simple}};
    // The parent starts without widgets, so the first child gets 0 and each further one lies just
    // above the last.
    int32_t depth = 0;
    for (const auto& c : cases)
    {
        UISprite* s = Game::VEXATools::AddSprite(parent, atlas, Text(c.name));
        EXPECT_EQ(s->get_type(), c.type) << c.name;
        EXPECT_EQ(s->get_atlas(), atlas);
        EXPECT_EQ(Utf8(s->get_spriteName()), c.name);
        EXPECT_EQ(s->get_transform()->get_parent(), parent->get_transform());
        EXPECT_EQ(Utf8(s->get_gameObject()->get_name()), "Sprite");
        EXPECT_EQ(s->get_gameObject()->get_layer(), 5);
        EXPECT_EQ(s->get_depth(), depth++) << "the next free depth";
    }
    EXPECT_EQ(Game::VEXATools::AddSprite(parent, nullptr, Text("icon"))->get_type(), UIBasicSpriteType::Simple)
        << "no atlas";
    // A missing atlas is accepted, but a missing parent raises.
    EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { Game::VEXATools::AddSprite(nullptr, atlas, Text("icon")); }));
}

// A sprite holds on to the record it has looked up. Replacing the record in the atlas's list goes
// unnoticed until the atlas announces the change.
TEST_F(AtlasSprites, AnAtlasRefreshMakesItsSpritesLookTheirRecordsUpAgain)
{
    UISpriteData* before = Record("icon", 8, 8);
    Game::UIAtlas* atlas = Atlas({before});
    UISprite* s = Sprite(20, 20);
    s->set_atlas(atlas);
    // This first lookup also fills the sprite's kept record, without which the later check for the
    // old one would show nothing.
    ASSERT_EQ(s->GetAtlasSprite(), before);
    UISpriteData* after = Record("icon", 16, 16);
    atlas->mSprites->set_Item(0, after);
    EXPECT_EQ(s->GetAtlasSprite(), before) << "kept until asked again";
    // Makes the sprite drop its kept record; the next GetAtlasSprite searches by name again and
    // finds the 16 by 16 one.
    atlas->MarkAsChanged();
    EXPECT_EQ(s->GetAtlasSprite(), after);
}
TEST_F(AtlasSprites, AnAnimationStepsOneFrameAtATimeAndStopsOnItsLastWithoutALoop)
{
    // Out of order and with a stranger among them: the prefix leaves out idle, and sorting by name
    // gives run_0, run_1, run_2.
    Game::UIAtlas* atlas = Atlas({Record("run_2", 8, 8), Record("run_0", 8, 8), Record("idle", 8, 8), Record("run_1", 8, 8)});
    UISprite* s = Sprite(8, 8);
    s->set_atlas(atlas);
    auto* animation = s->get_gameObject()->AddComponent<Game::UISpriteAnimation>();
    animation->mPrefix = Text("run_");
    animation->set_framesPerSecond(10);
    animation->set_loop(false);
    // The prefix was written straight to its field, so the frame list has to be rebuilt by hand.
    animation->RebuildSpriteList();
    ASSERT_EQ(animation->get_frames(), 3);
    struct Step
    {
        float delta;
        const char* shown;
        bool playing;
    };
    // The animation isn't reset between calls, so gathered time and the current frame carry over
    // from one list of steps to the next.
    auto run = [&](const std::vector<Step>& steps, const char* what) {
        for (const Step& step : steps)
        {
            animation->Step(step.delta);
            EXPECT_EQ(Utf8(s->get_spriteName()), step.shown) << what << ", after " << step.delta;
            EXPECT_EQ(animation->get_isPlaying(), step.playing) << what << ", after " << step.delta;
        }
    };
    s->set_spriteName(Text("run_0"));
    // Traced at 0.1 s a frame: 0.1 is not enough, 0.11 shows run_1 and leaves 0.01, the next 0.1
    // shows run_2 and leaves 0.01 again, and the one after runs past the end.
    run({{0.1f, "run_0", true},   // one frame's time exactly is not more than it
         {0.01f, "run_1", true},  // more than 0.1 s gathered
         {0.1f, "run_2", true},
         {0.1f, "run_2", false},  // past the end: stops and keeps the last frame
         {1.0f, "run_2", false}},
        "without a loop");

    // Goes back to the first frame and plays again, but keeps the gathered time. The 0.25 s step
    // then makes 0.26: run_1 leaves 0.16, run_2 leaves 0.06, and that is too little for another
    // frame.
    animation->Reset();
    EXPECT_TRUE(animation->get_isPlaying());
    EXPECT_EQ(Utf8(s->get_spriteName()), "run_0");
    // 0.01 s carried over: a long frame advances one frame only, its rest the next.
    run({{0.25f, "run_1", true}, {0.0f, "run_2", true}, {0.0f, "run_2", true}}, "after a long frame");

    // A rate of zero has no frame time, so even a whole second changes nothing, yet the animation
    // still counts as playing.
    animation->set_framesPerSecond(0);
    run({{1.0f, "run_2", true}}, "at 0 frames per second");
}
} // namespace uikittest
