#pragma once
// The one text layout of the engine: a run of UTF-16 text in one font becomes glyph quads,
// line by line, with word wrap, tab stops, kerning, rich-text markup (sizes, styles, colours,
// materials and image quads) and horizontal alignment. The layout cache (TextLayout.h) and the
// script-side text generator (TextGenerator.h) run it.
//
// Layout space: x to the right from 0 at every line's start, then moved by the alignment (a
// centred line is centred on 0, a right-aligned one ends at 0); y from 0 at the first line's
// top, growing by each finished line's height. Character i owns vertices 4i to 4i + 3; spaces,
// tabs, line ends, markup and characters the font lacks get degenerate quads (position only),
// so quads move per character without any look-up. Indices are 16-bit: at most 16382
// characters are laid out.
//
// A generator is short-lived: construct, `Prepare`, `Generate`, read, destroy. It borrows the
// text and the vertex output, which the caller keeps alive meanwhile. A caller that lays texts
// out again and again (a label rebuilt every frame) lends it a scratch as well, whose arrays the
// generator works in and hands back with their memory when it goes. Main thread only.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/PositionColorUVVertex.h"
#include "Runtime/IMGUI/TextFormatChange.h"
#include "Runtime/IMGUI/TextFormatStack.h"
#include "Runtime/IMGUI/TextLayoutFonts.h"
#include "Runtime/IMGUI/UIVertex.h"
#include "Runtime/IMGUI/UTF16String.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

// The most characters a layout places (4 × 16382 + 3 is the last 16-bit vertex index used).
inline constexpr int32_t kTextLayoutMaxCharacters = 16382;
// Index lists, one per material of markup.
inline constexpr int32_t kTextLayoutMaxMaterials = 8;

// What the generator is given.
struct TextLayoutSettings
{
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    // 0: the font's own size.
    int32_t size = 0;
    // Wrap width (0 or less: no wrapping) and maximum height.
    Vector2f extents = Vector2f(0.0f, 0.0f);
    bool richText = false;
    // FontStyle: 0 normal, 1 bold, 2 italic, 3 both.
    int32_t style = 0;
    float lineSpacing = 1.0f;
    // On the size and on markup sizes (best fit).
    float scale = 1.0f;
    // 0 left, 1 centre, 2 right; anything else aligns nothing.
    int32_t alignment = 0;
    // In space widths.
    int32_t tabSize = 4;
    bool pixelCorrect = false;
    bool allowVerticalOverflow = false;
};

// The working arrays of a layout, kept by a caller between generators; one generator at a time
// works in it.
struct TextLayoutScratch
{
    dynamic_array<TextFormatChange> changes{kMemFont};
    dynamic_array<TextFormatChange> requested{kMemFont};
    dynamic_array<uint16_t> indices[kTextLayoutMaxMaterials];
    dynamic_array<Vector2f> cursorPositions{kMemFont};
    dynamic_array<float> advances{kMemFont};
    dynamic_array<float> heights{kMemFont};
    dynamic_array<int32_t> lineStarts{kMemFont};
    dynamic_array<float> lineHeights{kMemFont};
};

template <class Vertex>
class TextLayoutGenerator
{
public:
    TextLayoutGenerator(const UTF16String& text, Font& font, TextLayoutFonts& fonts, const TextLayoutSettings& settings,
                        dynamic_array<Vertex>& output, TextLayoutScratch* scratch = nullptr);
    ~TextLayoutGenerator();
    TextLayoutGenerator(const TextLayoutGenerator&) = delete;
    TextLayoutGenerator& operator=(const TextLayoutGenerator&) = delete;

    // Parses markup, asks the font for the characters, sizes every array from the text; false
    // when even the base line is higher than the maximum height.
    bool Prepare();
    // Lays the text out; false when a line did not fit the maximum height.
    bool Generate();
    // The block: y 0, the sum of the line heights, and the widest line placed by the alignment.
    Rectf GetBounds() const;

    // Characters laid out (n): the text's length, at most kTextLayoutMaxCharacters.
    int32_t GetCharacterCount() const { return m_CharacterCount; }
    // Vertices written from the output's start.
    size_t GetVertexCount() const { return m_WritePosition; }
    int32_t GetMaterialCount() const { return m_MaterialCount; }
    dynamic_array<uint16_t>& GetIndices(int32_t material) { return m_Indices[material]; }
    // n + 1 entries each: where each character's pen starts, and its advance.
    const dynamic_array<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    const dynamic_array<float>& GetAdvances() const { return m_Advances; }
    const dynamic_array<int32_t>& GetLineStarts() const { return m_LineStarts; }
    const dynamic_array<float>& GetLineHeights() const { return m_LineHeights; }
    // The height of the line the run ended on.
    float GetCurrentLineHeight() const { return m_LineHeight; }
    int32_t GetPixelSize() const { return m_PixelSize; }

private:
    float Snapped(float value) const;
    float LineHeightAtSize(int32_t size);
    void ApplyFormatChanges();
    void AddImage(const TextFormatChange& change);
    bool AddSpace();
    bool AddTab();
    bool NewLine();
    bool AddCharacter(uint16_t character);
    void StartLine(int32_t first);
    void AlignLine(int32_t first, int32_t count, float width);
    float GetLineOffset();
    void OffsetCharacters(int32_t first, int32_t last, float dx, float dy, bool cursors);
    void WriteDegenerateQuad();
    void AddQuadIndices(int32_t character, int32_t material);
    float LargestHeight(int32_t first, int32_t last) const;
    // Trades the working arrays with the scratch's (their contents are not kept).
    void SwapScratch();

    UTF16String m_Text;
    Font& m_Font;
    TextLayoutFonts& m_Fonts;
    TextLayoutFontMetrics m_Metrics;
    TextLayoutSettings m_Settings;
    dynamic_array<Vertex>& m_Vertices;
    int32_t m_PixelSize = 0;
    float m_TabWidth = 0.0f;

    TextLayoutScratch* m_Scratch;
    dynamic_array<TextFormatChange> m_Changes;
    // The copy of the changes the font walks.
    dynamic_array<TextFormatChange> m_Requested;
    size_t m_NextChange = 0;
    TextFormatStack m_Formats;
    dynamic_array<uint16_t> m_Indices[kTextLayoutMaxMaterials];
    int32_t m_MaterialCount = 1;
    dynamic_array<Vector2f> m_CursorPositions;
    dynamic_array<float> m_Advances;
    dynamic_array<float> m_Heights;
    dynamic_array<int32_t> m_LineStarts;
    dynamic_array<float> m_LineHeights;
    int32_t m_CharacterCount = 0;
    size_t m_WritePosition = 0;
    float m_BaseLineHeight = 0.0f;
    bool m_Fits = false;

    // The running state.
    int32_t m_Index = 0;
    int32_t m_Previous = -1;
    float m_PenX = 0.0f, m_PenY = 0.0f, m_PenZ = 0.0f;
    int32_t m_LineStart = 0;
    float m_LineHeight = 0.0f;
    float m_LineWidth = 0.0f;
    float m_MaxWidth = 0.0f;
    int32_t m_WordStart = 0;
    float m_WordX = 0.0f;
    float m_WordWidth = 0.0f;
    float m_WhitespaceX = 0.0f;
    float m_WhitespaceWidth = 0.0f;
    int32_t m_WhitespaceCount = 0;
};

// A float as a 32-bit integer for sizes and counts: rounded toward zero, NaN as 0, held at the
// ends of the range.
int32_t TextLayoutFloatToInt(float value);

extern template class TextLayoutGenerator<PositionColorUVVertex>;
extern template class TextLayoutGenerator<UIVertex>;
