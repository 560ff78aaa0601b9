// The player program: the shell's start-up sequence (Classes/ShellStartup.h) starts the engine
// process and the script runtime before anything else, then the application runs its frames
// until the quit.
//
//   ormel_player [-batchmode] [-bundle <folder>]
//                [-replay <recording> | -autopilot [-seed <n>] [-level <scene>]]
//                [-record <file>] [-trace <file>] [-racecaptures <stem>]
//                [-play <play recording> [-captures <folder>] [-golden <folder>] | -record-play <file>]
//                [-screenshot <file> [-screenshotframe <n>] [-supersize <n>]] [-frames <n>]
//                [-screen-width <w>] [-screen-height <h>]
//
// The bundle folder holds "Data" with "mainData" and the level files; by default it is the
// program's folder. -batchmode runs without a window, as does a machine without a display.
// The window (headless, the surface drawn into) has a device's size in the bundle's default
// orientation, landscape 1136 x 640 unless its player settings ask for portrait (640 x 1136);
// -screen-width and -screen-height give either side.
// -replay runs a race from a race recording (Classes/RaceRecording.h) on frames of one fixed
// step each and quits when the player's kart has finished: status 0 when the result is the
// recording's, 1 when it differs or the recording cannot be used. -autopilot runs the race with
// the replay playing the HUD itself (seed 1 and the scene "DemoCircuit" unless given). -record
// writes the run as a recording with its result, -trace every fixed step's kart values.
// -play plays the game from a play recording (Classes/PlayThrough.h) on the recording's screen,
// clock and seed, writing its captures into the -captures folder (the recording's path without
// ".play" and with "_captures" unless given) and comparing each with the picture of its name in
// the -golden folder (the recording's path without ".play" unless given): status 0 when every
// capture matches and the recording's end was reached, 1 naming the first that did not. The
// device's language is the environment's (LANGUAGE), so the same recording plays in each.
// -record-play records the game as it is played in the window into a play recording.
// -racecaptures (with -autopilot alone, a test option) writes three frames of the race from the
// race camera as <stem>_start.png, <stem>_mid.png and <stem>_finish.png, the field moved on along
// the lap between them (Classes/RaceReplay.h); with -replay, -record or -screenshot it is refused
// (status 2): a moved race cannot be recorded, and both captures would share one request.
// -screenshot saves frame n (1 unless given) as a PNG file, at the window's size times the
// super-size factor (1 to 16), and quits once the file is written (with -replay or -autopilot
// the race goes on to its finish and its comparison): a test option; a bad frame or factor,
// either without -screenshot, or -screenshot without a path is refused (status 2). -frames runs
// n frames and quits with status 0 (the first of the two ends the run when both are given): a
// level alone never ends, so a headless run of one needs either. -scene is the data builder's
// option, which writes a level's folder; the player refuses it, saying how to run the level.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Classes/OrmelAppController.h"
#include "Classes/PlayThrough.h"
#include "Classes/RaceReplay.h"
#include "Classes/ShellStartup.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "platform/apple/Application.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/SharedApplication.h"

namespace
{
// A whole number given on the command line: decimal digits only, 1 to the limit.
bool ParsePositiveCount(const std::string& text, int limit, int& count)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value == 0 || value > (unsigned long long)limit)
        return false;
    count = (int)value;
    return true;
}

// The largest side of a screen the player opens: a surface the graphics device can render.
constexpr int kMaxScreenSide = 8192;
// The largest factor a capture renders at, as the screenshot module takes it.
constexpr int kMaxSuperSize = 16;

// The application's part of the process, after the shell's start-up sequence (OrmelMain):
// the player's options, then the application object with an instance of the delegate class,
// whose launching and first activation start the player and whose display link runs its
// frames until the quit.
int RunPlayerApplication(int argc, char** argv, const char* delegateClassName)
{
    {
        // Every C++ object of the program comes from the engine's memory manager, which ends
        // with the player's shut-down: the path's text is given up before the frames begin.
        std::string bundlePath = GetFirstValueForCommandLineArgument("bundle");
        if (!bundlePath.empty())
        {
            // The engine's files are found below the data folder, which must be absolute as an
            // application bundle's is.
            std::error_code error;
            std::filesystem::path absolute = std::filesystem::absolute(bundlePath, error);
            if (!error)
                bundlePath = absolute.lexically_normal().string();
            apple::SetApplicationBundlePath(bundlePath);
        }
    }

    if (HasCommandLineArgument("scene"))
    {
        std::fprintf(stderr, "ormel_player: -scene is the data builder's option: write the level's folder with "
                             "'ormel_databuilder -scene <level> <folder>' and run it with -bundle <folder>; "
                             "headless, a level never ends by itself and needs -screenshot <file> or -frames <n>\n");
        return 2;
    }
    int frameLimit = 0;
    if (HasCommandLineArgument("frames"))
    {
        const std::string frames = GetFirstValueForCommandLineArgument("frames");
        if (!ParsePositiveCount(frames, INT_MAX, frameLimit))
        {
            std::fprintf(stderr, "ormel_player: -frames needs a number of frames from 1 to %d, not '%s'\n", INT_MAX,
                         frames.c_str());
            return 2;
        }
    }

    // The screen's sides, each the bundle's default unless given.
    int screenSides[2] = {0, 0};
    const char* const kScreenSideOptions[2] = {"screen-width", "screen-height"};
    for (int side = 0; side < 2; ++side)
    {
        if (!HasCommandLineArgument(kScreenSideOptions[side]))
            continue;
        const std::string value = GetFirstValueForCommandLineArgument(kScreenSideOptions[side]);
        if (!ParsePositiveCount(value, kMaxScreenSide, screenSides[side]))
        {
            std::fprintf(stderr, "ormel_player: -%s needs a number of pixels from 1 to %d, not '%s'\n",
                         kScreenSideOptions[side], kMaxScreenSide, value.c_str());
            return 2;
        }
    }
    ShellSetScreenSizeOption(screenSides[0], screenSides[1]);

    std::unique_ptr<ShellFrameDriver> replay;
    bool autopilot = HasCommandLineArgument("autopilot");
    std::string captures;
    if (HasCommandLineArgument("racecaptures"))
    {
        captures = GetFirstValueForCommandLineArgument("racecaptures");
        const char* refusal = captures.empty() ? "-racecaptures needs the stem of the PNG files to write"
                              : !autopilot || HasCommandLineArgument("replay")
                                  ? "-racecaptures belongs to -autopilot: a recording's race is not moved on"
                              : HasCommandLineArgument("record") ? "-racecaptures cannot be recorded: the moved race is no race"
                              : HasCommandLineArgument("screenshot") ? "-racecaptures and -screenshot cannot be taken together"
                                                                     : nullptr;
        if (refusal != nullptr)
        {
            std::fprintf(stderr, "ormel_player: %s\n", refusal);
            return 2;
        }
    }
    const bool play = HasCommandLineArgument("play");
    const bool recordPlay = HasCommandLineArgument("record-play");
    if ((play || recordPlay) && (autopilot || HasCommandLineArgument("replay") || (play && recordPlay)))
    {
        std::fprintf(stderr, "ormel_player: -play, -record-play and -replay or -autopilot each drive the frames: "
                             "give one\n");
        return 2;
    }
    if (play)
    {
        const std::string path = GetFirstValueForCommandLineArgument("play");
        PlayRecording recording;
        std::string error;
        if (!ReadPlayRecording(path, recording, error))
        {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        const std::string stem =
            path.size() > 5 && path.compare(path.size() - 5, 5, ".play") == 0 ? path.substr(0, path.size() - 5) : path;
        std::string captures = GetFirstValueForCommandLineArgument("captures");
        std::string golden = GetFirstValueForCommandLineArgument("golden");
        ShellSetScreenSizeOption(recording.width, recording.height);
        // The engine opens files from its own folder: the pictures' folders are made absolute.
        auto absolute = [](const std::string& folder) {
            std::error_code failure;
            std::filesystem::path made = std::filesystem::absolute(folder, failure);
            return failure ? folder : made.lexically_normal().string();
        };
        replay = PlayThrough::Play(std::move(recording), path, absolute(captures.empty() ? stem + "_captures" : captures),
                                   absolute(golden.empty() ? stem : golden));
    }
    else if (recordPlay)
    {
        const std::string path = GetFirstValueForCommandLineArgument("record-play");
        if (path.empty())
        {
            std::fprintf(stderr, "ormel_player: -record-play needs the path of the play recording to write\n");
            return 2;
        }
        replay = PlayThrough::Record(path, screenSides[0], screenSides[1]);
    }
    else if (HasCommandLineArgument("replay") || autopilot)
    {
        RaceRecording recording;
        std::string error;
        if (autopilot)
        {
            std::string seed = GetFirstValueForCommandLineArgument("seed");
            std::string level = GetFirstValueForCommandLineArgument("level");
            recording.seed = seed.empty() ? 1u : (uint32_t)std::strtoul(seed.c_str(), nullptr, 10);
            recording.level = level.empty() ? "DemoCircuit" : level;
            recording.endFrame = RaceRecording::kMaxFrame;
        }
        else
        {
            std::string path = GetFirstValueForCommandLineArgument("replay");
            if (!ReadRaceRecording(path, recording, error))
            {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            if (!CheckRaceRecordingStarts(recording, error))
            {
                std::fprintf(stderr, "Race recording '%s': %s\n", path.c_str(), error.c_str());
                return 1;
            }
        }
        auto race = std::make_unique<RaceReplay>(std::move(recording), GetFirstValueForCommandLineArgument("record"),
                                                 GetFirstValueForCommandLineArgument("trace"));
        race->SetAutopilot(autopilot);
        race->SetCaptures(captures);
        replay = std::move(race);
    }

    // The capture's frame and factor: whole numbers in range, and only with a capture to take.
    int screenshotFrame = 1;
    int superSize = 1;
    struct CountOption
    {
        const char* name;
        int limit;
        const char* what;
        int* value;
    };
    for (const CountOption& option : {CountOption{"screenshotframe", INT_MAX, "a frame number", &screenshotFrame},
                                      CountOption{"supersize", kMaxSuperSize, "a factor", &superSize}})
    {
        if (!HasCommandLineArgument(option.name))
            continue;
        if (!HasCommandLineArgument("screenshot"))
        {
            std::fprintf(stderr, "ormel_player: -%s belongs to -screenshot <file>, which is not given\n", option.name);
            return 2;
        }
        const std::string value = GetFirstValueForCommandLineArgument(option.name);
        if (!ParsePositiveCount(value, option.limit, *option.value))
        {
            std::fprintf(stderr, "ormel_player: -%s needs %s from 1 to %d, not '%s'\n", option.name, option.what,
                         option.limit, value.c_str());
            return 2;
        }
    }
    if (HasCommandLineArgument("screenshot"))
    {
        const std::string path = GetFirstValueForCommandLineArgument("screenshot");
        if (path.empty())
        {
            std::fprintf(stderr, "ormel_player: -screenshot needs the path of the PNG file to write\n");
            return 2;
        }
        ShellSetScreenshotOption(path, screenshotFrame, superSize);
    }

    ShellSetFrameLimit(frameLimit);

    bool hasDisplay = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    ShellSetLaunchOptions(!HasCommandLineArgument("batchmode") && hasDisplay, std::move(replay));
    // The application object and its delegate take the process from here.
    return apple::UIApplicationMain(argc, argv, delegateClassName);
}
} // namespace

int main(int argc, char** argv)
{
    // Before the engine's memory manager: the graphics driver's libraries keep what they
    // allocate as they load until after the manager has ended.
    apple::LoadGLESDriver();
    return OrmelMain(argc, argv, RunPlayerApplication);
}
