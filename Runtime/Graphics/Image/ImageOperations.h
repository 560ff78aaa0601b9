#pragma once
// What the texture classes, the uploads, atlas packing and procedural textures do with
// images in memory: converting and resizing, clearing, mirroring, sub-images, pixels as
// colours, edge padding, re-laying compressed blocks and mip generation. Null pixels are
// never an error: the operation does nothing.

#include <cstdint>

#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Math/Color.h"

// How a coordinate outside an image is brought in: repeat wraps it, clamp holds it at the
// nearest edge.
enum TextureWrapMode
{
    kTexWrapRepeat = 0,
    kTexWrapClamp = 1
};

void BlitImage(const ImageDescription& destination, const ImageDescription& source,
               ImageBlitMode mode = kImageBlitCopy);
// Copies with conversion, clipped, never resized, source's top-left at (x, y).
void BlitImageAt(const ImageDescription& destination, int x, int y, const ImageDescription& source);
void FlipImageY(const ImageDescription& image);
// flags: kClearSurfaceColor writes red, green and blue, kClearSurfaceAlpha writes alpha.
void ClearImage(const ImageDescription& image, const ColorRGBA32& color, uint32_t flags);

// The part of the image at (x, y) of the given size, sharing its pixels. A rectangle that
// starts left of or above the image keeps its size and moves to the edge.
ImageDescription GetSubImage(const ImageDescription& image, int x, int y, int width, int height);

void SetImagePixel(const ImageDescription& image, int x, int y, TextureWrapMode wrap, const ColorRGBAf& color);
// Packed rows. DXT pixels read 0 (no DXT decoder); other unsupported formats read opaque white.
ColorRGBA32 GetImagePixel(const uint8_t* pixels, int width, int height, TextureFormat format, TextureWrapMode wrap,
                          int x, int y);
// u and v span the image over 0 to 1, without a half-texel offset.
ColorRGBAf GetImagePixelBilinear(const uint8_t* pixels, int width, int height, TextureFormat format,
                                 TextureWrapMode wrap, float u, float v);
// blockWidth * blockHeight colours, row by row, from packed rows.
bool GetImagePixels(const uint8_t* pixels, int width, int height, TextureFormat format, int x, int y,
                    int blockWidth, int blockHeight, ColorRGBAf* colors);
bool SetImagePixels(uint8_t* pixels, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                    int blockHeight, int colorCount, const ColorRGBAf* colors);

// Repeats the last valid column to the right of the top-left validWidth x validHeight
// pixels and the last valid row below them.
void PadImageEdges(const ImageDescription& image, int validWidth, int validHeight);
// Lays the rows of 4x4 blocks of a compressed image into a wider and taller image of
// blocks; with zeroFill the blocks beyond the source are zeroed.
void CopyBlockImagePadded(TextureFormat format, const uint8_t* source, int sourceWidth, int sourceHeight,
                          uint8_t* destination, int destinationWidth, int destinationHeight, bool zeroFill);
// Makes each 8-byte DXT1 block an opaque 16-byte block (8 bytes of FF, then the block);
// answers the source position after the last block read.
const uint8_t* ExpandDXT1Blocks(const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                                int destinationWidth);
// Fills the levels after level 0, packed one after the other in pixels.
void GenerateMipMaps(uint8_t* pixels, int width, int height, int depth, TextureFormat format);
