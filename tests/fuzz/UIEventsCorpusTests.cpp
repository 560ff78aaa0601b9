// The UI events fuzz target's seeds and corpus as ordinary tests: the seeds reach the buttons
// and leave nothing pressed, and every corpus file, every prefix of it and every copy with one
// byte changed runs without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/ui_events.

#include <gtest/gtest.h>

#include <map>

#include "Runtime/Core/Log/LogMessage.h"
#include "support/GameProcess.h"
#include "tests/fuzz/SeedFiles.h"
#include "tests/fuzz/UIEventsHarness.h"
#include "support/TestMain.h"

TEST(UIEventsSeeds, EachSeedReachesTheButtonsAndLeavesNoPointerBehind)
{
    // Messages the two buttons receive for each seed. The harness's clock stands still, so
    // every click is within the double-click interval of a pointer's clickTime 0: a tap on the
    // overlap gives press, selection, release, click and double click.
    const std::map<std::string, int> expected = {
        {"tap_overlap", 5},        {"drag_across", 8},     {"end_without_begin", 6}, {"twice_in_a_frame", 6},
        {"pause_mid_drag", 15},    {"twelve_fingers", 44}, {"single_touch_mode", 5},
    };
    for (const auto& [name, bytes] : UIEventsSeeds())
    {
        SCOPED_TRACE(name);
        UIEventsReport report = RunUIEventsInput(bytes.data(), bytes.size());
        EXPECT_EQ(report.fault, "");
        ASSERT_EQ(expected.count(name), 1u);
        EXPECT_EQ(report.messages, expected.at(name));
    }
    WriteSeedFiles(UIEventsSeeds(), "ui_events");
}

TEST(UIEventsCorpus, CutAndChangedStreamsRunWithoutAFault)
{
    int faults = 0;
    int files = ReplayCorpusFiles(ORMEL_UI_EVENTS_CORPUS, [&](const uint8_t* data, size_t size) {
        UIEventsReport report = RunUIEventsInput(data, size);
        if (!report.fault.empty() && ++faults <= 5)
        {
            std::string bytes;
            for (size_t i = 0; i < size; ++i)
                bytes += " " + std::to_string(data[i]);
            ADD_FAILURE() << report.fault << " (" << size << " bytes:" << bytes << ")";
        }
    });
    EXPECT_GT(files, 0) << ORMEL_UI_EVENTS_CORPUS;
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
