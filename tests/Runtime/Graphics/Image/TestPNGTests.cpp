// The comparison pictures a failed golden-image test writes: the difference picture makes a
// change of one step, in a colour or in alpha alone, plain to see, and the pixel count takes
// alpha into account.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/Runtime/Graphics/Image/TestPNG.h"

TEST(ComparisonPictures, TheDifferenceIsAmplifiedAndAlphaCounts)
{
    // Four pixels: equal, one step of green, one step of alpha, 20 steps of blue.
    const std::vector<uint8_t> expected = {10, 10, 10, 255, 10, 10, 10, 255, 10, 10, 10, 255, 10, 10, 10, 255};
    const std::vector<uint8_t> actual = {10, 10, 10, 255, 10, 11, 10, 255, 10, 10, 10, 254, 10, 10, 30, 255};
    WriteComparisonPNGs("comparison_check", 4, 1, expected, actual);
    int width = 0, height = 0;
    std::vector<uint8_t> difference;
    ASSERT_TRUE(ReadTestPNG("comparison_check_difference.png", width, height, difference));
    ASSERT_EQ(width, 4);
    ASSERT_EQ(height, 1);
    EXPECT_EQ(std::vector<uint8_t>(difference.begin(), difference.begin() + 4), (std::vector<uint8_t>{0, 0, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(difference.begin() + 4, difference.begin() + 8),
              (std::vector<uint8_t>{64, 16, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(difference.begin() + 8, difference.begin() + 12),
              (std::vector<uint8_t>{64, 0, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(difference.begin() + 12, difference.begin() + 16),
              (std::vector<uint8_t>{64, 0, 255, 255}));

    EXPECT_EQ(CountPixelsWithin(expected, actual, 0), 1u);
    EXPECT_EQ(CountPixelsWithin(expected, actual, 1), 3u) << "alpha counts like the colours";
    EXPECT_EQ(CountPixelsWithin(expected, actual, 20), 4u);
}
