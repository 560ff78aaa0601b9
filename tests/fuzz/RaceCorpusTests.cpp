// The race fuzz target's seeds and corpus as ordinary tests: the good catalogues and tracks go
// through, the bad ones stop with the script exception the game raises for them, and every
// corpus file, every prefix of it and every copy with one byte changed runs without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/race.

#include <gtest/gtest.h>

#include <map>

#include "Runtime/Core/Log/LogMessage.h"
#include "support/GameProcess.h"
#include "tests/fuzz/RaceHarness.h"
#include "tests/fuzz/SeedFiles.h"
#include "tests/fuzz/StoredFormSupport.h"
#include "support/TestMain.h"

namespace race_corpus
{
namespace
{
// The physics kit reports the triggers that are not finite on every run.
class QuietConsole
{
public:
    QuietConsole() { SetConsoleOutputHook([](int, const char*, va_list) { return 0; }); }
    ~QuietConsole() { SetConsoleOutputHook(nullptr); }
};
} // namespace

TEST(RaceFuzzSeeds, GoodInputsGoThroughAndBadOnesRaiseTheirScriptException)
{
    QuietConsole quiet;
    const std::map<std::string, std::string> raised = {
        {"catalogue_short", "ArgumentOutOfRangeException"},
        {"catalogue_no_wheels", "IndexOutOfRangeException"},
        {"catalogue_dots", "ArgumentOutOfRangeException"},
        {"track_none", "IndexOutOfRangeException"},
        {"track_one", "IndexOutOfRangeException"},
        {"track_coincident", "IndexOutOfRangeException"},
        {"track_not_a_number", "OverflowException"},
        {"track_infinite", "OverflowException"},
        {"track_no_spacing", "OverflowException"},
        {"track_negative_spacing", "OverflowException"},
        {"track_tiny_spacing", "OverflowException"},
        {"track_without_triggers", "ArgumentNullException"},
    };
    for (const auto& [name, bytes] : RaceSeeds())
    {
        RaceFuzzReport report = RunRaceInput(bytes.data(), bytes.size());
        auto expected = raised.find(name);
        EXPECT_EQ(report.raised, expected != raised.end() ? expected->second : "") << name;
    }
    RaceFuzzReport square = RunRaceInput(RaceSeeds()[5].second.data(), RaceSeeds()[5].second.size());
    EXPECT_EQ(square.samples, 120);
    RaceFuzzReport catalogue = RunRaceInput(RaceSeeds()[0].second.data(), RaceSeeds()[0].second.size());
    EXPECT_EQ(catalogue.opponents, 5);
    WriteSeedFiles(RaceSeeds(), "race");
}

TEST(RaceFuzzCorpus, CataloguesAndCheckpointSetsRunSafely)
{
    QuietConsole quiet;
    ReadCutAndChangedCorpus(ORMEL_RACE_CORPUS, {0x80, 0x7F, 0xFF},
                            [](const uint8_t* data, size_t size) { RunRaceInput(data, size); });
}

TEST(RaceFuzzSeeds, TheClockTextOfEveryFloatIsEightCharactersOfItsPattern)
{
    const std::map<std::string, std::string> shown = {
        {"clock_lap", "01:23:29"},      {"clock_almost_minute", "00:59:58"}, {"clock_hundred_minutes", "00:00:00"},
        {"clock_negative", "00:00:00"}, {"clock_huge", "00:00:00"},          {"clock_infinite", "00:00:00"},
        {"clock_not_a_number", "00:00:00"}, {"clock_short", "00:00:00"},
    };
    for (const auto& [name, bytes] : RaceClockSeeds())
        EXPECT_EQ(RunRaceClockInput(bytes.data(), bytes.size()), shown.at(name)) << name;
    WriteSeedFiles(RaceClockSeeds(), "race_clock");
}

TEST(RaceFuzzCorpus, EveryClockInputPrintsItsPattern)
{
    ReadCutAndChangedCorpus(ORMEL_RACE_CLOCK_CORPUS, {0x80, 0x7F, 0xFF}, [](const uint8_t* data, size_t size) {
        std::string text = RunRaceClockInput(data, size);
        EXPECT_TRUE(IsRaceClockText(text)) << text;
    });
}

} // namespace race_corpus

ORMEL_TEST_MAIN(int argc, char** argv)
{
    ormel::support::StartGameTestProcess(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    ormel::support::EndGameProcess();
    return result;
}
