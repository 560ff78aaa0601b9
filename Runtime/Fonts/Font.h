#pragma once
// The font asset that every text is drawn with. A font holds a table of characters; each entry
// says where the character's picture lies in the font's texture (uv), where its quad lies from
// the pen on the baseline (vert, pixels at the font's size) and how far the pen moves (the
// advance). Two kinds:
// - a bitmap font: table and texture are made when the asset is built and never change;
// - a dynamic font (m_ConvertCase -2): it keeps the bytes of a TrueType or OpenType file and
//   the family names it wants; characters are rendered with FreeType into its Alpha8 texture
//   as text asks for them (DynamicFont.cpp), and faces it lacks are looked for in its fallback
//   fonts and the system's fonts (SystemFonts.h).
//
// Main thread only.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Transfer/SerializeTraits.h"
#include "Runtime/Core/Transfer/SerializeTraitsMath.h"
#include "Runtime/Fonts/FontMaterial.h"
#include "Runtime/Math/Rect.h"

class Texture;
class Texture2D;
struct TextFormatChange;
struct FT_FaceRec_;

// OrmelEngine.FontStyle bits.
enum FontStyleBits : int32_t
{
    kFontStyleNormal = 0,
    kFontStyleBold = 1,
    kFontStyleItalic = 2,
    kFontStyleBoldAndItalic = 3
};

// One character of a font's table.
struct CharacterInfo
{
    // The character code after case conversion minus the ASCII start offset; -1 when empty.
    int32_t index = -1;
    Rectf uv = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    Rectf vert = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    // The advance.
    float width = 0.0f;
    // 0: the font's own size.
    int32_t size = 0;
    int32_t style = 0;
    int32_t lastUsedFrame = 0;
    // The picture is stored turned across its anti-diagonal: whoever maps uv onto the quad
    // exchanges its axes.
    bool flipped = false;

    static const char* GetTypeString() { return "CharacterInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        uint32_t storedIndex = (uint32_t)index;
        transfer.Transfer(storedIndex, "index");
        index = (int32_t)storedIndex;
        transfer.Transfer(uv, "uv");
        transfer.Transfer(vert, "vert");
        transfer.Transfer(width, "width");
        transfer.Transfer(flipped, "flipped");
        transfer.Align();
    }
};

// Kerning amounts by (first, second) character, in the order stored; looked up by binary
// search, so the stored order is ascending.
typedef std::pair<std::pair<uint16_t, uint16_t>, float> KerningValue;
struct KerningValues : dynamic_array<KerningValue>
{
    KerningValues() : dynamic_array<KerningValue>(kMemFont) {}
};
template <>
struct SerializeTraits<KerningValues> : SerializeTraitsForSequence<KerningValues>
{
    static const char* GetTypeString() { return "map"; }
};

// A rectangle taken in the current block of a dynamic font's texture, and a free corner.
struct FontPackedRect
{
    int32_t x, y, width, height;
};
struct FontCorner
{
    int32_t x, y;
    bool operator==(const FontCorner& other) const { return x == other.x && y == other.y; }
};
// By x + y, then x.
struct FontCornerLess
{
    bool operator()(const FontCorner& a, const FontCorner& b) const
    {
        const int64_t sumA = (int64_t)a.x + a.y, sumB = (int64_t)b.x + b.y;
        return sumA != sumB ? sumA < sumB : a.x < b.x;
    }
};
typedef std::set<FontCorner, FontCornerLess> FontCornerSet;

// (family name, style) keys in the order of std::pair's own comparison, found also by a
// (string_view, style) pair: a face is looked up for every character a font lays out, and a
// key built for each look-up copied the family name every time.
struct FontFaceKeyLess
{
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const
    {
        const int order = std::string_view(a.first).compare(std::string_view(b.first));
        return order != 0 ? order < 0 : a.second < b.second;
    }
};

// A font's open FreeType faces by (family name, style); a null face is a key that was tried
// and could not be opened.
typedef std::map<std::pair<std::string, int32_t>, FT_FaceRec_*, FontFaceKeyLess> FontFaceMap;

class Font : public NamedObject
{
    ORMEL_DECLARE_OBJECT(Font, NamedObject)
    ORMEL_DECLARE_SERIALIZE(Font)
public:
    static constexpr int32_t kDynamicConvertCase = -2;

    explicit Font(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~Font() override;

    // Converts an older layout (a negative pixel scale), rebuilds the lookup, opens a dynamic
    // font's faces and clears its texture; text meshes then lay out again unless bit 0 of the
    // mode is set.
    void AfterLoad(AfterLoadMode mode) override;
    // Kerning 1, line spacing 0.1, ASCII start offset 0, case conversion 0.
    void Reset() override;

    bool IsDynamic() const { return m_ConvertCase == kDynamicConvertCase; }

    // ---- The character table (in all queries size 0, or the font's own size, means the
    // font's size; style is FontStyle bits).
    int32_t CharacterToIndex(uint32_t character) const;
    // The entry's vertex and uv rectangles and its flipped mark; zeros and false without one.
    void GetCharacterInfo(uint32_t character, int32_t size, int32_t style, Rectf& vert, Rectf& uv, bool& flipped);
    // Whether the entry exists (a table entry of index below 256 only with a non-zero advance);
    // an existing entry is marked used this frame.
    bool HasCharacter(uint32_t character, int32_t size, int32_t style);
    // The advance times m_Kerning; 0 without an entry.
    float GetCharacterAdvance(uint32_t character, int32_t size, int32_t style);
    float GetLineSpacing(int32_t size) const;
    float GetFontSizeForLineSpacing(float lineSpacing) const;
    // Appends an entry (index = character - ASCII start offset, used this frame) and enters it
    // in the lookup.
    void AddCharacter(uint32_t character, const Rectf& uv, const Rectf& vert, float advance, int32_t size, int32_t style,
                      bool flipped);
    // Empties the lookup and enters every entry again; an entry of index -1 first gets its
    // position as index.
    void RebuildCharacterLookup();

    // ---- Dynamic fonts (DynamicFont.cpp).
    // Ensures every character of the UTF-16 text is in the table at its size and style,
    // following the rich-text changes; renders and packs the missing ones, rebuilding and
    // growing the texture when they do not fit. True at once for a bitmap font; false when the
    // texture cannot be made.
    bool RequestCharactersInTexture(const uint16_t* text, int32_t length, int32_t size, int32_t style,
                                    const TextFormatChange* changes = nullptr, int32_t changeCount = 0);
    // Opens face 0 of m_FontData.
    void LoadFontFaces();
    // Empties the table and clears the texture at the current size; false when the size is
    // beyond the largest allowed side or there is no Texture2D.
    bool ResetCachedTexture();
    // Whether the text drawn in this font shows the character as a glyph: a dynamic font asks
    // its faces, its fallbacks, the system's and the built-in font's as rendering does; a bitmap
    // font its table. A character none has is drawn as nothing.
    bool CanDraw(uint32_t character, int32_t style);
    // Renders one character and packs it; false when it does not fit.
    bool AddCharacterToTexture(uint32_t character, int32_t size, int32_t style);
    void GrowTexture(int32_t maxSize);
    void ResetPacking();
    bool IsRectFree(const FontPackedRect& rect) const;
    // The largest side a dynamic font's texture may have: the device's limit, at most 4096.
    static int32_t GetLargestTextureSide();

    // ---- Fields.
    int32_t GetAsciiStartOffset() const { return m_AsciiStartOffset; }
    void SetAsciiStartOffset(int32_t offset) { m_AsciiStartOffset = offset; }
    int32_t GetConvertCase() const { return m_ConvertCase; }
    void SetConvertCase(int32_t convertCase) { m_ConvertCase = convertCase; }
    int32_t GetFontSize() const { return m_FontSize; }
    void SetFontSize(int32_t size) { m_FontSize = size; }
    float GetKerning() const { return m_Kerning; }
    void SetKerning(float kerning) { m_Kerning = kerning; }
    float GetLineSpacingField() const { return m_LineSpacing; }
    void SetLineSpacing(float lineSpacing) { m_LineSpacing = lineSpacing; }
    int32_t GetCharacterSpacing() const { return m_CharacterSpacing; }
    void SetCharacterSpacing(int32_t spacing) { m_CharacterSpacing = spacing; }
    int32_t GetCharacterPadding() const { return m_CharacterPadding; }
    void SetCharacterPadding(int32_t padding) { m_CharacterPadding = padding; }
    float GetPixelScale() const { return m_PixelScale; }
    void SetPixelScale(float scale) { m_PixelScale = scale; }
    float GetAscent() const { return m_Ascent; }
    void SetAscent(float ascent) { m_Ascent = ascent; }
    uint32_t GetDefaultStyle() const { return m_DefaultStyle; }
    void SetDefaultStyle(uint32_t style) { m_DefaultStyle = style; }
    int32_t GetFontRenderingMode() const { return m_FontRenderingMode; }
    void SetFontRenderingMode(int32_t mode) { m_FontRenderingMode = mode; }
    PPtr<FontMaterial> GetDefaultMaterial() const { return m_DefaultMaterial; }
    void SetDefaultMaterial(PPtr<FontMaterial> material) { m_DefaultMaterial = material; }
    PPtr<Texture> GetTexture() const { return m_Texture; }
    void SetTexture(PPtr<Texture> texture) { m_Texture = texture; }
    const dynamic_array<char>& GetFontData() const { return m_FontData; }
    // Only while the font has no faces open: FreeType reads the faces from these bytes.
    void SetFontData(const void* bytes, size_t count);
    const std::vector<std::string>& GetFontNames() const { return m_FontNames; }
    void SetFontNames(const std::vector<std::string>& names) { m_FontNames = names; }
    const std::vector<PPtr<Font>>& GetFallbackFonts() const { return m_FallbackFonts; }
    void SetFallbackFonts(const std::vector<PPtr<Font>>& fonts) { m_FallbackFonts = fonts; }
    const KerningValues& GetKerningValues() const { return m_KerningValues; }
    KerningValues& GetKerningValues() { return m_KerningValues; }
    const dynamic_array<CharacterInfo>& GetCharacterRects() const { return m_CharacterRects; }
    dynamic_array<CharacterInfo>& GetCharacterRects() { return m_CharacterRects; }
    FontFaceMap& GetFaces() { return m_Faces; }

    // The packing state.
    uint32_t GetTexWidth() const { return m_TexWidth; }
    uint32_t GetTexHeight() const { return m_TexHeight; }
    void SetTexSize(uint32_t width, uint32_t height)
    {
        m_TexWidth = width;
        m_TexHeight = height;
    }
    int32_t GetBlockSize() const { return m_BlockSize; }
    int32_t GetBlockIndex() const { return m_BlockIndex; }
    const dynamic_array<FontPackedRect>& GetPackedRects() const { return m_PackedRects; }
    const FontCornerSet& GetFreeCorners() const { return m_FreeCorners; }

    // The frame counter that marks characters used: the time manager's frame count, 0 without
    // one.
    static int32_t GetCurrentFrame();

private:
    // The entry's position in m_CharacterRects after the size and style rules; -1 without one.
    int32_t FindCharacter(uint32_t character, int32_t size, int32_t style);
    // HasCharacter with the frame given: the request walks thousands of characters a frame,
    // and the common one is a table entry of the font's own size.
    bool IsCharacterPresent(uint32_t character, int32_t size, int32_t style, int32_t frame)
    {
        // Read into locals: the store below would otherwise make the compiler read the
        // members again for every character.
        const uint32_t index = character - (uint32_t)m_AsciiStartOffset;
        const int32_t fontSize = m_FontSize, convertCase = m_ConvertCase;
        if ((size == 0 || size == fontSize) && style == 0 && index < 256 && convertCase != 1 && convertCase != 2)
        {
            const int32_t position = m_CharacterTable[index];
            if (position < 0)
                return false;
            CharacterInfo& info = m_CharacterRects.data()[position];
            if (info.width == 0.0f)
                return false;
            info.lastUsedFrame = frame;
            return true;
        }
        return HasCharacter(character, size, style, frame);
    }
    bool HasCharacter(uint32_t character, int32_t size, int32_t style, int32_t frame);
    // From the start of a text without format changes, the characters present at the font's
    // own size and style 0, marked used; the position of the first one that is not.
    int64_t SkipPresentCharacters(const uint16_t* text, int64_t count, int32_t size, int32_t style, int32_t frame,
                                  int32_t& maxSize);
    void EnterInLookup(int32_t position);
    void CloseFaces();
    // A stored size that is not a finite number of 0 or more is reported and read as 0.
    void SetStoredFontSize(float size);
    // The requested text followed by the codes of the entries used this frame, with their
    // sizes and styles.
    void CollectUsedCharacters(std::vector<uint32_t>& text, std::vector<int32_t>& sizes,
                               std::vector<int32_t>& styles) const;
    // Text layouts and text meshes lay out again, then (outermost rebuild only) the script
    // callback.
    void NotifyTextureRebuilt();
    // The texture as a Texture2D, or null.
    Texture2D* GetTexture2D() const;
    void UploadGlyph(Texture2D& texture, const uint8_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height);

    KerningValues m_KerningValues;
    float m_Kerning;
    float m_LineSpacing;
    int32_t m_CharacterSpacing;
    int32_t m_CharacterPadding;
    int32_t m_AsciiStartOffset;
    int32_t m_FontSize;
    int32_t m_ConvertCase;
    PPtr<FontMaterial> m_DefaultMaterial;
    PPtr<Texture> m_Texture;
    float m_PixelScale;
    dynamic_array<CharacterInfo> m_CharacterRects;
    // The lookup refers to entries of m_CharacterRects by position, so that marking a found
    // entry used marks the entry a rebuild keeps. Sized entries: (index as unsigned, size,
    // style) ascending; table: index 0-255 at size 0 and style 0, -1 when empty.
    struct SizedCharacterKey
    {
        uint32_t index;
        int32_t size;
        int32_t style;
        int32_t position;
    };
    dynamic_array<SizedCharacterKey> m_SizedCharacterSet;
    int32_t m_CharacterTable[256];
    dynamic_array<char> m_FontData;
    std::vector<std::string> m_FontNames;
    std::vector<PPtr<Font>> m_FallbackFonts;
    // Packing.
    dynamic_array<FontPackedRect> m_PackedRects;
    FontCornerSet m_FreeCorners;
    FontCornerSet::iterator m_CornerScanPosition;
    uint32_t m_TexWidth;
    uint32_t m_TexHeight;
    int32_t m_BlockSize;
    int32_t m_BlockIndex;
    uint32_t m_DefaultStyle;
    float m_Ascent;
    int32_t m_FontRenderingMode;
    FontFaceMap m_Faces;
};

// The text layouts go and every text mesh lays out again (after a dynamic font rebuilt its
// texture).
void RefreshAllTextMeshes();

// What a font does when its rebuilt texture makes laid-out text stale and the scripts must
// hear of it: the scripting side installs it (the font's script method
// "InvokeTextureRebuilt_Internal"); null calls nothing.
typedef void (*FontTextureRebuiltCallback)(Font& font);
void SetFontTextureRebuiltCallback(FontTextureRebuiltCallback callback);
