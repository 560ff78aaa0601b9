// The main UI scene's manager on a small scene of its screens: the start-up order from an
// empty store (terms, name picker, main panel), a Game Center player's name flag, the plug-ins
// once a process, the zones it reopens after a race, the go button's ways out (a tournament
// race, the hub), the balances, the age buttons and the more-games gate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Scene/GameObject.h"
#include "game/framework/Localization.h"
#include "game/frontend/AnimationsManager.h"
#include "game/frontend/GT.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/ParentalControl.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/ShowAndHide.h"
#include "game/frontend/UIManager.h"
#include "game/garage/GarageFirstForms.h"
#include "game/garage/UICharacters.h"
#include "game/garage/UpgradeStats.h"
#include "game/online/OnlineScreens.h"
#include "game/online/WebConnection.h"
#include "game/online/Tournaments.h"
#include "game/online/UserInfo.h"
#include "game/race/LoadCircuit.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/Money.h"
#include "game/save/SavedKeys.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UIToggle.h"
#include "platform/plugins/Plugins.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/framework/TouchTestSupport.h"

namespace frontendtest
{
namespace uimanagertest
{
using Game::CryptoPlayerPrefs;
using Game::UIManager;
using Game::Zone;
using ormel::support::RunFor;
using ormel::support::RunFrame;
using Calls = std::vector<std::string>;

// Interned, so equal literals give the same managed string object.
brevix::String* S(const char16_t* text) { return brevix::Intern(text); }
std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "<null>"; }

class MainUITest : public frameworktest::TouchTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        Reset();
    }
    void TearDown() override
    {
        Reset();
        TouchTest::TearDown();
    }
    // Puts the process-wide state back to that of a first launch with an empty store. A test may
    // also call it midway to play a second start, and must then store its accepted terms and name
    // flag again.
    static void Reset()
    {
        OrmelEngine::PlayerPrefs::DeleteAll();
        plugins::ResetPlugins();
        Game::LocalizationManager::inited = true;
        // Main is the zone of an ordinary start. A test that returns from a race overwrites it
        // after Reset and before Scene, because the manager reads it while starting.
        UIManager::UIZone = Zone::Main;
        UIManager::uiManager = nullptr;
        // Marks the plug-ins as not yet started, so the next scene counts as the first of its
        // process.
        UIManager::GCInit = false;
        UIManager::iCloudObjects = nullptr;
        UIManager::moreQVAction = nullptr;
        Game::SavedKeys::IsCloudSync = false;
        Game::iCloudManager::keyValueStoreDidChangeEvent = nullptr;
        Game::iCloudManager::entitlementsMissingEvent = nullptr;
        Game::AnimationsManager::AM = nullptr;
        Game::UIMessagePopUp::basicMessages = nullptr;
        Game::UIHiding::HPU = nullptr;
        Game::UIParentalControl::parental = nullptr;
        Game::ToonUserName::pending = nullptr;
        Game::GameSettings::gameSettings = nullptr;
        Game::GT::Game = Game::TypeGame::Adventure;
        Game::UpgradeStats::PurchaseStatSuccess = nullptr;
        Game::UICharacters::CharacterList = nullptr;
        Game::UICharacters::CharactersRequested = false;
        Game::UICharacters::UnlockCharacter = nullptr;
        Game::IM::startsIn = Game::StartPoint::Menu;
        Game::CupsManager::set_InfoTrack(nullptr);
        // A name that no expectation uses, so a later change of levelName proves that a load was
        // asked for.
        Game::LoadCircuit::levelName = S(u"Nowhere");
    }
    template <class T>
    T* Widget(const std::string& name)
    {
        return AddScript<T>(Make(name, Vector3f(0, 0, 0)));
    }
    OrmelEngine::GameObject* Panel(const std::string& name, bool active)
    {
        OrmelEngine::GameObject* panel = Script(Make(name, Vector3f(0, 0, 0)));
        panel->SetActive(active);
        return panel;
    }
    // The centre is wired first and the pop-up is then switched off, so an active pop-up in a test
    // is one that the code opened.
    Game::UIPopUp* PopUp(const std::string& name)
    {
        auto* popUp = Widget<Game::UIPopUp>(name);
        popUp->Center = Widget<Game::ShowAndHide>(name + "Center")->get_transform();
        popUp->get_gameObject()->SetActive(false);
        return popUp;
    }
    // The scene, its manager waking when the manager's object comes on.
    UIManager* Scene(bool customActive = false)
    {
        Ormel::GameObject* object = Make("MainUI", Vector3f(0, 0, 0), {kClassCamera});
        // Off before the scripts are added, so that none of them wakes with half of its fields
        // wired.
        Script(object)->SetActive(false);
        auto* anim = AddScript<Game::AnimationsManager>(object);
        anim->UICam = Script(object)->AddComponent<Game::UICamera>();
        anim->UICam->eventReceiverMask = 1;
        // Goes through the addresses of the fields, so each one gets a mover of its own even
        // though the objects share a name.
        for (Game::ShowAndHide** button : {&anim->btnBack, &anim->btnGo, &anim->money, &anim->tournamentTimer,
                                           &anim->btnSettings, &anim->btnMoreGames})
            *button = Widget<Game::ShowAndHide>("Button");
        // Empty arrays rather than null: the animation code can walk a group and simply finds
        // nothing to move.
        for (brevix::Array<Game::ShowAndHide*>** group :
             {&anim->animationsMain, &anim->animationsTournament, &anim->animationsSelectMode,
              &anim->animationsCustomScene, &anim->animationsCustomVehicle, &anim->animationsCustomStats,
              &anim->animationsCustomChars})
            *group = brevix::NewArray<Game::ShowAndHide*>(0);
        anim->Characters = brevix::NewArray<OrmelEngine::Animator*>(0);

        auto* manager = AddScript<UIManager>(object);
        manager->gameSettings = Settings();
        auto* garage = Widget<Game::UICustomize>("Garage");
        garage->tglWheels = Widget<Game::UIToggle>("Wheels");
        garage->tglChasis = Widget<Game::UIToggle>("Chasis");
        garage->tglEscape = Widget<Game::UIToggle>("Escape");
        garage->EventListenerMoto = ColliderOf(Box("Kart", Vector3f(0, 0, 5)));
        // The scene wires the wheels toggle, which the garage's set-up switches on, to show the
        // wheels list; and the garage's own start (its Vehicle or Stats area) is not looked at here.
        garage->PartIndex = Game::VehiclePart::Wheels;
        garage->set_enabled(false);
        manager->uiCustomize = garage;
        // CharacterPanel and StatScreen also keep what they build in the fixture, because the
        // manager clears its own references to its set-up screens while waking.
        manager->uiCharacters = CharacterPanel();
        manager->upgradeStats = StatScreen();
        auto* messages = Widget<Game::UIMessagePopUp>("Messages");
        messages->get_gameObject()->AddComponent<Game::UIPopUp>()->Center =
            Widget<Game::ShowAndHide>("MessagesCenter")->get_transform();
        manager->predefMessages = messages;
        auto* hiding = Widget<Game::UIHiding>("Banner");
        hiding->h = Widget<Game::ShowAndHide>("BannerMover");
        manager->hiding = hiding;
        manager->tournamentManager = Widget<Game::TournamentsManager>("Tournaments");
        manager->webConnection = Widget<Game::WebConnection>("Connection");
        auto* gate = Widget<Game::UIParentalControl>("Gate");
        gate->get_gameObject()->AddComponent<Game::UIPopUp>()->Center =
            Widget<Game::ShowAndHide>("GateCenter")->get_transform();
        gate->mathOperation = Widget<Game::UILabel>("Question");
        gate->userResult = Widget<Game::UILabel>("Answer");
        gate->errorBadge = Panel("Error", false);
        gate->acceptButton = Panel("Accept", true);
        manager->parental = gate;
        manager->popUpLegal = PopUp("Legal");
        manager->popUpAge = PopUp("Age");
        // The panels start inactive, except the garage when asked for, so each active panel in a
        // test was opened by the manager.
        manager->MaskGarage = Panel("Mask", false);
        manager->pMain = Panel("Main", false);
        manager->pGeneric = Panel("Generic", false);
        manager->pSelectGame = Panel("SelectGame", false);
        manager->pCustom = Panel("Custom", customActive);
        manager->pTournaments = Panel("Tournaments", false);
        manager->loader = Panel("Spinner", false);
        manager->txUserAge = Widget<Game::UILabel>("Age");
        manager->txUserCoins = Widget<Game::UILabel>("Coins");
        manager->txUserDiamonds = Widget<Game::UILabel>("Diamonds");
        // The wake happens here. A field wired after this line would come too late for the
        // start-up.
        Script(object)->SetActive(true);
        return manager;
    }
    // The character panel: a free "Lumarie" on the first page and "Feyla" at 300 on the second.
    Game::UICharacters* CharacterPanel()
    {
        auto* panel = Widget<Game::UICharacters>("CharacterPanel");
        panel->Characters = brevix::List<Game::ItemGame*>::Create();
        for (const char16_t* key : {u"Lumarie", u"Feyla"})
        {
            auto* item = brevix::New<Game::ItemGame>();
            item->id = S(key);
            // The first letter tells the two keys apart: Lumarie gets price 0 and Feyla 300.
            item->price = key[0] == u'L' ? 0 : 300;
            panel->Characters->Add(item);
        }
        OrmelEngine::Transform** pages[] = {&panel->list1, &panel->list2, &panel->list3};
        for (int i = 0; i < 3; ++i)
            *pages[i] = Script(Make("Page", Vector3f(10.0f * static_cast<float>(i), 0, 0)))->get_transform();
        // Button 0 goes on the first page and button 1 on the second; the third page stays empty.
        // The price label sits two levels down, under "ItemPrice" and then "txItemPriceValue", and
        // those names are the path by which it is looked up.
        for (int i = 0; i < 2; ++i)
        {
            auto* button = Widget<Game::UIButton>(i == 0 ? "Lumarie" : "Feyla");
            button->get_gameObject()->AddComponent<Game::UI2DSprite>();
            button->get_transform()->set_parent(*pages[i]);
            Ormel::GameObject* price = Make("ItemPrice", Vector3f(0, 0, 0));
            Script(price)->get_transform()->set_parent(button->get_transform());
            Widget<Game::UILabel>("txItemPriceValue")->get_transform()->set_parent(Script(price)->get_transform());
        }
        // Gives the tests access to the panel without going through the manager.
        m_Characters = panel;
        return panel;
    }
    // The stat screen with bars of no segments: its set-up writes each stat's level and price.
    Game::UpgradeStats* StatScreen()
    {
        auto* stats = Widget<Game::UpgradeStats>("Stats");
        stats->iconDiamond = NewSprite(55, 44);
        // The four lists run in parallel: index 0 is acceleration, 1 speed and 2 turbo. A changed
        // order in one of them would put a price or level on the wrong stat.
        Game::UI2DSprite** icons[] = {&stats->iconPriceAcc, &stats->iconPriceSpeed, &stats->iconPriceTurbo};
        Game::UILabel** prices[] = {&stats->txPriceAcc, &stats->txPriceSpeed, &stats->txPriceTurbo};
        Game::UILabel** levels[] = {&stats->txLevelAcc, &stats->txLevelSpeed, &stats->txLevelTurbo};
        OrmelEngine::Transform** lists[] = {&stats->listAcc, &stats->listSpeed, &stats->listTurbo};
        for (int i = 0; i < 3; ++i)
        {
            *icons[i] = Widget<Game::UI2DSprite>("Diamond");
            *prices[i] = Widget<Game::UILabel>("Price");
            *levels[i] = Widget<Game::UILabel>("Level");
            *lists[i] = Script(Make("Bar", Vector3f(0, 0, 0)))->get_transform();
        }
        // Kept here because the manager's own reference is null once it has woken.
        m_Stats = stats;
        return stats;
    }
    // The settings screen with its pages, switches, markers and an empty language list.
    Game::GameSettings* Settings()
    {
        auto* s = Widget<Game::GameSettings>("Settings");
        for (Game::UIPopUp** page : {&s->popUpLanguage, &s->wSettings, &s->wHelp, &s->wGameSettings, &s->wCredits})
            *page = PopUp("Page");
        s->btnSettingsBack = Widget<Game::ShowAndHide>("Back");
        s->title = Widget<Game::SettingsTitle>("Title");
        s->title->get_gameObject()->AddComponent<Game::ShowAndHide>();
        s->title->iconTitle = Widget<Game::UI2DSprite>("TitleIcon");
        s->title->txTitle = Widget<Game::UILabel>("TitleText");
        s->tglSound = Widget<Game::UIToggle>("Sound");
        s->tglMusic = Widget<Game::UIToggle>("Music");
        for (Game::UIButton** button : {&s->btnRateGame, &s->btnMoreGames, &s->btnSettings})
            *button = AddScript<Game::UIButton>(Box("SettingsButton", Vector3f(0, 0, 0)));
        s->txUserAge = Widget<Game::UILabel>("SettingsAge");
        s->txUserLanguage = Widget<Game::UILabel>("SettingsLanguage");
        for (OrmelEngine::Transform** node : {&s->controlMarker, &s->leverMusic, &s->leverSounds, &s->grdCredits,
                                              &s->grdLanguages, &s->languageMarker})
            *node = Script(Make("Node", Vector3f(0, 0, 0)))->get_transform();
        return s;
    }
    // Both are filled by Scene and stay null until it has run.
    Game::UpgradeStats* m_Stats = nullptr;
    Game::UICharacters* m_Characters = nullptr;

    // Compares whole entries, so a call with different arguments does not count as found.
    static bool Has(const Calls& calls, const std::string& call)
    {
        for (const std::string& c : calls)
            if (c == call)
                return true;
        return false;
    }
    // Counts over the complete record of plug-in calls, not since the last check, so the expected
    // numbers add up within a test until ResetPlugins.
    static int CountOf(const std::string& call)
    {
        int n = 0;
        for (const std::string& c : plugins::PluginCalls())
            n += c == call ? 1 : 0;
        return n;
    }
};

TEST_F(MainUITest, FromAnEmptyStoreTheTermsThenTheNamePickerThenTheMainPanel)
{
    // Nothing is stored, so this is a first launch. The start-up stops twice for the player, at
    // the terms and then at the name, and the main panel must stay off through both.
    UIManager* manager = Scene();
    EXPECT_EQ(UIManager::uiManager, manager);
    EXPECT_TRUE(manager->popUpLegal->get_gameObject()->get_activeSelf()) << "the terms are asked for";
    EXPECT_FALSE(manager->popUpAge->get_gameObject()->get_activeSelf()) << "age validated before it is read";
    // The age is marked as validated during the wake and read afterwards, so the age pop-up stays
    // closed even on a first launch.
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(S(u"AgeValidated")), 1);
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(S(u"Training Cup")), 1);
    // Compared with the formatted current balance and not a fixed text, so the test does not
    // depend on the starting sum.
    EXPECT_EQ(U(manager->txUserCoins->get_text()), U(Game::Money::Header(Game::Money::get_GameMoney())));
    // Part of the start-up runs over later frames; without this wait the generic panel would not
    // be on yet.
    RunFor(0.1);
    EXPECT_TRUE(manager->pGeneric->get_activeSelf()) << "the header comes on with the anchors";
    EXPECT_FALSE(manager->pMain->get_activeSelf()) << "no name chosen: the start waits for the picker";
    EXPECT_EQ(Game::ToonUserName::pending, nullptr);

    // Accepting stores the flag and then leaves a pending name request. The launch promotion must
    // not have gone out yet, because the start is still waiting.
    manager->OnAcceptTerms();
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(S(u"AcceptedTerms")), 1);
    ASSERT_NE(Game::ToonUserName::pending, nullptr) << "the name picker opens after the terms";
    EXPECT_FALSE(Has(plugins::PluginCalls(), "promotions sendContentRequest game_launch 0 1"));

    // Answers the pending request as the picker would. Only this lets the start go on: the main
    // panel comes on and the launch promotion is sent exactly once.
    Game::ToonUserName::NameChosen(S(u"Kid"));
    EXPECT_TRUE(manager->pMain->get_activeSelf());
    EXPECT_EQ(CountOf("promotions sendContentRequest game_launch 0 1"), 1)
        << ::testing::PrintToString(plugins::PluginCalls());
    RunFrame(0.02);
    EXPECT_EQ(UIManager::UIZone, Zone::Main);
}

// The manager's wake sets the stat screen up after the garage: its levels and prices shown and
// the purchase event subscribed; then the manager lets go of it.
TEST_F(MainUITest, TheWakeSetsTheStatScreenUpAndDropsItsReference)
{
    // Stored before the scene is built, since the wake reads it. A stored 5 shows as level 2 at a
    // price of 35, while speed, which has nothing stored, shows level 1 at a price of 3.
    CryptoPlayerPrefs::SetInt(S(u"Acceleration"), 5);
    UIManager* manager = Scene();
    ASSERT_NE(m_Stats, nullptr);
    EXPECT_EQ(manager->upgradeStats, nullptr) << "cleared with the other set-up screens";
    EXPECT_EQ(U(m_Stats->txLevelAcc->get_text()), "2");
    EXPECT_EQ(U(m_Stats->txPriceAcc->get_text()), "35");
    EXPECT_EQ(U(m_Stats->txLevelSpeed->get_text()), "1");
    EXPECT_EQ(U(m_Stats->txPriceSpeed->get_text()), "3");
    EXPECT_EQ(m_Stats->priceTurbo, 3);
    ASSERT_NE(Game::UpgradeStats::PurchaseStatSuccess, nullptr) << "the screen listens for purchases";
    // Raised directly in place of a purchase. The screen's listener increases the speed stat from
    // 1 to 2 and rewrites its price from 3 to 5, so both the stored value and the label are
    // checked.
    Game::Raise(Game::UpgradeStats::PurchaseStatSuccess, Game::UpgradeStats::Upgrade::Speed);
    EXPECT_EQ(Game::UpgradeStats::get_statSpeed(), 2);
    EXPECT_EQ(U(m_Stats->txPriceSpeed->get_text()), "5");
}

// The wake sets the character panel up after the garage: the free character owned without a
// price, the locked one priced, the driver on its page, and the panel listening for purchases.
TEST_F(MainUITest, TheWakeSetsTheCharacterPanelUp)
{
    // Chosen before the wake, because the panel opens on the page that holds the current driver.
    Game::RaceCharracterSelection::set_CharracterName(S(u"Lumarie"));
    Scene();
    ASSERT_NE(m_Characters, nullptr);
    Game::ItemGame* lumarie = nullptr;
    ASSERT_TRUE(Game::UICharacters::CharacterList->TryGetValue(S(u"Lumarie"), lumarie));
    // Nobody bought this character: a price of 0 is enough for the set-up to mark it as owned.
    EXPECT_TRUE(lumarie->get_unlocked());
    OrmelEngine::Transform* feyla = m_Characters->list2->FindChild(S(u"Feyla"));
    EXPECT_EQ(U(feyla->FindChild(S(u"ItemPrice"))->FindChild(S(u"txItemPriceValue"))->GetComponent<Game::UILabel>()->get_text()),
              "300");
    EXPECT_EQ(m_Characters->Groups, Game::UICharacters::Group::Left) << "the driver's page";
    // The current character is held as the button itself, so it is compared with the button found
    // by name on the first page.
    EXPECT_EQ(m_Characters->currentChar, m_Characters->list1->FindChild(S(u"Lumarie"))->GetComponent<Game::UIButton>());
    EXPECT_NE(Game::UICharacters::UnlockCharacter, nullptr);
}

TEST_F(MainUITest, AGameCenterPlayerSkipsThePickerAndThePlugInsStartOncePerProcess)
{
    // The signed-in player, the cloud value and the accepted terms must be in place before Scene,
    // as the wake acts on them. The name flag is not stored here; the wake has to write it.
    plugins::GameServiceSetPlayerAuthenticated(true);
    plugins::CloudSetInt("Money", 5);
    CryptoPlayerPrefs::SetInt(S(u"AcceptedTerms"), 1);
    LogRecorder log;
    UIManager* manager = Scene();
    RunFor(0.1);
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(S(u"ToonUserName")), 1);
    EXPECT_EQ(Game::ToonUserName::pending, nullptr);
    EXPECT_FALSE(manager->popUpLegal->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(manager->pMain->get_activeSelf());
    EXPECT_EQ(log.CountContaining("iCLOUD WAS SYNC SUCCEFULL: 1"), 1) << log.Texts();

    // The scene loaded again in the same process asks only for the app-open promotion.
    Game::AnimationsManager::AM = nullptr;
    Scene();
    // The counts cover both scenes: the cloud is synchronised only by the first, while the
    // app-open promotion is asked for by each, giving 1 and 2.
    EXPECT_EQ(CountOf("cloud synchronize"), 1);
    EXPECT_EQ(CountOf("promotions requestAppOpen"), 2);
    EXPECT_EQ(log.CountContaining("iCLOUD WAS SYNC SUCCEFULL"), 1);

    // The refusal is set after the reset, which would otherwise discard it. Clearing GCInit makes
    // the next scene start the plug-ins again, as a new process would.
    plugins::ResetPlugins();
    plugins::CloudSetSynchronizeAnswer(false);
    UIManager::GCInit = false;
    Game::AnimationsManager::AM = nullptr;
    Scene();
    EXPECT_EQ(log.CountContaining("iCLOUND CAN'T SYNCHRONIZE"), 1);
    // A synchronisation succeeded earlier in this test, so the flag must not be left standing
    // after the refused one.
    EXPECT_FALSE(Game::SavedKeys::IsCloudSync);
}

TEST_F(MainUITest, BackFromARaceInTheCharacterAreaThePanelComesOnAndAFrameLaterTheArea)
{
    // With the terms and the name already settled the start does not stop for the player and goes
    // straight to the zone left by the race.
    CryptoPlayerPrefs::SetInt(S(u"AcceptedTerms"), 1);
    CryptoPlayerPrefs::SetInt(S(u"ToonUserName"), 1);
    UIManager::UIZone = Zone::Character;
    // The garage panel is off, so the manager first has to switch it on and can open the character
    // area only once a frame has passed.
    UIManager* manager = Scene(false);
    RunFrame(0.02);
    EXPECT_TRUE(manager->pCustom->get_activeSelf());
    // Area 3 is the character area. Opening it switches off the kart's collider and puts the mask
    // on, as the next two checks show.
    EXPECT_EQ(manager->uiCustomize->CustomArea, 3) << "the frame ended, then the area opened";
    EXPECT_FALSE(manager->uiCustomize->EventListenerMoto->get_enabled());
    EXPECT_TRUE(manager->MaskGarage->get_activeSelf());
    EXPECT_EQ(UIManager::UIZone, Zone::Character);

    // The same with the garage already on: at once.
    Reset();
    CryptoPlayerPrefs::SetInt(S(u"AcceptedTerms"), 1);
    CryptoPlayerPrefs::SetInt(S(u"ToonUserName"), 1);
    UIManager::UIZone = Zone::Character;
    manager = Scene(true);
    // Called directly with no frame run before the check: when the garage is already on, the area
    // must open within the call itself.
    manager->RestartMain();
    EXPECT_EQ(manager->uiCustomize->CustomArea, 3);
}

TEST_F(MainUITest, TheGoButtonStartsATournamentOrEntersTheHubAndTheGarageStepsThroughItsParts)
{
    CryptoPlayerPrefs::SetInt(S(u"AcceptedTerms"), 1);
    CryptoPlayerPrefs::SetInt(S(u"ToonUserName"), 1);
    UIManager* manager = Scene();
    RunFor(0.1);
    Game::UICustomize* garage = manager->uiCustomize;

    // Entering the garage from adventure mode undoes what the character area does: the kart's
    // collider is on and the mask is off.
    manager->OnClickAdventure();
    EXPECT_EQ(UIManager::UIZone, Zone::Vehicle);
    EXPECT_TRUE(manager->pCustom->get_activeSelf());
    EXPECT_TRUE(garage->EventListenerMoto->get_enabled());
    EXPECT_FALSE(manager->MaskGarage->get_activeSelf());
    struct Step
    {
        Game::VehiclePart part;
        int area;
    };
    // Go: wheels, chassis, exhaust, then the stats area; return walks back.
    manager->OnClickGo();
    EXPECT_EQ(garage->PartIndex, Game::VehiclePart::Chasis);
    manager->OnClickGo();
    EXPECT_EQ(garage->PartIndex, Game::VehiclePart::Escape);
    manager->OnClickReturn();
    EXPECT_EQ(garage->PartIndex, Game::VehiclePart::Chasis);
    manager->OnClickGo();
    manager->OnClickGo();
    EXPECT_EQ(garage->CustomArea, 2);
    // The go button decides by the zone, so the test sets it by hand before the click that leads
    // from the stats to area 3.
    UIManager::UIZone = Zone::Stats;
    manager->OnClickGo();
    EXPECT_EQ(garage->CustomArea, 3);

    // The character area is the last stop, so go now leaves the garage. Outside cups mode that
    // loads the hub's scene and not a circuit.
    UIManager::UIZone = Zone::Character;
    manager->OnClickGo();
    EXPECT_EQ(Game::IM::startsIn, Game::StartPoint::SwipeTournaments);
    EXPECT_EQ(U(Game::LoadCircuit::levelName), "InteractiveInterface");

    // Cups mode: the tournament's diamond price rises by 50 and it locks before the race.
    Game::LoadCircuit::levelName = S(u"Nowhere");
    Game::GT::Game = Game::TypeGame::Cups;
    Game::TrackInfo* track = Game::CupsManager::get_InfoTrack();
    // The id is the prefix of the tournament's saved keys, so "T1" makes the manager read and
    // write "T1-PlayPriceDiamond" and "T1-Unlocked".
    track->id = S(u"T1");
    track->tournamentName = S(u"Veridane Cup");
    track->circuit = S(u"Circuit26");
    CryptoPlayerPrefs::SetInt(S(u"T1-PlayPriceDiamond"), 100);
    CryptoPlayerPrefs::SetInt(S(u"T1-Unlocked"), 1);
    // Starting the race uses up the unlock: the price goes from 100 to 150 and the unlocked flag
    // from 1 to 0, so the next entry has to be paid for again.
    manager->OnClickGo();
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(S(u"T1-PlayPriceDiamond")), 150);
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(S(u"T1-Unlocked")), 0);
    EXPECT_EQ(Game::IM::startsIn, Game::StartPoint::SwipeTournaments);
    // The race is told and loaded: a circuit of the night list races at night.
    EXPECT_EQ(plugins::PluginCalls().back(), "analytics measurement Mode:Tournament:Veridane Cup:Circuit26");
    EXPECT_EQ(U(Game::LoadCircuit::levelName), "Circuit26");
    EXPECT_TRUE(track->night);
    // The same track object is used again with a day circuit. The night flag is still true from
    // the first race, so the start has to write false and not merely leave it alone.
    track->circuit = S(u"Circuit02");
    manager->OnClickGo();
    EXPECT_FALSE(track->night);
    EXPECT_EQ(U(Game::LoadCircuit::levelName), "Circuit02");
    track->circuit = nullptr;
    track->tournamentName = nullptr;

    // Back out of the garage's first part in cups mode: the tournament list.
    UIManager::UIZone = Zone::Vehicle;
    // Going back from the first part leaves the garage instead of stepping to another part. Where
    // it leads depends on the mode: the tournament list in cups mode and the mode selection in
    // adventure mode, which the second half checks.
    garage->PartIndex = Game::VehiclePart::Wheels;
    manager->OnClickReturn();
    EXPECT_EQ(UIManager::UIZone, Zone::Tournament);
    EXPECT_FALSE(garage->EventListenerMoto->get_enabled());
    EXPECT_TRUE(manager->MaskGarage->get_activeSelf());
    Game::GT::Game = Game::TypeGame::Adventure;
    UIManager::UIZone = Zone::Vehicle;
    // The earlier steps may have reset the swipe already, so the count is taken just before the
    // click and compared as one more.
    int32_t resets = garage->swipeResets;
    manager->OnClickReturn();
    EXPECT_EQ(UIManager::UIZone, Zone::SelectMode);
    EXPECT_EQ(garage->swipeResets, resets + 1);
    EXPECT_TRUE(manager->pSelectGame->get_activeSelf());

    // The mode is Adventure at this point, so the click itself has to switch it to Cups. The zone
    // changes at once, but the tournament panel is checked only after a frame.
    manager->OnClickTournament();
    EXPECT_EQ(UIManager::UIZone, Zone::Tournament);
    EXPECT_EQ(Game::GT::Game, Game::TypeGame::Cups);
    RunFrame(0.02);
    EXPECT_TRUE(manager->pTournaments->get_activeSelf());
}

TEST_F(MainUITest, BalancesAgeButtonsAndTheMoreGamesGate)
{
    UIManager* manager = Scene();
    struct Case
    {
        int32_t coins;
        const char* shown;
    };
    // The wallet holds at most 9999999 coins.
    for (const Case& c : {Case{9999999, "9999999"}, Case{0, "0000000"}, Case{1234, "0001234"}})
    {
        Game::Money::set_GameMoney(c.coins);
        // Setting the balance is followed by an explicit ShowEconomy, which writes the label that
        // is compared.
        manager->ShowEconomy();
        EXPECT_EQ(U(manager->txUserCoins->get_text()), c.shown);
    }

    Game::UserInfo::set_Age(100);
    // The age stops at 100 instead of passing it or starting over. The left button then takes it
    // to 99 and updates the label.
    manager->OnRightAgeClick();
    EXPECT_EQ(Game::UserInfo::get_Age(), 100);
    manager->OnLeftAgeClick();
    EXPECT_EQ(Game::UserInfo::get_Age(), 99);
    EXPECT_EQ(U(manager->txUserAge->get_text()), "99");
    Game::UserInfo::set_Age(0);
    // The lower end holds in the same way: 0 stays 0, and the next click to the right shows 1.
    manager->OnLeftAgeClick();
    EXPECT_EQ(Game::UserInfo::get_Age(), 0);
    manager->OnRightAgeClick();
    EXPECT_EQ(U(manager->txUserAge->get_text()), "1");

    // Settings: the promotion, then the settings screen in the settings zone.
    manager->OnClickSettings();
    EXPECT_EQ(CountOf("promotions sendContentRequest game_menu 0 1"), 1);
    EXPECT_EQ(UIManager::UIZone, Zone::Settings);
    // An ASSERT because the next line follows the pointer.
    ASSERT_NE(Game::GameSettings::gameSettings, nullptr);
    EXPECT_TRUE(Game::GameSettings::gameSettings->get_gameObject()->get_activeSelf());

    // More games: the gate asks first; the promotion only once it was passed.
    manager->OnClickMoreQV();
    Game::UIParentalControl* gate = Game::UIParentalControl::parental;
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->get_gameObject()->get_activeSelf());
    // Opening the gate must not send the promotion by itself; the request waits in the gate's
    // callback.
    EXPECT_EQ(CountOf("promotions sendContentRequest game_moregames 0 1"), 0);
    ASSERT_NE(gate->CallBack, nullptr);
    EXPECT_EQ(gate->CallBack, UIManager::moreQVAction);
    manager->OnClickMoreQV();
    // Compares the delegate's identity across two clicks. A new one made per click would no longer
    // be the one kept in moreQVAction.
    EXPECT_EQ(gate->CallBack, UIManager::moreQVAction) << "the action is made once and kept";
    // Invoked directly in place of answering the gate's question. The button was clicked twice,
    // yet the promotion goes out once, because it belongs to passing the gate and not to the
    // click.
    gate->CallBack->Invoke();
    EXPECT_EQ(CountOf("promotions sendContentRequest game_moregames 0 1"), 1);
}
} // namespace uimanagertest
} // namespace frontendtest
