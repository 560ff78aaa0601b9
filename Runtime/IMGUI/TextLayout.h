#pragma once
// Laid-out text, cached: every text the immediate-mode GUI, the legacy GUI text and the text
// meshes draw is laid out once by the text layout generator (TextLayoutGenerator.h) and kept
// as finished vertices, per-material index lists, bounds and cursor positions, found again by
// every setting that shapes it. The immediate-mode GUI asks for the same texts every frame, so
// a hit costs a walk of the list and no allocation.
//
// Layout space has x to the right and y downwards from the block's first line; each line's x
// follows the alignment (a left-aligned line starts at 0, a centred one is centred on 0, a
// right-aligned one ends at 0). Callers place the block by its anchor (`GetAlignedPosition`)
// and draw it with the matrices and material of their own.
//
// The player loop expires entries unused for more than five frames once a frame; the cache is
// cleared when a dynamic font rebuilds its texture (every uv moved) and at clean-up. The fonts
// sit above this library and reach it through TextLayoutFonts.h.
//
// Main thread only.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/PositionColorUVVertex.h"
#include "Runtime/IMGUI/TextLayoutFonts.h"
#include "Runtime/IMGUI/UTF16String.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

class Font;
struct VertexChannelMap;

// One vertex of a cached layout: position (z 0), colour, first texture coordinate.
using TextLayoutVertex = PositionColorUVVertex;

// Anchors 0 to 8, row by row: upper left, upper centre, upper right, middle ..., lower ...
enum TextAnchor : int32_t
{
    kTextAnchorUpperLeft = 0,
    kTextAnchorUpperCenter,
    kTextAnchorUpperRight,
    kTextAnchorMiddleLeft,
    kTextAnchorMiddleCenter,
    kTextAnchorMiddleRight,
    kTextAnchorLowerLeft,
    kTextAnchorLowerCenter,
    kTextAnchorLowerRight,
    // Asked of the cache: any anchor and alignment do.
    kTextAnchorAny
};
// Line alignment: 0 left, 1 centre, 2 right; the cache takes 3 as the anchor's column.
enum TextAlignment : int32_t
{
    kTextAlignmentLeft = 0,
    kTextAlignmentCenter = 1,
    kTextAlignmentRight = 2,
    kTextAlignmentFromAnchor = 3
};

// The column of an anchor: 0 left, 1 centre, 2 right; left for values outside 0 to 8.
int32_t TextAnchorColumn(int32_t anchor);

class TextLayout
{
public:
    // What a layout is found by.
    struct Key
    {
        float wrapWidth = 0.0f;
        int32_t anchor = 0;
        int32_t alignment = 0;
        float lineSpacing = 1.0f;
        float tabSize = 4.0f;
        bool richText = false;
        int32_t font = 0;
        int32_t fontSize = 0;
        int32_t fontStyle = 0;
        ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
        bool pixelCorrect = false;
    };

    TextLayout(const Key& key, const UTF16String& text);
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Lays the text out in the font with the fonts' access.
    void Generate(Font& font, TextLayoutFonts& fonts);

    const Key& GetKey() const { return m_Key; }
    const UTF16String& GetText() const { return m_Text; }
    // The block's rectangle in layout space (x follows the alignment).
    const Rectf& GetBounds() const { return m_Bounds; }
    float GetWidth() const { return m_Bounds.width; }
    float GetHeight() const { return m_Bounds.height; }
    // Four vertices per character (n + 1 quads, the closing line end's included), in the order
    // top-left, top-right, bottom-right, bottom-left; characters that draw nothing are
    // degenerate.
    const dynamic_array<TextLayoutVertex>& GetVertices() const { return m_Vertices; }
    // One index list of triangles per material of markup (at least one).
    int32_t GetSubMeshCount() const { return m_SubMeshCount; }
    const dynamic_array<uint16_t>& GetIndices(int32_t subMesh) const { return m_Indices[subMesh]; }
    size_t GetIndexCount() const;
    // Nothing to draw: no triangle in any list.
    bool IsMeshEmpty() const { return GetIndexCount() == 0; }
    // n + 1 pen positions, one before each character and one after the last.
    const dynamic_array<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }

    // The block's origin inside the rectangle for the anchor: x at the rectangle's left, middle
    // or right, y at its top, or with the block's height left below it, half or all of that;
    // whole pixels when the layout is pixel-correct; (0, 0) for anchors outside 0 to 8.
    Vector2f GetAlignedPosition(const Rectf& rect) const;
    // Where the cursor before the character goes (the index held in the text).
    Vector2f GetCursorPosition(const Rectf& rect, int32_t index) const;
    // Draws the vertices and every list with the pass's channel map through the device's dynamic
    // vertex buffer and marks the layout used this frame. Nothing without a device or room in
    // the buffer.
    void Draw(const VertexChannelMap& channels);

    int32_t GetLastUsedFrame() const { return m_LastUsedFrame; }
    void MarkUsed();

private:
    static constexpr int32_t kMaxSubMeshes = 8;

    Key m_Key;
    UTF16String m_Text;
    Rectf m_Bounds = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    dynamic_array<TextLayoutVertex> m_Vertices;
    dynamic_array<uint16_t> m_Indices[kMaxSubMeshes];
    int32_t m_SubMeshCount = 1;
    dynamic_array<Vector2f> m_CursorPositions;
    int32_t m_LastUsedFrame = 0;
};

class TextLayoutCache
{
public:
    // The cached layout of the text (laid out on a miss), marked used this frame; null when no
    // font can be had (no font given and no built-in one, or no fonts' access). Alignment 3 is
    // the anchor's column; a font that is not dynamic is keyed and laid out at its own size and
    // style, warning "Font size and style overrides are only supported for dynamic fonts." on
    // the miss that asked for an override. The layout lives until the cache expires it or is
    // cleared.
    static TextLayout* Get(const UTF16String& text, Font* font, int32_t anchor, int32_t alignment, bool richText,
                           bool pixelCorrect, ColorRGBA32 color, int32_t fontSize, float wrapWidth, float tabSize,
                           float lineSpacing, int32_t fontStyle);
    // Destroys the layouts not used in the last 5 frames (6 or more frames behind).
    static void ExpireUnused();
    // Destroys every cached layout.
    static void Clear();
    static size_t GetCount();
};
