#include "platform/apple/AdBanner.h"

#include <algorithm>

#include "platform/apple/DeviceInfo.h"

namespace apple
{
struct AdBanner
{
    int type = kAdBannerTypeBanner;
    int layout = 0;
    bool visible = false;
    bool loaded = false;
    AdBannerFrame frame;
    // The script's place for the manual layout, as fractions of the root view; only the
    // top edge (y) counts.
    float movedX = 0.0f;
    float manualTop = 0.0f;
};

namespace
{
// A banner strip is as wide as the root view; the medium rectangle has its fixed size.
const float kBannerHeight = 50.0f;
const float kMediumRectWidth = 300.0f;
const float kMediumRectHeight = 250.0f;

struct BannerState
{
    float rootWidth = 320.0f;
    float rootHeight = 480.0f;
    std::vector<AdBanner*> banners;
    std::vector<AdBannerEvent> events;
};

BannerState& GetBannerState()
{
    static BannerState state;
    return state;
}

float Place(int place, float room, float size)
{
    switch (place)
    {
    case 1:
        return room - size;
    case 2:
        return (room - size) * 0.5f;
    default:
        return 0.0f;
    }
}

void LayOut(AdBanner& banner)
{
    const BannerState& state = GetBannerState();
    AdBannerFrame& frame = banner.frame;
    if (banner.type == kAdBannerTypeMediumRect)
    {
        frame.width = kMediumRectWidth;
        frame.height = kMediumRectHeight;
    }
    else
    {
        frame.width = state.rootWidth;
        frame.height = kBannerHeight;
    }
    if (banner.layout == kAdBannerLayoutManual)
    {
        frame.x = (state.rootWidth - frame.width) * 0.5f;
        frame.y = banner.manualTop * state.rootHeight;
        return;
    }
    frame.y = Place(banner.layout & 3, state.rootHeight, frame.height);
    frame.x = Place((banner.layout >> 2) & 3, state.rootWidth, frame.width);
}
} // namespace

bool AdBannerTypeAvailable(int type)
{
    if (type == kAdBannerTypeBanner)
        return true;
    if (type == kAdBannerTypeMediumRect)
        return SystemVersionAtLeast(6, 0);
    return false;
}

AdBanner* AdBannerCreate(int type, int layout)
{
    auto* banner = new AdBanner;
    banner->type = type;
    banner->layout = layout;
    LayOut(*banner);
    GetBannerState().banners.push_back(banner);
    return banner;
}

void AdBannerDestroy(AdBanner* banner)
{
    if (banner == nullptr)
        return;
    std::vector<AdBanner*>& banners = GetBannerState().banners;
    banners.erase(std::remove(banners.begin(), banners.end(), banner), banners.end());
    delete banner;
}

void AdBannerShow(AdBanner* banner, bool show)
{
    if (banner != nullptr)
        banner->visible = show;
}

void AdBannerMove(AdBanner* banner, float x, float y)
{
    if (banner == nullptr)
        return;
    banner->movedX = x;
    banner->manualTop = y;
    banner->layout = kAdBannerLayoutManual;
    LayOut(*banner);
}

bool AdBannerIsLoaded(const AdBanner* banner)
{
    return banner != nullptr && banner->loaded;
}

AdBannerFrame AdBannerGetFrame(const AdBanner* banner)
{
    return banner != nullptr ? banner->frame : AdBannerFrame();
}

int AdBannerGetLayout(const AdBanner* banner)
{
    return banner != nullptr ? banner->layout : 0;
}

void AdBannerGetMovedTo(const AdBanner* banner, float& x, float& y)
{
    x = banner != nullptr ? banner->movedX : 0.0f;
    y = banner != nullptr ? banner->manualTop : 0.0f;
}

int AdBannerGetType(const AdBanner* banner)
{
    return banner != nullptr ? banner->type : kAdBannerTypeBanner;
}

bool AdBannerIsVisible(const AdBanner* banner)
{
    return banner != nullptr && banner->visible;
}

void AdBannerSetRootViewSize(float width, float height)
{
    BannerState& state = GetBannerState();
    state.rootWidth = width;
    state.rootHeight = height;
    for (AdBanner* banner : state.banners)
        LayOut(*banner);
}

void AdBannerLoadAd(AdBanner* banner)
{
    if (banner == nullptr)
        return;
    banner->loaded = true;
    GetBannerState().events.push_back(AdBannerEvent::AdLoaded);
}

void AdBannerTap(AdBanner* banner)
{
    if (banner == nullptr || !banner->loaded)
        return;
    GetBannerState().events.push_back(AdBannerEvent::ActionBegan);
}

std::vector<AdBannerEvent> AdBannerTakeEvents()
{
    std::vector<AdBannerEvent> events;
    events.swap(GetBannerState().events);
    return events;
}

void AdBannerReset()
{
    BannerState& state = GetBannerState();
    state.events.clear();
    AdBannerSetRootViewSize(320.0f, 480.0f);
}
} // namespace apple
