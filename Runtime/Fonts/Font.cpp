/*
 * Answers the character queries of text layout (presence, quad, uv, advance, line spacing) from
 * one array of entries, and loads and stores the font. Transfer fills the fields; AfterLoad must
 * then convert an older layout, build the lookup and, for a dynamic font, open faces and start
 * with a cleared texture. Queries turn a character into an index with CharacterToIndex and into an
 * array position with FindCharacter, which reads either a direct table or a sorted key list. Both
 * hold positions in m_CharacterRects, so removing or reordering entries calls for
 * RebuildCharacterLookup, while AddCharacter only appends.
 */
#include "Runtime/Fonts/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Fonts/FontEngine.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/IMGUI/TextLayout.h"

namespace
{
const char* const kOverridesForDynamicFontsOnly = "Font size and style overrides are only supported for dynamic fonts.";

FontTextureRebuiltCallback s_TextureRebuiltCallback = nullptr;

// Orders keys by index, then size, then style. FindCharacter searches and EnterInLookup inserts
// with this same order; if the two differed, the binary search would miss entries that exist.
// Indices compare as unsigned, so a negative index sorts after the non-negative ones.
bool SizedKeyLess(uint32_t indexA, int32_t sizeA, int32_t styleA, uint32_t indexB, int32_t sizeB, int32_t styleB)
{
    if (indexA != indexB)
        return indexA < indexB;
    if (sizeA != sizeB)
        return sizeA < sizeB;
    return styleA < styleB;
}
} // namespace

Font::Font(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Kerning(1.0f), m_LineSpacing(0.1f), m_CharacterSpacing(1), m_CharacterPadding(0),
      m_AsciiStartOffset(0), m_FontSize(0), m_ConvertCase(0), m_PixelScale(0.1f), m_CharacterRects(kMemFont),
      m_SizedCharacterSet(kMemFont), m_FontData(kMemFont), m_PackedRects(kMemFont), m_TexWidth(256), m_TexHeight(256),
      m_BlockSize(1), m_BlockIndex(0), m_DefaultStyle(0), m_Ascent(0.0f), m_FontRenderingMode(0)
{
    // -1 marks an empty slot because 0 is a valid position in m_CharacterRects.
    std::fill(std::begin(m_CharacterTable), std::end(m_CharacterTable), -1);
    ResetPacking();
}

Font::~Font()
{
    // Runs in the destructor's body, while m_FontData still exists: FreeType reads open faces from
    // those bytes.
    CloseFaces();
    // Layouts are cached by the font's address, which another font may take next.
    TextLayoutCache::Clear();
}

void Font::CloseFaces()
{
    for (auto& face : m_Faces)
        if (face.second != nullptr)
            FT_Done_Face(face.second);
    m_Faces.clear();
}

void Font::Reset()
{
    Super::Reset();
    m_Kerning = 1.0f;
    m_LineSpacing = 0.1f;
    m_AsciiStartOffset = 0;
    m_ConvertCase = 0;
}

// Replaces the bytes held so far. With a count of 0 the copy is skipped, so the pointer may then
// be null.
void Font::SetFontData(const void* bytes, size_t count)
{
    m_FontData.resize(count);
    if (count != 0)
        memcpy(m_FontData.data(), bytes, count);
}

void Font::SetStoredFontSize(float size)
{
    // A size beyond the int32 range is no size either: the conversion would be undefined.
    if (!std::isfinite(size) || size < 0.0f || size >= 2147483648.0f)
    {
        const std::string message = std::string("Font '") + GetName() +
                                    "' has a stored size that is not a size of 0 or more (" + std::to_string(size) +
                                    "); it is read as 0.";
        ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, GetInstanceID(), 0);
        m_FontSize = 0;
        return;
    }
    // The fraction is cut off, not rounded: 12.7 becomes 12.
    m_FontSize = (int32_t)size;
}

template <class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_Kerning, "m_Kerning");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
    // Has to be read before the character list: IsDynamic() below tests the value that was just
    // loaded.
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    // A dynamic font's characters exist at run time only: it stores none and keeps its own
    // when a stored list is read into it.
    if (IsDynamic())
    {
        // Written out, this gives an empty list; on reading, it takes up the stored entries so
        // that the fields after it still line up, and is then dropped.
        dynamic_array<CharacterInfo> none(kMemFont);
        transfer.Transfer(none, "m_CharacterRects");
    }
    else
        transfer.Transfer(m_CharacterRects, "m_CharacterRects");
    transfer.Transfer(m_Texture, "m_Texture", kHideInEditorMask);
    transfer.Transfer(m_KerningValues, "m_KerningValues", kHideInEditorMask);
    transfer.Transfer(m_PixelScale, "m_PixelScale", kHideInEditorMask);
    transfer.Align();
    transfer.Transfer(m_FontData, "m_FontData", kHideInEditorMask);
    transfer.Align();
    // The size is stored as a float but held as an int32, so it passes through a local. Writing
    // leaves the field untouched; reading goes through the range check.
    float fontSize = (float)m_FontSize;
    transfer.Transfer(fontSize, "m_FontSize", kHideInEditorMask);
    if constexpr (TransferFunction::kIsReading)
        SetStoredFontSize(fontSize);
    transfer.Transfer(m_Ascent, "m_Ascent", kHideInEditorMask);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", kHideInEditorMask);
    transfer.Transfer(m_FontNames, "m_FontNames", kHideInEditorMask);
    transfer.Transfer(m_FallbackFonts, "m_FallbackFonts", kHideInEditorMask);
    transfer.Align();
    transfer.Transfer(m_FontRenderingMode, "m_FontRenderingMode");
}
ORMEL_IMPLEMENT_TRANSFER(Font)

void Font::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    if (m_PixelScale < 0.0f)
    {
        // An older layout kept the scale in texture pixels.
        Texture* texture = m_Texture;
        // Without a texture of its own, the font takes the width from its material's main texture.
        // If that is missing too, the scale stays 1 and the advances and line spacing keep their
        // values.
        if (texture == nullptr)
            texture = dynamic_pptr_cast<Texture>(PPtrToObject(GetFontMaterialMainTexture(m_DefaultMaterial)));
        float scale = 1.0f;
        // A stored -16 with a texture 256 wide gives 16 / 256 = 0.0625. Each entry then gets a
        // quad 16 wide and -16 high, and an advance of 0.5 becomes 8. The new scale is positive,
        // so a second AfterLoad does not convert again.
        if (texture != nullptr && texture->GetDataWidth() > 0)
            scale = -m_PixelScale / (float)texture->GetDataWidth();
        m_PixelScale = scale;
        for (CharacterInfo& info : m_CharacterRects)
        {
            info.vert = Rectf(0.0f, 0.0f, 1.0f / scale, -1.0f / scale);
            info.width /= scale;
        }
        m_LineSpacing /= scale;
    }
    // Spacing and padding place glyphs in the texture: a stored negative value would put a
    // glyph's pixels outside its rectangle.
    if (m_CharacterSpacing < 0 || m_CharacterPadding < 0)
    {
        const std::string message =
            std::string("Font '") + GetName() + "' has a negative character spacing or padding; 0 is used in its place.";
        ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, GetInstanceID(), 0);
        m_CharacterSpacing = std::max(m_CharacterSpacing, 0);
        m_CharacterPadding = std::max(m_CharacterPadding, 0);
    }
    RebuildCharacterLookup();
    if (IsDynamic())
    {
        if (m_FontNames.empty())
        {
            ErrorString("Font does not contain font names!");
            m_FontNames.push_back("Arial");
        }
        LoadFontFaces();
        ResetCachedTexture();
    }
    // Skipped for a load from disk; otherwise the font may have changed under text that is already
    // laid out.
    if ((mode & kAfterLoadFromDisk) == 0)
        RefreshAllTextMeshes();
}

int32_t Font::GetCurrentFrame()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

// With conversion 2 (to lower case) and a start offset of 32, 'A' (65) becomes 97 and then index
// 65. Both conversions work on the low byte alone; without one the full code is kept. The
// subtraction is done unsigned so that it wraps instead of overflowing.
int32_t Font::CharacterToIndex(uint32_t character) const
{
    int32_t index;
    if (m_ConvertCase == 2 || m_ConvertCase == 1)
    {
        uint8_t low = (uint8_t)(character & 0xFF);
        if (m_ConvertCase == 2 && low >= 'A' && low <= 'Z')
            low = (uint8_t)(low + 32);
        else if (m_ConvertCase == 1 && low >= 'a' && low <= 'z')
            low = (uint8_t)(low - 32);
        index = (int8_t)low;
    }
    else
        index = (int32_t)character;
    return (int32_t)((uint32_t)index - (uint32_t)m_AsciiStartOffset);
}

// Shared by the queries below. In a font of size 16, a request for size 16 becomes 0 and, in style
// 0 with an index below 256, costs one table read; size 24 goes to the binary search. A font that
// is not dynamic reports an override and answers with its own size and style 0.
int32_t Font::FindCharacter(uint32_t character, int32_t size, int32_t style)
{
    if (size == m_FontSize)
        size = 0;
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        ErrorString(kOverridesForDynamicFontsOnly);
        size = 0;
        style = 0;
    }
    const int32_t index = CharacterToIndex(character);
    // The unsigned cast sends negative indices past the table, so one comparison checks both ends.
    if ((uint32_t)index < 256 && size == 0 && style == 0)
        return m_CharacterTable[index];
    auto found = std::lower_bound(m_SizedCharacterSet.begin(), m_SizedCharacterSet.end(), 0,
                                  [&](const SizedCharacterKey& key, int) {
                                      return SizedKeyLess(key.index, key.size, key.style, (uint32_t)index, size, style);
                                  });
    if (found != m_SizedCharacterSet.end() && found->index == (uint32_t)index && found->size == size &&
        found->style == style)
        return found->position;
    return -1;
}

// Does not mark the entry as used, unlike HasCharacter.
void Font::GetCharacterInfo(uint32_t character, int32_t size, int32_t style, Rectf& vert, Rectf& uv, bool& flipped)
{
    const int32_t position = FindCharacter(character, size, style);
    if (position < 0)
    {
        vert = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
        uv = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
        flipped = false;
        return;
    }
    const CharacterInfo& info = m_CharacterRects[position];
    vert = info.vert;
    uv = info.uv;
    flipped = info.flipped;
}

bool Font::HasCharacter(uint32_t character, int32_t size, int32_t style)
{
    return HasCharacter(character, size, style, GetCurrentFrame());
}

// The caller passes the frame so that a long text need not fetch it for each character. An absent
// character leaves no mark. Zero advance means absent only for entries that belong in the table; a
// sized or styled entry, or one of index 256 or more, counts as present even then.
bool Font::HasCharacter(uint32_t character, int32_t size, int32_t style, int32_t frame)
{
    const int32_t position = FindCharacter(character, size, style);
    if (position < 0)
        return false;
    CharacterInfo& info = m_CharacterRects[position];
    // A table entry without advance is a character no face had: it counts as absent.
    if ((uint32_t)info.index < 256 && info.size == 0 && info.style == 0 && info.width == 0.0f)
        return false;
    info.lastUsedFrame = frame;
    return true;
}

float Font::GetCharacterAdvance(uint32_t character, int32_t size, int32_t style)
{
    const int32_t position = FindCharacter(character, size, style);
    return position < 0 ? 0.0f : m_CharacterRects[position].width * m_Kerning;
}

// Scales in proportion: spacing 20 at font size 16 gives 40 for size 32. If either size is 0 the
// spacing is returned unscaled, which also avoids dividing by 0.
float Font::GetLineSpacing(int32_t size) const
{
    if (size != 0 && m_FontSize != 0)
        return (float)size * m_LineSpacing / (float)m_FontSize;
    return m_LineSpacing;
}

// The inverse of GetLineSpacing: with spacing 20 at font size 16, a line spacing of 40 gives back
// 32.
float Font::GetFontSizeForLineSpacing(float lineSpacing) const
{
    return (float)m_FontSize * lineSpacing / m_LineSpacing;
}

void Font::EnterInLookup(int32_t position)
{
    const CharacterInfo& info = m_CharacterRects[position];
    if ((uint32_t)info.index < 256 && info.size == 0 && info.style == 0)
    {
        // A later entry with the same index replaces the earlier one here, the opposite of the
        // sorted list below.
        m_CharacterTable[info.index] = position;
        return;
    }
    const uint32_t index = (uint32_t)info.index;
    auto place = std::lower_bound(m_SizedCharacterSet.begin(), m_SizedCharacterSet.end(), 0,
                                  [&](const SizedCharacterKey& key, int) {
                                      return SizedKeyLess(key.index, key.size, key.style, index, info.size, info.style);
                                  });
    // The first entry with a key keeps it.
    if (place != m_SizedCharacterSet.end() && place->index == index && place->size == info.size &&
        place->style == info.style)
        return;
    // Inserting at the lower bound keeps the list ascending without sorting it again.
    m_SizedCharacterSet.insert(place, SizedCharacterKey{index, info.size, info.style, position});
}

void Font::AddCharacter(uint32_t character, const Rectf& uv, const Rectf& vert, float advance, int32_t size,
                        int32_t style, bool flipped)
{
    CharacterInfo info;
    info.index = (int32_t)(character - (uint32_t)m_AsciiStartOffset);
    info.uv = uv;
    info.vert = vert;
    info.width = advance;
    // Same rule as in FindCharacter: the font's own size is kept as 0, or the entry would never be
    // found.
    info.size = size == m_FontSize ? 0 : size;
    info.style = style;
    info.lastUsedFrame = GetCurrentFrame();
    info.flipped = flipped;
    m_CharacterRects.push_back(info);
    // The entry must already be in the array, since EnterInLookup reads its key from there.
    EnterInLookup((int32_t)m_CharacterRects.size() - 1);
}

void Font::RebuildCharacterLookup()
{
    std::fill(std::begin(m_CharacterTable), std::end(m_CharacterTable), -1);
    m_SizedCharacterSet.clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        // An entry at position 5 without an index gets index 5, which with a start offset of 32
        // answers for character 37.
        if (m_CharacterRects[i].index == -1)
            m_CharacterRects[i].index = (int32_t)i;
        EnterInLookup((int32_t)i);
    }
}

// Covers the text meshes of all fonts, not just one. The cache is emptied first so that no mesh
// can pick up an old layout while it rebuilds.
void RefreshAllTextMeshes()
{
    // Every uv a layout holds may have moved.
    TextLayoutCache::Clear();
    dynamic_array<Object*> meshes(kMemTempAlloc);
    FindObjectsOfClass(kClassTextMesh, &meshes, false);
    for (Object* mesh : meshes)
        static_cast<TextMesh*>(mesh)->RebuildMesh();
}

// There is one slot for all fonts: a new callback replaces the previous one.
void SetFontTextureRebuiltCallback(FontTextureRebuiltCallback callback)
{
    s_TextureRebuiltCallback = callback;
}

// Calls only the installed callback; refreshing layouts and meshes is the separate work of
// RefreshAllTextMeshes.
void Font::NotifyTextureRebuilt()
{
    if (s_TextureRebuiltCallback != nullptr)
        s_TextureRebuiltCallback(*this);
}

ORMEL_IMPLEMENT_CLASS(Font, InitializeFontEngine, nullptr, CleanupFontEngine);
