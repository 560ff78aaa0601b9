#pragma once
// The UI kit's fonts as the data builder makes them, each a UIFont on an object of its own as on
// a prefab:
// - a bitmap font rendered with FreeType from the free font the built-in font is made of: the
//   printable ASCII characters packed row by row into an Alpha8 page of its own behind a
//   material of "Unlit/Text", with each glyph's rectangle, offsets from the pen (down from the
//   line's top) and advance, and the font's kerning pairs stored on the second glyph of each;
// - a font whose page is one sprite of a kit atlas: the same rendering at another size drawn
//   white into the atlas beside the symbol sprites "smile" and "heart", its transparent margins
//   trimmed into the sprite's paddings, with the symbols ":)" and "<3";
// - a font wrapping a dynamic engine font at its size.
// The level "UI font demo" holds the three beside a kit root, with a label printing in each.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/databuilder/DataFileWriter.h"
#include "tools/databuilder/SceneBuilder.h"

class Font;
class Shader;

namespace Game
{
struct UIAtlas;
struct UIFont;
struct UILabel;
} // namespace Game

namespace databuilder
{
struct DemoLevelFiles;

struct RenderedGlyph
{
    int32_t index = 0;
    // On the page, from its top left.
    int32_t x = 0, y = 0, width = 0, height = 0;
    // From the pen: right, and down from the line's top.
    int32_t offsetX = 0, offsetY = 0;
    int32_t advance = 0;
    // (previous character, amount) for every pair ending in this glyph.
    std::vector<std::pair<int32_t, int32_t>> kerning;
};

struct RenderedFont
{
    int32_t size = 0;
    // The ascent: from the line's top down to the baseline.
    int32_t baseOffset = 0;
    int32_t width = 0, height = 0;
    // Coverage, row by row from the page's top.
    std::vector<uint8_t> coverage;
    std::vector<RenderedGlyph> glyphs;
};

// Renders the characters the font file has at the pixel size onto a page of the width (a
// margin of `margin` pixels round the glyphs, one pixel between them, the height the next power
// of two that holds them); false (the reason, naming the file, in error) when the file cannot be
// read or is no font, or the glyphs do not fit a page of 2048 rows.
bool RenderBitmapFont(const std::string& fontFile, int32_t pixelSize, const std::u16string& characters,
                      int32_t pageWidth, int32_t margin, RenderedFont& font, std::string& error);

// The characters the kit's demo fonts hold: U+0020 to U+007E.
std::u16string PrintableAscii();

// The bitmap font "Ormel Sans Bitmap" on its own page: a UIFont behaviour placed by the builder
// with its page texture and material (in `assets`); null with the reason in error.
Game::UIFont* PlaceBitmapUIFont(SceneBuilder& builder, MadeObjects& made, const RenderedFont& rendered,
                                Shader* textShader, std::vector<Object*>& assets, std::string& error);
// The atlas "UI Font Atlas" holding the page (sprite "Ormel Sans Page") and the symbol sprites,
// and the font "Ormel Sans Atlas" drawing from it with the symbols; the atlas comes back through
// `atlas`.
Game::UIFont* PlaceAtlasUIFont(SceneBuilder& builder, MadeObjects& made, const RenderedFont& rendered,
                               Shader* atlasShader, Game::UIAtlas*& atlas, std::vector<Object*>& assets,
                               std::string& error);
// The font "Ormel Sans Dynamic" wrapping the engine font at the size.
Game::UIFont* PlaceDynamicUIFont(SceneBuilder& builder, Font& engineFont, int32_t size, std::string& error);

// The three fonts above in the builder's file: the bitmap font, the atlas font (its atlas
// beside it) and the dynamic wrapper of the level's own copy of the built-in font, which draws
// through a material of "Unlit/Text" over the font's texture; their pages, textures and
// materials are appended to assets. False with the reason in error.
struct UIKitDemoFonts
{
    Game::UIFont* bitmap = nullptr;
    Game::UIFont* atlas = nullptr;
    Game::UIFont* dynamic = nullptr;
    Font* engineFont = nullptr;
};
bool PlaceUIKitDemoFonts(SceneBuilder& builder, MadeObjects& made, std::vector<Object*>& assets,
                         UIKitDemoFonts& fonts, std::string& error);

// A label on the UI layer below the parent, centred at (0, y) with its size, depth, text, font
// size and colour (its font is left to the caller); null with the builder's error. Its game
// object in madeObject when asked.
struct UILabelPlace
{
    const char* name;
    float y;
    int32_t width, height, depth;
    const char* text;
    int32_t fontSize;
    float r, g, b;
};
Game::UILabel* PlaceUILabel(SceneBuilder& builder, Ormel::GameObject* parent, const UILabelPlace& place,
                            Ormel::GameObject** madeObject = nullptr);

bool PlaceUIFontDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
} // namespace databuilder
