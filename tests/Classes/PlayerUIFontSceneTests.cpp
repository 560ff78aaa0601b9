// The demo level "UI font demo" in the player, headless on OpenGL ES 3 over Mesa: the UI kit's
// three fonts the data builder made load from the level's files as they were stored. The bitmap
// font keeps its 95 glyphs on its own page with the face's kerning, which the text engine
// measures with; the atlas font finds its padded page sprite and its symbols in the atlas; the
// dynamic wrapper's engine font renders the characters the text engine asks for. A label in each
// font draws its line, and the frame matches its reference picture. Then the labels redraw after
// each kind of refresh: a language switch that replaces the bitmap label's font with the atlas
// font, and a swap of the atlas for one whose page is tinted orange; each frame matches its own
// reference.

#include <memory>
#include <string>

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/TextLayoutFonts.h"
#include "game/uikit/UIAtlas.h"
#include "game/uikit/UIFont.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/VEXAText.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Texture.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_u_i_font_scene
{
namespace
{
PlayerOnDemoLevel* StartedPlayer()
{
    std::unique_ptr<PlayerOnDemoLevel>& player = ProcessPlayer();
    if (player == nullptr)
    {
        player = std::make_unique<PlayerOnDemoLevel>("UI font demo", 320, 240);
        if (player->Started())
            player->Frames(2);
    }
    return player->Started() ? player.get() : nullptr;
}

Game::UIFont* FontNamed(const char* name)
{
    brevix::Array<OrmelEngine::Object*>* found =
        OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<Game::UIFont>());
    for (int32_t i = 0; found != nullptr && i < found->Count(); ++i)
        if (brevix::ToUtf8((*found)[i]->get_name()) == name)
            return static_cast<Game::UIFont*>((*found)[i]);
    return nullptr;
}

brevix::String* Text(const char* text)
{
    return brevix::NewStringUtf8(text);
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

// An atlas with the same sprites over a copy of the page tinted orange: what a themed atlas
// swapped in at run time looks like.
Game::UIAtlas* TintedCopy(Game::UIAtlas* atlas)
{
    auto* page = static_cast<OrmelEngine::Texture2D*>(atlas->get_texture());
    const int32_t width = page->get_width(), height = page->get_height();
    brevix::Array<OrmelEngine::Color>* pixels = brevix::NewArray<OrmelEngine::Color>((uint64_t)width * height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            OrmelEngine::Color c = page->GetPixelBilinear((x + 0.5f) / width, (y + 0.5f) / height);
            (*pixels)[(uint64_t)y * width + x] = OrmelEngine::Color{c.r, c.g * 0.6f, c.b * 0.2f, c.a};
        }
    auto* tinted = brevix::New<OrmelEngine::Texture2D>();
    tinted->ctor_format(width, height, OrmelEngine::TextureFormat::RGBA32, false);
    tinted->SetPixels(pixels);
    tinted->Apply(false, false);
    auto* material = brevix::New<OrmelEngine::Material>();
    material->ctor_source(atlas->get_spriteMaterial());
    material->set_mainTexture(tinted);

    auto* holder = brevix::New<OrmelEngine::GameObject>();
    holder->ctor_name(Text("Tinted Atlas"));
    auto* copy = holder->AddComponent<Game::UIAtlas>();
    copy->set_spriteMaterial(material);
    copy->set_pixelSize(atlas->get_pixelSize());
    for (Game::UISpriteData* sprite : *atlas->get_spriteList())
    {
        Game::UISpriteData* same = Game::UISpriteData::Create();
        same->CopyFrom(sprite);
        copy->mSprites->Add(same);
    }
    copy->MarkSpriteListAsChanged();
    return copy;
}

// How many pixels of the label's row, between the two places from the middle, are light and
// mostly red, as the tinted page draws letters.
int OrangePixels(const PlayerFrame& frame, int row, int fromX = -150, int toX = 150)
{
    int orange = 0;
    for (int y = row - 10; y < row + 10; ++y)
        for (int x = fromX; x < toX; ++x)
        {
            const uint8_t* c = frame.At(160 + x, 120 - y);
            orange += c[0] > 150 && c[2] < 100;
        }
    return orange;
}
} // namespace

TEST(PlayerUIFontScene, TheStoredFontsLoadWithTheirGlyphsKerningPagesAndSymbols)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    Game::UIFont* bitmap = FontNamed("Ormel Sans Bitmap");
    Game::UIFont* paged = FontNamed("Ormel Sans Atlas");
    Game::UIFont* dynamic = FontNamed("Ormel Sans Dynamic");
    ASSERT_TRUE(bitmap != nullptr && paged != nullptr && dynamic != nullptr);
    // No script of the level draws with the GUI: its default font is the one graphics start-up
    // chose, the built-in font.
    ASSERT_NE(GetGUIDefaultFont(), nullptr);
    EXPECT_EQ(GetGUIDefaultFont(), GetTextLayoutFonts()->GetDefaultFont());

    Game::BMFont* glyphs = bitmap->get_bmFont();
    EXPECT_EQ(glyphs->get_glyphCount(), 95);
    EXPECT_EQ(bitmap->get_defaultSize(), 20);
    EXPECT_EQ(bitmap->get_texWidth(), 256);
    ASSERT_NE(bitmap->get_texture(), nullptr);
    EXPECT_EQ(bitmap->get_texture()->get_width(), 256);
    Game::BMGlyph* a = glyphs->GetGlyph(u'A');
    Game::BMGlyph* v = glyphs->GetGlyph(u'V');
    ASSERT_TRUE(a != nullptr && v != nullptr);
    EXPECT_GT(a->advance, 0);
    EXPECT_GT(a->width * a->height, 0);
    const int32_t kerning = v->GetKerning(u'A');
    EXPECT_LT(kerning, 0) << "the face's pair for AV";
    Game::VEXAText::bitmapFont = bitmap;
    Game::VEXAText::dynamicFont = nullptr;
    Game::VEXAText::fontSize = 20;
    Game::VEXAText::fontScale = 1.0f;
    Game::VEXAText::rectWidth = 1000000;
    Game::VEXAText::Update();
    EXPECT_EQ(Game::VEXAText::CalculatePrintedSize(Text("AV")).x, (float)(a->advance + v->advance + kerning));

    ASSERT_NE(paged->get_atlas(), nullptr);
    Game::UISpriteData* page = paged->get_sprite();
    ASSERT_NE(page, nullptr) << "the page sprite of the stored atlas";
    EXPECT_GT(page->paddingLeft + page->paddingTop, 0);
    const OrmelEngine::Rect uv = paged->get_uvRect();
    // The page is the sprite with its paddings put back: its margins trimmed away in the atlas.
    OrmelEngine::Texture* atlasTexture = paged->get_atlas()->get_texture();
    ASSERT_NE(atlasTexture, nullptr);
    const float atlasWidth = (float)atlasTexture->get_width(), atlasHeight = (float)atlasTexture->get_height();
    EXPECT_FLOAT_EQ(uv.m_XMin * atlasWidth, (float)(page->x - page->paddingLeft));
    EXPECT_FLOAT_EQ(uv.m_Width * atlasWidth, (float)paged->get_texWidth());
    EXPECT_FLOAT_EQ(uv.m_Height * atlasHeight, (float)paged->get_texHeight());
    EXPECT_EQ(paged->get_bmFont()->get_glyphCount(), 95);
    Game::BMSymbol* smile = paged->MatchSymbol(Text(":)"), 0, 2);
    ASSERT_NE(smile, nullptr);
    EXPECT_EQ(brevix::ToUtf8(smile->spriteName), "smile");
    EXPECT_NE(paged->MatchSymbol(Text("<3"), 0, 2), nullptr);

    EXPECT_TRUE(dynamic->get_isDynamic());
    EXPECT_EQ(dynamic->get_defaultSize(), 16);
    ASSERT_NE(dynamic->get_dynamicFont(), nullptr);
    Game::VEXAText::bitmapFont = nullptr;
    Game::VEXAText::dynamicFont = dynamic->get_dynamicFont();
    Game::VEXAText::fontSize = 16;
    Game::VEXAText::Update();
    Game::VEXAText::Prepare(Text("Ab"));
    EXPECT_GT(Game::VEXAText::GetGlyphWidth(u'A', 0), 0.0f) << "the wrapped engine font renders";
    // The first look-up initialises the text engine's class, which keeps the settings written.
    ASSERT_NE(Game::VEXAText::GetGlyph(u'b', 0), nullptr);
    EXPECT_EQ(Game::VEXAText::dynamicFont, dynamic->get_dynamicFont());
    Game::VEXAText::dynamicFont = nullptr;
}

TEST(PlayerUIFontScene, ALabelInEachFontDrawsItsLineAsTheReferenceDoes)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    player->Frames(1);
    PlayerFrame frame;
    ASSERT_TRUE(player->ReadFrame("ui_font_demo", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/ui_font_demo_frame.png", "ui_font_demo");
    // Each line is drawn light on the dark background, in its row and around the middle.
    for (const int row : {60, 0, -60})
    {
        int light = 0;
        for (int y = row - 10; y < row + 10; ++y)
            for (int x = -140; x < 140; ++x)
                light += frame.Sum(160 + x, 120 - y) > 3 * 150;
        EXPECT_GT(light, 60) << "the line at " << row;
    }
}

TEST(PlayerUIFontScene, LabelsRedrawAfterALanguageSwitchReplacesTheirFontAndAfterAnAtlasSwap)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    Game::UIFont* bitmap = FontNamed("Ormel Sans Bitmap");
    Game::UIFont* paged = FontNamed("Ormel Sans Atlas");
    Game::UILabel* bitmapLabel = LabelNamed("Bitmap Label");
    ASSERT_TRUE(bitmap != nullptr && paged != nullptr && bitmapLabel != nullptr);
    player->Frames(1);

    // The language's font replaces the one the label names: the atlas font's smaller glyphs,
    // scaled to the label's size.
    bitmap->set_replacement(paged);
    player->Frames(1);
    PlayerFrame language;
    ASSERT_TRUE(player->ReadFrame("ui_font_language", language));
    ExpectLikeReference(language, ORMEL_TEST_DATA "/player/ui_font_language_frame.png", "ui_font_language");
    EXPECT_EQ(bitmapLabel->get_material(), paged->get_material()) << "the label draws from the atlas now";

    // The atlas swapped for the tinted one: both atlas-drawn lines turn orange, the dynamic
    // font's line stays white.
    Game::UIAtlas* atlas = paged->get_atlas();
    ASSERT_NE(atlas, nullptr);
    Game::UIAtlas* tinted = TintedCopy(atlas);
    // The atlas line's words, left of its two symbols (a yellow face and a red heart).
    const int wordsFrom = -60, wordsTo = 12;
    EXPECT_EQ(OrangePixels(language, 60) + OrangePixels(language, 0, wordsFrom, wordsTo), 0);
    atlas->set_replacement(tinted);
    player->Frames(1);
    PlayerFrame swapped;
    ASSERT_TRUE(player->ReadFrame("ui_font_atlas_swap", swapped));
    ExpectLikeReference(swapped, ORMEL_TEST_DATA "/player/ui_font_atlas_swap_frame.png", "ui_font_atlas_swap");
    EXPECT_GT(OrangePixels(swapped, 60), 60) << "the replaced font's line";
    EXPECT_GT(OrangePixels(swapped, 0, wordsFrom, wordsTo), 60) << "the atlas font's line";
    EXPECT_EQ(OrangePixels(swapped, -60), 0) << "the dynamic font's line";
}

} // namespace player_u_i_font_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunSharedPlayerSceneTests(argc, argv);
}
