/*
 * Holds the storage and starting values of the manager's static fields and describes two enums,
 * Zone and StartPoint, to the script runtime by name.
 */
#include "game/frontend/UIManager.h"

#include "game/GameScripts.h"

namespace Game
{
// Being static, these belong to no instance and keep their last value until something assigns them
// again.
Zone UIManager::UIZone = Zone::Main;
UIManager* UIManager::uiManager = nullptr;
bool UIManager::GCInit = false;
brevix::List<brevix::Object*>* UIManager::iCloudObjects = nullptr;
brevix::Action* UIManager::moreQVAction = nullptr;
} // namespace Game

// A new zone needs its own line here to be described to the runtime.
BREVIX_DEFINE_ENUM(Game::Zone, Game::kGameImage, "", "Zone")
{
    BREVIX_ENUM_VALUE(Game::Zone, Main);
    BREVIX_ENUM_VALUE(Game::Zone, SelectMode);
    BREVIX_ENUM_VALUE(Game::Zone, Vehicle);
    BREVIX_ENUM_VALUE(Game::Zone, Stats);
    BREVIX_ENUM_VALUE(Game::Zone, Character);
    BREVIX_ENUM_VALUE(Game::Zone, Tournament);
    BREVIX_ENUM_VALUE(Game::Zone, Store);
    BREVIX_ENUM_VALUE(Game::Zone, Settings);
}

BREVIX_DEFINE_ENUM(Game::StartPoint, Game::kGameImage, "", "StartPoint")
{
    BREVIX_ENUM_VALUE(Game::StartPoint, Menu);
    BREVIX_ENUM_VALUE(Game::StartPoint, Configure);
    BREVIX_ENUM_VALUE(Game::StartPoint, SwipeTournaments);
    BREVIX_ENUM_VALUE(Game::StartPoint, Tournament);
    BREVIX_ENUM_VALUE(Game::StartPoint, Cups);
}
