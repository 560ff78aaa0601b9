// The plug-in wrappers over their in-process stand-ins: the main UI scene's start of the
// plug-ins in its order (promotions first, the cloud store's events subscribed before it
// synchronises), the store's events reaching their handlers as messages a frame later, the
// game service's sign-in answer, the promotions' credentials kept out of the record, and no call
// at all off the iPhone player.
#include <gtest/gtest.h>

#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "game/framework/Localization.h"
#include "game/framework/PluginWrappers.h"
#include "game/frontend/UIManager.h"
#include "game/online/GameCenterBinding.h"
#include "game/save/CloudStorage.h"
#include "game/save/SavedKeys.h"
#include "platform/plugins/Plugins.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/framework/TouchTestSupport.h"

namespace frameworktest
{
namespace plugincallstest
{
using Calls = std::vector<std::string>;
using ormel::support::RunFrame;

// Drives the wrappers against plug-ins that run in the process and write down each call as a line
// of text, so that a test compares plugins::PluginCalls() with the lines it expects. The wrappers
// keep their flags and events in statics and the plug-ins keep one shared record, so both are put
// back before and after a test. A test sets the plug-ins' answers first, calls the wrapper, and
// runs a frame before it looks for an event, because events are delivered as messages and not
// during the call.
class PluginCalls : public TouchTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        plugins::ResetPlugins();
        // These statics outlive a test. The first InitializePlugins does more than a later one, so
        // a leftover start would make results depend on the order in which tests run.
        Game::UIManager::GCInit = false;
        Game::UIManager::iCloudObjects = nullptr;
        Game::SavedKeys::IsCloudSync = false;
        // Handlers left subscribed would run again for the next test's reports and spoil the
        // checks that count exactly one log line.
        Game::iCloudManager::keyValueStoreDidChangeEvent = nullptr;
        Game::iCloudManager::entitlementsMissingEvent = nullptr;
        Game::GameCenterManager::playerAuthenticatedEvent = nullptr;
    }
    void TearDown() override
    {
        plugins::ResetPlugins();
        Game::UIManager::GCInit = false;
        Game::SavedKeys::IsCloudSync = false;
        Game::iCloudManager::keyValueStoreDidChangeEvent = nullptr;
        Game::iCloudManager::entitlementsMissingEvent = nullptr;
        Game::GameCenterManager::playerAuthenticatedEvent = nullptr;
        TouchTest::TearDown();
    }
    static brevix::String* T(const char* text) { return brevix::NewStringUtf8(text); }
};

TEST_F(PluginCalls, TheMainSceneStartsThePromotionsFirstAndTheCloudStoreWithItsEventsOnce)
{
    plugins::CloudSetInt("Coins", 40);
    // The reset empties the store as well as the record: the 40 coins are gone, which is why the
    // success line below reports 0.
    plugins::ResetPlugins();
    plugins::CloudSetSynchronizeAnswer(true);
    LogRecorder log;
    Game::UIManager::InitializePlugins();
    Calls calls = plugins::PluginCalls();
    // An assertion that stops the test, since begin() + 4 on a shorter record would run past its
    // end. Calls after the fourth are not compared.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + 4),
              (Calls{"promotions init token=none secret=none project=none", "cloud synchronize", "cloud allKeys",
                     "promotions requestAppOpen"}));
    EXPECT_TRUE(Game::SavedKeys::IsCloudSync);
    // The text is matched letter for letter as the code logs it, so its spelling must not be
    // tidied here alone.
    EXPECT_EQ(log.CountContaining("iCLOUD WAS SYNC SUCCEFULL: 0"), 1);
    // The events were subscribed when the store synchronised: its reports reach the handlers.
    plugins::CloudRaiseKeysChanged({"Coins", "Diamonds"});
    plugins::CloudRaiseEntitlementsMissing();
    // The two reports wait as messages until this frame; the handlers fill iCloudObjects and log
    // only then.
    RunFrame(0.02);
    ASSERT_NE(Game::UIManager::iCloudObjects, nullptr);
    EXPECT_EQ(Game::UIManager::iCloudObjects->get_Count(), 2);
    EXPECT_EQ(V(static_cast<brevix::String*>(Game::UIManager::iCloudObjects->get_Item(1))), u"Diamonds");
    EXPECT_EQ(log.CountContaining("iCloud sync success: 2"), 1);
    EXPECT_EQ(log.CountContaining("iCloud can't sync"), 1);

    // A later load asks only for the app-open.
    plugins::ResetPlugins();
    // The reset cleared the plug-ins' record but not the wrappers' statics, so this call sees a
    // start that has already happened.
    Game::UIManager::InitializePlugins();
    calls = plugins::PluginCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "promotions requestAppOpen");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "cloud synchronize"), 0);
}

TEST_F(PluginCalls, AStoreThatDoesNotAnswerLeavesTheSavedDataLocal)
{
    // The answer has to be in place before InitializePlugins, which synchronises during the call.
    plugins::CloudSetSynchronizeAnswer(false);
    LogRecorder log;
    Game::UIManager::InitializePlugins();
    EXPECT_FALSE(Game::SavedKeys::IsCloudSync);
    EXPECT_EQ(log.CountContaining("iCLOUND CAN'T SYNCHRONIZE"), 1);
    Calls calls = plugins::PluginCalls();
    // The keys are asked for only after a successful synchronise, so a refusal must leave no such
    // line.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "cloud allKeys"), 0);
}

TEST_F(PluginCalls, TheGameServiceAnnouncesASignedInPlayerAndAnsweresNothingWhenRefused)
{
    FrameworkProbe* probe = Probe();
    Game::Subscribe(Game::GameCenterManager::playerAuthenticatedEvent, ProbeHandler<brevix::Action>(probe, "Hit", 0));
    Game::GameCenterBinding::authenticateLocalPlayer();
    // The frame is needed for the refusal too: without it an event still on its way would go
    // unnoticed.
    RunFrame(0.02);
    EXPECT_TRUE(FrameworkProbe::Lines().empty()) << "refused: no event";
    // A refused attempt does not block a later one: the same call now announces the player.
    plugins::GameServiceSetPlayerAuthenticated(true);
    plugins::GameServiceSetPlayer("G:1", "Ana");
    Game::GameCenterBinding::authenticateLocalPlayer();
    RunFrame(0.02);
    // Exactly one line: one handler, one accepted sign-in, and nothing late from the refused one.
    EXPECT_EQ(FrameworkProbe::Lines(), (std::vector<std::string>{"hit"}));
    EXPECT_EQ(V(Game::GameCenterBinding::playerAlias()), u"Ana");
    Game::GameCenterBinding::showGameCenterViewController(Game::GameCenterViewControllerState::Achievements);
    Game::GameCenterBinding::showLeaderboardWithTimeScope(Game::GameCenterLeaderboardTimeScope::AllTime);
    Game::EtceteraBinding::showWebPage(T("/data/Raw/PrivacyPolicy.html"), false);
    Game::Playhaven::sendContentRequest(T("game_privacy"), false, true, nullptr);
    Game::GA_Design::NewEvent(T("Menu:Configurar"));
    Game::Omniture::SendData(T("Mode:Tournament:Copa:1"));
    Calls calls = plugins::PluginCalls();
    // Each of the six calls above leaves one line in call order, with enumerators and flags
    // written as numbers, so Achievements reads 1, AllTime 2 and false 0. Taking the last six
    // leaves out whatever was recorded earlier.
    EXPECT_EQ(Calls(calls.end() - 6, calls.end()),
              (Calls{"service showGameCenterViewController 1", "service showLeaderboardWithTimeScope 2",
                     "etcetera showWebPage /data/Raw/PrivacyPolicy.html 0", "promotions sendContentRequest game_privacy 0 1",
                     "analytics design Menu:Configurar", "analytics measurement Mode:Tournament:Copa:1"}));
}

TEST_F(PluginCalls, ThePromotionsCredentialsAreKeptButNeverRecorded)
{
    const char* token = "0123456789abcdef0123456789abcdef";
    const char* secret = "fedcba9876543210fedcba9876543210";
    LogRecorder log;
    Game::Playhaven::init(T(token), T(secret), nullptr);
    // The record says only whether a credential was given, while the values themselves are read
    // back separately below.
    EXPECT_EQ(plugins::PluginCalls(), (Calls{"promotions init token=set secret=set project=none"}));
    EXPECT_EQ(plugins::PromotionsCredentials(), (std::pair<std::string, std::string>{token, secret}));
    EXPECT_EQ(log.CountContaining(secret), 0);
}

TEST_F(PluginCalls, OffTheIPhonePlayerNoWrapperCallsItsPlugin)
{
    SetRuntimePlatform(static_cast<int>(OrmelEngine::RuntimePlatform::Android));
    plugins::GameServiceSetPlayerAuthenticated(true);
    plugins::CloudSetInt("Coins", 3);
    plugins::ResetPlugins();
    // The store does hold the key here, so the false and 0 answered below come from wrappers that
    // do not ask, not from an empty store.
    plugins::CloudSetInt("Coins", 3);
    // The test's own set-up may leave lines in the record, so the calls below are judged by growth
    // from this count and not by emptiness.
    std::size_t before = plugins::PluginCalls().size();
    LogRecorder log;
    Game::UIManager::InitializePlugins();
    EXPECT_FALSE(Game::SavedKeys::IsCloudSync);
    EXPECT_FALSE(Game::iCloudBinding::hasKey(T("Coins")));
    EXPECT_EQ(Game::iCloudBinding::intForKey(T("Coins")), 0);
    Game::iCloudBinding::setBool(true, T("Flag"));
    Game::CloudStorage::SetInt(T("Coins"), 9);
    EXPECT_FALSE(Game::GameCenterBinding::isPlayerAuthenticated());
    Game::GameCenterBinding::authenticateLocalPlayer();
    Game::GameCenterBinding::reportAchievement(T("com.tressvik.wobbet.bigbank"), 50.0f);
    Game::EtceteraBinding::showWebPage(T("http://example.invalid"), false);
    Game::GA_Design::NewEvent(T("Menu:Aventura"));
    Game::Omniture::SendData(T("Mode"));
    EXPECT_EQ(plugins::PluginCalls().size(), before);
}
} // namespace plugincallstest
} // namespace frameworktest
