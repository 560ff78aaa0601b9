// The outline fuzz target's corpus as an ordinary test: the seeds decompose as they should,
// and every corpus file, every prefix of it and every copy with one byte changed runs
// without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpus is made so).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "tests/fuzz/OutlineHarness.h"

namespace
{
typedef std::vector<std::pair<float, float>> Path;

// Writes the byte layout that ReadOutlines takes apart: the scale byte, then for each path its
// point count and eight raw bytes per point. The count must fit one byte, so a path may have at
// most 255 points; with 256 the count would wrap to 0 and the points would be read as further
// counts. A square comes to 1 + 4 * 8 = 33 bytes after the scale.
std::string Encode(uint8_t scale, const std::vector<Path>& paths)
{
    std::string bytes(1, (char)scale);
    for (const Path& path : paths)
    {
        bytes.push_back((char)path.size());
        for (const auto& [x, y] : path)
        {
            char raw[8];
            memcpy(raw, &x, 4);
            memcpy(raw + 4, &y, 4);
            bytes.append(raw, 8);
        }
    }
    return bytes;
}

Path Square(float half)
{
    return {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
}

// The last point does not repeat the first, so 20 points read as an open edge line give 19
// segments.
Path Circle(int points, float radius)
{
    Path circle;
    for (int i = 0; i < points; ++i)
        circle.push_back({radius * std::cos(6.2831855f * i / points), radius * std::sin(6.2831855f * i / points)});
    return circle;
}

OutlineReport Read(const std::string& bytes)
{
    return ReadOutlines(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
} // namespace

// A count of -1 means the exact number of pieces is not pinned: there must be at least two, and
// each must have become a polygon. Edge lines are not closed, so a square gives 3 segments and the
// frame 3 + 3 = 6. In "flat", scale 0 moves every x to 0, the four corners weld into two points,
// and one segment is left.
TEST(OutlineSeeds, EverySeedDecomposes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Seed
    {
        const char* name;
        std::string bytes;
        int pieces;
        int polygons;
        int edgeSegments;
    } seeds[] = {
        {"square", Encode(16, {Square(1.0f)}), 1, 1, 3},
        {"frame", Encode(16, {Square(2.0f), Square(1.0f)}), -1, -1, 6},
        {"circle", Encode(16, {Circle(20, 3.0f)}), -1, -1, 19},
        // Crossing itself: the two lobes of a bow tie.
        {"bowtie", Encode(16, {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}), 2, 2, 3},
        {"nan", Encode(16, {{{0, 0}, {nan, 1}, {1, 1}}, Square(1.0f)}), 1, 1, 3},
        {"far", Encode(16, {{{0, 0}, {2e6f, 0}, {0, 1}}}), 0, 0, 2},
        {"flat", Encode(0, {Square(1.0f)}), 0, 0, 1},
    };
    const char* folder = getenv("ORMEL_WRITE_FUZZ_SEEDS");
    for (const Seed& seed : seeds)
    {
        SCOPED_TRACE(seed.name);
        OutlineReport report = Read(seed.bytes);
        if (seed.pieces >= 0)
            EXPECT_EQ(report.pieces, seed.pieces);
        else
            EXPECT_GE(report.pieces, 2);
        if (seed.polygons >= 0)
            EXPECT_EQ(report.polygons, seed.polygons);
        else
            EXPECT_EQ(report.polygons, report.pieces);
        EXPECT_EQ(report.edgeSegments, seed.edgeSegments);
        if (folder != nullptr)
            std::ofstream(std::string(folder) + "/" + seed.name + ".outline", std::ios::binary) << seed.bytes;
    }
}

TEST(OutlineCorpus, CutAndChangedOutlinesRunSafely)
{
    namespace fs = std::filesystem;
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(ORMEL_OUTLINE_CORPUS))
    {
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ++files;
        // Runs from the empty input up to and including the whole file, so the unchanged file is
        // replayed here as well.
        for (size_t length = 0; length <= bytes.size(); ++length)
            Read(bytes.substr(0, length));
        // A changed count byte shifts where all later paths begin, while a changed float byte can
        // turn a coordinate huge or into NaN. The reports are dropped, because a broken promise
        // aborts inside ReadOutlines.
        for (size_t at = 0; at < bytes.size(); ++at)
            for (char change : {'\0', '\x7f', '\xff', '\x80', '\x03'})
            {
                std::string changed = bytes;
                changed[at] = change;
                Read(changed);
            }
    }
    // An empty folder would otherwise pass without having tested anything.
    EXPECT_GT(files, 0) << ORMEL_OUTLINE_CORPUS;
}
