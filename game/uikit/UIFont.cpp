/*
 * Implements a font that either holds its own data or hands questions on to a replacement font.
 * Accessors such as get_material and get_sprite first call End, then read or write the font found
 * there. Setters that alter what is drawn finish with MarkAsChanged, which drops the cached sprite
 * and makes related labels lay out again; the next get_sprite looks the sprite up and rebuilds the
 * page rectangle through UpdateUVRect and Trim. Symbol methods keep a list of text sequences that
 * MatchSymbol compares with a label's text. The class definition at the end registers it all with
 * the script runtime.
 */
#include "game/uikit/UIFont.h"

#include <algorithm>
#include <string>

#include "game/GameScripts.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/VEXAMath.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/corlib/ObsoleteAttribute.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Graphics/Shader.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
namespace uifont_detail
{
// Asks the engine's own object conversion rather than testing the pointer, so the answer is the
// engine's idea of a set reference.
bool IsSet(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

bool IsEmpty(brevix::String* text)
{
    return text == nullptr || text->length == 0;
}

// A missing name becomes an empty string, so the error messages can be joined together without a
// null test.
std::string NameOf(UIFont* font)
{
    brevix::String* name = font->get_name();
    return name != nullptr ? brevix::ToUtf8(name) : std::string();
}

// Turns an unset replacement into a plain nullptr, which is what the chain walks test for.
UIFont* NextOf(UIFont* font)
{
    return IsSet(font->mReplacement) ? font->mReplacement : nullptr;
}

// The font with the lists it works on made, stored data having left them out.
UIFont* Ready(UIFont* font)
{
    if (font->mSymbols == nullptr)
        font->mSymbols = brevix::List<BMSymbol*>::Create();
    return font;
}

// Whether the chain from `from` reaches `target`, within the walk's bound.
bool ChainReaches(UIFont* from, UIFont* target)
{
    UIFont* at = from;
    // Step 0 looks at `from` itself, so a font reaches itself, and with the bound of 16 at most 17
    // fonts are looked at. A stored loop that does not contain `target` therefore still ends, with
    // false.
    for (int32_t step = 0; at != nullptr && step <= UIFont::kMaxChainSteps; ++step, at = NextOf(at))
        if (at == target)
            return true;
    return false;
}

// A missing material, shader or name counts as not holding the part. The search is for an exact
// substring, so "packed" in lower case does not match u"Packed".
bool ShaderNameHolds(OrmelEngine::Material* material, const char16_t* part)
{
    OrmelEngine::Shader* shader = IsSet(material) ? material->get_shader() : nullptr;
    brevix::String* name = IsSet(shader) ? shader->get_name() : nullptr;
    return name != nullptr && name->View().find(part) != std::u16string_view::npos;
}

// The font must be set, as it is used without a test; CheckIfRelated calls this only after
// get_isDynamic has said so. The result is null when the font lists no names.
brevix::String* FirstFontName(OrmelEngine::Font* font)
{
    brevix::Array<brevix::String*>* names = font->get_fontNames();
    return names != nullptr && names->Count() > 0 ? (*names)[0] : nullptr;
}
} // namespace uifont_detail

void UIFont::ctor()
{
    BrevixBehaviour::ctor();
    mUVRect = OrmelEngine::Rect{0.0f, 0.0f, 1.0f, 1.0f};
    mFont = BMFont::Create();
    mSymbols = brevix::List<BMSymbol*>::Create();
    mDynamicFontSize = 16;
    mDynamicFontStyle = OrmelEngine::FontStyle::Normal;
    // -1 means not looked up yet. The shader getters replace it by 0 or 1 the first time they have
    // to inspect the material's shader name.
    mPMA = -1;
    mPacked = -1;
}

// Passes each font it visits through Ready, the returned one included, which is why callers use
// the result's mSymbols without a null test. The result itself is never null.
UIFont* UIFont::End()
{
    UIFont* at = uifont_detail::Ready(this);
    for (int32_t step = 0; step < kMaxChainSteps; ++step)
    {
        UIFont* next = uifont_detail::NextOf(at);
        if (next == nullptr)
            return at;
        at = uifont_detail::Ready(next);
    }
    // Reached after 16 moves. A chain of exactly 17 fonts has then arrived at its last one and
    // gives no error; only a font that still has a next one is reported. The caller gets the font
    // where the walk stopped: with A and B naming each other, 16 moves from A end on A.
    if (uifont_detail::NextOf(at) != nullptr)
        OrmelEngine::Debug::LogError(brevix::NewStringUtf8("The replacement chain of font \"" +
                                                           uifont_detail::NameOf(this) + "\" loops; it was followed for " +
                                                           std::to_string(kMaxChainSteps) + " steps only"));
    return at;
}

BMFont* UIFont::get_bmFont() { return End()->mFont; }
void UIFont::set_bmFont(BMFont* value) { End()->mFont = value; }

int32_t UIFont::get_texWidth()
{
    BMFont* font = End()->mFont;
    // mFont can be null at the chain's end, for instance after set_replacement dropped it and the
    // replacement was later cleared. The size is then given as 1 rather than 0.
    return font != nullptr ? font->get_texWidth() : 1;
}

void UIFont::set_texWidth(int32_t value)
{
    if (BMFont* font = End()->mFont)
        font->set_texWidth(value);
}

int32_t UIFont::get_texHeight()
{
    BMFont* font = End()->mFont;
    return font != nullptr ? font->get_texHeight() : 1;
}

void UIFont::set_texHeight(int32_t value)
{
    if (BMFont* font = End()->mFont)
        font->set_texHeight(value);
}

bool UIFont::get_hasSymbols() { return End()->mSymbols->get_Count() > 0; }
brevix::List<BMSymbol*>* UIFont::get_symbols() { return End()->mSymbols; }
UIAtlas* UIFont::get_atlas() { return End()->mAtlas; }

void UIFont::set_atlas(UIAtlas* value)
{
    // Works on the chain's end, so setting an atlas on a font with a replacement changes the
    // replacement and leaves this font's own field as it was.
    UIFont* end = End();
    if (OrmelEngine::Object::op_Equality(end->mAtlas, value))
        return;
    if (!uifont_detail::IsSet(value))
    {
        // Leaving its atlas, the font keeps drawing the same region of the same texture.
        if (uifont_detail::IsSet(end->mAtlas))
            end->mMat = end->mAtlas->get_spriteMaterial();
        // Both calls need mAtlas to hold the old atlas still, so this has to come before the
        // assignment below. If no sprite is cached, get_sprite looks it up here and recomputes
        // mUVRect on the way.
        if (end->get_sprite() != nullptr)
            end->mUVRect = end->get_uvRect();
    }
    // The answer was read from the shader of the material used until now, so it has to be looked
    // up again.
    end->mPMA = -1;
    end->mAtlas = value;
    // Has to follow the assignment: it drops mSprite, and the next lookup must search the new
    // atlas.
    end->MarkAsChanged();
}

// The first source that is set wins: the atlas's material, then the font's own, then that of the
// dynamic font, else null. Reading is not free of effects, as an own material beside a dynamic
// font may get a new main texture here.
OrmelEngine::Material* UIFont::get_material()
{
    UIFont* end = End();
    if (uifont_detail::IsSet(end->mAtlas))
        return end->mAtlas->get_spriteMaterial();
    if (uifont_detail::IsSet(end->mMat))
    {
        if (uifont_detail::IsSet(end->mDynamicFont))
        {
            OrmelEngine::Material* fontMaterial = end->mDynamicFont->get_material();
            // A material of its own for a dynamic font follows the font's glyph texture.
            if (OrmelEngine::Object::op_Inequality(fontMaterial, end->mMat) && uifont_detail::IsSet(fontMaterial))
                end->mMat->set_mainTexture(fontMaterial->get_mainTexture());
        }
        return end->mMat;
    }
    if (uifont_detail::IsSet(end->mDynamicFont))
        return end->mDynamicFont->get_material();
    return nullptr;
}

// While an atlas is set the value is only stored, since get_material answers from the atlas first.
void UIFont::set_material(OrmelEngine::Material* value)
{
    UIFont* end = End();
    if (OrmelEngine::Object::op_Equality(end->mMat, value))
        return;
    end->mPMA = -1;
    end->mMat = value;
    end->MarkAsChanged();
}

// With an atlas the question goes to the atlas each time and the cache is left alone. Otherwise
// the shader name is searched once and the result kept as 0 or 1 until a setter puts -1 back.
bool UIFont::get_premultipliedAlphaShader()
{
    UIFont* end = End();
    if (uifont_detail::IsSet(end->mAtlas))
        return end->mAtlas->get_premultipliedAlpha();
    if (end->mPMA == -1)
        end->mPMA = uifont_detail::ShaderNameHolds(end->get_material(), u"Premultiplied") ? 1 : 0;
    return end->mPMA == 1;
}

bool UIFont::get_packedFontShader()
{
    UIFont* end = End();
    if (uifont_detail::IsSet(end->mAtlas))
        return false;
    if (end->mPacked == -1)
        end->mPacked = uifont_detail::ShaderNameHolds(end->get_material(), u"Packed") ? 1 : 0;
    return end->mPacked == 1;
}

OrmelEngine::Texture2D* UIFont::get_texture()
{
    // get_material already follows the replacement chain, so End is not needed here.
    OrmelEngine::Material* material = get_material();
    return uifont_detail::IsSet(material) ? OrmelEngine::SoftCast<OrmelEngine::Texture2D>(material->get_mainTexture())
                                          : nullptr;
}

OrmelEngine::Rect UIFont::get_uvRect()
{
    UIFont* end = End();
    // get_sprite has to run before mUVRect is read, because a first lookup is what computes it
    // through UpdateUVRect; the condition is evaluated first, which gives that order. Without an
    // atlas or a sprite the page is the whole texture.
    return uifont_detail::IsSet(end->mAtlas) && end->get_sprite() != nullptr ? end->mUVRect
                                                                            : OrmelEngine::Rect{0.0f, 0.0f, 1.0f, 1.0f};
}

void UIFont::set_uvRect(OrmelEngine::Rect value)
{
    UIFont* end = End();
    // With a sprite the rectangle is derived from the sprite's position and padding, so a value
    // from outside is ignored.
    if (end->get_sprite() != nullptr)
        return;
    const OrmelEngine::Rect& r = end->mUVRect;
    // Compared exactly, field by field, so that writing the same rectangle again does not make all
    // related labels lay out anew.
    if (r.m_XMin == value.m_XMin && r.m_YMin == value.m_YMin && r.m_Width == value.m_Width &&
        r.m_Height == value.m_Height)
        return;
    end->mUVRect = value;
    end->MarkAsChanged();
}

brevix::String* UIFont::get_spriteName()
{
    BMFont* font = End()->mFont;
    return font != nullptr ? font->get_spriteName() : nullptr;
}

void UIFont::set_spriteName(brevix::String* value)
{
    UIFont* end = End();
    // Without a BMFont there is nowhere to keep the name and the call does nothing. A real change
    // must reach MarkAsChanged, or get_sprite would go on returning the sprite cached under the
    // old name.
    if (end->mFont == nullptr || brevix::Strings::Equals(end->mFont->get_spriteName(), value))
        return;
    end->mFont->set_spriteName(value);
    end->MarkAsChanged();
}

bool UIFont::get_isValid()
{
    return uifont_detail::IsSet(mDynamicFont) || (mFont != nullptr && mFont->get_isValid());
}

// The stored size answers for a dynamic font and also when there is no BMFont; otherwise the
// bitmap font's own character size does.
int32_t UIFont::get_defaultSize()
{
    UIFont* end = End();
    if (uifont_detail::IsSet(end->mDynamicFont) || end->mFont == nullptr)
        return end->mDynamicFontSize;
    return end->mFont->get_charSize();
}

// A bitmap font keeps reporting its character size after this call, since get_defaultSize reads
// the stored number only in the other cases.
void UIFont::set_defaultSize(int32_t value) { End()->mDynamicFontSize = value; }

UISpriteData* UIFont::get_sprite()
{
    UIFont* end = End();
    // A cached sprite is returned at once; MarkAsChanged is what empties the cache. Without an
    // atlas there is nothing to search.
    if (end->mSprite != nullptr || !uifont_detail::IsSet(end->mAtlas))
        return end->mSprite;
    if (end->mFont == nullptr || uifont_detail::IsEmpty(end->mFont->get_spriteName()))
        return end->mSprite;
    end->mSprite = end->mAtlas->GetSprite(end->mFont->get_spriteName());
    if (end->mSprite == nullptr)
        end->mSprite = end->mAtlas->GetSprite(end->get_name());
    if (end->mSprite != nullptr)
        end->UpdateUVRect();
    else
        end->mFont->set_spriteName(nullptr);
    // Symbols are told after each actual lookup, whether it hit or missed, but not when the cached
    // sprite was returned.
    for (BMSymbol* symbol : *end->mSymbols)
        if (symbol != nullptr)
            symbol->MarkAsChanged();
    return end->mSprite;
}

// Uses this font's own fields without following the chain; get_sprite calls it on the chain's end.
// If the texture or sprite is missing the old rectangle stays.
void UIFont::UpdateUVRect()
{
    if (!uifont_detail::IsSet(mAtlas))
        return;
    OrmelEngine::Texture* texture = mAtlas->get_texture();
    if (!uifont_detail::IsSet(texture) || mSprite == nullptr)
        return;
    // The page is the sprite grown by its padding. With x 100, width 50, left padding 4 and right
    // padding 6, it starts at 96 and is 60 wide, so it ends at 156.
    const UISpriteData* s = mSprite;
    // Taken wide: stored records may hold any values.
    const OrmelEngine::Rect page{(float)(int64_t{s->x} - s->paddingLeft), (float)(int64_t{s->y} - s->paddingTop),
                                 (float)(int64_t{s->width} + s->paddingLeft + s->paddingRight),
                                 (float)(int64_t{s->height} + s->paddingTop + s->paddingBottom)};
    mUVRect = VEXAMath::ConvertToTexCoords(page, texture->get_width(), texture->get_height());
    // Trim reads mUVRect back, so the padded rectangle must be stored first.
    if (mSprite->get_hasPadding())
        Trim();
}

void UIFont::Trim()
{
    OrmelEngine::Texture* texture = uifont_detail::IsSet(mAtlas) ? mAtlas->get_texture() : nullptr;
    if (!uifont_detail::IsSet(texture) || mSprite == nullptr || mFont == nullptr)
        return;
    // Turns the stored rectangle back into pixels to learn where the padded page begins, since the
    // sprite's own rectangle has to be expressed relative to that corner.
    const OrmelEngine::Rect full = VEXAMath::ConvertToPixels(mUVRect, texture->get_width(), texture->get_height(), true);
    const OrmelEngine::Rect own{(float)mSprite->x, (float)mSprite->y, (float)mSprite->width, (float)mSprite->height};
    using OrmelEngine::Mathf;
    // The arguments are the sprite's near and far edges within the padded page. For a page
    // starting at 96 and a sprite at 100 with width 50, they are 100 - 96 = 4 and 150 - 96 = 54.
    // Rounding removes the small errors left by going through texture coordinates.
    mFont->Trim(Mathf::RoundToInt(own.m_XMin - full.m_XMin), Mathf::RoundToInt(own.m_YMin - full.m_YMin),
                Mathf::RoundToInt(own.m_XMin + own.m_Width - full.m_XMin),
                Mathf::RoundToInt(own.m_YMin + own.m_Height - full.m_YMin));
}

void UIFont::set_replacement(UIFont* value)
{
    UIFont* rep = value;
    // The font itself and an unset font both mean no replacement.
    if (rep == this || !uifont_detail::IsSet(rep))
        rep = nullptr;
    if (OrmelEngine::Object::op_Equality(rep, mReplacement))
        return;
    // With A replaced by B, asking B to take A clears A's link first. The walk from A then ends at
    // A, and B is accepted as pointing to A.
    if (rep != nullptr && rep->mReplacement == this)
        rep->set_replacement(nullptr);
    // Three or more fonts naming each other round would make every walk endless.
    if (rep != nullptr && uifont_detail::ChainReaches(rep, this))
    {
        // With A leading to B and B to C, asking C to take A meets C as the third font walked. C
        // then keeps the replacement it had and no label is refreshed.
        OrmelEngine::Debug::LogError(brevix::NewStringUtf8("Font \"" + uifont_detail::NameOf(this) +
                                                           "\" cannot be replaced by \"" + uifont_detail::NameOf(rep) +
                                                           "\": its replacements lead back to it"));
        return;
    }
    // Done while the old link is still in place, because MarkAsChanged finds the old replacement
    // and its labels by following mReplacement. The call at the end does the same for the new
    // link.
    if (uifont_detail::IsSet(mReplacement))
        MarkAsChanged();
    mReplacement = rep;
    if (rep != nullptr)
    {
        // A font with a replacement gives up its own material and font data. Clearing the
        // replacement later does not bring them back, which is why other methods must expect mFont
        // to be null.
        mPMA = -1;
        mMat = nullptr;
        mFont = nullptr;
        mDynamicFont = nullptr;
    }
    MarkAsChanged();
}

bool UIFont::get_isDynamic() { return uifont_detail::IsSet(End()->mDynamicFont); }
OrmelEngine::Font* UIFont::get_dynamicFont() { return End()->mDynamicFont; }

void UIFont::set_dynamicFont(OrmelEngine::Font* value)
{
    UIFont* end = End();
    if (OrmelEngine::Object::op_Equality(end->mDynamicFont, value))
        return;
    // get_material may have written the old font's glyph texture into the own material, so that
    // material goes together with the font it followed.
    if (uifont_detail::IsSet(end->mDynamicFont))
        end->set_material(nullptr);
    end->mDynamicFont = value;
    end->MarkAsChanged();
}

OrmelEngine::FontStyle UIFont::get_dynamicFontStyle() { return End()->mDynamicFontStyle; }

void UIFont::set_dynamicFontStyle(OrmelEngine::FontStyle value)
{
    UIFont* end = End();
    if (end->mDynamicFontStyle == value)
        return;
    end->mDynamicFontStyle = value;
    end->MarkAsChanged();
}

// Reads the dynamic font's own material even when the font has a separate one in mMat, and gives
// null if there is no dynamic font.
OrmelEngine::Texture* UIFont::get_dynamicTexture()
{
    OrmelEngine::Font* font = End()->mDynamicFont;
    OrmelEngine::Material* material = uifont_detail::IsSet(font) ? font->get_material() : nullptr;
    return uifont_detail::IsSet(material) ? material->get_mainTexture() : nullptr;
}

// Collects the chain first and then handles it from the far end back to this font. Fonts that name
// this one as their replacement are not in the chain, but their labels are still reached, since
// CheckIfRelated looks in both directions.
void UIFont::MarkAsChanged()
{
    // Each font of the chain once, the replacements first; a stored loop is walked once.
    UIFont* chain[kMaxChainSteps + 1];
    int32_t length = 0;
    // The condition lets `length` run from 0 to 16, so the last index written is 16 and the
    // array's 17 places are enough even for a stored loop.
    for (UIFont* at = this; at != nullptr && length <= kMaxChainSteps; at = uifont_detail::NextOf(at))
        chain[length++] = at;
    brevix::Array<UILabel*>* labelsFound = VEXATools::FindActive<UILabel>();
    for (int32_t i = length - 1; i >= 0; --i)
    {
        UIFont* font = uifont_detail::Ready(chain[i]);
        // Cleared before the labels are touched, so that laying them out again cannot pick up the
        // old sprite from this font.
        font->mSprite = nullptr;
        // A label set to none and back leaves its panel and lays its text out again with the
        // font as it is now (a replacement swapped in for a language, a symbol added).
        if (labelsFound != nullptr)
            for (UILabel* label : *labelsFound)
            {
                if (label == nullptr || !label->get_enabled() || !VEXATools::GetActive(label->get_gameObject()))
                    continue;
                // Kept in a local because the label's font is set to null below and the same font
                // has to be put back.
                UIFont* drawnWith = label->get_bitmapFont();
                if (!CheckIfRelated(font, drawnWith))
                    continue;
                label->set_bitmapFont(nullptr);
                label->set_bitmapFont(drawnWith);
            }
        for (BMSymbol* symbol : *font->get_symbols())
            if (symbol != nullptr)
                symbol->MarkAsChanged();
    }
}

bool UIFont::References(UIFont* font)
{
    // The walk starts at this font, so a font references itself; an unset argument gives false.
    return uifont_detail::IsSet(font) && uifont_detail::ChainReaches(this, font);
}

// Fonts are related when they are the same, when one leads to the other through replacements, or
// when both are dynamic and share their first font name. The last case links two separate font
// assets that wrap the same typeface.
bool UIFont::CheckIfRelated(UIFont* a, UIFont* b)
{
    if (!uifont_detail::IsSet(a) || !uifont_detail::IsSet(b))
        return false;
    if (a->get_isDynamic() && b->get_isDynamic())
    {
        brevix::String* first = uifont_detail::FirstFontName(a->get_dynamicFont());
        brevix::String* second = uifont_detail::FirstFontName(b->get_dynamicFont());
        if (first != nullptr && second != nullptr && brevix::Strings::Equals(first, second))
            return true;
    }
    return a == b || a->References(b) || b->References(a);
}

// List order decides between symbols that start alike: if ":" stands before ":)" and both are
// usable, ":" is returned.
BMSymbol* UIFont::MatchSymbol(brevix::String* text, int32_t offset, int32_t textLength)
{
    brevix::List<BMSymbol*>* symbols = uifont_detail::Ready(this)->mSymbols;
    if (symbols->get_Count() == 0 || text == nullptr)
        return nullptr;
    // Never past the text itself, whatever length the caller gives.
    textLength = std::min(textLength, text->length);
    // The number of characters left to match. For the text "hi :)" with length 5 and offset 3 it
    // is 2, so a symbol of two characters still fits and one of three is skipped.
    const int32_t remaining = textLength - offset;
    if (offset < 0 || remaining <= 0)
        return nullptr;
    for (BMSymbol* symbol : *symbols)
    {
        if (symbol == nullptr || symbol->sequence == nullptr)
            continue;
        const int32_t length = symbol->get_length();
        // An empty symbol would match at any offset. The last test guards the comparison below
        // against a length kept from a longer sequence, which would read beyond the current one.
        if (length == 0 || length > remaining || length > symbol->sequence->length)
            continue;
        bool match = true;
        for (int32_t c = 0; c < length && match; ++c)
            match = text->Chars()[offset + c] == symbol->sequence->Chars()[c];
        // Checked only once the text has matched. If the atlas cannot supply the symbol, the
        // search goes on, and a later symbol with the same text may still be returned.
        if (match && symbol->Validate(get_atlas()))
            return symbol;
    }
    return nullptr;
}

BMSymbol* UIFont::GetSymbol(brevix::String* sequence, bool createIfMissing)
{
    brevix::List<BMSymbol*>* symbols = uifont_detail::Ready(this)->mSymbols;
    for (BMSymbol* symbol : *symbols)
        if (symbol != nullptr && brevix::Strings::Equals(symbol->sequence, sequence))
            return symbol;
    if (!createIfMissing)
        return nullptr;
    // A new symbol has only its sequence here; AddSymbol supplies the sprite name and calls
    // MarkAsChanged, neither of which happens in this method.
    BMSymbol* symbol = BMSymbol::Create();
    symbol->sequence = sequence;
    symbols->Add(symbol);
    return symbol;
}

void UIFont::AddSymbol(brevix::String* sequence, brevix::String* spriteName)
{
    // With `true` the result is never null, so it can be used directly. A sequence already in the
    // list gets the new sprite name instead of a second entry.
    GetSymbol(sequence, true)->spriteName = spriteName;
    MarkAsChanged();
}

void UIFont::RemoveSymbol(brevix::String* sequence)
{
    if (BMSymbol* symbol = GetSymbol(sequence, false))
        get_symbols()->Remove(symbol);
    MarkAsChanged();
}

void UIFont::RenameSymbol(brevix::String* before, brevix::String* after)
{
    // Changes the entry in place, so it keeps its position in the list and with it its precedence
    // in MatchSymbol.
    if (BMSymbol* symbol = GetSymbol(before, false))
    {
        symbol->sequence = after;
        // A shorter sequence read with the old length ran past its end.
        symbol->mLength = 0;
    }
    MarkAsChanged();
}

bool UIFont::UsesSprite(brevix::String* s)
{
    // An empty name is turned away first, so it cannot be compared with sprite names that were
    // never set.
    if (uifont_detail::IsEmpty(s))
        return false;
    if (brevix::Strings::Equals(s, get_spriteName()))
        return true;
    for (BMSymbol* symbol : *get_symbols())
        if (symbol != nullptr && brevix::Strings::Equals(s, symbol->spriteName))
            return true;
    return false;
}

BREVIX_DEFINE_CLASS(UIFont, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIFont", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = UIFont;
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/UI/VEXA Font"}, {}, {}, {}});
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    // Marks a private field as stored and also hides it in the inspector, for the fields that hold
    // the font's lasting data.
    auto storedHidden = [](Field& field) {
        StoredField(field).customAttributes.push_back(
            CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    };
    storedHidden(d.AddField("mMat", &Self::mMat, kFieldPrivate));
    storedHidden(d.AddField("mUVRect", &Self::mUVRect, kFieldPrivate));
    storedHidden(d.AddField("mFont", &Self::mFont, kFieldPrivate));
    storedHidden(d.AddField("mAtlas", &Self::mAtlas, kFieldPrivate));
    storedHidden(d.AddField("mReplacement", &Self::mReplacement, kFieldPrivate));
    storedHidden(d.AddField("mSymbols", &Self::mSymbols, kFieldPrivate));
    storedHidden(d.AddField("mDynamicFont", &Self::mDynamicFont, kFieldPrivate));
    storedHidden(d.AddField("mDynamicFontSize", &Self::mDynamicFontSize, kFieldPrivate));
    storedHidden(d.AddField("mDynamicFontStyle", &Self::mDynamicFontStyle, kFieldPrivate));
    // These three are caches and are not stored: the sprite is found again through the atlas, and
    // the two shader answers start from the constructor's -1.
    d.AddField("mSprite", &Self::mSprite, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mPMA", &Self::mPMA, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mPacked", &Self::mPacked, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_bmFont>("get_bmFont", kProperty);
    d.AddMethod<&Self::set_bmFont>("set_bmFont", kProperty, {"value"});
    d.AddMethod<&Self::get_texWidth>("get_texWidth", kProperty);
    d.AddMethod<&Self::set_texWidth>("set_texWidth", kProperty, {"value"});
    d.AddMethod<&Self::get_texHeight>("get_texHeight", kProperty);
    d.AddMethod<&Self::set_texHeight>("set_texHeight", kProperty, {"value"});
    d.AddMethod<&Self::get_hasSymbols>("get_hasSymbols", kProperty);
    d.AddMethod<&Self::get_symbols>("get_symbols", kProperty);
    d.AddMethod<&Self::get_atlas>("get_atlas", kProperty);
    d.AddMethod<&Self::set_atlas>("set_atlas", kProperty, {"value"});
    d.AddMethod<&Self::get_material>("get_material", kProperty);
    d.AddMethod<&Self::set_material>("set_material", kProperty, {"value"});
    // Kept for scripts that still use the old name; it forwards to the shader getter, just as
    // get_size and set_size below forward to the default size.
    d.AddMethod<&Self::get_premultipliedAlpha>("get_premultipliedAlpha", kProperty)
        .customAttributes.push_back(ObsoleteFor("Use UIFont.premultipliedAlphaShader instead"));
    d.AddMethod<&Self::get_premultipliedAlphaShader>("get_premultipliedAlphaShader", kProperty);
    d.AddMethod<&Self::get_packedFontShader>("get_packedFontShader", kProperty);
    d.AddMethod<&Self::get_texture>("get_texture", kProperty);
    d.AddMethod<&Self::get_uvRect>("get_uvRect", kProperty);
    d.AddMethod<&Self::set_uvRect>("set_uvRect", kProperty, {"value"});
    d.AddMethod<&Self::get_spriteName>("get_spriteName", kProperty);
    d.AddMethod<&Self::set_spriteName>("set_spriteName", kProperty, {"value"});
    d.AddMethod<&Self::get_isValid>("get_isValid", kProperty);
    d.AddMethod<&Self::get_defaultSize>("get_defaultSize", kProperty);
    d.AddMethod<&Self::set_defaultSize>("set_defaultSize", kProperty, {"value"});
    d.AddMethod<&Self::get_size>("get_size", kProperty)
        .customAttributes.push_back(ObsoleteFor("Use UIFont.defaultSize instead"));
    d.AddMethod<&Self::set_size>("set_size", kProperty, {"value"})
        .customAttributes.push_back(ObsoleteFor("Use UIFont.defaultSize instead"));
    d.AddMethod<&Self::get_sprite>("get_sprite", kProperty);
    d.AddMethod<&Self::get_replacement>("get_replacement", kProperty);
    d.AddMethod<&Self::set_replacement>("set_replacement", kProperty, {"value"});
    d.AddMethod<&Self::get_isDynamic>("get_isDynamic", kProperty);
    d.AddMethod<&Self::get_dynamicFont>("get_dynamicFont", kProperty);
    d.AddMethod<&Self::set_dynamicFont>("set_dynamicFont", kProperty, {"value"});
    d.AddMethod<&Self::get_dynamicFontStyle>("get_dynamicFontStyle", kProperty);
    d.AddMethod<&Self::set_dynamicFontStyle>("set_dynamicFontStyle", kProperty, {"value"});
    d.AddMethod<&Self::get_dynamicTexture>("get_dynamicTexture", kProperty);
    // End, UpdateUVRect, Trim and GetSymbol are not registered, so they are available to C++ code
    // but not to scripts by name.
    d.AddMethod<&Self::MarkAsChanged>("MarkAsChanged", kMethodPublic);
    d.AddMethod<&Self::References>("References", kMethodPublic, {"font"});
    d.AddMethod<&Self::CheckIfRelated>("CheckIfRelated", kMethodPublic, {"a", "b"});
    d.AddMethod<&Self::MatchSymbol>("MatchSymbol", kMethodPublic, {"text", "offset", "textLength"});
    d.AddMethod<&Self::AddSymbol>("AddSymbol", kMethodPublic, {"sequence", "spriteName"});
    d.AddMethod<&Self::RemoveSymbol>("RemoveSymbol", kMethodPublic, {"sequence"});
    d.AddMethod<&Self::RenameSymbol>("RenameSymbol", kMethodPublic, {"before", "after"});
    d.AddMethod<&Self::UsesSprite>("UsesSprite", kMethodPublic, {"s"});
}
} // namespace Game
