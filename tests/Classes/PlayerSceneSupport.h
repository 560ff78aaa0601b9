#pragma once
// The player in the test's process, headless on the OpenGL ES 3 device over Mesa, on a data
// folder whose only scene is one of the demo's rendered levels (the data builder's -scene):
// frames are run, and the back buffer is read (GfxDevice::ReadbackImage) into a PNG file
// with libpng, which is read again as rows from the top. One player per process: each level's
// tests are a program of their own.
//
// The frames are written into the working folder as "player_<name>.png"; a comparison with a
// reference that fails writes the expected, actual and difference pictures beside them.
//
// Only the frames a test reads are rasterised: the others' drawing into the screen is skipped,
// and reading a frame draws it again from the state it was drawn in (DisplaySkipUnreadFrames;
// everything but the screen's rasterising runs every frame). ORMEL_DRAW_EVERY_FRAME=1 in the
// environment rasterises every frame, to compare.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tests/Classes/DataFolderCache.h"
#include "Classes/InputDevices.h"
#include "Classes/Ormel/DisplayManager.h"
#include "Classes/OrmelAppController.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/RenderingSurface.h"
#include "tests/Runtime/Graphics/Image/TestPNG.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

// The test's working folder, taken before the engine starts (which moves into the data folder).
inline std::string& PlayerSceneOutputFolder()
{
    static std::string folder;
    return folder;
}

// The component of the class on the game object at the path of the running level; null when
// either is missing.
template <class T>
T* Find(const char* gameObject)
{
    Transform* transform = FindGameObjectByPath(gameObject);
    return transform != nullptr ? transform->GetGameObject()->QueryComponent<T>() : nullptr;
}

// A picture read back: RGBA rows from the top.
struct PlayerFrame
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    const uint8_t* At(int x, int y) const { return &rgba[((size_t)y * width + x) * 4]; }
    int Sum(int x, int y) const { return At(x, y)[0] + At(x, y)[1] + At(x, y)[2]; }
};

// The lower left width x height of the back buffer into "player_<name>.png" and back; false
// (with a failure) when a step fails.
inline bool ReadPlayerFrame(const std::string& name, PlayerFrame& frame, int width, int height)
{
    DisplayRedrawForReading();
    ImageBuffer pixels(width, height, kTexFormatRGBA32);
    if (!GetGfxDevice().ReadbackImage(pixels, 0, 0, width, height, 0, 0))
    {
        ADD_FAILURE() << "the back buffer cannot be read";
        return false;
    }
    const std::string path = PlayerSceneOutputFolder() + "/player_" + name + ".png";
    if (!EncodePNGToFile(pixels, path))
    {
        ADD_FAILURE() << path << " cannot be written";
        return false;
    }
    if (!ReadTestPNG(path, frame.width, frame.height, frame.rgba))
    {
        ADD_FAILURE() << path << " cannot be read";
        return false;
    }
    return true;
}

// The folder the player starts on: the level alone (the data builder's -scene, the level its
// first scene), the race bundle (-race), whose first scene opens a circuit through the loading
// scene and which holds the hub among its scenes, or the game's bundle (-game).
enum class PlayerFolder
{
    kLevel,
    kRaceBundle,
    // The game's bundle (-game), which starts on the intro movie.
    kGameBundle,
};

// The levels of a folder of demo levels: one level (with the one it loads by name), or several
// in their order, the first the folder's first scene.
struct DemoLevels
{
    DemoLevels(const char* level) : names{level} {}
    DemoLevels(const std::string& level) : names{level} {}
    DemoLevels(std::initializer_list<std::string> levels) : names(levels) {}
    std::vector<std::string> names;
};

// Further arguments of the data builder for the folders made next ("-server <base>"); none
// unless a test sets them, and a test that does empties them again.
inline std::string& PlayerBuilderArguments()
{
    static std::string arguments;
    return arguments;
}

// Starts the player on a folder of the level at the size, on the OpenGL ES device chosen;
// stops it when it goes.
class PlayerOnDemoLevel
{
public:
    // beforeFirstLevel, when given, runs once the engine is up and before the level loads.
    PlayerOnDemoLevel(const DemoLevels& levels, int width, int height, int api = apple::kRenderingAPIOpenGLES3,
                      const std::function<void()>& beforeFirstLevel = {}, PlayerFolder folder = PlayerFolder::kLevel)
    {
        std::string arguments = folder == PlayerFolder::kLevel        ? ""
                                : folder == PlayerFolder::kRaceBundle ? "-race"
                                                                      : "-game";
        if (!PlayerBuilderArguments().empty())
            arguments += " " + PlayerBuilderArguments();
        for (const std::string& level : levels.names)
            if (folder == PlayerFolder::kLevel)
                arguments += " -scene '" + level + "'";
        m_Built = ormel::support::BuildDataFolder(ORMEL_DATABUILDER_PROGRAM, arguments, m_Bundle.path);
        if (!m_Built)
            return;
        apple::SetRenderingAPIChoice(api);
        apple::SetHeadlessGLESSurfaceSize(width, height);
        ShellInitEngineNoGraphics(m_Bundle.path);
        ShellSetDrawableSize(width, height);
        ShellInitEngineGraphics();
        const char* everyFrame = std::getenv("ORMEL_DRAW_EVERY_FRAME");
        DisplaySkipUnreadFrames(everyFrame == nullptr || std::string(everyFrame) != "1");
        if (beforeFirstLevel)
            beforeFirstLevel();
        ShellLoadFirstLevel();
        m_Width = width;
        m_Height = height;
    }
    ~PlayerOnDemoLevel()
    {
        if (m_Built)
            ShellShutdown();
    }
    bool Started() const { return m_Built; }
    // The application bundle the level's folder was written into.
    const std::string& BundlePath() const { return m_Bundle.path; }

    void Frames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
            ASSERT_TRUE(ShellFrameStep()) << "the player quit at frame " << frame;
    }

    // The back buffer into "player_<name>.png" and back; false (with a failure) when a step
    // fails.
    bool ReadFrame(const std::string& name, PlayerFrame& frame) const { return ReadFrame(name, frame, m_Width, m_Height); }
    // The lower left width x height of the back buffer, for a drawable smaller than the surface.
    bool ReadFrame(const std::string& name, PlayerFrame& frame, int width, int height) const
    {
        return ReadPlayerFrame(name, frame, width, height);
    }

private:
    TemporaryDirectory m_Bundle;
    bool m_Built = false;
    int m_Width = 0;
    int m_Height = 0;
};

// Every channel within 3 of the reference picture on at least 99.5% of the pixels; otherwise a
// failure naming the share and where the pictures are.
inline void ExpectLikeReference(const PlayerFrame& frame, const std::string& reference, const std::string& name)
{
    int width = 0, height = 0;
    std::vector<uint8_t> expected;
    ASSERT_TRUE(ReadTestPNG(reference, width, height, expected))
        << reference << " cannot be read; the frame is " << PlayerSceneOutputFolder() << "/player_" << name << ".png";
    ASSERT_EQ(width, frame.width);
    ASSERT_EQ(height, frame.height);
    const size_t pixels = (size_t)width * height;
    ASSERT_EQ(frame.rgba.size(), pixels * 4);
    ASSERT_EQ(expected.size(), pixels * 4);
    // Through plain pointers: the tests' code is unoptimised, and a bounds-checked element access
    // a channel made the comparison of a tablet's frame a visible part of a game run.
    size_t close = 0;
    const uint8_t* actual = frame.rgba.data();
    const uint8_t* wanted = expected.data();
    for (const uint8_t* end = wanted + pixels * 4; wanted != end; actual += 4, wanted += 4)
    {
        const int d0 = actual[0] - wanted[0], d1 = actual[1] - wanted[1];
        const int d2 = actual[2] - wanted[2], d3 = actual[3] - wanted[3];
        close += (unsigned)(d0 + 3) <= 6 && (unsigned)(d1 + 3) <= 6 && (unsigned)(d2 + 3) <= 6 && (unsigned)(d3 + 3) <= 6;
    }
    if (close * 1000 < pixels * 995)
    {
        const std::string stem = PlayerSceneOutputFolder() + "/player_" + name;
        WriteComparisonPNGs(stem, width, height, expected, frame.rgba);
        ADD_FAILURE() << close << " of " << pixels << " pixels within 3 of " << reference << "; pictures in " << stem
                      << "_{expected,actual,difference}.png";
    }
}

// An 8-bit colour of a frame's pixel, and the pixel at (x, y) counted from the bottom left as
// canvases place things.
struct FrameRgb
{
    int r, g, b;
};
inline const uint8_t* PixelFromBottom(const PlayerFrame& frame, int x, int y)
{
    return frame.At(x, frame.height - 1 - y);
}
inline bool NearColour(const uint8_t* p, FrameRgb colour, int within = 3)
{
    return std::abs(p[0] - colour.r) <= within && std::abs(p[1] - colour.g) <= within &&
           std::abs(p[2] - colour.b) <= within;
}

// Whether the pixel at (x, y) from the bottom left is within the tolerance of the colour, as
// expected; the failure names the place and both colours.
inline void ExpectFrameColour(const PlayerFrame& frame, int x, int y, FrameRgb colour, const char* what,
                              int within = 3, bool expected = true)
{
    const uint8_t* p = PixelFromBottom(frame, x, y);
    EXPECT_EQ(NearColour(p, colour, within), expected)
        << what << " at (" << x << ", " << y << "): " << (int)p[0] << ", " << (int)p[1] << ", " << (int)p[2]
        << (expected ? " instead of " : " is ") << colour.r << ", " << colour.g << ", " << colour.b;
}

// A key pressed for one frame and released for the next, through the shell's input source.
inline void PressKey(InputDeviceSource* source, PlayerOnDemoLevel* player, int key)
{
    source->KeyDown(key);
    ShellProcessInput();
    player->Frames(1);
    source->KeyUp(key);
    ShellProcessInput();
    player->Frames(1);
}

// A player on the level fed through the shell's in-process input source, on a clock that
// moves 1/30 s a frame (or the step given, from the reading given): the tests that tap, drag
// and type step it frame by frame. The clock and the source are the process's own again when it
// goes.
class ClockedPlayerWithInput
{
public:
    static constexpr double kFrameSeconds = 1.0 / 30.0;

    ClockedPlayerWithInput(const DemoLevels& levels, int width, int height, double frameSeconds = kFrameSeconds,
                           double clockStart = 100.0, const std::function<void()>& beforeFirstLevel = {},
                           PlayerFolder folder = PlayerFolder::kLevel)
        : m_Clock(clockStart), player(levels, width, height, apple::kRenderingAPIOpenGLES3, beforeFirstLevel, folder),
          m_FrameSeconds(frameSeconds)
    {
        auto owned = std::make_unique<InputDeviceSource>((float)height);
        source = owned.get();
        if (player.Started())
            ShellSetInputSource(std::move(owned));
    }
    ~ClockedPlayerWithInput()
    {
        if (player.Started())
            ShellSetInputSource(nullptr);
    }
    ClockedPlayerWithInput(const ClockedPlayerWithInput&) = delete;
    ClockedPlayerWithInput& operator=(const ClockedPlayerWithInput&) = delete;

    // The clock moved on, the input taken, one frame run.
    void Frame()
    {
        Now() += m_FrameSeconds;
        ShellProcessInput();
        player.Frames(1);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

private:
    static double& Now()
    {
        static double now = 100.0;
        return now;
    }
    static double Clock() { return Now(); }
    // Set before the player starts and cleared after it has stopped.
    struct ClockHold
    {
        explicit ClockHold(double start)
        {
            Now() = start;
            TimeManager::SetRealtimeClock(Clock);
        }
        ~ClockHold() { TimeManager::SetRealtimeClock(nullptr); }
    } m_Clock;

public:
    PlayerOnDemoLevel player;
    InputDeviceSource* source = nullptr;

private:
    double m_FrameSeconds;
};

// The one player of a level's test program: started on the level at its first use and run for
// the first frames, then shared by the program's tests, each going on from where the one before
// left it; null when it did not start.
inline std::unique_ptr<PlayerOnDemoLevel>& ProcessPlayer()
{
    static std::unique_ptr<PlayerOnDemoLevel> player;
    return player;
}
inline PlayerOnDemoLevel* StartedProcessPlayer(const char* level, int width, int height, int firstFrames)
{
    std::unique_ptr<PlayerOnDemoLevel>& player = ProcessPlayer();
    if (player == nullptr)
    {
        player = std::make_unique<PlayerOnDemoLevel>(level, width, height);
        if (player->Started())
            player->Frames(firstFrames);
    }
    return player->Started() ? player.get() : nullptr;
}

// The player program starts the engine this way; the graphics driver loads first.
inline int RunPlayerSceneTests(int argc, char** argv)
{
    PlayerSceneOutputFolder() = std::filesystem::current_path().string();
    apple::LoadGLESDriver();
    EngineProcessSetup();
    SetCommandLineArguments(argc, argv);
    StartScriptRuntime();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The tests of a program with one shared player, which stops when they are done.
inline int RunSharedPlayerSceneTests(int argc, char** argv)
{
    const int result = RunPlayerSceneTests(argc, argv);
    ProcessPlayer().reset();
    return result;
}
