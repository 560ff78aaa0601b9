#pragma once
// VEXAText: the kit's text engine, a static class. A caller fills in the settings (font, size,
// scale, colours, rectangle, options), calls Update, then asks for glyphs, widths, colour codes
// and markup. Its state is shared: one glyph record refilled by every lookup, one colour stack,
// the alpha of the last alpha code. Main thread only; its statics are registered roots.
//
// Markup: "[-]" pops a colour (never the first), "[b]" "[i]" "[u]" "[s]" and their closing codes
// set the styles, "[XY]" is an alpha code, "[sub]" "[sup]" and their closing codes, "[url=...]"
// and "[/url]", "[RRGGBB]" and "[RRGGBBAA]" colours (hexadecimal digits in either case). Anything
// else in brackets is text.
#include <cstdint>

#include "game/uikit/BetterList.h"
#include "game/uikit/UIFont.h"
#include "platform/script_runtime/corlib/Text/StringBuilder.h"
#include "scriptapi/Graphics/Font.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"

namespace Game
{
struct GlyphInfo : brevix::Object
{
    OrmelEngine::Vector2 v0, v1, u0, u1;
    float advance;
    int32_t channel;
    bool rotatedUVs;
    void ctor() {}
    BREVIX_CLASS(GlyphInfo)
};

struct VEXAText : brevix::Object
{
    enum class Alignment : int32_t
    {
        Automatic = 0,
        Left = 1,
        Center = 2,
        Right = 3,
        Justified = 4
    };
    enum class SymbolStyle : int32_t
    {
        None = 0,
        Normal = 1,
        Colored = 2
    };

    static UIFont* bitmapFont;
    static OrmelEngine::Font* dynamicFont;
    static GlyphInfo* glyph;
    static int32_t fontSize;
    static float fontScale;
    static float pixelDensity;
    static OrmelEngine::FontStyle fontStyle;
    static Alignment alignment;
    static OrmelEngine::Color tint;
    static int32_t rectWidth;
    static int32_t rectHeight;
    static int32_t maxLines;
    static bool gradient;
    static OrmelEngine::Color gradientBottom;
    static OrmelEngine::Color gradientTop;
    static bool encoding;
    static float spacingX;
    static float spacingY;
    static bool premultiply;
    static SymbolStyle symbolStyle;
    static int32_t finalSize;
    static float finalSpacingX;
    static float finalLineHeight;
    static float baseline;
    static bool useSymbols;

    static OrmelEngine::Color mInvisible;
    static BetterList<OrmelEngine::Color>* mColors;
    static float mAlpha;
    static OrmelEngine::CharacterInfo mTempChar;
    static BetterList<float>* mSizes;
    // The gradient colours of the glyph being printed.
    static OrmelEngine::Color32 s_c0;
    static OrmelEngine::Color32 s_c1;
    // The four (x, y) offsets of the copies that make bold text.
    static brevix::Array<float>* mBoldOffset;

    // Every static back to its start value, with new shared objects.
    static void cctor();
    // The class's initialisation: the shared objects made when missing. The settings start with
    // their defaults as the program does, so a caller of ours that writes them before the first
    // look-up (which initialises the class) keeps what it wrote.
    static void CreateShared();
    static void Update() { Update(true); }
    static void Update(bool request);
    static void Prepare(brevix::String* text);
    static BMSymbol* GetSymbol(brevix::String* text, int32_t index, int32_t textLength);
    // Marks in the 256 bits every character below 256 that begins a symbol sequence of the font
    // (none for no font): only those may start a symbol there.
    static void MarkSymbolStarts(UIFont* font, uint64_t (&starts)[4]);
    static float GetGlyphWidth(int32_t ch, int32_t prev);
    // The shared glyph, filled; null when neither font has the character.
    static GlyphInfo* GetGlyph(int32_t ch, int32_t prev);
    // The glyph record filled from a bitmap glyph after the previous character, at fontScale;
    // inline, as printing calls it for every glyph.
    static void FillGlyph(GlyphInfo* info, BMGlyph* g, int32_t prev);

    static float ParseAlpha(brevix::String* text, int32_t index);
    static OrmelEngine::Color ParseColor(brevix::String* text, int32_t offset) { return ParseColor24(text, offset); }
    static OrmelEngine::Color ParseColor24(brevix::String* text, int32_t offset);
    static OrmelEngine::Color ParseColor32(brevix::String* text, int32_t offset);
    static brevix::String* EncodeColor(OrmelEngine::Color c) { return EncodeColor24(c); }
    static brevix::String* EncodeColor24(OrmelEngine::Color c);
    static brevix::String* EncodeAlpha(float a);
    static brevix::String* EncodeColor32(OrmelEngine::Color c);

    static bool ParseSymbol(brevix::String* text, int32_t& index);
    // One code at index: its effect applied and index moved past it, or false and nothing
    // changed. `colors` may be null.
    static bool ParseSymbol(brevix::String* text, int32_t& index, BetterList<OrmelEngine::Color>* colors,
                            bool premultiply, int32_t& sub, bool& bold, bool& italic, bool& underline, bool& strike);
    // Null stays null.
    static brevix::String* StripSymbols(brevix::String* text);

    // U+0020, U+200A and U+200B.
    static bool IsSpace(int32_t ch) { return ch == 0x20 || ch == 0x200A || ch == 0x200B; }
    // Width and height of the text printed with the current settings; it wraps at any character
    // that does not fit (callers measure wrapped text).
    static OrmelEngine::Vector2 CalculatePrintedSize(brevix::String* text);
    // How many leading characters to drop so that the rest fits one line of rectWidth.
    static int32_t CalculateOffsetToFit(brevix::String* text);
    static brevix::String* GetEndOfLineThatFits(brevix::String* text);
    // A builder of at least two characters ending in a space has that space turned into '\n';
    // otherwise EndLine appends '\n' and ReplaceSpaceWithNewline leaves it alone.
    static void EndLine(brevix::StringBuilder* s);
    static void ReplaceSpaceWithNewline(brevix::StringBuilder* s);
    // Breaks the text into lines that fit rectWidth, rectHeight and maxLines; false when some of
    // it was cut or dropped. Words longer than a line are cut (which does not fail eastern text,
    // where lines break anywhere); what lies beyond the last allowed line is dropped. With
    // keepCharCount no character is inserted: only a space at a break becomes '\n'.
    static bool WrapText(brevix::String* text, brevix::String*& finalText) { return WrapText(text, finalText, false); }
    static bool WrapText(brevix::String* text, brevix::String*& finalText, bool keepCharCount);

    // ---- Printing ---------------------------------------------------------------------------
    // Positions are label pixels from the text block's top-left corner, y upwards: line n starts
    // at y = -n * finalLineHeight. The lists are the caller's and only appended to.
    //
    // Shifts the x of the vertices from indexOffset on for one line of printedWidth by alignment.
    static void Align(BetterList<OrmelEngine::Vector3>* verts, int32_t indexOffset, float printedWidth);
    // Four vertices per quad (bottom-left, top-left, top-right, bottom-right for a glyph), with
    // four texture coordinates and four colours when those lists are given; bold adds four quads
    // per glyph. A first character wider than the line prints nothing more.
    static void Print(brevix::String* text, BetterList<OrmelEngine::Vector3>* verts, BetterList<OrmelEngine::Vector2>* uvs,
                      BetterList<OrmelEngine::Color32>* cols);
    // A caret position at each character's start and one at its end, with the character indices.
    static void PrintCharacterPositions(brevix::String* text, BetterList<OrmelEngine::Vector3>* verts,
                                        BetterList<int32_t>* indices);
    // The caret quad before character end and the selection quads between start and end (either
    // order); either list may be null.
    static void PrintCaretAndSelection(brevix::String* text, int32_t start, int32_t end,
                                       BetterList<OrmelEngine::Vector3>* caret, BetterList<OrmelEngine::Vector3>* highlight);
    // The position nearest the point, its row first; ties keep the earlier one; 0 for none.
    static int32_t GetClosestCharacter(BetterList<OrmelEngine::Vector3>* verts, OrmelEngine::Vector2 pos);
    BREVIX_CLASS(VEXAText)
};

inline void VEXAText::FillGlyph(GlyphInfo* info, BMGlyph* g, int32_t prev)
{
    const int32_t kern = prev != 0 ? g->GetKerning(prev) : 0;
    // Taken wide: stored glyphs may hold any values.
    info->v0.x = (float)(int64_t{g->offsetX} + kern);
    info->v1.y = (float)-int64_t{g->offsetY};
    info->v1.x = info->v0.x + (float)g->width;
    info->v0.y = info->v1.y - (float)g->height;
    info->u0 = OrmelEngine::Vector2{(float)g->x, (float)(int64_t{g->y} + g->height)};
    info->u1 = OrmelEngine::Vector2{(float)(int64_t{g->x} + g->width), (float)g->y};
    info->advance = (float)(int64_t{g->advance} + kern);
    info->channel = g->channel;
    info->rotatedUVs = false;
    if (fontScale != 1.0f)
    {
        info->v0 = OrmelEngine::Vector2{info->v0.x * fontScale, info->v0.y * fontScale};
        info->v1 = OrmelEngine::Vector2{info->v1.x * fontScale, info->v1.y * fontScale};
        info->advance *= fontScale;
    }
}
} // namespace Game

BREVIX_ENUM_DECL(Game::VEXAText::Alignment)
BREVIX_ENUM_DECL(Game::VEXAText::SymbolStyle)
