#pragma once
// The hub's cups screen as the cups screen demo and the game's hub place it, drawn with the hub's
// kit for a camera 10 before the origin: "ModuleCups" carries the screen (`CupsManager`), its
// carousel (`SwipeCupControl`, `SwipeCup` laying the five frames out) and the five cup frames,
// each a board with its cup's name, the best series time, the price badge with its diamond, this
// week's list with its row template and the RACE button; the carousel's touch area, the
// countdown, the arrows and the page dots stand beside it, and the cup-end pop-up and the weekly
// tournament unlock pop-up are stored closed. The screen is not set up and has no cups yet.
#include <string>
#include <vector>

#include "tools/databuilder/HubParts.h"

namespace Game
{
struct BuyTournament;
struct CupFinish;
struct CupFrame;
struct CupsManager;
struct SwipeCup;
} // namespace Game

namespace databuilder
{
struct CupsScreenParts
{
    Ormel::GameObject* screen = nullptr;
    Game::CupsManager* cups = nullptr;
    Game::SwipeCup* swipe = nullptr;
    Ormel::GameObject* arrows[2] = {};
    std::vector<Game::CupFrame*> frames;
    Game::CupFinish* end = nullptr;
    Game::BuyTournament* unlock = nullptr;
    // Every root object of the screen, "ModuleCups" first.
    std::vector<Ormel::GameObject*> roots;
};

// Places the screen into the kit's builder's file; false (the reason in error) when a part cannot
// be made.
bool PlaceCupsScreen(hubparts::Kit& kit, CupsScreenParts& parts, std::string& error);
} // namespace databuilder
