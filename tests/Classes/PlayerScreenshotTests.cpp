// The player program's screenshot option on the demo level "Level1" (a quad with vertex
// colours: yellow top left, blue top right, red bottom left, green bottom right), headless on
// OpenGL ES 3 over Mesa: the saved frame has the window's size (times the super-size factor),
// its top row is the frame's top, and the player quits with status 0 once the file is written;
// on a tick of a full-screen movie the file holds the movie as it is shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/Classes/DataFolderCache.h"
#include "tests/Classes/PlayerProbeSupport.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace player_screenshot
{
namespace
{
struct Pixel
{
    int r, g, b;
};

Pixel At(const std::vector<uint8_t>& rgba, int width, int x, int y)
{
    const uint8_t* p = &rgba[((size_t)y * width + x) * 4];
    return {p[0], p[1], p[2]};
}

// Whether the pixel differs clearly from the background, the colour of the top left corner.
bool OnQuad(const std::vector<uint8_t>& rgba, int width, int x, int y)
{
    Pixel background = At(rgba, width, 0, 0);
    Pixel p = At(rgba, width, x, y);
    return std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > 60;
}

// The quad's first and last rows from the top: those whose middle pixel is not background.
void QuadRows(const std::vector<uint8_t>& rgba, int width, int height, int& top, int& bottom)
{
    top = bottom = -1;
    for (int y = 0; y < height; ++y)
    {
        if (OnQuad(rgba, width, width / 2, y))
        {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
}

// The columns of the quad's row: its first and last pixel that is not the background.
void QuadColumns(const std::vector<uint8_t>& rgba, int width, int y, int& left, int& right)
{
    left = right = -1;
    for (int x = 0; x < width; ++x)
    {
        if (OnQuad(rgba, width, x, y))
        {
            if (left < 0)
                left = x;
            right = x;
        }
    }
}
} // namespace

TEST(PlayerScreenshot, TheOptionSavesTheFrameTopRowFirstAtTheWindowsSizeOrTwiceItAndQuits)
{
    TemporaryDirectory bundle;
    ASSERT_TRUE(ormel::support::BuildDataFolder(ORMEL_DATABUILDER_PROGRAM, "-scene Level1", bundle.path));

    struct Case
    {
        int factor;
        int width;
        int height;
    };
    // The headless player's screen is the size asked for, 480 x 720.
    for (Case c : {Case{1, 480, 720}, Case{2, 960, 1440}})
    {
        const std::string file = bundle.path + "/frame" + std::to_string(c.factor) + ".png";
        PlayerRun run = RunPlayerProgram(ORMEL_PLAYER_PROGRAM, bundle.path,
                                         "-screen-width 480 -screen-height 720 -screenshot '" + file +
                                             "' -screenshotframe 3 -supersize " +
                                             std::to_string(c.factor),
                                         120);
        ASSERT_EQ(run.status, 0) << run.output;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(ReadTestPNG(file, width, height, rgba)) << file << "\n" << run.output;
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);

        int top = -1, bottom = -1;
        QuadRows(rgba, width, height, top, bottom);
        ASSERT_GE(top, 0) << "no quad in " << file;
        ASSERT_GT(bottom, top + 8) << file;
        int left = -1, right = -1;
        // A few rows in from the edges, where the colours are nearly the corners'.
        const int inset = (bottom - top) / 10;
        QuadColumns(rgba, width, top + inset, left, right);
        Pixel topRight = At(rgba, width, right - inset, top + inset);
        QuadColumns(rgba, width, bottom - inset, left, right);
        Pixel bottomRight = At(rgba, width, right - inset, bottom - inset);
        Pixel bottomLeft = At(rgba, width, left + inset, bottom - inset);
        EXPECT_GT(topRight.b, topRight.g + 60) << file << ": blue at the top right";
        EXPECT_GT(bottomRight.g, bottomRight.b + 60) << file << ": green at the bottom right";
        EXPECT_GT(bottomLeft.r, bottomLeft.g + 60) << file << ": red at the bottom left";
    }
}

TEST(PlayerScreenshot, OnATickOfAFullScreenMovieTheOptionSavesTheMovieAsItIsShown)
{
    // "Intro movie demo" plays its movie from the second tick: the player's frames wait while it
    // shows over black, letterboxed on the 480 x 720 screen (a white bar between a blue and a
    // magenta half), and the level (its dark blue background) comes back after two seconds.
    TemporaryDirectory bundle;
    ASSERT_TRUE(ormel::support::BuildDataFolder(ORMEL_DATABUILDER_PROGRAM, "-scene 'Intro movie demo'", bundle.path));
    const std::string file = bundle.path + "/movie.png";
    // Twice the size asked: a movie's frame cannot be rendered again, so it comes as shown.
    PlayerRun run = RunPlayerProgram(ORMEL_PLAYER_PROGRAM, bundle.path,
                                     "-screen-width 480 -screen-height 720 -screenshot '" + file +
                                         "' -screenshotframe 20 -supersize 2",
                                     120);
    ASSERT_EQ(run.status, 0) << run.output;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(ReadTestPNG(file, width, height, rgba)) << file << "\n" << run.output;
    ASSERT_EQ(width, 480);
    ASSERT_EQ(height, 720);
    const Pixel corner = At(rgba, width, 2, 2);
    EXPECT_LT(corner.r + corner.g + corner.b, 12) << "black above the movie, not the level's background";
    const Pixel bar = At(rgba, width, 168, 360);
    EXPECT_GT(std::min({bar.r, bar.g, bar.b}), 220) << "the movie's white bar";
    const Pixel left = At(rgba, width, 20, 200);
    EXPECT_GT(left.b, left.g + 60) << "the movie's blue half";
    const Pixel right = At(rgba, width, 460, 200);
    EXPECT_GT(right.r, right.g + 60) << "the movie's magenta half";
}

TEST(PlayerFramesOption, RunsExactlyTheFramesGivenAndQuitsOrRefusesABadCountFrameOrFactor)
{
    // A level alone never ends: headless, only an option that counts frames stops it.
    TemporaryDirectory bundle;
    ASSERT_TRUE(ormel::support::BuildDataFolder(ORMEL_DATABUILDER_PROGRAM, "-scene Level1", bundle.path));

    // The screenshot of frame 4 is written when the run has four frames, not when it has three.
    struct Case
    {
        int frames;
        bool shot;
    };
    for (Case c : {Case{4, true}, Case{3, false}})
    {
        const std::string file = bundle.path + "/frames" + std::to_string(c.frames) + ".png";
        PlayerRun run = RunPlayerProgram(ORMEL_PLAYER_PROGRAM, bundle.path,
                                         "-frames " + std::to_string(c.frames) + " -screenshot '" + file +
                                             "' -screenshotframe 4",
                                         120);
        EXPECT_EQ(run.status, 0) << run.output;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        EXPECT_EQ(ReadTestPNG(file, width, height, rgba), c.shot) << c.frames << " frames\n" << run.output;
    }
    PlayerRun alone = RunPlayerProgram(ORMEL_PLAYER_PROGRAM, bundle.path, "-frames 2", 120);
    EXPECT_EQ(alone.status, 0) << alone.output;

    for (const char* bad : {"0", "-1", "abc", "12x", "2147483648", "99999999999999999999999"})
    {
        PlayerRun run = RunPlayerProgram(ORMEL_PLAYER_PROGRAM, bundle.path, std::string("-frames ") + bad, 60);
        EXPECT_EQ(run.status, 2) << bad << "\n" << run.output;
        EXPECT_NE(run.output.find("-frames needs a number of frames"), std::string::npos) << bad << "\n" << run.output;
    }

    // The capture's frame and factor are read as the count is (the same whole-number rule), each
    // refusal naming its option and its own range; either without a capture to take is refused too.
    struct Refused
    {
        const char* arguments;
        const char* message;
    };
    const std::string shot = " -screenshot '" + bundle.path + "/refused.png'";
    for (const Refused& c : {Refused{"-screenshotframe 0", "-screenshotframe needs a frame number from 1"},
                             Refused{"-supersize 17", "-supersize needs a factor from 1 to 16"},
                             Refused{"-supersize two", "-supersize needs a factor from 1 to 16"}})
    {
        PlayerRun run = RunPlayerProgram(ORMEL_PLAYER_PROGRAM, bundle.path, c.arguments + shot, 60);
        EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        EXPECT_FALSE(ReadTestPNG(bundle.path + "/refused.png", width, height, rgba)) << "nothing captured";
    }
    PlayerRun lone = RunPlayerProgram(ORMEL_PLAYER_PROGRAM, bundle.path, "-frames 1 -supersize 2", 60);
    EXPECT_EQ(lone.status, 2) << lone.output;
    EXPECT_NE(lone.output.find("-supersize belongs to -screenshot <file>"), std::string::npos) << lone.output;
    PlayerRun pathless = RunPlayerProgram(ORMEL_PLAYER_PROGRAM, bundle.path, "-frames 1 -screenshot", 60);
    EXPECT_EQ(pathless.status, 2) << pathless.output;
    EXPECT_NE(pathless.output.find("-screenshot needs the path"), std::string::npos) << pathless.output;
}

TEST(PlayerFramesOption, SceneIsRefusedSayingThatAHeadlessLevelNeedsAScreenshotOrAFrameCount)
{
    TemporaryDirectory bundle;
    ASSERT_TRUE(WriteDemoBundle(bundle.path));
    PlayerRun run = RunPlayerProgram(ORMEL_PLAYER_PROGRAM, bundle.path, "-scene Level1", 60);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("ormel_databuilder -scene <level> <folder>"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("needs -screenshot <file> or -frames <n>"), std::string::npos) << run.output;
}

TEST(PlayerScreenSize, TheScreenTakesTheBundlesOrientationAtADevicesSizeOrTheSidesGiven)
{
    // The demo levels turn freely, landscape allowed: a landscape device's screen. The game's
    // bundle is landscape by its player settings.
    TemporaryDirectory level;
    ASSERT_TRUE(ormel::support::BuildDataFolder(ORMEL_DATABUILDER_PROGRAM, "-scene Level1", level.path));
    struct Case
    {
        const char* arguments;
        int width;
        int height;
    };
    for (Case c : {Case{"", 1136, 640}, Case{"-screen-width 1024 -screen-height 768", 1024, 768},
                   Case{"-screen-height 300", 1136, 300}, Case{"-screen-width 320", 320, 640}})
    {
        const std::string file = level.path + "/size.png";
        std::remove(file.c_str());
        PlayerRun run = RunPlayerProgram(ORMEL_PLAYER_PROGRAM, level.path,
                                         std::string(c.arguments) + " -screenshot '" + file + "'", 120);
        ASSERT_EQ(run.status, 0) << c.arguments << "\n" << run.output;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(ReadTestPNG(file, width, height, rgba)) << c.arguments << "\n" << run.output;
        EXPECT_EQ(width, c.width) << c.arguments;
        EXPECT_EQ(height, c.height) << c.arguments;
    }
    for (const char* bad : {"-screen-width 0", "-screen-height 8193", "-screen-width 12.5", "-screen-height"})
    {
        PlayerRun run = RunPlayerProgram(ORMEL_PLAYER_PROGRAM, level.path, bad, 60);
        EXPECT_EQ(run.status, 2) << bad << "\n" << run.output;
        EXPECT_NE(run.output.find("needs a number of pixels from 1 to 8192"), std::string::npos) << bad << "\n"
                                                                                               << run.output;
    }
}

} // namespace player_screenshot
