/*
 * Keeps a bitmap font's glyphs with their kerning, and the symbols drawn from atlas sprites. The
 * list mSaved is the stored truth; GetGlyph builds mDict and mPages from it on first use, adds new
 * glyphs to all three, and Clear empties them together. Stored data may be incomplete, so null
 * glyphs, repeated characters, short or odd kerning lists and extreme numbers each have a defined
 * outcome. BMSymbol copies its sprite's measures from the atlas once and then answers from the
 * copy.
 */
#include "game/uikit/BMFont.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/GameScripts.h"
#include "game/uikit/VEXAMath.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Game
{
// ---- BMGlyph -------------------------------------------------------------------------------------

BMGlyph* BMGlyph::Create()
{
    auto* glyph = brevix::New<BMGlyph>();
    glyph->ctor();
    return glyph;
}

namespace bmfont_kerning
{
// The list's elements that are really there: a stored list may claim more than its storage holds.
int32_t StoredCount(brevix::List<int32_t>* list)
{
    // A list that claims 10 elements over storage for 6 gives 6, and one without storage gives 0.
    // The list itself must not be null.
    return list->_items != nullptr ? std::min(list->_size, list->_items->Count()) : 0;
}
} // namespace bmfont_kerning

// Records which list, storage, size and version the mask was made from; the mask describes the
// kerning only while these still match. kerning must not be null.
void BMGlyph::SeeKerning()
{
    mKerningSeen = kerning;
    mKerningItems = kerning->_items;
    mKerningSize = kerning->_size;
    mKerningVersion = kerning->_version;
    mKerningMask = 0;
    const int32_t count = bmfont_kerning::StoredCount(kerning);
    // Each previous character sets the bit given by its low six bits, so 65 and 129 both set bit
    // 1. A clear bit proves that no pair exists, while a set bit only says that one may.
    for (int32_t i = 0; i + 1 < count; i += 2)
        mKerningMask |= uint64_t{1} << (kerning->_items->data()[i] & 63);
}

// The list holds flat pairs of previous character and amount: in {65, -2, 86, -1} the character 86
// gives -1 and an absent one gives 0. The first match wins, and kerning must not be null.
int32_t BMGlyph::FindKerning(int32_t previousChar)
{
    // Walked over the list's own storage: the look-up runs for every kerned character laid out.
    // A stored list may hold fewer elements than it claims; an odd last element has no amount.
    const int32_t count = bmfont_kerning::StoredCount(kerning);
    const int32_t* pairs = count > 0 ? kerning->_items->data() : nullptr;
    for (int32_t i = 0; i + 1 < count; i += 2)
        if (pairs[i] == previousChar)
            return pairs[i + 1];
    return 0;
}

// Replaces the amount of a character already listed and otherwise appends a pair, so repeated
// calls for one character do not lengthen the list.
void BMGlyph::SetKerning(int32_t previousChar, int32_t amount)
{
    if (kerning == nullptr)
        kerning = brevix::List<int32_t>::Create();
    for (int32_t i = 0; i + 1 < kerning->get_Count(); i += 2)
    {
        if (kerning->get_Item(i) == previousChar)
        {
            kerning->set_Item(i + 1, amount);
            return;
        }
    }
    // A stray odd element would put the new pair out of step with every pair after it.
    if ((kerning->get_Count() & 1) != 0)
        kerning->RemoveAt(kerning->get_Count() - 1);
    // Character first, then amount, as FindKerning and SeeKerning read them. With a stray element
    // kept, {65, -2, 86} followed by 84 and -1 would read as 86 kerned by 84.
    kerning->Add(previousChar);
    kerning->Add(amount);
}

namespace bmfont_sums
{
// Stored glyphs and sprites may hold any values: sums are taken wide and stored saturated.
int32_t Saturated(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
} // namespace bmfont_sums

// Cuts the glyph's rectangle to the given bounds. A cut on the left or top also grows the offset,
// so the remaining pixels keep their place; a cut on the right or bottom only shortens. The
// advance stays as it was.
void BMGlyph::Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax)
{
    using bmfont_sums::Saturated;
    // The far edges are taken before x, y and the sizes change. With x 2, width 10 and bounds 5 to
    // 10, the right edge is 12: the left cut gives x 5, width 7 and 3 more offset, and the right
    // cut then leaves width 5.
    const int64_t x1 = int64_t{x} + width;
    const int64_t y1 = int64_t{y} + height;
    if (x < xMin)
    {
        const int64_t offset = int64_t{xMin} - x;
        x = xMin;
        width = Saturated(width - offset);
        offsetX = Saturated(offsetX + offset);
    }
    if (y < yMin)
    {
        const int64_t offset = int64_t{yMin} - y;
        y = yMin;
        height = Saturated(height - offset);
        offsetY = Saturated(offsetY + offset);
    }
    if (x1 > xMax)
        width = Saturated(width - (x1 - xMax));
    if (y1 > yMax)
        height = Saturated(height - (y1 - yMax));
}

// ---- BMFont --------------------------------------------------------------------------------------

void BMFont::ctor()
{
    mSize = 16;
    mSaved = brevix::List<BMGlyph*>::Create();
    mDict = brevix::Dictionary<int32_t, BMGlyph*>::Create();
}

BMFont* BMFont::Create()
{
    auto* font = brevix::New<BMFont>();
    font->ctor();
    return font;
}

brevix::List<BMGlyph*>* BMFont::get_glyphs()
{
    // Stored data may leave the list out.
    if (mSaved == nullptr)
        mSaved = brevix::List<BMGlyph*>::Create();
    return mSaved;
}

// Enters the glyph in a two-level table: the high bits of its index choose a page and the low
// kPageBits bits a slot. Pages are allocated when a glyph first falls into them, so unused ranges
// cost one null entry each.
void BMFont::Index(BMGlyph* glyph)
{
    // As unsigned, a negative index becomes a very large one, so a single comparison rejects both
    // ends. Such glyphs are found through mDict alone.
    if ((uint32_t)glyph->index >= (uint32_t)kPagedCharacters)
        return;
    if (mPages == nullptr)
        mPages = brevix::NewArray<brevix::Array<BMGlyph*>*>(kPagedCharacters >> kPageBits);
    // Held by reference, so that a new page assigned below lands in the table itself.
    brevix::Array<BMGlyph*>*& page = mPages->data()[glyph->index >> kPageBits];
    if (page == nullptr)
        page = brevix::NewArray<BMGlyph*>(1 << kPageBits);
    page->data()[glyph->index & ((1 << kPageBits) - 1)] = glyph;
}

BMGlyph* BMFont::GetGlyph(int32_t index, bool createIfMissing)
{
    if (mDict == nullptr)
        mDict = brevix::Dictionary<int32_t, BMGlyph*>::Create();
    brevix::List<BMGlyph*>* glyphs = get_glyphs();
    // An empty dictionary means that the look-ups are not built yet or that there are no glyphs.
    // Once it is filled the list is not read again, so later glyphs have to be added through this
    // method.
    if (mDict->get_Count() == 0)
    {
        for (BMGlyph* glyph : *glyphs)
        {
            if (glyph == nullptr)
                continue;
            // A stored font naming one character twice keeps its first glyph.
            if (mDict->ContainsKey(glyph->index))
            {
                OrmelEngine::Debug::LogWarning(brevix::NewStringUtf8(
                    "The bitmap font holds character " + std::to_string(glyph->index) +
                    " more than once; the first glyph is used"));
                continue;
            }
            mDict->Add(glyph->index, glyph);
            // Reached only by glyphs that entered the dictionary, so both look-ups agree on which
            // of two duplicates is used.
            Index(glyph);
        }
    }
    BMGlyph* found = nullptr;
    // Once pages exist they answer for their whole range, and a missing page or empty slot means
    // no such glyph. The dictionary serves other indices, and all of them while no page table
    // exists.
    if (mPages != nullptr && (uint32_t)index < (uint32_t)kPagedCharacters)
    {
        brevix::Array<BMGlyph*>* page = mPages->data()[index >> kPageBits];
        found = page != nullptr ? page->data()[index & ((1 << kPageBits) - 1)] : nullptr;
    }
    else if (!mDict->TryGetValue(index, found))
        found = nullptr;
    if (found != nullptr)
        return found;
    if (!createIfMissing)
        return nullptr;
    found = BMGlyph::Create();
    found->index = index;
    // The new glyph goes into the stored list and both look-ups, or a later call could miss it or
    // create it twice.
    glyphs->Add(found);
    mDict->Add(index, found);
    Index(found);
    return found;
}

void BMFont::Clear()
{
    if (mDict != nullptr)
        mDict->Clear();
    // The pages have to go as well, since GetGlyph asks them before the dictionary and would still
    // return removed glyphs.
    mPages = nullptr;
    get_glyphs()->Clear();
}

void BMFont::Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax)
{
    if (!get_isValid())
        return;
    // Glyphs are changed in place and keep their index, so the look-ups stay valid.
    for (BMGlyph* glyph : *mSaved)
        if (glyph != nullptr)
            glyph->Trim(xMin, yMin, xMax, yMax);
}

// ---- BMSymbol ------------------------------------------------------------------------------------

BMSymbol* BMSymbol::Create()
{
    auto* symbol = brevix::New<BMSymbol>();
    symbol->ctor();
    return symbol;
}

// Measured once and kept in mLength. Zero also means not measured, so a null or empty sequence is
// looked at again on each call.
int32_t BMSymbol::get_length()
{
    if (mLength == 0)
        mLength = sequence != nullptr ? sequence->length : 0;
    return mLength;
}

// Tells whether the symbol has a sprite to draw and fills in its measures on the first success. A
// failure leaves mIsValid false, so the next call tries again.
bool BMSymbol::Validate(UIAtlas* atlas)
{
    // Tested before the kept result, so a missing atlas gives false even for a symbol validated
    // earlier.
    if (!OrmelEngine::Object::op_Implicit(atlas))
        return false;
    if (mIsValid)
        return mSprite != nullptr;
    if (spriteName == nullptr || spriteName->length == 0)
        return false;
    mSprite = atlas->GetSprite(spriteName);
    if (mSprite == nullptr)
        return false;
    OrmelEngine::Texture* texture = atlas->get_texture();
    if (!OrmelEngine::Object::op_Implicit(texture))
    {
        // Drops the sprite again, as without a texture size its texture coordinates cannot be
        // worked out.
        mSprite = nullptr;
        return false;
    }
    mUV = VEXAMath::ConvertToTexCoords(OrmelEngine::Rect{(float)mSprite->x, (float)mSprite->y, (float)mSprite->width,
                                                         (float)mSprite->height},
                                       texture->get_width(), texture->get_height());
    mOffsetX = mSprite->paddingLeft;
    mOffsetY = mSprite->paddingTop;
    mWidth = mSprite->width;
    mHeight = mSprite->height;
    // The advance spans the sprite with its side padding: 2 + 20 + 3 gives 25. The sum is taken in
    // 64 bits, so extreme stored values saturate instead of overflowing.
    mAdvance = bmfont_sums::Saturated(int64_t{mSprite->paddingLeft} + mSprite->width + mSprite->paddingRight);
    // Set last, so the early return above is taken only when all the measures are filled in.
    mIsValid = true;
    return true;
}

BREVIX_DEFINE_CLASS(BMGlyph, brevix::Object, kGameImage, "", "BMGlyph", brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Self = BMGlyph;
    d.AddField("index", &Self::index, kFieldPublic);
    d.AddField("x", &Self::x, kFieldPublic);
    d.AddField("y", &Self::y, kFieldPublic);
    d.AddField("width", &Self::width, kFieldPublic);
    d.AddField("height", &Self::height, kFieldPublic);
    d.AddField("offsetX", &Self::offsetX, kFieldPublic);
    d.AddField("offsetY", &Self::offsetY, kFieldPublic);
    d.AddField("advance", &Self::advance, kFieldPublic);
    d.AddField("channel", &Self::channel, kFieldPublic);
    d.AddField("kerning", &Self::kerning, kFieldPublic);
    // The snapshot and mask follow from the kerning list, so they are not serialized with it.
    d.AddField("mKerningSeen", &Self::mKerningSeen, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mKerningItems", &Self::mKerningItems, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mKerningSize", &Self::mKerningSize, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mKerningVersion", &Self::mKerningVersion, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mKerningMask", &Self::mKerningMask, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::GetKerning>("GetKerning", kMethodPublic, {"previousChar"});
    d.AddMethod<&Self::SetKerning>("SetKerning", kMethodPublic, {"previousChar", "amount"});
    d.AddMethod<&Self::Trim>("Trim", kMethodPublic, {"xMin", "yMin", "xMax", "yMax"});
}

BREVIX_DEFINE_CLASS(BMFont, brevix::Object, kGameImage, "", "BMFont", brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = BMFont;
    // For private fields that are stored with the font but kept out of the inspector.
    auto storedHidden = [](Field& field) {
        StoredField(field).customAttributes.push_back(
            CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    };
    storedHidden(d.AddField("mSize", &Self::mSize, kFieldPrivate));
    storedHidden(d.AddField("mBase", &Self::mBase, kFieldPrivate));
    storedHidden(d.AddField("mWidth", &Self::mWidth, kFieldPrivate));
    storedHidden(d.AddField("mHeight", &Self::mHeight, kFieldPrivate));
    storedHidden(d.AddField("mSpriteName", &Self::mSpriteName, kFieldPrivate));
    storedHidden(d.AddField("mSaved", &Self::mSaved, kFieldPrivate));
    // Both look-ups are left out of the stored font, because GetGlyph builds them again from
    // mSaved.
    d.AddField("mDict", &Self::mDict, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mPages", &Self::mPages, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_isValid>("get_isValid", kProperty);
    d.AddMethod<&Self::get_glyphCount>("get_glyphCount", kProperty);
    d.AddMethod<&Self::get_charSize>("get_charSize", kProperty);
    d.AddMethod<&Self::set_charSize>("set_charSize", kProperty, {"value"});
    d.AddMethod<&Self::get_texWidth>("get_texWidth", kProperty);
    d.AddMethod<&Self::get_texHeight>("get_texHeight", kProperty);
    d.AddMethod<&Self::get_spriteName>("get_spriteName", kProperty);
    d.AddMethod<&Self::set_spriteName>("set_spriteName", kProperty, {"value"});
    d.AddMethod<&Self::get_glyphs>("get_glyphs", kProperty);
    d.AddMethod<static_cast<BMGlyph* (Self::*)(int32_t, bool)>(&Self::GetGlyph)>("GetGlyph", kMethodPublic,
                                                                                {"index", "createIfMissing"});
    d.AddMethod<&Self::Clear>("Clear", kMethodPublic);
    d.AddMethod<&Self::Trim>("Trim", kMethodPublic, {"xMin", "yMin", "xMax", "yMax"});
}

BREVIX_DEFINE_CLASS(BMSymbol, brevix::Object, kGameImage, "", "BMSymbol", brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Self = BMSymbol;
    d.AddField("sequence", &Self::sequence, kFieldPublic);
    d.AddField("spriteName", &Self::spriteName, kFieldPublic);
    // From here on the values are derived by Validate or get_length; sequence and spriteName are
    // the inputs they come from.
    d.AddField("mSprite", &Self::mSprite, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mIsValid", &Self::mIsValid, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mLength", &Self::mLength, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mOffsetX", &Self::mOffsetX, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mOffsetY", &Self::mOffsetY, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mWidth", &Self::mWidth, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mHeight", &Self::mHeight, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mAdvance", &Self::mAdvance, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mUV", &Self::mUV, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::get_length>("get_length", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&Self::MarkAsChanged>("MarkAsChanged", kMethodPublic);
    d.AddMethod<&Self::Validate>("Validate", kMethodPublic, {"atlas"});
}
} // namespace Game
