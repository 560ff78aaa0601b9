// The platform's facts: the device and its system, the language, the network, the
// application's folders and URL opening.
#include <gtest/gtest.h>

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/apple/DeviceInfo.h"
#include "platform/apple/Reachability.h"
#include "platform/apple/SharedApplication.h"
#include "platform/apple/SystemLanguage.h"

namespace fs = std::filesystem;

namespace
{
// An environment variable set for the scope, then restored.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const char* value) : m_Name(name)
    {
        if (const char* old = getenv(name))
            m_Old = old, m_Had = true;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (m_Had)
            setenv(m_Name, m_Old.c_str(), 1);
        else
            unsetenv(m_Name);
    }

private:
    const char* m_Name;
    std::string m_Old;
    bool m_Had = false;
};

class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        char pattern[] = "/tmp/ormel-apple-XXXXXX";
        path = mkdtemp(pattern) != nullptr ? pattern : "";
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string path;
};
} // namespace

TEST(DeviceInfo, SystemFactsComeFromTheRunningSystem)
{
    utsname names;
    ASSERT_EQ(uname(&names), 0);
    EXPECT_EQ(apple::GetOperatingSystemText(), std::string(names.sysname) + " " + names.release);
    EXPECT_EQ(apple::GetProcessorTypeText(), names.machine);
    EXPECT_EQ(apple::GetDeviceModel(), names.machine);
    EXPECT_EQ(apple::GetProcessorCount(), (int)sysconf(_SC_NPROCESSORS_ONLN));
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof(host) - 1), 0);
    EXPECT_EQ(apple::GetDeviceName(), host);

    // The memory agrees with the system's page count to within a megabyte or so.
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    long long megabytes = (long long)pages * pageSize / (1024 * 1024);
    EXPECT_NEAR(apple::GetPhysicalMemoryMB(), megabytes, 2);

    // A system that names no architecture.
    EXPECT_EQ(apple::ProcessorTypeName(nullptr), "UNKNOWN");
    EXPECT_EQ(apple::ProcessorTypeName(""), "UNKNOWN");
    EXPECT_EQ(apple::ProcessorTypeName("arm64"), "arm64");
}

TEST(DeviceInfo, MemTotalIsReadInWholeMegabytesAndAnythingElseIsRefused)
{
    struct Case
    {
        const char* text;
        int megabytes;
    } cases[] = {
        {"MemTotal:       16303328 kB\nMemFree:         1000 kB\n", 15921},
        {"MemFree:         1000 kB\nMemTotal:\t2048 kB", 2},
        {"MemTotal: 1023 kB\n", 0},
        {"MemTotal: 99999999999999999999999999 kB\n", 2147483647},
        {"MemTotal: 2048 MB\n", -1},
        {"MemTotal: kB\n", -1},
        {"MemTotal: 2048\n", -1},
        {"memtotal: 2048 kB\n", -1},
        {" MemTotal: 2048 kB\n", -1},
        {"", -1},
        {"MemTotal:", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apple::ParseMemTotalMB(c.text), c.megabytes) << c.text;
}

TEST(DeviceInfo, TheInstallationsIdentifierIsDrawnOnceAndKept)
{
    TemporaryFolder folder;
    std::string path = folder.path + "/ormel/DeviceIdentifier";
    std::string first = apple::LoadOrCreateInstallationIdentifier(path);
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
    EXPECT_EQ(apple::LoadOrCreateInstallationIdentifier(path), first) << "the next run reads it";

    // A file that does not hold an identifier is replaced by a new one.
    for (const char* damaged : {"", "0123456789abcdef", "0123456789ABCDEF0123456789ABCDEF\n",
                                "0123456789abcdef0123456789abcdeg\n"})
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
        std::string replaced = apple::LoadOrCreateInstallationIdentifier(path);
        EXPECT_EQ(replaced.size(), 32u);
        EXPECT_NE(replaced, first);
        EXPECT_EQ(apple::LoadOrCreateInstallationIdentifier(path), replaced);
    }
    EXPECT_FALSE(fs::exists(path + ".new"));

    // Where nothing can be written the identifier still is one, for this run.
    std::string unwritable = apple::LoadOrCreateInstallationIdentifier("/proc/ormel/DeviceIdentifier");
    EXPECT_EQ(unwritable.size(), 32u);
}

TEST(SystemLanguage, LanguageNamesMapToTheirValues)
{
    struct Case
    {
        const char* name;
        int value;
    } cases[] = {
        {"af", 0},   {"ar", 1},         {"en", 10},     {"EN-us", 10},       {"en_GB.UTF-8", 10}, {"de_DE@euro", 15},
        {"hu", 18},  {"id", 20},        {"zh-Hans", 6}, {"zh_TW", 6},        {"nb", 26},          {"nn-NO", 26},
        {"pt-BR", 28}, {"ru", 30},      {"sr", 31},     {"hr", 31},          {"vi", 39},          {"", 40},
        {"e", 40},   {"eng", 40},       {"tlh", 40},    {"-en", 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apple::SystemLanguageFromName(c.name), c.value) << "'" << c.name << "'";
}

TEST(SystemLanguage, TheFirstPreferredLanguageCountsAndNoneIsUnknown)
{
    ScopedVariable language("LANGUAGE", nullptr);
    ScopedVariable all("LC_ALL", nullptr);
    ScopedVariable messages("LC_MESSAGES", nullptr);
    ScopedVariable lang("LANG", nullptr);
    apple::SetPreferredLanguages(nullptr);
    EXPECT_EQ(apple::GetSystemLanguage(), apple::kSystemLanguageUnknown);

    struct Case
    {
        const char* language;
        const char* all;
        const char* lang;
        int value;
    } cases[] = {
        {"fr:en", nullptr, "de_DE.UTF-8", 14}, {":en", nullptr, "de_DE.UTF-8", 15}, {nullptr, "it_IT", "de_DE", 21},
        {nullptr, nullptr, "ja_JP.UTF-8", 22}, {nullptr, nullptr, "C.UTF-8", 40},    {nullptr, "POSIX", nullptr, 40},
        {nullptr, "", "ko_KR", 23},
    };
    for (const Case& c : cases)
    {
        ScopedVariable setLanguage("LANGUAGE", c.language);
        ScopedVariable setAll("LC_ALL", c.all);
        ScopedVariable setLang("LANG", c.lang);
        // Worked out once and kept: setting the preferred languages again starts over.
        apple::SetPreferredLanguages(nullptr);
        EXPECT_EQ(apple::GetSystemLanguage(), c.value) << (c.language ? c.language : "-") << " "
                                                       << (c.all ? c.all : "-") << " " << (c.lang ? c.lang : "-");
    }

    std::vector<std::string> preferred = {"sv-SE", "en"};
    apple::SetPreferredLanguages(&preferred);
    EXPECT_EQ(apple::GetSystemLanguage(), 35);
    // The answer is kept even when the environment changes.
    ScopedVariable later("LANGUAGE", "fi");
    EXPECT_EQ(apple::GetSystemLanguage(), 35);
    std::vector<std::string> none;
    apple::SetPreferredLanguages(&none);
    EXPECT_EQ(apple::GetSystemLanguage(), apple::kSystemLanguageUnknown);
    apple::SetPreferredLanguages(nullptr);
}

TEST(Reachability, TheSystemsInterfacesUnlessATestSetsTheAnswer)
{
    int asked = apple::GetInternetReachability();
    EXPECT_TRUE(asked == apple::kNotReachable || asked == apple::kReachableViaLocalAreaNetwork) << asked;
    for (int value : {apple::kNotReachable, apple::kReachableViaCarrierDataNetwork, apple::kReachableViaLocalAreaNetwork})
    {
        apple::SetInternetReachability(value);
        EXPECT_EQ(apple::GetInternetReachability(), value);
    }
    apple::SetInternetReachability(-1);
    EXPECT_EQ(apple::GetInternetReachability(), asked);
}

TEST(SharedApplication, TheBundleIsTheProgramsFolderUnlessTheShellNamesOne)
{
    std::string program = fs::read_symlink("/proc/self/exe").parent_path().string();
    EXPECT_EQ(apple::GetApplicationBundlePath(), program);
    apple::SetApplicationBundlePath("/Applications/Kart.app");
    EXPECT_EQ(apple::GetApplicationBundlePath(), "/Applications/Kart.app");
    apple::SetApplicationBundlePath("");
    EXPECT_EQ(apple::GetApplicationBundlePath(), program);
}

TEST(SharedApplication, TheUsersFoldersFollowTheEnvironment)
{
    ScopedVariable data("XDG_DATA_HOME", "/data");
    ScopedVariable cache("XDG_CACHE_HOME", "/cache");
    EXPECT_EQ(apple::GetDocumentsFolderPath(), "/data/Ormel");
    EXPECT_EQ(apple::GetCachesFolderPath(), "/cache/Ormel");
    {
        // A relative folder is not taken: the home's are.
        ScopedVariable relativeData("XDG_DATA_HOME", "data");
        ScopedVariable relativeCache("XDG_CACHE_HOME", nullptr);
        ScopedVariable home("HOME", "/home/kay");
        EXPECT_EQ(apple::GetDocumentsFolderPath(), "/home/kay/.local/share/Ormel");
        EXPECT_EQ(apple::GetCachesFolderPath(), "/home/kay/.cache/Ormel");
    }
    ScopedVariable noData("XDG_DATA_HOME", nullptr);
    ScopedVariable noHome("HOME", nullptr);
    EXPECT_EQ(apple::GetDocumentsFolderPath(), "");
}

namespace
{
std::vector<std::string> s_Opened;
void Record(const char* url)
{
    s_Opened.push_back(url);
}
} // namespace

TEST(SharedApplication, URLsGoToTheHandlerAndAreDroppedWithoutOne)
{
    apple::OpenURL("https://example.org/dropped");
    apple::SetOpenURLHandler(Record);
    apple::OpenURL("https://example.org/a?b=c d");
    apple::OpenURL("");
    apple::SetOpenURLHandler(nullptr);
    apple::OpenURL("https://example.org/dropped");
    EXPECT_EQ(s_Opened, (std::vector<std::string>{"https://example.org/a?b=c d", ""}));
}
