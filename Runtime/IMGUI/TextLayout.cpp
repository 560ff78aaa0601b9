#include "Runtime/IMGUI/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/UTF8.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexBuffer.h"

namespace
{
const uint32_t kLayoutChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
// 16-bit indices reach 65536 vertices: a draw takes at most this many quads.
const uint32_t kMaxQuadsPerDraw = 16384;
// Layouts unused for longer than this many frames are destroyed by the expiry.
const int32_t kExpiryFrames = 5;

TextLayoutFonts* s_Fonts = nullptr;

int32_t CurrentFrame()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

float Snap(float value)
{
    return std::floor(value + 0.5f);
}

// The anchor's column (0 left, 1 centre, 2 right) and row (0 upper, 1 middle, 2 lower); values
// out of range take the upper left.
void AnchorCell(int32_t anchor, int& column, int& row)
{
    if (anchor < 0 || anchor > kTextAnchorLowerRight)
        anchor = kTextAnchorUpperLeft;
    column = anchor % 3;
    row = anchor / 3;
}

uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Floats are compared by their bits: a stored text may carry a NaN, which would break the
// map's order.
struct CacheKey
{
    std::u16string text;
    // The fonts clear the cache when a font goes, so an address is not reused for another.
    const Font* font;
    int32_t anchor, alignment;
    bool richText, pixelCorrect;
    uint32_t color;
    int32_t fontSize;
    uint32_t wrapWidth, tabSize, lineSpacing;
    int32_t fontStyle;

    bool operator<(const CacheKey& other) const
    {
        return std::tie(text, font, anchor, alignment, richText, pixelCorrect, color, fontSize, wrapWidth, tabSize,
                        lineSpacing, fontStyle) < std::tie(other.text, other.font, other.anchor, other.alignment,
                                                           other.richText, other.pixelCorrect, other.color,
                                                           other.fontSize, other.wrapWidth, other.tabSize,
                                                           other.lineSpacing, other.fontStyle);
    }
};

std::map<CacheKey, std::unique_ptr<TextLayout>>& Cache()
{
    static std::map<CacheKey, std::unique_ptr<TextLayout>> cache;
    return cache;
}
} // namespace

UTF16String::UTF16String(const char* utf8) : UTF16String(std::string(utf8 != nullptr ? utf8 : ""))
{
}

UTF16String::UTF16String(const std::string& utf8) : m_Units(kMemUTF16String)
{
    ConvertUTF8toUTF16(utf8, m_Units);
}

TextLayoutFonts* SetTextLayoutFonts(TextLayoutFonts* fonts)
{
    TextLayoutFonts* previous = s_Fonts;
    s_Fonts = fonts;
    return previous;
}

TextLayoutFonts* GetTextLayoutFonts()
{
    return s_Fonts;
}

TextLayout::TextLayout(const uint16_t* text, int32_t length, Font& font, const Settings& settings,
                       TextLayoutFonts& fonts)
    : m_Settings(settings), m_Vertices(kMemUTF16String)
{
    const int32_t size = settings.fontSize, style = settings.fontStyle;
    const float lineHeight = fonts.GetLineSpacing(font, size) * settings.lineSpacing;
    TextLayoutGlyph space;
    const float spaceAdvance = fonts.GetGlyph(font, ' ', size, style, space) ? space.advance : 0.0f;
    const float tabStop = settings.tabSize * spaceAdvance;
    const ColorRGBA32 color = settings.color;

    int32_t lineCount = 0;
    int32_t index = 0;
    do
    {
        // One line: its glyphs at x from 0, then moved by the alignment once its width is known.
        const size_t lineStart = m_Vertices.size();
        const float top = (float)lineCount * lineHeight;
        float pen = 0.0f;
        for (; index < length && text[index] != '\n'; ++index)
        {
            uint32_t character = text[index];
            // A surrogate pair is one character; a lone surrogate stands for itself.
            if (character >= 0xD800 && character < 0xDC00 && index + 1 < length && text[index + 1] >= 0xDC00 &&
                text[index + 1] < 0xE000)
            {
                character = 0x10000 + ((character - 0xD800) << 10) + (text[index + 1] - 0xDC00u);
                ++index;
            }
            if (character == '\t')
            {
                pen = tabStop > 0.0f ? (std::floor(pen / tabStop) + 1.0f) * tabStop : pen;
                continue;
            }
            TextLayoutGlyph glyph;
            if (character < 32 || !fonts.GetGlyph(font, character, size, style, glyph))
                continue;
            const Rectf& v = glyph.vert;
            const Rectf& uv = glyph.uv;
            if (v.width != 0.0f && v.height != 0.0f)
            {
                const float left = pen + v.x, right = left + v.width;
                const float upper = top - v.y, lower = upper - v.height;
                const float u0 = uv.x, u1 = uv.x + uv.width, vLow = uv.y, vHigh = uv.y + uv.height;
                // Texture coordinates of the corners top-left, top-right, bottom-right,
                // bottom-left; a turned picture has its left edge along the bottom of the stored
                // rectangle and its top along the right.
                Vector2f corners[4];
                if (glyph.flipped)
                {
                    corners[0] = Vector2f(u1, vLow);
                    corners[1] = Vector2f(u1, vHigh);
                    corners[2] = Vector2f(u0, vHigh);
                    corners[3] = Vector2f(u0, vLow);
                }
                else
                {
                    corners[0] = Vector2f(u0, vHigh);
                    corners[1] = Vector2f(u1, vHigh);
                    corners[2] = Vector2f(u1, vLow);
                    corners[3] = Vector2f(u0, vLow);
                }
                m_Vertices.push_back(TextLayoutVertex{Vector3f(left, upper, 0.0f), color, corners[0]});
                m_Vertices.push_back(TextLayoutVertex{Vector3f(right, upper, 0.0f), color, corners[1]});
                m_Vertices.push_back(TextLayoutVertex{Vector3f(right, lower, 0.0f), color, corners[2]});
                m_Vertices.push_back(TextLayoutVertex{Vector3f(left, lower, 0.0f), color, corners[3]});
            }
            pen += glyph.advance;
        }
        float shift = 0.0f;
        if (settings.alignment == kTextAlignmentCenter)
            shift = -pen * 0.5f;
        else if (settings.alignment == kTextAlignmentRight)
            shift = -pen;
        if (settings.pixelCorrect)
            shift = Snap(shift);
        for (size_t i = lineStart; i < m_Vertices.size(); ++i)
            m_Vertices[i].position.x += shift;
        m_Width = std::max(m_Width, pen);
        ++lineCount;
        ++index; // past the line break
    } while (index <= length);
    m_Height = (float)lineCount * lineHeight;
    MarkUsed();
}

void TextLayout::MarkUsed()
{
    m_LastUsedFrame = CurrentFrame();
}

Vector2f TextLayout::GetAlignedPosition(const Rectf& rect) const
{
    int column, row;
    AnchorCell(m_Settings.anchor, column, row);
    Vector2f position(rect.x + rect.width * 0.5f * (float)column, rect.y + (rect.height - m_Height) * 0.5f * (float)row);
    if (m_Settings.pixelCorrect)
        position = Vector2f(Snap(position.x), Snap(position.y));
    return position;
}

void TextLayout::DrawMesh(const VertexChannelMap& channels)
{
    MarkUsed();
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr || m_Vertices.empty())
        return;
    DynamicVBO& vbo = device->GetDynamicVBO();
    const uint32_t quadCount = (uint32_t)(m_Vertices.size() / 4);
    for (uint32_t first = 0; first < quadCount; first += kMaxQuadsPerDraw)
    {
        const uint32_t quads = std::min(kMaxQuadsPerDraw, quadCount - first);
        void* vertices = nullptr;
        void* indices = nullptr;
        if (!vbo.GetChunk(kLayoutChannels, quads * 4, quads * 6, kPrimitiveTriangles, &vertices, &indices))
            return;
        std::memcpy(vertices, m_Vertices.data() + (size_t)first * 4, (size_t)quads * 4 * sizeof(TextLayoutVertex));
        FillQuadIndexPattern(static_cast<uint16_t*>(indices), quads);
        vbo.ReleaseChunk(quads * 4, quads * 6);
        vbo.DrawChunk(channels);
    }
}

TextLayout* TextLayoutCache::Get(const uint16_t* text, int32_t length, Font* font, int32_t anchor, int32_t alignment,
                                 bool richText, bool pixelCorrect, ColorRGBA32 color, int32_t fontSize,
                                 float wrapWidth, float tabSize, float lineSpacing, int32_t fontStyle)
{
    TextLayoutFonts* fonts = s_Fonts;
    if (fonts == nullptr)
        return nullptr;
    if (font == nullptr)
        font = fonts->GetDefaultFont();
    if (font == nullptr)
        return nullptr;
    if (length < 0 || text == nullptr)
        length = 0;
    if ((fontSize != 0 || fontStyle != 0) && !fonts->IsDynamic(*font))
    {
        WarningString("Font size and style overrides are only supported for dynamic fonts.");
        fontSize = 0;
        fontStyle = 0;
    }
    // First, because a dynamic font that has to rebuild its texture clears the cache: a layout
    // found before would be gone.
    fonts->RequestCharacters(*font, text, length, fontSize, fontStyle);

    uint32_t packedColor;
    static_assert(sizeof(packedColor) == sizeof(color), "a 32-bit colour");
    std::memcpy(&packedColor, &color, sizeof(packedColor));
    std::u16string units((size_t)length, u'\0');
    if (length > 0)
        std::memcpy(units.data(), text, (size_t)length * sizeof(uint16_t));
    CacheKey key{std::move(units),
                 font,
                 anchor,
                 alignment,
                 richText,
                 pixelCorrect,
                 packedColor,
                 fontSize,
                 Bits(wrapWidth),
                 Bits(tabSize),
                 Bits(lineSpacing),
                 fontStyle};
    auto& cache = Cache();
    auto found = cache.find(key);
    if (found != cache.end())
    {
        found->second->MarkUsed();
        return found->second.get();
    }
    TextLayout::Settings settings;
    settings.anchor = anchor;
    settings.alignment = alignment;
    settings.richText = richText;
    settings.pixelCorrect = pixelCorrect;
    settings.color = color;
    settings.fontSize = fontSize;
    settings.wrapWidth = wrapWidth;
    settings.tabSize = tabSize;
    settings.lineSpacing = lineSpacing;
    settings.fontStyle = fontStyle;
    auto layout = std::make_unique<TextLayout>(text, length, *font, settings, *fonts);
    TextLayout* made = layout.get();
    cache.emplace(std::move(key), std::move(layout));
    return made;
}

void TextLayoutCache::Clear()
{
    Cache().clear();
}

void TextLayoutCache::Expire()
{
    const int32_t frame = CurrentFrame();
    auto& cache = Cache();
    for (auto it = cache.begin(); it != cache.end();)
    {
        if (frame - it->second->GetLastUsedFrame() > kExpiryFrames)
            it = cache.erase(it);
        else
            ++it;
    }
}

size_t TextLayoutCache::GetCount()
{
    return Cache().size();
}
