#include "platform/apple/SystemVersion.h"

#include "platform/apple/DeviceInfo.h"

namespace apple
{
namespace
{
// The number a part's leading digits make, saturated far above any version.
int PartNumber(std::string_view part)
{
    int number = 0;
    for (char c : part)
    {
        if (c < '0' || c > '9')
            break;
        if (number < 100000000)
            number = number * 10 + (c - '0');
    }
    return number;
}
} // namespace

std::pair<int, int> ParseVersionText(std::string_view text)
{
    size_t dot = text.find('.');
    int major = PartNumber(text.substr(0, dot));
    int minor = dot == std::string_view::npos ? 0 : PartNumber(text.substr(dot + 1));
    return {major, minor};
}

bool IsSystemVersionInRange(std::string_view lowest, std::string_view upper)
{
    auto [lowMajor, lowMinor] = ParseVersionText(lowest);
    auto [highMajor, highMinor] = ParseVersionText(upper);
    return SystemVersionAtLeast(lowMajor, lowMinor) && !SystemVersionAtLeast(highMajor, highMinor);
}

namespace
{
OSVersionFlags TakeOSVersionFlags()
{
    OSVersionFlags flags;
    flags.atLeast60 = SystemVersionAtLeast(6, 0);
    flags.atLeast70 = SystemVersionAtLeast(7, 0);
    flags.atLeast80 = SystemVersionAtLeast(8, 0);
    flags.atLeast81 = SystemVersionAtLeast(8, 1);
    flags.atLeast82 = SystemVersionAtLeast(8, 2);
    return flags;
}

OSVersionFlags& CurrentOSVersionFlags()
{
    static OSVersionFlags flags = TakeOSVersionFlags();
    return flags;
}
} // namespace

const OSVersionFlags& GetOSVersionFlags()
{
    return CurrentOSVersionFlags();
}

void UpdateOSVersionFlags()
{
    CurrentOSVersionFlags() = TakeOSVersionFlags();
}

void SetSystemVersionText(std::string_view text)
{
    auto [major, minor] = ParseVersionText(text);
    SetSystemVersion(major, minor);
    UpdateOSVersionFlags();
}
} // namespace apple
