// Image operations: sub-images, pixels as colours, rectangles, clearing, padding, block
// re-laying and mip generation.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/Image/Blitter.h"
#include "Runtime/Graphics/Image/ImageOperations.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
// Some tests below compare the whole logged text with these strings and others search for them, so
// a change of wording in the image code has to be made here too.
const char* const kUnsupportedRead = "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT";
const char* const kUnsupportedWrite = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";

// Puts red in the lowest byte whatever the host's byte order, so channels 1, 2, 3, 4 read
// 0x04030201 and a failed comparison prints one number.
uint32_t Packed(const ColorRGBA32& color)
{
    return (uint32_t)color.r | (uint32_t)color.g << 8 | (uint32_t)color.b << 16 | (uint32_t)color.a << 24;
}

// Bytes 3, 10, 17 and so on, wrapping at 256. As 7 is odd, no value comes back within 256 bytes,
// so a copy from the wrong offset shows up.
std::vector<uint8_t> Ramp(size_t count)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = (uint8_t)(i * 7 + 3);
    return bytes;
}
}

// A negative start moves the rectangle rather than cutting it: x -2 with width 4 gives columns 0
// to 3. The far side is cut: 4 pixels from 6 in an image of 8 leave 2. The last case has a start
// and width whose sum overflows an int, and it must still come out empty.
TEST(ImageSubImage, MovesRectanglesIntoTheImage)
{
    std::vector<uint8_t> pixels(8 * 8 * 4);
    ImageDescription image(8, 8, 32, kTexFormatRGBA32, pixels.data());
    struct Case
    {
        int x, y, width, height;
        int expectedWidth, expectedHeight;
        size_t offset;
    } cases[] = {
        {6, 6, 4, 4, 2, 2, 6 * 32 + 6 * 4},
        {-2, 0, 4, 4, 4, 4, 0},
        {2, 1, 3, 2, 3, 2, 32 + 8},
        {9, 0, 1, 1, 0, 1, 0},
        {0, 8, 2, 2, 2, 0, 0},
        {0x7FFFFFF0, 0, 0x7FFFFFF0, 1, 0, 1, 0},
    };
    for (const Case& c : cases)
    {
        ImageDescription sub = GetSubImage(image, c.x, c.y, c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        EXPECT_EQ(sub.width, c.expectedWidth);
        EXPECT_EQ(sub.height, c.expectedHeight);
        EXPECT_EQ(sub.rowBytes, 32);
        EXPECT_EQ(sub.format, kTexFormatRGBA32);
        // A sub-image without area has a null pointer, so nobody can write through it, while its
        // row size and format stay those of the parent.
        EXPECT_EQ(sub.pixels, sub.width > 0 && sub.height > 0 ? pixels.data() + c.offset : nullptr);
    }
    ImageDescription empty = GetSubImage(ImageDescription(), 0, 0, 2, 2);
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.pixels, nullptr);
}

// Channels are clamped to 0..1, scaled and rounded: 0.5 * 255 = 127.5 gives 128, and a NaN becomes
// 0. Pixel (1, 0) starts at byte 4 of the RGBA32 rows.
TEST(ImagePixel, WritesRoundedAndClampedChannels)
{
    uint8_t rgba[4 * 4] = {};
    ImageDescription image(2, 2, 8, kTexFormatRGBA32, rgba);
    SetImagePixel(image, 1, 0, kTexWrapClamp, ColorRGBAf(1.2f, -0.3f, 0.5f, std::nanf("")));
    EXPECT_EQ(rgba[4], 255);
    EXPECT_EQ(rgba[5], 0);
    EXPECT_EQ(rgba[6], 128);
    EXPECT_EQ(rgba[7], 0);
    // Wrapping: (-1, 2) is (1, 0) again; clamping: the far corner.
    SetImagePixel(image, -1, 2, kTexWrapRepeat, ColorRGBAf(0, 0, 0, 1));
    EXPECT_EQ(rgba[7], 255);
    // (5, 5) clamps to (1, 1), which starts at byte 12, so its green is byte 13.
    SetImagePixel(image, 5, 5, kTexWrapClamp, ColorRGBAf(0, 1, 0, 0));
    EXPECT_EQ(rgba[13], 255);

    uint8_t argb[4] = {}, rgb565[2] = {}, alpha[1] = {};
    SetImagePixel(ImageDescription(1, 1, 4, kTexFormatARGB32, argb), 0, 0, kTexWrapClamp, ColorRGBAf(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(Packed(ColorRGBA32(argb[0], argb[1], argb[2], argb[3])), Packed(ColorRGBA32(204, 51, 102, 153)));
    // Each channel is rounded at its own depth: red 2.0 clamps to 31, and green 0.5 * 63 = 31.5
    // gives 32. The 16-bit value is stored low byte first.
    SetImagePixel(ImageDescription(1, 1, 2, kTexFormatRGB565, rgb565), 0, 0, kTexWrapClamp, ColorRGBAf(2.0f, 0.5f, 0.0f, 1));
    EXPECT_EQ(rgb565[0] | rgb565[1] << 8, 31 << 11 | 32 << 5);
    SetImagePixel(ImageDescription(1, 1, 1, kTexFormatAlpha8, alpha), 0, 0, kTexWrapClamp, ColorRGBAf(1, 1, 1, 0.25f));
    EXPECT_EQ(alpha[0], 64);

    uint8_t bgra[4] = {1, 2, 3, 4};
    LogRecorder log;
    // BGRA32 can be read as single pixels but not written: the call logs once and leaves the bytes
    // as they were.
    SetImagePixel(ImageDescription(1, 1, 4, kTexFormatBGRA32, bgra), 0, 0, kTexWrapClamp, ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(log.CountContaining(kUnsupportedWrite), 1);
    EXPECT_EQ(bgra[0], 1);
}

// Channels a format lacks read as full: Alpha8 gives white with its alpha, RGB24 an alpha of 255.
// Narrow channels are widened to reach 255, so 4 bits of 0xC become 0xCC. Bytes 5A 3C form 0x3C5A,
// which as ARGB4444 is alpha 3, red C, green 5, blue A.
TEST(ImagePixel, ReadsEveryLayoutAsRGBA)
{
    struct Case
    {
        TextureFormat format;
        std::vector<uint8_t> bytes;
        uint32_t expected;
    } cases[] = {
        {kTexFormatAlpha8, {0x40}, 0x40FFFFFF},
        {kTexFormatRGB24, {1, 2, 3}, 0xFF030201},
        {kTexFormatRGBA32, {1, 2, 3, 4}, 0x04030201},
        {kTexFormatARGB32, {4, 1, 2, 3}, 0x04030201},
        {kTexFormatBGRA32, {3, 2, 1, 4}, 0x04030201},
        {kTexFormatRGB565, {0xFF, 0xFF}, 0xFFFFFFFF},
        {kTexFormatRGB565, {0x1F, 0x00}, 0xFFFF0000},
        // ARGB4444 0F0F: red and blue F, green and alpha 0.
        {kTexFormatARGB4444, {0x0F, 0x0F}, 0x00FF00FF},
        {kTexFormatARGB4444, {0x5A, 0x3C}, 0x33AA55CC},
        {kTexFormatRGBA4444, {0x5A, 0x3C}, 0xAA55CC33},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Packed(GetImagePixel(c.bytes.data(), 1, 1, c.format, kTexWrapClamp, 0, 0)), c.expected)
            << "format " << c.format;

    LogRecorder log;
    uint8_t block[16] = {0xFF};
    for (TextureFormat format : {kTexFormatETC2_RGB, kTexFormatBGR24, kTexFormatARGBFloat})
    {
        // The log is cleared for each format so that the count of 1 belongs to this read alone.
        // The fallback for an unsupported format is opaque white, not 0.
        log.Clear();
        EXPECT_EQ(Packed(GetImagePixel(block, 1, 1, format, kTexWrapClamp, 0, 0)), 0xFFFFFFFFu) << format;
        EXPECT_EQ(log.CountContaining(kUnsupportedRead), 1) << format;
    }
    // No DXT decoder stands behind the block dispatch: DXT reads 0, without a message.
    log.Clear();
    // 8x8 DXT5 is four blocks of 16 bytes, and pixel (5, 6) lies in the last one, so the buffer
    // has to hold all four.
    std::vector<uint8_t> dxt(16 * 4, 0xFF);
    EXPECT_EQ(Packed(GetImagePixel(dxt.data(), 8, 8, kTexFormatDXT5, kTexWrapClamp, 5, 6)), 0u);
    EXPECT_TRUE(log.Empty()) << log.Texts();
}

// Repeating must give a non-negative column: -9 in a width of 4 is column 3, where a bare C++
// remainder would give -1. The lowest int is a multiple of 4 and lands on column 0; it cannot be
// negated without overflow, so the wrap must not rely on that.
TEST(ImagePixel, WrapsOrClampsCoordinates)
{
    const uint8_t row[4] = {10, 20, 30, 40};
    EXPECT_EQ(GetImagePixel(row, 4, 1, kTexFormatAlpha8, kTexWrapRepeat, -1, 0).a, 40);
    EXPECT_EQ(GetImagePixel(row, 4, 1, kTexFormatAlpha8, kTexWrapClamp, -1, 0).a, 10);
    EXPECT_EQ(GetImagePixel(row, 4, 1, kTexFormatAlpha8, kTexWrapRepeat, -9, 0).a, 40);
    EXPECT_EQ(GetImagePixel(row, 4, 1, kTexFormatAlpha8, kTexWrapRepeat, 6, 3).a, 30);
    EXPECT_EQ(GetImagePixel(row, 4, 1, kTexFormatAlpha8, kTexWrapRepeat, -0x7FFFFFFF - 1, 0).a, 10);
    EXPECT_EQ(GetImagePixel(row, 4, 1, kTexFormatAlpha8, kTexWrapClamp, 0x7FFFFFFF, -5).a, 40);
}

// Texel i sits at u = i / width, not at a half-texel offset: u 0 returns texel 0 unmixed, and
// 0.375 * 4 = 1.5 lies midway between 100 and 200. At u = 0.875 the position is 3.5, so wrapping
// averages 255 and 0 while clamping averages 255 with itself.
TEST(ImagePixel, BilinearSamplesBlendNeighbours)
{
    const uint8_t row[4] = {0, 100, 200, 255};
    ColorRGBAf first = GetImagePixelBilinear(row, 4, 1, kTexFormatAlpha8, kTexWrapRepeat, 0, 0);
    EXPECT_FLOAT_EQ(first.a, 0);
    EXPECT_FLOAT_EQ(first.r, 1);
    // Half way between texels 1 and 2.
    EXPECT_NEAR(GetImagePixelBilinear(row, 4, 1, kTexFormatAlpha8, kTexWrapClamp, 0.375f, 0).a, 150 / 255.0f, 1e-5);
    // u = 1 - 1/(2 * width) mixes the last column with the first when wrapping, with itself when clamping.
    float u = 1 - 1 / 8.0f;
    EXPECT_NEAR(GetImagePixelBilinear(row, 4, 1, kTexFormatAlpha8, kTexWrapRepeat, u, 0).a, 127.5f / 255, 1e-5);
    EXPECT_NEAR(GetImagePixelBilinear(row, 4, 1, kTexFormatAlpha8, kTexWrapClamp, u, 0).a, 1.0f, 1e-5);

    LogRecorder log;
    // RGB565 is read by single pixel but not by the bilinear sampler. It must log once for the
    // sample, not once for each of the four neighbours.
    ColorRGBAf white = GetImagePixelBilinear(row, 2, 1, kTexFormatRGB565, kTexWrapClamp, 0.5f, 0.5f);
    EXPECT_EQ(log.CountContaining(kUnsupportedRead), 1);
    EXPECT_FLOAT_EQ(white.r + white.g + white.b + white.a, 4);
    // Sample positions that are no numbers stay inside the image.
    ColorRGBAf odd = GetImagePixelBilinear(row, 4, 1, kTexFormatAlpha8, kTexWrapRepeat, std::nanf(""), 1e30f);
    // The comparison also fails when the result is a NaN, so this checks both that the read ended
    // and that it gave a number.
    EXPECT_GE(odd.a, 0);
}

// Colours come out row by row without gaps: for the 2x2 rectangle at (2, 1), entry 3 is pixel (3,
// 2).
TEST(ImagePixels, ReadRectanglesAndReportTheLastFailedBound)
{
    std::vector<uint8_t> rgb = Ramp(4 * 4 * 3);
    std::vector<ColorRGBAf> colors(4);
    ASSERT_TRUE(GetImagePixels(rgb.data(), 4, 4, kTexFormatRGB24, 2, 1, 2, 2, colors.data()));
    EXPECT_FLOAT_EQ(colors[0].r, rgb[(1 * 4 + 2) * 3] / 255.0f);
    EXPECT_FLOAT_EQ(colors[3].b, rgb[(2 * 4 + 3) * 3 + 2] / 255.0f);
    EXPECT_FLOAT_EQ(colors[3].a, 1.0f);

    // One message is logged however many bounds fail, and the vertical failure wins over the
    // horizontal one: (-1, 5) reports 5 + 2 > 4. In the last case the sum would wrap to -2 in 32
    // bits and pass the test against 4, so it has to be taken in a wider type.
    LogRecorder log;
    struct Case
    {
        int x, y, width, height;
        const char* message;
    } cases[] = {
        {0, 0, 0, 1, "Width and height must be positive"},
        {-1, 0, 2, 2, "Texture rectangle is out of bounds (-1 < 0)"},
        {-1, -3, 2, 2, "Texture rectangle is out of bounds (-3 < 0)"},
        {-1, 5, 2, 2, "Texture rectangle is out of bounds (5 + 2 > 4)"},
        {3, 0, 2, 1, "Texture rectangle is out of bounds (3 + 2 > 4)"},
        {0, 0x7FFFFFFF, 1, 0x7FFFFFFF, "Texture rectangle is out of bounds (2147483647 + 2147483647 > 4)"},
    };
    for (const Case& c : cases)
    {
        log.Clear();
        EXPECT_FALSE(GetImagePixels(rgb.data(), 4, 4, kTexFormatRGB24, c.x, c.y, c.width, c.height, colors.data()));
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.GetMessages()[0].text, c.message);
    }
    log.Clear();
    // Rectangles accept fewer formats than single pixels: ARGB4444 is read by GetImagePixel but
    // refused here.
    EXPECT_FALSE(GetImagePixels(rgb.data(), 2, 2, kTexFormatARGB4444, 0, 0, 1, 1, colors.data()));
    EXPECT_EQ(log.CountContaining(kUnsupportedRead), 1);
}

// The block dispatch decodes no DXT: the texels come from a scratch cleared first, so they
// read 0 like single pixels do, on the stack and past it.
TEST(ImagePixels, DXTRectanglesReadZero)
{
    // 32x32 DXT5: 8x8 blocks of 16 bytes. A 3x1 read decodes on the stack, a 32x31 one
    // (1,024 texels widened) in temporary memory.
    std::vector<uint8_t> blocks(8 * 8 * 16, 0xFF);
    // The rectangles start at row 1, inside a block, so the read is widened to whole blocks: rows
    // 1 to 31 become 0 to 31, and 32 * 32 is the 1,024 texels that no longer go on the stack.
    for (auto [width, height] : {std::pair{3, 1}, std::pair{32, 31}})
    {
        // The starting value 9 tells a texel that was written as 0 from one that was skipped.
        std::vector<ColorRGBAf> colors(width * height, ColorRGBAf(9, 9, 9, 9));
        ASSERT_TRUE(GetImagePixels(blocks.data(), 32, 32, kTexFormatDXT5, 0, 1, width, height, colors.data()));
        for (int i = 0; i < width * height; ++i)
            ASSERT_EQ(colors[i].r + colors[i].g + colors[i].b + colors[i].a, 0.0f) << i;
    }
    ColorRGBAf sample = GetImagePixelBilinear(blocks.data(), 32, 32, kTexFormatDXT1, kTexWrapClamp, 0.3f, 0.3f);
    EXPECT_EQ(sample.a, 0.0f);
}

// Colour 1, green at half alpha, lands on pixel (2, 2) and is stored alpha first as 128, 0, 255,
// 0. Colour 3 lands on (2, 3), where red 0.5 becomes 128.
TEST(ImagePixels, WriteRectanglesAfterTheirChecks)
{
    std::vector<uint8_t> argb(4 * 4 * 4, 0);
    std::vector<ColorRGBAf> colors = {ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 0.5f), ColorRGBAf(0, 0, 1, 0),
                                      ColorRGBAf(0.5f, 0.5f, 0.5f, 1)};
    ASSERT_TRUE(SetImagePixels(argb.data(), 4, 4, kTexFormatARGB32, 1, 2, 2, 2, 4, colors.data()));
    const uint8_t* pixel = &argb[(2 * 4 + 2) * 4];
    EXPECT_EQ(Packed(ColorRGBA32(pixel[0], pixel[1], pixel[2], pixel[3])), Packed(ColorRGBA32(128, 0, 255, 0)));
    pixel = &argb[(3 * 4 + 2) * 4];
    EXPECT_EQ(pixel[1], 128);

    LogRecorder log;
    // The order of the checks shows in the messages: the DXT1 case also has an empty size, yet the
    // format is what gets reported. 0x10000 * 0x10000 wraps to 0 in 32 bits and would pass as no
    // more than 4 colours, so the product needs a wider type.
    struct Case
    {
        TextureFormat format;
        int x, y, width, height, count;
        const char* message;
    } cases[] = {
        {kTexFormatDXT1, 0, 0, 0, 0, 0, kUnsupportedWrite},
        {kTexFormatARGB32, 0, 0, 0, 2, 4, "Width and height must be positive"},
        {kTexFormatARGB32, 0, 0, 2, 2, 3, "Array size must be at least width*height"},
        {kTexFormatARGB32, 0, 0, 0x10000, 0x10000, 4, "Array size must be at least width*height"},
        {kTexFormatARGB32, 3, 0, 2, 2, 4, "Texture rectangle is out of bounds"},
        {kTexFormatARGB32, 0, -1, 2, 2, 4, "Texture rectangle is out of bounds"},
        {kTexFormatBGRA32, 0, 0, 2, 2, 4, kUnsupportedWrite},
    };
    // Taken after the successful write, so the comparison at the end shows that no refused call
    // wrote even part of its rectangle.
    std::vector<uint8_t> before = argb;
    for (const Case& c : cases)
    {
        log.Clear();
        EXPECT_FALSE(SetImagePixels(argb.data(), 4, 4, c.format, c.x, c.y, c.width, c.height, c.count, colors.data()));
        ASSERT_EQ(log.Count(), 1u) << c.message;
        EXPECT_EQ(log.GetMessages()[0].text, c.message);
    }
    EXPECT_EQ(argb, before);
}

// A flag for channels the format lacks does nothing: colour leaves Alpha8 alone, and alpha leaves
// RGB24 alone. With both flags ARGB32 takes all four channels, alpha first.
TEST(ImageClear, WritesTheChosenChannelsOfEachFormat)
{
    uint8_t alpha[4] = {1, 2, 3, 4};
    ImageDescription alphaImage(2, 2, 2, kTexFormatAlpha8, alpha);
    ClearImage(alphaImage, ColorRGBA32(10, 20, 30, 40), kClearSurfaceColor);
    EXPECT_EQ(std::vector<uint8_t>(alpha, alpha + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
    ClearImage(alphaImage, ColorRGBA32(10, 20, 30, 40), kClearSurfaceAlpha);
    EXPECT_EQ(std::vector<uint8_t>(alpha, alpha + 4), (std::vector<uint8_t>{40, 40, 40, 40}));

    uint8_t rgb[6] = {1, 2, 3, 4, 5, 6};
    ImageDescription rgbImage(2, 1, 6, kTexFormatRGB24, rgb);
    ClearImage(rgbImage, ColorRGBA32(10, 20, 30, 40), kClearSurfaceAlpha);
    EXPECT_EQ(rgb[4], 5);
    ClearImage(rgbImage, ColorRGBA32(10, 20, 30, 40), kClearSurfaceColor);
    EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 6), (std::vector<uint8_t>{10, 20, 30, 10, 20, 30}));

    uint8_t argb[4] = {};
    ClearImage(ImageDescription(1, 1, 4, kTexFormatARGB32, argb), ColorRGBA32(10, 20, 30, 40),
               kClearSurfaceColor | kClearSurfaceAlpha);
    EXPECT_EQ(std::vector<uint8_t>(argb, argb + 4), (std::vector<uint8_t>{40, 10, 20, 30}));
}

TEST(ImageOperations, FlipsAndBlitsAtPositions)
{
    std::vector<uint8_t> pixels = Ramp(3 * 3);
    std::vector<uint8_t> original = pixels;
    FlipImageY(ImageDescription(3, 3, 3, kTexFormatAlpha8, pixels.data()));
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 3), std::vector<uint8_t>(original.end() - 3, original.end()));

    std::vector<uint8_t> canvas(4 * 4, 0);
    // Only source pixel (0, 0) fits at (3, 3) of a 4x4 canvas. The other eight must be cut off,
    // since writing them would run past the end of the canvas.
    BlitImageAt(ImageDescription(4, 4, 4, kTexFormatAlpha8, canvas.data()), 3, 3,
                ImageDescription(3, 3, 3, kTexFormatAlpha8, original.data()));
    EXPECT_EQ(canvas[15], original[0]);
    EXPECT_EQ(canvas[14], 0);
}

TEST(ImageOperations, PadsEdgesFromTheLastValidPixels)
{
    // A 2x2 valid corner of a 4x3 RGB565 image.
    std::vector<uint16_t> pixels = {1, 2, 99, 99, 3, 4, 99, 99, 99, 99, 99, 99};
    // Each row repeats its last valid pixel to the right, and rows below the valid part repeat the
    // last valid row with its padding, so the far corner is 4 and not the old 99.
    PadImageEdges(ImageDescription(4, 3, 8, kTexFormatRGB565, pixels.data()), 2, 2);
    EXPECT_EQ(pixels, (std::vector<uint16_t>{1, 2, 2, 2, 3, 4, 4, 4, 3, 4, 4, 4}));

    std::vector<uint16_t> untouched = pixels;
    // With a valid width of 0 there is no pixel to repeat, and 5 is wider than the image's 4. Both
    // calls must leave the image alone.
    PadImageEdges(ImageDescription(4, 3, 8, kTexFormatRGB565, pixels.data()), 0, 2);
    PadImageEdges(ImageDescription(4, 3, 8, kTexFormatRGB565, pixels.data()), 5, 2);
    EXPECT_EQ(pixels, untouched);
}

// Sizes are in pixels but are copied as blocks: 12x8 is 3x2 blocks, 48 bytes, of which the source
// fills the first two. The last argument decides whether the other 32 bytes are zeroed or left as
// they were.
TEST(ImageOperations, RelaysAndWidensCompressedBlocks)
{
    // ETC2_RGB blocks of 8 bytes: a 8x4 source (two blocks) into a 12x8 destination.
    std::vector<uint8_t> source = Ramp(16);
    std::vector<uint8_t> destination(3 * 2 * 8, 0xEE);
    CopyBlockImagePadded(kTexFormatETC2_RGB, source.data(), 8, 4, destination.data(), 12, 8, true);
    EXPECT_TRUE(std::equal(source.begin(), source.end(), destination.begin()));
    EXPECT_EQ(std::count(destination.begin() + 16, destination.end(), 0), 32);

    std::vector<uint8_t> kept(3 * 2 * 8, 0xEE);
    CopyBlockImagePadded(kTexFormatETC2_RGB, source.data(), 8, 4, kept.data(), 12, 8, false);
    EXPECT_EQ(std::count(kept.begin() + 16, kept.end(), 0xEE), 32);

    // A destination smaller than the source takes what fits.
    std::vector<uint8_t> small(8, 0);
    CopyBlockImagePadded(kTexFormatETC2_RGB, source.data(), 8, 4, small.data(), 4, 4, true);
    EXPECT_TRUE(std::equal(small.begin(), small.end(), source.begin()));

    // DXT1 widened: three blocks (12x4) into rows of four 16-byte blocks (16 wide).
    std::vector<uint8_t> dxt1 = Ramp(3 * 8 * 2);
    std::vector<uint8_t> widened(4 * 16 * 2, 0);
    // Each 8-byte DXT1 block becomes 16 bytes: eight of 0xFF, then the block itself. Output rows
    // advance by the destination width, 4 * 16 = 64 bytes, and the result points just past the
    // last source byte read, so a caller can go on to the next level.
    const uint8_t* end = ExpandDXT1Blocks(dxt1.data(), 12, 8, widened.data(), 16);
    EXPECT_EQ(end, dxt1.data() + dxt1.size());
    for (int row = 0; row < 2; ++row)
        for (int block = 0; block < 3; ++block)
        {
            const uint8_t* out = widened.data() + row * 64 + block * 16;
            EXPECT_EQ(std::count(out, out + 8, 0xFF), 8);
            EXPECT_EQ(memcmp(out + 8, dxt1.data() + (row * 3 + block) * 8, 8), 0);
        }
    // The fourth block of the first row has no source block, so bytes 48 to 63 stay 0.
    EXPECT_EQ(std::count(widened.begin() + 48, widened.begin() + 64, 0), 16);
}

// Levels lie one after another without gaps, so the buffer must have room for the whole chain: 64
// + 8 + 1 bytes here. The caller gives only the size of level 0.
TEST(ImageOperations, GeneratesMipLevelsOfImagesAndVolumes)
{
    // A 4x4x4 Alpha8 volume: level 1 is 2x2x2, level 2 1x1x1.
    std::vector<uint8_t> volume(64 + 8 + 1, 0);
    for (int i = 0; i < 64; ++i)
        volume[i] = (uint8_t)(i * 4 % 251);
    GenerateMipMaps(volume.data(), 4, 4, 4, kTexFormatAlpha8);

    // The expected values come from BlitImage itself, so this test checks which slices and levels
    // are combined, not the filter.
    auto filtered = [](const uint8_t* slice) {
        std::vector<uint8_t> out(4);
        BlitImage(ImageDescription(2, 2, 2, kTexFormatAlpha8, out.data()),
                  ImageDescription(4, 4, 4, kTexFormatAlpha8, const_cast<uint8_t*>(slice)), kImageBlitFiltered);
        return out;
    };
    for (int slice = 0; slice < 2; ++slice)
    {
        // Each slice is 16 bytes, so output slice 0 takes source bytes 0 and 16, and slice 1 takes
        // 32 and 48. Both slices are filtered first and then averaged with the half dropped;
        // another order could round differently.
        std::vector<uint8_t> a = filtered(volume.data() + 32 * slice), b = filtered(volume.data() + 32 * slice + 16);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(volume[64 + slice * 4 + i], (a[i] + b[i]) >> 1) << "slice " << slice << " byte " << i;
    }
    // Level 2 from level 1's two slices, each 2x2 filtered to 1x1.
    auto one = [](const uint8_t* slice) {
        uint8_t out = 0;
        BlitImage(ImageDescription(1, 1, 1, kTexFormatAlpha8, &out),
                  ImageDescription(2, 2, 2, kTexFormatAlpha8, const_cast<uint8_t*>(slice)), kImageBlitFiltered);
        return out;
    };
    EXPECT_EQ(volume[72], (one(&volume[64]) + one(&volume[68])) >> 1);

    // A 4x2 RGBA32 image: 2x1 then 1x1, each filtered from the level above.
    std::vector<uint8_t> image = Ramp(4 * 2 * 4 + 2 * 4 + 4);
    std::vector<uint8_t> expected = image;
    // The 1x1 level is made from the filtered 2x1 level, not from the full image. The comparison
    // covers the whole buffer, so level 0 must also come through unchanged.
    BlitImage(ImageDescription(2, 1, 8, kTexFormatRGBA32, &expected[32]),
              ImageDescription(4, 2, 16, kTexFormatRGBA32, &expected[0]), kImageBlitFiltered);
    BlitImage(ImageDescription(1, 1, 4, kTexFormatRGBA32, &expected[40]),
              ImageDescription(2, 1, 8, kTexFormatRGBA32, &expected[32]), kImageBlitFiltered);
    GenerateMipMaps(image.data(), 4, 2, 1, kTexFormatRGBA32);
    EXPECT_EQ(image, expected);
    EXPECT_NE(image[40], 0);

    // Only image formats.
    std::vector<uint8_t> blocks(16, 0xAA);
    // Blocks cannot be filtered as pixels, so the call must return without writing; the buffer is
    // longer than the 8 bytes of a 4x4 DXT1 level to catch writes behind it.
    GenerateMipMaps(blocks.data(), 4, 4, 1, kTexFormatDXT1);
    EXPECT_EQ(blocks, std::vector<uint8_t>(16, 0xAA));
}
