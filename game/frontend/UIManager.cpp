#include "game/frontend/UIManager.h"

#include "game/GameScripts.h"

namespace Game
{
Zone UIManager::UIZone = Zone::Main;
StartPoint IM::startsIn = StartPoint::Menu;

BREVIX_DEFINE_CLASS(UIManager, brevix::Object, kGameImage, "", "UIManager", brevix::kTypePublic)
{
    d.AddStaticField("UIZone", &UIManager::UIZone);
}

BREVIX_DEFINE_CLASS(IM, brevix::Object, kGameImage, "", "IM", brevix::kTypePublic)
{
    d.AddStaticField("startsIn", &IM::startsIn);
}
} // namespace Game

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
