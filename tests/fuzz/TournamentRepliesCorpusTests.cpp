// The weekly tournaments' and trophies' replies fuzz target's seeds and corpus as ordinary tests: each seed
// has its outcome, and every corpus file, every prefix of it and every copy with one byte
// changed runs without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/tournament_replies.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/GameProcess.h"
#include "tests/fuzz/SeedFiles.h"
#include "tests/fuzz/TournamentRepliesHarness.h"
#include "support/TestMain.h"

TEST(TournamentRepliesSeeds, EachSeedHasItsOutcome)
{
    // Of a frame's three grid rows, how many show a name; of the rewards, how many are handed over.
    const std::map<std::string, int> named = {{"ranking_two_rows", 2},      {"ranking_no_users", 0},
                                              {"ranking_zero_rows", 0},     {"ranking_eighty_rows", 3},
                                              {"ranking_fields_not_numbers", 1}, {"ranking_markup_name", 1},
                                              {"last_week_eighty_rows", 3},
                                              // Of a trophy ranking, how many of the list's three rows it fills.
                                              {"trophy_ranking_more_rows_than_the_list", 3},
                                              {"trophy_ranking_not_numbers", 2},
                                              {"hub_trophy_ranking_more_rows_than_the_list", 3},
                                              {"trophy_ranking_an_object", 0}};
    // A reward list with a member of another type or beyond 32 bits is refused whole.
    const std::map<std::string, int> rewards = {{"rewards_three", 3}, {"rewards_series_out_of_range", 0},
                                                {"rewards_fields_not_numbers", 0}, {"rewards_none", 0},
                                                {"rewards_empty", 0}};
    for (const auto& [name, bytes] : TournamentRepliesSeeds())
    {
        SCOPED_TRACE(name);
        TournamentRepliesReport report = RunTournamentRepliesInput(bytes.data(), bytes.size());
        EXPECT_EQ(report.fault, "");
        if (named.count(name) != 0)
        {
            EXPECT_EQ(report.named, named.at(name));
        }
        if (rewards.count(name) != 0)
        {
            EXPECT_EQ(report.rewards, rewards.at(name));
        }
    }
    WriteSeedFiles(TournamentRepliesSeeds(), "tournament_replies");
}

TEST(TournamentRepliesCorpus, CutAndChangedRepliesRunWithoutAFault)
{
    int faults = 0;
    int files = ReplayCorpusFiles(ORMEL_TOURNAMENT_REPLIES_CORPUS, [&](const uint8_t* data, size_t size) {
        TournamentRepliesReport report = RunTournamentRepliesInput(data, size);
        if (!report.fault.empty() && ++faults <= 5)
            ADD_FAILURE() << report.fault << " (" << size << " bytes)";
    });
    EXPECT_GT(files, 0) << ORMEL_TOURNAMENT_REPLIES_CORPUS;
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
