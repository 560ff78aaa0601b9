/*
 * Works out where each ad banner stands in the root view and queues what happened to it. Calls
 * that change a banner's placement, visibility or root view size end in LayOut, which stores a
 * frame that the getters only read back. Loading an ad and finishing an ad action append to one
 * event queue, which AdBannerTakeEvents empties. All banners share that queue, the root view size
 * and one replaceable host, which is told about pausing, orientation and the banners' views.
 */
#include "platform/apple/AdBanner.h"

#include <algorithm>
#include <cstdio>
#include <string>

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
    // The manual layout's centre in points.
    float centreX = 0.0f;
    // Both centre values stay 0 until AdBannerMove sets them. Place 3 of a layout value reads them
    // as well as layout -1.
    float centreY = 0.0f;
    // The banner's view, whose touches the engine measures in the main view.
    UIView view;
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

AdBannerHost s_DefaultBannerHost;
// Never null, because SetAdBannerHost puts the default host in place of null; the calls below rely
// on that and do not test it.
AdBannerHost* s_BannerHost = &s_DefaultBannerHost;

float CentreX(const AdBanner& banner, float W, float w)
{
    if (banner.layout == kAdBannerLayoutManual)
        return banner.type == kAdBannerTypeMediumRect ? banner.centreX : W / 2.0f;
    if (banner.type != kAdBannerTypeMediumRect)
        return W / 2.0f;
    // For a medium rectangle, layout 6 (binary 0110) has 1 in bits 2-3 and 2 in bits 0-1: right
    // edge, vertical centre. In a 320 x 480 root the centre is (320 - 150, 240) = (170, 240), so
    // the frame starts at (20, 115).
    switch ((banner.layout >> 2) & 3)
    {
    case 0: return w / 2.0f;
    case 1: return W - w / 2.0f;
    case 2: return W / 2.0f;
    default: return banner.centreX;
    }
}

// Visibility is tested before the layout, so hiding wins over every placement. With a root height
// of 480 and a 50-point strip the hidden centre is 530 and the top edge 505, clear of the view.
float CentreY(const AdBanner& banner, float H, float h)
{
    // Not shown: entirely below the root view.
    if (!banner.visible)
        return H + h;
    // Must come before the bit tests: -1 has every bit set, so a standard banner would otherwise
    // read bit 0 as 1 and go to the bottom instead of its moved place.
    if (banner.layout == kAdBannerLayoutManual)
        return banner.centreY;
    // A standard banner is at the top or the bottom only.
    int place = banner.type == kAdBannerTypeMediumRect ? banner.layout & 3 : banner.layout & 1;
    switch (place)
    {
    case 0: return h / 2.0f;
    case 1: return H - h / 2.0f;
    case 2: return H / 2.0f;
    default: return banner.centreY;
    }
}

// The size is settled first because the centre of an edge placement depends on it. Calling this
// again without a change gives the same frame.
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
    // The helpers return centres while the frame holds the top left corner, hence the half size
    // taken off. A bottom strip in a 480-point root has its centre at 455 and its top at 430.
    frame.x = CentreX(banner, state.rootWidth, frame.width) - frame.width / 2.0f;
    frame.y = CentreY(banner, state.rootHeight, frame.height) - frame.height / 2.0f;
    banner.view.width = frame.width;
    banner.view.height = frame.height;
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
    // The list holds plain pointers and does not own the banners; the caller keeps each one until
    // AdBannerDestroy.
    GetBannerState().banners.push_back(banner);
    // Touches on the banner are measured in the main view.
    s_BannerHost->SetViewTouchProcessing(&banner->view, 1);
    return banner;
}

void AdBannerDestroy(AdBanner* banner)
{
    if (banner == nullptr)
        return;
    std::vector<AdBanner*>& banners = GetBannerState().banners;
    // Taken off the list before deletion, so that a later root size change does not lay out a dead
    // banner. The host is told while the view's address is still valid.
    banners.erase(std::remove(banners.begin(), banners.end(), banner), banners.end());
    s_BannerHost->ClearViewTouchProcessing(&banner->view);
    delete banner;
}

void AdBannerShow(AdBanner* banner, bool show)
{
    if (banner == nullptr)
        return;
    banner->visible = show;
    LayOut(*banner);
}

void AdBannerMove(AdBanner* banner, float x, float y)
{
    if (banner == nullptr)
        return;
    banner->movedX = x;
    banner->manualTop = y;
    const BannerState& state = GetBannerState();
    float height = banner->type == kAdBannerTypeMediumRect ? kMediumRectHeight : kBannerHeight;
    // x is not used: the banner is centred across the root view.
    banner->centreX = state.rootWidth / 2.0f;
    // With y = 0.5, a root height of 480 and a 50-point strip, the centre is 240 + 25 = 265 and
    // LayOut puts the top back at 240.
    banner->centreY = y * state.rootHeight + height / 2.0f;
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
    // Hidden banners are included, since their place below the view depends on its height too.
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
    // An action that leaves the application: it begins and, once the user is back, finishes.
    if (banner == nullptr || !banner->loaded)
        return;
    // There is no begin step here, so the host gets the orientation update and SetPaused(false)
    // without a SetPaused(true) before them.
    AdBannerFinishAction(banner);
}

bool AdBannerBeginInAppAction(AdBanner* banner)
{
    if (banner == nullptr || !banner->loaded)
        return false;
    // Content inside the application covers the game: it waits meanwhile.
    s_BannerHost->SetPaused(true);
    return true;
}

void AdBannerFinishAction(AdBanner* banner)
{
    if (banner == nullptr)
        return;
    // The orientation is brought up to date while the game is still paused, before it resumes.
    s_BannerHost->UpdateOrientationFromRootController();
    s_BannerHost->SetPaused(false);
    GetBannerState().events.push_back(AdBannerEvent::Clicked);
}

void AdBannerFailToLoad(AdBanner* banner, const char* error)
{
    if (banner == nullptr)
        return;
    std::printf("ADBannerView error: %s\n", error != nullptr ? error : "");
    // Flushed so the line comes out at once even when stdout is buffered.
    std::fflush(stdout);
    banner->visible = false;
    LayOut(*banner);
}

AdBannerFrame AdBannerGetCentre(const AdBanner* banner)
{
    // Reuses the frame type, but x and y here mean the centre and not the top left corner.
    AdBannerFrame centre;
    if (banner == nullptr)
        return centre;
    centre.x = banner->frame.x + banner->frame.width / 2.0f;
    centre.y = banner->frame.y + banner->frame.height / 2.0f;
    centre.width = banner->frame.width;
    centre.height = banner->frame.height;
    return centre;
}

const UIView* AdBannerGetView(const AdBanner* banner)
{
    return banner != nullptr ? &banner->view : nullptr;
}

void SetAdBannerHost(AdBannerHost* host)
{
    s_BannerHost = host != nullptr ? host : &s_DefaultBannerHost;
}

std::vector<const AdBanner*> AdBannerAll()
{
    const std::vector<AdBanner*>& banners = GetBannerState().banners;
    // A copy of the list, so the caller may destroy banners while walking it.
    return std::vector<const AdBanner*>(banners.begin(), banners.end());
}

std::vector<AdBannerEvent> AdBannerTakeEvents()
{
    std::vector<AdBannerEvent> events;
    // Swapping with an empty vector hands over the events and clears the queue in one step.
    events.swap(GetBannerState().events);
    return events;
}

void AdBannerReset()
{
    BannerState& state = GetBannerState();
    state.events.clear();
    // Goes through the setter so that banners still alive are laid out for the restored size.
    AdBannerSetRootViewSize(320.0f, 480.0f);
    SetAdBannerHost(nullptr);
}
} // namespace apple
