/*
 * Keeps ThatState in step with the hub's screens by listening to four of IM's events. SetUp
 * subscribes one method to each event, each method only stores a state, and OnDestroy takes the
 * same four subscriptions back.
 */
#include "game/frontend/CameraMovement.h"

#include "game/GameScripts.h"
#include "game/frontend/UIManager.h"
#include "game/online/Tournaments.h"

namespace Game
{
void CameraMovement::ActiveTournamentMode() { ThatState = CameraState::TournamentList; }

void CameraMovement::ActiveTournamentModeTorneo(TournamentDesc*) { ThatState = CameraState::Tournament; }

void CameraMovement::UnactiveTournamentMode() { ThatState = CameraState::Customize; }

// Separate from UnactiveTournamentMode only because ShowCustomize passes an argument; the value is
// ignored and both store Customize.
void CameraMovement::UnactiveTournamentModeS(CustomState) { ThatState = CameraState::Customize; }

// Meant to run once for each component, as OnDestroy removes each handler once. The number at the
// end of each Handler matches the parameter count of the method named.
void CameraMovement::SetUp()
{
    IM::add_ShowMainMenu(Handler<brevix::Action>(StaticClass(), this, "UnactiveTournamentMode", 0));
    IM::add_ShowCustomize(Handler<brevix::ActionOf<CustomState>>(StaticClass(), this, "UnactiveTournamentModeS", 1));
    IM::add_ShowTournament(
        Handler<brevix::ActionOf<TournamentDesc*>>(StaticClass(), this, "ActiveTournamentModeTorneo", 1));
    IM::add_ShowTournamentList(Handler<brevix::Action>(StaticClass(), this, "ActiveTournamentMode", 0));
}

// Builds handlers with the same target, method and parameter count as SetUp did, so any change to
// a subscription there has to be mirrored here. A handler left behind would keep the event calling
// a destroyed component.
void CameraMovement::OnDestroy()
{
    IM::remove_ShowMainMenu(Handler<brevix::Action>(StaticClass(), this, "UnactiveTournamentMode", 0));
    IM::remove_ShowCustomize(
        Handler<brevix::ActionOf<CustomState>>(StaticClass(), this, "UnactiveTournamentModeS", 1));
    IM::remove_ShowTournament(
        Handler<brevix::ActionOf<TournamentDesc*>>(StaticClass(), this, "ActiveTournamentModeTorneo", 1));
    IM::remove_ShowTournamentList(Handler<brevix::Action>(StaticClass(), this, "ActiveTournamentMode", 0));
}

BREVIX_DEFINE_CLASS(CameraMovement, OrmelEngine::BrevixBehaviour, kGameImage, "", "CameraMovement",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CameraMovement;
    d.AddField("ThatState", &Self::ThatState);
    // The handlers above find their methods by these names.
    d.AddMethod<&Self::ActiveTournamentMode>("ActiveTournamentMode", kMethodPublic);
    d.AddMethod<&Self::ActiveTournamentModeTorneo>("ActiveTournamentModeTorneo", kMethodPublic, {"value"});
    d.AddMethod<&Self::UnactiveTournamentMode>("UnactiveTournamentMode", kMethodPublic);
    d.AddMethod<&Self::UnactiveTournamentModeS>("UnactiveTournamentModeS", kMethodPublic, {"value"});
    d.AddMethod<&Self::SetUp>("SetUp", kMethodPublic);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::CameraState, Game::kGameImage, "", "CameraState")
{
    BREVIX_ENUM_VALUE(Game::CameraState, Customize);
    BREVIX_ENUM_VALUE(Game::CameraState, TournamentList);
    BREVIX_ENUM_VALUE(Game::CameraState, Tournament);
}
