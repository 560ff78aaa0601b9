#pragma once
// What the shell calls of the device services' script side.

// Hands the scripts what the shell's services reported since the last call, in order: each
// loaded ad fires ADBannerView.FireBannerWasLoaded, each begun ad action
// FireBannerWasClicked. The shell runs it once a frame (the player loop's shell
// notifications hook).
void DeliverShellNotifications();
