/*
 * Drives the application from launch to exit: it builds the delegate by class name, then turns the
 * loop until the application's terminated flag is set. Each turn moves control from queued calls
 * to the run loop, then to SDL's events and last to the turn hook. The queue, hook, resize
 * handler, exit status and class tables are shared by the whole process, while the active and
 * terminated flags belong to the application object. Life-cycle methods change their flag first,
 * then call the delegate, then post the notification.
 */
#include "platform/apple/Application.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/apple/Exception.h"
#include "platform/apple/NotificationCenter.h"
#include "platform/apple/RunLoop.h"

namespace apple
{
const char* const UIApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
const char* const UIApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
const char* const UIApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
const char* const UIApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
const char* const UIApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
const char* const UIApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";
const char* const UIApplicationDidReceiveMemoryWarningNotification = "UIApplicationDidReceiveMemoryWarningNotification";
// This name and the two status bar names below are not posted by the life-cycle methods here.
const char* const UIApplicationSignificantTimeChangeNotification = "UIApplicationSignificantTimeChangeNotification";
const char* const UIApplicationWillChangeStatusBarFrameNotification = "UIApplicationWillChangeStatusBarFrameNotification";
const char* const UIApplicationWillChangeStatusBarOrientationNotification =
    "UIApplicationWillChangeStatusBarOrientationNotification";

namespace
{
// Does not own the application, which is a local object of UIApplicationMain.
UIApplication* s_SharedApplication = nullptr;
int s_ApplicationExitStatus = 0;
std::function<void()> s_RunLoopTurnHook;

struct DelegateClassEntry
{
    std::string name;
    DelegateFactory factory;
};

std::vector<DelegateClassEntry>& DelegateClasses()
{
    // Built on first use, so a registration made during another source's static initialisation
    // finds a ready table. The two lists below work the same way.
    static std::vector<DelegateClassEntry> classes;
    return classes;
}

struct DelegateOverride
{
    // Only the pointer is kept, so the text must outlive the entry; a string literal does. The
    // class table above copies its names instead.
    const char* name;
    int loadOrder;
};

std::vector<DelegateOverride>& DelegateOverrides()
{
    static std::vector<DelegateOverride> overrides;
    return overrides;
}

std::vector<std::function<void()>>& NextTurnCalls()
{
    static std::vector<std::function<void()>> calls;
    return calls;
}

// A platform exception that nothing caught on the main thread goes to the uncaught-exception
// handler, and then the process ends, as on the device.
template <typename Call>
void RunUncaughtGuarded(const Call& call)
{
    // Only NSException is handled here; any other C++ exception passes through to the caller. The
    // handler runs before abort, which ends the process without running destructors.
    try
    {
        call();
    }
    catch (const NSException& exception)
    {
        ReportUncaughtException(exception);
        std::abort();
    }
}

bool IsApplicationEvent(const SDL_Event& event)
{
    // The range relies on SDL numbering its application events in one run. SDL_QUIT lies just
    // below SDL_APP_TERMINATING, so it is left for the shell.
    return event.type == SDL_WINDOWEVENT || (event.type >= SDL_APP_TERMINATING && event.type <= SDL_APP_DIDENTERFOREGROUND);
}

WindowResizeHandler s_WindowResizeHandler = nullptr;

// The platform's events that become the application's life-cycle calls.
void DispatchApplicationEvent(UIApplication& application, const SDL_Event& event)
{
    // Focus and foreground events can both announce the same change. Testing IsActive before each
    // activation or resignation means the delegate hears of it once.
    switch (event.type)
    {
        case SDL_WINDOWEVENT:
            // A window's new size comes once it has settled (SDL's size-changed event follows
            // every resize, the user's and the program's alike).
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            {
                if (s_WindowResizeHandler != nullptr && event.window.data1 > 0 && event.window.data2 > 0)
                    s_WindowResizeHandler(event.window.data1, event.window.data2);
            }
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !application.IsActive())
                application.BecomeActive();
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && application.IsActive())
                application.ResignActive();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // Resigning comes with the "will" event and EnterBackground with the "did" event, so
            // the delegate is told of resignation first. If losing focus already resigned the
            // application, this step is skipped.
            if (application.IsActive())
                application.ResignActive();
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            application.EnterBackground();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
            application.EnterForeground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (!application.IsActive())
                application.BecomeActive();
            break;
        case SDL_APP_LOWMEMORY:
            application.ReceiveMemoryWarning();
            break;
        case SDL_APP_TERMINATING:
            application.Terminate();
            break;
        default:
            break;
    }
}
} // namespace

UIApplication::UIApplication(std::unique_ptr<UIApplicationDelegate> delegate) : m_Delegate(std::move(delegate))
{
}

// The application is attached as the notification's object, so observers can tell who sent it.
void UIApplication::PostLifeCycle(const char* name)
{
    Notification notification;
    notification.name = name;
    notification.object = this;
    NotificationCenterPost(notification);
}

void UIApplication::Launch(const LaunchOptions& options)
{
    // The delegate's bool result is not used; launching goes on either way.
    m_Delegate->DidFinishLaunchingWithOptions(*this, options);
    PostLifeCycle(UIApplicationDidFinishLaunchingNotification);
}

void UIApplication::BecomeActive()
{
    m_Active = true;
    m_Delegate->DidBecomeActive(*this);
    PostLifeCycle(UIApplicationDidBecomeActiveNotification);
}

void UIApplication::ResignActive()
{
    m_Active = false;
    m_Delegate->WillResignActive(*this);
    PostLifeCycle(UIApplicationWillResignActiveNotification);
}

void UIApplication::EnterBackground()
{
    m_Delegate->DidEnterBackground(*this);
    PostLifeCycle(UIApplicationDidEnterBackgroundNotification);
}

void UIApplication::EnterForeground()
{
    m_Delegate->WillEnterForeground(*this);
    PostLifeCycle(UIApplicationWillEnterForegroundNotification);
}

void UIApplication::ReceiveMemoryWarning()
{
    m_Delegate->DidReceiveMemoryWarning(*this);
    PostLifeCycle(UIApplicationDidReceiveMemoryWarningNotification);
}

void UIApplication::Exit()
{
    // Sets the flag without calling the delegate. A later Terminate then returns at its first
    // test, which keeps the delegate from hearing WillTerminate.
    m_Terminated = true;
}

void UIApplication::Terminate()
{
    if (m_Terminated)
        return;
    // Set before the delegate is called, so a Terminate made from inside WillTerminate returns at
    // once and the delegate is told only once.
    m_Terminated = true;
    m_Delegate->WillTerminate(*this);
    PostLifeCycle(UIApplicationWillTerminateNotification);
}

UIApplication* GetSharedApplication()
{
    return s_SharedApplication;
}

void RegisterDelegateClass(const char* name, DelegateFactory factory)
{
    // The name must not be null, since it is compared with and stored as a std::string. Replacing
    // in place keeps one entry per name.
    for (DelegateClassEntry& entry : DelegateClasses())
        if (entry.name == name)
        {
            entry.factory = factory;
            return;
        }
    DelegateClasses().push_back(DelegateClassEntry{name, factory});
}

std::unique_ptr<UIApplicationDelegate> MakeDelegate(const char* name)
{
    for (const DelegateClassEntry& entry : DelegateClasses())
        if (name != nullptr && entry.name == name)
            return entry.factory();
    return nullptr;
}

void OverrideAppDelegate(const char* name, int loadOrder)
{
    DelegateOverrides().push_back(DelegateOverride{name, loadOrder});
}

const char* GetOverriddenAppDelegateName(const char* fallback)
{
    const DelegateOverride* latest = nullptr;
    // Using >= lets a later registration win a tie. For load orders 2, 5, 5, 3 the third entry is
    // chosen.
    for (const DelegateOverride& entry : DelegateOverrides())
        if (latest == nullptr || entry.loadOrder >= latest->loadOrder)
            latest = &entry;
    return latest != nullptr ? latest->name : fallback;
}

void PerformOnNextTurn(std::function<void()> call)
{
    NextTurnCalls().push_back(std::move(call));
}

void SetRunLoopTurnHook(std::function<void()> hook)
{
    s_RunLoopTurnHook = std::move(hook);
}

bool RunApplicationLoopTurn(UIApplication& application)
{
    // What was queued during this turn waits for the next one.
    std::vector<std::function<void()>> calls;
    // Swapping the queue out first means a call that queues itself again runs once per turn
    // instead of keeping this loop going forever. It also keeps the iteration valid while calls
    // add to the queue.
    calls.swap(NextTurnCalls());
    for (std::function<void()>& call : calls)
        RunUncaughtGuarded(call);
    RunMainRunLoopOnce();
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0)
    {
        // Only the application's own events, in the order they came: input and the quit
        // request go back to the queue, in their order, for the shell's input devices and its
        // frames.
        SDL_PumpEvents();
        std::vector<SDL_Event> events, others;
        SDL_Event batch[64];
        int got;
        // Empties the queue in batches of 64; zero means nothing is left and a negative result is
        // an error, and both end the loop.
        while ((got = SDL_PeepEvents(batch, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0)
            events.insert(events.end(), batch, batch + got);
        for (const SDL_Event& event : events)
            if (!IsApplicationEvent(event))
                others.push_back(event);
        // Put back only after the queue is drained, as the loop above would otherwise fetch the
        // same events again. It also happens before dispatching, so an event pushed by a
        // life-cycle call lands behind the waiting input.
        if (!others.empty())
            SDL_PeepEvents(others.data(), (int)others.size(), SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The flag is tested for each event: once one of them terminates the application, the
        // remaining application events of this turn are dropped.
        for (const SDL_Event& event : events)
            if (IsApplicationEvent(event) && !application.IsTerminated())
                RunUncaughtGuarded([&]() { DispatchApplicationEvent(application, event); });
    }
    if (s_RunLoopTurnHook && !application.IsTerminated())
        RunUncaughtGuarded(s_RunLoopTurnHook);
    return !application.IsTerminated();
}

void SetWindowResizeHandler(WindowResizeHandler handler)
{
    s_WindowResizeHandler = handler;
}

void SetApplicationExitStatus(int status)
{
    s_ApplicationExitStatus = status;
}

int UIApplicationMain(int, char**, const char* delegateClassName)
{
    std::unique_ptr<UIApplicationDelegate> delegate = MakeDelegate(delegateClassName);
    if (delegate == nullptr)
    {
        std::fprintf(stderr, "Unable to instantiate the UIApplication delegate of class '%s'\n",
                     delegateClassName != nullptr ? delegateClassName : "");
        std::exit(1);
    }
    // Reset before launching, so a status left by an earlier run is gone while one set during
    // launch is kept.
    s_ApplicationExitStatus = 0;
    UIApplication application(std::move(delegate));
    // Set before Launch, so the delegate can already reach the application through
    // GetSharedApplication.
    s_SharedApplication = &application;
    application.Launch(LaunchOptions());
    application.BecomeActive();
    // At least one turn runs even if launching ended the application; that turn still serves the
    // queued calls but skips application events and the hook.
    while (RunApplicationLoopTurn(application))
    {
    }
    // Leftover calls and the hook are dropped so they neither run in a later UIApplicationMain nor
    // keep what they captured alive.
    std::vector<std::function<void()>>().swap(NextTurnCalls());
    SetRunLoopTurnHook(nullptr);
    // Cleared before the local application is destroyed on return, so the pointer does not dangle
    // while the delegate's destructor runs.
    s_SharedApplication = nullptr;
    return s_ApplicationExitStatus;
}
} // namespace apple
