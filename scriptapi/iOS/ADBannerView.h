#pragma once
// OrmelEngine.ADBannerView: an ad banner of the platform's ad framework. A banner is made
// with its type and layout and holds the native banner in _bannerView until its finalizer
// lets go of it. Scripts show it, move it (in screen pixels, handed on as fractions of the
// screen) and hear of loaded ads and taps through two static events that the engine fires
// on the main thread.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Math/Vector2.h"

namespace OrmelEngine
{
struct ADBannerView : brevix::Object
{
    enum class Type : int32_t
    {
        Banner = 0,
        MediumRect = 1
    };
    // Bits 0-1 the vertical place (0 top, 1 bottom, 2 centre), bits 2-3 the horizontal place
    // (0 left, 1 right, 2 centre); Manual places the banner by position.
    enum class Layout : int32_t
    {
        Top = 0,
        Bottom = 1,
        TopLeft = 0,
        TopRight = 4,
        TopCenter = 8,
        BottomLeft = 1,
        BottomRight = 5,
        BottomCenter = 9,
        CenterLeft = 2,
        CenterRight = 6,
        Center = 10,
        Manual = -1
    };
    struct BannerWasClickedDelegate : brevix::DelegateOf<void()>
    {
        BREVIX_CLASS(BannerWasClickedDelegate)
    };
    struct BannerWasLoadedDelegate : brevix::DelegateOf<void()>
    {
        BREVIX_CLASS(BannerWasLoadedDelegate)
    };

    void* _bannerView;

    static BannerWasClickedDelegate* onBannerWasClicked;
    static BannerWasLoadedDelegate* onBannerWasLoaded;

    void ctor(Type type, Layout layout);
    void Finalize();
    static bool IsAvailable(Type type);
    bool get_loaded();
    void set_visible(bool value);
    void set_position(Vector2 value);

    static void add_onBannerWasClicked(BannerWasClickedDelegate* value);
    static void remove_onBannerWasClicked(BannerWasClickedDelegate* value);
    static void add_onBannerWasLoaded(BannerWasLoadedDelegate* value);
    static void remove_onBannerWasLoaded(BannerWasLoadedDelegate* value);
    // Invoked by the engine when a banner reports a begun ad action or a loaded ad.
    static void FireBannerWasClicked();
    static void FireBannerWasLoaded();

    static void* Native_CreateBanner(int32_t type, int32_t layout);
    static bool Native_BannerTypeAvailable(int32_t type);
    static bool Native_BannerAdLoaded(void* view);
    static void Native_ShowBanner(void* view, bool show);
    static void INTERNAL_CALL_Native_MoveBanner(void* view, Vector2& pos);
    static void Native_DestroyBanner(void* view);
    BREVIX_CLASS(ADBannerView)
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::ADBannerView::Type)
BREVIX_ENUM_DECL(OrmelEngine::ADBannerView::Layout)
