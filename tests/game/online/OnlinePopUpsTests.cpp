// The hub's version check and the main UI's display-name picker against a loopback game server:
// which version replies open the pop-up (once a build), its failure, its width on the screens of
// the devices and its two buttons; the picker's words from the service or from the game's own
// list, its arrows, the chosen name, the lists it refuses and the list with no word at all.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/ScriptBindings/Random.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "game/GameScripts.h"
#include "game/framework/BasicButton.h"
#include "game/frontend/FrontEndSettings.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/ShowAndHide.h"
#include "game/online/ToonUserName.h"
#include "game/online/UserInfo.h"
#include "game/online/VersionUpdate.h"
#include "game/online/Web.h"
#include "game/save/GhostPrefs.h"
#include "game/uikit/UILabel.h"
#include "platform/apple/SharedApplication.h"
#include "scriptapi/Core/Transform.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/WebRequest/WebRequestTestSupport.h"
#include "tests/game/framework/TouchTestSupport.h"
#include "tests/game/online/FakeGameServer.h"

namespace onlinetest
{
namespace popupstest
{
using fakeserver::FakeAnswer;
using Fake = fakeserver::FakeGameServer;
using Game::ToonUserName;
using Game::VersionUpdate;
using Game::Web;
using Lines = std::vector<std::string>;

brevix::String* T(const std::string& text)
{
    return brevix::NewStringUtf8(text);
}

// Null is shown as "<null>", so an unset text cannot pass for an empty one.
std::string U(brevix::String* text)
{
    return text == nullptr ? std::string("<null>") : brevix::ToUtf8(text);
}

// A word list as the service sends it.
std::string List(const Lines& words)
{
    std::string rows;
    for (const std::string& word : words)
        rows += "<ROW>" + word + "</ROW>";
    return "<DATAPACKET><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
}

// The URL handler is a lambda without captures, so it can reach the record of opened pages only
// through something static like this.
Lines& Opened()
{
    static Lines urls;
    return urls;
}

// Each test works through static fields of the game classes and one local server, so the fixture
// has to put all of them back. Replies are queued before the call that asks for them, and frames
// are then run until the effect shows.
class OnlinePopUpsTest : public frameworktest::TouchTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        // Also done at the start, because these statics may still hold what an earlier test of the
        // same process left there.
        Reset();
        Web::settingsLoaded = true;
        // Both services point at the same local server, which tells them apart by path. Marking
        // the settings as loaded goes with giving the addresses by hand.
        Web::gameServerBase = Web::displayNameServiceBase = T(m_Fake.Base());
        m_Web = AddScript<Web>(Make("Web", Vector3f(0, 0, 0)));
        m_Loader = Script(Make("Loader", Vector3f(0, 0, 0)));
        Game::LoaderSpinner::mainUI = m_Loader;
        Opened().clear();
        apple::SetOpenURLHandler([](const char* url) { Opened().push_back(url); });
        // A fixed seed makes the scripting random numbers the same in each run, so a failure can
        // be repeated.
        GetScriptingRand().SetSeed(7);
    }
    void TearDown() override
    {
        apple::SetOpenURLHandler(nullptr);
        // The entry is taken out of the resource container before its asset is destroyed; the
        // other way round, the container would for a while refer to an object that is gone.
        if (ResourceManager* resources = GetResourceManagerPtr())
            resources->m_Container.erase("displaynames");
        for (TextAsset* asset : m_Assets)
            DestroyObjectHighLevel(asset);
        Reset();
        TouchTest::TearDown();
    }
    static void Reset()
    {
        // Handlers left on these static events would belong to scripts of a finished test and
        // could be called by a request of the next one.
        Web::GetNamesSuccess = Web::GetNamesFail = Web::GetVersionSuccess = Web::GetVersionFail = nullptr;
        Web::gameServerBase = Web::displayNameServiceBase = Web::storePageAddress = nullptr;
        Game::LoaderSpinner::mainUI = nullptr;
        ToonUserName::pending = nullptr;
        VersionUpdate::instance = nullptr;
        frameworktest::FrameworkProbe::Lines().clear();
    }

    // The game's own list, the text resource "DisplayNames".
    void BuiltInList(const std::string& text)
    {
        auto* asset =
            static_cast<TextAsset*>(CreateObjectOfClass(kClassTextAsset, 0, kMemBaseObject, kCreateObjectDefault));
        asset->AssignScriptText(text);
        m_Assets.push_back(asset);
        // The key is in lower case although the resource is called "DisplayNames"; TearDown erases
        // it by the same lower-case key.
        GetResourceManagerPtr()->m_Container.insert({"displaynames", PPtr<Object>(asset)});
    }

    // Frames until the condition holds (about five seconds at most), then a few more so that a
    // request that should not come would have come.
    static bool RunUntil(const std::function<bool()>& done)
    {
        // The condition is tested before each frame, so one that already holds costs only the 20
        // closing frames. Those run in any case, also when the wait has failed.
        bool met = false;
        for (int frame = 0; frame < 500 && !(met = done()); ++frame)
            Step();
        for (int frame = 0; frame < 20; ++frame)
            Step();
        // A condition that held once counts, even if the closing frames undid it. If it never
        // held, it gets a last chance after them.
        return met || done();
    }
    static void Step()
    {
        // A reply needs both halves: the run loop moves the transfer along and the game frame lets
        // the scripts act on it. Running frames alone would leave requests open.
        ormel::support::RunFrame(0.02);
        webtest::RunLoopWhileTransfersOpen(0.005);
    }
    static void ScreenSize(int width, int height)
    {
        // The size is kept in more than one place: the screen manager, the device's view where
        // there is one, and the render window. All are set together so that code reading any of
        // them sees the same screen.
        ScreenManager& screen = GetScreenManager();
        screen.SetScreenSize((float)width, (float)height);
        if (auto* device = dynamic_cast<ScreenManagerIPhone*>(&screen))
            device->ReportViewSurfaceSize(width, height, device->GetScreenOrientation());
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, (float)width, (float)height));
    }
    // Reads the object's own switch and not that of its parents, which is the one the pop-ups turn
    // on and off.
    static bool Active(OrmelEngine::Component* c) { return c->get_gameObject()->get_activeSelf(); }

    // The hub's version pop-up for build 1.5, inactive as the scene holds it, with a panel of
    // scale (2, 3, 1).
    VersionUpdate* VersionPopUp(float build = 1.5f)
    {
        Ormel::GameObject* holder = Make("Version", Vector3f(0, 0, 0));
        // Switched off before the script is added, so the script is not run while its panel and
        // buttons are still unset. Each call builds a new pop-up, as a new start of the game
        // would.
        Script(holder)->SetActive(false);
        auto* popUp = AddScript<VersionUpdate>(holder);
        popUp->center = Script(Make("Center", Vector3f(0, 0, 0)));
        popUp->center->get_transform()->set_localScale(OrmelEngine::Vector3{2.0f, 3.0f, 1.0f});
        popUp->bg = Script(Make("Backdrop", Vector3f(0, 0, 0), {kClassMeshRenderer}));
        popUp->btnClose = AddScript<Game::BasicButton>(Make("Close", Vector3f(0, 0, 0)));
        popUp->btnGetNewVersion = AddScript<Game::BasicButton>(Make("Store", Vector3f(0, 0, 0)));
        popUp->currentVersion = build;
        return popUp;
    }

    // The main UI's picker, closed as the scene holds it.
    ToonUserName* Picker()
    {
        Ormel::GameObject* holder = Make("Picker", Vector3f(0, 0, 0));
        Script(holder)->SetActive(false);
        auto* picker = AddScript<ToonUserName>(holder);
        // The pop-up component sits on the same object as the picker, so the state of that one
        // object tells whether the picker is open.
        picker->popUp = AddScript<Game::UIPopUp>(holder);
        picker->popUp->Center = AddScript<Game::ShowAndHide>(Make("PickerCenter", Vector3f(0, 0, 0)))->get_transform();
        picker->name1 = AddScript<Game::UILabel>(Make("Name1", Vector3f(0, 0, 0)));
        picker->name2 = AddScript<Game::UILabel>(Make("Name2", Vector3f(0, 0, 0)));
        picker->name3 = AddScript<Game::UILabel>(Make("Name3", Vector3f(0, 0, 0)));
        return picker;
    }
    brevix::Action* Callback()
    {
        // The handler leads to the probe, which writes the line "hit". Counting those lines shows
        // how often the callback ran.
        return ProbeHandler<brevix::Action>(Probe(), "Hit", 0);
    }
    static Lines Labels(ToonUserName* picker)
    {
        return {U(picker->name1->get_text()), U(picker->name2->get_text()), U(picker->name3->get_text())};
    }
    static Lines Words(ToonUserName* picker)
    {
        // Copies the picker's current list in its own order; the arrow indexes refer to positions
        // in this list.
        Lines words;
        for (int32_t i = 0; i < picker->Names->get_Count(); ++i)
            words.push_back(U(picker->Names->get_Item(i)));
        return words;
    }
    size_t NameRequests() const
    {
        // Counts the requests for names alone, since the server records those of every path.
        size_t count = 0;
        for (const fakeserver::FakeRequest& request : m_Fake.Requests())
            count += request.path == Fake::kDisplayNames ? 1 : 0;
        return count;
    }

    // Being a member, the server is destroyed only after TearDown, so it outlives the scripts that
    // send it requests.
    Fake m_Fake;
    Web* m_Web = nullptr;
    OrmelEngine::GameObject* m_Loader = nullptr;
    // Kept so that TearDown can destroy the assets made by BuiltInList.
    std::vector<TextAsset*> m_Assets;
};

// ---- The version check ----------------------------------------------------------------------

TEST_F(OnlinePopUpsTest, OnlyAVersionOtherThanTheBuildsOpensThePopUpAndOnlyOnceABuild)
{
    // The pop-up opens when the reply differs from the build's 1.5 and the saved number is not yet
    // 1.5. A reply of 2.0 with 0 saved opens it and stores 1.5, the build's own version and not
    // the server's. The numbers used are exact in binary, so comparing them for equality is sound.
    struct Case
    {
        const char* what;
        std::string reply;
        float saved;
        bool opens;
        float savedAfter;
    } cases[] = {
        {"the build's version", "{\"version\":1.5}", 0.0f, false, 0.0f},
        {"a newer version", "{\"version\":2.0}", 0.0f, true, 1.5f},
        {"an older version", "{\"version\":1.25}", 1.0f, true, 1.5f},
        {"already told for this build", "{\"version\":2.0}", 1.5f, false, 1.5f},
        {"no version member reads 0", "{\"success\":true}", 0.0f, true, 1.5f},
        {"a body that is no JSON reads 0", "<html>moved</html>", 0.0f, true, 1.5f},
    };
    for (const Case& c : cases)
    {
        // Written for each case, because the number saved by the case before would otherwise
        // decide whether the pop-up opens.
        Game::GhostPrefs::SetFloat(T("AppVersion"), c.saved);
        m_Fake.Queue(Fake::kVersion, FakeAnswer::Body(c.reply));
        VersionUpdate* popUp = VersionPopUp();
        popUp->Setup();
        EXPECT_EQ(VersionUpdate::instance, popUp) << c.what;
        // Waits for the event to be emptied and not for the pop-up, since that happens in the
        // cases where nothing opens as well.
        ASSERT_TRUE(RunUntil([] { return Web::GetVersionSuccess == nullptr; })) << c.what;
        EXPECT_EQ(Active(popUp), c.opens) << c.what;
        // The default of -1 tells a number that was never saved from a saved 0.
        EXPECT_EQ(Game::GhostPrefs::GetFloat(T("AppVersion"), -1.0f), c.savedAfter) << c.what;
        EXPECT_EQ(Web::GetVersionFail, nullptr) << c.what << ": both events emptied";
    }

    // The next start of the same build opens nothing, whatever the server says.
    m_Fake.Queue(Fake::kVersion, FakeAnswer::Body("{\"version\":3.0}"));
    VersionUpdate* again = VersionPopUp();
    again->Setup();
    ASSERT_TRUE(RunUntil([] { return Web::GetVersionSuccess == nullptr; }));
    EXPECT_FALSE(Active(again));
    // Six cases and this last start make seven requests: the server is asked each time, also when
    // the player has already been told.
    EXPECT_EQ(m_Fake.RequestCount(), 7u);
}

TEST_F(OnlinePopUpsTest, AFailedVersionRequestIsLoggedOnceAndShowsNothing)
{
    LogRecorder log;
    m_Fake.Stand(Fake::kVersion, FakeAnswer::HttpError(500, "Internal Server Error"));
    VersionUpdate* popUp = VersionPopUp();
    popUp->Setup();
    ASSERT_TRUE(RunUntil([] { return Web::GetVersionFail == nullptr; }));
    EXPECT_FALSE(Active(popUp));
    EXPECT_EQ(Web::GetVersionSuccess, nullptr);
    // The frames that RunUntil adds after its condition give a second request time to arrive,
    // which makes the count of one meaningful.
    EXPECT_EQ(m_Fake.RequestCount(), 1u) << "no retry";
    EXPECT_EQ(log.CountContaining("You can't request version: Cant load this: 500"), 1) << log.Texts();
    // A failed check saves nothing, so the next start can still tell the player about a new
    // version.
    EXPECT_EQ(Game::GhostPrefs::GetFloat(T("AppVersion"), -1.0f), -1.0f);
}

TEST_F(OnlinePopUpsTest, ThePanelIsWidenedByTheScreensShapeOnlyAcross)
{
    // In landscape the factor is 1.5 divided by width over height. 960 by 640 has the ratio 1.5
    // and gives 1; 1024 by 768 has 1.333 and gives 1.125; 1136 by 640 has 1.775 and gives about
    // 0.845, which makes the panel narrower.
    EXPECT_FLOAT_EQ(VersionUpdate::WidthFactor(960, 640), 1.0f);
    EXPECT_FLOAT_EQ(VersionUpdate::WidthFactor(1024, 768), 1.125f);
    EXPECT_NEAR(VersionUpdate::WidthFactor(1136, 640), 0.845f, 0.001f);
    EXPECT_FLOAT_EQ(VersionUpdate::WidthFactor(768, 1024), 1.0f) << "portrait: 0.75 / (w / h)";
    // The size has to be set before Setup, which is where the panel is scaled.
    ScreenSize(1024, 768);
    VersionUpdate* popUp = VersionPopUp();
    popUp->Setup();
    OrmelEngine::Vector3 scale = popUp->center->get_transform()->get_localScale();
    // The panel's 2 times 1.125 is 2.25, while its height stays at 3. The widened scale is also
    // kept in the scale field, which the opening animation ends at.
    EXPECT_FLOAT_EQ(scale.x, 2.25f);
    EXPECT_FLOAT_EQ(scale.y, 3.0f);
    EXPECT_FLOAT_EQ(popUp->scale.x, 2.25f);
}

TEST_F(OnlinePopUpsTest, TheStoreButtonOpensTheHttpsStorePageAndLeavesThePopUpOpenTheCloseButtonHidesIt)
{
    m_Fake.Queue(Fake::kVersion, FakeAnswer::Body("{\"version\":9}"));
    VersionUpdate* popUp = VersionPopUp();
    popUp->Setup();
    ASSERT_TRUE(RunUntil([&] { return Active(popUp); }));
    // The 20 frames after the condition was met amount to 0.4 seconds of game time, enough for the
    // opening animation to end.
    OrmelEngine::Vector3 shown = popUp->center->get_transform()->get_localScale();
    EXPECT_NEAR(shown.x, popUp->scale.x, 0.01f) << "sprung in to its scale";

    // A plain http page, an app scheme and an empty address are all turned down, so the scheme
    // must be exactly https.
    for (const char* refused : {"http://store.test/kart", "itms-apps://store.test/kart", ""})
    {
        Web::storePageAddress = T(refused);
        popUp->btnGetNewVersion->onClick->Invoke();
    }
    EXPECT_TRUE(Opened().empty()) << "only an https page is opened";
    Web::storePageAddress = T("https://store.test/app/kart");
    popUp->btnGetNewVersion->onClick->Invoke();
    EXPECT_EQ(Opened(), Lines{"https://store.test/app/kart"});
    // The condition never holds, so this simply runs all the frames, far longer than closing
    // takes. A pop-up that was on its way out would be gone by then.
    RunUntil([] { return false; });
    EXPECT_TRUE(Active(popUp)) << "the store button leaves it open";

    popUp->btnClose->onClick->Invoke();
    // Closing starts an animation, and the object is switched off only at its end; the scale near
    // 0 below confirms that it shrank first.
    EXPECT_TRUE(Active(popUp)) << "it shrinks first";
    ASSERT_TRUE(RunUntil([&] { return !Active(popUp); }));
    OrmelEngine::Vector3 hidden = popUp->center->get_transform()->get_localScale();
    EXPECT_NEAR(hidden.x, 0.0f, 0.01f);
}

TEST_F(OnlinePopUpsTest, TheStorePageIsASettingBesideTheServerAddresses)
{
    // Settings are lines of a name, an equals sign and a value. Two lines are given to show that
    // the store page is read alongside another setting.
    EXPECT_TRUE(Web::ApplySettings(T("gameServerBase = https://game.test\nstorePageAddress = https://store.test/k\n")));
    EXPECT_EQ(U(Web::storePageAddress), "https://store.test/k");
}

// ---- The display-name picker ----------------------------------------------------------------

TEST_F(OnlinePopUpsTest, TheServicesWordsOpenThePickerTheArrowsWrapAndConfirmingStoresTheName)
{
    m_Fake.Queue(Fake::kDisplayNames, FakeAnswer::Body(List({"Brave", "Turbo", "Pim", "Zip"})));
    ToonUserName* picker = Picker();
    picker->SelectUserName(Callback());
    // Looked at before any frame has run, so the indicator must come on within the call itself.
    EXPECT_TRUE(m_Loader->get_activeSelf()) << "the loading indicator while asking";
    ASSERT_TRUE(RunUntil([&] { return Active(picker); }));
    EXPECT_FALSE(m_Loader->get_activeSelf());
    EXPECT_EQ(Web::GetNamesSuccess, nullptr);
    EXPECT_EQ(Web::GetNamesFail, nullptr);
    // The list keeps the service's order, which the index checks below rely on.
    EXPECT_EQ(Words(picker), (Lines{"Brave", "Turbo", "Pim", "Zip"}));
    const Lines words = Words(picker);
    // The three starting positions are the picker's own choice, so the labels are checked against
    // its indexes and not against fixed words.
    EXPECT_EQ(Labels(picker),
              (Lines{words[picker->indexName1], words[picker->indexName2], words[picker->indexName3]}));
    EXPECT_FALSE(picker->name1->get_supportEncoding()) << "plain text";

    // The index is set by hand to reach the edge: from 0, Down goes to 3, the last of four words,
    // and Up then goes back to 0.
    picker->indexName1 = 0;
    picker->DownNames1();
    EXPECT_EQ(picker->indexName1, 3);
    EXPECT_EQ(U(picker->name1->get_text()), "Zip") << "Down on the first shows the last";
    picker->UpNames1();
    EXPECT_EQ(U(picker->name1->get_text()), "Brave") << "Up on the last shows the first";
    // The second name goes from 1 up to 2, "Pim". The third goes from 3 up to 0, then down to 3
    // and down again to 2, also "Pim": the same word may be chosen twice.
    picker->indexName2 = 1;
    picker->UpNames2();
    picker->indexName3 = 3;
    picker->UpNames3();
    picker->DownNames3();
    picker->DownNames3();
    EXPECT_EQ(Labels(picker), (Lines{"Brave", "Pim", "Pim"}));

    EXPECT_TRUE(frameworktest::FrameworkProbe::Lines().empty()) << "no callback before confirming";
    picker->OnNameSelected();
    // The three words are joined by single spaces and stored as the user name, and the flag in the
    // next line records that a name has been chosen.
    EXPECT_EQ(U(Game::UserInfo::get_userName()), "Brave Pim Pim");
    EXPECT_EQ(Game::GhostPrefs::GetInt(T("ToonUserName"), 0), 1);
    EXPECT_EQ(frameworktest::FrameworkProbe::Lines(), Lines{"hit"});
    // The callback and the list are let go at once on confirming, before the closing animation has
    // ended.
    EXPECT_EQ(picker->Callback, nullptr);
    EXPECT_EQ(picker->Names->get_Count(), 0);
    ASSERT_TRUE(RunUntil([&] { return !Active(picker); })) << "it closes";
    // Asked again after the picker has closed, as the end of the animation must not call the
    // callback a second time.
    EXPECT_EQ(frameworktest::FrameworkProbe::Lines(), Lines{"hit"}) << "once";
    EXPECT_EQ(NameRequests(), 1u);
}

TEST_F(OnlinePopUpsTest, AOneWordListShowsItThriceAndTheArrowsKeepIt)
{
    m_Fake.Queue(Fake::kDisplayNames, FakeAnswer::Body(List({"Solo"})));
    ToonUserName* picker = Picker();
    picker->SelectUserName(Callback());
    ASSERT_TRUE(RunUntil([&] { return Active(picker); }));
    // With one word each step wraps onto index 0 again, so the index never leaves the list.
    picker->UpNames1();
    picker->DownNames2();
    picker->UpNames3();
    picker->UpNames3();
    EXPECT_EQ(Labels(picker), (Lines{"Solo", "Solo", "Solo"}));
    picker->OnNameSelected();
    EXPECT_EQ(U(Game::UserInfo::get_userName()), "Solo Solo Solo");
}

TEST_F(OnlinePopUpsTest, AFailedServiceOrAListItCannotUseFallsBackToTheGamesOwnWords)
{
    // These words differ from the ones in the answers, so the picker's list shows where it came
    // from.
    BuiltInList(List({"Kiwi", "Roo"}));
    struct Case
    {
        const char* what;
        // The answers fail at different stages: the request itself, the XML, the expected
        // elements, and lastly the words, where a blank text or a row holding only an element
        // leaves nothing usable. In the last case the name depends on an entity that points to a
        // file, and the picker must show the game's words and not that file's content.
        FakeAnswer answer;
    } cases[] = {
        {"a transport failure", FakeAnswer::HttpError(503, "Service Unavailable")},
        {"a dropped connection", FakeAnswer::Dropped()},
        {"not XML", FakeAnswer::Body("{\"names\":[\"a\"]}")},
        {"cut short", FakeAnswer::Body("<DATAPACKET><ROWDATA><ROW>Bra")},
        {"no DATAPACKET", FakeAnswer::Body("<PACKET><ROWDATA><ROW>Brave</ROW></ROWDATA></PACKET>")},
        {"an empty DATAPACKET", FakeAnswer::Body("<DATAPACKET/>")},
        {"only empty names", FakeAnswer::Body(List({"", "   ", "<X/>"}))},
        {"an entity from outside",
         FakeAnswer::Body("<!DOCTYPE d [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>" + List({"&x;"}))},
    };
    for (const Case& c : cases)
    {
        frameworktest::FrameworkProbe::Lines().clear();
        // The server's record grows over all the cases, so each one is measured from its own
        // starting count.
        const size_t before = NameRequests();
        m_Fake.Queue(Fake::kDisplayNames, c.answer);
        ToonUserName* picker = Picker();
        picker->SelectUserName(Callback());
        ASSERT_TRUE(RunUntil([&] { return Active(picker); })) << c.what;
        EXPECT_EQ(Words(picker), (Lines{"Kiwi", "Roo"})) << c.what;
        EXPECT_FALSE(m_Loader->get_activeSelf()) << c.what;
        EXPECT_EQ(NameRequests(), before + 1) << c.what << ": no retry";
        EXPECT_EQ(Web::GetNamesSuccess, nullptr) << c.what;
        EXPECT_EQ(Web::GetNamesFail, nullptr) << c.what;
        // Falling back is not a choice made by the player, so the callback has to wait until a
        // name is confirmed.
        EXPECT_TRUE(frameworktest::FrameworkProbe::Lines().empty()) << c.what;
    }

    // No client at all: the game's words at once, with nothing sent.
    OrmelEngine::Object::DestroyImmediate(m_Web->get_gameObject());
    ASSERT_EQ(Web::Traveler, nullptr);
    const size_t before = m_Fake.RequestCount();
    ToonUserName* picker = Picker();
    picker->SelectUserName(Callback());
    // No frame has been run, so the picker must have opened inside SelectUserName.
    EXPECT_TRUE(Active(picker));
    EXPECT_FALSE(m_Loader->get_activeSelf());
    EXPECT_EQ(Words(picker), (Lines{"Kiwi", "Roo"}));
    EXPECT_EQ(m_Fake.RequestCount(), before);
}

TEST_F(OnlinePopUpsTest, WithNoWordAnywhereThePickerStaysClosedStoresNothingAndTheNextStartAsksAgain)
{
    // A known name is set first, so that an overwritten one would show.
    Game::UserInfo::set_userName(T("Device"));
    // First there is no resource at all, then one without a single row. The order matters: the
    // resource stays until TearDown, so the case without it has to come first.
    for (const char* builtIn : {"", "<DATAPACKET><ROWDATA/></DATAPACKET>"})
    {
        SCOPED_TRACE(builtIn);
        if (builtIn[0] != 0)
            BuiltInList(builtIn);
        frameworktest::FrameworkProbe::Lines().clear();
        m_Fake.Queue(Fake::kDisplayNames, FakeAnswer::HttpError(500, "Internal Server Error"));
        ToonUserName* picker = Picker();
        const size_t before = NameRequests();
        picker->SelectUserName(Callback());
        // The picker does not open here, so the callback is the sign that the attempt has ended.
        // It is called all the same, and whoever asked for a name can carry on.
        ASSERT_TRUE(RunUntil([] { return !frameworktest::FrameworkProbe::Lines().empty(); }));
        EXPECT_FALSE(Active(picker));
        EXPECT_FALSE(m_Loader->get_activeSelf());
        EXPECT_EQ(frameworktest::FrameworkProbe::Lines(), Lines{"hit"});
        // The flag stays at 0, so the game still counts the name as not chosen and the next start
        // can ask again.
        EXPECT_EQ(Game::GhostPrefs::GetInt(T("ToonUserName"), 0), 0);
        EXPECT_EQ(U(Game::UserInfo::get_userName()), "Device");
        EXPECT_EQ(NameRequests(), before + 1);
    }
}

TEST_F(OnlinePopUpsTest, WordsAreCappedInNumberAndLengthAndShownAsPlainText)
{
    Lines many;
    // A hundred words more than allowed, so the list has to be cut even after some of the special
    // words below are dropped.
    for (int i = 0; i < ToonUserName::kMaxWords + 100; ++i)
        many.push_back("W" + std::to_string(i));
    // Five of these seven are kept. Space around a word is trimmed, 20 letters fit and 21 do not,
    // a tab inside drops the word, and the escaped brackets are decoded to "<b>". The last one is
    // a single character of four UTF-8 bytes.
    many.insert(many.begin(), {"  Spaced\n ", "ExactlyTwentyLetters", "TwentyOneLettersLongX", "Tab\tIn",
                               "[ff0000]Red[-]", "&lt;b&gt;", "\xF0\x9F\x98\x80"});
    m_Fake.Queue(Fake::kDisplayNames, FakeAnswer::Body(List(many)));
    ToonUserName* picker = Picker();
    picker->SelectUserName(Callback());
    ASSERT_TRUE(RunUntil([&] { return Active(picker); }));
    const Lines words = Words(picker);
    ASSERT_EQ(words.size(), static_cast<size_t>(ToonUserName::kMaxWords));
    EXPECT_EQ(Lines(words.begin(), words.begin() + 6),
              (Lines{"Spaced", "ExactlyTwentyLetters", "[ff0000]Red[-]", "<b>", "\xF0\x9F\x98\x80", "W0"}));
    // One step up from index 1 reaches index 2, the word with colour marks, which must be shown
    // letter by letter.
    picker->indexName1 = 1;
    picker->UpNames1();
    EXPECT_EQ(U(picker->name1->get_text()), "[ff0000]Red[-]");
    EXPECT_FALSE(picker->name1->get_supportEncoding()) << "markup is not read";
    // After the five kept words, position k holds W(k - 5). The last position is kMaxWords - 1,
    // hence W(kMaxWords - 6), which also shows that dropped words do not use up the limit.
    EXPECT_EQ(words.back(), "W" + std::to_string(ToonUserName::kMaxWords - 6));
}
} // namespace popupstest
} // namespace onlinetest
