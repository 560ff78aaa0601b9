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

namespace device_info
{
namespace fs = std::filesystem;

namespace
{
// An environment variable set for the scope, then restored.
class ScopedVariable
{
public:
    // A null value removes the variable, which lets a test hide what the machine has set. The name
    // is kept as a pointer, so it must outlive the object; the tests pass literals.
    ScopedVariable(const char* name, const char* value) : m_Name(name)
    {
        // The old value is copied before the change, because setenv and unsetenv may invalidate
        // the pointer getenv returned.
        if (const char* old = getenv(name))
            m_Old = old, m_Had = true;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Objects for the same name may be nested: they are destroyed in reverse order, so the inner
    // one puts back the outer one's value first.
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
    // Tells a variable that was not set from one set to nothing, so the first is removed again and
    // not left behind as empty.
    bool m_Had = false;
};

class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        // A writable array, since mkdtemp replaces the X's in place with the name it created.
        char pattern[] = "/tmp/ormel-apple-XXXXXX";
        path = mkdtemp(pattern) != nullptr ? pattern : "";
    }
    ~TemporaryFolder()
    {
        // The overload with an error code does not throw when the removal fails, which matters in
        // a destructor: an exception leaving it would end the test program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string path;
};
} // namespace

// The expected values are read from the same system calls at run time, so the test holds on
// whatever machine runs it.
TEST(DeviceInfo, SystemFactsComeFromTheRunningSystem)
{
    utsname names;
    ASSERT_EQ(uname(&names), 0);
    EXPECT_EQ(apple::GetOperatingSystemText(), std::string(names.sysname) + " " + names.release);
    EXPECT_EQ(apple::GetProcessorTypeText(), names.machine);
    EXPECT_EQ(apple::GetDeviceModel(), names.machine);
    EXPECT_EQ(apple::GetProcessorCount(), (int)sysconf(_SC_NPROCESSORS_ONLN));
    // Zeroed and passed one byte short, so the name stays terminated even where gethostname cuts
    // it off without a terminator.
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof(host) - 1), 0);
    EXPECT_EQ(apple::GetDeviceName(), host);

    // The memory agrees with the system's page count to within a megabyte or so.
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    // Widened before the multiplication, since pages times page size can overflow where long has
    // 32 bits.
    long long megabytes = (long long)pages * pageSize / (1024 * 1024);
    EXPECT_NEAR(apple::GetPhysicalMemoryMB(), megabytes, 2);

    // A system that names no architecture.
    EXPECT_EQ(apple::ProcessorTypeName(nullptr), "UNKNOWN");
    EXPECT_EQ(apple::ProcessorTypeName(""), "UNKNOWN");
    EXPECT_EQ(apple::ProcessorTypeName("arm64"), "arm64");
}

TEST(DeviceInfo, MemTotalIsReadInWholeMegabytesAndAnythingElseIsRefused)
{
    // Kilobytes are divided by 1024 and rounded down: 16303328 gives 15921 and 1023 gives 0. A
    // number too large for an int stops at 2147483647. The answer is -1 where the label is in
    // another case or not at the start of its line, where the number is absent, or where the unit
    // is not kB.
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

namespace
{
// "XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX" in upper-case hexadecimal, Y one of 8, 9, A, B.
bool IsRandomUUID(const std::string& text)
{
    // Checked first, because the fixed positions 14 and 19 are read at the end.
    if (text.size() != 36)
        return false;
    for (size_t at = 0; at < text.size(); ++at)
    {
        // The comparison works both ways: a hyphen has to stand at these four places and nowhere
        // else.
        bool hyphen = at == 8 || at == 13 || at == 18 || at == 23;
        if (hyphen != (text[at] == '-'))
            return false;
        if (!hyphen && std::string("0123456789ABCDEF").find(text[at]) == std::string::npos)
            return false;
    }
    // Position 14 opens the third group and holds the version, 4 for a random UUID; position 19
    // opens the fourth and holds the variant.
    return text[14] == '4' && std::string("89AB").find(text[19]) != std::string::npos;
}
} // namespace

TEST(DeviceInfo, TheInstallationsIdentifierIsARandomUUIDDrawnOnceAndKept)
{
    TemporaryFolder folder;
    // The "ormel" folder inside the temporary one does not exist yet, so the first load has to
    // create it for the second to find the file.
    std::string path = folder.path + "/ormel/DeviceIdentifier";
    std::string first = apple::LoadOrCreateInstallationIdentifier(path);
    EXPECT_TRUE(IsRandomUUID(first)) << first;
    EXPECT_EQ(apple::LoadOrCreateInstallationIdentifier(path), first) << "the next run reads it";
    EXPECT_TRUE(IsRandomUUID(apple::GetDeviceUniqueIdentifier())) << apple::GetDeviceUniqueIdentifier();

    // A file that does not hold an identifier is replaced by a new one: the former 32 digits
    // too, lower case, a hyphen out of place, a digit that is not hexadecimal.
    for (const char* damaged : {"", "0123456789abcdef0123456789abcdef\n", "e621e1f8-c36c-495a-93fc-0c247a3e6e5f\n",
                                "E621E1F8C-36C-495A-93FC-0C247A3E6E5F\n", "E621E1F8-C36C-495A-93FC-0C247A3E6E5G\n",
                                "E621E1F8-C36C-495A-93FC-0C247A3E6E5"})
    {
        // The temporary stream closes at the end of this statement, so the damaged text is on disk
        // before the next load reads it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
        std::string replaced = apple::LoadOrCreateInstallationIdentifier(path);
        EXPECT_TRUE(IsRandomUUID(replaced)) << replaced;
        // The former identifier must not come back from memory: the damaged file gets a fresh
        // draw, and the load after it shows that the new one was written.
        EXPECT_NE(replaced, first);
        EXPECT_EQ(apple::LoadOrCreateInstallationIdentifier(path), replaced);
    }
    // The name with ".new" must not be left behind once the identifier has been stored.
    EXPECT_FALSE(fs::exists(path + ".new"));

    // Where nothing can be written the identifier still is one, for this run.
    EXPECT_TRUE(IsRandomUUID(apple::LoadOrCreateInstallationIdentifier("/proc/ormel/DeviceIdentifier")));
}

TEST(SystemLanguage, LanguageNamesMapToTheirValues)
{
    // Several names may share a value, such as "he" and "iw" with 17. The match takes the first
    // two characters exactly, so "eng" counts as "en" with 10, "EN-us" is not found, and "gsw" is
    // looked up as "gs". A name the table does not know gives 40.
    struct Case
    {
        const char* name;
        int value;
    } cases[] = {
        // Every row of the table, in its order.
        {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"hr", 31},
        {"cs", 7},  {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14},
        {"de", 15}, {"el", 16}, {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20},
        {"it", 21}, {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"pl", 27},
        {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31}, {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35},
        {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
        // The first two letters count, as they stand.
        {"pt-BR", 28}, {"zh-Hans", 6}, {"en_GB.UTF-8", 10}, {"de_DE@euro", 15}, {"eng", 10},
        {"EN-us", 40}, {"En", 40},     {"sh", 40},          {"bs", 40},         {"nn-NO", 40},
        {"gsw", 40},   {"", 40},       {"e", 40},           {"-en", 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apple::SystemLanguageFromName(c.name), c.value) << "'" << c.name << "'";
}

TEST(SystemLanguage, TheFirstPreferredLanguageCountsAndNoneIsUnknown)
{
    // The four variables are removed for the whole test, so the language of the machine running it
    // cannot leak into the answers.
    ScopedVariable language("LANGUAGE", nullptr);
    ScopedVariable all("LC_ALL", nullptr);
    ScopedVariable messages("LC_MESSAGES", nullptr);
    ScopedVariable lang("LANG", nullptr);
    apple::SetPreferredLanguages(nullptr);
    EXPECT_EQ(apple::GetSystemLanguage(), apple::kSystemLanguageUnknown);

    // LANGUAGE goes before LC_ALL, and LC_ALL before LANG. "fr:en" gives French from its first
    // entry. ":en" has nothing before the colon and falls through to LANG for German, without
    // trying the entry after it.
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
        // Each row's variables end with the row and return to unset, so no row sees the one before
        // it.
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
    // LANGUAGE now says Finnish, which would be 13, yet the Swedish 35 stays, because nothing has
    // restarted the lookup.
    EXPECT_EQ(apple::GetSystemLanguage(), 35);
    std::vector<std::string> none;
    // An empty list is not the same as null: it says there are no preferred languages and gives
    // unknown although LANGUAGE is still "fi". Null hands the question back to the environment.
    apple::SetPreferredLanguages(&none);
    EXPECT_EQ(apple::GetSystemLanguage(), apple::kSystemLanguageUnknown);
    apple::SetPreferredLanguages(nullptr);
}

TEST(Reachability, TheSystemsInterfacesUnlessATestSetsTheAnswer)
{
    // The machine may be online or not, so either answer passes; the carrier network is not one
    // the real lookup is expected to give.
    int asked = apple::GetInternetReachability();
    EXPECT_TRUE(asked == apple::kNotReachable || asked == apple::kReachableViaLocalAreaNetwork) << asked;
    for (int value : {apple::kNotReachable, apple::kReachableViaCarrierDataNetwork, apple::kReachableViaLocalAreaNetwork})
    {
        apple::SetInternetReachability(value);
        EXPECT_EQ(apple::GetInternetReachability(), value);
    }
    // -1 is no answer of its own but takes the set one away. The comparison with the first answer
    // assumes that the machine's network did not change in between.
    apple::SetInternetReachability(-1);
    EXPECT_EQ(apple::GetInternetReachability(), asked);
}

TEST(SharedApplication, TheBundleIsTheProgramsFolderUnlessTheShellNamesOne)
{
    // Linux keeps a link to the running program here, which gives the expected folder without
    // relying on the working directory.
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
    // The application's own folder name is added to the base folder from the environment.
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
    // The inner scope has put "/data" back by now, so it has to be removed again to leave the
    // lookup without a data folder or a home.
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
    // Dropped and not held for later: the handler set next never sees it, as the expected list
    // shows.
    apple::OpenURL("https://example.org/dropped");
    apple::SetOpenURLHandler(Record);
    // Reaches the handler as written, with the space unescaped.
    apple::OpenURL("https://example.org/a?b=c d");
    apple::OpenURL("");
    apple::SetOpenURLHandler(nullptr);
    apple::OpenURL("https://example.org/dropped");
    EXPECT_EQ(s_Opened, (std::vector<std::string>{"https://example.org/a?b=c d", ""}));
}

} // namespace device_info
