// The text engine's printing: quads, texture coordinates and colours of a text, its caret
// positions, a caret and selection overlay, and the alignment of each printed line.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "game/uikit/VEXAText.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
namespace vexatext_print
{
using OrmelEngine::Color;
using OrmelEngine::Color32;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;

// Asks the engine's own truth conversion instead of comparing the pointer with null, so an object
// the engine no longer counts as present reads as unset here too.
bool IsSet(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

// Testing the low bit also works for negative values: -3 & 1 is 1, whereas -3 % 2 is -1 in C++.
bool Odd(int32_t v)
{
    return (v & 1) != 0;
}

// The line fit test of every layout here, RoundToInt(x) > rectWidth: a pen below the width fits
// whatever the rounding, so only one near the edge is rounded.
[[gnu::always_inline]] inline bool PastLine(float x)
{
    // With a width of 100, x = 99.9 fits without rounding, x = 100.4 rounds to 100 and still fits,
    // and x = 100.6 rounds to 101 and is past the line.
    const float width = (float)VEXAText::rectWidth;
    return !(x < width) && (float)OrmelEngine::Mathf::RoundToInt(x) > width;
}

// The corner order is left bottom, left top, right top, right bottom. Texture coordinates and
// colours are written in the same order, and Align reads a quad's left edge from its first corner
// and its right edge from its third, so the order must not change here alone.
void AddQuad(BetterList<Vector3>* list, float x0, float y0, float x1, float y1)
{
    Vector3* v = list->Extend(4);
    v[0] = Vector3{x0, y0, 0.0f};
    v[1] = Vector3{x0, y1, 0.0f};
    v[2] = Vector3{x1, y1, 0.0f};
    v[3] = Vector3{x1, y0, 0.0f};
}

// The glyph look-up of one text: a bitmap font's glyphs are found in its pages directly (the
// font is taken once; nothing printing does changes it), a dynamic font's through the engine.
struct GlyphSource
{
    Game::BMFont* bm = nullptr;
    bool bitmap = false;

    GlyphInfo* operator()(int32_t ch, int32_t prev) const
    {
        if (!bitmap)
            return VEXAText::GetGlyph(ch, prev);
        // A missing font and a missing glyph both end in null, which the callers treat as a
        // character to skip.
        Game::BMGlyph* g = bm != nullptr ? bm->GetGlyph(ch) : nullptr;
        if (g == nullptr)
            return nullptr;
        // The answer is the one shared glyph, so a later look-up overwrites it. Whatever is still
        // needed must be copied out before the next call, as Printer::Glyph does before it draws a
        // dash.
        VEXAText::FillGlyph(VEXAText::glyph, g, prev);
        return VEXAText::glyph;
    }
};

// The gradient colours of a glyph whose corners lie at y0 and y1 (unscaled by the line offset).
void GradientColors(float y0, float y1, float sizePD, Color gb, Color gt)
{
    // Corner heights are negative below the line's top. With sizePD 20 and fontScale 1, y = -20
    // gives 0 (the bottom colour), y = -10 gives 0.5 and y = 0 gives 1 (the top colour). The
    // results go to the shared s_c0 and s_c1, which AddGradient must read before the next glyph
    // replaces them.
    const float t0 = (sizePD + y0 / VEXAText::fontScale) / sizePD;
    const float t1 = (sizePD + y1 / VEXAText::fontScale) / sizePD;
    VEXAText::s_c0 = Color32::op_Implicit(Color::Lerp(gb, gt, t0));
    VEXAText::s_c1 = Color32::op_Implicit(Color::Lerp(gb, gt, t1));
}

// A bitmap glyph's page pixels as texture coordinates of the font's page rectangle.
struct PageMapping
{
    // While this is false, Map leaves the coordinates alone: a dynamic font's glyphs already carry
    // finished ones.
    bool bitmap = false;
    float xMin = 0.0f, yMax = 0.0f, invX = 0.0f, invY = 0.0f;

    void Map(Vector2& u0, Vector2& u1) const
    {
        if (!bitmap)
            return;
        u0.x = xMin + invX * u0.x;
        u1.x = xMin + invX * u1.x;
        // Pixel rows count down from the page's top edge, texture coordinates count up, hence the
        // subtraction. With yMax 1 and 256 rows over the full height, row 64 becomes 0.75.
        u0.y = yMax - invY * u0.y;
        u1.y = yMax - invY * u1.y;
    }
};

// The state of one Print: its line start, pen and colours.
struct Printer
{
    // The vertex list is required; the other two may be null and are then skipped. Those that are
    // given must grow by the same number of entries per quad, or later quads would take the wrong
    // colours and coordinates.
    BetterList<Vector3>* verts;
    BetterList<Vector2>* uvs;
    BetterList<Color32>* cols;
    // The first vertex of the line being printed. Vertices before it belong to finished lines, or
    // were in the list before the print, and must not be aligned again.
    int32_t indexOffset = 0;
    // The pen. y grows downwards by a line height per line and is subtracted from the glyph
    // corners, whose y grows upwards.
    float x = 0.0f, y = 0.0f;
    Color gb, gt;
    Color32 uc;
    float sizePD = 0.0f;
    PageMapping page;
    GlyphSource glyphs;
    // The settings a glyph reads, taken once: the lists' stores could otherwise alias them.
    float scale = VEXAText::fontScale;
    float spacing = VEXAText::finalSpacingX;
    float lineHeight = VEXAText::finalLineHeight;
    float fontSize = (float)VEXAText::fontSize;
    bool gradient = VEXAText::gradient;

    // Aligns the line that ends here when it has vertices. The printer's steps are inlined into
    // the print's loop, so that its pen and lists stay in registers.
    [[gnu::always_inline]] void EndLine()
    {
        // The pen stands one spacing beyond the last character, so that spacing is taken off to
        // get the printed width.
        if (VEXAText::alignment != VEXAText::Alignment::Left && indexOffset < verts->size)
            VEXAText::Align(verts, indexOffset, x - VEXAText::finalSpacingX);
        indexOffset = verts->size;
    }

    // The fit test for a character of width w at the pen: false when the line is full at its
    // start (printing stops); otherwise a full line is ended and the quad moved to the next one.
    [[gnu::always_inline]] bool Fit(float w, float& left, float& right, float& bottom, float& top)
    {
        if (!PastLine(x + w)) [[likely]]
            return true;
        // At the start of a line a wrap would gain nothing and the same character would overflow
        // for ever, so the caller is told to stop.
        if (x == 0.0f)
            return false;
        // The line must be ended while x still holds its width; x is cleared only after the
        // corners have been moved.
        EndLine();
        // The corners already include the pen, so taking it off moves the quad to the line start:
        // with the pen at 90, a left edge of 92 becomes 2.
        left -= x;
        right -= x;
        bottom -= lineHeight;
        top -= lineHeight;
        x = 0.0f;
        y += lineHeight;
        return true;
    }

    [[gnu::always_inline]] void AddColors(Color32 c, int32_t count)
    {
        if (cols == nullptr)
            return;
        Color32* out = cols->Extend(count);
        if (count == 4) [[likely]]
        {
            out[0] = out[1] = out[2] = out[3] = c;
            return;
        }
        for (int32_t k = 0; k < count; ++k)
            out[k] = c;
    }

    // Prints one symbol as a single quad, whatever styles are on. The caller's index is moved to
    // the symbol's last character, or set to -1 when the symbol does not fit even an empty line.
    void Symbol(BMSymbol* symbol, int32_t& i)
    {
        const float scale = VEXAText::fontScale;
        float left = x + (float)symbol->get_offsetX() * scale;
        float right = left + (float)symbol->get_width() * scale;
        float top = -(y + (float)symbol->get_offsetY() * scale);
        float bottom = top - (float)symbol->get_height() * scale;
        const float advance = (float)symbol->get_advance() * scale;
        if (!Fit(advance, left, right, bottom, top))
        {
            i = -1;
            return;
        }
        AddQuad(verts, left, bottom, right, top);
        // The caller's loop adds the last step itself: a symbol of length 3 at index 5 leaves 7,
        // and the loop goes on at 8. The minimum of 1 keeps a length of zero from moving the index
        // backwards.
        i += std::max(symbol->get_length(), 1) - 1;
        if (uvs != nullptr)
        {
            const OrmelEngine::Rect uv = symbol->get_uvRect();
            uvs->Add(Vector2{uv.get_xMin(), uv.get_yMin()});
            uvs->Add(Vector2{uv.get_xMin(), uv.get_yMax()});
            uvs->Add(Vector2{uv.get_xMax(), uv.get_yMax()});
            uvs->Add(Vector2{uv.get_xMax(), uv.get_yMin()});
        }
        x += VEXAText::finalSpacingX + advance;
        // An uncoloured symbol keeps its own colours by taking white, but still takes the text's
        // alpha, so it fades together with the text.
        if (VEXAText::symbolStyle == VEXAText::SymbolStyle::Colored)
            AddColors(uc, 4);
        else
            AddColors(Color32{255, 255, 255, uc.a}, 4);
    }

    // False when printing stops.
    [[gnu::always_inline]] bool Glyph(GlyphInfo* g, int32_t ch, int32_t sub, bool bold, bool italic, bool underline, bool strike)
    {
        // Any value but 0 shrinks the glyph to three quarters; 1 lowers it and other values raise
        // it slightly. With fontSize 20 and scale 1 the shift is -8 or +1. The changes go into the
        // looked-up glyph itself, so this has to come before the copies below.
        if (sub != 0)
        {
            g->v0 = Vector2{g->v0.x * 0.75f, g->v0.y * 0.75f};
            g->v1 = Vector2{g->v1.x * 0.75f, g->v1.y * 0.75f};
            const float shift = sub == 1 ? -scale * fontSize * 0.4f : scale * fontSize * 0.05f;
            g->v0.y += shift;
            g->v1.y += shift;
        }
        const Vector2 gv0 = g->v0, gv1 = g->v1, gu0 = g->u0, gu1 = g->u1;
        const float gAdvance = g->advance;
        const int32_t channel = g->channel;
        const bool rotated = g->rotatedUVs;
        float v0x = gv0.x + x, v1x = gv1.x + x;
        float v0y = gv0.y - y, v1y = gv1.y - y;
        // Negative spacing narrows the tested width, while positive spacing is left out, so the
        // gap after a line's last character cannot push that character to the next line. An
        // advance of 10 is tested as 8 with spacing -2, and as 10 with spacing 2.
        if (!Fit(gAdvance + (spacing < 0.0f ? spacing : 0.0f), v0x, v1x, v0y, v1y))
            return false;
        // A space normally just moves the pen. Under a line style it is swapped for a dash
        // character, so that it passes the test below and reaches the dash drawing; otherwise an
        // underline would break between words. The quad itself still uses the glyph that was
        // looked up.
        int32_t drawn = ch;
        if (VEXAText::IsSpace(ch))
            drawn = underline ? u'_' : strike ? u'-' : ch;
        float step = gAdvance + spacing;
        if (sub != 0)
            step *= 0.75f;
        const float newX = x + step;
        if (VEXAText::IsSpace(drawn))
        {
            x = newX;
            return true;
        }
        // Bold is four overlapping copies of the glyph, so the coordinates, colours and vertices
        // below all come to 16 entries instead of 4.
        const int32_t copies = bold ? 4 : 1;
        if (uvs != nullptr)
        {
            Vector2 u0 = gu0, u1 = gu1;
            page.Map(u0, u1);
            // For a rotated glyph the second and fourth corners trade places: going up the quad's
            // left edge then walks along the texture's x instead of its y.
            const Vector2 second = rotated ? Vector2{u1.x, u0.y} : Vector2{u0.x, u1.y};
            const Vector2 fourth = rotated ? Vector2{u0.x, u1.y} : Vector2{u1.x, u0.y};
            Vector2* out = uvs->Extend(4 * copies);
            for (int32_t k = 0; k < copies; ++k, out += 4)
            {
                out[0] = u0;
                out[1] = second;
                out[2] = u1;
                out[3] = fourth;
            }
        }
        if (cols != nullptr)
        {
            // 15 is all four channel bits together (1 + 2 + 4 + 8) and is treated like 0, as an
            // ordinary colour glyph.
            if (channel == 0 || channel == 15)
            {
                if (gradient)
                {
                    // The corners passed here are those without the pen's y, so the gradient
                    // starts afresh on each line instead of running down the whole text.
                    GradientColors(gv0.y, gv1.y, sizePD, gb, gt);
                    for (int32_t k = 0; k < copies; ++k)
                        AddGradient();
                }
                else
                    AddColors(uc, 4 * copies);
            }
            else
            {
                // A packed page: the vertex colour names the glyph's channel.
                Color c = Color32::op_Implicit(uc) * 0.49f;
                // Scaling by 0.49 puts the components between 0 and 0.49, and the addition lifts
                // the named one to between 0.51 and 1. The chosen channel thus stays above one
                // half and the others below it, whatever the text colour. The gradient is not
                // applied to such glyphs.
                switch (channel)
                {
                case 1:
                    c.b += 0.51f;
                    break;
                case 2:
                    c.g += 0.51f;
                    break;
                case 4:
                    c.r += 0.51f;
                    break;
                case 8:
                    c.a += 0.51f;
                    break;
                default:
                    break;
                }
                AddColors(Color32::op_Implicit(c), 4 * copies);
            }
        }
        // The font size cancels out, leaving a tenth of the glyph's height: a glyph 20 high has
        // its top moved 2 to the right and its bottom 2 to the left.
        const float slant = italic ? fontSize * 0.1f * ((v1y - v0y) / fontSize) : 0.0f;
        if (bold)
        {
            // Four pairs of horizontal and vertical offsets, one per copy, so the table must hold
            // at least eight values. The horizontal one is added to the slant and so acts in
            // opposite directions at the bottom and the top, while the vertical one moves the
            // whole copy.
            const float* offsets = VEXAText::mBoldOffset->data();
            Vector3* out = verts->Extend(16);
            for (int32_t k = 0; k < 4; ++k, out += 4)
            {
                const float a = offsets[2 * k], b = offsets[2 * k + 1];
                const float s = a + slant;
                out[0] = Vector3{v0x - s, v0y + b, 0.0f};
                out[1] = Vector3{v0x + s, v1y + b, 0.0f};
                out[2] = Vector3{v1x + s, v1y + b, 0.0f};
                out[3] = Vector3{v1x - s, v0y + b, 0.0f};
            }
        }
        else
        {
            Vector3* out = verts->Extend(4);
            out[0] = Vector3{v0x - slant, v0y, 0.0f};
            out[1] = Vector3{v0x + slant, v1y, 0.0f};
            out[2] = Vector3{v1x + slant, v1y, 0.0f};
            out[3] = Vector3{v1x - slant, v0y, 0.0f};
        }
        // Done before the pen moves, because the dash spans from the old pen to newX. With both
        // styles on, the strike is the one drawn. The copied printer holds the same list pointers,
        // so the dash lands in the same lists.
        if (underline || strike)
            Dash(*this, strike ? u'-' : u'_', ch, newX);
        x = newX;
        return true;
    }

    [[gnu::always_inline]] void AddGradient()
    {
        Color32* out = cols->Extend(4);
        out[0] = VEXAText::s_c0;
        out[1] = VEXAText::s_c1;
        out[2] = VEXAText::s_c1;
        out[3] = VEXAText::s_c0;
    }

    // A sliver from the middle of the dash glyph under (or through) the character's step; given a
    // copy of the printer, whose own state then never leaves the print's registers.
    [[gnu::noinline]] static void Dash(Printer p, int32_t dashChar, int32_t ch, float newX) { p.DrawDash(dashChar, ch, newX); }
    void DrawDash(int32_t dashChar, int32_t ch, float newX)
    {
        // Without a dash glyph nothing goes into any list, so the lists stay in step and the
        // character merely lacks its line.
        GlyphInfo* dash = glyphs(dashChar, ch);
        if (dash == nullptr)
            return;
        if (uvs != nullptr)
        {
            Vector2 u0 = dash->u0, u1 = dash->u1;
            page.Map(u0, u1);
            // Both sides of the quad take the same texture column, so the dash can be stretched to
            // any width without its rounded or faded ends showing.
            const float cx = (u0.x + u1.x) * 0.5f;
            uvs->Add(Vector2{cx, u0.y});
            uvs->Add(Vector2{cx, u1.y});
            uvs->Add(Vector2{cx, u1.y});
            uvs->Add(Vector2{cx, u0.y});
        }
        AddQuad(verts, x, dash->v0.y - y, newX, dash->v1.y - y);
        if (cols == nullptr)
            return;
        if (gradient)
        {
            GradientColors(dash->v0.y, dash->v1.y, sizePD, gb, gt);
            AddGradient();
        }
        else
            AddColors(uc, 4);
    }
};

// The quads of the plain characters below 256 of one print: a bitmap glyph of the print's font
// (no control character, no markup's '[' while codes are read, no symbol's first character, a
// colour page) laid out at the print's scale and spacing, as Printer::Glyph lays it out without
// a style. An entry stands only for the print whose stamp it carries, so nothing a caller writes
// into the font between two prints is missed; within a print nothing changes the font. A glyph
// with kerning pairs keeps its mask of the previous characters they may name and is taken here
// only after one they do not. Main thread only, as the text engine.
struct PlainQuad
{
    // Corners relative to the pen and to the top of the line; PlainRun adds the pen for each use.
    float x0, y0, x1, y1;
    Vector2 uv[4];
    float step, fit;
    // One bit per previous character modulo 64, so different characters share bits: 65 and 129
    // both use bit 1. A shared bit costs no correctness, it merely sends the character to the
    // general step, which looks up the real kerning.
    uint64_t kerningMask;
    uint32_t stamp;
    bool kerned, draws;
};

struct PlainQuads
{
    static constexpr int32_t kCodes = 256;
    PlainQuad entries[kCodes];
    // One bit per character, 64 to a word: '[' is 91, so its bit is number 27 of word 1.
    uint64_t symbolStarts[kCodes / 64];
    uint32_t stamp;

    void Begin(UIFont* symbolFont)
    {
        // Raising the stamp voids all entries at once without touching them. When the counter
        // wraps to 0 the entries are cleared and it restarts at 1, since an old entry could
        // otherwise carry a number that is handed out again. Static storage starts at zero, and 0
        // is never a current stamp.
        if (++stamp == 0)
        {
            for (PlainQuad& entry : entries)
                entry.stamp = 0;
            stamp = 1;
        }
        VEXAText::MarkSymbolStarts(symbolFont, symbolStarts);
    }
};
PlainQuads s_PlainQuads;

// The entry of a character below 256 not yet known plain in this print, entered when it is;
// null when the general step must take it.
[[gnu::noinline]] PlainQuad* AdmitPlain(Printer& p, int32_t ch, bool codes, bool symbols)
{
    PlainQuads& plain = s_PlainQuads;
    // These characters may be a line end, a markup code or a symbol, which take more than one quad
    // and a step. A refused character gets no stamp, so it is asked about again wherever it turns
    // up in the print.
    if (ch < u' ' || (codes && ch == u'[') || (symbols && (plain.symbolStarts[ch >> 6] >> (ch & 63) & 1) != 0))
        return nullptr;
    Game::BMGlyph* g = p.glyphs.bm != nullptr ? p.glyphs.bm->GetGlyph(ch) : nullptr;
    if (g == nullptr || (g->channel != 0 && g->channel != 15) || (g->kerning != nullptr && !g->KerningSeen()))
        return nullptr;
    GlyphInfo* info = VEXAText::glyph;
    // Filled with no previous character, so the entry holds the layout without kerning. The shared
    // glyph is mere scratch space here: the print looks up its own glyph after the run has ended.
    VEXAText::FillGlyph(info, g, 0);
    PlainQuad& entry = plain.entries[ch];
    entry.x0 = info->v0.x;
    entry.y0 = info->v0.y;
    entry.x1 = info->v1.x;
    entry.y1 = info->v1.y;
    Vector2 u0 = info->u0, u1 = info->u1;
    p.page.Map(u0, u1);
    entry.uv[0] = u0;
    entry.uv[1] = Vector2{u0.x, u1.y};
    entry.uv[2] = u1;
    entry.uv[3] = Vector2{u1.x, u0.y};
    entry.step = info->advance + p.spacing;
    // Must stay the same expression as the fit test in Printer::Glyph, or a line would break at
    // different characters depending on which path printed it.
    entry.fit = info->advance + (p.spacing < 0.0f ? p.spacing : 0.0f);
    entry.kerned = g->kerning != nullptr && g->mKerningMask != 0;
    entry.kerningMask = g->mKerningMask;
    entry.draws = !VEXAText::IsSpace(ch);
    // Set last, once all fields are filled; from here on PlainRun takes the entry without asking
    // again.
    entry.stamp = plain.stamp;
    return &entry;
}

// Prints the plain characters from i on while they fit the line and the lists have room, and
// answers where the run ends; the general step takes the character there. The lists are written
// through pointers and their sizes set once at the end, so the pen and the pointers stay in
// registers across the run.
[[gnu::always_inline]] inline int32_t PlainRun(Printer& p, const char16_t* chars, int32_t i, int32_t length,
                                               bool codes, bool symbols, int32_t& prev)
{
    Vector3* const vBase = p.verts->buffer != nullptr ? p.verts->buffer->data() : nullptr;
    Vector2* const uBase = p.uvs->buffer != nullptr ? p.uvs->buffer->data() : nullptr;
    Color32* const cBase = p.cols->buffer != nullptr ? p.cols->buffer->data() : nullptr;
    // A list without a buffer has no room to write into. The general step then prints this
    // character and lets the lists grow, and the next run finds buffers.
    if (vBase == nullptr || uBase == nullptr || cBase == nullptr)
        return i;
    // Room for whole quads in all three lists.
    const int32_t vUsed = p.verts->size, uUsed = p.uvs->size, cUsed = p.cols->size;
    // The tightest list decides: with 8, 12 and 9 free entries there is room for 2 quads. When it
    // runs out the run ends, one character goes through the general step, whose Extend makes room,
    // and the run resumes after it.
    int32_t room = std::min({p.verts->buffer->Count() - vUsed, p.uvs->buffer->Count() - uUsed,
                             p.cols->buffer->Count() - cUsed}) / 4;
    Vector3* v = vBase + vUsed;
    Vector2* u = uBase + uUsed;
    Color32* c = cBase + cUsed;
    const PlainQuads& plain = s_PlainQuads;
    const uint32_t stamp = plain.stamp;
    // One colour serves the whole run, because only a markup code changes it and its '[' is never
    // admitted while codes are read.
    const Color32 colour = p.uc;
    const float width = (float)VEXAText::rectWidth;
    float x = p.x;
    const float y = p.y;
    int32_t before = prev;
    for (; i < length; ++i)
    {
        const int32_t ch = chars[i];
        if (ch >= PlainQuads::kCodes)
            break;
        const PlainQuad* q = &plain.entries[ch];
        if (q->stamp != stamp) [[unlikely]]
        {
            q = AdmitPlain(p, ch, codes, symbols);
            if (q == nullptr)
                break;
        }
        // The previous character may form a kerning pair with this one, which the stored layout
        // leaves out.
        if (q->kerned && before != 0 && (q->kerningMask >> (before & 63) & 1) != 0)
            break;
        const float fitAt = x + q->fit;
        // The same test as PastLine, on the local width. A full line merely ends the run here;
        // ending the line and moving the quad is left to Printer::Fit.
        if (!(fitAt < width) && (float)OrmelEngine::Mathf::RoundToInt(fitAt) > width)
            break;
        if (q->draws)
        {
            // Checked after the fit and for drawn characters alone, so spaces can still pass when
            // the lists are full.
            if (room <= 0)
                break;
            --room;
            const float x0 = q->x0 + x, x1 = q->x1 + x, y0 = q->y0 - y, y1 = q->y1 - y;
            v[0] = Vector3{x0, y0, 0.0f};
            v[1] = Vector3{x0, y1, 0.0f};
            v[2] = Vector3{x1, y1, 0.0f};
            v[3] = Vector3{x1, y0, 0.0f};
            u[0] = q->uv[0];
            u[1] = q->uv[1];
            u[2] = q->uv[2];
            u[3] = q->uv[3];
            c[0] = c[1] = c[2] = c[3] = colour;
            v += 4;
            u += 4;
            c += 4;
        }
        x = x + q->step;
        before = ch;
    }
    // The lists and the printer learn of the run here, and each way out of the loop comes through
    // this point. AdmitPlain, called within the loop, must therefore not read or change the pen or
    // the lists.
    p.verts->size = (int32_t)(v - vBase);
    p.uvs->size = (int32_t)(u - uBase);
    p.cols->size = (int32_t)(c - cBase);
    p.x = x;
    prev = before;
    return i;
}

// The caret and selection walk's lists and line bookkeeping.
struct Overlay
{
    // Set to null once the caret's line is finished, so that later lines neither draw nor align it
    // again.
    BetterList<Vector3>* caret;
    BetterList<Vector3>* highlight;
    int32_t caretOffset = 0, highlightOffset = 0;
    int32_t selStart = 0, selEnd = 0;
    // highlighting means that a highlight quad has its two left corners in the list and still
    // lacks the right ones. It must be closed before the line is aligned or a new line begins.
    bool caretSet = false, highlighting = false;
    float x = 0.0f, y = 0.0f, fs = 0.0f;
    // The right edge, bottom and top, of the last character walked; these corners close an open
    // highlight.
    Vector3 last0{0, 0, 0}, last1{0, 0, 0};

    bool Aligning() const { return VEXAText::alignment != VEXAText::Alignment::Left; }

    // A strip 2 wide that shows a selected line end or empty line, where there is no character to
    // cover.
    void ThinQuad() { AddQuad(highlight, x, -y - fs, x + 2.0f, -y); }

    void AlignHighlight()
    {
        if (Aligning() && highlightOffset < highlight->size)
        {
            VEXAText::Align(highlight, highlightOffset, x - VEXAText::finalSpacingX);
            highlightOffset = highlight->size;
        }
    }

    // Must run while x still holds the line's width. index is the character that ends the line:
    // the line feed, or the character that did not fit.
    void CloseLine(int32_t index)
    {
        if (caret != nullptr && caretSet)
        {
            if (Aligning())
                VEXAText::Align(caret, caretOffset, x - VEXAText::finalSpacingX);
            caret = nullptr;
        }
        if (highlight == nullptr)
            return;
        if (highlighting)
        {
            // Top before bottom, which completes the corner order of AddQuad. A selection that
            // goes on opens a new quad at the next line's first selected character.
            highlight->Add(last1);
            highlight->Add(last0);
            highlighting = false;
        }
        else if (selStart <= index && index < selEnd)
            ThinQuad();
        AlignHighlight();
    }
};
} // namespace vexatext_print

void VEXAText::Align(BetterList<OrmelEngine::Vector3>* verts, int32_t indexOffset, float printedWidth)
{
    using OrmelEngine::Mathf;
    if (verts == nullptr)
        return;
    indexOffset = std::max(indexOffset, 0);
    OrmelEngine::Vector3* v = verts->buffer != nullptr ? verts->buffer->data() : nullptr;
    // Bounded by the buffer as well as by the list's size; without a buffer it is 0, so nothing
    // below touches the null pointer.
    const int32_t size = verts->buffer != nullptr ? std::min(verts->size, (int32_t)verts->buffer->Count()) : 0;
    auto shift = [&](float free) {
        for (int32_t i = indexOffset; i < size; ++i)
            v[i].x += free;
    };
    const float width = (float)rectWidth;
    switch (alignment)
    {
    case Alignment::Right:
    {
        // A line wider than the rectangle has negative free space and stays at its left edge
        // rather than being moved out to the left.
        const float free = width - printedWidth;
        if (free >= 0.0f)
            shift(free);
        break;
    }
    case Alignment::Center:
    {
        float free = (width - printedWidth) * 0.5f;
        if (free < 0.0f)
            break;
        // With width 100 and a printed width of 61, the free space of 39 is odd and the width
        // even, so at fontScale 1 the shift goes from 19.5 to 20. With width 101 and 60 printed,
        // both are odd and the shift stays 20.5.
        if (vexatext_print::Odd(Mathf::RoundToInt(width - printedWidth)) != vexatext_print::Odd(Mathf::RoundToInt(width)))
            free += 0.5f * fontScale;
        shift(free);
        break;
    }
    case Alignment::Justified:
    {
        // Lines under 65 percent of the width, such as the last of a paragraph, are not stretched,
        // nor are those with less than one unit to spare on either side. At width 200 the first
        // limit is 130.
        if (printedWidth < width * 0.65f || (width - printedWidth) * 0.5f < 1.0f || size - indexOffset < 4)
            break;
        // Quads are counted, not characters: a space has none. At least two are needed, which also
        // keeps the division below from dividing by zero.
        const int32_t chars = (size - indexOffset) / 4;
        if (chars < 2)
            break;
        const float step = 1.0f / (float)(chars - 1);
        const float scale = width / printedWidth;
        // The first quad keeps its place at the left edge, so the loop starts with the second.
        for (int32_t k = 1; k < chars; ++k)
        {
            const int32_t i = indexOffset + 4 * k;
            const float x0 = v[i].x, x1 = v[i + 2].x, w = x1 - x0;
            const float t = (float)k * step;
            // Positions are stretched while glyph widths are kept. With width 200 and 160 printed,
            // the scale is 1.25: a last quad from 150 to 160 has t = 1 and goes to 190 and 200,
            // and a middle one from 70 to 80 at t = 0.5 goes to 89 and 99.
            const float left = std::round(Mathf::Lerp(x0 * scale, x1 * scale - w, t));
            const float right = std::round(Mathf::Lerp(x0 * scale + w, x1 * scale, t));
            v[i].x = v[i + 1].x = left;
            v[i + 2].x = v[i + 3].x = right;
        }
        break;
    }
    default:
        break;
    }
}

void VEXAText::Print(brevix::String* text, BetterList<OrmelEngine::Vector3>* verts, BetterList<OrmelEngine::Vector2>* uvs,
                     BetterList<OrmelEngine::Color32>* cols)
{
    using OrmelEngine::Color;
    using OrmelEngine::Color32;
    if (text == nullptr || text->length == 0 || verts == nullptr)
        return;
    CreateShared();
    vexatext_print::Printer p{verts, uvs, cols};
    // The lists may already hold other geometry; the print appends to it and aligns from here on.
    p.indexOffset = verts->size;
    Prepare(text);
    // White at the bottom of the colour stack gives the look-up of its last entry something to
    // find. The stack is shared, so each way out from here clears it for the next print.
    mColors->Add(Color{1.0f, 1.0f, 1.0f, 1.0f});
    mAlpha = 1.0f;
    p.gb = tint * gradientBottom;
    p.gt = tint * gradientTop;
    p.uc = Color32::op_Implicit(tint);
    p.sizePD = (float)finalSize * pixelDensity;
    if (vexatext_print::IsSet(bitmapFont))
    {
        const OrmelEngine::Rect uv = bitmapFont->get_uvRect();
        const int32_t texWidth = bitmapFont->get_texWidth(), texHeight = bitmapFont->get_texHeight();
        p.page.bitmap = true;
        p.page.xMin = uv.get_xMin();
        p.page.yMax = uv.get_yMax();
        // A page without a size (damaged data) maps every glyph to the rectangle's corner.
        p.page.invX = texWidth > 0 ? uv.get_width() / (float)texWidth : 0.0f;
        p.page.invY = texHeight > 0 ? uv.get_height() / (float)texHeight : 0.0f;
        p.glyphs.bitmap = true;
        p.glyphs.bm = bitmapFont->get_bmFont();
    }
    int32_t prev = 0, sub = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    // The text in locals: the colours' byte stores could otherwise alias it.
    const int32_t length = text->length;
    const char16_t* const chars = text->Chars();
    const bool codes = encoding, symbols = useSymbols;
    // Plain characters take the run while no style is on and both other lists are given.
    const bool runs = p.glyphs.bitmap && uvs != nullptr && cols != nullptr && !gradient;
    // Begun anew per print, before the first run, since scale, spacing and font may differ from
    // those the entries were made with.
    if (runs)
        vexatext_print::s_PlainQuads.Begin(symbols ? bitmapFont : nullptr);
    for (int32_t i = 0; i < length; ++i)
    {
        // A run may print nothing and return the same index; the character there then goes through
        // the general step below, so the loop always moves on.
        if (runs && sub == 0 && !bold && !italic && !underline && !strike)
        {
            i = vexatext_print::PlainRun(p, chars, i, length, codes, symbols, prev);
            if (i >= length)
                break;
        }
        const int32_t ch = chars[i];
        if (ch == u'\n')
        {
            p.EndLine();
            p.x = 0.0f;
            p.y += finalLineHeight;
            prev = 0;
            continue;
        }
        if (ch < u' ')
        {
            prev = ch;
            continue;
        }
        // A copy, so that a bracket which turns out to be no code leaves the index where it was
        // and is printed as a character.
        int32_t next = i;
        if (codes && ParseSymbol(text, next, mColors, premultiply, sub, bold, italic, underline, strike))
        {
            Color fc = tint * mColors->get_Item(mColors->size - 1);
            fc.a *= mAlpha;
            p.uc = Color32::op_Implicit(fc);
            if (gradient)
            {
                float a = fc.a;
                for (int32_t j = 0; j < mColors->size - 2; ++j)
                    a *= mColors->get_Item(j).a;
                // The base colour already contains the tint, so the gradient ends are multiplied
                // by it alone and not by the tint again.
                const Color base{fc.r, fc.g, fc.b, a};
                p.gb = gradientBottom * base;
                p.gt = gradientTop * base;
            }
            // One less than the first character after the code, because the loop adds one.
            i = next - 1;
            continue;
        }
        BMSymbol* symbol = symbols ? GetSymbol(text, i, length) : nullptr;
        if (symbol != nullptr)
        {
            p.Symbol(symbol, i);
            if (i < 0)
            {
                mColors->Clear();
                return;
            }
            prev = 0;
            continue;
        }
        GlyphInfo* g = p.glyphs(ch, prev);
        if (g == nullptr)
            continue;
        if (!p.Glyph(g, ch, sub, bold, italic, underline, strike))
        {
            mColors->Clear();
            return;
        }
        prev = ch;
    }
    // The last line has no line feed to end it, so it is aligned here.
    if (alignment != Alignment::Left && p.indexOffset < verts->size)
        Align(verts, p.indexOffset, p.x - finalSpacingX);
    mColors->Clear();
}

void VEXAText::PrintCharacterPositions(brevix::String* text, BetterList<OrmelEngine::Vector3>* verts,
                                       BetterList<int32_t>* indices)
{
    using OrmelEngine::Vector3;
    if (verts == nullptr || indices == nullptr)
        return;
    // An empty text is walked as one space, so that there is still a position to place a caret at.
    if (text == nullptr || text->length == 0)
        text = brevix::Intern(u" ");
    Prepare(text);
    float x = 0.0f, y = 0.0f;
    int32_t prev = 0;
    // Half the font height: the positions lie in the vertical middle of their line, which makes
    // them fit for a nearest-point search.
    const float half = (float)fontSize * fontScale * 0.5f;
    int32_t indexOffset = verts->size;
    auto endLine = [&]() {
        if (alignment != Alignment::Left && indexOffset < verts->size)
            Align(verts, indexOffset, x - finalSpacingX);
        indexOffset = verts->size;
    };
    // False when a character wider than the line starts it: the walk stops.
    auto place = [&](float w) {
        if (vexatext_print::PastLine(x + w))
        {
            if (x == 0.0f)
                return false;
            endLine();
            // The character that did not fit starts the next line, so the pen lands after it: with
            // width 100, pen 95 and w = 10, x becomes 10.
            x = w;
            y += finalLineHeight;
        }
        else
            x += w;
        return true;
    };
    const int32_t length = text->length;
    for (int32_t i = 0; i < length; ++i)
    {
        const int32_t ch = text->Chars()[i];
        // Added before the fit test, so this position belongs to the line the walk arrived on and
        // is aligned with it. A character with a width yields a second position after it, under i
        // + 1: at pen 30 with a step of 10, character 4 gives 30 for index 4 and 40 for index 5.
        // Both lists grow together.
        verts->Add(Vector3{x, -y - half, 0.0f});
        indices->Add(i);
        if (ch == u'\n')
        {
            endLine();
            x = 0.0f;
            y += finalLineHeight;
            prev = 0;
            continue;
        }
        if (ch < u' ')
        {
            prev = 0;
            continue;
        }
        int32_t next = i;
        if (encoding && ParseSymbol(text, next))
        {
            i = next - 1;
            continue;
        }
        BMSymbol* symbol = useSymbols ? GetSymbol(text, i, length) : nullptr;
        if (symbol != nullptr)
        {
            if (!place((float)symbol->get_advance() * fontScale + finalSpacingX))
                return;
            verts->Add(Vector3{x, -y - half, 0.0f});
            indices->Add(i + 1);
            i += std::max(symbol->get_length(), 1) - 1;
            prev = 0;
            continue;
        }
        const float w = GetGlyphWidth(ch, prev);
        if (w == 0.0f)
            continue;
        if (!place(w + finalSpacingX))
            return;
        verts->Add(Vector3{x, -y - half, 0.0f});
        indices->Add(i + 1);
        prev = ch;
    }
    if (alignment != Alignment::Left && indexOffset < verts->size)
        Align(verts, indexOffset, x - finalSpacingX);
}

void VEXAText::PrintCaretAndSelection(brevix::String* text, int32_t start, int32_t end,
                                      BetterList<OrmelEngine::Vector3>* caret, BetterList<OrmelEngine::Vector3>* highlight)
{
    if (text == nullptr || text->length == 0)
        text = brevix::Intern(u" ");
    Prepare(text);
    vexatext_print::Overlay o{caret, highlight};
    // The selection may be given in either direction; the caret follows end itself, not the larger
    // of the two.
    o.selStart = std::min(start, end);
    o.selEnd = std::max(start, end);
    o.fs = (float)fontSize * fontScale;
    o.caretOffset = caret != nullptr ? caret->size : 0;
    o.highlightOffset = highlight != nullptr ? highlight->size : 0;
    int32_t prev = 0;
    const int32_t length = text->length;
    int32_t index = 0;
    for (; index < length; ++index)
    {
        // Not a test for equality, because a markup code makes the index jump: with end at 5
        // inside a code covering 4 to 9, the caret is drawn when the walk reaches 10.
        if (o.caret != nullptr && !o.caretSet && end <= index)
        {
            vexatext_print::AddQuad(o.caret, o.x - 1.0f, -o.y - o.fs, o.x + 1.0f, -o.y);
            o.caretSet = true;
        }
        const int32_t ch = text->Chars()[index];
        if (ch == u'\n')
        {
            o.CloseLine(index);
            o.x = 0.0f;
            o.y += finalLineHeight;
            prev = 0;
            continue;
        }
        if (ch < u' ')
        {
            prev = 0;
            continue;
        }
        int32_t next = index;
        if (encoding && ParseSymbol(text, next))
        {
            index = next - 1;
            continue;
        }
        BMSymbol* symbol = useSymbols ? GetSymbol(text, index, length) : nullptr;
        const float w = symbol != nullptr ? (float)symbol->get_advance() * fontScale : GetGlyphWidth(ch, prev);
        if (w == 0.0f)
            continue;
        float left = o.x, right = o.x + w, bottom = -o.y - o.fs, top = -o.y;
        if (vexatext_print::PastLine(right + finalSpacingX))
        {
            if (o.x == 0.0f)
                return;
            // The corners above were computed for the old line, so they are moved along after that
            // line has been closed with its own pen.
            o.CloseLine(index);
            left -= o.x;
            right -= o.x;
            bottom -= finalLineHeight;
            top -= finalLineHeight;
            o.x = 0.0f;
            o.y += finalLineHeight;
        }
        o.x += w + finalSpacingX;
        if (highlight != nullptr)
        {
            // The end is exclusive: a selection from 2 to 5 covers characters 2, 3 and 4, and one
            // with equal ends covers none.
            const bool inside = o.selStart <= index && index < o.selEnd;
            if (!inside && o.highlighting)
            {
                // The quad ends at the previous character's right edge, so this has to come before
                // last0 and last1 take the current one.
                highlight->Add(o.last1);
                highlight->Add(o.last0);
                o.highlighting = false;
            }
            else if (inside && !o.highlighting)
            {
                highlight->Add(OrmelEngine::Vector3{left, bottom, 0.0f});
                highlight->Add(OrmelEngine::Vector3{left, top, 0.0f});
                o.highlighting = true;
            }
        }
        o.last0 = OrmelEngine::Vector3{right, bottom, 0.0f};
        o.last1 = OrmelEngine::Vector3{right, top, 0.0f};
        prev = ch;
    }
    if (o.caret != nullptr)
    {
        // An end at or beyond the text's length was not reached in the loop, so the caret goes
        // behind the last character.
        if (!o.caretSet)
            vexatext_print::AddQuad(o.caret, o.x - 1.0f, -o.y - o.fs, o.x + 1.0f, -o.y);
        if (o.Aligning())
            Align(o.caret, o.caretOffset, o.x - finalSpacingX);
    }
    if (highlight != nullptr)
    {
        if (o.highlighting)
        {
            highlight->Add(o.last1);
            highlight->Add(o.last0);
        }
        else if (o.selStart < index && o.selEnd == index)
            o.ThinQuad();
        // Aligned after the last quad has been closed, so that it is moved as a whole.
        o.AlignHighlight();
    }
}

// The answer is an index into verts, not into the text; the indices filled by
// PrintCharacterPositions turn it into a character index. An empty or missing list gives 0, so a
// caller must not take 0 as proof of a hit.
int32_t VEXAText::GetClosestCharacter(BetterList<OrmelEngine::Vector3>* verts, OrmelEngine::Vector2 pos)
{
    if (verts == nullptr || verts->buffer == nullptr)
        return 0;
    float bestX = FLT_MAX, bestY = FLT_MAX;
    int32_t best = 0;
    const int32_t size = std::min(verts->size, (int32_t)verts->buffer->Count());
    const OrmelEngine::Vector3* v = verts->buffer->data();
    for (int32_t i = 0; i < size; ++i)
    {
        // The line is chosen first and x decides only within it. For a point at y = -12 and lines
        // at -10 and -30, the first line wins however far away its characters are. The exact
        // comparison works because positions on one line are computed from the same y.
        const float dy = std::fabs(pos.y - v[i].y);
        if (dy > bestY)
            continue;
        const float dx = std::fabs(pos.x - v[i].x);
        // A nearer line replaces the best match even if its x distance is larger. On equal
        // distances the earlier position stays.
        if (dy < bestY)
        {
            bestY = dy;
            bestX = dx;
            best = i;
        }
        else if (dx < bestX)
        {
            bestX = dx;
            best = i;
        }
    }
    return best;
}
} // namespace Game
