// Row routines of their own between the standard layouts. Their colour channels come out
// as the generic recipe's; widening alpha replicates its bits instead of leaving the new
// low bits 0, so that opaque stays opaque.

#include <bit>

#include "Runtime/Graphics/Image/BlitOperation.h"
#include "Runtime/Graphics/Image/BlitPixelAccess.h"

namespace
{
// A layout as compile-time constants, with no data of its own: the masks apply to the pixel read
// as a little-endian integer, and a zero alpha mask means the layout has none.
template <uint32_t Red, uint32_t Green, uint32_t Blue, uint32_t Alpha, int Bytes>
struct StandardLayout
{
    static constexpr uint32_t kRed = Red;
    static constexpr uint32_t kGreen = Green;
    static constexpr uint32_t kBlue = Blue;
    static constexpr uint32_t kAlpha = Alpha;
    static constexpr int kBytes = Bytes;
};

using RGB332 = StandardLayout<0xE0, 0x1C, 0x3, 0, 1>;
using RGB565 = StandardLayout<0xF800, 0x7E0, 0x1F, 0, 2>;
using RGB888 = StandardLayout<0xFF0000, 0xFF00, 0xFF, 0, 3>;
using ARGB1555 = StandardLayout<0x7C00, 0x3E0, 0x1F, 0x8000, 2>;
using ARGB4444 = StandardLayout<0xF00, 0xF0, 0xF, 0xF000, 2>;
using ARGB8888 = StandardLayout<0xFF0000, 0xFF00, 0xFF, 0xFF000000, 4>;

constexpr int TopBit(uint32_t mask)
{
    // 0x7E0 has top bit 10, low bit 5 and width 6. An empty mask would give -1 here and 32 in
    // LowBit, neither of them a bit position, so the users of both deal with a zero mask first.
    return 31 - std::countl_zero(mask);
}
constexpr int LowBit(uint32_t mask)
{
    return std::countr_zero(mask);
}
constexpr int MaskWidth(uint32_t mask)
{
    return mask == 0 ? 0 : TopBit(mask) - LowBit(mask) + 1;
}

// The generic recipe with the shift known at compile time. With both masks doubled into
// the upper half it converts two 16-bit pixels of one word at once: the top bits stay
// aligned, so neither pixel reaches into the other.
template <uint32_t SourceMask, uint32_t DestinationMask>
inline uint32_t MoveChannel(uint32_t pixel)
{
    if constexpr (SourceMask == 0 || DestinationMask == 0)
        return 0;
    else
    {
        // RGB565 green into RGB332 goes from top bit 10 to 4: the pixel moves right by 6 and the
        // mask is 0x1F & 0x1C = 0x1C. For a pair, green from RGB565 to ARGB1555 has the masks
        // 0x07E007E0 and 0x03E003E0, still a single shift by 1.
        constexpr int shift = TopBit(DestinationMask) - TopBit(SourceMask);
        if constexpr (shift >= 0)
            return (pixel << shift) & ((SourceMask << shift) & DestinationMask);
        else
            return (pixel >> -shift) & ((SourceMask >> -shift) & DestinationMask);
    }
}

template <int SourceWidth, int DestinationWidth>
constexpr uint32_t ReplicateBits(uint32_t value)
{
    // Appends copies of the value until the destination width is reached, then drops the surplus
    // low bits. Four bits 0xA become 0xAA and a single 1 becomes 0xFF in eight bits. The value
    // must fit in SourceWidth bits, or the copies would overlap.
    uint32_t result = value;
    int filled = SourceWidth;
    for (; filled < DestinationWidth; filled += SourceWidth)
        result = result << SourceWidth | value;
    return result >> (filled - DestinationWidth);
}

template <class Source, class Destination>
inline uint32_t MoveAlpha(uint32_t pixel)
{
    constexpr uint32_t from = Source::kAlpha;
    constexpr uint32_t to = Destination::kAlpha;
    // Four cases: no source alpha gives an opaque pixel, no destination alpha gives 0, widening
    // replicates, and an equal or narrower width keeps the top bits. From ARGB8888 to ARGB1555,
    // alpha 0x80 therefore becomes 1 and 0x7F becomes 0.
    if constexpr (from == 0)
        return to;
    else if constexpr (to == 0)
        return 0;
    else if constexpr (MaskWidth(to) > MaskWidth(from))
        return ReplicateBits<MaskWidth(from), MaskWidth(to)>((pixel & from) >> LowBit(from)) << LowBit(to);
    else
        return MoveChannel<from, to>(pixel);
}

template <class Source, class Destination>
inline uint32_t ConvertStandard(uint32_t pixel)
{
    return MoveChannel<Source::kRed, Destination::kRed>(pixel) |
           MoveChannel<Source::kGreen, Destination::kGreen>(pixel) |
           MoveChannel<Source::kBlue, Destination::kBlue>(pixel) | MoveAlpha<Source, Destination>(pixel);
}

// Two 16-bit pixels in one 32-bit word.
template <class Source, class Destination>
inline uint32_t ConvertStandardPair(uint32_t pair)
{
    // Multiplying by 0x10001 repeats a 16-bit mask in the upper half. Alpha is converted for each
    // pixel on its own, because replication works from the width of one mask, and a doubled mask
    // would span both pixels.
    uint32_t colour = MoveChannel<Source::kRed * 0x10001u, Destination::kRed * 0x10001u>(pair) |
                      MoveChannel<Source::kGreen * 0x10001u, Destination::kGreen * 0x10001u>(pair) |
                      MoveChannel<Source::kBlue * 0x10001u, Destination::kBlue * 0x10001u>(pair);
    return colour | MoveAlpha<Source, Destination>(pair & 0xFFFF) |
           MoveAlpha<Source, Destination>(pair >> 16) << 16;
}

template <class Source, class Destination>
void ConvertStandardRow(const BlitOperation&, const BlitRow& row)
{
    constexpr int sourceBytes = Source::kBytes;
    constexpr int destinationBytes = Destination::kBytes;
    const uint8_t* source = row.source;
    uint8_t* destination = row.destination;
    int count = row.count;
    if constexpr (sourceBytes == 2 && destinationBytes == 2)
    {
        // Whole words when both rows sit alike within a word: a leading and a trailing
        // pixel go alone.
        if ((((uintptr_t)source ^ (uintptr_t)destination) & 3) == 0)
        {
            // As both addresses agree in their low two bits, one pixel brings both to a word
            // boundary. A row of 6 that starts 2 bytes past one goes as a single pixel, two pairs
            // and a last single pixel. The count test keeps an empty row untouched.
            if (((uintptr_t)source & 2) != 0 && count > 0)
            {
                WriteBlitPixel<2>(destination, ConvertStandard<Source, Destination>(ReadBlitPixel<2>(source)));
                source += 2;
                destination += 2;
                --count;
            }
            for (; count >= 2; count -= 2, source += 4, destination += 4)
                WriteBlitPixel<4>(destination, ConvertStandardPair<Source, Destination>(ReadBlitPixel<4>(source)));
        }
    }
    // Takes what the pair loop left, or the whole row when that loop did not run; source,
    // destination and count have already moved on accordingly.
    for (int i = 0; i < count; ++i)
        WriteBlitPixel<destinationBytes>(
            destination + (size_t)i * destinationBytes,
            ConvertStandard<Source, Destination>(ReadBlitPixel<sourceBytes>(source + (size_t)i * sourceBytes)));
}

template <class Source, class Destination>
void ConvertStandardNearestRow(const BlitOperation&, const BlitRow& row)
{
    // Held locally: the writes through the row's pointers could alias its fields.
    const int count = row.count;
    const uint32_t xStep = row.xStep;
    uint32_t x = row.x;
    for (int i = 0; i < count; ++i, x += xStep)
    {
        uint32_t pixel = ReadBlitPixel<Source::kBytes>(row.source + (size_t)(x >> 16) * Source::kBytes);
        WriteBlitPixel<Destination::kBytes>(row.destination + (size_t)i * Destination::kBytes,
                                            ConvertStandard<Source, Destination>(pixel));
    }
}

// One channel of a bilinear step with WeightBits-bit weights.
template <uint32_t Mask, int WeightBits>
inline uint32_t BlendChannel(uint32_t a, uint32_t b, uint32_t weight)
{
    if constexpr (Mask == 0)
        return 0;
    else
    {
        // Brought down to bit 0 first, so that the fraction is cut off within the channel and the
        // top byte does not overflow the signed arithmetic in BlendBlit.
        constexpr int low = LowBit(Mask);
        return BlendBlit<WeightBits>((a & Mask) >> low, (b & Mask) >> low, weight) << low;
    }
}

template <class Layout, int WeightBits>
inline uint32_t BlendPixel(uint32_t a, uint32_t b, uint32_t weight)
{
    // With 8-bit weights a product sum is at most 255 * 256 = 65280, so it stays in its 16-bit
    // lane. Values 0x10 and 0x30 with weight 64 give (16 * 192 + 48 * 64) >> 8 = 24, just as
    // BlendBlit does. The masks afterwards remove the fraction bits that the upper lane shifts
    // down.
    if constexpr (WeightBits == 8 && MaskWidth(Layout::kRed) == 8 && MaskWidth(Layout::kGreen) == 8)
    {
        // Byte channels: two at a time in alternate bytes, each product fits in 16 bits.
        uint32_t even = ((a & 0x00FF00FFu) * (256 - weight) + (b & 0x00FF00FFu) * weight) >> 8;
        uint32_t odd = ((a >> 8 & 0x00FF00FFu) * (256 - weight) + (b >> 8 & 0x00FF00FFu) * weight) >> 8;
        return (even & 0x00FF00FFu) | (odd & 0x00FF00FFu) << 8;
    }
    else
        return BlendChannel<Layout::kRed, WeightBits>(a, b, weight) |
               BlendChannel<Layout::kGreen, WeightBits>(a, b, weight) |
               BlendChannel<Layout::kBlue, WeightBits>(a, b, weight) |
               BlendChannel<Layout::kAlpha, WeightBits>(a, b, weight);
}

// Bilinear with coarse weights; ARGB1555 takes its alpha from the upper-left pixel.
template <class Layout, int WeightBits>
void FilteredStandardRow(const BlitOperation&, const BlitRow& row)
{
    // Held locally: the writes through the row's pointers could alias its fields.
    const int count = row.count;
    const uint32_t xStep = row.xStep;
    constexpr int bytes = Layout::kBytes;
    constexpr uint32_t weightMask = (1u << WeightBits) - 1;
    constexpr bool oneBitAlpha = MaskWidth(Layout::kAlpha) == 1;
    // Keeps the top WeightBits of the fraction: with 5 bits, 0x8000 becomes 16 of 32, one half.
    const uint32_t fy = row.yFraction >> (16 - WeightBits);
    uint32_t x = row.x;
    int i = 0;
#if defined(__SSE2__)
    if constexpr (bytes == 4 && WeightBits == 8)
    {
        // The helper coarsens the weights itself, so it gets the full yFraction and not fy.
        // ARGB8888 uses all four bytes, hence the full mask.
        i = FilterWholeBytePixelPairs<8>(row.destination, row.source, row.nextSource, x, xStep, count,
                                         row.lastColumn, row.yFraction, 0xFFFFFFFFu);
        x += (uint32_t)i * xStep;
    }
#endif
    for (; i < count; ++i, x += xStep)
    {
        BilinearTexels texels = FindBilinearTexels<bytes>(row.source, row.nextSource, x, row.lastColumn);
        uint32_t a0 = ReadBlitPixel<bytes>(texels.topLeft), a1 = ReadBlitPixel<bytes>(texels.topRight);
        uint32_t b0 = ReadBlitPixel<bytes>(texels.bottomLeft), b1 = ReadBlitPixel<bytes>(texels.bottomRight);
        uint32_t fx = (x >> (16 - WeightBits)) & weightMask;
        uint32_t top = BlendPixel<Layout, WeightBits>(a0, a1, fx);
        uint32_t bottom = BlendPixel<Layout, WeightBits>(b0, b1, fx);
        uint32_t result = BlendPixel<Layout, WeightBits>(top, bottom, fy);
        // Rounding down would turn a blend of alpha 1 and 0 into 0 for any weight strictly between
        // the ends, so the blended bit is replaced by that of a0.
        if constexpr (oneBitAlpha)
            result = (result & ~Layout::kAlpha) | (a0 & Layout::kAlpha);
        WriteBlitPixel<bytes>(row.destination + (size_t)i * bytes, result);
    }
}

template <class Source, class Destination>
BlitRowRoutine PickStandardPair(bool nearest)
{
    return nearest ? ConvertStandardNearestRow<Source, Destination> : ConvertStandardRow<Source, Destination>;
}

template <class Source>
BlitRowRoutine PickStandardDestination(int destination, bool nearest)
{
    // Each case must pair the constant with the layout of the same masks, as the routine returned
    // never looks at the operation's descriptions.
    switch (destination)
    {
    case kStandardRGB332: return PickStandardPair<Source, RGB332>(nearest);
    case kStandardRGB565: return PickStandardPair<Source, RGB565>(nearest);
    case kStandardRGB888: return PickStandardPair<Source, RGB888>(nearest);
    case kStandardARGB1555: return PickStandardPair<Source, ARGB1555>(nearest);
    case kStandardARGB4444: return PickStandardPair<Source, ARGB4444>(nearest);
    case kStandardARGB8888: return PickStandardPair<Source, ARGB8888>(nearest);
    default: return nullptr;
    }
}
}

BlitRowRoutine StandardConvertRowRoutine(int sourceStandard, int destinationStandard, bool nearest)
{
    // Equal layouts have nothing to convert; on null, BuildBlitOperation takes the generic
    // routine.
    if (sourceStandard == destinationStandard)
        return nullptr;
    switch (sourceStandard)
    {
    case kStandardRGB332: return PickStandardDestination<RGB332>(destinationStandard, nearest);
    case kStandardRGB565: return PickStandardDestination<RGB565>(destinationStandard, nearest);
    case kStandardRGB888: return PickStandardDestination<RGB888>(destinationStandard, nearest);
    case kStandardARGB1555: return PickStandardDestination<ARGB1555>(destinationStandard, nearest);
    case kStandardARGB4444: return PickStandardDestination<ARGB4444>(destinationStandard, nearest);
    case kStandardARGB8888: return PickStandardDestination<ARGB8888>(destinationStandard, nearest);
    default: return nullptr;
    }
}

BlitRowRoutine StandardFilteredRowRoutine(int standard)
{
    switch (standard)
    {
    // The second argument is the number of weight bits. Only 8 bits lead to the byte-wise blend in
    // BlendPixel and, for 4-byte pixels, to the SSE2 pairs.
    case kStandardRGB565: return FilteredStandardRow<RGB565, 5>;
    case kStandardRGB888: return FilteredStandardRow<RGB888, 8>;
    case kStandardARGB1555: return FilteredStandardRow<ARGB1555, 5>;
    case kStandardARGB4444: return FilteredStandardRow<ARGB4444, 4>;
    case kStandardARGB8888: return FilteredStandardRow<ARGB8888, 8>;
    default: return nullptr;
    }
}
