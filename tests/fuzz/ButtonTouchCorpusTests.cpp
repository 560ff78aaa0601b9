// The touch-stream fuzz target's seeds and corpus as ordinary tests: the seeds click as a
// player's fingers would, and every corpus file, every prefix of it and every copy with one
// byte changed runs without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/button_touch.

#include <gtest/gtest.h>

#include <map>

#include "support/GameProcess.h"
#include "tests/fuzz/SeedFiles.h"
#include "tests/fuzz/ButtonTouchHarness.h"
#include "support/TestMain.h"

TEST(ButtonTouchSeeds, EachSeedClicksAsAPlayersFingersWould)
{
    // The tap and the slide onto the button click; a drag off, a cancelled press, a tap whose
    // slot another finger took in the same frame do not.
    const std::map<std::string, int> clicks = {{"tap", 1},           {"drag_off", 0},
                                               {"slide_on", 1},      {"seven_fingers", 1},
                                               {"shared_slot_out_of_order", 0}, {"cancelled_press", 0}};
    for (const auto& [name, bytes] : ButtonTouchSeeds())
    {
        SCOPED_TRACE(name);
        ButtonTouchReport report = RunButtonTouchInput(bytes.data(), bytes.size());
        EXPECT_EQ(report.fault, "");
        ASSERT_EQ(clicks.count(name), 1u);
        EXPECT_EQ(report.clicks, clicks.at(name));
    }
    WriteSeedFiles(ButtonTouchSeeds(), "button_touch");
}

TEST(ButtonTouchCorpus, CutAndChangedStreamsRunWithoutAFault)
{
    int faults = 0;
    int files = ReplayCorpusFiles(ORMEL_BUTTON_TOUCH_CORPUS, [&](const uint8_t* data, size_t size) {
        ButtonTouchReport report = RunButtonTouchInput(data, size);
        if (!report.fault.empty() && ++faults <= 5)
            ADD_FAILURE() << report.fault << " (" << size << " bytes)";
    });
    EXPECT_GT(files, 0) << ORMEL_BUTTON_TOUCH_CORPUS;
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
