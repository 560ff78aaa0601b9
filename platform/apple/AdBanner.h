#pragma once
// The shell's ad banner over the platform's ad framework: a banner view of a type, placed in
// the root view by a layout value, shown or hidden, moved by script, loaded with an ad by the
// ad service and tapped by the user. Here the ad service and the user are driven in process
// (tests load an ad into a banner and tap it); the banner reports both to the engine as
// events that the engine takes between frames. Main thread only.
//
// Layout value: bits 0-1 the vertical place (0 top, 1 bottom, 2 centre, 3 the manual
// centre's y), bits 2-3 the horizontal place (0 left, 1 right, 2 centre, 3 the manual
// centre's x); -1 places the banner where the script moved it. A standard banner uses only
// bit 0 (top or bottom) and is always centred across; a medium rectangle uses both places.
// A banner not shown sits entirely below the root view.

#include <cstdint>
#include <vector>

#include "platform/apple/UIKitViews.h"

namespace apple
{
inline constexpr int kAdBannerTypeBanner = 0;
inline constexpr int kAdBannerTypeMediumRect = 1;
inline constexpr int kAdBannerLayoutManual = -1;

struct AdBanner;

// What banners need of the application above the platform: pausing the game while ad content
// covers it, the orientation after it, and the touch bridge's view rules.
class AdBannerHost
{
public:
    virtual ~AdBannerHost() = default;
    virtual void SetPaused(bool paused) {}
    virtual void UpdateOrientationFromRootController() {}
    virtual void SetViewTouchProcessing(const UIView* view, int mode) {}
    virtual void ClearViewTouchProcessing(const UIView* view) {}
};
// Null restores the host that does nothing; the caller keeps it alive.
void SetAdBannerHost(AdBannerHost* host);

// Whether the platform offers banners of the type: the banner always, the medium rectangle
// from system version 6.0, nothing else.
bool AdBannerTypeAvailable(int type);

// A hidden banner of the type in the root view, placed by the layout: the medium rectangle
// is 300 x 250 points, any other type a strip as wide as the root view and 50 high.
AdBanner* AdBannerCreate(int type, int layout);
void AdBannerDestroy(AdBanner* banner);
void AdBannerShow(AdBanner* banner, bool show);
// Centred horizontally whatever x says; the top at y times the root view's height (the
// centre half the banner's height below it); the layout becomes -1 and the banner is laid
// out again.
void AdBannerMove(AdBanner* banner, float x, float y);
bool AdBannerIsLoaded(const AdBanner* banner);

struct AdBannerFrame
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};
// Where the banner stands in the root view (points, y down), its layout and visibility.
AdBannerFrame AdBannerGetFrame(const AdBanner* banner);
// Its centre (x, y) and size.
AdBannerFrame AdBannerGetCentre(const AdBanner* banner);
// The banner's view, as the touch bridge knows it.
const UIView* AdBannerGetView(const AdBanner* banner);
int AdBannerGetLayout(const AdBanner* banner);
// The place the script last moved the banner to, as fractions of the root view.
void AdBannerGetMovedTo(const AdBanner* banner, float& x, float& y);
int AdBannerGetType(const AdBanner* banner);
bool AdBannerIsVisible(const AdBanner* banner);
// Every banner made and not destroyed, in the order they were made.
std::vector<const AdBanner*> AdBannerAll();

// The root view every banner stands in, in points; the shell sets it from the screen
// (320 x 480 until it does). A change lays every banner out again.
void AdBannerSetRootViewSize(float width, float height);

// The ad service and the user. Loading an ad reports a loaded ad; a failed load prints
// "ADBannerView error: <error>\n" and slides the banner off screen. A tap on a banner with an
// ad runs an action that leaves the application and comes back: it reports the click (a tap
// on a banner without an ad does nothing). An action inside the application pauses the game
// until it finishes; its end resumes the game and reports the click.
void AdBannerLoadAd(AdBanner* banner);
void AdBannerFailToLoad(AdBanner* banner, const char* error);
void AdBannerTap(AdBanner* banner);
bool AdBannerBeginInAppAction(AdBanner* banner);
void AdBannerFinishAction(AdBanner* banner);

// What banners reported since the last take, in order.
enum class AdBannerEvent
{
    AdLoaded,
    // An ad action the user took, reported once it finished.
    Clicked
};
std::vector<AdBannerEvent> AdBannerTakeEvents();

// Back to the process's start: no banners' events, the root view's first size. Banners made
// before are the caller's to destroy.
void AdBannerReset();
} // namespace apple
