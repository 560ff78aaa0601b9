// The screen manager: pending resolution requests applied once, full-screen switches only
// on a change, cursor lock, allowed orientations and orientation requests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cstdarg>
#include <cstdio>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/iOS/iPhoneSystemInfo.h"
#include "platform/apple/DeviceInfo.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"

namespace
{
// Records each call as text so the tests can compare order and arguments. Resolution calls are
// also forwarded to ScreenManagerIPhone, so its state changes as usual, while cursor calls stop
// here and never reach the base class.
class RecordingScreen : public ScreenManagerIPhone
{
public:
    bool SetResolutionImmediate(int width, int height, bool fullScreen, int refreshRate) override
    {
        // The refresh rate is written as it arrives, so a request of 640 by 960, full screen, rate
        // -1 reads "640x960 full -1".
        calls.push_back(std::to_string(width) + "x" + std::to_string(height) + (fullScreen ? " full " : " window ") +
                        std::to_string(refreshRate));
        return ScreenManagerIPhone::SetResolutionImmediate(width, height, fullScreen, refreshRate);
    }
    void SetLockCursor(bool lock) override { calls.push_back(lock ? "lock" : "unlock"); }
    std::vector<std::string> calls;
};
}

TEST(ScreenManager, PendingResolutionIsAppliedOnce)
{
    RecordingScreen screen;
    screen.RequestResolution(640, 960, 1, -1);
    EXPECT_TRUE(screen.ApplyPendingResolutionChange());
    EXPECT_EQ(std::vector<std::string>{"640x960 full -1"}, screen.calls);
    // Applying uses the request up: its fields go back to -1, the value for nothing pending, which
    // is why the second apply returns false and adds no call.
    EXPECT_EQ(-1, screen.GetRequestedWidth());
    EXPECT_EQ(-1, screen.GetRequestedFullscreen());
    EXPECT_FALSE(screen.ApplyPendingResolutionChange());
    EXPECT_EQ(1u, screen.calls.size());
    // The two classes differ in their result: ScreenManagerIPhone accepts the size and returns
    // true, the plain ScreenManager returns false.
    EXPECT_TRUE(screen.SetResolutionImmediate(1, 1, false, 0));
    ScreenManager base;
    EXPECT_FALSE(base.SetResolutionImmediate(1, 1, false, 0));
}

TEST(ScreenManager, FullScreenRequestAloneSwitchesOnlyOnAChange)
{
    RecordingScreen screen;
    screen.SetShellSize(320, 480);
    // With one side at -1 there is no size to apply, so only the full-screen part counts. It asks
    // for 0, the state the screen is already in: the request is consumed and the apply returns
    // true, yet no switch is made.
    screen.RequestResolution(-1, 480, 0, 60);
    EXPECT_TRUE(screen.ApplyPendingResolutionChange());
    EXPECT_TRUE(screen.calls.empty());
    // Now the flag differs from the current state. The switch takes its size from the shell, 320
    // by 480, and passes rate 0 rather than the 60 of the request.
    screen.RequestResolution(320, -1, 1, 60);
    EXPECT_TRUE(screen.ApplyPendingResolutionChange());
    EXPECT_EQ(std::vector<std::string>{"320x480 full 0"}, screen.calls);
    EXPECT_FALSE(screen.ApplyPendingResolutionChange());
}

TEST(ScreenManager, RefusingTheCursorLockReleasesIt)
{
    RecordingScreen screen;
    screen.SetAllowCursorLock(true);
    // Allowing the lock doesn't take it; only the refusal below calls SetLockCursor, with false.
    EXPECT_TRUE(screen.calls.empty());
    screen.SetAllowCursorLock(false);
    EXPECT_EQ(std::vector<std::string>{"unlock"}, screen.calls);
    EXPECT_FALSE(screen.GetAllowCursorLock());
}

TEST(ScreenManager, AllowedOrientationsFromBitsAndSettings)
{
    // Static so that the lambda can count without a capture; it outlives the test, so it is set to
    // 0 on each run.
    static int attempts;
    attempts = 0;
    ScreenManager::SetAttemptRotationFunction([] { ++attempts; });
    ScreenManager screen;
    // 15 sets all four orientation bits and clearing 4 leaves 8 + 2 + 1 = 11. Each of the two
    // calls also attempts a rotation.
    screen.EnableOrientation(15, true);
    screen.EnableOrientation(4, false);
    EXPECT_EQ(11, screen.GetAllowedOrientations());
    EXPECT_EQ(2, attempts);

    PlayerSettings settings(kMemBaseObject);
    settings.allowedAutorotateToPortraitUpsideDown = false;
    settings.allowedAutorotateToLandscapeRight = false;
    SetManagerInContext(kPlayerSettingsSlot, &settings);
    // The settings replace the earlier bits instead of adding to them: from 11, bits 2 and 8 go
    // and bit 4 comes back, giving 5. The attempts rise by four, from 2 to 6.
    ApplyAllowedOrientationsFromSettings(screen);
    // The settings object is a local, so the slot must be emptied before it goes out of scope.
    SetManagerInContext(kPlayerSettingsSlot, nullptr);
    EXPECT_EQ(1 | 4, screen.GetAllowedOrientations());
    EXPECT_EQ(6, attempts);
    ScreenManager::SetAttemptRotationFunction(nullptr);
}

TEST(ScreenManager, OrientationFromTheSettingIndex)
{
    struct Case
    {
        // The index is not the orientation minus one throughout: 2 gives 4 and 3 gives 3. Index 4
        // gives 0, as do 7 and -1, which lie outside the list.
        int index, orientation;
    } cases[] = {{0, 1}, {1, 2}, {2, 4}, {3, 3}, {4, 0}, {7, 0}, {-1, 0}};
    for (const Case& c : cases)
    {
        ScreenManager screen;
        screen.RequestOrientationFromSettingIndex(c.index);
        EXPECT_EQ(c.orientation, screen.GetRequestedOrientation()) << c.index;
    }
}

TEST(ScreenManagerIPhone, RequestedSizeTurnsWithTheOrientation)
{
    ScreenManagerIPhone screen;
    // The orientation is set before the size, so 640 by 960 reads back as 960 by 640. Going to
    // portrait afterwards turns the same request back without a new one.
    screen.RequestOrientation(kLandscapeLeft);
    screen.RequestResolution(640, 960, 1, -1);
    EXPECT_EQ(960, screen.GetShellRequestedWidth());
    EXPECT_EQ(640, screen.GetShellRequestedHeight());
    screen.RequestOrientation(kPortrait);
    EXPECT_EQ(640, screen.GetShellRequestedWidth());
    // The rate of -1 in the request doesn't show here; the current resolution reports 60.
    EXPECT_EQ(60, screen.GetCurrentResolution().refreshRate);

    screen.SetSleepTimeout(-1);
    EXPECT_EQ(-1, screen.GetSleepTimeout());
    // -1 is kept as given, but 300 reads back as 15, so the getter need not return what was set.
    screen.SetSleepTimeout(300);
    EXPECT_EQ(15, screen.GetSleepTimeout());

    ScreenManager base;
    // Fractional sizes are rounded to the nearest pixel, not cut: 639.5 becomes 640 and 959.4
    // becomes 959.
    base.SetScreenSize(639.5f, 959.4f);
    EXPECT_EQ(640, base.GetWidth());
    EXPECT_EQ(959, base.GetHeight());
}

TEST(ScreenManagerIPhone, ARequestedResolutionTakesTheShapeOfTheRequestedOrCurrentOrientation)
{
    {
        ScreenManagerIPhone screen;
        screen.RequestOrientation(kPortrait);
        // The longer side becomes the height in portrait, whatever order the caller gave: 1024 by
        // 768 turns into 768 by 1024.
        screen.RequestResolution(1024, 768, 1, -1);
        EXPECT_EQ(screen.GetShellRequestedWidth(), 768);
        EXPECT_EQ(screen.GetShellRequestedHeight(), 1024);
        EXPECT_EQ(screen.GetScreenOrientation(), 0) << "the request alone turns nothing";
    }
    // With auto-rotation the current orientation decides.
    for (int current : {kPortrait, kLandscapeRight})
    {
        ScreenManagerIPhone screen;
        // The reported size has the shape of its orientation, so the report is taken uncorrected
        // and really sets the current orientation.
        screen.ReportViewSurfaceSize(current == kPortrait ? 640 : 1136, current == kPortrait ? 1136 : 640, current);
        screen.RequestOrientation(kAutoRotation);
        screen.RequestResolution(1024, 768, 1, -1);
        EXPECT_EQ(screen.GetShellRequestedWidth(), current == kPortrait ? 768 : 1024) << current;
    }
    // A request outside 1 to 5 counts as portrait.
    for (int odd : {0, 6, -3})
    {
        ScreenManagerIPhone screen;
        screen.RequestOrientation(odd);
        EXPECT_EQ(screen.GetShellRequestedOrientation(), kPortrait) << odd;
        EXPECT_EQ(screen.GetRequestedOrientation(), kPortrait) << odd;
    }
}

TEST(ScreenManagerIPhone, TheViewsReportCorrectsTheOrientationToItsShapeAndSizesTheScreen)
{
    struct Case
    {
        int width, height, orientation, corrected;
    };
    // A tall view can't be landscape nor a wide one portrait. The replacements are not mirrored
    // pairs: landscape left becomes upside down, but upside down becomes landscape right. The last
    // two rows already fit and stay as they are.
    const Case cases[] = {{640, 1136, kLandscapeLeft, kPortraitUpsideDown}, {640, 1136, kLandscapeRight, kPortrait},
                          {1136, 640, kPortrait, kLandscapeLeft},           {1136, 640, kPortraitUpsideDown, kLandscapeRight},
                          {640, 1136, kPortrait, kPortrait},               {1136, 640, kLandscapeRight, kLandscapeRight}};
    for (const Case& c : cases)
    {
        ScreenManagerIPhone screen;
        screen.ReportViewSurfaceSize(c.width, c.height, c.orientation);
        EXPECT_EQ(screen.GetScreenOrientation(), c.corrected) << c.width << " " << c.orientation;
        int width = 0, height = 0;
        screen.GetViewSurfaceSize(width, height);
        EXPECT_EQ(width, c.width);
        // Without a requested size the rendering size and the scripts' size are the view's.
        screen.GetTargetSurfaceSize(width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(screen.GetWidth(), c.width);
    }
    // With one, the scripts see it, turned to the orientation.
    ScreenManagerIPhone screen;
    // The request comes before any orientation is known. The landscape report then turns 320 by
    // 480 into 480 by 320, while the view itself stays 1136 by 640.
    screen.RequestResolution(320, 480, 1, -1);
    screen.ReportViewSurfaceSize(1136, 640, kLandscapeLeft);
    EXPECT_EQ(screen.GetWidth(), 480);
    EXPECT_EQ(screen.GetHeight(), 320);
    int width = 0, height = 0;
    screen.GetTargetSurfaceSize(width, height);
    EXPECT_EQ(width, 480);
    EXPECT_TRUE(screen.IsAutorotationAllowed(0) == false);
}

namespace
{
std::vector<std::string> s_ConsoleLines;
// Formats the line as the console would; vsnprintf cuts it at 255 characters and always ends it
// with a zero, so a longer line would be kept shortened.
int KeepConsoleLine(int, const char* format, va_list arguments)
{
    char line[256];
    vsnprintf(line, sizeof(line), format, arguments);
    s_ConsoleLines.push_back(line);
    return 0;
}
} // namespace

TEST(ScreenManagerIPhone, StartsWithoutAnOrientationTheDensityIsTheGenerationsAndOnlyTheShellTurns)
{
    ScreenManagerIPhone screen;
    EXPECT_EQ(screen.GetScreenOrientation(), 0);
    EXPECT_EQ(screen.GetWidth(), 0);
    EXPECT_EQ(screen.GetShellRequestedWidth(), -1);
    EXPECT_EQ(screen.GetShellRequestedOrientation(), 0);

    const struct
    {
        const char* model;
        float dpi;
    } devices[] = {{"iPad2,1", 132.0f}, {"iPhone7,1", 401.0f}, {"iPhone7,2", 326.0f}, {"iPad5,3", 264.0f},
                   {"iPod3,1", 163.0f}, {"x86_64", -1.0f}};
    for (const auto& device : devices)
    {
        apple::SetDeviceModel(device.model);
        // A known density is kept, so without this reset the second model would still answer the
        // first one's 132.
        ios::ResetDeviceDPI();
        EXPECT_EQ(screen.GetDPI(), device.dpi) << device.model;
    }
    apple::SetDeviceModel("");
    ios::ResetDeviceDPI();

    // The warning goes through the console, where the log's hook sees it.
    screen.ReportViewSurfaceSize(1136, 640, kLandscapeLeft);
    s_ConsoleLines.clear();
    // The hook is in place for this one call only, so the exact comparison below can't pick up
    // lines from other steps.
    SetConsoleOutputHook(KeepConsoleLine);
    screen.SetScreenOrientation(kPortrait);
    SetConsoleOutputHook(nullptr);
    EXPECT_EQ(s_ConsoleLines, std::vector<std::string>{"DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n"});
    // The direct call only warns. The orientation stays the one the view reported.
    EXPECT_EQ(screen.GetScreenOrientation(), kLandscapeLeft);
}
