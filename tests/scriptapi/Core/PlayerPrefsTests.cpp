// Preferences: the user defaults' kinds kept apart, keys with "@", the file that outlives
// the store, damaged files, and writes that never leave a half-written file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/apple/UserDefaults.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

namespace
{
using OrmelEngine::PlayerPrefs;
using coretest::S;
using coretest::U;
namespace fs = std::filesystem;
const std::vector<std::string> kFileAndLastCopy = {"UserDefaults", "UserDefaults.last"};

class PlayerPrefsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("ormel-prefs-" + std::to_string(getpid()));
        fs::remove_all(folder);
        path = (folder / "UserDefaults").string();
        apple::SetUserDefaultsPath(path);
    }
    void TearDown() override { fs::remove_all(folder); }
    // The store as a new process finds it: only what the file holds.
    void Restart() { apple::SetUserDefaultsPath(path); }
    std::vector<std::string> FilesInFolder()
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void WriteFile(const std::string& contents)
    {
        fs::create_directories(folder);
        std::ofstream(path, std::ios::binary) << contents;
    }
    std::string ReadFile(const std::string& file)
    {
        std::stringstream contents;
        contents << std::ifstream(file, std::ios::binary).rdbuf();
        return contents.str();
    }

    fs::path folder;
    std::string path;
};
}

TEST_F(PlayerPrefsTest, EachGetterAnswersOnlyItsOwnKind)
{
    PlayerPrefs::SetInt(S("int"), 42);
    PlayerPrefs::SetFloat(S("float"), 2.5f);
    PlayerPrefs::SetString(S("string"), S("text"));

    EXPECT_EQ(42, PlayerPrefs::GetInt(S("int"), 7));
    EXPECT_EQ(7.0f, PlayerPrefs::GetFloat(S("int"), 7.0f));
    EXPECT_EQ("d", U(PlayerPrefs::GetString(S("int"), S("d"))));

    EXPECT_EQ(2.5f, PlayerPrefs::GetFloat(S("float"), 7.0f));
    EXPECT_EQ(7, PlayerPrefs::GetInt(S("float"), 7));
    EXPECT_EQ("d", U(PlayerPrefs::GetString(S("float"), S("d"))));

    EXPECT_EQ("text", U(PlayerPrefs::GetString(S("string"), S("d"))));
    EXPECT_EQ(7, PlayerPrefs::GetInt(S("string"), 7));
    EXPECT_EQ(7.0f, PlayerPrefs::GetFloat(S("string"), 7.0f));

    // A missing key, and the short forms' defaults.
    EXPECT_EQ(0, PlayerPrefs::GetInt(S("missing")));
    EXPECT_EQ(0.0f, PlayerPrefs::GetFloat(S("missing")));
    EXPECT_EQ("", U(PlayerPrefs::GetString(S("missing"))));
    EXPECT_EQ("", U(PlayerPrefs::GetString(S("missing"), nullptr)));

    // A new value of another kind replaces the old one.
    PlayerPrefs::SetString(S("int"), S("now text"));
    EXPECT_EQ(7, PlayerPrefs::GetInt(S("int"), 7));
    EXPECT_TRUE(PlayerPrefs::HasKey(S("int")));
}

TEST_F(PlayerPrefsTest, AtAndUnderscoreNameTheSameKey)
{
    PlayerPrefs::SetInt(S("player@1"), 5);
    EXPECT_EQ(5, PlayerPrefs::GetInt(S("player_1"), 0));
    EXPECT_TRUE(PlayerPrefs::HasKey(S("player_1")));
    PlayerPrefs::SetString(S("a_b@c"), S("x"));
    EXPECT_EQ("x", U(PlayerPrefs::GetString(S("a@b_c"), S(""))));

    PlayerPrefs::DeleteKey(S("player_1"));
    EXPECT_FALSE(PlayerPrefs::HasKey(S("player@1")));
    EXPECT_TRUE(PlayerPrefs::HasKey(S("a_b_c")));
    // A null key is the empty key.
    PlayerPrefs::SetInt(nullptr, 9);
    EXPECT_EQ(9, PlayerPrefs::GetInt(S(""), 0));

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey(S("a_b_c")));
    EXPECT_FALSE(PlayerPrefs::HasKey(S("")));
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey(S("a_b_c")));
}

TEST_F(PlayerPrefsTest, ValuesOutliveTheProcessBitForBit)
{
    const std::string awkward = "tab\there\nline\\back\r \xC3\xA9\xE2\x82\xAC";
    PlayerPrefs::SetInt(S("min"), INT32_MIN);
    PlayerPrefs::SetInt(S("max"), INT32_MAX);
    PlayerPrefs::SetFloat(S("tenth"), 0.1f);
    PlayerPrefs::SetFloat(S("tiny"), 1.0e-45f);
    PlayerPrefs::SetFloat(S("infinite"), -INFINITY);
    PlayerPrefs::SetString(S("awkward"), brevix::NewStringUtf8(awkward));
    PlayerPrefs::SetString(S(awkward.c_str()), S("key with every escape"));
    PlayerPrefs::SetString(S("empty"), nullptr);
    PlayerPrefs::Save();

    Restart();
    EXPECT_EQ(INT32_MIN, PlayerPrefs::GetInt(S("min"), 0));
    EXPECT_EQ(INT32_MAX, PlayerPrefs::GetInt(S("max"), 0));
    EXPECT_EQ(0.1f, PlayerPrefs::GetFloat(S("tenth"), 0.0f));
    EXPECT_EQ(1.0e-45f, PlayerPrefs::GetFloat(S("tiny"), 0.0f));
    EXPECT_EQ(-INFINITY, PlayerPrefs::GetFloat(S("infinite"), 0.0f));
    EXPECT_EQ(awkward, U(PlayerPrefs::GetString(S("awkward"), S("d"))));
    EXPECT_EQ("key with every escape", U(PlayerPrefs::GetString(S(awkward.c_str()), S("d"))));
    EXPECT_EQ("", U(PlayerPrefs::GetString(S("empty"), S("d"))));
    EXPECT_EQ(kFileAndLastCopy, FilesInFolder());
}

TEST_F(PlayerPrefsTest, ValuesSetByAnotherProcessThatEndsWithoutSavingAreRead)
{
    // Every change is on the file at once: a process that ends without Save, and without
    // running its exit handlers, still leaves its values to the next one.
    pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0)
    {
        apple::SetUserDefaultsPath(path);
        PlayerPrefsSetInt("laps@best", 3);
        PlayerPrefsSetFloat("time", 61.25f);
        PlayerPrefsSetString("driver", "Kay");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    Restart();
    EXPECT_EQ(3, PlayerPrefs::GetInt(S("laps_best"), 0));
    EXPECT_EQ(61.25f, PlayerPrefs::GetFloat(S("time"), 0.0f));
    EXPECT_EQ("Kay", U(PlayerPrefs::GetString(S("driver"), S(""))));
    EXPECT_EQ(kFileAndLastCopy, FilesInFolder());
}

// Two processes that write the preferences at the same time each write through a file of
// their own: neither truncates nor moves the other's, so every write succeeds and the file
// left is always whole.
TEST_F(PlayerPrefsTest, TwoProcessesWritingAtOnceNeverDamageTheFile)
{
    fs::create_directories(folder);
    pid_t children[2];
    for (int which = 0; which < 2; ++which)
    {
        children[which] = fork();
        ASSERT_NE(-1, children[which]);
        if (children[which] == 0)
        {
            bool failed = false;
            apple::SetUserDefaultsErrorReporter([](const char*) { _exit(3); });
            apple::SetUserDefaultsPath(path);
            // Large enough that writes overlap.
            std::string filler(4000, which == 0 ? 'a' : 'b');
            for (int i = 0; i < 150 && !failed; ++i)
                failed = !PlayerPrefsSetString("key" + std::to_string(which) + "_" + std::to_string(i % 10), filler);
            _exit(failed ? 2 : 0);
        }
    }
    for (pid_t child : children)
    {
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed: " << WEXITSTATUS(status);
    }
    LogRecorder log;
    Restart();
    EXPECT_TRUE(PlayerPrefs::HasKey(S("key0_9")) || PlayerPrefs::HasKey(S("key1_9")));
    EXPECT_TRUE(log.Empty()) << log.Texts();
    EXPECT_EQ(kFileAndLastCopy, FilesInFolder());
}

TEST_F(PlayerPrefsTest, ADamagedFileIsSetAsideAndTheStoreStartsEmpty)
{
    const std::string header = "OrmelUserDefaults 1\n";
    const std::string cases[] = {
        "",                                         // cut before the header
        "OrmelUserDefaults 3\nn\tq\tk\t1\n",       // a format this build does not know
        header + "i\tk\t1",                         // last line cut short
        header + "i\tk\t1\nx\tk\t1\n",              // unknown kind
        header + "i\tk\t99999999999\n",             // integer out of range
        header + "i\tk\t12abc\n",                   // trailing bytes after the number
        header + "f\tk\tnot a float\n",             // float that does not parse
        header + "s\tk\tbad \\q escape\n",          // escape that was never written
        header + "s\tk\n",                          // value missing
        header + "i\tk\t1\n\n",                     // empty line
    };
    for (const std::string& contents : cases)
    {
        fs::remove_all(folder);
        WriteFile(contents);
        LogRecorder log;
        Restart();
        EXPECT_FALSE(PlayerPrefs::HasKey(S("k"))) << contents;
        ASSERT_EQ(1u, log.Count()) << contents;
        EXPECT_NE(std::string::npos, log.GetMessages()[0].text.find("could not be read")) << log.Texts();
        EXPECT_EQ(kLogModeError, log.GetMessages()[0].mode);
        // The damaged bytes are kept for a look, and the next write makes a sound file.
        EXPECT_EQ(contents, ReadFile(path + ".damaged"));
        PlayerPrefs::SetInt(S("after"), 3);
        Restart();
        EXPECT_EQ(3, PlayerPrefs::GetInt(S("after"), 0)) << contents;
        EXPECT_EQ(1u, log.Count()) << log.Texts();
    }
}

TEST_F(PlayerPrefsTest, AWriteThatFailsLeavesThePreviousFileWhole)
{
    PlayerPrefs::SetInt(S("kept"), 1);
    std::string before = ReadFile(path);
    // The temporary file cannot be written whole (files may not grow past what the old
    // one holds): the write must not touch the real one.
    rlimit previous;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &previous));
    rlimit small = previous;
    small.rlim_cur = before.size();
    void (*previousHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    {
        LogRecorder log;
        PlayerPrefs::SetInt(S("lost"), 2);
        setrlimit(RLIMIT_FSIZE, &previous);
        signal(SIGXFSZ, previousHandler);
        EXPECT_EQ(1, log.CountContaining("could not be written")) << log.Texts();
    }
    EXPECT_EQ(before, ReadFile(path));
    EXPECT_EQ(std::vector<std::string>{"UserDefaults"}, FilesInFolder()) << "the temporary file is gone";
    // The value is still in the store for this run.
    EXPECT_EQ(2, PlayerPrefs::GetInt(S("lost"), 0));

    PlayerPrefs::Save();
    Restart();
    EXPECT_EQ(1, PlayerPrefs::GetInt(S("kept"), 0));
    EXPECT_EQ(2, PlayerPrefs::GetInt(S("lost"), 0));
}

TEST_F(PlayerPrefsTest, ADamagedFileAtStartIsReportedWithItsPathAndTheLastGoodCopyLoads)
{
    PlayerPrefs::SetInt(S("laps"), 1);
    PlayerPrefs::SetString(S("driver"), S("Kay"));
    PlayerPrefs::SetInt(S("laps"), 2);
    std::string whole = ReadFile(path);
    const std::string cases[] = {
        whole.substr(0, whole.size() / 2),          // cut short
        "OrmelUserDefaults 1\ni\tlaps\tthree\n",  // a damaged line
        std::string(17u << 20, 'x'),                // far too large to be ours
    };
    for (const std::string& damaged : cases)
    {
        WriteFile(damaged);
        LogRecorder log;
        Restart();
        // The copy the last write replaced: both values, the first laps.
        EXPECT_EQ(1, PlayerPrefs::GetInt(S("laps"), 0));
        EXPECT_EQ("Kay", U(PlayerPrefs::GetString(S("driver"), S(""))));
        ASSERT_EQ(1u, log.Count()) << log.Texts();
        EXPECT_NE(std::string::npos, log.GetMessages()[0].text.find("'" + path + "' could not be read"));
        EXPECT_NE(std::string::npos, log.GetMessages()[0].text.find("loaded its last good copy '" + path + ".last'"));
        EXPECT_EQ(damaged.size(), fs::file_size(path + ".damaged"));
        // What loaded is what the next start finds; the first write, with no file to replace,
        // leaves the last good copy as it was.
        PlayerPrefs::SetInt(S("laps"), 3);
        EXPECT_NE(std::string::npos, ReadFile(path + ".last").find("n\tq\tlaps\t1\n"));
        Restart();
        EXPECT_EQ(3, PlayerPrefs::GetInt(S("laps"), 0));
        EXPECT_EQ("Kay", U(PlayerPrefs::GetString(S("driver"), S(""))));
        EXPECT_EQ(1u, log.Count()) << log.Texts();
        PlayerPrefs::SetInt(S("laps"), 2);
        PlayerPrefs::SetInt(S("laps"), 1);
        PlayerPrefs::SetInt(S("laps"), 2);
    }
}

TEST_F(PlayerPrefsTest, AKilledWriteLeavesTheOldFileWhole)
{
    PlayerPrefs::SetInt(S("round"), 0);
    // Killed at whatever point its writes have reached, a process leaves a file that reads
    // whole: the one before its last write or the one after.
    for (int attempt = 0; attempt < 6; ++attempt)
    {
        pid_t child = fork();
        ASSERT_NE(-1, child);
        if (child == 0)
        {
            apple::SetUserDefaultsPath(path);
            std::string filler(200000, static_cast<char>('a' + attempt));
            for (int i = 1;; ++i)
            {
                PlayerPrefsSetString("filler", filler);
                PlayerPrefsSetInt("round", i);
            }
        }
        usleep(static_cast<useconds_t>(20000 + 15000 * attempt));
        ASSERT_EQ(0, kill(child, SIGKILL));
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        ASSERT_TRUE(WIFSIGNALED(status));

        LogRecorder log;
        Restart();
        EXPECT_TRUE(log.Empty()) << log.Texts();
        EXPECT_TRUE(PlayerPrefs::HasKey(S("round")));
        EXPECT_FALSE(fs::exists(path + ".damaged"));
        // The filler of this child is whole whenever it is there.
        std::string filler = U(PlayerPrefs::GetString(S("filler"), S("")));
        EXPECT_TRUE(filler.empty() || filler.size() == 200000u) << filler.size();
    }
}
