// The dynamic font's glyphs: rendering with FreeType, packing into the font's Alpha8 texture
// block by block, and the rebuilds that keep only what text used this frame and then grow the
// texture.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Fonts/DynamicFontGlyphs.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/FontEngine.h"
#include "Runtime/Fonts/SystemFonts.h"
#include "Runtime/IMGUI/TextFormatStack.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/BuiltinResourceManager.h"

namespace
{
const char* const kTextureTooLarge =
    "Failed to generate dynamic font texture, because all the needed characters do not fit onto a single texture. "
    "Try using less text or a smaller font size.";
// Caps the side whatever the device allows: at one byte per texel, 4096 x 4096 already takes 16
// MiB, once in the texture's own pixels and once on the device.
const int32_t kLargestFontTextureSide = 4096;

// Rebuilds in progress: a rebuild caused while text meshes refresh after another one leaves
// the script callback to the outermost.
int32_t s_RebuildNesting = 0;

// The smallest power of two not below the value (at least 1), in 64 bits.
uint64_t NextPowerOfTwo(uint64_t value)
{
    uint64_t power = 1;
    while (power < value)
        power <<= 1;
    return power;
}

// Takes 64 bits so that a large size is limited before it is narrowed. Negative sizes become 0.
int32_t ClampSize(int64_t size)
{
    return (int32_t)std::clamp<int64_t>(size, 0, Font::GetLargestTextureSide());
}
} // namespace

// RenderGlyphBitmap compares the result with FT_LOAD_TARGET_MONO to pick the matching render mode,
// so hinting and rasterising stay in step. An unknown mode is logged and drawn unhinted.
uint32_t GetLoadFlagsForRenderingMode(int32_t mode)
{
    switch (mode)
    {
        case 0:
        case 3:
            return FT_LOAD_NO_HINTING;
        case 1:
            return FT_LOAD_DEFAULT;
        case 2:
            return FT_LOAD_TARGET_MONO;
        default:
            ErrorString("Unknown font rendering mode.");
            return FT_LOAD_NO_HINTING;
    }
}

// Imitates bold and italic only where the face lacks them. The matrix is 16.16 fixed point:
// 0x10000 is 1.0, 0x14000 widens by 1.25 and 0x4000 slants by a quarter of the height. FreeType
// keeps the transform on the face, so it must be set before each glyph, for plain text too, or the
// previous glyph's style would carry over.
void SetFaceTransformForStyle(FT_FaceRec_* face, int32_t style)
{
    FT_Matrix matrix;
    matrix.xx = ((style & kFontStyleBold) != 0 && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0) ? 0x14000 : 0x10000;
    matrix.xy = ((style & kFontStyleItalic) != 0 && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0) ? 0x4000 : 0;
    matrix.yx = 0;
    matrix.yy = 0x10000;
    FT_Set_Transform(face, &matrix, nullptr);
}

// Renders one character into an 8-bit grey picture. The outputs are cleared first, so a false
// return leaves an empty glyph with advance 0. The pixels are borrowed from the face's glyph slot
// or from the shared conversion bitmap: use or copy them before the next glyph is rendered.
bool RenderGlyphBitmap(Font& font, uint32_t character, int32_t size, int32_t style, GlyphBitmap& glyph, Rectf& vert,
                       float& advance)
{
    glyph = GlyphBitmap();
    vert = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    advance = 0.0f;
    if (size <= 0)
        size = font.GetFontSize();
    // Sizes come from scripts and rich-text tags: none larger than a texture side reaches
    // FreeType.
    size = ClampSize(size);

    FT_Face face = FindFaceForCharacter(font.GetFaces(), font.GetFontNames(), font.GetFallbackFonts(), style, character);
    if (face == nullptr)
    {
        // Last resort: the built-in font's faces, searched with this font's own names. The
        // comparison with &font avoids repeating a search that has just failed.
        Font* builtin = GetBuiltinResource<Font>("Arial.ttf");
        if (builtin != nullptr && builtin != &font)
            face = FindFaceForCharacter(builtin->GetFaces(), font.GetFontNames(), builtin->GetFallbackFonts(), style,
                                        character);
    }
    if (face == nullptr)
        return false;

    SetFaceTransformForStyle(face, style);
    // The size is in 1/64 points, and at 72 dpi a point is one pixel: size 16 is passed as 1024
    // and gives 16 pixels per em.
    if (FT_Set_Char_Size(face, 0, (FT_F26Dot6)size * 64, 72, 72) != 0)
        return false;
    const FT_UInt glyphIndex = FT_Get_Char_Index(face, character);
    // Index 0 is the face's placeholder for a missing character. It counts as a failure, so no
    // placeholder box is drawn.
    if (glyphIndex == 0)
        return false;
    const uint32_t loadFlags = GetLoadFlagsForRenderingMode(font.GetFontRenderingMode());
    if (FT_Load_Glyph(face, glyphIndex, (FT_Int32)loadFlags) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    // A face with embedded bitmaps may deliver a finished picture; only outlines still need
    // rendering.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, loadFlags == FT_LOAD_TARGET_MONO ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
        return false;

    FT_Bitmap* bitmap = &slot->bitmap;
    // Grey rows that run upwards are converted too: the packing reads rows from the top.
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY || bitmap->pitch < 0)
    {
        FT_Bitmap* converted = GetFontConversionBitmap();
        if (converted == nullptr || FT_Bitmap_Convert(GetFontLibrary(), bitmap, converted, 4) != 0)
            return false;
        if (converted->num_grays != 256 && converted->num_grays > 1)
        {
            // Conversion keeps the source's number of grey levels, so the values must be stretched
            // to 0..255. A mono picture has 2 levels, which gives a scale of 255 and turns 1 into
            // 255; with 16 levels the scale is 17.
            const float scale = 255.0f / (float)(converted->num_grays - 1);
            const size_t count = (size_t)converted->rows * (size_t)converted->pitch;
            for (size_t i = 0; i < count; ++i)
                converted->buffer[i] = (uint8_t)std::min(255.0f, (float)converted->buffer[i] * scale);
        }
        bitmap = converted;
    }
    glyph.width = bitmap->width;
    glyph.rows = bitmap->rows;
    glyph.pitch = (uint32_t)bitmap->pitch;
    // A space has no picture but does have an advance: pixels stays null and the call still
    // succeeds.
    if ((uint64_t)glyph.rows * glyph.width != 0)
        glyph.pixels = bitmap->buffer;
    // The rectangle starts at the glyph's top, measured from the ascent, and its height is
    // negative because it runs downwards. With a top of 12, an ascent of 15 and 10 rows, y is -3
    // and the height -10.
    vert = Rectf((float)slot->bitmap_left, (float)slot->bitmap_top - font.GetAscent(), (float)glyph.width,
                 -(float)glyph.rows);
    // The advance is in 1/64 pixels and is rounded to the nearest whole pixel: 620 is 9.69 and
    // becomes 10.
    advance = std::floor((float)slot->advance.x / 64.0f + 0.5f);
    return true;
}

// Never below 1, even when the capabilities report 0. A device limit of 16384 gives 4096, one of
// 2048 gives 2048.
int32_t Font::GetLargestTextureSide()
{
    return std::min(std::max(gGraphicsCaps.maxTextureSize, 1), kLargestFontTextureSide);
}

// Opens the font's embedded data as FreeType faces, keyed by family and style. FreeType reads from
// m_FontData without copying it, so those bytes must stay in place and unchanged as long as the
// faces are open.
void Font::LoadFontFaces()
{
    if (m_FontData.empty())
        return;
    FT_Library library = GetFontLibrary();
    FT_Face face = nullptr;
    if (library == nullptr ||
        FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(m_FontData.data()), (FT_Long)m_FontData.size(), 0,
                           &face) != 0)
    {
        ErrorString("Failed to load font from memory");
        return;
    }
    const std::string family = face->family_name != nullptr ? face->family_name : "Unreadeable font name.";
    if (m_FontNames.empty() || m_FontNames.front() != family)
        m_FontNames.insert(m_FontNames.begin(), family);
    const int32_t style = FontStyleFromFreeTypeStyle((uint32_t)face->style_flags);
    const auto key = std::make_pair(family, style);
    auto existing = m_Faces.find(key);
    // Loading again replaces the entry; the face it held must be closed first or it would leak.
    if (existing != m_Faces.end() && existing->second != nullptr)
        FT_Done_Face(existing->second);
    m_Faces[key] = face;
    // A styled font, such as a bold one, is also listed under style 0 so that plain requests can
    // find it. It is opened a second time instead of sharing the pointer, because each entry is
    // closed on its own and a shared face would be closed twice. If the second opening fails, just
    // the styled entry remains.
    if (style != 0)
    {
        FT_Face plain = nullptr;
        if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(m_FontData.data()), (FT_Long)m_FontData.size(),
                               0, &plain) == 0)
        {
            const auto plainKey = std::make_pair(family, 0);
            auto old = m_Faces.find(plainKey);
            if (old != m_Faces.end() && old->second != nullptr)
                FT_Done_Face(old->second);
            m_Faces[plainKey] = plain;
        }
    }
}

Texture2D* Font::GetTexture2D() const
{
    return dynamic_pptr_cast<Texture2D>(m_Texture.Resolve());
}

// Starts an empty block with its top left corner as the one candidate. Clearing the corners
// invalidates the scan position, so it must be set again here.
void Font::ResetPacking()
{
    m_FreeCorners.clear();
    m_PackedRects.clear();
    m_CornerScanPosition = m_FreeCorners.insert(FontCorner{0, 0}).first;
}

// Coordinates are relative to the current block, and m_PackedRects holds that block's rectangles
// alone. Edges are half open: a rectangle covering 0 to 10 and one starting at 10 touch without
// overlapping.
bool Font::IsRectFree(const FontPackedRect& rect) const
{
    if (rect.x < 0 || rect.y < 0 || (int64_t)rect.x + rect.width > m_BlockSize ||
        (int64_t)rect.y + rect.height > m_BlockSize)
        return false;
    for (const FontPackedRect& packed : m_PackedRects)
        if (rect.x < packed.x + packed.width && packed.x < rect.x + rect.width && rect.y < packed.y + packed.height &&
            packed.y < rect.y + rect.height)
            return false;
    return true;
}

// Expects tightly packed rows of width bytes. An area that is empty or reaches outside the texture
// is dropped without a message.
void Font::UploadGlyph(Texture2D& texture, const uint8_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || (int64_t)x + width > texture.GetDataWidth() ||
        (int64_t)y + height > texture.GetDataHeight())
        return;
    if (GfxDevice* device = PeekGfxDevice())
        device->UploadTextureSubData2D(texture.GetTextureID(), pixels, width * height, 0, x, y, width, height,
                                       kTexFormatAlpha8, texture.GetColorSpaceForDevice());
    // The texture's own pixels follow the device's, so that a device that lost its textures
    // gets the glyphs back when the texture uploads again.
    if (uint8_t* image = texture.GetRawImageData())
        for (int32_t row = 0; row < height; ++row)
            memcpy(image + (size_t)(y + row) * texture.GetDataWidth() + x, pixels + (size_t)row * width, (size_t)width);
}

// Forgets every glyph and prepares a blank texture of m_TexWidth by m_TexHeight. Callers that
// still need the old glyphs must collect them first. A false return means that nothing may be
// packed: the sides passed the limit, or the texture is absent or could not be created.
bool Font::ResetCachedTexture()
{
    if (!IsDynamic())
        return true;
    m_CharacterRects.clear();
    // The lookup refers to positions in m_CharacterRects, so it has to follow the clearing at
    // once.
    RebuildCharacterLookup();
    const int32_t largest = GetLargestTextureSide();
    if (m_TexWidth > (uint32_t)largest || m_TexHeight > (uint32_t)largest)
    {
        ErrorString(kTextureTooLarge);
        m_TexWidth = (uint32_t)largest;
        m_TexHeight = (uint32_t)largest;
        return false;
    }
    Texture2D* texture = GetTexture2D();
    if (texture == nullptr)
        return false;
    // Made here at run time: the texture keeps its pixels, so that it uploads them again and is
    // never read back from its stored form.
    texture->SetIsReadable(true);
    const int32_t width = (int32_t)m_TexWidth, height = (int32_t)m_TexHeight;
    // A texture that already has the right size and format, with its pixels in memory and on the
    // device, is wiped and reused instead of being created again.
    const bool keep = texture->GetDataWidth() == width && texture->GetDataHeight() == height &&
                      texture->GetTextureFormat() == kTexFormatAlpha8 && texture->IsUploaded() &&
                      texture->GetRawImageData() != nullptr;
    if (!keep)
    {
        if (!texture->InitTexture(width, height, kTexFormatAlpha8, 0, 1))
            return false;
        memset(texture->GetRawImageData(), 0, (size_t)width * (size_t)height);
        // Without a device (tools that only write fonts) the pixels wait for the first upload.
        if (PeekGfxDevice() != nullptr)
            texture->Apply(false, false);
    }
    else
        memset(texture->GetRawImageData(), 0, (size_t)width * (size_t)height);
    // A kept texture does not go through Apply, so this upload of zeros is what removes the old
    // glyphs from the device's copy.
    if (GfxDevice* device = PeekGfxDevice())
    {
        dynamic_array<uint8_t> zeros((size_t)width * (size_t)height, 0, kMemTempAlloc);
        device->UploadTextureSubData2D(texture->GetTextureID(), zeros.data(), width * height, 0, 0, 0, width, height,
                                       kTexFormatAlpha8, texture->GetColorSpaceForDevice());
    }
    ResetPacking();
    m_BlockIndex = 0;
    // A block is at least 8 font sizes wide, rounded up to a power of two: font size 20 gives 160
    // and thus 256. It never drops below its earlier side unless the texture's width forces it to.
    const uint64_t wanted = NextPowerOfTwo((uint64_t)std::max(m_FontSize, 0) * 8);
    m_BlockSize = (int32_t)std::min<uint64_t>(m_TexWidth, std::max<uint64_t>((uint64_t)std::max(m_BlockSize, 1), wanted));
    return true;
}

// Doubles the shorter side, or the height when both are equal: 256 x 256 becomes 256 x 512, then
// 512 x 512. Only the numbers change here; ResetCachedTexture must follow to resize the texture
// and to check the limit. Blocks grow to hold about 4 of the largest requested size, so size 100
// asks for 512.
void Font::GrowTexture(int32_t maxSize)
{
    if (m_TexWidth < m_TexHeight)
        m_TexWidth *= 2;
    else
        m_TexHeight *= 2;
    const uint64_t wanted = NextPowerOfTwo((uint64_t)std::max(maxSize, 0) * 4);
    m_BlockSize = (int32_t)std::min<uint64_t>(m_TexWidth, std::max<uint64_t>((uint64_t)std::max(m_BlockSize, 1), wanted));
}

// Searches faces in the same order as RenderGlyphBitmap, but renders and packs nothing.
bool Font::CanDraw(uint32_t character, int32_t style)
{
    if (!IsDynamic())
        return HasCharacter(character, 0, 0);
    style |= (int32_t)m_DefaultStyle;
    if (FindFaceForCharacter(GetFaces(), GetFontNames(), GetFallbackFonts(), style, character) != nullptr)
        return true;
    Font* builtin = GetBuiltinResource<Font>("Arial.ttf");
    return builtin != nullptr && builtin != this &&
           FindFaceForCharacter(builtin->GetFaces(), GetFontNames(), builtin->GetFallbackFonts(), style, character) !=
               nullptr;
}

// Renders a character, finds room for it and records it. False tells the caller that a rebuild is
// needed, or that there is no texture. A character that cannot be rendered is not a failure: the
// result of the rendering is ignored and an empty glyph is recorded.
bool Font::AddCharacterToTexture(uint32_t character, int32_t size, int32_t style)
{
    Texture2D* texture = GetTexture2D();
    if (texture == nullptr)
        return false;
    GlyphBitmap glyph;
    Rectf vert;
    float advance = 0.0f;
    // The default style affects the drawing only. The entry below is recorded under the requested
    // style, the one the caller looks it up with.
    RenderGlyphBitmap(*this, character, size, style | (int32_t)m_DefaultStyle, glyph, vert, advance);

    uint32_t width = glyph.width, rows = glyph.rows;
    const uint8_t* pixels = glyph.pixels;
    bool flipped = false;
    dynamic_array<uint8_t> stored(kMemTempAlloc);
    if (pixels != nullptr && width > rows)
    {
        // Stored turned: the texture's blocks fill better with tall pictures.
        stored.resize((size_t)width * rows);
        // Mirrors across the diagonal, so the top right and bottom left pixels keep their corners.
        // In a picture 3 wide and 2 high, pixel (2,0) goes to index 1 and pixel (0,0) to index 5,
        // the last.
        for (uint32_t j = 0; j < rows; ++j)
            for (uint32_t i = 0; i < width; ++i)
                stored[(size_t)(width - 1 - i) * rows + (rows - 1 - j)] = pixels[(size_t)j * glyph.pitch + i];
        std::swap(width, rows);
        pixels = stored.data();
        flipped = true;
    }
    else if (pixels != nullptr && glyph.pitch > width)
    {
        // FreeType may pad its rows, for example 5 pixels in a pitch of 8. UploadGlyph assumes no
        // gaps, so the rows are closed up.
        stored.resize((size_t)width * rows);
        for (uint32_t j = 0; j < rows; ++j)
            memcpy(stored.data() + (size_t)j * width, pixels + (size_t)j * glyph.pitch, width);
        pixels = stored.data();
    }
    else if (pixels == nullptr && width > rows)
        std::swap(width, rows), flipped = true;

    // Spacing and padding come from the font's stored form: wide arithmetic until the
    // rectangle is known to fit a block.
    const int64_t wantedWidth = (int64_t)width + m_CharacterSpacing + 2 * (int64_t)m_CharacterPadding;
    const int64_t wantedHeight = (int64_t)rows + m_CharacterSpacing + 2 * (int64_t)m_CharacterPadding;
    if (wantedWidth > m_BlockSize || wantedHeight > m_BlockSize)
    {
        // Fits in no block of this texture: only a rebuild can help.
        return false;
    }
    const int32_t w = (int32_t)wantedWidth, h = (int32_t)wantedHeight;
    const int32_t padding = m_CharacterPadding;
    // The quad grows by the padding on each side, as the texture rectangle below does, so the
    // picture keeps its scale. The spacing is in neither; it only keeps neighbours apart.
    vert = Rectf(vert.x - padding, vert.y + padding, vert.width + 2 * padding, vert.height - 2 * padding);

    // Tries the corners from the last position to the end, then all of them from the start, then
    // moves on to a fresh block. ResetPacking leaves the position at the start, so an empty block
    // is scanned once. Earlier blocks are not searched again.
    for (;;)
    {
        for (auto corner = m_CornerScanPosition; corner != m_FreeCorners.end(); ++corner)
        {
            FontPackedRect rect{corner->x, corner->y, w, h};
            if (!IsRectFree(rect))
                continue;
            // Slide towards smaller x, then smaller y, never onto 0.
            for (;;)
            {
                FontPackedRect moved{rect.x - 1, rect.y, w, h};
                if (moved.x < 1 || !IsRectFree(moved))
                    break;
                rect = moved;
            }
            for (;;)
            {
                FontPackedRect moved{rect.x, rect.y - 1, w, h};
                if (moved.y < 1 || !IsRectFree(moved))
                    break;
                rect = moved;
            }
            m_PackedRects.push_back(rect);
            // The used corner goes, and the scan resumes at its successor. The new rectangle
            // offers two corners, right of it and below it: 13 x 15 placed at (0,0) adds (13,0)
            // and (0,15). A corner that later gets covered does no harm, since IsRectFree rejects
            // it.
            m_CornerScanPosition = m_FreeCorners.erase(corner);
            m_FreeCorners.insert(FontCorner{rect.x + w, rect.y});
            m_FreeCorners.insert(FontCorner{rect.x, rect.y + h});

            // Blocks are numbered row by row. With a width of 512 and blocks of 128 there are 4
            // per row, so block 5 starts at (128,128).
            const int32_t blocksPerRow = std::max<int32_t>((int32_t)m_TexWidth / m_BlockSize, 1);
            const int32_t tx = rect.x + (m_BlockIndex % blocksPerRow) * m_BlockSize;
            const int32_t ty = rect.y + (m_BlockIndex / blocksPerRow) * m_BlockSize;
            if (pixels != nullptr)
                UploadGlyph(*texture, pixels, tx + padding, ty + padding, (int32_t)width, (int32_t)rows);
            const float texWidth = (float)m_TexWidth, texHeight = (float)m_TexHeight;
            // Starts at the lower edge with a negative height, matching the negative height of
            // vert. With ty 128, 10 rows, padding 1 and a height of 256, it runs from 140/256 up
            // to 128/256. Width and rows are those of the stored, possibly turned, picture.
            const Rectf uv(tx / texWidth, (ty + rows + 2 * padding) / texHeight, (width + 2 * padding) / texWidth,
                           -(float)(rows + 2 * padding) / texHeight);
            AddCharacter(character, uv, vert, advance, size, style, flipped);
            return true;
        }
        if (m_CornerScanPosition != m_FreeCorners.begin())
        {
            m_CornerScanPosition = m_FreeCorners.begin();
            continue;
        }
        const int64_t blockCount = (int64_t)(m_TexHeight / (uint32_t)m_BlockSize) * (m_TexWidth / (uint32_t)m_BlockSize);
        if (m_BlockIndex + 1 >= blockCount)
            return false;
        ++m_BlockIndex;
        ResetPacking();
    }
}

// Appends the characters used this frame to the text, each with its own size and style. The text's
// original characters get -1, which tells the walk to keep the format in force there. Must run
// before the reset empties m_CharacterRects.
void Font::CollectUsedCharacters(std::vector<uint32_t>& text, std::vector<int32_t>& sizes,
                                 std::vector<int32_t>& styles) const
{
    sizes.assign(text.size(), -1);
    styles.assign(text.size(), -1);
    const int32_t frame = GetCurrentFrame();
    for (const CharacterInfo& info : m_CharacterRects)
        if (info.lastUsedFrame == frame)
        {
            text.push_back((uint32_t)info.index + (uint32_t)m_AsciiStartOffset);
            sizes.push_back(info.size);
            styles.push_back(info.style);
        }
}

// Returns how many leading characters need no further work; 0 sends the whole text through the
// full walk. It handles only the font's own size in plain style, without case conversion.
int64_t Font::SkipPresentCharacters(const uint16_t* text, int64_t count, int32_t size, int32_t style, int32_t frame,
                                    int32_t& maxSize)
{
    // Text of one size and style whose characters are all in the table: the walk costs a table
    // lookup and a store per character. The first character that needs more ends it.
    const int32_t characterSize = size == 0 ? m_FontSize : size;
    if (characterSize != m_FontSize || style != 0 || m_ConvertCase == 1 || m_ConvertCase == 2)
        return 0;
    maxSize = std::max(maxSize, std::clamp(characterSize, 0, GetLargestTextureSide()));
    const uint32_t offset = (uint32_t)m_AsciiStartOffset;
    const int32_t* table = m_CharacterTable;
    CharacterInfo* rects = m_CharacterRects.data();
    int64_t i = 0;
    for (; i < count; ++i)
    {
        const uint32_t code = text[i];
        if (code < 32)
            continue;
        // A code below the offset wraps to a huge unsigned value, so this single comparison
        // catches both ends of the range.
        const uint32_t index = code - offset;
        if (index >= 256)
            break;
        const int32_t position = table[index];
        if (position < 0 || rects[position].width == 0.0f)
            break;
        // Marking is needed even though nothing is added: if a later character forces a rebuild,
        // CollectUsedCharacters keeps only what carries this frame's number.
        rects[position].lastUsedFrame = frame;
    }
    return i;
}

// Makes every character of the text available at its size and style. When one does not fit, the
// first rebuild keeps the texture's size and drops what this frame did not use; each further one
// grows the texture. As a reset empties the table, the walk then starts over. Growth ends at the
// side limit, where the reset fails and the request returns false.
bool Font::RequestCharactersInTexture(const uint16_t* text, int32_t length, int32_t size, int32_t style,
                                      const TextFormatChange* changes, int32_t changeCount)
{
    if (!IsDynamic())
        return true;
    Texture2D* texture = GetTexture2D();
    if (texture == nullptr)
    {
        ResetCachedTexture();
        return false;
    }
    // After a size failure the sides name the largest allowed size while the texture may still
    // be smaller: nothing is placed before the texture has the sides the packing assumes.
    if (texture->GetDataWidth() != (int32_t)m_TexWidth || texture->GetDataHeight() != (int32_t)m_TexHeight)
        if (!ResetCachedTexture())
            return false;

    // The requested text is walked in place; after the first rebuild the walk goes over the
    // text with this frame's characters appended.
    std::vector<uint32_t> walked;
    std::vector<int32_t> sizeOverrides, styleOverrides;
    bool collected = false, rebuilt = false;
    int32_t maxSize = 0;
    const int32_t largest = GetLargestTextureSide();
    const int32_t frame = GetCurrentFrame();
    for (bool again = true; again;)
    {
        again = false;
        TextFormatStack stack;
        // Each pass replays the format changes from the beginning, so the stack must start from
        // the caller's format again.
        stack.Init(ColorRGBA32(255, 255, 255, 255), size, style);
        int32_t topSize = size, topStyle = style;
        int32_t nextChange = 0;
        const int64_t count = collected ? (int64_t)walked.size() : (text != nullptr ? std::max(length, 0) : 0);
        int64_t start = 0;
        if (!collected && (changes == nullptr || changeCount <= 0))
            start = SkipPresentCharacters(text, count, size, style, frame, maxSize);
        for (int64_t i = start; i < count; ++i)
        {
            // A change covers its own characters, such as a tag, which are skipped and not drawn:
            // one at position 5 with length 3 resumes at 8. The loop repeats because another
            // change may begin right there, and the skip can carry i past the end of the text.
            while (changes != nullptr && nextChange < changeCount && changes[nextChange].position <= i)
            {
                stack.Apply(changes[nextChange]);
                topSize = stack.Top().size;
                topStyle = stack.Top().style;
                // A change never moves the walk back.
                i += std::max(changes[nextChange].length, 0);
                ++nextChange;
            }
            if (i >= count)
                break;
            int32_t characterSize = topSize, characterStyle = topStyle;
            if (collected)
            {
                if (sizeOverrides[i] != -1)
                    characterSize = sizeOverrides[i];
                if (styleOverrides[i] != -1)
                    characterStyle = styleOverrides[i];
            }
            if (characterSize == 0)
                characterSize = m_FontSize;
            maxSize = std::max(maxSize, std::clamp(characterSize, 0, largest));
            const uint32_t code = collected ? walked[i] : text[i];
            if (code < 32 || IsCharacterPresent(code, characterSize, characterStyle, frame))
                continue;
            if (AddCharacterToTexture(code, characterSize, characterStyle))
                continue;
            if (!collected)
            {
                // The copy is made only at the first failure, so a text that fits costs none. The
                // requested characters keep their indices, and the change positions therefore
                // still match.
                walked.assign(text, text + count);
                CollectUsedCharacters(walked, sizeOverrides, styleOverrides);
                collected = true;
            }
            else
                GrowTexture(maxSize);
            rebuilt = true;
            if (!ResetCachedTexture())
                return false;
            again = true;
            break;
        }
    }
    if (rebuilt)
    {
        // A rebuild moves glyphs, so text built earlier holds outdated texture coordinates and has
        // to be refreshed. If the refresh causes another rebuild, that inner call raises the count
        // to 2, leaves it at 1 and does not notify; the outer one reaches 0 and does.
        ++s_RebuildNesting;
        RefreshAllTextMeshes();
        --s_RebuildNesting;
        if (s_RebuildNesting == 0)
            NotifyTextureRebuilt();
    }
    return true;
}
