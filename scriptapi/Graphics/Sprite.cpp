/*
 * Connects Sprite, SpriteRenderer and Sprites::DataUtility to the engine's native calls. Some
 * methods return the native result directly; others, such as the colour and the minimum size, go
 * through an internal method that fills or reads a caller's variable by reference, wrapped by an
 * inline method in the header. The descriptions at the end register both kinds, the wrappers with
 * AddMethod and the forwarding methods with AddBinding.
 */
#include "scriptapi/Graphics/Sprite.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<Rect(Sprite*)> s_SpriteGetRect("OrmelEngine.Sprite::get_rect()");
InternalCallSlot<float(Sprite*)> s_GetPixelsPerUnit("OrmelEngine.Sprite::get_pixelsPerUnit()");
InternalCallSlot<Texture2D*(Sprite*)> s_SpriteGetTexture("OrmelEngine.Sprite::get_texture()");
InternalCallSlot<Rect(Sprite*)> s_GetTextureRect("OrmelEngine.Sprite::get_textureRect()");
// A static call names the sprite in its signature text, unlike the instance calls above, where the
// receiver is left out. The trailing & marks the argument passed by reference.
InternalCallSlot<void(Sprite*, Vector2&)> s_GetTextureRectOffset(
    "OrmelEngine.Sprite::Internal_GetTextureRectOffset(OrmelEngine.Sprite,OrmelEngine.Vector2&)");
InternalCallSlot<Vector4(Sprite*)> s_GetBorder("OrmelEngine.Sprite::get_border()");
InternalCallSlot<Sprite*(SpriteRenderer*)> s_GetSprite("OrmelEngine.SpriteRenderer::GetSprite_INTERNAL()");
InternalCallSlot<void(SpriteRenderer*, Sprite*)> s_SetSprite(
    "OrmelEngine.SpriteRenderer::SetSprite_INTERNAL(OrmelEngine.Sprite)");
InternalCallSlot<void(SpriteRenderer*, Color&)> s_SpriteRendererGetColor(
    "OrmelEngine.SpriteRenderer::INTERNAL_get_color(OrmelEngine.Color&)");
InternalCallSlot<void(SpriteRenderer*, Color&)> s_SpriteRendererSetColor(
    "OrmelEngine.SpriteRenderer::INTERNAL_set_color(OrmelEngine.Color&)");
InternalCallSlot<Vector4(Sprite*)> s_GetInnerUV("OrmelEngine.Sprites.DataUtility::GetInnerUV(OrmelEngine.Sprite)");
InternalCallSlot<Vector4(Sprite*)> s_GetOuterUV("OrmelEngine.Sprites.DataUtility::GetOuterUV(OrmelEngine.Sprite)");
InternalCallSlot<Vector4(Sprite*)> s_GetPadding("OrmelEngine.Sprites.DataUtility::GetPadding(OrmelEngine.Sprite)");
InternalCallSlot<void(Sprite*, Vector2&)> s_GetMinSize(
    "OrmelEngine.Sprites.DataUtility::Internal_GetMinSize(OrmelEngine.Sprite,OrmelEngine.Vector2&)");
InternalCallSlot<bool(Sprite*, Sprites::DrawingValues&)> s_GetDrawingValues(
    "OrmelEngine.Sprites.DataUtility::Internal_GetDrawingValues(OrmelEngine.Sprite,OrmelEngine.Sprites.DrawingValues&)");
// The struct is filled through a reference, so its layout is part of the call: four Vector4 make
// 16 floats, the Vector2 size adds 2 and pixelsPerUnit 1, 19 in all. The check catches a changed
// size or padding but not two fields swapped, so the order must be kept by hand.
static_assert(sizeof(Sprites::DrawingValues) == 19 * sizeof(float), "the engine writes 19 packed floats");
} // namespace

Rect Sprite::get_rect() { return s_SpriteGetRect.Get()(this); }
float Sprite::get_pixelsPerUnit() { return s_GetPixelsPerUnit.Get()(this); }
Texture2D* Sprite::get_texture() { return s_SpriteGetTexture.Get()(this); }
Rect Sprite::get_textureRect() { return s_GetTextureRect.Get()(this); }
// Static, so the sprite arrives as an argument instead of this; get_textureRectOffset passes
// itself and a zeroed vector.
void Sprite::Internal_GetTextureRectOffset(Sprite* sprite, Vector2& output)
{
    s_GetTextureRectOffset.Get()(sprite, output);
}
Vector4 Sprite::get_border() { return s_GetBorder.Get()(this); }

Sprite* SpriteRenderer::GetSprite_INTERNAL() { return s_GetSprite.Get()(this); }
void SpriteRenderer::SetSprite_INTERNAL(Sprite* sprite) { s_SetSprite.Get()(this, sprite); }
void SpriteRenderer::INTERNAL_get_color(Color& value) { s_SpriteRendererGetColor.Get()(this, value); }
// The reference points at set_color's own by-value parameter, so it is valid only for the length
// of the call and the caller's colour is out of reach.
void SpriteRenderer::INTERNAL_set_color(Color& value) { s_SpriteRendererSetColor.Get()(this, value); }

namespace Sprites
{
Vector4 DataUtility::GetInnerUV(Sprite* sprite) { return s_GetInnerUV.Get()(sprite); }
Vector4 DataUtility::GetOuterUV(Sprite* sprite) { return s_GetOuterUV.Get()(sprite); }
Vector4 DataUtility::GetPadding(Sprite* sprite) { return s_GetPadding.Get()(sprite); }
void DataUtility::Internal_GetMinSize(Sprite* sprite, Vector2& output) { s_GetMinSize.Get()(sprite, output); }
// The result must be tested before the values are read, because on false they still hold whatever
// the caller put there.
bool DataUtility::Internal_GetDrawingValues(Sprite* sprite, DrawingValues& values)
{
    return s_GetDrawingValues.Get()(sprite, values);
}
} // namespace Sprites

BREVIX_DEFINE_CLASS(Sprite, Object, kEngineImage, kEngineNamespace, "Sprite", kSealedClassFlags)
{
    using namespace brevix;
    using Self = Sprite;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    AddBinding<&Self::get_rect>(d, "get_rect", kProperty);
    AddBinding<&Self::get_pixelsPerUnit>(d, "get_pixelsPerUnit", kProperty);
    AddBinding<&Self::get_texture>(d, "get_texture", kProperty);
    AddBinding<&Self::get_textureRect>(d, "get_textureRect", kProperty);
    // The wrapper has a C++ body and no slot, hence AddMethod; the private static binding it calls
    // is registered next to it.
    d.AddMethod<&Self::get_textureRectOffset>("get_textureRectOffset", kProperty);
    AddBinding<&Self::Internal_GetTextureRectOffset>(d, "Internal_GetTextureRectOffset",
                                                     kMethodPrivate | kMethodStatic, {"sprite", "output"});
    AddBinding<&Self::get_border>(d, "get_border", kProperty);
}

BREVIX_DEFINE_CLASS(SpriteRenderer, Renderer, kEngineImage, kEngineNamespace, "SpriteRenderer", kSealedClassFlags)
{
    using namespace brevix;
    using Self = SpriteRenderer;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // Scripts get the public properties, while the four INTERNAL methods they rest on are
    // registered as private.
    d.AddMethod<&Self::get_sprite>("get_sprite", kProperty);
    d.AddMethod<&Self::set_sprite>("set_sprite", kProperty, {"value"});
    d.AddMethod<&Self::get_color>("get_color", kProperty);
    d.AddMethod<&Self::set_color>("set_color", kProperty, {"value"});
    AddBinding<&Self::GetSprite_INTERNAL>(d, "GetSprite_INTERNAL", kMethodPrivate);
    AddBinding<&Self::SetSprite_INTERNAL>(d, "SetSprite_INTERNAL", kMethodPrivate, {"sprite"});
    AddBinding<&Self::INTERNAL_get_color>(d, "INTERNAL_get_color", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_set_color>(d, "INTERNAL_set_color", kMethodPrivate, {"value"});
}

namespace Sprites
{
// The namespace is spelled out because this class lives in OrmelEngine.Sprites, not in the engine
// namespace used for the two classes above. It derives from the runtime's root object and has only
// static methods.
BREVIX_DEFINE_CLASS(DataUtility, brevix::Object, kEngineImage, "OrmelEngine.Sprites", "DataUtility",
                    kStaticClassFlags)
{
    using namespace brevix;
    using Self = DataUtility;
    constexpr uint32_t kStaticCall = kMethodPublic | kMethodStatic;
    AddBinding<&Self::GetInnerUV>(d, "GetInnerUV", kStaticCall, {"sprite"});
    AddBinding<&Self::GetOuterUV>(d, "GetOuterUV", kStaticCall, {"sprite"});
    AddBinding<&Self::GetPadding>(d, "GetPadding", kStaticCall, {"sprite"});
    // Public face of Internal_GetMinSize: with borders of 4 left, 2 bottom, 6 right and 3 top it
    // returns (10, 5).
    d.AddMethod<&Self::GetMinSize>("GetMinSize", kStaticCall, {"sprite"});
    AddBinding<&Self::Internal_GetMinSize>(d, "Internal_GetMinSize", kMethodPrivate | kMethodStatic,
                                           {"sprite", "output"});
}
} // namespace Sprites
} // namespace OrmelEngine
