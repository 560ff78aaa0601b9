// The internal calls of OrmelEngine.Sprite (the rectangle, pixel density, texture, borders and
// the rectangle in the texture that holds it), OrmelEngine.Sprites.DataUtility (texture
// coordinates inside and outside the borders, the margins packing cut away, the least size, and
// all of what a canvas mesh reads of a sprite in one call) and OrmelEngine.SpriteRenderer (its sprite and tint). The one decision the calls make
// themselves: a sprite packed tightly into an atlas has no rectangle there to answer.

#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
// ---- OrmelEngine.Sprite ----------------------------------------------------------------------

// Packed into an atlas (bit 0) without rectangle packing (bit 1).
bool IsTightlyPacked(const Sprite& sprite)
{
    const uint32_t packing = SpriteRenderData::kSettingsPacked | SpriteRenderData::kSettingsRectanglePacking;
    return (sprite.GetRenderData().settingsRaw & packing) == SpriteRenderData::kSettingsPacked;
}

Rectf Sprite_get_rect(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<Sprite>(self)->GetRect();
}

float Sprite_get_pixelsPerUnit(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<Sprite>(self)->GetPixelsToUnits();
}

ScriptingObject* Sprite_get_texture(ScriptingObject* self)
{
    return ScriptObjectFor(GetNativeObjectOrThrow<Sprite>(self)->GetTexture().Resolve());
}

Rectf Sprite_get_textureRect(ScriptingObject* self)
{
    Sprite* sprite = GetNativeObjectOrThrow<Sprite>(self);
    if (IsTightlyPacked(*sprite))
        RaiseOrmelException("Sprite is not rectangle-packed. TextureRect is invalid.");
    return sprite->GetRenderData().textureRect;
}

void Sprite_Internal_GetTextureRectOffset(ScriptingObject* sprite, Vector2f& output)
{
    Sprite* native = GetNativeObjectOrThrow<Sprite>(sprite);
    if (IsTightlyPacked(*native))
        RaiseOrmelException("Sprite is not rectangle-packed. TextureRectOffset is invalid.");
    output = native->GetRenderData().textureRectOffset;
}

Vector4f Sprite_get_border(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<Sprite>(self)->GetBorder();
}

// ---- OrmelEngine.Sprites.DataUtility ---------------------------------------------------------

Vector4f DataUtility_GetInnerUV(ScriptingObject* sprite)
{
    return GetNativeObjectOrThrow<Sprite>(sprite)->GetInnerUV();
}

Vector4f DataUtility_GetOuterUV(ScriptingObject* sprite)
{
    return GetNativeObjectOrThrow<Sprite>(sprite)->GetOuterUV();
}

Vector4f DataUtility_GetPadding(ScriptingObject* sprite)
{
    return GetNativeObjectOrThrow<Sprite>(sprite)->GetPadding();
}

void DataUtility_Internal_GetMinSize(ScriptingObject* sprite, Vector2f& output)
{
    const Vector4f& border = GetNativeObjectOrThrow<Sprite>(sprite)->GetBorder();
    output = Vector2f(border.x + border.z, border.y + border.w);
}

// The record OrmelEngine.Sprites.DrawingValues: four Vector4, a Vector2 and a float.
struct SpriteDrawingValues
{
    Vector4f border;
    Vector4f outerUV;
    Vector4f innerUV;
    Vector4f padding;
    Vector2f size;
    float pixelsPerUnit;
};
static_assert(sizeof(SpriteDrawingValues) == 19 * sizeof(float), "DrawingValues is 19 packed floats");

// Everything a canvas mesh reads of the sprite in one call; a null or destroyed sprite answers
// false and writes nothing.
bool DataUtility_Internal_GetDrawingValues(ScriptingObject* sprite, SpriteDrawingValues& values)
{
    const Sprite* native = GetNativeObject<Sprite>(sprite);
    if (native == nullptr)
        return false;
    values.border = native->GetBorder();
    native->GetOuterAndInnerUV(values.outerUV, values.innerUV, values.padding);
    values.size = Vector2f(native->GetRect().width, native->GetRect().height);
    values.pixelsPerUnit = native->GetPixelsToUnits();
    return true;
}

// ---- OrmelEngine.SpriteRenderer --------------------------------------------------------------

ScriptingObject* SpriteRenderer_GetSprite_INTERNAL(ScriptingObject* self)
{
    return ScriptObjectFor(GetNativeObjectOrThrow<SpriteRenderer>(self)->GetSprite());
}

// The sprite as its script object names it: 0 for null or one never bound.
void SpriteRenderer_SetSprite_INTERNAL(ScriptingObject* self, ScriptingObject* sprite)
{
    GetNativeObjectOrThrow<SpriteRenderer>(self)->SetSprite(ScriptObjectInstanceId(sprite));
}

void SpriteRenderer_INTERNAL_get_color(ScriptingObject* self, ColorRGBAf& value)
{
    value = GetNativeObjectOrThrow<SpriteRenderer>(self)->GetColor();
}

// Unclamped, as given.
void SpriteRenderer_INTERNAL_set_color(ScriptingObject* self, const ColorRGBAf& value)
{
    GetNativeObjectOrThrow<SpriteRenderer>(self)->SetColor(value);
}

const InternalCallRegistration kSpriteInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Sprite, get_rect),
    ORMEL_INTERNAL_CALL(Sprite, get_pixelsPerUnit),
    ORMEL_INTERNAL_CALL(Sprite, get_texture),
    ORMEL_INTERNAL_CALL(Sprite, get_textureRect),
    ORMEL_INTERNAL_CALL(Sprite, Internal_GetTextureRectOffset),
    ORMEL_INTERNAL_CALL(Sprite, get_border),
    {"OrmelEngine.Sprites.DataUtility::GetInnerUV", InternalCallAddress(&DataUtility_GetInnerUV)},
    {"OrmelEngine.Sprites.DataUtility::GetOuterUV", InternalCallAddress(&DataUtility_GetOuterUV)},
    {"OrmelEngine.Sprites.DataUtility::GetPadding", InternalCallAddress(&DataUtility_GetPadding)},
    {"OrmelEngine.Sprites.DataUtility::Internal_GetMinSize", InternalCallAddress(&DataUtility_Internal_GetMinSize)},
    {"OrmelEngine.Sprites.DataUtility::Internal_GetDrawingValues",
     InternalCallAddress(&DataUtility_Internal_GetDrawingValues)},
    ORMEL_INTERNAL_CALL(SpriteRenderer, GetSprite_INTERNAL),
    ORMEL_INTERNAL_CALL(SpriteRenderer, SetSprite_INTERNAL),
    ORMEL_INTERNAL_CALL(SpriteRenderer, INTERNAL_get_color),
    ORMEL_INTERNAL_CALL(SpriteRenderer, INTERNAL_set_color),
};
ORMEL_HAND_IN_INTERNAL_CALLS(kSpriteInternalCalls);
} // namespace
