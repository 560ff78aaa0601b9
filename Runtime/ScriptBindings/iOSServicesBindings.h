#pragma once
// What the shell calls of the device services' script side.

// The services' events for scripts are marked, never called into scripts from the services'
// callbacks; a mark made twice before the delivery is one event.
void MarkBannerClicked();
void MarkBannerLoaded();
void MarkInterstitialLoaded();

// Hands the scripts the marked events of the services, each once, in this order: a begun ad
// action fires ADBannerView.FireBannerWasClicked, a loaded ad FireBannerWasLoaded, a loaded
// interstitial ADInterstitialAd.FireInterstitialWasLoaded; the banners' reports since the
// last call are marked first. The shell runs it once a frame, after the displays' event
// (ShellDeliverScriptEvents, the player loop's shell notifications hook).
void DeliverShellNotifications();
