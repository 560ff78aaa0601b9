// The player program on data folders written with the engine's writers: the demo folder
// runs headless, its scripts count frames, log, register a log handler, load scene 1 in the
// background and again at frame 30, cancel the first quit and let the second one go, and the
// process ends with status 0; start-up failures end it with status 1 and their lines.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/apple/InfoPlist.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tools/databuilder/DataFileWriter.h"
#include "tools/databuilder/DemoData.h"
#include "tests/Classes/PlayerProbeSupport.h"
#include "support/TestMain.h"

namespace player_run
{
namespace
{
// The player on the bundle folder, headless. A player that does not end is stopped after two
// minutes (status 124).
PlayerRun RunPlayer(const std::string& bundle)
{
    return RunPlayerProgram(ORMEL_PLAYER_PROGRAM, bundle, "", 120);
}

// Each text is found after the one before it.
void ExpectInOrder(const std::string& output, const std::vector<std::string>& texts)
{
    size_t position = 0;
    for (const std::string& text : texts)
    {
        size_t found = output.find(text, position);
        ASSERT_NE(found, std::string::npos) << "\"" << text << "\" after byte " << position << " of:\n" << output;
        position = found + text.size();
    }
}

int Count(const std::string& output, const std::string& text)
{
    int count = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
        ++count;
    return count;
}

class PlayerRunTest : public ::testing::Test
{
protected:
    TemporaryDirectory m_Folder;
    const std::string& m_Bundle = m_Folder.path;
};
} // namespace

TEST_F(PlayerRunTest, TheDemoFolderStartsRunsItsScriptsLoadsLevel0AndQuitsWithStatus0UnlessTheQuitIsCancelled)
{
    std::string error;
    ASSERT_TRUE(databuilder::BuildDemoDataFolder(m_Bundle, error)) << error;
    for (const char* file : {"mainData", "sharedassets0.assets", "level0", "sharedassets1.assets"})
        EXPECT_TRUE(RegularFileExists(JoinPath(JoinPath(m_Bundle, "Data"), file))) << file;
    // The bundle's Info.plist beside the data, as the shell reads it.
    apple::PlistDictionary plist;
    std::string plistError;
    ASSERT_TRUE(apple::ReadPlistFile(JoinPath(m_Bundle, "Info.plist"), plist, plistError)) << plistError;
    EXPECT_EQ(plist["CFBundleVersion"].text, "1.0");
    EXPECT_EQ(plist["UISupportedInterfaceOrientations"].elements.size(), 3u);

    PlayerRun run = RunPlayer(m_Bundle);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Count(run.output, "Initialize engine version: 4.6.3p1 (3b41c07d95e2)\n"), 1);
    ExpectInOrder(run.output, {
                                  // The application delegate launches, and its first
                                  // activation starts the graphics and the first scene.
                                  "-> applicationDidFinishLaunching()\n",
                                  "-> applicationDidBecomeActive()\n",
                                  // Headless, the OpenGL ES 3 device on Mesa's context.
                                  "Renderer: ",
                                  "Version:  OpenGL ES 3",
                                  "Creating OpenGL ES 3.0 graphics device\n",
                                  "Initialize engine version: 4.6.3p1 (3b41c07d95e2)\n",
                                  "FrameCounter: started in scene Main\n",
                                  "FrameCounter: frame 30\n",
                                  "FrameCounter: loading scene 1\n",
                                  "UnloadTime: ",
                                  "FrameCounter: scene 1 (Level0) loaded at frame ",
                                  "FrameCounter: frame 60\n",
                                  "FrameCounter: frame 90\n",
                                  "FrameCounter: quitting at frame 90\n",
                                  "FrameCounter: quit cancelled at frame 90\n",
                                  "FrameCounter: quitting at frame 100\n",
                                  "FrameCounter: quit at frame 100\n",
                              });
    // The second script: the handler first, then the load in the background, waited for by
    // yielding its operation; the handler heard both lines before the load was done.
    ExpectInOrder(run.output, {
                                  "AsyncLevelLoader: log callback registered\n",
                                  "AsyncLevelLoader: loading Level0 in the background\n",
                                  "UnloadTime: ",
                                  "FrameCounter: scene 1 (Level0) loaded at frame ",
                                  "AsyncLevelLoader: Level0 loaded; the log callback heard 2 lines of this script\n",
                                  "FrameCounter: frame 30\n",
                              });
    EXPECT_EQ(Count(run.output, "UnloadTime: "), 2) << "loaded in the background, then again at frame 30";
    EXPECT_EQ(run.output.find("The referenced script on this Behaviour is missing!"), std::string::npos);
    // The handles of the background loads are finalized after the quit without a word.
    EXPECT_EQ(run.output.find("Exception in the finalizer"), std::string::npos) << run.output;
    // Every attribute class the bridge keeps among its common classes exists.
    EXPECT_EQ(run.output.find("couldn't be found! This might lead to random crashes later on!"), std::string::npos)
        << run.output;
    EXPECT_EQ(Count(run.output, "FrameCounter: frame "), 3) << "the frames end with the quit";

    // The falling body: a unit box dropped from 3 units lands on the ground box (top at 0)
    // after some 36 steps of 0.02 s and rests there, its centre half a unit up; falling on
    // it would have taken it far below 0 by step 100.
    const std::string falling = "FallingBody: height ";
    size_t at = run.output.find(falling);
    ASSERT_NE(at, std::string::npos) << run.output;
    EXPECT_EQ(Count(run.output, falling), 1);
    double height = std::strtod(run.output.c_str() + at + falling.size(), nullptr);
    EXPECT_NEAR(height, 0.5, 0.03);
    EXPECT_NE(run.output.find(" after 100 fixed steps\n", at), std::string::npos);

    // The kart on its four wheels: pushed through its rigid body it rolls off at some 6 units
    // a second; braked with every wheel it stands still, all the while on its four wheels.
    auto speedAfter = [&](const std::string& phase) {
        const std::string line = "Kart: speed ";
        for (size_t at = run.output.find(line); at != std::string::npos; at = run.output.find(line, at + 1))
        {
            char* end = nullptr;
            double speed = std::strtod(run.output.c_str() + at + line.size(), &end);
            if (std::string(end).rfind(" after " + phase + " for ", 0) == 0)
                return speed;
        }
        ADD_FAILURE() << "no speed after " << phase << "\n" << run.output;
        return -1.0;
    };
    EXPECT_GT(speedAfter("pushing"), 4.0);
    EXPECT_LT(speedAfter("braking"), 0.1);
    EXPECT_GE(speedAfter("braking"), 0.0);
    EXPECT_EQ(Count(run.output, " fixed steps, 4 wheels on the ground\n"), 2) << run.output;
    ExpectInOrder(run.output, {"Kart: speed ", " after pushing for 20 fixed steps", "Kart: speed ",
                               " after braking for 50 fixed steps"});
}

TEST_F(PlayerRunTest, StartUpFailuresPrintTheirLinesAndEndWithStatus1)
{
    // Nothing in the data folder at all.
    PlayerRun run = RunPlayer(m_Bundle);
    EXPECT_EQ(run.status, 1) << run.output;
    // The newline first is the shell's test of standard output before the engine starts; the
    // delegate's launching then starts the engine.
    EXPECT_EQ(run.output, "\n-> applicationDidFinishLaunching()\nNo mainData file was found, quitting player!\n"
                          "   engine intialization failed\n");

    // A mainData with the player settings alone: the input manager, the second of the five
    // preloaded managers, is missing.
    {
        databuilder::DataFileWriter writer;
        Object* settings = CreateGameManagerFromCode(kClassPlayerSettings);
        ASSERT_NE(settings, nullptr);
        writer.Place(*settings, "mainData");
        std::string error;
        ASSERT_TRUE(writer.WriteAll(JoinPath(m_Bundle, "Data"), error)) << error;
        DeleteObject(settings);
    }
    run = RunPlayer(m_Bundle);
    EXPECT_EQ(run.status, 1) << run.output;
    ExpectInOrder(run.output, {"PlayerInitEngineNoGraphics settings: Could..... not preload global game manager #1   "
                               "i=1\n",
                               "   engine intialization failed\n"});
    EXPECT_EQ(run.output.find("Initialize engine version"), std::string::npos);
}

// A damaged data file is reported by name with the reason. A cut "mainData" ends the start
// with the system's own line after that report; a cut "level0" is never reported loaded,
// and the player goes on in the scene it has.
TEST_F(PlayerRunTest, CutDataFilesAreReportedByNameAndNeverTakenForLoaded)
{
    std::string error;
    ASSERT_TRUE(databuilder::BuildDemoDataFolder(m_Bundle, error)) << error;
    std::string data = JoinPath(m_Bundle, "Data");
    auto cut = [&](const char* name) {
        std::string path = JoinPath(data, name);
        std::string bytes;
        ASSERT_TRUE(ReadFileToString(path, bytes));
        bytes.resize(bytes.size() * 2 / 3);
        ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path));
    };

    cut("level0");
    PlayerRun run = RunPlayer(m_Bundle);
    EXPECT_EQ(run.status, 0) << run.output;
    ExpectInOrder(run.output, {"FrameCounter: loading scene 1\n",
                               "Failed to read file '" + JoinPath(data, "level0") + "' because it is corrupted.\n",
                               "the file is cut short.",
                               "The level file 'level0' could not be read: the level was not loaded.",
                               "FrameCounter: quit at frame 100\n"});
    EXPECT_EQ(run.output.find("(Level0) loaded"), std::string::npos) << run.output;

    cut("mainData");
    run = RunPlayer(m_Bundle);
    EXPECT_EQ(run.status, 1) << run.output;
    ExpectInOrder(run.output, {"Failed to read file '" + JoinPath(data, "mainData") + "' because it is corrupted.\n",
                               "the file is cut short.",
                               "PlayerInitEngineNoGraphics settings: Could..... not preload global game manager #0",
                               "   engine intialization failed\n"});
}

// A folder of one demo level starts on it: its objects in "mainData", its assets in the first
// shared assets, no other scene; a level name the demo lacks is refused by name, alone or among
// others.
TEST_F(PlayerRunTest, AFolderOfOneDemoLevelHoldsThatLevelAloneAndAnUnknownLevelIsRefused)
{
    std::string error;
    ASSERT_TRUE(databuilder::BuildDemoLevelFolder(m_Bundle, "Lit", error)) << error;
    const std::string data = JoinPath(m_Bundle, "Data");
    for (const char* file : {"mainData", "sharedassets0.assets", "ormel default resources"})
        EXPECT_TRUE(RegularFileExists(JoinPath(data, file))) << file;
    for (const char* file : {"level0", "level1", "sharedassets1.assets"})
        EXPECT_FALSE(RegularFileExists(JoinPath(data, file))) << file;

    TemporaryDirectory other;
    EXPECT_FALSE(databuilder::BuildDemoLevelFolder(other.path, "Level9", error));
    EXPECT_EQ(error, "no demo level is called \"Level9\"");
    // Among several levels too, and a folder of no level at all.
    EXPECT_FALSE(databuilder::BuildDemoLevelFolder(other.path, std::vector<std::string>{"Lit", "Level9"}, error));
    EXPECT_EQ(error, "no demo level is called \"Level9\"");
    EXPECT_FALSE(databuilder::BuildDemoLevelFolder(other.path, std::vector<std::string>{}, error));
    EXPECT_EQ(error, "a folder of demo levels needs a level");
    EXPECT_FALSE(RegularFileExists(JoinPath(JoinPath(other.path, "Data"), "mainData")));
}

// The navigation demo's agent walks across the hills round a closed door that carves the mesh,
// then takes a jump link to its target: the navigation manager steps it from the loop, its
// script logs the detour, the crossing and the frame it arrives, and quits.
TEST_F(PlayerRunTest, TheNavigationDemosAgentGoesRoundTheDoorTakesTheJumpAndArrives)
{
    std::string error;
    ASSERT_TRUE(databuilder::BuildDemoLevelFolder(m_Bundle, "Navigation demo", error)) << error;
    PlayerRun run = RunPlayer(m_Bundle);
    EXPECT_EQ(run.status, 0) << run.output;
    ExpectInOrder(run.output, {"NavigationDemo: heading for (", "NavigationDemo: went round the closed door, ",
                               "NavigationDemo: crossing the jump link at frame ",
                               "NavigationDemo: arrived at frame "});
    EXPECT_EQ(Count(run.output, "Failed to create agent"), 0) << run.output;
    EXPECT_EQ(Count(run.output, "NavMesh carving failed"), 0) << run.output;
    // The door is 3 m wide, widened by the agents' radius of 0.5 on each side: going round it
    // takes the agent at least 1.5 m off the straight way (it passed through the door's middle).
    const size_t door = run.output.find("NavigationDemo: went round the closed door, ");
    ASSERT_NE(door, std::string::npos);
    const double detour =
        std::atof(run.output.c_str() + door + std::strlen("NavigationDemo: went round the closed door, "));
    EXPECT_GT(detour, 1.5) << run.output;
    const size_t at = run.output.find("NavigationDemo: arrived at frame ");
    ASSERT_NE(at, std::string::npos);
    // Some 12 m at 3.5 m/s take over 3 s: more than five frames even at the longest frame the time
    // manager allows (a third of a second); the script gives up at frame 1200.
    const int frame = std::atoi(run.output.c_str() + at + std::strlen("NavigationDemo: arrived at frame "));
    EXPECT_GT(frame, 5) << run.output;
    EXPECT_LT(frame, 1200) << run.output;
}

// The program's own operator new and delete are the engine's, which allocate through the
// memory manager and report a failure with its out-of-memory report; the C++ library's
// would bypass both.
TEST(PlayerProgram, AllocatesEveryObjectThroughTheEnginesNewAndDelete)
{
    std::string command = std::string("nm --defined-only -C '") + ORMEL_PLAYER_PROGRAM + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string symbols;
    char buffer[4096];
    size_t read;
    while ((read = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        symbols.append(buffer, read);
    pclose(pipe);
    ASSERT_FALSE(symbols.empty()) << "nm gave nothing for " << ORMEL_PLAYER_PROGRAM;
    for (const char* symbol : {" T operator new(unsigned long)", " T operator delete(void*)",
                               " T operator new[](unsigned long)", " T operator delete(void*, unsigned long)",
                               " T operator new(unsigned long, std::align_val_t)"})
        EXPECT_NE(symbols.find(symbol), std::string::npos) << symbol;
}

} // namespace player_run

ORMEL_TEST_MAIN(int argc, char** argv)
{
    databuilder::StartDataBuilderEngine();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

namespace player_run
{

// In a window (SDL's off-screen video driver stands in for a display): the display demo's
// frames present through the main display into the window until the screenshot of frame 30
// is written and the player quits with status 0.
TEST_F(PlayerRunTest, InAWindowTheDisplayLinksFramesPresentThroughTheMainDisplayAndThePlayerQuits)
{
    std::string error;
    ASSERT_TRUE(databuilder::BuildDemoLevelFolder(m_Bundle, "Display demo", error)) << error;
    const std::string shot = JoinPath(m_Bundle, "frame30.png");
    PlayerRun run = ormel::support::RunProgram("env DISPLAY=:99 SDL_VIDEODRIVER=offscreen '" +
                                                   std::string(ORMEL_PLAYER_PROGRAM) + "' -bundle '" + m_Bundle +
                                                   "' -screen-width 480 -screen-height 720 -screenshot '" + shot +
                                                   "' -screenshotframe 30",
                                               120);
    EXPECT_EQ(run.status, 0) << run.output;
    // The window is 480 x 720; the level's script asks for half of it.
    ExpectInOrder(run.output, {"Requesting Resolution: 480x720\n", "RenderingResolution: 240x360\n"});
    EXPECT_EQ(Count(run.output, "OpenGLES error"), 0) << run.output;
    EXPECT_TRUE(RegularFileExists(shot)) << run.output;
}

} // namespace player_run
