#pragma once
// The hub's 2D options menu: the steps before a cup or adventure race (the cup, the kart's parts,
// the stats, the character), the three part lists, the stat upgrades, the way back and the run
// button, which hands over to the tournament list or starts the cup race: one unit of kart
// energy, the drivers' provisional points, the cup's play count and lock, then the circuit.
//
// `canInteractuate` and the enumeration live with the front end (the pop-ups clear the flag);
// the menu's behaviour and its description are in OptionsController.cpp, in the hub menu's
// library, since it drives the main menu and the race's loading scene.
#include <cstdint>

#include "game/garage/GarageFirstForms.h"
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Collider;
struct Texture;
} // namespace OrmelEngine

namespace Game
{
struct BasicButton;
struct CameraMovement;
struct CharracterSelection;
struct MainMenu;
struct Swipe;
struct TournamentControl;

// The options menu's step; the hub's screens ask for one through `IM.ShowCustomize`.
enum class CustomState : int32_t
{
    Cups = 0,
    Custom = 1,
    Stats = 2,
    Charr = 3,
    Current = 4
};

struct OptionsController : OrmelEngine::BrevixBehaviour
{
    // A stat at this level or above sells no more.
    static constexpr int32_t kFullUpgrade = 30;
    // The cup race's bookings and load follow its energy by this much.
    static constexpr float kCupStartDelay = 1.0f;
    // A cup's play count stops here.
    static constexpr int32_t kMaxPlayPrice = 10;
    static constexpr int32_t kPlayerPoints = 10;
    // The opponents' provisional points come from this many amounts.
    static constexpr int32_t kOpponents = 4;

    // The live menu, set by SetUp.
    static OptionsController* TC;
    // False while a purchase or message pop-up is up: the switches and the run button do nothing.
    static bool canInteractuate;

    BuyUpgrade* puUpgrade;
    BuyCharracter* puChar;
    BuyElement* puItems;
    OrmelEngine::GameObject* partChasis;
    OrmelEngine::GameObject* partWheels;
    OrmelEngine::GameObject* partEscape;
    OrmelEngine::GameObject* BuyPopUp;
    CameraMovement* MainCameraControl;
    TournamentControl* ControlTorneo;
    MainMenu* myMenu;
    CharracterSelection* charsManager;
    CustomState ThisState;
    BasicButton* buttonCustomize;
    OrmelEngine::Texture* buttonCustomizeTextN;
    OrmelEngine::Texture* buttonCustomizeText;
    BasicButton* buttonStats;
    OrmelEngine::Texture* buttonStatsTextN;
    OrmelEngine::Texture* buttonStatsText;
    BasicButton* buttonCharacter;
    OrmelEngine::Texture* buttonCharacterTextN;
    OrmelEngine::Texture* buttonCharacterText;
    BasicButton* CustomWheels;
    OrmelEngine::Texture* buttonWheelsTextN;
    OrmelEngine::Texture* buttonWheelsText;
    BasicButton* CustomChasis;
    OrmelEngine::Texture* buttonChasisTextN;
    OrmelEngine::Texture* buttonChasisText;
    BasicButton* CustomEscape;
    OrmelEngine::Texture* buttonEscapeTextN;
    OrmelEngine::Texture* buttonEscapeText;
    BasicButton* UpgradeAcc;
    BasicButton* UpgradeSpeed;
    BasicButton* UpgradeTurbo;
    OrmelEngine::Collider* collMoto;
    OrmelEngine::Collider* collItens;
    bool cantUpgradeNotice;
    Swipe* tournamentSwipe;

    void ctor() { BrevixBehaviour::ctor(); }
    // Called by the hub's interface menu when the hub wakes: registers TC, follows ShowCustomize
    // and wires the nine menu buttons.
    void SetUp();
    void InitAnim(CustomState state);
    void OnDestroy();

    // The menu's steps. All but GotoCharacter also wait while a purchase pop-up is open.
    void GoToCups();
    void GotoCustomize();
    void GotoStats();
    void GotoCharacter();
    void GotoChasisMenu();
    void GotoWheelsMenu();
    void GotoEscapeMenu();
    void BuyAcc();
    void BuySpeed();
    void BuyTurbo();
    void ToRunClick();
    void RetunClick();
    void BackToMain();
    // The cup race's bookings and load, a second after its energy was spent.
    void ModeCup();
    void changeTextLanguage(OrmelEngine::GameObject* obj, brevix::String* child, brevix::String* key);
    // The cup race's report.
    void Omniture();
    void DeactivateMenu();
    void DeactivateParts();
    void ActivateMenuCustom(bool b);
    void ActivateMenuStats(bool b);
    void ActivateMenuCharacters(bool b);
    void ActivateChasis(bool b);
    void ActivateWheels(bool b);
    void ActivateEscaoe(bool b);
    // 15, 20, 25 and 30 in a random order.
    static brevix::Array<int32_t>* CalcularNumeros();
    static bool fullUpgrade(BuyUpgrade::TypeUpgrade upgrade);
    // The report text of the cup race in CupsManager.InfoTrack.
    static brevix::String* CupReport();
    // Whether the cup race's drivers can be booked: a list, no name twice, at most four besides
    // "Me". A refusal is logged with its reason.
    static bool CupDriversValid();
    BREVIX_CLASS(OptionsController)

private:
    bool PurchaseOpen();
    bool CanSwitch(bool evenWithPurchase);
    void Upgrade(BasicButton* button, BuyUpgrade::TypeUpgrade upgrade);
};
} // namespace Game

BREVIX_ENUM_DECL(Game::CustomState)
