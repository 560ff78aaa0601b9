// Pixels as colours: single pixels, bilinear samples and rectangles.

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Graphics/Image/ImageDecompression.h"
#include "Runtime/Graphics/Image/ImageOperations.h"

namespace
{
const char* const kUnsupportedReadFormat =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT";
const char* const kUnsupportedWriteFormat = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
// Widened block rectangles up to this many texels are decoded on the stack.
const int kStackScratchTexels = 496;

// Selects the path through the block decoder in the read functions; other compressed formats are
// reported as unsupported there.
bool IsDXTFormat(TextureFormat format)
{
    return format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5;
}

int DXTBlockBytes(TextureFormat format)
{
    return format == kTexFormatDXT1 ? 8 : 16;
}

// 0 below 0 (and for NaN, which no comparison lets through), full above 1, else rounded.
uint32_t FloatToField(float value, uint32_t full)
{
    if (!(value >= 0.0f))
        return 0;
    if (value > 1.0f)
        return full;
    // Adding a half before the cut to an integer rounds to nearest: 0.5 with full 31 gives 15.5 +
    // 0.5 = 16. The tests above keep the result within 0 to full, so a field cannot spill into its
    // neighbour when packed.
    return (uint32_t)(value * (float)full + 0.5f);
}

uint8_t FloatToByte(float value)
{
    return NormalizedFloatToByte(value);
}

float ByteToFloat(uint32_t value)
{
    return (float)value / 255.0f;
}

// Brings a coordinate into 0 to size - 1. An empty side answers 0, which also keeps the remainder
// below from dividing by zero.
int WrapCoordinate(int coordinate, int size, TextureWrapMode wrap)
{
    if (size <= 0)
        return 0;
    if (wrap == kTexWrapClamp)
        return coordinate < 0 ? 0 : coordinate >= size ? size - 1 : coordinate;
    int wrapped = coordinate % size;
    // The remainder takes the sign of the coordinate in C++: with size 4, -1 gives -1 and becomes
    // 3, while 5 gives 1.
    return wrapped < 0 ? wrapped + size : wrapped;
}

// floor() as an int, NaN as 0 and far values held where neighbours stay representable.
int FloorToCoordinate(float value)
{
    if (!(value == value))
        return 0;
    float floored = std::floor(value);
    // The limit keeps the cast to int defined and leaves room for the + 1 that the bilinear read
    // adds to reach the neighbouring texel.
    if (floored < -1e9f)
        return -1000000000;
    if (floored > 1e9f)
        return 1000000000;
    return (int)floored;
}

ColorRGBA32 Widen565(uint32_t value)
{
    uint32_t r = value >> 11 & 31, g = value >> 5 & 63, b = value & 31;
    // The top bits are repeated in the free low bits so that the full field reaches 255: red 31
    // gives 248 | 7 = 255 and red 16 gives 128 | 4 = 132. A plain shift would stop at 248.
    return ColorRGBA32((uint8_t)(r << 3 | r >> 2), (uint8_t)(g << 2 | g >> 4), (uint8_t)(b << 3 | b >> 2), 255);
}

// Masks to the low four bits, so callers may pass a whole byte for its low nibble. Multiplying by
// 17 repeats the nibble: 8 gives 136 and 15 gives 255.
uint8_t WidenNibble(uint32_t value)
{
    return (uint8_t)((value & 15) * 17);
}

ColorRGBAf ToFloat(const ColorRGBA32& color)
{
    return ColorRGBAf(ByteToFloat(color.r), ByteToFloat(color.g), ByteToFloat(color.b), ByteToFloat(color.a));
}

// One pixel of an uncompressed format as bytes; false for formats that are not read here.
bool ReadPixelBytes(const uint8_t* pixel, TextureFormat format, ColorRGBA32& color)
{
    switch (format)
    {
    // An alpha-only pixel reads as white with that alpha; formats without alpha read as opaque.
    case kTexFormatAlpha8: color = ColorRGBA32(255, 255, 255, pixel[0]); return true;
    case kTexFormatRGB24: color = ColorRGBA32(pixel[0], pixel[1], pixel[2], 255); return true;
    case kTexFormatRGBA32: color = ColorRGBA32(pixel[0], pixel[1], pixel[2], pixel[3]); return true;
    case kTexFormatARGB32: color = ColorRGBA32(pixel[1], pixel[2], pixel[3], pixel[0]); return true;
    case kTexFormatBGRA32: color = ColorRGBA32(pixel[2], pixel[1], pixel[0], pixel[3]); return true;
    // The 16-bit word is put together low byte first, so the result does not depend on the
    // machine's byte order.
    case kTexFormatRGB565: color = Widen565((uint32_t)pixel[0] | (uint32_t)pixel[1] << 8); return true;
    case kTexFormatARGB4444:
        // Word: alpha 15-12, red 11-8, green 7-4, blue 3-0.
        color = ColorRGBA32(WidenNibble(pixel[1]), WidenNibble(pixel[0] >> 4), WidenNibble(pixel[0]),
                            WidenNibble(pixel[1] >> 4));
        return true;
    case kTexFormatRGBA4444:
        // Word: red 15-12, green 11-8, blue 7-4, alpha 3-0.
        color = ColorRGBA32(WidenNibble(pixel[1] >> 4), WidenNibble(pixel[1]), WidenNibble(pixel[0] >> 4),
                            WidenNibble(pixel[0]));
        return true;
    default: return false;
    }
}

// Writes one pixel of the formats scripts may write; false for the others. Byte channels
// go to their offsets (-1: not stored): red, green, blue, alpha.
bool WritePixelFloats(uint8_t* pixel, TextureFormat format, const ColorRGBAf& color)
{
    // One row per layout chosen in the switch below, one column per channel. For ARGB32 red goes
    // to byte 1 and alpha to byte 0; for Alpha8 the three colour channels are dropped.
    static const int8_t kOffsets[][4] = {{-1, -1, -1, 0}, {0, 1, 2, -1}, {0, 1, 2, 3}, {1, 2, 3, 0}};
    int layout;
    switch (format)
    {
    case kTexFormatAlpha8: layout = 0; break;
    case kTexFormatRGB24: layout = 1; break;
    case kTexFormatRGBA32: layout = 2; break;
    case kTexFormatARGB32: layout = 3; break;
    case kTexFormatRGB565:
    {
        // Pure red packs to 31 << 11 = 0xF800 and is stored as the bytes 00 F8, the order
        // ReadPixelBytes expects. Alpha has no place in this format and is dropped.
        uint32_t value = FloatToField(color.r, 31) << 11 | FloatToField(color.g, 63) << 5 | FloatToField(color.b, 31);
        pixel[0] = (uint8_t)value;
        pixel[1] = (uint8_t)(value >> 8);
        return true;
    }
    default: return false;
    }
    const float channels[4] = {color.r, color.g, color.b, color.a};
    for (int channel = 0; channel < 4; ++channel)
        if (kOffsets[layout][channel] >= 0)
            pixel[kOffsets[layout][channel]] = FloatToByte(channels[channel]);
    return true;
}

// The rectangle's test for reads and writes, in 64 bits so that no sum wraps.
bool RectangleInside(int width, int height, int x, int y, int blockWidth, int blockHeight)
{
    // Ending exactly at the edge is inside: x 6 with width 2 fits an image 8 wide. The sizes are
    // not tested for being positive here, so callers that take them from outside do that first.
    return x >= 0 && y >= 0 && (int64_t)x + blockWidth <= width && (int64_t)y + blockHeight <= height;
}

// Decodes the blocks covering the rectangle through the software decoders, row of blocks
// by row of blocks, and hands out the requested texels. The scratch is cleared first:
// formats the decoders do not handle (DXT among them) read 0 rather than stale memory.
void ReadBlockPixels(const uint8_t* pixels, int width, TextureFormat format, int x, int y, int blockWidth,
                     int blockHeight, ColorRGBAf* colors)
{
    // GetImagePixels has already checked the rectangle, so x and y are not negative and the
    // division rounds down.
    int firstBlockX = x / 4, firstBlockY = y / 4;
    // The end is rounded up to a whole block. x 3 with width 2 touches columns 3 and 4, so (3 + 2
    // + 3) / 4 - 0 = 2 blocks, while x 4 with width 4 needs (4 + 4 + 3) / 4 - 1 = 1.
    int blocksWide = (x + blockWidth + 3) / 4 - firstBlockX;
    int blocksHigh = (y + blockHeight + 3) / 4 - firstBlockY;
    int scratchWidth = blocksWide * 4;
    size_t texels = (size_t)scratchWidth * blocksHigh * 4;
    uint32_t stackScratch[kStackScratchTexels];
    uint32_t* scratch = stackScratch;
    // A block-aligned 20x20 rectangle takes 400 texels and stays on the stack; 24x24 takes 576 and
    // is allocated, then freed at the end by the same pointer comparison.
    if (texels > (size_t)kStackScratchTexels)
        scratch = static_cast<uint32_t*>(
            MallocWithLabel(texels * 4, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__));
    memset(scratch, 0, texels * 4);

    // Block rows are as wide as the whole image, with a partial last block counted in full.
    size_t blockRowBytes = (size_t)((width + 3) / 4) * DXTBlockBytes(format);
    // One call per row of blocks, because the wanted blocks are contiguous only within a row; the
    // next row lies a whole image row of blocks further on. Each call fills four scratch rows.
    for (int by = 0; by < blocksHigh; ++by)
    {
        const uint8_t* blocks =
            pixels + (size_t)(firstBlockY + by) * blockRowBytes + (size_t)firstBlockX * DXTBlockBytes(format);
        DecompressPVRTCAndETC2(format, scratchWidth, 4, blocks, scratchWidth, 4,
                               reinterpret_cast<uint8_t*>(scratch + (size_t)by * 4 * scratchWidth));
    }
    // Where the rectangle begins inside its first block, 0 to 3 in each direction: x 6 starts in
    // block 1 at offset 2.
    int offsetX = x - firstBlockX * 4, offsetY = y - firstBlockY * 4;
    for (int row = 0; row < blockHeight; ++row)
        for (int column = 0; column < blockWidth; ++column)
        {
            // The texel is read byte by byte as red, green, blue, alpha, which keeps the uint32_t
            // scratch independent of byte order.
            const uint8_t* texel =
                reinterpret_cast<const uint8_t*>(scratch + (size_t)(offsetY + row) * scratchWidth + offsetX + column);
            *colors++ = ToFloat(ColorRGBA32(texel[0], texel[1], texel[2], texel[3]));
        }
    if (scratch != stackScratch)
        FreeWithLabel(scratch, kMemTempAlloc);
}

// Hands each pixel of the rectangle, row by row, to visit; rows are packed.
template <class Byte, class Visit>
void VisitRectangle(Byte* pixels, int width, TextureFormat format, int x, int y, int blockWidth, int blockHeight,
                    Visit visit)
{
    // Byte may be const or not, so reads and writes share the same address arithmetic. The
    // rectangle is not checked here: both callers test it with RectangleInside first.
    int bytesPerPixel = TextureFormatBytesPerPixel(format);
    size_t rowBytes = (size_t)ComputeRowBytes(width, format);
    for (int row = 0; row < blockHeight; ++row)
    {
        Byte* pixel = pixels + (size_t)(y + row) * rowBytes + (size_t)x * bytesPerPixel;
        for (int column = 0; column < blockWidth; ++column, pixel += bytesPerPixel)
            visit(pixel);
    }
}

// The sizes are tested as well as the pointer, because wrapping into an empty image would yield
// coordinate 0, where there is no pixel.
bool IsPixelReadable(const uint8_t* pixels, int width, int height)
{
    return pixels != nullptr && width > 0 && height > 0;
}
}

void SetImagePixel(const ImageDescription& image, int x, int y, TextureWrapMode wrap, const ColorRGBAf& color)
{
    if (image.pixels == nullptr)
        return;
    x = WrapCoordinate(x, image.width, wrap);
    y = WrapCoordinate(y, image.height, wrap);
    uint8_t* pixel = image.RowPointer(y) + (size_t)x * image.BytesPerPixel();
    // An unsupported format leaves the pixel unchanged, since WritePixelFloats answers before it
    // stores anything.
    if (!WritePixelFloats(pixel, image.format, color))
        ErrorString(kUnsupportedWriteFormat);
}

ColorRGBA32 GetImagePixel(const uint8_t* pixels, int width, int height, TextureFormat format, TextureWrapMode wrap,
                          int x, int y)
{
    if (!IsPixelReadable(pixels, width, height))
        return ColorRGBA32(0, 0, 0, 0);
    x = WrapCoordinate(x, width, wrap);
    y = WrapCoordinate(y, height, wrap);
    if (IsDXTFormat(format))
    {
        // Decodes the one block that holds the pixel. It starts zeroed, so a format the decoder
        // leaves alone reads as 0 in all four channels.
        uint8_t block[4 * 4 * 4] = {};
        // Blocks are counted row by row. In an image 10 wide there are 3 per row, so pixel (5, 6)
        // is in block 1 + 1 * 3 = 4, and inside it at column 1 of row 2, byte (2 * 4 + 1) * 4 =
        // 36.
        size_t index = (size_t)(x / 4) + (size_t)(y / 4) * ((width + 3) / 4);
        DecompressPVRTCAndETC2(format, 4, 4, pixels + index * DXTBlockBytes(format), 4, 4, block);
        const uint8_t* texel = block + ((y % 4) * 4 + x % 4) * 4;
        return ColorRGBA32(texel[0], texel[1], texel[2], texel[3]);
    }
    ColorRGBA32 color(0, 0, 0, 0);
    const uint8_t* pixel = pixels + (size_t)y * ComputeRowBytes(width, format) + (size_t)x * TextureFormatBytesPerPixel(format);
    // The compressed test comes first so that the address, which means nothing for block data, is
    // not read.
    if (IsCompressedTextureFormat(format) || !ReadPixelBytes(pixel, format, color))
    {
        ErrorString(kUnsupportedReadFormat);
        return ColorRGBA32(255, 255, 255, 255);
    }
    return color;
}

ColorRGBAf GetImagePixelBilinear(const uint8_t* pixels, int width, int height, TextureFormat format,
                                 TextureWrapMode wrap, float u, float v)
{
    // The format is checked once here, before the pixels. Otherwise each of the four texel reads
    // below would log the same error.
    bool supported = format == kTexFormatAlpha8 || format == kTexFormatRGB24 || format == kTexFormatRGBA32 ||
                     format == kTexFormatARGB32 || format == kTexFormatBGRA32 || IsDXTFormat(format);
    if (!supported)
    {
        ErrorString(kUnsupportedReadFormat);
        return ColorRGBAf(1, 1, 1, 1);
    }
    if (!IsPixelReadable(pixels, width, height))
        return ColorRGBAf(0, 0, 0, 0);
    float x = (float)width * u, y = (float)height * v;
    // A u of 1 gives x = width, one past the last column: repeat takes column 0 from there and
    // clamp the last column.
    int x0 = FloorToCoordinate(x), y0 = FloorToCoordinate(y);
    // Measured from the floor, the fraction stays positive for negative positions too: x -0.25
    // lies 0.75 of the way from texel -1 to texel 0. An infinite position gives infinity minus
    // infinity, a NaN, which the tests below turn into 0.
    float fx = x - std::floor(x), fy = y - std::floor(y);
    if (!(fx == fx))
        fx = 0;
    if (!(fy == fy))
        fy = 0;

    // Order: (x0, y0), its right neighbour, then the same pair one row on. It matches the
    // row-by-row order of GetImagePixels, so both branches fill the array alike.
    ColorRGBAf texels[4];
    // When the 2x2 square is inside the image, one call decodes the blocks it touches together.
    // Across an edge that call would report an error, so there the texels are read one at a time
    // with wrapping.
    if (IsDXTFormat(format) && RectangleInside(width, height, x0, y0, 2, 2))
        GetImagePixels(pixels, width, height, format, x0, y0, 2, 2, texels);
    else
        for (int i = 0; i < 4; ++i)
            texels[i] = ToFloat(GetImagePixel(pixels, width, height, format, wrap, x0 + (i & 1), y0 + (i >> 1)));

    // Blends along x in both rows, then between the rows. With fx 0.25 and fy 0.5 the weights are
    // 0.375, 0.125, 0.375 and 0.125, which add up to 1.
    auto mix = [&](float ColorRGBAf::*channel) {
        float top = texels[0].*channel * (1 - fx) + texels[1].*channel * fx;
        float bottom = texels[2].*channel * (1 - fx) + texels[3].*channel * fx;
        return top * (1 - fy) + bottom * fy;
    };
    return ColorRGBAf(mix(&ColorRGBAf::r), mix(&ColorRGBAf::g), mix(&ColorRGBAf::b), mix(&ColorRGBAf::a));
}

bool GetImagePixels(const uint8_t* pixels, int width, int height, TextureFormat format, int x, int y,
                    int blockWidth, int blockHeight, ColorRGBAf* colors)
{
    // Must come before the bounds test, which a negative size could pass. When false is returned
    // from any of the checks, colors has not been written.
    if (blockWidth < 1 || blockHeight < 1)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    if (!RectangleInside(width, height, x, y, blockWidth, blockHeight))
    {
        // Each test that fails writes its own text over the one before: the last one counts.
        char message[128] = "";
        if (x < 0)
            snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", x);
        if (y < 0)
            snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", y);
        if ((int64_t)x + blockWidth > width)
            snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", x, blockWidth, width);
        if ((int64_t)y + blockHeight > height)
            snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", y, blockHeight,
                     height);
        ErrorString(message);
        return false;
    }
    if (IsDXTFormat(format))
    {
        if (pixels == nullptr)
            return false;
        ReadBlockPixels(pixels, width, format, x, y, blockWidth, blockHeight, colors);
        return true;
    }
    // Narrower than what ReadPixelBytes can decode: the two 4444 formats are refused here although
    // GetImagePixel reads them.
    bool supported = format == kTexFormatAlpha8 || format == kTexFormatRGB24 || format == kTexFormatRGBA32 ||
                     format == kTexFormatARGB32 || format == kTexFormatBGRA32 || format == kTexFormatRGB565;
    if (!supported)
    {
        ErrorString(kUnsupportedReadFormat);
        return false;
    }
    // Null pixels fail without a message, unlike a bad rectangle or format, which have been
    // reported by this point.
    if (pixels == nullptr)
        return false;
    // The result of ReadPixelBytes can be ignored because the format list above admits formats it
    // handles. colors is captured by reference, so it moves on by one with each pixel.
    VisitRectangle(pixels, width, format, x, y, blockWidth, blockHeight, [&](const uint8_t* pixel) {
        ColorRGBA32 color(0, 0, 0, 0);
        ReadPixelBytes(pixel, format, color);
        *colors++ = ToFloat(color);
    });
    return true;
}

bool SetImagePixels(uint8_t* pixels, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                    int blockHeight, int colorCount, const ColorRGBAf* colors)
{
    if (IsCompressedTextureFormat(format))
    {
        ErrorString(kUnsupportedWriteFormat);
        return false;
    }
    if (blockWidth <= 0 || blockHeight < 1)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    // A longer array is accepted and its surplus ignored. The product is formed in 64 bits: 65536
    // * 65536 would not fit an int and could let a short array through.
    if ((int64_t)colorCount < (int64_t)blockWidth * blockHeight)
    {
        ErrorString("Array size must be at least width*height");
        return false;
    }
    if (!RectangleInside(width, height, x, y, blockWidth, blockHeight))
    {
        ErrorString("Texture rectangle is out of bounds");
        return false;
    }
    // A trial write of one pixel asks WritePixelFloats whether it knows the format, so there is no
    // second list to keep in step. Four bytes hold the largest pixel it writes.
    uint8_t probe[4];
    if (!WritePixelFloats(probe, format, ColorRGBAf(0, 0, 0, 0)))
    {
        ErrorString(kUnsupportedWriteFormat);
        return false;
    }
    if (pixels == nullptr)
        return false;
    // The checks have all passed by now, so the rectangle is written completely; a failed call
    // leaves the image unchanged.
    VisitRectangle(pixels, width, format, x, y, blockWidth, blockHeight,
                   [&](uint8_t* pixel) { WritePixelFloats(pixel, format, *colors++); });
    return true;
}
