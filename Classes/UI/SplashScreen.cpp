/*
 * Shows the launch picture or storyboard state before the game's view and draws the picture into
 * the main display's surface. ShowSplashScreen derives the settings from the Info.plist, the
 * screen and the system version, narrows them, and fills one shared static record with the
 * picture's name, bounds and orientation mask. DrawSplashScreen later works from that record, so
 * it has nothing to draw before a showing or after HideSplashScreen. The activity indicator is a
 * separate flag in the same record, with its own show and hide calls.
 */
#include "Classes/UI/SplashScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fstream>
#include <vector>

#include "Classes/MeasureMarks.h"
#include "Classes/Ormel/DisplayManager.h"
#include "Classes/Ormel/GlesHelper.h"
#include "Classes/Ormel/MetalHelper.h"
#include "Classes/UI/OrmelViewHandling.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Texture/LoadImageIntoTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "platform/apple/InfoPlist.h"
#include "platform/apple/SharedApplication.h"
#include "platform/apple/SystemVersion.h"

namespace
{
// Showing replaces state and settings, and hiding resets only state. The controller is a single
// static object reused by every showing, and indicatorShown changes only through the indicator
// functions.
struct SplashRecord
{
    SplashScreenState state;
    SplashSettings settings;
    bool indicatorShown = false;
    apple::UIViewController controller;
};
SplashRecord s_Splash;

bool IsTablet(const apple::MainScreenInfo& screen)
{
    // A screen that does not answer the idiom question counts as no tablet, whatever its idiom
    // field holds.
    return screen.answersIdiom && screen.idiom != 0;
}

bool Contains(const std::vector<std::string>& values, const char* value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Each bit is 1 << the platform's interface orientation, where landscape right is 3 and landscape
// left is 4. Portrait with landscape left gives 2 | 16 = 18.
int SplashMask(const SplashSettings& settings)
{
    return (settings.allowsPortrait ? 2 : 0) | (settings.allowsUpsideDown ? 4 : 0) |
           (settings.allowsLandscapeRight ? 8 : 0) | (settings.allowsLandscapeLeft ? 16 : 0);
}

// True only between an upright and a sideways orientation: 1 to 3 is a quarter turn, while 1 to 2
// and 3 to 4 are not. A value other than 3 or 4 counts as upright.
bool IsQuarterTurn(int from, int to)
{
    auto landscape = [](int o) { return o == 3 || o == 4; };
    return landscape(from) != landscape(to);
}

// The splash turned from the controller's orientation to o: a quarter turn swaps its bounds.
void ApplySplashOrientation(int controllerOrientation, int orientation)
{
    SplashScreenState& state = s_Splash.state;
    // From 8.0 on the platform's screen bounds already follow the interface orientation, so the
    // turn is counted from the controller; before that they stay portrait and it is counted from
    // 1. With controller and splash both at 3, the newer system sees no turn and the older one
    // does.
    const int from = apple::GetOSVersionFlags().atLeast80 ? controllerOrientation : 1;
    const bool wasTurned = IsQuarterTurn(1, state.appliedOrientation);
    const bool turned = IsQuarterTurn(from, orientation);
    if (wasTurned != turned)
        std::swap(state.width, state.height);
    state.appliedOrientation = orientation;
}

void UpdateOrientation(int orientation)
{
    SplashScreenState& state = s_Splash.state;
    // The storyboard wins over a launch image whatever the orientation. The emptied name is what
    // makes DrawSplashScreen return without drawing.
    if (s_Splash.settings.useStoryboard)
    {
        state.storyboardView = true;
        state.imageName.clear();
        return;
    }
    state.imageName = LaunchImageName(s_Splash.settings, orientation);
}
} // namespace

SplashSettings ComputeSplashSettings()
{
    SplashSettings settings;
    const std::vector<std::string> orientations = apple::GetInfoPlistStringArray("UISupportedInterfaceOrientations");
    settings.allowsPortrait = Contains(orientations, "UIInterfaceOrientationPortrait");
    settings.allowsUpsideDown = Contains(orientations, "UIInterfaceOrientationPortraitUpsideDown");
    settings.allowsLandscapeRight = Contains(orientations, "UIInterfaceOrientationLandscapeRight");
    settings.allowsLandscapeLeft = Contains(orientations, "UIInterfaceOrientationLandscapeLeft");
    const apple::MainScreenInfo& screen = apple::GetMainScreenInfo();
    // Tablets and screens with a 736-point side have separate portrait and landscape pictures.
    // Both sides are compared because the bounds may be reported turned.
    settings.orientationImages = IsTablet(screen) || screen.width == 736.0 || screen.height == 736.0;
    settings.useStoryboard = apple::GetOSVersionFlags().atLeast80 &&
                             apple::GetInfoPlistString("UILaunchStoryboardName") == "LaunchScreen" && !IsTablet(screen);
    // Also true when the plist lists none of the four orientations. ShowSplashScreen later clears
    // only landscape flags, so this answer still holds after its narrowing.
    settings.landscapeOnlyStoryboard =
        settings.useStoryboard && !settings.allowsPortrait && !settings.allowsUpsideDown;
    return settings;
}

// Builds the picture's name without its extension. A 568-point screen at scale 2 on system 7.0,
// without orientation pictures, gives "LaunchImage-700-568h@2x"; a portrait tablet at the same
// scale gives "LaunchImage-700-Portrait@2x~ipad".
std::string LaunchImageName(const SplashSettings& settings, int orientation)
{
    const bool portraitAllowed = settings.allowsPortrait || settings.allowsUpsideDown;
    const bool landscapeAllowed = settings.allowsLandscapeRight || settings.allowsLandscapeLeft;
    std::string part;
    if (settings.orientationImages)
    {
        // The current orientation counts only if the app allows its kind. Orientation 3 in a
        // portrait-only app falls through to "-Portrait", and "-Landscape" is the fallback only
        // when no upright orientation is allowed.
        if ((orientation == 1 || orientation == 2) && portraitAllowed)
            part = "-Portrait";
        else if ((orientation == 3 || orientation == 4) && landscapeAllowed)
            part = "-Landscape";
        else
            part = portraitAllowed ? "-Portrait" : "-Landscape";
    }
    const apple::MainScreenInfo& screen = apple::GetMainScreenInfo();
    const bool system7 = apple::GetOSVersionFlags().atLeast70;
    if (IsTablet(screen))
    {
        const double scale = std::min(screen.scale, 2.0);
        return "LaunchImage" + std::string(system7 ? "-700" : "") + part + (scale <= 1.0 ? "" : "@2x") + "~ipad";
    }
    const double scale = std::min(screen.scale, 3.0);
    // Scales between the steps round up: 1.5 takes "@2x" and 2.5 takes "@3x".
    std::string scalePart = scale <= 1.0 ? "" : (scale > 2.0 ? "@3x" : "@2x");
    std::string version = system7 ? "-700" : "";
    std::string size;
    const auto is = [&](double points) { return screen.width == points || screen.height == points; };
    if (is(568.0))
        size = "-568h";
    else if (is(667.0))
    {
        // This size has its own version part, replacing the one chosen from the system, and is
        // named with at most "@2x": at scale 3 the result is "LaunchImage-800-667h@2x".
        size = "-667h";
        version = "-800";
        if (scale > 2.0)
            scalePart = "@2x";
    }
    else if (is(736.0))
    {
        size = "-736h";
        version = "-800";
    }
    return "LaunchImage" + version + part + size + scalePart;
}

void ShowSplashScreen()
{
    // A class keeps the first addition of a method: a second showing adds nothing.
    {
        if (!apple::GetOSVersionFlags().atLeast60)
            apple::ClassAddMethod("SplashScreenController", "shouldAutorotateToInterfaceOrientation:", "c12@0:4i8",
                                  [](const apple::UIViewController& controller) {
                                      // The settings are read when the platform asks, not when the
                                      // method is added, so a method added once still answers for
                                      // the latest showing.
                                      const SplashSettings& s = s_Splash.settings;
                                      switch (controller.interfaceOrientation)
                                      {
                                      case 1: return s.allowsPortrait ? 1 : 0;
                                      case 2: return s.allowsUpsideDown ? 1 : 0;
                                      case 3: return s.allowsLandscapeRight ? 1 : 0;
                                      case 4: return s.allowsLandscapeLeft ? 1 : 0;
                                      default: return 0;
                                      }
                                  });
        AddStatusBarMethods("SplashScreenController");
    }
    SplashSettings settings = ComputeSplashSettings();
    // With a single picture, an upright orientation rules out the sideways ones: portrait plus
    // both landscapes leaves mask 2.
    if (!settings.orientationImages && (settings.allowsPortrait || settings.allowsUpsideDown))
        settings.allowsLandscapeRight = settings.allowsLandscapeLeft = false;
    // A storyboard keeps one landscape side at most. With both allowed, landscape right stays,
    // which is the orientation 3 used below for a landscape-only storyboard.
    if (settings.useStoryboard && settings.allowsLandscapeRight)
        settings.allowsLandscapeLeft = false;
    // Must be stored before UpdateOrientation, which reads the settings from the record and not
    // from this local copy.
    s_Splash.settings = settings;

    const apple::MainScreenInfo& screen = apple::GetMainScreenInfo();
    SplashScreenState& state = s_Splash.state;
    // Starts from a fresh state so that no picture name or storyboard flag survives from an
    // earlier showing.
    state = SplashScreenState();
    state.shown = true;
    state.width = screen.width;
    state.height = screen.height;
    state.supportedInterfaceOrientations = SplashMask(settings);
    // The controller shows in portrait until the platform turns it.
    s_Splash.controller.interfaceOrientation = apple::GetStatusBarOrientation();
    const int controllerOrientation = ConvertToEngineOrientation(apple::GetStatusBarOrientation()).orientation;
    UpdateOrientation(controllerOrientation);
    // The picture follows the controller, but the bounds follow this value. A landscape-only
    // storyboard on a 375 x 667 screen with the controller at 1 takes 3, and its bounds become 667
    // x 375.
    const int orientation =
        settings.orientationImages ? controllerOrientation : (settings.landscapeOnlyStoryboard ? 3 : 1);
    ApplySplashOrientation(controllerOrientation, orientation);
}

void HideSplashScreen()
{
    s_Splash.state = SplashScreenState();
}

const SplashScreenState& GetSplashScreen()
{
    return s_Splash.state;
}

// The pointer refers to the static record, so the caller must not delete it.
apple::UIViewController* GetSplashScreenController()
{
    return s_Splash.state.shown ? &s_Splash.controller : nullptr;
}

void ShowActivityIndicator(int style)
{
    // A negative style means no indicator, matching the -1 that
    // LoadingActivityIndicatorStyleSetting returns for a missing or empty entry. The style itself
    // is not kept.
    if (s_Splash.indicatorShown || style < 0)
        return;
    s_Splash.indicatorShown = true;
}

void HideActivityIndicator()
{
    s_Splash.indicatorShown = false;
}

bool IsActivityIndicatorShown()
{
    return s_Splash.indicatorShown;
}

int LoadingActivityIndicatorStyleSetting()
{
    const apple::PlistDictionary& plist = apple::GetInfoPlist();
    auto found = plist.find("Ormel_LoadingActivityIndicatorStyle");
    if (found == plist.end())
        return -1;
    if (found->second.kind == apple::PlistValue::Kind::Integer)
        return (int)found->second.integer;
    // Text is parsed by atoi, so "2" gives 2 and text without a leading number gives 0, which
    // counts as a style.
    return found->second.text.empty() ? -1 : std::atoi(found->second.text.c_str());
}

// Scales the picture by the smaller ratio, keeping its proportions, and centres it. A 640 x 1136
// picture on 750 x 1334 scales by 1.171875 to 750 x 1331 at x 0, y 1. A size of zero or less
// yields the default rectangle.
SplashRect FitSplashPicture(int pictureWidth, int pictureHeight, int surfaceWidth, int surfaceHeight)
{
    SplashRect rect;
    if (pictureWidth <= 0 || pictureHeight <= 0 || surfaceWidth <= 0 || surfaceHeight <= 0)
        return rect;
    const double scale = std::min((double)surfaceWidth / pictureWidth, (double)surfaceHeight / pictureHeight);
    // The clamp keeps very thin pictures at least one pixel wide and stops rounding from passing
    // the surface's edge.
    rect.width = std::clamp((int)std::lround(pictureWidth * scale), 1, surfaceWidth);
    rect.height = std::clamp((int)std::lround(pictureHeight * scale), 1, surfaceHeight);
    rect.x = (surfaceWidth - rect.width) / 2;
    rect.y = (surfaceHeight - rect.height) / 2;
    return rect;
}

namespace
{
// The launch image's RGBA pixels, rows from the bottom; false, reported, when it cannot be read.
bool ReadLaunchImage(const std::string& path, ImageBuffer& pixels)
{
    // Opened at its end so that tellg gives the size, which is why the read needs the seek back to
    // 0.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
    {
        ErrorString(("The launch image '" + path + "' cannot be opened").c_str());
        return false;
    }
    const std::streamoff size = file.tellg();
    // A failed tellg returns -1 and is caught here too. The limit is checked before the buffer is
    // allocated.
    if (size <= 0 || (uint64_t)size > kMaxLaunchImageBytes)
    {
        ErrorString(("The launch image '" + path + "' is empty or larger than " +
                     std::to_string(kMaxLaunchImageBytes) + " bytes")
                        .c_str());
        return false;
    }
    std::vector<uint8_t> bytes((size_t)size);
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
    {
        ErrorString(("The launch image '" + path + "' cannot be read").c_str());
        return false;
    }
    Texture2D* texture = CreateTexture2DObject(kMemTexture);
    if (texture == nullptr)
        return false;
    std::string failure;
    bool read = DecodePNGIntoTexture(*texture, bytes.data(), bytes.size(), &failure);
    if (read)
    {
        pixels.SetDimensions(texture->GetDataWidth(), texture->GetDataHeight(), kTexFormatRGBA32, true);
        read = pixels.pixels != nullptr && texture->ExtractImage(pixels, 0);
        if (!read)
            failure = "its pixels cannot be taken";
    }
    // Runs after a failed decode as well as a good one, so the temporary texture never outlives
    // the call.
    DestroyObjectHighLevel(texture);
    if (!read)
        ErrorString(("The launch image '" + path + "' is not a picture the player can show: " + failure).c_str());
    return read;
}
} // namespace

// Returns true only when the picture was read and, on Metal, also shown. An unreadable picture
// does not stop the frame: drawing and presenting still run, with a null picture and the default
// rectangle.
bool DrawSplashScreen()
{
    const SplashScreenState& state = s_Splash.state;
    if (!state.shown || state.imageName.empty())
        return false;
    DisplayManager* displays = DisplayManager::InstancePtr();
    DisplayConnection* main = displays != nullptr ? displays->MainDisplay() : nullptr;
    OrmelDisplaySurfaceBase* record = main != nullptr ? main->GetSurface() : nullptr;
    if (record == nullptr)
        return false;
    ImageBuffer pixels;
    const bool read = ReadLaunchImage(apple::GetApplicationBundlePath() + "/" + state.imageName + ".png", pixels);
    const SplashRect rect = read ? FitSplashPicture(pixels.width, pixels.height, (int)record->systemWidth,
                                                    (int)record->systemHeight)
                                 : SplashRect();
    // Points into the local buffer, which has to stay alive until the draw calls below return.
    const uint8_t* picture = read ? pixels.pixels : nullptr;
    // The record's api tag decides which derived surface type the casts may assume.
    if (record->api == apiMetal)
    {
        const bool shown = DrawPictureOverDrawableMTL(static_cast<OrmelDisplaySurfaceMTL*>(record), picture,
                                                      pixels.width, pixels.height, rect.x, rect.y, rect.width,
                                                      rect.height);
        MeasureMarkPresent();
        return read && shown;
    }
    auto* surface = static_cast<OrmelDisplaySurfaceGLES*>(record);
    DrawPictureOverSystemSurfaceGLES(surface, picture, pixels.width, pixels.height, rect.x, rect.y, rect.width,
                                     rect.height);
    // The GLES path presents in a step of its own, which must follow the drawing; the Metal call
    // above reports by its result whether the picture was shown.
    PresentSurfaceGLES(surface);
    // The program's first presented frame.
    MeasureMarkPresent();
    return read;
}
