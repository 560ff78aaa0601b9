// Atlases: the replacement chain and its guards, the pixel size's range, sprite look-ups by
// name through the lazily rebuilt index, name filters, the premultiplied answer, the legacy
// records' conversion, and the sprite record's setters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/uikit/UIAtlas.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Texture.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace atlastest
{
using Game::UIAtlas;
using Game::UISpriteData;

// Wraps the name in a one-pass shader that draws plain white, since the test that uses it depends
// on the shader's name and not on its drawing.
std::string ShaderNamed(const std::string& name)
{
    return "Shader \"" + name + "\" { SubShader { Pass { Color (1,1,1,1) } } }";
}

class Atlases : public UIKitTest
{
protected:
    // The names go straight into mSprites through Add, so a test can build an atlas with duplicate
    // or empty names.
    UIAtlas* Atlas(const std::string& name, std::vector<std::string> spriteNames = {})
    {
        auto* atlas = MakeObject(name)->AddComponent<UIAtlas>();
        for (const std::string& spriteName : spriteNames)
            Add(atlas, spriteName);
        return atlas;
    }
    // Appends to mSprites without telling the atlas, so any index the atlas built earlier is out
    // of date after this call. The look-up test depends on that.
    static UISpriteData* Add(UIAtlas* atlas, const std::string& spriteName, int32_t width = 8)
    {
        UISpriteData* data = UISpriteData::Create();
        data->name = Text(spriteName);
        data->SetRect(0, 0, width, 8);
        atlas->mSprites->Add(data);
        return data;
    }
    // Runs the sized constructor by hand after New and notes the instance id in m_Made beside the
    // fixture's other made objects.
    OrmelEngine::Texture2D* Texture(int32_t w, int32_t h)
    {
        auto* t = brevix::New<OrmelEngine::Texture2D>();
        t->ctor_size(w, h);
        m_Made.push_back(t->GetInstanceID());
        return t;
    }
    // Counts by size and not by the buffer's length, as a BetterList's buffer may have spare room.
    // The list is read unchecked, so a filter that matches nothing has to hand back an empty list
    // and not null.
    static std::vector<std::string> Names(Game::BetterList<brevix::String*>* list)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < list->size; ++i)
            names.push_back(Utf8((*list->buffer)[i]));
        return names;
    }
};
} // namespace atlastest

using atlastest::Atlases;
using Game::UIAtlas;
using Game::UISpriteData;

// Builds A -> B -> C, where C alone holds the values asked for. A's own sprite, C's texture and
// C's pixel size of 2 (a new atlas has 1) make it visible which atlas answered.
TEST_F(Atlases, EveryQuestionIsAnsweredByTheEndOfTheReplacementChain)
{
    AddKitShaders();
    UIAtlas* a = Atlas("A", {"a"});
    UIAtlas* b = Atlas("B", {"b"});
    UIAtlas* c = Atlas("C", {"c"});
    OrmelEngine::Material* mat = MakeMaterial("Unlit/Premultiplied Colored");
    OrmelEngine::Texture2D* tex = Texture(64, 32);
    mat->set_mainTexture(tex);
    c->set_spriteMaterial(mat);
    c->set_pixelSize(2.0f);
    // A gets a material before it gets a replacement, so the null found after set_replacement
    // shows that the setter cleared it.
    a->set_spriteMaterial(MakeMaterial("Unlit/Transparent Colored"));

    a->set_replacement(b);
    EXPECT_EQ(a->material, nullptr) << "an atlas with a replacement has no material of its own";
    b->set_replacement(c);
    EXPECT_EQ(a->get_replacement(), b) << "the replacement itself, not followed";
    // Compares pointers: the caller gets C's own list and not a copy, so changes made through it
    // reach C.
    EXPECT_EQ(a->get_spriteList(), c->mSprites);
    EXPECT_EQ(a->GetSprite(Text("c")), c->mSprites->get_Item(0));
    // The sprite "a" is still in A's own list, but the look-up goes to C and does not fall back to
    // it.
    EXPECT_EQ(a->GetSprite(Text("a")), nullptr);
    EXPECT_EQ(a->get_pixelSize(), 2.0f);
    EXPECT_EQ(a->get_texture(), tex);
    EXPECT_TRUE(a->get_premultipliedAlpha());
    EXPECT_TRUE(a->References(c));
    EXPECT_FALSE(c->References(a));
    // C does not reference A, so a true answer here means the check also tries the pair the other
    // way round.
    EXPECT_TRUE(UIAtlas::CheckIfRelated(c, a));
    EXPECT_FALSE(UIAtlas::CheckIfRelated(a, nullptr));
}

// Covers loops of one, two and three atlases. They are settled differently: the self reference is
// ignored, the pair keeps the newer link, and the longer loop is refused with a log message.
TEST_F(Atlases, TheReplacementSetterKeepsChainsFreeOfLoops)
{
    UIAtlas* a = Atlas("A");
    UIAtlas* b = Atlas("B");
    UIAtlas* c = Atlas("C");
    a->set_replacement(a);
    EXPECT_EQ(a->get_replacement(), nullptr) << "an atlas cannot replace itself";

    // After these two calls the only link left is B -> A, and the three-atlas case below builds on
    // it.
    a->set_replacement(b);
    b->set_replacement(a);
    EXPECT_EQ(b->get_replacement(), a);
    EXPECT_EQ(a->get_replacement(), nullptr) << "naming each other: the first one's is cleared";

    // C -> B -> A; A -> C would close a loop of three.
    c->set_replacement(b);
    LogRecorder log;
    a->set_replacement(c);
    EXPECT_EQ(a->get_replacement(), nullptr);
    EXPECT_EQ(log.CountContaining("its replacements lead back to it"), 1) << log.Texts();
    // C still leads through B to A, where the walk ends because A has no replacement, so the
    // answer is A's default of 1.
    EXPECT_EQ(c->get_pixelSize(), 1.0f);
}

// The links are written to the fields, past the setter's loop check. The look-up, the setter and
// the change mark have no result checked: what counts is that they return and leave a message.
TEST_F(Atlases, AStoredLoopIsWalkedAFixedNumberOfStepsAndReported)
{
    UIAtlas* a = Atlas("A", {"x"});
    UIAtlas* b = Atlas("B", {"y"});
    UIAtlas* c = Atlas("C", {"z"});
    // As stored data may hold it: the setter would refuse.
    a->mReplacement = b;
    b->mReplacement = c;
    c->mReplacement = a;
    LogRecorder log;
    a->GetSprite(Text("x"));
    a->set_pixelSize(3.0f);
    a->MarkAsChanged();
    // D stands outside the loop, so the walk can't end early by finding it and has to stop at the
    // step limit.
    EXPECT_FALSE(a->References(Atlas("D")));
    // A lower bound, because the test does not fix how many messages a single call may log.
    EXPECT_GE(log.CountContaining("loops; it was followed for 16 steps only"), 3) << log.Texts();
}

TEST_F(Atlases, ThePixelSizeIsHeldToItsRange)
{
    const struct
    {
        float set, stored;
    } cases[] = {{10.0f, 4.0f}, {0.0f, 0.25f}, {-3.0f, 0.25f}, {1.5f, 1.5f}, {4.0f, 4.0f}};
    for (const auto& c : cases)
    {
        UIAtlas* atlas = Atlas("Atlas");
        atlas->set_pixelSize(c.set);
        EXPECT_EQ(atlas->mPixelSize, c.stored) << "set " << c.set;
    }
}

TEST_F(Atlases, SpritesAreFoundByExactNameThroughAnIndexRebuiltWhenStale)
{
    UIAtlas* atlas = Atlas("Atlas", {"btn", "icon"});
    // The list is now btn, icon, btn. The pointer comparison below tells the two equal names
    // apart.
    UISpriteData* later = Add(atlas, "btn", 16);
    EXPECT_EQ(atlas->GetSprite(Text("btn")), later) << "of two equal names the later wins";
    EXPECT_EQ(atlas->GetSprite(Text("Btn")), nullptr) << "case counts";
    EXPECT_EQ(atlas->GetSprite(Text("")), nullptr);
    EXPECT_EQ(atlas->GetSprite(nullptr), nullptr);

    // The look-ups above have already built the index without "new", so a miss there must lead to
    // a rebuild before null is answered.
    UISpriteData* added = Add(atlas, "new");
    EXPECT_EQ(atlas->GetSprite(Text("new")), added) << "added behind the index's back";
    // An index entry pointing past the list is rebuilt.
    atlas->mSprites->RemoveAt(0);
    atlas->mSprites->RemoveAt(0);
    // The inner Add makes "spare" in another atlas and returns it, and the same record is then put
    // in this one. The list is now btn, new, spare: "new" was indexed at position 3, past the end
    // of three entries, and must be found again at 1.
    atlas->mSprites->Add(Add(Atlas("Other"), "spare"));
    EXPECT_EQ(atlas->GetSprite(Text("new")), added);
    EXPECT_EQ(Utf8(atlas->GetSprite(Text("spare"))->name), "spare");
}

// "Btn" gives btn alone although btn_big contains it too, because an exact match, case aside, ends
// the search. "big btn" needs both words in any order. Blank text has no keywords and lets through
// every sprite that has a name.
TEST_F(Atlases, NameFiltersPreferAnExactMatchThenEveryKeyword)
{
    UIAtlas* atlas = Atlas("Atlas", {"btn", "btn_big", "", "icon_big"});
    const struct
    {
        const char* match;
        std::vector<std::string> names;
    } cases[] = {
        {"Btn", {"btn"}},
        {"big btn", {"btn_big"}},
        {"BIG", {"btn_big", "icon_big"}},
        {"   ", {"btn", "btn_big", "icon_big"}},
        {"", {"btn", "btn_big", "icon_big"}},
        {"none", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names(atlas->GetListOfSprites(Text(c.match))), c.names) << "\"" << c.match << "\"";

    atlas->SortAlphabetically();
    atlas->MarkSpriteListAsChanged();
    EXPECT_EQ(Names(atlas->GetListOfSprites()), (std::vector<std::string>{"btn", "btn_big", "icon_big"}));
}

TEST_F(Atlases, ThePremultipliedAnswerFollowsTheShaderNameAndAChangedMaterial)
{
    AddKitShaders();
    // The two shader names differ in the case of one letter, which pins the name test as
    // case-sensitive.
    AddShader("Unlit/premultiplied Colored", atlastest::ShaderNamed("Unlit/premultiplied Colored"));
    UIAtlas* atlas = Atlas("Atlas");
    // Asking before there is a material matters: if this false were remembered, the next answer
    // would be wrong unless setting a material drops it.
    EXPECT_FALSE(atlas->get_premultipliedAlpha()) << "no material";
    atlas->set_spriteMaterial(MakeMaterial("Unlit/Premultiplied Colored"));
    EXPECT_TRUE(atlas->get_premultipliedAlpha()) << "the first material is asked too";
    atlas->set_spriteMaterial(MakeMaterial("Unlit/premultiplied Colored"));
    EXPECT_FALSE(atlas->get_premultipliedAlpha()) << "lower case is not premultiplied";
}

TEST_F(Atlases, LegacyRecordsBecomeSpriteRecordsOnceOnTheFirstLookUp)
{
    AddKitShaders();
    // Returns the atlas and its old record unjoined, so the caller can fill in the rectangles
    // before adding the record and starting a look-up.
    auto legacy = [&](Game::UIAtlasCoordinates units, OrmelEngine::Texture2D* tex, bool withMaterial) {
        UIAtlas* atlas = Atlas("Legacy");
        atlas->mCoordinates = units;
        if (withMaterial)
        {
            atlas->material = MakeMaterial("Unlit/Transparent Colored");
            atlas->material->set_mainTexture(tex);
        }
        auto* old = brevix::New<Game::UIAtlasSprite>();
        old->ctor();
        old->name = Text("old");
        return std::make_pair(atlas, old);
    };
    struct Expect
    {
        int32_t x, y, w, h;
    };
    const struct
    {
        OrmelEngine::Texture2D* tex;
        Expect e;
    } cases[] = {{Texture(512, 256), {128, 64, 256, 64}}, {nullptr, {128, 128, 256, 128}}};
    // Old texture coordinates count y from the bottom and sprite records from the top. With the
    // 512 x 256 texture, y is (1 - 0.5 - 0.25) * 256 = 64 and the height 0.25 * 256 = 64. Without
    // a texture both use 512 and give 128.
    for (const auto& c : cases)
    {
        auto [atlas, old] = legacy(Game::UIAtlasCoordinates::TexCoords, c.tex, true);
        old->outer = OrmelEngine::Rect{0.25f, 0.5f, 0.5f, 0.25f};
        old->inner = old->outer;
        atlas->sprites->Add(old);
        UISpriteData* data = atlas->GetSprite(Text("old"));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::vector<int32_t>({data->x, data->y, data->width, data->height}),
                  std::vector<int32_t>({c.e.x, c.e.y, c.e.w, c.e.h}))
            << (c.tex != nullptr ? "against the texture" : "against 512 x 512");
        // The old list is emptied by the conversion, so a later look-up can't add the same sprites
        // twice.
        EXPECT_EQ(atlas->sprites->get_Count(), 0);
    }

    // In pixels: borders from the inner rectangle, paddings as fractions of the outer one.
    auto [atlas, old] = legacy(Game::UIAtlasCoordinates::Pixels, nullptr, true);
    // The outer rectangle spans 10 to 50 across and 20 to 50 down, the inner one 14 to 44 and 25
    // to 43. That leaves borders of 4 left, 6 right, 5 top and 7 bottom. The paddings are 0.25 *
    // 40 = 10 and 0.1 * 30 = 3.
    old->outer = OrmelEngine::Rect{10, 20, 40, 30};
    old->inner = OrmelEngine::Rect{14, 25, 30, 18};
    old->paddingLeft = 0.25f;
    old->paddingTop = 0.1f;
    atlas->sprites->Add(old);
    UISpriteData* data = atlas->GetSprite(Text("old"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::vector<int32_t>({data->borderLeft, data->borderRight, data->borderTop, data->borderBottom,
                                    data->paddingLeft, data->paddingTop}),
              std::vector<int32_t>({4, 6, 5, 7, 10, 3}));

    auto [bare, kept] = legacy(Game::UIAtlasCoordinates::Pixels, nullptr, false);
    bare->sprites->Add(kept);
    EXPECT_EQ(bare->GetSprite(Text("old")), nullptr) << "without a material nothing is converted";
    // The old record stays in its list, so it is still there to convert once the atlas has a
    // material.
    EXPECT_EQ(bare->sprites->get_Count(), 1);
}

// SetBorder and SetPadding take left, bottom, right, top. Distinct numbers from 1 to 8 make any
// swapped pair show.
TEST_F(Atlases, SpriteRecordsSetAndCopyTheirValuesInTheirArgumentOrder)
{
    UISpriteData* data = UISpriteData::Create();
    EXPECT_EQ(Utf8(data->name), "Sprite");
    EXPECT_FALSE(data->get_hasBorder());
    EXPECT_FALSE(data->get_hasPadding());
    data->SetBorder(1, 2, 3, 4);
    data->SetPadding(5, 6, 7, 8);
    EXPECT_EQ(std::vector<int32_t>({data->borderLeft, data->borderBottom, data->borderRight, data->borderTop}),
              std::vector<int32_t>({1, 2, 3, 4}));
    EXPECT_EQ(std::vector<int32_t>({data->paddingLeft, data->paddingBottom, data->paddingRight, data->paddingTop}),
              std::vector<int32_t>({5, 6, 7, 8}));
    EXPECT_TRUE(data->get_hasBorder());
    EXPECT_TRUE(data->get_hasPadding());

    UISpriteData* copy = UISpriteData::Create();
    copy->CopyBorderFrom(data);
    EXPECT_FALSE(copy->get_hasPadding()) << "borders only";
    EXPECT_EQ(copy->borderTop, 4);
    data->name = Text("btn");
    data->SetRect(1, 2, 3, 4);
    // The copy had no padding until now, so the 8 found below proves that CopyFrom brings the
    // paddings as well as the name and rectangle.
    copy->CopyFrom(data);
    EXPECT_EQ(Utf8(copy->name), "btn");
    EXPECT_EQ(std::vector<int32_t>({copy->x, copy->y, copy->width, copy->height, copy->paddingTop}),
              std::vector<int32_t>({1, 2, 3, 4, 8}));
}
} // namespace uikittest
