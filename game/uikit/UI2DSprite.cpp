/*
 * Draws an engine sprite as a widget, turning its rectangle within the texture into texture
 * coordinates for the base class to fill. Setters ignore equal values; changing the sprite,
 * material or shader first takes the widget off its panel. A material, when set, decides the
 * shader, while the sprite's texture goes before the material's. Layout uses the sprite's full
 * rectangle and drawing uses the trimmed one, with TrimOf giving the difference between them. The
 * border and the premultiplied flag are kept as fields between calls.
 */
#include "game/uikit/UI2DSprite.h"

#include "game/GameScripts.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Math/Mathf.h"

namespace Game
{
using OrmelEngine::Rect;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;
using OrmelEngine::Vector4;

namespace ui2dsprite_detail
{
bool IsSet(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

bool SameVector(const Vector4& a, const Vector4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
} // namespace ui2dsprite_detail

void UI2DSprite::ctor()
{
    UIBasicSprite::ctor();
    // -1 means not yet known; get_premultipliedAlpha turns it into 0 or 1.
    mPMA = -1;
}

void UI2DSprite::set_sprite2D(OrmelEngine::Sprite* value)
{
    if (OrmelEngine::Object::op_Inequality(mSprite, value))
    {
        // Leaves the panel while the old sprite is still set, then joins again with the new one.
        RemoveFromPanel();
        mSprite = value;
        // A direct change cancels a waiting nextSprite, which would otherwise replace this sprite
        // at the next OnUpdate. Setting the same sprite again leaves the waiting one alone.
        nextSprite = nullptr;
        CreatePanel();
    }
}

void UI2DSprite::set_material(OrmelEngine::Material* value)
{
    if (OrmelEngine::Object::op_Inequality(mMat, value))
    {
        RemoveFromPanel();
        mMat = value;
        // The new material may bring another shader, so the remembered premultiplied answer no
        // longer holds.
        mPMA = -1;
        CallMarkAsChanged();
    }
}

OrmelEngine::Shader* UI2DSprite::get_shader()
{
    if (ui2dsprite_detail::IsSet(mMat))
        return mMat->get_shader();
    // The default shader is looked up only when neither a material nor a shader is set, and is
    // then kept in mShader for later calls.
    if (!ui2dsprite_detail::IsSet(mShader))
        mShader = OrmelEngine::Shader::Find(brevix::Intern(u"Unlit/Transparent Colored"));
    return mShader;
}

void UI2DSprite::set_shader(OrmelEngine::Shader* value)
{
    if (OrmelEngine::Object::op_Inequality(mShader, value))
    {
        RemoveFromPanel();
        mShader = value;
        // With a material set, get_shader never returns mShader, so the premultiplied answer does
        // not depend on this change.
        if (!ui2dsprite_detail::IsSet(mMat))
        {
            mPMA = -1;
            CallMarkAsChanged();
        }
    }
}

OrmelEngine::Texture* UI2DSprite::get_mainTexture()
{
    if (ui2dsprite_detail::IsSet(mSprite))
        return mSprite->get_texture();
    // A texture from the material alone gives this getter a result but draws nothing, because
    // OnFill also needs a sprite.
    return ui2dsprite_detail::IsSet(mMat) ? mMat->get_mainTexture() : nullptr;
}

bool UI2DSprite::get_premultipliedAlpha()
{
    if (mPMA == -1)
    {
        OrmelEngine::Shader* sh = CallGetShader();
        // Decided by the shader's name, with case counting. The result, including 0 for no shader,
        // is kept until a setter puts -1 back.
        mPMA = ui2dsprite_detail::IsSet(sh) && brevix::ToUtf8(sh->get_name()).find("Premultiplied") != std::string::npos
                   ? 1
                   : 0;
    }
    return mPMA == 1;
}

void UI2DSprite::set_border(Vector4 value)
{
    if (!ui2dsprite_detail::SameVector(mBorder, value))
    {
        mBorder = value;
        CallMarkAsChanged();
    }
}

// The sprite must be set; get_drawingDimensions checks that first. For a 64 by 64 sprite whose
// used area is 50 by 40 at offset (6, 10), left is 6, bottom 10, right 64 - 50 - 6 = 8 and top 64
// - 40 - 10 = 14. Width and height stay at the full 64.
UI2DSprite::Trim UI2DSprite::TrimOf(OrmelEngine::Sprite* sprite)
{
    using OrmelEngine::Mathf;
    const Rect rect = sprite->get_rect();
    const Rect inner = sprite->get_textureRect();
    const Vector2 offset = sprite->get_textureRectOffset();
    Trim t{};
    t.left = Mathf::RoundToInt(offset.x);
    t.bottom = Mathf::RoundToInt(offset.y);
    t.right = Mathf::RoundToInt(rect.m_Width - inner.m_Width - offset.x);
    t.top = Mathf::RoundToInt(rect.m_Height - inner.m_Height - offset.y);
    t.width = Mathf::RoundToInt(rect.m_Width);
    t.height = Mathf::RoundToInt(rect.m_Height);
    return t;
}

Vector4 UI2DSprite::get_drawingDimensions()
{
    const Vector4 border = CallGetBorder();
    if (!ui2dsprite_detail::IsSet(mSprite))
        return PaddedDrawingDimensions(false, 0, 0, 0, 0, 0, 0, border);
    const Trim t = TrimOf(mSprite);
    return PaddedDrawingDimensions(true, static_cast<float>(t.left), static_cast<float>(t.bottom),
                                   static_cast<float>(t.right), static_cast<float>(t.top), t.width, t.height, border);
}

void UI2DSprite::MakePixelPerfect()
{
    UIWidget::MakePixelPerfect();
    // A tiled sprite, or one lacking a texture or sprite, keeps what the base class has just set.
    if (mType == UIBasicSpriteType::Tiled || !ui2dsprite_detail::IsSet(CallGetMainTexture()) ||
        !ui2dsprite_detail::IsSet(mSprite))
        return;
    // Types that use a border may be stretched on purpose, so they are not forced back to the
    // sprite's own size. Without a border they are sized like a simple sprite.
    if (mType != UIBasicSpriteType::Simple && mType != UIBasicSpriteType::Filled && get_hasBorder())
        return;
    const Rect rect = mSprite->get_rect();
    int32_t w = OrmelEngine::Mathf::RoundToInt(rect.m_Width);
    int32_t h = OrmelEngine::Mathf::RoundToInt(rect.m_Height);
    // Odd sizes go up to the next even number, 63 to 64. INT32_MAX is itself odd, and adding 1 to
    // it would overflow.
    if ((w & 1) == 1 && w < INT32_MAX)
        ++w;
    if ((h & 1) == 1 && h < INT32_MAX)
        ++h;
    set_width(w);
    set_height(h);
}

void UI2DSprite::OnUpdate()
{
    if (ui2dsprite_detail::IsSet(nextSprite))
    {
        // When both are the same sprite set_sprite2D would do nothing, so the request is cleared
        // below in either case. The base update runs last and sees the new sprite.
        if (OrmelEngine::Object::op_Inequality(nextSprite, mSprite))
            set_sprite2D(nextSprite);
        nextSprite = nullptr;
    }
    UIBasicSprite::OnUpdate();
}

void UI2DSprite::OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<OrmelEngine::Color32>* cols)
{
    OrmelEngine::Texture* tex = CallGetMainTexture();
    if (!ui2dsprite_detail::IsSet(tex) || !ui2dsprite_detail::IsSet(mSprite))
        return;
    const Rect r = mSprite->get_textureRect();
    const Vector4 b = mBorder;
    const float w = static_cast<float>(tex->get_width()), h = static_cast<float>(tex->get_height());
    // Both sizes are divisors below.
    if (w <= 0.0f || h <= 0.0f)
        return;
    const float xMin = r.m_XMin, yMin = r.m_YMin, xMax = r.m_XMin + r.m_Width, yMax = r.m_YMin + r.m_Height;
    // Texture coordinates count from the bottom as the sprite's rectangle does.
    const Rect outer{xMin / w, yMin / h, (xMax - xMin) / w, (yMax - yMin) / h};
    // The border counts inwards in texture pixels: x from the left, y from the bottom, z from the
    // right and w from the top. On a texture 256 wide, a sprite at 64 with width 128 and side
    // borders of 16 has an outer span of 0.25 to 0.75 and an inner one of 0.3125 to 0.6875.
    const float ixMin = xMin + b.x, iyMin = yMin + b.y, ixMax = xMax - b.z, iyMax = yMax - b.w;
    const Rect inner{ixMin / w, iyMin / h, (ixMax - ixMin) / w, (iyMax - iyMin) / h};
    // The lists may already hold vertices, so the callback is told where this sprite's own begin;
    // this must be read before Fill adds to them.
    const int32_t offset = verts->size;
    Fill(verts, uvs, cols, outer, inner);
    if (onPostFill != nullptr)
        onPostFill->Invoke(this, offset, verts, uvs, cols);
}

BREVIX_DEFINE_CLASS(UI2DSprite, UIBasicSprite, kGameImage, "", "UI2DSprite", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = UI2DSprite;
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    d.AddAttribute(
        CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/UI/VEXA Ormel2D Sprite"}, {}, {}, {}});
    // The private fields below need this mark to be stored, while the inspector does not list
    // them.
    auto storedHidden = [](Field& field) {
        StoredField(field).customAttributes.push_back(
            CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    };
    storedHidden(d.AddField("mSprite", &Self::mSprite, kFieldPrivate));
    storedHidden(d.AddField("mMat", &Self::mMat, kFieldPrivate));
    storedHidden(d.AddField("mShader", &Self::mShader, kFieldPrivate));
    storedHidden(d.AddField("mBorder", &Self::mBorder, kFieldPrivate));
    // Public but not stored: a waiting sprite is a request for the next update, not part of the
    // saved widget.
    d.AddField("nextSprite", &Self::nextSprite, kFieldPublic | kFieldNotSerialized);
    d.AddField("mPMA", &Self::mPMA, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();

    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual | kMethodSpecialName;
    d.AddMethod<&Self::get_sprite2D>("get_sprite2D", kProperty);
    d.AddMethod<&Self::set_sprite2D>("set_sprite2D", kProperty, {"value"});
    d.AddMethod<&Self::get_material>("get_material", kOverride);
    d.AddMethod<&Self::set_material>("set_material", kOverride, {"value"});
    d.AddMethod<&Self::get_shader>("get_shader", kOverride);
    d.AddMethod<&Self::set_shader>("set_shader", kOverride, {"value"});
    d.AddMethod<&Self::get_mainTexture>("get_mainTexture", kOverride);
    d.AddMethod<&Self::get_premultipliedAlpha>("get_premultipliedAlpha", kOverride);
    d.AddMethod<&Self::get_border>("get_border", kOverride);
    d.AddMethod<&Self::set_border>("set_border", kOverride, {"value"});
    d.AddMethod<&Self::get_drawingDimensions>("get_drawingDimensions", kOverride);
    d.AddMethod<&Self::MakePixelPerfect>("MakePixelPerfect", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Self::OnUpdate>("OnUpdate", kMethodFamily | kMethodVirtual);
    d.AddMethod<&Self::OnFill>("OnFill", kMethodPublic | kMethodVirtual, {"verts", "uvs", "cols"});
}
} // namespace Game
