#pragma once
// What the engine asks of the device about itself: how many processors it has and the
// monotonic clock since start-up. The application shell installs its own answers before
// the engine starts; the defaults answer for a desktop player.

struct PlatformInfo
{
    int (*processorCount)();
    double (*timeSinceStartup)();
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
