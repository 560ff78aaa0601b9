/*
 * Keeps a list of the live interstitial ads and checks every ad pointer it is given against that
 * list, so a call on null or on an ad already released does nothing. Service and user calls update
 * the ad's state first and then tell its delegate, if it has one.
 */
#include "platform/apple/AdInterstitial.h"

#include <algorithm>

namespace apple
{
namespace ad_interstitial_detail
{
std::vector<ADInterstitialAd*>& Alive()
{
    static std::vector<ADInterstitialAd*> alive;
    return alive;
}

// Compares addresses only and does not read through the pointer, which lets callers test an ad
// before touching it.
bool IsAlive(const ADInterstitialAd* ad)
{
    const auto& alive = Alive();
    return ad != nullptr && std::find(alive.begin(), alive.end(), ad) != alive.end();
}
} // namespace ad_interstitial_detail

ADInterstitialAd* ADInterstitialAdCreate(ADInterstitialAdDelegate* delegate)
{
    auto* ad = new ADInterstitialAd;
    ad->delegate = delegate;
    ad_interstitial_detail::Alive().push_back(ad);
    return ad;
}

void ADInterstitialAdRelease(ADInterstitialAd* ad)
{
    // A second release of the same ad ends here, because the first took it off the list.
    if (!ad_interstitial_detail::IsAlive(ad))
        return;
    auto& alive = ad_interstitial_detail::Alive();
    alive.erase(std::remove(alive.begin(), alive.end(), ad), alive.end());
    delete ad;
}

bool ADInterstitialAdPresentFromViewController(ADInterstitialAd* ad, UIViewController* controller)
{
    if (!ad_interstitial_detail::IsAlive(ad) || !ad->loaded || controller == nullptr)
        return false;
    ad->presentedFrom = controller;
    return true;
}

// This is the live list itself and not a copy: creating or releasing an ad while iterating over it
// invalidates the iterators.
const std::vector<ADInterstitialAd*>& ADInterstitialAdsAlive()
{
    return ad_interstitial_detail::Alive();
}

void ADInterstitialAdServiceLoad(ADInterstitialAd* ad)
{
    if (!ad_interstitial_detail::IsAlive(ad))
        return;
    // Set before the callback, so the delegate can present the ad from inside it. Nothing reads
    // the ad after the callback.
    ad->loaded = true;
    if (ad->delegate != nullptr)
        ad->delegate->InterstitialAdDidLoad();
}

void ADInterstitialAdServiceFail(ADInterstitialAd* ad, const std::string& error)
{
    if (!ad_interstitial_detail::IsAlive(ad))
        return;
    ad->loaded = false;
    // The delegate may release the ad from its callback.
    if (ADInterstitialAdDelegate* delegate = ad->delegate)
        delegate->InterstitialAdDidFail(error);
}

void ADInterstitialAdServiceUnload(ADInterstitialAd* ad)
{
    if (!ad_interstitial_detail::IsAlive(ad))
        return;
    ad->loaded = false;
    if (ADInterstitialAdDelegate* delegate = ad->delegate)
        delegate->InterstitialAdDidUnload();
}

void ADInterstitialAdUserFinish(ADInterstitialAd* ad)
{
    if (!ad_interstitial_detail::IsAlive(ad) || ad->presentedFrom == nullptr)
        return;
    // Cleared first, so the delegate already finds the ad off screen when its action ends.
    ad->presentedFrom = nullptr;
    if (ADInterstitialAdDelegate* delegate = ad->delegate)
        delegate->InterstitialAdActionDidFinish();
}
} // namespace apple
