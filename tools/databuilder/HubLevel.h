#pragma once
// The hub scene "InteractiveInterface" as a level other levels can grow: the hub's manager, the
// hub camera with its area points and look points, the opening cup, the area icons with their
// carousel and arrows, the hub's main menu, the tutorial card, the multiplayer chooser's panels,
// the economy (balances, energy bar and pop-ups, the main UI's message pop-up), the game
// server's client, the text resource "ListLevels" naming the demo circuit and the English strings
// of the tutorial cards.
//
// The home point stands 10 before the origin looking at it, as the demo camera does: the
// balances and the energy bar along the top, the cup in the middle, the icons' row below it and
// the menu's four buttons along the bottom. The multiplayer area is 40 to the right; the
// garage, character and circuit areas follow at 80, 120 and 160, empty, for a bigger hub to fill.
#include <optional>
#include <string>
#include <vector>

#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/HubParts.h"

namespace Game
{
struct CameraNavigation;
struct IM;
struct MainMenu;
struct MultiplayerConnection;
struct Swipe;
struct TutorialManager;
} // namespace Game

namespace databuilder
{
// The circuit the hub's quick race draws from "ListLevels".
inline constexpr const char* kHubQuickRaceCircuit = "DemoCircuit";

// What PlaceHubScene made, for a level that adds its own screens to the hub.
struct HubScene
{
    // The level's assets so far (the caller adds its own, then calls PlaceDemoLevelAssets).
    std::vector<Object*> assets;
    // The kit the hub was drawn with, over assets.
    std::optional<hubparts::Kit> kit;
    Game::IM* manager = nullptr;
    Game::CameraNavigation* navigation = nullptr;
    Camera* camera = nullptr;
    Game::MainMenu* mainMenu = nullptr;
    Game::TutorialManager* tutorial = nullptr;
    Game::MultiplayerConnection* multiplayer = nullptr;
    // The home's icon row's carousel.
    Game::Swipe* iconRow = nullptr;
    hubparts::Economy economy;
    // The area points and look points, by area (Home 1 .. Circ 5) less one.
    Ormel::GameObject* points[5] = {};
    Ormel::GameObject* looks[5] = {};
};

// Places the hub into files.level (and "ListLevels" and the English strings among
// files.resources) with the builder set to that file; the scripts the builder made are not yet
// among hub.assets. False (the reason in error) when a part cannot be made.
bool PlaceHubScene(DataFileWriter& writer, SceneBuilder& builder, MadeObjects& made, const DemoLevelFiles& files,
                   HubScene& hub, std::string& error);

// The level "InteractiveInterface": the hub alone.
bool PlaceHubLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error);
} // namespace databuilder
