// The application object and its delegate over the main run loop driven by SDL's events
// headless, the notification centre, the delegate classes and their load hooks, the system
// log's formats, the uncaught-exception and assertion handlers, and the home folder.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/apple/Application.h"
#include "platform/apple/Exception.h"
#include "platform/apple/NotificationCenter.h"
#include "platform/apple/SharedApplication.h"
#include "platform/apple/SystemLog.h"

namespace
{
// Delegate callbacks and the notification observer append to this one list, so a single comparison
// checks their order relative to one another. It outlives a test, so a test that reads it clears
// it first.
std::vector<std::string> s_Calls;

// Keeps no state of its own: the application takes ownership of the delegate through a unique_ptr,
// and the test reads what happened from s_Calls without needing a pointer to it.
class RecordingDelegate : public apple::UIApplicationDelegate
{
public:
    bool DidFinishLaunchingWithOptions(apple::UIApplication&, const apple::LaunchOptions&) override
    {
        s_Calls.push_back("launch");
        return true;
    }
    void DidBecomeActive(apple::UIApplication&) override { s_Calls.push_back("active"); }
    void WillResignActive(apple::UIApplication&) override { s_Calls.push_back("resign"); }
    void DidEnterBackground(apple::UIApplication&) override { s_Calls.push_back("background"); }
    void WillEnterForeground(apple::UIApplication&) override { s_Calls.push_back("foreground"); }
    void DidReceiveMemoryWarning(apple::UIApplication&) override { s_Calls.push_back("memory"); }
    void WillTerminate(apple::UIApplication&) override { s_Calls.push_back("terminate"); }
};

// The event is zeroed first, so the fields beyond the type hold no stray data. SDL_PushEvent
// returns 1 when the event was queued and 0 when a filter dropped it, so both a drop and an error
// fail here. ASSERT_EQ leaves only this helper; the calling test runs on.
void PushAppEvent(Uint32 type)
{
    SDL_Event event{};
    event.type = type;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Focus is a sub-kind of SDL_WINDOWEVENT: the loop has to look at window.event as well as the type
// to tell a gain from a loss.
void PushFocus(bool gained)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Exception and assertion handlers share this list, so one comparison also shows that neither ran
// when the other was due.
std::vector<std::string> s_Handled;
void EarlierExceptionHandler(const apple::NSException& exception)
{
    s_Handled.push_back("earlier " + exception.name);
}

void RecordingAssertionHandler(const char* method, const char* file, int line, const char* description)
{
    s_Handled.push_back(std::string(method) + " " + file + ":" + std::to_string(line) + " " + description);
}
} // namespace

// Every event is queued before the loop runs, so one turn has to drain them in order. The expected
// list holds "posted active" right after each "active", which pins the delegate call before its
// notification.
TEST(Application, SdlEventsBecomeLifeCycleCallsEachFollowedByItsNotification)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    s_Calls.clear();
    apple::NotificationCenterReset();
    int observed = 0;
    // The address of the local serves as the observer's identity and its value is never read. The
    // null sender means posts from any object are heard.
    apple::NotificationCenterAddObserver(&observed, apple::UIApplicationDidBecomeActiveNotification, nullptr,
                                         [&](const apple::Notification&) { s_Calls.push_back("posted active"); });
    apple::UIApplication application(std::make_unique<RecordingDelegate>());
    // Launching records "launch" alone. The first "active" comes from the focus gain pushed below.
    application.Launch(apple::LaunchOptions());
    std::vector<std::string> order;
    // Work queued from inside a turn has to wait for the following one. After the first
    // RunApplicationLoopTurn the order is just "first turn"; the nested block appears after the
    // second.
    apple::PerformOnNextTurn([&]() {
        order.push_back("first turn");
        apple::PerformOnNextTurn([&]() { order.push_back("second turn"); });
    });

    PushFocus(true);
    // A loss of focus while inactive is no resignation.
    PushAppEvent(SDL_APP_LOWMEMORY);
    PushFocus(false);
    // The first loss has already made the application inactive, so this one adds nothing: the
    // expected calls hold one "resign" for two losses.
    PushFocus(false);
    PushAppEvent(SDL_APP_DIDENTERBACKGROUND);
    // Returning takes two events: this one gives "foreground", and the next gives the second
    // "active" with its notification. That is why IsActive holds after the turn although the focus
    // was lost.
    PushAppEvent(SDL_APP_WILLENTERFOREGROUND);
    PushAppEvent(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_TRUE(apple::RunApplicationLoopTurn(application));
    EXPECT_EQ(order, std::vector<std::string>{"first turn"});
    EXPECT_TRUE(application.IsActive());
    // The quit request and input are the shell's to take.
    PushAppEvent(SDL_QUIT);
    PushAppEvent(SDL_KEYDOWN);
    PushAppEvent(SDL_APP_TERMINATING);
    // Termination is what turns the result to false; the quit request ahead of it in the queue
    // does not stop the turn from reaching it.
    EXPECT_FALSE(apple::RunApplicationLoopTurn(application));
    // With a null buffer and SDL_PEEKEVENT, SDL counts the matching events and leaves them queued.
    // The two are the quit request and the key press, while the terminating event has been
    // consumed.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 2);
    EXPECT_EQ(order, (std::vector<std::string>{"first turn", "second turn"}));
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"launch", "active", "posted active", "memory", "resign", "background",
                                                 "foreground", "active", "posted active", "terminate"}));
    // The observer is registered under the address of a local, so it goes before that address can
    // be reused by something else.
    apple::NotificationCenterReset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

std::vector<std::string> s_Resizes;
// Writes a size as "1024x768", so a swap of width and height would show in the comparison.
void RecordResize(int width, int height)
{
    s_Resizes.push_back(std::to_string(width) + "x" + std::to_string(height));
}

TEST(Application, AWindowsNewSizeReachesTheResizeHandlerInTheTurn)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    s_Resizes.clear();
    apple::UIApplication application(std::make_unique<RecordingDelegate>());
    application.Launch(apple::LaunchOptions());
    // data1 carries the width and data2 the height, as SDL defines them for size events. The kind
    // is a parameter because a resize and a size change have to be told apart.
    auto pushSize = [](Uint8 kind, int width, int height) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.data1 = width;
        event.window.data2 = height;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    };
    // Without a handler a new size changes nothing.
    pushSize(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
    // The 800 by 600 size is consumed here and not kept for a later handler: the expected list
    // below begins with 1024x768.
    EXPECT_TRUE(apple::RunApplicationLoopTurn(application));
    apple::SetWindowResizeHandler(RecordResize);
    // The settled size only (SDL follows every resize with a size change), sides above 0 only.
    pushSize(SDL_WINDOWEVENT_RESIZED, 1024, 768);
    pushSize(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 768);
    pushSize(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 768);
    pushSize(SDL_WINDOWEVENT_SIZE_CHANGED, 1334, -1);
    // Of the five events since the handler was set, two get through: the resize is passed over for
    // the size change that follows it, and the sizes with a side of 0 or -1 are dropped.
    pushSize(SDL_WINDOWEVENT_SIZE_CHANGED, 1334, 750);
    EXPECT_TRUE(apple::RunApplicationLoopTurn(application));
    EXPECT_EQ(s_Resizes, (std::vector<std::string>{"1024x768", "1334x750"}));
    // Taking the handler away returns to the first state, so the 640 by 480 size leaves the count
    // at 2.
    apple::SetWindowResizeHandler(nullptr);
    pushSize(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
    EXPECT_TRUE(apple::RunApplicationLoopTurn(application));
    EXPECT_EQ(s_Resizes.size(), 2u);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Overrides made here are not undone by the test, so the check of the plain fallback has to come
// before the first of them.
TEST(Application, TheLatestLoadHookNamesTheDelegateClassAndUnknownNamesMakeNone)
{
    EXPECT_STREQ(apple::GetOverriddenAppDelegateName("Base"), "Base");
    // Registration ties a name to a factory, and MakeDelegate calls the factory for that name.
    // Overriding only chooses a name; the two are separate tables as far as this test can see.
    apple::RegisterDelegateClass("Recording", []() -> std::unique_ptr<apple::UIApplicationDelegate> {
        return std::make_unique<RecordingDelegate>();
    });
    // The image's order, not the order the hooks happen to be registered in.
    apple::OverrideAppDelegate("Late", 5);
    // Registered second but with order 1 against 5, so "Late" still wins.
    apple::OverrideAppDelegate("Early", 1);
    EXPECT_STREQ(apple::GetOverriddenAppDelegateName("Base"), "Late");
    // On an equal order the later registration wins: both have 5, and "AlsoLate" replaces "Late".
    apple::OverrideAppDelegate("AlsoLate", 5);
    EXPECT_STREQ(apple::GetOverriddenAppDelegateName("Base"), "AlsoLate");
    EXPECT_NE(apple::MakeDelegate("Recording"), nullptr);
    // "Late" was given as an override but never registered as a class, so there is nothing to
    // make. The null name is likewise answered with null.
    EXPECT_EQ(apple::MakeDelegate("Late"), nullptr);
    EXPECT_EQ(apple::MakeDelegate(nullptr), nullptr);
}

TEST(NotificationCenter, ObserversGetTheirNamesFromTheirSenderInOrderAndGoWhenRemoved)
{
    apple::NotificationCenterReset();
    std::vector<std::string> seen;
    // These integers are identities: observers and senders are compared by address, so their equal
    // values do not matter.
    int first = 0, second = 0, sender = 0, other = 0;
    apple::NotificationCenterAddObserver(&first, "a", nullptr, [&](const apple::Notification& n) {
        seen.push_back("first " + n.name + (n.object == &sender ? " sender" : " other"));
    });
    // Bound to one sender, unlike the first observer, whose null sender matches both posts of "a".
    apple::NotificationCenterAddObserver(&second, "a", &sender, [&](const apple::Notification&) { seen.push_back("second"); });
    apple::NotificationCenterAddObserver(&second, "b", nullptr, [&](const apple::Notification&) { seen.push_back("second b"); });
    apple::NotificationCenterPost(apple::Notification{"a", &other, {}, {}});
    // Both observers match this post and are called in the order they were added. The post before
    // it, from the other object, reaches the first alone, and "c" has no observer.
    apple::NotificationCenterPost(apple::Notification{"a", &sender, {}, {}});
    apple::NotificationCenterPost(apple::Notification{"c", &sender, {}, {}});
    EXPECT_EQ(seen, (std::vector<std::string>{"first a other", "first a sender", "second"}));
    EXPECT_EQ(apple::NotificationCenterObservedNames(&second), (std::vector<std::string>{"a", "b"}));
    // Removal with a name takes that one registration and leaves "b"; the call without a name
    // below takes whatever the observer still has.
    apple::NotificationCenterRemoveObserver(&second, "a");
    EXPECT_EQ(apple::NotificationCenterObservedNames(&second), std::vector<std::string>{"b"});
    apple::NotificationCenterRemoveObserver(&second);
    EXPECT_TRUE(apple::NotificationCenterObservedNames(&second).empty());
    // The first observer is still registered and its callback refers to the local list, so it must
    // be gone before the test returns.
    apple::NotificationCenterReset();
}

TEST(SystemLog, ObjectsFormatAsTheirTextAndLinesAreRecordedInOrder)
{
    apple::StartRecordingSystemLog();
    apple::NSLog("Uncaught exception: %@: %@\n%@", "Name", "Reason", "frame");
    // "%%" gives a plain percent sign and takes no argument, so "%%@" comes out as "%@" and "text"
    // is left for the %s. A formatter that replaced %@ before reading the escapes would shift the
    // arguments.
    apple::NSLog("%d%% %%@ %s", 50, "text");
    apple::NSLog("-> registered brevix modules %p\n", (const void*)nullptr);
    std::vector<std::string> lines = apple::RecordedSystemLog();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Uncaught exception: Name: Reason\nframe");
    EXPECT_EQ(lines[1], "50% %@ text");
    // How %p writes a null pointer depends on the C library, so just the start of the line is
    // compared; rfind from position 0 is a starts-with check.
    EXPECT_EQ(lines[2].rfind("-> registered brevix modules ", 0), 0u);
    apple::StopRecordingSystemLog();
    // Stopping also discards what was recorded, so the lines had to be copied out before.
    EXPECT_TRUE(apple::RecordedSystemLog().empty());
}

TEST(Exception, UncaughtExceptionsReachTheHandlerAndAssertionsTheirs)
{
    s_Handled.clear();
    // With no handler set the report returns and leaves no trace in s_Handled: the comparison
    // below finds just the second exception.
    apple::ReportUncaughtException(apple::NSException{"Nobody", "listens", {}});
    apple::NSSetUncaughtExceptionHandler(EarlierExceptionHandler);
    EXPECT_EQ(apple::NSGetUncaughtExceptionHandler(), EarlierExceptionHandler);
    apple::ReportUncaughtException(apple::NSException{"Bad", "thing", {}});
    apple::NSSetUncaughtExceptionHandler(nullptr);
    EXPECT_EQ(s_Handled, std::vector<std::string>{"earlier Bad"});

    // By default a failed assertion logs and throws the platform's exception.
    apple::StartRecordingSystemLog();
    try
    {
        ORMEL_PLATFORM_ASSERT(1 + 1 == 3, "-[Test method]", "Tests/File", 7, "arithmetic broke");
        // Reached only when the assertion did not throw, which would otherwise pass unnoticed.
        ADD_FAILURE() << "no exception";
    }
    catch (const apple::NSException& exception)
    {
        EXPECT_EQ(exception.name, "NSInternalInconsistencyException");
        EXPECT_EQ(exception.reason, "arithmetic broke");
    }
    // The log line names the method, file and line; the description travels in the exception's
    // reason instead.
    EXPECT_EQ(apple::RecordedSystemLog(), std::vector<std::string>{"*** Assertion failure in -[Test method], Tests/File:7"});
    apple::StopRecordingSystemLog();
    apple::SetAssertionHandler(RecordingAssertionHandler);
    ORMEL_PLATFORM_ASSERT(true, "-[Test method]", "Tests/File", 8, "never");
    // The installed handler replaces both the log line and the throw, and since it returns, the
    // test goes on past the failed assertion. The true condition above it never reaches the
    // handler.
    ORMEL_PLATFORM_ASSERT(false, "-[Test method]", "Tests/File", 9, "intercepted");
    apple::SetAssertionHandler(nullptr);
    EXPECT_EQ(s_Handled, (std::vector<std::string>{"earlier Bad", "-[Test method] Tests/File:9 intercepted"}));
}

TEST(SharedApplication, TheHomeIsTheFolderTestsSetElseTheApplicationsDataFolder)
{
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(apple::NSHomeDirectory(), "/data/Ormel");
    // A folder set by hand goes before the one derived from the environment, which stays in place
    // underneath.
    apple::SetHomeDirectory("/sandbox/home");
    EXPECT_EQ(apple::NSHomeDirectory(), "/sandbox/home");
    apple::SetHomeDirectory("");
    EXPECT_EQ(apple::NSHomeDirectory(), "/data/Ormel");
    unsetenv("XDG_DATA_HOME");
}

TEST(ApplicationDeathTest, AnExceptionNothingCatchesOnTheRunLoopReachesTheHandlerAndEndsTheProcess)
{
    // In this style the child process runs the test program afresh up to the death statement, so
    // it does not inherit threads that earlier tests may have left in the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Passes when the child ends abnormally or with a non-zero exit code and its standard error
    // matches the text. The handler therefore prints there: a list like s_Handled would be changed
    // in the child and lost with it.
    EXPECT_DEATH(
        {
            apple::NSSetUncaughtExceptionHandler([](const apple::NSException& exception) {
                std::fprintf(stderr, "handled %s\n", exception.reason.c_str());
            });
            apple::UIApplication application(std::make_unique<RecordingDelegate>());
            apple::PerformOnNextTurn([]() { throw apple::NSException{"NSGenericException", "from a turn", {}}; });
            apple::RunApplicationLoopTurn(application);
        },
        "handled from a turn");
}
