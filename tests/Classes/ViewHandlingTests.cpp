// The main view and its controllers without a player: the orientation table and masks, the
// root controller a request installs at the next tick on system 8.0 and 7.1, auto-rotation
// installed once, the view's pixel size, its rebuild mark and rotation notifications, a resized
// window's size given to the view, the status bar settings of the Info.plist, and the main
// display's window and view that must exist before the hierarchy.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/Ormel/DisplayManager.h"
#include "Classes/OrmelAppController.h"
#include "Classes/ShellRendering.h"
#include "Classes/UI/OrmelViewHandling.h"
#include "Classes/UI/SplashScreen.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "platform/apple/Exception.h"
#include "platform/apple/InfoPlist.h"
#include "platform/apple/NotificationCenter.h"
#include "platform/apple/SharedApplication.h"
#include "platform/apple/SystemVersion.h"
#include "platform/apple/Displays.h"
#include "platform/apple/UIKitViews.h"

namespace view_handling
{
namespace
{
// Tests start from here so that an orientation or resolution asked for by an earlier test, or an
// earlier pass of a loop, does not carry over. The cast is unchecked: it holds only while
// CreateScreenManager installs a ScreenManagerIPhone.
ScreenManagerIPhone& FreshScreen()
{
    CreateScreenManager();
    return static_cast<ScreenManagerIPhone&>(GetScreenManager());
}

// The name is copied, while the object is kept as a bare address that is compared and not
// followed, so an entry may outlive its sender.
struct Observed
{
    std::string name;
    const void* object;
};
// Shared by all listeners of this file, so a test empties it after registering and before the
// calls it wants to count.
std::vector<Observed> s_Observed;
// Records what it is registered for.
struct RotationObserver
{
    // The observer's own address is the key under which it is registered. A null object does not
    // narrow the senders: the view's and the root controller's notifications both arrive through
    // it. The callback captures nothing and therefore writes to the file's list.
    void Listen(const char* name)
    {
        apple::NotificationCenterAddObserver(this, name, nullptr, [](const apple::Notification& notification) {
            s_Observed.push_back({notification.name, notification.object});
        });
    }
    // Stands against all the Listen calls of this object, which used the same address as key.
    // Without it the center would keep the address of a dead local.
    ~RotationObserver() { apple::NotificationCenterRemoveObserver(this); }
};

TEST(ViewHandling, InterfaceAndEngineOrientationsAndTheSupportedMasks)
{
    struct Case
    {
        // The engine's bit is 1 << (orientation - 1), so orientation 3 has bit 4 and orientation 4
        // has bit 8.
        int interface, orientation, bit;
    };
    // The last two rows are values outside 1 to 4: both 7 and 0 fall back to portrait, orientation
    // 1 with bit 1.
    for (const Case& c : {Case{1, 1, 1}, Case{2, 2, 2}, Case{3, 3, 4}, Case{4, 4, 8}, Case{7, 1, 1}, Case{0, 1, 1}})
    {
        const EngineOrientation engine = ConvertToEngineOrientation(c.interface);
        EXPECT_EQ(engine.orientation, c.orientation) << c.interface;
        EXPECT_EQ(engine.autorotationBit, c.bit) << c.interface;
    }
    EXPECT_EQ(ConvertToInterfaceOrientation(3), 3);
    // The way back has the same fallback: 5 is no fixed orientation and becomes portrait.
    EXPECT_EQ(ConvertToInterfaceOrientation(5), 1);

    ScreenManagerIPhone& screen = FreshScreen();
    screen.RequestOrientation(kAutoRotation);
    // These are engine bits, while the mask below is UIKit's, 1 << interface orientation. Bit 1 is
    // interface orientation 1 and gives 2, bit 8 is interface orientation 4 and gives 16, together
    // 18.
    screen.EnableOrientation(1, true);
    screen.EnableOrientation(8, true);
    EXPECT_EQ(SupportedOrientationMask(), 18);
    // UIKit's landscape left is 4, and 1 << 4 = 16 is part of 18. Upside down is 2, and 1 << 2 = 4
    // is not.
    EXPECT_TRUE(ShouldAutorotateTo(apple::UIInterfaceOrientationLandscapeLeft));
    EXPECT_FALSE(ShouldAutorotateTo(apple::UIInterfaceOrientationPortraitUpsideDown));
    // A fixed request overrides the enabled set: the mask shrinks to one orientation although bits
    // 1 and 8 are still enabled. The engine's landscape left is interface orientation 3, so the
    // mask is 1 << 3 = 8 and 4 is refused.
    screen.RequestOrientation(kLandscapeLeft);
    EXPECT_EQ(SupportedOrientationMask(), 8);
    EXPECT_TRUE(ShouldAutorotateTo(3));
    EXPECT_FALSE(ShouldAutorotateTo(4));
}

TEST(ViewHandling, ALandscapeRequestInstallsItsControllerAtTheNextTickOrTheAutorotatingOneBefore8)
{
    for (const char* system : {"8.0", "7.1"})
    {
        // Set before anything is built, because the class of the controller installed further down
        // depends on the system version.
        apple::SetSystemVersionText(system);
        // Methods added at run time belong to the class and not to one controller, and the first
        // one under a name stays, so the 7.1 pass has to clear what the 8.0 pass added.
        apple::ClassResetAddedMethods();
        ScreenManagerIPhone& screen = FreshScreen();
        apple::SetBuiltInScreenSize(640, 1136);
        CreateMainDisplayView();
        CreateViewHierarchy();
        ASSERT_NE(GetMainView(), nullptr);
        EXPECT_EQ(GetMainView()->ContentOrientation(), kPortrait);
        // The request is only noted here; the view keeps its portrait content until
        // ShellCheckOrientationRequest takes it up.
        screen.RequestOrientation(kLandscapeLeft);
        EXPECT_EQ(GetMainView()->ContentOrientation(), kPortrait) << "not before the tick";
        // The count runs on through the whole program, so only its growth across the tick can be
        // tested.
        const int commits = apple::GetCATransactionCommits();
        ShellCheckOrientationRequest(false);
        apple::UIViewController* root = GetRootViewController();
        ASSERT_NE(root, nullptr);
        // From 8.0 on each fixed orientation has a controller class of its own. On 7.1 the
        // autorotating class stays as root and is held in place by its mask, which is why the mask
        // of 8 is expected on both.
        const bool fixed = std::string(system) == "8.0";
        EXPECT_STREQ(root->ClassName(),
                     fixed ? "OrmelLandscapeLeftOnlyViewController" : "OrmelDefaultViewController");
        EXPECT_EQ(root->SupportedInterfaceOrientations(), 8) << system;
        EXPECT_EQ(apple::GetStatusBarOrientation(), 3) << system;
        EXPECT_EQ(GetMainView()->ContentOrientation(), kLandscapeLeft) << system;
        EXPECT_EQ(apple::GetCATransactionCommits(), commits + 2) << "the turn and the keyboard's end";
        // Released inside the loop, so that the next pass builds its hierarchy from nothing under
        // the other system version.
        ReleaseViewHierarchy();
    }
    // The version and the screen size are shared by the whole program; the tests that change them
    // put these same values back for the ones that follow.
    apple::SetSystemVersionText("8.1");
    apple::SetBuiltInScreenSize(0, 0);
}

TEST(ViewHandling, TheMainViewIsMadeAtTheScreensNativeScaleOverTheScreensPixels)
{
    struct Case
    {
        // The native scale wins where there is one: a screen of scale 3 and native scale 2.608
        // gets 2.608. A native scale of 0 means none is known, and the plain scale of 2 is taken.
        double scale, nativeScale, expected;
    } cases[] = {{1.0, 1.0, 1.0}, {2.0, 2.0, 2.0}, {3.0, 2.608, 2.608}, {2.0, 0.0, 2.0}};
    for (const Case& c : cases)
    {
        apple::MainScreenInfo info;
        info.scale = c.scale;
        info.nativeScale = c.nativeScale;
        // Has to come before the view is made, since the view takes its scale from this
        // information at that moment.
        apple::SetMainScreenInfo(info);
        FreshScreen();
        apple::SetBuiltInScreenSize(1080, 1920);
        CreateMainDisplayView();
        CreateViewHierarchy();
        ASSERT_NE(GetMainView(), nullptr);
        EXPECT_EQ(GetMainView()->contentScaleFactor, c.expected) << c.nativeScale;
        // The screen size is given in pixels and the view's own size is in points, so the pixels
        // must come out the same at each scale: 1080 / 2 is 540 points, and 540 x 2 is 1080 again.
        EXPECT_EQ(GetMainView()->GetPixelWidth(), 1080u) << c.nativeScale;
        EXPECT_EQ(GetMainView()->GetPixelHeight(), 1920u) << c.nativeScale;
        ReleaseViewHierarchy();
    }
    apple::SetMainScreenInfo(apple::MainScreenInfo());
    apple::SetBuiltInScreenSize(0, 0);
}

TEST(ViewHandling, AutoRotationAskedTwiceInstallsTheAutorotatingControllerOnce)
{
    apple::SetSystemVersionText("8.0");
    ScreenManagerIPhone& screen = FreshScreen();
    CreateMainDisplayView();
    CreateViewHierarchy();
    screen.RequestOrientation(kAutoRotation);
    ShellCheckOrientationRequest(false);
    // Kept to compare addresses: the second request must leave this very controller in place, not
    // install another of the same class.
    apple::UIViewController* installed = GetRootViewController();
    EXPECT_STREQ(installed->ClassName(), "OrmelDefaultViewController");
    screen.RequestOrientation(kAutoRotation);
    ShellCheckOrientationRequest(false);
    EXPECT_EQ(GetRootViewController(), installed);
    // A fixed request afterwards installs afresh the next time auto-rotation comes.
    screen.RequestOrientation(kPortraitUpsideDown);
    ShellCheckOrientationRequest(false);
    EXPECT_STREQ(GetRootViewController()->ClassName(), "OrmelPortraitUpsideDownOnlyViewController");
    screen.RequestOrientation(kAutoRotation);
    ShellCheckOrientationRequest(false);
    EXPECT_STREQ(GetRootViewController()->ClassName(), "OrmelDefaultViewController");
    ReleaseViewHierarchy();
    apple::SetSystemVersionText("8.1");
}

TEST(ViewHandling, TheViewReportsTruncatedPixelsMarksABoundsChangeAndPostsItsRotation)
{
    ScreenManagerIPhone& screen = FreshScreen();
    // In pixels the height is 568.45 x 2 = 1136.9, and the fraction is cut off, not rounded, to
    // 1136. Making the view also hands its surface size to the current screen manager, which is
    // why the screen must be fresh before this line.
    OrmelView view(320.0, 568.45, 2.0);
    EXPECT_EQ(view.GetPixelHeight(), 1136u);
    int width = 0, height = 0;
    screen.GetViewSurfaceSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 1136);
    EXPECT_EQ(screen.GetWidth(), 640);

    // A layout pass compares the bounds with those it last saw, so a pass without a change must
    // not cost a rebuild.
    view.LayoutSubviews();
    EXPECT_FALSE(view.IsMarkedForRebuild()) << "same bounds";
    // Width and height swapped, as a quarter turn leaves them. Setting them marks nothing by
    // itself; the next layout pass does.
    view.width = 568.45;
    view.height = 320.0;
    view.LayoutSubviews();
    EXPECT_TRUE(view.IsMarkedForRebuild());

    RotationObserver observer;
    for (const char* name : {"kOrmelViewWillRotate", "kOrmelViewDidRotate"})
        observer.Listen(name);
    s_Observed.clear();
    // The rebuild needs the graphics; the frame at once runs through the tick's steps.
    std::vector<std::string> steps;
    // Stands in for the steps of a real tick. Preparing and tearing down the rendering do nothing
    // and are not recorded, so the list holds only input and frame, in the order they ran.
    ShellFrameSteps recording;
    recording.processInput = [&] { steps.push_back("input"); };
    recording.prepareRendering = [&] {};
    recording.frameStep = [&](bool) {
        steps.push_back("frame");
        return true;
    };
    recording.teardownRendering = [&] {};
    // The shell is given the address of a local, so it must be set back to null before this test
    // returns.
    SetShellFrameSteps(&recording);
    // The two calls belong together and in this order: the first announces the turn and its target
    // orientation, the second follows the turn. After the pair the mark set by the layout is gone,
    // one frame has run and each notification has been posted once.
    view.WillRotateTo(kLandscapeLeft);
    view.DidRotate(true);
    SetShellFrameSteps(nullptr);
    EXPECT_FALSE(view.IsMarkedForRebuild());
    EXPECT_EQ(steps, (std::vector<std::string>{"input", "frame"})) << "one frame at once";
    // Stops the test here if the count is wrong, because the lines below index both entries.
    ASSERT_EQ(s_Observed.size(), 2u);
    EXPECT_EQ(s_Observed[0].name, "kOrmelViewWillRotate");
    EXPECT_EQ(s_Observed[0].object, &view);
    EXPECT_EQ(s_Observed[1].name, "kOrmelViewDidRotate");
    EXPECT_EQ(view.ContentOrientation(), kLandscapeLeft);
}

TEST(ViewHandling, AResizedWindowGivesTheMainViewItsSizeMarksItAndAsksForTheNewScreensResolution)
{
    apple::SetSystemVersionText("8.0");
    ScreenManagerIPhone& screen = FreshScreen();
    apple::SetBuiltInScreenSize(1136, 640);
    CreateMainDisplayView();
    CreateViewHierarchy();
    OrmelView* view = GetMainView();
    ASSERT_NE(view, nullptr);
    // Stands for a resolution asked for on the old screen, which the resize must replace. Asking
    // for one does not mark the view.
    ShellRequestResolution(1136, 640);
    EXPECT_FALSE(view->IsMarkedForRebuild());

    ShellResizeScreen(1024, 768);
    // The view's size in points equals the screen's pixels here, as the view has a scale of 1.
    EXPECT_EQ(view->width, 1024.0);
    EXPECT_EQ(view->height, 768.0);
    EXPECT_TRUE(view->IsMarkedForRebuild()) << "the next tick rebuilds the surfaces";
    EXPECT_EQ(apple::GetBuiltInScreen()->width, 1024);
    EXPECT_EQ(apple::GetBuiltInScreen()->height, 768);
    int width = 0, height = 0;
    screen.GetViewSurfaceSize(width, height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    screen.GetTargetSurfaceSize(width, height);
    EXPECT_EQ(width, 1024) << "the old screen's resolution is asked for no longer";
    EXPECT_EQ(height, 768);
    EXPECT_EQ(screen.GetWidth(), 1024);
    EXPECT_EQ(screen.GetHeight(), 768);
    EXPECT_EQ(screen.GetScreenOrientation(), kLandscapeLeft) << "a landscape screen";

    // A side of 0 or less is no size, and the same size again no new screen: nothing changes,
    // not even a resolution a script asked for since.
    ShellRequestResolution(800, 600);
    for (const auto& same : {std::pair<int, int>{0, 500}, {500, -1}, {1024, 768}})
    {
        ShellResizeScreen(same.first, same.second);
        EXPECT_EQ(view->width, 1024.0);
        EXPECT_EQ(screen.GetShellRequestedWidth(), 800);
    }
    // The view pointer above is not to be used after this, since the hierarchy lets the view go.
    ReleaseViewHierarchy();
    apple::SetBuiltInScreenSize(0, 0);
    apple::SetSystemVersionText("8.1");
}

TEST(ViewHandling, TheMainViewsNotificationsCarryTheRootController)
{
    FreshScreen();
    CreateMainDisplayView();
    CreateViewHierarchy();
    RotationObserver observer;
    // The names stand in the order of the four calls below, so entry i of the record has to match
    // name i.
    const char* names[] = {"kOrmelMainViewWillAppear", "kOrmelMainViewDidAppear", "kOrmelMainViewWillDisappear",
                           "kOrmelMainViewDidDisappear"};
    for (const char* name : names)
        observer.Listen(name);
    s_Observed.clear();
    // An unchecked cast, good only while the root installed at the start derives from
    // OrmelViewControllerBase. It is needed because the record is compared with this controller's
    // address.
    auto* root = static_cast<OrmelViewControllerBase*>(GetRootViewController());
    root->ViewWillAppear();
    root->ViewDidAppear();
    root->ViewWillDisappear();
    root->ViewDidDisappear();
    ASSERT_EQ(s_Observed.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(s_Observed[i].name, names[i]);
        EXPECT_EQ(s_Observed[i].object, root);
    }
    ReleaseViewHierarchy();
}

TEST(ViewHandling, TheStatusBarIsHiddenUnlessThePlistSaysOtherwiseAndBlackStylesAre1)
{
    const std::filesystem::path bundle = std::filesystem::temp_directory_path() / "ormel_view_handling_bundle";
    std::filesystem::create_directories(bundle);
    apple::SetApplicationBundlePath(bundle.string());
    struct Case
    {
        const char* entries;
        bool hidden;
        int style;
    };
    // Hidden and style are independent: a black style without a UIStatusBarHidden key leaves the
    // bar hidden, and only an explicit false shows it. Both black styles, translucent and opaque,
    // give 1, and the default style gives 0.
    const Case cases[] = {
        {"", true, 0},
        {"<key>UIStatusBarHidden</key><false/>"
         "<key>UIStatusBarStyle</key><string>UIStatusBarStyleBlackTranslucent</string>",
         false, 1},
        {"<key>UIStatusBarStyle</key><string>UIStatusBarStyleBlackOpaque</string>", true, 1},
        {"<key>UIStatusBarStyle</key><string>UIStatusBarStyleDefault</string>", true, 0},
    };
    for (const Case& c : cases)
    {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // on disk before it is read again.
        std::ofstream(bundle / "Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" << c.entries
            << "</dict></plist>";
        // The plist is read again first and the settings are reset after it, so that both queries
        // answer from the row just written and not from the one before.
        apple::ReloadInfoPlist();
        ResetStatusBarSettings();
        EXPECT_EQ(StatusBarHiddenSetting(), c.hidden) << c.entries;
        EXPECT_EQ(StatusBarStyleSetting(), c.style) << c.entries;
    }
    // The controllers answer through the methods they got at run time.
    apple::ClassResetAddedMethods();
    // Making the controller comes after the reset and before the lookup, whose result is used
    // without a check: by then the base class must have its method again.
    OrmelDefaultViewController controller;
    EXPECT_EQ(apple::ClassGetMethod("OrmelViewControllerBase", "preferredStatusBarStyle")->types, "i8@0:4");
    AddAutorotationMethods("OrmelDefaultViewController");
    // AddAutorotationMethods has already taken this name, so the addition reports false and its
    // function, which would answer 0, is dropped. The true answer below shows that the first one
    // is still called.
    EXPECT_FALSE(apple::ClassAddMethod("OrmelDefaultViewController", "shouldAutorotate", "c8@0:4",
                                       [](const apple::UIViewController&) { return 0; }))
        << "the first addition stays";
    EXPECT_TRUE(controller.ShouldAutorotate());
    apple::SetApplicationBundlePath("");
    apple::ReloadInfoPlist();
    ResetStatusBarSettings();
    // Removed last, once the bundle path no longer points to the folder.
    std::filesystem::remove_all(bundle);
}
} // namespace

namespace
{
// An Info.plist of the entries in a bundle of its own while it lives.
struct PlistBundle
{
    // The path is the same for each instance, so only one may be alive at a time: a second would
    // overwrite the first one's plist and delete the folder under it.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "ormel_splash_bundle";
    explicit PlistBundle(const std::string& entries)
    {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" << entries
            << "</dict></plist>";
        apple::SetApplicationBundlePath(folder.string());
        apple::ReloadInfoPlist();
    }
    // Undoes the constructor: the path and the loaded plist are put back before the folder goes,
    // so nothing refers to a deleted bundle.
    ~PlistBundle()
    {
        apple::SetApplicationBundlePath("");
        apple::ReloadInfoPlist();
        std::filesystem::remove_all(folder);
    }
};

// Returns a key with its array as plain text, so that a caller can append further keys to it
// before handing it to PlistBundle.
std::string Orientations(std::initializer_list<const char*> names)
{
    std::string text = "<key>UISupportedInterfaceOrientations</key><array>";
    for (const char* name : names)
        text += std::string("<string>") + name + "</string>";
    return text + "</array>";
}

TEST(SplashScreen, TheLaunchImageIsNamedByDeviceSizeScaleSystemAndOrientation)
{
    struct Case
    {
        const char* system;
        apple::MainScreenInfo screen;
        int orientation;
        const char* name;
    };
    // The height appears only for the tall phones, and it also picks the version: 568 gives 700
    // even on 8.0, while 667 and 736 give 800. In these rows the orientation is spelled out for
    // the tablet and for the 736 screen, not for the 667 one. The 6.1 phone of scale 1 gets the
    // bare name.
    const Case cases[] = {
        {"8.0", {320, 568, 2, 2, true, 0}, 1, "LaunchImage-700-568h@2x"},
        {"8.0", {414, 736, 3, 3, true, 0}, 3, "LaunchImage-800-Landscape-736h@3x"},
        {"8.0", {375, 667, 2, 2, true, 0}, 1, "LaunchImage-800-667h@2x"},
        {"7.0", {768, 1024, 2, 2, true, 1}, 1, "LaunchImage-700-Portrait@2x~ipad"},
        {"6.1", {320, 480, 1, 1, true, 0}, 1, "LaunchImage"},
    };
    PlistBundle bundle(Orientations({"UIInterfaceOrientationPortrait", "UIInterfaceOrientationLandscapeRight"}));
    for (const Case& c : cases)
    {
        apple::SetSystemVersionText(c.system);
        apple::SetMainScreenInfo(c.screen);
        // The settings are computed anew for each row, after the version and the screen are set,
        // because they are drawn from both.
        EXPECT_EQ(LaunchImageName(ComputeSplashSettings(), c.orientation), c.name) << c.name;
    }
    apple::SetSystemVersionText("8.1");
    apple::SetMainScreenInfo(apple::MainScreenInfo());
}

TEST(SplashScreen, ALandscapeOnlyPhoneTurnsTheStoryboardTo3AndKeepsTheImageIn1)
{
    apple::SetSystemVersionText("8.0");
    apple::SetMainScreenInfo({320, 568, 2, 2, true, 0});
    const std::string landscape =
        Orientations({"UIInterfaceOrientationLandscapeLeft", "UIInterfaceOrientationLandscapeRight"});
    {
        // Each bundle has its own block, so that it is gone before the next one writes to the same
        // folder.
        PlistBundle bundle(landscape + "<key>UILaunchStoryboardName</key><string>LaunchScreen</string>");
        ShowSplashScreen();
        EXPECT_TRUE(GetSplashScreen().storyboardView);
        EXPECT_EQ(GetSplashScreen().appliedOrientation, 3);
        EXPECT_EQ(GetSplashScreen().width, 568.0) << "turned a quarter";
        // The plist allows interface orientations 4 and 3, which would be 16 + 8 = 24. Only 1 << 3
        // = 8 is left, matching the applied orientation of 3.
        EXPECT_EQ(GetSplashScreen().supportedInterfaceOrientations, 8) << "landscape left is dropped";
        HideSplashScreen();
    }
    {
        PlistBundle bundle(landscape);
        ShowSplashScreen();
        EXPECT_FALSE(GetSplashScreen().storyboardView);
        // Without a storyboard the same plist gives the portrait image, unturned: orientation 1
        // and the width of 320 the screen has upright.
        EXPECT_EQ(GetSplashScreen().imageName, "LaunchImage-700-568h@2x");
        EXPECT_EQ(GetSplashScreen().appliedOrientation, 1);
        EXPECT_EQ(GetSplashScreen().width, 320.0);
        // Calling it again adds no method twice: the first additions stay.
        apple::ClassResetAddedMethods();
        ShowSplashScreen();
        ASSERT_NE(apple::ClassGetMethod("SplashScreenController", "prefersStatusBarHidden"), nullptr);
        ShowSplashScreen();
        EXPECT_FALSE(apple::ClassAddMethod("SplashScreenController", "prefersStatusBarHidden", "c8@0:4",
                                           [](const apple::UIViewController&) { return 0; }));
        // One call ends the splash although it was shown three times in this block; showing again
        // does not stack.
        HideSplashScreen();
        EXPECT_FALSE(GetSplashScreen().shown);
        EXPECT_EQ(GetSplashScreenController(), nullptr);
    }
    // Its controller shows in the status bar's orientation, which the engine takes at its start.
    {
        PlistBundle bundle(landscape);
        // Set before showing, because the controller takes over the orientation found at that
        // moment.
        apple::SetStatusBarOrientation(apple::UIInterfaceOrientationLandscapeLeft);
        ShowSplashScreen();
        ASSERT_NE(GetSplashScreenController(), nullptr);
        EXPECT_EQ(GetSplashScreenController()->interfaceOrientation, apple::UIInterfaceOrientationLandscapeLeft);
        HideSplashScreen();
        apple::SetStatusBarOrientation(apple::UIInterfaceOrientationPortrait);
    }
    apple::SetSystemVersionText("8.1");
    apple::SetMainScreenInfo(apple::MainScreenInfo());
}

TEST(SplashScreen, TheIndicatorShowsOnlyForAStyleOf0OrMore)
{
    struct Case
    {
        const char* entries;
        bool shown;
    };
    for (const Case& c : {Case{"", false},
                          Case{"<key>Ormel_LoadingActivityIndicatorStyle</key><integer>-1</integer>", false},
                          Case{"<key>Ormel_LoadingActivityIndicatorStyle</key><integer>2</integer>", true}})
    {
        // Made before the hierarchy, which decides on the indicator while it is built, and
        // destroyed after the release at the end of the pass.
        PlistBundle bundle(c.entries);
        FreshScreen();
        CreateMainDisplayView();
        CreateViewHierarchy();
        EXPECT_EQ(IsActivityIndicatorShown(), c.shown) << c.entries;
        // Building the hierarchy leaves the splash on the screen and view animations off.
        // ShowGameViewHierarchy ends both states, and takes the indicator away where there was
        // one.
        EXPECT_TRUE(GetSplashScreen().shown);
        EXPECT_FALSE(apple::AreViewAnimationsEnabled());
        ShowGameViewHierarchy();
        EXPECT_FALSE(IsActivityIndicatorShown());
        EXPECT_FALSE(GetSplashScreen().shown);
        EXPECT_TRUE(apple::AreViewAnimationsEnabled());
        ReleaseViewHierarchy();
    }
}
} // namespace

namespace
{
std::vector<std::string> s_ViewAssertions;
// Notes the failure and returns, so the code that asserted runs on and the test can look at what
// it did next. The number is part of the text: the expected strings below have to follow if the
// asserting lines move.
void RecordViewAssertion(const char*, const char*, int line, const char* description)
{
    s_ViewAssertions.push_back(std::to_string(line) + " " + description);
}
} // namespace

// Launching makes the main display's window and view before the hierarchy: the hierarchy refuses
// to build without them, and the connection refuses a main view that is not an OrmelView.
TEST(ViewHandling, TheHierarchyNeedsTheMainDisplaysWindowAndAnOrmelViewMadeBeforeIt)
{
    apple::SetAssertionHandler(RecordViewAssertion);
    FreshScreen();
    apple::SetBuiltInScreenSize(640, 1136);
    // Earlier tests may have left a main display with its window and view, which would satisfy the
    // checks this test wants to see fail.
    DisplayManager::Destroy();

    s_ViewAssertions.clear();
    CreateViewHierarchy();
    // Both checks are reported, the view's first: the first failure does not keep the second from
    // being made.
    EXPECT_EQ(s_ViewAssertions, (std::vector<std::string>{"68 _ormelView should be inited at this point",
                                                          "69 _window should be inited at this point"}));
    EXPECT_EQ(GetRootViewController(), nullptr) << "nothing is built";
    EXPECT_FALSE(GetSplashScreen().shown);
    ReleaseViewHierarchy();

    // A plain view in the OrmelView's place.
    SetOrmelViewMaker([]() { return std::make_unique<apple::UIView>(); });
    s_ViewAssertions.clear();
    CreateMainDisplayView();
    DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    // The connection exists even though its view was refused; only the view and the window are
    // missing. The pointer is used on until the manager is destroyed further down.
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(s_ViewAssertions, (std::vector<std::string>{"92 You MUST use OrmelView subclass as ormel view"}));
    EXPECT_FALSE(main->HasView());
    EXPECT_EQ(main->GetWindow(), nullptr);
    EXPECT_EQ(GetMainView(), nullptr);
    s_ViewAssertions.clear();
    CreateViewHierarchy();
    EXPECT_EQ(s_ViewAssertions.size(), 2u);
    ReleaseViewHierarchy();
    // Null brings back the usual maker, so the next attempt makes an OrmelView.
    SetOrmelViewMaker(nullptr);

    apple::MainScreenInfo info;
    info.scale = 2.0;
    info.nativeScale = 2.0;
    apple::SetMainScreenInfo(info);
    s_ViewAssertions.clear();
    CreateMainDisplayView();
    EXPECT_TRUE(s_ViewAssertions.empty());
    ASSERT_TRUE(main->HasView());
    EXPECT_EQ(main->GetView(), GetMainView()) << "the connection's view is the main view";
    ASSERT_NE(main->GetWindow(), nullptr);
    // The window is measured in points: 640 / 2 = 320 and 1136 / 2 = 568.
    EXPECT_EQ(main->GetWindow()->width, 320.0);
    EXPECT_EQ(main->GetWindow()->height, 568.0);
    EXPECT_EQ(GetMainView()->contentScaleFactor, 2.0);
    // UIKit's flexible width, 2, and flexible height, 16: the view follows its window in both
    // directions.
    EXPECT_EQ(GetMainView()->autoresizingMask, 18);
    EXPECT_FALSE(main->IsWindowShown()) << "not shown before the hierarchy";
    EXPECT_EQ(GetRootViewController(), nullptr);
    CreateViewHierarchy();
    EXPECT_TRUE(s_ViewAssertions.empty());
    EXPECT_TRUE(main->IsWindowShown());
    ASSERT_NE(GetRootViewController(), nullptr);
    EXPECT_EQ(GetRootViewController()->view, GetMainView());
    EXPECT_TRUE(GetSplashScreen().shown);
    // A display manager made again while the hierarchy stands takes the view it shows.
    OrmelView* shown = GetMainView();
    // This ends the connection that the pointer above refers to, so it is fetched again before its
    // next use.
    DisplayManager::Destroy();
    CreateMainDisplayView();
    main = DisplayManager::Instance().MainDisplay();
    EXPECT_EQ(main->GetView(), shown);
    EXPECT_EQ(GetMainView(), shown);
    EXPECT_EQ(GetRootViewController()->view, shown);
    ReleaseViewHierarchy();
    EXPECT_EQ(main->GetView(), nullptr) << "the connection lets go of the view the hierarchy released";
    EXPECT_FALSE(main->HasView());

    DisplayManager::Destroy();
    apple::SetMainScreenInfo(apple::MainScreenInfo());
    apple::SetBuiltInScreenSize(0, 0);
    apple::SetAssertionHandler(nullptr);
}

} // namespace view_handling
