/*
 * Resolves a sprite name in an atlas to a record, and derives sizes, borders and geometry from
 * that record. The name is the lasting choice, while mSprite is a cache that GetAtlasSprite
 * discards whenever mSpriteSet is false. The setters and OnUpdate drop the cache; GetAtlasSprite
 * and OnFill fill it again. The size and border getters go through GetAtlasSprite, so merely
 * reading them can resolve the sprite, raise mChanged, or adopt the atlas's first sprite when no
 * name is set.
 */
#include "game/uikit/UISprite.h"

#include <algorithm>

#include "game/GameScripts.h"
#include "game/uikit/VEXAMath.h"
#include "platform/script_runtime/corlib/ObsoleteAttribute.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
using OrmelEngine::Rect;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
using OrmelEngine::Vector4;

namespace uisprite_detail
{
bool IsSet(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

// A null string and a zero-length one both count as having no name.
bool IsEmpty(brevix::String* text)
{
    return text == nullptr || text->View().empty();
}

// The first record of the atlas's list, or null.
UISpriteData* FirstOf(UIAtlas* atlas)
{
    brevix::List<UISpriteData*>* list = atlas->get_spriteList();
    return list != nullptr && list->get_Count() > 0 ? list->get_Item(0) : nullptr;
}

// Widening before the sum: stored records may hold any values.
int32_t Across(int32_t a, int32_t b, int32_t c)
{
    // For example, 2147483647 + 1 + 0 is held exactly in 64 bits and then clamped back to
    // 2147483647, where a 32-bit signed sum would be undefined behaviour.
    const int64_t sum = int64_t{a} + b + c;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}
} // namespace uisprite_detail

void UISprite::ctor()
{
    UIBasicSprite::ctor();
    mFillCenter = true;
}

OrmelEngine::Material* UISprite::get_material()
{
    return uisprite_detail::IsSet(mAtlas) ? mAtlas->get_spriteMaterial() : nullptr;
}

void UISprite::set_atlas(UIAtlas* value)
{
    if (!OrmelEngine::Object::op_Inequality(mAtlas, value))
        return;
    // get_material reads from mAtlas, so the widget leaves its panel while it still reports the
    // old material.
    RemoveFromPanel();
    mAtlas = value;
    mSpriteSet = false;
    mSprite = nullptr;
    // A sprite without a name adopts the first record of the new atlas. An existing name is kept
    // and looked up again in the new atlas.
    if (uisprite_detail::IsEmpty(mSpriteName) && uisprite_detail::IsSet(mAtlas))
        if (UISpriteData* first = uisprite_detail::FirstOf(mAtlas))
        {
            SetAtlasSprite(first);
            mSpriteName = first->name;
        }
    if (!uisprite_detail::IsEmpty(mSpriteName))
    {
        brevix::String* name = mSpriteName;
        // set_spriteName returns early when the text is unchanged, so the name is blanked first.
        // Without this the call below would have no effect.
        mSpriteName = brevix::Intern(u"");
        set_spriteName(name);
        CallMarkAsChanged();
    }
}

void UISprite::set_spriteName(brevix::String* value)
{
    if (uisprite_detail::IsEmpty(value))
    {
        if (uisprite_detail::IsEmpty(mSpriteName))
            return;
        mSpriteName = brevix::Intern(u"");
    }
    else
    {
        // Compares the text, not the pointers, so an equal name held in another string object
        // changes nothing.
        if (mSpriteName != nullptr && mSpriteName->View() == value->View())
            return;
        mSpriteName = value;
    }
    // Only the cache is dropped here. The name is not checked against the atlas, so an unknown one
    // shows up later as a null from GetAtlasSprite.
    mSprite = nullptr;
    mChanged = true;
    mSpriteSet = false;
}

void UISprite::set_fillCenter(bool value)
{
    if (get_fillCenter() != value)
    {
        // Switching on picks Sliced, and only when the centre was off before, so another visible
        // centre type is not replaced. mFillCenter itself is left alone.
        centerType = value ? UIBasicSpriteAdvancedType::Sliced : UIBasicSpriteAdvancedType::Invisible;
        CallMarkAsChanged();
    }
}

// Returns the cached record or looks it up by name. The result is null when there is no atlas and
// nothing is cached, or when the name is not found, so callers must check it.
UISpriteData* UISprite::GetAtlasSprite()
{
    if (!mSpriteSet)
        mSprite = nullptr;
    if (mSprite != nullptr || !uisprite_detail::IsSet(mAtlas))
        return mSprite;
    if (!uisprite_detail::IsEmpty(mSpriteName))
    {
        UISpriteData* sp = mAtlas->GetSprite(mSpriteName);
        // A name that the atlas lacks ends here. The first record is a fallback only for an empty
        // name, so a wrong name never turns into some other sprite.
        if (sp == nullptr)
            return nullptr;
        SetAtlasSprite(sp);
    }
    if (mSprite == nullptr)
    {
        brevix::List<UISpriteData*>* list = mAtlas->get_spriteList();
        if (list != nullptr && list->get_Count() > 0)
        {
            UISpriteData* first = list->get_Item(0);
            if (first == nullptr)
                return nullptr;
            // This fallback also stores the record's name, so the choice outlives the cache and
            // later lookups go by that name.
            SetAtlasSprite(first);
            mSpriteName = first->name;
        }
    }
    return mSprite;
}

void UISprite::SetAtlasSprite(UISpriteData* sp)
{
    mChanged = true;
    mSpriteSet = true;
    if (sp != nullptr)
    {
        mSprite = sp;
        mSpriteName = sp->name;
    }
    else
    {
        // With a null argument the name of the previous record is kept, so it has to be read
        // before mSprite is cleared on the next line.
        mSpriteName = mSprite != nullptr ? mSprite->name : brevix::Intern(u"");
        mSprite = nullptr;
    }
}

Vector4 UISprite::get_border()
{
    UISpriteData* sp = GetAtlasSprite();
    if (sp == nullptr)
        return UIWidget::get_border();
    // The order is left, bottom, right, top, so x + z is the horizontal total and y + w the
    // vertical one. The values are in the record's own pixels; callers here scale them by
    // get_pixelSize.
    return Vector4{static_cast<float>(sp->borderLeft), static_cast<float>(sp->borderBottom),
                   static_cast<float>(sp->borderRight), static_cast<float>(sp->borderTop)};
}

float UISprite::get_pixelSize()
{
    return uisprite_detail::IsSet(mAtlas) ? mAtlas->get_pixelSize() : 1.0f;
}

// Sliced and advanced sprites must leave room for both side borders and the padding. With borders
// of 10 and 11, a pixel size of 1 and padding of 2 and 0, the sum is 23, which becomes 24. The
// base minimum still applies if it is larger.
int32_t UISprite::get_minWidth()
{
    const int32_t base = UIBasicSprite::get_minWidth();
    if (mType != UIBasicSpriteType::Sliced && mType != UIBasicSpriteType::Advanced)
        return base;
    const Vector4 b = get_border() * get_pixelSize();
    int32_t m = OrmelEngine::Mathf::RoundToInt(b.x + b.z);
    if (UISpriteData* sp = GetAtlasSprite())
        m = uisprite_detail::Across(m, sp->paddingLeft, sp->paddingRight);
    // Rounds an odd size up to an even one. INT32_MAX is odd but cannot be raised without
    // overflowing, so it stays.
    if ((m & 1) == 1 && m < INT32_MAX)
        ++m;
    return std::max(m, base);
}

int32_t UISprite::get_minHeight()
{
    const int32_t base = UIBasicSprite::get_minHeight();
    if (mType != UIBasicSpriteType::Sliced && mType != UIBasicSpriteType::Advanced)
        return base;
    const Vector4 b = get_border() * get_pixelSize();
    // Bottom plus top border; otherwise the steps match get_minWidth.
    int32_t m = OrmelEngine::Mathf::RoundToInt(b.y + b.w);
    if (UISpriteData* sp = GetAtlasSprite())
        m = uisprite_detail::Across(m, sp->paddingTop, sp->paddingBottom);
    if ((m & 1) == 1 && m < INT32_MAX)
        ++m;
    return std::max(m, base);
}

Vector4 UISprite::get_drawingDimensions()
{
    UISpriteData* sp = GetAtlasSprite();
    // Without an atlas there is no border to keep clear, so zeros are passed on.
    const Vector4 border = uisprite_detail::IsSet(mAtlas) ? get_border() * get_pixelSize() : Vector4{0, 0, 0, 0};
    if (sp == nullptr)
        return PaddedDrawingDimensions(false, 0, 0, 0, 0, 0, 0, border);
    // The full size includes the padding: a record 60 wide with 2 on each side counts as 64. The
    // four paddings follow the same left, bottom, right, top order as the border.
    return PaddedDrawingDimensions(true, static_cast<float>(sp->paddingLeft), static_cast<float>(sp->paddingBottom),
                                   static_cast<float>(sp->paddingRight), static_cast<float>(sp->paddingTop),
                                   uisprite_detail::Across(sp->width, sp->paddingLeft, sp->paddingRight),
                                   uisprite_detail::Across(sp->height, sp->paddingBottom, sp->paddingTop), border);
}

bool UISprite::get_premultipliedAlpha()
{
    return uisprite_detail::IsSet(mAtlas) && mAtlas->get_premultipliedAlpha();
}

void UISprite::MakePixelPerfect()
{
    if (!get_isValid())
        return;
    // The base step comes before the type checks, so tiled sprites get it as well, and only the
    // resizing below is skipped for them.
    UIWidget::MakePixelPerfect();
    if (mType == UIBasicSpriteType::Tiled)
        return;
    UISpriteData* sp = GetAtlasSprite();
    if (sp == nullptr || !uisprite_detail::IsSet(CallGetMainTexture()))
        return;
    // A sliced or advanced sprite with a border keeps its size, since its middle is made to
    // stretch. One without a border is sized like a simple sprite.
    if (mType != UIBasicSpriteType::Simple && mType != UIBasicSpriteType::Filled && sp->get_hasBorder())
        return;
    const float size = get_pixelSize();
    int32_t x = OrmelEngine::Mathf::RoundToInt(
        size * static_cast<float>(uisprite_detail::Across(sp->width, sp->paddingLeft, sp->paddingRight)));
    int32_t y = OrmelEngine::Mathf::RoundToInt(
        size * static_cast<float>(uisprite_detail::Across(sp->height, sp->paddingTop, sp->paddingBottom)));
    // A padded width of 63 at pixel size 1 becomes 64, so half the width is a whole number.
    if ((x & 1) == 1 && x < INT32_MAX)
        ++x;
    if ((y & 1) == 1 && y < INT32_MAX)
        ++y;
    set_width(x);
    set_height(y);
}

void UISprite::OnInit()
{
    // Moves the old flag into centerType. Setting the flag back to true makes this happen once, so
    // a later init does not overwrite a centre type chosen since. It runs before the base init,
    // which therefore sees the converted type.
    if (!mFillCenter)
    {
        mFillCenter = true;
        centerType = UIBasicSpriteAdvancedType::Invisible;
    }
    UIBasicSprite::OnInit();
}

void UISprite::OnUpdate()
{
    UIBasicSprite::OnUpdate();
    if (mChanged || !mSpriteSet)
    {
        // Set to true with a null record on purpose: the next GetAtlasSprite or OnFill then looks
        // the name up again instead of using a record that may be out of date.
        mSpriteSet = true;
        mSprite = nullptr;
        mChanged = true;
    }
}

void UISprite::OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<OrmelEngine::Color32>* cols)
{
    OrmelEngine::Texture* tex = CallGetMainTexture();
    if (!uisprite_detail::IsSet(tex))
        return;
    // OnUpdate may have just cleared the record. This lookup goes by name only, without the
    // first-record fallback, and an unknown name adds no vertices.
    if (mSprite == nullptr && uisprite_detail::IsSet(mAtlas))
        mSprite = mAtlas->GetSprite(mSpriteName);
    if (mSprite == nullptr)
        return;
    const UISpriteData& sp = *mSprite;
    const Rect outer{static_cast<float>(sp.x), static_cast<float>(sp.y), static_cast<float>(sp.width),
                     static_cast<float>(sp.height)};
    // The part left between the borders. With x 10, width 100, left 8 and right 12 it starts at 18
    // and is 80 wide. The top border is added to y, so y counts down from the top edge.
    const Rect inner{static_cast<float>(sp.x) + static_cast<float>(sp.borderLeft),
                     static_cast<float>(sp.y) + static_cast<float>(sp.borderTop),
                     static_cast<float>(sp.width) - static_cast<float>(sp.borderLeft) - static_cast<float>(sp.borderRight),
                     static_cast<float>(sp.height) - static_cast<float>(sp.borderBottom) - static_cast<float>(sp.borderTop)};
    const int32_t w = tex->get_width(), h = tex->get_height();
    // Taken before Fill appends, so the post-fill callback can tell where this sprite's vertices
    // begin in a list that may already hold others.
    const int32_t offset = verts->size;
    Fill(verts, uvs, cols, VEXAMath::ConvertToTexCoords(outer, w, h), VEXAMath::ConvertToTexCoords(inner, w, h));
    if (onPostFill != nullptr)
        onPostFill->Invoke(this, offset, verts, uvs, cols);
}

BREVIX_DEFINE_CLASS(UISprite, UIBasicSprite, kGameImage, "", "UISprite", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = UISprite;
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/UI/VEXA Sprite"}, {}, {}, {}});
    auto storedHidden = [](Field& field) {
        StoredField(field).customAttributes.push_back(
            CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    };
    storedHidden(d.AddField("mAtlas", &Self::mAtlas, kFieldPrivate));
    storedHidden(d.AddField("mSpriteName", &Self::mSpriteName, kFieldPrivate));
    storedHidden(d.AddField("mFillCenter", &Self::mFillCenter, kFieldPrivate));
    // The cached record and its flag are not stored, so after loading the sprite is resolved again
    // from the stored atlas and name.
    d.AddField("mSprite", &Self::mSprite, kFieldFamily | kFieldNotSerialized);
    d.AddField("mSpriteSet", &Self::mSpriteSet, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();

    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual | kMethodSpecialName;
    d.AddMethod<&Self::get_material>("get_material", kOverride);
    d.AddMethod<&Self::get_atlas>("get_atlas", kProperty);
    d.AddMethod<&Self::set_atlas>("set_atlas", kProperty, {"value"});
    d.AddMethod<&Self::get_spriteName>("get_spriteName", kProperty);
    d.AddMethod<&Self::set_spriteName>("set_spriteName", kProperty, {"value"});
    d.AddMethod<&Self::get_isValid>("get_isValid", kProperty);
    d.AddMethod<&Self::get_fillCenter>("get_fillCenter", kProperty)
        .customAttributes.push_back(ObsoleteFor("Use 'centerType' instead"));
    d.AddMethod<&Self::set_fillCenter>("set_fillCenter", kProperty, {"value"})
        .customAttributes.push_back(ObsoleteFor("Use 'centerType' instead"));
    d.AddMethod<&Self::GetAtlasSprite>("GetAtlasSprite", kMethodPublic);
    d.AddMethod<&Self::SetAtlasSprite>("SetAtlasSprite", kMethodFamily, {"sp"});
    d.AddMethod<&Self::get_border>("get_border", kOverride);
    d.AddMethod<&Self::get_pixelSize>("get_pixelSize", kOverride);
    d.AddMethod<&Self::get_minWidth>("get_minWidth", kOverride);
    d.AddMethod<&Self::get_minHeight>("get_minHeight", kOverride);
    d.AddMethod<&Self::get_drawingDimensions>("get_drawingDimensions", kOverride);
    d.AddMethod<&Self::get_premultipliedAlpha>("get_premultipliedAlpha", kOverride);
    d.AddMethod<&Self::MakePixelPerfect>("MakePixelPerfect", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Self::OnInit>("OnInit", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnUpdate>("OnUpdate", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnFill>("OnFill", kMethodPublic | kMethodVirtual, {"verts", "uvs", "cols"});
}
} // namespace Game
