#pragma once
// A blit planned once per call: the shift-and-mask recipe of every channel and the row
// routine that applies it to one destination row at a time.

#include <cstdint>

#include "Runtime/Graphics/Image/PixelFormat.h"

// Bit 0 resizes, bit 1 converts, bit 2 filters.
enum BlitKind
{
    kBlitCopy = 0,
    kBlitNearest = 1,
    kBlitConvert = 2,
    kBlitConvertNearest = 3,
    kBlitFiltered = 5
};

// One destination row: positions are 16.16 fixed point in source pixels.
struct BlitRow
{
    uint8_t* destination;
    const uint8_t* source;
    // The source row below, for filtering (the same row at the last one).
    const uint8_t* nextSource;
    int count;
    uint32_t x;
    uint32_t xStep;
    // Low 16 bits of the vertical position.
    uint32_t yFraction;
    // The last source column, which is its own right-hand neighbour when filtering.
    int lastColumn;
};

struct BlitOperation;
typedef void (*BlitRowRoutine)(const BlitOperation& operation, const BlitRow& row);

// Destination bits of one channel: ((pixel << leftShift) >> rightShift) & mask. An empty
// recipe (both shifts and the mask 0) contributes nothing.
struct BlitChannelRecipe
{
    uint8_t leftShift;
    uint8_t rightShift;
    uint32_t mask;

    uint32_t Apply(uint32_t pixel) const { return ((pixel << leftShift) >> rightShift) & mask; }
};

struct BlitOperation
{
    // Blue, green, red, alpha. Into a luminance layout red, green and blue are brought to
    // 8 bits each and combined through LuminanceTable.
    BlitChannelRecipe channels[kPixelChannelCount];
    // From the 8-bit intensity to the destination's intensity mask.
    BlitChannelRecipe luminance;
    // OR-ed into every written pixel: the destination's alpha when the source has none.
    uint32_t alphaFill;
    BlitKind kind;
    PixelFormatDesc destination;
    PixelFormatDesc source;
    // Null when no routine serves the layouts (pixels wider than 32 bits): nothing is written.
    BlitRowRoutine rowRoutine;
};

BlitOperation BuildBlitOperation(const PixelFormatDesc& destination, const PixelFormatDesc& source, BlitKind kind);
// The operation's recipe applied to one pixel value.
uint32_t ConvertPixelGeneric(const BlitOperation& operation, uint32_t pixel);
// The generic routine for the operation's layouts and kind, which the dedicated routines of
// the standard layouts stand in for; null where none serves.
BlitRowRoutine GenericBlitRowRoutine(const BlitOperation& operation);

// The dedicated routines between two different standard layouts (gray 8 has none), for
// kinds kBlitConvert and kBlitConvertNearest, and the dedicated filtered routines of
// RGB565, RGB888, ARGB1555, ARGB4444 and ARGB8888; null where there is none.
BlitRowRoutine StandardConvertRowRoutine(int sourceStandard, int destinationStandard, bool nearest);
BlitRowRoutine StandardFilteredRowRoutine(int standard);
