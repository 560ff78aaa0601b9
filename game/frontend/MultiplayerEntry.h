#pragma once
// The hub's multiplayer chooser: the kind of connection, then the kind of game, then the final
// panel "JoinCharracters", one step per accepted tap on the panel's 3D buttons, each step a
// cross-fade of a quarter second between the step panels. Nothing is stored, sent or opened:
// the player leaves the area with the hub's return button, and a later visit keeps the step.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Camera;
struct Collider;
} // namespace OrmelEngine

namespace Game
{
struct MultiplayerConnection : OrmelEngine::BrevixBehaviour
{
    enum class Propieties : int32_t
    {
        TypeConnection = 0,
        TypeGame = 1,
        JoinCharracters = 2
    };
    static constexpr float kFadeTime = 0.25f;
    // How far the buttons are tested along the pointer's ray.
    static constexpr float kRayLength = 20.0f;

    Propieties MultState;
    OrmelEngine::Camera* IfaceCam;
    OrmelEngine::Collider* btnWiFi;
    OrmelEngine::Collider* btnBluetooth;
    OrmelEngine::Collider* btnJoinGame;
    OrmelEngine::Collider* btnCreateGame;

    void Update();
    // The pointer's ray through IfaceCam hits c within kRayLength.
    bool RaycastImpact(OrmelEngine::Collider* c);
    brevix::Enumerator Connection();
    brevix::Enumerator TypeOfGame();
    BREVIX_CLASS(MultiplayerConnection)

private:
    // The step is set first, so a tap during the fade is judged by the new step.
    brevix::Enumerator NextStep(Propieties next, const char16_t* left, const char16_t* entered);
};
} // namespace Game

BREVIX_ENUM_DECL(Game::MultiplayerConnection::Propieties)
