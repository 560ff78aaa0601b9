#pragma once
// The online pop-ups' demo script, standing in for the scene managers that start them: on start
// it opens the display-name picker as the main UI's manager does (its callback counts the names
// chosen) and starts the version check as the hub's manager does.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct ToonUserName;
struct VersionUpdate;
} // namespace Game

namespace Demo
{
struct OnlinePopUpsDemo : OrmelEngine::BrevixBehaviour
{
    // Stored; either may be absent.
    Game::ToonUserName* picker;
    Game::VersionUpdate* version;
    // How often the picker called back.
    int32_t named;

    void Start();
    void Named();
    BREVIX_CLASS(OnlinePopUpsDemo)
};
} // namespace Demo
