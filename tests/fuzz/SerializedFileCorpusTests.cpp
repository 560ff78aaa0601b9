// The serialized-file fuzz target's seeds and corpus, run as ordinary tests: the seeds open
// and read every object, and every corpus file, every prefix of it and every copy with one
// early byte changed is refused or read without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpus is made so).

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <set>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "tests/fuzz/SerializedFileHarness.h"
#include "tests/fuzz/SerializedFileSeeds.h"

namespace
{
int Swallow(int, const char*, va_list)
{
    return 0;
}

// Damaged files report on every read: keep the console quiet while they do.
class QuietConsole
{
public:
    QuietConsole() { SetConsoleOutputHook(Swallow); }
    ~QuietConsole() { SetConsoleOutputHook(nullptr); }
};

std::vector<std::string> SerializedFileCorpusFiles()
{
    std::set<std::string> entries;
    GetDirectoryEntries(ORMEL_SERIALIZED_FILE_CORPUS, entries);
    return std::vector<std::string>(entries.begin(), entries.end());
}

void ExpectConsistent(const SerializedFileReadReport& report)
{
    EXPECT_LE(report.objectsRead, report.objects);
    if (!report.opened)
    {
        EXPECT_EQ(report.objects, 0);
    }
}
}

TEST(SerializedFileSeeds, EverySeedOpensAndReadsEveryObject)
{
    SerializedFileSeeds seeds = MakeSerializedFileSeeds();
    ASSERT_FALSE(seeds.empty());
    const char* folder = getenv("ORMEL_WRITE_FUZZ_SEEDS");
    for (const auto& [name, bytes] : seeds)
    {
        SCOPED_TRACE(name);
        SerializedFileReadReport report = ReadSerializedFileFromMemory(bytes.data(), bytes.size());
        EXPECT_TRUE(report.opened);
        EXPECT_GT(report.objects, 0);
        EXPECT_EQ(report.objectsRead, report.objects);
        EXPECT_EQ(report.nonFiniteStyleResults, 0u);
        // Both skins register their twenty built-in styles; the second adds its custom ones
        // ("x" once, "" once: later duplicates replace earlier ones).
        if (name == "gui_skins")
        {
            EXPECT_EQ(report.skinStyles, 20u + 22u);
        }
        // Of the crowded atlas's names "btn", "btn big" and "Sprite" (its null entry stored as
        // a default record) are found; the legacy one has no material to convert its records
        // with.
        if (name == "ui_atlases")
        {
            EXPECT_EQ(report.atlasSprites, 3u);
        }
        // Five atlas and five engine sprite widgets, all asked to draw: the atlas's tiles of
        // nothing and its huge records draw something, bounded by the draw call's limit.
        // Three fonts: of the bitmap font's 'A' (the first of two), 'B', 'V', the index past the
        // code units, -1 and 0 (its null glyph is stored as an empty one), and the atlas font's
        // 'a' and ':'.
        if (name == "ui_fonts")
        {
            EXPECT_EQ(report.fonts, 3u);
            EXPECT_EQ(report.fontGlyphs, 8u);
        }
        if (name == "ui_sprites")
        {
            EXPECT_EQ(report.spriteWidgets, 10u);
            EXPECT_GT(report.spriteVertices, 0u);
            EXPECT_LE(report.spriteVertices, 10u * 65000u);
        }
        if (folder != nullptr)
        {
            EXPECT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), JoinPath(folder, name + ".serialized")));
        }
    }
}

TEST(SerializedFileSeeds, DamagedObjectsAreRefusedAndTheRestRead)
{
    const char* folder = getenv("ORMEL_WRITE_FUZZ_SEEDS");
    QuietConsole quiet;
    for (const auto& [name, bytes] : MakeDamagedSerializedFiles())
    {
        SCOPED_TRACE(name);
        SerializedFileReadReport report = ReadSerializedFileFromMemory(bytes.data(), bytes.size());
        EXPECT_TRUE(report.opened);
        EXPECT_GT(report.objectsRead, 0);
        EXPECT_LT(report.objectsRead, report.objects);
        if (folder != nullptr)
        {
            EXPECT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), JoinPath(folder, name + ".serialized")));
        }
    }
}

TEST(SerializedFileCorpus, EveryFileIsReadFromMemoryAndFromDisk)
{
    std::vector<std::string> files = SerializedFileCorpusFiles();
    ASSERT_FALSE(files.empty()) << ORMEL_SERIALIZED_FILE_CORPUS;
    QuietConsole quiet;
    for (const std::string& path : files)
    {
        SCOPED_TRACE(path);
        std::string bytes;
        ASSERT_TRUE(ReadFileToString(path, bytes));
        SerializedFileReadReport fromMemory =
            ReadSerializedFileFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        SerializedFileReadReport fromDisk = ReadSerializedFileFromDisk(path);
        ExpectConsistent(fromMemory);
        EXPECT_EQ(fromDisk.opened, fromMemory.opened);
        EXPECT_EQ(fromDisk.objects, fromMemory.objects);
        EXPECT_EQ(fromDisk.objectsRead, fromMemory.objectsRead);
    }
}

TEST(SerializedFileCorpus, CutAndChangedFilesAreRefusedOrReadSafely)
{
    QuietConsole quiet;
    for (const std::string& path : SerializedFileCorpusFiles())
    {
        SCOPED_TRACE(path);
        std::string original;
        ASSERT_TRUE(ReadFileToString(path, original));
        std::vector<uint8_t> bytes(original.begin(), original.end());
        for (size_t length = 0; length < bytes.size(); ++length)
        {
            // A copy of its own length, so that reads past the cut fault under the sanitizer.
            std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + (std::ptrdiff_t)length);
            SerializedFileReadReport report = ReadSerializedFileFromMemory(prefix.data(), prefix.size());
            ExpectConsistent(report);
            EXPECT_FALSE(report.opened && length < 20);
        }
        for (size_t position = 0; position < std::min<size_t>(bytes.size(), 160); ++position)
            for (uint8_t value : {0x00, 0x7F, 0x80, 0xFF})
            {
                std::vector<uint8_t> changed = bytes;
                changed[position] = value;
                ExpectConsistent(ReadSerializedFileFromMemory(changed.data(), changed.size()));
            }
    }
}
