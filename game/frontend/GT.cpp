#include "game/frontend/GT.h"

#include "game/GameScripts.h"

namespace Game
{
TypeGame GT::Game = TypeGame::Adventure;

BREVIX_DEFINE_CLASS(GT, brevix::Object, kGameImage, "", "GT", brevix::kTypePublic)
{
    d.AddStaticField("Game", &GT::Game);
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::TypeGame, Game::kGameImage, "", "TypeGame")
{
    BREVIX_ENUM_VALUE(Game::TypeGame, Adventure);
    BREVIX_ENUM_VALUE(Game::TypeGame, Cups);
}
