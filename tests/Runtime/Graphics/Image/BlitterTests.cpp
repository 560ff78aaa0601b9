// The pixel-format blitter: sampling positions, conversions between layouts, the float
// refusals, clearing, flipping, rectangle blits, the dedicated routines of the standard
// layouts against the generic recipe, and blits without allocation.

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Graphics/Image/BlitOperation.h"
#include "Runtime/Graphics/Image/Blitter.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/EngineAllocationCounter.h"
#include "support/OperatorNewCounter.h"

namespace
{
// An image of a texture format with packed rows, filled with a byte pattern.
struct TestImage
{
    int width, height;
    PixelFormatDesc format;
    // Owns the pixels. Surface() and Pixel() hand out raw pointers into this vector, so
    // reallocating it, as a later assign may do, invalidates those taken before.
    std::vector<uint8_t> bytes;

    TestImage(int w, int h, TextureFormat textureFormat, uint8_t fill = 0)
        : TestImage(w, h, PixelFormatForTextureFormat(textureFormat), fill)
    {
    }
    // Sizes the buffer from the parameters, without padding between rows. The cast to size_t comes
    // first so that the product is not computed in int.
    TestImage(int w, int h, const PixelFormatDesc& desc, uint8_t fill = 0)
        : width(w), height(h), format(desc), bytes((size_t)w * h * desc.BytesPerPixel(), fill)
    {
    }
    int Pitch() const { return width * format.BytesPerPixel(); }
    BlitSurface Surface() { return MakeBlitSurface(width, height, Pitch(), format, bytes.data()); }
    uint8_t* Pixel(int x, int y) { return bytes.data() + (size_t)y * Pitch() + (size_t)x * format.BytesPerPixel(); }
    // Fits formats of at most 4 bytes per pixel, since the pixel is copied into a uint32_t. The
    // tests compare float images through bytes or Pixel() instead.
    uint32_t Value(int x, int y)
    {
        // Starting from zero keeps the upper bytes defined for narrower pixels: an RGB24 pixel
        // with bytes 11 22 33 reads as 0x332211 on a little-endian machine.
        uint32_t value = 0;
        memcpy(&value, Pixel(x, y), format.BytesPerPixel());
        return value;
    }
    // Bytes of value beyond the pixel's size are dropped, so an Alpha8 pixel takes just the lowest
    // one.
    void SetValue(int x, int y, uint32_t value) { memcpy(Pixel(x, y), &value, format.BytesPerPixel()); }
};

uint32_t BlitOne(TextureFormat to, TextureFormat from, uint32_t value)
{
    // The destination starts zeroed, so a bit the blit leaves alone shows up as 0 in the returned
    // value.
    TestImage source(1, 1, from), destination(1, 1, to);
    source.SetValue(0, 0, value);
    BlitSurfaces(destination.Surface(), source.Surface(), kBlitSurfaceNoResize);
    return destination.Value(0, 0);
}

// Bilinear on every channel's 8-bit working value, with 16-bit weights as the generic
// filtered routine defines it, or with the coarser weights of a dedicated routine.
uint32_t ReferenceFilter(TestImage& source, uint32_t x, uint32_t y, const PixelFormatDesc& desc, int weightBits)
{
    // Positions are 16.16 fixed point: the upper half picks the pixel, the lower half is the
    // weight of its right or lower neighbour.
    int column = (int)(x >> 16), row = (int)(y >> 16);
    // In the last column or row the neighbour is clamped to the pixel itself, so blending there
    // changes nothing and no read leaves the image.
    int right = std::min(column + 1, source.width - 1), below = std::min(row + 1, source.height - 1);
    uint32_t p[4] = {source.Value(column, row), source.Value(right, row), source.Value(column, below),
                     source.Value(right, below)};
    uint32_t result = 0;
    for (int channel = 0; channel < kPixelChannelCount; ++channel)
    {
        uint32_t mask = desc.ChannelMask(channel);
        if (mask == 0)
            continue;
        // Shift that brings the channel's top bit to bit 7. Red of RGB565 has top bit 15 and moves
        // down by 8; a 4-bit channel at the bottom of the pixel has top bit 3, giving -4, a move
        // up by 4.
        int down = desc.channelTopBits[channel] - 7;
        // Masks with 0xFF and not with the channel's own mask, so a narrow channel carries its
        // lower neighbour's bits along. In RGBA4444 the working value of red is red * 16 + green;
        // green's part can influence the rounding and is cut off when the result is assembled.
        auto work = [&](uint32_t v) { return (down >= 0 ? v >> down : v << -down) & 0xFF; };
        // Truncates instead of rounding. With 16-bit weights the sum stays at or below 255 *
        // 65536, which fits in 32 bits.
        auto blend = [&](uint32_t a, uint32_t b, uint32_t w) {
            return (a * ((1u << weightBits) - w) + b * w) >> weightBits;
        };
        // Keeps the top weightBits of the fraction: 0x5555 stays 0x5555 with 16 bits and becomes
        // 0x55 with 8.
        uint32_t fx = (x & 0xFFFF) >> (16 - weightBits), fy = (y & 0xFFFF) >> (16 - weightBits);
        // Columns first, then rows, truncating after each blend. Blending rows first could give
        // results that differ by one, so the order belongs to the formula.
        uint32_t value = blend(blend(work(p[0]), work(p[1]), fx), blend(work(p[2]), work(p[3]), fx), fy);
        // The bits of the pixel that an 8-bit working value can reach after shifting back; a 4-bit
        // channel shifted by -4 gets 0x0F.
        uint32_t covered = down >= 0 ? 0xFFu << down : 0xFFu >> -down;
        result |= (down >= 0 ? value << down : value >> -down) & mask & covered;
    }
    return result;
}
}

TEST(BlitterSampling, FilteredPositionsSpanTheSourceEndToEnd)
{
    // Growing 2 -> 4 samples at 0, 0x5555, 0xAAAA and 0xFFFF: a ramp from 0 to 255 shows them.
    TestImage source(2, 1, kTexFormatRGBA32), grown(4, 1, kTexFormatRGBA32);
    source.SetValue(0, 0, 0x00000000);
    source.SetValue(1, 0, 0xFFFFFFFF);
    BlitSurfaces(grown.Surface(), source.Surface(), kBlitSurfaceResizeFiltered);
    // The step is 65536 / 3 = 0x5555, so the last position is 0xFFFF and stops just short of the
    // second pixel. 255 * 0x5555 >> 16 is 84, and 255 * 0xFFFF >> 16 is 254, not 255.
    const uint8_t expected[] = {0, 84, 169, 254};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(grown.Value(x, 0), expected[x] * 0x01010101u) << x;

    // Shrinking 4 -> 2 samples at 0.5 and 2.5: averages of pixels 0-1 and 2-3, by rows too.
    TestImage wide(4, 2, kTexFormatRGBA32), narrow(2, 1, kTexFormatRGBA32);
    const uint8_t columns[4] = {0, 100, 200, 50};
    for (int x = 0; x < 4; ++x)
    {
        // Just the red byte is set, so the results can be read as plain numbers. The second row is
        // 20 brighter, which makes the vertical average visible.
        wide.SetValue(x, 0, columns[x]);
        wide.SetValue(x, 1, columns[x] + 20);
    }
    BlitSurfaces(narrow.Surface(), wide.Surface(), kBlitSurfaceResizeFiltered);
    // Row 0 averages 0 and 100 to 50, row 1 averages 20 and 120 to 70, and halfway between the
    // rows lies 60. The second pixel gives 125 and 145, hence 135.
    EXPECT_EQ(narrow.Value(0, 0), 60u);
    EXPECT_EQ(narrow.Value(1, 0), 135u);
}

TEST(BlitterSampling, NearestReadsTheCentresOfItsSteps)
{
    // Once within the same layout and once with a conversion. All four bytes of each pixel are
    // equal, so the channel order does not affect the expected values.
    for (TextureFormat destinationFormat : {kTexFormatRGBA32, kTexFormatARGB32})
    {
        SCOPED_TRACE(destinationFormat);
        TestImage four(4, 1, kTexFormatRGBA32), two(2, 1, destinationFormat);
        for (int x = 0; x < 4; ++x)
            four.SetValue(x, 0, 0x01010101u * (x + 1));
        // A step covers 2 source pixels and its centre lies 1 in, so positions 1 and 3 are read,
        // holding 2 and 4. Reading the start of each step would give 1 and 3.
        BlitSurfaces(two.Surface(), four.Surface(), kBlitSurfaceResizeNearest);
        EXPECT_EQ(two.Value(0, 0), 0x02020202u);
        EXPECT_EQ(two.Value(1, 0), 0x04040404u);

        TestImage small(2, 1, kTexFormatRGBA32), large(4, 1, destinationFormat);
        small.SetValue(0, 0, 0x11111111);
        small.SetValue(1, 0, 0x22222222);
        // Here a step is half a pixel and the centres fall at 0.25, 0.75, 1.25 and 1.75, which
        // makes each source pixel appear twice.
        BlitSurfaces(large.Surface(), small.Surface(), kBlitSurfaceResizeNearest);
        const uint32_t expected[] = {0x11111111, 0x11111111, 0x22222222, 0x22222222};
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(large.Value(x, 0), expected[x]) << x;
    }
}

// The generic filtered routine on byte channels and on 4-bit channels, and the dedicated
// routines with their coarser weights, against the formulas; wide rows reach the routines
// that take two pixels at a time.
TEST(BlitterSampling, FilteredResultsFollowTheBilinearFormulas)
{
    // A fixed seed makes a failure repeat with the same pixels.
    std::mt19937 random(7);
    const std::pair<TextureFormat, int> formats[] = {
        {kTexFormatRGBA32, 16}, {kTexFormatRGBA4444, 16}, {kTexFormatRGB24, 16}, {kTexFormatBGRA32, 8}};
    for (auto [format, weightBits] : formats)
        for (auto [from, to] : {std::pair{5, 9}, std::pair{9, 4}, std::pair{3, 3}, std::pair{40, 17}})
        {
            SCOPED_TRACE(testing::Message() << "format " << format << " " << from << " -> " << to);
            // Sources have one row more than columns, so mixing up the axes shows. The 3 -> 3 case
            // goes from 3x4 to 3x5: the column fractions are all zero and just the rows are
            // filtered.
            TestImage source(from, from + 1, format), destination(to, to == from ? to + 2 : to, format);
            for (uint8_t& byte : source.bytes)
                byte = (uint8_t)random();
            BlitSurfaces(destination.Surface(), source.Surface(), kBlitSurfaceResizeFiltered);
            // Start and step along one axis. Shrinking starts half a step in, less half a pixel: 9
            // -> 4 has step 2.25 and starts at 0.625. Otherwise the first and last pixels of both
            // images are meant to meet: 5 -> 9 has step 4 / 8 = 0.5. A single destination pixel
            // divides by 1 instead of 0.
            auto axis = [](int s, int d) -> std::pair<uint32_t, uint32_t> {
                if (d < s)
                    return {(uint32_t)(s * 65536 / d) / 2 - 32768, (uint32_t)(s * 65536 / d)};
                return {0, (uint32_t)((s * 65536 - 65536) / (d > 1 ? d - 1 : 1))};
            };
            auto [x0, xStep] = axis(source.width, destination.width);
            auto [y0, yStep] = axis(source.height, destination.height);
            for (int y = 0; y < destination.height; ++y)
                for (int x = 0; x < destination.width; ++x)
                    ASSERT_EQ(destination.Value(x, y),
                              ReferenceFilter(source, x0 + x * xStep, y0 + y * yStep, source.format, weightBits))
                        << x << "," << y;
        }

    // ARGB8888 with 8-bit weights: 0x5555 weighs 0x55.
    TestImage source(2, 1, kTexFormatBGRA32), grown(4, 1, kTexFormatBGRA32);
    source.SetValue(0, 0, 0x10203040);
    source.SetValue(1, 0, 0xF0E0D0C0);
    BlitSurfaces(grown.Surface(), source.Surface(), kBlitSurfaceResizeFiltered);
    // Restates the 8-bit blend byte by byte, independently of ReferenceFilter. Leaving out the
    // vertical blend is right because the images are one row high, and blending a value with
    // itself returns it.
    auto mix8 = [](uint32_t a, uint32_t b, uint32_t w) {
        uint32_t result = 0;
        for (int shift = 0; shift < 32; shift += 8)
            result |= (((a >> shift & 255) * (256 - w) + (b >> shift & 255) * w) >> 8) << shift;
        return result;
    };
    EXPECT_EQ(grown.Value(1, 0), mix8(0x10203040, 0xF0E0D0C0, 0x55));
    // Position 0xFFFF weighs 0xFF of 256, so the last pixel is not quite the right one: the top
    // byte is (0x10 * 1 + 0xF0 * 255) >> 8 = 0xEF.
    EXPECT_EQ(grown.Value(3, 0), mix8(0x10203040, 0xF0E0D0C0, 0xFF));

    // RGB565 with 5-bit weights; ARGB1555 keeps the upper-left alpha.
    TestImage ramp(2, 1, kTexFormatRGB565), ramped(4, 1, kTexFormatRGB565);
    ramp.SetValue(0, 0, 0x0000);
    ramp.SetValue(1, 0, 0xFFFF);
    BlitSurfaces(ramped.Surface(), ramp.Surface(), kBlitSurfaceResizeFiltered);
    // Weight 0x5555 >> 11 = 10: red 31 * 10 >> 5 = 9, green 63 * 10 >> 5 = 19.
    EXPECT_EQ(ramped.Value(1, 0), (9u << 11) | (19u << 5) | 9u);

    const PixelFormatDesc argb1555 = StandardPixelFormats()[kStandardARGB1555];
    // Growing 2 -> 3 has a step of 0x8000, so the positions are 0, 0x8000 and exactly 0x10000.
    TestImage halves(2, 1, argb1555), blended(3, 1, argb1555);
    halves.SetValue(0, 0, 0x0000);
    halves.SetValue(1, 0, 0xFFFF);
    BlitSurfaces(blended.Surface(), halves.Surface(), kBlitSurfaceResizeFiltered);
    // The weight is 0x8000 >> 11 = 16 and 31 * 16 >> 5 = 15. Alpha is not blended but taken from
    // the left pixel, where it is 0.
    EXPECT_EQ(blended.Value(1, 0), (15u << 10) | (15u << 5) | 15u) << "half way, alpha of the left pixel";
    // This position lies exactly on the second pixel, which is now the upper-left one itself, so
    // its alpha bit is set.
    EXPECT_EQ(blended.Value(2, 0) & 0x8000, 0x8000u);
}

TEST(BlitterConversion, ChannelsMoveByTheirTopBits)
{
    // ARGB4444 is a standard layout and replicates widened alpha; RGBA4444 is not.
    EXPECT_EQ(BlitOne(kTexFormatBGRA32, kTexFormatARGB4444, 0xF000), 0xFF000000u);
    EXPECT_EQ(BlitOne(kTexFormatBGRA32, kTexFormatARGB4444, 0x7ABC), 0x77A0B0C0u);
    EXPECT_EQ(BlitOne(kTexFormatBGRA32, kTexFormatRGBA4444, 0x000F), 0xF0000000u);
    EXPECT_EQ(BlitOne(kTexFormatBGRA32, kTexFormatRGBA4444, 0xABC7), 0x70A0B0C0u);
    // Colour channels the source lacks become 0.
    EXPECT_EQ(BlitOne(kTexFormatRGBA32, kTexFormatAlpha8, 0x9C), 0x9C000000u);
    // RGB565 white widens with zero low bits: bytes 248, 252, 248 and opaque.
    EXPECT_EQ(BlitOne(kTexFormatBGRA32, kTexFormatRGB565, 0xFFFF), 0xFFF8FCF8u);
    // A source without alpha counts as opaque, whatever its colour.
    EXPECT_EQ(BlitOne(kTexFormatAlpha8, kTexFormatRGB24, 0x123456), 0xFFu);
    // ARGB32 stores alpha in the first byte, which is the lowest one of the little-endian value.
    EXPECT_EQ(BlitOne(kTexFormatAlpha8, kTexFormatARGB32, 0xFFFFFF5A), 0x5Au);
    EXPECT_EQ(BlitOne(kTexFormatRGB24, kTexFormatRGBA32, 0x44332211), 0x332211u);
    // Red 0xFF gives 31, green 0x80 >> 2 = 32 and blue 0x40 >> 3 = 8: 0xF800 + 0x0400 + 0x0008.
    EXPECT_EQ(BlitOne(kTexFormatRGB565, kTexFormatBGR24, 0xFF8040), 0xFC08u);

    const PixelFormatDesc gray8 = StandardPixelFormats()[kStandardGray8];
    TestImage gray(1, 1, gray8, 0xFF), rgb(1, 1, kTexFormatBGR24, 0xFF), toGray(1, 1, gray8), toRgb(1, 1, kTexFormatBGR24);
    BlitSurfaces(toRgb.Surface(), gray.Surface(), kBlitSurfaceNoResize);
    EXPECT_EQ(toRgb.Value(0, 0), 0xFFFFFFu);
    // 29 + 149 + 76: pure white is 254 in luminance.
    BlitSurfaces(toGray.Surface(), rgb.Surface(), kBlitSurfaceNoResize);
    EXPECT_EQ(toGray.Value(0, 0), 254u);
}

TEST(BlitterConversion, DifferentSizesWithoutResizingCopyTheOverlap)
{
    // The source is wider but shorter than the destination, so the overlap is 2x3 and is limited
    // by a different image on each axis.
    TestImage source(3, 3, kTexFormatRGBA32, 0x11), destination(2, 4, kTexFormatRGBA32, 0xEE);
    BlitSurfaces(destination.Surface(), source.Surface(), kBlitSurfaceNoResize);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(destination.Value(x, y), y < 3 ? 0x11111111u : 0xEEEEEEEEu) << x << "," << y;

    // The same sizes with a conversion. The last row of the overlap and the first one beyond it
    // are enough to show where the blit stops.
    TestImage converted(2, 4, kTexFormatARGB32, 0xEE);
    BlitSurfaces(converted.Surface(), source.Surface(), kBlitSurfaceNoResize);
    EXPECT_EQ(converted.Value(1, 2), 0x11111111u);
    EXPECT_EQ(converted.Value(1, 3), 0xEEEEEEEEu);
}

TEST(BlitterConversion, FloatImagesAreOnlyCopied)
{
    TestImage source(2, 2, kTexFormatARGBFloat, 0x3C), same(2, 2, kTexFormatARGBFloat, 0);
    LogRecorder log;
    // The filtered mode is harmless here: size and format match, so the blit comes down to a copy
    // and logs nothing.
    BlitSurfaces(same.Surface(), source.Surface(), kBlitSurfaceResizeFiltered);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    EXPECT_EQ(same.bytes, source.bytes);

    for (BlitSurfaceMode mode : {kBlitSurfaceResizeNearest, kBlitSurfaceResizeFiltered})
    {
        TestImage larger(4, 4, kTexFormatARGBFloat, 0);
        // The recorder collects across calls, so it is emptied before each blit for the count of
        // exactly 1 to refer to that blit.
        log.Clear();
        BlitSurfaces(larger.Surface(), source.Surface(), mode);
        EXPECT_EQ(log.CountContaining("Float blitting is not supported in the standalone player"), 1) << mode;
        // A refused blit must leave the destination as it was, not partly written.
        EXPECT_EQ(larger.bytes, std::vector<uint8_t>(larger.bytes.size(), 0));
    }
    TestImage converted(2, 2, kTexFormatRGBA32, 0);
    log.Clear();
    BlitSurfaces(converted.Surface(), source.Surface(), kBlitSurfaceNoResize);
    EXPECT_EQ(log.CountContaining("Float blitting is not supported in the standalone player"), 1);
    EXPECT_EQ(converted.bytes, std::vector<uint8_t>(16, 0));

    log.Clear();
    ClearSurface(same.Surface(), 0xFFFFFFFF, kClearSurfaceColor | kClearSurfaceAlpha);
    EXPECT_EQ(log.CountContaining("Clearing float images not supported in player"), 1);
    // Still the pixels copied at the start of the test, so the refused clear wrote nothing.
    EXPECT_EQ(same.bytes, source.bytes);

    // Formats the blitter does not know describe nothing: passed over without a word.
    TestImage unknown(2, 2, PixelFormatForTextureFormat(kTexFormatDXT1));
    // Buffer and pitch are supplied by hand, so the surface has real memory behind it and the
    // format is what makes the blitter pass it over.
    unknown.bytes.assign(16, 0);
    log.Clear();
    BlitSurfaces(converted.Surface(), MakeBlitSurface(2, 2, 8, unknown.format, unknown.bytes.data()),
                 kBlitSurfaceResizeFiltered);
    EXPECT_TRUE(log.Empty()) << log.Texts();
}

TEST(BlitterClear, WritesOnlyTheChosenChannels)
{
    TestImage image(3, 2, kTexFormatRGBA32, 0x11);
    // With neither flag set the call must change nothing, even though the colour is all ones.
    ClearSurface(image.Surface(), 0xFFFFFFFF, 0);
    EXPECT_EQ(image.bytes, std::vector<uint8_t>(24, 0x11));

    ClearSurface(image.Surface(), 0x80FFFFFF, kClearSurfaceAlpha);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.Value(x, y), 0x80111111u);

    // Builds on the clear before it: alpha stays 0x80 and does not become the 0x01 of this colour.
    // The colour is given as ARGB, while RGBA32 keeps red in the lowest byte, so AABBCC reads back
    // as CCBBAA.
    ClearSurface(image.Surface(), 0x01AABBCC, kClearSurfaceColor);
    EXPECT_EQ(image.Value(2, 1), 0x80CCBBAAu);

    TestImage rgb565(2, 1, kTexFormatRGB565);
    // Asking for alpha on a layout without any is allowed; red alone fills the top five bits.
    ClearSurface(rgb565.Surface(), 0xFFFF0000, kClearSurfaceColor | kClearSurfaceAlpha);
    EXPECT_EQ(rgb565.Value(1, 0), 0xF800u);

    // A luminance layout gets the colour's luminance.
    TestImage gray(2, 2, StandardPixelFormats()[kStandardGray8]);
    // White gives 29 + 149 + 76 = 254, the same sum as when converting a white pixel to this
    // layout.
    ClearSurface(gray.Surface(), 0x00FFFFFF, kClearSurfaceColor);
    EXPECT_EQ(gray.Value(1, 1), 254u);
}

TEST(BlitterFlip, SwapsRowsAroundTheMiddle)
{
    // A single row has no partner to swap with. Its bytes all differ, so any movement within the
    // row would show.
    TestImage one(3, 1, kTexFormatRGB24);
    for (size_t i = 0; i < one.bytes.size(); ++i)
        one.bytes[i] = (uint8_t)i;
    std::vector<uint8_t> before = one.bytes;
    FlipSurfaceRows(one.Surface());
    EXPECT_EQ(one.bytes, before);

    // Flipping moves whole rows without interpreting channels, so float images are accepted here,
    // unlike in clearing and resizing.
    for (TextureFormat format : {kTexFormatRGB24, kTexFormatARGBFloat})
    {
        TestImage three(2, 3, format);
        for (int y = 0; y < 3; ++y)
            memset(three.Pixel(0, y), y + 1, (size_t)three.Pitch());
        // Rows filled with 1, 2, 3 become 3, 2, 1; with an odd height the middle row stays in
        // place.
        FlipSurfaceRows(three.Surface());
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(*three.Pixel(1, y), 3 - y) << "format " << format << " row " << y;
    }
}

TEST(BlitterRect, ClipsToTheDestination)
{
    TestImage source(4, 4, kTexFormatRGBA32), destination(8, 8, kTexFormatRGBA32, 0);
    // Each pixel encodes its own position as y * 16 + x, and the top byte of 1 keeps pixel (0, 0)
    // distinct from the zeroed destination.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.SetValue(x, y, 0x01000000u + (uint32_t)(y * 16 + x));
    // Two columns and two rows fall off the upper left, so destination (0, 0) receives source (2,
    // 2), and a 2x2 corner is all that lands.
    BlitSurfaceRect(destination.Surface(), -2, -2, source.Surface());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(destination.Value(x, y), x < 2 && y < 2 ? 0x01000000u + (uint32_t)((y + 2) * 16 + x + 2) : 0u)
                << x << "," << y;

    // The far corner, converting; and rectangles that miss the destination entirely.
    TestImage argb(8, 8, kTexFormatARGB32, 0);
    BlitSurfaceRect(argb.Surface(), 6, 7, source.Surface());
    // Source (1, 0) is RGBA bytes 1, 0, 0, 1: ARGB bytes 1, 1, 0, 0.
    EXPECT_EQ(argb.Value(7, 7), 0x0101u);
    EXPECT_EQ(argb.Value(5, 7), 0u);
    std::vector<uint8_t> untouched = argb.bytes;
    // At x = 8 the source begins just past the right edge, and at x = -4 its 4 columns end just
    // before the left one. Both touch the destination without overlapping it.
    BlitSurfaceRect(argb.Surface(), 8, 0, source.Surface());
    BlitSurfaceRect(argb.Surface(), -4, 0, source.Surface());
    BlitSurfaceRect(argb.Surface(), 0x7FFFFFF0, 0x7FFFFFF0, source.Surface());
    // The smallest int, written as a subtraction because 0x80000000 does not fit an int literal.
    // Its negation would overflow, which makes it the extreme case for the clipping arithmetic.
    BlitSurfaceRect(argb.Surface(), -0x7FFFFFFF - 1, 0, source.Surface());
    EXPECT_EQ(argb.bytes, untouched);

    BlitRect area;
    // Rectangles that merely share an edge do not intersect: the first covers columns 0 to 3 and
    // the second starts at 4.
    EXPECT_FALSE(IntersectBlitRects({0, 0, 4, 4}, {4, 0, 4, 4}, area));
    // Columns -1 to 1 are cut to 0 and 1, rows 2 to 10 are cut to 2 and 3. The test stops here on
    // failure, because area is read afterwards.
    ASSERT_TRUE(IntersectBlitRects({0, 0, 4, 4}, {-1, 2, 3, 9}, area));
    EXPECT_EQ(area.x, 0);
    EXPECT_EQ(area.y, 2);
    EXPECT_EQ(area.width, 2);
    EXPECT_EQ(area.height, 2);
}

// Every dedicated routine between two standard layouts gives the generic recipe's colour
// channels and its dropped or filled alpha; widened alpha is replicated instead.
TEST(BlitterStandardRoutines, MatchTheGenericRecipeOnEveryPair)
{
    std::mt19937 random(11);
    const PixelFormatDesc* standards = StandardPixelFormats();
    const int count = 13;
    for (int from = kStandardRGB332; from < kStandardPixelFormatCount; ++from)
        for (int to = kStandardRGB332; to < kStandardPixelFormatCount; ++to)
        {
            if (from == to)
                continue;
            for (BlitKind kind : {kBlitConvert, kBlitConvertNearest})
            {
                SCOPED_TRACE(testing::Message() << "layouts " << from << " -> " << to << " kind " << kind);
                const PixelFormatDesc& source = standards[from];
                const PixelFormatDesc& destination = standards[to];
                BlitOperation operation = BuildBlitOperation(destination, source, kind);
                BlitRowRoutine generic = GenericBlitRowRoutine(operation);
                ASSERT_NE(operation.rowRoutine, nullptr);
                ASSERT_NE(generic, nullptr);
                // Were the operation to fall back to the generic routine, the comparison below
                // would check that routine against itself and pass for any result.
                ASSERT_NE(operation.rowRoutine, generic);

                // Odd offsets and counts: leading and trailing pixels of the word-wise path.
                for (int offset = 0; offset < 2; ++offset)
                {
                    // Room for the offset and the 13 pixels at 4 bytes each, with one pixel to
                    // spare.
                    std::vector<uint8_t> pixels((count + 2) * 4);
                    for (uint8_t& byte : pixels)
                        byte = (uint8_t)random();
                    std::vector<uint8_t> dedicated((count + 2) * 4, 0), expected((count + 2) * 4, 0);
                    int sourceBytes = source.BytesPerPixel(), destinationBytes = destination.BytesPerPixel();
                    const uint8_t* sourceRow = pixels.data() + offset * sourceBytes;
                    uint8_t* dedicatedRow = dedicated.data() + offset * destinationBytes;
                    uint8_t* expectedRow = expected.data() + offset * destinationBytes;
                    // Starting at 0x8000 and advancing by 0x10000 gives position i + 0.5 in 16.16,
                    // which is source pixel i. The nearest kind therefore yields the same pixels
                    // as the plain conversion, and one comparison serves both.
                    BlitRow row = {dedicatedRow, sourceRow, sourceRow, count, 0x8000, 0x10000, 0, count - 1};
                    operation.rowRoutine(operation, row);
                    // Just the destination changes, so both routines read the same source pixels.
                    row.destination = expectedRow;
                    generic(operation, row);

                    uint32_t alphaBits = destination.alphaMask;
                    int sourceAlphaWidth = source.channelWidths[kPixelChannelAlpha];
                    // A source without alpha is not widened but filled, and a layout without alpha
                    // cannot be widened into; both go through the plain comparison, the latter
                    // with a mask of 0.
                    bool widened = sourceAlphaWidth != 0 && sourceAlphaWidth < destination.channelWidths[kPixelChannelAlpha];
                    for (int i = 0; i < count; ++i)
                    {
                        uint32_t got = 0, want = 0, original = 0;
                        memcpy(&got, dedicatedRow + i * destinationBytes, destinationBytes);
                        memcpy(&want, expectedRow + i * destinationBytes, destinationBytes);
                        memcpy(&original, sourceRow + i * sourceBytes, sourceBytes);
                        // Everything outside the alpha mask is compared, including bits that
                        // belong to no channel.
                        ASSERT_EQ(got & ~alphaBits, want & ~alphaBits) << "pixel " << i;
                        if (!widened)
                        {
                            ASSERT_EQ(got & alphaBits, want & alphaBits) << "pixel " << i;
                            continue;
                        }
                        // Replicated: every destination alpha bit repeats the source's pattern.
                        uint32_t alpha = (original & source.alphaMask) >> std::countr_zero(source.alphaMask);
                        uint32_t replicated = 0;
                        for (int bit = destination.channelWidths[kPixelChannelAlpha] - 1; bit >= 0; --bit)
                        {
                            // Counts down from the top bit and starts the source pattern again
                            // when it runs out. From 4 to 8 bits, destination bits 7 and 3 both
                            // take source bit 3, so 0x7 becomes 0x77; a 1-bit alpha fills all bits
                            // with itself.
                            int sourceBit = sourceAlphaWidth - 1 - (destination.channelWidths[kPixelChannelAlpha] - 1 - bit) % sourceAlphaWidth;
                            replicated |= ((alpha >> sourceBit) & 1u) << bit;
                        }
                        ASSERT_EQ((got & alphaBits) >> std::countr_zero(alphaBits), replicated) << "pixel " << i;
                    }
                }
            }
        }
}

TEST(BlitterAllocation, BlitsTakeNoMemory)
{
    // The images are built before the counters are read, because their vectors allocate.
    TestImage rgba(64, 64, kTexFormatRGBA32, 0x5A), bgra(64, 64, kTexFormatBGRA32), small(17, 9, kTexFormatRGBA32),
        rgb565(64, 64, kTexFormatRGB565), gray(64, 64, StandardPixelFormats()[kStandardGray8]);
    int64_t engineBefore = EngineAllocationCount();
    int64_t newBefore = OperatorNewCount();
    // The sequence runs through conversion, filtered shrinking and growing, nearest, luminance, a
    // rectangle, clearing and flipping. The Surface() calls fall inside the counted stretch too,
    // so they must not allocate either.
    BlitSurfaces(bgra.Surface(), rgba.Surface(), kBlitSurfaceNoResize);
    BlitSurfaces(small.Surface(), rgba.Surface(), kBlitSurfaceResizeFiltered);
    BlitSurfaces(rgb565.Surface(), bgra.Surface(), kBlitSurfaceResizeNearest);
    BlitSurfaces(gray.Surface(), rgb565.Surface(), kBlitSurfaceNoResize);
    BlitSurfaces(rgba.Surface(), small.Surface(), kBlitSurfaceResizeFiltered);
    BlitSurfaceRect(rgba.Surface(), 10, 10, small.Surface());
    ClearSurface(rgb565.Surface(), 0x80FF8040, kClearSurfaceColor);
    FlipSurfaceRows(bgra.Surface());
    // Engine allocations and operator new are counted separately, and both must stand still.
    EXPECT_EQ(EngineAllocationCount(), engineBefore);
    EXPECT_EQ(OperatorNewCount(), newBefore);
    // The blits did their work.
    EXPECT_EQ(bgra.Value(0, 0), 0x5A5A5A5Au);
    EXPECT_NE(rgb565.Value(0, 0), 0u);
}
