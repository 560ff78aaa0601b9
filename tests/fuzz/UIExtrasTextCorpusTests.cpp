// The UI extras text fuzz target's seeds and corpus as ordinary tests: the seeds reveal or
// convert without a fault, and every corpus file, every prefix of it and every copy with
// one byte changed runs without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/ui_extras_text.

#include <gtest/gtest.h>

#include <map>

#include "support/GameProcess.h"
#include "tests/fuzz/UIExtrasTextHarness.h"
#include "tests/fuzz/SeedFiles.h"
#include "support/TestMain.h"

TEST(UIExtrasTextSeeds, EachSeedRevealsOrConvertsWithoutAFault)
{
    // Typewriter seeds take steps; of the number seeds " -42 " and "1.5e3" convert (the
    // latter only to a float), "twelve" to neither.
    const std::map<std::string, int> converted = {{"numbers", 2}, {"number_words", 1}, {"not_a_number", 0}};
    for (const auto& [name, bytes] : UIExtrasTextSeeds())
    {
        SCOPED_TRACE(name);
        UIExtrasTextReport report = RunUIExtrasTextInput(bytes.data(), bytes.size());
        EXPECT_EQ(report.fault, "");
        if (converted.count(name) != 0)
            EXPECT_EQ(report.converted, converted.at(name));
        else
            EXPECT_GT(report.steps, 1);
    }
    WriteSeedFiles(UIExtrasTextSeeds(), "ui_extras_text");
}

TEST(UIExtrasTextCorpus, CutAndChangedTextsRunWithoutAFault)
{
    int faults = 0;
    int files = ReplayCorpusFiles(ORMEL_UI_EXTRAS_TEXT_CORPUS, [&](const uint8_t* data, size_t size) {
        UIExtrasTextReport report = RunUIExtrasTextInput(data, size);
        if (!report.fault.empty() && ++faults <= 5)
            ADD_FAILURE() << report.fault << " (" << size << " bytes)";
    });
    EXPECT_GT(files, 0) << ORMEL_UI_EXTRAS_TEXT_CORPUS;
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
