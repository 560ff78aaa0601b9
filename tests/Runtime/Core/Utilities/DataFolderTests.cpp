/*
 * Checks how the data, streaming, document and cache folders are derived from three platform
 * callbacks, and how relative paths resolve against the base folder. Each test gets a fresh
 * temporary root, and the callbacks read file-level strings when called, so a test can change a
 * folder after SetUp. TearDown resets the global settings before removing the root.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Utilities/DataFolders.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"

namespace
{
std::string s_Root;
std::string s_Documents;
std::string s_Caches;

std::string Bundle() { return JoinPath(s_Root, "Game.app"); }
std::string Documents() { return s_Documents; }
std::string Caches() { return s_Caches; }

class DataFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/ormel-folders-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        s_Root = pattern;
        // Neither home nor home/user exists yet, so creating this folder means making several
        // levels.
        s_Documents = JoinPath(s_Root, "home/user/Documents");
        s_Caches = JoinPath(s_Root, "home/user/Caches");
        SetPlatformFolders({Bundle, Documents, Caches});
    }
    void TearDown() override
    {
        // These settings outlive the fixture, so they are cleared to keep one test from affecting
        // the next.
        SetPlatformFolders({nullptr, nullptr, nullptr});
        SetBaseFolderPath("");
        std::string command = "rm -rf '" + s_Root + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }
};
}

TEST_F(DataFolderTest, DataAndStreamingFoldersLieInTheBundle)
{
    EXPECT_EQ(GetDataPath(), s_Root + "/Game.app/Data");
    EXPECT_EQ(GetStreamingAssetsPath(), s_Root + "/Game.app/Data/Raw");
}

TEST_F(DataFolderTest, UserFoldersAreCreatedWithEveryMissingLevel)
{
    EXPECT_FALSE(DirectoryExists(s_Documents));
    EXPECT_EQ(GetPersistentDataPath(), s_Documents);
    EXPECT_TRUE(DirectoryExists(s_Documents));
    EXPECT_EQ(GetTemporaryCachePath(), s_Caches);
    EXPECT_TRUE(DirectoryExists(s_Caches));
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeOrIsNotGivenIsEmpty)
{
    // A plain file called home occupies the place of a needed parent folder, so creation fails and
    // the path comes back empty.
    FILE* file = fopen(JoinPath(s_Root, "home").c_str(), "w");
    ASSERT_NE(file, nullptr);
    fclose(file);
    EXPECT_EQ(GetPersistentDataPath(), "");

    s_Caches = "";
    EXPECT_EQ(GetTemporaryCachePath(), "");
}

TEST_F(DataFolderTest, RelativePathsResolveAgainstTheBaseFolder)
{
    SetBaseFolderPath(s_Root);
    EXPECT_EQ(MakeAbsolutePath("x.dat"), s_Root + "/x.dat");
    EXPECT_EQ(MakeAbsolutePath("/tmp/x"), "/tmp/x");
    EXPECT_TRUE(CreateDirectoryRecursive("a/b/c"));
    EXPECT_TRUE(DirectoryExists(s_Root + "/a/b/c"));
    // A folder that already exists counts as success, but a plain file of that name, as below,
    // does not.
    EXPECT_TRUE(CreateDirectoryIfMissing("a/b"));

    FILE* file = fopen((s_Root + "/plain").c_str(), "w");
    ASSERT_NE(file, nullptr);
    fclose(file);
    EXPECT_FALSE(CreateDirectoryIfMissing("plain"));
    EXPECT_TRUE(RegularFileExists("plain"));
    EXPECT_FALSE(DirectoryExists("plain"));
}
