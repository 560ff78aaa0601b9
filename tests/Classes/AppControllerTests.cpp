// The application delegate over a recorder of the engine operations: the delegate class in
// use, each method's line, the start on the first activation's next run-loop turn (once),
// pause and resume, the notifications it posts and queues, the analytics clients configured
// from the environment with the secret never recorded.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/OmnitureAnalyticsPlugin.h"
#include "Classes/OrmelAppController.h"
#include "Classes/ShellStartup.h"
#include "Runtime/iOS/iPhoneInput.h"
#include "platform/apple/Exception.h"
#include "platform/apple/NotificationCenter.h"
#include "platform/apple/UIKitViews.h"
#include "platform/plugins/Analytics.h"

namespace app_controller
{
namespace
{
// Names of the engine operations in the order they were called. The recorder appends to it and the
// tests compare or clear it, so it is shared by every test that makes an application.
std::vector<std::string> s_Operations;

// Stands in for the engine: an operation leaves its name and does nothing else. Because the tests
// compare the whole list, a missing, repeated or reordered call fails them.
class RecordingOperations : public OrmelShellOperations
{
public:
    void InitEngineNoGraphics(const std::string&) override { s_Operations.push_back("no graphics"); }
    void CreateMainDisplayView() override { s_Operations.push_back("main view"); }
    void CreateViewHierarchy() override { s_Operations.push_back("views"); }
    void InitEngineGraphics() override { s_Operations.push_back("graphics"); }
    void UpdateOrientationFromSplash() override { s_Operations.push_back("splash orientation"); }
    void LoadFirstLevel() override { s_Operations.push_back("first level"); }
    void ShowGameUI() override { s_Operations.push_back("game ui"); }
    void RenderFirstFrame() override { s_Operations.push_back("first frame"); }
    void CreateDisplayLink() override { s_Operations.push_back("display link"); }
    // The argument goes into the recorded text, so the lists tell gaining focus from losing it, as
    // the next method does for pause and resume.
    void SetFocus(bool focused) override { s_Operations.push_back(focused ? "focus true" : "focus false"); }
    void SetPaused(bool paused) override { s_Operations.push_back(paused ? "pause" : "resume"); }
    void StopMovie() override { s_Operations.push_back("stop movie"); }
    void RunOneFrameIgnoringPause() override { s_Operations.push_back("frame ignoring pause"); }
    void RecreateSurfaceIfNeeded() override { s_Operations.push_back("surface check"); }
    void Shutdown() override { s_Operations.push_back("shutdown"); }
};

// The plugin owns the recorder and the application owns the plugin, so one pointer keeps all three
// alive.
std::unique_ptr<apple::UIApplication> MakeApplication()
{
    // Cleared before anything is constructed, so that the list starts empty for the test yet would
    // still show an operation called during construction.
    s_Operations.clear();
    return std::make_unique<apple::UIApplication>(
        std::make_unique<OmnitureAnalyticsPlugin>(std::make_unique<RecordingOperations>()));
}

// The cast is unchecked: it holds for applications from MakeApplication, whose delegate is the
// plugin. The reference is valid as long as the application lives.
OrmelAppController& Controller(apple::UIApplication& application)
{
    return static_cast<OrmelAppController&>(*application.GetDelegate());
}

std::vector<std::string> s_Assertions;
// Joins the parts as "method file:line description", the form in which the start test spells out
// its expected assertion.
void RecordAssertion(const char* method, const char* file, int line, const char* description)
{
    s_Assertions.push_back(std::string(method) + " " + file + ":" + std::to_string(line) + " " + description);
}
} // namespace

// Covers the choice of the delegate class by name, and that making a delegate by name gives
// exactly the class asked for.
TEST(AppController, WithBothSubclassesLinkedTheDelegateIsTheAnalyticsPlugin)
{
    // A kit's own subclass takes over first, as it does in the program's image.
    apple::OverrideAppDelegate("MovieTextureAppController", 10);
    EXPECT_STREQ(GetDelegateClassName(), "OmnitureAnalyticsPlugin");
    std::unique_ptr<apple::UIApplicationDelegate> delegate = apple::MakeDelegate(GetDelegateClassName());
    EXPECT_NE(dynamic_cast<OmnitureAnalyticsPlugin*>(delegate.get()), nullptr);
    EXPECT_NE(dynamic_cast<OrmelAppController*>(apple::MakeDelegate("OrmelAppController").get()), nullptr);
    // The plugin also passes as an OrmelAppController, so this failing cast is what shows that the
    // base name makes a plain base object.
    EXPECT_EQ(dynamic_cast<OmnitureAnalyticsPlugin*>(apple::MakeDelegate("OrmelAppController").get()), nullptr);
}

// Calls the delegate's methods directly instead of going through the application, so the printed
// lines and the recorded operations come from these calls alone.
TEST(AppController, EachMethodPrintsItsLineAndTheWindowTakesEveryOrientation)
{
    std::unique_ptr<apple::UIApplication> application = MakeApplication();
    OrmelAppController& controller = Controller(*application);
    testing::internal::CaptureStdout();
    controller.DidFinishLaunchingWithOptions(*application, apple::LaunchOptions());
    controller.DidEnterBackground(*application);
    controller.WillEnterForeground(*application);
    controller.DidReceiveMemoryWarning(*application);
    // This activation schedules the engine's start, but the test never turns the run loop. That is
    // why "graphics" and the later start steps are absent from the operations below.
    controller.DidBecomeActive(*application);
    controller.WillResignActive(*application);
    controller.WillTerminate(*application);
    // The whole capture is compared, so an extra line fails as surely as a missing one.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "-> applicationDidFinishLaunching()\n-> applicationDidEnterBackground()\n"
              "-> applicationWillEnterForeground()\nWARNING -> applicationDidReceiveMemoryWarning()\n"
              "-> applicationDidBecomeActive()\n-> applicationWillResignActive()\n-> applicationWillTerminate()\n");
    // The memory warning and the background only print; the foreground checks the surface.
    EXPECT_EQ(s_Operations, (std::vector<std::string>{"no graphics", "main view", "views", "surface check", "shutdown"}));
    // UIKit's mask has one bit per interface orientation: 2 + 4 + 8 + 16 = 30 is all four.
    EXPECT_EQ(controller.SupportedInterfaceOrientationsForWindow(*application, nullptr), 30);
}

// Follows one application from launch to input shut-down. The steps build on each other: the pause
// and resume part needs the engine started by the loop turns before it.
TEST(AppController, TheFirstActivationStartsTheEngineOnTheNextTurnOnceThenPausesAndResumes)
{
    std::unique_ptr<apple::UIApplication> application = MakeApplication();
    OrmelAppController& controller = Controller(*application);
    testing::internal::CaptureStdout();
    // Begin and end calls can nest, so one end may not be enough. Starting from the off state
    // makes the next expectation prove that launching turned them on.
    while (apple::IsGeneratingDeviceOrientationNotifications())
        apple::EndGeneratingDeviceOrientationNotifications();
    application->Launch(apple::LaunchOptions());
    EXPECT_TRUE(apple::IsGeneratingDeviceOrientationNotifications()) << "launching starts them";
    application->BecomeActive();
    // Launching accounts for all three entries; the activation has so far only scheduled the
    // start.
    EXPECT_EQ(s_Operations, (std::vector<std::string>{"no graphics", "main view", "views"}));
    // A second activation before the start runs schedules nothing more, and a resignation in
    // between touches no pause.
    application->ResignActive();
    application->BecomeActive();
    // Installed before the loop turns so that a start scheduled twice would be caught: the second
    // one would run with the engine already up and record an assertion.
    apple::SetAssertionHandler(RecordAssertion);
    s_Assertions.clear();
    EXPECT_TRUE(apple::RunApplicationLoopTurn(*application));
    // The first turn is enough for the start; this one gives a wrongly scheduled duplicate its
    // chance to run.
    EXPECT_TRUE(apple::RunApplicationLoopTurn(*application));
    EXPECT_TRUE(s_Assertions.empty());
    EXPECT_TRUE(controller.IsEngineRunning());
    // The order matters: graphics come before the first level, the level before the first frame,
    // and focus is given last, after the display link exists.
    EXPECT_EQ(s_Operations, (std::vector<std::string>{"no graphics", "main view", "views", "graphics", "splash orientation",
                                                      "first level", "game ui", "first frame", "display link",
                                                      "focus true"}));

    // Drops the start's entries so that the next comparison holds just the pause and the resume.
    s_Operations.clear();
    application->ResignActive();
    EXPECT_TRUE(controller.IsResignedActive());
    application->BecomeActive();
    // Focus alone: resuming follows only a pause of the resignation.
    application->BecomeActive();
    // The resignation gives the first four entries, the first activation "resume" and "focus
    // true", and the second activation the last "focus true".
    EXPECT_EQ(s_Operations, (std::vector<std::string>{"focus false", "pause", "stop movie", "frame ignoring pause",
                                                      "resume", "focus true", "focus true"}));

    // A start after the engine runs fails its assertion.
    controller.StartOrmel();
    // The expected text includes the reported file position, 83, so a change of that position in
    // the controller has to be followed here.
    EXPECT_EQ(s_Assertions, std::vector<std::string>{"-[OrmelAppController startOrmel:] Classes/OrmelAppController:83 "
                                                     "[OrmelAppController startOrmel:] called after Ormel has been initialized"});
    // The handler is global; left in place it would go on collecting assertions from later tests.
    apple::SetAssertionHandler(nullptr);
    // The text is not needed, but GoogleTest allows one stdout capture at a time, so it has to be
    // ended before another test starts one.
    testing::internal::GetCapturedStdout();
    // The input's shut-down ends them.
    InputShutdown();
    EXPECT_FALSE(apple::IsGeneratingDeviceOrientationNotifications());
}

// Separates the two routes a notification can take: posted to observers at once, or queued until
// taken. The launch part uses the second alone, the running part both.
TEST(AppController, NotificationsArePostedWithTheDelegateAndQueuedLaunchOptionsOnlyQueued)
{
    std::unique_ptr<apple::UIApplication> application = MakeApplication();
    OrmelAppController& controller = Controller(*application);
    // The center and the queue outlive a test. Taking the queued notifications empties the queue,
    // so the counts below start from zero.
    apple::NotificationCenterReset();
    apple::TakeReceivedLocalNotifications();
    std::vector<apple::Notification> posted;
    // Its address serves as the observer's identity; the value is not used.
    int observer = 0;
    // Four names are observed but three are triggered below, so a remote notification posted by
    // mistake would raise the count.
    for (const char* name : {"kOrmelOnOpenURL", "kOrmelDidReceiveLocalNotification", "kOrmelDidReceiveRemoteNotification",
                             "kOrmelDidRegisterForRemoteNotificationsWithDeviceToken"})
        apple::NotificationCenterAddObserver(&observer, name, nullptr,
                                             [&](const apple::Notification& n) { posted.push_back(n); });
    testing::internal::CaptureStdout();
    apple::LaunchOptions options;
    options.localNotification = apple::LocalNotification();
    options.localNotification->alertBody = "at launch";
    controller.DidFinishLaunchingWithOptions(*application, options);
    testing::internal::GetCapturedStdout();
    // Observers were already in place during the launch, so an empty list means that nothing was
    // posted, not that it was missed.
    EXPECT_TRUE(posted.empty());
    std::vector<apple::LocalNotification> queued = apple::TakeReceivedLocalNotifications();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].alertBody, "at launch");

    EXPECT_TRUE(controller.OpenURL(*application, "ormel://race", "com.example.source", nullptr));
    apple::LocalNotification arrived;
    arrived.alertBody = "while running";
    controller.DidReceiveLocalNotification(*application, arrived);
    controller.DidRegisterForRemoteNotificationsWithDeviceToken(*application, "token");
    // One post per call, in call order: the URL, the local notification, the token. It also guards
    // the indexing that follows.
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].name, "kOrmelOnOpenURL");
    EXPECT_EQ(posted[0].object, &controller);
    // The pairs are compared in order, and the null last argument of OpenURL adds none.
    EXPECT_EQ(posted[0].userInfo, (std::vector<std::pair<std::string, std::string>>{
                                      {"url", "ormel://race"}, {"sourceApplication", "com.example.source"}}));
    EXPECT_EQ(posted[1].name, "kOrmelDidReceiveLocalNotification");
    EXPECT_EQ(posted[1].object, &controller);
    // std::get throws when the payload holds another type, so the kind of payload is checked along
    // with its contents.
    EXPECT_EQ(std::get<apple::LocalNotification>(posted[1].payload).alertBody, "while running");
    EXPECT_EQ(std::get<std::string>(posted[2].payload), "token");
    // The token is stored as well as posted.
    EXPECT_EQ(apple::GetRemoteNotificationDeviceToken(), "token");
    // The queue was emptied after the launch, so this single entry is the one that arrived while
    // running; unlike the launch one, it was also posted.
    queued = apple::TakeReceivedLocalNotifications();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].alertBody, "while running");
    // The observers hold a reference to the local vector, so they must be gone before the test
    // returns.
    apple::NotificationCenterReset();
}

// Checks that the secret reaches the audience client while staying out of both the call log and
// the printed output.
TEST(AppController, TheAnalyticsPluginConfiguresBothClientsFromTheEnvironmentAndNeverRecordsTheSecret)
{
    // The variables have to be set before the launch call that reads them; the 1 replaces a value
    // the surrounding environment may already have.
    setenv("ORMEL_ANALYTICS_REPORT_SUITE", "suite", 1);
    setenv("ORMEL_ANALYTICS_TRACKING_SERVER", "metrics.test", 1);
    setenv("ORMEL_ANALYTICS_CUSTOMER_ID", "c-1", 1);
    setenv("ORMEL_ANALYTICS_PUBLISHER_SECRET", "0123456789abcdef0123456789abcdef", 1);
    setenv("ORMEL_APP_SHORT_NAME", "kart", 1);
    // Clears calls logged earlier, since the count below is exact.
    plugins::ResetAnalytics();
    std::unique_ptr<apple::UIApplication> application = MakeApplication();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Controller(*application).DidFinishLaunchingWithOptions(*application, apple::LaunchOptions()));
    std::string printed = testing::internal::GetCapturedStdout();
    std::vector<std::string> calls = plugins::AnalyticsCalls();
    // Stops the test here if calls are missing, because entries up to index 7 are read next.
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls[0], "measurement Configure suite metrics.test");
    EXPECT_EQ(calls[2], "measurement SetLifecycleSessionTimeout 1800");
    // The bundle here has no Info.plist: its versions are empty.
    EXPECT_EQ(calls[3], "measurement SetPersistentContextData appName=kart sdkVersion=" +
                            plugins::MeasurementClientVersion() + "::");
    EXPECT_EQ(calls[6], "audience SetApplicationName kart");
    EXPECT_EQ(calls[7], "audience SetCustomerIdentifier c-1");
    EXPECT_EQ(plugins::AudiencePublisherSecret(), "0123456789abcdef0123456789abcdef");
    // The searched text is half of the secret, which repeats it twice, so a shortened secret is
    // found as well as the whole one.
    for (const std::string& call : calls)
        EXPECT_EQ(call.find("0123456789abcdef"), std::string::npos) << call;
    EXPECT_EQ(printed.find("0123456789abcdef"), std::string::npos);
    // The environment belongs to the process; without this, later tests would launch with these
    // values.
    for (const char* name : {"ORMEL_ANALYTICS_REPORT_SUITE", "ORMEL_ANALYTICS_TRACKING_SERVER", "ORMEL_ANALYTICS_CUSTOMER_ID",
                             "ORMEL_ANALYTICS_PUBLISHER_SECRET", "ORMEL_APP_SHORT_NAME"})
        unsetenv(name);
    plugins::ResetAnalytics();
}

// Checks which way round the default screen opens, from the default orientation and the
// orientations allowed.
TEST(AppController, ADefaultOrientationOfPortraitOrTurningBetweenPortraitsOnlyOpensAPortraitScreen)
{
    struct Case
    {
        int orientation;
        bool portraitAllowed;
        bool landscapeAllowed;
        bool portrait;
    };
    // Orientation 4 depends on the flags: with both allowed it opens 1136 x 640, with portrait
    // alone 640 x 1136, and with neither 1136 x 640 again. The last case stays landscape although
    // portrait alone is allowed.
    for (Case c : {Case{0, true, true, true}, Case{1, true, true, true}, Case{2, true, true, false},
                   Case{3, false, true, false}, Case{4, true, true, false}, Case{4, true, false, true},
                   Case{4, false, false, false}, Case{7, true, false, false}})
    {
        // Zero matches neither expected size, so an output left unwritten fails.
        int width = 0, height = 0;
        ShellDefaultScreenSize(c.orientation, c.portraitAllowed, c.landscapeAllowed, width, height);
        EXPECT_EQ(width, c.portrait ? 640 : 1136) << c.orientation << " " << c.portraitAllowed << c.landscapeAllowed;
        EXPECT_EQ(height, c.portrait ? 1136 : 640) << c.orientation << " " << c.portraitAllowed << c.landscapeAllowed;
    }
}

} // namespace app_controller
