/*
 * Each 8-byte half of a block is read into a 64-bit integer and decoded into small 4x4 arrays,
 * whose pixels are then copied out as RGBA as far as they fit the destination. DecodeETCBlock
 * picks one of five layouts for the colour bits, partly from a flag bit and partly from base
 * colour sums that leave their 5-bit range. The layouts number pixels down the columns, while the
 * arrays run along the rows, so Store and DecodeAlphaBlock reorder them. The three public decoders
 * share one template that differs in block size and in where alpha comes from.
 */
#include "Runtime/Graphics/Image/ETC2Decompression.h"

#include <algorithm>

#include "Runtime/Graphics/Image/TextureFormat.h"

namespace
{
// Intensity modifiers by table, for pixel indices 0-3.
const int kIntensityModifiers[8][4] = {{2, 8, -2, -8},       {5, 17, -5, -17},     {9, 29, -9, -29},
                                       {13, 42, -13, -42},   {18, 60, -18, -60},   {24, 80, -24, -80},
                                       {33, 106, -33, -106}, {47, 183, -47, -183}};
// Distances of the T and H modes.
const int kDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
// Alpha modifiers by table, for alpha indices 0-7.
const int kAlphaModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11},  {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10},  {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},   {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},   {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};

// In a punch-through block without the opaque flag, pixels with this index become transparent
// black in the T, H and sub-block layouts.
const int kTransparentIndex = 2;

// count bits whose highest is bit `high`.
inline int Bits(uint64_t block, int high, int count)
{
    // Bits(block, 39, 3) shifts right by 37 and masks with 7, which yields bits 39 to 37.
    return (int)((block >> (high - count + 1)) & ((1u << count) - 1));
}

// The Extend functions widen a value to 8 bits by repeating its top bits at the bottom, so that 0
// stays 0 and the largest value becomes 255. Here 10 becomes 0xAA = 170.
inline int Extend4(int v)
{
    return v << 4 | v;
}
// 16 becomes 128 | 4 = 132 and 31 becomes 248 | 7 = 255.
inline int Extend5(int v)
{
    return v << 3 | v >> 2;
}
inline int Extend6(int v)
{
    return v << 2 | v >> 4;
}
inline int Extend7(int v)
{
    return v << 1 | v >> 6;
}

// Clamping must come before narrowing: 255 + 183 = 438 has to end as 255, while a bare cast would
// give 182.
inline uint8_t Clamp255(int v)
{
    return (uint8_t)std::clamp(v, 0, 255);
}

// 0 to 3 stay as they are and 4 to 7 become -4 to -1, so 6 means -2.
inline int SignExtend3(int v)
{
    return (v & 4) ? v - 8 : v;
}

// The 2-bit index of pixel i (column i / 4, row i % 4): its high bit in the upper half.
inline int PixelIndex(uint64_t block, int i)
{
    // For pixel 5 the high bit is bit 21 and the low bit is bit 5; 1 and 0 there make index 2.
    return (int)(((block >> (16 + i)) & 1) << 1 | ((block >> i) & 1));
}

// Channels are signed ints because modifiers and distances can carry them below 0 or above 255
// until they are clamped.
struct RGB
{
    int r, g, b;
};

inline uint64_t ReadBigEndian64(const uint8_t* bytes)
{
    // Built by shifting, so the result does not depend on the processor's byte order; the first
    // byte ends in bits 63 to 56.
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// Writes pixel i of the block, in row-major order.
inline void Store(uint8_t* colorOut, uint8_t* alphaOut, int i, RGB color, bool transparent)
{
    // Pixel 6 is column 1, row 2, and lands at 2 * 4 + 1 = 9.
    int at = (i % 4) * 4 + i / 4;
    if (transparent)
        color = {0, 0, 0};
    colorOut[at * 3 + 0] = Clamp255(color.r);
    colorOut[at * 3 + 1] = Clamp255(color.g);
    colorOut[at * 3 + 2] = Clamp255(color.b);
    // A null alphaOut means the caller gets its alpha elsewhere or needs none.
    if (alphaOut != nullptr)
        alphaOut[at] = transparent ? 0 : 255;
}

// Four paint colours chosen by pixel index (T and H modes).
void DecodePaints(uint64_t block, const RGB paints[4], uint8_t* colorOut, uint8_t* alphaOut, bool punchThrough,
                  bool opaque)
{
    for (int i = 0; i < 16; ++i)
    {
        int index = PixelIndex(block, i);
        Store(colorOut, alphaOut, i, paints[index], punchThrough && !opaque && index == kTransparentIndex);
    }
}

// Red's 4 bits lie on both sides of bit 58. Bits 63 to 61 and bit 58 carry no colour, since they
// are what pushes the red sum out of range and so selects this mode. Bits 60-59 = 2 and 57-56 = 1
// give red 9, widened to 153.
void DecodeTMode(uint64_t block, uint8_t* colorOut, uint8_t* alphaOut, bool punchThrough, bool opaque)
{
    RGB base1 = {Extend4(Bits(block, 60, 2) << 2 | Bits(block, 57, 2)), Extend4(Bits(block, 55, 4)),
                 Extend4(Bits(block, 51, 4))};
    RGB base2 = {Extend4(Bits(block, 47, 4)), Extend4(Bits(block, 43, 4)), Extend4(Bits(block, 39, 4))};
    // Bit 33 is stepped over because it is the differential bit or opaque flag. Bits 35-34 = 2 and
    // bit 32 = 1 give entry 5, a distance of 32.
    int d = kDistances[Bits(block, 35, 2) << 1 | Bits(block, 32, 1)];
    RGB paints[4] = {base1,
                     {base2.r + d, base2.g + d, base2.b + d},
                     base2,
                     {base2.r - d, base2.g - d, base2.b - d}};
    for (RGB& paint : paints)
        paint = {Clamp255(paint.r), Clamp255(paint.g), Clamp255(paint.b)};
    DecodePaints(block, paints, colorOut, alphaOut, punchThrough, opaque);
}

// Here the green sum overflows, so bits 55 to 53 and bit 50 are left out of the colours, and bit
// 63 stays free to keep red in range.
void DecodeHMode(uint64_t block, uint8_t* colorOut, uint8_t* alphaOut, bool punchThrough, bool opaque)
{
    RGB base1 = {Extend4(Bits(block, 62, 4)), Extend4(Bits(block, 58, 3) << 1 | Bits(block, 52, 1)),
                 Extend4(Bits(block, 51, 1) << 3 | Bits(block, 49, 3))};
    RGB base2 = {Extend4(Bits(block, 46, 4)), Extend4(Bits(block, 42, 4)), Extend4(Bits(block, 38, 4))};
    // The lowest bit of the distance index is not stored but follows from which base colour is
    // larger, with equality giving 1. With bits 34 and 32 both set, the entry is 7 (64) if base1
    // is at least base2, otherwise 6 (41). Swapping the bases therefore changes the distance.
    int order = (base1.r << 16 | base1.g << 8 | base1.b) >= (base2.r << 16 | base2.g << 8 | base2.b) ? 1 : 0;
    int d = kDistances[Bits(block, 34, 1) << 2 | Bits(block, 32, 1) << 1 | order];
    RGB paints[4] = {{base1.r + d, base1.g + d, base1.b + d},
                     {base1.r - d, base1.g - d, base1.b - d},
                     {base2.r + d, base2.g + d, base2.b + d},
                     {base2.r - d, base2.g - d, base2.b - d}};
    for (RGB& paint : paints)
        paint = {Clamp255(paint.r), Clamp255(paint.g), Clamp255(paint.b)};
    DecodePaints(block, paints, colorOut, alphaOut, punchThrough, opaque);
}

// Planar blocks are always opaque.
void DecodePlanarMode(uint64_t block, uint8_t* colorOut, uint8_t* alphaOut)
{
    // Three colours span a gradient: o at pixel (0, 0), h at column 4 and v at row 4, both just
    // outside the block. Red and blue have 6 bits and green 7, gathered around the bits that
    // select the mode.
    RGB o = {Extend6(Bits(block, 62, 6)), Extend7(Bits(block, 56, 1) << 6 | Bits(block, 54, 6)),
             Extend6(Bits(block, 48, 1) << 5 | Bits(block, 44, 2) << 3 | Bits(block, 41, 3))};
    RGB h = {Extend6(Bits(block, 38, 5) << 1 | Bits(block, 32, 1)), Extend7(Bits(block, 31, 7)),
             Extend6(Bits(block, 24, 6))};
    RGB v = {Extend6(Bits(block, 18, 6)), Extend7(Bits(block, 12, 7)), Extend6(Bits(block, 5, 6))};
    for (int i = 0; i < 16; ++i)
    {
        int x = i / 4, y = i % 4;
        // The weights are in quarters and the added 2 rounds. With o = 0, h = 255 and v = 0,
        // column 3 of row 0 gives (765 + 2) >> 2 = 191. Far corners can leave 0 to 255, for
        // example -127 for o = 255 and h = v = 0 at (3, 3), and rely on the clamp in Store.
        RGB color = {(x * (h.r - o.r) + y * (v.r - o.r) + 4 * o.r + 2) >> 2,
                     (x * (h.g - o.g) + y * (v.g - o.g) + 4 * o.g + 2) >> 2,
                     (x * (h.b - o.b) + y * (v.b - o.b) + 4 * o.b + 2) >> 2};
        Store(colorOut, alphaOut, i, color, false);
    }
}

// Individual and differential modes: two sub-blocks side by side, or one above the other
// when flipped, each with a base colour and a modifier table.
void DecodeSubBlocks(uint64_t block, RGB base1, RGB base2, uint8_t* colorOut, uint8_t* alphaOut, bool punchThrough,
                     bool opaque)
{
    int tables[2] = {Bits(block, 39, 3), Bits(block, 36, 3)};
    bool flip = Bits(block, 32, 1) != 0;
    for (int i = 0; i < 16; ++i)
    {
        int x = i / 4, y = i % 4;
        // Flipped blocks split into upper and lower two rows, others into left and right two
        // columns.
        int sub = flip ? (y >= 2) : (x >= 2);
        RGB base = sub ? base2 : base1;
        int index = PixelIndex(block, i);
        // One modifier is added to all three channels, so pixels of a sub-block differ in
        // brightness: table 0 with index 3 takes 8 off each channel.
        int modifier = kIntensityModifiers[tables[sub]][index];
        bool transparent = false;
        if (punchThrough && !opaque)
        {
            // Without the opaque flag the small modifiers are 0 and index 2 is transparent.
            transparent = index == kTransparentIndex;
            // Index 0 then shows the base colour itself, while indices 1 and 3 keep their large
            // modifiers.
            if (index == 0)
                modifier = 0;
        }
        Store(colorOut, alphaOut, i, {base.r + modifier, base.g + modifier, base.b + modifier}, transparent);
    }
}

void DecodeAlphaBlock(uint64_t block, uint8_t* alphaOut)
{
    int base = Bits(block, 63, 8);
    int multiplier = Bits(block, 55, 4);
    const int* modifiers = kAlphaModifiers[Bits(block, 51, 4)];
    for (int i = 0; i < 16; ++i)
    {
        // The indices follow the 16 header bits from the top down: pixel 0 has bits 47 to 45 and
        // pixel 15 bits 2 to 0.
        int index = Bits(block, 47 - 3 * i, 3);
        // Base 100, multiplier 3, table 13 and index 3 give 100 - 30 = 70. A multiplier of 0 gives
        // the whole block the base value.
        alphaOut[(i % 4) * 4 + i / 4] = Clamp255(base + modifiers[index] * multiplier);
    }
}

enum ETC2Variant
{
    kVariantRGB,
    kVariantRGBA1,
    kVariantRGBA8
};

template <ETC2Variant Variant>
void DecompressETC2(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                    int destinationHeight)
{
    if (destination == nullptr || source == nullptr || width <= 0 || height <= 0)
        return;
    constexpr TextureFormat format = Variant == kVariantRGB     ? kTexFormatETC2_RGB
                                     : Variant == kVariantRGBA1 ? kTexFormatETC2_RGBA1
                                                                : kTexFormatETC2_RGBA8;
    constexpr uint64_t blockBytes = Variant == kVariantRGBA8 ? 16 : 8;
    // The data the image is given by the size rules; blocks past it are left alone.
    uint64_t available = ComputeCompressedImageSize(width, height, format);
    // Partial blocks count as whole ones, so a width of 6 needs 2. Adding in 64 bits keeps widths
    // near the int limit from overflowing.
    int blocksAcross = (int)(((int64_t)width + 3) / 4);
    int blocksDown = (int)(((int64_t)height + 3) / 4);
    uint8_t colors[16 * 3];
    uint8_t alphas[16];
    uint64_t offset = 0;
    for (int blockY = 0; blockY < blocksDown; ++blockY)
        for (int blockX = 0; blockX < blocksAcross; ++blockX, offset += blockBytes)
        {
            // Returning is enough because the offset only grows. With 18 bytes for a 6x6 image,
            // the blocks at 0 and 8 are decoded, and the one at 16 would end at 24, so decoding
            // stops there.
            if (offset + blockBytes > available)
                return;
            const uint8_t* bytes = source + offset;
            if constexpr (Variant == kVariantRGBA8)
            {
                // The alpha half comes first in the block. The colour half is decoded with a null
                // alpha pointer so that it cannot overwrite these values.
                DecodeAlphaBlock(ReadBigEndian64(bytes), alphas);
                DecodeETCBlock(ReadBigEndian64(bytes + 8), colors, nullptr, false);
            }
            else if constexpr (Variant == kVariantRGBA1)
                DecodeETCBlock(ReadBigEndian64(bytes), colors, alphas, true);
            else
                DecodeETCBlock(ReadBigEndian64(bytes), colors, nullptr, false);

            // Destination height 6 leaves 2 rows for the second row of blocks. A block wholly
            // outside gets 0 rows or columns, yet the offset still moves past it.
            int rows = (int)std::clamp<int64_t>((int64_t)destinationHeight - blockY * 4, 0, 4);
            int columns = (int)std::clamp<int64_t>((int64_t)destinationWidth - blockX * 4, 0, 4);
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < columns; ++x)
                {
                    // The size_t at the front makes the whole index wide, since pixels times 4 may
                    // exceed an int in large images.
                    uint8_t* out = destination + (((size_t)blockY * 4 + y) * destinationWidth + blockX * 4 + x) * 4;
                    const uint8_t* color = colors + (y * 4 + x) * 3;
                    out[0] = color[0];
                    out[1] = color[1];
                    out[2] = color[2];
                    // For the plain RGB variant alphas is never filled, so it must not be read.
                    out[3] = Variant == kVariantRGB ? 255 : alphas[y * 4 + x];
                }
        }
}
}

void DecodeETCBlock(uint64_t block, uint8_t* colorOut, uint8_t* alphaOut, bool punchThrough)
{
    // With punch-through the differential bit is the opaque flag and the layout is always
    // differential.
    bool differentialBit = Bits(block, 33, 1) != 0;
    bool opaque = !punchThrough || differentialBit;
    // Without the differential bit, both base colours have 4 bits per channel of their own, and no
    // sum can select another mode.
    if (!punchThrough && !differentialBit)
    {
        RGB base1 = {Extend4(Bits(block, 63, 4)), Extend4(Bits(block, 55, 4)), Extend4(Bits(block, 47, 4))};
        RGB base2 = {Extend4(Bits(block, 59, 4)), Extend4(Bits(block, 51, 4)), Extend4(Bits(block, 43, 4))};
        return DecodeSubBlocks(block, base1, base2, colorOut, alphaOut, punchThrough, opaque);
    }
    int r = Bits(block, 63, 5), g = Bits(block, 55, 5), b = Bits(block, 47, 5);
    // The second base is the first plus a signed 3-bit difference, from -4 to 3. A sum outside 0
    // to 31 is no colour but a mode signal: red 30 + 3 = 33 selects the T mode.
    int r2 = r + SignExtend3(Bits(block, 58, 3));
    int g2 = g + SignExtend3(Bits(block, 50, 3));
    int b2 = b + SignExtend3(Bits(block, 42, 3));
    if (r2 < 0 || r2 > 31)
        return DecodeTMode(block, colorOut, alphaOut, punchThrough, opaque);
    // The order of these tests is part of the format: green counts only when red is in range, and
    // blue only when both are.
    if (g2 < 0 || g2 > 31)
        return DecodeHMode(block, colorOut, alphaOut, punchThrough, opaque);
    if (b2 < 0 || b2 > 31)
        return DecodePlanarMode(block, colorOut, alphaOut);
    RGB base1 = {Extend5(r), Extend5(g), Extend5(b)};
    RGB base2 = {Extend5(r2), Extend5(g2), Extend5(b2)};
    DecodeSubBlocks(block, base1, base2, colorOut, alphaOut, punchThrough, opaque);
}

void DecompressETC2RGB(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                       int destinationHeight)
{
    DecompressETC2<kVariantRGB>(destination, source, width, height, destinationWidth, destinationHeight);
}

// Alpha is either 0 or 255 here, as it comes from the transparent index alone.
void DecompressETC2RGBA1(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                         int destinationHeight)
{
    DecompressETC2<kVariantRGBA1>(destination, source, width, height, destinationWidth, destinationHeight);
}

void DecompressETC2RGBA8(uint8_t* destination, const uint8_t* source, int width, int height, int destinationWidth,
                         int destinationHeight)
{
    DecompressETC2<kVariantRGBA8>(destination, source, width, height, destinationWidth, destinationHeight);
}
