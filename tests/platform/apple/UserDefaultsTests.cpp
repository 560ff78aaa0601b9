// The player preferences over the user defaults: keys with at signs, values read only by
// their own kind, the platform's number type codes, text arrays, deletion, values across a
// restart of the process, files of the earlier form, a damaged file's last good copy, a
// failed write reported while the setters still answer true, and a value set again as the file
// holds it left unwritten.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/apple/UserDefaults.h"
#include "tests/Classes/TemporaryFolder.h"

namespace
{
std::vector<std::string> s_Reports;
void RecordReport(const char* message)
{
    s_Reports.push_back(message);
}

class UserDefaultsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Reports.clear();
        apple::SetUserDefaultsErrorReporter(RecordReport);
        apple::SetUserDefaultsPath(Path());
    }
    void TearDown() override
    {
        apple::SetUserDefaultsErrorReporter(nullptr);
        apple::SetUserDefaultsPath("");
    }
    std::string Path() const { return m_Folder.path + "/prefs/UserDefaults"; }
    void WriteFile(const std::string& path, const std::string& text)
    {
        mkdir((m_Folder.path + "/prefs").c_str(), 0700);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    TemporaryFolder m_Folder;
};
} // namespace

TEST_F(UserDefaultsTest, AtSignsAndUnderscoresNameOnePreference)
{
    EXPECT_TRUE(PlayerPrefsSetInt("a@b", 5));
    EXPECT_EQ(PlayerPrefsGetInt("a_b", 0), 5);
    EXPECT_TRUE(PlayerPrefsSetString("@@", "x"));
    EXPECT_TRUE(apple::HasUserDefault("__"));
    EXPECT_FALSE(apple::HasUserDefault("@@"));
    EXPECT_EQ(PlayerPrefsGetString("__", ""), "x");
}

TEST_F(UserDefaultsTest, EachGetterReadsOnlyItsOwnKindElseTheDefault)
{
    PlayerPrefsSetInt("int", 7);
    PlayerPrefsSetFloat("float", 2.5f);
    PlayerPrefsSetString("text", "12");
    EXPECT_EQ(PlayerPrefsGetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefsGetInt("float", -1), -1);
    EXPECT_EQ(PlayerPrefsGetInt("text", -1), -1);
    EXPECT_EQ(PlayerPrefsGetFloat("text", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefsGetString("int", "d"), "d");
    EXPECT_EQ(PlayerPrefsGetString("float", "d"), "d");
    EXPECT_EQ(PlayerPrefsGetInt("int", -1), 7);
    EXPECT_EQ(PlayerPrefsGetFloat("float", -1.0f), 2.5f);
    EXPECT_EQ(apple::GetUserDefaultTypeCode("int"), 'q');
    EXPECT_EQ(apple::GetUserDefaultTypeCode("float"), 'f');
    EXPECT_EQ(apple::GetUserDefaultTypeCode("text"), '\0');
}

TEST_F(UserDefaultsTest, EveryIntegerTypeCodeReadsAsAnIntegerAndNoOtherDoes)
{
    for (char code : std::string("cCiIsSlLqQ"))
    {
        ASSERT_TRUE(apple::SetUserDefaultNumber("n", code, -3, 0.0)) << code;
        EXPECT_EQ(PlayerPrefsGetInt("n", 99), -3) << code;
        EXPECT_EQ(PlayerPrefsGetFloat("n", 9.0f), 9.0f) << code;
    }
    // Wider values are cut to their low 32 bits.
    apple::SetUserDefaultNumber("n", 'q', 0x100000005ll, 0.0);
    EXPECT_EQ(PlayerPrefsGetInt("n", 99), 5);
    for (char code : std::string("fdB"))
    {
        ASSERT_TRUE(apple::SetUserDefaultNumber("n", code, 1, 1.5)) << code;
        EXPECT_EQ(PlayerPrefsGetInt("n", 99), 99) << code;
    }
    EXPECT_EQ(PlayerPrefsGetFloat("n", 9.0f), 9.0f);
    apple::SetUserDefaultNumber("n", 'd', 0, 0.25);
    EXPECT_EQ(PlayerPrefsGetFloat("n", 9.0f), 0.25f);
    EXPECT_FALSE(apple::SetUserDefaultNumber("n", 'z', 1, 0.0));
    EXPECT_FALSE(apple::SetUserDefaultNumber("n", '\0', 1, 0.0));
    EXPECT_EQ(apple::GetUserDefaultTypeCode("n"), 'd');
}

TEST_F(UserDefaultsTest, HasKeyHoldsForEveryKindUntilDeleted)
{
    PlayerPrefsSetInt("i", 1);
    PlayerPrefsSetFloat("f", 1.0f);
    PlayerPrefsSetString("s", "");
    apple::SetUserDefaultStringArray("a", {});
    for (const char* key : {"i", "f", "s", "a"})
        EXPECT_TRUE(PlayerPrefsHasKey(key)) << key;
    PlayerPrefsDeleteKey("i");
    EXPECT_FALSE(PlayerPrefsHasKey("i"));
    EXPECT_TRUE(PlayerPrefsHasKey("f"));
    PlayerPrefsDeleteAll();
    for (const char* key : {"f", "s", "a"})
        EXPECT_FALSE(PlayerPrefsHasKey(key)) << key;
}

TEST_F(UserDefaultsTest, ValuesSurviveARestartOfTheProcess)
{
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        apple::SetUserDefaultsPath(Path());
        PlayerPrefsSetInt("negative", -2147483647 - 1);
        PlayerPrefsSetFloat("float", -0.1f);
        PlayerPrefsSetString("text", "tab\there\nline \\ end");
        apple::SetUserDefaultNumber("flag", 'c', 1, 0.0);
        apple::SetUserDefaultStringArray("languages", {"en", "", "de\tAT"});
        _exit(PlayerPrefsSync() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Read anew from the file the other process left.
    apple::SetUserDefaultsPath(Path());
    EXPECT_EQ(PlayerPrefsGetInt("negative", 0), -2147483647 - 1);
    EXPECT_EQ(PlayerPrefsGetFloat("float", 0.0f), -0.1f);
    EXPECT_EQ(PlayerPrefsGetString("text", ""), "tab\there\nline \\ end");
    EXPECT_EQ(apple::GetUserDefaultTypeCode("flag"), 'c');
    EXPECT_EQ(PlayerPrefsGetInt("flag", 0), 1);
    std::vector<std::string> languages;
    ASSERT_TRUE(apple::GetUserDefaultStringArray("languages", languages));
    EXPECT_EQ(languages, (std::vector<std::string>{"en", "", "de\tAT"}));
    EXPECT_FALSE(apple::GetUserDefaultStringArray("text", languages));
    EXPECT_TRUE(s_Reports.empty());
}

TEST_F(UserDefaultsTest, FilesOfTheEarlierFormStillRead)
{
    WriteFile(Path(), "OrmelUserDefaults 1\ni\tlevel\t-4\nf\tvolume\t0x1p-1\ns\tname\tGrusk\n");
    apple::SetUserDefaultsPath(Path());
    EXPECT_EQ(PlayerPrefsGetInt("level", 0), -4);
    EXPECT_EQ(PlayerPrefsGetFloat("volume", 0.0f), 0.5f);
    EXPECT_EQ(PlayerPrefsGetString("name", ""), "Grusk");
    EXPECT_TRUE(s_Reports.empty());
}

TEST_F(UserDefaultsTest, AnEarlierFileIsReadUntilTheStoreHasItsOwn)
{
    std::string earlier = m_Folder.path + "/earlier";
    std::ofstream(earlier) << "OrmelUserDefaults 2\nn\tq\tlaps\t9\n";
    apple::SetUserDefaultsEarlierPath(earlier);
    apple::SetUserDefaultsPath(Path());
    EXPECT_EQ(PlayerPrefsGetInt("laps", 0), 9);
    PlayerPrefsSetInt("coins", 2);
    // Its own file now exists and holds both; the earlier one is left as it was.
    std::ofstream(earlier) << "OrmelUserDefaults 2\nn\tq\tlaps\t1\n";
    apple::SetUserDefaultsPath(Path());
    EXPECT_EQ(PlayerPrefsGetInt("laps", 0), 9);
    EXPECT_EQ(PlayerPrefsGetInt("coins", 0), 2);
    apple::SetUserDefaultsEarlierPath("");
    EXPECT_TRUE(s_Reports.empty());
}

TEST_F(UserDefaultsTest, ADamagedFileAtStartIsReportedAndTheLastGoodCopyLoads)
{
    struct Case
    {
        const char* name;
        const char* text;
    } cases[] = {{"type code", "OrmelUserDefaults 2\nn\tz\tk\t1\n"},
                 {"array count", "OrmelUserDefaults 2\na\tk\t3\tone\n"},
                 {"integer", "OrmelUserDefaults 2\nn\tq\tk\t1x\n"},
                 {"first form int range", "OrmelUserDefaults 1\ni\tk\t99999999999\n"},
                 {"cut short", "OrmelUserDefaults 2\nn\tq\tk\t1"}};
    for (const Case& test : cases)
    {
        s_Reports.clear();
        WriteFile(Path() + ".last", "OrmelUserDefaults 2\nn\tq\tgood\t3\n");
        WriteFile(Path(), test.text);
        apple::SetUserDefaultsPath(Path());
        EXPECT_EQ(PlayerPrefsGetInt("good", 0), 3) << test.name;
        EXPECT_FALSE(PlayerPrefsHasKey("k")) << test.name;
        ASSERT_EQ(s_Reports.size(), 1u) << test.name;
        EXPECT_NE(s_Reports[0].find(Path()), std::string::npos) << s_Reports[0];
    }
}

TEST_F(UserDefaultsTest, AWriteOverAFileThatIsAlreadyItsLastCopyLeavesOnlyTheFileAndTheCopy)
{
    // Another process writing the same preferences may have made the last good copy of the very
    // file this write replaces: the copy is then a second name of the same file, and moving the
    // staged name onto it does nothing.
    ASSERT_TRUE(PlayerPrefsSetInt("k", 1));
    unlink((Path() + ".last").c_str());
    ASSERT_EQ(link(Path().c_str(), (Path() + ".last").c_str()), 0);
    ASSERT_TRUE(PlayerPrefsSetInt("k", 2));
    std::vector<std::string> names;
    if (DIR* folder = opendir((m_Folder.path + "/prefs").c_str()))
    {
        while (dirent* entry = readdir(folder))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(folder);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"UserDefaults", "UserDefaults.last"}));
    EXPECT_TRUE(s_Reports.empty());
}

TEST_F(UserDefaultsTest, AFailedWriteIsReportedBySyncWhileTheSettersAnswerTrue)
{
    // The folder for the file is a file: nothing can be written below it.
    WriteFile(m_Folder.path + "/prefs/blocked", "");
    apple::SetUserDefaultsPath(m_Folder.path + "/prefs/blocked/UserDefaults");
    EXPECT_TRUE(PlayerPrefsSetInt("k", 1));
    EXPECT_EQ(PlayerPrefsGetInt("k", 0), 1);
    s_Reports.clear();
    EXPECT_FALSE(PlayerPrefsSync());
    ASSERT_EQ(s_Reports.size(), 1u);
    EXPECT_NE(s_Reports[0].find("could not be written"), std::string::npos) << s_Reports[0];
}

TEST_F(UserDefaultsTest, AValueSetAgainAsTheFileHoldsItIsNotWrittenAgain)
{
    // Each write replaces the file by a new one, so the file's inode tells whether it was written.
    auto inode = [this] {
        struct stat status = {};
        return stat(Path().c_str(), &status) == 0 ? status.st_ino : (ino_t)0;
    };
    PlayerPrefsSetFloat("volume", 0.0f);
    PlayerPrefsSetString("name", "Grusk");
    apple::SetUserDefaultStringArray("languages", {"en", "de"});
    ino_t written = inode();
    ASSERT_NE(written, (ino_t)0);
    PlayerPrefsSetFloat("volume", 0.0f);
    PlayerPrefsSetString("name", "Grusk");
    apple::SetUserDefaultStringArray("languages", {"en", "de"});
    EXPECT_EQ(inode(), written);
    // A new key holding what a fresh value holds, the same number with another sign or kind, a
    // changed text or array: each is written.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a new key of 0", [] { PlayerPrefsSetInt("fresh", 0); }},
        {"-0 for 0", [] { PlayerPrefsSetFloat("volume", -0.0f); }},
        {"a double for a float", [] { apple::SetUserDefaultNumber("volume", 'd', 0, -0.0); }},
        {"another text", [] { PlayerPrefsSetString("name", "Grask"); }},
        {"another array", [] { apple::SetUserDefaultStringArray("languages", {"en"}); }}};
    for (const auto& [name, change] : changes)
    {
        change();
        EXPECT_NE(inode(), written) << name;
        written = inode();
    }
    apple::SetUserDefaultsPath(Path());
    EXPECT_EQ(PlayerPrefsGetInt("fresh", 1), 0);
    EXPECT_EQ(PlayerPrefsGetString("name", ""), "Grask");

    // After a failed write the same value is written again once the folder can hold the file.
    WriteFile(m_Folder.path + "/prefs/blocked", "");
    const std::string blocked = m_Folder.path + "/prefs/blocked";
    apple::SetUserDefaultsPath(blocked + "/UserDefaults");
    PlayerPrefsSetInt("k", 1);
    ASSERT_EQ(unlink(blocked.c_str()), 0);
    ASSERT_EQ(mkdir(blocked.c_str(), 0700), 0);
    PlayerPrefsSetInt("k", 1);
    apple::SetUserDefaultsPath(blocked + "/UserDefaults");
    EXPECT_EQ(PlayerPrefsGetInt("k", 0), 1);
    EXPECT_FALSE(s_Reports.empty());
}

TEST_F(UserDefaultsTest, AFolderRemovedBetweenTwoWritesIsMadeAgain)
{
    PlayerPrefsSetString("name", "Grusk");
    ASSERT_EQ(system(("rm -rf '" + m_Folder.path + "/prefs'").c_str()), 0);
    PlayerPrefsSetString("name", "Grask");
    PlayerPrefsSetInt("level", -4);
    EXPECT_TRUE(s_Reports.empty());
    std::ifstream file(Path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "OrmelUserDefaults 2\nn\tq\tlevel\t-4\ns\tname\tGrask\n");
}

// A caller that decoded a value keeps it while the key's revision stays: the revision must move
// with every change of the value, whoever makes it, and never come back to a number it had.
TEST_F(UserDefaultsTest, AValuesRevisionStaysWithItAndEveryChangeGivesOneNotSeenBefore)
{
    EXPECT_EQ(PlayerPrefsRevision("name"), 0u);
    PlayerPrefsSetString("name", "Grusk");
    PlayerPrefsSetString("other", "Grusk");
    uint64_t revision = PlayerPrefsRevision("name");
    EXPECT_NE(revision, 0u);
    EXPECT_NE(PlayerPrefsRevision("other"), revision);
    // Reads, a value set as it is held, and changes of other keys leave it.
    PlayerPrefsGetString("name", "");
    PlayerPrefsSetString("name", "Grusk");
    PlayerPrefsSetInt("level", 3);
    EXPECT_EQ(PlayerPrefsRevision("name"), revision);
    EXPECT_EQ(apple::GetUserDefaultRevision("name"), revision);

    std::vector<uint64_t> seen = {revision, PlayerPrefsRevision("other"), PlayerPrefsRevision("level")};
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"another text", [] { PlayerPrefsSetString("name", "Grask"); }},
        {"the first text again", [] { PlayerPrefsSetString("name", "Grusk"); }},
        {"a number for the text", [] { PlayerPrefsSetInt("name", 1); }},
        {"a text for the number", [] { PlayerPrefsSetString("name", "Grusk"); }},
        {"removed and set as it was",
         [] {
             PlayerPrefsDeleteKey("name");
             PlayerPrefsSetString("name", "Grusk");
         }},
        {"everything removed and set as it was",
         [] {
             PlayerPrefsDeleteAll();
             PlayerPrefsSetString("name", "Grusk");
         }},
        {"read again from the file", [this] { apple::SetUserDefaultsPath(Path()); }},
    };
    for (const auto& [name, change] : changes)
    {
        uint64_t before = PlayerPrefsRevision("name");
        change();
        uint64_t after = PlayerPrefsRevision("name");
        EXPECT_NE(after, 0u) << name;
        EXPECT_NE(after, before) << name;
        EXPECT_EQ(std::find(seen.begin(), seen.end(), after), seen.end()) << name;
        seen.push_back(after);
    }
    PlayerPrefsDeleteKey("name");
    EXPECT_EQ(PlayerPrefsRevision("name"), 0u);
    EXPECT_TRUE(s_Reports.empty());
}

// An entry made ahead stores nothing: its key is absent, in the store and in the file, until its
// first set, which reads back as any set does, a text or a number; a held key keeps its value.
TEST_F(UserDefaultsTest, AnEntryMadeAheadLeavesItsKeyAbsentUntilItsFirstSet)
{
    PlayerPrefsSetString("held", "kept");
    for (const char* key : {"text", "number", "held"})
        PlayerPrefsReserveEntry(key);
    PlayerPrefsReserveEntry("text");
    PlayerPrefsSetString("other", "between");
    EXPECT_TRUE(PlayerPrefsSync());
    std::ifstream file(Path(), std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("between"), std::string::npos);
    for (const char* key : {"text", "number"})
    {
        EXPECT_FALSE(PlayerPrefsHasKey(key)) << key;
        EXPECT_EQ(PlayerPrefsRevision(key), 0u) << key;
        EXPECT_EQ(saved.find(key), std::string::npos) << key;
    }
    EXPECT_EQ(PlayerPrefsGetString("held", ""), "kept");

    PlayerPrefsSetString("text", "first");
    PlayerPrefsSetInt("number", 7);
    EXPECT_EQ(PlayerPrefsGetString("text", ""), "first");
    EXPECT_EQ(PlayerPrefsGetInt("number", 0), 7);
    EXPECT_EQ(PlayerPrefsGetString("other", ""), "between");
    apple::SetUserDefaultsPath(Path());
    EXPECT_EQ(PlayerPrefsGetString("text", ""), "first");
    EXPECT_EQ(PlayerPrefsGetInt("number", 0), 7);
    EXPECT_TRUE(s_Reports.empty());
}
