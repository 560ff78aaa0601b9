#pragma once
// The connection demo's script: a ranking screen's way with the game server, as the tournament
// screen has it. On start it asks for this week's ranking; a failure is retried at once up to
// four more times, and then both ranking events are emptied and the connection pop-up opens with
// Ask as its retry action, which starts the round of tries again. Its label shows how many tries
// have failed so far, or "Ranking received". The demo's folder sets no game server, so every try
// fails and the pop-up opens.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct UILabel;
struct WebConnection;
} // namespace Game

namespace Demo
{
struct ConnectionDemo : OrmelEngine::BrevixBehaviour
{
    static constexpr int32_t kTries = 5;

    // Stored.
    Game::WebConnection* connection;
    Game::UILabel* status;
    // Tries failed in the current round, and in all.
    int32_t tries;
    int32_t failures;

    void Awake();
    void Start();
    // Subscribes the handlers and asks for the current week's ranking.
    void Ask();
    void RankingSuccess(brevix::String* reply);
    void RankingFail(brevix::String* error);
    BREVIX_CLASS(ConnectionDemo)
};
} // namespace Demo
