#pragma once
// What the engine asks of the device about itself: how many processors it has and the
// monotonic clock since start-up. The application shell installs its own answers before
// the engine starts; the defaults answer for a desktop player.

struct PlatformInfo
{
    // Null unless set, so that a shell which answers one question keeps the other's default.
    int (*processorCount)() = nullptr;
    double (*timeSinceStartup)() = nullptr;
};

// Members left null keep the defaults.
void SetPlatformInfo(const PlatformInfo& info);

// The number of processors the system reports.
int GetProcessorCount();
// Seconds since the first call, from the monotonic clock.
double GetTimeSinceStartup();

// The platform the player reports to scripts (OrmelEngine.RuntimePlatform): 8, the
// iPhone player, which is the device build this player is. Tests choose other values to
// reach the code paths of other platforms.
constexpr int kRuntimePlatformIPhonePlayer = 8;
int GetRuntimePlatform();
void SetRuntimePlatform(int platform);
