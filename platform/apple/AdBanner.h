#pragma once
// The shell's ad banner over the platform's ad framework: a banner view of a type, placed in
// the root view by a layout value, shown or hidden, moved by script, loaded with an ad by the
// ad service and tapped by the user. Here the ad service and the user are driven in process
// (tests load an ad into a banner and tap it); the banner reports both to the engine as
// events that the engine takes between frames. Main thread only.
//
// Layout value: bits 0-1 the vertical place (0 top, 1 bottom, 2 centre), bits 2-3 the
// horizontal place (0 left, 1 right, 2 centre); -1 places the banner where the script moved
// it.

#include <cstdint>
#include <vector>

namespace apple
{
inline constexpr int kAdBannerTypeBanner = 0;
inline constexpr int kAdBannerTypeMediumRect = 1;
inline constexpr int kAdBannerLayoutManual = -1;

struct AdBanner;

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
int AdBannerGetLayout(const AdBanner* banner);
// The place the script last moved the banner to, as fractions of the root view.
void AdBannerGetMovedTo(const AdBanner* banner, float& x, float& y);
int AdBannerGetType(const AdBanner* banner);
bool AdBannerIsVisible(const AdBanner* banner);

// The root view every banner stands in, in points; the shell sets it from the screen
// (320 x 480 until it does). A change lays every banner out again.
void AdBannerSetRootViewSize(float width, float height);

// The ad service and the user. Loading an ad reports a loaded ad; a tap on a banner with an
// ad reports a begun ad action (a tap on a banner without one does nothing).
void AdBannerLoadAd(AdBanner* banner);
void AdBannerTap(AdBanner* banner);

// What banners reported since the last take, in order.
enum class AdBannerEvent
{
    AdLoaded,
    ActionBegan
};
std::vector<AdBannerEvent> AdBannerTakeEvents();

// Back to the process's start: no banners' events, the root view's first size. Banners made
// before are the caller's to destroy.
void AdBannerReset();
} // namespace apple
