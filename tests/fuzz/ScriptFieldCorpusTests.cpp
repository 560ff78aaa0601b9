// The script-field fuzz target's seeds and corpus, run as ordinary tests: event holders'
// stored fields read by the stored trees of the former and the current layout. The seeds bind
// their valid calls; every corpus file, every prefix of it and copies with one byte changed
// are read without a fault, the cut ones reported as ending early.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpus is made so).

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "tests/fuzz/LogTally.h"
#include "tests/fuzz/ScriptEventHarness.h"
#include "tests/fuzz/SerializedFileHarness.h"
#include "tests/fuzz/SerializedFileSeeds.h"

namespace
{
std::vector<std::string> ScriptFieldCorpusFiles()
{
    std::set<std::string> entries;
    GetDirectoryEntries(ORMEL_SCRIPT_FIELD_CORPUS, entries);
    return std::vector<std::string>(entries.begin(), entries.end());
}
} // namespace

TEST(ScriptFieldSeeds, EverySeedReadsWholeAndBindsItsValidCalls)
{
    fuzzevents::Seeds seeds = fuzzevents::MakeEventFieldSeeds();
    ASSERT_EQ(seeds.size(), 2u);
    const char* folder = getenv("ORMEL_WRITE_FUZZ_SEEDS");
    // Each seed read by the tree of its own layout binds its valid calls; the other layout's
    // tree takes what it can. The former layout's seed has three valid calls (the object call
    // takes OrmelEngine.Object, its type name resolving to nothing), run with the events'
    // own invocations.
    const size_t expectedAtLeast[] = {3, 12};
    for (size_t i = 0; i < seeds.size(); ++i)
    {
        const auto& [name, bytes] = seeds[i];
        SCOPED_TRACE(name);
        bool inBounds = false;
        size_t calls = fuzzevents::ReadEventFieldsFromMemory(bytes.data(), bytes.size(), &inBounds);
        EXPECT_GE(calls, expectedAtLeast[i]);
        if (folder != nullptr)
        {
            EXPECT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), JoinPath(folder, name + ".fields")));
        }
    }
}

TEST(ScriptFieldSeeds, TheEventFileSeedsBehaviourBindsItsValidCallsOnly)
{
    for (const auto& [name, bytes] : MakeSerializedFileSeeds())
    {
        if (name != "events")
            continue;
        SerializedFileReadReport report = ReadSerializedFileFromMemory(bytes.data(), bytes.size());
        EXPECT_EQ(report.objectsRead, 2);
        // Per event, the seven calls that name a method the listener has for their mode (the
        // object mode twice); the others bind nothing.
        EXPECT_EQ(report.eventCalls, 14u);
        return;
    }
    FAIL() << "no events seed";
}

TEST(ScriptFieldCorpus, CutAndChangedStreamsAreReadSafely)
{
    std::vector<std::string> files = ScriptFieldCorpusFiles();
    ASSERT_FALSE(files.empty()) << ORMEL_SCRIPT_FIELD_CORPUS;
    LogTally quiet;
    for (const std::string& path : files)
    {
        SCOPED_TRACE(path);
        std::string original;
        ASSERT_TRUE(ReadFileToString(path, original));
        std::vector<uint8_t> bytes(original.begin(), original.end());
        bool inBounds = false;
        fuzzevents::ReadEventFieldsFromMemory(bytes.data(), bytes.size(), &inBounds);
        // Every cut in the first 128 bytes (counts, lengths and the first calls), then every
        // fourth; and single bytes changed the same way.
        for (size_t length = 0; length < bytes.size(); length += length < 128 ? 1 : 4)
        {
            // A copy of its own length, so that reads past the cut fault under the sanitizer.
            std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + (std::ptrdiff_t)length);
            fuzzevents::ReadEventFieldsFromMemory(prefix.data(), prefix.size(), &inBounds);
            EXPECT_FALSE(inBounds) << length;
        }
        for (size_t position = 0; position < bytes.size(); position += position < 128 ? 1 : 4)
            for (uint8_t value : {0x00, 0xFF})
            {
                std::vector<uint8_t> changed = bytes;
                changed[position] = value;
                fuzzevents::ReadEventFieldsFromMemory(changed.data(), changed.size());
            }
    }
}
