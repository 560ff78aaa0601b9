#pragma once
// The hardware report: once per installation, in an interactive session with the player
// setting enableHWStatistics, the graphics start posts what the device is (system, processor,
// graphics, memory, screen, flags, identifiers, versions) with an MD5 hash over a salt to the
// statistics host's "/HWStats.cgi". The preference "StatsDone" is written "yes" before the
// post, so a report is tried once whatever becomes of it. Host and salt are settings: without
// a host (or with a remote one in clear) the report is off and nothing is written; a remote
// host is reached over https only. Neither is logged.

#include <cstdint>
#include <string>
#include <string_view>

class WWW;

struct HardwareReportValues
{
    std::string os, cpu, gfxName, gfxVendor, gfxVersion, gfxDriver;
    int cpuCount = 0;
    int ram = 0;
    int vram = 0;
    unsigned screenWidth = 0;
    unsigned screenHeight = 0;
    int platform = 0;
    uint32_t flags = 0;
    std::string appId, uuid, model;
    std::string ormel = "4.6.3p1";
    std::string build = "0.0.0";
};

// A blank becomes "+"; control bytes, bytes above 0x7E and @&;:<>=?"'/\!#%+ become "%" and two
// lower-case hexadecimal digits; anything else stays.
std::string EscapeReportValue(std::string_view value);
// The version without the driver text and the one character before it, when the driver text
// first occurs at index 2 or later; otherwise the version as it is.
std::string RemoveDriverText(const std::string& version, const std::string& driver);
// 0x40 | 0x80 | 0x800, with 0x1000000 for native depth textures and 0x2000000 for native
// shadow maps.
uint32_t HardwareReportFlags(bool nativeDepthTextures, bool nativeShadowMaps);
// 32 lower-case hexadecimal digits of MD5 over the salt and the unescaped uuid, os, cpu,
// graphics name, vendor and version (the driver text already removed).
std::string HardwareReportHash(const std::string& salt, const HardwareReportValues& values);
// The form body, fields in the report's order.
std::string BuildHardwareReportBody(const HardwareReportValues& values, const std::string& salt);

// Where the report goes ("https://host" or a loopback "http://127.0.0.1:port"; empty: nowhere)
// and the 28-character salt the service knows.
void SetHardwareReportSettings(const std::string& host, const std::string& salt);
// The values of this device as the graphics start sees them.
HardwareReportValues GatherHardwareReportValues();
// Keeps the request in the slot when one is posted.
void SendHardwareReport(WWW** slot);
// Lets go of the slot's request.
void ReleaseHardwareReport(WWW** slot);
// The player's own slot: the graphics start's hook and the shut-down's release.
void SendPlayerHardwareReport();
void ReleasePlayerHardwareReport();
