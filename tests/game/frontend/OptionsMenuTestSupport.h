/*
 * Builds an options menu from bare objects, so that a test can click through it without loading a
 * scene. Menu makes the objects and links them to the controller, puts a hub manager in the static
 * IM::Manager, and runs the controller's SetUp last, when its references are in place. The manager
 * shares the main menu and the camera record with the controller, so a change made through one is
 * seen through the other. Part lists and pop-ups start inactive, which lets a test take an active
 * one as opened by its own steps.
 */
#pragma once
// The hub's options menu as the hub holds it: its menu and part buttons with their two pictures
// each, the part lists, the kart's and list's colliders, the upgrade buttons beside their
// "ButtonColor", the three purchase pop-ups (closed), the upgrade pop-up, the tournament views'
// record and row, the roster's arrows, the hub's main menu and manager; set up as the hub does.
#include "game/framework/BasicButton.h"
#include "game/frontend/CameraMovement.h"
#include "game/frontend/Swipe.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "tests/game/frontend/HubInterfaceTestSupport.h"

namespace frontendtest
{
class OptionsMenuTest : public HubTest
{
protected:
    // Switches the object off before adding T, so the component does not start on an active
    // object; the pop-up opens when a test activates it. The result is the component, reached as
    // an object through get_gameObject().
    template <class T>
    T* Closed(const std::string& name)
    {
        OrmelEngine::GameObject* object = Object(name, V3{0, -60, 0});
        object->SetActive(false);
        return object->AddComponent<T>();
    }
    // Fills two of the menu's fields through the references and starts the button on the normal
    // picture. The order counts: the TextN field goes first, the selected one second.
    Game::BasicButton* MenuButton(const std::string& name, OrmelEngine::Texture*& normal, OrmelEngine::Texture*& selected)
    {
        normal = Picture();
        selected = Picture();
        auto* button = Rendered(name, V3{0, -60, 0})->AddComponent<Game::BasicButton>();
        button->get_gameObject()->GetComponent<OrmelEngine::Renderer>()->get_material()->set_mainTexture(normal);
        return button;
    }
    // Gives each button a group of its own: "Acc" and a "ButtonColor" stand side by side under
    // "AccGroup". The colour's name repeats in the three groups, so it has to be looked up from
    // the button's parent.
    Game::BasicButton* UpgradeButton(const std::string& name)
    {
        OrmelEngine::GameObject* group = Object(name + "Group", V3{0, -60, 0});
        auto* button = Object(name, V3{0, -60, 0})->AddComponent<Game::BasicButton>();
        button->get_transform()->set_parent(group->get_transform());
        Object("ButtonColor", V3{0, -60, 0})->get_transform()->set_parent(group->get_transform());
        return button;
    }
    Game::OptionsController* Menu(bool setUp = true)
    {
        using Game::OptionsController;
        auto* menu = Object("Options", V3{0, -60, 0})->AddComponent<OptionsController>();
        menu->puUpgrade = Closed<Game::BuyUpgrade>("BuyUpgrade");
        menu->puChar = Closed<Game::BuyCharracter>("BuyCharracter");
        menu->puItems = Closed<Game::BuyElement>("BuyElement");
        menu->partChasis = Object("Chassis");
        menu->partWheels = Object("Wheels");
        menu->partEscape = Object("Exhausts");
        for (OrmelEngine::GameObject* list : {menu->partChasis, menu->partWheels, menu->partEscape})
            list->SetActive(false);
        menu->BuyPopUp = Object("UpgradePopUp");
        menu->BuyPopUp->SetActive(false);
        menu->MainCameraControl = Object("CameraRecord")->AddComponent<Game::CameraMovement>();
        menu->ControlTorneo = Object("Tournaments")->AddComponent<Game::TournamentControl>();
        menu->ControlTorneo->SwipeCol = Object("SwipeCol")->AddComponent<Game::BasicButton>();
        OrmelEngine::GameObject* row = Object("TournamentContainer");
        // The controller's tournamentSwipe is not assigned in this helper, though tests use it
        // once Menu returns. The row with its Swipe must therefore hang under the tournaments
        // before SetUp runs.
        row->get_transform()->set_parent(menu->ControlTorneo->get_transform());
        row->SetActive(false);
        row->AddComponent<Game::Swipe>();
        menu->myMenu = Object("MainMenu")->AddComponent<Game::MainMenu>();
        // Goes through the addresses of the four fields, because the loop has to assign the
        // pointers themselves and not copies of them.
        for (Game::BasicButton** b : {&menu->myMenu->ConfigButton, &menu->myMenu->QuickRaceButton, &menu->myMenu->CupButton,
                                      &menu->myMenu->AdventureButton})
            *b = Object("MenuButton")->AddComponent<Game::BasicButton>();
        menu->myMenu->MainBG = Rendered("MainBG");
        menu->charsManager = Object("Roster")->AddComponent<Game::CharracterSelection>();
        menu->charsManager->arrowLeft = Object("ArrowLeft")->AddComponent<Game::BasicButton>();
        menu->charsManager->arrowRight = Object("ArrowRight")->AddComponent<Game::BasicButton>();
        menu->buttonCustomize = MenuButton("Customize", menu->buttonCustomizeTextN, menu->buttonCustomizeText);
        menu->buttonStats = MenuButton("Stats", menu->buttonStatsTextN, menu->buttonStatsText);
        menu->buttonCharacter = MenuButton("Character", menu->buttonCharacterTextN, menu->buttonCharacterText);
        menu->CustomWheels = MenuButton("WheelsButton", menu->buttonWheelsTextN, menu->buttonWheelsText);
        menu->CustomChasis = MenuButton("ChassisButton", menu->buttonChasisTextN, menu->buttonChasisText);
        menu->CustomEscape = MenuButton("ExhaustButton", menu->buttonEscapeTextN, menu->buttonEscapeText);
        menu->UpgradeAcc = UpgradeButton("Acc");
        menu->UpgradeSpeed = UpgradeButton("Speed");
        menu->UpgradeTurbo = UpgradeButton("Turbo");
        menu->collMoto = ColliderOf(Box("Kart", Vector3f(0, -60, 0)));
        menu->collItens = ColliderOf(Box("Items", Vector3f(0, -60, 0)));
        Game::IM::Manager = Object("Hub")->AddComponent<Game::IM>();
        Game::IM::Manager->mainMenu = menu->myMenu;
        Game::IM::Manager->camMove = menu->MainCameraControl;
        // Passing false returns the menu linked but not set up, for a test that runs SetUp itself.
        if (setUp)
            menu->SetUp();
        return menu;
    }
    static std::vector<OrmelEngine::BrevixBehaviour*> Purchases(Game::OptionsController* menu)
    {
        return {menu->puUpgrade, menu->puChar, menu->puItems};
    }
    // Reads the picture a button shows now. Declaring this name hides the base class's Picture, so
    // the using line below brings back the one without arguments that MenuButton calls.
    static OrmelEngine::Texture* Picture(OrmelEngine::GameObject* button)
    {
        return button->GetComponent<OrmelEngine::Renderer>()->get_material()->get_mainTexture();
    }
    using HubTest::Picture;
};
} // namespace frontendtest
