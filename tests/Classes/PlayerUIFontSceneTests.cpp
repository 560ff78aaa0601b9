// The demo level "UI font demo" in the player, headless on OpenGL ES 3 over Mesa: the UI kit's
// three fonts the data builder made load from the level's files as they were stored. The bitmap
// font keeps its 95 glyphs on its own page with the face's kerning, which the text engine
// measures with; the atlas font finds its padded page sprite and its symbols in the atlas; the
// dynamic wrapper's engine font renders the characters the text engine asks for. A label in each
// font draws its line, and the frame matches its reference picture.

#include <memory>
#include <string>

#include "game/uikit/UIFont.h"
#include "game/uikit/VEXAText.h"
#include "scriptapi/Core/Object.h"
#include "tests/Classes/PlayerSceneSupport.h"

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
} // namespace

TEST(PlayerUIFontScene, TheStoredFontsLoadWithTheirGlyphsKerningPagesAndSymbols)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    Game::UIFont* bitmap = FontNamed("Ormel Sans Bitmap");
    Game::UIFont* paged = FontNamed("Ormel Sans Atlas");
    Game::UIFont* dynamic = FontNamed("Ormel Sans Dynamic");
    ASSERT_TRUE(bitmap != nullptr && paged != nullptr && dynamic != nullptr);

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

int main(int argc, char** argv)
{
    return RunSharedPlayerSceneTests(argc, argv);
}
