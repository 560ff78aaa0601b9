// The hub's main menu on a small scene of its buttons, movers, background and badge: the "new"
// badge of the first visit, showing and hiding on the hub's events with a pending deactivation
// that a quick show cancels, the quick race drawn from "ListLevels" and loaded through the
// loading scene, an empty or missing list that leaves the player in the menu, the adventure and
// the configuration; and the cups against a loopback game server: a ranking that comes on the
// third try, one that never comes (five requests, then the spinner goes), and a ranking already
// there.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Scene/Transform.h"
#include "game/GameScripts.h"
#include "game/framework/BasicButton.h"
#include "game/framework/Localization.h"
#include "game/frontend/GT.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/ShowAndHideAnim.h"
#include "game/frontend/TutorialBadge.h"
#include "game/frontend/UIManager.h"
#include "game/online/CupFrame.h"
#include "game/online/Tournaments.h"
#include "game/online/Web.h"
#include "game/race/GM.h"
#include "game/race/LoadCircuit.h"
#include "game/save/GhostPrefs.h"
#include "platform/plugins/Plugins.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/WebRequest/WebRequestTestSupport.h"
#include "tests/game/framework/TouchTestSupport.h"
#include "tests/game/online/FakeGameServer.h"

namespace frontendtest
{
// What the hub's events and the menu's web replies reach, in order.
struct HubMenuProbe : OrmelEngine::BrevixBehaviour
{
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    void Menu() { Lines().push_back("menu"); }
    void Customize(Game::CustomState state) { Lines().push_back("customize " + std::to_string(static_cast<int>(state))); }
    void Configuration() { Lines().push_back("configuration"); }
    BREVIX_CLASS(HubMenuProbe)
};

BREVIX_DEFINE_CLASS(HubMenuProbe, OrmelEngine::BrevixBehaviour, Game::kGameImage, "HubMenuTests", "HubMenuProbe",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<&HubMenuProbe::Menu>("Menu");
    d.AddMethod<&HubMenuProbe::Customize>("Customize", kMethodPublic, {"state"});
    d.AddMethod<&HubMenuProbe::Configuration>("Configuration");
}

namespace mainmenutest
{
using Game::IM;

// What the hub manager's OnDestroy does to the menu's events, between the tests' hubs.
void ClearHubEvents()
{
    IM::ShowMainMenu = nullptr;
    IM::ShowCustomize = nullptr;
    IM::ShowConfiguration = nullptr;
}
using Game::MainMenu;
using ormel::support::RunFor;
using Lines = std::vector<std::string>;

brevix::String* S(const std::u16string& text) { return brevix::NewString(text); }
std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "<null>"; }

class MainMenuTest : public frameworktest::TouchTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        Reset();
        HubMenuProbe::Lines().clear();
        Game::Web::gameServerBase = brevix::NewStringUtf8(m_Server.Base());
        AddScript<Game::Web>(Make("Web", Vector3f(0, 0, 0)));
    }
    void TearDown() override
    {
        Reset();
        Game::Web::gameServerBase = nullptr;
        if (ResourceManager* resources = GetResourceManagerPtr())
            resources->m_Container.clear();
        TouchTest::TearDown();
    }
    static void Reset()
    {
        OrmelEngine::PlayerPrefs::DeleteAll();
        plugins::ResetPlugins();
        ClearHubEvents();
        Game::Web::GetRankingSuccess = nullptr;
        Game::Web::GetRankingFail = nullptr;
        Game::IM::Manager = nullptr;
        Game::TutorialManager::mngr = nullptr;
        Game::CupsManager::CanPlayTournament = false;
        MainMenu::Echo = false;
        Game::LocalizationManager::inited = true;
        Game::GT::Game = Game::TypeGame::Adventure;
        Game::GM::inTournament = false;
        Game::LoadCircuit::levelName = S(u"Nowhere");
    }
    template <class T>
    T* Script(const std::string& name, std::initializer_list<ClassID> components = {})
    {
        return AddScript<T>(Make(name, Vector3f(0, 0, 0), components));
    }
    // The menu with its four buttons, two movers, background and badge; the hub manager with
    // its spinner, the tutorial card, and the probe on the hub's events.
    MainMenu* Menu(bool setUp = true)
    {
        auto* menu = Script<MainMenu>("MainMenu");
        for (Game::BasicButton** button :
             {&menu->ConfigButton, &menu->QuickRaceButton, &menu->CupButton, &menu->AdventureButton})
            *button = Script<Game::BasicButton>("Button");
        for (int i = 0; i < 2; ++i)
        {
            auto* anim = Script<Game::ShowAndHideAnim>("Element" + std::to_string(i));
            anim->dest = OrmelEngine::Vector3{0, 5, 0};
            menu->anims->Add(anim);
        }
        menu->MainBG = TouchTest::Script(Make("MainBG", Vector3f(0, 0, 0), {kClassMeshRenderer}));
        menu->New = TouchTest::Script(Make("New", Vector3f(0, 0, 0)));
        menu->New->SetActive(false);
        Game::IM::Manager = Script<Game::IM>("Hub");
        Game::IM::Manager->webLoader = TouchTest::Script(Make("WebLoader", Vector3f(0, 0, 0)));
        Game::IM::Manager->webLoader->SetActive(false);
        auto* card = Script<Game::TutorialManager>("Tutorial");
        card->center = Script<Game::ShowAndHideAnim>("Center")->get_transform();
        card->bg = TouchTest::Script(Make("Background", Vector3f(0, 0, 0), {kClassMeshRenderer}))->get_transform();
        card->text = TouchTest::Script(Make("Text", Vector3f(0, 0, 0), {kClassTextMesh}))->GetComponent<OrmelEngine::TextMesh>();
        card->btnClose = Script<Game::BasicButton>("Close");
        card->Setup();
        auto* probe = Script<HubMenuProbe>("Probe");
        IM::add_ShowCustomize(Game::Handler<brevix::ActionOf<Game::CustomState>>(HubMenuProbe::StaticClass(), probe, "Customize", 1));
        IM::add_ShowConfiguration(Game::Handler<brevix::Action>(HubMenuProbe::StaticClass(), probe, "Configuration", 0));
        if (setUp)
            menu->SetUp();
        return menu;
    }
    // The hub's cups screen with its five frames, set up as the hub does, inactive until the
    // cups are entered.
    Game::CupsManager* CupsScreen()
    {
        auto* cups = Script<Game::CupsManager>("Cups");
        cups->get_gameObject()->AddComponent<Game::SwipeCupControl>();
        cups->provisionalTimer = Script<Game::ShowAndHideAnim>("Timer", {kClassTextMesh})->GetComponent<OrmelEngine::TextMesh>();
        for (int i = 0; i < 5; ++i)
        {
            auto* frame = Script<Game::CupFrame>("Frame" + std::to_string(i));
            frame->get_transform()->SetParent(cups->get_transform());
            auto* data = Game::NewObject<Game::CupData>();
            data->id = brevix::NewStringUtf8("T" + std::to_string(i));
            (*cups->Cup)[i] = data;
            (*cups->Frames)[i] = frame;
        }
        cups->Setup();
        cups->get_gameObject()->SetActive(false);
        return cups;
    }
    static Lines Designs()
    {
        Lines designs;
        for (const std::string& call : plugins::PluginCalls())
            if (call.rfind("analytics design ", 0) == 0)
                designs.push_back(call.substr(17));
        return designs;
    }
    static bool Blocked(MainMenu* menu)
    {
        return menu->ConfigButton->block && menu->QuickRaceButton->block && menu->CupButton->block &&
               menu->AdventureButton->block;
    }
    void Levels(const std::string& text)
    {
        auto* asset = static_cast<TextAsset*>(CreateObjectOfClass(kClassTextAsset, 0, kMemBaseObject, kCreateObjectDefault));
        asset->SetScriptText(text);
        m_Made.push_back(asset->GetInstanceID());
        GetResourceManagerPtr()->m_Container.insert({"listlevels", PPtr<Object>(asset)});
    }
    size_t RankingRequests()
    {
        size_t count = 0;
        for (const fakeserver::FakeRequest& request : m_Server.Requests())
            count += request.path == fakeserver::FakeGameServer::kRanking &&
                     request.body == "week=-2147483648";
        return count;
    }
    // Frames until the condition holds, at most about five seconds.
    // At most 500 frames: about five seconds unless the frames are longer.
    static bool RunUntil(const std::function<bool()>& done, double seconds = 0.01)
    {
        for (int frame = 0; frame < 500; ++frame)
        {
            if (done())
                return true;
            ormel::support::RunFrame(seconds);
            webtest::RunLoopWhileTransfersOpen(0.005);
        }
        return done();
    }
    static void Settle()
    {
        for (int frame = 0; frame < 20; ++frame)
        {
            ormel::support::RunFrame(0.01);
            webtest::RunLoopWhileTransfersOpen(0.005);
        }
    }

    fakeserver::FakeGameServer m_Server;
};

TEST_F(MainMenuTest, TheNewBadgeShowsOnTheFirstVisitOnlyAndTheMenuStartsHidden)
{
    MainMenu* first = Menu();
    EXPECT_TRUE(first->New->get_activeSelf());
    EXPECT_EQ(Game::GhostPrefs::GetInt(S(u"NewBadge"), 0), 1);
    for (int i = 0; i < first->anims->get_Count(); ++i)
        EXPECT_FLOAT_EQ(first->anims->get_Item(i)->get_transform()->get_localPosition().y, 5.0f) << "hidden at once";

    ClearHubEvents();
    MainMenu* later = Menu();
    EXPECT_FALSE(later->New->get_activeSelf()) << "a later visit shows no badge";
}

// The hub scene's own manager sets the menu and the card up when it wakes, before its Start
// raises the first screen event: once each.
TEST_F(MainMenuTest, TheHubManagerSetsUpTheMenuAndTheCardWhenItWakes)
{
    MainMenu* menu = Menu(false);
    Game::TutorialManager* setUpCard = Game::TutorialManager::mngr;
    auto* card = Script<Game::TutorialManager>("Hub Card");
    card->center = Script<Game::ShowAndHideAnim>("Hub Card Center")->get_transform();
    card->bg = TouchTest::Script(Make("Hub Card Background", Vector3f(0, 0, 0), {kClassMeshRenderer}))->get_transform();
    card->text = TouchTest::Script(Make("Hub Card Text", Vector3f(0, 0, 0), {kClassTextMesh}))->GetComponent<OrmelEngine::TextMesh>();
    card->btnClose = Script<Game::BasicButton>("Hub Card Close");
    Ormel::GameObject* hubObject = Make("Scene Hub", Vector3f(0, 0, 0));
    hubObject->SetActive(false);
    auto* hub = AddScript<Game::IM>(hubObject);
    hub->mainMenu = menu;
    hub->tm = card;
    hub->webLoader = Game::IM::Manager->webLoader;
    EXPECT_EQ(Game::TutorialManager::mngr, setUpCard);
    EXPECT_FALSE(menu->New->get_activeSelf());

    hubObject->SetActive(true);
    EXPECT_EQ(Game::IM::Manager, hub);
    EXPECT_EQ(Game::TutorialManager::mngr, card) << "the card registered";
    EXPECT_FALSE(card->get_gameObject()->get_activeSelf()) << "and put away";
    EXPECT_TRUE(menu->New->get_activeSelf()) << "the menu's first visit";
    IM::RaiseShowMainMenu();
    RunFor(1.5);
    EXPECT_TRUE(menu->get_gameObject()->get_activeSelf());
    EXPECT_NEAR(menu->anims->get_Item(0)->get_transform()->get_localPosition().y, 0.0f, 0.01f);
    // Its buttons are wired once: one tap, one configuration.
    Game::Raise(menu->ConfigButton->onClick);
    EXPECT_EQ(HubMenuProbe::Lines(), (Lines{"configuration"}));
}

TEST_F(MainMenuTest, TheMenuShowsAndHidesOnTheHubsEventsAndAQuickShowKeepsIt)
{
    MainMenu* menu = Menu();
    IM::RaiseShowMainMenu();
    RunFor(1.5);
    EXPECT_TRUE(menu->get_gameObject()->get_activeSelf());
    EXPECT_NEAR(menu->anims->get_Item(0)->get_transform()->get_localPosition().y, 0.0f, 0.01f) << "shown";

    // Hidden, then deactivated a second later.
    IM::RaiseShowCustomize(Game::CustomState::Custom);
    RunFor(0.9);
    EXPECT_TRUE(menu->get_gameObject()->get_activeSelf());
    RunFor(0.2);
    EXPECT_FALSE(menu->get_gameObject()->get_activeSelf());

    // Shown right after a hide: the pending deactivation is cancelled.
    IM::RaiseShowMainMenu();
    IM::RaiseShowCustomize(Game::CustomState::Cups);
    IM::RaiseShowMainMenu();
    RunFor(1.5);
    EXPECT_TRUE(menu->get_gameObject()->get_activeSelf());

    // With Echo, a showing asks for the store's badge.
    EXPECT_EQ(Game::GhostPrefs::GetInt(S(u"TutorialStore"), 0), 0);
    MainMenu::Echo = true;
    IM::RaiseShowMainMenu();
    EXPECT_EQ(Game::GhostPrefs::GetInt(S(u"TutorialStore"), 0), 1);
    EXPECT_TRUE(Game::TutorialManager::mngr->get_gameObject()->get_activeSelf());

    // Gone with the scene: the events no longer reach it, nor the buttons.
    Game::BasicButton* quick = menu->QuickRaceButton;
    menu->OnDestroy();
    EXPECT_EQ(IM::ShowMainMenu, nullptr);
    EXPECT_EQ(quick->onClick, nullptr);
}

TEST_F(MainMenuTest, AQuickRaceDrawsEachCircuitOfTheListAndLoadsItThroughTheLoadingScene)
{
    Levels("Circuit12\n\nCircuit15");
    MainMenu* menu = Menu();
    std::map<std::string, int> drawn;
    const int kDraws = 1000;
    for (int i = 0; i < kDraws; ++i)
    {
        menu->Quick();
        ++drawn[U(Game::LoadCircuit::levelName)];
    }
    menu->CancelInvoke(S(u"LoadRandomRace"));
    ASSERT_EQ(drawn.size(), 2u) << "the empty line is no candidate";
    // Each half of the draws, within about five standard deviations (16).
    EXPECT_NEAR(drawn["Circuit12"], kDraws / 2, 80);
    EXPECT_NEAR(drawn["Circuit15"], kDraws / 2, 80);

    // The button's click: the race loads half a second later, out of any tournament and out of
    // the cups an earlier cup race left the game type at.
    Game::GM::inTournament = true;
    Game::GT::Game = Game::TypeGame::Cups;
    LogRecorder log;
    Game::Raise(menu->QuickRaceButton->onClick);
    RunFor(0.4);
    EXPECT_TRUE(Game::GM::inTournament);
    EXPECT_EQ(log.CountContaining("Level 'LoadCircuit'"), 0);
    RunFor(0.2);
    EXPECT_FALSE(Game::GM::inTournament);
    EXPECT_EQ(Game::GT::Game, Game::TypeGame::Adventure);
    EXPECT_EQ(Designs(), (Lines{"Menu:CarreraRapida"}));
    EXPECT_EQ(log.CountContaining("Level 'LoadCircuit'"), 1) << log.Texts();
}

TEST_F(MainMenuTest, AnEmptyOrMissingCircuitListDrawsNothingAndStaysInTheMenu)
{
    for (const char* text : std::initializer_list<const char*>{"", "\n\r\n\n", nullptr})
    {
        SCOPED_TRACE(text != nullptr ? text : "missing");
        if (ResourceManager* resources = GetResourceManagerPtr())
            resources->m_Container.clear();
        if (text != nullptr)
            Levels(text);
        MainMenu* menu = Menu();
        LogRecorder log;
        menu->Quick();
        EXPECT_FALSE(menu->IsInvoking(S(u"LoadRandomRace")));
        EXPECT_EQ(U(Game::LoadCircuit::levelName), "Nowhere");
        EXPECT_EQ(log.CountContaining("\"ListLevels\""), 1) << log.Texts();
        ClearHubEvents();
    }
}

TEST_F(MainMenuTest, CircuitLinesAreTheNonEmptyLinesWithTheirSpaces)
{
    struct Case
    {
        std::u16string text;
        Lines lines;
    } cases[] = {{u"A\nB", {"A", "B"}},         {u"A\r\nB\r\n", {"A", "B"}}, {u"A\rB", {"A", "B"}},
                 {u"\n\nA\n\n", {"A"}},          {u" A \n", {" A "}},         {u" ", {" "}},
                 {u"A\r\r\nB", {"A", "B"}},     {u"", {}}};
    for (const Case& c : cases)
    {
        brevix::List<brevix::String*>* lines = MainMenu::CircuitLines(S(c.text));
        Lines got;
        for (int i = 0; i < lines->get_Count(); ++i)
            got.push_back(U(lines->get_Item(i)));
        EXPECT_EQ(got, c.lines) << U(S(c.text));
    }
    EXPECT_EQ(MainMenu::CircuitLines(nullptr)->get_Count(), 0);
}

TEST_F(MainMenuTest, AdventureAndConfigurationLeaveTheMenuForTheirScreens)
{
    MainMenu* menu = Menu();
    Game::GT::Game = Game::TypeGame::Cups;
    Game::Raise(menu->AdventureButton->onClick);
    EXPECT_EQ(Game::GT::Game, Game::TypeGame::Adventure);
    EXPECT_TRUE(Game::GM::inTournament);
    EXPECT_TRUE(Blocked(menu));
    Game::Raise(menu->ConfigButton->onClick);
    EXPECT_EQ(HubMenuProbe::Lines(), (Lines{"customize 1", "configuration"}));
    EXPECT_EQ(Designs(), (Lines{"Menu:Aventura", "Menu:Adventure", "Menu:Configurar"}));
    menu->lockButtons(false);
    EXPECT_FALSE(menu->CupButton->block);

    // The options menu dims the background in a quarter second.
    menu->Switched(0.3f);
    RunFor(0.4);
    EXPECT_NEAR(menu->MainBG->GetComponent<OrmelEngine::Renderer>()->get_material()->get_color().a, 0.3f, 0.01f);
}

TEST_F(MainMenuTest, CupsWithoutARankingAskTheServerAndEnterOnTheThirdTry)
{
    m_Server.Queue(fakeserver::FakeGameServer::kRanking, fakeserver::FakeAnswer::HttpError(500, "Internal Server Error"));
    m_Server.Queue(fakeserver::FakeGameServer::kRanking, fakeserver::FakeAnswer::HttpError(500, "Internal Server Error"));
    MainMenu* menu = Menu();
    Game::CupsManager* cups = menu->cupsManager = CupsScreen();
    Game::Raise(menu->CupButton->onClick);
    EXPECT_TRUE(Game::IM::Manager->webLoader->get_activeSelf()) << "the spinner while the menu asks";
    ASSERT_TRUE(RunUntil([&] { return RankingRequests() == 2; }));
    ASSERT_TRUE(RunUntil([&] { return menu->tryConsult == 2 || !HubMenuProbe::Lines().empty(); }));
    EXPECT_TRUE(HubMenuProbe::Lines().empty()) << "two failures, still asking";
    ASSERT_TRUE(RunUntil([&] { return !HubMenuProbe::Lines().empty(); }));
    Settle();

    EXPECT_EQ(RankingRequests(), 3u);
    EXPECT_EQ(menu->tryConsult, 0) << "success resets the count";
    EXPECT_FALSE(Game::IM::Manager->webLoader->get_activeSelf());
    EXPECT_EQ(HubMenuProbe::Lines(), (Lines{"customize 0"}));
    EXPECT_EQ(Game::GT::Game, Game::TypeGame::Cups);
    EXPECT_TRUE(Game::GM::inTournament);
    EXPECT_TRUE(Blocked(menu));
    EXPECT_EQ(Designs(), (Lines{"Menu:Aventura", "Menu:Tournament"}));
    // The cups screen took the reply (the fake's week 5) and is on.
    EXPECT_EQ(cups->currentWeek, 5);
    EXPECT_TRUE(cups->get_gameObject()->get_activeSelf());

    // The cups' badge comes half a second after entering.
    EXPECT_EQ(Game::GhostPrefs::GetInt(S(u"TutorialTournamentBuy"), 0), 0);
    RunFor(0.6);
    EXPECT_EQ(Game::GhostPrefs::GetInt(S(u"TutorialTournamentBuy"), 0), 1);
}

TEST_F(MainMenuTest, CupsGiveUpAfterFiveRequestsAndHideTheSpinner)
{
    m_Server.Stand(fakeserver::FakeGameServer::kRanking, fakeserver::FakeAnswer::HttpError(503, "Service Unavailable"));
    MainMenu* menu = Menu();
    menu->Cups();
    // Each repeat waits longer than the one before (2, 4, 8 and 16 s).
    ASSERT_TRUE(RunUntil([&] { return !Game::IM::Manager->webLoader->get_activeSelf(); }, 0.1));
    Settle();
    EXPECT_EQ(RankingRequests(), 5u) << "a first request and four repeats";
    EXPECT_EQ(Game::Web::GetRankingSuccess, nullptr);
    EXPECT_EQ(Game::Web::GetRankingFail, nullptr);
    EXPECT_TRUE(HubMenuProbe::Lines().empty()) << "the menu stays";
    EXPECT_FALSE(Blocked(menu));
    EXPECT_EQ(Game::GT::Game, Game::TypeGame::Adventure);
}

TEST_F(MainMenuTest, CupsPressedAgainWhileAskingTakeEachReplyOnce)
{
    m_Server.Stand(fakeserver::FakeGameServer::kRanking, fakeserver::FakeAnswer::HttpError(503, "Service Unavailable"));
    MainMenu* menu = Menu();
    menu->Cups();
    menu->Cups();
    ASSERT_TRUE(RunUntil([&] { return !Game::IM::Manager->webLoader->get_activeSelf(); }, 0.1));
    Settle();
    // Each press sends one; the failures share one count of four and one waiting repeat, so the
    // two first failures bring a single repeat: two presses and three repeats. Subscribed twice,
    // every failure would send two repeats.
    EXPECT_EQ(RankingRequests(), 5u);
    EXPECT_EQ(Game::Web::GetRankingFail, nullptr);
}

TEST_F(MainMenuTest, CupsWithTheRankingThereEnterAtOnce)
{
    Game::CupsManager::CanPlayTournament = true;
    MainMenu* menu = Menu();
    menu->Cups();
    EXPECT_EQ(HubMenuProbe::Lines(), (Lines{"customize 0"}));
    Settle();
    EXPECT_EQ(RankingRequests(), 0u);
    EXPECT_FALSE(Game::IM::Manager->webLoader->get_activeSelf());
}
TEST_F(MainMenuTest, TheSeasonalLightsComeOnOneAfterAnotherRoundAndRound)
{
    Ormel::GameObject* root = Make("Lights", Vector3f(0, 0, 0));
    std::vector<OrmelEngine::Material*> lights;
    for (int i = 0; i < 3; ++i)
    {
        Ormel::GameObject* light = Make("Light" + std::to_string(i), Vector3f(0, 0, 0), {kClassMeshRenderer});
        light->GetTransform()->SetParent(root->GetTransform(), kWorldPositionStays);
        OrmelEngine::Material* material = TouchTest::Script(light)->GetComponent<OrmelEngine::Renderer>()->get_material();
        material->set_color(OrmelEngine::Color{0.2f, 0.4f, 0.6f, 1.0f});
        lights.push_back(material);
    }
    TouchTest::Script(root)->AddComponent<Game::MerryChrismas>();
    EXPECT_FLOAT_EQ(lights[1]->get_color().a, 0.0f) << "every light starts off";
    EXPECT_FLOAT_EQ(lights[1]->get_color().g, 0.4f) << "its colour kept";
    auto alphas = [&] {
        std::vector<int> on;
        for (OrmelEngine::Material* m : lights)
            on.push_back(m->get_color().a > 0.99f ? 1 : m->get_color().a < 0.01f ? 0 : -1);
        return on;
    };
    RunFor(0.5);
    EXPECT_EQ(alphas(), (std::vector<int>{1, 0, 0}));
    RunFor(1.9); // 2.4 s: the first has faded out, the second is on
    EXPECT_EQ(alphas(), (std::vector<int>{0, 1, 0}));
    RunFor(4.0); // 6.4 s: round again to the first
    EXPECT_EQ(alphas(), (std::vector<int>{1, 0, 0}));
}
} // namespace mainmenutest
} // namespace frontendtest
