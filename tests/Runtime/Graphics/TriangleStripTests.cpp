// Triangle strips back into triangle lists, and the stripper: windings kept, strips joined,
// what it refuses, and a round trip over larger meshes.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "Runtime/Graphics/TriangleStripper.h"
#include "Runtime/Graphics/TriangleStrips.h"

namespace
{
typedef std::array<uint32_t, 3> Triangle;

// The same triangle with the same winding, whichever corner it starts from.
Triangle Canonical(Triangle t)
{
    while (t[0] > t[1] || t[0] > t[2])
        t = {t[1], t[2], t[0]};
    return t;
}

std::vector<Triangle> SortedCanonical(const std::vector<uint32_t>& indices)
{
    std::vector<Triangle> triangles;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        triangles.push_back(Canonical({indices[i], indices[i + 1], indices[i + 2]}));
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

std::vector<uint32_t> StripTriangles(const dynamic_array<uint32_t>& strip)
{
    std::vector<uint16_t> strip16(strip.begin(), strip.end());
    dynamic_array<uint32_t> triangles;
    AppendStripAsTriangles(strip16.data(), (int32_t)strip16.size(), triangles);
    return std::vector<uint32_t>(triangles.begin(), triangles.end());
}

// Strips the list and expects the strip to give back exactly its triangles, windings kept.
void ExpectRoundTrip(const std::vector<uint32_t>& indices, const char* what)
{
    dynamic_array<uint32_t> strip;
    ASSERT_TRUE(BuildTriangleStrip(indices.data(), indices.size(), strip)) << what;
    EXPECT_EQ(SortedCanonical(StripTriangles(strip)), SortedCanonical(indices)) << what;
}

// A grid of quads, two triangles each, all wound alike.
std::vector<uint32_t> Grid(uint32_t columns, uint32_t rows)
{
    std::vector<uint32_t> indices;
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < columns; ++c)
        {
            const uint32_t a = r * (columns + 1) + c, b = a + 1, d = a + columns + 1, e = d + 1;
            indices.insert(indices.end(), {a, b, d, d, b, e});
        }
    return indices;
}
}

TEST(TriangleStrips, StripsTurnIntoTrianglesSkippingDegeneratesAndKeepingWindings)
{
    const struct
    {
        std::vector<uint16_t> strip;
        std::vector<uint16_t> triangles;
    } kCases[] = {
        {{0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},
        {{0, 1, 2, 2, 3, 4}, {0, 1, 2, 3, 2, 4}},
        {{0, 1, 2, 3, 4}, {0, 1, 2, 2, 1, 3, 2, 3, 4}},
        {{5, 5, 6, 7}, {6, 5, 7}},
        {{0, 1}, {}},
        {{}, {}},
    };
    for (const auto& c : kCases)
    {
        const int32_t count = (int32_t)c.strip.size();
        ASSERT_EQ(CountStripTriangles(c.strip.data(), count) * 3, (int32_t)c.triangles.size());
        std::vector<uint16_t> triangles(c.triangles.size() + 1, 0xBEEF);
        StripToTriangles(c.strip.data(), count, triangles.data());
        EXPECT_EQ(triangles.back(), 0xBEEF) << "written past the counted triangles";
        triangles.pop_back();
        EXPECT_EQ(triangles, c.triangles);

        // Appending keeps what the list held.
        dynamic_array<uint32_t> list;
        list.push_back(99);
        AppendStripAsTriangles(c.strip.data(), count, list);
        ASSERT_EQ(list.size(), c.triangles.size() + 1);
        EXPECT_EQ(list[0], 99u);
        EXPECT_TRUE(std::equal(c.triangles.begin(), c.triangles.end(), list.begin() + 1));
    }
}

TEST(TriangleStrips, SmallMeshesStripAsExpected)
{
    dynamic_array<uint32_t> strip;

    const std::vector<uint32_t> one = {0, 1, 2};
    ASSERT_TRUE(BuildTriangleStrip(one.data(), one.size(), strip));
    EXPECT_EQ(strip.size(), 3u);
    EXPECT_EQ(SortedCanonical(StripTriangles(strip)), SortedCanonical(one));

    // Sharing the edge 1-2 with agreeing windings: one strip of four.
    const std::vector<uint32_t> agreeing = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(BuildTriangleStrip(agreeing.data(), agreeing.size(), strip));
    EXPECT_EQ(strip.size(), 4u);
    EXPECT_EQ(SortedCanonical(StripTriangles(strip)), SortedCanonical(agreeing));

    // With opposite windings they cannot follow each other: two strips and degenerates.
    const std::vector<uint32_t> opposite = {0, 1, 2, 1, 2, 3};
    ASSERT_TRUE(BuildTriangleStrip(opposite.data(), opposite.size(), strip));
    EXPECT_GE(strip.size(), 8u);
    std::vector<uint16_t> strip16(strip.begin(), strip.end());
    EXPECT_EQ(CountStripTriangles(strip16.data(), (int32_t)strip16.size()), 2);
    EXPECT_EQ(SortedCanonical(StripTriangles(strip)), SortedCanonical(opposite));

    // Eight indices are two triangles; the last two are ignored.
    const std::vector<uint32_t> eight = {0, 1, 2, 2, 1, 3, 7, 8};
    ASSERT_TRUE(BuildTriangleStrip(eight.data(), eight.size(), strip));
    EXPECT_EQ(strip.size(), 4u);
    EXPECT_EQ(SortedCanonical(StripTriangles(strip)), SortedCanonical(agreeing));

    // Triangles that repeat an index are left out before stripping.
    const std::vector<uint32_t> withDegenerates = {4, 4, 5, 0, 1, 2, 6, 7, 6, 2, 1, 3, 9, 9, 9};
    ASSERT_TRUE(BuildTriangleStrip(withDegenerates.data(), withDegenerates.size(), strip));
    EXPECT_EQ(strip.size(), 4u);
    EXPECT_EQ(SortedCanonical(StripTriangles(strip)), SortedCanonical(agreeing));
}

TEST(TriangleStrips, BuildingFailsWithAnEmptyOutputForWhatCannotBeStripped)
{
    dynamic_array<uint32_t> strip;
    const struct
    {
        const char* what;
        std::vector<uint32_t> indices;
    } kCases[] = {
        {"no indices", {}},
        {"an edge of three triangles", {0, 1, 2, 1, 0, 3, 0, 1, 4}},
        {"only degenerate triangles", {0, 0, 1, 2, 3, 3}},
        {"fewer than three indices", {0, 1}},
    };
    for (const auto& c : kCases)
    {
        strip = dynamic_array<uint32_t>{7, 7, 7};
        EXPECT_FALSE(BuildTriangleStrip(c.indices.data(), c.indices.size(), strip)) << c.what;
        EXPECT_TRUE(strip.empty()) << c.what;
    }
}

TEST(TriangleStrips, LargerMeshesComeBackAsTheirTriangles)
{
    ExpectRoundTrip(Grid(1, 1), "one quad");
    ExpectRoundTrip(Grid(16, 16), "a grid of 16 x 16 quads");
    ExpectRoundTrip(Grid(1, 40), "a long column");

    // A grid with every third triangle turned over, and one with the triangles shuffled:
    // many strips of odd and even lengths joined together.
    std::vector<uint32_t> mixed = Grid(9, 7);
    for (size_t t = 0; t < mixed.size() / 3; t += 3)
        std::swap(mixed[t * 3 + 1], mixed[t * 3 + 2]);
    ExpectRoundTrip(mixed, "a grid of mixed windings");

    std::vector<uint32_t> grid = Grid(12, 5);
    std::vector<Triangle> triangles;
    for (size_t i = 0; i < grid.size(); i += 3)
        triangles.push_back({grid[i], grid[i + 1], grid[i + 2]});
    std::mt19937 random(11);
    std::shuffle(triangles.begin(), triangles.end(), random);
    std::vector<uint32_t> shuffled;
    for (const Triangle& t : triangles)
        shuffled.insert(shuffled.end(), {t[1], t[2], t[0]});
    ExpectRoundTrip(shuffled, "a shuffled grid");

    // A strip uses far fewer indices than the list it came from.
    dynamic_array<uint32_t> strip;
    std::vector<uint32_t> big = Grid(16, 16);
    ASSERT_TRUE(BuildTriangleStrip(big.data(), big.size(), strip));
    EXPECT_LT(strip.size(), big.size() / 2);
}

TEST(TriangleStrips, TheRadixSorterOrdersStablySignedOrNot)
{
    const uint32_t keys[] = {3, 0x80000000u, 1, 3, 0xFFFFFFFFu};
    RadixSorter sorter;
    const uint32_t* ranks = sorter.Sort(keys, 5, true);
    EXPECT_EQ(std::vector<uint32_t>(ranks, ranks + 5), (std::vector<uint32_t>{1, 4, 2, 0, 3}));
    RadixSorter unsignedSorter;
    ranks = unsignedSorter.Sort(keys, 5, false);
    EXPECT_EQ(std::vector<uint32_t>(ranks, ranks + 5), (std::vector<uint32_t>{2, 0, 3, 1, 4}));

    // A second sort of as many keys starts from the first one's order.
    const uint32_t minor[] = {5, 4, 3, 2, 1};
    const uint32_t major[] = {1, 0, 1, 0, 1};
    RadixSorter chained;
    chained.Sort(minor, 5, true);
    ranks = chained.Sort(major, 5, true);
    EXPECT_EQ(std::vector<uint32_t>(ranks, ranks + 5), (std::vector<uint32_t>{3, 1, 4, 2, 0}));
    // Fewer keys start over from the identity order.
    ranks = chained.Sort(minor, 3, true);
    EXPECT_EQ(std::vector<uint32_t>(ranks, ranks + 3), (std::vector<uint32_t>{2, 1, 0}));
}
