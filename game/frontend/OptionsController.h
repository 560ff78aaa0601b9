#pragma once
// The hub's options menu, so far the flag that a pop-up clears so that the menu ignores input
// while the pop-up is up. The menu's steps and its cup races come with the hub's own work.
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct OptionsController : OrmelEngine::BrevixBehaviour
{
    static bool canInteractuate;
    BREVIX_CLASS(OptionsController)
};
} // namespace Game
