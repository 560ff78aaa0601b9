#pragma once
// Laid-out text: a string in one font becomes a block of glyph quads, line by line, with its
// width and height in layout units (font pixels). Layout space has x to the right and y
// downwards from the block's first line; each line's x follows the alignment: a left-aligned
// line starts at 0, a centred one is centred on 0, a right-aligned one ends at 0. Callers
// place the block by its anchor (`TextLayout::GetAlignedPosition`) and draw its mesh with the
// matrices and material of their own (the legacy GUI text, the text mesh, the immediate-mode
// GUI).
//
// Layouts are cached by everything that shapes them (`TextLayoutCache`); a dynamic font that
// rebuilds its texture clears the cache, because every uv it held moved.
//
// The fonts sit above this library: they reach it through `TextLayoutFonts`, an interface of
// ours that the fonts library installs and that tests may replace with fixed glyph quads.
//
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/PositionColorUVVertex.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class Font;
class Object;
struct VertexChannelMap;

// A temporary UTF-16 copy of a UTF-8 text. Malformed UTF-8 gives the empty text.
class UTF16String
{
public:
    explicit UTF16String(const char* utf8);
    explicit UTF16String(const std::string& utf8);
    UTF16String(const UTF16String&) = delete;
    UTF16String& operator=(const UTF16String&) = delete;

    const uint16_t* text() const { return m_Units.data(); }
    int32_t length() const { return (int32_t)m_Units.size(); }

private:
    dynamic_array<uint16_t> m_Units;
};

// One character of a font as the layout places it: its quad from the pen on the line
// (`vert`, y upwards from the line's top, the height negative going down), its picture in the
// font's texture (`uv`, the quad's top edge at uv.y + uv.height) and the pen's advance. A
// flipped picture is stored turned across its anti-diagonal.
struct TextLayoutGlyph
{
    Rectf vert = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    Rectf uv = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    float advance = 0.0f;
    bool flipped = false;
};

// What the layout asks of a font. The fonts library installs its own; null fonts are never
// passed in.
class TextLayoutFonts
{
public:
    virtual ~TextLayoutFonts() = default;
    // The built-in "Arial.ttf"; null when it cannot be had.
    virtual Font* GetDefaultFont() = 0;
    virtual bool IsDynamic(Font& font) = 0;
    // Makes sure the characters are in the font's texture at the size and style (a dynamic
    // font renders the missing ones, which may rebuild its texture and clear the cache).
    virtual void RequestCharacters(Font& font, const uint16_t* text, int32_t length, int32_t size,
                                   int32_t style) = 0;
    // The character at the size and style (0: the font's own); false when the font lacks it.
    virtual bool GetGlyph(Font& font, uint32_t character, int32_t size, int32_t style, TextLayoutGlyph& glyph) = 0;
    // The distance between two lines' tops at the size.
    virtual float GetLineSpacing(Font& font, int32_t size) = 0;
    // Layout units to world units of text drawn in the world ("m_PixelScale").
    virtual float GetPixelScale(Font& font) = 0;
    // The font the object is, null for none: users below the fonts hold fonts as references to
    // any object (text meshes).
    virtual Font* FindFont(Object* object)
    {
        (void)object;
        return nullptr;
    }
};

// Installs the fonts' access; answers the one it replaces. Null lays out nothing.
TextLayoutFonts* SetTextLayoutFonts(TextLayoutFonts* fonts);
TextLayoutFonts* GetTextLayoutFonts();

// One vertex of the layout's mesh: position (z 0), colour, first texture coordinate.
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
    kTextAnchorLowerRight
};
// Line alignment: 0 left, 1 centre, 2 right; other values keep lines where left ones go.
enum TextAlignment : int32_t
{
    kTextAlignmentLeft = 0,
    kTextAlignmentCenter = 1,
    kTextAlignmentRight = 2
};

class TextLayout
{
public:
    struct Settings
    {
        int32_t anchor = 0;
        int32_t alignment = 0;
        bool richText = false;
        bool pixelCorrect = false;
        ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
        int32_t fontSize = 0;
        float wrapWidth = 0.0f;
        float tabSize = 4.0f;
        float lineSpacing = 1.0f;
        int32_t fontStyle = 0;
    };

    // Lays the text out with the fonts' access.
    TextLayout(const uint16_t* text, int32_t length, Font& font, const Settings& settings, TextLayoutFonts& fonts);

    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }
    const Settings& GetSettings() const { return m_Settings; }
    // Four vertices per glyph, in the order top-left, top-right, bottom-right, bottom-left.
    const dynamic_array<TextLayoutVertex>& GetVertices() const { return m_Vertices; }
    bool IsMeshEmpty() const { return m_Vertices.empty(); }

    // The block's origin inside the rectangle for the anchor: x at the rectangle's left, middle
    // or right, y at its top, or with the block's height left below it, half or all of that;
    // whole pixels when the layout is pixel-correct.
    Vector2f GetAlignedPosition(const Rectf& rect) const;
    // Draws the quads with the pass's channel map through the device's dynamic vertex buffer
    // and marks the layout used this frame. Nothing without a device or room in the buffer.
    void DrawMesh(const VertexChannelMap& channels);

    int32_t GetLastUsedFrame() const { return m_LastUsedFrame; }
    void MarkUsed();

private:
    Settings m_Settings;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    dynamic_array<TextLayoutVertex> m_Vertices;
    int32_t m_LastUsedFrame = 0;
};

class TextLayoutCache
{
public:
    // The cached layout of the text (laid out on first request), marked used this frame; null
    // when no font can be had (no font given and no built-in one, or no fonts' access). Warns
    // "Font size and style overrides are only supported for dynamic fonts." for a size or style
    // override on a font that is not dynamic. The layout lives until the cache is cleared or
    // expires it.
    static TextLayout* Get(const uint16_t* text, int32_t length, Font* font, int32_t anchor, int32_t alignment,
                           bool richText, bool pixelCorrect, ColorRGBA32 color, int32_t fontSize, float wrapWidth,
                           float tabSize, float lineSpacing, int32_t fontStyle);
    // Destroys every cached layout.
    static void Clear();
    // Destroys the layouts not used in the last 5 frames.
    static void Expire();
    static size_t GetCount();
};
