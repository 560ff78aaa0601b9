#pragma once
// Which tournament view the hub shows: the options screen's return reads it to choose where the
// player goes back to. The hub manager writes it when the hub opens; once set up it follows the
// hub's screen events.
#include <cstdint>

#include "game/frontend/OptionsController.h"
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct TournamentDesc;

enum class CameraState : int32_t
{
    Customize = 0,
    TournamentList = 1,
    Tournament = 2
};

struct CameraMovement : OrmelEngine::BrevixBehaviour
{
    CameraState ThatState;

    void ctor() { BrevixBehaviour::ctor(); }
    void ActiveTournamentMode();
    // The tournament shown does not matter, only that one is.
    void ActiveTournamentModeTorneo(TournamentDesc* value);
    void UnactiveTournamentMode();
    void UnactiveTournamentModeS(CustomState value);
    // Follows IM's ShowMainMenu, ShowCustomize, ShowTournament and ShowTournamentList.
    void SetUp();
    void OnDestroy();
    BREVIX_CLASS(CameraMovement)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::CameraState)
