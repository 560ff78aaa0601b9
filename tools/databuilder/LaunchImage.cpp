// The bundle's launch image: the picture the player shows from its start until the first level
// is drawn. The game is landscape, so it is drawn landscape at the phone's 1136 x 640: a sky over
// green hills, a road with its middle line and a red kart on it, in flat shapes that read at a
// glance on every screen it is fitted into.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "tools/databuilder/SceneBuilder.h"

namespace databuilder
{
namespace
{
constexpr int kLaunchImageWidth = 1136;
constexpr int kLaunchImageHeight = 640;

struct LaunchColour
{
    uint8_t r, g, b;
};

LaunchColour LaunchMix(LaunchColour a, LaunchColour b, float t)
{
    const auto channel = [t](uint8_t x, uint8_t y) { return (uint8_t)std::lround(x + (y - x) * t); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

// The colour at (x, y), y from the bottom, with the hills' heights over the column given: every
// bundle the builder writes has the image, so the per-pixel work stays a few comparisons.
LaunchColour LaunchPixel(int x, int y, float hillA, float hillB)
{
    const float w = (float)kLaunchImageWidth;
    const float h = (float)kLaunchImageHeight;
    const float fx = (float)x, fy = (float)y;
    // The kart: a red body with a yellow seat back, two black wheels, on the road.
    const float kartX = w * 0.5f, kartY = h * 0.2f;
    for (float wheel : {-70.0f, 70.0f})
    {
        const float dx = fx - (kartX + wheel), dy = fy - kartY;
        if (dx * dx + dy * dy <= 30.0f * 30.0f)
            return dx * dx + dy * dy <= 12.0f * 12.0f ? LaunchColour{200, 200, 200} : LaunchColour{30, 30, 30};
    }
    if (fx >= kartX - 110.0f && fx <= kartX + 110.0f && fy >= kartY + 10.0f && fy <= kartY + 60.0f)
        return {220, 40, 40};
    if (fx >= kartX - 60.0f && fx <= kartX - 30.0f && fy > kartY + 60.0f && fy <= kartY + 120.0f)
        return {250, 200, 40};
    // The road across the bottom, with a dashed white middle line.
    const float horizon = h * 0.3f;
    if (fy < horizon)
    {
        if (std::fabs(fy - h * 0.08f) < 5.0f && (x / 60) % 2 == 0)
            return {245, 245, 245};
        return {90, 90, 100};
    }
    // Two green hills over the horizon, the left one in front.
    if (fy < hillA)
        return {90, 185, 70};
    if (fy < hillB)
        return {70, 160, 60};
    // The sun, then the sky, paler towards the horizon.
    const float sx = fx - w * 0.82f, sy = fy - h * 0.8f;
    if (sx * sx + sy * sy <= 55.0f * 55.0f)
        return {255, 220, 70};
    return LaunchMix({190, 230, 250}, {70, 150, 230}, (fy - horizon) / (h - horizon));
}

// A hill's top over the column: a parabola of the height around its middle, over the horizon.
float LaunchHill(int x, float middle, float halfWidth, float height)
{
    const float t = ((float)x - middle) / halfWidth;
    return (float)kLaunchImageHeight * 0.3f + height * std::max(0.0f, 1.0f - t * t);
}
} // namespace

bool WriteBundleLaunchImage(const std::string& bundleFolder, std::string& error)
{
    ImageBuffer image(kLaunchImageWidth, kLaunchImageHeight, kTexFormatRGBA32);
    if (image.pixels == nullptr)
    {
        error = "no memory for the launch image";
        return false;
    }
    float hillA[kLaunchImageWidth];
    float hillB[kLaunchImageWidth];
    for (int x = 0; x < kLaunchImageWidth; ++x)
    {
        hillA[x] = LaunchHill(x, kLaunchImageWidth * 0.25f, kLaunchImageWidth * 0.35f, 150.0f);
        hillB[x] = LaunchHill(x, kLaunchImageWidth * 0.75f, kLaunchImageWidth * 0.3f, 110.0f);
    }
    for (int y = 0; y < kLaunchImageHeight; ++y)
    {
        uint8_t* row = image.pixels + (size_t)y * image.rowBytes;
        for (int x = 0; x < kLaunchImageWidth; ++x)
        {
            const LaunchColour colour = LaunchPixel(x, y, hillA[x], hillB[x]);
            row[x * 4 + 0] = colour.r;
            row[x * 4 + 1] = colour.g;
            row[x * 4 + 2] = colour.b;
            row[x * 4 + 3] = 255;
        }
    }
    const std::string path = JoinPath(bundleFolder, std::string(kBundleLaunchImageName) + ".png");
    if (!EncodePNGToFile(image, path))
    {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}
} // namespace databuilder
