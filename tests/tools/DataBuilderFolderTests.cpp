// The data builder run as a user runs it: a bundle folder given relative to the current folder,
// several folders deep and not there yet, is made with everything below it (the game's bundle:
// its data files and the intro movie, every word of its screens translated, the server's base
// given in its client's settings); the command lines it refuses, with their status; and the
// tests' own folders kept from one build to the next.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/Classes/DataFolderCache.h"
#include "support/ProgramRun.h"
#include "tests/Classes/TemporaryFolder.h"
#include "support/TestMain.h"

namespace
{
ormel::support::ProgramRun RunBuilder(const std::string& folder, const std::string& arguments)
{
    // The program starts in the folder, as a user's shell would start it there; its own path may
    // be relative to the test's folder.
    const std::string program = std::filesystem::absolute(ORMEL_DATABUILDER_PROGRAM).string();
    return ormel::support::RunProgram("sh -c \"cd '" + folder + "' && exec '" + program + "' " + arguments + "\"", 300);
}
} // namespace

TEST(DataBuilderFolders, ARelativeBundleFolderThatIsNotThereYetIsMadeWithTheGamesData)
{
    TemporaryFolder work;
    ASSERT_FALSE(work.path.empty());
    const ormel::support::ProgramRun run = RunBuilder(work.path, "-server http://127.0.0.1:5 -game b/game");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::filesystem::path data = std::filesystem::path(work.path) / "b" / "game" / "Data";
    for (const char* file : {"mainData", "level0", "level5", "level25", "sharedassets0.assets", "sharedassets26.assets",
                             "Raw/QvLogoMov.mov"})
        EXPECT_TRUE(std::filesystem::is_regular_file(data / file)) << file;
    EXPECT_FALSE(std::filesystem::exists(data / "level26")) << "seven scenes and the twenty circuits";
    EXPECT_TRUE(std::filesystem::is_regular_file(data.parent_path() / "Info.plist"));
    // The server client's settings name the base given, for the client to read as a resource.
    std::ifstream shared(data / "sharedassets0.assets", std::ios::binary);
    const std::string assets((std::istreambuf_iterator<char>(shared)), std::istreambuf_iterator<char>());
    EXPECT_NE(assets.find("gameServerBase = http://127.0.0.1:5\ndisplayNameServiceBase = http://127.0.0.1:5\n"),
              std::string::npos);
    // Every word the game's screens show has its entry in the game's languages.
    EXPECT_EQ(run.output.find("has no entry in the game's languages"), std::string::npos) << run.output;
}

TEST(DataBuilderFolders, ConflictingFoldersAndAFolderOverAFileAreRefused)
{
    TemporaryFolder work;
    ASSERT_FALSE(work.path.empty());
    struct Case
    {
        const char* arguments;
        int status;
    };
    const Case cases[] = {
        {"-game -race b", 2},
        {"-game -scene GUI b", 2},
        {"-game", 2},
        {"-game b c", 2},
        {"-server -game b", 2},
        {"-server ftp://127.0.0.1:5 -game b", 2},
        {"-server 'http://127.0.0.1:5/path' -game b", 2},
        {"-server 'http://127.0.0.1:5\ngameServerBase = http://elsewhere' -game b", 2},
    };
    for (const Case& c : cases)
    {
        const ormel::support::ProgramRun run = RunBuilder(work.path, c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.output;
        EXPECT_NE(run.output.find("usage:"), std::string::npos) << c.arguments;
    }
    // A bundle whose folder would stand where a file is gives up with the folder's name.
    ASSERT_EQ(std::system(("touch '" + work.path + "/file'").c_str()), 0);
    const ormel::support::ProgramRun run = RunBuilder(work.path, "-game file/game");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("file/game/Data"), std::string::npos) << run.output;
}

// The tests' data folders: a second build with the same arguments copies the first one's folder
// (a copy: changing it leaves the kept one alone); a library built again, a failed build and a
// build given a server base run the builder; only the current libraries' folders are kept.
TEST(DataBuilderFolders, TheTestsKeepABuildersFolderUntilTheBuilderOrALibraryChanges)
{
    namespace fs = std::filesystem;
    TemporaryFolder work;
    ASSERT_FALSE(work.path.empty());
    const fs::path root(work.path);
    fs::create_directories(root / "build" / "lib");
    fs::create_directories(root / "build" / "tools" / "databuilder");
    std::ofstream(root / "build" / "lib" / "libone.so") << "one";
    // A builder that counts its runs, fails on -fail and writes its arguments into the folder.
    const fs::path builder = root / "build" / "tools" / "databuilder" / "builder";
    std::ofstream(builder) << "#!/bin/sh\necho run >> '" << (root / "runs").string()
                           << "'\nfor last; do :; done\ncase \"$1\" in -fail) exit 1;; esac\nmkdir -p \"$last\"\n"
                              "echo \"$@\" > \"$last/arguments\"\n";
    fs::permissions(builder, fs::perms::owner_all);
    auto runs = [&] {
        std::ifstream file(root / "runs");
        return (int)std::count(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>(), '\n');
    };
    auto read = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const fs::path cache = builder.parent_path() / "folder-cache";
    int folder = 0;
    auto build = [&](const std::string& arguments) {
        const std::string bundle = (root / ("bundle" + std::to_string(++folder))).string();
        return ormel::support::BuildDataFolder(builder.string(), arguments, bundle) ? read(bundle + "/arguments")
                                                                                     : std::string("failed");
    };

    // The folder's file names the bundle folder the builder wrote, which a copy keeps.
    const std::string first = build("-scene 'A level'");
    EXPECT_NE(first.find("-scene A level " + (root / "bundle1").string()), std::string::npos) << first;
    EXPECT_EQ(runs(), 1);
    // Copied: the builder does not run, the folder is the same, and changing it keeps the cache.
    std::ofstream((root / "bundle1" / "arguments").string()) << "changed";
    EXPECT_EQ(build("-scene 'A level'"), first);
    EXPECT_EQ(runs(), 1);
    EXPECT_NE(build("-scene 'Another level'").find("Another level"), std::string::npos);
    EXPECT_EQ(runs(), 2);
    // A server base is the test's own; a failed build keeps nothing.
    EXPECT_NE(build("-server http://127.0.0.1:5 -game"), "failed");
    EXPECT_NE(build("-server http://127.0.0.1:5 -game"), "failed");
    EXPECT_EQ(runs(), 4);
    EXPECT_EQ(build("-fail"), "failed");
    EXPECT_EQ(build("-fail"), "failed");
    EXPECT_EQ(runs(), 6);
    ASSERT_EQ(std::distance(fs::directory_iterator(cache), fs::directory_iterator()), 1);
    // A library built again: the builder runs again, and the older libraries' folders go.
    std::ofstream(root / "build" / "lib" / "libone.so") << "one, built again";
    const std::string again = build("-scene 'A level'");
    EXPECT_NE(again.find("bundle8"), std::string::npos) << again;
    EXPECT_EQ(runs(), 7);
    EXPECT_EQ(build("-scene 'A level'"), again);
    EXPECT_EQ(runs(), 7);
    EXPECT_EQ(std::distance(fs::directory_iterator(cache), fs::directory_iterator()), 1);
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
