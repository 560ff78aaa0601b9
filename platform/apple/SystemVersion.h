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
} // namespace apple
