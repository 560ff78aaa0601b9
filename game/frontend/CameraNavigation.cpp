#include "game/frontend/CameraNavigation.h"

#include "game/GameScripts.h"

namespace Game
{
BREVIX_DEFINE_CLASS(CameraNavigation, OrmelEngine::BrevixBehaviour, kGameImage, "", "CameraNavigation",
                    brevix::kTypePublic)
{
    d.AddField("CameraPoint", &CameraNavigation::CameraPoint);
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::Module, Game::kGameImage, "", "Module")
{
    BREVIX_ENUM_VALUE(Game::Module, Home);
    BREVIX_ENUM_VALUE(Game::Module, Mult);
    BREVIX_ENUM_VALUE(Game::Module, Custom);
    BREVIX_ENUM_VALUE(Game::Module, Char);
    BREVIX_ENUM_VALUE(Game::Module, Circ);
}
