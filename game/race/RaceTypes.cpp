/*
 * Describes the race's event types and its two enums to the script runtime, all in the game image
 * with an empty namespace.
 */
#include "game/race/RaceTypes.h"

#include "game/GameScripts.h"
#include "game/race/PowerUpUser.h"

namespace Game
{
// Only names are given here; each event's parameters come from its DelegateOf base in the header.
BREVIX_DEFINE_DELEGATE(NewLap, kGameImage, "", "NewLap")
BREVIX_DEFINE_DELEGATE(ActivateTurbo, kGameImage, "", "ActivateTurbo")
BREVIX_DEFINE_DELEGATE(DeactivateTurbo, kGameImage, "", "DeactivateTurbo")
BREVIX_DEFINE_DELEGATE(OnUsePowerUp, kGameImage, "", "OnUsePowerUp")
BREVIX_DEFINE_DELEGATE(HardCollision, kGameImage, "", "HardCollision")
BREVIX_DEFINE_DELEGATE(InvertControls, kGameImage, "", "InvertControls")
BREVIX_DEFINE_DELEGATE(RocksChange, kGameImage, "", "RocksChange")
} // namespace Game

BREVIX_DEFINE_ENUM(Game::Zoom, Game::kGameImage, "", "Zoom")
{
    BREVIX_ENUM_VALUE(Game::Zoom, close);
    BREVIX_ENUM_VALUE(Game::Zoom, normal);
    BREVIX_ENUM_VALUE(Game::Zoom, far);
}

// An enumerator added to the header's enum needs its own line here as well.
BREVIX_DEFINE_ENUM(Game::Ground, Game::kGameImage, "", "Ground")
{
    BREVIX_ENUM_VALUE(Game::Ground, dirt);
    BREVIX_ENUM_VALUE(Game::Ground, water);
    BREVIX_ENUM_VALUE(Game::Ground, asphalt);
    BREVIX_ENUM_VALUE(Game::Ground, wood);
    BREVIX_ENUM_VALUE(Game::Ground, metal);
    // Its value is 5, so a zeroed Ground reads as dirt, not as none.
    BREVIX_ENUM_VALUE(Game::Ground, none);
}
