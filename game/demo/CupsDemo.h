#pragma once
// The cups demo's script: the scene's cups, a this week's ranking as the game server would
// answer it, and what each cup's frame made of it. On start it gives the cups screen its five
// cups (the shows' ids "T0" to "T4", four circuits each), sets the screen up and hands it the
// reply of week 7 (the server's clock at 12.05.2015 10:00:00, the week ending 14.05.2015
// 12:40:05); the screen's countdown then runs on the engine's time. Each frame's label shows
// its cup, serie, circuit of the week and the rows it read. The demo has no client, so the
// previous week's ranking it then asks for is not sent. A served demo only gives the cups and
// sets the screen up, which asks the game server when the hub starts on the cups.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct BuyTournament;
struct CupFinish;
struct CupsManager;
} // namespace Game

namespace Demo
{
struct CupsDemo : OrmelEngine::BrevixBehaviour
{
    // Stored.
    Game::CupsManager* cups;
    // Over the game server: the screen is set up and asks for the week itself; no reply is
    // handed and the frames keep their own rows.
    bool served;
    // The hub's cup-end pop-up, set up before the screen when there is one.
    Game::CupFinish* finish;
    // The hub's weekly tournament unlock pop-up, set up with the screen when there is one.
    Game::BuyTournament* unlock;

    void Start();
    // The reply the demo hands the screen.
    static brevix::String* Reply();
    BREVIX_CLASS(CupsDemo)
};
} // namespace Demo
