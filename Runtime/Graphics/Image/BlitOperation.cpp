/*
 * Plans how pixels of one layout become pixels of another and picks the routine that does so for a
 * whole destination row. BuildBlitOperation stores both layouts, lets PlanRecipes turn their
 * channel masks into shift-and-mask recipes, then prefers a dedicated routine of the standard
 * layouts and falls back on GenericBlitRowRoutine. The generic routines are templates on pixel
 * size, stepping and term count, so those choices are made once and not per pixel. The row
 * routines only read the operation and keep no state between rows.
 */
#include "Runtime/Graphics/Image/BlitOperation.h"

#include "Runtime/Graphics/Image/BlitPixelAccess.h"

namespace
{
// The channel moved so that its top bit meets the destination's; masked with the source
// mask moved the same way, so no bit of a neighbouring channel leaks in. Narrowing drops
// low bits, widening leaves them 0.
BlitChannelRecipe AlignChannel(uint32_t sourceMask, int sourceTop, uint32_t destinationMask, int destinationTop)
{
    if (sourceMask == 0 || destinationMask == 0)
        return {0, 0, 0};
    // RGB565 red (mask 0xF800, top bit 15) into 0xFF0000 (top bit 23) gives a left shift of 8 and
    // the mask 0xF80000. The way back gives a right shift of 8 and the mask 0xFF00 & 0xF800 =
    // 0xF800, which drops the three lowest bits.
    int shift = destinationTop - sourceTop;
    if (shift >= 0)
        return {(uint8_t)shift, 0, (sourceMask << shift) & destinationMask};
    return {0, (uint8_t)-shift, (sourceMask >> -shift) & destinationMask};
}

void PlanRecipes(BlitOperation& operation)
{
    const PixelFormatDesc& source = operation.source;
    const PixelFormatDesc& destination = operation.destination;
    bool luminanceDestination = destination.IsLuminance();
    // A luminance source hands its intensity out as red, green and blue.
    uint32_t sourceIntensity = source.ChannelMask(kPixelChannelBlue);
    int sourceIntensityTop = source.channelTopBits[kPixelChannelBlue];
    for (int channel = kPixelChannelBlue; channel <= kPixelChannelRed; ++channel)
    {
        uint32_t sourceMask = source.IsLuminance() ? sourceIntensity : source.ChannelMask(channel);
        int sourceTop = source.IsLuminance() ? sourceIntensityTop : source.channelTopBits[channel];
        // A luminance destination takes two steps: red, green and blue each move to bits 0 to 7
        // here, whatever the destination's masks, and the luminance recipe below carries the
        // combined intensity to its final place.
        if (luminanceDestination)
            operation.channels[channel] = AlignChannel(sourceMask, sourceTop, 0xFF, 7);
        else
            operation.channels[channel] = AlignChannel(sourceMask, sourceTop, destination.ChannelMask(channel),
                                                       destination.channelTopBits[channel]);
    }
    operation.luminance = {0, 0, 0};
    if (luminanceDestination)
        operation.luminance =
            AlignChannel(0xFF, 7, destination.blueMask, destination.channelTopBits[kPixelChannelBlue]);
    operation.channels[kPixelChannelAlpha] =
        AlignChannel(source.alphaMask, source.channelTopBits[kPixelChannelAlpha], destination.alphaMask,
                     destination.channelTopBits[kPixelChannelAlpha]);
    // The fill and the alpha recipe exclude each other. Without source alpha the recipe is empty
    // and the fill sets the destination's whole alpha; with source alpha the fill is 0, so it
    // cannot overwrite converted bits.
    operation.alphaFill = source.alphaMask == 0 ? destination.alphaMask : 0;
}

// The recipes into a luminance layout, copied so that the row loops keep them in registers.
struct LuminanceRecipes
{
    BlitChannelRecipe blue, green, red, alpha, luminance;
    uint32_t fill;
    explicit LuminanceRecipes(const BlitOperation& operation)
        : blue(operation.channels[kPixelChannelBlue]), green(operation.channels[kPixelChannelGreen]),
          red(operation.channels[kPixelChannelRed]), alpha(operation.channels[kPixelChannelAlpha]),
          luminance(operation.luminance), fill(operation.alphaFill)
    {
    }
    uint32_t Convert(uint32_t pixel) const
    {
        // The recipes mask with at most 0xFF, so each index lies in 0 to 255. Columns 2, 1 and 0
        // go with red, green and blue.
        uint32_t intensity = LuminanceTable[red.Apply(pixel)][2] + LuminanceTable[green.Apply(pixel)][1] +
                             LuminanceTable[blue.Apply(pixel)][0];
        return luminance.Apply(intensity) | alpha.Apply(pixel) | fill;
    }
};

// Into any other layout, channels whose recipes share both shifts are applied as one term
// with the union of their masks: the same bits come out with fewer operations (a swap of
// red and blue between 32-bit layouts takes three terms, not four).
struct MergedRecipes
{
    BlitChannelRecipe terms[kPixelChannelCount];
    int count;
    uint32_t fill;

    // Ends with at most one term per channel. RGB565 into ARGB1555 needs two: red and green both
    // move right by 1 and share the mask 0x7FE0, blue stays put with 0x1F. The pixel 0xF81F
    // becomes 0x7C00 | 0x1F, and the fill 0x8000 makes it 0xFC1F.
    explicit MergedRecipes(const BlitOperation& operation) : terms(), count(0), fill(operation.alphaFill)
    {
        for (const BlitChannelRecipe& recipe : operation.channels)
        {
            if (recipe.mask == 0)
                continue;
            int term = 0;
            while (term < count &&
                   (terms[term].leftShift != recipe.leftShift || terms[term].rightShift != recipe.rightShift))
                ++term;
            if (term == count)
                terms[count++] = {recipe.leftShift, recipe.rightShift, 0};
            terms[term].mask |= recipe.mask;
        }
    }

    // Terms must be at least count, or the channels of the last terms are lost. A larger number
    // gives the same result, because the constructor leaves spare terms with a zero mask.
    template <int Terms>
    uint32_t Convert(uint32_t pixel) const
    {
        uint32_t result = fill;
        for (int term = 0; term < Terms; ++term)
            result |= terms[term].Apply(pixel);
        return result;
    }
};

// Convert turns one pixel value.
template <int SourceBytes, int DestinationBytes, bool Nearest, class Convert>
inline void ConvertPixels(const BlitRow& row, const Convert& convert)
{
    // Held locally: the writes through the row's pointers could alias its fields.
    const int count = row.count;
    const uint32_t xStep = row.xStep;
    const uint8_t* source = row.source;
    uint8_t* destination = row.destination;
    if constexpr (Nearest)
    {
        // The whole part of the 16.16 position is the source column: from 0x8000 in steps of
        // 0x18000, the positions 0.5, 2.0 and 3.5 read columns 0, 2 and 3. Nothing here clamps, so
        // x and xStep must keep the last position inside the row.
        uint32_t x = row.x;
        for (int i = 0; i < count; ++i, x += xStep)
            WriteBlitPixel<DestinationBytes>(destination + (size_t)i * DestinationBytes,
                                             convert(ReadBlitPixel<SourceBytes>(source + (size_t)(x >> 16) * SourceBytes)));
    }
    else
    {
        for (int i = 0; i < count; ++i)
            WriteBlitPixel<DestinationBytes>(destination + (size_t)i * DestinationBytes,
                                             convert(ReadBlitPixel<SourceBytes>(source + (size_t)i * SourceBytes)));
    }
}

// The recipes are merged anew for each row into a local object, a small cost per row that spares
// the pixel loop from reading the operation. Terms comes from the count GenericBlitRowRoutine
// found for the same operation.
template <int SourceBytes, int DestinationBytes, bool Nearest, int Terms>
void ConvertRow(const BlitOperation& operation, const BlitRow& row)
{
    const MergedRecipes recipes(operation);
    ConvertPixels<SourceBytes, DestinationBytes, Nearest>(
        row, [&recipes](uint32_t pixel) { return recipes.template Convert<Terms>(pixel); });
}

template <int SourceBytes, int DestinationBytes, bool Nearest>
void ConvertLuminanceRow(const BlitOperation& operation, const BlitRow& row)
{
    const LuminanceRecipes recipes(operation);
    ConvertPixels<SourceBytes, DestinationBytes, Nearest>(
        row, [&recipes](uint32_t pixel) { return recipes.Convert(pixel); });
}

// Resizes without converting: pixels are copied whole, bits outside the channels included, so
// source and destination must share one layout.
template <int Bytes>
void NearestCopyRow(const BlitOperation&, const BlitRow& row)
{
    // Held locally: the writes through the row's pointers could alias its fields.
    const int count = row.count;
    const uint32_t xStep = row.xStep;
    uint32_t x = row.x;
    for (int i = 0; i < count; ++i, x += xStep)
        memcpy(row.destination + (size_t)i * Bytes, row.source + (size_t)(x >> 16) * Bytes, Bytes);
}

// Every channel is filtered as an 8-bit working value: the pixel moved so that the
// channel's top bit lands on bit 7, low 8 bits kept; the result is moved back and masked
// with the part of the channel those 8 bits cover.
struct FilterChannel
{
    // The channel's top bit less 7, negative for a channel that ends below bit 7. RGB565 blue has
    // top bit 4 and gets -3: Work moves it up by 3 and Back down again. The sign is tested because
    // shifting by a negative amount is undefined.
    int shiftDown;
    uint32_t mask;
    uint32_t Work(uint32_t pixel) const
    {
        return (shiftDown >= 0 ? pixel >> shiftDown : pixel << -shiftDown) & 0xFF;
    }
    uint32_t Back(uint32_t value) const { return (shiftDown >= 0 ? value << shiftDown : value >> -shiftDown) & mask; }
};

// Layouts whose channels are whole bytes filter each byte on its own, with the same
// arithmetic; bytes outside every channel come out 0.
bool ChannelsAreWholeBytes(const PixelFormatDesc& desc, uint32_t& usedBytes)
{
    // Meaningful to the caller only after a true answer; on false it holds just the channels seen
    // so far.
    usedBytes = 0;
    for (int channel = 0; channel < kPixelChannelCount; ++channel)
    {
        uint32_t mask = desc.ChannelMask(channel);
        if (mask == 0)
            continue;
        if (std::popcount(mask) != 8 || std::countr_zero(mask) % 8 != 0)
            return false;
        usedBytes |= mask;
    }
    return true;
}

template <int Bytes>
void FilteredRowByBytes(const BlitRow& row, uint32_t usedMask)
{
    // Held locally: the writes through the row's pointers could alias its fields.
    const int count = row.count;
    const uint32_t xStep = row.xStep;
    uint8_t keep[4];
    // Splits the mask into one byte per position: 0x00FFFFFF gives 0xFF, 0xFF, 0xFF and 0, which
    // clears the unused fourth byte of each pixel.
    for (int b = 0; b < 4; ++b)
        keep[b] = (uint8_t)(usedMask >> (8 * b));
    uint32_t x = row.x;
    const uint32_t fy = row.yFraction;
    int i = 0;
#if defined(__SSE2__)
    if constexpr (Bytes == 4)
    {
        i = FilterWholeBytePixelPairs<16>(row.destination, row.source, row.nextSource, x, xStep, count,
                                          row.lastColumn, fy, usedMask);
        // The helper took x by value, so it is moved past the pixels already written before the
        // scalar loop carries on from pixel i.
        x += (uint32_t)i * xStep;
    }
#endif
    for (; i < count; ++i, x += xStep)
    {
        BilinearTexels texels = FindBilinearTexels<Bytes>(row.source, row.nextSource, x, row.lastColumn);
        uint8_t* out = row.destination + (size_t)i * Bytes;
        const uint32_t fx = x & 0xFFFF;
        for (int b = 0; b < Bytes; ++b)
        {
            // Across first, then down, rounding down at each step: with 10 and 20 above, 30 and 50
            // below and both fractions 0x8000, top is 15, bottom 40 and the result 27. Changing
            // the order could change the rounding and part from the SSE2 pairs.
            uint32_t top = BlendBlit<16>(texels.topLeft[b], texels.topRight[b], fx);
            uint32_t bottom = BlendBlit<16>(texels.bottomLeft[b], texels.bottomRight[b], fx);
            out[b] = (uint8_t)BlendBlit<16>(top, bottom, fy) & keep[b];
        }
    }
}

// Reads and writes the source's layout; the destination's description is not consulted.
template <int Bytes>
void FilteredRow(const BlitOperation& operation, const BlitRow& row)
{
    // Held locally: the writes through the row's pointers could alias its fields.
    const int count = row.count;
    const uint32_t xStep = row.xStep;
    const PixelFormatDesc& desc = operation.source;
    uint32_t usedMask;
    if (ChannelsAreWholeBytes(desc, usedMask))
        return FilteredRowByBytes<Bytes>(row, usedMask);

    FilterChannel channels[kPixelChannelCount];
    int channelCount = 0;
    for (int channel = 0; channel < kPixelChannelCount; ++channel)
    {
        uint32_t mask = desc.ChannelMask(channel);
        if (mask == 0)
            continue;
        int shiftDown = desc.channelTopBits[channel] - 7;
        // The pixel bits that the 8 working bits can reach. A 10-bit channel 0x3FF00000 has top
        // bit 29, so shiftDown is 22, covered is 0x3FC00000 and the channel's two low bits are
        // written as 0.
        uint32_t covered = shiftDown >= 0 ? 0xFFu << shiftDown : 0xFFu >> -shiftDown;
        channels[channelCount++] = {shiftDown, mask & covered};
    }
    uint32_t x = row.x;
    const uint32_t fy = row.yFraction;
    for (int i = 0; i < count; ++i, x += xStep)
    {
        BilinearTexels texels = FindBilinearTexels<Bytes>(row.source, row.nextSource, x, row.lastColumn);
        uint32_t a0 = ReadBlitPixel<Bytes>(texels.topLeft), a1 = ReadBlitPixel<Bytes>(texels.topRight);
        uint32_t b0 = ReadBlitPixel<Bytes>(texels.bottomLeft), b1 = ReadBlitPixel<Bytes>(texels.bottomRight);
        const uint32_t fx = x & 0xFFFF;
        uint32_t result = 0;
        // Channels are blended apart and masked before they are OR-ed together, so rounding in one
        // cannot disturb another.
        for (int c = 0; c < channelCount; ++c)
        {
            const FilterChannel& channel = channels[c];
            uint32_t top = BlendBlit<16>(channel.Work(a0), channel.Work(a1), fx);
            uint32_t bottom = BlendBlit<16>(channel.Work(b0), channel.Work(b1), fx);
            result |= channel.Back(BlendBlit<16>(top, bottom, fy));
        }
        WriteBlitPixel<Bytes>(row.destination + (size_t)i * Bytes, result);
    }
}

// The last of three overloads that turn run-time values into template arguments. The next one down
// fixes the stepping, the one after it the destination size, and GenericBlitRowRoutine starts the
// chain with the source size.
template <int SourceBytes, int DestinationBytes, bool Nearest>
BlitRowRoutine PickConvertRow(bool luminanceDestination, int terms)
{
    if (luminanceDestination)
        return ConvertLuminanceRow<SourceBytes, DestinationBytes, Nearest>;
    switch (terms)
    {
    // Source and destination share no channel: the row is filled with alphaFill alone.
    case 0: return ConvertRow<SourceBytes, DestinationBytes, Nearest, 0>;
    case 1: return ConvertRow<SourceBytes, DestinationBytes, Nearest, 1>;
    case 2: return ConvertRow<SourceBytes, DestinationBytes, Nearest, 2>;
    case 3: return ConvertRow<SourceBytes, DestinationBytes, Nearest, 3>;
    default: return ConvertRow<SourceBytes, DestinationBytes, Nearest, 4>;
    }
}

template <int SourceBytes, int DestinationBytes>
BlitRowRoutine PickConvertRow(bool luminanceDestination, bool nearest, int terms)
{
    return nearest ? PickConvertRow<SourceBytes, DestinationBytes, true>(luminanceDestination, terms)
                   : PickConvertRow<SourceBytes, DestinationBytes, false>(luminanceDestination, terms);
}

template <int SourceBytes>
BlitRowRoutine PickConvertRow(int destinationBytes, bool luminanceDestination, bool nearest, int terms)
{
    switch (destinationBytes)
    {
    case 1: return PickConvertRow<SourceBytes, 1>(luminanceDestination, nearest, terms);
    case 2: return PickConvertRow<SourceBytes, 2>(luminanceDestination, nearest, terms);
    case 3: return PickConvertRow<SourceBytes, 3>(luminanceDestination, nearest, terms);
    case 4: return PickConvertRow<SourceBytes, 4>(luminanceDestination, nearest, terms);
    default: return nullptr;
    }
}

bool FitsRowRoutines(const PixelFormatDesc& desc)
{
    return desc.BitsPerPixel() >= 8 && desc.BitsPerPixel() <= 32 && desc.BitsPerPixel() % 8 == 0;
}
}

// Builds the recipes on every call, which suits single pixels rather than rows. It applies the
// largest number of terms, as the count is not known at compile time.
uint32_t ConvertPixelGeneric(const BlitOperation& operation, uint32_t pixel)
{
    if (operation.destination.IsLuminance())
        return LuminanceRecipes(operation).Convert(pixel);
    return MergedRecipes(operation).Convert<kPixelChannelCount>(pixel);
}

BlitRowRoutine GenericBlitRowRoutine(const BlitOperation& operation)
{
    if (!FitsRowRoutines(operation.source) || !FitsRowRoutines(operation.destination))
        return nullptr;
    int sourceBytes = operation.source.BytesPerPixel();
    int destinationBytes = operation.destination.BytesPerPixel();
    switch (operation.kind)
    {
    // The nearest and filtered kinds go by the source's pixel size alone, since both write the
    // layout they read.
    case kBlitNearest:
        switch (sourceBytes)
        {
        case 1: return NearestCopyRow<1>;
        case 2: return NearestCopyRow<2>;
        case 3: return NearestCopyRow<3>;
        case 4: return NearestCopyRow<4>;
        }
        return nullptr;
    case kBlitFiltered:
        switch (sourceBytes)
        {
        case 1: return FilteredRow<1>;
        case 2: return FilteredRow<2>;
        case 3: return FilteredRow<3>;
        case 4: return FilteredRow<4>;
        }
        return nullptr;
    case kBlitConvert:
    case kBlitConvertNearest:
    {
        bool luminance = operation.destination.IsLuminance();
        bool nearest = operation.kind == kBlitConvertNearest;
        // Counted from the channel recipes, so PlanRecipes must have run on this operation. For a
        // luminance destination the count is passed along but ignored.
        int terms = MergedRecipes(operation).count;
        switch (sourceBytes)
        {
        case 1: return PickConvertRow<1>(destinationBytes, luminance, nearest, terms);
        case 2: return PickConvertRow<2>(destinationBytes, luminance, nearest, terms);
        case 3: return PickConvertRow<3>(destinationBytes, luminance, nearest, terms);
        case 4: return PickConvertRow<4>(destinationBytes, luminance, nearest, terms);
        }
        return nullptr;
    }
    default:
        return nullptr;
    }
}

BlitOperation BuildBlitOperation(const PixelFormatDesc& destination, const PixelFormatDesc& source, BlitKind kind)
{
    BlitOperation operation = {};
    operation.kind = kind;
    operation.destination = destination;
    operation.source = source;
    // Reads the two layouts stored just above, and must come before the generic fallback below,
    // which counts the terms of the planned recipes.
    PlanRecipes(operation);
    operation.rowRoutine = nullptr;
    if (!FitsRowRoutines(source) || !FitsRowRoutines(destination))
        return operation;

    // A negative index means the layout is not a standard one. Filtering stays within one layout
    // and asks about the source only; a conversion needs both.
    int sourceStandard = FindStandardPixelFormat(source);
    int destinationStandard = FindStandardPixelFormat(destination);
    if (kind == kBlitFiltered && sourceStandard >= 0)
        operation.rowRoutine = StandardFilteredRowRoutine(sourceStandard);
    else if ((kind == kBlitConvert || kind == kBlitConvertNearest) && sourceStandard >= 0 && destinationStandard >= 0)
        operation.rowRoutine =
            StandardConvertRowRoutine(sourceStandard, destinationStandard, kind == kBlitConvertNearest);
    // Also reached for standard layouts without a dedicated routine, such as a conversion between
    // equal layouts or a filtered RGB332. For kBlitCopy the generic choice is null as well, so the
    // caller has to test the pointer.
    if (operation.rowRoutine == nullptr)
        operation.rowRoutine = GenericBlitRowRoutine(operation);
    return operation;
}
