// The scripts' displays over the shell's display manager: the placeholder before the shell's
// first report, the list the manager reports at start and after screens connect and disconnect,
// one change event at the next notification step however many changes came between, equal
// rendering and system sizes, resolution requests for the main and another screen, handles that
// name no screen, the list's refusals and the registered internal calls.

#include <gtest/gtest.h>

#include <set>
#include <vector>
#include <string>

#include "Classes/Ormel/DisplayManager.h"
#include "Classes/OrmelAppController.h"
#include "Classes/ShellRendering.h"
#include "Classes/UI/OrmelInterstitialAd.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "platform/apple/AdBanner.h"
#include "platform/apple/Displays.h"
#include "platform/apple/RenderingSurface.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Graphics/Display.h"
#include "scriptapi/iOS/ADBannerView.h"
#include "scriptapi/iOS/ADInterstitialAd.h"
#include "support/InternalCallTexts.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

namespace display_manager
{
namespace displaytest
{
// Stands in for a script class: its static methods are the targets of the delegates the tests hand
// to the display and ad events. What they record is static too and outlives a test, so the fixture
// zeroes calls before each one, while a test that reads heard has to clear it itself.
struct DisplayListeners : brevix::Object
{
    static int32_t calls;
    // The display count as read from inside the latest Updated call. It shows that a listener
    // already sees the new list when the event is raised, for example 2 once a second screen has
    // connected.
    static int32_t listLength;
    // Every shell event a script heard, in order.
    static std::vector<std::string> heard;
    // Takes no parameters and needs no object, which is what the delegates built with a null
    // target and a parameter count of 0 rely on.
    static void Updated()
    {
        ++calls;
        listLength = OrmelEngine::Display::get_displays()->Count();
        heard.push_back("displays");
    }
    static void BannerClicked() { heard.push_back("clicked"); }
    static void BannerLoaded() { heard.push_back("loaded"); }
    static void InterstitialLoaded() { heard.push_back("interstitial"); }
    BREVIX_CLASS(DisplayListeners)
};
int32_t DisplayListeners::calls;
int32_t DisplayListeners::listLength;
std::vector<std::string> DisplayListeners::heard;
} // namespace displaytest

BREVIX_DEFINE_CLASS(displaytest::DisplayListeners, brevix::Object, bridgetest::kImage, "Tests", "DisplayListeners",
                    brevix::kTypePublic)
{
    // The names given here are the strings the tests pass to ClassFindMethod, so a method renamed
    // or added has to change in both places.
    d.AddMethod<&displaytest::DisplayListeners::Updated>("Updated", brevix::kMethodPublic);
    d.AddMethod<&displaytest::DisplayListeners::BannerClicked>("BannerClicked", brevix::kMethodPublic);
    d.AddMethod<&displaytest::DisplayListeners::BannerLoaded>("BannerLoaded", brevix::kMethodPublic);
    d.AddMethod<&displaytest::DisplayListeners::InterstitialLoaded>("InterstitialLoaded", brevix::kMethodPublic);
}

namespace
{
using coretest::RaisedBy;
using displaytest::DisplayListeners;
using OrmelEngine::Display;

// Each call makes a new delegate with no target object, since Updated is static. To unsubscribe,
// the tests pass the stored onDisplaysUpdated value back rather than calling this again.
Display::DisplaysUpdatedDelegate* Listener()
{
    return brevix::NewDelegate<Display::DisplaysUpdatedDelegate>(
        nullptr, brevix::ClassFindMethod(DisplayListeners::StaticClass(), "Updated", 0));
}

// Turns a screen into the untyped pointer that nativeDisplay holds, so the two compare directly.
// Only the address is used, so the comparison still works after the screen has been disconnected.
void* Handle(apple::Screen* screen)
{
    return screen;
}

// Runs first: nothing has touched the class yet.
TEST(ScriptDisplays, BeforeTheShellReportsTheListIsOnePlaceholderThatNamesNoScreen)
{
    // This suite uses no fixture, so no display manager has been started yet. A fixture test run
    // ahead of it would replace the placeholder with a real list and break the null handle and
    // zero size checks below.
    ASSERT_EQ(Display::get_displays()->Count(), 1);
    Display* placeholder = Display::get_main();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ((*Display::get_displays())[0], placeholder);
    EXPECT_EQ(placeholder->nativeDisplay, nullptr);
    EXPECT_EQ(placeholder->get_renderingWidth(), 0);
    EXPECT_EQ(placeholder->get_systemHeight(), 0);
    EXPECT_EQ(placeholder->get_colorBuffer().m_BufferPtr, nullptr);
}

TEST(ScriptDisplays, EveryCallIsRegisteredUnderItsScriptName)
{
    // Adjacent literals join, so the GetRenderingBuffersImpl text is one entry and the set holds
    // five. Comparing whole sets fails on a missing call as well as on an extra one, whatever the
    // order of registration; the loop then checks that each text also resolves to a function.
    const std::set<std::string> expected = {
        "OrmelEngine.Display::GetSystemExtImpl(System.IntPtr,System.Int32&,System.Int32&)",
        "OrmelEngine.Display::GetRenderingExtImpl(System.IntPtr,System.Int32&,System.Int32&)",
        "OrmelEngine.Display::GetRenderingBuffersImpl(System.IntPtr,OrmelEngine.RenderBuffer&,"
        "OrmelEngine.RenderBuffer&)",
        "OrmelEngine.Display::SetRenderingResolutionImpl(System.IntPtr,System.Int32,System.Int32)",
        "OrmelEngine.Display::ActivateDisplayImpl(System.IntPtr)",
    };
    EXPECT_EQ(ormel::support::DescribedInternalCalls({Display::StaticClass()}), expected);
    for (const std::string& text : expected)
        EXPECT_NE(brevix::ResolveInternalCall(text), nullptr) << text;
}

// Gives each test a started display manager over one built-in screen of 320 by 480 and a recording
// graphics device. The state behind it is global, so whatever SetUp installs or a test changes has
// to be put back in TearDown.
class ShellDisplays : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Metal's records keep their sizes without GL objects behind them.
        apple::SetRenderingAPIChoice(apple::kRenderingAPIMetal);
        // The fixture owns the device; SetGfxDevice is given the same pointer, so the device must
        // live until TearDown has taken it out again.
        m_Device = new RecordingGfxDevice(kGfxRendererMetal);
        RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
        SetGfxDevice(m_Device);
        // Made by the first test that needs it and not destroyed in TearDown, so later tests share
        // it, along with any resolution request still waiting in it.
        if (GetScreenManagerPtr() == nullptr)
            CreateScreenManager();
        GetScreenManager().SetScreenSize(320.0f, 480.0f);
        static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(320, 480);
        apple::SetBuiltInScreenSize(320, 480);
        apple::SetDisplayCount(1);
        // Comes after the device, the sizes and the screen count, so the first report describes
        // one screen of 320 by 480. That report stays undelivered: a listener added by a test
        // hears it at the next delivery unless the test delivers it beforehand.
        DisplayManagerStart();
        DisplayListeners::calls = 0;
    }
    void TearDown() override
    {
        DisplayManagerStop();
        apple::SetDisplayCount(1);
        // Applies a request a test left waiting, such as the 640 by 960 one, so that the shared
        // screen manager does not carry it into the next test.
        GetScreenManager().ApplyPendingResolutionChange();
        // Also drops a listener left behind when a failed ASSERT returned from the test before its
        // own removal.
        Display::onDisplaysUpdated = nullptr;
        // The global device is cleared before the delete, so it does not point at freed memory in
        // between.
        SetGfxDevice(nullptr);
        delete m_Device;
        apple::SetRenderingAPIChoice(apple::kRenderingAPIOpenGLES3);
    }
    RecordingGfxDevice* m_Device = nullptr;
};

TEST_F(ShellDisplays, ASecondScreenGivesTwoDisplaysAndOneEventAtTheNextNotificationStep)
{
    ASSERT_EQ(Display::get_displays()->Count(), 1);
    EXPECT_EQ(Display::get_main()->nativeDisplay, Handle(apple::GetBuiltInScreen()));
    Display::add_onDisplaysUpdated(Listener());
    // The start's report is delivered like any change.
    DisplayManagerDeliverChange();
    EXPECT_EQ(DisplayListeners::calls, 1);

    // Three changes, two connections and a disconnection, come before a single delivery. The call
    // count therefore goes from 1 to 2, not to 4, and the list ends with the built-in screen at 0
    // and this one at 1.
    apple::Screen* second = apple::ConnectScreen(1280, 720);
    apple::Screen* third = apple::ConnectScreen(800, 600);
    apple::DisconnectScreen(third);
    EXPECT_EQ(DisplayListeners::calls, 1) << "nothing before the notification step";
    ASSERT_EQ(Display::get_displays()->Count(), 2) << "the list is replaced at once";
    EXPECT_EQ((*Display::get_displays())[1]->nativeDisplay, Handle(second));
    EXPECT_EQ(Display::get_main(), (*Display::get_displays())[0]);
    EXPECT_EQ(Display::get_main()->nativeDisplay, Handle(apple::GetBuiltInScreen()));

    DisplayManagerDeliverChange();
    EXPECT_EQ(DisplayListeners::calls, 2);
    EXPECT_EQ(DisplayListeners::listLength, 2);
    // No screen changed since the last delivery, so this one must raise nothing.
    DisplayManagerDeliverChange();
    EXPECT_EQ(DisplayListeners::calls, 2) << "one event per change";

    // Removing the only listener leaves none, and firing then does nothing.
    Display::remove_onDisplaysUpdated(Display::onDisplaysUpdated);
    EXPECT_EQ(Display::onDisplaysUpdated, nullptr);
    Display::FireDisplaysUpdated();
    EXPECT_EQ(DisplayListeners::calls, 2);
}

TEST_F(ShellDisplays, SizesBuffersAndResolutionsByHandleAndNothingForAHandleThatNamesNoScreen)
{
    apple::Screen* external = apple::ConnectScreen(1280, 720);
    ASSERT_EQ(Display::get_displays()->Count(), 2);
    Display* main = (*Display::get_displays())[0];
    Display* second = (*Display::get_displays())[1];

    EXPECT_EQ(main->get_renderingWidth(), 320);
    EXPECT_EQ(main->get_renderingHeight(), 480);
    // With no resolution requested yet, rendering and system sizes agree on both screens: 320 by
    // 480 on the main one, 1280 by 720 on the other.
    for (Display* display : {main, second})
    {
        EXPECT_EQ(display->get_renderingWidth(), display->get_systemWidth());
        EXPECT_EQ(display->get_renderingHeight(), display->get_systemHeight());
    }
    EXPECT_EQ(second->get_systemWidth(), 1280);
    // The buffers are the main display's record's.
    const OrmelDisplaySurfaceBase* mainSurface = DisplayManager::Instance().MainDisplay()->GetSurface();
    ASSERT_NE(mainSurface, nullptr) << "made on first use";
    EXPECT_EQ(mainSurface->systemWidth, 320u);
    EXPECT_EQ(main->get_colorBuffer().m_BufferPtr, mainSurface->renderColorBuffer);
    EXPECT_EQ(main->get_depthBuffer().m_BufferPtr, mainSurface->renderDepthBuffer);
    EXPECT_EQ(main->get_colorBuffer().m_RenderTextureInstanceID, 0);

    {
        ConsoleCapture console;
        main->SetRenderingResolution(640, 960);
        EXPECT_EQ(console.GetText(), "Requesting Resolution: 640x960\n");
        // The captured text accumulates, so finding it unchanged afterwards shows that Activate
        // prints nothing and makes no second request.
        main->Activate();
        EXPECT_EQ(console.GetText(), "Requesting Resolution: 640x960\n");
    }
    // The screen manager holds the request, in full screen, until the frame's end applies it.
    EXPECT_EQ(GetScreenManager().GetRequestedWidth(), 640);
    EXPECT_EQ(GetScreenManager().GetRequestedHeight(), 960);
    EXPECT_EQ(GetScreenManager().GetRequestedFullscreen(), 1);

    // Another screen's request waits for its next present; both sizes the scripts read are the
    // system's.
    second->SetRenderingResolution(1024, 576);
    DisplayConnection* secondConnection = DisplayManager::Instance().Display(external);
    ASSERT_NE(secondConnection, nullptr);
    // The request is only recorded so far: the surface keeps its 1280 width until Present takes
    // over 1024 by 576 and clears the pending mark.
    EXPECT_EQ(secondConnection->GetSurface()->renderWidth, 1280u);
    EXPECT_TRUE(secondConnection->HasPendingRequest());
    DisplayManager::Instance().Present();
    EXPECT_EQ(secondConnection->GetSurface()->renderWidth, 1024u);
    EXPECT_EQ(secondConnection->GetSurface()->renderHeight, 576u);
    EXPECT_FALSE(secondConnection->HasPendingRequest());
    EXPECT_EQ(second->get_renderingWidth(), 1280);
    EXPECT_EQ(second->get_systemHeight(), 720);
    EXPECT_EQ(GetScreenManager().GetRequestedWidth(), 640) << "another screen's request stays with it";

    // The screen goes: the display handed out earlier keeps its handle, which names nothing.
    apple::DisconnectScreen(external);
    EXPECT_EQ(second->nativeDisplay, Handle(external));
    EXPECT_EQ(second->get_renderingWidth(), 0);
    EXPECT_EQ(second->get_systemHeight(), 0);
    // A request through a handle that names no screen is dropped. The old connection keeps its
    // width of 1024 and gets no pending request.
    second->SetRenderingResolution(2000, 2000);
    EXPECT_EQ(second->get_renderingWidth(), 0);
    // The connection is read here after its screen has gone, so the manager must keep the object
    // alive past the disconnection.
    EXPECT_EQ(secondConnection->GetSurface()->renderWidth, 1024u) << "a gone screen's connection stays as it was";
    EXPECT_FALSE(secondConnection->HasPendingRequest());
    EXPECT_EQ(second->get_colorBuffer().m_BufferPtr, nullptr);
}

TEST_F(ShellDisplays, AnEmptyListIsStoredAndRaisesKeepingTheMainDisplayAndNullRaises)
{
    Display* main = Display::get_main();
    auto* empty = brevix::NewArray<void*>(0);
    // The list is stored before the exception comes out: the count reads 0 afterwards, while the
    // main display is still the one from before the call.
    EXPECT_EQ(RaisedBy([&] { Display::RecreateDisplayList(empty); }),
              "IndexOutOfRangeException: Array index is out of range.");
    EXPECT_EQ(Display::get_displays()->Count(), 0);
    EXPECT_EQ(Display::get_main(), main);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with the exception's name, whatever message follows.
    EXPECT_EQ(RaisedBy([&] { Display::RecreateDisplayList(nullptr); }).rfind("NullReferenceException", 0), 0u);
}
} // namespace

TEST_F(ShellDisplays, ShellEventsReachScriptsOnceAFrameInTheirOrder)
{
    using OrmelEngine::ADBannerView;
    using OrmelEngine::ADInterstitialAd;
    DisplayListeners::heard.clear();
    ShellDeliverScriptEvents(); // the start's display report
    DisplayListeners::heard.clear();
    // Added only after the start's report has been delivered, so a "displays" entry can come only
    // from the screen connected below.
    Display::add_onDisplaysUpdated(Listener());
    ADBannerView::add_onBannerWasClicked(brevix::NewDelegate<ADBannerView::BannerWasClickedDelegate>(
        nullptr, brevix::ClassFindMethod(DisplayListeners::StaticClass(), "BannerClicked", 0)));
    ADBannerView::add_onBannerWasLoaded(brevix::NewDelegate<ADBannerView::BannerWasLoadedDelegate>(
        nullptr, brevix::ClassFindMethod(DisplayListeners::StaticClass(), "BannerLoaded", 0)));
    ADInterstitialAd::add_onInterstitialWasLoaded(brevix::NewDelegate<ADInterstitialAd::InterstitialWasLoadedDelegate>(
        nullptr, brevix::ClassFindMethod(DisplayListeners::StaticClass(), "InterstitialLoaded", 0)));

    // Marked in another order, twice each: heard once each, displays first.
    apple::UIViewController controller;
    OrmelInterstitialAd interstitial(&controller, true);
    apple::ADInterstitialAdServiceLoad(interstitial.Ad());
    apple::ADInterstitialAdServiceLoad(interstitial.Ad());
    apple::AdBanner* banner = apple::AdBannerCreate(apple::kAdBannerTypeBanner, 0);
    apple::AdBannerLoadAd(banner);
    apple::AdBannerLoadAd(banner);
    apple::AdBannerTap(banner);
    apple::AdBannerTap(banner);
    apple::Screen* second = apple::ConnectScreen(1280, 720);
    EXPECT_TRUE(DisplayListeners::heard.empty()) << "nothing before the frame's delivery";
    ShellDeliverScriptEvents();
    // The marks came as interstitial, loaded, clicked and displays, seven in all, and are heard as
    // four entries in exactly the reverse order. The delivery thus follows an order of its own,
    // not the order of marking.
    EXPECT_EQ((std::vector<std::string>{"displays", "clicked", "loaded", "interstitial"}), DisplayListeners::heard);
    ShellDeliverScriptEvents();
    EXPECT_EQ(4u, DisplayListeners::heard.size()) << "delivered once";

    apple::AdBannerDestroy(banner);
    apple::DisconnectScreen(second);
    // The disconnection marks one more display change. Delivering it here keeps it from waiting
    // beyond this test.
    ShellDeliverScriptEvents();
    Display::remove_onDisplaysUpdated(Display::onDisplaysUpdated);
    // TearDown clears only the display event, so the ad listeners have to be removed here or they
    // would stay subscribed for later tests.
    ADBannerView::remove_onBannerWasClicked(ADBannerView::onBannerWasClicked);
    ADBannerView::remove_onBannerWasLoaded(ADBannerView::onBannerWasLoaded);
    ADInterstitialAd::remove_onInterstitialWasLoaded(ADInterstitialAd::onInterstitialWasLoaded);
    EXPECT_EQ(nullptr, ADInterstitialAd::onInterstitialWasLoaded);
}

TEST_F(ShellDisplays, AnInterstitialPausesTheGameWhileItCoversTheMainViewAndReloadsAfterAFailure)
{
    // The presentation state belongs to the class, not to one interstitial, so it is reset first.
    // The test then follows it from 0 to 1 at Show, to 2 when the main view has gone, and back to
    // 0 when the view returns.
    OrmelInterstitialAd::ResetPresentationState();
    apple::UIViewController controller;
    // The player takes pauses once its build settings exist.
    BuildSettings buildSettings(kMemBaseObject);
    // The slot holds the address of a local object, so it is emptied at the end of the test,
    // before that object goes out of scope.
    SetManagerInContext(kBuildSettingsSlot, &buildSettings);
    // The player state is global; it is saved here and put back on the last line.
    const int32_t stateBefore = GetPlayerState();
    SetPlayerState(kPlayerRunning);
    {
        // The inner block ends this interstitial's life before the test does, so the check after
        // it can show that its destructor leaves no ad alive.
        OrmelInterstitialAd interstitial(&controller, true);
        apple::ADInterstitialAd* first = interstitial.Ad();
        ASSERT_NE(nullptr, first);

        // A failure prints its error and brings a new ad.
        testing::internal::CaptureStdout();
        apple::ADInterstitialAdServiceFail(first, "no fill");
        EXPECT_EQ("ADInterstitialAd error: no fill\n", testing::internal::GetCapturedStdout());
        ASSERT_NE(nullptr, interstitial.Ad());
        // One ad alive means the failed one was released when its replacement was made; otherwise
        // there would be two.
        EXPECT_EQ(1u, apple::ADInterstitialAdsAlive().size());

        apple::ADInterstitialAdServiceLoad(interstitial.Ad());
        interstitial.Show();
        EXPECT_EQ(1, OrmelInterstitialAd::PresentationState());
        EXPECT_FALSE(ShellIsPaused()) << "paused only once the main view has gone";
        apple::NotificationCenterPost(apple::Notification{"kOrmelMainViewDidDisappear"});
        EXPECT_TRUE(ShellIsPaused());
        EXPECT_EQ(2, OrmelInterstitialAd::PresentationState());
        apple::NotificationCenterPost(apple::Notification{"kOrmelMainViewWillAppear"});
        EXPECT_FALSE(ShellIsPaused());
        EXPECT_EQ(0, OrmelInterstitialAd::PresentationState());

        // The main view going away without a show leaves the game running.
        apple::NotificationCenterPost(apple::Notification{"kOrmelMainViewDidDisappear"});
        EXPECT_FALSE(ShellIsPaused());

        // Closing the ad reloads one when the interstitial reloads by itself.
        apple::ADInterstitialAd* shown = interstitial.Ad();
        apple::ADInterstitialAdPresentFromViewController(shown, &controller);
        // Finishing replaces the ad, so the shown pointer is not used after this line; the one ad
        // left alive is the interstitial's new one.
        apple::ADInterstitialAdUserFinish(shown);
        EXPECT_NE(nullptr, interstitial.Ad());
        EXPECT_EQ(1u, apple::ADInterstitialAdsAlive().size());
    }
    EXPECT_TRUE(apple::ADInterstitialAdsAlive().empty());

    // Without reloading, the service's unload leaves it without an ad.
    OrmelInterstitialAd once(&controller, false);
    apple::ADInterstitialAdServiceUnload(once.Ad());
    EXPECT_EQ(nullptr, once.Ad());
    EXPECT_TRUE(apple::ADInterstitialAdsAlive().empty());
    SetManagerInContext(kBuildSettingsSlot, nullptr);
    SetPlayerState(stateBefore);
}

} // namespace display_manager
