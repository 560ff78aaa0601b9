#pragma once
// The localisation demo's script: space switches the game's language between English and
// Arabic through the localisation manager, whose load then refills every localised text.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
struct LocalizationDemoKeys : OrmelEngine::BrevixBehaviour
{
    void Update();
    BREVIX_CLASS(LocalizationDemoKeys)
};
} // namespace Demo
