#pragma once
// OrmelEngine.ADInterstitialAd: the scripts' side of the shell's full-screen interstitial ads.
// The shell loads and shows the ads itself; scripts hear that one has loaded through a static
// event, which the engine fires on the main thread at the next frame's shell events.
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Delegate.h"

namespace OrmelEngine
{
struct ADInterstitialAd : brevix::Object
{
    struct InterstitialWasLoadedDelegate : brevix::DelegateOf<void()>
    {
        BREVIX_CLASS(InterstitialWasLoadedDelegate)
    };

    static InterstitialWasLoadedDelegate* onInterstitialWasLoaded;

    static void add_onInterstitialWasLoaded(InterstitialWasLoadedDelegate* value);
    static void remove_onInterstitialWasLoaded(InterstitialWasLoadedDelegate* value);
    // Invoked by the engine when an interstitial reports a loaded ad.
    static void FireInterstitialWasLoaded();
    BREVIX_CLASS(ADInterstitialAd)
};
} // namespace OrmelEngine
