#include "Runtime/Player/HardwareReport.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstring>

#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/WebRequest/WWW.h"
#include "Runtime/iOS/ScreenManager.h"
#include "platform/apple/DeviceInfo.h"
#include "platform/apple/UserDefaults.h"
#include "platform/apple/WWWConnection.h"

namespace
{
std::string s_ReportHost;
std::string s_ReportSalt;
WWW* s_PlayerReport = nullptr;

const char kReportHex[] = "0123456789abcdef";

bool IsReportSpecial(unsigned char ch)
{
    return ch < 0x20 || ch > 0x7E || std::strchr("@&;:<>=?\"'/\\!#%+", ch) != nullptr;
}

std::string ReportDigest(const std::string& input)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // MD5 is what the service checks; it identifies reports, it protects nothing.
    if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_md5(), nullptr) != 1)
        length = 0;
    std::string hex;
    for (unsigned int i = 0; i < length; ++i)
    {
        const unsigned char byte = digest[i];
        hex += kReportHex[byte >> 4];
        hex += kReportHex[byte & 15];
    }
    return hex;
}
} // namespace

std::string EscapeReportValue(std::string_view value)
{
    std::string escaped;
    escaped.reserve(value.size());
    for (char c : value)
    {
        const unsigned char ch = (unsigned char)c;
        if (ch == ' ')
            escaped += '+';
        else if (IsReportSpecial(ch))
        {
            escaped += '%';
            escaped += kReportHex[ch >> 4];
            escaped += kReportHex[ch & 15];
        }
        else
            escaped += c;
    }
    return escaped;
}

std::string RemoveDriverText(const std::string& version, const std::string& driver)
{
    if (driver.empty())
        return version;
    const size_t at = version.find(driver);
    if (at == std::string::npos || at < 2)
        return version;
    std::string trimmed = version;
    trimmed.erase(at - 1, driver.size() + 1);
    return trimmed;
}

uint32_t HardwareReportFlags(bool nativeDepthTextures, bool nativeShadowMaps)
{
    uint32_t flags = 0x40 | 0x80 | 0x800;
    if (nativeDepthTextures)
        flags |= 0x1000000;
    if (nativeShadowMaps)
        flags |= 0x2000000;
    return flags;
}

std::string HardwareReportHash(const std::string& salt, const HardwareReportValues& values)
{
    return ReportDigest(salt + values.uuid + values.os + values.cpu + values.gfxName + values.gfxVendor +
                        values.gfxVersion);
}

std::string BuildHardwareReportBody(const HardwareReportValues& values, const std::string& salt)
{
    char screen[48];
    std::snprintf(screen, sizeof(screen), "%u x %u", values.screenWidth, values.screenHeight);
    std::string body;
    body += "os=" + EscapeReportValue(values.os);
    body += "&cpu=" + EscapeReportValue(values.cpu);
    body += "&gfxname=" + EscapeReportValue(values.gfxName);
    body += "&gfxvendor=" + EscapeReportValue(values.gfxVendor);
    body += "&gfxversion=" + EscapeReportValue(values.gfxVersion);
    body += "&gfxdriver=" + EscapeReportValue(values.gfxDriver);
    body += "&cpucount=" + std::to_string(values.cpuCount);
    body += "&ram=" + std::to_string(values.ram);
    body += "&vram=" + std::to_string(values.vram);
    body += "&screen=" + EscapeReportValue(screen);
    body += "&platform=" + std::to_string(values.platform);
    body += "&flags=" + std::to_string(values.flags);
    body += "&hash=" + HardwareReportHash(salt, values);
    body += "&appId=" + EscapeReportValue(values.appId);
    body += "&uuid=" + values.uuid;
    body += "&model=" + values.model;
    body += "&ormel=" + values.ormel;
    body += "&build=" + values.build;
    return body;
}

void SetHardwareReportSettings(const std::string& host, const std::string& salt)
{
    s_ReportHost = host;
    s_ReportSalt = salt;
}

HardwareReportValues GatherHardwareReportValues()
{
    HardwareReportValues values;
    values.os = apple::GetOperatingSystemText();
    values.cpu = apple::GetProcessorTypeText();
    values.gfxName = gGraphicsCaps.rendererString;
    values.gfxVendor = gGraphicsCaps.vendorString;
    values.gfxDriver = gGraphicsCaps.driverVersionString;
    values.gfxVersion = RemoveDriverText(gGraphicsCaps.versionString, values.gfxDriver);
    values.cpuCount = apple::GetProcessorCount();
    values.ram = apple::GetPhysicalMemoryMB();
    values.vram = gGraphicsCaps.videoMemoryMB;
    if (const ScreenManager* screen = GetScreenManagerPtr())
    {
        values.screenWidth = (unsigned)screen->GetWidth();
        values.screenHeight = (unsigned)screen->GetHeight();
    }
    values.platform = GetRuntimePlatform();
    values.flags = HardwareReportFlags(gGraphicsCaps.hasNativeDepthTexture, gGraphicsCaps.hasNativeShadowMap);
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
        values.appId = std::string(settings->iPhoneBundleIdentifier.c_str());
    values.uuid = apple::GetDeviceUniqueIdentifier();
    values.model = apple::GetDeviceModel();
    if (const BuildSettings* build = GetBuildSettingsPtr())
        values.build = std::string(build->m_Version.c_str());
    return values;
}

void SendHardwareReport(WWW** slot)
{
    // The report names the device: without a host it is off (nothing written either), and it
    // never crosses the network in clear.
    if (s_ReportHost.empty() || !apple::MayOfferURLCredential(s_ReportHost))
        return;
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (!IsInteractiveSession() || settings == nullptr || !settings->enableHWStatistics ||
        apple::GetUserDefaultString("StatsDone", "no") == "yes")
        return;
    apple::SetUserDefaultString("StatsDone", "yes");
    apple::SynchronizeUserDefaults();
    const std::string body = BuildHardwareReportBody(GatherHardwareReportValues(), s_ReportSalt);
    WWWHeaders headers;
    headers["Content-Type"] = "application/x-www-form-urlencoded";
    const std::string url = s_ReportHost + "/HWStats.cgi";
    WWW* request = WWW::Create(url.c_str(), body.data(), (int32_t)body.size(), headers, false, 0, 0);
    if (slot != nullptr)
        *slot = request;
    else if (request != nullptr)
        request->Release();
}

void ReleaseHardwareReport(WWW** slot)
{
    if (slot == nullptr || *slot == nullptr)
        return;
    (*slot)->Release();
    *slot = nullptr;
}

void SendPlayerHardwareReport()
{
    SendHardwareReport(&s_PlayerReport);
}

void ReleasePlayerHardwareReport()
{
    ReleaseHardwareReport(&s_PlayerReport);
}
