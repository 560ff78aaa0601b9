#pragma once
// The game mode the menus chose: the adventure or the cups. The main menu sets it when the
// player enters either; the race reads it when it builds its field and counts its laps. With it
// the content a race unlocked and the tournament names by number.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"

namespace Game
{
enum class TypeGame : int32_t
{
    Adventure = 0,
    Cups = 1
};

// The content the last race unlocked.
enum class Content : int32_t
{
    Ostravel = 0,
    Tiskadel = 1,
    Veridane = 2,
    Marlowen = 3,
    Mistery = 4,
    None = 5
};

struct GT : brevix::Object
{
    static TypeGame Game;
    static Content UnlockedContent;
    // The tournament names by number; made empty on first use.
    static brevix::Dictionary<int32_t, brevix::String*>* get_Tournaments();
    static brevix::Dictionary<int32_t, brevix::String*>* s_Tournaments;
    BREVIX_CLASS(GT)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::TypeGame)
BREVIX_ENUM_DECL(Game::Content)
