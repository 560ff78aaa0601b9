// The circuit-list fuzz target's seeds and corpus as ordinary tests: each seed gives its number
// of candidates, and every corpus file, every prefix of it and every copy with one byte changed
// runs without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/circuit_list.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/GameProcess.h"
#include "tests/fuzz/CircuitListHarness.h"
#include "tests/fuzz/SeedFiles.h"
#include "support/TestMain.h"

TEST(CircuitListSeeds, EachSeedGivesItsCandidates)
{
    const std::map<std::string, int> candidates = {{"three_lines_one_empty", 2}, {"crlf_and_final_feed", 2},
                                                   {"lone_returns", 1},          {"spaces_kept", 2},
                                                   {"empty", 0},                 {"bad_utf8", 2}};
    for (const auto& [name, bytes] : CircuitListSeeds())
    {
        SCOPED_TRACE(name);
        CircuitListReport report = RunCircuitListInput(bytes.data(), bytes.size());
        EXPECT_EQ(report.fault, "");
        ASSERT_EQ(candidates.count(name), 1u);
        EXPECT_EQ(report.candidates, candidates.at(name));
    }
    WriteSeedFiles(CircuitListSeeds(), "circuit_list");
}

TEST(CircuitListCorpus, CutAndChangedListsRunWithoutAFault)
{
    int faults = 0;
    int files = ReplayCorpusFiles(ORMEL_CIRCUIT_LIST_CORPUS, [&](const uint8_t* data, size_t size) {
        CircuitListReport report = RunCircuitListInput(data, size);
        if (!report.fault.empty() && ++faults <= 5)
            ADD_FAILURE() << report.fault << " (" << size << " bytes)";
    });
    EXPECT_GT(files, 0) << ORMEL_CIRCUIT_LIST_CORPUS;
    EXPECT_EQ(faults, 0);
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    ormel::support::StartGameTestProcess(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    ormel::support::EndGameProcess();
    return result;
}
