// The size rules of the texture formats, image descriptions and owning image buffers.

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Image/ImageOperations.h"

// Block formats round each side up to whole blocks: 5x5 DXT1 is 2x2 blocks of 8 bytes, 32, and
// 13x1 in 12x12 blocks is 2x1 blocks of 16, also 32. The ETC2 rows count pixels instead, 6 * 6 / 2
// = 18. Formats without a size rule answer 0.
TEST(TextureFormatSizes, ImageSizesFollowTheRulesOfEachFormat)
{
    struct Case
    {
        int width, height;
        TextureFormat format;
        uint32_t bytes;
    } cases[] = {
        {1, 1, kTexFormatDXT1, 8},
        {1, 1, kTexFormatDXT5, 16},
        {5, 5, kTexFormatDXT1, 32},
        {1, 1, kTexFormatPVRTC_RGB2, 32},
        {1, 1, kTexFormatPVRTC_RGB4, 32},
        {1, 1, kTexFormatETC2_RGB, 8},
        {1, 1, kTexFormatETC2_RGBA8, 16},
        // Pixels of a side of at least 4, not whole blocks: four blocks would take 32.
        {6, 6, kTexFormatETC2_RGB, 18},
        {6, 6, kTexFormatETC2_RGBA8, 36},
        {6, 6, kTexFormatASTC_RGB_5x5, 64},
        {13, 1, kTexFormatASTC_RGBA_12x12, 32},
        {64, 64, kTexFormatATF_RGB_JPG, 0},
        {1, 1, kTexFormatATF_RGBA_JPG, 0},
        {3, 2, kTexFormatRGB24, 18},
        {4, 4, kTexFormatARGBFloat, 256},
        {4, 4, kTexFormatAlpha16, 32},
        {4, 4, 20, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeCompressedImageSize(c.width, c.height, c.format), c.bytes)
            << c.width << "x" << c.height << " format " << c.format;
    // On the device a 24-bit pixel takes four bytes, so 4x4 counts 64 where the plain image size
    // is 48. 16-bit formats are not widened and stay at 32.
    EXPECT_EQ(ComputeDeviceImageSize(4, 4, kTexFormatRGB24), 64u);
    EXPECT_EQ(ComputeDeviceImageSize(4, 4, kTexFormatBGR24), 64u);
    EXPECT_EQ(ComputeDeviceImageSize(4, 4, kTexFormatRGBA4444), 32u);
}

TEST(TextureFormatSizes, MipCountsAndChains)
{
    // The longest of the three sides decides the count, and an odd side is halved rounding down:
    // 300 goes 150, 75, 37, 18, 9, 4, 2, 1, nine levels. A depth of 16 alone gives five. Sides of
    // 0 count a level only while another side is at least 1.
    EXPECT_EQ(CalculateMipMapCount(1, 1, 1), 1);
    EXPECT_EQ(CalculateMipMapCount(256, 64, 1), 9);
    EXPECT_EQ(CalculateMipMapCount(300, 1, 1), 9);
    EXPECT_EQ(CalculateMipMapCount(4, 4, 16), 5);
    EXPECT_EQ(CalculateMipMapCount(0, 0, 1), 1);
    EXPECT_EQ(CalculateMipMapCount(0, 0, 0), 0);

    // 12x12, 6x6, 3x3 and 1x1 count 72, 18, 8 and 8 bytes.
    EXPECT_EQ(ComputeFullMipChainSize(12, 12, kTexFormatETC_RGB4), 106u);
    EXPECT_EQ(ComputeMipChainSize(256, 256, kTexFormatRGBA32, 2), 256u * 256 * 4 + 128 * 128 * 4);
    // An empty side or a level count that is not positive measures 0 bytes, so a negative count
    // must not reach unsigned arithmetic.
    EXPECT_EQ(ComputeMipChainSize(0, 64, kTexFormatRGBA32, 7), 0u);
    EXPECT_EQ(ComputeMipChainSize(64, 0, kTexFormatRGBA32, 7), 0u);
    EXPECT_EQ(ComputeMipChainSize(64, 64, kTexFormatRGBA32, 0), 0u);
    EXPECT_EQ(ComputeMipChainSize(64, 64, kTexFormatRGBA32, -3), 0u);
    // Levels past 1x1 stay 1x1, however many are asked for.
    EXPECT_EQ(ComputeMipChainSize(1, 1, kTexFormatRGBA32, 40), 160u);
}

TEST(TextureFormatSizes, FormatClasses)
{
    // The loop runs past both ends of the valid numbers and through the gaps between them, so a
    // range widened by one in any of the three predicates fails here.
    for (TextureFormat format = -1; format <= 61; ++format)
    {
        bool valid = (format >= 1 && format <= 14) || (format >= 30 && format <= 36) || (format >= 38 && format <= 59);
        bool image = (format >= 1 && format <= 8) || format == 13 || format == 14;
        EXPECT_EQ(IsValidTextureFormat(format), valid) << format;
        EXPECT_EQ(IsImageFormat(format), image) << format;
        // Alpha16 needs its own exclusion: it is neither an image format nor a block format, so
        // "valid but no image" alone would call it compressed.
        EXPECT_EQ(IsCompressedTextureFormat(format), valid && !image && format != kTexFormatAlpha16) << format;
    }
    EXPECT_EQ(TextureFormatBytesPerPixel(kTexFormatARGBFloat), 16);
    EXPECT_EQ(TextureFormatBytesPerPixel(kTexFormatBGRA32), 4);
    // Block formats have no whole number of bytes per pixel and answer 0. Code that multiplies a
    // width by this value gets 0 for them, not a row size.
    EXPECT_EQ(TextureFormatBytesPerPixel(kTexFormatDXT1), 0);
    EXPECT_EQ(ComputeRowBytes(10, kTexFormatRGB24), 30);
}

// The two block sides differ for formats 30 to 33: they ask for no padding, side 1, but are
// decoded in blocks of 16 (30, 31) or 8 (32, 33) pixels. Format 35 gives 4 for both, format 50
// gives 1 for both.
TEST(TextureFormatSizes, BlockSidesForPaddingAndDecoding)
{
    for (TextureFormat format = -1; format <= 61; ++format)
    {
        bool fourByFour = (format >= 10 && format <= 12) || (format >= 34 && format <= 36) ||
                          (format >= 41 && format <= 47);
        EXPECT_EQ(GetTextureFormatBlockSize(format), fourByFour ? 4 : 1) << format;
        int decoded = format == 30 || format == 31 ? 16 : format == 32 || format == 33 ? 8 : fourByFour ? 4 : 1;
        EXPECT_EQ(GetDecompressionBlockSize(format), decoded) << format;
    }
}

// Init keeps the pointer only when both sides are positive, the pointer is not null and the format
// is an image format. The other fields are stored as given even when the pointer is dropped, so
// callers must test pixels, not the sizes.
TEST(ImageDescriptionInit, KeepsPixelsOnlyForImagesThatCanHoldThem)
{
    uint8_t pixels[64];
    struct Case
    {
        int width, height;
        TextureFormat format;
        void* pixels;
        bool kept;
    } cases[] = {
        {4, 4, kTexFormatRGBA32, pixels, true},   {0, 4, kTexFormatRGBA32, pixels, false},
        {4, -2, kTexFormatRGBA32, pixels, false}, {4, 4, kTexFormatRGBA32, nullptr, false},
        {4, 4, kTexFormatDXT1, pixels, false},    {4, 4, kTexFormatAlpha16, pixels, false},
    };
    for (const Case& c : cases)
    {
        ImageDescription image;
        image.Init(c.width, c.height, 16, c.format, c.pixels);
        EXPECT_EQ(image.pixels, c.kept ? pixels : nullptr) << c.width << "x" << c.height << " format " << c.format;
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        // The row size is the caller's value, not one worked out from width and format: the DXT1
        // and Alpha16 cases keep 16 as well.
        EXPECT_EQ(image.rowBytes, 16);
        EXPECT_EQ(image.format, c.format);
    }
}

TEST(ImageBufferTest, AllocatesPackedRowsOnlyForImageFormats)
{
    ImageBuffer image(5, 3, kTexFormatRGB24);
    ASSERT_NE(image.pixels, nullptr);
    // Rows are packed with no padding: 5 pixels of 3 bytes give 15, not 16. Only the start of the
    // memory is aligned to 16, so later rows may begin at any address.
    EXPECT_EQ(image.rowBytes, 15);
    EXPECT_EQ((uintptr_t)image.pixels % 16, 0u);
    // The slack after the last row is usable.
    memset(image.pixels, 0xAB, 15 * 3 + MaxBytesPerPixel);

    EXPECT_EQ(ImageBuffer(4, 4, kTexFormatDXT5).pixels, nullptr);
    EXPECT_EQ(ImageBuffer(0, 4, kTexFormatRGBA32).pixels, nullptr);

    ImageBuffer moved(std::move(image));
    // Moving hands over the memory itself: the source is left with null, so there is one owner,
    // and the byte set above is found through the new one.
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(moved.pixels[0], 0xAB);
}

TEST(ImageBufferTest, SetDimensionsKeepsMemoryUnlessShrinkingIsAsked)
{
    ImageBuffer image(64, 64, kTexFormatRGBA32);
    uint8_t* original = image.pixels;
    // 32x32 needs 4,096 of the 16,384 bytes already held, so the address stays while the row size
    // follows the new width, 32 * 4 = 128.
    image.SetDimensions(32, 32, kTexFormatRGBA32, false);
    EXPECT_EQ(image.pixels, original);
    EXPECT_EQ(image.rowBytes, 128);
    EXPECT_EQ(image.width, 32);

    ImageBuffer other(64, 64, kTexFormatRGBA32);
    // Only a usable result is checked after shrinking, not a changed address, because an allocator
    // may hand the same address out again.
    other.SetDimensions(32, 32, kTexFormatRGBA32, true);
    EXPECT_NE(other.pixels, nullptr);
    EXPECT_EQ(other.rowBytes, 128);
    // Shrink keeps exactly equal sizes: 16x64 measures as 32x32.
    uint8_t* same = other.pixels;
    other.SetDimensions(16, 64, kTexFormatRGBA32, true);
    EXPECT_EQ(other.pixels, same);

    // A larger size takes new memory, and writing all of it is fine.
    image.SetDimensions(128, 128, kTexFormatRGBA32, false);
    ASSERT_NE(image.pixels, nullptr);
    memset(image.pixels, 1, 128 * 128 * 4);
}

// An image without memory measures large but owns nothing; an image that can hold no
// pixels keeps none.
TEST(ImageBufferTest, SetDimensionsNeverKeepsMissingOrUnusableMemory)
{
    // Judged by size alone, 64x64 would have room for the 8x8 image asked for next, and the null
    // pointer would be kept. The memset over all 256 bytes shows that real memory was taken.
    ImageBuffer none(64, 64, kTexFormatAlpha16);
    ASSERT_EQ(none.pixels, nullptr);
    none.SetDimensions(8, 8, kTexFormatRGBA32, false);
    ASSERT_NE(none.pixels, nullptr);
    memset(none.pixels, 0, 8 * 8 * 4);

    // 8x8 DXT1 needs fewer bytes than are held, yet the memory must go, since the format cannot
    // hold pixels. A width of 0 below is the same case for the size.
    none.SetDimensions(8, 8, kTexFormatDXT1, false);
    EXPECT_EQ(none.pixels, nullptr);
    ImageBuffer empty(8, 8, kTexFormatRGBA32);
    empty.SetDimensions(0, 8, kTexFormatRGBA32, false);
    EXPECT_EQ(empty.pixels, nullptr);
}

TEST(ImageBufferTest, ReformatConvertsAndResizes)
{
    ImageBuffer image(2, 2, kTexFormatRGBA32);
    const uint8_t source[16] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160};
    memcpy(image.pixels, source, sizeof(source));

    // The same size and format: the pixels stay where they are.
    uint8_t* before = image.pixels;
    image.ReformatIfNeeded(2, 2, kTexFormatRGBA32, kImageBlitNearest);
    EXPECT_EQ(image.pixels, before);

    // Nearest sampling doubles each column, and alpha moves to the front: pixel 10, 20, 30, 40
    // becomes 40, 10, 20, 30 twice. The conversion has to read the old pixels before their memory
    // is replaced.
    image.ReformatIfNeeded(4, 2, kTexFormatARGB32, kImageBlitNearest);
    ASSERT_NE(image.pixels, nullptr);
    EXPECT_EQ(image.rowBytes, 16);
    const uint8_t expected[32] = {40, 10, 20, 30, 40, 10, 20, 30, 80, 50, 60, 70, 80, 50, 60, 70,
                                  120, 90, 100, 110, 120, 90, 100, 110, 160, 130, 140, 150, 160, 130, 140, 150};
    EXPECT_EQ(memcmp(image.pixels, expected, 32), 0);

    // Converting to a format that cannot hold pixels still changes the format but leaves no
    // memory, so the old pixels are lost.
    image.ReformatIfNeeded(4, 2, kTexFormatDXT1, kImageBlitNearest);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.format, kTexFormatDXT1);
}
