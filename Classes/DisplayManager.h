#pragma once
// The shell's display manager: the screens the platform reports (platform/apple/Displays.h),
// each with the rendering surface it gets on first use, handed to the scripts' Display list.
// At start-up and whenever a screen connects or disconnects, the handles of the screens go to
// Display.RecreateDisplayList at once and the list is marked changed; the shell's notification
// step of the next frame then invokes Display.FireDisplaysUpdated once, however many changes
// came between. The built-in screen's surface is the device's back buffer at the screen
// manager's size; another screen's surface is a record of its size only (its own view and
// surface wait for the application shell's external-display support). Main thread only.

// Installs the manager as the engine's IDisplayManager and follows the platform's screens;
// reports the first list to the scripts. After the graphics device exists.
void DisplayManagerStart();
// Stops following the screens and uninstalls the manager.
void DisplayManagerStop();
// Hands the scripts the list's change, once, when one was marked since the last call.
void DisplayManagerDeliverChange();
