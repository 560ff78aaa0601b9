/*
 * Lays out a string into vertices, character cursors and lines placed around a pivot. Populate
 * makes one layout attempt, or with best fit searches the size range by halving, each attempt
 * reusing the same vertex array and scratch. The last attempt's results are then shifted by the
 * anchor offset and flipped vertically, and cursors get the same shift as vertices so that both
 * stay aligned.
 */
#include "Runtime/IMGUI/TextGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "Runtime/IMGUI/TextLayout.h"
#include "Runtime/IMGUI/TextLayoutGenerator.h"

namespace
{
float SnapIf(bool pixelCorrect, float value)
{
    // Halves go up on both sides of zero: 2.5 gives 3, -2.5 gives -2.
    return pixelCorrect ? std::floor(value + 0.5f) : value;
}

bool IsAnchor(int32_t anchor)
{
    return anchor >= kTextAnchorUpperLeft && anchor <= kTextAnchorLowerRight;
}

// The vertices sized for the text, new ones the default vertex: every attempt of the search
// writes into the same array.
void SizeVertices(dynamic_array<UIVertex>& vertices, size_t utf8Bytes)
{
    // Room for one quad per UTF-8 byte and one more: 5 bytes give 24 vertices.
    vertices.resize_initialized(4 * utf8Bytes + 4, DefaultUIVertex());
}
} // namespace

UIVertex DefaultUIVertex()
{
    UIVertex vertex;
    vertex.position = Vector3f(0.0f, 0.0f, 0.0f);
    vertex.normal = Vector3f(0.0f, 0.0f, -1.0f);
    vertex.color = ColorRGBA32(255, 255, 255, 255);
    vertex.uv0 = Vector2f(0.0f, 0.0f);
    vertex.uv1 = Vector2f(0.0f, 0.0f);
    vertex.tangent = Vector4f(1.0f, 0.0f, 0.0f, -1.0f);
    return vertex;
}

Vector2f GetTextAnchorOffset(const Vector2f& size, int32_t anchor, const Vector2f& pivot, bool pixelCorrect,
                             float freeHeight)
{
    // Anchors count row by row, so 5 is column 2 of row 1; a value out of range is placed as
    // column 0, row 0.
    const int32_t column = IsAnchor(anchor) ? anchor % 3 : 0;
    const int32_t row = IsAnchor(anchor) ? anchor / 3 : 0;
    const float x0 = column == 0 ? 0.0f : SnapIf(pixelCorrect, column == 1 ? size.x / 2.0f : size.x);
    const float y0 = row == 0 ? 0.0f : SnapIf(pixelCorrect, row == 1 ? freeHeight / 2.0f : freeHeight);
    // The pivot's y counts from the bottom while the offset counts from the top, hence 1 -
    // pivot.y. A 100 by 40 box with anchor 4, pivot (0.5, 0.5) and free height 20 gives (50 - 50,
    // 10 - 20) = (0, -10).
    return Vector2f(x0 - pivot.x * size.x, y0 - (1.0f - pivot.y) * size.y);
}

NativeTextGenerator::NativeTextGenerator()
    : m_Vertices(kMemDynamicArray), m_Characters(kMemDynamicArray), m_Lines(kMemDynamicArray), m_Units(kMemFont)
{
}

void NativeTextGenerator::Populate(const std::string& text, Font* font, const TextGenerationSettings& settings)
{
    // Set again only at the very end, so an early return reads as not generated although the
    // arrays still hold the earlier run's contents.
    m_Generated = false;
    TextLayoutFonts* fonts = GetTextLayoutFonts();
    if (font == nullptr || fonts == nullptr)
        return;
    int32_t anchor = settings.textAnchor;
    const int32_t alignment = TextAnchorColumn(anchor);

    const float largest = std::numeric_limits<float>::max();
    const bool verticalOverflow = settings.verticalOverflow == kTextWrapModeOverflow;
    const bool horizontalOverflow = settings.horizontalOverflow == kTextWrapModeOverflow;
    const Vector2f extents(horizontalOverflow ? largest : settings.generationExtents.x,
                           verticalOverflow ? largest : settings.generationExtents.y);
    const float heightLimit = extents.y;

    TextLayoutFontMetrics metrics;
    fonts->GetMetrics(*font, metrics);
    const bool bestFit = settings.resizeTextForBestFit;
    const int32_t minimum = settings.resizeTextMinSize;
    // Keeps the range valid for std::clamp, which needs its lower bound not above the upper:
    // minimum 10 with maximum 5 gives 10 to 10.
    const int32_t upper = std::max(settings.resizeTextMinSize, settings.resizeTextMaxSize);
    int32_t startSize = settings.fontSize != 0 ? settings.fontSize : metrics.fontSize;
    if (bestFit)
        startSize = std::clamp(startSize, minimum, upper);

    SizeVertices(m_Vertices, text.size());
    // A UTF-8 text never has more UTF-16 units than bytes.
    m_Units.resize_uninitialized(text.size() + 1);
    const UTF16String units = UTF16String::ConvertInto(text, m_Units.data(), m_Units.size());

    TextLayoutSettings layout;
    layout.color = settings.color;
    layout.size = startSize;
    layout.extents = extents;
    layout.richText = settings.richText;
    layout.style = settings.fontStyle;
    layout.lineSpacing = settings.lineSpacing;
    layout.alignment = alignment;
    layout.tabSize = 4;
    layout.pixelCorrect = true;
    layout.allowVerticalOverflow = settings.generateOutOfBounds;

    // 64 bits: the range may reach either end of the 32-bit sizes.
    int64_t size = startSize, best = startSize, low = minimum, high = upper;
    // Declared outside the loop because the bounds, cursors and lines of the last attempt are read
    // after it.
    std::optional<TextLayoutGenerator<UIVertex>> generator;
    // With sizes 10 to 40, start 14 and 24 the largest that fits, the attempts are 14, 27, 20, 23,
    // 25, 24, and then 24 once more as the final layout. Rounding the midpoint up keeps it above
    // low, so the range shrinks with every attempt.
    for (bool done = false;;)
    {
        // The layout keeps the start size and takes the attempt's size as a factor: 21 from a
        // start of 14 is 1.5. A start size of 0 must not divide.
        layout.scale = startSize != 0 ? (float)size / (float)startSize : 1.0f;
        // The attempt before gives the scratch back first.
        generator.reset();
        generator.emplace(units, *font, *fonts, layout, m_Vertices, &m_Scratch);
        const bool ok = generator->Prepare() && generator->Generate();
        // Without best fit the first attempt stands, whether it succeeded or not.
        if (!bestFit || done)
            break;
        if (ok)
            best = low = size;
        else
            high = size - 1;
        if (high < low)
            low = high = minimum;
        SizeVertices(m_Vertices, text.size());
        if (high == low)
        {
            done = true;
            size = best;
        }
        else
            size = low + (high - low + 1) / 2;
    }

    m_FontSizeUsedForBestFit = (int32_t)size;
    // A run that ended on a line higher than the box starts at the box's top.
    if (generator->GetCurrentLineHeight() > heightLimit && anchor >= kTextAnchorMiddleLeft &&
        anchor <= kTextAnchorLowerRight)
        anchor %= 3;

    const Rectf bounds = generator->GetBounds();
    const Vector2f box(horizontalOverflow && settings.updateBounds ? bounds.width : settings.generationExtents.x,
                       verticalOverflow && settings.updateBounds ? bounds.height : settings.generationExtents.y);
    m_RectExtentsSize = box;
    // The free height is negative when the text is taller than the box: box 40 and text 60 give
    // -20, so a middle anchor overhangs 10 at each end.
    const Vector2f offset = GetTextAnchorOffset(box, anchor, settings.pivot, true, box.y - bounds.height);

    const size_t vertexCount = generator->GetVertexCount();
    for (size_t v = 0; v < vertexCount; ++v)
    {
        Vector3f& position = m_Vertices[v].position;
        position.x += offset.x;
        // Turns the layout's downward y into an upward one: with offset -10, y 0 becomes 10 and y
        // 20 becomes -10.
        position.y = -(position.y + offset.y);
    }
    m_Vertices.resize_uninitialized(vertexCount);
    m_VertexCount = (int32_t)vertexCount;

    const dynamic_array<Vector2f>& cursors = generator->GetCursorPositions();
    const dynamic_array<float>& advances = generator->GetAdvances();
    m_Characters.resize_uninitialized(cursors.size());
    // Advances are read by the cursors' index, so both arrays must run in parallel, as must line
    // starts and heights below.
    for (size_t j = 0; j < cursors.size(); ++j)
        m_Characters[j] = UICharInfo{Vector2f(cursors[j].x + offset.x, -(cursors[j].y + offset.y)), advances[j]};
    const dynamic_array<int32_t>& starts = generator->GetLineStarts();
    const dynamic_array<float>& heights = generator->GetLineHeights();
    m_Lines.resize_uninitialized(starts.size());
    for (size_t line = 0; line < starts.size(); ++line)
        m_Lines[line] = UILineInfo{starts[line], TextLayoutFloatToInt(heights[line])};
    m_Generated = true;
}
