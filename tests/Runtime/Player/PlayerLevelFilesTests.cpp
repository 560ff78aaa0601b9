// The files of a level asked for by name or index, the loaded level's name, and the
// native rendering plug-ins.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/LevelFiles.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Player/RenderingPlugins.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Checks how a level asked for by name or index becomes its files, what the loaded level is
// called, and how rendering plug-ins are called. The fixture points the base folder at a temporary
// directory with two level files and lists three scenes, so Garage is in the build settings but
// has no file. SetUp saves the process-wide state that the tests change and TearDown puts it back.
// The plug-in test works without the fixture: it swaps the graphics device and reads the order of
// the callbacks from one shared list.
class LevelFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Scenes 0 to 2; the file of scene 2 is not in the data folder.
        ByteBuffer byte;
        byte.push_back(1);
        for (const char* file : {"mainData", "level0"})
            ASSERT_TRUE(RegularFileExists(m_Folder.Write(file, byte)));
        m_OldBase = GetBaseFolderPath();
        SetBaseFolderPath(m_Folder.path);
        BuildSettings& build = GetBuildSettings();
        m_OldLevels = build.levels;
        build.levels = {EngineString("Assets/Main.ormel"), EngineString("Assets/Race.ormel"),
                        EngineString("Assets/Garage.ormel")};
        // The list is assigned directly, so AfterLoad is run by hand once the levels are in place,
        // here and again in TearDown.
        build.AfterLoad(kAfterLoadDefault);
        m_OldState = GetLevelLoadState();
    }
    void TearDown() override
    {
        GetLevelLoadState() = m_OldState;
        GetBuildSettings().levels = m_OldLevels;
        GetBuildSettings().AfterLoad(kAfterLoadDefault);
        SetBaseFolderPath(m_OldBase);
    }

    TemporaryDirectory m_Folder;
    std::string m_OldBase;
    std::vector<EngineString> m_OldLevels;
    LevelLoadState m_OldState;
};
} // namespace

TEST_F(LevelFilesTest, ALevelByNameOrIndexIsItsFileAndSharedAssetsWhenTheFileIsThere)
{
    // Makes Arena known to the persistent manager, although it has neither a scene in the build
    // settings nor a file in the folder.
    GetPersistentManager().IndexForPath("BuildPlayer-Arena", true);
    struct Case
    {
        const char* name;
        int index;
        bool found;
        const char* level;
        const char* shared;
        int levelIndex;
    };
    // Scene 0 lives in mainData and scene n in level n-1, with sharedassets n: "Race" is scene 1,
    // so level0 and sharedassets1. Names match without regard to case, and a given index wins over
    // the name, as "Main" with 1 shows. Arena has files but no build index, hence -1.
    const Case cases[] = {
        {"Race", -1, true, "level0", "sharedassets1.assets", 1},
        {"race", -1, true, "level0", "sharedassets1.assets", 1},
        {"", 0, true, "mainData", "sharedassets0.assets", 0},
        {"Main", 1, true, "level0", "sharedassets1.assets", 1},
        {"Arena", -1, true, "BuildPlayer-Arena", "BuildPlayer-Arena.sharedAssets", -1},
        {"Garage", -1, false, "", "", -1},
        {"Nowhere", -1, false, "", "", -1},
        {"", 7, false, "", "", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.index));
        LogRecorder log;
        // The outputs start with stale values, so the failing cases prove that they are
        // overwritten: empty names and -1 instead of 42.
        std::string level = "old";
        std::string shared = "old";
        int levelIndex = 42;
        EXPECT_EQ(ResolveLevelFiles(c.name, c.index, level, shared, levelIndex), c.found);
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(shared, c.shared);
        EXPECT_EQ(levelIndex, c.levelIndex);
        if (c.found)
            EXPECT_TRUE(log.Empty()) << log.Texts();
        else
        {
            ASSERT_EQ(log.Count(), 1u);
            // The message carries the index that was asked for, or the one the name led to: 2 for
            // Garage, -1 for Nowhere and 7 for the index without a scene.
            int index = c.index == -1 ? (std::string(c.name) == "Garage" ? 2 : -1) : c.index;
            EXPECT_EQ(log.GetMessages()[0].text,
                      "Level '" + std::string(c.name) + "' (" + std::to_string(index) +
                          ") couldn't be loaded because it has not been added to the build settings.\nTo add a "
                          "level to the build settings use the menu File->Build Settings...");
            EXPECT_EQ(log.GetMessages()[0].mode, kLogModeError);
        }
    }
    // The three failing cases that ran after Arena did not clear the pending name.
    EXPECT_EQ(GetLevelLoadState().pendingLevelName, "Arena") << "the bundle level waits to be loaded";
}

TEST_F(LevelFilesTest, TheLoadedLevelNameIsTheBuildScenesOrTheBundleLevels)
{
    LevelLoadState& state = GetLevelLoadState();
    state.loadedLevelName = "Arena";
    state.loadedFromBundle = false;
    state.currentLevel = 1;
    EXPECT_EQ(GetLoadedLevelName(), "Race");
    // Without a build index the stored name "Arena" counts only when the level came from a bundle.
    state.currentLevel = -1;
    EXPECT_EQ(GetLoadedLevelName(), "");
    state.loadedFromBundle = true;
    EXPECT_EQ(GetLoadedLevelName(), "Arena");
    // A valid build index wins even while loadedFromBundle is still true.
    state.currentLevel = 0;
    EXPECT_EQ(GetLoadedLevelName(), "Main");
}

namespace
{
std::vector<std::string> s_PluginCalls;

// Writes the bracket calls into the list the plug-in callbacks use, then passes them on to the
// base class, whose own call log is checked as well.
class BracketDevice : public RecordingGfxDevice
{
public:
    BracketDevice() : RecordingGfxDevice(kGfxRendererOpenGLES30) {}
    void BeginExternalCalls() override
    {
        s_PluginCalls.push_back("begin");
        RecordingGfxDevice::BeginExternalCalls();
    }
    void EndExternalCalls() override
    {
        s_PluginCalls.push_back("end");
        RecordingGfxDevice::EndExternalCalls();
    }
    void* GetNativeDevicePointer() override { return this; }
};
} // namespace

TEST(RenderingPlugins, DeviceEventsAtRegistrationAndRenderEventsInOrderInsideTheBracket)
{
    ClearRenderingPlugins();
    s_PluginCalls.clear();
    static void* s_DeviceSeen = nullptr;
    auto deviceEvent = [](void* device, int type, int event) {
        s_DeviceSeen = device;
        s_PluginCalls.push_back("device " + std::to_string(type) + " " + std::to_string(event));
    };
    GfxDevice* startupDevice = PeekGfxDevice();

    // Without a device: no device event, and render events do nothing.
    SetGfxDevice(nullptr);
    // Registered without a device, this plug-in adds no device event; the single one in the
    // expected list belongs to the second registration.
    RegisterRenderingPlugin(nullptr, deviceEvent, [](int id) { s_PluginCalls.push_back("a" + std::to_string(id)); });
    DispatchPluginRenderEvent(1);
    EXPECT_TRUE(s_PluginCalls.empty());

    // The device's plug-in event reaches the dispatch that start-up installed.
    BracketDevice device;
    SetGfxDevice(&device);
    RegisterRenderingPlugin(nullptr, deviceEvent, nullptr);
    EXPECT_EQ(s_DeviceSeen, &device);
    // The second plug-in has no render callback and gets no bracket of its own: event 5 runs a5
    // and b5, each between its own begin and end.
    RegisterRenderingPlugin(nullptr, nullptr, [](int id) { s_PluginCalls.push_back("b" + std::to_string(id)); });
    device.InsertPluginEvent(5);
    EXPECT_EQ(s_PluginCalls, (std::vector<std::string>{"device 11 0", "begin", "a5", "end", "begin", "b5", "end"}));
    // The device state is invalidated inside each bracket and once more after it, before the next
    // plug-in is called.
    EXPECT_EQ(device.GetCalls().Names(),
              (std::vector<std::string>{"InsertPluginEvent", "BeginExternalCalls", "InvalidateState", "EndExternalCalls",
                                        "InvalidateState", "BeginExternalCalls", "InvalidateState", "EndExternalCalls",
                                        "InvalidateState"}));

    // The bracket device lives on the stack, so the start-up's device must be current again before
    // the test returns.
    SetGfxDevice(startupDevice);
    ClearRenderingPlugins();
}
