/*
 * Renders the characters of a font file into a page of coverage bytes and builds the kit's demo
 * fonts: one over a texture of its own, one over a sprite in a packed atlas, and one that wraps an
 * engine font and needs no page. RenderBitmapFont fills a RenderedFont, whose rows run from the
 * top, and the two page fonts read their pixels and glyph records from it. PlaceUIKitDemoFonts
 * runs the whole chain and needs the kit's shaders placed beforehand. Labels are made without a
 * font, which their callers set afterwards.
 */
#include "tools/databuilder/UIKitFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/FontEngine.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "game/uikit/UIAtlas.h"
#include "game/uikit/UIFont.h"
#include "game/uikit/UILabel.h"
#include "tools/databuilder/BuiltinResources.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/UIAtlasPacking.h"

namespace databuilder
{
namespace uikitfonts
{
// A power of two, like the heights the page grows through, so a page of exactly this height is
// still accepted.
constexpr int32_t kMaximumPageHeight = 2048;
// Has to agree with the layer the levels hand to PlaceKitUIRoot, since PlaceUILabel puts its
// objects on this one.
constexpr int kUILayer = 5;

// FreeType over the engine's memory, the face and the library let go together.
class FaceOfFile
{
public:
    // FreeType reads the face from these bytes without copying them, so they must outlive this
    // object. A failure of either step shows as a null Get().
    FaceOfFile(const std::vector<char>& bytes)
    {
        const FT_MemoryRec_ memory = {nullptr, &FontMemoryAlloc, &FontMemoryFree, &FontMemoryRealloc};
        if (CreateFontLibrary(memory, m_Library) != 0)
            return;
        if (FT_New_Memory_Face(m_Library, reinterpret_cast<const FT_Byte*>(bytes.data()), (FT_Long)bytes.size(), 0,
                               &m_Face) != 0)
            m_Face = nullptr;
    }
    ~FaceOfFile()
    {
        // The face belongs to the library, so it is released first; the other way round its handle
        // would already be dead.
        if (m_Face != nullptr)
            FT_Done_Face(m_Face);
        if (m_Library != nullptr)
            DestroyFontLibrary(m_Library);
    }
    // A copy would release the same face and library twice.
    FaceOfFile(const FaceOfFile&) = delete;
    FaceOfFile& operator=(const FaceOfFile&) = delete;
    FT_Face Get() const { return m_Face; }

private:
    FT_Library m_Library = nullptr;
    FT_Face m_Face = nullptr;
};

// 26.6 fixed point to whole pixels, halves up.
int32_t Pixels(FT_Pos value)
{
    // A pixel is 64 units, so 32 is the half: 96 (1.5 pixels) gives 128 >> 6 = 2, 95 gives 1, and
    // -96 (-1.5) gives -64 >> 6 = -1.
    return (int32_t)((value + 32) >> 6);
}

// The font is a component, so it gets an object of its own without a parent. On null the builder's
// message is already in error.
Game::UIFont* PlaceFontObject(SceneBuilder& builder, const char* name, std::string& error)
{
    Ormel::GameObject* go = builder.Make(name, Vector3f(0.0f, 0.0f, 0.0f));
    auto* font = builder.Script<Game::UIFont>(go, "UIFont");
    if (font == nullptr)
        error = builder.GetError();
    return font;
}

// The rendered glyphs into the font's bitmap font, over a page of the rendering's size.
void FillBitmapFont(Game::BMFont& bm, const RenderedFont& rendered)
{
    // Glyphs are appended and none are cleared, so the bitmap font is expected to be empty. Their
    // places stay relative to the rendered page with y running down, whether that page is a whole
    // texture or one sprite of an atlas.
    bm.mSize = rendered.size;
    bm.mBase = rendered.baseOffset;
    bm.mWidth = rendered.width;
    bm.mHeight = rendered.height;
    for (const RenderedGlyph& source : rendered.glyphs)
    {
        Game::BMGlyph* glyph = Game::BMGlyph::Create();
        glyph->index = source.index;
        glyph->x = source.x;
        glyph->y = source.y;
        glyph->width = source.width;
        glyph->height = source.height;
        glyph->offsetX = source.offsetX;
        glyph->offsetY = source.offsetY;
        glyph->advance = source.advance;
        // The amount is kept on the glyph that follows, under the character code of the one before
        // it.
        for (const auto& [previous, amount] : source.kerning)
            glyph->SetKerning(previous, amount);
        bm.get_glyphs()->Add(glyph);
    }
}

Ormel::Material* MakeMaterial(const char* name, Shader* shader, Texture2D* texture, MadeObjects& made)
{
    auto* material = static_cast<Ormel::Material*>(MakeObject(kClassMaterial, made));
    material->SetName(name);
    material->SetShader(shader);
    material->SetTexture(FastPropertyName("_MainTex"), texture);
    return material;
}

// A yellow face and a red heart, 20 pixels square, drawn inside transparent margins.
std::vector<AtlasImage> SymbolImages()
{
    std::vector<AtlasImage> images;
    // Here y runs upward, so the eyes (rows 11 to 13) lie above the mouth (rows 6 to 8). The disc
    // of radius 8 about (10, 10) covers pixels 2 to 18, which leaves the margins clear.
    images.push_back(DrawAtlasImage("smile", 20, 20, [](int x, int y) {
        const int dx = x - 10, dy = y - 10;
        const bool face = dx * dx + dy * dy <= 64;
        const bool eye = (std::abs(dx + 3) <= 1 || std::abs(dx - 3) <= 1) && y >= 11 && y <= 13;
        const bool mouth = std::abs(dy + 3) <= 1 && std::abs(dx) <= 4;
        return !face ? ColorRGBA32(0, 0, 0, 0)
                     : (eye || mouth ? ColorRGBA32(60, 40, 10, 255) : ColorRGBA32(250, 210, 40, 255));
    }));
    // The heart is the inside of the curve (u² + v² - 1)³ = u²v³, seven pixels to a unit. The
    // centre at 9.5 falls between columns 9 and 10, so both halves match. Pixel (9, 9) has v = 0
    // and a just above -1, whose cube is negative, and is red; in the corner (0, 0) a is about 2.5
    // and the pixel stays transparent.
    images.push_back(DrawAtlasImage("heart", 20, 20, [](int x, int y) {
        const float u = (x - 9.5f) / 7.0f, v = (y - 9.0f) / 7.0f;
        const float a = u * u + v * v - 1.0f;
        return a * a * a - u * u * v * v * v <= 0.0f ? ColorRGBA32(220, 50, 70, 255) : ColorRGBA32(0, 0, 0, 0);
    }));
    return images;
}
} // namespace uikitfonts

std::u16string PrintableAscii()
{
    std::u16string characters;
    // From the space (32) to the tilde (126), 95 characters; 127 is a control character.
    for (char16_t c = u' '; c < 127; ++c)
        characters += c;
    return characters;
}

namespace uikitfonts
{
// Works in two passes: the first renders the glyphs and gives them places, keeping their pictures
// aside, because the page's height is known only once the last row is laid; the second copies the
// pictures into the page. On false the font may be partly filled and must not be used.
bool RenderBitmapFontOnce(const std::string& fontFile, int32_t pixelSize, const std::u16string& characters,
                          int32_t pageWidth, int32_t margin, RenderedFont& font, std::string& error)
{
    font = RenderedFont();
    const std::vector<char>& bytes = FontFileBytes(fontFile);
    if (bytes.empty())
        return (error = "the font file " + fontFile + " cannot be read", false);
    uikitfonts::FaceOfFile face(bytes);
    // A width of 0 tells FreeType to use the height for both.
    if (face.Get() == nullptr || FT_Set_Pixel_Sizes(face.Get(), 0, (FT_UInt)pixelSize) != 0)
        return (error = "the font file " + fontFile + " is no font FreeType can render at " +
                        std::to_string(pixelSize) + " pixels",
                false);
    font.size = pixelSize;
    // The distance from the top of a line down to its baseline, from which the glyphs' vertical
    // offsets are measured.
    font.baseOffset = uikitfonts::Pixels(face.Get()->size->metrics.ascender);
    font.width = pageWidth;

    // Row by row, one pixel apart, inside the margin.
    std::vector<std::vector<uint8_t>> pictures;
    // Runs in step with pictures and font.glyphs: entry i of all three is the same glyph. A
    // skipped character must therefore add to none of them.
    std::vector<FT_UInt> faceIndices;
    int32_t penX = margin, penY = margin, rowHeight = 0;
    for (char16_t c : characters)
    {
        // Index 0 is the face's missing-glyph picture. Such a character is left out instead of
        // being drawn as a box.
        const FT_UInt glyphIndex = FT_Get_Char_Index(face.Get(), c);
        if (glyphIndex == 0 || FT_Load_Glyph(face.Get(), glyphIndex, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = face.Get()->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // The copy below takes one byte a pixel, so pictures in other formats are skipped. An
        // empty one, such as a space's, passes whatever its format, because its advance is still
        // needed.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.width > 0)
            continue;
        RenderedGlyph glyph;
        glyph.index = c;
        glyph.width = (int32_t)bitmap.width;
        glyph.height = (int32_t)bitmap.rows;
        // Tested before the row break, since a new row would not help: with a page of 256 and a
        // margin of 2, a glyph may be 252 wide at most.
        if (glyph.width > pageWidth - 2 * margin)
            return (error = "the glyphs of " + fontFile + " at " + std::to_string(pixelSize) +
                            " pixels are wider than a page of " + std::to_string(pageWidth),
                    false);
        // On a page of 256 with a margin of 2, a glyph 12 wide still fits at 242 (242 + 12 + 2 =
        // 256); at 243 it starts a new row, one pixel below the tallest glyph of the last.
        if (penX + glyph.width + margin > pageWidth)
        {
            penX = margin;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        glyph.x = penX;
        glyph.y = penY;
        glyph.offsetX = slot->bitmap_left;
        // bitmap_top counts up from the baseline while the offset counts down from the line's top:
        // with a base of 18 and a top of 14 the glyph starts 4 pixels down. One that rises above
        // the ascender gets a negative offset.
        glyph.offsetY = font.baseOffset - slot->bitmap_top;
        glyph.advance = uikitfonts::Pixels(slot->advance.x);
        // The slot's bitmap is overwritten by the next FT_Load_Glyph, so the picture is copied out
        // now. It goes row by row because the pitch, the step between rows, may be longer than the
        // width.
        std::vector<uint8_t> picture((size_t)glyph.width * glyph.height);
        for (int32_t row = 0; row < glyph.height; ++row)
            std::copy_n(bitmap.buffer + (ptrdiff_t)row * bitmap.pitch, glyph.width, picture.begin() + row * glyph.width);
        // A glyph without a picture takes no room in the row, not even the one-pixel gap.
        if (glyph.width > 0)
            penX += glyph.width + 1;
        rowHeight = std::max(rowHeight, glyph.height);
        pictures.push_back(std::move(picture));
        faceIndices.push_back(glyphIndex);
        font.glyphs.push_back(glyph);
    }
    if (font.glyphs.empty())
        return (error = "the font file " + fontFile + " has none of the characters asked for", false);
    // The last row's top, its height and the lower margin. The page takes the next power of two:
    // 130 used rows give 256, while 128 stay 128.
    const int32_t used = penY + rowHeight + margin;
    int32_t height = 1;
    while (height < used)
        height *= 2;
    if (height > uikitfonts::kMaximumPageHeight)
        return (error = "the glyphs of " + fontFile + " do not fit a page of " + std::to_string(pageWidth) + " x " +
                        std::to_string(uikitfonts::kMaximumPageHeight),
                false);
    font.height = height;
    // Starts at zero, so the margins and the gaps between glyphs stay empty.
    font.coverage.assign((size_t)pageWidth * height, 0);
    for (size_t i = 0; i < font.glyphs.size(); ++i)
    {
        const RenderedGlyph& glyph = font.glyphs[i];
        for (int32_t row = 0; row < glyph.height; ++row)
            std::copy_n(pictures[i].begin() + row * glyph.width, glyph.width,
                        font.coverage.begin() + (size_t)(glyph.y + row) * pageWidth + glyph.x);
    }
    // The pairs the face's kerning table gives, on the glyph that follows.
    if (FT_HAS_KERNING(face.Get()))
        for (size_t second = 0; second < font.glyphs.size(); ++second)
            for (size_t first = 0; first < font.glyphs.size(); ++first)
            {
                // All ordered pairs are asked for, a glyph with itself included, so the work grows
                // with the square of the count: 95 glyphs make 9025 lookups.
                FT_Vector kerning;
                if (FT_Get_Kerning(face.Get(), faceIndices[first], faceIndices[second], FT_KERNING_DEFAULT, &kerning) !=
                    0)
                    continue;
                // Also 26.6 fixed point: -64 draws the pair one pixel closer. Amounts that round
                // to zero are not stored.
                const int32_t amount = uikitfonts::Pixels(kerning.x);
                if (amount != 0)
                    font.glyphs[second].kerning.emplace_back(font.glyphs[first].index, amount);
            }
    return true;
}
} // namespace uikitfonts

bool RenderBitmapFont(const std::string& fontFile, int32_t pixelSize, const std::u16string& characters,
                      int32_t pageWidth, int32_t margin, RenderedFont& font, std::string& error)
{
    // Every level with the kit's fonts renders the same few pages: each is rendered once a
    // process and copied from then on.
    using Key = std::tuple<std::string, int32_t, std::u16string, int32_t, int32_t>;
    static std::mutex mutex;
    static std::map<Key, RenderedFont> rendered;
    // Holds all the inputs the rendering depends on. The file counts by its name, so a change to
    // its contents during the process goes unnoticed once a page is stored.
    Key key{fontFile, pixelSize, characters, pageWidth, margin};
    {
        // Held for the lookup but not for the rendering, so two threads may render the same page
        // at once. That costs time but does no harm: emplace keeps the entry that came first, and
        // both results are equal.
        std::lock_guard<std::mutex> lock(mutex);
        auto found = rendered.find(key);
        if (found != rendered.end())
        {
            font = found->second;
            return true;
        }
    }
    if (!uikitfonts::RenderBitmapFontOnce(fontFile, pixelSize, characters, pageWidth, margin, font, error))
        return false;
    std::lock_guard<std::mutex> lock(mutex);
    // Reached only after a success, so a failed rendering is tried again by the next call. The
    // font is copied in because the caller keeps its own.
    rendered.emplace(std::move(key), font);
    return true;
}

Game::UIFont* PlaceBitmapUIFont(SceneBuilder& builder, MadeObjects& made, const RenderedFont& rendered,
                                Shader* textShader, std::vector<Object*>& assets, std::string& error)
{
    auto* page = static_cast<Texture2D*>(MakeObject(kClassTexture2D, made));
    page->SetName("Ormel Sans Bitmap");
    // Alpha8 has one byte a pixel, like the coverage, so whole rows can be copied without
    // conversion.
    if (!page->InitTexture(rendered.width, rendered.height, kTexFormatAlpha8, 0, 1))
        return (error = "the bitmap font's page cannot be made", nullptr);
    // Texture rows run from the bottom.
    uint8_t* pixels = page->GetRawImageData();
    // On a page 256 high, coverage row 0 goes to texture row 255.
    for (int32_t row = 0; row < rendered.height; ++row)
        std::copy_n(rendered.coverage.begin() + (size_t)row * rendered.width, rendered.width,
                    pixels + (size_t)(rendered.height - 1 - row) * rendered.width);
    // Nearest sampling leaves the rendered pixels unblended, and clamping keeps one edge of the
    // page from showing at the opposite one.
    page->SetFilterMode(kTexFilterNearest);
    page->SetWrapMode(kTexWrapClamp);
    Ormel::Material* material = uikitfonts::MakeMaterial("Ormel Sans Bitmap", textShader, page, made);
    Game::UIFont* font = uikitfonts::PlaceFontObject(builder, "Ormel Sans Bitmap", error);
    if (font == nullptr)
        return nullptr;
    font->mMat = Twin<OrmelEngine::Material>(material);
    uikitfonts::FillBitmapFont(*font->mFont, rendered);
    // Listed only now that the font stands; on an early return the caller's list is unchanged.
    assets.push_back(page);
    assets.push_back(material);
    return font;
}

Game::UIFont* PlaceAtlasUIFont(SceneBuilder& builder, MadeObjects& made, const RenderedFont& rendered,
                               Shader* atlasShader, Game::UIAtlas*& atlas, std::vector<Object*>& assets,
                               std::string& error)
{
    // Set before the font itself is made, so a non-null atlas is no sign of success; the returned
    // font is.
    atlas = nullptr;
    const char* const pageName = "Ormel Sans Page";
    std::vector<AtlasImage> images = uikitfonts::SymbolImages();
    // The whole page becomes one sprite: white, with the coverage as alpha, so that a tint gives
    // the text its colour. The drawing's y runs upward and the coverage rows downward, hence the
    // flipped row.
    images.insert(images.begin(), DrawAtlasImage(pageName, rendered.width, rendered.height, [&](int x, int y) {
                      const uint8_t a = rendered.coverage[(size_t)(rendered.height - 1 - y) * rendered.width + x];
                      return ColorRGBA32(255, 255, 255, a);
                  }));
    std::vector<PackedAtlasSprite> packed;
    Texture2D* texture = PackAtlasImages("UI Font Atlas", images, made, packed, error);
    if (texture == nullptr)
        return nullptr;
    Ormel::Material* material = uikitfonts::MakeMaterial("UI Font Atlas", atlasShader, texture, made);
    Ormel::GameObject* atlasObject = builder.Make("UI Font Atlas", Vector3f(0.0f, 0.0f, 0.0f));
    atlas = builder.Script<Game::UIAtlas>(atlasObject, "UIAtlas");
    if (atlas == nullptr)
        return (error = builder.GetError(), nullptr);
    atlas->material = Twin<OrmelEngine::Material>(material);
    AddPackedRecords(*atlas, packed);

    Game::UIFont* font = uikitfonts::PlaceFontObject(builder, "Ormel Sans Atlas", error);
    if (font == nullptr)
        return nullptr;
    font->mAtlas = atlas;
    uikitfonts::FillBitmapFont(*font->mFont, rendered);
    // Must be the name the page was packed under, as it ties the glyph places to that sprite's
    // area of the atlas.
    font->mFont->mSpriteName = brevix::NewStringUtf8(pageName);
    // The second of each pair must name an image that SymbolImages draws. The atlas label of the
    // font demo level contains both sequences.
    for (const auto& [sequence, sprite] : {std::pair{":)", "smile"}, std::pair{"<3", "heart"}})
    {
        Game::BMSymbol* symbol = Game::BMSymbol::Create();
        symbol->sequence = brevix::NewStringUtf8(sequence);
        symbol->spriteName = brevix::NewStringUtf8(sprite);
        font->mSymbols->Add(symbol);
    }
    assets.push_back(texture);
    assets.push_back(material);
    return font;
}

// Only refers to the engine font: registering it, giving it a material and listing it as an asset
// are left to the caller.
Game::UIFont* PlaceDynamicUIFont(SceneBuilder& builder, Font& engineFont, int32_t size, std::string& error)
{
    Game::UIFont* font = uikitfonts::PlaceFontObject(builder, "Ormel Sans Dynamic", error);
    if (font == nullptr)
        return nullptr;
    font->mDynamicFont = Twin<OrmelEngine::Font>(&engineFont);
    font->mDynamicFontSize = size;
    font->mDynamicFontStyle = OrmelEngine::FontStyle::Normal;
    return font;
}

bool PlaceUIKitDemoFonts(SceneBuilder& builder, MadeObjects& made, std::vector<Object*>& assets,
                         UIKitDemoFonts& fonts, std::string& error)
{
    fonts = UIKitDemoFonts{};
    // Looked up before anything is made, so a missing shader ends the call with no object left
    // behind.
    Shader* textShader = FindPlacedShader("Unlit/Text");
    Shader* atlasShader = FindPlacedShader("Unlit/Transparent Colored");
    if (textShader == nullptr || atlasShader == nullptr)
        return (error = "the kit's shaders Unlit/Text and Unlit/Transparent Colored are not placed", false);
    RenderedFont large, small;
    // The 20-pixel page becomes a texture of its own, and the 14-pixel one goes into the atlas
    // beside the symbols. Both are rendered before the first object is made.
    if (!RenderBitmapFont(kBuiltinFontSourceFile, 20, PrintableAscii(), 256, 2, large, error) ||
        !RenderBitmapFont(kBuiltinFontSourceFile, 14, PrintableAscii(), 128, 3, small, error))
        return false;
    // The default resources are placed after the levels: the dynamic font wraps the level's own
    // copy of the built-in font (the same file, name and size), drawn through the kit's text
    // shader.
    Texture2D* dynamicTexture = nullptr;
    Font* dynamic = MakeBuiltinFont(dynamicTexture);
    if (dynamic == nullptr)
        return (error = "the built-in font cannot be made", false);
    // MakeBuiltinFont is not handed the made objects, so its font and texture are added here. The
    // material needs no such line, as MakeMaterial passes them on.
    made.Add(dynamic);
    made.Add(dynamicTexture);
    Ormel::Material* dynamicMaterial = uikitfonts::MakeMaterial("Ormel Sans Dynamic", textShader, dynamicTexture, made);
    dynamic->SetDefaultMaterial(dynamicMaterial);
    for (Object* asset : {(Object*)dynamic, (Object*)dynamicTexture, (Object*)dynamicMaterial})
        assets.push_back(asset);
    Game::UIAtlas* atlas = nullptr;
    // A font is placed only if the one before it stands. The last pointer therefore answers for
    // all three, and error keeps the message of the step that failed.
    fonts.bitmap = PlaceBitmapUIFont(builder, made, large, textShader, assets, error);
    fonts.atlas = fonts.bitmap != nullptr ? PlaceAtlasUIFont(builder, made, small, atlasShader, atlas, assets, error)
                                          : nullptr;
    fonts.dynamic = fonts.atlas != nullptr ? PlaceDynamicUIFont(builder, *dynamic, 16, error) : nullptr;
    fonts.engineFont = dynamic;
    return fonts.dynamic != nullptr;
}

// Leaves the label without a font, which the caller must set, and centred across its parent at x =
// 0; a caller wanting another place moves the object afterwards. Null comes without a message of
// its own, so the caller reads the builder's error.
Game::UILabel* PlaceUILabel(SceneBuilder& builder, Ormel::GameObject* parent, const UILabelPlace& place,
                            Ormel::GameObject** madeObject)
{
    Ormel::GameObject* go = builder.Make(place.name, Vector3f(0.0f, place.y, 0.0f), parent);
    go->SetLayer(uikitfonts::kUILayer);
    // Filled before the component is made, so it is set even when the call returns null.
    if (madeObject != nullptr)
        *madeObject = go;
    auto* label = builder.Script<Game::UILabel>(go, "UILabel");
    if (label == nullptr)
        return nullptr;
    label->mWidth = place.width;
    label->mHeight = place.height;
    label->mDepth = place.depth;
    label->mText = brevix::NewStringUtf8(place.text);
    label->mFontSize = place.fontSize;
    // The place carries no alpha, so labels start opaque.
    label->mColor = OrmelEngine::Color{place.r, place.g, place.b, 1.0f};
    return label;
}

bool PlaceUIFontDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    std::vector<Object*> assets;
    UIKitDemoFonts fonts;
    if (!PlaceUIKitDemoFonts(builder, made, assets, fonts, error))
        return false;
    Ormel::GameObject* rootObject = nullptr;
    if (!PlaceKitUIRoot(builder, uikitfonts::kUILayer, ColorRGBAf(0.1f, 0.1f, 0.14f, 1.0f), rootObject, error))
        return false;
    // A label in each font, each font's own size.
    Game::UILabel* bitmap =
        PlaceUILabel(builder, rootObject, {"Bitmap Label", 60, 300, 28, 0, "Bitmap font: AVAWA", 20, 1, 1, 1});
    // Sizes 20, 14 and 16 are those the three fonts were placed at, so the text shows unscaled.
    // This text also holds both symbol sequences, and the one above has pairs of A, V and W, which
    // kerning commonly draws together.
    Game::UILabel* paged =
        PlaceUILabel(builder, rootObject, {"Atlas Label", 0, 300, 28, 1, "Atlas font :) <3", 14, 1, 1, 1});
    Game::UILabel* dynamic =
        PlaceUILabel(builder, rootObject, {"Dynamic Label", -60, 300, 28, 2, "Dynamic font", 16, 1, 1, 1});
    // One test serves the three calls, as none of the labels is touched before it.
    if (bitmap == nullptr || paged == nullptr || dynamic == nullptr)
        return (error = builder.GetError(), false);
    bitmap->mFont = fonts.bitmap;
    paged->mFont = fonts.atlas;
    dynamic->mFont = fonts.dynamic;
    assets.insert(assets.end(), builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
