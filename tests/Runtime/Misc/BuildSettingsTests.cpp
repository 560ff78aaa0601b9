// Build settings: level files by scene index, scene look-up by name, the stored form.

#include <gtest/gtest.h>

#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Misc/BuildSettings.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Runs AfterLoad once the list is filled, as a load from disk would, so the look-ups below work on
// settings in their loaded state.
void SetLevels(BuildSettings& settings, std::initializer_list<const char*> levels)
{
    settings.levels.clear();
    for (const char* level : levels)
        settings.levels.emplace_back(level);
    settings.AfterLoad(kAfterLoadFromDisk);
}
}

TEST(BuildSettings, ScenesMapToMainDataThenNumberedLevelFiles)
{
    BuildSettings settings(kMemBaseObject);
    SetLevels(settings, {"Scenes/Menu.scene", "Race/Track1.scene", "Race/Track2.scene"});
    // Index 0 is the main data file and index n above it is "level" with n - 1, so scene 2 gives
    // "level1". An index equal to the scene count, or a negative one, gives an empty name.
    EXPECT_EQ("mainData", settings.GetLevelDataFileName(0));
    EXPECT_EQ("level0", settings.GetLevelDataFileName(1));
    EXPECT_EQ("level1", settings.GetLevelDataFileName(2));
    EXPECT_EQ("", settings.GetLevelDataFileName(3));
    EXPECT_EQ("", settings.GetLevelDataFileName(-1));
    EXPECT_EQ("Track1", settings.GetLevelNameAt(1));
    EXPECT_EQ("", settings.GetLevelNameAt(3));
}

TEST(BuildSettings, FindsScenesByWholeNameInAnyLetterCase)
{
    BuildSettings settings(kMemBaseObject);
    SetLevels(settings, {"Scenes/Menu.scene", "Race/Track1.scene", "Old/Track1.scene"});
    // "Track1" ends two of the paths, at 1 and 2, and the lower index wins. A folder, an extension
    // or a mere prefix in the name makes it match nothing.
    struct Case
    {
        const char* name;
        int index;
    } cases[] = {{"track1", 1}, {"TRACK1", 1}, {"Menu", 0}, {"Race/Track1", -1}, {"Track1.scene", -1}, {"Track", -1}, {"", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.index, settings.FindLevelIndexByName(c.name)) << c.name;
}

TEST(BuildSettings, AnEmptyBuildHasTheOneSceneOfMainData)
{
    BuildSettings settings(kMemBaseObject);
    SetLevels(settings, {});
    ASSERT_EQ(1, settings.GetLevelCount());
    EXPECT_EQ("mainData", settings.GetLevelDataFileName(0));
    // The one scene of an empty build has an empty name, so here the empty name is found at 0,
    // while a build with scenes answers -1.
    EXPECT_EQ(0, settings.FindLevelIndexByName(""));
    EXPECT_EQ("", settings.GetLevelNameAt(0));
}

TEST(BuildSettings, NewSettingsCarryTheDefaultVersion)
{
    BuildSettings settings(kMemBaseObject);
    EXPECT_EQ("1.6.0", std::string(settings.m_Version.c_str()));
    EXPECT_EQ((int32_t)0x01608000, settings.versionNumber);
    EXPECT_TRUE(settings.enableDynamicBatching);
    EXPECT_TRUE(settings.usesOnMouseEvents);
    EXPECT_FALSE(settings.hasOculusPlugin);
}

TEST(BuildSettings, StoredFormReadsBackExactly)
{
    BuildSettings source(kMemBaseObject);
    source.levels = {"A/One.scene", "B/Two.scene", "C/Three.scene"};
    // The bytes run 1, 8, 15 up to 71, all different and none zero, so a byte lost or moved in the
    // stream can't go unnoticed.
    for (int i = 0; i < 11; ++i)
        source.reservedFlags[i] = (uint8_t)(i * 7 + 1);
    source.isDebugBuild = false;
    source.m_Version = "4.6.3p1";
    source.m_AuthToken = "token";
    source.runtimeClassHashes = {{114, 0xdeadbeefu}, {1, 7u}};
    ByteBuffer stream = WriteStream(source);

    // The levels, the reserved bytes with the four flags padded to 4, two strings, the table.
    size_t levelBytes = 4 + (4 + 12) + (4 + 12) + (4 + 16);
    // Text is padded to 4: the paths of 11, 11 and 13 characters take 12, 12 and 16 bytes, each
    // after a 4-byte length. The sum is 56 + 16 + 12 + 12 + 20 = 116.
    EXPECT_EQ(levelBytes + 16 + (4 + 8) + (4 + 8) + 4 + 2 * 8, stream.size());

    BuildSettings read(kMemBaseObject);
    EXPECT_EQ(stream.size(), ReadStream(read, stream));
    read.AfterLoad(kAfterLoadFromDisk);
    ASSERT_EQ(3, read.GetLevelCount());
    EXPECT_EQ("Three", read.GetLevelNameAt(2));
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(source.reservedFlags[i], read.reservedFlags[i]);
    EXPECT_FALSE(read.isDebugBuild);
    EXPECT_TRUE(read.usesOnMouseEvents);
    EXPECT_EQ("token", std::string(read.m_AuthToken.c_str()));
    EXPECT_EQ(source.runtimeClassHashes, read.runtimeClassHashes);
    // The stream has no room for the number, so it must come from the version text that was read.
    EXPECT_EQ((int32_t)ParseVersionString("4.6.3p1"), read.versionNumber);
    EXPECT_EQ(ToVector(stream), ToVector(WriteStream(read)));
}
