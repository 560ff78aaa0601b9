/*
 * Blits run in two stages: a kind is worked out once from the layouts and sizes, then either whole
 * rows are moved as bytes or a row routine from BuildBlitOperation runs once per destination row.
 * Source positions are 16.16 fixed point, stepped down the rows here and handed to the routine for
 * the columns. BlitSurfaceRect clips and then goes through BlitSurfaces, while ClearSurface
 * converts its colour once and merges it into the pixels by mask. Surfaces only point at the
 * caller's memory, so nothing here owns or frees pixels.
 */
#include "Runtime/Graphics/Image/Blitter.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Graphics/Image/BlitOperation.h"
#include "Runtime/Graphics/Image/BlitPixelAccess.h"

namespace
{
// Clearing maps its colour from this layout. Built at compile time.
constexpr PixelFormatDesc kARGB8888 = MakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, kPixelFormatInteger);

// Empty, pixel-less and all-zero surfaces (what formats the blitter does not know give)
// are passed over without a word.
bool IsEmpty(const BlitSurface& surface)
{
    return surface.width <= 0 || surface.height <= 0 || surface.pixels == nullptr || surface.format.flags == 0;
}

uint8_t* RowAt(const BlitSurface& surface, int row)
{
    // The row is widened before multiplying: row 40000 with a pitch of 65536 is 2621440000 bytes,
    // more than an int holds.
    return surface.pixels + (intptr_t)row * surface.pitch;
}

// 16.16 source positions of one axis (Algorithms of the blitter's resizing).
struct AxisStep
{
    uint32_t start;
    uint32_t step;
};

// Gives the position of destination pixel 0 and the distance between neighbours. Nearest sampling
// starts half a step in: 4 pixels to 2 gives step 2.0 and start 1.0, so pixels 1 and 3 are taken.
AxisStep ComputeAxisStep(int sourceSize, int destinationSize, BlitKind kind)
{
    uint64_t scaled = (uint64_t)sourceSize << 16;
    if (kind == kBlitFiltered)
    {
        if (destinationSize < sourceSize)
        {
            uint32_t step = (uint32_t)(scaled / (uint64_t)destinationSize);
            // The half pixel (32768) taken off puts the position between the two pixels to mix: 4
            // to 2 gives 0.5 and 2.5. A shrinking step is at least 65536, so the unsigned start
            // cannot drop below 0.
            return {step / 2 - 32768, step};
        }
        // The first and last destination pixels meet the first and last source pixels.
        uint64_t divisor = destinationSize > 1 ? (uint64_t)destinationSize - 1 : 1;
        // 2 pixels to 4 gives 65536 / 3 = 21845 and positions 0, 21845, 43690 and 65535; rounding
        // down keeps the last one from passing the last source pixel. An axis of unchanged size
        // gets a step of exactly 1.0. A destination of 1 comes here only with a source of 1, so
        // its step is 0.
        return {0, (uint32_t)((scaled - 65536) / divisor)};
    }
    uint32_t step = (uint32_t)(scaled / (uint64_t)destinationSize);
    return {step / 2, step};
}

void CopyRows(const BlitSurface& destination, const BlitSurface& source)
{
    int rows = std::min(source.height, destination.height);
    // Only pixel bytes are counted, so padding at the end of a destination row keeps its contents.
    size_t bytes = (size_t)std::min(source.width, destination.width) * destination.format.BytesPerPixel();
    for (int row = 0; row < rows; ++row)
        memmove(RowAt(destination, row), RowAt(source, row), bytes);
}

// Takes the bits in keepMask from the old pixel and the rest from value: 0x80112233 with value
// 0xFF445566 and keepMask 0xFF000000 becomes 0x80445566.
template <int Bytes>
void ClearRows(const BlitSurface& surface, uint32_t value, uint32_t keepMask)
{
    for (int row = 0; row < surface.height; ++row)
    {
        uint8_t* pixel = RowAt(surface, row);
        for (int i = 0; i < surface.width; ++i, pixel += Bytes)
            WriteBlitPixel<Bytes>(pixel, (value & ~keepMask) | (ReadBlitPixel<Bytes>(pixel) & keepMask));
    }
}
}

BlitSurface MakeBlitSurface(int width, int height, int pitch, const PixelFormatDesc& format, void* pixels)
{
    return {width, height, pitch, format, static_cast<uint8_t*>(pixels)};
}

void BlitSurfaces(const BlitSurface& destination, const BlitSurface& source, BlitSurfaceMode mode)
{
    if (IsEmpty(destination) || IsEmpty(source))
        return;
    bool equal = PixelFormatsEqual(source.format, destination.format);
    bool resized = source.width != destination.width || source.height != destination.height;
    // The sums are 0 for a plain copy, 1 for nearest, 2 for converting, 3 for both, 5 for filtered
    // and 7 for filtered with converting. A resize mode adds nothing when the sizes already agree,
    // so such a call takes the cheaper path.
    int kind = (equal ? 0 : 2) +
               (mode == kBlitSurfaceResizeFiltered && resized ? 5 : mode == kBlitSurfaceResizeNearest && resized ? 1 : 0);
    if (kind == kBlitCopy)
        return CopyRows(destination, source);
    // This test follows the plain copy on purpose: float surfaces of equal layout and size are
    // still copied, and only converting or resizing them is refused.
    if (!source.format.IsInteger() || !destination.format.IsInteger())
    {
        ErrorString("Float blitting is not supported in the standalone player");
        return;
    }
    // Converting is combined with nearest sampling only.
    if (kind == 7)
        kind = kBlitConvertNearest;
    BlitOperation operation = BuildBlitOperation(destination.format, source.format, (BlitKind)kind);
    if (operation.rowRoutine == nullptr)
        return;

    BlitRow row = {};
    row.lastColumn = source.width - 1;
    if (kind == kBlitConvert)
    {
        row.count = std::min(source.width, destination.width);
        row.xStep = 0x10000;
        int rows = std::min(source.height, destination.height);
        for (int r = 0; r < rows; ++r)
        {
            row.destination = RowAt(destination, r);
            // Rows map one to one here, so there is no second row to mix with, and yFraction keeps
            // the 0 it got from the empty initialiser.
            row.source = row.nextSource = RowAt(source, r);
            operation.rowRoutine(operation, row);
        }
        return;
    }

    AxisStep horizontal = ComputeAxisStep(source.width, destination.width, (BlitKind)kind);
    AxisStep vertical = ComputeAxisStep(source.height, destination.height, (BlitKind)kind);
    row.count = destination.width;
    row.x = horizontal.start;
    row.xStep = horizontal.step;
    uint32_t y = vertical.start;
    for (int r = 0; r < destination.height; ++r, y += vertical.step)
    {
        // The upper 16 bits are the source row and the lower 16 the way to the next one. Because
        // steps are rounded down, the row stays below source.height.
        int sourceRow = (int)(y >> 16);
        // The last source row is its own neighbour, so the routine is not given a row past the
        // image.
        int nextRow = sourceRow + 1 < source.height ? sourceRow + 1 : sourceRow;
        row.destination = RowAt(destination, r);
        row.source = RowAt(source, sourceRow);
        row.nextSource = RowAt(source, nextRow);
        row.yFraction = y & 0xFFFF;
        operation.rowRoutine(operation, row);
    }
}

void ClearSurface(const BlitSurface& surface, uint32_t color, uint32_t flags)
{
    if (IsEmpty(surface))
        return;
    const PixelFormatDesc& format = surface.format;
    if (!format.IsInteger())
    {
        ErrorString("Clearing float images not supported in player");
        return;
    }
    // The colour is converted into the surface's layout once, before the loop, so each pixel costs
    // only a masked merge.
    BlitOperation operation = BuildBlitOperation(format, kARGB8888, kBlitConvert);
    uint32_t value = ConvertPixelGeneric(operation, color);
    uint32_t colorMask = format.IsLuminance() ? format.blueMask : format.redMask | format.greenMask | format.blueMask;
    // With neither flag nothing is chosen, and each pixel is written back with its old value. Bits
    // outside all masks of the layout are kept as well.
    uint32_t written = ((flags & kClearSurfaceColor) ? colorMask : 0) | ((flags & kClearSurfaceAlpha) ? format.alphaMask : 0);
    uint32_t keepMask = ~written;
    switch (format.BitsPerPixel())
    {
    case 8: return ClearRows<1>(surface, value, keepMask);
    case 16: return ClearRows<2>(surface, value, keepMask);
    case 24: return ClearRows<3>(surface, value, keepMask);
    case 32: return ClearRows<4>(surface, value, keepMask);
    default: return;
    }
}

void FlipSurfaceRows(const BlitSurface& surface)
{
    if (IsEmpty(surface))
        return;
    const PixelFormatDesc& format = surface.format;
    int bytesPerPixel = format.BytesPerPixel();
    // Integer pixels wider than 4 bytes, and layouts made of neither integers nor 16- or
    // 32-bit values, are not flipped.
    bool flippable = format.IsInteger() ? bytesPerPixel >= 1 && bytesPerPixel <= 4
                                        : (format.flags & (kPixelFormatHalfValues | kPixelFormatFloatValues)) != 0;
    if (!flippable)
        return;
    size_t bytes = (size_t)surface.width * bytesPerPixel;
    // Rows are swapped from the outside inwards: of 5 rows, 0 and 4 then 1 and 3 change places and
    // row 2 stays. Only the pixel bytes move, not the padding.
    for (int upper = 0, lower = surface.height - 1; upper < lower; ++upper, --lower)
        std::swap_ranges(RowAt(surface, upper), RowAt(surface, upper) + bytes, RowAt(surface, lower));
}

bool IntersectBlitRects(const BlitRect& a, const BlitRect& b, BlitRect& result)
{
    // In 64 bits: an edge far out must not wrap round into the image.
    int64_t left = std::max(a.x, b.x);
    int64_t top = std::max(a.y, b.y);
    int64_t right = std::min((int64_t)a.x + a.width, (int64_t)b.x + b.width);
    int64_t bottom = std::min((int64_t)a.y + a.height, (int64_t)b.y + b.height);
    // Rectangles that merely touch count as empty: columns 0-3 and a rectangle starting at x = 4
    // give left 4 and right 4. The result is then left unwritten.
    if (right - left <= 0 || bottom - top <= 0)
        return false;
    result = {(int32_t)left, (int32_t)top, (int32_t)(right - left), (int32_t)(bottom - top)};
    return true;
}

void BlitSurfaceRect(const BlitSurface& destination, int x, int y, const BlitSurface& source)
{
    if (IsEmpty(destination) || IsEmpty(source))
        return;
    BlitRect area;
    if (!IntersectBlitRects({0, 0, destination.width, destination.height}, {x, y, source.width, source.height}, area))
        return;
    BlitSurface to = destination;
    to.width = area.width;
    to.height = area.height;
    to.pixels = RowAt(destination, area.y) + (intptr_t)area.x * destination.format.BytesPerPixel();
    BlitSurface from = source;
    from.width = area.width;
    from.height = area.height;
    // What was clipped off the left or top is skipped in the source as well: with x = -2, area.x
    // is 0 and copying starts at source column 2. Both pitches stay those of the full surfaces, so
    // stepping from row to row still works.
    from.pixels = RowAt(source, area.y - y) + (intptr_t)(area.x - x) * source.format.BytesPerPixel();
    BlitSurfaces(to, from, kBlitSurfaceNoResize);
}
