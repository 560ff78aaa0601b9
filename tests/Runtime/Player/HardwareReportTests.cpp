// The hardware report: its escaper, the driver text, flags, hash and body, and the once-per-
// installation post to a loopback statistics host.

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Player/HardwareReport.h"
#include "Runtime/WebRequest/WWW.h"
#include "platform/apple/RunLoop.h"
#include "platform/apple/UserDefaults.h"
#include "support/LoopbackHttpServer.h"

namespace
{
// Checks the hardware report from its text helpers up to the post itself. The first two tests call
// the helpers with fixed values; the last runs SendHardwareReport against a loopback server, with
// the user defaults kept in a temporary file. The StatsDone mark in those defaults decides whether
// a report still goes out, so the last test depends on its order: the refusals that leave no mark,
// then the one post, then the sends that must add nothing.
const char kReportTestSalt[] = "0123456789abcdefghijklmnopqr";

// Computes the MD5 through OpenSSL, so the expected hash does not come from the code under test.
// The 16 bytes of the digest become 32 lowercase hex digits.
std::string ReportTestMD5(const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i)
    {
        // The width of two keeps a leading zero: the byte 0x0f gives "0f", not "f".
        std::snprintf(pair, sizeof(pair), "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}
} // namespace

TEST(HardwareReport, ValuesAreEscapedAndTheDriverTextLeavesTheVersion)
{
    struct Escape
    {
        const char* value;
        const char* escaped;
    };
    // A space becomes a plus sign, so a real plus must become %2b to stay distinct. Escaping goes
    // byte by byte: the two bytes c3 and a9 give "%c3%a9".
    const Escape escapes[] = {
        {"PowerVR SGX 543/MP", "PowerVR+SGX+543%2fMP"},
        {"a@b&c;d:e<f>g=h?i\"j'k/l\\m!n#o%p+q", "a%40b%26c%3bd%3ae%3cf%3eg%3dh%3fi%22j%27k%2fl%5cm%21n%23o%25p%2bq"},
        {"tab\tend\x7f\xc3\xa9", "tab%09end%7f%c3%a9"},
        {"plain-text_1.0~", "plain-text_1.0~"},
        {"", ""},
    };
    for (const Escape& e : escapes)
        EXPECT_EQ(EscapeReportValue(e.value), e.escaped) << e.value;

    struct Driver
    {
        const char* version;
        const char* driver;
        const char* reported;
    };
    // In the first row the driver text sits at offset 14 and is cut together with the space before
    // it. At offset 0 or 1, with an empty driver or with no match, the version stays whole.
    const Driver drivers[] = {
        {"OpenGL ES 2.0 IMGSGX543-97", "IMGSGX543-97", "OpenGL ES 2.0"},
        {"IMG 1.2 more", "IMG", "IMG 1.2 more"},
        {"xIMG 1.2", "IMG", "xIMG 1.2"},
        {"OpenGL ES 3.0", "", "OpenGL ES 3.0"},
        {"OpenGL ES 3.0", "Mesa", "OpenGL ES 3.0"},
    };
    for (const Driver& d : drivers)
        EXPECT_EQ(RemoveDriverText(d.version, d.driver), d.reported) << d.version;

    // The base value 2240 has neither of the two high bits set, so adding them equals setting
    // them. The last check shows that the first argument owns 0x1000000.
    EXPECT_EQ(HardwareReportFlags(false, false), 2240u);
    EXPECT_EQ(HardwareReportFlags(true, true), 2240u + 0x1000000u + 0x2000000u);
    EXPECT_EQ(HardwareReportFlags(true, false), 2240u + 0x1000000u);
}

TEST(HardwareReport, TheBodyHasItsFieldsInOrderAndTheHashOverTheUnescapedValues)
{
    HardwareReportValues values;
    values.os = "iPhone OS 8.1";
    values.cpu = "arm64";
    values.gfxName = "Apple A7 GPU";
    values.gfxVendor = "Apple Inc.";
    values.gfxVersion = "OpenGL ES 3.0";
    values.gfxDriver = "IMG-1";
    values.cpuCount = 2;
    values.ram = 1024;
    values.vram = 256;
    values.screenWidth = 640;
    values.screenHeight = 1136;
    values.platform = 8;
    values.flags = 2240;
    values.appId = "com.example.kart";
    values.uuid = "0f0e";
    values.model = "iPhone6,1";
    // The hash covers the salt, uuid, os, cpu and the graphics name, vendor and version, joined
    // without separators. The driver, the counts and the sizes stay out of it.
    const std::string hash = ReportTestMD5(std::string(kReportTestSalt) + "0f0eiPhone OS 8.1arm64Apple A7 GPUApple Inc." +
                                           "OpenGL ES 3.0");
    EXPECT_EQ(HardwareReportHash(kReportTestSalt, values), hash);
    // The whole body is compared, so a field that is added, dropped or moved fails here. The
    // screen is written as "640 x 1136" with its spaces escaped, and the model keeps its comma.
    EXPECT_EQ(BuildHardwareReportBody(values, kReportTestSalt),
              "os=iPhone+OS+8.1&cpu=arm64&gfxname=Apple+A7+GPU&gfxvendor=Apple+Inc.&gfxversion=OpenGL+ES+3.0"
              "&gfxdriver=IMG-1&cpucount=2&ram=1024&vram=256&screen=640+x+1136&platform=8&flags=2240&hash=" +
                  hash + "&appId=com.example.kart&uuid=0f0e&model=iPhone6,1&ormel=4.6.3p1&build=0.0.0");
}

TEST(HardwareReport, OncePerInstallationOnlyInteractiveAndWithTheSetting)
{
    const std::filesystem::path defaults =
        std::filesystem::temp_directory_path() / ("ormel-hwreport-" + std::to_string(::getpid()) + ".plist");
    // A file left by an earlier process with the same id could already hold the StatsDone mark.
    std::filesystem::remove(defaults);
    apple::SetUserDefaultsPath(defaults.string());
    PlayerSettings& settings = *GetPlayerSettingsPtr();
    const bool saved = settings.enableHWStatistics;
    // The host answers each request with status 500, so the one post ends as a failed one.
    LoopbackHttpServer server([](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        connection.Send(LoopbackHttpServer::Reply(500, "Internal Server Error", {}, ""));
    });
    SetHardwareReportSettings(server.Url(""), kReportTestSalt);
    const char* interactive[] = {"player"};
    SetCommandLineArguments(1, interactive);

    // Without the setting nothing is posted or written.
    settings.enableHWStatistics = false;
    WWW* slot = nullptr;
    SendHardwareReport(&slot);
    EXPECT_EQ(slot, nullptr);
    EXPECT_FALSE(apple::HasUserDefault("StatsDone"));

    // Batch mode neither.
    settings.enableHWStatistics = true;
    const char* batch[] = {"player", "-batchmode"};
    SetCommandLineArguments(2, batch);
    SendHardwareReport(&slot);
    EXPECT_EQ(slot, nullptr);
    EXPECT_FALSE(apple::HasUserDefault("StatsDone"));

    SetCommandLineArguments(1, interactive);
    SendHardwareReport(&slot);
    ASSERT_NE(slot, nullptr);
    // The mark is already there before the answer is waited for, so a post that fails later still
    // counts as done.
    EXPECT_EQ(apple::GetUserDefaultString("StatsDone", ""), "yes");
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!slot->IsDone() && std::chrono::steady_clock::now() < end)
        apple::RunMainRunLoopUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
    ASSERT_TRUE(slot->IsDone());
    ASSERT_EQ(server.GetRequests().size(), 1u);
    const HttpRequestRecord posted = server.GetRequests()[0];
    EXPECT_EQ(posted.method, "POST");
    EXPECT_EQ(posted.target, "/HWStats.cgi");
    EXPECT_EQ(posted.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(posted.Header("Content-Length"), std::to_string(posted.body.size()));
    EXPECT_EQ(posted.body.rfind("os=", 0), 0u);
    EXPECT_NE(posted.body.find("&platform="), std::string::npos);
    // Releasing nulls the slot, so a null slot after the next send means that no new request was
    // made.
    ReleaseHardwareReport(&slot);
    EXPECT_EQ(slot, nullptr);

    // The failed post is not tried again; a remote host in clear or no host gets nothing and
    // leaves no mark.
    SendHardwareReport(&slot);
    EXPECT_EQ(slot, nullptr);
    for (const char* host : {"http://stats.example.org", ""})
    {
        // The mark goes before each round; otherwise it alone would stop the send and the host
        // would not be tested.
        apple::RemoveUserDefault("StatsDone");
        SetHardwareReportSettings(host, kReportTestSalt);
        SendHardwareReport(&slot);
        EXPECT_EQ(slot, nullptr) << host;
        EXPECT_FALSE(apple::HasUserDefault("StatsDone")) << host;
    }
    EXPECT_EQ(server.GetRequests().size(), 1u);

    SetHardwareReportSettings("", "");
    settings.enableHWStatistics = saved;
    std::filesystem::remove(defaults);
}
