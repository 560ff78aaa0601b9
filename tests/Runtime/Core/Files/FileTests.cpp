#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
std::vector<double>& Waits()
{
    static std::vector<double> waits;
    return waits;
}

void RecordWait(double seconds)
{
    Waits().push_back(seconds);
}

class FileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ormel-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        Waits().clear();
        SetFileRetryWait(RecordWait);
    }
    void TearDown() override
    {
        SetFileRetryWait(nullptr);
        SetBaseFolderPath("");
        std::string command = "rm -rf '" + m_Root + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }

    std::string PathOf(const std::string& name) const { return JoinPath(m_Root, name); }
    void Make(const std::string& name, const std::string& bytes) const
    {
        ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), PathOf(name)));
    }

    // Another holder's exclusive advisory lock on the file.
    void Lock(File& holder, const std::string& name) const
    {
        ASSERT_TRUE(holder.Open(PathOf(name), kReadPermission));
        ASSERT_EQ(flock(holder.GetDescriptor(), LOCK_EX | LOCK_NB), 0);
    }

    std::string m_Root;
};
}

TEST_F(FileTest, OpeningAMissingFileRetriesAndReportsAsTheFlagsSay)
{
    struct Case
    {
        uint32_t flags;
        size_t waits;
        size_t messages;
    };
    const Case cases[] = {
        {kFileFlagNone, 0, 1},
        {kFileFlagSilent, 0, 0},
        {kFileFlagRetry, 4, 1},
        {kFileFlagRetry | kFileFlagSilent, 4, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        Waits().clear();
        LogRecorder log;
        File file;
        EXPECT_FALSE(file.Open(PathOf("missing.dat"), kReadPermission, c.flags));
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(Waits(), std::vector<double>(c.waits, 0.2));
        ASSERT_EQ(log.Count(), c.messages);
        if (c.messages == 1)
        {
            EXPECT_EQ(log.GetMessages()[0].text, "Failed to open file at path: " + PathOf("missing.dat"));
            EXPECT_EQ(log.GetMessages()[0].mode, kLogModeError);
        }
    }
}

TEST_F(FileTest, AFileThatAppearsDuringTheRetriesIsOpened)
{
    // The second wait is when another writer finishes the file.
    static std::string s_Path;
    s_Path = PathOf("late.dat");
    SetFileRetryWait([](double seconds) {
        RecordWait(seconds);
        if (Waits().size() == 2)
            WriteBytesToFile("late", 4, s_Path);
    });
    LogRecorder log;
    File file;
    EXPECT_TRUE(file.Open(s_Path, kReadPermission, kFileFlagRetry));
    EXPECT_EQ(Waits().size(), 2u);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    char bytes[4];
    EXPECT_EQ(file.Read(bytes, 4), 4u);
}

TEST_F(FileTest, RelativePathsOpenBelowTheBaseFolderAndMessagesNameThemAsGiven)
{
    Make("x.dat", "xyz");
    SetBaseFolderPath(m_Root);
    File file;
    ASSERT_TRUE(file.Open("x.dat", kReadPermission));
    char bytes[3];
    EXPECT_EQ(file.Read(bytes, 3), 3u);
    EXPECT_EQ(std::string(bytes, 3), "xyz");
    file.Close();

    LogRecorder log;
    EXPECT_FALSE(file.Open("y.dat", kReadPermission));
    EXPECT_EQ(log.GetMessages().at(0).text, "Failed to open file at path: y.dat");
}

TEST_F(FileTest, SequentialReadsStopAtTheEndWithoutAMessage)
{
    Make("data", "0123456789");
    LogRecorder log;
    File file;
    ASSERT_TRUE(file.Open(PathOf("data"), kReadPermission));
    char bytes[8];
    EXPECT_EQ(file.Read(bytes, 8), 8u);
    EXPECT_EQ(file.Read(bytes, 8), 2u);
    EXPECT_EQ(std::string(bytes, 2), "89");
    EXPECT_EQ(file.GetPosition(), 10);
    EXPECT_EQ(file.Read(bytes, 8), 0u);
    EXPECT_EQ(file.GetPosition(), 10);
    EXPECT_TRUE(log.Empty()) << log.Texts();
}

TEST_F(FileTest, PositionedAccessSeeksWhereTheTrackedPositionDiffers)
{
    Make("data", "0123456789");
    File file;
    ASSERT_TRUE(file.Open(PathOf("data"), kReadWritePermission));
    char bytes[4] = {};
    EXPECT_EQ(file.Read(6, bytes, 4), 4u);
    EXPECT_EQ(std::string(bytes, 4), "6789");
    EXPECT_EQ(file.GetPosition(), 10);
    EXPECT_TRUE(file.Write(2, "ab", 2));
    EXPECT_EQ(file.GetPosition(), 4);
    // Straight on from the write: no seek, and the stream turns from writing to reading.
    EXPECT_EQ(file.Read(4, bytes, 2), 2u);
    EXPECT_EQ(std::string(bytes, 2), "45");

    // A seek that fails leaves -1, so the next positioned access seeks again.
    EXPECT_EQ(file.Read(-5, bytes, 2), 0u);
    EXPECT_EQ(file.GetPosition(), -1);
    EXPECT_EQ(file.Read(0, bytes, 4), 4u);
    EXPECT_EQ(std::string(bytes, 4), "01ab");
    file.Close();

    std::string text;
    ASSERT_TRUE(ReadFileToString(PathOf("data"), text));
    EXPECT_EQ(text, "01ab456789");
}

TEST_F(FileTest, AppendingStartsAtTheEnd)
{
    Make("log", "abc");
    File file;
    ASSERT_TRUE(file.Open(PathOf("log"), kAppendPermission));
    EXPECT_EQ(file.GetPosition(), 3);
    EXPECT_TRUE(file.Write("de", 2));
    EXPECT_EQ(file.GetPosition(), 5);
    file.Close();
    EXPECT_EQ(GetFileLength(PathOf("log")), 5);
}

TEST_F(FileTest, AClosedFileReportsReadsAndWrites)
{
    LogRecorder log;
    File file;
    char byte;
    EXPECT_EQ(file.Read(&byte, 1), 0u);
    EXPECT_EQ(file.Read(0, &byte, 1), 0u);
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_FALSE(file.Write(0, "x", 1));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(log.CountContaining("Reading failed because the file was not opened"), 2);
    EXPECT_EQ(log.CountContaining("Writing failed because the file was not opened"), 2);
}

TEST_F(FileTest, WholeFileHelpers)
{
    Make("five", "12345");
    std::string text = "old";
    EXPECT_TRUE(ReadFileToString(PathOf("five"), text));
    EXPECT_EQ(text, "12345");
    EXPECT_FALSE(ReadFileToString(PathOf("none"), text));

    char buffer[6] = {};
    EXPECT_TRUE(ReadFileIntoBuffer(PathOf("five"), buffer, 4));
    EXPECT_EQ(std::string(buffer), "1234");
    EXPECT_FALSE(ReadFileIntoBuffer(PathOf("five"), buffer, 6));

    EXPECT_EQ(GetFileLength(PathOf("five")), 5);
    LogRecorder log;
    EXPECT_EQ(GetFileLength(PathOf("none")), 0);
    EXPECT_TRUE(log.Empty());

    Make("empty", "");
    EXPECT_TRUE(ReadFileToString(PathOf("empty"), text));
    EXPECT_EQ(text, "");
}

TEST_F(FileTest, ListingsSkipHiddenVersionControlBackupAndTemporaryNames)
{
    for (const char* name : {".hidden", "CVS", "cvs", "backup~", "cache.TMP", "x.tmp", "keep.txt", "cvsroot", ".tmpx"})
        Make(name, "");
    ASSERT_TRUE(CreateDirectoryIfMissing(PathOf("sub")));
    std::set<std::string> entries;
    ASSERT_TRUE(GetDirectoryEntries(m_Root, entries));
    EXPECT_EQ(entries, (std::set<std::string>{PathOf("cvsroot"), PathOf("keep.txt"), PathOf("sub")}));

    // Entries are joined to the path as given, not as resolved.
    SetBaseFolderPath(m_Root);
    entries.clear();
    ASSERT_TRUE(GetDirectoryEntries("sub/..", entries));
    EXPECT_EQ(entries.count("sub/../keep.txt"), 1u);
    EXPECT_FALSE(GetDirectoryEntries("nowhere", entries));

    for (const char* name : {"", ".a", "CvS", "a~", ".TMP", "b.Tmp"})
        EXPECT_TRUE(IsIgnoredFileName(name)) << name;
    for (const char* name : {"tmp", "a.tmpx", "cvs2", "~a"})
        EXPECT_FALSE(IsIgnoredFileName(name)) << name;
}

TEST_F(FileTest, DeletingALinkToADirectoryKeepsTheDirectory)
{
    ASSERT_TRUE(CreateDirectoryRecursive(PathOf("tree/inner")));
    Make("tree/inner/.hidden", "x");
    Make("tree/file", "x");
    ASSERT_EQ(symlink(PathOf("tree").c_str(), PathOf("link").c_str()), 0);

    EXPECT_TRUE(DeleteFileOrDirectory(PathOf("link")));
    EXPECT_TRUE(RegularFileExists(PathOf("tree/file")));

    EXPECT_TRUE(DeleteFileOrDirectory(PathOf("tree")));
    EXPECT_FALSE(DirectoryExists(PathOf("tree")));
    EXPECT_FALSE(DeleteFileOrDirectory(PathOf("tree")));
}

TEST_F(FileTest, RenamingUsesThePathsAsGiven)
{
    Make("a", "1");
    EXPECT_TRUE(RenameFile(PathOf("a"), PathOf("b")));
    EXPECT_TRUE(RegularFileExists(PathOf("b")));
    EXPECT_FALSE(RenameFile(PathOf("a"), PathOf("c")));
}

TEST_F(FileTest, AFileIsInUseWhileAnotherHolderLocksIt)
{
    ASSERT_TRUE(CreateDirectoryRecursive(PathOf("dir/deeper")));
    Make("dir/deeper/locked", "x");
    Make("dir/free", "x");
    EXPECT_FALSE(IsFileOrDirectoryInUse(PathOf("dir")));

    File holder;
    Lock(holder, "dir/deeper/locked");
    EXPECT_TRUE(IsFileOrDirectoryInUse(PathOf("dir/deeper/locked")));
    EXPECT_TRUE(IsFileOrDirectoryInUse(PathOf("dir")));
    EXPECT_FALSE(IsFileOrDirectoryInUse(PathOf("dir/free")));
    holder.Close();
    EXPECT_FALSE(IsFileOrDirectoryInUse(PathOf("dir")));
}

TEST_F(FileTest, TheInUseWalkEndsAtLinksBackUpTheTree)
{
    ASSERT_TRUE(CreateDirectoryRecursive(PathOf("loop/a")));
    ASSERT_EQ(symlink(PathOf("loop").c_str(), PathOf("loop/a/up").c_str()), 0);
    ASSERT_EQ(symlink(".", PathOf("loop/self").c_str()), 0);
    Make("loop/a/file", "x");
    EXPECT_FALSE(IsFileOrDirectoryInUse(PathOf("loop")));

    File holder;
    Lock(holder, "loop/a/file");
    EXPECT_TRUE(IsFileOrDirectoryInUse(PathOf("loop")));
}

TEST_F(FileTest, AnEmptyWriteNeedsNoData)
{
    // An empty seed or file: no bytes and no buffer.
    ASSERT_TRUE(WriteBytesToFile(nullptr, 0, PathOf("empty")));
    std::string bytes = "x";
    ASSERT_TRUE(ReadFileToString(PathOf("empty"), bytes));
    EXPECT_TRUE(bytes.empty());
    File file;
    ASSERT_TRUE(file.Open(PathOf("empty"), kWritePermission));
    EXPECT_TRUE(file.Write(0, nullptr, 0));
}
