/*
 * Keeps laid-out texts on one shared list and hands the same object back while the settings and
 * the text asked for stay equal. A miss builds an entry, runs the layout generator once and copies
 * the results out, so that drawing and cursor queries later need neither the font nor the
 * generator. Requests and draws stamp the entry with the current frame, and the expiry compares
 * those stamps. A pointer handed out is good until its entry expires or the list is cleared.
 */
#include "Runtime/IMGUI/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "Runtime/IMGUI/TextLayoutGenerator.h"

namespace
{
// Must describe the fields of TextLayoutVertex, since Draw copies the vertices into the dynamic
// buffer byte for byte.
const uint32_t kLayoutChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
// Entries this many frames behind the current one are destroyed by the expiry.
const int32_t kExpiryFrames = 6;

TextLayoutFonts* s_Fonts = nullptr;

// Without a time manager the frame counts as 0, and the expiry then finds no entry old enough.
int32_t CurrentFrame()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

float SnapToPixel(float value)
{
    // Halves go up, below zero too: 2.5 gives 3 and -2.5 gives -2.
    return std::floor(value + 0.5f);
}

// In creation order. The entries are plain heap objects: the list is searched every frame and
// a hit must not allocate.
std::vector<TextLayout*>& CacheEntries()
{
    static std::vector<TextLayout*> entries;
    return entries;
}

bool SameColor(ColorRGBA32 a, ColorRGBA32 b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Cheap fields first, the text last.
bool Matches(const TextLayout& entry, const TextLayout::Key& key, const UTF16String& text)
{
    const TextLayout::Key& stored = entry.GetKey();
    if (stored.font != key.font)
        return false;
    // A request for any anchor skips the alignment as well, so the lines of the entry found may be
    // left-aligned, centred or right-aligned.
    if (key.anchor != kTextAnchorAny && (stored.anchor != key.anchor || stored.alignment != key.alignment))
        return false;
    // Floats are compared exactly: a wrap width that differs by a fraction of a pixel is another
    // entry.
    return stored.wrapWidth == key.wrapWidth && stored.tabSize == key.tabSize && stored.lineSpacing == key.lineSpacing &&
           stored.fontSize == key.fontSize && stored.fontStyle == key.fontStyle && stored.richText == key.richText &&
           stored.pixelCorrect == key.pixelCorrect && SameColor(stored.color, key.color) && entry.GetText() == text;
}
} // namespace

TextLayoutFonts* SetTextLayoutFonts(TextLayoutFonts* fonts)
{
    // The old access is answered so that a caller can put it back later. Layouts already cached
    // are not touched.
    TextLayoutFonts* previous = s_Fonts;
    s_Fonts = fonts;
    return previous;
}

TextLayoutFonts* GetTextLayoutFonts()
{
    return s_Fonts;
}

int32_t TextAnchorColumn(int32_t anchor)
{
    // Each row holds three anchors, so 5 (middle right) gives 5 % 3 = 2. kTextAnchorAny lies
    // outside the range and gives 0.
    return anchor >= kTextAnchorUpperLeft && anchor <= kTextAnchorLowerRight ? anchor % 3 : 0;
}

TextLayout::TextLayout(const Key& key, const UTF16String& text)
    : m_Key(key), m_Text(text), m_Vertices(kMemUTF16String), m_CursorPositions(kMemDynamicArray)
{
    for (dynamic_array<uint16_t>& indices : m_Indices)
        indices.set_memory_label(kMemUTF16String);
}

void TextLayout::Generate(Font& font, TextLayoutFonts& fonts)
{
    TextLayoutSettings settings;
    settings.color = m_Key.color;
    settings.size = m_Key.fontSize;
    settings.extents = Vector2f(m_Key.wrapWidth, std::numeric_limits<float>::max());
    settings.richText = m_Key.richText;
    settings.style = m_Key.fontStyle;
    settings.lineSpacing = m_Key.lineSpacing;
    settings.scale = 1.0f;
    settings.alignment = m_Key.alignment;
    settings.tabSize = TextLayoutFloatToInt(m_Key.tabSize);
    settings.pixelCorrect = m_Key.pixelCorrect;
    settings.allowVerticalOverflow = false;

    // The generator writes straight into this array. Emptying it first makes Prepare fill it with
    // fresh vertices instead of keeping old colours and uvs on quads that draw nothing.
    m_Vertices.clear();
    TextLayoutGenerator<TextLayoutVertex> generator(m_Text, font, fonts, settings, m_Vertices);
    generator.Prepare();
    // The height is unlimited: every line fits.
    generator.Generate();
    // Computed from the pen and the widest line that the pass leaves behind, so it has to be read
    // after Generate.
    m_Bounds = generator.GetBounds();
    m_SubMeshCount = generator.GetMaterialCount();
    for (int32_t subMesh = 0; subMesh < kMaxSubMeshes; ++subMesh)
    {
        // Lists past the material count are emptied too, or a second Generate could leave
        // triangles of the first behind.
        m_Indices[subMesh].clear_dealloc();
        if (subMesh < m_SubMeshCount)
        {
            // Copied, since the generator's lists are in temporary memory and end with it.
            dynamic_array<uint16_t>& made = generator.GetIndices(subMesh);
            m_Indices[subMesh].assign(made.begin(), made.end());
        }
    }
    const dynamic_array<Vector2f>& cursors = generator.GetCursorPositions();
    m_CursorPositions.assign(cursors.begin(), cursors.end());
}

size_t TextLayout::GetIndexCount() const
{
    size_t count = 0;
    for (int32_t subMesh = 0; subMesh < m_SubMeshCount; ++subMesh)
        count += m_Indices[subMesh].size();
    return count;
}

void TextLayout::MarkUsed()
{
    m_LastUsedFrame = CurrentFrame();
}

// The generator has already placed each line around x = 0 by its alignment, so the block's width
// plays no part here. For a rectangle at y 10 of height 100 and a block 20 high, the middle row
// gives (20 + 100 - 20) / 2 = 50 and the lower row 10 + 100 - 20 = 90. A block taller than the
// rectangle sticks out above it with a lower anchor.
Vector2f TextLayout::GetAlignedPosition(const Rectf& rect) const
{
    const float height = m_Bounds.height;
    float x, y;
    switch (m_Key.anchor)
    {
    case kTextAnchorUpperLeft:
        x = rect.x, y = rect.y;
        break;
    case kTextAnchorUpperCenter:
        x = rect.x + rect.width / 2.0f, y = rect.y;
        break;
    case kTextAnchorUpperRight:
        x = rect.x + rect.width, y = rect.y;
        break;
    case kTextAnchorMiddleLeft:
        x = rect.x, y = (2.0f * rect.y + rect.height - height) / 2.0f;
        break;
    case kTextAnchorMiddleCenter:
        x = rect.x + rect.width / 2.0f, y = (2.0f * rect.y + rect.height - height) / 2.0f;
        break;
    case kTextAnchorMiddleRight:
        x = rect.x + rect.width, y = (2.0f * rect.y + rect.height - height) / 2.0f;
        break;
    case kTextAnchorLowerLeft:
        x = rect.x, y = rect.y + rect.height - height;
        break;
    case kTextAnchorLowerCenter:
        x = (2.0f * rect.x + rect.width) / 2.0f, y = rect.y + rect.height - height;
        break;
    case kTextAnchorLowerRight:
        x = rect.x + rect.width, y = rect.y + rect.height - height;
        break;
    default:
        return Vector2f(0.0f, 0.0f);
    }
    if (m_Key.pixelCorrect)
        return Vector2f(SnapToPixel(x), SnapToPixel(y));
    return Vector2f(x, y);
}

Vector2f TextLayout::GetCursorPosition(const Rectf& rect, int32_t index) const
{
    int32_t k = index < 0 ? 0 : std::min(index, m_Text.length());
    // The same limit as in the generator's Prepare: from 16383 characters on the text was cut, so
    // the index goes to the end of what was laid out.
    if (4 * (int64_t)k + 4 >= 65536)
        k = kTextLayoutMaxCharacters;
    const Vector2f origin = GetAlignedPosition(rect);
    // A layout that was not generated yet has no cursors and answers the block's origin.
    if (m_CursorPositions.empty())
        return origin;
    const Vector2f& cursor = m_CursorPositions[std::min<size_t>((size_t)k, m_CursorPositions.size() - 1)];
    return Vector2f(origin.x + cursor.x, origin.y + cursor.y);
}

void TextLayout::Draw(const VertexChannelMap& channels)
{
    // Comes before the early returns, so that a layout asked to draw stays cached even when
    // nothing can be drawn.
    MarkUsed();
    GfxDevice* device = PeekGfxDevice();
    const size_t indexCount = GetIndexCount();
    if (device == nullptr || indexCount == 0)
        return;
    DynamicVBO& vbo = device->GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.GetChunk(kLayoutChannels, (uint32_t)m_Vertices.size(), (uint32_t)indexCount, kPrimitiveTriangles,
                      &vertices, &indices))
        return;
    std::memcpy(vertices, m_Vertices.data(), m_Vertices.size() * sizeof(TextLayoutVertex));
    auto* to = static_cast<uint16_t*>(indices);
    // The lists go one after another without an offset, as they all index the same vertices from
    // 0. The whole text becomes one draw.
    for (int32_t subMesh = 0; subMesh < m_SubMeshCount; ++subMesh)
    {
        const dynamic_array<uint16_t>& list = m_Indices[subMesh];
        if (!list.empty())
            std::memcpy(to, list.data(), list.size() * sizeof(uint16_t));
        to += list.size();
    }
    vbo.ReleaseChunk((uint32_t)m_Vertices.size(), (uint32_t)indexCount);
    vbo.DrawChunk(channels);
}

TextLayout* TextLayoutCache::Get(const UTF16String& text, Font* font, int32_t anchor, int32_t alignment,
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
    // Resolved before the key is built, so that alignment 3 with anchor 5 finds the entry made
    // with anchor 5 and alignment 2.
    if (alignment == kTextAlignmentFromAnchor)
        alignment = TextAnchorColumn(anchor);
    TextLayoutFontMetrics metrics;
    fonts->GetMetrics(*font, metrics);
    // Noted here because the key below drops the overrides: for a font that is not dynamic,
    // requests with different sizes share one entry.
    const bool overridden = !metrics.dynamic && (fontSize != 0 || fontStyle != 0);
    TextLayout::Key key;
    key.wrapWidth = wrapWidth;
    key.anchor = anchor;
    key.alignment = alignment;
    key.lineSpacing = lineSpacing;
    key.tabSize = tabSize;
    key.richText = richText;
    key.font = metrics.instanceID;
    key.fontSize = metrics.dynamic ? fontSize : 0;
    key.fontStyle = metrics.dynamic ? fontStyle : 0;
    key.color = color;
    key.pixelCorrect = pixelCorrect;

    std::vector<TextLayout*>& entries = CacheEntries();
    for (TextLayout* entry : entries)
        if (Matches(*entry, key, text))
        {
            entry->MarkUsed();
            return entry;
        }

    // Only a miss gets this far, so a text drawn every frame does not warn every frame.
    if (overridden)
        WarningString("Font size and style overrides are only supported for dynamic fonts.");
    // Replaced after the search, which needs the wildcard. The stored key must name a real anchor,
    // or GetAlignedPosition would answer (0, 0).
    if (key.anchor == kTextAnchorAny)
        key.anchor = kTextAnchorUpperLeft;
    auto* made = new TextLayout(key, text);
    made->Generate(*font, *fonts);
    // Used from the frame that made it, so that a text measured once a frame is kept.
    made->MarkUsed();
    // Appended only now: a font that rebuilt its texture during the layout cleared the cache,
    // and this entry already holds the new uvs.
    CacheEntries().push_back(made);
    return made;
}

void TextLayoutCache::ExpireUnused()
{
    std::vector<TextLayout*>& entries = CacheEntries();
    // An empty cache does not need the frame count, a manager look-up.
    if (entries.empty())
        return;
    const int32_t frame = CurrentFrame();
    // Goes from the back, so that erasing does not shift entries still to be visited. An entry
    // last used in frame 10 stays in frame 15 and goes in frame 16.
    for (size_t i = entries.size(); i-- > 0;)
        if (frame - entries[i]->GetLastUsedFrame() >= kExpiryFrames)
        {
            delete entries[i];
            entries.erase(entries.begin() + (std::ptrdiff_t)i);
        }
}

void TextLayoutCache::Clear()
{
    std::vector<TextLayout*>& entries = CacheEntries();
    while (!entries.empty())
    {
        // Taken off the list before it is destroyed, so that the list never holds a dead pointer.
        TextLayout* last = entries.back();
        entries.pop_back();
        delete last;
    }
}

size_t TextLayoutCache::GetCount()
{
    return CacheEntries().size();
}
