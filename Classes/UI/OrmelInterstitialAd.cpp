/*
 * Presents a full-screen ad and pauses the player while the main view is gone behind it. Show sets
 * a process-wide state to 1, the main view's disappearance then pauses the player and sets 2, and
 * its reappearance resumes and returns to 0. The ad's own callbacks run beside this: they mark it
 * loaded, and replace or drop the ad object once it fails, unloads or finishes.
 */
#include "Classes/UI/OrmelInterstitialAd.h"

#include <cstdio>

#include "Classes/OrmelAppController.h"
#include "Classes/UI/OrmelViewHandling.h"
#include "Runtime/ScriptBindings/iOSServicesBindings.h"
#include "Runtime/Player/PlayerLoop.h"

namespace ormel_interstitial_detail
{
int s_PresentationState = 0;
}

int OrmelInterstitialAd::PresentationState()
{
    return ormel_interstitial_detail::s_PresentationState;
}

void OrmelInterstitialAd::ResetPresentationState()
{
    ormel_interstitial_detail::s_PresentationState = 0;
}

OrmelInterstitialAd::OrmelInterstitialAd(apple::UIViewController* presentController, bool autoReload)
    : m_PresentController(presentController), m_AutoReload(autoReload)
{
    AddMainViewObserver(this);
    m_View = apple::ADInterstitialAdCreate(this);
}

OrmelInterstitialAd::~OrmelInterstitialAd()
{
    RemoveMainViewObserver(this);
    UnloadAD();
}

void OrmelInterstitialAd::Show()
{
    ormel_interstitial_detail::s_PresentationState = 1;
    apple::ADInterstitialAdPresentFromViewController(m_View, m_PresentController);
}

void OrmelInterstitialAd::UnloadAD()
{
    if (m_View != nullptr)
    {
        // The delegate is cleared before the release, so the ad can't call back into this object,
        // which may already be in its destructor.
        m_View->delegate = nullptr;
        apple::ADInterstitialAdRelease(m_View);
    }
    m_View = nullptr;
}

void OrmelInterstitialAd::ReloadAD()
{
    UnloadAD();
    m_View = apple::ADInterstitialAdCreate(this);
}

void OrmelInterstitialAd::ViewDidDisappear(const apple::Notification&)
{
    // A disappearance that no Show preceded finds state 0 and leaves the player running.
    if (ormel_interstitial_detail::s_PresentationState != 1)
        return;
    ShellSetPaused(true);
    ormel_interstitial_detail::s_PresentationState = 2;
}

void OrmelInterstitialAd::ViewWillAppear(const apple::Notification&)
{
    // Only a pause made by ViewDidDisappear is undone here; an appearance in state 0 or 1 changes
    // nothing.
    if (ormel_interstitial_detail::s_PresentationState != 2)
        return;
    ShellSetPaused(false);
    ormel_interstitial_detail::s_PresentationState = 0;
}

void OrmelInterstitialAd::InterstitialAdDidLoad()
{
    MarkInterstitialLoaded();
}

void OrmelInterstitialAd::InterstitialAdDidFail(const std::string& error)
{
    std::printf("ADInterstitialAd error: %s\n", error.c_str());
    std::fflush(stdout);
    ReloadAD();
}

void OrmelInterstitialAd::AfterAd()
{
    if (apple::UIViewController* root = GetRootViewController())
        UpdateOrientationFromController(*root, GetPlayerState() == kPlayerRunning);
    if (m_AutoReload)
        ReloadAD();
    else
        UnloadAD();
}

void OrmelInterstitialAd::InterstitialAdDidUnload()
{
    AfterAd();
}

void OrmelInterstitialAd::InterstitialAdActionDidFinish()
{
    AfterAd();
}
