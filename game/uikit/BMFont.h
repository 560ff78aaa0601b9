#pragma once
// Bitmap fonts of the UI kit: BMGlyph (one glyph's rectangle on the font's page, its offsets
// from the pen, its advance, its channel on a packed page and its kerning pairs), BMFont (the
// stored glyph list with its size and page, looked up through an index built on first use) and
// BMSymbol (a character sequence the text engine draws as an atlas sprite instead of glyphs).
// Page coordinates are pixels from the page's top-left corner, y downwards.
//
// Stored data is taken as it comes, within reason: a glyph index found twice keeps the first
// glyph (with a warning), a kerning list of odd length ignores its last element (dropped when a
// pair is set), and a symbol
// without a sequence never matches.
#include <cstdint>

#include "game/uikit/UIAtlas.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Math/Rect.h"

namespace Game
{
struct BMGlyph : brevix::Object
{
    int32_t index;
    int32_t x, y, width, height;
    int32_t offsetX, offsetY;
    int32_t advance;
    int32_t channel;
    // Flat pairs (previous character, amount); null until the first pair is set.
    brevix::List<int32_t>* kerning;
    // Which previous characters (by their low six bits) the pairs may name, worked out from the
    // list as it was (the list, its storage, size and change count): most characters laid out
    // follow one their glyph has no pair for, and the mask answers those without a walk.
    brevix::List<int32_t>* mKerningSeen;
    brevix::Array<int32_t>* mKerningItems;
    int32_t mKerningSize;
    int32_t mKerningVersion;
    uint64_t mKerningMask;

    void ctor() {}
    static BMGlyph* Create();
    // 0 for character 0, without pairs, or when no pair names the character. Kept in the text
    // engine's loops (a call there would move its pen through memory).
    [[gnu::always_inline]] int32_t GetKerning(int32_t previousChar)
    {
        if (previousChar == 0 || kerning == nullptr)
            return 0;
        if (!KerningSeen())
            SeeKerning();
        return (mKerningMask >> (previousChar & 63) & 1) != 0 ? FindKerning(previousChar) : 0;
    }
    // Whether GetKerning is known to answer 0 without working anything out.
    bool KnownUnkerned(int32_t previousChar)
    {
        return kerning == nullptr || previousChar == 0 ||
               (KerningSeen() && (mKerningMask >> (previousChar & 63) & 1) == 0);
    }
    bool KerningSeen()
    {
        return kerning == mKerningSeen && kerning->_items == mKerningItems && kerning->_size == mKerningSize &&
               kerning->_version == mKerningVersion;
    }
    int32_t FindKerning(int32_t previousChar);
    void SeeKerning();
    // Replaces the amount of the character's pair, else appends one.
    void SetKerning(int32_t previousChar, int32_t amount);
    // Clips the rectangle to the bounds, moving the offsets with a clipped left or top edge.
    void Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax);
    BREVIX_CLASS(BMGlyph)
};

struct BMFont : brevix::Object
{
    int32_t mSize;
    int32_t mBase;
    int32_t mWidth;
    int32_t mHeight;
    brevix::String* mSpriteName;
    brevix::List<BMGlyph*>* mSaved;
    // Built from mSaved at the first look-up; emptied only by Clear.
    brevix::Dictionary<int32_t, BMGlyph*>* mDict;
    // The same glyphs for the UTF-16 code units, in pages of 256 made as glyphs fall in them, so
    // that the text engine's look-up for every character it lays out is two loads: made with
    // mDict's entries, kept in step with them and dropped with them.
    brevix::Array<brevix::Array<BMGlyph*>*>* mPages;
    static constexpr int32_t kPageBits = 8;
    static constexpr int32_t kPagedCharacters = 0x10000;

    void ctor();
    static BMFont* Create();

    bool get_isValid() { return mSaved != nullptr && mSaved->get_Count() > 0; }
    int32_t get_glyphCount() { return get_isValid() ? mSaved->get_Count() : 0; }
    int32_t get_charSize() { return mSize; }
    void set_charSize(int32_t value) { mSize = value; }
    int32_t get_baseOffset() { return mBase; }
    void set_baseOffset(int32_t value) { mBase = value; }
    int32_t get_texWidth() { return mWidth; }
    void set_texWidth(int32_t value) { mWidth = value; }
    int32_t get_texHeight() { return mHeight; }
    void set_texHeight(int32_t value) { mHeight = value; }
    brevix::String* get_spriteName() { return mSpriteName; }
    void set_spriteName(brevix::String* value) { mSpriteName = value; }
    brevix::List<BMGlyph*>* get_glyphs();

    // A glyph made (index set, every other field 0) and added when asked and missing.
    BMGlyph* GetGlyph(int32_t index, bool createIfMissing);
    BMGlyph* GetGlyph(int32_t index)
    {
        if (mPages != nullptr && (uint32_t)index < (uint32_t)kPagedCharacters)
        {
            brevix::Array<BMGlyph*>* page = mPages->data()[index >> kPageBits];
            return page != nullptr ? page->data()[index & ((1 << kPageBits) - 1)] : nullptr;
        }
        return GetGlyph(index, false);
    }
    void Clear();
    void Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax);

private:
    void Index(BMGlyph* glyph);

public:
    BREVIX_CLASS(BMFont)
};

struct BMSymbol : brevix::Object
{
    brevix::String* sequence;
    brevix::String* spriteName;
    UISpriteData* mSprite;
    bool mIsValid;
    int32_t mLength;
    int32_t mOffsetX, mOffsetY;
    int32_t mWidth, mHeight;
    int32_t mAdvance;
    OrmelEngine::Rect mUV;

    void ctor() {}
    static BMSymbol* Create();
    // The sequence's length, cached at first use (0 for none).
    int32_t get_length();
    int32_t get_offsetX() { return mOffsetX; }
    int32_t get_offsetY() { return mOffsetY; }
    int32_t get_width() { return mWidth; }
    int32_t get_height() { return mHeight; }
    int32_t get_advance() { return mAdvance; }
    OrmelEngine::Rect get_uvRect() { return mUV; }
    void MarkAsChanged() { mIsValid = false; }
    // Resolves the sprite in the atlas and caches its place; false without atlas, sprite or
    // texture.
    bool Validate(UIAtlas* atlas);
    BREVIX_CLASS(BMSymbol)
};
} // namespace Game
