/*
 * Looks up named sprite records for widgets and fonts, letting an atlas stand in for another
 * through a chain of replacements. The getters and lookups first walk to the chain's end and use
 * the material, records and settings found there. Records live in a list, with a dictionary from
 * name to position beside it that is rebuilt when a lookup finds it out of step. Old-style records
 * are converted on first use, when the new list is empty. Changes to the material, pixel size or
 * replacement go through MarkAsChanged, which makes the sprites, fonts and labels that draw from a
 * related atlas take it again.
 */
#include "game/uikit/UIAtlas.h"

#include <string>

#include "game/GameScripts.h"
#include "game/uikit/UIFont.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UISprite.h"
#include "game/uikit/VEXAMath.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Resources.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Graphics/Shader.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
namespace uiatlas_detail
{
// Uses the engine's own truth test on objects instead of a plain pointer comparison.
bool IsSet(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

bool IsEmpty(brevix::String* text)
{
    return text == nullptr || text->View().empty();
}

std::string NameOf(UIAtlas* atlas)
{
    brevix::String* name = atlas->get_name();
    return name != nullptr ? brevix::ToUtf8(name) : std::string();
}

// Names the atlas the walk began at, which need not itself be part of the loop.
void ReportLoop(UIAtlas* atlas)
{
    OrmelEngine::Debug::LogError(brevix::NewStringUtf8(
        "The replacement chain of atlas \"" + NameOf(atlas) + "\" loops; it was followed for " +
        std::to_string(UIAtlas::kMaxChainSteps) + " steps only"));
}

// The atlas with every list it works on made, stored data having left any of them out.
UIAtlas* Ready(UIAtlas* atlas)
{
    // Stored data can leave these null even though the constructor makes them, so End passes each
    // atlas it visits through here. Code that skips End, such as the sort, has to call this itself
    // before touching a list.
    if (atlas->mSprites == nullptr)
        atlas->mSprites = brevix::List<UISpriteData*>::Create();
    if (atlas->sprites == nullptr)
        atlas->sprites = brevix::List<UIAtlasSprite*>::Create();
    if (atlas->mSpriteIndices == nullptr)
        atlas->mSpriteIndices = brevix::Dictionary<brevix::String*, int32_t>::Create();
    return atlas;
}

// The next atlas of the chain, or null at its end.
UIAtlas* NextOf(UIAtlas* atlas)
{
    // Turns a replacement that fails the engine's test into a plain null, so that the loops
    // walking the chain need only compare pointers.
    return IsSet(atlas->mReplacement) ? atlas->mReplacement : nullptr;
}

// Whether the chain from `from` reaches `target` within the step limit.
bool ChainReaches(UIAtlas* from, UIAtlas* target)
{
    UIAtlas* at = from;
    // The start itself counts as reached, so an atlas references itself. The limit ends the walk
    // when stored data holds a loop that does not include the target.
    for (int32_t step = 0; at != nullptr && step <= UIAtlas::kMaxChainSteps; ++step)
    {
        if (at == target)
            return true;
        at = NextOf(at);
    }
    return false;
}

// Ordinal equality ignoring the case of ASCII letters.
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    // The lengths have to agree before the loop, which indexes both texts by the length of the
    // first.
    if (a.size() != b.size())
        return false;
    // Capital letters lie 32 below their small ones, so 'A' (65) becomes 'a' (97). Letters outside
    // ASCII are compared as they are.
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}
} // namespace uiatlas_detail

// ---- UISpriteData ---------------------------------------------------------------------------------

void UISpriteData::ctor()
{
    name = brevix::Intern(u"Sprite");
}

UISpriteData* UISpriteData::Create()
{
    auto* data = brevix::New<UISpriteData>();
    data->ctor();
    return data;
}

void UISpriteData::SetRect(int32_t rx, int32_t ry, int32_t w, int32_t h)
{
    x = rx;
    y = ry;
    width = w;
    height = h;
}

// The order is left, bottom, right, top, the same as for the border. All four are plain integers,
// so a swapped pair would compile without complaint.
void UISpriteData::SetPadding(int32_t left, int32_t bottom, int32_t right, int32_t top)
{
    paddingLeft = left;
    paddingBottom = bottom;
    paddingRight = right;
    paddingTop = top;
}

void UISpriteData::SetBorder(int32_t left, int32_t bottom, int32_t right, int32_t top)
{
    borderLeft = left;
    borderBottom = bottom;
    borderRight = right;
    borderTop = top;
}

void UISpriteData::CopyFrom(UISpriteData* sd)
{
    brevix::NotNull(sd);
    // Only the reference to the name is copied, so both records share one string. The other values
    // are numbers and become independent of the source.
    name = sd->name;
    SetRect(sd->x, sd->y, sd->width, sd->height);
    CopyBorderFrom(sd);
    SetPadding(sd->paddingLeft, sd->paddingBottom, sd->paddingRight, sd->paddingTop);
}

void UISpriteData::CopyBorderFrom(UISpriteData* sd)
{
    brevix::NotNull(sd);
    SetBorder(sd->borderLeft, sd->borderBottom, sd->borderRight, sd->borderTop);
}

// ---- UIAtlas.Sprite -------------------------------------------------------------------------------

void UIAtlasSprite::ctor()
{
    name = brevix::Intern(u"Ormel Bug");
    // Inner and outer start equal, which Upgrade turns into a border of zero on each side.
    outer = OrmelEngine::Rect{0, 0, 1, 1};
    inner = OrmelEngine::Rect{0, 0, 1, 1};
}

// ---- UIAtlas --------------------------------------------------------------------------------------

void UIAtlas::ctor()
{
    mSprites = brevix::List<UISpriteData*>::Create();
    mPixelSize = 1.0f;
    mCoordinates = UIAtlasCoordinates::Pixels;
    sprites = brevix::List<UIAtlasSprite*>::Create();
    // Marks the shader question as not answered yet; get_premultipliedAlpha settles it on first
    // use.
    mPMA = -1;
    mSpriteIndices = brevix::Dictionary<brevix::String*, int32_t>::Create();
}

// Follows replacements to the last atlas and returns it with its lists made. An atlas without a
// replacement returns itself. If a further replacement remains after the step limit, the loop is
// logged and the atlas reached so far is returned, so callers get a usable atlas in that case too.
UIAtlas* UIAtlas::End()
{
    UIAtlas* at = uiatlas_detail::Ready(this);
    for (int32_t step = 0; step < kMaxChainSteps; ++step)
    {
        UIAtlas* next = uiatlas_detail::NextOf(at);
        if (next == nullptr)
            return at;
        at = uiatlas_detail::Ready(next);
    }
    if (uiatlas_detail::NextOf(at) != nullptr)
        uiatlas_detail::ReportLoop(this);
    return at;
}

OrmelEngine::Material* UIAtlas::get_spriteMaterial()
{
    return End()->material;
}

void UIAtlas::set_spriteMaterial(OrmelEngine::Material* value)
{
    UIAtlas* end = End();
    // With a material already in place, users are refreshed both before and after the switch. The
    // cached shader answer is dropped between the two, so that the second refresh judges the new
    // material.
    if (uiatlas_detail::IsSet(end->material))
    {
        end->MarkAsChanged();
        end->mPMA = -1;
        end->material = value;
        end->MarkAsChanged();
    }
    else
    {
        // The new material's shader decides on the next question, as it does after a change.
        end->mPMA = -1;
        end->material = value;
    }
}

bool UIAtlas::get_premultipliedAlpha()
{
    UIAtlas* end = End();
    // The answer is kept on the chain's end, so every atlas leading there shares it. Without a
    // material, shader or name it becomes 0. The search for the word respects case and accepts it
    // anywhere in the shader's name.
    if (end->mPMA == -1)
    {
        OrmelEngine::Material* mat = end->material;
        OrmelEngine::Shader* shader = uiatlas_detail::IsSet(mat) ? mat->get_shader() : nullptr;
        brevix::String* shaderName = uiatlas_detail::IsSet(shader) ? shader->get_name() : nullptr;
        end->mPMA = shaderName != nullptr && shaderName->View().find(u"Premultiplied") != std::u16string_view::npos ? 1 : 0;
    }
    return end->mPMA == 1;
}

brevix::List<UISpriteData*>* UIAtlas::get_spriteList()
{
    UIAtlas* end = End();
    // An empty list may mean that the records are still in the old form, so they are converted
    // before the list is handed out. The caller gets the atlas's own list, not a copy.
    if (end->mSprites->get_Count() == 0)
        end->Upgrade();
    return end->mSprites;
}

void UIAtlas::set_spriteList(brevix::List<UISpriteData*>* value)
{
    // Null becomes an empty list, since the lookups read the list's count without a test. The list
    // passed in is kept and shared with the caller.
    End()->mSprites = value != nullptr ? value : brevix::List<UISpriteData*>::Create();
}

OrmelEngine::Texture* UIAtlas::get_texture()
{
    OrmelEngine::Material* mat = End()->material;
    return uiatlas_detail::IsSet(mat) ? mat->get_mainTexture() : nullptr;
}

float UIAtlas::get_pixelSize()
{
    return End()->mPixelSize;
}

void UIAtlas::set_pixelSize(float value)
{
    UIAtlas* end = End();
    // Clamped before the comparison, so asking for 10 when the size is already 4 changes nothing
    // and refreshes nobody.
    const float clamped = OrmelEngine::Mathf::Clamp(value, 0.25f, 4.0f);
    if (end->mPixelSize != clamped)
    {
        end->mPixelSize = clamped;
        end->MarkAsChanged();
    }
}

// Choosing itself or an unset atlas means no replacement. The setter works on this atlas and not
// on the chain's end, as it is this link that changes.
void UIAtlas::set_replacement(UIAtlas* value)
{
    UIAtlas* rep = value;
    if (rep == this || !uiatlas_detail::IsSet(rep))
        rep = nullptr;
    if (OrmelEngine::Object::op_Equality(rep, mReplacement))
        return;
    // Two atlases naming each other are resolved in favour of the newer request: the other one
    // gives up its link first. This must come before the loop test, which would otherwise refuse
    // the request.
    if (rep != nullptr && rep->mReplacement == this)
        rep->set_replacement(nullptr);
    // Three or more atlases naming each other round would make every walk endless.
    if (rep != nullptr && uiatlas_detail::ChainReaches(rep, this))
    {
        // With A replaced by B and B by C, replacing C by A is refused here, because the walk from
        // A arrives at C. The current replacement stays as it was.
        OrmelEngine::Debug::LogError(brevix::NewStringUtf8("Atlas \"" + uiatlas_detail::NameOf(this) +
                                                           "\" cannot be replaced by \"" +
                                                           uiatlas_detail::NameOf(rep) +
                                                           "\": its replacements lead back to it"));
        return;
    }
    // The first refresh runs while the old link still stands, so users related through the old
    // chain are reached. The one after the change reaches those of the new chain.
    if (uiatlas_detail::IsSet(mReplacement))
        MarkAsChanged();
    mReplacement = rep;
    // An atlas that points elsewhere gives up its own material, since the getters read the one at
    // the chain's end. Removing the replacement later does not bring it back.
    if (rep != nullptr)
        material = nullptr;
    MarkAsChanged();
}

// Finds a record by exact, case-sensitive name at the chain's end, or returns null for an empty
// name, an empty list or no match. The dictionary is tried first and the list is scanned only when
// the name is missing from it.
UISpriteData* UIAtlas::GetSprite(brevix::String* spriteName)
{
    UIAtlas* end = End();
    if (uiatlas_detail::IsEmpty(spriteName))
        return nullptr;
    if (end->mSprites->get_Count() == 0)
        end->Upgrade();
    brevix::List<UISpriteData*>* list = end->mSprites;
    const int32_t count = list->get_Count();
    if (count == 0)
        return nullptr;
    // A differing count shows that records were added or removed since the dictionary was built.
    if (end->mSpriteIndices->get_Count() != count)
        end->MarkSpriteListAsChanged();
    int32_t index;
    if (end->mSpriteIndices->TryGetValue(spriteName, index))
    {
        // A position outside the list comes from an outdated dictionary. After the rebuild each
        // position is within the list, so the second lookup needs no range test.
        if (index >= 0 && index < count)
            return list->get_Item(index);
        end->MarkSpriteListAsChanged();
        return end->mSpriteIndices->TryGetValue(spriteName, index) ? list->get_Item(index) : nullptr;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        UISpriteData* data = list->get_Item(i);
        if (data == nullptr || uiatlas_detail::IsEmpty(data->name))
            continue;
        // Reached when the dictionary lacks the name although the counts agree, for instance after
        // a record was renamed in place. The rebuild lets the next lookup of that name succeed
        // directly.
        if (data->name->View() == spriteName->View())
        {
            end->MarkSpriteListAsChanged();
            return data;
        }
    }
    return nullptr;
}

void UIAtlas::MarkSpriteListAsChanged()
{
    uiatlas_detail::Ready(this);
    // Cleared first so that names no longer in the list disappear. If two records share a name,
    // the later position replaces the earlier one.
    mSpriteIndices->Clear();
    const int32_t count = mSprites->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        UISpriteData* data = mSprites->get_Item(i);
        // A record without a name (only stored data has one) cannot be asked for.
        if (data != nullptr && data->name != nullptr)
            mSpriteIndices->set_Item(data->name, i);
    }
}

void UIAtlas::SortAlphabetically()
{
    // Sorts this atlas's own list without following replacements. Null records and null names are
    // passed to the comparison as null strings.
    uiatlas_detail::Ready(this)->mSprites->Sort([](UISpriteData* a, UISpriteData* b) {
        return brevix::Strings::Compare(a != nullptr ? a->name : nullptr, b != nullptr ? b->name : nullptr);
    });
}

BetterList<brevix::String*>* UIAtlas::GetListOfSprites()
{
    UIAtlas* end = End();
    if (end->mSprites->get_Count() == 0)
        end->Upgrade();
    auto* list = BetterList<brevix::String*>::Create();
    for (UISpriteData* data : *end->mSprites)
        if (data != nullptr && !uiatlas_detail::IsEmpty(data->name))
            list->Add(data->name);
    return list;
}

BetterList<brevix::String*>* UIAtlas::GetListOfSprites(brevix::String* match)
{
    UIAtlas* end = End();
    // An empty search text asks for everything, so the plain listing answers it.
    if (uiatlas_detail::IsEmpty(match))
        return GetListOfSprites();
    if (end->mSprites->get_Count() == 0)
        end->Upgrade();
    auto* list = BetterList<brevix::String*>::Create();
    for (UISpriteData* data : *end->mSprites)
    {
        if (data == nullptr || uiatlas_detail::IsEmpty(data->name))
            continue;
        // A full match ends the search with that single name, even if other names contain the text
        // as well.
        if (uiatlas_detail::EqualsIgnoringCase(data->name->View(), match->View()))
        {
            list->Add(data->name);
            return list;
        }
    }
    brevix::Array<brevix::String*>* keywords =
        brevix::Strings::Split(match, u" ", brevix::Strings::kAll, brevix::StringSplitOptions::RemoveEmptyEntries);
    // Both the words and the names are put in lower case, since the search below compares
    // characters exactly.
    for (int32_t i = 0; i < keywords->Count(); ++i)
        (*keywords)[i] = brevix::Strings::ToLowerInvariant((*keywords)[i]);
    for (UISpriteData* data : *end->mSprites)
    {
        if (data == nullptr || uiatlas_detail::IsEmpty(data->name))
            continue;
        brevix::String* lowered = brevix::Strings::ToLowerInvariant(data->name);
        int32_t matches = 0;
        for (brevix::String* keyword : *keywords)
            if (lowered->View().find(keyword->View()) != std::u16string_view::npos)
                ++matches;
        // Each word must occur somewhere in the name, in any order: "gold icon" finds
        // "Icon_Gold_Large" but not "Icon_Silver". A text of spaces alone leaves no words, so 0
        // equals 0 and each named sprite is listed.
        if (matches == keywords->Count())
            list->Add(data->name);
    }
    return list;
}

bool UIAtlas::References(UIAtlas* atlas)
{
    if (!uiatlas_detail::IsSet(atlas))
        return false;
    return uiatlas_detail::ChainReaches(this, atlas);
}

bool UIAtlas::CheckIfRelated(UIAtlas* a, UIAtlas* b)
{
    if (!uiatlas_detail::IsSet(a) || !uiatlas_detail::IsSet(b))
        return false;
    // Relation runs along the chain in either direction. Two atlases that merely share the same
    // replacement are not related, as neither walk meets the other.
    return a == b || a->References(b) || b->References(a);
}

// Makes users of this atlas, or of one later in its chain, drop their atlas and take it again. The
// scene is searched once, before the loop, and the same results serve each atlas of the chain.
void UIAtlas::MarkAsChanged()
{
    // The chain's end refreshes first, then each atlas before it; a stored loop is walked once.
    UIAtlas* chain[kMaxChainSteps + 1];
    int32_t length = 0;
    // The array has room for the start and one atlas per step, and the length test keeps a looping
    // chain from writing past it.
    for (UIAtlas* at = this; at != nullptr && length <= kMaxChainSteps; at = uiatlas_detail::NextOf(at))
        chain[length++] = at;
    if (length > kMaxChainSteps && uiatlas_detail::NextOf(chain[length - 1]) != nullptr)
        uiatlas_detail::ReportLoop(this);
    brevix::Array<UISprite*>* spritesFound = VEXATools::FindActive<UISprite>();
    // Loaded font assets count too: a font drawn from the atlas need not be in the scene.
    brevix::Array<OrmelEngine::Object*>* fontsFound =
        OrmelEngine::Resources::FindObjectsOfTypeAll(OrmelEngine::SystemTypeOf<UIFont>());
    brevix::Array<UILabel*>* labelsFound = VEXATools::FindActive<UILabel>();
    for (int32_t i = length - 1; i >= 0; --i)
    {
        UIAtlas* changed = chain[i];
        // A sprite set to none and back leaves its panel, looks its record up again and
        // redraws.
        if (spritesFound != nullptr)
            for (UISprite* sprite : *spritesFound)
                if (sprite != nullptr && CheckIfRelated(changed, sprite->get_atlas()))
                {
                    // The atlas is remembered before it is cleared, as the sprite would have
                    // nothing to return to otherwise. Passing through null makes the second call a
                    // real change.
                    UIAtlas* atlas = sprite->get_atlas();
                    sprite->set_atlas(nullptr);
                    sprite->set_atlas(atlas);
                }
        // A font set to none and back resolves its page sprite and its symbols again.
        if (fontsFound != nullptr)
            for (OrmelEngine::Object* found : *fontsFound)
            {
                UIFont* font = static_cast<UIFont*>(found);
                // Fonts come before labels because a label set up again reads from its font, which
                // must already have resolved the changed atlas.
                if (!uiatlas_detail::IsSet(font) || !CheckIfRelated(changed, font->get_atlas()))
                    continue;
                UIAtlas* atlas = font->get_atlas();
                font->set_atlas(nullptr);
                font->set_atlas(atlas);
            }
        // A label drawn with such a font rebuilds its glyphs with the new page.
        if (labelsFound != nullptr)
            for (UILabel* label : *labelsFound)
            {
                if (label == nullptr)
                    continue;
                UIFont* font = label->get_bitmapFont();
                if (!uiatlas_detail::IsSet(font) || !CheckIfRelated(changed, font->get_atlas()))
                    continue;
                label->set_bitmapFont(nullptr);
                label->set_bitmapFont(font);
            }
    }
}

// Converts the old records into the new list and returns true only if it did so. It needs an empty
// new list, old records and a material; without these it changes nothing.
bool UIAtlas::Upgrade()
{
    UIAtlas* end = End();
    if (end != this)
        return end->Upgrade();
    if (mSprites->get_Count() != 0 || sprites == nullptr || sprites->get_Count() == 0 || !uiatlas_detail::IsSet(material))
        return false;
    OrmelEngine::Texture* tex = material->get_mainTexture();
    // The size turns texture coordinates into pixels, and 512 stands in when the material has no
    // texture.
    const int32_t width = uiatlas_detail::IsSet(tex) ? tex->get_width() : 512;
    const int32_t height = uiatlas_detail::IsSet(tex) ? tex->get_height() : 512;
    using OrmelEngine::Mathf;
    for (UIAtlasSprite* old : *sprites)
    {
        if (old == nullptr)
            continue;
        OrmelEngine::Rect outer = old->outer;
        OrmelEngine::Rect inner = old->inner;
        // Converted before anything is derived, because the paddings and borders below are
        // computed from the pixel rectangles.
        if (mCoordinates == UIAtlasCoordinates::TexCoords)
        {
            outer = VEXAMath::ConvertToPixels(outer, width, height, true);
            inner = VEXAMath::ConvertToPixels(inner, width, height, true);
        }
        UISpriteData* data = UISpriteData::Create();
        data->name = old->name;
        data->x = Mathf::RoundToInt(outer.get_xMin());
        data->y = Mathf::RoundToInt(outer.get_yMin());
        data->width = Mathf::RoundToInt(outer.get_width());
        data->height = Mathf::RoundToInt(outer.get_height());
        // Old paddings are fractions of the sprite's size: 0.25 of a width of 64 becomes 16
        // pixels. Left and right scale with the width, bottom and top with the height.
        data->paddingLeft = Mathf::RoundToInt(old->paddingLeft * outer.get_width());
        data->paddingRight = Mathf::RoundToInt(old->paddingRight * outer.get_width());
        data->paddingBottom = Mathf::RoundToInt(old->paddingBottom * outer.get_height());
        data->paddingTop = Mathf::RoundToInt(old->paddingTop * outer.get_height());
        // Borders are the gaps between the rectangles, with y growing downwards, so the top uses
        // the minimum and the bottom the maximum. An outer 10, 20, 100 by 50 with an inner 14, 23,
        // 90 by 40 gives left 4, right 6, bottom 7 and top 3.
        data->borderLeft = Mathf::RoundToInt(inner.get_xMin() - outer.get_xMin());
        data->borderRight = Mathf::RoundToInt(outer.get_xMax() - inner.get_xMax());
        data->borderBottom = Mathf::RoundToInt(outer.get_yMax() - inner.get_yMax());
        data->borderTop = Mathf::RoundToInt(inner.get_yMin() - outer.get_yMin());
        mSprites->Add(data);
    }
    // Emptied so that the old records are not converted a second time if the new list is later
    // cleared.
    sprites->Clear();
    return true;
}

BREVIX_DEFINE_CLASS(UISpriteData, brevix::Object, kGameImage, "", "UISpriteData",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using namespace brevix;
    using Self = UISpriteData;
    d.AddField("name", &Self::name);
    d.AddField("x", &Self::x);
    d.AddField("y", &Self::y);
    d.AddField("width", &Self::width);
    d.AddField("height", &Self::height);
    d.AddField("borderLeft", &Self::borderLeft);
    d.AddField("borderRight", &Self::borderRight);
    d.AddField("borderTop", &Self::borderTop);
    d.AddField("borderBottom", &Self::borderBottom);
    d.AddField("paddingLeft", &Self::paddingLeft);
    d.AddField("paddingRight", &Self::paddingRight);
    d.AddField("paddingTop", &Self::paddingTop);
    d.AddField("paddingBottom", &Self::paddingBottom);
    d.AddCtor<&Self::ctor>();
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_hasBorder>("get_hasBorder", kProperty);
    d.AddMethod<&Self::get_hasPadding>("get_hasPadding", kProperty);
    d.AddMethod<&Self::SetRect>("SetRect", kMethodPublic, {"x", "y", "width", "height"});
    d.AddMethod<&Self::SetPadding>("SetPadding", kMethodPublic, {"left", "bottom", "right", "top"});
    d.AddMethod<&Self::SetBorder>("SetBorder", kMethodPublic, {"left", "bottom", "right", "top"});
    d.AddMethod<&Self::CopyFrom>("CopyFrom", kMethodPublic, {"sd"});
    d.AddMethod<&Self::CopyBorderFrom>("CopyBorderFrom", kMethodPublic, {"sd"});
}


BREVIX_DEFINE_CLASS(UIAtlasSprite, brevix::Object, kGameImage, "", "UIAtlas+Sprite",
                    brevix::kTypePublic | brevix::kTypeSerializable)
{
    using Self = UIAtlasSprite;
    d.AddField("name", &Self::name);
    d.AddField("outer", &Self::outer);
    d.AddField("inner", &Self::inner);
    d.AddField("rotated", &Self::rotated);
    d.AddField("paddingLeft", &Self::paddingLeft);
    d.AddField("paddingRight", &Self::paddingRight);
    d.AddField("paddingTop", &Self::paddingTop);
    d.AddField("paddingBottom", &Self::paddingBottom);
    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::get_hasPadding>("get_hasPadding", brevix::kMethodPublic | brevix::kMethodSpecialName);
}

BREVIX_DEFINE_CLASS(UIAtlas, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIAtlas", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = UIAtlas;
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/UI/Atlas"}, {}, {}, {}});
    // Marks a field as hidden in the inspector while leaving it stored.
    auto storedHidden = [](Field& field) {
        StoredField(field).customAttributes.push_back(
            CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    };
    storedHidden(d.AddField("material", &Self::material, kFieldPrivate));
    storedHidden(d.AddField("mSprites", &Self::mSprites, kFieldPrivate));
    storedHidden(d.AddField("mPixelSize", &Self::mPixelSize, kFieldPrivate));
    storedHidden(d.AddField("mReplacement", &Self::mReplacement, kFieldPrivate));
    storedHidden(d.AddField("mCoordinates", &Self::mCoordinates, kFieldPrivate));
    storedHidden(d.AddField("sprites", &Self::sprites, kFieldPrivate));
    // The cached shader answer and the name dictionary are derived data, so they are rebuilt on
    // demand and not stored.
    d.AddField("mPMA", &Self::mPMA, kFieldPrivate | kFieldNotSerialized);
    d.AddField("mSpriteIndices", &Self::mSpriteIndices, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();

    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_spriteMaterial>("get_spriteMaterial", kProperty);
    d.AddMethod<&Self::set_spriteMaterial>("set_spriteMaterial", kProperty, {"value"});
    d.AddMethod<&Self::get_premultipliedAlpha>("get_premultipliedAlpha", kProperty);
    d.AddMethod<&Self::get_spriteList>("get_spriteList", kProperty);
    d.AddMethod<&Self::set_spriteList>("set_spriteList", kProperty, {"value"});
    d.AddMethod<&Self::get_texture>("get_texture", kProperty);
    d.AddMethod<&Self::get_pixelSize>("get_pixelSize", kProperty);
    d.AddMethod<&Self::set_pixelSize>("set_pixelSize", kProperty, {"value"});
    d.AddMethod<&Self::get_replacement>("get_replacement", kProperty);
    d.AddMethod<&Self::set_replacement>("set_replacement", kProperty, {"value"});
    d.AddMethod<&Self::GetSprite>("GetSprite", kMethodPublic, {"name"});
    d.AddMethod<&Self::MarkSpriteListAsChanged>("MarkSpriteListAsChanged", kMethodPublic);
    d.AddMethod<&Self::SortAlphabetically>("SortAlphabetically", kMethodPublic);
    // The casts pick one of the two overloads, since the bare member name would be ambiguous as a
    // template argument.
    d.AddMethod<static_cast<BetterList<String*>* (Self::*)()>(&Self::GetListOfSprites)>("GetListOfSprites",
                                                                                          kMethodPublic);
    d.AddMethod<static_cast<BetterList<String*>* (Self::*)(String*)>(&Self::GetListOfSprites)>(
        "GetListOfSprites", kMethodPublic, {"match"});
    d.AddMethod<&Self::References>("References", kMethodPublic, {"atlas"});
    d.AddMethod<&Self::CheckIfRelated>("CheckIfRelated", kMethodPublic | kMethodStatic, {"a", "b"});
    d.AddMethod<&Self::MarkAsChanged>("MarkAsChanged", kMethodPublic);
    d.AddMethod<&Self::Upgrade>("Upgrade", kMethodPrivate);
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::UIAtlasCoordinates, Game::kGameImage, "", "UIAtlas+Coordinates")
{
    BREVIX_ENUM_VALUE(Game::UIAtlasCoordinates, Pixels);
    BREVIX_ENUM_VALUE(Game::UIAtlasCoordinates, TexCoords);
}
