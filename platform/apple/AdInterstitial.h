#pragma once
// The ad framework's full-screen interstitial ad: made with a delegate, loaded by the ad
// service, presented from a view controller, and unloaded when the service takes it back.
// Here the ad service and the user are driven in process (tests load, fail and unload ads and
// end the user's action). Main thread only.

#include <string>
#include <vector>

namespace apple
{
class UIViewController;

class ADInterstitialAdDelegate
{
public:
    virtual ~ADInterstitialAdDelegate() = default;
    virtual void InterstitialAdDidLoad() {}
    virtual void InterstitialAdDidFail(const std::string& error) {}
    virtual void InterstitialAdDidUnload() {}
    virtual bool InterstitialAdActionShouldBegin() { return true; }
    virtual void InterstitialAdActionDidFinish() {}
};

struct ADInterstitialAd
{
    ADInterstitialAdDelegate* delegate = nullptr;
    bool loaded = false;
    // The controller it was last presented from; null when it is not on screen.
    UIViewController* presentedFrom = nullptr;
};

ADInterstitialAd* ADInterstitialAdCreate(ADInterstitialAdDelegate* delegate);
void ADInterstitialAdRelease(ADInterstitialAd* ad);
// Presents a loaded ad over the controller's view; false when it has no ad to show.
bool ADInterstitialAdPresentFromViewController(ADInterstitialAd* ad, UIViewController* controller);
// The ads alive now, oldest first (the service's side finds them here).
const std::vector<ADInterstitialAd*>& ADInterstitialAdsAlive();

// The ad service and the user.
void ADInterstitialAdServiceLoad(ADInterstitialAd* ad);
void ADInterstitialAdServiceFail(ADInterstitialAd* ad, const std::string& error);
void ADInterstitialAdServiceUnload(ADInterstitialAd* ad);
// The user closes the ad: it leaves the screen and its action ends.
void ADInterstitialAdUserFinish(ADInterstitialAd* ad);
} // namespace apple
