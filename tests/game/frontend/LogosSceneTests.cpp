// The game's first two scenes in the player's own process: the logo movie and its way on to the
// logos scene (a release of the pointer or the scene's time limit, one load either way), the
// logos scene's one-time data steps, its Game Center start, its fade, terms and skipping, and
// the legal links against a loopback connectivity page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "game/framework/Localization.h"
#include "game/frontend/FrontEndSettings.h"
#include "game/frontend/IntroVideo.h"
#include "game/frontend/LogosScene.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/Rotator.h"
#include "game/frontend/ShowAndHide.h"
#include "game/online/GameCenterBinding.h"
#include "game/online/UserInfo.h"
#include "game/race/LoadCircuit.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "platform/apple/MoviePlayer.h"
#include "platform/plugins/Plugins.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/iOS/Handheld.h"
#include "support/GameProcess.h"
#include "support/LoopbackHttpServer.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/WebRequest/WebRequestTestSupport.h"
#include "tests/game/framework/TouchTestSupport.h"

namespace frontendtest
{
namespace logosscenetest
{
using Game::CryptoPlayerPrefs;
using Game::LogosManager;
using ormel::support::RunFor;
using ormel::support::RunFrame;
using Calls = std::vector<std::string>;

brevix::String* S(const char16_t* text) { return brevix::Intern(text); }
std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "<null>"; }

// The stores, the plug-in records and the Game Center events are static, so they are reset on both
// sides of a test. Tests then start from an empty store and leave no handlers behind.
class StartScenesTest : public frameworktest::TouchTest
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
    // Also called between the cases of the saved-scene test. Handlers left on the events would add
    // to the invocation lists, whose exact names and counts one test checks.
    static void Reset()
    {
        OrmelEngine::PlayerPrefs::DeleteAll();
        apple::MoviePlayerReset();
        plugins::ResetPlugins();
        Game::LocalizationManager::inited = true;
        Game::GameCenterManager::playerAuthenticatedEvent = nullptr;
        Game::GameCenterManager::reportAchievementFinishedEvent = nullptr;
        Game::GameCenterManager::achievementsLoadedEvent = nullptr;
        Game::GameCenterManager::resetAchievementsFinishedEvent = nullptr;
        Game::GameCenterManager::scoresForPlayerIdLoadedEvent = nullptr;
        Game::GameCenterManager::reportScoreFinishedEvent = nullptr;
        Game::FrontEndSettings::connectivityPage = nullptr;
        Game::FrontEndSettings::legalHost = nullptr;
        // A name that no test expects, so a later "LogosScene" or "Tutorial" must have been
        // written by the code under test.
        Game::LoadCircuit::levelName = S(u"Nowhere");
    }
    // A release of the pointer that the behaviour reads at once.
    template <class B>
    static void Release(B* behaviour)
    {
        // The press ends its own frame first, so that the key goes up in the frame Update reads.
        // Update is called directly, and the last InputEndFrame retires the release so that a
        // following RunFrame does not see it a second time.
        InputManager& input = GetInputManager();
        input.SetKeyState(kMouseButtonKeyCode, true);
        input.InputEndFrame();
        input.SetKeyState(kMouseButtonKeyCode, false);
        behaviour->Update();
        input.InputEndFrame();
    }
    // How often the loading scene was asked for since the recorder started.
    static int Loads(const LogRecorder& log) { return log.CountContaining("'LoadCircuit'"); }

    LogosManager* Logos()
    {
        Ormel::GameObject* object = Make("Logos", Vector3f(0, 0, 0));
        // Kept inactive until the pop-up and the spinner are assigned, so that the manager wakes
        // with its fields set.
        Script(object)->SetActive(false);
        auto* logos = AddScript<LogosManager>(object);
        auto* popUp = AddScript<Game::UIPopUp>(Make("Legal", Vector3f(0, 0, 0)));
        popUp->Center = AddScript<Game::ShowAndHide>(Make("Center", Vector3f(0, 0, 0)))->get_transform();
        logos->popUpLegal = popUp;
        // Pop-up and spinner start switched off, so a test that finds the pop-up active knows that
        // the scene asked for the terms.
        popUp->get_gameObject()->SetActive(false);
        logos->loader = Script(Make("Spinner", Vector3f(0, 0, 0)));
        logos->loader->SetActive(false);
        Script(object)->SetActive(true);
        return logos;
    }
    static bool Active(OrmelEngine::Component* c) { return c->get_gameObject()->get_activeSelf(); }
};

TEST_F(StartScenesTest, TheMovieEndsAtATouchAndAReleaseAfterStartLoadsTheLogosOnce)
{
    LogRecorder log;
    Ormel::GameObject* object = Make("Intro", Vector3f(0, 0, 0));
    auto* intro = AddScript<Game::IntroVideo>(object);
    intro->MaxWait = 3.0f;
    // No frame has run yet, so Start has not; Release reaches Update by calling it directly.
    Release(intro);
    EXPECT_EQ(Loads(log), 0) << "before Start a release does nothing";

    RunFrame(0.02);
    ASSERT_TRUE(apple::MovieIsPlaying());
    EXPECT_EQ(apple::GetMoviePlayback().controlMode, (int)OrmelEngine::FullScreenMovieControlMode::CancelOnInput);
    // Searches for the file name alone, as the folder in front of it depends on where the process
    // runs.
    EXPECT_NE(apple::GetMoviePlayback().location.find("QvLogoMov.mov"), std::string::npos)
        << apple::GetMoviePlayback().location;
    apple::MovieTouch();
    EXPECT_FALSE(apple::MovieIsPlaying()) << "a touch ends the movie";

    // The touch ended the movie; it is this release that asks for the next scene, long before the
    // 3 s are over.
    Release(intro);
    EXPECT_EQ(Loads(log), 1) << log.Texts();
    EXPECT_EQ(U(Game::LoadCircuit::levelName), "LogosScene");
    // Runs past the 3 s limit: a timer still pending would bring a second load.
    RunFor(4.0);
    EXPECT_EQ(Loads(log), 1) << "the timer was cancelled";
}

TEST_F(StartScenesTest, WithoutATouchTheLogosLoadAfterTheWait)
{
    LogRecorder log;
    auto* intro = AddScript<Game::IntroVideo>(Make("Intro", Vector3f(0, 0, 0)));
    intro->MaxWait = 1.0f;
    // Checks at 0.9 s and 1.1 s enclose the 1 s limit.
    RunFor(0.9);
    EXPECT_EQ(Loads(log), 0);
    RunFor(0.2);
    EXPECT_EQ(Loads(log), 1) << log.Texts();
    EXPECT_EQ(U(Game::LoadCircuit::levelName), "LogosScene");
}

TEST_F(StartScenesTest, TheFirstStartWipesBothStoresOnceAndRetiredPartsGoBackOnce)
{
    // One value in the plain preferences and one in the encrypted ones, so that both stores are
    // seen to be emptied.
    OrmelEngine::PlayerPrefs::SetInt(S(u"SL"), 3);
    CryptoPlayerPrefs::SetInt(S(u"Money"), 900);
    LogosManager::RestartPrefs();
    EXPECT_FALSE(OrmelEngine::PlayerPrefs::HasKey(S(u"SL")));
    EXPECT_FALSE(CryptoPlayerPrefs::HasKey(S(u"Money")));
    // The mark is itself kept in a store that gets wiped, so it has to be written after the
    // wiping. It makes the second call below leave the new 900 alone.
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(S(u"RestartValues")), 1);
    CryptoPlayerPrefs::SetInt(S(u"Money"), 900);
    LogosManager::RestartPrefs();
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(S(u"Money")), 900) << "a later start keeps what is saved";

    const std::vector<const char16_t*> retired = {u"WHL-032", u"WHL-033", u"CHS-022", u"CHS-023",
                                                  u"CHS-024", u"ESC-021", u"ESC-022"};
    for (const char16_t* part : retired)
        CryptoPlayerPrefs::SetInt(S(part), 1);
    // Two of the three fitted parts are on the retired list and go back to their 001 part. WHL-008
    // is not on it and must stay.
    CryptoPlayerPrefs::SetString(S(u"MyChasis"), S(u"CHS-023"));
    CryptoPlayerPrefs::SetString(S(u"MyWheels"), S(u"WHL-008"));
    CryptoPlayerPrefs::SetString(S(u"MyEscape"), S(u"ESC-022"));
    LogosManager::RestoreClasicMoto();
    EXPECT_EQ(U(CryptoPlayerPrefs::GetString(S(u"MyChasis"))), "CHS-001");
    EXPECT_EQ(U(CryptoPlayerPrefs::GetString(S(u"MyWheels"))), "WHL-008");
    EXPECT_EQ(U(CryptoPlayerPrefs::GetString(S(u"MyEscape"))), "ESC-001");
    for (const char16_t* part : retired)
    {
        // The retired parts keep their keys with the value 0; they are not deleted.
        EXPECT_TRUE(CryptoPlayerPrefs::HasKey(S(part))) << U(S(part));
        EXPECT_EQ(CryptoPlayerPrefs::GetInt(S(part)), 0) << U(S(part));
    }
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(S(u"RestoreMoto")), 1);
    // A retired wheel is fitted again by hand. The second call finds RestoreMoto at 1 and leaves
    // it.
    CryptoPlayerPrefs::SetString(S(u"MyWheels"), S(u"WHL-032"));
    LogosManager::RestoreClasicMoto();
    EXPECT_EQ(U(CryptoPlayerPrefs::GetString(S(u"MyWheels"))), "WHL-032") << "once only";
}

TEST_F(StartScenesTest, TheScenePreparesTheDataBeforeAnythingReadsItAndStartsGameCenterAfterItsHandlers)
{
    // No RestartValues is stored, so this counts as a first start and both values must go.
    // RestoreMoto is found at 1 afterwards, which shows that the parts step ran after the wipe;
    // the other way round its mark would be gone too.
    CryptoPlayerPrefs::SetString(S(u"MyChasis"), S(u"CHS-023"));
    CryptoPlayerPrefs::SetString(S(u"OnClearTutorial"), S(u"MainUI"));
    // The player is signed in before the scene starts, so the plug-in has an id and an alias to
    // answer with.
    plugins::GameServiceSetPlayer("G:42", "Racer");
    plugins::GameServiceSetPlayerAuthenticated(true);
    Logos();
    RunFrame(0.02);
    EXPECT_FALSE(CryptoPlayerPrefs::HasKey(S(u"MyChasis"))) << "wiped before the parts were looked at";
    EXPECT_FALSE(CryptoPlayerPrefs::HasKey(S(u"OnClearTutorial")));
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(S(u"RestoreMoto")), 1);

    // The plug-in's answer reaches the handlers in the order they were subscribed.
    std::vector<std::string> names;
    // A delegate calls its handlers in the order of this list, so the names show both which
    // handlers are attached and in which order they run.
    for (brevix::Delegate* handler : *Game::GameCenterManager::playerAuthenticatedEvent->GetInvocationList())
        names.push_back(handler->GetMethod()->name);
    EXPECT_EQ(names, (Calls{"showCompletionBannerForAchievements", "getAchievements", "RetrieveScoresForPlayer",
                            "SetUserPropieties"}));
    // The events have different delegate types; the casts to their common base let one loop check
    // that they carry one handler apiece.
    for (brevix::Delegate* event :
         {static_cast<brevix::Delegate*>(Game::GameCenterManager::reportAchievementFinishedEvent),
          static_cast<brevix::Delegate*>(Game::GameCenterManager::achievementsLoadedEvent),
          static_cast<brevix::Delegate*>(Game::GameCenterManager::resetAchievementsFinishedEvent),
          static_cast<brevix::Delegate*>(Game::GameCenterManager::scoresForPlayerIdLoadedEvent),
          static_cast<brevix::Delegate*>(Game::GameCenterManager::reportScoreFinishedEvent)})
    {
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->GetInvocationList()->Count(), 1);
    }
    // Gives the plug-in's answer time to arrive and the handlers time to run.
    RunFor(0.1);
    Calls calls = plugins::PluginCalls();
    std::vector<std::string> service;
    // The three queries left out read the player's state and say nothing about the order of the
    // start, so the remaining calls can be compared by position.
    for (const std::string& call : calls)
        if (call.rfind("service ", 0) == 0 && call != "service IsPlayerAuthenticated" &&
            call != "service playerIdentifier" && call != "service playerAlias")
            service.push_back(call);
    // Stops the test before the indexing below if fewer than four calls were recorded.
    ASSERT_GE(service.size(), 4u) << ::testing::PrintToString(calls);
    EXPECT_EQ(service[0], "service authenticateLocalPlayer");
    EXPECT_EQ(service[1], "service showCompletionBannerForAchievements");
    EXPECT_EQ(service[2], "service getAchievements");
    // The id in this call is the one set above, so the scores were asked for after the player was
    // known.
    EXPECT_EQ(service[3], "service retrieveScoresForPlayerId G:42");
    EXPECT_EQ(U(Game::UserInfo::get_userName()), "Racer") << "the alias became the user name";
}

TEST_F(StartScenesTest, ATapBeforeTheTermsDoesNothingAndAfterThemCutsTheWait)
{
    LogRecorder log;
    LogosManager* logos = Logos();
    RunFor(0.7);
    ASSERT_TRUE(Active(logos->popUpLegal)) << "no terms accepted yet: the pop-up asks";
    Release(logos);
    // Longer than the 2.5 s wait and the 0.25 s fade-out together, so a tap or a timer that
    // ignored the missing terms would have loaded by now.
    RunFor(3.5);
    EXPECT_EQ(Loads(log), 0) << "a tap before the terms does nothing";

    logos->OnAcceptTerms();
    EXPECT_EQ(CryptoPlayerPrefs::GetInt(S(u"AcceptedTerms")), 1);
    RunFor(1.0);
    EXPECT_EQ(Loads(log), 0) << "within the 2.5 s wait";
    // The wait still has about 1.5 s to go; the release ends it and the load is asked for within
    // this call.
    Release(logos);
    EXPECT_EQ(Loads(log), 1) << log.Texts();
    EXPECT_EQ(U(Game::LoadCircuit::levelName), "Tutorial") << "no guided race stored its name";
    // Long enough for the rest of the wait and the fade-out, which would load again if they were
    // still running.
    RunFor(3.0);
    EXPECT_EQ(Loads(log), 1) << "the paused fade-out loads nothing more";
}

TEST_F(StartScenesTest, AcceptedTermsFadeInAndOutAndLoadTheSavedScene)
{
    struct Case
    {
        const char16_t* saved;
        const char* scene;
    };
    for (const Case& c : {Case{nullptr, "Tutorial"}, Case{u"MainUI", "MainUI"}})
    {
        SCOPED_TRACE(c.scene);
        Reset();
        // Marks the first-start wipe as done. Without it the scene would delete the two values
        // stored next, and the pop-up would ask for the terms again.
        CryptoPlayerPrefs::SetInt(S(u"RestartValues"), 1);
        CryptoPlayerPrefs::SetInt(S(u"AcceptedTerms"), 1);
        if (c.saved != nullptr)
            CryptoPlayerPrefs::SetString(S(u"OnClearTutorial"), S(c.saved));
        LogRecorder log;
        LogosManager* logos = Logos();
        // The four steps add up to 3.25 s, so nothing is loaded at 3.1 s and one load is there at
        // 3.5 s.
        RunFor(3.1);
        EXPECT_EQ(Loads(log), 0) << "0.25 s wait, 0.25 s fade in, 2.5 s wait, then 0.25 s out";
        EXPECT_FALSE(Active(logos->popUpLegal));
        RunFor(0.4);
        EXPECT_EQ(Loads(log), 1) << log.Texts();
        EXPECT_EQ(U(Game::LoadCircuit::levelName), c.scene);
    }
}

TEST_F(StartScenesTest, TheLegalLinksOpenTheNetworksPageOnlineAndTheLocalCopyOffline)
{
    LogosManager* logos = Logos();
    RunFrame(0.02);
    const std::string data = U(OrmelEngine::Application::get_dataPath());
    auto opened = [] {
        for (int frame = 0; frame < 500; ++frame)
        {
            for (const std::string& call : plugins::PluginCalls())
                if (call.rfind("etcetera showWebPage ", 0) == 0)
                    return call;
            RunFrame(0.01);
            // The connectivity request finishes outside the frame, so the run loop needs its own
            // turn while a transfer is open.
            webtest::RunLoopWhileTransfersOpen(0.005);
        }
        return std::string("<none>");
    };
    // No connectivity page: offline.
    logos->OnClickPrivacy();
    EXPECT_EQ(opened(), "etcetera showWebPage " + data + "/Raw/PrivacyPolicy.html 0");
    EXPECT_FALSE(logos->loader->get_activeSelf()) << "the spinner went off first";
    plugins::ResetPlugins();
    logos->OnClickTerms();
    EXPECT_EQ(opened(), "etcetera showWebPage " + data + "/Raw/TermsOfUse.html 0");

    // Answering the connectivity page is what makes the scene count as online. The server must
    // live until the last link has been opened.
    LoopbackHttpServer server(webtest::Serves("<html></html>", "text/html"));
    Game::FrontEndSettings::connectivityPage = brevix::NewStringUtf8(server.Url("/connectivity"));
    Game::FrontEndSettings::legalHost = brevix::NewStringUtf8("http://legal.test");
    plugins::ResetPlugins();
    logos->OnClickPrivacy();
    EXPECT_EQ(opened(), "etcetera showWebPage http://legal.test/legal/priv_tou.html#textBox_priv_a 0");
    plugins::ResetPlugins();
    logos->OnClickTerms();
    EXPECT_EQ(opened(), "etcetera showWebPage http://legal.test/legal/priv_tou.html#textBox_tou_a 0");
}

TEST_F(StartScenesTest, TheSpinnerTurnsByItsRateTimesEachFramesTimeAboutItsOwnAxes)
{
    using OrmelEngine::Quaternion;
    using OrmelEngine::Vector3;
    // Left as created, to check the default rate of one degree per second about z.
    auto* plain = AddScript<Game::logos::Rotator>(Make("Spinner", Vector3f(0, 0, 0)));
    EXPECT_FLOAT_EQ(plain->eulersPerSecond.x, 0.0f);
    EXPECT_FLOAT_EQ(plain->eulersPerSecond.y, 0.0f);
    EXPECT_FLOAT_EQ(plain->eulersPerSecond.z, 1.0f);
    // Turned a quarter about y first, so that its own x axis is not the world's.
    auto* tilted = AddScript<Game::logos::Rotator>(Make("Tilted", Vector3f(0, 0, 0)));
    // After this quarter turn the object's x axis lies along the world's z axis, so a turn about
    // the wrong axes would give a different result.
    const Quaternion start = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    tilted->get_transform()->set_localRotation(start);
    tilted->eulersPerSecond = Vector3{30.0f, 0.0f, 0.0f};

    // Frames of uneven lengths: the turn follows the game time, not the frame count.
    double seconds = 0.0;
    // One round lasts 0.02 + 0.1 + 0.25 + 0.13 = 0.5 s, so two rounds make the 1 s checked below.
    for (int round = 0; round < 2; ++round)
        for (double frame : {0.02, 0.1, 0.25, 0.13})
        {
            RunFrame(frame);
            // Sums the time the engine reports, which is what the rotator works with, and not the
            // length asked for.
            seconds += OrmelEngine::Time::get_deltaTime();
        }
    ASSERT_EQ(plain->myTransform, plain->get_transform()) << "Start took the transform";
    ASSERT_NEAR(seconds, 1.0, 1e-4);
    // Compares where two axes end up instead of the quaternions' components, since q and -q are
    // the same rotation. Two axes that are not parallel fix a rotation completely.
    const auto expectTurned = [](Game::logos::Rotator* rotator, Quaternion expected) {
        const Quaternion actual = rotator->get_transform()->get_localRotation();
        for (Vector3 axis : {Vector3{0, 0, 1}, Vector3{0, 1, 0}})
        {
            const Vector3 want = expected * axis;
            const Vector3 got = actual * axis;
            EXPECT_NEAR(got.x, want.x, 1e-4);
            EXPECT_NEAR(got.y, want.y, 1e-4);
            EXPECT_NEAR(got.z, want.z, 1e-4);
        }
    };
    const float turned = static_cast<float>(seconds);
    expectTurned(plain, Quaternion::Euler(0.0f, 0.0f, turned));
    // The new turn stands on the right of the starting rotation, which applies it about the
    // object's own axes: 30 degrees about its tilted x after 1 s.
    expectTurned(tilted, start * Quaternion::Euler(30.0f * turned, 0.0f, 0.0f));
}
} // namespace logosscenetest
} // namespace frontendtest
