// The hub's options menu on its buttons, part lists, pop-ups and the hub's main menu: the steps
// with their guards, sounds, flags, badges and events, the selected button's picture and
// growth, the part lists, the stat upgrades, the way back from the tournament views and to the
// main menu, and the menu's holder coming and going with the hub's events.
#include <gtest/gtest.h>

#include <tuple>

#include "game/framework/BasicButton.h"
#include "game/frontend/CameraMovement.h"
#include "game/frontend/InterfaceMenu.h"
#include "game/frontend/Swipe.h"
#include "game/save/GhostPrefs.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/frontend/HubInterfaceTestSupport.h"
#include "tests/game/frontend/OptionsMenuTestSupport.h"

namespace frontendtest
{
namespace optionscontrollertest
{
using Game::CustomState;
using Game::OptionsController;
using Flag = Game::TutorialManager::Flag;
using Part = Game::CustomPart::TypeOf;
using ormel::support::RunFor;

// Counts the hub's screen events the menu raises.
struct OptionsMenuProbe : OrmelEngine::BrevixBehaviour
{
    // Static, so the tests read the counts without holding the probe; they outlive a test and keep
    // their value until Listen zeroes them.
    inline static int lists = 0;
    inline static int mainMenus = 0;
    void List() { ++lists; }
    void Main() { ++mainMenus; }
    BREVIX_CLASS(OptionsMenuProbe)
};

BREVIX_DEFINE_CLASS(OptionsMenuProbe, OrmelEngine::BrevixBehaviour, Game::kGameImage, "OptionsMenuTests", "OptionsMenuProbe",
                    brevix::kTypePublic)
{
    d.AddMethod<&OptionsMenuProbe::List>("List");
    d.AddMethod<&OptionsMenuProbe::Main>("Main");
}

class OptionsControllerTest : public OptionsMenuTest
{
protected:
    // Hooks a fresh probe to the two hub events with both counts at zero. A test calls it before
    // the clicks it wants counted.
    void Listen()
    {
        OptionsMenuProbe::lists = 0;
        OptionsMenuProbe::mainMenus = 0;
        auto* probe = Object("Probe")->AddComponent<OptionsMenuProbe>();
        Game::IM::add_ShowTournamentList(Game::Handler<brevix::Action>(OptionsMenuProbe::StaticClass(), probe, "List", 0));
        Game::IM::add_ShowMainMenu(Game::Handler<brevix::Action>(OptionsMenuProbe::StaticClass(), probe, "Main", 0));
    }
};

// Takes the steps of one table on a single menu. State, locks and records are read right after the
// step, pictures and sizes after a wait, so from the second step on, leaving the step before is
// covered too.
TEST_F(OptionsControllerTest, EachStepSetsItsFlagsSoundBadgeAndEventAndSelectsOnlyItsButton)
{
    struct Step
    {
        void (OptionsController::*go)();
        CustomState state;
        const char16_t* sound;
        // Expected after the step: customising clears the first of these locks, stats the second
        // and the character step the third, and each sets the other two.
        bool noInteractuate, cantUpgrade, cantBuy;
        Flag badge;
        const char* design;
        Game::BasicButton* OptionsController::*button;
        OrmelEngine::Texture* OptionsController::*picture;
    };
    const Step steps[] = {
        {&OptionsController::GotoCustomize, CustomState::Custom, u"BOTON-pintura", false, true, true, Flag::Custom,
         "Torneo:Customizar", &OptionsController::buttonCustomize, &OptionsController::buttonCustomizeText},
        {&OptionsController::GotoStats, CustomState::Stats, u"BOTON-mecanico", true, false, true, Flag::Stats, "Torneo:Stats",
         &OptionsController::buttonStats, &OptionsController::buttonStatsText},
        {&OptionsController::GotoCharacter, CustomState::Charr, u"BOTON-personaje", true, true, false, Flag::Chars,
         "Torneo:Personajes", &OptionsController::buttonCharacter, &OptionsController::buttonCharacterText},
    };
    OptionsController* menu = Menu();
    Card();
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.design);
        // Emptied on each pass, because Designs() is compared with a single line and would
        // otherwise still hold those of the steps before.
        plugins::ResetPlugins();
        Game::PlaySound::clips = nullptr;
        (menu->*step.go)();
        EXPECT_EQ(menu->ThisState, step.state);
        EXPECT_TRUE(Played(step.sound));
        EXPECT_EQ(Game::CustomPart::noInteractuate, step.noInteractuate);
        EXPECT_EQ(menu->cantUpgradeNotice, step.cantUpgrade);
        EXPECT_EQ(Game::CharracterSelection::cantBuyNotice, step.cantBuy);
        EXPECT_TRUE(BadgeShown(step.badge));
        EXPECT_EQ(Designs(), Lines{step.design});
        RunFor(0.3);
        // Only this step's button shows its selected picture at 1.3; the one left went back.
        for (const Step& other : steps)
        {
            // Compares addresses, so both loops must take the table's entries by reference; with
            // copies no entry would match and no button would count as selected.
            bool selected = &other == &step;
            OrmelEngine::GameObject* button = (menu->*other.button)->get_gameObject();
            // Comparing two truth values checks both directions. On the stats pass the stats
            // button must have its selected picture, at 1.3, and the other two must not have
            // theirs, at 1.0.
            EXPECT_EQ(Picture(button) == menu->*other.picture, selected) << other.design;
            EXPECT_NEAR(button->get_transform()->get_localScale().x, selected ? 1.3f : 1.0f, 1e-3f) << other.design;
        }
    }
    // The kart's and the part list's colliders follow the customise step, the arrows the
    // character step.
    EXPECT_FALSE(menu->collMoto->get_enabled());
    // The table ends with the character step, so that is the step standing here; another order of
    // rows would change what these checks see.
    EXPECT_FALSE(menu->charsManager->arrowRight->block) << "page One turns to the right";
    menu->GotoCustomize();
    EXPECT_TRUE(menu->collMoto->get_enabled());
    EXPECT_TRUE(menu->collItens->get_enabled());
    EXPECT_TRUE(menu->charsManager->arrowRight->block);
}

TEST_F(OptionsControllerTest, TheSwitchesWaitForThePopUpsAndOnlyTheCharacterStepOpensOverAPurchase)
{
    OptionsController* menu = Menu();
    // Cups is a state none of the three customising steps leaves behind, so finding it unchanged
    // shows that they were refused.
    menu->ThisState = CustomState::Cups;
    Game::OptionsController::canInteractuate = false;
    menu->GotoCustomize();
    menu->GotoStats();
    menu->GotoCharacter();
    menu->GoToCups();
    EXPECT_EQ(menu->ThisState, CustomState::Cups);
    // GoToCups would end in Cups whether refused or not; for that call it is the empty design
    // record that shows the refusal.
    EXPECT_TRUE(Designs().empty());
    Game::OptionsController::canInteractuate = true;

    for (OrmelEngine::BrevixBehaviour* popUp : Purchases(menu))
    {
        popUp->get_gameObject()->SetActive(true);
        // The part panel locks the hub's buttons itself when it opens; what is tested here is
        // the menu's own wait for an open pop-up.
        Game::OptionsController::canInteractuate = true;
        menu->ThisState = CustomState::Cups;
        menu->GotoCustomize();
        menu->GotoStats();
        EXPECT_EQ(menu->ThisState, CustomState::Cups);
        menu->GotoCharacter();
        EXPECT_EQ(menu->ThisState, CustomState::Charr);
        // The state is Charr by now, so a cup switch that went through would show. It must be
        // refused while the pop-up is open, unlike the character step just before.
        menu->GoToCups();
        EXPECT_EQ(menu->ThisState, CustomState::Charr);
        popUp->get_gameObject()->SetActive(false);
    }
    menu->GoToCups();
    EXPECT_EQ(menu->ThisState, CustomState::Cups);
    // Lines with ":AbrioCompra", which the pop-ups' openings add, are dropped. What remains is one
    // character line per pop-up and the final cup line, so the refused calls wrote nothing.
    Lines menuDesigns;
    for (const std::string& line : Designs())
        if (line.find(":AbrioCompra") == std::string::npos)
            menuDesigns.push_back(line);
    EXPECT_EQ(menuDesigns, (Lines{"Torneo:Personajes", "Torneo:Personajes", "Torneo:Personajes", "Copa:Escoger-Copa"}));
}

TEST_F(OptionsControllerTest, ThePartShownIgnoresItsOwnButtonAndEachOpeningShowsItsListAgain)
{
    OptionsController* menu = Menu();
    // The kind of game decides where an opening leads: here to the customise step, in the cups, at
    // the end of this test, to the cup choice.
    Game::GT::Game = Game::TypeGame::Adventure;
    menu->GotoWheelsMenu();
    EXPECT_TRUE(menu->partWheels->get_activeSelf());
    EXPECT_FALSE(menu->partChasis->get_activeSelf());
    plugins::ResetPlugins();
    menu->GotoWheelsMenu();
    EXPECT_TRUE(Designs().empty()) << "the part shown does not act again";
    menu->GotoEscapeMenu();
    EXPECT_EQ(Designs(), Lines{"Torneo:Customizar:Mofles"});
    EXPECT_FALSE(menu->partWheels->get_activeSelf());
    EXPECT_TRUE(menu->partEscape->get_activeSelf());
    RunFor(0.3);
    EXPECT_EQ(Picture(menu->CustomEscape->get_gameObject()), menu->buttonEscapeText);
    EXPECT_EQ(Picture(menu->CustomWheels->get_gameObject()), menu->buttonWheelsTextN);

    // An opening re-selects the current part's list, through the hub's event.
    for (auto [type, design, list] :
         {std::tuple{Part::Escape, "Torneo:Customizar:Mofles", &OptionsController::partEscape},
          std::tuple{Part::Wheels, "Torneo:Customizar:Ruedas", &OptionsController::partWheels},
          std::tuple{Part::Chasis, "Torneo:Customizar:Chasis", &OptionsController::partChasis}})
    {
        // The part is set directly and not by its button, so the lists still show the part before.
        // The first case is the part already shown, whose button would be ignored; the opening
        // must record it all the same.
        Game::CustomPart::PartType = type;
        plugins::ResetPlugins();
        Game::IM::RaiseShowCustomize(CustomState::Current);
        EXPECT_EQ(Game::CustomPart::PartType, type);
        EXPECT_EQ(menu->ThisState, CustomState::Custom);
        EXPECT_EQ(Designs(), (Lines{"Torneo:Customizar", design}));
        EXPECT_TRUE((menu->*list)->get_activeSelf()) << design;
    }
    // In the cups the opening is the cup choice.
    Game::GT::Game = Game::TypeGame::Cups;
    plugins::ResetPlugins();
    // Custom is asked for, yet the state ends as Cups. The part line is the chassis one because
    // the last case above left PartType there.
    Game::IM::RaiseShowCustomize(CustomState::Custom);
    EXPECT_EQ(menu->ThisState, CustomState::Cups);
    EXPECT_EQ(Designs(), (Lines{"Copa:Escoger-Copa", "Torneo:Customizar:Chasis"}));
}

TEST_F(OptionsControllerTest, AStatUpgradeOpensItsPopUpBelowTheTopLevelAndOnlyInTheStatsStep)
{
    OptionsController* menu = Menu();
    // The button and its colour are siblings under one group, so the search starts from the
    // button's parent.
    OrmelEngine::Transform* colour = menu->UpgradeAcc->get_transform()->get_parent()->Find(S("ButtonColor"));
    menu->GotoCustomize();
    menu->BuyAcc();
    EXPECT_FALSE(menu->BuyPopUp->get_activeSelf()) << "outside the stats step";
    EXPECT_EQ(Game::BuyUpgrade::Upgrade, Game::BuyUpgrade::TypeUpgrade::Speed);

    menu->GotoStats();
    // Thirty is the full level. A click there still chooses the stat and punches the colour, but
    // opens no pop-up and leaves the hub's buttons free.
    Game::GhostPrefs::SetInt(S("Acceleration"), 30);
    menu->BuyAcc();
    RunFor(0.1);
    EXPECT_GT(colour->get_localScale().x, 1.0f) << "the button's colour punches";
    EXPECT_EQ(Game::BuyUpgrade::Upgrade, Game::BuyUpgrade::TypeUpgrade::Acc);
    EXPECT_FALSE(menu->BuyPopUp->get_activeSelf()) << "a full stat sells nothing";
    EXPECT_TRUE(Game::OptionsController::canInteractuate);

    struct Case
    {
        void (OptionsController::*buy)();
        const char* key;
        Game::BuyUpgrade::TypeUpgrade stat;
    };
    // At 29, one below the full level, the pop-up opens. Acceleration goes from 30 to 29 here, so
    // the refusal above came from the level alone.
    for (Case c : {Case{&OptionsController::BuyAcc, "Acceleration", Game::BuyUpgrade::TypeUpgrade::Acc},
                   Case{&OptionsController::BuySpeed, "Speed", Game::BuyUpgrade::TypeUpgrade::Speed},
                   Case{&OptionsController::BuyTurbo, "Turbo", Game::BuyUpgrade::TypeUpgrade::Turbo}})
    {
        SCOPED_TRACE(c.key);
        Game::GhostPrefs::SetInt(S(c.key), 29);
        (menu->*c.buy)();
        EXPECT_EQ(Game::BuyUpgrade::Upgrade, c.stat);
        EXPECT_TRUE(menu->BuyPopUp->get_activeSelf());
        EXPECT_FALSE(Game::OptionsController::canInteractuate);
        // The pop-up is closed and the lock lifted by hand, so that the next stat has to open the
        // one and set the other itself.
        menu->BuyPopUp->SetActive(false);
        Game::OptionsController::canInteractuate = true;
    }
}

TEST_F(OptionsControllerTest, TheReturnGoesByTheTournamentViewAndTheMainMenuButtonGoesHome)
{
    OptionsController* menu = Menu();
    LogRecorder log;
    Listen();
    int& shownLists = OptionsMenuProbe::lists;

    menu->MainCameraControl->ThatState = Game::CameraState::Customize;
    menu->RetunClick();
    EXPECT_EQ(shownLists, 0);

    menu->MainCameraControl->ThatState = Game::CameraState::Tournament;
    // The swipe area is blocked and the swipe switched off first, the opposite of what a
    // successful return leaves, so that both changes can be seen.
    menu->ControlTorneo->SwipeCol->block = true;
    menu->tournamentSwipe->set_enabled(false);
    Game::Frame::cantSelect = true;
    menu->RetunClick();
    EXPECT_EQ(shownLists, 0) << "the frames are locked";
    EXPECT_TRUE(menu->ControlTorneo->SwipeCol->block);
    Game::Frame::cantSelect = false;
    menu->RetunClick();
    EXPECT_EQ(shownLists, 1);
    EXPECT_FALSE(menu->ControlTorneo->SwipeCol->block);
    EXPECT_TRUE(menu->tournamentSwipe->get_enabled());
    // The hub's camMove and the menu's MainCameraControl are one object in this fixture, so the
    // next click starts from TournamentList and loads the main scene instead of raising the list
    // again.
    EXPECT_EQ(Game::IM::Manager->camMove->ThatState, Game::CameraState::TournamentList);

    EXPECT_EQ(log.CountContaining("Level 'LoadCircuit'"), 0);
    menu->RetunClick();
    EXPECT_EQ(log.CountContaining("Level 'LoadCircuit'"), 1) << log.Texts();
    EXPECT_EQ(U(Game::LoadCircuit::levelName), "MainUI") << "back to the main scene through the loading scene";

    int& mainMenus = OptionsMenuProbe::mainMenus;
    menu->myMenu->CupButton->block = true;
    menu->BackToMain();
    EXPECT_TRUE(Game::CustomPart::noInteractuate);
    EXPECT_FALSE(menu->myMenu->CupButton->block);
    EXPECT_EQ(Designs(), Lines{"Torneo:Atras:Menu"});
    EXPECT_EQ(mainMenus, 1);
}

TEST_F(OptionsControllerTest, TheMenuHolderGoesASecondAfterTheMainMenuUnlessTheGarageComesFirst)
{
    OptionsController* menu = Menu();
    // The holder sits on the menu's own object, so hiding that object takes the menu and the
    // holder away together.
    Game::InterfaceMenu* holder = menu->get_gameObject()->AddComponent<Game::InterfaceMenu>();
    holder->controller = menu;
    holder->menuButtons = Object("MenuButtons");
    holder->menuButtons->SetActive(false);
    // Menu() has already set the menu up, which hooked it to this event. Clearing the handlers
    // leaves the holder's own set-up to hook it again.
    Game::IM::ShowCustomize = nullptr;
    holder->SetUp();
    EXPECT_TRUE(holder->menuButtons->get_activeSelf());
    EXPECT_EQ(Game::OptionsController::TC, menu) << "the holder sets the menu up";

    Game::IM::RaiseShowMainMenu();
    RunFor(0.6);
    Game::IM::RaiseShowCustomize(CustomState::Custom);
    // The two waits make 1.2 seconds, past the second after which the menu would have gone, so it
    // is still there because the customise event called the hiding off.
    RunFor(0.6);
    EXPECT_TRUE(menu->get_gameObject()->get_activeSelf()) << "the garage came within the second";

    // The unary plus turns each lambda into a plain function pointer. The three lambdas have
    // different types, and the braced list needs a single one.
    for (auto raise : {+[] { Game::IM::RaiseShowMainMenu(); }, +[] { Game::IM::RaiseShowTournamentList(); },
                       +[] { Game::IM::RaiseShowTournament(nullptr); }})
    {
        menu->get_gameObject()->SetActive(true);
        raise();
        // Reading at 0.9 and again at 1.1 seconds places the hiding at about one second after the
        // event.
        RunFor(0.9);
        EXPECT_TRUE(menu->get_gameObject()->get_activeSelf());
        RunFor(0.2);
        EXPECT_FALSE(menu->get_gameObject()->get_activeSelf());
    }
    Game::IM::RaiseShowCustomize(CustomState::Custom);
    EXPECT_TRUE(menu->get_gameObject()->get_activeSelf());
}

TEST_F(OptionsControllerTest, TheRunButtonWalksTheStepsThenHandsTheAdventureToTheTournamentList)
{
    OptionsController* menu = Menu();
    Listen();
    // From the cups, three clicks lead through customise, stats and character. The next one leaves
    // the menu, so the guards are tried from the character step, where a click that got through
    // would raise the list.
    menu->ThisState = CustomState::Cups;
    for (CustomState next : {CustomState::Custom, CustomState::Stats, CustomState::Charr})
    {
        menu->ToRunClick();
        EXPECT_EQ(menu->ThisState, next);
    }
    EXPECT_EQ(OptionsMenuProbe::lists, 0);
    Game::OptionsController::canInteractuate = false;
    menu->ToRunClick();
    EXPECT_EQ(OptionsMenuProbe::lists, 0) << "not while a pop-up is up";
    Game::OptionsController::canInteractuate = true;
    menu->puChar->get_gameObject()->SetActive(true);
    menu->ToRunClick();
    EXPECT_EQ(OptionsMenuProbe::lists, 0) << "not while a purchase is open";
    menu->puChar->get_gameObject()->SetActive(false);
    // The purchase pop-up stops the hub's buttons while open; only its close button gives them back.
    EXPECT_FALSE(Game::OptionsController::canInteractuate);
    Game::OptionsController::canInteractuate = true;

    plugins::ResetPlugins();
    Game::CharracterSelection::cantBuyNotice = false;
    menu->ToRunClick();
    EXPECT_EQ(OptionsMenuProbe::lists, 1);
    EXPECT_EQ(Designs(), Lines{"Torneo:Avanzar"});
    EXPECT_TRUE(Played(u"BOTON-verde"));
    EXPECT_TRUE(Game::CharracterSelection::cantBuyNotice);
    EXPECT_EQ(Game::HealthMoto::health, 5) << "the adventure costs no energy";
    RunFor(0.3);
    EXPECT_EQ(Picture(menu->buttonCharacter->get_gameObject()), menu->buttonCharacterTextN) << "the step is left";
}
TEST_F(OptionsControllerTest, ALabelAndItsShadowShowTheKeysTextOrTheKeyItself)
{
    OptionsController* menu = Menu();
    // The table is static and not part of this menu, so the test fills it itself and sets it back
    // to null at its end.
    Game::LocalizationManager::texts = brevix::Dictionary<brevix::String*, Game::LocationText*>::Create();
    auto* entry = Game::NewObject<Game::LocationText>();
    entry->text = S("CORRER");
    Game::LocalizationManager::texts->set_Item(S("Run"), entry);
    OrmelEngine::GameObject* button = Object("RunButton");
    // The calls below name "Label" alone; the shadow beside it, "LabelShadow", must follow without
    // being passed.
    for (const char* name : {"Label", "LabelShadow"})
        Script(Make(name, Vector3f(0, -60, 0), {kClassTextMesh}))->get_transform()->set_parent(button->get_transform());
    auto shown = [&](const char* name) {
        return U(button->get_transform()->Find(S(name))->GetComponent<OrmelEngine::TextMesh>()->get_text());
    };
    menu->changeTextLanguage(button, S("Label"), S("Run"));
    EXPECT_EQ(shown("Label"), "CORRER");
    EXPECT_EQ(shown("LabelShadow"), "CORRER");
    // The table has no such key. Both texts said CORRER before, so reading "Missing" shows that
    // the key was written and the old text not merely kept.
    menu->changeTextLanguage(button, S("Label"), S("Missing"));
    EXPECT_EQ(shown("Label"), "Missing");
    EXPECT_EQ(shown("LabelShadow"), "Missing");
    Game::LocalizationManager::texts = nullptr;
}
} // namespace optionscontrollertest
} // namespace frontendtest

