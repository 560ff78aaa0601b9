/*
 * Keeps the script handlers for loaded interstitial ads in one static delegate and invokes them
 * when the engine reports an ad. Scripts change the delegate through add and remove, and the Fire
 * method calls whatever it holds at that moment, so a handler added after a report does not hear
 * of it.
 */
#include "scriptapi/iOS/ADInterstitialAd.h"

#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
ADInterstitialAd::InterstitialWasLoadedDelegate* ADInterstitialAd::onInterstitialWasLoaded;

void ADInterstitialAd::add_onInterstitialWasLoaded(InterstitialWasLoadedDelegate* value)
{
    // Combine and Remove return the base delegate type, so the result is cast back before it is
    // stored.
    onInterstitialWasLoaded =
        static_cast<InterstitialWasLoadedDelegate*>(brevix::Delegate::Combine(onInterstitialWasLoaded, value));
}

void ADInterstitialAd::remove_onInterstitialWasLoaded(InterstitialWasLoadedDelegate* value)
{
    onInterstitialWasLoaded =
        static_cast<InterstitialWasLoadedDelegate*>(brevix::Delegate::Remove(onInterstitialWasLoaded, value));
}

void ADInterstitialAd::FireInterstitialWasLoaded()
{
    // The field starts as null and, as in .NET, is null again once the last handler is removed.
    if (onInterstitialWasLoaded != nullptr)
        onInterstitialWasLoaded->Invoke();
}

BREVIX_DEFINE_CLASS(ADInterstitialAd, brevix::Object, kEngineImage, kEngineNamespace, "ADInterstitialAd",
                    kSealedClassFlags)
{
    using namespace brevix;
    using A = ADInterstitialAd;
    const uint32_t kAccessor = kMethodPublic | kMethodSpecialName;
    d.AddStaticField("onInterstitialWasLoaded", &A::onInterstitialWasLoaded, kFieldPrivate);
    d.AddMethod<&A::add_onInterstitialWasLoaded>("add_onInterstitialWasLoaded", kAccessor, {"value"});
    d.AddMethod<&A::remove_onInterstitialWasLoaded>("remove_onInterstitialWasLoaded", kAccessor, {"value"});
    d.AddMethod<&A::FireInterstitialWasLoaded>("FireInterstitialWasLoaded", kMethodPrivate);
}

BREVIX_DEFINE_DELEGATE(ADInterstitialAd::InterstitialWasLoadedDelegate, kEngineImage, kEngineNamespace,
                       "ADInterstitialAd+InterstitialWasLoadedDelegate")
} // namespace OrmelEngine
