// Quality settings: the default levels, repairs of read levels, the remembered level and
// what applying a level hands on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "platform/apple/UserDefaults.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Gives each test its own preferences file, in a temporary folder named after the process ID so
// that test processes running together do not share it. Afterwards the folder is removed and the
// global hooks go back to their defaults, which matters because a test's hooks write to its static
// variables.
class QualityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("ormel-quality-" + std::to_string(getpid()));
        apple::SetUserDefaultsPath((folder / "UserDefaults").string());
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        GetQualityApplyHooks() = QualityApplyHooks();
    }
    std::filesystem::path folder;
};
}

TEST_F(QualityTest, DefaultLevelsWithGoodCurrent)
{
    QualitySettings settings(kMemBaseObject);
    settings.Reset();
    std::vector<std::string> names = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    EXPECT_EQ(names, settings.GetQualityLevelNames());
    // Index 3 is "Good" in the list above, so the distance of 40 below belongs to that level.
    EXPECT_EQ(3, settings.GetCurrentIndex());
    EXPECT_EQ(40.0f, settings.GetCurrent().shadowDistance);
    EXPECT_EQ(4096, settings.GetLevels()[5].particleRaycastBudget);
    EXPECT_TRUE(settings.GetLevels()[3].softVegetation);
}

TEST_F(QualityTest, ReadLevelsAreRepaired)
{
    QualitySettings source(kMemBaseObject);
    source.Reset();
    // A reference into the source's own list, so the bad values set here are the ones written to
    // the stream.
    QualitySetting& level = source.GetLevels()[0];
    level.shadowCascades = 3;
    level.antiAliasing = 5;
    level.blendWeights = 3;
    level.shadowDistance = -4.0f;
    level.lodBias = -1.0f;
    level.textureQuality = 12;
    source.GetLevels()[1].antiAliasing = 3;
    source.GetLevels()[2].antiAliasing = 9;
    source.GetLevels()[3].antiAliasing = 1;
    ByteBuffer stream = WriteStream(source);

    QualitySettings read(kMemBaseObject);
    EXPECT_EQ(stream.size(), ReadStream(read, stream));
    // The repair is asked for explicitly after the read. Anti-aliasing goes down to the nearest of
    // 0, 2, 4 and 8, so 5 becomes 4, 3 becomes 2, 9 becomes 8 and 1 becomes 0. Negative distances
    // and biases become 0, and texture quality 12 becomes 10.
    read.CheckConsistency();
    const QualitySetting& repaired = read.GetLevels()[0];
    EXPECT_EQ(2, repaired.shadowCascades);
    EXPECT_EQ(4, repaired.antiAliasing);
    EXPECT_EQ(2, repaired.blendWeights);
    EXPECT_EQ(0.0f, repaired.shadowDistance);
    EXPECT_EQ(0.0f, repaired.lodBias);
    EXPECT_EQ(10, repaired.textureQuality);
    EXPECT_EQ(2, read.GetLevels()[1].antiAliasing);
    EXPECT_EQ(8, read.GetLevels()[2].antiAliasing);
    EXPECT_EQ(0, read.GetLevels()[3].antiAliasing);
    // The repair must leave the chosen level and the names as they were.
    EXPECT_EQ(3, read.GetCurrentIndex());
    EXPECT_EQ("Fastest", read.GetQualityLevelNames()[0]);
}

TEST_F(QualityTest, AnEmptyListBecomesOneGoodLevel)
{
    QualitySettings settings(kMemBaseObject);
    settings.Reset();
    settings.GetLevels().clear();
    // The current index was 3 after Reset, which lies outside a list of one, so the repair has to
    // bring it to 0 as well as add the level.
    settings.CheckConsistency();
    ASSERT_EQ(1u, settings.GetLevels().size());
    EXPECT_EQ("Good", settings.GetQualityLevelNames()[0]);
    EXPECT_EQ(2, settings.GetCurrent().pixelLightCount);
    EXPECT_EQ(0, settings.GetCurrentIndex());
}

TEST_F(QualityTest, RememberedLevelIsRestoredWithinTheList)
{
    struct Case
    {
        int stored, current;
    } cases[] = {{9, 5}, {-1, 0}, {2, 2}};
    for (const Case& c : cases)
    {
        // Has to be stored before AfterLoad, which picks the remembered level up. With six levels
        // 9 is limited to 5 and -1 to 0, while 2 is used as it is.
        PlayerPrefsSetInt("OrmelGraphicsQuality", c.stored);
        QualitySettings settings(kMemBaseObject);
        settings.Reset();
        settings.AfterLoad(kAfterLoadFromDisk);
        EXPECT_EQ(c.current, settings.GetCurrentIndex()) << c.stored;
    }
    // With nothing remembered, the index set by Reset, 3, has to stay.
    apple::RemoveAllUserDefaults();
    QualitySettings settings(kMemBaseObject);
    settings.Reset();
    settings.AfterLoad(kAfterLoadFromDisk);
    EXPECT_EQ(3, settings.GetCurrentIndex());
}

TEST_F(QualityTest, SettingALevelAppliesItAndRemembersIt)
{
    // Static because the hooks below are lambdas without captures.
    static int anisotropic, textureLimit, maximumLOD;
    static float bias;
    QualityApplyHooks& hooks = GetQualityApplyHooks();
    hooks.setAnisotropicFilteringMode = [](int mode) { anisotropic = mode; };
    hooks.setMasterTextureLimit = [](int limit) { textureLimit = limit; };
    hooks.setLODBias = [](float value) { bias = value; };
    hooks.setMaximumLODLevel = [](int level) { maximumLOD = level; };

    QualitySettings settings(kMemBaseObject);
    settings.Reset();
    // The limit set here reaches the hook as the maximum LOD level when level 0 is applied.
    settings.SetStrippedMaximumLODLevel(2);
    settings.SetQualityLevel(0, false);
    EXPECT_EQ(0, anisotropic);
    EXPECT_EQ(1, textureLimit);
    EXPECT_FLOAT_EQ(0.3f, bias);
    EXPECT_EQ(2, maximumLOD);
    // The -5 is the answer for a missing entry, so reading 0 proves that the level was written.
    EXPECT_EQ(0, PlayerPrefsGetInt("OrmelGraphicsQuality", -5));

    // At the top the level stays, and is still written and applied.
    settings.SetQualityLevel(5, false);
    // Both the bias and the stored level are spoiled first, so the values expected below must come
    // from a new apply and a new write. The request is for level 6, which is limited to 5.
    bias = 0.0f;
    PlayerPrefsSetInt("OrmelGraphicsQuality", 1);
    settings.SetQualityLevel(settings.GetCurrentIndex() + 1, false);
    EXPECT_EQ(5, settings.GetCurrentIndex());
    EXPECT_EQ(5, PlayerPrefsGetInt("OrmelGraphicsQuality", -5));
    EXPECT_FLOAT_EQ(2.0f, bias);
}

TEST_F(QualityTest, ExpensiveChangesReRequestTheResolution)
{
    CreateScreenManager();
    auto& screen = static_cast<ScreenManagerIPhone&>(GetScreenManager());
    screen.SetShellSize(640, 1136);
    QualitySettings settings(kMemBaseObject);
    settings.Reset();

    // Going from 3 to 4 without allowing expensive changes must leave no resolution change
    // pending. The same step back with true asks for the current 640 by 1136 again.
    settings.SetQualityLevel(4, false);
    EXPECT_FALSE(screen.ApplyPendingResolutionChange());
    settings.SetQualityLevel(3, true);
    EXPECT_EQ(640, screen.GetRequestedWidth());
    EXPECT_EQ(1136, screen.GetRequestedHeight());
    EXPECT_EQ(0, screen.GetRequestedFullscreen());
    EXPECT_EQ(60, screen.GetRequestedRefreshRate());
    // Applying uses the pending change up, so the later check for none concerns only the step from
    // 4 to 5.
    EXPECT_TRUE(screen.ApplyPendingResolutionChange());
    // Same anti-aliasing and vertical sync: nothing to redo.
    settings.SetQualityLevel(4, false);
    settings.SetQualityLevel(5, true);
    EXPECT_FALSE(screen.ApplyPendingResolutionChange());
    // The screen manager is global and was created by this test, so it is released here.
    ReleaseScreenManager();
}
