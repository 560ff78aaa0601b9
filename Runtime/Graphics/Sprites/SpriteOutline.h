#pragma once
// The outlines of a sprite's opaque pixels as paths in world units around its pivot: the
// sprite's rectangle is read out of its texture as RGBA32 pixels and traced by the sprite
// outline generator. The polygon collider's shape comes from here when it is reset on a game
// object that shows a sprite.

#include <cstdint>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Sprites/Polygon2D.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

class Texture2D;

struct SpriteCropRect
{
    int32_t x0;
    int32_t y0;
    int32_t x1;
    int32_t y1;
};

// The texture pixels a rectangle touches: its edges rounded outward, cut to the texture. A
// rectangle that starts left of or below the texture is cut there too (the pixels before the
// texture do not exist); one outside the texture gives an empty crop (x1 <= x0 or y1 <= y0).
SpriteCropRect ComputeSpriteCropRect(int textureWidth, int textureHeight, const Rectf& rect);

// Appends one path per traced outline. Nothing without texture or without opaque pixels; a
// texture whose pixels cannot be read is reported. extrude 0 grows the opaque area by one
// pixel, larger values by up to 32; a detail d of 0 or more simplifies by 1 - d.
void GenerateSpriteOutline(const PPtr<Texture2D>& texture, const Rectf& rect, const Vector2f& pivotOffset,
                           unsigned alphaThreshold, unsigned holeFlag, unsigned extrude, float pixelsToUnits,
                           float detail, Polygon2D::Paths& paths);
