// The plug-in hooks: observers registered for exactly the calls they implement, render
// delegates called only where they answer, the array delegate's forwarding and its refusal of
// a member that is no render delegate, and native rendering plug-ins told of a device present.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "platform/apple/Application.h"
#include "platform/apple/Exception.h"
#include "support/TestMain.h"

namespace plugin_hooks
{
namespace
{
// The test doubles below append to this one list, so it shows the order of calls across objects as
// well as which calls came. It outlives each test, so a test that reads it clears it first.
std::vector<std::string> s_Heard;

class ActiveOnly : public LifeCycleListener, public DidBecomeActiveCall
{
public:
    // Logs the name it was handed, so the expected text also proves that the posted name arrived
    // with the notification.
    void DidBecomeActive(const apple::Notification& notification) override { s_Heard.push_back("active " + notification.name); }
};

// Mixes calls from different groups: the test registers it once for application events and once
// for the main view, then takes back only the main view part.
class UrlAndMainView : public LifeCycleListener, public OnOpenURLCall, public ViewDidAppearCall, public WillTerminateCall
{
public:
    void OnOpenURL(const apple::Notification&) override { s_Heard.push_back("url"); }
    void ViewDidAppear(const apple::Notification&) override { s_Heard.push_back("appear"); }
    void WillTerminate(const apple::Notification&) override { s_Heard.push_back("terminate"); }
};

// Implements none of the optional call interfaces, so it stands for a delegate that the shell and
// the array have to skip for every call but the display's.
class RequiredOnly : public RenderPluginDelegate
{
public:
    void MainDisplayInited(OrmelDisplaySurfaceBase* surface) override
    {
        s_Heard.push_back("inited");
        // The base class has to see the surface too: GetMainDisplaySurface is later expected to
        // return it.
        RenderPluginDelegate::MainDisplayInited(surface);
    }
};

// The name goes in front of each entry, which tells two instances apart in the shared list.
class Everything : public RenderPluginDelegate, public OnFrameResolvedCall, public OnOrientationChangeCall, public WillResignActiveCall
{
public:
    explicit Everything(std::string name) : m_Name(std::move(name)) {}
    void MainDisplayInited(OrmelDisplaySurfaceBase* surface) override
    {
        s_Heard.push_back(m_Name + " inited");
        RenderPluginDelegate::MainDisplayInited(surface);
    }
    void OnFrameResolved() override { s_Heard.push_back(m_Name + " resolved"); }
    void OnOrientationChange(int orientation) override { s_Heard.push_back(m_Name + " orientation " + std::to_string(orientation)); }
    void WillResignActive(const apple::Notification&) override { s_Heard.push_back(m_Name + " resign"); }

private:
    std::string m_Name;
};

// Fills in only the name and leaves the rest null or empty, so the name alone decides who hears
// it.
void Post(const char* name)
{
    apple::NotificationCenterPost(apple::Notification{name, nullptr, {}, {}});
}

// Unlike the platform's handler, this one returns instead of throwing, so the code after a failed
// assertion keeps running and the test can see what it does next.
std::vector<std::string> s_Assertions;
void RecordAssertion(const char*, const char* file, int line, const char* description)
{
    s_Assertions.push_back(std::string(file) + ":" + std::to_string(line) + " " + description);
}

// The plug-in callback captures nothing, so it leaves what it was told in these two statics.
void* s_DeviceSeen = nullptr;
std::vector<int> s_DeviceEvents;
} // namespace

TEST(PluginHooks, ObserversAreRegisteredForTheCallsTheyImplementAlone)
{
    apple::NotificationCenterReset();
    s_Heard.clear();
    ActiveOnly active;
    UrlAndMainView other;
    AddLifeCycleObserver(&active);
    AddAppEventObserver(&other);
    AddMainViewObserver(&other);
    EXPECT_EQ(apple::NotificationCenterObservedNames(&active),
              std::vector<std::string>{apple::UIApplicationDidBecomeActiveNotification});
    EXPECT_EQ(apple::NotificationCenterObservedNames(&other),
              (std::vector<std::string>{apple::UIApplicationWillTerminateNotification, "kOrmelOnOpenURL",
                                        "kOrmelMainViewDidAppear"}));
    Post(apple::UIApplicationDidBecomeActiveNotification);
    // Neither object implements this call, so it must add nothing to the list.
    Post(apple::UIApplicationWillResignActiveNotification);
    Post("kOrmelOnOpenURL");
    Post("kOrmelMainViewDidAppear");
    RemoveMainViewObserver(&other);
    // Posted a second time after the removal: the list must still hold a single "appear".
    Post("kOrmelMainViewDidAppear");
    EXPECT_EQ(s_Heard, (std::vector<std::string>{"active UIApplicationDidBecomeActiveNotification", "url", "appear"}));
    // The observers are locals, so their registrations are dropped before they go out of scope.
    apple::NotificationCenterReset();
}

TEST(PluginHooks, TheShellCallsARenderDelegateOnlyWhereItAnswers)
{
    apple::NotificationCenterReset();
    s_Heard.clear();
    SetRenderDelegate(nullptr);
    // No delegate: nothing happens.
    CallRenderDelegateMainDisplayInited(nullptr);
    CallRenderDelegateFrameResolved();

    auto required = std::make_shared<RequiredOnly>();
    SetRenderDelegate(required);
    // A made-up address, not a real surface: the test only compares the pointer and never reads
    // through it.
    OrmelDisplaySurfaceBase* surface = reinterpret_cast<OrmelDisplaySurfaceBase*>(0x40);
    CallRenderDelegateMainDisplayInited(surface);
    RenderingSurfaceParams params;
    // These four calls have no implementation in the delegate and must pass over it quietly,
    // leaving "inited" as the only entry.
    CallRenderDelegateBeforeSurfaceRecreate(&params);
    CallRenderDelegateAfterSurfaceRecreate();
    CallRenderDelegateOrientationChange(3);
    CallRenderDelegateFrameResolved();
    EXPECT_EQ(s_Heard, std::vector<std::string>{"inited"});
    EXPECT_EQ(required->GetMainDisplaySurface(), surface);
    // It implements no life-cycle call, so it observes nothing.
    EXPECT_TRUE(apple::NotificationCenterObservedNames(required.get()).empty());
    SetRenderDelegate(nullptr);
    apple::NotificationCenterReset();
}

TEST(PluginHooks, TheArrayDelegateForwardsInOrderAndStopsAtAMemberThatIsNoRenderDelegate)
{
    apple::NotificationCenterReset();
    s_Heard.clear();
    auto array = std::make_shared<RenderPluginArrayDelegate>();
    auto first = std::make_shared<Everything>("first");
    auto plain = std::make_shared<RequiredOnly>();
    auto second = std::make_shared<Everything>("second");
    // The plain member stands in the middle to show that skipping it doesn't end the forwarding:
    // it answers the first call, then is passed over for the other three, which makes 3 + 2 + 2 +
    // 2 = 9 entries.
    array->delegateArray = {first, plain, second};
    SetRenderDelegate(array);
    CallRenderDelegateMainDisplayInited(nullptr);
    CallRenderDelegateOrientationChange(4);
    CallRenderDelegateFrameResolved();
    // This one comes through the notification centre rather than a shell call, yet it must reach
    // the array's members in the same order.
    Post(apple::UIApplicationWillResignActiveNotification);
    EXPECT_EQ(s_Heard, (std::vector<std::string>{"first inited", "inited", "second inited", "first orientation 4",
                                                 "second orientation 4", "first resolved", "second resolved", "first resign",
                                                 "second resign"}));

    s_Heard.clear();
    s_Assertions.clear();
    apple::SetAssertionHandler(RecordAssertion);
    // ActiveOnly is a life-cycle listener but no render delegate. The first member is called, the
    // second raises the assertion, and the third must not be reached even though the recording
    // handler returns.
    array->delegateArray = {first, std::make_shared<ActiveOnly>(), second};
    CallRenderDelegateFrameResolved();
    apple::SetAssertionHandler(nullptr);
    EXPECT_EQ(s_Heard, std::vector<std::string>{"first resolved"});
    EXPECT_EQ(s_Assertions, std::vector<std::string>{"Classes/PluginBase/RenderPluginDelegate:22 only render delegates "
                                                     "can be added to RenderPluginArrayDelegate"});
    // With the platform's own handler the failure is an exception.
    EXPECT_THROW(CallRenderDelegateFrameResolved(), apple::NSException);
    SetRenderDelegate(nullptr);
    apple::NotificationCenterReset();
}

TEST(PluginHooks, ANativeRenderingPluginAddedWithADevicePresentGetsEvent0AtOnce)
{
    RecordingGfxDevice device(kGfxRendererOpenGLES30);
    GfxDevice* before = PeekGfxDevice();
    // The device has to be in place before the plug-in is added, since the test is about a plug-in
    // that arrives late and is told at once.
    SetGfxDevice(&device);
    AddNativeRenderingPlugin(
        [](void* native, int, int event) {
            s_DeviceSeen = native;
            s_DeviceEvents.push_back(event);
        },
        nullptr);
    // Exactly one event, delivered during the registration itself: nothing else runs between the
    // two statements.
    EXPECT_EQ(s_DeviceEvents, std::vector<int>{0});
    EXPECT_EQ(s_DeviceSeen, device.GetNativeDevicePointer());
    // The device is a local, so the plug-in is removed and the previous device put back before it
    // is destroyed.
    ClearRenderingPlugins();
    SetGfxDevice(before);
}

} // namespace plugin_hooks

ORMEL_TEST_MAIN(int argc, char** argv)
{
    // The recording device's records come from the engine's memory manager.
    EngineProcessSetup();
    ::testing::InitGoogleTest(&argc, argv);
    // The result becomes the exit code, which is nonzero when a test fails.
    return RUN_ALL_TESTS();
}
