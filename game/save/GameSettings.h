#pragma once
// The settings screen's saved control side, as far as the race reads it: on which side the
// steering wheel sits. The screen itself, its pages and the other settings come with the front
// end's work.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace Game
{
enum class Control : int32_t
{
    Left = 0,
    Right = 1
};

struct GameSettings : brevix::Object
{
    // The saved "GameControl", "Left" or "Right"; Left, the first side, when nothing else is
    // saved. Setting it saves it.
    static Control get_GameControl();
    static void set_GameControl(Control value);
    BREVIX_CLASS(GameSettings)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::Control)
