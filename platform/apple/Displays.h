#pragma once
// The screens connected to the device: the built-in screen always, and external screens
// while the shell reports them. Headless there is the one built-in screen. Other displays
// have no view or surface of their own on this platform.

namespace apple
{
// At least 1.
int GetDisplayCount();
// The shell reports connections and disconnections; a count below 1 is taken as 1.
void SetDisplayCount(int count);
} // namespace apple
