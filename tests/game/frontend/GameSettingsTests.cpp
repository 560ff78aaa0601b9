// The main UI's settings screen frame by frame: the control side from the saved "GameControl"
// (Right and its marker 215 to the right on a first start), the music and sound switches from
// the volumes, opening once and going back after the page's hide, the credits' pages and their
// paused scroll, the language list's taps and drags, the language's own name, a confirmed
// language through the loading scene, the Game Center buttons, the rate button behind the
// parental gate, and the age.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Scene/GameObject.h"
#include "game/framework/Localization.h"
#include "game/framework/Mouse.h"
#include "game/framework/SoundEffectsStatic.h"
#include "game/frontend/FrontEndSettings.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/ParentalControl.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/ShowAndHide.h"
#include "game/online/UserInfo.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UIToggle.h"
#include "game/uikit/VEXATools.h"
#include "platform/apple/SharedApplication.h"
#include "platform/plugins/Plugins.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Transform.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/framework/TouchTestSupport.h"
#include "tests/game/frontend/FrontEndTestSupport.h"

namespace frontendtest
{
namespace settingstest
{
using Game::Control;
using Game::GameSettings;
using Game::LocalizationManager;
using Game::Setting;
using Game::UIManager;
using Game::Zone;
using ormel::support::RunFor;
using L = OrmelEngine::SystemLanguage;

brevix::String* S(const char* text)
{
    return brevix::NewStringUtf8(text);
}
std::string U(brevix::String* text)
{
    // A null string becomes a visible text, so a comparison fails with a readable message instead
    // of crashing, and null stays distinct from an empty string.
    return text != nullptr ? brevix::ToUtf8(text) : "<null>";
}

// The screen, the gate and the localisation keep their state in statics. The fixture therefore
// sets them before a test and clears them after it, and Screen builds the objects the settings
// refer to.
class SettingsTest : public frameworktest::TouchTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        plugins::ResetPlugins();
        // Marked as initialised by hand, with the language fixed to English, so that the tests
        // choose the language and the texts themselves.
        LocalizationManager::inited = true;
        LocalizationManager::lang = L::English;
        UIManager::UIZone = Zone::Main;
        GameSettings::gameSettings = nullptr;
        GameSettings::GameControl = Control::Right;
        GameSettings::rateCallback = nullptr;
        Game::UIParentalControl::parental = nullptr;
    }
    void TearDown() override
    {
        GameSettings::gameSettings = nullptr;
        GameSettings::rateCallback = nullptr;
        Game::UIParentalControl::parental = nullptr;
        // Texts loaded by Strings would otherwise stay for the next test, where a missing entry is
        // expected to show its key.
        LocalizationManager::texts = nullptr;
        LocalizationManager::inited = false;
        LocalizationManager::lang = L::English;
        UIManager::UIZone = Zone::Main;
        Game::FrontEndSettings::storePage = nullptr;
        plugins::ResetPlugins();
        TouchTest::TearDown();
    }
    // A static text of the loading scene's script, which the front end does not link.
    static brevix::String* LoadingStatic(const char* name)
    {
        // Looks the class and the field up by name at run time, and gives null when either is
        // absent, so a caller sees "<null>" through U instead of a crash.
        brevix::Class* loading = brevix::FindClass("", "LoadCircuit");
        brevix::Field* field = loading != nullptr ? brevix::ClassFieldByName(loading, name) : nullptr;
        return field != nullptr ? *static_cast<brevix::String**>(field->staticAddress) : nullptr;
    }
    template <class T>
    T* Script(const std::string& name, Vector3f at = Vector3f(0, 0, 0))
    {
        return AddScript<T>(Make(name, at));
    }
    OrmelEngine::Transform* Node(const std::string& name, Vector3f at = Vector3f(0, 0, 0))
    {
        return TouchTest::Script(Make(name, at))->get_transform();
    }
    Game::UIPopUp* Page(const std::string& name)
    {
        auto* page = Script<Game::UIPopUp>(name);
        // The centre carries its own ShowAndHide, the part that does a page's moving in and out.
        page->Center = Script<Game::ShowAndHide>(name + "Center")->get_transform();
        return page;
    }
    Game::UIButton* Button(const std::string& name)
    {
        // Built on a box, so the button has a collider to be enabled and disabled with.
        return AddScript<Game::UIButton>(Box(name, Vector3f(0, 0, 0)));
    }
    static void Strings(const char16_t* text)
    {
        // A fatal check inside a helper ends only the helper: the test goes on after a failed load
        // and is reported as failed.
        ASSERT_TRUE(LocalizationManager::ReadStrings(brevix::NewString(text), brevix::Intern(u"Test")));
    }
    // The screen as the scene holds it, then its Setup.
    GameSettings* Screen()
    {
        // Every reference is assigned before Setup, which reads the saved side, the volumes and
        // the language and places the markers and levers accordingly.
        auto* s = Script<GameSettings>("Settings");
        s->popUpLanguage = Page("Languages");
        s->wSettings = Page("Main");
        s->wHelp = Page("Help");
        s->wGameSettings = Page("GameSettingsPage");
        s->wCredits = Page("Credits");
        s->btnSettingsBack = Script<Game::ShowAndHide>("Back");
        s->btnSettingsBack->dest = OrmelEngine::Vector3{0, 50, 0};
        s->title = Script<Game::SettingsTitle>("Title");
        s->title->get_gameObject()->AddComponent<Game::ShowAndHide>()->dest = OrmelEngine::Vector3{0, 30, 0};
        s->title->iconTitle = Script<Game::UI2DSprite>("TitleIcon");
        s->title->txTitle = Script<Game::UILabel>("TitleText");
        s->tglSound = Script<Game::UIToggle>("SoundSwitch");
        s->tglMusic = Script<Game::UIToggle>("MusicSwitch");
        s->btnRateGame = Button("Rate");
        s->btnMoreGames = Button("More");
        s->btnSettings = Button("SettingsButton");
        // Switched off beforehand, so that a test finding them active knows that Setup did it.
        Game::VEXATools::SetActive(s->btnRateGame->get_gameObject(), false);
        Game::VEXATools::SetActive(s->btnMoreGames->get_gameObject(), false);
        s->txUserAge = Script<Game::UILabel>("Age");
        s->txUserLanguage = Script<Game::UILabel>("Language");
        // The scene's place is the one for Left. Right lies 215 further: -100 + 215 = 115.
        s->controlMarker = Node("ControlMarker", Vector3f(-100, 0, 0));
        // The levers' places in the scene are those for on. Off is 110 to the left, so 40 becomes
        // -70 and 60 becomes -50.
        s->leverMusic = Node("MusicLever", Vector3f(40, 0, 0));
        s->leverSounds = Node("SoundLever", Vector3f(60, 0, 0));
        s->grdCredits = Node("CreditsText", Vector3f(0, -300, 0));
        s->grdLanguages = Node("LanguageList");
        // The names have to match the language names, since the current language's item is found
        // among these children. The order counts as well: a test takes German as child 4 and
        // Spanish as child 10.
        for (const char* name : {"Arabic", "Chinese", "English", "French", "German", "Italian", "Japanese", "Korean",
                                 "Portuguese", "Russian", "Spanish", "Turkish"})
        {
            OrmelEngine::Transform* item = Node(name, Vector3f(0, 0, 0));
            item->set_parent(s->grdLanguages);
        }
        // Starts off the origin in all three axes, so being moved to an item can be seen.
        s->languageMarker = Node("LanguageMarker", Vector3f(7, 3, 2));
        s->Setup();
        // Lets the slides started by Setup come to rest, so the tests read final positions; a
        // lever takes 0.15 s.
        RunFor(0.3);
        return s;
    }
    static float LocalX(OrmelEngine::Transform* t) { return t->get_localPosition().x; }
    static bool Active(OrmelEngine::Component* c) { return Game::VEXATools::GetActive(c->get_gameObject()); }
    static bool Shown(Game::UIPopUp* page) { return Active(page); }
};

TEST_F(SettingsTest, TheControlSideComesFromTheSavedValueAndRightIsTheFirstStartsSide)
{
    struct Case
    {
        const char* saved; // null: nothing saved
        Control side;
        float markerX;
        const char* stored;
    };
    // Only "Right" or nothing at all gives Right. Another text, such as "Sideways", counts as
    // Left, and the saved value is rewritten to "Left".
    const Case cases[] = {{nullptr, Control::Right, 115.0f, "Right"},
                          {"Right", Control::Right, 115.0f, "Right"},
                          {"Left", Control::Left, -100.0f, "Left"},
                          {"Sideways", Control::Left, -100.0f, "Left"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.saved != nullptr ? c.saved : "nothing saved");
        // Setup writes the side back, so without this the first row's rule for an empty save could
        // not be seen and a row could read its predecessor's value.
        OrmelEngine::PlayerPrefs::DeleteAll();
        // The static starts on the wrong side, so the expected one can only have come from Setup.
        GameSettings::GameControl = c.side == Control::Right ? Control::Left : Control::Right;
        if (c.saved != nullptr)
            Game::CryptoPlayerPrefs::SetString(S("GameControl"), S(c.saved));
        GameSettings* s = Screen();
        EXPECT_EQ(GameSettings::GameControl, c.side);
        EXPECT_NEAR(LocalX(s->controlMarker), c.markerX, 1e-3f);
        EXPECT_EQ(U(Game::CryptoPlayerPrefs::GetString(S("GameControl"))), c.stored);
        EXPECT_FALSE(Active(s)) << "built inactive";
        EXPECT_TRUE(Active(s->btnRateGame));
        EXPECT_TRUE(Active(s->btnMoreGames));
        EXPECT_EQ(GameSettings::gameSettings, s);
        // Destroys the native object behind the script object, looked up by its instance id, and
        // then runs a frame before looking at the static that OnDestroy clears.
        DestroyObjectHighLevel(static_cast<Ormel::GameObject*>(
            PPtrToObject(s->get_gameObject()->GetInstanceID())));
        ormel::support::RunFrame(0.02);
        EXPECT_EQ(GameSettings::gameSettings, nullptr) << "OnDestroy lets go";
    }

    // The handlers switch both the static and the saved side.
    GameSettings* s = Screen();
    s->OnControlChangeLeft();
    RunFor(0.2);
    EXPECT_EQ(GameSettings::GameControl, Control::Left);
    EXPECT_NEAR(LocalX(s->controlMarker), -100.0f, 1e-3f);
    EXPECT_EQ(U(Game::CryptoPlayerPrefs::GetString(S("GameControl"))), "Left");
}

// Unlike the hub's pop-up, which counts 0.5 as on, this screen takes 0.5 as off and writes 0 back.
// Only 1 is on.
TEST_F(SettingsTest, TheSwitchesShowOnlyAFullVolumeAsOnAndWriteTheVolumesBack)
{
    OrmelEngine::PlayerPrefs::SetFloat(S("MusicVolume"), 0.5f);
    OrmelEngine::PlayerPrefs::SetFloat(S("SoundVolume"), 1.0f);
    GameSettings* s = Screen();
    EXPECT_FALSE(s->tglMusic->get_value());
    EXPECT_TRUE(s->tglSound->get_value());
    EXPECT_EQ(OrmelEngine::PlayerPrefs::GetFloat(S("MusicVolume"), -1.0f), 0.0f);
    EXPECT_EQ(OrmelEngine::PlayerPrefs::GetFloat(S("SoundVolume"), -1.0f), 1.0f);
    // Music is off, so its lever stands 110 left of the scene's place, at -70. Sound is on and its
    // lever has not moved.
    EXPECT_NEAR(LocalX(s->leverMusic), 40.0f - 110.0f, 1e-3f);
    EXPECT_NEAR(LocalX(s->leverSounds), 60.0f, 1e-3f);

    // The handler takes no argument, so the new value has to be in the switch before it is called.
    s->tglMusic->set_value(true);
    s->OnMusicChange();
    s->tglSound->set_value(false);
    s->OnSoundChange();
    // 0.1 s is within the 0.15 s slide, so the lever must be between -70 and 40; the next 0.1 s
    // takes it past the end.
    RunFor(0.1);
    EXPECT_GT(LocalX(s->leverMusic), -70.0f) << "sliding";
    EXPECT_LT(LocalX(s->leverMusic), 40.0f);
    RunFor(0.1);
    EXPECT_NEAR(LocalX(s->leverMusic), 40.0f, 1e-3f) << "in 0.15 s";
    // 60 - 110 = -50, the sound lever's off place.
    EXPECT_NEAR(LocalX(s->leverSounds), -50.0f, 1e-3f);
    EXPECT_EQ(Game::MusicStatic::get_Volume(), 1.0f);
    EXPECT_EQ(Game::SoundEffectsStatic::get_Volume(), 0.0f);
}

TEST_F(SettingsTest, TheScreenOpensOnceAndBackClosesItAfterThePagesHide)
{
    GameSettings* s = Screen();
    // A zone other than the default Main, so that returning to it shows the remembered zone is
    // used.
    UIManager::UIZone = Zone::Tournament;
    GameSettings::Show();
    EXPECT_EQ(UIManager::UIZone, Zone::Settings);
    EXPECT_TRUE(Active(s));
    EXPECT_FALSE(s->btnSettings->get_isEnabled()) << "cannot be pressed twice";
    EXPECT_TRUE(s->btnSettingsBack->visible);
    // The zone is already Settings at this point. Were the second call carried out, it would store
    // Settings as the zone to return to, and back would never leave the screen.
    GameSettings::Show(); // already open: nothing, the zone to go back to is kept
    EXPECT_EQ(s->provZone, Zone::Tournament);
    RunFor(1.0);

    s->OnClickBack();
    // The zone and the back button change in the same call, but the object stays active until the
    // page has moved out. At 0.2 s it is still there, at 0.4 s it is closed.
    EXPECT_EQ(UIManager::UIZone, Zone::Tournament);
    EXPECT_FALSE(s->btnSettingsBack->visible);
    RunFor(0.2);
    EXPECT_TRUE(Active(s)) << "still hiding";
    RunFor(0.2);
    EXPECT_FALSE(Active(s)) << "closed after the page's 0.25 s";
    EXPECT_TRUE(s->btnSettings->get_isEnabled());
}

// Credits can be opened from two pages, so the screen has to remember where they came from. Both
// ways are walked, and the title is checked at each stop because it is hidden on the main page
// only.
TEST_F(SettingsTest, CreditsReturnToThePageTheyCameFromAndReopenedCreditsResumeTheirScroll)
{
    // Only two entries are loaded. The help page's title has none, which is used further down.
    Strings(u"<s id=\"settings\">Game settings</s><s id=\"setCred\">Credits</s>");
    GameSettings* s = Screen();
    GameSettings::Show();
    RunFor(0.5);
    s->OnClickSettingsGame();
    EXPECT_EQ(GameSettings::SettingsArea, Setting::GameSettings);
    EXPECT_EQ(U(s->title->txTitle->get_text()), "Game settings");
    RunFor(0.5);
    s->OnClickCredits();
    EXPECT_EQ(GameSettings::SettingsArea, Setting::Credits);
    EXPECT_EQ(U(s->title->txTitle->get_text()), "Credits");
    RunFor(3.0);
    // Kept to compare with later. The text starts at -300 and, after 3 s, has to be on its way but
    // still below 14.
    const float scrolled = s->grdCredits->get_position().y;
    EXPECT_GT(scrolled, -300.0f) << "the credits scroll up";
    EXPECT_LT(scrolled, 14.0f);

    s->OnClickBack();
    EXPECT_EQ(GameSettings::SettingsArea, Setting::GameSettings);
    EXPECT_EQ(U(s->title->txTitle->get_text()), "Game settings");
    EXPECT_TRUE(s->title->h->visible);
    // Long enough for the pages to change and for a scroll that was not paused to move clearly
    // past the tolerance of 0.5.
    RunFor(1.0);
    EXPECT_TRUE(Shown(s->wGameSettings));
    EXPECT_FALSE(Shown(s->wCredits));
    EXPECT_NEAR(s->grdCredits->get_position().y, scrolled, 0.5f) << "paused";

    s->OnClickCredits();
    // Kept short, so that a restart would still be near -300 and fail. A position above the stored
    // one means that the scroll went on from there.
    RunFor(0.1);
    EXPECT_GT(s->grdCredits->get_position().y, scrolled) << "resumed, not restarted";

    // Opened from the main page, back returns there without a title; so does back from help.
    s->OnClickBack();
    // Follows the first back without a frame between them. The area changes inside the call, so
    // the first leads from the credits to the game settings and this one from there to the main
    // page.
    s->OnClickBack();
    EXPECT_EQ(GameSettings::SettingsArea, Setting::Main);
    EXPECT_FALSE(s->title->h->visible);
    s->OnClickHelp();
    EXPECT_EQ(GameSettings::SettingsArea, Setting::Helps);
    EXPECT_TRUE(s->title->h->visible);
    EXPECT_EQ(U(s->title->txTitle->get_text()), "help") << "a missing entry shows its key";
    RunFor(0.5);
    s->OnClickBack();
    EXPECT_EQ(GameSettings::SettingsArea, Setting::Main);
    EXPECT_FALSE(s->title->h->visible);
    RunFor(0.5);
    EXPECT_FALSE(Shown(s->wHelp));
    // Gives the help page and the main page time to finish changing places before the credits are
    // opened from the main page.
    RunFor(0.5);
    s->OnClickCredits();
    RunFor(0.5);
    s->OnClickBack();
    EXPECT_EQ(GameSettings::SettingsArea, Setting::Main);
    EXPECT_FALSE(s->title->h->visible);
    RunFor(1.0);
    EXPECT_TRUE(Shown(s->wSettings));
    EXPECT_TRUE(Active(s)) << "back from the credits leaves the screen open";
}

// Two steps are kept apart: a tap on an item only marks it, and the language changes when the
// choice is confirmed.
TEST_F(SettingsTest, TheLanguageListTakesTapsNotDragsAndShowsEachLanguagesOwnName)
{
    struct Case
    {
        L language;
        const char* shown;
        bool ownFont;
    };
    // The rows cover three situations: Korean has an item in the list and a text of its own, Dutch
    // has no item, and French has an item but no text, so its enumeration name is shown.
    const Case cases[] = {{L::Korean, "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4", true},
                          {L::Dutch, "Dutch", false},
                          {L::French, "French", false}}; // no "fr" entry: the enumeration's name
    for (const Case& c : cases)
    {
        SCOPED_TRACE(U(brevix::detail::EnumValueText(brevix::ClassOf<L>(), (int64_t)c.language)));
        // Set before the screen is built, since Setup takes the name and the list's item from it.
        LocalizationManager::lang = c.language;
        Strings(u"<s id=\"ko\" font=\"Hangul\">\uD55C\uAD6D\uC5B4</s>");
        GameSettings* s = Screen();
        EXPECT_EQ(U(s->txUserLanguage->get_text()), c.shown);
        if (c.language == L::Korean)
        {
            EXPECT_EQ(U(s->currentLanguage->get_name()), "Korean") << "the list's item of the language";
            EXPECT_EQ(s->languageMarker->get_parent(), s->currentLanguage);
        }
        if (c.language == L::Dutch)
        {
            EXPECT_EQ(s->currentLanguage, nullptr) << "no item: the marker stays";
        }
        // The screen of this round goes away before the next one registers itself as the current
        // screen.
        DestroyObjectHighLevel(static_cast<Ormel::GameObject*>(PPtrToObject(s->get_gameObject()->GetInstanceID())));
    }

    LocalizationManager::lang = L::English;
    GameSettings* s = Screen();
    OrmelEngine::Transform* spanish = s->grdLanguages->GetChild(10);
    OrmelEngine::Transform* german = s->grdLanguages->GetChild(4);
    // The distance the touch has travelled decides: 25 counts as a drag and is ignored, 20 still
    // counts as a tap.
    Game::Mouse::get_GetTouch()->distPosMag = 25.0f;
    s->OnLanguageChanged(spanish);
    EXPECT_EQ(U(s->currentLanguage->get_name()), "English") << "a drag of the list is no choice";
    Game::Mouse::get_GetTouch()->distPosMag = 20.0f;
    s->OnLanguageChanged(german);
    EXPECT_EQ(s->currentLanguage, german);
    // The marker is attached to the chosen item and its local height set to 0, so it stands level
    // with that item wherever the list is scrolled. It started at height 3.
    EXPECT_EQ(s->languageMarker->get_parent(), german);
    EXPECT_EQ(s->languageMarker->get_localPosition().y, 0.0f);

    // German is marked but not confirmed, so the label follows the language in force, here
    // Italian, and not the mark.
    LocalizationManager::lang = L::Italian;
    GameSettings::UpdateLanguage();
    EXPECT_EQ(U(s->txUserLanguage->get_text()), "Italian");

    // Confirmed: the scene now loaded reloads through the loading scene with the language.
    LogRecorder log;
    // Confirming takes the marked item, German, although the language in force has meanwhile been
    // set to Italian.
    s->ChangeLanguage();
    EXPECT_EQ(U(s->txUserLanguage->get_text()), "German");
    EXPECT_EQ(UIManager::UIZone, Zone::Main);
    ASSERT_NE(brevix::FindClass("", "LoadCircuit"), nullptr) << "the game's loading scene is part of the game";
    EXPECT_EQ(log.CountContaining("is not part of this game"), 0) << log.Texts();
    // The loading scene is handed the language's name and the scene to load, which is the one
    // already loaded, so the game comes back to the same place in the new language.
    EXPECT_EQ(U(LoadingStatic("NewLanguage")), "German");
    EXPECT_EQ(U(LoadingStatic("levelName")), U(OrmelEngine::Application::get_loadedLevelName()));
}

// Each Game Center tap sends a promotions request, signed in or not; only the opening of the view
// depends on the sign-in. The rate button is tested apart, because it reaches the store through
// the gate's callback.
TEST_F(SettingsTest, GameCenterButtonsAskThePromotionsFirstAndTheRateButtonOpensTheStoreOnlyThroughTheGate)
{
    GameSettings* s = Screen();
    for (bool signedIn : {false, true})
    {
        SCOPED_TRACE(signedIn ? "signed in" : "not signed in");
        // Clears the calls and the sign-in state of the round before, so it has to come before the
        // state is set.
        plugins::ResetPlugins();
        plugins::GameServiceSetPlayerAuthenticated(signedIn);
        LogRecorder log;
        s->OnClickLeaderboards();
        s->OnClickAchievements();
        std::vector<std::string> calls;
        // Keeps only the two kinds of call whose order matters here; others, such as sign-in
        // queries, are left out.
        for (const std::string& call : plugins::PluginCalls())
            if (call.find("sendContentRequest") != std::string::npos || call.find("showGameCenter") != std::string::npos)
                calls.push_back(call);
        // Built in the order of the taps: request, view 0 for the leaderboards, request, view 1
        // for the achievements. Signed out, just the two requests remain and each tap logs its own
        // line instead.
        std::vector<std::string> expected = {"promotions sendContentRequest game_gamecenter 0 1"};
        if (signedIn)
            expected.push_back("service showGameCenterViewController 0");
        expected.push_back("promotions sendContentRequest game_gamecenter 0 1");
        if (signedIn)
            expected.push_back("service showGameCenterViewController 1");
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(log.CountContaining("Leaderboards: You are not logged in GC"), signedIn ? 0 : 1) << log.Texts();
        EXPECT_EQ(log.CountContaining("Achievements: You are not logged in GC"), signedIn ? 0 : 1);
    }

    // The gate gets the rate action, one object for every tap; only the action opens the store.
    Game::UIParentalControl* gate =
        MakeGate([this](const std::string& name) { return TouchTest::Script(Make(name, Vector3f(0, 0, 0))); });
    // The handler is a lambda without captures, so it can write only to something static. A static
    // also outlives a run of the test, hence the clearing.
    static std::vector<std::string> opened;
    opened.clear();
    apple::SetOpenURLHandler([](const char* url) { opened.push_back(url); });
    Game::FrontEndSettings::storePage = S("https://store.test/app/kart");
    s->OnClickRate();
    brevix::Action* first = gate->CallBack;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(opened.empty()) << "nothing before the gate is passed";
    // A second tap must hand the gate the same action object, so repeated taps do not pile up new
    // ones.
    s->OnClickRate();
    EXPECT_EQ(gate->CallBack, first) << "made once";
    // Stands in for passing the gate: invoking the stored action is what opens the page, and
    // exactly once despite the two taps.
    first->Invoke();
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.test/app/kart"});
    // The handler is process-wide and would go on collecting addresses from later tests.
    apple::SetOpenURLHandler(nullptr);
}

TEST_F(SettingsTest, AnEnteredAgeShowsAndValidatesAndTheMaximumAgeIsSaved)
{
    GameSettings::UpdateAge(); // no screen: nothing
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(S("AgeValidated")), 0);
    GameSettings* s = Screen();
    // Setup has switched the button on, so it is hidden again to show that an update of the age
    // brings it back.
    Game::VEXATools::SetActive(s->btnRateGame->get_gameObject(), false);
    Game::UserInfo::set_Age(9);
    GameSettings::UpdateAge();
    EXPECT_EQ(U(s->txUserAge->get_text()), "9");
    EXPECT_TRUE(Active(s->btnRateGame));
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(S("AgeValidated")), 1);
    // With nothing saved the limit is 13. Setting it writes the new value to the save at once, as
    // the last check reads it from there.
    EXPECT_EQ(GameSettings::get_MaxAge(), 13);
    GameSettings::set_MaxAge(16);
    EXPECT_EQ(GameSettings::get_MaxAge(), 16);
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(S("MaxAge")), 16);
}

// The age button opens the main UI's age pop-up, and outside the main UI scene nothing.
TEST_F(SettingsTest, TheAgeButtonOpensTheMainUIsAgePopUp)
{
    GameSettings* s = Screen();
    // With no manager there is no pop-up to open, and the click has to return without touching
    // one.
    UIManager::uiManager = nullptr;
    s->OnClickChangeAge();
    auto* manager = Script<UIManager>("Manager");
    manager->popUpAge = Page("AgePopUp");
    // Hidden first, so that finding it shown afterwards is the click's doing.
    Game::VEXATools::SetActive(manager->popUpAge->get_gameObject(), false);
    UIManager::uiManager = manager;
    s->OnClickChangeAge();
    RunFor(0.3);
    EXPECT_TRUE(Shown(manager->popUpAge));
    // The fixture's TearDown does not clear this static, so the test does it, before the manager
    // it points to is destroyed.
    UIManager::uiManager = nullptr;
}
} // namespace settingstest
} // namespace frontendtest
