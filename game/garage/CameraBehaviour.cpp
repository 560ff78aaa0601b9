#include "game/garage/CameraBehaviour.h"

#include "game/GameScripts.h"

namespace Game
{
// The phase and the kart in front outlive the garage's scene; the behaviour's description is in
// GarageCamera.cpp, above the hub's interface.
CameraBehaviour::Phase CameraBehaviour::State = CameraBehaviour::Phase::SelectMoto;
OrmelEngine::Transform* CameraBehaviour::Vehicle = nullptr;
} // namespace Game

BREVIX_DEFINE_ENUM(Game::CameraBehaviour::Phase, Game::kGameImage, "CameraBehaviour", "Phase")
{
    using P = Game::CameraBehaviour::Phase;
    BREVIX_ENUM_VALUE(P, SelectMoto);
    BREVIX_ENUM_VALUE(P, CustomMoto);
    BREVIX_ENUM_VALUE(P, CustomWheels);
    BREVIX_ENUM_VALUE(P, ConfirmWheels);
    BREVIX_ENUM_VALUE(P, BuyWheels);
    BREVIX_ENUM_VALUE(P, CustomChasis);
    BREVIX_ENUM_VALUE(P, ConfirmChasis);
    BREVIX_ENUM_VALUE(P, BuyChasis);
    BREVIX_ENUM_VALUE(P, CustomEscape);
    BREVIX_ENUM_VALUE(P, ConfirmEscape);
    BREVIX_ENUM_VALUE(P, BuyEscape);
    BREVIX_ENUM_VALUE(P, Sliding);
}
