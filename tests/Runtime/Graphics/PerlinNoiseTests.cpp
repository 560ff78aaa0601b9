// Two-dimensional Perlin noise: values of the reference algorithm, its zeros, its symmetry,
// its range and continuity, and lattice wrapping for any coordinate.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Graphics/PerlinNoise.h"

// The tests sample PerlinNoise2D, a function of two floats, and compare the results with fixed
// numbers or with other samples. Comparisons are exact where two inputs must reduce to the same
// cell and fraction, and use a tolerance where rounding or a small step separates them.
TEST(PerlinNoise, MatchesTheReferenceImprovedNoiseInThePlaneZeroAndIsZeroOnTheLattice)
{
    // Values of the reference three-dimensional improved noise at z = 0, worked out apart.
    const struct
    {
        float x, y;
        double expected;
    } kCases[] = {
        {0.5f, 0.5f, -0.25},
        {1.25f, 3.75f, -0.20895767211914062},
        {10.1f, 0.3f, -0.18400524575999974},
        {200.7f, 77.2f, -0.0038090342399894547},
        {0.3f, 255.9f, 0.13153387680000095},
    };
    for (const auto& c : kCases)
        EXPECT_NEAR(PerlinNoise2D(c.x, c.y), c.expected, 2e-5) << c.x << ", " << c.y;

    // Whole coordinates on both axes, negative ones and zero included: 13 x 13 points.
    for (int x = -6; x <= 6; ++x)
        for (int y = -6; y <= 6; ++y)
            EXPECT_EQ(PerlinNoise2D((float)x, (float)y), 0.0f) << x << ", " << y;
    EXPECT_EQ(PerlinNoise2D(255.0f, 256.0f), 0.0f);
    EXPECT_EQ(PerlinNoise2D(1000.0f, -7.0f), 0.0f);
}

TEST(PerlinNoise, MirrorsAcrossBothAxes)
{
    const float kPoints[][2] = {{0.5f, 0.5f}, {1.3f, 7.9f}, {12.25f, 0.125f}, {300.6f, 2.2f}};
    for (const auto& point : kPoints)
    {
        const float x = point[0], y = point[1];
        const float value = PerlinNoise2D(x, y);
        // Exact equality needs the sign dropped before the cell is chosen: rounding -1.3 down
        // would give cell -2, while 1.3 lies in cell 1.
        EXPECT_EQ(PerlinNoise2D(-x, y), value);
        EXPECT_EQ(PerlinNoise2D(x, -y), value);
        EXPECT_EQ(PerlinNoise2D(-x, -y), value);
    }
}

TEST(PerlinNoise, StaysWithinOneAndIsContinuousAcrossCellBorders)
{
    float lowest = 0.0f, highest = 0.0f;
    // x runs from 0 to 8 in steps of 0.01 and y from 0 to 7.98 in steps of 0.07, so the samples
    // fall at many places within the cells.
    for (int i = 0; i <= 800; ++i)
        for (int j = 0; j <= 800; j += 7)
        {
            const float value = PerlinNoise2D(i * 0.01f, j * 0.01f);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
    EXPECT_GE(lowest, -1.0f);
    EXPECT_LE(highest, 1.0f);
    // Real noise, not a constant: it swings well into both halves.
    EXPECT_LT(lowest, -0.4f);
    EXPECT_GT(highest, 0.4f);

    // The two samples lie 2e-4 apart, so the tolerance of 1e-3 allows a slope of up to 5 but no
    // visible jump.
    const float kStep = 1e-4f;
    for (int border = 1; border < 8; ++border)
        for (float other = 0.05f; other < 4.0f; other += 0.37f)
        {
            const float b = (float)border;
            EXPECT_NEAR(PerlinNoise2D(b - kStep, other), PerlinNoise2D(b + kStep, other), 1e-3f) << b << " " << other;
            EXPECT_NEAR(PerlinNoise2D(other, b - kStep), PerlinNoise2D(other, b + kStep), 1e-3f) << other << " " << b;
        }
}

TEST(PerlinNoise, WrapsTheLatticeForCoordinatesOfAnySize)
{
    // 257.25 is 1.25 + 256 and 513.25 is 1.25 + 512; these floats are exact, so the fractions
    // match to the bit.
    EXPECT_EQ(PerlinNoise2D(1.25f, 0.75f), PerlinNoise2D(257.25f, 0.75f));
    EXPECT_EQ(PerlinNoise2D(0.75f, 1.25f), PerlinNoise2D(0.75f, 513.25f));
    // Floats from 2^31 on are multiples of 256, from 2^30 multiples of 128: whole cells.
    EXPECT_EQ(PerlinNoise2D(2147483648.0f, 0.3f), PerlinNoise2D(0.0f, 0.3f));
    // 1073741952 is 2^30 + 128, and 2^30 is a multiple of 256, which leaves 128.
    EXPECT_EQ(PerlinNoise2D(1073741952.0f, 0.3f), PerlinNoise2D(128.0f, 0.3f));
    // 6442450944 is 3 x 2^31; with 1024 added it is still a multiple of 256, so it wraps to 0.
    EXPECT_EQ(PerlinNoise2D(0.6f, 6442450944.0f + 1024.0f), PerlinNoise2D(0.6f, 0.0f));
    EXPECT_EQ(PerlinNoise2D(-1e30f, 0.3f), PerlinNoise2D(0.0f, 0.3f));
    // Shows that the comparisons with this point were not merely zero against zero.
    EXPECT_NE(PerlinNoise2D(0.0f, 0.3f), 0.0f);

    // Infinity and NaN have no cell; the result is 0 rather than NaN.
    EXPECT_EQ(PerlinNoise2D(std::numeric_limits<float>::infinity(), 0.5f), 0.0f);
    EXPECT_EQ(PerlinNoise2D(0.5f, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}
