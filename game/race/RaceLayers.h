#pragma once
// The scene layers the race's scripts recognise a touching object by.
#include <cstdint>

namespace Game
{
// The karts' own layer.
inline constexpr int32_t kKartLayer = 8;
} // namespace Game
