// The online pop-ups' fuzz target's seeds and corpus as ordinary tests: each seed has its one
// outcome, and every corpus file, every prefix of it and every copy with one byte changed runs
// without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there as <folder>/online_popups.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "tests/fuzz/OnlinePopUpsHarness.h"
#include "tests/fuzz/SeedFiles.h"
#include "support/TestMain.h"

// Seeds are matched to their expected outcome by name. One without an entry here would be held to
// an empty fault and nothing more, so a new seed needs its own entry.
TEST(OnlinePopUpsSeeds, EachSeedHasItsOneOutcome)
{
    using Words = std::vector<std::string>;
    // The one word of the harness's built-in list, which the picker falls back to when a reply
    // yields no words.
    const Words kiwi{"Kiwi"};
    const std::map<std::string, Words> words = {
        {"names", {"Brave", "Turbo", "Pim"}}, {"names_one", {"Solo"}},
        {"names_malformed", kiwi},           {"names_no_datapacket", kiwi},
        {"names_empty", kiwi},               {"names_deep", kiwi},
        {"names_entities", kiwi},            {"names_markup_and_controls", {"[ff0000]Red[-]", "OK"}}};
    Words huge;
    for (int i = 0; i < 40; ++i)
        huge.push_back("w" + std::to_string(i));
    // The harness's pop-up has version 1.5. The number 1.5 and the text "1.5" both leave it
    // closed, while another number, no version at all or a reply that is not JSON opens it.
    const std::map<std::string, bool> opened = {{"version_same", false},   {"version_other", true},
                                                {"version_missing", true}, {"version_text", false},
                                                {"version_huge", true},    {"version_not_json", true}};
    for (const auto& [name, bytes] : OnlinePopUpsSeeds())
    {
        SCOPED_TRACE(name);
        OnlinePopUpsReport report = RunOnlinePopUpsInput(bytes.data(), bytes.size());
        EXPECT_EQ(report.fault, "");
        if (words.count(name) != 0)
        {
            EXPECT_EQ(report.words, words.at(name));
        }
        if (std::string(name) == "names_huge")
        {
            EXPECT_EQ(report.words, huge) << "the oversized name is left out";
        }
        if (opened.count(name) != 0)
        {
            EXPECT_EQ(report.opened, opened.at(name));
        }
    }
    // The leading zero byte selects the name list. The 700 words come to about 7.6 KB, below the
    // harness's 16 KB cut, so it is the cap on words that leaves 500, w0 to w499.
    std::string many = std::string(1, '\0') + "<DATAPACKET><R>";
    for (int i = 0; i < 700; ++i)
        many += "<W>w" + std::to_string(i) + "</W>";
    many += "</R></DATAPACKET>";
    OnlinePopUpsReport report =
        RunOnlinePopUpsInput(reinterpret_cast<const uint8_t*>(many.data()), many.size());
    EXPECT_EQ(report.fault, "");
    ASSERT_EQ(report.words.size(), 500u) << "capped in number";
    EXPECT_EQ(report.words.back(), "w499");
    WriteSeedFiles(OnlinePopUpsSeeds(), "online_popups");
}

TEST(OnlinePopUpsCorpus, CutAndChangedRepliesRunWithoutAFault)
{
    int faults = 0;
    int files = ReplayCorpusFiles(ORMEL_ONLINE_POPUPS_CORPUS, [&](const uint8_t* data, size_t size) {
        OnlinePopUpsReport report = RunOnlinePopUpsInput(data, size);
        // The increment runs for all faults, but the text of just the first five is printed, which
        // keeps a broad failure readable.
        if (!report.fault.empty() && ++faults <= 5)
            ADD_FAILURE() << report.fault << " (" << size << " bytes)";
    });
    // A missing or empty folder would otherwise pass without replaying anything.
    EXPECT_GT(files, 0) << ORMEL_ONLINE_POPUPS_CORPUS;
    EXPECT_EQ(faults, 0);
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    // The game process has to be up before the tests create script objects, and it ends after the
    // last of them, so the result is kept until then.
    ormel::support::StartGameTestProcess(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    ormel::support::EndGameProcess();
    return result;
}
