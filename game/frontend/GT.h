#pragma once
// The game mode the menus chose: the adventure or the cups. The main menu sets it when the
// player enters either; the race reads it when it builds its field and counts its laps.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace Game
{
enum class TypeGame : int32_t
{
    Adventure = 0,
    Cups = 1
};

struct GT : brevix::Object
{
    static TypeGame Game;
    BREVIX_CLASS(GT)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::TypeGame)
