#pragma once
// The world's up axis, which the race's scripts build sides, camera offsets and orbits from.
#include "scriptapi/Math/Vector3.h"

namespace Game
{
inline constexpr OrmelEngine::Vector3 kWorldUp{0.0f, 1.0f, 0.0f};
} // namespace Game
