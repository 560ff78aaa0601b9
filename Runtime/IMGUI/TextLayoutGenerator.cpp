/*
 * Turns a text into one quad per character in a single pass, for either of two vertex types.
 * Prepare must run before Generate: it parses the markup, has the font load its characters and
 * sizes the arrays, and Generate then walks the text with a pen. Quads are written at the pen
 * first and corrected later: a finished line is aligned and moved down for taller text, and a word
 * that crosses the wrap width moves to the next line. Quad, cursor, advance and height number k
 * belong to character k, and the helpers that move or index quads rely on it.
 */
#include "Runtime/IMGUI/TextLayoutGenerator.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/IMGUI/RichTextParser.h"

namespace
{
// The two overloads let the shared template code write the first texture coordinate of both vertex
// types, which name it differently.
void SetLayoutVertexUV(PositionColorUVVertex& vertex, const Vector2f& uv)
{
    vertex.uv = uv;
}

void SetLayoutVertexUV(UIVertex& vertex, const Vector2f& uv)
{
    vertex.uv0 = uv;
}

// A quad's four corners with colour and uv, or only positions for a degenerate one.
template <class Vertex>
void SetLayoutQuad(Vertex* quad, const Vector3f* corners, const ColorRGBA32* color, const Vector2f* uvs)
{
    for (int corner = 0; corner < 4; ++corner)
    {
        quad[corner].position = corners[corner];
        // With a null colour the uvs are not read either, and the vertices keep the colour and uv
        // they had.
        if (color != nullptr)
        {
            quad[corner].color = *color;
            SetLayoutVertexUV(quad[corner], uvs[corner]);
        }
    }
}

// An infinity or NaN in an image's rectangle would reach the pen, and through it the characters
// that follow.
bool IsFiniteRect(const TextFormatChange& change)
{
    return std::isfinite(change.x) && std::isfinite(change.y) && std::isfinite(change.width) &&
           std::isfinite(change.height);
}
} // namespace

// Converting a float outside the int range is undefined in C++, so such values are pinned to the
// ends first. Inside the range the fraction is dropped: 18.75 gives 18 and -2.5 gives -2.
int32_t TextLayoutFloatToInt(float value)
{
    // Only NaN differs from itself.
    if (!(value == value))
        return 0;
    // 2147483520 is the largest float below 2^31; the next one up no longer fits.
    if (value >= 2147483520.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return (int32_t)value;
}

template <class Vertex>
TextLayoutGenerator<Vertex>::TextLayoutGenerator(const UTF16String& text, Font& font, TextLayoutFonts& fonts,
                                                 const TextLayoutSettings& settings, dynamic_array<Vertex>& output,
                                                 TextLayoutScratch* scratch)
    : m_Text(UTF16String::Borrow(text.text(), text.length())), m_Font(font), m_Fonts(fonts), m_Settings(settings),
      m_Vertices(output), m_Scratch(scratch), m_Changes(kMemTempAlloc), m_Requested(kMemTempAlloc),
      m_CursorPositions(kMemTempAlloc), m_Advances(kMemTempAlloc), m_Heights(kMemTempAlloc),
      m_LineStarts(kMemTempAlloc), m_LineHeights(kMemTempAlloc)
{
    fonts.GetMetrics(font, m_Metrics);
    // Size 0 stands for the font's own size. The scaled size is rounded to the nearest whole
    // number: 13 at scale 1.5 is 19.5 and becomes 20.
    const int32_t size = settings.size != 0 ? settings.size : m_Metrics.fontSize;
    m_PixelSize = TextLayoutFloatToInt(std::floor((float)size * settings.scale + 0.5f));
    m_Formats.Init(settings.color, m_PixelSize, settings.style);
    for (dynamic_array<uint16_t>& indices : m_Indices)
        indices.set_memory_label(kMemTempAlloc);
    if (m_Scratch != nullptr)
    {
        SwapScratch();
        // What the last layout left: the memory is kept, the contents are not.
        m_Changes.clear();
        m_Requested.clear();
        for (dynamic_array<uint16_t>& indices : m_Indices)
            indices.clear();
        m_CursorPositions.clear();
        m_Advances.clear();
        m_Heights.clear();
        m_LineStarts.clear();
        m_LineHeights.clear();
    }
}

template <class Vertex>
TextLayoutGenerator<Vertex>::~TextLayoutGenerator()
{
    // Gives the arrays back with the memory they grew to, for the next layout to reuse.
    if (m_Scratch != nullptr)
        SwapScratch();
}

// Exchanges every working array with its partner in the scratch, so a second call undoes the
// first. An array that should keep its memory between layouts has to be listed here.
template <class Vertex>
void TextLayoutGenerator<Vertex>::SwapScratch()
{
    m_Changes.swap(m_Scratch->changes);
    m_Requested.swap(m_Scratch->requested);
    for (int32_t material = 0; material < kTextLayoutMaxMaterials; ++material)
        m_Indices[material].swap(m_Scratch->indices[material]);
    m_CursorPositions.swap(m_Scratch->cursorPositions);
    m_Advances.swap(m_Scratch->advances);
    m_Heights.swap(m_Scratch->heights);
    m_LineStarts.swap(m_Scratch->lineStarts);
    m_LineHeights.swap(m_Scratch->lineHeights);
}

template <class Vertex>
float TextLayoutGenerator<Vertex>::Snapped(float value) const
{
    return m_Settings.pixelCorrect ? std::floor(value + 0.5f) : value;
}

// The factor applies before the snapping: a spacing of 15 times 1.25 is 18.75 and becomes 19 in
// pixel-correct text.
template <class Vertex>
float TextLayoutGenerator<Vertex>::LineHeightAtSize(int32_t size)
{
    return Snapped(m_Fonts.GetLineSpacing(m_Font, size) * m_Settings.lineSpacing);
}

// Answers whether a first line of the base height fits the extents. Markup is parsed first,
// because its sizes decide the base line height and the characters to request, and characters are
// requested before a glyph is read.
template <class Vertex>
bool TextLayoutGenerator<Vertex>::Prepare()
{
    if (m_Settings.richText)
        ParseRichText(m_Text, m_Changes, m_Settings.scale);

    // The smallest size markup asks for sets the base line height; materials beyond the index
    // lists draw with the first.
    int32_t smallest = INT_MAX;
    for (TextFormatChange& change : m_Changes)
    {
        if ((change.flags & kTextFormatSize) != 0)
        {
            // Size 0 in a change counts as the base size, not as the smallest one.
            const int32_t candidate = change.size != 0
                                          ? TextLayoutFloatToInt((float)change.size * m_Settings.scale)
                                          : m_PixelSize;
            smallest = std::min(smallest, candidate);
        }
        const bool opening = (change.flags & kTextFormatClosing) == 0;
        if (opening && (change.flags & (kTextFormatMaterial | kTextFormatImage)) != 0)
        {
            // AddQuadIndices uses the number to pick an index list, so one outside the lists must
            // not get through.
            if (change.material < 0 || change.material >= kTextLayoutMaxMaterials)
            {
                WarningString(FormatString("Only %d materials are allowed per TextMesh.", kTextLayoutMaxMaterials).c_str());
                change.material = 0;
            }
            // Covers the highest number rather than how many differ: a text that uses only
            // material 2 has a count of 3.
            m_MaterialCount = std::max(m_MaterialCount, change.material + 1);
        }
    }
    // With a base size of 20 and markup down to 10, lines start at the height for 10 and grow with
    // their characters. Larger markup alone leaves 20 in place.
    const int32_t minimumSize = std::min(m_PixelSize, smallest);

    // Requested by itself, because the tab width needs a space even when the text has none.
    const uint16_t space = ' ';
    m_Fonts.RequestCharacters(m_Font, &space, 1, m_PixelSize, m_Settings.style, nullptr, 0);
    // A copy: the font walks the changes while the layout keeps its own.
    m_Requested.assign(m_Changes.begin(), m_Changes.end());
    m_Fonts.RequestCharacters(m_Font, m_Text.text(), m_Text.length(), m_PixelSize, m_Settings.style, m_Requested.data(),
                              (int32_t)m_Requested.size());

    TextLayoutGlyph spaceGlyph;
    m_Fonts.GetGlyph(m_Font, ' ', m_PixelSize, m_Settings.style, spaceGlyph);
    // Without an advance for the space, 4 units take its place. The tab width is cut to whole
    // units: 4.6 times a tab size of 4 is 18.4 and becomes 18.
    const float spaceAdvance = spaceGlyph.advance != 0.0f ? spaceGlyph.advance : 4.0f;
    m_TabWidth = (float)TextLayoutFloatToInt(spaceAdvance * (float)m_Settings.tabSize);

    m_BaseLineHeight = LineHeightAtSize(minimumSize);
    m_LineHeight = m_BaseLineHeight;
    m_PenX = m_PenY = m_PenZ = 0.0f;

    m_CharacterCount = m_Text.length();
    // Indices have 16 bits. 16382 characters and the closing quad make 65532 vertices and pass;
    // one character more would make 65536, so such a text is cut.
    if (4 * (int64_t)m_CharacterCount + 4 >= 65536)
        m_CharacterCount = kTextLayoutMaxCharacters;
    const size_t entries = (size_t)m_CharacterCount + 1;
    // Written as characters are reached; zeros for those a cut or a tag running past the end
    // leaves.
    m_CursorPositions.resize_initialized(entries, Vector2f(0.0f, 0.0f));
    m_Advances.resize_initialized(entries, 0.0f);
    m_Heights.resize_initialized(entries, 0.0f);
    // Degenerate quads are given positions only, so new vertices need defaults for the rest. An
    // array that is already large enough keeps old colours and uvs there, which does not show
    // because those quads get no indices.
    if (m_Vertices.size() < entries * 4)
        m_Vertices.resize_initialized(entries * 4, Vertex());
    else
        m_Vertices.resize_uninitialized(entries * 4);
    m_Indices[0].reserve(entries * 6);
    m_WritePosition = 0;

    m_Fits = m_BaseLineHeight <= m_Settings.extents.y;
    return m_Fits;
}

// Visits n + 1 positions. The last one acts as a line end, so that the last line is aligned and
// recorded like the others.
template <class Vertex>
bool TextLayoutGenerator<Vertex>::Generate()
{
    const int32_t n = m_CharacterCount;
    for (m_Index = 0; m_Index <= n; ++m_Index)
    {
        ApplyFormatChanges();
        // Read only now, as the markup may have moved m_Index past a tag.
        const int32_t i = m_Index;
        const uint16_t c = i < n ? m_Text.text()[i] : (uint16_t)'\n';
        // Wrapping and aligning move this position later, together with the quad.
        m_CursorPositions[i] = Vector2f(m_PenX, m_PenY);
        switch (c)
        {
        case '\t':
            if (!AddTab())
                return false;
            break;
        case ' ':
            AddSpace();
            break;
        case '\n':
            if (!NewLine())
            {
                // After the closing line end no further line is needed, so a lack of room for one
                // is no failure. In extents 20 high, a single line of 16 fits, although a second
                // would reach 32.
                if (i != n)
                    m_Fits = false;
                if (!m_Settings.allowVerticalOverflow)
                    return m_Fits;
            }
            break;
        default:
            if (!AddCharacter(c))
                return false;
            break;
        }
    }
    return m_Fits;
}

// Applies each change that starts at or before the current character and steps over its tag. Tag
// characters still get a cursor, a zero advance and an empty quad, to keep quads and characters in
// step. The loop takes adjacent tags together: after a tag of three characters at 0 the index is
// 3, where the next may start. The changes have to be sorted by position.
template <class Vertex>
void TextLayoutGenerator<Vertex>::ApplyFormatChanges()
{
    const int32_t n = m_CharacterCount;
    while (m_NextChange < m_Changes.size() && m_Changes[m_NextChange].position <= m_Index)
    {
        const TextFormatChange& change = m_Changes[m_NextChange];
        // Added in 64 bits, so that a large length cannot overflow; a negative one counts as 0.
        const int64_t end = (int64_t)m_Index + std::max(change.length, 0);
        if (end > n)
        {
            // The tag runs past the laid-out text: it stays unapplied.
            m_Index = n;
            // The return skips the height written at the end of this method, and the closing line
            // end needs one.
            m_Heights[n] = m_LineHeight;
            return;
        }
        for (int32_t skipped = m_Index; skipped < (int32_t)end; ++skipped)
        {
            m_CursorPositions[skipped] = Vector2f(m_PenX, m_PenY);
            m_Advances[skipped] = 0.0f;
            m_Heights[skipped] = m_LineHeight;
            WriteDegenerateQuad();
        }
        m_Index = (int32_t)end;
        // Comes before the image is added, because AddImage reads its size, colour and material
        // from the top format.
        m_Formats.Apply(change);
        ++m_NextChange;
        if ((change.flags & kTextFormatImage) != 0 && (change.flags & kTextFormatClosing) == 0 && change.length > 0)
            AddImage(change);
    }
    // The height for the character now reached. A wrap looks back at these values to find the
    // tallest character of a range.
    m_Heights[m_Index] = LineHeightAtSize(m_Formats.Top().size);
}

// Reuses the empty quad just written for the tag's last character by stepping the write position
// back, so the number of quads stays right. The caller passes only tags with a length, so that
// character exists.
template <class Vertex>
void TextLayoutGenerator<Vertex>::AddImage(const TextFormatChange& change)
{
    const int32_t j = m_Index - 1;
    if (m_WritePosition >= 4)
        m_WritePosition -= 4;
    const TextFormatEntry& format = m_Formats.Top();
    const float ascent = m_Metrics.ascent;
    const float size = format.size != 0 ? (float)format.size : (float)m_Metrics.fontSize;
    // The ascent scaled to the current size: an ascent of 15 in a font of size 20 gives 30 at size
    // 40. A font that is not dynamic and has no size keeps its ascent.
    const float h = m_Metrics.fontSize != 0 || m_Metrics.dynamic ? ascent * size / (float)m_Metrics.fontSize : ascent;
    // As y grows downwards, this larger y is the image's lower edge, and the image reaches up from
    // it by h.
    const float top = m_PenY + ascent;
    // A rectangle of no height or not of numbers has no shape to keep: the image takes no width.
    float w = 0.0f;
    // An image 30 high with a rectangle of 2 by 1 becomes 60 wide.
    if (change.height != 0.0f && IsFiniteRect(change))
        w = h * (change.width / change.height);
    // Finite sides can still overflow when a large width is divided by a tiny height.
    if (!std::isfinite(w))
        w = 0.0f;
    const Vector3f corners[4] = {Vector3f(m_PenX, top - h, m_PenZ), Vector3f(m_PenX + w, top - h, m_PenZ),
                                 Vector3f(m_PenX + w, top, m_PenZ), Vector3f(m_PenX, top, m_PenZ)};
    const Vector2f uvs[4] = {Vector2f(change.x, change.y + change.height),
                             Vector2f(change.x + change.width, change.y + change.height),
                             Vector2f(change.x + change.width, change.y), Vector2f(change.x, change.y)};
    SetLayoutQuad(m_Vertices.data() + m_WritePosition, corners, &format.color, uvs);
    m_WritePosition += 4;
    m_PenX += Snapped(w);
    m_LineWidth = m_PenX;
    // An image makes its line at least as high as the image itself.
    m_LineHeight = std::max(m_LineHeight, h);
    AddQuadIndices(j, format.material);
}

// A space does not wrap; it marks the character after it as the place where the line may break.
// Its width is held back in m_WhitespaceWidth and joins the line's width when a character follows,
// so spaces before a line end do not shift an aligned line.
template <class Vertex>
bool TextLayoutGenerator<Vertex>::AddSpace()
{
    WriteDegenerateQuad();
    const TextFormatEntry& format = m_Formats.Top();
    TextLayoutGlyph glyph;
    m_Fonts.GetGlyph(m_Font, ' ', format.size, format.style, glyph);
    const float advance = glyph.advance;
    m_Advances[m_Index] = advance;
    // A width of 0 marks the start of a run of spaces. The x kept here is where the line's text
    // ends if it breaks after the run.
    if (m_WhitespaceWidth == 0.0f)
        m_WhitespaceX = m_PenX;
    m_WhitespaceWidth += advance;
    ++m_WhitespaceCount;
    m_WordStart = m_Index + 1;
    m_WordWidth = 0.0f;
    m_PenX += advance;
    // What a wrap subtracts to bring the next word to x 0.
    m_WordX = m_PenX;
    return true;
}

// With stops every 16, a pen at 20 goes to 32 and one at 32 goes to 48. When the stop lies beyond
// the wrap width the tab ends the line instead: it stays on the finished line, and the next one
// starts with the character after it.
template <class Vertex>
bool TextLayoutGenerator<Vertex>::AddTab()
{
    const int32_t i = m_Index;
    if (m_WhitespaceWidth == 0.0f)
        m_WhitespaceX = m_PenX;
    m_WhitespaceWidth = 0.0f;
    m_WhitespaceCount = 0;
    // The first stop strictly after the pen; without a tab width the pen stays.
    const float stop = m_TabWidth > 0.0f ? m_TabWidth * (std::floor(m_PenX / m_TabWidth) + 1.0f) : m_PenX;
    m_Advances[i] = 0.0f;
    const bool wrapping = m_Settings.extents.x > 0.0f;
    if (wrapping && stop > m_Settings.extents.x)
    {
        WriteDegenerateQuad();
        AlignLine(m_LineStart, i - m_LineStart + 1, m_LineWidth);
        const float offset = GetLineOffset();
        if (offset != 0.0f)
            OffsetCharacters(m_LineStart, i, 0.0f, offset, true);
        m_LineStarts.push_back(m_LineStart);
        m_LineHeights.push_back(m_LineHeight);
        m_MaxWidth = std::max(m_MaxWidth, m_LineWidth);
        m_PenY += m_LineHeight;
        // The next line's characters are not known yet, so its room is judged by the height at the
        // tab.
        if (m_PenY + m_Heights[i] > m_Settings.extents.y)
        {
            m_Fits = false;
            if (!m_Settings.allowVerticalOverflow)
                return false;
        }
        StartLine(i + 1);
        return true;
    }
    m_PenX = stop;
    m_LineWidth = stop;
    WriteDegenerateQuad();
    m_WordStart = i + 1;
    m_WordWidth = 0.0f;
    m_WordX = m_PenX;
    return true;
}

// Closes the line, its own empty quad included, and answers whether another line of the current
// height has room. The pen's y counts the finished line even on the early return, so the bounds
// still cover it.
template <class Vertex>
bool TextLayoutGenerator<Vertex>::NewLine()
{
    const int32_t i = m_Index;
    WriteDegenerateQuad();
    m_Advances[i] = 0.0f;
    AlignLine(m_LineStart, i - m_LineStart + 1, m_LineWidth);
    const float offset = GetLineOffset();
    if (offset != 0.0f)
        OffsetCharacters(m_LineStart, i, 0.0f, offset, false);
    m_LineStarts.push_back(m_LineStart);
    m_LineHeights.push_back(m_LineHeight);
    m_MaxWidth = std::max(m_MaxWidth, m_LineWidth);
    m_PenY += m_LineHeight;
    const bool fits = !(m_PenY + m_Heights[i] > m_Settings.extents.y);
    if (!fits && !m_Settings.allowVerticalOverflow)
        return false;
    StartLine(i + 1);
    return fits;
}

// Writes the quad at the pen first and tests the wrap width afterwards, so a character that does
// not fit moves together with its word. False means that the text was cut before this character.
template <class Vertex>
bool TextLayoutGenerator<Vertex>::AddCharacter(uint16_t character)
{
    const int32_t i = m_Index;
    const TextFormatEntry& format = m_Formats.Top();
    TextLayoutGlyph glyph;
    m_Fonts.GetGlyph(m_Font, character, format.size, format.style, glyph);
    const float advance = Snapped(glyph.advance);
    m_Advances[i] = advance;
    const Rectf r(Snapped(glyph.vert.x), Snapped(glyph.vert.y), Snapped(glyph.vert.width), Snapped(glyph.vert.height));
    const Rectf& u = glyph.uv;

    if (m_Metrics.hasKerning && m_Previous >= 0)
    {
        float kerning = 0.0f;
        if (m_Fonts.FindKerning(m_Font, (uint16_t)m_Previous, character, kerning))
        {
            // The table's values are for the font's own size: -1 at size 16 becomes -2 at size 32.
            if (m_PixelSize != 0 && m_Metrics.fontSize != 0)
                kerning = Snapped(kerning * (float)m_PixelSize / (float)m_Metrics.fontSize);
            m_PenX += kerning;
        }
    }

    const float x = m_PenX, y = m_PenY, z = m_PenZ;
    const Vector3f corners[4] = {Vector3f(x + r.x, y - r.y, z), Vector3f(x + r.x + r.width, y - r.y, z),
                                 Vector3f(x + r.x + r.width, y - r.y - r.height, z),
                                 Vector3f(x + r.x, y - r.y - r.height, z)};
    Vector2f uvs[4];
    if (glyph.flipped)
    {
        // The turn swaps the uvs of corners 0 and 2; corners 1 and 3 have the same as in the
        // upright case.
        uvs[0] = Vector2f(u.x + u.width, u.y);
        uvs[1] = Vector2f(u.x + u.width, u.y + u.height);
        uvs[2] = Vector2f(u.x, u.y + u.height);
        uvs[3] = Vector2f(u.x, u.y);
    }
    else
    {
        uvs[0] = Vector2f(u.x, u.y + u.height);
        uvs[1] = Vector2f(u.x + u.width, u.y + u.height);
        uvs[2] = Vector2f(u.x + u.width, u.y);
        uvs[3] = Vector2f(u.x, u.y);
    }
    SetLayoutQuad(m_Vertices.data() + m_WritePosition, corners, &format.color, uvs);
    m_WritePosition += 4;
    AddQuadIndices(i, format.material);
    m_LineHeight = std::max(m_LineHeight, m_Heights[i]);

    // A width of 0 or less turns wrapping off.
    if (m_Settings.extents.x > 0.0f && m_PenX + advance > m_Settings.extents.x)
    {
        if (m_WordStart == m_LineStart)
        {
            // One word fills the line: it breaks before this character.
            m_WordStart = i;
            m_WordWidth = 0.0f;
            m_WordX = m_PenX;
            m_WhitespaceX = m_PenX;
        }
        // Heights are taken anew on both sides of the break, as m_LineHeight so far included the
        // word that leaves. Text 16 high before a word 32 high ends a line of 16 and starts one of
        // 32. The first case avoids asking for an empty range.
        float h = m_WordStart <= m_LineStart ? m_Heights[m_LineStart] : LargestHeight(m_LineStart, m_WordStart - 1);
        m_LineHeight = std::max(m_BaseLineHeight, LargestHeight(m_WordStart, i));
        bool cut = false;
        // The finished line and the next must both fit: from a pen y of 20, two lines of 16 reach
        // 52, too far for extents of 50.
        if (m_PenY + h + m_LineHeight > m_Settings.extents.y)
        {
            m_Fits = false;
            if (!m_Settings.allowVerticalOverflow)
            {
                cut = true;
                // On a cut the unfinished word stays on this line, so its characters count for the
                // height.
                if (m_WordStart <= i - 1)
                    h = std::max(h, LargestHeight(m_WordStart, i - 1));
            }
        }
        const float offset = GetLineOffset();
        if (offset != 0.0f)
            OffsetCharacters(m_LineStart, cut ? i - 1 : m_WordStart - 1, 0.0f, offset, true);
        m_LineStarts.push_back(m_LineStart);
        m_LineHeights.push_back(h);
        if (cut)
        {
            // The text ends before this character.
            m_WritePosition -= 4;
            // Spaces just before the cut are left out of the range and the width: in a line from 0
            // with two letters and two spaces, i is 4 and the count is 2.
            AlignLine(m_LineStart, i - m_WhitespaceCount - m_LineStart, m_PenX - m_WhitespaceWidth);
            m_MaxWidth = std::max(m_MaxWidth, m_PenX);
            m_PenY += h;
            return false;
        }
        // Trailing spaces are not part of the finished line's width.
        AlignLine(m_LineStart, m_WordStart - m_LineStart, m_WhitespaceX);
        m_MaxWidth = std::max(m_MaxWidth, m_WordX);
        m_PenY += h;
        // The word, with the character just written, goes to the start of the next line. If it
        // began at x 90 and the pen is at 120, the pen goes on from 30.
        OffsetCharacters(m_WordStart, i, -m_WordX, h, true);
        m_PenX -= m_WordX;
        // Does not hold this character's advance yet; the lines after the block add it.
        m_LineWidth = m_WordWidth;
        m_LineStart = m_WordStart;
        m_WordX = 0.0f;
        m_WhitespaceWidth = 0.0f;
        m_WhitespaceCount = 0;
    }

    m_WordWidth += advance;
    m_PenX += advance;
    m_LineWidth += m_WhitespaceWidth + advance;
    m_WhitespaceWidth = 0.0f;
    m_WhitespaceCount = 0;
    m_Previous = character;
    return true;
}

// The pen's y is left to the callers, which have already moved it down. m_WordX and m_WordWidth
// may be stale here, which does not matter: a wrap sets both anew while the word start equals the
// line start.
template <class Vertex>
void TextLayoutGenerator<Vertex>::StartLine(int32_t first)
{
    m_LineHeight = m_BaseLineHeight;
    m_PenX = 0.0f;
    m_LineWidth = 0.0f;
    m_WhitespaceWidth = 0.0f;
    m_WhitespaceCount = 0;
    m_LineStart = m_WordStart = first;
}

// Moves a line so that x = 0 is its centre or its right end: a width of 100 moves by -50 or -100.
// The width is passed in because callers leave trailing spaces out of it.
template <class Vertex>
void TextLayoutGenerator<Vertex>::AlignLine(int32_t first, int32_t count, float width)
{
    float dx;
    if (m_Settings.alignment == 1)
        dx = Snapped(-width / 2.0f);
    else if (m_Settings.alignment == 2)
        dx = -width;
    else
        return;
    if (count > 0)
        OffsetCharacters(first, first + count - 1, dx, 0.0f, true);
}

// How far a line moves down to make room for taller text. For a dynamic font it takes out the line
// spacing factor, finds the size with that height and uses the growth of the ascent: ascent 12,
// font size 16 and a found size of 32 give 12 * (2 - 1) = 12. Other fonts use the height above the
// base line height.
template <class Vertex>
float TextLayoutGenerator<Vertex>::GetLineOffset()
{
    if (m_Metrics.dynamic)
    {
        const float size = m_Fonts.GetFontSizeForLineSpacing(m_Font, m_LineHeight / m_Settings.lineSpacing);
        return Snapped(m_Metrics.ascent * (size / (float)m_Metrics.fontSize - 1.0f));
    }
    return m_LineHeight - m_BaseLineHeight;
}

// The range includes both ends and is clamped to the laid-out characters and the closing line end.
// One that ends before it starts moves nothing.
template <class Vertex>
void TextLayoutGenerator<Vertex>::OffsetCharacters(int32_t first, int32_t last, float dx, float dy, bool cursors)
{
    first = std::max(first, 0);
    last = std::min(last, m_CharacterCount);
    for (int32_t k = first; k <= last; ++k)
    {
        Vertex* quad = m_Vertices.data() + (size_t)k * 4;
        for (int corner = 0; corner < 4; ++corner)
        {
            quad[corner].position.x += dx;
            quad[corner].position.y += dy;
        }
        if (cursors)
        {
            m_CursorPositions[k].x += dx;
            m_CursorPositions[k].y += dy;
        }
    }
}

// Characters that draw nothing still need a quad, or the quads after them would no longer match
// their characters.
template <class Vertex>
void TextLayoutGenerator<Vertex>::WriteDegenerateQuad()
{
    const Vector3f pen(m_PenX, m_PenY, m_PenZ);
    const Vector3f corners[4] = {pen, pen, pen, pen};
    SetLayoutQuad<Vertex>(m_Vertices.data() + m_WritePosition, corners, nullptr, nullptr);
    m_WritePosition += 4;
}

// Counts from the character's number, not the write position: character 3 owns vertices 12 to 15
// and gives 13, 14, 12 and 14, 15, 12. The casts to 16 bits rely on the limit set in Prepare.
template <class Vertex>
void TextLayoutGenerator<Vertex>::AddQuadIndices(int32_t character, int32_t material)
{
    const uint16_t base = (uint16_t)(character * 4);
    dynamic_array<uint16_t>& indices = m_Indices[material];
    const uint16_t quad[6] = {(uint16_t)(base + 1), (uint16_t)(base + 2), base,
                              (uint16_t)(base + 2), (uint16_t)(base + 3), base};
    for (uint16_t index : quad)
        indices.push_back(index);
}

// An empty range answers minus infinity, which a std::max with a real height discards.
template <class Vertex>
float TextLayoutGenerator<Vertex>::LargestHeight(int32_t first, int32_t last) const
{
    float largest = -std::numeric_limits<float>::infinity();
    for (int32_t k = std::max(first, 0); k <= last && k <= m_CharacterCount; ++k)
        largest = std::max(largest, m_Heights[k]);
    return largest;
}

// Needs a finished Generate, as the height is the pen's y below the last line. A block 100 wide
// starts at x 0, -50 or -100 by its alignment; an unknown alignment gets no width.
template <class Vertex>
Rectf TextLayoutGenerator<Vertex>::GetBounds() const
{
    const float width = Snapped(m_MaxWidth);
    switch (m_Settings.alignment)
    {
    case 0:
        return Rectf(0.0f, 0.0f, width, m_PenY);
    case 1:
        return Rectf(-Snapped(m_MaxWidth / 2.0f), 0.0f, width, m_PenY);
    case 2:
        return Rectf(-width, 0.0f, width, m_PenY);
    default:
        return Rectf(0.0f, 0.0f, 0.0f, m_PenY);
    }
}

// The member bodies are in this source file, so a vertex type used elsewhere needs its
// instantiation here and an overload of SetLayoutVertexUV.
template class TextLayoutGenerator<PositionColorUVVertex>;
template class TextLayoutGenerator<UIVertex>;
