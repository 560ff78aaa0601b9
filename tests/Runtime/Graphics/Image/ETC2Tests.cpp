// The software ETC2 decoder without a device: the image walk, the data it may read, the
// punch-through and EAC alpha rules, and the format dispatch.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/Image/ETC2Decompression.h"
#include "Runtime/Graphics/Image/ImageDecompression.h"
#include "tests/Runtime/Graphics/Image/DecoderTestSupport.h"
#include "tests/Runtime/Graphics/Image/ETC2TestBlocks.h"

namespace
{
// A differential block of base colour (16, 8, 4) in 5 bits, modifier table 0, whose
// pixel indices equal their rows; bit 33 set or clear.
uint64_t RowIndexedBlock(bool differentialBit)
{
    uint64_t block = 16ull << 59 | 8ull << 51 | 4ull << 43 | (uint64_t)differentialBit << 33;
    for (int i = 0; i < 16; ++i)
    {
        int index = i % 4;
        block |= (uint64_t)(index >> 1) << (16 + i) | (uint64_t)(index & 1) << i;
    }
    return block;
}

std::vector<uint8_t> Decode(TextureFormat format, const std::vector<uint8_t>& data, int width, int height,
                            int destinationWidth, int destinationHeight)
{
    std::vector<uint8_t> out((size_t)destinationWidth * destinationHeight * 4, kUntouched);
    EXPECT_TRUE(DecompressPVRTCAndETC2(format, width, height, data.data(), destinationWidth, destinationHeight, out.data()));
    return out;
}
}

TEST(ETC2Decoding, WritesOnlyPixelsInsideTheDestination)
{
    std::vector<uint8_t> data = RandomETC2Blocks(kTexFormatETC2_RGBA8, 1, 3);
    std::vector<uint8_t> whole = Decode(kTexFormatETC2_RGBA8, data, 4, 4, 4, 4);

    // A 2x2 image in a 2x2 destination: the block's top-left 2x2 only.
    std::vector<uint8_t> corner(2 * 2 * 4 + 16, kUntouched);
    ASSERT_TRUE(DecompressPVRTCAndETC2(kTexFormatETC2_RGBA8, 2, 2, data.data(), 2, 2, corner.data()));
    for (int y = 0; y < 2; ++y)
        EXPECT_TRUE(std::equal(corner.begin() + y * 8, corner.begin() + y * 8 + 8, whole.begin() + y * 16)) << y;
    EXPECT_EQ(std::count(corner.begin() + 16, corner.end(), kUntouched), 16);

    // A destination larger than the image keeps its extra rows and columns.
    std::vector<uint8_t> larger = Decode(kTexFormatETC2_RGBA8, data, 4, 4, 6, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
        {
            const uint8_t* pixel = &larger[(y * 6 + x) * 4];
            if (x < 4 && y < 4)
                EXPECT_TRUE(std::equal(pixel, pixel + 4, &whole[(y * 4 + x) * 4])) << x << "," << y;
            else
                EXPECT_EQ(std::count(pixel, pixel + 4, kUntouched), 4) << x << "," << y;
        }
}

// A 6x6 level is given the 18 bytes the size rules count: the two blocks lying wholly
// within them are decoded, the other two are neither read nor written.
TEST(ETC2Decoding, DecodesOnlyBlocksWithinTheSizedData)
{
    std::vector<uint8_t> blocks = RandomETC2Blocks(kTexFormatETC2_RGB, 4, 5);
    std::vector<uint8_t> reference = Decode(kTexFormatETC2_RGB, blocks, 8, 8, 8, 8);
    std::vector<uint8_t> sized(blocks.begin(), blocks.begin() + ComputeCompressedImageSize(6, 6, kTexFormatETC2_RGB));
    ASSERT_EQ(sized.size(), 18u);
    std::vector<uint8_t> out = Decode(kTexFormatETC2_RGB, sized, 6, 6, 6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
        {
            const uint8_t* pixel = &out[(y * 6 + x) * 4];
            if (y < 4)
                EXPECT_TRUE(std::equal(pixel, pixel + 4, &reference[(y * 8 + x) * 4])) << x << "," << y;
            else
                EXPECT_EQ(std::count(pixel, pixel + 4, kUntouched), 4) << x << "," << y;
        }
}

TEST(ETC2Decoding, PunchThroughAlphaFollowsTheOpaqueFlag)
{
    uint8_t colors[48], alphas[16];
    // Opaque flag clear: index 0 loses its modifier, index 2 is transparent black.
    DecodeETCBlock(RowIndexedBlock(false), colors, alphas, true);
    const uint8_t clearExpected[4][4] = {{132, 66, 33, 255}, {140, 74, 41, 255}, {0, 0, 0, 0}, {124, 58, 25, 255}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            int at = y * 4 + x;
            EXPECT_EQ(colors[at * 3], clearExpected[y][0]) << x << "," << y;
            EXPECT_EQ(colors[at * 3 + 1], clearExpected[y][1]);
            EXPECT_EQ(colors[at * 3 + 2], clearExpected[y][2]);
            EXPECT_EQ(alphas[at], clearExpected[y][3]);
        }
    // Opaque flag set: the full table and every pixel opaque.
    DecodeETCBlock(RowIndexedBlock(true), colors, alphas, true);
    const uint8_t setExpected[4][3] = {{134, 68, 35}, {140, 74, 41}, {130, 64, 31}, {124, 58, 25}};
    for (int y = 0; y < 4; ++y)
    {
        EXPECT_EQ(colors[(y * 4 + 3) * 3], setExpected[y][0]) << y;
        EXPECT_EQ(colors[(y * 4 + 3) * 3 + 2], setExpected[y][2]) << y;
    }
    EXPECT_EQ(std::count(alphas, alphas + 16, 255), 16);
}

TEST(ETC2Decoding, EACAlphaClampsItsSums)
{
    // Base 200, multiplier 15, table 0; pixel 0 index 7 (+14), pixel 1 index 3 (-15),
    // pixel 2 index 4 (+2), the rest index 0 (-3).
    uint64_t alpha = 200ull << 56 | 15ull << 52 | 7ull << 45 | 3ull << 42 | 4ull << 39;
    std::vector<uint8_t> data(16, 0);
    for (int i = 0; i < 8; ++i)
        data[i] = (uint8_t)(alpha >> (56 - 8 * i));
    std::vector<uint8_t> out = Decode(kTexFormatETC2_RGBA8, data, 4, 4, 4, 4);
    EXPECT_EQ(out[3], 255);
    EXPECT_EQ(out[4 * 4 + 3], 0);
    EXPECT_EQ(out[8 * 4 + 3], 230);
    EXPECT_EQ(out[1 * 4 + 3], 155);

    // Multiplier 0: the base everywhere.
    data[1] = 0x0D;
    out = Decode(kTexFormatETC2_RGBA8, data, 4, 4, 4, 4);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out[i * 4 + 3], 200) << i;
}

TEST(ETC2Decoding, DispatchHandsTheETC2FormatsToTheirDecoders)
{
    std::vector<uint8_t> data = RandomETC2Blocks(kTexFormatETC2_RGBA8, 1, 9);
    const TextureFormat others[] = {kTexFormatDXT5, kTexFormatETC_RGB4, kTexFormatRGBA32, 0, 99};
    for (TextureFormat format : others)
    {
        std::vector<uint8_t> out(64, kUntouched);
        EXPECT_FALSE(DecompressPVRTCAndETC2(format, 4, 4, data.data(), 4, 4, out.data())) << format;
        EXPECT_EQ(std::count(out.begin(), out.end(), kUntouched), 64) << format;
    }
    using Decoder = void (*)(uint8_t*, const uint8_t*, int, int, int, int);
    const std::pair<TextureFormat, Decoder> decoders[] = {{kTexFormatETC2_RGB, DecompressETC2RGB},
                                                          {kTexFormatETC2_RGBA1, DecompressETC2RGBA1},
                                                          {kTexFormatETC2_RGBA8, DecompressETC2RGBA8}};
    for (auto [format, decoder] : decoders)
    {
        std::vector<uint8_t> direct(64, kUntouched);
        decoder(direct.data(), data.data(), 4, 4, 4, 4);
        EXPECT_EQ(Decode(format, data, 4, 4, 4, 4), direct) << format;
        // Every pixel written: alpha of RGB is 255 and of the others never all 0xCD by chance here.
        EXPECT_LT(std::count(direct.begin(), direct.end(), kUntouched), 8) << format;
    }
}
