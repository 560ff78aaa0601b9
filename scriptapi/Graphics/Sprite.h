#pragma once
// OrmelEngine.Sprite, the sprite asset: its rectangle in its source image, pixel density,
// texture and nine-slice borders, and where its pixels lie in the texture that holds them (an
// atlas when it was packed; a tightly packed sprite has no such rectangle, and asking for it
// raises OrmelException). OrmelEngine.SpriteRenderer shows a sprite with a tint;
// OrmelEngine.Sprites.DataUtility answers the texture coordinates, margins and least size the
// UI needs to draw a sliced sprite. Members are bindings; a null or destroyed receiver or
// sprite raises System.NullReferenceException on the native side.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Rect.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector4.h"

namespace OrmelEngine
{
struct Sprite : Object
{
    Rect get_rect();
    float get_pixelsPerUnit();
    // The texture that holds the sprite's pixels (the atlas when packed); null without one.
    Texture2D* get_texture();
    Rect get_textureRect();
    Vector2 get_textureRectOffset()
    {
        Vector2 offset{};
        Internal_GetTextureRectOffset(this, offset);
        return offset;
    }
    // Left, bottom, right, top, in pixels.
    Vector4 get_border();

    static void Internal_GetTextureRectOffset(Sprite* sprite, Vector2& output);
    BREVIX_CLASS(Sprite)
};

struct SpriteRenderer : Renderer
{
    Sprite* get_sprite() { return GetSprite_INTERNAL(); }
    void set_sprite(Sprite* value) { SetSprite_INTERNAL(value); }
    // The tint, kept as given.
    Color get_color()
    {
        Color color{};
        INTERNAL_get_color(color);
        return color;
    }
    void set_color(Color value) { INTERNAL_set_color(value); }

    Sprite* GetSprite_INTERNAL();
    void SetSprite_INTERNAL(Sprite* sprite);
    void INTERNAL_get_color(Color& value);
    void INTERNAL_set_color(Color& value);
    BREVIX_CLASS(SpriteRenderer)
};

namespace Sprites
{
// What a canvas mesh reads of a sprite, answered by one internal call: the borders (left,
// bottom, right, top, in pixels), the texture coordinates outside and inside them, the margins
// packing cut away, the rectangle's size in pixels and the pixel density.
struct DrawingValues
{
    Vector4 border;
    Vector4 outerUV;
    Vector4 innerUV;
    Vector4 padding;
    Vector2 size;
    float pixelsPerUnit;
};

struct DataUtility : brevix::Object
{
    // (x min, y min, x max, y max) of the area inside the borders, in the texture's 0 to 1
    // coordinates; (0, 0, 1, 1) without texture.
    static Vector4 GetInnerUV(Sprite* sprite);
    // The same for the whole of the sprite's pixels in the texture.
    static Vector4 GetOuterUV(Sprite* sprite);
    // The transparent margins packing cut away: left, bottom, right, top, in pixels.
    static Vector4 GetPadding(Sprite* sprite);
    // (left + right, bottom + top) of the borders.
    static Vector2 GetMinSize(Sprite* sprite)
    {
        Vector2 size{};
        Internal_GetMinSize(sprite, size);
        return size;
    }

    static void Internal_GetMinSize(Sprite* sprite, Vector2& output);
    // The drawing values of a live sprite; false, with the values left alone, for a null or
    // destroyed one (where asking for any of them would raise).
    static bool Internal_GetDrawingValues(Sprite* sprite, DrawingValues& values);
    BREVIX_CLASS(DataUtility)
};
} // namespace Sprites
} // namespace OrmelEngine
