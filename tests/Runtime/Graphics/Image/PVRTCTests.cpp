// The software PVRTC decoder: the format dispatch, the Morton order of the blocks, colour
// unpacking, the modulation modes of both bit rates, the blend across blocks, and the
// sizes it decodes or refuses. Every source holds exactly the bytes the size rules give,
// so a read past them stops the test under the address sanitizer.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "Runtime/Graphics/Image/ImageDecompression.h"
#include "Runtime/Graphics/Image/PVRTCDecompression.h"
#include "tests/Runtime/Graphics/Image/DecoderTestSupport.h"

namespace
{
// Colour words: A in the low half, B in the high half, bit 0 the modulation mode.
const uint32_t kBlackBlock = 0x80008000;
const uint32_t kWhiteBlock = 0xFFFFFFFE;
// A opaque black, B opaque white: the output is the modulation weight times 255 / 8.
const uint32_t kBlackToWhite = 0xFFFF8000;

struct PVRTCBlock
{
    uint32_t modulation;
    uint32_t color;
};

void AppendWord(std::vector<uint8_t>& bytes, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back((uint8_t)(word >> (8 * i)));
}

std::vector<uint8_t> Blocks(const std::vector<PVRTCBlock>& blocks)
{
    std::vector<uint8_t> bytes;
    for (const PVRTCBlock& block : blocks)
    {
        AppendWord(bytes, block.modulation);
        AppendWord(bytes, block.color);
    }
    return bytes;
}

// count copies of one block.
std::vector<uint8_t> Uniform(size_t count, uint32_t modulation, uint32_t color)
{
    return Blocks(std::vector<PVRTCBlock>(count, PVRTCBlock{modulation, color}));
}

std::vector<uint8_t> Decode(TextureFormat format, const std::vector<uint8_t>& source, int width, int height,
                            int destinationWidth = 0)
{
    if (destinationWidth == 0)
        destinationWidth = width;
    EXPECT_EQ(source.size(), ComputeCompressedImageSize(width, height, format));
    std::vector<uint8_t> out((size_t)destinationWidth * height * 4, kUntouched);
    EXPECT_TRUE(DecompressPVRTCAndETC2(format, width, height, source.data(), destinationWidth, height, out.data()));
    return out;
}

const uint8_t* Pixel(const std::vector<uint8_t>& image, int width, int x, int y)
{
    return &image[((size_t)y * width + x) * 4];
}

bool PixelIs(const std::vector<uint8_t>& image, int width, int x, int y, std::array<int, 4> rgba)
{
    const uint8_t* p = Pixel(image, width, x, y);
    return p[0] == rgba[0] && p[1] == rgba[1] && p[2] == rgba[2] && p[3] == rgba[3];
}
}

TEST(PVRTCDecoding, DispatchDecodesPVRTCAndETC2AndRefusesTheRest)
{
    std::vector<uint8_t> source(64, 0x5B);
    for (TextureFormat format = -1; format <= kTexFormatTotalCount; ++format)
    {
        std::vector<uint8_t> out(8 * 8 * 4, kUntouched);
        const bool served = (format >= 30 && format <= 33) || (format >= 45 && format <= 47);
        EXPECT_EQ(DecompressPVRTCAndETC2(format, 8, 8, source.data(), 8, 8, out.data()), served) << format;
        const size_t untouched = std::count(out.begin(), out.end(), kUntouched);
        if (served)
            EXPECT_LT(untouched, 16u) << format;
        else
            EXPECT_EQ(untouched, out.size()) << format;

        // The entry with the extra number does the same.
        std::vector<uint8_t> again(8 * 8 * 4, kUntouched);
        EXPECT_EQ(DecompressPVRTCAndETC2(format, 8, 8, 12345, source.data(), 8, 8, again.data()), served) << format;
        EXPECT_EQ(again, out) << format;
    }
}

// Block k of the grid lit, the others black: the pixel at a block's centre takes only
// that block's colours, so every centre shows whether Morton order put block k there.
TEST(PVRTCDecoding, BlocksAreReadInMortonOrder)
{
    struct Grid
    {
        TextureFormat format;
        int width, height, columns, rows;
        // The grid index of (column, row), written out.
        std::vector<int> order;
    };
    const Grid grids[] = {
        {kTexFormatPVRTC_RGB4, 8, 8, 2, 2, {0, 2, 1, 3}},
        {kTexFormatPVRTC_RGBA4, 16, 8, 4, 2, {0, 2, 4, 6, 1, 3, 5, 7}},
        {kTexFormatPVRTC_RGB4, 8, 16, 2, 4, {0, 2, 1, 3, 4, 6, 5, 7}},
        {kTexFormatPVRTC_RGBA2, 32, 8, 4, 2, {0, 2, 4, 6, 1, 3, 5, 7}},
        {kTexFormatPVRTC_RGB4, 16, 16, 4, 4, {0, 2, 8, 10, 1, 3, 9, 11, 4, 6, 12, 14, 5, 7, 13, 15}},
    };
    for (const Grid& grid : grids)
    {
        const int blockWidth = grid.width / grid.columns;
        for (int lit = 0; lit < grid.columns * grid.rows; ++lit)
        {
            std::vector<PVRTCBlock> blocks(grid.columns * grid.rows, PVRTCBlock{0, kBlackBlock});
            blocks[lit].color = kWhiteBlock;
            std::vector<uint8_t> image = Decode(grid.format, Blocks(blocks), grid.width, grid.height);
            for (int row = 0; row < grid.rows; ++row)
                for (int column = 0; column < grid.columns; ++column)
                {
                    const int value = grid.order[row * grid.columns + column] == lit ? 255 : 0;
                    EXPECT_TRUE(PixelIs(image, grid.width, column * blockWidth + blockWidth / 2, row * 4 + 2,
                                        {value, value, value, 255}))
                        << grid.width << "x" << grid.height << " block " << lit << " at " << column << "," << row;
                }
        }
    }
}

// A 4x4 image at 4 bits per pixel is the corner of the 8x8 grid of its four blocks: each
// pixel blends the blocks whose centres (2 and 6, wrapping) surround it.
TEST(PVRTCDecoding, AFourByFourImageBlendsItsTwoByTwoGrid)
{
    // Red at (1, 1), (2, 2), (3, 2), (2, 3), (3, 3) with only block k white.
    struct Case
    {
        int lit;
        int expected[5];
    };
    // Sixteenths of 31, widened: 16/16 255, 12/16 191, 9/16 143, 4/16 63, 3/16 47, 1/16 15.
    const Case cases[] = {
        {0, {143, 255, 191, 191, 143}},
        {1, {47, 0, 0, 63, 47}},
        {2, {47, 0, 63, 0, 47}},
        {3, {15, 0, 0, 0, 15}},
    };
    const int at[5][2] = {{1, 1}, {2, 2}, {3, 2}, {2, 3}, {3, 3}};
    for (const Case& c : cases)
    {
        std::vector<PVRTCBlock> blocks(4, PVRTCBlock{0, kBlackBlock});
        blocks[c.lit].color = kWhiteBlock;
        std::vector<uint8_t> source = Blocks(blocks);
        std::vector<uint8_t> image = Decode(kTexFormatPVRTC_RGB4, source, 4, 4);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Pixel(image, 4, at[i][0], at[i][1])[0], c.expected[i])
                << "block " << c.lit << " at " << at[i][0] << "," << at[i][1];
        // The corner pixel lies midway between all four centres.
        EXPECT_EQ(Pixel(image, 4, 0, 0)[0], 63) << "block " << c.lit;
    }
}

// Levels below the two-block minimum (as mip chains reach them) are the top-left corner of
// the padded grid's image, read from the same bytes.
TEST(PVRTCDecoding, SmallImagesAreTheCornerOfThePaddedGrid)
{
    struct Case
    {
        TextureFormat format;
        int paddedWidth, paddedHeight;
    };
    for (const Case& c : {Case{kTexFormatPVRTC_RGBA4, 8, 8}, Case{kTexFormatPVRTC_RGBA2, 16, 8}})
    {
        std::vector<uint8_t> source;
        for (int i = 0; i < 32; ++i)
            source.push_back((uint8_t)(i * 59 + 17));
        std::vector<uint8_t> padded = Decode(c.format, source, c.paddedWidth, c.paddedHeight);
        for (int width = 1; width <= c.paddedWidth; width *= 2)
            for (int height = 1; height <= c.paddedHeight; height *= 2)
            {
                std::vector<uint8_t> small = Decode(c.format, source, width, height);
                for (int y = 0; y < height; ++y)
                    EXPECT_TRUE(std::equal(small.begin() + y * width * 4, small.begin() + (y + 1) * width * 4,
                                           padded.begin() + y * c.paddedWidth * 4))
                        << c.format << " " << width << "x" << height << " row " << y;
            }
    }
}

TEST(PVRTCDecoding, ColoursUnpackOpaqueAndTranslucent)
{
    struct Case
    {
        uint32_t color;
        uint32_t modulation;
        std::array<int, 4> expected;
    };
    const Case cases[] = {
        // A translucent: alpha 3 -> 6, red 8 -> 17, green 1 -> 2, blue 5 (3 bits) -> 22.
        {0x0000381A, 0x00000000, {140, 16, 181, 102}},
        // A opaque: red 17, green 2, blue 11 (4 bits) -> 23, alpha 15.
        {0x0000C456, 0x00000000, {140, 16, 189, 255}},
        // B translucent: alpha 3 -> 6, red 8, green 1, blue 6 (4 bits) -> 12.
        {0x38160000, 0xFFFFFFFF, {140, 16, 99, 102}},
        // B opaque: red 17, green 2, blue 21 (5 bits).
        {0xC4550000, 0xFFFFFFFF, {140, 16, 173, 255}},
    };
    for (const Case& c : cases)
        for (TextureFormat format : {kTexFormatPVRTC_RGB4, kTexFormatPVRTC_RGBA2})
        {
            const int width = format == kTexFormatPVRTC_RGB4 ? 8 : 16;
            std::vector<uint8_t> image = Decode(format, Uniform(4, c.modulation, c.color), width, 8);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_TRUE(PixelIs(image, width, x, y, c.expected))
                        << std::hex << c.color << std::dec << " format " << format << " at " << x << "," << y;
        }
}

TEST(PVRTCDecoding, ModulationWeighsTheTwoColoursInEighths)
{
    // 4 bits per pixel: pixel i of a block holds value i % 4.
    const uint32_t cycling = 0xE4E4E4E4;
    std::vector<uint8_t> standard = Decode(kTexFormatPVRTC_RGB4, Uniform(4, cycling, kBlackToWhite), 8, 8);
    const int standardValues[4] = {0, 95, 159, 255}; // 0, 3, 5, 8 eighths
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const int v = standardValues[x % 4];
            EXPECT_TRUE(PixelIs(standard, 8, x, y, {v, v, v, 255})) << x << "," << y;
        }

    // Punch-through (mode bit set): 0, 4, 4 and 8 eighths, value 2 without alpha. A red,
    // B blue: value 2 is halfway between them.
    const uint32_t redToBlue = 0x801FFC01;
    std::vector<uint8_t> punched = Decode(kTexFormatPVRTC_RGBA4, Uniform(4, cycling, redToBlue), 8, 8);
    const std::array<int, 4> punchedValues[4] = {
        {255, 0, 0, 255}, {127, 0, 127, 255}, {127, 0, 127, 0}, {0, 0, 255, 255}};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_TRUE(PixelIs(punched, 8, x, y, punchedValues[x % 4])) << x << "," << y;
    std::vector<uint8_t> allTwo = Decode(kTexFormatPVRTC_RGBA4, Uniform(4, 0xAAAAAAAA, redToBlue), 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_TRUE(PixelIs(allTwo, 8, x, y, {127, 0, 127, 0})) << x << "," << y;

    // 2 bits per pixel without the mode bit: one bit a pixel, all or nothing.
    const uint32_t columnsOfBits = 0x55555555; // even columns set
    std::vector<uint8_t> bits = Decode(kTexFormatPVRTC_RGB2, Uniform(4, columnsOfBits, kBlackToWhite), 16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const int v = x % 2 == 0 ? 255 : 0;
            EXPECT_TRUE(PixelIs(bits, 16, x, y, {v, v, v, 255})) << x << "," << y;
        }
}

// Interpolated 2-bit blocks store values for the pixels with x + y even: here 3 on the
// block's even rows and 0 on its odd rows. The others come from their neighbours.
TEST(PVRTCDecoding, InterpolatedTwoBitBlocksFillTheirMissingPixels)
{
    const uint32_t interpolated = kBlackToWhite | 1;
    // Rows 0 and 2 hold 3s, rows 1 and 3 hold 0s. Bit 0 (the first value's low bit) and bit
    // 20 (the centre value's) carry the direction flags; their high bits stand in for them.
    struct Case
    {
        const char* name;
        uint32_t modulation;
        // The missing pixels of an even row and of an odd row.
        int evenRowMissing, oddRowMissing;
    };
    const Case cases[] = {
        // Bit 0 clear: both directions, (0 + 0 + 8 + 8 + 2) / 4 on even rows, (8 + 8 + 0 + 0 + 2) / 4 on odd.
        {"both", 0x00FF00FE, 4 * 255 / 8, 4 * 255 / 8},
        // Bits 0 and 20 set: from above and below only.
        {"vertical", 0x00FF00FF, 0, 255},
        // Bit 0 set, bit 20 clear: from left and right only.
        {"horizontal", 0x00EF00FF, 255, 0},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> image = Decode(kTexFormatPVRTC_RGBA2, Uniform(4, c.modulation, interpolated), 16, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
            {
                int v;
                if ((x + y) % 2 == 0)
                    v = y % 2 == 0 ? 255 : 0;
                else
                    v = y % 2 == 0 ? c.evenRowMissing : c.oddRowMissing;
                EXPECT_TRUE(PixelIs(image, 16, x, y, {v, v, v, 255})) << c.name << " at " << x << "," << y;
            }
    }
}

TEST(PVRTCDecoding, TheDestinationWidthIsTheRowPitch)
{
    std::vector<uint8_t> source;
    for (int i = 0; i < 32; ++i)
        source.push_back((uint8_t)(i * 91 + 3));
    std::vector<uint8_t> packed = Decode(kTexFormatPVRTC_RGBA4, source, 8, 8);
    std::vector<uint8_t> wide = Decode(kTexFormatPVRTC_RGBA4, source, 8, 8, 12);
    for (int y = 0; y < 8; ++y)
    {
        EXPECT_TRUE(std::equal(packed.begin() + y * 32, packed.begin() + y * 32 + 32, wide.begin() + y * 48)) << y;
        EXPECT_EQ(std::count(wide.begin() + y * 48 + 32, wide.begin() + y * 48 + 48, kUntouched), 16) << y;
    }

    // A pitch narrower than the image keeps the columns that fit and drops the rest.
    std::vector<uint8_t> narrow(6 * 8 * 4, kUntouched);
    ASSERT_TRUE(DecompressPVRTCAndETC2(kTexFormatPVRTC_RGBA4, 8, 8, source.data(), 6, 8, narrow.data()));
    for (int y = 0; y < 8; ++y)
        EXPECT_TRUE(std::equal(narrow.begin() + y * 24, narrow.begin() + y * 24 + 24, packed.begin() + y * 32)) << y;
}

TEST(PVRTCDecoding, SidesThatAreNotPowersOfTwoAreRefused)
{
    std::vector<uint8_t> source(4096, 0x77);
    const int sizes[][2] = {{6, 6}, {12, 8}, {8, 12}, {0, 8}, {8, 0}, {-8, 8}, {3, 4}, {1 << 30, 1 << 30}};
    for (TextureFormat format : {kTexFormatPVRTC_RGB2, kTexFormatPVRTC_RGBA4})
        for (const auto& size : sizes)
        {
            std::vector<uint8_t> out(64 * 4, kUntouched);
            EXPECT_FALSE(DecompressPVRTCAndETC2(format, size[0], size[1], source.data(), 8, 8, out.data()))
                << size[0] << "x" << size[1];
            EXPECT_EQ(std::count(out.begin(), out.end(), kUntouched), (long)out.size());
            EXPECT_EQ(PVRTCImageSize(size[0], size[1], format == kTexFormatPVRTC_RGB2), 0u);
        }
    // The size the decoder reads is the size rules' for every side it decodes.
    for (int width = 1; width <= 1024; width *= 2)
        for (int height = 1; height <= 1024; height *= 2)
        {
            EXPECT_EQ(PVRTCImageSize(width, height, true), ComputeCompressedImageSize(width, height, kTexFormatPVRTC_RGB2));
            EXPECT_EQ(PVRTCImageSize(width, height, false), ComputeCompressedImageSize(width, height, kTexFormatPVRTC_RGB4));
        }
}
