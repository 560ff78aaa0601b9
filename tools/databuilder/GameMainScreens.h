#pragma once
// The game's main UI beyond its demo level: the settings page's help, credits, language and age
// buttons with the pages they open (the help text, the scrolling credits, the twelve languages
// each in its own name with OK, the age between its arrows with OK), a close button at the upper
// right of each pop-up that had none (the language page, the age pop-up, the stat purchase), and
// the device's back key ("DeviceBack"): those pop-ups' closes, frontmost first, else the settings
// screen's BACK.

#include <string>

class ResourceManager;

#include "tools/databuilder/FrontEndKit.h"

namespace Game
{
struct BasicButton;
struct ConfigManager;
struct TutorialManager;
struct InterfaceButtons;
struct BuyElement;
struct BuyCharracter;
} // namespace Game

namespace databuilder
{
bool AddGameMainScreens(frontendkit::KitLevel& scene, const MainUIParts& parts, std::string& error);

// The garage's areas on the main UI's garage panel (GameGarage.cpp): the area buttons PARTS,
// STATS and DRIVERS between the garage's BACK and GO; the part toggles, the kart and the part
// lists of the game's parts (a part for sale with its price beside a coin) with the part purchase
// pop-up, whose close the back key presses; the drivers' board; each area sliding away when
// another is chosen. The parts' pictures go among the resources as "Items/<identifier>" sprites.
bool AddGameGarage(frontendkit::KitLevel& scene, const MainUIParts& parts, MadeObjects& made, ResourceManager& resources,
                   std::string& error);

// The hub's back key: the configuration pop-up's, the energy pop-up's and the tutorial card's
// closes (the part buy panel, whose close its script tests by ray, holds the key while it is
// open) and the tournament unlock pop-up's, else the tournament selection's BACK, else the
// options menu's MENU (the way back to the hub's menu), else the return button of the area the
// hub's camera stands at (through the hub's interface buttons).
struct HubTournamentsBack
{
    Ormel::GameObject* unlockPopUp = nullptr;
    Ormel::GameObject* unlockClose = nullptr;
    Game::BasicButton* back = nullptr;
};
bool AddGameHubDeviceBack(SceneBuilder& builder, Game::ConfigManager* configuration, Game::TutorialManager* tutorial,
                          Game::BuyElement* partPanel, Game::BuyCharracter* driverPanel, Game::BasicButton* menuButton,
                          Game::InterfaceButtons* areas, const HubTournamentsBack& tournaments, std::string& error);
} // namespace databuilder
