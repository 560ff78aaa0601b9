#pragma once
// The terrain demo level's ground: its size and the height at every point, shared by the
// level's heightmap and the navigation mesh baked over it.

#include <algorithm>
#include <cmath>

namespace databuilder
{
namespace terraindemolevel
{
constexpr float kSize = 256.0f;          // units a side
constexpr float kHeight = 36.0f;         // units at the highest sample

// Height in 0..1 at x, z in 0..1: rolling hills rising towards the north, a low valley across
// them a third of the way north, beyond the camera's grassy foreground.
inline float Height01(float x, float z)
{
    const float pi = 3.14159265f;
    const float rolling = 0.5f + 0.25f * std::sin(x * 2.0f * pi * 1.5f + 0.7f) * std::cos(z * 2.0f * pi * 1.2f) +
                          0.12f * std::sin(x * 2.0f * pi * 4.0f) * std::sin(z * 2.0f * pi * 3.5f + 1.1f);
    const float rise = 0.25f + 0.75f * std::clamp(z * 1.3f, 0.0f, 1.0f);
    const float valley = 1.0f - 0.8f * std::exp(-((z - 0.34f) * (z - 0.34f)) / 0.006f);
    return std::clamp(rolling * rise * valley, 0.0f, 1.0f);
}
} // namespace terraindemolevel
} // namespace databuilder
