// The event delegates fuzz target's seeds and corpus as ordinary tests: the seeds call their
// handlers and make their reports, and every corpus file, every prefix of it and every copy with
// one byte changed runs without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/event_delegates.

#include <gtest/gtest.h>

#include <map>

#include "support/GameProcess.h"
#include "tests/fuzz/EventDelegatesHarness.h"
#include "tests/fuzz/SeedFiles.h"
#include "support/TestMain.h"

TEST(EventDelegatesSeeds, EachSeedCallsItsHandlersAndMakesOnlyTheDelegatesReports)
{
    struct Expected
    {
        int calls;
        int reports;
    };
    // Each delegate runs once alone and twice through the list (where an unbound copy of it
    // binds, and reports, again): three plain calls a delegate, two reports a faulty one.
    const std::map<std::string, Expected> expected = {
        {"plain_and_inherited", {9, 0}},      {"overloaded_and_valued", {3, 2}}, {"missing_and_empty", {0, 2}},
        {"parameters_of_every_kind", {4, 9}}, {"wrong_arity", {6, 0}},           {"bytes_names", {3, 4}},
        {"retargeted_one_shots", {4, 4}},
    };
    for (const auto& [name, bytes] : EventDelegatesSeeds())
    {
        SCOPED_TRACE(name);
        EventDelegatesReport report = RunEventDelegatesInput(bytes.data(), bytes.size());
        EXPECT_EQ(report.fault, "");
        ASSERT_EQ(expected.count(name), 1u);
        EXPECT_EQ(report.calls, expected.at(name).calls);
        EXPECT_EQ(report.reports, expected.at(name).reports);
    }
    WriteSeedFiles(EventDelegatesSeeds(), "event_delegates");
}

TEST(EventDelegatesCorpus, CutAndChangedDelegatesRunWithoutAFault)
{
    int faults = 0;
    int files = ReplayCorpusFiles(ORMEL_EVENT_DELEGATES_CORPUS, [&](const uint8_t* data, size_t size) {
        EventDelegatesReport report = RunEventDelegatesInput(data, size);
        if (!report.fault.empty() && ++faults <= 5)
            ADD_FAILURE() << report.fault << " (" << size << " bytes)";
    });
    EXPECT_GT(files, 0) << ORMEL_EVENT_DELEGATES_CORPUS;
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
