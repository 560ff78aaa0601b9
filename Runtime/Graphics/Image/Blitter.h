#pragma once
// Copying a rectangle of pixels from one memory image into another, converting between
// layouts and resizing by nearest or filtered sampling; filling with a colour and
// mirroring top to bottom. Knows nothing of textures. Allocates nothing.

#include <cstdint>

#include "Runtime/Graphics/Image/PixelFormat.h"

struct BlitSurface
{
    int32_t width;
    int32_t height;
    // Bytes from one row to the next.
    int32_t pitch;
    PixelFormatDesc format;
    uint8_t* pixels;
};

struct BlitRect
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

enum BlitSurfaceMode
{
    // The overlapping top-left rectangle is copied or converted.
    kBlitSurfaceNoResize = 0,
    kBlitSurfaceResizeNearest = 1,
    kBlitSurfaceResizeFiltered = 2
};

// Flags of ClearSurface.
enum : uint32_t
{
    kClearSurfaceColor = 1,
    kClearSurfaceAlpha = 2
};

BlitSurface MakeBlitSurface(int width, int height, int pitch, const PixelFormatDesc& format, void* pixels);

void BlitSurfaces(const BlitSurface& destination, const BlitSurface& source, BlitSurfaceMode mode);
// colour is ARGB8888: alpha in bits 31-24, red 23-16, green 15-8, blue 7-0. The bits of
// each pixel that the flags do not choose keep their values.
void ClearSurface(const BlitSurface& surface, uint32_t color, uint32_t flags);
void FlipSurfaceRows(const BlitSurface& surface);
// Copies (and converts, never resizes) source into destination with its top-left pixel
// at (x, y), clipped to the destination.
void BlitSurfaceRect(const BlitSurface& destination, int x, int y, const BlitSurface& source);
// False when the intersection is empty.
bool IntersectBlitRects(const BlitRect& a, const BlitRect& b, BlitRect& result);
