/*
 * Holds the texture, material, shader, border and texture rectangle of a widget and turns them
 * into geometry. Setters act only on a real change: those that swap the texture, material or
 * shader first take the widget off its panel and forget the cached premultiplied state, while
 * border and rectangle changes merely mark it as changed. get_drawingDimensions gives the corners
 * to draw between, and OnFill converts the pixel border into texture coordinates and leaves the
 * vertices to the base class's Fill.
 */
#include "game/uikit/UITexture.h"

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

namespace
{
// Goes through the engine's own conversion instead of a pointer test, so an object that has been
// destroyed also counts as not set.
bool TextureIsSet(OrmelEngine::Object* object)
{
    return OrmelEngine::Object::op_Implicit(object);
}

// The engine's Lerp: the fraction held to 0 ... 1.
inline float TextureLerp01(float a, float b, float t)
{
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return a + (b - a) * t;
}
} // namespace

void UITexture::ctor()
{
    UIBasicSprite::ctor();
    // The rectangle is in texture coordinates, so this default covers the whole texture.
    mRect = Rect{0, 0, 1, 1};
    // Zero would already mean "not premultiplied", so the unknown state needs a value of its own.
    mPMA = -1;
}

OrmelEngine::Texture* UITexture::get_mainTexture()
{
    if (TextureIsSet(mTexture))
        return mTexture;
    return TextureIsSet(mMat) ? mMat->get_mainTexture() : nullptr;
}

void UITexture::set_mainTexture(OrmelEngine::Texture* value)
{
    // The comparison is with the widget's own field, not with get_mainTexture, so assigning the
    // texture that the material already supplies still stores it here.
    if (OrmelEngine::Object::op_Inequality(mTexture, value))
    {
        // The widget leaves its panel while the old texture is still in place; the change is
        // marked only after the new state is complete. The material and shader setters keep the
        // same order.
        RemoveFromPanel();
        mTexture = value;
        mPMA = -1;
        CallMarkAsChanged();
    }
}

void UITexture::set_material(OrmelEngine::Material* value)
{
    if (OrmelEngine::Object::op_Inequality(mMat, value))
    {
        RemoveFromPanel();
        mShader = nullptr;
        mMat = value;
        mPMA = -1;
        CallMarkAsChanged();
    }
}

OrmelEngine::Shader* UITexture::get_shader()
{
    if (TextureIsSet(mMat))
        return mMat->get_shader();
    // The fallback is written into mShader, so the search by name runs once. If nothing is found
    // the field stays unset and the next call searches again.
    if (!TextureIsSet(mShader))
        mShader = OrmelEngine::Shader::Find(brevix::Intern(u"Unlit/Transparent Colored"));
    return mShader;
}

void UITexture::set_shader(OrmelEngine::Shader* value)
{
    // Only mShader is compared: passing the value it already holds returns without touching a
    // material that is in force.
    if (OrmelEngine::Object::op_Inequality(mShader, value))
    {
        RemoveFromPanel();
        mShader = value;
        mPMA = -1;
        mMat = nullptr;
        CallMarkAsChanged();
    }
}

// The answer comes from the shader's name, matched with its exact capitals, and is then cached. A
// custom premultiplied shader is recognised only if its name contains that word.
bool UITexture::get_premultipliedAlpha()
{
    if (mPMA == -1)
    {
        OrmelEngine::Material* mat = CallGetMaterial();
        OrmelEngine::Shader* shader = TextureIsSet(mat) ? mat->get_shader() : nullptr;
        mPMA = TextureIsSet(shader) && brevix::ToUtf8(shader->get_name()).find("Premultiplied") != std::string::npos ? 1 : 0;
    }
    return mPMA == 1;
}

void UITexture::set_border(Vector4 value)
{
    if (mBorder != value)
    {
        mBorder = value;
        CallMarkAsChanged();
    }
}

void UITexture::set_uvRect(Rect value)
{
    // The four parts are compared exactly, so even a tiny shift of the rectangle triggers a
    // redraw, while assigning an equal one costs nothing.
    if (mRect.m_XMin != value.m_XMin || mRect.m_YMin != value.m_YMin || mRect.m_Width != value.m_Width ||
        mRect.m_Height != value.m_Height)
    {
        mRect = value;
        CallMarkAsChanged();
    }
}

Vector4 UITexture::get_drawingDimensions()
{
    const Vector2 offset = get_pivotOffset();
    // The corners are relative to the pivot: a width of 100 with a pivot offset of 0.5 runs from
    // -50 to 50.
    float x0 = -offset.x * static_cast<float>(mWidth);
    float y0 = -offset.y * static_cast<float>(mHeight);
    float x1 = x0 + static_cast<float>(mWidth);
    float y1 = y0 + static_cast<float>(mHeight);

    if (TextureIsSet(mTexture) && mType != UIBasicSpriteType::Tiled)
    {
        const int32_t w = mTexture->get_width();
        const int32_t h = mTexture->get_height();
        int32_t padX = 0;
        int32_t padY = 0;
        float px = 1.0f;
        float py = 1.0f;
        // Sliced and advanced textures keep padX and padY at zero, so the edge adjustments below
        // leave them unchanged.
        if (w > 0 && h > 0 && (mType == UIBasicSpriteType::Simple || mType == UIBasicSpriteType::Filled))
        {
            padX = (w & 1) != 0 ? 1 : 0;
            padY = (h & 1) != 0 ? 1 : 0;
            // Widget units per texel. A texture 25 wide on a widget 100 wide gives 4, so the odd
            // column takes 4 units off the edge.
            px = (1.0f / static_cast<float>(w)) * static_cast<float>(mWidth);
            py = (1.0f / static_cast<float>(h)) * static_cast<float>(mHeight);
        }
        // Mirroring moves the padded edge to the other side. In the case of 25 texels on 100
        // units, the right edge goes from 50 to 46 unflipped, and the left edge from -50 to -46
        // when flipped.
        if (mFlip == UIBasicSpriteFlip::Horizontally || mFlip == UIBasicSpriteFlip::Both)
            x0 += static_cast<float>(padX) * px;
        else
            x1 -= static_cast<float>(padX) * px;
        if (mFlip == UIBasicSpriteFlip::Vertically || mFlip == UIBasicSpriteFlip::Both)
            y0 += static_cast<float>(padY) * py;
        else
            y1 -= static_cast<float>(padY) * py;
    }

    // The left edge travels between x0 and x1 - fw and the right edge between x0 + fw and x1,
    // which keeps room for both borders. From 0 to 100 with borders totalling 20, a draw region
    // closed to 0.5 on both sides still spans 40 to 60. The full region 0 to 1 gives the corners
    // unchanged.
    const Vector4 br = CallGetBorder();
    const float fw = br.x + br.z;
    const float fh = br.y + br.w;
    const Vector4 d = mDrawRegion;
    return Vector4{TextureLerp01(x0, x1 - fw, d.x), TextureLerp01(y0, y1 - fh, d.y), TextureLerp01(x0 + fw, x1, d.z), TextureLerp01(y0 + fh, y1, d.w)};
}

void UITexture::MakePixelPerfect()
{
    UIWidget::MakePixelPerfect();
    if (mType == UIBasicSpriteType::Tiled)
        return;
    OrmelEngine::Texture* tex = CallGetMainTexture();
    if (!TextureIsSet(tex))
        return;
    // A bordered sliced or advanced texture is meant to stretch, so its size says nothing about
    // the widget's and is not applied.
    if (mType != UIBasicSpriteType::Simple && mType != UIBasicSpriteType::Filled && get_hasBorder())
        return;
    int32_t w = tex->get_width();
    int32_t h = tex->get_height();
    // An odd size is raised by one, so 101 by 64 becomes 102 by 64.
    if ((w & 1) == 1)
        ++w;
    if ((h & 1) == 1)
        ++h;
    set_width(w);
    set_height(h);
}

void UITexture::OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<OrmelEngine::Color32>* cols)
{
    OrmelEngine::Texture* tex = CallGetMainTexture();
    if (!TextureIsSet(tex))
        return;
    const float w = static_cast<float>(tex->get_width());
    const float h = static_cast<float>(tex->get_height());
    // In pixels: the texture rectangle, then the border taken off each side of it, each side
    // moved alone; then back to texture coordinates.
    const float left = mRect.m_XMin * w;
    const float bottom = mRect.m_YMin * h;
    const float right = left + w * mRect.m_Width;
    const float top = bottom + h * mRect.m_Height;
    const Vector4 br = CallGetBorder();
    const float fw = 1.0f / w;
    const float fh = 1.0f / h;
    const Rect outer{left * fw, bottom * fh, (right - left) * fw, (top - bottom) * fh};
    // The border's x, y, z and w are left, bottom, right and top. For a whole texture 100 wide
    // with 10 on the left and 20 on the right, the inner rectangle starts at 0.1 and is 0.7 wide.
    const Rect inner{(left + br.x) * fw, (bottom + br.y) * fh, ((right - br.z) - (left + br.x)) * fw,
                     ((top - br.w) - (bottom + br.y)) * fh};

    // Taken before Fill appends, so the callback can tell where this widget's vertices begin in a
    // buffer that may already hold others.
    const int32_t offset = verts->size;
    Fill(verts, uvs, cols, outer, inner);
    if (onPostFill != nullptr)
        onPostFill->Invoke(this, offset, verts, uvs, cols);
}

BREVIX_DEFINE_CLASS(UITexture, UIBasicSprite, kGameImage, "", "UITexture", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    d.AddAttribute(CustomAttribute{OrmelEngine::ExecuteInEditMode::StaticClass(), {}, {}, {}, {}});
    d.AddAttribute(CustomAttribute{OrmelEngine::AddComponentMenu::StaticClass(), {"VEXA/UI/VEXA Texture"}, {}, {}, {}});
    // These fields are private but must survive saving, so they are marked as stored and then
    // hidden from the inspector.
    auto storedHidden = [](Field& field) {
        StoredField(field).customAttributes.push_back(
            CustomAttribute{OrmelEngine::HideInInspector::StaticClass(), {}, {}, {}, {}});
    };
    storedHidden(d.AddField("mRect", &UITexture::mRect, kFieldPrivate));
    storedHidden(d.AddField("mTexture", &UITexture::mTexture, kFieldPrivate));
    storedHidden(d.AddField("mMat", &UITexture::mMat, kFieldPrivate));
    storedHidden(d.AddField("mShader", &UITexture::mShader, kFieldPrivate));
    storedHidden(d.AddField("mBorder", &UITexture::mBorder, kFieldPrivate));
    // Not stored, so the premultiplied state is worked out afresh from the shader after loading.
    d.AddField("mPMA", &UITexture::mPMA, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&UITexture::ctor>();

    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kOverride = kMethodPublic | kMethodVirtual | kMethodSpecialName;
    d.AddMethod<&UITexture::get_mainTexture>("get_mainTexture", kOverride);
    d.AddMethod<&UITexture::set_mainTexture>("set_mainTexture", kOverride, {"value"});
    d.AddMethod<&UITexture::get_material>("get_material", kOverride);
    d.AddMethod<&UITexture::set_material>("set_material", kOverride, {"value"});
    d.AddMethod<&UITexture::get_shader>("get_shader", kOverride);
    d.AddMethod<&UITexture::set_shader>("set_shader", kOverride, {"value"});
    d.AddMethod<&UITexture::get_premultipliedAlpha>("get_premultipliedAlpha", kOverride);
    d.AddMethod<&UITexture::get_border>("get_border", kOverride);
    d.AddMethod<&UITexture::set_border>("set_border", kOverride, {"value"});
    d.AddMethod<&UITexture::get_uvRect>("get_uvRect", kProperty);
    d.AddMethod<&UITexture::set_uvRect>("set_uvRect", kProperty, {"value"});
    d.AddMethod<&UITexture::get_drawingDimensions>("get_drawingDimensions", kOverride);
    d.AddMethod<&UITexture::MakePixelPerfect>("MakePixelPerfect", kMethodPublic | kMethodVirtual);
    d.AddMethod<&UITexture::OnFill>("OnFill", kMethodPublic | kMethodVirtual, {"verts", "uvs", "cols"});
}
} // namespace Game
