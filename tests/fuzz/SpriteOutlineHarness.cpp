/*
 * Decodes a nine-byte header and an RGBA block, runs the outline generator on them and aborts when
 * outlines, bounds or triangles break their limits. The seed builders at the end write the same
 * layout through Header and Seed, so the offsets used for writing and for reading must change
 * together. Results are queried after Generate has run, and the report carries the counts that the
 * corpus test compares.
 */
#include "tests/fuzz/SpriteOutlineHarness.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "Runtime/Graphics/SpriteOutlineGenerator.h"

namespace
{
// Five one-byte settings, then a four-byte float at offset 5: 5 + 4 = 9.
const size_t kHeaderBytes = 9;

// A broken promise of the outline code: the fuzzer stops on it as on a crash.
void Require(bool condition)
{
    if (!condition)
        abort();
}

std::vector<uint8_t> Header(int width, int height, uint8_t tolerance, uint8_t flags, uint8_t extrude, float reduction)
{
    // Sizes are stored less one, so 16 is stored as 15 and read back as 15 % 64 + 1 = 16. The four
    // zeros hold the place of the float copied in next.
    std::vector<uint8_t> bytes{(uint8_t)(width - 1), (uint8_t)(height - 1), tolerance, flags, extrude, 0, 0, 0, 0};
    memcpy(bytes.data() + 5, &reduction, sizeof(reduction));
    return bytes;
}

std::vector<uint8_t> Seed(int width, int height, uint8_t flags, float reduction, const std::function<bool(int, int)>& opaque)
{
    std::vector<uint8_t> bytes = Header(width, height, 10, flags, 1, reduction);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The two alpha values lie on either side of the tolerance of 10 that Seed puts into
            // the header.
            const uint8_t alpha = opaque(x, y) ? 255 : 0;
            bytes.insert(bytes.end(), {200, 100, 50, alpha});
        }
    return bytes;
}
} // namespace

SpriteOutlineFuzzReport GenerateSpriteOutlineInput(const uint8_t* data, size_t size)
{
    SpriteOutlineFuzzReport report;
    // A header cut short yields the zeroed report without touching the generator.
    if (size < kHeaderBytes)
        return report;
    const int width = data[0] % 64 + 1;
    const int height = data[1] % 64 + 1;
    const unsigned tolerance = data[2];
    const bool keepHoles = (data[3] & 1) != 0;
    const int mode = (data[3] & 2) != 0 ? 2 : SpriteOutlineGenerator::kModeCostRemoval;
    const unsigned extrude = data[4];
    float reduction;
    // Copied because offset 5 need not be aligned for a float. Every bit pattern goes through, so
    // the generator also meets NaN, infinities and negative reductions.
    memcpy(&reduction, data + 5, sizeof(reduction));
    std::vector<uint8_t> pixels((size_t)width * height * 4, 0);
    // At most 64 * 64 * 4 = 16384 bytes are used. Input beyond the block is ignored, and the zero
    // fill stands in for pixels that a short input does not reach.
    memcpy(pixels.data(), data + kHeaderBytes, std::min(pixels.size(), size - kHeaderBytes));

    SpriteOutlineGenerator generator;
    generator.Generate(pixels.data(), width, height, tolerance, keepHoles, extrude, mode, reduction, 1.0f);
    report.outlines = generator.GetOutlineCount();
    for (int i = 0; i < report.outlines; ++i)
    {
        const SpriteOutline outline = generator.GetOutline((size_t)i);
        Require(outline.kind == SpriteOutline::kOuter || (outline.kind == SpriteOutline::kHole && keepHoles));
        report.holes += outline.kind == SpriteOutline::kHole ? 1 : 0;
        // No outline may be smaller than four square pixels or larger than the block, which is 256
        // for 16 x 16.
        Require(outline.area >= 4.0f && outline.area <= (float)(width * height));
        Require(outline.minX >= 0.0f && outline.maxX <= (float)width && outline.minY >= 0.0f &&
                outline.maxY <= (float)height);
        // Corners must lie on the pixel grid, whatever the reduction was.
        for (const SpriteOutlinePoint& point : outline.points)
            Require(std::isfinite(point.x) && std::isfinite(point.y) && point.x == std::floor(point.x) &&
                    point.y == std::floor(point.y));
    }
    Rectf bounds;
    report.bounds = generator.GetBounds(bounds);
    // Bounds exist exactly when there is at least one outline.
    Require(report.bounds == (report.outlines > 0));
    if (report.bounds)
        Require(bounds.width >= 0.0f && bounds.height >= 0.0f && bounds.x >= 0.0f && bounds.x + bounds.width <= width);

    std::vector<Vector2f> vertices;
    std::vector<int32_t> indices;
    // A false result is no broken promise: triangles just stays 0.
    if (generator.Triangulate(vertices, indices))
    {
        Require(indices.size() % 3 == 0);
        for (int32_t index : indices)
            Require(index >= 0 && (size_t)index < vertices.size());
        report.triangles = (int)(indices.size() / 3);
    }
    return report;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> SpriteOutlineSeeds()
{
    auto disc = [](int x, int y) {
        // Measures from the pixel's middle to (8, 8) with radius 6: pixel (13, 8) gives 30.25 +
        // 0.25 = 30.5 and is inside, pixel (14, 8) gives 42.5 and is outside.
        const float dx = x + 0.5f - 8.0f, dy = y + 0.5f - 8.0f;
        return dx * dx + dy * dy <= 36.0f;
    };
    // An opaque frame three pixels wide around a clear 10 x 10 middle, x and y from 3 to 12. The
    // test expects one hole from it at reduction 0 and none at -1.
    auto ring = [](int x, int y) { return x < 3 || x > 12 || y < 3 || y > 12; };
    // Cells of 3 x 5 pixels, opaque where column plus row is a multiple of three, joined at x
    // above 14 by bars two rows high that repeat every seven rows.
    auto stripes = [](int x, int y) { return (x / 3 + y / 5) % 3 == 0 || (x > 14 && y % 7 < 2); };
    return {
        {"block", Seed(8, 6, 1, 0.0f, [](int, int) { return true; })},
        {"disc", Seed(16, 16, 1, 0.25f, disc)},
        {"disc_subdivided", Seed(16, 16, 3, 0.5f, disc)},
        {"ring", Seed(16, 16, 1, 0.0f, ring)},
        {"ring_automatic", Seed(16, 16, 1, -1.0f, ring)},
        {"stripes", Seed(20, 15, 1, 0.75f, stripes)},
        {"dot", Seed(9, 9, 0, 1.0f, [](int x, int y) { return x == 4 && y == 4; })},
    };
}
