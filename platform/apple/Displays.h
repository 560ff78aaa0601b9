#pragma once
// The screens connected to the device: the built-in screen always, and external screens while
// the shell reports them. A screen's address is the native handle the shell hands scripts; a
// screen that disconnects is gone, and its handle names nothing from then on. Headless there is
// the one built-in screen. Main thread only.

#include <cstddef>
#include <vector>

namespace apple
{
struct Screen
{
    // Pixels the screen reports.
    int width = 0;
    int height = 0;
    bool builtIn = false;
};

// External screens connected at once, at most.
constexpr int kMaxExternalScreens = 8;

// The screens, the built-in one first and the external ones in the order they connected, held
// in place (the list is asked for every frame, so it takes no memory).
struct ScreenSet
{
    Screen* items[1 + kMaxExternalScreens] = {};
    size_t count = 0;
    Screen* const* begin() const { return items; }
    Screen* const* end() const { return items + count; }
};
ScreenSet GetScreens();
Screen* GetBuiltInScreen();
// The built-in screen's pixels: the shell's window (0 x 0 until it says, headless).
void SetBuiltInScreenSize(int width, int height);
// An external screen of that size, and the change handler runs; null when kMaxExternalScreens
// are connected. A slot that a screen left is taken again only after the others.
Screen* ConnectScreen(int width, int height);
// An external screen goes (the built-in one stays); the change handler runs.
void DisconnectScreen(Screen* screen);
// Runs after every connection and disconnection; null removes it.
typedef void (*ScreensChangedHandler)();
void SetScreensChangedHandler(ScreensChangedHandler handler);

// The number of screens, at least 1.
int GetDisplayCount();
// Connects or disconnects external screens until there are that many; a count below 1 is
// taken as 1.
void SetDisplayCount(int count);
} // namespace apple
