#pragma once
// The splash screen between launching and the first rendered frame: the launch image of the
// device's kind, size and orientation ("LaunchImage" + version + orientation + size + scale, a
// PNG of the bundle), or on phones with system 8.0 and the launch storyboard "LaunchScreen" the
// storyboard's view, turned to the orientation the image was made for; and the loading activity
// indicator over it. Main thread only.

#include <string>

#include "platform/apple/UIKitViews.h"

// What the Info.plist and the device decide.
struct SplashSettings
{
    bool allowsPortrait = false;
    bool allowsUpsideDown = false;
    bool allowsLandscapeRight = false;
    bool allowsLandscapeLeft = false;
    bool orientationImages = false;
    bool useStoryboard = false;
    bool landscapeOnlyStoryboard = false;
};
SplashSettings ComputeSplashSettings();
// The launch image's file name without its ".png" for an engine orientation.
std::string LaunchImageName(const SplashSettings& settings, int orientation);

struct SplashScreenState
{
    bool shown = false;
    // The launch image named, or empty while the storyboard's view shows.
    std::string imageName;
    bool storyboardView = false;
    // The orientation the splash is turned to, and its bounds then (points).
    int appliedOrientation = 1;
    double width = 0.0;
    double height = 0.0;
    // The controller's mask.
    int supportedInterfaceOrientations = 0;
};
// The first time only, the splash controller gets its run-time methods; then the controller
// and the splash view are made and shown.
void ShowSplashScreen();
void HideSplashScreen();
const SplashScreenState& GetSplashScreen();
// The splash screen's controller while the splash shows (null otherwise): its interface
// orientation is the one the platform showed it in, which the engine takes before the first
// level loads.
apple::UIViewController* GetSplashScreenController();

// What a desktop player shows in the black moment between the graphics' start and the first
// level: the launch image (the bundle's "<image name>.png") fitted into the main display's
// system surface over black, centred, and presented, on OpenGL ES or Metal. Nothing without a
// shown splash or a launch image name, a main display surface, or a readable image: a file that is
// missing, larger than kMaxLaunchImageBytes or not a PNG is reported naming it, and the
// surface stays black. True when the picture was drawn.
constexpr size_t kMaxLaunchImageBytes = 32u << 20;
bool DrawSplashScreen();
// The rectangle a picture of that size takes, fitted whole and centred, in a surface.
struct SplashRect
{
    int x = 0, y = 0, width = 0, height = 0;
};
SplashRect FitSplashPicture(int pictureWidth, int pictureHeight, int surfaceWidth, int surfaceHeight);

// Shown over the parent when the style is 0 or more and none is shown; "Hide" removes it.
void ShowActivityIndicator(int style);
void HideActivityIndicator();
bool IsActivityIndicatorShown();
// The Info.plist's "Ormel_LoadingActivityIndicatorStyle", -1 when absent.
int LoadingActivityIndicatorStyleSetting();
