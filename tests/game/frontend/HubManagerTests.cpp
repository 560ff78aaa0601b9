// The hub manager on a small hub scene: its waking order and the spinners it wires, the screen
// event its start point raises, the events cleared when the hub goes, the camera state record
// following the events, and the web spinner switched only while a manager lives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Scene/GameObjectDestruction.h"
#include "game/GameScripts.h"
#include "game/frontend/CameraMovement.h"
#include "game/frontend/FrontEndSettings.h"
#include "game/frontend/GT.h"
#include "game/frontend/InterfaceMenu.h"
#include "game/frontend/ParentalControl.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/online/OnlineScreens.h"
#include "game/online/Tournaments.h"
#include "game/save/Money.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "support/GameProcess.h"
#include "tests/game/framework/TouchTestSupport.h"

namespace frontendtest
{
// Writes down every hub event it hears, in order.
struct HubProbe : OrmelEngine::BrevixBehaviour
{
    // One list serves every probe and outlives them all, so Reset has to clear it or a test would
    // start with the lines of the one before.
    static std::vector<std::string>& Heard()
    {
        static std::vector<std::string> heard;
        return heard;
    }
    void MainMenu() { Heard().push_back("ShowMainMenu"); }
    void TournamentList() { Heard().push_back("ShowTournamentList"); }
    void Configuration() { Heard().push_back("ShowConfiguration"); }
    // Reads the tournament's name, so a probe must not be listening when the event is raised with
    // null. The camera test, which does raise null, makes no probe.
    void Tournament(Game::TournamentDesc* t) { Heard().push_back("ShowTournament " + brevix::ToUtf8(t->name)); }
    // The state is written as its number: Cups comes out as "ShowCustomize 0".
    void Customize(Game::CustomState s) { Heard().push_back("ShowCustomize " + std::to_string((int)s)); }
    void Buy(brevix::String* item) { Heard().push_back("BuyIten " + brevix::ToUtf8(item)); }
    void PopUp(int32_t code) { Heard().push_back("ShowPopUp " + std::to_string(code)); }
    BREVIX_CLASS(HubProbe)
};

// Registers the handlers by name so that Hub can look them up for its delegates. A handler that is
// renamed, or whose parameters change in number, has to change in Hub's lookups too.
BREVIX_DEFINE_CLASS(HubProbe, OrmelEngine::BrevixBehaviour, Game::kGameImage, "HubTests", "HubProbe",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<&HubProbe::MainMenu>("MainMenu");
    d.AddMethod<&HubProbe::TournamentList>("TournamentList");
    d.AddMethod<&HubProbe::Configuration>("Configuration");
    d.AddMethod<&HubProbe::Tournament>("Tournament", kMethodPublic, {"t"});
    d.AddMethod<&HubProbe::Customize>("Customize", kMethodPublic, {"s"});
    d.AddMethod<&HubProbe::Buy>("Buy", kMethodPublic, {"item"});
    d.AddMethod<&HubProbe::PopUp>("PopUp", kMethodPublic, {"code"});
}

namespace hubmanagertest
{
using Game::CameraState;
using Game::IM;
using Game::StartPoint;
using ormel::support::RunFrame;
using Heard = std::vector<std::string>;

// Each test builds its hub with Hub, switches the root on to wake the manager, and runs a frame
// when it also needs Start. The hub's statics are shared by the whole process, so Reset runs on
// both sides of a test.
class HubManagerTest : public frameworktest::TouchTest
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
    // The start point test also calls this between its cases, so it must leave nothing that one
    // hub could hand to the next. Setting an event to null drops all its listeners at once.
    static void Reset()
    {
        OrmelEngine::PlayerPrefs::DeleteAll();
        HubProbe::Heard().clear();
        IM::ShowPopUp = nullptr;
        IM::ShowConfiguration = nullptr;
        IM::ShowMainMenu = nullptr;
        IM::ShowCustomize = nullptr;
        IM::ShowTournamentList = nullptr;
        IM::ShowTournament = nullptr;
        IM::BuyIten = nullptr;
        IM::Manager = nullptr;
        // The same value the program loads with, so a test that sets no start point gets the
        // tournament list.
        IM::startsIn = StartPoint::SwipeTournaments;
        Game::GT::Game = Game::TypeGame::Adventure;
        Game::TournamentControl::lastTournament = nullptr;
        Game::TournamentControl::instance = nullptr;
        Game::VersionUpdate::instance = nullptr;
        Game::InterfaceMenu::instance = nullptr;
        Game::UIMessagePopUp::basicMessages = nullptr;
        Game::UIParentalControl::parental = nullptr;
        Game::LoaderSpinner::mainUI = nullptr;
        Game::LoaderSpinner::hub = nullptr;
    }
    // Destroys what the test made so far, as leaving the scene does.
    void DestroyMade()
    {
        // Goes from the newest object to the oldest. Looking each one up by id skips those already
        // destroyed, where a kept pointer would dangle.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (::Object* object = FindObjectByInstanceID(*it))
                DestroyObjectHighLevel(object);
        // Emptied so that objects made afterwards form a fresh list, as the start point test needs
        // when it builds one hub after another.
        m_Made.clear();
    }
    OrmelEngine::GameObject* Object(const std::string& name) { return Script(Make(name, Vector3f(0, 0, 0))); }
    template <class T>
    T* Screen(const std::string& name)
    {
        return Object(name)->AddComponent<T>();
    }
    OrmelEngine::TextMesh* Text(const std::string& name)
    {
        return Script(Make(name, Vector3f(0, 0, 0), {kClassTextMesh, kClassMeshRenderer}))
            ->GetComponent<OrmelEngine::TextMesh>();
    }
    // The hub scene, its manager waking when its object comes on; a probe hears every event.
    IM* Hub()
    {
        OrmelEngine::GameObject* root = Object("InteractiveInterface");
        // The root must be off before the manager is added. Otherwise the manager would wake at
        // once, with its screens, spinners and texts still unset.
        root->SetActive(false);
        IM* hub = root->AddComponent<IM>();
        hub->interfaceMenu = Screen<Game::InterfaceMenu>("Interface");
        hub->tournamentControl = Screen<Game::TournamentControl>("Tournaments");
        hub->messages = Screen<Game::UIMessagePopUp>("Messages");
        hub->parental = Screen<Game::UIParentalControl>("Gate");
        hub->camMove = Screen<Game::CameraMovement>("Camera");
        hub->versionUpdate = Screen<Game::VersionUpdate>("Version");
        hub->webLoader = Object("WebLoader");
        hub->loader = Object("Loader");
        // Both spinners start off, so that a test sees which of the two a Loader call switches on.
        hub->webLoader->SetActive(false);
        hub->loader->SetActive(false);
        hub->money = Text("Money");
        hub->diamonds = Text("Diamonds");
        HubProbe* probe = Screen<HubProbe>("Probe");
        m_Probe = probe;
        // Finds a probe handler by its registered name and parameter count, 0 for the plain events
        // and 1 for those that carry a value.
        auto on = [&](const char* method, int32_t n) { return brevix::ClassFindMethod(HubProbe::StaticClass(), method, n); };
        // The probe subscribes here, before the caller wakes the manager, so it also hears the
        // event raised in the hub's first frame.
        IM::add_ShowMainMenu(brevix::NewDelegate<brevix::Action>(probe, on("MainMenu", 0)));
        IM::add_ShowTournamentList(brevix::NewDelegate<brevix::Action>(probe, on("TournamentList", 0)));
        IM::add_ShowConfiguration(brevix::NewDelegate<brevix::Action>(probe, on("Configuration", 0)));
        IM::add_ShowTournament(brevix::NewDelegate<brevix::ActionOf<Game::TournamentDesc*>>(probe, on("Tournament", 1)));
        IM::add_ShowCustomize(brevix::NewDelegate<brevix::ActionOf<Game::CustomState>>(probe, on("Customize", 1)));
        IM::add_BuyIten(brevix::NewDelegate<brevix::ActionOf<brevix::String*>>(probe, on("Buy", 1)));
        IM::add_ShowPopUp(brevix::NewDelegate<brevix::ActionOf<int32_t>>(probe, on("PopUp", 1)));
        return hub;
    }
    static Game::TournamentDesc* Tournament(const char16_t* name)
    {
        // Only the name is filled in, which is all the probe writes down.
        auto* t = Game::NewObject<Game::TournamentDesc>();
        t->name = brevix::NewString(name);
        return t;
    }
    HubProbe* m_Probe = nullptr;
};

// Taken while the program loads, before any test writes the start point (the start point is
// constant-initialised, so it holds its first value before any file's dynamic initialisation).
const StartPoint kStartsInAtLoad = IM::startsIn;

TEST_F(HubManagerTest, StartsOnTheTournamentListAtProcessStart)
{
    // Checks the copy taken at load. Reset has already written this same value to IM::startsIn, so
    // reading the static here would prove nothing.
    EXPECT_EQ(kStartsInAtLoad, StartPoint::SwipeTournaments);
}

TEST_F(HubManagerTest, WakingSetsUpTheScreensFillsTheHeadersAndWiresTheSpinner)
{
    // The amounts are stored before the hub is switched on, because the headers are filled while
    // the manager wakes.
    Game::Money::set_GameMoney(1234);
    Game::Money::set_GameDiamonds(56);
    IM* hub = Hub();
    // Kept aside because waking clears these two fields of the hub, and the checks below still
    // need the objects.
    Game::UIMessagePopUp* messages = hub->messages;
    Game::UIParentalControl* gate = hub->parental;
    hub->get_gameObject()->SetActive(true);
    EXPECT_EQ(IM::Manager, hub);
    EXPECT_EQ(Game::InterfaceMenu::instance, hub->interfaceMenu);
    EXPECT_EQ(Game::TournamentControl::instance, hub->tournamentControl);
    EXPECT_EQ(Game::UIMessagePopUp::basicMessages, messages);
    EXPECT_EQ(Game::UIParentalControl::parental, gate);
    EXPECT_EQ(hub->messages, nullptr) << "dropped after the set-up";
    EXPECT_EQ(hub->parental, nullptr);
    // Amounts are padded with zeros to seven digits: 1234 becomes "0001234" and 56 becomes
    // "0000056".
    EXPECT_EQ(brevix::ToUtf8(hub->money->get_text()), "0001234");
    EXPECT_EQ(brevix::ToUtf8(hub->diamonds->get_text()), "0000056");
    // The main UI's spinner service falls back on the hub's spinner while no main UI lives.
    Game::UIManager::Loader(true);
    EXPECT_TRUE(hub->loader->get_activeSelf());
    EXPECT_FALSE(hub->webLoader->get_activeSelf());
    Game::UIManager::Loader(false);
    EXPECT_FALSE(hub->loader->get_activeSelf());
    // No frame has run yet, so the manager has woken but its Start has not been called.
    EXPECT_EQ(Game::VersionUpdate::instance, nullptr) << "the version check starts with Start";
}

TEST_F(HubManagerTest, TheStartPointChoosesTheFirstScreen)
{
    struct Case
    {
        const char* what;
        StartPoint start;
        Game::TypeGame game;
        // Whether a tournament named "Veridane" is stored as the last one before the hub wakes.
        bool remembered;
        // The complete list of events expected in the first frame; an empty list means that none
        // may be raised.
        Heard heard;
        CameraState state;
        // The tournament the hub's catalogue holds; none: the hub has no catalogue.
        const char16_t* catalogue = nullptr;
    };
    // The camera record starts on Tournament so that a write shows, or a ShowMainMenu, which it
    // hears once the hub has set it up.
    const Case cases[] = {
        {"tournament list", StartPoint::SwipeTournaments, Game::TypeGame::Adventure, false, {"ShowTournamentList"},
         CameraState::TournamentList},
        {"menu", StartPoint::Menu, Game::TypeGame::Adventure, true, {}, CameraState::Tournament},
        {"configure", StartPoint::Configure, Game::TypeGame::Adventure, true, {}, CameraState::Tournament},
        {"cups", StartPoint::Cups, Game::TypeGame::Cups, true, {}, CameraState::Tournament},
        {"remembered tournament", StartPoint::Tournament, Game::TypeGame::Adventure, true,
         {"ShowTournament Veridane"}, CameraState::Tournament},
        {"tournament in cups mode", StartPoint::Tournament, Game::TypeGame::Cups, true, {"ShowMainMenu"},
         CameraState::Customize},
        {"no remembered tournament", StartPoint::Tournament, Game::TypeGame::Adventure, false, {"ShowMainMenu"},
         CameraState::Customize},
        // The catalogue's record of that name from the hub the race was started from.
        {"the catalogue's tournament", StartPoint::Tournament, Game::TypeGame::Adventure, true,
         {"ShowTournament Veridane"}, CameraState::Tournament, u"Veridane"},
        // As after a quick race, which leaves the race core's stand-in.
        {"a tournament the catalogue lacks", StartPoint::Tournament, Game::TypeGame::Adventure, true, {"ShowMainMenu"},
         CameraState::Customize, u"Lumen"},
    };
    for (const Case& c : cases)
    {
        // All cases share one test, so SetUp does not run between them and the statics are put
        // back here.
        Reset();
        IM::startsIn = c.start;
        Game::GT::Game = c.game;
        // This record and the catalogue's are separate objects even when both are named
        // "Veridane", so that case can only match by name. With "Lumen" in the catalogue nothing
        // matches, and the hub falls back to the main menu.
        Game::TournamentControl::lastTournament = c.remembered ? Tournament(u"Veridane") : nullptr;
        IM* hub = Hub();
        if (c.catalogue != nullptr)
        {
            auto* mode = Screen<Game::TournamentMode>("Catalogue");
            mode->tournaments = brevix::NewArray<Game::TournamentDesc*>(1);
            (*mode->tournaments)[0] = Tournament(c.catalogue);
            hub->tournamentControl->tournamentMode = mode;
        }
        // A fresh camera already holds Customize, which would hide the change that ShowMainMenu
        // makes.
        hub->camMove->ThatState = CameraState::Tournament;
        // This case starts from TournamentList instead, and the ShowMainMenu it expects must still
        // move the record to Customize.
        if (c.start == StartPoint::Tournament && !c.remembered)
            hub->camMove->ThatState = CameraState::TournamentList;
        hub->get_gameObject()->SetActive(true);
        // Switching the root on only wakes the manager; this frame runs its Start, which raises
        // the first screen's event and begins the version check.
        RunFrame(0.02);
        EXPECT_EQ(HubProbe::Heard(), c.heard) << c.what;
        EXPECT_EQ(hub->camMove->ThatState, c.state) << c.what;
        EXPECT_EQ(Game::VersionUpdate::instance, hub->versionUpdate) << c.what << ": the version check starts";
        EXPECT_EQ(IM::startsIn, c.start) << c.what << ": read, not reset";
        // The old hub has to go before the next case builds its own, or two managers would live
        // side by side.
        DestroyMade();
    }
}

TEST_F(HubManagerTest, EventsReachTheirListenersInOrderAndAreClearedWhenTheHubGoes)
{
    IM* hub = Hub();
    hub->get_gameObject()->SetActive(true);
    RunFrame(0.02);
    // The first frame has raised ShowTournamentList for the default start point; clearing leaves
    // only the events raised below.
    HubProbe::Heard().clear();
    IM::RaiseShowConfiguration();
    IM::RaiseShowCustomize(Game::CustomState::Cups);
    IM::RaiseBuyIten(brevix::Intern(u"WHL-004"));
    IM::RaiseShowPopUp(2);
    IM::RaiseShowTournament(Tournament(u"Lumen"));
    EXPECT_EQ(HubProbe::Heard(), (Heard{"ShowConfiguration", "ShowCustomize 0", "BuyIten WHL-004", "ShowPopUp 2",
                                        "ShowTournament Lumen"}));

    // The hub goes: every event is cleared, the instance and the start point stay as they were.
    IM::startsIn = StartPoint::Cups;
    HubProbe::Heard().clear();
    DestroyMade();
    RunFrame(0.02);
    // Raising an event that has no listeners must do nothing, so each one is raised again after
    // the hub has gone.
    for (void (*raise)() : {&IM::RaiseShowMainMenu, &IM::RaiseShowTournamentList, &IM::RaiseShowConfiguration})
        raise();
    IM::RaiseShowCustomize(Game::CustomState::Custom);
    IM::RaiseShowTournament(Tournament(u"Lumen"));
    IM::RaiseBuyIten(brevix::Intern(u"WHL-004"));
    IM::RaiseShowPopUp(1);
    EXPECT_TRUE(HubProbe::Heard().empty());
    // A null field shows that no listener is left at all, neither the probe's nor the camera's.
    EXPECT_EQ(IM::ShowMainMenu, nullptr);
    EXPECT_EQ(IM::ShowPopUp, nullptr);
    // Cups differs from the value Reset writes, so a start point put back by the hub's destruction
    // would show here.
    EXPECT_EQ(IM::startsIn, StartPoint::Cups);
    // The static still refers to the old manager, so it is tested with op_Implicit and not
    // compared with null.
    EXPECT_FALSE(OrmelEngine::Object::op_Implicit(IM::Manager)) << "a destroyed manager counts as none";
}

TEST_F(HubManagerTest, CameraStateFollowsTheScreenEventsUntilItGoes)
{
    auto* camera = Screen<Game::CameraMovement>("Camera");
    EXPECT_EQ(camera->ThatState, CameraState::Customize);
    // There is no hub in this test, so the camera is subscribed by hand. The events below are
    // ordered so that each one changes the record: Customize, TournamentList, Customize,
    // Tournament, Customize.
    camera->SetUp();
    IM::RaiseShowTournamentList();
    EXPECT_EQ(camera->ThatState, CameraState::TournamentList);
    IM::RaiseShowCustomize(Game::CustomState::Custom);
    EXPECT_EQ(camera->ThatState, CameraState::Customize);
    IM::RaiseShowTournament(nullptr);
    EXPECT_EQ(camera->ThatState, CameraState::Tournament) << "the tournament itself is not read";
    IM::RaiseShowMainMenu();
    EXPECT_EQ(camera->ThatState, CameraState::Customize);
    // Called directly, so no frame is needed. The camera was the only listener, so the four events
    // it followed must be null again.
    camera->OnDestroy();
    EXPECT_EQ(IM::ShowMainMenu, nullptr);
    EXPECT_EQ(IM::ShowCustomize, nullptr);
    EXPECT_EQ(IM::ShowTournament, nullptr);
    EXPECT_EQ(IM::ShowTournamentList, nullptr);
}

TEST_F(HubManagerTest, TheWebSpinnerSwitchesOnlyWhileAManagerLives)
{
    OrmelEngine::GameObject* spinner = Object("Spinner");
    spinner->SetActive(false);
    // No manager: nothing happens, nothing fails.
    IM::Loader(true);
    EXPECT_FALSE(spinner->get_activeSelf());

    IM* hub = Hub();
    // Replaces the spinner Hub made with the one already seen to stay off without a manager.
    hub->webLoader = spinner;
    hub->get_gameObject()->SetActive(true);
    IM::Loader(true);
    EXPECT_TRUE(spinner->get_activeSelf());
    // The cups screen asks by message, as it does from its own library.
    hub->get_gameObject()->SendMessage(brevix::Intern(u"Loader"), brevix::BoxValue(false),
                                       OrmelEngine::SendMessageOptions::DontRequireReceiver);
    // The message needs no receiver and would fail silently, so this check is what shows that it
    // arrived.
    EXPECT_FALSE(spinner->get_activeSelf());

    // Destroys only the manager component, and at once. The spinner is a separate object that
    // stays alive and off, so a wrong switch by the next call would be seen.
    OrmelEngine::Object::DestroyImmediate(hub);
    IM::Loader(true);
    EXPECT_FALSE(spinner->get_activeSelf()) << "a destroyed manager switches nothing";
}
} // namespace hubmanagertest
} // namespace frontendtest
