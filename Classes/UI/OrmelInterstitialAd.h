#pragma once
// The shell's full-screen interstitial ad over the ad framework's (platform/apple/AdInterstitial):
// loaded at creation and, when it reloads by itself, after every unload or failure; shown from
// a view controller. While it covers the main view the game is paused: the main view's
// disappearing after a show pauses it, its reappearing resumes it. A loaded ad is marked as a
// shell event for scripts (ADInterstitialAd.FireInterstitialWasLoaded at the next frame).
// Main thread only.

#include "Classes/PluginBase/LifeCycleListener.h"
#include "platform/apple/AdInterstitial.h"

namespace apple
{
class UIViewController;
}

class OrmelInterstitialAd : public LifeCycleListener,
                            public ViewDidDisappearCall,
                            public ViewWillAppearCall,
                            public apple::ADInterstitialAdDelegate
{
public:
    OrmelInterstitialAd(apple::UIViewController* presentController, bool autoReload);
    ~OrmelInterstitialAd() override;
    OrmelInterstitialAd(const OrmelInterstitialAd&) = delete;
    OrmelInterstitialAd& operator=(const OrmelInterstitialAd&) = delete;

    // Presents the ad from the controller; the game pauses once the main view has gone.
    void Show();
    void UnloadAD();
    void ReloadAD();
    apple::ADInterstitialAd* Ad() const { return m_View; }

    void ViewDidDisappear(const apple::Notification&) override;
    void ViewWillAppear(const apple::Notification&) override;

    void InterstitialAdDidLoad() override;
    void InterstitialAdDidFail(const std::string& error) override;
    void InterstitialAdDidUnload() override;
    bool InterstitialAdActionShouldBegin() override { return true; }
    void InterstitialAdActionDidFinish() override;

    // The process's presentation state: 0 idle, 1 asked to present, 2 presented (paused).
    static int PresentationState();
    static void ResetPresentationState();

private:
    void AfterAd();

    apple::ADInterstitialAd* m_View = nullptr;
    apple::UIViewController* m_PresentController;
    bool m_AutoReload;
};
