// The cups' replies fuzz target's seeds and corpus as ordinary tests: each seed has its one
// outcome, and every corpus file, every prefix of it and every copy with one byte changed runs
// without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/cup_replies.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingStackTrace.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "support/GameProcess.h"
#include "tests/fuzz/CupRepliesHarness.h"
#include "tests/fuzz/LogTally.h"
#include "tests/fuzz/SeedFiles.h"
#include "support/TestMain.h"

TEST(CupRepliesSeeds, EachSeedHasItsOneOutcome)
{
    // Of the rankings, those that read whole are taken; the others count as a failed try: dates
    // that do not read, a week already over, a circuit beyond 32 bits, groups that are lists and
    // rows whose names and times are of other types. Rows that leave members out are taken.
    const std::map<std::string, bool> taken = {
        {"ranking", true},           {"ranking_missing_members", false}, {"ranking_dates_as_numbers", false},
        {"ranking_dates_out_of_range", false}, {"ranking_week_over", false}, {"ranking_trace_zero", true},
        {"ranking_trace_negative", true}, {"ranking_trace_huge", false},  {"ranking_deep", false},
        {"ranking_groups_unequal", true}, {"ranking_missing_names_and_times", false}, {"ranking_many_rows", true}};
    // A reward list with a member of another type is refused whole.
    const std::map<std::string, int> rewards = {{"rewards", 0},         {"rewards_missing_members", 0},
                                                {"rewards_not_a_list", 0}, {"rewards_none", 0},
                                                {"not_json", 0}, {"rewards_odd_places", 3}};
    for (const auto& [name, bytes] : CupRepliesSeeds())
    {
        SCOPED_TRACE(name);
        CupRepliesReport report = RunCupRepliesInput(bytes.data(), bytes.size());
        EXPECT_EQ(report.fault, "");
        if (taken.count(name) != 0)
        {
            EXPECT_EQ(report.taken, taken.at(name));
        }
        if (rewards.count(name) != 0)
        {
            EXPECT_EQ(report.rewards, rewards.at(name));
        }
    }
    // The seed ranking's rows: one in the first serie, three numbered across the second's
    // groups, none for the other three cups.
    std::vector<uint8_t> ranking = CupRepliesSeeds()[0].second;
    EXPECT_EQ(RunCupRepliesInput(ranking.data(), ranking.size()).rows, 4);
    // Groups of 4, 1 and 6 rows give 6 (the later groups add only past the count read); a list
    // holds at most its cap.
    for (const auto& [name, rows] : {std::pair{"ranking_groups_unequal", 6}, std::pair{"ranking_many_rows", 100}})
        for (const auto& [seed, bytes] : CupRepliesSeeds())
            if (std::string(seed) == name)
            {
                EXPECT_EQ(RunCupRepliesInput(bytes.data(), bytes.size()).rows, rows) << name;
            }
    WriteSeedFiles(CupRepliesSeeds(), "cup_replies");
}

TEST(CupRepliesCorpus, CutAndChangedRepliesRunWithoutAFault)
{
    int faults = 0;
    int files = ReplayCorpusFiles(ORMEL_CUP_REPLIES_CORPUS, [&](const uint8_t* data, size_t size) {
        CupRepliesReport report = RunCupRepliesInput(data, size);
        if (!report.fault.empty() && ++faults <= 5)
            ADD_FAILURE() << report.fault << " (" << size << " bytes)";
    });
    EXPECT_GT(files, 0) << ORMEL_CUP_REPLIES_CORPUS;
    EXPECT_EQ(faults, 0);
}

namespace cup_replies_corpus
{
int s_TracesAsked = 0;
void CountTraceRequest(std::string&, std::string&, std::string&, int, std::string&, int&, uint32_t, int)
{
    ++s_TracesAsked;
}
} // namespace cup_replies_corpus

// The harnesses' log sink: every message counted, the errors' texts kept (the faults they
// report), and the stack-trace callback off while it lives and back after.
TEST(CupRepliesLog, TheTallyCountsKeepsErrorsAndSetsTheTraceCallbackBack)
{
    using cup_replies_corpus::s_TracesAsked;
    SetReportLogCallback(cup_replies_corpus::CountTraceRequest);
    s_TracesAsked = 0;
    {
        LogTally log;
        log.SuspendStackTraces(cup_replies_corpus::CountTraceRequest);
        ReportLogMessage("a line", 0, "", 1, kLogModeInfo, 0, 0);
        ReportLogMessage("a warning", 0, "", 2, kLogModeWarning, 0, 0);
        ReportLogMessage("an error", 0, "", 3, kLogModeError, 0, 0);
        ReportLogMessage("an exception", 0, "", 4, kLogModeException, 0, 0);
        EXPECT_EQ(log.Count(), 4u);
        EXPECT_EQ(log.Errors(), (std::vector<std::string>{"an error", "an exception"}));
        EXPECT_EQ(s_TracesAsked, 0);
    }
    {
        LogTally quiet;
        ReportLogMessage("after", 0, "", 5, kLogModeInfo, 0, 0);
    }
    EXPECT_EQ(s_TracesAsked, 1);
    SetReportLogCallback(LogStackTraceProvider);
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    ormel::support::StartGameTestProcess(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    ormel::support::EndGameProcess();
    return result;
}
