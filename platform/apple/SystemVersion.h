#pragma once
// Ranges of the platform's system version (SetSystemVersion, SystemVersionAtLeast of
// DeviceInfo.h) given as version texts, as the graphics devices test them: "at least 4.3
// and below 5.0".

#include <string_view>
#include <utility>

namespace apple
{
// The major and minor numbers of a dotted version text: each the number its part's leading
// digits make (0 when there are none, saturated when huge); parts after the second do not
// count, as the platform's version has two.
std::pair<int, int> ParseVersionText(std::string_view text);
// Whether the system version is at least the lowest and below the upper version.
bool IsSystemVersionInRange(std::string_view lowest, std::string_view upper);

// The shell's OS-version flags: whether the system version is at least 6.0, 7.0, 8.0, 8.1 and
// 8.2, taken once from the version (UpdateOSVersionFlags, which the shell calls at start-up and
// SetSystemVersionText calls again) and read-only in between.
struct OSVersionFlags
{
    bool atLeast60 = false;
    bool atLeast70 = false;
    bool atLeast80 = false;
    bool atLeast81 = false;
    bool atLeast82 = false;
};
// Taken from the current version on first use.
const OSVersionFlags& GetOSVersionFlags();
void UpdateOSVersionFlags();
// The device's system version as the system writes it ("8.2", "7.1.2"): sets the version
// (ParseVersionText) and then the flags.
void SetSystemVersionText(std::string_view text);
} // namespace apple
