#pragma once
// The native record behind the script-side text generator (OrmelEngine.TextGenerator) that the
// canvas UI's texts and input fields fill: `Populate` lays a text out for a box of given size
// with the text layout generator, optionally searching the largest font size that fits the
// box (best fit), places the block in the box by its anchor and pivot, and keeps vertices,
// per-character and per-line information.
//
// Output space: x to the right, y upwards, the origin at the box's pivot point.
//
// Main thread only.

#include <cstdint>
#include <string>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/IMGUI/TextLayoutGenerator.h"
#include "Runtime/IMGUI/UIVertex.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"

class Font;

struct UICharInfo
{
    Vector2f cursorPos;
    float charWidth;
};

struct UILineInfo
{
    int32_t startCharIdx;
    int32_t height;
};

// HorizontalWrapMode and VerticalWrapMode.
enum TextWrapMode : int32_t
{
    kTextWrapModeWrap = 0,
    kTextWrapModeTruncate = 0,
    kTextWrapModeOverflow = 1
};

// The script value OrmelEngine.TextGenerationSettings, less the font and the text.
struct TextGenerationSettings
{
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int32_t fontSize = 0;
    float lineSpacing = 1.0f;
    int32_t fontStyle = 0;
    bool richText = false;
    bool resizeTextForBestFit = false;
    int32_t resizeTextMinSize = 0;
    int32_t resizeTextMaxSize = 0;
    int32_t verticalOverflow = kTextWrapModeTruncate;
    int32_t horizontalOverflow = kTextWrapModeWrap;
    bool updateBounds = false;
    int32_t textAnchor = 0;
    Vector2f generationExtents = Vector2f(0.0f, 0.0f);
    Vector2f pivot = Vector2f(0.0f, 0.0f);
    bool generateOutOfBounds = false;
};

// The vertex the layout leaves untouched: normal (0, 0, -1), white, tangent (1, 0, 0, -1).
UIVertex DefaultUIVertex();

// Where a block goes in a box of the size for the anchor and pivot: the column's x (0, half or
// all of the width) and the row's y (0, half or all of the free height) less the pivot's share
// of the box; anchors outside 0 to 8 act as the upper left. Snapped to whole pixels when asked.
Vector2f GetTextAnchorOffset(const Vector2f& size, int32_t anchor, const Vector2f& pivot, bool pixelCorrect,
                             float freeHeight);

class NativeTextGenerator
{
public:
    NativeTextGenerator();

    // Replaces the whole content; with no font (or no fonts' access) nothing is generated and
    // the previous arrays stay. The text is UTF-8.
    void Populate(const std::string& text, Font* font, const TextGenerationSettings& settings);

    bool IsGenerated() const { return m_Generated; }
    const dynamic_array<UIVertex>& GetVertices() const { return m_Vertices; }
    const dynamic_array<UICharInfo>& GetCharacters() const { return m_Characters; }
    const dynamic_array<UILineInfo>& GetLines() const { return m_Lines; }
    // The counts answer 0 while nothing is generated.
    int32_t GetVertexCount() const { return m_Generated ? m_VertexCount : 0; }
    int32_t GetCharacterCount() const { return m_Generated ? (int32_t)m_Characters.size() : 0; }
    int32_t GetLineCount() const { return m_Generated ? (int32_t)m_Lines.size() : 0; }
    // The size of the box the text was placed in.
    const Vector2f& GetRectExtentsSize() const { return m_RectExtentsSize; }
    int32_t GetFontSizeUsedForBestFit() const { return m_FontSizeUsedForBestFit; }

private:
    dynamic_array<UIVertex> m_Vertices;
    dynamic_array<UICharInfo> m_Characters;
    dynamic_array<UILineInfo> m_Lines;
    // Kept between texts, so that a text rebuilt every frame lays out in the same memory.
    dynamic_array<uint16_t> m_Units;
    TextLayoutScratch m_Scratch;
    bool m_Generated = false;
    Vector2f m_RectExtentsSize = Vector2f(0.0f, 0.0f);
    int32_t m_VertexCount = 0;
    int32_t m_FontSizeUsedForBestFit = 0;
};
