#pragma once
// The hub's options menu, so far the flag that a pop-up clears so that the menu ignores input
// while the pop-up is up. The menu's steps and its cup races come with the hub's own work.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
// The options menu's step; the hub's screens ask for one through `IM.ShowCustomize`.
enum class CustomState : int32_t
{
    Cups = 0,
    Custom = 1,
    Stats = 2,
    Charr = 3,
    Current = 4
};

struct OptionsController : OrmelEngine::BrevixBehaviour
{
    static bool canInteractuate;
    BREVIX_CLASS(OptionsController)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::CustomState)
